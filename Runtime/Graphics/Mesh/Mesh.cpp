/*
 * Holds a mesh's vertices, indices and skin in a reference-counted record and keeps the device
 * buffers, collision data and linked users in step with it. Others may hold the record, so code
 * that writes to it first calls UnshareMeshData, which swaps in a private clone; pointers into the
 * data must be taken after that. The channel setters reshape the vertices through ResizeVertices,
 * copy values in and finish with SetChannelsDirty, which flags the upload and tells the users.
 * UploadAndReleaseCpuData sends flagged data to the device and frees the CPU copy when nothing
 * here still needs it.
 */
#include "Runtime/Graphics/Mesh/Mesh.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Init/InitCleanup.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/HandleAllocator.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceCreation.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Mesh/VertexFormatConversion.h"
#include "Runtime/ObjectUtility/ObjectCloning.h"
#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"

namespace
{
// Exists between InitializeMeshes and CleanupMeshes and is null outside that time, so its users
// test it first.
HandleAllocator* s_MeshRenderHandles = nullptr;

// Runs on the main thread after the device reloaded its resources.
void ReloadMeshDeviceBuffers()
{
    dynamic_array<Object*> meshes(kMemTempAlloc);
    Object::FindObjectsOfType(&TypeOf::Mesh, meshes, false);
    for (Object* mesh : meshes)
        static_cast<Mesh*>(mesh)->ReloadDeviceBuffers();
}

void InitializeMeshes(void*)
{
    s_MeshRenderHandles = VANTO_NEW(HandleAllocator, kMemDefault)(kMemDefault);
    GetGfxDeviceRenderTargetsReloadCallbacks().Register(&ReloadMeshDeviceBuffers);
}

// The callback goes before the allocator. With the pointer null, a mesh destroyed later skips
// giving its handle back.
void CleanupMeshes(void*)
{
    GetGfxDeviceRenderTargetsReloadCallbacks().Unregister(&ReloadMeshDeviceBuffers);
    VantoDelete(s_MeshRenderHandles, kMemDefault);
    s_MeshRenderHandles = nullptr;
}

const InitCleanupRegistrar s_MeshRegistrar(&InitializeMeshes, &CleanupMeshes, 0);

// The channel names messages use.
const char* const kMeshChannelDisplayNames[kVertexChannelCount] = {"vertices", "normals", "colors", "uv",
                                                                   "uv2",      "uv3",     "uv4",    "tangents"};
} // namespace

// The mesh starts with one reference to each of its two records, which CleanupBeforeDestroy or the
// destructor gives up.
Mesh::Mesh(MemLabelIdentifier label)
    : NamedObject(label), m_Shared(VANTO_NEW(SharedMeshData, kMemVertexData)()),
      m_Rendering(VANTO_NEW(SharedMeshRenderingData, kMemVertexData)())
{
    // A mesh has a submesh even when empty; Clear puts one back for the same reason.
    m_Shared->subMeshes.push_back(SubMesh());
}

// CleanupBeforeDestroy sets both pointers to null after releasing them. The tests here let a mesh
// that skipped that step release them once, and one that did not release nothing twice.
Mesh::~Mesh()
{
    m_CollisionMesh.Release();
    if (m_Shared != nullptr)
        m_Shared->Release();
    if (m_Rendering != nullptr)
        m_Rendering->Release();
}

const TypeRecord* Mesh::GetType() const
{
    return &TypeOf::Mesh;
}

// Users form a doubly linked list through nodes they own themselves, so linking allocates nothing.
// A node must stay alive until it is unlinked.
void Mesh::AddUser(MeshUserNode& node)
{
    // Takes the node off whichever mesh holds it, so it is never on two lists and adding it twice
    // does no harm.
    RemoveUser(node);
    node.mesh = this;
    node.prev = nullptr;
    node.next = m_Users;
    if (m_Users != nullptr)
        m_Users->prev = &node;
    m_Users = &node;
}

