// Pictures by file name. The cache holds one reference per texture; sprites
// hold their own, so removing textures from the cache never frees one that
// is still on screen.
#pragma once

#include <future>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/GraphicsDevice.h"

namespace eng {

class TextureCache {
public:
    TextureCache() = default;
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // Loads through FileUtils and the image codec. A missing or broken
    // picture: one log line per name and a placeholder (a magenta and white
    // checker, flagged isPlaceholder). Never null. Without a device (unit
    // tests) textures carry only a size: the picture's own when a codec is
    // set, else 64x64.
    Texture* addImage(const std::string& file);
    Texture* getTextureForKey(const std::string& file) const;
    void removeAllTextures();
    // Drops the textures nobody but the cache holds.
    void removeUnusedTextures();
    size_t getTextureCount() const { return textures_.size(); }

    // Readies `files` for a scene built later: names the cache holds are
    // kept as they are, the others are decoded on a worker thread, so that
    // addImage only uploads them (the device stays on this thread). Names
    // that cannot be found are skipped; addImage reports them as ever.
    // What is readied outlives removeAllTextures, because a scene that
    // purges the cache as it builds is the very one it was readied for.
    void preloadImages(const std::vector<std::string>& files);
    // Waits for the worker and lets every untaken picture go.
    void dropPreloads();
    // Readied pictures addImage has not taken yet, those still decoding
    // included.
    size_t getPreloadCount() const { return asked_.size() + kept_.size(); }
    // Pictures addImage had to decode itself, on the thread that asked.
    size_t getDecodeCount() const { return decodes_; }
    // Names that could not be loaded, for tests and reports.
    const std::map<std::string, int>& missingFiles() const { return missing_; }

private:
    // Logs `why` once per name ("missing picture 'X'" and the like).
    Texture* makePlaceholder(const std::string& file, const char* why);

    // A texture from pixels decoded here or by the worker.
    Texture* fromImage(const std::string& file, const Image& image);
    // Waits for every batch the worker was given and files its pictures.
    void collectPreloads();
    void releaseKept(const std::string& file);

    struct Batch {
        std::vector<std::string> files;
        std::future<std::vector<Image>> images;  // one per file
    };

    std::map<std::string, Texture*> textures_;
    std::map<std::string, int> missing_;
    std::vector<Batch> batches_;
    std::set<std::string> asked_;
    std::map<std::string, Image> preloaded_;
    std::map<std::string, Texture*> kept_;  // one reference each
    size_t decodes_ = 0;
};

}  // namespace eng
