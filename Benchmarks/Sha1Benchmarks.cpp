#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <malloc.h>
#include <random>
#include <string>
#include <vector>

#include <openssl/evp.h>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Utilities/SHA1.h"
#include "Runtime/Files/FileUtilities.h"

namespace
{
// glibc raises its mmap threshold (up to 32 MB, trim threshold twice that) whenever a large block is freed,
// so whether a large block comes from fresh pages or from the heap would depend on the cases run before.
// Starting in that steady state keeps every case independent of the order.
bool FixMallocThresholds()
{
    return mallopt(M_MMAP_THRESHOLD, 32 << 20) == 1 && mallopt(M_TRIM_THRESHOLD, 64 << 20) == 1;
}
[[maybe_unused]] const bool s_MallocThresholdsFixed = FixMallocThresholds();

constexpr size_t kBufferBytes = size_t(64) << 20;

void BM_ComputeSHA1HexDigest(benchmark::State& state)
{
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

// A 256 MB file of random bytes in a private temporary folder, written on first use (so it sits in the
// page cache for every case) and removed at exit.
class TemporaryFile
{
public:
    TemporaryFile()
    {
        char pattern[] = "/tmp/vanto-bench-sha1-XXXXXX";
        if (::mkdtemp(pattern) == nullptr)
            return;
        m_Folder = pattern;
        const std::string path = m_Folder + "/data.bin";
        std::FILE* file = std::fopen(path.c_str(), "wb");
        if (file == nullptr)
            return;
        std::vector<uint32_t> chunk(1 << 18);
        std::mt19937 rng(1134);
        bool written = true;
        for (size_t done = 0; done < kFileBytes && written; done += chunk.size() * sizeof(uint32_t))
        {
            for (uint32_t& word : chunk)
                word = rng();
            written = std::fwrite(chunk.data(), sizeof(uint32_t), chunk.size(), file) == chunk.size();
        }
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
    constexpr size_t kChunk = 128 << 10;
    uint8_t* buffer = static_cast<uint8_t*>(std::malloc(kChunk));
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    for (auto _ : state)
    {
        std::FILE* file = std::fopen(path.c_str(), "rb");
        if (file == nullptr || buffer == nullptr || context == nullptr ||
            EVP_DigestInit_ex(context, EVP_sha1(), nullptr) != 1)
        {
            state.SkipWithError("could not start");
            break;
        }
        size_t total = 0;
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