// Works on the list of node.mesh and not of this mesh, so the call may be made through another
// mesh. A node that is on no list is left alone.
void Mesh::RemoveUser(MeshUserNode& node)
{
    if (node.mesh == nullptr)
        return;
    if (node.prev != nullptr)
        node.prev->next = node.next;
    else
        node.mesh->m_Users = node.next;
    if (node.next != nullptr)
        node.next->prev = node.prev;
    node.next = node.prev = nullptr;
    // A null mesh is what marks a node as unlinked.
    node.mesh = nullptr;
}

void Mesh::NotifyUsers(int event)
{
    // A user may unlink itself while told: the successor is read first.
    for (MeshUserNode* node = m_Users; node != nullptr;)
    {
        // A callback may remove its own node, but must not unlink or free the one after it, which
        // is already held here.
        MeshUserNode* next = node->next;
        if (node->notify != nullptr)
            node->notify(node->owner, event);
        node = next;
    }
}

void Mesh::CleanupBeforeDestroy()
{
    // Users hear of the deletion while the data still exists; the loop then unlinks those that
    // stayed, so no node points at a dead mesh.
    NotifyUsers(MeshUserNode::kDeleted);
    while (m_Users != nullptr)
        RemoveUser(*m_Users);
    m_CollisionMesh.Release();
    ReleaseDeviceBuffers();
    m_Shared->Release();
    m_Shared = nullptr;
    m_Rendering->Release();
    m_Rendering = nullptr;
    // Handle 0 means none was given, so it is not returned to the allocator.
    if (m_RenderHandle != 0 && s_MeshRenderHandles != nullptr)
        s_MeshRenderHandles->FreeIndex(m_RenderHandle);
    m_RenderHandle = 0;
    NamedObject::CleanupBeforeDestroy();
}

void Mesh::AwakeFromLoad(int32_t awakeMode)
{
    NamedObject::AwakeFromLoad(awakeMode);
    // Tools read meshes without a device; theirs upload at the first draw.
    if (IsGfxDeviceCreated())
        UploadAndReleaseCpuData(!m_IsReadable);
    m_CollisionMesh.AwakeFromLoad();
    // The handle is kept when a mesh awakes again; only a mesh without one asks for it.
    if (m_RenderHandle == 0 && s_MeshRenderHandles != nullptr)
        m_RenderHandle = s_MeshRenderHandles->AllocateIndex();
}

// Gives the channels each vertex stream holds, one bit per channel. For skinned or blend-shaped
// meshes 0x83 puts bits 0, 1 and 7 (positions, normals, tangents) into stream 0, and 0x7C puts
// colours and the four UV sets into stream 1, apart from what is rewritten.
VertexStreamMasks Mesh::GetStreamLayout() const
{
    // Skinned and blend-shaped vertices are rewritten per frame from positions, normals and tangents alone.
    if (!m_Shared->skin.empty() || !m_Shapes.channels.empty())
        return {0x83, 0x7C, 0, 0};
    VertexStreamMasks masks = m_Shared->vertexData.GetStreamMasks();
    // Stream 0 claims whatever the others do not, absent channels included, so a channel added
    // later has a place.
    masks[0] = kAllVertexChannelsMask & ~(masks[1] | masks[2] | masks[3]);
    return masks;
}

void Mesh::SetVertexCount(uint32_t count, uint32_t mask)
{
    ResizeVertices(count, mask, 0, GetDefaultVertexFormats(), GetStreamLayout());
}

// Every change of vertex count, channel set or format in this class's setters passes here. The
// mask is the full set wanted, not the change: with 0x03 present, 0x09 adds channel 3 and drops
// channel 1. Channels in alwaysReformat are laid out again even if present. Users are not
// notified; that is left to the caller.
void Mesh::ResizeVertices(uint32_t count, uint32_t mask, uint32_t alwaysReformat, const VertexChannelFormats& formats,
                          const VertexStreamMasks& streams)
{
    const uint32_t current = GetChannelMask();
    // The formats are not compared, so a caller that changes just a format must name the channel
    // in alwaysReformat or nothing happens.
    if (count == GetVertexCount() && mask == current && alwaysReformat == 0)
        return;
    UnshareMeshData();
    // The flag concerns 32-bit colours, so it is dropped when existing colours move to another
    // format.
    if ((alwaysReformat & current & (1u << kVertexChannelColor)) != 0 &&
        formats[kVertexChannelColor].format != kElementUNorm8)
        m_Flags &= ~kColorOrder;
    m_Shared->vertexData.ResizeAndRelayout(count, alwaysReformat | (mask & ~current), current & ~mask, streams,
                                           formats);
    if (!m_Shared->skin.empty() && m_Shared->skin.size() != count)
    {
        // One influence per vertex, new ones bound to nothing; forms of the old count would be read past.
        m_Shared->skin.resize_initialized(count, BoneInfluence());
        // The cached bone index and the skin buffers were made from the old influences and go as
        // well.
        ClearSkinCaches();
    }
    m_Flags |= kVerticesDirty;
}

