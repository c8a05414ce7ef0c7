#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Graphics/IntermediateRenderer.h"
#include "Runtime/Terrain/TreeBillboards.h"

class Camera;
class Light;
class LODGroupManager;
class Material;
class Mesh;
class ShaderPropertySheet;
class TreeDatabase;
class TreeRenderer;
struct RendererSceneEntry;

// One near mesh tree: the prototype's mesh drawn with the prototype's material copies and the tree's own values
// (colour, scale, bend, squash, wind). Lives from the tree renderer's creation of its trees to their release.
class LegacyTreeInstanceRenderer final : public IntermediateRenderer
{
public:
    LegacyTreeInstanceRenderer(TreeRenderer& owner, int32_t instanceIndex);
    ~LegacyTreeInstanceRenderer() override;

    int FillRenderNode(RenderNodeQueue& queue, RenderNodeCullEntry& entry) override;
    int GetLayer() const override;
    int GetMaterialCount() const override;
    int32_t GetMaterial(int index) const override;
    int GetSubsetIndex(int index) const override { return index; }
    void Destroy() override;

    int32_t GetInstanceIndex() const { return m_InstanceIndex; }
    void SetMesh(Mesh* mesh) { m_Mesh = mesh; }
    Mesh* GetMesh() const { return m_Mesh; }
    // A tree of width or height scale 0 is never handed to culling.
    bool IsZeroScale() const { return m_ZeroScale; }
    void SetZeroScale(bool zero) { m_ZeroScale = zero; }

private:
    TreeRenderer& m_Owner;
    int32_t m_InstanceIndex;
    Mesh* m_Mesh = nullptr;
    bool m_ZeroScale = false;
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
    // The near mesh trees' renderers for the camera's culling (zero-scale trees left out).
    void AddRenderNodes(std::vector<RendererSceneEntry>& nodes, std::vector<AABB>& bounds) const;
    LODGroupManager& GetLODGroupManager() const { return *m_LODManager; }

    const Vector3f& GetTerrainSize() const { return m_TerrainSize; }
    const Vector3f& GetTerrainPosition() const { return m_TerrainPosition; }
    TreeImposter* GetImposter() const { return m_Imposter.get(); }
    const TreeBillboardNode* GetBillboardRoot() const { return m_Root.get(); }
    const std::vector<int32_t>& GetNearTrees() const { return m_NearTrees; }
    const std::vector<TreeBillboardNode*>& GetUsedBatchNodes() const { return m_UsedBatchNodes; }
    const std::vector<int32_t>& GetSingleBillboards() const { return m_Singles; }
    LegacyTreeInstanceRenderer* GetInstanceRenderer(size_t instance) const;
    Material* GetBillboardMaterial() const { return m_BillboardMaterial; }
    int32_t GetCurrentLayer() const { return m_LastLayer < 0 ? 0 : m_LastLayer; }
    // The billboard start B and the cross-fade length F of the last draw.
    float GetBillboardStart() const { return m_BillboardStart; }
    float GetCrossFade() const { return m_CrossFade; }

    // The two triangles of each of the first `count` trees of the mesh, in the order given (vertex k × 4 …).
    void WriteBillboardTriangles(Mesh& mesh, size_t count, const std::vector<uint32_t>* order = nullptr);

private:
    void CreateInstanceRenderers();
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
    std::vector<int32_t> m_InstanceToNode;
    std::vector<LegacyTreeInstanceRenderer*> m_LegacyRenderers;
    int32_t m_ProbeBase = -1;
    int32_t m_ProbeCount = 0;
    std::unique_ptr<LODGroupManager> m_LODManager;
    float m_LODBiasFactor = 1.0f;
    float m_BillboardStart = 0.0f;
    float m_CrossFade = 0.0f;
    float m_FadeEnd = 0.0f;
};
