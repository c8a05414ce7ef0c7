#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Serialize/BlockMemoryCacheWriter.h"
#include "Runtime/Serialize/CachedReader.h"
#include "Runtime/Serialize/FileCacherRead.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/MemoryCacherReadBlocks.h"
#include "Runtime/Serialize/StreamReader.h"
#include "Runtime/Serialize/StreamWriter.h"

namespace
{
// A few scalars and about 1 MB of scalar arrays, the shape of mesh or animation data.
struct ScalarHeavy
{
    int32_t id = 0;
    float scale = 0;
    uint32_t flags = 0;
    double time = 0;
    dynamic_array<float> values{kMemSerialization};
    dynamic_array<int32_t> indices{kMemSerialization};

    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(id, "id");
        transfer.Transfer(scale, "scale");
        transfer.Transfer(flags, "flags");
        transfer.Transfer(time, "time");
        transfer.TransferSTLStyleArray(values);
        transfer.TransferSTLStyleArray(indices);
    }
};

ScalarHeavy MakeSource()
{
    constexpr size_t kValueCount = 192 * 1024;
    constexpr size_t kIndexCount = 64 * 1024;
    ScalarHeavy object;
    object.id = 42;
    object.scale = 1.5f;
    object.flags = 0x5a5a5a5au;
    object.time = 12.25;
    object.values.resize_uninitialized(kValueCount);
    for (size_t i = 0; i < kValueCount; ++i)
        object.values[i] = static_cast<float>(i) * 0.5f;
    object.indices.resize_uninitialized(kIndexCount);
    for (size_t i = 0; i < kIndexCount; ++i)
        object.indices[i] = static_cast<int32_t>(i * 7);
    return object;
}

[[nodiscard]] bool WriteToArray(ScalarHeavy& object, dynamic_array<uint8_t>& bytes)
{
    bytes.clear();
    MemoryCacheWriter cache(bytes);
    StreamWriter writer(0);
    writer.GetCachedWriter().InitWrite(cache);
    object.Transfer(writer);
    return writer.GetCachedWriter().CompleteWriting();
}

