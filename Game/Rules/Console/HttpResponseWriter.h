#pragma once

// The three ways the developer console fills a response for a successful answer: a text, bytes, or a
// file streamed from disk in 64 KiB pieces through one buffer. Each sets status 200 first; none closes
// the response (the caller does). Errors of the response or of the file reach the caller, the file
// closed first.

#include <cstdint>
#include <string>
#include <vector>

#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
class HttpResponse;

class HttpResponseWriter
{
public:
    static constexpr size_t kCopyBufferSize = 65536;
    static constexpr size_t kFileStreamBufferSize = 8192;

    // Null or empty: status only (no length, no type, no body). Otherwise the UTF-8 bytes, no mark.
    static void SendText(HttpResponse& response, const scriptrt::String* text, const std::string& contentType);
    // Length and body; the content type stays as the caller set it.
    static void SendBytes(HttpResponse& response, const std::vector<uint8_t>& bytes);
    // Length and type from the file; with asAttachment a header naming the file without its folders.
    // Throws std::runtime_error when the file cannot be opened or read.
    static void SendFile(HttpResponse& response, const std::string& path, const std::string& contentType,
                         bool asAttachment);
};
} // namespace Game
