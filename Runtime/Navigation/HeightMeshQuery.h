#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Vector3f.h"

// A node of a height-mesh tile's bounding-volume tree: its box, then the first triangle of a leaf
// (index >= 0) or minus the count of nodes to skip past its subtree (index < 0), and a leaf's triangle count.
struct HeightMeshBVNode
{
    float min[3];
    float max[3];
    int32_t index;
    int32_t count;
};

// One tile of the detailed ground stored with navigation data: three indices a triangle; without nodes every
// triangle is tested.
struct HeightMeshTile
{
    dynamic_array<Vector3f> vertices{kMemAI};
    dynamic_array<int32_t> indices{kMemAI};
    dynamic_array<HeightMeshBVNode> nodes{kMemAI};
    Vector3f boundsCentre{0.0f, 0.0f, 0.0f};
    Vector3f boundsExtents{0.0f, 0.0f, 0.0f};

    static const char* GetTypeString() { return "HeightMeshData"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

// A terrain the navigation data stands on: where it lies and the instance identifier of its terrain data.
struct HeightMeshTerrain
{
    Vector3f position{0.0f, 0.0f, 0.0f};
    int32_t terrainDataInstanceID = 0;

    static const char* GetTypeString() { return "HeightmapData"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

// A data block's tiles and terrains, owned by the navigation data.
using HeightMesh = std::vector<HeightMeshTile>;
using HeightMeshTerrains = dynamic_array<HeightMeshTerrain>;

// The height of the detailed ground under a navigation-mesh position, from the height meshes and terrains
// of the registered navigation data: the highest ground strictly below the position raised by the vertical
// offset, sampled over a square of the radius around it. Safe from several threads while no data is added
// or removed.
class HeightMeshQuery
{
public:
    HeightMeshQuery() = default;
    virtual ~HeightMeshQuery() = default;

    // The radius is kept at 0.001 or more, so ground right under the position is still sampled.
    void Init(float verticalOffset, float radius);
    // Sets (or replaces) the data's entry unless it has neither tiles nor terrains; the data keeps both alive
    // until RemoveData.
    void AddData(int32_t id, const HeightMesh& heightMesh, const HeightMeshTerrains& terrains);
    void RemoveData(int32_t id);
    // True with the position's y replaced by the ground height when ground was found.
    bool GetGroundHeight(Vector3f& position) const;

    float GetVerticalOffset() const { return m_VerticalOffset; }
    float GetRadius() const { return m_Radius; }
    size_t GetDataCount() const { return m_Data.size(); }

private:
    struct Entry
    {
        const HeightMesh* heightMesh;
        const HeightMeshTerrains* terrains;
    };

    bool HeightMeshHeight(const Vector3f& probe, float& height) const;
    bool TerrainHeight(const Vector3f& probe, float& height) const;

    std::map<int32_t, Entry> m_Data;
    float m_VerticalOffset = 0.0f;
    float m_Radius = 0.0f;
};
