/*
 * Draws a terrain's trees in three ways. Mesh trees near the camera get a renderer with bending
 * and fading; farther ones become quads textured from the imposter atlas, batched per leaf of a
 * spatial tree or gathered singly near the fade end; LOD trees get nodes tied to a private LOD
 * group manager. Construction builds the spatial tree and the renderers. Render then culls, draws
 * the billboards and updates the near trees, which AddRenderNodes hands on with the LOD nodes.
 * PrepareTreeRenderersForDraw follows for visible nodes, working out wind once per record until
 * AddRenderNodes runs again.
 */
#include "Runtime/Terrain/TreeRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Camera/Light.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Math/ColorSpaceConversion.h"
#include "Runtime/Core/Math/MatrixArrayMath.h"
#include "Runtime/Core/Math/QuaternionMath.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/ShaderPropertyName.h"
#include "Runtime/GfxDevice/ShaderPropertySheet.h"
#include "Runtime/Graphics/BillboardAsset.h"
#include "Runtime/Graphics/BillboardRenderer.h"
#include "Runtime/Graphics/BillboardRendering.h"
#include "Runtime/Graphics/Camera.h"
#include "Runtime/Graphics/CameraProjection.h"
#include "Runtime/Graphics/ImmediateDraw.h"
#include "Runtime/Graphics/LODGroup.h"
#include "Runtime/Graphics/LODGroupManager.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/SharedMeshData.h"
#include "Runtime/Graphics/MeshBatchDrawing.h"
#include "Runtime/Graphics/MeshIntermediateRenderer.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Graphics/RenderNodePreparation.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/RendererScene.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Terrain/SpeedTreeWindAsset.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainRandom.h"
#include "Runtime/Terrain/Tree.h"
#include "Runtime/Terrain/TreeDatabase.h"
#include "Runtime/Terrain/WindZone.h"
#include "Runtime/Time/TimeManager.h"

namespace
{
// Each tree takes four vertices, so a leaf of 500 uses 2000, well within the reach of the 16-bit
// indices that WriteBillboardTriangles writes.
constexpr size_t kTreesPerLeaf = 500;
// One block fits any of the three instance renderers.
constexpr uint32_t kTreeRendererBlockSize = static_cast<uint32_t>(std::max(
    {sizeof(LegacyTreeInstanceRenderer), sizeof(LODTreeInstanceRenderer), sizeof(BillboardTreeInstanceRenderer)}));
constexpr float kDegreesToRadians = 3.14159265f / 180.0f;

// Indexed by sector: the direction the leaf's trees are ordered along, far to near.
const Vector3f kSectorDirections[9] = {{-1, 0, 1}, {0, 0, 1},   {1, 0, 1},  {-1, 0, 0}, {0, 0, 0},
                                       {1, 0, 0},  {-1, 0, -1}, {0, 0, -1}, {1, 0, -1}};

struct TreeRenderNames
{
    FastPropertyName mainTex{"_MainTex"};
    FastPropertyName bendTree{"_TerrainEngineBendTree"};
    FastPropertyName instanceColor{"_TreeInstanceColor"};
    FastPropertyName instanceScale{"_TreeInstanceScale"};
    FastPropertyName squashPlane{"_SquashPlaneNormal"};
    FastPropertyName squashAmount{"_SquashAmount"};
    FastPropertyName wind{"_Wind"};
    FastPropertyName cameraRight{"_TreeBillboardCameraRight"};
    FastPropertyName cameraUp{"_TreeBillboardCameraUp"};
    FastPropertyName cameraFront{"_TreeBillboardCameraFront"};
    FastPropertyName cameraPos{"_TreeBillboardCameraPos"};
    FastPropertyName distances{"_TreeBillboardDistances"};
};

// The names are built on the first call and kept, so per-frame and per-tree code doesn't construct
// them again from strings.
const TreeRenderNames& TreeRenderPropertyNames()
{
    static const TreeRenderNames names;
    return names;
}

// Returns null both when there is no script mapper and when the mapper doesn't know the name, so a
// caller has one case to handle.
Shader* FindTreeShader(const char* name)
{
    const ScriptMapper* mapper = GetScriptMapper();
    return mapper != nullptr ? mapper->FindShader(name) : nullptr;
}

// Over x and z only: how far the point lies outside the box.
float HorizontalSqrDistance(const Vector3f& point, const MinMaxAABB& box)
{
    // An axis on which the point lies within the box adds nothing. For a box with x 0..10, a point
    // at x 12 and within the z range gives 2 * 2 = 4. Height is ignored, so a camera high above a
    // leaf is at distance 0 from it.
    float sum = 0.0f;
    for (const int axis : {0, 2})
    {
        if (point[axis] < box.m_Min[axis])
            sum += (box.m_Min[axis] - point[axis]) * (box.m_Min[axis] - point[axis]);
        else if (point[axis] > box.m_Max[axis])
            sum += (point[axis] - box.m_Max[axis]) * (point[axis] - box.m_Max[axis]);
    }
    return sum;
}

// A tree's mesh node, filled as a mesh renderer fills its own; -1 without a mesh.
int FillTreeMeshNode(BaseRenderer& renderer, Mesh* mesh, RenderNodeQueue& queue, RenderNodeCullEntry& entry,
                     int32_t batchFlags)
{
    // Tested before a node is added, so a tree without a mesh leaves the queue as it was.
    if (mesh == nullptr)
        return -1;
    // The mesh's pending changes go to the device before the node takes its buffers.
    if (IsGfxDeviceCreated())
        mesh->UploadAndReleaseCpuData(false);
    // The qualified call picks the base version. A virtual call would come back to the override
    // that called this function and recurse without end.
    const int index = renderer.BaseRenderer::FillRenderNode(queue, entry);
    RenderNode& node = queue.GetNode(index);
    node.meshID = mesh->GetInstanceID();
    node.settings.staticBatchInfo = {0, 0};
    auto* handles =
        static_cast<SharedMeshHandles*>(ReserveNodeDrawData(queue, entry, index, sizeof(SharedMeshHandles)));
    if (handles == nullptr)
        return -1;
    // The reserved draw data is raw memory, so the handles are constructed in place before Acquire
    // writes to them. The cleanup callback set below is the counterpart that releases them.
    new (handles) SharedMeshHandles();
    SharedMeshHandles::Acquire(*handles, *mesh, nullptr, 0);
    node.customData = handles;
    node.drawCallback = &DrawMeshRenderNode;
    node.batchedDrawCallback = &DrawMeshBatch;
    node.cleanupCallback = &ReleaseMeshRenderNodeData;
    node.batchFlags = batchFlags;
    return index;
}

// The renderer's or its transform's local placement; identity without a transform.
Matrix4x4f LocalPlacement(const Renderer& renderer)
{
    const GameObject* object = renderer.GetGameObjectPtr();
    // Only the transform's own local values are used; the placement of its parents is not
    // multiplied in.
    const Transform* transform = object != nullptr ? object->QueryTransform() : nullptr;
    Matrix4x4f matrix = Matrix4x4f::identity;
    if (transform != nullptr)
        matrix.SetTRS(transform->GetLocalPosition(), transform->GetLocalRotation(), transform->GetLocalScale());
    return matrix;
}

// Yields null when the renderer has no game object, the object has no mesh filter, or the filter's
// mesh doesn't resolve.
Mesh* ResolveFilterMesh(const Renderer& renderer)
{
    const GameObject* object = renderer.GetGameObjectPtr();
    const auto* filter =
        object != nullptr ? static_cast<const MeshFilter*>(object->QueryComponentByType(&TypeOf::MeshFilter)) : nullptr;
    return filter != nullptr ? PPtr<Mesh>(filter->GetSharedMeshID()).Resolve() : nullptr;
}

// A tree of width or height scale 0 keeps its node but is marked with the bit culling passes over.
uint8_t ZeroScaleFlags(bool zeroScale)
{
    return zeroScale ? RendererSceneEntry::kRemovalPending : 0;
}

bool IntersectsFrustum(const MinMaxAABB& box, const Plane* planes)
{
    // The frustum test wants centre and half size: a span of 0..10 becomes centre 5 and extent 5.
    return IntersectAABBFrustum(AABB((box.m_Min + box.m_Max) * 0.5f, (box.m_Max - box.m_Min) * 0.5f), planes);
}
} // namespace

