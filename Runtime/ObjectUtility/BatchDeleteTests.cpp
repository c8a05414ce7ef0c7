/*
 * Checks deletion through pointer batches twice, once with the delete thread running and once with
 * it stopped, so that both paths give the same results. Three records are compared: what the hook
 * reports for each instance ID, what the Doomed destructor counts, and how far the process-wide
 * counters moved since the fixture's snapshot. IDs and commit counts are read straight after a
 * deletion, while destructor counts are read only after Drain, because the thread may still be
 * freeing objects. The fixture puts the thread back into the state it found.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "Runtime/ObjectUtility/BatchDelete.h"
#include "Runtime/Objects/GameObjectTestSupport.h"
#include "Runtime/Objects/RegisteredTypes.h"

namespace
{
std::atomic<int> s_Destroyed{0};
std::atomic<int> s_DestroyedOffMainThread{0};
std::thread::id s_MainThread;
// Filled through the hook. The tests read it right after a commit without draining, so the hook
// must have run by then in both modes.
std::vector<int32_t> s_DestroyedIDs;

// Poses as a text asset. Its destructor is the only code that touches the two atomics off the main
// thread, which is why they are atomic and the ID list is not.
class Doomed : public EditorExtension
{
public:
    explicit Doomed(MemLabelIdentifier label) : EditorExtension(label) {}
    ~Doomed() override
    {
        s_Destroyed.fetch_add(1);
        if (std::this_thread::get_id() != s_MainThread)
            s_DestroyedOffMainThread.fetch_add(1);
    }
    const TypeRecord* GetType() const override { return &TypeOf::TextAsset; }
};

void RecordDestroyed(int32_t instanceID)
{
    s_DestroyedIDs.push_back(instanceID);
}

// Field by field, since the counters run from process start and only differences mean anything to
// a single test.
BatchDeleteCounters operator-(const BatchDeleteCounters& a, const BatchDeleteCounters& b)
{
    return {a.batchesCommitted - b.batchesCommitted, a.slotsCommitted - b.slotsCommitted,
            a.objectsCommitted - b.objectsCommitted, a.objectsFreed - b.objectsFreed};
}

// Runs each case with the delete thread and with the deletion done in place.
class BatchDeleteTest : public testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        EnsureGameObjectClassesInitialized();
        s_MainThread = std::this_thread::get_id();
        s_Destroyed = 0;
        s_DestroyedOffMainThread = 0;
        s_DestroyedIDs.clear();
        SetObjectDestroyedHook(&RecordDestroyed);
        m_WasRunning = IsBatchDeleteThreadRunning();
        if (GetParam() && !m_WasRunning)
            StartBatchDeleteThread();
        if (!GetParam() && m_WasRunning)
            StopBatchDeleteThread();
        // Taken after the thread was started or stopped, so nothing earlier tests left behind
        // counts towards this one.
        m_Before = GetBatchDeleteCounters();
    }

    void TearDown() override
    {
        SetObjectDestroyedHook(nullptr);
        if (IsBatchDeleteThreadRunning() && !m_WasRunning)
            StopBatchDeleteThread();
        if (!IsBatchDeleteThreadRunning() && m_WasRunning)
            StartBatchDeleteThread();
    }

    // Every object committed so far has been destroyed once this returns.
    void Drain()
    {
        // Stopping waits for all committed objects; the restart keeps the mode for the rest of the
        // test. In place there is nothing to wait for.
        if (IsBatchDeleteThreadRunning())
        {
            StopBatchDeleteThread();
            StartBatchDeleteThread();
        }
    }

    BatchDeleteCounters Delta() const { return GetBatchDeleteCounters() - m_Before; }

    static std::vector<int32_t> MakeObjects(size_t count)
    {
        std::vector<int32_t> ids;
        for (size_t i = 0; i < count; ++i)
        {
            Object* object = VANTO_NEW(Doomed, kMemBaseObject)(kMemBaseObject);
            Object::AssignNewInstanceID(object);
            ids.push_back(object->GetInstanceID());
        }
        return ids;
    }

    bool m_WasRunning = false;
    BatchDeleteCounters m_Before{};
};

TEST_P(BatchDeleteTest, IdentifiersGoOutInBatchesOfAtMost256)
{
    const std::vector<int32_t> all = MakeObjects(1000);
    // Missing and repeated identifiers leave null slots; the repeated object is freed once.
    std::vector<int32_t> ids(all);
    // Three slots end up without an object: the zero, the repeat of number 499 and the unknown
    // identifier. That gives 1000 - 3 = 997 objects.
    ids[10] = 0;
    ids[500] = ids[499];
    ids[999] = 0x7FFFFFF0;

    BatchDeleteObjectsByID(ids.data(), ids.size());
    for (int32_t id : ids)
        EXPECT_EQ(nullptr, FindObjectInRegistry(id));
    const BatchDeleteCounters delta = Delta();
    EXPECT_EQ(4u, delta.batchesCommitted); // 256, 256, 256 and 232
    EXPECT_EQ(1000u, delta.slotsCommitted);
    EXPECT_EQ(997u, delta.objectsCommitted);
    ASSERT_EQ(997u, s_DestroyedIDs.size());

    Drain();
    EXPECT_EQ(997u, Delta().objectsFreed);
    EXPECT_EQ(997, s_Destroyed.load());
    EXPECT_EQ(GetParam() ? 997 : 0, s_DestroyedOffMainThread.load());
    // The identifiers of these three were overwritten above, so their objects are still registered
    // and have to be freed here.
    for (size_t kept : {10, 500, 999})
        DestroyAndFreeObject(FindObjectInRegistry(all[kept]));
}

TEST_P(BatchDeleteTest, FullBatchesCommitAndContinueAndShortOnesArePadded)
{
    const std::vector<int32_t> ids = MakeObjects(260);
    BatchDelete batch = BeginBatchDelete(1000);
    EXPECT_EQ(256u, batch.capacity);
    for (int32_t id : ids)
        AddToBatchDelete(FindObjectInRegistry(id), batch);
    // The 257th object committed the first 256.
    EXPECT_EQ(256u, s_DestroyedIDs.size());
    EXPECT_EQ(4u, batch.used);
    CommitBatchDelete(batch);

    BatchDelete empty = BeginBatchDelete(7);
    CommitBatchDelete(empty);

    const BatchDeleteCounters delta = Delta();
    EXPECT_EQ(3u, delta.batchesCommitted);
    // Slots count a batch's capacity, not its use: the full 256, the 256 of which 4 were used, and
    // the 7 left empty.
    EXPECT_EQ(256u + 256u + 7u, delta.slotsCommitted);
    EXPECT_EQ(260u, delta.objectsCommitted);
    EXPECT_EQ(ids, s_DestroyedIDs);
    Drain();
    EXPECT_EQ(260, s_Destroyed.load());
}

TEST_P(BatchDeleteTest, ManyBatchesWhileTheThreadDeletes)
{
    // Wraps the 1 MiB ring twice: 500 rounds of 600 objects, 8 bytes each.
    for (int round = 0; round < 500; ++round)
    {
        const std::vector<int32_t> ids = MakeObjects(600);
        // Each round leaves as batches of 256, 256 and 88.
        BatchDeleteObjectsByID(ids.data(), ids.size());
    }
    Drain();
    EXPECT_EQ(300000, s_Destroyed.load());
    EXPECT_EQ(300000u, Delta().objectsFreed);
}

INSTANTIATE_TEST_SUITE_P(DeleteThread, BatchDeleteTest, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Thread" : "InPlace"; });
} // namespace
