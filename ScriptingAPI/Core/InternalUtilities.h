#pragma once

// Small utilities the API leans on: composite text formatting (every value type's text form), the
// float limits the math functions read, delegate creation for the event calls, the GUI layout's
// group stack, and the null-safe list count.

#include "ScriptingAPI/Core/FloatLimits.h"
#include "ScriptingAPI/Logging/Logger.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/Delegates.h"

namespace VantoEngine
{
class TextFormatting final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(TextFormatting)
public:
    // The runtime's composite formatting ("{0:F1}"), invariant culture; FormatException for a bad item.
    static scriptrt::String* Format(scriptrt::String* format, ObjectArray* args);
};

class DelegateUtility final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(DelegateUtility)
public:
    // The runtime's delegate of `delegateType` (a System.Type) over `method` (a MethodInfo) on `target`;
    // the runtime's error when they do not bind.
    static scriptrt::Delegate* CreateDelegate(scriptrt::MethodInfo* method, scriptrt::ManagedObject* delegateType,
                                              scriptrt::ManagedObject* target);
    static scriptrt::Delegate* CreateDelegate(scriptrt::ManagedObject* delegateType, scriptrt::MethodInfo* method);
    // NullReferenceException for null.
    static scriptrt::MethodInfo* GetMethodInfo(scriptrt::Delegate* callback);
};

// The group stack of the GUI layout.
class ObjectStack final : public scriptrt::Stack
{
    SCRIPTRT_MANAGED_CLASS(ObjectStack)
public:
    static ObjectStack* New();
};

// The list's element count, 0 for a null list (the game's model uses it too).
template <class T> int32_t SafeListCount(const scriptrt::List<T>* list)
{
    return list != nullptr ? list->Count() : 0;
}
} // namespace VantoEngine