LegacyTreeInstanceRenderer::LegacyTreeInstanceRenderer(TreeRenderer& owner, int32_t instanceIndex)
    : TreeIntermediateRenderer(kLegacy, owner, instanceIndex)
{
}

LegacyTreeInstanceRenderer::~LegacyTreeInstanceRenderer() = default;

int TreeIntermediateRenderer::GetLayer() const
{
    // The layer is not stored per tree. The owner answers for its trees, so a new layer needs no
    // walk over the renderers.
    return m_Owner.GetCurrentLayer();
}

int LegacyTreeInstanceRenderer::GetMaterialCount() const
{
    const TreeDatabase* database = m_Owner.GetDatabase();
    if (database == nullptr)
        return 0;
    // Neither index is checked here. A renderer is created only for a tree whose prototype index
    // is in range, so the instance and prototype lists have to keep their order until the
    // renderers are rebuilt.
    const TreeInstance& tree = database->m_Instances[static_cast<size_t>(m_InstanceIndex)];
    return static_cast<int>(database->GetPrototypeRecords()[static_cast<size_t>(tree.index)].materials.size());
}

int32_t LegacyTreeInstanceRenderer::GetMaterial(int index) const
{
    const TreeDatabase* database = m_Owner.GetDatabase();
    if (database == nullptr)
        return 0;
    const TreeInstance& tree = database->m_Instances[static_cast<size_t>(m_InstanceIndex)];
    const auto& materials = database->GetPrototypeRecords()[static_cast<size_t>(tree.index)].materials;
    // An index out of range and an empty slot both give 0, the ID for no material.
    const Material* material =
        index >= 0 && static_cast<size_t>(index) < materials.size() ? materials[static_cast<size_t>(index)] : nullptr;
    return material != nullptr ? material->GetInstanceID() : 0;
}

int LegacyTreeInstanceRenderer::FillRenderNode(RenderNodeQueue& queue, RenderNodeCullEntry& entry)
{
    return FillTreeMeshNode(*this, m_Mesh, queue, entry, 3);
}

void LegacyTreeInstanceRenderer::Destroy()
{
    // The pool is fetched first because m_Owner is a member, and members must not be read once the
    // destructor has run. The destructor is called by hand since the object was built in a pool
    // block and not by plain new.
    FixedBlockPool& pool = m_Owner.GetRendererPool();
    this->~LegacyTreeInstanceRenderer();
    pool.Deallocate(this);
}

// The source renderer and the mesh are kept as instance IDs and resolved at each use, so one that
// has since been destroyed reads as null and not as a stale pointer.
LODTreeInstanceRenderer::LODTreeInstanceRenderer(TreeRenderer& owner, int32_t instanceIndex, int32_t sourceRenderer,
                                                 int32_t mesh, int32_t windRecord, bool noWind)
    : TreeIntermediateRenderer(kLOD, owner, instanceIndex), m_Source(sourceRenderer), m_Mesh(mesh),
      m_WindRecord(windRecord), m_NoWind(noWind)
{
}

LODTreeInstanceRenderer::~LODTreeInstanceRenderer() = default;

int LODTreeInstanceRenderer::GetMaterialCount() const
{
    const Renderer* source = PPtr<Renderer>(m_Source).Resolve();
    return source != nullptr ? source->GetMaterialCount() : 0;
}

int32_t LODTreeInstanceRenderer::GetMaterial(int index) const
{
    const Renderer* source = PPtr<Renderer>(m_Source).Resolve();
    // Materials are read from the prefab's renderer at each call, so a change made there shows on
    // the placed trees without a rebuild.
    return source != nullptr && index >= 0 && index < source->GetMaterialCount() ? source->GetMaterial(index) : 0;
}

int LODTreeInstanceRenderer::FillRenderNode(RenderNodeQueue& queue, RenderNodeCullEntry& entry)
{
    // m_WindActive is set by PrepareWind, so that has to run before the node is filled. Active
    // wind switches the lowest batch flag bit off, 2 in place of 3, unless the material takes no
    // wind.
    const bool wind = m_WindActive && !m_NoWind;
    return FillTreeMeshNode(*this, PPtr<Mesh>(m_Mesh).Resolve(), queue, entry, wind ? 2 : 3);
}

// The mesh renderers of one tree share a wind record and so get the same sheet. A tree without a
// record gets the default result, which leaves its wind inactive.
void LODTreeInstanceRenderer::PrepareWind()
{
    const TreeWindProperties wind = m_Owner.GetTreeWindProperties(m_WindRecord, false);
    m_WindActive = wind.windActive;
    SetPropertyBlock(wind.sheet);
}

void LODTreeInstanceRenderer::Destroy()
{
    FixedBlockPool& pool = m_Owner.GetRendererPool();
    this->~LODTreeInstanceRenderer();
    pool.Deallocate(this);
}

BillboardTreeInstanceRenderer::BillboardTreeInstanceRenderer(TreeRenderer& owner, int32_t instanceIndex,
                                                             int32_t billboardAsset, int32_t windRecord,
                                                             float widthScale, float heightScale, float rotation)
    : TreeIntermediateRenderer(kBillboard, owner, instanceIndex), m_Billboard(billboardAsset), m_WindRecord(windRecord),
      m_WidthScale(widthScale), m_HeightScale(heightScale), m_Rotation(rotation)
{
}

BillboardTreeInstanceRenderer::~BillboardTreeInstanceRenderer() = default;

int BillboardTreeInstanceRenderer::FillRenderNode(RenderNodeQueue& queue, RenderNodeCullEntry& entry)
{
    BillboardAsset* asset = PPtr<BillboardAsset>(m_Billboard).Resolve();
    // Without an asset no node is added, and -1 tells the caller so.
    if (asset == nullptr)
        return -1;
    const int index = BaseRenderer::FillRenderNode(queue, entry);
    // The phase travels as the raw bits of the float, not as a rounded number: 1.0 is passed as
    // 0x3F800000. memcpy does this without breaking the aliasing rules.
    uint32_t phase = 0;
    std::memcpy(&phase, &m_WindPhase, sizeof(phase));
    return AttachBillboardNodeData(queue, entry, index, asset->GetRenderData(), m_WidthScale, m_HeightScale, m_Rotation,
                                   phase);
}

void BillboardTreeInstanceRenderer::PrepareWind()
{
    // The true asks for the billboard's sheet. The phase is kept as well, since it goes into the
    // node data and not through the sheet.
    const TreeWindProperties wind = m_Owner.GetTreeWindProperties(m_WindRecord, true);
    m_WindPhase = wind.phase;
    SetPropertyBlock(wind.sheet);
}

void BillboardTreeInstanceRenderer::Destroy()
{
    FixedBlockPool& pool = m_Owner.GetRendererPool();
    this->~BillboardTreeInstanceRenderer();
    pool.Deallocate(this);
}

