// The animation module's side of the scripting runtime: its class tables (with those of 2D physics and audio)
// and its events, which call script methods by name. One stand-in engine assembly serves both.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationBindingCache.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationEventCursor.h"
#include "Runtime/Animation/AnimationEventDispatch.h"
#include "Runtime/Animation/AnimationSetBindings.h"
#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/AnimatorControllerBindings.h"
#include "Runtime/Animation/AnimatorControllerPlayable.h"
#include "Runtime/Animation/AnimatorGenericBindings.h"
#include "Runtime/Animation/AnimatorInfo.h"
#include "Runtime/Animation/ControllerFixtureTestSupport.h"
#include "Runtime/Animation/Kinetra/AnimationClipSet.h"
#include "Runtime/Animation/Kinetra/ModuleScriptingClasses.h"
#include "Runtime/Animation/Kinetra/ValueArray.h"
#include "Runtime/Animation/Kinetra/ValueArrayConstant.h"
#include "Runtime/Core/Memory/BaseAllocator.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Utilities/CRC32.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/ObjectStreamTestSupport.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Scripting/BehaviourTestSupport.h"
#include "Runtime/Scripting/NativeBindings.h"
#include "Runtime/Scripting/ScriptingClasses.h"
#include "Runtime/Scripting/ScriptingExceptionTestSupport.h"
#include "Runtime/Scripting/ScriptingReloadCallbacks.h"
#include "Runtime/Scripting/TextAsset.h"
#include "Shims/ScriptRuntime/Coroutine.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Testing/LogCapture.h"
#include "Tools/Serialize/AnimationClipWriter.h"

namespace animationscriptingtests
{
constexpr const char* kAssembly = "VantoEngine.dll";

// Shared log of script calls, in the order they happened. The function-local static lives as long
// as the process, so the fixture clears it in SetUp and tests clear it again between phases to
// look at one phase alone.
std::vector<std::string>& Calls()
{
    static std::vector<std::string> s_Calls;
    return s_Calls;
}

class EngineObject : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(EngineObject)
public:
    void* cachedPtr = nullptr;
    Object* Native() { return ScriptingObjectToNativePtr(this); }
};
class EngineNovaBehaviour : public EngineObject
{
    SCRIPTRT_MANAGED_CLASS(EngineNovaBehaviour)
};
class EngineTextAsset : public EngineObject
{
    SCRIPTRT_MANAGED_CLASS(EngineTextAsset)
};
class EngineAnimationClip : public EngineObject
{
    SCRIPTRT_MANAGED_CLASS(EngineAnimationClip)
};
class EngineAnimationState : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(EngineAnimationState)
};
class EngineLegacyAnimation : public EngineObject
{
    SCRIPTRT_MANAGED_CLASS(EngineLegacyAnimation)
};
class EngineAnimator : public EngineObject
{
    SCRIPTRT_MANAGED_CLASS(EngineAnimator)
};
class EngineClipPlayable : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(EngineClipPlayable)
};
// Wraps the native record, so the by-value state argument of OnStateEnter, OnStateUpdate,
// OnStateExit and OnStateMove can be read through `info`.
struct EngineStateInfo
{
    SCRIPTRT_MANAGED_CLASS(EngineStateInfo)
    AnimatorStateInfo info;
};
struct EngineTransitionInfo
{
    SCRIPTRT_MANAGED_CLASS(EngineTransitionInfo)
    int32_t name = 0;
};
struct EngineHumanBone
{
    SCRIPTRT_MANAGED_CLASS(EngineHumanBone)
    int32_t name = 0;
};
struct EngineSkeletonBone
{
    SCRIPTRT_MANAGED_CLASS(EngineSkeletonBone)
    int32_t name = 0;
};

// The scripting event value as the scripting side declares it.
class EngineAnimationEvent final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(EngineAnimationEvent)
public:
    // Member order and sizes matter here. The float at 16 is followed by padding, so the first
    // reference starts at 24; the four 4-byte members after the references fill 48 to 64, which
    // puts m_Source at 60 and m_StateSender at 64. Inserting or moving a member shifts whatever
    // follows it and breaks the layout test.
    float m_Time = 0.0f;
    scriptrt::String* m_FunctionName = nullptr;
    scriptrt::String* m_StringParameter = nullptr;
    EngineObject* m_ObjectReferenceParameter = nullptr;
    float m_FloatParameter = 0.0f;
    int32_t m_IntParameter = 0;
    int32_t m_MessageOptions = 0;
    int32_t m_Source = 0;
    EngineAnimationState* m_StateSender = nullptr;
    // Starts at offset 72, straight after the m_StateSender reference, and the clip record follows
    // at 108. Neither is registered as a scripting field further down.
    AnimatorStateInfo m_AnimatorStateInfo;
    AnimatorClipInfo m_AnimatorClipInfo;
};

enum class Weekday : int32_t
{
    Monday = 1,
    // Equal to the intParameter that the fixture's Event() sets, so an enum parameter arrives as a
    // declared value and TakesEnum logs 5.
    Friday = 5,
};

// A sibling of EngineTextAsset below EngineObject. A text asset is an EngineObject but not one of
// these, so it suits TakesObject and must be refused for TakesOther.
class OtherEngineThing : public EngineObject
{
    SCRIPTRT_MANAGED_CLASS(OtherEngineThing)
};

std::string Text(scriptrt::String* text)
{
    return text != nullptr ? scriptrt::StringToUTF8(text) : "<null>";
}

// Runs only when someone steps the enumerator the method returns.
scriptrt::Enumerator EventSequenceBody()
{
    Calls().push_back("Sequence:stepped");
    // A co_return makes this a coroutine although it never yields, so a single step runs it from
    // start to finish.
    co_return;
}

// Records each call as "name:argument".
class EventReceiver : public EngineNovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(EventReceiver)
public:
    void NoArguments() { Calls().push_back("NoArguments"); }
    // std::to_string prints a float with six decimals, so 2.5 is logged as "TakesFloat:2.500000".
    // Expected strings have to be written that way or built with the same function.
    void TakesFloat(float value) { Calls().push_back("TakesFloat:" + std::to_string(value)); }
    void TakesInt(int32_t value) { Calls().push_back("TakesInt:" + std::to_string(value)); }
    void TakesString(scriptrt::String* value) { Calls().push_back("TakesString:" + Text(value)); }
    void TakesEnum(Weekday day) { Calls().push_back("TakesEnum:" + std::to_string(int32_t(day))); }
    void TakesObject(EngineObject* object)
    {
        // Logs whether a reference arrived, not which object it was, so an unset or dead reference
        // shows as "null".
        Calls().push_back(std::string("TakesObject:") + (object == nullptr ? "null" : "object"));
    }
    // The argument is ignored. What counts is whether the call happens at all, which depends on
    // the class of the event's reference.
    void TakesOther(OtherEngineThing*) { Calls().push_back("TakesOther"); }
    // An event has one argument to give, so two parameters make this signature one that the
    // dispatch has to report instead of calling.
    void TakesTwo(scriptrt::String*, int32_t) { Calls().push_back("TakesTwo"); }
    void TakesEvent(EngineAnimationEvent* event)
    {
        // Joins one value from each place the dispatch fills: the event's own name, string and
        // int, then the source number, then one id each from the animator's state and clip
        // records. A value written to the wrong offset shows up as a wrong number in the entry.
        Calls().push_back("TakesEvent:" + Text(event->m_FunctionName) + "," + Text(event->m_StringParameter) + "," +
                          std::to_string(event->m_IntParameter) + "," + std::to_string(event->m_Source) + "," +
                          std::to_string(event->m_AnimatorStateInfo.m_FullPath) + "," +
                          std::to_string(event->m_AnimatorClipInfo.m_ClipInstanceID));
    }
    void Throws()
    {
        // Logged before raising, so the call is on record although the method never returns
        // normally.
        Calls().push_back("Throws");
        scriptrt::RaiseCoreException("InvalidOperationException", "event failed");
    }
    // Destroys its own game object at once, which events may not do.
    void DestroysItself()
    {
        // Logs the flags as they stand during the call. The test compares them with the flags
        // before and after, which shows that the dispatch sets its bit and takes it away again.
        Calls().push_back("DestroysItself:" + std::to_string(GetDisableImmediateDestruction()));
        auto* behaviour = static_cast<NovaBehaviour*>(Native());
        DestroyObjectWithChecks(&behaviour->GetGameObject());
    }
    // The events of LoadedClip and of the legacy scene carry their own time as the float
    // parameter, so the entries of this method read as the list of event times that fired.
    void Step(float time) { Calls().push_back("Step:" + std::to_string(time)); }
    // Moves the legacy state "Walk" to layer 1 and samples at once, which sorts the states in the middle of the
    // component's update.
    void ReordersAndSamples()
    {
        Calls().push_back("ReordersAndSamples");
        auto& gameObject = static_cast<NovaBehaviour*>(Native())->GetGameObject();
        auto* animation = static_cast<Animation*>(gameObject.QueryComponentByType(&TypeOf::Animation));
        animation->GetState("Walk")->SetLayer(1);
        animation->Sample();
    }
    // Destroys the object it is handed at once, as a script destroying the playing clip does.
    void DestroysObject(EngineObject* object)
    {
        Calls().push_back("DestroysObject");
        // The event must carry a live reference, since `object` is dereferenced at once. When it
        // is the playing clip, the caller's event list is gone by the time this returns.
        DestroyObjectWithChecks(object->Native());
    }
    scriptrt::ManagedObject* Sequence()
    {
        // Logged by the call itself, while the body logs when it is stepped. Two entries therefore
        // mean that the returned enumerator was also run.
        Calls().push_back("Sequence");
        return EventSequenceBody();
    }
};
// A script whose fields an animator's curves drive.
class AnimatedFields : public EngineNovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(AnimatedFields)
public:
    // The four field kinds the binding test tells apart: the float and the bool bind to float
    // curves, the int binds to none, and the reference binds only to an object-reference curve.
    float speed = 0.0f;
    bool visible = false;
    int32_t count = 0;
    EngineTextAsset* text = nullptr;
};
// A behaviour class with this attribute is used by a controller's playable as it is, not cloned,
// so releasing the playable's behaviours leaves the object alive.
class SharedBetweenAnimatorsAttribute : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(SharedBetweenAnimatorsAttribute)
};
// A state-machine behaviour every animator shares: it writes down the messages it hears.
class SharedStateListener : public EngineNovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(SharedStateListener)
public:
    void OnStateMachineEnter(EngineObject* animator, int32_t path)
    {
        // The animator is null when the behaviours were set up without an owner, and the log shows
        // that as ":no animator". The path hash arrives signed, so a hash above 2147483647 prints
        // as a negative number and expectations cast it to int32_t as well.
        Calls().push_back("enter:" + std::to_string(path) + (animator == nullptr ? ":no animator" : ":animator"));
    }
    void OnStateMachineExit(EngineObject*, int32_t path) { Calls().push_back("exit:" + std::to_string(path)); }
};
// A shared state behaviour that writes down the state messages it hears, by state name.
class StateMessageListener : public EngineNovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(StateMessageListener)
public:
    // Builds entries such as "enter:Idle:0" for layer 0. Static, because MoveListener uses it too,
    // so both listeners write the same format.
    static std::string Heard(const char* message, const EngineStateInfo& state, int32_t layer)
    {
        // The record holds only a hash of the state's name, so the name is recovered by comparing
        // with the hashes of the two states the tests enter. Any other state reads as "?".
        const char* name = state.info.m_Name == int32_t(AnimatorNameHash("Idle"))   ? "Idle"
                           : state.info.m_Name == int32_t(AnimatorNameHash("Move")) ? "Move"
                                                                                    : "?";
        return std::string(message) + ":" + name + ":" + std::to_string(layer);
    }
    void OnStateEnter(EngineObject*, EngineStateInfo state, int32_t layer)
    {
        Calls().push_back(Heard("enter", state, layer));
    }
    void OnStateUpdate(EngineObject*, EngineStateInfo state, int32_t layer)
    {
        Calls().push_back(Heard("update", state, layer));
    }
    void OnStateExit(EngineObject*, EngineStateInfo state, int32_t layer)
    {
        Calls().push_back(Heard("exit", state, layer));
    }
};
// A script on the animator's game object that is also a shared behaviour of its states: it hears the move.
class MoveListener : public EngineNovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(MoveListener)
public:
    // This one is heard as a message to the game object's scripts, while the two methods below are
    // heard through the controller's behaviour list. Logging all three in one place shows their
    // order.
    void OnAnimatorMove() { Calls().push_back("OnAnimatorMove"); }
    void OnStateEnter(EngineObject*, EngineStateInfo state, int32_t layer)
    {
        Calls().push_back(StateMessageListener::Heard("enter", state, layer));
    }
    void OnStateMove(EngineObject*, EngineStateInfo state, int32_t layer)
    {
        Calls().push_back(StateMessageListener::Heard("move", state, layer));
    }
};
// A shared state behaviour that switches the animator's game object off on entering a state.
class AnimatorSwitchOff : public EngineNovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(AnimatorSwitchOff)
public:
    // The test sets this before the first frame, since OnStateEnter dereferences it, and puts it
    // back to null at the end because a static outlives the test's objects.
    static inline GameObject* s_Target = nullptr;
    void OnStateEnter(EngineObject*, EngineStateInfo, int32_t)
    {
        Calls().push_back("switch off");
        s_Target->SetActive(false);
    }
};
// A shared state-machine behaviour that gives the playable it is told of another controller on entry, as a
// script changing its animator's controller does.
class ControllerSwapper : public EngineNovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(ControllerSwapper)
public:
    // Both pointers must be set before the message is sent, as the method uses them unchecked.
    // They do not own what they point to, and the test clears them before its playable and
    // controllers go.
    static inline AnimatorControllerPlayable* s_Playable = nullptr;
    static inline RuntimeAnimatorController* s_Next = nullptr;
    void OnStateMachineEnter(EngineObject*, int32_t)
    {
        Calls().push_back("swap");
        // Runs while the playable is still in the middle of telling the old controller's
        // behaviours, so whatever list that walk was reading no longer belongs to the playable
        // when this returns.
        s_Playable->SetController(s_Next);
    }
};
// The same names on a second behaviour, so that component order shows.
class SecondReceiver : public EngineNovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(SecondReceiver)
public:
    void NoArguments() { Calls().push_back("Second.NoArguments"); }
    // Only logs, unlike the method of that name on EventReceiver. Its entry shows that the walk
    // went on to the next component after the first one's destroy was refused.
    void DestroysItself() { Calls().push_back("Second.DestroysItself"); }
    void Throws() { Calls().push_back("Second.Throws"); }
};
} // namespace animationscriptingtests

