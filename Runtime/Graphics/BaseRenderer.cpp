/*
 * Turns renderers into render nodes and owns the queue that holds them; a node is a snapshot of
 * transforms, bounds, settings, probe data and materials. FillRenderNode first brings the
 * renderer's cached transform data up to date, then fills the node in stages, taking a reference
 * on the property block and acquiring materials through a replaceable function table. Material
 * arrays and draw data come from page-backed scratch buffers that are reset as a whole. The queue
 * gives a node's references back in ReleaseNodeReferences, RemoveLastNode or Clear, which has to
 * happen while the pages holding the material arrays still exist.
 */
#include "Runtime/Graphics/BaseRenderer.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "Runtime/Core/Callbacks/CallbackArray.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Memory/PageAllocator.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/ShaderPropertySheet.h"
#include "Runtime/Graphics/Camera.h"
#include "Runtime/Graphics/LightProbes.h"
#include "Runtime/Graphics/LightmapSettings.h"
#include "Runtime/Graphics/ReflectionProbeSelection.h"
#include "Runtime/Graphics/RenderManager.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/PPtr.h"

namespace
{
// Smallest block asked of the page allocator, so that many small reservations share one block.
constexpr uint32_t kNodeScratchPageSize = 32768;

CallbackArray<BaseRenderer* const*, int, Camera*, const Matrix4x4f&>& WillRenderCallbacks(uint32_t kind)
{
    static CallbackArray<BaseRenderer* const*, int, Camera*, const Matrix4x4f&> s_Callbacks[kRendererKindCount];
    // A kind past the end shares the last list instead of indexing outside the array; registering,
    // unregistering and invoking all come through here, so they agree on the list.
    return s_Callbacks[std::min<uint32_t>(kind, kRendererKindCount - 1)];
}

// Constant-initialised, so other static initialisers can already read it; until functions are set,
// both pointers are checked for null before use.
constinit RendererMaterialFunctions s_MaterialFunctions;

RenderNodeMaterial AcquireNodeMaterial(int32_t materialID, bool readyOnly, bool& ok)
{
    RenderNodeMaterial entry;
    // With no acquire function installed this counts as success and the entry keeps its default
    // values.
    ok = s_MaterialFunctions.acquire == nullptr || s_MaterialFunctions.acquire(materialID, readyOnly, entry);
    return entry;
}

// All or nothing: the node ends up with every material or with a count of 0 and a null array.
// `readyOnly` is passed on to the acquire function and also decides whether running out of scratch
// memory is reported as failure.
bool FillMaterials(BaseRenderer& renderer, PageAllocatorBuffer& scratch, RenderNode& node, bool readyOnly)
{
    const int count = renderer.GetMaterialCount();
    node.materialCount = std::max(count, 0);
    node.materials = nullptr;
    if (count < 1)
        return true;
    auto* entries = static_cast<RenderNodeMaterial*>(
        ReservePageBufferBytes(scratch, static_cast<uint32_t>(count * sizeof(RenderNodeMaterial))));
    if (entries == nullptr)
    {
        node.materialCount = 0;
        // Without memory the node simply has no materials; that is acceptable to a caller that
        // takes what it can get, but a failure for one that asked for ready materials.
        return !readyOnly;
    }
    for (int i = 0; i < count; ++i)
    {
        bool ok = true;
        const RenderNodeMaterial entry = AcquireNodeMaterial(renderer.GetMaterial(i), readyOnly, ok);
        if (!ok)
        {
            // Gives back what this loop has acquired so far, because the node will not list those
            // entries and ReleaseNode could not find them. If the entry at 2 fails, 0 and 1 are
            // released.
            for (int j = 0; j < i; ++j)
                ReleaseRenderNodeMaterial(entries[j].sharedData);
            node.materialCount = 0;
            return false;
        }
        // The scratch bytes are raw memory, so the entry is constructed in place rather than
        // assigned.
        new (&entries[i]) RenderNodeMaterial(entry);
    }
    node.materials = entries;
    return true;
}
} // namespace

void SetRendererMaterialFunctions(const RendererMaterialFunctions& functions)
{
    s_MaterialFunctions = functions;
}

const RendererMaterialFunctions& GetRendererMaterialFunctions()
{
    return s_MaterialFunctions;
}

void ReleaseRenderNodeMaterial(SharedMaterialData* data)
{
    if (data != nullptr && s_MaterialFunctions.release != nullptr)
        s_MaterialFunctions.release(data);
}

