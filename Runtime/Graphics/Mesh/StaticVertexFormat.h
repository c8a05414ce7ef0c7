#pragma once

#include <cstdint>

class VertexFormat;

// The format of a fixed vertex layout that a unit draws with (its channels in the default element types,
// one stream). Records are registered by their units' static initialisers and resolved together at
// graphics start-up, once the vertex-format cache exists; until then, and after the cache went, a record
// holds none.
class StaticVertexFormat
{
public:
    explicit StaticVertexFormat(uint32_t channelMask) { Register(*this, channelMask); }
    StaticVertexFormat(const StaticVertexFormat&) = delete;
    StaticVertexFormat& operator=(const StaticVertexFormat&) = delete;

    // Stores the mask, clears the format and appends the record to the registered ones.
    static void Register(StaticVertexFormat& record, uint32_t channelMask);
    static void ResolveAll();
    // Every record holds none again (the cache that owned the formats is going).
    static void UnresolveAll();

    uint32_t GetChannelMask() const { return m_ChannelMask; }
    VertexFormat* GetFormat() const { return m_Format; }

private:
    uint32_t m_ChannelMask = 0;
    VertexFormat* m_Format = nullptr;
};
