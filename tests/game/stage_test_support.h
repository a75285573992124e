// A play stage under test on the headless driver at 1024x768: a seeded
// start in a fresh data directory, the stage built at once for a level, and
// touches given in design points (landscape: window y = 768 - design y).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "desktop/Driver.h"
#include "engine/platform/Audio.h"
#include "engine/run/Director.h"
#include "engine/scene/Scene.h"
#include "game/helpers/Globals.h"
#include "game/helpers/SceneFactory.h"
#include "game/scenes/shell/StoryView.h"

class StageTest : public testing::Test {
protected:
    void TearDown() override {
        if (driver_) driver_->shutdown();
    }

    // False (with a test failure) when the driver cannot start.
    bool startDriver(uint32_t seed, const std::string& dataName) {
        desk::Driver::Options o;
        o.headless = true;
        o.hasSeed = true;
        o.seed = seed;
        const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / dataName;
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        o.dataDir = dir.string();
        driver_ = std::make_unique<desk::Driver>(o);
        const bool started = driver_->start();
        EXPECT_TRUE(started) << driver_->error();
        return started;
    }

    // Builds the stage for the level and runs it in place of the current
    // scene (no router). Null (with a test failure) when it does not build.
    template <typename StageT>
    StageT* buildStage(int level) {
        whichLevel = level;
        StageT* stage = nullptr;
        eng::Director::getInstance()->replaceScene(game::createSceneWithLayer<StageT>(&stage));
        EXPECT_NE(stage, nullptr);
        return stage;
    }

    // Past the start lock and the touch registration; the story overlay has
    // its own tests, here it is simply taken away.
    void pastStartLock(eng::Node* stage, bool dropStory = true) {
        driver_->step(2.1);
        if (dropStory && stage) stage->removeChildByTag(StoryView::kTag);
        driver_->stepFrames(1);
    }

    static eng::Vec2 window(const eng::Vec2& design) { return eng::Vec2(design.x, 768.0f - design.y); }
    void press(const eng::Vec2& p) { driver_->press(window(p)); }
    void move(const eng::Vec2& p) { driver_->move(window(p)); }
    void release(const eng::Vec2& p) { driver_->release(window(p)); }
    void tap(const eng::Vec2& p) { driver_->tap(window(p)); }
    // Moves from one point to another over the frames, a move each frame.
    void glide(const eng::Vec2& from, const eng::Vec2& to, int frames) {
        for (int k = 1; k <= frames; ++k) {
            move(from + (to - from) * (float(k) / float(frames)));
            driver_->stepFrames(1);
        }
    }

    static int effectsStarted(const std::string& prefix) {
        int count = 0;
        for (const eng::AudioEvent& e : eng::AudioEngine::getInstance()->events()) {
            if (e.kind == eng::AudioEventKind::EffectStart && e.file.rfind(prefix, 0) == 0) ++count;
        }
        return count;
    }
    static bool effectStopped(unsigned id) {
        for (const eng::AudioEvent& e : eng::AudioEngine::getInstance()->events()) {
            if (e.kind == eng::AudioEventKind::EffectStop && e.id == id) return true;
        }
        return false;
    }

    std::unique_ptr<desk::Driver> driver_;
};
