/*
 * Checks how an AnimationClip is stored, read back, upgraded from older stored forms, ranged in
 * time and watched by its users. Most storage tests fill an AnimationClipRecord, turn it into
 * bytes with the tools' writer, read those into a clip and compare fields or the bytes the clip
 * writes in turn, so that the two sides check each other. Older forms come from a small class that
 * stores itself under the clip's type. Tests of the time range call AwakeFromLoad after changing a
 * clip, since the range is worked out there. The user tests at the end share global message and
 * callback state, which their fixture sets up and puts back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/CompressedAnimationCurve.h"
#include "Runtime/Animation/Kinetra/MuscleCurveTable.h"
#include "Runtime/Core/Utilities/CRC32.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/GameObjectTestSupport.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/ObjectStreamTestSupport.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/UserList.h"
#include "Runtime/Scripting/TextAsset.h"
#include "Tools/Serialize/AnimationClipWriter.h"

namespace
{
// Turns about the y axis. The angle goes into sine and cosine unhalved, so the rotation is twice
// as large: 0.2 turns by 0.4 radians. The result has length 1 for any finite angle.
Quaternionf ClipQuaternion(float angle)
{
    Quaternionf q;
    q.x = 0.0f;
    q.y = std::sin(angle);
    q.z = 0.0f;
    q.w = std::cos(angle);
    return q;
}

// The angle grows by 0.2 for each key whatever its time, so the keys differ from one another. Both
// slopes are the quaternion for angle 0.
AnimationCurveQuaternionf RotationCurve(const std::vector<float>& times)
{
    std::vector<KeyframeQuaternionf> keys;
    for (size_t i = 0; i < times.size(); ++i)
        keys.emplace_back(times[i], ClipQuaternion(0.2f * float(i)), ClipQuaternion(0.0f), ClipQuaternion(0.0f));
    AnimationCurveQuaternionf curve;
    curve.AssignStored(keys.data(), keys.data() + keys.size());
    return curve;
}

// The x of each key is its own time, so a key that ends up in the wrong place can be recognised.
AnimationCurveVector3f PositionCurve(const std::vector<float>& times)
{
    std::vector<KeyframeVector3f> keys;
    for (float time : times)
        keys.emplace_back(time, Vector3f(time, 1.0f, 2.0f), Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    AnimationCurveVector3f curve;
    curve.AssignStored(keys.data(), keys.data() + keys.size());
    return curve;
}

AnimationCurve FloatCurveOf(const std::vector<float>& times)
{
    std::vector<Keyframe> keys;
    for (float time : times)
        keys.emplace_back(time, 2.0f * time);
    AnimationCurve curve;
    curve.AssignStored(keys.data(), keys.data() + keys.size());
    return curve;
}

// The tests below lean on details of this record: the name "Wave" sets a byte offset, the rotation
// curve has three keys, and the second object key refers to identifier 8. Changing one of them
// means changing those tests.
AnimationClipRecord LegacyClipRecord()
{
    AnimationClipRecord record;
    record.name = "Wave";
    record.legacy = true;
    record.rotationCurves.push_back({"Arm", RotationCurve({0.0f, 0.5f, 1.0f})});
    record.positionCurves.push_back({"Arm/Hand", PositionCurve({0.25f, 0.75f})});
    record.floatCurves.push_back({{"", "m_Intensity", 108, {}}, FloatCurveOf({0.0f, 1.5f})});
    record.pptrCurves.push_back({{"Arm", "m_Sprite", 212, {}}, {{0.0f, {7, 0}}, {0.5f, {8, 0}}}});
    record.sampleRate = 30.0f;
    record.wrapMode = 2;
    record.boundsCenter[1] = 1.0f;
    record.boundsExtent[0] = 3.0f;
    AnimationEventRecord event;
    event.time = 0.4f;
    event.functionName = "OnStep";
    event.data = "left";
    event.intParameter = 3;
    record.events.push_back(event);
    return record;
}

dynamic_array<uint8_t> ClipBytes(const AnimationClipRecord& record, bool bigEndian = false)
{
    dynamic_array<uint8_t> bytes(kMemTest);
    WriteAnimationClip(record, bigEndian, bytes);
    return bytes;
}

// The 32-bit count that starts the list right after the name and the three flags of a clip named "Wave".
uint32_t CountAt(const dynamic_array<uint8_t>& bytes, size_t offset)
{
    // Copied with memcpy because the offset need not be aligned for a 32-bit read. The number is
    // taken in the machine's own byte order, and the caller keeps offset + 4 within the array.
    uint32_t count = 0;
    std::memcpy(&count, bytes.data() + offset, 4);
    return count;
}
// Four bytes of name length, four of "Wave", and three one-byte flags padded to four make 12. A
// name of another length would move the list.
constexpr size_t kWaveRotationCountOffset = 4 + 4 + 4;

// Copies into a std::vector, which GoogleTest can compare and print element by element.
std::vector<uint8_t> ClipVector(const dynamic_array<uint8_t>& bytes)
{
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

class AnimationClipFieldsTest : public ::testing::Test
{
protected:
    void SetUp() override { EnsureAllTypesInitialized(); }
};

// The same clip is read in three ways: directly, from big-endian bytes, and field by field through
// a type tree. Each result is written out again and has to match the first little-endian bytes,
// which covers the fields not checked one by one.
TEST_F(AnimationClipFieldsTest, TheToolsFormReadsInEveryKindAndWritesBackTheSameBytes)
{
    const AnimationClipRecord record = LegacyClipRecord();
    const dynamic_array<uint8_t> little = ClipBytes(record);
    AnimationClip read(kMemTest);
    ReadObjectBytes(read, little);
    EXPECT_STREQ("Wave", read.GetName());
    EXPECT_TRUE(read.m_Legacy);
    ASSERT_EQ(1u, read.m_RotationCurves.size());
    EXPECT_EQ(3, read.m_RotationCurves[0].curve.GetKeyCount());
    ASSERT_EQ(1u, read.m_PPtrCurves.size());
    EXPECT_EQ(8, read.m_PPtrCurves[0].curve[1].value.GetInstanceID());
    EXPECT_EQ(30.0f, read.m_SampleRate);
    EXPECT_EQ(2, read.m_WrapMode);
    EXPECT_EQ(3.0f, read.m_Bounds.m_Extent.x);
    ASSERT_EQ(1u, read.m_Events.size());
    EXPECT_EQ("OnStep", std::string(read.m_Events[0].functionName.c_str()));
    EXPECT_EQ(ClipVector(little), ClipVector(WriteObjectBytes(read)));

    AnimationClip swapped(kMemTest);
    // The input is big-endian but the comparison is with the little-endian bytes, because writing
    // uses the native form whatever was read.
    ReadSwappedObjectBytes(swapped, ClipBytes(record, true));
    EXPECT_EQ(ClipVector(little), ClipVector(WriteObjectBytes(swapped)));

    AnimationClip checked(kMemTest);
    ASSERT_TRUE(SafeReadObject(read, checked));
    EXPECT_EQ(ClipVector(little), ClipVector(WriteObjectBytes(checked)));
}

TEST_F(AnimationClipFieldsTest, AnUncompressedClipWritesNoCompressedCurvesAndACompressedOneNoPlainCurves)
{
    AnimationClip clip(kMemTest);
    ReadObjectBytes(clip, ClipBytes(LegacyClipRecord()));
    dynamic_array<uint8_t> plain = WriteObjectBytes(clip);
    EXPECT_EQ(1u, CountAt(plain, kWaveRotationCountOffset));
    // The rotation curve's stored size, to find the compressed list after it.
    dynamic_array<uint8_t> curveBytes(kMemTest);
    // The curve is written once on its own to learn its stored size. The compressed list then
    // starts after the plain list's 4-byte count and this one curve.
    WriteQuaternionCurve(clip.m_RotationCurves[0].curve, clip.m_RotationCurves[0].path, false, curveBytes);
    EXPECT_EQ(0u, CountAt(plain, kWaveRotationCountOffset + 4 + curveBytes.size()));

    // Setting the flag is enough: the curves stay plain in memory and are packed while the clip is
    // written.
    clip.m_Compressed = true;
    const dynamic_array<uint8_t> compressed = WriteObjectBytes(clip);
    EXPECT_EQ(0u, CountAt(compressed, kWaveRotationCountOffset));
    // An empty plain list is nothing but its 4-byte count, so the compressed list's count follows
    // directly at 12 + 4 = 16.
    EXPECT_EQ(1u, CountAt(compressed, kWaveRotationCountOffset + 4));
    // Read back, the clip holds its rotations as plain curves again.
    AnimationClip read(kMemTest);
    ReadObjectBytes(read, compressed);
    ASSERT_EQ(1u, read.m_RotationCurves.size());
    EXPECT_EQ(3, read.m_RotationCurves[0].curve.GetKeyCount());
    EXPECT_EQ("Arm", std::string(read.m_RotationCurves[0].path.c_str()));
    // Packing the unpacked curves again has to give the same bytes, so a clip does not drift when
    // it is loaded and saved repeatedly.
    EXPECT_EQ(ClipVector(compressed), ClipVector(WriteObjectBytes(read)));
}

TEST_F(AnimationClipFieldsTest, ACompressedClipReadsItsCompressedCurvesAndIgnoresStoredPlainOnes)
{
    AnimationClipRecord record = LegacyClipRecord();
    // The record now holds both kinds: the plain "Arm" curve with three keys from LegacyClipRecord
    // and the packed "Leg" curve with two. The path and the key count show which of them was read.
    record.compressed = true;
    QuaternionCurve source;
    source.path = "Leg";
    source.curve = RotationCurve({0.0f, 0.25f});
    CompressedAnimationCurve packed;
    packed.CompressQuatCurve(source);
    record.compressedRotationCurves.push_back(CompressedRotationCurveRecordOf(packed));
    const dynamic_array<uint8_t> bytes = ClipBytes(record);
    // Kind 0 reads directly, kind 1 from swapped bytes and kind 2 through a type tree.
    for (int kind = 0; kind < 3; ++kind)
    {
        AnimationClip read(kMemTest);
        if (kind == 0)
            ReadObjectBytes(read, bytes);
        else if (kind == 1)
            ReadSwappedObjectBytes(read, ClipBytes(record, true));
        else
        {
            // This clip serves to generate the tree. It needs the compressed flag so that the tree
            // is the one for a compressed clip, as the bytes are.
            AnimationClip shape(kMemTest);
            shape.m_Compressed = true;
            TypeTree tree(kMemTest);
            GenerateTypeTree(shape, tree, 0);
            ASSERT_TRUE(SafeReadObjectBytes(tree, bytes, read));
        }
        ASSERT_EQ(1u, read.m_RotationCurves.size()) << "kind " << kind;
        EXPECT_EQ("Leg", std::string(read.m_RotationCurves[0].path.c_str())) << "kind " << kind;
        EXPECT_EQ(2, read.m_RotationCurves[0].curve.GetKeyCount()) << "kind " << kind;
    }
}

TEST_F(AnimationClipFieldsTest, TheOmissionFlagLeavesCompressedCurvesOutOfACompressedClipOnly)
{
    AnimationClip clip(kMemTest);
    ReadObjectBytes(clip, ClipBytes(LegacyClipRecord()));
    clip.m_Compressed = true;
    const dynamic_array<uint8_t> stripped = WriteObjectBytes(clip, AnimationClip::kOmitCompressedRotationCurves);
    AnimationClipRecord expected = LegacyClipRecord();
    expected.compressed = true;
    expected.rotationCurves.clear();
    // The list is missing altogether, count included, which is not the same as storing an empty
    // one.
    expected.storesCompressedRotationCurves = false;
    EXPECT_EQ(ClipVector(ClipBytes(expected)), ClipVector(stripped));

    // Read under the flag, a compressed clip keeps the rotation curves it held.
    MemoryCacheReader cache(stripped);
    // The reader needs the same flag as the writer did. Without it the read would expect a
    // compressed list where the next field begins.
    StreamReader reader(AnimationClip::kOmitCompressedRotationCurves, kMemTest);
    reader.GetCachedReader().InitRead(cache, 0, stripped.size());
    clip.TransferRead(reader);
    // Ending exactly at the size shows that no field was skipped or read twice.
    EXPECT_EQ(stripped.size(), reader.GetCachedReader().End());
    // The stored plain list is empty and the compressed one is absent, so these three keys are the
    // ones the clip held before the read.
    ASSERT_EQ(1u, clip.m_RotationCurves.size());
    EXPECT_EQ(3, clip.m_RotationCurves[0].curve.GetKeyCount());

    // An uncompressed clip writes both lists whatever the flag says.
    clip.m_Compressed = false;
    EXPECT_EQ(ClipVector(WriteObjectBytes(clip)),
              ClipVector(WriteObjectBytes(clip, AnimationClip::kOmitCompressedRotationCurves)));
}

TEST_F(AnimationClipFieldsTest, TheTypeTreeFlagsTheClipFlagsAndHidesEveryCurveAndEventList)
{
    AnimationClip clip(kMemTest);
    TypeTree tree(kMemTest);
    GenerateTypeTree(clip, tree, 0);
    EXPECT_STREQ("AnimationClip", tree.Root().GetType());
    EXPECT_EQ(6, tree.Root().GetNode().m_Version);
    for (const char* name : {"m_Compressed", "m_UseHighQualityCurve"})
        EXPECT_EQ(0x10u, FindAnimationTreeNode(tree.Root(), name).GetNode().m_MetaFlag & 0x10u) << name;
    // 0x11 joins the two bits this test looks at, 0x10 and 1; m_Legacy carries neither.
    EXPECT_EQ(0u, FindAnimationTreeNode(tree.Root(), "m_Legacy").GetNode().m_MetaFlag & 0x11u);
    for (const char* name : {"m_RotationCurves", "m_CompressedRotationCurves", "m_EulerCurves", "m_PositionCurves",
                             "m_ScaleCurves", "m_FloatCurves", "m_PPtrCurves", "m_Events"})
    {
        const TypeTreeIterator node = FindAnimationTreeNode(tree.Root(), name);
        ASSERT_FALSE(node.IsNull()) << name;
        EXPECT_EQ(1u, node.GetNode().m_MetaFlag & 1u) << name;
    }
    EXPECT_EQ(0u, FindAnimationTreeNode(tree.Root(), "m_ClipBindingConstant").GetNode().m_MetaFlag & 1u);

    // A compressed clip under the omission flag has no compressed list in its tree.
    clip.m_Compressed = true;
    // The tree depends on the clip's state as well as on the flag: the list goes when the clip is
    // compressed and the omission flag is given.
    TypeTree stripped(kMemTest);
    GenerateTypeTree(clip, stripped, AnimationClip::kOmitCompressedRotationCurves);
    EXPECT_TRUE(FindAnimationTreeNode(stripped.Root(), "m_CompressedRotationCurves").IsNull());
    EXPECT_FALSE(FindAnimationTreeNode(stripped.Root(), "m_RotationCurves").IsNull());
}

// A clip as older versions stored it: the name, its float curves and, up to version 5, its animation type.
class OlderStoredClip : public NamedObject
{
public:
    OlderStoredClip(int version, bool storesAnimationType)
        : NamedObject(kMemTest), m_Version(version), m_StoresAnimationType(storesAnimationType)
    {
    }
    // Reports the clip's own type, so that what this class writes is taken for a stored
    // AnimationClip and goes through the upgrade when it is read.
    const TypeRecord* GetType() const override { return &TypeOf::AnimationClip; }
    void TransferTypeTree(TypeTreeGenerator& transfer) override
    {
        transfer.BeginTransfer("Base", "AnimationClip", this, 0);
        Transfer(transfer);
        transfer.EndTransfer();
    }
    void TransferWrite(StreamWriter& transfer) override { Transfer(transfer); }

    AnimationClipCurveList<FloatCurve> floatCurves;
    int32_t animationType = 0;

private:
    // The type tree and the bytes both come from this one function, so the tree describes what is
    // written. With m_StoresAnimationType false the field is missing from both, which is a
    // different case from storing 0.
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(m_Version);
        NamedObject::Transfer(transfer);
        transfer.TransferSTLStyleArray(floatCurves, "m_FloatCurves", 1);
        if (m_StoresAnimationType)
            transfer.Transfer(animationType, "m_AnimationType");
    }
    int m_Version;
    bool m_StoresAnimationType;
};

// Class 95 marks the curve as an animator's, which the renaming and the human motion test both
// look for. The keys at 0 and 1 give a clip holding it a range from 0 to 1.
FloatCurve AnimatorCurve(const char* attribute)
{
    FloatCurve curve;
    curve.attribute = attribute;
    curve.classID = 95;
    curve.curve = FloatCurveOf({0.0f, 1.0f});
    return curve;
}

// The rename applies to clips of version 4 or lower without human motion. Versions 5 and 6 keep
// the name, and so does a version 4 clip with a muscle curve.
TEST_F(AnimationClipFieldsTest, VersionFourGenericClipsRenameTheirMotionCurvesToRootCurves)
{
    struct Case
    {
        int version;
        bool human;
        const char* expected;
    };
    const Case cases[] = {{4, false, "RootQ.w"},
                          {3, false, "RootQ.w"},
                          {5, false, "MotionQ.w"},
                          {6, false, "MotionQ.w"},
                          {4, true, "MotionQ.w"}};
    for (const Case& c : cases)
    {
        OlderStoredClip stored(c.version, false);
        stored.floatCurves.push_back(AnimatorCurve("MotionQ.w"));
        FloatCurve other = AnimatorCurve("MotionQ.w");
        // The same attribute on another class, which has to keep its name.
        other.classID = 108;
        stored.floatCurves.push_back(other);
        // The old name is only a prefix here, so a match on the beginning of the text would
        // wrongly change it.
        stored.floatCurves.push_back(AnimatorCurve("MotionQ.wx"));
        // One muscle curve makes the clip human motion. It is added last, so the three curves
        // checked below keep their indexes.
        if (c.human)
            stored.floatCurves.push_back(AnimatorCurve("Spine Front-Back"));
        AnimationClip read(kMemTest);
        ASSERT_TRUE(SafeReadObject(stored, read));
        ASSERT_GE(read.m_FloatCurves.size(), 3u);
        EXPECT_STREQ(c.expected, read.m_FloatCurves[0].attribute.c_str()) << "version " << c.version;
        // Only animator curves, and only whole names.
        EXPECT_STREQ("MotionQ.w", read.m_FloatCurves[1].attribute.c_str());
        EXPECT_STREQ("MotionQ.wx", read.m_FloatCurves[2].attribute.c_str());
    }
}

TEST_F(AnimationClipFieldsTest, VersionFiveClipsAreLegacyOnlyForAnimationTypeOneOrNone)
{
    struct Case
    {
        bool stored;
        int32_t animationType;
        bool legacy;
    };
    for (const Case& c : {Case{true, 2, false}, Case{true, 1, true}, Case{false, 0, true}, Case{true, 3, false}})
    {
        OlderStoredClip stored(5, c.stored);
        stored.animationType = c.animationType;
        AnimationClip read(kMemTest);
        // The flag starts out as the opposite of the expected value, so a read that leaves it
        // alone fails the test.
        read.m_Legacy = !c.legacy;
        ASSERT_TRUE(SafeReadObject(stored, read));
        EXPECT_EQ(c.legacy, read.m_Legacy) << "type " << c.animationType << " stored " << c.stored;
    }
    // A current clip's stored flag is kept as it is.
    OlderStoredClip current(6, true);
    // Type 2 would clear the flag in a version 5 clip. In version 6 the stored type is not
    // consulted, so the flag set below survives.
    current.animationType = 2;
    AnimationClip read(kMemTest);
    read.m_Legacy = true;
    ASSERT_TRUE(SafeReadObject(current, read));
    EXPECT_TRUE(read.m_Legacy);
}

// Every reference the remapper visits, with the meta flags in force, answered with its identifier + 1000.
class ClipReferenceLog : public GenerateIDFunctor
{
public:
    int32_t GenerateInstanceID(int32_t instanceID, uint32_t metaFlags) override
    {
        visits.push_back({instanceID, metaFlags});
        // A null reference stays null. The others move up by 1000, well clear of the identifiers
        // used in the test, so a remapped reference cannot be taken for one that was left alone.
        return instanceID == 0 ? 0 : instanceID + 1000;
    }
    std::vector<std::pair<int32_t, uint32_t>> visits;
};

TEST_F(AnimationClipFieldsTest, TheRemapperVisitsCurveScriptsKeysBindingsAndEventsInOrder)
{
    AnimationClipRecord record = LegacyClipRecord();
    // Identifiers 11 to 15 mark one reference of each further kind; 7 and 8 are the object keys
    // already in the record. As all are different, the log shows the order of the visits.
    record.floatCurves[0].property.script = {11, 0};
    record.pptrCurves[0].property.script = {12, 0};
    record.genericBindings.push_back({1, 2, {13, 0}, 114, 0, 0});
    record.pptrCurveMapping.push_back({14, 0});
    record.events[0].objectReferenceParameter = {15, 0};
    AnimationClip clip(kMemTest);
    ReadObjectBytes(clip, ClipBytes(record));
    ClipReferenceLog log;
    RemapObjectReferences(clip, log);
    std::vector<std::pair<int32_t, uint32_t>> nonNull;
    // Null references are dropped, and of the flags just bit 0 is kept. It is 1 inside the curve
    // and event lists, which carry it in the type tree, and 0 for the bindings and the curve
    // mapping. The keys 7 and 8 come before their own curve's script 12.
    for (const auto& visit : log.visits)
        if (visit.first != 0)
            nonNull.push_back({visit.first, visit.second & 1u});
    const std::vector<std::pair<int32_t, uint32_t>> expected = {{11, 1}, {7, 1},  {8, 1}, {12, 1},
                                                                {13, 0}, {14, 0}, {15, 1}};
    EXPECT_EQ(expected, nonNull);
    EXPECT_EQ(1011, clip.m_FloatCurves[0].script.GetInstanceID());
    EXPECT_EQ(1015, clip.m_Events[0].objectReferenceParameter.GetInstanceID());
}

// ---- The clip object -------------------------------------------------------------------------------------

TEST_F(AnimationClipFieldsTest, AClipWithNothingTimedSpansZeroToOne)
{
    // With no keys, events or muscle clip there is nothing to measure, so the range falls back to
    // 0..1 and the length is not 0.
    AnimationClip clip(kMemTest);
    clip.AwakeFromLoad(0);
    EXPECT_EQ(0.0f, clip.GetRange().start);
    EXPECT_EQ(1.0f, clip.GetRange().end);
    EXPECT_EQ(1.0f, clip.GetLength());
}

TEST_F(AnimationClipFieldsTest, TheRangeSpansCurveKeysAndEventsAndIsKeptUntilTheNextLoad)
{
    AnimationClip clip(kMemTest);
    clip.m_Legacy = true;
    clip.m_PositionCurves.resize(1);
    clip.m_PositionCurves[0].curve = PositionCurve({0.5f, 2.0f});
    // A curve without keys contributes nothing.
    clip.m_ScaleCurves.resize(1);
    clip.AwakeFromLoad(0);
    EXPECT_EQ(0.5f, clip.GetRange().start);
    EXPECT_EQ(2.0f, clip.GetRange().end);

    // Adding the event does not touch the cached range, so code that edits a clip sees the old
    // length until AwakeFromLoad runs again.
    clip.m_Events.resize(1);
    clip.m_Events[0].time = 3.0f;
    EXPECT_EQ(2.0f, clip.GetLength()) << "the range is cached until the clip loads again";
    clip.AwakeFromLoad(0);
    EXPECT_EQ(0.5f, clip.GetRange().start);
    EXPECT_EQ(3.0f, clip.GetLength());
}

TEST_F(AnimationClipFieldsTest, AnObjectReferenceCurveHoldsItsLastKeyForOneSample)
{
    AnimationClip clip(kMemTest);
    clip.m_PPtrCurves.resize(1);
    PPtrKeyframe first;
    first.time = 0.25f;
    PPtrKeyframe last;
    last.time = 1.0f;
    clip.m_PPtrCurves[0].curve.push_back(first);
    clip.m_PPtrCurves[0].curve.push_back(last);
    clip.AwakeFromLoad(0);
    EXPECT_EQ(0.25f, clip.GetRange().start);
    // A reference holds until the next key, and the last key has none, so it gets one sample more:
    // 1 + 1/60 at the clip's default sample rate.
    EXPECT_FLOAT_EQ(1.0f + 1.0f / 60.0f, clip.GetLength());
}

TEST_F(AnimationClipFieldsTest, AnInfiniteEventTimeDoesNotWidenTheRange)
{
    AnimationClip clip(kMemTest);
    // The curve's keys at 0 and 1 set the range. Counting the infinite event times would stretch
    // it without end on both sides.
    clip.m_FloatCurves.push_back(AnimatorCurve("m_Alpha"));
    clip.m_Events.resize(2);
    clip.m_Events[0].time = -std::numeric_limits<float>::infinity();
    clip.m_Events[1].time = std::numeric_limits<float>::infinity();
    clip.AwakeFromLoad(0);
    EXPECT_EQ(0.0f, clip.GetRange().start);
    EXPECT_EQ(1.0f, clip.GetRange().end);
}

TEST_F(AnimationClipFieldsTest, AnAnimatorClipTakesItsRangeAndQueriesFromItsMuscleClip)
{
    AnimationClipRecord record;
    record.name = "Run";
    record.muscleClipSize = 4096;
    record.muscleClip.startTime = 0.25f;
    record.muscleClip.stopTime = 1.25f;
    record.muscleClip.averageAngularSpeed = 2.0f;
    record.muscleClip.averageSpeed = {3.0f, 0.0f, 4.0f};
    record.muscleClip.loopTime = true;
    AnimationClip clip(kMemTest);
    ReadObjectBytes(clip, ClipBytes(record));
    clip.AwakeFromLoad(0);
    ASSERT_NE(nullptr, clip.GetMuscleClip());
    EXPECT_EQ(0.25f, clip.GetRange().start);
    // The length is the end of the range, 1.25, and not the time between start and stop. That
    // span, 1.25 - 0.25 = 1, is the average duration.
    EXPECT_EQ(1.25f, clip.GetLength());
    EXPECT_EQ(1.0f, clip.GetAverageDuration());
    EXPECT_TRUE(clip.IsLooping());
    // |(3, 0, 4)| × (1 + (2 × 0.5)²)
    EXPECT_FLOAT_EQ(10.0f, clip.GetApparentSpeed());
    const dynamic_array<int32_t> identifiers = clip.GetClipInstanceIDs();
    ASSERT_EQ(1u, identifiers.size());
    EXPECT_EQ(clip.GetInstanceID(), identifiers[0]);

    // A legacy clip ignores the muscle clip's times; a constant of size 0 counts as none.
    clip.m_Legacy = true;
    // The clip has no curve keys and no events, so once it is legacy the range falls back to 0..1.
    clip.AwakeFromLoad(0);
    EXPECT_EQ(1.0f, clip.GetLength());
    record.muscleClipSize = 0;
    AnimationClip empty(kMemTest);
    ReadObjectBytes(empty, ClipBytes(record));
    EXPECT_EQ(nullptr, empty.GetMuscleClip());
    EXPECT_EQ(0.0f, empty.GetApparentSpeed());
    EXPECT_FALSE(empty.IsLooping());
}

TEST_F(AnimationClipFieldsTest, HumanMotionIsAMuscleCurveBeyondTheRootOrABindingThatDrivesOne)
{
    AnimationClip clip(kMemTest);
    EXPECT_FALSE(clip.IsHumanMotion());
    // RootQ.w is in slot 13, the last of the motion and root slots. Human motion begins with the
    // slots after it.
    clip.m_FloatCurves.push_back(AnimatorCurve("RootQ.w"));
    EXPECT_FALSE(clip.IsHumanMotion()) << "root curves are not the rig";
    clip.m_FloatCurves.push_back(AnimatorCurve("LeftHand.Thumb.1 Stretched"));
    EXPECT_TRUE(clip.IsHumanMotion());
    // The name still matches a muscle, but the curve no longer belongs to an animator, so it does
    // not count.
    clip.m_FloatCurves.back().classID = 108;
    EXPECT_FALSE(clip.IsHumanMotion());

    AnimationClipRecord record;
    record.muscleClipSize = 4096;
    // The binding's 14 is the slot of LeftFootT.x, the first one past the root. The read also
    // replaces the curve lists, so the answer rests on this binding alone.
    record.genericBindings.push_back({0, 14, {}, 95, 8, 0});
    ReadObjectBytes(clip, ClipBytes(record));
    EXPECT_TRUE(clip.IsHumanMotion());
}

// The names probed lie at the edges of the table's groups, so a name added or lost in between
// shifts a number here: 0 to 13 are motion and root, 14 to 41 the feet and hands, 42 to 93 the
// body muscles, 94 to 133 the fingers, and 134 onwards the TDOF names. An unknown name gives -1.
TEST(MuscleCurveTable, NamesAreFoundByTheirChecksum)
{
    EXPECT_EQ(0, kinetra::FindMuscleCurveSlot(CRC32("MotionT.x", 9)));
    EXPECT_EQ(13, kinetra::FindMuscleCurveSlot(CRC32OfText("RootQ.w")));
    EXPECT_EQ(14, kinetra::FindMuscleCurveSlot(CRC32OfText("LeftFootT.x")));
    EXPECT_EQ(41, kinetra::FindMuscleCurveSlot(CRC32OfText("RightHandQ.w")));
    EXPECT_EQ(42, kinetra::FindMuscleCurveSlot(CRC32OfText("Spine Front-Back")));
    EXPECT_EQ(93, kinetra::FindMuscleCurveSlot(CRC32OfText("Right Hand In-Out")));
    EXPECT_EQ(94, kinetra::FindMuscleCurveSlot(CRC32OfText("LeftHand.Thumb.1 Stretched")));
    EXPECT_EQ(133, kinetra::FindMuscleCurveSlot(CRC32OfText("RightHand.Little.3 Stretched")));
    EXPECT_EQ(154, kinetra::FindMuscleCurveSlot(CRC32OfText("RightShoulderTDOF.z")));
    EXPECT_EQ(-1, kinetra::FindMuscleCurveSlot(CRC32OfText("Tail")));
    EXPECT_STREQ("SpineTDOF.x", kinetra::GetMuscleCurveName(134));
}

// ---- Users and legacy states -------------------------------------------------------------------------------

std::vector<std::string> s_ClipMessages;

// The callbacks are plain functions with no access to the fixture, so they write to file-level
// lists. SetUp empties those before each test.
void RecordModify(Object* receiver, int, const MessageData&)
{
    s_ClipMessages.push_back(std::string("modify ") + std::to_string(receiver->GetInstanceID()));
}
void RecordDelete(Object* receiver, int, const MessageData&)
{
    s_ClipMessages.push_back(std::string("delete ") + std::to_string(receiver->GetInstanceID()));
}

std::vector<std::string> s_LegacyCalls;
// The clip pointer is null when the clip is being destroyed, so "none" stands for that call and
// "clip" for a load. The number is how many legacy users were in the list.
void RecordLegacyUsers(AnimationClip* clip, AnimationClipLegacyUsers& users)
{
    s_LegacyCalls.push_back(std::string(clip != nullptr ? "clip" : "none") + " " + std::to_string(users.size_slow()));
}

// Clips whose users are text assets that record the clip's messages.
class AnimationClipUsersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureAllTypesInitialized();
        MessageHandler& handler = GetMessageHandler();
        // The handler is shared by the whole program, so what was registered earlier is dropped
        // first. Callbacks are registered after Initialize and before ResolveCallbacks, which
        // makes them ready for sending.
        handler.Cleanup();
        handler.Initialize(GetTypeRegistry(), &TypeOf::Object);
        handler.RegisterMessageCallback(&TypeOf::TextAsset, kOnDidModifyMotion, &RecordModify, nullptr);
        handler.RegisterMessageCallback(&TypeOf::TextAsset, kOnDidDeleteMotion, &RecordDelete, nullptr);
        handler.ResolveCallbacks();
        s_ClipMessages.clear();
        s_LegacyCalls.clear();
        // The old callback is saved before it is replaced, so that TearDown can put it back for
        // other tests.
        m_Previous = GetAnimationClipChangedCallback();
        SetAnimationClipChangedCallback(&RecordLegacyUsers);
    }
    void TearDown() override
    {
        SetAnimationClipChangedCallback(m_Previous);
        ResetMessageHandlerForTests();
    }

    // The messages are told apart by instance identifier, so each user needs one of its own. The
    // caller owns the object and has to end it with DestroyAndFreeObject; NewClip works the same
    // way.
    Object& NewUser()
    {
        Object* user = VANTO_NEW(TextAsset, kMemTest)(kMemTest);
        Object::AssignNewInstanceID(user);
        return *user;
    }
    AnimationClip& NewClip()
    {
        auto* clip = VANTO_NEW(AnimationClip, kMemTest)(kMemTest);
        Object::AssignNewInstanceID(clip);
        return *clip;
    }
    std::string Modify(const Object& user) { return "modify " + std::to_string(user.GetInstanceID()); }

    AnimationClipChangedCallback m_Previous = nullptr;
};

TEST_F(AnimationClipUsersTest, RenamingTellsTheUsersOnlyWhenTheNameChanges)
{
    AnimationClip& clip = NewClip();
    Object& user = NewUser();
    UserList userNode(&user);
    // The link joins the user's own list with the clip's, and the clip sends its messages along
    // it.
    userNode.AddUser(clip.GetUserList());
    clip.SetName("Idle");
    EXPECT_EQ((std::vector<std::string>{Modify(user)}), s_ClipMessages);
    clip.SetName("Idle");
    EXPECT_EQ(1u, s_ClipMessages.size()) << "renaming to its own name sends nothing";
    // The link is cut before the user is destroyed, so that the clip's list does not keep a user
    // that is gone.
    userNode.Clear();
    DestroyAndFreeObject(&user);
    DestroyAndFreeObject(&clip);
}

TEST_F(AnimationClipUsersTest, LoadingTellsUsersAndLegacyStatesAndDestroyingTellsThemItGoes)
{
    AnimationClip& clip = NewClip();
    Object& first = NewUser();
    Object& second = NewUser();
    UserList firstNode(&first);
    // Held in an optional so that this list can be destroyed in the middle of the test, ahead of
    // the clip.
    std::optional<UserList> secondNode;
    secondNode.emplace(&second);
    firstNode.AddUser(clip.GetUserList());
    secondNode->AddUser(clip.GetUserList());
    clip.AwakeFromLoad(0);
    // Users are told in the order in which they were added.
    EXPECT_EQ((std::vector<std::string>{Modify(first), Modify(second)}), s_ClipMessages);
    EXPECT_EQ((std::vector<std::string>{"clip 0"}), s_LegacyCalls);

    // A user that goes takes its links with it.
    secondNode.reset();
    DestroyAndFreeObject(&second);
    EXPECT_EQ(1u, clip.GetUserList().GetSize());
    // Just the users' messages are cleared. The legacy calls are left to pile up, so the last
    // check on them sees the load and the destruction together.
    s_ClipMessages.clear();
    DestroyAndFreeObject(&clip);
    EXPECT_EQ((std::vector<std::string>{"delete " + std::to_string(first.GetInstanceID())}), s_ClipMessages);
    EXPECT_EQ((std::vector<std::string>{"clip 0", "none 0"}), s_LegacyCalls);
    EXPECT_EQ(0u, firstNode.GetSize()) << "the destroyed clip unlinked its user's side";
    // The first user goes last, because destroying the clip still sends it a message and unlinks
    // its list.
    DestroyAndFreeObject(&first);
}
} // namespace
