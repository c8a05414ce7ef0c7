// The physics kit's reader of cooked meshes over outside bytes (cooked collision data stored with a
// mesh). The first byte picks a triangle mesh or a convex mesh; a mesh that is read is put in a
// scene and hit by rays through and around it, so that its bounds, tree and polygons are walked; bytes
// it takes must pass the kit's quiet format test too.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "Fuzz/FuzzEngine.h"
#include "Shims/PhysicsKit/Actors.h"
#include "Shims/PhysicsKit/Cooking.h"
#include "Shims/PhysicsKit/Foundation.h"
#include "Shims/PhysicsKit/Material.h"
#include "Shims/PhysicsKit/Meshes.h"
#include "Shims/PhysicsKit/Physics.h"
#include "Shims/PhysicsKit/Scene.h"
#include "Shims/PhysicsKit/Streams.h"
#include "Shims/PhysicsKit/Tasks.h"

namespace
{
using namespace physkit;

class CookedMeshFuzzAllocator final : public AllocatorCallback
{
public:
    void* Allocate(size_t size, const char*, const char*, int) override
    {
        return std::aligned_alloc(16, (size + 15) & ~size_t(15));
    }
    void Deallocate(void* block) override { std::free(block); }
};

class CookedMeshFuzzErrors final : public ErrorCallback
{
public:
    void ReportError(ErrorCode, const char*, const char*, int) override {}
};

class CookedMeshFuzzDispatcher final : public CpuDispatcher
{
public:
    void SubmitTask(BaseTask& task) override
    {
        task.Run();
        task.Release();
    }
    uint32_t GetWorkerCount() const override { return 0; }
};

class CookedMeshFuzzStream final : public InputStream
{
public:
    CookedMeshFuzzStream(const uint8_t* data, size_t size) : m_Data(data), m_Size(size) {}
    uint32_t Read(void* destination, uint32_t count) override
    {
        const size_t available = std::min<size_t>(count, m_Size - m_Position);
        std::copy(m_Data + m_Position, m_Data + m_Position + available, static_cast<uint8_t*>(destination));
        m_Position += available;
        return static_cast<uint32_t>(available);
    }

private:
    const uint8_t* m_Data;
    size_t m_Size;
    size_t m_Position = 0;
};

CookedMeshFuzzAllocator s_CookedMeshAllocator;
CookedMeshFuzzErrors s_CookedMeshErrors;
CookedMeshFuzzDispatcher s_CookedMeshDispatcher;
Physics* s_CookedMeshPhysics = nullptr;
Scene* s_CookedMeshScene = nullptr;
Material* s_CookedMeshMaterial = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    InitializeEngineForFuzzing();
    Foundation* foundation = CreateFoundation(kVersion, s_CookedMeshAllocator, s_CookedMeshErrors);
    s_CookedMeshPhysics = CreatePhysics(kVersion, *foundation, TolerancesScale());
    SceneDesc desc(s_CookedMeshPhysics->GetTolerancesScale());
    desc.cpuDispatcher = &s_CookedMeshDispatcher;
    s_CookedMeshScene = s_CookedMeshPhysics->CreateScene(desc);
    s_CookedMeshMaterial = s_CookedMeshPhysics->CreateMaterial(0.5f, 0.5f, 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    CookedMeshFuzzStream stream(data + 1, size - 1);
    const bool convex = (data[0] & 1) != 0;
    TriangleMesh* triangles = convex ? nullptr : s_CookedMeshPhysics->CreateTriangleMesh(stream);
    ConvexMesh* hull = convex ? s_CookedMeshPhysics->CreateConvexMesh(stream) : nullptr;
    if (!triangles && !hull)
        return 0;
    // The quiet format test callers use before reading never turns away bytes the reader takes.
    if (!IsKitCookedData(data + 1, size - 1))
        std::abort();
    RigidStatic* actor = s_CookedMeshPhysics->CreateRigidStatic(Transform());
    if (triangles)
        actor->CreateShape(TriangleMeshGeometry(triangles), *s_CookedMeshMaterial);
    else
        actor->CreateShape(ConvexMeshGeometry(hull), *s_CookedMeshMaterial);
    s_CookedMeshScene->AddActor(*actor);
    const Vec3 directions[] = {Vec3(1, 0, 0), Vec3(0, -1, 0), Vec3(0.6f, 0.48f, 0.64f)};
    for (const Vec3& direction : directions)
    {
        RaycastBuffer hit;
        (void)s_CookedMeshScene->Raycast(direction * -100.0f, direction, 1000.0f, hit, kHitDefault | kHitMeshBothSides);
    }
    SweepBuffer sweep;
    (void)s_CookedMeshScene->Sweep(SphereGeometry(0.5f), Transform(Vec3(0, 50, 0)), Vec3(0, -1, 0), 100.0f, sweep);
    actor->Release();
    if (triangles)
        triangles->Release();
    if (hull)
        hull->Release();
    return 0;
}
