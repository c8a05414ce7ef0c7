// The emitting modules and the start colour through every stream kind: what is written reads back field
// for field (plain and byte-swapped, straight and through the type tree), and older colour forms convert.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/Animation/AnimationTransferTestSupport.h"
#include "Runtime/Objects/ObjectStreamTestSupport.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Particles/MinMaxGradient.h"
#include "Runtime/Particles/Modules/ParticleModules.h"
#include "Runtime/Particles/TestData/ParticleTransferTestSupport.h"
#include "Runtime/Particles/TestData/ParticleWorldTestSupport.h"
#include "Runtime/Serialize/SerializeCurveTypes.h"
#include "Runtime/Serialize/TransferFlags.h"

namespace
{
using particletests::ExpectEveryKindReadsWhatWasWritten;
using particletests::SwapNodeBytes;
using particletests::WrittenBytes;

// Fills the parts of a gradient with values that differ from each other: no two channels of a
// colour are alike and the three colour keys are red, green and blue. Mixed-up channels, colours
// or keys would therefore show.
void FillStartColor(MinMaxGradient& color)
{
    color.minColor = ColorRGBA32(10, 20, 30, 40);
    color.maxColor = ColorRGBA32(250, 128, 0, 7);
    // The state asks for two gradients, yet the two plain colours are filled as well: they have to
    // be stored whatever the state is.
    color.minMaxState = kMinMaxGradientTwoGradients;
    const GradientColorKey keys[3] = {
        {1.0f, 0.0f, 0.0f, 1.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 1.0f, 0.4f}, {0.0f, 0.0f, 1.0f, 1.0f, 1.0f}};
    color.maxGradient.SetColorKeys(keys, 3);
}

// Checks the module three ways: through the shared helper for each stream kind, by value after a
// plain read, and by the order of its fields in the type tree.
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

    // A second read into a fresh module compares with literal values, so a failure names the field
    // that was lost.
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
    // An assertion and not an expectation, because the lines below step on from this iterator.
    ASSERT_FALSE(speed.IsNull());
    // Next moves to the following sibling, so the checks pin the order startSpeed, startColor,
    // startSize. Moving one of them changes the stored layout.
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
    // Three bursts are in use, but the loop fills every slot of the arrays, so the slots are
    // compared whether they are in use or not.
    emission.burstCountInUse = 3;
    for (int i = 0; i < EmissionModule::kMaxBursts; ++i)
    {
        // Each slot and each array gets its own values: slot 0 has time 0.5, count 10 and maximum
        // 20, slot 1 has 1.0, 11 and 21. Swapped slots or arrays would not compare equal.
        emission.burstTime[i] = 0.5f * static_cast<float>(i + 1);
        emission.burstCount[i] = 10 + i;
        emission.burstCountMax[i] = 20 + i;
    }
    ExpectEveryKindReadsWhatWasWritten(emission);

    ShapeModule shape;
    // The dimensions all differ, so two fields read in the wrong order are noticed. The fractions,
    // such as 0.125, are exact in binary and can be compared without a tolerance.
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
    // Off between two flags that are on, so that flags read one place too early or too late do not
    // match.
    shape.useMeshColors = false;
    shape.alignToDirection = true;
    shape.randomDirectionAmount = 0.5f;
    shape.sphericalDirectionAmount = 0.25f;
    ExpectEveryKindReadsWhatWasWritten(shape);
}

// A start colour as stored by either version: 32-bit colours in the first, float colours after.
struct StoredGradientNode
{
    // Has the type name of the real gradient, because its tree is used to read a MinMaxGradient.
    static const char* GetTypeString() { return "MinMaxGradient"; }
    int version = 2;
    ColorRGBAf minColor;
    ColorRGBAf maxColor;
    // Writes the fields under the names the real gradient is read by. The version chooses only how
    // the two colours are stored; the gradients before them and the state after them are the same
    // in both.
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(version);
        Gradient gradients[2];
        transfer.Transfer(gradients[0], "maxGradient");
        transfer.Transfer(gradients[1], "minGradient");
        if (version <= 1)
        {
            // Version 1 converts to bytes while writing, so the reader gets ready bytes. Version 2
            // writes the floats untouched, and values out of range or NaN reach the reader.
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
        // The state has two bytes, so the node is padded after it.
        transfer.Align();
    }
};

