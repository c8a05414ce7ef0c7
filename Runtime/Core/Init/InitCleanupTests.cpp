/*
 * Checks the table's ordering, run-once rule, cleanup pass and capacity. Each test gets a table of
 * its own from the fixture, so nothing reaches the process-wide one. The registered functions
 * write to a shared log through their user data, an init adding the entry's tag and a cleanup its
 * negative, so one list of numbers shows what ran and in which order.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Runtime/Core/Init/InitCleanup.h"

namespace
{
// Each tracked entry points at one of these; the functions record its tag in the shared log.
struct Tracked
{
    std::vector<int>* log;
    int tag;
    // Both pointers are needed by RecordInitAndRegister only; the other functions never read them.
    InitCleanupTable* table = nullptr;
    Tracked* registerOnInit = nullptr;
};

void RecordInit(void* userData)
{
    Tracked* tracked = static_cast<Tracked*>(userData);
    tracked->log->push_back(tracked->tag);
}

void RecordCleanup(void* userData)
{
    Tracked* tracked = static_cast<Tracked*>(userData);
    tracked->log->push_back(-tracked->tag);
}

void RecordInitAndRegister(void* userData)
{
    RecordInit(userData);
    Tracked* tracked = static_cast<Tracked*>(userData);
    // Order -100 is below every other order in the test, so a sort during the pass would show in
    // the log.
    tracked->table->Register(RecordInit, RecordCleanup, -100, tracked->registerOnInit);
}

// Searches by user data because RunInit's sort moves entries, so a registration index does not
// stay valid. Null when nothing matches.
const InitCleanupEntry* FindEntry(const InitCleanupTable& table, const void* userData)
{
    for (int i = 0; i < table.GetCount(); ++i)
    {
        if (table.GetEntry(i).userData == userData)
            return &table.GetEntry(i);
    }
    return nullptr;
}

class InitCleanupTableTest : public testing::Test
{
protected:
    // 400 entries are too large for a comfortable stack frame.
    std::unique_ptr<InitCleanupTable> m_Table = std::make_unique<InitCleanupTable>();
    std::vector<int> m_Log;
};
} // namespace

TEST_F(InitCleanupTableTest, InitsRunByOrderAndCleanupsInReverse)
{
    Tracked five{&m_Log, 5};
    // The tag is 100 rather than the order 0, since -0 equals 0 and the log could not tell its
    // cleanup from its init.
    Tracked zero{&m_Log, 100};
    Tracked three{&m_Log, 3};
    m_Table->Register(RecordInit, RecordCleanup, 5, &five);
    m_Table->Register(RecordInit, RecordCleanup, 0, &zero);
    m_Table->Register(RecordInit, RecordCleanup, 3, &three);

    m_Table->RunInit();
    EXPECT_EQ(m_Log, (std::vector<int>{100, 3, 5}));

    m_Log.clear();
    m_Table->RunCleanup();
    EXPECT_EQ(m_Log, (std::vector<int>{-5, -3, -100}));
    EXPECT_EQ(m_Table->GetCount(), 3);
}

TEST_F(InitCleanupTableTest, EachInitRunsOnceAndALaterRunTakesOnlyNewEntries)
{
    Tracked first{&m_Log, 1};
    Tracked second{&m_Log, 2};
    m_Table->Register(RecordInit, RecordCleanup, 10, &first);
    m_Table->RunInit();
    // Order 0 sorts ahead of the finished entry of order 10, whose done flag moves with it and
    // keeps it from running again.
    m_Table->Register(RecordInit, RecordCleanup, 0, &second);
    m_Table->RunInit();
    m_Table->RunInit();
    EXPECT_EQ(m_Log, (std::vector<int>{1, 2}));

    // The second run sorted the new entry ahead of the old one.
    m_Log.clear();
    m_Table->RunCleanup();
    EXPECT_EQ(m_Log, (std::vector<int>{-1, -2}));
}

TEST_F(InitCleanupTableTest, EntryWithoutInitIsNeverDoneAndItsCleanupStillRuns)
{
    Tracked cleanupOnly{&m_Log, 7};
    Tracked initOnly{&m_Log, 8};
    m_Table->Register(nullptr, RecordCleanup, 0, &cleanupOnly);
    m_Table->Register(RecordInit, nullptr, 1, &initOnly);
    m_Table->RunInit();
    // RunInit skips a null init before it sets the flag.
    EXPECT_FALSE(FindEntry(*m_Table, &cleanupOnly)->done);
    EXPECT_TRUE(FindEntry(*m_Table, &initOnly)->done);

    m_Table->RunCleanup();
    EXPECT_EQ(m_Log, (std::vector<int>{8, -7}));
}

TEST_F(InitCleanupTableTest, CleanupRunsEvenWhenInitNeverRan)
{
    Tracked tracked{&m_Log, 4};
    m_Table->Register(RecordInit, RecordCleanup, 0, &tracked);
    m_Table->RunCleanup();
    EXPECT_EQ(m_Log, (std::vector<int>{-4}));
}

TEST_F(InitCleanupTableTest, EntryRegisteredDuringTheWalkRunsLaterInTheSamePass)
{
    Tracked added{&m_Log, 99};
    // The walk logs 1 at index 0 and appends the new entry at index 2, then logs 2 at index 1 and
    // reaches 99 last.
    Tracked registering{&m_Log, 1, m_Table.get(), &added};
    Tracked last{&m_Log, 2};
    m_Table->Register(RecordInitAndRegister, RecordCleanup, 0, &registering);
    m_Table->Register(RecordInit, RecordCleanup, 1, &last);

    m_Table->RunInit();
    // The new entry's order (-100) is not sorted into place during the pass.
    EXPECT_EQ(m_Log, (std::vector<int>{1, 2, 99}));
    EXPECT_TRUE(FindEntry(*m_Table, &added)->done);
}

TEST_F(InitCleanupTableTest, HoldsFourHundredEntries)
{
    Tracked tracked{&m_Log, 1};
    // Orders repeat from 0 to 6, and std::sort leaves equal orders in no fixed sequence, so only
    // the number of calls is checked.
    for (int i = 0; i < InitCleanupTable::kMaxEntries; ++i)
        m_Table->Register(RecordInit, nullptr, i % 7, &tracked);
    EXPECT_EQ(m_Table->GetCount(), 400);
    m_Table->RunInit();
    EXPECT_EQ(m_Log.size(), 400u);
}

using InitCleanupTableDeathTest = InitCleanupTableTest;

TEST_F(InitCleanupTableDeathTest, The401stRegistrationEndsTheProcess)
{
    // The loop's <= makes 401 calls, the last of which exits. POSIX keeps the low 8 bits of the
    // status, so -1 arrives as 255; the pattern requires empty error output.
    EXPECT_EXIT(
        {
            for (int i = 0; i <= InitCleanupTable::kMaxEntries; ++i)
                m_Table->Register(nullptr, nullptr, 0, nullptr);
        },
        testing::ExitedWithCode(255), "^$");
}
