#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/GrowingBlockArray.h"
#include "Runtime/Graphics/TriangleAdjacency.h"

// Strips as the builder hands them out: `stripCount` lengths and the strips' indices one after another.
// The arrays belong to the builder.
struct StripResult
{
    uint32_t stripCount = 0;
    const uint32_t* stripLengths = nullptr;
    const uint32_t* stripIndices = nullptr;
};

// Turns an indexed triangle list into one triangle strip that keeps every triangle's facing: a strip
// v0, v1, v2, ... draws (v[j], v[j+1], v[j+2]) at even j and (v[j+1], v[j], v[j+2]) at odd j, and positions
// with a repeated index draw nothing. Strips grow greedily, forwards and backwards, from the least-connected
// unused triangle, and are joined with repeated indices.
class TriangleStripBuilder
{
public:
    TriangleStripBuilder();
    ~TriangleStripBuilder() { Release(); }
    TriangleStripBuilder(const TriangleStripBuilder&) = delete;
    TriangleStripBuilder& operator=(const TriangleStripBuilder&) = delete;

    // Drops what an earlier use left and finds the triangles' neighbours. False, holding nothing, when an
    // edge is shared by three or more triangles.
    [[nodiscard]] bool Init(uint32_t triangleCount, const uint32_t* indices);
    [[nodiscard]] bool Init(uint32_t triangleCount, const uint16_t* indices);
    // Grows and joins the strips: `result` holds one strip, valid until the builder is released. False
    // without a successful Init.
    [[nodiscard]] bool Compute(StripResult& result);
    void Release();

private:
    uint32_t BuildBestStrip(uint32_t start);
    uint32_t FollowStrip(uint32_t triangle, uint32_t oldest, uint32_t middle, uint32_t parity, uint32_t* indices,
                         uint32_t* triangles, uint8_t* used) const;
    void JoinStrips();

    TriangleAdjacency m_Adjacency;
    bool m_Initialized = false;
    dynamic_array<uint8_t> m_Used;
    uint32_t m_StripCount = 0;
    GrowingBlockArray m_StripLengths;
    GrowingBlockArray m_StripIndices;
    uint32_t m_JoinedLength = 0;
    GrowingBlockArray m_JoinedStrip;
    // One candidate's work space and the best candidate so far, reused from strip to strip.
    dynamic_array<uint32_t> m_CandidateIndices;
    dynamic_array<uint32_t> m_CandidateTriangles;
    dynamic_array<uint8_t> m_CandidateUsed;
    dynamic_array<uint32_t> m_BestIndices;
    dynamic_array<uint32_t> m_BestTriangles;
};
