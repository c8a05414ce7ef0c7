/*
 * Fills a response with a successful answer: the status first, then the headers, then the body. A
 * file passes through one fixed buffer, so memory use does not grow with its size. A file error is
 * thrown as std::runtime_error and leaves the status already set on the response.
 */
#include "Game/Rules/Console/HttpResponseWriter.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>

#include "Game/Data/Keys.h"
#include "Game/Rules/Console/HttpResponse.h"

namespace Game
{
namespace
{
// unique_ptr calls its deleter only for a non-null pointer, so a failed fopen never reaches
// fclose.
struct HttpWriterFileCloser
{
    void operator()(std::FILE* file) const { std::fclose(file); }
};

void HttpWriterSucceed(HttpResponse& response)
{
    response.SetStatusCode(200);
    response.SetStatusDescription(Keys::kConsoleStatusOk);
}

// Takes the error number as an argument, so it is read before building the message can change
// errno.
[[noreturn]] void HttpWriterFail(const char* what, const std::string& path, int error)
{
    throw std::runtime_error(std::string(what) + " \"" + path + "\": " + std::strerror(error));
}
} // namespace

void HttpResponseWriter::SendText(HttpResponse& response, const scriptrt::String* text, const std::string& contentType)
{
    HttpWriterSucceed(response);
    // Tested after the status is set, so a null or empty text still answers 200.
    if (text == nullptr || text->Length() == 0)
        return;
    const std::string bytes = scriptrt::StringToUTF8(text);
    response.SetContentLength(static_cast<int64_t>(bytes.size()));
    response.SetContentType(contentType);
    response.Write(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

void HttpResponseWriter::SendBytes(HttpResponse& response, const std::vector<uint8_t>& bytes)
{
    HttpWriterSucceed(response);
    response.SetContentLength(static_cast<int64_t>(bytes.size()));
    response.Write(bytes.data(), bytes.size());
}

void HttpResponseWriter::SendFile(HttpResponse& response, const std::string& path, const std::string& contentType,
                                  bool asAttachment)
{
    HttpWriterSucceed(response);
    // Closed on every way out, a throwing write included.
    const std::unique_ptr<std::FILE, HttpWriterFileCloser> file(std::fopen(path.c_str(), "rbe"));
    if (file == nullptr)
        HttpWriterFail("cannot open", path, errno);
    // setvbuf has to come before any other operation on the stream.
    std::setvbuf(file.get(), nullptr, _IOFBF, kFileStreamBufferSize);
    struct stat status = {};
    // Asks the open descriptor rather than the path, so the length belongs to the file being read.
    if (::fstat(::fileno(file.get()), &status) != 0)
        HttpWriterFail("cannot read the length of", path, errno);
    response.SetContentLength(static_cast<int64_t>(status.st_size));
    response.SetContentType(contentType);
    if (asAttachment)
    {
        const size_t slash = path.find_last_of('/');
        std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
        // The name sits inside a quoted header value: nothing in it may close or break the line.
        for (char& c : name)
        {
            // The cast keeps UTF-8 bytes above 0x7f: as a signed char they would be negative and
            // be replaced as control characters.
            if (c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
                c = '_';
        }
        response.AddHeader(Keys::kConsoleAttachmentHeader,
                           std::string(Keys::kConsoleAttachmentPrefix) + name + Keys::kConsoleAttachmentSuffix);
    }
    const std::unique_ptr<uint8_t[]> buffer(new uint8_t[kCopyBufferSize]);
    for (;;)
    {
        const size_t read = std::fread(buffer.get(), 1, kCopyBufferSize, file.get());
        if (read == 0)
        {
            // fread returns 0 both at the end and on an error, and ferror tells them apart. A file
            // of 65537 bytes reads as 65536, 1, then 0.
            if (std::ferror(file.get()))
                HttpWriterFail("cannot read", path, errno != 0 ? errno : EIO);
            return;
        }
        response.Write(buffer.get(), read);
    }
}
} // namespace Game
