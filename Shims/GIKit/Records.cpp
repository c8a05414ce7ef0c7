#include "Shims/GIKit/Records.h"

#include <cstring>

#include "Shims/GIKit/Allocator.h"

namespace gikit
{
namespace
{
template <typename Record> void FreeRecord(Record* record)
{
    if (record == nullptr)
        return;
    for (DataBlock& block : record->blocks)
        FreeBlock(block);
    Free(record);
}

int32_t LeadingInt(const RadSystemCore& core, size_t offset)
{
    int32_t value = 0;
    std::memcpy(&value, core.leading + offset, sizeof(value));
    return value;
}
} // namespace

int32_t RadSystemCore::GetOutputWidth() const
{
    return LeadingInt(*this, 16);
}

int32_t RadSystemCore::GetOutputHeight() const
{
    return LeadingInt(*this, 20);
}

void FreeBlock(DataBlock& block)
{
    Free(block.data);
    block = DataBlock();
}

void FreeInputWorkspace(InputWorkspace* record)
{
    FreeRecord(record);
}

void FreeRadSystemCore(RadSystemCore* record)
{
    FreeRecord(record);
}

void FreeRadProbeSetCore(RadProbeSetCore* record)
{
    FreeRecord(record);
}

void FreeClusterAlbedoWorkspaceMaterialData(ClusterAlbedoWorkspaceMaterialData* record)
{
    FreeRecord(record);
}

bool GetTextureSize(const RadSystemCore& core, int shift, int32_t& width, int32_t& height)
{
    width = 0;
    height = 0;
    const int32_t outputWidth = core.GetOutputWidth();
    const int32_t outputHeight = core.GetOutputHeight();
    if (outputWidth <= 0 || outputHeight <= 0 || shift < 0 || shift > 30)
        return false;
    width = outputWidth >> shift;
    height = outputHeight >> shift;
    return true;
}
} // namespace gikit
