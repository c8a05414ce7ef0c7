/*
 * Passes exceptions that reached the top of the script code on to the log and then to the engine.
 * Registration hangs one shared delegate on the domain's event; when the event fires, the handler
 * logs the thrown object's chain and ends with an internal call that is bound by its managed
 * signature.
 */
#include "ScriptingAPI/Core/UnhandledExceptionHandler.h"

#include "ScriptingAPI/Binding/InternalCall.h"
#include "ScriptingAPI/Logging/Debug.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace VantoEngine
{
namespace
{
const Binding::InternalCall<void()>
    s_UnhandledExceptionHandlerNative("VantoEngine.UnhandledExceptionHandler::NativeUnhandledExceptionHandler()");
} // namespace

scriptrt::Delegate* UnhandledExceptionHandler::s_Catcher = nullptr;

void UnhandledExceptionHandler::RegisterUECatcher()
{
    // Only the making of the delegate is guarded. The subscription below runs on every call, not
    // just the first.
    if (s_Catcher == nullptr)
        s_Catcher = scriptrt::DelegateFromFunction<&UnhandledExceptionHandler::OnUnhandledException>(
            scriptrt::UnhandledExceptionEventHandler::StaticClass());
    scriptrt::AppDomain::GetCurrentDomain()->add_UnhandledException(
        static_cast<scriptrt::UnhandledExceptionEventHandler*>(s_Catcher));
}

void UnhandledExceptionHandler::OnUnhandledException(scriptrt::ManagedObject*,
                                                     scriptrt::UnhandledExceptionEventArgs* args)
{
    if (args == nullptr)
        scriptrt::RaiseCoreException("NullReferenceException", "Object reference not set to an instance of an object");
    scriptrt::ManagedObject* thrown = args->exceptionObject;
    // The event carries a plain object, so its class is checked before the cast; null or some
    // other kind of object skips the log but still reaches the native call.
    if (thrown != nullptr && scriptrt::ClassIsSubclassOf(thrown->GetClass(), scriptrt::Exception::StaticClass(), false))
        LogExceptionChain(static_cast<scriptrt::Exception*>(thrown));
    NativeUnhandledExceptionHandler();
}

void UnhandledExceptionHandler::LogExceptionChain(scriptrt::Exception* exception)
{
    // Goes from the outermost exception inwards, so a wrapper is logged before its cause. A null
    // argument logs nothing.
    for (scriptrt::Exception* current = exception; current != nullptr; current = current->innerException)
        Debug::LogException(current);
}

void UnhandledExceptionHandler::NativeUnhandledExceptionHandler()
{
    s_UnhandledExceptionHandlerNative();
}

SCRIPTRT_CLASS(UnhandledExceptionHandler, "VantoEngine.dll", "VantoEngine", "UnhandledExceptionHandler",
               scriptrt::ManagedObject)
{
    // Sealed and abstract together are how .NET metadata marks a static class.
    c.Sealed().Abstract();
    c.AddStaticField("s_Catcher", &UnhandledExceptionHandler::s_Catcher, scriptrt::kFieldPrivate);
    c.AddMethod<&UnhandledExceptionHandler::RegisterUECatcher>("RegisterUECatcher");
    c.AddMethod<&UnhandledExceptionHandler::OnUnhandledException>("OnUnhandledException");
    c.AddMethod<&UnhandledExceptionHandler::LogExceptionChain>("LogExceptionChain");
    c.AddMethod<&UnhandledExceptionHandler::NativeUnhandledExceptionHandler>("NativeUnhandledExceptionHandler");
}
} // namespace VantoEngine