// Run this after culling and before the nodes are filled. Mesh trees need nothing here, because
// UpdateNearTrees has already written their properties.
void PrepareTreeRenderersForDraw(const int* visible, int count, const RendererSceneEntry* nodes, uint8_t* done)
{
    for (int i = 0; i < count; ++i)
    {
        const int node = visible[i];
        // The done array has one byte per node and is kept by the caller. A node that turns up in
        // several visible lists is prepared only the first time, provided the array started at
        // zero.
        if (done[node] != 0)
            continue;
        done[node] = 1;
        // The cast is unchecked, so the node array may hold only the renderers that AddRenderNodes
        // put there.
        auto* renderer = static_cast<TreeIntermediateRenderer*>(nodes[node].renderer);
        if (renderer->GetTreeKind() == TreeIntermediateRenderer::kLOD)
            static_cast<LODTreeInstanceRenderer*>(renderer)->PrepareWind();
        else if (renderer->GetTreeKind() == TreeIntermediateRenderer::kBillboard)
            static_cast<BillboardTreeInstanceRenderer*>(renderer)->PrepareWind();
    }
}

TreeRenderer::TreeRenderer(TreeDatabase& trees, const Vector3f& position)
    : m_ColorSpace(GetActiveColorSpace()),
      m_RendererPool("Tree instance renderers", kTreeRendererBlockSize, 8192, kMemTerrain),
      m_LODManager(std::make_unique<LODGroupManager>())
{
    // One drawable prototype is enough. With none, m_Database stays null, and Render and
    // RebuildBillboards take that as the sign to do nothing.
    bool drawable = false;
    for (const TreeDatabase::Prototype& record : trees.GetPrototypeRecords())
        drawable = drawable || record.kind != TreeDatabase::Prototype::kNotDrawable;
    if (!drawable)
        return;
    m_Database = &trees;
    m_TerrainSize = trees.GetOwner().GetHeightmap().GetSize();
    m_TerrainPosition = position;
    m_Imposter = std::make_unique<TreeImposter>(trees);
    Shader* shader = FindTreeShader("Hidden/TerrainEngine/BillboardTree");
    if (shader == nullptr)
    {
        ReportLogMessage("Unable to find shaders used for the terrain engine. Please include Nature/Terrain/Diffuse "
                         "shader in Graphics settings.",
                         0, "", 0, kLogModeError, 0, 0, 0);
        shader = FindTreeShader("Diffuse");
    }
    m_BillboardMaterial = Material::CreateMaterial(shader, Material::kInternalHideFlags);
    // The billboard shader's variant for the batch meshes' vertex layout.
    m_BillboardMaterial->EnableKeyword("TERRAIN_TREE_BILLBOARD");
    // The fallback shader may lack this property, so it is asked for before the atlas is set.
    if (m_BillboardMaterial->HasProperty(TreeRenderPropertyNames().mainTex))
        m_BillboardMaterial->SetTexture(TreeRenderPropertyNames().mainTex, m_Imposter->GetCurrentTexture());
    m_BillboardProperties = VANTO_NEW(ShaderPropertySheet, kMemShader)(kMemShader);
    // The spatial tree and the instance renderers both need the terrain's size and position, which
    // is why those are stored further up.
    m_Root = BuildTreeBillboardTree(trees, m_TerrainPosition, m_TerrainSize, kTreesPerLeaf);
    CreateInstanceRenderers();
}

TreeRenderer::~TreeRenderer()
{
    // The renderers go first, while the pool they return their blocks to and the wind sheets they
    // use still exist.
    ReleaseInstanceRenderers();
    m_Root.reset();
    if (m_NearBillboardMesh != nullptr)
        DestroyAndFreeObject(m_NearBillboardMesh);
    if (m_BillboardMaterial != nullptr)
        DestroyAndFreeObject(m_BillboardMaterial);
    if (m_BillboardProperties != nullptr)
        m_BillboardProperties->Release();
    // The imposter goes after the billboard material, which has the imposter's atlas set as its
    // texture.
    m_Imposter.reset();
}

void TreeRenderer::RebuildBillboards()
{
    if (m_Database == nullptr)
        return;
    // Replacing the root frees the old nodes. m_UsedBatchNodes holds plain pointers to them, so it
    // is emptied along with the list of near trees.
    m_Root = BuildTreeBillboardTree(*m_Database, m_TerrainPosition, m_TerrainSize, kTreesPerLeaf);
    m_UsedBatchNodes.clear();
    m_NearTrees.clear();
    // Only the spatial tree is rebuilt at once. The instance renderers wait for the next Render,
    // so several calls in between cost one rebuild of the renderers.
    m_RebuildRequested = true;
}

void TreeRenderer::CreateInstanceRenderers()
{
    const auto& records = m_Database->GetPrototypeRecords();
    const auto& instances = m_Database->m_Instances;
    // Comes first because the LOD trees in the loop below read the per-prototype data it fills.
    CreatePrototypeRenderData();
    // -1 stands for a tree without a node. Trees skipped below keep it, for example those whose
    // prototype index is out of range.
    m_InstanceToNode.assign(instances.size(), -1);
    m_LODManager->Reserve(static_cast<int>(instances.size()) + 1);
    for (size_t i = 0; i < instances.size(); ++i)
    {
        const TreeInstance& tree = instances[i];
        if (tree.index < 0 || static_cast<size_t>(tree.index) >= records.size())
            continue;
        const TreeDatabase::Prototype& p = records[static_cast<size_t>(tree.index)];
        if (p.kind == TreeDatabase::Prototype::kLODTree)
        {
            if (PPtr<LODGroup>(p.lodGroup).Resolve() != nullptr)
                CreateLODTree(i, p, m_PrototypeRenderData[static_cast<size_t>(tree.index)]);
            continue;
        }
        // A prototype that can't be drawn gives a null mesh here, the same as a mesh that no
        // longer resolves, so both are passed over by one test.
        Mesh* mesh = p.kind == TreeDatabase::Prototype::kMeshTree ? p.mesh.Resolve() : nullptr;
        if (mesh == nullptr)
            continue;
        m_InstanceToNode[i] = static_cast<int32_t>(m_LegacyRenderers.size());
        void* block = m_RendererPool.Allocate();
        if (block == nullptr)
            continue;
        auto* renderer = new (block) LegacyTreeInstanceRenderer(*this, static_cast<int32_t>(i));
        Matrix4x4f matrix;
        // Tree positions are fractions of the terrain: 0.5 on a terrain 64 wide that starts at 0
        // stands at 32.
        matrix.SetTranslate(Scale(tree.position, m_TerrainSize) + m_TerrainPosition);
        // The width scale applies to both x and z. The matrix holds only the position, so the box
        // has to carry the tree's scale; the shader gets that scale from UpdateNearTrees.
        const Vector3f widths(tree.widthScale, tree.heightScale, tree.widthScale);
        renderer->Initialize(matrix, AABB(Scale(p.bounds.m_Center, widths), Scale(p.bounds.m_Extent, widths)), 0, 0, 1,
                             true);
        renderer->SetMesh(mesh);
        renderer->SetZeroScale(tree.widthScale == 0.0f || tree.heightScale == 0.0f);
        m_LegacyRenderers.push_back(renderer);
    }
    for (TreeWindRecord& record : m_WindRecords)
    {
        if (record.meshSheet != nullptr)
            InitTreeWindProperties(*record.meshSheet, false);
        if (record.billboardSheet != nullptr)
            InitTreeWindProperties(*record.billboardSheet, true);
    }
    // The mesh trees have no probes assigned yet, but the range itself hasn't changed, and
    // SetProbeRange returns early for an unchanged range. Storing -2 first makes it see a
    // difference and visit the new renderers.
    const int32_t first = m_ProbeBase;
    const int32_t count = m_ProbeCount;
    m_ProbeBase = -2;
    SetProbeRange(first, count);
}

