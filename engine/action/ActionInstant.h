// Instant actions: each acts once, on its first step or when the sequence
// holding it reaches it.
#pragma once

#include <functional>

#include "engine/action/Action.h"
#include "engine/base/Types.h"

namespace eng {

class Show : public ActionInstant {
public:
    static Show* create();
    Show* clone() const override;
    void update(float t) override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    Hide* clone() const override;
    void update(float t) override;
};

class ToggleVisibility : public ActionInstant {
public:
    static ToggleVisibility* create();
    ToggleVisibility* clone() const override;
    void update(float t) override;
};

class Place : public ActionInstant {
public:
    static Place* create(const Vec2& position);
    Place* clone() const override;
    void update(float t) override;

private:
    explicit Place(const Vec2& position) : position_(position) {}

    Vec2 position_;
};

class FlipX : public ActionInstant {
public:
    static FlipX* create(bool flipped);
    FlipX* clone() const override;
    void update(float t) override;

private:
    explicit FlipX(bool flipped) : flipped_(flipped) {}

    bool flipped_;
};

class FlipY : public ActionInstant {
public:
    static FlipY* create(bool flipped);
    FlipY* clone() const override;
    void update(float t) override;

private:
    explicit FlipY(bool flipped) : flipped_(flipped) {}

    bool flipped_;
};

// Takes the target out of its parent; with cleanup its actions and
// schedules stop too. The node stays alive until the end of the frame.
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    RemoveSelf* clone() const override;
    void update(float t) override;

private:
    explicit RemoveSelf(bool cleanup) : cleanup_(cleanup) {}

    bool cleanup_;
};

// The callback may do anything, including stopping this action, stopping
// every action of the target or replacing the scene.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> func);
    CallFunc* clone() const override;
    void update(float t) override;

private:
    explicit CallFunc(std::function<void()> func) : func_(std::move(func)) {}

    std::function<void()> func_;
};

// As CallFunc, with the target passed in.
class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(std::function<void(Node*)> func);
    CallFuncN* clone() const override;
    void update(float t) override;

private:
    explicit CallFuncN(std::function<void(Node*)> func) : func_(std::move(func)) {}

    std::function<void(Node*)> func_;
};

}  // namespace eng
