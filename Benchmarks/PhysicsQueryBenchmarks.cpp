/*
 * One seeded set of rays is sent through a grid of boxes by four routes, and the hits are counted.
 * The scripted and manager benchmarks share PhysicsQueryBenchScene, which starts physics, then the
 * engine, then adds a collider per box; the Bullet benchmark builds its own collision world from
 * the same positions. Set-up stays ahead of the timed loop. Each benchmark reports hits per pass
 * as a counter, so the two of a pair can be checked for giving the same answers.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include <btBulletCollisionCommon.h>

#include "Benchmarks/ScriptingApiBenchEngine.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "ScriptingAPI/Physics/Physics.h"

// 10,000 closest-hit raycasts against 1,000 unit boxes, as a script asks them (Physics.Raycast: the API,
// its native, the physics manager, the kit) beside the same rays on a Bullet collision world called
// directly. Both answer the nearest hit with its point, normal and distance.
namespace
{
constexpr int kPhysicsQueryBoxes = 1000;
constexpr int kPhysicsQueryRays = 10000;
constexpr float kPhysicsQueryReach = 50.0f;

struct PhysicsQueryRay
{
    Vector3f origin, direction;
};

// The decimal digits of the index pick the cell, 3 units apart: index 38 gives (24, 9, 0), and 999
// the far corner (27, 27, 27).
Vector3f PhysicsQueryBoxPosition(int index)
{
    return Vector3f(3.0f * static_cast<float>(index % 10), 3.0f * static_cast<float>((index / 10) % 10),
                    3.0f * static_cast<float>(index / 100));
}

std::vector<PhysicsQueryRay> PhysicsQueryRays()
{
    std::mt19937 random(17);
    std::uniform_real_distribution<float> position(-5.0f, 32.0f), direction(-1.0f, 1.0f);
    std::vector<PhysicsQueryRay> rays;
    while (rays.size() < kPhysicsQueryRays)
    {
        const Vector3f d(direction(random), direction(random), direction(random));
        // Vectors too short to normalise well are drawn again and not counted, so exactly 10,000
        // rays of unit direction come back.
        if (Magnitude(d) < 0.1f)
            continue;
        rays.push_back({Vector3f(position(random), position(random), position(random)), Normalize(d)});
    }
    return rays;
}

// The kit started with physics settings in their slot, for as long as it lives.
class PhysicsQueryBenchPhysics
{
public:
    PhysicsQueryBenchPhysics()
    {
        // The class is initialised before its object is produced, and the manager goes into its
        // slot before the scene adds colliders.
        PhysicsManager::InitializeClass();
        m_Manager = static_cast<PhysicsManager*>(
            Object::Produce(&TypeOf::PhysicsManager, 0, kMemDefault, kCreateObjectDefault));
        SetManagerByIndex(ManagerContext::kPhysicsManager, m_Manager);
    }
    ~PhysicsQueryBenchPhysics()
    {
        // The manager goes first, while the class set-up it was made under still stands.
        DestroyAndFreeObject(m_Manager);
        PhysicsManager::CleanupClass();
    }
    // The destructor destroys m_Manager, so a copy would destroy the same manager twice.
    PhysicsQueryBenchPhysics(const PhysicsQueryBenchPhysics&) = delete;
    PhysicsQueryBenchPhysics& operator=(const PhysicsQueryBenchPhysics&) = delete;

private:
    PhysicsManager* m_Manager = nullptr;
};

// The engine with the API bound and the boxes standing as colliders; the boxes go before the kit stops.
class PhysicsQueryBenchScene
{
public:
    PhysicsQueryBenchScene()
    {
        for (int index = 0; index < kPhysicsQueryBoxes; ++index)
        {
            Transform& transform = m_Engine.MakeRoot();
            // The box is placed before it gets its collider, so the collider is added at its final
            // position and needs no later move.
            transform.SetPosition(PhysicsQueryBoxPosition(index));
            // No size is set, so the comparison rests on a new BoxCollider being a unit cube, to
            // match the half extents of 0.5 given to Bullet.
            AddComponentInternal(transform.GetGameObject(), TypeOf::BoxCollider.persistentTypeID);
        }
    }

private:
    // Declared before m_Engine, so it is built first and destroyed last. Swapping the two would
    // stop physics while the engine's colliders still exist.
    PhysicsQueryBenchPhysics m_Physics;
    ScriptingApiBoundEngine m_Engine;
};

void BM_ScriptedPhysicsRaycasts(benchmark::State& state)
{
    PhysicsQueryBenchScene scene;
    const std::vector<PhysicsQueryRay> rays = PhysicsQueryRays();
    int hits = 0;
    for (auto _ : state)
    {
        for (const PhysicsQueryRay& ray : rays)
        {
            VantoEngine::RaycastHit hit;
            const VantoEngine::Vector3 origin{ray.origin.x, ray.origin.y, ray.origin.z};
            const VantoEngine::Vector3 direction{ray.direction.x, ray.direction.y, ray.direction.z};
            hits += VantoEngine::Physics::Raycast(origin, direction, &hit, kPhysicsQueryReach) ? 1 : 0;
        }
    }
    benchmark::DoNotOptimize(hits);
    // hits adds up over all passes, so dividing by the passes gives the hits of one: 3 passes with
    // 2,000 hits each give 6000 / 3 = 2000.
    state.counters["hits"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * kPhysicsQueryRays);
}
BENCHMARK(BM_ScriptedPhysicsRaycasts)->Unit(benchmark::kMillisecond);

void BM_BulletCollisionWorldRaycasts(benchmark::State& state)
{
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btCollisionWorld world(&dispatcher, &broadphase, &configuration);
    // One shape serves all objects, as they differ only in their transforms.
    btBoxShape box(btVector3(0.5f, 0.5f, 0.5f));
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    for (int index = 0; index < kPhysicsQueryBoxes; ++index)
    {
        const Vector3f p = PhysicsQueryBoxPosition(index);
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(&box);
        object->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
        world.addCollisionObject(object.get());
        objects.push_back(std::move(object));
    }
    // No simulation step runs here, so the bounds that rayTest relies on are brought up to date
    // once by hand.
    world.updateAabbs();
    const std::vector<PhysicsQueryRay> rays = PhysicsQueryRays();
    int hits = 0;
    for (auto _ : state)
    {
        for (const PhysicsQueryRay& ray : rays)
        {
            const btVector3 from(ray.origin.x, ray.origin.y, ray.origin.z);
            const btVector3 to =
                from + btVector3(ray.direction.x, ray.direction.y, ray.direction.z) * kPhysicsQueryReach;
            // Made anew for each ray, because it carries the closest fraction found, which would
            // cut later rays short.
            btCollisionWorld::ClosestRayResultCallback hit(from, to);
            world.rayTest(from, to, hit);
            hits += hit.hasHit() ? 1 : 0;
        }
    }
    benchmark::DoNotOptimize(hits);
    state.counters["hits"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * kPhysicsQueryRays);
    // objects is declared after world and so destroyed before it; the world has to drop its
    // pointers first.
    for (auto& object : objects)
        world.removeCollisionObject(object.get());
}
BENCHMARK(BM_BulletCollisionWorldRaycasts)->Unit(benchmark::kMillisecond);
// 10,000 all-hits raycasts over the same boxes: as a script asks them (Physics.RaycastAll: the API, its native
// with the direction made unit length and the managed hit array, the manager) beside the same rays asked of
// the physics manager directly.
void BM_ScriptedPhysicsRaycastAll(benchmark::State& state)
{
    PhysicsQueryBenchScene scene;
    const std::vector<PhysicsQueryRay> rays = PhysicsQueryRays();
    size_t hits = 0;
    for (auto _ : state)
    {
        for (const PhysicsQueryRay& ray : rays)
        {
            const VantoEngine::Vector3 origin{ray.origin.x, ray.origin.y, ray.origin.z};
            const VantoEngine::Vector3 direction{ray.direction.x, ray.direction.y, ray.direction.z};
            // Adds the number of boxes along the ray, not 1 per ray. Length() is called on the
            // result directly, so a ray without hits must still yield an array, an empty one.
            hits += VantoEngine::Physics::RaycastAll(origin, direction, kPhysicsQueryReach)->Length();
        }
    }
    benchmark::DoNotOptimize(hits);
    state.counters["hits"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * kPhysicsQueryRays);
}
BENCHMARK(BM_ScriptedPhysicsRaycastAll)->Unit(benchmark::kMillisecond);

void BM_ManagerRaycastAll(benchmark::State& state)
{
    PhysicsQueryBenchScene scene;
    PhysicsManager& manager = GetPhysicsManager();
    const std::vector<PhysicsQueryRay> rays = PhysicsQueryRays();
    size_t hits = 0;
    for (auto _ : state)
    {
        // The rays already have unit directions from PhysicsQueryRays, so they can go to the
        // manager without the normalising the scripted route does.
        for (const PhysicsQueryRay& ray : rays)
            hits += manager.RaycastAll(ray.origin, ray.direction, kPhysicsQueryReach, -5, 0).size();
    }
    benchmark::DoNotOptimize(hits);
    state.counters["hits"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * kPhysicsQueryRays);
}
BENCHMARK(BM_ManagerRaycastAll)->Unit(benchmark::kMillisecond);
} // namespace
