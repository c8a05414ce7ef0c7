// The developer console's listener against clients that misbehave: traversal in its encodings, a head at
// and past its bound, a client that stalls or drips, many clients at once, a stop with a request in
// flight, a refusal of a request far over the bound, and a command whose output outgrows the console.

#if VANTO_DEVELOPER_CONSOLE

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "Game/GameTestSupport.h"
#include "Game/Rules/Console/ConsoleListener.h"
#include "Game/Rules/Console/ConsoleLog.h"
#include "Game/Rules/Console/ConsoleRequest.h"
#include "Game/Rules/Map/ProvinceView.h"
#include "Testing/TemporaryFolder.h"

namespace consolelistenerloadtests
{
using Game::ConsoleListener;
using Game::ConsoleRequest;
using Game::MemoryHttpResponse;

// Builds a served folder with an unserved sibling beside it, so that a path escaping the first has
// a real file to hit. A 404 in these tests then cannot come merely from the target's absence.
class LoadFolders
{
public:
    LoadFolders()
    {
        // EXPECT rather than ASSERT, because a fatal assertion returns from its function and does
        // not compile in a constructor.
        EXPECT_TRUE(m_Root.Create("console-load"));
        m_Assets = m_Root.GetPath() + "/assets";
        const std::string outside = m_Root.GetPath() + "/outside";
        std::filesystem::create_directories(m_Assets + "/sub");
        std::filesystem::create_directories(outside);
        std::ofstream(m_Assets + "/inside.txt", std::ios::binary) << "inside";
        std::ofstream(m_Assets + "/sub/deeper.json", std::ios::binary) << "{}";
        std::ofstream(outside + "/secret.txt", std::ios::binary) << "secret";
        std::ofstream(m_Assets + "/two\r\nX-Injected: 1.txt", std::ios::binary) << "crlf";
        // The link has a plain name, so an ordinary target can ask for it while the file it
        // resolves to carries the line break.
        std::filesystem::create_symlink(m_Assets + "/two\r\nX-Injected: 1.txt", m_Assets + "/crlf-link.txt");
        std::filesystem::create_symlink(m_Assets + "/sub", m_Assets + "/sub-link");
        // Neither a device nor a pipe is a regular file. Reading /dev/zero would not end, and
        // opening a pipe with no writer blocks, so serving either one would hang the listener's
        // only thread.
        std::filesystem::create_symlink("/dev/zero", m_Assets + "/device.bin");
        EXPECT_EQ(0, ::mkfifo((m_Assets + "/pipe.txt").c_str(), 0600));
        // Answer expects a folder that is already resolved. Start does that itself, which is why
        // the socket tests pass Assets() and the direct calls pass Real().
        m_Real = std::filesystem::canonical(m_Assets).string();
    }

