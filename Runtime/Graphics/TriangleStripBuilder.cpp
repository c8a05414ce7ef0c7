/*
 * Grows strips over the adjacency links and joins them into one. Init stores the neighbours;
 * Compute ranks the triangles by their neighbour counts and calls BuildBestStrip from each one
 * still unused, which tries three directions with FollowStrip and stores the longest strip.
 * JoinStrips runs last, over the finished strips. A triangle's place in a strip decides its
 * facing, so these steps track whether that place is even or odd.
 */
#include "Runtime/Graphics/TriangleStripBuilder.h"

#include <algorithm>
#include <utility>

#include "Runtime/Core/Utilities/RankSorter.h"

namespace
{
constexpr MemLabelIdentifier kBuilderLabel = kMemNewDelete;

// Whether the triangle runs from `from` to `to` along one of its edges r0 -> r1, r2 -> r0, r1 -> r2.
bool HasDirectedEdge(const AdjacentTriangle& triangle, uint32_t from, uint32_t to)
{
    // Neighbours with the same facing run their shared edge in opposite directions: (0, 1, 2) has
    // 1 -> 2 and (2, 1, 3) has 2 -> 1.
    const uint32_t* r = triangle.refs;
    return (r[0] == from && r[1] == to) || (r[2] == from && r[0] == to) || (r[1] == from && r[2] == to);
}
} // namespace

TriangleStripBuilder::TriangleStripBuilder()
    : m_Adjacency(kBuilderLabel), m_Used(kBuilderLabel), m_StripLengths(kBuilderLabel), m_StripIndices(kBuilderLabel),
      m_JoinedStrip(kBuilderLabel), m_CandidateIndices(kBuilderLabel), m_CandidateTriangles(kBuilderLabel),
      m_CandidateUsed(kBuilderLabel), m_BestIndices(kBuilderLabel), m_BestTriangles(kBuilderLabel)
{
}

bool TriangleStripBuilder::Init(uint32_t triangleCount, const uint32_t* indices)
{
    Release();
    m_Initialized = m_Adjacency.Init(triangleCount, indices);
    return m_Initialized;
}

bool TriangleStripBuilder::Init(uint32_t triangleCount, const uint16_t* indices)
{
    Release();
    m_Initialized = m_Adjacency.Init(triangleCount, indices);
    return m_Initialized;
}

void TriangleStripBuilder::Release()
{
    m_Adjacency.Release();
    m_Initialized = false;
    m_Used.clear_dealloc();
    m_StripCount = 0;
    m_StripLengths.Clear();
    m_StripIndices.Clear();
    m_JoinedLength = 0;
    m_JoinedStrip.Clear();
    m_CandidateIndices.clear_dealloc();
    m_CandidateTriangles.clear_dealloc();
    m_CandidateUsed.clear_dealloc();
    m_BestIndices.clear_dealloc();
    m_BestTriangles.clear_dealloc();
}

