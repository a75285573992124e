/*
 * Turns a particle file or a ready config into a node that emits, moves and draws particles.
 * Loading fills config_ once, and the running system reads it again on each update, so changed
 * settings take effect at once. While the node is on the running scene, update() ages and moves
 * the live particles, emits new ones, stops when the duration is over and may then remove the
 * node. draw() only reads particles_ and turns each entry into a quad. Each particle stores its
 * position relative to the emitter plus the emitter's place at birth, and draw() combines the two
 * by the position type.
 */
#include "engine/scene/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/run/Director.h"
#include "engine/scene/PropertyList.h"
#include "engine/scene/TextureCache.h"

namespace eng {

namespace {

const char* const kTag = "particles";
constexpr float kPi = 3.14159265358979f;
constexpr float kDegToRad = kPi / 180.0f;

// GL blend factor numbers as particle files write them.
constexpr int kGlZero = 0;
constexpr int kGlOne = 1;
constexpr int kGlOneMinusSrcColor = 0x0301;
constexpr int kGlSrcAlpha = 0x0302;
constexpr int kGlOneMinusSrcAlpha = 0x0303;

struct GlBlendPair {
    int source;
    int destination;
    BlendMode mode;
};

// Looked up by the exact pair of factors, so a mode may appear for more than one pair, as Additive
// does here.
const GlBlendPair kGlBlends[] = {
    {kGlSrcAlpha, kGlOneMinusSrcAlpha, BlendMode::Alpha},
    {kGlSrcAlpha, kGlOne, BlendMode::Additive},
    {kGlOne, kGlOne, BlendMode::Additive},
    {kGlOne, kGlOneMinusSrcAlpha, BlendMode::Premultiplied},
    {kGlZero, kGlOneMinusSrcAlpha, BlendMode::Erase},
    {kGlZero, kGlOneMinusSrcColor, BlendMode::Erase},
    {kGlOne, kGlZero, BlendMode::Opaque},
};

// -1..1, the spread every "Variance" key is scaled by.
float randomMinus1To1() { return random0To1() * 2.0f - 1.0f; }

// The argument order matters for NaN: max(0, NaN) yields 0, so a broken value becomes 0 instead of
// spreading.
float clamp01(float v) { return std::min(1.0f, std::max(0.0f, v)); }

Color4F varied(const Color4F& base, const Color4F& var) {
    return Color4F(clamp01(base.r + var.r * randomMinus1To1()), clamp01(base.g + var.g * randomMinus1To1()),
                   clamp01(base.b + var.b * randomMinus1To1()), clamp01(base.a + var.a * randomMinus1To1()));
}

// The prefix is the key without its channel: "startColor" reads "startColorRed", "startColorGreen"
// and so on. Channels fall back one by one, so a file may give only some of them.
Color4F readColor(const PlistValue& d, const std::string& prefix, const Color4F& fallback) {
    return Color4F(float(d.number(prefix + "Red", fallback.r)), float(d.number(prefix + "Green", fallback.g)),
                   float(d.number(prefix + "Blue", fallback.b)),
                   float(d.number(prefix + "Alpha", fallback.a)));
}

// Applies scale and rotation but leaves out the translation. Use it for offsets and directions; a
// point that has to land in the target space needs apply().
Vec2 linear(const AffineTransform& t, const Vec2& v) {
    return {t.a * v.x + t.c * v.y, t.b * v.x + t.d * v.y};
}

// Rounds to nearest, so 0.5 becomes 127.5 and then 128.
uint8_t toByte(float v) { return uint8_t(std::lround(clamp01(v) * 255.0f)); }

// A whole number from a file: rounded, held to the int range (a cast of a
// larger double is undefined), NaN gives the fallback.
int wholeNumber(double v, int fallback) {
    if (std::isnan(v)) return fallback;
    const double rounded = std::round(v);
    // Tested before the cast below; 3e9, for example, returns 2147483647.
    if (rounded >= double(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (rounded <= double(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return int(rounded);
}

}  // namespace

// ---------------------------------------------------------------- config

BlendMode ParticleConfig::blendFromGl(int source, int destination, bool* known) {
    for (const GlBlendPair& p : kGlBlends) {
        if (p.source == source && p.destination == destination) {
            if (known) *known = true;
            return p.mode;
        }
    }
    if (known) *known = false;
    return BlendMode::Alpha;
}

// Starts from the struct's defaults and passes each current value as the fallback, so a missing
// key leaves its field alone.
ParticleConfig ParticleConfig::fromPlist(const PlistValue& d) {
    ParticleConfig c;
    auto num = [&d](const char* key, float fallback) { return float(d.number(key, fallback)); };

    c.duration = num("duration", c.duration);
    // A negative count becomes 0, which gives a system that emits nothing.
    c.maxParticles = std::max(0, wholeNumber(d.number("maxParticles", c.maxParticles), c.maxParticles));
    c.life = std::max(0.0f, num("particleLifespan", c.life));
    c.lifeVar = num("particleLifespanVariance", c.lifeVar);
    // An explicit 0 means no emission and differs from a missing key. With the key missing, 100
    // particles living 2 seconds give 50 per second; a life of 0 skips the division.
    if (d.has("emissionRate")) {
        c.emissionRate = std::max(0.0f, num("emissionRate", 0.0f));
    } else {
        // Enough to keep the pool full: one particle replaced as one dies.
        c.emissionRate = c.life > 0.0f ? float(c.maxParticles) / c.life : float(c.maxParticles);
    }
    c.angle = num("angle", c.angle);
    c.angleVar = num("angleVariance", c.angleVar);
    c.posVar = Vec2(num("sourcePositionVariancex", 0.0f), num("sourcePositionVariancey", 0.0f));

    c.startColor = readColor(d, "startColor", c.startColor);
    c.startColorVar = readColor(d, "startColorVariance", c.startColorVar);
    c.endColor = readColor(d, "finishColor", c.endColor);
    c.endColorVar = readColor(d, "finishColorVariance", c.endColorVar);

    c.startSize = num("startParticleSize", c.startSize);
    c.startSizeVar = num("startParticleSizeVariance", c.startSizeVar);
    c.endSize = num("finishParticleSize", c.endSize);
    c.endSizeVar = num("finishParticleSizeVariance", c.endSizeVar);
    c.startSpin = num("rotationStart", c.startSpin);
    c.startSpinVar = num("rotationStartVariance", c.startSpinVar);
    c.endSpin = num("rotationEnd", c.endSpin);
    c.endSpinVar = num("rotationEndVariance", c.endSpinVar);

    const int source = wholeNumber(d.number("blendFuncSource", kGlSrcAlpha), kGlSrcAlpha);
    const int destination =
        wholeNumber(d.number("blendFuncDestination", kGlOneMinusSrcAlpha), kGlOneMinusSrcAlpha);
    bool known = true;
    c.blend = blendFromGl(source, destination, &known);
    if (!known)
        logMessage(LogLevel::Warn, kTag, "unknown blend factors %d/%d; drawing with alpha blending", source,
                   destination);
    c.textureFile = d.string("textureFileName", "");

    const int type = wholeNumber(d.number("emitterType", 0), 0);
    if (type != 0 && type != 1)
        logMessage(LogLevel::Warn, kTag, "unknown emitterType %d; using gravity mode", type);
    c.mode = type == 1 ? EmitterMode::Radius : EmitterMode::Gravity;
    c.gravity = Vec2(num("gravityx", 0.0f), num("gravityy", 0.0f));
    c.speed = num("speed", c.speed);
    c.speedVar = num("speedVariance", c.speedVar);
    c.radialAccel = num("radialAcceleration", c.radialAccel);
    c.radialAccelVar = num("radialAccelVariance", c.radialAccelVar);
    c.tangentialAccel = num("tangentialAcceleration", c.tangentialAccel);
    c.tangentialAccelVar = num("tangentialAccelVariance", c.tangentialAccelVar);
    // The file's maximum radius is where particles start and its minimum is where they end, so
    // they normally spiral inward.
    c.startRadius = num("maxRadius", c.startRadius);
    c.startRadiusVar = num("maxRadiusVariance", c.startRadiusVar);
    c.endRadius = num("minRadius", c.endRadius);
    c.rotatePerSecond = num("rotatePerSecond", c.rotatePerSecond);
    c.rotatePerSecondVar = num("rotatePerSecondVariance", c.rotatePerSecondVar);
    return c;
}

// ---------------------------------------------------------------- system

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    // The result of initWithFile is not checked: a bad file still yields a usable, empty system.
    // The caller gets an autoreleased object and must retain it or add it to a parent to keep it.
    auto* p = new ParticleSystem();
    p->initWithFile(plistFile);
    p->autorelease();
    return p;
}

ParticleSystem* ParticleSystem::createWithConfig(const ParticleConfig& config) {
    auto* p = new ParticleSystem();
    p->initWithConfig(config);
    p->autorelease();
    return p;
}

// Repeats the base factory because that one constructs a ParticleSystem, not this type.
ParticleSystemQuad* ParticleSystemQuad::create(const std::string& plistFile) {
    auto* p = new ParticleSystemQuad();
    p->initWithFile(plistFile);
    p->autorelease();
    return p;
}

ParticleSystemQuad* ParticleSystemQuad::createWithConfig(const ParticleConfig& config) {
    auto* p = new ParticleSystemQuad();
    p->initWithConfig(config);
    p->autorelease();
    return p;
}

ParticleSystem::ParticleSystem() = default;
ParticleSystem::~ParticleSystem() = default;

bool ParticleSystem::initWithFile(const std::string& plistFile) {
    // Whatever goes wrong below leaves an empty, stopped system: callers
    // place and scale it like any other and it simply shows nothing.
    ParticleConfig empty;
    // The struct's default duration is endless, so it has to be overridden here. Being inactive
    // and empty from the start, such a system leaves its parent on its first update if auto-remove
    // is on.
    empty.duration = 0.0f;
    empty.maxParticles = 0;
    empty.emissionRate = 0.0f;
    config_ = empty;
    active_ = false;
    loaded_ = false;
    Node::init();

    const std::string path = FileUtils::getInstance()->fullPathForFilename(plistFile);
    if (path.empty()) {
        logMessage(LogLevel::Warn, kTag, "particle file \"%s\" not found; the system stays empty",
                   plistFile.c_str());
        return false;
    }
    const std::string text = FileUtils::getInstance()->getStringFromFile(path);
    PlistValue root;
    std::string error;
    // Empty text is tested first, so the parser is skipped and the log line does not depend on its
    // error string.
    if (text.empty() || !parsePropertyList(text, root, error)) {
        logMessage(LogLevel::Warn, kTag,
                   "particle file \"%s\" is not a property list (%s); the system stays empty",
                   plistFile.c_str(), text.empty() ? "empty file" : error.c_str());
        return false;
    }
    if (!root.isDict()) {
        logMessage(LogLevel::Warn, kTag, "particle file \"%s\" holds no <dict>; the system stays empty",
                   plistFile.c_str());
        return false;
    }
    // Replaces the empty config set above and marks the system active and loaded.
    initWithConfig(ParticleConfig::fromPlist(root));
    return true;
}

bool ParticleSystem::initWithConfig(const ParticleConfig& config) {
    Node::init();
    config_ = config;
    // Configs built in code do not pass through fromPlist, and a negative count would become a
    // huge size_t in the reserve below.
    config_.maxParticles = std::max(0, config_.maxParticles);
    particles_.clear();
    particles_.reserve(size_t(config_.maxParticles));
    elapsed_ = 0.0f;
    emitCounter_ = 0.0f;
    active_ = true;
    loaded_ = true;
    if (!config_.textureFile.empty()) {
        TextureCache* cache = Director::getInstance()->getTextureCache();
        setTexture(cache ? cache->addImage(config_.textureFile) : nullptr);
    } else {
        // Drops a texture left from an earlier init.
        setTexture(nullptr);
    }
    return true;
}

void ParticleSystem::setTexture(Texture* tex) { texture_ = RefPtr<Texture>(tex); }

void ParticleSystem::setTotalParticles(int n) {
    config_.maxParticles = std::max(0, n);
    // Cuts from the end of the vector. stepParticles shuffles the order, so the dropped particles
    // are not necessarily the oldest or the newest.
    if (int(particles_.size()) > config_.maxParticles) particles_.resize(size_t(config_.maxParticles));
    particles_.reserve(size_t(config_.maxParticles));
}

// Only resetSystem or a new init makes the system active again; a longer duration set afterwards
// does not restart it.
void ParticleSystem::stopSystem() {
    active_ = false;
    elapsed_ = config_.duration;
    emitCounter_ = 0.0f;
}

void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0.0f;
    emitCounter_ = 0.0f;
    particles_.clear();
}

// Out of the running scene no updates arrive, so live particles freeze and carry on when the node
// enters again.
void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void ParticleSystem::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

// Gives the node's local (0, 0) in the space where its particles are meant to stay. GROUPED needs
// no record, since draw() uses the node's current transform.
Vec2 ParticleSystem::emitOrigin() const {
    switch (positionType_) {
        case PositionType::FREE:
            return getNodeToWorldTransform().apply(Vec2::ZERO);
        case PositionType::RELATIVE:
            return getNodeToParentTransform().apply(Vec2::ZERO);
        case PositionType::GROUPED:
            break;
    }
    return Vec2::ZERO;
}

// Picks all random values at birth and stores each change as a rate per second, so stepParticles
// only has to add rate times dt.
void ParticleSystem::emitParticle() {
    const ParticleConfig& c = config_;
    Particle p;
    p.timeToLive = std::max(0.0f, c.life + c.lifeVar * randomMinus1To1());
    // Guards the divisions by timeToLive below. Life 1 with variance 2 and a draw of -0.75 gives
    // -0.5, held to 0, and no particle is added.
    if (p.timeToLive <= 0.0f) return;
    p.pos = Vec2(c.posVar.x * randomMinus1To1(), c.posVar.y * randomMinus1To1());
    p.origin = emitOrigin();

    const Color4F start = varied(c.startColor, c.startColorVar);
    const Color4F end = varied(c.endColor, c.endColorVar);
    p.color = start;
    // Alpha going from 1 to 0 over 2 seconds gives -0.5 per second.
    p.deltaColor = Color4F((end.r - start.r) / p.timeToLive, (end.g - start.g) / p.timeToLive,
                           (end.b - start.b) / p.timeToLive, (end.a - start.a) / p.timeToLive);

    const float startSize = std::max(0.0f, c.startSize + c.startSizeVar * randomMinus1To1());
    // Exactly -1 keeps the start size already drawn for this particle, variance included; the end
    // variance is then unused.
    const float endSize =
        c.endSize == -1.0f ? startSize : std::max(0.0f, c.endSize + c.endSizeVar * randomMinus1To1());
    p.size = startSize;
    p.deltaSize = (endSize - startSize) / p.timeToLive;

    const float startSpin = c.startSpin + c.startSpinVar * randomMinus1To1();
    const float endSpin = c.endSpin + c.endSpinVar * randomMinus1To1();
    p.rotation = startSpin;
    p.deltaRotation = (endSpin - startSpin) / p.timeToLive;

    const float angle = (c.angle + c.angleVar * randomMinus1To1()) * kDegToRad;
    if (c.mode == ParticleConfig::EmitterMode::Gravity) {
        const float speed = c.speed + c.speedVar * randomMinus1To1();
        p.dir = Vec2(std::cos(angle), std::sin(angle)) * speed;
        p.radialAccel = c.radialAccel + c.radialAccelVar * randomMinus1To1();
        p.tangentialAccel = c.tangentialAccel + c.tangentialAccelVar * randomMinus1To1();
    } else {
        p.radius = c.startRadius + c.startRadiusVar * randomMinus1To1();
        p.deltaRadius = (c.endRadius - p.radius) / p.timeToLive;
        p.angle = angle;
        // Holds radians per second despite the field's name; stepParticles adds it straight to an
        // angle in radians.
        p.degreesPerSecond = (c.rotatePerSecond + c.rotatePerSecondVar * randomMinus1To1()) * kDegToRad;
        // Replaces the offset drawn from posVar, which therefore has no effect in radius mode.
        p.pos = Vec2(std::cos(p.angle), std::sin(p.angle)) * p.radius;
    }
    particles_.push_back(p);
}

void ParticleSystem::stepParticles(float dt) {
    const bool gravityMode = config_.mode == ParticleConfig::EmitterMode::Gravity;
    size_t i = 0;
    while (i < particles_.size()) {
        Particle& p = particles_[i];
        // Life is charged before movement, so a particle that expires in this step is not moved
        // again.
        p.timeToLive -= dt;
        if (p.timeToLive <= 0.0f) {
            // Order among particles does not matter: swap the last one in.
            p = particles_.back();
            particles_.pop_back();
            // i stays put because the particle swapped into this slot has not been stepped yet.
            continue;
        }
        if (gravityMode) {
            Vec2 radial;
            const float len = p.pos.length();
            // At the emitter's exact centre there is no outward direction; both vectors stay zero
            // and only gravity acts.
            if (len > 0.0f) radial = p.pos / len;
            // The outward direction turned 90 degrees counter-clockwise: (1, 0) becomes (0, 1).
            const Vec2 tangential(-radial.y, radial.x);
            const Vec2 accel = radial * p.radialAccel + tangential * p.tangentialAccel + config_.gravity;
            // Velocity changes before position. With dt 0.1, gravity -100 and an upward speed of
            // 50, the speed drops to 40 and the particle rises by 4.
            p.dir += accel * dt;
            p.pos += p.dir * dt;
        } else {
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            p.pos = Vec2(std::cos(p.angle), std::sin(p.angle)) * p.radius;
        }
        p.color.r += p.deltaColor.r * dt;
        p.color.g += p.deltaColor.g * dt;
        p.color.b += p.deltaColor.b * dt;
        p.color.a += p.deltaColor.a * dt;
        // Rounding could push a shrinking particle slightly below zero, which would turn its quad
        // inside out.
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }
}

void ParticleSystem::update(float dt) {
    if (dt < 0.0f) dt = 0.0f;
    // Runs before emission, so slots freed by deaths can be refilled in the same frame and new
    // particles begin with their full life.
    stepParticles(dt);

    if (active_) {
        const int total = config_.maxParticles;
        if (config_.emissionRate > 0.0f && total > 0) {
            const float interval = 1.0f / config_.emissionRate;
            if (int(particles_.size()) < total) emitCounter_ += dt;
            // The remainder carries over to later frames. At 10 per second the interval is 0.1, so
            // a dt of 0.25 emits two and keeps 0.05. The counter drops even when emitParticle adds
            // nothing, so the loop ends.
            while (int(particles_.size()) < total && emitCounter_ >= interval) {
                emitParticle();
                emitCounter_ -= interval;
            }
            // A full pool must not bank time for a burst later.
            if (int(particles_.size()) >= total) emitCounter_ = std::min(emitCounter_, interval);
        }
        elapsed_ += dt;
        // Comes after emission, so even a duration of 0 emits during its first update. Only
        // exactly -1 is endless; other negative durations stop at once.
        if (config_.duration != DURATION_INFINITY && elapsed_ > config_.duration) stopSystem();
    }

    // Tested after the stop above, so a system that ends with no live particles is removed in the
    // same update.
    if (!active_ && particles_.empty() && autoRemove_ && parent_) {
        // The parent may hold the last reference; keep this object alive
        // until the end of the frame, past the scheduler's call.
        retain();
        autorelease();
        unscheduleUpdate();
        removeFromParentAndCleanup(true);
    }
}

// Builds vertices in world space, so one batch can hold all particles whatever the position type.
void ParticleSystem::draw(VisitContext& ctx, const AffineTransform& nodeToWorld, uint8_t displayedOpacity) {
    if (!ctx.queue || particles_.empty()) return;

    // Where each particle's emitter origin is, by the position type.
    AffineTransform parentToWorld;
    // Takes the node's own placement back out of nodeToWorld, leaving the parent's transform.
    if (positionType_ == PositionType::RELATIVE)
        parentToWorld = nodeToWorld.concat(getNodeToParentTransform().inverse());

    // This blend mode expects colour already multiplied by alpha: full red at alpha 0.5 is sent as
    // (128, 0, 0, 128), not (255, 0, 0, 128).
    const bool premultiply = config_.blend == BlendMode::Premultiplied;
    const float opacity = float(displayedOpacity) / 255.0f;
    vertices_.clear();
    indices_.clear();
    vertices_.reserve(particles_.size() * 4);
    indices_.reserve(particles_.size() * 6);

    for (const Particle& p : particles_) {
        Vec2 centre;
        switch (positionType_) {
            case PositionType::FREE:
                // The origin is a fixed world point, while the offset goes through the current
                // transform. Moving the emitter leaves live particles behind, but rotating or
                // scaling it still affects them.
                centre = linear(nodeToWorld, p.pos) + p.origin;
                break;
            case PositionType::RELATIVE:
                centre = parentToWorld.apply(p.origin + linear(getNodeToParentTransform(), p.pos));
                break;
            case PositionType::GROUPED:
                centre = nodeToWorld.apply(p.pos);
                break;
        }
        const float alpha = clamp01(p.color.a) * opacity;
        const float tint = premultiply ? alpha : 1.0f;
        const Color4B colour(toByte(p.color.r * tint * color_.r / 255.0f),
                             toByte(p.color.g * tint * color_.g / 255.0f),
                             toByte(p.color.b * tint * color_.b / 255.0f), toByte(alpha));

        // Clockwise spin in a y-up space.
        const float h = p.size * 0.5f;
        const float r = p.rotation * kDegToRad;
        const float cr = std::cos(r), sr = std::sin(r);
        const Vec2 local[4] = {{-h, -h}, {h, -h}, {h, h}, {-h, h}};
        // In the order of the corners above: the lower ones take v = 1 and the upper ones v = 0,
        // as v runs down the image.
        const float uv[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        // Indices count from the start of the whole batch, so the second particle has base 4 and
        // uses 4, 5, 6 and 4, 6, 7.
        const int base = int(vertices_.size());
        for (int k = 0; k < 4; ++k) {
            // At 90 degrees the upper-left corner (-h, h) moves to (h, h), the upper right, which
            // is a clockwise turn.
            const Vec2 spun(local[k].x * cr + local[k].y * sr, -local[k].x * sr + local[k].y * cr);
            QueueVertex v;
            v.pos = centre + linear(nodeToWorld, spun);
            v.color = colour;
            v.u = uv[k][0];
            v.v = uv[k][1];
            vertices_.push_back(v);
        }
        const int quad[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
        indices_.insert(indices_.end(), quad, quad + 6);
    }
    ctx.queue->addTriangles(texture_.get(), config_.blend, vertices_, indices_, globalZ_);
}

}  // namespace eng
