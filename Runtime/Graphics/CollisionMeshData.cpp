#include "Runtime/Graphics/CollisionMeshData.h"

#include "Runtime/Core/Interfaces/IPhysics.h"
#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/Core/Math/Matrix4x4f.h"

namespace
{
void* Cook(Object& mesh, IPhysics::MeshKind kind)
{
    // The physics module registers during start-up, before any mesh is read.
    return GetIPhysics()->CookMesh(mesh, kind, false, Matrix4x4f::identity, 0, 0.0f);
}
} // namespace

void CollisionMeshData::ReadCooked(const std::vector<uint8_t>& convex, const std::vector<uint8_t>& triangle)
{
    IPhysics* physics = GetIPhysics();
    if (!convex.empty())
        m_ConvexMesh = physics->CreateMeshFromCookedData(convex.data(), convex.size(), IPhysics::kConvexMesh);
    if (!triangle.empty())
        m_TriangleMesh = physics->CreateMeshFromCookedData(triangle.data(), triangle.size(), IPhysics::kTriangleMesh);
}

void CollisionMeshData::PrepareAfterRead(Object& mesh, uint32_t meshUsageFlags)
{
    if ((meshUsageFlags & kUsageTriangle) != 0 && m_TriangleMesh == nullptr)
        m_TriangleMesh = Cook(mesh, IPhysics::kTriangleMesh);
    if ((meshUsageFlags & kUsageConvex) != 0 && m_ConvexMesh == nullptr)
        m_ConvexMesh = Cook(mesh, IPhysics::kConvexMesh);
}

void* CollisionMeshData::GetTriangleMesh(Object& mesh)
{
    if (m_TriangleMesh == nullptr)
        m_TriangleMesh = Cook(mesh, IPhysics::kTriangleMesh);
    return m_TriangleMesh;
}

void* CollisionMeshData::GetConvexMesh(Object& mesh)
{
    if (m_ConvexMesh == nullptr)
        m_ConvexMesh = Cook(mesh, IPhysics::kConvexMesh);
    return m_ConvexMesh;
}
