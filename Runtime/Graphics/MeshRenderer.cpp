/*
 * Binds the mesh a filter names to the renderer on the same game object, and turns that renderer
 * into render nodes. The filter pushes its mesh ID over; the renderer resolves it to a cached
 * pointer and links itself as a user of the mesh, which is how it hears of changes and deletion.
 * Nodes are built on a job or on the main thread, and each takes counted references to the mesh's
 * shared records. The draw set-up works from those records rather than from the mesh: it gathers
 * buffers and streams, then picks the index range of one sub-mesh.
 */
#include "Runtime/Graphics/MeshRenderer.h"

#include <algorithm>
#include <limits>
#include <new>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/ImmediateDraw.h"
#include "Runtime/Graphics/Mesh/SharedMeshData.h"
#include "Runtime/Graphics/Mesh/VertexFormat.h"
#include "Runtime/Graphics/MeshBatchDrawing.h"
#include "Runtime/Graphics/RenderNodePreparation.h"
#include "Runtime/Graphics/RendererScene.h"
#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageData.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Serialize/AllowNameConversionTable.h"
#include "Runtime/Serialize/PPtr.h"

namespace
{
// Stage numbers put to IsShaderActive. With either stage on, GetSubMeshDrawRange asks the sub-mesh
// for its tessellation form of the range.
constexpr int kHullShaderStage = 4;
constexpr int kDomainShaderStage = 5;
// Bytes reserved in the page buffer for one node's SharedMeshHandles. With 8-byte pointers the
// struct takes 40 (four pointers, an int32_t and padding); the assert stops the build should it
// outgrow the reservation.
constexpr uint32_t kMeshNodeDataBytes = 56;
// Masks tested against the block's flags, not bit positions: 2 is bit 1 and 4 is bit 2.
constexpr uint32_t kContextFillProbes = 2;
constexpr uint32_t kContextShadowCasters = 4;
static_assert(sizeof(SharedMeshHandles) <= kMeshNodeDataBytes);

MeshRenderer* RendererOf(GameObject* gameObject)
{
    return gameObject != nullptr ? static_cast<MeshRenderer*>(gameObject->QueryComponentByType(&TypeOf::MeshRenderer))
                                 : nullptr;
}

// An ID of 0 means no mesh. The dynamic_cast also gives null for an ID that belongs to another
// kind of object, so callers have one null case to handle.
Mesh* ResolveMesh(int32_t id)
{
    return id != 0 ? dynamic_cast<Mesh*>(ResolvePPtr(id)) : nullptr;
}

void MeshRendererOnMeshModified(Object* receiver, int, const MessageData&)
{
    auto* renderer = static_cast<MeshRenderer*>(receiver);
    renderer->SetTransformDirty();
    renderer->SetDirty();
}

// A filter added to a game object that already has a renderer must hand its mesh over then, since
// no load follows to do it.
void MeshFilterOnDidAddComponent(Object* receiver, int, const MessageData&)
{
    static_cast<MeshFilter*>(receiver)->AssignMeshToRenderer();
}

void UploadIfPending(Mesh* mesh)
{
    if (mesh != nullptr && (mesh->GetFlags() & (Mesh::kVerticesDirty | Mesh::kIndicesDirty)) != 0)
        mesh->UploadToDevice();
}

// Asks what UploadIfPending asks without acting on it, so that a job can test a mesh it must not
// upload. Null counts as nothing pending, which lets callers pass an absent additional mesh.
bool HasPendingGpuWork(const Mesh* mesh)
{
    return mesh != nullptr && (mesh->GetFlags() & (Mesh::kVerticesDirty | Mesh::kIndicesDirty)) != 0;
}
} // namespace

// ---- Shared handles and the draw set-up ----

void SharedMeshHandles::Acquire(SharedMeshHandles& handles, Mesh& mesh, Mesh* additional, int32_t rendererInstanceID)
{
    // The fields are overwritten without giving back what they held, so the handles must be empty
    // on entry. Each reference taken here is one that Release returns.
    handles.meshData = mesh.AcquireSharedMeshData();
    handles.renderingData = mesh.AcquireSharedRenderingData();
    handles.additionalMeshData = additional != nullptr ? additional->AcquireSharedMeshData() : nullptr;
    handles.additionalRenderingData = additional != nullptr ? additional->AcquireSharedRenderingData() : nullptr;
    handles.rendererInstanceID = rendererInstanceID;
}