    const std::string& Assets() const { return m_Assets; }
    const std::string& Real() const { return m_Real; }

private:
    TemporaryFolder m_Root;
    std::string m_Assets;
    std::string m_Real;
};

bool LoadRunHere(const std::string& name, const std::vector<std::string>& arguments, MemoryHttpResponse& response)
{
    // Runs the command on the calling thread, standing in for the queue and the frame that a
    // started listener needs.
    return ConsoleListener::RunCommand(name, arguments, response);
}

TEST(ConsoleListenerLoad, TraversalInEveryEncodingIsRefused)
{
    LoadFolders folders;
    struct Case
    {
        std::string target;
        int32_t status;
        std::string body;
    };
    // Each target that climbs out differs in when its dots or slashes appear. "%252e" turns into a
    // dot only if decoded twice; one pass leaves the literal "%2e". "%00" would cut "inside.txt"
    // off from ".png" in a C string call. The 200 cases show that harmless dots and a link staying
    // inside the folder still work.
    const std::vector<Case> cases = {
        {"/files/%2e%2e%2foutside%2fsecret.txt", 404, ""},
        {"/files/.%2e/outside/secret.txt", 404, ""},
        {"/files/%252e%252e/outside/secret.txt", 404, ""},
        {"/files/..%5coutside%5csecret.txt", 404, ""},
        {"/files/..\\outside\\secret.txt", 404, ""},
        {"/files/sub%2f..%2f..%2foutside%2fsecret.txt", 404, ""},
        {"/files/%2foutside/secret.txt", 404, ""},
        {"/files/inside.txt%00.png", 404, ""},
        {"/files/inside.txt/", 404, ""},
        {"/files/.", 404, ""},
        {"/files/sub/.", 404, ""},
        {"/files/./inside.txt", 200, "inside"},
        {"/files/sub/./deeper.json", 200, "{}"},
        {"/files/sub-link/deeper.json", 200, "{}"},
        {"/files/sub-link", 404, ""},
        {"/files/device.bin", 404, ""},
        {"/files/pipe.txt", 404, ""},
    };
    for (const Case& entry : cases)
    {
        SCOPED_TRACE(entry.target);
        MemoryHttpResponse response;
        ConsoleListener::Answer(folders.Real(), Game::ConsoleRequestHead{"GET", entry.target}, response, LoadRunHere);
        EXPECT_EQ(entry.status, response.statusCode);
        EXPECT_EQ(entry.body, response.Body());
    }
    // A link inside to a name holding CR/LF: the attachment header stays one line.
    MemoryHttpResponse response;
    ConsoleListener::Answer(folders.Real(), Game::ConsoleRequestHead{"GET", "/files/crlf-link.txt?download"}, response,
                            LoadRunHere);
    // Fatal, because the next line reads headers[0].
    ASSERT_EQ(1u, response.headers.size());
    EXPECT_EQ(std::string::npos, response.headers[0].second.find_first_of("\r\n")) << response.headers[0].second;
}

TEST(ConsoleListenerLoad, AHeadOfExactlyTheBoundIsReadAndOneByteMoreIsNot)
{
    const std::string start = "GET /files/a HTTP/1.1\r\nX: ";
    const std::string end = "\r\n\r\n";
    // `start` is 26 bytes and `end` is 4, so the filler is the bound less 30 and the whole head is
    // exactly at the bound. The second call adds one byte.
    const std::string fill(ConsoleRequest::kMaximumHeadBytes - start.size() - end.size(), 'y');
    Game::ConsoleRequestHead head;
    EXPECT_EQ(Game::ConsoleHeadResult::Complete, ConsoleRequest::ReadHead(start + fill + end, head));
    EXPECT_EQ(Game::ConsoleHeadResult::HeadTooLong, ConsoleRequest::ReadHead(start + fill + "y" + end, head));
    // "GET /" takes 5 bytes and " HTTP/1.1" with two line feeds takes 11, hence the 16. Here the
    // request line itself fills the bound, and bare line feeds end it.
    const std::string target(ConsoleRequest::kMaximumHeadBytes - 16, 'a');
    const std::string line = "GET /" + target + " HTTP/1.1\n\n";
    ASSERT_EQ(ConsoleRequest::kMaximumHeadBytes, line.size());
    EXPECT_EQ(Game::ConsoleHeadResult::Complete, ConsoleRequest::ReadHead(line, head));
    // Only the failure is checked, not its kind: at one byte over, the line and the head are both
    // too long.
    EXPECT_NE(Game::ConsoleHeadResult::Complete, ConsoleRequest::ReadHead("GET /a" + target + " HTTP/1.1\n\n", head));
}

int LoadConnect(int32_t port)
{
    const int client = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0)
    {
        ::close(client);
        return -1;
    }
    return client;
}

std::string LoadReadAll(int client)
{
    std::string answer;
    char buffer[4096];
    // Reads until the peer closes or an error occurs. This works as an end of answer because the
    // listener closes each connection after one response.
    for (ssize_t got; (got = ::recv(client, buffer, sizeof(buffer), 0)) > 0;)
        answer.append(buffer, static_cast<size_t>(got));
    return answer;
}

// A failed connection gives an empty string, in which find returns npos, so the callers'
// comparison with position 0 fails instead of passing unnoticed.
std::string LoadExchange(int32_t port, const std::string& request)
{
    const int client = LoadConnect(port);
    if (client < 0)
        return {};
    ::send(client, request.data(), request.size(), MSG_NOSIGNAL);
    std::string answer = LoadReadAll(client);
    ::close(client);
    return answer;
}

