/*
 * Runs ParticleSystem components in a small World and checks emission, lifetime, motion, colour,
 * start shapes and seeds, along with the ParticleSystemManager that steps them. World::Frame moves
 * time on, and effects advance only while a manager exists for that world. The tests set the
 * effect's public fields, start or stop it, and read the outcome through particleCount and view.
 * Many numbers rest on the running total of frame time, so changing a step or a Run length can
 * move a check across a lifetime or cycle boundary.
 */
#include "engine/particles/particle_system.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/particles/particle_system_manager.h"
#include "engine/world.h"

using namespace engine;

namespace {

// Members are built in this order and destroyed in reverse. The manager takes the world, so the
// world must be declared first and outlive it.
struct ParticleFixture : ::testing::Test {
    World world;
    std::unique_ptr<ParticleSystemManager> manager = std::make_unique<ParticleSystemManager>(world);
    SceneObject* obj = world.CreateObject("Effect");
    ParticleSystem* fx = nullptr;

    // A one-cycle effect that emits only what the test asks for.
    ParticleSystem* Make() {
        // Adding the component already starts it playing, so the fields below, and those a test
        // sets afterwards, must be in place before the first Frame.
        fx = obj->AddComponent<ParticleSystem>();
        fx->rateOverTime = 0.0f;
        fx->looping = false;
        fx->duration = 1.0f;
        // Equal minimum and maximum take the randomness out, so the moment a particle dies can be
        // worked out exactly.
        fx->lifetimeMin = fx->lifetimeMax = 1.0f;
        return fx;
    }
    void Run(float seconds, float step = 0.1f) {
        // The small margin keeps float rounding from adding a frame: 1.0 s in steps of 0.1 is ten
        // frames. The last step is not shortened, so 0.25 s would run three frames, or 0.3 s.
        for (float t = 0.0f; t < seconds - 1e-4f; t += step) world.Frame(step);
    }
};

}  // namespace

TEST_F(ParticleFixture, BurstOfNLivesForItsLifetimeThenTheEffectEnds) {
    Make()->bursts = {{0.0f, 30}};
    EXPECT_TRUE(fx->isPlaying()) << "plays on enable";
    world.Frame(0.1f);
    EXPECT_EQ(fx->particleCount(), 30u);
    // This ends at 0.9 s, just short of the 1 s lifetime. The Run of 0.2 s further down ends at
    // 1.1 s, past both the lifetime and the duration.
    Run(0.8f);
    EXPECT_EQ(fx->particleCount(), 30u) << "the burst fires once per cycle";
    EXPECT_TRUE(fx->isPlaying());
    Run(0.2f);
    EXPECT_EQ(fx->particleCount(), 0u);
    EXPECT_FALSE(fx->isPlaying());
    EXPECT_FALSE(fx->isAlive());
}

// One emission rate with the frame lengths to try it at. At 10 per second and 1/60 s a frame is
// worth about 0.17 of a particle, so the fraction has to carry over between frames or nothing
// would appear.
struct Rate {
    float rate;
    float stepA, stepB;  // alternating frame lengths
};
// gtest finds this by its name and argument type, so it must stay in the same namespace as Rate.
void PrintTo(const Rate& r, std::ostream* os) { *os << r.rate << "/s, frames " << r.stepA << " and " << r.stepB; }

class ParticleEmission : public ParticleFixture, public ::testing::WithParamInterface<Rate> {};