void SharedMeshHandles::Release(SharedMeshHandles& handles)
{
    for (ThreadSharedObject** shared : {reinterpret_cast<ThreadSharedObject**>(&handles.meshData),
                                        reinterpret_cast<ThreadSharedObject**>(&handles.renderingData),
                                        reinterpret_cast<ThreadSharedObject**>(&handles.additionalMeshData),
                                        reinterpret_cast<ThreadSharedObject**>(&handles.additionalRenderingData)})
    {
        // Clearing each pointer makes a second Release find nothing to give back.
        if (*shared != nullptr)
            (*shared)->Release();
        *shared = nullptr;
    }
}

// Streams are appended in a fixed order: the mesh's own, the additional mesh's, then defaults for
// channels neither supplies. With keepIndexBuffer the call adds to what `out` already holds: the
// stream count is not reset, and the index buffer, the defaults and the declaration are left
// alone.
bool SetupMeshDrawBuffers(const SharedMeshHandles& handles, uint32_t requestedChannels, MeshDrawBuffers& out,
                          bool keepIndexBuffer)
{
    const SharedMeshRenderingData* rendering = handles.renderingData;
    const SharedMeshData* data = handles.meshData;
    if (rendering == nullptr || data == nullptr || rendering->vertexFormat == nullptr ||
        data->vertexData.GetVertexCount() == 0)
    {
        out = MeshDrawBuffers();
        return false;
    }
    if (!keepIndexBuffer)
    {
        out.indexBuffer = rendering->GetIndexBuffer();
        out.streamCount = 0;
    }
    // The mesh's own streams are taken as packed from slot 0, so the first empty slot ends them.
    // The additional mesh's loop below steps over gaps instead.
    for (int i = 0; i < kMaxVertexStreams && out.streamCount < kMaxVertexStreams; ++i)
    {
        if (rendering->GetStream(i).buffer == nullptr)
            break;
        out.streams[out.streamCount++] = rendering->GetStream(i);
    }
    uint32_t available = rendering->vertexFormat->GetAvailableChannels();
    VertexFormat* additionalFormat = nullptr;
    if (const SharedMeshRenderingData* extra = handles.additionalRenderingData)
    {
        bool appended = false;
        for (int i = 0; i < kMaxVertexStreams && out.streamCount < kMaxVertexStreams; ++i)
        {
            if (extra->GetStream(i).buffer == nullptr)
                continue;
            out.streams[out.streamCount++] = extra->GetStream(i);
            appended = true;
        }
        // The extra channels count as available only if one of their streams really went in.
        // Otherwise a channel would be marked as supplied with no buffer behind it, and no default
        // stream would fill it.
        if (appended && extra->vertexFormat != nullptr)
        {
            available |= extra->vertexFormat->GetAvailableChannels();
            additionalFormat = extra->vertexFormat;
        }
    }
    if (!keepIndexBuffer)
    {
        GfxDevice& device = GetGfxDevice();
        // Has to follow both stream loops, because `available` must hold the channels of both
        // meshes before the missing ones can be told.
        AddDefaultStreamsForMissingChannels(device, out, data->vertexData.GetVertexCount(), requestedChannels,
                                            available);
        out.declaration = rendering->vertexFormat->GetVertexDeclaration(device, requestedChannels, additionalFormat);
    }
    return out.indexBuffer != nullptr || out.streamCount != 0;
}

