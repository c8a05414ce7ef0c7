/*
 * Holds the state that renderer components share and carries it into the renderer scene. Loading
 * or enabling a renderer on an active object puts it on a global pending list.
 * ProcessPendingRenderers later walks that list, and UpdateRenderer adds the renderer to the scene
 * or takes it out, then fills its scene entry with bounds, flags, layer and LOD mask.
 * m_SceneHandle links to that entry, and -1 means the renderer is not in the scene. Entering the
 * scene waits for the walk, while disabling or deactivating leaves it at once. Changes to bounds
 * or batching only set dirty marks, but the sorting key is rebuilt immediately.
 */
#include "Runtime/Graphics/Renderer.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/Animator.h"
#include "Runtime/Core/Assert.h"
#include "Runtime/Core/Callbacks/EngineCallbacks.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/ShaderPropertySheet.h"
#include "Runtime/Graphics/LODGroup.h"
#include "Runtime/Graphics/LightmapSettings.h"
#include "Runtime/Graphics/LineParametersPropertyBinding.h"
#include "Runtime/Graphics/RendererAnimationBindings.h"
#include "Runtime/Graphics/RendererScene.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/AwakeFromLoadMode.h"
#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageData.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ObjectEventList.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/TagManager.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/SerializeMathTypes.h"

// The two global renderer lists: each renderer is on at most one. Plain doubly linked lists with the
// renderer's own links; the front of the pending list is where renderers are queued.
struct RendererListAccess
{
    struct List
    {
        Renderer* head = nullptr;
        Renderer* tail = nullptr;
    };
    // A function-local static is built on first use, so the list can be reached from other static
    // initialisers.
    static List& Pending()
    {
        static List list;
        return list;
    }
    static List& PerFrame()
    {
        static List list;
        return list;
    }
    // Does nothing for a renderer on no list, so callers need not check first. m_OnPerFrameList
    // selects the list whose ends are patched, so it must be read before it is cleared below.
    static void Unlink(Renderer& r)
    {
        if (!r.m_ListLinked)
            return;
        // Each conditional below yields the link to patch: the neighbour's, or the list's own end
        // when there is no neighbour. With a single renderer on the list, both head and tail
        // become null.
        List& list = r.m_OnPerFrameList ? PerFrame() : Pending();
        (r.m_ListPrev != nullptr ? r.m_ListPrev->m_ListNext : list.head) = r.m_ListNext;
        (r.m_ListNext != nullptr ? r.m_ListNext->m_ListPrev : list.tail) = r.m_ListPrev;
        r.m_ListPrev = r.m_ListNext = nullptr;
        r.m_ListLinked = false;
        r.m_OnPerFrameList = false;
    }
    // The renderer must be on no list when this is called, because its links are overwritten. The
    // perFrame flag must match the list passed in, since Unlink relies on it to find the right
    // ends.
    static void PushFront(List& list, Renderer& r, bool perFrame)
    {
        r.m_ListPrev = nullptr;
        r.m_ListNext = list.head;
        (list.head != nullptr ? list.head->m_ListPrev : list.tail) = &r;
        list.head = &r;
        r.m_ListLinked = true;
        r.m_OnPerFrameList = perFrame;
    }
    // Has the same preconditions as PushFront. Appending keeps the order when one list is drained
    // from its head into another.
    static void PushBack(List& list, Renderer& r, bool perFrame)
    {
        r.m_ListNext = nullptr;
        r.m_ListPrev = list.tail;
        (list.tail != nullptr ? list.tail->m_ListNext : list.head) = &r;
        list.tail = &r;
        r.m_ListLinked = true;
        r.m_OnPerFrameList = perFrame;
    }
};