using namespace animationscriptingtests;

// The enum is registered at global scope under qualified names, which is why the namespace is
// closed above and opened again below.
SCRIPTRT_ENUM_CLASS_OF(animationscriptingtests::Weekday)
SCRIPTRT_ENUM(animationscriptingtests::Weekday, AnimationTestsWeekday, animationscriptingtests::kAssembly, "Game",
              "Weekday")
{
    // The values repeat the C++ enumerators by hand, so a change to Weekday has to be made here
    // too.
    c.EnumValue("Monday", 1);
    c.EnumValue("Friday", 5);
}

namespace animationscriptingtests
{
SCRIPTRT_CLASS(EngineObject, kAssembly, "VantoEngine", "Object", scriptrt::ManagedObject)
{
    // The scripting side knows the field as m_CachedPtr, not by its C++ name, and as private
    // although the member is public.
    c.AddField("m_CachedPtr", &EngineObject::cachedPtr, scriptrt::kFieldPrivate);
}
// An empty body registers a class without fields or methods of its own. Its name and its parent
// are what the table lookups and the object-parameter check need.
SCRIPTRT_CLASS(EngineNovaBehaviour, kAssembly, "VantoEngine", "NovaBehaviour", EngineObject) {}
SCRIPTRT_CLASS(EngineTextAsset, kAssembly, "VantoEngine", "TextAsset", EngineObject) {}
SCRIPTRT_CLASS(EngineAnimationClip, kAssembly, "VantoEngine", "AnimationClip", EngineObject) {}
SCRIPTRT_CLASS(OtherEngineThing, kAssembly, "Game", "OtherEngineThing", EngineObject) {}
SCRIPTRT_CLASS(EngineAnimationState, kAssembly, "VantoEngine", "AnimationState", scriptrt::ManagedObject) {}
SCRIPTRT_CLASS(EngineLegacyAnimation, kAssembly, "VantoEngine", "Animation", EngineObject) {}
SCRIPTRT_CLASS(EngineAnimator, kAssembly, "VantoEngine", "Animator", EngineObject) {}
// This class sits in the Experimental.Director namespace. CustomAnimationPlayable of the same
// namespace is not registered here, and the table tests count on it being reported as missing.
SCRIPTRT_CLASS(EngineClipPlayable, kAssembly, "VantoEngine.Experimental.Director", "AnimationClipPlayable",
               scriptrt::ManagedObject)
{
}
SCRIPTRT_VALUE_TYPE(EngineStateInfo, kAssembly, "VantoEngine", "AnimatorStateInfo") {}
SCRIPTRT_VALUE_TYPE(EngineTransitionInfo, kAssembly, "VantoEngine", "AnimatorTransitionInfo") {}
SCRIPTRT_VALUE_TYPE(EngineHumanBone, kAssembly, "VantoEngine", "HumanBone") {}
SCRIPTRT_VALUE_TYPE(EngineSkeletonBone, kAssembly, "VantoEngine", "SkeletonBone") {}
SCRIPTRT_CLASS(EngineAnimationEvent, kAssembly, "VantoEngine", "AnimationEvent", scriptrt::ManagedObject)
{
    using Self = EngineAnimationEvent;
    // The layout test finds fields by these names and reads their offsets, so each name is tied to
    // the member given beside it. The two animator records at the end of the class are left out
    // and are checked by address instead.
    c.AddField("m_Time", &Self::m_Time, scriptrt::kFieldPrivate);
    c.AddField("m_FunctionName", &Self::m_FunctionName, scriptrt::kFieldPrivate);
    c.AddField("m_StringParameter", &Self::m_StringParameter, scriptrt::kFieldPrivate);
    c.AddField("m_ObjectReferenceParameter", &Self::m_ObjectReferenceParameter, scriptrt::kFieldPrivate);
    c.AddField("m_FloatParameter", &Self::m_FloatParameter, scriptrt::kFieldPrivate);
    c.AddField("m_IntParameter", &Self::m_IntParameter, scriptrt::kFieldPrivate);
    c.AddField("m_MessageOptions", &Self::m_MessageOptions, scriptrt::kFieldPrivate);
    c.AddField("m_Source", &Self::m_Source, scriptrt::kFieldPrivate);
    c.AddField("m_StateSender", &Self::m_StateSender, scriptrt::kFieldPrivate);
}
SCRIPTRT_CLASS(EventReceiver, kAssembly, "Game", "EventReceiver", EngineNovaBehaviour)
{
    // Events look a method up by the string registered here, not by its C++ name. An event whose
    // name no behaviour has passes without a log entry, so a forgotten line shows up only as a
    // missing call.
    c.AddMethod<&EventReceiver::NoArguments>("NoArguments");
    c.AddMethod<&EventReceiver::TakesFloat>("TakesFloat");
    c.AddMethod<&EventReceiver::TakesInt>("TakesInt");
    c.AddMethod<&EventReceiver::TakesString>("TakesString");
    c.AddMethod<&EventReceiver::TakesEnum>("TakesEnum");
    c.AddMethod<&EventReceiver::TakesObject>("TakesObject");
    c.AddMethod<&EventReceiver::TakesOther>("TakesOther");
    c.AddMethod<&EventReceiver::TakesTwo>("TakesTwo");
    c.AddMethod<&EventReceiver::TakesEvent>("TakesEvent");
    c.AddMethod<&EventReceiver::Throws>("Throws");
    c.AddMethod<&EventReceiver::DestroysItself>("DestroysItself");
    c.AddMethod<&EventReceiver::Step>("Step");
    c.AddMethod<&EventReceiver::ReordersAndSamples>("ReordersAndSamples");
    c.AddMethod<&EventReceiver::DestroysObject>("DestroysObject");
    // The C++ method returns a plain ManagedObject*, so its declared type is set by hand. With
    // IEnumerator as the return type, the runtime can tell that the result is a sequence to run
    // and not an ordinary object.
    c.AddMethod<&EventReceiver::Sequence>("Sequence").returnType = &scriptrt::IEnumerator::StaticClass()->byValue;
}
SCRIPTRT_CLASS(AnimatedFields, kAssembly, "Game", "AnimatedFields", EngineNovaBehaviour)
{
    // The binding test names a curve's target by the CRC32 of the field name, so the strings here
    // and the ones hashed there have to agree letter for letter.
    c.AddField("speed", &AnimatedFields::speed, scriptrt::kFieldPublic);
    c.AddField("visible", &AnimatedFields::visible, scriptrt::kFieldPublic);
    c.AddField("count", &AnimatedFields::count, scriptrt::kFieldPublic);
    c.AddField("text", &AnimatedFields::text, scriptrt::kFieldPublic);
}
SCRIPTRT_CLASS(SharedBetweenAnimatorsAttribute, kAssembly, "VantoEngine", "SharedBetweenAnimatorsAttribute",
               scriptrt::ManagedObject)
{
}
SCRIPTRT_CLASS(SharedStateListener, kAssembly, "Game", "SharedStateListener", EngineNovaBehaviour)
{
    // Needed for the listener's own object to be the one that hears the messages, which is what
    // keeps its instance ID findable after the playable has released its behaviours.
    c.Attribute(SharedBetweenAnimatorsAttribute::StaticClass());
    c.AddMethod<&SharedStateListener::OnStateMachineEnter>("OnStateMachineEnter");
    c.AddMethod<&SharedStateListener::OnStateMachineExit>("OnStateMachineExit");
}
SCRIPTRT_CLASS(StateMessageListener, kAssembly, "Game", "StateMessageListener", EngineNovaBehaviour)
{
    c.Attribute(SharedBetweenAnimatorsAttribute::StaticClass());
    c.AddMethod<&StateMessageListener::OnStateEnter>("OnStateEnter");
    c.AddMethod<&StateMessageListener::OnStateUpdate>("OnStateUpdate");
    c.AddMethod<&StateMessageListener::OnStateExit>("OnStateExit");
}
SCRIPTRT_CLASS(MoveListener, kAssembly, "Game", "MoveListener", EngineNovaBehaviour)
{
    c.Attribute(SharedBetweenAnimatorsAttribute::StaticClass());
    c.AddMethod<&MoveListener::OnAnimatorMove>("OnAnimatorMove");
    c.AddMethod<&MoveListener::OnStateEnter>("OnStateEnter");
    // OnStateUpdate is not registered for this class, so in the move test a frame that only stays
    // in a state logs the move pair and nothing before it.
    c.AddMethod<&MoveListener::OnStateMove>("OnStateMove");
}
SCRIPTRT_CLASS(AnimatorSwitchOff, kAssembly, "Game", "AnimatorSwitchOff", EngineNovaBehaviour)
{
    c.Attribute(SharedBetweenAnimatorsAttribute::StaticClass());
    c.AddMethod<&AnimatorSwitchOff::OnStateEnter>("OnStateEnter");
}
SCRIPTRT_CLASS(ControllerSwapper, kAssembly, "Game", "ControllerSwapper", EngineNovaBehaviour)
{
    c.Attribute(SharedBetweenAnimatorsAttribute::StaticClass());
    c.AddMethod<&ControllerSwapper::OnStateMachineEnter>("OnStateMachineEnter");
}
SCRIPTRT_CLASS(SecondReceiver, kAssembly, "Game", "SecondReceiver", EngineNovaBehaviour)
{
    c.AddMethod<&SecondReceiver::NoArguments>("NoArguments");
    c.AddMethod<&SecondReceiver::DestroysItself>("DestroysItself");
    c.AddMethod<&SecondReceiver::Throws>("Throws");
}

namespace
{
using behaviourtestsupport::BehaviourWorldTest;
using behaviourtestsupport::kBehaviourWorldMessages;

class AnimationScriptingTest : public BehaviourWorldTest
{
protected:
    // Hands the base fixture the assembly, the messages it knows and the pairs of native type and
    // managed class, so that a wrapper made for a clip or a text asset has one of the classes
    // above.
    AnimationScriptingTest()
        : BehaviourWorldTest(kAssembly, kBehaviourWorldMessages,
                             {{&TypeOf::NovaBehaviour, &EngineNovaBehaviour::StaticClass},
                              {&TypeOf::TextAsset, &EngineTextAsset::StaticClass},
                              {&TypeOf::AnimationClip, &EngineAnimationClip::StaticClass},
                              {&TypeOf::Animation, &EngineLegacyAnimation::StaticClass}})
    {
    }
    void SetUp() override
    {
        BehaviourWorldTest::SetUp();
        // Tables an earlier test built go, as before an unload.
        InvokeScriptingBeforeUnloadCallbacks();
        MakeCommonClassesQuietly();
        // Comes last, so that nothing a script logs during set-up reaches the test's own
        // expectations.
        Calls().clear();
    }
    void TearDown() override
    {
        // The reverse of SetUp: the class tables are dropped while the base world still stands,
        // and the world is taken down after them.
        InvokeScriptingBeforeUnloadCallbacks();
        BehaviourWorldTest::TearDown();
    }

