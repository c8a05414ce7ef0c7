/*
 * Runs the functions of TransformVerticesTable and the three sprite functions on random records
 * and compares the results with Matrix4x4f's own multiplications. StreamLayout works out the
 * element offsets, MakeInput fills records from them, and RunMember turns them into a call through
 * the table. Outputs sit in a GuardedBuffer sized to the exact result, so a store that spills past
 * the last vertex changes a guard byte. Input records share the output's element order, which lets
 * one set of offsets serve both sides and makes in-place runs possible.
 */
#include "Runtime/Core/Math/TransformVertices.h"

#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Math/MathTestUtilities.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/QuaternionMath.h"

namespace
{
constexpr uint8_t kTransformGuardByte = 0xCD;
// Wider than a 16-byte store, so a spill of a few bytes, or of one whole store, still lands inside
// the guard.
constexpr size_t kTransformGuardBytes = 32;

// An output area with guard bytes on both sides.
class GuardedBuffer
{
public:
    // The whole allocation starts as guard bytes, including the middle, which the function under
    // test is expected to overwrite.
    explicit GuardedBuffer(size_t size) : m_Size(size), m_Bytes(kTransformGuardBytes * 2 + size, kTransformGuardByte) {}
    uint8_t* Data() { return m_Bytes.data() + kTransformGuardBytes; }
    const uint8_t* Data() const { return m_Bytes.data() + kTransformGuardBytes; }
    // Checks both guards in one pass; the rear one starts at 32 + m_Size, directly after the
    // usable area. A stray write that happens to store the guard value itself goes unnoticed.
    bool GuardsIntact() const
    {
        for (size_t i = 0; i < kTransformGuardBytes; ++i)
        {
            if (m_Bytes[i] != kTransformGuardByte || m_Bytes[kTransformGuardBytes + m_Size + i] != kTransformGuardByte)
                return false;
        }
        return true;
    }

private:
    size_t m_Size;
    std::vector<uint8_t> m_Bytes;
};

Vector3f ReadTransformedVector3(const uint8_t* p)
{
    // Copied rather than cast, since a byte buffer holds no Vector3f object and the offset need
    // not suit its alignment.
    Vector3f v;
    std::memcpy(&v, p, sizeof(v));
    return v;
}

Vector4f ReadVector4(const uint8_t* p)
{
    Vector4f v;
    std::memcpy(&v, p, sizeof(v));
    return v;
}

void Write(uint8_t* p, const void* value, size_t size)
{
    std::memcpy(p, value, size);
}

// Where each element sits in an input record of one table member's layout.
struct StreamLayout
{
    int kind;
    int extraBytes;
    int outputStride;
    int normalOffset;
    int extraOffset;
    int tangentOffset;

