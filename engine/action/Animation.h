// Frame animation: a list of picture names shown one after another on a
// sprite, each for delayPerUnit seconds.
#pragma once

#include <string>
#include <vector>

#include "engine/action/Action.h"
#include "engine/base/Ref.h"

namespace eng {

class Sprite;
class Texture;

class Animation : public Ref {
public:
    static Animation* create();
    // A non-positive delay is logged and becomes 0 (every frame at once).
    static Animation* createWithFiles(const std::vector<std::string>& files, float delayPerUnit,
                                      unsigned loops = 1);

    void addSpriteFrameWithFile(const std::string& file);
    const std::vector<std::string>& getFrames() const { return frames_; }

    void setDelayPerUnit(float seconds);
    float getDelayPerUnit() const { return delayPerUnit_; }
    // How many times the frames play in one run of Animate; 0 counts as 1.
    void setLoops(unsigned loops) { loops_ = loops; }
    unsigned getLoops() const { return loops_; }
    // Off by default: the sprite keeps the last frame when the animation ends.
    void setRestoreOriginalFrame(bool restore) { restoreOriginalFrame_ = restore; }
    bool getRestoreOriginalFrame() const { return restoreOriginalFrame_; }

    double getDuration() const;

private:
    Animation() = default;

    std::vector<std::string> frames_;
    float delayPerUnit_ = 0.0f;
    unsigned loops_ = 1;
    bool restoreOriginalFrame_ = false;
};

// Plays an animation on a sprite. Frame i shows from i * delayPerUnit
// seconds after the start. With restore on, the sprite gets back the picture
// it had when the animation started, both at the end and when stopped early.
// On a node that is not a sprite it logs once and changes nothing.
class Animate : public ActionInterval {
public:
    // A null animation is logged and plays as an empty one.
    static Animate* create(Animation* animation);
    ~Animate() override;

    Animate* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    void updateElapsed(double elapsed) override;
    Animation* getAnimation() const { return animation_; }
    // The frame last put on the sprite, or -1 before the first.
    int getCurrentFrameIndex() const { return shownIndex_; }

private:
    explicit Animate(Animation* animation);
    void showFrameAt(double elapsed);

    Animation* animation_;
    Sprite* sprite_ = nullptr;
    Texture* originalTexture_ = nullptr;
    std::string originalFile_;
    int shownIndex_ = -1;
};

}  // namespace eng
