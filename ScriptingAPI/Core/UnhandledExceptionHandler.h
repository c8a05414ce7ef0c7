#pragma once

// VantoEngine.UnhandledExceptionHandler: the engine calls RegisterUECatcher once the runtime is up;
// from then on an exception nobody caught is logged, with each of its inner exceptions, and the engine
// told. Runs on whatever thread raised the exception.

#include "Shims/ScriptRuntime/Delegates.h"

namespace VantoEngine
{
class UnhandledExceptionHandler final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(UnhandledExceptionHandler)
public:
    // Subscribes OnUnhandledException to the current domain's UnhandledException event.
    static void RegisterUECatcher();
    // Logs the chain when the event's object is an exception; tells the engine in every case.
    static void OnUnhandledException(scriptrt::ManagedObject* sender, scriptrt::UnhandledExceptionEventArgs* args);
    // The exception, then its inner exception, and so on, each through Debug.LogException.
    static void LogExceptionChain(scriptrt::Exception* exception);
    static void NativeUnhandledExceptionHandler();

    static scriptrt::Delegate* s_Catcher; // made on the first registration and kept
};
} // namespace VantoEngine
