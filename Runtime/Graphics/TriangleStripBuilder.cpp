#include "Runtime/Graphics/TriangleStripBuilder.h"

#include <algorithm>

#include "Runtime/Core/Assert.h"

namespace
{
constexpr uint32_t kNoNeighbour = 0xFFFFFFFFu;
constexpr MemLabelIdentifier kBuilderLabel = kMemNewDelete;

// Edge `slot` of a triangle joins its corners slot and slot + 1 (mod 3).
struct Edge
{
    uint32_t low;
    uint32_t high;
    uint32_t triangle;
    uint32_t slot;
};

bool EdgeLess(const Edge& a, const Edge& b)
{
    if (a.low != b.low)
        return a.low < b.low;
    if (a.high != b.high)
        return a.high < b.high;
    return a.triangle < b.triangle;
}

// Fills three neighbour links per triangle, one per edge slot. False when a triangle repeats an
// index or an edge belongs to more than two triangles: such a list has no strip form.
bool BuildNeighbours(const uint32_t* indices, uint32_t triangleCount, dynamic_array<uint32_t>& neighbours)
{
    dynamic_array<Edge> edges(kBuilderLabel);
    edges.resize_uninitialized(size_t(triangleCount) * 3, true);
    for (uint32_t t = 0; t < triangleCount; ++t)
    {
        const uint32_t* v = indices + size_t(t) * 3;
        if (v[0] == v[1] || v[1] == v[2] || v[0] == v[2])
            return false;
        for (uint32_t slot = 0; slot < 3; ++slot)
        {
            const uint32_t a = v[slot];
            const uint32_t b = v[(slot + 1) % 3];
            edges[size_t(t) * 3 + slot] = {std::min(a, b), std::max(a, b), t, slot};
        }
    }
    std::sort(edges.begin(), edges.end(), EdgeLess);

    neighbours.resize_initialized(edges.size(), kNoNeighbour, true);
    for (size_t first = 0; first < edges.size();)
    {
        size_t last = first + 1;
        while (last < edges.size() && edges[last].low == edges[first].low && edges[last].high == edges[first].high)
            ++last;
        if (last - first > 2)
            return false;
        if (last - first == 2)
        {
            const Edge& a = edges[first];
            const Edge& b = edges[first + 1];
            neighbours[size_t(a.triangle) * 3 + a.slot] = b.triangle;
            neighbours[size_t(b.triangle) * 3 + b.slot] = a.triangle;
        }
        first = last;
    }
    return true;
}

class StripGrower
{
public:
    StripGrower(const uint32_t* indices, uint32_t triangleCount, const dynamic_array<uint32_t>& neighbours)
        : m_Indices(indices), m_Neighbours(neighbours), m_Used(kBuilderLabel), m_InCandidate(kBuilderLabel),
          m_Candidate(kBuilderLabel), m_CandidateTriangles(kBuilderLabel), m_Backward(kBuilderLabel),
          m_Best(kBuilderLabel), m_BestTriangles(kBuilderLabel)
    {
        m_Used.resize_initialized(triangleCount, 0, true);
        m_InCandidate.resize_initialized(triangleCount, 0, true);
    }

    bool IsUsed(uint32_t triangle) const { return m_Used[triangle] != 0; }

    // Grows the strip through `triangle` with the most triangles (then the fewest indices),
    // trying each of its three rotations in turn, marks its triangles used and returns its indices.
    const dynamic_array<uint32_t>& GrowBestStrip(uint32_t triangle)
    {
        m_Best.clear();
        m_BestTriangles.clear();
        for (uint32_t rotation = 0; rotation < 3; ++rotation)
        {
            GrowCandidate(triangle, rotation);
            const size_t triangles = m_CandidateTriangles.size();
            const size_t best = m_BestTriangles.size();
            if (triangles > best || (triangles == best && m_Candidate.size() < m_Best.size()))
            {
                std::swap(m_Candidate, m_Best);
                std::swap(m_CandidateTriangles, m_BestTriangles);
            }
        }
        for (uint32_t t : m_BestTriangles)
            m_Used[t] = 1;
        return m_Best;
    }

private:
    const uint32_t* Corners(uint32_t triangle) const { return m_Indices + size_t(triangle) * 3; }

    uint32_t NeighbourAcross(uint32_t triangle, uint32_t a, uint32_t b) const
    {
        const uint32_t* v = Corners(triangle);
        for (uint32_t slot = 0; slot < 3; ++slot)
        {
            const uint32_t c = v[slot];
            const uint32_t d = v[(slot + 1) % 3];
            if ((c == a && d == b) || (c == b && d == a))
                return m_Neighbours[size_t(triangle) * 3 + slot];
        }
        return kNoNeighbour;
    }

    // The corner of `triangle` after the directed edge from -> to, or kNoNeighbour when the
    // triangle does not run along that edge in that direction.
    uint32_t CornerAfterDirectedEdge(uint32_t triangle, uint32_t from, uint32_t to) const
    {
        const uint32_t* v = Corners(triangle);
        for (uint32_t slot = 0; slot < 3; ++slot)
        {
            if (v[slot] == from && v[(slot + 1) % 3] == to)
                return v[(slot + 2) % 3];
        }
        return kNoNeighbour;
    }

