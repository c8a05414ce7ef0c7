/*
 * Delivers animation events to the script behaviours on a component's game object. A time range on
 * a clip is scanned for events, and those inside it are sent one at a time to the behaviours whose
 * class has a method of the event's name. The method's single parameter, if it has one, decides
 * which part of the event it receives. Script code runs in the middle of these loops and may
 * destroy the clip or change its events, so objects are looked up again by instance ID after a
 * call, and list sizes are read again rather than kept.
 */
#include "Runtime/Animation/AnimationEventDispatch.h"

#include <cstring>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimatorInfo.h"
#include "Runtime/Animation/Kinetra/ModuleScriptingClasses.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ImmediateDestructionOffInCallbacks.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/NovaBehaviour.h"
#include "Runtime/Scripting/ScriptingClasses.h"
#include "Runtime/Scripting/ScriptingExceptionLog.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingMethodCache.h"
#include "Runtime/Scripting/ScriptingStrings.h"
#include "Shims/ScriptRuntime/Metadata.h"

namespace
{
// The scripting event value's fields, in the managed class's order, right after the object header.
struct ScriptingAnimationEventFields
{
    // CreateScriptingEvent writes through this layout straight into the managed object's memory,
    // so the order and size of the fields must change together with the managed class.
    float time;
    ScriptingString* functionName;
    ScriptingString* stringParameter;
    ScriptingObject* objectReferenceParameter;
    float floatParameter;
    int32_t intParameter;
    int32_t messageOptions;
    int32_t source;
    ScriptingObject* stateSender;
    AnimatorStateInfo animatorStateInfo;
    AnimatorClipInfo animatorClipInfo;
};
// Distance from the start of a scripting object to its first field; a wrong value would shift all
// the fields written below.
constexpr size_t kScriptingObjectHeaderBytes = 16;

// The two placeholders take the event's function name and then the behaviour's script class name,
// in that order.
const char kUnsupportedSignature[] =
    "Failed to call AnimationEvent %s of class %s.\nThe function must have either 0 or 1 parameters and the "
    "parameter can only be: string, float, int, enum, Object and AnimationEvent.";

// The event's object as scripts see it: a script behaviour as its instance, anything else as its wrapper.
ScriptingObject* ObjectParameter(const AnimationEvent& event, ScriptingClass*& klass)
{
    // Cleared first, so that an unset or unresolved reference gives the caller a null object
    // together with a null class.
    klass = nullptr;
    Object* object = event.objectReferenceParameter.Resolve();
    if (object == nullptr)
        return nullptr;
    // An exact type match, which is what makes the cast below valid.
    if (object->GetType() == &TypeOf::NovaBehaviour)
    {
        auto* behaviour = static_cast<NovaBehaviour*>(object);
        klass = behaviour->GetClass();
        return behaviour->GetInstance();
    }
    ScriptingObject* wrapper = GetOrCreateScriptingWrapper(object);
    klass = wrapper != nullptr ? ScriptingObjectGetClass(wrapper) : nullptr;
    return wrapper;
}

ScriptingObject* CreateScriptingEvent(ScriptingClass* eventClass, const AnimationEvent& event)
{
    ScriptingObject* value = CreateScriptingObject(eventClass);
    if (value == nullptr)
        return nullptr;
    auto* fields = reinterpret_cast<ScriptingAnimationEventFields*>(reinterpret_cast<uint8_t*>(value) +
                                                                    kScriptingObjectHeaderBytes);
    ScriptingClass* objectClass = nullptr;
    fields->time = event.time;
    // The strings are new scripting objects made from the event's text, so the script's value does
    // not point into the clip.
    fields->functionName = ScriptingStringNew(event.functionName);
    fields->stringParameter = ScriptingStringNew(event.data);
    fields->objectReferenceParameter = ObjectParameter(event, objectClass);
    fields->floatParameter = event.floatParameter;
    fields->intParameter = event.intParameter;
    fields->messageOptions = event.messageOptions;
    // The legacy state is tested first, so it decides the source if both pointers are set. Events
    // from FireAnimationEventsBetween carry no state and count as animator events when state info
    // was passed.
    fields->source = event.stateSender != nullptr ? kAnimationEventFromLegacyState
                     : event.stateInfo != nullptr ? kAnimationEventFromAnimator
                                                  : kAnimationEventFromNothing;
    const AnimationScriptingClasses* classes = GetAnimationScriptingClasses();
    // Without the scripting class for states no wrapper can be made, and the script sees a null
    // sender although the source still names a legacy state.
    fields->stateSender = event.stateSender != nullptr && classes->animationState != nullptr
                              ? GetOrCreateTrackedWrapper(event.stateSender, classes->animationState)
                              : nullptr;
    // Copied by value, with defaults when there is none, so a script may keep the event after the
    // caller's structures are gone.
    fields->animatorStateInfo = event.stateInfo != nullptr ? *event.stateInfo : AnimatorStateInfo();
    fields->animatorClipInfo = event.clipInfo != nullptr ? *event.clipInfo : AnimatorClipInfo();
    return value;
}

// Fills the call's one argument by its parameter type; false when the method cannot take the event.
bool AddEventArgument(ScriptingInvocation& invocation, const AnimationEvent& event)
{
    // A method without parameters is still called; it just receives nothing from the event.
    const int count = ScriptingMethodGetArgumentCount(invocation.method);
    if (count == 0)
        return true;
    if (count != 1)
        return false;
    ScriptingType* type = ScriptingMethodGetArgumentType(invocation.method, 0);
    ScriptingClass* parameter = ScriptingTypeGetClass(type);
    // The plain types are told apart by type code alone. Other parameters go on to the class tests
    // below, which need a class to compare with.
    switch (ScriptingTypeGetTypeCode(type))
    {
    case scriptrt::kTypeR4:
        invocation.arguments.AddFloat(event.floatParameter);
        return true;
    case scriptrt::kTypeI4:
        invocation.arguments.AddInt(event.intParameter);
        return true;
    case scriptrt::kTypeString:
        invocation.arguments.AddString(event.data.c_str());
        return true;
    default:
        break;
    }
    if (parameter == nullptr)
        return false;
    if (ScriptingClassIsEnum(parameter))
    {
        // An enum has no field of its own in the event and takes its value from the integer
        // parameter.
        invocation.arguments.AddEnum(event.intParameter);
        return true;
    }
    const AnimationScriptingClasses* classes = GetAnimationScriptingClasses();
    // Only the event class itself matches, and it is tested before the general object case.
    if (classes->animationEvent != nullptr && parameter == classes->animationEvent)
    {
        ScriptingObject* value = CreateScriptingEvent(classes->animationEvent, event);
        if (value == nullptr)
            return false;
        invocation.arguments.AddObject(value);
        return true;
    }
    const CommonScriptingClasses* common = GetCommonScriptingClasses();
    if (common != nullptr && common->object != nullptr && ScriptingClassIsSubclassOf(parameter, common->object))
    {
        ScriptingClass* objectClass = nullptr;
        ScriptingObject* object = ObjectParameter(event, objectClass);
        // A reference that is set must fit the parameter's class, otherwise the method is not
        // called and the mismatch is logged. An unset one passes as null, so the method must
        // expect that.
        if (object != nullptr && !ScriptingClassIsSubclassOf(objectClass, parameter))
            return false;
        invocation.arguments.AddObject(object);
        return true;
    }
    return false;
}

void CallBehaviour(NovaBehaviour& behaviour, ScriptingMethod method, AnimationEvent& event)
{
    ScriptingObject* instance = behaviour.GetInstance();
    ScriptingInvocation invocation = ScriptingInvocation::ScriptingInvocationWithTarget(instance, method);
    invocation.instanceID = behaviour.GetInstanceID();
    // The exception comes back through Invoke and is logged below with the behaviour's ID, so the
    // invocation must not log it as well.
    invocation.logExceptions = false;
    // Nothing has been called yet at this point; a refusal costs this behaviour its call, while
    // the caller goes on with the next one.
    if (!AddEventArgument(invocation, event))
    {
        const EngineString message =
            Format(kUnsupportedSignature, event.functionName.c_str(), behaviour.GetScriptClassName().c_str());
        ReportLogMessage(message.c_str(), 0, "", 0, kLogModeError, behaviour.GetInstanceID(), 0, 0);
        return;
    }
    ScriptingObject* exception = nullptr;
    ScriptingObject* result = nullptr;
    {
        // The guard covers the call alone and is released before the result or exception is
        // handled.
        ImmediateDestructionOffInCallbacks guard;
        result = invocation.Invoke(&exception);
    }
    if (exception != nullptr)
    {
        // Uses the ID stored before the call, since the behaviour itself may not have survived its
        // method.
        LogScriptingException(exception, invocation.instanceID);
        return;
    }
    // The method may have destroyed its own behaviour. Comparing the instance's native pointer
    // with the address does not read the behaviour, and a coroutine starts only if the two still
    // belong together.
    if (result != nullptr && ScriptingObjectToNativePtr(instance) == &behaviour)
        behaviour.StartCoroutineFromResult(method, result);
}
} // namespace

