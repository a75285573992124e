#include "engine/platform/GraphicsDevice.h"

namespace eng {

Texture::Texture(GraphicsDevice* device, int w, int h, void* handle, bool renderTarget)
    : device_(device), width_(w), height_(h), handle_(handle), renderTarget_(renderTarget) {}

Texture::~Texture() {
    // A device that went first has already freed the handle and detached us.
    if (device_ && handle_) device_->destroyTextureHandle(handle_);
}

}  // namespace eng
