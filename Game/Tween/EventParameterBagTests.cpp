// Tween events playing on the engine: the start at start-up, the delay on scaled game time, stops and
// replays by internal name, the engine entry of each kind, paths given by name, finding an event by its
// name, the start routine as a coroutine, the editor icon, and a screen that plays a panel's event on an
// instantiated prefab.

#include <gtest/gtest.h>

#include <initializer_list>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Game/Data/Keys.h"
#include "Game/Tween/EventParameterBag.h"
#include "Game/Tween/TweenPath.h"
#include "Game/Tween/TweenTestSupport.h"
#include "ScriptingAPI/Core/YieldInstructions.h"
#include "ScriptingAPI/Settings/Time.h"
#include "Shims/ScriptRuntime/Coroutine.h"
#include "Testing/LogCapture.h"

namespace
{
// A screen that plays the event of its panel by name when it starts.
class EventPlayingScreen final : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(EventPlayingScreen)
public:
    // Start uses both fields without a check, so they have to be set before the first frame after
    // the screen is made.
    VantoEngine::GameObject* panel = nullptr;
    scriptrt::String* eventName = nullptr;

    // FindByName raises an ArgumentException when no event has the name, so its result is used
    // without a null test.
    void Start() { Game::EventParameterBag::FindByName(panel, eventName)->Play(); }
};
} // namespace

SCRIPTRT_CLASS(EventPlayingScreen, "Game.dll", "GameTests", "EventPlayingScreen", VantoEngine::NovaBehaviour)
{
    using Self = EventPlayingScreen;
    // The last test sets the fields directly and leaves the call of Start to the frame loop, so
    // the screen goes through the same start-up as the events.
    c.AddField("panel", &Self::panel);
    c.AddField("eventName", &Self::eventName);
    c.AddMethod<&Self::Start>("Start");
}

