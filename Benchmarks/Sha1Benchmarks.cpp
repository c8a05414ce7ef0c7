/*
 * Measures SHA-1 throughput three ways: the engine's digest over a buffer in memory, the engine's
 * digest of a file, and a reference that reads the same file with fread and hashes it through
 * OpenSSL. Both file benchmarks share one temporary file, created by whichever runs first, before
 * its timing starts. Each reports bytes per second, so the results can be compared although the
 * buffer and the file differ in size.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <openssl/evp.h>

#include "Benchmarks/TemporaryDataFile.h"
#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Utilities/SHA1.h"
#include "Runtime/Files/FileUtilities.h"

namespace
{
constexpr size_t kBufferBytes = size_t(64) << 20;

void BM_ComputeSHA1HexDigest(benchmark::State& state)
{
    // The fixed seed gives the same bytes on every run, and filling the buffer stays outside the
    // timed loop.
    std::vector<uint8_t> buffer(kBufferBytes);
    std::mt19937 rng(134);
    for (uint8_t& byte : buffer)
        byte = static_cast<uint8_t>(rng());
    for (auto _ : state)
        benchmark::DoNotOptimize(ComputeSHA1HexDigest(buffer.data(), buffer.size()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kBufferBytes));
}
BENCHMARK(BM_ComputeSHA1HexDigest)->Unit(benchmark::kMillisecond);

constexpr size_t kFileBytes = size_t(256) << 20;

// The static keeps the file for the rest of the run, so both callers hash identical contents.
// Callers treat an empty path as a failed write.
const std::string& SharedFilePath()
{
    static TemporaryDataFile file("sha1", kFileBytes);
    return file.GetPath();
}

// The engine's path: the file read through the file system and hashed a chunk at a time.
void BM_SHA1File(benchmark::State& state)
{
    const std::string& path = SharedFilePath();
    if (path.empty())
    {
        state.SkipWithError("could not write the temporary file");
        return;
    }
    const EngineString enginePath(path.c_str());
    std::string digest;
    for (auto _ : state)
    {
        if (!ComputeFileSHA1HexDigest(enginePath, digest))
        {
            state.SkipWithError("the file could not be hashed");
            return;
        }
        benchmark::DoNotOptimize(digest.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kFileBytes));
}
BENCHMARK(BM_SHA1File)->Unit(benchmark::kMillisecond);

// The reference: the same file read with fread in chunks into a buffer on the system allocator and hashed
// with the library's incremental SHA-1, as sha1sum does, in chunks of the engine's size.
void BM_SHA1FileFreadReference(benchmark::State& state)
{
    const std::string& path = SharedFilePath();
    if (path.empty())
    {
        state.SkipWithError("could not write the temporary file");
        return;
    }
    // 128 KiB, so the 256 MiB file takes 2048 full reads per pass.
    constexpr size_t kChunk = 128 << 10;
    uint8_t* buffer = static_cast<uint8_t*>(std::malloc(kChunk));
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    for (auto _ : state)
    {
        std::FILE* file = std::fopen(path.c_str(), "rb");
        if (file == nullptr || buffer == nullptr || context == nullptr ||
            EVP_DigestInit_ex(context, EVP_sha1(), nullptr) != 1)
        {
            // Leaves the loop with break, not return, so that the context and the buffer are still
            // freed below; both free calls accept null.
            state.SkipWithError("could not start");
            break;
        }
        size_t total = 0;
        // fread returns 0 at the end of the file and also on an error, so the loop cannot tell
        // them apart; comparing total with kFileBytes afterwards does.
        for (size_t got = 0; (got = std::fread(buffer, 1, kChunk, file)) != 0;)
        {
            EVP_DigestUpdate(context, buffer, got);
            total += got;
        }
        std::fclose(file);
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        EVP_DigestFinal_ex(context, digest, &length);
        benchmark::DoNotOptimize(digest);
        if (total != kFileBytes)
        {
            state.SkipWithError("short read");
            break;
        }
    }
    EVP_MD_CTX_free(context);
    std::free(buffer);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kFileBytes));
}
BENCHMARK(BM_SHA1FileFreadReference)->Unit(benchmark::kMillisecond);
} // namespace
