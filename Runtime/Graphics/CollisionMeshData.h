#pragma once

#include <cstdint>
#include <vector>

class Object;

// A mesh's two cached physics meshes, made by the physics module (IPhysics) when the mesh's usage
// flags ask for them or on request. Null until made; a failed make stays null so the next request tries
// again. Once the mesh's positions or indices change the cache is stale: the next request makes its mesh
// again. Without a physics module nothing is made.
class CollisionMeshData
{
public:
    enum UsageFlags : uint32_t
    {
        kUsageConvex = 2,
        kUsageTriangle = 4,
    };

    // Fills the cache from the stored cooked bytes ("m_BakedConvexCollisionMesh",
    // "m_BakedTriangleCollisionMesh"); empty arrays leave their mesh alone. Bytes cooked in another
    // format than the physics module's make no mesh: the mesh then cooks from its own geometry, after the
    // read when its usage flags ask for it, else on the first request.
    void ReadCooked(const std::vector<uint8_t>& convex, const std::vector<uint8_t>& triangle);
    // Right after the mesh's data was read: cooks what the usage flags ask for and is still missing.
    void PrepareAfterRead(Object& mesh, uint32_t meshUsageFlags);
    void AwakeFromLoad() {}

    void* GetTriangleMesh(Object& mesh);
    void* GetConvexMesh(Object& mesh);
    void* GetCachedTriangleMesh() const { return m_TriangleMesh; }
    void* GetCachedConvexMesh() const { return m_ConvexMesh; }
    // Gives both meshes back to the physics module.
    void Release();
    // Only a cache that holds a mesh becomes stale.
    void MarkStale();
    bool IsStale() const { return m_Stale; }

private:
    // A stale cache gives its meshes back before anything is made again.
    void DropIfStale();

    void* m_ConvexMesh = nullptr;
    void* m_TriangleMesh = nullptr;
    bool m_Stale = false;
};
