// The generated assets against their manifests: every name the manifests
// promise is made, listed and readable the way the game reads it.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "engine/scene/PropertyList.h"

namespace fs = std::filesystem;

namespace {

// Parses the picture and sound manifests, the font list and the names of the particle files into
// one Expected, then checks the generator's output folder against it. One test compares names and
// file sizes, one checks layout sizes from the manifests alone, and the others open files with
// SDL_image, SDL_mixer, SDL_ttf or the engine's property list parser. The tests share the parsed
// result and only read it, so their order does not matter. Nothing here makes an asset: the output
// folder must be filled before the run.
const fs::path kOut = WR_TEST_ASSET_DIR;
// The test data folder is <source>/tests/data; the manifests live in <source>/assets.
const fs::path kSource = fs::path(WR_TEST_DATA_DIR).parent_path().parent_path() / "assets";

// Names are file names relative to the output folder. A name that occurs twice counts once, and
// for a picture the size read last stays.
struct Expected {
    std::map<std::string, std::pair<int, int>> pictures;  // name -> size
    std::set<std::string> sounds, particles, fonts;
    // Merges the four kinds into one set and drops the picture sizes, which is the form the
    // generator's own list can be compared with.
    std::set<std::string> all() const {
        std::set<std::string> out(sounds);
        out.insert(particles.begin(), particles.end());
        out.insert(fonts.begin(), fonts.end());
        for (const auto& p : pictures) out.insert(p.first);
        return out;
    }
};

// Returns the first field and sets `end` to the character that closes it. Quotes allow blanks in a
// name: "soap rub.mp3" in quotes gives the bare name and end = 13, the closing quote. The line
// must not be empty, since its first character is read at once.
std::string firstToken(const std::string& line, size_t& end) {
    if (line[0] == '"') {
        end = line.find('"', 1);
        return line.substr(1, end - 1);
    }
    end = line.find_first_of(" \t");
    return line.substr(0, end);
}

// The search goes on behind the inserted text, so a `to` that contains `from` is not replaced
// again. `from` must not be empty, as an empty string matches everywhere and the loop would not
// end.
std::string replaceAll(std::string s, const std::string& from, const std::string& to) {
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
    return s;
}

// Reads the head lines of the manifests on its own, so a fault in the
// generator's reader does not hide here.
Expected readManifests() {
    Expected e;
    // Both are applied to whole tokens: 1024x768 is a size and 1..18 is a range, while a token
    // that merely contains such text is passed over.
    static const std::regex size(R"((\d+)x(\d+))"), range(R"((-?\d+)\.\.(-?\d+))");
    for (const char* area : {"pictures", "sounds"}) {
        for (const auto& f : fs::directory_iterator(kSource / area)) {
            if (f.path().extension() != ".txt") continue;
            std::ifstream in(f.path());
            for (std::string line; std::getline(in, line);) {
                // Only a line that starts in the first column names an asset. The empty check
                // comes first because the others read line[0], and the cast is needed because
                // isspace is undefined for negative char values.
                if (line.empty() || std::isspace(static_cast<unsigned char>(line[0])) || line[0] == '#')
                    continue;
                size_t end = 0;
                const std::string name = firstToken(line, end);
                std::stringstream rest(line.substr(end + 1));
                std::string token;
                // These defaults hold when a token is absent. Without a range the loop below runs
                // once, and a picture without a size stays 0x0, which no decoded picture can
                // match.
                int w = 0, h = 0, from = 1, to = 1;
                bool ranged = false;
                while (rest >> token) {
                    std::smatch m;
                    if (std::regex_match(token, m, size)) w = std::stoi(m[1]), h = std::stoi(m[2]);
                    if (std::regex_match(token, m, range))
                        from = std::stoi(m[1]), to = std::stoi(m[2]), ranged = true;
                }
                // Both ends count: 1..3 gives three names, and a range whose end lies below its
                // start gives none.
                for (int n = from; n <= to; ++n) {
                    // The number goes in without padding, so Level%d.png with 18 becomes
                    // Level18.png. Without a range the name is taken as it stands.
                    const std::string real = ranged ? replaceAll(name, "%d", std::to_string(n)) : name;
                    if (std::string(area) == "pictures") {
                        e.pictures[real] = {w, h};
                    } else {
                        e.sounds.insert(real);
                    }
                }
            }
        }
    }
    // Particles have no list of their own; the .plist files in the source folder are what is
    // expected.
    for (const auto& f : fs::directory_iterator(kSource / "particles"))
        if (f.path().extension() == ".plist") e.particles.insert(f.path().filename().string());
    // If this file cannot be opened the loop reads nothing and the set stays empty, which the font
    // test notices through the two fonts it asks for by name.
    std::ifstream fonts(kSource / "fonts.txt");
    for (std::string line; std::getline(fonts, line);) {
        if (line.empty() || line[0] == '#') continue;
        size_t end = 0;
        e.fonts.insert(firstToken(line, end));
    }
    return e;
}

// Takes each line of the generator's list as it stands, so even a trailing blank makes a name
// differ. Without the file the set is empty, and every expected name is then reported.
std::set<std::string> listed() {
    std::set<std::string> out;
    std::ifstream in(kOut / "manifest.txt");
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) out.insert(line);
    return out;
}

