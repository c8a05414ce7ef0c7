#pragma once

// What the scripting API's tests share: the text of a raised managed exception.

#include <functional>
#include <string>

#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace scriptingapitests
{
// "Namespace.Class: message" of what the body raised, or "nothing raised".
inline std::string Raised(const std::function<void()>& body)
{
    try
    {
        body();
    }
    catch (const scriptrt::ManagedException& exception)
    {
        const scriptrt::Class* klass = scriptrt::ObjectGetClass(exception.Object());
        return klass->nameSpace + "." + klass->name + ": " +
               scriptrt::StringToUTF8(static_cast<scriptrt::Exception*>(exception.Object())->message);
    }
    return "nothing raised";
}
} // namespace scriptingapitests