namespace eventparameterbagtests
{
using Game::EventParameterBag;
using Game::TweenKind;
using gametestsupport::RaisedBy;
using gametestsupport::Utf8;
using tweentestsupport::SameVector;
using VantoEngine::GameObject;
using VantoEngine::Vector3;

class EventParameterBagTest : public tweentestsupport::TweenFamilyTest
{
protected:
    // The fields are set after AddComponent but before a frame runs, which is early enough because
    // start-up happens in the first frame. Tests that call Play themselves pass false for
    // autoPlay; otherwise start-up would add a start of its own and upset their counts.
    EventParameterBag* MakeEvent(GameObject* object, const char* tweenName, TweenKind kind = TweenKind::MoveTo,
                                 bool autoPlay = true)
    {
        auto* event = object->AddComponent<EventParameterBag>();
        event->tweenName = scriptrt::StringNew(tweenName);
        event->kind = kind;
        event->autoPlay = autoPlay;
        return event;
    }
    // Builds a fresh map per call and hands it over whole, so values from an earlier call are not
    // merged in. The pairs are added in the order written, which the path test uses when it reads
    // value slot 0 to get its "path" entry. A null value makes SetValues raise.
    static void SetValues(EventParameterBag* event,
                          std::initializer_list<std::pair<const char*, scriptrt::ManagedObject*>> entries)
    {
        EventParameterBag::ValueMap* map = EventParameterBag::ValueMap::New();
        for (const auto& [name, value] : entries)
            map->AddEntry(scriptrt::StringNew(name), value, false);
        event->SetValues(map);
    }
    // A newly started tween's table goes to the front of the registry, so index 0 is the latest
    // start even while older tweens run. Callers first assert that a table exists, because the
    // index is not checked here.
    static scriptrt::Hashtable* Newest() { return Game::TweenRegistry::Tables()[0]; }
    // The cast is unchecked, so the key has to be one that holds a string, such as "name" or
    // "type"; a key such as "time" holds a boxed float.
    static std::string TextIn(scriptrt::Hashtable* table, const char* key)
    {
        return Utf8(static_cast<scriptrt::String*>(table->Get(scriptrt::StringNew(key))));
    }
    // Gathering the keys in a sorted set makes the comparison independent of the order in which
    // the event and the engine entry added them.
    static std::set<std::string> KeysOf(scriptrt::Hashtable* table)
    {
        std::set<std::string> keys;
        for (int32_t i = 0; i < table->Count(); ++i)
            keys.insert(Utf8(table->keySlots->At<scriptrt::String*>(static_cast<size_t>(i))));
        return keys;
    }
    // The registry's tables that carry the name, as the stop by name finds them.
    static int32_t TablesNamed(scriptrt::String* name)
    {
        // Names are compared as UTF-8 text, not by reference, so a string kept from before a
        // replay still finds its table, or shows that it is gone.
        int32_t count = 0;
        for (int32_t i = 0; i < RegistryCount(); ++i)
            count += TextIn(Game::TweenRegistry::Tables()[i], "name") == Utf8(name) ? 1 : 0;
        return count;
    }
};

TEST_F(EventParameterBagTest, ANewEventPlaysMoveToAtStartUpWithOnlyItsInternalName)
{
    GameObject* object = MakeObject();
    EventParameterBag* event = object->AddComponent<EventParameterBag>();
    EXPECT_TRUE(event->autoPlay);
    EXPECT_EQ(TweenKind::MoveTo, event->kind);
    EXPECT_EQ("", Utf8(event->tweenName));
    EXPECT_NE(nullptr, event->tweenName) << "the empty text, not none";
    event->tweenName = scriptrt::StringNew("Show");
    // Adding the component and naming it starts nothing; the start waits for the frame that runs
    // start-up. The name can therefore still be set here and end up in the internal name.
    EXPECT_EQ(0, RegistryCount());

    TweenFrame();
    ASSERT_EQ(1, RegistryCount()) << "no delay: started on the first frame";
    scriptrt::Hashtable* table = Newest();
    EXPECT_EQ((std::set<std::string>{"name", "id", "target", "type", "method"}), KeysOf(table))
        << "the entry adds its id, target, type and method to the event's name";
    const std::string name = TextIn(table, "name");
    EXPECT_EQ(Utf8(event->internalName), name);
    EXPECT_EQ("Show#", name.substr(0, 5));
    // The internal name is the tween name, a '#' and 36 further characters: "Show#" is 5 long,
    // which gives 41. The tail sets apart two starts of the same event, as the replay test below
    // shows.
    EXPECT_EQ(5u + 36u, name.size());
    EXPECT_EQ("move", TextIn(table, "type"));
    EXPECT_EQ("to", TextIn(table, "method"));
}

// The delay is game time: at twice the speed the event starts after half the frames.
TEST_F(EventParameterBagTest, TheDelayWaitsItsSecondsOfScaledGameTime)
{
    for (const float timeScale : {1.0f, 2.0f})
    {
        m_Time.SetTimeScale(timeScale);
        // The tween started at the previous speed is still registered. Without this reset the loop
        // below would see a count of 1 and end before the new event had waited at all.
        Game::TweenRegistry::Tables().Clear();
        EventParameterBag* event = MakeEvent(MakeObject(), "Later");
        event->delay = 1.5f;
        TweenFrame();
        // The clock is read after the frame that runs start-up, since the delay begins there and
        // not when the component is made.
        const float playedAt = VantoEngine::Time::get_time();
        int frames = 0;
        // The limit of 40 frames ends the loop if the event fails to start; the assertion after it
        // then reports the speed concerned.
        while (RegistryCount() == 0 && frames < 40)
        {
            TweenFrame();
            ++frames;
        }
        ASSERT_EQ(1, RegistryCount()) << timeScale;
        const float waited = VantoEngine::Time::get_time() - playedAt;
        EXPECT_GE(waited, 1.5f) << timeScale;
        // A wait can end only on a frame, so the start may come a little after the delay has
        // passed. The allowance grows with the speed: at most 1.75 s at speed 1 and 2.0 s at speed
        // 2.
        EXPECT_LE(waited, 1.5f + 0.25f * timeScale) << timeScale;
    }
}

TEST_F(EventParameterBagTest, AStopDuringTheDelayStartsNothing)
{
    EventParameterBag* event = MakeEvent(MakeObject(), "Cancelled");
    event->delay = 1.0f;
    // This frame runs start-up, which begins the one-second wait; the stop then falls inside the
    // delay.
    TweenFrame();
    event->Stop();
    // The extra frames give the delay time to run out, so a start that survived the stop would
    // show up in the registry.
    TweenFrames(8);
    EXPECT_EQ(0, RegistryCount());
    EXPECT_TRUE(event->stopped);
    // The internal name is made when a tween starts, and here none did.
    EXPECT_EQ("", Utf8(event->internalName));
}

// A later Play does not revive the start that the stop cancelled: only the new start takes its step.
TEST_F(EventParameterBagTest, AStopDuringTheDelayStaysInForceWhenPlayFollows)
{
    GameObject* once = MakeObject("Once");
    GameObject* replayed = MakeObject("Replayed");
    // The object "once" is the measure: it plays one time and then also lives through the extra
    // frame that "replayed" uses for its stop.
    for (GameObject* object : {once, replayed})
    {
        // A MoveUpdate start moves the object by one step and registers no tween, so the distance
        // travelled counts the starts. A cancelled start that came back would add a second step
        // and carry "replayed" further than "once".
        EventParameterBag* event = MakeEvent(object, "Step", TweenKind::MoveUpdate, false);
        SetValues(event, {{"position", Boxed(Vector3{10, 0, 0})}});
        event->delay = 0.5f;
        event->Play();
        if (object == replayed)
        {
            TweenFrame();
            event->Stop();
            event->Play();
        }
    }
    TweenFrames(4);
    // Without this check the equality below would also hold if neither object had moved, as 0
    // equals 0.
    EXPECT_GT(X(once), 0.0f);
    EXPECT_EQ(X(once), X(replayed)) << "one step toward the target, not two";
}

TEST_F(EventParameterBagTest, PlayAfterTheStartStopsTheRunningTweenAndStartsOneUnderANewName)
{
    GameObject* object = MakeObject();
    EventParameterBag* event = MakeEvent(object, "Pulse");
    SetValues(event, {{"position", Boxed(Vector3{4, 0, 0})}, {"time", Boxed(2.0f)}});
    // The first frame starts the tween, and its two seconds leave it running after the second, so
    // Play has something to stop.
    TweenFrames(2);
    // Play gives the event a new name string, so the old one is kept here to look up the tween it
    // belonged to.
    scriptrt::String* first = event->internalName;
    ASSERT_EQ(1, TablesNamed(first));

    // The event has no delay, so the stop and the new start both happen inside this call and can
    // be checked without running a frame.
    event->Play();
    EXPECT_EQ(0, TablesNamed(first)) << "stopped by its internal name";
    EXPECT_FALSE(scriptrt::StringEquals(first, event->internalName));
    EXPECT_EQ(1, TablesNamed(event->internalName));
    // Play stops the earlier tween on its way, yet it has to leave the flag clear, because the
    // event is running again.
    EXPECT_FALSE(event->stopped);
}

// Both starts happen, each taking its step of a per-frame move; of two running moves the engine's conflict
// rule keeps the newer, which is the one the event remembers.
TEST_F(EventParameterBagTest, PlayTwiceWithinTheDelayStartsTwiceAndTheEventRemembersTheLater)
{
    GameObject* once = MakeObject("Once");
    GameObject* twice = MakeObject("Twice");
    // One object plays once and the other twice with equal values and delay, so any difference in
    // X comes from the second start.
    for (GameObject* object : {once, twice})
    {
        EventParameterBag* event = MakeEvent(object, "Step", TweenKind::MoveUpdate, false);
        SetValues(event, {{"position", Boxed(Vector3{10, 0, 0})}});
        event->delay = 0.5f;
        event->Play();
        if (object == twice)
            event->Play();
        EXPECT_EQ(nullptr, event->internalName) << "nothing started yet, so nothing to stop";
    }
    TweenFrames(4);
    EXPECT_GT(X(once), 0.0f);
    EXPECT_GT(X(twice), X(once)) << "two steps toward the target";

    // This time the kind registers a tween, and its five seconds outlast the four frames. The
    // survivor of the two starts is therefore still in the registry and its name can be compared
    // with the event's.
    EventParameterBag* event = MakeEvent(MakeObject(), "Twice", TweenKind::MoveBy, false);
    SetValues(event, {{"amount", Boxed(Vector3{1, 0, 0})}, {"time", Boxed(5.0f)}});
    event->delay = 0.5f;
    event->Play();
    event->Play();
    TweenFrames(4);
    ASSERT_EQ(1, RegistryCount());
    EXPECT_EQ(TextIn(Newest(), "name"), Utf8(event->internalName));
}

// Each kind reaches the engine entry of its name: the type and method that entry writes.
TEST_F(EventParameterBagTest, EachKindStartsItsEngineEntry)
{
    struct Row
    {
        TweenKind kind;
        const char* type;
        const char* method;
    };
    // The rows cover 27 of the 36 kinds; the seven update kinds and the two camera fades are left
    // out. From and To kinds mostly share a row's texts: ColorFrom, ColorTo, FadeFrom and FadeTo
    // all give "color" and "to". The look kinds differ, with "rotate" for LookFrom and "face" for
    // LookTo.
    const std::vector<Row> rows = {
        {TweenKind::AudioFrom, "audio", "to"},
        {TweenKind::AudioTo, "audio", "to"},
        {TweenKind::ColorFrom, "color", "to"},
        {TweenKind::ColorTo, "color", "to"},
        {TweenKind::FadeFrom, "color", "to"},
        {TweenKind::FadeTo, "color", "to"},
        {TweenKind::LookFrom, "rotate", "to"},
        {TweenKind::LookTo, "face", "to"},
        {TweenKind::MoveAdd, "move", "add"},
        {TweenKind::MoveBy, "move", "by"},
        {TweenKind::MoveFrom, "move", "to"},
        {TweenKind::MoveTo, "move", "to"},
        {TweenKind::PunchPosition, "jolt", "position"},
        {TweenKind::PunchRotation, "jolt", "rotation"},
        {TweenKind::PunchScale, "jolt", "scale"},
        {TweenKind::RotateAdd, "rotate", "add"},
        {TweenKind::RotateBy, "rotate", "by"},
        {TweenKind::RotateFrom, "rotate", "to"},
        {TweenKind::RotateTo, "rotate", "to"},
        {TweenKind::ScaleAdd, "scale", "add"},
        {TweenKind::ScaleBy, "scale", "by"},
        {TweenKind::ScaleFrom, "scale", "to"},
        {TweenKind::ScaleTo, "scale", "to"},
        {TweenKind::ShakePosition, "shake", "position"},
        {TweenKind::ShakeRotation, "shake", "rotation"},
        {TweenKind::ShakeScale, "shake", "scale"},
        {TweenKind::PlayClip, "play_clip", ""},
    };
    for (const Row& row : rows)
    {
        // A fresh object per row, named after its kind, keeps a tween of one row from meeting that
        // of another on the same object.
        GameObject* object = MakeObject(Game::kTweenKindNames[static_cast<int>(row.kind)]);
        // The source is added whatever the kind, so the audio rows have one to work on without a
        // case of their own.
        AddAudioSource(object);
        EventParameterBag* event = MakeEvent(object, "Kind", row.kind, false);
        // The look kinds are given a point to look at and PlayClip a clip; the other rows start
        // without a single value.
        if (row.kind == TweenKind::LookFrom || row.kind == TweenKind::LookTo)
            SetValues(event, {{"look_target", Boxed(Vector3{0, 0, 5})}});
        if (row.kind == TweenKind::PlayClip)
            SetValues(event, {{"audio_clip", FakeClip(1.0f)}});
        event->Play();
        // Finding the table by the event's own internal name comes first, so that a failed start
        // ends the test before Newest reads the registry.
        ASSERT_EQ(1, TablesNamed(event->internalName)) << Game::kTweenKindNames[static_cast<int>(row.kind)];
        EXPECT_EQ(row.type, TextIn(Newest(), "type")) << Game::kTweenKindNames[static_cast<int>(row.kind)];
        EXPECT_EQ(row.method, TextIn(Newest(), "method")) << Game::kTweenKindNames[static_cast<int>(row.kind)];
        // Ends the row's tween so that the next row does not start beside it.
        Game::TweenEngine::Stop(object);
    }
}

// The update kinds take one step of the engine's approach functions; the screen fades take no object.
TEST_F(EventParameterBagTest, UpdateKindsStepTowardTheirTargetAndCameraFadesNeedNoObject)
{
    GameObject* object = MakeObject();
    EventParameterBag* event = MakeEvent(object, "Follow", TweenKind::MoveUpdate, false);
    SetValues(event, {{"position", Boxed(Vector3{10, 0, 0})}, {"time", Boxed(1.0f)}});
    TweenFrame(); // a frame's delta time for the step
    event->Play();
    EXPECT_GT(X(object), 0.0f);
    // Staying short of 10 shows a single step: the target is approached, not jumped to, even
    // though Play was called just once.
    EXPECT_LT(X(object), 10.0f);
    EXPECT_EQ(0, RegistryCount()) << "an approach function starts no tween";

    // The capture begins after the move, so the count below covers the fade alone.
    LogCapture log;
    EventParameterBag* fade = MakeEvent(MakeObject(), "Fade", TweenKind::CameraFadeTo, false);
    fade->Play();
    EXPECT_EQ(1u, Logged(log, Game::Keys::kTweenWithoutScreenFadeText)) << "the screen fade's own entry ran";
}

TEST_F(EventParameterBagTest, APathNamedAtTheStartBecomesThePathsPointsAndAnUnknownNameNone)
{
    const std::string harbour = UniquePathName("Harbour");
    Game::TweenPath* path = MakePath(harbour, {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}});
    EventParameterBag* event = MakeEvent(MakeObject(), "Sail", TweenKind::MoveTo, false);
    SetValues(event, {{"path", scriptrt::StringNew(harbour.c_str())}, {"time", Boxed(2.0f)}});
    event->Play();
    ASSERT_EQ(1, RegistryCount());
    // The entry keeps the points the event handed over; the path itself is not handed out.
    auto* points = static_cast<scriptrt::TypedArray<Vector3>*>(Newest()->Get(scriptrt::StringNew("path")));
    // The cast above is unchecked, so the class has to be confirmed before the length and the
    // points are read through it.
    ASSERT_EQ(scriptrt::ClassFor<scriptrt::TypedArray<Vector3>*>(), scriptrt::ObjectGetClass(points));
    ASSERT_EQ(3u, points->Length());
    EXPECT_TRUE(SameVector(Vector3{2, 2, 0}, (*points)[2]));
    (*points)[2] = Vector3{9, 9, 9};
    // The write of (9, 9, 9) went to the tween's array. Had the event handed over the path's own
    // array, the path's third node would have changed with it.
    EXPECT_TRUE(SameVector(Vector3{2, 2, 0}, (*path->nodes)[2]));
    // Slot 0 is "path", the first pair given to SetValues. A string there means the start put the
    // points into the tween's arguments without writing them back to the event.
    EXPECT_EQ(scriptrt::ClassFor<scriptrt::String*>(),
              scriptrt::ObjectGetClass(event->GetValues()->valueSlots->At<scriptrt::ManagedObject*>(0)))
        << "the event keeps the name";