// Binary mode keeps the bytes unchanged for the signature checks. A file that cannot be opened
// gives an empty string, which the size check on sounds rejects.
std::string readWhole(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class GeneratedAssets : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, so the manifests are parsed a single time. The
    // object belongs to the suite and is deleted after its last test.
    static void SetUpTestSuite() { expected_ = new Expected(readManifests()); }
    static void TearDownTestSuite() {
        delete expected_;
        expected_ = nullptr;
    }
    static Expected* expected_;
};
Expected* GeneratedAssets::expected_ = nullptr;

TEST_F(GeneratedAssets, ListMatchesManifestsAndEveryFileExists) {
    const std::set<std::string> want = expected_->all();
    // With an empty set the loop over expected names would pass without checking anything, so the
    // test stops here unless enough names were found.
    ASSERT_GT(want.size(), 100u) << "manifests not found under " << kSource;
    const std::set<std::string> have = listed();
    for (const auto& name : want) {
        EXPECT_TRUE(have.count(name)) << name << " is in a manifest but not in manifest.txt";
        // Existence is asked first because file_size throws for a missing file. A missing file
        // counts as 0 bytes and fails just like an empty one.
        EXPECT_GT(fs::exists(kOut / name) ? fs::file_size(kOut / name) : 0u, 0u) << name << " was not made";
    }
    // The other direction: a file the generator lists although no manifest asks for it.
    for (const auto& name : have) EXPECT_TRUE(want.count(name)) << name << " is listed but in no manifest";
}

TEST_F(GeneratedAssets, PicturesDecodeAtTheirSizeWithAlpha) {
    for (const auto& [name, size] : expected_->pictures) {
        SDL_Surface* s = IMG_Load((kOut / name).string().c_str());
        ASSERT_NE(s, nullptr) << name << ": " << IMG_GetError();
        EXPECT_EQ(s->w, size.first) << name;
        EXPECT_EQ(s->h, size.second) << name;
        // Checked on the surface as loaded, because the conversion below produces an alpha channel
        // for any input.
        EXPECT_NE(s->format->Amask, 0u) << name << " has no alpha channel";
        // This format puts the bytes in the order R, G, B, A on any machine, so alpha is byte 3 of
        // each 4-byte pixel.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
        ASSERT_NE(rgba, nullptr);
        bool visible = false;
        const auto* px = static_cast<const Uint8*>(rgba->pixels);
        // Both loops stop at the first pixel that is not fully transparent. Rows lie `pitch` bytes
        // apart, which can be more than width * 4.
        for (int y = 0; y < rgba->h && !visible; ++y)
            for (int x = 0; x < rgba->w && !visible; ++x) visible = px[y * rgba->pitch + x * 4 + 3] != 0;
        EXPECT_TRUE(visible) << name << " is fully transparent";
        SDL_FreeSurface(rgba);
        SDL_FreeSurface(s);
    }
}

