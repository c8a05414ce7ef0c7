#pragma once

#include <cstddef>

// Where a tessellator takes its instance and output memory from. Both functions receive
// the hooks' user data; allocate returns null on failure.
struct TessellatorAllocHooks
{
    void* (*allocate)(void* userData, size_t size);
    void (*free)(void* userData, void* p);
    void* userData;
};

struct TessellatorState;

// Polygon tessellator: closed contours in, the interior by a winding rule out as triangles.
// One instance belongs to one caller at a time; separate instances may run on separate threads.
class Tessellator
{
public:
    enum WindingRule
    {
        kWindingOdd = 0,
        kWindingNonZero = 1,
        kWindingPositive = 2,
        kWindingNegative = 3,
        kWindingAbsGeqTwo = 4,
    };
    enum ElementType
    {
        kElementPolygons = 0,
    };

    // Null hooks allocate with the "Geometry" memory label. Null when the instance cannot be allocated.
    [[nodiscard]] static Tessellator* Create(const TessellatorAllocHooks* hooks);
    // Frees the instance and its outputs through the hooks it was created with.
    static void Destroy(Tessellator* tessellator);

    // Adds one closed contour of `pointCount` points, each `coordsPerPoint` (2 or 3) floats at
    // `firstPoint` + k * `strideBytes`. The points are copied; an allocation failure marks the
    // tessellator as failed.
    void AddContour(int coordsPerPoint, const void* firstPoint, int strideBytes, int pointCount);

    // Computes the interior of every contour added so far and emits it as triangles of
    // `vertexSize` (2 or 3) coordinates. Only polygons of at most 3 vertices are supported.
    // A null normal lets 2D input lie in the xy plane facing +z. 1 on success, 0 on failure
    // (the outputs are then empty).
    [[nodiscard]] int Tessellate(int windingRule, int elementType, int polygonSize, int vertexSize,
                                 const float* normal);

    int GetElementCount() const;
    // Polygon-size vertex indices per element.
    const int* GetElements() const;
    int GetVertexCount() const;
    // Vertex-size coordinates per vertex.
    const float* GetVertices() const;

private:
    Tessellator() = default;
    ~Tessellator() = default;

    TessellatorState* m_State = nullptr;
};
