// The console's response writer against the in-memory response: texts, bytes, files cut into 64 KiB
// writes, the attachment header, and a file closed when the response fails mid-copy.

#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>

#include <fstream>
#include <stdexcept>
#include <string>

#include "Game/Rules/Console/HttpResponse.h"
#include "Game/Rules/Console/HttpResponseWriter.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Testing/TemporaryFolder.h"

namespace httpresponsewritertests
{
using Game::HttpResponseWriter;
using Game::MemoryHttpResponse;

// Fills the file with the letters a to z in a cycle. As 65536 is not a multiple of 26, the second
// 64 KiB piece starts with 'q' instead of 'a', so swapped pieces would show. The stream closes on
// return, which puts all bytes in the file before a test reads it.
std::string HttpWriterFile(const TemporaryFolder& folder, const std::string& name, size_t size)
{
    const std::string path = folder.GetPath() + "/" + name;
    std::ofstream out(path, std::ios::binary);
    for (size_t i = 0; i < size; ++i)
        out.put(static_cast<char>('a' + i % 26));
    return path;
}

// Open descriptors of the process: a leaked file shows as one more.
size_t HttpWriterOpenDescriptors()
{
    // The count includes the entries "." and ".." and the descriptor opendir itself uses. They add
    // the same to each call, so only the difference between two counts has a meaning.
    size_t count = 0;
    if (DIR* folder = ::opendir("/proc/self/fd"))
    {
        while (::readdir(folder) != nullptr)
            ++count;
        ::closedir(folder);
    }
    return count;
}

// Throws on its second write, as a client that went away mid-body.
class HttpWriterFailingResponse : public MemoryHttpResponse
{
public:
    // The second call throws before recording its bytes, so writes keeps just the first piece.
    void Write(const uint8_t* bytes, size_t count) override
    {
        if (++m_Calls == 2)
            throw std::runtime_error("the client went away");
        MemoryHttpResponse::Write(bytes, count);
    }

private:
    int m_Calls = 0;
};

TEST(HttpResponseWriter, AnEmptyTextIsStatusOnly)
{
    // The cast gives both list entries one type, which the loop's initializer list needs; a bare
    // nullptr would not deduce.
    for (scriptrt::String* text : {static_cast<scriptrt::String*>(nullptr), scriptrt::StringNew("")})
    {
        MemoryHttpResponse response;
        HttpResponseWriter::SendText(response, text, "text/plain");
        EXPECT_EQ(200, response.statusCode);
        EXPECT_EQ("OK", response.statusDescription);
        // -1 is the initial value, so this shows that no length was set, which a length of 0 would
        // not.
        EXPECT_EQ(-1, response.contentLength);
        EXPECT_EQ("", response.contentType);
        EXPECT_TRUE(response.writes.empty());
    }
}

TEST(HttpResponseWriter, ATextIsItsUtf8BytesInOneWrite)
{
    MemoryHttpResponse response;
    // The literal is split because a hex escape takes in every hex digit that follows: without the
    // break, the final e would become part of \x9f.
    HttpResponseWriter::SendText(response,
                                 scriptrt::StringNew("Gr\xc3\xbc\xc3\x9f"
                                                     "e"),
                                 "text/plain");
    // Five characters, seven bytes: G, r and e take one each, the two others two each.
    EXPECT_EQ(7, response.contentLength); // no byte-order mark
    EXPECT_EQ("text/plain", response.contentType);
    ASSERT_EQ(1u, response.writes.size());
    EXPECT_EQ("Gr\xc3\xbc\xc3\x9f"
              "e",
              response.Body());
}

TEST(HttpResponseWriter, BytesKeepTheCallersContentType)
{
    MemoryHttpResponse response;
    // Plays the caller's part; SendBytes must leave this type alone.
    response.contentType = "image/png";
    HttpResponseWriter::SendBytes(response, {1, 2, 3});
    EXPECT_EQ(200, response.statusCode);
    EXPECT_EQ(3, response.contentLength);
    EXPECT_EQ("image/png", response.contentType);
    ASSERT_EQ(1u, response.writes.size());
}

TEST(HttpResponseWriter, AFileIsCopiedInPiecesOfSixtyFourKibibytes)
{
    TemporaryFolder folder;
    ASSERT_TRUE(folder.Create("writer"));
    struct Case
    {
        size_t size;
        std::vector<size_t> writes;
    };
    // The sizes sit around the buffer's boundary. An empty file gives no write, and exactly 65536
    // bytes give one write with no empty one after it. One byte more gives a second write of 1,
    // and 196613 bytes give three full pieces and 5.
    for (const Case& entry : {Case{0, {}}, Case{1, {1}}, Case{65536, {65536}}, Case{65537, {65536, 1}},
                              Case{3 * 65536 + 5, {65536, 65536, 65536, 5}}})
    {
        SCOPED_TRACE(entry.size);
        // Each round rewrites the same file, since opening the output stream truncates it.
        const std::string path = HttpWriterFile(folder, "data.bin", entry.size);
        MemoryHttpResponse response;
        HttpResponseWriter::SendFile(response, path, "application/octet-stream", false);
        EXPECT_EQ(200, response.statusCode);
        EXPECT_EQ(static_cast<int64_t>(entry.size), response.contentLength);
        EXPECT_EQ("application/octet-stream", response.contentType);
        std::vector<size_t> writes;
        for (const auto& piece : response.writes)
            writes.push_back(piece.size());
        EXPECT_EQ(entry.writes, writes);
        // Comparing with the file read back checks the content and order of the pieces, which
        // their sizes alone do not.
        std::ifstream in(path, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), response.Body());
        EXPECT_TRUE(response.headers.empty());
    }
}