    // Each parameter kind gets a value of its own (the text "payload", 2.5 and 5), so a log entry
    // shows which part of the event reached the method. The object reference stays unset, so
    // TakesObject hears null unless a test fills it in.
    AnimationEvent Event(const char* function)
    {
        AnimationEvent event;
        event.functionName = function;
        event.data = "payload";
        event.floatParameter = 2.5f;
        event.intParameter = 5;
        return event;
    }
};

// ---- Class tables ---------------------------------------------------------------------------------------

TEST_F(AnimationScriptingTest, AnimatorCurvesBindAScriptsFloatBoolAndReferenceFieldsAndWriteThem)
{
    NovaBehaviour& behaviour = Make(AnimatedFields::StaticClass(), true, "Holder");
    GameObject& root = CreateGameObjectWithHideFlags("Animator", false, 0, {"Transform"});
    Track(root);
    // The hierarchy has to exist before anything is bound: the curves name their target by the
    // path "Holder" below the animator's root, which leads to the behaviour only once its object
    // is a child there.
    ASSERT_TRUE(behaviour.GetGameObject().QueryTransform()->SetParent(root.QueryTransform(), kLocalPositionStays));
    auto* fields = static_cast<AnimatedFields*>(behaviour.GetInstance());
    // Set before binding, because the value array must start from what the fields hold then: 1.5
    // for the float, and 1 for the true bool.
    fields->speed = 1.5f;
    fields->visible = true;

    GenericBinding bindings[3];
    const char* names[] = {"speed", "visible", "count"};
    for (int i = 0; i < 3; ++i)
    {
        bindings[i].path = CRC32OfText("Holder");
        // The same class number that AddComponentInternal takes further down to make a
        // NovaBehaviour. The script's instance ID then narrows the binding to one script class.
        bindings[i].classID = 114;
        bindings[i].script = behaviour.GetScriptInstanceID();
        bindings[i].attribute = CRC32OfText(names[i]);
    }
    BoundCurve direct;
    // The result tells what kind of field was found: 100002 for the float, 100001 for the bool,
    // and -1 when the field cannot take the curve, as with the int "count".
    EXPECT_EQ(100002, GetAnimationBindingCache().BindScriptField(bindings[0], behaviour.GetGameObject(), direct));
    EXPECT_EQ(100001, GetAnimationBindingCache().BindScriptField(bindings[1], behaviour.GetGameObject(), direct));
    EXPECT_EQ(-1, GetAnimationBindingCache().BindScriptField(bindings[2], behaviour.GetGameObject(), direct))
        << "an int field is no float curve's";
    // The lists go with the domain and come back for the classes after it.
    InvokeScriptingBeforeUnloadCallbacks();
    EXPECT_EQ(100002, GetAnimationBindingCache().BindScriptField(bindings[0], behaviour.GetGameObject(), direct));

    kinetra::memory::KinetraAllocator heap(kMemTest);
    kinetra::AnimationClipSet clips;
    // Three float slots, one for each binding, including the one that will stay unbound. The slot
    // number and the binding number are the same, which the checks on m_FloatValues below rely on.
    clips.m_ValuesConstant = kinetra::CreateValueArrayConstant(kinetra::kFloatType, 3, heap);
    AnimationSetBindings set;
    set.floatBindingCount = 3;
    set.floatBindings = bindings;
    set.clipSet = &clips;
    AnimatorGenericBindings* bound =
        BindGenericWithHierarchy(set, *root.QueryTransform(), nullptr, nullptr, true, heap);
    ASSERT_NE(nullptr, bound);
    EXPECT_EQ(kBoundFloatField, bound->floatBindings[0].targetType);
    EXPECT_EQ(kBoundBoolField, bound->floatBindings[1].targetType);
    // A binding that found no target keeps its place in the list and is only marked, so the ones
    // beside it do not shift to other value slots.
    EXPECT_EQ(kBoundCurveUnbound, bound->floatBindings[2].targetType);
    kinetra::ValueArray& values = *bound->controllerBindings->values;
    EXPECT_EQ(1.5f, values.m_FloatValues[0]) << "the field's value at binding";
    EXPECT_EQ(1.0f, values.m_FloatValues[1]);

    values.m_FloatValues[0] = 4.0f;
    values.m_FloatValues[1] = 0.0005f; // within 0.001 of 0: false
    // Writes go from the value array into the script's fields. The float is copied as it is, while
    // the bool is decided by its distance from 0, so 0.0005 turns the true set above into false.
    WriteFloatBindings(*bound, values);
    EXPECT_EQ(4.0f, fields->speed);
    EXPECT_FALSE(fields->visible);
    // The bindings were made from `heap` and return to it. They go before the constant, which the
    // clip set they were bound from points to.
    DestroyAnimatorGenericBindings(bound, heap);
    kinetra::DestroyValueArrayConstant(clips.m_ValuesConstant, heap);

    // An object-reference curve swaps what a reference field holds; a float curve never binds it.
    auto* asset = static_cast<TextAsset*>(Object::Produce(&TypeOf::TextAsset, 0, kMemTest, kCreateObjectDefault));
    GenericBinding reference = bindings[0];
    reference.attribute = CRC32OfText("text");
    // The attribute now names the reference field, but the binding still counts as a float curve,
    // so nothing is bound.
    EXPECT_EQ(-1, GetAnimationBindingCache().BindScriptField(reference, behaviour.GetGameObject(), direct));
    // Only this flag changes between the failing call and the succeeding one. With it set, the
    // answer is the type ID of the object class that the field holds.
    reference.isPPtrCurve = 1;
    EXPECT_EQ(TypeOf::TextAsset.persistentTypeID,
              GetAnimationBindingCache().BindScriptField(reference, behaviour.GetGameObject(), direct));
    kinetra::AnimationClipSet referenceClips;
    // Object references travel through the value array as instance IDs, hence one int slot where
    // the float curves had float slots. An ID of 0 means that the field holds nothing.
    referenceClips.m_ValuesConstant = kinetra::CreateValueArrayConstant(kinetra::kInt32Type, 1, heap);
    AnimationSetBindings referenceSet;
    referenceSet.objectReferenceBindingCount = 1;
    referenceSet.objectReferenceBindings = &reference;
    referenceSet.clipSet = &referenceClips;
    bound = BindGenericWithHierarchy(referenceSet, *root.QueryTransform(), nullptr, nullptr, true, heap);
    ASSERT_NE(nullptr, bound);
    ASSERT_EQ(kBoundObjectReference, bound->objectReferenceBindings[0].targetType);
    kinetra::ValueArray& ints = *bound->controllerBindings->values;
    EXPECT_EQ(0, ints.m_IntValues[0]) << "the field held nothing at binding";
    ints.m_IntValues[0] = asset->GetInstanceID();
    WriteObjectReferenceBindings(*bound, ints);
    // The field receives a managed object, not an ID, so the test goes back from that wrapper to
    // the native asset to compare.
    EXPECT_EQ(asset, ScriptingObjectToNativePtr(fields->text));
    EXPECT_EQ(asset->GetInstanceID(), AnimationBindingCache::GetObjectValue(bound->objectReferenceBindings[0]));
    DestroyAnimatorGenericBindings(bound, heap);
    kinetra::DestroyValueArrayConstant(referenceClips.m_ValuesConstant, heap);
    DestroyAndFreeObject(asset);
}

TEST_F(AnimationScriptingTest, AControllersSharedBehaviourHearsItsStateMachinesMessagesUntilReleased)
{
    NovaBehaviour& listener = Make(SharedStateListener::StaticClass(), true, "Listener");
    AnimatorControllerDescription description = ThreeStateController({{0, 0}, {0, 0}, {0, 0}, {0, 0}});
    const uint32_t path = AnimatorNameHash("Base Layer");
    description.behaviours = {{listener.GetInstanceID(), 0}};
    // Ties the key, here the hash of the state machine "Base Layer", to the behaviours that hear
    // its messages. The last number is how many there are: 1 here, and 2 in the tests that put a
    // second behaviour on the same key.
    description.behaviourRanges = {{path, 0, 0, 1}};
    description.behaviourIndices = {0};
    LoadedController controller(description);
    AnimatorControllerPlayable playable;
    playable.SetController(&*controller);
    EXPECT_FALSE(playable.HasBehaviours());
    // No owner is given, so the animator argument of the messages below arrives as null.
    // HasBehaviours turns true only with this call, not when the controller is set.
    EXPECT_TRUE(playable.SetupStateMachineBehaviours(nullptr));
    EXPECT_TRUE(playable.HasBehaviours()) << "the shared behaviour itself, not a clone";

    LogCapture log;
    // Message 32 becomes OnStateMachineEnter and 64 becomes OnStateMachineExit. The value 0x80,
    // sent last, belongs to neither and is reported by its hexadecimal digits, hence the 80 in the
    // expected text.
    playable.SendStateMachineMessage(path, true, 0, 32);
    playable.SendStateMachineMessage(path, false, 0, 64);
    playable.SendStateMachineMessage(path + 1, true, 0, 32); // no behaviour on that key
    playable.SendStateMachineMessage(path, true, 0, 0x80);
    EXPECT_EQ((std::vector<std::string>{"enter:" + std::to_string(int32_t(path)) + ":no animator",
                                        "exit:" + std::to_string(int32_t(path))}),
              Calls());
    EXPECT_EQ(1u, log.CountOf("Unknow Message ID: 80"));

    listener.SetEnabled(false);
    Calls().clear();
    playable.SendStateMachineMessage(path, true, 0, 32);
    EXPECT_TRUE(Calls().empty()) << "a disabled behaviour hears nothing";

    playable.ReleaseStateMachineBehaviours();
    EXPECT_FALSE(playable.HasBehaviours());
    // Looked up by ID in the registry, so the check would not read freed memory even if the
    // release had destroyed the listener.
    EXPECT_EQ(&listener, FindObjectInRegistry(listener.GetInstanceID())) << "a shared behaviour is not destroyed";
    // The playable is a local variable, so the test ends its life by hand, once its behaviours
    // have been released.
    playable.OnDestroy();
}

TEST_F(AnimationScriptingTest, ABehaviourThatChangesTheControllerStopsTheMessageToTheOldControllersOthers)
{
    NovaBehaviour& swapper = Make(ControllerSwapper::StaticClass(), true, "Swapper");
    NovaBehaviour& listener = Make(SharedStateListener::StaticClass(), true, "Listener");
    AnimatorControllerDescription description = ThreeStateController({{0, 0}, {0, 0}, {0, 0}, {0, 0}});
    const uint32_t path = AnimatorNameHash("Base Layer");
    description.behaviours = {{swapper.GetInstanceID(), 0}, {listener.GetInstanceID(), 0}};
    description.behaviourRanges = {{path, 0, 0, 2}};
    // Lists the swapper first and the listener second under one key. The order matters: the
    // controller has to change while the listener is still waiting for its turn.
    description.behaviourIndices = {0, 1};
    LoadedController first(description);
    // This controller has no behaviours at all, so a call after "swap" could come only from the
    // first controller's list.
    LoadedController second(ThreeStateController({{0, 0}, {0, 0}, {0, 0}, {0, 0}}));
    AnimatorControllerPlayable playable;
    playable.SetController(&*first);
    ASSERT_TRUE(playable.SetupStateMachineBehaviours(nullptr));
    ControllerSwapper::s_Playable = &playable;
    ControllerSwapper::s_Next = &*second;

    playable.SendStateMachineMessage(path, true, 0, 32);
    // A second entry here would mean that the walk had gone on through the behaviours of a
    // controller the playable no longer uses.
    EXPECT_EQ(std::vector<std::string>{"swap"}, Calls()) << "the listener belongs to the controller that went";
    EXPECT_EQ(&*second, playable.GetController());
    EXPECT_TRUE(playable.IsValid());

    // The statics live on after the test, while the playable and the controller they point to end
    // with it.
    ControllerSwapper::s_Playable = nullptr;
    ControllerSwapper::s_Next = nullptr;
    playable.ReleaseStateMachineBehaviours();
    playable.OnDestroy();
}

TEST_F(AnimationScriptingTest, TheAnimationTableIsOneBlockUntilTheDomainUnloadsAndANewOneAfterItLoads)
{
    LogCapture log;
    const AnimationScriptingClasses* first = GetAnimationScriptingClasses();
    ASSERT_NE(nullptr, first);
    // The second call must hand back the same block, so callers may keep using one table as long
    // as the domain stays loaded.
    EXPECT_EQ(first, GetAnimationScriptingClasses());
    EXPECT_EQ(EngineAnimationEvent::StaticClass(), first->animationEvent);

    InvokeScriptingBeforeUnloadCallbacks();
    InvokeScriptingAfterLoadCallbacks();
    // Only the contents are compared with the current classes, not this pointer with `first`: the
    // first block has been freed, and the allocator may give out the same address again.
    const AnimationScriptingClasses* rebuilt = GetAnimationScriptingClasses();
    ASSERT_NE(nullptr, rebuilt);
    EXPECT_EQ(EngineAnimationEvent::StaticClass(), rebuilt->animationEvent);
    EXPECT_EQ(rebuilt, GetAnimationScriptingClasses());
}

TEST_F(AnimationScriptingTest, ADomainLoadWithoutAnUnloadBeforeItReplacesTheTablesInsteadOfLeakingThem)
{
    LogCapture log;
    const BaseAllocator* allocator = GetMemoryManager().GetAllocator(kMemScriptManager);
    ASSERT_NE(nullptr, allocator);
    // Nothing built after an unload holds a table.
    InvokeScriptingBeforeUnloadCallbacks();
    const uint32_t before = allocator->GetNumberOfAllocations();
    GetAnimationScriptingClasses();
    GetPhysics2DScriptingClasses();
    GetAudioScriptingClasses();
    // Two loads in a row with no unload before them. Each has to free the tables it replaces, or
    // the allocation count at the end stays above `before`.
    InvokeScriptingAfterLoadCallbacks();
    InvokeScriptingAfterLoadCallbacks();
    ASSERT_NE(nullptr, GetAnimationScriptingClasses());
    EXPECT_EQ(EngineAnimationEvent::StaticClass(), GetAnimationScriptingClasses()->animationEvent);
    InvokeScriptingBeforeUnloadCallbacks();
    // The count comes from the allocator labelled kMemScriptManager alone, so this checks the
    // tables' memory and not that of the whole test.
    EXPECT_EQ(before, allocator->GetNumberOfAllocations());
}

TEST_F(AnimationScriptingTest, AfterAnUnloadNoTableIsLeftUntilTheNextUse)
{
    LogCapture log;
    GetAnimationScriptingClasses();
    GetPhysics2DScriptingClasses();
    GetAudioScriptingClasses();
    InvokeScriptingBeforeUnloadCallbacks();
    // The globals are empty: the next use builds again and reports the missing names again.
    log.Clear();
    ASSERT_NE(nullptr, GetAnimationScriptingClasses());
    // The message is written while a table is being built, so finding it exactly once in the
    // cleared log shows that the call above built a new table and did not return an old one.
    EXPECT_EQ(1u, log.CountOf("Unable to find type [VantoEngine.dll]VantoEngine.Experimental.Director."
                              "CustomAnimationPlayable"));
}

TEST_F(AnimationScriptingTest, AMissingRequiredClassIsReportedOnceAndTheRestOfTheTableIsBuilt)
{
    LogCapture log;
    // SetUp has already dropped the tables of earlier tests, so this first request builds one
    // while the log is being captured.
    const AnimationScriptingClasses* table = GetAnimationScriptingClasses();
    ASSERT_NE(nullptr, table);
    // A missing class leaves a null entry in its place. The entries after it are still filled, as
    // the checks on the animation state and the bone types show.
    EXPECT_EQ(nullptr, table->customAnimationPlayable);
    EXPECT_EQ(1u, log.CountOf("Unable to find type [VantoEngine.dll]VantoEngine.Experimental.Director."
                              "CustomAnimationPlayable"));
    EXPECT_EQ(EngineAnimationState::StaticClass(), table->animationState);
    EXPECT_EQ(EngineClipPlayable::StaticClass(), table->animationClipPlayable);
    EXPECT_EQ(EngineHumanBone::StaticClass(), table->humanBone);
    EXPECT_EQ(EngineSkeletonBone::StaticClass(), table->skeletonBone);
    // Optional names are looked up silently.
    EXPECT_EQ(nullptr, table->animatorControllerParameter);
    for (const LogCapture::Message& message : log.Messages())
        EXPECT_EQ(std::string::npos, message.text.find("AnimatorControllerParameter")) << message.text;
}

TEST_F(AnimationScriptingTest, ThePhysics2DAndAudioTablesReportTheirMissingRequiredNames)
{
    LogCapture log;
    const Physics2DScriptingClasses* physics = GetPhysics2DScriptingClasses();
    ASSERT_NE(nullptr, physics);
    EXPECT_EQ(nullptr, physics->collision2D);
    EXPECT_TRUE(log.Contains("Unable to find type [VantoEngine.dll]VantoEngine.Collision2D"));
    EXPECT_TRUE(log.Contains("Unable to find method Raycast in [VantoEngine.dll]VantoEngine.Physics2D"));
    // No class in this file provides this name either, yet its absence must pass without a
    // message, in contrast to Collision2D.
    EXPECT_FALSE(log.Contains("Unable to find type [VantoEngine.dll]VantoEngine.RaycastHit2D"));
    const AudioScriptingClasses* audio = GetAudioScriptingClasses();
    ASSERT_NE(nullptr, audio);
    // A missing method leaves an empty handle instead of failing the whole table, so code using
    // the table has to ask IsNull before calling it.
    EXPECT_TRUE(audio->audioSettingsInvokeOnAudioConfigurationChanged.IsNull());
    EXPECT_TRUE(log.Contains(
        "Unable to find method InvokeOnAudioConfigurationChanged in [VantoEngine.dll]VantoEngine.AudioSettings"));
}

TEST_F(AnimationScriptingTest, GetNativeObjectOrThrowRaisesForANullOrDestroyedObject)
{
    NovaBehaviour& behaviour = Make(EventReceiver::StaticClass(), true);
    EXPECT_EQ(&behaviour, GetNativeObjectOrThrow(behaviour.GetInstance()));
    // 31 is the length of "System.NullReferenceException: ", the type name with its colon and
    // space, so whatever text follows is left out of the comparison.
    EXPECT_EQ("System.NullReferenceException: ",
              scriptingtests::Raised([] { GetNativeObjectOrThrow(nullptr); }).substr(0, 31));
    // Fetched before the objects are destroyed, since `behaviour` cannot be asked afterwards. The
    // managed instance outlives its native side, and that is the state the second check needs.
    ScriptingObject* instance = behaviour.GetInstance();
    DestroyGameObjects();
    EXPECT_NE("nothing raised", scriptingtests::Raised([instance] { GetNativeObjectOrThrow(instance); }));
}

TEST_F(AnimationScriptingTest, TheClipLengthNativeAnswersTheRangeEnd)
{
    // The natives must be registered before ResolveInternalCall can find one by its signature.
    RegisterAllInternalCalls();
    using LengthNative = float (*)(ScriptingObject*);
    auto length =
        reinterpret_cast<LengthNative>(scriptrt::ResolveInternalCall("VantoEngine.AnimationClip::get_length"));
    ASSERT_NE(nullptr, length);
    auto* clip = VANTO_NEW(AnimationClip, kMemTest)(kMemTest);
    Object::AssignNewInstanceID(clip);
    // The clip has no curves, so its one event, at 2.5, is what sets the end of its range. The
    // event is put in before AwakeFromLoad, and the length native is then expected to answer 2.5.
    clip->m_Events.resize(1);
    clip->m_Events[0].time = 2.5f;
    clip->AwakeFromLoad(0);
    ScriptingObject* wrapper = GetOrCreateScriptingWrapper(clip);
    ASSERT_NE(nullptr, wrapper);
    EXPECT_EQ(2.5f, length(wrapper));
    DestroyAndFreeObject(clip);
    // The wrapper is still there after its clip is gone. The native must raise for it instead of
    // reading the freed clip.
    EXPECT_NE("nothing raised", scriptingtests::Raised([&] { length(wrapper); }));
}

// ---- Delivering one event ---------------------------------------------------------------------------------

TEST_F(AnimationScriptingTest, EachParameterKindGetsItsPartOfTheEvent)
{
    NovaBehaviour& behaviour = Make(EventReceiver::StaticClass(), true);
    struct Case
    {
        const char* function;
        std::string call;
    };
    // One method for each supported signature. All of them get the same event, so the entries show
    // which member a parameter type picks: the enum takes the int 5, and the object parameter gets
    // null because no reference is set.
    const Case cases[] = {
        {"NoArguments", "NoArguments"}, {"TakesFloat", "TakesFloat:" + std::to_string(2.5f)},
        {"TakesInt", "TakesInt:5"},     {"TakesString", "TakesString:payload"},
        {"TakesEnum", "TakesEnum:5"},   {"TakesObject", "TakesObject:null"},
    };
    for (const Case& c : cases)
    {
        Calls().clear();
        AnimationEvent event = Event(c.function);
        EXPECT_TRUE(FireAnimationEvent(event, behaviour, nullptr, nullptr, nullptr));
        EXPECT_EQ((std::vector<std::string>{c.call}), Calls()) << c.function;
    }
}

TEST_F(AnimationScriptingTest, TheEventValueCarriesTheRecordsAndTheAnimatorAsItsSource)
{
    LogCapture missing;
    NovaBehaviour& behaviour = Make(EventReceiver::StaticClass(), true);
    AnimationEvent event = Event("TakesEvent");
    AnimatorStateInfo state;
    // Two different numbers, so that 77 and 42 in the log entry show that each record reached its
    // own place in the event value.
    state.m_FullPath = 77;
    AnimatorClipInfo clip;
    clip.m_ClipInstanceID = 42;
    EXPECT_TRUE(FireAnimationEvent(event, behaviour, nullptr, &state, &clip));
    // The 2 before the records' numbers is m_Source, the value expected when the event comes with
    // an animator's state and clip records.
    EXPECT_EQ((std::vector<std::string>{"TakesEvent:TakesEvent,payload,5,2,77,42"}), Calls());
    // The run-time references are cleared after the call.
    EXPECT_EQ(nullptr, event.stateInfo);
    // Both pointers lead to the caller's local records, so an event that kept them would point to
    // dead stack memory once the caller returned.
    EXPECT_EQ(nullptr, event.clipInfo);
}

TEST_F(AnimationScriptingTest, TheEventValueLaysOutItsFieldsAsTheScriptingClassDeclaresThem)
{
    // The dispatch writes the fields after the header in this order and size.
    const ScriptingClass* klass = EngineAnimationEvent::StaticClass();
    // 16 is the first byte after the managed object's header, which also shows that no base class
    // field lies in between.
    EXPECT_EQ(16u, ScriptingFieldGetOffset(ScriptingClassGetFieldByName(klass, "m_Time")));
    EXPECT_EQ(24u, ScriptingFieldGetOffset(ScriptingClassGetFieldByName(klass, "m_FunctionName")));
    EXPECT_EQ(40u, ScriptingFieldGetOffset(ScriptingClassGetFieldByName(klass, "m_ObjectReferenceParameter")));
    EXPECT_EQ(60u, ScriptingFieldGetOffset(ScriptingClassGetFieldByName(klass, "m_Source")));
    EXPECT_EQ(64u, ScriptingFieldGetOffset(ScriptingClassGetFieldByName(klass, "m_StateSender")));
    auto* value = static_cast<EngineAnimationEvent*>(CreateScriptingObject(EngineAnimationEvent::StaticClass()));
    ASSERT_NE(nullptr, value);
    // Measures from the start of the object, header included, so the results can be compared
    // directly with the field offsets above. It is needed for the two records that have no
    // registered field to ask.
    const auto offset = [value](const void* field)
    { return size_t(static_cast<const uint8_t*>(field) - reinterpret_cast<const uint8_t*>(value)); };
    EXPECT_EQ(72u, offset(&value->m_AnimatorStateInfo));
    EXPECT_EQ(108u, offset(&value->m_AnimatorClipInfo));
}

TEST_F(AnimationScriptingTest, AnUnsupportedSignatureIsReportedAndNotCalled)
{
    NovaBehaviour& behaviour = Make(EventReceiver::StaticClass(), true);
    // The whole text is compared, line break included, so a change of wording in the dispatch has
    // to be repeated here.
    const std::string message = "Failed to call AnimationEvent TakesTwo of class EventReceiver.\nThe function must "
                                "have either 0 or 1 parameters and the parameter can only be: string, float, int, "
                                "enum, Object and AnimationEvent.";
    LogCapture log;
    AnimationEvent event = Event("TakesTwo");
    // True although no method ran: the result does not say whether something was called. An event
    // that nobody handles answers true as well, while an inactive game object answers false.
    EXPECT_TRUE(FireAnimationEvent(event, behaviour, nullptr, nullptr, nullptr));
    EXPECT_TRUE(Calls().empty());
    ASSERT_EQ(1u, log.CountOf(message));
    // Picks out the one matching entry, as the capture may hold other messages too, and checks
    // that it is an error tied to the behaviour, so that the log leads to the right object.
    for (const LogCapture::Message& entry : log.Messages())
        if (entry.text == message)
        {
            EXPECT_EQ(kLogModeError, entry.mode);
            EXPECT_EQ(behaviour.GetInstanceID(), entry.instanceID);
        }
}

TEST_F(AnimationScriptingTest, AnObjectParameterTakesOnlyAnObjectOfItsClass)
{
    NovaBehaviour& behaviour = Make(EventReceiver::StaticClass(), true);
    TextAsset* asset = VANTO_NEW(TextAsset, kMemTest)(kMemTest);
    Object::AssignNewInstanceID(asset);
    AnimationEvent event = Event("TakesObject");
    // The event stores an instance ID that is resolved at delivery. That is why the same event can
    // later be fired again after the asset has been destroyed.
    event.objectReferenceParameter = PPtr<Object>(asset->GetInstanceID());
    FireAnimationEvent(event, behaviour, nullptr, nullptr, nullptr);
    EXPECT_EQ((std::vector<std::string>{"TakesObject:object"}), Calls());

    // Started after the accepted call, so the single entry counted below can come only from the
    // refused one.
    LogCapture log;
    Calls().clear();
    AnimationEvent other = Event("TakesOther");
    other.objectReferenceParameter = PPtr<Object>(asset->GetInstanceID());
    FireAnimationEvent(other, behaviour, nullptr, nullptr, nullptr);
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(1u, log.Count());
    DestroyAndFreeObject(asset);
    // A reference that no longer resolves arrives as null.
    FireAnimationEvent(other, behaviour, nullptr, nullptr, nullptr);
    // Null fits a parameter of any class, so the method that was skipped for the wrong asset is
    // now called.
    EXPECT_EQ((std::vector<std::string>{"TakesOther"}), Calls());
}

TEST_F(AnimationScriptingTest, EveryBehaviourWithTheMethodHearsItInComponentOrderAndExceptionsStayWithTheirBehaviour)
{
    NovaBehaviour& first = Make(EventReceiver::StaticClass(), true);
    EngineString error;
    // Added to the same game object after the first behaviour, so it comes later in component
    // order, and that is the order in which the two entries are expected.
    auto* second = static_cast<NovaBehaviour*>(AddComponentInternal(first.GetGameObject(), 114, &error));
    ASSERT_NE(nullptr, second);
    second->SetScriptClass(SecondReceiver::StaticClass());
    AnimationEvent event = Event("NoArguments");
    // Only the first behaviour is passed in, yet both hear the event: the dispatch goes from it to
    // the components of its game object.
    FireAnimationEvent(event, first, nullptr, nullptr, nullptr);
    EXPECT_EQ((std::vector<std::string>{"NoArguments", "Second.NoArguments"}), Calls());

    LogCapture log;
    Calls().clear();
    AnimationEvent throwing = Event("Throws");
    FireAnimationEvent(throwing, first, nullptr, nullptr, nullptr);
    EXPECT_EQ((std::vector<std::string>{"Throws", "Second.Throws"}), Calls());
    ASSERT_GE(log.Count(), 1u);
    // The first logged exception carries the ID of the behaviour that threw it, and the second
    // behaviour's entry above shows that the exception did not end the walk.
    EXPECT_EQ(first.GetInstanceID(), log.Messages()[0].instanceID);

    // A method nobody has is silently nothing.
    log.Clear();
    AnimationEvent nobody = Event("Nobody");
    EXPECT_TRUE(FireAnimationEvent(nobody, first, nullptr, nullptr, nullptr));
    EXPECT_EQ(0u, log.Count());
}

TEST_F(AnimationScriptingTest, AHandlerThatDestroysItsOwnObjectIsRefusedAndTheWalkGoesOn)
{
    NovaBehaviour& first = Make(EventReceiver::StaticClass(), true);
    GameObject& gameObject = first.GetGameObject();
    // Kept as a number, so that the registry can be asked at the end without touching an object
    // that might be gone.
    const int32_t gameObjectID = gameObject.GetInstanceID();
    EngineString error;
    auto* second = static_cast<NovaBehaviour*>(AddComponentInternal(gameObject, 114, &error));
    second->SetScriptClass(SecondReceiver::StaticClass());
    // The flags may already hold other bits. The expectations are therefore built from this value,
    // with the callback bit added during the call and this exact value back afterwards.
    const int32_t before = GetDisableImmediateDestruction();
    LogCapture log;
    AnimationEvent event = Event("DestroysItself");
    EXPECT_TRUE(FireAnimationEvent(event, first, nullptr, nullptr, nullptr));
    // Immediate destruction was off during the call and is restored after it.
    ASSERT_EQ(2u, Calls().size());
    EXPECT_EQ("DestroysItself:" + std::to_string(before | kDisableImmediateDestructionInCallbacks), Calls()[0]);
    EXPECT_EQ("Second.DestroysItself", Calls()[1]);
    EXPECT_EQ(before, GetDisableImmediateDestruction());
    EXPECT_NE(nullptr, FindObjectInRegistry(gameObjectID));
    EXPECT_TRUE(log.Contains("Destroying GameObjects immediately is not permitted during physics trigger/contact, "
                             "animation event callbacks or OnValidate. You must use Destroy instead."));
}

TEST_F(AnimationScriptingTest, AMethodReturningAnEnumeratorRunsAsACoroutine)
{
    NovaBehaviour& behaviour = Make(EventReceiver::StaticClass(), true);
    AnimationEvent event = Event("Sequence");
    EXPECT_TRUE(FireAnimationEvent(event, behaviour, nullptr, nullptr, nullptr));
    // The "stepped" entry is there as soon as the dispatch returns, so the coroutine's first step
    // runs within the event and does not wait for a later frame.
    EXPECT_EQ((std::vector<std::string>{"Sequence", "Sequence:stepped"}), Calls());
}

TEST_F(AnimationScriptingTest, AnInactiveGameObjectHearsNothing)
{
    NovaBehaviour& behaviour = Make(EventReceiver::StaticClass(), false);
    AnimationEvent event = Event("NoArguments");
    // The walk is refused before it looks for a method, which is the case that answers false.
    EXPECT_FALSE(FireAnimationEvent(event, behaviour, nullptr, nullptr, nullptr));
    EXPECT_TRUE(Calls().empty());
}

// ---- The animator's scan -----------------------------------------------------------------------------------

AnimationClip& LoadedClip(std::vector<float> times, bool looping, float length)
{
    AnimationClipRecord record;
    record.muscleClipSize = 4096;
    // The clip's length comes from here and not from its events, so a test may place its last
    // event well before the end, as with 0.6 in a clip of length 1.
    record.muscleClip.stopTime = length;
    record.muscleClip.loopTime = looping;
    for (float time : times)
    {
        AnimationEventRecord event;
        event.time = time;
        event.functionName = "Step";
        // Repeats the time as the parameter, so that Step logs which of the events fired.
        event.floatParameter = time;
        record.events.push_back(event);
    }
    dynamic_array<uint8_t> bytes(kMemTest);
    // The record is written out and read back, so the clip passes through the same reading as
    // stored data. Scan tests then see its events, length and loop flag as loading leaves them.
    WriteAnimationClip(record, false, bytes);
    auto* clip = VANTO_NEW(AnimationClip, kMemTest)(kMemTest);
    Object::AssignNewInstanceID(clip);
    ReadObjectBytes(*clip, bytes);
    // The caller owns the clip and has to free it with DestroyAndFreeObject, unless an event has
    // already destroyed it.
    return *clip;
}

std::vector<std::string> Steps(std::vector<float> times)
{
    std::vector<std::string> steps;
    for (float time : times)
        steps.push_back("Step:" + std::to_string(time));
    return steps;
}

TEST_F(AnimationScriptingTest, TheAnimatorScanDeliversTheEventsPassedInEachDirection)
{
    NovaBehaviour& behaviour = Make(EventReceiver::StaticClass(), true);
    AnimationClip& clip = LoadedClip({0.2f, 0.3f, 0.5f, 0.6f}, false, 1.0f);
    struct Case
    {
        float from;
        float to;
        bool reverse;
        std::vector<float> fired;
    };
    // An event at the start of the span is left out and one at its end is included, in either
    // direction: 0.2 to 0.5 gives 0.3 and 0.5, and 0.5 to 0.2 gives 0.3 and 0.2. With `reverse`
    // set, a rising span fires nothing, and neither does an empty one.
    const Case cases[] = {
        {0.2f, 0.5f, false, {0.3f, 0.5f}},
        {0.5f, 0.2f, false, {0.3f, 0.2f}},
        {0.5f, 0.2f, true, {0.3f, 0.2f}},
        {0.2f, 0.5f, true, {}},
        {0.3f, 0.3f, false, {}},
        // Not looping: nothing beyond the clip's length.
        {0.9f, 1.4f, false, {}},
    };
    for (const Case& c : cases)
    {
        Calls().clear();
        FireAnimationEventsBetween(clip, behaviour, nullptr, nullptr, c.reverse, c.from, c.to);
        EXPECT_EQ(Steps(c.fired), Calls()) << c.from << " to " << c.to << " reverse " << c.reverse;
    }
    DestroyAndFreeObject(&clip);
}

TEST_F(AnimationScriptingTest, ALoopingClipRepeatsItsEventsEveryAverageDuration)
{
    NovaBehaviour& behaviour = Make(EventReceiver::StaticClass(), true);
    AnimationClip& clip = LoadedClip({0.1f, 0.95f}, true, 1.0f);
    // In running time the events lie at 0.95, 1.1, 1.95 and 2.1, all between 0.9 and 2.15. The one
    // at 0.1 of the first cycle is already past, and 2.95 is still ahead.
    FireAnimationEventsBetween(clip, behaviour, nullptr, nullptr, false, 0.9f, 2.15f);
    EXPECT_EQ(Steps({0.95f, 0.1f, 0.95f, 0.1f}), Calls());
    DestroyAndFreeObject(&clip);
}

TEST_F(AnimationScriptingTest, AMethodThatDestroysThePlayingClipEndsTheScanInEitherDirection)
{
    NovaBehaviour& behaviour = Make(EventReceiver::StaticClass(), true);
    for (const bool forward : {true, false})
    {
        // A new clip for each direction, because the event in the previous round destroyed the one
        // it played.
        AnimationClip& clip = LoadedClip({0.2f, 0.4f, 0.6f}, true, 1.0f);
        // Taken now, since the reference `clip` leads to freed memory once the event has run.
        const int32_t clipID = clip.GetInstanceID();
        AnimationEvent& destroying = clip.m_Events[1];
        destroying.functionName = "DestroysObject";
        destroying.objectReferenceParameter = PPtr<Object>(clipID);
        Calls().clear();
        // Across a loop, so that the scan would come back to the clip's events in a later cycle.
        if (forward)
            FireAnimationEventsBetween(clip, behaviour, nullptr, nullptr, false, 0.1f, 1.5f);
        else
            FireAnimationEventsBetween(clip, behaviour, nullptr, nullptr, false, 1.9f, 0.1f);
        EXPECT_EQ(nullptr, FindObjectInRegistry(clipID));
        // Forward from 0.1 the scan meets 0.2 and then the destroying event at 0.4. Backward from
        // 1.9 it meets 1.6, which is the event at 0.6, and then 1.4. In both cases further events
        // lie inside the span, so an extra entry would show a scan that went on.
        const std::vector<std::string> expected = forward ? std::vector<std::string>{"Step:0.200000", "DestroysObject"}
                                                          : std::vector<std::string>{"Step:0.600000", "DestroysObject"};
        EXPECT_EQ(expected, Calls()) << (forward ? "forward" : "backward");
    }
}

// ---- The legacy cursor -------------------------------------------------------------------------------------

// A legacy state reduced to what the walk sees; its deliveries are recorded by event time. A delivery of the
// event at `reverseAt` turns the state round, as a method setting the speed to its negative does.
class CursorState : public AnimationEventCursorHost
{
public:
    AnimationEventCursor& GetEventCursor() override { return cursor; }
    float GetEventSpeed() const override { return speed; }
    float GetEventWrappedTime() const override { return wrappedTime; }
    // Lets the walk put the state exactly on an event. In the reversing test the state therefore
    // rests at 0.4 afterwards and not at 0.5, where the step would have ended.
    void PlaceOnEvent(double placedTime, float placedWrapped) override
    {
        time = placedTime;
        wrappedTime = placedWrapped;
    }
    void DeliverEvent(AnimationEvent& event) override
    {
        // Recorded first, before a branch below can destroy the clip that the event may lie in.
        fired.push_back(event.time);
        if (event.time == destroyClipAt)
        {
            // Switched off before acting, so that the delivery acts once. No event has a negative
            // time, so -1 matches nothing.
            destroyClipAt = -1.0f;
            DestroyObjectWithChecks(clip);
            clip = nullptr;
            // Returns without reading the event again, which may have gone with its clip.
            return;
        }
        if (event.time == reverseAt)
        {
            reverseAt = -1.0f;
            speed = -speed;
            // The next event had been chosen for the old direction. The search flag makes the walk
            // look for it anew from the current position, and the assignment drops whatever other
            // flags were set.
            cursor.flags = AnimationEventCursor::kSearch;
        }
    }

