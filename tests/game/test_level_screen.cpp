// The level map: the road laid out for a level, browsing that scrolls only
// between tiles, the riders from level 13, driving on after a car level,
// starting a level from its name, home and the back key, and the layout on
// narrow windows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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
#include "game/helpers/SceneFactory.h"
#include "game/helpers/SpriteHelpers.h"
#include "game/scenes/shell/LevelScreen.h"
#include "game/scenes/shell/LoadingScreen.h"

namespace fs = std::filesystem;
using eng::Vec2;

namespace {

// Runs the real map scene under a headless driver and checks it from outside, through node
// positions, picture names, opacities and the globals. A test first calls startDriver, then
// openMap, which sets the globals and builds the scene from them. Input goes through tapDesign or
// the back key, and time moves only when the driver is stepped. Most waits rest on one signal: the
// home button's opacity is 254 while the map is busy and 255 once it takes input again. The
// globals outlive a scene, so openMap sets the level and the drive-on flag afresh.
class LevelScreenTest : public testing::Test {
protected:
    // The pointer is null when a test has already shut down and released its driver, so it is
    // tested first.
    void TearDown() override {
        if (driver_) driver_->shutdown();
    }

    // Each driver gets an emptied data directory and a fixed seed, so nothing stored by an earlier
    // test can change a run. A failed ASSERT here leaves only this helper, not the calling test.
    void startDriver(int w = 1024, int h = 768, const std::string& script = std::string()) {
        desk::Driver::Options o;
        o.headless = true;
        o.windowWidth = w;
        o.windowHeight = h;
        o.scriptPath = script;
        o.hasSeed = true;
        o.seed = 3;
        const fs::path dir = fs::path(testing::TempDir()) / "level_map_data";
        fs::remove_all(dir);
        fs::create_directories(dir);
        o.dataDir = dir.string();
        driver_ = std::make_unique<desk::Driver>(o);
        ASSERT_TRUE(driver_->start()) << driver_->error();
    }

    // The map, built for the globals as they are set now.
    LevelScreen* openMap(int level, bool driveOn = false) {
        whichLevel = level;
        isDriveOn = driveOn;
        LevelScreen* map = nullptr;
        eng::Scene* scene = game::createSceneWithLayer<LevelScreen>(&map);
        eng::Director::getInstance()->replaceScene(scene);
        driver_->stepFrames(1);
        return map;
    }

    // Node positions count y upwards from the bottom, while the driver's tap counts it down from
    // the top. With a design height of 768, the home button at (55, 713) is tapped at (55, 55).
    void tapDesign(const Vec2& p) {
        const eng::Size design = eng::Director::getInstance()->getWinSize();
        driver_->tap(Vec2(p.x, design.height - p.y));
    }

    // Steps until the map is idle again (home button free), at most `limit`.
    bool stepUntilIdle(LevelScreen* map, double limit) {
        // Time is counted as a sixtieth of a second per frame, so a limit of 2.0 is about 120
        // frames. The test comes before the step, so a map that is already idle uses no time.
        for (double t = 0; t < limit; t += 1.0 / 60.0) {
            if (map->getHomeButton()->getOpacity() == 255) return true;
            driver_->stepFrames(1);
        }
        // The last frame stepped in the loop has not been looked at yet, so the state is read once
        // more.
        return map->getHomeButton()->getOpacity() == 255;
    }

    // The sideways distance from the centre, without sign. The road moves in whole drive steps and
    // may stop a little off the centre, so after a drive tests compare this with kDriveStep
    // instead of asking for equality.
    static float offCentre(const eng::Sprite* tile) {
        return std::fabs(tile->getPositionX() - designCentre().x);
    }

