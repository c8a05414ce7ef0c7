#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Core/Math/QuaternionMath.h"
#include "Runtime/Navigation/Carving/CarveShape.h"
#include "Runtime/Navigation/Carving/ObstacleCarverInterface.h"
#include "Runtime/Navigation/Crowd/TestData/CrowdTestScene.h"
#include "Runtime/Navigation/Crowd/dtCrowd.h"
#include "Runtime/Navigation/Mesh/TestData/NavTestTiles.h"
#include "Runtime/Navigation/NavMeshAgent.h"
#include "Runtime/Navigation/NavMeshData.h"
#include "Runtime/Navigation/NavMeshManager.h"
#include "Runtime/Navigation/NavMeshObstacle.h"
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
// Stands in for the carving module: logs what the manager asks of it, in order.
class RecordingCarver final : public IObstacleCarver
{
public:
    // Keeps the manager so that ApplyResults can ask whether the mesh is still there at that
    // moment.
    explicit RecordingCarver(NavMeshManager& manager) : m_Manager(manager) {}
    void AddObstacle(NavMeshObstacle&, int32_t& handle) override
    {
        // Handles count up and are not reused, so the log tells a second entry of the same
        // obstacle (1) from its first (0).
        handle = m_NextHandle++;
        calls.push_back("add " + std::to_string(handle));
    }
    void RemoveObstacle(int32_t& handle) override
    {
        calls.push_back("remove " + std::to_string(handle));
        // Logged before this line, as the handle is lost here; -1 is the value the tests read as
        // not in the carver.
        handle = -1;
    }
    void AddSurface(int32_t surfaceId) override { calls.push_back("surface " + std::to_string(surfaceId)); }
    void CollectJobs() override { calls.push_back("collect"); }
    void ScheduleJobs() override { calls.push_back("schedule"); }
    // Applying waits for jobs that read the loaded surfaces: they must still be there.
    void ApplyResults() override { calls.push_back(m_Manager.GetMesh() != nullptr ? "apply" : "apply without a mesh"); }

    // Static, because the log must outlive the carver: its destruction is itself an entry that a
    // test checks.
    static std::vector<std::string> calls;

private:
    NavMeshManager& m_Manager;
    int32_t m_NextHandle = 0;
};
std::vector<std::string> RecordingCarver::calls;

IObstacleCarver* CreateRecordingCarver(NavMeshManager& manager)
{
    RecordingCarver::calls.push_back("created");
    return new RecordingCarver(manager);
}

void DestroyRecordingCarver(IObstacleCarver* carver)
{
    RecordingCarver::calls.push_back("destroyed");
    delete carver;
}

// Carves nothing: its one job, held back until the results are asked for, looks up the source of the
// first loaded tile through the manager, as the carving jobs do between the obstacle and agent slots.
class LookupJobCarver final : public IObstacleCarver
{
public:
    explicit LookupJobCarver(NavMeshManager& manager) : m_Manager(manager) {}
    // The job holds a pointer to this object, so destruction must wait for it. With no job
    // scheduled, m_Go is simply set again and the fence has nothing to wait for.
    ~LookupJobCarver() override { ApplyResults(); }
    void AddObstacle(NavMeshObstacle&, int32_t& handle) override { handle = 0; }
    void RemoveObstacle(int32_t& handle) override { handle = -1; }
    void AddSurface(int32_t) override {}
    void CollectJobs() override
    {
        m_Tiles.clear();
        m_Manager.CollectTileBounds(m_Tiles);
    }
    void ScheduleJobs() override
    {
        // Lookup reads m_Tiles[0] without a check, so no job may start on an empty list.
        if (m_Tiles.empty())
            return;
        // Must come before the job is scheduled; set afterwards, the job could run through on the
        // old true value and would no longer be held back.
        m_Go = false;
        ScheduleJob(m_Fence, &Lookup, this);
    }
    void ApplyResults() override
    {
        // Opens the gate before waiting. In the other order SyncFence would wait for a job that is
        // itself spinning on m_Go, and neither would end.
        m_Go = true;
        SyncFence(m_Fence);
    }

