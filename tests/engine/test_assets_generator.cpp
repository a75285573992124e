// The asset generator on small hand-made manifests: good input gives the
// files and their list; each kind of bad input fails the run with a message
// that says where and what, and leaves no list behind.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// parent_path() drops the last part of WR_TEST_ASSET_DIR, so the tool is looked for in a tools
// directory beside the asset directory.
const fs::path kGenerator = fs::path(WR_TEST_ASSET_DIR).parent_path() / "tools" / "asset_generator";
// Three fields: the output name, the source file and the Debian package to name when that source
// is absent. SetUp writes this line for every test, so a good run needs this font on the machine.
const char* kFontLine =
    "storyFont.ttf /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf fonts-dejavu-core\n";

struct RunResult {
    int exitCode = -1;
    std::string errors;
};

class Generator : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep runs in parallel processes out of each other's
        // directories. A parameterised test has a slash in its name, so its root_ lies one level
        // deeper.
        root_ = fs::temp_directory_path() / ("wr_assetgen_" + std::to_string(::getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A leftover out/manifest.txt from an earlier run would spoil the check that a failed run
        // leaves no list.
        fs::remove_all(root_);
        fs::create_directories(root_ / "src" / "pictures");
        fs::create_directories(root_ / "src" / "sounds");
        fs::create_directories(root_ / "src" / "particles");
        write("fonts.txt", kFontLine);
    }
    void TearDown() override { fs::remove_all(root_); }

    // Replaces the whole file, so a case that writes fonts.txt loses the default font line. The
    // temporary stream closes at the end of the statement, so the text is on disk before run()
    // starts the tool.
    void write(const std::string& relative, const std::string& text) {
        std::ofstream(root_ / "src" / relative) << text;
    }

    // Runs the tool through the shell on src and out, drops its standard output and returns what
    // it wrote to standard error. The single quotes keep paths with spaces whole.
    RunResult run() {
        const fs::path log = root_ / "stderr.txt";
        const std::string cmd = "'" + kGenerator.string() + "' '" + (root_ / "src").string() + "' '" +
                                (root_ / "out").string() + "' >/dev/null 2>'" + log.string() + "'";
        const int status = std::system(cmd.c_str());
        RunResult r;
        // WEXITSTATUS has a meaning only after a normal exit. An end by signal becomes -1, which
        // neither the 0 nor the 1 expected below can match.
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::ifstream in(log);
        std::stringstream ss;
        ss << in.rdbuf();
        r.errors = ss.str();
        return r;
    }

    fs::path out() const { return root_ / "out"; }

    fs::path root_;
};

TEST_F(Generator, MakesRangedPicturesSoundsAndTheirList) {
    ASSERT_TRUE(fs::exists(kGenerator)) << kGenerator;
    // The range includes both ends, so 2..3 makes Dot_2.png and Dot_3.png. A semicolon puts two
    // steps on one line. The %d inside the text step does not call for a range, unlike one in the
    // picture name.
    write("pictures/a.txt",
          "Dot_%d.png 10x20 2..3\n"
          "    circle 5 10 4 fill=@ line=white width=1\n"
          "\"Odd Name.png\" 8x8\n"
          "    rect fill=#ff000080 ; text \"%d\" 4 4 6\n");
    write("sounds/a.txt", "\"Cream Pour.mp3\" pour 0.3\nbeep.wav tone 0.1 freq=440\n");
    const RunResult r = run();
    ASSERT_EQ(r.exitCode, 0) << r.errors;

    std::ifstream list(out() / "manifest.txt");
    std::string all, line;
    while (std::getline(list, line)) all += line + "\n";
    // The list is in byte order, with capitals before small letters, so "Odd Name.png" comes
    // before "beep.wav". It holds pictures, sounds and fonts together and does not list itself.
    EXPECT_EQ(all, "Cream Pour.mp3\nDot_2.png\nDot_3.png\nOdd Name.png\nbeep.wav\nstoryFont.ttf\n");

    SDL_Surface* s = IMG_Load((out() / "Dot_3.png").string().c_str());
    ASSERT_NE(s, nullptr) << IMG_GetError();
    EXPECT_EQ(s->w, 10);
    EXPECT_EQ(s->h, 20);
    SDL_FreeSurface(s);
    // 0.1 s of 16-bit mono after a 44-byte header.
    EXPECT_EQ(fs::file_size(out() / "beep.wav"), 44u + 4410u * 2);
}