    LogCapture log;
    EventParameterBag* lost = MakeEvent(MakeObject(), "Lost", TweenKind::MoveTo, false);
    SetValues(lost, {{"path", Text("NoSuchPath-bag")}, {"time", Boxed(2.0f)}});
    lost->Play();
    EXPECT_EQ(1u, LoggedStarting(log, Game::Keys::kTweenPathNotFoundText));
    // An unknown path name costs the event its path but not its start: the tween is registered
    // with the values that remain.
    ASSERT_EQ(1, TablesNamed(lost->internalName));
    // The "Sail" tween started first and has a path, so this check depends on Newest giving the
    // later table.
    EXPECT_EQ(nullptr, Newest()->FindValue(scriptrt::StringNew("path"))) << "no path argument at all";
}

// A map whose path holds nothing is refused by the store but kept as the map: the start then stops with
// its error before anything is started, as it does for a kind outside the table.
TEST_F(EventParameterBagTest, APathWithoutValueOrAKindOutsideTheTableStopsTheStart)
{
    LogCapture log;
    EventParameterBag* event = MakeEvent(MakeObject(), "Broken", TweenKind::MoveTo, false);
    // RaisedBy catches the exception and returns its text, so the test can go on to play the event
    // with the refused map.
    EXPECT_NE("", RaisedBy([&] { SetValues(event, {{"path", nullptr}}); }));
    event->Play();
    EXPECT_EQ(1u, LoggedStarting(log, "InvalidOperationException: Tween event \"Broken\": its path parameter holds no "
                                      "value, so no tween is started."));
    EXPECT_EQ(0, RegistryCount());
    // The failure comes before an internal name is made, so the event does not claim a tween that
    // was not started.
    EXPECT_EQ(nullptr, event->internalName);

    // Valid kinds run from 0 to 35, so 40 has no entry in the parameter table.
    EventParameterBag* unknown = MakeEvent(MakeObject(), "Unknown", static_cast<TweenKind>(40), false);
    unknown->Play();
    EXPECT_EQ(1u, LoggedStarting(log, "InvalidOperationException: Tween event of unknown tween kind 40."));
    EXPECT_EQ(0, RegistryCount());
}

