/*
 * Places a terrain data in the scene and keeps one set of patch, tree and detail renderers per
 * camera that looks at it. AddToManager registers the terrain, builds its splat materials and
 * makes its game object a user of the data; RemoveFromManager takes all of that back. GetRenderers
 * creates entries on demand, and notices of changed data either act on the entries at once or
 * gather in m_PendingChanges until ApplyPendingChanges runs. Switching to another data flushes the
 * entries, so the next request builds them from the current state.
 */
#include "Runtime/Terrain/Terrain.h"

#include <algorithm>
#include <type_traits>

#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/Graphics/Camera.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/SubMesh.h"
#include "Runtime/Graphics/RendererScene.h"
#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Runtime/Serialize/TransferKindTraits.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainManager.h"
#include "Runtime/Time/TimeManager.h"

namespace
{
constexpr int kTerrainVersion = 3;
constexpr uint32_t kLightmapMetaFlags = 0x800001;
constexpr float kDistanceThreshold = 0.001f;

// Without a time manager the frame stays 0, so entries stamped and checked in that state do not
// age.
int32_t CurrentFrame()
{
    TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetFrameCount() : 0;
}
} // namespace

Terrain::Terrain(MemLabelIdentifier label) : Behaviour(label) {}

Terrain::~Terrain() = default;

const TypeRecord* Terrain::GetType() const
{
    return &TypeOf::Terrain;
}

// These values repeat the member initializers in the header, so a changed default has to be
// changed in both places. The terrain data and the material template are not touched here.
void Terrain::RestoreDefaults()
{
    m_TreeDistance = 5000.0f;
    m_TreeBillboardDistance = 50.0f;
    m_TreeCrossFadeLength = 5.0f;
    m_TreeMaximumFullLODCount = 50;
    m_DetailObjectDistance = 80.0f;
    m_DetailObjectDensity = 1.0f;
    m_HeightmapPixelError = 5.0f;
    m_SplatMapDistance = 1000.0f;
    m_HeightmapMaximumLOD = 0;
    m_CastShadows = true;
    m_DrawHeightmap = true;
    m_DrawTreesAndFoliage = true;
    m_ReflectionProbeUsage = 1;
    m_MaterialType = 0;
    m_LegacySpecular = ColorRGBA32(127, 127, 127, 255);
    m_LegacyShininess = 0.078125f;
    m_LightmapTilingOffset = Vector4f(1.0f, 1.0f, 0.0f, 0.0f);
    m_LightmapTilingOffsetDynamic = Vector4f(1.0f, 1.0f, 0.0f, 0.0f);
    m_LightmapIndex = 0xFFFF;
    m_LightmapIndexDynamic = 0xFFFF;
    m_DynamicUVST = Vector4f(1.0f, 1.0f, 0.0f, 0.0f);
    m_ChunkDynamicUVST = Vector4f(1.0f, 1.0f, 0.0f, 0.0f);
    m_BakeLightProbesForTrees = true;
    m_TreeLODBias = 1.0f;
    m_DetailCollectionFlags = 1;
    m_RenderFlags = kRenderAll;
    std::fill(std::begin(m_Neighbors), std::end(m_Neighbors), 0);
}

void Terrain::Reset()
{
    Behaviour::Reset();
    RestoreDefaults();
    DestroyQuadMesh();
}

void Terrain::CleanupBeforeDestroy()
{
    DestroyQuadMesh();
    Behaviour::CleanupBeforeDestroy();
}

// The mesh is held by instance ID and looked up again on use, so one that is already gone is
// skipped. Zeroing the ID lets GetQuadMesh build a new one later.
void Terrain::DestroyQuadMesh()
{
    if (Object* mesh = FindObjectInRegistry(m_QuadMesh))
        DestroyAndFreeObject(mesh);
    m_QuadMesh = 0;
}

Mesh* Terrain::GetQuadMesh()
{
    if (auto* existing = static_cast<Mesh*>(FindObjectInRegistry(m_QuadMesh)))
        return existing;
    auto* mesh = static_cast<Mesh*>(Object::AssignNewInstanceID(VANTO_NEW(Mesh, kMemBaseObject)(kMemBaseObject)));
    mesh->Reset();
    mesh->SetHideFlags(61);
    // Each corner's texture coordinates equal its x and z, for example corner 2 at (0, 0, 1) has
    // (0, 1). The two triangles share the edge between corners 1 and 2.
    const Vector3f positions[4] = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}};
    const float uvs[8] = {0, 0, 1, 0, 0, 1, 1, 1};
    const uint32_t triangles[6] = {0, 1, 2, 2, 1, 3};
    mesh->SetVertices(positions, 4);
    mesh->SetUv(0, uvs, 2, 4);
    mesh->SetIndices(triangles, 6, 0, kPrimitiveTriangles, true);
    m_QuadMesh = mesh->GetInstanceID();
    return mesh;
}

