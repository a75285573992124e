/*
 * Checks eng::FileUtils against a real directory tree: each test gets a fresh root under /tmp
 * holding two search directories and a writable one. The object under test comes from
 * getInstance(), so its search paths and its list of written files outlive a test; SetUp installs
 * them and TearDown empties them again. Log lines tagged "files" reach lines_ through a sink, and
 * tests compare their number with the calls made, so a refusal that goes unreported fails just as
 * a wrong result does.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"

namespace fs = std::filesystem;

namespace {

// Parents are created first because ofstream makes no directories. The temporary stream closes at
// the end of its statement, so the bytes are in the file when the next line runs.
void writeFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// Stream buffer iterators neither skip whitespace nor stop at a zero byte. A file that can't be
// opened also reads as "", so an empty result alone doesn't prove that the file exists.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X characters, so this has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/wr-files-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        first_ = (root_ / "first").string();
        second_ = (root_ / "second").string();
        writable_ = (root_ / "save").string();
        writeFile(fs::path(first_) / "both.png", "first");
        writeFile(fs::path(second_) / "both.png", "second");
        writeFile(fs::path(second_) / "only-second.png", "2");
        writeFile(fs::path(second_) / "sub" / "deep.plist", "deep");
        // One directory is given without a trailing slash and one with it; the tests expect
        // exactly one slash before the file name either way.
        files()->setSearchPaths({first_, second_ + "/"});
        // Nothing has created writable_ yet, so this call has to make the directory as well as
        // remember it.
        ASSERT_TRUE(files()->setWritablePath(writable_));
        files()->clearFilesWritten();
        // Added after the setup calls, so lines_ is still empty when the test body starts.
        sink_ = eng::addLogSink([this](eng::LogLevel level, const std::string& tag, const std::string& line) {
            if (tag == "files") lines_.push_back(std::string(eng::logLevelName(level)) + ": " + line);
        });
    }
    void TearDown() override {
        // The sink captures this, so it must be gone before the fixture is destroyed.
        eng::removeLogSink(sink_);
        files()->setSearchPaths({});
        files()->clearFilesWritten();
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    static eng::FileUtils* files() { return eng::FileUtils::getInstance(); }

    fs::path root_;
    std::string first_, second_, writable_;
    int sink_ = 0;
    std::vector<std::string> lines_;
};

TEST_F(FileUtilsTest, SearchPathsAreTriedInOrder) {
    EXPECT_EQ(files()->fullPathForFilename("both.png"), first_ + "/both.png");
    EXPECT_EQ(files()->fullPathForFilename("only-second.png"), second_ + "/only-second.png");
    EXPECT_EQ(files()->fullPathForFilename("sub/deep.plist"), second_ + "/sub/deep.plist");
    EXPECT_EQ(files()->fullPathForFilename("nowhere.png"), "");
    EXPECT_EQ(files()->fullPathForFilename(""), "");
    EXPECT_EQ(files()->fullPathForFilename("sub"), "");  // a directory is not a file
    EXPECT_TRUE(lines_.empty()) << "a missing name is the caller's to report";

    // The flag puts the directory in front, so both.png now resolves to second_. It was registered
    // with a trailing slash and is added here without one; the size of 2 shows that both spellings
    // count as the same directory.
    files()->addSearchPath(second_, true);
    EXPECT_EQ(files()->fullPathForFilename("both.png"), second_ + "/both.png");
    EXPECT_EQ(files()->getSearchPaths().size(), 2u) << "adding a known directory again only moves it";
}

TEST_F(FileUtilsTest, UnsafeNamesAreRefusedWithALogLine) {
    // The file really exists one level above both search directories, so an empty answer below
    // means refusal and not just absence.
    writeFile(root_ / "secret.txt", "not an asset");
    const std::string refused[] = {
        "../secret.txt",           "sub/../../secret.txt",          "..",
        "sub\\..\\..\\secret.txt", (root_ / "secret.txt").string(), "/etc/passwd",
        first_ + "/../secret.txt",
    };
    for (const std::string& name : refused) {
        // Cleared for each name, and counted right after the first call, before the two other
        // calls can add lines of their own.
        lines_.clear();
        EXPECT_EQ(files()->fullPathForFilename(name), "") << name;
        EXPECT_EQ(lines_.size(), 1u) << name;
        EXPECT_FALSE(files()->isFileExist(name)) << name;
        EXPECT_TRUE(files()->getStringFromFile(name).empty()) << name;
    }
}

TEST_F(FileUtilsTest, NamesThatOnlyLookLikeParentsAreFine) {
    // The check has to compare whole path components with "..": a plain search for two dots would
    // refuse both the directory "..." and the name "a..b.png".
    writeFile(fs::path(first_) / "..." / "a..b.png", "dots");
    lines_.clear();
    EXPECT_EQ(files()->getStringFromFile(".../a..b.png"), "dots");
    EXPECT_TRUE(lines_.empty());
}

TEST_F(FileUtilsTest, AbsolutePathsInsideKnownDirectoriesResolve) {
    const std::string asset = files()->fullPathForFilename("only-second.png");
    EXPECT_EQ(files()->fullPathForFilename(asset), asset);
    // The writable directory is not among the search paths, yet an absolute path into it has to
    // resolve too.
    writeFile(fs::path(writable_) / "saveImage.png", "photo");
    const std::string saved = files()->getWritablePath() + "saveImage.png";
    EXPECT_EQ(files()->fullPathForFilename(saved), saved);
    EXPECT_EQ(files()->getStringFromFile(saved), "photo");
    EXPECT_TRUE(lines_.empty());
}

TEST_F(FileUtilsTest, ReadsBinaryDataWhole) {
    // The length is passed because the literal holds a zero byte; without the 7 the string would
    // end after "a".
    const std::string bytes("a\0b\xff\r\n\x1a", 7);
    writeFile(fs::path(first_) / "blob.bin", bytes);
    const std::vector<uint8_t> data = files()->getDataFromFile("blob.bin");
    EXPECT_EQ(std::string(data.begin(), data.end()), bytes);
    EXPECT_EQ(files()->getStringFromFile("blob.bin"), bytes);

    writeFile(fs::path(first_) / "empty.txt", "");
    EXPECT_TRUE(files()->getDataFromFile("empty.txt").empty());
    EXPECT_TRUE(lines_.empty());

    // An empty file and a missing one both give empty data; only the log line, which names the
    // file, tells them apart.
    EXPECT_TRUE(files()->getDataFromFile("missing.bin").empty());
    ASSERT_EQ(lines_.size(), 1u);
    EXPECT_NE(lines_[0].find("missing.bin"), std::string::npos);
}

TEST_F(FileUtilsTest, WritablePathEndsWithSlashAndIsCreated) {
    const fs::path nested = root_ / "a" / "b" / "c";
    ASSERT_TRUE(files()->setWritablePath(nested.string()));
    EXPECT_TRUE(fs::is_directory(nested));
    EXPECT_EQ(files()->getWritablePath(), nested.string() + "/");
    ASSERT_TRUE(files()->setWritablePath(nested.string() + "/"));
    EXPECT_EQ(files()->getWritablePath(), nested.string() + "/");
}

// An existing plain file, a path below a plain file and an empty path each fail with one line, and
// the earlier directory stays in force.
TEST_F(FileUtilsTest, UnusableWritablePathKeepsThePreviousOne) {
    writeFile(root_ / "plain-file", "x");
    const std::string before = files()->getWritablePath();
    lines_.clear();
    EXPECT_FALSE(files()->setWritablePath((root_ / "plain-file").string()));
    EXPECT_FALSE(files()->setWritablePath((root_ / "plain-file" / "below").string()));
    EXPECT_FALSE(files()->setWritablePath(""));
    EXPECT_EQ(lines_.size(), 3u);
    EXPECT_EQ(files()->getWritablePath(), before);
}

TEST_F(FileUtilsTest, AtomicWriteLeavesOnlyTheCompleteFile) {
    const std::string path = files()->getWritablePath() + "out.bin";
    std::string big(300000, '\0');
    // As 7 is odd, the pattern runs through all 256 byte values, zero included: i = 0 gives 3, i =
    // 36 gives 255 and i = 37 wraps to 6.
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7 + 3);
    ASSERT_TRUE(files()->writeFileAtomically(path, big));
    EXPECT_EQ(readFile(path), big);

    // Shorter than the content before it, so bytes left over from the big write would show.
    ASSERT_TRUE(files()->writeFileAtomically(path, std::string("short")));
    EXPECT_EQ(readFile(path), "short");

    ASSERT_TRUE(files()->writeFileAtomically(path, std::vector<uint8_t>{}));
    EXPECT_EQ(readFile(path), "");

    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(writable_))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"out.bin"}) << "no temporary file may stay behind";

    const auto written = files()->getFilesWritten();
    // Writes are recorded one by one, oldest first, even when they go to the same path.
    ASSERT_EQ(written.size(), 3u);
    EXPECT_EQ(written[0].path, path);
    EXPECT_EQ(written[0].bytes, big.size());
    EXPECT_EQ(written[2].bytes, 0u);
    EXPECT_TRUE(lines_.empty());
}

TEST_F(FileUtilsTest, FailedWritesReportAndKeepTheOldFile) {
    const std::string target = files()->getWritablePath() + "keep.txt";
    ASSERT_TRUE(files()->writeFileAtomically(target, std::string("old")));
    fs::create_directories(fs::path(writable_) / "a-directory");
    files()->clearFilesWritten();
    lines_.clear();

    // A missing parent, an existing directory, the writable directory itself and an empty path:
    // each must fail with one line and record nothing.
    const std::string bad[] = {
        files()->getWritablePath() + "no-such-dir/file.txt",
        files()->getWritablePath() + "a-directory",
        files()->getWritablePath(),
        "",
    };
    for (const std::string& path : bad) {
        EXPECT_FALSE(files()->writeFileAtomically(path, std::string("new"))) << path;
    }
    EXPECT_EQ(lines_.size(), 4u);
    EXPECT_TRUE(files()->getFilesWritten().empty());
    EXPECT_EQ(readFile(target), "old");
    EXPECT_TRUE(fs::is_directory(fs::path(writable_) / "a-directory"));
    size_t count = 0;
    for (const auto& entry : fs::directory_iterator(writable_)) {
        (void)entry;
        ++count;
    }
    // The two entries are keep.txt and a-directory.
    EXPECT_EQ(count, 2u) << "failed writes leave no temporary files";
}

TEST_F(FileUtilsTest, OtherWritersCanRecordTheirFiles) {
    // Nothing exists at this path: the record takes the caller's word for path and size.
    files()->recordFileWritten("/somewhere/picture.png", 1234);
    const auto written = files()->getFilesWritten();
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].path, "/somewhere/picture.png");
    EXPECT_EQ(written[0].bytes, 1234u);
}

}  // namespace
