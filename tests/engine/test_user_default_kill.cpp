// Stored settings survive being killed in the middle of a flush: a child
// process counts up, setting and flushing in a loop and telling the parent
// each value once its flush returned; the parent kills it with SIGKILL at a
// random moment, 200 times over the same directory. After every kill the
// file must load without being set aside, hold one flush's values whole, and
// that flush must be the last one reported or the one the child was in.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"

namespace fs = std::filesystem;

namespace {

using eng::UserDefault;

constexpr int kKills = 200;

// Every key of one flush is derived from the counter, so a file mixing two
// flushes shows.
std::string nameFor(int n) { return "flush number " + std::to_string(n) + std::string(size_t(n % 50), '*'); }

[[noreturn]] void countAndFlushForever(const std::string& dir, int reportFd) {
    UserDefault* settings = UserDefault::getInstance();
    settings->reset();
    eng::FileUtils::getInstance()->setWritablePath(dir);
    int n = settings->getIntegerForKey("counter", 0);
    for (;;) {
        ++n;
        settings->setIntegerForKey("counter", n);
        settings->setStringForKey("name", nameFor(n));
        settings->setFloatForKey("half", float(n) * 0.5f);
        settings->setBoolForKey("odd", n % 2 == 1);
        if (!settings->flush()) _exit(3);
        const std::string line = std::to_string(n) + "\n";
        if (::write(reportFd, line.data(), line.size()) != ssize_t(line.size())) _exit(4);
        // Forget what is in memory now and then, so that loading is killed too.
        if (n % 7 == 0) {
            settings->reset();
            eng::FileUtils::getInstance()->setWritablePath(dir);
            if (settings->getIntegerForKey("counter", -1) != n) _exit(5);
        }
    }
}

// The last value the child reported: what was read already, then the rest
// until the pipe is empty and closed.
int lastReported(int fd, std::string text, int previous) {
    char buf[4096];
    for (;;) {
        const ssize_t got = ::read(fd, buf, sizeof buf);
        if (got > 0) {
            text.append(buf, size_t(got));
            continue;
        }
        if (got < 0 && errno == EINTR) continue;
        break;
    }
    const size_t end = text.rfind('\n');
    if (end == std::string::npos || end == 0) return previous;
    const size_t before = text.rfind('\n', end - 1);
    const size_t start = before == std::string::npos ? 0 : before + 1;
    return std::stoi(text.substr(start, end - start));
}

class UserDefaultKill : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/wr-settings-kill-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        UserDefault::getInstance()->reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    fs::path dir_;
};

TEST_F(UserDefaultKill, EveryKillLeavesTheLastOrTheOneBeforeLastFlushWhole) {
    std::mt19937 random(20270101u);
    std::uniform_int_distribution<int> waitMicros(0, 4000);
    int lost = 0, corrupt = 0, reported = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE(kill);
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            countAndFlushForever(dir_.string(), fds[1]);
        }
        ::close(fds[1]);
        // Let it flush at least once, then kill it at a random moment.
        char first = 0;
        while (::read(fds[0], &first, 1) < 0 && errno == EINTR) {
        }
        std::this_thread::sleep_for(std::chrono::microseconds(waitMicros(random)));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status))
            << "the child stopped on its own with status " << WEXITSTATUS(status);
        const int last = lastReported(fds[0], std::string(1, first), reported);
        ::close(fds[0]);
        ASSERT_GT(last, reported) << "the child reported no flush";

        UserDefault* settings = UserDefault::getInstance();
        settings->reset();
        ASSERT_TRUE(eng::FileUtils::getInstance()->setWritablePath(dir_.string()));
        const int stored = settings->getIntegerForKey("counter", -1);
        bool setAside = false;
        int leftovers = 0;
        for (const auto& e : fs::directory_iterator(dir_)) {
            const std::string name = e.path().filename().string();
            setAside |= name.find(".corrupt-") != std::string::npos;
            leftovers += name.find(".tmp-") != std::string::npos;
        }
        // The killed flush's temporary file is gone once the settings load.
        EXPECT_EQ(leftovers, 0);
        if (setAside || stored < 0) {
            ++corrupt;
            ADD_FAILURE() << "the file did not load";
            break;
        }
        if (stored != last && stored != last + 1) {
            ++lost;
            ADD_FAILURE() << "holds " << stored << " after " << last << " was reported";
        }
        EXPECT_EQ(settings->getStringForKey("name"), nameFor(stored));
        EXPECT_EQ(settings->getFloatForKey("half"), float(stored) * 0.5f);
        EXPECT_EQ(settings->getBoolForKey("odd", stored % 2 == 0), stored % 2 == 1);
        reported = stored;
    }
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(corrupt, 0);
}

}  // namespace
