/*
 * Stores a mesh through its own transfer code, and separately builds simple shapes into a mesh. A
 * shape is first gathered in a PrimitiveMeshBuilder, as flat grids or as a closed volume, and then
 * handed to the mesh in one go. The sphere-like volumes get their corners and faces from an
 * icosahedron that is subdivided and then enlarged until it encloses the unit sphere.
 */
#include "Tools/Serialize/MeshWriter.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/StreamWriter.h"

// The mesh drives the transfer, so the layout lives in its TransferWrite. InitWrite has to bind
// the cache to `out` before that call and CompleteWriting has to follow it; the completion result
// is dropped, so the caller learns nothing from it.
void WriteMesh(Mesh& mesh, bool rawData, dynamic_array<uint8_t>& out)
{
    MemoryCacheWriter cache(out);
    // The raw form is requested through the IgnoreGameObjectLink flag, the only thing `rawData`
    // changes here.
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
        // Indices are offset by the vertices already present, which lets several grids share one
        // builder, as the cube's six faces do.
        const auto first = static_cast<uint32_t>(positions.size());
        // This is up × across, so `across` and `up` must not be parallel: a zero length would be
        // divided by below.
        const Vector3f normal(up.y * across.z - up.z * across.y, up.z * across.x - up.x * across.z,
                              up.x * across.y - up.y * across.x);
        const float length = std::sqrt(normal.x * normal.x + normal.y * normal.y + normal.z * normal.z);
        const float acrossLength = std::sqrt(across.x * across.x + across.y * across.y + across.z * across.z);
        for (int y = 0; y <= h; ++y)
        {
            for (int x = 0; x <= w; ++x)
            {
                // Both counts must be at least 1 because they divide here. The loops run to w and
                // h inclusive, giving (w + 1) × (h + 1) vertices.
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
                // `a` is the cell's lower corner at (x, y), and adding `row` moves one step along
                // `up`. For a 1 × 1 grid starting at vertex 0, row is 2 and the triangles are 0,
                // 2, 3 and 0, 3, 1.
                const uint32_t a = first + y * row + x;
                indices.insert(indices.end(), {a, a + row, a + row + 1, a, a + row + 1, a + 1});
            }
        }
    }

    // A closed volume of triangles turning as the grids' do seen from outside; normals point away from the origin.
    void AddVolume(const std::vector<Vector3f>& corners, const std::vector<uint32_t>& triangles)
    {
        const auto first = static_cast<uint32_t>(positions.size());
        for (const Vector3f& p : corners)
        {
            const float length = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
            positions.push_back(p);
            // A corner at the origin, such as the pyramid's apex, has no outward direction and
            // takes -z instead of a division by zero.
            normals.push_back(length > 0.0f ? Vector3f(p.x / length, p.y / length, p.z / length) : Vector3f(0, 0, -1));
            // Volumes get a constant tangent and zero UVs, which keeps these arrays as long as the
            // positions without describing a real surface mapping.
            tangents.emplace_back(1.0f, 0.0f, 0.0f, -1.0f);
            uvs.insert(uvs.end(), {0.0f, 0.0f});
        }
        for (size_t i = 0; i + 2 < triangles.size(); i += 3)
            indices.insert(indices.end(), {first + triangles[i], first + triangles[i + 1], first + triangles[i + 2]});
    }

    // One count serves all the vertex arrays because both Add methods push a normal, a tangent and
    // two UV floats for each position.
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
// The unit-circumradius icosahedron's corners and faces (turning as the grids' do from outside), split `levels` times
// with the new corners pushed out to the sphere, then scaled so that every face lies outside the unit sphere.
void MakeSphereVolume(int levels, std::vector<Vector3f>& corners, std::vector<uint32_t>& triangles)
{
    // The golden ratio: the corners (±1, ±t, 0) and their cyclic permutations form a regular
    // icosahedron.
    const float t = (1.0f + std::sqrt(5.0f)) * 0.5f;
    corners = {{-1, t, 0},  {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
               {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
    triangles = {0, 11, 5, 0, 5, 1, 0, 1, 7, 0, 7, 10, 0, 10, 11, 1, 5, 9, 5, 11, 4,  11, 10, 2,  10, 7, 6, 7, 1, 8,
                 3, 9,  4, 3, 4, 2, 3, 2, 6, 3, 6, 8,  3, 8,  9,  4, 9, 5, 2, 4,  11, 6,  2,  10, 8,  6, 7, 9, 8, 1};
    const auto onSphere = [](const Vector3f& p)
    {
        const float length = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
        return Vector3f(p.x / length, p.y / length, p.z / length);
    };
    for (Vector3f& p : corners)
        p = onSphere(p);
    for (int level = 0; level < levels; ++level)
    {
        std::vector<uint32_t> split;
        for (size_t i = 0; i < triangles.size(); i += 3)
        {
            const uint32_t a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
            // Appends a new corner for each call, so an edge shared by two faces gets its midpoint
            // twice. Two levels take 12 corners to 12 + 60 + 240 = 312 and 20 faces to 320.
            // Corners are addressed by index because the push may reallocate the vector.
            const auto mid = [&](uint32_t u, uint32_t v)
            {
                corners.push_back(
                    onSphere(Vector3f((corners[u].x + corners[v].x) * 0.5f, (corners[u].y + corners[v].y) * 0.5f,
                                      (corners[u].z + corners[v].z) * 0.5f)));
                return static_cast<uint32_t>(corners.size() - 1);
            };
            const uint32_t ab = mid(a, b), bc = mid(b, c), ca = mid(c, a);
            // Three corner triangles and the middle one, each listed in the turning sense of a, b,
            // c so that the faces stay outward.
            split.insert(split.end(), {a, ab, ca, b, bc, ab, c, ca, bc, ab, bc, ca});
        }
        triangles = std::move(split);
    }
    // The nearest point of each flat face to the centre is its centroid direction at the face's distance.
    float inner = 1.0f;
    for (size_t i = 0; i < triangles.size(); i += 3)
    {
        const Vector3f& a = corners[triangles[i]];
        const Vector3f& b = corners[triangles[i + 1]];
        const Vector3f& c = corners[triangles[i + 2]];
        const Vector3f e1(b.x - a.x, b.y - a.y, b.z - a.z), e2(c.x - a.x, c.y - a.y, c.z - a.z);
        Vector3f n(e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z, e1.x * e2.y - e1.y * e2.x);
        n = onSphere(n);
        // The dot product of a face's unit normal with any of its corners is the distance of its
        // plane from the centre; fabs makes that independent of the winding.
        inner = std::min(inner, std::fabs(n.x * a.x + n.y * a.y + n.z * a.z));
    }
    // Dividing by the smallest distance puts the nearest face at distance 1 and the others at 1 or
    // beyond. For the plain icosahedron the distance is about 0.795, so its corners move out to
    // about 1.258.
    for (Vector3f& p : corners)
        p = Vector3f(p.x / inner, p.y / inner, p.z / inner);
}
} // namespace

void MakePrimitiveMesh(Mesh& mesh, PrimitiveMeshKind kind)
{
    PrimitiveMeshBuilder builder;
    switch (kind)
    {
    case PrimitiveMeshKind::Cube:
    {
        // Each face picks its directions so that up × across points out of the cube; for the
        // first, y × x = -z. Faces share no vertices, so each keeps its own flat normal.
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
    case PrimitiveMeshKind::Icosahedron:
    case PrimitiveMeshKind::Icosphere:
    {
        std::vector<Vector3f> corners;
        std::vector<uint32_t> triangles;
        MakeSphereVolume(kind == PrimitiveMeshKind::Icosphere ? 2 : 0, corners, triangles);
        builder.AddVolume(corners, triangles);
        break;
    }
    case PrimitiveMeshKind::Pyramid:
        // The first four triangles join the apex, corner 0, to the base edges, and the last two
        // close the base.
        builder.AddVolume({{0, 0, 0}, {-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}},
                          {0, 2, 1, 0, 3, 2, 0, 4, 3, 0, 1, 4, 1, 3, 4, 1, 2, 3});
        break;
    }
    builder.Into(mesh);
}
