/*
 * Keeps a process-wide list of fixed vertex layouts and gives each one its format from the shared
 * cache. Records are listed by address and never removed, so each must outlive the last ResolveAll
 * or UnresolveAll.
 */
#include "Runtime/Graphics/Mesh/StaticVertexFormat.h"

#include <vector>

#include "Runtime/Graphics/Mesh/VertexData.h"
#include "Runtime/Graphics/Mesh/VertexFormat.h"

namespace
{
// Filled by static initialisers, so made on first use.
std::vector<StaticVertexFormat*>& RegisteredStaticVertexFormats()
{
    static std::vector<StaticVertexFormat*> records;
    return records;
}
} // namespace

void StaticVertexFormat::Register(StaticVertexFormat& record, uint32_t channelMask)
{
    record.m_ChannelMask = channelMask;
    record.m_Format = nullptr;
    RegisteredStaticVertexFormats().push_back(&record);
}

void StaticVertexFormat::ResolveAll()
{
    VertexFormatCache& cache = GetVertexFormatCache();
    for (StaticVertexFormat* record : RegisteredStaticVertexFormats())
    {
        // Cleared for each record, because BuildVertexChannels writes only the channels in the
        // mask.
        ChannelInfoArray layout{};
        BuildVertexChannels(record->m_ChannelMask, GetDefaultVertexFormats(), layout);
        record->m_Format = &cache.GetOrCreate(layout);
    }
}

void StaticVertexFormat::UnresolveAll()
{
    for (StaticVertexFormat* record : RegisteredStaticVertexFormats())
        record->m_Format = nullptr;
}
