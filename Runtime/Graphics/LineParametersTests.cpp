/*
 * Checks LineParameters and the animation binding that writes to it. The first group covers
 * defaults, copy-on-write and serialization, where data in the old or current layout is written
 * with its own type tree and read back into a block. The second group runs the binding against a
 * game object whose parameter slot is a global pointer, with HeldParameters playing a second
 * holder such as a geometry job. Reference counts are checked throughout, since they decide
 * whether a write happens in place or on a copy.
 */
#include "Runtime/Graphics/LineParameters.h"

#include <gtest/gtest.h>

#include "Runtime/Animation/AnimationModuleTestSupport.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Utilities/CRC32.h"
#include "Runtime/Graphics/LineParametersPropertyBinding.h"
#include "Runtime/Graphics/MeshRendererTestSupport.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/SerializeCurveTypes.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Runtime/Serialize/StreamReader.h"
#include "Runtime/Serialize/StreamWriter.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeGenerator.h"
#include "Runtime/Serialize/TypeTreeSafeReader.h"

namespace
{
// One holder's reference, dropped at the end of the scope.
struct HeldParameters
{
    // Used by the default constructor: a new block whose initial reference belongs to this holder.
    LineParameters* block = VANTO_NEW(LineParameters, kMemTest)(kMemTest);
    HeldParameters() = default;
    // Joins an existing block. Naming block in the initializer list replaces the default above, so
    // no new block is allocated, and AddRef balances the Release in the destructor.
    explicit HeldParameters(LineParameters* shared) : block(shared) { block->AddRef(); }
    ~HeldParameters() { block->Release(); }
    // A copied holder would release a reference it never took, so copying is ruled out.
    HeldParameters(const HeldParameters&) = delete;
    HeldParameters& operator=(const HeldParameters&) = delete;
};

TEST(LineParameters, NewBlockHasTheDefaults)
{
    HeldParameters held;
    const LineParameters& p = *held.block;
    EXPECT_EQ(1, p.GetRefCount());
    EXPECT_EQ(kMemTest, p.GetMemLabel());
    EXPECT_EQ(1.0f, p.widthMultiplier);
    ASSERT_EQ(1, p.widthCurve.GetKeyCount());
    EXPECT_EQ(0.0f, p.widthCurve.GetKey(0).time);
    EXPECT_EQ(1.0f, p.widthCurve.GetKey(0).value);
    EXPECT_EQ(0.0f, p.widthCurve.GetKey(0).inSlope);
    EXPECT_EQ(0.0f, p.widthCurve.GetKey(0).outSlope);
    EXPECT_EQ(2, p.colorGradient.GetNumColorKeys());
    EXPECT_EQ(2, p.colorGradient.GetNumAlphaKeys());
    // Time 0.3 lies between the two keys, so this checks the blended colour and not just a key.
    EXPECT_EQ(ColorRGBA32(255, 255, 255, 255), p.colorGradient.EvaluateSingle(0.3f));
    EXPECT_EQ(0, p.numCornerVertices);
    EXPECT_EQ(0, p.numCapVertices);
    EXPECT_EQ(LineParameters::kFaceView, p.alignment);
    EXPECT_EQ(LineParameters::kWholeLine, p.textureMode);
}

TEST(LineParameters, UnshareHeldOnceIsTheSameBlock)
{
    LineParameters* block = VANTO_NEW(LineParameters, kMemTest)(kMemTest);
    LineParameters* unshared = LineParameters::Unshare(block);
    EXPECT_EQ(block, unshared);
    EXPECT_EQ(1, unshared->GetRefCount());
    // One Release is enough, because both names stand for the same block and Unshare took no extra
    // reference.
    unshared->Release();
}

TEST(LineParameters, UnshareHeldTwiceCopiesAndLeavesTheOtherHolder)
{
    LineParameters* mine = VANTO_NEW(LineParameters, kMemTest)(kMemTest);
    // Each field is moved away from its default, so that one forgotten in the copy constructor
    // would show up as a default in the copy.
    mine->widthMultiplier = 3.0f;
    mine->widthCurve.AddKey(Keyframe(1.0f, 0.25f, 0.0f, 0.0f));
    mine->numCornerVertices = 5;
    mine->numCapVertices = 7;
    mine->alignment = LineParameters::kFaceLocalXY;
    mine->textureMode = LineParameters::kPerUnitLength;
    mine->colorGradient.SetMode(1);
    // Takes the second reference, which brings the count to 2 and forces the copy below.
    HeldParameters other(mine);
    ASSERT_EQ(2, mine->GetRefCount());

    // The old pointer's reference is used up by the call, so the result has to replace it. Both
    // blocks then have one holder each: mine the copy, other the original.
    mine = LineParameters::Unshare(mine);
    ASSERT_NE(other.block, mine);
    EXPECT_EQ(1, mine->GetRefCount());
    EXPECT_EQ(1, other.block->GetRefCount());
    EXPECT_EQ(kMemTest, mine->GetMemLabel());
    EXPECT_EQ(3.0f, mine->widthMultiplier);
    ASSERT_EQ(2, mine->widthCurve.GetKeyCount());
    EXPECT_EQ(0.25f, mine->widthCurve.GetKey(1).value);
    EXPECT_EQ(5, mine->numCornerVertices);
    EXPECT_EQ(7, mine->numCapVertices);
    EXPECT_EQ(LineParameters::kFaceLocalXY, mine->alignment);
    EXPECT_EQ(LineParameters::kPerUnitLength, mine->textureMode);
    EXPECT_EQ(1, mine->colorGradient.GetMode());

    // The copy's curve is its own.
    mine->widthCurve.AddKey(Keyframe(0.5f, 9.0f, 0.0f, 0.0f));
    // Neither the new key nor the new multiplier may reach the original, which keeps two keys and
    // width 3.
    mine->widthMultiplier = 4.0f;
    EXPECT_EQ(2, other.block->widthCurve.GetKeyCount());
    EXPECT_EQ(3.0f, other.block->widthMultiplier);
    mine->Release();
}

// The layout before version 2: a width and a colour at each end.
struct LineParametersVersion1
{
    float startWidth = 1.0f;
    float endWidth = 1.0f;
    ColorRGBA32 startColor = ColorRGBA32(255, 255, 255, 255);
    ColorRGBA32 endColor = ColorRGBA32(255, 255, 255, 255);
    // Switching a flag off leaves that pair out of the type tree as well as the data, like stored
    // data that never had the fields.
    bool withWidths = true;
    bool withColors = true;

