/*
 * Shows a list of pictures on a sprite by working out from the elapsed time which frame is due,
 * without counting steps, so a long step skips frames instead of lagging. Animation holds the
 * list, delay and loop count; Animate takes its duration from them, remembers the sprite's picture
 * at the start and may put it back in stop. Clones share one Animation, so a change to it reaches
 * them all.
 */
#include "engine/action/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/GraphicsDevice.h"
#include "engine/platform/Log.h"
#include "engine/scene/Sprite.h"

namespace eng {

// ---- Animation ----

Animation* Animation::create() {
    auto* a = new Animation();
    a->autorelease();
    return a;
}

Animation* Animation::createWithFiles(const std::vector<std::string>& files, float delayPerUnit,
                                      unsigned loops) {
    Animation* a = create();
    for (const std::string& f : files) a->addSpriteFrameWithFile(f);
    a->setDelayPerUnit(delayPerUnit);
    a->setLoops(loops);
    return a;
}

void Animation::addSpriteFrameWithFile(const std::string& file) {
    if (file.empty()) {
        logMessage(LogLevel::Warn, "action", "animation frame without a file name; skipped");
        return;
    }
    frames_.push_back(file);
}

void Animation::setDelayPerUnit(float seconds) {
    // Written as a negated comparison so that NaN is caught as well; isfinite catches infinity.
    if (!(seconds > 0.0f) || !std::isfinite(seconds)) {
        logMessage(LogLevel::Warn, "action", "animation frame delay %g is not positive, using 0", seconds);
        seconds = 0.0f;
    }
    delayPerUnit_ = seconds;
}

double Animation::getDuration() const {
    return static_cast<double>(frames_.size()) * static_cast<double>(delayPerUnit_) *
           static_cast<double>(loops_ == 0 ? 1u : loops_);
}

// ---- Animate ----

Animate* Animate::create(Animation* animation) {
    auto* a = new Animate(animation);
    a->autorelease();
    return a;
}

Animate::Animate(Animation* animation) : animation_(animation) {
    if (!animation_) {
        logMessage(LogLevel::Warn, "action", "Animate without an animation: playing an empty one");
        animation_ = Animation::create();
    }
    animation_->retain();
    // Taken once, from the animation as it is now. Frames added later change what is shown but not
    // this action's length.
    setDuration(animation_->getDuration());
}

Animate::~Animate() {
    if (originalTexture_) originalTexture_->release();
    animation_->release();
}

Animate* Animate::clone() const { return create(animation_); }

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Covers a restart without a stop in between, which would otherwise leak the earlier
    // reference.
    if (originalTexture_) originalTexture_->release();
    originalTexture_ = nullptr;
    originalFile_.clear();
    shownIndex_ = -1;
    sprite_ = dynamic_cast<Sprite*>(target);
    if (!sprite_) {
        logMessage(LogLevel::Warn, "action", "Animate runs on a node that is not a sprite; nothing to show");
        return;
    }
    originalTexture_ = sprite_->getTexture();
    // Keeps the old picture alive while the frames replace it on the sprite.
    if (originalTexture_) originalTexture_->retain();
    originalFile_ = sprite_->getResourceName();
}

void Animate::stop() {
    // With no frame shown yet, the sprite still has its own picture and is left alone.
    if (sprite_ && animation_->getRestoreOriginalFrame() && shownIndex_ >= 0) {
        // By name when it has one, so the sprite reports its picture again.
        if (!originalFile_.empty()) {
            sprite_->setTexture(originalFile_);
        } else {
            sprite_->setTexture(originalTexture_);
        }
    }
    if (originalTexture_) originalTexture_->release();
    originalTexture_ = nullptr;
    sprite_ = nullptr;
    ActionInterval::stop();
}

void Animate::update(float t) { updateElapsed(static_cast<double>(t) * duration_); }

void Animate::updateElapsed(double elapsed) { showFrameAt(elapsed); }

void Animate::showFrameAt(double elapsed) {
    const std::vector<std::string>& frames = animation_->getFrames();
    if (!sprite_ || frames.empty()) return;
    const unsigned loops = animation_->getLoops() == 0 ? 1u : animation_->getLoops();
    const size_t total = frames.size() * loops;
    const double delay = animation_->getDelayPerUnit();
    // The last frame is the default, used at the end and when the delay is 0.
    size_t unit = total - 1;
    // With 3 frames of 0.25 s and 2 loops there are 6 units in 1.5 s. At 1.0 s the unit is 4,
    // which is frame 1 of the second loop. The two loops below correct a quotient that rounding
    // put on the wrong side of a frame boundary.
    if (delay > 0.0 && elapsed < duration_) {
        // Frame i starts at i * delay, computed the way a sequence of delays
        // would sum, so frame changes fall on the same steps as such a chain.
        unit = static_cast<size_t>(std::max(0.0, std::floor(elapsed / delay)));
        while (unit + 1 < total && static_cast<double>(unit + 1) * delay <= elapsed) ++unit;
        while (unit > 0 && static_cast<double>(unit) * delay > elapsed) --unit;
        if (unit >= total) unit = total - 1;
    }
    const int index = static_cast<int>(unit % frames.size());
    // Avoids setting the same texture on every step. A picture set by other code in the meantime
    // therefore stays until the next frame change.
    if (index == shownIndex_) return;
    shownIndex_ = index;
    sprite_->setTexture(frames[static_cast<size_t>(index)]);
}

}  // namespace eng
