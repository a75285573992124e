// Text through SDL_ttf. Fonts stay open in a cache keyed by file and pixel
// size (rounded to whole pixels). Output is RGBA8 in the style's colour with
// the glyph coverage in alpha (straight alpha).
#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>

#include "engine/platform/GraphicsDevice.h"

typedef struct _TTF_Font TTF_Font;

namespace eng {

class SdlFontRenderer : public FontRenderer {
public:
    SdlFontRenderer();
    ~SdlFontRenderer() override;
    SdlFontRenderer(const SdlFontRenderer&) = delete;
    SdlFontRenderer& operator=(const SdlFontRenderer&) = delete;

    // Empty text renders as a fully transparent picture one pixel wide and
    // one line high, so a label with no text still has a texture. Text is
    // broken at newlines always, and at wrapWidth pixels when it is > 0.
    // False (with one log line per font file) if the font cannot be opened.
    bool render(const std::string& utf8, const TextStyle& style, Image& out) override;
    // Empty text measures 0 wide and one line high.
    bool measure(const std::string& utf8, const TextStyle& style, int& w, int& h) override;

    int cachedFontCount() const { return int(fonts_.size()); }

private:
    TTF_Font* font(const TextStyle& style);

    bool ownsInit_ = false;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
    std::set<std::string> reportedBroken_;
};

}  // namespace eng
