/*
 * Checks the update passes and the enabled state through a behaviour that logs its name. Add
 * attaches such a behaviour to the fixture's owner object and awakes it; Pass runs one update of
 * the per-frame manager and returns the names in visiting order. Actions set in onUpdate change
 * the lists from inside a running pass, and the following pass shows what became of them. The last
 * test covers the stored form of the enabled flag.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/GameObjectTestSupport.h"
#include "Runtime/Objects/ObjectStreamTestSupport.h"
#include "Runtime/Objects/RegisteredTypes.h"

namespace
{
using Log = std::vector<std::string>;

// A behaviour that joins the per-frame manager with its execution order, logs its updates and runs
// an optional action from inside them. It poses as a concrete behaviour class.
class TestBehaviour final : public Behaviour
{
public:
    // The node is given this behaviour as its owner, the pointer CommonUpdate calls through. The
    // log is held by reference and must outlive the behaviour.
    TestBehaviour(MemLabelIdentifier label, std::string name, Log& log, int32_t order = 0)
        : Behaviour(label), m_Node(this), m_Name(std::move(name)), m_Log(log), m_Order(order)
    {
    }
    const TypeRecord* GetType() const override { return &TypeOf::FlareLayer; }

    void Update() override
    {
        // Logged before the action runs, so a behaviour that disables itself still appears in that
        // pass.
        m_Log.push_back(m_Name);
        if (onUpdate)
            onUpdate();
    }

    std::function<void()> onUpdate;
    int addCalls = 0;
    int removeCalls = 0;

protected:
    void AddToManager() override
    {
        ++addCalls;
        GetBehaviourManager().AddBehaviour(m_Node, m_Order);
    }
    void RemoveFromManager() override
    {
        ++removeCalls;
        m_Node.RemoveFromList();
    }

private:
    BehaviourListNode m_Node;
    std::string m_Name;
    Log& m_Log;
    int32_t m_Order;
};

class BehaviourManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureGameObjectClassesInitialized();
        // The managers come from the Behaviour class's initialiser, so a null here means that it
        // has not run.
        ASSERT_NE(nullptr, GetBehaviourManagerPtr());
        owner = &CreateGameObject("Owner", {});
    }
    // The managers outlive a single test, so the behaviours have to go with their owner or they
    // would show up in later passes.
    void TearDown() override { DestroyGameObjectHierarchy(*owner); }

    TestBehaviour& Add(const char* name, int32_t order = 0, bool enabled = true)
    {
        TestBehaviour* behaviour = VANTO_NEW(TestBehaviour, kMemBaseObject)(kMemBaseObject, name, log, order);
        Object::AssignNewInstanceID(behaviour);
        // Set while still detached, so nothing joins the manager yet; for true the call returns
        // early, as that is the default.
        behaviour->SetEnabled(enabled);
        owner->AttachComponent(*behaviour);
        behaviour->AwakeFromLoad(0);
        return *behaviour;
    }

    Log Pass()
    {
        log.clear();
        GetBehaviourManager().Update();
        return log;
    }

    Log log;
    GameObject* owner = nullptr;
};

TEST_F(BehaviourManagerTest, ExecutionOrderFirstThenIntegrationOrder)
{
    Add("late", 0);
    // Added second but run first, as -100 sorts before 0; the two behaviours of order 0 keep the
    // order in which they were added.
    Add("early", -100);
    Add("late2", 0);
    EXPECT_EQ((Log{"early", "late", "late2"}), Pass());
    // The second pass shows that moving each visited node back to the main list preserves the
    // order.
    EXPECT_EQ((Log{"early", "late", "late2"}), Pass());
}

TEST_F(BehaviourManagerTest, SelfDisableLeavesAtOnceAndSkipsNobody)
{
    TestBehaviour& a = Add("a");
    Add("b");
    Add("c");
    // By the time this runs, a is back in the main list, so it unlinks itself from there while b
    // and c still wait in the local list.
    a.onUpdate = [&a] { a.SetEnabled(false); };
    EXPECT_EQ((Log{"a", "b", "c"}), Pass());
    EXPECT_EQ((Log{"b", "c"}), Pass());
    EXPECT_FALSE(a.IsAddedToManager());
}

TEST_F(BehaviourManagerTest, BehaviourEnabledDuringAPassFirstRunsInTheNextPass)
{
    // Order 100 comes after the enabler's -1, so its queue is still to be visited when it is
    // enabled. It waits all the same, because pending nodes are only integrated at the start of a
    // pass.
    TestBehaviour& late = Add("late", 100, false);
    TestBehaviour& enabler = Add("enabler", -1);
    enabler.onUpdate = [&late] { late.SetEnabled(true); };
    EXPECT_EQ((Log{"enabler"}), Pass());
    enabler.onUpdate = nullptr;
    EXPECT_EQ((Log{"enabler", "late"}), Pass());
}

TEST_F(BehaviourManagerTest, RemovedBeforeItsTurnIsNotVisitedAndReaddedWaitsForTheNextPass)
{
    TestBehaviour& a = Add("a");
    TestBehaviour& b = Add("b");
    TestBehaviour& c = Add("c");
    // Both b and c are unlinked from the list being visited; c then goes to pending, so this pass
    // logs only a and the next logs a and c.
    a.onUpdate = [&]
    {
        b.SetEnabled(false);
        c.SetEnabled(false);
        c.SetEnabled(true);
    };
    EXPECT_EQ((Log{"a"}), Pass());
    a.onUpdate = nullptr;
    EXPECT_EQ((Log{"a", "c"}), Pass());
}

TEST_F(BehaviourManagerTest, EnabledStateFollowsTheGameObjectWithoutRepeatedCalls)
{
    TestBehaviour& behaviour = Add("b");
    EXPECT_EQ(1, behaviour.addCalls);
    // Already enabled, so SetEnabled returns before it reaches the manager.
    behaviour.SetEnabled(true);
    EXPECT_EQ(1, behaviour.addCalls);

    owner->SetActive(false, kNormalDeactivate);
    EXPECT_EQ(1, behaviour.removeCalls);
    // With the owner inactive, toggling changes only the stored flag, and the add count stays at
    // 1.
    behaviour.SetEnabled(false);
    behaviour.SetEnabled(true);
    EXPECT_EQ(1, behaviour.addCalls);
    EXPECT_TRUE(behaviour.GetEnabled());
    EXPECT_TRUE(Pass().empty());

    // The behaviour left when its owner was deactivated, so RemoveFromManager is not called a
    // second time.
    behaviour.Deactivate(kNormalDeactivate);
    EXPECT_EQ(1, behaviour.removeCalls);
}

TEST_F(BehaviourManagerTest, DestroyedBehaviourLeavesTheManager)
{
    TestBehaviour& a = Add("a");
    Add("b");
    // A node left linked here would be visited after its behaviour is gone.
    DestroyObjectWithChecks(&a);
    EXPECT_EQ((Log{"b"}), Pass());
}

TEST_F(BehaviourManagerTest, EnabledFlagRoundTripsAsAnAlignedByte)
{
    TestBehaviour& written = Add("written");
    written.SetEnabled(false);
    const dynamic_array<uint8_t> bytes = WriteObjectBytes(written);
    ASSERT_GE(bytes.size(), 4u);
    EXPECT_EQ(0, bytes.size() % 4);

    // Starts out enabled by default, so the false expected below can only come from the bytes
    // read.
    TestBehaviour read(kMemTest, "read", log);
    ReadObjectBytes(read, bytes);
    EXPECT_FALSE(read.GetEnabled());

    TypeTree tree(kMemTest);
    GenerateTypeTree(written, tree, 0);
    const TypeTreeIterator enabled = tree.Root().FindByPath("m_Enabled");
    ASSERT_FALSE(enabled.IsNull());
    EXPECT_STREQ("UInt8", enabled.GetType());
}
} // namespace
