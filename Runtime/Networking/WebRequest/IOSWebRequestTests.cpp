/*
 * Drives IOSWebRequest from end to end against a loopback HTTP server and checks what reaches the
 * status object, the download handler and the error fields. A RequestRig bundles one request with
 * its handlers; its Run starts the request and blocks until it has finished, so the checks that
 * follow read settled results. The abort test calls Start itself, because it must act while the
 * connection is still open. The last test needs no connection and checks only the table from
 * platform codes to engine error numbers.
 */
#include "Runtime/Networking/WebRequest/IOSWebRequest.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Networking/WebRequest/DownloadHandler.h"
#include "Runtime/Networking/WebRequest/ResponseHeaders.h"
#include "Runtime/Networking/WebRequest/UploadHandler.h"
#include "Runtime/Networking/WebRequest/WebRequestTestSupport.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Shims/OS/WebConnection/WebConnection.h"

namespace
{
using web_test::LoopbackHttpServer;

// Keeps the last progress report.
class RecordingUpload final : public UploadHandlerRaw
{
public:
    using UploadHandlerRaw::UploadHandlerRaw;
    // Called on the connection's thread while the test thread reads the value later, hence the
    // atomic. Only the newest report survives, so a smaller report arriving late would show up in
    // the test.
    void OnBytesSent(uint64_t bytesSent) override { lastSent.store(bytesSent); }
    std::atomic<uint64_t> lastSent{0};
};

// Claims a body it cannot hand out.
class FailingUpload final : public UploadHandlerRaw
{
public:
    FailingUpload() : UploadHandlerRaw(nullptr, 0) {}
    // Promises four bytes over a null, zero-length buffer, so Start finds a body it cannot read
    // and answers 17.
    uint64_t GetRemaining() const override { return 4; }
};

// One request with its handlers, released at the end of the test.
struct RequestRig
{
    DownloadHandlerBuffer* download = VANTO_NEW(DownloadHandlerBuffer, kMemWebRequest)();
    UploadHandler* upload = nullptr;
    StatusHelper status;
    IOSWebRequest* request = VANTO_NEW(IOSWebRequest, kMemWebRequest)();

    // The request goes first because it holds plain pointers to both handlers and to the status
    // object. The status is a member, so it outlives this body and with it the request.
    ~RequestRig()
    {
        VantoDelete(request, kMemWebRequest);
        ReleaseDownloadHandler(download);
        ReleaseUploadHandler(upload);
    }

    // Meant for one call per rig: the pointer is overwritten without releasing an earlier handler.
    // Without a call the request runs with no upload handler.
    void SetBody(const std::string& body)
    {
        upload =
            VANTO_NEW(UploadHandlerRaw, kMemWebRequest)(reinterpret_cast<const uint8_t*>(body.data()), body.size());
    }

    // Returns what Start answered, not the final result; that is read from the request and status
    // afterwards. Waiting is fine after a failed start too, since Wait returns at once when there
    // is no connection.
    int32_t Run(const std::string& url, int32_t methodKind, const char* custom = nullptr, bool manual = false,
                const WebHeaderMap* headers = nullptr)
    {
        const int32_t started =
            request->Start(url.c_str(), -1, methodKind, custom, headers, upload, download, &status, manual);
        request->Wait();
        return started;
    }

