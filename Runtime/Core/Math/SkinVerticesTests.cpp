/*
 * Tests all nine skinning routines through one table, so each check runs over every layout and
 * bone count. Adapters convert four-bone influences to what the one- and two-bone routines take.
 * Random fixtures supply bones, influences and packed vertices, and a plain scalar blend supplies
 * the expected result. Output buffers sit between guard bytes to reveal writes outside the range.
 * Further tests cover in-place use, unnormalised weights and the empty range.
 */
#include "Runtime/Core/Math/SkinVertices.h"

#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Math/MathTestUtilities.h"
#include "Runtime/Core/Math/Matrix4x4f.h"

namespace
{
constexpr uint8_t kGuardByte = 0xCD;
// Wider than one 16-byte store, so a vector store that starts at the end of the output still lands
// inside the guard.
constexpr size_t kGuardBytes = 32;
constexpr int kBoneCount = 6;

// Every routine as one signature: four-bone influences, of which the one- and two-bone routines read
// the first indices and weights.
struct Routine
{
    const char* name;
    // How many influence slots count; Blend uses it to build the expected matrix.
    int bones;
    bool normal;
    bool tangent;
    void (*run)(const Matrix4x4f*, const void*, const void*, const BoneInfluence4*, void*);
};

// Adapts a one-bone routine to the common signature by keeping only the first index of each
// influence. kStride must match the routine's record size, since it determines how many indices
// are copied.
template <void (*kFunction)(const Matrix4x4f*, const void*, const void*, const uint32_t*, void*), int kStride>
void RunOneBone(const Matrix4x4f* bones, const void* begin, const void* end, const BoneInfluence4* influences,
                void* out)
{
    const size_t count = size_t(static_cast<const uint8_t*>(end) - static_cast<const uint8_t*>(begin)) / kStride;
    std::vector<uint32_t> indices(count);
    for (size_t i = 0; i < count; ++i)
        indices[i] = influences[i].boneIndex[0];
    kFunction(bones, begin, end, indices.data(), out);
}

// As RunOneBone, but keeps the first two weights and indices. The weights are copied unchanged, so
// their sum need not be 1.
template <void (*kFunction)(const Matrix4x4f*, const void*, const void*, const BoneInfluence2*, void*), int kStride>
void RunTwoBones(const Matrix4x4f* bones, const void* begin, const void* end, const BoneInfluence4* influences,
                 void* out)
{
    const size_t count = size_t(static_cast<const uint8_t*>(end) - static_cast<const uint8_t*>(begin)) / kStride;
    std::vector<BoneInfluence2> two(count);
    for (size_t i = 0; i < count; ++i)
        two[i] = {{influences[i].weight[0], influences[i].weight[1]},
                  {influences[i].boneIndex[0], influences[i].boneIndex[1]}};
    kFunction(bones, begin, end, two.data(), out);
}

// The order matters: WeightsAreUsedAsStored picks entries 2, 5 and 8 as the position, normal and
// tangent routines for one, two and four bones.
const Routine kRoutines[] = {
    {"SkinPosition1", 1, false, false, RunOneBone<SkinPosition1, 12>},
    {"SkinPositionNormal1", 1, true, false, RunOneBone<SkinPositionNormal1, 24>},
    {"SkinPositionNormalTangent1", 1, true, true, RunOneBone<SkinPositionNormalTangent1, 40>},
    {"SkinPosition2", 2, false, false, RunTwoBones<SkinPosition2, 12>},
    {"SkinPositionNormal2", 2, true, false, RunTwoBones<SkinPositionNormal2, 24>},
    {"SkinPositionNormalTangent2", 2, true, true, RunTwoBones<SkinPositionNormalTangent2, 40>},
    {"SkinPosition4", 4, false, false, SkinPosition4},
    {"SkinPositionNormal4", 4, true, false, SkinPositionNormal4},
    {"SkinPositionNormalTangent4", 4, true, true, SkinPositionNormalTangent4},
};

// Gives 12, 24 or 40, worked out apart from the routines' own stride.
int StrideOf(const Routine& r)
{
    return 12 + (r.normal ? 12 : 0) + (r.tangent ? 16 : 0);
}

// The scalar reference for BlendBones: sums all sixteen elements over the first boneCount slots.
// It adds into b, so it relies on a default-constructed matrix being zero.
Matrix4x4f Blend(const Matrix4x4f* bones, const BoneInfluence4& influence, int boneCount)
{
    Matrix4x4f b;
    for (int k = 0; k < boneCount; ++k)
    {
        for (int e = 0; e < 16; ++e)
        {
            // A single bone is taken whole, whatever its stored weight.
            const float weight = boneCount == 1 ? 1.0f : influence.weight[k];
            b.m_Data[e] += weight * bones[influence.boneIndex[k]].m_Data[e];
        }
    }
    return b;
}

struct Fixture
{
    std::vector<Matrix4x4f> bones;
    std::vector<BoneInfluence4> influences;
    std::vector<uint8_t> input;
};

// Builds random bones, one influence per vertex and packed input records for the layout of r.
Fixture MakeFixture(const Routine& r, int count, MathRandom& random)
{
    Fixture f;
    for (int i = 0; i < kBoneCount; ++i)
    {
        Matrix4x4f m;
        f.bones.push_back(m.SetTRS(random.InRange(-3.0f, 3.0f), random.Rotation(), random.InRange(0.5f, 1.5f)));
    }
    for (int i = 0; i < count; ++i)
    {
        BoneInfluence4 influence;
        for (int k = 0; k < 4; ++k)
        {
            // Four weights add up to anything from 0 to about 2, so a routine that renormalised
            // them would not match Blend.
            influence.weight[k] = random.Range(0.0f, 0.5f);
            // The upper bound of 5.99 truncates to 5 at most, which keeps each index within the
            // six bones.
            influence.boneIndex[k] = uint32_t(random.Range(0.0f, kBoneCount - 0.01f));
        }
        f.influences.push_back(influence);
    }
    const int stride = StrideOf(r);
    f.input.resize(size_t(stride) * count);
    for (int i = 0; i < count; ++i)
    {
        uint8_t* record = f.input.data() + size_t(stride) * i;
        const Vector3f p = random.InRange(-2.0f, 2.0f), n = random.UnitVector();
        // The sign in w alternates, -1 for even vertices and 1 for odd ones, so a constant w in
        // the output would be noticed.
        const Vector4f t(random.UnitVector(), i % 2 ? 1.0f : -1.0f);
        // Records are raw bytes at packed offsets, so elements are copied in and not written
        // through typed pointers.
        std::memcpy(record, &p, 12);
        if (r.normal)
            std::memcpy(record + 12, &n, 12);
        if (r.tangent)
            std::memcpy(record + 24, &t, 16);
    }
    return f;
}

// The payload starts kGuardBytes into the buffer, with an equal guard behind it; callers must add
// that offset themselves.
std::vector<uint8_t> Guarded(size_t size)
{
    return std::vector<uint8_t>(size + 2 * kGuardBytes, kGuardByte);
}

bool GuardsIntact(const std::vector<uint8_t>& buffer)
{
    // Index of the first byte of the rear guard. For Guarded(0) it is 32, so the two guards touch.
    const size_t end = buffer.size() - kGuardBytes;
    for (size_t i = 0; i < kGuardBytes; ++i)
    {
        if (buffer[i] != kGuardByte || buffer[end + i] != kGuardByte)
            return false;
    }
    return true;
}

Vector3f ReadVector3(const uint8_t* p)
{
    Vector3f v;
    std::memcpy(&v, p, 12);
    return v;
}
} // namespace

