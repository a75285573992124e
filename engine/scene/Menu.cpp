/*
 * Turns touches into button presses. While a menu is in a running tree its listener feeds the four
 * touch handlers, which share tracking_ (a touch is being followed) and selectedItem_ (the item
 * under it now, or null when the finger has slid off). Each handler finds its item through
 * itemForWorldPoint(), and a release on the selected item ends in that item's activate(). Items
 * only keep their enabled and selected flags and swap pictures to match. onEnter() and onExit()
 * add and remove the listener, so it must not outlive the menu its callbacks point to.
 */
#include "engine/scene/Menu.h"

#include <cstdarg>

#include "engine/platform/Log.h"
#include "engine/run/Director.h"
#include "engine/run/EventDispatcher.h"
#include "engine/run/EventListener.h"
#include "engine/run/Touch.h"
#include "engine/scene/Sprite.h"

namespace eng {

// ---------------------------------------------------------------- item

MenuItem::MenuItem() { anchor_ = Vec2::ANCHOR_MIDDLE; }
MenuItem::~MenuItem() = default;

void MenuItem::setEnabled(bool e) {
    enabled_ = e;
    // Drops a press in progress, so an item enabled again later comes back with its normal
    // picture.
    if (!e) selected_ = false;
    updateImagesVisibility();
}

void MenuItem::selected() {
    selected_ = true;
    updateImagesVisibility();
}

void MenuItem::unselected() {
    selected_ = false;
    updateImagesVisibility();
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    // The callback may remove the item (or its whole scene) from the tree.
    RefPtr<MenuItem> keep(this);
    // A copy, because the callback may call setCallback() on this item and so replace the function
    // object while it is running.
    const Callback cb = callback_;
    cb(this);
}

bool MenuItem::hitTest(const Vec2& pointInParent) const {
    // A scale-0 item still has a one-point box; it is hidden, not hittable.
    if (!visible_ || scaleX_ == 0.0f || scaleY_ == 0.0f) return false;
    // The box is in the parent's space and already includes the item's position, scale and
    // rotation, so the point needs no further conversion.
    return getBoundingBox().containsPoint(pointInParent);
}

// ---------------------------------------------------------------- image item

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     const Callback& callback) {
    return create(normalFile, selectedFile, "", callback);
}

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     const std::string& disabledFile, const Callback& callback) {
    auto* item = new MenuItemImage();
    item->initWithFiles(normalFile, selectedFile, disabledFile, callback);
    item->autorelease();
    return item;
}

bool MenuItemImage::initWithFiles(const std::string& normalFile, const std::string& selectedFile,
                                  const std::string& disabledFile, const Callback& callback) {
    Node::init();
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    callback_ = callback;
    auto place = [this](const std::string& file) -> Sprite* {
        if (file.empty()) return nullptr;
        Sprite* s = Sprite::create(file);
        // Item and pictures share a lower-left corner, so a picture of another size grows up and
        // to the right of it.
        s->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        s->setPosition(Vec2::ZERO);
        addChild(s);
        return s;
    };
    if (normalFile.empty()) logMessage(LogLevel::Warn, "menu", "menu item without a normal picture");
    normal_ = place(normalFile);
    if (!normal_) {
        // An empty sprite stands in, so normal_ is never null once this function is done and the
        // size can be read from it below.
        normal_ = Sprite::create();
        addChild(normal_);
    }
    selectedImage_ = place(selectedFile);
    disabled_ = place(disabledFile);
    // The normal picture alone decides the size and therefore the touch area; the other two do not
    // change it.
    setContentSize(normal_->getContentSize());
    updateImagesVisibility();
    return true;
}

void MenuItemImage::updateImagesVisibility() {
    // normal_ is null until initWithFiles() has placed the pictures.
    if (!normal_) return;
    Sprite* shown = normal_;
    // Exactly one picture ends up visible. A disabled item without a disabled picture falls
    // through to the normal one, even if it is selected.
    if (!enabled_ && disabled_)
        shown = disabled_;
    else if (enabled_ && selected_ && selectedImage_)
        shown = selectedImage_;
    normal_->setVisible(shown == normal_);
    if (selectedImage_) selectedImage_->setVisible(shown == selectedImage_);
    if (disabled_) disabled_->setVisible(shown == disabled_);
}

// ---------------------------------------------------------------- menu

Menu* Menu::create() { return createWithArray({}); }

Menu* Menu::create(MenuItem* item, ...) {
    std::vector<MenuItem*> items;
    va_list args;
    va_start(args, item);
    // The null pointer ends the list; without it va_arg would read past the arguments. A null
    // first item gives an empty menu.
    for (MenuItem* i = item; i; i = va_arg(args, MenuItem*)) items.push_back(i);
    va_end(args);
    return createWithArray(items);
}

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    auto* menu = new Menu();
    menu->initWithArray(items);
    menu->autorelease();
    return menu;
}

Menu::Menu() = default;

