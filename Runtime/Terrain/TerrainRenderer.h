#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Core/Math/Vector4f.h"

class Camera;
class Heightmap;
class Material;
class ShaderPropertySheet;
class SharedGfxBuffer;
class Transform;
class TerrainRendererLink;
class VertexFormat;

// One patch of one level of the quadtree: 17 x 17 vertices over 16 * 2^level heightmap intervals a side.
struct TerrainPatchNode
{
    enum State : int
    {
        kNotChosen = 0,
        kSplit = 1,
        kChosen = 2,
    };
    enum Flags : uint8_t
    {
        kNear = 1, // drawn with the splat materials instead of the base map
        kRebuildVertices = 2,
        kRechooseIndices = 4,
    };

    SharedGfxBuffer* indexBuffer = nullptr;  // the renderer's buffer for the edge mask, not owned
    SharedGfxBuffer* vertexBuffer = nullptr; // owned while the node is drawn
    // Bit d set: the side toward direction d (0 x - 1, 1 x + 1, 2 z + 1, 3 z - 1) is drawn at full resolution.
    int edgeMask = 0;
    float error = 0.0f;
    int state = kNotChosen;
    int previousState = kNotChosen;
    int x = 0;
    int z = 0;
    int level = 0;
    AABB bounds; // world space
    uint8_t flags = 0;
};

// One camera's patch renderer of one terrain. Each pass it chooses the coarsest patches whose error stays
// below the allowed pixel error on screen, keeps chosen patches of adjacent terrains within one level of each
// other, stitches each patch's borders toward coarser neighbours through one of 16 shared index lists, and
// hands every chosen patch to the camera as QuadTreeNodeRenderers.
class TerrainRenderer
{
public:
    enum Side : int
    {
        kTop = 0,
        kRight = 1,
        kBottom = 2,
        kLeft = 3,
    };
    static constexpr int kPatchVertexCount = 17 * 17;
    static constexpr int kVertexStride = 32;
    static constexpr int kAllSidesFull = 15;

    // The materials a Render hands its patches.
    struct DrawParameters
    {
        Camera* camera = nullptr;
        int32_t layer = 0;
        bool castShadows = false;
        int32_t reflectionProbeUsage = 0;
        const Transform* probeAnchor = nullptr;
        const Material* const* splatMaterials = nullptr;
        int splatCount = 0;
        const Material* baseMapMaterial = nullptr;
    };

    TerrainRenderer(int32_t terrainData, const Vector3f& position);
    ~TerrainRenderer();
    TerrainRenderer(const TerrainRenderer&) = delete;
    TerrainRenderer& operator=(const TerrainRenderer&) = delete;

    int32_t GetTerrainData() const { return m_TerrainData; }
    const Vector3f& GetPosition() const { return m_Position; }
    // The heightmap of the data; null when the data does not resolve.
    const Heightmap* ResolveHeightmap() const;
    int GetLevels() const { return m_Levels; }

    // Null once the neighbour's nodes went (a script may destroy its terrain between culling and drawing).
    TerrainRenderer* GetNeighbor(int side) const;
    void SetNeighbors(TerrainRenderer* top, TerrainRenderer* right, TerrainRenderer* bottom, TerrainRenderer* left);

    // Takes the camera's position and projection for this pass and selects the patches from the root.
    void SetCamera(const Camera& camera, int maximumLOD, float pixelError, float baseMapDistance);
    const Camera* GetCamera() const { return m_Camera; }
    int GetMaximumLOD() const { return m_MaximumLOD; }
    float GetBaseMapDistance() const { return m_BaseMapDistance; }

    void SetLightmapIndices(uint32_t packed) { m_LightmapIndices = packed; }
    uint32_t GetLightmapIndices() const { return m_LightmapIndices; }
    void SetLightmapST(int which, const Vector4f& scaleOffset) { m_LightmapST[which] = scaleOffset; }
    const Vector4f& GetLightmapST(int which) const { return m_LightmapST[which]; }
    void SetPropertyBlock(ShaderPropertySheet* block) { m_PropertyBlock = block; }

