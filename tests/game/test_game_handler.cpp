// The unlock flags: nothing unlocked on a fresh install, a set that is on
// disk at once, keys that cannot collide, and flags that outlive the run.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/platform/UserDefault.h"
#include "game/helpers/GameHandler.h"
#include "game_test_support.h"

namespace {

struct FlagFamily {
    const char* name;
    void (GameHandler::*set)(int, int);
    bool (GameHandler::*get)(int, int) const;
    const char* keyPrefix;
    int firstCategory, lastCategory;
    int firstItem, lastItem;
};

const FlagFamily kFamilies[] = {
    {"girl", &GameHandler::setGirlDPVideoBtn, &GameHandler::getGirlDPVideoBtn, "GirlDPVideoBtn_", 1, 7, 1,
     10},
    {"daddy", &GameHandler::setBoyDPVideoBtn, &GameHandler::getBoyDPVideoBtn, "BoyDPVideoBtn_", 1, 5, 1, 10},
    {"car", &GameHandler::setCarDecoVideoBtn, &GameHandler::getCarDecoVideoBtn, "CarDecoVideoBtn_", 0, 4, 0,
     9},
};

std::string key(const FlagFamily& f, int category, int item) {
    return std::string(f.keyPrefix) + std::to_string(category) + "_" + std::to_string(item);
}

class GameHandlerTest : public gametest::DriverFixture {
protected:
    std::string settingsFile() const {
        std::ifstream in(dataPath(eng::UserDefault::kFileName));
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    bool fileHasTrue(const std::string& k) const {
        return settingsFile().find("<bool key=\"" + k + "\" value=\"true\"/>") != std::string::npos;
    }
    bool fileMentions(const std::string& k) const {
        return settingsFile().find("\"" + k + "\"") != std::string::npos;
    }
};

TEST_F(GameHandlerTest, OneInstanceForTheWholeRun) {
    GameHandler* first = GameHandler::get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GameHandler::get(), first);
}

TEST_F(GameHandlerTest, AFreshInstallHasNothingUnlocked) {
    startDriver();
    GameHandler* flags = GameHandler::get();
    for (const FlagFamily& f : kFamilies) {
        // The owners' ranges and one beyond each end.
        for (int c = f.firstCategory - 1; c <= f.lastCategory + 1; ++c) {
            for (int i = f.firstItem - 1; i <= f.lastItem + 1; ++i) {
                EXPECT_FALSE((flags->*f.get)(c, i)) << key(f, c, i);
            }
        }
    }
    // Reading writes nothing.
    EXPECT_FALSE(fileMentions("GirlDPVideoBtn_1_1"));
}

TEST_F(GameHandlerTest, ASetIsOnDiskAtOnceAndOnlyForItsOwnItem) {
    startDriver();
    GameHandler* flags = GameHandler::get();
    for (const FlagFamily& f : kFamilies) {
        const int c = f.lastCategory, i = f.firstItem;
        (flags->*f.set)(c, i);
        EXPECT_TRUE((flags->*f.get)(c, i)) << f.name;
        EXPECT_TRUE(fileHasTrue(key(f, c, i))) << "flushed by the set, " << f.name;
        // Neighbours, and the same numbers of the other families, stay locked.
        EXPECT_FALSE((flags->*f.get)(c, i + 1)) << f.name;
        EXPECT_FALSE((flags->*f.get)(c - 1, i)) << f.name;
        for (const FlagFamily& other : kFamilies) {
            if (&other != &f) {
                EXPECT_FALSE((flags->*other.get)(c, i)) << other.name << " after " << f.name;
            }
        }
    }

    // A second set flushes again: a file lost in between is written anew.
    const FlagFamily& girl = kFamilies[0];
    std::filesystem::remove(dataPath(eng::UserDefault::kFileName));
    flags->setGirlDPVideoBtn(7, 1);
    EXPECT_TRUE(fileHasTrue(key(girl, 7, 1)));
    EXPECT_TRUE(flags->getGirlDPVideoBtn(7, 1));
}

struct KeyCase {
    int family;
    int category, item;
    const char* key;
    int otherCategory, otherItem;  // numbers whose digits run together the same way
};

TEST_F(GameHandlerTest, KeysArePlainDecimalAndNeverCollide) {
    const KeyCase cases[] = {
        {0, 3, 10, "GirlDPVideoBtn_3_10", 31, 0}, {0, 31, 0, "GirlDPVideoBtn_31_0", 3, 10},
        {1, 1, 10, "BoyDPVideoBtn_1_10", 11, 0},  {2, 0, 9, "CarDecoVideoBtn_0_9", 0, 90},
        {2, 1, 2, "CarDecoVideoBtn_1_2", 12, 0},
    };
    for (const KeyCase& c : cases) {
        startDriver();  // a fresh install each time
        const FlagFamily& f = kFamilies[c.family];
        GameHandler* flags = GameHandler::get();
        (flags->*f.set)(c.category, c.item);
        EXPECT_TRUE(fileHasTrue(c.key)) << c.key;
        EXPECT_FALSE((flags->*f.get)(c.otherCategory, c.otherItem)) << c.key;
        EXPECT_FALSE(fileMentions(key(f, c.otherCategory, c.otherItem))) << c.key;
        // No zero padding anywhere.
        const std::string padded = std::string(f.keyPrefix) + "0" + std::to_string(c.category);
        EXPECT_FALSE(fileMentions(padded + "_" + std::to_string(c.item))) << c.key;
        stopDriver();
    }
}

TEST_F(GameHandlerTest, FlagsOutliveTheRunAndStayTrue) {
    startDriver();
    GameHandler::get()->setGirlDPVideoBtn(2, 4);
    GameHandler::get()->setBoyDPVideoBtn(5, 10);
    GameHandler::get()->setCarDecoVideoBtn(0, 0);
    GameHandler::get()->setCarDecoVideoBtn(0, 0);  // twice: still true
    stopDriver();

    // The next run on the same data directory reads them back from disk.
    startDriver(1024, 768, /*freshData=*/false);
    GameHandler* flags = GameHandler::get();
    EXPECT_TRUE(flags->getGirlDPVideoBtn(2, 4));
    EXPECT_TRUE(flags->getBoyDPVideoBtn(5, 10));
    EXPECT_TRUE(flags->getCarDecoVideoBtn(0, 0));
    EXPECT_FALSE(flags->getGirlDPVideoBtn(4, 2));
    // And the start-up's own settings did not push them out.
    stopDriver();
    startDriver(1920, 1080, /*freshData=*/false);
    EXPECT_TRUE(GameHandler::get()->getBoyDPVideoBtn(5, 10));
    EXPECT_TRUE(fileHasTrue("CarDecoVideoBtn_0_0"));
    EXPECT_TRUE(fileMentions("AdScaleRatio"));
}

}  // namespace

namespace {

// The video locks reach the flags by key format; the format must name the
// same keys as the named operations, and only our own formats are taken.
TEST_F(GameHandlerTest, FlagsByFormatAreTheNamedFlagsAndNoOthers) {
    startDriver();
    GameHandler* flags = GameHandler::get();
    flags->setVideoBtnFlag(GameHandler::kDaddyDressUpFormat, 4, 6);
    EXPECT_TRUE(flags->getBoyDPVideoBtn(4, 6));
    EXPECT_TRUE(fileHasTrue("BoyDPVideoBtn_4_6"));
    flags->setCarDecoVideoBtn(1, 3);
    EXPECT_TRUE(flags->getVideoBtnFlag("CarDecoVideoBtn_%d_%d", 1, 3));
    EXPECT_FALSE(flags->getVideoBtnFlag(GameHandler::kGirlDressUpFormat, 4, 6));

    flags->setVideoBtnFlag("%s%s%n", 1, 2);
    flags->setVideoBtnFlag(nullptr, 1, 2);
    EXPECT_FALSE(flags->getVideoBtnFlag("%s%s%n", 1, 2));
    EXPECT_FALSE(fileMentions("%s%s%n"));
}

}  // namespace
