// The particle system through the API against the engine's natives: the walk over child systems
// plays, stops and asks each, and the particle records come out as the store holds them.

#include <gtest/gtest.h>

#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "ScriptingAPI/Particles/ParticleSystem.h"
#include "ScriptingAPI/ScriptingApiEngineTestSupport.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace particlenativetests
{
using ApiParticleSystem = VantoEngine::ParticleSystem;

class ParticleSystemNativesTest : public scriptingapitests::ScriptingApiEngineTest
{
protected:
    ParticleSystemNativesTest() : ScriptingApiEngineTest("ParticleSystemNativesTests.dll") {}

    void SetUp() override
    {
        ScriptingApiEngineTest::SetUp();
        ::ParticleSystem::InitializeClass();
        GetMessageHandler().ResolveCallbacks();
    }

    void TearDown() override
    {
        DestroyGameObjects();
        ::ParticleSystem::CleanupClass();
        ScriptingApiEngineTest::TearDown();
    }

    ::ParticleSystem& MakeSystem(const char* name, ::ParticleSystem* parent = nullptr)
    {
        GameObject& gameObject = CreateGameObject(name, {"Transform"});
        if (parent != nullptr)
            EXPECT_TRUE(gameObject.QueryTransform()->SetParent(parent->GetGameObject().QueryTransform()));
        else
            Track(gameObject);
        return *static_cast<::ParticleSystem*>(
            AddComponentInternal(gameObject, TypeOf::ParticleSystem.persistentTypeID));
    }

    static ApiParticleSystem* Wrap(::ParticleSystem& system)
    {
        return static_cast<ApiParticleSystem*>(GetOrCreateScriptingWrapper(&system));
    }
};

TEST_F(ParticleSystemNativesTest, StopPlayAndIsAliveWalkTheChildSystems)
{
    ::ParticleSystem& root = MakeSystem("Root");
    ::ParticleSystem& child = MakeSystem("Child", &root);
    ApiParticleSystem* api = Wrap(root);
    EXPECT_TRUE(api->IsAlive());
    api->Stop(); // stop emitting: without particles both stop at once
    EXPECT_EQ(root.GetPlayState().playState, kParticleStopped);
    EXPECT_EQ(child.GetPlayState().playState, kParticleStopped);
    EXPECT_FALSE(api->IsAlive());

    api->Play(false);
    EXPECT_EQ(root.GetPlayState().playState, kParticlePlaying);
    EXPECT_EQ(child.GetPlayState().playState, kParticleStopped);
    EXPECT_TRUE(api->IsAlive(false));
    api->Play();
    EXPECT_EQ(child.GetPlayState().playState, kParticlePlaying);
    Wrap(root)->Stop(true, VantoEngine::ParticleSystemStopBehavior{0});
    EXPECT_FALSE(Wrap(child)->IsAlive());
}

TEST_F(ParticleSystemNativesTest, SettingsAndParticleRecordsComeFromTheEngine)
{
    ::ParticleSystem& system = MakeSystem("Particles");
    system.GetInitialModule().maxNumParticles = 250;
    size_t request = 2;
    size_t oldCount = 0;
    const size_t first = system.ReserveParticles(request, oldCount);
    ParticleStore& store = system.GetStore();
    for (size_t i = first; i < first + 2; ++i)
    {
        store.positionX[i] = store.positionY[i] = store.positionZ[i] = static_cast<float>(i);
        store.velocityX[i] = store.velocityY[i] = store.velocityZ[i] = 0.0f;
        store.animatedVelocityX[i] = store.animatedVelocityY[i] = store.animatedVelocityZ[i] = 0.0f;
        store.rotationZ[i] = 0.0f;
        store.sizeX[i] = 0.5f;
        store.color[i] = 0xFF00FF00u;
        store.randomSeed[i] = 7u;
        store.age[i] = 50.0f;
        store.lifetimeRate[i] = 0.5f;
    }
    ::ParticleSystem::CompactEmitted(store, first, oldCount, 2);

    ApiParticleSystem* api = Wrap(system);
    EXPECT_EQ(api->get_maxParticles(), 250);
    api->set_scalingMode(VantoEngine::ParticleSystemScalingMode{2});
    EXPECT_EQ(system.GetSettings().scalingMode, kParticleScaleShape);
    EXPECT_EQ(static_cast<int32_t>(api->get_scalingMode()), 2);
    EXPECT_EQ(static_cast<int32_t>(api->get_simulationSpace()), 0);

    auto* particles = scriptrt::NewArray<ApiParticleSystem::Particle>(4);
    ASSERT_EQ(api->GetParticles(particles), 2);
    const ApiParticleSystem::Particle& record = (*particles)[1];
    EXPECT_FLOAT_EQ(record.get_startLifetime(), 2.0f);
    EXPECT_FLOAT_EQ(record.get_remainingLifetime(), 1.0f);
    EXPECT_EQ(record.m_StartSize.z, 0.5f);
    EXPECT_EQ(record.m_AxisOfRotation.y, 1.0f);
    EXPECT_EQ(record.m_RandomSeed, 7u);
    EXPECT_EQ(api->GetParticles(scriptrt::NewArray<ApiParticleSystem::Particle>(1)), 1);
}
} // namespace particlenativetests
