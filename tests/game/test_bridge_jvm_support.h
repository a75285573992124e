// A JVM for the game's bridge tests, started once per test program with the
// Java host of this program on its class path and the game's library on its
// library path. First use of the activity class loads the game's library as
// the real activity does; the library's JNI_OnLoad installs the host backend
// and calls the entry function. The tests set up no backend of their own.
#pragma once

#include <gtest/gtest.h>
#include <jni.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "engine/platform/HostCalls.h"
#include "engine/platform/JniHostBackend.h"
#include "engine/platform/JniStartup.h"
#include "engine/platform/MessageBox.h"
#include "engine/platform/UserDefault.h"
#include "engine/run/Director.h"
#include "game/helpers/Globals.h"
#include "game/startup/AppEntry.h"

namespace jvmtest {

class Jvm {
public:
    static Jvm& get() {
        static Jvm jvm;
        return jvm;
    }

    JNIEnv* env() const { return env_; }
    bool ok() const { return env_ != nullptr; }

    jclass activity() {
        jclass c = env_->FindClass(AppActivityClassName);
        clearException();
        return c;
    }

    // Calls a static void method of the host activity from the Java side.
    void callActivity(const char* method, const char* signature = "()V") {
        jclass c = activity();
        ASSERT_NE(c, nullptr);
        jmethodID m = env_->GetStaticMethodID(c, method, signature);
        ASSERT_NE(m, nullptr) << method;
        env_->CallStaticVoidMethod(c, m);
        EXPECT_FALSE(clearException()) << method << " threw";
        env_->DeleteLocalRef(c);
    }

    // AppActivity.takeCalls() as strings.
    std::vector<std::string> takeCalls() {
        std::vector<std::string> out;
        jclass c = activity();
        jmethodID m = c ? env_->GetStaticMethodID(c, "takeCalls", "()[Ljava/lang/String;") : nullptr;
        if (!m) {  // a host that notes nothing
            clearException();
            if (c) env_->DeleteLocalRef(c);
            return out;
        }
        auto array = static_cast<jobjectArray>(env_->CallStaticObjectMethod(c, m));
        const jsize n = array ? env_->GetArrayLength(array) : 0;
        for (jsize i = 0; i < n; ++i) {
            auto s = static_cast<jstring>(env_->GetObjectArrayElement(array, i));
            const char* chars = env_->GetStringUTFChars(s, nullptr);
            out.emplace_back(chars);
            env_->ReleaseStringUTFChars(s, chars);
            env_->DeleteLocalRef(s);
        }
        if (array) env_->DeleteLocalRef(array);
        env_->DeleteLocalRef(c);
        return out;
    }

    bool clearException() {
        if (!env_->ExceptionCheck()) return false;
        env_->ExceptionDescribe();
        env_->ExceptionClear();
        return true;
    }

    bool pendingException() const { return env_->ExceptionCheck(); }

private:
    Jvm() {
        std::string classPath = std::string("-Djava.class.path=") + WR_GAME_JAVA_CLASS_PATH;
        std::string libraryPath = std::string("-Djava.library.path=") + WR_GAME_LIBRARY_DIR;
        JavaVMOption options[2];
        options[0].optionString = classPath.data();
        options[1].optionString = libraryPath.data();
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = 2;
        args.options = options;
        args.ignoreUnrecognized = JNI_FALSE;
        if (JNI_CreateJavaVM(&vm_, reinterpret_cast<void**>(&env_), &args) != JNI_OK) {
            env_ = nullptr;
            return;
        }
        // Looking up a static method initialises the class, whose static
        // block loads the library.
        jclass c = activity();
        if (!c) return;
        env_->GetStaticMethodID(c, "videoWatched", "()V");
        loaded_ = !clearException();
        env_->DeleteLocalRef(c);
    }

public:
    JavaVM* vm() const { return vm_; }
    bool libraryLoaded() const { return loaded_; }

private:
    JavaVM* vm_ = nullptr;
    JNIEnv* env_ = nullptr;
    bool loaded_ = false;
};

class JvmFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Jvm& jvm = Jvm::get();
        ASSERT_TRUE(jvm.ok()) << "no JVM";
        ASSERT_TRUE(jvm.libraryLoaded()) << "the game's library did not load";
        ASSERT_EQ(eng::jni::javaVM(), jvm.vm()) << "the library's JNI_OnLoad did not keep the VM";
        eng::Director::reset();
        game::resetGlobals();
        dataDir_ = std::filesystem::temp_directory_path() /
                   ("wr-app-jvm-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
        std::filesystem::create_directories(dataDir_);
        eng::FileUtils::getInstance()->setWritablePath(dataDir_.string());
        eng::UserDefault::getInstance()->reset();
        eng::clearMessageBoxRecords();
        jvm.takeCalls();
    }

    void TearDown() override {
        eng::Director::reset();
        game::resetGlobals();
        std::error_code ignored;
        std::filesystem::remove_all(dataDir_, ignored);
    }

    static bool storedBool(const std::string& key, bool fallback) {
        eng::UserDefault::getInstance()->reset();
        return eng::UserDefault::getInstance()->getBoolForKey(key, fallback);
    }

    Jvm& jvm() { return Jvm::get(); }

private:
    static int& counter() {
        static int n = 0;
        return n;
    }
    std::filesystem::path dataDir_;
};

}  // namespace jvmtest
