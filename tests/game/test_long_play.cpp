// Long play must not pile things up. A child can wander the level map and
// every level for an afternoon; whatever a visit makes (nodes, textures,
// sounds, timers, actions, listeners) has to go again when the visit ends.
// Rounds of visits, each from the level map through every level in turn and
// back to the map, are counted on the map: what the game holds after ten
// rounds must be what it held after two. The first rounds may fill caches
// (a sound measured once stays measured); later ones may add nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "desktop/HostStartup.h"
#include "engine/action/ActionManager.h"
#include "engine/base/Ref.h"
#include "engine/platform/Audio.h"
#include "engine/run/Director.h"
#include "engine/run/EventDispatcher.h"
#include "engine/run/EventListener.h"
#include "engine/run/Scheduler.h"
#include "engine/scene/Node.h"
#include "engine/scene/TextureCache.h"
#include "game/SceneTable.h"
#include "game/app/Globals.h"
#include "game/app/Navigation.h"
#include "tests/game/game_test_support.h"

namespace {

using gametest::DriverFixture;

struct Holding {
    std::string what;
    long count = 0;
};

std::vector<Holding> holdings(const desk::Driver& driver) {
    eng::Director* d = eng::Director::getInstance();
    long inTree = 0;
    driver.forEachNode([&inTree](eng::Node*) { ++inTree; });
    eng::AudioEngine* audio = eng::AudioEngine::getInstance();
    return {
        {"engine objects alive", eng::Ref::liveCount()},
        {"nodes alive", eng::Node::liveCount()},
        {"nodes in the running scene", inTree},
        {"scenes pushed under it", long(d->getSceneStack().size())},
        {"textures in the cache", long(d->getTextureCache()->getTextureCount())},
        {"pictures readied for a scene", long(d->getTextureCache()->getPreloadCount())},
        {"scheduler targets", long(d->getScheduler()->getTargetCount())},
        {"scheduler timers", long(d->getScheduler()->getTimerCount())},
        {"scheduler pause marks", long(d->getScheduler()->getPauseMarkCount())},
        {"running actions", long(d->getActionManager()->getNumberOfRunningActions())},
        {"event listeners", long(d->getEventDispatcher()->listenerCount())},
        {"effects playing", long(audio->playingEffects().size())},
        {"sounds cached", long(audio->cachedSoundCount())},
    };
}

// The holdings that changed, one line each; empty when all stayed level.
std::string growth(const std::vector<Holding>& early, const std::vector<Holding>& late) {
    std::string lines;
    for (size_t i = 0; i < early.size() && i < late.size(); ++i) {
        if (early[i].count != late[i].count) {
            lines += early[i].what + ": " + std::to_string(early[i].count) + " -> " +
                     std::to_string(late[i].count) + "\n";
        }
    }
    return lines;
}

bool changed(const std::string& growthLines, const std::string& what) {
    return growthLines.find(what + ":") != std::string::npos;
}

class LongPlay : public DriverFixture {
protected:
    void SetUp() override {
        startDriver(128, 96, true, [](desk::DriverOptions& o) {
            o.offline = true;  // no advertisement: every router takes its shortest road
            o.startScene = kSceneIdLevelMap;
        });
        ASSERT_TRUE(stepUntilScene("LevelScreen", 10.0));
    }

    // Into each level as the level map starts one, then back to the map, and
    // the map given time for its own delayed steps (registration at 3 s).
    // `afterRound` runs once a round, on the map.
    std::vector<Holding> visitRounds(int rounds, const std::vector<int>& levels,
                                     const std::function<void()>& afterRound = {}) {
        for (int round = 0; round < rounds; ++round) {
            for (int level : levels) {
                const SceneRoute* route = findSceneRoute(level);
                if (!route || !route->className) {
                    ADD_FAILURE() << "level " << level << " opens no scene";
                    continue;
                }
                whichLevel = level;
                routeTo(level, false);
                EXPECT_TRUE(stepUntilScene(route->className, 10.0)) << "level " << level;
                driver_->step(kSecondsInLevel);
            }
            routeTo(kSceneIdLevelMap, false);
            EXPECT_TRUE(stepUntilScene("LevelScreen", 10.0)) << "round " << round;
            driver_->step(kSecondsOnMap);
            if (afterRound) afterRound();
        }
        return holdings(*driver_);
    }

    static std::vector<int> everyLevel() {
        std::vector<int> levels;
        for (int level = 1; level <= 18; ++level) {
            if (const SceneRoute* r = findSceneRoute(level); r && r->make) levels.push_back(level);
        }
        return levels;
    }