    // Every node re-reads its error from the heightmap and rebuilds its vertices when next drawn.
    void RefreshErrors();
    // Drops the chosen patches, takes the heightmap's level count again and rebuilds the patch tree.
    void RebuildNodes();
    // Chosen patches next to patches two or more levels coarser split those, across neighbouring terrains too.
    void EnforceNeighbourLevels();
    void EnforceNeighbourLevels(int node);
    // Draws the chosen patches from the root: one QuadTreeNodeRenderer per splat material for a near patch,
    // one with the base-map material for a far one.
    void Render(const DrawParameters& parameters);
    // Gives back the device buffers of every patch; they are made again when next drawn.
    void ReleaseBuffers();
    void ReleaseChosen();

    // The node of (x, z, level); -1 outside the tree.
    int GetNodeIndex(int x, int z, int level) const;
    const TerrainPatchNode& GetNode(int index) const { return m_Nodes[static_cast<size_t>(index)]; }
    TerrainPatchNode& GetNode(int index) { return m_Nodes[static_cast<size_t>(index)]; }
    int GetNodeCount() const { return static_cast<int>(m_Nodes.size()); }
    int GetRootIndex() const { return GetNodeCount() - 1; }
    // The edge mask a chosen node draws with, from its same-level neighbours' states.
    int ComputeEdgeMask(int node);
    size_t GetPooledVertexBufferCount() const { return m_VertexBufferPool.size(); }

    // Makes a node's vertex and index buffers current before it is drawn.
    void UpdateNodeBuffers(TerrainPatchNode& node);
    SharedGfxBuffer* GetPatchVertexBuffer(int x, int z, int level);
    SharedGfxBuffer* GetIndexBuffer(int edgeMask);
    // The layout's shared format, made on first call; null before graphics start-up.
    VertexFormat* GetVertexFormat();
    // What the patch renderers handed out reach this renderer through; cut when its nodes go.
    TerrainRendererLink& GetFrameLink();

    // The shared strip of a patch whose sides of clear mask bits are stitched to a coarser neighbour: 16-bit
    // indices into the 17 x 17 vertices (vertex 17 * i + j), every triangle facing up. Null (count 0) when the
    // strip builder makes no single strip or the module has not started.
    static const uint16_t* GetPatchIndices(int edgeMask, int& count);
    // The process's 16 cached strips: made empty by the module's start-up and freed by its clean-up.
    static void CreatePatchIndexCache();
    static void DestroyPatchIndexCache();

private:
    struct Found
    {
        TerrainRenderer* renderer;
        int node;
    };
    // The node of (x, z, level) starting in this renderer, stepping into neighbours across one border.
    Found FindSameLevelNode(int x, int z, int level);
    Found FindSameLevelNeighbor(const TerrainPatchNode& node, int direction);
    float SquaredDistanceTo(const TerrainPatchNode& node) const;
    void SelectLevels(int node);
    void Choose(int node);
    void SetDescendantsNotChosen(int node);
    void MakeChosen(int node);
    void RenderNode(int node, const DrawParameters& parameters);
    void AddPatchRenderers(TerrainPatchNode& node, const DrawParameters& parameters);
    void ReleaseNode(TerrainPatchNode& node);
    void ReleaseSubtree(int node);
    void ReleaseEverything();
    void CutFrameLink();
    int ChildIndex(int node, int child) const;
    int ParentIndex(int node) const;

    int32_t m_TerrainData;
    Vector3f m_Position;
    // The neighbours' frame links, each held until the next SetNeighbors or the destruction.
    TerrainRendererLink* m_Neighbors[4] = {};
    dynamic_array<TerrainPatchNode> m_Nodes{kMemTerrain};
    // Index of each level's first node.
    dynamic_array<int> m_LevelStart{kMemTerrain};
    int m_Levels = 0;
    Vector3f m_CameraPosition{0.0f, 0.0f, 0.0f};
    const Camera* m_Camera = nullptr;
    int m_MaximumLOD = 0;
    float m_LODFactor = 0.0f;
    float m_BaseMapDistance = 1000.0f;
    float m_BaseMapDistanceSqr = 1000.0f * 1000.0f;
    uint32_t m_LightmapIndices = 0xFFFFFFFFu;
    Vector4f m_LightmapST[2] = {{1.0f, 1.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}};
    ShaderPropertySheet* m_PropertyBlock = nullptr;
    dynamic_array<SharedGfxBuffer*> m_VertexBufferPool{kMemTerrain};
    SharedGfxBuffer* m_IndexBuffers[16] = {};
    VertexFormat* m_VertexFormat = nullptr;
    // Held by the patch renderers handed out until their frame ends; cut when the nodes they point at go.
    TerrainRendererLink* m_FrameLink = nullptr;
};