// One broken manifest: `text` becomes the content of `file`, a path below src, and the run must
// then fail with `message`.
struct BadInput {
    // Also becomes the test's name, so it must stay unique in the table after its punctuation is
    // replaced.
    const char* what;
    const char* file;
    const char* text;
    const char* message;  // must appear in the report
};

const BadInput kBadInputs[] = {
    {"unknown step", "pictures/a.txt", "A.png 4x4\n    blob 1 2 3\n", "a.txt:1: A.png: blob: unknown step"},
    {"bad colour", "pictures/a.txt", "A.png 4x4\n    circle 2 2 2 fill=#12\n", "bad colour '#12'"},
    {"too few numbers", "pictures/a.txt", "A.png 4x4\n    circle 2 2\n", "wants 3 numbers, got 2"},
    {"bad size", "pictures/a.txt", "A.png 4by4\n    rect\n", "a.txt:1: bad size '4by4'"},
    {"no drawing", "pictures/a.txt", "A.png 4x4\n", "has no drawing steps"},
    {"nothing visible", "pictures/a.txt", "A.png 4x4\n    rect fill=none\n", "came out fully transparent"},
    {"range without number", "pictures/a.txt", "A.png 4x4 1..3\n    rect\n", "has no %d"},
    {"number without range", "pictures/a.txt", "A_%d.png 4x4\n    rect\n", "has %d but no range"},
    {"unclosed quote", "pictures/a.txt", "\"A.png 4x4\n    rect\n", "a.txt:1: unclosed quote"},
    {"unknown sound kind", "sounds/a.txt", "a.mp3 honk 1\n", "unknown kind 'honk'"},
    {"sound too long", "sounds/a.txt", "a.mp3 tone 99\n", "bad length '99'"},
    {"wrong ending", "sounds/a.txt", "a.ogg tone 1\n", "sound names end in .mp3 or .wav"},
    {"missing font", "fonts.txt", "x.ttf /nowhere/x.ttf fonts-nothing\n",
     "install the Debian package fonts-nothing"},
    {"particle texture not made", "particles/p.plist",
     "<plist><dict><key>textureFileName</key><string>none.png</string></dict></plist>",
     "textureFileName 'none.png' is not a picture we make"},
};

// WithParamInterface is used instead of TestWithParam because Generator already derives from
// ::testing::Test, and TestWithParam would bring in that base a second time.
class GeneratorBadInput : public Generator, public ::testing::WithParamInterface<BadInput> {};

TEST_P(GeneratorBadInput, FailsWithWhereAndWhat) {
    const BadInput& bad = GetParam();
    write(bad.file, bad.text);
    const RunResult r = run();
    // Exactly 1 means the tool refused the input itself; a crash gives -1 and a tool the shell
    // can't find gives 127.
    EXPECT_EQ(r.exitCode, 1) << bad.what << ": " << r.errors;
    EXPECT_NE(r.errors.find(bad.message), std::string::npos) << bad.what << ": " << r.errors;
    EXPECT_FALSE(fs::exists(out() / "manifest.txt")) << bad.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, GeneratorBadInput, ::testing::ValuesIn(kBadInputs),
                         [](const ::testing::TestParamInfo<BadInput>& info) {
                             // GoogleTest accepts only letters, digits and underscores here, so
                             // "bad size" becomes "bad_size". The cast below is needed because
                             // isalnum is undefined for negative char values.
                             std::string name = info.param.what;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

TEST_F(Generator, SameNameInTwoManifestsIsRefused) {
    write("pictures/a.txt", "A.png 4x4\n    rect\n");
    write("pictures/b.txt", "A.png 4x4\n    rect\n");
    const RunResult r = run();
    EXPECT_EQ(r.exitCode, 1);
    // The later manifest in name order is the one at fault, and the message gives both places.
    EXPECT_NE(r.errors.find("b.txt:1: A.png is already made by a.txt:1"), std::string::npos) << r.errors;
}

}  // namespace
