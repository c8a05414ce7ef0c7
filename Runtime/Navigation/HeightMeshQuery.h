#pragma once

#include <cstdint>
#include <map>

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

// One tile of the detailed ground stored with navigation data (its arrays owned by the data, read here):
// three indices a triangle; no nodes, every triangle is tested.
struct HeightMeshTile
{
    const Vector3f* vertices = nullptr;
    uint32_t vertexCount = 0;
    const int32_t* indices = nullptr;
    uint32_t indexCount = 0;
    const HeightMeshBVNode* nodes = nullptr;
    uint32_t nodeCount = 0;
    Vector3f boundsCentre;
    Vector3f boundsExtents;
};

// A terrain the navigation data stands on: where it lies and the instance identifier of its terrain data.
struct HeightMeshTerrain
{
    Vector3f position;
    int32_t terrainDataInstanceID = 0;
};

// A data block's tiles and terrains, as arrays the navigation data owns.
struct HeightMesh
{
    const HeightMeshTile* tiles = nullptr;
    uint32_t count = 0;
};
struct HeightMeshTerrains
{
    const HeightMeshTerrain* terrains = nullptr;
    uint32_t count = 0;
};

// The height of the detailed ground under a navigation-mesh position, from the height meshes and terrains
// of the registered navigation data: the highest ground strictly below the position raised by the vertical
// offset, sampled over a square of the radius around it. Main thread only.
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
        HeightMesh heightMesh;
        HeightMeshTerrains terrains;
    };

    bool HeightMeshHeight(const Vector3f& probe, float& height) const;
    bool TerrainHeight(const Vector3f& probe, float& height) const;

    std::map<int32_t, Entry> m_Data;
    float m_VerticalOffset = 0.0f;
    float m_Radius = 0.0f;
};
