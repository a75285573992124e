#include "engine/platform/GraphicsDevice.h"

#include <algorithm>

namespace eng {

Texture::Texture(GraphicsDevice* device, int w, int h, void* handle, bool renderTarget)
    : device_(device),
      width_(w),
      height_(h),
      handle_(handle),
      renderTarget_(renderTarget),
      visible_{0, 0, w, h} {}

void Texture::findVisibleBox(const Image& image) {
    visible_ = Box{0, 0, width_, height_};
    if (renderTarget_ || !image.valid() || image.width != width_ || image.height != height_) return;
    int x0 = width_, y0 = height_, x1 = 0, y1 = 0;
    for (int y = 0; y < height_; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(&image.rgba[size_t(y) * size_t(width_) * 4]);
        int first = -1, last = -1;
        for (int x = 0; x < width_; ++x)
            if (row[x] != 0) {
                first = x;
                break;
            }
        if (first < 0) continue;
        for (int x = width_ - 1; x >= first; --x)
            if (row[x] != 0) {
                last = x;
                break;
            }
        x0 = std::min(x0, first);
        x1 = std::max(x1, last + 1);
        y0 = std::min(y0, y);
        y1 = y + 1;
    }
    // Nothing shows at all: an empty box.
    if (x1 <= x0 || y1 <= y0) x0 = y0 = x1 = y1 = 0;
    visible_ = Box{x0, y0, x1, y1};
}

Texture::~Texture() {
    // A device that went first has already freed the handle and detached us.
    if (device_ && handle_) device_->destroyTextureHandle(handle_);
}

}  // namespace eng
