// The emission shapes: where new particles start and which way they fly, the clamps after a read, and
// the local box each shape reaches.
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Particles/TestData/ParticleWorldTestSupport.h"

namespace particletests
{
namespace
{
// Enough particles for the share checks to be stable: for uniform sampling the fraction within
// half the radius has a standard deviation of about sqrt(0.125 * 0.875 / 10000) = 0.0033, so the
// tolerance of 0.02 is about six of those.
constexpr size_t kShapeParticles = 10000;

// Tests set the shape on the system from MakeShapeSystem, call EmitAll and read the store
// directly. As no frame moves the particles, the arrays still hold the start positions and
// velocities the shape gave.
class ParticleShapeTest : public ParticleWorldTest
{
protected:
    // A local-space system with unit start speed whose shape is set up by the caller; no frame runs.
    ParticleSystem& MakeShapeSystem()
    {
        ParticleSystem& system = MakeSystem();
        system.GetInitialModule().maxNumParticles = static_cast<int32_t>(kShapeParticles);
        system.GetInitialModule().startSpeed.SetConstant(1.0f);
        // With automatic emission off, the explicit Emit in EmitAll is the only source of
        // particles, so the counts are exact.
        system.GetEmissionModule().enabled = false;
        return system;
    }

    static void EmitAll(ParticleSystem& system)
    {
        // The particle limit equals the burst size, so leftovers of an earlier burst have to go
        // first. This also lets a test change the shape and emit again without old particles
        // mixing in. ASSERT_EQ needs a void function, which is why the helper returns nothing.
        system.ClearParticles();
        system.Emit(0, static_cast<uint32_t>(kShapeParticles), 0.0f, 0.0f, 0.0f);
        ASSERT_EQ(system.GetParticleCount(), kShapeParticles);
    }