void Mesh::AddChannel(int channel)
{
    const VertexFormatPair format = GetDefaultVertexFormats()[channel];
    AddChannelWithFormat(channel, format.format, format.dimension);
}

// Passes the channel as both wanted and to be reformatted, so one call covers a missing channel
// and one stored in another format. The default formats filled in for the other channels have no
// effect, as those are neither added nor reformatted.
void Mesh::AddChannelWithFormat(int channel, int format, int dimension)
{
    const ChannelInfo& info = GetVertexData().GetChannel(channel);
    if (HasChannel(channel) && info.format == format && info.dimension == dimension)
        return;
    VertexChannelFormats formats = GetDefaultVertexFormats();
    formats[channel] = {static_cast<uint8_t>(format), static_cast<uint8_t>(dimension)};
    ResizeVertices(GetVertexCount(), GetChannelMask() | (1u << channel), 1u << channel, formats, GetStreamLayout());
}

void Mesh::RemoveChannel(int channel)
{
    if (!HasChannel(channel))
        return;
    ResizeVertices(GetVertexCount(), GetChannelMask() & ~(1u << channel), 0, GetDefaultVertexFormats(),
                   GetStreamLayout());
}

// Sets the vertex count as well as the positions. Both refusals come before the first change, so a
// failed call leaves the mesh as it was.
bool Mesh::SetVertices(const Vector3f* positions, uint32_t count)
{
    if (count > kMaxVertexCount)
    {
        // The limit is 65535 (16-bit indices); the message keeps the number users know.
        ErrorStringObject("Mesh.vertices is too large. A mesh may not have more than 65000 vertices.", GetInstanceID());
        return false;
    }
    const uint32_t oldCount = GetVertexCount();
    if (count < oldCount)
    {
        // The buffer holds bytes, read here as 16-bit indices. Shrinking to 3 vertices is refused
        // if an index is 3 or more; growing needs no such check.
        const uint16_t* indices = reinterpret_cast<const uint16_t*>(m_Shared->indexBuffer.data());
        for (uint32_t i = 0; i < m_Shared->GetIndexCount(); ++i)
        {
            if (indices[i] >= count)
            {
                ErrorStringObject("Mesh.vertices is too small. The supplied vertex array has less vertices than are "
                                  "referenced by the triangles array.",
                                  GetInstanceID());
                return false;
            }
        }
    }
    // Needed even if the count stays the same: ResizeVertices then returns early without
    // unsharing, and the copy below would write into a record others hold.
    UnshareMeshData();
    if (count != oldCount)
    {
        const uint32_t others = GetChannelMask() & ~1u;
        ResizeVertices(count, GetChannelMask() | 1u, 0, GetDefaultVertexFormats(), GetStreamLayout());
        // Vertices added to existing ones get default values in the other channels: going from 4
        // to 6 fills two, starting at vertex 4.
        if (oldCount != 0 && count > oldCount && others != 0)
            m_Shared->vertexData.FillDefaultValues(oldCount, count - oldCount, others);
    }
    // Does nothing after a resize that already added the channel; otherwise it converts positions
    // held in another format to the one the copy expects.
    AddChannel(kVertexChannelPosition);
    const uint32_t copied = std::min(count, GetVertexCount());
    const auto [at, stride] = GetChannelIterator(kVertexChannelPosition, kElementFloat32, 3);
    // The iterator is null when there is no vertex memory or the format does not match, and then
    // nothing is copied.
    for (uint32_t v = 0; at != nullptr && v < copied; ++v)
        std::memcpy(at + size_t(v) * stride, &positions[v], sizeof(Vector3f));
    SetChannelsDirty(1u << kVertexChannelPosition, false);
    // Replacing positions with as many keeps the bounds until they are recalculated.
    if (oldCount != copied)
        RecalculateBounds();
    return true;
}