TEST_F(EventParameterBagTest, FindByNameGivesTheFirstEventOfTheNameAndRaisesForNone)
{
    GameObject* panel = MakeObject("Panel");
    EventParameterBag* show = MakeEvent(panel, "Show", TweenKind::MoveTo, false);
    EventParameterBag* hide = MakeEvent(panel, "Hide", TweenKind::MoveTo, false);
    MakeEvent(panel, "Show", TweenKind::ScaleTo, false);
    EventParameterBag* unnamed = MakeEvent(panel, "", TweenKind::MoveTo, false);
    // MakeEvent builds its name from C text, so the null name has to be put in afterwards.
    unnamed->tweenName = nullptr;
    EXPECT_EQ(show, EventParameterBag::FindByName(panel, scriptrt::StringNew("Show")));
    EXPECT_EQ(hide, EventParameterBag::FindByName(panel, scriptrt::StringNew("Hide")));
    // A null name matches the event whose name is null and passes over those that have text.
    EXPECT_EQ(unnamed, EventParameterBag::FindByName(panel, nullptr));
    // The comparison respects case: "show" does not find "Show". The search also gets past the
    // event with the null name on its way to the error.
    EXPECT_EQ("ArgumentException: No tween event named \"show\" on the game object \"Panel\".",
              RaisedBy([panel] { EventParameterBag::FindByName(panel, scriptrt::StringNew("show")); }));
    // An object without events gives the same error as a wrong name, not a null result.
    GameObject* bare = MakeObject("Bare");
    EXPECT_EQ("ArgumentException: No tween event named \"Show\" on the game object \"Bare\".",
              RaisedBy([bare] { EventParameterBag::FindByName(bare, scriptrt::StringNew("Show")); }));
}

