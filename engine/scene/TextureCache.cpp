/*
 * Finds or makes one texture per file name and holds it in a map until the cache is purged. A
 * request tries that map, then textures kept by a preload, then pixels the worker decoded, and
 * only then decodes the file on the calling thread. A failure on the way ends in a checker stored
 * under the name like a real picture. Preloading fills kept_ and asked_, which never share a name;
 * addImage takes names out one by one and dropPreloads clears the rest. A texture that moves
 * between maps takes its reference along, so nothing is retained or released twice.
 */
#include "engine/scene/TextureCache.h"

#include <utility>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/run/Director.h"

namespace eng {

namespace {

const char* const kTag = "textures";

// The stand-in for a missing picture: loud enough to be seen at a glance.
constexpr int kPlaceholderSize = 64;
constexpr int kPlaceholderSquare = 8;
const Color4B kPlaceholderInk(255, 0, 255, 255);
const Color4B kPlaceholderPaper(255, 255, 255, 255);
// Without a codec nothing tells a picture's size; unit tests get this one.
constexpr int kUnknownSize = 64;

// The colour follows the parity of the square's column plus row: pixel (9, 0) lies in square 1 +
// 0, odd, so it is paper; pixel (9, 9) gives 1 + 1, even, so it is ink.
Image checkerImage() {
    Image img;
    img.width = kPlaceholderSize;
    img.height = kPlaceholderSize;
    img.rgba.resize(size_t(kPlaceholderSize) * kPlaceholderSize * 4);
    for (int y = 0; y < kPlaceholderSize; ++y) {
        for (int x = 0; x < kPlaceholderSize; ++x) {
            const bool ink = ((x / kPlaceholderSquare) + (y / kPlaceholderSquare)) % 2 == 0;
            const Color4B& c = ink ? kPlaceholderInk : kPlaceholderPaper;
            uint8_t* p = &img.rgba[(size_t(y) * kPlaceholderSize + size_t(x)) * 4];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    }
    return img;
}

}  // namespace

// Preloads go first: that waits for the worker and gives back the extra references in kept_, after
// which the cache's own references can go.
TextureCache::~TextureCache() {
    dropPreloads();
    removeAllTextures();
}

Texture* TextureCache::addImage(const std::string& file) {
    const auto found = textures_.find(file);
    if (found != textures_.end()) {
        // missing_ counts requests, not files: three calls for one lost picture leave 3 there,
        // with a single log line from the first.
        if (found->second->isPlaceholder()) ++missing_[file];
        releaseKept(file);  // no purge came between, the cache still had it
        return found->second;
    }
    const auto kept = kept_.find(file);
    if (kept != kept_.end()) {
        Texture* tex = kept->second;
        kept_.erase(kept);
        textures_[file] = tex;  // the reference the preload took is the cache's now
        return tex;
    }
    // Asking for one readied name collects every batch, so later names find their pixels without
    // waiting. If the worker returned fewer images than names, a name may be absent from
    // preloaded_; it is then decoded below like one never asked for.
    if (asked_.count(file) != 0) {
        collectPreloads();
        asked_.erase(file);
        const auto ready = preloaded_.find(file);
        if (ready != preloaded_.end()) {
            // Moved out before the erase, which destroys the map's entry.
            const Image image = std::move(ready->second);
            preloaded_.erase(ready);
            return fromImage(file, image);
        }
    }

    Director* director = Director::getInstance();
    GraphicsDevice* device = director->getGraphicsDevice();
    ImageCodec* codec = director->getImageCodec();
    const std::string path =
        file.empty() ? std::string() : FileUtils::getInstance()->fullPathForFilename(file);
    if (path.empty()) return makePlaceholder(file, "missing picture");

    if (codec) {
        Image image;
        // Counted before the result is known, so a broken file counts too; fromImage judges the
        // pixels.
        ++decodes_;
        codec->decodeFile(path, image);
        return fromImage(file, image);
    }
    // With a device, a missing codec is a failure to show on screen. With neither, the texture is
    // a plain 64x64 size, not flagged as a placeholder and not entered in missing_.
    if (device) return makePlaceholder(file, "no image codec for picture");
    Texture* tex = new Texture(nullptr, kUnknownSize, kUnknownSize, nullptr, false);
    tex->setPath(file);
    textures_[file] = tex;  // the one reference it came with is the cache's
    return tex;
}

// Shared end of both decode paths, so a picture the worker could not read gives the same
// placeholder and log line as one read here, without a second attempt.
Texture* TextureCache::fromImage(const std::string& file, const Image& image) {
    if (!image.valid()) return makePlaceholder(file, "unreadable picture");
    Texture* tex = nullptr;
    if (GraphicsDevice* device = Director::getInstance()->getGraphicsDevice()) {
        tex = device->createTexture(image);
        if (!tex) return makePlaceholder(file, "the device refused picture");
    } else {
        // Unit tests without a device still see the real size.
        tex = new Texture(nullptr, image.width, image.height, nullptr, false);
    }
    tex->setPath(file);
    textures_[file] = tex;  // the one reference it came with is the cache's
    return tex;
}

void TextureCache::preloadImages(const std::vector<std::string>& files) {
    ImageCodec* codec = Director::getInstance()->getImageCodec();
    if (!codec) return;
    Batch batch;
    std::vector<std::string> paths;
    for (const std::string& file : files) {
        // asked_ is filled inside this loop, so a name listed twice is decoded once.
        if (file.empty() || asked_.count(file) != 0 || kept_.count(file) != 0) continue;
        const auto cached = textures_.find(file);
        if (cached != textures_.end()) {
            // Kept as it is, through the purge the next scene may make.
            if (!cached->second->isPlaceholder()) {
                // With this second reference the count is at least 2, so removeUnusedTextures
                // leaves the texture alone as well.
                cached->second->retain();
                kept_[file] = cached->second;
            }
            continue;
        }
        const std::string path = FileUtils::getInstance()->fullPathForFilename(file);
        if (path.empty()) continue;
        asked_.insert(file);
        // files and paths grow together: index i in both, and in the images that come back, means
        // the same picture.
        batch.files.push_back(file);
        paths.push_back(path);
    }
    if (batch.files.empty()) return;
    // The codec outlives the cache: the Director drops its cache, and so
    // waits for the worker, before anyone takes the codec away.
    batch.images = codec->decodeFilesAsync(std::move(paths));
    batches_.push_back(std::move(batch));
}

// Blocks until each batch is done. A future gives its result only once, so the batches are cleared
// and a second call finds nothing to wait for.
void TextureCache::collectPreloads() {
    for (Batch& batch : batches_) {
        std::vector<Image> images = batch.images.get();
        for (size_t i = 0; i < batch.files.size() && i < images.size(); ++i)
            preloaded_[batch.files[i]] = std::move(images[i]);
    }
    batches_.clear();
}

// Collecting first leaves no batch running whose pictures could turn up after the clear.
void TextureCache::dropPreloads() {
    collectPreloads();
    preloaded_.clear();
    asked_.clear();
    std::map<std::string, Texture*> kept;
    kept.swap(kept_);
    for (auto& entry : kept) entry.second->release();
}

void TextureCache::releaseKept(const std::string& file) {
    const auto kept = kept_.find(file);
    if (kept == kept_.end()) return;
    Texture* tex = kept->second;
    kept_.erase(kept);
    tex->release();
}

// The checker is stored under the name, so later requests get it without trying the file again
// until it is removed from the cache. missing_ survives a purge, so a repeated failure raises the
// count but stays out of the log.
Texture* TextureCache::makePlaceholder(const std::string& file, const char* why) {
    if (missing_[file]++ == 0) logMessage(LogLevel::Warn, kTag, "%s '%s'", why, file.c_str());
    GraphicsDevice* device = Director::getInstance()->getGraphicsDevice();
    Texture* tex = device ? device->createTexture(checkerImage()) : nullptr;
    if (!tex) tex = new Texture(nullptr, kPlaceholderSize, kPlaceholderSize, nullptr, false);
    tex->setPath(file);
    tex->setPlaceholder(true);
    textures_[file] = tex;
    return tex;
}

// Looks only at the cache proper: a name that is merely readied gives null here. The caller gets
// no reference of its own.
Texture* TextureCache::getTextureForKey(const std::string& file) const {
    const auto found = textures_.find(file);
    return found == textures_.end() ? nullptr : found->second;
}

void TextureCache::removeAllTextures() {
    std::map<std::string, Texture*> all;
    // Swapped out first, so the member map is already empty while the textures are released.
    all.swap(textures_);
    for (auto& entry : all) entry.second->release();
}

void TextureCache::removeUnusedTextures() {
    std::vector<Texture*> unused;
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A count of 1 is the cache's own reference. The entry leaves the map before the release
        // below, so the map never holds a pointer to a freed texture.
        if (it->second->getReferenceCount() == 1) {
            unused.push_back(it->second);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
    for (Texture* t : unused) t->release();
}

}  // namespace eng
