// Levels 8 and 9, the facial spa, for the girl and for Daddy: one scene with
// a table of differences (pictures, points, the girl's eyelashes, ear and
// cap, how the under-eye patches sit). A tool panel along the bottom shows
// one of five pages, switched by two arrows:
//   1 soap, towel, shower   2 mask, towel, shower   3 cucumber slices, shower
//   4 under-eye patches     5 steamer and powder
// The towels, the cucumber wash, the patches, the steamer and the powder set
// twelve step flags; the sparkle that finds exactly twelve set finishes the
// level, once.
//
// Marks live in opacities: a face overlay (lather, blue mask) is 0 when not
// applied, 255 while it is rubbed in, 254 once rubbed in and 1..253 while it
// is rinsed off; the wet face is 0 when dry; a towel icon is 150 while there
// is nothing to dry.
#pragma once

#include <array>
#include <string>

#include "game/scenes/care/SpaRevealCanvas.h"
#include "game/scenes/kit/Kit.h"
#include "game/scenes/kit/ToolStep.h"
#include "game/scenes/shell/LevelFrame.h"

namespace eng {
class Layer;
class ParticleSystem;
class Scene;
class Sprite;
}  // namespace eng

// What the girl's and Daddy's spa do not share.
struct SpaLook {
    const char* name;
    const char* eyeWhites;
    eng::Vec2 eyeWhitesAt;
    const char* eyeballs;
    eng::Vec2 eyeballsAt;
    const char* body;
    eng::Vec2 bodyAt;
    const char* face;
    eng::Vec2 faceAt;
    eng::Vec2 maskDirtAt;
    eng::Vec2 soapDirtAt;
    eng::Vec2 darkCircleLAt;
    eng::Vec2 darkCircleRAt;
    const char* lips;
    eng::Vec2 lipsAt;
    const char* lather;
    eng::Vec2 latherAt;
    const char* blueMask;
    eng::Vec2 blueMaskAt;
    const char* wetFace;
    eng::Vec2 wetFaceAt;
    bool earAndCap;
    bool eyelashes;
    const char* closedEyes;
    eng::Vec2 closedEyesAt;
    eng::Vec2 heldSlice1At;
    eng::Vec2 leftEyeCucumberAt;
    eng::Vec2 placedPatchLAt;
    eng::Vec2 placedPatchRAt;
    // A placed patch's scale; both count as on for the finish above the
    // threshold.
    float placedPatchScale;
    float patchesOnAbove;
    // From the finish of the patches to their coming off with the dark circles.
    float patchesOffAfter;
    // The eyes, lids, lashes, ear and lips are the rig's pictures, drawn
    // large for the rig; this scale puts them at the spa's face points. The
    // face takes faceScale.
    float rigPartScale;
    float faceScale;
};

class SpaScene : public LevelFrame {
public:
    static constexpr int kPages = 5;
    static constexpr int kFlagCount = 18;
    static constexpr int kFinishFlag = 15;
    static constexpr int kFlagsToFinish = 12;
    static constexpr int kSoapThreshold = 97;
    static constexpr int kMaskThreshold = 87;

    // Held-tool numbers.
    enum Tool {
        kNoTool = 0,
        kSoap = 1,
        kTowel = 2,
        kShower = 3,
        kMask = 4,
        kTowel2 = 5,
        kShower2 = 6,
        kSlice1 = 7,
        kSlice2 = 8,
        kShower3 = 9,
        kPatchL = 11,
        kPatchR = 12,
        kSteamer = 15,
        kPowder = 16,
    };

    bool init() override;

    void CreateMainPanel();
    void CreateCharacter();
    void EyeBlink();
    void EyeBlink_Close();
    void PrevAction();
    void NextAction();
    void ResetAll();
    void particle_method();
    void cool_vocal();
    void wipe_vocal();
    void Hidden_PointGet();
    void reSetDraw();
    void Layer_Scale();
    void drawTexture(eng::Touch* touch, const eng::Vec2& offset);

    bool onTouchesBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchesMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchesEnded(eng::Touch* touch, eng::Event* event) override;