    // Static so that the test can read it after the manager has deleted the carver. The job writes
    // it and the fence is synced before the test reads it.
    static bool s_Found;

private:
    static void Lookup(void* self)
    {
        auto& carver = *static_cast<LookupJobCarver*>(self);
        // Spins until ApplyResults opens the gate, which puts the lookup as late as possible: if
        // the manager dropped its surfaces before asking for results, FindTileData would find
        // nothing.
        while (!carver.m_Go.load())
        {
        }
        const NavMeshTileBounds& tile = carver.m_Tiles[0];
        s_Found = carver.m_Manager.FindTileData(tile.surfaceId, tile.x, tile.y) != nullptr;
    }

    NavMeshManager& m_Manager;
    dynamic_array<NavMeshTileBounds> m_Tiles{kMemDynamicArray};
    std::atomic<bool> m_Go{true};
    JobFence m_Fence;
};
bool LookupJobCarver::s_Found = false;

// Swaps in the recording carver and puts back the global state it touched: the hooks, the message
// handler and whether a manager existed. Objects are remembered by instance ID and looked up again
// at the end.
class NavMeshObstacleTest : public testing::Test
{
protected:
    void SetUp() override
    {
        EnsureGameObjectClassesInitialized();
        m_HadManager = GetNavMeshManager() != nullptr;
        // The old manager goes before the hooks change, so a carver made by one pair of hooks is
        // not left to the destroy function of the other. TearDown keeps the same order.
        DestroyNavMeshManager();
        RecordingCarver::calls.clear();
        m_SavedHooks = GetObstacleCarverHooks();
        GetObstacleCarverHooks() = {&CreateRecordingCarver, &DestroyRecordingCarver};
        CreateNavMeshManager();
        MessageHandler& handler = GetMessageHandler();
        handler.Initialize(GetTypeRegistry(), &TypeOf::Object);
        NavMeshAgent::InitializeClass();
        NavMeshObstacle::InitializeClass();
        // Comes after both InitializeClass calls, which register the callbacks to be resolved.
        // Without the obstacle's callback, transform changes would raise no flags and no move
        // would be noticed.
        handler.ResolveCallbacks();
    }
    void TearDown() override
    {
        // Objects go while the manager is still alive, so each component leaves its list in the
        // ordinary way.
        for (int32_t id : m_Created)
            DestroyObjectWithChecks(FindObjectInRegistry(id));
        DestroyNavMeshManager();
        // The carving module's own hooks, when it is linked in, must serve the tests that follow.
        GetObstacleCarverHooks() = m_SavedHooks;
        if (m_HadManager)
            CreateNavMeshManager();
        ResetMessageHandlerForTests();
    }

    GameObject& MakeGameObject(const Vector3f& position)
    {
        GameObject& gameObject = CreateGameObject("thing", {"Transform"});
        m_Created.push_back(gameObject.GetInstanceID());
        // Placed before any component is added, so an obstacle joins the manager at its final
        // position and the first snapshot is taken there.
        gameObject.QueryTransform()->SetPosition(position);
        return gameObject;
    }
    NavMeshObstacle& MakeObstacle(const Vector3f& position) { return AddObstacle(MakeGameObject(position)); }
    static NavMeshObstacle& AddObstacle(GameObject& gameObject)
    {
        return *static_cast<NavMeshObstacle*>(
            AddComponentInternal(gameObject, TypeOf::NavMeshObstacle.persistentTypeID));
    }
    static Transform& TransformOf(NavMeshObstacle& obstacle) { return *obstacle.GetGameObject().QueryTransform(); }
    static NavMeshManager& Manager() { return *GetNavMeshManager(); }
    // Looks up by manager index, so the obstacle must be on the list; a handle needed after
    // disabling has to be fetched before.
    static int32_t CrowdHandle(NavMeshObstacle& obstacle)
    {
        return Manager().GetObstacleCrowdHandle(obstacle.GetManagerIndex());
    }
    static int32_t CarveHandle(NavMeshObstacle& obstacle)
    {
        return Manager().GetObstacleCarveHandle(obstacle.GetManagerIndex());
    }

