// The drawing backend. The scene code builds quads in design space and the
// render queue turns them into triangles in target pixels (origin top left)
// before they reach a device; nothing above this interface knows SDL.
#pragma once

#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace eng {

enum class BlendMode : uint8_t {
    Alpha,          // src alpha, one minus src alpha (straight alpha pictures)
    Additive,       // src alpha, one
    Premultiplied,  // one, one minus src alpha
    Erase,          // zero, one minus src alpha: punches holes into a canvas
    Opaque,         // one, zero
    // zero, one minus src colour, as glBlendFunc applies it: colour channels
    // are scaled by one minus the stamp's colour and alpha by one minus its
    // alpha, so a white opaque stamp clears a canvas and a black one keeps it.
    EraseByColour,
};

// Pixels are RGBA8, rows from the top.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    bool valid() const { return width > 0 && height > 0 && rgba.size() == size_t(width) * height * 4; }
};

class GraphicsDevice;

// A texture lives on one device. Sprites, particles and caches hold
// references; the device object is freed with the last one.
class Texture : public Ref {
public:
    Texture(GraphicsDevice* device, int w, int h, void* handle, bool renderTarget);
    ~Texture() override;

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    Size getContentSize() const { return Size(float(width_), float(height_)); }
    void* getHandle() const { return handle_; }
    bool isRenderTarget() const { return renderTarget_; }
    // The file (or generated key) it was made from, for lookups and reports.
    const std::string& getPath() const { return path_; }
    void setPath(const std::string& p) { path_ = p; }
    // A placeholder stands in for a missing or broken picture.
    bool isPlaceholder() const { return placeholder_; }
    void setPlaceholder(bool p) { placeholder_ = p; }
    void detachDevice() { device_ = nullptr; }

    // The texels that are not fully transparent (any of r, g, b, a above 0),
    // as texel edges x0 <= x < x1, y0 <= y < y1 (rows from the top). The
    // whole texture unless found from its image: render targets change.
    struct Box {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };
    const Box& getVisibleBox() const { return visible_; }
    // Every texel fully opaque: a picture that hides what lies under it.
    bool isOpaque() const { return opaque_; }
    // Measures the box from the pixels the texture was made from.
    void findVisibleBox(const Image& image);
    // A render target's box follows what is drawn into it: cleared to
    // nothing, then grown by each drawing (edges clamped to the texture).
    void setVisibleBox(const Box& box) { visible_ = box; }
    void growVisibleBox(const Box& box);

private:
    GraphicsDevice* device_;
    int width_;
    int height_;
    void* handle_;
    bool renderTarget_;
    bool placeholder_ = false;
    std::string path_;
    Box visible_;
    bool opaque_ = false;
};

struct DeviceVertex {
    float x, y;          // target pixels, origin top left
    uint8_t r, g, b, a;  // tint and opacity
    float u, v;          // texture coordinates 0..1
};

class GraphicsDevice {
public:
    virtual ~GraphicsDevice() = default;

    virtual const char* name() const = 0;
    // Size of the window (or offscreen surface) in pixels.
    virtual int outputWidth() const = 0;
    virtual int outputHeight() const = 0;

    // Returns nullptr on failure.
    virtual Texture* createTexture(const Image& image) = 0;
    virtual Texture* createRenderTarget(int w, int h) = 0;
    virtual void destroyTextureHandle(void* handle) = 0;

    // nullptr selects the window.
    virtual void setTarget(Texture* target) = 0;
    virtual void clear(const Color4B& c) = 0;
    virtual void drawTriangles(Texture* tex, BlendMode blend, const DeviceVertex* vertices, int vertexCount,
                               const int* indices, int indexCount) = 0;
    // Reads the current target.
    virtual Image readPixels() = 0;
    virtual void present() = 0;
    // Whether custom blend modes (Erase) really work here.
    virtual bool supportsCustomBlend() const = 0;
};

// Decodes and encodes pictures (SDL_image backed); lives beside the device
// so that scene code can load and save without knowing the library.
class ImageCodec {
public:
    virtual ~ImageCodec() = default;
    virtual bool decodeFile(const std::string& path, Image& out) = 0;
    // decodeFile for each path on a thread of the codec's own (its library
    // may keep state per thread that only its own threads clean up): one
    // image per path, empty where the file could not be read. Dropping the
    // future unread still waits for that thread.
    virtual std::future<std::vector<Image>> decodeFilesAsync(std::vector<std::string> paths) = 0;
    virtual bool savePng(const std::string& path, const Image& image) = 0;
};

// Renders a line or box of text to an RGBA image (SDL_ttf backed).
struct TextStyle {
    std::string fontFile;  // full path of a TrueType file
    float fontSize = 12.0f;
    Color3B color = Color3B::WHITE;
    int wrapWidth = 0;  // pixels; 0 = no wrapping
    enum class Align { Left, Center, Right } align = Align::Left;
};

class FontRenderer {
public:
    virtual ~FontRenderer() = default;
    virtual bool render(const std::string& utf8, const TextStyle& style, Image& out) = 0;
    // Size the text would take, without rendering.
    virtual bool measure(const std::string& utf8, const TextStyle& style, int& w, int& h) = 0;
};

}  // namespace eng
