// Seeded random play kept on one stage, for the stages the host program's
// --monkey-stay cannot start on: the dish rack and the wardrobe have no scene
// number of their own (the sink and the ironing board make them), the engine
// bench's repair pop-ups open only over the bench at their stage, and the
// ironing board is checked here frame by frame. The driver's own monkey plays
// --monkey-stay cannot start on: the dish rack, the wardrobe and the two
// pedicures have no scene number of their own (the sink, the ironing board
// and the fish spas make them), and the ironing board is checked here frame
// by frame. The driver's own monkey plays
// the events and puts a fresh stage back whenever Menu, Next, ReTry or the
// back key has left it; after every frame on the stage its marks must still
// describe a state the stage can be in.
//
// Robustness runs set, in the sanitizer build:
//   WR_MONKEY_EVENTS  events per test (default a short run)
//   WR_MONKEY_SEED    seed of the events and of the game's random numbers
//   WR_MONKEY_WINDOW  window size as WxH (default 1024x768)
//   WR_MONKEY_FINGERS fingers down at once (default 3)
// After the last event and a rest with every finger up, nothing may still be
// held: no claimed touch, nothing a scene keeps for a finger, no loop sound.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "desktop/Driver.h"
#include "desktop/Options.h"
#include "engine/run/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/helpers/Globals.h"
#include "game/helpers/SceneFactory.h"
#include "game/scenes/car/EngineView.h"
#include "game/scenes/car/Engine_CableJoint.h"
#include "game/scenes/car/Engine_LightRepair.h"
#include "game/scenes/car/Engine_PipeRepair.h"
#include "game/scenes/care/Pedicure.h"
#include "game/scenes/chores/Dish_Second_View.h"
#include "game/scenes/chores/Ironing_Fun_Third_View.h"
#include "game/scenes/chores/Ironing_Fun_View.h"
#include "game/scenes/shell/LevelFrame.h"
#include "game/scenes/shell/StoryView.h"

namespace fs = std::filesystem;

namespace {

constexpr int kDefaultEvents = 150;
constexpr int kDefaultFingers = 3;

long envNumber(const char* name, long fallback) {
    const char* text = std::getenv(name);
    if (!text || !*text) return fallback;
    char* end = nullptr;
    const long n = std::strtol(text, &end, 10);
    return (end && *end == '\0' && n > 0) ? n : fallback;
}

class StageMonkeyTest : public testing::Test {
public:
    void TearDown() override {
        if (driver_) driver_->shutdown();
    }

