// Events, their call list and stored listeners, over the runtime alone: which listeners run, in which
// order, with which arguments, and what raises before any listener runs.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Events/CallbackEvent.h"
#include "ScriptingAPI/ScriptingApiFakeEngine.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace callbackeventfaketests
{
using scriptingapitests::Raised;
using scriptrt::StringNew;
using VantoEngine::CallbackEvent;
using VantoEngine::CallbackEventBase;
using VantoEngine::EventAction;
using VantoEngine::ListenerMode;
using VantoEngine::SerializedListener;

// What the listeners heard, in order ("name:argument").
std::vector<std::string> s_CallbackEventHeard;

// A listener target that is an engine object: alive while its native pointer is set.
class EventProbe : public VantoEngine::Object
{
    SCRIPTRT_MANAGED_CLASS(EventProbe)
public:
    void First() { s_CallbackEventHeard.push_back("First"); }
    void Second() { s_CallbackEventHeard.push_back("Second"); }
    void Runtime() { s_CallbackEventHeard.push_back("Runtime"); }
    int32_t Counted() { return 1; } // a result no event-action type takes
    void OnInt(int32_t value) { s_CallbackEventHeard.push_back("OnInt:" + std::to_string(value)); }
    void OnText(scriptrt::String* value) { s_CallbackEventHeard.push_back("OnText:" + scriptrt::StringToUTF8(value)); }
    // An Int32 binds to this parameter by the default rules and is refused only by the check on
    // primitives, so it shows that check at work.
    void OnAny(scriptrt::ManagedObject*) { s_CallbackEventHeard.push_back("OnAny"); }
    void OnObject(VantoEngine::Object* value)
    {
        // "self" needs the very object that is the target, so the log shows that the stored
        // reference itself arrived.
        s_CallbackEventHeard.push_back(std::string("OnObject:") + (value == this ? "self" : value ? "other" : "null"));
    }
    // Found in Object mode only when the stored type name leads to EventProbe. With the fallback
    // type VantoEngine.Object nothing is found, because that class does not derive from
    // EventProbe.
    void OnProbe(EventProbe* value)
    {
        s_CallbackEventHeard.push_back(std::string("OnProbe:") + (value ? "set" : "null"));
    }
    void AddDuringInvoke();
    void Destroy()
    {
        s_CallbackEventHeard.push_back("Destroy");
        // Clears the handle only; the object itself and the call that targets it stay, so the call
        // has to notice at invocation.
        victim->m_NativePtr = nullptr; // as the engine's destruction clears the handle
    }

    // Read by AddDuringInvoke, as `victim` is by Destroy. Neither checks for null, so a test sets
    // them before it invokes.
    CallbackEvent<>* addTo = nullptr;
    EventProbe* victim = nullptr;
};

// Has no target, so there is no engine object whose destruction could silence it.
void EventProbeStatic()
{
    s_CallbackEventHeard.push_back("Static");
}

// Takes the target as its first parameter, so it can be bound through FromFunction without a
// registered method.
void EventProbeRuntimeInt(EventProbe* self, int32_t value)
{
    self->OnInt(value);
}

void EventProbe::AddDuringInvoke()
{
    s_CallbackEventHeard.push_back("Adder");
    addTo->AddListener(EventAction<>::Create(this, scriptrt::ClassGetMethodFromName(StaticClass(), "Runtime", 0)));
}

SCRIPTRT_CLASS(EventProbe, "ScriptingApiEventTests.dll", "EventTests", "EventProbe", VantoEngine::Object)
{
    // ProbeMethod and stored listeners find methods by these texts. The two free functions above
    // are not listed because they are bound directly.
    c.AddMethod<&EventProbe::First>("First");
    c.AddMethod<&EventProbe::Second>("Second");
    c.AddMethod<&EventProbe::Runtime>("Runtime");
    c.AddMethod<&EventProbe::Counted>("Counted");
    c.AddMethod<&EventProbe::OnInt>("OnInt");
    c.AddMethod<&EventProbe::OnText>("OnText");
    c.AddMethod<&EventProbe::OnAny>("OnAny");
    c.AddMethod<&EventProbe::OnObject>("OnObject");
    c.AddMethod<&EventProbe::OnProbe>("OnProbe");
    c.AddMethod<&EventProbe::AddDuringInvoke>("AddDuringInvoke");
    c.AddMethod<&EventProbe::Destroy>("Destroy");
}

class CallbackEventFakeTest : public scriptingapifakes::ScriptingApiFakeTest
{
protected:
    void SetUp() override
    {
        ScriptingApiFakeTest::SetUp();
        // The log is static and outlives each test, so it is emptied before the next one starts.
        s_CallbackEventHeard.clear();
    }

    // The log's address is used as the native handle because it is not null; the tests depend only
    // on whether the handle is set.
    static EventProbe* Probe(bool alive = true) { return Handle<EventProbe>(alive ? &s_CallbackEventHeard : nullptr); }

    static const scriptrt::Method* ProbeMethod(const char* name)
    {
        // Looks at the probe's own methods by name alone, without the parameter count, so the
        // registered names have to stay unique.
        for (const scriptrt::Method* method : EventProbe::StaticClass()->methods)
            if (method->name == name)
                return method;
        return nullptr;
    }

    // Makes a new delegate at each call, so a test that removes with it relies on equal target and
    // method, not on the same object.
    template <class... T> static EventAction<T...>* Listener(EventProbe* target, const char* name)
    {
        return EventAction<T...>::Create(target, ProbeMethod(name));
    }

    // A stored listener as the serialiser leaves it.
    static SerializedListener* Stored(EventProbe* target, const char* method, ListenerMode mode)
    {
        // The call state and the arguments keep what New gave them. A test that needs others sets
        // them before the event is invoked, since they are read at the rebuild.
        SerializedListener* listener = SerializedListener::New();
        listener->target = target;
        listener->methodName = StringNew(method);
        listener->mode = mode;
        return listener;
    }

    static void Store(CallbackEventBase* event, std::initializer_list<SerializedListener*> listeners)
    {
        for (SerializedListener* listener : listeners)
            event->listenerGroup->calls->Add(listener);
        // Has to follow the adds: it throws the built calls away and marks the event, so the next
        // invocation sees the listeners just stored.
        event->OnAfterDeserialize();
    }

    using Heard = std::vector<std::string>;
};

// ---- The call list ------------------------------------------------------------------------------------

TEST_F(CallbackEventFakeTest, DestroyedTargetIsSkippedStaticListenerAlwaysRunsAndLaterListenersStillRun)
{
    // One target is dead when added and another dies between the invocations. The calls are not
    // rebuilt in between, so the second log shows that liveness is not decided when a call is
    // made.
    auto* event = CallbackEvent<>::New();
    event->AddListener(Listener<>(Probe(false), "First"));
    event->AddListener(EventAction<>::FromFunction<&EventProbeStatic>());
    EventProbe* destroyedLater = Probe();
    event->AddListener(Listener<>(destroyedLater, "Second"));
    event->Invoke();
    EXPECT_EQ((Heard{"Static", "Second"}), s_CallbackEventHeard);

    destroyedLater->m_NativePtr = nullptr; // the engine destroyed it after the calls were built
    s_CallbackEventHeard.clear();
    event->Invoke();
    EXPECT_EQ((Heard{"Static"}), s_CallbackEventHeard);
}

// Liveness is asked at each call: a listener that destroys a later listener's target mid-invocation
// skips that listener in the same invocation.
TEST_F(CallbackEventFakeTest, TargetDestroyedByAnEarlierListenerIsSkippedInTheSameInvocation)
{
    auto* event = CallbackEvent<>::New();
    EventProbe* killer = Probe();
    killer->victim = Probe();
    event->AddListener(Listener<>(killer, "Destroy"));
    event->AddListener(Listener<>(killer->victim, "Second"));
    // Comes after the skipped listener, so hearing First shows that a dead target does not cut the
    // invocation short.
    event->AddListener(Listener<>(killer, "First"));
    event->Invoke();
    EXPECT_EQ((Heard{"Destroy", "First"}), s_CallbackEventHeard);
}

TEST_F(CallbackEventFakeTest, ListenerAddedTwiceIsRemovedTwice)
{
    auto* event = CallbackEvent<>::New();
    EventProbe* probe = Probe();
    event->AddListener(Listener<>(probe, "First"));
    event->AddListener(Listener<>(probe, "Second"));
    event->AddListener(Listener<>(probe, "First"));
    // This delegate was never added itself. It matches the first and third calls by target and
    // method, and Second between them stays.
    event->RemoveListener(Listener<>(probe, "First"));
    event->Invoke();
    EXPECT_EQ((Heard{"Second"}), s_CallbackEventHeard);
}

TEST_F(CallbackEventFakeTest, ListenerAddedDuringAnInvocationRunsFromTheNext)
{
    auto* event = CallbackEvent<>::New();
    EventProbe* probe = Probe();
    probe->addTo = event;
    event->AddListener(Listener<>(probe, "AddDuringInvoke"));
    event->Invoke();
    EXPECT_EQ((Heard{"Adder"}), s_CallbackEventHeard);
    s_CallbackEventHeard.clear();
    // The adder goes before the second invocation, so the log holds only what it added during the
    // first.
    event->RemoveListener(Listener<>(probe, "AddDuringInvoke"));
    event->Invoke();
    EXPECT_EQ((Heard{"Runtime"}), s_CallbackEventHeard);
}

TEST_F(CallbackEventFakeTest, ClearKeepsStoredCallsAndClearSerializedKeepsRuntimeCalls)
{
    // Uses the list without an event. Clear drops Runtime, so the first invocation is heard by
    // First alone; Runtime is then added again and ClearSerialized drops First, so the second is
    // heard by Runtime alone. These calls take no arguments, so a null array is enough.
    EventProbe* probe = Probe();
    auto* list = VantoEngine::EventCallList::New();
    list->AddSerializedCall(VantoEngine::EventCall<>::New(probe, ProbeMethod("First")));
    list->AddListener(VantoEngine::EventCall<>::New(probe, ProbeMethod("Runtime")));
    list->Clear();
    list->Invoke(nullptr);
    list->AddListener(VantoEngine::EventCall<>::New(probe, ProbeMethod("Runtime")));
    list->ClearSerialized();
    list->Invoke(nullptr);
    EXPECT_EQ((Heard{"First", "Runtime"}), s_CallbackEventHeard);
}

TEST_F(CallbackEventFakeTest, CachedCallPassesItsOwnArgument)
{
    // The call holds 7 from its construction, while the array passed in holds a boxed 9 that it
    // does not use.
    auto* call = VantoEngine::CachedEventCall<int32_t>::New(Probe(), ProbeMethod("OnInt"), 7);
    auto* given = scriptrt::NewArray<scriptrt::ManagedObject*>(1);
    const int32_t nine = 9;
    (*given)[0] = scriptrt::BoxValue(scriptrt::ClassFor<int32_t>(), &nine);
    call->Invoke(given);
    EXPECT_EQ((Heard{"OnInt:7"}), s_CallbackEventHeard);
}

TEST_F(CallbackEventFakeTest, WrongArgumentCountOrTypeRaisesBeforeTheListenerRuns)
{
    // The first array has the right type but two elements for one parameter; the second has the
    // right length but a String where an Int32 belongs.
    auto* call = VantoEngine::EventCall<int32_t>::New(Probe(), ProbeMethod("OnInt"));
    const int32_t one = 1;
    auto* two = scriptrt::NewArray<scriptrt::ManagedObject*>(2);
    (*two)[0] = (*two)[1] = scriptrt::BoxValue(scriptrt::ClassFor<int32_t>(), &one);
    auto* text = scriptrt::NewArray<scriptrt::ManagedObject*>(1);
    (*text)[0] = StringNew("1");
    for (scriptrt::TypedArray<scriptrt::ManagedObject*>* arguments : {two, text})
    {
        const std::string raised = Raised([&] { call->Invoke(arguments); });
        // Position 0 means that the text begins with the error's type. The rest is left open
        // because the two misuses give different messages.
        EXPECT_EQ(0u, raised.find("System.ArgumentException: ")) << raised;
    }
    EXPECT_TRUE(s_CallbackEventHeard.empty());
}

TEST_F(CallbackEventFakeTest, ConstructorNamesTheMissingTargetBeforeTheMissingMethod)
{
    // The method is null in both checks. With a null target as well, the error names "target",
    // which shows that the target is checked first; with a target given, even a dead one, it names
    // "method".
    const auto missingParameter = [](scriptrt::ManagedObject* target)
    {
        try
        {
            VantoEngine::EventCall<>::New(target, nullptr);
        }
        catch (const scriptrt::ManagedException& raised)
        {
            auto* error = dynamic_cast<scriptrt::ArgumentException*>(raised.Object());
            return error != nullptr ? scriptrt::StringToUTF8(error->paramName) : std::string("not an argument error");
        }
        return std::string("nothing raised");
    };
    EXPECT_EQ("target", missingParameter(nullptr));
    EXPECT_EQ("method", missingParameter(Probe(false))); // a dead target is still a reference
}

// The snapshot is reused: invoking an event whose calls are built allocates nothing.
TEST_F(CallbackEventFakeTest, InvocationWithACurrentSnapshotAllocatesNothing)
{
    auto* event = CallbackEvent<int32_t>::New();
    EventProbe* probe = Probe();
    event->AddListener(EventAction<int32_t>::FromFunction<&EventProbeRuntimeInt>(probe));
    Store(event, {Stored(probe, "Second", ListenerMode::Void)});
    // Does the work that happens once: it builds the stored call and boxes the Int32 argument.
    // Measured from here on, the later invocations have only to reuse them.
    event->Invoke(1);
    // The loop logs two entries for each of 1000 invocations, 2000 in all, so with this room the
    // log does not grow while the heap is measured.
    s_CallbackEventHeard.reserve(4096);
    const size_t heap = scriptrt::GetHeapSize();
    const size_t allocated = scriptrt::GetAllocatedBytes();
    for (int32_t i = 0; i < 1000; ++i)
        event->Invoke(i);
    EXPECT_EQ(allocated, scriptrt::GetAllocatedBytes());
    EXPECT_EQ(heap, scriptrt::GetHeapSize());
    // The last entry shows two things: the runtime listener ran after the stored one, and the
    // reused box carried the value of the last invocation.
    EXPECT_EQ("OnInt:999", s_CallbackEventHeard.back());
}

// ---- Stored listeners ---------------------------------------------------------------------------------

TEST_F(CallbackEventFakeTest, StoredListenersRunInStoredOrderBeforeRuntimeOnesAndSurviveRemoveAll)
{
    auto* event = CallbackEvent<>::New();
    EventProbe* probe = Probe();
    // Second is stored ahead of First, the reverse of their registration, so the log can only come
    // from the stored order.
    Store(event, {Stored(probe, "Second", ListenerMode::Void), Stored(probe, "First", ListenerMode::Void)});
    event->AddListener(Listener<>(probe, "Runtime"));
    event->Invoke();
    EXPECT_EQ((Heard{"Second", "First", "Runtime"}), s_CallbackEventHeard);
    s_CallbackEventHeard.clear();
    event->RemoveAllListeners();
    event->Invoke();
    EXPECT_EQ((Heard{"Second", "First"}), s_CallbackEventHeard);
}

// Which stored listeners become calls: the method is found by name and the mode's argument type, and a
// text or object parameter never serves a primitive argument, nor the reverse.
TEST_F(CallbackEventFakeTest, StoredListenerModesFindOnlyMethodsOfTheirArgumentKind)
{
    struct Case
    {
        const char* method;
        ListenerMode mode;
        const char* typeName;
        const char* heard; // null: no call
    };
    // The refusals differ. OnText has no Int32 parameter; OnAny binds an Int32 but fails the check
    // on primitives; OnInt cannot take an engine object; the last OnProbe row offers an Object
    // where an EventProbe is needed; mode 9 is not in the enum.
    const Case cases[] = {
        {"OnInt", ListenerMode::Int, "", "OnInt:7"},
        {"OnText", ListenerMode::String, "", "OnText:seven"},
        {"OnText", ListenerMode::Int, "", nullptr},
        {"OnAny", ListenerMode::Int, "", nullptr},
        {"OnInt", ListenerMode::Object, "VantoEngine.Object", nullptr},
        {"OnObject", ListenerMode::Object, "", "OnObject:self"},
        {"OnProbe", ListenerMode::Object, "EventTests.EventProbe, ScriptingApiEventTests", "OnProbe:null"},
        {"OnProbe", ListenerMode::Object, "", nullptr},
        {"First", static_cast<ListenerMode>(9), "", nullptr},
        {"Missing", ListenerMode::Void, "", nullptr},
    };
    for (const Case& test : cases)
    {
        s_CallbackEventHeard.clear();
        auto* event = CallbackEvent<>::New();
        EventProbe* probe = Probe();
        SerializedListener* listener = Stored(probe, test.method, test.mode);
        // The integer, text and object arguments are all filled in whatever the mode, so a call
        // that picked the wrong one would show in the log.
        listener->arguments->intArgument = 7;
        listener->arguments->stringArgument = StringNew("seven");
        listener->arguments->objectArgumentTypeName = StringNew(test.typeName);
        // A live object of another type than the one named is passed as null.
        listener->arguments->objectArgument =
            test.typeName[0] == 'E' ? static_cast<VantoEngine::Object*>(Handle<VantoEngine::GameObject>(probe)) : probe;
        Store(event, {listener});
        event->Invoke();
        // Finding no method is not an error: the invocation must return normally with an empty
        // log.
        EXPECT_EQ(test.heard ? Heard{test.heard} : Heard{}, s_CallbackEventHeard) << test.method;
    }
}

TEST_F(CallbackEventFakeTest, InvalidOrSwitchedOffListenersGiveNoCall)
{
    auto* event = CallbackEvent<>::New();
    SerializedListener* off = Stored(Probe(), "First", ListenerMode::Void);
    // Target and method are good here, so the call state alone keeps First from running.
    off->callState = VantoEngine::ListenerCallState::Off;
    Store(event, {Stored(Probe(false), "First", ListenerMode::Void), Stored(Probe(), "", ListenerMode::Void), off,
                  Stored(Probe(), "Second", ListenerMode::Void)});
    event->Invoke();
    // Second is stored last, so hearing it shows that a listener giving no call does not end the
    // rebuild for those after it.
    EXPECT_EQ((Heard{"Second"}), s_CallbackEventHeard);
}

TEST_F(CallbackEventFakeTest, EventDefinedModeCallsWithTheEventsArguments)
{
    auto* event = CallbackEvent<int32_t>::New();
    // This mode asks the event for its own argument types, here one Int32. OnInt is found that way
    // and gets the 5 of the invocation, not a stored argument.
    Store(event, {Stored(Probe(), "OnInt", ListenerMode::EventDefined)});
    event->Invoke(5);
    EXPECT_EQ((Heard{"OnInt:5"}), s_CallbackEventHeard);
}

// The stored calls are built once per construction or load: data changed without a load is not seen,
// and a load replaces the calls instead of adding to them.
TEST_F(CallbackEventFakeTest, ALoadRebuildsTheStoredCallsOnce)
{
    auto* event = CallbackEvent<>::New();
    SerializedListener* listener = Stored(Probe(), "First", ListenerMode::Void);
    Store(event, {listener});
    event->Invoke();
    // No load follows, so the event is not dirty and the next invocation still runs First. The
    // load after that marks it, and the third invocation looks up Second.
    listener->methodName = StringNew("Second");
    event->Invoke();
    event->OnAfterDeserialize();
    event->Invoke();
    // Once more without a load: Second is heard once for each invocation, so the old call is gone
    // and the new one was not added twice.
    event->Invoke();
    EXPECT_EQ((Heard{"First", "First", "Second", "Second"}), s_CallbackEventHeard);
}

// A rebuild that throws part-way leaves the event dirty; the next rebuild starts from an empty stored
// group, so the calls built before the failure are not doubled.
TEST_F(CallbackEventFakeTest, RebuildThatThrewPartWayDoesNotDoubleTheCallsBuiltBeforeIt)
{
    auto* event = CallbackEvent<>::New();
    // The lookup compares name and parameters but not the result, so Counted is found. Making the
    // call over it then raises, since an event action returns nothing.
    SerializedListener* broken = Stored(Probe(), "Counted", ListenerMode::Void);
    Store(event, {Stored(Probe(), "First", ListenerMode::Void), broken});
    // Both attempts build First, then raise at Counted before any listener runs. If the rebuild
    // did not empty the stored group first, two calls would be left over and the last invocation
    // would hear First three times.
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        const std::string raised = Raised([&] { event->Invoke(); });
        EXPECT_EQ(0u, raised.find("System.ArgumentException: ")) << raised;
    }
    // No load is needed after this change, because a rebuild that threw leaves the event dirty and
    // the next invocation reads the new name.
    broken->methodName = StringNew("Second");
    event->Invoke();
    EXPECT_EQ((Heard{"First", "Second"}), s_CallbackEventHeard);
}

