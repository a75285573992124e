/*
 * Creates and places sprites and adapts layers to narrow screens. createSpriteBG calls
 * createSprite three times, for the picture and two mirrored neighbours, and isLandscapeDesign
 * decides for it, for the scale correction and for the centre which axis or point applies. The
 * correction reads isPhone and phoneScale, so both must be set before a layer is built.
 */
#include "game/helpers/SpriteHelpers.h"

#include "engine/platform/Log.h"
#include "engine/run/Director.h"
#include "engine/scene/Sprite.h"
#include "game/helpers/Globals.h"

namespace {

constexpr const char* kLogTag = "sprite";

const eng::Vec2 kLandscapeCentre(512.0f, 384.0f);
const eng::Vec2 kPortraitCentre(384.0f, 512.0f);

}  // namespace

eng::Sprite* createSprite(eng::Node* parent, std::string imageFile, const eng::Vec2& position,
                          unsigned int zOrder, float scaleX, float scaleY) {
    eng::Sprite* sprite = imageFile.empty() ? eng::Sprite::create() : eng::Sprite::create(imageFile);
    if (parent) {
        // The unsigned parameter carries the callers' negative literals; the
        // parent takes them back as the signed z-orders they were.
        parent->addChild(sprite, static_cast<int>(zOrder));
    } else {
        eng::logMessage(eng::LogLevel::Warn, kLogTag, "createSprite(\"%s\") without a parent",
                        imageFile.c_str());
    }
    sprite->setPosition(position);
    sprite->setScaleX(scaleX);
    sprite->setScaleY(scaleY);
    return sprite;
}

eng::Sprite* createSpriteBG(eng::Node* parent, std::string imageFile, const eng::Vec2& position,
                            unsigned int zOrder, float scaleX, float scaleY) {
    eng::Sprite* background = createSprite(parent, imageFile, position, zOrder, scaleX, scaleY);
    // As children, the copies inherit the background's position and scale, so their own scale
    // stays 1.
    eng::Sprite* before = createSprite(background, imageFile, eng::Vec2::ZERO, 0, 1.0f, 1.0f);
    eng::Sprite* after = createSprite(background, imageFile, eng::Vec2::ZERO, 0, 1.0f, 1.0f);

    const eng::Size size = background->getContentSize();
    const float w = size.width;
    const float h = size.height;
    if (isLandscapeDesign()) {
        // Positions count from the background's lower left corner in unscaled units: a picture
        // 1024 by 768 puts the copies at (-512, 384) and (1536, 384). Flipping them makes the same
        // picture columns meet at the joins.
        before->setPosition(eng::Vec2(-w / 2.0f, h / 2.0f));
        after->setPosition(eng::Vec2(w + w / 2.0f, h / 2.0f));
        before->setFlippedX(true);
        after->setFlippedX(true);
    } else {
        before->setPosition(eng::Vec2(w / 2.0f, -h / 2.0f));
        after->setPosition(eng::Vec2(w / 2.0f, h + h / 2.0f));
        before->setFlippedY(true);
        after->setFlippedY(true);
    }
    return background;
}

void applyNarrowScreenCorrection(eng::Node* layer) {
    if (!isPhone || !layer) return;
    if (isLandscapeDesign()) {
        layer->setScaleX(phoneScale);
    } else {
        layer->setScaleY(phoneScale);
    }
}

bool isLandscapeDesign() {
    const eng::Size design = eng::Director::getInstance()->getWinSize();
    // A square design counts as portrait.
    return design.width > design.height;
}

eng::Vec2 designCentre() { return isLandscapeDesign() ? kLandscapeCentre : kPortraitCentre; }
