// Host calls through a real JVM: the Java host classes from tests/java are
// loaded into a VM started in this process, and every host method the game
// uses is called by name and JNI signature through the JNI backend.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <jni.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/HostCalls.h"
#include "engine/platform/JniHostBackend.h"
#include "engine/platform/Log.h"

namespace {

using eng::HostMethodInfo;
using eng::JniHelper;

// FindClass gets these names as they are, so the macros have to supply them in slash form.
const char* const kActivity = WR_JVM_ACTIVITY_CLASS;
const char* const kConnectivity = WR_JVM_CONNECTIVITY_CLASS;

// One VM per process: the JNI allows no second one after the first.
JavaVM* startVm() {
    // The static local runs the lambda once. A failed start is remembered as well: later calls get
    // the same null, and each test then stops at the ASSERT in SetUp.
    static JavaVM* vm = [] {
        // The option below keeps a raw pointer into this string; being static, it outlives the
        // lambda.
        static std::string classPath = std::string("-Djava.class.path=") + WR_JAVA_CLASS_PATH;
        JavaVMOption options[2];
        options[0].optionString = &classPath[0];
        // Makes the VM check how native code uses the JNI and print what it finds, which the test
        // with OutputCapture searches for.
        options[1].optionString = const_cast<char*>("-Xcheck:jni");
        JavaVMInitArgs args;
        args.version = JNI_VERSION_1_8;
        args.nOptions = 2;
        args.options = options;
        // An option the VM doesn't know makes the start fail instead of being dropped silently.
        args.ignoreUnrecognized = JNI_FALSE;
        JavaVM* made = nullptr;
        JNIEnv* env = nullptr;
        if (JNI_CreateJavaVM(&made, reinterpret_cast<void**>(&env), &args) != JNI_OK)
            return static_cast<JavaVM*>(nullptr);
        return made;
    }();
    return vm;
}

// Collects what the VM prints to stdout and stderr (where -Xcheck:jni reports
// misuse) while it is alive.
class OutputCapture {
public:
    OutputCapture() {
        char pattern[] = "/tmp/wr-jvm-out-XXXXXX";
        // mkstemp fills in the X characters and opens the file, so the name is copied only
        // afterwards.
        fd_ = mkstemp(pattern);
        path_ = pattern;
        // Text buffered before this point belongs to the real output; unflushed, it would end up
        // in the file.
        fflush(stdout);
        fflush(stderr);
        // These duplicates keep the original targets open, so that finish() can put them back.
        savedOut_ = dup(1);
        savedErr_ = dup(2);
        dup2(fd_, 1);
        dup2(fd_, 2);
    }
    // Call it once per object: it closes the descriptors the constructor opened and deletes the
    // file.
    std::string finish() {
        // Flushed while 1 and 2 still lead to the file, so that buffered text is part of the
        // result.
        fflush(stdout);
        fflush(stderr);
        dup2(savedOut_, 1);
        dup2(savedErr_, 2);
        close(savedOut_);
        close(savedErr_);
        close(fd_);
        // A new stream reads from the start, whereas fd_ has moved along with the writes.
        std::ifstream in(path_, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        unlink(path_.c_str());
        return text;
    }

private:
    int fd_ = -1;
    int savedOut_ = -1;
    int savedErr_ = -1;
    std::string path_;
};

class JvmHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        vm_ = startVm();
        ASSERT_NE(vm_, nullptr) << "the JVM did not start with class path " << WR_JAVA_CLASS_PATH;
        // GetEnv yields the environment of the calling thread. A JNIEnv is valid only on its own
        // thread, so worker threads in the tests must not use env_.
        ASSERT_EQ(vm_->GetEnv(reinterpret_cast<void**>(&env_), JNI_VERSION_1_8), JNI_OK);
        backend_ = std::make_unique<eng::JniHostBackend>(vm_);
        JniHelper::setBackend(backend_.get());
        // All tests share one VM, so calls recorded on the Java side by an earlier test could
        // still be there.
        takeCalls();  // start from an empty list
        sink_ = eng::addLogSink([this](eng::LogLevel level, const std::string& tag, const std::string& line) {
            if (tag == "jni" || tag == "host") lines_.push_back({level, line});
        });
    }
    void TearDown() override {
        eng::removeLogSink(sink_);
        JniHelper::setBackend(nullptr);
        // TearDown also runs when SetUp stopped at an ASSERT, and env_ may then still be null. An
        // exception left pending would disturb the next test, which uses the same thread.
        if (env_) {
            EXPECT_FALSE(env_->ExceptionCheck());
        }
    }

