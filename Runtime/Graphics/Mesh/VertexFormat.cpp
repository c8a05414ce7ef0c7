/*
 * Builds the device's vertex declarations for mesh layouts and supplies the constant streams that
 * those declarations point at when a layout lacks a channel. GetOrCreate hands out one
 * VertexFormat per distinct layout, and its GetVertexDeclaration answers from a sorted list or
 * builds the entry on first request. The declaration and AddDefaultStreamsForMissingChannels
 * number the default streams separately, so both walk the channels in ascending order and take at
 * most one stream per kind; a change to one has to be mirrored in the other. The cache lives
 * between the registrar's two callbacks.
 */
#include "Runtime/Graphics/Mesh/VertexFormat.h"

#include <algorithm>
#include <bit>

#include "Runtime/Core/Init/InitCleanup.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceCreation.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/StaticVertexFormat.h"

namespace
{
VertexFormatCache* s_VertexFormatCache = nullptr;

void ForgetVertexFormatDeclarations()
{
    s_VertexFormatCache->ForgetDeclarations();
}

const InitCleanupRegistrar s_VertexFormatCacheRegistrar(
    [](void*)
    {
        s_VertexFormatCache = VANTO_NEW(VertexFormatCache, kMemDefault)();
        GetGfxDeviceDestroyedCallbacks().Register(&ForgetVertexFormatDeclarations);
    },
    [](void*)
    {
        // Unregistering comes first so that a device destroyed later cannot call into a deleted
        // cache. Static formats are unresolved while the cache still exists.
        GetGfxDeviceDestroyedCallbacks().Unregister(&ForgetVertexFormatDeclarations);
        StaticVertexFormat::UnresolveAll();
        VantoDelete(s_VertexFormatCache, kMemDefault);
        s_VertexFormatCache = nullptr;
    },
    0);

// Normals and tangents read the stream whose first word is (0, 0, 1, 0) and second (1, 0, 0, 0); every
// other channel the white one.
int DefaultVertexStreamKind(int channel)
{
    return channel == kVertexChannelNormal || channel == kVertexChannelTangent ? 1 : 0;
}

uint32_t DefaultVertexChannelMask()
{
    return static_cast<uint32_t>(GetGraphicsCaps().defaultVertexChannelMask);
}
} // namespace

// A channel is present when its dimension is non-zero, so a layout of position and UV0 alone gives
// the mask 0x09.
VertexFormat::VertexFormat(uint32_t id, const ChannelInfoArray& channels) : m_Id(id), m_Channels(channels)
{
    for (int channel = 0; channel < kVertexChannelCount; ++channel)
    {
        if (channels[channel].dimension != 0)
            m_AvailableChannels |= 1u << channel;
    }
}

int VertexFormat::GetStreamCount() const
{
    int highest = 0;
    for (int channel = 0; channel < kVertexChannelCount; ++channel)
    {
        if (m_Channels[channel].dimension != 0)
            highest = std::max<int>(highest, m_Channels[channel].stream);
    }
    return highest + 1;
}

VertexDeclaration* VertexFormat::GetVertexDeclaration(GfxDevice& device, uint32_t mask, const VertexFormat* additional)
{
    constexpr uint32_t kUVMask = 0x78;
    // Bits that the layout, the defaults and the UV sets cannot serve are dropped before the key
    // is made, so masks that differ only in those bits share one declaration.
    mask &= m_AvailableChannels | DefaultVertexChannelMask() | kUVMask;
    // Ids start at 1, which leaves 0 in the high half to mean no additional format. Mask 0x19 with
    // an additional format of id 5 gives 0x500000019.
    const uint64_t key = uint64_t(mask) | (additional != nullptr ? uint64_t(additional->GetId()) << 32 : 0);
    auto at = std::lower_bound(m_Declarations.begin(), m_Declarations.end(), key,
                               [](const auto& entry, uint64_t k) { return entry.first < k; });
    if (at != m_Declarations.end() && at->first == key)
        return at->second;
    VertexDeclaration* declaration = CreateVertexDeclaration(device, mask, additional);
    // The insertion point is still valid because CreateVertexDeclaration is const and leaves the
    // list alone. Inserting there keeps the order that lower_bound needs.
    m_Declarations.insert(at, {key, declaration});
    return declaration;
}

