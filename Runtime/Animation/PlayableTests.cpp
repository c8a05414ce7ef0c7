// Playable graphs built in code: connection records and their size classes, inputs and outputs, weights,
// the weighted walk, versioned handles and tree destruction.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "Runtime/Animation/DirectorScheduler.h"
#include "Runtime/Animation/Playable.h"
#include "Runtime/Animation/PlayableConnectionPool.h"
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Testing/LogCapture.h"

namespace
{
// Records every node a walk visits.
std::vector<Playable*> s_Visited;
void RecordVisit(const DirectorFrameData*, Playable* playable, Playable*, void*, void*, void*)
{
    s_Visited.push_back(playable);
}

class PlayableGraphTest : public ::testing::Test
{
protected:
    void SetUp() override { s_Visited.clear(); }
    void TearDown() override
    {
        // Whatever a test queued for deletion goes now, not in a later test.
        GetDirectorScheduler().ProcessPendingDeletes();
    }
    // Owned by the test unless handed to the director's destruction.
    Playable* NewPlayable(int32_t kind = Playable::kKindGeneric) { return VANTO_NEW(Playable, kMemDirector)(kind); }
    static void Delete(Playable* playable) { VantoDelete(playable, kMemDirector); }

    static std::vector<Playable*> Walk(Playable* root, bool visitPlayingInputs, uint64_t* hash = nullptr)
    {
        s_Visited.clear();
        PlayableTraversal traversal;
        traversal.visit = &RecordVisit;
        traversal.visitPlayingInputs = visitPlayingInputs;
        TraversePlayables(traversal, nullptr, root, nullptr, nullptr, nullptr, nullptr, 1.0f);
        if (hash != nullptr)
            *hash = traversal.topologyHash;
        return s_Visited;
    }
};

TEST_F(PlayableGraphTest, ANewPlayableHasNoInputAndOneEmptyOutput)
{
    Playable* playable = NewPlayable();
    EXPECT_EQ(0, playable->GetInputCount());
    EXPECT_EQ(1, playable->GetOutputCount());
    EXPECT_EQ(nullptr, playable->GetOutput(0));
    EXPECT_EQ(Playable::kPlayStatePlaying, playable->GetPlayState());
    EXPECT_EQ(0, playable->GetConnections().sizeClass);
    EXPECT_FLOAT_EQ(-1.0f, playable->GetInputWeight(-1));
    Delete(playable);
}

TEST_F(PlayableGraphTest, TheFourthInputMovesTheRecordToTheNextClassAndReturnsTheOldOne)
{
    PlayableConnectionPool& pool = GetPlayableConnectionPool();
    Playable* target = NewPlayable();
    Playable* sources[4] = {NewPlayable(), NewPlayable(), NewPlayable(), NewPlayable()};
    const PlayableConnections* first = &target->GetConnections();
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(ConnectPlayables(sources[i], target, -1, -1));
    EXPECT_EQ(first, &target->GetConnections()) << "three inputs fit a record of four";
    EXPECT_EQ(0, target->GetConnections().sizeClass);

    const int32_t inUse0 = pool.GetInUseCount(0);
    const int32_t inUse1 = pool.GetInUseCount(1);
    ASSERT_TRUE(ConnectPlayables(sources[3], target, -1, -1));
    const PlayableConnections& grown = target->GetConnections();
    EXPECT_EQ(1, grown.sizeClass);
    EXPECT_EQ(8u, grown.inputs.capacity());
    EXPECT_EQ(inUse0 - 1, pool.GetInUseCount(0)) << "the class-0 record went back to its stack";
    EXPECT_EQ(inUse1 + 1, pool.GetInUseCount(1));
    ASSERT_EQ(4, target->GetInputCount());
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(sources[i], target->GetInput(i));
        EXPECT_FLOAT_EQ(1.0f, target->GetInputWeight(i));
    }
    EXPECT_EQ(1, target->GetOutputCount()) << "the output entry moved along";

    for (Playable* source : sources)
        Delete(source);
    Delete(target);
}

