#pragma once

// A small world for particle tests: the particle class started as the player starts it, a time manager,
// a physics stand-in whose gravity is (0, -10, 0), and particle systems on game objects made in code,
// destroyed after each test. Frames are run with a fixed delta through the begin and end hooks.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Interfaces/IPhysics.h"
#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/GameObjectTestSupport.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/TransformTestSupport.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemRegistry.h"
#include "Runtime/Time/TimeManager.h"

namespace particletests
{
inline constexpr float kTestGravity = -10.0f;
// The fixed frame the emission tests run at.
inline constexpr float kTestFrame = 1.0f / 30.0f;

class ParticleTestPhysics final : public IPhysics
{
public:
    Vector3f GetGravity() override { return Vector3f(0.0f, kTestGravity, 0.0f); }
};

// Particles placed by hand: emission comes with the emission module, so tests fill the store through
// the system's own reservation, as emission does.
inline void AddParticles(ParticleSystem& system, size_t count, float lifetime, float startAge = 0.0f,
                         uint32_t firstSeed = 1)
{
    size_t request = count;
    size_t oldCount = 0;
    const size_t firstNew = system.ReserveParticles(request, oldCount);
    ParticleStore& store = system.GetStore();
    for (size_t k = 0; k < request; ++k)
    {
        const size_t i = firstNew + k;
        store.positionX[i] = store.positionY[i] = store.positionZ[i] = 0.0f;
        store.velocityX[i] = store.velocityY[i] = store.velocityZ[i] = 0.0f;
        store.animatedVelocityX[i] = store.animatedVelocityY[i] = store.animatedVelocityZ[i] = 0.0f;
        store.rotationZ[i] = 0.0f;
        store.sizeX[i] = 1.0f;
        store.color[i] = 0xFFFFFFFFu;
        store.randomSeed[i] = firstSeed + static_cast<uint32_t>(k);
        store.age[i] = startAge;
        store.lifetimeRate[i] = 1.0f / lifetime;
    }
    ParticleSystem::CompactEmitted(store, firstNew, oldCount, request);
}

class ParticleWorldTest : public TransformTestBase
{
protected:
    void SetUp() override
    {
        TransformTestBase::SetUp();
        ParticleSystem::InitializeClass();
        GetMessageHandler().ResolveCallbacks();
        m_Time = static_cast<TimeManager*>(Object::Produce(&TypeOf::TimeManager, 0, kMemTest, kCreateObjectDefault));
        SetManagerByIndex(ManagerContext::kTimeManager, m_Time);
        m_PreviousPhysics = GetIPhysics();
        SetIPhysics(&m_Physics);
    }

    void TearDown() override
    {
        ParticleSystem::SyncJobs(true);
        TransformTestBase::TearDown();
        for (const int32_t instanceID : m_Detached)
            if (Object* object = FindObjectInRegistry(instanceID))
                DestroyAndFreeObject(object);
        ParticleSystem::CleanupClass();
        SetIPhysics(m_PreviousPhysics);
        SetManagerByIndex(ManagerContext::kTimeManager, nullptr);
        DestroyAndFreeObject(m_Time);
    }

    // A system on a new active game object, reset and awoken as a component added at run time is:
    // it plays at once (play on awake) and is registered.
    ParticleSystem& MakeSystem(const char* name = "Particles")
    {
        GameObject& gameObject = MakeObject(name);
        EngineString error;
        Vanto::Component* component = AddComponentInternal(gameObject, TypeOf::ParticleSystem.persistentTypeID, &error);
        EXPECT_NE(nullptr, component) << error.c_str();
        return *static_cast<ParticleSystem*>(component);
    }

    // A system attached to nothing and never awoken: a new component as construction leaves it.
    ParticleSystem& MakeDetachedSystem()
    {
        auto* system =
            static_cast<ParticleSystem*>(Object::Produce(&TypeOf::ParticleSystem, 0, kMemTest, kCreateObjectDefault));
        m_Detached.push_back(system->GetInstanceID());
        return *system;
    }

    // One frame through the two hooks.
    static void RunFrame(float dt)
    {
        ParticleSystem::BeginUpdate(dt);
        ParticleSystem::EndUpdateAll();
    }

    static const dynamic_array<ParticleSystem*>& Registered() { return GetParticleSystemRegistry()->systems; }

    TimeManager* m_Time = nullptr;
    ParticleTestPhysics m_Physics;
    IPhysics* m_PreviousPhysics = nullptr;
    std::vector<int32_t> m_Detached;
};
} // namespace particletests