TEST(HttpResponseWriter, AnAttachmentNamesTheFileWithoutItsFolders)
{
    TemporaryFolder folder;
    ASSERT_TRUE(folder.Create("writer"));
    const std::string path = HttpWriterFile(folder, "report.txt", 4);
    MemoryHttpResponse response;
    HttpResponseWriter::SendFile(response, path, "text/plain", true);
    ASSERT_EQ(1u, response.headers.size());
    EXPECT_EQ("Content-Disposition", response.headers[0].first);
    EXPECT_EQ("attachment; filename=\"report.txt\"", response.headers[0].second);
}

TEST(HttpResponseWriter, AFailingResponseLeavesTheFileClosedAndReachesTheCaller)
{
    TemporaryFolder folder;
    ASSERT_TRUE(folder.Create("writer"));
    // Two full pieces are needed, so that the second write fails while the copy loop still holds
    // the file open.
    const std::string path = HttpWriterFile(folder, "large.bin", 65536 * 2);
    // Counted after the test file was written and closed, so a difference later can only come from
    // SendFile.
    const size_t before = HttpWriterOpenDescriptors();
    HttpWriterFailingResponse response;
    EXPECT_THROW(HttpResponseWriter::SendFile(response, path, "application/octet-stream", false), std::runtime_error);
    EXPECT_EQ(1u, response.writes.size());
    EXPECT_EQ(before, HttpWriterOpenDescriptors());
}

TEST(HttpResponseWriter, AMissingFileFailsAfterTheStatus)
{
    MemoryHttpResponse response;
    try
    {
        HttpResponseWriter::SendFile(response, "/nonexistent/folder/file.txt", "text/plain", false);
        // Reached only when SendFile returns without throwing.
        FAIL() << "no error";
    }
    catch (const std::runtime_error& error)
    {
        // Compares only the start of the message, because the rest is strerror's text and depends
        // on the platform.
        EXPECT_NE(std::string(error.what()).find("cannot open \"/nonexistent/folder/file.txt\""), std::string::npos);
    }
    // The status is set before the file is opened and the length after, so a failed open leaves
    // 200 together with the unset length.
    EXPECT_EQ(200, response.statusCode);
    EXPECT_EQ(-1, response.contentLength);
}
} // namespace httpresponsewritertests
