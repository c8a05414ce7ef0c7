#pragma once

#include <cstddef>
#include <cstdint>

// One block of a range split for a for-each job.
struct JobBlockRange
{
    uint64_t startIndex;
    uint64_t count;
    uint64_t totalBlocks;
};

static_assert(sizeof(JobBlockRange) == 24, "a block is three 64-bit words");

// Splitting beyond this many blocks costs more in scheduling than it gains.
constexpr int kMaxJobBlockCount = 16;

// min(ceil(items / minimum), 2 * workers + 2, 16); 1 without workers, 0 for a minimum of 0.
int CalculateJobBlockCount(size_t itemCount, size_t minimumBlockSize, int workerCount);
// The same with the global queue's workers.
int CalculateJobBlockCount(size_t itemCount, size_t minimumBlockSize);
// Fills up to `blockCount` blocks of ceil(items / blockCount) items, the last taking the
// remainder, and answers how many were made (fewer when the division leaves none over).
int ConfigureJobBlockRanges(JobBlockRange* blocks, size_t itemCount, int blockCount);
// `blocks` must hold kMaxJobBlockCount entries.
int SplitRangeIntoJobBlocks(JobBlockRange* blocks, size_t itemCount, size_t minimumBlockSize);
