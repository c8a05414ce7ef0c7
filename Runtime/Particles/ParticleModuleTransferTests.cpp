// The emitting modules and the start colour through every stream kind: what is written reads back field
// for field (plain and byte-swapped, straight and through the type tree), and older colour forms convert.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/Animation/AnimationTransferTestSupport.h"
#include "Runtime/Particles/MinMaxGradient.h"
#include "Runtime/Particles/Modules/ParticleModules.h"
#include "Runtime/Serialize/SerializeCurveTypes.h"
#include "Runtime/Serialize/TransferFlags.h"

namespace
{
size_t AlignedToFour(size_t position)
{
    return (position + 3u) & ~size_t(3u);
}

// Rewrites little-endian stream bytes of `node` from `position` as a big-endian writer lays them out;
// returns the position after the node.
size_t SwapNodeBytes(const TypeTreeIterator& node, dynamic_array<uint8_t>& bytes, size_t position)
{
    const TypeTreeNode& info = node.GetNode();
    if (info.m_IsArray != 0)
    {
        uint32_t count = 0;
        std::memcpy(&count, bytes.data() + position, 4);
        std::reverse(bytes.data() + position, bytes.data() + position + 4);
        position += 4;
        const TypeTreeIterator element = node.FirstChild().Next();
        for (uint32_t i = 0; i < count; ++i)
            position = SwapNodeBytes(element, bytes, position);
    }
    else if (node.FirstChild().IsNull())
    {
        // A 32-bit colour keeps its byte order in either file.
        if (std::strcmp(node.GetName(), "rgba") != 0)
            std::reverse(bytes.data() + position, bytes.data() + position + info.m_ByteSize);
        position += static_cast<size_t>(info.m_ByteSize);
    }
    else
        for (TypeTreeIterator child = node.FirstChild(); !child.IsNull(); child = child.Next())
            position = SwapNodeBytes(child, bytes, position);
    if ((info.m_MetaFlag & TransferMetaFlags::AlignAfter) != 0)
        position = AlignedToFour(position);
    return position;
}

template <typename T> std::vector<uint8_t> WrittenBytes(T& record)
{
    const dynamic_array<uint8_t> bytes = WriteAnimationRecord(record);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// Every kind reads back the written record so that writing it again gives the same bytes.
template <typename T> void ExpectEveryKindReadsWhatWasWritten(T& written)
{
    const dynamic_array<uint8_t> bytes = WriteAnimationRecord(written);
    const std::vector<uint8_t> expected(bytes.begin(), bytes.end());
    TypeTree tree(kMemTest);
    GenerateAnimationRecordTree(written, tree);
    dynamic_array<uint8_t> swapped = bytes;
    ASSERT_EQ(SwapNodeBytes(tree.Root(), swapped, 0), bytes.size()) << "the tree describes every written byte";

    T plain;
    ASSERT_TRUE(ReadAnimationRecord<StreamReader>(bytes, plain));
    EXPECT_EQ(WrittenBytes(plain), expected) << "stream read";
    T fromSwapped;
    ASSERT_TRUE(ReadAnimationRecord<SwappedStreamReader>(swapped, fromSwapped));
    EXPECT_EQ(WrittenBytes(fromSwapped), expected) << "swapped stream read";
    T checked;
    ASSERT_TRUE(ReadAnimationRecordChecked(tree, bytes, checked));
    EXPECT_EQ(WrittenBytes(checked), expected) << "checked read";
    T checkedSwapped;
    ASSERT_TRUE(ReadAnimationRecordChecked(tree, swapped, checkedSwapped, nullptr, TransferFlags::SwapEndianness));
    EXPECT_EQ(WrittenBytes(checkedSwapped), expected) << "checked swapped read";
}

void FillStartColor(MinMaxGradient& color)
{
    color.minColor = ColorRGBA32(10, 20, 30, 40);
    color.maxColor = ColorRGBA32(250, 128, 0, 7);
    color.minMaxState = kMinMaxGradientTwoGradients;
    const GradientColorKey keys[3] = {
        {1.0f, 0.0f, 0.0f, 1.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 1.0f, 0.4f}, {0.0f, 0.0f, 1.0f, 1.0f, 1.0f}};
    color.maxGradient.SetColorKeys(keys, 3);
}

TEST(ParticleModuleTransfer, TheInitialModuleCarriesItsStartColourInEveryKind)
{
    InitialModule initial;
    FillStartColor(initial.startColor);
    initial.startSpeed.SetConstant(3.0f);
    initial.startSize.SetConstant(0.25f);
    initial.maxNumParticles = 77;
    initial.size3D = true;
    initial.gravityModifier.SetConstant(-2.0f);
    ExpectEveryKindReadsWhatWasWritten(initial);

    InitialModule read;
    ASSERT_TRUE(ReadAnimationRecord<StreamReader>(WriteAnimationRecord(initial), read));
    EXPECT_EQ(read.startColor.minColor, ColorRGBA32(10, 20, 30, 40));
    EXPECT_EQ(read.startColor.maxColor, ColorRGBA32(250, 128, 0, 7));
    EXPECT_EQ(read.startColor.minMaxState, kMinMaxGradientTwoGradients);
    EXPECT_EQ(read.startColor.maxGradient.GetNumColorKeys(), 3);
    EXPECT_EQ(read.startSize.scalar, 0.25f);
    EXPECT_EQ(read.gravityModifier.scalar, -2.0f);

    // The colour sits between the start speed and the start size, as stored data holds it.
    TypeTree tree(kMemTest);
    GenerateAnimationRecordTree(initial, tree);
    const TypeTreeIterator speed = tree.Root().FindByPath("startSpeed");
    ASSERT_FALSE(speed.IsNull());
    ASSERT_STREQ(speed.Next().GetName(), "startColor");
    EXPECT_STREQ(speed.Next().GetType(), "MinMaxGradient");
    EXPECT_STREQ(speed.Next().Next().GetName(), "startSize");
}

TEST(ParticleModuleTransfer, TheEmissionAndShapeModulesReadWhatTheyWriteInEveryKind)
{
    EmissionModule emission;
    emission.enabled = false;
    emission.rateOverTime.SetConstant(12.5f);
    emission.rateOverDistance.SetConstant(3.0f);
    emission.burstCountInUse = 3;
    for (int i = 0; i < EmissionModule::kMaxBursts; ++i)
    {
        emission.burstTime[i] = 0.5f * static_cast<float>(i + 1);
        emission.burstCount[i] = 10 + i;
        emission.burstCountMax[i] = 20 + i;
    }
    ExpectEveryKindReadsWhatWasWritten(emission);

    ShapeModule shape;
    shape.type = ShapeModule::kConeVolume;
    shape.radius = 2.5f;
    shape.angle = 40.0f;
    shape.length = 3.0f;
    shape.boxY = 4.0f;
    shape.arc = 180.0f;
    shape.placementMode = 2;
    shape.meshMaterialIndex = 3;
    shape.meshNormalOffset = 0.125f;
    shape.useMeshMaterialIndex = true;
    shape.useMeshColors = false;
    shape.alignToDirection = true;
    shape.randomDirectionAmount = 0.5f;
    shape.sphericalDirectionAmount = 0.25f;
    ExpectEveryKindReadsWhatWasWritten(shape);
}

// A start colour as stored by either version: 32-bit colours in the first, float colours after.
struct StoredGradientNode
{
    static const char* GetTypeString() { return "MinMaxGradient"; }
    int version = 2;
    ColorRGBAf minColor;
    ColorRGBAf maxColor;
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(version);
        Gradient gradients[2];
        transfer.Transfer(gradients[0], "maxGradient");
        transfer.Transfer(gradients[1], "minGradient");
        if (version <= 1)
        {
            ColorRGBA32 bytes[2] = {ColorRGBA32(minColor), ColorRGBA32(maxColor)};
            transfer.Transfer(bytes[0], "minColor");
            transfer.Transfer(bytes[1], "maxColor");
        }
        else
        {
            transfer.Transfer(minColor, "minColor");
            transfer.Transfer(maxColor, "maxColor");
        }
        int16_t state = kMinMaxGradientTwoColors;
        transfer.Transfer(state, "minMaxState");
        transfer.Align();
    }
};

TEST(ParticleModuleTransfer, StoredStartColoursConvertToBytes)
{
    struct Case
    {
        int version;
        ColorRGBAf minColor;
        ColorRGBA32 expectedMin;
    };
    const Case cases[] = {
        {2, ColorRGBAf(1.2f, -0.1f, 0.5f, 1.0f), ColorRGBA32(255, 0, 128, 255)},
        {2, ColorRGBAf(std::nanf(""), 1.0f, -std::nanf(""), 0.0f), ColorRGBA32(0, 255, 0, 0)},
        {1, ColorRGBAf(10 / 255.0f, 20 / 255.0f, 30 / 255.0f, 1.0f), ColorRGBA32(10, 20, 30, 255)},
    };
    for (const Case& c : cases)
    {
        StoredGradientNode stored;
        stored.version = c.version;
        stored.minColor = c.minColor;
        stored.maxColor = ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f);
        TypeTree tree(kMemTest);
        GenerateAnimationRecordTree(stored, tree);
        MinMaxGradient read;
        ASSERT_TRUE(ReadAnimationRecordChecked(tree, WriteAnimationRecord(stored), read)) << c.version;
        EXPECT_EQ(read.minColor, c.expectedMin) << c.version;
        EXPECT_EQ(read.maxColor, ColorRGBA32(0, 0, 0, 0)) << c.version;
        EXPECT_EQ(read.minMaxState, kMinMaxGradientTwoColors) << c.version;
    }
}
} // namespace