    // The same type name as the current class: the reader is to see an older LineParameters, told
    // apart by version alone.
    static const char* GetTypeString() { return "LineParameters"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(1);
        if (withWidths)
        {
            transfer.Transfer(startWidth, "startWidth");
            transfer.Transfer(endWidth, "endWidth");
        }
        if (withColors)
        {
            transfer.Transfer(startColor, "m_StartColor");
            transfer.Transfer(endColor, "m_EndColor");
        }
    }
};

// Puts the block one level down as a named field, the way an owner stores it, so that the version
// sits on the block's own node and not on the root.
template <typename Parameters> struct ParametersHolder
{
    Parameters* parameters;
    static const char* GetTypeString() { return "TrailHolder"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(*parameters, "m_Parameters");
    }
};

// Stores `stored` with its own type tree and reads it back into `into` through the type-tree-checked reader.
template <typename Stored> void ReadThroughTypeTree(Stored& stored, LineParameters& into)
{
    // Runs the same Transfer twice, first into the generator for the layout and then into the
    // writer for the bytes. The reader gets both and matches the stored fields to those of
    // LineParameters by name.
    ParametersHolder<Stored> written{&stored};
    TypeTree tree(kMemTest);
    tree.Init();
    TypeTreeGenerator generator(0, tree, &written, sizeof(written));
    generator.BeginTransfer("Base", "TrailHolder", &written, 0);
    written.Transfer(generator);
    generator.EndTransfer();

    dynamic_array<uint8_t> bytes(kMemTest);
    MemoryCacheWriter cacheWriter(bytes);
    StreamWriter writer(0);
    writer.GetCachedWriter().InitWrite(cacheWriter);
    written.Transfer(writer);
    // A failed assertion leaves only this helper, not the calling test, which then goes on with an
    // unchanged block.
    ASSERT_TRUE(writer.GetCachedWriter().CompleteWriting());

    MemoryCacheReader cache(bytes);
    TypeTreeSafeReader reader(0, kMemTest, cache, 0, bytes.size(), tree.Root());
    ParametersHolder<LineParameters> read{&into};
    // The root has to be entered before the holder's field can be found beneath it, and left again
    // with EndTransfer.
    ASSERT_NE(TypeTreeSafeReader::kNotFound, reader.BeginTransfer("Base", "TrailHolder", nullptr, true));
    read.Transfer(reader);
    reader.EndTransfer();
}

// The two stored widths, followed by the multiplier and the two key values expected from them.
struct Version1Case
{
    float startWidth;
    float endWidth;
    float multiplier;
    float startKey;
    float endKey;
};

TEST(LineParameters, Version1WidthsBecomeAMultiplierAndTwoKeys)
{
    // The rows cover the larger width at the start, both widths below 1 (the multiplier stays at
    // 1), the larger width at the end, and equal widths. The quotients are exact in binary, such
    // as 1/4 = 0.25, so they can be compared without a tolerance.
    const Version1Case cases[] = {
        {2.0f, 0.5f, 2.0f, 1.0f, 0.25f},
        {0.5f, 0.25f, 1.0f, 0.5f, 0.25f},
        {1.0f, 4.0f, 4.0f, 0.25f, 1.0f},
        {1.0f, 1.0f, 1.0f, 1.0f, 1.0f},
    };
    for (const Version1Case& c : cases)
    {
        LineParametersVersion1 old;
        old.startWidth = c.startWidth;
        old.endWidth = c.endWidth;
        // The ends differ in colour and in alpha, so swapped ends or an alpha taken from the wrong
        // key would be noticed.
        old.startColor = ColorRGBA32(255, 0, 0, 200);
        old.endColor = ColorRGBA32(0, 0, 255, 10);
        HeldParameters held;
        held.block->numCornerVertices = 9; // not in old data: back to the default
        ReadThroughTypeTree(old, *held.block);
        const LineParameters& p = *held.block;
        EXPECT_EQ(c.multiplier, p.widthMultiplier) << c.startWidth << " " << c.endWidth;
        ASSERT_EQ(2, p.widthCurve.GetKeyCount());
        EXPECT_EQ(0.0f, p.widthCurve.GetKey(0).time);
        EXPECT_EQ(c.startKey, p.widthCurve.GetKey(0).value);
        EXPECT_EQ(1.0f, p.widthCurve.GetKey(1).time);
        EXPECT_EQ(c.endKey, p.widthCurve.GetKey(1).value);
        EXPECT_EQ(0.0f, p.widthCurve.GetKey(1).inSlope);
        EXPECT_EQ(0, p.numCornerVertices);
        // A time before the first key gives the first key's colour, here with its alpha of 200.
        EXPECT_EQ(ColorRGBA32(255, 0, 0, 200), p.colorGradient.EvaluateSingle(-1.0f));
        EXPECT_EQ(2, p.colorGradient.GetNumColorKeys());
        EXPECT_EQ(0, p.colorGradient.GetKey(1).r);
        EXPECT_EQ(255, p.colorGradient.GetKey(1).b);
        EXPECT_EQ(10, p.colorGradient.GetKey(1).a);
        // Key times are kept as 16-bit fractions, so time 1.0 reads back as 65535.
        EXPECT_EQ(65535, p.colorGradient.GetColorTime(1));
        EXPECT_EQ(65535, p.colorGradient.GetAlphaTime(1));
    }
}

TEST(LineParameters, Version1WithoutWidthsOrColoursTakesTheDefaults)
{
    LineParametersVersion1 noWidths;
    noWidths.withWidths = false;
    noWidths.startColor = ColorRGBA32(0, 255, 0, 255);
    HeldParameters held;
    // A leftover value that must not survive: with no widths in the data, the result is the
    // default 1 and not 7.
    held.block->widthMultiplier = 7.0f;
    ReadThroughTypeTree(noWidths, *held.block);
    EXPECT_EQ(1.0f, held.block->widthMultiplier);
    EXPECT_EQ(1.0f, held.block->widthCurve.Evaluate(0.0f));
    EXPECT_EQ(1.0f, held.block->widthCurve.Evaluate(1.0f));
    EXPECT_EQ(255, held.block->colorGradient.GetKey(0).g);
    EXPECT_EQ(0, held.block->colorGradient.GetKey(0).r);

    LineParametersVersion1 noColors;
    noColors.withColors = false;
    // The end width stays 1, so the larger width 3 becomes the multiplier and the keys are 1 and
    // 1/3. The missing colours fall back to opaque white at both ends.
    noColors.startWidth = 3.0f;
    HeldParameters white;
    ReadThroughTypeTree(noColors, *white.block);
    EXPECT_EQ(3.0f, white.block->widthMultiplier);
    EXPECT_EQ(ColorRGBA32(255, 255, 255, 255), white.block->colorGradient.GetKey(0));
    EXPECT_EQ(ColorRGBA32(255, 255, 255, 255), white.block->colorGradient.GetKey(1));
}

TEST(LineParameters, CurrentDataRoundTripsThroughTheTypeTree)
{
    HeldParameters written;
    written.block->widthMultiplier = 0.5f;
    // A new block already has a key at time 0, so this one becomes key 1 of two.
    written.block->widthCurve.AddKey(Keyframe(1.0f, 3.0f, 0.0f, 0.0f));
    written.block->numCornerVertices = 4;
    // 90 is the upper end of the range the owner keeps for vertex counts.
    written.block->numCapVertices = 90;
    written.block->alignment = LineParameters::kFaceLocalXY;
    written.block->textureMode = LineParameters::kPerUnitLength;
    // Red at time 0 and green at time 1; the last number of each key is its time.
    const GradientColorKey colors[2] = {{1, 0, 0, 1, 0}, {0, 1, 0, 1, 1}};
    written.block->colorGradient.SetColorKeys(colors, 2);
    HeldParameters read;
    ReadThroughTypeTree(*written.block, *read.block);
    EXPECT_EQ(0.5f, read.block->widthMultiplier);
    ASSERT_EQ(2, read.block->widthCurve.GetKeyCount());
    EXPECT_EQ(3.0f, read.block->widthCurve.GetKey(1).value);
    EXPECT_EQ(4, read.block->numCornerVertices);
    EXPECT_EQ(90, read.block->numCapVertices);
    EXPECT_EQ(LineParameters::kFaceLocalXY, read.block->alignment);
    EXPECT_EQ(LineParameters::kPerUnitLength, read.block->textureMode);
    // The full alpha comes from the default alpha keys, which SetColorKeys left in place.
    EXPECT_EQ(ColorRGBA32(0, 255, 0, 255), read.block->colorGradient.GetKey(1));
}

// Pins down the stored layout: names, types, order and version. A field that is added, renamed or
// moved in Transfer fails here, as a reminder that data already stored has the old layout.
TEST(LineParameters, TypeTreeListsTheFieldsInOrder)
{
    HeldParameters held;
    ParametersHolder<LineParameters> holder{held.block};
    TypeTree tree(kMemTest);
    tree.Init();
    TypeTreeGenerator generator(0, tree, &holder, sizeof(holder));
    generator.BeginTransfer("Base", "TrailHolder", &holder, 0);
    holder.Transfer(generator);
    generator.EndTransfer();
    const TypeTreeIterator parameters = tree.Root().FirstChild();
    EXPECT_STREQ("m_Parameters", parameters.GetName());
    EXPECT_STREQ("LineParameters", parameters.GetType());
    EXPECT_EQ(2, tree.GetNodes()[parameters.GetPosition()].m_Version);
    // alignment and textureMode appear as int because the class stores them as int32_t and not as
    // their enums.
    const char* const expected[][2] = {{"widthMultiplier", "float"},  {"widthCurve", "AnimationCurve"},
                                       {"colorGradient", "Gradient"}, {"numCornerVertices", "int"},
                                       {"numCapVertices", "int"},     {"alignment", "int"},
                                       {"textureMode", "int"}};
    TypeTreeIterator field = parameters.FirstChild();
    for (const auto& names : expected)
    {
        ASSERT_FALSE(field.IsNull()) << names[0];
        EXPECT_STREQ(names[0], field.GetName());
        EXPECT_STREQ(names[1], field.GetType());
        field = field.Next();
    }
    // Nothing may follow textureMode; in particular, the version 1 fields must not show up in the
    // current layout.
    EXPECT_TRUE(field.IsNull());
}

// The trail renderer stand-in: a game object whose slot is the test's pointer.
LineParameters* s_TrailParameters = nullptr;
Object* s_TrailObject = nullptr;
// Returns the address of the pointer, not the pointer itself, so that a write can put an unshared
// copy in its place. Any object other than the trail has no slot.
LineParameters** TrailSlot(Object& target)
{
    return &target == s_TrailObject ? &s_TrailParameters : nullptr;
}

class LineParametersBindingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The renderer classes have to be set up before the game objects are made.
        InitializeMeshRendererClassesForTests();
        m_Trail = &CreateGameObject("Trail", {"Transform"});
        m_Other = &CreateGameObject("Other", {"Transform"});
        s_TrailObject = m_Trail;
        // The fixture holds this one reference, so the block starts out unshared.
        s_TrailParameters = VANTO_NEW(LineParameters, kMemTest)(kMemTest);
    }
    void TearDown() override
    {
        // Releases whatever block the pointer holds by now, which may be a copy made by WriteFloat
        // and not the one from SetUp.
        s_TrailParameters->Release();
        s_TrailParameters = nullptr;
        s_TrailObject = nullptr;
        DestroyGameObjectHierarchy(*m_Trail);
        DestroyGameObjectHierarchy(*m_Other);
        ResetMessageHandlerForTests();
    }

    // Binds in two steps: the name becomes a hash in the generic binding, and BindCurve then turns
    // that into a value type and the curve's index.
    BoundCurve Bind(const char* property)
    {
        GenericBinding generic;
        EXPECT_TRUE(binding.MatchAttribute(property, false, generic));
        BoundCurve curve;
        curve.targetObject = s_TrailObject;
        EXPECT_EQ(kAnimatedFloatValueType, binding.BindCurve(s_TrailObject, generic, curve.customBindIndex));
        return curve;
    }

    // Const is enough even for writing, because a write changes the block behind the slot and not
    // the binding.
    const LineParametersPropertyBinding binding{&TrailSlot};
    GameObject* m_Trail = nullptr;
    GameObject* m_Other = nullptr;
};