namespace
{
// Created on demand by GetIdentityTransform and shared by all renderers that need it. CleanupClass
// resets it.
constinit Transform* s_IdentityTransform = nullptr;

// Names the stored type of material references; materials themselves live in a higher area.
struct RendererMaterialClass
{
    static const char* GetClassStringStatic() { return "Material"; }
};
constexpr uint32_t kTransferFlagOne = 1;
constexpr uint32_t kLightmapMetaFlags = 0x800001;

// Registered for the Renderer type, which is what makes the static_cast valid. The cached matrix
// and the bounds both depend on the transform, so both are marked.
void RendererOnTransformChanged(Object* receiver, int, const MessageData&)
{
    Renderer* renderer = static_cast<Renderer*>(receiver);
    renderer->SetTransformDirty();
    renderer->SetDirty();
}

// Writes the layer straight into the scene entry, so the renderer need not be queued again.
// Outside the scene there is nothing to write, as UpdateRenderer fills the layer in on entry.
void RendererOnLayersChanged(Object* receiver, int, const MessageData&)
{
    Renderer* renderer = static_cast<Renderer*>(receiver);
    if (renderer->GetSceneHandle() != -1)
        GetRendererScene().GetEntry(renderer->GetSceneHandle()).layer = renderer->GetLayer();
}

// Flag value 61 is the 125 set at creation with the bit 64 cleared. Nothing happens if the
// identity transform was never requested.
void HideIdentityTransformBeforeSceneObjectsGo()
{
    if (s_IdentityTransform != nullptr)
        s_IdentityTransform->GetGameObject().SetHideFlags(61);
}

// A renderer's mode bytes are stored masked to their bit width.
template <class TransferFunction>
void TransferFlagField(TransferFunction& transfer, BaseRenderer& renderer, uint32_t value, const char* name,
                       uint32_t width, void (*store)(BaseRenderer&, uint32_t), uint32_t metaFlags = 0)
{
    // The value travels through a local byte: a reading transfer replaces it, a writing one leaves
    // it alone, and either way it is stored back. Masking bounds what was read; with width 2, a
    // stored 7 becomes 7 & 3 = 3.
    uint8_t stored = static_cast<uint8_t>(value);
    transfer.Transfer(stored, name, metaFlags);
    store(renderer, stored & ((1u << width) - 1u));
}
} // namespace

// One NaN or infinite component in the centre or extent is enough to return false. Negative
// extents still pass, as only finiteness is tested.
bool IsAABBFinite(const AABB& bounds)
{
    for (int i = 0; i < 3; ++i)
        if (!std::isfinite(bounds.m_Center[i]) || !std::isfinite(bounds.m_Extent[i]))
            return false;
    return true;
}

// These modes are the values of a fresh renderer; Transfer replaces them when stored data is read.
Renderer::Renderer(MemLabelIdentifier label, uint32_t kind) : Component(label), BaseRenderer(kind), m_Materials(label)
{
    SetMotionVectors(1);
    SetReflectionProbeUsage(1);
    SetLightProbeUsage(1);
}

// The global lists hold raw pointers, so the renderer must be unlinked before its memory goes. The
// property block is reference counted, so only this renderer's reference is dropped.
Renderer::~Renderer()
{
    ReleasePropertyBlock();
    UnlinkFromList();
}

const TypeRecord* Renderer::GetType() const
{
    return &TypeOf::Renderer;
}

