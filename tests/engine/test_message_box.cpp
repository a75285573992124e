/*
 * A box shown through MessageBox or showMessageBox becomes a record with title, message and time,
 * and goes to the installed handler; with no handler, the text goes to the log. Handler, clock and
 * record list are shared by the whole process, so the fixture clears them before and after each
 * test. Each test then shows boxes and reads the records back.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/platform/MessageBox.h"

namespace {

class MessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::clearMessageBoxRecords();
        eng::setMessageBoxHandler(nullptr);
        eng::setMessageBoxClock(nullptr);
        sink_ = eng::addLogSink([this](eng::LogLevel, const std::string& tag, const std::string& line) {
            // The log is shared with the rest of the engine, so lines with other tags are dropped
            // to keep the count exact.
            if (tag == "messagebox") lines_.push_back(line);
        });
    }
    void TearDown() override {
        // The sink captured this fixture, so it must go before the fixture is destroyed.
        eng::removeLogSink(sink_);
        eng::setMessageBoxHandler(nullptr);
        eng::setMessageBoxClock(nullptr);
        eng::clearMessageBoxRecords();
    }

    int sink_ = 0;
    std::vector<std::string> lines_;
};

TEST_F(MessageBoxTest, WithoutHandlerRecordsAndLogsOnce) {
    eng::MessageBox("SLOW or NO INTERNET\nPlease check your internet connection and try again...", "Whoops!");
    const auto records = eng::getMessageBoxRecords();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].title, "Whoops!");
    EXPECT_EQ(records[0].message,
              "SLOW or NO INTERNET\nPlease check your internet connection and try again...");
    // SetUp removed the clock, and without one a record gets time 0.
    EXPECT_EQ(records[0].time, 0.0);
    ASSERT_EQ(lines_.size(), 1u);
    EXPECT_NE(lines_[0].find("Whoops!"), std::string::npos);
    EXPECT_NE(lines_[0].find("SLOW or NO INTERNET"), std::string::npos);
}

TEST_F(MessageBoxTest, HandlerGetsTitleFirstAndTheClockTimesTheRecord) {
    std::vector<std::pair<std::string, std::string>> shown;
    eng::setMessageBoxHandler(
        [&](const std::string& title, const std::string& message) { shown.emplace_back(title, message); });
    // Captured by reference, so changing it moves the time of the next box. 12.5 and 13.0 are
    // exact in binary, which allows EXPECT_EQ.
    double now = 12.5;
    eng::setMessageBoxClock([&] { return now; });

    eng::showMessageBox("the text", "the title");
    now = 13.0;
    eng::MessageBox("second", "again");

    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], std::make_pair(std::string("the title"), std::string("the text")));
    EXPECT_EQ(shown[1], std::make_pair(std::string("again"), std::string("second")));
    const auto records = eng::getMessageBoxRecords();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].time, 12.5);
    EXPECT_EQ(records[1].time, 13.0);
    EXPECT_EQ(records[1].title, "again");
}

TEST_F(MessageBoxTest, NullTextsCountAsEmpty) {
    eng::MessageBox(nullptr, nullptr);
    const auto records = eng::getMessageBoxRecords();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].title, "");
    EXPECT_EQ(records[0].message, "");
}

TEST_F(MessageBoxTest, HandlerMayShowAnotherBox) {
    int depth = 0;
    eng::setMessageBoxHandler([&](const std::string& title, const std::string&) {
        // Boxes take the message first, handlers the title first. The depth guard keeps the
        // handler from nesting further.
        if (title == "first" && depth++ == 0) eng::showMessageBox("inner", "second");
    });
    eng::showMessageBox("outer", "first");
    const auto records = eng::getMessageBoxRecords();
    ASSERT_EQ(records.size(), 2u);
    // The outer box comes first, so its record is stored before the handler runs.
    EXPECT_EQ(records[0].title, "first");
    EXPECT_EQ(records[1].title, "second");
}

}  // namespace
