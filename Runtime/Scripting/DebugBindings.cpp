// The natives behind the scripting API's logging: the default log handler's two natives, the
// editor-only line drawing, and the end of an exception nobody caught.
#include "Runtime/Scripting/DebugBindings.h"

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Threads/ThreadId.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Platform/ProcessTermination.h"
#include "Runtime/Scripting/NativeBindings.h"
#include "Runtime/Scripting/ScriptingExceptionLog.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace
{
// Messages reported from scripts carry this bit beside their type's bits.
constexpr int32_t kLogModeFromScripting = 0x4000;

// The context's instance identifier, on the main thread only: elsewhere the context's native object
// must not be touched. A null or destroyed context gives 0.
int32_t ContextInstanceID(const ScriptingObject* context)
{
    if (context == nullptr || !CurrentThread::IsMainThread())
        return 0;
    const Object* native = ScriptingObjectToNativePtr(context);
    return native != nullptr ? native->GetInstanceID() : 0;
}

void DebugLogHandler_InternalLog(int32_t logType, ICallString message, ScriptingObject* context)
{
    const EngineString text = message.ToUTF8();
    ReportLogMessage(text.c_str(), 0, __FILE__, __LINE__, LogModeForScriptingLogType(logType),
                     ContextInstanceID(context), 0, 0);
}

void DebugLogHandler_InternalLogException(ScriptingObject* exception, ScriptingObject* context)
{
    LogScriptingException(exception, ContextInstanceID(context));
}

const InternalCallEntry kDebugLogHandlerCalls[] = {
    {"Internal_Log", reinterpret_cast<const void*>(&DebugLogHandler_InternalLog)},
    {"Internal_LogException", reinterpret_cast<const void*>(&DebugLogHandler_InternalLogException)},
};
const InternalCallRegistrar s_DebugLogHandlerCalls("VantoEngine.DebugLogHandler", kDebugLogHandlerCalls);

struct DebugColor
{
    float r, g, b, a;
};
struct DebugVector3
{
    float x, y, z;
};

// Lines are drawn only in the editor.
void Debug_DrawLine(const DebugVector3*, const DebugVector3*, const DebugColor*, float, bool) {}

const InternalCallEntry kDebugCalls[] = {
    {"INTERNAL_CALL_DrawLine", reinterpret_cast<const void*>(&Debug_DrawLine)},
};
const InternalCallRegistrar s_DebugCalls("VantoEngine.Debug", kDebugCalls);

// The managed handler has already logged the exception. On the main thread the game cannot go on
// safely; elsewhere only that thread's work is lost. A finaliser runs on the main thread only because
// the runtime has no finaliser thread: its exception loses that finaliser's work and no more.
void UnhandledExceptionHandler_Native()
{
    if (CurrentThread::IsMainThread() && !scriptrt::IsRunningFinalizer())
        TerminateProcessNow();
}

const InternalCallEntry kUnhandledExceptionHandlerCalls[] = {
    {"NativeUnhandledExceptionHandler", reinterpret_cast<const void*>(&UnhandledExceptionHandler_Native)},
};
const InternalCallRegistrar s_UnhandledExceptionHandlerCalls("VantoEngine.UnhandledExceptionHandler",
                                                             kUnhandledExceptionHandlerCalls);
} // namespace

int32_t LogModeForScriptingLogType(int32_t logType)
{
    switch (logType)
    {
    case 0: // error
        return kLogModeFromScripting | 0x100;
    case 2: // warning
        return kLogModeFromScripting | kLogModeWarning;
    case 3: // log
        return kLogModeFromScripting | 0x400;
    case 4: // exception
        return kLogModeFromScripting | kLogModeException;
    default: // assertion, and anything unknown
        return kLogModeFromScripting | 0x200000;
    }
}