// One routine serves both directions, so members without a directly transferable form are copied
// to a local, transferred and copied back. The names and the order of the calls make up the stored
// layout. The derived sorting layer value is not stored; AwakeFromLoad works it out from the ID.
template <class TransferFunction> void Renderer::Transfer(TransferFunction& transfer)
{
    Component::Transfer(transfer);
    bool enabled = m_Enabled != 0;
    transfer.Transfer(enabled, "m_Enabled", kTransferFlagOne);
    m_Enabled = enabled ? 1 : 0;
    TransferFlagField(transfer, *this, static_cast<uint32_t>(GetCastShadows()), "m_CastShadows", 2,
                      [](BaseRenderer& r, uint32_t v) { r.SetCastShadows(static_cast<int>(v)); });
    TransferFlagField(
        transfer, *this, GetReceiveShadows() ? 1u : 0u, "m_ReceiveShadows", 1,
        [](BaseRenderer& r, uint32_t v) { r.SetReceiveShadows(v != 0); }, 0x100);
    TransferFlagField(transfer, *this, static_cast<uint32_t>(GetMotionVectors()), "m_MotionVectors", 2,
                      [](BaseRenderer& r, uint32_t v) { r.SetMotionVectors(static_cast<int>(v)); });
    TransferFlagField(transfer, *this, static_cast<uint32_t>(GetLightProbeUsage()), "m_LightProbeUsage", 2,
                      [](BaseRenderer& r, uint32_t v) { r.SetLightProbeUsage(static_cast<int>(v)); });
    TransferFlagField(transfer, *this, static_cast<uint32_t>(GetReflectionProbeUsage()), "m_ReflectionProbeUsage", 2,
                      [](BaseRenderer& r, uint32_t v) { r.SetReflectionProbeUsage(static_cast<int>(v)); });
    // The preceding fields are single bytes, so alignment is restored before the wider lightmap
    // values.
    transfer.Align();
    transfer.Transfer(m_Settings.lightmapIndex, "m_LightmapIndex", kLightmapMetaFlags);
    transfer.Transfer(m_Settings.dynamicLightmapIndex, "m_LightmapIndexDynamic", kLightmapMetaFlags);
    transfer.Transfer(m_Settings.lightmapST, "m_LightmapTilingOffset", kLightmapMetaFlags);
    transfer.Transfer(m_Settings.dynamicLightmapST, "m_LightmapTilingOffsetDynamic", kLightmapMetaFlags);
    // Slots are kept as plain instance IDs but stored as typed references, hence the temporary
    // array. After reading, its size decides the slot count.
    dynamic_array<PPtr<RendererMaterialClass>> materials(kMemTempAlloc);
    materials.reserve(m_Materials.size());
    for (int32_t id : m_Materials)
        materials.push_back(PPtr<RendererMaterialClass>(id));
    transfer.TransferSTLStyleArray(materials, "m_Materials", 0);
    // Leaving new elements uninitialised is fine here because the loop below writes each one.
    m_Materials.resize_uninitialized(materials.size());
    for (size_t i = 0; i < materials.size(); ++i)
        m_Materials[i] = materials[i].GetInstanceID();
    transfer.Transfer(m_Settings.staticBatchInfo, "m_StaticBatchInfo", kTransferFlagOne);
    PPtr<Transform> staticBatchRoot(m_StaticBatchRoot);
    transfer.Transfer(staticBatchRoot, "m_StaticBatchRoot", kTransferFlagOne);
    m_StaticBatchRoot = staticBatchRoot.GetInstanceID();
    PPtr<Transform> probeAnchor(m_ProbeAnchor);
    transfer.Transfer(probeAnchor, "m_ProbeAnchor");
    m_ProbeAnchor = probeAnchor.GetInstanceID();
    PPtr<GameObject> volumeOverride(m_LightProbeVolumeOverride);
    transfer.Transfer(volumeOverride, "m_LightProbeVolumeOverride");
    m_LightProbeVolumeOverride = volumeOverride.GetInstanceID();
    transfer.Align();
    transfer.Transfer(m_SortingLayerID, "m_SortingLayerID", kTransferFlagOne);
    transfer.Transfer(m_SortingOrder, "m_SortingOrder", kTransferFlagOne);
    transfer.Align();
}

VANTO_IMPLEMENT_TRANSFERS(Renderer);

// The mode bits select the work. Mode 1 refreshes the sorting layer but skips the state update,
// mode 4 does both, and mode 2 only updates the state. List membership and the sorting key are
// brought up to date in all modes.
void Renderer::AwakeFromLoad(int32_t awakeMode)
{
    Component::AwakeFromLoad(awakeMode);
    if ((awakeMode & 1) == 0)
        UpdateRendererState(m_Drawable != 0);
    if ((awakeMode & (1 | 4 | 8)) != 0)
    {
        // A layer's position can differ from when the data was stored, so the value is looked up
        // again from the unique ID. Without a tag manager it falls back to 0.
        const TagManager* tags = GetTagManager();
        m_SortingLayerValue =
            tags != nullptr
                ? static_cast<int16_t>(tags->GetSortingLayerValueFromUniqueID(static_cast<uint32_t>(m_SortingLayerID)))
                : 0;
    }
    GameObject* gameObject = GetGameObjectPtr();
    // Only the object's active state counts here. A disabled renderer may be queued too, and
    // UpdateRenderer then keeps it out of the scene.
    SetInGlobalRendererList(gameObject != nullptr && gameObject->IsActive());
    RecomputeSortingKey();
}