bool GetSubMeshDrawRange(const SharedMeshHandles& handles, uint32_t requestedChannels, int subMesh,
                         MeshDrawBuffers& out, MeshDrawRange& range, bool keepIndexBuffer)
{
    if (!SetupMeshDrawBuffers(handles, requestedChannels, out, keepIndexBuffer))
        return false;
    const dynamic_array<SubMesh>& subMeshes = handles.meshData->subMeshes;
    // Vertices without sub-meshes draw nothing, as a mesh without vertices does.
    if (subMeshes.empty())
        return false;
    // Going through uint32_t turns a negative index into a huge one, so both ends clamp to the
    // last sub-mesh. With 2 sub-meshes, 2 gives 1, and -1 becomes 4294967295 and gives 1 as well.
    const size_t index = std::min(static_cast<size_t>(static_cast<uint32_t>(subMesh)), subMeshes.size() - 1);
    GfxDevice& device = GetGfxDevice();
    const bool tessellation = device.IsShaderActive(kHullShaderStage) || device.IsShaderActive(kDomainShaderStage);
    // firstIndex is a byte offset into the index buffer, while indexCount counts indices of two
    // bytes each in the check below. An offset of 6 with 3 indices ends at byte 12 and needs a
    // buffer of at least 12 bytes.
    range = subMeshes[index].MakeDrawRange(tessellation);
    // Indices beyond what the device holds draw nothing rather than read past the buffer.
    if (range.indexCount != 0 &&
        uint64_t(range.firstIndex) + uint64_t(range.indexCount) * 2 > handles.renderingData->indexBufferBytes)
        return false;
    return true;
}

// ---- MeshFilter ----

MeshFilter::MeshFilter(MemLabelIdentifier label) : Component(label) {}

const TypeRecord* MeshFilter::GetType() const
{
    return &TypeOf::MeshFilter;
}

template <class TransferFunction> void MeshFilter::Transfer(TransferFunction& transfer)
{
    Component::Transfer(transfer);
    // The member is a bare ID. Passing it through a PPtr makes the stream treat it as an object
    // reference, and the ID is copied back because the transfer may be a read.
    PPtr<Mesh> mesh(m_Mesh);
    transfer.Transfer(mesh, "m_Mesh");
    m_Mesh = mesh.GetInstanceID();
}

VANTO_IMPLEMENT_TRANSFERS(MeshFilter);

void MeshFilter::AwakeFromLoad(int32_t awakeMode)
{
    Component::AwakeFromLoad(awakeMode);
    AssignMeshToRenderer();
}

// The renderer holds its own copy of the mesh ID, so it would go on drawing the mesh after the
// filter went. The message follows the change, so its receivers find the renderer already without
// a mesh.
void MeshFilter::WillDestroyComponent()
{
    GameObject* gameObject = GetGameObjectPtr();
    if (MeshRenderer* renderer = RendererOf(gameObject); renderer != nullptr && renderer->GetSharedMeshID() != 0)
        renderer->SetSharedMeshID(0);
    if (gameObject != nullptr)
        gameObject->SendMessageAny(kOnMeshFilterChanged, MessageData());
}

// Without a game object the ID is just stored; AssignMeshToRenderer delivers it once the filter is
// added or awakes.
void MeshFilter::SetSharedMeshID(int32_t meshID)
{
    m_Mesh = meshID;
    GameObject* gameObject = GetGameObjectPtr();
    if (MeshRenderer* renderer = RendererOf(gameObject))
        renderer->SetSharedMeshID(meshID);
    if (gameObject != nullptr)
        gameObject->SendMessageAny(kOnMeshFilterChanged, MessageData());
}

// A shared mesh is replaced by a copy whose ID differs from m_Mesh, so the filter and its renderer
// switch to it. On later calls the IDs match and nothing is sent.
Mesh* MeshFilter::GetInstantiatedMesh()
{
    Mesh* mesh = InstantiateMeshForOwner(PPtr<Mesh>(m_Mesh).Resolve(), *this);
    const int32_t id = mesh != nullptr ? mesh->GetInstanceID() : 0;
    if (id != m_Mesh)
        SetSharedMeshID(id);
    return mesh;
}

// Runs on load and when the filter joins a game object, in whichever order those come. The
// renderer is left alone if it has the ID already, but the message goes out either way.
void MeshFilter::AssignMeshToRenderer()
{
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr)
        return;
    if (MeshRenderer* renderer = RendererOf(gameObject); renderer != nullptr && renderer->GetSharedMeshID() != m_Mesh)
        renderer->SetSharedMeshID(m_Mesh);
    gameObject->SendMessageAny(kOnMeshFilterChanged, MessageData());
}

