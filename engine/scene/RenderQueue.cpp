#include "engine/scene/RenderQueue.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace eng {

namespace {

// Batches looked back over when a command could join an earlier one.
constexpr size_t kLookback = 8;

bool gCullingForAll = true;
DrawTally gTally;

// Whether drawing these vertices under `blend` leaves every target pixel as
// it was: a source alpha of 0 keeps the target for alpha, additive and
// erase blending; premultiplied colour adds its colour, and an erase by
// colour scales the target by it, so there it must be 0 too.
bool leavesTargetAsItWas(BlendMode blend, const DeviceVertex& a, const DeviceVertex& b,
                         const DeviceVertex& c) {
    switch (blend) {
        case BlendMode::Alpha:
        case BlendMode::Additive:
        case BlendMode::Erase:
            return a.a == 0 && b.a == 0 && c.a == 0;
        case BlendMode::Premultiplied:
        case BlendMode::EraseByColour: {
            auto blank = [](const DeviceVertex& v) { return v.r == 0 && v.g == 0 && v.b == 0 && v.a == 0; };
            return blank(a) && blank(b) && blank(c);
        }
        case BlendMode::Opaque:
            return false;
    }
    return false;
}

struct Point {
    double x, y;
};

// Area of a triangle clipped to the rectangle 0..w x 0..h.
double clippedArea(const DeviceVertex& a, const DeviceVertex& b, const DeviceVertex& c, double w, double h) {
    Point poly[16] = {{a.x, a.y}, {b.x, b.y}, {c.x, c.y}};
    Point next[16];
    int n = 3;
    // Left, right, top, bottom: keep the side where inside() holds.
    for (int edge = 0; edge < 4 && n > 0; ++edge) {
        auto inside = [&](const Point& p) {
            switch (edge) {
                case 0:
                    return p.x >= 0.0;
                case 1:
                    return p.x <= w;
                case 2:
                    return p.y >= 0.0;
                default:
                    return p.y <= h;
            }
        };
        auto cross = [&](const Point& p, const Point& q) {
            const double bound = edge == 0 ? 0.0 : edge == 1 ? w : edge == 2 ? 0.0 : h;
            if (edge < 2) {
                const double t = (bound - p.x) / (q.x - p.x);
                return Point{bound, p.y + t * (q.y - p.y)};
            }
            const double t = (bound - p.y) / (q.y - p.y);
            return Point{p.x + t * (q.x - p.x), bound};
        };
        int m = 0;
        for (int i = 0; i < n; ++i) {
            const Point& p = poly[i];
            const Point& q = poly[(i + 1) % n];
            const bool pin = inside(p), qin = inside(q);
            if (pin) next[m++] = p;
            if (pin != qin) next[m++] = cross(p, q);
        }
        n = m;
        std::copy(next, next + n, poly);
    }
    double twice = 0.0;
    for (int i = 0; i < n; ++i) {
        const Point& p = poly[i];
        const Point& q = poly[(i + 1) % n];
        twice += p.x * q.y - q.x * p.y;
    }
    return std::fabs(twice) * 0.5;
}

}  // namespace

void RenderQueue::setCullingForAll(bool on) { gCullingForAll = on; }

bool RenderQueue::culls() const { return culling_ && gCullingForAll; }

DrawTally RenderQueue::takeTally() {
    const DrawTally t = gTally;
    gTally = DrawTally();
    return t;
}

void RenderQueue::addQuad(Texture* tex, BlendMode blend, const QueueVertex corners[4], float globalZ) {
    Command c{tex, blend, globalZ, unsigned(commands_.size()), int(vertices_.size()), 4, int(indices_.size()),
              6,   true};
    for (int i = 0; i < 4; ++i) vertices_.push_back(corners[i]);
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    for (int i : idx) indices_.push_back(i);
    if (tex) keepAlive_.emplace_back(tex);
    commands_.push_back(c);
}

