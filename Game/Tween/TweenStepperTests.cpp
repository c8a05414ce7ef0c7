// The stepper that runs every tween's frame hooks: launch order, paused and inactive tweens skipped,
// tweens ended, destroyed or launched in the middle of a walk, and the table's changes (handlers and a
// look target named or dropped mid-tween) seen at the next step.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Game/Tween/TweenStepper.h"
#include "Game/Tween/TweenTestSupport.h"

namespace tweensteppertests
{
using Game::TweenEngine;
using tweentestsupport::s_TweenProbe;
using VantoEngine::GameObject;

// What the handlers heard, in order: "start", "update <x>", "complete".
std::vector<std::string> s_StepperHandlerCalls;

// A behaviour with the handlers the tables name.
class TweenStepperHandlers final : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(TweenStepperHandlers)
public:
    void OnBegan() { s_StepperHandlerCalls.push_back("start"); }
    void OnStepped(scriptrt::ManagedObject* value)
    {
        const float x = *static_cast<const float*>(scriptrt::ObjectUnbox(value));
        s_StepperHandlerCalls.push_back("update " + std::to_string(static_cast<int>(x)));
    }
    void OnDone() { s_StepperHandlerCalls.push_back("complete"); }
    // Stops the tweens of its object from inside their update handler.
    void OnSteppedStop(scriptrt::ManagedObject*)
    {
        s_StepperHandlerCalls.push_back("stop");
        TweenEngine::Stop(get_gameObject());
    }
};

SCRIPTRT_CLASS(TweenStepperHandlers, "Game.dll", "GameTests", "TweenStepperHandlers", VantoEngine::NovaBehaviour)
{
    using Self = TweenStepperHandlers;
    c.AddMethod<&Self::OnBegan>("OnBegan");
    c.AddMethod<&Self::OnStepped>("OnStepped");
    c.AddMethod<&Self::OnDone>("OnDone");
    c.AddMethod<&Self::OnSteppedStop>("OnSteppedStop");
}

class TweenStepperTest : public tweentestsupport::TweenEngineTest
{
protected:
    void SetUp() override
    {
        TweenEngineTest::SetUp();
        BindProbeEverywhere();
        s_StepperHandlerCalls.clear();
    }
    void TearDown() override
    {
        TweenEngineTest::TearDown();
        s_StepperHandlerCalls.clear();
    }

    // A linear move to x = 10 over `time` seconds (the probe writes the eased x).
    static scriptrt::Hashtable* Move(float time)
    {
        return Table({{"type", Text("move")},
                      {"method", Text("to")},
                      {"position", Boxed(VantoEngine::Vector3{10.0f, 0.0f, 0.0f})},
                      {"time", Boxed(time)},
                      {"ease", Text("linear")}});
    }
    static void Put(scriptrt::Hashtable* table, const char* key, scriptrt::ManagedObject* value)
    {
        table->AddEntry(scriptrt::StringNew(key), value, true);
    }
    static size_t StepsOf(const TweenEngine* tween)
    {
        size_t steps = 0;
        for (const TweenEngine* by : s_TweenProbe.appliedBy)
            steps += by == tween ? 1 : 0;
        return steps;
    }
    // The x of each step's value, as the probe writes it, handed to the update handler.
    static void HandThePositionOn(scriptrt::Hashtable* table)
    {
        s_TweenProbe.onApply = [table](TweenEngine& tween)
        { Put(table, "on_update_params", Boxed(tween.cachedTransform->get_position().x)); };
    }
};

TEST_F(TweenStepperTest, TweensStepInLaunchOrderAndPausedOrInactiveOnesWaitWhereTheyWere)
{
    GameObject* first = MakeObject("First");
    GameObject* second = MakeObject("Second");
    GameObject* third = MakeObject("Third");
    TweenEngine* a = Launch(first, Move(2.0f));
    TweenEngine* b = Launch(second, Move(2.0f));
    TweenEngine* c = Launch(third, Move(2.0f));
    TweenFrame();
    ASSERT_EQ((std::vector<TweenEngine*>{a, b, c}), s_TweenProbe.appliedBy);

    TweenEngine::Pause(second);
    third->SetActive(false);
    TweenFrames(2);
    EXPECT_EQ(3u, StepsOf(a));
    EXPECT_EQ(1u, StepsOf(b));
    EXPECT_EQ(1u, StepsOf(c));
    EXPECT_EQ(0.0f, X(third));

    TweenEngine::Resume(second);
    third->SetActive(true);
    s_TweenProbe.applied.clear();
    TweenFrame();
    // Each goes on from the percentage it had reached, with no time counted for the wait.
    EXPECT_EQ((std::vector<float>{0.375f, 0.125f, 0.125f}), s_TweenProbe.applied);
}

