/*
 * Stands in for a graphics device by recording calls instead of drawing. Textures get made-up
 * handles, and live_ maps each handle to its texture until destroyTextureHandle removes it. Draw
 * calls are stored together with the target bound at that moment.
 */
#include "engine/platform/NullGraphicsDevice.h"

#include "engine/platform/Log.h"

namespace eng {

NullGraphicsDevice::NullGraphicsDevice(int outputWidth, int outputHeight)
    : width_(outputWidth > 0 ? outputWidth : 1), height_(outputHeight > 0 ? outputHeight : 1) {}

NullGraphicsDevice::~NullGraphicsDevice() {
    // Textures may outlive the device (held by caches); they must not call back.
    for (auto& [handle, tex] : live_) tex->detachDevice();
}

void NullGraphicsDevice::setOutputSize(int w, int h) {
    // Sizes below 1 become 1, so the output is never empty.
    width_ = w > 0 ? w : 1;
    height_ = h > 0 ? h : 1;
}

Texture* NullGraphicsDevice::makeTexture(int w, int h, bool renderTarget) {
    // Counting starts at 1 and only goes up, so a handle is not null and does not come back after
    // its texture is destroyed.
    void* handle = reinterpret_cast<void*>(nextHandle_++);
    Texture* tex = new Texture(this, w, h, handle, renderTarget);
    live_[handle] = tex;
    return tex;
}

Texture* NullGraphicsDevice::createTexture(const Image& image) {
    if (!image.valid()) {
        logMessage(LogLevel::Warn, "null-device", "cannot make a texture from an invalid %dx%d image",
                   image.width, image.height);
        return nullptr;
    }
    Texture* tex = makeTexture(image.width, image.height, false);
    tex->findVisibleBox(image);
    return tex;
}

Texture* NullGraphicsDevice::createRenderTarget(int w, int h) {
    if (w <= 0 || h <= 0) {
        logMessage(LogLevel::Warn, "null-device", "cannot make a %dx%d render target", w, h);
        return nullptr;
    }
    return makeTexture(w, h, true);
}

void NullGraphicsDevice::destroyTextureHandle(void* handle) {
    auto it = live_.find(handle);
    if (it == live_.end()) return;
    // A destroyed target is unbound, so later draws and readPixels fall back to the window instead
    // of a dangling pointer.
    if (target_ == it->second) target_ = nullptr;
    live_.erase(it);
    ++destroyed_;
}

void NullGraphicsDevice::clear(const Color4B& c) {
    ++clearCount_;
    lastClear_ = c;
}

void NullGraphicsDevice::drawTriangles(Texture* tex, BlendMode blend, const DeviceVertex* vertices,
                                       int vertexCount, const int* indices, int indexCount) {
    if (!vertices || !indices || vertexCount <= 0 || indexCount <= 0) return;
    DrawCall call;
    call.texture = tex;
    call.target = target_;
    call.blend = blend;
    // The arrays are copied, as the caller may reuse its buffers after the call.
    call.vertices.assign(vertices, vertices + vertexCount);
    call.indices.assign(indices, indices + indexCount);
    totalVertices_ += vertexCount;
    drawCalls_.push_back(std::move(call));
}

Image NullGraphicsDevice::readPixels() {
    Image img;
    img.width = target_ ? target_->getPixelsWide() : width_;
    img.height = target_ ? target_->getPixelsHigh() : height_;
    // Widened before multiplying to avoid int overflow. Four zero bytes per pixel: 1280x720 gives
    // 3,686,400.
    img.rgba.assign(size_t(img.width) * size_t(img.height) * 4, 0);
    return img;
}

// Live textures, the destroyed count, the bound target and the output size are kept.
void NullGraphicsDevice::resetRecord() {
    drawCalls_.clear();
    totalVertices_ = 0;
    clearCount_ = 0;
    lastClear_ = Color4B(0, 0, 0, 0);
    presentCount_ = 0;
}

}  // namespace eng
