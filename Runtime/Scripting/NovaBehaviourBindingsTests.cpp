/*
 * Calls the natives of NovaBehaviour and Coroutine the way managed code reaches them, by resolving
 * each one by name, and checks what they do to a real behaviour. A small set of managed classes
 * stands in for the engine's, with a script whose methods write to a shared trace. The fixture
 * builds the world, registers the natives and drives the clock by hand, so delayed calls and
 * coroutines advance only when a test asks for frames. Results are read from the trace, the
 * behaviour's coroutine list, the count of live records and the text of raised exceptions. Each
 * started coroutine must be both stopped and released, or the live count stays above its baseline.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/GameObjectTestSupport.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Scripting/BehaviourTestSupport.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/Coroutine.h"
#include "Runtime/Scripting/NativeBindings.h"
#include "Runtime/Scripting/NovaBehaviour.h"
#include "Runtime/Scripting/ScriptingAssemblies.h"
#include "Runtime/Scripting/ScriptingExceptionTestSupport.h"
#include "Runtime/Scripting/ScriptingReloadCallbacks.h"
#include "Runtime/Time/DelayedCallManager.h"
#include "Runtime/Time/TimeManager.h"
#include "Runtime/Time/TimeSinceStartup.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/Coroutine.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Testing/LogCapture.h"

namespace novabehaviourbindingstests
{
// Shared by the class registrations and the fixture's constructor; the two must name the same
// assembly.
constexpr const char* kAssembly = "NovaBehaviourBindingsTests.dll";
using scriptrt::Enumerator;
using scriptrt::ManagedObject;

// Also serves as the managed class of game objects, through the mapping in the fixture's
// constructor.
class EngineObject : public ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(EngineObject)
public:
    void* cachedPtr = nullptr;
};
class EngineNovaBehaviour : public EngineObject
{
    SCRIPTRT_MANAGED_CLASS(EngineNovaBehaviour)
};
// The base from which Coroutine inherits its private m_Ptr field, the one that holds the native
// record.
class PointerWrapper : public ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(PointerWrapper)
public:
    void* pointer = nullptr;
};
class CoroutineObject : public PointerWrapper
{
    SCRIPTRT_MANAGED_CLASS(CoroutineObject)
};

// Global to all scripts and tests, so the fixture clears it before each test. Its order is the
// order in which the methods and coroutine steps ran.
std::vector<std::string> s_Trace;

// Writes its name at every step and never ends by itself, so it stays listed until something stops
// it. The name is taken by value because the coroutine's frame outlives the caller's temporary
// string.
Enumerator Forever(std::string name)
{
    for (;;)
    {
        s_Trace.push_back(name);
        co_yield nullptr;
    }
}

// The script under test: one plain method for delayed calls, and two that return enumerators for
// coroutines started by name.
class Ticker : public EngineNovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(Ticker)
public:
    void Tick() { s_Trace.push_back("tick"); }
    ManagedObject* Loop() { return Forever("loop"); }
    // Shows whether the start's value arrived: "b" gives the trace entry "loop b", no value gives
    // "loop". The cast is unchecked, so only strings may be passed.
    ManagedObject* Labelled(ManagedObject* argument)
    {
        return Forever(argument != nullptr ? "loop " + scriptrt::StringToUTF8(static_cast<scriptrt::String*>(argument))
                                           : std::string("loop"));
    }
};

SCRIPTRT_CLASS(EngineObject, kAssembly, "VantoEngine", "Object", ManagedObject)
{
    c.AddField("m_CachedPtr", &EngineObject::cachedPtr, scriptrt::kFieldPrivate);
}
SCRIPTRT_CLASS(EngineNovaBehaviour, kAssembly, "VantoEngine", "NovaBehaviour", EngineObject) {}
SCRIPTRT_CLASS(PointerWrapper, kAssembly, "VantoEngine", "PointerWrapper", ManagedObject)
{
    c.AddField("m_Ptr", &PointerWrapper::pointer, scriptrt::kFieldPrivate);
}
SCRIPTRT_CLASS(CoroutineObject, kAssembly, "VantoEngine", "Coroutine", PointerWrapper) {}
SCRIPTRT_CLASS(Ticker, kAssembly, "Game", "Ticker", EngineNovaBehaviour)
{
    c.AddMethod<&Ticker::Tick>("Tick");
    // The C++ return type is a plain ManagedObject*, so the declared type is set by hand. A start
    // by name makes a coroutine only of a method declared to return an enumerator.
    c.AddMethod<&Ticker::Loop>("Loop").returnType = &scriptrt::IEnumerator::StaticClass()->byValue;
    c.AddMethod<&Ticker::Labelled>("Labelled").returnType = &scriptrt::IEnumerator::StaticClass()->byValue;
}

// The signature is the caller's claim and is not checked against the native. A name that does not
// resolve is reported here, but the test goes on with a null function.
template <class Signature> Signature* NovaBehaviourBindingsNative(const char* name)
{
    auto* function = reinterpret_cast<Signature*>(scriptrt::ResolveInternalCall(name));
    EXPECT_NE(nullptr, function) << name;
    return function;
}

// A null text becomes a null managed string, which lets the tests pass a null name.
ICallString NovaBehaviourBindingsText(const char* text)
{
    return ICallString(text != nullptr ? scriptrt::StringNew(text) : nullptr);
}

using SelfCall = void(ScriptingObject*);
using SelfQuery = bool(ScriptingObject*);
using NameCall = void(ScriptingObject*, ICallString);
using NameQuery = bool(ScriptingObject*, ICallString);
using ObjectCall = void(ScriptingObject*, ScriptingObject*);
using StartByEnumerator = ScriptingObject*(ScriptingObject*, ScriptingObject*);
using StartByName = ScriptingObject*(ScriptingObject*, ICallString, ScriptingObject*);

constexpr const char* kCannotStart = "System.ArgumentException: Coroutines can only be started from a NovaBehaviour";
constexpr const char* kCannotStop = "System.ArgumentException: Coroutines can only be stopped on a NovaBehaviour";
// The two null reference texts tell the cases apart: "(null)" comes from a missing argument, the
// empty one from a self without a usable behaviour.
constexpr const char* kNullArgument = "System.NullReferenceException: (null)";
constexpr const char* kNullSelf = "System.NullReferenceException: ";

class NovaBehaviourBindingsTest : public behaviourtestsupport::BehaviourWorldTest
{
protected:
    // Mapping GameObject to a managed class gives game objects a wrapper. The refusal test needs
    // one as a live self that is not a behaviour.
    NovaBehaviourBindingsTest()
        : BehaviourWorldTest(kAssembly, behaviourtestsupport::kBehaviourWorldFrameManagers,
                             {{&TypeOf::GameObject, &EngineObject::StaticClass}})
    {
    }

    void SetUp() override
    {
        BehaviourWorldTest::SetUp();
        // A fatal failure in the base returns only from the base's SetUp, so it has to be tested
        // here before the world is used.
        if (HasFatalFailure())
            return;
        // Without this the natives could not be resolved by name.
        RegisterAllInternalCalls();
        // Not the engine assembly: the common table misses its names, so coroutines step directly.
        MakeCommonClassesQuietly();
        Frames(2); // past the time manager's first frames after its reset
        s_Trace.clear();
        // Taken last, so that records alive before the test body do not count in Live().
        m_LiveBefore = Coroutine::GetLiveCount();
    }

    // An inactive game object is used to test refused starts.
    NovaBehaviour& Make(bool active = true) { return BehaviourWorldTest::Make(Ticker::StaticClass(), active); }

    // The frame loop's passes: the fixed pass only inside a fixed step, which reports fixed time;
    // run outside one it would read a fixed clock that never advances, so every call due on the
    // fixed clock would look overdue at every pass.
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            // The clock is moved before the time manager reads it, so each frame lasts 0.1 s:
            // Frames(3) covers 0.3 s.
            behaviourtestsupport::s_BehaviourWorldNow += 0.1;
            m_Time.Update();
            // A frame may hold no fixed step or several, depending on how much fixed time is due.
            while (m_Time.StepFixedTime())
                m_Calls.Update(kRunFixedFrameRate);
            m_Calls.Update(kRunDynamicFrameRate);
            m_Calls.Update(kRunDynamicFrameRate);
            m_Calls.Update(kEndOfFrame);
        }
    }
    // Counts records that still exist, running or not. A stopped coroutine leaves the behaviour's
    // list at once but stays in this count while its managed object holds it.
    int32_t Live() const { return Coroutine::GetLiveCount() - m_LiveBefore; }
    // Counts the records linked to the behaviour, which are its running coroutines.
    static int ListLength(const NovaBehaviour& behaviour)
    {
        int length = 0;
        for (const Coroutine* c = behaviour.GetFirstCoroutine(); c != nullptr; c = c->next)
            ++length;
        return length;
    }
    static ScriptingObject* StartFromEnumerator(ScriptingObject* self, ScriptingObject* enumerator)
    {
        return NovaBehaviourBindingsNative<StartByEnumerator>(
            "VantoEngine.NovaBehaviour::StartCoroutine_Auto_Internal")(self, enumerator);
    }
    static ScriptingObject* StartNamed(ScriptingObject* self, const char* name, ScriptingObject* value = nullptr)
    {
        return NovaBehaviourBindingsNative<StartByName>("VantoEngine.NovaBehaviour::StartCoroutine")(
            self, NovaBehaviourBindingsText(name), value);
    }
    // Plays the part of the finaliser, so a test decides when the managed reference goes.
    static void ReleaseCoroutine(ScriptingObject* coroutine)
    {
        NovaBehaviourBindingsNative<SelfCall>("VantoEngine.Coroutine::ReleaseCoroutine")(coroutine);
    }

    int32_t m_LiveBefore = 0;
};

using Strings = std::vector<std::string>;

// Follows single and repeating calls through running, cancelling by name, cancelling all and
// refusal.
TEST_F(NovaBehaviourBindingsTest, InvokeRepeatsUntilCancelledAndIsInvokingFollows)
{
    NovaBehaviour& behaviour = Make();
    ScriptingObject* self = behaviour.GetInstance();
    auto invoke =
        NovaBehaviourBindingsNative<void(ScriptingObject*, ICallString, float)>("VantoEngine.NovaBehaviour::Invoke");
    auto repeating = NovaBehaviourBindingsNative<void(ScriptingObject*, ICallString, float, float)>(
        "VantoEngine.NovaBehaviour::InvokeRepeating");
    auto isInvoking = NovaBehaviourBindingsNative<NameQuery>("VantoEngine.NovaBehaviour::IsInvoking");
    auto isInvokingAll = NovaBehaviourBindingsNative<SelfQuery>("VantoEngine.NovaBehaviour::Internal_IsInvokingAll");
    auto cancel = NovaBehaviourBindingsNative<NameCall>("VantoEngine.NovaBehaviour::CancelInvoke");
    auto cancelAll = NovaBehaviourBindingsNative<SelfCall>("VantoEngine.NovaBehaviour::Internal_CancelInvokeAll");

    EXPECT_FALSE(isInvokingAll(self));
    // Not due at the first frame's 0.1 s but due by 0.2 s, so three frames run it once and leave
    // nothing pending.
    invoke(self, NovaBehaviourBindingsText("Tick"), 0.15f);
    EXPECT_TRUE(isInvoking(self, NovaBehaviourBindingsText("Tick")));
    EXPECT_FALSE(isInvoking(self, NovaBehaviourBindingsText("Other")));
    Frames(3);
    EXPECT_EQ(Strings{"tick"}, s_Trace);
    EXPECT_FALSE(isInvokingAll(self));

    // Repeating: both the fixed and the per-frame passes run invokes, yet a call runs once per
    // period, not once per pass: at 0, 0.12 and 0.24 s of the 0.3 s that three frames last.
    s_Trace.clear();
    repeating(self, NovaBehaviourBindingsText("Tick"), 0.0f, 0.12f);
    Frames(3);
    // Kept to show below that no call is added after the cancel.
    const size_t calls = s_Trace.size();
    EXPECT_EQ(3u, calls);
    // Cancelling a name with nothing pending must not touch the repeating "Tick".
    cancel(self, NovaBehaviourBindingsText("Other"));
    EXPECT_TRUE(isInvoking(self, NovaBehaviourBindingsText("Tick")));
    cancel(self, NovaBehaviourBindingsText("Tick"));
    EXPECT_FALSE(isInvokingAll(self));
    // Left running, the call would be due again at 0.36 and 0.48 s, both within these two frames,
    // which end at 0.5 s.
    Frames(2);
    EXPECT_EQ(calls, s_Trace.size());

    // Cancel all.
    invoke(self, NovaBehaviourBindingsText("Tick"), 1.0f);
    // A single and a repeating call are pending together, both due in 1 s, and no frame runs
    // before they are cancelled.
    repeating(self, NovaBehaviourBindingsText("Tick"), 1.0f, 1.0f);
    EXPECT_TRUE(isInvokingAll(self));
    cancelAll(self);
    EXPECT_FALSE(isInvokingAll(self));
    // Asks the manager itself, so a call left behind under another owner would show as well.
    EXPECT_EQ(0u, m_Calls.GetCallCount());

    // A rate that is neither 0 nor positive enough raises; a null self raises the empty null reference.
    EXPECT_EQ("System.Exception: Invoke repeat rate has to be larger than 0.00001F)",
              scriptingtests::Raised([&] { repeating(self, NovaBehaviourBindingsText("Tick"), 0.0f, -1.0f); }));
    EXPECT_EQ(kNullSelf, scriptingtests::Raised([&] { isInvokingAll(nullptr); }));
    // The refused repeat must not have queued anything before it raised.
    EXPECT_EQ(0u, m_Calls.GetCallCount());
}

// Starts coroutines both ways, then ends them by name, by enumerator, by Coroutine object and all
// at once.
TEST_F(NovaBehaviourBindingsTest, CoroutinesStartByEnumeratorAndByNameAndStopByEachForm)
{
    NovaBehaviour& behaviour = Make();
    ScriptingObject* self = behaviour.GetInstance();
    auto stopByName = NovaBehaviourBindingsNative<NameCall>("VantoEngine.NovaBehaviour::StopCoroutine");
    auto stopByEnumerator =
        NovaBehaviourBindingsNative<ObjectCall>("VantoEngine.NovaBehaviour::StopCoroutineViaEnumerator_Auto");
    auto stopByCoroutine = NovaBehaviourBindingsNative<ObjectCall>("VantoEngine.NovaBehaviour::StopCoroutine_Auto");
    auto stopAll = NovaBehaviourBindingsNative<SelfCall>("VantoEngine.NovaBehaviour::StopAllCoroutines");

    ManagedObject* enumerator = Forever("a");
    ScriptingObject* byEnumerator = StartFromEnumerator(self, enumerator);
    // Goes through the method with a parameter, so the value "b" has to reach the script.
    ScriptingObject* byName = StartNamed(self, "Labelled", scriptrt::StringNew("b"));
    ASSERT_NE(nullptr, byEnumerator);
    ASSERT_NE(nullptr, byName);
    EXPECT_EQ(ScriptingObjectGetClass(byName), CoroutineObject::StaticClass());
    EXPECT_EQ(2, ListLength(behaviour));
    // No frame has run yet: a start runs the first step itself, so both names are already in the
    // trace.
    EXPECT_EQ((Strings{"a", "loop b"}), s_Trace);

    // Each stop form ends exactly its own coroutine.
    struct StopCase
    {
        const char* name;
        std::function<void()> start;
        std::function<void()> stop;
    };
    // The lambdas capture this and the enumerator by reference, so a case's stop sees what its
    // start stored. Both variables must outlive the loop.
    ScriptingObject* held = nullptr;
    const StopCase cases[] = {
        {"by name", [&] { held = StartNamed(self, "Loop"); },
         [&] { stopByName(self, NovaBehaviourBindingsText("Loop")); }},
        {"by enumerator", [&] { held = StartFromEnumerator(self, enumerator = Forever("c")); },
         [&] { stopByEnumerator(self, enumerator); }},
        {"by coroutine", [&] { held = StartFromEnumerator(self, Forever("d")); }, [&] { stopByCoroutine(self, held); }},
    };
    // With "a" and "loop b" running, this ends the second and the next line the first, so each
    // case below begins with an empty list.
    stopByName(self, NovaBehaviourBindingsText("Labelled"));
    stopByCoroutine(self, byEnumerator);
    EXPECT_EQ(0, ListLength(behaviour));
    for (const StopCase& c : cases)
    {
        // Names the case in a failure message, since the checks below are shared by all three.
        SCOPED_TRACE(c.name);
        c.start();
        ASSERT_NE(nullptr, held);
        EXPECT_EQ(1, ListLength(behaviour));
        c.stop();
        EXPECT_EQ(0, ListLength(behaviour));
        // Drops the entry of the first step, so anything found after the two frames would come
        // from a coroutine that went on after its stop.
        s_Trace.clear();
        Frames(2);
        EXPECT_TRUE(s_Trace.empty());
        // The stop took the record off the list, but the managed object still holds it. Without
        // the release the live count below would not reach 0.
        ReleaseCoroutine(held);
    }
    // These two were stopped before the loop and are held only by their managed objects.
    ReleaseCoroutine(byEnumerator);
    ReleaseCoroutine(byName);
    EXPECT_EQ(0, Live());

    // Stop all, with two running.
    ReleaseCoroutine(StartFromEnumerator(self, Forever("e")));
    // Both managed objects are released at once, so only the running coroutines keep their
    // records, and stopping all must free them.
    ReleaseCoroutine(StartNamed(self, "Loop"));
    EXPECT_EQ(2, ListLength(behaviour));
    stopAll(self);
    EXPECT_EQ(0, ListLength(behaviour));
    EXPECT_EQ(0, Live());
    // A stopped coroutine must not leave its next step queued as a delayed call.
    EXPECT_EQ(0u, m_Calls.GetCallCount());
}

// Every refusal is checked by its exact text, then the one running coroutine shows that the
// refused calls changed nothing.
TEST_F(NovaBehaviourBindingsTest, CoroutineNativesRefuseNullArgumentsAndOtherSelves)
{
    NovaBehaviour& behaviour = Make();
    ScriptingObject* self = behaviour.GetInstance();
    GameObject& gameObject = behaviour.GetGameObject();
    // A valid wrapper with a live native object, so only the class test can refuse it.
    ScriptingObject* other = GetOrCreateScriptingWrapper(&gameObject);
    ASSERT_NE(nullptr, other);
    auto stopByEnumerator =
        NovaBehaviourBindingsNative<ObjectCall>("VantoEngine.NovaBehaviour::StopCoroutineViaEnumerator_Auto");
    auto stopByCoroutine = NovaBehaviourBindingsNative<ObjectCall>("VantoEngine.NovaBehaviour::StopCoroutine_Auto");
    // Created directly, so its record pointer is null, as it is after a release.
    ScriptingObject* emptyCoroutine = scriptrt::ObjectNew(CoroutineObject::StaticClass());
    // Needed by the last case: the record must be valid there, or the argument check would raise
    // before self is tested.
    ScriptingObject* running = StartFromEnumerator(self, Forever("x"));

    struct RefusalCase
    {
        const char* name;
        std::function<void()> call;
        const char* expected;
    };
    const RefusalCase cases[] = {
        {"start, null enumerator", [&] { StartFromEnumerator(self, nullptr); }, kNullArgument},
        {"start, game object self", [&] { StartFromEnumerator(other, Forever("x")); }, kCannotStart},
        {"start, null self", [&] { StartFromEnumerator(nullptr, Forever("x")); }, kNullSelf},
        {"start by name, null name", [&] { StartNamed(self, nullptr); }, kNullArgument},
        {"start by name, game object self", [&] { StartNamed(other, "Loop"); }, kCannotStart},
        {"stop by enumerator, null enumerator", [&] { stopByEnumerator(self, nullptr); }, kNullArgument},
        {"stop by enumerator, game object self", [&] { stopByEnumerator(other, Forever("x")); }, kCannotStop},
        {"stop coroutine, null", [&] { stopByCoroutine(self, nullptr); }, kNullArgument},
        {"stop coroutine, no record", [&] { stopByCoroutine(self, emptyCoroutine); }, kNullArgument},
        // The natives without that check still never take another class for a behaviour.
        {"stop by name, game object self",
         [&]
         {
             NovaBehaviourBindingsNative<NameCall>("VantoEngine.NovaBehaviour::StopCoroutine")(
                 other, NovaBehaviourBindingsText("Loop"));
         },
         kNullSelf},
        {"stop all, game object self",
         [&] { NovaBehaviourBindingsNative<SelfCall>("VantoEngine.NovaBehaviour::StopAllCoroutines")(other); },
         kNullSelf},
        {"stop coroutine, game object self", [&] { stopByCoroutine(other, running); }, kCannotStop},
    };
    // Checks all cases even after one fails; the case name tells which it was.
    for (const RefusalCase& c : cases)
        EXPECT_EQ(c.expected, scriptingtests::Raised(c.call)) << c.name;
    // Still the single coroutine started above: no refused start added one and no refused stop
    // ended it.
    EXPECT_EQ(1, ListLength(behaviour));
    behaviour.StopAllCoroutines();
    ReleaseCoroutine(running);
    EXPECT_EQ(0, Live());
}

// A start on an inactive game object is no exception for the script: it gets null, and the reason
// goes to the log.
TEST_F(NovaBehaviourBindingsTest, InactiveGameObjectStartsNothingAndLogs)
{
    NovaBehaviour& behaviour = Make(false);
    LogCapture log;
    EXPECT_EQ(nullptr, StartFromEnumerator(behaviour.GetInstance(), Forever("x")));
    EXPECT_EQ(nullptr, StartNamed(behaviour.GetInstance(), "Loop"));
    // Fatal on purpose, because the checks below index both messages.
    ASSERT_EQ(2u, log.Count());
    // A start by enumerator has no method name to report, while the start by name includes 'Loop'.
    EXPECT_EQ("Coroutine couldn't be started because the the game object 'Holder' is inactive!",
              log.Messages()[0].text);
    EXPECT_EQ("Coroutine 'Loop' couldn't be started because the the game object 'Holder' is inactive!",
              log.Messages()[1].text);
    // Neither refused start may leave a record behind.
    EXPECT_EQ(0, Live());
}

// Covers both orders of the two events that free a record, the coroutine's stop and the release of
// its managed object.
TEST_F(NovaBehaviourBindingsTest, ReleaseCoroutineFreesTheRecordOnceItsReferencesAreGone)
{
    NovaBehaviour& behaviour = Make();
    ScriptingObject* self = behaviour.GetInstance();

    // Stopped first, released after: the release frees it.
    ScriptingObject* coroutine = StartFromEnumerator(self, Forever("a"));
    ASSERT_NE(nullptr, coroutine);
    behaviour.StopAllCoroutines();
    // The stop gave up the running coroutine's hold, but the managed object still has one, so the
    // record stays until the release.
    EXPECT_EQ(1, Live());
    ReleaseCoroutine(coroutine);
    EXPECT_EQ(0, Live());
    // A second call (or a stop through the released object) no longer reaches the record.
    ReleaseCoroutine(coroutine);
    // The release cleared the object's pointer, so the stop finds no record and raises as for a
    // null argument.
    EXPECT_EQ(kNullArgument, scriptingtests::Raised(
                                 [&] {
                                     NovaBehaviourBindingsNative<ObjectCall>(
                                         "VantoEngine.NovaBehaviour::StopCoroutine_Auto")(self, coroutine);
                                 }));

    // Released while running: the record lives until the coroutine stops.
    coroutine = StartNamed(self, "Loop");
    // The reverse order: after this the running coroutine alone keeps the record, so the live
    // count is still 1.
    ReleaseCoroutine(coroutine);
    EXPECT_EQ(1, Live());
    // Steps the coroutine once without its managed object, to show that it does not depend on it.
    Frames(1);
    behaviour.StopAllCoroutines();
    // The stop drops the last reference, so the record is freed here without a further release.
    EXPECT_EQ(0, Live());
    // Releasing null must return quietly.
    ReleaseCoroutine(nullptr);
}

// Reads the flag through both the native and the behaviour's own getter, so a setter that changed
// some other state would show.
TEST_F(NovaBehaviourBindingsTest, UseGUILayoutDefaultsToTrueAndFollowsTheSetter)
{
    NovaBehaviour& behaviour = Make();
    auto get = NovaBehaviourBindingsNative<SelfQuery>("VantoEngine.NovaBehaviour::get_useGUILayout");
    auto set = NovaBehaviourBindingsNative<void(ScriptingObject*, bool)>("VantoEngine.NovaBehaviour::set_useGUILayout");
    EXPECT_TRUE(get(behaviour.GetInstance()));
    set(behaviour.GetInstance(), false);
    EXPECT_FALSE(get(behaviour.GetInstance()));
    EXPECT_FALSE(behaviour.GetUseGUILayout());
    set(behaviour.GetInstance(), true);
    EXPECT_TRUE(behaviour.GetUseGUILayout());
    // The setter resolves self first, so a null self raises and no flag is written.
    EXPECT_EQ(kNullSelf, scriptingtests::Raised([&] { set(nullptr, false); }));
}
} // namespace novabehaviourbindingstests
