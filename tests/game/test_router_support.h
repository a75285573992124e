// A running game for the start-up, bridge and router tests: the engine's
// director on a null graphics device with the real image codec and fonts, a
// recording host table answering the game's host methods, silent audio and
// a fresh writable directory per test. Time advances in fixed 1/60 s frames.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Audio.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HostCalls.h"
#include "engine/platform/Log.h"
#include "engine/platform/MessageBox.h"
#include "engine/platform/NullGraphicsDevice.h"
#include "engine/platform/TableHostBackend.h"
#include "engine/platform/UserDefault.h"
#include "engine/platform/sdl/SdlFontRenderer.h"
#include "engine/platform/sdl/SdlImageCodec.h"
#include "engine/run/Application.h"
#include "engine/run/Director.h"
#include "engine/run/GLView.h"
#include "engine/run/TransitionFade.h"
#include "engine/scene/Scene.h"
#include "game/helpers/Globals.h"
#include "game/scenes/shell/LoadingScreen.h"
#include "game/startup/AppEntry.h"

namespace apptest {

constexpr double kFrame = 1.0 / 60.0;

// The host methods of the activity, as the game's bridge calls them.
struct HostMethodRow {
    const char* name;
    const char* signature;
};
const HostMethodRow kActivityMethods[] = {
    {"showBannerAd", "()V"},
    {"hideBannerAd", "()V"},
    {"ShowFullScreenAd", "()V"},
    {"requestFullScreenAd", "()V"},
    {"requestRewardedVideo", "()V"},
    {"ShowRewardedVideo", "()V"},
    {"moreApps", "()V"},
    {"rateUs", "()V"},
    {"exitGameAdPopup", "()V"},
    {"shareImage", "(Ljava/lang/String;)V"},
};

enum class Network { Online, Offline, NoTestMethod };

class GameFixture : public ::testing::Test {
protected:
    void SetUp() override {
        game::destroyApplication();
        eng::Director::reset();
        game::resetGlobals();
        game::setStartScene(0);

        dataDir_ = std::filesystem::temp_directory_path() /
                   ("wr-app-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
        std::filesystem::remove_all(dataDir_);
        std::filesystem::create_directories(dataDir_);
        eng::FileUtils* files = eng::FileUtils::getInstance();
        files->setWritablePath(dataDir_.string());
        files->setSearchPaths({WR_TEST_ASSET_DIR});
        files->clearFilesWritten();
        eng::UserDefault::getInstance()->reset();

        eng::AudioEngine::setInstance(std::make_unique<eng::SilentAudioEngine>());
        eng::clearMessageBoxRecords();
        eng::setMessageBoxHandler({});

        registerHost();
        host_.setClock([] { return eng::Director::getInstance()->getGameTime(); });
        eng::JniHelper::setBackend(&host_);

        logSink_ =
            eng::addLogSink([this](eng::LogLevel level, const std::string& tag, const std::string& line) {
                logs_.push_back(std::string(eng::logLevelName(level)) + " " + tag + ": " + line);
            });
    }

    void TearDown() override {
        game::destroyApplication();
        eng::Director::reset();
        eng::JniHelper::setBackend(nullptr);
        eng::removeLogSink(logSink_);
        game::resetGlobals();
        game::setStartScene(0);
        std::error_code ignored;
        std::filesystem::remove_all(dataDir_, ignored);
    }

    void registerHost() {
        for (const HostMethodRow& row : kActivityMethods) {
            host_.registerStaticVoid(AppActivityClassName, row.name, row.signature, nullptr);
        }
        setNetwork(Network::Online);
    }

    void setNetwork(Network network) {
        network_ = network;
        host_.unregister(ConnectivityClassName, "isConnectedToInternet", "()Z");
        if (network != Network::NoTestMethod) {
            host_.registerStaticBoolean(ConnectivityClassName, "isConnectedToInternet", "()Z",
                                        [this] { return network_ == Network::Online; });
        }
    }

    // A director with a view of the window size and the null device; no
    // application yet.
    void makeDirector(float w, float h) {
        eng::Director* director = eng::Director::getInstance();
        director->setGraphics(&device_, &codec_, &fonts_);
        director->setOpenGLView(eng::GLView::create("test window", w, h));
    }

    // The host's start-up: entry function, GL attributes, launch.
    void launch(float w, float h) {
        makeDirector(w, h);
        game::appEntry();
        ASSERT_NE(game::currentApplication(), nullptr);
        game::currentApplication()->initGLContextAttrs();
        ASSERT_TRUE(game::currentApplication()->applicationDidFinishLaunching());
        host_.clearCalls();
    }

    // Advances whole frames until the game clock reaches `seconds` from now.
    void step(double seconds) {
        const long frames = std::lround(seconds / kFrame);
        for (long i = 0; i < frames; ++i) eng::Director::getInstance()->mainLoop(static_cast<float>(kFrame));
    }

    double now() const { return eng::Director::getInstance()->getGameTime(); }

    // The router layer of a scene (the top of a transition counts as its
    // incoming scene), or null.
    static RouterLayer* routerOf(eng::Scene* scene) {
        if (auto* fade = dynamic_cast<eng::TransitionFade*>(scene)) scene = fade->getInScene();
        if (!scene) return nullptr;
        for (eng::Node* child : scene->getChildren()) {
            if (auto* router = dynamic_cast<RouterLayer*>(child)) return router;
        }
        return nullptr;
    }

    static RouterLayer* runningRouter() { return routerOf(eng::Director::getInstance()->getRunningScene()); }

    std::vector<std::string> hostCallNames() const {
        std::vector<std::string> names;
        for (const eng::HostCallRecord& call : host_.getCalls()) names.push_back(call.methodName);
        return names;
    }

    int countCalls(const std::string& name) const {
        int n = 0;
        for (const eng::HostCallRecord& call : host_.getCalls()) n += call.methodName == name;
        return n;
    }

    // The time of the first call of `name`, or -1.
    double firstCallTime(const std::string& name) const {
        for (const eng::HostCallRecord& call : host_.getCalls()) {
            if (call.methodName == name) return call.time;
        }
        return -1.0;
    }

    bool logged(const std::string& fragment) const {
        for (const std::string& line : logs_) {
            if (line.find(fragment) != std::string::npos) return true;
        }
        return false;
    }

    // What a fresh start would read from the settings file.
    static bool storedBool(const std::string& key, bool fallback) {
        eng::UserDefault* settings = eng::UserDefault::getInstance();
        settings->reset();
        return settings->getBoolForKey(key, fallback);
    }

    std::string dataPath(const std::string& name) const { return (dataDir_ / name).string(); }

    eng::TableHostBackend host_;
    eng::NullGraphicsDevice device_{1024, 768};
    eng::SdlImageCodec codec_;
    eng::SdlFontRenderer fonts_;
    std::vector<std::string> logs_;
    Network network_ = Network::Online;

private:
    static int& counter() {
        static int n = 0;
        return n;
    }

    std::filesystem::path dataDir_;
    int logSink_ = -1;
};

}  // namespace apptest
