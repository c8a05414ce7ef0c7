#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Files/FileAccessor.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/FileSystemEntry.h"
#include "Testing/TemporaryFolder.h"

namespace
{
constexpr uint64_t kLargeFileSize = 256ull << 20;
constexpr uint64_t kMemoryFileSize = 64ull << 20;

// A 256 MB file in a temporary folder, written once for the whole run and removed at exit.
const std::string& LargeFilePath()
{
    static TemporaryFolder folder;
    static std::string path;
    if (!path.empty())
        return path;
    if (!folder.Create("vanto-bench-files"))
        return path;
    const std::string candidate = folder.GetPath() + "/large.bin";
    FILE* stream = std::fopen(candidate.c_str(), "wb");
    if (stream == nullptr)
        return path;
    std::vector<char> chunk(1 << 20);
    for (size_t i = 0; i < chunk.size(); ++i)
        chunk[i] = static_cast<char>(i * 131);
    bool written = true;
    for (uint64_t done = 0; done < kLargeFileSize && written; done += chunk.size())
        written = std::fwrite(chunk.data(), 1, chunk.size(), stream) == chunk.size();
    if (std::fclose(stream) == 0 && written)
        path = candidate;
    return path;
}

// Reads the whole file through the file-system front in requests of the given size.
void BM_FrontRead(benchmark::State& state)
{
    const std::string& path = LargeFilePath();
    if (path.empty())
    {
        state.SkipWithError("could not write the file");
        return;
    }
    std::vector<char> buffer(static_cast<size_t>(state.range(0)));
    for (auto _ : state)
    {
        FileAccessor accessor;
        if (!accessor.Open(path.c_str(), kFileModeRead))
        {
            state.SkipWithError("open failed");
            return;
        }
        uint64_t total = 0;
        uint64_t count = 0;
        while (accessor.Read(buffer.size(), buffer.data(), &count))
            total += count;
        benchmark::DoNotOptimize(total);
        if (total != kLargeFileSize)
            state.SkipWithError("short read");
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kLargeFileSize));
}
BENCHMARK(BM_FrontRead)->Arg(64 << 10)->Arg(1 << 20)->UseRealTime()->Unit(benchmark::kMillisecond);

// The same reads with the C library's buffered streams.
void BM_FreadRead(benchmark::State& state)
{
    const std::string& path = LargeFilePath();
    if (path.empty())
    {
        state.SkipWithError("could not write the file");
        return;
    }
    std::vector<char> buffer(static_cast<size_t>(state.range(0)));
    for (auto _ : state)
    {
        FILE* stream = std::fopen(path.c_str(), "rb");
        if (stream == nullptr)
        {
            state.SkipWithError("open failed");
            return;
        }
        uint64_t total = 0;
        size_t count;
        while ((count = std::fread(buffer.data(), 1, buffer.size(), stream)) > 0)
            total += count;
        std::fclose(stream);
        benchmark::DoNotOptimize(total);
        if (total != kLargeFileSize)
            state.SkipWithError("short read");
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kLargeFileSize));
}
BENCHMARK(BM_FreadRead)->Arg(64 << 10)->Arg(1 << 20)->UseRealTime()->Unit(benchmark::kMillisecond);

// Holds the front's in-memory handler while a benchmark runs.
struct MemoryFileSystemUser
{
    MemoryFileSystemUser() { GetFileSystem().RetainMemoryFileSystem(); }
    ~MemoryFileSystemUser()
    {
        static_cast<void>(GetFileSystem().Delete("mem:/bench.bin", false));
        GetFileSystem().ReleaseMemoryFileSystem();
    }
};

// Writes the 64 MB of the benchmarks' in-memory file.
bool FillMemoryFile()
{
    const std::vector<char> source(1 << 20, 9);
    FileAccessor accessor;
    uint64_t written = 0;
    bool filled = accessor.Open("mem:/bench.bin", kFileModeWrite);
    for (uint64_t done = 0; filled && done < kMemoryFileSize; done += written)
        filled = accessor.Write(source.size(), source.data(), &written);
    return filled;
}

