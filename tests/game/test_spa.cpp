// The facial spa on the headless driver: the reveal canvas (erased pixels
// and struck markers along a known stroke, the soap's and the mask's
// thresholds, the reused stamp against a sprite per stamp), the finish at
// twelve flags and only once, and the fault decisions: trips stopped by a
// page change and by a pick, cucumbers back on their eyes, the canvas
// cleared by a rinse, a held tool kept by its own finger.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/run/Director.h"
#include "engine/run/EventDispatcher.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "game/scenes/care/Spa.h"
#include "game/scenes/care/SpaRevealCanvas.h"
#include "spa_test_support.h"

using eng::Vec2;
using namespace spatest;

namespace {

// ---- the reveal canvas ----

TEST_F(SpaTest, AStrokeErasesTheTrailLeftOfAndBelowTheFingerAndStrikesTheMarkersUnderIt) {
    SpaScene* spa = open<Spa_Girl>(8, 21);
    ASSERT_NE(spa, nullptr);
    eng::RenderTexture* canvas = spa->revealCanvas().canvas();
    ASSERT_NE(canvas, nullptr);
    EXPECT_TRUE(blockAlpha(canvas->readPixels(), Vec2(470, 500), 0)) << "clear until the soap is armed";

    hold(kSoapIcon);
    ASSERT_EQ(spa->heldTool(), SpaScene::kSoap);
    EXPECT_EQ(spa->lather()->getOpacity(), 255);
    const eng::Image photo = canvas->readPixels();
    EXPECT_TRUE(blockAlpha(photo, Vec2(470, 500), 255)) << "the face is photographed over the lather";
    EXPECT_TRUE(blockAlpha(photo, Vec2(480, 580), 255));

    const Vec2 a(450, 600), b(550, 600);
    moveThrough({a, b});
    const eng::Image rubbed = canvas->readPixels();
    // Stamps from b back towards a, 20 left of and 20 below the finger.
    for (const Vec2& erased :
         {Vec2(432, 580), Vec2(480, 580), Vec2(529, 580), Vec2(480, 610), Vec2(480, 550)})
        EXPECT_TRUE(blockAlpha(rubbed, erased, 0)) << erased.x << "," << erased.y;
    for (const Vec2& kept : {Vec2(600, 580), Vec2(480, 640), Vec2(480, 520)})
        EXPECT_TRUE(blockAlpha(rubbed, kept, 255)) << kept.x << "," << kept.y;

    // The markers are tested at the finger: the probe (72 x 72) meets a marker
    // (40 x 40) less than 56 units away on both axes, at a and at b.
    int expected = 0;
    for (const Vec2& p : SpaRevealCanvas::facePoints()) {
        auto near = [&p](const Vec2& f) { return std::fabs(p.x - f.x) < 56 && std::fabs(p.y - f.y) < 56; };
        if (near(a) || near(b)) ++expected;
    }
    EXPECT_GT(expected, 10);
    EXPECT_EQ(spa->coverage(), expected);
    int struck = 0;
    for (int k = 0; k < SpaRevealCanvas::kMarkerCount; ++k)
        struck += spa->revealCanvas().marker(k)->getOpacity() == SpaRevealCanvas::kMarkerStruck ? 1 : 0;
    EXPECT_EQ(struck, expected);

    // A move of one unit draws nothing.
    moveThrough({Vec2(420, 430)});
    const eng::Image far = canvas->readPixels();
    moveThrough({Vec2(421, 430)});
    EXPECT_EQ(canvas->readPixels().rgba, far.rgba);
}

struct ThresholdCase {
    const char* tool;
    int page;
    Vec2 icon;
    int threshold;
};

TEST_F(SpaTest, TheSoapNeedsEveryMarkerAndTheMaskEightySeven) {
    SpaScene* spa = open<Spa_Girl>(8, 22);
    ASSERT_NE(spa, nullptr);
    const ThresholdCase cases[] = {{"soap", 1, kSoapIcon, 97}, {"mask", 2, kMaskIcon, 87}};
    for (const ThresholdCase& c : cases) {
        while (spa->page() < c.page) nextPage();
        eng::Sprite* overlay = c.page == 1 ? spa->lather() : spa->blueMask();
        hold(c.icon);
        ASSERT_NE(spa->heldTool(), SpaScene::kNoTool) << c.tool;
        int before = 0;
        bool done = false;
        for (const Vec2& p : SpaRevealCanvas::facePoints()) {
            before = spa->coverage();
            moveThrough({p});
            if (overlay->getOpacity() == 254) {
                done = true;
                break;
            }
            EXPECT_LT(spa->coverage(), c.threshold) << c.tool;
            EXPECT_EQ(overlay->getOpacity(), 255) << c.tool;
        }
        ASSERT_TRUE(done) << c.tool;
        EXPECT_LT(before, c.threshold) << c.tool;
        EXPECT_GE(spa->coverage(), c.threshold) << c.tool;
        EXPECT_EQ(spa->heldTool(), SpaScene::kNoTool) << c.tool;
        EXPECT_TRUE(blockAlpha(spa->revealCanvas().canvas()->readPixels(), Vec2(511, 540), 0))
            << c.tool << ": the whole overlay shows once rubbed in";
        lift(SpaRevealCanvas::facePoints().back());
    }
}

// The stroke's pixels are those of a new sprite drawn for every stamp.
TEST_F(SpaTest, TheReusedStampDrawsTheSamePixelsAsASpritePerStamp) {
    ASSERT_TRUE(startDriver(23, "spa_stamp"));
    eng::Scene* scene = eng::Scene::create();
    eng::Layer* layer = eng::Layer::create();
    scene->addChild(layer);
    eng::Director::getInstance()->replaceScene(scene);
    driver_->stepFrames(2);

    eng::LayerColor* photo = eng::LayerColor::create(eng::Color4B(200, 120, 60, 255), 1024, 768);
    layer->addChild(photo, -10);
    photo->setVisible(true);
    SpaRevealCanvas reused, perStamp;
    reused.buildCanvas(layer);
    perStamp.buildCanvas(layer);
    const std::vector<std::pair<Vec2, Vec2>> path = {{{300, 300}, {400, 300}},
                                                     {{400, 300}, {470, 371}},
                                                     {{470, 371}, {470.5f, 371}},
                                                     {{470, 371}, {300, 500}}};
    reused.photograph(photo);
    perStamp.photograph(photo);
    int stamps = 0;
    for (const auto& move : path) {
        const int n = reused.stroke(move.first, move.second, Vec2(-20, -20));
        EXPECT_EQ(perStamp.strokeWithNewSprites(move.first, move.second, Vec2(-20, -20)), n);
        stamps += n;
    }
    EXPECT_EQ(stamps, 100 + 100 + 0 + 214);
    const eng::Image a = reused.canvas()->readPixels();
    const eng::Image b = perStamp.canvas()->readPixels();
    ASSERT_TRUE(a.valid());
    EXPECT_EQ(a.rgba, b.rgba);
    EXPECT_TRUE(blockAlpha(a, Vec2(330, 280), 0));
    EXPECT_TRUE(blockAlpha(a, Vec2(700, 600), 255));
}

// ---- the finish ----

TEST_F(SpaTest, TwelveFlagsFinishTheLevelOnceAndTheUnusedFlagsStayClear) {
    SpaScene* spa = open<Spa_Girl>(8, 24);
    ASSERT_NE(spa, nullptr);
    // Steamer and powder first: the page changes after them undo no flag.
    for (int k = 0; k < 4; ++k) nextPage();
    steamAndPowder();
    EXPECT_TRUE(spa->flag(11));
    EXPECT_TRUE(spa->flag(12));
    for (int k = 0; k < 4; ++k) prevPage();
    ASSERT_EQ(spa->page(), 1);
    page1();
    nextPage();
    page2();
    nextPage();
    putSlices();
    washSlices();
    nextPage();
    EXPECT_EQ(spa->flagSum(), 10);
    EXPECT_EQ(started("ViewDone.mp3"), 0);
    EXPECT_EQ(spa->getNextButton()->getScale(), 0.0f);

    patches();
    EXPECT_EQ(started("ViewDone.mp3"), 1);
    EXPECT_TRUE(spa->flag(SpaScene::kFinishFlag));
    EXPECT_EQ(spa->getNextButton()->getScale(), 1.0f);
    EXPECT_EQ(spa->getRetryButton()->getOpacity(), 255);

    // Playing on sparkles again and never finishes again.
    const int sparkles = started("Particle_Sound.mp3");
    patches();
    prevPage();
    putSlices();
    washSlices();
    EXPECT_EQ(started("Particle_Sound.mp3"), sparkles + 2);
    EXPECT_EQ(started("ViewDone.mp3"), 1);
    for (int k : {0, 13, 14, 16, 17}) EXPECT_FALSE(spa->flag(k)) << k;
    EXPECT_EQ(spa->flagSum(), 13);
}

// ---- fault decisions ----

TEST_F(SpaTest, ACucumberWashCountsOnceWhileTheWashedSlicesAreStillOnTheirWay) {
    SpaScene* spa = open<Spa_Girl>(8, 25);
    ASSERT_NE(spa, nullptr);
    nextPage();
    nextPage();
    putSlices();
    const int sparkles = started("Particle_Sound.mp3");
    washSlices();
    EXPECT_EQ(started("Particle_Sound.mp3"), sparkles + 1);
    // The shower icon is back after 0.5 s, the cucumbers leave after 2.6 s.
    driver_->step(0.6);
    ASSERT_EQ(spa->eyeCucumber(0)->getScale(), 1.0f);
    washSlices();
    EXPECT_EQ(started("Particle_Sound.mp3"), sparkles + 1);
    driver_->step(2.5);
    // Gone, each waits on its eye for the next slice.
    EXPECT_EQ(spa->eyeCucumber(0)->getScale(), 0.0f);
    EXPECT_EQ(spa->eyeCucumber(0)->getPosition(), spa->look().leftEyeCucumberAt);
    EXPECT_EQ(spa->eyeCucumber(1)->getPosition(), Vec2(595, 572));
}

TEST_F(SpaTest, APageChangeBringsWashedCucumbersBackToTheirEyes) {
    SpaScene* spa = open<Spa_Daddy>(9, 26);
    ASSERT_NE(spa, nullptr);
    nextPage();
    nextPage();
    putSlices();
    washSlices();
    driver_->step(1.0);  // on their way off the screen
    ASSERT_LT(spa->eyeCucumber(0)->getPosition().y, spa->look().leftEyeCucumberAt.y);
    nextPage();
    prevPage();
    EXPECT_EQ(spa->eyeCucumber(0)->getPosition(), spa->look().leftEyeCucumberAt);
    EXPECT_EQ(spa->eyeCucumber(0)->getScale(), 0.0f);
    driver_->step(2.0);
    putSlices();
    EXPECT_EQ(spa->eyeCucumber(0)->getScale(), 1.0f);
    EXPECT_EQ(spa->eyeCucumber(0)->getPosition(), spa->look().leftEyeCucumberAt);
}

TEST_F(SpaTest, APageChangeKeepsTheOldPagesIconsAway) {
    SpaScene* spa = open<Spa_Girl>(8, 27);
    ASSERT_NE(spa, nullptr);
    // Released, the soap is on its way home and its icon due back in 0.5 s.
    hold(kSoapIcon);
    moveThrough({Vec2(400, 400)});
    lift(Vec2(400, 400));
    nextPage();
    EXPECT_EQ(spa->page(), 2);
    EXPECT_EQ(spa->panelIcon(SpaScene::kSoap)->getScale(), 0.0f);
    EXPECT_EQ(spa->useTool(SpaScene::kSoap)->getScale(), 0.0f);
    EXPECT_EQ(spa->panelIcon(SpaScene::kSoap)->getPosition(), kSoapIcon);

    // Page 2's shower held while a second finger turns the page: let go on
    // page 3, its icon stays away.
    prevPage();
    nextPage();
    hold(kMaskIcon);
    lift(Vec2(300, 300));
    driver_->step(0.6);
    ASSERT_EQ(spa->panelIcon(SpaScene::kMask)->getScale(), 1.0f);
    hold(kShowerIcon);
    ASSERT_EQ(spa->heldTool(), SpaScene::kShower2);
    eng::EventDispatcher* events = eng::Director::getInstance()->getEventDispatcher();
    events->dispatchTouchBegan(kSecondFinger, window(kRightArrow));
    events->dispatchTouchEnded(kSecondFinger, window(kRightArrow));
    driver_->step(1.1);
    ASSERT_EQ(spa->page(), 3);
    lift(Vec2(700, 400));
    driver_->step(1.0);
    EXPECT_EQ(spa->panelIcon(SpaScene::kShower2)->getScale(), 0.0f);
    EXPECT_EQ(spa->panelIcon(SpaScene::kShower3)->getScale(), 1.0f);
}

TEST_F(SpaTest, ARinseClearsTheCanvas) {
    SpaScene* spa = open<Spa_Girl>(8, 28);
    ASSERT_NE(spa, nullptr);
    // Armed and let go at once: the photograph covers the face, the lather
    // waits under it.
    hold(kSoapIcon);
    lift(kSoapIcon);
    ASSERT_TRUE(blockAlpha(spa->revealCanvas().canvas()->readPixels(), Vec2(470, 500), 255));
    scrubWith(kShowerIcon, kShowerOnFace);
    EXPECT_EQ(spa->lather()->getOpacity(), 0);
    EXPECT_FALSE(spa->soapDirt()->isVisible());
    EXPECT_EQ(spa->wetFace()->getOpacity(), 255);
    EXPECT_EQ(spa->panelIcon(SpaScene::kTowel)->getOpacity(), 255);
    const eng::Image after = spa->revealCanvas().canvas()->readPixels();
    for (size_t i = 3; i < after.rgba.size(); i += 4) ASSERT_EQ(after.rgba[i], 0) << "pixel " << i / 4;
}

TEST_F(SpaTest, AHeldToolBelongsToTheFingerThatPickedIt) {
    SpaScene* spa = open<Spa_Girl>(8, 29);
    ASSERT_NE(spa, nullptr);
    hold(kShowerIcon);
    ASSERT_EQ(spa->heldTool(), SpaScene::kShower);
    eng::EventDispatcher* events = eng::Director::getInstance()->getEventDispatcher();
    // A second finger picks nothing, moves nothing and its lift lets nothing go.
    events->dispatchTouchBegan(kSecondFinger, window(kSoapIcon));
    events->dispatchTouchMoved(kSecondFinger, window(Vec2(300, 600)));
    driver_->stepFrames(1);
    EXPECT_EQ(spa->useTool(SpaScene::kShower)->getPosition(), kShowerIcon);
    events->dispatchTouchEnded(kSecondFinger, window(Vec2(300, 600)));
    driver_->stepFrames(1);
    EXPECT_EQ(spa->heldTool(), SpaScene::kShower);
    EXPECT_TRUE(spa->toolSound().isPlaying());
    moveThrough({Vec2(600, 600)});
    EXPECT_EQ(spa->useTool(SpaScene::kShower)->getPosition(), Vec2(600, 600));
    lift(Vec2(600, 600));
    EXPECT_EQ(spa->heldTool(), SpaScene::kNoTool);
    EXPECT_FALSE(spa->toolSound().isPlaying());
}

TEST_F(SpaTest, PickingAToolStopsItsTripHome) {
    SpaScene* spa = open<Spa_Girl>(8, 30);
    ASSERT_NE(spa, nullptr);
    hold(kTowelIcon);  // at 150: nothing to dry, not picked
    EXPECT_EQ(spa->heldTool(), SpaScene::kNoTool);
    lift(kTowelIcon);
    hold(kShowerIcon);
    moveThrough({Vec2(500, 400)});
    lift(Vec2(500, 400));
    driver_->step(0.2);
    hold(kShowerIcon);
    EXPECT_EQ(spa->heldTool(), SpaScene::kNoTool) << "an icon at scale 0 is not picked";
    lift(kShowerIcon);

    // The steamer is its own icon: it can be taken again on its way home,
    // and then stays with the finger.
    for (int k = 0; k < 4; ++k) nextPage();
    eng::Sprite* steamer = spa->useTool(SpaScene::kSteamer);
    hold(kSteamer);
    moveThrough({Vec2(500, 450)});
    lift(Vec2(500, 450));
    driver_->stepFrames(6);
    const Vec2 onItsWay = steamer->getPosition();
    ASSERT_NE(onItsWay, kSteamer);
    hold(onItsWay);
    ASSERT_EQ(spa->heldTool(), SpaScene::kSteamer);
    driver_->step(0.6);
    EXPECT_LT(steamer->getPosition().distance(onItsWay), 0.5f);
}

TEST_F(SpaTest, TheMasksEarlyReleaseSendsItsIconTwentyAboveItsHome) {
    SpaScene* spa = open<Spa_Girl>(8, 31);
    ASSERT_NE(spa, nullptr);
    nextPage();
    hold(kMaskIcon);
    moveThrough({Vec2(500, 500)});
    lift(Vec2(500, 500));
    driver_->step(0.6);
    EXPECT_EQ(spa->panelIcon(SpaScene::kMask)->getPosition(), Vec2(252, 164));
    EXPECT_EQ(spa->panelIcon(SpaScene::kMask)->getScale(), 1.0f);
}

// ---- the two looks ----

TEST_F(SpaTest, DaddysPatchesSitAtEightTenthsAndFinishTogether) {
    SpaScene* spa = open<Spa_Daddy>(9, 32);
    ASSERT_NE(spa, nullptr);
    EXPECT_EQ(spa->eyelashes(), nullptr);
    EXPECT_EQ(spa->ear(), nullptr);
    EXPECT_EQ(spa->cap(), nullptr);
    for (int k = 0; k < 3; ++k) nextPage();
    hold(kPatchL);
    moveThrough({Vec2(463, 542)});
    EXPECT_FLOAT_EQ(spa->placedPatch(0)->getScale(), 0.8f);
    EXPECT_TRUE(spa->flag(9));
    lift(Vec2(463, 542));
    EXPECT_TRUE(spa->closedEyes()->isVisible()) << "the eyes stay closed under a patch";
    hold(kPatchR);
    moveThrough({Vec2(594, 543)});
    const int sparkles = started("Particle_Sound.mp3");
    lift(Vec2(594, 543));
    driver_->step(0.9);
    EXPECT_FLOAT_EQ(spa->darkCircle(0)->getScale(), 1.0f);
    driver_->step(0.2);  // Daddy's come off after 1 s
    EXPECT_EQ(spa->darkCircle(0)->getScale(), 0.0f);
    EXPECT_EQ(spa->placedPatch(1)->getScale(), 0.0f);
    EXPECT_EQ(started("Particle_Sound.mp3"), sparkles);
    driver_->step(0.5);
    EXPECT_EQ(started("Particle_Sound.mp3"), sparkles + 1);
    EXPECT_FLOAT_EQ(spa->panelIcon(SpaScene::kPatchL)->getScale(), 0.7f);
}

TEST_F(SpaTest, TheArrowsStopAtTheFirstAndLastPage) {
    SpaScene* spa = open<Spa_Girl>(8, 33);
    ASSERT_NE(spa, nullptr);
    ASSERT_NE(spa->eyelashes(), nullptr);
    const int taps = started("TapButton.mp3");
    tap(kLeftArrow);
    driver_->stepFrames(2);
    EXPECT_EQ(spa->page(), 1);
    EXPECT_EQ(started("TapButton.mp3"), taps);
    for (int k = 0; k < 6; ++k) nextPage();
    EXPECT_EQ(spa->page(), 5);
    EXPECT_EQ(spa->rightArrow()->getOpacity(), 150);
    EXPECT_EQ(started("TapButton.mp3"), taps + 4);
}

}  // namespace
