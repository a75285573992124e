/*
 * Turns UTF-8 text into RGBA pictures and measures it with SDL_ttf. render() and measure() both
 * get their font from the font() cache, then choose the plain or the wrapping path by the same
 * test, so a measured size fits the picture drawn later. When SDL_ttf fails to start, ownsInit_
 * stays false, font() returns null and both calls return false.
 */
#include "engine/platform/sdl/SdlFontRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>
#include <cstring>

#include "engine/platform/Log.h"

namespace eng {

namespace {

const char* const kTag = "font";
constexpr int kMinPixelSize = 1;
constexpr int kMaxPixelSize = 1000;

// The rounded size is part of the font cache key. 12.4 becomes 12, 0 becomes 1 and 5000 becomes
// 1000; NaN and infinity are caught first because lround has no defined result for them.
int pixelSize(float size) {
    if (!std::isfinite(size)) return 12;
    const int px = int(std::lround(size));
    return px < kMinPixelSize ? kMinPixelSize : (px > kMaxPixelSize ? kMaxPixelSize : px);
}

int ttfAlign(TextStyle::Align a) {
    switch (a) {
        case TextStyle::Align::Left:
            return TTF_WRAPPED_ALIGN_LEFT;
        case TextStyle::Align::Center:
            return TTF_WRAPPED_ALIGN_CENTER;
        case TextStyle::Align::Right:
            return TTF_WRAPPED_ALIGN_RIGHT;
    }
    return TTF_WRAPPED_ALIGN_LEFT;
}

// Text with line breaks or a wrap width goes through the wrapping path; a
// single line through the plain one, which ignores newlines.
bool needsWrapping(const std::string& text, const TextStyle& style) {
    return style.wrapWidth > 0 || text.find('\n') != std::string::npos;
}

SDL_Surface* renderSurface(TTF_Font* font, const std::string& text, const TextStyle& style) {
    const SDL_Color fg{style.color.r, style.color.g, style.color.b, 255};
    if (needsWrapping(text, style)) {
        TTF_SetFontWrappedAlign(font, ttfAlign(style.align));
        // SDL_ttf takes a wrap width of 0 as breaking at newlines only.
        const Uint32 wrap = style.wrapWidth > 0 ? Uint32(style.wrapWidth) : 0;
        return TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), fg, wrap);
    }
    return TTF_RenderUTF8_Blended(font, text.c_str(), fg);
}

}  // namespace

SdlFontRenderer::SdlFontRenderer() {
    if (TTF_Init() != 0) {
        logMessage(LogLevel::Error, kTag, "SDL_ttf failed to start: %s", TTF_GetError());
        return;
    }
    ownsInit_ = true;
}

SdlFontRenderer::~SdlFontRenderer() {
    // Fonts are closed first, as they may not be used once TTF_Quit has shut the library down.
    for (auto& [key, f] : fonts_) TTF_CloseFont(f);
    if (ownsInit_) TTF_Quit();  // counted: other users keep SDL_ttf alive
}

// Sizes 15.6 and 16.2 share one entry, keyed 16. A failed open is not cached, so it is tried again
// on the next call, but each file is logged only once, whatever the size. The returned font
// belongs to the cache; callers must not close it.
TTF_Font* SdlFontRenderer::font(const TextStyle& style) {
    if (!ownsInit_) return nullptr;
    const auto key = std::make_pair(style.fontFile, pixelSize(style.fontSize));
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    TTF_Font* f = style.fontFile.empty() ? nullptr : TTF_OpenFont(key.first.c_str(), key.second);
    if (!f) {
        if (reportedBroken_.insert(style.fontFile).second)
            logMessage(LogLevel::Warn, kTag, "cannot open font \"%s\": %s", style.fontFile.c_str(),
                       style.fontFile.empty() ? "no file named" : TTF_GetError());
        return nullptr;
    }
    fonts_[key] = f;
    return f;
}

bool SdlFontRenderer::render(const std::string& utf8, const TextStyle& style, Image& out) {
    out = Image{};
    TTF_Font* f = font(style);
    if (!f) return false;
    if (utf8.empty()) {
        // Handled apart because SDL_ttf rejects text of zero width.
        out.width = 1;
        out.height = TTF_FontHeight(f) > 0 ? TTF_FontHeight(f) : 1;
        out.rgba.assign(size_t(out.height) * 4, 0);
        return true;
    }
    SDL_Surface* surface = renderSurface(f, utf8, style);
    SDL_Surface* rgba = surface ? SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (surface) SDL_FreeSurface(surface);
    if (!rgba || rgba->w <= 0 || rgba->h <= 0) {
        logMessage(LogLevel::Warn, kTag, "cannot render text \"%.40s\": %s", utf8.c_str(), TTF_GetError());
        if (rgba) SDL_FreeSurface(rgba);
        return false;
    }
    out.width = rgba->w;
    out.height = rgba->h;
    out.rgba.resize(size_t(out.width) * size_t(out.height) * 4);
    SDL_LockSurface(rgba);
    const size_t row = size_t(out.width) * 4;
    // Copied row by row because a surface's pitch may be larger than width * 4, while Image rows
    // are packed.
    for (int y = 0; y < out.height; ++y)
        std::memcpy(out.rgba.data() + row * size_t(y),
                    static_cast<const uint8_t*>(rgba->pixels) + rgba->pitch * y, row);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

bool SdlFontRenderer::measure(const std::string& utf8, const TextStyle& style, int& w, int& h) {
    w = 0;
    h = 0;
    TTF_Font* f = font(style);
    if (!f) return false;
    if (utf8.empty()) {
        h = TTF_FontHeight(f);
        return true;
    }
    // Measures from glyph metrics alone, without drawing a surface.
    if (!needsWrapping(utf8, style)) return TTF_SizeUTF8(f, utf8.c_str(), &w, &h) == 0;
    // SDL_ttf has no wrapped measure; the wrapped surface is the truth.
    SDL_Surface* surface = renderSurface(f, utf8, style);
    if (!surface) return false;
    w = surface->w;
    h = surface->h;
    SDL_FreeSurface(surface);
    return true;
}

}  // namespace eng
