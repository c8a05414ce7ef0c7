// Tweens and their runner against the engine's coroutines and clock: what each tween reports frame by
// frame at a fixed frame time, the colour modes, a tween that replaces another, hosts that are missing,
// inactive or destroyed, and unscaled time.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Runtime/Scripting/Coroutine.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Testing/LogCapture.h"
#include "UILibrary/Core/WidgetBehaviour.h"
#include "UILibrary/Tweens/ColorTween.h"
#include "UILibrary/Tweens/FloatTween.h"
#include "UILibrary/Tweens/TweenRunner.h"
#include "UILibrary/UILibraryTestSupport.h"

namespace tweenrunnertests
{
using VantoEngine::Color;
using VantoEngine::EventAction;
using VantoEngine::UI::ColorTween;
using VantoEngine::UI::ColorTweenMode;
using VantoEngine::UI::FloatTween;
using VantoEngine::UI::TweenRunner;

constexpr const char* kTweenTestAssembly = "TweenRunnerTests.dll";

std::vector<std::string> s_TweenHeard;

// A behaviour that runs tweens and hears them.
class TweenHost final : public VantoEngine::UI::WidgetBehaviour
{
    SCRIPTRT_MANAGED_CLASS(TweenHost)
public:
    void OnValue(float value)
    {
        char text[32];
        std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
        s_TweenHeard.push_back(text);
    }
    void OnColor(Color value)
    {
        char text[64];
        std::snprintf(text, sizeof text, "(%g, %g, %g, %g)", static_cast<double>(value.r), static_cast<double>(value.g),
                      static_cast<double>(value.b), static_cast<double>(value.a));
        s_TweenHeard.push_back(text);
    }

    TweenRunner<FloatTween>* runner = nullptr;
};
SCRIPTRT_CLASS(TweenHost, kTweenTestAssembly, "UITests", "TweenHost", VantoEngine::UI::WidgetBehaviour)
{
    c.AddField("runner", &TweenHost::runner);
    c.AddMethod<&TweenHost::OnValue>("OnValue");
    c.AddMethod<&TweenHost::OnColor>("OnColor");
}

class TweenRunnerTest : public uilibrarytests::UIEngineTest
{
protected:
    TweenRunnerTest() : UIEngineTest(kTweenTestAssembly) {}
    void SetUp() override
    {
        UIEngineTest::SetUp();
        s_TweenHeard.clear();
        m_Time.SetMaximumTimestep(1.0f);
        Frame(kStep); // the frame time the first step of a tween started now advances by
    }
    void TearDown() override
    {
        m_Time.SetTimeScale(1.0f);
        UIEngineTest::TearDown();
        s_TweenHeard.clear();
        // The coroutine records of the tweens go with the handles the runners dropped: collected here, so
        // that none is left for the end of the program.
        scriptrt::CollectFull();
        scriptrt::RunPendingFinalizers();
    }

    static constexpr double kStep = 0.4;

    // A host on an active object, its runner bound to it.
    TweenHost* MakeHost(const char* name = "Tweened")
    {
        auto* host = AddBehaviour<TweenHost>(MakeRectObject(name));
        host->runner = TweenRunner<FloatTween>::New();
        host->runner->BindHost(host);
        return host;
    }
    static FloatTween Tween(TweenHost* host, float from, float to, float duration)
    {
        FloatTween tween;
        tween.set_startValue(from);
        tween.set_targetValue(to);
        tween.set_duration(duration);
        tween.AddChangeListener(
            EventAction<float>::Create(host, scriptrt::ClassGetMethodFromName(TweenHost::StaticClass(), "OnValue", 1)));
        return tween;
    }
    // The reports of the start and of each of `frames` frames after it, a frame's reports joined by ",".
    std::vector<std::string> StartAndStep(TweenHost* host, const FloatTween& tween, int frames)
    {
        std::vector<std::string> steps;
        const auto take = [&]
        {
            std::string step;
            for (const std::string& heard : s_TweenHeard)
                step += (step.empty() ? "" : ",") + heard;
            steps.push_back(step);
            s_TweenHeard.clear();
        };
        host->runner->StartTween(tween);
        take();
        for (int i = 0; i < frames; ++i)
        {
            Frame(kStep);
            take();
        }
        return steps;
    }

