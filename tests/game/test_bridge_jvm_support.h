// A JVM for the game's bridge tests, started once per test program with the
// Java host of this program on its class path. The game's native entry
// points are loaded from their library through the host class, as the real
// activity loads the game.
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
#include "engine/platform/MessageBox.h"
#include "engine/platform/UserDefault.h"
#include "engine/run/Director.h"
#include "game/app/AppEntry.h"
#include "game/app/Globals.h"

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
        JavaVMOption options[1];
        options[0].optionString = classPath.data();
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = 1;
        args.options = options;
        args.ignoreUnrecognized = JNI_FALSE;
        if (JNI_CreateJavaVM(&vm_, reinterpret_cast<void**>(&env_), &args) != JNI_OK) {
            env_ = nullptr;
            return;
        }
        backend_ = std::make_unique<eng::JniHostBackend>(env_);
        loadGameLibrary();
    }

    void loadGameLibrary() {
        jclass c = activity();
        if (!c) return;
        jmethodID m = env_->GetStaticMethodID(c, "loadGameLibrary", "(Ljava/lang/String;)V");
        jstring path = env_->NewStringUTF(WR_GAME_NATIVES_LIBRARY);
        env_->CallStaticVoidMethod(c, m, path);
        loaded_ = !clearException();
        env_->DeleteLocalRef(path);
        env_->DeleteLocalRef(c);
    }

public:
    eng::JniHostBackend* backend() const { return backend_.get(); }
    bool libraryLoaded() const { return loaded_; }

private:
    JavaVM* vm_ = nullptr;
    JNIEnv* env_ = nullptr;
    std::unique_ptr<eng::JniHostBackend> backend_;
    bool loaded_ = false;
};

class JvmFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Jvm& jvm = Jvm::get();
        ASSERT_TRUE(jvm.ok()) << "no JVM";
        ASSERT_TRUE(jvm.libraryLoaded()) << "the game's native library did not load";
        eng::JniHelper::setBackend(jvm.backend());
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
        eng::JniHelper::setBackend(nullptr);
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