// Writes 64 MB into an in-memory file in requests of the given size: emptied by each open, so
// every block is allocated again (range 1 = 1), or overwritten in place (range 1 = 0).
void BM_MemoryFileWrite(benchmark::State& state)
{
    MemoryFileSystemUser user;
    const std::vector<char> source(static_cast<size_t>(state.range(0)), 5);
    const FileMode mode = state.range(1) != 0 ? kFileModeWrite : kFileModeReadWrite;
    if (mode == kFileModeReadWrite && !FillMemoryFile())
    {
        state.SkipWithError("could not fill the file");
        return;
    }
    for (auto _ : state)
    {
        FileAccessor accessor;
        if (!accessor.Open("mem:/bench.bin", mode))
        {
            state.SkipWithError("open failed");
            return;
        }
        uint64_t written = 0;
        for (uint64_t done = 0; done < kMemoryFileSize; done += written)
        {
            if (!accessor.Write(source.size(), source.data(), &written))
            {
                state.SkipWithError("write failed");
                return;
            }
        }
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kMemoryFileSize));
}
BENCHMARK(BM_MemoryFileWrite)
    ->Args({64 << 10, 1})
    ->Args({1 << 20, 1})
    ->Args({64 << 10, 0})
    ->Args({1 << 20, 0})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The same bytes copied into a buffer of the system allocator: a fresh one each time
// (range 1 = 1: its pages are touched for the first time, as fresh blocks are), or one
// allocated and touched once before timing (range 1 = 0).
void BM_MemcpyWrite(benchmark::State& state)
{
    const std::vector<char> source(static_cast<size_t>(state.range(0)), 5);
    const bool fresh = state.range(1) != 0;
    char* destination = static_cast<char*>(std::malloc(kMemoryFileSize));
    std::memset(destination, 1, kMemoryFileSize); // not 0: malloc and a zero fill become calloc
    for (auto _ : state)
    {
        if (fresh)
        {
            std::free(destination);
            destination = static_cast<char*>(std::malloc(kMemoryFileSize));
        }
        for (uint64_t done = 0; done < kMemoryFileSize; done += source.size())
        {
            std::memcpy(destination + done, source.data(), source.size());
            benchmark::ClobberMemory();
        }
        benchmark::DoNotOptimize(destination);
    }
    std::free(destination);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kMemoryFileSize));
}
BENCHMARK(BM_MemcpyWrite)
    ->Args({64 << 10, 1})
    ->Args({1 << 20, 1})
    ->Args({64 << 10, 0})
    ->Args({1 << 20, 0})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// Reads a 64 MB in-memory file in requests of the given size.
void BM_MemoryFileRead(benchmark::State& state)
{
    MemoryFileSystemUser user;
    if (!FillMemoryFile())
    {
        state.SkipWithError("could not fill the file");
        return;
    }
    std::vector<char> buffer(static_cast<size_t>(state.range(0)));
    for (auto _ : state)
    {
        FileAccessor accessor;
        if (!accessor.Open("mem:/bench.bin", kFileModeRead))
        {
            state.SkipWithError("open failed");
            return;
        }
        uint64_t total = 0;
        uint64_t count = 0;
        while (total < kMemoryFileSize && accessor.Read(buffer.size(), buffer.data(), &count) && count != 0)
            total += count;
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kMemoryFileSize));
}
BENCHMARK(BM_MemoryFileRead)->Arg(64 << 10)->Arg(1 << 20)->UseRealTime()->Unit(benchmark::kMillisecond);

// The same bytes copied out of one plain buffer.
void BM_MemcpyRead(benchmark::State& state)
{
    const std::vector<char> source(kMemoryFileSize, 9);
    std::vector<char> buffer(static_cast<size_t>(state.range(0)));
    for (auto _ : state)
    {
        for (uint64_t done = 0; done < kMemoryFileSize; done += buffer.size())
        {
            std::memcpy(buffer.data(), source.data() + done, buffer.size());
            benchmark::ClobberMemory();
        }
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kMemoryFileSize));
}
BENCHMARK(BM_MemcpyRead)->Arg(64 << 10)->Arg(1 << 20)->UseRealTime()->Unit(benchmark::kMillisecond);
} // namespace
