// The facial spa under test on the headless driver: the panel's points,
// the canvas's pixels, and a fixture that plays the tools a move a frame.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/Audio.h"
#include "engine/run/Director.h"
#include "engine/run/EventDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/scenes/care/Spa.h"
#include "game/scenes/care/SpaRevealCanvas.h"
#include "stage_test_support.h"

namespace spatest {

using eng::Vec2;

// Points are in design units with y counted up from the bottom; the StageTest helpers flip them,
// so (252, 181) is pressed at window (252, 587).
inline const Vec2 kSoapIcon(252, 181);
inline const Vec2 kTowelIcon(562, 155);
inline const Vec2 kShowerIcon(797, 200);
inline const Vec2 kMaskIcon(252, 144);
inline const Vec2 kSlice1(298, 147);
inline const Vec2 kSlice2(358, 150);
inline const Vec2 kShower3Icon(697, 200);
inline const Vec2 kPatchL(482, 151);
inline const Vec2 kPatchR(532, 141);
inline const Vec2 kSteamer(285, 201);
inline const Vec2 kPowder(699, 181);
inline const Vec2 kRightArrow(967, 163);
inline const Vec2 kLeftArrow(55, 163);
// Where the finger puts a shower's tip on the face drop zone, and a towel.
inline const Vec2 kShowerOnFace(626, 547);
// Each shower point is its drop point plus (100, 20): (526, 527) gives (626, 547) and the right
// eye's (602, 466) gives (702, 486). Move a zone and its shower point has to move with it.
inline const Vec2 kOnFace(526, 527);
inline const Vec2 kLeftEyeZone(424, 466);
inline const Vec2 kRightEyeZone(602, 466);
// The shower's tip over the right eye drop zone.
inline const Vec2 kShowerOnRightEye(702, 486);

inline constexpr int kSecondFinger = 7;

// Image rows run from the top, so y is flipped: in a 768 high image, design y 527 is row 240. The
// fourth byte of a pixel is its alpha. Nothing is clamped, so the point must lie inside the image.
inline uint8_t alphaAt(const eng::Image& image, const Vec2& design) {
    const int x = int(design.x), y = image.height - 1 - int(design.y);
    return image.rgba[(size_t(y) * size_t(image.width) + size_t(x)) * 4 + 3];
}

// Every pixel of a 5 x 5 block around the point has this alpha.
inline bool blockAlpha(const eng::Image& image, const Vec2& design, uint8_t alpha) {
    // The centre needs two pixels of room on every side, as alphaAt does no range check.
    for (int dx = -2; dx <= 2; ++dx) {
        for (int dy = -2; dy <= 2; ++dy) {
            if (alphaAt(image, design + Vec2(float(dx), float(dy))) != alpha) return false;
        }
    }
    return true;
}

// Tests call open first, then the page helpers in the order the spa expects, turning pages
// themselves with nextPage. The helpers are built from hold, moveThrough or scrubAt, and lift,
// which run frames between touches so the scene updates in between.
class SpaTest : public StageTest {
protected:
    template <typename SpaT>
    SpaScene* open(int level, uint32_t seed) {
        // A failed start returns null before any stage is built, so callers check the result. Each
        // open also empties the spa_data directory.
        if (!startDriver(seed, "spa_data")) return nullptr;
        SpaScene* spa = buildStage<SpaT>(level);
        pastStartLock(spa);
        spa_ = spa;
        return spa;
    }

    // One move a frame, each to its point.
    void moveThrough(const std::vector<Vec2>& points) {
        for (const Vec2& p : points) {
            move(p);
            driver_->stepFrames(1);
        }
    }
    // Leaves the finger down; a lift has to follow before the next hold.
    void hold(const Vec2& p) {
        press(p);
        driver_->stepFrames(1);
    }
    void lift(const Vec2& p) {
        release(p);
        driver_->stepFrames(1);
    }
    // n moves a few units either side of the point.
    void scrubAt(const Vec2& p, int n) {
        // Around x = 526 the moves go to 530, 522, 530 and so on, so each one after the first
        // travels 8 units.
        for (int k = 0; k < n; ++k) {
            move(p + Vec2(k % 2 == 0 ? 4.0f : -4.0f, 0));
            driver_->stepFrames(1);
        }
    }
    void nextPage() {
        tap(kRightArrow);
        driver_->step(1.1);
    }
    void prevPage() {
        tap(kLeftArrow);
        driver_->step(1.1);
    }
    void rubEverywhere(const Vec2& icon) {
        hold(icon);
        // Begin and end come from two calls, so facePoints() must give the same container both
        // times. It must not be empty either, because the lift uses the last point.
        std::vector<Vec2> points(SpaRevealCanvas::facePoints().begin(), SpaRevealCanvas::facePoints().end());
        moveThrough(points);
        lift(points.back());
    }
    void scrubWith(const Vec2& icon, const Vec2& at) {
        hold(icon);
        move(at);
        driver_->stepFrames(1);
        // With the move onto the spot this makes 56 moves, a frame each.
        scrubAt(at, 55);
        lift(at);
    }
    void page1() {
        rubEverywhere(kSoapIcon);
        scrubWith(kShowerIcon, kShowerOnFace);
        scrubWith(kTowelIcon, kOnFace);
    }
    void page2() {
        rubEverywhere(kMaskIcon);
        scrubWith(kShowerIcon, kShowerOnFace);
        scrubWith(kTowelIcon, kOnFace);
    }
    void putSlices() {
        hold(kSlice1);
        moveThrough({kLeftEyeZone});
        lift(kLeftEyeZone);
        hold(kSlice2);
        moveThrough({kRightEyeZone});
        lift(kRightEyeZone);
    }
    void washSlices() {
        hold(kShower3Icon);
        moveThrough({kShowerOnRightEye});
        lift(kShowerOnRightEye);
    }
    void patches() {
        hold(kPatchL);
        // The drop spots come from the open scene's look, so spa_ must be set.
        moveThrough({spa_->look().placedPatchLAt});
        lift(spa_->look().placedPatchLAt);
        hold(kPatchR);
        moveThrough({spa_->look().placedPatchRAt});
        lift(spa_->look().placedPatchRAt);
        driver_->step(1.6);
    }
    void steamAndPowder() {
        hold(kSteamer);
        moveThrough({kOnFace});
        lift(kOnFace);
        hold(kPowder);
        moveThrough({kOnFace});
        lift(kOnFace);
        driver_->step(1.1);
    }

    // Matches the whole file name, unlike effectsStarted in the base, which matches a prefix.
    static int started(const std::string& file) {
        int n = 0;
        for (const eng::AudioEvent& e : eng::AudioEngine::getInstance()->events()) {
            if (e.kind == eng::AudioEventKind::EffectStart && e.file == file) ++n;
        }
        return n;
    }

    // Borrowed from the scene, null until open succeeds, and not deleted here.
    SpaScene* spa_ = nullptr;
};

}  // namespace spatest
