// The engine's web request (WWW over the platform connections) beside a plain libcurl easy handle,
// the library a user would otherwise reach for, against the same loopback server and URLs.

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <algorithm>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Networking/WebRequest/WWW.h"
#include "Shims/OS/WebConnection/TestData/LoopbackHttpServer.h"

namespace
{
constexpr int kSmallRequests = 1000;
// 256 MiB, or 268435456 bytes; shifting it right by 20 gives the 256 used in the MB/s counters.
constexpr size_t kLargeDownload = 256u << 20;

// The large reply only names a byte count for the server to generate. Any other target, "/small"
// included, gets the short body.
web_test::HttpResponse Route(const web_test::HttpRequest& request)
{
    web_test::HttpResponse response;
    if (request.target == "/large")
        response.generatedBytes = kLargeDownload;
    else
        response.body = "small reply body";
    return response;
}

web_test::LoopbackHttpServer& Server()
{
    // Created on the first call and never deleted, so one server serves all the benchmarks. They
    // ask for the URL before their loops, which keeps its start out of the timing.
    static auto* server = new web_test::LoopbackHttpServer(&Route);
    return *server;
}

// The reference's body buffer, on the system allocator: grown by doubling with realloc.
struct SystemBuffer
{
    char* data = nullptr;
    size_t size = 0;
    size_t capacity = 0;
    ~SystemBuffer() { std::free(data); }
    // Keeps the memory, so a reused buffer stops allocating once it has held its largest body.
    void Clear() { size = 0; }
    void Append(const char* bytes, size_t count)
    {
        if (size + count > capacity)
        {
            // Taking the larger of the two covers an empty buffer and a chunk bigger than the
            // doubling. With chunks of 1000 bytes the capacity goes 1000, 2000, 4000. The first
            // realloc gets null and acts as malloc.
            capacity = std::max(capacity * 2, size + count);
            data = static_cast<char*>(std::realloc(data, capacity));
        }
        std::memcpy(data + size, bytes, count);
        size += count;
    }
};

size_t AppendToBuffer(char* data, size_t size, size_t count, void* userData)
{
    static_cast<SystemBuffer*>(userData)->Append(data, size * count);
    // libcurl treats any other count than the one it passed in as a write error and ends the
    // transfer.
    return size * count;
}

// The platform's warning about plain http goes to the console once per request; the benchmark
// measures the transfer, not the terminal.
bool DropConsoleOutput(int, const char*, va_list)
{
    return false;
}

struct QuietConsole
{
    // Installing the override returns the one before it, which the destructor puts back, so the
    // silence lasts only as long as this object.
    ConsolePrintOverride previous = SetConsolePrintOverride(&DropConsoleOutput);
    ~QuietConsole() { SetConsolePrintOverride(previous); }
};

// One reused easy handle, as a user fetching many URLs would keep one.
struct CurlFetcher
{
    // Keeping the handle lets libcurl reuse an open connection for the next request when the
    // server allows it.
    CURL* easy = curl_easy_init();
    ~CurlFetcher() { curl_easy_cleanup(easy); }

    size_t Get(const std::string& url, SystemBuffer& body)
    {
        body.Clear();
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &AppendToBuffer);
        // Options stay on the handle between transfers, so the target is set on each call; the
        // large download passes a new buffer every iteration.
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);
        curl_easy_perform(easy);
        return body.size;
    }
};

// No post data and no extra headers are passed. The size is read before Release, after which the
// request must not be touched.
size_t FetchWithWWW(const std::string& url)
{
    WWW* request = WWW::Create(url.c_str(), nullptr, 0, WebHeaderMap());
    request->BlockUntilDone();
    const size_t size = request->GetSize();
    request->Release();
    return size;
}

void BM_SmallGets_WWW(benchmark::State& state)
{
    const std::string url = Server().Url("/small");
    QuietConsole quiet;
    for (auto _ : state)
    {
        for (int i = 0; i < kSmallRequests; ++i)
            benchmark::DoNotOptimize(FetchWithWWW(url));
    }
    // kIsRate divides by the elapsed time: 10 iterations of 1000 requests in 2 seconds show as
    // 5000.
    state.counters["requests/s"] =
        benchmark::Counter(static_cast<double>(kSmallRequests) * state.iterations(), benchmark::Counter::kIsRate);
}
// Much of a fetch is spent waiting, which CPU time would not count, so the timing and the rates
// use wall time.
BENCHMARK(BM_SmallGets_WWW)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SmallGets_Curl(benchmark::State& state)
{
    const std::string url = Server().Url("/small");
    CurlFetcher fetcher;
    // Lives across the whole loop, so only the first fetch has to allocate.
    SystemBuffer body;
    for (auto _ : state)
    {
        for (int i = 0; i < kSmallRequests; ++i)
            benchmark::DoNotOptimize(fetcher.Get(url, body));
    }
    state.counters["requests/s"] =
        benchmark::Counter(static_cast<double>(kSmallRequests) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SmallGets_Curl)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LargeDownload_WWW(benchmark::State& state)
{
    const std::string url = Server().Url("/large");
    QuietConsole quiet;
    for (auto _ : state)
    {
        if (FetchWithWWW(url) != kLargeDownload)
            state.SkipWithError("short download");
    }
    state.counters["MB/s"] =
        benchmark::Counter(static_cast<double>(kLargeDownload >> 20) * state.iterations(), benchmark::Counter::kIsRate);
}
// The fixed count limits a run to 3 * 256 = 768 MiB, the same as for the libcurl version.
BENCHMARK(BM_LargeDownload_WWW)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_LargeDownload_Curl(benchmark::State& state)
{
    const std::string url = Server().Url("/large");
    CurlFetcher fetcher;
    for (auto _ : state)
    {
        SystemBuffer body; // a fresh buffer each time, as the engine's request has
        if (fetcher.Get(url, body) != kLargeDownload)
            state.SkipWithError("short download");
    }
    state.counters["MB/s"] =
        benchmark::Counter(static_cast<double>(kLargeDownload >> 20) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LargeDownload_Curl)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
} // namespace
