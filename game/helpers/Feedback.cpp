/*
 * Gives the player sound, particle and pulse feedback. The sound functions end in playOnce, which
 * starts an effect without looping; playSFX alone keeps the returned id, in the global SFX, so
 * that its next call can stop that effect. setParticle pairs a sound with a burst from addBurst,
 * which attaches the particles to the caller's node.
 */
#include "game/helpers/Feedback.h"

#include <cstdio>

#include "engine/action/Actions.h"
#include "engine/platform/Audio.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/scene/ParticleSystem.h"
#include "game/helpers/Globals.h"
#include "game/helpers/SpriteHelpers.h"

using namespace eng;

namespace {

constexpr int kParticleZ = 1000;
const Vec2 kStageDoneLandscape{512.0f, 888.0f};
const Vec2 kStageDonePortrait{384.0f, 1144.0f};

unsigned playOnce(const std::string& file) {
    return AudioEngine::getInstance()->playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

ParticleSystem* addBurst(Node* parent, const char* file) {
    ParticleSystem* burst = ParticleSystemQuad::create(file);
    // Finished bursts would otherwise pile up under a layer that lives for
    // the whole level.
    burst->setAutoRemoveOnFinish(true);
    parent->addChild(burst, kParticleZ);
    return burst;
}

}  // namespace

void TapItem() { playOnce("TapItem.mp3"); }

void TapButton() { playOnce("TapButton.mp3"); }

void playSound(std::string file) { playOnce(file); }

void playSFX(std::string file) {
    // The old effect is stopped first, because the next line overwrites its id in SFX.
    AudioEngine::getInstance()->stopEffect(unsigned(SFX));
    SFX = int(playOnce(file));
}

void setParticle(Node* parent, const Vec2& position, bool stageDone) {
    if (!parent) {
        logMessage(LogLevel::Warn, "feedback", "setParticle without a parent: nothing shown");
        return;
    }
    if (stageDone) {
        playOnce("ViewDone.mp3");
        ParticleSystem* burst = addBurst(parent, "PhaseCompleteParticle.plist");
        burst->setScaleY(-1.0f);
        burst->setPosition(isLandscapeDesign() ? kStageDoneLandscape : kStageDonePortrait);
        return;
    }
    // The remainder is 0 to 2, so n is 2 to 4: a random value of 7 gives 7 % 3 + 2 = 3 and plays
    // "Sparkle_3.mp3".
    const unsigned n = randomU32() % 3u + 2u;
    char sound[32];
    std::snprintf(sound, sizeof sound, "Sparkle_%u.mp3", n);
    playOnce(sound);
    addBurst(parent, "ToolCompleteParticle.plist")->setPosition(position);
}

void TapEffect(Node* node) {
    if (!node) return;
    // Read once, so the way back ends on the starting scale: 1.0 goes to 1.1 and returns to 1.0.
    const float s = node->getScale();
    node->runAction(Sequence::create(ScaleTo::create(0.2f, s + 0.1f), ScaleTo::create(0.2f, s), nullptr));
}