    // Plays the monkey with `make` pinned as the stage (as the level map
    // leaves the globals when it opens `level`), calling `check` after every
    // frame the stage runs.
    void play(const std::string& stageClass, int level, const std::function<void()>& make,
              const std::function<void()>& check) {
        desk::DriverOptions o;
        o.headless = true;
        o.hasSeed = true;
        o.seed = uint32_t(envNumber("WR_MONKEY_SEED", 1));
        o.monkeyEvents = int(envNumber("WR_MONKEY_EVENTS", kDefaultEvents));
        o.monkeyFingers = int(envNumber("WR_MONKEY_FINGERS", kDefaultFingers));
        if (const char* window = std::getenv("WR_MONKEY_WINDOW")) {
            ASSERT_TRUE(desk::parseWindowSize(window, o.windowWidth, o.windowHeight)) << window;
        }
        const fs::path dir =
            fs::path(testing::TempDir()) / ("stage_monkey_" + stageClass + "_" + std::to_string(o.seed));
        fs::remove_all(dir);
        fs::create_directories(dir);
        o.dataDir = dir.string();
        driver_ = std::make_unique<desk::Driver>(o);
        ASSERT_TRUE(driver_->start()) << driver_->error();

        auto enter = [level, make] {
            whichLevel = level;
            keyBackPopupAction = 10;
            make();
        };
        enter();
        driver_->stepFrames(1);
        driver_->pinMonkey(stageClass, enter);
        ASSERT_EQ(driver_->runningSceneClass(), stageClass);

        unsigned long long frames = 0;
        while (driver_->plannedSeconds() < 0 && !driver_->isEnded()) {
            driver_->stepFrames(1);
            ++frames;
            if (driver_->runningSceneClass() != stageClass) continue;
            check();
            if (HasFailure()) FAIL() << "after " << frames << " frames";
        }
        EXPECT_FALSE(driver_->isEnded()) << "the back key of a level never quits";
        driver_->step(driver_->plannedSeconds() - driver_->gameTime());
        const desk::RestCheck rest = driver_->restCheck();
        EXPECT_EQ(rest.touches, 0) << "touches still claimed after the rest";
        EXPECT_EQ(rest.held, std::vector<std::string>()) << "on " << driver_->runningSceneClass();
        EXPECT_EQ(rest.loops, std::vector<std::string>()) << "on " << driver_->runningSceneClass();
        const desk::MonkeyRecord& counts = driver_->monkeyCounts();
        EXPECT_EQ(counts.events, o.monkeyEvents);
        EXPECT_GT(counts.onStage, 0);
        EXPECT_GT(counts.entries, 1) << "random taps reach Menu or the back key now and then";
        std::printf(
            "%s monkey: seed %u, %d fingers, %ld events, %ld on the stage, %d entries, %.0f game s, "
            "%llu frames, rest %s\n",
            stageClass.c_str(), o.seed, o.monkeyFingers, counts.events, counts.onStage, counts.entries,
            driver_->gameTime(), frames, rest.holds() ? "clear" : "HELD");
        EXPECT_EQ(driver_->shutdown(), 0);
    }