// Unlinks from the list and the LOD group before the base class cleanup runs, while the component
// is still complete.
void Renderer::CleanupBeforeDestroy()
{
    UnlinkFromList();
    if (m_LODGroup != nullptr)
        m_LODGroup->RemoveRenderer(*this);
    Component::CleanupBeforeDestroy();
}

// A batch range may not cover more submeshes than there are material slots. With 2 materials and a
// loaded count of 5, the count becomes 2.
void Renderer::CheckConsistency()
{
    Component::CheckConsistency();
    StaticBatchInfo& info = m_Settings.staticBatchInfo;
    info.subMeshCount = static_cast<uint16_t>(std::min<size_t>(info.subMeshCount, m_Materials.size()));
}

void Renderer::Reset()
{
    Component::Reset();
    SetMaterialCount(1);
}

// Copies one message bit into the scene entry so that it can be read there without going through
// the game object. Outside the scene this can be skipped, because UpdateRenderer sets the same bit
// on entry.
void Renderer::SupportedMessagesDidChange(int32_t supportedMessages)
{
    if (m_SceneHandle == -1)
        return;
    RendererSceneEntry& entry = GetRendererScene().GetEntry(m_SceneHandle);
    if ((supportedMessages & kHasOnWillRenderObject) != 0)
        entry.flags |= RendererSceneEntry::kHasWillRenderObject;
    else
        entry.flags &= ~RendererSceneEntry::kHasWillRenderObject;
}

// RemoveFromScene may send the invisible notification, so it can run callbacks before the renderer
// is unlinked.
void Renderer::Deactivate(DeactivateOperation operation)
{
    Component::Deactivate(operation);
    RemoveFromScene();
    UnlinkFromList();
}

void Renderer::SetEnabled(bool enabled)
{
    m_Enabled = enabled ? 1 : 0;
    UpdateRendererState(m_Drawable != 0);
}

// Compares the wanted state with the actual one. A renderer that should be in the scene but is not
// gets queued, one that is in the scene but should not be is removed at once, and a match changes
// nothing.
void Renderer::UpdateRendererState(bool drawable)
{
    m_Drawable = drawable ? 1 : 0;
    GameObject* gameObject = GetGameObjectPtr();
    if (m_Enabled != 0 && m_Drawable != 0 && gameObject != nullptr)
    {
        const bool active = gameObject->IsActive();
        const bool inScene = m_SceneHandle != -1;
        // Active and in the scene, or inactive and outside it: both already agree.
        if (active == inScene)
            return;
        if (active)
        {
            // A renderer already on either list will be updated from there, and linking it twice
            // would corrupt the links.
            if (!m_ListLinked)
                RendererListAccess::PushFront(RendererListAccess::Pending(), *this, false);
            return;
        }
    }
    else if (m_SceneHandle == -1)
        return;
    RemoveFromScene();
    UnlinkFromList();
    ObjectEventList::InvokeEvents(this, 1);
}

// The flag is set first so that listeners already see the renderer as visible. Event listeners run
// before the message; BecameInvisible uses the reverse order.
void Renderer::BecameVisible()
{
    m_Settings.flags |= kVisibleBit;
    ObjectEventList::InvokeEvents(this, 0);
    SendMessageAny(kOnBecameVisible, MessageData());
}

void Renderer::BecameInvisible()
{
    m_Settings.flags &= ~kVisibleBit;
    SendMessageAny(kOnBecameInvisible, MessageData());
    ObjectEventList::InvokeEvents(this, 1);
}

