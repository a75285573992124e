// Particle emitters read from our particle files (XML property lists). Each
// system is one node that emits, moves and fades its particles in update(dt)
// (scheduled while it is on the running scene) and draws them as one
// triangle batch. Randomness comes from the engine's seeded generator, so a
// seeded run repeats exactly.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/platform/GraphicsDevice.h"
#include "engine/scene/Node.h"
#include "engine/scene/RenderQueue.h"

namespace eng {

class PlistValue;

// Everything a particle file says, with the defaults used for missing keys.
struct ParticleConfig {
    enum class EmitterMode { Gravity = 0, Radius = 1 };

    float duration = -1.0f;  // seconds; -1 = endless
    int maxParticles = 0;
    float emissionRate = 0.0f;  // particles per second
    float life = 1.0f, lifeVar = 0.0f;
    float angle = 90.0f, angleVar = 0.0f;  // degrees, counter-clockwise from +x
    Vec2 posVar;
    Color4F startColor{1, 1, 1, 1}, startColorVar{0, 0, 0, 0};
    Color4F endColor{1, 1, 1, 0}, endColorVar{0, 0, 0, 0};
    float startSize = 8.0f, startSizeVar = 0.0f;
    float endSize = -1.0f, endSizeVar = 0.0f;     // -1 = keep the start size
    float startSpin = 0.0f, startSpinVar = 0.0f;  // degrees, clockwise
    float endSpin = 0.0f, endSpinVar = 0.0f;
    BlendMode blend = BlendMode::Alpha;
    std::string textureFile;

    EmitterMode mode = EmitterMode::Gravity;
    // Gravity mode.
    Vec2 gravity;
    float speed = 0.0f, speedVar = 0.0f;
    float radialAccel = 0.0f, radialAccelVar = 0.0f;
    float tangentialAccel = 0.0f, tangentialAccelVar = 0.0f;
    // Radius mode: particles circle the emitter from the start radius to the
    // end radius.
    float startRadius = 0.0f, startRadiusVar = 0.0f;
    float endRadius = 0.0f;
    float rotatePerSecond = 0.0f, rotatePerSecondVar = 0.0f;

    // Reads a parsed particle file. Missing keys keep the defaults above;
    // emissionRate defaults to maxParticles / life.
    static ParticleConfig fromPlist(const PlistValue& dict);
    // The blend a pair of GL blend factors stands for (Alpha for pairs we do
    // not know; known says whether it was one we know).
    static BlendMode blendFromGl(int source, int destination, bool* known = nullptr);
};

class ParticleSystem : public Node {
public:
    // Where live particles stay when the emitter moves after emitting them.
    enum class PositionType {
        FREE,      // in the world, where they were emitted
        RELATIVE,  // in the emitter's parent, where they were emitted
        GROUPED,   // with the emitter
    };
    static constexpr float DURATION_INFINITY = -1.0f;

    // A missing or corrupt file logs one line and gives an empty system
    // that emits nothing; never null.
    static ParticleSystem* create(const std::string& plistFile);
    static ParticleSystem* createWithConfig(const ParticleConfig& config);

    ParticleSystem();
    ~ParticleSystem() override;

    bool initWithFile(const std::string& plistFile);
    bool initWithConfig(const ParticleConfig& config);
    const ParticleConfig& getConfig() const { return config_; }
    // False when the system came from a missing or broken file.
    bool isLoaded() const { return loaded_; }

    // ---- emission ----
    void setDuration(float seconds) { config_.duration = seconds; }
    float getDuration() const { return config_.duration; }
    void setEmissionRate(float perSecond) { config_.emissionRate = perSecond; }
    float getEmissionRate() const { return config_.emissionRate; }
    // The most particles alive at once; lowering it drops the extra ones.
    void setTotalParticles(int n);
    int getTotalParticles() const { return config_.maxParticles; }
    // Stops emitting; live particles play out their lives.
    void stopSystem();
    // Starts emitting again from the beginning and drops live particles.
    void resetSystem();
    bool isActive() const { return active_; }
    int getParticleCount() const { return int(particles_.size()); }
    // Once stopped and empty the system removes itself from its parent.
    void setAutoRemoveOnFinish(bool remove) { autoRemove_ = remove; }
    bool isAutoRemoveOnFinish() const { return autoRemove_; }
    void setPositionType(PositionType t) { positionType_ = t; }
    PositionType getPositionType() const { return positionType_; }

