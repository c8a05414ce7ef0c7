// The developer console's listener: what it reads of a request, which files it serves below its
// folder and which it refuses (reading nothing), its command table, and a command's answer over a real
// socket, read on the listener thread and run on the main thread.

#if VANTO_DEVELOPER_CONSOLE

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "Game/GameTestSupport.h"
#include "Game/Rules/Console/ConsoleCommands.h"
#include "Game/Rules/Console/ConsoleListener.h"
#include "Game/Rules/Console/ConsoleLog.h"
#include "Game/Rules/Console/ConsoleRequest.h"
#include "Game/Rules/Map/ProvinceView.h"
#include "Testing/TemporaryFolder.h"

namespace consolelistenertests
{
using Game::ConsoleHeadResult;
using Game::ConsoleListener;
using Game::ConsoleLog;
using Game::ConsoleRequest;
using Game::ConsoleRequestHead;
using Game::MemoryHttpResponse;

void ConsoleTestWrite(const std::string& path, const std::string& text)
{
    // The stream is a temporary, so it is flushed and closed at the end of this statement, and the
    // file is complete before the next call reads or links it. Binary mode writes the bytes as
    // given, so bodies can be compared exactly.
    std::ofstream(path, std::ios::binary) << text;
}

// The served folder "assets" beside a folder "outside" it must never reach.
class ConsoleFolders
{
public:
    ConsoleFolders()
    {
        EXPECT_TRUE(m_Root.Create("console"));
        m_Assets = m_Root.GetPath() + "/assets";
        const std::string outside = m_Root.GetPath() + "/outside";
        std::filesystem::create_directories(m_Assets + "/sub");
        std::filesystem::create_directories(outside);
        ConsoleTestWrite(m_Assets + "/inside.txt", "inside");
        ConsoleTestWrite(m_Assets + "/sub/deeper.json", "{}");
        ConsoleTestWrite(outside + "/secret.txt", "secret");
        // Neither this link nor the next has ".." in its name, so no check of the text can tell
        // that it leaves the folder. Following the link to its real path is what shows it:
        // "folder-out/secret.txt" resolves to a path below "outside".
        std::filesystem::create_symlink(outside + "/secret.txt", m_Assets + "/link-out.txt");
        std::filesystem::create_symlink(outside, m_Assets + "/folder-out");
        // The counterpart of the two links above: its real path is "assets/inside.txt", so it must
        // still be served. It shows that links are judged by where they end and not refused as
        // such.
        std::filesystem::create_symlink(m_Assets + "/inside.txt", m_Assets + "/link-in.txt");
        // ResolveFile compares a file's real path with the folder's text as a prefix, so the
        // folder must be a real path too. If the temporary folder itself lay behind a link,
        // m_Assets would not match and no file would be served. It must exist by now, since
        // canonical throws for a missing path.
        m_Real = std::filesystem::canonical(m_Assets).string();
        m_Secret = outside + "/secret.txt";
    }