void RenderQueue::addTriangles(Texture* tex, BlendMode blend, const std::vector<QueueVertex>& vertices,
                               const std::vector<int>& indices, float globalZ) {
    if (vertices.empty() || indices.empty()) return;
    Command c{tex,
              blend,
              globalZ,
              unsigned(commands_.size()),
              int(vertices_.size()),
              int(vertices.size()),
              int(indices_.size()),
              int(indices.size()),
              false};
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
    indices_.insert(indices_.end(), indices.begin(), indices.end());
    if (tex) keepAlive_.emplace_back(tex);
    commands_.push_back(c);
}

RenderQueue::Batch& RenderQueue::batchFor(Texture* tex, BlendMode blend, float minX, float minY, float maxX,
                                          float maxY) {
    const bool lookBack = culls();
    // A command may join an earlier batch of its texture and blend only when
    // nothing drawn after that batch could touch its pixels. A pixel of
    // margin keeps rounding at shared edges out of the question.
    const size_t depth = lookBack ? std::min(kLookback, batchCount_) : std::min<size_t>(1, batchCount_);
    for (size_t back = 1; back <= depth; ++back) {
        Batch& b = batches_[batchCount_ - back];
        if (b.tex == tex && b.blend == blend) {
            b.minX = std::min(b.minX, minX);
            b.minY = std::min(b.minY, minY);
            b.maxX = std::max(b.maxX, maxX);
            b.maxY = std::max(b.maxY, maxY);
            return b;
        }
        const bool apart =
            b.maxX + 1.0f <= minX || maxX + 1.0f <= b.minX || b.maxY + 1.0f <= minY || maxY + 1.0f <= b.minY;
        if (!apart) break;
    }
    if (batchCount_ == batches_.size()) batches_.emplace_back();
    Batch& b = batches_[batchCount_++];
    b.tex = tex;
    b.blend = blend;
    b.minX = minX;
    b.minY = minY;
    b.maxX = maxX;
    b.maxY = maxY;
    b.vertices.clear();
    b.indices.clear();
    return b;
}

namespace {

// The largest odd factor of n: k / n is exact in binary floating point
// exactly when k is a multiple of it.
int oddPart(int n) {
    while (n > 0 && n % 2 == 0) n /= 2;
    return n > 0 ? n : 1;
}

// Rounds a texel edge down or up to the nearest multiple of `step`.
int roundDownTo(double v, int step) { return int(std::floor(v / step)) * step; }
int roundUpTo(double v, int step) { return int(std::ceil(v / step)) * step; }

}  // namespace

