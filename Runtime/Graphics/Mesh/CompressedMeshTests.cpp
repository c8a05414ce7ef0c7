/*
 * Packs meshes into CompressedMesh records, decodes them into fresh meshes and compares the result
 * with the source, allowing for the step size of the packed vectors. A shared builder fills a
 * 40-vertex mesh; a smaller helper makes a positions-only record to which a test packs one more
 * stream by hand, so that a decoding rule is checked without the encoder. Values are read back
 * through Mesh::GetChannel, which converts to the format asked for. The last test damages good
 * records and demands one logged error and a target whose bytes, compared through snapshots, have
 * not changed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

#include "Runtime/Graphics/Mesh/CompressedMesh.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/MeshTestSupport.h"
#include "Testing/LogCapture.h"

namespace
{
const char* const kCorruptCompressedMesh = "Corrupt compressed mesh";

using CompressedMeshTest = MeshDeviceTest;

// The builder sizes its arrays from this, and so does the corruption that packs weights for one
// vertex too many.
constexpr uint32_t kCompressedTestVertices = 40;

// Dividing three Gaussian draws by their length spreads directions evenly over the sphere, where
// draws from a cube would crowd towards its corners. C++ leaves the order in which the three
// arguments draw open, so a test must not expect exact components.
Vector3f CompressedTestUnit(std::mt19937& random)
{
    std::normal_distribution<float> gauss;
    Vector3f v(gauss(random), gauss(random), gauss(random));
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return Vector3f(v.x / length, v.y / length, v.z / length);
}

// Positions, normals, tangents, two UV sets (2 and 3 components), colours, triangles and a skin.
void FillCompressedTestMesh(Mesh& mesh)
{
    // The fixed seed repeats the same random sequence on each run, and gives two meshes filled by
    // this function in one test the same contents.
    std::mt19937 random(84);
    std::uniform_real_distribution<float> spread(-10.0f, 30.0f);
    std::vector<Vector3f> positions(kCompressedTestVertices), normals(kCompressedTestVertices);
    std::vector<Vector4f> tangents(kCompressedTestVertices);
    std::vector<float> uv0(kCompressedTestVertices * 2), uv2(kCompressedTestVertices * 3);
    std::vector<uint8_t> colors(kCompressedTestVertices * 4);
    for (uint32_t v = 0; v < kCompressedTestVertices; ++v)
    {
        positions[v] = Vector3f(spread(random), spread(random), spread(random));
        normals[v] = CompressedTestUnit(random);
        const Vector3f t = CompressedTestUnit(random);
        // Odd vertices get w = 1 and even ones -1, so both values of the stored sign are
        // exercised.
        tangents[v] = Vector4f(t.x, t.y, t.z, v % 2 != 0 ? 1.0f : -1.0f);
        // The second component runs half a unit ahead of the first: vertex 10 gets (0.25, 0.75).
        for (int k = 0; k < 2; ++k)
            uv0[v * 2 + k] = float(v) / kCompressedTestVertices + 0.5f * k;
        // Vertex 4 gets (3, -1, -5), so this set reaches below zero and widens the range of the
        // packed UVs to 8, from -5 to 3.
        for (int k = 0; k < 3; ++k)
            uv2[v * 3 + k] = 3.0f - float(v % 5) * k;
        // The cast wraps at 256: vertex 7 has 259 for its first component and stores 3.
        for (int k = 0; k < 4; ++k)
            colors[v * 4 + k] = static_cast<uint8_t>(v * 37 + k * 60);
    }
    // Positions go in first because they set the vertex count; the other channel setters and
    // SetSkin refuse an array of another length.
    mesh.SetVertices(positions.data(), kCompressedTestVertices);
    mesh.SetNormals(normals.data(), kCompressedTestVertices);
    mesh.SetTangents(tangents.data(), kCompressedTestVertices);
    mesh.SetUv(0, uv0.data(), 2, kCompressedTestVertices);
    // Set 1 stays absent, so the record has to describe a gap between two sets and not just how
    // many there are.
    mesh.SetUv(2, uv2.data(), 3, kCompressedTestVertices);
    mesh.SetColors32(colors.data(), kCompressedTestVertices);
    std::vector<uint32_t> indices;
    // A strip of 38 overlapping triangles, 114 indices in all; the bound v + 2 keeps the last
    // index at 39.
    for (uint32_t v = 0; v + 2 < kCompressedTestVertices; ++v)
        indices.insert(indices.end(), {v, v + 1, v + 2});
    mesh.SetIndices(indices.data(), static_cast<uint32_t>(indices.size()), 0, 0, true);
    std::vector<BoneInfluence> skin(kCompressedTestVertices);
    for (uint32_t v = 0; v < kCompressedTestVertices; ++v)
    {
        skin[v].weight[0] = 0.5f;
        skin[v].weight[1] = 0.5f;
        skin[v].boneIndex[0] = int32_t(v % 3);
        skin[v].boneIndex[1] = int32_t(v % 3 + 1);
    }
    mesh.SetSkin(skin.data(), kCompressedTestVertices);
}

// Reads a whole channel converted to the given format; a channel the mesh lacks comes back as
// zeros. T must be the element type of that format, since the length is taken from bytes: 40
// vertices of three floats are 480 bytes, so 120 floats.
template <typename T> std::vector<T> CompressedTestChannel(const Mesh& mesh, int channel, VertexFormatPair format)
{
    const uint32_t elementBytes = GetVertexFormatSize(format.format) * format.dimension;
    std::vector<T> out(mesh.GetVertexCount() * elementBytes / sizeof(T));
    mesh.GetChannel(channel, format, out.data());
    return out;
}

// Holds raw bytes and not converted values, so a changed format or stream layout shows up as well
// as a changed number.
struct CompressedMeshSnapshot
{
    std::vector<uint8_t> vertices;
    std::vector<uint8_t> indices;
    std::vector<uint8_t> skin;
    uint32_t channels = 0;
    uint32_t vertexCount = 0;

    // The end of the skin is found in whole influences before the cast to bytes, so the range
    // covers all of their bytes.
    explicit CompressedMeshSnapshot(const Mesh& mesh)
        : vertices(mesh.GetVertexData().GetDataPtr(),
                   mesh.GetVertexData().GetDataPtr() + mesh.GetVertexData().GetDataSize()),
          indices(mesh.GetIndexBuffer().begin(), mesh.GetIndexBuffer().end()),
          skin(reinterpret_cast<const uint8_t*>(mesh.GetSkin().data()),
               reinterpret_cast<const uint8_t*>(mesh.GetSkin().data() + mesh.GetSkin().size())),
          channels(mesh.GetChannelMask()), vertexCount(mesh.GetVertexCount())
    {
    }
    bool operator==(const CompressedMeshSnapshot&) const = default;
};

// A record of `count` vertices with only positions (and what the caller adds).
CompressedMesh CompressedTestPositions(uint32_t count)
{
    std::vector<float> positions(count * 3);
    for (uint32_t i = 0; i < positions.size(); ++i)
        positions[i] = float(i);
    CompressedMesh record;
    // Three floats per vertex, 12 bytes apart, at 16 bits each. The other vectors stay empty, and
    // m_UVInfo stays 0.
    record.m_Vertices.PackFloats(positions.data(), 3, 12, static_cast<int>(count), 16, false);
    return record;
}
} // namespace

TEST_F(CompressedMeshTest, EveryLevelDecodesWithinItsQuantisation)
{
    Mesh& source = MakeMesh();
    FillCompressedTestMesh(source);
    // Bits per position component at levels 1, 2 and 3.
    const int positionBits[] = {20, 16, 10};
    for (int level = 1; level <= 3; ++level)
    {
        CompressedMesh record;
        record.Compress(source, level);
        ASSERT_TRUE(record.CountsAreConsistent());
        // Set 0 has two components, giving 1 | 4 = 5 in the lowest four bits; set 2 has three,
        // giving 2 | 4 = 6 in bits 8 to 11. Together that is 0x605, with the bits of set 1 left at
        // 0.
        EXPECT_EQ(record.m_UVInfo, (1u | 4u) | ((2u | 4u) << 8));
        EXPECT_EQ(record.m_Vertices.m_BitSize, positionBits[level - 1]);

        // A new mesh for each level, so nothing decoded at the level before can hide a missing
        // channel.
        Mesh& decoded = MakeMesh();
        ASSERT_TRUE(record.Decompress(decoded));
        EXPECT_EQ(decoded.GetChannelMask(), source.GetChannelMask());
        EXPECT_EQ(decoded.GetVertexData().GetChannel(kVertexChannelTexCoord2).dimension, 3);
        // Indices are integers and must survive exactly and in order, unlike the vertex values.
        EXPECT_EQ(std::vector<uint8_t>(decoded.GetIndexBuffer().begin(), decoded.GetIndexBuffer().end()),
                  std::vector<uint8_t>(source.GetIndexBuffer().begin(), source.GetIndexBuffer().end()));

        const auto positions = CompressedTestChannel<float>(source, kVertexChannelPosition, {kElementFloat32, 3});
        const auto decodedPositions =
            CompressedTestChannel<float>(decoded, kVertexChannelPosition, {kElementFloat32, 3});
        // n bits divide the range into 2^n - 1 steps, and rounding to the nearest is off by at
        // most half of one. A range of 40 at 10 bits has steps of about 0.039, so 0.02 is allowed;
        // the 1e-5 covers float rounding.
        const double positionStep = double(record.m_Vertices.m_Range) / (std::pow(2.0, positionBits[level - 1]) - 1);
        for (size_t i = 0; i < positions.size(); ++i)
            EXPECT_NEAR(decodedPositions[i], positions[i], positionStep / 2 + 1e-5) << "level " << level;

        // A unit vector's components span at most 2, so half a step at 8 bits is 1/255; the bound
        // below, 8/255, is eight times that.
        const int axisBits = level == 3 ? 6 : 8;
        const float axisBound = 8.0f / float((1 << axisBits) - 1); // a step in x, y moves z by more near the rim
        const auto normals = CompressedTestChannel<float>(source, kVertexChannelNormal, {kElementFloat32, 3});
        const auto decodedNormals = CompressedTestChannel<float>(decoded, kVertexChannelNormal, {kElementFloat32, 3});
        for (size_t v = 0; v < kCompressedTestVertices; ++v)
        {
            EXPECT_NEAR(decodedNormals[v * 3], normals[v * 3], axisBound);
            // A z of exactly 0 counts as negative, which is why the test negates "greater than 0"
            // and does not compare the two sign bits.
            EXPECT_EQ(std::signbit(decodedNormals[v * 3 + 2]), !(normals[v * 3 + 2] > 0));
        }
        const auto tangents = CompressedTestChannel<float>(source, kVertexChannelTangent, {kElementFloat32, 4});
        const auto decodedTangents = CompressedTestChannel<float>(decoded, kVertexChannelTangent, {kElementFloat32, 4});
        for (size_t v = 0; v < kCompressedTestVertices; ++v)
        {
            EXPECT_NEAR(decodedTangents[v * 4 + 1], tangents[v * 4 + 1], axisBound);
            // w is stored as a sign alone, so 1 and -1 come back exactly.
            EXPECT_EQ(decodedTangents[v * 4 + 3], tangents[v * 4 + 3]);
        }
        const auto uv2 = CompressedTestChannel<float>(source, kVertexChannelTexCoord2, {kElementFloat32, 3});
        const auto decodedUv2 = CompressedTestChannel<float>(decoded, kVertexChannelTexCoord2, {kElementFloat32, 3});
        // Both sets lie in one packed vector and share its range and bit size, so the wide values
        // of set 2 set the step for set 0 too.
        const double uvStep = double(record.m_UV.m_Range) / (std::pow(2.0, record.m_UV.m_BitSize) - 1);
        for (size_t i = 0; i < uv2.size(); ++i)
            EXPECT_NEAR(decodedUv2[i], uv2[i], uvStep / 2 + 1e-5);

        const auto colors = CompressedTestChannel<uint8_t>(source, kVertexChannelColor, {kElementUNorm8, 4});
        const auto decodedColors = CompressedTestChannel<uint8_t>(decoded, kVertexChannelColor, {kElementUNorm8, 4});
        EXPECT_EQ(decoded.GetVertexData().GetChannel(kVertexChannelColor).format, kElementUNorm8);
        const int colorBits[] = {8, 6, 4};
        // At level 3 four bits make steps of 255 / 15 = 17, so 8.5 is allowed, and 1 more for
        // rounding back to a byte.
        for (size_t i = 0; i < colors.size(); ++i)
            EXPECT_NEAR(decodedColors[i], colors[i], 255.0 / ((1 << colorBits[level - 1]) - 1) / 2 + 1);

        ASSERT_EQ(decoded.GetSkin().size(), size_t(kCompressedTestVertices));
        // Half of 31 is 15.5, so two equal weights cannot code alike: 15 and 16 keep the sum at
        // 31. Vertex 4 was given bones 4 % 3 = 1 and 2.
        EXPECT_EQ(decoded.GetSkin()[4].weight[0], 15.0f / 31);
        EXPECT_EQ(decoded.GetSkin()[4].weight[1], 16.0f / 31);
        EXPECT_EQ(decoded.GetSkin()[4].boneIndex[1], 2);
    }
}

// Checks the stored integers as well as the decoded skin, because the length of the lists is part
// of the format: a vertex's weights end once they add up to 31, and a fourth weight is implied by
// the first three.
TEST_F(CompressedMeshTest, SkinWeightsCodeToThirtyOneParts)
{
    struct Case
    {
        BoneInfluence influence;
        std::vector<uint32_t> weights;
        std::vector<uint32_t> bones;
        BoneInfluence decoded;
    };
    // Two halves stop after 15 + 16. In the second case 0.99 * 31 = 30.69 codes as 30 and the next
    // two as 0, so the unstored fourth weight is 31 - 30 = 1. Weights that are all zero code as a
    // full 31 on the first bone, and the other bones are dropped.
    const Case cases[] = {
        {{{0.5f, 0.5f, 0, 0}, {4, 5, 0, 0}}, {15, 16}, {4, 5}, {{15.0f / 31, 16.0f / 31, 0, 0}, {4, 5, 0, 0}}},
        {{{0.99f, 0.005f, 0.003f, 0.002f}, {1, 2, 3, 4}},
         {30, 0, 0},
         {1, 2, 3, 4},
         {{30.0f / 31, 0, 0, 1.0f / 31}, {1, 2, 3, 4}}},
        {{{0, 0, 0, 0}, {7, 8, 9, 10}}, {31}, {7}, {{1, 0, 0, 0}, {7, 0, 0, 0}}},
    };
    for (const Case& c : cases)
    {
        Mesh& mesh = MakeMesh();
        const Vector3f position(1, 2, 3);
        mesh.SetVertices(&position, 1);
        ASSERT_TRUE(mesh.SetSkin(&c.influence, 1));
        CompressedMesh record;
        record.Compress(mesh, 1);
        // UnpackInts gets a bare pointer, so the room is made from the item counts first.
        std::vector<uint32_t> weights(record.m_Weights.m_NumItems), bones(record.m_BoneIndices.m_NumItems);
        record.m_Weights.UnpackInts(weights.data());
        record.m_BoneIndices.UnpackInts(bones.data());
        EXPECT_EQ(weights, c.weights);
        EXPECT_EQ(bones, c.bones);
        Mesh& decoded = MakeMesh();
        ASSERT_TRUE(record.Decompress(decoded));
        ASSERT_EQ(decoded.GetSkin().size(), 1u);
        // Slots without a stored weight are compared too: bones 8, 9 and 10 of the last case must
        // come back as 0.
        for (int k = 0; k < 4; ++k)
        {
            EXPECT_EQ(decoded.GetSkin()[0].weight[k], c.decoded.weight[k]) << k;
            EXPECT_EQ(decoded.GetSkin()[0].boneIndex[k], c.decoded.boneIndex[k]) << k;
        }
    }
}

TEST_F(CompressedMeshTest, AxesRebuildFromTheirSigns)
{
    CompressedMesh record = CompressedTestPositions(3);
    // (0.8, 0.8) lies outside the unit circle: normalised with z 0; a zero sign gives -0.
    const float normals[] = {0.8f, 0.8f, 0.6f, 0.0f, -0.6f, 0.0f};
    const uint32_t normalSigns[] = {0, 1, 0};
    // 32 bits per component keep the packing error below the 1e-6 the checks allow.
    record.m_Normals.PackFloats(normals, 2, 8, 3, 32, false);
    record.m_NormalSigns.PackInts(normalSigns, 3);
    // A tangent whose w was 0 carries sign 0 and comes back with w = -1.
    const uint32_t tangentSigns[] = {1, 0, 1, 1, 0, 0};
    // Tangents reuse the same x and y but carry two signs each, z before w: the pairs are (1, 0),
    // (1, 1) and (0, 0), so w decodes as -1, 1 and -1.
    record.m_Tangents.PackFloats(normals, 2, 8, 3, 32, false);
    record.m_TangentSigns.PackInts(tangentSigns, 6);
    Mesh& mesh = MakeMesh();
    ASSERT_TRUE(record.Decompress(mesh));
    const auto decoded = CompressedTestChannel<float>(mesh, kVertexChannelNormal, {kElementFloat32, 3});
    // 0.8 squared twice is 1.28; dividing 0.8 by its root, about 1.131, gives 0.7071.
    EXPECT_NEAR(decoded[0], std::sqrt(0.5f), 1e-6f);
    EXPECT_NEAR(decoded[1], std::sqrt(0.5f), 1e-6f);
    EXPECT_EQ(decoded[2], 0.0f);
    EXPECT_TRUE(std::signbit(decoded[2]));
    // x = 0.6 leaves z = sqrt(1 - 0.36) = 0.8, positive for sign 1; the third normal has the same
    // size of z with sign 0.
    EXPECT_NEAR(decoded[5], 0.8f, 1e-6f);
    EXPECT_NEAR(decoded[8], -0.8f, 1e-6f);
    const auto tangents = CompressedTestChannel<float>(mesh, kVertexChannelTangent, {kElementFloat32, 4});
    EXPECT_GT(tangents[2], -1e-6f);
    EXPECT_EQ(tangents[3], -1.0f);
    EXPECT_EQ(tangents[7], 1.0f);
    EXPECT_EQ(tangents[11], -1.0f);
}

TEST_F(CompressedMeshTest, ColoursOutsideZeroToOneDecodeIntoFloats)
{
    struct Case
    {
        float low, high;
        uint8_t format;
    };
    // The range of the packed colours picks the format: 0 to 1 fits normalised bytes, while a
    // lowest value of -0.1 needs floats.
    for (const Case& c : {Case{0.0f, 1.0f, kElementUNorm8}, Case{-0.1f, 0.9f, kElementFloat32}})
    {
        CompressedMesh record = CompressedTestPositions(2);
        const float colors[] = {c.low, c.high, 0.5f, 0.5f, c.high, c.low, 0.25f, 1.0f};
        record.m_FloatColors.PackFloats(colors, 4, 16, 2, 8, false);
        Mesh& mesh = MakeMesh();
        ASSERT_TRUE(record.Decompress(mesh));
        EXPECT_EQ(mesh.GetVertexData().GetChannel(kVertexChannelColor).format, c.format);
        // Reading either format as floats lets both cases share the checks. In the second the
        // range is 1.1, so an 8-bit step is about 0.0043, well inside 0.01.
        const auto decoded = CompressedTestChannel<float>(mesh, kVertexChannelColor, {kElementFloat32, 4});
        EXPECT_NEAR(decoded[0], c.low, 0.01f);
        EXPECT_NEAR(decoded[1], c.high, 0.01f);
        EXPECT_EQ(mesh.GetFlags() & Mesh::kColorOrder, 0u);
    }
}

// With m_UVInfo left at 0, the number of sets follows from the item count: for three vertices 6
// values are one set and 12 are two.
TEST_F(CompressedMeshTest, UndescribedUVsAreOneOrTwoSetsOfTwo)
{
    for (uint32_t sets : {1u, 2u})
    {
        CompressedMesh record = CompressedTestPositions(3);
        std::vector<float> uvs(sets * 6);
        for (size_t i = 0; i < uvs.size(); ++i)
            uvs[i] = float(i);
        // The array is packed as one run, so the sets follow one another whole: the second starts
        // at value 6, not interleaved per vertex.
        record.m_UV.PackFloats(uvs.data(), static_cast<int>(uvs.size()), 1, 1, 16, true);
        Mesh& mesh = MakeMesh();
        ASSERT_TRUE(record.Decompress(mesh));
        // UV set 0 is channel 3 and set 1 is channel 4, hence bits 0x08 and 0x10.
        EXPECT_EQ(mesh.GetChannelMask() & kUVChannelsMask, sets == 2 ? 0x18u : 0x08u);
        const auto uv0 = CompressedTestChannel<float>(mesh, kVertexChannelTexCoord0, {kElementFloat32, 2});
        EXPECT_NEAR(uv0[5], 5.0f, 1e-3f);
        if (sets == 2)
        {
            const auto uv1 = CompressedTestChannel<float>(mesh, kVertexChannelTexCoord1, {kElementFloat32, 2});
            EXPECT_NEAR(uv1[0], 6.0f, 1e-3f);
            EXPECT_NEAR(uv1[5], 11.0f, 1e-3f);
        }
    }
}

TEST_F(CompressedMeshTest, CorruptRecordsLeaveTheMeshAsItWas)
{
    // Each entry damages one part of a good record: a count that is no whole number of vertices,
    // too few bytes, an item wider than 32 bits, or vectors that disagree with one another.
    const std::function<void(CompressedMesh&)> corruptions[] = {
        [](CompressedMesh& r) { r.m_Vertices.m_NumItems = 7; },
        [](CompressedMesh& r) { r.m_Vertices.m_Data.resize_uninitialized(3); },
        [](CompressedMesh& r) { r.m_Triangles.m_BitSize = 40; },
        [](CompressedMesh& r) { r.m_Triangles.m_Data.resize_uninitialized(1); },
        [](CompressedMesh& r) { r.m_NormalSigns.m_NumItems -= 1; },
        [](CompressedMesh& r) { r.m_TangentSigns.m_NumItems = r.m_NormalSigns.m_NumItems; },
        [](CompressedMesh& r) { r.m_FloatColors.m_NumItems = 4; },
        [](CompressedMesh& r) { r.m_UV.m_NumItems -= 2; },
        [](CompressedMesh& r) { r.m_UVInfo |= 0x4000; }, // a fourth set that m_UV does not hold
        [](CompressedMesh& r) { r.m_UV.m_BitSize = 33; },
        [](CompressedMesh& r) { r.m_BoneIndices.m_NumItems -= 1; },
        [](CompressedMesh& r)
        {
            // Weights for one vertex more than the record has.
            std::vector<uint32_t> weights(2 * (kCompressedTestVertices + 1), 15);
            // Pairs of 15 and 16 each close a vertex at 31, so the list is well formed by itself
            // and is wrong only against the 40 positions.
            for (size_t i = 1; i < weights.size(); i += 2)
                weights[i] = 16;
            r.m_Weights.PackInts(weights.data(), static_cast<int>(weights.size()));
        },
        [](CompressedMesh& r)
        {
            // A zero-bit vector of billions of indices, made of a dozen stored bytes.
            r.m_Triangles.m_NumItems = 0xFFFFFFF0u;
            // At zero bits per item an empty byte array is long enough, so a check of bytes alone
            // would pass. The count is also divisible by 3, so it has to be bounded in some other
            // way.
            r.m_Triangles.m_BitSize = 0;
            r.m_Triangles.m_Data.clear();
        },
        [](CompressedMesh& r)
        {
            // 65536 vertices, one more than the 65535 that SetVertices accepts.
            r.m_Vertices.m_NumItems = 3 * 65536;
            r.m_Vertices.m_BitSize = 0;
            r.m_Vertices.m_Data.clear();
        },
    };
    Mesh& source = MakeMesh();
    FillCompressedTestMesh(source);
    // The target starts out filled, so a decode that gives up halfway would leave changed bytes
    // behind.
    Mesh& target = MakeMesh();
    FillCompressedTestMesh(target);
    const CompressedMeshSnapshot before(target);
    int index = 0;
    for (const auto& corrupt : corruptions)
    {
        CompressedMesh record;
        // Packed afresh for each case, so that damage does not add up.
        record.Compress(source, 2);
        corrupt(record);
        // Created after packing, so just the messages of this one Decompress are counted.
        LogCapture log;
        EXPECT_FALSE(record.Decompress(target)) << "case " << index;
        EXPECT_EQ(log.CountOf(kCorruptCompressedMesh), 1u) << "case " << index;
        EXPECT_TRUE(CompressedMeshSnapshot(target) == before) << "case " << index;
        ++index;
    }
}
