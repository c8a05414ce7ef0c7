/*
 * Checks the manager table together with the type registry and the life of an object: class names
 * resolve to type records, destroying a manager empties its slot, and a manager's name follows its
 * type. The fixture initialises the types before it fills the table, because the lookup by name
 * needs them registered. The table is process-wide, so a manager left in a slot would still be
 * there for the next test.
 */
#include <gtest/gtest.h>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/ObjectRegistry.h"

namespace
{
class SceneManagerStandIn : public LevelGameManager
{
public:
    explicit SceneManagerStandIn(MemLabelIdentifier label) : LevelGameManager(label) {}
    // Reporting the RenderSettings record lets this small class pass for the one expected in slot
    // 25.
    const TypeRecord* GetType() const override { return &TypeOf::RenderSettings; }
};

class ManagerTableTest : public testing::Test
{
protected:
    void SetUp() override
    {
        EnsureAllTypesInitialized();
        InitializeManagerTypes();
    }
};

TEST_F(ManagerTableTest, ExpectedClassesAreLookedUpByName)
{
    struct Case
    {
        int slot;
        const TypeRecord* expected;
    };
    const Case cases[] = {
        {ManagerContext::kPlayerSettings, &TypeOf::PlayerSettings},
        {ManagerContext::kTagManager, &TypeOf::TagManager},
        {ManagerContext::kTimeManager, &TypeOf::TimeManager},
        {ManagerContext::kNetworkManager, &TypeOf::NetworkManager},
        {ManagerContext::kPhysics2DSettings, &TypeOf::Physics2DSettings},
        {ManagerContext::kRuntimeInitializeOnLoadManager, &TypeOf::RuntimeInitializeOnLoadManager},
        {ManagerContext::kRenderSettings, &TypeOf::RenderSettings},
        {ManagerContext::kNavMeshSettings, &TypeOf::NavMeshSettings},
        // Not registered in this build.
        {ManagerContext::kVantoAdsManager, nullptr},
        {ManagerContext::kClusterInputManager, nullptr},
        {ManagerContext::kCrashReportManager, nullptr},
        {ManagerContext::kOcclusionCullingSettings, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, GetManagerTable().types[c.slot]) << c.slot;
}

TEST_F(ManagerTableTest, DestroyingAManagerClearsItsSlot)
{
    SceneManagerStandIn* manager = VANTO_NEW(SceneManagerStandIn, kMemBaseObject)(kMemBaseObject);
    Object::AssignNewInstanceID(manager);
    SetManagerByIndex(ManagerContext::kRenderSettings, manager);
    ASSERT_TRUE(HasManagerByIndex(ManagerContext::kRenderSettings));
    EXPECT_EQ(manager, GetManagerByIndexInline(ManagerContext::kRenderSettings));

    // Nothing in the test resets the slot by hand, so the checks below hold only if destruction
    // clears it. The pointer itself must not be used after this call.
    DestroyAndFreeObject(manager);
    EXPECT_FALSE(HasManagerByIndex(ManagerContext::kRenderSettings));
    EXPECT_EQ(nullptr, GetManagerByIndex(ManagerContext::kRenderSettings));
}

TEST_F(ManagerTableTest, ManagersAreNamedAfterTheirClass)
{
    // This manager is never put in the table, so its name has to come from GetType and not from a
    // slot.
    SceneManagerStandIn manager(kMemTest);
    EXPECT_STREQ("RenderSettings", manager.GetName());
    EXPECT_TRUE(manager.HasNavigationData());
}
} // namespace
