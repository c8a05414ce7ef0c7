#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "Runtime/GfxDevice/VertexDeclarationCache.h"

class GfxDevice;
struct MeshDrawBuffers;

// One distinct vertex layout, shared by every mesh that has it, with the device declarations asked for it by
// requested channels (and an optional format of additional streams).
class VertexFormat
{
public:
    VertexFormat(uint32_t id, const ChannelInfoArray& channels);

    uint32_t GetId() const { return m_Id; }
    uint32_t GetAvailableChannels() const { return m_AvailableChannels; }
    const ChannelInfoArray& GetChannels() const { return m_Channels; }
    // 1 + the highest stream a present channel names (1 when none is present).
    int GetStreamCount() const;
    // The declaration for the channels a pass reads: missing UV sets read the last present UV set before them,
    // other missing channels of the device's default mask read its default streams, numbered after this
    // format's streams (and the additional format's).
    VertexDeclaration* GetVertexDeclaration(GfxDevice& device, uint32_t mask, const VertexFormat* additional = nullptr);
    // Drops the declarations, which belong to a device that is going away.
    void ForgetDeclarations() { m_Declarations.clear(); }

private:
    VertexDeclaration* CreateVertexDeclaration(GfxDevice& device, uint32_t mask, const VertexFormat* additional) const;

    uint32_t m_Id;
    uint32_t m_AvailableChannels = 0;
    ChannelInfoArray m_Channels;
    // Sorted by key: requested mask in the low half, the additional format's id in the high half.
    std::vector<std::pair<uint64_t, VertexDeclaration*>> m_Declarations;
};

// Every layout's format, created on first request and kept as long as the cache; main thread only.
class VertexFormatCache
{
public:
    VertexFormat& GetOrCreate(const ChannelInfoArray& channels);
    size_t GetCount() const { return m_Formats.size(); }
    // The formats stay (meshes point at them); their declarations go with the device that made them.
    void ForgetDeclarations();

private:
    std::map<ChannelInfoArray, VertexFormat, ChannelInfoArrayLess> m_Formats;
    uint32_t m_NextId = 0;
};

// Made at start-up; it forgets its declarations whenever the current device is destroyed.
VertexFormatCache& GetVertexFormatCache();

// Appends the device's default streams for the requested channels the geometry lacks, in the order the
// declarations number them; `vertexCount` vertices are covered.
void AddDefaultStreamsForMissingChannels(GfxDevice& device, MeshDrawBuffers& buffers, uint32_t vertexCount,
                                         uint32_t requested, uint32_t available);
