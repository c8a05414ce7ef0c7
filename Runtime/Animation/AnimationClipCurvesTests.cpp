/*
 * Checks how animation curves and the clip records around them are serialised, by comparing bytes
 * and by reading them back. Builders supply curves, the engine's transfer code and the separate
 * tools writers each produce a record, and byte equality shows that the two agree. Reading goes
 * through the plain stream reader, the byte-swapping one or the checked reader that follows a type
 * tree, and SameClipCurve decides whether a curve survived the trip. Other tests look at type tree
 * nodes and at the order in which object references are visited. The byte comparisons presume a
 * little-endian host.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Animation/AnimationClipCurves.h"
#include "Runtime/Animation/AnimationTransferTestSupport.h"
#include "Tools/Serialize/AnimationCurveWriter.h"

namespace
{
// Key i has time 0.5i, value 1 + i and slopes -0.25i and 0.75, so key 2 is 1.0, 3.0, -0.5, 0.75.
// Rotation order 1 differs from the 4 that a new curve has, so losing it in transfer shows.
AnimationCurve MakeClipFloatCurve(int keyCount)
{
    AnimationCurve curve;
    std::vector<Keyframe> keys;
    for (int i = 0; i < keyCount; ++i)
        keys.emplace_back(0.5f * float(i), 1.0f + float(i), -0.25f * float(i), 0.75f);
    curve.Assign(keys.data(), keys.data() + keys.size());
    curve.SetPreInfinity(kWrapRepeat);
    curve.SetPostInfinity(kWrapPingPong);
    curve.SetRotationOrder(1);
    return curve;
}

// The value and the two slopes differ within a key, so a transfer that mixed them up on one side
// would be caught: key 1 has value (1, 2, -3) with slopes (0.5, 0, 1.5) and (-0.5, 4, 0).
// Pre-infinity and rotation order keep what a new curve has.
AnimationCurveVector3f MakeClipVectorCurve(int keyCount)
{
    AnimationCurveVector3f curve;
    std::vector<KeyframeVector3f> keys;
    for (int i = 0; i < keyCount; ++i)
        keys.emplace_back(float(i), Vector3f(1.0f, 2.0f * float(i), -3.0f), Vector3f(0.5f, 0.0f, 1.5f),
                          Vector3f(-0.5f, 4.0f, 0.0f));
    curve.Assign(keys.data(), keys.data() + keys.size());
    curve.SetPostInfinity(kWrapRepeat);
    return curve;
}

// The quaternions are not unit length: key 2 has x 0.2 and w 0.9, about 0.92 long. They are
// compared bit for bit after a round trip, so normalising them on the way would fail the tests.
AnimationCurveQuaternionf MakeClipRotationCurve(int keyCount)
{
    AnimationCurveQuaternionf curve;
    std::vector<KeyframeQuaternionf> keys;
    for (int i = 0; i < keyCount; ++i)
    {
        Quaternionf value;
        value.x = 0.1f * float(i);
        value.w = 0.9f;
        Quaternionf slope;
        slope.y = -0.2f;
        slope.w = 0.0f;
        keys.emplace_back(0.25f * float(i), value, slope, value);
    }
    curve.Assign(keys.data(), keys.data() + keys.size());
    curve.SetRotationOrder(2);
    return curve;
}

// Compares keys bit for bit, which is stricter than float equality: key 0 of the float curve has
// the slope -0.25 * 0, which is -0.0, and a 0.0 in its place would fail. The key counts come
// first, since memcmp reads as many bytes from b as a holds.
template <typename T> bool SameClipCurve(const AnimationCurveTpl<T>& a, const AnimationCurveTpl<T>& b)
{
    // Empty key arrays have no storage, which memcmp may not be handed.
    return a.GetKeyCount() == b.GetKeyCount() &&
           (a.GetKeys().empty() ||
            std::memcmp(a.GetKeys().data(), b.GetKeys().data(), a.GetKeys().size() * sizeof(KeyframeTpl<T>)) == 0) &&
           a.GetPreInfinity() == b.GetPreInfinity() && a.GetPostInfinity() == b.GetPostInfinity() &&
           a.GetRotationOrder() == b.GetRotationOrder();
}

// The engine's bytes equal the tools' bytes; both stream readers read them back to the curve.
template <typename Curve> void ExpectClipCurveStoredForm(Curve& written, size_t expectedSize)
{
    const dynamic_array<uint8_t> engine = WriteAnimationRecord(written);
    dynamic_array<uint8_t> tools(kMemTest);
    WriteAnimationCurve(written, false, tools);
    dynamic_array<uint8_t> bigEndian(kMemTest);
    WriteAnimationCurve(written, true, bigEndian);
    // A failed ASSERT leaves only this helper; the calling test carries on with its next curve.
    ASSERT_EQ(expectedSize, engine.size());
    EXPECT_TRUE(std::equal(engine.begin(), engine.end(), tools.begin(), tools.end()));

    // Both targets start as new curves, so a setting that the bytes failed to deliver would keep
    // its initial value and differ wherever written has another.
    Curve plain;
    EXPECT_TRUE(ReadAnimationRecord<StreamReader>(tools, plain));
    EXPECT_TRUE(SameClipCurve(written, plain));
    Curve swapped;
    EXPECT_TRUE(ReadAnimationRecord<SwappedStreamReader>(bigEndian, swapped));
    EXPECT_TRUE(SameClipCurve(written, swapped));
}

// One record of each kind, one after another.
struct ClipCurveRecordSet
{
    QuaternionCurve rotation;
    Vector3Curve position;
    FloatCurve property;
    PPtrCurve references;
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        // The stream readers go by position, not by name, so this order has to match the order in
        // which the writers fill the buffer.
        transfer.Transfer(rotation, "rotation");
        transfer.Transfer(position, "position");
        transfer.Transfer(property, "property");
        transfer.Transfer(references, "references");
    }
};

// A clip's list of float curves.
struct ClipLists
{
    AnimationClipCurveList<FloatCurve> floats;
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        // The last argument is the meta flag for the list's tree node; the list test looks for
        // that bit in m_MetaFlag.
        transfer.TransferSTLStyleArray(floats, "m_FloatCurves", 1);
    }
    static const char* GetTypeString() { return "ClipLists"; }
};

// Walks the subtree depth first, counting the node itself before its children. The type has to
// match exactly and the node has to carry all bits of flag, so a flag of 0 counts every node of
// the type.
size_t CountClipTreeNodes(const TypeTreeIterator& node, const char* type, uint32_t flag)
{
    size_t count = std::string(node.GetType()) == type && (node.GetNode().m_MetaFlag & flag) == flag ? 1 : 0;
    for (TypeTreeIterator child = node.FirstChild(); !child.IsNull(); child = child.Next())
        count += CountClipTreeNodes(child, type, flag);
    return count;
}
} // namespace

TEST(AnimationCurveTransfer, StreamFormOfEachValueTypeIsTheKeysBackToBack)
{
    // A float curve is a 4-byte key count, 16 bytes a key (time, value and two slopes) and 12
    // bytes for the two infinity modes and the rotation order.
    AnimationCurve oneFloatKey = MakeClipFloatCurve(1);
    ExpectClipCurveStoredForm(oneFloatKey, 4 + 16 + 12);
    AnimationCurveVector3f twoVectorKeys = MakeClipVectorCurve(2);
    ExpectClipCurveStoredForm(twoVectorKeys, 4 + 2 * 40 + 12);
    // A rotation key takes 4 + 3 * 16 = 52 bytes, so three of them make 4 + 156 + 12 = 172.
    AnimationCurveQuaternionf threeRotationKeys = MakeClipRotationCurve(3);
    ExpectClipCurveStoredForm(threeRotationKeys, 172);
    AnimationCurve empty;
    ExpectClipCurveStoredForm(empty, 16);
}

TEST(AnimationCurveTransfer, EveryReadingKindResetsTheCacheOfAnEvaluatedCurve)
{
    AnimationCurveVector3f stored = MakeClipVectorCurve(2);
    const dynamic_array<uint8_t> bytes = WriteAnimationRecord(stored);
    TypeTree tree(kMemTest);
    GenerateAnimationRecordTree(stored, tree);
    // Kind 0 reads by position from the stream, kind 1 through the type tree. The curve is made
    // anew in each pass, so the second does not inherit state from the first.
    for (int kind = 0; kind < 2; ++kind)
    {
        AnimationCurveVector3f curve = MakeClipVectorCurve(2);
        std::vector<KeyframeVector3f> other = {
            KeyframeVector3f(0.0f, Vector3f(9.0f, 9.0f, 9.0f), Vector3f(), Vector3f()),
            KeyframeVector3f(1.0f, Vector3f(9.0f, 9.0f, 9.0f), Vector3f(), Vector3f())};
        curve.Assign(other.data(), other.data() + other.size());
        // This evaluation fills the cache from a flat curve at 9. The stored curve has x = 1 at
        // both keys, so a read that left the cache in place would show in the comparison below.
        EXPECT_EQ(9.0f, curve.EvaluateClamp(0.5f).x);
        if (kind == 0)
            EXPECT_TRUE(ReadAnimationRecord<StreamReader>(bytes, curve));
        else
            EXPECT_TRUE(ReadAnimationRecordChecked(tree, bytes, curve));
        EXPECT_FLOAT_EQ(stored.EvaluateClamp(0.5f).x, curve.EvaluateClamp(0.5f).x) << kind;
    }
}

TEST(AnimationCurveTransfer, KeysWithoutStorageTakeTheReadersLabel)
{
    AnimationCurve stored = MakeClipFloatCurve(2);
    const dynamic_array<uint8_t> bytes = WriteAnimationRecord(stored);
    AnimationCurve fresh;
    EXPECT_TRUE(ReadAnimationRecord<StreamReader>(bytes, fresh));
    EXPECT_EQ(kMemTest, fresh.GetKeys().get_label());
    // This curve already owns storage for three keys, so it keeps its own label even though the
    // read leaves it with two.
    AnimationCurve held = MakeClipFloatCurve(3);
    EXPECT_TRUE(ReadAnimationRecord<StreamReader>(bytes, held));
    EXPECT_EQ(kMemDynamicArray, held.GetKeys().get_label());
    EXPECT_TRUE(SameClipCurve(stored, held));
}

TEST(AnimationCurveTransfer, CheckedReadWithoutRotationOrderKeepsTheCurrentOne)
{
    AnimationCurve stored = MakeClipFloatCurve(2);
    TypeTree tree(kMemTest);
    GenerateAnimationRecordTree(stored, tree);
    const TypeTreeIterator order = FindAnimationTreeNode(tree.Root(), "m_RotationOrder");
    ASSERT_FALSE(order.IsNull());
    // Renaming the node while leaving the bytes alone makes the field unknown to the checked
    // reader. The change goes through the string offset because the node refers to its name by
    // offset.
    tree.SetString(tree.GetNodes()[order.GetPosition()].m_NameStrOffset, "retired");

    AnimationCurve read;
    EXPECT_TRUE(ReadAnimationRecordChecked(tree, WriteAnimationRecord(stored), read));
    // The bytes hold rotation order 1, yet the new curve's 4 stays, while the keys and
    // post-infinity still arrive.
    EXPECT_EQ(4, read.GetRotationOrder());
    EXPECT_EQ(kWrapPingPong, read.GetPostInfinity());
    ASSERT_EQ(2, read.GetKeyCount());
    EXPECT_EQ(0.5f, read.GetKey(1).time);
}

TEST(AnimationCurveTransfer, TypeTreesOfVectorKeysMarkTheirVectors)
{
    AnimationCurveVector3f vectors;
    TypeTree vectorTree(kMemTest);
    GenerateAnimationRecordTree(vectors, vectorTree);
    // The tree describes an array's element once, whatever the array holds, so even an empty curve
    // gives 3: the value and the two slopes of one key.
    EXPECT_EQ(3u, CountClipTreeNodes(vectorTree.Root(), "Vector3f", kMetaFlagMathVector));
    const TypeTreeIterator key = FindAnimationTreeNode(vectorTree.Root(), "data");
    ASSERT_FALSE(key.IsNull());
    EXPECT_STREQ("Keyframe", key.GetType());
    EXPECT_EQ(2, key.GetNode().m_Version);
    EXPECT_EQ(2, vectorTree.Root().GetNode().m_Version);
    EXPECT_EQ(40, key.GetNode().m_ByteSize);

    AnimationCurveQuaternionf rotations;
    TypeTree rotationTree(kMemTest);
    GenerateAnimationRecordTree(rotations, rotationTree);
    EXPECT_EQ(3u, CountClipTreeNodes(rotationTree.Root(), "Quaternionf", kMetaFlagMathVector));

    AnimationCurve floats;
    TypeTree floatTree(kMemTest);
    GenerateAnimationRecordTree(floats, floatTree);
    // Flag 0 leaves the type as the sole condition, so no Vector3f node may exist at all.
    EXPECT_EQ(0u, CountClipTreeNodes(floatTree.Root(), "Vector3f", 0));
    EXPECT_EQ(0u, CountClipTreeNodes(floatTree.Root(), "", kMetaFlagMathVector));
}

TEST(ClipCurveRecords, NamesArePaddedToFourBytesAfterTheCurve)
{
    FloatCurve curve;
    curve.attribute = "x";
    curve.path = "Body/Arm";
    curve.classID = 114;
    curve.script = CurveScriptReference(77);
    const dynamic_array<uint8_t> bytes = WriteAnimationRecord(curve);
    // The empty curve takes 16 bytes, the attribute 4 + 1 and 3 of padding, the path 4 + 8 with no
    // padding needed, the class ID 4 and the script reference 12: 52 in all.
    ASSERT_EQ(16u + 8 + 4 + 8 + 4 + 12, bytes.size());
    const uint8_t attribute[] = {1, 0, 0, 0, 'x', 0, 0, 0};
    EXPECT_EQ(0, std::memcmp(bytes.data() + 16, attribute, sizeof(attribute)));

    // The tools' record takes the path before the attribute, while the stored form has the
    // attribute first.
    AnimatedPropertyRecord property{curve.path, curve.attribute, 114, {77, 0}};
    dynamic_array<uint8_t> tools(kMemTest);
    WriteFloatCurve(curve.curve, property, false, tools);
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), tools.begin(), tools.end()));
}

TEST(ClipCurveRecords, ObjectReferenceKeysStoreTimeAndReference)
{
    AnimatedPropertyRecord property{"Sprite", "m_Sprite", 212, {}};
    const std::vector<PPtrKeyRecord> keys = {{0.0f, {41, 0}}, {0.5f, {42, 0}}};
    dynamic_array<uint8_t> tools(kMemTest);
    WritePPtrCurve(keys, property, false, tools);

    // The record is read from the tools' bytes and written back, so the equality below covers both
    // directions.
    PPtrCurve read;
    ASSERT_TRUE(ReadAnimationRecord<StreamReader>(tools, read));
    ASSERT_EQ(2u, read.curve.size());
    EXPECT_EQ(0.5f, read.curve[1].time);
    EXPECT_EQ(42, read.curve[1].value.GetInstanceID());
    EXPECT_EQ("m_Sprite", read.attribute);
    EXPECT_EQ("Sprite", read.path);
    EXPECT_EQ(212, read.classID);
    const dynamic_array<uint8_t> engine = WriteAnimationRecord(read);
    EXPECT_TRUE(std::equal(engine.begin(), engine.end(), tools.begin(), tools.end()));
    uint32_t attributeLength = 0;
    // A key takes 16 bytes, 4 for the time and 12 for the reference, and no infinity or rotation
    // settings follow the keys. The attribute's length is therefore at 4 + 2 * 16 = 36, and
    // m_Sprite has 8 characters.
    std::memcpy(&attributeLength, engine.data() + 4 + 2 * 16, 4);
    EXPECT_EQ(8u, attributeLength);
}

TEST(ClipCurveRecords, ByteSwappedRecordsReadAsTheirNativeForm)
{
    QuaternionCurve rotation;
    rotation.path = "Root/Hips";
    rotation.curve = MakeClipRotationCurve(3);
    Vector3Curve position;
    position.path = "Root";
    position.curve = MakeClipVectorCurve(2);
    // A reader that took the wrong number of bytes for either part of the reference would start
    // the next record in the wrong place, and the checks on that record would fail.
    AnimatedPropertyRecord property{"Light", "m_Intensity", 108, {3, 0x0102030405060708}};

    dynamic_array<uint8_t> little(kMemTest);
    dynamic_array<uint8_t> big(kMemTest);
    // Both buffers get the same four records, appended in the order in which ClipCurveRecordSet
    // reads them.
    for (const bool bigEndian : {false, true})
    {
        dynamic_array<uint8_t>& out = bigEndian ? big : little;
        WriteQuaternionCurve(rotation.curve, rotation.path, bigEndian, out);
        WriteVector3Curve(position.curve, position.path, bigEndian, out);
        WriteFloatCurve(MakeClipFloatCurve(2), property, bigEndian, out);
        WritePPtrCurve({{0.25f, {5, 0x1122334455667788}}}, property, bigEndian, out);
    }
    ClipCurveRecordSet plain;
    ClipCurveRecordSet swapped;
    ASSERT_TRUE(ReadAnimationRecord<StreamReader>(little, plain));
    ASSERT_TRUE(ReadAnimationRecord<SwappedStreamReader>(big, swapped));
    // Rotation is compared with its source, position and property with the plain read, which ties
    // the swapped result to the native one.
    EXPECT_TRUE(SameClipCurve(rotation.curve, swapped.rotation.curve));
    EXPECT_TRUE(SameClipCurve(plain.position.curve, swapped.position.curve));
    EXPECT_TRUE(SameClipCurve(plain.property.curve, swapped.property.curve));
    EXPECT_EQ(plain.rotation.path, swapped.rotation.path);
    EXPECT_EQ("m_Intensity", swapped.property.attribute);
    EXPECT_EQ(108, swapped.property.classID);
    EXPECT_EQ(3, swapped.property.script.GetInstanceID());
    ASSERT_EQ(1u, swapped.references.curve.size());
    EXPECT_EQ(0.25f, swapped.references.curve[0].time);
    EXPECT_EQ(5, swapped.references.curve[0].value.GetInstanceID());
}

TEST(ClipCurveRecords, RemapVisitsKeysThenScriptAndNothingInTransformCurves)
{
    PPtrCurve references;
    references.script = CurveScriptReference(9);
    references.curve.push_back({0.0f, PPtr<Object>(1)});
    references.curve.push_back({1.0f, PPtr<Object>(2)});
    // With true, a visited reference gets its ID plus 1000, so 2 turns into 1002 and 9 into 1009,
    // while the log keeps the old IDs.
    const std::vector<AnimationReferenceLog::Visit> visits = RemapAnimationRecord(references, true);
    ASSERT_EQ(3u, visits.size());
    EXPECT_EQ(1, visits[0].instanceID);
    EXPECT_EQ(2, visits[1].instanceID);
    EXPECT_EQ(9, visits[2].instanceID);
    EXPECT_EQ(1002, references.curve[1].value.GetInstanceID());
    EXPECT_EQ(1009, references.script.GetInstanceID());

    FloatCurve property;
    property.script = CurveScriptReference(4);
    // With false the script is logged but keeps its ID.
    EXPECT_EQ(1u, RemapAnimationRecord(property, false).size());
    EXPECT_EQ(4, property.script.GetInstanceID());
    QuaternionCurve rotation;
    rotation.curve = MakeClipRotationCurve(2);
    EXPECT_TRUE(RemapAnimationRecord(rotation, true).empty());
}

TEST(ClipCurveRecords, ListsOfRecordsAreFlaggedVectorsOfTheRecord)
{
    ClipLists lists;
    TypeTree tree(kMemTest);
    // The tree is built while the list is empty and still fits the two records written later,
    // because it describes the element type and not the elements.
    GenerateAnimationRecordTree(lists, tree);
    const TypeTreeIterator field = FindAnimationTreeNode(tree.Root(), "m_FloatCurves");
    ASSERT_FALSE(field.IsNull());
    EXPECT_STREQ("vector", field.GetType());
    EXPECT_EQ(1u, field.GetNode().m_MetaFlag & 1u);
    // The search starts at the list's own node and meets the list element first; the keys inside a
    // record are also nodes named data, further down.
    EXPECT_STREQ("FloatCurve", FindAnimationTreeNode(field, "data").GetType());

    lists.floats.resize(2);
    lists.floats[1].attribute = "m_Volume";
    lists.floats[1].curve = MakeClipFloatCurve(3);
    const dynamic_array<uint8_t> bytes = WriteAnimationRecord(lists);
    ClipLists read;
    // Five existing entries have to be cut down to the two that were stored.
    read.floats.resize(5);
    ASSERT_TRUE(ReadAnimationRecordChecked(tree, bytes, read));
    ASSERT_EQ(2u, read.floats.size());
    EXPECT_EQ("m_Volume", read.floats[1].attribute);
    EXPECT_TRUE(SameClipCurve(lists.floats[1].curve, read.floats[1].curve));
}
