#include "engine/scene/Scene.h"

#include "engine/platform/Audio.h"
#include "engine/run/Director.h"
#include "engine/run/EventDispatcher.h"

namespace eng {

Scene* Scene::create() {
    auto* s = new Scene();
    s->init();
    s->autorelease();
    return s;
}

Scene::~Scene() {
    if (AudioEngine::loopOwner() == this) AudioEngine::setLoopOwner(nullptr);
    Director* d = Director::peekInstance();
    EventDispatcher* events = d ? d->getEventDispatcher() : nullptr;
    if (events && events->getInputSwitchOwner() == this) events->setInputSwitchOwner(nullptr);
}

bool Scene::init() {
    Node::init();
    // Like a layer: the lower-left corner at the position, scaled about the
    // centre of the design area.
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

void Scene::setOwnsInputSwitch(bool owns) {
    EventDispatcher* events = Director::getInstance()->getEventDispatcher();
    if (owns) {
        events->setInputSwitchOwner(this);
    } else if (events->getInputSwitchOwner() == this) {
        events->setInputSwitchOwner(nullptr);
    }
    ownsInputSwitch_ = owns;
}

void Scene::onExitTransitionDidStart() {
    Node::onExitTransitionDidStart();
    AudioEngine::stopLoopsOfActive(this);
}

void Scene::onExit() {
    Node::onExit();
    // Again here: a scene's actions run on through its fade out and may
    // start a loop there.
    AudioEngine::stopLoopsOfActive(this);
    if (!ownsInputSwitch_) return;
    // Leaving during its own input lock must not leave the next scene deaf.
    EventDispatcher* events = Director::getInstance()->getEventDispatcher();
    setOwnsInputSwitch(false);
    events->setEnabled(true);
}

}  // namespace eng
