// Tappable picture buttons. A Menu holds MenuItems and owns one touch
// listener (scene-graph priority): a touch that begins on an enabled,
// visible item at non-zero scale is claimed and swallowed, the item shows
// its selected picture while the finger stays on it, and its callback runs
// when the finger lifts inside it. A touch that hits no item goes on to the
// listeners below.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Node.h"

namespace eng {

class EventListenerTouchOneByOne;
class Sprite;
class Touch;

class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref*)>;

    MenuItem();
    ~MenuItem() override;

    void setCallback(const Callback& cb) { callback_ = cb; }
    void setEnabled(bool e);
    bool isEnabled() const { return enabled_; }
    bool isSelected() const { return selected_; }

    virtual void selected();
    virtual void unselected();
    // Runs the callback (when enabled).
    virtual void activate();

    // Whether a point in the parent's space hits the item: it must be
    // visible, at non-zero scale, and the point inside its box.
    bool hitTest(const Vec2& pointInParent) const;

protected:
    virtual void updateImagesVisibility() {}

    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

class MenuItemImage : public MenuItem {
public:
    // Missing pictures become the sprite's visible placeholder; never null.
    // An empty selected name keeps the normal picture while pressed.
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                                 const Callback& callback);
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                                 const std::string& disabledFile, const Callback& callback);
    bool initWithFiles(const std::string& normalFile, const std::string& selectedFile,
                       const std::string& disabledFile, const Callback& callback);

    Sprite* getNormalImage() const { return normal_; }
    Sprite* getSelectedImage() const { return selectedImage_; }
    Sprite* getDisabledImage() const { return disabled_; }

protected:
    void updateImagesVisibility() override;

private:
    Sprite* normal_ = nullptr;
    Sprite* selectedImage_ = nullptr;
    Sprite* disabled_ = nullptr;
};

class Menu : public Node {
public:
    // Items end with nullptr. The menu stands at the origin with the design
    // size, so its items' positions are design points.
    static Menu* create(MenuItem* item, ...);
    static Menu* create();
    static Menu* createWithArray(const std::vector<MenuItem*>& items);

    Menu();
    ~Menu() override;
    bool initWithArray(const std::vector<MenuItem*>& items);

    void setEnabled(bool e) { enabled_ = e; }
    bool isEnabled() const { return enabled_; }
    // Lays the items out in a row or column with a gap, about the origin.
    void alignItemsHorizontallyWithPadding(float padding);
    void alignItemsVerticallyWithPadding(float padding);

    // The item a world point would hit, front-most first; null for none
    // and while the menu is disabled or hidden.
    MenuItem* itemForWorldPoint(const Vec2& world) const;
    MenuItem* getSelectedItem() const { return selectedItem_; }

    // The touch handling, also callable by tests with design points.
    bool handleTouchBegan(const Vec2& world);
    void handleTouchMoved(const Vec2& world);
    void handleTouchEnded(const Vec2& world);
    void handleTouchCancelled();

    void removeChild(Node* child, bool cleanup = true) override;
    void onEnter() override;
    void onExit() override;

private:
    bool isShownOnStage() const;

    bool enabled_ = true;
    MenuItem* selectedItem_ = nullptr;
    bool tracking_ = false;
    EventListenerTouchOneByOne* listener_ = nullptr;
};

}  // namespace eng
