// The life of a tween at a fixed frame time: its first and last steps, game and real time, a duration
// of 0, loops and ping-pongs with their waits, the rigid body's fixed steps, the conflict rule between
// tweens on one object, the resumption of a paused delay, and the ways a tween's own step or its
// object's destruction may end it.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Game/Tween/TweenTestSupport.h"

namespace tweenlifecycletests
{
using Game::TweenEngine;
using tweentestsupport::s_TweenProbe;

class TweenLifecycleTest : public tweentestsupport::TweenEngineTest
{
protected:
    void SetUp() override
    {
        TweenEngineTest::SetUp();
        BindProbeEverywhere();
    }

    // A move to a point with the linear curve, as the entries launch one.
    static scriptrt::Hashtable* Move(float time, float endX = 1.0f)
    {
        return Table({{"type", Text("move")},
                      {"method", Text("to")},
                      {"position", Boxed(VantoEngine::Vector3{endX, 0.0f, 0.0f})},
                      {"time", Boxed(time)},
                      {"ease", Text("linear")}});
    }
    static scriptrt::Hashtable* With(scriptrt::Hashtable* table, const char* key, scriptrt::ManagedObject* value)
    {
        table->AddEntry(scriptrt::StringNew(key), value, true);
        return table;
    }

    // The percentages the probe applied for one tween, in order.
    static std::vector<float> AppliedBy(const TweenEngine* tween)
    {
        std::vector<float> applied;
        for (size_t i = 0; i < s_TweenProbe.applied.size(); ++i)
            if (s_TweenProbe.appliedBy[i] == tween)
                applied.push_back(s_TweenProbe.applied[i]);
        return applied;
    }
    // Runs frames and gives, per frame, the percentages applied in it.
    std::vector<std::vector<float>> FramesApplied(int frames)
    {
        std::vector<std::vector<float>> perFrame;
        for (int i = 0; i < frames; ++i)
        {
            const size_t before = s_TweenProbe.applied.size();
            TweenFrame();
            perFrame.emplace_back(s_TweenProbe.applied.begin() + static_cast<std::ptrdiff_t>(before),
                                  s_TweenProbe.applied.end());
        }
        return perFrame;
    }
};

TEST_F(TweenLifecycleTest, ATweenAppliesZeroFirstAndExactlyOneAFrameAfterItsTimeIsUpThenGoes)
{
    VantoEngine::GameObject* object = MakeObject();
    scriptrt::Hashtable* table = Move(2.0f);
    TweenEngine* tween = Launch(object, table);
    ASSERT_NE(nullptr, tween);
    // 2 s at 0.25 s a frame: eight steps, the eighth of which brings the running time to 2; then one more
    // frame applies 1 and disposes the tween.
    const std::vector<std::vector<float>> frames = FramesApplied(10);
    const std::vector<std::vector<float>> expected = {{0.0f},   {0.125f}, {0.25f},  {0.375f}, {0.5f},
                                                      {0.625f}, {0.75f},  {0.875f}, {1.0f},   {}};
    EXPECT_EQ(expected, frames);
    EXPECT_EQ(10.0f, X(object));
    EXPECT_FALSE(Alive(tween));
    EXPECT_FALSE(InRegistry(table));
    EXPECT_EQ(1, s_TweenProbe.preparations);
}

TEST_F(TweenLifecycleTest, RealTimeTweensRunAtTimeScaleZeroWhileGameTimeTweensStand)
{
    m_Time.SetTimeScale(0.0f);
    VantoEngine::GameObject* standing = MakeObject("Standing");
    VantoEngine::GameObject* running = MakeObject("Running");
    VantoEngine::GameObject* delayed = MakeObject("Delayed");
    TweenEngine* gameTime = Launch(standing, Move(1.0f));
    TweenEngine* realTime = Launch(running, With(Move(1.0f), "real_time", Boxed(true)));
    // Delays wait game time, real time or not.
    TweenEngine* waiting = Launch(delayed, With(With(Move(1.0f), "real_time", Boxed(true)), "delay", Boxed(0.5f)));
    TweenFrames(12);
    EXPECT_EQ(std::vector<float>(12, 0.0f), AppliedBy(gameTime));
    EXPECT_EQ((std::vector<float>{0.0f, 0.25f, 0.5f, 0.75f, 1.0f}), AppliedBy(realTime));
    EXPECT_EQ(10.0f, X(running));
    EXPECT_TRUE(AppliedBy(waiting).empty());
    EXPECT_FALSE(waiting->isRunning);
}

TEST_F(TweenLifecycleTest, ARealTimeTweensFirstAdvanceCountsItsDelay)
{
    // Delay 2, time 1: the first advance counts the real time since waking, the delay's 2 s included.
    TweenEngine* tween = Launch(MakeObject(), With(With(Move(1.0f), "real_time", Boxed(true)), "delay", Boxed(2.0f)));
    TweenFrames(16);
    const std::vector<float> applied = AppliedBy(tween);
    ASSERT_EQ(2u, applied.size());
    EXPECT_EQ(0.0f, applied[0]);
    EXPECT_EQ(1.0f, applied[1]);
    EXPECT_FALSE(Alive(tween));
}

// A negative duration (a negative time, or a distance at a negative speed) would never reach its end,
// and one that is not a number would end on its start: both are over at once, as 0 is.
TEST_F(TweenLifecycleTest, ADurationOfZeroMakesThePercentageInfiniteForAFrameThenCompletes)
{
    for (const float duration : {0.0f, -2.0f, std::numeric_limits<float>::quiet_NaN()})
    {
        VantoEngine::GameObject* object = MakeObject();
        TweenEngine* tween = Launch(object, Move(duration));
        TweenFrame();
        EXPECT_EQ(std::numeric_limits<float>::infinity(), tween->percentage) << duration;
        EXPECT_TRUE(tween->isRunning) << duration;
        TweenFrame();
        EXPECT_EQ((std::vector<float>{0.0f, 1.0f}), AppliedBy(tween)) << duration;
        EXPECT_EQ(10.0f, X(object)) << duration;
        EXPECT_FALSE(Alive(tween)) << duration;
    }
}

TEST_F(TweenLifecycleTest, ADurationOfZeroWithoutTimePassingStillCompletesAtItsEnd)
{
    m_Time.SetTimeScale(0.0f);
    VantoEngine::GameObject* object = MakeObject();
    TweenEngine* tween = Launch(object, Move(0.0f));
    TweenFrames(3);
    EXPECT_EQ((std::vector<float>{0.0f, 1.0f}), AppliedBy(tween));
    EXPECT_EQ(10.0f, X(object));
}

TEST_F(TweenLifecycleTest, APingPongRunsForthWaitsRunsBackAndWaitsWithTargetsMadeOnce)
{
    VantoEngine::GameObject* object = MakeObject();
    TweenEngine* tween = Launch(object, With(With(Move(1.0f), "loop", Text("pingPong")), "delay", Boxed(0.5f)));
    const std::vector<std::vector<float>> frames = FramesApplied(20);
    // A wait of 0.5 s begun in one frame (the start, or a completion) ends in the second frame after it,
    // after that frame's update; the tween steps from the next. Forward 0 → 1 in five steps, the
    // wait, back 1 → 0, the wait, forward again.
    const std::vector<std::vector<float>> expected = {
        {},     {},      {},     {0.0f},  {0.25f}, {0.5f}, {0.75f}, {1.0f}, {},      {},
        {1.0f}, {0.75f}, {0.5f}, {0.25f}, {0.0f},  {},     {},      {0.0f}, {0.25f}, {0.5f},
    };
    EXPECT_EQ(expected, frames);
    EXPECT_EQ(1, s_TweenProbe.preparations);
    EXPECT_TRUE(Alive(tween));
    EXPECT_EQ(5.0f, X(object));
}

TEST_F(TweenLifecycleTest, ALoopSnapsBackToItsStartAtEachCompletion)
{
    VantoEngine::GameObject* object = MakeObject();
    TweenEngine* tween = Launch(object, With(Move(1.0f), "loop", Text("loop")));
    std::vector<float> afterFrame;
    for (int i = 0; i < 11; ++i)
    {
        TweenFrame();
        afterFrame.push_back(X(object));
    }
    // Completion applies the end, the loop the start at once; without a delay it steps again next frame.
    EXPECT_EQ((std::vector<float>{0.0f, 2.5f, 5.0f, 7.5f, 0.0f, 0.0f, 2.5f, 5.0f, 7.5f, 0.0f, 0.0f}), afterFrame);
    EXPECT_EQ((std::vector<float>{0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 0.0f}),
              std::vector<float>(s_TweenProbe.applied.begin(), s_TweenProbe.applied.begin() + 6));
    EXPECT_EQ(1, s_TweenProbe.preparations);
    EXPECT_TRUE(Alive(tween));
}

TEST_F(TweenLifecycleTest, ARigidBodysTweenStepsInTheFixedStepsOnly)
{
    VantoEngine::GameObject* body = MakeObject("Body");
    AddRigidbody(body);
    TweenEngine* physical = Launch(body, Move(1.0f));
    TweenEngine* plain = Launch(MakeObject("Plain"), Move(1.0f));
    TweenFrames(2);
    const float fixedStep = VantoEngine::Time::get_fixedDeltaTime();
    size_t physicalSteps = 0;
    for (size_t i = 0; i < s_TweenProbe.applied.size(); ++i)
    {
        const float expectedDelta = s_TweenProbe.appliedBy[i] == physical ? fixedStep : 0.25f;
        EXPECT_EQ(expectedDelta, s_TweenProbe.deltaTimes[i]) << i;
        physicalSteps += s_TweenProbe.appliedBy[i] == physical ? 1 : 0;
    }
    EXPECT_EQ((std::vector<float>{0.0f, 0.25f}), AppliedBy(plain));
    // Each fixed step advances by the fixed step, about 25 of them in two frames.
    EXPECT_GE(physicalSteps, 20u);
    EXPECT_NEAR(static_cast<float>(physicalSteps - 1) * fixedStep, AppliedBy(physical).back(), 1e-4f);
}

// ---- The conflict rule ----------------------------------------------------------------------------------

struct TweenLaunchCase
{
    const char* type;
    const char* method;
    float endX;
    int frame; // the frame before which it is launched
};

struct TweenConflictCase
{
    const char* name;
    std::vector<TweenLaunchCase> launches;
    std::vector<bool> keepsRunning; // per launch, after the last launch's start
};

TEST_F(TweenLifecycleTest, OfTwoEqualTweensTheNewerGoesAndOfTwoDifferentOnesTheOlder)
{
    const std::vector<TweenConflictCase> cases = {
        {"identical moves in one frame", {{"move", "to", 1, 0}, {"move", "to", 1, 0}}, {true, false}},
        {"identical moves a frame apart", {{"move", "to", 1, 0}, {"move", "to", 1, 1}}, {true, false}},
        {"a move to another end", {{"move", "to", 1, 0}, {"move", "to", 2, 1}}, {false, true}},
        {"another end in the same frame", {{"move", "to", 1, 0}, {"move", "to", 2, 0}}, {false, true}},
        {"a move and a rotation", {{"move", "to", 1, 0}, {"rotate", "to", 1, 0}}, {true, true}},
        {"a move to and a move by", {{"move", "to", 1, 0}, {"move", "by", 1, 1}}, {true, true}},
        {"a value tween first stops the rule",
         {{"value", "float", 1, 0}, {"move", "to", 1, 0}, {"move", "to", 1, 1}},
         {true, true, true}},
        // The second disposes the first, whose destruction comes at the end of the frame; the third,
        // equal to the first, does not count it and disposes the second.
        {"a disposed tween no longer counts",
         {{"move", "to", 1, 0}, {"move", "to", 2, 1}, {"move", "to", 1, 1}},
         {false, false, true}},
    };
    for (const TweenConflictCase& entry : cases)
    {
        s_TweenProbe = tweentestsupport::TweenProbeRecord{};
        BindProbeEverywhere();
        VantoEngine::GameObject* object = MakeObject(entry.name);
        std::vector<TweenEngine*> tweens;
        int frame = 0;
        for (const TweenLaunchCase& launch : entry.launches)
        {
            for (; frame < launch.frame; ++frame)
                TweenFrame();
            tweens.push_back(Launch(object, Table({{"type", Text(launch.type)},
                                                   {"method", Text(launch.method)},
                                                   {"position", Boxed(VantoEngine::Vector3{launch.endX, 0, 0})},
                                                   {"time", Boxed(4.0f)}})));
        }
        TweenFrames(2);
        const size_t before = s_TweenProbe.applied.size();
        TweenFrame();
        for (size_t i = 0; i < tweens.size(); ++i)
        {
            bool applied = false;
            for (size_t at = before; at < s_TweenProbe.appliedBy.size(); ++at)
                applied = applied || s_TweenProbe.appliedBy[at] == tweens[i];
            EXPECT_EQ(entry.keepsRunning[i], applied) << entry.name << ": launch " << i;
            EXPECT_EQ(entry.keepsRunning[i], Alive(tweens[i])) << entry.name << ": launch " << i;
            EXPECT_EQ(entry.keepsRunning[i], InRegistry(tweens[i]->arguments)) << entry.name << ": launch " << i;
        }
    }
}

// ---- Delay, pause and resumption --------------------------------------------------------------------------

TEST_F(TweenLifecycleTest, ATweenPausedDuringItsDelayWaitsWhatWasLeftOnceEnabledAndStartsOnce)
{
    TweenEngine* tween = Launch(MakeObject(), With(Move(1.0f), "delay", Boxed(2.0f)));
    TweenFrames(4);
    TweenEngine::Pause(tween->get_gameObject());
    TweenFrames(8);
    EXPECT_TRUE(AppliedBy(tween).empty());
    tween->set_enabled(true);
    EXPECT_FALSE(tween->isPaused);
    EXPECT_TRUE(tween->delayResumed);
    // 0.75 s of the delay had passed (it began in the first frame): 1.25 s are left, five frames, after
    // which the delay coroutine starts the tween and it steps from the next frame.
    EXPECT_EQ(1.25f, tween->delay);
    const std::vector<std::vector<float>> frames = FramesApplied(10);
    const std::vector<std::vector<float>> expected = {{}, {}, {}, {}, {}, {0.0f}, {0.25f}, {0.5f}, {0.75f}, {1.0f}};
    EXPECT_EQ(expected, frames);
    EXPECT_EQ(1, s_TweenProbe.preparations);
}

// ---- Ends from inside -------------------------------------------------------------------------------------

TEST_F(TweenLifecycleTest, ATweenWhoseObjectIsDestroyedMidTweenStopsAndLeavesTheRegistry)
{
    VantoEngine::GameObject* object = MakeObject();
    scriptrt::Hashtable* table = Move(2.0f);
    TweenEngine* tween = Launch(object, table);
    TweenFrames(2);
    ASSERT_TRUE(InRegistry(table));
    VantoEngine::Object::Destroy(object);
    TweenFrames(2);
    EXPECT_FALSE(Alive(tween));
    EXPECT_FALSE(InRegistry(table));
    EXPECT_EQ(0, RegistryCount());
    EXPECT_EQ(2u, AppliedBy(tween).size());
}

TEST_F(TweenLifecycleTest, AStepThatStopsItsOwnLoopingTweenEndsItThere)
{
    VantoEngine::GameObject* object = MakeObject();
    scriptrt::Hashtable* table = With(Move(1.0f), "loop", Text("loop"));
    TweenEngine* tween = Launch(object, table);
    s_TweenProbe.onApply = [](TweenEngine& stepped)
    {
        if (stepped.percentage == 1.0f)
            stepped.DisposeTween();
    };
    LogCapture log;
    TweenFrames(8);
    EXPECT_EQ((std::vector<float>{0.0f, 0.25f, 0.5f, 0.75f, 1.0f}), AppliedBy(tween));
    EXPECT_EQ(10.0f, X(object)); // not snapped back to the start
    EXPECT_FALSE(Alive(tween));
    EXPECT_FALSE(InRegistry(table));
    EXPECT_EQ(0u, log.Count());
}

TEST_F(TweenLifecycleTest, ALastStepThatDestroysItsObjectEndsTheTweenWhateverItsLoop)
{
    for (const char* loop : {"none", "loop", "pingPong"})
    {
        s_TweenProbe = tweentestsupport::TweenProbeRecord{};
        BindProbeEverywhere();
        VantoEngine::GameObject* object = MakeObject(loop);
        scriptrt::Hashtable* table = With(Move(1.0f), "loop", Text(loop));
        TweenEngine* tween = Launch(object, table);
        s_TweenProbe.onApply = [](TweenEngine& stepped)
        {
            if (stepped.percentage == 1.0f)
                VantoEngine::Object::DestroyImmediate(stepped.get_gameObject());
        };
        LogCapture log;
        TweenFrames(8);
        EXPECT_EQ((std::vector<float>{0.0f, 0.25f, 0.5f, 0.75f, 1.0f}), AppliedBy(tween)) << loop;
        EXPECT_FALSE(Alive(tween)) << loop;
        EXPECT_FALSE(InRegistry(table)) << loop;
        EXPECT_EQ(0u, log.Count()) << loop;
    }
}

TEST_F(TweenLifecycleTest, AStepEasingATweenWithoutACurveRaisesInsteadOfCallingNone)
{
    VantoEngine::GameObject* object = MakeObject();
    object->get_transform()->set_position(VantoEngine::Vector3{3.0f, 0.0f, 0.0f});
    TweenEngine* tween = Launch(object, With(Move(1.0f), "ease", Text("Jolt")));
    LogCapture log;
    TweenFrames(3);
    EXPECT_EQ(nullptr, tween->easeFunction);
    EXPECT_EQ(3.0f, X(object));
    EXPECT_EQ(0.0f, tween->percentage);
    size_t raised = 0;
    for (const LogCapture::Message& message : log.Messages())
        raised += message.text.find("InvalidOperationException: The tween has no easing curve: ease kind 32 selects "
                                    "none.") != std::string::npos
                      ? 1
                      : 0;
    EXPECT_EQ(3u, raised);
}

TEST_F(TweenLifecycleTest, AnErrorInTheApplyStepEndsThatFramesStepBeforeTheAdvance)
{
    TweenEngine* tween = Launch(MakeObject(), Move(1.0f));
    s_TweenProbe.onApply = [](TweenEngine& stepped)
    {
        if (stepped.percentage == 0.25f && s_TweenProbe.applied.size() == 2)
            scriptrt::RaiseCoreException("InvalidOperationException", "the step failed");
    };
    LogCapture log;
    TweenFrames(7);
    EXPECT_EQ((std::vector<float>{0.0f, 0.25f, 0.25f, 0.5f, 0.75f, 1.0f}), AppliedBy(tween));
    size_t failures = 0;
    for (const LogCapture::Message& message : log.Messages())
        failures += message.text.find("the step failed") != std::string::npos ? 1 : 0;
    EXPECT_EQ(1u, failures);
}
} // namespace tweenlifecycletests
