/*
 * Checks the descriptors' blend test and byte equality, together with the primitive-count and
 * rectangle-flip helpers. The table-driven tests stream the case into the failure message, so a
 * failing row can be told apart.
 */
#include <gtest/gtest.h>

#include "Runtime/GfxDevice/DeviceStateDescs.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

namespace
{
// Every target must be filled in: a zeroed descriptor has source factor zero, which already counts
// as blending.
BlendStateDesc OpaqueBlendState()
{
    BlendStateDesc desc;
    for (BlendTargetDesc& target : desc.rt)
    {
        target.writeMask = kColorWriteAll;
        target.srcBlend = kBlendOne;
        target.destBlend = kBlendZero;
        target.srcBlendAlpha = kBlendOne;
        target.destBlendAlpha = kBlendZero;
        target.blendOp = kBlendOpAdd;
        target.blendOpAlpha = kBlendOpAdd;
    }
    return desc;
}

TEST(DeviceStateDescs, BlendingIsOnOnlyWhenSomethingDiffersFromOneZeroAdd)
{
    struct Case
    {
        const char* what;
        void (*change)(BlendStateDesc&);
        bool blends;
    };
    // Each change starts from the opaque state, so the one altered field decides the result.
    // Target 7 is the last one, which shows that the scan covers the whole array.
    const Case cases[] = {
        {"opaque", [](BlendStateDesc&) {}, false},
        {"alpha to coverage only", [](BlendStateDesc& d) { d.flags = kBlendAlphaToMask; }, false},
        {"separate targets", [](BlendStateDesc& d) { d.flags = kBlendSeparateMRT; }, true},
        {"source alpha", [](BlendStateDesc& d) { d.rt[0].srcBlend = kBlendSrcAlpha; }, true},
        {"destination alpha of target 7", [](BlendStateDesc& d) { d.rt[7].destBlendAlpha = kBlendOne; }, true},
        {"alpha operation", [](BlendStateDesc& d) { d.rt[0].blendOpAlpha = kBlendOpMax; }, true},
        {"write mask only", [](BlendStateDesc& d) { d.rt[0].writeMask = kColorWriteR; }, false},
    };
    for (const Case& c : cases)
    {
        BlendStateDesc desc = OpaqueBlendState();
        c.change(desc);
        EXPECT_EQ(c.blends, BlendStateEnablesBlending(desc)) << c.what;
    }
}

TEST(DeviceStateDescs, DescriptorsStartZeroedAndCompareAsBytes)
{
    StencilStateDesc a;
    StencilStateDesc b;
    EXPECT_EQ(a, b);
    a.reserved = 1; // a byte that carries no field still makes a different key
    EXPECT_FALSE(a == b);

    RasterStateDesc raster;
    // Raw bytes are checked because equality works on them, not on the fields.
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&raster);
    for (size_t i = 0; i < sizeof(raster); ++i)
        EXPECT_EQ(0, bytes[i]) << i;

    RenderTargetSetup setupA;
    RenderTargetSetup setupB;
    EXPECT_EQ(0, std::memcmp(&setupA, &setupB, sizeof(RenderTargetSetup)));
}

TEST(DeviceStateDescs, PrimitiveCounts)
{
    struct Case
    {
        int topology;
        int count;
        int primitives;
    };
    // Incomplete primitives are dropped: 7 triangle vertices give 7 / 3 = 2. A triangle strip
    // yields count - 2, so 5 gives 3, and a strip that is too short gives 0 rather than a negative
    // number. Topologies 6 and -1 also give 0.
    const Case cases[] = {
        {kPrimitiveTriangles, 7, 2},
        {kPrimitiveTriangleStrip, 5, 3},
        {kPrimitiveTriangleStrip, 1, 0},
        {kPrimitiveQuads, 9, 2},
        {kPrimitiveLines, 5, 2},
        {kPrimitiveLineStrip, 4, 3},
        {kPrimitiveLineStrip, 0, 0},
        {kPrimitivePoints, 6, 6},
        {6, 12, 0},
        {-1, 12, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.primitives, GetPrimitiveCount(c.count, c.topology)) << c.topology << " " << c.count;
}

TEST(DeviceStateDescs, FlipRectVertically)
{
    struct Case
    {
        RectInt rect;
        int targetHeight;
        RectInt flipped;
    };
    // The new y is targetHeight - (y + height): 100 - (10 + 20) = 70. For y 90 that is -10, so y
    // becomes 0 and the height loses 10; for y 120 it is -40, more than the height, which leaves
    // 0.
    const Case cases[] = {
        {{0, 0, 10, 20}, 100, {0, 80, 10, 20}},
        {{3, 10, 10, 20}, 100, {3, 70, 10, 20}},
        {{0, 90, 10, 20}, 100, {0, 0, 10, 10}}, // reaches below the bottom: cut off
        {{0, 120, 10, 20}, 100, {0, 0, 10, 0}},
    };
    for (const Case& c : cases)
    {
        RectInt rect = c.rect;
        FlipRectVertically(rect, c.targetHeight);
        EXPECT_EQ(c.flipped, rect) << c.rect.y << "+" << c.rect.height;
    }
}
} // namespace
