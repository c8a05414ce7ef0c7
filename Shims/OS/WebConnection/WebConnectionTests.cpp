#include "Shims/OS/WebConnection/WebConnection.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "Shims/OS/WebConnection/TestData/LoopbackHttpServer.h"
#include "Testing/TemporaryFolder.h"

using web_test::HttpRequest;
using web_test::HttpResponse;
using web_test::LoopbackHttpServer;

namespace
{
// Everything one connection reported, in order.
struct Recorder
{
    std::mutex mutex;
    std::condition_variable dataArrived;
    std::vector<std::string> events; // "error 404", "response 404", "data", "finished"
    int status = 0;
    int errorCode = 0;
    std::string errorText;
    bool hadHeaderBlock = false;
    std::string headerBlock;
    std::string body;
    std::vector<int> expectedLengths;
    int64_t lastSent = 0;
    int64_t sentExpected = 0;
    std::vector<std::string> logs;

    static Recorder* From(void* udata) { return static_cast<Recorder*>(udata); }

    static void OnResponse(void* udata, int status, int expected, const char* block)
    {
        Recorder* self = From(udata);
        std::lock_guard<std::mutex> lock(self->mutex);
        self->events.push_back("response " + std::to_string(status));
        self->status = status;
        self->expectedLengths.push_back(expected);
        self->hadHeaderBlock = block != nullptr;
        self->headerBlock = block != nullptr ? block : "";
    }
    static void OnError(void* udata, int code, const char* message)
    {
        Recorder* self = From(udata);
        std::lock_guard<std::mutex> lock(self->mutex);
        self->events.push_back("error " + std::to_string(code));
        self->errorCode = code;
        self->errorText = message;
    }
    static void OnData(void* udata, const uint8_t* bytes, int length, int expected)
    {
        Recorder* self = From(udata);
        std::lock_guard<std::mutex> lock(self->mutex);
        if (self->events.empty() || self->events.back() != "data")
            self->events.push_back("data");
        self->body.append(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length));
        self->expectedLengths.push_back(expected);
        self->dataArrived.notify_all();
    }
    static void OnSent(void* udata, int64_t written, int64_t expected)
    {
        Recorder* self = From(udata);
        std::lock_guard<std::mutex> lock(self->mutex);
        self->lastSent = written;
        self->sentExpected = expected;
    }
    static void OnFinished(void* udata)
    {
        Recorder* self = From(udata);
        std::lock_guard<std::mutex> lock(self->mutex);
        self->events.push_back("finished");
    }
    static std::vector<std::string>* s_Logs;
    static void OnLog(const char* message)
    {
        if (s_Logs != nullptr)
            s_Logs->push_back(message);
    }
};
std::vector<std::string>* Recorder::s_Logs = nullptr;

const WebConnectionCallbacks kCallbacks = {&Recorder::OnResponse, &Recorder::OnError,    &Recorder::OnData,
                                           &Recorder::OnSent,     &Recorder::OnFinished, &Recorder::OnLog};

// Runs one request to completion and destroys its connection.
void RunRequest(Recorder& recorder, const char* method, const std::string& url, const std::string& body = "",
                const WebHeaderList* headers = nullptr, bool synchronous = false, bool allowPlainHttp = true)
{
    VantoWWWConnectionDelegate* connection =
        CreateWebConnection(&recorder, kCallbacks, method, headers, url.c_str(), allowPlainHttp);
    StartWebConnection(connection, reinterpret_cast<const uint8_t*>(body.data()), static_cast<uint32_t>(body.size()),
                       synchronous);
    WaitWebConnection(connection);
    EXPECT_TRUE(IsWebConnectionDone(connection));
    DestroyWebConnection(connection);
}

HttpResponse Text(int status, const std::string& reason, const std::string& body)
{
    HttpResponse response;
    response.status = status;
    response.reason = reason;
    response.body = body;
    return response;
}

