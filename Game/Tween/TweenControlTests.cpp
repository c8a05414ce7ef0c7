// Control of running tweens: a pause during the delay keeps what is left of it (once per pause), a
// resume goes on from there, a resume without a pause changes nothing; counts by type filter in any
// letter case; stops of everything, by name with its letter case, and of a subtree.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Tween/TweenTestSupport.h"

namespace tweencontroltests
{
using Game::TweenEngine;
using gametestsupport::RaisedBy;
using tweentestsupport::s_TweenProbe;
using VantoEngine::GameObject;

class TweenControlTest : public tweentestsupport::TweenEngineTest
{
protected:
    void SetUp() override
    {
        TweenEngineTest::SetUp();
        BindProbeEverywhere();
    }

    // A tween of the type and method, one second long, with the linear curve.
    static scriptrt::Hashtable* Tween(const char* type, const char* method, float delay = 0.0f,
                                      const char* tweenName = nullptr)
    {
        scriptrt::Hashtable* table = Table({{"type", Text(type)},
                                            {"method", Text(method)},
                                            {"time", Boxed(1.0f)},
                                            {"delay", Boxed(delay)},
                                            {"ease", Text("linear")}});
        if (tweenName != nullptr)
            table->AddEntry(scriptrt::StringNew("name"), Text(tweenName), true);
        return table;
    }

    // Frames until the tween's first step: how many passed without one.
    int FramesUntilFirstStep(const TweenEngine* tween, int limit)
    {
        for (int frame = 0; frame < limit; ++frame)
        {
            const size_t before = s_TweenProbe.applied.size();
            TweenFrame();
            for (size_t i = before; i < s_TweenProbe.applied.size(); ++i)
                if (s_TweenProbe.appliedBy[i] == tween)
                    return frame;
        }
        return limit;
    }