    // Kind 2 with 8 extra bytes gives normal at 12, extra at 24, tangent at 32 and a stride of 48.
    // Offsets are filled in even for elements the kind lacks, so HasNormal and HasTangent must be
    // asked before using them. tangentOffset reads extraOffset, which therefore has to stay
    // declared before it.
    StreamLayout(int inKind, int inExtraBytes)
        : kind(inKind), extraBytes(inExtraBytes), outputStride(GetTransformVerticesOutputStride(inKind, inExtraBytes)),
          normalOffset(12), extraOffset(inKind >= kTransformVerticesPositionNormal ? 24 : 12),
          tangentOffset(extraOffset + inExtraBytes)
    {
    }
    bool HasNormal() const { return kind >= kTransformVerticesPositionNormal; }
    bool HasTangent() const { return kind == kTransformVerticesPositionNormalTangent; }
};

// Input records laid out like the output (so the same buffer can be transformed in place), each
// followed by `padding` bytes. Sized exactly, so an overrun shows under the address sanitizer.
std::vector<uint8_t> MakeInput(const StreamLayout& layout, int count, int padding, MathRandom& random)
{
    // Padding widens only the input stride; the output stays packed.
    const int stride = layout.outputStride + padding;
    std::vector<uint8_t> input(size_t(stride) * count);
    for (int i = 0; i < count; ++i)
    {
        uint8_t* record = input.data() + size_t(stride) * i;
        const Vector3f position = random.InRange(-10.0f, 10.0f);
        Write(record, &position, sizeof(position));
        if (layout.HasNormal())
        {
            const Vector3f normal = random.UnitVector();
            Write(record + layout.normalOffset, &normal, sizeof(normal));
        }
        // Arbitrary bytes, because the extra block has to be copied as it is and not treated as
        // numbers.
        for (int b = 0; b < layout.extraBytes; ++b)
            record[layout.extraOffset + b] = uint8_t(random.Range(0.0f, 255.0f));
        if (layout.HasTangent())
        {
            // The sign alternates from record to record, starting at -1, so a constant w or one
            // taken from a neighbouring record is caught once there are two records.
            const Vector4f tangent(random.UnitVector(), i % 2 ? 1.0f : -1.0f);
            Write(record + layout.tangentOffset, &tangent, sizeof(tangent));
        }
        // A filler different from the guard byte. It belongs to no element, so it should never
        // reach the output.
        for (int b = 0; b < padding; ++b)
            record[layout.outputStride + b] = 0xEE;
    }
    return input;
}

// Calls the table entry for the layout. The extra and tangent streams point into the same records
// as the input, offset to their element, which is why one stride fits them all.
void RunMember(const StreamLayout& layout, const Matrix4x4f& matrix, const uint8_t* input, int count, int padding,
               uint8_t* output)
{
    const int stride = layout.outputStride + padding;
    // Streams the layout does not have are passed as null, so this also checks that the entry
    // leaves them alone.
    TransformVerticesTable[GetTransformVerticesIndex(layout.kind, layout.extraBytes)](
        input, input + size_t(stride) * count, layout.extraBytes > 0 ? input + layout.extraOffset : nullptr, matrix,
        output, stride, layout.HasTangent() ? input + layout.tangentOffset : nullptr);
}

Matrix4x4f SomeTransform(MathRandom& random)
{
    Matrix4x4f m;
    // Rotation, translation and scale together: translation must affect positions but not normals
    // or tangents, and scale makes a renormalised direction differ from the expected one.
    m.SetTRS(random.InRange(-5.0f, 5.0f), random.Rotation(), random.InRange(0.5f, 2.0f));
    return m;
}

// Three kinds with six extra sizes each, 0 to 20 in steps of 4, give 18 layouts, one for each
// table entry.
std::vector<StreamLayout> AllLayouts()
{
    std::vector<StreamLayout> layouts;
    for (int kind = 0; kind < 3; ++kind)
    {
        for (int extra = 0; extra <= kTransformVerticesMaxExtraBytes; extra += 4)
            layouts.emplace_back(kind, extra);
    }
    return layouts;
}

std::string Describe(const StreamLayout& layout)
{
    return "kind " + std::to_string(layout.kind) + ", extra " + std::to_string(layout.extraBytes);
}
} // namespace

TEST(TransformVertices, TableStridesAndIndices)
{
    // 8 / 4 + 6 * 1 = 8.
    EXPECT_EQ(GetTransformVerticesIndex(kTransformVerticesPositionNormal, 8), 8);
    // 20 / 4 + 6 * 2 = 17, the last slot of the table.
    EXPECT_EQ(GetTransformVerticesIndex(kTransformVerticesPositionNormalTangent, 20), 17);
    EXPECT_EQ(GetTransformVerticesOutputStride(kTransformVerticesPosition, 20), 32);
    EXPECT_EQ(GetTransformVerticesOutputStride(kTransformVerticesPositionNormal, 0), 24);
    EXPECT_EQ(GetTransformVerticesOutputStride(kTransformVerticesPositionNormalTangent, 0), 40);
    // 12 + 12 + 20 + 16 = 60, the widest output vertex.
    EXPECT_EQ(GetTransformVerticesOutputStride(kTransformVerticesPositionNormalTangent, 20), 60);
}

