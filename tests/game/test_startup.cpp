// Start-up: screen fitting, the launch sequence, background and foreground,
// the application holder and the sprite helpers.
#include <limits>

#include "engine/platform/Audio.h"
#include "engine/scene/Sprite.h"
#include "game/helpers/SpriteHelpers.h"
#include "test_router_support.h"

namespace {

using apptest::GameFixture;

// Smallest positive normal float. The tests compare volumes with it by exact equality, so these
// digits must parse to the very float the game writes.
constexpr float kTinyVolume = 1.17549435e-38f;

// A window size and what launching with it must leave in the globals and in the design resolution.
struct FitCase {
    float w, h;
    bool phone;
    float scale;
    float posChange;
    float designW, designH;
};

// For 1920x1080 the ratio is 1.778 against 1.333 for 4:3, and 1.333 / 1.778 gives 0.75. The offset
// matches half of what that squeeze takes from the long side: 1024 * (1 - 0.75) / 2 = 128.
const FitCase kFitCases[] = {
    {1024, 768, false, 1.0f, 0.0f, 1024, 768},   // exactly 4:3 is not narrow
    {2048, 1536, false, 1.0f, 0.0f, 1024, 768},  // 4:3 at any size
    {768, 1024, false, 1.0f, 0.0f, 768, 1024},   // 4:3 portrait
    {1920, 1080, true, 0.75f, 128.0f, 1024, 768},
    {1080, 1920, true, 0.75f, 128.0f, 768, 1024},  // same values, portrait design
    {1000, 1000, false, 1.0f, 0.0f, 768, 1024},    // square: not wider than tall
};

// Each row runs as a test of its own with a new fixture object.
class StartupTest : public GameFixture, public ::testing::WithParamInterface<FitCase> {};

TEST_P(StartupTest, FitsTheWindowAndCorrectsTheFirstLayer) {
    const FitCase& c = GetParam();
    launch(c.w, c.h);
    // The fitting results are read before any frame has run, so they have to be in place when the
    // launch returns.
    EXPECT_EQ(isPhone, c.phone);
    EXPECT_FLOAT_EQ(phoneScale, c.scale);
    EXPECT_FLOAT_EQ(phonePosChange, c.posChange);
    const eng::Size design = eng::Director::getInstance()->getOpenGLView()->getDesignResolutionSize();
    EXPECT_EQ(design.width, c.designW);
    EXPECT_EQ(design.height, c.designH);

    // The router is looked up only after a frame has run, and the assertion stops the test before
    // a null router could be used.
    step(apptest::kFrame);
    RouterLayer* router = runningRouter();
    ASSERT_NE(router, nullptr);
    // Squeezed along the window's long axis only.
    const bool landscape = c.designW > c.designH;
    // 1920x1080 expects 0.75 across and 1.0 up, 1080x1920 the reverse. In the other rows the scale
    // is 1.0, so both axes stay at 1.0 whichever branch is taken.
    EXPECT_FLOAT_EQ(router->getScaleX(), landscape ? c.scale : 1.0f);
    EXPECT_FLOAT_EQ(router->getScaleY(), landscape ? 1.0f : c.scale);
}

INSTANTIATE_TEST_SUITE_P(Windows, StartupTest, ::testing::ValuesIn(kFitCases));

// Goes through the launch by hand instead of calling launch(), so that the state between two steps
// can be checked.
TEST_F(GameFixture, LaunchRunsItsStepsInOrder) {
    // No view from the host: the game makes its own.
    eng::Director* director = eng::Director::getInstance();
    // The device, codec and fonts are supplied, but no view, which forces the launch to create
    // one.
    director->setGraphics(&device_, &codec_, &fonts_);
    // The statistics display and the interval start with values the launch must change. Had they
    // started at false and 1/60, the later checks would pass even if the launch never set them.
    director->setDisplayStats(true);
    director->setAnimationInterval(0.5);
    game::appEntry();
    eng::Application* app = game::currentApplication();
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(eng::Application::getInstance(), app);

    // Comes before the launch callback, because a context takes its attributes at creation and the
    // view is created in that callback.
    app->initGLContextAttrs();
    const eng::GLContextAttrs attrs = eng::GLView::getGLContextAttrs();
    EXPECT_EQ(attrs.redBits, 8);
    EXPECT_EQ(attrs.greenBits, 8);
    EXPECT_EQ(attrs.blueBits, 8);
    EXPECT_EQ(attrs.alphaBits, 8);
    EXPECT_EQ(attrs.depthBits, 24);
    EXPECT_EQ(attrs.stencilBits, 8);
    EXPECT_EQ(attrs.multisamplingCount, 0);

    ASSERT_TRUE(app->applicationDidFinishLaunching());
    ASSERT_NE(director->getOpenGLView(), nullptr);
    EXPECT_EQ(director->getOpenGLView()->getViewName(), "Wimbleroost");
    EXPECT_FALSE(director->isDisplayStats());
    // The interval is narrowed to float so that both sides are rounded alike before they are
    // compared.
    EXPECT_FLOAT_EQ(static_cast<float>(director->getAnimationInterval()), 1.0f / 60.0f);
    EXPECT_EQ(director->getProjection(), eng::Director::Projection::_2D);

    // Comparing whole vectors fixes the order and the number of host calls; one extra request
    // fails as well.
    EXPECT_EQ(hostCallNames(), (std::vector<std::string>{"requestRewardedVideo", "requestFullScreenAd"}));
    eng::UserDefault::getInstance()->reset();  // read back what was flushed
    // The fallback of 0.0 differs from the expected 1.0, so a key that was never flushed fails
    // here.
    EXPECT_FLOAT_EQ(eng::UserDefault::getInstance()->getFloatForKey("AdScaleRatio", 0.0f), 1.0f);

    eng::AudioEngine* audio = eng::AudioEngine::getInstance();
    EXPECT_EQ(audio->currentMusicFile(), "music.mp3");
    bool loopingStart = false;
    // Kind, file and loop flag must match in the same event. Other events may stand before or
    // after it.
    for (const eng::AudioEvent& e : audio->events()) {
        loopingStart |= e.kind == eng::AudioEventKind::MusicStart && e.file == "music.mp3" && e.loop;
    }
    EXPECT_TRUE(loopingStart);

    // The first scene comes without a transition: the main screen's router.
    step(apptest::kFrame);
    eng::Scene* first = director->getRunningScene();
    EXPECT_EQ(dynamic_cast<eng::TransitionFade*>(first), nullptr);
    RouterLayer* router = routerOf(first);
    // Checks the router's class and also guards the two calls below against a null pointer.
    ASSERT_NE(dynamic_cast<LoadingScreen*>(router), nullptr);
    // 0 is the target when no start scene was chosen; the next test sets one.
    EXPECT_EQ(router->getSceneId(), 0);
    EXPECT_FALSE(router->isWithAd());
}

TEST_F(GameFixture, StartSceneHookPicksTheFirstRoutersTarget) {
    // Set ahead of the launch, so the choice is already there when the first router is made.
    game::setStartScene(20);
    launch(1024, 768);
    step(apptest::kFrame);
    ASSERT_NE(runningRouter(), nullptr);
    EXPECT_EQ(runningRouter()->getSceneId(), 20);
}

// The value of the sound switch, and the two volumes expected once the game is back in the
// foreground.
struct LifecycleCase {
    int music;
    float musicAfter;
    float effectsAfter;
};

class LifecycleTest : public GameFixture, public ::testing::WithParamInterface<LifecycleCase> {};

TEST_P(LifecycleTest, BackgroundSilencesAndForegroundRestoresBySoundSwitch) {
    launch(1024, 768);
    step(0.1);
    // Assigned after the launch, so the launch cannot overwrite the row's value before the
    // handlers run.
    Music = GetParam().music;
    eng::AudioEngine* audio = eng::AudioEngine::getInstance();
    // Drops the events of the launch, such as the music start, so the list compared at the end
    // holds only what the two handlers caused.
    audio->clearEvents();

    game::currentApplication()->applicationDidEnterBackground();
    EXPECT_TRUE(eng::Director::getInstance()->isPaused());
    EXPECT_EQ(audio->getBackgroundMusicVolume(), kTinyVolume);
    EXPECT_EQ(audio->getEffectsVolume(), kTinyVolume);
    // Silenced means a tiny volume above zero, not zero itself. The next check ties the literal to
    // the library's constant.
    EXPECT_GT(audio->getBackgroundMusicVolume(), 0.0f);
    EXPECT_EQ(kTinyVolume, std::numeric_limits<float>::min());

    // With the switch at 1 the music comes back at 0.1 and the effects at 1.0. With 0 both volumes
    // stay tiny, although playback is resumed all the same.
    game::currentApplication()->applicationWillEnterForeground();
    EXPECT_FALSE(eng::Director::getInstance()->isPaused());
    EXPECT_EQ(audio->getBackgroundMusicVolume(), GetParam().musicAfter);
    EXPECT_EQ(audio->getEffectsVolume(), GetParam().effectsAfter);

    // Volume events are filtered out, so their place among the others is left open. What remains
    // must be pause music, pause effects, resume music, resume effects, for both switch values.
    std::vector<eng::AudioEventKind> kinds;
    for (const eng::AudioEvent& e : audio->events()) {
        if (e.kind != eng::AudioEventKind::MusicVolume && e.kind != eng::AudioEventKind::EffectsVolume) {
            kinds.push_back(e.kind);
        }
    }
    EXPECT_EQ(kinds, (std::vector<eng::AudioEventKind>{
                         eng::AudioEventKind::MusicPause, eng::AudioEventKind::EffectsPaused,
                         eng::AudioEventKind::MusicResume, eng::AudioEventKind::EffectsResumed}));
}

INSTANTIATE_TEST_SUITE_P(SoundSwitch, LifecycleTest,
                         ::testing::Values(LifecycleCase{1, 0.1f, 1.0f},
                                           LifecycleCase{0, kTinyVolume, kTinyVolume}));

TEST_F(GameFixture, SecondEntryReplacesAndDeletesTheFirstApplication) {
    launch(1024, 768);
    eng::Application* first = game::currentApplication();
    eng::AudioEngine* audio = eng::AudioEngine::getInstance();
    // Needed as a starting point: without music playing now, finding it stopped later would prove
    // nothing.
    ASSERT_TRUE(audio->isBackgroundMusicPlaying());

    game::appEntry();
    eng::Application* second = game::currentApplication();
    ASSERT_NE(second, nullptr);
    // Only the addresses are compared. The first object has been deleted by now and must not be
    // dereferenced.
    EXPECT_NE(second, first);
    EXPECT_EQ(eng::Application::getInstance(), second);
    // Deleting the first object ended the audio engine.
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_TRUE(logged("debug main: "));

    // Clears both the game's holder and the engine's instance pointer, which have to agree.
    game::destroyApplication();
    EXPECT_EQ(game::currentApplication(), nullptr);
    EXPECT_EQ(eng::Application::getInstance(), nullptr);
    game::destroyApplication();  // already empty: nothing happens
}

TEST_F(GameFixture, UnusableWindowSizeFallsBackToLandscape) {
    makeDirector(1024, 768);
    // The view starts out usable and is then set to zero size, so the launch meets a height it
    // cannot divide by when it works out the ratio.
    eng::Director::getInstance()->getOpenGLView()->setFrameSize(0, 0);
    game::appEntry();
    ASSERT_TRUE(game::currentApplication()->applicationDidFinishLaunching());
    EXPECT_FALSE(isPhone);
    EXPECT_FLOAT_EQ(phoneScale, 1.0f);
    EXPECT_EQ(eng::Director::getInstance()->getOpenGLView()->getDesignResolutionSize(), eng::Size(1024, 768));
    EXPECT_TRUE(logged("unusable"));
}

TEST_F(GameFixture, ReportGlobalsNamesEveryGlobal) {
    // One int, one float and one bool are changed, so the text form of each type can be checked
    // below.
    whichLevel = 7;
    phoneScale = 0.75f;
    isDriveOn = true;
    const auto globals = game::reportGlobals();
    std::map<std::string, std::string> byName(globals.begin(), globals.end());
    // The map keeps one entry per name, so equal sizes mean that no name was reported twice.
    EXPECT_EQ(byName.size(), globals.size());
    for (const char* name : {"isPhone",      "phoneScale",    "phonePosChange",
                             "Music",        "SFX",           "keyBackPopupAction",
                             "whichLevel",   "isDriveOn",     "Girl_Dress",
                             "Girl_EarRing", "Girl_Bracelet", "Girl_Necklace",
                             "Girl_Shoes",   "Girl_HairBand", "Girl_Glass",
                             "Daddy_Hair",   "Daddy_Dress",   "Daddy_Shoes",
                             "Daddy_Glass",  "Daddy_Shirt",   "Car_Color",
                             "Car_Sit",      "Car_Glass",     "Car_Stiker",
                             "Car_Tyer"}) {
        // Uses count() because operator[] would insert a missing name and hide the gap. A global
        // that is reported but not listed here does not fail the test.
        EXPECT_EQ(byName.count(name), 1u) << name;
    }
    EXPECT_EQ(byName["whichLevel"], "7");
    EXPECT_EQ(byName["phoneScale"], "0.75");
    EXPECT_EQ(byName["isDriveOn"], "true");
    // Not set in this test, so it shows the value the variable starts with.
    EXPECT_EQ(byName["keyBackPopupAction"], "-1");
}

// ---- sprite helpers ----

class SpriteHelperTest : public GameFixture {
protected:
    // Sets the design size directly, without a launch, so the helpers see exactly w by h. Call it
    // once per test: parent_ holds one retained node and TearDown releases one.
    void design(float w, float h) {
        makeDirector(w, h);
        eng::Director::getInstance()->getOpenGLView()->setDesignResolutionSize(
            w, h, eng::ResolutionPolicy::EXACT_FIT);
        parent_ = eng::Node::create();
        // Nodes come from create() autoreleased; this reference keeps the parent alive until
        // TearDown.
        parent_->retain();
    }
    void TearDown() override {
        // The parent goes before the base class takes the engine down. It is null if the test
        // never called design().
        if (parent_) parent_->release();
        GameFixture::TearDown();
    }
    eng::Node* parent_ = nullptr;
};

TEST_F(SpriteHelperTest, EmptyNameGivesAnEmptySpriteStillAddedPlacedAndScaled) {
    design(1024, 768);
    // The values differ from each other and one scale is negative, so swapped, shared or clamped
    // arguments would show in the checks.
    eng::Sprite* sprite = createSprite(parent_, "", eng::Vec2(10, 20), 3, 0.5f, -2.0f);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getTexture(), nullptr);
    EXPECT_EQ(sprite->getParent(), parent_);
    EXPECT_EQ(sprite->getLocalZOrder(), 3);
    EXPECT_EQ(sprite->getPosition(), eng::Vec2(10, 20));
    EXPECT_FLOAT_EQ(sprite->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(sprite->getScaleY(), -2.0f);
}

TEST_F(SpriteHelperTest, NegativeZOrdersArriveSignedAndSortFirst) {
    design(1024, 768);
    // Created in the order 0, -100, -7, so the creation order differs from the sorted order
    // expected below.
    eng::Sprite* front = createSprite(parent_, "LoadingTextDot.png", eng::Vec2::ZERO, 0, 1, 1);
    eng::Sprite* back = createSprite(parent_, "LoadingTextDot.png", eng::Vec2::ZERO, -100, 1, 1);
    eng::Sprite* middle = createSprite(parent_, "LoadingTextDot.png", eng::Vec2::ZERO, -7, 1, 1);
    EXPECT_EQ(back->getLocalZOrder(), -100);
    EXPECT_EQ(middle->getLocalZOrder(), -7);
    // Sorted by z: -100, -7, 0. Had the values been turned into unsigned numbers, the two negative
    // ones would come after the front sprite.
    EXPECT_EQ(parent_->getChildren(), (std::vector<eng::Node*>{back, middle, front}));
    EXPECT_NE(front->getTexture(), nullptr);
}

TEST_F(SpriteHelperTest, NullParentIsLoggedNotFatal) {
    design(1024, 768);
    eng::Sprite* sprite = createSprite(nullptr, "LoadingTextDot.png", eng::Vec2(1, 2), 0, 1, 1);
    ASSERT_NE(sprite, nullptr);
    // The caller still gets a usable sprite, just one that no node holds.
    EXPECT_EQ(sprite->getParent(), nullptr);
    EXPECT_TRUE(logged("without a parent"));
}

// The design size, the places of the two copies and the axis they are mirrored on.
struct BackgroundCase {
    float designW, designH;
    eng::Vec2 first, second;
    bool flippedX;
};

class BackgroundTest : public SpriteHelperTest, public ::testing::WithParamInterface<BackgroundCase> {};

TEST_P(BackgroundTest, MirroredCopiesContinueThePictureBeyondTheFarEdges) {
    const BackgroundCase& c = GetParam();
    design(c.designW, c.designH);
    // A 1024x768 picture in both designs, so the numbers stay readable.
    eng::Sprite* bg = createSpriteBG(parent_, "LoadingScreen.png", eng::Vec2(512, 384), 0, 1, 1);
    // The copies' places are derived from this size, so the test stops here if the picture has
    // another one.
    ASSERT_EQ(bg->getContentSize(), eng::Size(1024, 768));
    EXPECT_EQ(bg->getParent(), parent_);
    EXPECT_EQ(bg->getPosition(), eng::Vec2(512, 384));
    ASSERT_EQ(bg->getChildrenCount(), 2u);
    const auto& copies = bg->getChildren();
    for (eng::Node* node : copies) {
        // The cast relies on the background's children being sprites, and the count was checked
        // above.
        auto* copy = static_cast<eng::Sprite*>(node);
        EXPECT_EQ(copy->getResourceName(), "LoadingScreen.png");
        EXPECT_EQ(copy->getLocalZOrder(), 0);
        EXPECT_FLOAT_EQ(copy->getScaleX(), 1.0f);
        EXPECT_FLOAT_EQ(copy->getScaleY(), 1.0f);
        // Exactly one axis is flipped, the one the copies are shifted along, so the touching edges
        // show the same pixels.
        EXPECT_EQ(copy->isFlippedX(), c.flippedX);
        EXPECT_EQ(copy->isFlippedY(), !c.flippedX);
    }
    // Places are in the background's own space, one picture size either side of its middle.
    // Landscape: 512 - 1024 = -512 and 512 + 1024 = 1536. Portrait: 384 - 768 = -384 and 384 + 768
    // = 1152.
    EXPECT_EQ(copies[0]->getPosition(), c.first);
    EXPECT_EQ(copies[1]->getPosition(), c.second);
}

INSTANTIATE_TEST_SUITE_P(Designs, BackgroundTest,
                         ::testing::Values(BackgroundCase{1024, 768, {-512, 384}, {1536, 384}, true},
                                           BackgroundCase{768, 1024, {512, -384}, {512, 1152}, false}));

TEST_F(SpriteHelperTest, NarrowScreenCorrectionOnlyOnAPhone) {
    design(768, 1024);
    eng::Node* layer = eng::Node::create();
    applyNarrowScreenCorrection(layer);
    EXPECT_FLOAT_EQ(layer->getScaleY(), 1.0f);  // not a phone: untouched

    // The globals are set by hand, as no launch has run. The design is portrait, so only the
    // vertical scale may change.
    isPhone = true;
    phoneScale = 0.75f;
    applyNarrowScreenCorrection(layer);
    EXPECT_FLOAT_EQ(layer->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(layer->getScaleY(), 0.75f);
    applyNarrowScreenCorrection(nullptr);  // ignored, no crash
}

}  // namespace