void MeshFilter::InitializeClass()
{
    GetMessageHandler().RegisterMessageCallback(&TypeOf::MeshFilter, kOnDidAddComponent, &MeshFilterOnDidAddComponent,
                                                nullptr);
    // Lets data that stored the reference under the older field name load into m_Mesh.
    RegisterAllowNameConversion("MeshFilter", "m_LodMesh", "m_Mesh");
}

VANTO_REGISTER_CLASS_WITH_CALLBACKS(MeshFilter, MeshFilter, &MeshFilter::InitializeClass, nullptr);

// ---- MeshRenderer ----

MeshRenderer::MeshRenderer(MemLabelIdentifier label) : Renderer(label, kRendererKindMesh)
{
    // Both nodes need their owner and callback before UpdateCachedMeshes can link them to a mesh.
    m_MeshUser.owner = this;
    m_MeshUser.notify = &MeshRenderer::OnMeshEvent;
    m_AdditionalMeshUser.owner = this;
    m_AdditionalMeshUser.notify = &MeshRenderer::OnMeshEvent;
}

MeshRenderer::~MeshRenderer()
{
    // A node still linked when the renderer's memory goes would leave the mesh calling into freed
    // memory. CleanupBeforeDestroy unlinks them too, for the ordinary path.
    Mesh::RemoveUser(m_MeshUser);
    Mesh::RemoveUser(m_AdditionalMeshUser);
}

const TypeRecord* MeshRenderer::GetType() const
{
    return &TypeOf::MeshRenderer;
}

template <class TransferFunction> void MeshRenderer::Transfer(TransferFunction& transfer)
{
    Renderer::Transfer(transfer);
    // The main mesh ID is not stored with the renderer: it belongs to the filter, which hands it
    // over on load.
    PPtr<Mesh> additional(m_AdditionalVertexStreams);
    transfer.Transfer(additional, "m_AdditionalVertexStreams", 1);
    m_AdditionalVertexStreams = additional.GetInstanceID();
}

VANTO_IMPLEMENT_TRANSFERS(MeshRenderer);

void MeshRenderer::OnMeshEvent(void* owner, int event)
{
    auto* renderer = static_cast<MeshRenderer*>(owner);
    if (event == MeshUserNode::kDeleted)
    {
        // Links stay as they are; the mesh unlinks every user as it goes.
        renderer->m_CachedMesh = nullptr;
        renderer->m_CachedAdditionalMesh = nullptr;
        return;
    }
    renderer->SetTransformDirty();
    renderer->SetDirty();
}

void MeshRenderer::AwakeFromLoad(int32_t awakeMode)
{
    Renderer::AwakeFromLoad(awakeMode);
    UpdateCachedMeshes();
}

void MeshRenderer::CleanupBeforeDestroy()
{
    Mesh::RemoveUser(m_MeshUser);
    Mesh::RemoveUser(m_AdditionalMeshUser);
    Renderer::CleanupBeforeDestroy();
}

void MeshRenderer::SetSharedMeshID(int32_t meshID)
{
    m_MeshID = meshID;
    UpdateCachedMeshes();
}

void MeshRenderer::SetAdditionalVertexStreamsID(int32_t meshID)
{
    m_AdditionalVertexStreams = meshID;
    UpdateCachedMeshes();
}

