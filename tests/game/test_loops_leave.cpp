// Every scene that starts a loop sound, left while the loop plays: by the
// back key, or by Menu tapped with a second finger while the first still
// holds the tool. Once the next scene runs, no loop may still be playing,
// and each loop the scene started shows its stop in the audio events.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <tuple>
#include <vector>

#include "engine/platform/Audio.h"
#include "engine/run/EventDispatcher.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "game/app/Globals.h"
#include "game/scenes/car/CarRepairLevel3.h"
#include "game/scenes/car/CarWashLevel2.h"
#include "game/scenes/car/EngineView.h"
#include "game/scenes/car/TyreRepair.h"
#include "game/scenes/care/Manicure.h"
#include "game/scenes/care/Pedicure.h"
#include "game/scenes/care/Spa.h"
#include "game/scenes/chores/Dish_View.h"
#include "game/scenes/chores/Toilet_View.h"
#include "tests/game/stage_test_support.h"
#include "tests/game/tyre_test_support.h"

using eng::Vec2;

namespace {

constexpr int kSecondFinger = 9;

enum class Leave { BackKey, MenuWithSecondFinger };

class LoopsLeaveTest : public StageTest {
protected:
    template <typename SceneT>
    SceneT* open(int level, bool dropStory = true) {
        if (!startDriver(11, "loops_leave")) return nullptr;
        SceneT* scene = buildStage<SceneT>(level);
        if (scene) pastStartLock(scene, dropStory);
        return scene;
    }

    // The ids of the looping effects started so far that still play.
    static std::vector<unsigned> loopsPlaying() {
        eng::AudioEngine* audio = eng::AudioEngine::getInstance();
        std::vector<unsigned> ids;
        for (const eng::AudioEvent& e : audio->events()) {
            if (e.kind == eng::AudioEventKind::EffectStart && e.loop && audio->isEffectPlaying(e.id)) {
                ids.push_back(e.id);
            }
        }
        return ids;
    }
    static std::string filesOf(const std::vector<unsigned>& ids) {
        std::string out;
        for (const eng::AudioEvent& e : eng::AudioEngine::getInstance()->events()) {
            for (unsigned id : ids) {
                if (e.kind == eng::AudioEventKind::EffectStart && e.id == id) out += "\"" + e.file + "\" ";
            }
        }
        return out;
    }

    void leave(Leave how) {
        if (how == Leave::BackKey) {
            keyBackPopupAction = 10;  // a level was started from the map
            driver_->back();
            return;
        }
        std::vector<eng::Node*> menus = driver_->findByPicture("setting_Menu.png");
        ASSERT_FALSE(menus.empty());
        const Vec2 at = window(menus.front()->getPosition());
        eng::EventDispatcher* events = eng::Director::getInstance()->getEventDispatcher();
        events->dispatchTouchBegan(kSecondFinger, at);
        events->dispatchTouchEnded(kSecondFinger, at);
    }