    // The Java side's record of calls, read straight through the JNI.
    std::vector<std::string> takeCalls() {
        std::vector<std::string> out;
        jclass cls = env_->FindClass(kActivity);
        // A failed FindClass leaves an exception pending, and it has to be cleared before most
        // other JNI functions may be called.
        if (!cls) {
            env_->ExceptionDescribe();
            env_->ExceptionClear();
            ADD_FAILURE() << "host class " << kActivity << " not found";
            return out;
        }
        jmethodID take = env_->GetStaticMethodID(cls, "takeCalls", "()[Ljava/lang/String;");
        auto array = static_cast<jobjectArray>(env_->CallStaticObjectMethod(cls, take));
        // Checked before the array is touched: GetArrayLength must not be called with an exception
        // pending. After a throw array is null, n becomes 0 and the result is empty.
        if (env_->ExceptionCheck()) {
            env_->ExceptionDescribe();
            env_->ExceptionClear();
            ADD_FAILURE() << "takeCalls threw";
        }
        const jsize n = array ? env_->GetArrayLength(array) : 0;
        for (jsize i = 0; i < n; ++i) {
            auto s = static_cast<jstring>(env_->GetObjectArrayElement(array, i));
            // The bytes are modified UTF-8, which equals ordinary UTF-8 except for the zero
            // character and characters above U+FFFF.
            const char* chars = env_->GetStringUTFChars(s, nullptr);
            out.emplace_back(chars);
            env_->ReleaseStringUTFChars(s, chars);
            // This thread runs native code and doesn't return to Java, which would free local
            // references, so each one is deleted by hand.
            env_->DeleteLocalRef(s);
        }
        if (array) env_->DeleteLocalRef(array);
        env_->DeleteLocalRef(cls);
        return out;
    }

    // Sets the answer that isConnectedToInternet gives. It goes straight through env_, so the
    // backend under test has no part in it.
    void setConnected(bool connected) {
        jclass cls = env_->FindClass(kConnectivity);
        ASSERT_NE(cls, nullptr);
        jmethodID set = env_->GetStaticMethodID(cls, "setConnected", "(Z)V");
        env_->CallStaticVoidMethod(cls, set, connected ? JNI_TRUE : JNI_FALSE);
        EXPECT_FALSE(env_->ExceptionCheck());
        env_->DeleteLocalRef(cls);
    }

    struct Line {
        eng::LogLevel level;
        std::string text;
    };

    JavaVM* vm_ = nullptr;
    JNIEnv* env_ = nullptr;
    // Owned by the fixture, while JniHelper holds only the plain pointer, which TearDown resets
    // before this is destroyed.
    std::unique_ptr<eng::JniHostBackend> backend_;
    int sink_ = 0;
    std::vector<Line> lines_;
};