// Gathers once per prototype what its trees have in common, so that CreateLODTree doesn't walk the
// LOD group again for each placed tree.
void TreeRenderer::CreatePrototypeRenderData()
{
    const auto& records = m_Database->GetPrototypeRecords();
    m_PrototypeRenderData.assign(records.size(), TreePrototypeRenderData());
    for (size_t i = 0; i < records.size(); ++i)
    {
        const TreeDatabase::Prototype& p = records[i];
        TreePrototypeRenderData& data = m_PrototypeRenderData[i];
        if (p.kind == TreeDatabase::Prototype::kMeshTree)
        {
            data.mesh = p.mesh.Resolve();
            continue;
        }
        const LODGroup* group =
            p.kind == TreeDatabase::Prototype::kLODTree ? PPtr<LODGroup>(p.lodGroup).Resolve() : nullptr;
        if (group == nullptr)
            continue;
        // Stays set across levels, whereas firstOfLevel starts anew with each. If the tree
        // component in level 0 names no wind asset and the one in level 1 does, level 1 decides
        // and later levels are not asked.
        bool windDecided = false;
        for (int lod = 0; lod < group->GetLODCount(); ++lod)
        {
            bool firstOfLevel = true;
            for (int32_t id : group->GetLOD(lod).renderers)
            {
                const Renderer* renderer = PPtr<Renderer>(id).Resolve();
                if (renderer == nullptr)
                    continue;
                // The first renderer of a level with a tree component decides, unless it names no wind asset.
                if (!windDecided && firstOfLevel && renderer->GetGameObjectPtr() != nullptr)
                {
                    if (const auto* tree =
                            static_cast<const Tree*>(renderer->GetGameObjectPtr()->QueryComponentByType(&TypeOf::Tree)))
                    {
                        firstOfLevel = false;
                        if (tree->GetWindAsset() != 0)
                        {
                            data.windAsset = tree->GetWindAsset();
                            windDecided = true;
                        }
                    }
                }
                // The exact type is compared, so billboard renderers are left out here. The
                // prototype's billboard is picked up after the loop.
                if (renderer->GetType() != &TypeOf::MeshRenderer)
                    continue;
                // A renderer used in several levels gets one entry, and with it one instance
                // renderer per tree, instead of a copy for each level.
                auto entry = std::find_if(data.lodRenderers.begin(), data.lodRenderers.end(),
                                          [id](const TreeLODRendererEntry& e) { return e.renderer == id; });
                if (entry == data.lodRenderers.end())
                {
                    data.lodRenderers.push_back(TreeLODRendererEntry{id, LocalPlacement(*renderer), 0});
                    entry = data.lodRenderers.end() - 1;
                }
                // One bit per level: a renderer in levels 0 and 1 ends with the mask 3, one in
                // level 2 alone with 4.
                entry->lodMask |= 1u << lod;
            }
        }
        if (const auto* billboard = PPtr<BillboardRenderer>(p.billboardRenderer).Resolve())
            data.billboardAsset = billboard->GetBillboard();
    }
}

// Creates one node per mesh renderer of the group plus one for the billboard, all tied to a single
// entry in the LOD manager. The caller has already made sure that the group resolves, so it is
// dereferenced without a test.
void TreeRenderer::CreateLODTree(size_t instance, const TreeDatabase::Prototype& p, const TreePrototypeRenderData& data)
{
    LODGroup& group = *PPtr<LODGroup>(p.lodGroup).Resolve();
    const TreeInstance& tree = m_Database->m_Instances[instance];
    const float w = tree.widthScale;
    const float h = tree.heightScale;
    const Vector3f position = Scale(tree.position, m_TerrainSize) + m_TerrainPosition;
    // The tree's nodes lie one after another and this is the index of the first. For LOD trees the
    // map points into m_LODNodes, for mesh trees into m_LegacyRenderers.
    m_InstanceToNode[instance] = static_cast<int32_t>(m_LODNodes.size());
    const AABB local(Scale(p.bounds.m_Center, Vector3f(w, h, w)), Scale(p.bounds.m_Extent, Vector3f(w, h, w)));
    const auto* billboardRenderer = PPtr<BillboardRenderer>(p.billboardRenderer).Resolve();
    const bool hasBillboard = billboardRenderer != nullptr && PPtr<BillboardAsset>(data.billboardAsset).Resolve();
    const bool zeroScale = w == 0.0f || h == 0.0f;

    // Stays -1 for a prototype without a wind asset; GetTreeWindProperties answers that with a
    // default result.
    int32_t windRecord = -1;
    if (data.windAsset != 0)
    {
        windRecord = static_cast<int32_t>(m_WindRecords.size());
        // The reference is good only until the next tree adds a record, because growing the vector
        // moves its elements. For that reason the renderers keep the index.
        TreeWindRecord& record = m_WindRecords.emplace_back();
        record.prototype = static_cast<uint16_t>(tree.index);
        // The box is moved into world space, since the wind is worked out for the place where this
        // tree stands.
        record.box = AABB(local.m_Center + position, local.m_Extent);
        record.windAsset = data.windAsset;
        // The billboard's own level needs no mesh sheet.
        const int meshLevels = group.GetLODCount() - (p.billboardRenderer != 0 ? 1 : 0);
        if (meshLevels > 0)
            record.meshSheet = VANTO_NEW(ShaderPropertySheet, kMemTerrain)(kMemTerrain);
        if (hasBillboard)
            record.billboardSheet = VANTO_NEW(ShaderPropertySheet, kMemTerrain)(kMemTerrain);
    }

    // The larger of the width and height factors counts, so a stretched tree changes level by its
    // biggest dimension. With group size 10, tree scales 1 and 1.5 and prefab scale (2, 3, 2),
    // that is 10 * max(2, 4.5) = 45.
    const float size = group.GetSize() * std::max(w * std::max(p.scale.x, p.scale.z), h * p.scale.y);
    const uint16_t groupIndex = static_cast<uint16_t>(m_LODManager->AddLODGroup(group, position, size));
    const Vector3f scale(p.scale.x * w, p.scale.y * h, p.scale.z * w);
    Matrix4x4f matrix;
    matrix.SetTRS(position, AxisAngleToQuaternion(Vector3f(0, 1, 0), tree.rotation), scale);
    const FastPropertyName windQuality("_WindQuality");
    for (const TreeLODRendererEntry& entry : data.lodRenderers)
    {
        const auto* source = PPtr<MeshRenderer>(entry.renderer).Resolve();
        if (source == nullptr || source->GetType() != &TypeOf::MeshRenderer)
            continue;
        Mesh* mesh = ResolveFilterMesh(*source);
        Material* first = source->GetMaterialCount() > 0 ? PPtr<Material>(source->GetMaterial(0)).Resolve() : nullptr;
        // Only the first material is asked. Without one, without the property, or with a quality
        // of 0, the renderer counts as not moving in the wind.
        const bool noWind =
            first == nullptr || !first->HasProperty(windQuality) || first->GetFloat(windQuality) == 0.0f;
        void* block = m_RendererPool.Allocate();
        if (block == nullptr)
            continue;
        auto* renderer =
            new (block) LODTreeInstanceRenderer(*this, static_cast<int32_t>(instance), entry.renderer,
                                                mesh != nullptr ? mesh->GetInstanceID() : 0, windRecord, noWind);
        Matrix4x4f placed;
        // Combines the renderer's placement within the prefab with the tree's own position,
        // rotation and scale.
        MultiplyMatrices4x4(matrix, entry.localMatrix, placed);
        renderer->Initialize(placed, mesh != nullptr ? mesh->GetBounds() : AABB::zero, 0, 0, source->GetCastShadows(),
                             source->GetReceiveShadows());
        renderer->SetReflectionProbeUsage(source->GetReflectionProbeUsage());
        // Any light probe mode other than 0 becomes 1. For the billboard below only a mode of
        // exactly 1 counts.
        renderer->SetLightProbeUsage(source->GetLightProbeUsage() != 0 ? 1 : 0);
        // Has to follow SetLightProbeUsage, because ApplyProbeRange leaves a renderer without
        // light probes alone.
        ApplyProbeRange(*renderer);
        m_LODNodes.push_back(TreeLODNode{renderer, groupIndex, entry.lodMask, zeroScale});
    }
    if (hasBillboard)
    {
        BillboardAsset& asset = *PPtr<BillboardAsset>(data.billboardAsset).Resolve();
        void* block = m_RendererPool.Allocate();
        if (block == nullptr)
            return;
        auto* renderer = new (block) BillboardTreeInstanceRenderer(
            *this, static_cast<int32_t>(instance), data.billboardAsset, windRecord, scale.x, scale.y, tree.rotation);
        Matrix4x4f placed;
        // The matrix is left unrotated. The tree's rotation goes to the billboard renderer as a
        // number of its own and reaches the node data from there.
        placed.SetTRS(position, Quaternionf::identity(), scale);
        renderer->Initialize(placed, local, asset.GetMaterial(), 0, billboardRenderer->GetCastShadows(),
                             billboardRenderer->GetReceiveShadows());
        renderer->SetLightProbeUsage(billboardRenderer->GetLightProbeUsage() == 1 ? 1 : 0);
        ApplyProbeRange(*renderer);
        // The billboard belongs to the last level only: with three levels its mask is 1 << 2 = 4.
        m_LODNodes.push_back(
            TreeLODNode{renderer, groupIndex, 1u << static_cast<uint32_t>(group.GetLODCount() - 1), zeroScale});
    }
}