TEST_F(PlayableGraphTest, TheLargestClassDoublesInPlace)
{
    Playable* target = NewPlayable();
    Playable* source = NewPlayable();
    // Fill up to the growth point of the largest class; a recycled class-4 record may already be larger than 64.
    const auto full = [&]
    {
        const PlayableConnections& record = target->GetConnections();
        return record.sizeClass == 4 && record.inputs.size() + 1 >= record.inputs.capacity();
    };
    while (!full())
        ASSERT_TRUE(target->SetInput(source, -1));
    const PlayableConnections* largest = &target->GetConnections();
    const size_t capacity = largest->inputs.capacity();
    const int32_t count = target->GetInputCount();
    ASSERT_GE(capacity, 64u);
    ASSERT_TRUE(target->SetInput(source, -1));
    EXPECT_EQ(largest, &target->GetConnections());
    EXPECT_EQ(2 * capacity, target->GetConnections().inputs.capacity());
    EXPECT_EQ(count + 1, target->GetInputCount());
    Delete(source);
    Delete(target);
}

TEST_F(PlayableGraphTest, SetInputRefusesIndicesOutsideTheInputs)
{
    Playable* target = NewPlayable();
    Playable* source = NewPlayable();
    ASSERT_TRUE(target->SetInput(source, -1));
    LogCapture log;
    for (const int32_t index : {-2, 1, 7})
        EXPECT_FALSE(target->SetInput(source, index)) << index;
    EXPECT_EQ(1, target->GetInputCount());
    EXPECT_EQ(0u, log.Count()) << "a refused input index is not reported";
    EXPECT_TRUE(target->SetInput(nullptr, 0));
    EXPECT_EQ(nullptr, target->GetInput(0));
    Delete(source);
    Delete(target);
}

TEST_F(PlayableGraphTest, ConnectingToATakenOutputReportsAndChangesNothing)
{
    Playable* source = NewPlayable();
    Playable* first = NewPlayable();
    Playable* second = NewPlayable();
    ASSERT_TRUE(ConnectPlayables(source, first, 0, -1));
    LogCapture log;
    EXPECT_FALSE(ConnectPlayables(source, second, 0, -1));
    EXPECT_TRUE(log.Contains("Cannot connect output 0, it is already connected, the tree topology will be invalid. "
                             "Disconnect it first"));
    EXPECT_EQ(0, second->GetInputCount());
    EXPECT_EQ(first, source->GetOutput(0));

    EXPECT_FALSE(ConnectPlayables(source, second, 3, -1));
    EXPECT_TRUE(log.Contains("attempting to explicitely set an output connection to a non-existing port"));
    EXPECT_EQ(0, second->GetInputCount());
    Delete(source);
    Delete(first);
    Delete(second);
}

TEST_F(PlayableGraphTest, ARefusedInputUndoesTheOutputHalf)
{
    Playable* source = NewPlayable();
    Playable* target = NewPlayable();
    EXPECT_FALSE(ConnectPlayables(source, target, 0, 5));
    EXPECT_EQ(nullptr, source->GetOutput(0)) << "the source is free to connect elsewhere";
    EXPECT_TRUE(ConnectPlayables(source, target, 0, -1));
    Delete(source);
    Delete(target);
}

TEST_F(PlayableGraphTest, DisconnectFreesBothSidesAndReportsABadIndex)
{
    Playable* source = NewPlayable();
    Playable* target = NewPlayable();
    ASSERT_TRUE(ConnectPlayables(source, target, 0, -1));
    target->SetInputWeight(0, 0.5f);
    target->DisconnectInput(0);
    EXPECT_EQ(nullptr, target->GetInput(0));
    EXPECT_EQ(nullptr, source->GetOutput(0));
    EXPECT_FLOAT_EQ(0.5f, target->GetInputWeight(0)) << "the weight stays with the slot";
    LogCapture log;
    target->DisconnectInput(1);
    EXPECT_TRUE(log.Contains("Attempt to disconnect invalid input (1)"));
    Delete(source);
    Delete(target);
}