// A client that sends a head one byte at a time and never ends it; it stops when the listener closes
// the connection or after `budget` bytes. True when the listener closed first.
bool LoadDrip(int32_t port, int budget)
{
    const int client = LoadConnect(port);
    if (client < 0)
        return false;
    const std::string head = "GET /files/inside.txt HTTP/1.1\r\n";
    ::send(client, head.data(), head.size(), MSG_NOSIGNAL);
    bool closed = false;
    for (int i = 0; i < budget; ++i)
    {
        char unused = 0;
        const ssize_t got = ::recv(client, &unused, 1, MSG_DONTWAIT);
        // With MSG_DONTWAIT an open but silent connection reports EAGAIN, which is the normal case
        // here. Zero bytes or another error means the listener has ended it.
        const bool gone = got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
        if (gone || ::send(client, "x", 1, MSG_NOSIGNAL) != 1)
        {
            closed = true;
            break;
        }
        // A budget of 1200 bytes at 50 ms each lasts about 60 s, far beyond the listener's 5 s for
        // a head, so a working cut-off comes long before the budget runs out.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ::close(client);
    return closed;
}

TEST(ConsoleListenerLoad, StopDoesNotWaitForAClientThatNeverFinishes)
{
    LoadFolders folders;
    ConsoleListener listener;
    std::string error;
    ASSERT_TRUE(listener.Start(0, folders.Assets(), error)) << error;
    // Atomic because the client thread and the test thread both use these while running. The plain
    // bool beside them is read only after the join.
    std::atomic<bool> stopped{false};
    std::atomic<bool> dripped{false};
    bool sawTheStop = false;
    std::thread client(
        [&]
        {
            const int socket = LoadConnect(listener.GetPort());
            if (socket < 0)
                return;
            ::send(socket, "GET /fi", 7, MSG_NOSIGNAL);
            dripped = true;
            // Keeps the request alive, a byte at a time, until the listener has stopped (at most 60 s).
            for (int i = 0; i < 1200 && !stopped; ++i)
            {
                ::send(socket, "l", 1, MSG_NOSIGNAL);
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            // False if the loop ran out of its 60 s first, which would mean Stop returned only
            // once the client had given up.
            sawTheStop = stopped;
            ::close(socket);
        });
    while (!dripped)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Gives the listener time to accept the client and block on the unfinished head, so that Stop
    // meets a request in progress.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    listener.Stop();
    stopped = true;
    client.join();
    EXPECT_TRUE(sawTheStop) << "Stop waited for the client to give up";
    EXPECT_FALSE(listener.IsRunning());
}

TEST(ConsoleListenerLoad, AClientThatDripsIsCutOffAndTheNextOneIsServed)
{
    LoadFolders folders;
    ConsoleListener listener;
    std::string error;
    ASSERT_TRUE(listener.Start(0, folders.Assets(), error)) << error;
    bool cutOff = false;
    std::thread dripper([&] { cutOff = LoadDrip(listener.GetPort(), 1200); });
    // Lets the dripping client connect first. The next request then sits in the listen queue until
    // the first is cut off, so its answer proves that the thread was freed.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const std::string answer = LoadExchange(listener.GetPort(), "GET /files/inside.txt HTTP/1.1\r\n\r\n");
    dripper.join();
    EXPECT_TRUE(cutOff) << "the dripping client held the listener until it gave up";
    EXPECT_EQ(0u, answer.find("HTTP/1.1 200 OK")) << answer.substr(0, 60);
    listener.Stop();
}

TEST(ConsoleListenerLoad, OnlyTheLoopbackAddressIsBound)
{
    LoadFolders folders;
    ConsoleListener listener;
    std::string error;
    ASSERT_TRUE(listener.Start(0, folders.Assets(), error)) << error;
    const int client = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(listener.GetPort()));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK + 1); // 127.0.0.2: a listener on every address takes it
    EXPECT_NE(0, ::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof(address)));
    ::close(client);
    // Shows that the listener was alive on its own address, without which the failed connect above
    // would prove nothing.
    EXPECT_EQ(0u, LoadExchange(listener.GetPort(), "GET /files/inside.txt HTTP/1.1\r\n\r\n").find("HTTP/1.1 200"));
    listener.Stop();
}

TEST(ConsoleListenerLoad, ARequestFarOverTheBoundStillGetsItsRefusal)
{
    LoadFolders folders;
    ConsoleListener listener;
    std::string error;
    ASSERT_TRUE(listener.Start(0, folders.Assets(), error)) << error;
    for (const size_t size : {size_t{64} * 1024, size_t{1024} * 1024})
    {
        const std::string answer =
            LoadExchange(listener.GetPort(), "GET /" + std::string(size, 'x') + " HTTP/1.1\r\n\r\n");
        EXPECT_EQ(0u, answer.find("HTTP/1.1 414 URI Too Long")) << size << ": " << answer.substr(0, 60);
    }
    listener.Stop();
}

