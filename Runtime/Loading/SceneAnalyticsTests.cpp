/*
 * Sends load timings through the scene manager's callback list and reads what lands in the
 * analytics service's local event ring. The same call is made before and after the service exists,
 * so only the second may leave a record.
 */
#include <gtest/gtest.h>

#include <variant>

#include "Runtime/Analytics/VantoAnalytics.h"
#include "Runtime/Analytics/VantoAnalyticsManager.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Loading/SceneManager.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/ObjectRegistry.h"

namespace
{
using VantoEngine::Analytics::ScenePerformanceRecord;

TEST(SceneAnalytics, LoadTimingsReachTheServiceOnlyOnceAScriptMadeIt)
{
    EnsureAllTypesInitialized();
    // Called for its side effect; without it the callback list could have no listener.
    GetRuntimeSceneManager(); // the scene manager registers the scene lists' listeners
    auto* manager = VANTO_NEW(VantoAnalyticsManager, kMemBaseObject)(kMemBaseObject);
    Object::AssignNewInstanceID(manager);
    SetManagerByIndex(ManagerContext::kVantoAnalyticsManager, manager);

    const float timings[4] = {4.0f, 1.0f, 0.5f, 6.0f};
    GetSceneCallbacks().sceneLoadTimings.Invoke(timings, "Loading level0");
    EXPECT_EQ(nullptr, manager->GetAnalyticsIfCreated());

    // GetAnalytics makes the service on demand, unlike GetAnalyticsIfCreated above.
    const auto& events = manager->GetAnalytics().GetLocalSink().GetRing().GetEvents();
    GetSceneCallbacks().sceneLoadTimings.Invoke(timings, "Loading level0");
    ASSERT_EQ(1u, events.size());
    const auto& record = std::get<ScenePerformanceRecord>(events.front());
    EXPECT_EQ(record.sceneName, "Loading level0");
    // The last timing, 6.0 ms, is stored as 6000000 ns.
    EXPECT_EQ(6000000u, record.totalTime);

    // Cleared first so the table never points at a freed manager.
    SetManagerByIndex(ManagerContext::kVantoAnalyticsManager, nullptr);
    DestroyAndFreeObject(manager);
}
} // namespace