// Hands out bytes at the next multiple of 16 within the current block. With 20 bytes used, a
// request for 40 starts at offset 32 and leaves `used` at 72. Null means that the buffer has no
// allocator or that no block could be had.
void* ReservePageBufferBytes(PageAllocatorBuffer& buffer, uint32_t bytes)
{
    const uint32_t aligned = (buffer.used + 15u) & ~15u;
    if (buffer.data == nullptr || aligned + bytes > buffer.capacity)
    {
        if (buffer.allocator == nullptr)
            return nullptr;
        // A request larger than a page gets a block of its own size rounded up to 16: 40001 bytes
        // ask for 40016, while 100 bytes ask for 32768. Whatever was left in the previous block is
        // not handed out any more.
        PageAllocator::BeginBlock(buffer, std::max(kNodeScratchPageSize, (bytes + 15u) & ~15u));
        if (buffer.data == nullptr)
            return nullptr;
        buffer.used = bytes;
        return buffer.data;
    }
    buffer.used = aligned + bytes;
    return buffer.data + aligned;
}

// Uses the cull entry's own scratch buffer if it has one, otherwise the queue's. On null the node
// has already been released and reset to an empty one, so the caller must not release its
// references again or go on filling it.
void* ReserveNodeDrawData(RenderNodeQueue& queue, const RenderNodeCullEntry& entry, int index, uint32_t bytes)
{
    PageAllocatorBuffer& scratch = entry.scratch != nullptr ? *entry.scratch : queue.GetScratch();
    void* data = ReservePageBufferBytes(scratch, bytes);
    if (data == nullptr)
        queue.ReleaseNodeReferences(index);
    return data;
}

BaseRenderer::BaseRenderer(uint32_t kind)
{
    // Assigns the whole word and so clears every other flag bit; anything stored in the flags has
    // to be set after this.
    m_Settings.flags = (kind & kKindMask);
    SetCastShadows(1);
    SetReceiveShadows(true);
    SetMotionVectors(1);
}

BaseRenderer::~BaseRenderer() = default;

// The stages depend on their order. The common data copies the matrices and bounds, so they are
// refreshed first; it also overwrites the node's settings and probe indices, which the probe stage
// then reads and adjusts.
int BaseRenderer::FillRenderNode(RenderNodeQueue& queue, RenderNodeCullEntry& entry)
{
    RefreshTransformInfoIfDirty();
    RenderNode& node = queue.GetNode(static_cast<int>(entry.nodeIndex));
    FillNodeCommonData(*this, node, entry.lodFade);
    FillNodeProbeData(*this, entry.lightProbes, node);
    FillNodeMaterials(*this, entry.scratch != nullptr ? *entry.scratch : queue.GetScratch(), node);
    node.customData = nullptr;
    node.drawCallback = nullptr;
    node.secondCallback = nullptr;
    node.batchedDrawCallback = nullptr;
    node.cleanupCallback = nullptr;
    node.batchFlags = 0;
    return static_cast<int>(entry.nodeIndex);
}

// Runs the callbacks of this renderer's kind with a batch of one. Outside camera rendering they
// get a null camera and the identity matrix, so a callback has to cope with both.
void BaseRenderer::RendererWillRender()
{
    RenderManager* manager = GetRenderManagerPtr();
    Camera* camera = manager != nullptr ? manager->GetCurrentCamera() : nullptr;
    BaseRenderer* self = this;
    if (camera != nullptr)
        WillRenderCallbacks(GetKind()).Invoke(&self, 1, camera, camera->GetWorldToCameraMatrix());
    else
        WillRenderCallbacks(GetKind()).Invoke(&self, 1, nullptr, Matrix4x4f::identity);
}

void BaseRenderer::RegisterWillRenderCallback(uint32_t kind, WillRenderCallback callback)
{
    WillRenderCallbacks(kind).Register(callback);
}

void BaseRenderer::UnregisterWillRenderCallback(uint32_t kind, WillRenderCallback callback)
{
    WillRenderCallbacks(kind).Unregister(callback);
}

void BaseRenderer::InvokeWillRenderCallbacks(uint32_t kind, BaseRenderer* const* renderers, int count, Camera* camera,
                                             const Matrix4x4f& worldToCamera)
{
    WillRenderCallbacks(kind).Invoke(renderers, count, camera, worldToCamera);
}

bool BaseRenderer::HasWillRenderCallbacks(uint32_t kind)
{
    return WillRenderCallbacks(kind).GetCount() != 0;
}