int Renderer::GetLayer() const
{
    const GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr ? static_cast<int>(gameObject->GetLayer()) : 0;
}

// Material slots beyond the batch range share its last submesh. With first 5 and count 3, slot 1
// gives 6 and slot 4 gives 2 + 5 = 7. A count of 0 means no batching, so the index is only offset
// by first.
int Renderer::GetSubsetIndex(int materialIndex) const
{
    const int count = m_Settings.staticBatchInfo.subMeshCount;
    const int first = m_Settings.staticBatchInfo.firstSubMesh;
    return (count == 0 || materialIndex < count ? materialIndex : count - 1) + first;
}

void Renderer::UpdateTransformInfo()
{
    RefreshTransformAndBounds(-1, false);
}

// A negative scaleKind keeps the transform's own type, while any other value replaces its low
// three bits: type 9 with scaleKind 2 gives 8 | 2 = 10. The world box is always rebuilt from the
// local box and the cached matrix, with exactBounds choosing the slower function.
void Renderer::RefreshTransformAndBounds(int scaleKind, bool exactBounds)
{
    if (m_TransformDirty != 0)
    {
        const Transform& transform = GetTransformForBatching();
        const int type = static_cast<int>(transform.GetTransformType());
        m_TransformType = scaleKind < 0 ? type : (type & ~7) | scaleKind;
        m_WorldMatrix = transform.GetLocalToWorldMatrix();
        if (m_BoundsDirty != 0)
            UpdateLocalAABB();
    }
    else
        UpdateLocalAABB();
    if (exactBounds)
        TransformAABBSlow(m_LocalAABB, m_WorldMatrix, m_WorldAABB);
    else
        TransformAABB(m_LocalAABB, m_WorldMatrix, m_WorldAABB);
}

// Applies the current state to the scene. Conditions are checked again here because the renderer
// may have been disabled or deactivated since it was queued.
void Renderer::UpdateRenderer()
{
    GameObject* gameObject = GetGameObjectPtr();
    if (m_Enabled == 0 || m_Drawable == 0 || gameObject == nullptr || !gameObject->IsActive())
    {
        RemoveFromScene();
        return;
    }
    AddToScene();
    // The scene may give no handle, and without one there is no entry to fill.
    if (m_SceneHandle == -1)
        return;
    RendererScene& scene = GetRendererScene();
    RendererSceneEntry& entry = scene.GetEntry(m_SceneHandle);
    scene.GetBounds()[m_SceneHandle] = GetWorldAABB();
    entry.flags &= ~RendererSceneEntry::kDirty;
    if ((gameObject->GetSupportedMessages() & kHasOnWillRenderObject) != 0)
        entry.flags |= RendererSceneEntry::kHasWillRenderObject;
    else
        entry.flags &= ~RendererSceneEntry::kHasWillRenderObject;
    entry.layer = GetLayer();
    // The pair holds the LOD mask first and the group index second; without a group both are 0.
    const std::pair<uint32_t, uint32_t> lod =
        m_LODGroup != nullptr ? m_LODGroup->GetRendererLODMask(*this) : std::pair<uint32_t, uint32_t>(0, 0);
    entry.lodTable = 0; // components belong to groups of the global manager; tree nodes carry their own table
    entry.lodGroupIndex = static_cast<uint16_t>(lod.second);
    entry.lodMask = lod.first;
}

void Renderer::SetLODGroup(LODGroup* group)
{
    m_LODGroup = group;
    if (IsInGlobalRendererList())
        QueuePending();
}

// Does nothing when a handle is already held, so UpdateRenderer can call it on each pass without
// adding a second entry.
void Renderer::AddToScene()
{
    if (m_SceneHandle == -1)
        m_SceneHandle = GetRendererScene().AddRenderer(*this);
}