// Takes down all that CreateInstanceRenderers built, in an order that matters: renderers first,
// then the wind sheets they refer to, and the pool's chunks last, after each block has been
// returned.
void TreeRenderer::ReleaseInstanceRenderers()
{
    m_InstanceToNode.clear();
    for (LegacyTreeInstanceRenderer* renderer : m_LegacyRenderers)
        renderer->Destroy();
    m_LegacyRenderers.clear();
    for (TreeLODNode& node : m_LODNodes)
        node.renderer->Destroy();
    m_LODNodes.clear();
    m_LODManager->Clear();
    SpeedTreeWindManager* winds = GetSpeedTreeWindManager();
    for (TreeWindRecord& record : m_WindRecords)
    {
        // The wind manager can be gone before the terrain is, in which case there is nobody to
        // give the local wind back to.
        if (record.localWind != nullptr && winds != nullptr)
            winds->ReleaseLocalWind(record.localWind);
        if (record.meshSheet != nullptr)
            record.meshSheet->Release();
        if (record.billboardSheet != nullptr)
            record.billboardSheet->Release();
    }
    m_WindRecords.clear();
    m_PrototypeRenderData.clear();
    m_RendererPool.ReleaseAllChunks();
}

int32_t TreeRenderer::GetInstanceNode(size_t instance) const
{
    return instance < m_InstanceToNode.size() ? m_InstanceToNode[instance] : -1;
}

// The first request for a tree computes its wind and fills both sheets; later ones reuse the
// result until AddRenderNodes clears the prepared flag. A bad index or an asset that no longer
// resolves gives a default result.
TreeWindProperties TreeRenderer::GetTreeWindProperties(int32_t windRecord, bool billboard)
{
    if (windRecord < 0 || static_cast<size_t>(windRecord) >= m_WindRecords.size())
        return {};
    TreeWindRecord& record = m_WindRecords[static_cast<size_t>(windRecord)];
    auto* asset = PPtr<SpeedTreeWindAsset>(record.windAsset).Resolve();
    if (asset == nullptr)
        return {};
    if ((record.flags & TreeWindRecord::kPrepared) == 0)
    {
        record.flags |= TreeWindRecord::kPrepared;
        SpeedTreeWindManager* winds = GetSpeedTreeWindManager();
        // With no manager the wind is null, which marks the record as still. The sheets are
        // written in that case too, so they don't keep the values of an earlier frame.
        const SpeedTreeWind* wind =
            winds != nullptr ? winds->UpdateTreeWind(record.state, record.localWind, record.box, asset->GetWind())
                             : nullptr;
        if (wind != nullptr)
            record.flags |= TreeWindRecord::kWindActive;
        else
            record.flags &= static_cast<uint16_t>(~TreeWindRecord::kWindActive);
        // Both sheets are filled whichever one was asked for, since the request for the other will
        // find the record already prepared.
        if (record.meshSheet != nullptr)
            SetTreeWindProperties(*record.meshSheet, false, wind, record.state);
        if (record.billboardSheet != nullptr)
            SetTreeWindProperties(*record.billboardSheet, true, wind, record.state);
    }
    return {billboard ? record.billboardSheet : record.meshSheet, (record.flags & TreeWindRecord::kWindActive) != 0,
            record.state.phase[0]};
}

LegacyTreeInstanceRenderer* TreeRenderer::GetInstanceRenderer(size_t instance) const
{
    if (instance >= m_InstanceToNode.size() || m_InstanceToNode[instance] < 0)
        return nullptr;
    return m_LegacyRenderers[static_cast<size_t>(m_InstanceToNode[instance])];
}

// An unchanged range returns at once, so calling this each frame costs nothing while the probes
// stay the same.
void TreeRenderer::SetProbeRange(int32_t first, int32_t count)
{
    if (first == m_ProbeBase && count == m_ProbeCount)
        return;
    m_ProbeBase = first;
    m_ProbeCount = count;
    for (LegacyTreeInstanceRenderer* renderer : m_LegacyRenderers)
        ApplyProbeRange(*renderer);
    for (TreeLODNode& node : m_LODNodes)
        ApplyProbeRange(*node.renderer);
}

void TreeRenderer::ApplyProbeRange(TreeIntermediateRenderer& renderer) const
{
    if (renderer.GetLightProbeUsage() == 0)
        return;
    // Probes lie in tree order from m_ProbeBase on. With base 100 and count 50, tree 7 takes probe
    // 107, while tree 50 is past the range and takes -1, as do all trees when the base is
    // negative.
    const bool none = m_ProbeBase < 0 || renderer.GetInstanceIndex() >= m_ProbeCount;
    renderer.SetFixedLightProbe(none ? -1 : m_ProbeBase + renderer.GetInstanceIndex());
}

// Writes two triangles per tree, in the given order or, with a null order, in the order of the
// vertices. Reordering only the indices changes the drawing order without refilling the vertices.
void TreeRenderer::WriteBillboardTriangles(Mesh& mesh, size_t count, const std::vector<uint32_t>* order)
{
    std::vector<uint16_t> indices(count * 6);
    for (size_t i = 0; i < count; ++i)
    {
        const uint32_t k = order != nullptr ? (*order)[i] : static_cast<uint32_t>(i);
        // Tree k owns vertices 4k to 4k + 3, so tree 2 gives 8, 9, 10 and 10, 9, 11. The index is
        // 16 bits wide, which limits one mesh to 16384 trees.
        const uint16_t v = static_cast<uint16_t>(4 * k);
        const uint16_t quad[6] = {v,
                                  static_cast<uint16_t>(v + 1),
                                  static_cast<uint16_t>(v + 2),
                                  static_cast<uint16_t>(v + 2),
                                  static_cast<uint16_t>(v + 1),
                                  static_cast<uint16_t>(v + 3)};
        std::copy(quad, quad + 6, indices.begin() + static_cast<std::ptrdiff_t>(i * 6));
    }
    // The box is saved and put back around the index change, so the bounds the mesh already had
    // are the ones it keeps.
    const AABB bounds = mesh.GetBounds();
    mesh.SetIndices16(indices.data(), static_cast<uint32_t>(indices.size()), 0, kPrimitiveTriangles, false);
    mesh.SetBounds(bounds);
    if (IsGfxDeviceCreated())
        mesh.UploadAndReleaseCpuData(false);
}