    // In a frame of its own, so that no reference to the hosts stays behind on the test's stack.
    __attribute__((noinline)) void StartTweensOnHostsThatGoAway(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            TweenHost* host = MakeHost("Doomed");
            host->runner->StartTween(Tween(host, 0.0f, 1.0f, 10.0f));
            VantoEngine::Object::DestroyImmediate(host->get_gameObject());
        }
    }

    using Steps = std::vector<std::string>;
};

TEST_F(TweenRunnerTest, AFloatTweenReportsEachFrameAndItsEndValueTwice)
{
    TweenHost* host = MakeHost();
    EXPECT_EQ((Steps{"14", "18", "20", "20", ""}), StartAndStep(host, Tween(host, 10.0f, 20.0f, 1.0f), 4));
}

TEST_F(TweenRunnerTest, ADurationOfZeroOrLessReportsTheEndOnceAtTheStart)
{
    TweenHost* host = MakeHost();
    for (const float duration : {0.0f, -1.0f})
        EXPECT_EQ((Steps{"20", "", ""}), StartAndStep(host, Tween(host, 10.0f, 20.0f, duration), 2)) << duration;
}

TEST_F(TweenRunnerTest, ASecondTweenStopsTheFirst)
{
    TweenHost* host = MakeHost();
    host->runner->StartTween(Tween(host, 0.0f, 4.0f, 4.0f));
    Frame(kStep);
    EXPECT_EQ((Steps{"0.4", "0.8"}), s_TweenHeard);
    s_TweenHeard.clear();
    EXPECT_EQ((Steps{"110", "120", "130"}), StartAndStep(host, Tween(host, 100.0f, 200.0f, 4.0f), 2))
        << "the first reports nothing more";
}

TEST_F(TweenRunnerTest, AnInactiveHostReportsTheEndAtOnceAndSchedulesNothing)
{
    TweenHost* host = MakeHost();
    host->get_gameObject()->SetActive(false);
    const int32_t live = Coroutine::GetLiveCount();
    EXPECT_EQ((Steps{"20", ""}), StartAndStep(host, Tween(host, 10.0f, 20.0f, 1.0f), 1));
    EXPECT_EQ(live, Coroutine::GetLiveCount());
}

TEST_F(TweenRunnerTest, ARunnerWithoutAHostWarnsAtEachStartAndNeverReports)
{
    TweenHost* host = MakeHost();
    auto* unbound = TweenRunner<FloatTween>::New();
    LogCapture log;
    for (int i = 0; i < 2; ++i)
        unbound->StartTween(Tween(host, 10.0f, 20.0f, 1.0f));
    Frame(kStep);
    EXPECT_EQ(2u, log.CountOf(VantoEngine::UI::kTweenRunnerNoHost));
    EXPECT_TRUE(s_TweenHeard.empty());

    // A host that was destroyed counts as none.
    TweenHost* gone = MakeHost("Gone");
    VantoEngine::Object::DestroyImmediate(gone->get_gameObject());
    gone->runner->StartTween(Tween(host, 10.0f, 20.0f, 1.0f));
    EXPECT_EQ(3u, log.CountOf(VantoEngine::UI::kTweenRunnerNoHost));
    EXPECT_TRUE(s_TweenHeard.empty());
}

TEST_F(TweenRunnerTest, UnscaledTweensRunWhileTheTimeScaleIsZero)
{
    TweenHost* host = MakeHost();
    m_Time.SetTimeScale(0.0f);
    Frame(kStep);
    FloatTween unscaled = Tween(host, 10.0f, 20.0f, 1.0f);
    unscaled.set_ignoreTimeScale(true);
    EXPECT_EQ((Steps{"14", "18", "20", "20"}), StartAndStep(host, unscaled, 3));
    EXPECT_EQ((Steps{"10", "10"}), StartAndStep(host, Tween(host, 10.0f, 20.0f, 1.0f), 1)) << "scaled time stands";
}

