#include <cmath>
#include <cstddef>

#include "Runtime/Graphics/Sprites/OutlineGenerator.h"
#include "Runtime/Graphics/Sprites/OutlineSimplification.h"
#include "Runtime/Graphics/Tessellator/Tessellator.h"

namespace
{
constexpr size_t kMaxMeshVertices = 65536;

// Index of the emitted vertex within 1e-5 of (x, y), emitting it when there is none; -1 when
// 16-bit indices cannot reach a new vertex.
int32_t FindOrAddVertex(dynamic_array<Vector2f>& vertices, float x, float y)
{
    for (size_t i = 0; i < vertices.size(); ++i)
    {
        if (std::fabs(x - vertices[i].x) <= 1e-5f && std::fabs(y - vertices[i].y) <= 1e-5f)
            return static_cast<int32_t>(i);
    }
    if (vertices.size() == kMaxMeshVertices)
        return -1;
    vertices.push_back(Vector2f(x, y));
    return static_cast<int32_t>(vertices.size() - 1);
}
} // namespace

OutlinePath OutlineGenerator::GetPath(size_t index) const
{
    VANTO_ASSERT(index < m_Paths.size());
    OutlinePath path = m_Paths[index];
    RemoveCollinearPoints(path.GetPoints());
    return path;
}

void OutlineGenerator::Triangulate(dynamic_array<Vector2f>& vertices, dynamic_array<uint16_t>& indices,
                                   int32_t rounding) const
{
    if (m_Paths.empty())
        return;
    vertices.clear();
    indices.clear();
    Tessellator* tessellator = Tessellator::Create(nullptr);
    if (tessellator == nullptr)
        return;

    OutlinePoints points(kMemTempAlloc);
    for (const OutlinePath& path : m_Paths)
    {
        points = path.GetPoints();
        RemoveCollinearPoints(points);
        if (!points.empty())
            tessellator->AppendContour(2, points.data(), sizeof(OutlinePoint), static_cast<int>(points.size()));
    }
    points.clear_dealloc();

    // A failed run leaves no triangles, which makes an empty mesh.
    (void)tessellator->Run(kFillNonZero, kOutputPolygons, 3, 2, nullptr);

    const int* elements = tessellator->OutputElements();
    const float* tessellated = tessellator->OutputVertices();
    const int cornerCount = tessellator->OutputElementCount() * 3;
    for (int i = 0; i < cornerCount; ++i)
    {
        const float* v = tessellated + static_cast<ptrdiff_t>(elements[i]) * 2;
        const int32_t index = FindOrAddVertex(vertices, v[0], v[1]);
        if (index < 0)
        {
            vertices.clear();
            indices.clear();
            break;
        }
        indices.push_back(static_cast<uint16_t>(index));
    }

    if (rounding & 1)
    {
        for (Vector2f& v : vertices)
        {
            v.x = std::floor(v.x + 0.5f);
            v.y = std::floor(v.y + 0.5f);
        }
    }
    Tessellator::Destroy(tessellator);
}
