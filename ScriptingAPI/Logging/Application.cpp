/*
 * Forwards the player's settings and commands to engine functions bound by name, and keeps the
 * delegate chains that carry log messages to script handlers. Adding a handler loads a chain,
 * combines it, stores the result and then switches forwarding on; the engine later enters through
 * CallLogCallback, which calls what the chains hold. RegisterLogCallback sits on the same add and
 * remove paths and keeps one extra field, so that it knows which handler to take out next time.
 * The registration blocks at the end describe the class to the runtime, and CallLogCallback
 * depends on them to find its own method entry.
 */
#include "ScriptingAPI/Logging/Application.h"

#include <atomic>

#include "ScriptingAPI/Binding/InternalCall.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "ScriptingAPI/Scenes/SceneManager.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Shims/ScriptRuntime/StackTrace.h"

namespace VantoEngine
{
namespace
{
using scriptrt::Delegate;
using scriptrt::String;

// The template signature and the parameter list in the text describe the same call and must change
// together: bool goes with System.Boolean, int32_t with System.Int32, String* with System.String.
const Binding::InternalCall<void()> s_ApplicationQuit("VantoEngine.Application::Quit()");
const Binding::InternalCall<bool()> s_ApplicationIsPlaying("VantoEngine.Application::get_isPlaying()");
const Binding::InternalCall<bool()> s_ApplicationIsEditor("VantoEngine.Application::get_isEditor()");
const Binding::InternalCall<RuntimePlatform()> s_ApplicationPlatform("VantoEngine.Application::get_platform()");
const Binding::InternalCall<void(bool)>
    s_ApplicationSetRunInBackground("VantoEngine.Application::set_runInBackground(System.Boolean)");
const Binding::InternalCall<String*()> s_ApplicationDataPath("VantoEngine.Application::get_dataPath()");
const Binding::InternalCall<String*()>
    s_ApplicationStreamingAssetsPath("VantoEngine.Application::get_streamingAssetsPath()");
const Binding::InternalCall<String*()>
    s_ApplicationPersistentDataPath("VantoEngine.Application::get_persistentDataPath()");
const Binding::InternalCall<String*()> s_ApplicationVantoVersion("VantoEngine.Application::get_vantoVersion()");
const Binding::InternalCall<String*()> s_ApplicationVersion("VantoEngine.Application::get_version()");
const Binding::InternalCall<String*()> s_ApplicationCloudProjectId("VantoEngine.Application::get_cloudProjectId()");
const Binding::InternalCall<void(String*)> s_ApplicationOpenURL("VantoEngine.Application::OpenURL(System.String)");
const Binding::InternalCall<void(int32_t)>
    s_ApplicationSetTargetFrameRate("VantoEngine.Application::set_targetFrameRate(System.Int32)");
const Binding::InternalCall<SystemLanguage()>
    s_ApplicationSystemLanguage("VantoEngine.Application::get_systemLanguage()");
const Binding::InternalCall<void(bool)>
    s_ApplicationSetLogCallbackDefined("VantoEngine.Application::SetLogCallbackDefined(System.Boolean)");
const Binding::InternalCall<NetworkReachability()>
    s_ApplicationInternetReachability("VantoEngine.Application::get_internetReachability()");

constexpr const char* kLoadLevelObsolete = "Use SceneManager.LoadScene";
constexpr const char* kRegisterLogCallbackObsolete =
    "Application.RegisterLogCallback is deprecated. Use Application.logMessageReceived instead.";

// One writer (the main thread), readers on any thread: a release store publishes the new chain whole.
Delegate* ApplicationLoad(Delegate*& field)
{
    // Pairs with the release store below: a thread that sees the new pointer also sees the
    // delegate contents written before it. The atomic_ref lets the field stay a plain pointer,
    // whose address the class registration hands to the runtime.
    return std::atomic_ref<Delegate*>(field).load(std::memory_order_acquire);
}

void ApplicationStore(Delegate*& field, Delegate* value)
{
    std::atomic_ref<Delegate*>(field).store(value, std::memory_order_release);
}

// Load, combine and store are three separate steps, so this must stay on the one writing thread.
// Two threads that both read chain A and stored A+B and A+C would keep only the later store.
void ApplicationAddHandler(Delegate*& field, Delegate* value)
{
    // Combining yields a new chain and leaves the old one as it was, so a reader already calling
    // the old chain is not disturbed. With a null field the result is just the new handler.
    Delegate* combined = scriptrt::DelegateCombine(ApplicationLoad(field), value);
    ApplicationStore(field, CheckedCast<Application::LogCallback>(combined));
    // Runs on each add, not just the first. It follows the store so that the handler is already in
    // place when the engine starts forwarding; the other way round, early messages could find an
    // empty chain.
    Application::SetLogCallbackDefined(true);
}

// Does not report false to the engine, because the other list may still hold handlers: emptying
// the main-thread list must not silence the any-thread one.
void ApplicationRemoveHandler(Delegate*& field, Delegate* value)
{
    // Gives null once the last handler is gone, which CallLogCallback takes as nothing to call. A
    // handler that is not in the chain, or null, leaves the chain unchanged.
    Delegate* remaining = scriptrt::DelegateRemove(ApplicationLoad(field), value);
    ApplicationStore(field, CheckedCast<Application::LogCallback>(remaining));
}

const scriptrt::Method* ApplicationCallLogCallbackMethod()
{
    // Looked up once, by name and parameter count. Messages may arrive on several threads at once,
    // and the initialisation of a local static makes concurrent first callers wait for the one
    // lookup.
    static const scriptrt::Method* const method =
        scriptrt::ClassGetMethodFromName(Application::StaticClass(), "CallLogCallback", 4);
    return method;
}
} // namespace

Delegate* Application::s_AdvertisingIdentifierCallback = nullptr;
Delegate* Application::s_MainThreadLogHandlers = nullptr;
Delegate* Application::s_AnyThreadLogHandlers = nullptr;
// Remembers the handler only so that it can be removed later; messages reach it through one of the
// two lists above.
Delegate* Application::s_RegisteredLogCallback = nullptr;

void Application::Quit()
{
    s_ApplicationQuit();
}

// The getters here ask the engine on each call; nothing is cached on this side.
bool Application::get_isPlaying()
{
    return s_ApplicationIsPlaying();
}

bool Application::get_isEditor()
{
    return s_ApplicationIsEditor();
}

RuntimePlatform Application::get_platform()
{
    return s_ApplicationPlatform();
}

void Application::set_runInBackground(bool value)
{
    s_ApplicationSetRunInBackground(value);
}

String* Application::get_dataPath()
{
    return s_ApplicationDataPath();
}

String* Application::get_streamingAssetsPath()
{
    return s_ApplicationStreamingAssetsPath();
}

String* Application::get_persistentDataPath()
{
    return s_ApplicationPersistentDataPath();
}

String* Application::get_vantoVersion()
{
    return s_ApplicationVantoVersion();
}

String* Application::get_version()
{
    return s_ApplicationVersion();
}

String* Application::get_cloudProjectId()
{
    return s_ApplicationCloudProjectId();
}

void Application::OpenURL(String* url)
{
    s_ApplicationOpenURL(url);
}

void Application::set_targetFrameRate(int32_t value)
{
    s_ApplicationSetTargetFrameRate(value);
}

SystemLanguage Application::get_systemLanguage()
{
    return s_ApplicationSystemLanguage();
}

NetworkReachability Application::get_internetReachability()
{
    return s_ApplicationInternetReachability();
}

void Application::SetLogCallbackDefined(bool defined)
{
    s_ApplicationSetLogCallbackDefined(defined);
}

// Handlers on this list are called just for messages that arrive with invokedOnMainThread set.
void Application::add_logMessageReceived(LogCallback* value)
{
    ApplicationAddHandler(s_MainThreadLogHandlers, value);
}

void Application::remove_logMessageReceived(LogCallback* value)
{
    ApplicationRemoveHandler(s_MainThreadLogHandlers, value);
}

// Handlers on this list run on whichever thread logged the message, possibly several at once, so
// they must guard their own state.
void Application::add_logMessageReceivedAnyThread(LogCallback* value)
{
    ApplicationAddHandler(s_AnyThreadLogHandlers, value);
}

// Touches this list alone: a handler added to both events has to be removed from both.
void Application::remove_logMessageReceivedAnyThread(LogCallback* value)
{
    ApplicationRemoveHandler(s_AnyThreadLogHandlers, value);
}

void Application::CallLogCallback(String* logString, String* stackTrace, LogType type, bool invokedOnMainThread)
{
    // Has to be a named local: the scope covers the handler calls below and ends when the method
    // returns or an exception leaves it.
    const scriptrt::CallFrameScope frame = scriptrt::CallFrameScope::Entry(ApplicationCallLogCallbackMethod());
    if (invokedOnMainThread)
    {
        // The chain is read once into a local that serves both the null test and the call. Reading
        // the field twice could find a handler first and null the second time. A handler that
        // removes itself during the call does not change the chain being walked.
        if (Delegate* handlers = ApplicationLoad(s_MainThreadLogHandlers))
            scriptrt::DelegateCall(handlers, logString, stackTrace, type);
    }
    // Outside the branch, so main-thread messages come here too. The field is read only after the
    // main-thread handlers have run, so one that they add to this list hears the same message.
    if (Delegate* handlers = ApplicationLoad(s_AnyThreadLogHandlers))
        scriptrt::DelegateCall(handlers, logString, stackTrace, type);
}

void Application::LoadLevel(scriptrt::String* name)
{
    SceneManagement::SceneManager::LoadScene(name, SceneManagement::LoadSceneMode::Single);
}

// Without a threaded argument the handler goes on the main-thread list.
void Application::RegisterLogCallback(LogCallback* handler)
{
    RegisterLogCallback(handler, false);
}

// Takes the previous handler out, remembers the new one, then adds it. After registering a and
// then b with threaded true, a has left the main-thread list and b is on the any-thread list;
// other handlers added directly stay.
void Application::RegisterLogCallback(LogCallback* handler, bool threaded)
{
    std::atomic_ref<Delegate*> registered(s_RegisteredLogCallback);
    if (auto* previous = static_cast<LogCallback*>(registered.load()))
    {
        // The field does not record which list the previous handler went to, so it is removed from
        // both; the list without it stays as it was.
        remove_logMessageReceived(previous);
        remove_logMessageReceivedAnyThread(previous);
    }
    // Stored even when null, so that the next call finds no previous handler to remove.
    registered.store(handler);
    // Returning here also keeps a null registration from switching forwarding on, which the add
    // methods would do.
    if (handler == nullptr)
        return;
    if (threaded)
        add_logMessageReceivedAnyThread(handler);
    else
        add_logMessageReceived(handler);
}

void Application::InvokeAdvertisingIdentifierCallback(String* advertisingId, bool trackingEnabled)
{
    // With no callback set the call does nothing, and the string for the error argument is not
    // even created.
    if (Delegate* callback = ApplicationLoad(s_AdvertisingIdentifierCallback))
        scriptrt::DelegateCall(callback, advertisingId, trackingEnabled, scriptrt::StringNew(""));
}

using ApplicationLogCallback = Application::LogCallback;
using ApplicationAdvertisingIdentifierCallback = Application::AdvertisingIdentifierCallback;
// Registered on their own and linked as nested by Application: creating them never waits on it.
SCRIPTRT_CLASS(ApplicationLogCallback, "VantoEngine.dll", "", "LogCallback", scriptrt::Delegate)
{
    c.Sealed();
    // Must match the arguments CallLogCallback passes, in order: text, stack trace, type. The
    // thread flag is not among them, so a handler cannot learn it from its arguments.
    scriptrt::DelegateSignature<void(String*, String*, LogType)>::Add(c);
}

SCRIPTRT_CLASS(ApplicationAdvertisingIdentifierCallback, "VantoEngine.dll", "", "AdvertisingIdentifierCallback",
               scriptrt::Delegate)
{
    c.Sealed();
    // Same order as in InvokeAdvertisingIdentifierCallback: identifier, tracking flag, error text.
    scriptrt::DelegateSignature<void(String*, bool, String*)>::Add(c);
}

SCRIPTRT_CLASS(Application, "VantoEngine.dll", "VantoEngine", "Application", scriptrt::ManagedObject)
{
    c.Nested(ApplicationLogCallback::StaticClass());
    c.Nested(ApplicationAdvertisingIdentifierCallback::StaticClass());
    // Sealed and abstract together is how .NET metadata marks a static class: it can be neither
    // instantiated nor derived from.
    c.Sealed().Abstract();
    // The runtime gets the address of the C++ static itself, so there is one field and no second
    // copy. The C++ type is a plain Delegate*, so the exact delegate class is set through type,
    // here and for the three fields below.
    c.AddStaticField("s_AdvertisingIdentifierCallback", &Application::s_AdvertisingIdentifierCallback,
                     scriptrt::kFieldPrivate)
        .type = &ApplicationAdvertisingIdentifierCallback::StaticClass()->byValue;
    c.AddStaticField("s_MainThreadLogHandlers", &Application::s_MainThreadLogHandlers, scriptrt::kFieldPrivate).type =
        &ApplicationLogCallback::StaticClass()->byValue;
    c.AddStaticField("s_AnyThreadLogHandlers", &Application::s_AnyThreadLogHandlers, scriptrt::kFieldPrivate).type =
        &ApplicationLogCallback::StaticClass()->byValue;
    c.AddStaticField("s_RegisteredLogCallback", &Application::s_RegisteredLogCallback, scriptrt::kFieldPrivate).type =
        &ApplicationLogCallback::StaticClass()->byValue;
    c.AddMethod<&Application::Quit>("Quit");
    c.AddMethod<&Application::get_isPlaying>("get_isPlaying");
    c.AddMethod<&Application::get_isEditor>("get_isEditor");
    c.AddMethod<&Application::get_platform>("get_platform");
    c.AddMethod<&Application::set_runInBackground>("set_runInBackground");
    c.AddMethod<&Application::get_dataPath>("get_dataPath");
    c.AddMethod<&Application::get_streamingAssetsPath>("get_streamingAssetsPath");
    c.AddMethod<&Application::get_persistentDataPath>("get_persistentDataPath");
    c.AddMethod<&Application::get_vantoVersion>("get_vantoVersion");
    c.AddMethod<&Application::get_version>("get_version");
    c.AddMethod<&Application::get_cloudProjectId>("get_cloudProjectId");
    c.AddMethod<&Application::OpenURL>("OpenURL");
    c.AddMethod<&Application::set_targetFrameRate>("set_targetFrameRate");
    c.AddMethod<&Application::get_systemLanguage>("get_systemLanguage");
    c.AddMethod<&Application::get_internetReachability>("get_internetReachability");
    c.AddMethod<&Application::SetLogCallbackDefined>("SetLogCallbackDefined", scriptrt::kMethodStatic);
    c.AddMethod<&Application::add_logMessageReceived>("add_logMessageReceived");
    c.AddMethod<&Application::remove_logMessageReceived>("remove_logMessageReceived");
    c.AddMethod<&Application::add_logMessageReceivedAnyThread>("add_logMessageReceivedAnyThread");
    c.AddMethod<&Application::remove_logMessageReceivedAnyThread>("remove_logMessageReceivedAnyThread");
    // ApplicationCallLogCallbackMethod searches for this name with four parameters; a change to
    // the name or the parameter count has to be made there as well.
    c.AddMethod<&Application::CallLogCallback>("CallLogCallback");
    // The lambda is only stored here; the attribute object is created when the lambda is called,
    // not while the class is being registered.
    c.AddMethod<&Application::LoadLevel>("LoadLevel")
        .attributes.push_back({scriptrt::ObsoleteAttribute::StaticClass(), []() -> scriptrt::ManagedObject* {
                                   return scriptrt::ObsoleteAttribute::New(kLoadLevelObsolete);
                               }});
    // The cast picks the overload, since the bare name would be ambiguous. Only the one-parameter
    // form carries the obsolete attribute; a lookup by name and parameter count tells the two
    // apart.
    c.AddMethod<static_cast<void (*)(ApplicationLogCallback*)>(&Application::RegisterLogCallback)>(
         "RegisterLogCallback")
        .attributes.push_back({scriptrt::ObsoleteAttribute::StaticClass(), []() -> scriptrt::ManagedObject* {
                                   return scriptrt::ObsoleteAttribute::New(kRegisterLogCallbackObsolete);
                               }});
    c.AddMethod<static_cast<void (*)(ApplicationLogCallback*, bool)>(&Application::RegisterLogCallback)>(
        "RegisterLogCallback", scriptrt::kMethodStatic);
    c.AddMethod<&Application::InvokeAdvertisingIdentifierCallback>("InvokeAdvertisingIdentifierCallback",
                                                                   scriptrt::kMethodStatic);
}
} // namespace VantoEngine

// The empty bodies register the enum types without named values, in line with the empty enums in
// the header.
SCRIPTRT_ENUM(VantoEngine::RuntimePlatform, RuntimePlatform, "VantoEngine.dll", "VantoEngine", "RuntimePlatform") {}
SCRIPTRT_ENUM(VantoEngine::SystemLanguage, SystemLanguage, "VantoEngine.dll", "VantoEngine", "SystemLanguage") {}
SCRIPTRT_ENUM(VantoEngine::NetworkReachability, NetworkReachability, "VantoEngine.dll", "VantoEngine",
              "NetworkReachability")
{
}
