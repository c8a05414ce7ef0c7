#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Vector3f.h"

class TerrainCollider;
class TerrainData;
class TerrainRenderer;

// The height field of one terrain data: a square grid of 16-bit samples (0..32766 spans the full height
// m_Scale.y), the level-of-detail tables derived from it and the physics height field built on it.
//
// Sample (x, z) is m_Heights[x * m_Height + z]. A consistent heightmap has m_Width = m_Height = 16 * 2^L + 1
// for L = m_Levels; a patch of level l covers 16 * 2^l intervals a side, level 0 is the finest and level L
// the single root. The tables hold every patch of every level, finest level first; within a level patch
// (px, pz) is at px + pz * 2^(L - l).
class Heightmap
{
public:
    // Levels above this would make the sample grid larger than any terrain: stored data is held to it.
    static constexpr int kMaxLevels = 8;
    static constexpr float kMaxSample = 32766.0f;

    explicit Heightmap(TerrainData* owner);
    ~Heightmap();
    Heightmap(const Heightmap&) = delete;
    Heightmap& operator=(const Heightmap&) = delete;

    static const char* GetTypeString() { return "Heightmap"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer);

    // Back to the stored fields of a new heightmap (0 by 0 samples); the physics field stays.
    void ResetStoredFields();
    // Restores the invariants above: the size follows the levels, samples that do not fill the grid become
    // zeros, and tables of the wrong size are rebuilt.
    void CheckConsistency();
    // Recomputes the error and height range of every patch that touches the sample rectangle.
    void RecomputePatchData(int xBase, int zBase, int xExtent, int zExtent);
    // The largest difference between a sample and the patch's coarse bilinear surface, normalised.
    float ComputePatchError(int patchX, int patchZ, int level) const;
    void RecomputePatchMinMax(int patchX, int patchZ, int level);

    // Patch tables: the error in local height units and the local box of a patch.
    float GetPatchError(int patchX, int patchZ, int level) const;
    AABB GetPatchBounds(int patchX, int patchZ, int level) const;
    static int GetPatchCount(int levels);
    // -1 for a level the heightmap does not have.
    int GetPatchIndex(int patchX, int patchZ, int level) const;

    Vector3f GetSize() const;
    // Local height at normalised (u, v), the cell split along its diagonal from (x, z) to (x + 1, z + 1).
    float InterpolateHeight(float u, float v) const;
    Vector3f SampleNormal(int x, int z) const;
    Vector3f InterpolateNormal(float u, float v) const;
    // A sample's local height, continued into the neighbouring terrains of `renderer` when (x, z) lies outside.
    float GetHeightAcrossNeighbors(int x, int z, const TerrainRenderer* renderer) const;
    Vector3f SampleNormalAcrossNeighbors(int x, int z, const TerrainRenderer* renderer) const;
    // The 17 x 17 vertices of a patch, vertex i * 17 + j; null arrays are skipped.
    void FillPatchVertices(float* positions, int positionStride, float* normals, int normalStride, float* uvs,
                           int uvStride, int patchX, int patchZ, int level, const TerrainRenderer* renderer) const;
    void FillPatchPositions(float* positions, int positionStride, int patchX, int patchZ, int level) const;

    // Rebuilds the physics height field through the 3D physics module; none without the module.
    void* BuildPhysicsHeightfield();
    void* GetPhysicsHeightfield() const { return m_PhysicsHeightfield; }
    // The physics samples of every height into `samples` (m_Width * m_Height of them): 4 bytes each, the height
    // (clamped into 0..32766) and the tessellation flag.
    void FillHeightfieldSamples(uint32_t* samples) const;
    // Rebuilds the physics height field and makes every listed collider's shapes again over it.
    void AwakeFromLoad();
    // The colliders over this heightmap, in the order they were last made.
    void LinkCollider(TerrainCollider& collider);
    void UnlinkCollider(TerrainCollider& collider);
    const dynamic_array<TerrainCollider*>& GetColliders() const { return m_Colliders; }

    int16_t GetSample(int x, int z) const { return m_Heights[static_cast<size_t>(x) * m_Height + z]; }
    // Local height of a sample, its index clamped into the grid.
    float GetClampedHeight(int x, int z) const;

    TerrainData* m_Owner;
    dynamic_array<int16_t> m_Heights{kMemTerrain};
    dynamic_array<float> m_PrecomputedError{kMemTerrain};
    dynamic_array<float> m_MinMaxPatchHeights{kMemTerrain};
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    int32_t m_Levels = 0;
    float m_Thickness = 1.0f;
    Vector3f m_Scale{1.0f, 1.0f, 1.0f};

private:
    void ReleasePhysicsHeightfield();

    void* m_PhysicsHeightfield = nullptr;
    dynamic_array<TerrainCollider*> m_Colliders{kMemTerrain};
};
