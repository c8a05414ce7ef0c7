#pragma once

// Meshes for the collision-mesh and mesh-collider tests, in a physics world whose IPhysics is the module.

#include <vector>

#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Physics/MeshCollider.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Physics/TestData/PhysicsWorldTestSupport.h"

namespace physicstests
{
class MeshPhysicsTest : public PhysicsWorldTest
{
protected:
    void SetUp() override
    {
        PhysicsWorldTest::SetUp();
        MeshCollider::InitializeClass();
        GetMessageHandler().ResolveCallbacks();
        m_SavedPhysics = GetIPhysics();
        SetIPhysics(nullptr);
        PhysicsModule::Initialize();
    }
    // The meshes give their kit meshes back before the kit stops, after the colliders that use them.
    void TearDown() override
    {
        TransformTestBase::TearDown();
        for (const int32_t instanceID : m_Meshes)
            if (Object* mesh = FindObjectInRegistry(instanceID))
                DestroyAndFreeObject(mesh);
        PhysicsWorldTest::TearDown();
        PhysicsModule::Cleanup();
        SetIPhysics(m_SavedPhysics);
    }

    Mesh& MakeMesh(const std::vector<Vector3f>& positions, const std::vector<uint32_t>& indices,
                   int topology = kPrimitiveTriangles, const char* name = "Test mesh")
    {
        auto* mesh = static_cast<Mesh*>(Object::Produce(&TypeOf::Mesh, 0, kMemTest, kCreateObjectDefault));
        m_Meshes.push_back(mesh->GetInstanceID());
        mesh->SetName(name);
        mesh->SetVertices(positions.data(), static_cast<uint32_t>(positions.size()));
        mesh->SetIndices(indices.data(), static_cast<uint32_t>(indices.size()), 0, topology, true);
        return *mesh;
    }

    // A 4 × 4 grid of unit quads on y = 0 whose middle 2 × 2 quads (the raised "province") stand at y = 0.5;
    // quad (x, z) holds triangles 2 (4 z + x) and 2 (4 z + x) + 1, both facing up.
    Mesh& MakeMapMesh()
    {
        std::vector<Vector3f> positions;
        for (int z = 0; z <= 4; ++z)
            for (int x = 0; x <= 4; ++x)
                positions.emplace_back(static_cast<float>(x), (x >= 1 && x <= 3 && z >= 1 && z <= 3) ? 0.5f : 0.0f,
                                       static_cast<float>(z));
        std::vector<uint32_t> indices;
        for (uint32_t z = 0; z < 4; ++z)
        {
            for (uint32_t x = 0; x < 4; ++x)
            {
                const uint32_t a = z * 5 + x;
                indices.insert(indices.end(), {a, a + 5, a + 1, a + 1, a + 5, a + 6});
            }
        }
        return MakeMesh(positions, indices, kPrimitiveTriangles, "Map");
    }

    // A unit box's corners as a closed triangle mesh, for convex hulls.
    Mesh& MakeCubeMesh()
    {
        std::vector<Vector3f> positions;
        for (int i = 0; i < 8; ++i)
            positions.emplace_back((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
        const std::vector<uint32_t> indices = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                                               2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
        return MakeMesh(positions, indices, kPrimitiveTriangles, "Cube");
    }

    MeshCollider& AddMeshCollider(GameObject& gameObject, Mesh& mesh, bool convex = false)
    {
        auto& collider = Add<MeshCollider>(gameObject, TypeOf::MeshCollider);
        collider.SetConvex(convex);
        collider.SetMesh(mesh.GetInstanceID());
        return collider;
    }

    std::vector<int32_t> m_Meshes;
    IPhysics* m_SavedPhysics = nullptr;
};
} // namespace physicstests