HttpResponse Redirect(int status, const std::string& location)
{
    HttpResponse response = Text(status, "Redirect", "redirect body");
    response.headers.emplace_back("Location", location);
    return response;
}

// Echoes method and body; a few paths answer otherwise.
HttpResponse Route(const HttpRequest& request)
{
    const std::string path = request.target.substr(0, request.target.find('?'));
    if (path == "/missing")
        return Text(404, "Not Found", "no such page");
    if (path == "/moved")
        return Redirect(301, "/echo");
    if (path == "/found")
        return Redirect(302, "/echo?after=1");
    if (path == "/see-other")
        return Redirect(303, "/echo");
    if (path == "/loop")
        return Redirect(302, "/loop");
    if (path == "/to-ftp")
        return Redirect(302, "ftp://127.0.0.1/file");
    if (path == "/not-modified")
        return Text(304, "Not Modified", "");
    if (path == "/protected")
    {
        HttpResponse response = Text(401, "Unauthorized", "denied");
        response.headers.emplace_back("WWW-Authenticate", "Basic realm=\"test\"");
        return response;
    }
    if (path == "/chunked")
    {
        HttpResponse response = Text(200, "OK", "chunked body");
        response.chunked = true;
        return response;
    }
    if (path == "/garbage")
    {
        HttpResponse response;
        response.raw = "HTTP/1.1 200 OK\r\nBroken header line\r\n\r\nbody";
        return response;
    }
    if (path == "/folded")
    {
        HttpResponse response;
        response.raw = "HTTP/1.1 200 OK\r\nX-Folded: one\r\n two\r\nContent-Length: 4\r\n\r\nbody";
        return response;
    }
    if (path == "/stall")
    {
        HttpResponse response = Text(200, "OK", "first bytes");
        response.stallAfterBody = 100000;
        return response;
    }
    HttpResponse response = Text(200, "OK", request.method + ":" + request.body);
    response.headers.emplace_back("X-Reply", "yes");
    return response;
}

class WebConnectionTest : public ::testing::Test
{
protected:
    void SetUp() override { Recorder::s_Logs = &m_Logs; }
    void TearDown() override
    {
        m_Server.Stop();
        Recorder::s_Logs = nullptr;
    }

    LoopbackHttpServer m_Server{&Route};
    std::vector<std::string> m_Logs;
};

TEST_F(WebConnectionTest, MethodsCarryTheirBodies)
{
    struct Case
    {
        const char* method;
        std::string body;
        std::string expectedBody; // what the connection delivers
    };
    const Case cases[] = {
        {"GET", "", "GET:"}, {"POST", "a=1&b=2", "POST:a=1&b=2"}, {"PUT", "put data", "PUT:put data"},
        {"HEAD", "", ""},    {"DELETE", "", "DELETE:"},
    };
    for (const Case& c : cases)
    {
        Recorder recorder;
        RunRequest(recorder, c.method, m_Server.Url("/echo"), c.body);
        EXPECT_EQ(200, recorder.status) << c.method;
        EXPECT_EQ(c.expectedBody, recorder.body) << c.method;
        EXPECT_EQ("finished", recorder.events.back()) << c.method;
        EXPECT_NE(std::string::npos, recorder.headerBlock.find("Status: HTTP/1.1 200 OK\n")) << c.method;
        EXPECT_NE(std::string::npos, recorder.headerBlock.find("X-Reply: yes\n")) << c.method;
    }
    const std::vector<HttpRequest> requests = m_Server.Requests();
    ASSERT_EQ(5u, requests.size());
    EXPECT_EQ("PUT", requests[2].method);
    EXPECT_EQ("put data", requests[2].body);
    EXPECT_EQ("8", requests[2].Header("Content-Length"));
    EXPECT_FALSE(requests[0].HasHeader("Content-Length"));
}

