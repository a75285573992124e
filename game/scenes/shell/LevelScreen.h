// The level map: a road of 13 tiles scrolling sideways under the family car,
// a badge and a name for the current level, arrows to browse the 18 levels,
// the level name to start one and the home button back to the main screen.
// After a car level the map drives the car on to the next level by itself.
//
// The home button is the map's navigation lock (255 free, 254 locked) and
// also carries the drive loop and the delayed opening of a level.
#pragma once

#include <array>
#include <string>

#include "game/scenes/shell/CarBuilder.h"
#include "game/scenes/shell/CharacterRig.h"
#include "game/scenes/shell/LevelFrame.h"

namespace eng {
class Layer;
class Scene;
class Sprite;
}  // namespace eng

class LevelScreen : public LevelFrame {
public:
    static constexpr int kTileCount = 13;
    static constexpr int kFirstLevel = 1;
    static constexpr int kLastLevel = 18;
    // The road scrolls this far each step of the drive loop...
    static constexpr float kDriveStep = 20.0f;
    // ...once every this many seconds.
    static constexpr float kDriveInterval = 0.05f;

    LevelScreen();
    static eng::Scene* createScene();
    bool init() override;

    void createBG();
    void createCar();
    void createDaddy();
    void createGirl();
    // Lays the road out for whichLevel, then opens the level or drives on.
    void setLevel();
    // One step of the drive loop: 1 drives to a higher level, -1 to a lower.
    void moveCar(int direction);
    // Shows the badge and the name of whichLevel.
    void openLevel();
    // The tile of whichLevel.
    int getCurBgNo() const;

    bool onTouchesBegan(eng::Touch* touch, eng::Event* event) override;

    // Tile of a level, its name picture and its arrow pictures.
    static int tileOfLevel(int level);
    static std::string levelNamePicture(int level);
    static std::string badgePicture(int level);
    struct ArrowPictures {
        const char* previous;
        const char* next;
    };
    static ArrowPictures arrowPictures(int level);

    eng::Sprite* getHomeButton() const { return home_; }
    eng::Sprite* getTile(int i) const { return tiles_[size_t(i)]; }
    eng::Sprite* getRoad(int i) const { return roads_[size_t(i)]; }
    eng::Layer* getCar() const { return car_; }
    const kit::BuiltCar& getCarParts() const { return carParts_; }
    eng::Sprite* getFirstTyre() const { return carParts_.part(kit::CarPart::FirstTyre); }
    eng::Sprite* getSecondTyre() const { return carParts_.part(kit::CarPart::SecondTyre); }
    eng::Layer* getGirlRig() const { return girl_; }
    eng::Layer* getDaddyRig() const { return daddy_; }
    const std::array<eng::Sprite*, 4>& getRiderBodies() const { return riderBodies_; }
    eng::Sprite* getRods() const { return rods_; }
    eng::Sprite* getBlackOverlay() const { return black_; }
    eng::Sprite* getBadge() const { return badge_; }
    eng::Sprite* getRing() const { return ring_; }
    eng::Sprite* getLevelName() const { return levelName_; }
    eng::Sprite* getPrevArrow() const { return prevArrow_; }
    eng::Sprite* getNextArrow() const { return nextArrow_; }

private:
    void firstMembers() override;
    void createArrows();
    void createBadge();
    void openCurtain();
    void setRidersVisible(bool visible);
    bool ridersVisible() const;
    void setArrowPictures();
    void setBlackOpacityAction(uint8_t opacity, float seconds);
    void browse(int direction);

    eng::Sprite* home_ = nullptr;
    std::array<eng::Sprite*, kTileCount> tiles_{};
    std::array<eng::Sprite*, kTileCount> roads_{};
    eng::Layer* car_ = nullptr;
    kit::BuiltCar carParts_;
    eng::Layer* girl_ = nullptr;
    eng::Layer* daddy_ = nullptr;
    std::array<eng::Sprite*, 4> riderBodies_{};
    eng::Sprite* rods_ = nullptr;
    eng::Sprite* black_ = nullptr;
    eng::Sprite* badge_ = nullptr;
    eng::Sprite* ring_ = nullptr;
    eng::Sprite* levelName_ = nullptr;
    eng::Sprite* prevArrow_ = nullptr;
    eng::Sprite* nextArrow_ = nullptr;
};