void Renderer::RemoveFromScene()
{
    if (m_SceneHandle == -1)
        return;
    GetRendererScene().RemoveRenderer(m_SceneHandle);
    // Cleared before the notification, so callbacks find the renderer outside the scene and a
    // nested call returns at once.
    m_SceneHandle = -1;
    if (IsVisibleFlagSet())
        BecameInvisible();
}

// Negative counts are treated as 0 and new slots start with ID 0. The batch count can shrink with
// the slots but never grows with them, which keeps the limit that CheckConsistency enforces.
void Renderer::SetMaterialCount(int count)
{
    count = std::max(count, 0);
    if (static_cast<size_t>(count) == m_Materials.size())
        return;
    m_Materials.resize_initialized(static_cast<size_t>(count), 0);
    StaticBatchInfo& info = m_Settings.staticBatchInfo;
    info.subMeshCount = static_cast<uint16_t>(std::min<int>(count, info.subMeshCount));
    SetDirty();
}

// Returns null if no create function is installed or creation fails, and the slots then stay
// untouched. The index must not be negative.
Object* Renderer::GetMaterialInstance(int index, uint32_t flags)
{
    const RendererMaterialFunctions& materials = GetRendererMaterialFunctions();
    if (materials.createInstance == nullptr)
        return nullptr;
    // Beyond the slots: an instance of the default material fills the new slot.
    const int32_t source = index < GetMaterialCount() ? m_Materials[static_cast<size_t>(index)] : 0;
    const int32_t instance = materials.createInstance(source, *this, flags);
    if (instance == 0)
        return nullptr;
    // The slot already holds this instance, so there is nothing to store.
    if (index < GetMaterialCount() && instance == source)
        return FindObjectInRegistry(instance);
    // Growth may leave gaps: asking for index 2 with one slot makes three, where slot 1 holds 0
    // and slot 2 the new instance.
    SetMaterialCount(std::max(GetMaterialCount(), index + 1));
    m_Materials[static_cast<size_t>(index)] = instance;
    return FindObjectInRegistry(instance);
}

// The node is added before it is filled because the entry carries its index. If filling returns
// -1, the node is removed again and -1 is passed on to the caller.
int Renderer::AddRenderNodeOutsideCulling(RenderNodeQueue& queue)
{
    RenderNodeCullEntry entry;
    entry.renderer = this;
    entry.nodeIndex = static_cast<uint32_t>(queue.AddNode());
    entry.lightProbes = GetLightProbes();
    const int index = FillRenderNode(queue, entry);
    if (index == -1)
        queue.RemoveLastNode();
    return index;
}

// Copy on write: a count of 1 means this renderer is the only holder and may change the sheet in
// place. Otherwise it gets a private sheet, and other holders keep seeing the old values.
ShaderPropertySheet& Renderer::GetPropertySheetForWrite()
{
    ShaderPropertySheet*& block = m_Settings.propertyBlock;
    if (block != nullptr && block->GetRefCount() == 1)
        return *block;
    if (block != nullptr)
    {
        // Nodes of this frame still hold the old one: copy, and let them keep theirs.
        ShaderPropertySheet* copy = VANTO_NEW(ShaderPropertySheet, kMemShader)(kMemShader, *block);
        block->Release();
        block = copy;
        return *block;
    }
    block = VANTO_NEW(ShaderPropertySheet, kMemShader)(kMemShader);
    return *block;
}

// Equal hashes are taken as equal contents, which avoids replacing a sheet that has not changed.
// The source is const, so its hash is computed on a temporary copy.
void Renderer::CopyPropertyBlock(const ShaderPropertySheet& sheet)
{
    ShaderPropertySheet copy(kMemTempAlloc, sheet);
    const uint32_t hash = copy.ComputeHash();
    if (m_Settings.propertyBlock != nullptr && m_Settings.propertyBlock->GetHash() == hash)
        return;
    ShaderPropertySheet& target = GetPropertySheetForWrite();
    target.CopyFrom(sheet);
    // The next call compares against this stored hash, so it must be refreshed after the contents
    // change.
    target.ComputeHash();
}