TEST_F(WebConnectionTest, FoldedHeaderLinesAfterEarlierTransfersOnTheSameThreadAreReadSafely)
{
    // Synchronous requests run on this thread one after another, as a worker runs its queue.
    for (int i = 0; i < 3; ++i)
    {
        Recorder plain;
        RunRequest(plain, "GET", m_Server.Url("/echo"), "", nullptr, true);
        EXPECT_EQ("GET:", plain.body);
        EXPECT_EQ("finished", plain.events.back());
        Recorder folded;
        RunRequest(folded, "GET", m_Server.Url("/folded"), "", nullptr, true);
        ASSERT_FALSE(folded.events.empty());
        EXPECT_TRUE(folded.events.back() == "finished" || folded.errorCode != 0) << folded.events.back();
    }
    EXPECT_EQ(6u, m_Server.Requests().size());
}

TEST_F(WebConnectionTest, ErrorStatusIsReportedThenTheBodyThenTheFinish)
{
    Recorder recorder;
    RunRequest(recorder, "GET", m_Server.Url("/missing"));
    const std::vector<std::string> expected = {"error 404", "response 404", "data", "finished"};
    EXPECT_EQ(expected, recorder.events);
    EXPECT_EQ("Not Found", recorder.errorText);
    EXPECT_EQ("no such page", recorder.body);
}

TEST_F(WebConnectionTest, FollowedRedirectReportsOnlyTheFinalResponse)
{
    Recorder recorder;
    RunRequest(recorder, "POST", m_Server.Url("/moved"), "payload");
    const std::vector<std::string> expected = {"response 200", "data", "finished"};
    EXPECT_EQ(expected, recorder.events);
    // A POST answered with 301 is repeated as a GET without its body.
    EXPECT_EQ("GET:", recorder.body);
    const std::vector<HttpRequest> requests = m_Server.Requests();
    ASSERT_EQ(2u, requests.size());
    EXPECT_EQ("/echo", requests[1].target);
}

TEST_F(WebConnectionTest, ManualRedirectReportsTheAbsoluteLocationAndDoesNotFinish)
{
    Recorder recorder;
    RunRequest(recorder, "GET", m_Server.Url("/found"), "", nullptr, true);
    const std::vector<std::string> expected = {"response 302"};
    EXPECT_EQ(expected, recorder.events);
    EXPECT_NE(std::string::npos, recorder.headerBlock.find("Location: " + m_Server.Url("/echo?after=1") + "\n"))
        << recorder.headerBlock;
    EXPECT_EQ(std::vector<int>{0}, recorder.expectedLengths);
    EXPECT_EQ(1u, m_Server.Requests().size());
}

TEST_F(WebConnectionTest, RedirectLimitsAndRefusals)
{
    struct Case
    {
        const char* path;
        int code;
    };
    const Case cases[] = {
        {"/loop", kWebErrorTooManyRedirects},
        {"/to-ftp", kWebErrorUnsupportedURL},
    };
    for (const Case& c : cases)
    {
        Recorder recorder;
        RunRequest(recorder, "GET", m_Server.Url(c.path));
        const std::vector<std::string> expected = {"error " + std::to_string(c.code), "finished"};
        EXPECT_EQ(expected, recorder.events) << c.path;
    }
}

TEST_F(WebConnectionTest, RedirectToAnotherHostDropsCredentialFields)
{
    LoopbackHttpServer other(&Route);
    // "localhost" names the same machine but another host as far as credentials go.
    const std::string target = "http://localhost:" + std::to_string(other.GetPort()) + "/echo";
    LoopbackHttpServer first([&](const HttpRequest&) { return Redirect(302, target); });
    const WebHeaderList headers = {{"Authorization", "Bearer secret"}, {"Cookie", "id=1"}, {"X-Keep", "kept"}};
    Recorder recorder;
    RunRequest(recorder, "GET", first.Url("/start"), "", &headers);
    ASSERT_EQ(1u, first.Requests().size());
    EXPECT_EQ("Bearer secret", first.Requests()[0].Header("Authorization"));
    const std::vector<HttpRequest> followed = other.Requests();
    if (followed.empty())
        GTEST_SKIP() << "localhost does not resolve to the loopback address here";
    EXPECT_FALSE(followed[0].HasHeader("Authorization"));
    EXPECT_FALSE(followed[0].HasHeader("Cookie"));
    EXPECT_EQ("kept", followed[0].Header("X-Keep"));
}