// Compares each routine with the scalar reference for one, two and nine vertices. The guards are
// checked first, then every element at its offset in the record.
TEST(SkinVertices, EveryRoutineBlendsItsBonesAndWritesExactlyItsStride)
{
    MathRandom random;
    for (const Routine& r : kRoutines)
    {
        for (int count : {1, 2, 9})
        {
            const Fixture f = MakeFixture(r, count, random);
            std::vector<uint8_t> output = Guarded(f.input.size());
            r.run(f.bones.data(), f.input.data(), f.input.data() + f.input.size(), f.influences.data(),
                  output.data() + kGuardBytes);
            EXPECT_TRUE(GuardsIntact(output)) << r.name << ", count " << count;

            const int stride = StrideOf(r);
            for (int i = 0; i < count; ++i)
            {
                const Matrix4x4f b = Blend(f.bones.data(), f.influences[size_t(i)], r.bones);
                const uint8_t* in = f.input.data() + size_t(stride) * i;
                const uint8_t* out = output.data() + kGuardBytes + size_t(stride) * i;
                // A tolerance is needed because the routine and the reference may round
                // differently.
                EXPECT_TRUE(VectorsNear(b.MultiplyPoint3(ReadVector3(in)), ReadVector3(out), 1e-5f)) << r.name;
                if (r.normal)
                {
                    EXPECT_TRUE(VectorsNear(b.MultiplyVector3(ReadVector3(in + 12)), ReadVector3(out + 12), 1e-5f))
                        << r.name;
                }
                if (r.tangent)
                {
                    EXPECT_TRUE(VectorsNear(b.MultiplyVector3(ReadVector3(in + 24)), ReadVector3(out + 24), 1e-5f))
                        << r.name;
                    // The tangent's w sits at 24 + 12 = 36 and is copied, so its bytes must match
                    // exactly.
                    EXPECT_EQ(std::memcmp(in + 36, out + 36, 4), 0) << r.name;
                }
            }
        }
    }
}