TEST_F(EventParameterBagTest, TheStartRoutineReportsItsWaitEndsWhenDisposedAndCannotBeReset)
{
    EventParameterBag* event = MakeEvent(MakeObject(), "Routine", TweenKind::MoveTo, false);
    event->delay = 2.0f;
    // The routine is stepped by hand here and not handed to the engine, so no frame or clock is
    // involved.
    auto* routine = static_cast<scriptrt::CoroutineEnumerator*>(event->CreateStartRoutine());
    ASSERT_TRUE(routine->MoveNext());
    ASSERT_NE(nullptr, routine->GetCurrent());
    // The first step stops at the delay and yields the wait object; its class is checked, not its
    // length.
    EXPECT_EQ(VantoEngine::WaitForSeconds::StaticClass(), scriptrt::ObjectGetClass(routine->GetCurrent()));
    // The first 21 characters are the exception's class name, which leaves the message text open.
    EXPECT_EQ("NotSupportedException", RaisedBy([routine] { routine->Reset(); }).substr(0, 21));
    routine->Dispose();
    // Disposal at the wait ends the routine for good: the next step reports the end and does not
    // go on to start the tween.
    EXPECT_FALSE(routine->MoveNext());
    EXPECT_EQ(0, RegistryCount());
}

TEST_F(EventParameterBagTest, TheEditorIconIsDrawnAtTheObjectWhenItsFlagIsSet)
{
    // Recording has to be on before OnDrawGizmos is called, as the checks read the recorded icons.
    RecordGizmos();
    GameObject* object = MakeObject();
    TransformOf(object)->set_position(Vector3{1, 2, 3});
    EventParameterBag* event = MakeEvent(object, "Icon", TweenKind::MoveTo, false);
    event->OnDrawGizmos();
    ASSERT_EQ(1u, tweentestsupport::s_TweenGizmos.icons.size());
    EXPECT_TRUE(SameVector(Vector3{1, 2, 3}, tweentestsupport::s_TweenGizmos.icons[0].centre));
    EXPECT_EQ(Game::Keys::kTweenEventIconName, tweentestsupport::s_TweenGizmos.icons[0].name);
    EXPECT_TRUE(tweentestsupport::s_TweenGizmos.icons[0].allowScaling);
    event->gizmoIcon = false;
    event->OnDrawGizmos();
    // The count is still the one icon from the first call, so the second call drew nothing.
    EXPECT_EQ(1u, tweentestsupport::s_TweenGizmos.icons.size());
}