// The order of the calls is the stored layout, so fields and Align calls have to keep their
// places. The two references go through local pointers and reach the members by way of the
// setters, which need to see the old value to move registrations and drop renderers.
template <class TransferFunction> void Terrain::Transfer(TransferFunction& transfer)
{
    Behaviour::Transfer(transfer);
    transfer.SetVersion(kTerrainVersion);
    constexpr bool kReading = kIsReadingTransfer<TransferFunction>;
    PPtr<TerrainData> data(m_TerrainData);
    transfer.Transfer(data, "m_TerrainData");
    // This asks about the field transferred just before it, so no other transfer may come between.
    // A data reference missing from the input then leaves the current one in place.
    const bool readData = DidReadLastField(transfer);
    transfer.Transfer(m_TreeDistance, "m_TreeDistance");
    transfer.Transfer(m_TreeBillboardDistance, "m_TreeBillboardDistance");
    transfer.Transfer(m_TreeCrossFadeLength, "m_TreeCrossFadeLength");
    transfer.Transfer(m_TreeMaximumFullLODCount, "m_TreeMaximumFullLODCount");
    transfer.Transfer(m_DetailObjectDistance, "m_DetailObjectDistance");
    transfer.Transfer(m_DetailObjectDensity, "m_DetailObjectDensity");
    transfer.Transfer(m_HeightmapPixelError, "m_HeightmapPixelError");
    transfer.Transfer(m_SplatMapDistance, "m_SplatMapDistance");
    transfer.Transfer(m_HeightmapMaximumLOD, "m_HeightmapMaximumLOD");
    transfer.Transfer(m_CastShadows, "m_CastShadows");
    transfer.Transfer(m_DrawHeightmap, "m_DrawHeightmap");
    transfer.Transfer(m_DrawTreesAndFoliage, "m_DrawTreesAndFoliage");
    // Three bools in a row end off a four-byte boundary; the alignment here brings the next
    // integer back onto one.
    transfer.Align();
    transfer.Transfer(m_ReflectionProbeUsage, "m_ReflectionProbeUsage");
    transfer.Transfer(m_MaterialType, "m_MaterialType");
    transfer.Transfer(m_LegacySpecular, "m_LegacySpecular");
    transfer.Transfer(m_LegacyShininess, "m_LegacyShininess");
    PPtr<Material> materialTemplate(m_MaterialTemplate);
    transfer.Transfer(materialTemplate, "m_MaterialTemplate");
    const bool readTemplate = DidReadLastField(transfer);
    transfer.Transfer(m_LightmapIndex, "m_LightmapIndex", kLightmapMetaFlags);
    transfer.Transfer(m_LightmapIndexDynamic, "m_LightmapIndexDynamic", kLightmapMetaFlags);
    transfer.Transfer(m_LightmapTilingOffset, "m_LightmapTilingOffset", kLightmapMetaFlags);
    transfer.Transfer(m_LightmapTilingOffsetDynamic, "m_LightmapTilingOffsetDynamic", kLightmapMetaFlags);
    transfer.Transfer(m_BakeLightProbesForTrees, "m_BakeLightProbesForTrees");
    transfer.Align();
    transfer.Transfer(m_DynamicUVST, "m_DynamicUVST", kLightmapMetaFlags);
    transfer.Transfer(m_ChunkDynamicUVST, "m_ChunkDynamicUVST", kLightmapMetaFlags);
    if constexpr (kReading)
    {
        if (readData)
            SetTerrainData(data.GetInstanceID());
        if (readTemplate)
            SetMaterialTemplate(materialTemplate.GetInstanceID());
    }
    // Before version 3 the material kind followed from whether a template was set.
    if constexpr (std::is_same_v<TransferFunction, TypeTreeSafeReader>)
    {
        // This has to follow the template's assignment above, because it tests the template just
        // loaded. A version 2 terrain with a template becomes kCustomMaterial, and one without
        // becomes type 1.
        if (transfer.IsVersionAtMost(2))
            m_MaterialType = m_MaterialTemplate != 0 ? SplatMaterials::kCustomMaterial : 1;
    }
    // A remapper that writes back hands out the identifiers of the new objects.
    if constexpr (std::is_same_v<TransferFunction, ReferenceRemapper>)
    {
        // Both setters return early on an equal identifier, so references the remapper left alone
        // cost nothing.
        SetTerrainData(data.GetInstanceID());
        SetMaterialTemplate(materialTemplate.GetInstanceID());
    }
}

