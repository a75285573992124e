// Particle systems: reading our particle files, emitting over time,
// stopping and restarting, removing themselves when done, surviving bad
// files, and drawing one batch.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/platform/NullGraphicsDevice.h"
#include "engine/platform/Random.h"
#include "engine/run/Director.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/PropertyList.h"
#include "engine/scene/RenderQueue.h"
#include "engine/scene/Scene.h"

using namespace eng;

namespace {

// Gives a test a null device registered with the Director, a fixed random seed and the log lines
// tagged "particles". The Director and the log hold pointers into this object, so TearDown has to
// withdraw both before the members are destroyed.
class ParticleTest : public ::testing::Test {
protected:
    void SetUp() override {
        FileUtils::getInstance()->setSearchPaths({std::string(WR_TEST_DATA_DIR) + "/particles"});
        Director::getInstance()->setGraphics(&device_, nullptr, nullptr);
        // Reseeding for each test keeps its random values independent of which tests ran before.
        setRandomSeed(1234);
        // The sink captures `this` and is dangling once the fixture is gone, which is why its id
        // is kept for removal.
        sink_ = addLogSink([this](LogLevel, const std::string& tag, const std::string& line) {
            if (tag == "particles") lines_.push_back(line);
        });
    }
    void TearDown() override {
        removeLogSink(sink_);
        Director::getInstance()->setGraphics(nullptr, nullptr, nullptr);
        // Objects from the create functions that are still in the pool are let go here, so they do
        // not live on into the next test.
        AutoreleasePool::get().drain();
    }

    // An endless emitter with fixed total, rate and life. Other fields keep their ParticleConfig
    // defaults, and the exact counts in the tests rely on those adding no variation to the life.
    static ParticleConfig steadyConfig(int maxParticles, float rate, float life) {
        ParticleConfig c;
        c.duration = ParticleSystem::DURATION_INFINITY;
        c.maxParticles = maxParticles;
        c.emissionRate = rate;
        c.life = life;
        return c;
    }

