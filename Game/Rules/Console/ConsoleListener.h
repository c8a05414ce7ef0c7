#pragma once

// The developer console's HTTP listener, built only in developer builds (VANTO_DEVELOPER_CONSOLE; the
// release player has none). It binds 127.0.0.1 only, reads one request at a time on its own thread,
// answers GET only, serves regular files strictly below one folder (the bundle's streaming assets) and
// runs console commands from a fixed table by name; a command runs on the main thread at the next frame
// (RunPendingCommands), and the listener thread waits for its answer. Refusals: 400 malformed, 404 a
// path or command it does not serve, 405 another method, 414 / 431 a request line / head over 8 KiB,
// 500 a file that cannot be fetched or a command that did not answer.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Game/Rules/Console/HttpResponse.h"

namespace Game
{
struct ConsoleRequestHead;

class ConsoleListener
{
public:
    // Runs the named command into the response; false when the table has no such command.
    using CommandRunner =
        std::function<bool(const std::string& name, const std::vector<std::string>& arguments, MemoryHttpResponse&)>;

    ConsoleListener() = default;
    ~ConsoleListener();
    ConsoleListener(const ConsoleListener&) = delete;
    ConsoleListener& operator=(const ConsoleListener&) = delete;

    // Binds 127.0.0.1:port (0: a free port, see GetPort) and starts the thread; false, with the reason
    // in `error`, when the folder has no real path or the port cannot be bound.
    bool Start(int32_t port, const std::string& servedFolder, std::string& error);
    void Stop();
    int32_t GetPort() const { return m_Port; }
    bool IsRunning() const { return m_Thread.joinable(); }

    // Main thread, once a frame: runs the commands the listener has read since the last call.
    void RunPendingCommands();

    // The command table: "list" (the province views), "inspect" (the named object), "objects" (the
    // views as JSON). The log commands answer with the lines they wrote to the console.
    static bool RunCommand(const std::string& name, const std::vector<std::string>& arguments,
                           MemoryHttpResponse& response);
    static bool HasCommand(const std::string& name);
    // The answer to a complete head: files below `realFolder`, commands through `run`.
    static void Answer(const std::string& realFolder, const ConsoleRequestHead& head, HttpResponse& response,
                       const CommandRunner& run);
    // A refusal: the status, its description, no body.
    static void Refuse(HttpResponse& response, int32_t code);

private:
    struct PendingCommand
    {
        std::string name;
        std::vector<std::string> arguments;
        std::promise<std::unique_ptr<MemoryHttpResponse>> answer;
    };

    void Serve();
    void ServeConnection(int connection);
    bool RunOnMainThread(const std::string& name, const std::vector<std::string>& arguments,
                         MemoryHttpResponse& response);

    int m_Socket = -1;
    // The client being served (-1: none), so that Stop can wake a read or write blocked on it.
    std::mutex m_ConnectionMutex;
    int m_Connection = -1;
    int32_t m_Port = 0;
    std::string m_Folder;
    std::thread m_Thread;
    std::atomic<bool> m_Stopping{false};
    std::mutex m_PendingMutex;
    std::vector<std::unique_ptr<PendingCommand>> m_Pending;
};
} // namespace Game