TEST(TransformVertices, EveryMemberTransformsItsLayoutAndWritesExactlyItsStride)
{
    MathRandom random;
    for (const StreamLayout& layout : AllLayouts())
    {
        // A single vertex is both first and last; the larger counts add vertices whose spilled
        // lanes must be covered by the elements that follow.
        for (int count : {1, 2, 7})
        {
            // Makes the input and output strides differ, so advancing either pointer by the
            // other's stride moves later vertices to the wrong place.
            const int padding = 8;
            const int stride = layout.outputStride + padding;
            const Matrix4x4f m = SomeTransform(random);
            const std::vector<uint8_t> input = MakeInput(layout, count, padding, random);
            GuardedBuffer output(size_t(layout.outputStride) * count);
            RunMember(layout, m, input.data(), count, padding, output.Data());

            EXPECT_TRUE(output.GuardsIntact()) << Describe(layout) << ", count " << count;
            for (int i = 0; i < count; ++i)
            {
                const uint8_t* in = input.data() + size_t(stride) * i;
                const uint8_t* out = output.Data() + size_t(layout.outputStride) * i;
                EXPECT_TRUE(
                    VectorsNear(m.MultiplyPoint3(ReadTransformedVector3(in)), ReadTransformedVector3(out), 1e-4f))
                    << Describe(layout);
                if (layout.HasNormal())
                {
                    EXPECT_TRUE(VectorsNear(m.MultiplyVector3(ReadTransformedVector3(in + 12)),
                                            ReadTransformedVector3(out + 12), 1e-5f))
                        << Describe(layout);
                }
                // With no extra block this compares zero bytes and passes.
                EXPECT_EQ(std::memcmp(in + layout.extraOffset, out + layout.extraOffset, layout.extraBytes), 0)
                    << Describe(layout);
                if (layout.HasTangent())
                {
                    const Vector4f t = ReadVector4(in + layout.tangentOffset);
                    const Vector4f result = ReadVector4(out + layout.tangentOffset);
                    EXPECT_TRUE(VectorsNear(m.MultiplyVector3(t.xyz()), result.xyz(), 1e-5f)) << Describe(layout);
                    // Compared exactly, since w is copied and not computed.
                    EXPECT_EQ(result.w, t.w) << Describe(layout);
                }
            }
        }
    }
}

TEST(TransformVertices, InPlaceMatchesSeparateOutput)
{
    MathRandom random;
    for (const StreamLayout& layout : AllLayouts())
    {
        // The records have no padding, so input and output strides are equal and the output may
        // overlay the input.
        const int count = 5;
        const Matrix4x4f m = SomeTransform(random);
        const std::vector<uint8_t> input = MakeInput(layout, count, 0, random);
        GuardedBuffer separate(input.size());
        RunMember(layout, m, input.data(), count, 0, separate.Data());

        GuardedBuffer inPlace(input.size());
        std::memcpy(inPlace.Data(), input.data(), input.size());
        // Source and destination are the same memory here; a store made before the record was
        // fully read would change the result.
        RunMember(layout, m, inPlace.Data(), count, 0, inPlace.Data());

        // Bytes can be compared without a tolerance because both runs do the same arithmetic on
        // the same values.
        EXPECT_EQ(std::memcmp(separate.Data(), inPlace.Data(), input.size()), 0) << Describe(layout);
        EXPECT_TRUE(inPlace.GuardsIntact()) << Describe(layout);
    }
}

TEST(TransformVertices, IdentityReproducesStreamsExactly)
{
    MathRandom random;
    for (const StreamLayout& layout : AllLayouts())
    {
        const int count = 4;
        const std::vector<uint8_t> input = MakeInput(layout, count, 0, random);
        GuardedBuffer output(input.size());
        RunMember(layout, Matrix4x4f::identity, input.data(), count, 0, output.Data());
        // Every element size is a multiple of 4, so stepping by 4 visits each float, and each word
        // of the extra block, exactly once.
        for (size_t i = 0; i < input.size(); i += 4)
        {
            float expected, actual;
            std::memcpy(&expected, input.data() + i, 4);
            std::memcpy(&actual, output.Data() + i, 4);
            // Float comparison: a -0 may come out as +0. Extra bytes are random, so compare bits too
            // where the float comparison cannot decide (NaN patterns).
            EXPECT_TRUE(expected == actual || std::memcmp(input.data() + i, output.Data() + i, 4) == 0)
                << Describe(layout) << ", byte " << i;
        }
    }
}

TEST(TransformVertices, TangentSignSurvivesMirroringAndNormalsAreNotRenormalised)
{
    // With no extra block the tangent follows the normal directly, at offset 24.
    const StreamLayout layout(kTransformVerticesPositionNormalTangent, 0);
    std::vector<uint8_t> input(size_t(layout.outputStride));
    const Vector3f position(1, 2, 3), normal(0, 1, 0);
    const Vector4f tangent(1, 0, 0, -1);
    Write(input.data(), &position, 12);
    Write(input.data() + 12, &normal, 12);
    Write(input.data() + 24, &tangent, 16);

    Matrix4x4f mirror;
    mirror.SetScale(Vector3f(-1, 1, 1));
    GuardedBuffer output(input.size());
    RunMember(layout, mirror, input.data(), 1, 0, output.Data());
    // The mirror flips the tangent's x from 1 to -1, while w keeps the -1 it came in with.
    EXPECT_EQ(ReadVector4(output.Data() + 24), Vector4f(-1, 0, 0, -1));

    Matrix4x4f doubled;
    doubled.SetScale(Vector3f(2, 2, 2));
    // Reuses the output; the single 40-byte vertex is overwritten completely.
    RunMember(layout, doubled, input.data(), 1, 0, output.Data());
    // A unit normal scaled by 2 keeps length 2.
    EXPECT_EQ(ReadTransformedVector3(output.Data() + 12), Vector3f(0, 2, 0));
    EXPECT_EQ(ReadTransformedVector3(output.Data()), Vector3f(2, 4, 6));
    EXPECT_TRUE(output.GuardsIntact());
}

