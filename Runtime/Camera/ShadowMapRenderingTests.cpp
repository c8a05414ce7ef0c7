/*
 * Checks the arithmetic that shadow drawing relies on, without creating a graphics device: bias
 * factors, the flag test for the normal bias, the division of casters among commands and the bit
 * layout of the sort key. Most tests run a table of cases through one function and stream the
 * inputs into the failure message, so a failing row can be identified. The bias tests start from a
 * header that meets every soft-shadow condition and change what the case needs. The sort-key tests
 * build small nodes and view them through a fixed camera.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/ShadowMapJobHeader.h"
#include "Runtime/Camera/ShadowMapRendering.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/BaseRenderer.h"

namespace
{
// A header whose light, build, quality level and cascades all allow soft shadows.
struct SoftHeader
{
    // Members are initialised in declaration order, so the light exists by the time the header
    // binds to it. The header's constructor takes a reference of its own on the light.
    SoftHeader() : light(VANTO_NEW(SharedLightData, kMemTest)(kMemTest)), header(*light, cull, nullptr)
    {
        MakeSoft(header);
    }
    // This body runs before the members are destroyed: the fixture's reference goes first, then
    // the header's destructor drops the one it took.
    ~SoftHeader() { light->Release(); }
    static void MakeSoft(ShadowMapJobHeader& header);

    // The light and the cull data have to stay declared above the header, whose constructor
    // receives both.
    SharedLightData* light;
    ShadowCullData cull;
    ShadowMapJobHeader header;
};

void SoftHeader::MakeSoft(ShadowMapJobHeader& header)
{
    // A value of 2 meets the condition; the hard-shadow case below writes 1 here, and likewise 1
    // to the quality level's setting.
    header.shadowType = 2;
    header.useCascades = true;
    header.buildHasShadows = true;
    header.buildHasSoftShadows = true;
    header.qualityShadowDistance = 50.0f;
    header.qualityShadows = 2;
    // The bias table further down expects multiples of this value: 0.05 plain and 0.1 doubled.
    header.shadowBias = 0.05f;
}

GraphicsCaps SoftCaps()
{
    GraphicsCaps caps;
    // 30 is the lowest level known here to pass, since the case with 29 must fail.
    caps.shaderCaps = 30;
    return caps;
}

// Each condition alone turns the soft normal-bias factor back to 1.
TEST(ShadowBiasTest, TheSoftNormalBiasFactorNeedsEveryCondition)
{
    // The temporary header lives until the end of the full expression, so the reference passed to
    // the call stays valid while it runs.
    EXPECT_EQ(2.5f, ShadowNormalBiasSoftScale(SoftHeader().header, SoftCaps()));
    struct Case
    {
        const char* what;
        // Lambdas without captures convert to this plain function pointer, so each row can carry
        // its own change.
        void (*spoil)(ShadowMapJobHeader&, GraphicsCaps&);
    };
    const Case cases[] = {
        {"hard shadows", [](ShadowMapJobHeader& h, GraphicsCaps&) { h.shadowType = 1; }},
        {"shader level 29", [](ShadowMapJobHeader&, GraphicsCaps& c) { c.shaderCaps = 29; }},
        {"soft shadows disabled", [](ShadowMapJobHeader&, GraphicsCaps& c) { c.disablesSoftShadows = true; }},
        {"no cascades", [](ShadowMapJobHeader& h, GraphicsCaps&) { h.useCascades = false; }},
        {"build without shadows", [](ShadowMapJobHeader& h, GraphicsCaps&) { h.buildHasShadows = false; }},
        {"build without soft", [](ShadowMapJobHeader& h, GraphicsCaps&) { h.buildHasSoftShadows = false; }},
        {"no distance", [](ShadowMapJobHeader& h, GraphicsCaps&) { h.qualityShadowDistance = 0.0f; }},
        {"quality hard only", [](ShadowMapJobHeader& h, GraphicsCaps&) { h.qualityShadows = 1; }},
    };
    for (const Case& c : cases)
    {
        // A fresh header and fresh caps for each row keep one spoiled condition from leaking into
        // the next, which would hide a condition that has no effect.
        SoftHeader soft;
        GraphicsCaps caps = SoftCaps();
        c.spoil(soft.header, caps);
        EXPECT_EQ(1.0f, ShadowNormalBiasSoftScale(soft.header, caps)) << c.what;
    }
}

// A spot light with reversed depth on a device that doubles the bias gets x = -2 × bias.
TEST(ShadowBiasTest, PointAndSpotBiasDoubleWhereTheDeviceAsksAndSpotsNegateWithReversedDepth)
{
    struct Case
    {
        bool doubled;
        bool reversed;
        float point;
        float spot;
    };
    const Case cases[] = {
        {false, false, 0.05f, 0.05f},
        {true, false, 0.1f, 0.1f},
        {false, true, 0.05f, -0.05f},
        {true, true, 0.1f, -0.1f},
    };
    for (const Case& c : cases)
    {
        SoftHeader soft;
        // The depth direction comes from the header and the doubling from the device caps, so the
        // four rows cover each combination. With both set, 0.05 becomes 0.1 for a point light and
        // -0.1 for a spot light.
        soft.header.reversedDepth = c.reversed;
        GraphicsCaps caps;
        caps.doublesShadowBias = c.doubled;
        EXPECT_FLOAT_EQ(c.point, PointShadowBias(soft.header, caps)) << c.doubled << c.reversed;
        EXPECT_FLOAT_EQ(c.spot, SpotShadowBias(soft.header, caps)) << c.doubled << c.reversed;
    }
}

// Renderers whose flag word holds 1 in bits 2-5 (trails, particle systems) cast without the normal bias; other
// bits of the word do not matter.
TEST(ShadowCasterNormalBiasTest, OnlyTheValueOneInBitsTwoToFiveDropsTheNormalBias)
{
    struct Case
    {
        uint32_t flags;
        bool skips;
    };
    // 0x4 puts 1 into bits 2-5 and drops the bias, while 0x8 puts 2 there and keeps it. The last
    // two rows add bits outside that field to show that the answer stays the same.
    const Case cases[] = {
        {kRendererKindMesh, false},
        {kRendererKindSprite, false},
        {kRendererKindTrail, true},
        {kRendererKindParticleSystem, true},
        {kRendererKindIntermediate, false},
        {0x4u, true},
        {0x8u, false},
        {kRendererKindTrail | BaseRenderer::kReceiveShadowsBit | BaseRenderer::kVisibleBit, true},
        {kRendererKindMesh | (2u << BaseRenderer::kCastShadowsShift), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.skips, ShadowCasterSkipsNormalBias(c.flags)) << std::hex << c.flags;
}

TEST(ShadowMapSliceTest, CommandsGetLargeSharesOfTheCasters)
{
    struct Case
    {
        bool point;
        int workers;
        int casters;
        // Holds one more entry than there are commands: command i draws from starts[i] up to
        // starts[i + 1]. In {0, 100, 200, 301} the last command takes the remainder, 101 casters.
        std::vector<int> starts;
    };
    // Point rows reach the full caster count at index 1 and repeat it, because their commands are
    // divided by cube face and not by caster.
    const Case cases[] = {
        {false, 4, 100, {0, 100}},
        {false, 4, 300, {0, 100, 200, 300}},
        {false, 4, 301, {0, 100, 200, 301}},
        {false, 1, 5000, {0, 5000}},
        {false, 4, 0, {0, 0}},
        {true, 8, 800, {0, 800, 800, 800, 800, 800, 800}},
        {true, 8, 500, {0, 500, 500, 500}},
        {true, 8, 300, {0, 300, 300}},
        {true, 8, 256, {0, 256}},
        {true, 2, 800, {0, 800, 800}},
        {true, 1, 800, {0, 800}},
    };
    for (const Case& test : cases)
    {
        const int slices = ComputeShadowSliceCount(test.point, test.workers, test.casters);
        EXPECT_EQ(static_cast<int>(test.starts.size()) - 1, slices)
            << test.point << " " << test.workers << " " << test.casters;
        EXPECT_EQ(test.starts, SplitShadowCasters(test.point, slices, test.casters))
            << test.point << " " << test.workers << " " << test.casters;
        if (test.point)
        {
            // The remainder is 0 for 1, 2, 3 and 6 commands, the counts that share six faces
            // evenly.
            EXPECT_EQ(0, 6 % slices) << "every command draws whole faces";
        }
    }
}

// Builds a node with a unit-sized box around the centre. Apart from the cast mode its flag word is
// zero; the tests below use mode 1 for one-sided and mode 2 for two-sided casters.
RenderNode NodeAt(const Vector3f& centre, int castMode, int32_t mesh)
{
    RenderNode node;
    node.worldAABB = AABB(centre, Vector3f(0.5f, 0.5f, 0.5f));
    node.settings.flags = static_cast<uint32_t>(castMode) << BaseRenderer::kCastShadowsShift;
    node.meshID = mesh;
    return node;
}

// A camera at the origin looking down −z, near 1 and far 11, with depth 0 … 1.
Matrix4x4f DepthCamera()
{
    Matrix4x4f m;
    m.SetPerspective(60.0f, 1.0f, 1.0f, 11.0f);
    Matrix4x4f toUnit = Matrix4x4f::identity;
    // These two entries compute z' = 0.5 z + 0.5 w, which moves depth from -1 … 1 to 0 … 1. The
    // projection is multiplied on the right so that it applies to a point first; z = -2 then lands
    // at 0.55 instead of 0.1.
    toUnit.Get(2, 2) = 0.5f;
    toUnit.Get(2, 3) = 0.5f;
    toUnit *= m;
    return toUnit;
}

TEST(ShadowCasterSortKeyTest, DepthCodesClampToTheViewAndFieldsSitInTheirBits)
{
    const Matrix4x4f camera = DepthCamera();
    // The depth code fills the low 14 bits, so its largest value is 16383. The mask takes 16 bits
    // and thereby also checks that the two bits above the code are clear.
    EXPECT_EQ(0u, ShadowCasterSortKey(NodeAt({0, 0, 5}, 1, 0), 0, 0, camera) & 0xFFFF) << "behind the camera";
    EXPECT_EQ(16383u, ShadowCasterSortKey(NodeAt({0, 0, -50}, 1, 0), 0, 0, camera) & 0xFFFF) << "beyond far";
    const uint64_t near = ShadowCasterSortKey(NodeAt({0, 0, -2}, 1, 0), 0, 0, camera) & 0xFFFF;
    const uint64_t far = ShadowCasterSortKey(NodeAt({0, 0, -8}, 1, 0), 0, 0, camera) & 0xFFFF;
    EXPECT_LT(near, far);
    EXPECT_GT(near, 0u);
    // Each argument is wider than its field, so the checks below show that the excess bits are cut
    // off and do not spill into a neighbouring field.
    const uint64_t key = ShadowCasterSortKey(NodeAt({0, 0, -50}, 1, 0x12345), 0x1AB, 0xFFABCDEF, camera);
    EXPECT_EQ(0xABu, key >> 16 & 0xFF);
    EXPECT_EQ(0x2345u, key >> 24 & 0xFFFF);
    // The material keeps its low 23 bits: 0xFFABCDEF becomes 0x2BCDEF in bits 40-62.
    EXPECT_EQ(0x2BCDEFu, key >> 40 & 0x7FFFFF);
    EXPECT_EQ(0u, key >> 63);
    // A statically batched node keys by its first submesh instead.
    RenderNode batched = NodeAt({0, 0, -50}, 1, 0);
    batched.settings.staticBatchInfo.firstSubMesh = 7;
    batched.settings.staticBatchInfo.subMeshCount = 3;
    // The low 24 bits equal 7 exactly, so neither the depth code, which would be 16383 here, nor
    // the submesh argument 5 is part of a batched key.
    EXPECT_EQ(7u, ShadowCasterSortKey(batched, 5, 0, camera) & 0xFFFFFF);
}

TEST(ShadowCasterSortKeyTest, TwoSidedCastersSortAfterEveryOneSidedOne)
{
    const Matrix4x4f camera = DepthCamera();
    std::vector<std::pair<uint64_t, bool>> keys;
    // Material 0x7FFFFF fills its whole field, so a two-sided caster with material 0 can follow it
    // only if the two-sided mark sits above the material bits.
    for (uint32_t material : {0u, 5u, 0x7FFFFFu})
        for (int mode : {1, 2})
            for (float z : {-2.0f, -9.0f})
                keys.emplace_back(ShadowCasterSortKey(NodeAt({0, 0, z}, mode, 3), 0, material, camera), mode == 2);
    std::sort(keys.begin(), keys.end());
    const auto firstTwoSided = std::find_if(keys.begin(), keys.end(), [](const auto& k) { return k.second; });
    // Three materials times two depths give six one-sided keys, so the first two-sided key has to
    // be at index 6.
    EXPECT_EQ(6, firstTwoSided - keys.begin());
    EXPECT_TRUE(std::all_of(firstTwoSided, keys.end(), [](const auto& k) { return k.second; }));
}
} // namespace
