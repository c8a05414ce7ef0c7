// One frame of particle collisions: 10,000 particles, half of them reaching a floor plane, through the collision
// module against the same test written as a plain loop over the particle arrays; and the same particles among 100
// box colliders (5 × 1 × 5, a quarter of the field), through the module (one batched query for all particles)
// against one closest-hit raycast per particle along its step. Each iteration first puts the particles back where they
// were, in every case alike.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Interfaces/IRaycast.h"
#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/GameObjectTestSupport.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransformChangeDispatch.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemRegistry.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/PhysicsManager.h"

namespace
{
constexpr size_t kCollisionParticles = 10000;
// Laid out by the constructor as ten columns (k % 10) and rows (k / 10) spaced 10 apart, so the
// count, the spacing and the 100 x 100 particle grid have to change together.
constexpr int kCollisionBoxes = 100;
// Shared by the module's update and by the raycast loop, which steps each particle back by the
// same time; different values would make the two cases cover different paths.
constexpr float kCollisionStep = 1.0f / 30.0f;

// The particle class and the physics kit with its settings, a system of 10,000 particles in world space on rows
// over the ground and the boxes, each falling 0.2 this step, and the floor transform.
class ParticleCollisionBenchWorld
{
public:
    explicit ParticleCollisionBenchWorld(bool boxes)
    {
        EnsureGameObjectClassesInitialized();
        if (TransformChangeDispatch::Get() == nullptr)
            TransformChangeDispatch::InitializeClass();
        ParticleSystem::InitializeClass();
        Collider::InitializeClass();
        PhysicsManager::InitializeClass();
        m_Manager = static_cast<PhysicsManager*>(
            Object::Produce(&TypeOf::PhysicsManager, 0, kMemDefault, kCreateObjectDefault));
        SetManagerByIndex(ManagerContext::kPhysicsManager, m_Manager);
        if (boxes)
            for (int k = 0; k < kCollisionBoxes; ++k)
            {
                GameObject& box = CreateGameObject("Box", {"Transform"});
                // Box 37 stands at x = 75, z = 35. A height of 1 centred at 0.5 puts the top face
                // at y = 1, and a width of 5 covers five of every ten grid columns and rows, hence
                // a quarter of the field.
                box.QueryTransform()->SetPosition(Vector3f(10.0f * static_cast<float>(k % 10) + 5.0f, 0.5f,
                                                           10.0f * static_cast<float>(k / 10) + 5.0f));
                static_cast<BoxCollider*>(AddComponentInternal(box, TypeOf::BoxCollider.persistentTypeID))
                    ->SetSize(Vector3f(5.0f, 1.0f, 5.0f));
                m_Objects.push_back(&box);
            }
        // The floor has no collider; it only supplies the transform for collision plane 0. The
        // plain loop writes the same plane out by hand as y = 0, so moving this object would make
        // the two plane benchmarks disagree.
        m_Floor = &CreateGameObject("Floor", {"Transform"});
        m_Objects.push_back(m_Floor);
        GameObject& particles = CreateGameObject("Particles", {"Transform"});
        m_Objects.push_back(&particles);
        EngineString error;
        m_System = static_cast<ParticleSystem*>(
            AddComponentInternal(particles, TypeOf::ParticleSystem.persistentTypeID, &error));
        m_System->Stop(kParticleStopEmittingAndClear);
        m_System->GetSettings().moveWithTransform = kParticleWorldSpace;
        m_System->GetInitialModule().maxNumParticles = static_cast<int32_t>(kCollisionParticles);
        CollisionModule& collision = m_System->GetCollisionModule();
        collision.enabled = true;
        // Plane mode tests the floor transform, world mode the box colliders. The choice also
        // decides the particle heights below.
        collision.type = boxes ? CollisionModule::kWorld : CollisionModule::kPlanes;
        collision.planes[0] = m_Floor->QueryTransform();
        size_t request = kCollisionParticles;
        size_t oldCount = 0;
        // Use request and oldCount only after this call: the fill loop and CompactEmitted both
        // work from the values it leaves in them.
        const size_t first = m_System->ReserveParticles(request, oldCount);
        ParticleStore& store = m_System->GetStore();
        for (size_t i = first; i < first + request; ++i)
        {
            // A 100 × 100 grid over the boxes' field: every other particle has just reached the floor, or (with
            // boxes, a quarter of the field) the top face y = 1 of the box under it.
            store.positionX[i] = static_cast<float>(i % 100);
            // With size 0.2 the radius is 0.1, so a centre 0.05 above the surface already overlaps
            // it. Particles at 3.0 stay clear of the floor and the boxes alike. The parity of i is
            // that of the column, so whole columns hit or miss together.
            store.positionY[i] = (i % 2 == 0) ? (boxes ? 1.05f : 0.05f) : 3.0f;
            store.positionZ[i] = static_cast<float>(i / 100);
            store.velocityX[i] = 0.5f;
            // At 1/30 s per step this is a fall of 0.2, so a particle now at 1.05 was at 1.25
            // before the step, above the box top.
            store.velocityY[i] = -6.0f;
            store.velocityZ[i] = 0.0f;
            store.animatedVelocityX[i] = store.animatedVelocityY[i] = store.animatedVelocityZ[i] = 0.0f;
            store.sizeX[i] = 0.2f;
            store.color[i] = 0xFFFFFFFFu;
            store.randomSeed[i] = static_cast<uint32_t>(i);
            store.age[i] = 10.0f;
            store.lifetimeRate[i] = 0.001f;
        }
        ParticleSystem::CompactEmitted(store, first, oldCount, request);
        // Taken after CompactEmitted, so that the snapshot matches the final layout that Restore
        // writes back into.
        m_Saved = Save();
        collision.PreparePlanes(m_System->GetPlayState());
    }