    // Outlives the objects, which may still reach the mesh when they are destroyed.
    std::unique_ptr<NavMeshData> m_Square;
    std::vector<int32_t> m_Created;
    bool m_HadManager = false;
    ObstacleCarverHooks m_SavedHooks;
};

TEST_F(NavMeshObstacleTest, AZeroMoveThresholdCountsMovesAboveTheSmallestDistanceOnly)
{
    NavMeshObstacle& obstacle = MakeObstacle(Vector3f(1.0f, 0.0f, 1.0f));
    obstacle.SetMoveThreshold(0.0f);
    Manager().UpdateObstacles(0.1f);
    const uint32_t placed = obstacle.GetCarveVersion();
    EXPECT_EQ(0, obstacle.GetChangeFlags()) << "the first update takes the snapshot";

    // 0.8e-5 from the snapshot is no move; 1.2e-5 is.
    TransformOf(obstacle).SetPosition(Vector3f(1.0f + 0.8e-5f, 0.0f, 1.0f));
    Manager().UpdateObstacles(0.1f);
    EXPECT_EQ(placed, obstacle.GetCarveVersion());
    // Still measured from 1.0, since the update before took no snapshot. Had it taken one, this
    // step would be only 0.4e-5 and would not count. Squared, the two distances are 0.64e-10 and
    // 1.44e-10 against a limit of 1e-10.
    TransformOf(obstacle).SetPosition(Vector3f(1.0f + 1.2e-5f, 0.0f, 1.0f));
    Manager().UpdateObstacles(0.1f);
    EXPECT_EQ(placed + 1, obstacle.GetCarveVersion());
}

TEST_F(NavMeshObstacleTest, AMovingObstacleThatCarvesWhenStationaryRestsBackIntoTheCarverAfterItsTime)
{
    m_Square = navtest::SquareData();
    ASSERT_EQ(1, Manager().LoadData(*m_Square));
    NavMeshObstacle& obstacle = MakeObstacle(Vector3f(2.0f, 0.0f, 2.0f));
    obstacle.SetCarving(true);
    obstacle.SetMoveThreshold(0.1f);
    obstacle.SetTimeToStationary(0.5f);
    Transform& transform = TransformOf(obstacle);
    // An eighth is exact in binary, so four steps add up to exactly 0.5 and the check on the
    // strict comparison does not hang on rounding.
    const float dt = 0.125f;
    Manager().UpdateObstacles(dt);
    uint32_t version = obstacle.GetCarveVersion();
    EXPECT_FALSE(obstacle.IsMoving());
    EXPECT_NE(-1, CarveHandle(obstacle));
    EXPECT_EQ(-1, CrowdHandle(obstacle)) << "a standing carver is no obstacle of the crowd";

    // Under the threshold nothing happens; over it the obstacle moves, leaves the carver and joins the crowd.
    transform.SetPosition(Vector3f(2.05f, 0.0f, 2.0f));
    Manager().UpdateObstacles(dt);
    EXPECT_FALSE(obstacle.IsMoving());
    EXPECT_EQ(version, obstacle.GetCarveVersion());
    // 0.15 from the snapshot at 2.0, which the step to 2.05 left in place. Starting to move takes
    // a new snapshot, so the jitter below is measured from 2.15.
    transform.SetPosition(Vector3f(2.15f, 0.0f, 2.0f));
    Manager().UpdateObstacles(dt);
    EXPECT_TRUE(obstacle.IsMoving());
    EXPECT_EQ(++version, obstacle.GetCarveVersion());
    EXPECT_EQ(-1, CarveHandle(obstacle));
    EXPECT_NE(-1, CrowdHandle(obstacle));

    // Jitter within a tenth of the threshold is rest; a step beyond it starts the rest time again.
    for (int frame = 0; frame < 3; ++frame)
    {
        transform.SetPosition(Vector3f(2.155f, 0.0f, 2.0f));
        Manager().UpdateObstacles(dt);
    }
    // 0.155 steps of jitter gave 0.005 from the snapshot and 0.375 s of rest. This one is 0.02
    // away, over the limit of 0.01, so the rest time returns to 0; otherwise the loop below would
    // pass 0.5 s on its second frame.
    transform.SetPosition(Vector3f(2.17f, 0.0f, 2.0f));
    Manager().UpdateObstacles(dt);
    EXPECT_TRUE(obstacle.IsMoving());
    // Exactly the time to stationary is not yet longer than it.
    for (int frame = 0; frame < 4; ++frame)
    {
        Manager().UpdateObstacles(dt);
        EXPECT_TRUE(obstacle.IsMoving()) << frame;
        EXPECT_EQ(version, obstacle.GetCarveVersion()) << frame;
    }
    // The fifth quiet frame brings the rest time to 0.625. Coming to rest raises the version
    // again, because the obstacle has to be cut at its new place.
    Manager().UpdateObstacles(dt);
    EXPECT_FALSE(obstacle.IsMoving());
    EXPECT_EQ(++version, obstacle.GetCarveVersion());
    EXPECT_NE(-1, CarveHandle(obstacle));
    EXPECT_EQ(-1, CrowdHandle(obstacle));
}