TEST_F(TweenStepperTest, AStepThatDestroysTheNextTweensObjectOrLaunchesATweenLeavesTheRestOfTheWalkSteppingOnce)
{
    GameObject* first = MakeObject("First");
    GameObject* second = MakeObject("Second");
    GameObject* third = MakeObject("Third");
    GameObject* late = MakeObject("Late");
    TweenEngine* a = Launch(first, Move(2.0f));
    TweenEngine* b = Launch(second, Move(2.0f));
    TweenEngine* c = Launch(third, Move(2.0f));
    TweenFrame();
    TweenEngine* launched = nullptr;
    s_TweenProbe.onApply = [&](TweenEngine& tween)
    {
        if (&tween != a || launched != nullptr)
            return;
        VantoEngine::Object::DestroyImmediate(second);
        launched = Launch(late, Move(2.0f));
    };
    s_TweenProbe.appliedBy.clear();
    TweenFrame();
    // The destroyed one is skipped, the one after it steps, the new one waits for its start.
    EXPECT_EQ((std::vector<TweenEngine*>{a, c}), s_TweenProbe.appliedBy);
    EXPECT_FALSE(Alive(b));
    ASSERT_NE(nullptr, launched);

    s_TweenProbe.appliedBy.clear();
    TweenFrames(2);
    EXPECT_EQ((std::vector<TweenEngine*>{a, c, launched, a, c, launched}), s_TweenProbe.appliedBy);
    EXPECT_EQ(3, RegistryCount());
}

// A walk long enough to fetch ahead (thousands of tweens) whose first step ends the rest: destroying
// the stepper empties its list under the walk, which stops there; destroying the objects of the tweens a
// few places on leaves holes the walk skips.
TEST_F(TweenStepperTest, ALongWalkWhoseFirstStepEmptiesOrHolesTheListStopsOrSkipsCleanly)
{
    constexpr int kTweens = 5000;
    std::vector<GameObject*> objects;
    std::vector<TweenEngine*> tweens;
    for (int i = 0; i < kTweens; ++i)
    {
        objects.push_back(MakeObject("Moved"));
        tweens.push_back(Launch(objects.back(), Move(2.0f)));
    }
    TweenFrame();
    ASSERT_EQ(static_cast<size_t>(kTweens), s_TweenProbe.appliedBy.size());

    s_TweenProbe.onApply = [&](TweenEngine& tween)
    {
        if (&tween != tweens[0])
            return;
        for (int i = 1; i <= 10; ++i)
            VantoEngine::Object::DestroyImmediate(objects[static_cast<size_t>(i)]);
    };
    s_TweenProbe.appliedBy.clear();
    TweenFrame();
    ASSERT_EQ(static_cast<size_t>(kTweens - 10), s_TweenProbe.appliedBy.size()) << "the ten destroyed are skipped";
    EXPECT_EQ(tweens[0], s_TweenProbe.appliedBy[0]);
    EXPECT_EQ(tweens[11], s_TweenProbe.appliedBy[1]);

    s_TweenProbe.onApply = [&](TweenEngine& tween)
    {
        if (&tween != tweens[0])
            return;
        scriptrt::TypedArray<Game::TweenStepper*>* steppers =
            VantoEngine::Object::FindObjectsOfType<Game::TweenStepper>();
        for (size_t i = 0; i < steppers->Length(); ++i)
            VantoEngine::Object::DestroyImmediate((*steppers)[i]->get_gameObject());
    };
    s_TweenProbe.appliedBy.clear();
    TweenFrame();
    EXPECT_EQ((std::vector<TweenEngine*>{tweens[0]}), s_TweenProbe.appliedBy) << "the emptied list ends the walk";
}

