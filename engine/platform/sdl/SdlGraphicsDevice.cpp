/*
 * Draws triangles, manages textures and render targets, and reads pixels back through an
 * SDL_Renderer it does not own. Textures handed out pass through wrap(), which records each SDL
 * handle in live_; drawing, target changes and destruction look handles up there, so foreign or
 * freed ones are turned away. target_ mirrors what SDL is drawing into, with null for the window,
 * and setTarget() keeps the two in step. Each draw first sets the blend mode on its texture and is
 * skipped when that fails. Without a renderer the calls do nothing or return empty results.
 */
#include "engine/platform/sdl/SdlGraphicsDevice.h"

#include <SDL.h>

#include <cstddef>
#include <cstring>

#include "engine/platform/Log.h"

namespace eng {

namespace {

const char* const kTag = "renderer";

// Byte order R, G, B, A in memory on every machine, which is what Image holds.
constexpr Uint32 kPixelFormat = SDL_PIXELFORMAT_RGBA32;

// A stamp alpha of 255 clears the pixel, 0 leaves it alone and 64 keeps about three quarters of
// it.
SDL_BlendMode eraseBlend() {
    // Keeps only what the stamp does not cover: the destination is scaled by
    // one minus the stamp's alpha, colour and alpha alike.
    return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                      SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ZERO,
                                      SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
}

// Works per channel: a stamp colour of (255, 0, 0) removes the red and keeps green and blue.
SDL_BlendMode eraseByColourBlend() {
    // The alpha factor is one minus the source alpha: GL reads the alpha of
    // a "source colour" factor from the source alpha.
    return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE_MINUS_SRC_COLOR,
                                      SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ZERO,
                                      SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
}

// The source colour already holds its alpha, so it is added at full strength: half-covered white,
// stored as 128, over 100 gives about 128 + 50 = 178.
SDL_BlendMode premultipliedBlend() {
    return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                      SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                      SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
}

SDL_BlendMode sdlBlend(BlendMode blend) {
    switch (blend) {
        case BlendMode::Alpha:
            return SDL_BLENDMODE_BLEND;
        case BlendMode::Additive:
            return SDL_BLENDMODE_ADD;
        case BlendMode::Premultiplied:
            return premultipliedBlend();
        case BlendMode::Erase:
            return eraseBlend();
        case BlendMode::Opaque:
            return SDL_BLENDMODE_NONE;
        case BlendMode::EraseByColour:
            return eraseByColourBlend();
    }
    return SDL_BLENDMODE_BLEND;
}

// Must name the modes that sdlBlend() composes itself, since applyBlend() uses it to decide when a
// fallback is needed.
bool isCustom(BlendMode blend) {
    return blend == BlendMode::Premultiplied || blend == BlendMode::Erase ||
           blend == BlendMode::EraseByColour;
}

}  // namespace

SdlGraphicsDevice::SdlGraphicsDevice(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_RendererInfo info;
    if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 && info.name) name_ = info.name;
    // The renderer reports custom blend support only when asked with a mode.
    if (renderer_) {
        customBlend_ = SDL_SetRenderDrawBlendMode(renderer_, eraseBlend()) == 0;
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    }
    refreshWindowSize();
    const char* video = SDL_GetCurrentVideoDriver();
    // Stays null for other video drivers and for the software renderer, and present() then skips
    // the extra wait. Comparing six characters lets "opengles2" match as well as "opengl".
    if (renderer_ && video && std::strcmp(video, "offscreen") == 0 && std::strncmp(name_, "opengl", 6) == 0)
        glFinish_ = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));
    if (renderer_) {
        white_ = SDL_CreateTexture(renderer_, kPixelFormat, SDL_TEXTUREACCESS_STATIC, 1, 1);
        // Multiplying by white leaves the vertex colours as they are.
        const Uint32 texel = 0xffffffffu;
        if (!white_ || SDL_UpdateTexture(white_, nullptr, &texel, 4) != 0)
            logMessage(LogLevel::Error, kTag, "cannot make the solid-colour texture: %s", SDL_GetError());
    }
}

SdlGraphicsDevice::~SdlGraphicsDevice() {
    if (renderer_) SDL_SetRenderTarget(renderer_, nullptr);
    // Loops over live_ itself, not through destroyTextureHandle(), which would erase entries
    // during the walk. The Texture objects are not deleted here; each is detached before its
    // handle goes.
    for (auto& [handle, tex] : live_) {
        tex->detachDevice();
        SDL_DestroyTexture(static_cast<SDL_Texture*>(handle));
    }
    if (white_) SDL_DestroyTexture(white_);
}