    ~ParticleCollisionBenchWorld()
    {
        // The play state is reached through m_System, a component of one of m_Objects, so the
        // planes have to be freed before the loop below destroys those objects. The manager
        // follows the objects, and the classes are cleaned up last.
        CollisionModule::FreePlanes(m_System->GetPlayState());
        ParticleSystem::SyncJobs(true);
        for (GameObject* gameObject : m_Objects)
            DestroyGameObjectHierarchy(*gameObject);
        DestroyAndFreeObject(m_Manager);
        PhysicsManager::CleanupClass();
        ParticleSystem::CleanupClass();
    }
    // The destructor destroys the objects and the manager through plain pointers, so a copy would
    // destroy them a second time.
    ParticleCollisionBenchWorld(const ParticleCollisionBenchWorld&) = delete;
    ParticleCollisionBenchWorld& operator=(const ParticleCollisionBenchWorld&) = delete;

    // Puts back positions and velocities only; sizes, ages and the other arrays keep whatever an
    // iteration left in them. The store must still hold at least as many particles as were saved,
    // since std::copy does not check the destination. The benchmarks call this inside the timed
    // loop, so its cost is part of every result.
    void Restore()
    {
        ParticleStore& store = m_System->GetStore();
        std::copy(m_Saved[0].begin(), m_Saved[0].end(), store.positionX.begin());
        std::copy(m_Saved[1].begin(), m_Saved[1].end(), store.positionY.begin());
        std::copy(m_Saved[2].begin(), m_Saved[2].end(), store.positionZ.begin());
        std::copy(m_Saved[3].begin(), m_Saved[3].end(), store.velocityX.begin());
        std::copy(m_Saved[4].begin(), m_Saved[4].end(), store.velocityY.begin());
        std::copy(m_Saved[5].begin(), m_Saved[5].end(), store.velocityZ.begin());
    }

    ParticleSystem& System() { return *m_System; }

private:
    // The order of the arrays here, positions x, y, z and then velocities x, y, z, is what the
    // fixed indices in Restore rely on.
    std::vector<std::vector<float>> Save() const
    {
        const ParticleStore& store = m_System->GetStore();
        std::vector<std::vector<float>> saved;
        for (const dynamic_array<float>* array : {&store.positionX, &store.positionY, &store.positionZ,
                                                  &store.velocityX, &store.velocityY, &store.velocityZ})
            saved.emplace_back(array->begin(), array->end());
        return saved;
    }

    PhysicsManager* m_Manager = nullptr;
    ParticleSystem* m_System = nullptr;
    GameObject* m_Floor = nullptr;
    std::vector<GameObject*> m_Objects;
    std::vector<std::vector<float>> m_Saved;
};

// Reflects particle i about the plane through contact with normal n, keeping its speed (bounce 1, dampen 0).
void ReflectParticle(ParticleStore& store, size_t i, const Vector3f& n, const Vector3f& contact)
{
    const Vector3f x(store.positionX[i], store.positionY[i], store.positionZ[i]);
    const Vector3f v(store.velocityX[i], store.velocityY[i], store.velocityZ[i]);
    const Vector3f e = x - contact;
    // Since contact + e is x again, this moves the particle by twice its depth along n, which must
    // have unit length. For the floor, a contact centre at y = 0.1 and a particle at 0.05 give a
    // depth of -0.05 and a new height of 0.15; the velocity below turns from -6 to 6.
    const Vector3f placed = contact + e - n * (2.0f * Dot(e, n));
    const Vector3f bounced = v - n * (2.0f * Dot(v, n));
    store.positionX[i] = placed.x, store.positionY[i] = placed.y, store.positionZ[i] = placed.z;
    store.velocityX[i] = bounced.x, store.velocityY[i] = bounced.y, store.velocityZ[i] = bounced.z;
}

void RunModule(benchmark::State& state, bool boxes)
{
    ParticleCollisionBenchWorld world(boxes);
    ParticleSystem& system = world.System();
    // Kept outside the loop and cleared per iteration, so the counter reports what the last update
    // alone left in it.
    dynamic_array<int32_t> collided(kMemTempAlloc);
    for (auto _ : state)
    {
        world.Restore();
        collided.clear();
        // The module is called directly, not through a whole system update, so the time covers the
        // collision work and the restore but no ageing or movement.
        system.GetCollisionModule().Update(system.GetSettings(), system.GetPlayState(), system.GetStore(), 0,
                                           kCollisionStep, collided);
    }
    state.counters["collisions"] = static_cast<double>(collided.size());
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kCollisionParticles));
}