VANTO_IMPLEMENT_TRANSFERS(Terrain);

TerrainData* Terrain::GetTerrainData() const
{
    return PPtr<TerrainData>(m_TerrainData).Resolve();
}

void Terrain::AddToManager()
{
    if (TerrainManager* manager = GetTerrainManager())
        manager->AddTerrain(*this);
    // From here on SetTerrainData moves the user entry itself when the data changes. While this is
    // false it only stores the identifier, and the AddUser below catches up on the next
    // registration.
    m_Registered = true;
    // The template counts only for the custom material type. For the other types 0 is passed and
    // the stored template is kept for a later switch.
    const int32_t materialTemplate = m_MaterialType == SplatMaterials::kCustomMaterial ? m_MaterialTemplate : 0;
    m_SplatMaterials =
        std::make_unique<SplatMaterials>(m_TerrainData, materialTemplate, SplatMaterials::ShaderSetOf(m_MaterialType),
                                         m_LegacySpecular, m_LegacyShininess);
    m_SplatMaterials->FindShaders();
    m_SplatMaterials->Update();
    if (TerrainData* data = GetTerrainData())
        data->AddUser(GetGameObject().GetInstanceID());
}

void Terrain::RemoveFromManager()
{
    if (TerrainManager* manager = GetTerrainManager())
        manager->RemoveTerrain(*this);
    m_Registered = false;
    // This removes the user from whatever m_TerrainData names now. It matches the earlier AddUser
    // because SetTerrainData hands the entry over whenever the identifier changes in between.
    if (TerrainData* data = GetTerrainData())
        data->RemoveUser(GetGameObject().GetInstanceID());
    m_SplatMaterials.reset();
    FlushRenderers();
}

void Terrain::SetTerrainData(int32_t terrainData)
{
    if (terrainData == m_TerrainData)
        return;
    if (m_Registered)
    {
        const int32_t gameObject = GetGameObject().GetInstanceID();
        // GetTerrainData reads m_TerrainData, so the previous data has to be released before the
        // member is overwritten below.
        if (TerrainData* previous = GetTerrainData())
            previous->RemoveUser(gameObject);
        if (TerrainData* next = PPtr<TerrainData>(terrainData).Resolve())
            next->AddUser(gameObject);
        if (m_SplatMaterials != nullptr && m_SplatMaterials->GetTerrainData() != terrainData)
        {
            m_SplatMaterials->SetTerrainData(terrainData);
            m_SplatMaterials->Update();
        }
    }
    m_TerrainData = terrainData;
    // The renderers were constructed with the old data's identifier and tree database, so they
    // cannot be carried over to the new one.
    FlushRenderers();
}

void Terrain::SetMaterialTemplate(int32_t materialTemplate)
{
    if (materialTemplate == m_MaterialTemplate)
        return;
    m_MaterialTemplate = materialTemplate;
    // Splat materials exist only while the terrain is registered. Otherwise the stored template is
    // picked up when AddToManager builds them.
    if (m_SplatMaterials != nullptr)
        m_SplatMaterials->SetTemplate(m_MaterialType == SplatMaterials::kCustomMaterial ? m_MaterialTemplate : 0,
                                      SplatMaterials::ShaderSetOf(m_MaterialType));
}

void Terrain::SetDetailObjectDensity(float density)
{
    // NaN is held to 0 like any value below the range.
    const float clamped = density > 0.0f ? std::min(density, 1.0f) : 0.0f;
    if (clamped == m_DetailObjectDensity)
        return;
    m_DetailObjectDensity = clamped;
    // Patches already placed used the old density. Every entry has its detail renderer, since
    // GetRenderers fills all three pointers before it returns.
    for (TerrainCameraRenderers& entry : m_Renderers)
        entry.details->ClearPatches();
}

void Terrain::SetLightmapIndices(uint32_t packed)
{
    if (packed == GetLightmapIndices())
        return;
    // For example, 0xFFFF0003 gives static index 3 and real-time index 0xFFFF. The whole packed
    // value is passed on to the renderers, which also receive it in this form when they are
    // created.
    m_LightmapIndex = static_cast<uint16_t>(packed & 0xFFFFu);
    m_LightmapIndexDynamic = static_cast<uint16_t>(packed >> 16);
    for (TerrainCameraRenderers& entry : m_Renderers)
    {
        entry.patches->SetLightmapIndices(packed);
        entry.details->SetLightmapIndices(packed);
    }
}