TEST_F(NavMeshObstacleTest, TurnsAndRescalesMoveAnObstacleByItsExtentSoATinyOneNeverMoves)
{
    struct Case
    {
        float size;
        bool turn;
        bool moves;
    };
    // The squared limit is 0.01. For size 0.5 the squared extent is 0.75, so a half turn gives
    // about 9.87 * 0.75 * 3 = 22 and the rescale from 1 to 3 gives 0.75 * 12 = 9. For size 1e-4
    // the squared extent is 3e-8 and both results stay below 1e-6.
    const Case kCases[] = {
        {1e-4f, true, false},
        {1e-4f, false, false},
        {0.5f, true, true},
        {0.5f, false, true},
    };
    for (const Case& c : kCases)
    {
        NavMeshObstacle& obstacle = MakeObstacle(Vector3f(1.0f, 0.0f, 1.0f));
        obstacle.SetSize(Vector3f(c.size, c.size, c.size));
        obstacle.SetMoveThreshold(0.1f);
        // Uses up the recompute flag left by adding the obstacle and by SetSize; without this call
        // the version would rise in all four cases.
        Manager().UpdateObstacles(0.1f);
        const uint32_t version = obstacle.GetCarveVersion();
        Transform& transform = TransformOf(obstacle);
        if (c.turn)
            transform.SetRotation(EulerToQuaternion(Vector3f(0.0f, 3.1415927f, 0.0f), kOrderZXY));
        else
            transform.SetLocalScale(Vector3f(3.0f, 3.0f, 3.0f));
        Manager().UpdateObstacles(0.1f);
        EXPECT_EQ(c.moves ? version + 1 : version, obstacle.GetCarveVersion()) << c.size << " turn " << c.turn;
        // Takes the obstacle off the list, so the next case updates its own obstacle alone.
        obstacle.SetEnabled(false);
    }
}

