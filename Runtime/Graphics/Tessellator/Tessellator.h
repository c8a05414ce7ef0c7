#pragma once

#include <cstddef>

#include "Runtime/Graphics/Tessellator/TessellatorAllocator.h"

class BucketPool;
class HalfEdgeMesh;

// Which areas are inside, by the winding number of the contours around them (a counter-clockwise
// contour adds 1 inside itself).
enum FillRule
{
    kFillOdd = 0,
    kFillNonZero = 1,
    kFillPositive = 2,
    kFillNegative = 3,
    kFillAtLeastTwo = 4, // >= 2 or <= -2
};

enum TessOutputKind
{
    kOutputPolygons = 0,
    // Each polygon followed by, per side, the element across it or -1.
    kOutputConnectedPolygons = 1,
    // Pairs (first vertex, vertex count) of the contours around the filled area.
    kOutputBoundaryContours = 2,
};

// Sweep-line polygon tessellator: closed contours (concave, self-intersecting, nested or overlapping)
// in; the area inside them by a fill rule out as convex polygons of bounded size (triangles for size 3)
// or as its boundary contours. Create, append contours, run, read the output, destroy; one instance
// belongs to one thread, separate instances may run on separate threads. Every block of memory comes
// from the allocator's hooks.
class Tessellator
{
public:
    // A run fails on coordinates that are not finite or exceed this in magnitude: the sweep's products
    // must stay finite in floats.
    static constexpr float kMaxCoordinate = 1e18f;

    // Null allocator: GetDefaultTessellatorAllocator(). Null when the instance cannot be allocated.
    [[nodiscard]] static Tessellator* Create(const TessellatorAllocator* allocator);
    // Frees the instance, any mesh and the output.
    static void Destroy(Tessellator* tessellator);

    // Adds one closed contour of `count` vertices, each `size` floats (x, y, and z for 3; z = 0
    // otherwise) at `vertices` + k × `stride` bytes. Nothing is added for count <= 0; an allocation
    // failure fails the next run.
    void AppendContour(int size, const void* vertices, int stride, int count);

    // Tessellates every contour added since the last run. `polygonSize` (at least 3) bounds the vertices
    // of an output polygon; `vertexSize` (clamped to 2..3) is the floats per output vertex; a null or
    // zero normal is computed from the vertices so that the contours' total area is positive. 1 on
    // success; 0 with no output when nothing was added, the input is refused or memory runs out.
    [[nodiscard]] int Run(int fillRule, int outputKind, int polygonSize, int vertexSize, const float* normal);

    // The last successful run's output: vertexSize floats per vertex; the insertion number of each
    // vertex (-1 where edges cross); polygonSize vertex numbers per polygon, counter-clockwise after
    // projection and padded with -1 (twice that for connected polygons), or the contour pairs.
    const float* OutputVertices() const { return m_Vertices; }
    const int* OutputVertexIndices() const { return m_VertexIndices; }
    int OutputVertexCount() const { return m_VertexCount; }
    const int* OutputElements() const { return m_Elements; }
    int OutputElementCount() const { return m_ElementCount; }

private:
    template <class T, class... Args> friend T* NewWithHooks(const TessellatorAllocator&, Args&&...);
    template <class T> friend void DeleteWithHooks(const TessellatorAllocator&, T*);
    explicit Tessellator(const TessellatorAllocator& allocator);
    ~Tessellator() = default;

    void FreeOutput();
    void ReleaseMesh();
    bool ProjectPolygon();
    void ComputeNormal(float normal[3]) const;
    void CheckOrientation();
    bool OutputPolygons(int outputKind, int polygonSize, int vertexSize);
    bool OutputContours(int vertexSize);
    bool AllocateOutput(int elementCount, size_t elementInts, int vertexCount, size_t vertexFloats);

    TessellatorAllocator m_Hooks;
    HalfEdgeMesh* m_Mesh = nullptr;
    bool m_OutOfMemory = false;
    float m_Normal[3] = {0.0f, 0.0f, 0.0f};
    float m_SAxis[3] = {0.0f, 0.0f, 0.0f};
    float m_TAxis[3] = {0.0f, 0.0f, 0.0f};
    float m_BoundsMin[2] = {0.0f, 0.0f};
    float m_BoundsMax[2] = {0.0f, 0.0f};
    int m_FillRule = kFillOdd;
    BucketPool* m_RegionPool = nullptr;
    int m_VertexCounter = 0;

    float* m_Vertices = nullptr;
    int* m_VertexIndices = nullptr;
    int m_VertexCount = 0;
    int* m_Elements = nullptr;
    int m_ElementCount = 0;
};
