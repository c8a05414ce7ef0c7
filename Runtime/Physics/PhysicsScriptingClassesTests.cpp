// The physics module's table of managed classes against a small engine assembly that lacks one required
// class and one required method.
#include <gtest/gtest.h>

#include "Runtime/Core/Memory/BaseAllocator.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Physics/PhysicsScriptingClasses.h"
#include "Runtime/Scripting/BehaviourTestSupport.h"
#include "Runtime/Scripting/ScriptingReloadCallbacks.h"
#include "Testing/LogCapture.h"

namespace physicsclassestests
{
// The same assembly name as the lookup code uses, so the classes registered below are the ones the
// table finds.
constexpr const char* kAssembly = "VantoEngine.dll";

class EngineControllerColliderHit final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(EngineControllerColliderHit)
};

class EnginePhysics final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(EnginePhysics)
public:
    // The tests only look this method up and never call it, so its result does not matter.
    bool Raycast() { return false; }
};

// A plain struct, registered below as a value type; the table's lookup finds it by name just like
// the classes.
struct EngineRaycastHit
{
    SCRIPTRT_MANAGED_CLASS(EngineRaycastHit)
    float distance = 0.0f;
};
} // namespace physicsclassestests

namespace physicsclassestests
{
SCRIPTRT_CLASS(EngineControllerColliderHit, kAssembly, "VantoEngine", "ControllerColliderHit", scriptrt::ManagedObject)
{
}
SCRIPTRT_CLASS(EnginePhysics, kAssembly, "VantoEngine", "Physics", scriptrt::ManagedObject)
{
    // Raycast alone is added. RaycastAll is left out on purpose, as is a Collision class, so one
    // required method and one required class are missing.
    c.AddMethod<&EnginePhysics::Raycast>("Raycast");
}
SCRIPTRT_VALUE_TYPE(EngineRaycastHit, kAssembly, "VantoEngine", "RaycastHit") {}

namespace
{
constexpr const char* kCollisionMissing = "Unable to find type [VantoEngine.dll]VantoEngine.Collision";
constexpr const char* kRaycastAllMissing = "Unable to find method RaycastAll in [VantoEngine.dll]VantoEngine.Physics";

class PhysicsScriptingClassesTest : public behaviourtestsupport::BehaviourWorldTest
{
protected:
    PhysicsScriptingClassesTest() : BehaviourWorldTest(kAssembly, behaviourtestsupport::kBehaviourWorldBare) {}

    void SetUp() override
    {
        BehaviourWorldTest::SetUp();
        InvokeScriptingBeforeUnloadCallbacks(); // a table an earlier test built goes
    }
    // The table is freed while the test's world still exists, so its class pointers do not reach
    // the next test.
    void TearDown() override
    {
        InvokeScriptingBeforeUnloadCallbacks();
        BehaviourWorldTest::TearDown();
    }
};

TEST_F(PhysicsScriptingClassesTest, MissingRequiredNamesAreReportedAtFirstUseAndTheRestIsFound)
{
    LogCapture log;
    // With no table built yet, the after-load callbacks have nothing to look up and the log must
    // stay empty.
    InvokeScriptingAfterLoadCallbacks();
    EXPECT_EQ(0u, log.Count()) << "nothing is looked up before the first use";

    const PhysicsScriptingClasses* table = GetPhysicsScriptingClasses();
    ASSERT_NE(nullptr, table);
    EXPECT_EQ(nullptr, table->collision);
    EXPECT_EQ(1u, log.CountOf(kCollisionMissing));
    // A method entry is a handle held by value, so a failed lookup shows through IsNull and not as
    // a null pointer.
    EXPECT_TRUE(table->physicsRaycastAll.IsNull());
    EXPECT_EQ(1u, log.CountOf(kRaycastAllMissing));
    EXPECT_FALSE(table->physicsRaycast.IsNull());
    EXPECT_EQ(EngineControllerColliderHit::StaticClass(), table->controllerColliderHit);
    EXPECT_EQ(EngineRaycastHit::StaticClass(), table->raycastHit);
    // Optional names are looked up silently.
    EXPECT_EQ(nullptr, table->contactPoint);
    EXPECT_FALSE(log.Contains("ContactPoint"));

    // The second call returns the cached pointer, so the count of the missing-class message stays
    // at 1.
    EXPECT_EQ(table, GetPhysicsScriptingClasses());
    EXPECT_EQ(1u, log.CountOf(kCollisionMissing)) << "kept, not looked up again";
}

TEST_F(PhysicsScriptingClassesTest, AReloadFreesTheTableAndTheNextUseLooksEverythingUpAgain)
{
    const BaseAllocator* allocator = GetMemoryManager().GetAllocator(kMemScriptManager);
    ASSERT_NE(nullptr, allocator);
    LogCapture log;
    // The count is taken before the first use, so the difference shows the table's own block: one
    // more after the build, the same as before once the unload callbacks have run.
    const uint32_t before = allocator->GetNumberOfAllocations();
    ASSERT_NE(nullptr, GetPhysicsScriptingClasses());
    EXPECT_EQ(before + 1, allocator->GetNumberOfAllocations());

    InvokeScriptingBeforeUnloadCallbacks();
    EXPECT_EQ(before, allocator->GetNumberOfAllocations());
    InvokeScriptingAfterLoadCallbacks();
    // The first build logged its missing names too; clearing them makes the count of 1 below
    // belong to the rebuild alone.
    log.Clear();
    const PhysicsScriptingClasses* rebuilt = GetPhysicsScriptingClasses();
    ASSERT_NE(nullptr, rebuilt);
    EXPECT_EQ(1u, log.CountOf(kCollisionMissing));
    EXPECT_EQ(EngineControllerColliderHit::StaticClass(), rebuilt->controllerColliderHit);
}

// The scripting manager's load runs only the after-load list: a table built against the domain before it
// must not outlive that load.
TEST_F(PhysicsScriptingClassesTest, ALoadWithNoUnloadBeforeItAlsoMakesTheNextUseLookEverythingUpAgain)
{
    LogCapture log;
    ASSERT_NE(nullptr, GetPhysicsScriptingClasses());
    EXPECT_EQ(1u, log.CountOf(kCollisionMissing));

    InvokeScriptingAfterLoadCallbacks();
    EXPECT_EQ(1u, log.CountOf(kCollisionMissing)) << "the load itself looks nothing up";
    const PhysicsScriptingClasses* rebuilt = GetPhysicsScriptingClasses();
    ASSERT_NE(nullptr, rebuilt);
    // One report from the first build and one from the rebuild make 2. The log proves the new
    // lookup, where comparing pointers would not: the allocator may hand out the same address
    // again.
    EXPECT_EQ(2u, log.CountOf(kCollisionMissing));
    EXPECT_EQ(EngineControllerColliderHit::StaticClass(), rebuilt->controllerColliderHit);
}
} // namespace
} // namespace physicsclassestests