// The console log is shared by the whole process, so it is emptied before and after each test;
// lines left by one would otherwise show up in another's counts.
class ConsoleListenerLoadCommandTest : public gametestsupport::GameEngineTest
{
protected:
    void SetUp() override
    {
        GameEngineTest::SetUp();
        Game::ConsoleLog::Clear();
    }

    void TearDown() override
    {
        Game::ConsoleLog::Clear();
        GameEngineTest::TearDown();
    }

    void AddViews(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            const std::string name = "Province " + std::to_string(i);
            NovaBehaviour& native = MakePrefab(Game::ProvinceView::StaticClass(), name.c_str(), false);
            static_cast<Game::ProvinceView*>(native.GetInstance())->key = scriptrt::StringNew(name.c_str());
            // Activated last, when the key is already set.
            native.GetGameObject().Activate();
        }
    }
};

TEST_F(ConsoleListenerLoadCommandTest, ManyClientsAtOnceAreAllAnswered)
{
    AddViews(3);
    LoadFolders folders;
    ConsoleListener listener;
    std::string error;
    ASSERT_TRUE(listener.Start(0, folders.Assets(), error)) << error;
    constexpr int kClients = 24;
    // Sized before the threads start, so each one writes only its own element and the vector does
    // not reallocate under them.
    std::vector<std::string> answers(kClients);
    std::atomic<int> finished{0};
    std::vector<std::thread> clients;
    for (int i = 0; i < kClients; ++i)
    {
        // `i` is captured by value, since the loop changes it while earlier threads are still
        // using theirs.
        clients.emplace_back(
            [&, i]
            {
                answers[i] = LoadExchange(listener.GetPort(), i % 2 == 0 ? "GET /command/list HTTP/1.1\r\n\r\n"
                                                                         : "GET /files/inside.txt HTTP/1.1\r\n\r\n");
                ++finished;
            });
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    // The test thread plays the main thread's frames here. Without these calls the 12 clients with
    // an even index, which ask for a command, would each wait for the command timeout. The
    // deadline keeps a stuck listener from looping here forever.
    while (finished < kClients && std::chrono::steady_clock::now() < deadline)
    {
        listener.RunPendingCommands();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (std::thread& client : clients)
        client.join();
    for (int i = 0; i < kClients; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(0u, answers[i].find("HTTP/1.1 200 OK")) << answers[i].substr(0, 60);
    }
    listener.Stop();
}

TEST_F(ConsoleListenerLoadCommandTest, AStopWithACommandWaitingForItsFrameAnswersAndReturns)
{
    LoadFolders folders;
    ConsoleListener listener;
    std::string error;
    ASSERT_TRUE(listener.Start(0, folders.Assets(), error)) << error;
    std::string answer;
    std::thread client([&] { answer = LoadExchange(listener.GetPort(), "GET /command/list HTTP/1.1\r\n\r\n"); });
    // Long enough for the request to be read and queued, so that Stop finds the listener waiting
    // for a frame.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    listener.Stop(); // no frame ran the command
    client.join();
    EXPECT_FALSE(listener.IsRunning());
    // Both outcomes are valid. The waiting command gives up and is answered with 500, but Stop has
    // also shut the connection down, so that answer may not get through.
    EXPECT_TRUE(answer.empty() || answer.find("HTTP/1.1 500") == 0) << answer.substr(0, 60);
    listener.RunPendingCommands(); // nothing left to run
}

TEST_F(ConsoleListenerLoadCommandTest, ACommandsAnswerHoldsEveryLineItWroteNotOnlyTheLastHundred)
{
    // More views than the 100 lines the log keeps. An answer built from the log's own lines would
    // lose the first 50, while the capture holds all 150.
    AddViews(150);
    MemoryHttpResponse response;
    ASSERT_TRUE(ConsoleListener::RunCommand("list", {}, response));
    const std::string body = response.Body();
    EXPECT_EQ(150, std::count(body.begin(), body.end(), '\n'));
    // Confirms that the log did drop lines, so the count of 150 above can only have come from the
    // capture.
    EXPECT_EQ(100u, Game::ConsoleLog::GetLines().size());
}
} // namespace consolelistenerloadtests

#endif