TEST_F(TweenStepperTest, HandlersAreCalledInOrderWithTheirArgumentsAndAreSeenOrDroppedMidTween)
{
    GameObject* object = MakeObject();
    object->AddComponent<TweenStepperHandlers>();
    scriptrt::Hashtable* table = Move(0.5f);
    Put(table, "on_start", Text("OnBegan"));
    Put(table, "on_complete", Text("OnDone"));
    HandThePositionOn(table);
    Launch(object, table);
    TweenFrame(); // starts, steps at 0
    Put(table, "on_update", Text("OnStepped"));
    TweenFrame(); // steps at 0.5: x = 5
    table->RemoveEntry(scriptrt::StringNew("on_update"));
    TweenFrame(); // completes at 1, without the update handler
    TweenFrame();
    EXPECT_EQ((std::vector<std::string>{"start", "update 5", "complete"}), s_StepperHandlerCalls);
    EXPECT_EQ(0, RegistryCount());
}

TEST_F(TweenStepperTest, AChildsCopyCallsNoHandlerEvenWhenItsTableNamesOneLater)
{
    GameObject* object = MakeObject();
    object->AddComponent<TweenStepperHandlers>();
    scriptrt::Hashtable* table = Move(1.0f);
    Put(table, "on_update", Text("OnStepped"));
    HandThePositionOn(table);
    Launch(object, table);
    TweenFrame(); // x = 0
    Put(table, "is_child", Boxed(true));
    TweenFrames(2);
    table->RemoveEntry(scriptrt::StringNew("is_child"));
    TweenFrame(); // x = 7.5
    EXPECT_EQ((std::vector<std::string>{"update 0", "update 7"}), s_StepperHandlerCalls);
}

TEST_F(TweenStepperTest, AnUpdateHandlerThatStopsItsOwnTweenEndsItWithoutAnotherStep)
{
    GameObject* object = MakeObject();
    object->AddComponent<TweenStepperHandlers>();
    GameObject* other = MakeObject("Other");
    scriptrt::Hashtable* table = Move(2.0f);
    Put(table, "on_update", Text("OnSteppedStop"));
    Put(table, "on_update_params", Boxed(0.0f));
    TweenEngine* stopping = Launch(object, table);
    TweenEngine* goingOn = Launch(other, Move(2.0f));
    TweenFrame();
    EXPECT_EQ((std::vector<std::string>{"stop"}), s_StepperHandlerCalls);
    EXPECT_TRUE(stopping->isDisposed);
    TweenFrames(2);
    EXPECT_FALSE(Alive(stopping));
    EXPECT_EQ(1u, StepsOf(stopping));
    EXPECT_EQ(3u, StepsOf(goingOn));
    EXPECT_EQ(1, RegistryCount());
}

TEST_F(TweenStepperTest, ALookTargetNamedMidTweenTurnsTheObjectFromTheNextLateStep)
{
    GameObject* object = MakeObject();
    scriptrt::Hashtable* table = Move(2.0f);
    Launch(object, table);
    TweenFrames(2);
    const VantoEngine::Quaternion unturned = TransformOf(object)->get_rotation();
    Put(table, "look_target", Boxed(VantoEngine::Vector3{0.0f, 0.0f, -50.0f}));
    TweenFrame();
    const VantoEngine::Quaternion turned = TransformOf(object)->get_rotation();
    EXPECT_GT(std::fabs(turned.y - unturned.y) + std::fabs(turned.w - unturned.w), 0.01f);
    table->RemoveEntry(scriptrt::StringNew("look_target"));
    TweenFrame();
    EXPECT_EQ(turned.y, TransformOf(object)->get_rotation().y);
    EXPECT_EQ(turned.w, TransformOf(object)->get_rotation().w);
}

// The late steps stop walking while no tween faces a target and no table changes; a tween that joins
// with a look target in a table that needs no writing (it holds its id and target) still turns.
TEST_F(TweenStepperTest, ATweenJoiningWithALookTargetTurnsAlthoughTheLateStepsHadNothingToDo)
{
    Launch(MakeObject(), Move(2.0f));
    GameObject* looker = MakeObject("Looker");
    scriptrt::Hashtable* table = Move(2.0f);
    Put(table, "look_target", Boxed(VantoEngine::Vector3{0.0f, 0.0f, -50.0f}));
    Put(table, "id", TweenEngine::GenerateId());
    Put(table, "target", looker);
    TweenFrames(2);
    const VantoEngine::Quaternion unturned = TransformOf(looker)->get_rotation();
    Launch(looker, table);
    TweenFrames(2);
    const VantoEngine::Quaternion turned = TransformOf(looker)->get_rotation();
    EXPECT_GT(std::fabs(turned.y - unturned.y) + std::fabs(turned.w - unturned.w), 0.01f);
}
} // namespace tweensteppertests
