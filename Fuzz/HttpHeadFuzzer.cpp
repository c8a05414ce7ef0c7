// The readers of a response head as it comes off the network: the connection's status-line and
// field reader, line by line as the transfer library hands lines over, and the engine's header-block
// parser over the same bytes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "Fuzz/FuzzEngine.h"
#include "Runtime/Networking/WebRequest/ResponseHeaders.h"
#include "Shims/OS/WebConnection/HttpResponseHead.h"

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
    return 0;
}
