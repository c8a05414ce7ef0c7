// Decoding a compressed mesh (level 1: positions, normals, tangents, UV0, colours and indices of 65535
// vertices) against copying the same vertices and indices uncompressed, which is what reading a mesh stored
// without compression costs once its bytes are in memory. "items_per_second" is vertices.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Graphics/Mesh/CompressedMesh.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Objects/ObjectRegistry.h"

namespace
{
// 65535 is 255 * 256 + 255, so the 256-wide grid below has 256 rows and the last one is a single
// vertex short.
constexpr uint32_t kCompressedBenchVertices = 65535;

Mesh* MakeCompressedBenchMesh()
{
    // The mesh comes back as a raw pointer that the caller owns; both benchmarks release it with
    // DestroyAndFreeObject.
    Mesh* mesh = static_cast<Mesh*>(Object::AssignNewInstanceID(VANTO_NEW(Mesh, kMemDefault)(kMemDefault)));
    std::vector<Vector3f> positions(kCompressedBenchVertices), normals(kCompressedBenchVertices);
    std::vector<Vector4f> tangents(kCompressedBenchVertices);
    std::vector<float> uv(size_t(kCompressedBenchVertices) * 2);
    std::vector<uint8_t> colors(size_t(kCompressedBenchVertices) * 4);
    for (uint32_t v = 0; v < kCompressedBenchVertices; ++v)
    {
        // The angle grows by 0.01 radian per vertex, so heights, normals and tangents vary
        // smoothly along the grid instead of repeating one value.
        const float a = float(v) * 0.01f;
        positions[v] = Vector3f(float(v % 256), float(v / 256), std::sin(a));
        // Unit length at any angle: 0.36 * (cos² + sin²) + 0.64 = 1. The tangent's xyz below is
        // unit length by the same sum, and its w alternates between -1 and 1.
        normals[v] = Vector3f(std::cos(a) * 0.6f, 0.8f, std::sin(a) * 0.6f);
        tangents[v] = Vector4f(0.8f, -0.6f * std::cos(a), -0.6f * std::sin(a), v % 2 != 0 ? 1.0f : -1.0f);
        // Dividing by 255 rather than 256 makes column 255 land exactly on 1, so both coordinates
        // cover 0 to 1 inclusive.
        uv[v * 2] = float(v % 256) / 255;
        uv[v * 2 + 1] = float(v / 256) / 255;
        for (int k = 0; k < 4; ++k)
            colors[v * 4 + k] = static_cast<uint8_t>(v + k * 64);
    }
    mesh->SetVertices(positions.data(), kCompressedBenchVertices);
    mesh->SetNormals(normals.data(), kCompressedBenchVertices);
    mesh->SetTangents(tangents.data(), kCompressedBenchVertices);
    mesh->SetUv(0, uv.data(), 2, kCompressedBenchVertices);
    mesh->SetColors32(colors.data(), kCompressedBenchVertices);
    std::vector<uint32_t> indices;
    // Consecutive triangles share two vertices: (0, 1, 2), (1, 2, 3) and so on, giving 65533
    // triangles and 196599 indices. The bound is written as v + 2 so that the last triangle ends
    // on vertex 65534.
    for (uint32_t v = 0; v + 2 < kCompressedBenchVertices; ++v)
        indices.insert(indices.end(), {v, v + 1, v + 2});
    mesh->SetIndices(indices.data(), static_cast<uint32_t>(indices.size()), 0, kPrimitiveTriangles, false);
    return mesh;
}

void BM_CompressedMeshDecode(benchmark::State& state)
{
    Mesh* source = MakeCompressedBenchMesh();
    CompressedMesh record;
    // Compression happens once, before the loop, so the timing covers Decompress alone.
    record.Compress(*source, 1);
    Mesh* target = static_cast<Mesh*>(Object::AssignNewInstanceID(VANTO_NEW(Mesh, kMemDefault)(kMemDefault)));
    for (auto _ : state)
    {
        // A read decodes into a mesh that has the layout already after the first time, as here.
        benchmark::DoNotOptimize(record.Decompress(*target));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kCompressedBenchVertices);
    DestroyAndFreeObject(target);
    DestroyAndFreeObject(source);
}
BENCHMARK(BM_CompressedMeshDecode)->Unit(benchmark::kMicrosecond);

void BM_CompressedMeshMemcpyUncompressed(benchmark::State& state)
{
    Mesh* source = MakeCompressedBenchMesh();
    const VertexData& vertices = source->GetVertexData();
    const dynamic_array<uint8_t>& indices = source->GetIndexBuffer();
    // Both destinations are allocated at full size here, which keeps allocation out of the timed
    // copies. The references above point into the source mesh, so it must live until the loop
    // ends.
    std::vector<uint8_t> vertexCopy(vertices.GetDataSize());
    std::vector<uint8_t> indexCopy(indices.size());
    for (auto _ : state)
    {
        std::memcpy(vertexCopy.data(), vertices.GetDataPtr(), vertexCopy.size());
        std::memcpy(indexCopy.data(), indices.data(), indexCopy.size());
        benchmark::DoNotOptimize(vertexCopy.data());
        benchmark::DoNotOptimize(indexCopy.data());
        // Makes the compiler treat the copied bytes as read, so it cannot drop a memcpy whose
        // result nothing else uses.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kCompressedBenchVertices);
    DestroyAndFreeObject(source);
}
BENCHMARK(BM_CompressedMeshMemcpyUncompressed)->Unit(benchmark::kMicrosecond);
} // namespace