TEST_F(TweenRunnerTest, ATweenWithoutListenersFinishesOnItsFirstStepWithoutReporting)
{
    TweenHost* host = MakeHost();
    FloatTween silent;
    silent.set_duration(1.0f);
    EXPECT_FALSE(silent.HasTarget());
    silent.ApplyProgress(0.5f);
    scriptrt::ManagedObject* enumerator = TweenRunner<FloatTween>::Run(silent);
    EXPECT_FALSE(static_cast<scriptrt::CoroutineEnumerator*>(enumerator)->MoveNext());
    host->runner->StartTween(silent);
    Frame(kStep);
    EXPECT_TRUE(s_TweenHeard.empty());
    host->runner->StopTween(); // a finished enumerator is stopped like a running one
    host->runner->StopTween(); // and with none nothing happens
}

TEST_F(TweenRunnerTest, ColourModesTweenTheirChannelsOnly)
{
    TweenHost* host = MakeHost();
    struct Case
    {
        ColorTweenMode mode;
        std::string half;  // at progress 0.5
        std::string whole; // at progress 3, clamped to 1
    };
    const Case cases[] = {
        {ColorTweenMode::Alpha, "(1, 0, 0, 0.5)", "(1, 0, 0, 0)"},
        {ColorTweenMode::RGB, "(0.5, 0, 0.5, 1)", "(0, 0, 1, 1)"},
        {ColorTweenMode::All, "(0.5, 0, 0.5, 0.5)", "(0, 0, 1, 0)"},
        {static_cast<ColorTweenMode>(7), "(0.5, 0, 0.5, 0.5)", "(0, 0, 1, 0)"},
    };
    for (const Case& test : cases)
    {
        s_TweenHeard.clear();
        ColorTween tween;
        tween.set_startColor({1.0f, 0.0f, 0.0f, 1.0f});
        tween.set_targetColor({0.0f, 0.0f, 1.0f, 0.0f});
        tween.set_tweenMode(test.mode);
        tween.AddChangeListener(
            EventAction<Color>::Create(host, scriptrt::ClassGetMethodFromName(TweenHost::StaticClass(), "OnColor", 1)));
        tween.ApplyProgress(0.5f);
        tween.ApplyProgress(3.0f); // clamped
        EXPECT_EQ((Steps{test.half, test.whole}), s_TweenHeard) << static_cast<int>(test.mode);
    }
}

// A copy of a tween reports to the same event: the listener added to one is heard through the other.
TEST_F(TweenRunnerTest, CopiesOfATweenShareItsEvent)
{
    TweenHost* host = MakeHost();
    FloatTween tween = Tween(host, 0.0f, 10.0f, 1.0f);
    FloatTween copy = tween;
    tween.AddChangeListener(
        EventAction<float>::Create(host, scriptrt::ClassGetMethodFromName(TweenHost::StaticClass(), "OnValue", 1)));
    copy.ApplyProgress(0.5f);
    EXPECT_EQ((Steps{"5", "5"}), s_TweenHeard);
}

// Hosts destroyed while their tweens run leave no coroutine record behind once the runners that held
// their handles are gone and the collector has run.
TEST_F(TweenRunnerTest, HostsThatGoAwayLeaveNoCoroutineOnceTheirDroppedHandlesAreCollected)
{
    if (!scriptrt::CollectionEnabled())
        GTEST_SKIP() << "the heap only grows in this build";
    // What earlier tests left for the collector goes first, so that only these hosts' records count.
    const auto collect = []
    {
        scriptrt::CollectFull();
        scriptrt::RunPendingFinalizers();
    };
    collect();
    const int32_t live = Coroutine::GetLiveCount();
    StartTweensOnHostsThatGoAway(8);
    Frame(kStep);
    for (int i = 0; i < 3 && Coroutine::GetLiveCount() != live; ++i)
        collect();
    EXPECT_EQ(live, Coroutine::GetLiveCount());
    EXPECT_EQ((Steps{"0.04", "0.04", "0.04", "0.04", "0.04", "0.04", "0.04", "0.04"}), s_TweenHeard);
}
} // namespace tweenrunnertests
