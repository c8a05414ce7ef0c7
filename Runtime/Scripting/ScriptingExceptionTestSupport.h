#pragma once

// The text of a managed exception, as tests compare it: "Namespace.Class: message".

#include <functional>
#include <string>

#include "Runtime/Scripting/ScriptingStrings.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace scriptingtests
{
// "Namespace.Class: message"; empty for null.
inline std::string ManagedExceptionText(ScriptingObject* exception)
{
    if (exception == nullptr)
        return "";
    const scriptrt::Class* klass = scriptrt::ObjectGetClass(exception);
    std::string text = klass->nameSpace + "." + klass->name + ": ";
    if (scriptrt::ClassIsSubclassOf(klass, scriptrt::Exception::StaticClass(), false))
        text += ScriptingStringToUTF8(static_cast<scriptrt::Exception*>(exception)->message).c_str();
    return text;
}

// The text of what the body raised, or "nothing raised".
inline std::string Raised(const std::function<void()>& body)
{
    try
    {
        body();
    }
    catch (const scriptrt::ManagedException& exception)
    {
        return ManagedExceptionText(exception.Object());
    }
    return "nothing raised";
}
} // namespace scriptingtests