// Either flag triggers a full update, and both the world and the local bounds are read through
// here. The flags are cleared after the update, so a second call in a row costs two comparisons.
void BaseRenderer::RefreshTransformInfoIfDirty()
{
    if (m_TransformDirty == 0 && m_BoundsDirty == 0)
        return;
    UpdateTransformInfo();
    ClearDirtyBytes();
}

const AABB& BaseRenderer::GetWorldAABB()
{
    RefreshTransformInfoIfDirty();
    return m_WorldAABB;
}

const AABB& BaseRenderer::GetLocalAABB()
{
    RefreshTransformInfoIfDirty();
    return m_LocalAABB;
}

void BaseRenderer::SetLightmapIndex(int which, int value)
{
    // 0xFFFF is what any value outside the 16-bit range becomes: -1 stores it silently, 70000
    // stores it and logs an error.
    uint16_t stored = 0xFFFF;
    if (value >= 0 && value <= 0xFFFF)
        stored = static_cast<uint16_t>(value);
    else if (value > 0xFFFF)
    {
        char message[64];
        std::snprintf(message, sizeof(message), "Lightmap index must be less than %d", 0xFFFF);
        ErrorString(message);
    }
    (which == 0 ? m_Settings.lightmapIndex : m_Settings.dynamicLightmapIndex) = stored;
}

void BaseRenderer::SetLightmapST(int which, const Vector4f& scaleOffset)
{
    (which == 0 ? m_Settings.lightmapST : m_Settings.dynamicLightmapST) = scaleOffset;
}

// `lightProbeHint` has two meanings, told apart by the flag bit: a fixed probe index while the bit
// is set, otherwise the cell where the next search starts. Leaving fixed mode resets it to -1 so
// that a probe index is not taken for a cell.
void BaseRenderer::SetFixedLightProbe(int probeIndex)
{
    if (probeIndex >= 0)
    {
        m_Settings.flags |= kFixedLightProbeBit;
        m_Settings.lightProbeHint = probeIndex;
    }
    else
    {
        m_Settings.flags &= ~kFixedLightProbeBit;
        m_Settings.lightProbeHint = -1;
    }
}

void BaseRenderer::FillNodeCommonData(BaseRenderer& renderer, RenderNode& node, float lodFade)
{
    node.meshID = 0;
    node.lightProbeProxyVolumeIndex = 0xFFFF;
    node.kindData = 0;
    node.fixedReflectionProbeIndex = -1;
    node.batchFlags = 0;
    node.isCallbackNode = 0;
    node.worldMatrix = renderer.m_WorldMatrix;
    node.previousWorldMatrix = renderer.m_PreviousWorldMatrix;
    node.worldAABB = renderer.m_WorldAABB;
    node.localAABB = renderer.m_LocalAABB;
    node.transformType = renderer.m_TransformType;
    // Copies the block byte by byte, including the raw `propertyBlock` pointer, which takes no
    // reference by itself.
    std::memcpy(static_cast<void*>(&node.settings), &renderer.m_Settings, sizeof(RendererSettingsBlock));
    if (ShaderPropertySheet* block = renderer.m_Settings.propertyBlock)
    {
        // The node's own reference, matched by the Release in ReleaseNode; it keeps the block
        // alive even if the renderer drops it while the node is queued.
        block->AddRef();
        node.propertyBlockHashLow = block->GetHash();
        node.propertyBlockHashHigh = 0;
    }
    else
    {
        node.propertyBlockHashLow = 0;
        node.propertyBlockHashHigh = 0;
    }
    node.lodFade = lodFade;
    node.layer = renderer.GetLayer();
    // Kinds above 8 carry no instance ID in their nodes.
    node.rendererInstanceID = renderer.GetKind() <= 8 ? renderer.GetRendererInstanceID() : 0;
}