TEST_F(NavMeshObstacleTest, TheScaledSizeAndCarveShapeFollowTheTransform)
{
    NavMeshObstacle& obstacle = MakeObstacle(Vector3f(1.0f, 2.0f, 3.0f));
    Transform& transform = TransformOf(obstacle);
    transform.SetLocalScale(Vector3f(2.0f, 3.0f, -4.0f));
    obstacle.SetShape(NavMeshObstacle::kCapsule);
    obstacle.SetSize(Vector3f(0.5f, 1.0f, 0.25f));
    // The capsule's radius takes the larger absolute scale of x and z; its size z is not read.
    const Vector3f capsule = obstacle.GetScaledSize();
    EXPECT_FLOAT_EQ(2.0f, capsule.x);
    EXPECT_FLOAT_EQ(3.0f, capsule.y);
    EXPECT_FLOAT_EQ(2.0f, capsule.z);
    // The same scale and size now count per axis: 2 * 0.5, 3 * 1 and 4 * 0.25, the negative z
    // scale taken as absolute.
    obstacle.SetShape(NavMeshObstacle::kBox);
    const Vector3f box = obstacle.GetScaledSize();
    EXPECT_FLOAT_EQ(1.0f, box.x);
    EXPECT_FLOAT_EQ(3.0f, box.y);
    EXPECT_FLOAT_EQ(1.0f, box.z);

    // A quarter turn about y takes local x to world -z.
    transform.SetLocalScale(Vector3f(1.0f, 1.0f, 1.0f));
    transform.SetRotation(EulerToQuaternion(Vector3f(0.0f, 1.5707964f, 0.0f), kOrderZXY));
    // The local offset (1, 0, 0) turns into (0, 0, -1), which moves the world centre from (1, 2,
    // 3) to (1, 2, 2).
    obstacle.SetCenter(Vector3f(1.0f, 0.0f, 0.0f));
    obstacle.SetSize(Vector3f(1.0f, 0.5f, 0.25f));
    CarveShape shape;
    obstacle.ComputeCarveShape(shape);
    EXPECT_EQ(CarveShape::kBox, shape.kind);
    EXPECT_NEAR(1.0f, shape.position.x, 1e-5f);
    EXPECT_NEAR(2.0f, shape.position.y, 1e-5f);
    EXPECT_NEAR(2.0f, shape.position.z, 1e-5f);
    EXPECT_NEAR(-1.0f, shape.axes[0].z, 1e-5f);
    EXPECT_NEAR(1.0f, shape.axes[1].y, 1e-5f);
    EXPECT_NEAR(1.0f, shape.axes[2].x, 1e-5f);
    EXPECT_FLOAT_EQ(1.0f, shape.extents.x);
    // The turn swaps the box's x and z half sizes in the world, giving (0.25, 0.5, 1) around the
    // centre (1, 2, 2). The extents themselves stay in local order.
    const Vector3f low(0.75f, 1.5f, 1.0f);
    const Vector3f high(1.25f, 2.5f, 3.0f);
    for (int axis = 0; axis < 3; ++axis)
    {
        EXPECT_NEAR(low[axis], shape.bounds.m_Min[axis], 1e-5f) << axis;
        EXPECT_NEAR(high[axis], shape.bounds.m_Max[axis], 1e-5f) << axis;
    }
}

TEST_F(NavMeshObstacleTest, TheObstacleSlotKeepsTheCrowdsObstaclesOnTheTransformsAndDropsTheDisabled)
{
    EXPECT_NE(nullptr, GetPlayerLoopSlots().frame[kNavigationLateUpdate]);
    m_Square = navtest::SquareData();
    ASSERT_EQ(1, Manager().LoadData(*m_Square));
    // Neither obstacle carves, so both belong to the crowd even while they stand still.
    NavMeshObstacle& box = MakeObstacle(Vector3f(2.0f, 0.0f, 2.0f));
    NavMeshObstacle& capsule = MakeObstacle(Vector3f(7.0f, 0.0f, 7.0f));
    capsule.SetShape(NavMeshObstacle::kCapsule);
    capsule.SetVelocity(Vector3f(1.0f, 0.0f, 0.0f));
    Manager().UpdateObstacles(0.1f);
    const dtCrowdSimulation& crowd = *Manager().GetCrowd();
    const dtSimObstacle& boxRecord = crowd.obstacles[CrowdHandle(box)];
    EXPECT_EQ(kObstacleBox, boxRecord.shape);
    EXPECT_FLOAT_EQ(2.0f, boxRecord.position[0]);
    EXPECT_FLOAT_EQ(0.5f, boxRecord.size[0]);
    const dtSimObstacle& capsuleRecord = crowd.obstacles[CrowdHandle(capsule)];
    EXPECT_EQ(kObstacleCapsule, capsuleRecord.shape);
    EXPECT_FLOAT_EQ(1.0f, capsuleRecord.velocity[0]);

    // Moved, the crowd sees it at the next slot whether or not the move passes the threshold.
    TransformOf(box).SetPosition(Vector3f(2.01f, 0.0f, 3.0f));
    Manager().UpdateObstacles(0.1f);
    EXPECT_FLOAT_EQ(3.0f, crowd.obstacles[CrowdHandle(box)].position[2]);

    // Disabled, the box leaves the crowd; the capsule takes its place in the list.
    const int32_t boxHandle = CrowdHandle(box);
    box.SetEnabled(false);
    EXPECT_EQ(-1, box.GetManagerIndex());
    EXPECT_EQ(kObstacleFree, crowd.obstacles[boxHandle].shape);
    EXPECT_EQ(0, capsule.GetManagerIndex());
    EXPECT_EQ(1u, Manager().GetObstacleCount());
    // Rejoins at the end of the list, behind the capsule that moved to index 0.
    box.SetEnabled(true);
    EXPECT_EQ(1, box.GetManagerIndex());
    EXPECT_EQ(-1, CrowdHandle(box)) << "back in the crowd at the next slot";

    DestroyNavMeshManager();
    EXPECT_EQ(-1, capsule.GetManagerIndex());
    capsule.SetEnabled(false); // no manager: nothing to leave
    CreateNavMeshManager();
}

