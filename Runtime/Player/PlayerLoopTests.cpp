#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Objects/GameObjectTestSupport.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Platform/TimeSinceStartup.h"
#include "Runtime/Player/DelayedCallManager.h"
#include "Runtime/Player/GameObjectUtility.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/TimeManager.h"
#include "Testing/LogCapture.h"

namespace
{
std::vector<std::string> s_Calls;
double s_PlayerLoopFakeNow = 0.0;

double PlayerLoopFakeNow()
{
    return s_PlayerLoopFakeNow;
}

template <PlayerLoopSlot Slot> void Record()
{
    s_Calls.push_back(GetPlayerLoopSlotInfo(Slot).name);
}

// Runs each test over an empty slot table and a time manager on a hand-driven clock, and puts the
// process's table back afterwards.
class PlayerLoopTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureGameObjectClassesInitialized();
        m_Saved = GetPlayerLoopSlots();
        GetPlayerLoopSlots() = PlayerLoopSlots{};
        s_PlayerLoopFakeNow = 1.0;
        SetTimeSinceStartupSource(&PlayerLoopFakeNow);
        time.ResetTime(true);
        SetManagerByIndex(ManagerContext::kTimeManager, &time);
        s_Calls.clear();
    }
    void TearDown() override
    {
        GetPlayerLoopSlots() = m_Saved;
        SetManagerByIndex(ManagerContext::kTimeManager, nullptr);
        SetManagerByIndex(ManagerContext::kDelayedCallManager, nullptr);
        SetTimeSinceStartupSource(nullptr);
    }

    void Frame(double realSeconds)
    {
        s_PlayerLoopFakeNow += realSeconds;
        PlayerLoop();
    }

    TimeManager time{kMemTest};

private:
    PlayerLoopSlots m_Saved;
};

TEST_F(PlayerLoopTest, FilledSlotsRunInTableOrderAroundTheFixedStepLoop)
{
    PlayerLoopFunction* frame = GetPlayerLoopSlots().frame;
    frame[kUpdateFrameTime] = []
    {
        Record<kUpdateFrameTime>();
        GetTimeManager().Update();
    };
    frame[kResetFrameStats] = &Record<kResetFrameStats>;
    frame[kBehaviourUpdate] = &Record<kBehaviourUpdate>;
    frame[kDelayedCallsFixed] = &Record<kDelayedCallsFixed>;
    frame[kFixedBehaviourUpdate] = &Record<kFixedBehaviourUpdate>;
    frame[kDelayedCallsFrameStart] = &Record<kDelayedCallsFrameStart>;

    Frame(0.0); // first frame after a reset: time stays, one fixed step at time 0
    EXPECT_EQ((std::vector<std::string>{"UpdateFrameTime", "DelayedCallsFrameStart", "FixedBehaviourUpdate",
                                        "DelayedCallsFixed", "BehaviourUpdate", "ResetFrameStats"}),
              s_Calls);
}

TEST_F(PlayerLoopTest, FixedSlotsLoopAsOftenAsTheTimeManagerSays)
{
    static int s_FixedSteps;
    s_FixedSteps = 0;
    GetPlayerLoopSlots().frame[kUpdateFrameTime] = [] { GetTimeManager().Update(); };
    GetPlayerLoopSlots().frame[kPhysicsFixedStep] = [] { ++s_FixedSteps; };
    Frame(0.0);
    EXPECT_EQ(1, s_FixedSteps);
    Frame(0.0); // nominal 0.02: one more step
    EXPECT_EQ(2, s_FixedSteps);
    Frame(0.1); // five steps of 0.02
    EXPECT_EQ(7, s_FixedSteps);
    Frame(5.0); // clamped to a third of a second: 16 or 17 steps
    EXPECT_GE(s_FixedSteps, 7 + 16);
    EXPECT_LE(s_FixedSteps, 7 + 17);
}

TEST_F(PlayerLoopTest, ReentryIsRefusedAndTheRunningFrameGoesOn)
{
    GetPlayerLoopSlots().frame[kBehaviourUpdate] = []
    {
        Record<kBehaviourUpdate>();
        PlayerLoop();
    };
    GetPlayerLoopSlots().frame[kResetFrameStats] = &Record<kResetFrameStats>;
    LogCapture log;
    Frame(0.0);
    EXPECT_EQ((std::vector<std::string>{"BehaviourUpdate", "ResetFrameStats"}), s_Calls);
    EXPECT_EQ(1u, log.CountOf("An abnormal situation has occurred: the PlayerLoop internal function has been called "
                              "recursively. Please contact Customer Support with a sample project so that we can "
                              "reproduce the problem and troubleshoot it."));
}

int s_DelayedRuns = 0;
bool CountDelayed(Object*, void*)
{
    ++s_DelayedRuns;
    return true;
}

TEST_F(PlayerLoopTest, CoreSlotsAdvanceTheClockAndRunDelayedCalls)
{
    RegisterCorePlayerLoopSlots();
    DelayedCallManager calls(kMemTest);
    SetManagerByIndex(ManagerContext::kDelayedCallManager, &calls);
    GameObject& target = CreateGameObject("Target", {});
    s_DelayedRuns = 0;
    calls.CallDelayed(&CountDelayed, target.GetInstanceID(), nullptr, nullptr, kRunDynamicFrameRate, 0.05f, 0.05f);
    for (int i = 0; i < 10; ++i)
        Frame(0.02);
    EXPECT_EQ(10, time.GetFrameCount());
    // Frame time 0.02 × 9 after the reset frame: due at 0.05, 0.10 and 0.15.
    EXPECT_EQ(3, s_DelayedRuns);
    calls.ClearAll();
    DestroyGameObjectHierarchy(target);
}

TEST_F(PlayerLoopTest, EverySlotKnowsItsNameAndFiller)
{
    EXPECT_STREQ("UpdateFrameTime", GetPlayerLoopSlotInfo(kUpdateFrameTime).name);
    EXPECT_STREQ("physics", GetPlayerLoopSlotInfo(kPhysicsFixedStep).filledBy);
    EXPECT_STREQ("ResetFrameStats", GetPlayerLoopSlotInfo(kResetFrameStats).name);
    EXPECT_EQ(76, kPlayerLoopSlotCount);
}
} // namespace