void Terrain::SetLightmapTilingOffset(const Vector4f& scaleOffset, int which)
{
    // Any value other than 0 selects the real-time offset.
    Vector4f& stored = which == 0 ? m_LightmapTilingOffset : m_LightmapTilingOffsetDynamic;
    if (stored.x == scaleOffset.x && stored.y == scaleOffset.y && stored.z == scaleOffset.z &&
        stored.w == scaleOffset.w)
        return;
    stored = scaleOffset;
    ApplyLightmapST(which);
}

// The static transform is returned as stored. The real-time one is composed on each call:
// m_DynamicUVST is applied first, then the tiling offset.
Vector4f Terrain::GetLightmapST(int which) const
{
    if (which == 0)
        return m_LightmapTilingOffset;
    const Vector4f& st = m_LightmapTilingOffsetDynamic;
    const Vector4f& uv = m_DynamicUVST;
    // With st (0.5, 0.5, 0.25, 0) and uv (0.5, 1, 0.5, 0), the scale becomes (0.25, 0.5) and the
    // offset (0.25 + 0.5 * 0.5, 0) = (0.5, 0).
    return Vector4f(st.x * uv.x, st.y * uv.y, st.z + st.x * uv.z, st.w + st.y * uv.w);
}

void Terrain::ApplyLightmapST(int which)
{
    const Vector4f st = GetLightmapST(which);
    for (TerrainCameraRenderers& entry : m_Renderers)
    {
        entry.patches->SetLightmapST(which, st);
        entry.details->SetLightmapST(which, st);
    }
}

void Terrain::SetNeighbors(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    m_Neighbors[kLeftNeighbor] = left;
    m_Neighbors[kTopNeighbor] = top;
    m_Neighbors[kRightNeighbor] = right;
    m_Neighbors[kBottomNeighbor] = bottom;
}

// The script-side flag, the stored switch and the distance must all allow drawing. A distance has
// to exceed the threshold, so 0 and 0.001f itself both draw nothing.
bool Terrain::DrawsTrees() const
{
    return (m_RenderFlags & kRenderTrees) != 0 && m_DrawTreesAndFoliage &&
           static_cast<double>(m_TreeDistance) > kDistanceThreshold;
}

bool Terrain::DrawsDetails() const
{
    return (m_RenderFlags & kRenderDetails) != 0 && m_DrawTreesAndFoliage &&
           static_cast<double>(m_DetailObjectDistance) > kDistanceThreshold;
}

// The returned pointer points into m_Renderers, so it must not be kept across a call that adds,
// collects or flushes entries.
TerrainCameraRenderers* Terrain::GetRenderers(const Camera& camera, bool create)
{
    // This comes before the lookup, so a camera that stops showing the terrain's layer no longer
    // refreshes its entry, which then ages out in CollectUnusedRenderers.
    if ((camera.GetCullingMask() & (1u << GetGameObject().GetLayer())) == 0)
        return nullptr;
    const int32_t frame = CurrentFrame();
    for (TerrainCameraRenderers& entry : m_Renderers)
    {
        // The address alone could match a new camera placed where an old one was, so the
        // identifier has to agree as well.
        if (entry.camera == &camera && entry.cameraInstanceID == camera.GetInstanceID())
        {
            entry.lastUsedFrame = frame;
            return &entry;
        }
    }
    if (!create)
        return nullptr;
    TerrainData* data = GetTerrainData();
    // This check comes before emplace_back, so no entry without its renderers is left in the list.
    if (data == nullptr)
        return nullptr;
    const Vector3f position = GetPosition();
    TerrainCameraRenderers& entry = m_Renderers.emplace_back();
    entry.camera = &camera;
    entry.cameraInstanceID = camera.GetInstanceID();
    entry.patches = std::make_unique<TerrainRenderer>(m_TerrainData, position);
    entry.trees = std::make_unique<TreeRenderer>(data->GetTreeDatabase(), position);
    entry.details = std::make_unique<DetailRenderer>(m_TerrainData, position);
    // New renderers know nothing of earlier setter calls, so the current lightmap state and tree
    // bias are handed over here. A setting pushed to existing entries elsewhere needs a matching
    // line here.
    entry.patches->SetLightmapIndices(GetLightmapIndices());
    entry.details->SetLightmapIndices(GetLightmapIndices());
    for (int which = 0; which < 2; ++which)
    {
        entry.patches->SetLightmapST(which, GetLightmapST(which));
        entry.details->SetLightmapST(which, GetLightmapST(which));
    }
    entry.trees->SetLODBias(m_TreeLODBias);
    entry.lastUsedFrame = frame;
    return &entry;
}

