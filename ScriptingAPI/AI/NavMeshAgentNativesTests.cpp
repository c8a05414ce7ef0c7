// The navigation agent through the API against the engine's native: a script finds the agent and reads how far
// its path has left, which an agent that was never placed on a mesh answers with infinity and an error.

#include <gtest/gtest.h>

#include <limits>

#include "Runtime/Navigation/NavMeshManager.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "ScriptingAPI/AI/NavMeshAgent.h"
#include "ScriptingAPI/ScriptingApiEngineTestSupport.h"
#include "Testing/LogCapture.h"

namespace navmeshagentnativestests
{
class NavMeshAgentNativesTest : public scriptingapitests::ScriptingApiEngineTest
{
protected:
    NavMeshAgentNativesTest() : ScriptingApiEngineTest("NavMeshAgentNativesTests.dll") {}
};

TEST_F(NavMeshAgentNativesTest, AScriptReadsTheRemainingDistanceOfAnAgentWithoutAMesh)
{
    const bool hadManager = GetNavMeshManager() != nullptr;
    CreateNavMeshManager();
    LogCapture log;
    GameObject& gameObject = CreateGameObject("Walker", {"Transform", "NavMeshAgent"});
    auto* found = VantoEngine::Object::FindObjectOfType<VantoEngine::AI::NavMeshAgent>();
    ASSERT_NE(nullptr, found);
    EXPECT_EQ(std::numeric_limits<float>::infinity(), found->get_remainingDistance());
    EXPECT_EQ(1u, log.CountOf("\"GetRemainingDistance\" can only be called on an active agent that has been placed "
                              "on a NavMesh."));
    DestroyObjectWithChecks(&gameObject);
    if (!hadManager)
        DestroyNavMeshManager();
}
} // namespace navmeshagentnativestests
