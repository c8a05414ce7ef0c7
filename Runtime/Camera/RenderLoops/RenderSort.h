#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#include "Runtime/Core/Jobs/JobFence.h"
#include "Runtime/Graphics/BaseRenderer.h"

// Keys the loops' orders share. A distance key's top byte (sign, exponent and the first mantissa bit) buckets nodes
// by distance coarsely enough that nearby ones still group by material.
inline uint32_t DistanceKeyTopByte(float distanceKey)
{
    uint32_t bits;
    std::memcpy(&bits, &distanceKey, sizeof bits);
    return bits >> 24;
}

// The static and the dynamic lightmap a node samples, in one value.
inline uint32_t RenderNodeLightmapKey(const RenderNode& node)
{
    return static_cast<uint32_t>(node.settings.lightmapIndex) |
           (static_cast<uint32_t>(node.settings.dynamicLightmapIndex) << 16);
}

// The one sort every render loop runs over its draw entries: an introspective quicksort with fixed thresholds
// (insertion below 32 entries, median of three below 66, the ninther from 66) and a shrinking depth budget that
// falls back to heap sort. `less(a, b)` is a strict weak order meaning a goes first. Not stable.
namespace RenderSortDetail
{
template <typename T, typename Less> inline void SortTriple(T* a, T* b, T* c, Less& less)
{
    using std::swap;
    if (less(*b, *a))
        swap(*a, *b);
    if (less(*c, *b))
        swap(*b, *c);
    if (less(*b, *a))
        swap(*a, *b);
}

template <typename T, typename Less> inline void SiftDown(T* heap, ptrdiff_t root, ptrdiff_t count, Less& less)
{
    using std::swap;
    for (;;)
    {
        ptrdiff_t child = 2 * root + 1;
        if (child >= count)
            return;
        if (child + 1 < count && less(heap[child], heap[child + 1]))
            ++child;
        if (!less(heap[root], heap[child]))
            return;
        swap(heap[root], heap[child]);
        root = child;
    }
}

template <typename T, typename Less> inline void HeapSort(T* first, ptrdiff_t count, Less& less)
{
    using std::swap;
    for (ptrdiff_t root = (count - 2) / 2; root >= 0; --root)
        SiftDown(first, root, count, less);
    for (ptrdiff_t last = count - 1; last > 0; --last)
    {
        swap(first[0], first[last]);
        SiftDown(first, 0, last, less);
    }
}

template <typename T, typename Less> inline void InsertionSort(T* first, ptrdiff_t count, Less& less)
{
    for (ptrdiff_t i = 1; i < count; ++i)
    {
        if (!less(first[i], first[i - 1]))
            continue;
        T moving = std::move(first[i]);
        ptrdiff_t j = i;
        do
        {
            first[j] = std::move(first[j - 1]);
            --j;
        } while (j > 0 && less(moving, first[j - 1]));
        first[j] = std::move(moving);
    }
}
} // namespace RenderSortDetail

constexpr ptrdiff_t kRenderSortInsertionLimit = 32; // fewer entries: insertion sort
constexpr ptrdiff_t kRenderSortNintherLimit = 66;   // this many or more: the ninther picks the pivot

template <typename T, typename Less> void SortRenderEntries(T* first, T* end, int64_t depthBudget, Less less)
{
    using namespace RenderSortDetail;
    using std::swap;
    ptrdiff_t n = end - first;
    while (depthBudget >= 1 && n >= kRenderSortInsertionLimit)
    {
        T* last = end - 1;
        T* middle = first + (n - 1) / 2;
        if (n >= kRenderSortNintherLimit)
        {
            const ptrdiff_t s = (n - 1) / 8;
            SortTriple(first, first + s, first + 2 * s, less);
            SortTriple(middle - s, middle, middle + s, less);
            SortTriple(last - 2 * s, last - s, last, less);
            SortTriple(first + s, middle, last - s, less);
        }
        else
        {
            SortTriple(first, middle, last, less);
        }
        swap(*middle, *last);
        T* const pivot = last;

        T* i = first;
        T* j = last - 1;
        for (;;)
        {
            while (i < pivot && less(*i, *pivot))
                ++i;
            while (j > first && less(*pivot, *j))
                --j;
            if (i >= j)
                break;
            swap(*i, *j);
            ++i;
            --j;
        }
        swap(*i, *pivot);

        depthBudget = depthBudget / 2 + depthBudget / 4;
        const ptrdiff_t leftCount = i - first;
        const ptrdiff_t rightCount = end - (i + 1);
        // Recursing into the smaller side bounds the stack depth by log2(n).
        if (rightCount <= leftCount)
        {
            SortRenderEntries(i + 1, end, rightCount, less);
            end = i;
        }
        else
        {
            SortRenderEntries(first, i, leftCount, less);
            first = i + 1;
        }
        n = end - first;
    }
    if (n >= kRenderSortInsertionLimit)
        HeapSort(first, n, less);
    else if (n >= 2)
        InsertionSort(first, n, less);
}

// The record handed to one sort job; allocated by ScheduleRenderSortJob with the temporary-job label and freed by
// the job when its sort is done.
struct RenderSortJob
{
    void* first;
    void* end;
    int64_t count;
    uint64_t comparatorContext;
    uint64_t comparatorData;
};

using RenderSortJobFunc = void (*)(RenderSortJob* job);

// Schedules `function` over a freshly allocated record after `dependency`; `fence` receives the job's fence.
void ScheduleRenderSortJob(JobFence& fence, RenderSortJobFunc function, void* first, void* end, int64_t count,
                           uint64_t comparatorContext, uint64_t comparatorData, const JobFence& dependency);
// Frees a record (the job does it when its sort is done).
void FreeRenderSortJob(RenderSortJob* job);

// The job body of one instance: sorts T entries with a comparator made from the record's two words, then frees
// the record. `MakeLess` is a function (context, data) -> comparator.
template <typename T, typename Less, Less (*MakeLess)(uint64_t, uint64_t)> void RunRenderSortJob(RenderSortJob* job)
{
    SortRenderEntries(static_cast<T*>(job->first), static_cast<T*>(job->end), job->count,
                      MakeLess(job->comparatorContext, job->comparatorData));
    FreeRenderSortJob(job);
}
