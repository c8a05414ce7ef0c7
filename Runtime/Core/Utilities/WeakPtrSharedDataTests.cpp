/*
 * Checks how shared weak-pointer records are counted and destroyed, alone and under racing
 * threads. A Target holds the first reference to its record and clears the record's pointer as it
 * dies, while each WeakHandle adds a reference of its own. Record destructors bump one
 * process-wide counter, so the tests compare it with a value read beforehand instead of expecting
 * absolute numbers.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Utilities/WeakPtrSharedData.h"

namespace
{
std::atomic<int> s_RecordsDestroyed{0};

struct Target;

// A weak-pointer record as the kinds of weak pointer build them: the shared record plus the
// object it tracks, cleared when the object goes away.
struct TargetRecord : WeakPtrSharedData
{
    explicit TargetRecord(Target* t) : WeakPtrSharedData(kMemTest), target(t) {}
    ~TargetRecord() override { s_RecordsDestroyed.fetch_add(1); }
    std::atomic<Target*> target;
};

struct Target
{
    // The record is born with one reference, which becomes the target's own, so no AddRef is
    // needed here.
    Target() : record(VANTO_NEW(TargetRecord, kMemTest)(this)) {}
    ~Target()
    {
        // The pointer is cleared before the reference is dropped, because Release may destroy the
        // record. Handles that remain then read null.
        record->target.store(nullptr);
        record->Release();
    }
    TargetRecord* record;
};

// Holds a reference to the record, never to the object.
class WeakHandle
{
public:
    explicit WeakHandle(const Target& t) : m_Record(t.record) { m_Record->AddRef(); }
    WeakHandle(const WeakHandle& other) : m_Record(other.m_Record) { m_Record->AddRef(); }
    // Without assignment, each handle keeps one record for life, so its one AddRef is matched by
    // the one Release in the destructor.
    WeakHandle& operator=(const WeakHandle&) = delete;
    ~WeakHandle() { m_Record->Release(); }
    // The result carries no ownership: the target may be destroyed right after the load.
    Target* Get() const { return m_Record->target.load(); }
    const TargetRecord& Record() const { return *m_Record; }

private:
    TargetRecord* m_Record;
};

TEST(WeakPtrSharedData, StartsWithOneReferenceAndItsLabel)
{
    TargetRecord* record = VANTO_NEW(TargetRecord, kMemTest)(nullptr);
    EXPECT_EQ(record->GetRefCount(), 1);
    EXPECT_EQ(record->GetMemLabel(), kMemTest);
    const int before = s_RecordsDestroyed.load();
    record->Release();
    EXPECT_EQ(s_RecordsDestroyed.load(), before + 1);
}

TEST(WeakPtrSharedData, HandlesOutliveTheObjectAndFreeTheRecordLast)
{
    const int before = s_RecordsDestroyed.load();
    Target* target = VANTO_NEW(Target, kMemTest)();
    {
        WeakHandle first(*target);
        WeakHandle second(first);
        EXPECT_EQ(first.Get(), target);
        // One reference from the target and one from each handle: 1 + 2 = 3.
        EXPECT_EQ(first.Record().GetRefCount(), 3);

        VantoDelete(target, kMemTest);
        EXPECT_EQ(first.Get(), nullptr);
        EXPECT_EQ(second.Get(), nullptr);
        EXPECT_EQ(first.Record().GetRefCount(), 2);
        EXPECT_EQ(s_RecordsDestroyed.load(), before);
    }
    // Leaving the scope destroyed both handles, taking the count from 2 to 0.
    EXPECT_EQ(s_RecordsDestroyed.load(), before + 1);
}

TEST(WeakPtrSharedData, ConcurrentHandlesDestroyTheRecordOnce)
{
    constexpr int kRounds = 50;
    constexpr int kThreads = 4;
    const int before = s_RecordsDestroyed.load();
    for (int round = 0; round < kRounds; ++round)
    {
        Target* target = VANTO_NEW(Target, kMemTest)();
        std::vector<WeakHandle*> handles;
        // The handles are made while the target is still alive, since their constructor reads its
        // record pointer.
        for (int i = 0; i < kThreads; ++i)
            handles.push_back(VANTO_NEW(WeakHandle, kMemTest)(*target));
        std::atomic<bool> go{false};
        std::vector<std::thread> threads;
        for (int i = 0; i < kThreads; ++i)
        {
            threads.emplace_back(
                [&, i]
                {
                    // Spinning until the flag is set lets the threads start together and overlap
                    // the target's deletion.
                    while (!go.load())
                        std::this_thread::yield();
                    for (int j = 0; j < 50; ++j)
                    {
                        WeakHandle copy(*handles[i]);
                        (void)copy.Get();
                    }
                    VantoDelete(handles[i], kMemTest);
                });
        }
        go.store(true);
        // Five lasting references are dropped in no fixed order, the target's and four handles';
        // whichever goes last destroys the record.
        VantoDelete(target, kMemTest);
        for (std::thread& thread : threads)
            thread.join();
        // Checked after the joins, when no handle is left; each round adds exactly one
        // destruction.
        ASSERT_EQ(s_RecordsDestroyed.load(), before + round + 1);
    }
}

// The block to free starts at the most derived object, not at the shared base.
struct Payload
{
    virtual ~Payload() = default;
    char bytes[40] = {};
};

// Payload comes first in the base list, which puts the shared record at a non-zero offset.
struct RecordBehindAnotherBase : Payload, WeakPtrSharedData
{
    RecordBehindAnotherBase() : WeakPtrSharedData(kMemTest) {}
    ~RecordBehindAnotherBase() override { s_RecordsDestroyed.fetch_add(1); }
};

TEST(WeakPtrSharedData, ReleaseFreesTheWholeObjectWhenTheBaseIsNotFirst)
{
    const int before = s_RecordsDestroyed.load();
    RecordBehindAnotherBase* record = VANTO_NEW(RecordBehindAnotherBase, kMemTest)();
    WeakPtrSharedData* shared = record;
    // The casts to void* compare raw addresses; comparing the typed pointers would convert one to
    // the other's type and find them equal.
    ASSERT_NE(static_cast<void*>(shared), static_cast<void*>(record));
    shared->Release();
    EXPECT_EQ(s_RecordsDestroyed.load(), before + 1);
}
} // namespace
