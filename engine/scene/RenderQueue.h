// Draw commands collected while the tree is visited. Nodes add quads and
// triangle batches in design space (world coordinates); flush() sorts them
// stably by global z-order, maps them to the target's pixels and hands them
// to the device.
//
// Most of a frame's cost on a software GL driver is filling pixels, so
// flush() drops what cannot change a pixel of the target: triangles wholly
// outside it, triangles of no area, triangles whose vertices are all fully
// transparent under a blend where that leaves the target as it was, the
// fully transparent margins of a textured quad's picture, and whatever an
// upright, wholly opaque picture drawn later covers completely.
// Commands that share a texture and blend are drawn in one call, also across
// commands in between when their boxes do not overlap (so the order of
// anything that could touch the same pixel is kept).
#pragma once

#include <vector>

#include "engine/base/Types.h"
#include "engine/platform/GraphicsDevice.h"

namespace eng {

struct QueueVertex {
    Vec2 pos;  // design space
    Color4B color;
    float u = 0.0f, v = 0.0f;
};

// What the flushes drew: quads (a triangle batch counts as half its
// triangles, rounded up) and the target pixels they covered, each drawn
// triangle's area clipped to its target.
struct DrawTally {
    long long quads = 0;
    double coveredPixels = 0.0;
};

class RenderQueue {
public:
    // A textured quad: corners in the order bottom-left, bottom-right,
    // top-right, top-left. A null texture draws a solid colour.
    void addQuad(Texture* tex, BlendMode blend, const QueueVertex corners[4], float globalZ);
    // A batch of triangles (three indices each) sharing one texture.
    void addTriangles(Texture* tex, BlendMode blend, const std::vector<QueueVertex>& vertices,
                      const std::vector<int>& indices, float globalZ);

    // Maps design space (origin bottom left, y up, designW x designH) onto
    // the device's current target of targetW x targetH pixels (origin top
    // left) and draws everything queued, then empties the queue.
    void flush(GraphicsDevice& device, float designW, float designH, int targetW, int targetH);
    void clear();
    size_t commandCount() const { return commands_.size(); }
    // Number of device draw calls made by the last flush.
    int lastDrawCalls() const { return lastDrawCalls_; }
    // What the last flush drew.
    const DrawTally& lastTally() const { return lastTally_; }
    // The target pixels the last flush may have changed, edges x0 <= x < x1,
    // y0 <= y < y1 from the top left; empty when it drew nothing.
    const Texture::Box& lastDrawnBox() const { return lastDrawn_; }

    // Dropping what cannot show is on unless switched off (to compare
    // pictures with and without it).
    void setCulling(bool on) { culling_ = on; }
    bool isCulling() const { return culling_; }
    // This queue's switch and the one for all.
    bool culls() const;
    // For every queue at once: the director's and each render texture's.
    static void setCullingForAll(bool on);

    // The sum over every flush of every queue since the last take: a frame's
    // figures when taken once a frame.
    static DrawTally takeTally();

private:
    struct Command {
        Texture* tex;
        BlendMode blend;
        float globalZ;
        unsigned order;
        int firstVertex;
        int vertexCount;
        int firstIndex;
        int indexCount;
        bool quad;
    };
    struct Batch {
        Texture* tex;
        BlendMode blend;
        float minX, minY, maxX, maxY;  // box of everything in it, target pixels
        std::vector<DeviceVertex> vertices;
        std::vector<int> indices;
    };
    Batch& batchFor(Texture* tex, BlendMode blend, float minX, float minY, float maxX, float maxY);
    // Whole target pixels, edges x0 <= x < x1, y0 <= y < y1.
    struct PixelRect {
        int x0, y0, x1, y1;
    };
    // The pixels a later command paints over completely (an upright,
    // wholly opaque picture), and that command's place in the sorted queue.
    struct Cover {
        size_t at;
        PixelRect rect;
    };
    // The covers of the sorted queue, in order.
    void findCovers(float sx, float sy, float tw, float th);
    // True when the commands after the one at `at` hide every pixel the box
    // (target pixels) could touch.
    bool hiddenLater(size_t at, float x0, float y0, float x1, float y1);
    // Shrinks a mapped quad to the part of its texture that is not fully
    // transparent; false when nothing of it shows.
    bool trimToVisibleTexels(const Command& c);

    std::vector<Command> commands_;
    std::vector<QueueVertex> vertices_;
    std::vector<int> indices_;
    std::vector<RefPtr<Texture>> keepAlive_;
    // Reused from flush to flush; batchCount_ of them are in use.
    std::vector<Batch> batches_;
    size_t batchCount_ = 0;
    std::vector<DeviceVertex> mapped_;
    std::vector<int> kept_;
    std::vector<Cover> covers_;
    std::vector<PixelRect> left_, pieces_;
    float targetW_ = 0.0f, targetH_ = 0.0f;
    int lastDrawCalls_ = 0;
    DrawTally lastTally_;
    Texture::Box lastDrawn_;
    bool culling_ = true;
};

}  // namespace eng
