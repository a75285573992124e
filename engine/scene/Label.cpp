/*
 * Turns a string into a texture and queues it as a tinted quad, with an optional blurred shadow
 * quad before it. Factories resolve the font to a path once; setters that affect the picture drop
 * the textures and raise dirty_, and updateContent renders again on the next draw or query.
 * Measuring runs ahead of rendering, so an unboxed label has its content size without a texture.
 * Colours and vertical placement are applied in draw, from the stored fields.
 */
#include "engine/scene/Label.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/platform/FileUtils.h"
#include "engine/platform/GraphicsDevice.h"
#include "engine/platform/Log.h"
#include "engine/run/Director.h"
#include "engine/scene/RenderQueue.h"

namespace eng {

namespace {

const char* const kTag = "label";

// Tried in order when not even the bundled default font can be found, so a
// broken asset directory still shows readable text.
const char* const kLastResortFonts[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
};

bool isRegularFile(const std::string& path) {
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Each missing name is reported once, not once per label.
bool firstReport(const std::string& key) {
    static std::set<std::string> reported;
    return reported.insert(key).second;
}

// Absolute paths are checked on disk directly; other names go through FileUtils. An empty result
// means not found, which resolveFontFile relies on to move to its next choice.
std::string findFont(const std::string& name) {
    if (name.empty()) return "";
    if (name[0] == '/') return isRegularFile(name) ? name : "";
    FileUtils* files = FileUtils::getInstance();
    return files->isFileExist(name) ? files->fullPathForFilename(name) : "";
}

RefPtr<Texture> adoptTexture(Texture* tex) {
    RefPtr<Texture> owned(tex);
    if (tex) tex->release();  // the device hands out one reference; the RefPtr took its own
    return owned;
}

// A white picture whose alpha is the text's, spread by a box blur of the
// given radius; the picture grows by the radius on every side.
Image makeShadowImage(const Image& text, int blur) {
    const int pad = std::max(0, blur);
    Image out;
    out.width = text.width + 2 * pad;
    out.height = text.height + 2 * pad;
    std::vector<float> alpha(size_t(out.width) * out.height, 0.0f);
    for (int y = 0; y < text.height; ++y)
        for (int x = 0; x < text.width; ++x)
            alpha[size_t(y + pad) * out.width + (x + pad)] = text.rgba[(size_t(y) * text.width + x) * 4 + 3];
    // The box blur is split into a horizontal pass into tmp and a vertical pass back, which costs
    // two short runs per pixel instead of a full square. Pixels outside the picture count as
    // transparent, yet the divisor stays 2 * pad + 1. With radius 1, a lone alpha of 255 becomes
    // 85 across three pixels, then about 28 over a 3x3 block.
    if (pad > 0) {
        std::vector<float> tmp(alpha.size(), 0.0f);
        const float norm = 1.0f / float(2 * pad + 1);
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x) {
                float sum = 0.0f;
                for (int k = -pad; k <= pad; ++k) {
                    const int xx = x + k;
                    if (xx >= 0 && xx < out.width) sum += alpha[size_t(y) * out.width + xx];
                }
                tmp[size_t(y) * out.width + x] = sum * norm;
            }
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x) {
                float sum = 0.0f;
                for (int k = -pad; k <= pad; ++k) {
                    const int yy = y + k;
                    if (yy >= 0 && yy < out.height) sum += tmp[size_t(yy) * out.width + x];
                }
                alpha[size_t(y) * out.width + x] = sum * norm;
            }
    }
    out.rgba.resize(alpha.size() * 4);
    for (size_t i = 0; i < alpha.size(); ++i) {
        out.rgba[i * 4 + 0] = 255;
        out.rgba[i * 4 + 1] = 255;
        out.rgba[i * 4 + 2] = 255;
        // Capped so that the narrowing to a byte cannot wrap round.
        out.rgba[i * 4 + 3] = uint8_t(std::min(255L, std::lround(alpha[i])));
    }
    return out;
}

// Multiplies two bytes as fractions of 255, rounded to nearest by the added 127: 50 and 100 give
// 5127 / 255 = 20. A factor of 255 leaves the other byte unchanged.
uint8_t scaleByte(uint8_t a, uint8_t b) { return uint8_t((unsigned(a) * unsigned(b) + 127) / 255); }

// Queues the part of a picture placed at `area` (node space) that lies in
// `clip`; a null clip keeps all of it.
void queueQuad(RenderQueue& queue, Texture* tex, const Rect& area, const Rect* clip,
               const AffineTransform& toWorld, const Color4B& colour, float globalZ) {
    float x0 = area.getMinX(), x1 = area.getMaxX(), y0 = area.getMinY(), y1 = area.getMaxY();
    if (clip) {
        x0 = std::max(x0, clip->getMinX());
        x1 = std::min(x1, clip->getMaxX());
        y0 = std::max(y0, clip->getMinY());
        y1 = std::min(y1, clip->getMaxY());
        // Nothing of the picture lies inside the clip, so no quad is queued.
        if (x1 <= x0 || y1 <= y0) return;
    }
    const float w = area.size.width, h = area.size.height;
    if (w <= 0.0f || h <= 0.0f) return;
    // Texture coordinates are taken relative to the whole area, not the clipped one, so clipping
    // cuts the picture instead of squeezing it. An area from x = 0 to 200 clipped at 100 gets u
    // from 0 to 0.5.
    auto corner = [&](float x, float y) {
        QueueVertex v;
        v.pos = toWorld.apply(Vec2(x, y));
        v.color = colour;
        v.u = (x - area.getMinX()) / w;
        v.v = 1.0f - (y - area.getMinY()) / h;  // picture rows run from the top
        return v;
    };
    const QueueVertex corners[4] = {corner(x0, y0), corner(x1, y0), corner(x1, y1), corner(x0, y1)};
    queue.addQuad(tex, BlendMode::Alpha, corners, globalZ);
}

TextStyle::Align toStyleAlign(TextHAlignment h) {
    switch (h) {
        case TextHAlignment::CENTER:
            return TextStyle::Align::Center;
        case TextHAlignment::RIGHT:
            return TextStyle::Align::Right;
        case TextHAlignment::LEFT:
            break;
    }
    return TextStyle::Align::Left;
}

}  // namespace