TEST_F(NavMeshObstacleTest, TheCarverIsDrivenFromBothSlotsAndAppliesBeforeTilesGo)
{
    m_Square = navtest::SquareData();
    Manager().Update();
    // The manager makes its carver when the first data is loaded, so an update without a mesh must
    // log nothing.
    EXPECT_TRUE(RecordingCarver::calls.empty()) << "no carver before a mesh";
    ASSERT_EQ(1, Manager().LoadData(*m_Square));
    NavMeshObstacle& obstacle = MakeObstacle(Vector3f(2.0f, 0.0f, 2.0f));
    obstacle.SetCarving(true);
    // With this off, a move would not take the obstacle out of the carver, so the removal below
    // comes from SetCarving alone.
    obstacle.SetCarveOnlyStationary(false);
    Manager().UpdateObstacles(0.1f);
    Manager().Update();
    obstacle.SetCarving(false);
    Manager().UpdateObstacles(0.1f);
    Manager().UnloadSurface(1);
    ASSERT_EQ(1, Manager().LoadData(*m_Square));
    obstacle.SetEnabled(false);
    // Every change of the loaded surfaces waits for the carving jobs in flight first.
    const std::vector<std::string> expected = {"created",  "apply", "surface 1", "add 0",   "collect",
                                               "schedule", "apply", "remove 0",  "collect", "schedule",
                                               "apply",    "apply", "surface 1"};
    EXPECT_EQ(expected, RecordingCarver::calls) << "one carver, kept through the cleanup";
    obstacle.SetCarving(true);
    obstacle.SetEnabled(true);
    Manager().UpdateObstacles(0.1f);
    obstacle.SetEnabled(false);
    EXPECT_EQ("remove 1", RecordingCarver::calls.back()) << "leaving the list leaves the carver";
    obstacle.SetEnabled(true);
    Manager().UpdateObstacles(0.1f);
    RecordingCarver::calls.clear();
    DestroyNavMeshManager();
    // The obstacle is still in the carver here, yet no remove is logged: the manager applies the
    // results and destroys the carver as a whole. A plain apply also shows that the mesh was still
    // there.
    const std::vector<std::string> teardown = {"apply", "destroyed"};
    EXPECT_EQ(teardown, RecordingCarver::calls) << "jobs scheduled by the last slot finish before the surfaces go";
    CreateNavMeshManager();
}

TEST_F(NavMeshObstacleTest, DestroyingTheManagerWithACarvingJobInFlightLetsTheJobReadTheSurfacesFirst)
{
    // The job spins until it is released, so it needs a worker thread; run on the thread that
    // schedules it, it would never return.
    crowdtest::ScopedJobQueue workers(1);
    ASSERT_GT(GetJobQueueThreadCount(), 0);
    DestroyNavMeshManager();
    // Set while no manager exists, for the reason given in SetUp. TearDown restores the hooks
    // saved there, so these need no undoing here.
    GetObstacleCarverHooks() = {[](NavMeshManager& manager) -> IObstacleCarver*
                                { return new LookupJobCarver(manager); },
                                [](IObstacleCarver* carver) { delete carver; }};
    CreateNavMeshManager();
    m_Square = navtest::SquareData();
    ASSERT_EQ(1, Manager().LoadData(*m_Square));
    LookupJobCarver::s_Found = false;
    // Leaves the job in flight: Update, which would apply the results, is not called, so
    // destroying the manager is what has to release the job and wait for it. No obstacle is
    // needed, as the job depends on loaded tiles only.
    Manager().UpdateObstacles(0.1f);
    DestroyNavMeshManager();
    EXPECT_TRUE(LookupJobCarver::s_Found);
    CreateNavMeshManager();
}