bool TriangleStripBuilder::Compute(StripResult& result)
{
    result = StripResult();
    if (!m_Initialized)
        return false;
    m_StripCount = 0;
    m_StripLengths.Clear();
    m_StripIndices.Clear();
    m_JoinedLength = 0;
    m_JoinedStrip.Clear();

    const uint32_t count = m_Adjacency.GetTriangleCount();
    // Strips started at the least-connected triangles leave fewer stranded ones behind.
    dynamic_array<int32_t> neighbours(kBuilderLabel);
    neighbours.resize_uninitialized(count);
    for (uint32_t t = 0; t < count; ++t)
    {
        const AdjacentTriangle& triangle = m_Adjacency.GetTriangle(t);
        int32_t linked = 0;
        for (uint32_t link : triangle.links)
            linked += link != kNoAdjacentTriangle ? 1 : 0;
        neighbours[t] = linked;
    }
    RankSorter sorter(kBuilderLabel);
    const uint32_t* candidates = sorter.Sort(neighbours.data(), count);

    // The candidates' flags are the builder's plus what the candidate being grown has taken.
    m_Used.clear();
    m_Used.resize_initialized(count, 0);
    m_CandidateUsed.clear();
    m_CandidateUsed.resize_initialized(count, 0);
    // A strip over all triangles has count + 2 indices, and BuildBestStrip may add one more;
    // FollowStrip checks no bounds, so these sizes must cover that.
    m_CandidateIndices.resize_uninitialized(size_t(count) + 5);
    m_CandidateTriangles.resize_uninitialized(size_t(count) + 2);
    m_BestIndices.resize_uninitialized(size_t(count) + 5);
    m_BestTriangles.resize_uninitialized(size_t(count) + 2);
    uint32_t usedCount = 0;
    uint32_t next = 0;
    while (usedCount < count)
    {
        // The loop clears no flag, so `next` only moves forward, and usedCount < count means that
        // an unused triangle lies ahead.
        while (m_Used[candidates[next]] != 0)
            ++next;
        usedCount += BuildBestStrip(candidates[next]);
        ++m_StripCount;
    }
    m_Used.clear_dealloc();
    m_CandidateIndices.clear_dealloc();
    m_CandidateTriangles.clear_dealloc();
    m_CandidateUsed.clear_dealloc();
    m_BestIndices.clear_dealloc();
    m_BestTriangles.clear_dealloc();

    JoinStrips();
    result.stripCount = 1;
    result.stripLengths = &m_JoinedLength;
    result.stripIndices = m_JoinedStrip.Flatten();
    return true;
}

// Returns the number of triangles taken, at least one, so Compute's loop advances. An index
// repeated at the front is not counted.
uint32_t TriangleStripBuilder::BuildBestStrip(uint32_t start)
{
    const AdjacentTriangle& triangle = m_Adjacency.GetTriangle(start);
    const uint32_t r0 = triangle.refs[0];
    const uint32_t r1 = triangle.refs[1];
    const uint32_t r2 = triangle.refs[2];
    // Each pair runs in the triangle's own direction, which gives it its own facing at even
    // parity.
    const std::pair<uint32_t, uint32_t> startEdges[3] = {{r0, r1}, {r2, r0}, {r1, r2}};
    uint32_t bestLength = 0;
    uint32_t bestFirstPart = 0;
    for (const auto& [first, second] : startEdges)
    {
        // Fetched anew for each edge, because the swap below exchanges the buffers.
        uint32_t* indices = m_CandidateIndices.data();
        uint32_t* triangles = m_CandidateTriangles.data();
        const uint32_t forward = FollowStrip(start, first, second, 0, indices, triangles, m_CandidateUsed.data());
        // Turned round, the forward part ends in the start triangle, whose three indices the
        // backward walk writes again. For (0, 1, 2) and (2, 1, 3), 0 1 2 3 becomes 3 2 1 0, the
        // walk rewrites 2 1 0, and the length is 4 + 3 - 3 = 4.
        std::reverse(indices, indices + forward);
        std::reverse(triangles, triangles + forward - 2);
        const uint32_t backward = FollowStrip(start, indices[forward - 3], indices[forward - 2], 1,
                                              indices + forward - 3, triangles + forward - 3, m_CandidateUsed.data());
        const uint32_t length = forward + backward - 3;
        // The candidate's own marks go again, so that the flags equal the builder's for the next one.
        for (uint32_t t = 0; t + 2 < length; ++t)
            m_CandidateUsed[triangles[t]] = 0;
        if (length > bestLength)
        {
            bestLength = length;
            bestFirstPart = forward;
            std::swap(m_CandidateIndices, m_BestIndices);
            std::swap(m_CandidateTriangles, m_BestTriangles);
        }
    }
    for (uint32_t t = 0; t + 2 < bestLength; ++t)
        m_Used[m_BestTriangles[t]] = m_CandidateUsed[m_BestTriangles[t]] = 1;

    // An odd first part would start the strip with the wrong facing.
    uint32_t length = bestLength;
    uint32_t* indices = m_BestIndices.data();
    if ((bestFirstPart & 1) != 0)
    {
        // Swapping the middle indices flips the one or two triangles without an extra index: 2 1 0
        // becomes 2 0 1.
        if (length <= 4)
            std::swap(indices[1], indices[2]);
        else
        {
            // Reversal flips the facing only when the length is odd. For an even length the first
            // index is repeated as well, which moves each triangle one place on: 6 indices become
            // 7, while 5 stay 5.
            std::reverse(indices, indices + length);
            if (((length - bestFirstPart) & 1) != 0)
            {
                std::copy_backward(indices, indices + length, indices + length + 1);
                ++length;
            }
        }
    }
    m_StripIndices.Append(indices, length);
    m_StripLengths.Append(length);
    return bestLength - 2;
}