TEST_P(ParticleEmission, RateOverOneSecondEmitsAboutRate) {
    Make()->rateOverTime = GetParam().rate;
    // A duration of 5 s and a lifetime of 10 s mean that emission doesn't end and no particle dies
    // within the second, so the live count equals the number emitted.
    fx->duration = 5.0f;
    fx->lifetimeMin = fx->lifetimeMax = 10.0f;
    float t = 0.0f;
    for (int i = 0; t < 1.0f - 1e-4f; ++i) {
        // The last step is cut so that the frames add up to one second whatever their lengths.
        const float step = std::min(i % 2 ? GetParam().stepB : GetParam().stepA, 1.0f - t);
        world.Frame(step);
        t += step;
    }
    // One particle of leeway covers the fraction still waiting when the second ends.
    EXPECT_NEAR(static_cast<float>(fx->particleCount()), GetParam().rate, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Cases, ParticleEmission,
                         ::testing::Values(Rate{10.0f, 1.0f / 60, 1.0f / 60}, Rate{50.0f, 0.013f, 0.031f},
                                           Rate{200.0f, 0.1f, 0.005f}, Rate{3.0f, 0.25f, 0.25f}));

TEST_F(ParticleFixture, NonLoopingPlaysForDurationPlusLifetimeLoopingGoesOn) {
    Make()->rateOverTime = 20.0f;
    fx->duration = 2.0f;
    fx->lifetimeMin = fx->lifetimeMax = 0.5f;
    fx->bursts = {{0.5f, 5}};
    // At 2.1 s the 2 s duration is over, but particles born near its end live until about 2.5 s,
    // so the effect still counts as playing. The next two runs end at 2.4 s and 2.6 s, on either
    // side of that.
    Run(2.1f);
    EXPECT_FALSE(fx->isEmitting());
    EXPECT_TRUE(fx->isPlaying());
    Run(0.3f);
    EXPECT_TRUE(fx->isPlaying());
    Run(0.2f);
    EXPECT_FALSE(fx->isPlaying());

    fx->looping = true;
    fx->rateOverTime = 0.0f;
    fx->Play();
    int bursts = 0;
    std::size_t before = 0;
    for (int i = 0; i < 100; ++i) {  // 10 s, five cycles
        world.Frame(0.1f);
        // A rise in the count marks a burst. This works because the burst's particles live 0.5 s
        // of a 2 s cycle, so the count is back at zero before the next one.
        if (fx->particleCount() > before) ++bursts;
        before = fx->particleCount();
    }
    EXPECT_TRUE(fx->isPlaying());
    EXPECT_EQ(bursts, 5);
    // time() is the position within the cycle, and 10 s is the end of the fifth one, so it is back
    // near zero.
    EXPECT_NEAR(fx->time(), 0.0f, 1e-3f);
}

TEST_F(ParticleFixture, TimeScaleZeroFreezesParticlesAndEmission) {
    Make()->rateOverTime = 30.0f;
    fx->lifetimeMin = fx->lifetimeMax = 2.0f;
    fx->gravityModifier = 1.0f;
    Run(0.5f);
    const std::size_t count = fx->particleCount();
    const ParticleView v = fx->view();
    // Copied by value, and a new view is taken after the frames below, so no later check reads
    // through this one.
    const Vec3 p0 = v.positions[0];
    const float age0 = v.ages[0], cycle = fx->time();
    world.time().timeScale = 0.0f;
    // If this time counted, 3 s would outlast both the 1 s duration and the 2 s lifetime, and
    // every value compared below would change.
    Run(3.0f);
    EXPECT_EQ(fx->particleCount(), count);
    EXPECT_EQ(fx->view().positions[0], p0);
    EXPECT_EQ(fx->view().ages[0], age0);
    EXPECT_EQ(fx->time(), cycle);
    world.time().timeScale = 1.0f;
    Run(0.1f);
    EXPECT_GT(fx->view().ages[0], age0);
}

TEST_F(ParticleFixture, MaxParticlesCapsRateAndBursts) {
    Make()->maxParticles = 20;
    fx->bursts = {{0.0f, 100}};
    world.Frame(0.1f);
    EXPECT_EQ(fx->particleCount(), 20u);
    // Particles emitted by hand obey the same cap as bursts.
    fx->Emit(5);
    EXPECT_EQ(fx->particleCount(), 20u);
    fx->Stop(true);
    fx->maxParticles = 50;
    fx->bursts.clear();
    // 1000 per second for 0.5 s asks for 500 particles, and none dies within that time, so only
    // the cap can hold the count at 50.
    fx->rateOverTime = 1000.0f;
    fx->Play();
    Run(0.5f);
    EXPECT_EQ(fx->particleCount(), 50u);
}

TEST_F(ParticleFixture, StopEndsEmissionAndClearRemovesParticles) {
    Make()->rateOverTime = 50.0f;
    fx->looping = true;
    Run(0.5f);
    const std::size_t alive = fx->particleCount();
    ASSERT_GT(alive, 0u);
    fx->Stop();
    EXPECT_FALSE(fx->isPlaying());
    EXPECT_TRUE(fx->isAlive());
    // Now 0.8 s after the start, so even the oldest particle is younger than its 1 s lifetime. The
    // next Run ends at 1.6 s, when even those born last, at 0.5 s, are gone.
    Run(0.3f);
    EXPECT_EQ(fx->particleCount(), alive) << "no new particles; lifetime 1 s not over";
    Run(0.8f);
    EXPECT_EQ(fx->particleCount(), 0u);
    fx->Play();
    Run(0.2f);
    EXPECT_GT(fx->particleCount(), 0u);
    fx->Stop(true);
    EXPECT_EQ(fx->particleCount(), 0u);
    EXPECT_FALSE(fx->isAlive());
}

TEST_F(ParticleFixture, SameSeedSameEffectOtherSeedOtherEffect) {
    auto positions = [this](std::uint32_t seed) {
        SceneObject* o = world.CreateObject("Seeded");
        auto* s = o->AddComponent<ParticleSystem>();
        s->randomSeed = seed;
        s->shape = ParticleShape::sphere;
        s->Stop(true);
        s->Play();  // reseeds
        world.Frame(0.25f);
        world.Frame(0.25f);
        // The positions must be copied out before the object that owns them is destroyed.
        std::vector<Vec3> p(s->view().positions, s->view().positions + s->particleCount());
        world.Destroy(o);
        return p;
    };
    const auto a = positions(7), b = positions(7), c = positions(8);
    // No emission field is set above, so the five particles follow from the component's defaults
    // over 0.5 s. Changing those defaults changes this number.
    ASSERT_EQ(a.size(), 5u);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST_F(ParticleFixture, GravityColourAndSimulationSpace) {
    Make()->shape = ParticleShape::point;
    // With a single start point and no speed, gravity is the only thing that moves the particle.
    fx->speedMin = fx->speedMax = 0.0f;
    fx->gravityModifier = 1.0f;
    fx->startColor = Color(1.0f, 0.0f, 0.0f, 1.0f);
    fx->endColor = Color(0.0f, 0.0f, 1.0f, 0.0f);
    fx->lifetimeMin = fx->lifetimeMax = 2.0f;
    fx->Emit(1);
    obj->SetLocalPosition(Vec3(10.0f, 0.0f, 0.0f));
    Run(1.0f, 0.01f);
    const ParticleView v = fx->view();
    EXPECT_NEAR(v.velocities[0].y, -9.81f, 0.01f);
    // Steps of 0.01 s miss the exact fall of half g by about 9.81 * 0.01 / 2 = 0.05, hence the
    // wider margin.
    EXPECT_NEAR(v.positions[0].y, -4.905f, 0.06f);
    EXPECT_NEAR(v.positions[0].x, 10.0f, 1e-4f) << "local space follows the object";
    // At 1 s of a 2 s lifetime the colour is halfway between start and end, so red, blue and alpha
    // are all 0.5.
    EXPECT_NEAR(v.colors[0].r, 0.5f, 0.01f);
    EXPECT_NEAR(v.colors[0].b, 0.5f, 0.01f);
    EXPECT_NEAR(v.colors[0].a, 0.5f, 0.01f);

    // Empties the system so that index 0 is the particle emitted next.
    fx->Clear();
    fx->simulationSpace = ParticleSpace::world;
    fx->gravityModifier = 0.0f;
    fx->Emit(1);
    obj->SetLocalPosition(Vec3(-5.0f, 0.0f, 0.0f));
    world.Frame(0.1f);
    EXPECT_NEAR(fx->view().positions[0].x, 10.0f, 1e-4f) << "world space stays where it was emitted";
}

struct ShapeCase {
    ParticleShape shape;
    const char* name;
};
void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

class ParticleShapes : public ParticleFixture, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(ParticleShapes, ParticlesStartInsideTheShapeMovingTheShapesWay) {
    Make()->shape = GetParam().shape;
    fx->radius = 2.0f;
    fx->coneAngle = 30.0f;
    fx->boxSize = Vec3(1.0f, 2.0f, 4.0f);
    fx->speedMin = fx->speedMax = 3.0f;
    fx->maxParticles = 500;
    // No frame runs before the view is read, so these are positions and velocities at birth,
    // before any movement.
    fx->Emit(500);
    const ParticleView v = fx->view();
    ASSERT_EQ(v.count, 500u);
    float spread = 0.0f;
    for (std::size_t i = 0; i < v.count; ++i) {
        // Every speed is 3, so dividing by it leaves the bare direction.
        const Vec3 p = v.positions[i], d = v.velocities[i] / 3.0f;
        ASSERT_NEAR(glm::length(d), 1.0f, 1e-4f);
        spread = std::max(spread, glm::length(p));
        switch (GetParam().shape) {
            case ParticleShape::point: ASSERT_EQ(p, Vec3(0.0f)); break;
            case ParticleShape::sphere:
                ASSERT_LE(glm::length(p), 2.0f + 1e-4f);
                // A dot product that isn't negative means the particle moves away from the centre,
                // not back through it.
                ASSERT_GT(glm::dot(p, d), -1e-4f) << "outwards";
                break;
            case ParticleShape::cone:
                // Particles start on a flat disc at z = 0 and head within 30 degrees of +z, so d.z
                // is at least cos(30°), about 0.866.
                ASSERT_EQ(p.z, 0.0f);
                ASSERT_LE(glm::length(p), 2.0f + 1e-4f);
                ASSERT_GE(d.z, std::cos(glm::radians(30.0f)) - 1e-4f);
                break;
            case ParticleShape::box:
                // boxSize holds full lengths, so (1, 2, 4) allows half of each to either side of
                // the centre.
                ASSERT_LE(std::fabs(p.x), 0.5f);
                ASSERT_LE(std::fabs(p.y), 1.0f);
                ASSERT_LE(std::fabs(p.z), 2.0f);
                ASSERT_EQ(d, Vec3(0.0f, 0.0f, 1.0f));
                break;
        }
    }
    // Without this, particles that all started at the origin would pass most of the limits above.
    // A point has no spread, so it is left out.
    if (GetParam().shape != ParticleShape::point) {
        EXPECT_GT(spread, 1.0f) << "the shape is used";
    }
}

// The last argument turns the name into part of the test's name, where gtest accepts only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(All, ParticleShapes,
                         ::testing::Values(ShapeCase{ParticleShape::point, "point"},
                                           ShapeCase{ParticleShape::sphere, "sphere"},
                                           ShapeCase{ParticleShape::cone, "cone"},
                                           ShapeCase{ParticleShape::box, "box"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ParticleFixture, DeactivationClearsReactivationReplaysAndCopiesStartFresh) {
    Make()->bursts = {{0.0f, 10}};
    world.Frame(0.1f);
    ASSERT_EQ(fx->particleCount(), 10u);
    // Copied while the original has ten live particles: settings such as bursts come along, the
    // running state does not.
    SceneObject* copy = world.Instantiate(*obj);
    auto* other = copy->GetComponent<ParticleSystem>();
    EXPECT_EQ(other->particleCount(), 0u) << "particles are not copied";
    EXPECT_EQ(other->bursts.size(), 1u);
    obj->SetActive(false);
    EXPECT_EQ(fx->particleCount(), 0u);
    EXPECT_FALSE(fx->isPlaying());
    world.Frame(0.1f);
    EXPECT_EQ(other->particleCount(), 10u) << "the copy plays on its own";
    EXPECT_EQ(manager->systemCount(), 1u) << "inactive effects leave the manager";
    obj->SetActive(true);
    world.Frame(0.1f);
    EXPECT_EQ(fx->particleCount(), 10u);
    // The original has replayed its burst from the start, and the copy's ten are only 0.2 s old,
    // which makes twenty.
    EXPECT_EQ(manager->particleCount(), 20u);
}

TEST_F(ParticleFixture, AManagerMadeLaterTakesOnEnabledEffects) {
    manager.reset();
    Make()->bursts = {{0.0f, 4}};
    world.Frame(0.1f);
    EXPECT_EQ(fx->particleCount(), 0u) << "nothing simulates without a manager";
    manager = std::make_unique<ParticleSystemManager>(world);
    world.Frame(0.1f);
    // The burst set for time 0 still fires, because the effect's own clock stood still during the
    // frame that had no manager.
    EXPECT_EQ(fx->particleCount(), 4u);
    int visible = 0;
    // Adds one for each visited system that has four particles, so 1 means the effect was visited
    // and had its burst.
    manager->ForEachVisible([&](const ParticleSystem& s) { visible += s.view().count == 4; });
    EXPECT_EQ(visible, 1);
}

TEST_F(ParticleFixture, TheSeedSetAfterMakingAnEffectDecidesItsParticles) {
    // Made, played on enabling, seeded afterwards: as a game sets up a pooled effect.
    auto run = [this](std::uint32_t seed, bool emitOnly) {
        SceneObject* o = world.CreateObject("Seeded");
        auto* s = o->AddComponent<ParticleSystem>();
        s->randomSeed = seed;
        s->shape = ParticleShape::cone;
        if (emitOnly) {
            // This path never calls Play again, so Emit itself has to draw from the seed set
            // above.
            s->Stop(true);
            s->Emit(6);
        } else {
            world.Frame(0.5f);
        }
        std::vector<Vec3> p(s->view().velocities, s->view().velocities + s->particleCount());
        world.Destroy(o);
        world.SweepDestroyed();
        return p;
    };
    for (bool emitOnly : {false, true}) {
        const auto a = run(7, emitOnly), b = run(7, emitOnly), c = run(8, emitOnly);
        // Two empty results would compare equal and prove nothing.
        ASSERT_FALSE(a.empty());
        EXPECT_EQ(a, b) << (emitOnly ? "emitted" : "played");
        EXPECT_NE(a, c) << (emitOnly ? "emitted" : "played") << ": the seed is not ignored";
    }
}

TEST_F(ParticleFixture, ASeedGivesTheSameParticlesInEveryRunAndBuild) {
    // Pinned values: a change of generator or of the way draws become particles shows here,
    // because it would make a recorded run replay differently.
    Make()->randomSeed = 42;
    fx->shape = ParticleShape::sphere;
    fx->radius = 2.0f;
    fx->speedMin = 1.0f;
    fx->speedMax = 3.0f;
    fx->lifetimeMin = 0.5f;
    fx->lifetimeMax = 1.5f;
    fx->Emit(3);
    const ParticleView v = fx->view();
    ASSERT_EQ(v.count, 3u);
    struct Expected {
        Vec3 position, velocity;
        float lifetime;
    };
    // These values belong to the settings above and change with them. They can be checked roughly:
    // the first particle starts about 1.573 from the centre, inside the radius of 2, and moves at
    // about 1.542, between 1 and 3, in the direction of its position.
    const Expected expected[] = {
        {{-1.148845f, -0.476982f, -0.962073f}, {-1.126674f, -0.467777f, -0.943507f}, 1.303668f},
        {{0.506609f, -1.728956f, -0.776798f}, {0.603761f, -2.060516f, -0.925764f}, 0.828061f},
        {{-0.442613f, 0.192669f, -0.076303f}, {-1.651137f, 0.718739f, -0.284641f}, 1.274339f},
    };
    for (std::size_t i = 0; i < 3; ++i) {
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(v.positions[i][k], expected[i].position[k], 1e-5f) << "particle " << i;
            EXPECT_NEAR(v.velocities[i][k], expected[i].velocity[k], 1e-5f) << "particle " << i;
        }
        EXPECT_NEAR(v.lifetimes[i], expected[i].lifetime, 1e-5f) << "particle " << i;
    }
}