    // Steps by `delta` as the legacy time step does, with a clip over [0, 1].
    void Step(int32_t wrapMode, double delta)
    {
        AnimationEventStep step;
        step.wrapMode = wrapMode;
        // The previous pair has to be copied before the new times are stored in the state a few
        // lines down.
        step.previousTime = time;
        step.previousWrappedTime = wrappedTime;
        // Only the sign of the speed counts, so `delta` is given as a positive amount and a
        // reversed state runs back by it: from 0.4, a step of 0.3 at negative speed ends at 0.1.
        step.time = time + delta * (speed >= 0.0f ? 1.0 : -1.0);
        step.wrappedTime = Wrap(wrapMode, step.time);
        // The state already stands at the end of the step when the walk begins. The walk may then
        // move it back onto an event through PlaceOnEvent.
        time = step.time;
        wrappedTime = step.wrappedTime;
        FireAnimationEventsForStep(*clip, *this, step);
    }
    // Maps running time to a place in the clip. Mode 2 repeats, so 1.3 becomes 0.3; mode 4 goes
    // back and forth, so 1.3 becomes 0.7 and 2.3 becomes 0.3; any other mode holds the time within
    // 0 and 1.
    static float Wrap(int32_t wrapMode, double t)
    {
        if (wrapMode == 2)
            return float(t - std::floor(t));
        if (wrapMode == 4)
        {
            // Even cycles run forward and odd ones backward. Since floor rounds down, this holds
            // below zero as well: -0.3 lies in cycle -1 at 0.7 and so maps to 0.3.
            const double cycle = std::floor(t);
            const double along = t - cycle;
            return float(std::fmod(cycle, 2.0) == 0.0 ? along : 1.0 - along);
        }
        return float(t < 0.0 ? 0.0 : (t > 1.0 ? 1.0 : t));
    }

