// The readers of a response head as it comes off the network: the connection's status-line and
// field reader, line by line as the transfer library hands lines over, and the engine's header-block
// parser over the same bytes. Then the bytes are sent whole as a loopback server's reply to a real
// connection, after an ordinary transfer on the same thread, as a worker runs requests one after
// another.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "Fuzz/FuzzEngine.h"
#include "Runtime/Networking/WebRequest/ResponseHeaders.h"
#include "Shims/OS/WebConnection/HttpResponseHead.h"
#include "Shims/OS/WebConnection/TestData/LoopbackHttpServer.h"
#include "Shims/OS/WebConnection/WebConnection.h"

namespace
{
std::string s_HttpHeadReply;

void IgnoreResponse(void*, int, int, const char*) {}
void IgnoreError(void*, int, const char*) {}
void IgnoreData(void*, const uint8_t*, int, int) {}
void IgnoreSent(void*, int64_t, int64_t) {}
void IgnoreFinished(void*) {}
void IgnoreLog(const char*) {}
const WebConnectionCallbacks kHttpHeadCallbacks = {&IgnoreResponse, &IgnoreError,    &IgnoreData,
                                                   &IgnoreSent,     &IgnoreFinished, &IgnoreLog};

web_test::LoopbackHttpServer& HttpHeadServer()
{
    static web_test::LoopbackHttpServer server(
        [](const web_test::HttpRequest& request)
        {
            web_test::HttpResponse response;
            if (request.target == "/reply")
                response.raw = s_HttpHeadReply;
            else
                response.body = "plain";
            return response;
        });
    return server;
}

void RunHttpHeadRequest(const char* path)
{
    const std::string url = HttpHeadServer().Url(path);
    VantoWWWConnectionDelegate* connection =
        CreateWebConnection(nullptr, kHttpHeadCallbacks, "GET", nullptr, url.c_str(), true);
    StartWebConnection(connection, nullptr, 0, true);
    WaitWebConnection(connection);
    DestroyWebConnection(connection);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    InitializeEngineForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    HttpResponseHead head;
    size_t start = 0;
    while (start < bytes.size())
    {
        size_t end = bytes.find('\n', start);
        end = end == std::string_view::npos ? bytes.size() : end + 1;
        const HttpResponseHead::Result result = head.AddLine(bytes.substr(start, end - start));
        if (result == HttpResponseHead::kMalformed)
            break;
        if (result == HttpResponseHead::kComplete)
        {
            // What the connection asks of a complete head.
            (void)head.Find("Location");
            (void)head.Find("Content-Length");
            if (head.GetStatus() < 200)
                head.Reset();
        }
        start = end;
    }

    const std::string text(bytes); // the engine parser reads up to the first NUL
    ResponseHeaders headers;
    headers.Parse(text.c_str());
    (void)headers.ToString();

    // An empty raw reply would make the server build an ordinary one.
    s_HttpHeadReply = text.empty() ? std::string("\r\n") : text;
    RunHttpHeadRequest("/plain");
    RunHttpHeadRequest("/reply");
    return 0;
}
