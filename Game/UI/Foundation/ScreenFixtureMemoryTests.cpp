// The screens' fixture's own memory: an object it keeps that the test destroyed itself (a map torn
// down and built again) keeps its wrapper through a collection, so the teardown sees it dead instead
// of reading a freed wrapper.

#include <gtest/gtest.h>

#include <gc/gc.h>

#include "Game/UI/Foundation/ScreenTestSupport.h"

namespace screenfixturememorytests
{
class ScreenFixtureMemoryTest : public screentestsupport::ScreenTest
{
protected:
    // No local of the test body sees the object: the fixture's list alone holds its wrapper.
    __attribute__((noinline)) void KeepAndDestroy()
    {
        VantoEngine::GameObject* made = Keep(VantoEngine::GameObject::New(scriptrt::StringNew("Gone")));
        s_Link = reinterpret_cast<void*>(GC_HIDE_POINTER(made));
        GC_general_register_disappearing_link(&s_Link, made);
        VantoEngine::Object::DestroyImmediate(made);
    }

    // Cleared by the collector when the wrapper is freed; hidden, so it does not keep it.
    static inline void* s_Link = nullptr;
};

TEST_F(ScreenFixtureMemoryTest, AKeptObjectDestroyedByTheTestKeepsItsWrapperThroughACollection)
{
    if (!scriptrt::CollectionEnabled())
        GTEST_SKIP() << "this build never collects (ThreadSanitizer)";
    KeepAndDestroy();
    for (int32_t i = 0; i < 3; ++i)
        scriptrt::CollectFull();
    ASSERT_NE(nullptr, s_Link) << "the wrapper was collected while the fixture still held it";
    GC_unregister_disappearing_link(&s_Link);
    s_Link = nullptr;
    EXPECT_FALSE(VantoEngine::IsAlive(m_Made.back()));
    DestroyMade();
    EXPECT_TRUE(m_Made.empty());
}
} // namespace screenfixturememorytests
