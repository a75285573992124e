/*
 * Tests host calls without a JVM: JniHelper passes lookups and calls to whichever backend is
 * installed, here mostly a TableHostBackend whose handlers are lambdas. A call takes three steps:
 * getStaticMethodInfo fills a HostMethodInfo, a callStatic method uses it, and deleteLocalRef
 * gives the class reference back. The table records the calls it carries out and counts live class
 * references, so tests can show that a skipped call left no trace and that no reference leaked.
 * The backend is global state, set in SetUp and reset in TearDown.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/HostCalls.h"
#include "engine/platform/JniHostBackend.h"
#include "engine/platform/Log.h"
#include "engine/platform/TableHostBackend.h"

namespace {

using eng::HostMethodInfo;
using eng::JniHelper;

const char* const kActivity = "com/example/Host";
const char* const kConnectivity = "com/example/Net";

class HostCallsTest : public ::testing::Test {
protected:
    void SetUp() override {
        JniHelper::setBackend(&table_);
        // The table asks this lambda for the time, so a test sets the timestamp of a call by
        // assigning now_ before it.
        table_.setClock([this] { return now_; });
        sink_ = eng::addLogSink([this](eng::LogLevel level, const std::string& tag, const std::string& line) {
            if (tag == "host" || tag == "jni") lines_.push_back({level, line});
        });
    }
    void TearDown() override {
        eng::removeLogSink(sink_);
        // The backend is a plain pointer to table_, which dies with the fixture, so it is reset
        // first.
        JniHelper::setBackend(nullptr);
    }

    // Looks a method up, calls it the way the game's bridge does and deletes the class reference.
    bool callVoid(const char* cls, const char* name, const char* sig, const std::string* arg = nullptr) {
        HostMethodInfo info;
        // False means only that the lookup missed; a call that the backend skips afterwards still
        // returns true.
        if (!JniHelper::getStaticMethodInfo(info, cls, name, sig)) return false;
        if (arg) {
            JniHelper::callStaticVoidMethod(info, *arg);
        } else {
            JniHelper::callStaticVoidMethod(info);
        }
        JniHelper::deleteLocalRef(info);
        return true;
    }

    // Keeps the level beside the text, because some tests check that a miss is logged at Debug.
    struct Line {
        eng::LogLevel level;
        std::string text;
    };

    eng::TableHostBackend table_;
    double now_ = 0.0;
    int sink_ = 0;
    std::vector<Line> lines_;
};

TEST_F(HostCallsTest, FoundMethodsAreCalledAndRecordedWithTheClock) {
    std::vector<std::string> heard;
    // Handlers get a pointer: null for "()V", and the string for the signature that takes one.
    table_.registerStaticVoid(kActivity, "showBannerAd", "()V", [&](const std::string* arg) {
        heard.push_back(arg ? "arg?" : "showBannerAd");
    });
    table_.registerStaticVoid(kActivity, "shareImage", "(Ljava/lang/String;)V", [&](const std::string* arg) {
        heard.push_back(arg ? "share " + *arg : "share without argument");
    });

    now_ = 1.5;
    EXPECT_TRUE(callVoid(kActivity, "showBannerAd", "()V"));
    now_ = 2.25;
    const std::string file = "imageNameToSave.png";
    EXPECT_TRUE(callVoid(kActivity, "shareImage", "(Ljava/lang/String;)V", &file));

    EXPECT_EQ(heard, (std::vector<std::string>{"showBannerAd", "share imageNameToSave.png"}));
    const auto calls = table_.getCalls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].classPath, kActivity);
    EXPECT_EQ(calls[0].methodName, "showBannerAd");
    EXPECT_EQ(calls[0].signature, "()V");
    EXPECT_FALSE(calls[0].argument.has_value());
    // Exact comparison works here because 1.5 and 2.25 have exact binary forms.
    EXPECT_EQ(calls[0].time, 1.5);
    EXPECT_EQ(calls[1].argument.value_or("<none>"), "imageNameToSave.png");
    EXPECT_EQ(calls[1].time, 2.25);
    EXPECT_EQ(table_.getLiveClassRefs(), 0);
}

TEST_F(HostCallsTest, BooleanMethodAnswersWhatTheHandlerSays) {
    bool connected = true;
    // The handler captures connected by reference, so the loop changes its answer without
    // registering it again.
    table_.registerStaticBoolean(kConnectivity, "isConnectedToInternet", "()Z", [&] { return connected; });
    for (const bool expected : {true, false, true}) {
        connected = expected;
        HostMethodInfo info;
        ASSERT_TRUE(JniHelper::getStaticMethodInfo(info, kConnectivity, "isConnectedToInternet", "()Z"));
        EXPECT_EQ(JniHelper::callStaticBooleanMethod(info), expected);
        JniHelper::deleteLocalRef(info);
    }
    EXPECT_EQ(table_.getCalls().size(), 3u);
    // A null handler still counts as registered: the lookup succeeds and the call answers false.
    table_.registerStaticBoolean(kConnectivity, "alwaysNo", "()Z", nullptr);
    HostMethodInfo info;
    ASSERT_TRUE(JniHelper::getStaticMethodInfo(info, kConnectivity, "alwaysNo", "()Z"));
    EXPECT_FALSE(JniHelper::callStaticBooleanMethod(info));
    JniHelper::deleteLocalRef(info);
}

TEST_F(HostCallsTest, LookupsThatMissAreSkippedWithOneDebugLine) {
    table_.registerStaticVoid(kActivity, "rateUs", "()V", nullptr);
    // Class, name and signature must all match exactly. Null parts have to end as ordinary misses
    // too, not as crashes.
    const struct {
        const char* cls;
        const char* name;
        const char* sig;
    } misses[] = {
        {kActivity, "rateus", "()V"},                    // names are case sensitive
        {kActivity, "rateUs", "(Ljava/lang/String;)V"},  // the signature is part of the name
        {kActivity, "rateUs", "()Z"},
        {"com/example/Other", "rateUs", "()V"},
        {"com.example.Host", "rateUs", "()V"},  // dotted, not slash separated
        {kActivity, "", "()V"},
        {nullptr, "rateUs", "()V"},
        {kActivity, nullptr, nullptr},
    };
    for (const auto& m : misses) {
        lines_.clear();
        HostMethodInfo info;
        EXPECT_FALSE(JniHelper::getStaticMethodInfo(info, m.cls, m.name, m.sig))
            << (m.name ? m.name : "null");
        // An ASSERT, because the next line indexes the vector. The count is taken before the calls
        // below, which may log as well.
        ASSERT_EQ(lines_.size(), 1u);
        EXPECT_EQ(lines_[0].level, eng::LogLevel::Debug);
        // Calling through an unfilled info is a bug in the caller, but must not reach the host.
        JniHelper::callStaticVoidMethod(info);
        EXPECT_FALSE(JniHelper::callStaticBooleanMethod(info));
    }
    EXPECT_TRUE(table_.getCalls().empty());
    // A lookup that misses must not leave a counted reference behind, as its caller has nothing to
    // delete.
    EXPECT_EQ(table_.getLiveClassRefs(), 0);
}

TEST_F(HostCallsTest, NoBackendMeansEveryLookupMisses) {
    JniHelper::setBackend(nullptr);
    EXPECT_EQ(JniHelper::getBackend(), nullptr);
    HostMethodInfo info;
    EXPECT_FALSE(JniHelper::getStaticMethodInfo(info, kActivity, "moreApps", "()V"));
    ASSERT_EQ(lines_.size(), 1u);
    EXPECT_EQ(lines_[0].level, eng::LogLevel::Debug);
    // With no backend, calling and deleting through an unfilled info have to return without doing
    // anything harmful.
    JniHelper::callStaticVoidMethod(info, "x");
    JniHelper::deleteLocalRef(info);
}

TEST_F(HostCallsTest, MethodUnregisteredAfterLookupIsSkipped) {
    int calls = 0;
    table_.registerStaticVoid(kActivity, "moreApps", "()V", [&](const std::string*) { ++calls; });
    HostMethodInfo info;
    ASSERT_TRUE(JniHelper::getStaticMethodInfo(info, kActivity, "moreApps", "()V"));
    // The first call removes the entry and returns true; the second finds nothing and returns
    // false.
    EXPECT_TRUE(table_.unregister(kActivity, "moreApps", "()V"));
    EXPECT_FALSE(table_.unregister(kActivity, "moreApps", "()V"));
    lines_.clear();
    // The info was filled while the method existed, so the table has to check its entries again at
    // call time instead of relying on the earlier lookup.
    JniHelper::callStaticVoidMethod(info);
    JniHelper::deleteLocalRef(info);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(table_.getCalls().empty());
    EXPECT_EQ(lines_.size(), 1u);
    // The class reference belongs to the info and not to the entry, so it can still be given back
    // after the method is gone.
    EXPECT_EQ(table_.getLiveClassRefs(), 0);
    EXPECT_FALSE(callVoid(kActivity, "moreApps", "()V"));
}

TEST_F(HostCallsTest, MismatchedCallsAreSkipped) {
    int voidCalls = 0;
    int boolCalls = 0;
    table_.registerStaticVoid(kActivity, "hideBannerAd", "()V", [&](const std::string*) { ++voidCalls; });
    table_.registerStaticVoid(kActivity, "shareImage", "(Ljava/lang/String;)V",
                              [&](const std::string*) { ++voidCalls; });
    table_.registerStaticBoolean(kConnectivity, "isConnectedToInternet", "()Z",
                                 [&] { return ++boolCalls, true; });

    HostMethodInfo noArg, withArg, boolean;
    ASSERT_TRUE(JniHelper::getStaticMethodInfo(noArg, kActivity, "hideBannerAd", "()V"));
    ASSERT_TRUE(JniHelper::getStaticMethodInfo(withArg, kActivity, "shareImage", "(Ljava/lang/String;)V"));
    ASSERT_TRUE(JniHelper::getStaticMethodInfo(boolean, kConnectivity, "isConnectedToInternet", "()Z"));
    lines_.clear();
    // Each of these four calls breaks the looked-up signature in one way: an argument for "()V",
    // none for the String method, a void call on "()Z" and a boolean call on "()V". Each logs one
    // line, runs no handler and leaves no record.
    JniHelper::callStaticVoidMethod(noArg, "unexpected");
    JniHelper::callStaticVoidMethod(withArg);
    JniHelper::callStaticVoidMethod(boolean);
    EXPECT_FALSE(JniHelper::callStaticBooleanMethod(noArg));
    EXPECT_EQ(voidCalls, 0);
    EXPECT_EQ(boolCalls, 0);
    EXPECT_EQ(lines_.size(), 4u);
    EXPECT_TRUE(table_.getCalls().empty());
    for (HostMethodInfo* info : {&noArg, &withArg, &boolean}) JniHelper::deleteLocalRef(*info);
    EXPECT_EQ(table_.getLiveClassRefs(), 0);
}

TEST_F(HostCallsTest, ClassReferencesAreCountedUntilDeleted) {
    table_.registerStaticVoid(kActivity, "rateUs", "()V", nullptr);
    HostMethodInfo a, b;
    // Every successful lookup takes its own reference, even for the same class and method, hence
    // the count of 2.
    ASSERT_TRUE(JniHelper::getStaticMethodInfo(a, kActivity, "rateUs", "()V"));
    ASSERT_TRUE(JniHelper::getStaticMethodInfo(b, kActivity, "rateUs", "()V"));
    EXPECT_EQ(table_.getLiveClassRefs(), 2);
    JniHelper::deleteLocalRef(a);
    EXPECT_EQ(table_.getLiveClassRefs(), 1);
    // Deleting also nulls the field, which leaves the second delete of the same info with nothing
    // to give back.
    EXPECT_EQ(a.classRef, nullptr);
    lines_.clear();
    JniHelper::deleteLocalRef(a);  // twice: logged, the count stays right
    EXPECT_EQ(lines_.size(), 1u);
    EXPECT_EQ(table_.getLiveClassRefs(), 1);
    JniHelper::deleteLocalRef(b);
    EXPECT_EQ(table_.getLiveClassRefs(), 0);
}

TEST_F(HostCallsTest, HandlersMayCallTheHostAgainAndReRegistrationReplaces) {
    // This handler looks up and calls another method while the table is still inside the first
    // call, so the table must tolerate being entered again.
    table_.registerStaticVoid(kActivity, "ShowRewardedVideo", "()V", [&](const std::string*) {
        callVoid(kActivity, "requestRewardedVideo", "()V");
    });
    int first = 0;
    int second = 0;
    table_.registerStaticVoid(kActivity, "requestRewardedVideo", "()V", [&](const std::string*) { ++first; });
    // The same class, name and signature replace the earlier handler: only second goes up.
    table_.registerStaticVoid(kActivity, "requestRewardedVideo", "()V",
                              [&](const std::string*) { ++second; });
    EXPECT_TRUE(callVoid(kActivity, "ShowRewardedVideo", "()V"));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    const auto calls = table_.getCalls();
    ASSERT_EQ(calls.size(), 2u);
    // The outer call comes first although the inner one finishes before it, so a call is recorded
    // before its handler runs.
    EXPECT_EQ(calls[0].methodName, "ShowRewardedVideo");
    EXPECT_EQ(calls[1].methodName, "requestRewardedVideo");
    table_.clearCalls();
    EXPECT_TRUE(table_.getCalls().empty());
}

TEST_F(HostCallsTest, InfoFromAnotherTableIsNotCalled) {
    eng::TableHostBackend other;
    int calls = 0;
    other.registerStaticVoid(kActivity, "moreApps", "()V", [&](const std::string*) { ++calls; });
    // Adding 100 instead of 1 makes it visible in calls which table's handler ran.
    table_.registerStaticVoid(kActivity, "moreApps", "()V", [&](const std::string*) { calls += 100; });
    HostMethodInfo info;
    ASSERT_TRUE(other.findStaticMethod(kActivity, "moreApps", "()V", info));
    // The info was filled by other, so this table must refuse it even though it has a method with
    // the same class, name and signature.
    table_.callStaticVoid(info);
    EXPECT_EQ(calls, 0);
    other.callStaticVoid(info);
    EXPECT_EQ(calls, 1);
    // Given back to the table that handed it out.
    other.deleteLocalRef(info);
}

TEST_F(HostCallsTest, DestroyedTableStopsBeingTheBackend) {
    {
        // Leaving the block destroys the installed backend, which must then withdraw itself, or
        // JniHelper would keep a dangling pointer. The fixture's table is not put back.
        eng::TableHostBackend scoped;
        JniHelper::setBackend(&scoped);
    }
    EXPECT_EQ(JniHelper::getBackend(), nullptr);
}

TEST_F(HostCallsTest, JniBackendWithoutAVmMissesQuietly) {
    // The casts pick the constructor; a bare nullptr would fit both pointer types.
    eng::JniHostBackend withoutVm(static_cast<JavaVM*>(nullptr));
    eng::JniHostBackend withoutEnv(static_cast<JNIEnv*>(nullptr));
    for (eng::JniHostBackend* backend : {&withoutVm, &withoutEnv}) {
        JniHelper::setBackend(backend);
        HostMethodInfo info;
        EXPECT_FALSE(JniHelper::getStaticMethodInfo(info, kActivity, "moreApps", "()V"));
        // With neither a VM nor an environment to use, the call must return before it touches the
        // JNI.
        JniHelper::callStaticVoidMethod(info);
    }
}

}  // namespace
