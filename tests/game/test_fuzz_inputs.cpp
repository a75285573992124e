// Every input kept for the fuzz targets, seeds and crashes found alike, runs
// through the target's own code; one that aborts fails the test program.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/FuzzInputs.h"

namespace {

namespace fs = std::filesystem;

// Ties a corpus folder to the function that takes its bytes. Each entry of kTargets becomes one
// test, which reads the files of that folder whole and passes them on as pointer and size.
struct Target {
    const char* name;
    void (*run)(const uint8_t*, size_t);
};

const Target kTargets[] = {
    {"settings", &fuzz::settingsFile},
    {"particle", &fuzz::particleFile},
    {"script_line", &fuzz::scriptLine},
};

class FuzzInputs : public ::testing::TestWithParam<Target> {};

TEST_P(FuzzInputs, EveryKeptInputPasses) {
    const fs::path dir = fs::path(WR_FUZZ_CORPUS_DIR) / GetParam().name;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(dir)) files.push_back(entry.path());
    // Without this an empty folder would pass with nothing run.
    ASSERT_FALSE(files.empty()) << "no inputs in " << dir;
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.string());
        std::ifstream in(file, std::ios::binary);
        // Binary mode keeps the bytes unchanged, and the extra parentheses keep this from being
        // read as a function declaration.
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        GetParam().run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzInputs, ::testing::ValuesIn(kTargets),
                         [](const ::testing::TestParamInfo<Target>& info) {
                             // The name is also the test's suffix, where GoogleTest takes only
                             // letters, digits and underscores.
                             return std::string(info.param.name);
                         });

}  // namespace