bool RenderQueue::trimToVisibleTexels(const Command& c) {
    const int texW = c.tex->getPixelsWide(), texH = c.tex->getPixelsHigh();
    const Texture::Box& box = c.tex->getVisibleBox();
    if (texW <= 0 || texH <= 0) return true;
    if (box.x0 == 0 && box.y0 == 0 && box.x1 == texW && box.y1 == texH) return true;
    DeviceVertex* q = mapped_.data();
    // Sprites and labels: one tint, u along the bottom edge, v up the side,
    // a parallelogram on the target.
    for (int i = 1; i < 4; ++i)
        if (q[i].r != q[0].r || q[i].g != q[0].g || q[i].b != q[0].b || q[i].a != q[0].a) return true;
    if (q[0].u != q[3].u || q[1].u != q[2].u || q[0].v != q[1].v || q[2].v != q[3].v) return true;
    if (q[0].u == q[1].u || q[0].v == q[3].v) return true;
    // Upright on the target only: the driver interpolates texture
    // coordinates from the corners it is given, and for a turned quad new
    // corners round differently, which can move a filtered texel by one
    // step. Upright, the trimmed corners give the same pictures.
    if (q[0].y != q[1].y || q[2].y != q[3].y || q[0].x != q[3].x || q[1].x != q[2].x) return true;
    // Nor mirrored: a flipped fish swimming across the fish spa came out one
    // step off in three pixels when its corners were moved.
    if ((q[0].u > q[1].u) != (q[0].x > q[1].x) || (q[0].v < q[3].v) != (q[0].y < q[3].y)) return true;
    if (box.x1 <= box.x0 || box.y1 <= box.y0) return false;

    // In texels: the quad's range, and the part that can show. Bilinear
    // filtering reaches one texel past the visible box, so the kept range
    // does too; it is widened to edges whose texture coordinates are exact.
    const double u0 = double(q[0].u) * texW, u1 = double(q[1].u) * texW;
    const double v0 = double(q[0].v) * texH, v3 = double(q[3].v) * texH;
    const int stepU = oddPart(texW), stepV = oddPart(texH);
    const double uLo = std::max(std::min(u0, u1), double(roundDownTo(box.x0 - 1, stepU)));
    const double uHi = std::min(std::max(u0, u1), double(roundUpTo(box.x1 + 1, stepU)));
    const double vLo = std::max(std::min(v0, v3), double(roundDownTo(box.y0 - 1, stepV)));
    const double vHi = std::min(std::max(v0, v3), double(roundUpTo(box.y1 + 1, stepV)));
    if (uHi <= uLo || vHi <= vLo) return false;
    if (uLo == std::min(u0, u1) && uHi == std::max(u0, u1) && vLo == std::min(v0, v3) &&
        vHi == std::max(v0, v3))
        return true;

    // The new edges in texels from corner 0's side, and as fractions along
    // the bottom edge (t) and up the side (s). An edge that stays keeps its
    // coordinates exactly: t or s is then exactly 0 or 1.
    const double uNear = u0 < u1 ? uLo : uHi, uFar = u0 < u1 ? uHi : uLo;
    const double vNear = v0 < v3 ? vLo : vHi, vFar = v0 < v3 ? vHi : vLo;
    const double ts[4] = {(uNear - u0) / (u1 - u0), (uFar - u0) / (u1 - u0), (uFar - u0) / (u1 - u0),
                          (uNear - u0) / (u1 - u0)};
    const double ss[4] = {(vNear - v0) / (v3 - v0), (vNear - v0) / (v3 - v0), (vFar - v0) / (v3 - v0),
                          (vFar - v0) / (v3 - v0)};
    const double us[4] = {uNear, uFar, uFar, uNear};
    const double vs[4] = {vNear, vNear, vFar, vFar};
    const double ex[2] = {double(q[1].x) - q[0].x, double(q[1].y) - q[0].y};
    const double ey[2] = {double(q[3].x) - q[0].x, double(q[3].y) - q[0].y};
    const double ox = q[0].x, oy = q[0].y;
    for (int i = 0; i < 4; ++i) {
        q[i].x = float(ox + ts[i] * ex[0] + ss[i] * ey[0]);
        q[i].y = float(oy + ts[i] * ex[1] + ss[i] * ey[1]);
        q[i].u = float(us[i] / texW);
        q[i].v = float(vs[i] / texH);
    }
    return true;
}

void RenderQueue::findCovers(float sx, float sy, float tw, float th) {
    covers_.clear();
    const int w = int(tw), h = int(th);
    for (size_t at = 0; at < commands_.size(); ++at) {
        const Command& c = commands_[at];
        // Only blends that put the picture's own colour in place of the
        // target's when both it and its tint are fully opaque.
        if (!c.quad || !c.tex || !c.tex->isOpaque()) continue;
        if (c.blend != BlendMode::Alpha && c.blend != BlendMode::Premultiplied &&
            c.blend != BlendMode::Opaque)
            continue;
        const QueueVertex* q = &vertices_[size_t(c.firstVertex)];
        bool solid = true;
        for (int i = 0; i < 4; ++i) solid = solid && q[i].color.a == 255;
        if (!solid) continue;
        float x[4], y[4];
        for (int i = 0; i < 4; ++i) {
            x[i] = q[i].pos.x * sx;
            y[i] = th - q[i].pos.y * sy;
        }
        if (y[0] != y[1] || y[2] != y[3] || x[0] != x[3] || x[1] != x[2]) continue;
        // The pixels whose centres lie strictly inside: painted whatever
        // rule the driver follows for centres on an edge.
        const PixelRect r{std::max(0, int(std::floor(std::min(x[0], x[1]) - 0.5f)) + 1),
                          std::max(0, int(std::floor(std::min(y[0], y[3]) - 0.5f)) + 1),
                          std::min(w, int(std::ceil(std::max(x[0], x[1]) - 0.5f))),
                          std::min(h, int(std::ceil(std::max(y[0], y[3]) - 0.5f)))};
        if (r.x1 > r.x0 && r.y1 > r.y0) covers_.push_back({at, r});
    }
}

