#include "engine/scene/RenderQueue.h"

#include <algorithm>

namespace eng {

void RenderQueue::addQuad(Texture* tex, BlendMode blend, const QueueVertex corners[4], float globalZ) {
    Command c{tex, blend, globalZ, unsigned(commands_.size()), int(vertices_.size()), 4, int(indices_.size()), 6};
    for (int i = 0; i < 4; ++i) vertices_.push_back(corners[i]);
    const int base = 0;
    const int idx[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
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
              int(indices.size())};
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
    indices_.insert(indices_.end(), indices.begin(), indices.end());
    if (tex) keepAlive_.emplace_back(tex);
    commands_.push_back(c);
}

void RenderQueue::flush(GraphicsDevice& device, float designW, float designH, int targetW, int targetH) {
    std::stable_sort(commands_.begin(), commands_.end(),
                     [](const Command& a, const Command& b) { return a.globalZ < b.globalZ; });
    const float sx = designW > 0 ? float(targetW) / designW : 1.0f;
    const float sy = designH > 0 ? float(targetH) / designH : 1.0f;

    std::vector<DeviceVertex> batchV;
    std::vector<int> batchI;
    Texture* batchTex = nullptr;
    BlendMode batchBlend = BlendMode::Alpha;
    lastDrawCalls_ = 0;

    auto submit = [&]() {
        if (batchI.empty()) return;
        device.drawTriangles(batchTex, batchBlend, batchV.data(), int(batchV.size()), batchI.data(),
                             int(batchI.size()));
        ++lastDrawCalls_;
        batchV.clear();
        batchI.clear();
    };

    for (const Command& c : commands_) {
        if (!batchI.empty() && (c.tex != batchTex || c.blend != batchBlend)) submit();
        batchTex = c.tex;
        batchBlend = c.blend;
        const int base = int(batchV.size());
        for (int i = 0; i < c.vertexCount; ++i) {
            const QueueVertex& q = vertices_[size_t(c.firstVertex + i)];
            batchV.push_back(DeviceVertex{q.pos.x * sx, float(targetH) - q.pos.y * sy, q.color.r, q.color.g,
                                          q.color.b, q.color.a, q.u, q.v});
        }
        for (int i = 0; i < c.indexCount; ++i) batchI.push_back(base + indices_[size_t(c.firstIndex + i)]);
    }
    submit();
    clear();
}

void RenderQueue::clear() {
    commands_.clear();
    vertices_.clear();
    indices_.clear();
    keepAlive_.clear();
}

}  // namespace eng