bool Mesh::CheckChannelCount(int channel, uint32_t count) const
{
    if (count == GetVertexCount())
        return true;
    ErrorString(Format("Mesh.%s is out of bounds. The supplied array needs to be the same size as the "
                       "Mesh.vertices array.",
                       kMeshChannelDisplayNames[channel])
                    .c_str());
    return false;
}

// Shared body of the setters for normals, tangents, UVs and colours. Null or empty input removes
// the channel and still returns true, so the caller goes on to mark the change; false means a
// wrong count and an untouched mesh.
bool Mesh::SetChannelValues(int channel, VertexFormatPair format, const void* values, uint32_t count,
                            uint32_t elementBytes)
{
    if (values == nullptr || count == 0)
    {
        UnshareMeshData();
        RemoveChannel(channel);
        return true;
    }
    if (!CheckChannelCount(channel, count))
        return false;
    UnshareMeshData();
    AddChannelWithFormat(channel, format.format, format.dimension);
    const auto [at, stride] = GetChannelIterator(channel, format.format, format.dimension);
    const uint8_t* from = static_cast<const uint8_t*>(values);
    // The source is tightly packed and advances by elementBytes, while the vertex data advances by
    // its stride because a stream can interleave several channels. elementBytes must be the size
    // of the format, such as 12 for three floats.
    for (uint32_t v = 0; at != nullptr && v < count; ++v)
        std::memcpy(at + size_t(v) * stride, from + size_t(v) * elementBytes, elementBytes);
    return true;
}

void Mesh::SetNormals(const Vector3f* normals, uint32_t count)
{
    if (SetChannelValues(kVertexChannelNormal, GetDefaultVertexFormats()[kVertexChannelNormal], normals, count, 12))
        SetChannelsDirty(1u << kVertexChannelNormal, false);
}

void Mesh::SetTangents(const Vector4f* tangents, uint32_t count)
{
    if (SetChannelValues(kVertexChannelTangent, GetDefaultVertexFormats()[kVertexChannelTangent], tangents, count, 16))
        SetChannelsDirty(1u << kVertexChannelTangent, false);
}

void Mesh::SetUv(int uv, const float* values, int dimension, uint32_t count)
{
    if (uv < 0 || uv > 3 || dimension < 1 || dimension > 4)
        return;
    // UV sets occupy consecutive channels from 3, so set 2 is channel 5.
    const int channel = kVertexChannelTexCoord0 + uv;
    if (SetChannelValues(channel, {kElementFloat32, static_cast<uint8_t>(dimension)}, values, count,
                         4u * static_cast<uint32_t>(dimension)))
        SetChannelsDirty(1u << channel, false);
}

void Mesh::SetColors32(const uint8_t* rgba, uint32_t count)
{
    if (SetChannelValues(kVertexChannelColor, {kElementUNorm8, 4}, rgba, count, 4))
    {
        // The flag records the device's 32-bit colour order, which is the canonical one on every back-end here.
        m_Flags &= ~kColorOrder;
        SetChannelsDirty(1u << kVertexChannelColor, false);
    }
}

void Mesh::SetColors(const float* rgba, uint32_t count)
{
    if (SetChannelValues(kVertexChannelColor, {kElementFloat32, 4}, rgba, count, 16))
    {
        m_Flags &= ~kColorOrder;
        SetChannelsDirty(1u << kVertexChannelColor, false);
    }
}

// The output must have room for every vertex in the requested format: 40 vertices of three floats
// take 480 bytes. It is zeroed first, so an absent channel, or vertices no longer in memory, read
// as zeros.
void Mesh::GetChannel(int channel, VertexFormatPair format, void* out) const
{
    const uint32_t count = GetVertexCount();
    const uint32_t bytes = GetVertexFormatSize(format.format) * format.dimension;
    std::memset(out, 0, size_t(count) * bytes);
    const VertexData& data = GetVertexData();
    if (data.GetDataPtr() == nullptr || !data.HasChannel(channel))
        return;
    // Wraps the caller's memory as vertex data with one channel, so the general copy does the
    // format conversion.
    VertexData view;
    view.InitSingleChannel(out, count, channel, format);
    VertexData::CopyChannels(count, 1u << channel, data, view);
}