// Compares resolved pointers rather than IDs, so assigning the same live mesh again costs nothing.
// A deleted mesh has left the cached pointer null, and the next assignment therefore counts as a
// change and links the node anew.
void MeshRenderer::UpdateCachedMeshes()
{
    Mesh* mesh = ResolveMesh(m_MeshID);
    if (mesh != m_CachedMesh)
    {
        // Static batch info is a range of sub-meshes in the old mesh and means nothing in another
        // one. On the first assignment no mesh was cached, so a range loaded with the renderer is
        // kept.
        if (m_CachedMesh != nullptr)
            ClearStaticBatchInfo();
        m_CachedMesh = mesh;
        SetTransformDirty();
        SetDirty();
        // A user node serves one mesh at a time, so it leaves the old one before it joins the new.
        Mesh::RemoveUser(m_MeshUser);
        if (mesh != nullptr)
            mesh->AddUser(m_MeshUser);
    }
    Mesh* additional = ResolveMesh(m_AdditionalVertexStreams);
    if (additional != m_CachedAdditionalMesh)
    {
        m_CachedAdditionalMesh = additional;
        Mesh::RemoveUser(m_AdditionalMeshUser);
        if (additional != nullptr)
            additional->AddUser(m_AdditionalMeshUser);
    }
}

void MeshRenderer::UpdateLocalAABB()
{
    if (m_CachedMesh == nullptr)
    {
        m_LocalAABB = AABB::zero;
        return;
    }
    const StaticBatchInfo& info = GetStaticBatchInfo();
    const uint32_t subMeshCount = m_CachedMesh->GetSubMeshCount();
    // Not part of a static batch: the mesh's own bounds hold for the whole renderer.
    if (info.subMeshCount == 0 || subMeshCount == 0)
    {
        m_LocalAABB = m_CachedMesh->GetBounds();
        return;
    }
    if (info.subMeshCount == 1)
    {
        m_LocalAABB = m_CachedMesh->GetSubMesh(std::min<uint32_t>(info.firstSubMesh, subMeshCount - 1)).localAABB;
        return;
    }
    // The box starts inside out, so that the first sub-mesh's corners replace both ends on every
    // axis.
    constexpr float kInf = std::numeric_limits<float>::infinity();
    Vector3f lo(kInf, kInf, kInf);
    Vector3f hi(-kInf, -kInf, -kInf);
    for (uint32_t i = info.firstSubMesh; i < uint32_t(info.firstSubMesh) + info.subMeshCount && i < subMeshCount; ++i)
    {
        const AABB& box = m_CachedMesh->GetSubMesh(i).localAABB;
        for (int axis = 0; axis < 3; ++axis)
        {
            lo[axis] = std::min(lo[axis], box.m_Center[axis] - box.m_Extent[axis]);
            hi[axis] = std::max(hi[axis], box.m_Center[axis] + box.m_Extent[axis]);
        }
    }
    m_LocalAABB = AABB((lo + hi) * 0.5f, (hi - lo) * 0.5f);
}

// Needs a cached mesh; callers check for it first. The callbacks are set after the handles are
// filled, so a refused page leaves the node with neither data to release nor a callback that would
// look for it.
bool MeshRenderer::FillMeshNodeData(RenderNode& node, PageAllocatorBuffer& allocator)
{
    node.meshID = m_CachedMesh->GetInstanceID();
    auto* handles = static_cast<SharedMeshHandles*>(ReservePageBufferBytes(allocator, kMeshNodeDataBytes));
    if (handles == nullptr)
        return false;
    new (handles) SharedMeshHandles();
    SharedMeshHandles::Acquire(*handles, *m_CachedMesh, m_CachedAdditionalMesh, GetInstanceID());
    node.customData = handles;
    node.drawCallback = &DrawMeshRenderNode;
    node.cleanupCallback = &ReleaseMeshRenderNodeData;
    node.batchedDrawCallback = &DrawMeshBatch;
    return true;
}

int MeshRenderer::FillRenderNode(RenderNodeQueue& queue, RenderNodeCullEntry& entry)
{
    if (m_CachedMesh == nullptr)
        return -1;
    return FillRenderNodeWith(queue, entry,
                              [this](RenderNode& node, PageAllocatorBuffer& allocator)
                              { return FillMeshNodeData(node, allocator); });
}

int MeshRenderer::AddAsRenderNode(RenderNodeQueue& queue)
{
    if (m_CachedMesh == nullptr)
        return -1;
    // This path does not go through the node builders, so pending mesh data has to be uploaded
    // here, before the node takes its references.
    UploadIfPending(m_CachedMesh);
    UploadIfPending(m_CachedAdditionalMesh);
    return AddRenderNodeOutsideCulling(queue);
}

