// A headless game on the desktop driver for scene tests: a fresh writable
// directory per fixture, design points turned into window pixels through
// the node's own parents (so a layer squeezed for a narrow window is tapped
// where it is drawn), and small readers for host calls and sounds.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "desktop/Driver.h"
#include "engine/platform/Audio.h"
#include "engine/run/Director.h"
#include "engine/run/TransitionFade.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace gametest {

constexpr double kFrame = 1.0 / 60.0;

class DriverFixture : public testing::Test {
protected:
    void TearDown() override { stopDriver(); }

    // A fresh data directory for each fixture; keep it to start a second run
    // on the same settings.
    void startDriver(int w = 1024, int h = 768, bool freshData = true,
                     const std::function<void(desk::DriverOptions&)>& tune = {}) {
        stopDriver();
        if (dataDir_.empty()) {
            dataDir_ = std::filesystem::path(testing::TempDir()) /
                       ("wr-shell-" + std::to_string(::getpid()) + "-" +
                        testing::UnitTest::GetInstance()->current_test_info()->name());
        }
        if (freshData) std::filesystem::remove_all(dataDir_);
        std::filesystem::create_directories(dataDir_);
        desk::DriverOptions o;
        o.headless = true;
        o.windowWidth = w;
        o.windowHeight = h;
        o.dataDir = dataDir_.string();
        o.hasSeed = true;
        o.seed = 7;
        if (tune) tune(o);
        driver_ = std::make_unique<desk::Driver>(o);
        ASSERT_TRUE(driver_->start()) << driver_->error();
    }

    void stopDriver() {
        if (driver_) driver_->shutdown();
        driver_.reset();
    }

    // Replaces the running scene at once and runs one frame so the new
    // scene is on the stage. The layer comes from the scene's maker.
    void runSceneNow(eng::Scene* scene) {
        ASSERT_NE(scene, nullptr);
        eng::Director::getInstance()->replaceScene(scene);
        driver_->stepFrames(1);
    }

    // Design point (world space) to window pixels: the exact-fit stretch.
    eng::Vec2 windowPoint(const eng::Vec2& design) const {
        const eng::Size d = eng::Director::getInstance()->getWinSize();
        const float w = float(driver_->options().windowWidth);
        const float h = float(driver_->options().windowHeight);
        return eng::Vec2(design.x * w / d.width, h - design.y * h / d.height);
    }

    // Where a point of the node's parent space is drawn, in window pixels.
    eng::Vec2 windowPointOf(const eng::Node* parent, const eng::Vec2& local) const {
        return windowPoint(parent ? parent->convertToWorldSpace(local) : local);
    }

    void tapDesign(const eng::Vec2& design) { driver_->tap(windowPoint(design)); }
    // Taps the node's position as its parent draws it.
    void tapNode(const eng::Node* node) { driver_->tap(windowPointOf(node->getParent(), node->getPosition())); }
    // Taps a point given in a layer's own space.
    void tapIn(const eng::Node* layer, const eng::Vec2& local) { driver_->tap(windowPointOf(layer, local)); }

    // Steps frame by frame until the condition holds; false after `limit` s.
    bool stepUntil(const std::function<bool()>& done, double limit) {
        for (double t = 0; t < limit; t += kFrame) {
            if (done()) return true;
            driver_->stepFrames(1);
        }
        return done();
    }

    bool stepUntilScene(const std::string& className, double limit) {
        return stepUntil(
            [&] {
                eng::Director* d = eng::Director::getInstance();
                return !d->isInTransition() && driver_->runningSceneClass() == className;
            },
            limit);
    }

    int hostCallCount(const std::string& name) const {
        int n = 0;
        for (const eng::HostCallRecord& c : driver_->hostCalls()) n += c.methodName == name;
        return n;
    }

    std::vector<eng::HostCallRecord> hostCallsNamed(const std::string& name) const {
        std::vector<eng::HostCallRecord> found;
        for (const eng::HostCallRecord& c : driver_->hostCalls()) {
            if (c.methodName == name) found.push_back(c);
        }
        return found;
    }

    // Effects started since the audio events were last cleared, in order.
    static std::vector<std::string> effectsStarted() {
        std::vector<std::string> files;
        for (const eng::AudioEvent& e : eng::AudioEngine::getInstance()->events()) {
            if (e.kind == eng::AudioEventKind::EffectStart) files.push_back(e.file);
        }
        return files;
    }

    static int effectsStartedNamed(const std::string& file) {
        int n = 0;
        for (const std::string& f : effectsStarted()) n += f == file;
        return n;
    }

    std::string dataPath(const std::string& name) const { return (dataDir_ / name).string(); }

    std::unique_ptr<desk::Driver> driver_;
    std::filesystem::path dataDir_;
};

}  // namespace gametest