    static float Waited(const TweenEngine* tween) { return VantoEngine::Time::get_time() - tween->delayStartedAt; }
    static scriptrt::String* Name(const char* text) { return scriptrt::StringNew(text); }
};

TEST_F(TweenControlTest, APauseDuringTheDelayKeepsWhatIsLeftAndTheResumeWaitsJustThat)
{
    GameObject* object = MakeObject();
    TweenEngine* tween = Launch(object, Tween("move", "to", 4.0f));
    // The delay began in the first frame: after seven, 1.5 s of it have passed.
    TweenFrames(7);
    ASSERT_EQ(1.5f, Waited(tween));
    TweenEngine::Pause(object);
    EXPECT_EQ(2.5f, tween->delay);
    EXPECT_TRUE(tween->isPaused);
    EXPECT_FALSE(tween->get_enabled());
    // Paused far beyond the delay's end: nothing starts meanwhile.
    EXPECT_EQ(40, FramesUntilFirstStep(tween, 40));
    TweenEngine::Resume(object);
    EXPECT_FALSE(tween->isPaused);
    // 2.5 s are ten frames; the tween starts at the end of the tenth and steps in the eleventh.
    EXPECT_EQ(10, FramesUntilFirstStep(tween, 20));
    EXPECT_EQ(1, s_TweenProbe.preparations);
}

TEST_F(TweenControlTest, PausingTwiceTakesTheWaitOffTwiceAndPauseAllPausesOnceForEachOfAnObjectsEntries)
{
    GameObject* once = MakeObject("Twice");
    TweenEngine* single = Launch(once, Tween("move", "to", 4.0f));
    GameObject* both = MakeObject("Two tweens");
    TweenEngine* moving = Launch(both, Tween("move", "to", 4.0f));
    TweenEngine* scaling = Launch(both, Tween("scale", "to", 4.0f));
    TweenFrames(5);
    const float waited = Waited(single);
    ASSERT_EQ(1.0f, waited);
    TweenEngine::Pause(once);
    TweenEngine::Pause(once);
    EXPECT_EQ(4.0f - 2.0f * waited, single->delay);

    TweenEngine::Resume(once);
    TweenEngine::PauseAll(); // the registry holds two entries of `both` and one of `once`
    EXPECT_EQ(4.0f - 2.0f * waited, moving->delay);
    EXPECT_EQ(4.0f - 2.0f * waited, scaling->delay);
    EXPECT_TRUE(moving->isPaused);
    EXPECT_TRUE(scaling->isPaused);
}

// Pausing all pauses an object's tweens once per entry: two tweens 3 s into a 4 s delay lose 6 s of it.
// With nothing left to wait, the resume starts them in the next frame instead of never.
TEST_F(TweenControlTest, PausesThatTakeOffAllTheDelayLeftStartTheTweenOnTheResume)
{
    GameObject* object = MakeObject();
    TweenEngine* moving = Launch(object, Tween("move", "to", 4.0f));
    TweenEngine* scaling = Launch(object, Tween("scale", "to", 4.0f));
    TweenFrames(13);
    ASSERT_EQ(3.0f, Waited(moving));
    TweenEngine::PauseAll();
    EXPECT_EQ(-2.0f, moving->delay);
    EXPECT_EQ(-2.0f, scaling->delay);
    TweenFrames(4);
    EXPECT_EQ(0, s_TweenProbe.preparations) << "nothing starts while paused";
    TweenEngine::ResumeAll();
    EXPECT_EQ(1, FramesUntilFirstStep(moving, 10));
    EXPECT_EQ(2, s_TweenProbe.preparations);
    TweenFrames(5);
    EXPECT_FALSE(Alive(moving));
    EXPECT_FALSE(Alive(scaling));
    EXPECT_EQ(0, RegistryCount());
}

TEST_F(TweenControlTest, AResumeWithoutAPauseChangesNothing)
{
    GameObject* object = MakeObject();
    TweenEngine* tween = Launch(object, Tween("move", "to", 1.0f));
    TweenFrames(2);
    TweenEngine::Resume(object);
    TweenEngine::ResumeAll();
    EXPECT_FALSE(tween->delayResumed);
    EXPECT_EQ(1.0f, tween->delay);
    // The delay began in the first frame and 0.75 s of it are left: three frames without a step, then
    // the first, as without the resume.
    EXPECT_EQ(3, FramesUntilFirstStep(tween, 10));
}

TEST_F(TweenControlTest, APauseAfterTheDelayLeavesNoWaitForTheLoopsThatFollow)
{
    GameObject* object = MakeObject();
    scriptrt::Hashtable* table = Tween("move", "to", 0.5f);
    table->AddEntry(scriptrt::StringNew("loop"), Text("loop"), true);
    TweenEngine* tween = Launch(object, table);
    TweenFrames(4); // 0.5 s of delay passed, the tween running since
    TweenEngine::Pause(object);
    EXPECT_LE(tween->delay, 0.0f);
    TweenEngine::Resume(object);
    EXPECT_FALSE(tween->delayResumed);
    // Three more steps, then the completion, whose loop starts again at once: the next frame steps.
    TweenFrames(4);
    EXPECT_EQ(0, FramesUntilFirstStep(tween, 3));
}

TEST_F(TweenControlTest, TypeFiltersCountTheStartOfTypeAndMethodInAnyLetterCase)
{
    GameObject* object = MakeObject();
    for (const char* method : {"to", "by", "add"})
        Launch(object, Tween("move", method, 5.0f));
    Launch(object, Tween("scale", "to", 5.0f));
    Launch(MakeObject("Other"), Tween("move", "to", 5.0f));
    struct Case
    {
        const char* filter;
        int32_t onObject;
        int32_t inRegistry;
    };
    for (const Case& entry : {Case{"MOVE", 3, 4}, Case{"moveto", 1, 2}, Case{"movetoo", 0, 0}, Case{"MoveAdd", 1, 1},
                              Case{"", 4, 5}, Case{"scaleto", 1, 1}})
    {
        EXPECT_EQ(entry.onObject, TweenEngine::Count(object, Name(entry.filter))) << entry.filter;
        EXPECT_EQ(entry.inRegistry, TweenEngine::CountAllOfType(Name(entry.filter))) << entry.filter;
    }
    EXPECT_EQ(4, TweenEngine::Count(object));
    EXPECT_EQ(5, TweenEngine::CountAll());
    EXPECT_EQ("NullReferenceException", RaisedBy([&] { TweenEngine::Count(object, nullptr); }).substr(0, 22));
    EXPECT_EQ("NullReferenceException", RaisedBy([] { TweenEngine::Count(nullptr); }).substr(0, 22));
}

TEST_F(TweenControlTest, StopAllDisposesEveryTweenAndEmptiesTheRegistry)
{
    GameObject* first = MakeObject("A");
    GameObject* second = MakeObject("B");
    TweenEngine* tweens[] = {Launch(first, Tween("move", "to")), Launch(first, Tween("scale", "to")),
                             Launch(second, Tween("rotate", "to"))};
    TweenFrame();
    TweenEngine::StopAll();
    EXPECT_EQ(0, RegistryCount());
    EXPECT_EQ(0, TweenEngine::Count(first));
    TweenFrame();
    for (TweenEngine* tween : tweens)
        EXPECT_FALSE(Alive(tween));
}

TEST_F(TweenControlTest, StopNamedMatchesTheNameWithItsLetterCase)
{
    GameObject* object = MakeObject();
    TweenEngine* capital = Launch(object, Tween("move", "to", 0.0f, "Fade"));
    TweenEngine* lower = Launch(object, Tween("scale", "to", 0.0f, "fade"));
    TweenEngine* unnamed = Launch(object, Tween("rotate", "to"));
    TweenEngine::StopNamed(object, Name("fade"));
    EXPECT_FALSE(capital->isDisposed);
    EXPECT_TRUE(lower->isDisposed);
    EXPECT_FALSE(unnamed->isDisposed);
    // No name matches the tweens without one.
    TweenEngine::StopNamed(object, nullptr);
    EXPECT_TRUE(unnamed->isDisposed);
    EXPECT_FALSE(capital->isDisposed);
    EXPECT_EQ(1, RegistryCount());
}

TEST_F(TweenControlTest, TheChildrenVariantsReachTheWholeSubtreeAndTheOthersTheObjectAlone)
{
    GameObject* parent = MakeObject("Parent");
    GameObject* child = MakeObject("Child");
    GameObject* grandchild = MakeObject("Grandchild");
    TransformOf(child)->SetParent(TransformOf(parent));
    TransformOf(grandchild)->SetParent(TransformOf(child));
    TweenEngine* parentMove = Launch(parent, Tween("move", "to"));
    TweenEngine* childMove = Launch(child, Tween("move", "to"));
    TweenEngine* childScale = Launch(child, Tween("scale", "to"));
    TweenEngine* grandchildMove = Launch(grandchild, Tween("move", "to", 0.0f, "deep"));

    TweenEngine::Pause(parent, Name("move"), true);
    EXPECT_TRUE(parentMove->isPaused);
    EXPECT_TRUE(childMove->isPaused);
    EXPECT_FALSE(childScale->isPaused);
    EXPECT_TRUE(grandchildMove->isPaused);
    TweenEngine::Resume(parent, true);
    EXPECT_FALSE(childMove->isPaused);
    EXPECT_TRUE(childMove->get_enabled());

    TweenEngine::StopNamed(parent, Name("deep"));
    EXPECT_FALSE(grandchildMove->isDisposed) << "the parent alone";
    TweenEngine::StopNamed(parent, Name("deep"), true);
    EXPECT_TRUE(grandchildMove->isDisposed);
    TweenEngine::Stop(parent, Name("scale"), true);
    EXPECT_TRUE(childScale->isDisposed);
    EXPECT_FALSE(childMove->isDisposed);
    TweenEngine::Stop(parent);
    EXPECT_TRUE(parentMove->isDisposed);
    EXPECT_FALSE(childMove->isDisposed);
    TweenEngine::Stop(parent, true);
    EXPECT_TRUE(childMove->isDisposed);
    EXPECT_EQ(0, RegistryCount());
}

TEST_F(TweenControlTest, TheRegistryWideStopsByTypeAndByNameCopyTheTargetsFirst)
{
    GameObject* first = MakeObject("A");
    GameObject* second = MakeObject("B");
    TweenEngine* moveA = Launch(first, Tween("move", "to", 0.0f, "x"));
    TweenEngine* scaleA = Launch(first, Tween("scale", "to", 0.0f, "x"));
    TweenEngine* moveB = Launch(second, Tween("move", "by", 0.0f, "y"));
    TweenEngine::StopAllOfType(Name("move"));
    EXPECT_TRUE(moveA->isDisposed);
    EXPECT_TRUE(moveB->isDisposed);
    EXPECT_FALSE(scaleA->isDisposed);
    TweenEngine::StopAllNamed(Name("x"));
    EXPECT_TRUE(scaleA->isDisposed);
    EXPECT_EQ(0, RegistryCount());
}
} // namespace tweencontroltests
