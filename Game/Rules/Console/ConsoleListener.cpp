/*
 * Accepts loopback HTTP connections one at a time on a listener thread, reads each request head
 * and answers with a file, a command's output or a refusal. Serve hands an accepted client to
 * ServeConnection, which collects the head and passes it to Answer. A command is queued in
 * m_Pending and awaited through a future until RunPendingCommands has run it on the main thread,
 * so commands are answered only while that thread keeps calling it. m_Stopping ends the waits,
 * m_ConnectionMutex guards the descriptor Stop shuts down, and m_PendingMutex guards the queue.
 */
#include "Game/Rules/Console/ConsoleListener.h"

#if VANTO_DEVELOPER_CONSOLE

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "Game/Data/Keys.h"
#include "Game/Rules/Console/ConsoleCommands.h"
#include "Game/Rules/Console/ConsoleLog.h"
#include "Game/Rules/Console/ConsoleRequest.h"
#include "Game/Rules/Console/HttpResponseWriter.h"

namespace Game
{
namespace
{
// A client that stalls or drips holds the one listener thread no longer than this: for its whole
// request head, and for each write of the answer.
constexpr int kConsoleSocketTimeoutSeconds = 5;
// How long a command may wait for the main thread's next frame.
constexpr auto kConsoleCommandWait = std::chrono::seconds(30);
// The accept loop and the wait for a command both wake at this interval to look at m_Stopping, so
// it bounds how late either of them notices a stop.
constexpr int kConsolePollMilliseconds = 100;

const char* ConsoleStatusText(int32_t code)
{
    // A code without its own case gets the text of 500: 403 would go out as "403 Internal Server
    // Error". A new refusal code therefore needs a case here.
    switch (code)
    {
    case 200:
        return Keys::kConsoleStatusOk;
    case 400:
        return "Bad Request";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 414:
        return "URI Too Long";
    case 431:
        return "Request Header Fields Too Large";
    default:
        return "Internal Server Error";
    }
}

// The response on the connection: the head goes out with the first body bytes (or at Finish).
class ConsoleSocketResponse final : public HttpResponse
{
public:
    explicit ConsoleSocketResponse(int connection) : m_Connection(connection) {}

    void SetStatusCode(int32_t code) override { m_Code = code; }
    void SetStatusDescription(const std::string& text) override { m_Description = text; }
    void SetContentLength(int64_t length) override { m_Length = length; }
    void SetContentType(const std::string& type) override { m_Type = type; }
    void AddHeader(const std::string& name, const std::string& value) override
    {
        m_Headers += name + ": " + value + "\r\n";
    }
    void Write(const uint8_t* bytes, size_t count) override
    {
        SendHead();
        SendAll(bytes, count);
    }

    bool HeadSent() const { return m_HeadSent; }
    void Finish() { SendHead(); }
    // Forgets what a failed answer set, so that a refusal can take its place.
    void Reset()
    {
        // The code and the description stay as they were, because the Refuse that follows sets
        // both. This only helps while HeadSent is false; a head already sent cannot be taken back.
        m_Length = -1;
        m_Type.clear();
        m_Headers.clear();
    }

private:
    void SendHead()
    {
        if (m_HeadSent)
            return;
        // Set before the send, so a head that fails halfway still counts as sent and no second
        // status line is written after it.
        m_HeadSent = true;
        std::string head = "HTTP/1.1 " + std::to_string(m_Code) + " " + m_Description + "\r\n";
        // A length that was not set goes out as 0, so whoever writes a body has to call
        // SetContentLength before the first Write.
        head += "Content-Length: " + std::to_string(m_Length < 0 ? 0 : m_Length) + "\r\n";
        if (!m_Type.empty())
            head += "Content-Type: " + m_Type + "\r\n";
        head += m_Headers + "Connection: close\r\n\r\n";
        SendAll(reinterpret_cast<const uint8_t*>(head.data()), head.size());
    }

    void SendAll(const uint8_t* bytes, size_t count)
    {
        // The kernel may take only part of the bytes. If it takes 2000 of 5000, the next round
        // starts at offset 2000 with 3000 left. An interrupted call is repeated; a send timeout or
        // a closed peer throws and abandons the answer.
        while (count > 0)
        {
            // MSG_NOSIGNAL makes a write to a closed connection fail with EPIPE instead of raising
            // SIGPIPE, which by default ends the process.
            const ssize_t sent = ::send(m_Connection, bytes, count, MSG_NOSIGNAL);
            if (sent < 0 && errno == EINTR)
                continue;
            if (sent <= 0)
                throw std::runtime_error(std::string("the console's client went away: ") + std::strerror(errno));
            bytes += sent;
            count -= static_cast<size_t>(sent);
        }
    }

