// Every particle file the game ships reads to the values recorded in
// tests/data/particles/recorded.txt: each property-list entry (kind and
// value) and each field of the particle configuration made from it. The
// record was taken with the reader these files were first written for, so a
// change of reader that reads any of them differently fails here.
//
// WR_RECORD_PARTICLES=<file> writes a record of every particle file from
// the current reader instead of comparing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/scene/ParticleSystem.h"
#include "engine/scene/PropertyList.h"

namespace {

namespace fs = std::filesystem;
using eng::PlistValue;

// Adjacent literals are joined at compile time, so WR_TEST_DATA_DIR has to expand to a string
// literal.
const char* const kParticleDir = WR_TEST_DATA_DIR "/../../assets/particles";
const char* const kRecord = WR_TEST_DATA_DIR "/particles/recorded.txt";

// Seventeen significant digits are enough to tell any two finite doubles apart, so a change in the
// last bit shows up in the text. The longest result, such as -1.7976931348623157e+308, is 24
// characters and fits the buffer.
std::string number(double v) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

// Keeps a string on one line of the record, since readRecord splits on line ends: a newline
// becomes \x0a and a quote gets a backslash. The cast to unsigned char stops UTF-8 bytes, negative
// where char is signed, from being taken for control characters.
std::string quoted(const std::string& s) {
    std::string out = "\"";
    for (const char c : s) {
        if (c == '\\' || c == '"') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\x%02x", static_cast<unsigned char>(c));
            out += esc;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// There is no default case, so a compiler can warn when a kind is added without a name here.
const char* kindName(PlistValue::Kind kind) {
    switch (kind) {
        case PlistValue::Kind::None:
            return "none";
        case PlistValue::Kind::Dict:
            return "dict";
        case PlistValue::Kind::Array:
            return "array";
        case PlistValue::Kind::String:
            return "string";
        case PlistValue::Kind::Real:
            return "real";
        case PlistValue::Kind::Integer:
            return "integer";
        case PlistValue::Kind::Bool:
            return "bool";
    }
    return "?";
}

// Walks the tree depth first, writing a value's own line before those of its children. The root
// has an empty path, so its line starts with a space; the first element of an array under key
// "list" gives "/list[0] integer 1". Lines come in the order entries() yields them, so a change of
// that order also counts as a difference.
void listValue(const std::string& path, const PlistValue& v, std::vector<std::string>& out) {
    std::string line = path + " " + kindName(v.kind());
    if (v.kind() == PlistValue::Kind::String) line += " " + quoted(v.asString());
    if (v.isNumber()) line += " " + number(v.asNumber());
    out.push_back(line);
    // Both loops run whatever the kind is, and do nothing for a value that has no children.
    for (const auto& [key, child] : v.entries()) listValue(path + "/" + key, child, out);
    for (size_t i = 0; i < v.items().size(); ++i)
        listValue(path + "[" + std::to_string(i) + "]", v.items()[i], out);
}

// Appends one "config.<name> <value>" line per field. The order and the names are part of the
// record's format: adding, moving or renaming a field here makes the recorded files differ until
// the record is written again.
void listConfig(const eng::ParticleConfig& c, std::vector<std::string>& out) {
    // Int and float both widen to double without loss, so one helper serves them.
    const auto field = [&out](const char* name, double v) {
        out.push_back(std::string("config.") + name + " " + number(v));
    };
    const auto colour = [&field](const std::string& name, const eng::Color4F& col) {
        // The temporary string lives until the call returns, and field copies the name into its
        // line, so the pointer does not outlast it.
        field((name + ".r").c_str(), col.r);
        field((name + ".g").c_str(), col.g);
        field((name + ".b").c_str(), col.b);
        field((name + ".a").c_str(), col.a);
    };
    field("duration", c.duration);
    field("maxParticles", c.maxParticles);
    field("emissionRate", c.emissionRate);
    field("life", c.life);
    field("lifeVar", c.lifeVar);
    field("angle", c.angle);
    field("angleVar", c.angleVar);
    field("posVar.x", c.posVar.x);
    field("posVar.y", c.posVar.y);
    colour("startColor", c.startColor);
    colour("startColorVar", c.startColorVar);
    colour("endColor", c.endColor);
    colour("endColorVar", c.endColorVar);
    field("startSize", c.startSize);
    field("startSizeVar", c.startSizeVar);
    field("endSize", c.endSize);
    field("endSizeVar", c.endSizeVar);
    field("startSpin", c.startSpin);
    field("startSpinVar", c.startSpinVar);
    field("endSpin", c.endSpin);
    field("endSpinVar", c.endSpinVar);
    // Enums are recorded by number, so reordering the enumerators shows up as a difference even
    // when the files read the same.
    field("blend", static_cast<int>(c.blend));
    out.push_back("config.textureFile " + quoted(c.textureFile));
    field("mode", static_cast<int>(c.mode));
    field("gravity.x", c.gravity.x);
    field("gravity.y", c.gravity.y);
    field("speed", c.speed);
    field("speedVar", c.speedVar);
    field("radialAccel", c.radialAccel);
    field("radialAccelVar", c.radialAccelVar);
    field("tangentialAccel", c.tangentialAccel);
    field("tangentialAccelVar", c.tangentialAccelVar);
    field("startRadius", c.startRadius);
    field("startRadiusVar", c.startRadiusVar);
    field("endRadius", c.endRadius);
    field("rotatePerSecond", c.rotatePerSecond);
    field("rotatePerSecondVar", c.rotatePerSecondVar);
}

// Binary mode hands the reader the bytes as they are on disk, line ends included. A file that
// cannot be opened gives an empty string, which the parser then refuses as an empty document.
std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// One line a value and a field of the file; "unreadable: ..." when it fails.
std::vector<std::string> listFile(const fs::path& file) {
    std::vector<std::string> lines;
    PlistValue root;
    std::string error;
    if (!eng::parsePropertyList(readAll(file), root, error)) {
        // A refusal is listed as a line instead of failing here, so the comparison shows the
        // parser's reason next to the value that was expected.
        lines.push_back("unreadable: " + error);
        return lines;
    }
    listValue("", root, lines);
    listConfig(eng::ParticleConfig::fromPlist(root), lines);
    return lines;
}

// Directory order is unspecified, so the paths are sorted to make a written record come out the
// same on each run. Subdirectories are not searched, and a missing directory throws.
std::vector<fs::path> particleFiles() {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(kParticleDir)) {
        if (entry.path().extension() == ".plist") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// The record: "== <file>" and then that file's lines.
std::map<std::string, std::vector<std::string>> readRecord() {
    std::map<std::string, std::vector<std::string>> record;
    std::ifstream in(kRecord);
    std::vector<std::string>* current = nullptr;
    for (std::string line; std::getline(in, line);) {
        // Entry lines start with a space, a slash or a bracket, and the others with "config." or
        // "unreadable:", so they are not mistaken for a header.
        if (line.rfind("== ", 0) == 0) {
            // Pointers to std::map elements stay valid while other keys are inserted, so `current`
            // can be kept across lines. Text before the first header has no file to belong to and
            // is dropped.
            current = &record[line.substr(3)];
        } else if (current) {
            current->push_back(line);
        }
    }
    return record;
}

TEST(ParticleFiles, EveryRecordedFileReadsToTheRecordedValues) {
    // Being set is enough to switch to recording, even with an empty value. The run then ends as
    // skipped, so it cannot pass for a comparison that succeeded.
    if (const char* recordTo = std::getenv("WR_RECORD_PARTICLES")) {
        std::ofstream out(recordTo, std::ios::binary);
        for (const fs::path& file : particleFiles()) {
            out << "== " << file.filename().string() << '\n';
            for (const std::string& line : listFile(file)) out << line << '\n';
        }
        GTEST_SKIP() << "recorded to " << recordTo;
    }
    const auto record = readRecord();
    // A record that could not be opened also reads as empty; without this check the loop below
    // would compare nothing and pass.
    ASSERT_FALSE(record.empty()) << kRecord;
    // The record decides which files are read, not the directory. A recorded file that has since
    // been deleted therefore fails, while one added later is not compared here.
    for (const auto& [name, want] : record) {
        const std::vector<std::string> got = listFile(fs::path(kParticleDir) / name);
        // Line by line, so a difference names the field.
        for (size_t i = 0; i < std::max(got.size(), want.size()); ++i) {
            ASSERT_EQ(i < got.size() ? got[i] : "(nothing)", i < want.size() ? want[i] : "(nothing)")
                << "in " << name << ", line " << i + 1;
        }
    }
}

// A particle file made after the record has no earlier reading to match,
// but it must read to a particle configuration.
TEST(ParticleFiles, EveryShippedFileReadsAsADict) {
    const std::vector<fs::path> files = particleFiles();
    ASSERT_FALSE(files.empty()) << "no particle files in " << kParticleDir;
    for (const fs::path& file : files) {
        PlistValue root;
        std::string error;
        // EXPECT lets the loop go on to the remaining files, so one run reports each bad one.
        EXPECT_TRUE(eng::parsePropertyList(readAll(file), root, error)) << file << ": " << error;
        EXPECT_TRUE(root.isDict()) << file;
    }
}

// Whole numbers beyond an int (found by the particle-file fuzzer) are held
// to its range instead of being cast.
TEST(ParticleFiles, HugeWholeNumbersAreHeldToTheIntRange) {
    PlistValue root;
    std::string error;
    // The 40-digit integer is too large even for 64 bits, while the two reals are fine as doubles
    // but far outside an int. Casting such a double to int is undefined behaviour, so the limit
    // has to be applied before the conversion.
    ASSERT_TRUE(eng::parsePropertyList("<plist><dict><key>blendFuncSource</key><integer>" +
                                           std::string(40, '5') +
                                           "</integer><key>maxParticles</key><real>1e300</real>"
                                           "<key>emitterType</key><real>-1e300</real></dict></plist>",
                                       root, error))
        << error;
    const eng::ParticleConfig c = eng::ParticleConfig::fromPlist(root);
    // The limited source factor forms no known blend pair, and an unknown pair falls back to
    // Alpha.
    EXPECT_EQ(c.blend, eng::BlendMode::Alpha);
    EXPECT_EQ(c.maxParticles, std::numeric_limits<int>::max());
    // Held to the lowest int, the emitter type does not select Radius, so the mode is Gravity.
    EXPECT_EQ(c.mode, eng::ParticleConfig::EmitterMode::Gravity);
}

}  // namespace