    // ---- particle properties ----
    void setLife(float s) { config_.life = s; }
    float getLife() const { return config_.life; }
    void setLifeVar(float s) { config_.lifeVar = s; }
    void setSpeed(float s) { config_.speed = s; }
    float getSpeed() const { return config_.speed; }
    void setSpeedVar(float s) { config_.speedVar = s; }
    void setAngle(float degrees) { config_.angle = degrees; }
    float getAngle() const { return config_.angle; }
    void setAngleVar(float degrees) { config_.angleVar = degrees; }
    void setGravity(const Vec2& g) { config_.gravity = g; }
    const Vec2& getGravity() const { return config_.gravity; }
    void setPosVar(const Vec2& v) { config_.posVar = v; }
    const Vec2& getPosVar() const { return config_.posVar; }
    void setStartColor(const Color4F& c) { config_.startColor = c; }
    const Color4F& getStartColor() const { return config_.startColor; }
    void setStartColorVar(const Color4F& c) { config_.startColorVar = c; }
    const Color4F& getStartColorVar() const { return config_.startColorVar; }
    void setEndColor(const Color4F& c) { config_.endColor = c; }
    const Color4F& getEndColor() const { return config_.endColor; }
    void setEndColorVar(const Color4F& c) { config_.endColorVar = c; }
    const Color4F& getEndColorVar() const { return config_.endColorVar; }
    void setStartSize(float s) { config_.startSize = s; }
    float getStartSize() const { return config_.startSize; }
    void setStartSizeVar(float s) { config_.startSizeVar = s; }
    void setEndSize(float s) { config_.endSize = s; }
    float getEndSize() const { return config_.endSize; }
    void setEndSizeVar(float s) { config_.endSizeVar = s; }
    void setBlendMode(BlendMode b) { config_.blend = b; }
    BlendMode getBlendMode() const { return config_.blend; }
    void setTexture(Texture* tex);
    Texture* getTexture() const { return texture_.get(); }

    // One live particle, for tests and tools. pos is the offset from the
    // emitter in its own space; origin is where the emitter stood when the
    // particle left (world or parent space by the position type).
    struct Particle {
        Vec2 pos;
        Vec2 origin;
        Color4F color;
        Color4F deltaColor;
        float size = 0.0f, deltaSize = 0.0f;
        float rotation = 0.0f, deltaRotation = 0.0f;
        float timeToLive = 0.0f;
        // Gravity mode.
        Vec2 dir;
        float radialAccel = 0.0f, tangentialAccel = 0.0f;
        // Radius mode.
        float angle = 0.0f, degreesPerSecond = 0.0f;
        float radius = 0.0f, deltaRadius = 0.0f;
    };
    const std::vector<Particle>& getParticles() const { return particles_; }

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void draw(VisitContext& ctx, const AffineTransform& nodeToWorld, uint8_t displayedOpacity) override;

private:
    void emitParticle();
    void stepParticles(float dt);
    Vec2 emitOrigin() const;

    ParticleConfig config_;
    bool loaded_ = false;
    bool active_ = true;
    bool autoRemove_ = false;
    PositionType positionType_ = PositionType::FREE;
    float elapsed_ = 0.0f;
    float emitCounter_ = 0.0f;
    std::vector<Particle> particles_;
    RefPtr<Texture> texture_;
    // Reused every frame so drawing allocates nothing once warmed up.
    std::vector<QueueVertex> vertices_;
    std::vector<int> indices_;
};

// The name the game uses for a particle system drawn as textured quads.
class ParticleSystemQuad : public ParticleSystem {
public:
    static ParticleSystemQuad* create(const std::string& plistFile);
    static ParticleSystemQuad* createWithConfig(const ParticleConfig& config);
};

}  // namespace eng
