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
    void* memory = ::operator new(sizeof(LayerT), std::nothrow);
    if (!memory) {
        eng::logMessage(eng::LogLevel::Error, "scene",
                        "out of memory for a scene layer; the scene stays empty");
        return scene;
    }
    // Cleared memory and value-initialisation: members a class leaves without
    // an initialiser start at zero rather than at whatever the heap held.
    std::memset(memory, 0, sizeof(LayerT));
    LayerT* layer = new (memory) LayerT();
    if (!layer->init()) {
        eng::logMessage(eng::LogLevel::Error, "scene", "%s failed to initialise; the scene stays empty",
                        layer->getTypeName().c_str());
        delete layer;
        return scene;
    }
    layer->autorelease();
    scene->addChild(layer);
    if (madeLayer) *madeLayer = layer;
    return scene;
}

}  // namespace game
