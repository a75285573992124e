/*
 * Drives the settings store through its singleton against real files: values are set, flushed to
 * UserDefault.xml and read back after a reset, which makes the next read load the file again. The
 * fixture points the store at a new temporary directory and collects the log lines tagged
 * "settings", so a test can compare what the getters return, what lies on disk and what was
 * logged. Because the store is shared by the whole process, it is reset before and after every
 * test, and whatever was not flushed is lost then. Corrupt files and type conversions run from
 * tables of cases; the remaining tests cover the file format, moved-aside files, a changed
 * directory and leftover temporary files.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/platform/UserDefault.h"

namespace fs = std::filesystem;

namespace {

using eng::SettingType;
using eng::UserDefault;

// Binary mode keeps every byte as it is. A file that cannot be opened reads as an empty string, so
// the test on recorded data first checks that it got something.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Replaces what the file held. The stream is a temporary that closes at the end of the statement,
// so the bytes are written out before the caller goes on. The parent directory must already exist.
void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Comparing bits tells -0.0 from 0.0, which == calls equal: the one is 0x80000000, the other 0.
// memcpy reads the bits without breaking the aliasing rules.
uint32_t floatBits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

// Tests share one UserDefault and one FileUtils, so the fixture has to bring both to a known
// state: a directory with nothing in it, no values in memory and no collected lines.
class UserDefaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp fills in the XXXXXX in place, hence a writable array.
        char pattern[] = "/tmp/wr-settings-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        // The path is set before the reset, so that the load that follows the reset looks in the
        // new directory.
        ASSERT_TRUE(eng::FileUtils::getInstance()->setWritablePath(dir_.string()));
        settings()->reset();
        // Other parts of the engine may log as well; keeping to one tag lets tests demand an exact
        // number of lines. The lambda holds this, so TearDown must remove the sink.
        sink_ = eng::addLogSink([this](eng::LogLevel level, const std::string& tag, const std::string& line) {
            if (tag == "settings") lines_.push_back({level, line});
        });
    }
    void TearDown() override {
        eng::removeLogSink(sink_);
        // Drops unflushed values, so that they cannot show up in the next test.
        settings()->reset();
        std::error_code ec;
        // The error_code form does not throw, so a failed clean-up does not fail the test.
        fs::remove_all(dir_, ec);
    }

    static UserDefault* settings() { return UserDefault::getInstance(); }
    fs::path file() const { return dir_ / "UserDefault.xml"; }
    // Corrupt files are numbered from 1: aside(1) is UserDefault.xml.corrupt-1.
    fs::path aside(int n) const { return dir_ / ("UserDefault.xml.corrupt-" + std::to_string(n)); }

    // Flushes and makes the next read come from the file.
    void flushAndReload() {
        ASSERT_TRUE(settings()->flush());
        settings()->reset();
    }

    // Bare names of everything in the directory, folders and links included. Directory iteration
    // has no set order, so the names are sorted to be comparable with a list.
    std::vector<std::string> dirNames() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    struct Line {
        eng::LogLevel level;
        std::string text;
    };

    fs::path dir_;
    int sink_ = 0;
    std::vector<Line> lines_;
};

// Reading must leave no trace: a default that was handed out does not become an entry, and asking
// creates no file and logs nothing.
TEST_F(UserDefaultTest, FreshInstallationGivesDefaultsAndWritesNothing) {
    EXPECT_FALSE(settings()->getBoolForKey("isVideoCompleted"));
    EXPECT_TRUE(settings()->getBoolForKey("isVideoCompleted", true));
    EXPECT_EQ(settings()->getIntegerForKey("Score"), 0);
    EXPECT_EQ(settings()->getIntegerForKey("Score", -4), -4);
    EXPECT_EQ(settings()->getFloatForKey("AdScaleRatio"), 0.0f);
    EXPECT_EQ(settings()->getFloatForKey("AdScaleRatio", 2.5f), 2.5f);
    EXPECT_EQ(settings()->getStringForKey("name", "none"), "none");
    EXPECT_FALSE(settings()->hasKey("Score"));
    EXPECT_TRUE(settings()->entries().empty());
    EXPECT_TRUE(lines_.empty());
    EXPECT_TRUE(dirNames().empty());
}

TEST_F(UserDefaultTest, EveryTypeSurvivesAFlushExactly) {
    // The extremes of the type: both zeros, both infinities, the largest values, the smallest
    // normal and the smallest denormal. Each must come back bit for bit, so the text in the file
    // has to carry enough digits.
    const float floats[] = {0.0f,
                            -0.0f,
                            1.0f,
                            0.1f,
                            -3.14159274f,
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::lowest(),
                            std::numeric_limits<float>::min(),
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()};
    const int ints[] = {0, 1, -1, INT_MAX, INT_MIN, 1234567};
    for (size_t i = 0; i < std::size(floats); ++i)
        settings()->setFloatForKey("f" + std::to_string(i), floats[i]);
    for (size_t i = 0; i < std::size(ints); ++i)
        settings()->setIntegerForKey("i" + std::to_string(i), ints[i]);
    settings()->setBoolForKey("yes", true);
    settings()->setBoolForKey("no", false);
    // NaN is kept out of the table and checked with isnan, because its text need not carry the
    // sign and payload bits that floatBits would compare.
    settings()->setFloatForKey("nan", std::numeric_limits<float>::quiet_NaN());
    settings()->setStringForKey("text", "two\nlines & <tags> \"quoted\" 'single' \t\x01 ünïcödé");
    settings()->setStringForKey("empty", "");
    flushAndReload();

    for (size_t i = 0; i < std::size(floats); ++i) {
        // 99 is in neither table, so a key lost on the way to the file shows up as a mismatch
        // instead of passing by its default.
        EXPECT_EQ(floatBits(settings()->getFloatForKey("f" + std::to_string(i), 99.0f)), floatBits(floats[i]))
            << i;
    }
    for (size_t i = 0; i < std::size(ints); ++i) {
        EXPECT_EQ(settings()->getIntegerForKey("i" + std::to_string(i), 99), ints[i]) << i;
    }
    EXPECT_TRUE(settings()->getBoolForKey("yes"));
    // The default is the opposite of the stored value, so false can only have come from the entry.
    EXPECT_FALSE(settings()->getBoolForKey("no", true));
    EXPECT_TRUE(std::isnan(settings()->getFloatForKey("nan")));
    EXPECT_EQ(settings()->getStringForKey("text"), "two\nlines & <tags> \"quoted\" 'single' \t\x01 ünïcödé");
    // A stored empty string counts as set, so the default must not take its place.
    EXPECT_EQ(settings()->getStringForKey("empty", "default"), "");
    EXPECT_TRUE(lines_.empty());
}

// Some keys differ by little, such as _3_10 and _31_0, or an ampersand and its escaped form, which
// would merge if escaping were done once too often or too seldom. Others hold markup, control
// characters, line ends or nothing at all.
TEST_F(UserDefaultTest, KeysWithOddCharactersStayApart) {
    const std::vector<std::string> keys = {
        "GirlDPVideoBtn_3_10",
        "GirlDPVideoBtn_31_0",
        "",
        " ",
        "a\"b",
        "<bool key=\"x\" value=\"true\"/>",
        "\" value=\"true\"/><bool key=\"",
        "&amp;",
        "&",
        "x'y",
        "line\nbreak",
        "line\r\nbreak",
        "tab\there",
        "ünïcödé 文字",
        std::string("\x01\x1f\x7f", 3),
        "]]><!--",
        std::string(1000, 'k'),
    };
    // Values start at 1 because 0 is what a missing key reads as. Each key has a number of its
    // own, so two keys that merged or swapped show up.
    for (size_t i = 0; i < keys.size(); ++i) settings()->setIntegerForKey(keys[i], static_cast<int>(i) + 1);
    flushAndReload();
    ASSERT_EQ(settings()->entries().size(), keys.size());
    for (size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(settings()->getIntegerForKey(keys[i]), static_cast<int>(i) + 1) << "key #" << i;
    }
    // One of the keys is the text of a whole bool element with the key x. Written unescaped, it
    // would load as an entry of its own.
    EXPECT_FALSE(settings()->hasKey("x"));
    EXPECT_TRUE(lines_.empty());
}

TEST_F(UserDefaultTest, FlushWritesTheWholeFileAtomically) {
    settings()->setBoolForKey("isVideoCompleted", true);
    settings()->setFloatForKey("AdScaleRatio", 1.0f);
    settings()->setIntegerForKey("Score", 7);
    // Starts the record of written files afresh, so that the count below covers the flush alone.
    eng::FileUtils::getInstance()->clearFilesWritten();
    ASSERT_TRUE(settings()->flush());

    EXPECT_EQ(dirNames(), std::vector<std::string>{"UserDefault.xml"}) << "no temporary file may stay behind";
    // Entries come in byte order of their keys, capitals before small letters, whatever order they
    // were set in. The float 1.0 is written as 1, and its element name is what keeps it a float.
    EXPECT_EQ(readFile(file()),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<userDefault>\n"
              "    <float key=\"AdScaleRatio\" value=\"1\"/>\n"
              "    <int key=\"Score\" value=\"7\"/>\n"
              "    <bool key=\"isVideoCompleted\" value=\"true\"/>\n"
              "</userDefault>\n");
    const auto written = eng::FileUtils::getInstance()->getFilesWritten();
    ASSERT_EQ(written.size(), 1u);
    // The record names the final file, once, even though the text gets there by way of a temporary
    // one.
    EXPECT_EQ(written[0].path, file().string());

    // Each flush writes again, even with nothing new.
    ASSERT_TRUE(settings()->flush());
    EXPECT_EQ(eng::FileUtils::getInstance()->getFilesWritten().size(), 2u);
}

// 5 goes to the file and 6 stays in memory; the reset drops the 6, so the next read loads 5.
TEST_F(UserDefaultTest, WhatIsNotFlushedIsNotOnDisk) {
    settings()->setIntegerForKey("Score", 5);
    flushAndReload();
    settings()->setIntegerForKey("Score", 6);
    settings()->reset();
    EXPECT_EQ(settings()->getIntegerForKey("Score"), 5);
}

// tests/data/settings/UserDefault.xml was written by the game before its
// settings went through an XML library: every key, type and value it holds
// must read back the same, and again after this build has rewritten it.
TEST_F(UserDefaultTest, AFileOfTheFirstFormatLoadsUnchanged) {
    // The macro has to expand to a string literal, as it is joined to the path by plain
    // concatenation. The data is copied into the test's directory, so the flushes below do not
    // touch the recorded file.
    const std::string recorded = readFile(WR_TEST_DATA_DIR "/settings/UserDefault.xml");
    ASSERT_FALSE(recorded.empty());
    writeFile(file(), recorded);
    // Rows stand in the order in which entries() returns them, since the loop compares by index; a
    // new row has to go in its sorted place. The values are the text of each entry after
    // unescaping.
    const struct {
        const char* key;
        SettingType type;
        std::string value;
    } expected[] = {
        {"AdScaleRatio", SettingType::Float, "1"},
        {"BoyDPVideoBtn_2_10", SettingType::Bool, "false"},
        {"CarDecoVideoBtn_4_1", SettingType::Bool, "true"},
        {"GirlDPVideoBtn_1_3", SettingType::Bool, "true"},
        {"Score", SettingType::Int, "1234"},
        {"float.denormal", SettingType::Float, "1e-45"},
        {"float.inf", SettingType::Float, "inf"},
        {"float.largest", SettingType::Float, "3.4028235e+38"},
        {"float.minusInf", SettingType::Float, "-inf"},
        {"float.nan", SettingType::Float, "nan"},
        {"float.negativeZero", SettingType::Float, "-0"},
        {"float.smallestNormal", SettingType::Float, "1.1754944e-38"},
        {"float.tenth", SettingType::Float, "0.1"},
        {"int.max", SettingType::Int, "2147483647"},
        {"int.min", SettingType::Int, "-2147483648"},
        {"int.zero", SettingType::Int, "0"},
        {"isTrakingPermissionShown", SettingType::Bool, "false"},
        {"isVideoCompleted", SettingType::Bool, "true"},
        {"key with spaces & <marks> \"quoted\"", SettingType::String, "odd key"},
        {"string.controls", SettingType::String, "tab\there\nnew\rline\x01\x1f\x7f end"},
        {"string.empty", SettingType::String, ""},
        {"string.long", SettingType::String, std::string(300, 'x')},
        {"string.marks", SettingType::String, "a&b<c>\"d\" 'e' ;&amp;"},
        {"string.spaces", SettingType::String, "  leading and trailing  "},
        {"string.unicode", SettingType::String, "ünïcödé 文字 🎈"},
    };
    // Pass 0 reads the recorded file, pass 1 the file that pass 0 flushed. The flush at the end of
    // pass 1 leaves the file that is compared with the rewritten text below.
    for (int pass = 0; pass < 2; ++pass) {
        const std::vector<eng::SettingEntry> entries = settings()->entries();
        ASSERT_EQ(entries.size(), std::size(expected)) << "pass " << pass;
        for (size_t i = 0; i < entries.size(); ++i) {
            EXPECT_EQ(entries[i].key, expected[i].key) << "pass " << pass;
            EXPECT_EQ(entries[i].type, expected[i].type) << expected[i].key << ", pass " << pass;
            EXPECT_EQ(entries[i].value, expected[i].value) << expected[i].key << ", pass " << pass;
        }
        // Checked by bits with a default of 1, because a plain comparison would also accept a
        // positive zero.
        EXPECT_EQ(floatBits(settings()->getFloatForKey("float.negativeZero", 1.0f)), floatBits(-0.0f));
        EXPECT_EQ(settings()->getFloatForKey("float.denormal"), std::numeric_limits<float>::denorm_min());
        EXPECT_TRUE(std::isnan(settings()->getFloatForKey("float.nan")));
        EXPECT_EQ(settings()->getIntegerForKey("int.min"), INT_MIN);
        // This build writes the file again; what it wrote reads the same.
        flushAndReload();
    }
    EXPECT_TRUE(lines_.empty());
    // Written again, the file is the recorded one byte for byte, but for the
    // characters XML lets stand as they are inside a value and the shorter
    // character references the first build wrote.
    std::string rewritten = recorded;
    // In each pair the recorded form comes first and the form this build writes second. For
    // example, a tab recorded as &#9; is now &#09;, and the byte 127 stands unescaped.
    const std::pair<std::string, std::string> kChanges[] = {
        {"&apos;", "'"}, {"&#127;", "\x7f"}, {"&gt;", ">"}, {"&#9;", "&#09;"}, {"&#1;", "&#01;"}};
    for (const auto& [escaped, plain] : kChanges) {
        // The search goes on one character past the last hit. This ends because no replacement
        // contains the text it replaces: &#09; does not hold &#9; again.
        for (size_t at = rewritten.find(escaped); at != std::string::npos;
             at = rewritten.find(escaped, at + 1))
            rewritten.replace(at, escaped.size(), plain);
    }
    EXPECT_EQ(readFile(file()), rewritten);
}

// The writer tidies the end of each element; text that looks like one
// inside a key or a value stays as it is.
TEST_F(UserDefaultTest, ElementEndsInsideTextSurviveAFlush) {
    const std::string texts[] = {" />", "\" />", " />\n", "<userDefault />", "/>"};
    // Each text serves as key and as value, so both attributes of an element are tried with it.
    for (const std::string& text : texts) settings()->setStringForKey(text, text);
    flushAndReload();
    for (const std::string& text : texts) EXPECT_EQ(settings()->getStringForKey(text, "missing"), text);
    EXPECT_TRUE(lines_.empty());
}

TEST_F(UserDefaultTest, LoadsLazilyAndAcceptsHandWrittenSpacing) {
    // Differs from what flush writes in many ways: no XML declaration, value before key, line ends
    // between attributes, a space before the slash, and character references in decimal and in
    // hex.
    writeFile(file(),
              "\n  <userDefault>\r\n\t<bool   key=\"a\"\nvalue=\"true\" />"
              "<int value=\"-12\" key=\"b\"/><float key=\"c\" value=\"2.5e3\"/>"
              "<string key=\"d\" value=\"x&#10;y&#x9;&lt;\"/>\n</userDefault>  \n");
    EXPECT_TRUE(settings()->getBoolForKey("a"));
    EXPECT_EQ(settings()->getIntegerForKey("b"), -12);
    EXPECT_EQ(settings()->getFloatForKey("c"), 2500.0f);
    EXPECT_EQ(settings()->getStringForKey("d"), "x\ny\t<");
    // The file changes behind the store's back. The old value must stay until the reset, after
    // which the empty root element gives no entries and is not taken for corruption.
    writeFile(file(), "<userDefault/>");
    EXPECT_TRUE(settings()->getBoolForKey("a")) << "read once, until reset";
    settings()->reset();
    EXPECT_FALSE(settings()->hasKey("a"));
    EXPECT_TRUE(lines_.empty());
}

// The later element replaces the earlier one, type included: the int 1 gives way to the bool true.
// This is not the KeyTwice case below, where one element has two key attributes and the file
// counts as corrupt.
TEST_F(UserDefaultTest, ARepeatedKeyInTheFileKeepsTheLaterValue) {
    writeFile(file(),
              "<userDefault><int key=\"k\" value=\"1\"/><bool key=\"k\" value=\"true\"/></userDefault>");
    ASSERT_EQ(settings()->entries().size(), 1u);
    EXPECT_EQ(settings()->entries()[0].type, SettingType::Bool);
}

// The name becomes part of the test's name, so it may hold only letters, digits and underscores.
// The bytes are a std::string so that they can include NULs.
struct CorruptCase {
    const char* name;
    std::string bytes;
};

// GoogleTest finds this by argument type and prints the case's name in messages, instead of its
// raw bytes.
void PrintTo(const CorruptCase& c, std::ostream* os) { *os << c.name; }

// Keeps the low byte of each number drawn, so any value from 0 to 255 can occur. The seed lets two
// cases use different bytes.
std::string garbage(uint32_t seed, size_t n) {
    eng::RandomGenerator g(seed);
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(g.nextU32());
    return s;
}

// Loads as it stands; several cases cut it short or add to it. Its Score of 3 differs from the -1
// default in the test, so keeping the good part of a bad file would be noticed.
const std::string kGood = "<userDefault><int key=\"Score\" value=\"3\"/></userDefault>";

class CorruptFile : public UserDefaultTest, public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(CorruptFile, IsMovedAsideWithOneLogLineAndDefaults) {
    const std::string bytes = GetParam().bytes;
    writeFile(file(), bytes);

    EXPECT_EQ(settings()->getIntegerForKey("Score", -1), -1);
    // Read twice on purpose: the first read loads the file and moves it aside, and the second must
    // neither load nor log again, which leaves one line.
    EXPECT_EQ(settings()->getIntegerForKey("Score", -1), -1);
    ASSERT_EQ(lines_.size(), 1u);
    EXPECT_EQ(lines_[0].level, eng::LogLevel::Error);
    EXPECT_NE(lines_[0].text.find("UserDefault.xml.corrupt-1"), std::string::npos) << lines_[0].text;
    EXPECT_FALSE(fs::exists(file()));
    EXPECT_EQ(readFile(aside(1)), bytes) << "the moved-aside file keeps every byte";

    // From here the store has to work as on a fresh installation: a flush writes a new file, the
    // one moved aside keeps its bytes, and no second line is logged.
    settings()->setIntegerForKey("Score", 9);
    flushAndReload();
    EXPECT_EQ(settings()->getIntegerForKey("Score"), 9);
    EXPECT_EQ(readFile(aside(1)), bytes);
    EXPECT_EQ(lines_.size(), 1u);
}

// An empty file counts as corrupt, while an absent one quietly gives defaults. Some cases are
// well-formed XML and fail on content, such as another root, an unknown element, or 2147483648,
// which is one more than an int holds. Others put the fault after a good part, to show that
// nothing is kept from a file that fails later.
INSTANTIATE_TEST_SUITE_P(
    Files, CorruptFile,
    ::testing::Values(
        CorruptCase{"Empty", ""}, CorruptCase{"OnlySpace", " \n\t"}, CorruptCase{"Garbage", garbage(1, 4096)},
        CorruptCase{"NulBytes", std::string(64, '\0')},
        CorruptCase{"CutShort", kGood.substr(0, kGood.size() - 3)},
        CorruptCase{"CutInsideValue", "<userDefault><int key=\"Score\" value=\"3"},
        CorruptCase{"BadInt", "<userDefault><int key=\"Score\" value=\"three\"/></userDefault>"},
        CorruptCase{"IntTooBig", "<userDefault><int key=\"a\" value=\"2147483648\"/></userDefault>"},
        CorruptCase{"BadBool", "<userDefault><bool key=\"a\" value=\"yes\"/></userDefault>"},
        CorruptCase{"BadFloat", "<userDefault><float key=\"a\" value=\"1.5x\"/></userDefault>"},
        CorruptCase{"UnknownElement", "<userDefault><double key=\"a\" value=\"1\"/></userDefault>"},
        CorruptCase{"MissingValue", "<userDefault><int key=\"a\"/></userDefault>"},
        CorruptCase{"UnknownEntity", "<userDefault><int key=\"&nbsp;\" value=\"1\"/></userDefault>"},
        CorruptCase{"TrailingJunk", kGood + "<int/>"}, CorruptCase{"OtherRoot", "<settings/>"},
        CorruptCase{"TextAfterTheRoot", kGood + "\nmore"},
        CorruptCase{"TextInsideTheRoot", "<userDefault>loose<int key=\"a\" value=\"1\"/></userDefault>"},
        CorruptCase{"KeyTwice", "<userDefault><int key=\"a\" key=\"b\" value=\"1\"/></userDefault>"},
        CorruptCase{"UnknownAttribute", "<userDefault><int key=\"a\" value=\"1\" kind=\"x\"/></userDefault>"},
        CorruptCase{"EntryWithContent", "<userDefault><int key=\"a\" value=\"1\">2</int></userDefault>"},
        CorruptCase{"StringThenBadEntity",
                    "<userDefault><string key=\"a\" value=\"&amp;&bogus;\"/></userDefault>"},
        CorruptCase{"GoodThenGarbage", kGood + garbage(2, 100)}),
    [](const ::testing::TestParamInfo<CorruptCase>& info) { return std::string(info.param.name); });

// Cuts a flushed file at every length short of its closing root tag; each piece must be refused as
// a whole, with one log line.
TEST_F(UserDefaultTest, EveryCutOfAGoodFileIsCaught) {
    settings()->setBoolForKey("isVideoCompleted", true);
    settings()->setStringForKey("name", "a&b");
    settings()->setFloatForKey("AdScaleRatio", 0.75f);
    ASSERT_TRUE(settings()->flush());
    const std::string whole = readFile(file());
    // Points just past the closing root tag. The line end after it is not needed for a valid file,
    // so cuts from here on are left out.
    const size_t end = whole.rfind("</userDefault>") + std::strlen("</userDefault>");
    // Begins with cut 0, the empty file.
    for (size_t cut = 0; cut < end; ++cut) {
        settings()->reset();
        lines_.clear();
        writeFile(file(), whole.substr(0, cut));
        // The whole file says true, so false shows that nothing was taken from the piece, even
        // when the cut lies after this entry.
        EXPECT_FALSE(settings()->getBoolForKey("isVideoCompleted")) << "cut at " << cut;
        EXPECT_EQ(lines_.size(), 1u) << "cut at " << cut;
        std::error_code ec;
        // Frees the first number again; otherwise every cut would leave one more moved-aside file
        // behind.
        fs::remove(aside(1), ec);
    }
    settings()->reset();
    // The shortest piece that holds the complete root must load, which shows that the loop above
    // stopped at the right place.
    writeFile(file(), whole.substr(0, end));
    EXPECT_TRUE(settings()->getBoolForKey("isVideoCompleted"));
}

TEST_F(UserDefaultTest, EachCorruptFileGetsItsOwnName) {
    // Takes the first number, so the store has to look for a free one: the two bad files go to 2
    // and 3, and nothing is overwritten.
    writeFile(aside(1), "kept from before");
    writeFile(file(), "first bad");
    // Any read will do here; hasKey is called to make the store load the file.
    EXPECT_FALSE(settings()->hasKey("x"));
    settings()->reset();
    writeFile(file(), "second bad");
    EXPECT_FALSE(settings()->hasKey("x"));
    EXPECT_EQ(readFile(aside(1)), "kept from before");
    EXPECT_EQ(readFile(aside(2)), "first bad");
    EXPECT_EQ(readFile(aside(3)), "second bad");
    EXPECT_EQ(lines_.size(), 2u);
}

TEST_F(UserDefaultTest, ADirectoryInPlaceOfTheFileIsMovedAsideToo) {
    // A folder cannot be read as a settings file, and it would also stand in the way of the next
    // flush. Moving it aside with its contents frees the name, so the flush at the end succeeds.
    fs::create_directories(file() / "inner");
    writeFile(file() / "inner" / "data", "kept");
    EXPECT_EQ(settings()->getIntegerForKey("Score", 4), 4);
    EXPECT_EQ(lines_.size(), 1u);
    EXPECT_EQ(readFile(aside(1) / "inner" / "data"), "kept");
    settings()->setIntegerForKey("Score", 1);
    EXPECT_TRUE(settings()->flush());
}

// One stored value and what each getter must return for it.
struct ConversionCase {
    const char* stored;  // how the key is set
    int asBool;          // 1 true, 0 false, -1 the default
    // 77 here, and 77.0f in asFloat, means that the stored value does not convert and the default
    // must come back. A case whose real value is 77 would not fit this scheme.
    int asInt;
    float asFloat;
    const char* asString;
};

void PrintTo(const ConversionCase& c, std::ostream* os) { *os << c.stored; }

class Conversion : public UserDefaultTest, public ::testing::WithParamInterface<ConversionCase> {};

// Splits at the first colon, so int:-5 becomes setIntegerForKey("k", -5). The value may hold
// further colons; a type other than these four stores nothing.
void store(const std::string& how) {
    UserDefault* s = UserDefault::getInstance();
    const std::string type = how.substr(0, how.find(':'));
    const std::string value = how.substr(how.find(':') + 1);
    if (type == "bool") s->setBoolForKey("k", value == "true");
    if (type == "int") s->setIntegerForKey("k", std::stoi(value));
    if (type == "float") s->setFloatForKey("k", std::stof(value));
    if (type == "string") s->setStringForKey("k", value);
}

TEST_P(Conversion, ReadsSensiblyAsEveryType) {
    const ConversionCase c = GetParam();
    store(c.stored);
    // Defaults chosen so that falling back to them shows.
    for (int pass = 0; pass < 2; ++pass) {
        // One read cannot tell a returned default from a stored value, so both defaults are tried
        // and each has to come back.
        if (c.asBool < 0) {
            EXPECT_TRUE(settings()->getBoolForKey("k", true)) << c.stored;
            EXPECT_FALSE(settings()->getBoolForKey("k", false)) << c.stored;
        } else {
            // Passes the opposite of the expected answer as the default: for asBool 1 the default
            // is false, so true must come from the entry.
            EXPECT_EQ(settings()->getBoolForKey("k", c.asBool == 0), c.asBool == 1) << c.stored;
        }
        // An expected -5 is asked for with default 78, so a fallback would show as 78. An expected
        // 77 is asked for with default 77, which passes when the fallback happens.
        EXPECT_EQ(settings()->getIntegerForKey("k", c.asInt == 77 ? 77 : 78), c.asInt) << c.stored;
        EXPECT_EQ(settings()->getFloatForKey("k", c.asFloat == 77.0f ? 77.0f : 78.0f), c.asFloat) << c.stored;
        EXPECT_EQ(settings()->getStringForKey("k", "dflt"), c.asString) << c.stored;
        flushAndReload();  // the second pass reads the same from the file
    }
}

// Floats read as ints lose their fraction toward zero, -2.75 giving -2, and stop at the ends of
// the range, 1e20 giving INT_MAX. Strings are read more strictly: 42 is not a bool, and 0.5 is a
// float but falls back to the default as an int instead of becoming 0.
INSTANTIATE_TEST_SUITE_P(Types, Conversion,
                         ::testing::Values(ConversionCase{"bool:true", 1, 1, 1.0f, "true"},
                                           ConversionCase{"bool:false", 0, 0, 0.0f, "false"},
                                           ConversionCase{"int:0", 0, 0, 0.0f, "0"},
                                           ConversionCase{"int:-5", 1, -5, -5.0f, "-5"},
                                           ConversionCase{"float:2.75", 1, 2, 2.75f, "2.75"},
                                           ConversionCase{"float:-2.75", 1, -2, -2.75f, "-2.75"},
                                           ConversionCase{"float:0", 0, 0, 0.0f, "0"},
                                           ConversionCase{"float:1e20", 1, INT_MAX, 1e20f, "1e+20"},
                                           ConversionCase{"float:-1e20", 1, INT_MIN, -1e20f, "-1e+20"},
                                           ConversionCase{"string:true", 1, 77, 77.0f, "true"},
                                           ConversionCase{"string:0", 0, 0, 0.0f, "0"},
                                           ConversionCase{"string:42", -1, 42, 42.0f, "42"},
                                           ConversionCase{"string:0.5", -1, 77, 0.5f, "0.5"},
                                           ConversionCase{"string:hello", -1, 77, 77.0f, "hello"}),
                         [](const ::testing::TestParamInfo<ConversionCase>& info) {
                             // Test names allow letters, digits and underscores, so other
                             // characters become underscores: int:-5 turns into int__5. Two cases
                             // must not end up with the same name. The cast is needed because
                             // isalnum is undefined for negative char values.
                             std::string name;
                             for (const char* c = info.param.stored; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

// A key has one entry whatever its type, so the bool takes the place of the int and does not stand
// beside it.
TEST_F(UserDefaultTest, SettingAnotherTypeReplacesTheEntry) {
    settings()->setIntegerForKey("k", 3);
    settings()->setBoolForKey("k", true);
    const auto entries = settings()->entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].type, SettingType::Bool);
    EXPECT_EQ(entries[0].value, "true");
}

// Keys sort by byte value and not by alphabet: B is 0x42 and a is 0x61, so B comes first. The
// values are the same text that goes into the file.
TEST_F(UserDefaultTest, EntriesAreSortedWithTypeAndText) {
    settings()->setFloatForKey("b", 0.5f);
    settings()->setIntegerForKey("a", -1);
    settings()->setStringForKey("c", "x");
    settings()->setBoolForKey("B", false);
    const auto entries = settings()->entries();
    ASSERT_EQ(entries.size(), 4u);
    const struct {
        const char* key;
        SettingType type;
        const char* value;
    } expected[] = {{"B", SettingType::Bool, "false"},
                    {"a", SettingType::Int, "-1"},
                    {"b", SettingType::Float, "0.5"},
                    {"c", SettingType::String, "x"}};
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].key, expected[i].key);
        EXPECT_EQ(entries[i].type, expected[i].type);
        EXPECT_EQ(entries[i].value, expected[i].value);
    }
    EXPECT_STREQ(eng::settingTypeName(SettingType::Float), "float");
}

TEST_F(UserDefaultTest, ResetFollowsANewWritableDirectory) {
    settings()->setIntegerForKey("Score", 1);
    ASSERT_TRUE(settings()->flush());
    // Lies inside dir_, so TearDown removes it along with the rest.
    const fs::path other = dir_ / "other";
    ASSERT_TRUE(eng::FileUtils::getInstance()->setWritablePath(other.string()));
    settings()->reset();
    // The new directory has no settings file yet, so the 1 flushed to the old one must not be
    // seen.
    EXPECT_EQ(settings()->getIntegerForKey("Score"), 0);
    EXPECT_EQ(settings()->getFilePath(), other.string() + "/UserDefault.xml");
    settings()->setIntegerForKey("Score", 2);
    ASSERT_TRUE(settings()->flush());
    // The old file still says 1, so the second flush went to the new directory and left this one
    // alone.
    EXPECT_EQ(readFile(file()).find("value=\"1\"") != std::string::npos, true);
    // FileUtils keeps the path beyond this test, so the fixture's own directory is set again.
    ASSERT_TRUE(eng::FileUtils::getInstance()->setWritablePath(dir_.string()));
}

// A process id that is certainly not running: a child that has exited and
// been reaped.
long finishedProcessId() {
    const pid_t child = fork();
    // _exit leaves at once, without running the exit handlers or flushing the stream buffers that
    // the child copied from the test process.
    if (child == 0) _exit(0);
    int status = 0;
    // Until it is waited for, an exited child still occupies its process id and would look alive.
    waitpid(child, &status, 0);
    return long(child);
}

// A temporary name ends in the writer's process id and a number. Loading may delete such a file
// when that process is gone; everything else in the directory must stay.
TEST_F(UserDefaultTest, LoadingRemovesOnlyTheLeftoversOfAKilledFlush) {
    settings()->setIntegerForKey("Score", 7);
    ASSERT_TRUE(settings()->flush());
    const std::string dead = std::to_string(finishedProcessId());
    // The parent is running while the test does, and its id differs from ours, so it stands for
    // another live writer.
    const std::string alive = std::to_string(long(getppid()));
    const std::string ours = std::to_string(long(getpid()));
    const std::vector<std::string> leftovers = {
        "UserDefault.xml.tmp-" + dead + "-0",
        "UserDefault.xml.tmp-" + dead + "-17",
    };
    // Apart from the first two, which belong to live processes, each name departs from the pattern
    // in one place: no number, an x before the id, an added ending, or another file's name.
    const std::vector<std::string> kept = {
        "UserDefault.xml.tmp-" + alive + "-3",   // a writer still running
        "UserDefault.xml.tmp-" + ours + "-999",  // this very process
        "UserDefault.xml.tmp-" + dead,           // not our name
        "UserDefault.xml.tmp-" + dead + "-",
        "UserDefault.xml.tmp-x" + dead + "-1",
        "UserDefault.xml.tmp-" + dead + "-1.bak",
        "UserDefault.xml.corrupt-1",
        "Other.xml.tmp-" + dead + "-1",
        "saveImage.png",
    };
    for (const auto& name : leftovers) writeFile(dir_ / name, "<?xml version=\"1.0\"?><userDefaultRoot>");
    for (const auto& name : kept) writeFile(dir_ / name, "keep");
    // Names of ours that are not files we write: a folder, and a link whose
    // target lies outside.
    const std::string folder = "UserDefault.xml.tmp-" + dead + "-5";
    const std::string link = "UserDefault.xml.tmp-" + dead + "-6";
    // Both names match the pattern with a dead id, so only the kind of entry can save them: the
    // clean-up has to check for regular files and must not follow the link.
    fs::create_directory(dir_ / folder);
    writeFile(dir_ / "other", "target");
    fs::create_symlink(dir_ / "other", dir_ / link);

    // The clean-up is part of loading, so it takes a reset and then a read to set it off. The
    // settings file itself must still give its 7.
    settings()->reset();
    EXPECT_EQ(settings()->getIntegerForKey("Score"), 7);

    // What should remain: the kept names, the settings file, the folder, the link and the link's
    // target. Sorting puts them in the order of dirNames(), and the two leftovers are missing from
    // the list.
    std::vector<std::string> expected = kept;
    for (const auto& extra : {std::string("UserDefault.xml"), folder, link, std::string("other")})
        expected.push_back(extra);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(dirNames(), expected);
    // Being listed is not enough; the contents must be untouched as well.
    for (const auto& name : kept) EXPECT_EQ(readFile(dir_ / name), "keep") << name;
    EXPECT_EQ(readFile(dir_ / "other"), "target");

    // The next load finds nothing more to remove.
    const std::vector<std::string> before = dirNames();
    settings()->reset();
    EXPECT_EQ(settings()->getIntegerForKey("Score"), 7);
    EXPECT_EQ(dirNames(), before);
}

}  // namespace