    // The tool in the hand with its loop on, in each scene.
    // The tap opened, the dishes dropped in the sink, the first one tapped,
    // then the sponge rubbed over it.
    void holdSponge() {
        ASSERT_NE(open<Dish_View>(2), nullptr);
        tap({585, 376});
        driver_->step(1.6);
        const Vec2 stack[] = {{125, 158}, {125, 175}, {125, 184}};
        for (const Vec2& dish : stack) {
            press(dish);
            driver_->step(1.1);
            glide(dish, {542, 160}, 10);
            release({542, 160});
            driver_->step(1.1);
        }
        tap({624, 165});
        driver_->step(1.1);
        press({117, 348});
        glide({117, 348}, {83, 117}, 10);
    }
    void holdBrush() {
        Toilet_View* toilet = open<Toilet_View>(3);
        ASSERT_NE(toilet, nullptr);
        for (int i = 1; i <= Toilet_View::kToolCount; ++i) {
            toilet->panelIcon(i)->setOpacity(i < Toilet_View::kBrush ? 150 : 255);
        }
        const Vec2 icon = toilet->panelIcon(Toilet_View::kBrush)->getPosition();
        press(icon);
        glide(icon, icon + Vec2(120, 200), 6);
    }
    template <typename HandT, int level>
    void holdManicureShower() {
        Manicure* hand = open<HandT>(level);
        ASSERT_NE(hand, nullptr);
        press(hand->panelIcon(Manicure::kShower)->getPosition());
        driver_->stepFrames(1);
    }
    template <typename FootT, int level>
    void holdPedicureCream() {
        Pedicure* foot = open<FootT>(level, false);
        ASSERT_NE(foot, nullptr);
        const Vec2 icon = foot->panelIcon(Pedicure::kCream)->getPosition();
        press(icon);
        glide(icon, icon + Vec2(100, 100), 4);
    }
    template <typename SpaT, int level>
    void holdSpaShower() {
        ASSERT_NE(open<SpaT>(level), nullptr);
        press({797, 200});
        glide({797, 200}, {700, 400}, 4);
    }
    void holdTyrePaint() {
        TyreRepair* tyre = open<TyreRepair>(13);
        ASSERT_NE(tyre, nullptr);
        tap(tyre->getCarTyre(0)->getPosition());
        driver_->step(2.0);
        plugBothHoles(tyre);
        const Vec2 icon = tyre->iconHome(TyreRepair::Paint);
        press(icon);
        glide(icon, tyre->targetOf(TyreRepair::Paint, 0) - Vec2(0, 100), 12);
        driver_->step(1.0);
    }
    void holdDentTorch() {
        CarRepairLevel3* dent = open<CarRepairLevel3>(14);
        ASSERT_NE(dent, nullptr);
        dent->icon(CarRepairLevel3::Pump)->setOpacity(150);
        dent->icon(CarRepairLevel3::Torch)->setOpacity(255);
        press(dent->iconHome(CarRepairLevel3::Torch));
        driver_->stepFrames(1);
    }
    void holdWashShower() {
        CarWashLevel2* wash = open<CarWashLevel2>(16);
        ASSERT_NE(wash, nullptr);
        press(wash->iconHome(CarWashLevel2::Shower));
        glide(wash->iconHome(CarWashLevel2::Shower), {500, 400}, 4);
    }
    void runWashMachine() {
        CarWashLevel2* wash = open<CarWashLevel2>(16);
        ASSERT_NE(wash, nullptr);
        for (int i = 0; i < CarWashLevel2::ToolCount; ++i) wash->icon(i)->setOpacity(150);
        wash->icon(CarWashLevel2::Machine)->setOpacity(255);
        tap(wash->iconHome(CarWashLevel2::Machine));
        driver_->step(2.0);  // the rub starts 1.5 s into the run
    }
    void holdBenchTorch() {
        EngineView* bench = open<EngineView>(15);
        ASSERT_NE(bench, nullptr);
        bench->setPanel(EngineView::kWelds);
        driver_->step(1.1);
        press(bench->iconPoint(2));
        driver_->stepFrames(1);
    }

public:
    struct LoopCase {
        const char* scene;
        void (LoopsLeaveTest::*hold)();
        // Menu can be tapped: not while the scene holds its input off (the
        // tyre paint's hold, the wash machine's run).
        bool menuReachable = true;
    };
    // One row per scene and tool that starts a loop.
    static std::vector<LoopCase> loopingScenes() {
        using T = LoopsLeaveTest;
        return {
            {"dishes sponge", &T::holdSponge},
            {"toilet brush", &T::holdBrush},
            {"girl manicure shower", &T::holdManicureShower<Manicure_Girl, 4>},
            {"Daddy manicure shower", &T::holdManicureShower<Manicure_Daddy, 6>},
            {"girl pedicure cream", &T::holdPedicureCream<Pedicure_Girl, 5>},
            {"Daddy pedicure cream", &T::holdPedicureCream<Pedicure_Daddy, 7>},
            {"girl spa shower", &T::holdSpaShower<Spa_Girl, 8>},
            {"Daddy spa shower", &T::holdSpaShower<Spa_Daddy, 9>},
            {"tyre paint", &T::holdTyrePaint, false},
            {"dent torch", &T::holdDentTorch},
            {"bench torch", &T::holdBenchTorch},
            {"wash shower", &T::holdWashShower},
            {"wash machine's run", &T::runWashMachine, false},
        };
    }

    // The row's name as a test name: letters and digits only.
    static std::string caseName(size_t row) {
        std::string name;
        for (const char ch : std::string(loopingScenes()[row].scene)) {
            if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
        }
        return name;
    }
};

// One case a scene and a way out, so that the cases run side by side.
class LeaveWithLoopTest : public LoopsLeaveTest,
                          public testing::WithParamInterface<std::tuple<size_t, Leave>> {};

TEST_P(LeaveWithLoopTest, NoLoopPlaysOnOnceTheNextSceneRuns) {
    const LoopCase c = loopingScenes()[std::get<0>(GetParam())];
    const Leave how = std::get<1>(GetParam());
    if (how == Leave::MenuWithSecondFinger && !c.menuReachable)
        GTEST_SKIP() << c.scene << " holds its input off";
    (this->*c.hold)();
    const std::vector<unsigned> held = loopsPlaying();
    ASSERT_FALSE(held.empty()) << c.scene << ": the tool's loop never started";
    const std::string scene = driver_->runningSceneClass();
    leave(how);
    // The Menu pulse (0.4 s), then the fade; stop once the next scene runs.
    eng::Director* director = eng::Director::getInstance();
    for (int f = 0; f < 180 && (driver_->runningSceneClass() == scene || director->isInTransition()); ++f) {
        driver_->stepFrames(1);
    }
    EXPECT_EQ(driver_->runningSceneClass(), "LoadingScreen");
    EXPECT_FALSE(director->isInTransition());
    EXPECT_TRUE(loopsPlaying().empty()) << "still playing " << filesOf(loopsPlaying());
    for (unsigned id : held) EXPECT_TRUE(effectStopped(id)) << "no stop for " << filesOf({id});
}

// Every scene by the back key, and by Menu where a tap can reach it.
std::vector<std::tuple<size_t, Leave>> waysOut() {
    std::vector<std::tuple<size_t, Leave>> out;
    const std::vector<LoopsLeaveTest::LoopCase> rows = LoopsLeaveTest::loopingScenes();
    for (size_t row = 0; row < rows.size(); ++row) {
        out.emplace_back(row, Leave::BackKey);
        if (rows[row].menuReachable) out.emplace_back(row, Leave::MenuWithSecondFinger);
    }
    return out;
}

INSTANTIATE_TEST_SUITE_P(EveryLoopingScene, LeaveWithLoopTest, testing::ValuesIn(waysOut()),
                         [](const testing::TestParamInfo<std::tuple<size_t, Leave>>& info) {
                             std::string name = LeaveWithLoopTest::caseName(std::get<0>(info.param));
                             name += std::get<1>(info.param) == Leave::BackKey ? "_BackKey"
                                                                               : "_MenuWithSecondFinger";
                             return name;
                         });

}  // namespace
