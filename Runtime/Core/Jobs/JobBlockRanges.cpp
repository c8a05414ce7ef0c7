#include "Runtime/Core/Jobs/JobBlockRanges.h"

#include <algorithm>

#include "Runtime/Core/Jobs/JobSystem.h"

namespace
{
size_t DivideRoundingUp(size_t value, size_t divisor)
{
    return divisor == 0 ? 0 : (value + divisor - 1) / divisor;
}
} // namespace

int CalculateJobBlockCount(size_t itemCount, size_t minimumBlockSize, int workerCount)
{
    if (workerCount <= 0)
        return 1;
    size_t limit = std::min<size_t>(2 * static_cast<size_t>(workerCount) + 2, kMaxJobBlockCount);
    return static_cast<int>(std::min(DivideRoundingUp(itemCount, minimumBlockSize), limit));
}

int CalculateJobBlockCount(size_t itemCount, size_t minimumBlockSize)
{
    return CalculateJobBlockCount(itemCount, minimumBlockSize, GetJobQueueThreadCount());
}

int ConfigureJobBlockRanges(JobBlockRange* blocks, size_t itemCount, int blockCount)
{
    size_t perBlock = DivideRoundingUp(itemCount, static_cast<size_t>(std::max(blockCount, 0)));
    int made = static_cast<int>(DivideRoundingUp(itemCount, perBlock));
    for (int i = 0; i < made; ++i)
    {
        size_t start = static_cast<size_t>(i) * perBlock;
        blocks[i].startIndex = start;
        blocks[i].count = std::min(perBlock, itemCount - start);
        blocks[i].totalBlocks = static_cast<uint64_t>(made);
    }
    return made;
}

int SplitRangeIntoJobBlocks(JobBlockRange* blocks, size_t itemCount, size_t minimumBlockSize)
{
    return ConfigureJobBlockRanges(blocks, itemCount, CalculateJobBlockCount(itemCount, minimumBlockSize));
}