// Expects FillNodeCommonData to have run, since the usage is read from the node's copy of the
// settings. It also writes the found cell back into the renderer, so filling a node changes the
// renderer's search hint.
void BaseRenderer::FillNodeProbeData(BaseRenderer& renderer, const LightProbes* probes, RenderNode& node)
{
    // An anchor that no longer exists or is not a Transform gives null, and the sample position
    // then falls back to the centre of the world bounds.
    Transform* anchor =
        renderer.m_ProbeAnchor != 0 ? dynamic_cast<Transform*>(FindObjectInRegistry(renderer.m_ProbeAnchor)) : nullptr;
    ComputeReflectionProbeAnchor(anchor, renderer.m_WorldAABB, node.reflectionProbeSampleBounds,
                                 node.fixedReflectionProbeIndex, node.fixedReflectionProbeImportance);

    // No light-probe proxy volumes exist here: usage 2 falls back to plain interpolation in the node.
    node.lightProbeProxyVolumeIndex = 0xFFFF;
    const int usage = node.GetLightProbeUsage();
    // Replaces the two-bit usage field in the node alone; the renderer keeps its own setting. The
    // local `usage` stays 2, which is why the test below accepts both values.
    if (usage == 2)
        node.settings.flags = (node.settings.flags & ~(3u << kLightProbeUsageShift)) | (1u << kLightProbeUsageShift);
    if (usage != 1 && usage != 2)
        return;
    LightProbeSample& sample = node.lightProbeSample;
    sample = LightProbeSample();
    if ((renderer.m_Settings.flags & kFixedLightProbeBit) != 0)
    {
        // The owner's probe index, no interpolation: the weights stay zero.
        sample.tetrahedronIndex = renderer.m_Settings.lightProbeHint;
        sample.probeIndices[0] = renderer.m_Settings.lightProbeHint;
        return;
    }
    // The cell found last frame starts the search; with no probes, or a damaged cell, nothing is found and the
    // node keeps the ambient probe alone.
    int32_t cell = renderer.m_Settings.lightProbeHint;
    // `cell` goes into the search as the starting guess and comes out as the cell found.
    LightProbeWeights weights;
    float extrusion = 0.0f;
    const Vector3f position = anchor != nullptr ? anchor->GetPosition() : renderer.m_WorldAABB.m_Center;
    if (probes == nullptr || probes->GetData().GetProbeCount() == 0 ||
        !probes->GetData().FindTetrahedronWeights(position, cell, weights, extrusion))
    {
        sample.tetrahedronIndex = -1;
        // Forgets the old cell, so the next search does not start from one that may not belong to
        // the current probe set.
        renderer.m_Settings.lightProbeHint = -1;
        return;
    }
    const Tetrahedron& found = probes->GetData().m_Tetrahedralization.m_Tetrahedra[static_cast<size_t>(cell)];
    for (int i = 0; i < 4; ++i)
    {
        sample.weights[i] = weights.w[i];
        // Any negative vertex index is stored as -1, so readers of the sample have one value to
        // test for.
        sample.probeIndices[i] = found.indices[i] >= 0 ? found.indices[i] : -1;
    }
    sample.tetrahedronIndex = cell;
    renderer.m_Settings.lightProbeHint = cell;
}

bool BaseRenderer::FillNodeMaterials(BaseRenderer& renderer, PageAllocatorBuffer& scratch, RenderNode& node)
{
    // The result is dropped on purpose: a node whose materials could not be filled stays in the
    // queue with a material count of 0.
    FillMaterials(renderer, scratch, node, false);
    return true;
}

// False tells the caller that a material was refused or scratch memory ran out; the node then
// holds no material references, but still has its property block reference.
bool BaseRenderer::FillNodeMaterialsIfReady(BaseRenderer& renderer, PageAllocatorBuffer& scratch, RenderNode& node)
{
    return FillMaterials(renderer, scratch, node, true);
}

// Sets both two-bit usage fields to 0. The light probe sample is left as it is.
void RenderNode::ClearProbeUsage(RenderNode& node)
{
    node.settings.flags &=
        ~((3u << BaseRenderer::kReflectionProbeUsageShift) | (3u << BaseRenderer::kLightProbeUsageShift));
    node.lightProbeProxyVolumeIndex = 0xFFFF;
    node.fixedReflectionProbeIndex = -1;
}

void SetWorldMatrixAndTypeOnDevice(const Matrix4x4f& matrix, int transformType)
{
    GetGfxDevice().SetWorldMatrixAndType(matrix, static_cast<unsigned>(transformType));
}

struct RenderNodeQueue::Impl
{
    // The scratch buffer points at `pages` in the same object, so an Impl must stay at its
    // address.
    Impl() : pages("RenderNodeQueue", kMemTempJobAlloc) { scratch.allocator = &pages; }
    dynamic_array<RenderNode> nodes{kMemTempJobAlloc};
    dynamic_array<RenderNodeExtra> extras{kMemTempJobAlloc};
    PageAllocator pages;
    PageAllocatorBuffer scratch;
};

RenderNodeQueue::RenderNodeQueue() : m_Impl(VANTO_NEW(Impl, kMemRenderer)()) {}

