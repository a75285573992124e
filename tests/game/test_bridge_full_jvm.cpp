// The game's library in a JVM host that offers every method: the library
// wires itself when the activity loads it, each bridge operation reaches Java
// by name and signature from any thread, Java's calls of the native entry
// points reach the game, and the back key on the main screen ends the process
// with status 0 after a clean shutdown.
#include <cstdlib>
#include <thread>

#include "engine/platform/Audio.h"
#include "engine/platform/NullGraphicsDevice.h"
#include "engine/platform/sdl/SdlFontRenderer.h"
#include "engine/platform/sdl/SdlImageCodec.h"
#include "engine/run/Application.h"
#include "engine/run/GLView.h"
#include "engine/run/TransitionFade.h"
#include "game/helpers/BridgeClass.h"
#include "game/scenes/shell/LoadingScreen.h"
#include "game/scenes/shell/MainScreen.h"
#include "test_bridge_jvm_support.h"

namespace {

using jvmtest::JvmFixture;

// What a render host does once its surface exists: a view of the window
// size on a device, the GL attributes, then the launch.
struct Surface {
    eng::NullGraphicsDevice device{1024, 768};
    eng::SdlImageCodec codec;
    eng::SdlFontRenderer fonts;

    bool launch() {
        eng::FileUtils::getInstance()->setSearchPaths({WR_TEST_ASSET_DIR});
        eng::AudioEngine::setInstance(std::make_unique<eng::SilentAudioEngine>());
        eng::Director* director = eng::Director::getInstance();
        director->setGraphics(&device, &codec, &fonts);
        director->setOpenGLView(eng::GLView::create("jvm test surface", 1024, 768));
        eng::Application* app = game::currentApplication();
        if (!app) return false;
        app->initGLContextAttrs();
        return app->applicationDidFinishLaunching();
    }

