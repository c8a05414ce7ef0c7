// Instance pools and list recyclers: last given back, first handed out; the counts; the actions; a
// double give-back reported once and never handing one instance to two users; lists always empty.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScriptingAPI/Core/Component.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Testing/LogCapture.h"
#include "UILibrary/Core/InstancePool.h"
#include "UILibrary/Core/ListRecycler.h"
#include "UILibrary/UILibraryTestSupport.h"

namespace instancepooltests
{
using uilibrarytests::Raised;
using VantoEngine::UI::InstancePool;
using VantoEngine::UI::ListRecycler;

constexpr const char* kInstancePoolTestAssembly = "InstancePoolTests.dll";

class PooledThing final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(PooledThing)
public:
    // Set by the managed constructor, which the pool runs for every instance it makes.
    void Construct() { constructed = true; }
    bool constructed = false;
    int32_t handedOut = 0;
    int32_t givenBack = 0;
};
SCRIPTRT_CLASS(PooledThing, kInstancePoolTestAssembly, "UITests", "PooledThing", scriptrt::ManagedObject)
{
    c.AddMethod<&PooledThing::Construct>(".ctor");
}

using ThingPool = InstancePool<PooledThing>;

void InstancePoolCountOut(PooledThing* thing)
{
    ++thing->handedOut;
}
void InstancePoolCountBack(PooledThing* thing)
{
    ++thing->givenBack;
}

class InstancePoolTest : public uilibrarytests::UIEngineTest
{
protected:
    InstancePoolTest() : UIEngineTest(kInstancePoolTestAssembly) {}
    static ThingPool* CountingPool()
    {
        return ThingPool::New(ThingPool::Action::FromFunction<&InstancePoolCountOut>(),
                              ThingPool::Action::FromFunction<&InstancePoolCountBack>());
    }
    static std::vector<int32_t> Counts(ThingPool* pool)
    {
        return {pool->get_createdCount(), pool->get_idleCount(), pool->get_activeCount()};
    }
};

TEST_F(InstancePoolTest, HandsOutTheLastGivenBackAndCountsWhatItMade)
{
    ThingPool* pool = CountingPool();
    PooledThing* a = pool->Acquire();
    ASSERT_NE(nullptr, a);
    EXPECT_TRUE(a->constructed);
    EXPECT_EQ((std::vector<int32_t>{1, 0, 1}), Counts(pool)) << "created, idle, active";
    PooledThing* b = pool->Acquire();
    EXPECT_NE(a, b);
    pool->Recycle(a);
    pool->Recycle(b);
    EXPECT_EQ((std::vector<int32_t>{2, 2, 0}), Counts(pool));
    EXPECT_EQ(b, pool->Acquire());
    EXPECT_EQ(a, pool->Acquire());
    EXPECT_EQ((std::vector<int32_t>{2, 0, 2}), Counts(pool));
    // The actions ran for made and reused instances alike, and before an instance was stored.
    EXPECT_EQ((std::vector<int32_t>{2, 1}), (std::vector<int32_t>{a->handedOut, a->givenBack}));
    EXPECT_EQ((std::vector<int32_t>{2, 1}), (std::vector<int32_t>{b->handedOut, b->givenBack}));

    ThingPool* plain = ThingPool::New(nullptr, nullptr);
    PooledThing* quiet = plain->Acquire();
    plain->Recycle(quiet);
    EXPECT_EQ(quiet, plain->Acquire());
    EXPECT_EQ((std::vector<int32_t>{0, 0}), (std::vector<int32_t>{quiet->handedOut, quiet->givenBack}));
}

// The mend: the second give-back in a row is reported once and not stored, so two users never share.
TEST_F(InstancePoolTest, AnInstanceGivenBackTwiceInARowIsReportedAndKeptOnce)
{
    ThingPool* pool = CountingPool();
    PooledThing* a = pool->Acquire();
    LogCapture log;
    pool->Recycle(a);
    EXPECT_EQ(0u, log.Count());
    pool->Recycle(a);
    EXPECT_EQ(1u, log.CountOf(VantoEngine::UI::kInstancePoolRecycledTwice));
    EXPECT_EQ(1u, log.Count());
    EXPECT_EQ(1, pool->get_idleCount());
    EXPECT_EQ(1, a->givenBack) << "the refused give-back runs no action";
    EXPECT_EQ(a, pool->Acquire());
    EXPECT_NE(a, pool->Acquire()) << "the second user gets an instance of its own";

    // With another instance given back in between, the second give-back goes unnoticed, as stated.
    PooledThing* b = pool->Acquire();
    pool->Recycle(a);
    pool->Recycle(b);
    pool->Recycle(a);
    EXPECT_EQ(1u, log.Count());
}

TEST_F(InstancePoolTest, AForeignInstanceIsTakenWithoutCountingAsMade)
{
    ThingPool* pool = ThingPool::New(nullptr, nullptr);
    auto* foreign = static_cast<PooledThing*>(scriptrt::ObjectNew(PooledThing::StaticClass()));
    pool->Recycle(foreign);
    EXPECT_EQ((std::vector<int32_t>{0, 1, -1}), Counts(pool));
    EXPECT_EQ(foreign, pool->Acquire());
    EXPECT_EQ((std::vector<int32_t>{0, 0, 0}), Counts(pool));
}

TEST_F(InstancePoolTest, RecycledListsAreAlwaysEmptyAndKeepTheirStorage)
{
    using Positions = ListRecycler<VantoEngine::Vector3>;
    scriptrt::List<VantoEngine::Vector3>* first = Positions::Acquire();
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(0, first->Count());
    for (int i = 0; i < 100; ++i)
        first->Add({static_cast<float>(i), 0.0f, 0.0f});
    scriptrt::Array* storage = first->items;
    Positions::Recycle(first);
    EXPECT_EQ(0, first->Count()) << "emptied at once";
    scriptrt::List<VantoEngine::Vector3>* again = Positions::Acquire();
    EXPECT_EQ(first, again);
    EXPECT_EQ(0, again->Count());
    EXPECT_EQ(storage, again->items) << "the grown storage is kept";
    Positions::Recycle(again);

    // A type of its own has a pool of its own; references too.
    using Components = ListRecycler<VantoEngine::Component*>;
    scriptrt::List<VantoEngine::Component*>* components = Components::Acquire();
    EXPECT_NE(static_cast<void*>(components), static_cast<void*>(first));
    EXPECT_EQ(0, components->Count());
    const int32_t idle = Components::Pool()->get_idleCount();
    Components::Recycle(components);
    EXPECT_EQ(idle + 1, Components::Pool()->get_idleCount());

    // No list to empty: the null-reference error, and nothing is kept.
    EXPECT_EQ("System.NullReferenceException: Object reference not set to an instance of an object",
              Raised([] { Components::Recycle(nullptr); }));
    EXPECT_EQ(idle + 1, Components::Pool()->get_idleCount());
}
} // namespace instancepooltests
