// The character rig: which picture each worn item shows for the chosen-item
// globals, the copies' differences, and the blink and lips loops in game time.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "desktop/Driver.h"
#include "engine/run/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/helpers/Globals.h"
#include "game/scenes/shell/CharacterRig.h"

namespace fs = std::filesystem;

namespace {

// These globals outlive a test, so a choice that is not cleared would dress the rig of the next
// one. The loop runs over addresses so that the globals themselves are set; 0 stands for nothing
// chosen.
void resetChosenItems() {
    for (int* g : {&Girl_Dress, &Girl_EarRing, &Girl_Bracelet, &Girl_Necklace, &Girl_Shoes, &Girl_HairBand,
                   &Girl_Glass, &Daddy_Hair, &Daddy_Dress, &Daddy_Shoes, &Daddy_Glass, &Daddy_Shirt,
                   &Car_Color, &Car_Sit, &Car_Glass, &Car_Stiker, &Car_Tyer}) {
        *g = 0;
    }
}

// The rows of a layout whose picture (file or format) is this.
const RigPicture* rowOf(const RigLayout& layout, const std::string& picture) {
    // The text is compared with the table entry as it stands, so a numbered row is found by its
    // format, such as "DV_Girl_Use_Dress_%d.png", not by a finished file name. The first match
    // wins, and null means there is no such row.
    for (size_t i = 0; i < layout.count; ++i) {
        if (picture == layout.pictures[i].picture) return &layout.pictures[i];
    }
    return nullptr;
}

// What a rig shows: picture name -> hidden, in table order.
struct Shown {
    std::string file;
    bool hidden;
};
// Asks the rig for the picture of each row without building a sprite, so the tests that use it
// need no driver. The flag starts afresh for each row and cannot carry over from the one before.
std::vector<Shown> shownBy(const RigLayout& layout) {
    std::vector<Shown> shown;
    for (size_t i = 0; i < layout.count; ++i) {
        bool hidden = false;
        const std::string file = CharacterRig::pictureFor(layout.pictures[i], &hidden);
        shown.push_back({file, hidden});
    }
    return shown;
}

// The first entry with this file decides. A file that is not shown at all gives false for either
// value of hidden, so a false result does not mean that the opposite state holds.
bool shows(const std::vector<Shown>& shown, const std::string& file, bool hidden) {
    for (const Shown& s : shown) {
        if (s.file == file) return s.hidden == hidden;
    }
    return false;
}

bool hasFilePrefix(const RigLayout& layout, const std::string& prefix) {
    for (size_t i = 0; i < layout.count; ++i) {
        // Searching backwards from position 0 can match only at the start of the name. Prefixes
        // that end before the number fit both numbered formats and fixed file names.
        if (std::string(layout.pictures[i].picture).rfind(prefix, 0) == 0) return true;
    }
    return false;
}

// Clears the choices on both sides of a test: before, so that earlier code cannot influence it,
// and after, so that it leaves nothing behind.
class RigTest : public testing::Test {
protected:
    void SetUp() override { resetChosenItems(); }
    void TearDown() override { resetChosenItems(); }
};

// The layout is held as a function and called when its case runs.
struct UnchosenCase {
    const char* what;
    const RigLayout& (*layout)();
    const char* file;
    bool hidden;
};

// Unchosen items fall into two groups. Some have a default that is worn, number 1 or, for the
// shirt, number 0. The others still name picture 1 but are hidden, so the file name alone does not
// tell whether an item is seen.
TEST_F(RigTest, NothingChosenWearsTheDefaultsAndHidesTheRest) {
    const UnchosenCase cases[] = {
        {"girl's dress", rigs::storyGirl, "DV_Girl_Use_Dress_1.png", false},
        {"girl's shoes", rigs::storyGirl, "DV_Girl_Use_Shoes_1.png", false},
        {"girl's bracelet", rigs::storyGirl, "DV_Bracelet1.png", false},
        {"girl's hair band", rigs::storyGirl, "DV_Girl_Use_HairBand_1.png", true},
        {"girl's ear ring", rigs::storyGirl, "DV_Girl_Use_EarRing_1.png", true},
        {"girl's necklace", rigs::storyGirl, "DV_Girl_Use_Necklace_1.png", true},
        {"girl's goggles", rigs::storyGirl, "DV_Gogals1.png", true},
        {"Daddy's hair", rigs::storyDaddy, "DV_Daddy_Use_Hair_1.png", false},
        {"Daddy's dress", rigs::storyDaddy, "DV_Daddy_Use_Dress_1.png", false},
        {"Daddy's shirt", rigs::storyDaddy, "DV_Daddy_Use_Shirt_0.png", false},
        {"Daddy's shoes", rigs::storyDaddy, "DV_Daddy_Use_Shoes_1.png", true},
        {"Daddy's glasses", rigs::storyDaddy, "DV_Daddy_Use_Glasses_1.png", true},
        {"map girl's dress", rigs::mapGirl, "DV_Girl_Use_Dress_1.png", false},
        {"map girl's goggles", rigs::mapGirl, "DV_Gogals1.png", true},
        {"map Daddy's shirt", rigs::mapDaddy, "DV_Daddy_Use_Shirt_0.png", false},
        {"map Daddy's glasses", rigs::mapDaddy, "DV_Daddy_Use_Glasses_1.png", true},
    };
    for (const UnchosenCase& c : cases) {
        EXPECT_TRUE(shows(shownBy(c.layout()), c.file, c.hidden)) << c.what << ": " << c.file;
    }
}

struct ChosenCase {
    const char* what;
    int* global;
    int value;
    const RigLayout& (*layout)();
    const char* file;
};

TEST_F(RigTest, AChosenItemShowsItsNumberAndIsWorn) {
    const ChosenCase cases[] = {
        {"girl's hair band", &Girl_HairBand, 4, rigs::storyGirl, "DV_Girl_Use_HairBand_4.png"},
        {"girl's goggles", &Girl_Glass, 10, rigs::storyGirl, "DV_Gogals10.png"},
        {"girl's dress", &Girl_Dress, 7, rigs::mapGirl, "DV_Girl_Use_Dress_7.png"},
        {"Daddy's shoes", &Daddy_Shoes, 2, rigs::storyDaddy, "DV_Daddy_Use_Shoes_2.png"},
        {"Daddy's shirt", &Daddy_Shirt, 3, rigs::mapDaddy, "DV_Daddy_Use_Shirt_3.png"},
    };
    for (const ChosenCase& c : cases) {
        // Each case starts from no choices, so an item passes through its own global and not
        // through one set by an earlier row.
        resetChosenItems();
        *c.global = c.value;
        EXPECT_TRUE(shows(shownBy(c.layout()), c.file, false)) << c.what;
    }
}

// Ten is accepted for the goggles above, while 11, -1 and 1000 are out of range for the items
// here. They act like no choice: dress 1 worn, necklace 1 hidden, shirt 0 worn.
TEST_F(RigTest, AnOutOfRangeChoiceFallsBackToTheDefault) {
    for (const int bad : {-1, 11, 1000}) {
        Girl_Dress = bad;
        Girl_Necklace = bad;
        Daddy_Shirt = bad;
        const std::vector<Shown> girl = shownBy(rigs::storyGirl());
        EXPECT_TRUE(shows(girl, "DV_Girl_Use_Dress_1.png", false)) << bad;
        EXPECT_TRUE(shows(girl, "DV_Girl_Use_Necklace_1.png", true)) << bad;
        EXPECT_TRUE(shows(shownBy(rigs::storyDaddy()), "DV_Daddy_Use_Shirt_0.png", false)) << bad;
    }
}

// With the global at 5, a numbered row would show DV_Bracelet5.png; the story girl keeps number 1.
// The map girl's table is searched for the format itself.
TEST_F(RigTest, TheBraceletGlobalChangesNothing) {
    Girl_Bracelet = 5;
    EXPECT_TRUE(shows(shownBy(rigs::storyGirl()), "DV_Bracelet1.png", false));
    EXPECT_EQ(rowOf(rigs::mapGirl(), "DV_Bracelet%d.png"), nullptr);
}

// Shoes are chosen first, yet the map girl has no row for them. These checks read the table, so
// the parts are absent altogether rather than hidden.
TEST_F(RigTest, TheRidersShowOnlyWhatIsAboveTheCar) {
    Girl_Shoes = 3;
    const RigLayout& girl = rigs::mapGirl();
    EXPECT_FALSE(hasFilePrefix(girl, "DV_Girl_Use_Shoes_"));
    EXPECT_FALSE(hasFilePrefix(girl, "DV_hand"));
    EXPECT_FALSE(hasFilePrefix(girl, "DV_Bracelet"));
    const RigLayout& daddy = rigs::mapDaddy();
    EXPECT_FALSE(hasFilePrefix(daddy, "DV_Character_Daddy_Body"));
    EXPECT_FALSE(hasFilePrefix(daddy, "DV_Daddy_Use_Dress_"));
    EXPECT_FALSE(hasFilePrefix(daddy, "DV_Daddy_Use_Shoes_"));

    // In the car the girl's closed eyes come right after her eyelashes,
    // before the hair, and her dress leans with the seat.
    size_t lash = 0, closed = 0, hair = 0;
    // Position in the table is what is compared. If neither eye picture were found, both indexes
    // would stay 0 and the check for neighbours would fail.
    for (size_t i = 0; i < girl.count; ++i) {
        const std::string p = girl.pictures[i].picture;
        if (p == "SV_Girl_eyelash.png") lash = i;
        if (p == "SV_Girl_eyeclose.png") closed = i;
        if (p == "DV_Hair.png") hair = i;
    }
    EXPECT_EQ(closed, lash + 1);
    EXPECT_LT(closed, hair);
    const RigPicture* dress = rowOf(girl, "DV_Girl_Use_Dress_%d.png");
    ASSERT_NE(dress, nullptr);
    EXPECT_FLOAT_EQ(dress->rotation, 5.0f);
    EXPECT_FLOAT_EQ(dress->point.x, 505.04f);
}

// Built rigs on a running scene of their own, stepped in game time.
class BuiltRigTest : public RigTest {
protected:
    // The choices are cleared before anything is built, since they decide the pictures. The data
    // folder is emptied and made again before the driver starts, so no saved state from an earlier
    // run is read. One frame is stepped before the new scene is expected to be running.
    void SetUp() override {
        RigTest::SetUp();
        desk::Driver::Options o;
        o.headless = true;
        const fs::path dir = fs::path(testing::TempDir()) / "rig_data";
        fs::remove_all(dir);
        fs::create_directories(dir);
        o.dataDir = dir.string();
        driver_ = std::make_unique<desk::Driver>(o);
        ASSERT_TRUE(driver_->start()) << driver_->error();
        scene_ = eng::Scene::create();
        eng::Director::getInstance()->replaceScene(scene_);
        driver_->stepFrames(1);
        ASSERT_EQ(eng::Director::getInstance()->getRunningScene(), scene_);
    }
    // GoogleTest calls this even after SetUp has failed, so the driver may not have been made yet.
    void TearDown() override {
        if (driver_) driver_->shutdown();
        RigTest::TearDown();
    }