// Clear runs first because cleanup callbacks and releases need the nodes and their pages intact.
RenderNodeQueue::~RenderNodeQueue()
{
    Clear();
    VantoDelete(m_Impl, kMemRenderer);
}

// Adding can move the array, so keep the returned index rather than a reference from an earlier
// GetNode.
int RenderNodeQueue::AddNode()
{
    m_Impl->nodes.push_back(RenderNode());
    return static_cast<int>(m_Impl->nodes.size() - 1);
}

void RenderNodeQueue::AddExtraNode(const RenderNodeExtra& extra)
{
    m_Impl->extras.push_back(extra);
}

int RenderNodeQueue::GetExtraNodeCount() const
{
    return static_cast<int>(m_Impl->extras.size());
}

const RenderNodeExtra& RenderNodeQueue::GetExtraNode(int index) const
{
    return m_Impl->extras[static_cast<size_t>(index)];
}

int RenderNodeQueue::GetNodeCount() const
{
    return static_cast<int>(m_Impl->nodes.size());
}

RenderNode& RenderNodeQueue::GetNode(int index)
{
    return m_Impl->nodes[static_cast<size_t>(index)];
}

const RenderNode& RenderNodeQueue::GetNode(int index) const
{
    return m_Impl->nodes[static_cast<size_t>(index)];
}

const RenderNode* RenderNodeQueue::GetNodes() const
{
    return m_Impl->nodes.data();
}

RenderNode* RenderNodeQueue::GetNodes()
{
    return m_Impl->nodes.data();
}

PageAllocatorBuffer& RenderNodeQueue::GetScratch()
{
    return m_Impl->scratch;
}

PageAllocator& RenderNodeQueue::GetPageAllocator()
{
    return m_Impl->pages;
}

// New nodes hold garbage until they are filled, and Clear would follow their pointers, so each one
// must be written before then. Shrinking drops nodes without giving back their references. A
// negative count is treated as 0.
void RenderNodeQueue::ResizeNodesUninitialized(int count)
{
    m_Impl->nodes.resize_uninitialized(static_cast<size_t>(std::max(count, 0)));
}

// The bytes stay valid until Clear and need no separate release; null when no page could be had.
void* RenderNodeQueue::AllocateNodeData(uint32_t bytes)
{
    return ReservePageBufferBytes(m_Impl->scratch, bytes);
}

namespace
{
void ReleaseNode(RenderNode* nodes, int index)
{
    RenderNode& node = nodes[index];
    // The callback runs first, while the property block and materials are still held. It must not
    // grow the queue, because `node` and `nodes` are used again afterwards.
    if (node.cleanupCallback != nullptr)
        node.cleanupCallback(nodes, index);
    if (node.settings.propertyBlock != nullptr)
        node.settings.propertyBlock->Release();
    for (int m = 0; m < node.materialCount && node.materials != nullptr; ++m)
        ReleaseRenderNodeMaterial(node.materials[m].sharedData);
}
} // namespace

void RenderNodeQueue::ReleaseNodeReferences(int index)
{
    ReleaseNode(m_Impl->nodes.data(), index);
    // The slot stays, so other indices remain valid. Resetting it keeps a later Clear from
    // releasing the same references a second time.
    m_Impl->nodes[static_cast<size_t>(index)] = RenderNode();
}

void RenderNodeQueue::RemoveLastNode()
{
    const int count = GetNodeCount();
    if (count == 0)
        return;
    // Gives back the references before the slot disappears; the node's scratch bytes stay in use
    // until Clear.
    ReleaseNode(m_Impl->nodes.data(), count - 1);
    m_Impl->nodes.resize_uninitialized(static_cast<size_t>(count - 1));
}

void RenderNodeQueue::Clear()
{
    RenderNode* nodes = m_Impl->nodes.data();
    const int count = GetNodeCount();
    // Has to come before the pages are released, since the material arrays read here can lie in
    // them.
    for (int i = 0; i < count; ++i)
        ReleaseNode(nodes, i);
    m_Impl->nodes.clear();
    m_Impl->extras.clear();
    m_PreparedCount = 0;
    m_ProjectorCount = 0;
    m_Impl->pages.ReleaseAll();
    // The buffer would still point into a released page, so it starts empty again. The allocator
    // must be set anew, or the next reservation would return null.
    m_Impl->scratch = PageAllocatorBuffer();
    m_Impl->scratch.allocator = &m_Impl->pages;
}
