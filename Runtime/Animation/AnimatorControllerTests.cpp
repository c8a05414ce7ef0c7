/*
 * Checks how an AnimatorController is read, written, remapped and looked up, mostly by storing a
 * described controller as bytes and reading it into a fresh object. The same small controller
 * passes through the direct reader, the byte-swapping reader and the type tree reader, and one set
 * of expectations serves them all. A second group feeds in cut, overwritten or oversized data and
 * requires a read to give either a whole controller or an empty one. Objects come from Make, which
 * records them for the fixture to destroy.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Animation/AnimationTransferTestSupport.h"
#include "Runtime/Animation/AnimatorController.h"
#include "Runtime/Animation/AnimatorStateTestSupport.h"
#include "Runtime/Animation/Kinetra/ControllerConstant.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/GameObjectTestSupport.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/ObjectStreamTestSupport.h"
#include "Runtime/Serialize/AllowNameConversionTable.h"
#include "Runtime/Serialize/LoadedFileTestSupport.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Testing/LogCapture.h"
#include "Testing/TemporaryFolder.h"
#include "Tools/Serialize/AnimatorControllerWriter.h"
#include "Tools/Serialize/SerializedFileWriter.h"

namespace
{
// Two layers, three states (one a 1D blend by "Speed"), a trigger leading from idle to the blend, three clips
// and a behaviour on the waving state.
AnimatorControllerDescription SmallController()
{
    AnimatorControllerDescription description;
    description.name = "Small";
    // The two types end up in different default arrays: "Speed" gives the one float, 0.5, and the
    // trigger is held as a bool. ExpectSmallController counts on both.
    description.parameters = {{"Speed", kinetra::kFloatType, 0.5f, 0, false},
                              {"Go", kinetra::kTriggerType, 0.0f, 0, false}};
    AnimatorStateDescription idle = DescribedAnimatorState("Idle", {0});
    AnimatorTransitionDescription go;
    // The destination is given by name here and stored as a state index, which is 1 since Move is
    // the layer's second state.
    go.destination = "Move";
    go.conditions = {{kinetra::kConditionModeIf, "Go", 0.0f}};
    idle.transitions = {go};
    idle.loop = true;
    // Clips 0 and 1 sit at thresholds 0 and 1, so the compiled tree has three nodes: the blending
    // root, then one leaf per clip. The unequal durations show whether each leaf received its own.
    AnimatorStateDescription move = DescribedAnimatorState("Move", {0, 1}, {0.0f, 1.0f}, "Speed");
    move.durations = {1.0f, 0.75f};
    AnimatorLayerDescription base;
    base.name = "Base Layer";
    base.defaultWeight = 1.0f;
    base.states = {idle, move};
    AnimatorLayerDescription arms;
    arms.name = "Arms";
    arms.states = {DescribedAnimatorState("Wave", {2})};
    arms.skeletonMask = {{0xA1, 1.0f}};
    description.layers = {base, arms};
    // Outside a file the file-identifier slot holds the instance identifier.
    description.clips = {{101, 0}, {102, 0}, {103, 0}};
    // Behaviours are keyed by the hash of the full path, layer name included, and not by the
    // state's short name.
    const uint32_t wave = AnimatorNameHash("Arms.Wave");
    // The range reads as state, layer, first index, count: one entry from position 0 of the index
    // list, for the state on layer 1. That index, 0, then picks the behaviour with identifier 201.
    description.behaviourRanges = {{wave, 1, 0, 1}};
    description.behaviourIndices = {0};
    description.behaviours = {{201, 0}};
    // The opposite of a fresh controller's value, so finding false after a read proves that the
    // flag was really taken from the data.
    description.multiThreadedStateMachine = false;
    return description;
}

// Copies into a standard vector so that two stored forms can be compared by content and printed
// when they differ.
std::vector<uint8_t> ControllerBytes(const dynamic_array<uint8_t>& bytes)
{
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// Owns each object made during a test through m_Objects. A test that destroys an object early must
// also take it off that list, or TearDown would destroy it a second time.
class AnimatorControllerTest : public testing::Test
{
protected:
    void SetUp() override { EnsureAllTypesInitialized(); }
    void TearDown() override
    {
        for (Object* object : m_Objects)
            DestroyAndFreeObject(object);
    }

    // Returns a new, empty controller with instance identifier 0 passed to the factory. It is
    // recorded at once, so it is released even if the test stops at a failed assertion.
    AnimatorController& Make()
    {
        auto* controller = static_cast<AnimatorController*>(
            Object::Produce(&TypeOf::AnimatorController, 0, kMemTest, kCreateObjectDefault));
        m_Objects.push_back(controller);
        return *controller;
    }

    // Gives the bytes a tool would store for the description. Both byte orders have the same
    // layout, so an offset into one form holds for the other.
    static dynamic_array<uint8_t> Stored(const AnimatorControllerDescription& description, bool bigEndian = false)
    {
        dynamic_array<uint8_t> bytes(kMemTest);
        WriteAnimatorController(description, bigEndian, bytes);
        return bytes;
    }

    // `readInFile`: the references were read as file locations, which name no object here.
    static void ExpectSmallController(const AnimatorController& controller, bool readInFile = false)
    {
        // The fatal checks below guard the pointers and counts used right after them. They leave
        // only this helper when they fail, and the calling test carries on.
        EXPECT_STREQ("Small", controller.GetName());
        const kinetra::ControllerConstant* constant = controller.GetControllerConstant();
        ASSERT_NE(nullptr, constant);
        ASSERT_EQ(2u, constant->m_LayerCount);
        ASSERT_EQ(2u, constant->m_StateMachineCount);
        const kinetra::StateMachineConstant& machine = *constant->m_StateMachineArray[0];
        ASSERT_EQ(2u, machine.m_StateCount);
        const kinetra::StateConstant& idle = *machine.m_StateConstantArray[0];
        EXPECT_TRUE(idle.m_Loop);
        ASSERT_EQ(1u, idle.m_TransitionCount);
        const kinetra::TransitionConstant& go = *idle.m_TransitionConstantArray[0];
        EXPECT_EQ(1u, go.m_DestinationState);
        ASSERT_EQ(1u, go.m_ConditionCount);
        EXPECT_EQ(AnimatorNameHash("Go"), go.m_ConditionConstantArray[0]->m_EventID);
        const kinetra::BlendTreeConstant& blend = *machine.m_StateConstantArray[1]->m_BlendTreeConstantArray[0];
        // Node 0 is the root and nodes 1 and 2 are the leaves in child order, so node 2 must carry
        // clip 1 and the duration 0.75.
        ASSERT_EQ(3u, blend.m_NodeCount);
        const kinetra::BlendTreeNodeConstant& root = *blend.m_NodeArray[0];
        EXPECT_FALSE(root.IsLeaf());
        EXPECT_EQ(AnimatorNameHash("Speed"), root.m_BlendEventID);
        ASSERT_EQ(2u, root.m_Blend1dData->m_ChildCount);
        EXPECT_EQ(1.0f, root.m_Blend1dData->m_ChildThresholdArray[1]);
        EXPECT_EQ(1u, blend.m_NodeArray[2]->m_ClipID);
        EXPECT_EQ(0.75f, blend.m_NodeArray[2]->m_Duration);
        // The unset trigger adds a bool entry and no float, so "Speed" is found at float index 0.
        EXPECT_EQ(0.5f, constant->m_DefaultValues->m_FloatValues[0]);
        EXPECT_EQ(1u, constant->m_DefaultValues->m_BoolCount);
        // The name table holds full paths as well, which is how a state's hash can be turned back
        // into readable text.
        EXPECT_EQ("Arms.Wave", std::string(controller.GetStringFromHash(AnimatorNameHash("Arms.Wave")).c_str()));
        ASSERT_EQ(3u, controller.GetClipReferences().size());
        ASSERT_EQ(1u, controller.GetBehaviours().size());
        // The instance identifiers only mean something when the bytes were read outside a file.
        // Inside one, the same numbers are taken as file locations, and the counts above are all
        // that can be compared.
        if (!readInFile)
        {
            EXPECT_EQ(102, controller.GetClipReferences()[1].GetInstanceID());
            EXPECT_EQ(201, controller.GetBehaviours()[0].GetInstanceID());
        }
        EXPECT_FALSE(controller.IsMultiThreaded());
    }

    std::vector<Object*> m_Objects;
};
} // namespace

TEST_F(AnimatorControllerTest, FreshControllerIsEmptyAndMultiThreaded)
{
    AnimatorController& controller = Make();
    EXPECT_EQ(nullptr, controller.GetControllerConstant());
    EXPECT_TRUE(controller.IsMultiThreaded());
    EXPECT_EQ(0u, controller.GetControllerSize());
}

TEST_F(AnimatorControllerTest, BothByteOrdersReadTheToolsControllerAndTheWriteGivesItBack)
{
    const dynamic_array<uint8_t> little = Stored(SmallController());
    AnimatorController& plain = Make();
    ReadObjectBytes(plain, little);
    ExpectSmallController(plain);
    // Comparing the bytes also covers the fields that ExpectSmallController does not look at.
    EXPECT_EQ(ControllerBytes(little), ControllerBytes(WriteObjectBytes(plain)));

    AnimatorController& swapped = Make();
    ReadSwappedObjectBytes(swapped, Stored(SmallController(), true));
    ExpectSmallController(swapped);
    // Only the read swaps bytes. The object then holds native values, so writing it gives the
    // little-endian form although it came from the big-endian one.
    EXPECT_EQ(ControllerBytes(little), ControllerBytes(WriteObjectBytes(swapped)));
}

// The blob size is known before its contents are read, so one block can be reserved for all of it.
// No second block, and a cursor at exactly the reserved capacity, mean that the size is neither
// too small nor too large.
TEST_F(AnimatorControllerTest, OneReserveHoldsTheWholeBlob)
{
    AnimatorController& controller = Make();
    ReadObjectBytes(controller, Stored(SmallController()));
    const kinetra::memory::ChainedAllocator& blob = controller.GetBlobAllocator();
    ASSERT_NE(nullptr, blob.GetHead());
    EXPECT_EQ(nullptr, blob.GetHead()->next);
    EXPECT_EQ(controller.GetControllerSize(), size_t(blob.GetCursor() - blob.GetHead()->data));
    EXPECT_EQ(controller.GetControllerSize(), blob.GetHead()->capacity);
}

TEST_F(AnimatorControllerTest, TypeTreeReadGivesTheSameController)
{
    AnimatorController& stored = Make();
    ReadObjectBytes(stored, Stored(SmallController()));
    TypeTree tree(kMemTest);
    // Describes the stored layout field by field. SafeReadObject works from such a description,
    // matching fields by name, and must arrive at the same object as the direct read.
    GenerateTypeTree(stored, tree, 0);
    EXPECT_EQ(5, tree.Root().GetNode().m_Version);
    EXPECT_STREQ("map", FindAnimationTreeNode(tree.Root(), "m_TOS").GetType());
    EXPECT_STREQ("ControllerConstant", FindAnimationTreeNode(tree.Root(), "m_Controller").GetType());
    const TypeTreeIterator flag = FindAnimationTreeNode(tree.Root(), "m_MultiThreadedStateMachine");
    EXPECT_EQ(1u, flag.GetNode().m_MetaFlag & 1u);
    AnimatorController& read = Make();
    ASSERT_TRUE(SafeReadObject(stored, read));
    ExpectSmallController(read);
    EXPECT_EQ(ControllerBytes(WriteObjectBytes(stored)), ControllerBytes(WriteObjectBytes(read)));
}

// The log adds 1000 to each identifier it visits, so 103 becomes 1103 and 201 becomes 1201. The
// order of the visits is fixed too: clips first, then behaviours.
TEST_F(AnimatorControllerTest, RemapVisitsTheClipsAndBehavioursOnly)
{
    AnimationReferenceLog log;
    AnimatorController& controller = Make();
    ReadObjectBytes(controller, Stored(SmallController()));
    RemapObjectReferences(controller, log);
    EXPECT_EQ((std::vector<int32_t>{101, 102, 103, 201}), log.VisitedIDs());
    EXPECT_EQ(1103, controller.GetClipReferences()[2].GetInstanceID());
    EXPECT_EQ(1201, controller.GetBehaviours()[0].GetInstanceID());
    ASSERT_NE(nullptr, controller.GetControllerConstant());
}

// An empty controller is not the same as no controller: after the read the constant exists and has
// zero layers, whereas a fresh object has a null one.
TEST_F(AnimatorControllerTest, ZeroLayersAndZeroMachinesWriteBackByteForByte)
{
    AnimatorControllerDescription empty;
    empty.name = "Empty";
    const dynamic_array<uint8_t> stored = Stored(empty);
    AnimatorController& controller = Make();
    ReadObjectBytes(controller, stored);
    ASSERT_NE(nullptr, controller.GetControllerConstant());
    EXPECT_EQ(0u, controller.GetControllerConstant()->m_LayerCount);
    EXPECT_EQ(ControllerBytes(stored), ControllerBytes(WriteObjectBytes(controller)));
}

// Key 7 is stored twice and the first text wins, so three stored entries make a table of two. An
// unknown key gives an empty string.
TEST_F(AnimatorControllerTest, NameTableKeepsTheFirstTextOfAKeyAndKnowsNoOtherIds)
{
    AnimatorControllerDescription description;
    description.explicitNameTable = true;
    description.nameTable = {{7, "first"}, {7, "second"}, {9, "nine"}};
    AnimatorController& controller = Make();
    ReadObjectBytes(controller, Stored(description));
    EXPECT_EQ(2u, controller.GetStringTable().size());
    EXPECT_EQ("first", std::string(controller.GetStringFromHash(7).c_str()));
    EXPECT_EQ("nine", std::string(controller.GetStringFromHash(9).c_str()));
    EXPECT_EQ("", std::string(controller.GetStringFromHash(8).c_str()));

    // Read again, the table holds only what was stored the second time.
    description.nameTable = {{8, "eight"}};
    ReadObjectBytes(controller, Stored(description));
    EXPECT_EQ("", std::string(controller.GetStringFromHash(7).c_str()));
    EXPECT_EQ("eight", std::string(controller.GetStringFromHash(8).c_str()));
}

TEST_F(AnimatorControllerTest, NameTableEntryOfFiveBytesTakesSixteen)
{
    AnimatorControllerDescription description;
    description.explicitNameTable = true;
    const size_t without = Stored(description).size();
    description.nameTable = {{AnimatorNameHash("Shown"), "Shown"}};
    const dynamic_array<uint8_t> stored = Stored(description);
    // 4 bytes of hash, 4 of length, 5 of text and 3 of padding to the next multiple of four.
    // Without the padding, what follows the name would be stored out of alignment.
    EXPECT_EQ(without + 4 + 4 + 5 + 3, stored.size());
    AnimatorController& controller = Make();
    ReadObjectBytes(controller, stored);
    EXPECT_EQ(ControllerBytes(stored), ControllerBytes(WriteObjectBytes(controller)));
}

// Ranges are found by state and layer together. State 5 on layer 0 takes two indices from position
// 0, giving 3 and 1; on layer 1 it takes one from position 2, giving 0.
TEST_F(AnimatorControllerTest, BehavioursOfAStateComeFromItsRange)
{
    AnimatorControllerDescription description;
    description.behaviourRanges = {{5, 0, 0, 2}, {5, 1, 2, 1}};
    description.behaviourIndices = {3, 1, 0};
    AnimatorController& controller = Make();
    ReadObjectBytes(controller, Stored(description));
    const StateMachineBehaviourVectorDescription& behaviours = controller.GetBehaviourDescription();
    struct Case
    {
        StateKey key;
        std::vector<uint32_t> indices;
    };
    // The last three keys match no range: a state above those stored, a layer above those of state
    // 5, and a state below. They cover a search that runs past either end.
    const Case cases[] = {{{5, 0}, {3, 1}}, {{5, 1}, {0}}, {{6, 0}, {}}, {{5, 2}, {}}, {{4, 0}, {}}};
    for (const Case& test : cases)
    {
        SCOPED_TRACE(testing::Message() << test.key.m_StateID << " on layer " << test.key.m_LayerIndex);
        // Starts at 99 so that a miss has to write the zero itself.
        uint32_t count = 99;
        const uint32_t* indices = behaviours.FindBehaviourIndices(test.key, count);
        // For a miss the count is 0, so the vector is built from an empty range and equals the
        // empty expectation.
        EXPECT_EQ(test.indices, std::vector<uint32_t>(indices, indices + count));
    }
}

// The index list has three entries. The first range would end at 2 + 2 = 4. The second starts at
// 0xFFFFFFFF, where adding 2 in 32 bits wraps round to 1, so a plain check of the sum against the
// list size would let it through.
TEST_F(AnimatorControllerTest, RangeOutsideTheIndexListGivesNoBehaviours)
{
    AnimatorControllerDescription description;
    description.behaviourRanges = {{5, 0, 2, 2}, {6, 0, 0xFFFFFFFF, 2}};
    description.behaviourIndices = {3, 1, 0};
    AnimatorController& controller = Make();
    ReadObjectBytes(controller, Stored(description));
    for (const uint32_t state : {5u, 6u})
    {
        uint32_t count = 99;
        EXPECT_EQ(nullptr, controller.GetBehaviourDescription().FindBehaviourIndices({state, 0}, count));
        EXPECT_EQ(0u, count);
    }
}

TEST_F(AnimatorControllerTest, DamagedControllerLeavesTheAssetEmpty)
{
    const dynamic_array<uint8_t> whole = Stored(SmallController());
    struct Case
    {
        const char* name;
        // The number of bytes handed to the reader. The cases that overwrite a word instead keep
        // the full size.
        size_t keptBytes;
        // A word to overwrite, and its value.
        size_t patchOffset;
        uint32_t patch;
    };
    // "Small" is 4 + 5 + 3 bytes, then the size, then the layer count.
    const Case cases[] = {
        {"cut inside the blob", 200, 0, 0},
        {"cut before the flag", whole.size() - 4, 0, 0},
        {"layer count beyond the data", whole.size(), 16, 0x10000000},
        // From the end: the flag and its pad, behaviours, indices, ranges, then the three clips and their count.
        {"clip count beyond the data", whole.size(), whole.size() - 4 - 16 - 8 - 20 - 40, 1000000},
    };
    // The layer count lies at offset 16: 12 bytes of name and 4 of size come before it. The clip
    // count lies 88 bytes before the end: 4 for the flag, 16 for one behaviour, 8 for one index,
    // 20 for one range and 40 for the clips, each section with its count and each reference taking
    // 12 bytes.
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        dynamic_array<uint8_t> damaged(kMemTest);
        damaged.assign(whole.begin(), whole.begin() + test.keptBytes);
        // Offset 0 means there is nothing to overwrite, so the cases that only cut the data leave
        // it at that.
        if (test.patchOffset != 0)
            std::memcpy(damaged.data() + test.patchOffset, &test.patch, 4);
        AnimatorController& controller = Make();
        ReadObjectBytes(controller, damaged);
        // A failed read is all or nothing. Even data that was read correctly before the damage,
        // such as the blob when only the flag is cut off, is dropped, and the flag is back at its
        // default of true.
        EXPECT_EQ(nullptr, controller.GetControllerConstant());
        EXPECT_EQ(0u, controller.GetControllerSize());
        EXPECT_EQ(nullptr, controller.GetBlobAllocator().GetHead());
        EXPECT_TRUE(controller.GetStringTable().empty());
        EXPECT_TRUE(controller.GetClipReferences().empty());
        EXPECT_TRUE(controller.GetBehaviours().empty());
        EXPECT_TRUE(controller.IsMultiThreaded());
    }
}

TEST_F(AnimatorControllerTest, DamagedControllerInAFileLoadsEmptyWithTheLoadersMessage)
{
    TemporaryFolder folder;
    ASSERT_TRUE(folder.Create("controllerload"));
    const std::string path = folder.GetPath() + "/controllers.assets";
    dynamic_array<uint8_t> damaged = Stored(SmallController());
    const uint32_t hugeLayerCount = 0x10000000;
    // The same overwritten word as in the case above: offset 16 is the layer count, now far larger
    // than the data could hold.
    std::memcpy(damaged.data() + 16, &hugeLayerCount, 4);
    SerializedFileWriter writer(17, false);
    writer.SetHasTypeTrees(false);
    SerializedFileWriter::Type type;
    type.classID = TypeOf::AnimatorController.persistentTypeID;
    writer.AddObject(1, writer.AddType(type), damaged.data(), damaged.size());
    const dynamic_array<uint8_t> intact = Stored(SmallController());
    // Type index 0 is the type added for the first object. The intact controller follows the
    // damaged one, so its correct load shows that the failure did not carry over to the next
    // object.
    writer.AddObject(2, 0, intact.data(), intact.size());
    ASSERT_TRUE(writer.WriteToFile(path.c_str()));

    PersistentManager& manager = GetPersistentManager();
    LogCapture log;
    ASSERT_EQ(0, manager.LoadFileCompletely(path));
    const auto* broken =
        static_cast<const AnimatorController*>(FindObjectInRegistry(manager.GetInstanceIDFromPathAndFileID(path, 1)));
    const auto* whole =
        static_cast<const AnimatorController*>(FindObjectInRegistry(manager.GetInstanceIDFromPathAndFileID(path, 2)));
    // The damaged object still exists and can be found; only its contents are empty. References to
    // it therefore keep resolving.
    ASSERT_NE(nullptr, broken);
    ASSERT_NE(nullptr, whole);
    EXPECT_EQ(nullptr, broken->GetControllerConstant());
    EXPECT_TRUE(broken->GetStringTable().empty());
    ExpectSmallController(*whole, true);
    // A search from position 0 that must match at position 0 is a prefix test, so whatever the
    // loader adds after the sentence does not matter.
    bool reported = false;
    for (const LogCapture::Message& message : log.Messages())
        reported = reported ||
                   message.text.rfind("Mismatched serialization in the builtin class 'AnimatorController'.", 0) == 0;
    EXPECT_TRUE(reported);
    // The persistent manager is shared by the whole process, so the file is dropped from it before
    // the temporary folder goes away.
    ForgetLoadedFile(manager, path);
}

// The two transitions differ in kind: state 0 goes to 1 on the "Show" trigger, and state 1 goes
// back to 0 by its exit time, which is why a single parameter is enough.
TEST_F(AnimatorControllerTest, NotificationBannerHasOneLayerTwoStatesAndOneTrigger)
{
    AnimatorController& banner = Make();
    ReadObjectBytes(banner, Stored(NotificationBannerController({11, 0}, {12, 0})));
    const kinetra::ControllerConstant* constant = banner.GetControllerConstant();
    ASSERT_NE(nullptr, constant);
    ASSERT_EQ(1u, constant->m_LayerCount);
    const kinetra::StateMachineConstant& machine = *constant->m_StateMachineArray[0];
    ASSERT_EQ(2u, machine.m_StateCount);
    ASSERT_EQ(1u, constant->m_Values->m_Count);
    EXPECT_EQ(uint32_t(kinetra::kTriggerType), constant->m_Values->m_ValueArray[0].m_Type);
    EXPECT_EQ("Show", std::string(banner.GetStringFromHash(constant->m_Values->m_ValueArray[0].m_ID).c_str()));
    const kinetra::TransitionConstant& show = *machine.m_StateConstantArray[0]->m_TransitionConstantArray[0];
    EXPECT_EQ(1u, show.m_DestinationState);
    const kinetra::TransitionConstant& back = *machine.m_StateConstantArray[1]->m_TransitionConstantArray[0];
    EXPECT_EQ(0u, back.m_DestinationState);
    EXPECT_TRUE(back.m_HasExitTime);
    EXPECT_EQ(12, banner.GetClipReferences()[1].GetInstanceID());
}

namespace
{
// Touches every record and element the blob claims to hold, so that a count beyond its block shows.
size_t WalkControllerBlob(const kinetra::ControllerConstant& controller)
{
    // The sum has no meaning of its own. Adding each element to it makes the loops really read the
    // memory, and an offset or count that points outside the blob shows as a bad access.
    size_t visited = 0;
    const auto walkConditions = [&](uint32_t count, const kinetra::OffsetPtr<kinetra::ConditionConstant>* conditions)
    {
        for (uint32_t i = 0; i < count; ++i)
            visited += conditions[i]->m_ConditionMode;
    };
    const auto walkTransition = [&](const kinetra::TransitionConstant& transition)
    {
        walkConditions(transition.m_ConditionCount, transition.m_ConditionConstantArray.Get());
        visited += transition.m_DestinationState;
    };
    for (uint32_t l = 0; l < controller.m_LayerCount; ++l)
    {
        const kinetra::SkeletonMask& mask = *controller.m_LayerArray[l]->m_SkeletonMask;
        for (uint32_t e = 0; e < mask.m_Count; ++e)
            visited += mask.m_Data[e].m_PathHash;
    }
    for (uint32_t m = 0; m < controller.m_StateMachineCount; ++m)
    {
        const kinetra::StateMachineConstant& machine = *controller.m_StateMachineArray[m];
        for (uint32_t s = 0; s < machine.m_StateCount; ++s)
        {
            const kinetra::StateConstant& state = *machine.m_StateConstantArray[s];
            for (uint32_t t = 0; t < state.m_TransitionCount; ++t)
                walkTransition(*state.m_TransitionConstantArray[t]);
            for (uint32_t i = 0; i < state.m_BlendTreeConstantIndexCount; ++i)
                visited += static_cast<uint32_t>(state.m_BlendTreeConstantIndexArray[i]);
            for (uint32_t b = 0; b < state.m_BlendTreeCount; ++b)
            {
                const kinetra::BlendTreeConstant& tree = *state.m_BlendTreeConstantArray[b];
                for (uint32_t n = 0; n < tree.m_NodeCount; ++n)
                {
                    const kinetra::BlendTreeNodeConstant& node = *tree.m_NodeArray[n];
                    for (uint32_t c = 0; c < node.m_ChildCount; ++c)
                        visited += node.m_ChildIndices[c];
                    // The three blend records are followed for every node, leaves included, with
                    // no null check. A controller that a reader keeps must therefore have all of
                    // them in place, with a child count of zero where they are unused.
                    for (uint32_t c = 0; c < node.m_Blend1dData->m_ChildCount; ++c)
                        visited += node.m_Blend1dData->m_ChildThresholdArray[c] > 0.0f ? 1 : 0;
                    for (uint32_t c = 0; c < node.m_Blend2dData->m_ChildNeighborListCount; ++c)
                        visited += node.m_Blend2dData->m_ChildNeighborListArray[c].m_Count;
                    for (uint32_t c = 0; c < node.m_BlendDirectData->m_ChildCount; ++c)
                        visited += node.m_BlendDirectData->m_ChildBlendEventIDArray[c];
                }
            }
        }
        for (uint32_t t = 0; t < machine.m_AnyStateTransitionCount; ++t)
            walkTransition(*machine.m_AnyStateTransitionConstantArray[t]);
        // Selector states hang off the machine and not off a state, and their transitions have
        // their own type, so only the condition walk is shared with the loops above.
        for (uint32_t s = 0; s < machine.m_SelectorStateCount; ++s)
        {
            const kinetra::SelectorStateConstant& selector = *machine.m_SelectorStateConstantArray[s];
            for (uint32_t t = 0; t < selector.m_TransitionCount; ++t)
            {
                const kinetra::SelectorTransitionConstant& transition = *selector.m_TransitionConstantArray[t];
                walkConditions(transition.m_ConditionCount, transition.m_ConditionConstantArray.Get());
            }
        }
    }
    // The parameter list and the default values are separate records with separate counts, so each
    // is walked by its own count.
    for (uint32_t v = 0; v < controller.m_Values->m_Count; ++v)
        visited += controller.m_Values->m_ValueArray[v].m_ID;
    const kinetra::ValueArray& defaults = *controller.m_DefaultValues;
    for (uint32_t i = 0; i < defaults.m_FloatCount; ++i)
        visited += defaults.m_FloatValues[i] > 0.0f ? 1 : 0;
    for (uint32_t i = 0; i < defaults.m_BoolCount; ++i)
        visited += defaults.m_BoolValues[i] ? 1 : 0;
    return visited;
}
} // namespace

TEST_F(AnimatorControllerTest, CutOrCorruptedStoredFormsReadWholeOrEmpty)
{
    // Every cut of the stored form and every word replaced by a huge count, through all three readers: a read
    // that keeps a controller leaves a blob whose every claimed element can be walked.
    const dynamic_array<uint8_t> whole = Stored(SmallController());
    const dynamic_array<uint8_t> wholeBig = Stored(SmallController(), true);
    // Any intact controller can supply the type tree, since the tree describes the layout and not
    // the values. It is made once and used for every input of the third reader.
    AnimatorController& treeSource = Make();
    ReadObjectBytes(treeSource, whole);
    TypeTree tree(kMemTest);
    GenerateTypeTree(treeSource, tree, 0);

    std::vector<std::pair<dynamic_array<uint8_t>, dynamic_array<uint8_t>>> inputs;
    // Steps of three give lengths both on and off a word boundary, so that cuts fall inside words
    // as well as between them. The first cut, 0, is an empty input.
    for (size_t cut = 0; cut < whole.size(); cut += 3)
    {
        dynamic_array<uint8_t> little(kMemTest), big(kMemTest);
        little.assign(whole.begin(), whole.begin() + cut);
        big.assign(wholeBig.begin(), wholeBig.begin() + cut);
        inputs.emplace_back(std::move(little), std::move(big));
    }
    for (size_t word = 0; word + 4 <= whole.size(); word += 4)
    {
        // The three counts fail in different ways: 0xFFFFFFFF wraps when multiplied by an element
        // size in 32 bits, 0x00FFFFFF is merely far too large, and 40 is believable but still more
        // than most lists here hold.
        for (const uint32_t value : {0xFFFFFFFFu, 0x00FFFFFFu, 40u})
        {
            dynamic_array<uint8_t> little(kMemTest), big(kMemTest);
            little.assign(whole.begin(), whole.end());
            big.assign(wholeBig.begin(), wholeBig.end());
            std::memcpy(little.data() + word, &value, 4);
            // The big-endian form needs the bytes reversed, so that both readers see the same
            // number at the same place.
            const uint32_t swapped = __builtin_bswap32(value);
            std::memcpy(big.data() + word, &swapped, 4);
            inputs.emplace_back(std::move(little), std::move(big));
        }
    }
    size_t kept = 0;
    for (const auto& [little, big] : inputs)
    {
        // Each input goes to a fresh controller per reader, so nothing left from an earlier read
        // can hide a failure or cause one.
        for (int reader = 0; reader < 3; ++reader)
        {
            AnimatorController& controller = Make();
            if (reader == 0)
                ReadObjectBytes(controller, little);
            else if (reader == 1)
                ReadSwappedObjectBytes(controller, big);
            else
                static_cast<void>(SafeReadObjectBytes(tree, little, controller));
            // Many changes hit words that are not counts, such as a name or a float, and the
            // controller is rightly kept. The walk then has to get through it; otherwise the
            // tables must be empty as well.
            if (const kinetra::ControllerConstant* constant = controller.GetControllerConstant())
            {
                ++kept;
                WalkControllerBlob(*constant);
            }
            else
            {
                EXPECT_TRUE(controller.GetStringTable().empty());
                EXPECT_TRUE(controller.GetClipReferences().empty());
            }
            // With three controllers per input, keeping them all until TearDown would pile up
            // memory. Make appended this one last, so pop_back removes exactly the pointer just
            // destroyed.
            DestroyAndFreeObject(&controller);
            m_Objects.pop_back();
        }
    }
    // Without at least one kept controller the walk would never have run, and the test would pass
    // without checking any blob.
    EXPECT_NE(0u, kept);
}

// Old names are registered by the class's start-up function, so the test calls that function as
// the engine would and then looks in the table.
TEST_F(AnimatorControllerTest, StartUpRegistersTheOldFieldNamesOfTheBlob)
{
    // What start-up calls for the class, once the message handler is up (the class registers handlers).
    const ClassImplementation* implementation = FindClassImplementation(&TypeOf::AnimatorController);
    ASSERT_NE(nullptr, implementation);
    ASSERT_NE(nullptr, implementation->initializeClass);
    MessageHandler& handler = GetMessageHandler();
    // The class registers message handlers, so the handler is brought into its starting state
    // first. It is reset again straight after the call, which keeps the test's registrations away
    // from other tests.
    handler.Cleanup();
    handler.Initialize(GetTypeRegistry(), &TypeOf::Object);
    implementation->initializeClass();
    ResetMessageHandlerForTests();
    const AllowNameConversionTable* table = GetAllowNameConversionTable();
    ASSERT_NE(nullptr, table);
    struct Case
    {
        const char* typeName;
        const char* oldName;
        const char* newName;
    };
    for (const Case& test :
         {Case{"ControllerConstant", "m_HumanLayerArray", "m_LayerArray"},
          Case{"ControllerConstant", "m_HumanLayerCount", "m_LayerCount"}, Case{"StateConstant", "m_ID", "m_PathID"}})
    {
        SCOPED_TRACE(test.oldName);
        // The lookup goes by type and current name and gives the old names that are still accepted
        // for that field, so data stored under either name can be read.
        const AllowNameConversionTable::OldNames* names = table->Find(test.typeName, test.newName);
        ASSERT_NE(nullptr, names);
        EXPECT_EQ(1u, names->count(test.oldName));
    }
}

namespace
{
// A stored layout may describe a state that stores no field at all; each element is still a record of the
// blob, so its count is bounded only by the reader's cap on such elements.
struct StateStoringNothing
{
    // The type strings of these four records repeat those of the real ones, so the tree made from
    // them passes for the layout of a real controller.
    static const char* GetTypeString() { return "StateConstant"; }
    // Transfers no field, so an element takes no stored bytes. The usual check of a count against
    // the bytes left cannot limit an array of these.
    template <typename TransferFunction> void Transfer(TransferFunction&) {}
};

struct MachineOfStatesStoringNothing
{
    // The count and array names match the real machine's, which lets the reader fill real states
    // from this layout.
    uint32_t m_StateCount = 0;
    kinetra::OffsetPtr<kinetra::OffsetPtr<StateStoringNothing>> m_StateConstantArray;

    static const char* GetTypeString() { return "StateMachineConstant"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        kinetra::TransferBlobArray(transfer, m_StateCount, m_StateConstantArray, "m_StateConstantArray");
    }
};

struct ControllerOfStatesStoringNothing
{
    uint32_t m_StateMachineCount = 0;
    kinetra::OffsetPtr<kinetra::OffsetPtr<MachineOfStatesStoringNothing>> m_StateMachineArray;

    static const char* GetTypeString() { return "ControllerConstant"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        kinetra::TransferBlobArray(transfer, m_StateMachineCount, m_StateMachineArray, "m_StateMachineArray");
    }
};

struct AssetOfStatesStoringNothing
{
    // Only the size and the controller are described. Everything else an AnimatorController stores
    // is absent from the tree, and the read has to do without it.
    uint32_t m_ControllerSize = 0;
    ControllerOfStatesStoringNothing m_Controller;

    static const char* GetTypeString() { return "AnimatorController"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_ControllerSize, "m_ControllerSize");
        transfer.Transfer(m_Controller, "m_Controller");
    }
};
} // namespace

TEST_F(AnimatorControllerTest, StoredLayoutOfStatesStoringNothingCannotFillTheHeap)
{
    // Four machines of 65536 states each in 20 bytes: a read that took them would hold a quarter of a million
    // state records for nothing stored.
    AssetOfStatesStoringNothing layout;
    TypeTree tree(kMemTest);
    GenerateAnimationRecordTree(layout, tree);
    // Lays the given numbers out as consecutive 32-bit words in native byte order, which is all
    // this layout stores.
    const auto words = [](std::initializer_list<uint32_t> values)
    {
        dynamic_array<uint8_t> bytes(kMemTest);
        bytes.resize_uninitialized(values.size() * 4);
        std::memcpy(bytes.data(), values.begin(), bytes.size());
        return bytes;
    };
    // The stored size, the machine count, then each machine's state count.
    const dynamic_array<uint8_t> stored = words({0, 4, 65536, 65536, 65536, 65536});
    // 4 x 65536 = 262144 states are claimed in total, though no single machine's count is extreme.
    // The read is refused, and no block of the blob remains allocated.
    AnimatorController& controller = Make();
    EXPECT_FALSE(SafeReadObjectBytes(tree, stored, controller));
    EXPECT_EQ(nullptr, controller.GetControllerConstant());
    EXPECT_EQ(nullptr, controller.GetBlobAllocator().GetHead());

    // The same layout with a few such states is what it says.
    const dynamic_array<uint8_t> few = words({0, 1, 3});
    AnimatorController& small = Make();
    EXPECT_TRUE(SafeReadObjectBytes(tree, few, small));
    ASSERT_NE(nullptr, small.GetControllerConstant());
    ASSERT_EQ(1u, small.GetControllerConstant()->m_StateMachineCount);
    const kinetra::StateMachineConstant& machine = *small.GetControllerConstant()->m_StateMachineArray[0];
    ASSERT_EQ(3u, machine.m_StateCount);
    // No speed was stored, so 1 is the default a new state record starts with. Fields absent from
    // the data keep such defaults.
    EXPECT_EQ(1.0f, machine.m_StateConstantArray[2]->m_Speed);
}

// Reading into a controller that already has contents is allowed. The root record stays at its
// address, so the pointer taken before the second read can still be followed, but it now describes
// the banner.
TEST_F(AnimatorControllerTest, SecondReadReusesTheRootAndHoldsOnlyWhatWasReadLast)
{
    AnimatorController& controller = Make();
    ReadObjectBytes(controller, Stored(SmallController()));
    const kinetra::ControllerConstant* first = controller.GetControllerConstant();
    const dynamic_array<uint8_t> banner = Stored(NotificationBannerController({11, 0}, {12, 0}));
    ReadObjectBytes(controller, banner);
    ASSERT_EQ(first, controller.GetControllerConstant());
    EXPECT_EQ(1u, first->m_LayerCount);
    // Equal bytes show that no name, clip or behaviour of the first, larger controller is left
    // behind.
    EXPECT_EQ(ControllerBytes(banner), ControllerBytes(WriteObjectBytes(controller)));
}
