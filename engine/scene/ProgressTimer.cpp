/*
 * Draws the visible share of a sprite as triangles and animates that share through two interval
 * actions. The geometry is not cached: each draw builds it anew from the clamped percentage,
 * midpoint and direction. visibleTriangles picks the bar or the radial path, both in fractions of
 * 0..1; draw scales those fractions to the content size and maps the same ones to texture
 * coordinates, so the picture is uncovered, not squeezed. The sprite is not drawn itself but
 * supplies texture, tint, opacity, flips and blend mode. The actions change the timer only through
 * setPercentage, whose clamp bounds them.
 */
#include "engine/scene/ProgressTimer.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Log.h"
#include "engine/scene/RenderQueue.h"
#include "engine/scene/Sprite.h"

namespace eng {

namespace {

constexpr float kTwoPi = 6.28318530717959f;

// With this argument order NaN comes out as lo, because std::max keeps its first argument when the
// comparison is false.
float clampf(float v, float lo, float hi) { return std::min(hi, std::max(lo, v)); }

// Direction at a clockwise angle from straight up.
Vec2 direction(float a) { return Vec2(std::sin(a), std::cos(a)); }

// Positive when v lies counter-clockwise of u, negative when clockwise, zero when parallel.
// radialTriangles builds both edges of a wedge from this sign.
float cross(const Vec2& u, const Vec2& v) { return u.x * v.y - u.y * v.x; }

// Keeps the part of a convex polygon where side(p) >= 0 (side is linear).
template <typename Side>
std::vector<Vec2> clipPolygon(const std::vector<Vec2>& poly, Side side) {
    std::vector<Vec2> out;
    // An empty polygon skips the loop, so the modulo never divides by zero and the result is empty
    // too.
    for (size_t i = 0; i < poly.size(); ++i) {
        const Vec2& a = poly[i];
        const Vec2& b = poly[(i + 1) % poly.size()];
        const float sa = side(a), sb = side(b);
        if (sa >= 0.0f) out.push_back(a);
        // The signs differ here, so sa - sb cannot be zero. With sa = 1 and sb = -3 the new point
        // lies 1/4 of the way from a to b. A corner exactly on the line may be added twice, which
        // gives a triangle of no area in the fan.
        if ((sa >= 0.0f) != (sb >= 0.0f)) out.push_back(a + (b - a) * (sa / (sa - sb)));
    }
    return out;
}

// Rounds to the nearest byte: 255 leaves the other value as it is, and 128 with 128 gives (16384 +
// 127) / 255 = 64.
uint8_t scaleByte(uint8_t a, uint8_t b) { return uint8_t((unsigned(a) * unsigned(b) + 127) / 255); }

}  // namespace

// The timer is returned autoreleased, so a caller that keeps it must retain it.
ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    auto* p = new ProgressTimer();
    p->initWithSprite(sprite);
    p->autorelease();
    return p;
}

ProgressTimer::ProgressTimer() = default;
ProgressTimer::~ProgressTimer() = default;

bool ProgressTimer::initWithSprite(Sprite* sprite) {
    Node::init();
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    if (!sprite)
        logMessage(LogLevel::Warn, "progress", "progress timer made without a sprite; it draws nothing");
    setSprite(sprite);
    return true;
}

void ProgressTimer::setSprite(Sprite* sprite) {
    sprite_ = RefPtr<Sprite>(sprite);
    // The size is taken once, here. draw scales by the timer's own content size, so a sprite
    // resized later is followed only after another setSprite.
    setContentSize(sprite ? sprite->getContentSize() : Size::ZERO);
}

void ProgressTimer::setMidpoint(const Vec2& m) { midpoint_ = Vec2(clampf(m.x, 0, 1), clampf(m.y, 0, 1)); }

void ProgressTimer::setBarChangeRate(const Vec2& r) {
    barChangeRate_ = Vec2(clampf(r.x, 0, 1), clampf(r.y, 0, 1));
}

void ProgressTimer::setPercentage(float p) {
    if (std::isnan(p)) p = 0.0f;
    percentage_ = clampf(p, 0.0f, 100.0f);
}

