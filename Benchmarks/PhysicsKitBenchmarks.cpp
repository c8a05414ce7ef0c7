/*
 * Each kit operation is timed next to the same operation in Bullet, and both take their input from
 * shared position functions, seeded generators and one map mesh, so the two figures cover equal
 * work. PhysicsKitBenchWorld and BulletBenchWorld hold the set-up and tear-down of their side; a
 * benchmark that needs a world fills it before its timed loop. The query benchmarks sum their hits
 * and pass the sum to DoNotOptimize, which keeps the compiler from dropping the casts.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>
#include <btBulletDynamicsCommon.h>

#include "Shims/PhysicsKit/Actors.h"
#include "Shims/PhysicsKit/Cooking.h"
#include "Shims/PhysicsKit/Foundation.h"
#include "Shims/PhysicsKit/Material.h"
#include "Shims/PhysicsKit/Meshes.h"
#include "Shims/PhysicsKit/Physics.h"
#include "Shims/PhysicsKit/Scene.h"
#include "Shims/PhysicsKit/Streams.h"
#include "Shims/PhysicsKit/Tasks.h"

// The physics kit's stand-in beside Bullet called directly, doing the same work: 1,000 closest-hit
// raycasts against 1,000 boxes, and one fixed step of 500 boxes resting on a ground (kept awake, so
// that the step does its contact work). Both sides use one DBVT broadphase, Bullet's sequential
// impulse solver with 4 iterations and the same boxes; the kit runs its step task inline. The map's
// collision mesh: cooking a 10,000-triangle mesh and reading it back beside building Bullet's BVH
// triangle mesh over the same triangles, and 1,000 sphere casts (radius 0.04, as the camera picks)
// against it beside Bullet's convex sweep on that BVH mesh.
namespace
{
using namespace physkit;

constexpr int kPhysicsKitBoxes = 1000;
constexpr int kPhysicsKitRays = 1000;
constexpr int kPhysicsKitRestingSide = 25; // 25 × 20 boxes
constexpr float kPhysicsKitStep = 0.02f;

class PhysicsKitBenchAllocator final : public AllocatorCallback
{
public:
    // std::aligned_alloc wants a size that is a multiple of the alignment, so the size is rounded
    // up to the next 16: 20 becomes 35 & ~15 = 32. Deallocate returns the block with the matching
    // std::free.
    void* Allocate(size_t size, const char*, const char*, int) override
    {
        return std::aligned_alloc(16, (size + 15) & ~size_t(15));
    }
    void Deallocate(void* block) override { std::free(block); }
};

class PhysicsKitBenchErrors final : public ErrorCallback
{
public:
    void ReportError(ErrorCode, const char*, const char*, int) override {}
};

class PhysicsKitInlineDispatcher final : public CpuDispatcher
{
public:
    // Runs the task to its end on the calling thread, so no thread hand-over enters the figures.
    // Release comes after Run, so the task is still held while it works.
    void SubmitTask(BaseTask& task) override
    {
        task.Run();
        task.Release();
    }
    uint32_t GetWorkerCount() const override { return 0; }
};

struct PhysicsKitRay
{
    Vec3 origin, direction;
};

// Lays out a 10 × 10 × 10 grid, x from the ones digit, y from the tens, z from the hundreds: index
// 457 gives (21, 15, 12). Unit boxes 3 apart leave gaps of 2.
Vec3 PhysicsKitBoxPosition(int index)
{
    return Vec3(3.0f * (index % 10), 3.0f * ((index / 10) % 10), 3.0f * (index / 100));
}

// The fixed seed gives both sides the same rays. Origins reach a little beyond the grid, which
// spans -0.5 to 27.5.
std::vector<PhysicsKitRay> PhysicsKitRays()
{
    std::mt19937 random(17);
    std::uniform_real_distribution<float> position(-5.0f, 32.0f), direction(-1.0f, 1.0f);
    std::vector<PhysicsKitRay> rays;
    while (rays.size() < kPhysicsKitRays)
    {
        const Vec3 d(direction(random), direction(random), direction(random));
        // A near-zero vector has no dependable direction to normalise, so it is drawn again; only
        // accepted rays count towards the 1,000.
        if (d.Magnitude() < 0.1f)
            continue;
        rays.push_back({Vec3(position(random), position(random), position(random)), d.GetNormalized()});
    }
    return rays;
}

struct PhysicsKitBenchWorld
{
    // Members are initialised in declaration order: the foundation takes the allocator and error
    // callback, physics takes the foundation, the material comes from physics. Moving one above
    // what it uses would hand on an object not yet built.
    PhysicsKitBenchAllocator allocator;
    PhysicsKitBenchErrors errors;
    PhysicsKitInlineDispatcher dispatcher;
    Foundation* foundation = CreateFoundation(kVersion, allocator, errors);
    Physics* physics = CreatePhysics(kVersion, *foundation, TolerancesScale());
    Scene* scene = nullptr;
    Material* material = physics->CreateMaterial(0.6f, 0.6f, 0.0f);
    std::vector<RigidActor*> actors;

    PhysicsKitBenchWorld()
    {
        SceneDesc desc(physics->GetTolerancesScale());
        desc.gravity = Vec3(0, -9.81f, 0);
        desc.cpuDispatcher = &dispatcher;
        scene = physics->CreateScene(desc);
    }
    void AddStatic(const Geometry& geometry, const Transform& pose)
    {
        RigidStatic* actor = physics->CreateRigidStatic(pose);
        actor->CreateShape(geometry, *material);
        scene->AddActor(*actor);
        actors.push_back(actor);
    }
    // Releases in reverse order of dependence: actors before their scene, and the foundation last,
    // since the rest was made from it.
    ~PhysicsKitBenchWorld()
    {
        for (RigidActor* actor : actors)
            actor->Release();
        scene->Release();
        material->Release();
        physics->Release();
        foundation->Release();
    }
};

// Members are destroyed from last to first, so objects go before the shapes they point to, and
// both before the world. The destructor body must therefore take the objects out of the world
// while they still exist.
struct BulletBenchWorld
{
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;

    BulletBenchWorld()
    {
        world.setForceUpdateAllAabbs(false);
        world.setGravity(btVector3(0, -9.81f, 0));
        world.getSolverInfo().m_numIterations = 4;
    }
    ~BulletBenchWorld()
    {
        for (auto& object : objects)
            world.removeCollisionObject(object.get());
    }
    void AddStaticBox(const btVector3& halfExtents, const btVector3& position)
    {
        shapes.push_back(std::make_unique<btBoxShape>(halfExtents));
        auto object = std::make_unique<btCollisionObject>();
        // Shape and transform are set before the object joins the world, because adding it
        // computes its broadphase bounds from both.
        object->setCollisionShape(shapes.back().get());
        object->setWorldTransform(btTransform(btQuaternion::getIdentity(), position));
        world.addCollisionObject(object.get());
        objects.push_back(std::move(object));
    }
    void AddDynamicBox(const btVector3& halfExtents, const btVector3& position)
    {
        shapes.push_back(std::make_unique<btBoxShape>(halfExtents));
        btVector3 inertia;
        shapes.back()->calculateLocalInertia(1, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, shapes.back().get(), inertia);
        info.m_startWorldTransform.setOrigin(position);
        auto body = std::make_unique<btRigidBody>(info);
        // Bullet counts a body as resting when its speeds are strictly below the thresholds; no
        // speed is below 0, so even a still box stays awake.
        body->setSleepingThresholds(0, 0);
        world.addRigidBody(body.get());
        objects.push_back(std::move(body));
    }
};

void BM_PhysicsKitRaycasts(benchmark::State& state)
{
    PhysicsKitBenchWorld kit;
    for (int index = 0; index < kPhysicsKitBoxes; ++index)
        kit.AddStatic(BoxGeometry(Vec3(0.5f, 0.5f, 0.5f)), Transform(PhysicsKitBoxPosition(index)));
    const std::vector<PhysicsKitRay> rays = PhysicsKitRays();
    int hits = 0;
    for (auto _ : state)
    {
        for (const PhysicsKitRay& ray : rays)
        {
            RaycastBuffer hit;
            hits += kit.scene->Raycast(ray.origin, ray.direction, 50.0f, hit) ? 1 : 0;
        }
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations() * kPhysicsKitRays);
}
BENCHMARK(BM_PhysicsKitRaycasts);

void BM_BulletRaycasts(benchmark::State& state)
{
    BulletBenchWorld bullet;
    for (int index = 0; index < kPhysicsKitBoxes; ++index)
    {
        const Vec3 p = PhysicsKitBoxPosition(index);
        bullet.AddStaticBox(btVector3(0.5f, 0.5f, 0.5f), btVector3(p.x, p.y, p.z));
    }
    bullet.world.updateAabbs();
    const std::vector<PhysicsKitRay> rays = PhysicsKitRays();
    int hits = 0;
    for (auto _ : state)
    {
        for (const PhysicsKitRay& ray : rays)
        {
            const btVector3 from(ray.origin.x, ray.origin.y, ray.origin.z);
            // The kit takes a unit direction and a length, Bullet two end points, so the direction
            // is scaled by the same 50.
            const btVector3 to = from + btVector3(ray.direction.x, ray.direction.y, ray.direction.z) * 50.0f;
            // The callback keeps the closest fraction found so far, so each ray needs a new one; a
            // reused one would hide farther hits of later rays.
            btCollisionWorld::ClosestRayResultCallback hit(from, to);
            bullet.world.rayTest(from, to, hit);
            hits += hit.hasHit() ? 1 : 0;
        }
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations() * kPhysicsKitRays);
}
BENCHMARK(BM_BulletRaycasts);

// Height 0.5 puts a unit box's bottom face at y = 0, the top of the ground (centre -0.5, half
// height 0.5). Spacing 1.5 leaves 0.5 between neighbours, so a box touches only the ground: index
// 27 sits at (3, 0.5, 1.5).
Vec3 PhysicsKitRestingPosition(int index)
{
    return Vec3(1.5f * (index % kPhysicsKitRestingSide), 0.5f, 1.5f * (index / kPhysicsKitRestingSide));
}

void BM_PhysicsKitRestingStep(benchmark::State& state)
{
    PhysicsKitBenchWorld kit;
    kit.AddStatic(BoxGeometry(Vec3(30, 0.5f, 30)), Transform(Vec3(20, -0.5f, 15)));
    for (int index = 0; index < 500; ++index)
    {
        RigidDynamic* box = kit.physics->CreateRigidDynamic(Transform(PhysicsKitRestingPosition(index)));
        box->CreateShape(BoxGeometry(Vec3(0.5f, 0.5f, 0.5f)), *kit.material);
        RigidBodyExt::SetMassAndUpdateInertia(*box, 1.0f);
        box->SetSleepThreshold(0);
        kit.scene->AddActor(*box);
        kit.actors.push_back(box);
    }
    // 60 steps of 0.02 s give the boxes 1.2 s to settle, which keeps the first contacts out of the
    // figure.
    for (int settle = 0; settle < 60; ++settle)
    {
        kit.scene->Simulate(kPhysicsKitStep);
        kit.scene->FetchResults(true);
    }
    for (auto _ : state)
    {
        kit.scene->Simulate(kPhysicsKitStep);
        kit.scene->FetchResults(true);
    }
}
BENCHMARK(BM_PhysicsKitRestingStep);

void BM_BulletRestingStep(benchmark::State& state)
{
    BulletBenchWorld bullet;
    bullet.AddStaticBox(btVector3(30, 0.5f, 30), btVector3(20, -0.5f, 15));
    for (int index = 0; index < 500; ++index)
    {
        const Vec3 p = PhysicsKitRestingPosition(index);
        bullet.AddDynamicBox(btVector3(0.5f, 0.5f, 0.5f), btVector3(p.x, p.y, p.z));
    }
    // With 0 as the maximum of substeps Bullet advances by exactly the time given, in one step.
    // Otherwise it would collect time and run steps of its default 1/60 s.
    for (int settle = 0; settle < 60; ++settle)
        bullet.world.stepSimulation(kPhysicsKitStep, 0);
    for (auto _ : state)
        bullet.world.stepSimulation(kPhysicsKitStep, 0);
}
BENCHMARK(BM_BulletRestingStep);

// The map: 100 × 50 quads of rolling ground, 10,000 triangles.
constexpr int kMapQuadsX = 100;
constexpr int kMapQuadsZ = 50;
constexpr int kMapSphereCasts = 1000;
constexpr float kMapSphereRadius = 0.04f;

// A grid of 101 × 51 vertices, 0.5 apart, covers x from 0 to 50 and z from 0 to 25, with heights
// within ±0.3.
struct PhysicsKitMapMesh
{
    std::vector<Vec3> vertices;
    std::vector<uint32_t> indices;

    PhysicsKitMapMesh()
    {
        for (int z = 0; z <= kMapQuadsZ; ++z)
            for (int x = 0; x <= kMapQuadsX; ++x)
                vertices.emplace_back(0.5f * x, 0.3f * std::sin(0.2f * x) * std::cos(0.3f * z), 0.5f * z);
        for (int z = 0; z < kMapQuadsZ; ++z)
        {
            for (int x = 0; x < kMapQuadsX; ++x)
            {
                const uint32_t a = static_cast<uint32_t>(z * (kMapQuadsX + 1) + x);
                const uint32_t row = kMapQuadsX + 1;
                // Vertices are stored in rows along x, so a + row is the neighbour in z. For x =
                // 2, z = 1, a is 103 and the triangles are (103, 204, 104) and (104, 204, 205).
                // This winding turns the normals up, towards the casts from above.
                indices.insert(indices.end(), {a, a + row, a + 1, a + 1, a + row, a + row + 1});
            }
        }
    }
    // The description points into the two vectors, so the map must outlive it. One triangle is 3
    // indices of 4 bytes, a stride of 12.
    TriangleMeshDesc Desc() const
    {
        TriangleMeshDesc desc;
        desc.points = {static_cast<uint32_t>(vertices.size()), sizeof(Vec3), vertices.data()};
        desc.triangles = {static_cast<uint32_t>(indices.size() / 3), 3 * sizeof(uint32_t), indices.data()};
        return desc;
    }
};

class PhysicsKitBenchBytes final : public OutputStream, public InputStream
{
public:
    uint32_t Write(const void* source, uint32_t count) override
    {
        const auto* bytes = static_cast<const uint8_t*>(source);
        data.insert(data.end(), bytes, bytes + count);
        return count;
    }
    uint32_t Read(void* destination, uint32_t count) override
    {
        // A read past the end is cut short and the returned count says so: with 10 bytes held and
        // position 8, a request for 4 copies 2, and the next gives 0.
        const uint32_t available = static_cast<uint32_t>(data.size()) - position;
        count = std::min(count, available);
        std::copy(data.begin() + position, data.begin() + position + count, static_cast<uint8_t*>(destination));
        position += count;
        return count;
    }
    std::vector<uint8_t> data;
    uint32_t position = 0;
};

// Builds the mesh from the cooked bytes before the local buffer dies on return. The caller has to
// release the mesh; a failed cook gives null.
TriangleMesh* PhysicsKitCookMap(Cooking& cooking, Physics& physics, const PhysicsKitMapMesh& map)
{
    PhysicsKitBenchBytes bytes;
    if (!cooking.CookTriangleMesh(map.Desc(), bytes))
        return nullptr;
    return physics.CreateTriangleMesh(bytes);
}

// Origins lie over the map's own extent at height 50, so a downward cast of 100 starts above the
// surface and ends well below it.
std::vector<Vec3> PhysicsKitSphereCastOrigins()
{
    std::mt19937 random(29);
    std::uniform_real_distribution<float> x(0.0f, 0.5f * kMapQuadsX), z(0.0f, 0.5f * kMapQuadsZ);
    std::vector<Vec3> origins;
    for (int i = 0; i < kMapSphereCasts; ++i)
        origins.emplace_back(x(random), 50.0f, z(random));
    return origins;
}

void BM_PhysicsKitCookMapMesh(benchmark::State& state)
{
    PhysicsKitBenchWorld kit;
    Cooking* cooking = CreateCooking(kVersion, *kit.foundation, CookingParams(kit.physics->GetTolerancesScale()));
    const PhysicsKitMapMesh map;
    for (auto _ : state)
    {
        TriangleMesh* mesh = PhysicsKitCookMap(*cooking, *kit.physics, map);
        benchmark::DoNotOptimize(mesh);
        mesh->Release();
    }
    cooking->Release();
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(map.indices.size() / 3));
}
BENCHMARK(BM_PhysicsKitCookMapMesh)->Unit(benchmark::kMicrosecond);

void BM_BulletBuildMapBvh(benchmark::State& state)
{
    const PhysicsKitMapMesh map;
    for (auto _ : state)
    {
        // Bullet's array wraps the map's buffers without copying and takes non-const pointers,
        // hence the casts. Starting at the first vertex's x relies on x, y and z being consecutive
        // floats.
        btTriangleIndexVertexArray triangles(static_cast<int>(map.indices.size() / 3),
                                             reinterpret_cast<int*>(const_cast<uint32_t*>(map.indices.data())),
                                             3 * sizeof(uint32_t), static_cast<int>(map.vertices.size()),
                                             const_cast<float*>(&map.vertices[0].x), sizeof(Vec3));
        // The constructor builds the tree, here with quantised bounds; destroying the shape at the
        // end of each pass is timed as well.
        btBvhTriangleMeshShape shape(&triangles, true);
        benchmark::DoNotOptimize(&shape);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(map.indices.size() / 3));
}
BENCHMARK(BM_BulletBuildMapBvh)->Unit(benchmark::kMicrosecond);

void BM_PhysicsKitMapSphereCasts(benchmark::State& state)
{
    PhysicsKitBenchWorld kit;
    Cooking* cooking = CreateCooking(kVersion, *kit.foundation, CookingParams(kit.physics->GetTolerancesScale()));
    const PhysicsKitMapMesh map;
    TriangleMesh* mesh = PhysicsKitCookMap(*cooking, *kit.physics, map);
    kit.AddStatic(TriangleMeshGeometry(mesh), Transform());
    const std::vector<Vec3> origins = PhysicsKitSphereCastOrigins();
    int hits = 0;
    for (auto _ : state)
    {
        for (const Vec3& origin : origins)
        {
            SweepBuffer hit;
            hits += kit.scene->Sweep(SphereGeometry(kMapSphereRadius), Transform(origin), Vec3(0, -1, 0), 100.0f, hit)
                        ? 1
                        : 0;
        }
    }
    benchmark::DoNotOptimize(hits);
    mesh->Release();
    cooking->Release();
    state.SetItemsProcessed(state.iterations() * kMapSphereCasts);
}
BENCHMARK(BM_PhysicsKitMapSphereCasts);

void BM_BulletMapSphereCasts(benchmark::State& state)
{
    const PhysicsKitMapMesh map;
    btTriangleIndexVertexArray triangles(static_cast<int>(map.indices.size() / 3),
                                         reinterpret_cast<int*>(const_cast<uint32_t*>(map.indices.data())),
                                         3 * sizeof(uint32_t), static_cast<int>(map.vertices.size()),
                                         const_cast<float*>(&map.vertices[0].x), sizeof(Vec3));
    btBvhTriangleMeshShape shape(&triangles, true);
    BulletBenchWorld bullet;
    btCollisionObject ground;
    ground.setCollisionShape(&shape);
    bullet.world.addCollisionObject(&ground);
    bullet.world.updateAabbs();
    btSphereShape sphere(kMapSphereRadius);
    const std::vector<Vec3> origins = PhysicsKitSphereCastOrigins();
    int hits = 0;
    for (auto _ : state)
    {
        for (const Vec3& origin : origins)
        {
            const btTransform from(btQuaternion::getIdentity(), btVector3(origin.x, origin.y, origin.z));
            const btTransform to(btQuaternion::getIdentity(), btVector3(origin.x, origin.y - 100.0f, origin.z));
            btCollisionWorld::ClosestConvexResultCallback hit(from.getOrigin(), to.getOrigin());
            bullet.world.convexSweepTest(&sphere, from, to, hit);
            hits += hit.hasHit() ? 1 : 0;
        }
    }
    benchmark::DoNotOptimize(hits);
    // ground is a local declared after bullet, so it is destroyed first and has to leave the world
    // before that.
    bullet.world.removeCollisionObject(&ground);
    state.SetItemsProcessed(state.iterations() * kMapSphereCasts);
}
BENCHMARK(BM_BulletMapSphereCasts);
} // namespace
