// Scene creation, written once for every scene layer class: an empty scene,
// the layer allocated without throwing on zero-filled memory, its
// initialisation run, then either autoreleased and added, or deleted (logged)
// so the scene comes back empty. A layer whose initialisation failed is never
// touched again.
#pragma once

#include <cstring>
#include <new>

#include "engine/platform/Log.h"
#include "engine/scene/Scene.h"

namespace game {

// The layer alone: allocated without throwing on zero-filled memory, its
// initialisation run, then autoreleased, or deleted and logged (null). Used
// for scene layers and for overlays that a scene adds over itself.
template <typename LayerT>
LayerT* createLayer() {
    void* memory = ::operator new(sizeof(LayerT), std::nothrow);
    if (!memory) {
        eng::logMessage(eng::LogLevel::Error, "scene", "out of memory for a layer; it is left out");
        return nullptr;
    }
    std::memset(memory, 0, sizeof(LayerT));
    LayerT* layer = new (memory) LayerT();
    if (!layer->init()) {
        eng::logMessage(eng::LogLevel::Error, "scene", "%s failed to initialise; it is left out",
                        layer->getTypeName().c_str());
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// madeLayer (optional) receives the added layer, or null when there is none.
// Returns null only when the scene itself cannot be made.
template <typename LayerT>
eng::Scene* createSceneWithLayer(LayerT** madeLayer = nullptr) {
    if (madeLayer) *madeLayer = nullptr;
    eng::Scene* scene = eng::Scene::create();
    if (!scene) {
        eng::logMessage(eng::LogLevel::Error, "scene", "could not create a scene");
        return nullptr;
    }
    LayerT* layer = createLayer<LayerT>();
    if (!layer) return scene;
    scene->addChild(layer);
    if (madeLayer) *madeLayer = layer;
    return scene;
}

}  // namespace game
