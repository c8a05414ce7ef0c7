#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Core/Memory/FixedBlockPool.h"
#include "Runtime/Graphics/IntermediateRenderer.h"
#include "Runtime/Terrain/SpeedTreeWind.h"
#include "Runtime/Terrain/TreeBillboards.h"
#include "Runtime/Terrain/TreeDatabase.h"

class Camera;
class Light;
class LODGroupManager;
class Material;
class Mesh;
class ShaderPropertySheet;

class TreeRenderer;
struct RendererSceneEntry;

// The instance renderers of a tree renderer; the kind says which of the three it is.
class TreeIntermediateRenderer : public IntermediateRenderer
{
public:
    enum Kind : int32_t
    {
        kLegacy = 0,
        kLOD = 1,
        kBillboard = 2,
    };

    int32_t GetTreeKind() const { return m_TreeKind; }
    int32_t GetInstanceIndex() const { return m_InstanceIndex; }
    int GetLayer() const override;

protected:
    TreeIntermediateRenderer(int32_t kind, TreeRenderer& owner, int32_t instanceIndex)
        : m_TreeKind(kind), m_Owner(owner), m_InstanceIndex(instanceIndex)
    {
    }

    int32_t m_TreeKind;
    TreeRenderer& m_Owner;
    int32_t m_InstanceIndex;
};

// One near mesh tree: the prototype's mesh drawn with the prototype's material copies and the tree's own values
// (colour, scale, bend, squash, wind). Lives from the tree renderer's creation of its trees to their release.
class LegacyTreeInstanceRenderer final : public TreeIntermediateRenderer
{
public:
    LegacyTreeInstanceRenderer(TreeRenderer& owner, int32_t instanceIndex);
    ~LegacyTreeInstanceRenderer() override;

    int FillRenderNode(RenderNodeQueue& queue, RenderNodeCullEntry& entry) override;
    int GetMaterialCount() const override;
    int32_t GetMaterial(int index) const override;
    int GetSubsetIndex(int index) const override { return index; }
    void Destroy() override;

    void SetMesh(Mesh* mesh) { m_Mesh = mesh; }
    Mesh* GetMesh() const { return m_Mesh; }
    // A tree of width or height scale 0 is never handed to culling.
    bool IsZeroScale() const { return m_ZeroScale; }
    void SetZeroScale(bool zero) { m_ZeroScale = zero; }

private:
    Mesh* m_Mesh = nullptr;
    bool m_ZeroScale = false;
};

// One mesh renderer of a LOD tree's prefab, placed at one tree: its mesh drawn with the prefab renderer's
// materials while the tree's LOD group shows a level that lists it. Prefab objects are named by identifier, so
// a prefab part destroyed under the terrain draws nothing.
class LODTreeInstanceRenderer final : public TreeIntermediateRenderer
{
public:
    LODTreeInstanceRenderer(TreeRenderer& owner, int32_t instanceIndex, int32_t sourceRenderer, int32_t mesh,
                            int32_t windRecord, bool noWind);
    ~LODTreeInstanceRenderer() override;

    int FillRenderNode(RenderNodeQueue& queue, RenderNodeCullEntry& entry) override;
    int GetMaterialCount() const override;
    int32_t GetMaterial(int index) const override;
    int GetSubsetIndex(int index) const override { return index; }
    void Destroy() override;

    int32_t GetSourceRenderer() const { return m_Source; }
    int32_t GetWindRecord() const { return m_WindRecord; }
    bool IsWindActive() const { return m_WindActive; }
    bool HasNoWind() const { return m_NoWind; }
    // The tree's wind values become this renderer's property block for the frame.
    void PrepareWind();

private:
    int32_t m_Source;
    int32_t m_Mesh;
    int32_t m_WindRecord;
    bool m_WindActive = false;
    bool m_NoWind;
};

// The billboard of a LOD tree's last level at one tree, turned to the camera by the billboard shader.
class BillboardTreeInstanceRenderer final : public TreeIntermediateRenderer
{
public:
    BillboardTreeInstanceRenderer(TreeRenderer& owner, int32_t instanceIndex, int32_t billboardAsset,
                                  int32_t windRecord, float widthScale, float heightScale, float rotation);
    ~BillboardTreeInstanceRenderer() override;

    int FillRenderNode(RenderNodeQueue& queue, RenderNodeCullEntry& entry) override;
    void Destroy() override;

