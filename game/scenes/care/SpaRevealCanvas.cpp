/*
 * Keeps an off-screen picture of a node that strokes then erase bit by bit, and beside it a set of
 * marker sprites on the face that measure progress. The two halves share no state: strokes change
 * only the canvas, and coverage is read only from marker opacities. The markers and the canvas are
 * built first; a photograph then fills and shows the canvas, strokes accumulate in it, and
 * clearing empties and hides it. Before the canvas is built, photographing, stroking and clearing
 * do nothing.
 */
#include "game/scenes/care/SpaRevealCanvas.h"

#include <cmath>

#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "game/helpers/SpriteHelpers.h"
#include "game/scenes/shell/LevelFrame.h"

using namespace eng;

namespace {

constexpr const char* kMarkerPicture = "CloseNormal.png";
constexpr int kMarkerZ = -2;  // behind the background: never seen
constexpr int kCanvasZ = 1;
constexpr const char* kBrushPicture = "brush.png";
constexpr int kBrushZ = -100;

// clang-format off
const std::array<Vec2, SpaRevealCanvas::kMarkerCount> kFacePoints = {{
    {463, 437}, {435, 485}, {431, 536}, {425, 574}, {434, 618}, {455, 651}, {497, 657}, {527, 657}, {567, 655}, {605, 646},
    {620, 610}, {534, 659}, {558, 664}, {589, 662}, {619, 645}, {625, 616}, {627, 581}, {631, 532}, {617, 470}, {580, 436},
    {545, 417}, {486, 433}, {567, 445}, {587, 496}, {559, 519}, {600, 529}, {538, 491}, {500, 490}, {475, 532}, {506, 550},
    {454, 499}, {539, 552}, {529, 594}, {500, 638}, {499, 614}, {539, 639}, {587, 646}, {570, 626}, {518, 575}, {551, 546},
    {598, 531}, {578, 492}, {546, 488}, {496, 471}, {555, 468}, {570, 442}, {519, 420}, {479, 435}, {468, 477}, {444, 502},
    {513, 539}, {611, 533}, {581, 502}, {596, 476}, {618, 481}, {626, 526}, {626, 571}, {624, 618}, {571, 651}, {551, 608},
    {496, 617}, {489, 651}, {548, 637}, {532, 614}, {521, 577}, {526, 547}, {531, 525}, {529, 511}, {513, 488}, {478, 492},
    {459, 510}, {436, 523}, {428, 552}, {448, 540}, {475, 533}, {509, 542}, {538, 542}, {571, 537}, {592, 535}, {624, 540},
    {624, 513}, {619, 493}, {597, 460}, {588, 447}, {580, 433}, {543, 421}, {494, 424}, {454, 475}, {499, 489}, {556, 482},
    {584, 517}, {549, 545}, {496, 541}, {465, 512}, {491, 502}, {599, 517}, {568, 521},
}};
// clang-format on

}  // namespace

const std::array<Vec2, SpaRevealCanvas::kMarkerCount>& SpaRevealCanvas::facePoints() { return kFacePoints; }

// Marker k stands at points[k], so an index means the same face point in both arrays.
void SpaRevealCanvas::buildMarkers(Node* layer, const std::array<Vec2, kMarkerCount>& points) {
    for (int k = 0; k < kMarkerCount; ++k) {
        markers_[size_t(k)] =
            createSprite(layer, kMarkerPicture, points[size_t(k)], unsigned(kMarkerZ), 1, 1);
    }
}

void SpaRevealCanvas::buildCanvas(Node* layer) {
    const Vec2 centre = designCentre();
    // Twice the centre each way and placed on that centre, so the canvas begins at the layer's
    // origin and strokes can use layer coordinates unconverted.
    canvas_ = RenderTexture::create(int(std::lround(centre.x * 2)), int(std::lround(centre.y * 2)));
    canvas_->setPosition(centre);
    layer->addChild(canvas_, kCanvasZ);
    clear();

    // Parked and hidden, this sprite only supplies the texture, blend mode and scale for the
    // stamps.
    brush_ =
        createSprite(layer, kBrushPicture, LevelFrame::kParked, unsigned(kBrushZ), kBrushScale, kBrushScale);
    brush_->setBlendMode(BlendMode::EraseByColour);
    brush_->setVisible(false);
    // The one stamp every stroke moves and draws again; it stays out of the
    // scene so it is never drawn on screen.
    Sprite* stamp = Sprite::createWithTexture(brush_->getTexture());
    stamp->setBlendMode(brush_->getBlendMode());
    stamp->setScale(kBrushScale);
    // With no parent node to own it, the stamp stays alive through this reference.
    stamp_ = RefPtr<Sprite>(stamp);
}

