/*
 * Runs agent components against a real navigation manager and crowd, then compares each transform
 * with its crowd agent. The fixture gives every test that uses it a new manager and a message
 * handler that knows the agent's callback. Most of these tests load a square mesh, place agents on
 * it and, where movement matters, step the manager by hand with a fixed time step. The field test
 * at the end needs none of this and works on bare components.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "Runtime/Core/Math/QuaternionMath.h"
#include "Runtime/Navigation/Crowd/TestData/CrowdTestScene.h"
#include "Runtime/Navigation/Crowd/dtCrowd.h"
#include "Runtime/Navigation/Mesh/TestData/NavTestTiles.h"
#include "Runtime/Navigation/NavMeshAgent.h"
#include "Runtime/Navigation/NavMeshData.h"
#include "Runtime/Navigation/NavMeshManager.h"
#include "Runtime/Navigation/TestData/NavMeshDataTestSupport.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectTestSupport.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/ObjectStreamTestSupport.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Testing/LogCapture.h"

namespace
{
class NavMeshAgentTest : public testing::Test
{
protected:
    void SetUp() override
    {
        EnsureGameObjectClassesInitialized();
        // Remembered so that TearDown can leave a manager behind exactly when there was one
        // before; the tests themselves need an empty agent list.
        m_HadManager = GetNavMeshManager() != nullptr;
        DestroyNavMeshManager();
        CreateNavMeshManager();
        MessageHandler& handler = GetMessageHandler();
        handler.Initialize(GetTypeRegistry(), &TypeOf::Object);
        // The callback has to be registered between Initialize and ResolveCallbacks, or transform
        // changes would not reach the agents.
        NavMeshAgent::InitializeClass();
        handler.ResolveCallbacks();
    }
    void TearDown() override
    {
        // Objects go while the manager still exists, so their agents can leave its list and crowd
        // in the normal way.
        for (int32_t id : m_Created)
            DestroyObjectWithChecks(FindObjectInRegistry(id));
        DestroyNavMeshManager();
        if (m_HadManager)
            CreateNavMeshManager();
        ResetMessageHandlerForTests();
    }

    // The position is set before the component is added, because adding it asks for a crowd agent
    // at once. In the other order the agent would first be placed from the transform's initial
    // position.
    NavMeshAgent& MakeAgent(float x, float z)
    {
        GameObject& gameObject = CreateGameObject("walker", {"Transform"});
        m_Created.push_back(gameObject.GetInstanceID());
        gameObject.QueryTransform()->SetPosition(Vector3f(x, 0.0f, z));
        return *static_cast<NavMeshAgent*>(AddComponentInternal(gameObject, TypeOf::NavMeshAgent.persistentTypeID));
    }
    static NavMeshManager& Manager() { return *GetNavMeshManager(); }
    // Looks the agent up by its handle, so it is meant only for agents the crowd has accepted.
    static const dtSimAgent& CrowdAgent(const NavMeshAgent& agent)
    {
        return Manager().GetCrowd()->GetAgent(agent.GetCrowdHandle());
    }

    std::vector<int32_t> m_Created;
    bool m_HadManager = false;
};

TEST_F(NavMeshAgentTest, AgentsWaitForAMeshLoseTheirCrowdAgentsWithItAndGetThemBack)
{
    LogCapture log;
    NavMeshAgent& early = MakeAgent(1.0f, 1.0f);
    EXPECT_EQ(-1, early.GetCrowdHandle());
    EXPECT_EQ(1u, log.CountOf("Failed to create agent because there is no valid NavMesh"));
    early.SetCurrentOffMeshLink(1); // no crowd agent: nothing to follow
    EXPECT_EQ(0u, early.GetCurrentOffMeshLink());
    // Being listed without a crowd agent is what lets the manager place this one when the data
    // loads below.
    EXPECT_EQ(1u, Manager().GetAgentCount());

    auto square = navtest::SquareData();
    // The expected 1 is also the surface number that UnloadSurface receives further down.
    ASSERT_EQ(1, Manager().LoadData(*square));
    EXPECT_NE(-1, early.GetCrowdHandle()) << "placed once the data loaded";
    // Far outside the square: a mesh now exists, so the refusal comes from the crowd and gives the
    // other warning.
    NavMeshAgent& far = MakeAgent(50.0f, 50.0f);
    EXPECT_EQ(-1, far.GetCrowdHandle());
    ASSERT_EQ(1u, log.CountOf("Failed to create agent because it is not close enough to the NavMesh"));
    EXPECT_EQ(far.GetInstanceID(), log.Messages().back().instanceID);

    // The last surface gone, every agent stays listed without its crowd agent, and asks in vain.
    Manager().UnloadSurface(1);
    EXPECT_EQ(-1, early.GetCrowdHandle());
    EXPECT_EQ(std::numeric_limits<float>::infinity(), early.GetRemainingDistance());
    EXPECT_EQ(1u, log.CountOf("\"GetRemainingDistance\" can only be called on an active agent that has been "
                              "placed on a NavMesh."));
    ASSERT_EQ(1, Manager().LoadData(*square));
    EXPECT_NE(-1, early.GetCrowdHandle());

    // Disabled, the agent leaves the list and the crowd; the other takes its index.
    const int32_t earlyHandle = early.GetCrowdHandle();
    // Disabling sets the component's handle to -1, so the copy taken beforehand is needed to look
    // at the freed crowd slot.
    early.SetEnabled(false);
    EXPECT_EQ(-1, early.GetCrowdHandle());
    EXPECT_FALSE(Manager().GetCrowd()->GetAgent(earlyHandle).IsActive());
    EXPECT_EQ(1u, Manager().GetAgentCount());
    EXPECT_EQ(0, far.ManagerIndex());
    EXPECT_EQ(-1, early.ManagerIndex());
}

TEST_F(NavMeshAgentTest, TheFrameSlotWalksTheAgentAndWritesItsPoseAndHeadingBack)
{
    auto square = navtest::SquareData();
    ASSERT_EQ(1, Manager().LoadData(*square));
    ASSERT_NE(nullptr, GetPlayerLoopSlots().frame[kNavigationUpdate]);
    NavMeshAgent& agent = MakeAgent(1.0f, 1.0f);
    // Set after the agent was placed, so its feet stay at the original height and the first
    // write-back lifts the transform by 0.5.
    agent.m_BaseOffset = 0.5f;
    Transform& transform = *agent.GetGameObject().QueryTransform();
    const float east[3] = {9.0f, 0.0f, 1.0f};
    ASSERT_TRUE(Manager().GetCrowd()->RequestMoveTarget(agent.GetCrowdHandle(), east));
    // 45 frames make 1.5 seconds. From rest, with speed 3.5 and acceleration 8, that allows about
    // 4.5 units, from x = 1 to roughly 5.5: beyond the 4 checked below, yet short of the goal at
    // 9, so the agent is still walking east.
    for (int frame = 0; frame < 45; ++frame)
    {
        Manager().UpdateAgents(1.0f / 30.0f);
        const float* feet = CrowdAgent(agent).position;
        const Vector3f position = transform.GetPosition();
        EXPECT_FLOAT_EQ(feet[0], position.x) << frame;
        EXPECT_FLOAT_EQ(feet[1] + 0.5f, position.y) << frame;
        EXPECT_FLOAT_EQ(feet[2], position.z) << frame;
    }
    EXPECT_GT(transform.GetPosition().x, 4.0f);
    // Walking east the heading turned from north (0) toward +x, never past it.
    const float yaw = QuaternionToEuler(transform.GetRotation(), kOrderZXY).y;
    // The turn slows as the difference shrinks, so the yaw approaches a quarter turn without quite
    // reaching it; hence the tolerance.
    EXPECT_NEAR(1.5707964f, yaw, 0.05f);
    EXPECT_FALSE(std::isinf(agent.GetRemainingDistance()));
}

TEST_F(NavMeshAgentTest, MovingOrScalingTheTransformIsPassedToTheCrowd)
{
    auto square = navtest::SquareData();
    ASSERT_EQ(1, Manager().LoadData(*square));
    NavMeshAgent& agent = MakeAgent(1.0f, 1.0f);
    Transform& transform = *agent.GetGameObject().QueryTransform();
    // No frame is stepped between the move and the checks, so the crowd position can only have
    // come through the transform's change message.
    transform.SetPosition(Vector3f(2.0f, 0.0f, 8.0f));
    EXPECT_FLOAT_EQ(2.0f, CrowdAgent(agent).position[0]);
    EXPECT_FLOAT_EQ(8.0f, CrowdAgent(agent).position[2]);
    // Three different factors show which axis counts: the radius takes 2, the larger of x and z,
    // the height takes 3, and the 0.5 has no effect.
    transform.SetLocalScale(Vector3f(2.0f, 3.0f, 0.5f));
    EXPECT_FLOAT_EQ(0.5f * 2.0f, CrowdAgent(agent).params.radius);
    EXPECT_FLOAT_EQ(2.0f * 3.0f, CrowdAgent(agent).params.height);
}

TEST_F(NavMeshAgentTest, ManyAgentsAreAllWrittenBackAcrossTheJobs)
{
    auto square = navtest::SquareData();
    ASSERT_EQ(1, Manager().LoadData(*square));
    // 1, 25 and 170 agents: one job, three of 8, 8 and 9, and sixteen, on three workers.
    crowdtest::ScopedJobQueue workers(3);
    for (int count : {1, 25, 170})
    {
        std::vector<NavMeshAgent*> agents;
        for (int i = 0; i < count; ++i)
        {
            // Ten agents to a row, with x from 0.5 to 2.75.
            const float x = 0.5f + static_cast<float>(i % 10) * 0.25f;
            // Rows are 0.5 apart. The first five lie at z 0.5 to 2.5; from the sixth on, z is
            // shifted by 4.5, so that row lands at 7.5 and the last of 170 agents at 13.
            const float z = 0.5f + static_cast<float>(i / 10) * 0.5f;
            agents.push_back(&MakeAgent(x, z < 3.0f ? z : z - 2.5f + 7.0f));
        }
        const float goal[3] = {8.0f, 0.0f, 8.0f};
        for (NavMeshAgent* agent : agents)
        {
            // A refused agent would have no crowd position to compare, so placement is required
            // for each one. The result of the move request is ignored, since only the write-back
            // is under test.
            ASSERT_NE(-1, agent->GetCrowdHandle());
            (void)Manager().GetCrowd()->RequestMoveTarget(agent->GetCrowdHandle(), goal);
        }
        for (int frame = 0; frame < 5; ++frame)
            Manager().UpdateAgents(1.0f / 30.0f);
        // Each transform must match its own crowd agent; one skipped by a job or given another's
        // pose would differ.
        for (NavMeshAgent* agent : agents)
        {
            const float* feet = CrowdAgent(*agent).position;
            const Vector3f position = agent->GetGameObject().QueryTransform()->GetPosition();
            ASSERT_FLOAT_EQ(feet[0], position.x) << count;
            ASSERT_FLOAT_EQ(feet[2], position.z) << count;
        }
        // Empties the list for the next round. Otherwise the second would update 26 agents and the
        // third 196, and the job split would not be the intended one.
        for (NavMeshAgent* agent : agents)
            agent->SetEnabled(false);
    }
}

TEST_F(NavMeshAgentTest, AnAgentOutlivingItsManagerLeavesTheNextOneAlone)
{
    auto square = navtest::SquareData();
    ASSERT_EQ(1, Manager().LoadData(*square));
    NavMeshAgent& agent = MakeAgent(1.0f, 1.0f);
    NavMeshAgent& other = MakeAgent(2.0f, 2.0f);
    // Destroying the manager must reset handle and index in the agents still listed, as the next
    // checks show.
    DestroyNavMeshManager();
    EXPECT_EQ(-1, agent.GetCrowdHandle());
    EXPECT_EQ(-1, agent.ManagerIndex());
    agent.SetEnabled(false); // no manager: nothing to leave
    CreateNavMeshManager();
    // The new manager has no mesh loaded, so this agent is listed without a crowd agent, and from
    // here on only counts and indices are checked.
    NavMeshAgent& next = MakeAgent(3.0f, 3.0f);
    // An index kept from the old manager would reach into the new list here and could disturb the
    // agent just added.
    other.SetEnabled(false); // listed with the old manager only
    EXPECT_EQ(1u, Manager().GetAgentCount());
    EXPECT_EQ(0, next.ManagerIndex());
    // Enabling it again registers it with the present manager, which brings the count to two.
    agent.SetEnabled(true);
    EXPECT_EQ(2u, Manager().GetAgentCount());
}

// These agents have no game object and no crowd agent, so only the stored form and the clamping
// are exercised.
TEST(NavMeshAgentFields, TheStoredFormRoundTripsAndOutOfRangeValuesAreClamped)
{
    NavMeshAgent written(kMemTest);
    // The values set here differ from the Reset defaults, so a field missing from the stored form
    // would come back as its default and fail.
    written.m_Radius = 0.75f;
    written.m_Speed = 5.0f;
    written.m_AvoidancePriority = 12;
    written.m_AutoBraking = false;
    written.m_Height = 1.5f;
    written.m_BaseOffset = 0.25f;
    written.m_WalkableMask = 0x5u;
    written.m_ObstacleAvoidanceType = 2;
    const dynamic_array<uint8_t> bytes = WriteObjectBytes(written);
    NavMeshAgent read(kMemTest);
    ReadObjectBytes(read, bytes);
    EXPECT_FLOAT_EQ(0.75f, read.m_Radius);
    EXPECT_FLOAT_EQ(5.0f, read.m_Speed);
    EXPECT_EQ(12, read.m_AvoidancePriority);
    EXPECT_FALSE(read.m_AutoBraking);
    // Left at its default, but stored right after the false m_AutoBraking, so mixing up the two
    // would show.
    EXPECT_TRUE(read.m_AutoRepath);
    // The first value after the alignment step; wrong padding would spoil this one and those
    // behind it.
    EXPECT_FLOAT_EQ(1.5f, read.m_Height);
    EXPECT_FLOAT_EQ(0.25f, read.m_BaseOffset);
    EXPECT_EQ(0x5u, read.m_WalkableMask);
    EXPECT_EQ(2, read.m_ObstacleAvoidanceType);

    NavMeshAgent clamped(kMemTest);
    clamped.m_AvoidancePriority = 140;
    clamped.m_Speed = -1.0f;
    clamped.m_Acceleration = -3.0f;
    // NaN takes a different path from the negative acceleration above: it is caught only because
    // the clamp tests for not being greater than zero.
    clamped.m_AngularSpeed = std::numeric_limits<float>::quiet_NaN();
    clamped.m_Radius = 0.0f;
    clamped.m_Height = -2.0f;
    clamped.CheckConsistency();
    EXPECT_EQ(99, clamped.m_AvoidancePriority);
    EXPECT_EQ(0.0f, clamped.m_Speed);
    EXPECT_EQ(0.0f, clamped.m_Acceleration);
    EXPECT_EQ(0.0f, clamped.m_AngularSpeed);
    // Zero and negative sizes end at the same small positive floor, so neither dimension can
    // vanish.
    EXPECT_FLOAT_EQ(1e-5f, clamped.m_Radius);
    EXPECT_FLOAT_EQ(1e-5f, clamped.m_Height);
}
} // namespace