    int m_Connection;
    int32_t m_Code = 200;
    std::string m_Description = Keys::kConsoleStatusOk;
    int64_t m_Length = -1;
    std::string m_Type;
    std::string m_Headers;
    bool m_HeadSent = false;
};

// Replays an answer built in memory onto the real response. The status, length and headers have to
// come before the pieces, since the first Write to a socket response sends the head. An answer
// without pieces leaves the head to Finish.
void ConsoleCopyResponse(const MemoryHttpResponse& from, HttpResponse& to)
{
    to.SetStatusCode(from.statusCode);
    to.SetStatusDescription(from.statusDescription);
    to.SetContentLength(from.contentLength < 0 ? 0 : from.contentLength);
    if (!from.contentType.empty())
        to.SetContentType(from.contentType);
    for (const auto& [name, value] : from.headers)
        to.AddHeader(name, value);
    for (const std::vector<uint8_t>& piece : from.writes)
        to.Write(piece.data(), piece.size());
}

// Runs a command that writes to the console log and answers with every line it wrote.
template <class Command> void ConsoleAnswerWithLog(MemoryHttpResponse& response, Command command)
{
    std::string text;
    {
        // The capture lives only in this block, and its text is taken before it ends, so the
        // answer is built after capturing is over.
        const ConsoleLog::Capture capture;
        command();
        text = capture.GetText();
    }
    response.SetContentType(Keys::kConsoleTextType);
    HttpResponseWriter::SendBytes(response, std::vector<uint8_t>(text.begin(), text.end()));
}

struct ConsoleCommandEntry
{
    const char* name;
    // A plain function pointer, which lets the table be constexpr; an entry's own lambda must
    // therefore capture nothing.
    void (*run)(const std::vector<std::string>& arguments, MemoryHttpResponse& response);
};

constexpr ConsoleCommandEntry kConsoleCommands[] = {
    {"list", [](const std::vector<std::string>&, MemoryHttpResponse& response)
     { ConsoleAnswerWithLog(response, [] { ConsoleCommands::ListObjects(); }); }},
    {"inspect", [](const std::vector<std::string>& arguments, MemoryHttpResponse& response)
     { ConsoleAnswerWithLog(response, [&arguments] { ConsoleCommands::Inspect(arguments); }); }},
    {"objects", [](const std::vector<std::string>&, MemoryHttpResponse& response)
     { ConsoleCommands::ListObjectsToRequest(response); }},
};

const ConsoleCommandEntry* ConsoleFindCommand(const std::string& name)
{
    for (const ConsoleCommandEntry& entry : kConsoleCommands)
    {
        if (name == entry.name)
            return &entry;
    }
    return nullptr;
}
} // namespace

ConsoleListener::~ConsoleListener()
{
    Stop();
}

bool ConsoleListener::RunCommand(const std::string& name, const std::vector<std::string>& arguments,
                                 MemoryHttpResponse& response)
{
    const ConsoleCommandEntry* entry = ConsoleFindCommand(name);
    if (entry == nullptr)
        return false;
    entry->run(arguments, response);
    return true;
}

bool ConsoleListener::HasCommand(const std::string& name)
{
    return ConsoleFindCommand(name) != nullptr;
}

void ConsoleListener::Refuse(HttpResponse& response, int32_t code)
{
    response.SetStatusCode(code);
    response.SetStatusDescription(ConsoleStatusText(code));
    response.SetContentLength(0);
}

void ConsoleListener::Answer(const std::string& realFolder, const ConsoleRequestHead& head, HttpResponse& response,
                             const CommandRunner& run)
{
    if (head.method != "GET")
        return Refuse(response, 405);
    const ConsoleRoute route = ConsoleRequest::ParseTarget(head.target);
    if (route.kind == ConsoleRouteKind::File)
    {
        std::string resolved;
        if (!ConsoleRequest::ResolveFile(realFolder, route.path, resolved))
            return Refuse(response, 404);
        HttpResponseWriter::SendFile(response, resolved, ConsoleRequest::ContentTypeOf(resolved), route.asAttachment);
        return;
    }
    // Looking the name up first gives an unknown command its 404 at once, without waiting for a
    // frame. A false from `run` below then means that a known command got no answer, hence 500.
    if (route.kind == ConsoleRouteKind::Command && HasCommand(route.path))
    {
        MemoryHttpResponse answer;
        if (!run(route.path, route.arguments, answer))
            return Refuse(response, 500);
        ConsoleCopyResponse(answer, response);
        return;
    }
    Refuse(response, 404);
}

bool ConsoleListener::Start(int32_t port, const std::string& servedFolder, std::string& error)
{
    // Starting again replaces a running listener. Stop also joins the old thread, which must
    // happen before m_Thread is assigned, as assigning to a joinable std::thread terminates the
    // process.
    Stop();
    const std::unique_ptr<char, decltype(&std::free)> real(::realpath(servedFolder.c_str(), nullptr), &std::free);
    if (real == nullptr)
    {
        error = "the served folder \"" + servedFolder + "\" cannot be resolved: " + std::strerror(errno);
        return false;
    }
    // ResolveFile is given this real path, with links and dots already resolved, rather than the
    // folder name the caller passed.
    m_Folder = real.get();
    m_Socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_Socket < 0)
    {
        error = std::string("no socket: ") + std::strerror(errno);
        return false;
    }
    const int yes = 1;
    ::setsockopt(m_Socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK); // never another interface
    socklen_t length = sizeof(address);
    // The range is checked before bind because the cast to 16 bits wraps: 65536 would become 0 and
    // silently bind a free port. getsockname then overwrites `address` with the bound port, which
    // is how port 0 turns into a usable number.
    if (port < 0 || port > 65535 || ::bind(m_Socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(m_Socket, 8) != 0 || ::getsockname(m_Socket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    {
        error = "127.0.0.1:" + std::to_string(port) + " cannot be bound: " + std::strerror(errno);
        ::close(m_Socket);
        m_Socket = -1;
        return false;
    }
    m_Port = ntohs(address.sin_port);
    // Stop leaves the flag true, so it has to be cleared before the thread starts, or Serve would
    // return at once.
    m_Stopping = false;
    m_Thread = std::thread([this] { Serve(); });
    return true;
}

void ConsoleListener::Stop()
{
    // No thread means nothing to stop, which makes a second Stop, or the destructor's Stop after
    // an explicit one, do nothing.
    if (!m_Thread.joinable())
        return;
    {
        // Wakes the listener from a read or write on a client that stalls.
        std::lock_guard<std::mutex> lock(m_ConnectionMutex);
        m_Stopping = true;
        if (m_Connection >= 0)
            ::shutdown(m_Connection, SHUT_RDWR);
    }
    // The listening socket is closed only after the join, since Serve polls it until it ends. The
    // queue is cleared after the join too, when no request can still be waiting on one of its
    // promises.
    m_Thread.join();
    ::close(m_Socket);
    m_Socket = -1;
    m_Port = 0;
    std::lock_guard<std::mutex> lock(m_PendingMutex);
    m_Pending.clear();
}

void ConsoleListener::RunPendingCommands()
{
    std::vector<std::unique_ptr<PendingCommand>> pending;
    {
        std::lock_guard<std::mutex> lock(m_PendingMutex);
        // The lock covers only the swap, so commands run without it and the listener can queue
        // another meanwhile. That one waits for the next call.
        pending.swap(m_Pending);
    }
    for (const std::unique_ptr<PendingCommand>& command : pending)
    {
        auto answer = std::make_unique<MemoryHttpResponse>();
        try
        {
            RunCommand(command->name, command->arguments, *answer);
        }
        catch (...)
        {
            // The command's fault is the request's answer, not the frame's.
            answer = std::make_unique<MemoryHttpResponse>();
            Refuse(*answer, 500);
        }
        // Reached after an exception as well, so the waiting listener gets an answer in either
        // case. If it has already given up, the value goes into a shared state that no one reads.
        command->answer.set_value(std::move(answer));
    }
}

bool ConsoleListener::RunOnMainThread(const std::string& name, const std::vector<std::string>& arguments,
                                      MemoryHttpResponse& response)
{
    auto command = std::make_unique<PendingCommand>();
    command->name = name;
    command->arguments = arguments;
    // The future is taken before the command moves into the queue; from then on the main thread
    // may run and destroy it at any moment.
    std::future<std::unique_ptr<MemoryHttpResponse>> answer = command->answer.get_future();
    {
        std::lock_guard<std::mutex> lock(m_PendingMutex);
        m_Pending.push_back(std::move(command));
    }
    const auto deadline = std::chrono::steady_clock::now() + kConsoleCommandWait;
    // Waits in slices of 100 ms, not the full 30 s at once. A Stop on the main thread blocks in
    // join and cannot run the command, so this loop has to notice m_Stopping itself.
    while (answer.wait_for(std::chrono::milliseconds(kConsolePollMilliseconds)) != std::future_status::ready)
    {
        if (m_Stopping || std::chrono::steady_clock::now() >= deadline)
            return false;
    }
    response = std::move(*answer.get());
    return true;
}

void ConsoleListener::Serve()
{
    while (!m_Stopping)
    {
        pollfd waiting = {m_Socket, POLLIN, 0};
        // The poll times out so that the loop condition is checked even when no client connects.
        // Errors and timeouts both just go round again.
        if (::poll(&waiting, 1, kConsolePollMilliseconds) <= 0 || (waiting.revents & POLLIN) == 0)
            continue;
        const int connection = ::accept4(m_Socket, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            continue;
        {
            std::lock_guard<std::mutex> lock(m_ConnectionMutex);
            // A Stop that took the lock first found m_Connection at -1 and shut nothing down, so
            // the new client has to be dropped here instead of being served.
            if (m_Stopping)
            {
                ::close(connection);
                break;
            }
            m_Connection = connection;
        }
        timeval timeout = {kConsoleSocketTimeoutSeconds, 0};
        ::setsockopt(connection, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof(timeout));
        ServeConnection(connection);
        {
            // The descriptor is withdrawn under the lock before it is closed. Otherwise Stop could
            // shut down a number the system has already given to another socket.
            std::lock_guard<std::mutex> lock(m_ConnectionMutex);
            m_Connection = -1;
        }
        ::close(connection);
    }
}

void ConsoleListener::ServeConnection(int connection)
{
    std::string bytes;
    ConsoleRequestHead head;
    ConsoleHeadResult result = ConsoleHeadResult::NeedMore;
    char buffer[2048];
    // One deadline for the whole head: a client sending a byte now and then is cut off all the same.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kConsoleSocketTimeoutSeconds);
    while (result == ConsoleHeadResult::NeedMore)
    {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd waiting = {connection, POLLIN, 0};
        // The time left is computed anew each round, so bytes that arrive do not extend the
        // deadline. Once it is used up poll is skipped, because a negative timeout would make it
        // wait without limit.
        const int ready = left.count() > 0 ? ::poll(&waiting, 1, static_cast<int>(left.count())) : 0;
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return;
        const ssize_t received = ::recv(connection, buffer, sizeof(buffer), 0);
        if (received < 0 && errno == EINTR)
            continue;
        // Zero means the client closed its side or Stop shut the connection down. Either way there
        // is no complete head, and the connection ends without an answer.
        if (received <= 0)
            return;
        bytes.append(buffer, static_cast<size_t>(received));
        // The head is parsed again from its first byte after each read, so it does not matter
        // where the client's packets split it.
        result = ConsoleRequest::ReadHead(bytes, head);
    }
    ConsoleSocketResponse response(connection);
    try
    {
        switch (result)
        {
        case ConsoleHeadResult::LineTooLong:
            Refuse(response, 414);
            break;
        case ConsoleHeadResult::HeadTooLong:
            Refuse(response, 431);
            break;
        case ConsoleHeadResult::Malformed:
            Refuse(response, 400);
            break;
        default:
            try
            {
                Answer(m_Folder, head, response,
                       [this](const std::string& name, const std::vector<std::string>& arguments,
                              MemoryHttpResponse& answer) { return RunOnMainThread(name, arguments, answer); });
            }
            catch (const std::exception&)
            {
                // A fetch that failed before anything went out answers 500; a client gone mid-body is
                // only closed.
                if (response.HeadSent())
                    return;
                response.Reset();
                Refuse(response, 500);
            }
            break;
        }
        // Sends the head of an answer that wrote no body, such as a refusal; after a Write it does
        // nothing.
        response.Finish();
    }
    catch (const std::exception&)
    {
        // The client went away: nothing more to tell it.
    }
}
} // namespace Game
#endif
