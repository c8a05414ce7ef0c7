#pragma once

// Stored event listeners: each names a target object, a method by name and a call mode, with an
// optional fixed argument, and is stored with the scene or asset that owns its event (the field
// serialiser stores these classes under their field names). `GetRuntimeCall` turns one into an event
// call: the event resolves the method by name and argument type, the mode picks the kind of call.

#include <cstdint>

#include "ScriptingAPI/Events/EventCall.h"
#include "ScriptingAPI/Serialization/ISerializationCallbackReceiver.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace VantoEngine
{
class CallbackEventBase;
class EventCallList;
class Object;

enum class ListenerMode : int32_t
{
    EventDefined = 0, // with the event's own arguments
    Void = 1,
    Object = 2, // one stored engine object of the stored argument type
    Int = 3,
    Float = 4,
    String = 5,
    Bool = 6,
};

enum class ListenerCallState : int32_t
{
    Off = 0,
    EditorAndRuntime = 1,
    RuntimeOnly = 2, // a new listener's
};

class ListenerArguments final : public scriptrt::ManagedObject, public ISerializationCallbackReceiver
{
    SCRIPTRT_MANAGED_CLASS(ListenerArguments)
public:
    static ListenerArguments* New();

    Object* get_objectArgument() { return objectArgument; }
    scriptrt::String* get_objectArgumentTypeName() { return objectArgumentTypeName; }
    int32_t get_intArgument() { return intArgument; }
    float get_floatArgument() { return floatArgument; }
    scriptrt::String* get_stringArgument() { return stringArgument; }
    bool get_boolArgument() { return boolArgument; }

    void OnBeforeSerialize() { TidyTypeName(); }
    void OnAfterDeserialize() { TidyTypeName(); }
    // Cuts the assembly's version, culture and public-key parts off the type name, at whichever comes
    // first; a name without them stays whole.
    void TidyTypeName();

    Object* objectArgument = nullptr;
    // A type name the runtime can look up, possibly assembly-qualified; empty or null: VantoEngine.Object.
    scriptrt::String* objectArgumentTypeName = nullptr;
    int32_t intArgument = 0;
    float floatArgument = 0.0f;
    scriptrt::String* stringArgument = nullptr;
    bool boolArgument = false;
};

// The class a stored type name names: first among the API's own classes when it carries no assembly,
// then exactly as written; null when neither finds one (callers fall back to VantoEngine.Object).
scriptrt::Class* FindListenerArgumentClass(const scriptrt::String* typeName);

class SerializedListener final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(SerializedListener)
public:
    static SerializedListener* New();
    void Construct();

    Object* get_target() { return target; }
    scriptrt::String* get_methodName() { return methodName; }
    ListenerMode get_mode() { return mode; }
    ListenerArguments* get_arguments() { return arguments; }

    // A live target and a method name that is neither null nor empty.
    bool IsValid();
    // The call this listener stands for in `event`, or null when it is switched off, the event finds no
    // such method or the mode is unknown. A new call each time.
    EventCallBase* GetRuntimeCall(CallbackEventBase* event);
    // The cached call of one engine-object argument, made for the stored argument type through the
    // runtime's reflection; a live argument of another type is passed as null.
    static EventCallBase* GetObjectCall(Object* target, const scriptrt::Method* method, ListenerArguments* arguments);

    Object* target = nullptr;
    scriptrt::String* methodName = nullptr;
    ListenerMode mode = ListenerMode::EventDefined;
    ListenerArguments* arguments = nullptr;
    ListenerCallState callState = ListenerCallState::RuntimeOnly;
};

class SerializedListenerGroup final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(SerializedListenerGroup)
public:
    static SerializedListenerGroup* New();
    void Construct();

    // Adds the call of every valid listener, in stored order, to the list's stored group. What building
    // a call throws leaves at once.
    void Initialize(EventCallList* callList, CallbackEventBase* event);

    scriptrt::List<SerializedListener*>* calls = nullptr;
};
} // namespace VantoEngine

SCRIPTRT_ENUM_CLASS_OF(VantoEngine::ListenerMode)
SCRIPTRT_ENUM_CLASS_OF(VantoEngine::ListenerCallState)
