#include "Tools/Serialize/MeshWriter.h"

#include <cmath>
#include <vector>

#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/StreamWriter.h"

void WriteMesh(Mesh& mesh, bool rawData, dynamic_array<uint8_t>& out)
{
    MemoryCacheWriter cache(out);
    StreamWriter writer(rawData ? TransferFlags::IgnoreGameObjectLink : 0);
    writer.GetCachedWriter().InitWrite(cache);
    mesh.TransferWrite(writer);
    static_cast<void>(writer.GetCachedWriter().CompleteWriting());
}

namespace
{
// Vertices and triangles of a primitive before they go into a mesh.
struct PrimitiveMeshBuilder
{
    std::vector<Vector3f> positions;
    std::vector<Vector3f> normals;
    std::vector<Vector4f> tangents;
    std::vector<float> uvs;
    std::vector<uint32_t> indices;

    // A w × h grid of cells spanning `origin` + [0, 1] × `across` + [0, 1] × `up`, facing up × across, with
    // u along `across` and v along `up`. Seen from the front its triangles turn clockwise, and the tangent's
    // w of -1 makes normal × tangent × w point along `up`.
    void AddGrid(const Vector3f& origin, const Vector3f& across, const Vector3f& up, int w, int h)
    {
        const auto first = static_cast<uint32_t>(positions.size());
        const Vector3f normal(up.y * across.z - up.z * across.y, up.z * across.x - up.x * across.z,
                              up.x * across.y - up.y * across.x);
        const float length = std::sqrt(normal.x * normal.x + normal.y * normal.y + normal.z * normal.z);
        const float acrossLength = std::sqrt(across.x * across.x + across.y * across.y + across.z * across.z);
        for (int y = 0; y <= h; ++y)
        {
            for (int x = 0; x <= w; ++x)
            {
                const float u = float(x) / float(w);
                const float v = float(y) / float(h);
                positions.emplace_back(origin.x + across.x * u + up.x * v, origin.y + across.y * u + up.y * v,
                                       origin.z + across.z * u + up.z * v);
                normals.emplace_back(normal.x / length, normal.y / length, normal.z / length);
                tangents.emplace_back(across.x / acrossLength, across.y / acrossLength, across.z / acrossLength, -1.0f);
                uvs.insert(uvs.end(), {u, v});
            }
        }
        const auto row = static_cast<uint32_t>(w + 1);
        for (uint32_t y = 0; y < uint32_t(h); ++y)
        {
            for (uint32_t x = 0; x < uint32_t(w); ++x)
            {
                const uint32_t a = first + y * row + x;
                indices.insert(indices.end(), {a, a + row, a + row + 1, a, a + row + 1, a + 1});
            }
        }
    }

    void Into(Mesh& mesh) const
    {
        const auto count = static_cast<uint32_t>(positions.size());
        mesh.SetVertices(positions.data(), count);
        mesh.SetNormals(normals.data(), count);
        mesh.SetTangents(tangents.data(), count);
        mesh.SetUv(0, uvs.data(), 2, count);
        mesh.SetIndices(indices.data(), static_cast<uint32_t>(indices.size()), 0, kPrimitiveTriangles, true);
        mesh.RecalculateBounds();
    }
};
} // namespace

void MakePrimitiveMesh(Mesh& mesh, PrimitiveMeshKind kind)
{
    PrimitiveMeshBuilder builder;
    switch (kind)
    {
    case PrimitiveMeshKind::Cube:
    {
        const Vector3f x(1, 0, 0), y(0, 1, 0), z(0, 0, 1), nx(-1, 0, 0), nz(0, 0, -1);
        builder.AddGrid(Vector3f(-0.5f, -0.5f, -0.5f), x, y, 1, 1); // -z
        builder.AddGrid(Vector3f(0.5f, -0.5f, 0.5f), nx, y, 1, 1);  // +z
        builder.AddGrid(Vector3f(-0.5f, -0.5f, 0.5f), nz, y, 1, 1); // -x
        builder.AddGrid(Vector3f(0.5f, -0.5f, -0.5f), z, y, 1, 1);  // +x
        builder.AddGrid(Vector3f(-0.5f, 0.5f, -0.5f), x, z, 1, 1);  // +y
        builder.AddGrid(Vector3f(-0.5f, -0.5f, 0.5f), x, nz, 1, 1); // -y
        break;
    }
    case PrimitiveMeshKind::Quad:
        builder.AddGrid(Vector3f(-0.5f, -0.5f, 0.0f), Vector3f(1, 0, 0), Vector3f(0, 1, 0), 1, 1);
        break;
    case PrimitiveMeshKind::Plane:
        builder.AddGrid(Vector3f(-5.0f, 0.0f, -5.0f), Vector3f(10, 0, 0), Vector3f(0, 0, 10), 10, 10);
        break;
    }
    builder.Into(mesh);
}