    int32_t GetBillboardAsset() const { return m_Billboard; }
    int32_t GetWindRecord() const { return m_WindRecord; }
    float GetWindPhase() const { return m_WindPhase; }
    void PrepareWind();

private:
    int32_t m_Billboard;
    int32_t m_WindRecord;
    float m_WidthScale;
    float m_HeightScale;
    float m_Rotation;
    float m_WindPhase = 0.0f;
};

// The wind of one LOD tree whose prefab names a wind asset: its box, its own phases and the sheets its mesh and
// billboard renderers draw with.
struct TreeWindRecord
{
    enum Flags : uint16_t
    {
        kPrepared = 1 << 0,
        kWindActive = 1 << 1,
    };

    uint16_t flags = 0;
    uint16_t prototype = 0;
    AABB box;
    int32_t windAsset = 0;
    SpeedTreeLocalWind* localWind = nullptr;
    TreeWindState state;
    ShaderPropertySheet* meshSheet = nullptr;
    ShaderPropertySheet* billboardSheet = nullptr;
};

// What a tree renderer keeps of a prototype for its instances.
struct TreeLODRendererEntry
{
    int32_t renderer = 0;
    Matrix4x4f localMatrix = Matrix4x4f::identity;
    uint32_t lodMask = 0;
};

struct TreePrototypeRenderData
{
    Mesh* mesh = nullptr;
    std::vector<TreeLODRendererEntry> lodRenderers;
    int32_t windAsset = 0;
    int32_t billboardAsset = 0;
};

// A scene node of a LOD tree's instance renderer, handed to culling with the tree renderer's LOD manager.
struct TreeLODNode
{
    TreeIntermediateRenderer* renderer = nullptr;
    uint16_t lodGroupIndex = 0;
    uint32_t lodMask = 0;
    bool zeroScale = false;
};

struct TreeWindProperties
{
    ShaderPropertySheet* sheet = nullptr;
    bool windActive = false;
    float phase = 0.0f;
};

// The trees of one terrain for one camera: mesh trees drawn as meshes near the camera, cross-faded, and as
// billboards from the imposter atlas beyond the billboard distance, far leaves of the batch tree as one mesh
// each. Trees of prototypes that cannot be drawn get nothing.
class TreeRenderer
{
public:
    TreeRenderer(TreeDatabase& trees, const Vector3f& position);
    ~TreeRenderer();
    TreeRenderer(const TreeRenderer&) = delete;
    TreeRenderer& operator=(const TreeRenderer&) = delete;

    // Null when no prototype was drawable at construction: the renderer then draws nothing.
    TreeDatabase* GetDatabase() const { return m_Database; }
    // The database is going away: the instance renderers a render under way may still draw answer no materials.
    void DetachDatabase() { m_Database = nullptr; }
    void SetLODBias(float bias) { m_LODBiasFactor = bias; }
    float GetLODBias() const { return m_LODBiasFactor; }
    // The batch tree is built again and every instance renderer is made again at the next draw.
    void RebuildBillboards();
    bool IsRebuildRequested() const { return m_RebuildRequested; }
    // The light probes baked for this terrain's trees; first -1 for none.
    void SetProbeRange(int32_t first, int32_t count);
    // `lights`: the directional lights that light the layer; the first four are published for the tree shaders.
    void Render(Camera& camera, const std::vector<Light*>& lights, int32_t layer, float treeDistance,
                float billboardDistance, float crossFadeLength);
    // "_TerrainTreeLightDirections" and "_TerrainTreeLightColors": four vectors each, zero beyond the given lights.
    static void PublishTreeLights(const std::vector<Light*>& lights);
    // The near mesh trees' renderers, then every LOD tree's, for the camera's culling (zero-scale trees marked so that
    // culling passes them over); the wind records may be brought up to date once again.
    void AddRenderNodes(std::vector<RendererSceneEntry>& nodes, std::vector<AABB>& bounds);
    LODGroupManager& GetLODGroupManager() const { return *m_LODManager; }
    FixedBlockPool& GetRendererPool() { return m_RendererPool; }