bool RenderQueue::hiddenLater(size_t at, float x0, float y0, float x1, float y1) {
    // Every pixel whose centre the box can reach, within the target.
    const int w = int(std::lround(targetW_)), h = int(std::lround(targetH_));
    PixelRect box{std::max(0, int(std::ceil(x0 - 0.5f))), std::max(0, int(std::ceil(y0 - 0.5f))),
                  std::min(w, int(std::floor(x1 - 0.5f)) + 1), std::min(h, int(std::floor(y1 - 0.5f)) + 1)};
    if (box.x1 <= box.x0 || box.y1 <= box.y0) return false;
    // What is left of the box once each later cover is taken away; a few
    // covers side by side (a background and its mirrored copies) may hide
    // it together. Too many pieces: it is simply drawn.
    constexpr size_t kMaxPieces = 32;
    left_.assign(1, box);
    for (auto it = covers_.rbegin(); it != covers_.rend() && it->at > at; ++it) {
        const PixelRect& k = it->rect;
        pieces_.clear();
        for (const PixelRect& p : left_) {
            if (k.x0 >= p.x1 || k.x1 <= p.x0 || k.y0 >= p.y1 || k.y1 <= p.y0) {
                pieces_.push_back(p);
                continue;
            }
            if (p.y0 < k.y0) pieces_.push_back({p.x0, p.y0, p.x1, k.y0});
            if (k.y1 < p.y1) pieces_.push_back({p.x0, k.y1, p.x1, p.y1});
            const int top = std::max(p.y0, k.y0), bottom = std::min(p.y1, k.y1);
            if (p.x0 < k.x0) pieces_.push_back({p.x0, top, k.x0, bottom});
            if (k.x1 < p.x1) pieces_.push_back({k.x1, top, p.x1, bottom});
        }
        if (pieces_.empty()) return true;
        if (pieces_.size() > kMaxPieces) return false;
        left_.swap(pieces_);
    }
    return false;
}