TEST_F(WebConnectionTest, UrlCredentialsAreTakenOutAndTheQueryKept)
{
    Recorder recorder;
    const std::string url = "http://user:secret@127.0.0.1:" + std::to_string(m_Server.GetPort()) + "/echo?q=1&r=2#frag";
    RunRequest(recorder, "GET", url);
    const std::vector<HttpRequest> requests = m_Server.Requests();
    ASSERT_EQ(1u, requests.size());
    EXPECT_EQ("/echo?q=1&r=2", requests[0].target);
    EXPECT_FALSE(requests[0].HasHeader("Authorization"));
    EXPECT_EQ(200, recorder.status);
}

TEST_F(WebConnectionTest, CredentialsAreNeverOfferedOverPlainHttp)
{
    Recorder recorder;
    const std::string url = "http://user:secret@127.0.0.1:" + std::to_string(m_Server.GetPort()) + "/protected";
    RunRequest(recorder, "GET", url);
    const std::vector<std::string> expected = {"error " + std::to_string(kWebErrorUserCancelledAuthentication),
                                               "finished"};
    EXPECT_EQ(expected, recorder.events);
    for (const HttpRequest& request : m_Server.Requests())
        EXPECT_FALSE(request.HasHeader("Authorization"));
}

TEST_F(WebConnectionTest, PlainHttpWarnsOrIsRefusedByTheSetting)
{
    Recorder allowed;
    RunRequest(allowed, "GET", m_Server.Url("/echo"));
    ASSERT_EQ(1u, m_Logs.size());
    EXPECT_EQ("You are using download over http. Currently vanto adds NSAllowsArbitraryLoads to Info.plist to "
              "simplify transition, but it will be removed soon. Please consider updating to https.",
              m_Logs[0]);

    Recorder refused;
    RunRequest(refused, "GET", m_Server.Url("/echo"), "", nullptr, false, false);
    const std::vector<std::string> expected = {"error " + std::to_string(kWebErrorSecureConnectionRequired),
                                               "finished"};
    EXPECT_EQ(expected, refused.events);
    EXPECT_EQ(1u, m_Server.Requests().size());
}

TEST_F(WebConnectionTest, HeaderFieldsWithLineBreaksAreRefused)
{
    const WebHeaderList cases[] = {
        {{"X-Injected", "value\r\nEvil: 1"}},
        {{"X-Bad\nName", "value"}},
        {{"X-Lf", "value\n"}},
    };
    for (const WebHeaderList& headers : cases)
    {
        Recorder recorder;
        RunRequest(recorder, "GET", m_Server.Url("/echo"), "", &headers);
        const std::vector<std::string> expected = {"error " + std::to_string(kWebErrorBadURL), "finished"};
        EXPECT_EQ(expected, recorder.events);
    }
    EXPECT_TRUE(m_Server.Requests().empty());
}

TEST_F(WebConnectionTest, ExpectedLengthPerResponseKind)
{
    struct Case
    {
        const char* path;
        int expected;
    };
    const Case cases[] = {
        {"/echo", 4},        // "GET:"
        {"/chunked", 0},     // no declared length
        {"/not-modified", 0} // 3xx
    };
    for (const Case& c : cases)
    {
        Recorder recorder;
        RunRequest(recorder, "GET", m_Server.Url(c.path));
        ASSERT_FALSE(recorder.expectedLengths.empty()) << c.path;
        for (int expected : recorder.expectedLengths)
            EXPECT_EQ(c.expected, expected) << c.path;
    }
}

