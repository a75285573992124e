// The care scenes' start lock, for the girl and for Daddy: for 2 s after a
// manicure or a spa is built no touch is taken, the story overlay's own
// included; the fish spa takes touches at once; the pedicure after it is
// locked from the frame the fish spa hands over in.
#include <gtest/gtest.h>

#include <functional>

#include "engine/platform/Audio.h"
#include "engine/run/Director.h"
#include "engine/run/EventDispatcher.h"
#include "engine/scene/Sprite.h"
#include "game/scenes/care/Manicure.h"
#include "game/scenes/care/Pedicure.h"
#include "game/scenes/care/Pedicure_Leg_Part.h"
#include "game/scenes/care/Spa.h"
#include "game/scenes/shell/StoryView.h"
#include "stage_test_support.h"

using eng::Vec2;

namespace {

// A point of the overlay with no button on it.
const Vec2 kBlank(300, 300);

class CareStartLockTest : public StageTest {
protected:
    template <typename StageT>
    LevelFrame* build(int level) {
        return buildStage<StageT>(level);
    }
    static bool inputOn() { return eng::Director::getInstance()->getEventDispatcher()->isEnabled(); }
    static StoryView* story(LevelFrame* stage) {
        return static_cast<StoryView*>(stage->getChildByTag(StoryView::kTag));
    }
    void tapOn(const eng::Node* node) {
        tap(node->getParent()->convertToWorldSpace(node->getPosition()));
        driver_->stepFrames(1);
    }
    bool stepUntil(const std::function<bool()>& done, double limit) {
        for (double t = 0; t < limit; t += 1.0 / 60.0) {
            if (done()) return true;
            driver_->stepFrames(1);
        }
        return done();
    }
    void restart(const char* dataName) {
        if (driver_) driver_->shutdown();
        driver_.reset();
        ASSERT_TRUE(startDriver(5, dataName));
    }
};

struct LockedCase {
    const char* name;
    int level;
    LevelFrame* (CareStartLockTest::*build)(int);
};

TEST_F(CareStartLockTest, NoTouchIsTakenInTheFirstTwoSecondsOfAManicureOrASpa) {
    const LockedCase cases[] = {
        {"girl's manicure", 4, &CareStartLockTest::build<Manicure_Girl>},
        {"Daddy's manicure", 6, &CareStartLockTest::build<Manicure_Daddy>},
        {"girl's spa", 8, &CareStartLockTest::build<Spa_Girl>},
        {"Daddy's spa", 9, &CareStartLockTest::build<Spa_Daddy>},
    };
    for (const LockedCase& c : cases) {
        SCOPED_TRACE(c.name);
        restart("care_lock");
        const double builtAt = driver_->gameTime();
        LevelFrame* stage = (this->*c.build)(c.level);
        ASSERT_NE(stage, nullptr);
        driver_->stepFrames(1);
        StoryView* overlay = story(stage);
        ASSERT_NE(overlay, nullptr);
        ASSERT_NE(overlay->getTouchListener(), nullptr) << "the overlay listens from the start";
        EXPECT_FALSE(inputOn());
        eng::AudioEngine::getInstance()->clearEvents();
        for (double at : {0.5, 1.0, 1.85}) {
            driver_->step(builtAt + at - driver_->gameTime());
            tap(kBlank);
            driver_->stepFrames(1);
            tapOn(overlay->getMenuButton());
        }
        EXPECT_EQ(overlay->touchPoint(), Vec2::ZERO) << "the overlay heard nothing";
        EXPECT_EQ(effectsStarted("TapButton"), 0);
        EXPECT_EQ(overlay->getMenuButton()->getOpacity(), 255);
        EXPECT_FALSE(inputOn());
        driver_->step(builtAt + 2.05 - driver_->gameTime());
        EXPECT_TRUE(inputOn());
        tapOn(overlay->getMenuButton());
        EXPECT_EQ(effectsStarted("TapButton"), 1) << "taken once the lock is over";
    }
}

struct FishSpaCase {
    const char* name;
    int level;
    LevelFrame* (CareStartLockTest::*build)(int);
    bool daddy;
};

TEST_F(CareStartLockTest, TheFishSpaHasNoLockAndThePedicuresStartsInTheSwitchFrame) {
    const FishSpaCase cases[] = {
        {"girl", 5, &CareStartLockTest::build<Pedicure_Leg_Part_Girl>, false},
        {"Daddy", 7, &CareStartLockTest::build<Pedicure_Leg_Part_Daddy>, true},
    };
    for (const FishSpaCase& c : cases) {
        SCOPED_TRACE(c.name);
        restart("fish_spa_lock");
        LevelFrame* stage = (this->*c.build)(c.level);
        ASSERT_NE(stage, nullptr);
        driver_->stepFrames(1);
        EXPECT_TRUE(inputOn());
        StoryView* overlay = story(stage);
        ASSERT_NE(overlay, nullptr);
        // A second in, a touch reaches the overlay.
        driver_->step(1.0);
        tap(kBlank);
        driver_->stepFrames(1);
        EXPECT_EQ(overlay->touchPoint(), overlay->convertToNodeSpace(kBlank));
        // Its close button, once grown in, starts the stage.
        ASSERT_TRUE(stepUntil([overlay] { return overlay->getCloseButton()->getScale() == 1.0f; }, 10.0));
        eng::AudioEngine::getInstance()->clearEvents();
        const double closedAt = driver_->gameTime();
        tapOn(overlay->getCloseButton());
        EXPECT_EQ(effectsStarted("TapButton"), 1);
        driver_->step(0.6);
        EXPECT_EQ(effectsStarted("itspedicuretime.mp3"), 1);
        EXPECT_TRUE(inputOn());

        // Frame by frame to the switch: input is on up to the frame that
        // builds the pedicure, and off from that frame on.
        auto pedicureBuilt = [this, &c] {
            return c.daddy ? !driver_->findByType<Pedicure_Daddy>().empty()
                           : !driver_->findByType<Pedicure_Girl>().empty();
        };
        double switchedAt = -1;
        for (int frame = 0; frame < 60 * 10 && switchedAt < 0; ++frame) {
            ASSERT_TRUE(inputOn()) << "before the switch, at " << driver_->gameTime();
            const double before = driver_->gameTime();
            driver_->stepFrames(1);
            if (!inputOn()) switchedAt = before;
        }
        ASSERT_GE(switchedAt, 0.0) << "the lock never started";
        // The frame that turned input off is the switch, 8 s after the close.
        EXPECT_NEAR(switchedAt - closedAt, 8.0, 1.5 / 60.0);
        driver_->stepFrames(1);
        EXPECT_TRUE(pedicureBuilt());
        double onAt = -1;
        for (int frame = 0; frame < 60 * 3 && onAt < 0; ++frame) {
            driver_->stepFrames(1);
            if (inputOn()) onAt = driver_->gameTime();
        }
        EXPECT_NEAR(onAt - switchedAt, 2.0, 2.5 / 60.0);
    }
}

}  // namespace
