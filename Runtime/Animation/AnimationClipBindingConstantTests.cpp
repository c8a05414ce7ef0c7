/*
 * Checks the binding table's arithmetic and the stored form of bindings and animation events. The
 * binding tests build small tables by hand and compare counts, types and offsets. The storage
 * tests take bytes from the separate tools writer, read them in both byte orders and compare the
 * results field by field, so the engine and the tools must agree on the layout. Remapping tests
 * then confirm that object references are visited in order and rewritten in place.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Animation/AnimationClipBindingConstant.h"
#include "Runtime/Animation/AnimationEvent.h"
#include "Runtime/Animation/AnimationTransferTestSupport.h"
#include "Runtime/Animation/Kinetra/ValueArrayConstant.h"
#include "Tools/Serialize/ClipBindingWriter.h"

namespace
{
// Leaves path and script at their defaults, since the functions tested with these bindings do not
// look at them.
GenericBinding MakeClipBinding(uint16_t classID, uint32_t attribute, uint8_t customType = 0, uint8_t isPPtrCurve = 0)
{
    GenericBinding binding;
    binding.classID = classID;
    binding.attribute = attribute;
    binding.customType = customType;
    binding.isPPtrCurve = isPPtrCurve;
    return binding;
}

// The clip's event list as the clip transfers it.
struct ClipEventsHolder
{
    AnimationEventList events;
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        TransferAnimationEvents(transfer, events);
    }
};
} // namespace

// The rotation takes curves 0 to 3, so the property after it starts at 4.
TEST(AnimationClipBindingConstant, BindingsCoverTheirCurvesInOrder)
{
    AnimationClipBindingConstant constant;
    constant.genericBindings.push_back(MakeClipBinding(kTransformClassID, kBindTransformRotation));
    constant.genericBindings.push_back(MakeClipBinding(108, 0x1234));
    const BindingCurveRange rotation = GetBindingCurveRange(constant, 0);
    const BindingCurveRange property = GetBindingCurveRange(constant, 1);
    EXPECT_EQ(0u, rotation.firstCurve);
    EXPECT_EQ(4u, rotation.curveCount);
    EXPECT_EQ(4u, property.firstCurve);
    EXPECT_EQ(1u, property.curveCount);
    // First curve plus count of the last binding gives the total number of curves, here 4 + 1.
    EXPECT_EQ(5u, property.firstCurve + property.curveCount);
}

// Each row goes through both functions, which must agree on what kind of binding it is.
TEST(AnimationClipBindingConstant, CurveCountAndValueTypeByKindOfBinding)
{
    struct Case
    {
        GenericBinding binding;
        uint32_t curves;
        uint32_t valueType;
    };
    // The rows cover the order of the checks as well as the plain kinds. Attribute 9 is no known
    // transform attribute, so it falls to the defaults, and setting the object-reference flag on
    // it changes nothing. On an animator muscle binding the same flag does turn the type into
    // kInt32Type. An animator binding without the muscle kind is an ordinary float.
    const Case cases[] = {
        {MakeClipBinding(kTransformClassID, kBindTransformPosition), 3, kinetra::kPositionType},
        {MakeClipBinding(kTransformClassID, kBindTransformRotation), 4, kinetra::kQuaternionType},
        {MakeClipBinding(kTransformClassID, kBindTransformScale), 3, kinetra::kScaleType},
        {MakeClipBinding(kTransformClassID, kBindTransformEuler), 3, kinetra::kQuaternionType},
        {MakeClipBinding(kTransformClassID, 9), 1, kinetra::kLastType},
        {MakeClipBinding(kTransformClassID, 9, 0, 1), 1, kinetra::kLastType},
        {MakeClipBinding(212, 77, 0, 1), 1, kinetra::kInt32Type},
        {MakeClipBinding(kAnimatorClassID, 40, kBindMuscleCurve, 0), 1, kinetra::kLastType},
        {MakeClipBinding(kAnimatorClassID, 3, kBindMuscleCurve, 1), 1, kinetra::kInt32Type},
        {MakeClipBinding(kAnimatorClassID, 3, 0, 0), 1, kinetra::kFloatType},
        {MakeClipBinding(108, 5), 1, kinetra::kFloatType},
    };
    for (const Case& c : cases)
    {
        // The class and attribute are printed on failure because the loop alone would not tell
        // which row broke.
        EXPECT_EQ(c.curves, GetBindingCurveCount(c.binding)) << c.binding.classID << " " << c.binding.attribute;
        EXPECT_EQ(c.valueType, GetBindingValueType(c.binding)) << c.binding.classID << " " << c.binding.attribute;
    }
}

// Slot 13 is the last root-motion slot and 14 the first above it, so the pair pins the limit from
// both sides.
TEST(AnimationClipBindingConstant, AnimatorBindingsAboveTheRootCurvesDriveTheHumanRig)
{
    AnimationClipBindingConstant constant;
    constant.genericBindings.push_back(MakeClipBinding(kAnimatorClassID, 13, kBindMuscleCurve));
    // Attribute 200 is above the limit but belongs to another class, so it must not count.
    constant.genericBindings.push_back(MakeClipBinding(108, 200));
    EXPECT_FALSE(BindingsAnimateHumanRig(constant));
    constant.genericBindings.push_back(MakeClipBinding(kAnimatorClassID, 14, kBindMuscleCurve));
    EXPECT_TRUE(BindingsAnimateHumanRig(constant));
}

TEST(AnimationClipBindingConstant, EveryReadingKindReadsTheToolsBindings)
{
    // The path and attribute values have four different bytes, so a missing or wrong byte swap
    // shows up. The middle record is the one with a script reference.
    const std::vector<GenericBindingRecord> bindings = {
        {0xA1B2C3D4u, kBindTransformRotation, {}, kTransformClassID, 0, 0},
        {0x01020304u, 0x55667788u, {17, 0}, 114, 0, 0},
        {0x0u, 3u, {}, 212, 0, 1},
    };
    const std::vector<SerializedReference> mapping = {{21, 0}, {22, 0}};
    // The bool chooses the byte order: false for the buffer StreamReader takes, true for the one
    // SwappedStreamReader takes.
    dynamic_array<uint8_t> little(kMemTest);
    WriteClipBindingConstant(bindings, mapping, false, little);
    dynamic_array<uint8_t> big(kMemTest);
    WriteClipBindingConstant(bindings, mapping, true, big);
    // Two 4-byte counts, three bindings of 24 bytes and two references of 12 bytes make 104. A
    // binding is path 4, attribute 4, script 12, classID 2, customType 1 and isPPtrCurve 1.
    ASSERT_EQ(4u + 3 * 24 + 4 + 2 * 12, little.size());

    AnimationClipBindingConstant plain;
    AnimationClipBindingConstant swapped;
    ASSERT_TRUE(ReadAnimationRecord<StreamReader>(little, plain));
    ASSERT_TRUE(ReadAnimationRecord<SwappedStreamReader>(big, swapped));
    for (const AnimationClipBindingConstant* read : {&plain, &swapped})
    {
        ASSERT_EQ(3u, read->genericBindings.size());
        EXPECT_EQ(0xA1B2C3D4u, read->genericBindings[0].path);
        EXPECT_EQ(0x55667788u, read->genericBindings[1].attribute);
        EXPECT_EQ(17, read->genericBindings[1].script);
        EXPECT_EQ(114, read->genericBindings[1].classID);
        EXPECT_EQ(1, read->genericBindings[2].isPPtrCurve);
        ASSERT_EQ(2u, read->pptrCurveMapping.size());
        EXPECT_EQ(22, read->pptrCurveMapping[1].GetInstanceID());
        // The arrays start out labelled kMemAnimation; after a read they are expected to carry the
        // test's label.
        EXPECT_EQ(kMemTest, read->genericBindings.get_label());
        // Storage must fit the three elements exactly, with no spare room from growth.
        EXPECT_EQ(3u, read->genericBindings.capacity());
    }
    // Writing the read data back must reproduce the tools' bytes, which catches a field that is
    // read but not written the same way.
    const dynamic_array<uint8_t> rewritten = WriteAnimationRecord(plain);
    EXPECT_TRUE(std::equal(little.begin(), little.end(), rewritten.begin(), rewritten.end()));

    // Three binding scripts and two mapping entries make five visits, with empty references
    // counted too. Index 1 is therefore the second binding's script and index 4 the second mapping
    // entry.
    const std::vector<AnimationReferenceLog::Visit> visits = RemapAnimationRecord(plain, true);
    ASSERT_EQ(5u, visits.size());
    EXPECT_EQ(17, visits[1].instanceID);
    EXPECT_EQ(22, visits[4].instanceID);
    // The remap adds 1000 to the identifier. The script is a plain number in the binding, so this
    // also proves that Transfer copies the remapped value back from its temporary reference.
    EXPECT_EQ(1017, plain.genericBindings[1].script);
}

TEST(AnimationEvent, AnEventWithoutNamesTakes36Bytes)
{
    ClipEventsHolder holder;
    holder.events.resize(1);
    const dynamic_array<uint8_t> bytes = WriteAnimationRecord(holder);
    // The first 4 bytes are the list's count, the other 36 the default event.
    EXPECT_EQ(4u + 36u, bytes.size());
    dynamic_array<uint8_t> tools(kMemTest);
    WriteAnimationEvents({AnimationEventRecord()}, false, tools);
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), tools.begin(), tools.end()));
}

// Reading must replace the old list, not merge into it or leave spare capacity behind.
TEST(AnimationEvent, AReadLeavesExactlyTheStoredEvents)
{
    std::vector<AnimationEventRecord> records(2);
    records[0].time = 0.5f;
    records[0].functionName = "Footstep";
    records[0].data = "left";
    records[0].objectReferenceParameter = {31, 0};
    records[1].time = 1.25f;
    records[1].functionName = "Land";
    records[1].floatParameter = 2.5f;
    records[1].intParameter = -3;
    records[1].messageOptions = 1;
    dynamic_array<uint8_t> little(kMemTest);
    WriteAnimationEvents(records, false, little);
    dynamic_array<uint8_t> big(kMemTest);
    WriteAnimationEvents(records, true, big);

    for (const bool swapped : {false, true})
    {
        ClipEventsHolder holder;
        // Starts longer than the stored list, so the read has to drop three events, among them the
        // one named "Gone".
        holder.events.resize(5);
        holder.events[4].functionName = "Gone";
        ASSERT_TRUE(swapped ? ReadAnimationRecord<SwappedStreamReader>(big, holder)
                            : ReadAnimationRecord<StreamReader>(little, holder));
        ASSERT_EQ(2u, holder.events.size());
        EXPECT_EQ(2u, holder.events.capacity());
        EXPECT_EQ("Footstep", holder.events[0].functionName);
        EXPECT_EQ("left", holder.events[0].data);
        EXPECT_EQ(31, holder.events[0].objectReferenceParameter.GetInstanceID());
        EXPECT_EQ(1.25f, holder.events[1].time);
        EXPECT_EQ(2.5f, holder.events[1].floatParameter);
        EXPECT_EQ(-3, holder.events[1].intParameter);
        EXPECT_EQ(1, holder.events[1].messageOptions);

        // The size already matches this time, so only the extra capacity can differ; the read must
        // still bring it back to 2.
        holder.events.reserve(8);
        ASSERT_TRUE(ReadAnimationRecord<StreamReader>(little, holder));
        EXPECT_EQ(2u, holder.events.capacity());
    }
}

// Both events are visited, though just the first one refers to an object.
TEST(AnimationEvent, RemapVisitsEventObjectsUnderTheListsFlag)
{
    ClipEventsHolder holder;
    holder.events.resize(2);
    holder.events[0].objectReferenceParameter = PPtr<Object>(8);
    const std::vector<AnimationReferenceLog::Visit> visits = RemapAnimationRecord(holder, true);
    ASSERT_EQ(2u, visits.size());
    EXPECT_EQ(8, visits[0].instanceID);
    // The list's own flag has to reach the references inside its elements.
    EXPECT_EQ(1u, visits[0].metaFlags & 1u);
    // Shows that the remapped identifier, 8 + 1000, is stored in the event itself.
    EXPECT_EQ(1008, holder.events[0].objectReferenceParameter.GetInstanceID());

    TypeTree tree(kMemTest);
    tree.Init();
    // The type tree is built by running the same Transfer, so it shows the layout that readers and
    // writers follow. The holder's fields need the surrounding "Base" node as their parent.
    TypeTreeGenerator generator(0, tree, &holder, sizeof(holder));
    generator.BeginTransfer("Base", "Clip", &holder, 0);
    holder.Transfer(generator);
    generator.EndTransfer();
    const TypeTreeIterator events = FindAnimationTreeNode(tree.Root(), "m_Events");
    EXPECT_EQ(1u, events.GetNode().m_MetaFlag & 1u);
    // The node named "data" found here is the list's element, hence the event type.
    EXPECT_STREQ("AnimationEvent", FindAnimationTreeNode(events, "data").GetType());
}
