/*
 * Checks that a logged message reaches the registered sinks and stderr with the right level, tag
 * and text. The fixture registers a sink that stores each message, and the tests compare that
 * list, or captured stderr, with what was logged. Sinks and the stderr level outlast a single
 * test, so each test has to remove its sinks and put the level back to Debug. The later tests
 * cover sinks that log themselves and two threads logging at once.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "engine/platform/Log.h"

namespace {

using eng::LogLevel;

struct Captured {
    LogLevel level;
    std::string tag;
    std::string line;
};

class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        sink_ = eng::addLogSink([this](LogLevel level, const std::string& tag, const std::string& line) {
            // In the two-thread test this sink can be called from either thread. The tests read
            // lines_ without the lock, which works because the threads are joined first.
            std::lock_guard<std::mutex> lock(mutex_);
            lines_.push_back({level, tag, line});
        });
    }
    // The sink holds this, so it must be gone before the fixture is destroyed.
    void TearDown() override { eng::removeLogSink(sink_); }

    int sink_ = 0;
    std::mutex mutex_;
    std::vector<Captured> lines_;
};

TEST_F(LogTest, SinkGetsLevelTagAndFormattedText) {
    eng::logMessage(LogLevel::Warn, "files", "missing %s (%d tries)", "a.png", 3);
    eng::log("plain %.2f", 1.5);
    ASSERT_EQ(lines_.size(), 2u);
    EXPECT_EQ(lines_[0].level, LogLevel::Warn);
    EXPECT_EQ(lines_[0].tag, "files");
    EXPECT_EQ(lines_[0].line, "missing a.png (3 tries)");
    EXPECT_EQ(lines_[1].level, LogLevel::Info);
    EXPECT_EQ(lines_[1].tag, "engine");
    EXPECT_EQ(lines_[1].line, "plain 1.50");
}

TEST_F(LogTest, StderrLineHasLevelAndTagPrefix) {
    const struct {
        LogLevel level;
        const char* expected;
    } cases[] = {
        {LogLevel::Debug, "[debug] t: x\n"},
        {LogLevel::Info, "[info] t: x\n"},
        {LogLevel::Warn, "[warn] t: x\n"},
        {LogLevel::Error, "[error] t: x\n"},
    };
    for (const auto& c : cases) {
        ::testing::internal::CaptureStderr();
        eng::logMessage(c.level, "t", "x");
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.expected);
    }
}

TEST_F(LogTest, StderrLevelFiltersTheTerminalButNotTheSinks) {
    eng::setStderrLogLevel(LogLevel::Warn);
    ::testing::internal::CaptureStderr();
    eng::logMessage(LogLevel::Info, "t", "quiet");
    eng::logMessage(LogLevel::Error, "t", "loud");
    const std::string err = ::testing::internal::GetCapturedStderr();
    // Restored before the checks, because a failing ASSERT returns at once and would leave the
    // level at Warn for later tests.
    eng::setStderrLogLevel(LogLevel::Debug);
    EXPECT_EQ(err, "[error] t: loud\n");
    ASSERT_EQ(lines_.size(), 2u);
    EXPECT_EQ(lines_[0].line, "quiet");
}

TEST_F(LogTest, LongTextsAndTrailingNewlines) {
    const std::string longText(5000, 'q');
    // The "|end" marker shows that the tail of a 5000-character argument isn't cut off.
    eng::logMessage(LogLevel::Info, "t", "%s|end", longText.c_str());
    eng::logMessage(LogLevel::Info, "t", "ends with newlines\n\r\n");
    eng::logMessage(LogLevel::Info, nullptr, "no tag");
    ASSERT_EQ(lines_.size(), 3u);
    EXPECT_EQ(lines_[0].line, longText + "|end");
    EXPECT_EQ(lines_[1].line, "ends with newlines");
    EXPECT_EQ(lines_[2].tag, "");
}

TEST_F(LogTest, RemovedSinkHearsNothingAndIdsAreDistinct) {
    int heard = 0;
    const int a = eng::addLogSink([&](LogLevel, const std::string&, const std::string&) { ++heard; });
    // Adding 1 or 100 shows which sink heard what: "one" brings 101, "two" 201, and "three" must
    // add nothing.
    const int b = eng::addLogSink([&](LogLevel, const std::string&, const std::string&) { heard += 100; });
    EXPECT_NE(a, b);
    EXPECT_NE(a, sink_);
    eng::log("one");
    eng::removeLogSink(a);
    eng::log("two");
    eng::removeLogSink(b);
    eng::removeLogSink(b);  // twice is harmless
    eng::log("three");
    EXPECT_EQ(heard, 1 + 100 + 100);
    EXPECT_EQ(lines_.size(), 3u);
    // A null sink isn't registered and yields 0, the value sink_ holds before SetUp.
    EXPECT_EQ(eng::addLogSink(nullptr), 0);
}

TEST_F(LogTest, SinkThatLogsDoesNotRecurse) {
    int calls = 0;
    const int id = eng::addLogSink([&](LogLevel, const std::string& tag, const std::string&) {
        ++calls;
        if (tag == "outer") eng::logMessage(LogLevel::Info, "inner", "from a sink");
    });
    eng::logMessage(LogLevel::Info, "outer", "start");
    eng::removeLogSink(id);
    EXPECT_EQ(calls, 1);
    // A line logged from inside a sink reaches the terminal only.
    ASSERT_EQ(lines_.size(), 1u);
    EXPECT_EQ(lines_[0].tag, "outer");
}

TEST_F(LogTest, TwoThreadsLoggingKeepEveryLineWhole) {
    eng::setStderrLogLevel(LogLevel::Error);  // keep the terminal readable
    const int perThread = 2000;
    auto worker = [](const char* tag) {
        for (int i = 0; i < perThread; ++i) eng::logMessage(LogLevel::Info, tag, "line %d of %s", i, tag);
    };
    std::thread a(worker, "a");
    std::thread b(worker, "b");
    a.join();
    b.join();
    eng::setStderrLogLevel(LogLevel::Debug);

    ASSERT_EQ(lines_.size(), 2u * perThread);
    std::set<std::string> seen;
    for (const Captured& c : lines_) {
        EXPECT_EQ(c.line, "line " + c.line.substr(5, c.line.find(' ', 5) - 5) + " of " + c.tag);
        seen.insert(c.tag + c.line);
    }
    // The set drops duplicates, so 4000 distinct entries mean that no line was lost or repeated.
    EXPECT_EQ(seen.size(), 2u * perThread);
}

}  // namespace