TEST_F(PlayableGraphTest, WeightsOutOfRangeAreIgnored)
{
    Playable* target = NewPlayable();
    ASSERT_TRUE(target->SetInput(nullptr, -1));
    target->SetInputWeight(0, 0.25f);
    target->SetInputWeight(0, -1.0f);
    target->SetInputWeight(1, 0.75f);
    target->SetInputWeight(-1, 0.75f);
    EXPECT_FLOAT_EQ(0.25f, target->GetInputWeight(0));
    EXPECT_FLOAT_EQ(-1.0f, target->GetInputWeight(1));
    target->SetInputWeight(0, std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(std::isnan(target->GetInputWeight(0))) << "NaN counts as not negative";
    Delete(target);
}

TEST_F(PlayableGraphTest, TheWalksDifferOnPlayingInputsOfNoWeight)
{
    // root -> a (weight 0, playing) -> c (weight 1); root -> b (NaN, playing); root -> d (weight 0, paused)
    Playable* root = NewPlayable();
    Playable* a = NewPlayable();
    Playable* b = NewPlayable();
    Playable* c = NewPlayable();
    Playable* d = NewPlayable();
    ASSERT_TRUE(ConnectPlayables(a, root, 0, -1));
    ASSERT_TRUE(ConnectPlayables(b, root, 0, -1));
    ASSERT_TRUE(ConnectPlayables(d, root, 0, -1));
    ASSERT_TRUE(ConnectPlayables(c, a, 0, -1));
    root->SetInputWeight(0, 0.0f);
    root->SetInputWeight(1, std::numeric_limits<float>::quiet_NaN());
    d->SetPlayState(0);
    root->SetInputWeight(2, 0.0f);

    uint64_t prepareHash = 0;
    uint64_t processHash = 0;
    EXPECT_EQ((std::vector<Playable*>{root}), Walk(root, true, &prepareHash))
        << "a and c carry weight 0, b NaN: walked for the hash, never visited";
    EXPECT_EQ((std::vector<Playable*>{root}), Walk(root, false, &processHash));
    EXPECT_NE(prepareHash, processHash) << "only the prepare walk descends into a and b";

    root->SetInputWeight(0, 0.5f);
    EXPECT_EQ((std::vector<Playable*>{root, a, c}), Walk(root, false));
    for (Playable* playable : {root, a, b, c, d})
        Delete(playable);
}

TEST_F(PlayableGraphTest, ASharedInputIsVisitedOncePerPath)
{
    Playable* root = NewPlayable();
    Playable* left = NewPlayable();
    Playable* right = NewPlayable();
    Playable* shared = NewPlayable();
    ASSERT_TRUE(ConnectPlayables(left, root, 0, -1));
    ASSERT_TRUE(ConnectPlayables(right, root, 0, -1));
    ASSERT_TRUE(ConnectPlayables(shared, left, 0, -1));
    // Its one output is taken: the second path is an input slot only.
    ASSERT_TRUE(right->SetInput(shared, -1));
    EXPECT_EQ((std::vector<Playable*>{root, left, shared, right, shared}), Walk(root, false));
    for (Playable* playable : {root, left, right, shared})
        Delete(playable);
}

TEST_F(PlayableGraphTest, TheHashFollowsTheTopology)
{
    Playable* root = NewPlayable();
    Playable* a = NewPlayable();
    Playable* b = NewPlayable();
    ASSERT_TRUE(ConnectPlayables(a, root, 0, -1));
    uint64_t before = 0;
    uint64_t again = 0;
    uint64_t after = 0;
    Walk(root, true, &before);
    Walk(root, true, &again);
    EXPECT_EQ(before, again);
    root->DisconnectInput(0);
    ASSERT_TRUE(ConnectPlayables(b, root, 0, 0));
    Walk(root, true, &after);
    EXPECT_NE(before, after);
    for (Playable* playable : {root, a, b})
        Delete(playable);
}

TEST_F(PlayableGraphTest, HandlesAreVersionedAndARecycledNodeRefusesOldHandles)
{
    Playable* root = NewPlayable();
    Playable* input = NewPlayable();
    Playable* bystander = NewPlayable();
    ASSERT_TRUE(ConnectPlayables(input, root, 0, -1));
    const PlayableHandle rootHandle = root->GetHandle();
    const PlayableHandle inputHandle = input->GetHandle();
    const PlayableHandle bystanderHandle = bystander->GetHandle();
    EXPECT_TRUE(rootHandle.IsValid());
    EXPECT_EQ(root, rootHandle.Resolve());
    EXPECT_EQ(rootHandle.version, root->GetHandle().version) << "the same node and version again";

    DirectorScheduler& director = GetDirectorScheduler();
    director.DestroyPlayableTree(root);
    ++rootHandle.node->version; // the binding's share: the root's own node
    director.ProcessPendingDeletes();
    EXPECT_FALSE(rootHandle.IsValid());
    EXPECT_FALSE(inputHandle.IsValid());
    EXPECT_EQ(nullptr, inputHandle.Resolve());
    EXPECT_TRUE(bystanderHandle.IsValid());

    // A recycled node serves the next playable; the old handles still refuse.
    Playable* next = NewPlayable();
    const PlayableHandle fresh = next->GetHandle();
    EXPECT_TRUE(fresh.node == inputHandle.node || fresh.node == rootHandle.node);
    EXPECT_EQ(next, fresh.Resolve());
    EXPECT_FALSE(inputHandle.IsValid());
    EXPECT_FALSE(rootHandle.IsValid());
    EXPECT_FALSE((PlayableHandle{}).IsValid()) << "a default handle names nothing";
    Delete(next);
    EXPECT_FALSE(fresh.IsValid()) << "a playable deleted by its owner leaves no valid handle either";
    Delete(bystander);
}

TEST_F(PlayableGraphTest, DestroyingASharedSubtreeDestroysEachNodeOnce)
{
    Playable* root = NewPlayable();
    Playable* left = NewPlayable();
    Playable* shared = NewPlayable();
    ASSERT_TRUE(ConnectPlayables(left, root, 0, -1));
    ASSERT_TRUE(ConnectPlayables(shared, left, 0, -1));
    ASSERT_TRUE(root->SetInput(shared, -1));
    const PlayableHandle sharedHandle = shared->GetHandle();
    const uint32_t version = sharedHandle.node->version;
    GetDirectorScheduler().DestroyPlayableTree(root);
    GetDirectorScheduler().DestroyPlayableTree(root);
    EXPECT_EQ(version + 1, sharedHandle.node->version) << "one bump for one destruction";
    // ASan catches a second delete here.
    GetDirectorScheduler().ProcessPendingDeletes();
}
} // namespace

