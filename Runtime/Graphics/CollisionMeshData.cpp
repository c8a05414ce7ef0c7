/*
 * Makes, caches and gives back a mesh's convex and triangle physics meshes through the IPhysics
 * slot. The read functions and the two request getters drop a stale cache first and then fill only
 * what is needed, so a mesh made from old geometry is not handed out by a request. The module is
 * looked up again at each use, never kept.
 */
#include "Runtime/Graphics/CollisionMeshData.h"

#include "Runtime/Core/Interfaces/IPhysics.h"
#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/Core/Math/Matrix4x4f.h"

namespace
{
// Null stands both for no module and for a failed cook, so callers store the result as it comes
// and a null slot is tried again.
void* CookCollisionMesh(Object& mesh, IPhysics::MeshKind kind)
{
    IPhysics* physics = GetIPhysics();
    return physics != nullptr ? physics->CookMesh(mesh, kind, false, Matrix4x4f::identity, 0, 0.0f) : nullptr;
}
} // namespace

void CollisionMeshData::ReadCooked(const std::vector<uint8_t>& convex, const std::vector<uint8_t>& triangle)
{
    IPhysics* physics = GetIPhysics();
    if (physics == nullptr)
        return;
    // Comes before the new meshes are stored; a later stale check would otherwise throw them away.
    DropIfStale();
    if (!convex.empty())
    {
        if (m_ConvexMesh != nullptr)
            physics->ReleaseConvexMesh(m_ConvexMesh);
        m_ConvexMesh = physics->CreateMeshFromCookedData(convex.data(), convex.size(), IPhysics::kConvexMesh);
    }
    if (!triangle.empty())
    {
        if (m_TriangleMesh != nullptr)
            physics->ReleaseTriangleMesh(m_TriangleMesh);
        m_TriangleMesh = physics->CreateMeshFromCookedData(triangle.data(), triangle.size(), IPhysics::kTriangleMesh);
    }
}

void CollisionMeshData::PrepareAfterRead(Object& mesh, uint32_t meshUsageFlags)
{
    DropIfStale();
    // With flags 6 both are cooked, the triangle mesh first.
    if ((meshUsageFlags & kUsageTriangle) != 0 && m_TriangleMesh == nullptr)
        m_TriangleMesh = CookCollisionMesh(mesh, IPhysics::kTriangleMesh);
    if ((meshUsageFlags & kUsageConvex) != 0 && m_ConvexMesh == nullptr)
        m_ConvexMesh = CookCollisionMesh(mesh, IPhysics::kConvexMesh);
}

void* CollisionMeshData::GetTriangleMesh(Object& mesh)
{
    // Drops the convex mesh too; that one stays null until it is asked for.
    DropIfStale();
    if (m_TriangleMesh == nullptr)
        m_TriangleMesh = CookCollisionMesh(mesh, IPhysics::kTriangleMesh);
    return m_TriangleMesh;
}

void* CollisionMeshData::GetConvexMesh(Object& mesh)
{
    DropIfStale();
    if (m_ConvexMesh == nullptr)
        m_ConvexMesh = CookCollisionMesh(mesh, IPhysics::kConvexMesh);
    return m_ConvexMesh;
}

void CollisionMeshData::Release()
{
    // Meshes exist only when a module made them; it outlives every mesh.
    if (IPhysics* physics = GetIPhysics())
    {
        if (m_TriangleMesh != nullptr)
            physics->ReleaseTriangleMesh(m_TriangleMesh);
        if (m_ConvexMesh != nullptr)
            physics->ReleaseConvexMesh(m_ConvexMesh);
    }
    // Cleared so that a second Release gives nothing back twice.
    m_TriangleMesh = nullptr;
    m_ConvexMesh = nullptr;
    m_Stale = false;
}

void CollisionMeshData::MarkStale()
{
    if (m_TriangleMesh != nullptr || m_ConvexMesh != nullptr)
        m_Stale = true;
}

void CollisionMeshData::DropIfStale()
{
    if (m_Stale)
        Release();
}
