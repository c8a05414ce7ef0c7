/*
 * Ties the listener's life to a scene object: Awake starts it if the options name a port, Update
 * runs the commands it has read, and OnDestroy frees it. m_Listener is null unless a start
 * succeeded, and the other two methods rely on that.
 */
#include "Game/Rules/Console/ConsoleServer.h"

#include <string>

#include "Game/Model/Session/HeadlessPlay.h"
#include "Game/Rules/Console/ConsoleListener.h"
#include "ScriptingAPI/Logging/Application.h"
#include "ScriptingAPI/Logging/Debug.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
void ConsoleServer::Awake()
{
    HeadlessPlayOptions options;
    std::string error;
    // Options that do not parse and a port of 0 both leave the component idle.
    if (!HeadlessPlay::ParseOptions(scriptrt::GetCommandLineArguments(), options, error) || options.consolePort == 0)
        return;
#if VANTO_DEVELOPER_CONSOLE
    auto* listener = new ConsoleListener();
    const std::string folder = scriptrt::StringToUTF8(VantoEngine::Application::get_streamingAssetsPath());
    if (!listener->Start(options.consolePort, folder, error))
    {
        delete listener;
        VantoEngine::Debug::LogError(scriptrt::StringNew(("ConsoleServer: " + error).c_str()));
        return;
    }
    // Stored after Start has succeeded, so Update never sees a listener that failed.
    m_Listener = listener;
    VantoEngine::Debug::Log(
        scriptrt::StringNew(("ConsoleServer: listening on 127.0.0.1:" + std::to_string(listener->GetPort())).c_str()));
#else
    VantoEngine::Debug::LogWarning(
        scriptrt::StringNew("ConsoleServer: this player has no developer console; --console-port is ignored"));
#endif
}

void ConsoleServer::Update()
{
#if VANTO_DEVELOPER_CONSOLE
    if (m_Listener != nullptr)
        m_Listener->RunPendingCommands();
#endif
}

void ConsoleServer::OnDestroy()
{
#if VANTO_DEVELOPER_CONSOLE
    // Deleting null does nothing, so this also holds when none was started.
    delete m_Listener;
#endif
    m_Listener = nullptr;
}

SCRIPTRT_CLASS(ConsoleServer, "Game.dll", "Game", "ConsoleServer", VantoEngine::NovaBehaviour)
{
    c.AddMethod<&ConsoleServer::Awake>("Awake");
    c.AddMethod<&ConsoleServer::Update>("Update");
    c.AddMethod<&ConsoleServer::OnDestroy>("OnDestroy");
}
} // namespace Game
