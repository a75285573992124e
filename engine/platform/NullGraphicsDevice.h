// A device that draws nothing and remembers everything: unit tests of the
// node tree check what would have reached the screen (draw calls, vertices,
// textures, blend modes) without SDL or a GPU.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "engine/platform/GraphicsDevice.h"

namespace eng {

class NullGraphicsDevice : public GraphicsDevice {
public:
    struct DrawCall {
        Texture* texture = nullptr;  // not retained: compare, do not dereference after release
        Texture* target = nullptr;   // what was bound when drawing; nullptr = the window
        BlendMode blend = BlendMode::Alpha;
        std::vector<DeviceVertex> vertices;
        std::vector<int> indices;
    };

    explicit NullGraphicsDevice(int outputWidth = 1280, int outputHeight = 720);
    ~NullGraphicsDevice() override;

    const char* name() const override { return "null"; }
    int outputWidth() const override { return width_; }
    int outputHeight() const override { return height_; }
    void setOutputSize(int w, int h);

    Texture* createTexture(const Image& image) override;
    Texture* createRenderTarget(int w, int h) override;
    void destroyTextureHandle(void* handle) override;

    void setTarget(Texture* target) override { target_ = target; }
    void clear(const Color4B& c) override;
    void drawTriangles(Texture* tex, BlendMode blend, const DeviceVertex* vertices, int vertexCount,
                       const int* indices, int indexCount) override;
    // A fully transparent picture the size of the current target.
    Image readPixels() override;
    void present() override { ++presentCount_; }
    bool supportsCustomBlend() const override { return true; }

    // What was recorded since construction or the last resetRecord().
    const std::vector<DrawCall>& drawCalls() const { return drawCalls_; }
    int drawCallCount() const { return int(drawCalls_.size()); }
    int totalVertexCount() const { return totalVertices_; }
    Texture* lastTexture() const { return drawCalls_.empty() ? nullptr : drawCalls_.back().texture; }
    BlendMode lastBlend() const { return drawCalls_.empty() ? BlendMode::Alpha : drawCalls_.back().blend; }
    int clearCount() const { return clearCount_; }
    Color4B lastClearColor() const { return lastClear_; }
    int presentCount() const { return presentCount_; }
    Texture* currentTarget() const { return target_; }
    int liveTextureCount() const { return int(live_.size()); }
    int destroyedTextureCount() const { return destroyed_; }
    void resetRecord();

private:
    Texture* makeTexture(int w, int h, bool renderTarget);

    int width_;
    int height_;
    Texture* target_ = nullptr;
    uintptr_t nextHandle_ = 1;
    std::map<void*, Texture*> live_;
    std::vector<DrawCall> drawCalls_;
    int totalVertices_ = 0;
    int clearCount_ = 0;
    Color4B lastClear_ = Color4B(0, 0, 0, 0);
    int presentCount_ = 0;
    int destroyed_ = 0;
};

}  // namespace eng
