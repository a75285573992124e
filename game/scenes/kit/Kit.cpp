/*
 * Builds sprites and runs timed engine actions on nodes for scenes that play with tools. Most of
 * the delayed helpers go through after(), which puts a wait and one action into a sequence run by
 * the node itself, so the pending work lives on that node. Hint-hand shows and homeward moves
 * carry tags and can be cancelled without touching the node's other actions. The scrub helpers
 * keep progress in a node's opacity, with no counter beside it, and LoopSound remembers one
 * looping effect between start and stop.
 */
#include "game/scenes/kit/Kit.h"

#include <algorithm>
#include <cstdio>

#include "engine/action/Actions.h"
#include "engine/platform/Audio.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "game/app/Feedback.h"
#include "game/scenes/shell/LevelFrame.h"

using namespace eng;

namespace kit {

std::string numbered(const char* format, int number) {
    // A result longer than 127 characters is cut, not written past the end. The format must take
    // exactly one int.
    char name[128];
    std::snprintf(name, sizeof name, format, number);
    return name;
}

Sprite* addSprite(Node* parent, const std::string& picture, const Vec2& at, int zOrder) {
    Sprite* sprite = Sprite::create(picture);
    sprite->setPosition(at);
    parent->addChild(sprite, zOrder);
    return sprite;
}

ActionInterval* backOutMove(float seconds, const Vec2& to) {
    return EaseBackOut::create(MoveTo::create(seconds, to));
}

ParticleSystem* burst(Node* parent, const Vec2& at, float scale) {
    playSound("Particle_Sound.mp3");
    ParticleSystem* b = ParticleSystemQuad::create("eventPartical1.plist");
    b->setPosition(at);
    b->setScale(scale);
    parent->addChild(b, 2000);
    return b;
}

void after(Node* node, float seconds, FiniteTimeAction* action) {
    // Calls do not replace one another: two waits on one node run side by side. Stopping the
    // node's actions during the wait drops the action too.
    node->runAction(Sequence::create(DelayTime::create(seconds), action, nullptr));
}

void afterCall(Node* node, float seconds, std::function<void()> call) {
    after(node, seconds, CallFunc::create(std::move(call)));
}

void opacityAfter(Node* node, float seconds, uint8_t opacity) {
    after(node, seconds, FadeTo::create(0.0f, opacity));
}

void scaleAfter(Node* node, float seconds, float scale) {
    after(node, seconds, ScaleTo::create(0.0f, scale));
}

void fadeAfter(Node* node, float seconds, float fade, uint8_t opacity) {
    after(node, seconds, FadeTo::create(fade, opacity));
}

void moveAfter(Node* node, float seconds, float move, const Vec2& to) {
    after(node, seconds, MoveTo::create(move, to));
}

void pulseForever(Node* node, float wait, float up, float upTime, float down, float downTime) {
    node->runAction(RepeatForever::create(Sequence::create(
        DelayTime::create(wait), ScaleTo::create(upTime, up), ScaleTo::create(downTime, down), nullptr)));
}

void blinkForever(Node* node, uint8_t a, float ta, uint8_t b, float tb) {
    node->runAction(
        RepeatForever::create(Sequence::create(FadeTo::create(ta, a), FadeTo::create(tb, b), nullptr)));
}

void blinkVisibilityForever(Node* node, float seconds) {
    node->runAction(RepeatForever::create(Sequence::create(
        DelayTime::create(seconds), Hide::create(), DelayTime::create(seconds), Show::create(), nullptr)));
}

void animateForever(Sprite* sprite, const std::vector<std::string>& frames, float delay) {
    Animation* animation = Animation::createWithFiles(frames, delay);
    sprite->runAction(RepeatForever::create(Animate::create(animation)));
}

Sprite* makeHintHand(Node* parent, int zOrder) {
    Sprite* hand = Sprite::create("hand_indication.png");
    hand->setPosition(LevelFrame::kParked);
    hand->setScale(0.0f);
    parent->addChild(hand, zOrder);
    // The blink keeps rewriting the opacity, so opacity cannot hide the hand. Showing and hiding
    // go by scale instead.
    blinkForever(hand, 0, 0.1f, 255, 0.5f);
    return hand;
}

Sprite* makeSlidingHintHand(Node* parent, int zOrder, const Vec2& start, const Vec2& target,
                            const Vec2& back) {
    Sprite* hand = Sprite::create("hand_indication.png");
    hand->setPosition(start);
    parent->addChild(hand, zOrder);
    // Only the slide takes time. The start point serves the first slide alone; each later one
    // begins at the return point.
    hand->runAction(
        RepeatForever::create(Sequence::create(MoveTo::create(1.0f, target), Place::create(back), nullptr)));
    return hand;
}

void showHandAfter(Node* hand, float seconds) {
    // A new show replaces a waiting one: 5 s asked for, then 1 s asked for two seconds later,
    // shows the hand after 3 s in all.
    hand->stopActionByTag(kHandShowTag);
    Action* show = Sequence::create(DelayTime::create(seconds), ScaleTo::create(0.0f, 1.0f), nullptr);
    show->setTag(kHandShowTag);
    hand->runAction(show);
}

void hideHand(Node* hand) {
    hand->stopActionByTag(kHandShowTag);
    hand->setScale(0.0f);
}

void sendHome(Node* piece, const Vec2& home, int zOrder, float seconds) {
    piece->setLocalZOrder(zOrder);
    // Two homeward moves at once would both write the position, so the earlier one ends first.
    piece->stopActionByTag(kSendHomeTag);
    Action* move = EaseBackIn::create(MoveTo::create(seconds, home));
    move->setTag(kSendHomeTag);
    piece->runAction(move);
}

void stopSendingHome(Node* piece) { piece->stopActionByTag(kSendHomeTag); }

bool wipeStep(Node* mark, int step, int floor) {
    const int opacity = mark->getOpacity();
    // With step 10 and floor 20, 25 becomes 15 and returns false; the next call clears 15 to 0 and
    // returns true. Keep step no larger than floor, or the subtraction passes below 0 and wraps.
    if (opacity >= floor) {
        mark->setOpacity(uint8_t(opacity - step));
        return false;
    }
    mark->setOpacity(0);
    return true;
}

void fillStep(Node* spot, int step) {
    const int opacity = spot->getOpacity();
    // The cap matters before narrowing: 250 + 10 would wrap to 4 without it.
    spot->setOpacity(opacity > 252 ? 255 : uint8_t(std::min(255, opacity + step)));
}

bool allAtOpacity(const std::vector<Node*>& marks, uint8_t opacity) {
    // An empty list counts as all at the opacity.
    for (const Node* m : marks) {
        if (m->getOpacity() != opacity) return false;
    }
    return true;
}

bool boxesMeet(const Node* a, const Node* b) {
    return a->getBoundingBox().intersectsRect(b->getBoundingBox());
}

bool boxHolds(const Node* node, const Vec2& point) { return node->getBoundingBox().containsPoint(point); }

bool LoopSound::isPlaying() const { return playing_ && AudioEngine::getInstance()->isEffectPlaying(id_); }

void LoopSound::start(const std::string& file) {
    // A start while the loop sounds is ignored, even for another file, so stop first to change the
    // sound.
    if (isPlaying()) return;
    playing_ = true;
    id_ = AudioEngine::getInstance()->playEffect(file, true, 1.0f, 0.0f, 1.0f);
}

void LoopSound::stop() {
    // Id 0 means nothing was started, which makes repeated stops harmless.
    if (id_ != 0) AudioEngine::getInstance()->stopEffect(id_);
    id_ = 0;
    playing_ = false;
}

}  // namespace kit