// A curve falling from 2 to -1, so that a read that lost the keys or the scalar shows.
void FillCurve(MinMaxCurve& curve, float scalar, MinMaxCurveState state)
{
    curve.minMaxState = state;
    curve.scalar = scalar;
    // Starts from an empty curve, so that the two keys added here are the only ones.
    curve.maxCurve = AnimationCurve();
    curve.maxCurve.AddKey(Keyframe(0.0f, 2.0f));
    curve.maxCurve.AddKey(Keyframe(1.0f, -1.0f));
    // Comes last, when the state, the scalar and both keys are in place.
    curve.PrepareCurves();
}

// Each module gets values in a few of its fields, with the curve on a different axis or in a
// different state from one module to the next, so that the test covers several combinations
// without filling everything.
TEST(ParticleModuleTransfer, TheLifetimeModulesReadWhatTheyWriteInEveryKind)
{
    VelocityModule velocity;
    FillCurve(velocity.y, 3.0f, kMinMaxCurveCurve);
    velocity.inWorldSpace = true;
    ExpectEveryKindReadsWhatWasWritten(velocity);

    ClampVelocityModule limit;
    // Only the maximum curve is filled, even for a two-curve state; the minimum curve stays as the
    // module constructs it and still has to read back.
    FillCurve(limit.magnitude, 4.0f, kMinMaxCurveTwoCurves);
    limit.separateAxis = true;
    limit.dampen = 0.25f;
    ExpectEveryKindReadsWhatWasWritten(limit);

    InheritVelocityModule inherit;
    inherit.mode = InheritVelocityModule::kModeCurrent;
    FillCurve(inherit.curve, 0.5f, kMinMaxCurveCurve);
    ExpectEveryKindReadsWhatWasWritten(inherit);

    ForceModule force;
    // A negative scalar, to show that the sign survives in each stream kind.
    FillCurve(force.z, -9.0f, kMinMaxCurveTwoConstants);
    force.randomizePerFrame = true;
    ExpectEveryKindReadsWhatWasWritten(force);

    ColorModule color;
    FillStartColor(color.gradient);
    ExpectEveryKindReadsWhatWasWritten(color);

    ColorBySpeedModule colorBySpeed;
    FillStartColor(colorBySpeed.gradient);
    colorBySpeed.range = Vector2f{1.5f, 6.0f};
    ExpectEveryKindReadsWhatWasWritten(colorBySpeed);

    SizeModule size;
    FillCurve(size.z, 2.0f, kMinMaxCurveCurve);
    size.separateAxes = true;
    ExpectEveryKindReadsWhatWasWritten(size);

    SizeBySpeedModule sizeBySpeed;
    // A lower bound below zero: the range has to come back as it was stored, not clamped to
    // positive speeds.
    sizeBySpeed.range = Vector2f{-1.0f, 3.0f};
    sizeBySpeed.separateAxes = true;
    ExpectEveryKindReadsWhatWasWritten(sizeBySpeed);

    RotationModule rotation;
    FillCurve(rotation.x, 1.0f, kMinMaxCurveTwoCurves);
    rotation.separateAxes = true;
    ExpectEveryKindReadsWhatWasWritten(rotation);

    RotationBySpeedModule rotationBySpeed;
    rotationBySpeed.range = Vector2f{0.5f, 2.0f};
    ExpectEveryKindReadsWhatWasWritten(rotationBySpeed);

    // The by-speed ranges carry their meta flag, and the limit's dampen comes after the aligned flags.
    TypeTree tree(kMemTest);
    GenerateAnimationRecordTree(sizeBySpeed, tree);
    const TypeTreeIterator range = tree.Root().FindByPath("range");
    ASSERT_FALSE(range.IsNull());
    EXPECT_STREQ(range.GetType(), "Vector2f");
    // Looks at one bit of the mask, so other flags on the node may change without failing the
    // test.
    EXPECT_NE(range.GetNode().m_MetaFlag & 0x200000u, 0u);
    EXPECT_STREQ(range.Next().GetName(), "separateAxes");
    // The dampen value lies behind the flags and their padding. If reading and writing disagreed
    // about that padding, it would be taken from shifted bytes and would not be 0.25.
    ClampVelocityModule readLimit;
    ASSERT_TRUE(ReadAnimationRecord<StreamReader>(WriteAnimationRecord(limit), readLimit));
    EXPECT_EQ(readLimit.dampen, 0.25f);
    EXPECT_EQ(readLimit.magnitude.scalar, 4.0f);
    EXPECT_TRUE(readLimit.separateAxis);
}

