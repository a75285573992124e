// The drawing device on an SDL renderer: textures, render targets and
// triangle batches through SDL_RenderGeometry. On the OpenGL renderer every
// blend mode works; SDL's software renderer has no custom blend modes, so
// Erase draws are skipped there (with one log line).
#pragma once

#include <map>

#include "engine/platform/GraphicsDevice.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace eng {

class SdlGraphicsDevice : public GraphicsDevice {
public:
    // The renderer stays owned by the caller and must outlive the device.
    explicit SdlGraphicsDevice(SDL_Renderer* renderer);
    ~SdlGraphicsDevice() override;
    SdlGraphicsDevice(const SdlGraphicsDevice&) = delete;
    SdlGraphicsDevice& operator=(const SdlGraphicsDevice&) = delete;

    // The SDL renderer's own name: "opengl", "software", ...
    const char* name() const override { return name_; }
    int outputWidth() const override;
    int outputHeight() const override;

    Texture* createTexture(const Image& image) override;
    Texture* createRenderTarget(int w, int h) override;
    void destroyTextureHandle(void* handle) override;

    void setTarget(Texture* target) override;
    void clear(const Color4B& c) override;
    void drawTriangles(Texture* tex, BlendMode blend, const DeviceVertex* vertices, int vertexCount,
                       const int* indices, int indexCount) override;
    Image readPixels() override;
    void present() override;
    bool supportsCustomBlend() const override { return customBlend_; }

    SDL_Renderer* renderer() const { return renderer_; }

private:
    Texture* wrap(SDL_Texture* handle, int w, int h, bool renderTarget);
    bool applyBlend(SDL_Texture* tex, BlendMode blend);
    void refreshWindowSize() const;

    SDL_Renderer* renderer_;
    void (*glFinish_)() = nullptr;  // the GL renderer's, when there is one
    const char* name_ = "unknown";
    bool customBlend_ = false;
    bool warnedNoErase_ = false;
    Texture* target_ = nullptr;
    SDL_Texture* white_ = nullptr;  // 1x1, for untextured draws
    mutable int windowW_ = 0;
    mutable int windowH_ = 0;
    std::map<void*, Texture*> live_;
};

}  // namespace eng