    const Vector3f& GetTerrainSize() const { return m_TerrainSize; }
    const Vector3f& GetTerrainPosition() const { return m_TerrainPosition; }
    TreeImposter* GetImposter() const { return m_Imposter.get(); }
    const TreeBillboardNode* GetBillboardRoot() const { return m_Root.get(); }
    const std::vector<int32_t>& GetNearTrees() const { return m_NearTrees; }
    const std::vector<TreeBillboardNode*>& GetUsedBatchNodes() const { return m_UsedBatchNodes; }
    const std::vector<int32_t>& GetSingleBillboards() const { return m_Singles; }
    LegacyTreeInstanceRenderer* GetInstanceRenderer(size_t instance) const;
    const std::vector<TreeLODNode>& GetLODNodes() const { return m_LODNodes; }
    // Per instance: its first node (legacy or LOD), -1 for none.
    int32_t GetInstanceNode(size_t instance) const;
    const std::vector<TreePrototypeRenderData>& GetPrototypeRenderData() const { return m_PrototypeRenderData; }
    std::vector<TreeWindRecord>& GetWindRecords() { return m_WindRecords; }
    // The tree's wind sheet for the frame, its wind brought up to date once a frame; no sheet without a wind
    // asset.
    TreeWindProperties GetTreeWindProperties(int32_t windRecord, bool billboard);
    Material* GetBillboardMaterial() const { return m_BillboardMaterial; }
    int32_t GetCurrentLayer() const { return m_LastLayer < 0 ? 0 : m_LastLayer; }
    // The billboard start B and the cross-fade length F of the last draw.
    float GetBillboardStart() const { return m_BillboardStart; }
    float GetCrossFade() const { return m_CrossFade; }

    // The two triangles of each of the first `count` trees of the mesh, in the order given (vertex k × 4 …).
    void WriteBillboardTriangles(Mesh& mesh, size_t count, const std::vector<uint32_t>* order = nullptr);

private:
    void CreateInstanceRenderers();
    void CreatePrototypeRenderData();
    void CreateLODTree(size_t instance, const TreeDatabase::Prototype& p, const TreePrototypeRenderData& data);
    void ApplyProbeRange(TreeIntermediateRenderer& renderer) const;
    void ReleaseInstanceRenderers();
    void CullBillboards(TreeBillboardNode& node, const Plane* planes, const Vector3f& camera, float fadeEndSqr,
                        float distanceSqr);
    void DestroyBatchMeshes(TreeBillboardNode& node);
    void MarkBatchesUnused(TreeBillboardNode& node);
    void DropUnusedBatches(TreeBillboardNode& node);
    void SetBillboardConstants(const Camera& camera, float distanceSqr);
    void DrawBillboardMesh(Mesh& mesh, Camera& camera, int32_t layer);
    void UpdateNearTrees(const Camera& camera, int32_t layer);

    TreeDatabase* m_Database = nullptr;
    Material* m_BillboardMaterial = nullptr;
    ShaderPropertySheet* m_BillboardProperties = nullptr;
    Vector3f m_TerrainSize;
    int32_t m_LastLayer = -1;
    Vector3f m_TerrainPosition;
    std::unique_ptr<TreeBillboardNode> m_Root;
    Mesh* m_NearBillboardMesh = nullptr;
    std::vector<int32_t> m_NearTrees;
    std::vector<TreeBillboardNode*> m_UsedBatchNodes;
    std::vector<int32_t> m_Singles;
    std::unique_ptr<TreeImposter> m_Imposter;
    int32_t m_ColorSpace = 0;
    bool m_RebuildRequested = false;
    // Every instance renderer lives in one block of it; all go back at the release.
    FixedBlockPool m_RendererPool;
    std::vector<int32_t> m_InstanceToNode;
    std::vector<LegacyTreeInstanceRenderer*> m_LegacyRenderers;
    std::vector<TreePrototypeRenderData> m_PrototypeRenderData;
    std::vector<TreeWindRecord> m_WindRecords;
    std::vector<TreeLODNode> m_LODNodes;
    int32_t m_ProbeBase = -1;
    int32_t m_ProbeCount = 0;
    std::unique_ptr<LODGroupManager> m_LODManager;
    float m_LODBiasFactor = 1.0f;
    float m_BillboardStart = 0.0f;
    float m_CrossFade = 0.0f;
    float m_FadeEnd = 0.0f;
};

// Once a frame after culling: the visible LOD-tree and billboard nodes of the terrain source (`nodes`, `visible`)
// take their trees' wind values, each node once (`done`, one byte per node, set here).
void PrepareTreeRenderersForDraw(const int* visible, int count, const RendererSceneEntry* nodes, uint8_t* done);
