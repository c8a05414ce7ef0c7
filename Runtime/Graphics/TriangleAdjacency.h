#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"

// A triangle of a list with its neighbours. Edge 0 joins r0 and r1, edge 1 r0 and r2, edge 2 r1 and r2
// (undirected). A link holds the neighbour's triangle number in its low 30 bits and the number of the shared
// edge in the neighbour in its top 2 bits; kNoAdjacentTriangle marks a boundary edge.
struct AdjacentTriangle
{
    uint32_t refs[3];
    uint32_t links[3];

    // The edge joining a and b (0..2), or 255 when the triangle has no such edge.
    uint8_t EdgeNumber(uint32_t a, uint32_t b) const;
    // The corner that is neither a nor b when a and b are two corners of the triangle; else kNoAdjacentTriangle.
    uint32_t ThirdVertex(uint32_t a, uint32_t b) const;
};

constexpr uint32_t kNoAdjacentTriangle = 0xFFFFFFFFu;
constexpr uint32_t kAdjacentTriangleMask = 0x3FFFFFFFu;

// One edge while the links are built: its smaller and larger reference and its triangle.
struct AdjacencyEdge
{
    uint32_t smaller;
    uint32_t larger;
    uint32_t triangle;
};

// The neighbours of every triangle of an indexed list, found by sorting all edges, not by hashing them.
class TriangleAdjacency
{
public:
    explicit TriangleAdjacency(MemLabelIdentifier label = kMemNewDelete) : m_Triangles(label), m_Edges(label) {}

    // False, holding nothing, when an edge is shared by three or more triangles (a list no strip can follow)
    // or the count does not fit the links' 30 bits.
    [[nodiscard]] bool Init(uint32_t triangleCount, const uint32_t* indices);
    [[nodiscard]] bool Init(uint32_t triangleCount, const uint16_t* indices);
    void Release();

    uint32_t GetTriangleCount() const { return static_cast<uint32_t>(m_Triangles.size()); }
    const AdjacentTriangle& GetTriangle(uint32_t triangle) const { return m_Triangles[triangle]; }

private:
    template <typename Index> bool InitFrom(uint32_t triangleCount, const Index* indices);
    void AppendTriangle(uint32_t r0, uint32_t r1, uint32_t r2);
    bool BuildLinks();

    dynamic_array<AdjacentTriangle> m_Triangles;
    dynamic_array<AdjacencyEdge> m_Edges;
};