void SdlGraphicsDevice::refreshWindowSize() const {
    // With a target bound, SDL reports the target's size instead, so the last window size is kept.
    // A failed or zero reading also leaves it unchanged.
    if (!renderer_ || target_) return;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) == 0 && w > 0 && h > 0) {
        windowW_ = w;
        windowH_ = h;
    }
}

int SdlGraphicsDevice::outputWidth() const {
    refreshWindowSize();
    return windowW_;
}

int SdlGraphicsDevice::outputHeight() const {
    refreshWindowSize();
    return windowH_;
}

// Both creators end here, so a handle is in live_ from the moment its Texture is handed out. The
// map does not own the Texture.
Texture* SdlGraphicsDevice::wrap(SDL_Texture* handle, int w, int h, bool renderTarget) {
    SDL_SetTextureScaleMode(handle, SDL_ScaleModeLinear);
    SDL_SetTextureBlendMode(handle, SDL_BLENDMODE_BLEND);
    Texture* tex = new Texture(this, w, h, handle, renderTarget);
    live_[handle] = tex;
    return tex;
}

Texture* SdlGraphicsDevice::createTexture(const Image& image) {
    if (!renderer_) return nullptr;
    if (!image.valid()) {
        logMessage(LogLevel::Warn, kTag, "cannot make a texture from an invalid %dx%d image", image.width,
                   image.height);
        return nullptr;
    }
    SDL_Texture* handle =
        SDL_CreateTexture(renderer_, kPixelFormat, SDL_TEXTUREACCESS_STATIC, image.width, image.height);
    if (!handle) {
        logMessage(LogLevel::Error, kTag, "texture %dx%d failed: %s", image.width, image.height,
                   SDL_GetError());
        return nullptr;
    }
    if (SDL_UpdateTexture(handle, nullptr, image.rgba.data(), image.width * 4) != 0) {
        logMessage(LogLevel::Error, kTag, "texture upload failed: %s", SDL_GetError());
        // Not in live_ yet, so nothing else would free it.
        SDL_DestroyTexture(handle);
        return nullptr;
    }
    Texture* tex = wrap(handle, image.width, image.height, false);
    tex->findVisibleBox(image);
    return tex;
}

Texture* SdlGraphicsDevice::createRenderTarget(int w, int h) {
    if (!renderer_) return nullptr;
    if (w <= 0 || h <= 0) {
        logMessage(LogLevel::Warn, kTag, "cannot make a %dx%d render target", w, h);
        return nullptr;
    }
    SDL_Texture* handle = SDL_CreateTexture(renderer_, kPixelFormat, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!handle) {
        logMessage(LogLevel::Error, kTag, "render target %dx%d failed: %s", w, h, SDL_GetError());
        return nullptr;
    }
    // A new target starts transparent, not with whatever the driver left.
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    if (SDL_SetRenderTarget(renderer_, handle) == 0) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
        SDL_RenderClear(renderer_);
    }
    // Puts back whatever was bound, so a target can be made in the middle of drawing; target_
    // never changed.
    SDL_SetRenderTarget(renderer_, previous);
    return wrap(handle, w, h, true);
}

// Unknown handles, including null and ones freed earlier, are ignored. A bound target is released
// first, so SDL and target_ do not go on pointing at a destroyed texture.
void SdlGraphicsDevice::destroyTextureHandle(void* handle) {
    auto it = live_.find(handle);
    if (it == live_.end()) return;
    if (target_ == it->second) setTarget(nullptr);
    live_.erase(it);
    SDL_DestroyTexture(static_cast<SDL_Texture*>(handle));
}

// Null means the window. A texture that is no target, or is not in live_, falls back to the
// window, as does a failed bind, so target_ records what SDL is really using.
void SdlGraphicsDevice::setTarget(Texture* target) {
    if (!renderer_) return;
    if (target && (!target->isRenderTarget() || !live_.count(target->getHandle()))) {
        logMessage(LogLevel::Warn, kTag, "not a render target of this device; drawing to the window");
        target = nullptr;
    }
    SDL_Texture* handle = target ? static_cast<SDL_Texture*>(target->getHandle()) : nullptr;
    if (SDL_SetRenderTarget(renderer_, handle) != 0) {
        logMessage(LogLevel::Error, kTag, "cannot bind render target: %s", SDL_GetError());
        SDL_SetRenderTarget(renderer_, nullptr);
        target = nullptr;
    }
    target_ = target;
}