    AnimationEventCursor cursor;
    float speed = 1.0f;
    // Runs on across cycles, while wrappedTime is the place within the clip. The walk needs both
    // to know how often a step has passed the clip's end.
    double time = 0.0;
    float wrappedTime = 0.0f;
    // Negative means never, as events start at 0.
    float reverseAt = -1.0f;
    // A delivery of the event at this time destroys the clip, as a method may.
    float destroyClipAt = -1.0f;
    std::vector<float> fired;
    // The registered clip whose events the state plays; null once destroyed.
    AnimationClip* clip = nullptr;
};

// A state over a registered clip with events at the times; the clip goes with the state.
class CursorStateOnClip : public CursorState
{
public:
    explicit CursorStateOnClip(std::vector<float> times)
    {
        clip = VANTO_NEW(AnimationClip, kMemTest)(kMemTest);
        // Registered under an ID, so that a test can ask the registry afterwards whether the clip
        // still exists.
        Object::AssignNewInstanceID(clip);
        // The events get a time and no function name, because DeliverEvent records them and calls
        // no script.
        for (float time : times)
            clip->m_Events.emplace_back().time = time;
    }
    ~CursorStateOnClip() override
    {
        // Null when an event has destroyed the clip already; freeing it here as well would be a
        // second free.
        if (clip != nullptr)
            DestroyAndFreeObject(clip);
    }
    // Not copyable: two states holding the same clip pointer would both free it.
    CursorStateOnClip(const CursorStateOnClip&) = delete;
    CursorStateOnClip& operator=(const CursorStateOnClip&) = delete;
};

TEST(AnimationEventCursor, AForwardStepDeliversTheEventsUpToItsTimeAndStopsBeforeTheNext)
{
    CursorStateOnClip state({0.2f, 0.3f, 0.5f, 0.6f});
    // Places the cursor by hand as if the event at 0.2 had just fired: event 1 is next and no
    // search is asked for. The step to 0.5 then delivers events 1 and 2 and leaves 3, the one at
    // 0.6, as the next.
    state.cursor.nextEvent = 1;
    state.cursor.flags = 0;
    state.time = 0.2;
    state.wrappedTime = 0.2f;
    state.Step(0, 0.3);
    EXPECT_EQ((std::vector<float>{0.3f, 0.5f}), state.fired);
    EXPECT_EQ(3, state.cursor.nextEvent);
}

TEST(AnimationEventCursor, AFreshStateFiresAnEventAtZeroInItsFirstStep)
{
    CursorStateOnClip state({0.0f, 0.5f});
    // A step normally leaves out an event lying exactly at its start, but a state that has not
    // moved yet must still fire the one at 0. The second step shows that it does not fire again.
    state.Step(0, 0.1);
    EXPECT_EQ((std::vector<float>{0.0f}), state.fired);
    state.Step(0, 0.1);
    EXPECT_EQ((std::vector<float>{0.0f}), state.fired);
}

TEST(AnimationEventCursor, ALoopingClipFiresTheEventAtTheEndThenTheOneAtTheStart)
{
    CursorStateOnClip state({0.0f, 1.0f});
    state.Step(2, 0.5);
    state.Step(2, 0.4);
    EXPECT_EQ((std::vector<float>{0.0f}), state.fired);
    // Goes from 0.9 to 1.1, over the seam. The event at the end belongs to the cycle being left
    // and the one at 0 to the cycle being entered, so both fire, in that order.
    state.Step(2, 0.2);
    EXPECT_EQ((std::vector<float>{0.0f, 1.0f, 0.0f}), state.fired);
    // Once round again: the same pair, each once.
    state.Step(2, 1.0);
    EXPECT_EQ((std::vector<float>{0.0f, 1.0f, 0.0f, 1.0f, 0.0f}), state.fired);
}

TEST(AnimationEventCursor, APingPongClipFiresItsEndEventOncePerBounce)
{
    CursorStateOnClip state({0.5f, 1.0f});
    for (int i = 0; i < 11; ++i)
        state.Step(4, 0.3);
    // 0 → 3.3: forward through 0.5 and 1 (the bounce), back through 0.5 to the start, forward again through
    // 0.5 and the second bounce at 1.
    EXPECT_EQ((std::vector<float>{0.5f, 1.0f, 0.5f, 0.5f, 1.0f}), state.fired);
}

TEST(AnimationEventCursor, AMethodThatReversesTheStateGoesOnBackwardWithoutFiringItsEventAgain)
{
    CursorStateOnClip state({0.2f, 0.4f, 0.6f});
    state.reverseAt = 0.4f;
    state.Step(0, 0.5);
    EXPECT_EQ((std::vector<float>{0.2f, 0.4f}), state.fired);
    // The state was put exactly on the event, and the next event backward is next.
    EXPECT_EQ(0.4f, state.wrappedTime);
    EXPECT_FLOAT_EQ(0.4f, float(state.time));
    // From 0.4 backward the next event is the one at 0.2, index 0. Had the cursor kept its forward
    // choice, it would stand at 2.
    EXPECT_EQ(0, state.cursor.nextEvent);
    // The amount stays positive although the state runs back now, from 0.4 to 0.1. The event at
    // 0.4 lies at the start of this step and is not fired a second time.
    state.Step(0, 0.3);
    EXPECT_EQ((std::vector<float>{0.2f, 0.4f, 0.2f}), state.fired);
}

TEST(AnimationEventCursor, AMethodThatDestroysTheClipEndsTheWalk)
{
    CursorStateOnClip state({0.2f, 0.25f, 0.6f, 0.9f});
    state.Step(2, 0.7);
    EXPECT_EQ((std::vector<float>{0.2f, 0.25f, 0.6f}), state.fired);
    // Across the loop: 0.9 on the way to the end, then 0.2 from the start destroys the clip, and the event at
    // 0.25 that the walk would meet next is never read.
    state.fired.clear();
    state.destroyClipAt = 0.2f;
    // Read before the step, since the state's clip pointer is null afterwards.
    const int32_t clipID = state.clip->GetInstanceID();
    // Runs from 0.7 to 1.3, so the event at 0.25, reached at 1.25, would fall within the step if
    // the walk went on.
    state.Step(2, 0.6);
    EXPECT_EQ((std::vector<float>{0.9f, 0.2f}), state.fired);
    EXPECT_EQ(nullptr, FindObjectInRegistry(clipID));
}
TEST(AnimationEventCursor, EventsAtOneTimeEachFireOncePerPass)
{
    struct Case
    {
        const char* what;
        int32_t wrapMode;
        std::vector<float> times;
        std::vector<float> fired;
    };
    // Steps of 0.3 from 0 to 3.3: a looping clip passes 0.5 three times and its end three times; a ping-pong
    // clip bounces at its end at 1 and 3 and at its start at 2.
    const Case cases[] = {
        {"loop, a pair inside", 2, {0.5f, 0.5f}, {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}},
        {"loop, a pair on the end", 2, {1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f}},
        {"ping-pong, a pair on the end", 4, {0.5f, 1.0f, 1.0f}, {0.5f, 1.0f, 1.0f, 0.5f, 0.5f, 1.0f, 1.0f}},
        {"ping-pong, a pair on the start", 4, {0.0f, 0.0f, 0.5f}, {0.0f, 0.0f, 0.5f, 0.5f, 0.0f, 0.0f, 0.5f}},
    };
    for (const Case& c : cases)
    {
        // A fresh state for each case, because both the cursor and the running time carry over
        // from step to step.
        CursorStateOnClip state(c.times);
        for (int i = 0; i < 11; ++i)
            state.Step(c.wrapMode, 0.3);
        // For the last case, the pair at 0 fires at the start, the event at 0.5 fires at times 0.5
        // and 1.5, the pair again at the turn at 2, and the event at 0.5 once more at 2.5: seven
        // deliveries in all.
        EXPECT_EQ(c.fired, state.fired) << c.what;
    }
}

// ---- Legacy states -----------------------------------------------------------------------------------------

// A legacy component on the receiver's game object playing one clip over [0, 1] with events at 0.5 and 1.
class LegacyAnimationScriptingTest : public AnimationScriptingTest
{
protected:
    void SetUp() override
    {
        AnimationScriptingTest::SetUp();
        RegisterAllInternalCalls();
        MakeScene();
    }
    // Apart from SetUp, so that a test whose event destroyed the clip can build the whole scene a
    // second time.
    void MakeScene()
    {
        behaviour = &Make(EventReceiver::StaticClass(), true);
        clip = VANTO_NEW(AnimationClip, kMemTest)(kMemTest);
        Object::AssignNewInstanceID(clip);
        clip->SetName("Walk");
        clip->m_Legacy = true;
        clip->m_Events.resize(2);
        for (int i = 0; i < 2; ++i)
        {
            // Gives 0.5 for the first event and 1 for the second, which lies exactly on the clip's
            // end.
            clip->m_Events[i].time = 0.5f * float(i + 1);
            clip->m_Events[i].functionName = "Step";
            clip->m_Events[i].floatParameter = clip->m_Events[i].time;
        }
        // A position curve gives the clip its range [0, 1].
        Vector3Curve& move = clip->m_PositionCurves.emplace_back();
        const KeyframeTpl<Vector3f> keys[] = {
            KeyframeTpl<Vector3f>(0.0f, Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(1, 0, 0)),
            KeyframeTpl<Vector3f>(1.0f, Vector3f(1, 0, 0), Vector3f(1, 0, 0), Vector3f(1, 0, 0))};
        move.curve.Assign(keys, keys + 2);
        // Called once the curve and the events are in place, so that what the clip works out on
        // loading takes them into account.
        clip->AwakeFromLoad(0);
        // The pointer `clip` dangles once an event destroys the clip, so tests and TearDown ask
        // the registry with this ID before using it.
        clipID = clip->GetInstanceID();
        animation = VANTO_NEW(Animation, kMemBaseObject)(kMemBaseObject);
        Object::AssignNewInstanceID(animation);
        // Nothing plays until a test asks for it, so each test decides when time starts to run.
        animation->m_PlayAutomatically = false;
        animation->m_Animations = {PPtr<AnimationClip>(clip)};
        behaviour->GetGameObject().AttachComponent(*animation);
    }
    void TearDown() override
    {
        // The component goes first and the clip it plays after it. The registry decides whether
        // the clip is still there to be freed, since some tests destroy it through an event.
        DestroyGameObjects();
        if (FindObjectInRegistry(clipID) != nullptr)
            DestroyAndFreeObject(clip);
        AnimationScriptingTest::TearDown();
    }
    template <typename Native> Native Resolve(const char* signature)
    {
        // The cast checks nothing, so `Native` has to match the signature under which the function
        // was registered, with the managed object passed first.
        return reinterpret_cast<Native>(scriptrt::ResolveInternalCall(signature));
    }
    // The events of a play from 0 in steps of `step` up to `until` under the wrap mode.
    std::vector<std::string> PlayedEvents(int32_t wrapMode, double step, double until)
    {
        animation->Play("Walk", 0);
        AnimationState& state = *animation->GetState("Walk");
        state.SetWrapMode(wrapMode);
        // The state's time and its last update are both set to 0, so the first update moves it by
        // exactly one step.
        state.SetTime(0.0);
        state.SetLastUpdateTime(0.0);
        Calls().clear();
        // Each time is computed from the count and not summed, so rounding does not build up. The
        // small tolerance admits a last step that rounding places just above `until`; steps of 0.3
        // up to 1.8 make six updates.
        for (int i = 1; double(i) * step <= until + 1e-9; ++i)
            animation->UpdateAnimation(double(i) * step);
        return Calls();
    }

