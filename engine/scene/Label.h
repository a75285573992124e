// A line or box of text. The text is rendered through the FontRenderer into
// a texture, lazily before the next draw and again whenever the text, the
// font size or the box changes. With a box (dimensions) the content size is
// the box and the text is word-wrapped to its width and placed inside it by
// the alignment; without one the content size is the text's own size.
#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

namespace eng {

class Texture;
class FontRenderer;

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

class Label : public Node {
public:
    // What happens to text that does not fit the box.
    enum class Overflow {
        NONE,    // drawn beyond the box
        CLAMP,   // cut at the box's edges
        SHRINK,  // the font size goes down until the wrapped text fits
    };

    // fontFile is an asset name ("storyFont.ttf") or a full path. A missing
    // font logs one line and falls back to the default font; never null.
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size::ZERO, TextHAlignment h = TextHAlignment::LEFT,
                                TextVAlignment v = TextVAlignment::TOP);
    // A system font name ("arial") stands for the bundled file "<name>.ttf".
    static Label* createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                       const Size& dimensions = Size::ZERO,
                                       TextHAlignment h = TextHAlignment::LEFT,
                                       TextVAlignment v = TextVAlignment::TOP);

    // The bundled font every missing font falls back to.
    static const char* const kDefaultFontFile;
    // Full path of the font a name resolves to ("" when neither it nor the
    // default font can be found). Logs once per missing name.
    static std::string resolveFontFile(const std::string& fontFile);
    static std::string resolveSystemFont(const std::string& fontName);

    Label();
    ~Label() override;

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }

    // A zero box means the text takes its own size.
    void setDimensions(float width, float height);
    const Size& getDimensions() const { return dimensions_; }
    void setAlignment(TextHAlignment h, TextVAlignment v);
    void setHorizontalAlignment(TextHAlignment h);
    void setVerticalAlignment(TextVAlignment v);
    TextHAlignment getHorizontalAlignment() const { return hAlign_; }
    TextVAlignment getVerticalAlignment() const { return vAlign_; }
    void setOverflow(Overflow o);
    Overflow getOverflow() const { return overflow_; }

    void enableShadow(const Color4B& color = Color4B::BLACK, const Size& offset = Size(2.0f, -2.0f),
                      int blur = 0);
    void disableShadow();
    bool isShadowEnabled() const { return shadowEnabled_; }
    const Color4B& getShadowColor() const { return shadowColor_; }
    const Size& getShadowOffset() const { return shadowOffset_; }
    int getShadowBlurRadius() const { return shadowBlur_; }

    void setTextColor(const Color4B& c) { textColor_ = c; }
    const Color4B& getTextColor() const { return textColor_; }

    // The size asked for; shrinking never changes it.
    void setFontSize(float size);
    float getFontSize() const { return fontSize_; }
    // The size the text is really drawn at (smaller than asked when shrunk).
    float getRenderedFontSize();
    // Full path of the font in use.
    const std::string& getFontFile() const { return fontPath_; }

    // Size of the rendered text (before any clamping), in design units.
    Size getTextSize();
    // Renders now if anything changed; drawing does this by itself.
    void updateContent();
    // The rendered text, or null while there is nothing to show.
    Texture* getTexture();

    // Tests and tools may give a label its own renderer instead of the
    // director's.
    void setFontRenderer(FontRenderer* renderer);

    void draw(VisitContext& ctx, const AffineTransform& nodeToWorld, uint8_t displayedOpacity) override;

private:
    bool initWithFont(const std::string& text, const std::string& fontPath, float fontSize,
                      const Size& dimensions, TextHAlignment h, TextVAlignment v);
    FontRenderer* renderer() const;
    float fitFontSize(FontRenderer& fonts, int wrapWidth);
    void markDirty();

    std::string text_;
    std::string fontPath_;
    float fontSize_ = 12.0f;
    float renderedFontSize_ = 12.0f;
    Size dimensions_;
    TextHAlignment hAlign_ = TextHAlignment::LEFT;
    TextVAlignment vAlign_ = TextVAlignment::TOP;
    Overflow overflow_ = Overflow::NONE;
    Color4B textColor_ = Color4B::WHITE;

    bool shadowEnabled_ = false;
    Color4B shadowColor_ = Color4B::BLACK;
    Size shadowOffset_;
    int shadowBlur_ = 0;

    FontRenderer* ownRenderer_ = nullptr;
    bool dirty_ = true;
    Size textSize_;
    RefPtr<Texture> texture_;
    RefPtr<Texture> shadowTexture_;
};

}  // namespace eng