void Terrain::CollectUnusedRenderers()
{
    const int32_t frame = CurrentFrame();
    auto unused = [frame](const TerrainCameraRenderers& entry)
    {
        // A destroyed camera's address may already hold another object: the identifier decides.
        const bool cameraGone =
            entry.camera == nullptr || InstanceIDToObjectThreadSafe(entry.cameraInstanceID, false) != entry.camera;
        // An entry last used in frame 200 is kept through frame 300 and removed in frame 301.
        return cameraGone || frame - entry.lastUsedFrame > kUnusedRendererFrames;
    };
    m_Renderers.erase(std::remove_if(m_Renderers.begin(), m_Renderers.end(), unused), m_Renderers.end());
}

void Terrain::ApplyPendingChanges()
{
    // With the data gone the list is emptied here, so the loops below have nothing to visit and
    // the pending bits are simply cleared.
    if (GetTerrainData() == nullptr)
        FlushRenderers();
    const TerrainChangedFlags pending = m_PendingChanges;
    // For example, pending 5 (heightmap and heights) refreshes the errors, rebuilds the
    // billboards, clears the detail patches and then rebuilds the nodes below, while pending 2
    // only rebuilds the billboards.
    for (TerrainCameraRenderers& entry : m_Renderers)
    {
        if ((pending & kTerrainHeightsUpdated) != 0)
            entry.patches->RefreshErrors();
        if ((pending & (kTerrainHeightmapChanged | kTerrainTreesChanged)) != 0)
            entry.trees->RebuildBillboards();
        if ((pending & kTerrainHeightmapChanged) != 0)
            entry.details->ClearPatches();
    }
    if ((m_PendingChanges & kTerrainHeightmapChanged) != 0)
    {
        for (TerrainCameraRenderers& entry : m_Renderers)
            entry.patches->RebuildNodes();
    }
    if (m_SplatMaterials != nullptr)
        m_SplatMaterials->Update();
    m_PendingChanges = 0;
}

void Terrain::FlushRenderers()
{
    // A camera's render under way may still draw the trees its cull listed from these renderers.
    if (GetRendererScene().GetRenderingDepth() > 0)
        if (TerrainManager* manager = GetTerrainManager())
            manager->RetireRenderers(m_Renderers);
    // Whatever is still needed by a render in progress has been offered to the manager by now;
    // outside rendering the entries are destroyed here.
    m_Renderers.clear();
    m_Renderers.shrink_to_fit();
}

void Terrain::OnTerrainChanged(TerrainChangedFlags flags)
{
    if ((flags & kTerrainDetailsRefreshNow) != 0)
    {
        for (TerrainCameraRenderers& entry : m_Renderers)
            entry.details->DropDirtyPatches();
    }
    // The renderers stay to the next pass, but the tree database goes with the data now.
    if ((flags & kTerrainDataDestroyed) != 0)
        for (TerrainCameraRenderers& entry : m_Renderers)
            entry.trees->DetachDatabase();
    // The flush comes after the two steps above, because renderers retired during rendering
    // outlive it and must already be detached from a dying tree database. The flags are not
    // recorded, since entries created later read the data as it is then.
    if ((flags & kTerrainFlushRenderers) != 0)
    {
        FlushRenderers();
        return;
    }
    // Bits add up until the next ApplyPendingChanges, so several edits between two passes cost one
    // rebuild.
    m_PendingChanges |= flags;
}

Vector3f Terrain::GetPosition() const
{
    const GameObject* gameObject = GetGameObjectPtr();
    const Transform* transform = gameObject != nullptr ? gameObject->QueryTransform() : nullptr;
    return transform != nullptr ? transform->GetPosition() : Vector3f();
}

AABB Terrain::GetWorldBounds() const
{
    const Vector3f position = GetPosition();
    const TerrainData* data = GetTerrainData();
    if (data == nullptr)
        return AABB(position, Vector3f());
    const Heightmap& heightmap = data->GetHeightmap();
    // The patch at the highest level covers the whole heightmap. Its box is relative to the
    // terrain, so only the centre is moved; the transform's rotation and scale play no part.
    AABB bounds = heightmap.GetPatchBounds(0, 0, heightmap.m_Levels);
    bounds.m_Center += position;
    return bounds;
}

VANTO_REGISTER_CLASS(Terrain, Terrain);
