// Items behind a rewarded video: a badge on each locked item, the video
// asked for over the running scene, and, once the scene runs again, the
// stored result read and the item unlocked for good.
//
// One set of locks serves a whole item panel. Its owner names the key format
// of the unlock flags and how its numbers count (the dress-ups from 1, the
// makeover from 0); every second item of a category (the 2nd, 4th, ... in
// the owner's numbering) is locked until its flag is stored.
//
// Only one unlock waits at a time: from the tap that asks for a video until
// its result has been read, taps on other locked items are refused, so one
// video unlocks one item.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace eng {
class Node;
class Sprite;
}  // namespace eng

namespace kit {

struct VideoLockStyle {
    // A GameHandler key format: "GirlDPVideoBtn_%d_%d" and the like.
    const char* flagFormat;
    // The owner's first category and item number.
    int firstCategory;
    int firstItem;
    // The badge's place below the item's centre, in the item's own units.
    float badgeDrop;
    // Locked items are dimmed (and brighten when unlocked).
    bool dimLocked;
};

class VideoLocks {
public:
    static constexpr const char* kBadgePicture = "VideoBtn.png";
    static constexpr const char* kUnlockSound = "check_sound.mp3";
    static constexpr uint8_t kLockedOpacity = 155;
    static constexpr uint8_t kFreeOpacity = 255;
    // The result is read this long after the scene runs again.
    static constexpr float kCheckDelay = 0.1f;
    // Tag of the waiting action on the waiter node.
    static constexpr int kWaitTag = 0x5644;
    // The rewarded-video router's number for "pop back to the scene below".
    static constexpr int kPopBack = 21;

    explicit VideoLocks(const VideoLockStyle& style);
    ~VideoLocks();
    VideoLocks(const VideoLocks&) = delete;
    VideoLocks& operator=(const VideoLocks&) = delete;

    // Puts a badge on the item (a child of it, centred, badgeDrop below the
    // centre, at the scale) and sets its lock state from its number and
    // its stored flag. Items of a category are added in item order.
    eng::Sprite* addItem(int category, int item, eng::Sprite* itemSprite, float badgeScale);

    bool isLocked(int category, int item) const;
    // The badge of the item, or null for an item never added.
    eng::Sprite* badge(int category, int item) const;
    // An unlock is waiting for its video's result.
    bool isWaiting() const { return waiting_; }

    // The locked path: pushes the rewarded-video router over the running
    // scene and arms the check on `waiter`, a node of the scene whose
    // actions pause while the router covers it. Refused (false, logged)
    // while another unlock waits or when the item is not locked.
    bool askForVideo(eng::Node* waiter, int category, int item);

    // Reads the stored result: a watched video plays the unlock sound, hides
    // the badge, brightens the item and stores the flag. The check that
    // askForVideo arms calls it; so do tests.
    void checkVideo(int category, int item);

    // Called after an unlock (the makeover keeps its own marks in step).
    void setOnUnlocked(std::function<void(int category, int item)> onUnlocked) { onUnlocked_ = onUnlocked; }

private:
    struct Entry {
        eng::Sprite* item = nullptr;
        eng::Sprite* badge = nullptr;  // one reference held
    };
    const Entry* find(int category, int item) const;
    bool lockedByNumber(int item) const;

    VideoLockStyle style_;
    std::vector<std::vector<Entry>> categories_;  // [category - first][item - first]
    bool waiting_ = false;
    std::function<void(int, int)> onUnlocked_;
};

}  // namespace kit
