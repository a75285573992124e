// The first screen after start-up: the animated title, the two faces, play
// (to the level map), more apps, rate, share and the sound switch. The play
// button carries the navigation lock.
#pragma once

#include "game/scenes/shell/LevelFrame.h"

class MainScreen : public LevelFrame {
public:
    MainScreen();
    static eng::Scene* createScene();
    bool init() override;

    bool onTouchesBegan(eng::Touch* touch, eng::Event* event) override;
    void onKeyReleased(eng::EventKeyboard::KeyCode code, eng::Event* event) override;

    // Two passes of a sparkle trail over the title.
    void ParticlePos();

    eng::Sprite* getPlayButton() const { return playButton_; }
    eng::Sprite* getSoundButton() const { return soundButton_; }
    eng::Sprite* getTitle() const { return title_; }

protected:
    void firstMembers() override;

private:
    void buildTitle();
    void buildPlayButton();
    void buildSmallButtons();
    void startLipsLoops();
    void lockPlayFor(float seconds);
    void toggleSound();
    void shareScreenshot();

    eng::Sprite* title_ = nullptr;
    eng::Sprite* playButton_ = nullptr;
    eng::Sprite* moreAppsButton_ = nullptr;
    eng::Sprite* rateButton_ = nullptr;
    eng::Sprite* shareButton_ = nullptr;
    eng::Sprite* soundButton_ = nullptr;
    eng::Sprite* girlLips_ = nullptr;
    eng::Sprite* boyLips_ = nullptr;
};
