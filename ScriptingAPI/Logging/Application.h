#pragma once

// VantoEngine.Application: the running player's state and settings, and the log-message events. The
// engine hands every logged message to CallLogCallback once a handler was ever added (forwarding,
// switched on through SetLogCallbackDefined, stays on). Handlers are added and removed on one thread
// (the main thread) while the engine reads the fields on any thread: each field is read with acquire
// and written with release, without a lock or a compare-and-exchange loop.

#include <cstdint>

#include "ScriptingAPI/Logging/Logger.h"
#include "Shims/ScriptRuntime/Delegates.h"

namespace VantoEngine
{
// Numbered by the engine; this API passes them through as integers.
enum class RuntimePlatform : int32_t
{
};
enum class SystemLanguage : int32_t
{
};
enum class NetworkReachability : int32_t
{
};

class Application final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(Application)
public:
    // Application.LogCallback(string condition, string stackTrace, LogType type).
    class LogCallback final : public scriptrt::Delegate
    {
        SCRIPTRT_MANAGED_CLASS(LogCallback)
    };
    // Application.AdvertisingIdentifierCallback(string advertisingId, bool trackingEnabled, string errorMsg).
    class AdvertisingIdentifierCallback final : public scriptrt::Delegate
    {
        SCRIPTRT_MANAGED_CLASS(AdvertisingIdentifierCallback)
    };

    static void Quit();
    // Obsolete: the scene manager's single-mode load.
    static void LoadLevel(scriptrt::String* name);
    static bool get_isPlaying();
    static bool get_isEditor();
    static RuntimePlatform get_platform();
    static void set_runInBackground(bool value);
    static scriptrt::String* get_dataPath();
    static scriptrt::String* get_streamingAssetsPath();
    static scriptrt::String* get_persistentDataPath();
    static scriptrt::String* get_vantoVersion();
    static scriptrt::String* get_version();
    static scriptrt::String* get_cloudProjectId();
    static void OpenURL(scriptrt::String* url);
    static void set_targetFrameRate(int32_t value);
    static SystemLanguage get_systemLanguage();
    static NetworkReachability get_internetReachability();
    static void SetLogCallbackDefined(bool defined);

    static void add_logMessageReceived(LogCallback* value);
    static void remove_logMessageReceived(LogCallback* value);
    static void add_logMessageReceivedAnyThread(LogCallback* value);
    static void remove_logMessageReceivedAnyThread(LogCallback* value);

    // Called by the engine for every logged message once forwarding is on, on the thread that logged
    // it: the main-thread handlers (main thread only), then the any-thread handlers. A handler's
    // exception leaves at once.
    static void CallLogCallback(scriptrt::String* logString, scriptrt::String* stackTrace, LogType type,
                                bool invokedOnMainThread);

    // Obsolete: replaces the handler registered before (null only removes it).
    static void RegisterLogCallback(LogCallback* handler);
    static void RegisterLogCallback(LogCallback* handler, bool threaded);

    // Called by the device class once it has read the identifier and the tracking flag.
    static void InvokeAdvertisingIdentifierCallback(scriptrt::String* advertisingId, bool trackingEnabled);

    static scriptrt::Delegate* s_AdvertisingIdentifierCallback;
    static scriptrt::Delegate* s_MainThreadLogHandlers;
    static scriptrt::Delegate* s_AnyThreadLogHandlers;
    static scriptrt::Delegate* s_RegisteredLogCallback; // sequentially consistent on every access
};
} // namespace VantoEngine

SCRIPTRT_ENUM_CLASS_OF(VantoEngine::RuntimePlatform)
SCRIPTRT_ENUM_CLASS_OF(VantoEngine::SystemLanguage)
SCRIPTRT_ENUM_CLASS_OF(VantoEngine::NetworkReachability)