    // Frames of 1/60 s until the main screen runs without a transition.
    static bool runToMainScreen(double seconds) {
        eng::Director* director = eng::Director::getInstance();
        for (int frame = 0; frame < int(seconds * 60); ++frame) {
            director->mainLoop(1.0f / 60.0f);
            eng::Scene* scene = director->getRunningScene();
            if (!scene || director->isInTransition()) continue;
            for (eng::Node* child : scene->getChildren()) {
                if (dynamic_cast<MainScreen*>(child)) return true;
            }
        }
        return false;
    }
};

TEST_F(JvmFixture, LoadingTheLibraryWiresTheHostAndCallsTheEntryOnce) {
    // Nothing in this program set a backend: JNI_OnLoad did.
    EXPECT_NE(dynamic_cast<eng::JniHostBackend*>(eng::JniHelper::getBackend()), nullptr);
    ASSERT_NE(game::currentApplication(), nullptr);
    EXPECT_EQ(eng::Application::getInstance(), game::currentApplication());

    // Loading it again (as a second class would) neither calls the entry
    // function again nor replaces the backend.
    eng::Application* first = game::currentApplication();
    eng::HostCallBackend* backend = eng::JniHelper::getBackend();
    eng::jni::startUp(jvm().vm());
    EXPECT_EQ(game::currentApplication(), first);
    EXPECT_EQ(eng::JniHelper::getBackend(), backend);
}

TEST_F(JvmFixture, SecondEntryCallReplacesAndDeletesTheApplication) {
    eng::Application* first = game::currentApplication();
    ASSERT_NE(first, nullptr);
    Surface surface;
    ASSERT_TRUE(surface.launch());
    eng::AudioEngine* audio = eng::AudioEngine::getInstance();
    ASSERT_TRUE(audio->isBackgroundMusicPlaying());

    eng::applicationEntry();
    eng::Application* second = game::currentApplication();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(eng::Application::getInstance(), second);
    // The first object's destructor ended the audio engine.
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
}

TEST_F(JvmFixture, HostCallsFromAThreadOfItsOwnReachJava) {
    std::thread worker([] {
        BridgeClass::rateUs();
        BridgeClass::shareImage();
    });
    worker.join();
    EXPECT_EQ(jvm().takeCalls(), (std::vector<std::string>{"rateUs", "shareImage(imageNameToSave.png)"}));
}

struct JavaCall {
    void (*operation)();
    const char* noted;
};

const JavaCall kJavaCalls[] = {
    {&BridgeClass::showBannerAd, "showBannerAd"},
    {&BridgeClass::hideBannerAd, "hideBannerAd"},
    {&BridgeClass::showFullScreenAd, "ShowFullScreenAd"},
    {&BridgeClass::requestFullScreenAd, "requestFullScreenAd"},
    {&BridgeClass::requestRewardedVideo, "requestRewardedVideo"},
    {&BridgeClass::showRewardedVideo, "ShowRewardedVideo"},
    {&BridgeClass::moreApps, "moreApps"},
    {&BridgeClass::rateUs, "rateUs"},
    {&BridgeClass::exitGameAdPopup, "exitGameAdPopup"},
    {&BridgeClass::shareImage, "shareImage(imageNameToSave.png)"},
};

TEST_F(JvmFixture, EveryBridgeOperationReachesJava) {
    for (const JavaCall& call : kJavaCalls) {
        call.operation();
        EXPECT_FALSE(jvm().pendingException()) << call.noted;
        EXPECT_EQ(jvm().takeCalls(), std::vector<std::string>{call.noted});
    }
}

TEST_F(JvmFixture, ConnectivityTestAsksJava) {
    jclass c = jvm().env()->FindClass(ConnectivityClassName);
    ASSERT_NE(c, nullptr);
    jmethodID set = jvm().env()->GetStaticMethodID(c, "setConnected", "(Z)V");
    jmethodID asked = jvm().env()->GetStaticMethodID(c, "questionsAsked", "()I");
    const jint before = jvm().env()->CallStaticIntMethod(c, asked);

    jvm().env()->CallStaticVoidMethod(c, set, JNI_TRUE);
    EXPECT_TRUE(BridgeClass::isConnectedToInternet());
    jvm().env()->CallStaticVoidMethod(c, set, JNI_FALSE);
    EXPECT_FALSE(BridgeClass::isConnectedToInternet());
    // Offline, the video router warns and clears the result.
    LoadingVideo::createScene(21, true);
    EXPECT_EQ(eng::getMessageBoxRecords().size(), 1u);
    jvm().env()->CallStaticVoidMethod(c, set, JNI_TRUE);

    EXPECT_EQ(jvm().env()->CallStaticIntMethod(c, asked) - before, 3);
    EXPECT_FALSE(jvm().pendingException());
    jvm().env()->DeleteLocalRef(c);
}

TEST_F(JvmFixture, JavaCallsTheNativeEntryPoints) {
    // The rewarded video was watched.
    EXPECT_FALSE(storedBool("isVideoCompleted", false));
    jvm().callActivity("videoWatched");
    EXPECT_TRUE(storedBool("isVideoCompleted", false));

    // A resize changes nothing.
    const auto globals = game::reportGlobals();
    jvm().callActivity("viewResized");
    EXPECT_EQ(game::reportGlobals(), globals);
    EXPECT_TRUE(jvm().takeCalls().empty());

    // The back key on the level map routes to the main screen; the run goes on.
    keyBackPopupAction = 0;
    jvm().callActivity("backPressed");
    EXPECT_FALSE(eng::Director::getInstance()->isEnded());
}

// In the child: launch, play up to the main screen, then the host's back
// key. Returning at all is a failure; each way out has its own status.
void backKeyOnTheMainScreen(jvmtest::Jvm& jvm) {
    Surface surface;
    if (!surface.launch()) std::exit(3);
    if (!Surface::runToMainScreen(10.0)) std::exit(4);
    if (keyBackPopupAction != -1) std::exit(5);
    jvm.callActivity("backPressed");
    std::exit(6);
}

TEST_F(JvmFixture, BackKeyOnTheMainScreenEndsTheProcessWithStatusZero) {
    // A child process of its own (this program again), with its own JVM.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(backKeyOnTheMainScreen(jvm()), ::testing::ExitedWithCode(0),
                "back key on the main screen(.|\n)*the director has ended: leaving the process"
                "(.|\n)*exit: application object deleted, audio engine ended");
}

}  // namespace
