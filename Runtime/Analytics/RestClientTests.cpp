/*
 * Drives the REST client by hand through a recording transport: a test sends, fills in the
 * recorded request's answer and polls, so no timing or network is involved. The cases cover status
 * rules, header parsing and lookup, and what is sent. One test uses the default transport with a
 * loopback server watching for traffic, and the last ones check file downloads on disk in a
 * temporary folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "Runtime/Analytics/RecordingRestTransport.h"
#include "Runtime/Analytics/RestClient.h"
#include "Runtime/Analytics/RestFileDownloader.h"
#include "Shims/OS/WebConnection/TestData/LoopbackHttpServer.h"
#include "Testing/TemporaryFolder.h"

namespace VantoEngine::Analytics
{
namespace
{
// Counts the calls, so a test can tell one completion from none or from a repeated one.
class RestDoneCounter final : public IRestDownloaderListener
{
public:
    void OnRestDownloaderDone(RestDownloader& downloader) override
    {
        ++calls;
        // Taken during the callback, which proves the downloader's result was set before its
        // listener was told.
        failed = downloader.IsFailed();
    }
    int calls = 0;
    bool failed = false;
};

std::string ReadDownloadedFile(const std::string& path)
{
    // Binary mode keeps line endings as they are on disk, so the comparison is byte for byte. A
    // file that cannot be opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
} // namespace

TEST(RestClient, StatusesOutside200To204Fail)
{
    // Each row holds the header text, an optional error, the expected status and whether the
    // request counts as failed. 199 and 205 sit just outside the accepted range, 204 on its upper
    // edge. In the last row the header comes first, so the 404 line is no longer taken as a status
    // line and the default 200 applies.
    const struct
    {
        const char* headers;
        const char* error;
        int32_t status;
        bool failed;
    } cases[] = {
        {"HTTP/1.1 204 No Content\n", nullptr, 204, false},
        {"HTTP/1.1 200 OK\n", nullptr, 200, false},
        {"HTTP/1.1 205 Reset Content\n", nullptr, 205, true},
        {"HTTP/1.1 304 Not Modified\n", nullptr, 304, true},
        {"HTTP/1.1 199 X\n", nullptr, 199, true},
        {"", nullptr, 200, false},                                           // no status line, no error
        {"HTTP/1.1 200 OK\n", "503 unavailable", 503, true},                 // the error's number wins
        {"", "connection refused", 0, true},                                 // no digits in the error
        {"content-type: text/plain\nHTTP/1.1 404 X\n", nullptr, 200, false}, // status line after a header
    };
    for (const auto& c : cases)
    {
        RecordingRestTransport transport;
        RestClient client(transport);
        RestDownloader downloader;
        RestDoneCounter listener;
        downloader.SetListener(&listener);
        client.SetDownloader(&downloader);
        client.SetUrl(EngineString("https://example.invalid/e"));
        ASSERT_TRUE(client.Post());
        // The request is neither done nor in error yet, so this poll must return without telling
        // the listener.
        client.Poll();
        EXPECT_EQ(0, listener.calls) << "still running";
        // The reference stays usable after the client lets go, because the transport owns the
        // request and its Release only sets a flag.
        RecordingRestTransport::Request& request = transport.Last();
        request.responseHeaders = EngineString(c.headers);
        if (c.error != nullptr)
            request.error = EngineString(c.error);
        request.done = true;
        client.Poll();
        EXPECT_EQ(1, listener.calls) << c.headers;
        EXPECT_EQ(c.failed, downloader.IsFailed()) << c.headers << " / " << (c.error ? c.error : "");
        // Asked after the request was released, so the answer comes from the status the client
        // stored.
        EXPECT_EQ(c.status, client.GetResponseCode()) << c.headers;
        EXPECT_TRUE(request.released);
    }
}

TEST(RestClient, AnErrorBeforeTheRequestIsDoneFailsWithStatusZero)
{
    RecordingRestTransport transport;
    RestClient client(transport);
    RestDownloader downloader;
    client.SetDownloader(&downloader);
    ASSERT_TRUE(client.Get());
    // The request is left not done on purpose. Its error text is therefore never parsed, and the
    // 404 in it must not show up as the response code.
    transport.Last().error = EngineString("404 gone");
    client.Poll();
    EXPECT_TRUE(downloader.IsDone());
    EXPECT_TRUE(downloader.IsFailed());
    EXPECT_EQ(0, client.GetResponseCode());
}

TEST(RestClient, ResponseHeaderLookupAndLineRules)
{
    RestHeaderMap headers;
    int32_t status = -1;
    // "X-Count:5" has no space after the colon and is dropped. The later "set-thing" replaces the
    // earlier one, a line starting with ": " gets an empty name, and "Empty: " gets an empty
    // value.
    ASSERT_TRUE(ParseHttpResponseHeaders(EngineString("HTTP/1.1 201 Created\n"
                                                      "ETag: \"abc\"\n"
                                                      "X-Count:5\n"
                                                      "Set-Thing: a: b\n"
                                                      "set-thing: later\n"
                                                      ": empty name\n"
                                                      "Empty: \n"),
                                         headers, status, nullptr));
    EXPECT_EQ(201, status);
    const RestHeaderMap expected = {{EngineString("etag"), EngineString("\"abc\"")},
                                    {EngineString("set-thing"), EngineString("later")},
                                    {EngineString(""), EngineString("empty name")},
                                    {EngineString("empty"), EngineString("")}};
    EXPECT_EQ(expected, headers);
    // An empty text returns false, yet the status is still reset and ends as 200 because no error
    // is given.
    EXPECT_FALSE(ParseHttpResponseHeaders(EngineString(), headers, status, nullptr));
    EXPECT_EQ(200, status);

    RecordingRestTransport transport;
    RestClient client(transport);
    RestDownloader downloader;
    client.SetDownloader(&downloader);
    ASSERT_TRUE(client.Get());
    transport.Last().Answer(200, "ETag: one\nContent-Type: text/plain\n");
    client.Poll();
    const struct
    {
        const char* asked;
        const char* value;
    } lookups[] = {
        {"etag", "one"}, {"ETag", "one"}, {"ETAG", "one"}, {"content-type", "text/plain"}, {"x-count", nullptr}};
    for (const auto& lookup : lookups)
    {
        // All spellings of the name reach the same entry, and the headers are still there although
        // Poll has released the request.
        const EngineString* value = client.GetResponseHeader(EngineString(lookup.asked));
        if (lookup.value == nullptr)
            EXPECT_EQ(nullptr, value) << lookup.asked;
        else
            EXPECT_STREQ(lookup.value, value != nullptr ? value->c_str() : "(none)") << lookup.asked;
    }
}

TEST(RestClient, RequestHeadersAreReplacedAndSentWithTheBody)
{
    // Declared before the client and so destroyed after it: this test never polls, and the
    // client's destructor still releases a request the transport owns.
    RecordingRestTransport transport;
    RestClient client(transport);
    client.SetRequestHeader(EngineString("A"), EngineString("1"));
    client.SetRequestHeader(EngineString("A"), EngineString("2"));
    const char body[] = "{\"x\":1}";
    // Seven is the length of the text without its closing zero. The array must outlive the send,
    // as the client keeps only the pointer.
    client.SetBody(body, 7);
    client.SetUrl(EngineString("u"));
    ASSERT_TRUE(client.Post());
    EXPECT_EQ("{\"x\":1}", transport.Last().body);
    EXPECT_EQ("2", transport.Header(0, "A"));
    // Request header names keep their case, unlike response names, so "a" does not find "A".
    EXPECT_EQ(nullptr, client.GetRequestHeader(EngineString("a")));
    ASSERT_NE(nullptr, client.GetRequestHeader(EngineString("A")));
}

TEST(RestClient, TheDisabledTransportSendsNothing)
{
    // The server would answer 200, so a request that did get out would show up both in its log and
    // as a success.
    web_test::LoopbackHttpServer spy(
        [](const web_test::HttpRequest&)
        {
            web_test::HttpResponse response;
            response.status = 200;
            response.reason = "OK";
            return response;
        });
    // Without a listening server, the empty request log at the end would prove nothing.
    ASSERT_NE(0, spy.GetPort());
    RestClient client;
    RestDownloader downloader;
    RestDoneCounter listener;
    downloader.SetListener(&listener);
    client.SetDownloader(&downloader);
    client.SetUrl(EngineString(spy.Url("/events").c_str()));
    const char body[] = "{}";
    client.SetBody(body, 2);
    ASSERT_TRUE(client.Post());
    EXPECT_TRUE(client.IsDone()) << "answered at once";
    client.Poll();
    EXPECT_EQ(1, listener.calls);
    EXPECT_TRUE(listener.failed);
    // For a finished request, 0 can only come from an error text without a leading number; with no
    // error the status would have become 200.
    EXPECT_EQ(0, client.GetResponseCode());
    spy.Stop();
    EXPECT_TRUE(spy.Requests().empty());
}

TEST(RestFileDownloader, WritesUnderFoldersItMakesAndASecondPathStartsAgain)
{
    TemporaryFolder folder;
    ASSERT_TRUE(folder.Create("rest-file"));
    const std::string first = folder.GetPath() + "/a/b/c/first.txt";
    const std::string second = folder.GetPath() + "/d/second.txt";
    RestFileDownloader downloader;
    ASSERT_TRUE(downloader.SetFilePath(EngineString(first.c_str())));
    // The file and its three missing parent folders exist as soon as the path is set, before any
    // data arrives.
    EXPECT_TRUE(std::filesystem::is_regular_file(first));
    const uint8_t bytes[] = {'1', '2', '3'};
    EXPECT_EQ(3u, downloader.OnData(bytes, 3));
    ASSERT_TRUE(downloader.SetFilePath(EngineString(second.c_str())));
    // The byte count belongs to the current path: 3 bytes went to the first file, and the second
    // starts again from 0.
    EXPECT_EQ(0u, downloader.GetBytesWritten());
    EXPECT_EQ(2u, downloader.OnData(bytes, 2));
    // Continues with the third byte, so two calls of 2 and 1 bytes must join to "123" in the
    // second file.
    EXPECT_EQ(1u, downloader.OnData(bytes + 2, 1));
    EXPECT_EQ(3u, downloader.GetBytesWritten());
    downloader.OnSuccess();
    EXPECT_EQ("123", ReadDownloadedFile(first));
    EXPECT_EQ("123", ReadDownloadedFile(second));

    // A folder in the way refuses the path.
    std::filesystem::create_directories(folder.GetPath() + "/taken");
    // The path names an existing folder, which cannot be opened as a file.
    EXPECT_FALSE(downloader.SetFilePath(EngineString((folder.GetPath() + "/taken").c_str())));
}

TEST(RestFileDownloader, ASuccessfulDownloadReplacesTheFileThroughTheClient)
{
    TemporaryFolder folder;
    ASSERT_TRUE(folder.Create("rest-file"));
    const std::string path = folder.GetPath() + "/config.json";
    // The temporary stream closes at the end of this statement, so the old text is on disk before
    // the download starts. It is longer than the 9-byte answer, so any part not cut off would show
    // in the final comparison.
    std::ofstream(path) << "an older and longer file";
    RecordingRestTransport transport;
    WebFileDownloader downloader(transport);
    // The downloader is attached to its own client; without this, Poll would return early and
    // nothing would be written.
    downloader.GetClient().SetDownloader(&downloader);
    ASSERT_TRUE(downloader.SetFilePath(EngineString(path.c_str())));
    ASSERT_TRUE(downloader.GetClient().Get());
    transport.Last().Answer(200, "", "{\"new\":1}");
    downloader.GetClient().Poll();
    EXPECT_TRUE(downloader.IsDone());
    EXPECT_FALSE(downloader.IsFailed());
    EXPECT_EQ("{\"new\":1}", ReadDownloadedFile(path));
}
} // namespace VantoEngine::Analytics