// Goes through the type tree, because the version that decides between the two colour forms is
// stored there.
TEST(ParticleModuleTransfer, StoredStartColoursConvertToBytes)
{
    struct Case
    {
        int version;
        ColorRGBAf minColor;
        ColorRGBA32 expectedMin;
    };
    // In the first case 1.2 is clamped to 255, -0.1 to 0, and 0.5 * 255 = 127.5 rounds up to 128.
    // In the second, NaN of either sign becomes 0. The third is version 1, whose bytes 10, 20 and
    // 30 come through unchanged.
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
        // All zero, while a new gradient has white colours, so a maximum colour that was not read
        // would show as 255.
        stored.maxColor = ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f);
        TypeTree tree(kMemTest);
        GenerateAnimationRecordTree(stored, tree);
        MinMaxGradient read;
        ASSERT_TRUE(ReadAnimationRecordChecked(tree, WriteAnimationRecord(stored), read)) << c.version;
        EXPECT_EQ(read.minColor, c.expectedMin) << c.version;
        EXPECT_EQ(read.maxColor, ColorRGBA32(0, 0, 0, 0)) << c.version;
        // The node writes this state itself; a new gradient starts with another one, so the state
        // has to come from the data.
        EXPECT_EQ(read.minMaxState, kMinMaxGradientTwoColors) << c.version;
    }
}
TEST(MinMaxGradientTransfer, ADefaultValueWritesWhiteColoursStateZeroAndEndsOnAWholeWord)
{
    MinMaxGradient gradient;
    EXPECT_EQ(gradient.minColor, ColorRGBA32(255, 255, 255, 255));
    EXPECT_EQ(gradient.maxColor, ColorRGBA32(255, 255, 255, 255));
    // Written by the plain stream writer; the same bytes serve for the size check, the checked
    // read and the raw look at the floats below.
    const dynamic_array<uint8_t> bytes = WriteAnimationRecord(gradient);
    EXPECT_EQ(bytes.size() % 4, 0u) << "the two-byte state is padded to a whole word";

    // The colours are stored as four floats each, the state as two bytes, after the gradients.
    TypeTree tree(kMemTest);
    GenerateAnimationRecordTree(gradient, tree);
    MinMaxGradient echo;
    // The state and the minimum colour are moved off their defaults first. Otherwise a read that
    // did nothing would pass.
    echo.minMaxState = kMinMaxGradientTwoColors;
    echo.minColor = ColorRGBA32(1, 2, 3, 4);
    ASSERT_TRUE(ReadAnimationRecordChecked(tree, bytes, echo));
    EXPECT_EQ(echo.minColor, ColorRGBA32(255, 255, 255, 255));
    EXPECT_EQ(echo.minMaxState, 0);
    const TypeTreeIterator minColor = tree.Root().FindByPath("minColor");
    ASSERT_FALSE(minColor.IsNull());
    EXPECT_STREQ(minColor.GetType(), "ColorRGBA");
    EXPECT_STREQ(minColor.FirstChild().GetType(), "float");
    const TypeTreeIterator state = tree.Root().FindByPath("minMaxState");
    ASSERT_FALSE(state.IsNull());
    EXPECT_STREQ(state.GetType(), "SInt16");
    EXPECT_EQ(state.GetNode().m_ByteSize, 2);
    // Each channel byte b is written as b / 255.
    float channels[4] = {};
    // Counted from the end: two bytes of state plus two of padding make 4, and two colours of four
    // floats make 2 * 16. The minimum colour therefore starts 36 bytes before the end, however
    // long the gradients are.
    const size_t colorOffset = bytes.size() - 2 * 16 - 4;
    // Copied out and not read through a cast pointer, since the byte buffer holds no float
    // objects.
    std::memcpy(channels, bytes.data() + colorOffset, sizeof channels);
    // White gives 255 / 255, which is exactly 1, so an exact comparison is right here.
    for (float channel : channels)
        EXPECT_EQ(channel, 1.0f);
}