TEST_F(JvmHostTest, EveryHostMethodIsFoundAndCalled) {
    const std::vector<std::string> names = {
        "showBannerAd",         "hideBannerAd",      "ShowFullScreenAd", "requestFullScreenAd",
        "requestRewardedVideo", "ShowRewardedVideo", "moreApps",         "rateUs",
        "exitGameAdPopup"};
    for (const std::string& name : names) {
        HostMethodInfo info;
        ASSERT_TRUE(JniHelper::getStaticMethodInfo(info, kActivity, name.c_str(), "()V")) << name;
        EXPECT_NE(info.classRef, nullptr);
        EXPECT_NE(info.methodRef, nullptr);
        JniHelper::callStaticVoidMethod(info);
        JniHelper::deleteLocalRef(info);
        EXPECT_EQ(info.classRef, nullptr);
    }
    HostMethodInfo share;
    ASSERT_TRUE(JniHelper::getStaticMethodInfo(share, kActivity, "shareImage", "(Ljava/lang/String;)V"));
    JniHelper::callStaticVoidMethod(share, "imageNameToSave.png");
    JniHelper::deleteLocalRef(share);

    // The Java side records the bare method name for calls without arguments and adds the argument
    // in parentheses for shareImage, in call order.
    std::vector<std::string> expected = names;
    expected.push_back("shareImage(imageNameToSave.png)");
    EXPECT_EQ(takeCalls(), expected);
    EXPECT_TRUE(lines_.empty());
}

TEST_F(JvmHostTest, StringArgumentArrivesUnchanged) {
    // An empty string, a plain name, non-ASCII text and a long string. The non-ASCII characters
    // all lie below U+FFFF, where the JNI's encoding and UTF-8 agree.
    const std::string args[] = {"", "imageNameToSave.png", "with space and ünïcödé 文字.png",
                                std::string(2000, 'x')};
    HostMethodInfo share;
    ASSERT_TRUE(JniHelper::getStaticMethodInfo(share, kActivity, "shareImage", "(Ljava/lang/String;)V"));
    // One lookup serves all four calls; the info stays usable until deleteLocalRef.
    for (const std::string& arg : args) JniHelper::callStaticVoidMethod(share, arg);
    JniHelper::deleteLocalRef(share);
    const std::vector<std::string> calls = takeCalls();
    // An ASSERT, because the loop below uses the same index for calls and args.
    ASSERT_EQ(calls.size(), std::size(args));
    for (size_t i = 0; i < calls.size(); ++i) EXPECT_EQ(calls[i], "shareImage(" + args[i] + ")");
}

TEST_F(JvmHostTest, MissingClassesAndMethodsAreSkippedWithoutAPendingException) {
    // Some rows fail at the class and others at the method. The JNI treats the return type as part
    // of the signature, so "()V" doesn't find a method declared as "()Z".
    const struct {
        const char* cls;
        const char* name;
        const char* sig;
    } misses[] = {
        {kActivity, "noSuchMethod", "()V"},
        {kActivity, "showBannerAd", "(I)V"},
        {kActivity, "showbannerad", "()V"},
        {kActivity, "shareImage", "()V"},
        {kActivity, "showBannerAd", "not a signature"},
        {"com/nowhere/NoSuchActivity", "showBannerAd", "()V"},
        {"com.wimbleroost.game.AppActivity", "showBannerAd", "()V"},
        {kConnectivity, "isConnectedToInternet", "()V"},
    };
    for (const auto& m : misses) {
        lines_.clear();
        HostMethodInfo info;
        EXPECT_FALSE(JniHelper::getStaticMethodInfo(info, m.cls, m.name, m.sig)) << m.cls << " " << m.name;
        // A failed JNI lookup raises a Java exception such as NoSuchMethodError; the backend has
        // to clear it, or the caller's next JNI call would run with it pending.
        EXPECT_FALSE(env_->ExceptionCheck()) << m.cls << " " << m.name;
        // This holds even when the class was found and only the method was missing, so a failed
        // lookup leaves the caller no reference to delete.
        EXPECT_EQ(info.classRef, nullptr);
        ASSERT_EQ(lines_.size(), 1u) << m.cls << " " << m.name;
        EXPECT_EQ(lines_[0].level, eng::LogLevel::Debug);
        JniHelper::callStaticVoidMethod(info);  // what a careless caller might do: ignored
    }
    // The VM is still usable and nothing was called.
    EXPECT_TRUE(takeCalls().empty());
}