// False means the owner has no active game object. True does not promise a call: behaviours
// without a matching method are passed over silently, and no message is logged if none has it.
bool FireAnimationEvent(const AnimationEvent& storedEvent, Vanto::Component& owner, AnimationState* state,
                        const AnimatorStateInfo* stateInfo, const AnimatorClipInfo* clipInfo)
{
    // Activity is tested once, before the first call; a method that deactivates the object does
    // not keep the remaining behaviours from receiving the event.
    GameObject* gameObject = owner.GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActive())
        return false;
    if (gameObject->GetComponentCount() == 0)
        return true;
    // Delivered from a copy: a method may destroy the clip that holds the stored event (assets go at once even
    // while immediate destruction is off), and the next behaviour still needs the event's name.
    AnimationEvent event = storedEvent;
    const int32_t gameObjectID = gameObject->GetInstanceID();
    // By index with the count read again: a method may add components. Destruction waits until the
    // calls are over, but a game object that went all the same ends the walk.
    for (size_t i = 0; i < gameObject->GetComponentCount(); ++i)
    {
        Vanto::Component& component = gameObject->GetComponentAtIndex(i);
        if (component.GetType() != &TypeOf::NovaBehaviour)
            continue;
        auto& behaviour = static_cast<NovaBehaviour&>(component);
        // A behaviour without a script instance has no target to call.
        if (behaviour.GetInstance() == nullptr)
            continue;
        const ScriptingMethod method = FindMethodCached(behaviour.GetClass(), event.functionName.c_str());
        if (method.IsNull())
            continue;
        // Set on the copy before each call, because the event is passed on by non-const reference.
        event.stateSender = state;
        event.stateInfo = stateInfo;
        event.clipInfo = clipInfo;
        CallBehaviour(behaviour, method, event);
        // The loop condition reads the game object, so the walk must stop before it once the
        // object is gone.
        if (FindObjectInRegistry(gameObjectID) == nullptr)
            break;
    }
    return true;
}

