/*
 * Turns a managed exception into one engine log line: the object's class gives the name, and the
 * message text is read only when that class derives from the managed Exception type.
 */
#include "Runtime/Scripting/ManagedExceptionReport.h"

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Scripting/ScriptingStrings.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

void ReportManagedException(ScriptingObject* exception, int32_t instanceID)
{
    if (exception == nullptr)
        return;
    const scriptrt::Class* klass = scriptrt::ObjectGetClass(exception);
    EngineString message;
    if (!klass->nameSpace.empty())
        message.append(klass->nameSpace.c_str()).append(".");
    message.append(klass->name.c_str());
    // The cast to Exception below is valid only behind this test; an object of another class is
    // logged by its class name alone.
    if (scriptrt::ClassIsSubclassOf(klass, scriptrt::Exception::StaticClass(), false))
    {
        const EngineString text = ScriptingStringToUTF8(static_cast<scriptrt::Exception*>(exception)->message);
        if (!text.empty())
            message.append(": ").append(text);
    }
    ReportLogMessage(message.c_str(), 0, "", 0, kLogModeScriptingException, instanceID, 0, 0);
}