    std::unique_ptr<desk::Driver> driver_;
};

TEST_F(StageMonkeyTest, TheRackFillsItsSlotsInOrder) {
    auto check = [&] {
        const auto racks = driver_->findByType<Dish_Second_View>();
        ASSERT_EQ(racks.size(), 1u);
        const Dish_Second_View* rack = racks.front();
        ASSERT_GE(rack->heldDish(), 0);
        ASSERT_LE(rack->heldDish(), Dish_Second_View::kDishCount);
        int placed = 0;
        for (int i = 0; i < Dish_Second_View::kDishCount; ++i) {
            if (rack->dish(i)->getScale() != 0.0f) continue;
            // A dish goes in only after the one before it.
            ASSERT_EQ(placed, i) << "dish " << i + 1;
            ++placed;
            ASSERT_EQ(rack->slot(i)->getOpacity(), 255) << "dish " << i + 1;
        }
        if (rack->getNextButton()->getScale() > 0.0f) {
            ASSERT_EQ(placed, Dish_Second_View::kDishCount) << "Next before the last dish";
        }
    };
    play(
        "Dish_Second_View", 2,
        [] { eng::Director::getInstance()->replaceScene(Dish_Second_View::createScene()); }, check);
}

TEST_F(StageMonkeyTest, TheIroningStageKeepsItsMarksConsistent) {
    Ironing_Fun_View* view = nullptr;
    auto make = [&] {
        eng::Director::getInstance()->replaceScene(game::createSceneWithLayer<Ironing_Fun_View>(&view));
    };
    auto check = [&] {
        ASSERT_NE(view, nullptr);
        const int shelf = view->shelfCounter();
        ASSERT_GE(shelf, 1);
        ASSERT_LE(shelf, Ironing_Fun_View::kClothCount + 1);
        const int iron = view->iron()->getOpacity();
        ASSERT_TRUE(iron == 254 || iron == 255 || iron == 150) << iron;
        int onBoard = 0;
        for (int k = 1; k <= Ironing_Fun_View::kClothCount; ++k) {
            const eng::Sprite* cloth = view->pileCloth(k);
            const eng::Sprite* copy = view->boardCopy(k);
            if (k < shelf) {
                ASSERT_EQ(copy->getTag(), Ironing_Fun_View::kShelvedTag) << k;
                ASSERT_EQ(copy->getPosition(), Ironing_Fun_View::shelfPlace(k)) << k;
            } else if (k > shelf) {
                ASSERT_EQ(cloth->getOpacity(), 150) << k;
                ASSERT_FLOAT_EQ(copy->getScale(), 0.0f) << k;
            } else if (copy->getScale() > 0.0f) {
                ++onBoard;
                ASSERT_EQ(cloth->getTag(), Ironing_Fun_View::kOnBoardTag) << k;
            }
        }
        ASSERT_LE(onBoard, 1);
        if (view->isFoldMode()) {
            ASSERT_EQ(iron, 150);
        }
    };
    play("Ironing_Fun_View", 10, make, check);
}

TEST_F(StageMonkeyTest, TheWardrobeStageFinishesAtMostOnce) {
    Ironing_Fun_Third_View* wardrobe = nullptr;
    auto make = [&] {
        eng::Director::getInstance()->replaceScene(
            game::createSceneWithLayer<Ironing_Fun_Third_View>(&wardrobe));
    };
    auto check = [&] {
        ASSERT_NE(wardrobe, nullptr);
        ASSERT_LE(wardrobe->finishCount(), 1);
        const int held = wardrobe->heldCloth();
        ASSERT_GE(held, 0);
        ASSERT_LE(held, Ironing_Fun_Third_View::kClothCount);
        int placed = 0;
        for (int k = 1; k <= Ironing_Fun_Third_View::kClothCount; ++k) {
            if (!wardrobe->isPlaced(k)) continue;
            ++placed;
            ASSERT_EQ(wardrobe->wardrobePlace(k)->getOpacity(), 255) << k;
            ASSERT_EQ(wardrobe->foldedCloth(k)->getPosition(), LevelFrame::kParked) << k;
        }
        // The clothes go in order: the placed ones are 1..placed.
        for (int k = 1; k <= placed; ++k) ASSERT_TRUE(wardrobe->isPlaced(k)) << k;
        ASSERT_EQ(wardrobe->isDone(), placed == Ironing_Fun_Third_View::kClothCount);
        ASSERT_EQ(wardrobe->getNextButton()->getScale() > 0.0f, wardrobe->isDone());
    };
    play("Ironing_Fun_Third_View", 10, make, check);
}

// The bench at a pop-up's stage with that pop-up open; made again whenever
// the pop-up has finished (or Menu has left the bench), so the monkey keeps
// playing on the pop-up. Its selection and marks must stay ones the pop-up
// can be in.
template <typename PopupT>
void playOnPopup(StageMonkeyTest& test, int stage, const std::function<void(const PopupT&)>& checkPopup,
                 long* framesOnPopup) {
    EngineView* bench = nullptr;
    auto make = [&bench, stage] {
        eng::Director::getInstance()->replaceScene(game::createSceneWithLayer<EngineView>(&bench));
        if (!bench) return;
        bench->removeChildByTag(StoryView::kTag);
        bench->panel()->stopAllActions();
        bench->setPanel(stage);
        if (PopupT* popup = PopupT::create()) bench->addChild(popup, EngineView::kPopupZ);
    };
    auto check = [&] {
        ASSERT_NE(bench, nullptr);
        PopupT* popup = nullptr;
        for (eng::Node* child : bench->getChildren()) {
            if (auto* p = dynamic_cast<PopupT*>(child)) popup = p;
        }
        if (!popup) {
            // Done: the bench has the next stage; a fresh bench takes over.
            ASSERT_NE(bench->stage(), stage);
            make();
            return;
        }
        ++*framesOnPopup;
        checkPopup(*popup);
    };
    test.play("EngineView", 15, make, check);
}

TEST_F(StageMonkeyTest, TheCablePopupJoinsOnlyPartnerEnds) {
    long frames = 0;
    playOnPopup<Engine_CableJoint>(
        *this, EngineView::kCables,
        [](const Engine_CableJoint& cables) {
            for (int end = 0; end < Engine_CableJoint::kEndCount; ++end) {
                ASSERT_EQ(cables.isJoined(end), cables.isJoined(Engine_CableJoint::partnerOf(end))) << end;
            }
            ASSERT_GE(cables.selection(), EnginePopup::kNothing);
            ASSERT_LT(cables.selection(), Engine_CableJoint::kEndCount);
            if (cables.selection() >= 0) {
                ASSERT_FALSE(cables.isJoined(cables.selection()));
            }
        },
        &frames);
    std::printf("cable pop-up: %ld frames open\n", frames);
    EXPECT_GT(frames, 0);
}

template <typename PopupT>
void checkDragPopup(const PopupT& popup) {
    ASSERT_GE(popup.selection(), EnginePopup::kNothing);
    ASSERT_LT(popup.selection(), int(popup.itemCount()));
    bool allPlaced = true;
    for (size_t k = 0; k < popup.itemCount(); ++k) {
        const int opacity = popup.item(int(k))->getOpacity();
        ASSERT_TRUE(opacity == 255 || opacity == 254 || popup.isClosing()) << k << ": " << opacity;
        allPlaced = allPlaced && opacity != 255;
    }
    if (popup.selection() >= 0) {
        ASSERT_EQ(popup.item(popup.selection())->getOpacity(), 255);
    }
    ASSERT_EQ(allPlaced, popup.isClosing());
}

TEST_F(StageMonkeyTest, ThePipePopupPlacesPatchesOnlyOnTheirHoles) {
    long frames = 0;
    playOnPopup<Engine_PipeRepair>(*this, EngineView::kPipe, checkDragPopup<Engine_PipeRepair>, &frames);
    std::printf("pipe pop-up: %ld frames open\n", frames);
    EXPECT_GT(frames, 0);
}

TEST_F(StageMonkeyTest, TheLightPopupPlacesPiecesOnlyOnTheirPoints) {
    long frames = 0;
    playOnPopup<Engine_LightRepair>(*this, EngineView::kLights, checkDragPopup<Engine_LightRepair>, &frames);
    std::printf("light pop-up: %ld frames open\n", frames);
    EXPECT_GT(frames, 0);
}

// The pedicure: the held tool is one of the scene's numbers, the step
// counter never passes 7, and Next shows only once the six steps are done.
template <typename PedicureT>
void checkPedicure(PedicureT*& pedicure) {
    ASSERT_NE(pedicure, nullptr);
    const int held = pedicure->heldTool();
    ASSERT_TRUE(held == 0 || held == 1 || held == 2 || held == 3 || (held >= 10 && held <= 16)) << held;
    ASSERT_GE(pedicure->stepCount(), 0);
    ASSERT_LE(pedicure->stepCount(), Pedicure::kStepCount + 1);
    ASSERT_EQ(pedicure->getNextButton()->getScale() > 0.0f,
              pedicure->stepCount() == Pedicure::kStepCount + 1);
}

TEST_F(StageMonkeyTest, TheGirlsPedicureKeepsItsCountsConsistent) {
    Pedicure_Girl* pedicure = nullptr;
    play(
        "Pedicure_Girl", 5,
        [&] {
            eng::Director::getInstance()->replaceScene(game::createSceneWithLayer<Pedicure_Girl>(&pedicure));
        },
        [&] { checkPedicure(pedicure); });
}

TEST_F(StageMonkeyTest, DaddysPedicureKeepsItsCountsConsistent) {
    Pedicure_Daddy* pedicure = nullptr;
    play(
        "Pedicure_Daddy", 7,
        [&] {
            eng::Director::getInstance()->replaceScene(game::createSceneWithLayer<Pedicure_Daddy>(&pedicure));
        },
        [&] { checkPedicure(pedicure); });
}

}  // namespace