// A panel prefab carries its event in the scene's stored form; the copy a scene makes of it keeps that
// form, and a screen that starts plays the copy's event by name: the panel moves to its target in 0.5 s.
TEST_F(EventParameterBagTest, AScreenPlaysAPanelsEventByNameAndThePanelMovesToItsTarget)
{
    GameObject* target = MakeObject("Target");
    TransformOf(target)->set_position(Vector3{0, 3, 0});
    NovaBehaviour& prefabNative = MakePrefab(EventParameterBag::StaticClass(), "Panel", false);
    auto* prefab = static_cast<EventParameterBag*>(prefabNative.GetInstance());
    prefab->tweenName = scriptrt::StringNew("Show");
    // With autoPlay off the panel stays where it is until the screen asks for the event, so the
    // movement below proves the screen's call.
    prefab->autoPlay = false;
    // The position is given as a transform, not as a point, so the tween has to take its end (0,
    // 3, 0) from the target object.
    SetValues(prefab, {{"position", TransformOf(target)}, {"time", Boxed(0.5f)}});

    auto* panel = static_cast<GameObject*>(VantoEngine::Object::Instantiate(prefab->get_gameObject()));
    ASSERT_NE(nullptr, panel);
    panel->SetActive(true);
    auto* copied = panel->GetComponent<EventParameterBag>();
    ASSERT_NE(nullptr, copied);
    ASSERT_NE(prefab, copied);
    // With no map on the copy, Play has to rebuild the parameters from the stored arrays, here
    // with the target's transform at index 0.
    EXPECT_EQ(nullptr, copied->values) << "the copy has the stored form only";
    ASSERT_NE(nullptr, copied->transforms);
    ASSERT_EQ(1u, copied->transforms->Length());
    EXPECT_EQ(TransformOf(target), (*copied->transforms)[0]);

    auto* screen =
        static_cast<EventPlayingScreen*>(MakeBehaviour(EventPlayingScreen::StaticClass(), "Screen").GetInstance());
    // Set before the first TweenFrame, in which Start runs and uses them.
    screen->panel = panel;
    screen->eventName = scriptrt::StringNew("Show");
    std::vector<float> heights;
    float duration = 0.0f;
    for (int frame = 0; frame < 6; ++frame)
    {
        TweenFrame();
        heights.push_back(Position(panel).y);
        // The engine component may be absent in some frames, so the duration is noted whenever it
        // is there and kept for the check after the loop.
        if (auto* tween = panel->GetComponent<Game::TweenEngine>())
            duration = tween->duration;
    }
    EXPECT_EQ(0.5f, duration);
    EXPECT_TRUE(SameVector(Vector3{0, 3, 0}, Position(panel)));
    int between = 0;
    // Heights strictly between 0 and 3 are counted, which leaves out frames before the move and
    // frames at the target.
    for (float height : heights)
        between += height > 0.0f && height < 3.0f ? 1 : 0;
    EXPECT_GE(between, 1) << "the panel moved there over frames, not at once";
    EXPECT_TRUE(scriptrt::StringToUTF8(copied->internalName).starts_with("Show#"));
    // The copy comes from Instantiate and not from a helper of the fixture, so the test removes it
    // itself.
    VantoEngine::Object::DestroyImmediate(panel);
}
} // namespace eventparameterbagtests