    NullGraphicsDevice device_{1024, 768};
    int sink_ = 0;
    std::vector<std::string> lines_;
};

TEST_F(ParticleTest, EveryKeyOfTheFileIsRead) {
    ParticleSystem* ps = ParticleSystemQuad::create("every_key.plist");
    ASSERT_TRUE(ps->isLoaded());
    const ParticleConfig& c = ps->getConfig();
    // Pairs a key of the file with the field it should fill, so a failure names the key and not
    // just two numbers.
    struct Expect {
        const char* key;
        float got;
        float want;
    };
    // Values differ between related keys, so a swapped pair is caught. Some names do not match
    // their field: maxRadius fills startRadius and minRadius fills endRadius, while the finish
    // keys fill the end fields.
    const Expect expects[] = {
        {"duration", c.duration, 2.5f},
        {"maxParticles", float(c.maxParticles), 40},
        {"emissionRate", c.emissionRate, 16},
        {"particleLifespan", c.life, 1.25f},
        {"particleLifespanVariance", c.lifeVar, 0.25f},
        {"speed", c.speed, 120},
        {"speedVariance", c.speedVar, 30},
        {"angle", c.angle, 270},
        {"angleVariance", c.angleVar, 15},
        {"gravityx", c.gravity.x, 5},
        {"gravityy", c.gravity.y, -200},
        {"maxRadius", c.startRadius, 80},
        {"maxRadiusVariance", c.startRadiusVar, 8},
        {"minRadius", c.endRadius, 4},
        {"rotatePerSecond", c.rotatePerSecond, 90},
        {"rotatePerSecondVariance", c.rotatePerSecondVar, 9},
        {"radialAcceleration", c.radialAccel, -10},
        {"radialAccelVariance", c.radialAccelVar, 2},
        {"tangentialAcceleration", c.tangentialAccel, 12},
        {"tangentialAccelVariance", c.tangentialAccelVar, 3},
        {"sourcePositionVariancex", c.posVar.x, 300},
        {"sourcePositionVariancey", c.posVar.y, 6},
        {"startColorRed", c.startColor.r, 0.9f},
        {"startColorGreen", c.startColor.g, 0.8f},
        {"startColorBlue", c.startColor.b, 0.7f},
        {"startColorAlpha", c.startColor.a, 0.6f},
        {"startColorVarianceRed", c.startColorVar.r, 0.1f},
        {"startColorVarianceGreen", c.startColorVar.g, 0.2f},
        {"startColorVarianceBlue", c.startColorVar.b, 0.3f},
        {"startColorVarianceAlpha", c.startColorVar.a, 0.4f},
        {"finishColorRed", c.endColor.r, 0.5f},
        {"finishColorGreen", c.endColor.g, 0.4f},
        {"finishColorBlue", c.endColor.b, 0.3f},
        {"finishColorAlpha", c.endColor.a, 0.2f},
        {"finishColorVarianceRed", c.endColorVar.r, 0.05f},
        {"finishColorVarianceGreen", c.endColorVar.g, 0.06f},
        {"finishColorVarianceBlue", c.endColorVar.b, 0.07f},
        {"finishColorVarianceAlpha", c.endColorVar.a, 0.08f},
        {"startParticleSize", c.startSize, 32},
        {"startParticleSizeVariance", c.startSizeVar, 4},
        {"finishParticleSize", c.endSize, 8},
        {"finishParticleSizeVariance", c.endSizeVar, 2},
        {"rotationStart", c.startSpin, 10},
        {"rotationStartVariance", c.startSpinVar, 5},
        {"rotationEnd", c.endSpin, 190},
        {"rotationEndVariance", c.endSpinVar, 15},
    };
    for (const Expect& e : expects) EXPECT_FLOAT_EQ(e.got, e.want) << e.key;
    // The radius keys above were read although this file selects Gravity, so reading does not
    // depend on the mode.
    EXPECT_EQ(c.mode, ParticleConfig::EmitterMode::Gravity);
    EXPECT_EQ(c.blend, BlendMode::Additive);
    EXPECT_EQ(c.textureFile, "spark & glow.png");
    EXPECT_EQ(ps->getDuration(), 2.5f);
    EXPECT_EQ(ps->getTotalParticles(), 40);
    // A good file must log nothing under the "particles" tag.
    EXPECT_TRUE(lines_.empty());
}

TEST_F(ParticleTest, MissingKeysTakeDefaultsAndTheRateComesFromTheLifespan) {
    ParticleSystem* ps = ParticleSystem::create("radial_endless.plist");
    ASSERT_TRUE(ps->isLoaded());
    const ParticleConfig& c = ps->getConfig();
    EXPECT_EQ(c.duration, ParticleSystem::DURATION_INFINITY);
    EXPECT_FLOAT_EQ(c.emissionRate, 15.0f);  // 30 particles / 2 s
    EXPECT_EQ(c.mode, ParticleConfig::EmitterMode::Radius);
    EXPECT_FLOAT_EQ(c.startRadius, 100.0f);
    EXPECT_FLOAT_EQ(c.endRadius, 20.0f);  // written as a string
    EXPECT_EQ(c.blend, BlendMode::Premultiplied);
    EXPECT_EQ(c.endSize, -1.0f);
    EXPECT_EQ(c.gravity, Vec2::ZERO);
    EXPECT_EQ(c.posVar, Vec2::ZERO);
    EXPECT_TRUE(c.textureFile.empty());
    EXPECT_EQ(ps->getTexture(), nullptr);

    // Endless: still emitting long after any finite duration would end.
    for (int i = 0; i < 600; ++i) ps->update(1.0f / 60.0f);
    EXPECT_TRUE(ps->isActive());
    // At 15 a second and a life of about 2 s the system settles near 30 particles; 20 leaves room
    // for where the births and deaths fall.
    EXPECT_GT(ps->getParticleCount(), 20);
    // Radius mode keeps particles between the end and start radius; -1 end
    // size keeps the start size.
    for (const auto& p : ps->getParticles()) {
        // The file's radii are 100 and 20; half a unit on either side allows for rounding.
        EXPECT_LE(p.pos.length(), 100.5f);
        EXPECT_GE(p.pos.length(), 19.5f);
        EXPECT_FLOAT_EQ(p.size, 10.0f);
    }
}

TEST_F(ParticleTest, GlBlendPairsMapToBlendModes) {
    struct Case {
        int src, dst;
        BlendMode want;
        bool known;
    };
    // The last pair matches no mode: it gives Alpha and reports itself as unknown, so a caller can
    // tell it from a real Alpha pair.
    const Case cases[] = {
        {770, 771, BlendMode::Alpha, true},       {770, 1, BlendMode::Additive, true},
        {1, 771, BlendMode::Premultiplied, true}, {1, 1, BlendMode::Additive, true},
        {0, 771, BlendMode::Erase, true},         {1, 0, BlendMode::Opaque, true},
        {774, 772, BlendMode::Alpha, false},
    };
    for (const Case& c : cases) {
        // Starts as the opposite of what is expected, so the function has to write the flag in
        // both outcomes to pass.
        bool known = !c.known;
        EXPECT_EQ(ParticleConfig::blendFromGl(c.src, c.dst, &known), c.want) << c.src << "/" << c.dst;
        EXPECT_EQ(known, c.known) << c.src << "/" << c.dst;
    }
}

// create gives back a system even when its file is unusable, so the caller needs no null check.
// Such a system is not loaded, emits nothing and reports the problem in one line that names the
// file.
TEST_F(ParticleTest, BadFilesGiveOneLogLineAndAnEmptySystem) {
    const char* files[] = {"no_such_file.plist", "truncated.plist", "not_a_dict.plist"};
    for (const char* file : files) {
        // Without clearing, the count below would include lines from the files before.
        lines_.clear();
        ParticleSystem* ps = ParticleSystemQuad::create(file);
        ASSERT_NE(ps, nullptr) << file;
        EXPECT_FALSE(ps->isLoaded()) << file;
        ASSERT_EQ(lines_.size(), 1u) << file;
        EXPECT_NE(lines_[0].find(file), std::string::npos) << lines_[0];
        for (int i = 0; i < 120; ++i) ps->update(1.0f / 60.0f);
        EXPECT_EQ(ps->getParticleCount(), 0) << file;
        // On a working system a reset starts emission again; here it must not bring an empty one
        // to life.
        ps->resetSystem();
        ps->update(0.5f);
        EXPECT_EQ(ps->getParticleCount(), 0) << file;
    }
}

TEST_F(ParticleTest, EmissionFollowsTheRateUpToTheTotal) {
    // Rate 4/s with quarter-second steps: exactly one particle per step.
    ParticleSystem* ps = ParticleSystem::createWithConfig(steadyConfig(10, 4.0f, 100.0f));
    // The total of 10 is reached at the tenth step, so the last two add nothing. With a life of
    // 100 s, no particle dies during these three seconds.
    const int expected[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 10, 10};
    for (int want : expected) {
        ps->update(0.25f);
        EXPECT_EQ(ps->getParticleCount(), want);
    }
}

TEST_F(ParticleTest, ParticlesDieAtTheEndOfTheirLife) {
    ParticleSystem* ps = ParticleSystem::createWithConfig(steadyConfig(100, 4.0f, 1.0f));
    ps->update(0.25f);
    ASSERT_EQ(ps->getParticleCount(), 1);
    // Stopped so that a new particle cannot hide the death of the first one.
    ps->stopSystem();
    ps->update(0.5f);
    EXPECT_EQ(ps->getParticleCount(), 1);
    // The steps add up to exactly 1.0, as halves have exact binary values, so this also checks
    // that a particle whose remaining life reaches zero is dead.
    ps->update(0.5f);  // a full second after it left
    EXPECT_EQ(ps->getParticleCount(), 0);
}

TEST_F(ParticleTest, AFiniteDurationStopsEmissionButLetsParticlesPlayOut) {
    ParticleConfig c = steadyConfig(100, 4.0f, 2.0f);
    c.duration = 1.0f;
    ParticleSystem* ps = ParticleSystem::createWithConfig(c);
    // One particle leaves per step. Time reaches exactly 1.0 at the fourth step and that does not
    // yet end emission; the fifth step still emits before the system stops, which makes the count
    // 5 and not 4.
    for (int i = 0; i < 5; ++i) ps->update(0.25f);
    EXPECT_FALSE(ps->isActive());
    const int count = ps->getParticleCount();
    EXPECT_EQ(count, 5);
    ps->update(0.25f);
    EXPECT_EQ(ps->getParticleCount(), count);  // no more emitted
    // The youngest particle left at the fifth step and has a life of 2 s, or eight steps. With the
    // single step above it has now had nine.
    for (int i = 0; i < 8; ++i) ps->update(0.25f);
    EXPECT_EQ(ps->getParticleCount(), 0);
}

TEST_F(ParticleTest, StopAndResetControlEmission) {
    ParticleSystem* ps = ParticleSystem::createWithConfig(steadyConfig(150, 4.0f, 100.0f));
    ps->stopSystem();
    // Time spent stopped must not be saved up: after the reset, one second at 4 a second gives 4
    // particles, not 8.
    ps->update(1.0f);
    EXPECT_EQ(ps->getParticleCount(), 0);
    EXPECT_FALSE(ps->isActive());
    ps->resetSystem();
    EXPECT_TRUE(ps->isActive());
    ps->update(1.0f);
    EXPECT_EQ(ps->getParticleCount(), 4);
    ps->resetSystem();  // drops live particles and starts over
    EXPECT_EQ(ps->getParticleCount(), 0);
    // A single particle shows that the reset also left no part of an earlier emission behind.
    ps->update(0.25f);
    EXPECT_EQ(ps->getParticleCount(), 1);
}

TEST_F(ParticleTest, LoweringTheTotalDropsExtraParticles) {
    ParticleSystem* ps = ParticleSystem::createWithConfig(steadyConfig(20, 40.0f, 100.0f));
    // One second at 40 a second would make 40 particles, but the total holds it at 20.
    ps->update(1.0f);
    ASSERT_EQ(ps->getParticleCount(), 20);
    ps->setTotalParticles(5);
    EXPECT_EQ(ps->getParticleCount(), 5);
    // Another 20 would be due in this half second; the lowered total has to limit emission too,
    // not just trim once.
    ps->update(0.5f);
    EXPECT_EQ(ps->getParticleCount(), 5);
}

TEST_F(ParticleTest, AutoRemoveTakesAFinishedSystemOffItsParent) {
    Node* parent = Node::create();
    // The pool is drained halfway through this test. Without a reference of its own the parent
    // would be freed there; the release at the end matches this one.
    parent->retain();
    ParticleConfig c = steadyConfig(10, 4.0f, 0.5f);
    c.duration = 0.5f;
    ParticleSystem* ps = ParticleSystem::createWithConfig(c);
    ps->setAutoRemoveOnFinish(true);
    parent->addChild(ps);
    // The third step takes the time past 0.5 s and ends emission, while the particles that left
    // last still have life in them. Removal has to wait for those.
    for (int i = 0; i < 3; ++i) ps->update(0.25f);
    EXPECT_EQ(parent->getChildrenCount(), 1u);  // stopped, particles still alive
    // The child count is tested before each update so that the system is not stepped again once it
    // has removed itself.
    for (int i = 0; i < 4 && parent->getChildrenCount() > 0; ++i) ps->update(0.25f);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    // Lets go of the removed system, so `ps` must not be used after this.
    AutoreleasePool::get().drain();

    // Without auto-remove a finished system stays.
    ParticleSystem* kept = ParticleSystem::createWithConfig(c);
    parent->addChild(kept);
    // Three seconds, against half a second of emission and half a second of life, is ample time to
    // finish.
    for (int i = 0; i < 12; ++i) kept->update(0.25f);
    EXPECT_EQ(kept->getParticleCount(), 0);
    EXPECT_EQ(parent->getChildrenCount(), 1u);

    // A system from a missing file removes itself at once.
    parent->removeAllChildren();
    ParticleSystem* broken = ParticleSystem::create("no_such_file.plist");
    broken->setAutoRemoveOnFinish(true);
    parent->addChild(broken);
    // One short step is enough: nothing was loaded, so there are no particles to wait for.
    broken->update(1.0f / 60.0f);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    parent->release();
}

TEST_F(ParticleTest, SeededRunsRepeat) {
    // Seeds before creating the system, so that whatever it draws from the generator comes after
    // the seed. The 90 steps make 1.5 s, less than the file's duration of 2.5 s, so the system is
    // still emitting when it is sampled.
    auto run = [](uint32_t seed) {
        setRandomSeed(seed);
        ParticleSystem* ps = ParticleSystem::create("every_key.plist");
        for (int i = 0; i < 90; ++i) ps->update(1.0f / 60.0f);
        std::vector<float> out;
        for (const auto& p : ps->getParticles()) {
            out.push_back(p.pos.x);
            out.push_back(p.pos.y);
            out.push_back(p.size);
            out.push_back(p.color.a);
        }
        return out;
    };
    const std::vector<float> a = run(7), b = run(7), c = run(8);
    // Two empty runs would compare equal and prove nothing.
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    // A different seed has to show in the result; otherwise the equality above could come from
    // values that are not random at all.
    EXPECT_NE(a, c);
}

TEST_F(ParticleTest, GravityPullsParticlesAndColoursMoveToTheirEnd) {
    // At 1000 a second a single 0.001 s step emits one particle, and the total of 1 prevents a
    // second, so index 0 stays the same particle throughout.
    ParticleConfig c = steadyConfig(1, 1000.0f, 1.0f);
    c.gravity = Vec2(0, -100);
    c.startColor = Color4F(1, 0, 0, 1);
    c.endColor = Color4F(0, 0, 1, 0);
    c.startSize = 10;
    c.endSize = 30;
    ParticleSystem* ps = ParticleSystem::createWithConfig(c);
    ps->update(0.001f);
    ASSERT_EQ(ps->getParticleCount(), 1);
    for (int i = 0; i < 5; ++i) ps->update(0.1f);
    const auto& p = ps->getParticles()[0];
    // Half a second of -100 gravity from rest: v = -50 (stepped, so the
    // distance is close to, not exactly, the continuous 12.5).
    EXPECT_NEAR(p.dir.y, -50.0f, 1e-3f);
    // Velocity changes before position in a step, so the speeds used are -10, -20, -30, -40 and
    // -50. Times 0.1 s each, they add up to -15.
    EXPECT_NEAR(p.pos.y, -15.0f, 0.01f);
    // Five steps of 0.1 s are half of the one-second life, so colours are halfway between their
    // ends and the size is halfway from 10 to 30.
    EXPECT_NEAR(p.color.r, 0.5f, 0.01f);
    EXPECT_NEAR(p.color.b, 0.5f, 0.01f);
    EXPECT_NEAR(p.color.a, 0.5f, 0.01f);
    EXPECT_NEAR(p.size, 20.0f, 0.05f);
}

// Where the one live particle is drawn, in design space.
Vec2 drawnCentre(ParticleSystem* ps, NullGraphicsDevice& device) {
    // The drawing starts at the parent so that its transform counts as well. The system must
    // therefore have been added to a node before this is called.
    Node* parent = ps->getParent();
    RenderQueue queue;
    VisitContext ctx;
    ctx.queue = &queue;
    parent->visit(ctx, AffineTransform::IDENTITY, 255);
    // The device is shared by repeated calls, so earlier draws are dropped to count just this
    // flush.
    device.resetRecord();
    // Design and target size are equal, so nothing is scaled and only y is flipped; the sum below
    // flips it back with 1000 - y.
    queue.flush(device, 1000, 1000, 1000, 1000);
    EXPECT_EQ(device.drawCallCount(), 1);
    // EXPECT does not leave the function, so this return keeps the code from indexing an empty
    // list. The caller then sees the origin.
    if (device.drawCallCount() != 1) return Vec2();
    const auto& v = device.drawCalls()[0].vertices;
    EXPECT_EQ(v.size(), 4u);
    Vec2 sum;
    // The mean of the four corners is the centre, whatever the size or rotation of the quad.
    for (const auto& dv : v) sum += Vec2(dv.x, 1000.0f - dv.y);
    return sum / float(v.size());
}

TEST_F(ParticleTest, PositionTypesDecideWhetherParticlesFollowTheEmitter) {
    struct Case {
        ParticleSystem::PositionType type;
        Vec2 expectAfterMove;
    };
    // The emitter moves from x 100 to x 300 after the particle has left. Only GROUPED carries the
    // particle along; the other two leave it at 100.
    const Case cases[] = {
        {ParticleSystem::PositionType::FREE, Vec2(100, 100)},
        {ParticleSystem::PositionType::RELATIVE, Vec2(100, 100)},
        {ParticleSystem::PositionType::GROUPED, Vec2(300, 100)},
    };
    for (const Case& c : cases) {
        Node* parent = Node::create();
        ParticleSystem* ps = ParticleSystem::createWithConfig(steadyConfig(1, 1000.0f, 10.0f));
        ps->setPositionType(c.type);
        ps->setPosition(100, 100);
        parent->addChild(ps);
        // The particle has to leave while the emitter is still at (100, 100), as that is the point
        // the later positions are measured against.
        ps->update(0.001f);
        ASSERT_EQ(ps->getParticleCount(), 1);
        const Vec2 before = drawnCentre(ps, device_);
        EXPECT_NEAR(before.x, 100, 0.01f);
        EXPECT_NEAR(before.y, 100, 0.01f);
        ps->setPosition(300, 100);
        const Vec2 after = drawnCentre(ps, device_);
        EXPECT_NEAR(after.x, c.expectAfterMove.x, 0.01f) << int(c.type);
        EXPECT_NEAR(after.y, c.expectAfterMove.y, 0.01f) << int(c.type);

        // Moving the parent: only FREE particles stay where they are in the world.
        parent->setPosition(0, 50);
        const Vec2 shifted = drawnCentre(ps, device_);
        // The parent moves up by 50, so a particle tied to it goes from 100 to 150. RELATIVE
        // differs from FREE just here: it ignores the emitter's move but follows the parent's.
        const float wantY = c.type == ParticleSystem::PositionType::FREE ? 100.0f : 150.0f;
        EXPECT_NEAR(shifted.y, wantY, 0.01f) << int(c.type);
    }
}

TEST_F(ParticleTest, AllParticlesGoOutAsOneBatchScaledWithTheEmitter) {
    // The rate would give 1000 particles in the one-second update, so the total of 50 is what sets
    // the count.
    ParticleConfig c = steadyConfig(50, 1000.0f, 10.0f);
    c.startSize = 20;
    c.blend = BlendMode::Additive;
    Node* parent = Node::create();
    ParticleSystem* ps = ParticleSystem::createWithConfig(c);
    ps->setScale(0.5f, -1.0f);  // upside down as the finish sparkle stands
    parent->addChild(ps);
    ps->update(1.0f);
    ASSERT_EQ(ps->getParticleCount(), 50);
    RenderQueue queue;
    VisitContext ctx;
    ctx.queue = &queue;
    parent->visit(ctx, AffineTransform::IDENTITY, 255);
    // Checked before the flush, so the single batch comes from the system itself and not from the
    // queue merging neighbouring commands.
    EXPECT_EQ(queue.commandCount(), 1u);
    device_.resetRecord();
    queue.flush(device_, 1000, 1000, 1000, 1000);
    ASSERT_EQ(device_.drawCallCount(), 1);
    const auto& call = device_.drawCalls()[0];
    EXPECT_EQ(call.blend, BlendMode::Additive);
    // 50 quads of 4 vertices, and below 50 x 6 indices for two triangles each.
    EXPECT_EQ(call.vertices.size(), 200u);
    EXPECT_EQ(call.indices.size(), 300u);
    // One quad is 20 x 20 units scaled by (0.5, -1): 10 wide, 20 high.
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    // The first four vertices are one particle. Taking the extremes avoids relying on which corner
    // is which, since the negative scale turns the quad over.
    for (int k = 0; k < 4; ++k) {
        minX = std::min(minX, call.vertices[size_t(k)].x);
        maxX = std::max(maxX, call.vertices[size_t(k)].x);
        minY = std::min(minY, call.vertices[size_t(k)].y);
        maxY = std::max(maxY, call.vertices[size_t(k)].y);
    }
    EXPECT_NEAR(maxX - minX, 10.0f, 0.01f);
    EXPECT_NEAR(maxY - minY, 20.0f, 0.01f);
}

TEST_F(ParticleTest, TheRunningSceneDrivesEmissionAndStopsWhenItLeaves) {
    // The game never calls update itself: entering the stage schedules it.
    Director* director = Director::getInstance();
    // The system is added before the scene runs, so it enters the stage together with the scene.
    Scene* scene = Scene::create();
    ParticleSystem* ps = ParticleSystem::createWithConfig(steadyConfig(100, 4.0f, 100.0f));
    scene->addChild(ps);
    director->runWithScene(scene);
    director->mainLoop(0.25f);
    director->mainLoop(0.25f);
    // The count after the first two frames is deliberately loose, needing just one particle. From
    // here on a frame of 0.25 s at 4 a second must add exactly one.
    const int first = ps->getParticleCount();
    EXPECT_GE(first, 1);
    director->mainLoop(0.25f);
    EXPECT_EQ(ps->getParticleCount(), first + 1);
    director->mainLoop(0.25f);
    EXPECT_EQ(ps->getParticleCount(), first + 2);

    // Removal drops the parent's reference, and the count is read afterwards, so the test holds
    // one of its own until then.
    ps->retain();
    ps->removeFromParent();
    director->mainLoop(0.25f);
    EXPECT_EQ(ps->getParticleCount(), first + 2);  // off the stage: frozen
    ps->release();
    // Ends the running scene's hold on the shared Director. TearDown still calls getInstance
    // afterwards, so that must work after a reset.
    Director::reset();
}

}  // namespace