// Demands the exact element type but accepts more components than asked for, so a four-float
// channel serves a request for three. The pointer goes stale when the vertices are resized or the
// record is unshared.
std::pair<uint8_t*, uint32_t> Mesh::GetChannelIterator(int channel, int format, int dimension)
{
    VertexData& data = m_Shared->vertexData;
    const ChannelInfo& info = data.GetChannel(channel);
    uint8_t* at = data.GetChannelPointer(channel);
    if (at == nullptr || info.format != format || info.dimension < dimension)
        return {nullptr, 0};
    return {at, data.GetChannelStride(channel)};
}

void Mesh::Clear(bool keepVertexLayout)
{
    UnshareMeshData();
    // Read before the layout may be thrown away, so the last call can still name the channels that
    // were lost.
    const uint32_t oldChannels = GetChannelMask();
    m_Shared->subMeshes.clear();
    m_Shared->subMeshes.push_back(SubMesh());
    // Shapes of the old vertices would move whatever vertices come next, and keep their fixed layout.
    m_Shapes = BlendShapeData();
    m_Shared->indexBuffer.clear();
    m_Shared->skin.clear_dealloc();
    ClearSkinCaches();
    if (GetVertexCount() != 0)
    {
        // Zero vertices with the same channels keep the layout for refilling; the other branch
        // drops the channels too, the swap handing the old data to a local that frees it.
        if (keepVertexLayout)
            ResizeVertices(0, oldChannels, 0, GetDefaultVertexFormats(), GetStreamLayout());
        else
        {
            VertexData empty;
            m_Shared->vertexData.Swap(empty);
            m_Flags |= kVerticesDirty;
        }
    }
    m_Flags &= ~kColorOrder;
    SetChannelsDirty(oldChannels, true);
}

// A count of 0 removes the skin; any other must equal the vertex count, because influences are
// matched to vertices by position.
bool Mesh::SetSkin(const BoneInfluence* influences, uint32_t count)
{
    if (count != 0 && count != GetVertexCount())
    {
        ErrorStringObject("Mesh.boneWeights is out of bounds. The supplied array needs to be the same size as the "
                          "Mesh.vertices array.",
                          GetInstanceID());
        return false;
    }
    UnshareMeshData();
    m_Shared->skin.assign(influences, influences + count);
    ClearSkinCaches();
    return true;
}

// Caches the largest bone index in m_MaxBoneIndex: -1 means not scanned yet, -2 that a negative
// index was found, and other values are the result. A largest index of 5 needs at least 6 bones.
bool Mesh::CheckBoneIndices(int boneCount)
{
    if (m_MaxBoneIndex == -2)
        return false;
    if (m_MaxBoneIndex >= 0)
        return m_MaxBoneIndex < boneCount;
    // Set before the scan, so that the early return on a negative index leaves the failure
    // recorded.
    m_MaxBoneIndex = -2;
    int32_t largest = 0;
    for (const BoneInfluence& influence : m_Shared->skin)
        for (int32_t bone : influence.boneIndex)
        {
            if (bone < 0)
                return false;
            largest = std::max(largest, bone);
        }
    m_MaxBoneIndex = largest;
    return largest < boneCount;
}