TEST_F(WebConnectionTest, DamagedResponseHeadFailsTheRequest)
{
    Recorder recorder;
    RunRequest(recorder, "GET", m_Server.Url("/garbage"));
    const std::vector<std::string> expected = {"error " + std::to_string(kWebErrorBadServerResponse), "finished"};
    EXPECT_EQ(expected, recorder.events);
    EXPECT_TRUE(recorder.body.empty());
}

TEST_F(WebConnectionTest, UnreachableHostIsAConnectionFailure)
{
    int port;
    {
        LoopbackHttpServer closed(&Route);
        port = closed.GetPort();
    }
    Recorder recorder;
    RunRequest(recorder, "GET", "http://127.0.0.1:" + std::to_string(port) + "/");
    const std::vector<std::string> expected = {"error " + std::to_string(kWebErrorCannotConnectToHost), "finished"};
    EXPECT_EQ(expected, recorder.events);
}

TEST_F(WebConnectionTest, AbortStopsTheTransferWithoutFurtherCallbacks)
{
    Recorder recorder;
    VantoWWWConnectionDelegate* connection =
        CreateWebConnection(&recorder, kCallbacks, "GET", nullptr, m_Server.Url("/stall").c_str(), true);
    StartWebConnection(connection, nullptr, 0, false);
    {
        std::unique_lock<std::mutex> lock(recorder.mutex);
        recorder.dataArrived.wait(lock, [&] { return recorder.body == "first bytes"; });
    }
    EXPECT_FALSE(IsWebConnectionDone(connection));
    AbortWebConnection(connection);
    EXPECT_TRUE(IsWebConnectionDone(connection));
    WaitWebConnection(connection); // returns at once
    const std::vector<std::string> events = [&]
    {
        std::lock_guard<std::mutex> lock(recorder.mutex);
        return recorder.events;
    }();
    DestroyWebConnection(connection);
    const std::vector<std::string> expected = {"response 200", "data"};
    EXPECT_EQ(expected, events);
}

TEST_F(WebConnectionTest, UploadProgressReachesTheBodySize)
{
    Recorder recorder;
    const std::string body(3 * 1024 * 1024 + 7, 'u');
    RunRequest(recorder, "POST", m_Server.Url("/echo"), body);
    EXPECT_EQ(static_cast<int64_t>(body.size()), recorder.lastSent);
    EXPECT_EQ(static_cast<int64_t>(body.size()), recorder.sentExpected);
    EXPECT_EQ("POST:" + body, recorder.body);
}

TEST_F(WebConnectionTest, WaitingAfterCompletionReturnsAtOnce)
{
    Recorder recorder;
    VantoWWWConnectionDelegate* connection =
        CreateWebConnection(&recorder, kCallbacks, "GET", nullptr, m_Server.Url("/echo").c_str(), true);
    StartWebConnection(connection, nullptr, 0, false);
    WaitWebConnection(connection);
    for (int i = 0; i < 3; ++i)
        WaitWebConnection(connection);
    EXPECT_TRUE(IsWebConnectionDone(connection));
    DestroyWebConnection(connection);
}

TEST_F(WebConnectionTest, FileUrlIsANonHttpResponse)
{
    std::string path = TemporaryDirectory() + "/vanto_web_fileXXXXXX";
    const int descriptor = mkstemp(path.data());
    ASSERT_GE(descriptor, 0);
    ASSERT_EQ(5, write(descriptor, "hello", 5));
    close(descriptor);
    Recorder recorder;
    RunRequest(recorder, "GET", std::string("file://") + path);
    unlink(path.c_str());
    const std::vector<std::string> expected = {"response 200", "data", "finished"};
    EXPECT_EQ(expected, recorder.events);
    EXPECT_FALSE(recorder.hadHeaderBlock);
    EXPECT_EQ("hello", recorder.body);

    Recorder missing;
    RunRequest(missing, "GET", "file:///nonexistent/vanto/file");
    EXPECT_EQ(kWebErrorFileDoesNotExist, missing.errorCode);
}