    std::unique_ptr<desk::Driver> driver_;
};

// One expected row: the tile a level stands on, its name picture and its two arrow pictures.
struct LevelPictures {
    int level;
    int tile;
    const char* name;
    const char* prev;
    const char* next;
};

TEST(LevelScreenTables, TileNameAndArrowsOfEachLevel) {
    // Levels 1 to 12 share tile 0, and from 13 on each level is two tiles further: 13 is on 2, 18
    // on 2 * (18 - 12) = 12. The next arrow changes its picture at 12 and the previous arrow at
    // 13, so both show the second picture where their trip scrolls the road.
    const LevelPictures cases[] = {
        {1, 0, "LevelName_1.png", "LS_Prev.png", "LS_Next.png"},
        {7, 0, "LevelName_1.png", "LS_Prev.png", "LS_Next.png"},
        {8, 0, "LevelName_2.png", "LS_Prev.png", "LS_Next.png"},
        {9, 0, "LevelName_2.png", "LS_Prev.png", "LS_Next.png"},
        {10, 0, "LevelName_3.png", "LS_Prev.png", "LS_Next.png"},
        {11, 0, "LevelName_4.png", "LS_Prev.png", "LS_Next.png"},
        {12, 0, "LevelName_5.png", "LS_Prev.png", "LS_Next2.png"},
        {13, 2, "LevelName_6.png", "LS_Prev2.png", "LS_Next2.png"},
        {14, 4, "LevelName_6.png", "LS_Prev2.png", "LS_Next2.png"},
        {15, 6, "LevelName_7.png", "LS_Prev2.png", "LS_Next2.png"},
        {16, 8, "LevelName_8.png", "LS_Prev2.png", "LS_Next2.png"},
        {17, 10, "LevelName_9.png", "LS_Prev2.png", "LS_Next2.png"},
        {18, 12, "LevelName_10.png", "LS_Prev2.png", "LS_Next2.png"},
    };
    for (const LevelPictures& c : cases) {
        EXPECT_EQ(LevelScreen::tileOfLevel(c.level), c.tile) << c.level;
        EXPECT_EQ(LevelScreen::levelNamePicture(c.level), c.name) << c.level;
        // The arrow names are C strings, so STREQ compares their text where EQ would compare the
        // pointers.
        EXPECT_STREQ(LevelScreen::arrowPictures(c.level).previous, c.prev) << c.level;
        EXPECT_STREQ(LevelScreen::arrowPictures(c.level).next, c.next) << c.level;
    }
    // Numbers off the map land on a tile and a picture that exist.
    for (const int bad : {0, 19, -5, 40}) {
        // Past either end the tile is 0, so 19 gives 0 and not the last level's 12. The level has
        // to be brought into range before its tile is looked up.
        EXPECT_EQ(LevelScreen::tileOfLevel(bad), 0) << bad;
        const std::string badge = LevelScreen::badgePicture(bad);
        EXPECT_TRUE(badge == "Level1.png" || badge == "Level18.png") << bad;
    }
}

TEST_F(LevelScreenTest, TheRoadIsLaidOutAroundTheTileOfTheLevel) {
    startDriver();
    // Level 17 stands on tile 10, so tile i belongs (i - 10) tile widths from the centre: tile 0
    // is ten widths to the left and tile 12 two to the right.
    LevelScreen* map = openMap(17);
    ASSERT_NE(map, nullptr);
    const eng::Sprite* centreTile = map->getTile(10);
    EXPECT_EQ(centreTile->getPosition(), designCentre());
    for (int i = 0; i < LevelScreen::kTileCount; ++i) {
        const eng::Sprite* tile = map->getTile(i);
        const float w = tile->getContentSize().width;
        EXPECT_FLOAT_EQ(tile->getPositionX(), designCentre().x + float(i - 10) * w) << i;
        EXPECT_FLOAT_EQ(tile->getPositionY(), designCentre().y) << i;
        EXPECT_EQ(tile->isFlippedX(), i % 2 == 1) << i;
        // The road piece is a child of its tile, so it moves along when the tile scrolls.
        EXPECT_EQ(map->getRoad(i)->getParent(), tile) << i;
    }
    // The rods are drawn above everything while the car passes them.
    ASSERT_NE(map->getRods(), nullptr);
    EXPECT_EQ(map->getRods()->getParent(), map->getTile(4));
    EXPECT_FLOAT_EQ(map->getRods()->getGlobalZOrder(), 1.0f);
    EXPECT_EQ(keyBackPopupAction, 0);
}

TEST_F(LevelScreenTest, OpeningLevelOneHidesThePreviousArrowAndTheRiders) {
    startDriver();
    LevelScreen* map = openMap(1);
    ASSERT_NE(map, nullptr);
    // The arrow is hidden by a scale of 0, not by its visible flag, because level 1 has no level
    // before it.
    EXPECT_FLOAT_EQ(map->getPrevArrow()->getScale(), 0.0f);
    EXPECT_FLOAT_EQ(map->getNextArrow()->getScale(), 1.0f);
    EXPECT_FALSE(map->getGirlRig()->isVisible());
    EXPECT_FALSE(map->getDaddyRig()->isVisible());
    for (const eng::Sprite* body : map->getRiderBodies()) EXPECT_FALSE(body->isVisible());
    EXPECT_EQ(map->getHomeButton()->getOpacity(), 254);
    // Two brush sprites are present as the map opens, and both must be gone by the check after 3.3
    // seconds.
    EXPECT_EQ(driver_->findByPicture("brush.png").size(), 2u);

    driver_->step(3.3);
    EXPECT_EQ(map->getHomeButton()->getOpacity(), 254);  // still fading in
    EXPECT_EQ(driver_->findByPicture("brush.png").size(), 0u);
    // This brings the total to about 3.9 seconds, by which time the level's pictures have reached
    // their resting scale and the home button is free.
    driver_->step(0.6);
    EXPECT_EQ(map->getHomeButton()->getOpacity(), 255);
    EXPECT_EQ(map->getBadge()->getResourceName(), "Level1.png");
    EXPECT_FLOAT_EQ(map->getBadge()->getScale(), 0.8f);
    EXPECT_FLOAT_EQ(map->getRing()->getScale(), 0.8f);
    EXPECT_FLOAT_EQ(map->getLevelName()->getScale(), 0.8f);
    EXPECT_EQ(map->getBlackOverlay()->getOpacity(), 255);
}

TEST_F(LevelScreenTest, BrowsingWithinTheFirstTileNeverScrolls) {
    startDriver();
    LevelScreen* map = openMap(1);
    ASSERT_NE(map, nullptr);
    driver_->step(3.0);
    ASSERT_TRUE(stepUntilIdle(map, 2.0));
    for (int level = 2; level <= 12; ++level) {
        tapDesign(map->getNextArrow()->getPosition());
        // The level number changes with the tap itself, before the car arrives or the badge is
        // replaced.
        EXPECT_EQ(whichLevel, level);
        driver_->step(0.3);
        // The car arrives at once and the level opens 0.2 s later.
        EXPECT_EQ(map->getTile(0)->getPosition(), designCentre()) << level;
        EXPECT_EQ(map->getBadge()->getResourceName(), LevelScreen::badgePicture(level)) << level;
        EXPECT_FALSE(map->getGirlRig()->isVisible()) << level;
        // Leaving level 1 is the moment the previous arrow grows from 0 to its full size.
        if (level == 2) {
            EXPECT_FLOAT_EQ(map->getPrevArrow()->getScale(), 1.0f);
        }
        ASSERT_TRUE(stepUntilIdle(map, 3.0)) << level;
        driver_->step(0.3);  // the arrow's own pulse
    }
    EXPECT_EQ(map->getNextArrow()->getResourceName(), "LS_Next2.png");
}

TEST_F(LevelScreenTest, FromTwelveToThirteenTheRoadScrollsTwoTilesAndTheRidersGetIn) {
    startDriver();
    LevelScreen* map = openMap(12);
    ASSERT_NE(map, nullptr);
    driver_->step(3.0);
    ASSERT_TRUE(stepUntilIdle(map, 2.0));
    EXPECT_FALSE(map->getGirlRig()->isVisible());
    const float tileWidth = map->getTile(0)->getContentSize().width;
    // The tyre's height at rest, against which the bounce is measured during the drive.
    const float firstTyreY = map->getFirstTyre()->getPositionY();

    tapDesign(map->getNextArrow()->getPosition());
    EXPECT_EQ(whichLevel, 13);
    // The riders appear with the first step of the drive.
    EXPECT_TRUE(map->getGirlRig()->isVisible());
    EXPECT_TRUE(map->getDaddyRig()->isVisible());
    for (const eng::Sprite* body : map->getRiderBodies()) EXPECT_TRUE(body->isVisible());
    // The tap has already let the drive take its first step, so tile 0 is exactly one kDriveStep
    // left of the centre.
    EXPECT_FLOAT_EQ(map->getTile(0)->getPositionX(), designCentre().x - LevelScreen::kDriveStep);

    driver_->step(1.0);
    EXPECT_EQ(map->getHomeButton()->getOpacity(), 254);
    // The tyres turn together and the car bounces by 2.
    const eng::Sprite* first = map->getFirstTyre();
    const eng::Sprite* second = map->getSecondTyre();
    EXPECT_LT(first->getRotation(), 0.0f);
    EXPECT_FLOAT_EQ(second->getRotation(), first->getRotation());
    // The bounce may reach 2 either way, and the small extra allows for float rounding.
    EXPECT_LE(std::fabs(first->getPositionY() - firstTyreY), 2.0f + 1e-3f);
    EXPECT_FLOAT_EQ(second->getPositionY(), first->getPositionY());

    ASSERT_TRUE(stepUntilIdle(map, 12.0));
    EXPECT_LT(offCentre(map->getTile(2)), LevelScreen::kDriveStep);
    // Tile 0 began at the centre, so its present offset is the whole distance scrolled. From tile
    // 0 to tile 2 that is two tile widths, give or take one step.
    const float scrolled = designCentre().x - map->getTile(0)->getPositionX();
    EXPECT_NEAR(scrolled, 2 * tileWidth, LevelScreen::kDriveStep);
    EXPECT_EQ(map->getBadge()->getResourceName(), "Level13.png");
    EXPECT_EQ(map->getLevelName()->getResourceName(), "LevelName_6.png");
    EXPECT_EQ(map->getPrevArrow()->getResourceName(), "LS_Prev2.png");
    EXPECT_TRUE(map->getGirlRig()->isVisible());

    // And back: the riders leave once the car stands at level 12 again.
    tapDesign(map->getPrevArrow()->getPosition());
    EXPECT_EQ(whichLevel, 12);
    ASSERT_TRUE(stepUntilIdle(map, 12.0));
    EXPECT_LT(offCentre(map->getTile(0)), LevelScreen::kDriveStep);
    EXPECT_FALSE(map->getGirlRig()->isVisible());
}

TEST_F(LevelScreenTest, DrivingOnFromSeventeenOpensEighteen) {
    startDriver();
    // With the drive-on flag set, the map is laid out for level 17 but leaves at once for 18. By
    // the time openMap returns, the flag is cleared and the level raised, so a map built later
    // does not drive on by itself.
    LevelScreen* map = openMap(17, true);
    ASSERT_NE(map, nullptr);
    EXPECT_FALSE(isDriveOn);
    EXPECT_EQ(whichLevel, 18);
    EXPECT_TRUE(map->getGirlRig()->isVisible());
    // Laid out for 17, so the car starts at tile 10.
    EXPECT_LT(offCentre(map->getTile(10)), LevelScreen::kDriveStep + 1e-3f);

    ASSERT_TRUE(stepUntilIdle(map, 12.0));
    EXPECT_LT(offCentre(map->getTile(12)), LevelScreen::kDriveStep);
    EXPECT_EQ(map->getBadge()->getResourceName(), "Level18.png");
    EXPECT_EQ(map->getLevelName()->getResourceName(), "LevelName_10.png");
    EXPECT_EQ(whichLevel, 18);
}

TEST_F(LevelScreenTest, TheCarPassesInFrontOfTheRodsOnlyAtTheirLevel) {
    startDriver();
    // Driving on from 13 ends at level 14 on tile 4, the tile that carries the rods. Their global
    // order is 0 while the car stands there and goes back to 1 once it drives off.
    LevelScreen* map = openMap(13, true);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(whichLevel, 14);
    ASSERT_TRUE(stepUntilIdle(map, 12.0));
    EXPECT_FLOAT_EQ(map->getRods()->getGlobalZOrder(), 0.0f);
    tapDesign(map->getNextArrow()->getPosition());
    driver_->step(0.2);
    EXPECT_FLOAT_EQ(map->getRods()->getGlobalZOrder(), 1.0f);
}

TEST_F(LevelScreenTest, TheLevelNameStartsTheLevelOnlyOnceItHasPoppedIn) {
    startDriver();
    LevelScreen* map = openMap(3);
    ASSERT_NE(map, nullptr);
    driver_->step(3.1);  // registered, the name still popping in
    tapDesign(map->getLevelName()->getPosition());
    driver_->step(0.5);
    // The early tap must leave no trace: the action stays 0 and the map is still the running
    // scene.
    EXPECT_EQ(keyBackPopupAction, 0);
    EXPECT_EQ(driver_->runningSceneClass(), "LevelScreen");

    ASSERT_TRUE(stepUntilIdle(map, 2.0));
    tapDesign(map->getLevelName()->getPosition());
    // Action 10 marks that a level start is under way. It is set with the tap, together with the
    // busy home button, while the loading screen comes only later.
    EXPECT_EQ(keyBackPopupAction, 10);
    EXPECT_EQ(map->getHomeButton()->getOpacity(), 254);
    driver_->step(0.6);
    const std::vector<LoadingScreen*> routers = driver_->findByType<LoadingScreen>();
    ASSERT_EQ(routers.size(), 1u);
    // The loading screen carries the level number as its scene id, here 3. Going home uses id 0.
    EXPECT_EQ(routers[0]->getSceneId(), 3);
    EXPECT_FALSE(routers[0]->isWithAd());
    const std::vector<eng::HostCallRecord> calls = driver_->hostCalls();
    EXPECT_TRUE(std::any_of(calls.begin(), calls.end(),
                            [](const eng::HostCallRecord& c) { return c.methodName == "hideBannerAd"; }));
}

TEST_F(LevelScreenTest, HomeAndTheBackKeyLeadToTheMainScreen) {
    startDriver();
    LevelScreen* map = openMap(5);
    ASSERT_NE(map, nullptr);
    driver_->step(3.0);
    ASSERT_TRUE(stepUntilIdle(map, 2.0));
    tapDesign(map->getHomeButton()->getPosition());
    driver_->step(0.6);
    std::vector<LoadingScreen*> routers = driver_->findByType<LoadingScreen>();
    ASSERT_EQ(routers.size(), 1u);
    EXPECT_EQ(routers[0]->getSceneId(), 0);
    EXPECT_FALSE(routers[0]->isWithAd());

    // A new map replaces the loading screen before that has moved on. The old pointer belongs to a
    // scene already replaced, so it must be set again.
    map = openMap(5);
    ASSERT_NE(map, nullptr);
    driver_->step(1.0);
    // One second in, the map is still opening, so the back key has to work without waiting for the
    // home button to be free.
    driver_->back();
    driver_->step(5.0);
    EXPECT_EQ(driver_->runningSceneClass(), "MainScreen");
    // On the map the back key leads to another scene and does not end the program.
    EXPECT_FALSE(driver_->isEnded());
}

// A window size and the positions expected there, in design coordinates, so x may be negative.
struct MapWindowCase {
    int w, h;
    Vec2 home, prev, next, badge;
};

TEST_F(LevelScreenTest, EdgeButtonsStayOnTheDesignOnEveryWindow) {
    // The buttons keep their distance from the edges: the next arrow is at 1024 - 115 = 909, and
    // on the tall window, with a design of 768 by 1024, at 768 - 115 = 653. The wide window moves
    // the edge buttons 128 outwards. The badge stays 100 above the middle: 384 + 100 = 484, or 512
    // + 100 = 612.
    const MapWindowCase cases[] = {
        {1024, 768, {55, 713}, {115, 384}, {909, 384}, {512, 484}},
        {1920, 1080, {55 - 128, 713}, {115 - 128, 384}, {128 + 909, 384}, {512, 484}},
        {1080, 1920, {55, 969}, {115, 512}, {653, 512}, {384, 612}},
    };
    for (const MapWindowCase& c : cases) {
        startDriver(c.w, c.h);
        LevelScreen* map = openMap(2);
        ASSERT_NE(map, nullptr);
        const std::string window = std::to_string(c.w) + "x" + std::to_string(c.h);
        EXPECT_EQ(map->getHomeButton()->getPosition(), c.home) << window;
        EXPECT_EQ(map->getPrevArrow()->getPosition(), c.prev) << window;
        EXPECT_EQ(map->getNextArrow()->getPosition(), c.next) << window;
        EXPECT_EQ(map->getBadge()->getPosition(), c.badge) << window;
        // The old driver must be gone before the next round, since startDriver builds the new one
        // before the assignment would destroy the old. The reset also leaves TearDown nothing to
        // shut down twice.
        driver_->shutdown();
        driver_.reset();
    }
}

TEST_F(LevelScreenTest, ALevelOffTheMapIsShownAsTheNearestOne) {
    startDriver();
    LevelScreen* map = openMap(25);
    ASSERT_NE(map, nullptr);
    // The corrected level is written back to the global, so later code reads 18 and not 25.
    EXPECT_EQ(whichLevel, 18);
    EXPECT_EQ(map->getTile(12)->getPosition(), designCentre());
}

// The route script: main screen, play, browse from 1 to 13, start 13.
TEST_F(LevelScreenTest, TheShellMapRoutePlaysThroughToLevelThirteen) {
    // The taps come from the script, so the test itself only lets time pass and then reads the
    // records.
    startDriver(1024, 768, std::string(WR_ROUTES_DIR) + "/shell_map.txt");
    // Up to the router for level 13, before it routes on.
    driver_->step(59.0);
    std::vector<std::string> classes;
    for (const desk::SceneRecord& s : driver_->sceneHistory()) {
        // Repeated records of the same class in a row count as one, so only changes from one kind
        // of scene to another are compared.
        if (classes.empty() || classes.back() != s.className) classes.push_back(s.className);
    }
    const std::vector<std::string> expected = {"LoadingScreen", "MainScreen", "LoadingScreen", "LevelScreen",
                                               "LoadingScreen"};
    EXPECT_EQ(classes, expected);
    EXPECT_EQ(whichLevel, 13);
    EXPECT_EQ(keyBackPopupAction, 10);

    // Host calls in order: the advertisement on the way to the map, then
    // the banner hidden for the level and no advertisement after it.
    std::vector<std::string> calls;
    for (const eng::HostCallRecord& c : driver_->hostCalls()) calls.push_back(c.methodName);
    const auto shown = std::find(calls.begin(), calls.end(), "ShowFullScreenAd");
    const auto hidden = std::find(calls.begin(), calls.end(), "hideBannerAd");
    ASSERT_NE(shown, calls.end());
    ASSERT_NE(hidden, calls.end());
    // Both iterators point into the same vector, so the smaller one is the earlier call.
    EXPECT_LT(shown, hidden);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "hideBannerAd"), 1);
    // The search starts at the banner call, so the earlier advertisement on the way to the map is
    // not found again.
    EXPECT_EQ(std::find(hidden, calls.end(), "ShowFullScreenAd"), calls.end());
    const std::vector<LoadingScreen*> routers = driver_->findByType<LoadingScreen>();
    ASSERT_EQ(routers.size(), 1u);
    EXPECT_EQ(routers[0]->getSceneId(), 13);
    EXPECT_FALSE(routers[0]->isWithAd());
}

}  // namespace