using particletests::ParticleWorldTest;
using ParticleSystemTransferTest = ParticleWorldTest;

// Writes one system, then reads the bytes back in four ways into four new systems. Each is written
// again, and equal bytes prove that the read lost nothing that a write stores.
TEST_F(ParticleSystemTransferTest, AWrittenSystemReadsBackInEveryKind)
{
    ParticleSystem& written = MakeDetachedSystem();
    written.GetSettings().lengthInSec = 3.5f;
    written.GetSettings().simulationSpeed = 2.0f;
    written.GetSettings().prewarm = true;
    // Four different bytes with the top bit set, so a wrong byte order or a signed conversion
    // would change the value.
    written.GetSettings().randomSeed = 0xDEADBEEFu;
    // Has to differ from the mode of a new system, because the check of transformDirty below
    // expects each read to change it.
    written.GetSettings().scalingMode = kParticleScaleShape;
    // An arbitrary reference number that is easy to find again among those the remapper visits.
    written.GetSettings().moveWithCustomTransform = 4321;
    written.GetSettings().startDelay.SetConstant(0.0f);
    FillStartColor(written.GetInitialModule().startColor);
    written.GetInitialModule().maxNumParticles = 64;
    written.GetEmissionModule().rateOverTime.SetConstant(9.0f);
    written.GetShapeModule().radius = 4.0f;
    written.GetInheritVelocityModule().enabled = true;
    written.GetInheritVelocityModule().mode = 1;
    written.GetInheritVelocityModule().curve.SetConstant(0.75f);
    // Collision and noise are switched on for more than their own fields: they are why the loaded
    // systems must not count as procedural.
    written.GetCollisionModule().enabled = true;
    written.GetCollisionModule().type = CollisionModule::kWorld;
    written.GetNoiseModule().enabled = true;
    written.GetUVModule().enabled = true;
    written.GetTrailModule().dieWithParticles = false;
    const dynamic_array<uint8_t> bytes = WriteObjectBytes(written);
    const std::vector<uint8_t> expected(bytes.begin(), bytes.end());
    // Writing a system again and comparing the bytes covers each stored field without listing it.
    // State that is not stored, such as the play state, needs the separate checks further down.
    const auto rewritten = [](ParticleSystem& system)
    {
        const dynamic_array<uint8_t> again = WriteObjectBytes(system);
        return std::vector<uint8_t>(again.begin(), again.end());
    };

    // Type tree: one "Base" node of type "ParticleSystem", settings directly in it, then the 21 modules.
    TypeTree tree(kMemTest);
    GenerateTypeTree(written, tree, 0);
    EXPECT_STREQ(tree.Root().GetName(), "Base");
    EXPECT_STREQ(tree.Root().GetType(), "ParticleSystem");
    EXPECT_EQ(tree.Root().GetNode().m_Version, 5);
    // The stored order: the game object and eleven settings at index 0 to 11, then the 21 modules.
    // A new field in the system has to be added here at the same place.
    const char* const fields[] = {"m_GameObject",
                                  "lengthInSec",
                                  "simulationSpeed",
                                  "looping",
                                  "prewarm",
                                  "playOnAwake",
                                  "autoRandomSeed",
                                  "startDelay",
                                  "moveWithTransform",
                                  "moveWithCustomTransform",
                                  "scalingMode",
                                  "randomSeed",
                                  "InitialModule",
                                  "ShapeModule",
                                  "EmissionModule",
                                  "SizeModule",
                                  "RotationModule",
                                  "ColorModule",
                                  "UVModule",
                                  "VelocityModule",
                                  "InheritVelocityModule",
                                  "ForceModule",
                                  "ExternalForcesModule",
                                  "ClampVelocityModule",
                                  "NoiseModule",
                                  "SizeBySpeedModule",
                                  "RotationBySpeedModule",
                                  "ColorBySpeedModule",
                                  "CollisionModule",
                                  "TriggerModule",
                                  "SubModule",
                                  "LightsModule",
                                  "TrailModule"};
    // The iterator moves to the next sibling in step with the index, so names and order are
    // checked together.
    TypeTreeIterator field = tree.Root().FirstChild();
    for (size_t i = 0; i < std::size(fields); ++i, field = field.Next())
    {
        ASSERT_FALSE(field.IsNull()) << fields[i];
        EXPECT_STREQ(field.GetName(), fields[i]);
        // Index 12 is InitialModule, the first of the modules; the entries before it are plain
        // fields whose type names differ from their names.
        if (i >= 12)
        {
            EXPECT_STREQ(field.GetType(), fields[i]) << "a module node is typed by its class name";
        }
    }
    // After the last module there must be no further node, so a field added at the end is caught
    // too.
    EXPECT_TRUE(field.IsNull());

    dynamic_array<uint8_t> swapped = bytes;
    // Swaps the copy in place by walking the tree and returns the offset it reached. Ending short
    // of the size would mean that the tree misses some written bytes.
    ASSERT_EQ(SwapNodeBytes(tree.Root(), swapped, 0), bytes.size()) << "the tree describes every written byte";

    // Each way of reading gets a new system, so that no value can be left over from an earlier
    // read.
    ParticleSystem& plain = MakeDetachedSystem();
    ReadObjectBytes(plain, bytes);
    EXPECT_EQ(rewritten(plain), expected) << "stream read";
    ParticleSystem& fromSwapped = MakeDetachedSystem();
    ReadSwappedObjectBytes(fromSwapped, swapped);
    EXPECT_EQ(rewritten(fromSwapped), expected) << "swapped stream read";
    ParticleSystem& checked = MakeDetachedSystem();
    ASSERT_TRUE(SafeReadObjectBytes(tree, bytes, checked));
    EXPECT_EQ(rewritten(checked), expected) << "checked read";
    ParticleSystem& checkedSwapped = MakeDetachedSystem();
    {
        // The cache is declared before the reader that refers to it, so it is destroyed after it.
        MemoryCacheReader cache(swapped);
        // The tree is the one generated from the written system; only the data is swapped, which
        // the flag tells the reader.
        TypeTreeSafeReader reader(TransferFlags::SwapEndianness, kMemTest, cache, 0, swapped.size(), tree.Root());
        ASSERT_TRUE(reader.ReadObject(checkedSwapped));
    }
    EXPECT_EQ(rewritten(checkedSwapped), expected) << "checked swapped read";
    for (ParticleSystem* read : {&plain, &fromSwapped, &checked, &checkedSwapped})
    {
        // Checked by value as well, since the play-state flags beside it are not part of the
        // compared bytes.
        EXPECT_EQ(read->GetInheritVelocityModule().curve.scalar, 0.75f);
        EXPECT_TRUE(read->GetPlayState().needsFullSimulation) << "a loaded system is not culled before its Play";
        EXPECT_FALSE(read->GetPlayState().proceduralCapable) << "collision and noise need full simulation";
        EXPECT_TRUE(read->GetPlayState().transformDirty) << "the read changed the scaling mode";
    }

    // Reference remapping visits the game object and the custom simulation transform.
    particletests::ParticleRecordingRemap remap;
    RemapObjectReferences(written, remap);
    EXPECT_NE(std::find(remap.visited.begin(), remap.visited.end(), 4321), remap.visited.end());
    // The remapper reports the reference, and the value in the system is still the same
    // afterwards.
    EXPECT_EQ(written.GetSettings().moveWithCustomTransform, 4321);

    // Reading the same scaling mode again leaves the transform alone.
    plain.GetPlayState().transformDirty = false;
    ReadObjectBytes(plain, bytes);
    EXPECT_FALSE(plain.GetPlayState().transformDirty);
}
} // namespace