    NovaBehaviour* behaviour = nullptr;
    AnimationClip* clip = nullptr;
    int32_t clipID = 0;
    Animation* animation = nullptr;
};

TEST_F(LegacyAnimationScriptingTest, EventsFireOncePerPassForwardLoopingAndPingPong)
{
    struct Case
    {
        int32_t wrapMode;
        double until;
        std::vector<std::string> expected;
    };
    const std::string half = "Step:0.500000";
    const std::string end = "Step:1.000000";
    // Held at the end, a play to 0.9 passes only 0.5. Both repeating modes pass 0.5, the end at 1
    // and 0.5 again at 1.5, looping on the way forward and ping-pong on the way back, so their
    // lists are equal.
    const Case cases[] = {
        {AnimationState::kWrapClampForever, 0.9, {half}},
        {AnimationState::kWrapLoop, 1.8, {half, end, half}},
        {AnimationState::kWrapPingPong, 1.8, {half, end, half}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, PlayedEvents(c.wrapMode, 0.3, c.until)) << "wrap mode " << c.wrapMode;
}

TEST_F(LegacyAnimationScriptingTest, TheStateNativesReachTheStateAndRaiseOnceItIsGone)
{
    using StateAtIndex = ScriptingObject* (*)(ScriptingObject*, int32_t);
    using GetFloat = float (*)(ScriptingObject*);
    using SetFloat = void (*)(ScriptingObject*, float);
    auto stateAtIndex = Resolve<StateAtIndex>("VantoEngine.Animation::GetStateAtIndex");
    auto getTime = Resolve<GetFloat>("VantoEngine.AnimationState::get_time");
    auto setTime = Resolve<SetFloat>("VantoEngine.AnimationState::set_time");
    auto getLength = Resolve<GetFloat>("VantoEngine.AnimationState::get_length");
    ASSERT_NE(nullptr, stateAtIndex);
    ScriptingObject* self = GetOrCreateScriptingWrapper(animation);
    ASSERT_NE(nullptr, self);
    // An index below zero raises an exception with this text instead of reading outside the list
    // of states.
    EXPECT_NE(std::string::npos,
              scriptingtests::Raised([&] { stateAtIndex(self, -1); }).find("Animation State out of bounds!"));
    ScriptingObject* state = stateAtIndex(self, 0);
    ASSERT_NE(nullptr, state);
    // Scripts compare states by reference, so asking twice has to give the same managed object.
    EXPECT_EQ(state, stateAtIndex(self, 0)) << "one wrapper per state";
    setTime(state, 0.25f);
    EXPECT_EQ(0.25f, getTime(state));
    // Reads the native state directly, which shows that the setter reached it and did not just
    // change something in the wrapper.
    EXPECT_EQ(0.25f, animation->GetState("Walk")->GetTime());
    EXPECT_EQ(1.0f, getLength(state));
    DestroyGameObjects();
    // The states went with their component while the managed wrapper remains, so the native has to
    // notice that the wrapper leads nowhere.
    EXPECT_NE(std::string::npos, scriptingtests::Raised([&] { getTime(state); }).find("GetRef"));
}

// An event's method may destroy the playing clip at once (assets are not held back during events), with or
// without the clip's change callback installed: the step and the frame's later updates go on without it.
TEST_F(LegacyAnimationScriptingTest, AnEventThatDestroysThePlayingClipLeavesTheStateWithoutIt)
{
    // The callback is global, so the installed one is kept here and put back at the end; otherwise
    // later tests would run with whatever the last round set.
    const AnimationClipChangedCallback saved = GetAnimationClipChangedCallback();
    for (const bool callback : {true, false})
    {
        SCOPED_TRACE(callback ? "with the change callback" : "without it");
        // The first round uses the scene from SetUp. Its event destroys the clip, so the second
        // round finds none under the ID and builds a new scene.
        if (FindObjectInRegistry(clipID) == nullptr)
            MakeScene();
        SetAnimationClipChangedCallback(callback ? &OnLegacyAnimationClipChanged : nullptr);
        clip->m_Events[0].functionName = "DestroysObject";
        clip->m_Events[0].objectReferenceParameter = PPtr<Object>(clip);
        Calls().clear();
        // Updates at 0.3 and 0.6, so the second one passes the event at 0.5 and the clip
        // disappears in the middle of that step. PlayedEvents clears the log itself after starting
        // the play.
        PlayedEvents(AnimationState::kWrapLoop, 0.3, 0.6);
        EXPECT_EQ(std::vector<std::string>{"DestroysObject"}, Calls());
        EXPECT_EQ(nullptr, FindObjectInRegistry(clipID));
        AnimationState& state = *animation->GetState("Walk");
        EXPECT_EQ(nullptr, state.GetClip());
        // In a looping clip, updates up to 1.5 would pass the end at 1 and the event at 0.5 once
        // more, so a log that stays at one entry shows that the state no longer reads the clip's
        // events.
        animation->UpdateAnimation(1.2);
        animation->UpdateAnimation(1.5);
        EXPECT_EQ("Walk", state.GetName());
        EXPECT_EQ(1u, Calls().size()) << "no event of the clip that went";
        // Clears this round's objects, so that the next round starts with a single component.
        DestroyGameObjects();
    }
    SetAnimationClipChangedCallback(saved);
}

// The last event of a queued clone that plays out may re-sort the states (a layer change and a sample); the
// update must still delete the clone, not whichever state took its place in the list.
TEST_F(LegacyAnimationScriptingTest, AStateSortInTheLastEventOfAQueuedCloneDeletesTheCloneItself)
{
    // This is the event at the clip's end, so it runs in the very update in which the queued clone
    // has played out and is due to be deleted.
    clip->m_Events[1].functionName = "ReordersAndSamples";
    ASSERT_TRUE(animation->Play("Walk", Animation::kPlayQueued));
    animation->UpdateAnimation(0.1);
    ASSERT_TRUE(animation->IsPlaying("Walk"));
    // Jumps from 0.1 past the end in a single update, so both events fire and the clone finishes
    // within the same call.
    animation->UpdateAnimation(1.2);
    EXPECT_EQ((std::vector<std::string>{"Step:0.500000", "ReordersAndSamples"}), Calls());
    AnimationState* walk = animation->GetState("Walk");
    ASSERT_NE(nullptr, walk);
    // Layer 1 proves that the event's method reached the original state, and that it is the
    // original which survived the deletion.
    EXPECT_EQ(1, walk->GetLayer());
    EXPECT_EQ(nullptr, animation->GetState("Walk - Queued Clone"));
    // One state left: the clone is gone and nothing else was removed in its place.
    EXPECT_EQ(1, animation->GetStateCount());
}

// An animator's frames tell its controller's behaviours which states they entered, stayed in and left, in
// the order the state machine moved: Idle plays, the trigger starts the blend to Move, Move takes over.
TEST_F(AnimationScriptingTest, AnAnimatorsBehavioursHearTheirStatesEnteredUpdatedAndLeft)
{
    NovaBehaviour& listener = Make(StateMessageListener::StaticClass(), true, "Listener");
    AnimatorControllerDescription description = ThreeStateController({{0, 0}, {0, 0}, {0, 0}, {0, 0}});
    description.behaviours = {{listener.GetInstanceID(), 0}};
    // Both states name the same single behaviour, so one listener hears Idle and Move and its
    // entries tell the two apart by name.
    description.behaviourRanges = {{AnimatorNameHash("Base Layer.Idle"), 0, 0, 1},
                                   {AnimatorNameHash("Base Layer.Move"), 0, 0, 1}};
    description.behaviourIndices = {0};
    LoadedController controller(description);
    GameObject& body = CreateGameObjectWithHideFlags("Body", false, 0, {"Transform", "Animator"});
    Track(body);
    body.Activate();
    auto* animator = static_cast<Animator*>(body.QueryComponentByType(&TypeOf::Animator));
    ASSERT_NE(nullptr, animator);
    animator->SetController(PPtr<RuntimeAnimatorController>(controller->GetInstanceID()));
    ASSERT_TRUE(animator->EnsureBound());
    EXPECT_TRUE(animator->HasBehaviours());

    std::vector<std::vector<std::string>> frames;
    for (int frame = 0; frame < 7; ++frame)
    {
        if (frame == 2)
        {
            // Set ahead of the third update, which is why the blend to Move shows up in frames[2].
            ASSERT_EQ(1, animator->SetTrigger(AnimatorNameHash("Go")));
        }
        // Cleared for each frame, so that an entry can be placed in the exact frame that sent it.
        Calls().clear();
        animator->ManualUpdate(0.1f);
        frames.push_back(Calls());
    }
    using Heard = std::vector<std::string>;
    EXPECT_EQ(Heard{"enter:Idle:0"}, frames[0]);
    EXPECT_EQ(Heard{"update:Idle:0"}, frames[1]);
    EXPECT_EQ((Heard{"update:Idle:0", "enter:Move:0"}), frames[2]) << "the blend starts";
    EXPECT_EQ((Heard{"update:Idle:0", "update:Move:0"}), frames[3]);
    EXPECT_EQ((Heard{"update:Idle:0", "update:Move:0"}), frames[4]);
    // The blend began in frames[2]; the three updates after it add 0.1, 0.2 and 0.3 seconds, and
    // the last of these is the first to pass 0.25. Idle is left then, and Move is merely updated
    // because it was entered when the blend began.
    EXPECT_EQ((Heard{"exit:Idle:0", "update:Move:0"}), frames[5]) << "the blend of 0.25 s is over";
    EXPECT_EQ(Heard{"update:Move:0"}, frames[6]);

    // Messages outside the mask are not sent; with nothing sent, nothing answered.
    Calls().clear();
    // With this mask none of the listener's state messages is due, and the false result reports
    // that nothing went out.
    EXPECT_FALSE(animator->SendStateMessages(32));
    EXPECT_TRUE(Calls().empty());
    DestroyGameObjects();
}

// After each evaluation the game object's scripts hear "OnAnimatorMove", after the state messages and before
// the states' move message.
TEST_F(AnimationScriptingTest, TheMoveFollowsTheStateMessagesOfEachEvaluation)
{
    NovaBehaviour& listener = Make(MoveListener::StaticClass(), true, "Body");
    AnimatorControllerDescription description = ThreeStateController({{0, 0}, {0, 0}, {0, 0}, {0, 0}});
    description.behaviours = {{listener.GetInstanceID(), 0}};
    description.behaviourRanges = {{AnimatorNameHash("Base Layer.Idle"), 0, 0, 1}};
    description.behaviourIndices = {0};
    LoadedController controller(description);
    GameObject& body = listener.GetGameObject();
    // The animator is added to the listener's own game object. This makes the script a component
    // that hears the move message as well as a behaviour of the Idle state.
    auto* animator = static_cast<Animator*>(AddComponentByClassName(body, "Animator", nullptr));
    ASSERT_NE(nullptr, animator);
    animator->SetController(PPtr<RuntimeAnimatorController>(controller->GetInstanceID()));
    for (int frame = 0; frame < 2; ++frame)
        animator->ManualUpdate(0.1f);
    // The first frame gives the first three entries and the second frame the last two. Staying in
    // Idle adds none of its own in the second frame, because the class registers no update method.
    EXPECT_EQ(
        (std::vector<std::string>{"enter:Idle:0", "OnAnimatorMove", "move:Idle:0", "OnAnimatorMove", "move:Idle:0"}),
        Calls());
    // The flags that mark a running evaluation must be clear once the frame has ended.
    EXPECT_EQ(0u, animator->GetBusyFlags());
    DestroyGameObjects();
}

// A behaviour that switches its animator's game object off unbinds it mid-message: the state's later
// behaviours are not told, the frame ends without touching what was freed, and the animator binds again once
// switched back on.
TEST_F(AnimationScriptingTest, ABehaviourThatSwitchesTheAnimatorOffEndsItsMessages)
{
    NovaBehaviour& switchOff = Make(AnimatorSwitchOff::StaticClass(), true, "SwitchOff");
    NovaBehaviour& listener = Make(StateMessageListener::StaticClass(), true, "Listener");
    AnimatorControllerDescription description = ThreeStateController({{0, 0}, {0, 0}, {0, 0}, {0, 0}});
    description.behaviours = {{switchOff.GetInstanceID(), 0}, {listener.GetInstanceID(), 0}};
    description.behaviourRanges = {{AnimatorNameHash("Base Layer.Idle"), 0, 0, 2}};
    // Puts the switch-off before the listener, so that the listener is still waiting for the
    // message when the animator is unbound.
    description.behaviourIndices = {0, 1};
    LoadedController controller(description);
    GameObject& body = CreateGameObjectWithHideFlags("Body", false, 0, {"Transform", "Animator"});
    Track(body);
    body.Activate();
    auto* animator = static_cast<Animator*>(body.QueryComponentByType(&TypeOf::Animator));
    ASSERT_NE(nullptr, animator);
    animator->SetController(PPtr<RuntimeAnimatorController>(controller->GetInstanceID()));
    // Has to be set before the first update, since entering Idle happens there and the method uses
    // the pointer unchecked.
    AnimatorSwitchOff::s_Target = &body;

    animator->ManualUpdate(0.1f);
    EXPECT_EQ(std::vector<std::string>{"switch off"}, Calls());
    // Switching the object off undid the binding from within the message, so everything the frame
    // would still have read from it is gone by then.
    EXPECT_FALSE(animator->GetAvatarDataSet().bound);
    EXPECT_EQ(0u, animator->GetBusyFlags());
    animator->ManualUpdate(0.1f);
    EXPECT_EQ(std::vector<std::string>{"switch off"}, Calls()) << "switched off, nothing runs";

    // Cleared before the body is switched on again, as the static outlives the test. No further
    // update is run, so OnStateEnter does not meet the null pointer.
    AnimatorSwitchOff::s_Target = nullptr;
    body.Activate();
    // Shows that unbinding in the middle of a message left the animator able to bind again.
    EXPECT_TRUE(animator->EnsureBound());
    DestroyGameObjects();
}
} // namespace
} // namespace animationscriptingtests