void TreeRenderer::DestroyBatchMeshes(TreeBillboardNode& node)
{
    if (node.mesh != nullptr)
        DestroyAndFreeObject(node.mesh);
    node.mesh = nullptr;
    // State 0 makes the next cull build a new mesh, and sector -1, which matches no real sector,
    // makes it sort the triangles again.
    node.useState = 0;
    node.lastSector = -1;
    if (!node.IsLeaf())
    {
        DestroyBatchMeshes(*node.left);
        DestroyBatchMeshes(*node.right);
    }
}

// A leaf's useState is 0 without a batch, 1 when the batch is in use, and -1 when it was used last
// time but hasn't yet been claimed in this Render.
void TreeRenderer::MarkBatchesUnused(TreeBillboardNode& node)
{
    if (node.IsLeaf())
    {
        if (node.useState == 1)
            node.useState = -1;
        return;
    }
    MarkBatchesUnused(*node.left);
    MarkBatchesUnused(*node.right);
}

void TreeRenderer::DropUnusedBatches(TreeBillboardNode& node)
{
    if (node.IsLeaf())
    {
        // Leaves still at -1 after the cull were not drawn as a batch this time, so their meshes
        // are freed. Calling this before CullBillboards would free each batch and force it to be
        // built again.
        if (node.useState == -1)
        {
            if (node.mesh != nullptr)
                DestroyAndFreeObject(node.mesh);
            node.mesh = nullptr;
            node.useState = 0;
        }
        return;
    }
    DropUnusedBatches(*node.left);
    DropUnusedBatches(*node.right);
}

void TreeRenderer::CullBillboards(TreeBillboardNode& node, const Plane* planes, const Vector3f& K, float fadeEndSqr,
                                  float distanceSqr)
{
    // Distances here are horizontal and squared, so they are compared with squared limits and no
    // root is taken. A node out of range cuts off its whole subtree.
    const float d = HorizontalSqrDistance(K, node.bounds);
    if (d > distanceSqr)
        return;
    if (!node.IsLeaf())
    {
        // The far child first: the list is drawn back to front.
        if (node.splitPlane.GetDistanceToPoint(K) > 0.0f)
        {
            // A positive distance puts the camera on the left child's side of the plane, so the
            // right child is the farther one.
            CullBillboards(*node.right, planes, K, fadeEndSqr, distanceSqr);
            CullBillboards(*node.left, planes, K, fadeEndSqr, distanceSqr);
        }
        else
        {
            CullBillboards(*node.left, planes, K, fadeEndSqr, distanceSqr);
            CullBillboards(*node.right, planes, K, fadeEndSqr, distanceSqr);
        }
        return;
    }
    auto& instances = m_Database->m_Instances;
    // Even the nearest edge of the leaf is past the fade end, so none of its trees needs a mesh
    // and one batch can stand for them all.
    if (d > fadeEndSqr)
    {
        // A leaf out of view returns before it claims its batch, so DropUnusedBatches frees the
        // mesh, and the leaf builds a new one when it comes back into view.
        if (!IntersectsFrustum(node.bounds, planes))
            return;
        node.sector = TreeBillboardSector(node.bounds, K);
        // Only state 0 builds a mesh. A leaf at -1 still has the one from last time and goes
        // straight on to reuse it.
        if (node.useState == 0)
        {
            if (node.mesh != nullptr)
                DestroyAndFreeObject(node.mesh);
            node.mesh =
                static_cast<Mesh*>(Object::AssignNewInstanceID(VANTO_NEW(Mesh, kMemBaseObject)(kMemBaseObject)));
            node.mesh->Reset();
            node.mesh->SetName("tree billboard");
            node.mesh->SetHideFlags(Material::kInternalHideFlags);
            FillTreeBillboardMesh(*this, *node.mesh, node.instances, false);
            node.lastSector = -1;
        }
        node.useState = 1;
        m_UsedBatchNodes.push_back(&node);
        // Sorting depends only on the side the camera is seen from, so the triangles are rewritten
        // when the sector changes and not each frame.
        if (node.sector != node.lastSector)
        {
            node.lastSector = node.sector;
            std::vector<uint32_t> order(node.instances.size());
            for (size_t k = 0; k < order.size(); ++k)
                order[k] = static_cast<uint32_t>(k);
            // Sector 4 has a zero direction, which gives nothing to sort by, so the trees stay in
            // their stored order.
            if (node.sector != 4)
            {
                const Vector3f& direction = kSectorDirections[node.sector];
                // Rising values along the direction run from far to near. For sector 5, direction
                // (1, 0, 0), trees with small x are drawn first and those with large x last. Equal
                // values keep their order.
                std::stable_sort(order.begin(), order.end(),
                                 [&](uint32_t a, uint32_t b)
                                 {
                                     return Dot(direction, instances[static_cast<size_t>(node.instances[a])].position) <
                                            Dot(direction, instances[static_cast<size_t>(node.instances[b])].position);
                                 });
            }
            WriteBillboardTriangles(*node.mesh, order.size(), &order);
        }
        return;
    }
    for (const int32_t tree : node.instances)
    {
        TreeInstance& instance = instances[static_cast<size_t>(tree)];
        const Vector3f P = Scale(instance.position, m_TerrainSize) + m_TerrainPosition;
        const float q = (P.x - K.x) * (P.x - K.x) + (P.z - K.z) * (P.z - K.z);
        // The squared distance is left in the instance for the rest of this Render: the sort of
        // the single billboards and UpdateNearTrees both read it.
        instance.temporaryDistance = q;
        // Written as a negated comparison so that a distance that is not a number is dropped as
        // well.
        if (!(q < distanceSqr))
            continue;
        if (q >= fadeEndSqr)
        {
            // With a fade end of 60 and a limit of 500, a tree at 100 becomes a single billboard,
            // one at 40 a near tree, and one at 600 is dropped. Billboards are tested against the
            // frustum here; near trees are listed without a test, and AddRenderNodes passes on
            // their bounds.
            if (IntersectAABBFrustum(
                    TreeWorldBox(*m_Database, static_cast<size_t>(tree), m_TerrainPosition, m_TerrainSize), planes))
                m_Singles.push_back(tree);
        }
        else
            m_NearTrees.push_back(tree);
    }
}

void TreeRenderer::SetBillboardConstants(const Camera& camera, float distanceSqr)
{
    const TreeRenderNames& names = TreeRenderPropertyNames();
    // The axes come from the imposter's view and not straight from the camera, so the quads match
    // the angle the atlas was drawn from. Imposter Update therefore has to run before this.
    const Matrix4x4f& view = m_Imposter->GetViewMatrix();
    float pitchTerm = 0.0f;
    float squash = 0.0f;
    m_Imposter->GetSquash(pitchTerm, squash);
    ShaderPropertySheet& sheet = *m_BillboardProperties;
    sheet.Clear(true);
    sheet.Reserve(5);
    sheet.SetVector(names.cameraRight, Vector4f(view.Get(0, 0), view.Get(1, 0), view.Get(2, 0), 0.0f), 0);
    // Two spare fourth components carry scalars: the squash value travels with the up axis, and
    // the pitch term with the camera position.
    sheet.SetVector(names.cameraUp, Vector4f(view.Get(0, 1), view.Get(1, 1), view.Get(2, 1), squash), 0);
    sheet.SetVector(names.cameraFront, Vector4f(view.Get(0, 2), view.Get(1, 2), view.Get(2, 2), 0.0f), 0);
    const Vector3f position = camera.GetPosition();
    sheet.SetVector(names.cameraPos, Vector4f(position.x, position.y, position.z, pitchTerm), 0);
    sheet.SetVector(names.distances, Vector4f(distanceSqr, 0.0f, 0.0f, 0.0f), 0);
    // The hash covers the sheet's contents, so it is computed after the last value is set.
    sheet.ComputeHash();
}