// Going up, the range leaves out `from` and includes `to`; going down, it likewise leaves out
// `from` and includes `to`. Ranges that continue where the last one ended therefore fire an event
// on the shared time once. The two info pointers go with every event found and must stay valid for
// the whole scan.
void FireAnimationEventsBetween(AnimationClip& clip, Vanto::Component& animator, const AnimatorStateInfo* stateInfo,
                                const AnimatorClipInfo* clipInfo, bool reverse, float from, float to)
{
    // An ascending range with `reverse` set fires nothing, as does an empty one.
    if (from == to || (from < to && reverse))
        return;
    AnimationEventList& events = clip.m_Events;
    const float length = clip.GetAverageDuration();
    const bool looping = clip.IsLooping();
    // A method may destroy the clip itself; the scan ends with it.
    const int32_t clipID = clip.GetInstanceID();
    // The result says whether the clip still exists, not whether the event was received, so an
    // inactive object does not end the scan.
    const auto deliver = [&](const AnimationEvent& event)
    {
        FireAnimationEvent(event, animator, nullptr, stateInfo, clipInfo);
        return FindObjectInRegistry(clipID) != nullptr;
    };
    // Counted from the destination in both directions.
    const int cycles = to <= length || !looping || !(length > 0.0f) ? 1 : int(to / length) + 1;
    // Indices, not references: a method may change the clip's events.
    if (from < to)
    {
        for (int cycle = 0; cycle < cycles; ++cycle)
            for (size_t i = 0; i < events.size(); ++i)
            {
                // For length 2, an event at 0.5 falls at 0.5, 2.5 and 4.5; a range from 1 to 5
                // fires the last two.
                const float time = length * float(cycle) + events[i].time;
                // Relies on ascending event times: the rest of this cycle lies further ahead, and
                // the scan moves on to the next cycle.
                if (time > to)
                    break;
                if (time > from && !deliver(events[i]))
                    return;
            }
        return;
    }
    for (int cycle = 0; cycle < cycles; ++cycle)
        for (size_t i = events.size(); i-- > 0;)
        {
            // If a method shortened the list, the index may lie past its end; counting down goes
            // on until it is valid again.
            if (i >= events.size())
                continue;
            const float time = events[i].time - length * float(cycle);
            if (time < to)
                break;
            if (time < from && !deliver(events[i]))
                return;
        }
}