// Clearing the pointer makes a second call harmless, and the next write then allocates a new
// sheet.
void Renderer::ReleasePropertyBlock()
{
    if (m_Settings.propertyBlock != nullptr)
        m_Settings.propertyBlock->Release();
    m_Settings.propertyBlock = nullptr;
}

// Bounds are only marked here and recomputed later. Outside the scene the local mark is enough, as
// there is no entry to flag.
void Renderer::SetDirty()
{
    m_BoundsDirty = 1;
    if (m_SceneHandle != -1)
        GetRendererScene().MarkDirty(m_SceneHandle);
}

void Renderer::ClearStaticBatchInfo()
{
    m_Settings.staticBatchInfo = StaticBatchInfo();
    SetDirty();
}

// A nonzero count makes GetTransformForBatching use another transform, so the cached matrix has to
// be marked along with the bounds.
void Renderer::SetStaticBatchInfo(uint16_t firstSubMesh, uint16_t subMeshCount)
{
    m_Settings.staticBatchInfo = {firstSubMesh, subMeshCount};
    SetTransformDirty();
    SetDirty();
}

// Unbatched renderers use their own transform, which must exist. Batched ones use the batch root,
// or the shared identity transform when the root does not resolve.
Transform& Renderer::GetTransformForBatching() const
{
    if (m_Settings.staticBatchInfo.subMeshCount == 0)
    {
        Transform* transform = GetGameObject().QueryTransform();
        VANTO_ASSERT(transform != nullptr);
        return *transform;
    }
    if (Transform* root = dynamic_cast<Transform*>(ResolvePPtr(m_StaticBatchRoot)))
        return *root;
    return *GetIdentityTransform();
}

void Renderer::SetLocalAABB(const AABB& bounds)
{
    m_LocalAABB = bounds;
    SetTransformDirty();
    SetDirty();
}

// An unknown ID, or a missing tag manager, logs an error and leaves the previous layer in place.
// The ID is what gets stored, while the value looked up from it feeds the sorting key.
void Renderer::SetSortingLayerID(int32_t id)
{
    if (id == m_SortingLayerID)
        return;
    const TagManager* tags = GetTagManager();
    if (tags == nullptr || !tags->HasSortingLayerUniqueID(static_cast<uint32_t>(id)))
    {
        ErrorStringObject("Invalid layer id. Please use the unique id of the layer (which is not the same as its "
                          "index in the list).",
                          GetInstanceID());
        return;
    }
    m_SortingLayerID = id;
    m_SortingLayerValue = static_cast<int16_t>(tags->GetSortingLayerValueFromUniqueID(static_cast<uint32_t>(id)));
    RecomputeSortingKey();
}

// Only the low 16 bits are kept, read as signed: 40000 becomes -25536 and 65537 becomes 1. The
// comparison uses the wrapped value, so passing 65536 while the order is 0 changes nothing.
void Renderer::SetSortingOrder(int32_t order)
{
    const int16_t stored = static_cast<int16_t>(static_cast<uint16_t>(order & 0xFFFF));
    if (stored == m_SortingOrder)
        return;
    m_SortingOrder = stored;
    RecomputeSortingKey();
}

// Must run after either input changes, since the key is a stored combination of both.
void Renderer::RecomputeSortingKey()
{
    m_Settings.sortingKey = MakeRendererSortingKey(m_SortingLayerValue, m_SortingOrder);
}

void Renderer::UnlinkFromList()
{
    RendererListAccess::Unlink(*this);
}

// Moves the renderer to the front of the pending list from wherever it is. Called from its own
// UpdateRenderer during the walk, it lands behind the walk and is not visited again in that pass.
void Renderer::QueuePending()
{
    RendererListAccess::List& pending = RendererListAccess::Pending();
    if (pending.head == this)
        return;
    RendererListAccess::Unlink(*this);
    RendererListAccess::PushFront(pending, *this, false);
}

// Membership of either list counts as being on, so a renderer on the per-frame list stays there.
void Renderer::SetInGlobalRendererList(bool on)
{
    if (on == m_ListLinked)
        return;
    if (on)
        RendererListAccess::PushFront(RendererListAccess::Pending(), *this, false);
    else
        RendererListAccess::Unlink(*this);
}