void TreeRenderer::DrawBillboardMesh(Mesh& mesh, Camera& camera, int32_t layer)
{
    // The quads' vertices are not relative to any object, hence the identity matrix. The billboard
    // draws of one Render share a single property sheet.
    MeshIntermediateRenderer* renderer = MeshIntermediateRenderer::Create(
        Matrix4x4f::identity, &mesh, m_BillboardMaterial->GetInstanceID(), layer, 1, true, 0, &camera);
    if (renderer != nullptr)
        renderer->SetPropertyBlock(m_BillboardProperties);
}

// D is the distance beyond which no tree is drawn, Bd the distance where billboards begin, and Fd
// the length of the fade after it. The order of the steps matters: culling fills the lists, the
// imposter is updated next, and the billboards and near trees then use its view.
void TreeRenderer::Render(Camera& camera, const std::vector<Light*>& lights, int32_t layer, float D, float Bd, float Fd)
{
    if (m_Database == nullptr)
        return;
    if (m_RebuildRequested)
    {
        // Carries out the rebuild that RebuildBillboards asked for, before anything below reads
        // the renderers.
        ReleaseInstanceRenderers();
        CreateInstanceRenderers();
        m_RebuildRequested = false;
    }
    else
    {
        for (LegacyTreeInstanceRenderer* renderer : m_LegacyRenderers)
        {
            const TreeInstance& tree = m_Database->m_Instances[static_cast<size_t>(renderer->GetInstanceIndex())];
            // Each renderer holds a plain mesh pointer, so it is resolved again on every Render in
            // case the prototype's mesh has been replaced or destroyed.
            renderer->SetMesh(m_Database->GetPrototypeRecords()[static_cast<size_t>(tree.index)].mesh.Resolve());
        }
    }
    if (const LODGroupManager* scene = GetLODGroupManagerPtr())
    {
        // LOD trees follow the scene's level settings, with the terrain's own factor on top of the
        // bias.
        m_LODManager->SetLODBias(scene->GetLODBias() * m_LODBiasFactor);
        m_LODManager->SetMaximumLODLevel(scene->GetMaximumLODLevel());
    }
    m_LastLayer = layer;
    Plane planes[6];
    ExtractProjectionPlanes(camera.GetWorldToClipMatrix(), planes);
    // The lists are emptied before the test for a root, so that an early return doesn't leave
    // trees of the last frame for AddRenderNodes.
    m_NearTrees.clear();
    m_UsedBatchNodes.clear();
    m_Singles.clear();
    if (m_Root == nullptr)
        return;
    // With D 1000, Bd 50 and Fd 5, billboards start at 50 and the fade ends at 55. With D 100 and
    // Bd 98 the fade is cut to 2, so it doesn't run past the drawing distance. A negative Fd means
    // no fade.
    m_BillboardStart = std::min(D, Bd);
    m_CrossFade = Fd < 0.0f ? 0.0f : std::min(D - m_BillboardStart, Fd);
    m_FadeEnd = m_BillboardStart + m_CrossFade;
    const Vector3f K = camera.GetPosition();
    if (GetActiveColorSpace() != m_ColorSpace)
    {
        // The batch meshes' vertex colours were converted for the old space.
        m_ColorSpace = GetActiveColorSpace();
        // Dropping the meshes also resets their state, so the cull below fills new ones with
        // colours for the current space.
        DestroyBatchMeshes(*m_Root);
        if (m_NearBillboardMesh != nullptr)
            DestroyAndFreeObject(m_NearBillboardMesh);
        m_NearBillboardMesh = nullptr;
    }
    MarkBatchesUnused(*m_Root);
    CullBillboards(*m_Root, planes, K, m_FadeEnd * m_FadeEnd, D * D);
    DropUnusedBatches(*m_Root);
    auto& instances = m_Database->m_Instances;
    // The greatest distance comes first, so the quads are drawn back to front. Squared distances
    // sort the same way as plain ones.
    std::stable_sort(m_Singles.begin(), m_Singles.end(),
                     [&](int32_t a, int32_t b) {
                         return instances[static_cast<size_t>(a)].temporaryDistance >
                                instances[static_cast<size_t>(b)].temporaryDistance;
                     });
    PublishTreeLights(lights);
    // Update returns true when the atlas texture may be a different one, and the material then has
    // to be pointed at it before the billboards are drawn.
    if (m_Imposter->Update(camera) && m_BillboardMaterial->HasProperty(TreeRenderPropertyNames().mainTex))
        m_BillboardMaterial->SetTexture(TreeRenderPropertyNames().mainTex, m_Imposter->GetCurrentTexture());
    SetBillboardConstants(camera, D * D);
    for (TreeBillboardNode* node : m_UsedBatchNodes)
        DrawBillboardMesh(*node->mesh, camera, layer);
    if (!m_Singles.empty())
    {
        if (m_NearBillboardMesh == nullptr)
        {
            // Created on first need and then kept. It is refilled on each Render that has single
            // trees, so it is marked dynamic.
            m_NearBillboardMesh =
                static_cast<Mesh*>(Object::AssignNewInstanceID(VANTO_NEW(Mesh, kMemBaseObject)(kMemBaseObject)));
            m_NearBillboardMesh->Reset();
            m_NearBillboardMesh->SetHideFlags(Material::kInternalHideFlags);
            m_NearBillboardMesh->MarkDynamic();
        }
        // Fewer trees than last frame: the old triangles go before the vertices shrink under them.
        m_NearBillboardMesh->Clear(false);
        FillTreeBillboardMesh(*this, *m_NearBillboardMesh, m_Singles, true);
        DrawBillboardMesh(*m_NearBillboardMesh, camera, layer);
    }
    UpdateNearTrees(camera, layer);
}