    const std::string& Assets() const { return m_Assets; }
    const std::string& Real() const { return m_Real; }
    const std::string& Secret() const { return m_Secret; }

private:
    TemporaryFolder m_Root;
    std::string m_Assets;
    std::string m_Real;
    std::string m_Secret;
};

// Runs a command at once, on this (the main) thread.
bool ConsoleRunHere(const std::string& name, const std::vector<std::string>& arguments, MemoryHttpResponse& response)
{
    return ConsoleListener::RunCommand(name, arguments, response);
}

// Gives Answer a ready-made head, so routing and file access are tested without a socket or
// ReadHead. ConsoleRunHere takes the place of the hand-over between threads, so a command's
// response is complete when Answer returns. The folder passed is Real(), while Start is given
// Assets() in the socket test.
MemoryHttpResponse ConsoleAnswer(const ConsoleFolders& folders, const std::string& method, const std::string& target)
{
    MemoryHttpResponse response;
    ConsoleListener::Answer(folders.Real(), ConsoleRequestHead{method, target}, response, ConsoleRunHere);
    return response;
}

TEST(ConsoleRequest, TheHeadIsReadWithinItsBound)
{
    struct Case
    {
        std::string bytes;
        ConsoleHeadResult result;
    };
    // As long as the whole bound, 8192 bytes, so anything put before it crosses the bound: "GET /"
    // adds 5 and makes 8197.
    const std::string longTarget(ConsoleRequest::kMaximumHeadBytes, 'a');
    // Each overlong part comes once with its line end and once without, because the result must be
    // the same in both: a line that has already reached the bound is refused and not waited for.
    // In the two header cases the request line is short and complete, so the result changes from
    // LineTooLong to HeadTooLong. The malformed cases all have a complete head, as the request
    // line is checked after the empty line is found.
    const std::vector<Case> cases = {
        {"GET /files/a.txt HTTP/1.1\r\nHost: x\r\n\r\n", ConsoleHeadResult::Complete},
        {"GET /files/a.txt HTTP/1.0\n\n", ConsoleHeadResult::Complete},
        {"GET /files/a.txt HTTP/1.1\r\nHost: x\r\n", ConsoleHeadResult::NeedMore},
        {"GET /fil", ConsoleHeadResult::NeedMore},
        {"GET /" + longTarget, ConsoleHeadResult::LineTooLong},
        {"GET /" + longTarget + " HTTP/1.1\r\n\r\n", ConsoleHeadResult::LineTooLong},
        {"GET / HTTP/1.1\r\nX: " + longTarget + "\r\n\r\n", ConsoleHeadResult::HeadTooLong},
        {"GET / HTTP/1.1\r\nX: " + longTarget, ConsoleHeadResult::HeadTooLong},
        {"get / HTTP/1.1\r\n\r\n", ConsoleHeadResult::Malformed},
        {"GET  HTTP/1.1\r\n\r\n", ConsoleHeadResult::Malformed},
        {"GET /\x01 HTTP/1.1\r\n\r\n", ConsoleHeadResult::Malformed},
        {"GET / HTTP/2.0\r\n\r\n", ConsoleHeadResult::Malformed},
        {"GET /\r\n\r\n", ConsoleHeadResult::Malformed},
    };
    for (const Case& entry : cases)
    {
        // Some cases hold more than 8192 bytes, so a failure shows the first 40.
        SCOPED_TRACE(entry.bytes.substr(0, 40));
        ConsoleRequestHead head;
        EXPECT_EQ(entry.result, ConsoleRequest::ReadHead(entry.bytes, head));
    }
    ConsoleRequestHead head;
    // Bytes after the empty line belong to no head: "body" changes neither the result nor the two
    // fields.
    ASSERT_EQ(ConsoleHeadResult::Complete, ConsoleRequest::ReadHead("POST /command/list HTTP/1.1\r\n\r\nbody", head));
    EXPECT_EQ("POST", head.method);
    EXPECT_EQ("/command/list", head.target);
}

TEST(ConsoleRequest, ATargetIsDecodedIntoItsRoute)
{
    // The target is cut at '?' before decoding, so "download" sets the flag and does not become
    // part of the path.
    const Game::ConsoleRoute file = ConsoleRequest::ParseTarget("/files/sub/my%20file.txt?download");
    EXPECT_EQ(Game::ConsoleRouteKind::File, file.kind);
    EXPECT_EQ("sub/my file.txt", file.path);
    EXPECT_TRUE(file.asAttachment);
    // The same query syntax gives arguments here: the query is split at '&' and each part is then
    // decoded, so the space in "Main Camera" does not divide the name.
    const Game::ConsoleRoute command = ConsoleRequest::ParseTarget("/command/inspect?Main%20Camera&x");
    EXPECT_EQ(Game::ConsoleRouteKind::Command, command.kind);
    EXPECT_EQ("inspect", command.path);
    EXPECT_EQ((std::vector<std::string>{"Main Camera", "x"}), command.arguments);
    // In turn: no known prefix, an empty command name, an escape cut short, digits that are not
    // hexadecimal, a decoded zero byte and an unknown prefix. "/files/" is not in this list
    // because it parses as a File with an empty path; ResolveFile refuses it, as the 404 in the
    // next test shows.
    for (const char* refused : {"/", "/command/", "/files/a%2", "/files/a%zz", "/files/a%00b", "/other/a"})
        EXPECT_EQ(Game::ConsoleRouteKind::None, ConsoleRequest::ParseTarget(refused).kind) << refused;
}

TEST(ConsoleListener, FilesAreServedOnlyStrictlyBelowTheFolder)
{
    ConsoleFolders folders;
    struct Case
    {
        std::string target;
        int32_t status;
        std::string body;
    };
    // "/files/sub/../inside.txt" would end inside the folder and is still expected to fail, since
    // a ".." component is refused wherever it leads. The "%2e%2e" targets show that this check
    // sees the decoded text. "/files/sub" exists below the folder but is a directory, not a
    // regular file.
    const std::vector<Case> cases = {
        {"/files/inside.txt", 200, "inside"},
        {"/files/sub/deeper.json", 200, "{}"},
        {"/files/sub/../inside.txt", 404, ""},
        {"/files/link-in.txt", 200, "inside"}, // a link that stays inside
        {"/files/../outside/secret.txt", 404, ""},
        {"/files/%2e%2e/outside/secret.txt", 404, ""},
        {"/files/sub/%2E%2E/%2E%2E/outside/secret.txt", 404, ""},
        {"/files/" + folders.Secret(), 404, ""}, // "/files//…": an absolute path
        {"/files/link-out.txt", 404, ""},
        {"/files/folder-out/secret.txt", 404, ""},
        {"/files/sub", 404, ""},
        {"/files/missing.txt", 404, ""},
        {"/files/", 404, ""},
        {"/command/unknown", 404, ""},
        {"/nothing", 404, ""},
    };
    for (const Case& entry : cases)
    {
        SCOPED_TRACE(entry.target);
        const MemoryHttpResponse response = ConsoleAnswer(folders, "GET", entry.target);
        EXPECT_EQ(entry.status, response.statusCode);
        EXPECT_EQ(entry.body, response.Body());
        // An empty body alone could hide a length announced for a file that was found, so the
        // content length must be zero as well.
        if (entry.status != 200)
        {
            EXPECT_EQ(0, response.contentLength) << "a refusal reads nothing";
        }
    }
    const MemoryHttpResponse json = ConsoleAnswer(folders, "GET", "/files/sub/deeper.json");
    EXPECT_EQ("application/json", json.contentType);
    // The same path gives 200 for GET in the table above, so the 405 here comes from the method
    // alone.
    const MemoryHttpResponse post = ConsoleAnswer(folders, "POST", "/files/inside.txt");
    EXPECT_EQ(405, post.statusCode);
    EXPECT_EQ("", post.Body());
}

// Sets up a scene with two named ProvinceViews for the commands to find. The log is static and
// outlives each test, so it is cleared on both sides: before, so that a test can count on an empty
// log, and after, so that its lines do not reach the next one.
class ConsoleCommandTest : public gametestsupport::GameEngineTest
{
protected:
    void SetUp() override
    {
        GameEngineTest::SetUp();
        ConsoleLog::Clear();
        for (const char* name : {"Aster Hills", "Borea Coast"})
        {
            NovaBehaviour& native = MakePrefab(Game::ProvinceView::StaticClass(), name, false);
            static_cast<Game::ProvinceView*>(native.GetInstance())->key = scriptrt::StringNew(name);
            // Activated last, so the key is already set when the object becomes active.
            native.GetGameObject().Activate();
        }
    }

