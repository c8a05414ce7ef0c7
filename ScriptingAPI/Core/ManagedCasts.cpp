/*
 * Tests objects against runtime classes and raises managed exceptions when they do not fit.
 * CheckedCast is the core: null passes, a mismatch goes to RaiseInvalidCast, and CastArrayElements
 * applies it to each element. TryCast makes the same test but answers null instead of raising.
 */
#include "ScriptingAPI/Core/ManagedCasts.h"

#include <string>

#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace VantoEngine
{
namespace
{
// The type names are copied into the message and freed before the raise, since the raise does not
// return and nothing after it would run. The value must not be null, as its class is read for the
// text.
[[noreturn]] void RaiseInvalidCast(scriptrt::ManagedObject* value, scriptrt::Class* target, const char* suffix)
{
    char* from = scriptrt::TypeGetName(scriptrt::ClassGetType(scriptrt::ObjectGetClass(value)));
    char* to = scriptrt::TypeGetName(scriptrt::ClassGetType(target));
    const std::string message = std::string("Specified cast is not valid: ") + from + " to " + to + suffix;
    scriptrt::FreeText(from);
    scriptrt::FreeText(to);
    scriptrt::RaiseCoreException("InvalidCastException", "%s", message.c_str());
}
} // namespace

scriptrt::ManagedObject* SystemTypeOf(scriptrt::Class* klass)
{
    return scriptrt::TypeGetSystemType(scriptrt::ClassGetType(klass));
}

void RaiseNullReference()
{
    scriptrt::RaiseCoreException("NullReferenceException", "Object reference not set to an instance of an object");
}

scriptrt::ManagedObject* CheckedCast(scriptrt::ManagedObject* value, scriptrt::Class* klass)
{
    if (value != nullptr && !scriptrt::ClassIsSubclassOf(scriptrt::ObjectGetClass(value), klass, true))
        RaiseInvalidCast(value, klass, "");
    return value;
}

scriptrt::ManagedObject* TryCast(scriptrt::ManagedObject* value, scriptrt::Class* klass)
{
    if (value == nullptr || !scriptrt::ClassIsSubclassOf(scriptrt::ObjectGetClass(value), klass, true))
        return nullptr;
    return value;
}

scriptrt::Array* CastArrayElements(scriptrt::Array* objects, scriptrt::Class* elementClass,
                                   scriptrt::ConstructFunction construct)
{
    if (objects == nullptr)
        return nullptr;
    scriptrt::Array* cast = scriptrt::ArrayNewAs(elementClass, objects->Length(), construct);
    if (cast == nullptr)
        scriptrt::RaiseCoreException("OutOfMemoryException", "Out of memory making an array of %zu objects.",
                                     objects->Length());
    // Null elements pass and stay null. A misfit at index 2 raises after 0 and 1 are stored, so
    // the caller never receives a partly filled array.
    for (size_t i = 0; i < objects->Length(); ++i)
        cast->At<scriptrt::ManagedObject*>(i) = CheckedCast(objects->At<scriptrt::ManagedObject*>(i), elementClass);
    return cast;
}

scriptrt::Array* CheckedArrayCast(scriptrt::ManagedObject* value, scriptrt::Class* elementClass)
{
    if (value == nullptr)
        return nullptr;
    const scriptrt::Class* klass = scriptrt::ObjectGetClass(value);
    // The array's declared element class counts, not what it holds: an array declared with a base
    // class is refused even if each element would fit. Arrays of more than one dimension are
    // refused too.
    if (klass->kind != scriptrt::ClassKind::Array || klass->rank != 1 ||
        !scriptrt::ClassIsSubclassOf(klass->elementClass, elementClass, true))
        RaiseInvalidCast(value, elementClass, "[]");
    return static_cast<scriptrt::Array*>(value);
}
} // namespace VantoEngine