    // A neutral placement: origin, z-order 0, full size and no turn, so the tests see the rig's
    // own values.
    BuiltRig buildOnStage(const RigLayout& layout) {
        BuiltRig rig = CharacterRig::build(layout);
        CharacterRig::place(scene_, rig, RigPlacement{{0, 0}, 0, 1.0f, 0.0f});
        return rig;
    }

    std::unique_ptr<desk::Driver> driver_;
    eng::Scene* scene_ = nullptr;
};

// Sprite i belongs to table row i. Ear ring and necklace are fetched by their row numbers, 11 and
// 12, so moving rows in the table means changing them here. A hidden item is still built, but with
// scale 0 on both axes.
TEST_F(BuiltRigTest, SpritesFollowTheTableAndHiddenItemsHaveScaleZero) {
    Girl_EarRing = 2;
    const BuiltRig rig = buildOnStage(rigs::storyGirl());
    const RigLayout& layout = rigs::storyGirl();
    ASSERT_EQ(rig.sprites.size(), layout.count);
    for (size_t i = 0; i < layout.count; ++i) {
        const eng::Sprite* s = rig.sprites[i];
        EXPECT_EQ(s->getParent(), rig.layer) << i;
        EXPECT_EQ(s->getLocalZOrder(), layout.pictures[i].z) << i;
        EXPECT_EQ(s->getPosition(), layout.pictures[i].point) << i;
    }
    const eng::Sprite* earRing = rig.sprites[11];
    EXPECT_EQ(earRing->getResourceName(), "DV_Girl_Use_EarRing_2.png");
    EXPECT_FLOAT_EQ(earRing->getScaleX(), 1.0f);
    const eng::Sprite* necklace = rig.sprites[12];
    EXPECT_EQ(necklace->getResourceName(), "DV_Girl_Use_Necklace_1.png");
    EXPECT_FLOAT_EQ(necklace->getScaleX(), 0.0f);
    EXPECT_FLOAT_EQ(necklace->getScaleY(), 0.0f);
}

// The placement's values differ from the defaults and from each other, so swapped fields would
// show. Its single scale applies to both axes.
TEST_F(BuiltRigTest, ThePlacementScalesAndTurnsTheWholeLayer) {
    const BuiltRig rig = CharacterRig::build(rigs::mapDaddy());
    CharacterRig::place(scene_, rig, RigPlacement{{39.44f, -182.4f}, 2, 0.55f, 3.0f});
    EXPECT_EQ(rig.layer->getParent(), scene_);
    EXPECT_EQ(rig.layer->getLocalZOrder(), 2);
    EXPECT_FLOAT_EQ(rig.layer->getScaleX(), 0.55f);
    EXPECT_FLOAT_EQ(rig.layer->getScaleY(), 0.55f);
    EXPECT_FLOAT_EQ(rig.layer->getRotation(), 3.0f);
    EXPECT_EQ(rig.layer->getPosition(), eng::Vec2(39.44f, -182.4f));
}

// The three-second wait starts again after the eyes have opened, so the second blink comes later
// than 6 s: open at 6.2, shut at 6.45. The samples bound the first blink between 0.15 and 0.5 s.
TEST_F(BuiltRigTest, TheEyesCloseForAMomentEveryThreeSeconds) {
    const BuiltRig rig = buildOnStage(rigs::storyDaddy());
    ASSERT_NE(rig.eyesClosed, nullptr);
    EXPECT_EQ(rig.eyesClosed->getResourceName(), "SV_Daddy_EyeClose.png");
    struct Sample {
        double at;
        bool shut;
    };
    // Sampled away from the switch points so frame rounding does not matter.
    const Sample samples[] = {{0.1, false}, {2.9, false}, {3.1, true},  {3.25, true},
                              {3.4, false}, {6.2, false}, {6.45, true}, {6.7, false}};
    double now = 0.0;
    for (const Sample& s : samples) {
        // The samples are absolute times but the driver steps by a duration, so only the
        // difference is stepped.
        driver_->step(s.at - now);
        now = s.at;
        EXPECT_EQ(rig.eyesClosed->isVisible(), s.shut) << "at " << s.at;
    }
}

// Both characters are sampled at the same moment.
struct LipsSample {
    double at;
    const char* girl;
    const char* daddy;
};

TEST_F(BuiltRigTest, TheLipsShowHappyForThreeSecondsAndNormalForOneAndAHalf) {
    const BuiltRig girl = buildOnStage(rigs::storyGirl());
    const BuiltRig daddy = buildOnStage(rigs::storyDaddy());
    ASSERT_NE(girl.lips, nullptr);
    ASSERT_NE(daddy.lips, nullptr);
    const char* const gH = "SV_Girl_Lips_Happy.png";
    const char* const gN = "SV_Girl_Lips_normal.png";
    const char* const dH = "SV_Daddy_Lips_Happy.png";
    const char* const dN = "SV_Daddy_Lips_normal.png";
    // Girl: happy to 4.5 s, normal to 6, happy to 9, normal to 10.5.
    // Daddy: normal to 4.5 s, happy to 7.5, normal to 9, happy to 12.
    const LipsSample samples[] = {{0.1, gH, dN}, {4.3, gH, dN}, {4.7, gN, dH}, {5.8, gN, dH}, {6.2, gH, dH},
                                  {7.3, gH, dH}, {7.7, gH, dN}, {8.8, gH, dN}, {9.2, gN, dH}, {10.7, gH, dH}};
    // Both rigs share one scene and clock, so a single step moves both. Every sample lies about
    // 0.2 s or more from a change. The first change comes at 4.5 s for both; from then on the 3 s
    // and 1.5 s spans alternate.
    double now = 0.0;
    for (const LipsSample& s : samples) {
        driver_->step(s.at - now);
        now = s.at;
        EXPECT_EQ(girl.lips->getResourceName(), s.girl) << "girl at " << now;
        EXPECT_EQ(daddy.lips->getResourceName(), s.daddy) << "Daddy at " << now;
    }
}

// The story Daddy starts with normal lips and keeps them until 4.5 s. This copy starts happy and
// has already changed by 3.2 s, just past the three-second span.
TEST_F(BuiltRigTest, TheMapDaddyStartsHappy) {
    const BuiltRig daddy = buildOnStage(rigs::mapDaddy());
    ASSERT_NE(daddy.lips, nullptr);
    EXPECT_EQ(daddy.lips->getResourceName(), "SV_Daddy_Lips_Happy.png");
    driver_->step(3.2);
    EXPECT_EQ(daddy.lips->getResourceName(), "SV_Daddy_Lips_normal.png");
}

}  // namespace