void SdlGraphicsDevice::clear(const Color4B& c) {
    if (!renderer_) return;
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer_);
}

// Returns false when the draw must be skipped. SDL keeps the blend mode on the texture, so it is
// set again for every draw, because the same texture, white_ included, may be drawn with different
// modes.
bool SdlGraphicsDevice::applyBlend(SDL_Texture* tex, BlendMode blend) {
    if (isCustom(blend) && !customBlend_) {
        if (blend == BlendMode::Erase || blend == BlendMode::EraseByColour) {
            if (!warnedNoErase_) {
                logMessage(LogLevel::Warn, kTag,
                           "the %s renderer has no custom blend modes; erase draws are skipped", name_);
                warnedNoErase_ = true;
            }
            return false;
        }
        // Premultiplied pictures look nearly right with plain alpha blending.
        blend = BlendMode::Alpha;
    }
    const SDL_BlendMode mode = sdlBlend(blend);
    return SDL_SetTextureBlendMode(tex, mode) == 0;
}

void SdlGraphicsDevice::drawTriangles(Texture* tex, BlendMode blend, const DeviceVertex* vertices,
                                      int vertexCount, const int* indices, int indexCount) {
    if (!renderer_ || !vertices || vertexCount <= 0 || !indices || indexCount < 3) return;
    // Solid colours sample a white texel: SDL's software renderer ignores
    // the draw blend mode for untextured geometry, and one path is simpler.
    SDL_Texture* handle = white_;
    if (tex) {
        if (!live_.count(tex->getHandle())) return;  // from another device or already freed
        handle = static_cast<SDL_Texture*>(tex->getHandle());
        if (tex == target_) return;  // a target cannot be sampled while drawn into
    }
    if (!handle || !applyBlend(handle, blend)) return;
    // DeviceVertex is laid out like SDL_Vertex, so SDL reads it in place.
    const int stride = int(sizeof(DeviceVertex));
    const auto* base = reinterpret_cast<const uint8_t*>(vertices);
    // Each attribute is read from its own offset, one whole DeviceVertex apart. Indices past the
    // last full triangle are dropped: 8 becomes 8 - 8 % 3 = 6.
    if (SDL_RenderGeometryRaw(renderer_, handle,
                              reinterpret_cast<const float*>(base + offsetof(DeviceVertex, x)), stride,
                              reinterpret_cast<const SDL_Color*>(base + offsetof(DeviceVertex, r)), stride,
                              reinterpret_cast<const float*>(base + offsetof(DeviceVertex, u)), stride,
                              vertexCount, indices, indexCount - indexCount % 3, int(sizeof(int))) != 0) {
        logMessage(LogLevel::Error, kTag, "geometry draw failed: %s", SDL_GetError());
    }
}

// Reads the bound target, or the window when none is bound. Window pixels should be read before
// present(), after which SDL leaves the back buffer undefined. Without a renderer or a size the
// image is empty; a failed read gives zeros at full size.
Image SdlGraphicsDevice::readPixels() {
    Image img;
    if (!renderer_) return img;
    int w = 0, h = 0;
    if (target_) {
        w = target_->getPixelsWide();
        h = target_->getPixelsHigh();
    } else {
        w = outputWidth();
        h = outputHeight();
    }
    if (w <= 0 || h <= 0) return img;
    img.width = w;
    img.height = h;
    img.rgba.assign(size_t(w) * size_t(h) * 4, 0);
    const SDL_Rect all{0, 0, w, h};
    if (SDL_RenderReadPixels(renderer_, &all, kPixelFormat, img.rgba.data(), w * 4) != 0) {
        logMessage(LogLevel::Error, kTag, "reading pixels failed: %s", SDL_GetError());
        std::memset(img.rgba.data(), 0, img.rgba.size());
    }
    return img;
}

void SdlGraphicsDevice::present() {
    if (!renderer_) return;
    SDL_RenderPresent(renderer_);
    // An offscreen GL surface has no real swap to pace the driver: without a
    // finish, a software GL driver queues every frame's drawing and memory
    // grows by megabytes a second in long headless runs.
    if (glFinish_) glFinish_();
}

}  // namespace eng