    // The store keeps each component in its own array, so this and Velocity gather one particle's
    // values for vector maths.
    static Vector3f Position(const ParticleStore& store, size_t i)
    {
        return Vector3f(store.positionX[i], store.positionY[i], store.positionZ[i]);
    }
    static Vector3f Velocity(const ParticleStore& store, size_t i)
    {
        return Vector3f(store.velocityX[i], store.velocityY[i], store.velocityZ[i]);
    }
};

TEST_F(ParticleShapeTest, SphereVolumeEmitsInsideTheRadiusAndItsShellOnTheSurface)
{
    ParticleSystem& system = MakeShapeSystem();
    ShapeModule& shape = system.GetShapeModule();
    shape.type = ShapeModule::kSphereVolume;
    shape.radius = 2.0f;
    EmitAll(system);
    const ParticleStore& store = system.GetStore();
    float farthest = 0.0f;
    int inner = 0;
    for (size_t i = 0; i < kShapeParticles; ++i)
    {
        const float distance = Magnitude(Position(store, i));
        farthest = std::max(farthest, distance);
        inner += distance < 1.0f ? 1 : 0;
        // Outward from the centre at the start speed.
        EXPECT_NEAR(Magnitude(Velocity(store, i)), 1.0f, 1e-4f);
        // The dot product is not divided by the distance, so it nears zero for a particle close to
        // the centre; the small negative bound leaves room for rounding there.
        EXPECT_GT(Dot(Velocity(store, i), Position(store, i)), -1e-4f);
    }
    // The first check shows that no particle passes the radius, the second that the ball is filled
    // up to it: the layer from 1.95 to 2 holds 1 - 0.975^3, about 7% of the volume, or some 730
    // particles.
    EXPECT_LE(farthest, 2.0f + 1e-4f);
    EXPECT_GT(farthest, 1.95f);
    // Uniform in volume: an eighth of the particles within half the radius.
    EXPECT_NEAR(static_cast<float>(inner) / kShapeParticles, 0.125f, 0.02f);

    shape.type = ShapeModule::kSphereSurface;
    EmitAll(system);
    for (size_t i = 0; i < kShapeParticles; ++i)
        ASSERT_NEAR(Magnitude(Position(store, i)), 2.0f, 1e-4f) << i;
}

TEST_F(ParticleShapeTest, ConeDirectionsStayInsideItsAngleAndRadiusZeroEmitsFromTheCentre)
{
    ParticleSystem& system = MakeShapeSystem();
    ShapeModule& shape = system.GetShapeModule();
    ASSERT_EQ(shape.type, ShapeModule::kConeBase);
    shape.angle = 30.0f;
    // Amount 0 leaves the cone's own directions and 1 applies the full random part; even then the
    // direction must stay within the angle.
    for (const float amount : {0.0f, 1.0f})
    {
        shape.randomDirectionAmount = amount;
        EmitAll(system);
        const ParticleStore& store = system.GetStore();
        const float cosine = std::cos(30.0f * 3.14159265f / 180.0f);
        for (size_t i = 0; i < kShapeParticles; ++i)
        {
            const Vector3f direction = Normalize(Velocity(store, i));
            // For a unit vector, z is the cosine of its angle to the cone axis, so an angle of at
            // most 30 degrees means z of at least 0.866.
            ASSERT_GE(direction.z, cosine - 1e-4f) << "amount " << amount << ", particle " << i;
            ASSERT_EQ(store.positionZ[i], 0.0f);
            ASSERT_LE(std::hypot(store.positionX[i], store.positionY[i]), 1.0f + 1e-4f);
        }
    }
    // Set as the game's setter stores it: unclamped.
    shape.radius = 0.0f;
    // The direction amount is still 1 from the loop's last pass; only the radius has changed, and
    // each start position must collapse to the origin.
    EmitAll(system);
    for (size_t i = 0; i < kShapeParticles; ++i)
        ASSERT_EQ(Position(system.GetStore(), i), Vector3f::zero) << i;
}

// Every analytic shape keeps its particles inside the box it reports for bounds.
TEST_F(ParticleShapeTest, EveryShapeEmitsInsideItsEmissionBounds)
{
    ParticleSystem& system = MakeShapeSystem();
    ShapeModule& shape = system.GetShapeModule();
    shape.radius = 1.5f;
    shape.boxX = 2.0f;
    shape.boxY = 0.0f; // a flat box emits from a plane
    shape.boxZ = 4.0f;
    // A partial arc makes the shapes that use it lopsided, so their bounds are tested on something
    // other than a full circle.
    shape.arc = 200.0f;
    const int32_t types[] = {
        ShapeModule::kSphereVolume,     ShapeModule::kSphereSurface,
        ShapeModule::kHemisphereVolume, ShapeModule::kHemisphereSurface,
        ShapeModule::kConeBase,         ShapeModule::kBoxVolume,
        ShapeModule::kConeBaseEdge,     ShapeModule::kConeVolume,
        ShapeModule::kConeVolumeEdge,   ShapeModule::kDisc,
        ShapeModule::kDiscEdge,         ShapeModule::kLine,
        ShapeModule::kBoxSurface,       ShapeModule::kBoxEdges,
    };
    for (const int32_t type : types)
    {
        // Only the type changes between passes; radius, box and arc stay, so each shape picks what
        // it needs from the same settings.
        shape.type = type;
        EmitAll(system);
        float distances[2] = {0.0f, 0.0f};
        Vector3f low;
        Vector3f high;
        shape.GetEmissionBounds(low, high, Vector3f::one, distances);
        const ParticleStore& store = system.GetStore();
        for (size_t i = 0; i < kShapeParticles; ++i)
            for (int axis = 0; axis < 3; ++axis)
            {
                const float value = Position(store, i)[axis];
                ASSERT_GE(value, low[axis] - 1e-4f) << "type " << type << " axis " << axis;
                ASSERT_LE(value, high[axis] + 1e-4f) << "type " << type << " axis " << axis;
            }
        // Boxes get two exact checks: their direction does not depend on the start point, and with
        // boxY at 0 each y must be exactly 0.
        if (type == ShapeModule::kBoxVolume || type == ShapeModule::kBoxSurface || type == ShapeModule::kBoxEdges)
            for (size_t i = 0; i < kShapeParticles; ++i)
            {
                ASSERT_EQ(Normalize(Velocity(store, i)), Vector3f(0.0f, 0.0f, 1.0f)) << "boxes emit along +z";
                ASSERT_EQ(store.positionY[i], 0.0f);
            }
    }
}

TEST_F(ParticleShapeTest, BoxSurfaceAndEdgesLieOnTheirFacesAndEdges)
{
    ParticleSystem& system = MakeShapeSystem();
    ShapeModule& shape = system.GetShapeModule();
    shape.boxX = 2.0f;
    shape.boxY = 4.0f;
    shape.boxZ = 6.0f;
    // Half of each box side. The three differ, so a swapped axis would show up as a wrong
    // boundary.
    const float half[3] = {1.0f, 2.0f, 3.0f};
    for (const auto& [type, onBoundary] : {std::pair{ShapeModule::kBoxSurface, 1}, {ShapeModule::kBoxEdges, 2}})
    {
        shape.type = type;
        EmitAll(system);
        for (size_t i = 0; i < kShapeParticles; ++i)
        {
            // Counts the coordinates that sit at a half extent: one means a face, two an edge,
            // three a corner. The point (1, 0.5, -3) scores 2 and lies on an edge. Corners are why
            // the check is "at least".
            int count = 0;
            for (int axis = 0; axis < 3; ++axis)
                count += std::fabs(std::fabs(Position(system.GetStore(), i)[axis]) - half[axis]) < 1e-5f ? 1 : 0;
            ASSERT_GE(count, onBoundary) << "type " << type << ", particle " << i;
        }
    }
}

TEST_F(ParticleShapeTest, AZeroStartSpeedKeepsAZeroVelocityWhateverTheShape)
{
    ParticleSystem& system = MakeShapeSystem();
    // Overrides the unit speed from MakeShapeSystem. The shape still picks and blends a direction,
    // but that must not bring back any speed.
    system.GetInitialModule().startSpeed.SetConstant(0.0f);
    system.GetShapeModule().type = ShapeModule::kSphereVolume;
    system.GetShapeModule().sphericalDirectionAmount = 0.5f;
    EmitAll(system);
    for (size_t i = 0; i < kShapeParticles; ++i)
        ASSERT_EQ(Velocity(system.GetStore(), i), Vector3f::zero);
}

TEST(ShapeModuleSettings, ANewModuleIsAnEnabledConeAndAReadClampsItsSettings)
{
    ShapeModule shape;
    EXPECT_TRUE(shape.enabled);
    EXPECT_EQ(shape.type, ShapeModule::kConeBase);
    EXPECT_EQ(shape.radius, 1.0f);
    EXPECT_EQ(shape.angle, 25.0f);
    EXPECT_EQ(shape.length, 5.0f);
    // Each value below is outside its range, so that each expectation after the call shows one
    // limit. The radius is raised to 0.01 here, while a value set directly, as in the cone test,
    // may stay 0.
    shape.radius = 0.0f;
    shape.angle = 120.0f;
    shape.arc = -5.0f;
    shape.randomDirectionAmount = 3.0f;
    // NaN compares false with everything, so a plain pair of limit comparisons could let it
    // through; the read has to turn it into 0.
    shape.length = std::nanf("");
    // A type past the last shape falls back to kBoxEdges and not to the default cone.
    shape.type = 40;
    shape.CheckConsistency();
    EXPECT_EQ(shape.radius, 0.01f);
    EXPECT_EQ(shape.angle, 90.0f);
    EXPECT_EQ(shape.arc, 0.0f);
    EXPECT_EQ(shape.randomDirectionAmount, 1.0f);
    EXPECT_EQ(shape.length, 0.0f);
    EXPECT_EQ(shape.type, ShapeModule::kBoxEdges);
}
} // namespace
} // namespace particletests
