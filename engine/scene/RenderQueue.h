// Draw commands collected while the tree is visited. Nodes add quads and
// triangle batches in design space (world coordinates); flush() sorts them
// stably by global z-order, maps them to the target's pixels and hands them
// to the device, batching neighbours that share a texture and blend mode.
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
    };
    std::vector<Command> commands_;
    std::vector<QueueVertex> vertices_;
    std::vector<int> indices_;
    std::vector<RefPtr<Texture>> keepAlive_;
    int lastDrawCalls_ = 0;
};

}  // namespace eng
