#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Physics/Collider.h"

class Heightmap;
class TerrainData;
namespace physkit
{
class RigidStatic;
} // namespace physkit

// Makes a terrain data solid: one height-field shape over the heightmap, placed at the transform's position
// (its rotation and scale are ignored), and optionally simple shapes for the box, sphere and capsule colliders
// of the tree prefabs, on static actors, one per cell of a grid over the terrain. The heightmap keeps a list
// of its colliders and makes them again when it rebuilds its height field. Main thread only.
class TerrainCollider final : public Collider
{
public:
    explicit TerrainCollider(MemLabelIdentifier label);
    ~TerrainCollider() override;

    static const char* GetClassStringStatic() { return "TerrainCollider"; }
    const TypeRecord* GetType() const override;
    void Reset() override;
    void CleanupBeforeDestroy() override;
    VANTO_DECLARE_TRANSFERS;

    // Registers the "OnTerrainChanged" handler and the older name of the tree flag.
    static void InitializeClass();

    bool SupportsTrigger() const override { return false; }
    // Setting true only warns: a terrain collider is always solid.
    void SetIsTrigger(bool trigger) override;
    bool GetIsTrigger() const override { return false; }
    void Create(const Rigidbody* ignoredBody) override;
    // The geometry does not follow the transform's scale.
    void ScaleChanged() override {}
    void Cleanup() override;
    void TransformChanged(uint32_t changeFlags) override;
    void GetShapeWorldPose(Vector3f& position, Quaternionf& rotation) const override;
    // The height-field actor and every tree actor at the transform's position, unrotated.
    void UpdatePose();

    TerrainData* GetTerrainData() const;
    int32_t GetTerrainDataID() const { return m_TerrainData; }
    // A changed data makes the shapes again.
    void SetTerrainData(int32_t terrainData);
    bool GetEnableTreeColliders() const { return m_EnableTreeColliders; }
    void SetEnableTreeColliders(bool enable);
    const dynamic_array<physkit::RigidStatic*>& GetTreeActors() const { return m_TreeActors; }
    const Vector3f& GetReciprocalSize() const { return m_ReciprocalSize; }

    // The side of the tree-actor grid for that many trees: ceil(sqrt(trees / 64)).
    static int TreeGridSize(size_t treeCount);
    // The cell of a tree at normalised (x, z) in a grid of t x t cells, clamped into it.
    static int TreeGridCell(float x, float z, int t);

private:
    physkit::GeometryHolder MakeShapeGeometry() override;
    void CreateTreeColliders(const TerrainData& data);
    void ReleaseTreeActors();
    void Unlink();

    int32_t m_TerrainData = 0;
    bool m_EnableTreeColliders = true;
    // The heightmap whose collider list holds this collider; null when unlinked.
    Heightmap* m_LinkedHeightmap = nullptr;
    dynamic_array<physkit::RigidStatic*> m_TreeActors;
    Vector3f m_ReciprocalSize{1.0f, 1.0f, 1.0f};
};
