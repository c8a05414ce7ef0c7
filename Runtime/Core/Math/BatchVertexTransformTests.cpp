/*
 * Checks the CPU batch vertex transform on small meshes built byte by byte in memory. Each test
 * fills a SourceMesh, points a BatchVertexSource into its bytes, runs it through Transform and
 * reads the packed result back by 4-byte index. The source holds bare pointers, so the mesh must
 * outlive it and must not be resized in between. The earlier tests compare with values worked out
 * by hand, while the last one compares the two transform entry points with each other byte for
 * byte.
 */
#include "Runtime/Core/Math/BatchVertexTransform.h"

#include <cstring>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/QuaternionMath.h"

namespace
{
// Fills the output before a run, so a changed byte past the expected end reveals an overrun.
constexpr uint8_t kUnwritten = 0xCD;

// The index counts 4-byte units from the start of the buffer, not vertices. Copying the bytes out
// avoids reading a float through a byte pointer.
float ReadFloat(const uint8_t* bytes, size_t index)
{
    float value;
    std::memcpy(&value, bytes + 4 * index, 4);
    return value;
}

// Compares fields as bits where a float comparison would mislead: a NaN is unequal even to itself.
uint32_t ReadWord(const uint8_t* bytes, size_t index)
{
    uint32_t value;
    std::memcpy(&value, bytes + 4 * index, 4);
    return value;
}

// Interleaved source vertices of `stride` bytes: position, then the other fields where the test puts them.
struct SourceMesh
{
    std::vector<uint8_t> bytes;
    uint32_t stride;