TEST_F(LineParametersBindingTest, EveryFloatNameBindsAndReferenceCurvesDoNot)
{
    // Even the empty name binds, since names are hashed and never compared with a list.
    for (const char* name : {"widthMultiplier", "m_Parameters.widthMultiplier", "anything", ""})
    {
        GenericBinding generic;
        ASSERT_TRUE(binding.MatchAttribute(name, false, generic)) << name;
        EXPECT_EQ(CRC32OfText(name), generic.attribute) << name;
        int32_t index = 0;
        EXPECT_EQ(kAnimatedFloatValueType, binding.BindCurve(s_TrailObject, generic, index)) << name;
        EXPECT_EQ(static_cast<int32_t>(generic.attribute), index);
        // The same binding, now marked as a reference curve, must be turned down with -1.
        generic.isPPtrCurve = 1;
        EXPECT_EQ(-1, binding.BindCurve(s_TrailObject, generic, index)) << name;
    }
    EXPECT_EQ(0, binding.ReadReference(Bind("x")));
    EXPECT_STREQ("", binding.SerializedPropertyPathToCurveAttribute(s_TrailObject, "widthMultiplier"));
}

TEST_F(LineParametersBindingTest, AnimatedMultiplierOnASharedBlockLeavesTheOtherHolder)
{
    const BoundCurve curve = Bind("widthMultiplier");
    EXPECT_EQ(1.0f, binding.ReadFloat(curve));

    // Held alone: written in place.
    LineParameters* alone = s_TrailParameters;
    // The count is 1, so Unshare returns the same block and the pointer in the slot doesn't
    // change.
    binding.WriteFloat(curve, 2.5f);
    EXPECT_EQ(alone, s_TrailParameters);
    EXPECT_EQ(2.5f, binding.ReadFloat(curve));

    // A geometry job holds the block: the trail gets its own copy.
    HeldParameters job(s_TrailParameters);
    // The count is now 2, so the value 6 goes into a copy placed in the slot, while the job's
    // block keeps 2.5. Each block ends with one holder.
    binding.WriteFloat(curve, 6.0f);
    EXPECT_NE(job.block, s_TrailParameters);
    EXPECT_EQ(6.0f, s_TrailParameters->widthMultiplier);
    EXPECT_EQ(2.5f, job.block->widthMultiplier);
    EXPECT_EQ(1, job.block->GetRefCount());
    EXPECT_EQ(1, s_TrailParameters->GetRefCount());
}

