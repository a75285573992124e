// Seeded random play on the two ironing stages. The wardrobe stage has no
// scene number of its own, so the host program's --monkey cannot start on
// it; here each stage is put on the stage directly and made again whenever
// the monkey has left it (Menu, the back key). After every frame on the
// stage its marks must still describe a state the stage can be in.
//
// WR_MONKEY_EVENTS sets the number of events (a long run under the
// sanitizers); the default keeps the test short.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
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
#include "game/scenes/chores/Ironing_Fun_Third_View.h"
#include "game/scenes/chores/Ironing_Fun_View.h"
#include "game/scenes/shell/LevelFrame.h"

namespace fs = std::filesystem;

namespace {

constexpr int kDefaultEvents = 120;
// How long the monkey may wander elsewhere before the stage is made again.
constexpr double kAwaySeconds = 3.0;

// The monkey's events, but for the back keys that would end the game (on
// the main screen), so a run always lasts its whole length.
class StayingTarget : public desk::ScriptTarget {
public:
    explicit StayingTarget(desk::Driver& d) : d_(d) {}
    void press(const eng::Vec2& p) override { d_.press(p); }
    void move(const eng::Vec2& p) override { d_.move(p); }
    void release(const eng::Vec2& p) override { d_.release(p); }
    void back() override {
        if (keyBackPopupAction != -1) d_.back();
    }
    void background() override { d_.background(); }
    void foreground() override { d_.foreground(); }
    void queueScreenshot(const std::string&) override {}

private:
    desk::Driver& d_;
};

int monkeyEvents() {
    const char* env = std::getenv("WR_MONKEY_EVENTS");
    const int n = env ? std::atoi(env) : 0;
    return n > 0 ? n : kDefaultEvents;
}

class IroningMonkeyTest : public testing::TestWithParam<uint32_t> {
protected:
    void SetUp() override {
        desk::Driver::Options o;
        o.headless = true;
        o.hasSeed = true;
        o.seed = GetParam();
        const fs::path dir = fs::path(testing::TempDir()) / "ironing_monkey_data";
        fs::remove_all(dir);
        fs::create_directories(dir);
        o.dataDir = dir.string();
        driver_ = std::make_unique<desk::Driver>(o);
        ASSERT_TRUE(driver_->start()) << driver_->error();
    }
    void TearDown() override {
        if (driver_) driver_->shutdown();
    }

    // Plays the monkey; `make` puts the stage on and returns its layer's
    // class name, `check` looks at the stage after each frame it ran.
    void play(const std::function<void()>& make, const std::string& stageClass,
              const std::function<void()>& check) {
        desk::ScriptPlayer monkey(desk::makeMonkeyScript(monkeyEvents(), GetParam() * 7919u + 1u, 1024, 768));
        StayingTarget target(*driver_);
        make();
        double awaySince = -1.0;
        int frames = 0;
        while (!monkey.finished() && !driver_->isEnded()) {
            monkey.runDue(driver_->gameTime(), target);
            driver_->stepFrames(1);
            ++frames;
            if (driver_->runningSceneClass() == stageClass) {
                awaySince = -1.0;
                check();
                if (testing::Test::HasFailure()) FAIL() << "after " << frames << " frames";
            } else if (awaySince < 0.0) {
                awaySince = driver_->gameTime();
            } else if (driver_->gameTime() - awaySince > kAwaySeconds) {
                make();
                awaySince = -1.0;
            }
        }
        EXPECT_FALSE(driver_->isEnded());
    }

    std::unique_ptr<desk::Driver> driver_;
};

TEST_P(IroningMonkeyTest, TheIroningStageKeepsItsMarksConsistent) {
    Ironing_Fun_View* view = nullptr;
    auto make = [&] {
        // As the level map leaves it when it starts a level.
        whichLevel = 10;
        keyBackPopupAction = 10;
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
    play(make, "Ironing_Fun_View", check);
}

TEST_P(IroningMonkeyTest, TheWardrobeStageFinishesAtMostOnce) {
    Ironing_Fun_Third_View* wardrobe = nullptr;
    auto make = [&] {
        // As the level map leaves it when it starts a level.
        whichLevel = 10;
        keyBackPopupAction = 10;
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
    play(make, "Ironing_Fun_Third_View", check);
}

INSTANTIATE_TEST_SUITE_P(Seeds, IroningMonkeyTest, testing::Values(1u));

}  // namespace