    // Walks from `current` across the edge of the list's last two indices while the next
    // triangle is free and faces the way the strip draws it: (p, q, new) at an even position,
    // (q, p, new) at an odd one, the position being that of p in the list.
    void Extend(dynamic_array<uint32_t>& list, uint32_t current)
    {
        for (;;)
        {
            const size_t size = list.size();
            const uint32_t p = list[size - 2];
            const uint32_t q = list[size - 1];
            const uint32_t next = NeighbourAcross(current, p, q);
            if (next == kNoNeighbour || m_Used[next] != 0 || m_InCandidate[next] != 0)
                return;
            const bool even = ((size - 2) & 1) == 0;
            const uint32_t corner = even ? CornerAfterDirectedEdge(next, p, q) : CornerAfterDirectedEdge(next, q, p);
            if (corner == kNoNeighbour)
                return;
            list.push_back(corner);
            m_CandidateTriangles.push_back(next);
            m_InCandidate[next] = 1;
            current = next;
        }
    }

    void GrowCandidate(uint32_t triangle, uint32_t rotation)
    {
        const uint32_t* v = Corners(triangle);
        m_Candidate.clear();
        m_CandidateTriangles.clear();
        for (uint32_t i = 0; i < 3; ++i)
            m_Candidate.push_back(v[(rotation + i) % 3]);
        m_CandidateTriangles.push_back(triangle);
        m_InCandidate[triangle] = 1;
        Extend(m_Candidate, triangle);

        // Backwards across the first edge, walking the reversed front. With an even number of
        // indices put before the strip, the triangle ending at the k-th of them sits at a position
        // of k's parity, which is the parity this walk gives it.
        m_Backward.clear();
        m_Backward.push_back(m_Candidate[1]);
        m_Backward.push_back(m_Candidate[0]);
        Extend(m_Backward, triangle);

        const size_t prepended = m_Backward.size() - 2;
        if (prepended != 0)
        {
            // An odd count would flip every forward triangle's parity: a leading repeated index
            // (a degenerate position) keeps it even.
            const size_t lead = prepended & 1;
            const size_t forwardSize = m_Candidate.size();
            m_Candidate.resize_uninitialized(forwardSize + prepended + lead);
            std::copy_backward(m_Candidate.begin(), m_Candidate.begin() + forwardSize, m_Candidate.end());
            std::reverse_copy(m_Backward.begin() + 2, m_Backward.end(), m_Candidate.begin() + lead);
            if (lead != 0)
                m_Candidate[0] = m_Candidate[1];
        }
        for (uint32_t t : m_CandidateTriangles)
            m_InCandidate[t] = 0;
    }

    const uint32_t* m_Indices;
    const dynamic_array<uint32_t>& m_Neighbours;
    dynamic_array<uint8_t> m_Used;
    dynamic_array<uint8_t> m_InCandidate;
    dynamic_array<uint32_t> m_Candidate;
    dynamic_array<uint32_t> m_CandidateTriangles;
    dynamic_array<uint32_t> m_Backward;
    dynamic_array<uint32_t> m_Best;
    dynamic_array<uint32_t> m_BestTriangles;
};

struct StartKey
{
    uint32_t neighbourCount;
    uint32_t triangle;
};
} // namespace

TriangleStripBuilder::TriangleStripBuilder() : m_StripIndices(kBuilderLabel), m_StripStarts(kBuilderLabel) {}

bool TriangleStripBuilder::Build(const uint32_t* indices, int triangleCount)
{
    m_StripIndices.clear_dealloc();
    m_StripStarts.clear_dealloc();
    if (triangleCount <= 0)
        return true;

    const uint32_t count = static_cast<uint32_t>(triangleCount);
    dynamic_array<uint32_t> neighbours(kBuilderLabel);
    if (!BuildNeighbours(indices, count, neighbours))
        return false;

    // Starting from the least-connected triangles leaves fewer stranded ones behind.
    dynamic_array<StartKey> starts(kBuilderLabel);
    starts.resize_uninitialized(count, true);
    for (uint32_t t = 0; t < count; ++t)
    {
        uint32_t linked = 0;
        for (uint32_t slot = 0; slot < 3; ++slot)
            linked += neighbours[size_t(t) * 3 + slot] != kNoNeighbour ? 1 : 0;
        starts[t] = {linked, t};
    }
    std::sort(starts.begin(), starts.end(),
              [](const StartKey& a, const StartKey& b) {
                  return a.neighbourCount != b.neighbourCount ? a.neighbourCount < b.neighbourCount
                                                              : a.triangle < b.triangle;
              });

    StripGrower grower(indices, count, neighbours);
    for (const StartKey& start : starts)
    {
        if (grower.IsUsed(start.triangle))
            continue;
        const dynamic_array<uint32_t>& strip = grower.GrowBestStrip(start.triangle);
        m_StripStarts.push_back(static_cast<uint32_t>(m_StripIndices.size()));
        const size_t offset = m_StripIndices.size();
        m_StripIndices.resize_uninitialized(offset + strip.size());
        std::copy(strip.begin(), strip.end(), m_StripIndices.begin() + offset);
    }
    return true;
}

int TriangleStripBuilder::GetStripLength(int strip) const
{
    VANTO_ASSERT(strip >= 0 && strip < GetStripCount());
    const size_t end = strip + 1 < GetStripCount() ? m_StripStarts[strip + 1] : m_StripIndices.size();
    return static_cast<int>(end - m_StripStarts[strip]);
}

const uint32_t* TriangleStripBuilder::GetStripIndices(int strip) const
{
    VANTO_ASSERT(strip >= 0 && strip < GetStripCount());
    return m_StripIndices.data() + m_StripStarts[strip];
}