Menu::~Menu() {
    // onExit() normally has cleared listener_ already; this covers a menu destroyed while its
    // listener is still registered.
    if (listener_) {
        Director::getInstance()->getEventDispatcher()->removeEventListener(listener_);
        listener_->release();
    }
}

bool Menu::initWithArray(const std::vector<MenuItem*>& items) {
    Node::init();
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setContentSize(Director::getInstance()->getWinSize());
    setPosition(Vec2::ZERO);
    int z = 0;
    for (MenuItem* item : items)
        if (item) addChild(item, z++);
    return true;
}

void Menu::alignItemsHorizontallyWithPadding(float padding) {
    // Starting at minus one padding leaves gaps only between items. Widths 100 and 60 with padding
    // 20 give a total of 180, so x starts at -90 and the centres land at -40 and 60. The placing
    // assumes items anchored in their middle, as MenuItem sets them up.
    float total = -padding;
    for (Node* child : getChildren()) total += child->getContentSize().width * child->getScaleX() + padding;
    float x = -total * 0.5f;
    for (Node* child : getChildren()) {
        const float w = child->getContentSize().width * child->getScaleX();
        child->setPosition(Vec2(x + w * 0.5f, 0.0f));
        x += w + padding;
    }
}

void Menu::alignItemsVerticallyWithPadding(float padding) {
    float total = -padding;
    for (Node* child : getChildren()) total += child->getContentSize().height * child->getScaleY() + padding;
    // Runs from the top down, so the first item is the highest: two items 40 high with padding 10
    // total 90 and stand at 25 and -25.
    float y = total * 0.5f;
    for (Node* child : getChildren()) {
        const float h = child->getContentSize().height * child->getScaleY();
        child->setPosition(Vec2(0.0f, y - h * 0.5f));
        y -= h + padding;
    }
}

bool Menu::isShownOnStage() const {
    // One hidden ancestor is enough to hide the menu, so its own flag does not settle the
    // question.
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

MenuItem* Menu::itemForWorldPoint(const Vec2& world) const {
    if (!enabled_ || !isShownOnStage()) return nullptr;
    const Vec2 local = convertToNodeSpace(world);
    const std::vector<Node*>& children = getChildren();
    // Children are kept in drawing order: the last one drawn is in front.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        // Children that are not menu items are passed over and do not block an item behind them.
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (item && item->isEnabled() && item->hitTest(local)) return item;
    }
    return nullptr;
}

bool Menu::handleTouchBegan(const Vec2& world) {
    // One touch at a time: a second finger is refused until the first one ends or is cancelled.
    if (tracking_) return false;
    MenuItem* item = itemForWorldPoint(world);
    if (!item) return false;
    tracking_ = true;
    selectedItem_ = item;
    item->selected();
    return true;
}

void Menu::handleTouchMoved(const Vec2& world) {
    if (!tracking_) return;
    MenuItem* item = itemForWorldPoint(world);
    // Also covers a finger moving about outside all items, where both are null.
    if (item == selectedItem_) return;
    if (selectedItem_) selectedItem_->unselected();
    selectedItem_ = item;
    if (item) item->selected();
}

void Menu::handleTouchEnded(const Vec2& world) {
    if (!tracking_) return;
    // All touch state is cleared before activate(), because the callback may take down the menu or
    // start something that touches it again. No member is read after that call.
    tracking_ = false;
    MenuItem* item = selectedItem_;
    selectedItem_ = nullptr;
    if (!item) return;
    item->unselected();
    // Only a release inside the pressed item counts as a tap.
    if (itemForWorldPoint(world) == item) item->activate();
}

void Menu::handleTouchCancelled() {
    if (!tracking_) return;
    tracking_ = false;
    if (selectedItem_) selectedItem_->unselected();
    selectedItem_ = nullptr;
}

void Menu::removeChild(Node* child, bool cleanup) {
    if (child == selectedItem_) {
        // The tree may hold the last reference, so the pointer must not stay. tracking_ is left
        // set, and the same touch can still slide onto another item.
        selectedItem_ = nullptr;
    }
    Node::removeChild(child, cleanup);
}

void Menu::onEnter() {
    Node::onEnter();
    if (listener_) return;
    listener_ = EventListenerTouchOneByOne::create();
    // The menu's own reference keeps the pointer valid until onExit() or the destructor removes
    // the listener.
    listener_->retain();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](Touch* t, Event*) { return handleTouchBegan(t->getLocation()); };
    listener_->onTouchMoved = [this](Touch* t, Event*) { handleTouchMoved(t->getLocation()); };
    listener_->onTouchEnded = [this](Touch* t, Event*) { handleTouchEnded(t->getLocation()); };
    listener_->onTouchCancelled = [this](Touch*, Event*) { handleTouchCancelled(); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_, this);
}

void Menu::onExit() {
    // Puts a pressed item back to normal and clears tracking_; left set, it would make the menu
    // refuse every touch after entering again.
    handleTouchCancelled();
    if (listener_) {
        Director::getInstance()->getEventDispatcher()->removeEventListener(listener_);
        listener_->release();
        listener_ = nullptr;
    }
    Node::onExit();
}

}  // namespace eng