const char* const Label::kDefaultFontFile = "arial.ttf";

// Falls through the requested font, the bundled default and the last-resort system files, and
// returns the first that exists. An empty path is a valid result: such a label measures as zero
// and draws nothing.
std::string Label::resolveFontFile(const std::string& fontFile) {
    const std::string found = findFont(fontFile);
    if (!found.empty()) return found;
    if (firstReport("font:" + fontFile))
        logMessage(LogLevel::Warn, kTag, "font \"%s\" not found; using the default font \"%s\"",
                   fontFile.c_str(), kDefaultFontFile);
    const std::string fallback = findFont(kDefaultFontFile);
    if (!fallback.empty()) return fallback;
    for (const char* path : kLastResortFonts)
        if (isRegularFile(path)) {
            if (firstReport(std::string("last-resort:") + path))
                logMessage(LogLevel::Warn, kTag, "default font \"%s\" missing too; using %s",
                           kDefaultFontFile, path);
            return path;
        }
    if (firstReport("no-font")) logMessage(LogLevel::Error, kTag, "no font found at all; labels stay empty");
    return "";
}

std::string Label::resolveSystemFont(const std::string& fontName) {
    std::string file = fontName;
    // The name must be longer than the suffix itself to count as having one. "arial" becomes
    // "arial.ttf", "arial.TTF" stays as it is, and an empty name stays empty and so ends at the
    // default font.
    const bool hasTtf = file.size() > 4 && (file.compare(file.size() - 4, 4, ".ttf") == 0 ||
                                            file.compare(file.size() - 4, 4, ".TTF") == 0);
    if (!file.empty() && !hasTtf) file += ".ttf";
    return resolveFontFile(file);
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment h, TextVAlignment v) {
    auto* label = new Label();
    label->initWithFont(text, resolveFontFile(fontFile), fontSize, dimensions, h, v);
    label->autorelease();
    return label;
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                   const Size& dimensions, TextHAlignment h, TextVAlignment v) {
    auto* label = new Label();
    label->initWithFont(text, resolveSystemFont(fontName), fontSize, dimensions, h, v);
    label->autorelease();
    return label;
}