TEST_F(JvmHostTest, BooleanMethodReturnsTheHostsAnswer) {
    // Covers a change in both directions and a repeated answer, so a value cached from an earlier
    // call would be noticed.
    for (const bool connected : {true, false, false, true}) {
        setConnected(connected);
        HostMethodInfo info;
        ASSERT_TRUE(JniHelper::getStaticMethodInfo(info, kConnectivity, "isConnectedToInternet", "()Z"));
        EXPECT_EQ(JniHelper::callStaticBooleanMethod(info), connected);
        JniHelper::deleteLocalRef(info);
    }
}

TEST_F(JvmHostTest, ExceptionInAHostMethodIsLoggedAndCleared) {
    HostMethodInfo info;
    ASSERT_TRUE(JniHelper::getStaticMethodInfo(info, kActivity, "throwingHostMethod", "()V"));
    // The lookup succeeds and the Java method itself throws. The backend has to take the
    // exception's message for its log line and clear the exception before returning.
    JniHelper::callStaticVoidMethod(info);
    EXPECT_FALSE(env_->ExceptionCheck());
    JniHelper::deleteLocalRef(info);
    ASSERT_EQ(lines_.size(), 1u);
    EXPECT_EQ(lines_[0].level, eng::LogLevel::Warn);
    EXPECT_NE(lines_[0].text.find("host method failed on purpose"), std::string::npos) << lines_[0].text;
    // The method's own entry is there, so the call did reach Java and was recorded before the
    // throw.
    EXPECT_EQ(takeCalls(), std::vector<std::string>{"throwingHostMethod"});
}

TEST_F(JvmHostTest, AnotherThreadIsAttachedOnItsFirstCall) {
    bool found = false;
    // The worker starts without a JNIEnv, so the backend has to get one from the VM for this
    // thread.
    std::thread worker([&] {
        HostMethodInfo info;
        found = JniHelper::getStaticMethodInfo(info, kActivity, "rateUs", "()V");
        if (found) {
            JniHelper::callStaticVoidMethod(info);
            JniHelper::deleteLocalRef(info);
        }
        // Detaches the calling thread, so it has to run inside the worker; a thread attached by
        // native code must detach before it ends.
        vm_->DetachCurrentThread();
    });
    // found is a plain bool written by the worker; the join makes it readable here without a race.
    worker.join();
    // A thread attached by the JNI sees the application class loader only
    // through the system loader, which is where the test put the classes.
    EXPECT_TRUE(found);
    EXPECT_EQ(takeCalls(), std::vector<std::string>{"rateUs"});
}