namespace
{
// Records leave and return from job workers at once: every record comes back and each class's counts add up.
void ChurnConnectionRecords(void*, unsigned)
{
    PlayableConnectionPool& pool = GetPlayableConnectionPool();
    for (int round = 0; round < 500; ++round)
    {
        PlayableConnections* record = pool.Acquire(0);
        record->inputs.push_back(PlayableConnection{1.0f, nullptr});
        record = pool.Grow(record);
        record = pool.Grow(record);
        pool.Recycle(record);
    }
}

TEST(PlayableConnectionPoolTest, RecordsChurnedFromManyWorkersAllComeBack)
{
    const bool ownJobSystem = !HasJobQueue();
    if (ownJobSystem)
        CreateJobSystem();
    PlayableConnectionPool& pool = GetPlayableConnectionPool();
    int32_t inUse[PlayableConnectionPool::kSizeClassCount];
    for (int32_t c = 0; c < PlayableConnectionPool::kSizeClassCount; ++c)
        inUse[c] = pool.GetInUseCount(c);
    JobFence fence;
    ScheduleJobForEach(fence, &ChurnConnectionRecords, nullptr, 16, nullptr);
    SyncFence(fence);
    for (int32_t c = 0; c < PlayableConnectionPool::kSizeClassCount; ++c)
    {
        EXPECT_EQ(inUse[c], pool.GetInUseCount(c)) << "class " << c;
        EXPECT_LE(pool.GetInUseCount(c), pool.GetTotalCount(c));
    }
    pool.Replenish();
    EXPECT_FALSE(pool.IsReplenishNeeded());
    if (ownJobSystem)
        DestroyJobSystem();
}
} // namespace