TEST_F(CallbackEventFakeTest, TidyTypeNameCutsAtTheFirstAssemblyMarker)
{
    // The second row has Culture ahead of Version, so the cut has to be at whichever marker comes
    // first in the text, not at a fixed one. The assembly's short name is kept, and a name without
    // markers is unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"VantoEngine.Texture2D, VantoEngine, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null",
         "VantoEngine.Texture2D, VantoEngine"},
        {"Game.Item, Game, Culture=neutral, Version=1.0.0.0", "Game.Item, Game"},
        {"Game.Item, Game, PublicKeyToken=null", "Game.Item, Game"},
        {"VantoEngine.Object", "VantoEngine.Object"},
        {"", ""},
    };
    for (const auto& [stored, tidy] : cases)
    {
        auto* arguments = VantoEngine::ListenerArguments::New();
        arguments->objectArgumentTypeName = StringNew(stored);
        // Tidying happens on load, so the test calls the load step directly on arguments that
        // belong to no event.
        arguments->OnAfterDeserialize();
        EXPECT_EQ(tidy, scriptrt::StringToUTF8(arguments->objectArgumentTypeName));
    }
}

// A stored engine object can never stand for a value-type parameter: the call gets the type's default
// value, never bytes read from the object, whether the object is alive or not.
TEST_F(CallbackEventFakeTest, ObjectModeWithAValueTypeNamedPassesTheDefaultValue)
{
    for (const bool alive : {true, false})
    {
        s_CallbackEventHeard.clear();
        auto* event = CallbackEvent<>::New();
        SerializedListener* listener = Stored(Probe(), "OnInt", ListenerMode::Object);
        // Names a value type, so Object mode looks for a method with an Int32 parameter and finds
        // OnInt, which no engine object could fill.
        listener->arguments->objectArgumentTypeName = StringNew("System.Int32");
        listener->arguments->objectArgument = Probe(alive);
        Store(event, {listener});
        event->Invoke();
        EXPECT_EQ(Heard{"OnInt:0"}, s_CallbackEventHeard) << (alive ? "alive" : "destroyed");
    }
}
// Constructed event actions carry their own BeginInvoke and EndInvoke, with the arguments substituted.
TEST_F(CallbackEventFakeTest, ConstructedActionsRunAsynchronously)
{
    EventProbe* probe = Probe();
    // Invocation through the runtime takes a value argument by its address and a reference
    // argument as the object pointer itself, hence `&five` beside the plain String.
    int32_t five = 5;
    const std::pair<scriptrt::Delegate*, void*> actions[] = {
        {Listener<int32_t>(probe, "OnInt"), &five}, {Listener<scriptrt::String*>(probe, "OnText"), StringNew("five")}};
    for (const auto& [action, argument] : actions)
    {
        scriptrt::Class* klass = scriptrt::ObjectGetClass(action);
        // BeginInvoke takes the delegate's one argument plus a callback and a state object, three
        // in all. EndInvoke takes only the result object that BeginInvoke returned.
        const scriptrt::Method* begin = scriptrt::ClassGetMethodFromName(klass, "BeginInvoke", 3);
        const scriptrt::Method* end = scriptrt::ClassGetMethodFromName(klass, "EndInvoke", 1);
        ASSERT_NE(nullptr, begin);
        ASSERT_NE(nullptr, end);
        void* args[] = {argument, nullptr, nullptr};
        scriptrt::ManagedObject* exception = nullptr;
        scriptrt::ManagedObject* call = scriptrt::RuntimeInvoke(begin, action, args, &exception);
        ASSERT_EQ(nullptr, exception);
        void* endArgs[] = {call};
        // Waits until the asynchronous call is done. Each action has thus logged before the next
        // begins, which keeps the order certain and the log from being written by two threads at
        // once.
        scriptrt::RuntimeInvoke(end, action, endArgs, &exception);
        ASSERT_EQ(nullptr, exception);
    }
    EXPECT_EQ((Heard{"OnInt:5", "OnText:five"}), s_CallbackEventHeard);
}
} // namespace callbackeventfaketests
