/*
 * Checks the stored mixer constant against the bytes that the test tools write. Records are
 * written, read back through the plain, byte-swapped and type-tree readers, and compared field by
 * field. A counting allocator shows after Destroy whether each array was given back, also when
 * shared counts disagree, a held constant is read over or the stream is cut short.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/Audio/TestData/MixerTestSupport.h"

namespace
{
using namespace audiotests;
using namespace mixer;

// A failed ASSERT leaves this helper only, not the test that called it. The counts are asserted
// before their loops so that a wrong count cannot index past either side.
void ExpectConstantMatchesRecord(const AudioMixerConstant& constant, const AudioMixerConstantRecord& record)
{
    ASSERT_EQ(record.groups.size(), constant.groupCount);
    for (uint32_t g = 0; g < constant.groupCount; ++g)
    {
        const GroupConstant& group = constant.groups[g];
        EXPECT_EQ(record.groups[g].parent, group.parentConstantIndex);
        EXPECT_EQ(record.groups[g].volumeIndex, group.volumeIndex);
        EXPECT_EQ(record.groups[g].pitchIndex, group.pitchIndex);
        EXPECT_EQ(record.groups[g].mute, group.mute);
        EXPECT_TRUE(ToMixerGUID(record.groups[g].guid) == constant.groupGUIDs[g]);
        EXPECT_STREQ(record.groups[g].name.c_str(),
                     GetBufferName(constant.groupNameBuffer.Get(), constant.groupNameBufferSize, g));
    }
    ASSERT_EQ(record.effects.size(), constant.effectCount);
    for (uint32_t e = 0; e < constant.effectCount; ++e)
    {
        const EffectConstant& effect = constant.effects[e];
        EXPECT_EQ(record.effects[e].type, effect.type);
        EXPECT_EQ(record.effects[e].sendTarget, effect.sendTargetEffectIndex);
        EXPECT_EQ(record.effects[e].wetMixLevelIndex, effect.wetMixLevelIndex);
        EXPECT_EQ(record.effects[e].previousEffect, effect.prevEffectIndex);
        ASSERT_EQ(record.effects[e].parameterIndices.size(), effect.parameterCount);
        for (uint32_t k = 0; k < effect.parameterCount; ++k)
            EXPECT_EQ(record.effects[e].parameterIndices[k], effect.parameterIndices[k]);
    }
    EXPECT_EQ(record.numSideChainBuffers, constant.numSideChainBuffers);
    ASSERT_EQ(record.snapshots.size(), constant.snapshotCount);
    for (uint32_t s = 0; s < constant.snapshotCount; ++s)
    {
        const SnapshotConstant& snapshot = constant.snapshots[s];
        // The constant holds no snapshot name beside its hash here, so the expected name is hashed
        // before comparing.
        EXPECT_EQ(MixerNameHash(record.snapshots[s].name), snapshot.nameHash);
        ASSERT_EQ(record.snapshots[s].values.size(), snapshot.valueCount);
        // Compares the bit patterns of the 4-byte floats, so even a changed sign of zero would
        // show.
        EXPECT_EQ(0, std::memcmp(record.snapshots[s].values.data(), snapshot.values.Get(), snapshot.valueCount * 4));
        EXPECT_EQ(record.snapshots[s].transitionTypes.size(), snapshot.transitionCount);
    }
    ASSERT_EQ(record.exposed.size(), constant.exposedCount);
    // Reads entry 0 without a test, so a record passed here needs at least one exposed parameter.
    EXPECT_EQ(MixerNameHash(record.exposed[0].name), constant.exposedParameterNames[0]);
    EXPECT_EQ(record.exposed[0].parameterIndex, constant.exposedParameterIndices[0]);
}

// Fills the optional parts that a plain test constant may leave out: a muted group, per-parameter
// transitions and plug-in names.
AudioMixerConstantRecord RichConstant()
{
    AudioMixerConstantRecord record = TestMixerConstant();
    record.groups[1].mute = true;
    record.snapshots[1].transitionTypes = {kTransitionSmoothStep, kTransitionJumpAtEnd};
    // Types and indices pair up by position: the music volume gets the smooth step, the effects
    // volume the jump at the end.
    record.snapshots[1].transitionIndices = {kMusicVolume, kEffectsVolume};
    record.pluginEffectNames = {"Echo Plus", "Flanger"};
    return record;
}

// Reading and then writing must reproduce the tool's bytes exactly, which catches a field out of
// order or a missing alignment that a reader and writer sharing the same error would hide.
TEST(AudioMixerConstant, EveryReaderGivesBackWhatTheToolsWroteAndTheWriterTheSameBytes)
{
    const AudioMixerConstantRecord record = RichConstant();
    dynamic_array<uint8_t> bytes(kMemTest), bigEndian(kMemTest);
    WriteAudioMixerConstant(record, false, bytes);
    WriteAudioMixerConstant(record, true, bigEndian);
    // Declared outside the block so that its count covers all three constants when it is checked
    // at the end.
    CountingMixerAllocator allocator;
    {
        AudioMixerConstant* constant = AudioMixerConstant::Create(allocator);
        ASSERT_TRUE(ReadAnimationRecord<StreamReader>(bytes, *constant, &allocator));
        ExpectConstantMatchesRecord(*constant, record);
        // Code 1001 minus 1000 is index 1, the second name. Code 1002 asks for index 2 of a
        // two-name buffer and gets the empty string.
        EXPECT_STREQ("Flanger", AudioMixerRuntime::GetPluginEffectName(*constant, 1001));
        EXPECT_STREQ("", AudioMixerRuntime::GetPluginEffectName(*constant, 1002));
        const dynamic_array<uint8_t> written = WriteAnimationRecord(*constant, &allocator);
        ASSERT_EQ(bytes.size(), written.size());
        EXPECT_EQ(0, std::memcmp(bytes.data(), written.data(), bytes.size()));

        // The same bytes are read once more, now guided by a type tree generated from the
        // constant's own transfer.
        TypeTree tree(kMemTest);
        GenerateAnimationRecordTree(*constant, tree);
        AudioMixerConstant* checked = AudioMixerConstant::Create(allocator);
        ASSERT_TRUE(ReadAnimationRecordChecked(tree, bytes, *checked, &allocator));
        ExpectConstantMatchesRecord(*checked, record);
        AudioMixerConstant::Destroy(checked, allocator);
        AudioMixerConstant::Destroy(constant, allocator);
    }
    AudioMixerConstant* swapped = AudioMixerConstant::Create(allocator);
    ASSERT_TRUE(ReadAnimationRecord<SwappedStreamReader>(bigEndian, *swapped, &allocator));
    ExpectConstantMatchesRecord(*swapped, record);
    AudioMixerConstant::Destroy(swapped, allocator);
    EXPECT_EQ(0, allocator.Live());
}

// Stored field names are what a tree-guided read goes by, so renaming one in a Transfer method
// would fail here.
TEST(AudioMixerConstant, TheTypeTreeNamesTheStoredFields)
{
    CountingMixerAllocator allocator;
    AudioMixerConstant* constant = AudioMixerConstant::Create(allocator);
    TypeTree tree(kMemTest);
    GenerateAnimationRecordTree(*constant, tree);
    for (const char* name : {"groups", "parentConstantIndex", "bypassEffects", "groupGUIDs", "data[3]", "effects",
                             "sendTargetEffectIndex", "parameterIndices", "numSideChainBuffers", "snapshots",
                             "nameHash", "transitionIndices", "snapshotNameBuffer", "exposedParameterIndices"})
        EXPECT_FALSE(FindAnimationTreeNode(tree.Root(), name).IsNull()) << name;
    // This field is left out of the transfer, so a node for it would mean the stored layout had
    // changed.
    EXPECT_TRUE(FindAnimationTreeNode(tree.Root(), "defaultTransitionType").IsNull());
    AudioMixerConstant::Destroy(constant, allocator);
}

// The groups are read first and their identifiers second under one count, so the second count wins
// and the groups are resized to it.
TEST(AudioMixerConstant, AGroupIdentifierCountUnlikeTheGroupCountDecidesTheGroupCount)
{
    // One identifier cuts the stored groups down; five make the array grow past them.
    for (const size_t guids : {size_t(1), size_t(5)})
    {
        AudioMixerConstantRecord record = TestMixerConstant();
        record.groupGUIDs = std::vector<MixerGUIDRecord>(guids, MixerGUIDRecord{7, 7, 7, 7});
        CountingMixerAllocator allocator;
        AudioMixerConstant* constant = ReadTestConstant(record, allocator);
        ASSERT_EQ(guids, constant->groupCount);
        // Both arrays hold the count: the groups kept are the stored ones, the added ones new.
        EXPECT_EQ(-1, constant->groups[0].parentConstantIndex);
        EXPECT_EQ(kMasterVolume, constant->groups[0].volumeIndex);
        if (guids > 3)
        {
            EXPECT_EQ(kEffectsVolume, constant->groups[2].volumeIndex);
            // Group 4 has no stored counterpart, so it must show the defaults of a new record: no
            // parent and parameter index 0.
            EXPECT_EQ(-1, constant->groups[4].parentConstantIndex);
            EXPECT_EQ(0u, constant->groups[4].volumeIndex);
        }
        EXPECT_EQ(7u, constant->groupGUIDs[guids - 1].data[0]);
        AudioMixerConstant::Destroy(constant, allocator);
        EXPECT_EQ(0, allocator.Live());
    }
}

// A second read into a filled constant must replace each array, including those nested in the
// dropped effects and snapshots, without losing the old ones.
TEST(AudioMixerConstant, ReadingIntoAHeldConstantKeepsTheRecordAndReplacesItsArrays)
{
    CountingMixerAllocator allocator;
    AudioMixerConstant* constant = ReadTestConstant(RichConstant(), allocator);
    // Taken while the larger constant is held, as the figure the smaller one must stay below.
    const int heldBefore = allocator.Live();
    AudioMixerConstantRecord smaller = TestMixerConstant();
    smaller.groups.pop_back();
    smaller.effects = {smaller.effects[1]};
    smaller.effects[0].group = kMusicGroup;
    dynamic_array<uint8_t> bytes(kMemTest);
    WriteAudioMixerConstant(smaller, false, bytes);
    ASSERT_TRUE(ReadAnimationRecord<StreamReader>(bytes, *constant, &allocator));
    ExpectConstantMatchesRecord(*constant, smaller);
    // The replaced arrays went back: only the smaller constant's are held.
    EXPECT_LT(allocator.Live(), heldBefore);
    AudioMixerConstant::Destroy(constant, allocator);
    EXPECT_EQ(0, allocator.Live());
}

// A read that fails halfway has already allocated some arrays. They must still be reachable from
// the constant, with counts that fit, so that Destroy can return them.
TEST(AudioMixerConstant, ACutStreamReadsAsOutOfDataAndHoldsNothingAfterDestroy)
{
    dynamic_array<uint8_t> bytes(kMemTest);
    WriteAudioMixerConstant(RichConstant(), false, bytes);
    // The cuts run from an empty stream to one that lacks only its last byte.
    for (const size_t keep : {size_t(0), size_t(4), size_t(20), bytes.size() / 2, bytes.size() - 1})
    {
        dynamic_array<uint8_t> cut(kMemTest);
        cut.assign(bytes.begin(), bytes.begin() + keep);
        CountingMixerAllocator allocator;
        AudioMixerConstant* constant = AudioMixerConstant::Create(allocator);
        EXPECT_FALSE(ReadAnimationRecord<StreamReader>(cut, *constant, &allocator)) << keep;
        AudioMixerConstant::Destroy(constant, allocator);
        EXPECT_EQ(0, allocator.Live()) << keep;
    }
}

TEST(AudioMixerConstant, ANameBufferWithoutItsLastTerminatorReadsThatNameAsEmpty)
{
    // Index 1 starts at position 2 and finds no NUL before the end, index 2 runs out while
    // skipping, and a null buffer of size 0 is never read.
    const char buffer[] = {'a', 0, 'b', 'c'};
    EXPECT_STREQ("a", GetBufferName(buffer, 4, 0));
    EXPECT_STREQ("", GetBufferName(buffer, 4, 1));
    EXPECT_STREQ("", GetBufferName(buffer, 4, 2));
    EXPECT_STREQ("", GetBufferName(nullptr, 0, 0));
}
} // namespace