void BM_ParticleCollisionPlaneModule(benchmark::State& state)
{
    RunModule(state, false);
}
BENCHMARK(BM_ParticleCollisionPlaneModule)->Unit(benchmark::kMicrosecond);

// The floor y = 0 as a user would test it: every particle, its radius, the contact, the reflection.
void BM_ParticleCollisionPlanePlainLoop(benchmark::State& state)
{
    ParticleCollisionBenchWorld world(false);
    ParticleStore& store = world.System().GetStore();
    const Vector3f n(0.0f, 1.0f, 0.0f);
    const float distance = 0.0f;
    size_t collisions = 0;
    for (auto _ : state)
    {
        world.Restore();
        collisions = 0;
        for (size_t i = 0; i < store.GetCount(); ++i)
        {
            const Vector3f x(store.positionX[i], store.positionY[i], store.positionZ[i]);
            const Vector3f v(store.velocityX[i], store.velocityY[i], store.velocityZ[i]);
            const float r = store.sizeX[i] * 0.5f;
            // Signed distance of the centre from the plane; with this normal and distance it is
            // simply the height y.
            const float w = Dot(n, x) + distance;
            const float approach = Dot(n, v);
            // A centre farther away than its radius does not touch. The zero test protects the
            // division below from motion parallel to the plane.
            if (w > r || approach == 0.0f)
                continue;
            // Slides the centre along its velocity to where it is exactly one radius from the
            // plane. With w = 0.05, r = 0.1 and approach = -6 the time is -0.00833 s, so the
            // contact lies back at y = 0.1.
            ReflectParticle(store, i, n, x + v * (-(w - r) / approach));
            ++collisions;
        }
    }
    state.counters["collisions"] = static_cast<double>(collisions);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kCollisionParticles));
}
BENCHMARK(BM_ParticleCollisionPlanePlainLoop)->Unit(benchmark::kMicrosecond);

void BM_ParticleCollisionBoxesModule(benchmark::State& state)
{
    RunModule(state, true);
}
BENCHMARK(BM_ParticleCollisionBoxesModule)->Unit(benchmark::kMicrosecond);

// The boxes as a user would meet them: one closest-hit raycast per particle from where it was along its step.
void BM_ParticleCollisionBoxesRaycastEach(benchmark::State& state)
{
    ParticleCollisionBenchWorld world(true);
    ParticleStore& store = world.System().GetStore();
    IRaycast& raycast = *GetIRaycast();
    size_t collisions = 0;
    for (auto _ : state)
    {
        world.Restore();
        collisions = 0;
        for (size_t i = 0; i < store.GetCount(); ++i)
        {
            const Vector3f x(store.positionX[i], store.positionY[i], store.positionZ[i]);
            const Vector3f v(store.velocityX[i], store.velocityY[i], store.velocityZ[i]);
            const float r = store.sizeX[i] * 0.5f;
            // The stored position is the end of the step, so the ray starts one step earlier: from
            // y = 1.05 back to 1.25.
            const Vector3f start = x - v * kCollisionStep;
            const float length = Magnitude(v) * kCollisionStep;
            RaycastHit hit;
            // The ray follows the centre, so it is lengthened by the radius to catch a surface
            // that only the particle's edge reaches. Here it is about 0.2007 + 0.1 long, and the
            // box top is met after about 0.251. Dividing by the speed needs a moving particle,
            // which the restored velocities guarantee.
            if (!raycast.Raycast(Ray(start, v / Magnitude(v)), -1, 1, hit, length + r))
                continue;
            // ReflectParticle expects the centre at contact, not the touched point, so the hit is
            // moved out by one radius: from y = 1 to 1.1.
            ReflectParticle(store, i, hit.normal, hit.point + hit.normal * r);
            ++collisions;
        }
    }
    // Columns 4 and 6 over five rows hit each box, ten particles per box and 1,000 in all.
    state.counters["collisions"] = static_cast<double>(collisions);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kCollisionParticles));
}
BENCHMARK(BM_ParticleCollisionBoxesRaycastEach)->Unit(benchmark::kMicrosecond);
} // namespace
