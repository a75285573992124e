// The asset generator: reads the manifests in the assets folder and writes
// every picture, sound, particle file and font the game loads into one output
// folder, plus manifest.txt listing them. Any problem is reported as
// "file:line: what" and fails the run, so a broken manifest fails the build.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "assets/gen/Manifest.h"
#include "assets/gen/PicturePainter.h"
#include "assets/gen/SoundSynth.h"

namespace fs = std::filesystem;

namespace {

// One file for the workers to make. It owns its entry, whose first head token is also the output
// file name.
struct Job {
    enum class Kind { Picture, Sound } kind;
    gen::ManifestEntry entry;
};

// Sorted because directory order is unspecified; this keeps it stable which of two duplicate names
// counts as the first. A missing folder gives an empty list, and a file named just like the ending
// is skipped.
std::vector<fs::path> filesIn(const fs::path& dir, const std::string& ending) {
    std::vector<fs::path> out;
    if (!fs::is_directory(dir)) return out;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (e.is_regular_file() && name.size() > ending.size() &&
            name.compare(name.size() - ending.size(), ending.size(), ending) == 0)
            out.push_back(e.path());
    }
    std::sort(out.begin(), out.end());
    return out;
}

// A file that can't be opened gives "", which the particle check then reports as a missing texture
// name.
std::string readWhole(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The string value that follows <key>KEY</key> in a property list, or "".
std::string plistString(const std::string& xml, const std::string& key) {
    const std::string tag = "<key>" + key + "</key>";
    size_t at = xml.find(tag);
    if (at == std::string::npos) return "";
    // Takes the first string element anywhere after the key, so the key's own value has to be a
    // string. In <key>K</key><string>a.png</string> the result is a.png.
    at = xml.find("<string>", at + tag.size());
    // If no opening tag was found, this searches from npos and finds nothing either, so one test
    // below covers both.
    const size_t end = xml.find("</string>", at);
    if (at == std::string::npos || end == std::string::npos) return "";
    return xml.substr(at + 8, end - at - 8);
}

// Carries one run from manifests to output folder. The steps record problems and go on where they
// can, so a single run reports many of them; run() checks the list between stages.
class Generator {
public:
    Generator(fs::path src, fs::path out) : src_(std::move(src)), out_(std::move(out)) {}

    // The order matters: fonts must be known before painting, and collect() must fill the picture
    // names before particle files are checked against them. Problems found up to then stop the run
    // before any picture or sound is made, though fonts and particle files may already be copied.
    int run() {
        fs::create_directories(out_);
        fs::remove(out_ / "manifest.txt");  // only a complete run leaves one
        installFonts();
        collect();
        copyParticles();
        if (!errors_.empty()) return fail();
        make();
        if (!errors_.empty()) return fail();
        writeList();
        return errors_.empty() ? 0 : fail();
    }

private:
    // Workers call this at the same time, hence the lock. Don't call it with errorMutex_ held: the
    // mutex is not recursive.
    void error(const std::string& what) {
        std::lock_guard<std::mutex> lock(errorMutex_);
        errors_.push_back(what);
    }

    // Sorted because the workers' finishing order varies between runs. It reads the list without
    // the lock, which relies on the workers having been joined.
    int fail() {
        std::sort(errors_.begin(), errors_.end());
        for (const auto& e : errors_) std::fprintf(stderr, "asset generator: %s\n", e.c_str());
        std::fprintf(stderr, "asset generator: %zu problem(s), no assets listed\n", errors_.size());
        return 1;
    }

    // All outputs share one folder, so fonts, pictures, sounds and particle files share one set of
    // names. On a clash emplace keeps the first owner, which the message names beside the
    // newcomer.
    bool claim(const std::string& name, const std::string& where) {
        auto [it, fresh] = owners_.emplace(name, where);
        if (!fresh) error(where + ": " + name + " is already made by " + it->second);
        return fresh;
    }

    // fonts.txt: NAME SOURCE-FILE DEBIAN-PACKAGE
    void installFonts() {
        std::vector<std::string> problems;
        for (const auto& e : gen::readManifest((src_ / "fonts.txt").string(), problems)) {
            if (e.head.size() != 3 || !e.steps.empty()) {
                error(e.where() + ": a font line is NAME SOURCE-FILE DEBIAN-PACKAGE");
                continue;
            }
            const std::string& name = e.head[0].text;
            const fs::path source = e.head[1].text;
            if (!fs::is_regular_file(source)) {
                error(e.where() + ": font " + name + " needs " + source.string() +
                      ", which is missing: install the Debian package " + e.head[2].text);
                continue;
            }
            if (!claim(name, e.where())) continue;
            std::error_code ec;
            fs::copy_file(source, out_ / name, fs::copy_options::overwrite_existing, ec);
            if (ec) error(e.where() + ": cannot copy " + source.string() + ": " + ec.message());
            fonts_[name] = (out_ / name).string();
            // The first font that gets this far becomes the default, so the order of lines in
            // fonts.txt matters.
            if (defaultFont_.empty()) defaultFont_ = name;
            made_.push_back(name);
        }
        for (const auto& p : problems) error(p);
    }

    void collect() {
        std::vector<std::string> problems;
        for (const auto& path : filesIn(src_ / "pictures", ".txt"))
            for (auto& e : gen::readManifest(path.string(), problems)) {
                // The name is claimed before its ending is checked, so a badly named entry still
                // blocks later ones of the same name.
                if (e.head.empty() || !claim(e.head[0].text, e.where())) continue;
                // The length test comes first so that size - 4 can't wrap around, and it asks for
                // at least one character before the ending.
                if (e.head[0].text.size() < 5 || e.head[0].text.substr(e.head[0].text.size() - 4) != ".png") {
                    error(e.where() + ": picture names end in .png: " + e.head[0].text);
                    continue;
                }
                pictureNames_.insert(e.head[0].text);
                // Moving the entry empties it, so this has to stay the last use of e.
                jobs_.push_back({Job::Kind::Picture, std::move(e)});
            }
        for (const auto& path : filesIn(src_ / "sounds", ".txt"))
            for (auto& e : gen::readManifest(path.string(), problems)) {
                if (e.head.empty() || !claim(e.head[0].text, e.where())) continue;
                const std::string& name = e.head[0].text;
                const std::string ending = name.size() > 4 ? name.substr(name.size() - 4) : "";
                if (ending != ".mp3" && ending != ".wav") {
                    error(e.where() + ": sound names end in .mp3 or .wav: " + name);
                    continue;
                }
                // Recorded without skipping the job; the error stops the run before make() anyway.
                if (!e.steps.empty()) error(e.where() + ": a sound is one line");
                jobs_.push_back({Job::Kind::Sound, std::move(e)});
            }
        for (const auto& p : problems) error(p);
    }

    // Particle files are written by hand; each must name a picture we make.
    void copyParticles() {
        for (const auto& path : filesIn(src_ / "particles", ".plist")) {
            const std::string name = path.filename().string();
            if (!claim(name, "particles/" + name)) continue;
            const std::string xml = readWhole(path);
            const std::string texture = plistString(xml, "textureFileName");
            // An empty texture covers an unreadable file and a missing key alike.
            if (texture.empty() || !pictureNames_.count(texture)) {
                error("particles/" + name + ": textureFileName '" + texture + "' is not a picture we make");
                continue;
            }
            std::ofstream(out_ / name, std::ios::binary) << xml;
            made_.push_back(name);
        }
    }

    // Spreads the jobs over threads. A failed job only records its problem; the others still run,
    // and run() decides afterwards.
    void make() {
        gen::PicturePainter painter(fonts_, defaultFont_);
        std::atomic<size_t> next{0};
        auto worker = [&]() {
            // Each fetch of the atomic counter hands out an index once, so no job is done twice.
            // With 3 jobs, a worker that draws index 3 stops. The job list doesn't change
            // meanwhile, so reading it needs no lock.
            for (size_t i = next++; i < jobs_.size(); i = next++) {
                const Job& job = jobs_[i];
                const std::string name = job.entry.head[0].text;
                const std::string path = (out_ / name).string();
                std::string problem;
                bool ok;
                if (job.kind == Job::Kind::Picture) {
                    ok = painter.paint(job.entry, path, problem);
                } else {
                    std::vector<float> samples;
                    ok = gen::synthesizeSound(job.entry, samples, problem) &&
                         gen::writeSound(samples, path, problem);
                }
                if (!ok) {
                    error(problem);
                } else {
                    // The error mutex guards made_ too while workers run. The failure branch must
                    // stay outside this lock, since error() takes it itself.
                    std::lock_guard<std::mutex> lock(errorMutex_);
                    made_.push_back(name);
                }
            }
        };
        // hardware_concurrency may return 0 when the count is unknown; the lower bound still gives
        // one worker.
        const unsigned count = std::max(1u, std::min(16u, std::thread::hardware_concurrency()));
        std::vector<std::thread> threads;
        for (unsigned t = 0; t < count; ++t) threads.emplace_back(worker);
        // The workers use painter and next by reference, so they must end before this method
        // returns. After the join the lists can be read without the lock.
        for (auto& t : threads) t.join();
    }

    void writeList() {
        // Jobs finish in varying order; sorting makes the list the same for the same set of
        // assets.
        std::sort(made_.begin(), made_.end());
        // Written under another name and then renamed, so manifest.txt doesn't appear half
        // written. The inner block closes the stream before the rename.
        const fs::path tmp = out_ / "manifest.txt.tmp";
        {
            std::ofstream list(tmp);
            for (const auto& name : made_) list << name << '\n';
            if (!list) error("cannot write " + tmp.string());
        }
        // With an error code the rename reports failure through the list instead of throwing.
        std::error_code ec;
        fs::rename(tmp, out_ / "manifest.txt", ec);
        if (ec) error("cannot write manifest.txt: " + ec.message());
        std::printf("asset generator: %zu assets in %s\n", made_.size(), out_.string().c_str());
    }

    fs::path src_, out_;
    std::vector<Job> jobs_;
    std::map<std::string, std::string> owners_;  // name -> where it is defined
    std::set<std::string> pictureNames_;
    std::map<std::string, std::string> fonts_;
    std::string defaultFont_;
    std::vector<std::string> made_;
    std::vector<std::string> errors_;
    // Guards errors_ and made_ while the workers of make() run; the steps outside it work on one
    // thread.
    std::mutex errorMutex_;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s ASSET-SOURCE-DIR OUTPUT-DIR\n", argv[0]);
        return 2;
    }
    if (TTF_Init() != 0) {
        std::fprintf(stderr, "asset generator: cannot start the font library: %s\n", TTF_GetError());
        return 1;
    }
    // The generator is a temporary that is gone at the end of this statement, so it doesn't
    // outlive the font library closed next.
    const int rc = Generator(argv[1], argv[2]).run();
    TTF_Quit();
    return rc;
}