void TreeRenderer::UpdateNearTrees(const Camera& camera, int32_t layer)
{
    const TreeRenderNames& names = TreeRenderPropertyNames();
    const auto& records = m_Database->GetPrototypeRecords();
    auto& instances = m_Database->m_Instances;
    const float fadeEndSqr = m_FadeEnd * m_FadeEnd;
    // Drops trees without a renderer, so the loop below can dereference the result of
    // GetInstanceRenderer without testing it.
    m_NearTrees.erase(std::remove_if(m_NearTrees.begin(), m_NearTrees.end(),
                                     [&](int32_t tree)
                                     {
                                         return GetInstanceRenderer(static_cast<size_t>(tree)) == nullptr ||
                                                !(instances[static_cast<size_t>(tree)].temporaryDistance < fadeEndSqr);
                                     }),
                      m_NearTrees.end());
    const TimeManager* time = GetTimeManagerPtr();
    const float t = time != nullptr ? static_cast<float>(time->GetTimeSinceLevelLoad()) : 0.0f;
    Vector3f forward(0.0f, 0.0f, 1.0f);
    if (const Transform* transform = camera.GetGameObject().QueryTransform())
        forward = transform->TransformDirection(Vector3f(0.0f, 0.0f, 1.0f));
    float pitchTerm = 0.0f;
    float squash = 0.0f;
    m_Imposter->GetSquash(pitchTerm, squash);
    const bool linear = GetActiveColorSpace() == 1;
    ShaderPropertySheet sheet(kMemTempAlloc);
    for (const int32_t tree : m_NearTrees)
    {
        const TreeInstance& I = instances[static_cast<size_t>(tree)];
        const TreeDatabase::Prototype& p = records[static_cast<size_t>(I.index)];
        LegacyTreeInstanceRenderer& R = *GetInstanceRenderer(static_cast<size_t>(tree));
        float fade = 1.0f;
        // With a fade length near zero the division below would blow up, so such trees are simply
        // whole.
        if (m_CrossFade > 1e-6f)
        {
            // Runs from 0 at the fade end to 1 where the fade begins, smoothed at both ends. For a
            // fade end of 60 and a length of 10, a tree at 52.5 has s = 0.75 and fade = 1.6875 -
            // 0.84375, about 0.84.
            const float s = std::clamp((m_FadeEnd - std::sqrt(I.temporaryDistance)) / m_CrossFade, 0.0f, 1.0f);
            fade = 3.0f * s * s - 2.0f * s * s * s;
        }
        const float w = I.widthScale;
        const float h = I.heightScale;
        const Vector3f P = Scale(I.position, m_TerrainSize) + m_TerrainPosition;
        const Vector3f E(w * p.bounds.m_Extent.x, h * p.bounds.m_Extent.y, w * p.bounds.m_Extent.z);
        const uint8_t* c = &I.color.r;
        const uint8_t* l = &I.lightmapColor.r;
        float color[4];
        // Multiplies the tint by the lightmap colour in whole numbers. Adding 1 lets 255 leave the
        // tint unchanged, as c * 256 >> 8 is c; a lightmap value of 127 turns 255 into 127. The
        // pointers rely on r, g, b and a being four bytes in a row.
        for (int i = 0; i < 4; ++i)
            color[i] = static_cast<float>((c[i] * (l[i] + 1u)) >> 8) / 255.0f;
        ColorRGBAf tint(color[0], color[1], color[2], color[3]);
        if (linear)
            tint = GammaToLinearSpace(tint);
        const Vector4f W = ComputeWindForce(AABB(P, E), t);
        // Bending is scaled by the fade, so a tree at the fade end stands still, as the billboard
        // that takes its place does.
        const float u = fade * p.bendFactor;
        const float M = std::sqrt(W.x * W.x + W.z * W.z);
        // Position and time both enter the noise, so trees in different places sway out of step
        // with each other.
        const float noiseX = PerlinNoise2D(P.x * 0.22f - t * 4.7f, P.x * 9.005f);
        const float noiseZ = PerlinNoise2D(P.z * 0.22f - t * 4.3f, P.z * 9.005f);
        const float v = u * kDegreesToRadians * W.w;
        // The shift and the division map noise of -0.69 to 0 and 0.793 to 1, so the sway leans to
        // one side and does not swing evenly around the upright.
        const Quaternionf q1 = EulerToQuaternion(
            Vector3f((noiseX + 0.69f) / 1.483f * 0.7f * v, 0.0f, (noiseZ + 0.69f) / 1.483f * 0.5f * v), 4);
        // The axis lies flat and at right angles to the wind, so the tree leans the way the wind
        // blows: wind along x turns it about -z. Without horizontal wind there is no axis, and
        // dividing by M would fail, so the rotation is the identity.
        const Quaternionf q2 =
            M > 1e-5f ? AxisAngleToQuaternion(Vector3f(W.z / M, 0.0f, -W.x / M), u * 7.0f * kDegreesToRadians * M)
                      : Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
        Matrix4x4f bend;
        QuaternionToMatrix(q2 * q1, bend);
        sheet.Clear(true);
        sheet.Reserve(6);
        sheet.SetMatrix(names.bendTree, bend, 0);
        sheet.SetVector(names.instanceColor, Vector4f(tint.r, tint.g, tint.b, tint.a), 0);
        // The tree's matrix holds only its position, so the prefab's scale and the tree's own
        // reach the shader here.
        sheet.SetVector(names.instanceScale, Vector4f(w * p.scale.x, h * p.scale.y, w * p.scale.z, 1.0f), 0);
        sheet.SetVector(names.squashPlane, Vector4f(forward.x, forward.y, forward.z, p.treeWidth * w * 0.5f * squash),
                        0);
        // Goes from 1 for a whole tree to 0.04 at the fade end, so the tree is pressed nearly flat
        // but never to nothing. A fade of 0.5 gives 0.52.
        sheet.SetFloat(names.squashAmount, 0, fade + (1.0f - fade) * 0.04f);
        sheet.SetVector(names.wind, W, 0);
        sheet.ComputeHash();
        // One scratch sheet on the stack serves all near trees and is cleared for the next, so the
        // renderer has to take a copy and not a reference.
        R.CopyPropertyBlock(sheet);
        // Only a whole tree casts and takes shadows: a fading one would show its shadow popping.
        R.SetCastShadows(fade >= 1.0f ? 1 : 0);
        R.SetReceiveShadows(fade >= 1.0f);
    }
    (void)layer;
}

void TreeRenderer::PublishTreeLights(const std::vector<Light*>& lights)
{
    if (gShaderPassContext == nullptr)
        return;
    // Slots without a light stay zero, which is black and adds nothing.
    Vector4f directions[4] = {};
    Vector4f colors[4] = {};
    for (size_t k = 0; k < lights.size() && k < 4; ++k)
    {
        const SharedLightData& light = lights[k]->GetLightData();
        const Vector3f forward = light.GetForwardAxis();
        // The forward axis points away from the light, so it is negated to give the direction
        // towards it. Lights after the fourth are ignored.
        directions[k] = Vector4f(-forward.x, -forward.y, -forward.z, 0.0f);
        const ColorRGBAf& color = light.m_RenderConstants.color;
        colors[k] = Vector4f(color.r, color.g, color.b, color.a);
    }
    static const FastPropertyName kDirections("_TerrainTreeLightDirections");
    static const FastPropertyName kColors("_TerrainTreeLightColors");
    ShaderPropertySheet& globals = gShaderPassContext->properties;
    // All four entries are written each time, so a light that was there last frame doesn't linger
    // in the globals.
    globals.SetArrayProperty(kDirections, kShaderPropVector, directions, sizeof(Vector4f), 4);
    globals.SetArrayProperty(kColors, kShaderPropVector, colors, sizeof(Vector4f), 4);
}

// Appends to two parallel lists, so each entry must be matched by exactly one box. Call it after
// Render, which decides the near trees and the layer.
void TreeRenderer::AddRenderNodes(std::vector<RendererSceneEntry>& nodes, std::vector<AABB>& bounds)
{
    for (const int32_t tree : m_NearTrees)
    {
        LegacyTreeInstanceRenderer* renderer = GetInstanceRenderer(static_cast<size_t>(tree));
        if (renderer == nullptr)
            continue;
        RendererSceneEntry entry;
        entry.renderer = renderer;
        entry.layer = GetCurrentLayer();
        entry.flags = ZeroScaleFlags(renderer->IsZeroScale());
        nodes.push_back(entry);
        bounds.push_back(renderer->GetWorldAABB());
    }
    // All LOD trees are added whatever their distance. The level mask and the group index on the
    // entry let the later culling choose which of a tree's nodes to show.
    for (const TreeLODNode& node : m_LODNodes)
    {
        RendererSceneEntry entry;
        entry.renderer = node.renderer;
        entry.layer = GetCurrentLayer();
        entry.flags = ZeroScaleFlags(node.zeroScale);
        // The groups live in this renderer's own manager, so the entry has to name that manager's
        // table as well as the group's index in it.
        entry.lodTable = static_cast<uint16_t>(m_LODManager->GetRegistryIndex());
        entry.lodGroupIndex = node.lodGroupIndex;
        entry.lodMask = node.lodMask;
        nodes.push_back(entry);
        bounds.push_back(node.renderer->GetWorldAABB());
    }
    // Starts a new round of wind: the next PrepareWind for each tree computes its values again.
    for (TreeWindRecord& record : m_WindRecords)
        record.flags &= static_cast<uint16_t>(~TreeWindRecord::kPrepared);
}