Label::Label() { anchor_ = Vec2::ANCHOR_MIDDLE; }
Label::~Label() = default;

bool Label::initWithFont(const std::string& text, const std::string& fontPath, float fontSize,
                         const Size& dimensions, TextHAlignment h, TextVAlignment v) {
    Node::init();
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    text_ = text;
    fontPath_ = fontPath;
    // Written as a negated comparison so that NaN is caught along with zero and negative sizes.
    if (!(fontSize > 0.0f)) {
        logMessage(LogLevel::Warn, kTag, "font size %g is not positive; using 12", double(fontSize));
        fontSize = 12.0f;
    }
    fontSize_ = fontSize;
    renderedFontSize_ = fontSize;
    dimensions_ = Size(std::max(0.0f, dimensions.width), std::max(0.0f, dimensions.height));
    hAlign_ = h;
    vAlign_ = v;
    // Comes last because markDirty may measure at once, and that needs the text, font, size and
    // box already in place.
    markDirty();
    return true;
}

// A renderer set on the label wins over the director's. It is held as a plain pointer without
// ownership, so it has to outlive its use here; setting null returns to the director's.
FontRenderer* Label::renderer() const {
    if (ownRenderer_) return ownRenderer_;
    return Director::getInstance()->getFontRenderer();
}

void Label::setFontRenderer(FontRenderer* r) {
    ownRenderer_ = r;
    markDirty();
}

void Label::markDirty() {
    // Must be set before the size is taken below: with dirty_ false, getTextSize would hand back
    // the size of the previous render.
    dirty_ = true;
    texture_.reset();
    shadowTexture_.reset();
    const bool hasBox = dimensions_.width > 0.0f || dimensions_.height > 0.0f;
    if (hasBox) {
        setContentSize(dimensions_);
    } else {
        // Without a box the node is as big as its text: measure now so the
        // bounding box is right before the first draw.
        setContentSize(getTextSize());
    }
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    markDirty();
}

void Label::setDimensions(float width, float height) {
    const Size d(std::max(0.0f, width), std::max(0.0f, height));
    // Compared after clamping, so a negative width on a label that already has width 0 changes
    // nothing and causes no new render.
    if (d == dimensions_) return;
    dimensions_ = d;
    markDirty();
}

void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
    if (h != hAlign_) {
        hAlign_ = h;
        markDirty();  // the wrapped lines are aligned by the renderer
    }
    // Vertical alignment just moves the finished picture inside the box in draw, so the texture
    // stays valid.
    vAlign_ = v;
}

void Label::setHorizontalAlignment(TextHAlignment h) { setAlignment(h, vAlign_); }
void Label::setVerticalAlignment(TextVAlignment v) { vAlign_ = v; }

void Label::setOverflow(Overflow o) {
    if (o == overflow_) return;
    overflow_ = o;
    markDirty();
}

void Label::setFontSize(float size) {
    if (!(size > 0.0f) || size == fontSize_) return;
    fontSize_ = size;
    markDirty();
}

void Label::enableShadow(const Color4B& color, const Size& offset, int blur) {
    shadowEnabled_ = true;
    shadowColor_ = color;
    shadowOffset_ = offset;
    if (blur != shadowBlur_) shadowTexture_.reset();
    shadowBlur_ = std::max(0, blur);
    // Sets the flag directly instead of calling markDirty: the text and its size are unchanged, so
    // the text texture can stay until updateContent replaces it along with the shadow.
    dirty_ = true;
}

