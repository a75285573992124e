// The frame the engine bench's three repair pop-ups share: a dark overlay
// that fades in, a card that drops onto the design centre, a jumping arrow,
// a swallowing touch listener, the pick guard, and the frame end that hands
// the bench its next stage and takes the pop-up away.
//
// EngineDragPopup adds the one routine the pipe and the lights share: drag
// an item onto its own target point; dropped anywhere else it flies back to
// where it was picked up.
#pragma once

#include <vector>

#include "engine/run/EventListener.h"
#include "engine/scene/Layer.h"

namespace eng {
class LayerColor;
class Sprite;
class Touch;
}  // namespace eng

class EnginePopup : public eng::Layer {
public:
    static constexpr int kNothing = -1;
    static constexpr float kOpenSeconds = 2.0f;
    static constexpr uint8_t kOverlayOpacity = 150;

    bool init() override;

    bool onTouchBegan(eng::Touch* touch, eng::Event* event);
    void onTouchMoved(eng::Touch* touch, eng::Event* event);
    void onTouchEnded(eng::Touch* touch, eng::Event* event);
    void onTouchCancelled(eng::Touch* touch, eng::Event* event);

    eng::LayerColor* overlay() const { return overlay_; }
    eng::Sprite* card() const { return card_; }
    eng::Sprite* arrow() const { return arrow_; }
    int selection() const { return selection_; }
    bool isClosing() const { return closing_; }
    // Picks are refused while the overlay fades, rests after an unfinished
    // drag or fades out, and while something is held.
    bool isPickGuarded() const;

    // What sets one pop-up's frame apart.
    struct Frame {
        bool arrowOnCard;  // the arrow is a child of the card, else of the pop-up
        int arrowZ;
        int stage;  // what the bench is told when the task is done
        float fadeOutSeconds;
        float cardDropDelay;
    };

protected:
    explicit EnginePopup(const Frame& frame) : frame_(frame) {}

    virtual void buildTask() = 0;
    virtual void pick(const eng::Vec2& point) = 0;
    virtual void drag(const eng::Vec2& point) = 0;
    virtual void release() = 0;

    // The task is done: completion particles, the overlay fades out, the
    // bench gets its stage and the pop-up removes itself; the card drops out.
    void finish();
    void parkArrow();
    eng::Node* arrowParent() const;

    int selection_ = kNothing;

private:
    void buildFrame();
    void registerTouch();
    void reportToBench();

    Frame frame_;
    eng::LayerColor* overlay_ = nullptr;
    eng::Sprite* card_ = nullptr;
    eng::Sprite* arrow_ = nullptr;
    eng::EventListenerTouchOneByOne* listener_ = nullptr;
    bool closing_ = false;
};

class EngineDragPopup : public EnginePopup {
public:
    static constexpr uint8_t kLoose = 255;
    static constexpr uint8_t kPlaced = 254;
    static constexpr float kBusyAfterDrop = 0.5f;
    static constexpr float kHomeSeconds = 0.4f;
    static constexpr int kHomeTripTag = 0x4550;

    eng::Sprite* item(int k) const { return items_[size_t(k)]; }
    size_t itemCount() const { return items_.size(); }
    // The layer point that item k must cover to be placed.
    virtual eng::Vec2 targetPoint(int k) const = 0;

protected:
    using EnginePopup::EnginePopup;

    // Adds the items to the pop-up layer at scale 0; each grows in after its
    // delay (2 s + 0.2 s a place).
    void addItems(const std::vector<std::pair<std::string, eng::Vec2>>& items);
    // Where the arrow stands for item k, in the arrow parent's space.
    virtual eng::Vec2 arrowPoint(int k) const = 0;
    // Where item k rests once placed.
    virtual eng::Vec2 placedPoint(int k) const = 0;
    virtual void onPlaced(int k) = 0;
    virtual void onAllPlaced() = 0;

    void pick(const eng::Vec2& point) override;
    void drag(const eng::Vec2& point) override;
    void release() override;

    std::vector<eng::Sprite*> items_;

private:
    eng::Vec2 home_;
};