TEST_F(WebConnectionTest, ManyRequestsAtOnce)
{
    constexpr int kCount = 40;
    std::vector<Recorder> recorders(kCount);
    std::vector<VantoWWWConnectionDelegate*> connections;
    for (int i = 0; i < kCount; ++i)
    {
        connections.push_back(
            CreateWebConnection(&recorders[i], kCallbacks, "POST", nullptr, m_Server.Url("/echo").c_str(), true));
        const std::string body = std::to_string(i);
        StartWebConnection(connections.back(), reinterpret_cast<const uint8_t*>(body.data()),
                           static_cast<uint32_t>(body.size()), false);
    }
    for (int i = 0; i < kCount; ++i)
    {
        WaitWebConnection(connections[i]);
        DestroyWebConnection(connections[i]);
        EXPECT_EQ("POST:" + std::to_string(i), recorders[i].body);
    }
}

// Shutdown with transfers stalled mid-body and more waiting behind them: every connection is
// cancelled without further callbacks, every worker ends within the bound, and a later request
// runs on fresh workers.
TEST_F(WebConnectionTest, ShutdownCancelsEveryConnectionAndJoinsTheWorkers)
{
    constexpr int kCount = 12;
    std::vector<Recorder> recorders(kCount);
    std::vector<VantoWWWConnectionDelegate*> connections;
    for (int i = 0; i < kCount; ++i)
    {
        connections.push_back(
            CreateWebConnection(&recorders[i], kCallbacks, "GET", nullptr, m_Server.Url("/stall").c_str(), true));
        StartWebConnection(connections.back(), nullptr, 0, false);
    }
    {
        std::unique_lock<std::mutex> lock(recorders[0].mutex);
        recorders[0].dataArrived.wait(lock, [&] { return recorders[0].body == "first bytes"; });
    }
    EXPECT_TRUE(ShutdownWebConnections(10.0));
    for (int i = 0; i < kCount; ++i)
    {
        EXPECT_TRUE(IsWebConnectionDone(connections[i]));
        std::lock_guard<std::mutex> lock(recorders[i].mutex);
        EXPECT_EQ(recorders[i].events.end(),
                  std::find(recorders[i].events.begin(), recorders[i].events.end(), "finished"));
    }
    for (VantoWWWConnectionDelegate* connection : connections)
        DestroyWebConnection(connection);

    Recorder later;
    RunRequest(later, "GET", m_Server.Url("/echo"));
    EXPECT_EQ("GET:", later.body);
    EXPECT_TRUE(ShutdownWebConnections(10.0)); // idle workers end at once
}

TEST(WebConnectionErrors, TransferFailuresMapToPlatformCodes)
{
    const std::pair<CURLcode, int32_t> cases[] = {
        {CURLE_COULDNT_RESOLVE_HOST, kWebErrorCannotFindHost},
        {CURLE_COULDNT_CONNECT, kWebErrorCannotConnectToHost},
        {CURLE_OPERATION_TIMEDOUT, kWebErrorTimedOut},
        {CURLE_PEER_FAILED_VERIFICATION, kWebErrorServerCertificateUntrusted},
        {CURLE_SSL_CONNECT_ERROR, kWebErrorSecureConnectionFailed},
        {CURLE_BAD_CONTENT_ENCODING, kWebErrorCannotDecodeContentData},
        {CURLE_RECV_ERROR, kWebErrorNetworkConnectionLost},
        {CURLE_ABORTED_BY_CALLBACK, kWebErrorCancelled},
        {CURLE_URL_MALFORMAT, kWebErrorBadURL},
    };
    for (const auto& [code, expected] : cases)
        EXPECT_EQ(expected, MapTransferFailure(code)) << code;
}
} // namespace