TEST_F(NavMeshObstacleTest, AnAgentJoiningARegisteredObstacleOnItsGameObjectWarnsAndIsRegisteredAnyway)
{
    // Must exist before the components are added, since the warning is logged while the agent
    // joins.
    LogCapture log;
    // Compared as a whole, so it has to match the logged text letter for letter.
    const char* warning =
        "NavMeshAgent and NavMeshObstacle components are active at the same time. This can lead to errorneous "
        "behavior.";
    GameObject& both = MakeGameObject(Vector3f(1.0f, 0.0f, 1.0f));
    (void)AddObstacle(both);
    (void)AddComponentInternal(both, TypeOf::NavMeshAgent.persistentTypeID);
    ASSERT_EQ(1u, log.CountOf(warning));
    for (const LogCapture::Message& message : log.Messages())
    {
        if (message.text == warning)
        {
            // The warning names the game object, not either of its components.
            EXPECT_EQ(both.GetInstanceID(), message.instanceID);
        }
    }
    EXPECT_EQ(1u, Manager().GetAgentCount());

    GameObject& disabled = MakeGameObject(Vector3f(2.0f, 0.0f, 2.0f));
    // Disabled before the agent is added, so the obstacle is off the list when the agent joins;
    // the count of 1 is the earlier warning.
    AddObstacle(disabled).SetEnabled(false);
    (void)AddComponentInternal(disabled, TypeOf::NavMeshAgent.persistentTypeID);
    EXPECT_EQ(1u, log.CountOf(warning)) << "an obstacle off the list does not count";
    EXPECT_EQ(2u, Manager().GetAgentCount());
}

TEST(NavMeshObstacleFields, TheStoredFormRoundTripsAndOutOfRangeValuesAreClamped)
{
    // Made without a game object, which is enough for the setters and the transfer since they
    // touch fields only. Each value written differs from what Reset gives, so a checked field that
    // was not carried over would show its default and fail.
    NavMeshObstacle written(kMemTest);
    written.SetShape(NavMeshObstacle::kCapsule);
    written.SetCenter(Vector3f(1.0f, 2.0f, 3.0f));
    written.SetSize(Vector3f(0.25f, 1.5f, 0.75f));
    written.SetCarving(true);
    written.SetCarveOnlyStationary(false);
    written.SetMoveThreshold(0.3f);
    written.SetTimeToStationary(2.0f);
    const dynamic_array<uint8_t> bytes = WriteObjectBytes(written);
    NavMeshObstacle read(kMemTest);
    ReadObjectBytes(read, bytes);
    EXPECT_EQ(NavMeshObstacle::kCapsule, read.GetShape());
    EXPECT_FLOAT_EQ(3.0f, read.GetCenter().z);
    EXPECT_FLOAT_EQ(1.5f, read.GetSize().y);
    EXPECT_TRUE(read.GetCarving());
    EXPECT_FALSE(read.GetCarveOnlyStationary());
    EXPECT_FLOAT_EQ(0.3f, read.GetMoveThreshold());
    EXPECT_FLOAT_EQ(2.0f, read.GetTimeToStationary());

    NavMeshObstacle clamped(kMemTest);
    // 7 is neither shape and falls back to the box; the negative size and threshold become exactly
    // 0, which is why plain equality is used.
    clamped.SetShape(7);
    clamped.SetSize(Vector3f(-1.0f, 0.5f, 0.5f));
    clamped.SetMoveThreshold(-2.0f);
    EXPECT_EQ(NavMeshObstacle::kBox, clamped.GetShape());
    EXPECT_EQ(0.0f, clamped.GetSize().x);
    EXPECT_EQ(0.0f, clamped.GetMoveThreshold());
}
} // namespace