    // The vector starts zeroed, so a field the test never sets reads as 0. The count is widened
    // before the multiplication so that the product is formed in size_t.
    SourceMesh(uint32_t vertexCount, uint32_t vertexStride)
        : bytes(size_t(vertexCount) * vertexStride), stride(vertexStride)
    {
    }
    // Nothing checks the range: the offset plus four bytes per value must stay inside the buffer.
    void SetFloats(uint32_t vertex, uint32_t offset, std::initializer_list<float> values)
    {
        std::memcpy(bytes.data() + size_t(vertex) * stride + offset, values.begin(), values.size() * 4);
    }
    void SetWord(uint32_t vertex, uint32_t offset, uint32_t word)
    {
        std::memcpy(bytes.data() + size_t(vertex) * stride + offset, &word, 4);
    }
};

Matrix4x4f ScaleMatrix(float x, float y, float z)
{
    Matrix4x4f m;
    m.SetScale(Vector3f(x, y, z));
    return m;
}

// Runs the transform into a buffer with spare bytes past the expected output; checks the returned end and
// that nothing past it was written.
std::vector<uint8_t> Transform(const Matrix4x4f& matrix, uint32_t vertexCount, const BatchVertexSource& source,
                               uint32_t flags, bool general = false)
{
    // The expected size comes from GetBatchVertexStride, so the end check below also ties that
    // function to what the transform really writes.
    const size_t expected = size_t(vertexCount) * GetBatchVertexStride(source, flags);
    // An overrun of up to 32 bytes lands in the spare bytes and is reported, instead of damaging
    // the heap.
    std::vector<uint8_t> out(expected + 32, kUnwritten);
    uint8_t* end = general ? TransformBatchVerticesGeneral(out.data(), matrix, vertexCount, source, flags)
                           : TransformBatchVertices(out.data(), matrix, vertexCount, source, flags);
    EXPECT_EQ(out.data() + expected, end);
    for (size_t i = expected; i < out.size(); ++i)
        EXPECT_EQ(kUnwritten, out[i]) << "written past the output at byte " << i;
    // Drops the spare bytes so that callers can check the exact output size.
    out.resize(expected);
    return out;
}

// With x stretched by 2, the normal (0.6, 0.8, 0) becomes (1.2, 0.8, 0) by the plain matrix and
// (0.3, 0.8, 0) by the inverse-transpose, since 0.6 / 2 = 0.3.
TEST(BatchVertexTransform, StretchedNormalsWithoutAndWithInverseTranspose)
{
    SourceMesh mesh(1, 24);
    mesh.SetFloats(0, 0, {1.0f, 2.0f, 3.0f});
    mesh.SetFloats(0, 12, {0.6f, 0.8f, 0.0f});
    // The members left out keep their defaults, so there is no tangent and no extras: floats 0 to
    // 2 of the output are the position and 3 to 5 the normal.
    BatchVertexSource source{mesh.bytes.data(), mesh.stride, 12};
    const Matrix4x4f scale = ScaleMatrix(2.0f, 1.0f, 1.0f);

    const std::vector<uint8_t> plain = Transform(scale, 1, source, 0);
    EXPECT_FLOAT_EQ(2.0f, ReadFloat(plain.data(), 0));
    EXPECT_FLOAT_EQ(1.2f, ReadFloat(plain.data(), 3));
    EXPECT_FLOAT_EQ(0.8f, ReadFloat(plain.data(), 4));

    // The flag affects directions alone, so the position's x is still 1 * 2 = 2.
    const std::vector<uint8_t> inverse = Transform(scale, 1, source, kBatchInverseTranspose);
    EXPECT_FLOAT_EQ(2.0f, ReadFloat(inverse.data(), 0));
    EXPECT_FLOAT_EQ(0.3f, ReadFloat(inverse.data(), 3)); // shrunk along x, not normalised
    EXPECT_FLOAT_EQ(0.8f, ReadFloat(inverse.data(), 4));
    EXPECT_FLOAT_EQ(0.0f, ReadFloat(inverse.data(), 5));
}

TEST(BatchVertexTransform, MissingNormalTakesTheMatrixZAxis)
{
    SourceMesh mesh(2, 12);
    mesh.SetFloats(0, 0, {0.0f, 0.0f, 0.0f});
    mesh.SetFloats(1, 0, {1.0f, 0.0f, 0.0f});
    Matrix4x4f m;
    QuaternionToMatrix(AxisAngleToQuaternion(Vector3f(0.0f, 1.0f, 0.0f), 0.5f), m);
    // The stretch makes the z axis longer than 1, so a path that normalised it would fail the
    // comparison below.
    m.Scale(Vector3f(1.0f, 1.0f, 3.0f));
    const BatchVertexSource source{mesh.bytes.data(), mesh.stride};
    const std::vector<uint8_t> out = Transform(m, 2, source, kBatchWriteNormal);
    // Two vertices of 12 position bytes and 12 normal bytes. Each takes six floats, so the second
    // vertex's normal starts at float 1 * 6 + 3 = 9.
    ASSERT_EQ(48u, out.size());
    for (int v = 0; v < 2; ++v)
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_EQ(m.Get(axis, 2), ReadFloat(out.data(), size_t(v) * 6 + 3 + axis));
}

TEST(BatchVertexTransform, TwelveBytesOfExtrasAreCopiedAsThreeWordsAfterTheNormal)
{
    SourceMesh mesh(2, 36);
    for (uint32_t v = 0; v < 2; ++v)
    {
        mesh.SetFloats(v, 0, {float(v), 0.0f, 0.0f});
        mesh.SetFloats(v, 12, {0.0f, 1.0f, 0.0f});
        // The first and last words differ between the vertices, so stepping through the extras by
        // a wrong stride is noticed.
        mesh.SetWord(v, 24, 0x11223344u + v);
        mesh.SetWord(v, 28, 0x7FC00001u); // a NaN pattern survives as bits
        mesh.SetWord(v, 32, 0xDEADBEEFu - v);
    }
    // The extras lie in the same buffer as the positions, 24 bytes in, and therefore step by the
    // full vertex stride.
    const BatchVertexSource source{mesh.bytes.data(), mesh.stride, 12, -1, mesh.bytes.data() + 24, 12, mesh.stride};
    const std::vector<uint8_t> out = Transform(Matrix4x4f::identity, 2, source, 0);
    // Each output vertex is nine words: three of position, three of normal, then the extras at
    // words 6 to 8.
    ASSERT_EQ(72u, out.size());
    for (uint32_t v = 0; v < 2; ++v)
    {
        EXPECT_EQ(0x11223344u + v, ReadWord(out.data(), v * 9 + 6));
        EXPECT_EQ(0x7FC00001u, ReadWord(out.data(), v * 9 + 7));
        EXPECT_EQ(0xDEADBEEFu - v, ReadWord(out.data(), v * 9 + 8));
    }
}

TEST(BatchVertexTransform, TangentSignIsKept)
{
    SourceMesh mesh(1, 40);
    mesh.SetFloats(0, 12, {0.0f, 0.0f, 1.0f});
    mesh.SetFloats(0, 24, {1.0f, 0.0f, 0.0f, -1.0f});
    const BatchVertexSource source{mesh.bytes.data(), mesh.stride, 12, 24};
    // The tangent's x of 1 doubles under the plain matrix and halves under the inverse-transpose,
    // but w must come out as -1 either way. With position and normal ahead of it, the tangent
    // starts at float 6 and its w is float 9.
    for (uint32_t flags : {0u, uint32_t(kBatchInverseTranspose)})
    {
        const std::vector<uint8_t> out = Transform(ScaleMatrix(2.0f, 1.0f, 1.0f), 1, source, flags);
        ASSERT_EQ(40u, out.size());
        EXPECT_FLOAT_EQ(flags == 0 ? 2.0f : 0.5f, ReadFloat(out.data(), 6));
        EXPECT_EQ(-1.0f, ReadFloat(out.data(), 9));
    }
}

TEST(BatchVertexTransform, SynthesisedChannelsComeInChannelOrder)
{
    SourceMesh mesh(1, 16);
    mesh.SetFloats(0, 0, {1.0f, 1.0f, 1.0f});
    mesh.SetWord(0, 12, 0xABCDEF01u);
    Matrix4x4f m = ScaleMatrix(3.0f, 1.0f, 1.0f);
    // The translation moves the position's y to 1 + 5 = 6 but must not reach the directions, which
    // is why the tangent's y is checked to be 0.
    m.SetPosition(Vector3f(0.0f, 5.0f, 0.0f));
    const BatchVertexSource source{mesh.bytes.data(), mesh.stride, -1, -1, mesh.bytes.data() + 12, 4, mesh.stride};
    const uint32_t all = kBatchWriteNormal | kBatchWriteWhiteColor | kBatchWriteZeroUV | kBatchWriteTangent;
    const std::vector<uint8_t> out = Transform(m, 1, source, all);
    // Position, normal, colour, zero UV, extras and tangent, in that order. In words they start at
    // 0, 3, 6, 7, 9 and 10, which are the indices read below.
    ASSERT_EQ(12u + 12 + 4 + 8 + 4 + 16, out.size());
    EXPECT_FLOAT_EQ(3.0f, ReadFloat(out.data(), 0));
    EXPECT_FLOAT_EQ(6.0f, ReadFloat(out.data(), 1));
    EXPECT_FLOAT_EQ(1.0f, ReadFloat(out.data(), 5)); // normal = z axis
    EXPECT_EQ(0xFFFFFFFFu, ReadWord(out.data(), 6));
    EXPECT_EQ(0u, ReadWord(out.data(), 7));
    EXPECT_EQ(0u, ReadWord(out.data(), 8));
    EXPECT_EQ(0xABCDEF01u, ReadWord(out.data(), 9));
    EXPECT_FLOAT_EQ(3.0f, ReadFloat(out.data(), 10)); // tangent = x axis, w = 1
    EXPECT_FLOAT_EQ(0.0f, ReadFloat(out.data(), 11));
    EXPECT_FLOAT_EQ(1.0f, ReadFloat(out.data(), 13));
}

// The specialised loops against the general path on random data, for every channel combination and extra
// word count they take, with strides wider than the vertex and with a tangent alone.
TEST(BatchVertexTransform, FastPathsGiveTheGeneralPathsBytes)
{
    // The fixed seed repeats the same meshes on each run, so a failure can be reproduced.
    std::mt19937 random(1234);
    std::uniform_real_distribution<float> value(-50.0f, 50.0f);
    std::uniform_int_distribution<uint32_t> word;
    struct Combination
    {
        bool normal;
        bool tangent;
    };
    const Combination combinations[] = {{false, false}, {true, false}, {true, true}, {false, true}};
    for (const Combination& c : combinations)
        for (uint32_t extraWords = 0; extraWords <= 6; ++extraWords)
            for (uint32_t padding : {0u, 4u, 12u})
            {
                const int32_t normalOffset = c.normal ? 12 : -1;
                // The source layout is position, optional normal, extras, optional tangent,
                // padding. With both directions, three extra words and 4 bytes of padding, the
                // extras start at 24, the tangent at 36, and the stride is 24 + 12 + 16 + 4 = 56.
                const uint32_t extraOffset = c.normal ? 24 : 12;
                const int32_t tangentOffset = c.tangent ? int32_t(extraOffset + 4 * extraWords) : -1;
                const uint32_t stride = extraOffset + 4 * extraWords + (c.tangent ? 16 : 0) + padding;
                // Between 1 and 40 vertices, so loops that might handle several at a time also
                // meet odd counts and leftovers.
                const uint32_t vertexCount = 1 + word(random) % 40;
                SourceMesh mesh(vertexCount, stride);
                // Fills the whole buffer, padding included, with finite floats. Reading a field
                // from the wrong offset then gives a different value rather than a harmless zero.
                for (size_t i = 0; i + 4 <= mesh.bytes.size(); i += 4)
                {
                    const float f = value(random);
                    std::memcpy(mesh.bytes.data() + i, &f, 4);
                }
                // The extras are overwritten with arbitrary bit patterns, which may be NaNs,
                // because they have to pass through as plain words.
                for (uint32_t v = 0; v < vertexCount; ++v)
                    for (uint32_t w = 0; w < extraWords; ++w)
                        mesh.SetWord(v, extraOffset + 4 * w, word(random));
                Matrix4x4f m;
                for (float& element : m.m_Data)
                    element = value(random);
                const BatchVertexSource source{mesh.bytes.data(),
                                               stride,
                                               normalOffset,
                                               tangentOffset,
                                               extraWords != 0 ? mesh.bytes.data() + extraOffset : nullptr,
                                               4 * extraWords,
                                               stride};
                const std::vector<uint8_t> fast = Transform(m, vertexCount, source, 0);
                const std::vector<uint8_t> general = Transform(m, vertexCount, source, 0, true);
                // The sizes must agree before memcmp, which reads the same number of bytes from
                // both buffers. Comparing bytes is stricter than comparing floats: 0 and -0 count
                // as different.
                ASSERT_EQ(general.size(), fast.size());
                EXPECT_EQ(0, std::memcmp(general.data(), fast.data(), fast.size()))
                    << "normal " << c.normal << " tangent " << c.tangent << " extra words " << extraWords << " padding "
                    << padding;
            }
}
} // namespace