    // Past each level's start lock and opening voice, so that its delayed
    // steps have run and left their timers and actions behind them.
    static constexpr double kSecondsInLevel = 2.1;
    static constexpr double kSecondsOnMap = 4.0;
};

TEST_F(LongPlay, TenRoundsOfEveryLevelHoldWhatTwoRoundsHeld) {
    const std::vector<int> levels = everyLevel();
    ASSERT_EQ(levels.size(), 18u);
    const std::vector<Holding> afterTwo = visitRounds(2, levels);
    const std::vector<Holding> afterTen = visitRounds(8, levels);
    EXPECT_EQ(growth(afterTwo, afterTen), "");
}

// The count must see a real leak: something reachable that a visit keeps
// and never lets go, as a scene that stored it in a global would.
struct Keeper {
    const char* name;
    std::vector<const char*> grows;  // holdings the kept things must show in
    std::function<void(int round)> keep;
};

class LongPlayCanary : public LongPlay, public testing::WithParamInterface<int> {};

std::vector<eng::RefPtr<eng::Node>> gKeptNodes;
std::vector<eng::RefPtr<eng::Texture>> gKeptTextures;

const std::vector<Keeper>& keepers() {
    static const std::vector<Keeper> table = {
        {"a node kept outside the tree",
         {"engine objects alive", "nodes alive"},
         [](int) { gKeptNodes.emplace_back(eng::Node::create()); }},
        {"a picture kept by the game",
         {"engine objects alive"},
         [](int round) {
             gKeptTextures.emplace_back(eng::Director::getInstance()->getTextureCache()->addImage(
                 "kept-" + std::to_string(round) + ".png"));
         }},
        {"a listener never removed",
         {"engine objects alive", "event listeners"},
         [](int) {
             eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(
                 eng::EventListenerTouchOneByOne::create(), 1);
         }},
        {"a looping sound never stopped",
         {"effects playing"},
         [](int) {
             // A loop goes with the scene it started in; one started while no
             // scene owns loops is kept until someone stops it.
             const void* owner = eng::AudioEngine::loopOwner();
             eng::AudioEngine::setLoopOwner(nullptr);
             eng::AudioEngine::getInstance()->playEffect("kept-loop.wav", true);
             eng::AudioEngine::setLoopOwner(owner);
         }},
        {"a timer on a kept node",
         {"scheduler targets", "scheduler timers"},
         [](int round) {
             eng::Node* n = eng::Node::create();
             gKeptNodes.emplace_back(n);
             eng::Director::getInstance()->getScheduler()->schedule([](float) {}, n, 1.0f,
                                                                    eng::Scheduler::kRepeatForever, 0.0f,
                                                                    false, "kept" + std::to_string(round));
         }},
    };
    return table;
}

TEST_P(LongPlayCanary, AKeptThingShowsAsGrowth) {
    const Keeper& keeper = keepers()[size_t(GetParam())];
    gKeptNodes.clear();
    gKeptTextures.clear();
    int round = 0;
    const auto keep = [&] { keeper.keep(round++); };
    // One level a round is enough to show that the count sees what is kept.
    const std::vector<Holding> afterTwo = visitRounds(2, {1}, keep);
    const std::vector<Holding> afterTen = visitRounds(8, {1}, keep);
    const std::string lines = growth(afterTwo, afterTen);
    for (const char* what : keeper.grows) EXPECT_TRUE(changed(lines, what)) << keeper.name << ": " << what;
    gKeptNodes.clear();
    gKeptTextures.clear();
}

INSTANTIATE_TEST_SUITE_P(Keepers, LongPlayCanary, testing::Range(0, int(keepers().size())));

// The host program's frame figures: only a report reads them, and a window
// left open all afternoon would otherwise add a few megabytes an hour.
class HostProgram : public DriverFixture {};

TEST_F(HostProgram, KeepsFrameFiguresOnlyForAReport) {
    struct Case {
        bool report;
        bool keeps;
    };
    for (const Case c : {Case{false, false}, Case{true, true}}) {
        startDriver(64, 48, true, [&](desk::DriverOptions& o) {
            if (c.report) o.reportPath = dataPath("report.json");
            o = desk::hostProgramOptions(o);
        });
        driver_->step(1.0);
        EXPECT_EQ(driver_->frameCount(), 60u) << "report " << c.report;
        EXPECT_EQ(driver_->frameStats().count(), c.keeps ? 60u : 0u) << "report " << c.report;
        stopDriver();
    }
}

}  // namespace