void Label::disableShadow() {
    shadowEnabled_ = false;
    shadowTexture_.reset();
}

// Returns the requested size if it fits, otherwise the largest smaller whole size that does, found
// by binary search. This assumes that text which fits at one size also fits at smaller ones. A box
// side of 0 sets no limit in that direction.
float Label::fitFontSize(FontRenderer& fonts, int wrapWidth) {
    const float boxW = dimensions_.width, boxH = dimensions_.height;
    auto fits = [&](float size) {
        TextStyle style;
        style.fontFile = fontPath_;
        style.fontSize = size;
        style.wrapWidth = wrapWidth;
        style.align = toStyleAlign(hAlign_);
        int w = 0, h = 0;
        if (!fonts.measure(text_, style, w, h)) return true;  // nothing to learn: keep the size
        return (boxW <= 0.0f || float(w) <= boxW) && (boxH <= 0.0f || float(h) <= boxH);
    };
    if (fits(fontSize_)) return fontSize_;
    // Font sizes are whole pixels to the renderer; find the largest that fits.
    int lo = 1, hi = int(std::floor(fontSize_));
    // A whole fontSize_ has just been tested and failed, so the search starts one below it: 24
    // gives 23, while 24.5 gives 24.
    if (hi >= fontSize_) --hi;
    // Size 1 is the floor and is returned even if the text overflows there. Past this line lo is
    // known to fit, which the loop keeps true.
    if (hi < 1 || !fits(float(lo))) return 1.0f;
    while (lo < hi) {
        // Rounds up so that lo = mid always makes progress; rounding down would loop forever at lo
        // = 9, hi = 10. For size 24 where 10 is the largest fit, mid runs 12, 6, 9, 10, 11 and the
        // loop ends at 10.
        const int mid = (lo + hi + 1) / 2;
        if (fits(float(mid)))
            lo = mid;
        else
            hi = mid - 1;
    }
    return float(lo);
}

Size Label::getTextSize() {
    // A clean label answers from the last render. A dirty one is measured below without rendering,
    // and dirty_ stays set so that the texture is still built later.
    if (!dirty_ || text_.empty()) return text_.empty() ? Size::ZERO : textSize_;
    FontRenderer* fonts = renderer();
    if (!fonts || fontPath_.empty()) return Size::ZERO;
    const int wrap = dimensions_.width > 0.0f ? int(dimensions_.width) : 0;
    const float size = overflow_ == Overflow::SHRINK && (dimensions_.width > 0 || dimensions_.height > 0)
                           ? fitFontSize(*fonts, wrap)
                           : fontSize_;
    TextStyle style;
    style.fontFile = fontPath_;
    style.fontSize = size;
    style.wrapWidth = wrap;
    style.align = toStyleAlign(hAlign_);
    int w = 0, h = 0;
    if (!fonts->measure(text_, style, w, h)) return Size::ZERO;
    return Size(float(w), float(h));
}

float Label::getRenderedFontSize() {
    updateContent();
    return renderedFontSize_;
}

Texture* Label::getTexture() {
    updateContent();
    return texture_.get();
}