// Updates what is pending and, when includePerFrame is set, also what earlier passes left on the
// per-frame list. Without it, those renderers stay there untouched.
void Renderer::ProcessPendingRenderers(bool includePerFrame)
{
    RendererListAccess::List& pending = RendererListAccess::Pending();
    RendererListAccess::List& perFrame = RendererListAccess::PerFrame();
    if (includePerFrame)
    {
        while (Renderer* r = perFrame.head)
        {
            RendererListAccess::Unlink(*r);
            RendererListAccess::PushBack(pending, *r, false);
        }
    }
    // Renderers queued during the walk go to the front, behind it: they are moved to the per-frame list
    // afterwards, which is how kinds refreshed every frame stay queued.
    Renderer* current = pending.head;
    while (current != nullptr)
    {
        // The next pointer is read first because Unlink clears it. Unlinking before the update
        // lets the renderer queue itself again.
        Renderer* next = current->m_ListNext;
        RendererListAccess::Unlink(*current);
        current->UpdateRenderer();
        current = next;
    }
    // What is left on the pending list was queued during the walk.
    while (Renderer* r = pending.head)
    {
        RendererListAccess::Unlink(*r);
        RendererListAccess::PushBack(perFrame, *r, true);
    }
}

// Created on first request and reused afterwards, so batched renderers without a usable root share
// one object.
Transform* Renderer::GetIdentityTransform()
{
    if (s_IdentityTransform == nullptr)
    {
        GameObject& gameObject = CreateGameObject("InternalIdentityTransform", {"Transform"});
        gameObject.SetHideFlags(125);
        s_IdentityTransform = gameObject.QueryTransform();
    }
    return s_IdentityTransform;
}

void Renderer::InitializeClass()
{
    MessageHandler& handler = GetMessageHandler();
    handler.RegisterMessageCallback(&TypeOf::Renderer, kOnTransformChanged, &RendererOnTransformChanged, &TypeOf::Int);
    handler.RegisterMessageCallback(&TypeOf::Renderer, kOnLayersChanged, &RendererOnLayersChanged, nullptr);
    // Registered once even when the class is initialised again.
    GetEngineCallbacks().beforeObjectsDestroyed.Unregister(&HideIdentityTransformBeforeSceneObjectsGo);
    GetEngineCallbacks().beforeObjectsDestroyed.Register(&HideIdentityTransformBeforeSceneObjectsGo);
    RegisterRendererAnimationBindings();
    RegisterLineParametersPropertyBinding();
    // Both queries cast without a check, so they must only be given renderers. The Animator
    // version also requires a scene handle, so a renderer outside the scene does not count as
    // visible there.
    Animation::SetRendererVisibilityQuery([](const Vanto::Component& renderer)
                                          { return static_cast<const Renderer&>(renderer).IsVisible(); });
    Animator::SetRendererVisibilityQuery(
        [](const Vanto::Component& component)
        {
            const auto& renderer = static_cast<const Renderer&>(component);
            return renderer.GetSceneHandle() != -1 && renderer.IsVisible();
        });
}

// Only the pointer is dropped, not the object. Resetting it makes a later GetIdentityTransform
// create a new object instead of returning a stale pointer.
void Renderer::CleanupClass()
{
    s_IdentityTransform = nullptr;
    GetEngineCallbacks().beforeObjectsDestroyed.Unregister(&HideIdentityTransformBeforeSceneObjectsGo);
    UnregisterRendererAnimationBindings();
    CleanupLineParametersPropertyBinding();
}

// The variable exists only so that its initialiser registers the class during static
// initialisation, passing on the set-up and clean-up functions.
[[maybe_unused]] static const bool s_ClassImplementationOfRenderer = AddClassImplementation(
    {&TypeOf::Renderer, nullptr, sizeof(Renderer), &Renderer::InitializeClass, &Renderer::CleanupClass});
