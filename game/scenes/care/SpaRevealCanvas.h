// The spa's lather and mask are uncovered, not faded in: the face overlay
// lies under a photograph of the character on a canvas the size of the
// design, and rubbing erases the photograph along the finger with a brush.
// Coverage is not read from the pixels: 97 hidden markers stand at face
// points and are struck when the tool's tip probe passes over them (they
// are the targets of the soap's and the mask's tool steps).
//
// Every stamp is the same sprite, moved and drawn again; a stroke draws one
// stamp per design unit and flushes them into the canvas at once.
#pragma once

#include <array>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/scene/Sprite.h"

namespace eng {
class Node;
class RenderTexture;
}  // namespace eng

class SpaRevealCanvas {
public:
    static constexpr int kMarkerCount = 97;
    static constexpr uint8_t kMarkerFresh = 255;
    static constexpr uint8_t kMarkerStruck = 150;
    static constexpr float kBrushScale = 2.0f;

    // The design points the markers stand on, by index.
    static const std::array<eng::Vec2, kMarkerCount>& facePoints();

    SpaRevealCanvas() = default;
    SpaRevealCanvas(const SpaRevealCanvas&) = delete;
    SpaRevealCanvas& operator=(const SpaRevealCanvas&) = delete;

    // The markers at the points (index order), the canvas (cleared) and the
    // brush, on the scene layer.
    void buildMarkers(eng::Node* layer, const std::array<eng::Vec2, kMarkerCount>& points);
    void buildCanvas(eng::Node* layer);

    void clear();
    // Photographs the node and its children, in the layer's own space, into
    // the cleared canvas.
    void photograph(eng::Node* node);
    // Stamps from `to` back towards `from`, one design unit apart, each
    // shifted by the offset; nothing for a move of 1 unit or less. Points in
    // the layer's space. Returns the number of stamps drawn.
    int stroke(const eng::Vec2& from, const eng::Vec2& to, const eng::Vec2& offset);
    // The same stamps, each through a sprite of its own made for it: what the
    // reused stamp must match, pixel for pixel.
    int strokeWithNewSprites(const eng::Vec2& from, const eng::Vec2& to, const eng::Vec2& offset);
    // Every marker fresh.
    void rearm();

    // The markers struck since the last rearm.
    int coverage() const;
    eng::RenderTexture* canvas() const { return canvas_; }
    eng::Sprite* brush() const { return brush_; }
    eng::Sprite* marker(int index) const;

private:
    template <typename DrawStamp>
    int stamps(const eng::Vec2& from, const eng::Vec2& to, const eng::Vec2& offset, DrawStamp draw);

    eng::RenderTexture* canvas_ = nullptr;
    eng::Sprite* brush_ = nullptr;
    eng::RefPtr<eng::Sprite> stamp_;
    std::array<eng::Sprite*, kMarkerCount> markers_{};
};
