/*
 * Decodes picture files into packed RGBA8 images, one at a time or as a batch on its own thread,
 * and writes images out as PNG. A batch lives in a shared DecodeJob: the thread fills its images
 * while the returned future holds the job, and get() waits for the thread and moves the result
 * out. decodeFile() is called on that thread too, so it works only on its arguments and locals.
 * The codec must outlive each batch, which keeps a plain pointer to it.
 */
#include "engine/platform/sdl/SdlImageCodec.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <memory>
#include <utility>

#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"

namespace eng {

namespace {
const char* const kTag = "image";
constexpr int kFormats = IMG_INIT_PNG | IMG_INIT_JPG;
// One batch and the thread decoding it. Whoever lets go of it last waits
// for the thread, so the thread never outlives what it writes to.
struct DecodeJob {
    SdlImageCodec* codec = nullptr;
    std::vector<std::string> paths;
    std::vector<Image> images;
    SDL_Thread* thread = nullptr;

    ~DecodeJob() { join(); }
    // Clearing the handle makes a second call harmless: the future joins, and the destructor joins
    // again later, but SDL_WaitThread may be called only once per thread.
    void join() {
        if (thread) SDL_WaitThread(thread, nullptr);
        thread = nullptr;
    }
    void decodeAll() {
        // Sized before decoding so that images[i] belongs to paths[i]; a file that fails leaves an
        // empty image in its place.
        images.resize(paths.size());
        for (size_t i = 0; i < paths.size(); ++i) codec->decodeFile(paths[i], images[i]);
    }
    static int run(void* data) {
        static_cast<DecodeJob*>(data)->decodeAll();
        return 0;
    }
};

}  // namespace

std::future<std::vector<Image>> SdlImageCodec::decodeFilesAsync(std::vector<std::string> paths) {
    auto job = std::make_shared<DecodeJob>();
    job->codec = this;
    job->paths = std::move(paths);
    // Starts last, once the codec and paths are set. The thread gets a bare pointer, which stays
    // valid because ~DecodeJob() waits for it.
    job->thread = SDL_CreateThread(&DecodeJob::run, "decode", job.get());
    if (!job->thread) {
        logMessage(LogLevel::Warn, kTag, "no decoding thread (%s); decoding here", SDL_GetError());
        job->decodeAll();
    }
    // Deferred, so the wait runs on the thread that calls get(), and wait_for() reports deferred,
    // never ready. A future dropped without get() still blocks until decoding ends, through
    // ~DecodeJob().
    return std::async(std::launch::deferred, [job] {
        job->join();
        return std::move(job->images);
    });
}

SdlImageCodec::SdlImageCodec() {
    if ((IMG_Init(kFormats) & IMG_INIT_PNG) == 0)
        logMessage(LogLevel::Warn, kTag, "PNG support unavailable: %s", IMG_GetError());
}

SdlImageCodec::~SdlImageCodec() = default;  // IMG_Quit would pull support from other codecs

bool SdlImageCodec::decodeFile(const std::string& path, Image& out) {
    out = Image{};
    if (path.empty()) {
        logMessage(LogLevel::Warn, kTag, "no picture file named");
        return false;
    }
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        logMessage(LogLevel::Warn, kTag, "cannot read picture \"%s\": %s", path.c_str(), IMG_GetError());
        return false;
    }
    // Most of our pictures come out of the PNG reader already in this
    // layout; converting them anyway costs a full copy of every pixel.
    SDL_Surface* rgba = loaded;
    if (loaded->format->format != SDL_PIXELFORMAT_RGBA32) {
        rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
    }
    if (!rgba || rgba->w <= 0 || rgba->h <= 0) {
        logMessage(LogLevel::Warn, kTag, "cannot convert picture \"%s\": %s", path.c_str(), SDL_GetError());
        if (rgba) SDL_FreeSurface(rgba);
        return false;
    }
    out.width = rgba->w;
    out.height = rgba->h;
    out.rgba.resize(size_t(out.width) * size_t(out.height) * 4);
    SDL_LockSurface(rgba);
    const size_t row = size_t(out.width) * 4;
    for (int y = 0; y < out.height; ++y)
        std::memcpy(out.rgba.data() + row * size_t(y),
                    static_cast<const uint8_t*>(rgba->pixels) + rgba->pitch * y, row);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

bool SdlImageCodec::savePng(const std::string& path, const Image& image) {
    if (!image.valid()) {
        logMessage(LogLevel::Warn, kTag, "not saving \"%s\": invalid %dx%d picture", path.c_str(),
                   image.width, image.height);
        return false;
    }
    // SDL only reads from the buffer, but its API takes a non-const pointer.
    void* pixels = const_cast<uint8_t*>(image.rgba.data());
    // The surface borrows the image's pixels, so no copy is made and freeing it leaves them alone.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels, image.width, image.height, 32,
                                                              image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        logMessage(LogLevel::Error, kTag, "not saving \"%s\": %s", path.c_str(), SDL_GetError());
        return false;
    }
    const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    if (!ok) {
        logMessage(LogLevel::Error, kTag, "cannot write \"%s\": %s", path.c_str(), IMG_GetError());
        return false;
    }
    SDL_RWops* f = SDL_RWFromFile(path.c_str(), "rb");
    // The size is read back from disk; if the file cannot be reopened, 0 is recorded and the save
    // still counts as done.
    const Sint64 bytes = f ? SDL_RWsize(f) : 0;
    if (f) SDL_RWclose(f);
    FileUtils::getInstance()->recordFileWritten(path, bytes > 0 ? size_t(bytes) : 0);
    return true;
}

}  // namespace eng