Rect ProgressTimer::barRect() const {
    const float alpha = percentage_ / 100.0f;
    // Mirroring moves only the anchor: 0.2 becomes 0.8 and 0.5 stays, so a centred bar looks the
    // same in both directions.
    const Vec2 m = reverse_ ? Vec2(1.0f - midpoint_.x, 1.0f - midpoint_.y) : midpoint_;
    // Along an axis that may change, the visible span is the fraction of
    // the progress, spread about the midpoint in proportion to its sides.
    auto span = [alpha](float mid, float rate, float& lo, float& hi) {
        // At 25 percent with mid 0.5 and rate 1, fraction is 0.25, lo is 0.5 * 0.75 = 0.375 and hi
        // is 0.5 + 0.5 * 0.25 = 0.625. Rate 0 gives 0..1 at every percentage; rate 0.5 already
        // shows half the length at 0 percent.
        const float fraction = 1.0f - rate * (1.0f - alpha);
        lo = mid * (1.0f - fraction);
        hi = mid + (1.0f - mid) * fraction;
    };
    float x0, x1, y0, y1;
    span(m.x, barChangeRate_.x, x0, x1);
    span(m.y, barChangeRate_.y, y0, y1);
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

std::vector<Vec2> ProgressTimer::radialTriangles() const {
    std::vector<Vec2> tris;
    const float sweep = percentage_ / 100.0f * kTwoPi;
    if (sweep <= 0.0f) return tris;
    // The sweep is cut into quarter turns, each a convex wedge: the sprite's
    // square clipped to a wedge is convex and fans out from its first point.
    // A counter-clockwise sweep is the clockwise one, mirrored.
    auto mirror = [this](const Vec2& p) { return reverse_ ? Vec2(1.0f - p.x, p.y) : p; };
    // The midpoint is mirrored on the way in and each point on the way out. Mirroring twice
    // restores a point, so the wedge code below handles only the clockwise case.
    const Vec2 m = mirror(midpoint_);
    const std::vector<Vec2> square = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    const float quarter = kTwoPi / 4.0f;
    // At 37.5 percent the sweep is 135 degrees: the wedges cover 0..90 and 90..135, and the third
    // ends the loop because its end, 135, lies before its start, 180. Two half-planes can only cut
    // out an angle below half a turn, hence the quarters.
    for (int k = 0; k < 4; ++k) {
        const float a0 = quarter * float(k);
        const float a1 = std::min(sweep, quarter * float(k + 1));
        if (a1 <= a0) break;
        const Vec2 d0 = direction(a0), d1 = direction(a1);
        // Keeps what lies clockwise of the start edge; the next cut keeps what lies
        // counter-clockwise of the end edge. At 12.5 percent around the centre the first leaves
        // the right half and the second about the triangle (0.5, 0.5), (0.5, 1), (1, 1).
        std::vector<Vec2> poly = clipPolygon(square, [&](const Vec2& p) { return -cross(d0, p - m); });
        poly = clipPolygon(poly, [&](const Vec2& p) { return cross(d1, p - m); });
        // A midpoint on the border can leave a wedge with no area or no points. Writing i + 1 <
        // size() skips an empty one, where size() - 1 would wrap around.
        for (size_t i = 1; i + 1 < poly.size(); ++i) {
            tris.push_back(mirror(poly[0]));
            tris.push_back(mirror(poly[i]));
            tris.push_back(mirror(poly[i + 1]));
        }
    }
    return tris;
}

std::vector<Vec2> ProgressTimer::visibleTriangles() const {
    if (type_ == Type::RADIAL) return radialTriangles();
    std::vector<Vec2> tris;
    const Rect r = barRect();
    // With rate 1 on either axis, 0 percent collapses the bar to a line or point at the midpoint;
    // no triangles come out and draw queues nothing.
    if (r.size.width <= 0.0f || r.size.height <= 0.0f) return tris;
    const Vec2 bl(r.getMinX(), r.getMinY()), br(r.getMaxX(), r.getMinY());
    const Vec2 tr(r.getMaxX(), r.getMaxY()), tl(r.getMinX(), r.getMaxY());
    tris = {bl, br, tr, bl, tr, tl};
    return tris;
}

void ProgressTimer::draw(VisitContext& ctx, const AffineTransform& nodeToWorld, uint8_t displayedOpacity) {
    if (!ctx.queue || !sprite_) return;
    const std::vector<Vec2> tris = visibleTriangles();
    if (tris.empty()) return;
    const Size size = contentSize_;
    const Color3B& tint = sprite_->getColor();
    // The sprite's tint and opacity multiply with the timer's own, so either can darken or fade
    // the result.
    const Color4B colour(scaleByte(tint.r, color_.r), scaleByte(tint.g, color_.g),
                         scaleByte(tint.b, color_.b), scaleByte(sprite_->getOpacity(), displayedOpacity));
    const bool flipX = sprite_->isFlippedX(), flipY = sprite_->isFlippedY();
    // The sprite may show only a part of its texture.
    Texture* tex = sprite_->getTexture();
    // The whole texture is the fallback for a missing texture or an empty rectangle; the test
    // below also keeps the divisions away from a zero size.
    Rect uvRect(0, 0, 1, 1);
    const Rect& texRect = sprite_->getTextureRect();
    if (tex && tex->getPixelsWide() > 0 && tex->getPixelsHigh() > 0 && texRect.size.width > 0 &&
        texRect.size.height > 0) {
        const float tw = float(tex->getPixelsWide()), th = float(tex->getPixelsHigh());
        // For example, x 64 and width 128 in a texture 256 pixels wide give u from 0.25 to 0.75.
        uvRect = Rect(texRect.origin.x / tw, texRect.origin.y / th, texRect.size.width / tw,
                      texRect.size.height / th);
    }
    std::vector<QueueVertex> vertices;
    std::vector<int> indices;
    vertices.reserve(tris.size());
    indices.reserve(tris.size());
    for (const Vec2& f : tris) {
        QueueVertex v;
        v.pos = nodeToWorld.apply(Vec2(f.x * size.width, f.y * size.height));
        v.color = colour;
        // A flip changes which texel a point shows, not where the point lies, so a flipped sprite
        // still fills from the same side.
        const float fu = flipX ? 1.0f - f.x : f.x;
        const float fv = flipY ? f.y : 1.0f - f.y;  // texture rows run from the top
        v.u = uvRect.origin.x + fu * uvRect.size.width;
        v.v = uvRect.origin.y + fv * uvRect.size.height;
        // Triangles share no vertices, so the indices count up from 0; the queue adds its own base
        // when it batches them.
        indices.push_back(int(vertices.size()));
        vertices.push_back(v);
    }
    // The queue copies both vectors, so these locals may go before it is flushed.
    ctx.queue->addTriangles(tex, sprite_->getBlendMode(), vertices, indices, globalZ_);
}

// ---------------------------------------------------------------- actions

namespace {

// A null target passes silently; only a node of another type is reported.
ProgressTimer* asProgressTimer(Node* target, const char* action) {
    auto* timer = dynamic_cast<ProgressTimer*>(target);
    if (target && !timer)
        logMessage(LogLevel::Warn, "progress", "%s runs on a node that is no progress timer", action);
    return timer;
}

}  // namespace

ProgressTo* ProgressTo::create(float duration, float percent) {
    auto* a = new ProgressTo(percent);
    a->setDuration(duration);
    a->autorelease();
    return a;
}

// from_ is not copied, since the clone reads its own when it starts.
ProgressTo* ProgressTo::clone() const {
    auto* a = new ProgressTo(to_);
    a->setDuration(duration_);
    a->autorelease();
    return a;
}

void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    const ProgressTimer* timer = asProgressTimer(target, "ProgressTo");
    // Read at each start, not at creation: a timer standing at 40 runs on from 40 without a jump.
    from_ = timer ? timer->getPercentage() : 0.0f;
}

void ProgressTo::update(float t) {
    // to_ is stored as given and limited only by the setter: from 50 to 150 the timer reads 75 at
    // t = 0.25 and is full from t = 0.5 on.
    if (auto* timer = dynamic_cast<ProgressTimer*>(target_)) timer->setPercentage(from_ + (to_ - from_) * t);
}

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercent, float toPercent) {
    auto* a = new ProgressFromTo(fromPercent, toPercent);
    a->setDuration(duration);
    a->autorelease();
    return a;
}

ProgressFromTo* ProgressFromTo::clone() const {
    auto* a = new ProgressFromTo(from_, to_);
    a->setDuration(duration_);
    a->autorelease();
    return a;
}

void ProgressFromTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Called only for its warning. The percentage is left alone here and set by update.
    asProgressTimer(target, "ProgressFromTo");
}

void ProgressFromTo::update(float t) {
    if (auto* timer = dynamic_cast<ProgressTimer*>(target_)) timer->setPercentage(from_ + (to_ - from_) * t);
}

}  // namespace eng