VertexDeclaration* VertexFormat::CreateVertexDeclaration(GfxDevice& device, uint32_t mask,
                                                         const VertexFormat* additional) const
{
    int nextStream = GetStreamCount();
    ChannelInfoArray extra{};
    if (additional != nullptr)
    {
        extra = additional->GetChannels();
        for (ChannelInfo& info : extra.channels)
        {
            // With two streams in this format, the additional format's stream 0 becomes 2. Absent
            // channels are skipped and keep dimension 0, which the choice below tests.
            if (info.dimension != 0)
                info.stream = static_cast<uint8_t>(info.stream + nextStream);
        }
        nextStream += additional->GetStreamCount();
    }
    ChannelInfoArray out{};
    int defaultStreams[2] = {-1, -1};
    const ChannelInfo* lastUV = nullptr;
    const uint32_t defaults = DefaultVertexChannelMask();
    for (int channel = 0; channel < kVertexChannelCount && (1u << channel) <= mask; ++channel)
    {
        const ChannelInfo& info = extra[channel].dimension != 0 ? extra[channel] : m_Channels[channel];
        const bool isUV = channel >= kVertexChannelTexCoord0 && channel <= kVertexChannelTexCoord3;
        // Noted before the mask test, so a UV set that is present but not requested can still
        // serve a later one: with UV0 present and mask 0x10, UV1 gets UV0's record.
        if (isUV && info.dimension != 0)
            lastUV = &info;
        if ((mask & (1u << channel)) == 0)
            continue;
        // A requested channel that matches none of these branches keeps dimension 0 in the result.
        if (info.dimension != 0)
            out[channel] = info;
        else if (isUV && lastUV != nullptr)
            out[channel] = *lastUV;
        else if ((defaults & (1u << channel)) != 0)
        {
            const int kind = DefaultVertexStreamKind(channel);
            // The number is taken when the first channel of a kind needs it, and later channels of
            // that kind reuse it.
            if (defaultStreams[kind] < 0)
                defaultStreams[kind] = nextStream++;
            // Each default vertex is two four-byte words: normal and colour read the first, the
            // others the second at byte 4. Format 2 is kElementUNorm8, here with four components.
            const uint8_t offset = channel == kVertexChannelNormal || channel == kVertexChannelColor ? 0 : 4;
            out[channel] = {static_cast<uint8_t>(defaultStreams[kind]), offset, 2, 4};
        }
    }
    return device.GetVertexDeclaration(out);
}

VertexFormat& VertexFormatCache::GetOrCreate(const ChannelInfoArray& channels)
{
    auto found = m_Formats.find(channels);
    if (found != m_Formats.end())
        return found->second;
    // Map nodes do not move, so a reference handed out earlier survives later insertions.
    return m_Formats.emplace(channels, VertexFormat(++m_NextId, channels)).first->second;
}

void VertexFormatCache::ForgetDeclarations()
{
    for (auto& [channels, format] : m_Formats)
        format.ForgetDeclarations();
}

// The pointer is dereferenced unchecked, so call this only after the init callback and before the
// cleanup one.
VertexFormatCache& GetVertexFormatCache()
{
    return *s_VertexFormatCache;
}

void AddDefaultStreamsForMissingChannels(GfxDevice& device, MeshDrawBuffers& buffers, uint32_t vertexCount,
                                         uint32_t requested, uint32_t available)
{
    const uint32_t missing = requested & ~available & DefaultVertexChannelMask() & kAllVertexChannelsMask;
    bool added[2] = {false, false};
    for (int channel = 0; channel < kVertexChannelCount && (missing >> channel) != 0; ++channel)
    {
        if ((missing & (1u << channel)) == 0)
            continue;
        // The first missing channel of a kind decides the order: with normal and colour both
        // missing, the normal appends kind 1 and the colour then appends kind 0.
        const int kind = DefaultVertexStreamKind(channel);
        if (added[kind] || buffers.streamCount >= kMaxVertexStreams)
            continue;
        const GfxDevice::DefaultVertexStream stream = device.GetDefaultVertexStream(kind, vertexCount);
        buffers.streams[buffers.streamCount++] = {stream.buffer, stream.stride};
        added[kind] = true;
    }
}

namespace
{
// The dynamic VBO lives below this area; it reaches the default streams through this hook.
int AddDefaultStreamsForDynamicVBO(GfxDevice& device, VertexStreamSource* streams, int streamCount,
                                   uint32_t vertexCount, uint32_t required, uint32_t available)
{
    // The work is done on a copy and written back, so the caller's array needs room for up to two
    // more streams, within kMaxVertexStreams.
    MeshDrawBuffers buffers;
    buffers.streamCount = std::min(streamCount, kMaxVertexStreams);
    for (int i = 0; i < buffers.streamCount; ++i)
        buffers.streams[i] = streams[i];
    AddDefaultStreamsForMissingChannels(device, buffers, vertexCount, required, available);
    for (int i = 0; i < buffers.streamCount; ++i)
        streams[i] = buffers.streams[i];
    return buffers.streamCount;
}

// The comma expression installs the hook during static initialisation; the bool only gives the
// call a place to run.
const bool s_DynamicVBODefaultStreamsRegistered =
    (SetDynamicVBODefaultStreamsFunc(&AddDefaultStreamsForDynamicVBO), true);
} // namespace