// An application class that the system class loader cannot see: a thread
// attached by native code finds it only through the class loader the
// backend was given.
TEST_F(JvmHostTest, AClassLoaderFindsWhatAnAttachedThreadCannot) {
    const char* const kHidden = "com/wimbleroost/loaded/LoaderOnly";
    jclass activity = env_->FindClass(kActivity);
    ASSERT_NE(activity, nullptr);
    // A Java helper that takes a directory and returns a class loader for it.
    jmethodID loaderFor =
        env_->GetStaticMethodID(activity, "loaderFor", "(Ljava/lang/String;)Ljava/lang/ClassLoader;");
    ASSERT_NE(loaderFor, nullptr);
    jstring dir = env_->NewStringUTF(WR_JAVA_LOADER_CLASS_PATH);
    jobject loader = env_->CallStaticObjectMethod(activity, loaderFor, dir);
    ASSERT_FALSE(env_->ExceptionCheck());
    ASSERT_NE(loader, nullptr);

    // Looks up and calls ping on a new thread each time and reports whether the lookup hit.
    const auto pingFromAnotherThread = [&] {
        bool found = false;
        std::thread worker([&] {
            HostMethodInfo info;
            found = JniHelper::getStaticMethodInfo(info, kHidden, "ping", "()V");
            if (found) {
                JniHelper::callStaticVoidMethod(info);
                JniHelper::deleteLocalRef(info);
            }
        });
        worker.join();
        return found;
    };
    // Has to miss before the loader is set, or the hit two lines below would prove nothing.
    EXPECT_FALSE(pingFromAnotherThread()) << "the class is on the class path after all";
    // loader is a local reference and so valid only on this thread. The next ping uses it from
    // another one, which means the backend must hold a reference that works across threads.
    backend_->setClassLoader(env_, loader);
    EXPECT_TRUE(pingFromAnotherThread());
    // A dotted name stays a mistake, loader or not.
    HostMethodInfo dotted;
    EXPECT_FALSE(JniHelper::getStaticMethodInfo(dotted, "com.wimbleroost.loaded.LoaderOnly", "ping", "()V"));
    EXPECT_FALSE(env_->ExceptionCheck());

    // The hidden class reports through a system property, which can be read here without loading
    // that class.
    jclass system = env_->FindClass("java/lang/System");
    jmethodID getProperty =
        env_->GetStaticMethodID(system, "getProperty", "(Ljava/lang/String;)Ljava/lang/String;");
    jstring key = env_->NewStringUTF("wr.loaderOnly.pings");
    auto pings = static_cast<jstring>(env_->CallStaticObjectMethod(system, getProperty, key));
    // getProperty returns null for a property that was never set, and GetStringUTFChars must not
    // be given null.
    ASSERT_NE(pings, nullptr);
    const char* chars = env_->GetStringUTFChars(pings, nullptr);
    // Exactly one: the first attempt missed and never reached ping, the second one did.
    EXPECT_STREQ(chars, "1");
    env_->ReleaseStringUTFChars(pings, chars);
    // In C++ the JNI reference types are distinct pointer types, and a braced list in a range for
    // needs one common type, hence the casts to jobject.
    for (jobject ref : {static_cast<jobject>(pings), static_cast<jobject>(key), static_cast<jobject>(system),
                        loader, static_cast<jobject>(dir), static_cast<jobject>(activity)}) {
        env_->DeleteLocalRef(ref);
    }
}

TEST_F(JvmHostTest, BackendMadeFromAnEnvironmentWorksToo) {
    eng::JniHostBackend fromEnv(env_);
    // Takes the place of the fixture's backend, which stays alive but gets no calls during this
    // test.
    JniHelper::setBackend(&fromEnv);
    HostMethodInfo info;
    ASSERT_TRUE(JniHelper::getStaticMethodInfo(info, kActivity, "moreApps", "()V"));
    JniHelper::callStaticVoidMethod(info);
    JniHelper::deleteLocalRef(info);
    // fromEnv is a local variable, so it is uninstalled before it goes out of scope.
    JniHelper::setBackend(nullptr);
    EXPECT_EQ(takeCalls(), std::vector<std::string>{"moreApps"});
}

TEST_F(JvmHostTest, TheBackendNeverTripsTheJniChecker) {
    // Created after SetUp, so the text covers the calls in the loop and not the JNI use of the
    // fixture.
    OutputCapture capture;
    const struct {
        const char* cls;
        const char* name;
        const char* sig;
        const char* arg;
    } calls[] = {
        {kActivity, "showBannerAd", "()V", nullptr},
        {kActivity, "shareImage", "(Ljava/lang/String;)V", "imageNameToSave.png"},
        {kActivity, "throwingHostMethod", "()V", nullptr},
        {kActivity, "noSuchMethod", "()V", nullptr},
        {"com/nowhere/Nope", "showBannerAd", "()V", nullptr},
        {kConnectivity, "isConnectedToInternet", "()Z", nullptr},
    };
    for (const auto& c : calls) {
        HostMethodInfo info;
        // The rows with an unknown method or class end here; they are in the list because a failed
        // lookup must not upset the checker either.
        if (!JniHelper::getStaticMethodInfo(info, c.cls, c.name, c.sig)) continue;
        // The last character of a signature is the return type when that is primitive or void:
        // "()Z" ends in Z, "(Ljava/lang/String;)V" in V.
        if (c.sig[std::strlen(c.sig) - 1] == 'Z') {
            JniHelper::callStaticBooleanMethod(info);
        } else if (c.arg) {
            JniHelper::callStaticVoidMethod(info, c.arg);
        } else {
            JniHelper::callStaticVoidMethod(info);
        }
        JniHelper::deleteLocalRef(info);
    }
    // Ends the capture before the expectations run, so that their failure messages reach the real
    // output.
    const std::string out = capture.finish();
    EXPECT_EQ(out.find("WARNING in native method"), std::string::npos) << out;
    EXPECT_EQ(out.find("FATAL ERROR"), std::string::npos) << out;
    // The missed lookups leave no entry, and neither does the connectivity query; the throwing
    // method does.
    EXPECT_EQ(takeCalls(), (std::vector<std::string>{"showBannerAd", "shareImage(imageNameToSave.png)",
                                                     "throwingHostMethod"}));
}