void RenderQueue::flush(GraphicsDevice& device, float designW, float designH, int targetW, int targetH) {
    std::stable_sort(commands_.begin(), commands_.end(),
                     [](const Command& a, const Command& b) { return a.globalZ < b.globalZ; });
    const float sx = designW > 0 ? float(targetW) / designW : 1.0f;
    const float sy = designH > 0 ? float(targetH) / designH : 1.0f;
    const float tw = float(targetW), th = float(targetH);
    const bool cull = culls();
    batchCount_ = 0;
    lastDrawCalls_ = 0;
    lastTally_ = DrawTally();
    float drawnX0 = tw, drawnY0 = th, drawnX1 = 0.0f, drawnY1 = 0.0f;
    targetW_ = tw;
    targetH_ = th;
    if (cull) findCovers(sx, sy, tw, th);

    for (size_t at = 0; at < commands_.size(); ++at) {
        const Command& c = commands_[at];
        mapped_.clear();
        for (int i = 0; i < c.vertexCount; ++i) {
            const QueueVertex& q = vertices_[size_t(c.firstVertex + i)];
            mapped_.push_back(DeviceVertex{q.pos.x * sx, th - q.pos.y * sy, q.color.r, q.color.g, q.color.b,
                                           q.color.a, q.u, q.v});
        }
        if (cull && c.quad && c.tex && c.blend != BlendMode::Opaque && !trimToVisibleTexels(c)) continue;
        kept_.clear();
        float minX = tw, minY = th, maxX = 0.0f, maxY = 0.0f;
        double covered = 0.0;
        for (int t = 0; t + 2 < c.indexCount; t += 3) {
            const int* idx = &indices_[size_t(c.firstIndex + t)];
            if (idx[0] < 0 || idx[1] < 0 || idx[2] < 0 || idx[0] >= c.vertexCount ||
                idx[1] >= c.vertexCount || idx[2] >= c.vertexCount)
                continue;
            const DeviceVertex& a = mapped_[size_t(idx[0])];
            const DeviceVertex& b = mapped_[size_t(idx[1])];
            const DeviceVertex& d = mapped_[size_t(idx[2])];
            const float lo[2] = {std::min({a.x, b.x, d.x}), std::min({a.y, b.y, d.y})};
            const float hi[2] = {std::max({a.x, b.x, d.x}), std::max({a.y, b.y, d.y})};
            const double twiceArea =
                double(b.x - a.x) * double(d.y - a.y) - double(d.x - a.x) * double(b.y - a.y);
            if (cull) {
                if (twiceArea == 0.0) continue;
                if (hi[0] <= 0.0f || lo[0] >= tw || hi[1] <= 0.0f || lo[1] >= th) continue;
                if (leavesTargetAsItWas(c.blend, a, b, d)) continue;
            }
            kept_.push_back(idx[0]);
            kept_.push_back(idx[1]);
            kept_.push_back(idx[2]);
            if (lo[0] >= 0.0f && lo[1] >= 0.0f && hi[0] <= tw && hi[1] <= th)
                covered += std::fabs(twiceArea) * 0.5;
            else
                covered += clippedArea(a, b, d, tw, th);
            minX = std::min(minX, lo[0]);
            minY = std::min(minY, lo[1]);
            maxX = std::max(maxX, hi[0]);
            maxY = std::max(maxY, hi[1]);
        }
        if (kept_.empty()) continue;
        if (cull && hiddenLater(at, minX, minY, maxX, maxY)) continue;
        lastTally_.quads += (long long)(kept_.size() / 3 + 1) / 2;
        lastTally_.coveredPixels += covered;

        drawnX0 = std::min(drawnX0, minX);
        drawnY0 = std::min(drawnY0, minY);
        drawnX1 = std::max(drawnX1, maxX);
        drawnY1 = std::max(drawnY1, maxY);
        Batch& batch = batchFor(c.tex, c.blend, minX, minY, maxX, maxY);
        const int base = int(batch.vertices.size());
        batch.vertices.insert(batch.vertices.end(), mapped_.begin(), mapped_.end());
        for (const int i : kept_) batch.indices.push_back(base + i);
    }
    for (size_t i = 0; i < batchCount_; ++i) {
        const Batch& b = batches_[i];
        device.drawTriangles(b.tex, b.blend, b.vertices.data(), int(b.vertices.size()), b.indices.data(),
                             int(b.indices.size()));
        ++lastDrawCalls_;
    }
    // Every pixel whose centre a triangle can reach lies in the whole
    // pixels around its box.
    lastDrawn_ = drawnX1 > drawnX0 && drawnY1 > drawnY0
                     ? Texture::Box{int(std::floor(drawnX0)), int(std::floor(drawnY0)),
                                    int(std::ceil(drawnX1)), int(std::ceil(drawnY1))}
                     : Texture::Box{};
    gTally.quads += lastTally_.quads;
    gTally.coveredPixels += lastTally_.coveredPixels;
    batchCount_ = 0;
    clear();
}

void RenderQueue::clear() {
    commands_.clear();
    vertices_.clear();
    indices_.clear();
    keepAlive_.clear();
}

}  // namespace eng