// Returns a device buffer with the weights in a form for 4, 2 or 1 bones per vertex, made on first
// request and kept until the skin caches are cleared. Other bone counts give null.
GfxBuffer* Mesh::GetSkinBuffer(int bonesPerVertex)
{
    int slot = 0;
    size_t bytesPerVertex = 0;
    switch (bonesPerVertex)
    {
    case 4:
        slot = 0;
        bytesPerVertex = sizeof(BoneInfluence);
        break;
    case 2:
        slot = 1;
        bytesPerVertex = sizeof(BoneWeights2);
        break;
    case 1:
        slot = 2;
        bytesPerVertex = sizeof(int32_t);
        break;
    default:
        return nullptr;
    }
    const void* weights = GetBoneWeights(bonesPerVertex);
    MeshDrawBuffers buffers;
    if (weights == nullptr || !GetMeshBuffers(buffers, 0, nullptr, true))
        return nullptr;
    // A reference to the slot, so the buffer created below is stored in the cache.
    GfxBuffer*& buffer = m_SkinBuffers[slot];
    if (buffer == nullptr)
    {
        GfxDevice& device = GetGfxDevice();
        buffer = device.CreateVertexBuffer();
        if (buffer != nullptr)
            device.UpdateBuffer(buffer, 0, 0, bytesPerVertex * m_Shared->skin.size(), weights, false);
    }
    return buffer;
}

void Mesh::ReleaseSkinBuffers()
{
    for (GfxBuffer*& buffer : m_SkinBuffers)
    {
        // Without a device there is nothing to delete the buffer with, so the pointer is just
        // forgotten.
        if (buffer != nullptr && IsGfxDeviceCreated())
            GetGfxDevice().DeleteBuffer(buffer);
        buffer = nullptr;
    }
}

void Mesh::ClearSkinCaches()
{
    // The two-bone and one-bone forms live in the shared record; testing for them first avoids
    // cloning the record when there is nothing to clear.
    if (!m_Shared->skin2.empty() || !m_Shared->skin1.empty())
    {
        // A draw that holds the record may still read the forms.
        UnshareMeshData();
        m_Shared->ClearBoneWeightForms();
    }
    m_MaxBoneIndex = -1;
    ReleaseSkinBuffers();
}

void Mesh::SetBindPoses(const Matrix4x4f* poses, uint32_t count)
{
    UnshareMeshData();
    m_Shared->bindPoses.assign(poses, poses + count);
}

void Mesh::RestoreCanonicalColorOrder(bool)
{
    m_Flags &= ~kColorOrder;
}

void Mesh::ApplyDeviceColorOrder(bool)
{
    // No back-end asks for another colour order, so the flag ends cleared whatever the channel's format.
    m_Flags &= ~kColorOrder;
}

void Mesh::MarkDynamic()
{
    if ((m_Flags & kDynamic) != 0)
        return;
    m_Flags |= kDynamic;
    // Marks everything as changed, so the next upload covers data already sent before the flag was
    // set.
    SetChannelsDirty(GetChannelMask(), true);
}

void Mesh::SetChannelsDirty(uint32_t channels, bool indices)
{
    if (channels != 0)
        m_Flags |= kVerticesDirty;
    if (indices)
        m_Flags |= kIndicesDirty;
    // Collision data depends on positions and indices, so new colours or UVs do not make it stale.
    if (indices || (channels & (1u << kVertexChannelPosition)) != 0)
        m_CollisionMesh.MarkStale();
    NotifyUsers(MeshUserNode::kModified);
}

void Mesh::ConvertUnsupportedChannelFormats()
{
    const VertexData& data = GetVertexData();
    // Starts from the present formats, so channels that need no conversion keep theirs.
    VertexChannelFormats formats = data.GetChannelFormats();
    uint32_t reformat = 0;
    for (int channel = 0; channel < kVertexChannelCount; ++channel)
    {
        if (!data.HasChannel(channel))
            continue;
        // Signed bytes are read by every back-end here; halves only where the device says so.
        if (formats[channel].format == kElementFloat16 && !GetGraphicsCaps().hasHalfFloatVertices)
        {
            formats[channel].format = kElementFloat32;
            reformat |= 1u << channel;
        }
        // Runs after the half-float step on purpose: half normals with four components first
        // become floats here and are then cut to three.
        if (channel == kVertexChannelNormal && formats[channel].format == kElementFloat32 &&
            formats[channel].dimension != 3)
        {
            formats[channel].dimension = 3;
            reformat |= 1u << channel;
        }
    }
    if (reformat != 0)
        ResizeVertices(GetVertexCount(), GetChannelMask(), reformat, formats, GetStreamLayout());
    m_Flags &= ~kColorOrder;
}

