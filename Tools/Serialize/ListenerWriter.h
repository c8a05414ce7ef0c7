#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A stored event listener as tools describe it: the target by the bundle description's reference (a
// game object by name and, optionally, one of its components), the method by name, how it is called
// and the fixed argument its mode passes.
enum class StoredListenerMode : int32_t
{
    EventDefined = 0, // with the event's own arguments
    Void = 1,
    Object = 2, // the stored engine object, of the stored argument type
    Int = 3,
    Float = 4,
    String = 5,
    Bool = 6,
};

enum class StoredListenerCallState : int32_t
{
    Off = 0,
    EditorAndRuntime = 1,
    RuntimeOnly = 2,
};

struct StoredListenerRecord
{
    std::string targetObject;
    std::string targetComponent; // "Transform", a script of the object, or empty for the game object itself
    std::string methodName;
    StoredListenerMode mode = StoredListenerMode::Void;
    StoredListenerCallState callState = StoredListenerCallState::RuntimeOnly;
    // The argument of the Object mode: an object of the description (empty: none), and its type's name
    // ("Namespace.Class", or "Namespace.Class, Assembly" for a class of a game assembly).
    std::string objectArgumentObject;
    std::string objectArgumentComponent;
    std::string objectArgumentTypeName;
    int32_t intArgument = 0;
    float floatArgument = 0.0f;
    std::string stringArgument;
    bool boolArgument = false;
};

// The value of an event field holding these listeners, in order, as a bundle description's script
// "fields" take it: the event's stored listener group under the engine's field names, JSON text. The
// data tool resolves the references and stores the field with the behaviour's own transfer. A float
// argument that is not finite is refused with std::invalid_argument.
std::string WriteStoredListeners(const std::vector<StoredListenerRecord>& listeners);
