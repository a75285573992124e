// Random play on the dish rack. The rack has no scene number of its own (the
// sink makes it), so the host program's --start cannot reach it: this plays
// the driver's seeded monkey events against it directly, and puts a fresh
// rack back whenever Menu, Next, ReTry or the back key has left it.
//
// WR_RACK_MONKEY_EVENTS sets the number of events (default 300, about a
// minute and a half of game time); robustness runs set it to 50000 in the sanitizer
// build, where any memory or undefined-behaviour fault aborts the program.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "desktop/Driver.h"
#include "desktop/Monkey.h"
#include "desktop/Script.h"
#include "engine/run/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/app/Globals.h"
#include "game/app/SceneFactory.h"
#include "game/scenes/chores/Dish_Second_View.h"

namespace fs = std::filesystem;

namespace {

int eventCount() {
    const char* text = std::getenv("WR_RACK_MONKEY_EVENTS");
    if (!text || !*text) return 300;
    const int n = std::atoi(text);
    return n > 0 ? n : 300;
}

// How long the rack may be away (router, fades) before a fresh one is put back.
constexpr double kAwaySeconds = 4.0;

TEST(RackMonkey, RandomPlayNeverBreaksTheRack) {
    desk::Driver::Options o;
    o.headless = true;
    o.hasSeed = true;
    o.seed = 21;
    const fs::path dir = fs::path(testing::TempDir()) / "dish_rack_monkey";
    fs::remove_all(dir);
    fs::create_directories(dir);
    o.dataDir = dir.string();
    desk::Driver driver(o);
    ASSERT_TRUE(driver.start()) << driver.error();
    // As when the level map has started a level: the back key leaves the
    // level through the router instead of quitting.
    keyBackPopupAction = 10;
    whichLevel = 2;
    eng::Director::getInstance()->replaceScene(Dish_Second_View::createScene());

    const int events = eventCount();
    desk::ScriptPlayer monkey(desk::makeMonkeyScript(events, 77, 1024, 768));
    int entries = 1;
    int finishes = 0;
    double awaySince = -1.0;
    bool finishedThisRack = false;
    while (!monkey.finished() && !driver.isEnded()) {
        monkey.runDue(driver.gameTime(), driver);
        driver.stepFrames(1);
        if (driver.runningSceneClass() == "Dish_Second_View") {
            awaySince = -1.0;
            const auto racks = driver.findByType<Dish_Second_View>();
            if (!racks.empty() && !finishedThisRack && racks.front()->getNextButton()->getScale() == 1.0f) {
                finishedThisRack = true;
                ++finishes;
            }
            continue;
        }
        if (awaySince < 0) awaySince = driver.gameTime();
        if (driver.gameTime() - awaySince >= kAwaySeconds) {
            keyBackPopupAction = 10;
            whichLevel = 2;
            eng::Director::getInstance()->replaceScene(Dish_Second_View::createScene());
            awaySince = -1.0;
            finishedThisRack = false;
            ++entries;
        }
    }
    EXPECT_FALSE(driver.isEnded()) << "the back key of a level never quits";
    EXPECT_GT(entries, 1) << "random taps reach Menu or the back key now and then";
    RecordProperty("events", events);
    RecordProperty("racks", entries);
    RecordProperty("finishes", finishes);
    std::printf("rack monkey: %d events, %d racks, %d finished, %.0f game seconds\n", events, entries,
                finishes, driver.gameTime());
    EXPECT_EQ(driver.shutdown(), 0);
}

}  // namespace
