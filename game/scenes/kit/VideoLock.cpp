/*
 * Keeps a table of badge sprites by category and item and takes a badge's visibility as the lock
 * itself: visible means locked. addItem fills the table and decides the first state, and find is
 * the bounds-checked way in for the queries. askForVideo and checkVideo are the two halves of one
 * unlock, joined by a delayed action on the waiter node and by waiting_, which the first sets and
 * the second clears.
 */
#include "game/scenes/kit/VideoLock.h"

#include "engine/action/Actions.h"
#include "engine/platform/Log.h"
#include "engine/run/Director.h"
#include "engine/scene/Sprite.h"
#include "game/helpers/BridgeClass.h"
#include "game/helpers/Feedback.h"
#include "game/helpers/GameHandler.h"
#include "game/scenes/shell/LoadingScreen.h"

using namespace eng;

namespace kit {

namespace {
constexpr const char* kLogTag = "video lock";
}

VideoLocks::VideoLocks(const VideoLockStyle& style) : style_(style) {}

// Gives back the reference addItem took on each badge; slots left empty when a list grew have
// none.
VideoLocks::~VideoLocks() {
    for (std::vector<Entry>& items : categories_) {
        for (Entry& entry : items) {
            if (entry.badge) entry.badge->release();
        }
    }
}

// With firstItem 1, item 2 gives (2 - 1) % 2 = 1 and is locked, item 3 gives 0 and is free; with
// firstItem 0, item 1 is the first locked one.
bool VideoLocks::lockedByNumber(int item) const { return (item - style_.firstItem) % 2 == 1; }

Sprite* VideoLocks::addItem(int category, int item, Sprite* itemSprite, float badgeScale) {
    const int c = category - style_.firstCategory;
    const int k = item - style_.firstItem;
    if (!itemSprite || c < 0 || k < 0) {
        logMessage(LogLevel::Error, kLogTag, "no lock for item (%d, %d)", category, item);
        return nullptr;
    }
    if (int(categories_.size()) <= c) categories_.resize(size_t(c) + 1);
    std::vector<Entry>& items = categories_[size_t(c)];
    // Growing may move the entries, so a reference or pointer into the list lasts only until the
    // next resize. Slots skipped over keep a null badge and count as never added.
    if (int(items.size()) <= k) items.resize(size_t(k) + 1);
    Entry& entry = items[size_t(k)];
    if (entry.badge) {
        logMessage(LogLevel::Warn, kLogTag, "item (%d, %d) already has a badge", category, item);
        return entry.badge;
    }

    const Size size = itemSprite->getContentSize();
    Sprite* badge = Sprite::create(kBadgePicture);
    badge->setPosition(Vec2(size.width * 0.5f, size.height * 0.5f - style_.badgeDrop));
    badge->setScale(badgeScale);
    itemSprite->addChild(badge, 0);
    badge->retain();
    entry.item = itemSprite;
    entry.badge = badge;

    if (style_.dimLocked) itemSprite->setOpacity(kLockedOpacity);
    // The stored flag is only read for items that are locked by number.
    const bool free =
        !lockedByNumber(item) || GameHandler::get()->getVideoBtnFlag(style_.flagFormat, category, item);
    if (free) {
        badge->setVisible(false);
        if (style_.dimLocked) itemSprite->setOpacity(kFreeOpacity);
    }
    return badge;
}

// Gives null for a number outside the table and for a gap in it, so callers may use the badge of a
// returned entry without testing it.
const VideoLocks::Entry* VideoLocks::find(int category, int item) const {
    const int c = category - style_.firstCategory;
    const int k = item - style_.firstItem;
    if (c < 0 || c >= int(categories_.size())) return nullptr;
    const std::vector<Entry>& items = categories_[size_t(c)];
    if (k < 0 || k >= int(items.size()) || !items[size_t(k)].badge) return nullptr;
    return &items[size_t(k)];
}

bool VideoLocks::isLocked(int category, int item) const {
    const Entry* entry = find(category, item);
    return entry && entry->badge->isVisible();
}

Sprite* VideoLocks::badge(int category, int item) const {
    const Entry* entry = find(category, item);
    return entry ? entry->badge : nullptr;
}

bool VideoLocks::askForVideo(Node* waiter, int category, int item) {
    if (waiting_) {
        logMessage(LogLevel::Info, kLogTag, "item (%d, %d) tapped while another unlock waits; ignored",
                   category, item);
        return false;
    }
    if (!waiter || !isLocked(category, item)) return false;
    waiting_ = true;
    Director::getInstance()->pushScene(LoadingVideo::createScene(kPopBack, true));
    // The waiter's scene is paused while the router covers it, so the wait
    // runs out only once the scene runs again.
    Action* wait =
        Sequence::create(DelayTime::create(kCheckDelay),
                         CallFunc::create([this, category, item] { checkVideo(category, item); }), nullptr);
    wait->setTag(kWaitTag);
    waiter->runAction(wait);
    return true;
}

void VideoLocks::checkVideo(int category, int item) {
    // Cleared before the tests, so each early return below leaves the locks ready for another
    // request.
    waiting_ = false;
    const Entry* entry = find(category, item);
    if (!entry || !entry->badge->isVisible()) return;
    if (!BridgeClass::checkRewardedVideoCompleted()) {
        logMessage(LogLevel::Info, kLogTag, "no watched video: item (%d, %d) stays locked", category, item);
        return;
    }
    playSound(kUnlockSound);
    entry->badge->setVisible(false);
    if (style_.dimLocked) entry->item->setOpacity(kFreeOpacity);
    GameHandler::get()->setVideoBtnFlag(style_.flagFormat, category, item);
    // Runs last, when isLocked already answers false and the flag has been handed over.
    if (onUnlocked_) onUnlocked_(category, item);
}

}  // namespace kit