    void TearDown() override
    {
        ConsoleLog::Clear();
        GameEngineTest::TearDown();
    }

    // Returns copies, which stay valid when the log is written or cleared later. A count above the
    // log's size gives the whole log: LastLines(5) on a log with one line returns that line, so
    // comparing it with a one-line vector also proves that nothing else was written.
    static std::vector<std::string> LastLines(size_t count)
    {
        const auto& lines = ConsoleLog::GetLines();
        return {lines.end() - static_cast<std::ptrdiff_t>(std::min(count, lines.size())), lines.end()};
    }
};

TEST_F(ConsoleCommandTest, TheListNamesEveryProvinceViewAndItsAnswerIsTheConsolesLines)
{
    MemoryHttpResponse response;
    ASSERT_TRUE(ConsoleListener::RunCommand("list", {}, response));
    std::vector<std::string> lines = LastLines(2);
    // Sorted because the order in which the command finds the objects is not part of what is
    // tested.
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ((std::vector<std::string>{"Aster Hills", "Borea Coast"}), lines);
    // Read again unsorted, as the body must hold the lines in the order they were written, each
    // followed by a line break.
    const std::vector<std::string> written = LastLines(2);
    EXPECT_EQ(written[0] + "\n" + written[1] + "\n", response.Body());
    EXPECT_EQ(200, response.statusCode);
    EXPECT_EQ("text/plain; charset=utf-8", response.contentType);
}

TEST_F(ConsoleCommandTest, TheWebListIsAJsonArrayOfTheNames)
{
    MemoryHttpResponse response;
    ASSERT_TRUE(ConsoleListener::RunCommand("objects", {}, response));
    const std::string body = response.Body();
    // Either order of the names is accepted, but the brackets, quotes and ", " between them must
    // match exactly.
    EXPECT_TRUE(body == "[\"Aster Hills\", \"Borea Coast\"]" || body == "[\"Borea Coast\", \"Aster Hills\"]") << body;
    EXPECT_EQ("application/json", response.contentType);
    EXPECT_TRUE(ConsoleLog::GetLines().empty()) << "the web list writes no console line";
}

TEST_F(ConsoleCommandTest, InspectWritesUsageNotFoundOrTheObjectsFields)
{
    // Calls the command directly, without a listener or a response, so its output is found in the
    // log alone.
    Game::ConsoleCommands::Inspect({});
    EXPECT_EQ((std::vector<std::string>{"usage: inspect <game object name>"}), LastLines(5));
    ConsoleLog::Clear();
    Game::ConsoleCommands::Inspect({"Nowhere"});
    EXPECT_EQ((std::vector<std::string>{"no game object is named Nowhere"}), LastLines(5));
    ConsoleLog::Clear();
    Game::ConsoleCommands::Inspect({"Aster Hills"});
    // A reference to the live log and not a copy: no command may run between here and the last
    // check.
    const auto& lines = ConsoleLog::GetLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ("game object Aster Hills", lines.front());
    // Compares whole lines, indentation included: two spaces before a component and four before
    // its fields. Other lines may stand between them, so a new field does not break the test.
    const auto has = [&lines](const std::string& line)
    { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
    EXPECT_TRUE(has("  component Game.ProvinceView"));
    EXPECT_TRUE(has("    key = Aster Hills"));
    // This value and the next are not set by the fixture; they are what a new ProvinceView holds.
    EXPECT_TRUE(has("    gridColumn = -1"));
    EXPECT_TRUE(has("    warTrait = False"));
}

TEST(ConsoleLog, KeepsTheLastHundredLines)
{
    ConsoleLog::Clear();
    for (int i = 0; i < 130; ++i)
        ConsoleLog::Write("line " + std::to_string(i));
    ASSERT_EQ(100u, ConsoleLog::GetLines().size());
    EXPECT_EQ("line 30", ConsoleLog::GetLines().front());
    EXPECT_EQ("line 129", ConsoleLog::GetLines().back());
    ConsoleLog::Clear();
}

// A client's whole exchange: the bytes sent, the answer read until the listener closes.
std::string ConsoleExchange(int32_t port, const std::string& request)
{
    const int client = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string answer;
    // If the connection fails, the answer stays empty and the caller's status check reports it.
    // MSG_NOSIGNAL makes a send to a closed connection return an error where it would otherwise
    // raise SIGPIPE and end the test process.
    if (::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0)
    {
        ::send(client, request.data(), request.size(), MSG_NOSIGNAL);
        char buffer[4096];
        // One answer may arrive in several pieces, so they are joined until recv returns 0, when
        // the listener has closed, or a negative value on an error. The loop does not look at the
        // content length, so it depends on the listener closing after each answer.
        for (ssize_t got; (got = ::recv(client, buffer, sizeof(buffer), 0)) > 0;)
            answer.append(buffer, static_cast<size_t>(got));
    }
    ::close(client);
    return answer;
}

// The exchanges run one after another on a client thread while this (the main) thread runs frames.
std::vector<std::string> ConsoleExchanges(ConsoleListener& listener, const std::vector<std::string>& requests)
{
    // Sized before the thread starts, so each answer goes into its own slot and the vector never
    // moves while the client writes to it.
    std::vector<std::string> answers(requests.size());
    std::atomic<bool> done{false};
    // The exchanges block until they are answered, and a command is answered once the main thread
    // has run it. On one thread the two would wait for each other.
    std::thread client(
        [&]
        {
            for (size_t i = 0; i < requests.size(); ++i)
                answers[i] = ConsoleExchange(listener.GetPort(), requests[i]);
            done = true;
        });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!done && std::chrono::steady_clock::now() < deadline)
    {
        // Stands for the frame's call in ConsoleServer::Update.
        listener.RunPendingCommands();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // After the join no other thread touches the answers, so they can be returned without a lock.
    client.join();
    return answers;
}

std::string ConsoleBodyOf(const std::string& answer)
{
    // The body begins after the first empty line, 4 bytes past the start of "\r\n\r\n". An answer
    // without that line gives an empty body.
    const size_t end = answer.find("\r\n\r\n");
    return end == std::string::npos ? std::string() : answer.substr(end + 4);
}

std::string ConsoleStatusLineOf(const std::string& answer)
{
    // Without a line break find returns npos, and the whole answer is returned.
    return answer.substr(0, answer.find("\r\n"));
}

TEST_F(ConsoleCommandTest, OverASocketACommandRunsOnTheMainThreadAndTheBoundsHold)
{
    ConsoleFolders folders;
    ConsoleListener listener;
    std::string error;
    // Port 0 lets the system choose a free port, so the test does not depend on a fixed one;
    // GetPort tells the client which it is.
    ASSERT_TRUE(listener.Start(0, folders.Assets(), error)) << error;
    ASSERT_GT(listener.GetPort(), 0);
    // The answers are checked by their index in this list, so a new request belongs at the end.
    const std::vector<std::string> answers = ConsoleExchanges(
        listener, {
                      "GET /command/list HTTP/1.1\r\nHost: localhost\r\n\r\n",
                      "GET /files/inside.txt?download HTTP/1.1\r\n\r\n",
                      "GET /files/../outside/secret.txt HTTP/1.1\r\n\r\n",
                      "GET /" + std::string(ConsoleRequest::kMaximumHeadBytes, 'x') + " HTTP/1.1\r\n\r\n",
                      "GET / HTTP/1.1\r\nX: " + std::string(ConsoleRequest::kMaximumHeadBytes, 'x') + "\r\n\r\n",
                      "DELETE /files/inside.txt HTTP/1.1\r\n\r\n",
                      "nonsense\r\n\r\n",
                      "GET /command/unknown HTTP/1.1\r\n\r\n",
                  });
    // The last two lines are still those of "list", although seven requests followed it: none of
    // them, the unknown command included, may write to the log.
    const std::vector<std::string> written = LastLines(2);
    ASSERT_EQ(2u, written.size());
    EXPECT_EQ("HTTP/1.1 200 OK", ConsoleStatusLineOf(answers[0]));
    EXPECT_EQ(written[0] + "\n" + written[1] + "\n", ConsoleBodyOf(answers[0]));
    EXPECT_EQ("HTTP/1.1 200 OK", ConsoleStatusLineOf(answers[1]));
    // The file name offered is the last part of the path, without "/files/".
    EXPECT_NE(std::string::npos, answers[1].find("Content-Disposition: attachment; filename=\"inside.txt\"\r\n"));
    EXPECT_EQ("inside", ConsoleBodyOf(answers[1]));
    EXPECT_EQ("HTTP/1.1 404 Not Found", ConsoleStatusLineOf(answers[2]));
    EXPECT_EQ("", ConsoleBodyOf(answers[2]));
    // The two overlong requests differ in where the bound is crossed: in the request line for this
    // one, in a header for the next.
    EXPECT_EQ("HTTP/1.1 414 URI Too Long", ConsoleStatusLineOf(answers[3]));
    EXPECT_EQ("HTTP/1.1 431 Request Header Fields Too Large", ConsoleStatusLineOf(answers[4]));
    // "DELETE /files/inside.txt" is a well-formed head and fails for its method, while "nonsense"
    // has no space to split at and fails as a head.
    EXPECT_EQ("HTTP/1.1 405 Method Not Allowed", ConsoleStatusLineOf(answers[5]));
    EXPECT_EQ("HTTP/1.1 400 Bad Request", ConsoleStatusLineOf(answers[6]));
    EXPECT_EQ("HTTP/1.1 404 Not Found", ConsoleStatusLineOf(answers[7]));
    listener.Stop();
    EXPECT_FALSE(listener.IsRunning());
}

TEST(ConsoleListener, AFolderWithoutARealPathIsRefused)
{
    ConsoleFolders folders;
    ConsoleListener listener;
    std::string error;
    // The error text is checked too, so that a failure for another reason, such as the port, does
    // not pass as this one.
    EXPECT_FALSE(listener.Start(0, folders.Assets() + "/missing", error));
    EXPECT_NE(std::string::npos, error.find("cannot be resolved")) << error;
    EXPECT_FALSE(listener.IsRunning());
}
} // namespace consolelistenertests

#endif