// Counts calls that arrive from Java. The entry point is a free function found by name, so it can
// reach only state at namespace scope.
int scaleCalls = 0;

}  // namespace

// The activity's native entry point as a game library exports it, and the
// mark that makes this program count as a library named "wrjvmtest".
#define WR_JNI_ENTRY2(cls, method) Java_##cls##_##method
// The extra layer expands its arguments before they are pasted. Used directly, ## would join the
// macro's own name, giving Java_WR_JVM_ACTIVITY_JNI_callScaleMyView, which the VM would never look
// for.
#define WR_JNI_ENTRY(cls, method) WR_JNI_ENTRY2(cls, method)
// The VM derives this symbol from the class and method names, so WR_JVM_ACTIVITY_JNI must be the
// class name in JNI symbol form. The jclass parameter shows that the Java method is static.
extern "C" JNIEXPORT void JNICALL WR_JNI_ENTRY(WR_JVM_ACTIVITY_JNI, callScaleMyView)(JNIEnv*, jclass) {
    ++scaleCalls;
}
// For a library linked into the program, the VM accepts no version below JNI_VERSION_1_8 here.
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad_wrjvmtest(JavaVM*, void*) { return JNI_VERSION_1_8; }

namespace {

TEST_F(JvmHostTest, JavaReachesTheProgramsNativeEntryPoints) {
    jclass cls = env_->FindClass(kActivity);
    ASSERT_NE(cls, nullptr);
    jmethodID load = env_->GetStaticMethodID(cls, "loadGame", "(Ljava/lang/String;)V");
    // A native method can be looked up before its code is bound; the VM binds it at the first
    // call, which is why loadGame only has to run before entry is called.
    jmethodID entry = env_->GetStaticMethodID(cls, "callScaleMyView", "()V");
    ASSERT_NE(load, nullptr);
    ASSERT_NE(entry, nullptr);
    jstring name = env_->NewStringUTF("wrjvmtest");
    env_->CallStaticVoidMethod(cls, load, name);
    // FAIL returns from the test at once, so the exception is printed and cleared first; otherwise
    // TearDown would report it a second time.
    if (env_->ExceptionCheck()) {
        env_->ExceptionDescribe();
        env_->ExceptionClear();
        FAIL() << "the program was not found as a built-in library";
    }
    env_->DeleteLocalRef(name);
    // scaleCalls lasts as long as the process, so the test compares with the earlier value and
    // still holds when it is repeated.
    const int before = scaleCalls;
    env_->CallStaticVoidMethod(cls, entry);
    EXPECT_FALSE(env_->ExceptionCheck());
    // The expectation above doesn't stop the test, so a pending exception is cleared before the
    // last JNI call; with none pending this does nothing.
    env_->ExceptionClear();
    EXPECT_EQ(scaleCalls, before + 1);
    env_->DeleteLocalRef(cls);
}

}  // namespace