void BM_StreamWriteMemoryCache(benchmark::State& state)
{
    ScalarHeavy source = MakeSource();
    dynamic_array<uint8_t> bytes(kMemSerialization);
    for (auto _ : state)
    {
        if (!WriteToArray(source, bytes))
        {
            state.SkipWithError("CompleteWriting failed");
            return;
        }
        benchmark::DoNotOptimize(bytes.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_StreamWriteMemoryCache)->Unit(benchmark::kMicrosecond);

void BM_StreamWriteBlockMemoryCache(benchmark::State& state)
{
    ScalarHeavy source = MakeSource();
    size_t written = 0;
    for (auto _ : state)
    {
        BlockMemoryCacheWriter cache(kMemSerialization);
        StreamWriter writer(0);
        writer.GetCachedWriter().InitWrite(cache);
        source.Transfer(writer);
        if (!writer.GetCachedWriter().CompleteWriting())
        {
            state.SkipWithError("CompleteWriting failed");
            return;
        }
        written = cache.GetFileLength();
        benchmark::DoNotOptimize(cache.GetCacheBlocks());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(written));
}
BENCHMARK(BM_StreamWriteBlockMemoryCache)->Unit(benchmark::kMicrosecond);

// Reads the object back from the cache; false (and the benchmark skipped) when the length
// read differs from the length written.
bool ReadBack(benchmark::State& state, CacheReaderBase& cache, size_t size, ScalarHeavy& destination)
{
    StreamReader reader(0, kMemSerialization);
    reader.GetCachedReader().InitRead(cache, 0, size);
    destination.Transfer(reader);
    if (reader.GetCachedReader().End() != size)
    {
        state.SkipWithError("read a different length than written");
        return false;
    }
    benchmark::DoNotOptimize(destination.values.data());
    benchmark::DoNotOptimize(destination.indices.data());
    benchmark::ClobberMemory();
    return true;
}

void BM_StreamReadMemoryCache(benchmark::State& state)
{
    ScalarHeavy source = MakeSource();
    dynamic_array<uint8_t> bytes(kMemSerialization);
    if (!WriteToArray(source, bytes))
    {
        state.SkipWithError("CompleteWriting failed");
        return;
    }
    ScalarHeavy destination;
    for (auto _ : state)
    {
        MemoryCacheReader cache(bytes);
        if (!ReadBack(state, cache, bytes.size(), destination))
            return;
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_StreamReadMemoryCache)->Unit(benchmark::kMicrosecond);

void BM_StreamReadMemoryCacherReadBlocks(benchmark::State& state)
{
    ScalarHeavy source = MakeSource();
    BlockMemoryCacheWriter written(kMemSerialization);
    {
        StreamWriter writer(0);
        writer.GetCachedWriter().InitWrite(written);
        source.Transfer(writer);
        if (!writer.GetCachedWriter().CompleteWriting())
        {
            state.SkipWithError("CompleteWriting failed");
            return;
        }
    }
    const size_t size = written.GetFileLength();
    ScalarHeavy destination;
    for (auto _ : state)
    {
        MemoryCacherReadBlocks cache(written.GetCacheBlocks(), size, BlockMemoryCacheWriter::kCacheSize);
        if (!ReadBack(state, cache, size, destination))
            return;
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(size));
}
BENCHMARK(BM_StreamReadMemoryCacherReadBlocks)->Unit(benchmark::kMicrosecond);

// The physical limit for the stream cases: one copy of the same number of bytes.
void BM_MemcpyScalarHeavyBytes(benchmark::State& state)
{
    ScalarHeavy source = MakeSource();
    dynamic_array<uint8_t> bytes(kMemSerialization);
    if (!WriteToArray(source, bytes))
    {
        state.SkipWithError("CompleteWriting failed");
        return;
    }
    std::vector<uint8_t> destination(bytes.size());
    for (auto _ : state)
    {
        std::memcpy(destination.data(), bytes.data(), bytes.size());
        benchmark::DoNotOptimize(destination.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_MemcpyScalarHeavyBytes)->Unit(benchmark::kMicrosecond);

constexpr size_t kFileSize = 16u << 20;

// A 16 MB file in a private temporary folder, written on first use and removed at exit.
class TemporaryFile
{
public:
    TemporaryFile()
    {
        char pattern[] = "/tmp/vanto-bench-serialize-XXXXXX";
        if (::mkdtemp(pattern) == nullptr)
            return;
        m_Folder = pattern;
        const std::string path = m_Folder + "/data.bin";
        std::FILE* file = std::fopen(path.c_str(), "wb");
        if (file == nullptr)
            return;
        std::vector<uint8_t> bytes(kFileSize);
        for (size_t i = 0; i < kFileSize; ++i)
            bytes[i] = static_cast<uint8_t>(i * 31 + i / 4096);
        const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
        if (std::fclose(file) == 0 && written)
            m_Path = path;
    }
    ~TemporaryFile()
    {
        if (!m_Folder.empty())
        {
            std::error_code ignored;
            std::filesystem::remove_all(m_Folder, ignored);
        }
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    // Empty when the file could not be written.
    const std::string& GetPath() const { return m_Path; }

private:
    std::string m_Folder;
    std::string m_Path;
};

const std::string& SharedFilePath()
{
    static TemporaryFile file;
    return file.GetPath();
}

// Sequential read of the whole file in chunks of one cache block.
void BM_FileCacherReadSequential(benchmark::State& state)
{
    const std::string& path = SharedFilePath();
    if (path.empty())
    {
        state.SkipWithError("could not write the temporary file");
        return;
    }
    const size_t chunk = static_cast<size_t>(state.range(0));
    std::vector<uint8_t> buffer(chunk);
    for (auto _ : state)
    {
        FileCacherRead cacher(path.c_str(), chunk);
        if (cacher.GetFileLength() != kFileSize)
        {
            state.SkipWithError("FileCacherRead saw the wrong file length");
            return;
        }
        CachedReader reader;
        reader.InitRead(cacher, 0, kFileSize);
        for (size_t position = 0; position < kFileSize; position += chunk)
        {
            reader.Read(buffer.data(), std::min(chunk, kFileSize - position));
            benchmark::DoNotOptimize(buffer.data());
            benchmark::ClobberMemory();
        }
        if (reader.End() != kFileSize || reader.IsOutOfData())
        {
            state.SkipWithError("CachedReader did not read the whole file");
            return;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kFileSize));
}
BENCHMARK(BM_FileCacherReadSequential)
    ->Arg(FileCacherRead::kSerializedFileCacheSize)
    ->Arg(64 << 10)
    ->Unit(benchmark::kMillisecond);

void BM_FreadSequential(benchmark::State& state)
{
    const std::string& path = SharedFilePath();
    if (path.empty())
    {
        state.SkipWithError("could not write the temporary file");
        return;
    }
    const size_t chunk = static_cast<size_t>(state.range(0));
    std::vector<uint8_t> buffer(chunk);
    for (auto _ : state)
    {
        std::FILE* file = std::fopen(path.c_str(), "rb");
        if (file == nullptr)
        {
            state.SkipWithError("could not open the temporary file");
            return;
        }
        size_t total = 0;
        for (;;)
        {
            const size_t got = std::fread(buffer.data(), 1, chunk, file);
            if (got == 0)
                break;
            total += got;
            benchmark::DoNotOptimize(buffer.data());
            benchmark::ClobberMemory();
        }
        std::fclose(file);
        if (total != kFileSize)
        {
            state.SkipWithError("fread did not read the whole file");
            return;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kFileSize));
}
BENCHMARK(BM_FreadSequential)
    ->Arg(FileCacherRead::kSerializedFileCacheSize)
    ->Arg(64 << 10)
    ->Unit(benchmark::kMillisecond);
} // namespace