// Runs each routine twice on the same data, once into a separate buffer and once over its own
// input. A store that spilled into a vertex not yet read would make the two differ.
TEST(SkinVertices, InPlaceMatchesSeparateOutput)
{
    MathRandom random;
    for (const Routine& r : kRoutines)
    {
        const Fixture f = MakeFixture(r, 6, random);
        std::vector<uint8_t> separate(f.input.size());
        r.run(f.bones.data(), f.input.data(), f.input.data() + f.input.size(), f.influences.data(), separate.data());

        std::vector<uint8_t> inPlace = Guarded(f.input.size());
        uint8_t* data = inPlace.data() + kGuardBytes;
        std::memcpy(data, f.input.data(), f.input.size());
        r.run(f.bones.data(), data, data + f.input.size(), f.influences.data(), data);
        // Both runs do the same arithmetic on the same values, so the bytes are compared without a
        // tolerance.
        EXPECT_EQ(std::memcmp(separate.data(), data, f.input.size()), 0) << r.name;
        EXPECT_TRUE(GuardsIntact(inPlace)) << r.name;
    }
}

// Uses the 40-byte layout throughout, so one fixture can feed the one-, two- and four-bone
// routines.
TEST(SkinVertices, WeightsAreUsedAsStored)
{
    MathRandom random;
    const Routine& one = kRoutines[2];
    const Routine& two = kRoutines[5];
    const Routine& four = kRoutines[8];
    Fixture f = MakeFixture(four, 4, random);
    std::vector<uint8_t> expected(f.input.size()), actual(f.input.size());
    const uint8_t* begin = f.input.data();
    const uint8_t* end = begin + f.input.size();

    // Weights 1 and 0 (and 1, 0, 0, 0) reproduce the first bone alone.
    for (BoneInfluence4& influence : f.influences)
    {
        influence.weight[0] = 1.0f;
        influence.weight[1] = influence.weight[2] = influence.weight[3] = 0.0f;
    }
    one.run(f.bones.data(), begin, end, f.influences.data(), expected.data());
    two.run(f.bones.data(), begin, end, f.influences.data(), actual.data());
    // Multiplying by 1, and adding finite values multiplied by 0, loses no precision, so the blend
    // should equal the single bone byte for byte.
    EXPECT_EQ(std::memcmp(expected.data(), actual.data(), expected.size()), 0);
    four.run(f.bones.data(), begin, end, f.influences.data(), actual.data());
    EXPECT_EQ(std::memcmp(expected.data(), actual.data(), expected.size()), 0);

    // Weights 1 and 1 on one bone double every transformed element; the tangent sign stays.
    for (BoneInfluence4& influence : f.influences)
    {
        // weight[0] is still 1 from the loop above, so the sum is 2 and the blended matrix is
        // twice the bone's.
        influence.weight[1] = 1.0f;
        influence.boneIndex[1] = influence.boneIndex[0];
    }
    two.run(f.bones.data(), begin, end, f.influences.data(), actual.data());
    for (size_t v = 0; v < f.influences.size(); ++v)
    {
        // The nine floats are position, normal and tangent xyz. The position doubles as well
        // because its translation is scaled with the rest and there is no division by w.
        for (int element = 0; element < 9; ++element)
        {
            float single, doubled;
            std::memcpy(&single, expected.data() + v * 40 + element * 4, 4);
            std::memcpy(&doubled, actual.data() + v * 40 + element * 4, 4);
            EXPECT_FLOAT_EQ(doubled, 2.0f * single);
        }
        // expected still holds the one-bone result, whose w is the input's.
        EXPECT_EQ(std::memcmp(expected.data() + v * 40 + 36, actual.data() + v * 40 + 36, 4), 0);
    }
}

TEST(SkinVertices, EmptyRangeWritesNothing)
{
    const Matrix4x4f bone = Matrix4x4f::identity;
    const BoneInfluence4 influence = {{1, 0, 0, 0}, {0, 0, 0, 0}};
    std::vector<uint8_t> input(40, 0);
    // With no payload the output pointer is the first byte of the rear guard, so writing even one
    // vertex would be caught.
    std::vector<uint8_t> output = Guarded(0);
    // The same pointer as start and end makes the vertex count 0, although a full 40-byte record
    // lies behind it.
    SkinPositionNormalTangent4(&bone, input.data(), input.data(), &influence, output.data() + kGuardBytes);
    EXPECT_TRUE(GuardsIntact(output));
}