void Label::updateContent() {
    if (!dirty_) return;
    // Cleared before the work, so a missing renderer or a failed render is not retried on each
    // frame, but when something marks the label dirty again.
    dirty_ = false;
    FontRenderer* fonts = renderer();
    GraphicsDevice* device = Director::getInstance()->getGraphicsDevice();
    textSize_ = Size::ZERO;
    renderedFontSize_ = fontSize_;
    if (!fonts || fontPath_.empty()) {
        if (firstReport("no-renderer"))
            logMessage(LogLevel::Warn, kTag, "no font renderer or font; \"%s\" is not drawn", text_.c_str());
        return;
    }
    const bool hasBox = dimensions_.width > 0.0f || dimensions_.height > 0.0f;
    const int wrap = dimensions_.width > 0.0f ? int(dimensions_.width) : 0;
    if (overflow_ == Overflow::SHRINK && hasBox) renderedFontSize_ = fitFontSize(*fonts, wrap);
    if (text_.empty()) return;

    TextStyle style;
    style.fontFile = fontPath_;
    style.fontSize = renderedFontSize_;
    style.color = Color3B::WHITE;  // tinted by the text colour when drawn
    style.wrapWidth = wrap;
    style.align = toStyleAlign(hAlign_);
    Image image;
    if (!fonts->render(text_, style, image) || !image.valid()) {
        logMessage(LogLevel::Warn, kTag, "could not render \"%s\" with %s", text_.c_str(), fontPath_.c_str());
        return;
    }
    textSize_ = Size(float(image.width), float(image.height));
    // The rendered picture has the last word on the size of an unboxed label, replacing the size
    // measured in markDirty.
    if (!hasBox) setContentSize(textSize_);
    // Without a device the sizes above are still set; there is just no texture to draw.
    if (!device) return;
    texture_ = adoptTexture(device->createTexture(image));
    if (shadowEnabled_)
        shadowTexture_ = adoptTexture(device->createTexture(makeShadowImage(image, shadowBlur_)));
}

void Label::draw(VisitContext& ctx, const AffineTransform& nodeToWorld, uint8_t displayedOpacity) {
    if (shadowEnabled_ && !shadowTexture_ && texture_) dirty_ = true;
    updateContent();
    if (!ctx.queue || !texture_) return;

    const Size box = contentSize_;
    const float tw = textSize_.width, th = textSize_.height;
    float x = 0.0f, y = 0.0f;
    // LEFT and BOTTOM keep the zero offsets, as y runs upwards in node space. In a box 200 wide,
    // text 120 wide starts at 40 when centred and at 80 when right-aligned. Text larger than the
    // box gets a negative offset and sticks out.
    if (hAlign_ == TextHAlignment::CENTER) x = (box.width - tw) * 0.5f;
    if (hAlign_ == TextHAlignment::RIGHT) x = box.width - tw;
    if (vAlign_ == TextVAlignment::TOP) y = box.height - th;
    if (vAlign_ == TextVAlignment::CENTER) y = (box.height - th) * 0.5f;
    const Rect textArea(x, y, tw, th);
    const Rect boxRect(0, 0, box.width, box.height);
    const bool hasBox = dimensions_.width > 0.0f || dimensions_.height > 0.0f;
    const Rect* clip = overflow_ == Overflow::CLAMP && hasBox ? &boxRect : nullptr;

    if (shadowEnabled_ && shadowTexture_) {
        const float pad = float(shadowBlur_);
        // Moved back by the blur margin so that the shadow's letters sit exactly at the offset
        // from the text. With text at (0, 0), offset (2, -2) and blur 3, the picture starts at
        // (-1, -5) and is 6 wider and higher than the text.
        const Rect shadowArea(x + shadowOffset_.width - pad, y + shadowOffset_.height - pad, tw + 2 * pad,
                              th + 2 * pad);
        const Color4B c(shadowColor_.r, shadowColor_.g, shadowColor_.b,
                        scaleByte(shadowColor_.a, displayedOpacity));
        queueQuad(*ctx.queue, shadowTexture_.get(), shadowArea, clip, nodeToWorld, c, globalZ_);
    }
    // The text colour is multiplied by the node's own colour, whereas the shadow above takes just
    // the displayed opacity.
    const Color4B c(scaleByte(textColor_.r, color_.r), scaleByte(textColor_.g, color_.g),
                    scaleByte(textColor_.b, color_.b), scaleByte(textColor_.a, displayedOpacity));
    queueQuad(*ctx.queue, texture_.get(), textArea, clip, nodeToWorld, c, globalZ_);
}

}  // namespace eng
