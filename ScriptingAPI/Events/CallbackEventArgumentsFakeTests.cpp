// Events with arguments over the runtime alone, one table of scenarios: which listeners run, in which
// order, with which values, and what each misuse raises. Each scenario writes what the listeners heard
// and what was raised into one log.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "ScriptingAPI/Events/CallbackEvent.h"
#include "ScriptingAPI/ScriptingApiFakeEngine.h"
#include "ScriptingAPI/ScriptingApiTestSupport.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace callbackeventargumentsfaketests
{
using scriptingapitests::Raised;
using scriptrt::StringNew;
using VantoEngine::CallbackEvent;
using VantoEngine::EventAction;
using VantoEngine::ListenerMode;
using VantoEngine::SerializedListener;
using FloatEvent = CallbackEvent<float>;

std::vector<std::string> s_ArgumentsHeard;

void ArgumentsHear(const char* who, float value)
{
    // `%g` drops trailing zeros, so 1.0f is logged as "OnFloat:1" and an integer 7 sent through
    // the same function as "OnInt:7". Expected logs have to be written in that form.
    char text[64];
    std::snprintf(text, sizeof text, "%s:%g", who, static_cast<double>(value));
    s_ArgumentsHeard.push_back(text);
}

// A listener target that is an engine object: alive while its native pointer is set.
class ArgumentsProbe : public VantoEngine::Object
{
    SCRIPTRT_MANAGED_CLASS(ArgumentsProbe)
public:
    void OnFloat(float value) { ArgumentsHear("OnFloat", value); }
    void Echo(float value) { ArgumentsHear("Echo", value); }
    void OnInt(int32_t value) { ArgumentsHear("OnInt", static_cast<float>(value)); }
    void OnText(scriptrt::String* value)
    {
        s_ArgumentsHeard.push_back("OnText:" + (value != nullptr ? scriptrt::StringToUTF8(value) : "null"));
    }
    // Adds OnFloat of this probe to `event` each time it is called.
    void Adder(float value);
    // Removes OnFloat of this probe from `event`.
    void Remover(float value);
    // Invokes `event` again with 2 when it hears 1.
    void Reinvoke(float value)
    {
        ArgumentsHear("Reinvoke", value);
        // Answers 1 alone, so the nested invocation with 2 does not start another and the
        // recursion ends one level down.
        if (value == 1.0f)
            event->Invoke(2.0f);
    }

    // Needed by Adder, Remover and Reinvoke, which use it without a null check; probes with other
    // listeners can leave it null.
    FloatEvent* event = nullptr;
};

// Makes a new delegate at each call. Two made from the same probe and name are different objects
// with equal target and method, which is what removal compares, so Remover can take out a listener
// that it did not add.
EventAction<float>* ArgumentsListener(ArgumentsProbe* target, const char* name)
{
    return EventAction<float>::Create(target, scriptrt::ClassGetMethodFromName(ArgumentsProbe::StaticClass(), name, 1));
}

void ArgumentsProbe::Adder(float value)
{
    ArgumentsHear("Adder", value);
    // Each invocation adds one more OnFloat, so the number heard grows by one from one invocation
    // to the next.
    event->AddListener(ArgumentsListener(this, "OnFloat"));
}

void ArgumentsProbe::Remover(float value)
{
    ArgumentsHear("Remover", value);
    event->RemoveListener(ArgumentsListener(this, "OnFloat"));
}

SCRIPTRT_CLASS(ArgumentsProbe, "ScriptingApiEventArgumentTests.dll", "EventArgumentTests", "ArgumentsProbe",
               VantoEngine::Object)
{
    // Listeners are found by these texts, both for delegates and for stored listeners, so a method
    // has to be registered here before a scenario can name it.
    c.AddMethod<&ArgumentsProbe::OnFloat>("OnFloat");
    c.AddMethod<&ArgumentsProbe::Echo>("Echo");
    c.AddMethod<&ArgumentsProbe::OnInt>("OnInt");
    c.AddMethod<&ArgumentsProbe::OnText>("OnText");
    c.AddMethod<&ArgumentsProbe::Adder>("Adder");
    c.AddMethod<&ArgumentsProbe::Remover>("Remover");
    c.AddMethod<&ArgumentsProbe::Reinvoke>("Reinvoke");
}

// The first line of what `body` raised, into the log; nothing when it raised nothing.
void ArgumentsTry(const std::function<void()>& body)
{
    // Raised gives a fixed text when the body raised nothing. It is kept out of the log, so an
    // expected log without a "raised" entry also shows that nothing was raised.
    const std::string raised = Raised(body);
    if (raised != "nothing raised")
        s_ArgumentsHeard.push_back("raised " + raised);
}

ArgumentsProbe* ArgumentsNewProbe(FloatEvent* event = nullptr, bool alive = true)
{
    auto* probe = static_cast<ArgumentsProbe*>(scriptrt::ObjectNew(ArgumentsProbe::StaticClass()));
    // The log's address serves as a handle because it is at hand and not null; these scenarios
    // depend only on whether the pointer is set.
    probe->m_NativePtr = alive ? &s_ArgumentsHeard : nullptr;
    probe->event = event;
    return probe;
}

// A stored listener as a load leaves it, rebuilt at the next invocation.
SerializedListener* ArgumentsStore(VantoEngine::CallbackEventBase* event, ArgumentsProbe* target, const char* method,
                                   ListenerMode mode)
{
    SerializedListener* listener = SerializedListener::New();
    listener->target = target;
    listener->methodName = StringNew(method);
    listener->mode = mode;
    event->listenerGroup->calls->Add(listener);
    // Comes after the listener is in the group, as it marks the event for a rebuild. The arguments
    // are read at that rebuild, so the caller can still set them on the returned listener, as the
    // stored integer scenario does.
    event->OnAfterDeserialize();
    return listener;
}

// A call's own invocation with an argument array, as the event's call list makes it.
void ArgumentsInvokeCall(std::initializer_list<scriptrt::ManagedObject*> elements)
{
    // Calls the listener's call directly, since an event's own Invoke builds an array of the right
    // length and types and could not produce the two misuses tested with this.
    auto* call = VantoEngine::EventCall<float>::New(
        ArgumentsNewProbe(), scriptrt::ClassGetMethodFromName(ArgumentsProbe::StaticClass(), "OnFloat", 1));
    auto* arguments = scriptrt::NewArray<scriptrt::ManagedObject*>(elements.size());
    size_t i = 0;
    for (scriptrt::ManagedObject* element : elements)
        (*arguments)[i++] = element;
    call->Invoke(arguments);
}

struct ArgumentsCase
{
    const char* name;
    // A plain function pointer, so a scenario's lambda cannot capture anything and has to build
    // its own event and probes.
    void (*run)();
    std::vector<std::string> log;
};

// Rows share nothing but the log, which is emptied before each, so their order does not matter.
// The comparison is exact, including order and repeats.
const ArgumentsCase kArgumentsCases[] = {
    {"the same callback twice is two calls; one removal takes both",
     []
     {
         // Both calls have the same target and method, so the single removal matches both and 2 is
         // heard by nobody.
         auto* event = FloatEvent::New();
         EventAction<float>* listener = ArgumentsListener(ArgumentsNewProbe(), "OnFloat");
         event->AddListener(listener);
         event->AddListener(listener);
         event->Invoke(1.0f);
         event->RemoveListener(listener);
         event->Invoke(2.0f);
     },
     {"OnFloat:1", "OnFloat:1"}},
    {"a listener added during an invocation runs from the next",
     []
     {
         // The calls of a running invocation are settled when it starts. With 1 only Adder runs;
         // with 2 Adder runs, then the OnFloat added the first time, while the one added now
         // waits.
         auto* event = FloatEvent::New();
         event->AddListener(ArgumentsListener(ArgumentsNewProbe(event), "Adder"));
         event->Invoke(1.0f);
         event->Invoke(2.0f);
     },
     {"Adder:1", "Adder:2", "OnFloat:2"}},
    {"a listener removed during an invocation still runs after the remover, and not at the next",
     []
     {
         // The removal changes the list but not the run under way, so OnFloat still hears 1. At 2
         // Remover finds nothing left to remove, and that raises nothing.
         auto* event = FloatEvent::New();
         ArgumentsProbe* probe = ArgumentsNewProbe(event);
         event->AddListener(ArgumentsListener(probe, "Remover"));
         event->AddListener(ArgumentsListener(probe, "OnFloat"));
         event->Invoke(1.0f);
         event->Invoke(2.0f);
     },
     {"Remover:1", "OnFloat:1", "Remover:2"}},
    {"stored listeners run before runtime ones, each group in the order added",
     []
     {
         // The adds alternate: runtime Echo, stored OnFloat, stored Echo, runtime OnFloat. The log
         // regroups them as stored OnFloat and Echo, then runtime Echo and OnFloat.
         auto* event = FloatEvent::New();
         ArgumentsProbe* probe = ArgumentsNewProbe();
         event->AddListener(ArgumentsListener(probe, "Echo"));
         ArgumentsStore(event, probe, "OnFloat", ListenerMode::EventDefined);
         ArgumentsStore(event, probe, "Echo", ListenerMode::EventDefined);
         event->AddListener(ArgumentsListener(probe, "OnFloat"));
         event->Invoke(3.0f);
     },
     {"OnFloat:3", "Echo:3", "Echo:3", "OnFloat:3"}},
    {"a stored integer 7 reaches its listener whatever float the event carries",
     []
     {
         // Int mode looks for a method with one Int32 parameter and calls it with the stored
         // argument. The event's 2.5 and -1 are not converted; they are simply not used.
         auto* event = FloatEvent::New();
         ArgumentsStore(event, ArgumentsNewProbe(), "OnInt", ListenerMode::Int)->arguments->intArgument = 7;
         event->Invoke(2.5f);
         event->Invoke(-1.0f);
     },
     {"OnInt:7", "OnInt:7"}},
    {"a listener whose target was destroyed is skipped silently",
     []
     {
         auto* event = FloatEvent::New();
         ArgumentsProbe* destroyed = ArgumentsNewProbe();
         event->AddListener(ArgumentsListener(destroyed, "OnFloat"));
         event->AddListener(ArgumentsListener(ArgumentsNewProbe(), "Echo"));
         // The target goes after its listener was added, so the call is in the list and is passed
         // over when the event is invoked.
         destroyed->m_NativePtr = nullptr;
         ArgumentsTry([&] { event->Invoke(4.0f); });
     },
     {"Echo:4"}},
    {"an argument array of the wrong size raises the size error",
     [] { ArgumentsTry([] { ArgumentsInvokeCall({}); }); },
     {"raised System.ArgumentException: Passed argument 'args' is invalid size. Expected size is 1"}},
    {"an argument of another type raises the type error naming both types",
     [] { ArgumentsTry([] { ArgumentsInvokeCall({StringNew("1")}); }); },
     {"raised System.ArgumentException: Passed argument 'args' is of the wrong type. Type:String Expected:Single"}},
    {"a listener added as none raises at each invocation that reaches it; only removing all takes it",
     []
     {
         // Adding none is accepted, and the error comes at invocation, after OnFloat has run.
         // Removing none raises in the event's own null check before the list is touched, so the
         // invocation with 2 behaves like the first. After the clearing, 3 reaches nobody.
         auto* event = FloatEvent::New();
         event->AddListener(ArgumentsListener(ArgumentsNewProbe(), "OnFloat"));
         event->AddListener(nullptr);
         ArgumentsTry([&] { event->Invoke(1.0f); });
         ArgumentsTry([&] { event->RemoveListener(nullptr); });
         ArgumentsTry([&] { event->Invoke(2.0f); });
         event->RemoveAllListeners();
         ArgumentsTry([&] { event->Invoke(3.0f); });
     },
     {"OnFloat:1", "raised System.NullReferenceException: Object reference not set to an instance of an object",
      "raised System.NullReferenceException: Object reference not set to an instance of an object", "OnFloat:2",
      "raised System.NullReferenceException: Object reference not set to an instance of an object"}},
    {"removing all listeners keeps the stored ones",
     []
     {
         auto* event = FloatEvent::New();
         ArgumentsProbe* probe = ArgumentsNewProbe();
         ArgumentsStore(event, probe, "OnFloat", ListenerMode::EventDefined);
         event->AddListener(ArgumentsListener(probe, "Echo"));
         // Runs before the stored listener has become a call. Echo goes, and OnFloat is built at
         // the invocation below.
         event->RemoveAllListeners();
         event->Invoke(5.0f);
     },
     {"OnFloat:5"}},
    {"a reference event invoked with none hands none to each listener",
     []
     {
         // A reference argument is put into the array as it is, so the slot holds null and both
         // calls read it from there without a type error.
         auto* event = CallbackEvent<scriptrt::String*>::New();
         ArgumentsProbe* probe = ArgumentsNewProbe();
         const scriptrt::Method* method = scriptrt::ClassGetMethodFromName(ArgumentsProbe::StaticClass(), "OnText", 1);
         event->AddListener(EventAction<scriptrt::String*>::Create(probe, method));
         event->AddListener(EventAction<scriptrt::String*>::Create(probe, method));
         event->Invoke(nullptr);
     },
     {"OnText:null", "OnText:null"}},
    {"the listeners after a nested invocation hear the nested value: the event's arguments are shared",
     []
     {
         // Reinvoke hears 1 and invokes with 2, which overwrites the box in slot 0. The nested run
         // logs Reinvoke:2 and Echo:2. Back in the outer run, Echo reads the same slot and hears 2
         // instead of 1.
         auto* event = FloatEvent::New();
         ArgumentsProbe* probe = ArgumentsNewProbe(event);
         event->AddListener(ArgumentsListener(probe, "Reinvoke"));
         event->AddListener(ArgumentsListener(probe, "Echo"));
         event->Invoke(1.0f);
     },
     {"Reinvoke:1", "Reinvoke:2", "Echo:2", "Echo:2"}},
    {"the members of one combined listener all hear their own invocation's value",
     []
     {
         auto* event = FloatEvent::New();
         ArgumentsProbe* probe = ArgumentsNewProbe(event);
         // A combined delegate is a single call, whose argument is read once before its members
         // run. The nested run changes the slot to 2, yet the outer Echo still hears 1.
         event->AddListener(static_cast<EventAction<float>*>(
             scriptrt::DelegateCombine(ArgumentsListener(probe, "Reinvoke"), ArgumentsListener(probe, "Echo"))));
         event->Invoke(1.0f);
     },
     {"Reinvoke:1", "Reinvoke:2", "Echo:2", "Echo:1"}},
    {"a removal that a listener without a callback refuses leaves the calls as they were",
     []
     {
         // The call without a callback makes the removal raise, and nothing is taken out by then:
         // OnFloat and Echo both hear 6 before that same call raises again.
         auto* event = FloatEvent::New();
         ArgumentsProbe* probe = ArgumentsNewProbe();
         EventAction<float>* removed = ArgumentsListener(probe, "OnFloat");
         event->AddListener(removed);
         event->AddListener(ArgumentsListener(probe, "Echo"));
         event->AddListener(nullptr);
         ArgumentsTry([&] { event->RemoveListener(removed); });
         ArgumentsTry([&] { event->Invoke(6.0f); });
     },
     {"raised System.NullReferenceException: Object reference not set to an instance of an object", "OnFloat:6",
      "Echo:6", "raised System.NullReferenceException: Object reference not set to an instance of an object"}},
};

class CallbackEventArgumentsFakeTest : public scriptingapifakes::ScriptingApiFakeTest
{
};

TEST_F(CallbackEventArgumentsFakeTest, EachScenarioHearsAndRaisesWhatItShould)
{
    for (const ArgumentsCase& scenario : kArgumentsCases)
    {
        s_ArgumentsHeard.clear();
        scenario.run();
        // An expectation and not an assertion, so a mismatch is reported with the scenario's name
        // and the later rows still run. An error raised outside ArgumentsTry would end the whole
        // loop.
        EXPECT_EQ(scenario.log, s_ArgumentsHeard) << scenario.name;
    }
    s_ArgumentsHeard.clear();
}
} // namespace callbackeventargumentsfaketests