TEST_F(LineParametersBindingTest, ObjectsWithoutParametersReadZeroAndIgnoreWrites)
{
    BoundCurve curve = Bind("widthMultiplier");
    // The curve was bound for the trail and is now aimed at an object for which TrailSlot returns
    // null.
    curve.targetObject = m_Other;
    EXPECT_EQ(0.0f, binding.ReadFloat(curve));
    binding.WriteFloat(curve, 3.0f);
    // The ignored write must not land on the trail's block either, which still has the default
    // width.
    EXPECT_EQ(1.0f, s_TrailParameters->widthMultiplier);
    // Without a slot function even the trail itself reads 0.
    const LineParametersPropertyBinding unconnected;
    curve.targetObject = s_TrailObject;
    EXPECT_EQ(0.0f, unconnected.ReadFloat(curve));
}
TEST(LineParametersBindingRegistration, RenderersHandTheTrailBindingToTheAnimationModule)
{
    // Registration does nothing while a binding exists, so one left from an earlier set-up has to
    // go first, or the module below would never receive it.
    Renderer::CleanupClass();
    {
        RecordingAnimationModule animation;
        InitializeMeshRendererClassesForTests();
        LineParametersPropertyBinding* registered = GetLineParametersPropertyBinding();
        ASSERT_NE(nullptr, registered);
        // 96 and 30 are the binding's kTrailRendererClassID and kBindingKind, written out so that
        // a change to either constant is noticed.
        EXPECT_EQ(registered, animation.Find(96, 30));
        // Cleans up while the module still exists, and leaves no binding behind for the second
        // half of the test.
        Renderer::CleanupClass();
        EXPECT_EQ(nullptr, GetLineParametersPropertyBinding());
    }
    // Without an animation module there is nothing to register with.
    InitializeMeshRendererClassesForTests();
    EXPECT_EQ(nullptr, GetLineParametersPropertyBinding());
    ResetMessageHandlerForTests();
}
} // namespace
