// The game test fixture's own memory: what a fixture holds in a plain field stays alive.

#include <gtest/gtest.h>

#include <gc/gc.h>

#include "Game/GameTestSupport.h"

namespace gametestsupporttests
{
class GameFixtureMemoryTest : public gametestsupport::GameEngineTest
{
protected:
    // The new list is held by the field alone: no local of the test body sees it.
    __attribute__((noinline)) void HoldNewListInField()
    {
        held = scriptrt::List<int32_t>::New();
        GC_register_finalizer_no_order(
            held, [](void*, void* flag) { *static_cast<bool*>(flag) = true; }, &s_Collected, nullptr, nullptr);
    }

    static inline bool s_Collected = false;
    scriptrt::List<int32_t>* held = nullptr;
};

TEST_F(GameFixtureMemoryTest, AManagedObjectHeldOnlyByAFixtureFieldOutlivesAFullCollection)
{
    if (!scriptrt::CollectionEnabled())
        GTEST_SKIP() << "this build never collects (ThreadSanitizer)";
    s_Collected = false;
    HoldNewListInField();
    for (int32_t i = 0; i < 3; ++i)
        scriptrt::CollectFull();
    EXPECT_FALSE(s_Collected);
    held->Add(7);
    EXPECT_EQ(held->Count(), 1);
}
} // namespace gametestsupporttests