Sprite* SpaRevealCanvas::marker(int index) const {
    return index >= 0 && index < kMarkerCount ? markers_[size_t(index)] : nullptr;
}

// A clear canvas shows nothing, so it is not drawn on screen until the next
// photograph: a full-screen quad less in most frames.
void SpaRevealCanvas::clear() {
    if (!canvas_) return;
    canvas_->clear(0, 0, 0, 0);
    canvas_->setVisible(false);
}

void SpaRevealCanvas::photograph(Node* node) {
    if (!canvas_ || !node) return;
    // Wipes the previous picture and its strokes, so each photograph starts whole.
    canvas_->clear(0, 0, 0, 0);
    canvas_->setVisible(true);
    canvas_->begin();
    // The layer's space is the canvas's: the node is drawn with its own
    // transform only, whatever the scene layer's narrow-screen scale.
    node->visit(canvas_->getVisitContext(), AffineTransform::IDENTITY, 255);
    canvas_->end();
}

// Walks the stroke backwards from its new end, one stamp per unit of length, and returns the
// number drawn. The draw callback runs between begin and end, so what it visits lands in the
// canvas.
template <typename DrawStamp>
int SpaRevealCanvas::stamps(const Vec2& from, const Vec2& to, const Vec2& offset, DrawStamp draw) {
    if (!canvas_) return 0;
    const Vec2 back = from - to;
    const float d = std::sqrt(back.x * back.x + back.y * back.y);
    // Moves of one unit or less draw nothing; written as a negation, the test also rejects a NaN
    // length.
    if (!(d > 1.0f)) return 0;
    canvas_->begin();
    int drawn = 0;
    for (int i = 0; float(i) < d; ++i) {
        // From (0, 0) to (3, 4) d is 5: i = 0 stamps (3, 4), i = 1 (2.4, 3.2), and i = 4 (0.6,
        // 0.8). The starting point itself is left out.
        draw(offset + to + back * (float(i) / d));
        ++drawn;
    }
    canvas_->end();
    return drawn;
}

int SpaRevealCanvas::stroke(const Vec2& from, const Vec2& to, const Vec2& offset) {
    Sprite* stamp = stamp_.get();
    if (!stamp) return 0;
    return stamps(from, to, offset, [this, stamp](const Vec2& at) {
        stamp->setPosition(at);
        stamp->visit(canvas_->getVisitContext(), AffineTransform::IDENTITY, 255);
    });
}

// Lays stamps at the same points as stroke, but builds a sprite for each and reads the brush's
// blend mode and scale every time, whereas stroke's stamp keeps those set in buildCanvas.
int SpaRevealCanvas::strokeWithNewSprites(const Vec2& from, const Vec2& to, const Vec2& offset) {
    if (!brush_) return 0;
    return stamps(from, to, offset, [this](const Vec2& at) {
        Sprite* one = Sprite::createWithTexture(brush_->getTexture());
        one->setBlendMode(brush_->getBlendMode());
        one->setPosition(at);
        one->setScale(brush_->getScaleX(), brush_->getScaleY());
        one->visit(canvas_->getVisitContext(), AffineTransform::IDENTITY, 255);
    });
}

// Only an opacity of exactly kMarkerStruck counts, so a marker adds at most one however often it
// is struck.
int SpaRevealCanvas::coverage() const {
    int struck = 0;
    for (const Sprite* m : markers_) struck += m && m->getOpacity() == kMarkerStruck ? 1 : 0;
    return struck;
}

// Resets the count only; the canvas keeps its picture and strokes until clear or photograph.
void SpaRevealCanvas::rearm() {
    for (Sprite* m : markers_) {
        if (m) m->setOpacity(kMarkerFresh);
    }
}