void Mesh::UploadAndReleaseCpuData(bool markNoLongerReadable)
{
    // The flag is only ever lowered here; passing false does not make a mesh readable again.
    if (markNoLongerReadable)
        m_IsReadable = false;
    ClearSkinCaches();
    // Must come before the dirty test, since a conversion marks the vertices dirty and they then
    // go out in the same upload.
    ConvertUnsupportedChannelFormats();
    if ((m_Flags & (kVerticesDirty | kIndicesDirty)) != 0)
        UploadToDevice();
    // Skinning and blend shapes read the CPU vertices every frame.
    if (m_IsReadable || !m_Shared->skin.empty() || !m_Shapes.channels.empty())
        return;
    // Memory is freed in a private copy, so a holder of the old record keeps its vertices.
    UnshareMeshData();
    // The layout and vertex count stay, so the mesh still answers its vertex count.
    if (!m_KeepVertices)
        m_Shared->vertexData.FreeData();
    if (!m_KeepIndices)
        m_Shared->indexBuffer.clear_dealloc();
}

// A count of 1 means this mesh is the sole holder and may write in place. Otherwise it moves to a
// clone and gives up its reference, and pointers taken into the old record no longer reach the
// mesh's data.
void Mesh::UnshareMeshData()
{
    if (m_Shared->GetRefCount() == 1)
        return;
    SharedMeshData* copy = m_Shared->Clone();
    m_Shared->Release();
    m_Shared = copy;
}

void Mesh::UnshareRenderingData()
{
    if (m_Rendering->GetRefCount() == 1)
        return;
    SharedMeshRenderingData* copy = m_Rendering->Clone();
    m_Rendering->Release();
    m_Rendering = copy;
}

// The caller owns the added reference and must release it. Until then a write to the mesh goes to
// a clone, so the holder sees unchanging data.
SharedMeshData* Mesh::AcquireSharedMeshData()
{
    m_Shared->AddRef();
    return m_Shared;
}

SharedMeshRenderingData* Mesh::AcquireSharedRenderingData()
{
    m_Rendering->AddRef();
    return m_Rendering;
}

void Mesh::AfterDataRead()
{
    NamedObject::AfterDataRead();
    m_CollisionMesh.PrepareAfterRead(*this, static_cast<uint32_t>(m_MeshUsageFlags));
}

VANTO_REGISTER_CLASS(Mesh, Mesh);

// Returns a mesh that belongs to the owner alone. One it already owns comes back as it is, so
// repeated calls do not pile up copies; a mesh with vertices in memory is cloned.
Mesh* InstantiateMeshForOwner(Mesh* mesh, Object& owner)
{
    const int32_t ownerID = owner.GetInstanceID();
    if (mesh != nullptr && mesh->GetInstantiationOwner() == ownerID)
        return mesh;
    // Only reports; the instance is still made.
    if (!IsWorldPlaying())
        ErrorStringObject("Instantiating mesh due to calling MeshFilter.mesh during edit mode. This will leak meshes. "
                          "Please use MeshFilter.sharedMesh instead.",
                          ownerID);
    if (mesh != nullptr && mesh->GetVertexData().GetDataPtr() != nullptr)
    {
        auto* copy = static_cast<Mesh*>(CloneObject(*mesh));
        if (copy == nullptr)
            return nullptr;
        EngineString name(mesh->GetName());
        name += " Instance";
        copy->SetName(name.c_str());
        // Recording the owner is what makes the next call return this copy.
        copy->SetInstantiationOwner(ownerID);
        return copy;
    }
    // Nothing to copy: an empty mesh, or one whose vertices live on the device only, becomes the owner's.
    Mesh* target = mesh;
    if (target == nullptr)
        target = static_cast<Mesh*>(Object::AssignNewInstanceID(VANTO_NEW(Mesh, kMemBaseObject)(kMemBaseObject)));
    // Without CPU vertices the mesh passed in is itself reset, renamed and taken over, not copied.
    // Waking comes last, as it uploads the mesh and gives it a render handle.
    target->Reset();
    target->SetName(owner.GetName());
    target->SetInstantiationOwner(ownerID);
    constexpr int kScriptCreationAwakeMode = 4;
    target->AwakeFromLoad(kScriptCreationAwakeMode);
    return target;
}
