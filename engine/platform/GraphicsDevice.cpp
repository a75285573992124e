/*
 * Tracks which part of a texture can show anything and gives the texture's handle back to its
 * device at the end. The visible box starts as the whole texture; findVisibleBox tightens it from
 * the source pixels, while growVisibleBox widens it as a render target is drawn into.
 */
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

void Texture::growVisibleBox(const Box& box) {
    const Box b{std::max(box.x0, 0), std::max(box.y0, 0), std::min(box.x1, width_),
                std::min(box.y1, height_)};
    if (b.x1 <= b.x0 || b.y1 <= b.y0) return;
    // An empty box is replaced, not merged: joining {0,0,0,0} with {40,40,50,50} would stretch the
    // result to the origin.
    if (visible_.x1 <= visible_.x0 || visible_.y1 <= visible_.y0) {
        visible_ = b;
        return;
    }
    visible_ = Box{std::min(visible_.x0, b.x0), std::min(visible_.y0, b.y0), std::max(visible_.x1, b.x1),
                   std::max(visible_.y1, b.y1)};
}

void Texture::findVisibleBox(const Image& image) {
    // Render targets and images that don't fit keep this cautious answer: everything visible, not
    // opaque.
    visible_ = Box{0, 0, width_, height_};
    opaque_ = false;
    if (renderTarget_ || !image.valid() || image.width != width_ || image.height != height_) return;
    opaque_ = true;
    for (size_t i = 3; i < image.rgba.size(); i += 4)
        if (image.rgba[i] != 255) {
            opaque_ = false;
            break;
        }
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
        // The right edge is exclusive: texels 2 to 5 give x0 = 2, x1 = 6.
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
