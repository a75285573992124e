// The facial spa's rounds that a child can undo by picking a tool again or
// by being quick: a re-pick arms the overlay only while it is off or being
// rinsed; one cucumber is not washed; a second wash while the washed slices
// are still on their way would take away the next slice put on.
#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "game/scenes/care/Spa.h"
#include "game/scenes/care/SpaRevealCanvas.h"
#include "spa_test_support.h"

using eng::Vec2;
using namespace spatest;

namespace {

// A stroke that strikes a dozen markers and erases the canvas at kErased.
const Vec2 kStrokeFrom(450, 600), kStrokeTo(550, 600);
const Vec2 kErased(480, 580);
// The third shower's tip over the left eye drop zone.
const Vec2 kShowerOnLeftEye(524, 486);

struct RepickCase {
    uint8_t lather;  // the lather's opacity when the soap is picked again
    bool rearms;
};

TEST_F(SpaTest, ARepickArmsTheLatherOnlyWhileItIsOffOrBeingRinsed) {
    SpaScene* spa = open<Spa_Girl>(8, 41);
    ASSERT_NE(spa, nullptr);
    eng::RenderTexture* canvas = spa->revealCanvas().canvas();
    const RepickCase cases[] = {{255, false}, {254, false}, {253, true}, {128, true}, {1, true}};
    for (const RepickCase& c : cases) {
        SCOPED_TRACE(int(c.lather));
        // A fresh round: off, then armed and rubbed part of the way.
        spa->lather()->setOpacity(0);
        hold(kSoapIcon);
        ASSERT_EQ(spa->heldTool(), SpaScene::kSoap);
        moveThrough({kStrokeFrom, kStrokeTo});
        lift(kStrokeTo);
        driver_->step(0.6);
        const int count = spa->coverage();
        ASSERT_GT(count, 10);
        const eng::Image rubbed = canvas->readPixels();
        ASSERT_TRUE(blockAlpha(rubbed, kErased, 0));

        spa->lather()->setOpacity(c.lather);
        hold(kSoapIcon);
        ASSERT_EQ(spa->heldTool(), SpaScene::kSoap);
        if (c.rearms) {
            EXPECT_EQ(spa->coverage(), 0);
            EXPECT_EQ(spa->lather()->getOpacity(), 255);
            EXPECT_TRUE(blockAlpha(canvas->readPixels(), kErased, 255)) << "a fresh photograph";
            for (int k = 0; k < SpaRevealCanvas::kMarkerCount; ++k)
                ASSERT_EQ(spa->revealCanvas().marker(k)->getOpacity(), SpaRevealCanvas::kMarkerFresh) << k;
        } else {
            EXPECT_EQ(spa->coverage(), count);
            EXPECT_EQ(spa->lather()->getOpacity(), c.lather);
            EXPECT_EQ(canvas->readPixels().rgba, rubbed.rgba) << "the same canvas";
        }
        lift(kSoapIcon);
        driver_->step(0.6);
    }
}

TEST_F(SpaTest, OneCucumberAloneIsNotWashedOffAndTheEyesStayClosed) {
    SpaScene* spa = open<Spa_Girl>(8, 42);
    ASSERT_NE(spa, nullptr);
    nextPage();
    nextPage();
    hold(kSlice1);
    moveThrough({kLeftEyeZone});
    lift(kLeftEyeZone);
    ASSERT_EQ(spa->eyeCucumber(0)->getScale(), 1.0f);
    ASSERT_EQ(spa->eyeCucumber(1)->getScale(), 0.0f);
    const int sparkles = started("Particle_Sound.mp3");

    hold(kShower3Icon);
    ASSERT_EQ(spa->heldTool(), SpaScene::kShower3);
    moveThrough({kShowerOnLeftEye, kShowerOnRightEye, kShowerOnLeftEye});
    EXPECT_EQ(spa->heldTool(), SpaScene::kShower3) << "the shower stays in the finger";
    lift(kShowerOnLeftEye);
    driver_->step(3.0);
    EXPECT_FALSE(spa->flag(7));
    EXPECT_FALSE(spa->flag(8));
    EXPECT_EQ(started("Particle_Sound.mp3"), sparkles);
    EXPECT_EQ(spa->eyeCucumber(0)->getScale(), 1.0f);
    EXPECT_EQ(spa->eyeCucumber(0)->getPosition(), spa->look().leftEyeCucumberAt);
    // Shut, and not blinking open again.
    EXPECT_TRUE(spa->closedEyes()->isVisible());
    EXPECT_EQ(spa->closedEyes()->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(spa->eyelashes()->isVisible());
}

// The washed slices stay on the eyes for 2.6 s, the shower is back in the
// hand's reach after 0.5 s. A second wash in between would start a second
// trip off the screen, still running when the first has left the eyes free
// again: the next slice put on would be carried away and hidden with it,
// and the eyes left shut over nothing.
TEST_F(SpaTest, ASliceOnAfterAWashStaysOnThoughTheShowerPassedAgain) {
    SpaScene* spa = open<Spa_Girl>(8, 43);
    ASSERT_NE(spa, nullptr);
    nextPage();
    nextPage();
    putSlices();
    washSlices();
    driver_->step(0.6);
    ASSERT_EQ(spa->eyeCucumber(0)->getScale(), 1.0f);
    washSlices();
    // The first wash's cucumbers are gone and the plate slices back.
    driver_->step(2.1);
    ASSERT_EQ(spa->eyeCucumber(0)->getScale(), 0.0f);
    hold(kSlice1);
    ASSERT_EQ(spa->heldTool(), SpaScene::kSlice1);
    moveThrough({kLeftEyeZone});
    lift(kLeftEyeZone);
    ASSERT_EQ(spa->eyeCucumber(0)->getScale(), 1.0f);
    driver_->step(1.5);
    EXPECT_EQ(spa->eyeCucumber(0)->getScale(), 1.0f);
    EXPECT_EQ(spa->eyeCucumber(0)->getPosition(), spa->look().leftEyeCucumberAt);
    EXPECT_TRUE(spa->closedEyes()->isVisible());
}

}  // namespace