    // ---- for tests and tools ----
    const SpaLook& look() const { return look_; }
    int page() const { return page_; }
    int heldTool() const { return rack_.held(); }
    std::string heldForTouch() const override { return rack_.heldDescription(); }
    bool flag(int k) const { return k >= 0 && k < kFlagCount && flags_[size_t(k)]; }
    int flagSum() const;
    int coverage() const { return canvas_.coverage(); }
    // The steamer and the powder count once, for good: their steps' done.
    bool steamMark() const { return rack_.step(kSteamer)->isDone(); }
    bool powderMark() const { return rack_.step(kPowder)->isDone(); }
    const SpaRevealCanvas& revealCanvas() const { return canvas_; }
    // The picked sprite and the one that moves while held (the same sprite
    // for the steamer and the powder); null for a number that is no tool.
    eng::Sprite* panelIcon(int tool) const;
    eng::Sprite* useTool(int tool) const;
    eng::Sprite* leftArrow() const { return leftArrow_; }
    eng::Sprite* rightArrow() const { return rightArrow_; }
    eng::Sprite* tipProbe() const { return probe_; }
    eng::Sprite* faceZone() const { return faceZone_; }
    eng::Sprite* eyeZone(int side) const { return eyeZones_[size_t(side)]; }
    eng::Sprite* eyeCucumber(int side) const { return eyeCucumbers_[size_t(side)]; }
    eng::Sprite* placedPatch(int side) const { return placedPatches_[size_t(side)]; }
    eng::Sprite* darkCircle(int side) const { return darkCircles_[size_t(side)]; }
    eng::Sprite* lather() const { return lather_; }
    eng::Sprite* blueMask() const { return blueMask_; }
    eng::Sprite* wetFace() const { return wetFace_; }
    eng::Sprite* soapDirt() const { return soapDirt_; }
    eng::Sprite* maskDirt() const { return maskDirt_; }
    eng::Sprite* closedEyes() const { return closedEyes_; }
    eng::Sprite* eyelashes() const { return eyelashes_; }
    eng::Sprite* ear() const { return ear_; }
    eng::Sprite* cap() const { return cap_; }
    eng::Layer* characterLayer() const { return character_; }
    eng::ParticleSystem* showerParticle() const { return showerParticle_; }
    eng::ParticleSystem* latestSparkle() const { return latestSparkle_; }
    const kit::LoopSound& toolSound() const { return toolSound_; }

protected:
    explicit SpaScene(const SpaLook& look);

private:
    void firstMembers() override;
    std::string openingVoiceFile() const override;

    void changePage(int step);
    void settlePage();
    void showPage(int page);

    void reopenEyes();
    bool cucumberOn() const;
    bool patchOn() const;

    // The thirteen tool steps, in the order the pick tries them.
    void addSteps();
    kit::ToolStep::Setup baseStep(int tool);
    void addRub(int tool);
    void addRinse(int tool);
    void addTowel(int tool);
    void addSlice(int tool);
    void addCucumberWash();
    void addPatch(int tool);
    void addFacePass(int tool);
    // A finished step's tool and icon home, the icon back after 0.5 s.
    void stepHome(int tool);
    void moveMaskIcon(const eng::Vec2& to);
    void finishPatches();
    void setFlag(int k) { flags_[size_t(k)] = true; }

    const SpaLook& look_;
    int page_ = 1;
    // The steps, the held-tool number and the touch it belongs to.
    kit::ToolRack rack_;
    // One loop flag for the scene: its steps share it.
    kit::LoopSound toolSound_;
    // The touch whose move is being handled (the stroke needs its previous
    // point).
    eng::Touch* movingTouch_ = nullptr;
    std::array<bool, kFlagCount> flags_{};
    // The cucumber wash and the patches' finish count once per round: a
    // wash again needs a cucumber put on again, a finish again the patches.
    bool washCounted_ = false;
    bool patchFinishPending_ = false;
    SpaRevealCanvas canvas_;
    std::array<eng::Vec2, SpaRevealCanvas::kMarkerCount> facePoints_{};

    // The panel icons and use tools by held-tool number, as built, for the
    // steps.
    std::array<eng::Sprite*, 17> icons_{};
    std::array<eng::Sprite*, 17> uses_{};
    // Only the mask's icon moves: an early release leaves it 20 above its home.
    eng::Vec2 maskIconRest_;
    eng::Sprite* leftArrow_ = nullptr;
    eng::Sprite* rightArrow_ = nullptr;
    eng::Sprite* soapBase_ = nullptr;
    eng::Sprite* maskBottle_ = nullptr;
    eng::Sprite* cucumberPlate_ = nullptr;
    eng::Sprite* patchPlate_ = nullptr;
    eng::Sprite* powderBottle_ = nullptr;
    eng::Sprite* probe_ = nullptr;
    eng::Sprite* faceZone_ = nullptr;
    std::array<eng::Sprite*, 2> eyeZones_{};
    std::array<eng::Sprite*, 2> eyeCucumbers_{};
    std::array<eng::Sprite*, 2> placedPatches_{};
    std::array<eng::Sprite*, 2> darkCircles_{};
    eng::ParticleSystem* showerParticle_ = nullptr;
    eng::ParticleSystem* steam_ = nullptr;
    eng::ParticleSystem* glow_ = nullptr;
    eng::ParticleSystem* latestSparkle_ = nullptr;
    eng::Layer* character_ = nullptr;
    eng::Sprite* lather_ = nullptr;
    eng::Sprite* blueMask_ = nullptr;
    eng::Sprite* wetFace_ = nullptr;
    eng::Sprite* soapDirt_ = nullptr;
    eng::Sprite* maskDirt_ = nullptr;
    eng::Sprite* ear_ = nullptr;
    eng::Sprite* cap_ = nullptr;
    eng::Sprite* eyelashes_ = nullptr;
    eng::Sprite* closedEyes_ = nullptr;
};

class Spa_Girl : public SpaScene {
public:
    Spa_Girl();
    static eng::Scene* createScene();
    static Spa_Girl* create();
};

class Spa_Daddy : public SpaScene {
public:
    Spa_Daddy();
    static eng::Scene* createScene();
    static Spa_Daddy* create();
};