// Sizes the scenes' layouts and hit tests are built on.
TEST_F(GeneratedAssets, LayoutSizesHold) {
    const auto& p = expected_->pictures;
    for (const auto& [name, size] : p) {
        // A background is known by `_BG_` in its name or by an exact name; other pictures may have
        // any size here.
        const bool background = name.find("_BG_") != std::string::npos || name == "LoadingScreen.png" ||
                                name == "MS_background.png" || name == "BlackBg.png" || name == "LS_bg.png";
        if (background) {
            EXPECT_EQ(size, std::make_pair(1024, 768)) << name << " must fill the landscape design";
        }
    }
    // The map scrolls by the tiles' width and centres tile 2 * level - 24.
    ASSERT_TRUE(p.count("LS_bg.png") && p.count("LS_Road.png"));
    EXPECT_EQ(p.at("LS_bg.png").first, 1024);
    // Compares width and height together. The assertion above guarantees both names, since at()
    // throws for a missing key.
    EXPECT_EQ(p.at("LS_Road.png"), p.at("LS_bg.png"));
    // The probe is small so a tool cleans where its tip is.
    ASSERT_TRUE(p.count("CloseNormal.png"));
    EXPECT_LE(p.at("CloseNormal.png").first, 48);
    // Names the game spells oddly must be spelled the same here.
    for (const char* odd :
         {"cv_useitem_5_0.png", "LR_dustbin_obj_05.png", "TV_Spray_ANimation_01.png", "DV_Gogals10.png",
          "IV_Cloth11_Part4.png", "Level18.png", "LevelName_10.png", "DV_Daddy_Use_Shirt_0.png"})
        EXPECT_TRUE(p.count(odd)) << odd;
    // The set is case-sensitive, so `soap rub.mp3` and `Soap Rub.mp3` are two separate sounds and
    // both must be present.
    for (const char* odd : {"Cream Pour.mp3", "soap rub.mp3", "Soap Rub.mp3", "Clock Timer.mp3",
                            "Sparkle_2.mp3", "Sparkle_4.mp3", "music.mp3"})
        EXPECT_TRUE(expected_->sounds.count(odd)) << odd;
}

TEST_F(GeneratedAssets, SoundsDecode) {
    // Decoding needs an opened mixer but no sound card.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // SDL picks its audio driver during this call, so the variable has to be set before it. The
    // last argument of setenv, 0, keeps a driver already chosen in the environment.
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
    // Two channels of 16-bit samples make 4 bytes a frame, which the length check below relies on.
    ASSERT_EQ(Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024), 0) << Mix_GetError();
    Mix_Init(MIX_INIT_MP3);
    for (const auto& name : expected_->sounds) {
        const std::string bytes = readWhole(kOut / name);
        // The signature checks read up to four bytes, so a shorter file must end the test here.
        ASSERT_GE(bytes.size(), 4u) << name;
        // The ending decides which signature is expected: a sound that is not .mp3 must be a RIFF
        // file.
        if (name.substr(name.size() - 4) == ".mp3") {
            // An MPEG audio frame starts with eleven set bits.
            EXPECT_TRUE(static_cast<unsigned char>(bytes[0]) == 0xff && (bytes[1] & 0xe0) == 0xe0)
                << name << " does not start with an MPEG frame";
        } else {
            EXPECT_EQ(bytes.substr(0, 4), "RIFF") << name;
        }
        // Loading converts the sound to the format of the opened mixer, so `alen` can be compared
        // without knowing the file's own rate. The limit is 44100 * 4 / 20 = 8820 bytes.
        Mix_Chunk* chunk = Mix_LoadWAV((kOut / name).string().c_str());
        ASSERT_NE(chunk, nullptr) << name << ": " << Mix_GetError();
        // At least 50 ms of sound at the opened rate (4 bytes a frame).
        EXPECT_GT(chunk->alen, 44100u * 4 / 20) << name;
        Mix_FreeChunk(chunk);
    }
    // Comes after the loop has freed each chunk, and takes things down in the reverse order of the
    // setup.
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

