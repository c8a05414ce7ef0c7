#include "Runtime/Graphics/DynamicMeshBatching.h"

#include <vector>

#include <gtest/gtest.h>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

namespace
{
// Writes each mesh as the batch job does: the base runs on by each mesh's vertex count.
struct BatchMesh
{
    std::vector<uint16_t> indices;
    uint32_t firstVertex;
    uint32_t vertexCount;
};

std::vector<uint16_t> WriteMeshes(const std::vector<BatchMesh>& meshes, int topology)
{
    std::vector<uint16_t> out(256, 0xFFFF);
    uint16_t* cursor = out.data();
    uint32_t base = 0;
    uint32_t expected = 0;
    for (const BatchMesh& mesh : meshes)
    {
        const uint16_t last = cursor != out.data() ? cursor[-1] : 0;
        expected += CountBatchMeshIndices(uint32_t(mesh.indices.size()), topology, base);
        cursor = WriteBatchMeshIndices(cursor, mesh.indices.data(), uint32_t(mesh.indices.size()), topology, base,
                                       mesh.firstVertex, last);
        base += mesh.vertexCount;
    }
    out.resize(size_t(cursor - out.data()));
    EXPECT_EQ(expected, out.size()) << "the count the chunk is sized by";
    return out;
}

TEST(DynamicMeshBatching, AnOddStripThenAStripJoinToTwelveIndices)
{
    // 5 indices, the odd strip's last again, the two joining indices, then 4 rebased by 5.
    const std::vector<uint16_t> joined =
        WriteMeshes({{{0, 1, 2, 3, 4}, 0, 5}, {{0, 1, 2, 3}, 0, 4}}, kPrimitiveTriangleStrip);
    // The second strip's own indices start at position 8, even: its winding is kept.
    EXPECT_EQ((std::vector<uint16_t>{0, 1, 2, 3, 4, 4, 4, 5, 5, 6, 7, 8}), joined);
}

TEST(DynamicMeshBatching, IndicesAreRebasedFromEachMeshsFirstVertex)
{
    struct Case
    {
        const char* name;
        int topology;
        std::vector<BatchMesh> meshes;
        std::vector<uint16_t> expected;
    };
    const Case cases[] = {
        {"triangles", kPrimitiveTriangles, {{{10, 11, 12}, 10, 3}, {{4, 6, 5}, 4, 3}}, {0, 1, 2, 3, 5, 4}},
        {"quads become two triangles",
         kPrimitiveQuads,
         {{{0, 1, 2, 3}, 0, 4}, {{0, 1, 2, 3}, 0, 4}},
         {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}},
        {"even strips join without a repeat",
         kPrimitiveTriangleStrip,
         {{{0, 1, 2, 3}, 0, 4}, {{0, 1, 2, 3}, 0, 4}},
         {0, 1, 2, 3, 3, 4, 4, 5, 6, 7}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, WriteMeshes(c.meshes, c.topology)) << c.name;
}

TEST(DynamicMeshBatching, SixteenBitRebasingWrapsLikeTheIndexBuffer)
{
    // A mesh whose first vertex lies above the base: the offset is negative and wraps in 16 bits.
    const std::vector<uint16_t> out = WriteMeshes({{{65000, 65001, 65002}, 65000, 3}}, kPrimitiveTriangles);
    EXPECT_EQ((std::vector<uint16_t>{0, 1, 2}), out);
}
} // namespace
