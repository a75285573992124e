// Picture files through SDL_image: any format it reads becomes RGBA8, and
// PNG files are written with their alpha channel.
#pragma once

#include "engine/platform/GraphicsDevice.h"

namespace eng {

class SdlImageCodec : public ImageCodec {
public:
    SdlImageCodec();
    ~SdlImageCodec() override;
    SdlImageCodec(const SdlImageCodec&) = delete;
    SdlImageCodec& operator=(const SdlImageCodec&) = delete;

    // False (with a log line) for a missing or unreadable file; `out` is
    // left empty then.
    bool decodeFile(const std::string& path, Image& out) override;
    // On an SDL thread: SDL frees its per-thread error text only for those.
    std::future<std::vector<Image>> decodeFilesAsync(std::vector<std::string> paths) override;
    bool savePng(const std::string& path, const Image& image) override;
};

}  // namespace eng