// Walks across the edge of the two newest indices and returns the number of indices written, at
// least 3. `parity` is 0 when the first triangle stands at an even place. The caller must undo the
// marks in `used`.
uint32_t TriangleStripBuilder::FollowStrip(uint32_t triangle, uint32_t oldest, uint32_t middle, uint32_t parity,
                                           uint32_t* indices, uint32_t* triangles, uint8_t* used) const
{
    indices[0] = oldest;
    indices[1] = middle;
    uint32_t length = 2;
    for (;;)
    {
        const AdjacentTriangle& current = m_Adjacency.GetTriangle(triangle);
        const uint32_t newest = current.ThirdVertex(oldest, middle);
        indices[length] = newest;
        triangles[length - 2] = triangle;
        ++length;
        used[triangle] = 1;

        const uint8_t edge = current.EdgeNumber(middle, newest);
        // 255 is no index into links, so it is tested first.
        if (edge == 255 || current.links[edge] == kNoAdjacentTriangle)
            break;
        const uint32_t neighbour = current.links[edge] & kAdjacentTriangleMask;
        if (used[neighbour] != 0)
            break;
        const AdjacentTriangle& next = m_Adjacency.GetTriangle(neighbour);
        // After an even triangle the next is drawn as (newest, middle, its third corner), so it
        // must run newest -> middle; after an odd one it must run middle -> newest.
        if (parity == 0 ? !HasDirectedEdge(next, newest, middle) : !HasDirectedEdge(next, middle, newest))
            break;
        triangle = neighbour;
        parity ^= 1;
        oldest = middle;
        middle = newest;
    }
    return length;
}

void TriangleStripBuilder::JoinStrips()
{
    const uint32_t* lengths = m_StripLengths.Flatten();
    const uint32_t* strip = m_StripIndices.Flatten();
    m_JoinedLength = 0;
    for (uint32_t s = 0; s < m_StripCount; ++s)
    {
        uint32_t length = lengths[s];
        const uint32_t* indices = strip;
        strip += length;
        if (s != 0)
        {
            // The strips lie end to end, so this is the previous strip's last index. Repeating it
            // and this strip's first index leaves only positions that draw nothing in between.
            const uint32_t previousLast = indices[-1];
            const bool odd = (m_JoinedLength & 1) != 0;
            m_JoinedStrip.Append(previousLast);
            m_JoinedStrip.Append(indices[0]);
            m_JoinedLength += 2;
            // An odd length so far would flip the facing of this strip's triangles.
            if (odd)
            {
                // 2 0 1 and 3 1 2 join as 2 0 1 1 3 3 3 1 2: the length 3 grows to 5, and one more
                // 3 lets the strip start at the even place 6.
                if (indices[0] != indices[1])
                {
                    m_JoinedStrip.Append(indices[0]);
                    ++m_JoinedLength;
                }
                else
                {
                    // A strip that already begins with a repeated index loses one instead, which
                    // changes its parity just as well.
                    ++indices;
                    --length;
                }
            }
        }
        m_JoinedStrip.Append(indices, length);
        m_JoinedLength += length;
    }
}
