// Pictures by file name. The cache holds one reference per texture; sprites
// hold their own, so removing textures from the cache never frees one that
// is still on screen.
#pragma once

#include <map>
#include <string>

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
    // Names that could not be loaded, for tests and reports.
    const std::map<std::string, int>& missingFiles() const { return missing_; }

private:
    // Logs `why` once per name ("missing picture 'X'" and the like).
    Texture* makePlaceholder(const std::string& file, const char* why);

    std::map<std::string, Texture*> textures_;
    std::map<std::string, int> missing_;
};

}  // namespace eng