int32_t MeshRenderer::GetStaticBatchMeshInstanceID() const
{
    return m_CachedMesh != nullptr && GetStaticBatchInfo().subMeshCount != 0 ? m_CachedMesh->GetInstanceID() : 0;
}

// Shared by the main-thread and job forms. Renderers with no mesh, with removal pending, or
// casting no shadow in a shadow pass are stepped over without a node. A refused page ends the
// loop, since later renderers would need pages too.
void MeshRenderer::PrepareRenderNodeRun(RenderNodePreparationBlock& block, bool onJob)
{
    const int end = block.GetKindRunEnd();
    const uint32_t flags = block.GetFlags();
    for (; block.positionCursor < end && !block.pageRefused; ++block.positionCursor)
    {
        if (block.IsRemovalPendingAt(block.positionCursor))
            continue;
        auto* renderer = static_cast<MeshRenderer*>(block.GetRendererAtCursor());
        if ((flags & kContextShadowCasters) != 0 && renderer->GetCastShadows() == 0)
            continue;
        Mesh* mesh = renderer->m_CachedMesh;
        if (mesh == nullptr)
            continue;
        Mesh* additional = renderer->m_CachedAdditionalMesh;
        if (onJob)
        {
            // Uploads and transform refreshes belong to the main thread.
            if (HasPendingGpuWork(mesh) || HasPendingGpuWork(additional) || renderer->IsTransformInfoStale())
            {
                // Put aside before any node data is taken, so there is nothing to undo when the
                // main thread takes this renderer up.
                DeferRenderNode(block);
                continue;
            }
        }
        else
        {
            UploadIfPending(mesh);
            UploadIfPending(additional);
            renderer->RefreshTransformInfoIfDirty();
        }
        PrepareRendererNode(
            block, *renderer, onJob,
            [renderer, flags, &block](RenderNode& node)
            {
                // No level-of-detail groups exist here: the fade stays 0.
                FillNodeCommonData(*renderer, node, 0.0f);
                if ((flags & kContextFillProbes) != 0)
                    FillNodeProbeData(*renderer, block.GetLightProbes(), node);
            },
            [renderer, &block](RenderNode& node)
            {
                if (!renderer->FillMeshNodeData(node, block.allocator))
                    return false;
                // Bit 0 is set for every mesh node and bit 1 for those outside a static batch: 3
                // for an ordinary renderer, 1 for a statically batched one.
                node.batchFlags = 1 | (renderer->GetStaticBatchInfo().subMeshCount == 0 ? 2 : 0);
                return true;
            });
    }
    // After a refused page the cursor may stand inside the run. Moving it to the end keeps the
    // rest of this run from being taken up again.
    block.positionCursor = std::max(block.positionCursor, end);
}

void MeshRenderer::PrepareRenderNodes(RenderNodePreparationBlock& block)
{
    PrepareRenderNodeRun(block, false);
}

void MeshRenderer::PrepareRenderNodesJob(RenderNodePreparationBlock& block)
{
    PrepareRenderNodeRun(block, true);
}

void MeshRenderer::InitializeClass()
{
    MessageHandler& handler = GetMessageHandler();
    handler.RegisterMessageCallback(&TypeOf::MeshRenderer, kOnDidModifyMeshBounds, &MeshRendererOnMeshModified,
                                    nullptr);
    handler.RegisterMessageCallback(&TypeOf::MeshRenderer, kOnDidModifyMesh, &MeshRendererOnMeshModified, nullptr);
    // The renderer kind given here is the one the constructor passes to Renderer; the two must
    // agree for these builders to receive mesh renderers.
    RegisterRenderNodeBuilders(kRendererKindMesh, &MeshRenderer::PrepareRenderNodes,
                               &MeshRenderer::PrepareRenderNodesJob, nullptr, nullptr);
}

VANTO_REGISTER_CLASS_WITH_CALLBACKS(MeshRenderer, MeshRenderer, &MeshRenderer::InitializeClass, nullptr);