TEST_F(GeneratedAssets, ParticleFilesCarryEveryKeyAndEndWhenTheyMust) {
    // Only the presence of these keys is checked in each file; the values that matter are tested
    // separately below.
    static const char* kKeys[] = {"duration",
                                  "maxParticles",
                                  "emissionRate",
                                  "particleLifespan",
                                  "particleLifespanVariance",
                                  "speed",
                                  "speedVariance",
                                  "angle",
                                  "angleVariance",
                                  "gravityx",
                                  "gravityy",
                                  "emitterType",
                                  "maxRadius",
                                  "maxRadiusVariance",
                                  "minRadius",
                                  "rotatePerSecond",
                                  "rotatePerSecondVariance",
                                  "radialAcceleration",
                                  "radialAccelVariance",
                                  "tangentialAcceleration",
                                  "tangentialAccelVariance",
                                  "sourcePositionVariancex",
                                  "sourcePositionVariancey",
                                  "startColorRed",
                                  "startColorGreen",
                                  "startColorBlue",
                                  "startColorAlpha",
                                  "startColorVarianceRed",
                                  "startColorVarianceGreen",
                                  "startColorVarianceBlue",
                                  "startColorVarianceAlpha",
                                  "finishColorRed",
                                  "finishColorGreen",
                                  "finishColorBlue",
                                  "finishColorAlpha",
                                  "finishColorVarianceRed",
                                  "finishColorVarianceGreen",
                                  "finishColorVarianceBlue",
                                  "finishColorVarianceAlpha",
                                  "startParticleSize",
                                  "startParticleSizeVariance",
                                  "finishParticleSize",
                                  "finishParticleSizeVariance",
                                  "rotationStart",
                                  "rotationStartVariance",
                                  "rotationEnd",
                                  "rotationEndVariance",
                                  "blendFuncSource",
                                  "blendFuncDestination",
                                  "textureFileName"};
    // The game's helpers add these and never remove them: they must stop by themselves.
    const std::set<std::string> bursts = {"PhaseCompleteParticle.plist", "ToolCompleteParticle.plist"};
    // Asked for by name because the loop below visits just the files found in the source folder,
    // so one that is gone from there would go unnoticed.
    for (const char* used :
         {"PhaseCompleteParticle.plist", "ToolCompleteParticle.plist", "ToolCompletion.plist",
          "SkyParticle.plist", "bluePouring.plist", "soapBubbles.plist", "eventPartical1.plist"})
        EXPECT_TRUE(expected_->particles.count(used)) << used;
    for (const auto& name : expected_->particles) {
        eng::PlistValue root;
        std::string error;
        // Stops at the first file that does not parse, as the checks after it read from `root`.
        ASSERT_TRUE(eng::parsePropertyList(readWhole(kOut / name), root, error)) << name << ": " << error;
        ASSERT_TRUE(root.isDict()) << name;
        for (const char* key : kKeys) EXPECT_TRUE(root.has(key)) << name << " lacks " << key;
        // The texture must be one of the pictures in the manifests, which ties each particle file
        // to an image that is expected in the same folder.
        const std::string texture = root.string("textureFileName");
        EXPECT_TRUE(expected_->pictures.count(texture)) << name << ": texture " << texture << " is not made";
        const double duration = root.number("duration", 0);
        // Bursts need a length above 0 and at most 2. Other files may also carry exactly -1, while
        // 0 fails in both branches.
        if (bursts.count(name)) {
            EXPECT_GT(duration, 0.0) << name;
            EXPECT_LE(duration, 2.0) << name;
        } else {
            EXPECT_TRUE(duration == -1.0 || duration > 0.0) << name;
        }
        EXPECT_GT(root.number("maxParticles", 0), 0) << name;
    }
}

TEST_F(GeneratedAssets, FontsOpenAndDrawText) {
    ASSERT_EQ(TTF_Init(), 0);
    // The two names are required before the loop, so an empty font set cannot pass by giving the
    // loop nothing to do.
    ASSERT_TRUE(expected_->fonts.count("storyFont.ttf"));
    ASSERT_TRUE(expected_->fonts.count("arial.ttf"));
    for (const auto& name : expected_->fonts) {
        TTF_Font* f = TTF_OpenFont((kOut / name).string().c_str(), 50);
        ASSERT_NE(f, nullptr) << name << ": " << TTF_GetError();
        SDL_Surface* s = TTF_RenderUTF8_Blended(f, "Resources are", SDL_Color{255, 255, 255, 255});
        ASSERT_NE(s, nullptr) << name;
        // Thirteen characters at size 50 must come out wider than 100 pixels, which a font that
        // opens but draws next to nothing would miss.
        EXPECT_GT(s->w, 100) << name;
        SDL_FreeSurface(s);
        // Each font is closed inside the loop, while the library is still initialised; TTF_Quit
        // follows once none is open.
        TTF_CloseFont(f);
    }
    TTF_Quit();
}

}  // namespace
