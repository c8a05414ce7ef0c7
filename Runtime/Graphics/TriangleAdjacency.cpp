/*
 * Finds, for each triangle of a list, its neighbours across its three edges. Init drops any
 * earlier result, records the triangles and their edges, sorts the edges so that equal ones lie
 * side by side, and links the two triangles that share one. An edge used once keeps
 * kNoAdjacentTriangle; an edge used more than twice makes Init fail and leaves everything empty.
 */
#include "Runtime/Graphics/TriangleAdjacency.h"

#include <algorithm>

#include "Runtime/Core/Utilities/RankSorter.h"

// Edges are numbered 0 for corners 0 and 1, 1 for corners 0 and 2, and 2 for corners 1 and 2, and
// links uses the same numbers. The order of a and b does not matter; 255 means the triangle has no
// such edge.
uint8_t AdjacentTriangle::EdgeNumber(uint32_t a, uint32_t b) const
{
    const auto joins = [&](uint32_t x, uint32_t y) { return (x == a && y == b) || (x == b && y == a); };
    if (joins(refs[0], refs[1]))
        return 0;
    if (joins(refs[0], refs[2]))
        return 1;
    if (joins(refs[1], refs[2]))
        return 2;
    return 255;
}

// For corners 4, 9, 6 the pair 6 and 4 is edge 1, so the result is refs[1], which is 9.
uint32_t AdjacentTriangle::ThirdVertex(uint32_t a, uint32_t b) const
{
    switch (EdgeNumber(a, b))
    {
    case 0:
        return refs[2];
    case 1:
        return refs[1];
    case 2:
        return refs[0];
    default:
        return kNoAdjacentTriangle;
    }
}

bool TriangleAdjacency::Init(uint32_t triangleCount, const uint32_t* indices)
{
    return InitFrom(triangleCount, indices);
}

bool TriangleAdjacency::Init(uint32_t triangleCount, const uint16_t* indices)
{
    return InitFrom(triangleCount, indices);
}

template <typename Index> bool TriangleAdjacency::InitFrom(uint32_t triangleCount, const Index* indices)
{
    Release();
    // A link shares its 32 bits between a triangle number and an edge number, so the triangle
    // number has to fit under the mask.
    if (triangleCount > kAdjacentTriangleMask)
        return false;
    m_Triangles.reserve(triangleCount);
    m_Edges.reserve(size_t(triangleCount) * 3);
    for (uint32_t t = 0; t < triangleCount; ++t)
        AppendTriangle(indices[size_t(t) * 3], indices[size_t(t) * 3 + 1], indices[size_t(t) * 3 + 2]);
    if (!BuildLinks())
    {
        // Links made before the failure would be incomplete, so they are dropped as well.
        Release();
        return false;
    }
    return true;
}

void TriangleAdjacency::Release()
{
    m_Triangles.clear_dealloc();
    m_Edges.clear_dealloc();
}

void TriangleAdjacency::AppendTriangle(uint32_t r0, uint32_t r1, uint32_t r2)
{
    const auto triangle = static_cast<uint32_t>(m_Triangles.size());
    m_Triangles.push_back({{r0, r1, r2}, {kNoAdjacentTriangle, kNoAdjacentTriangle, kNoAdjacentTriangle}});
    // The ends are stored smaller first, so an edge compares equal whichever way its triangle runs
    // along it.
    m_Edges.push_back({std::min(r0, r1), std::max(r0, r1), triangle});
    m_Edges.push_back({std::min(r0, r2), std::max(r0, r2), triangle});
    m_Edges.push_back({std::min(r1, r2), std::max(r1, r2), triangle});
}

bool TriangleAdjacency::BuildLinks()
{
    const auto count = static_cast<uint32_t>(m_Edges.size());
    dynamic_array<uint32_t> triangles(kMemNewDelete);
    dynamic_array<uint32_t> smaller(kMemNewDelete);
    dynamic_array<uint32_t> larger(kMemNewDelete);
    triangles.resize_uninitialized(count);
    smaller.resize_uninitialized(count);
    larger.resize_uninitialized(count);
    for (uint32_t e = 0; e < count; ++e)
    {
        triangles[e] = m_Edges[e].triangle;
        smaller[e] = m_Edges[e].smaller;
        larger[e] = m_Edges[e].larger;
    }
    // Three stable sorts, least significant key first: by larger, then smaller reference, then triangle.
    RankSorter sorter;
    sorter.Sort(triangles.data(), count, false);
    sorter.Sort(smaller.data(), count, false);
    // The passes share one sorter, and each refines the order of the one before; only this last
    // order is used.
    const uint32_t* order = sorter.Sort(larger.data(), count, false);

    bool built = true;
    for (uint32_t first = 0; first < count && built;)
    {
        const AdjacencyEdge& edge = m_Edges[order[first]];
        uint32_t last = first + 1;
        while (last < count && m_Edges[order[last]].smaller == edge.smaller &&
               m_Edges[order[last]].larger == edge.larger)
            ++last;
        // A run is all triangles on one edge, and a link has room for just one neighbour.
        if (last - first > 2)
            built = false;
        else if (last - first == 2)
        {
            const uint32_t a = edge.triangle;
            const uint32_t b = m_Edges[order[first + 1]].triangle;
            const uint8_t edgeInA = m_Triangles[a].EdgeNumber(edge.smaller, edge.larger);
            const uint8_t edgeInB = m_Triangles[b].EdgeNumber(edge.smaller, edge.larger);
            if (edgeInA == 255 || edgeInB == 255)
                built = false;
            else
            {
                // The neighbour goes in the low 30 bits, its edge number in the top two. For 0 1 2
                // and 1 2 3 the shared edge is number 2 in the first and 0 in the second: links[2]
                // of triangle 0 becomes 1, and links[0] of triangle 1 becomes 2 << 30.
                m_Triangles[a].links[edgeInA] = b | (uint32_t(edgeInB) << 30);
                m_Triangles[b].links[edgeInB] = a | (uint32_t(edgeInA) << 30);
            }
        }
        first = last;
    }
    m_Edges.clear_dealloc();
    return built;
}
