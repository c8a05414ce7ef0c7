/*
 * Steps small scenes of boxes under job queues made for the purpose, to check how the fixed step
 * waits for its simulation. One test compares the poses reached with different worker counts; the
 * other blocks the only worker, so that the waiting thread has to do the work itself. Each run
 * destroys its objects first and its queue last, which leaves the process without a queue for the
 * next run to create its own.
 */
#include "Runtime/Physics/CompletionTask.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Physics/TestData/PhysicsWorldTestSupport.h"
#include "Testing/ThreadWait.h"

namespace
{
// Boxes tumbling onto a ground and each other, stepped under a job queue of a given worker count.
class CompletionTaskTest : public physicstests::PhysicsWorldTest
{
protected:
    void SetUp() override
    {
        PhysicsWorldTest::SetUp();
        // Skipping in SetUp keeps the test body from running, so no second queue is created beside
        // the existing one.
        if (HasJobQueue())
            GTEST_SKIP() << "the process already runs a job queue of its own size";
    }

    // Each run starts from a new, empty scene, so only the worker count differs.
    std::vector<Vector3f> StepPile(int workers)
    {
        PhysicsManager::ResetSceneIfEmpty();
        CreateWorkerJobQueue("Completion test", "Completion worker", workers);
        std::vector<GameObject*> made;
        made.push_back(&MakeBox("Ground", Vector3f(0, -0.5f, 0), Vector3f(20, 1, 20)).GetGameObject());
        std::vector<Rigidbody*> bodies;
        for (int i = 0; i < 6; ++i)
        {
            // Each box starts 1.1 above the last and shifted sideways, so the pile topples and
            // makes many contacts; the sixth starts at 1 + 1.1 * 5 = 6.5.
            GameObject& box = MakeObject("Box", Vector3f(0.3f * static_cast<float>(i), 1.0f + 1.1f * i, 0.1f * i));
            Add<BoxCollider>(box, TypeOf::BoxCollider);
            bodies.push_back(&AddBody(box));
            made.push_back(&box);
        }
        for (int step = 0; step < 60; ++step)
            m_Manager->FixedUpdate();
        std::vector<Vector3f> poses;
        for (Rigidbody* body : bodies)
            poses.push_back(body->GetGameObject().QueryTransform()->GetPosition());
        for (GameObject* object : made)
            DestroyGameObjectHierarchy(*object);
        DestroyJobSystem();
        return poses;
    }
};

TEST_F(CompletionTaskTest, OneWorkerAndThreeGiveTheSamePoses)
{
    const std::vector<Vector3f> one = StepPile(1);
    const std::vector<Vector3f> three = StepPile(3);
    ASSERT_EQ(one.size(), three.size());
    for (size_t i = 0; i < one.size(); ++i)
    {
        // Exact equality is meant: a result that depended on the order in which jobs finish could
        // differ in the last bits, which a tolerance would hide.
        EXPECT_EQ(one[i].x, three[i].x) << i;
        EXPECT_EQ(one[i].y, three[i].y) << i;
        EXPECT_EQ(one[i].z, three[i].z) << i;
    }
    // Guards against two runs that agree only because nothing moved.
    EXPECT_LT(one.back().y, 1.0f + 1.1f * 5) << "the pile fell";
}

TEST_F(CompletionTaskTest, TheWaitingThreadRunsTheStepWhileTheWorkersAreBusy)
{
    CreateWorkerJobQueue("Completion test", "Completion worker", 1);
    GameObject& box = MakeObject("Box", Vector3f(0, 5, 0));
    Add<BoxCollider>(box, TypeOf::BoxCollider);
    AddBody(box);

    // The only worker is held until the step is over: the step's job can only run on this thread.
    std::atomic<bool> release{false};
    std::atomic<bool> holding{false};
    struct Hold
    {
        std::atomic<bool>* release;
        std::atomic<bool>* holding;
    } hold{&release, &holding};
    JobFence fence;
    ScheduleJob(
        fence,
        [](void* data)
        {
            auto* h = static_cast<Hold*>(data);
            h->holding->store(true);
            (void)WaitUntil([&] { return h->release->load(); });
        },
        &hold);
    // The step may start only once the worker is inside the job; before that it could still take
    // the step's job itself.
    ASSERT_TRUE(WaitUntil([&] { return holding.load(); }));

    // Returns although the worker is blocked, because the wait runs pending jobs on this thread.
    m_Manager->FixedUpdate();
    const uint32_t helped = GetStepCompletionTask().GetHelpedJobCount();
    release.store(true);
    // The job reads `hold` and the flags on this stack frame, so it must have ended before they go
    // out of scope. Releasing it first lets the fence complete.
    SyncFence(fence);
    EXPECT_GE(helped, 1u);
    EXPECT_TRUE(GetStepCompletionTask().IsDone());
    EXPECT_LT(box.QueryTransform()->GetPosition().y, 5.0f);
    DestroyGameObjectHierarchy(box);
    DestroyJobSystem();
}
} // namespace
