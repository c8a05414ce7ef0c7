/*
 * Builds tessellators from 2D contours, measures the signed area of their output and counts the
 * blocks taken through allocator hooks. A test makes a tessellator, runs it itself and then passes
 * it to the area helpers. These read the output arrays directly, so they need a finished run with
 * vertex size 2 and plain polygons. The counting heap puts its own address into its hooks and must
 * outlive the tessellator that uses them.
 */
#pragma once

#include <cstdlib>
#include <memory>
#include <vector>

#include "Runtime/Graphics/Tessellator/Tessellator.h"

struct TessPoint
{
    float x;
    float y;
};
using TessContour = std::vector<TessPoint>;

struct TessellatorDeleter
{
    void operator()(Tessellator* t) const { Tessellator::Destroy(t); }
};
using TessellatorPtr = std::unique_ptr<Tessellator, TessellatorDeleter>;

// A tessellator with the given contours appended.
inline TessellatorPtr MakeTessellator(const std::vector<TessContour>& contours,
                                      const TessellatorAllocator* allocator = nullptr)
{
    // The result is used at once when there are contours, so Create must succeed here; tests whose
    // heap refuses blocks call Create themselves.
    TessellatorPtr t(Tessellator::Create(allocator));
    for (const TessContour& contour : contours)
        t->AppendContour(2, contour.data(), sizeof(TessPoint), static_cast<int>(contour.size()));
    return t;
}

// The signed area (positive counter-clockwise) of one output polygon of 2D vertices.
inline double TessPolygonArea(const Tessellator& t, int element, int polygonSize)
{
    const int* corners = t.OutputElements() + static_cast<size_t>(element) * polygonSize;
    const float* v = t.OutputVertices();
    int count = 0;
    while (count < polygonSize && corners[count] != -1)
        ++count;
    double area = 0.0;
    for (int i = 0; i < count; ++i)
    {
        const float* a = v + corners[i] * 2;
        const float* b = v + corners[(i + 1) % count] * 2;
        // Shoelace sum in double: the triangle (0,0), (4,0), (4,4) adds 0, 16 and 0, which halves
        // to 8. With no corners the loop, and with it the remainder by count, is skipped.
        area += double(a[0]) * b[1] - double(b[0]) * a[1];
    }
    return area / 2.0;
}

// The summed signed area of every output polygon (vertex size 2); `allPositive` tells whether every
// polygon turns counter-clockwise with a non-zero area.
inline double TessOutputArea(const Tessellator& t, int polygonSize, bool* allPositive = nullptr)
{
    double sum = 0.0;
    if (allPositive != nullptr)
        *allPositive = true;
    for (int i = 0; i < t.OutputElementCount(); ++i)
    {
        const double area = TessPolygonArea(t, i, polygonSize);
        if (allPositive != nullptr && area <= 0.0)
            *allPositive = false;
        sum += area;
    }
    return sum;
}

// Counts live blocks and refuses every request after `budget` of them.
struct TessCountingHeap
{
    int live = 0;
    int allocations = 0;
    int budget = 1 << 30;

    static void* Allocate(void* user, size_t size)
    {
        TessCountingHeap* heap = static_cast<TessCountingHeap*>(user);
        // A refused request is not counted, so once the budget is used up each later request is
        // refused too.
        if (heap->allocations == heap->budget)
            return nullptr;
        ++heap->allocations;
        ++heap->live;
        return std::malloc(size);
    }
    static void* Reallocate(void* user, void* block, size_t size)
    {
        TessCountingHeap* heap = static_cast<TessCountingHeap*>(user);
        if (heap->allocations == heap->budget)
            return nullptr;
        // Growing replaces one block by another, so the request count rises while live stays the
        // same.
        ++heap->allocations;
        return std::realloc(block, size);
    }
    static void Free(void* user, void* block)
    {
        --static_cast<TessCountingHeap*>(user)->live;
        std::free(block);
    }
    TessellatorAllocator Hooks(bool canGrow = true)
    {
        return {&Allocate, canGrow ? &Reallocate : nullptr, &Free, this, 0, 0, 0, 0, 0, 0};
    }
};