    std::string Body() const
    {
        return std::string(reinterpret_cast<const char*>(download->GetData()), download->GetDataLength());
    }
};

// The framework builds a new fixture for each test, so each test has its own server and a request
// list that starts empty. Rigs are locals of the test bodies and are gone before the server is.
class IOSWebRequestTest : public ::testing::Test
{
protected:
    LoopbackHttpServer m_Server{&web_test::EngineRoute};
};

TEST_F(IOSWebRequestTest, MethodKindsChooseTheMethod)
{
    struct Case
    {
        int32_t kind;
        const char* custom;
        const char* body;
        const char* expected;
    };
    // The echo route answers with the method, a colon and the body, so one string checks both.
    // HEAD expects nothing because a reply to HEAD carries no body. Kind 9 lies outside the enum
    // and must go out as the method "unknown".
    const Case cases[] = {
        {IOSWebRequest::kMethodGet, nullptr, "", "GET:"},
        {IOSWebRequest::kMethodPost, nullptr, "posted", "POST:posted"},
        {IOSWebRequest::kMethodPut, nullptr, "put", "PUT:put"},
        {IOSWebRequest::kMethodHead, nullptr, "", ""},
        {IOSWebRequest::kMethodCustom, "PATCH", "p", "PATCH:p"},
        {9, nullptr, "", "unknown:"},
    };
    for (const Case& c : cases)
    {
        // A new rig for each case, so no status, header or body carries over from the one before.
        RequestRig rig;
        if (c.body[0] != '\0')
            rig.SetBody(c.body);
        EXPECT_EQ(0, rig.Run(m_Server.Url("/echo"), c.kind, c.custom));
        EXPECT_EQ(200, rig.status.GetStatusCode()) << c.expected;
        EXPECT_EQ(c.expected, rig.Body());
        EXPECT_TRUE(rig.download->IsComplete());
        ASSERT_NE(nullptr, rig.status.GetHeaders().Get("x-reply"));
        // The status line is stored among the headers under the name "Status".
        EXPECT_EQ("HTTP/1.1 200 OK", *rig.status.GetHeaders().Get("Status"));
    }
}

TEST_F(IOSWebRequestTest, ErrorStatusKeepsItsBody)
{
    RequestRig rig;
    // Start answers 0 or, when the connection already failed on its thread, that failure's code.
    rig.Run(m_Server.Url("/missing"), IOSWebRequest::kMethodGet);
    EXPECT_EQ(404, rig.status.GetStatusCode());
    // An HTTP failure is an error and a delivery at once: 404 is not in the error table and so
    // gives 2, the text is the reason phrase, and the page still reaches the handler.
    EXPECT_EQ(kWebRequestErrorUnknown, rig.request->GetErrorCode());
    EXPECT_EQ("Not Found", rig.request->GetError());
    EXPECT_EQ("no such page", rig.Body());
    EXPECT_TRUE(rig.download->IsComplete());
}

TEST_F(IOSWebRequestTest, FollowedRedirectDeliversTheTarget)
{
    RequestRig rig;
    rig.Run(m_Server.Url("/moved"), IOSWebRequest::kMethodGet);
    // The status is that of the target, not of the redirect, and the redirect leaves no error
    // behind.
    EXPECT_EQ(200, rig.status.GetStatusCode());
    EXPECT_EQ("GET:", rig.Body());
    EXPECT_TRUE(rig.request->GetError().empty());
}

TEST_F(IOSWebRequestTest, ManualRedirectReportsFoundWithAnAbsoluteLocation)
{
    RequestRig rig;
    rig.Run(m_Server.Url("/found"), IOSWebRequest::kMethodGet, nullptr, true);
    // The request counts as done although its download handler is never completed, so the two must
    // not be taken for one another.
    EXPECT_TRUE(rig.request->IsDone());
    EXPECT_EQ(302, rig.status.GetStatusCode());
    ASSERT_NE(nullptr, rig.status.GetHeaders().Get("Location"));
    // Compared with the full server address, so a relative location would fail here.
    EXPECT_EQ(m_Server.Url("/echo?from=found"), rig.status.GetHeaders().Get("Location")->c_str());
    EXPECT_EQ(0u, rig.download->GetDataLength());
    EXPECT_FALSE(rig.download->IsComplete()); // no finish after a manual redirect
}

TEST_F(IOSWebRequestTest, NotModifiedBodyIsDelivered)
{
    RequestRig rig;
    rig.Run(m_Server.Url("/not-modified"), IOSWebRequest::kMethodGet);
    // A 304 is not treated as a redirect: its status is kept and the handler is completed as
    // usual.
    EXPECT_EQ(304, rig.status.GetStatusCode());
    EXPECT_TRUE(rig.download->IsComplete());
}

TEST_F(IOSWebRequestTest, UploadProgressReachesTheWholeBody)
{
    RequestRig rig;
    const std::string body(2 * 1024 * 1024, 'b');
    auto* upload =
        VANTO_NEW(RecordingUpload, kMemWebRequest)(reinterpret_cast<const uint8_t*>(body.data()), body.size());
    // The rig now owns the handler and releases it; the local pointer stays usable until the rig
    // goes.
    rig.upload = upload;
    rig.Run(m_Server.Url("/echo"), IOSWebRequest::kMethodPost);
    EXPECT_EQ(body.size(), upload->lastSent.load());
    // The reply is "POST:" followed by the body, 2097152 + 5 = 2097157 bytes.
    EXPECT_EQ(body.size() + 5, rig.download->GetDataLength());
}

TEST_F(IOSWebRequestTest, UnreadableUploadFailsTheStartWithoutSending)
{
    RequestRig rig;
    rig.upload = VANTO_NEW(FailingUpload, kMemWebRequest)();
    EXPECT_EQ(kWebRequestErrorAborted, rig.Run(m_Server.Url("/echo"), IOSWebRequest::kMethodPost));
    EXPECT_TRUE(rig.request->IsDone());
    // The start fails before anything goes out, so the server has seen no request.
    EXPECT_TRUE(m_Server.Requests().empty());
}

TEST_F(IOSWebRequestTest, ConnectionFailureMapsItsCode)
{
    int port;
    {
        // The inner server closes at the end of this block, which leaves a port number where
        // nothing is expected to listen.
        LoopbackHttpServer closed(&web_test::EngineRoute);
        port = closed.GetPort();
    }
    RequestRig rig;
    rig.Run("http://127.0.0.1:" + std::to_string(port) + "/", IOSWebRequest::kMethodGet);
    EXPECT_EQ(8, rig.request->GetErrorCode());
    // A connection failure puts the platform code in the status, while the error code holds the
    // mapped engine number, 8. The download handler is completed all the same.
    EXPECT_EQ(kWebErrorCannotConnectToHost, rig.status.GetStatusCode());
    EXPECT_FALSE(rig.request->GetError().empty());
    EXPECT_TRUE(rig.download->IsComplete());
}

TEST_F(IOSWebRequestTest, AbortWhileRunningSetsSeventeenAndTakesNoMoreData)
{
    RequestRig rig;
    // Run would wait here before the abort could be made.
    rig.request->Start(m_Server.Url("/stall").c_str(), -1, IOSWebRequest::kMethodGet, nullptr, nullptr, nullptr,
                       rig.download, &rig.status, false);
    rig.request->Abort();
    rig.request->Wait();
    EXPECT_TRUE(rig.request->IsDone());
    EXPECT_TRUE(rig.request->IsAborted());
    EXPECT_EQ(kWebRequestErrorAborted, rig.request->GetErrorCode());
    const size_t length = rig.download->GetDataLength();
    EXPECT_LE(length, 5u);
    // An abort is final for the object: a later Start is refused with 17 even though the address
    // is good.
    EXPECT_EQ(kWebRequestErrorAborted, rig.request->Start(m_Server.Url("/echo").c_str(), -1, 0, nullptr, nullptr,
                                                          nullptr, rig.download, &rig.status, false));
}

TEST_F(IOSWebRequestTest, PlayerSettingCanForbidPlainHttp)
{
    PlayerSettings settings(kMemTest);
    settings.iosAllowHTTPDownload = false;
    SetManagerByIndex(ManagerContext::kPlayerSettings, &settings);
    RequestRig rig;
    rig.Run(m_Server.Url("/echo"), IOSWebRequest::kMethodGet);
    // The table points at a local object, so the entry is cleared before the settings go out of
    // scope, and before any check.
    SetManagerByIndex(ManagerContext::kPlayerSettings, nullptr);
    EXPECT_EQ(kWebErrorSecureConnectionRequired, rig.status.GetStatusCode());
    EXPECT_EQ(kWebRequestErrorUnknown, rig.request->GetErrorCode());
    EXPECT_TRUE(m_Server.Requests().empty());
}

TEST(WebRequestErrors, PlatformCodesMapToEngineNumbers)
{
    // Platform codes and HTTP statuses share one table. Many rows are close neighbours of listed
    // codes, such as -1002 beside -1003 or 304 beside 303, and prove that they fall to the default
    // 2 and not into a range.
    const std::pair<int32_t, int32_t> cases[] = {
        {-999, 17},  {-1003, 7},  {-1004, 8},  {-1007, 18}, {-1009, 38}, {-1010, 30}, {-1015, 26},
        {-1016, 26}, {-1102, 12}, {-1200, 16}, {-1201, 23}, {-1206, 23}, {-3003, 11}, {-72007, 14},
        {122, 27},   {300, 20},   {303, 32},   {305, 5},    {306, 6},    {-1000, 2},  {-1001, 2},
        {-1002, 2},  {-1005, 2},  {-1006, 2},  {-1008, 2},  {-1011, 2},  {-1014, 2},  {301, 2},
        {302, 2},    {304, 2},    {404, 2},    {500, 2},    {0, 2},      {-1207, 2},
    };
    for (const auto& [code, expected] : cases)
        EXPECT_EQ(expected, MapPlatformWebError(code)) << code;
}
} // namespace