TEST(TransformVertices, EmptyRangeWritesNothing)
{
    const StreamLayout layout(kTransformVerticesPositionNormal, 4);
    const std::vector<uint8_t> input(size_t(layout.outputStride), 0);
    // With no usable bytes, Data() points straight at the rear guard, so even one written byte is
    // detected.
    GuardedBuffer output(0);
    // Start and end are equal although a full 28-byte record is there, so only the empty range can
    // stop the function from writing.
    TransformVerticesTable[GetTransformVerticesIndex(layout.kind, layout.extraBytes)](
        input.data(), input.data(), input.data() + 24, Matrix4x4f::identity, output.Data(), layout.outputStride,
        nullptr);
    EXPECT_TRUE(output.GuardsIntact());
}

TEST(TransformSpriteVertices, LayoutsNormalsTangentsAndColour)
{
    // One row per sprite function: its output stride and which optional elements the checks below
    // should expect.
    struct Case
    {
        const char* name;
        void (*function)(const void*, const void*, const Matrix4x4f&, void*, uint32_t);
        int stride;
        bool normal;
        bool tangent;
    };
    const Case cases[] = {
        {"plain", TransformSpriteVertices, 24, false, false},
        {"normal", TransformSpriteVerticesNormal, 36, true, false},
        {"normal and tangent", TransformSpriteVerticesNormalTangent, 52, true, true},
    };
    MathRandom random;
    // Four different bytes, so a reordered or shifted colour does not compare equal.
    const uint32_t colour = 0x11223344u;
    for (const Case& c : cases)
    {
        for (int count : {1, 3})
        {
            const Matrix4x4f m = SomeTransform(random);
            std::vector<uint8_t> input(size_t(20) * count);
            for (int i = 0; i < count; ++i)
            {
                const Vector3f p = random.InRange(-3.0f, 3.0f);
                const float uv[2] = {random.Range(0.0f, 1.0f), random.Range(0.0f, 1.0f)};
                Write(input.data() + 20 * i, &p, 12);
                Write(input.data() + 20 * i + 12, uv, 8);
            }
            // Sized to the exact output, so the last vertex's final store is checked against the
            // guard.
            GuardedBuffer output(size_t(c.stride) * count);
            c.function(input.data(), input.data() + input.size(), m, output.Data(), colour);
            EXPECT_TRUE(output.GuardsIntact()) << c.name;

            for (int i = 0; i < count; ++i)
            {
                const uint8_t* in = input.data() + 20 * i;
                const uint8_t* out = output.Data() + size_t(c.stride) * i;
                EXPECT_TRUE(
                    VectorsNear(m.MultiplyPoint3(ReadTransformedVector3(in)), ReadTransformedVector3(out), 1e-4f))
                    << c.name;
                // Walks the output as it is packed. Without a normal the colour is at 12 and the
                // texture coordinate at 16; with one they move to 24 and 28, and a tangent follows
                // at 36.
                size_t offset = 12;
                if (c.normal)
                {
                    // Exact comparison works because the normal is the negated axis, with no other
                    // arithmetic or normalising.
                    EXPECT_EQ(ReadTransformedVector3(out + offset), -m.GetAxisZ()) << c.name;
                    offset += 12;
                }
                uint32_t written;
                std::memcpy(&written, out + offset, 4);
                EXPECT_EQ(written, colour) << c.name;
                EXPECT_EQ(std::memcmp(out + offset + 4, in + 12, 8), 0) << c.name;
                // Skips 4 bytes of colour and 8 of texture coordinate.
                offset += 12;
                if (c.tangent)
                {
                    EXPECT_EQ(ReadVector4(out + offset), Vector4f(m.GetAxisX(), -1.0f)) << c.name;
                }
            }
        }
    }
}
