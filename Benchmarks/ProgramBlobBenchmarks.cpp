#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Shaders/ProgramBlob.h"
#include "Tools/ShaderBaker/ProgramBlobWriter.h"

// Reading every variant of a decompressed program blob (entry table checks, binary entry parse into
// sub-program records) against a plain memcpy of the same bytes, the least any reader must spend.
namespace
{
constexpr int kBlobBenchEntries = 16;

// codeBytes of program text and parameterCount parameters spread over a global and two named blocks.
std::vector<uint8_t> BlobBenchBlob(size_t codeBytes, int parameterCount)
{
    std::vector<std::vector<uint8_t>> entries;
    for (int e = 0; e < kBlobBenchEntries; ++e)
    {
        BlobSubProgramDesc desc;
        desc.gpuProgramType = 5;
        desc.keywords = {"FOG_EXP2", "BLOB_BENCH_VARIANT_" + std::to_string(e % 4)};
        desc.code.assign(codeBytes, 'x');
        desc.sourceMask = 0xF;
        desc.channels = {{0, 0}, {1, 1}, {2, 2}, {3, 3}};
        desc.constantBuffers.resize(3);
        for (int p = 0; p < parameterCount; ++p)
        {
            BlobParameterDesc parameter;
            parameter.name = "_BlobBenchParameter" + std::to_string(p);
            parameter.matrixFlag = p % 5 == 0 ? 1 : 0;
            parameter.index = static_cast<uint32_t>(p * 16);
            desc.constantBuffers[static_cast<size_t>(p % 3)].parameters.push_back(parameter);
        }
        desc.constantBuffers[1].name = "PerMaterial";
        desc.constantBuffers[2].name = "PerDraw";
        desc.bindings = {{"_MainTex", kBlobBindingTexture, 0, 0x102},
                         {"_BumpMap", kBlobBindingTexture, 1, 0x202},
                         {"PerMaterial", kBlobBindingConstantBuffer, 1, 0},
                         {"PerDraw", kBlobBindingConstantBuffer, 2, 0}};
        entries.push_back(WriteBlobSubProgramEntry(desc));
    }
    return WriteProgramBlob(entries);
}

void BM_BlobReadAllEntries(benchmark::State& state)
{
    const std::vector<uint8_t> bytes =
        BlobBenchBlob(static_cast<size_t>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state)
    {
        const ProgramBlob blob(bytes.data(), bytes.size());
        for (uint32_t i = 0; i < blob.GetEntryCount(); ++i)
        {
            std::unique_ptr<SerializedSubProgram> program = LoadBlobSubProgram(blob, i, "BlobBench");
            benchmark::DoNotOptimize(program.get());
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}

void BM_BlobMemcpy(benchmark::State& state)
{
    const std::vector<uint8_t> bytes =
        BlobBenchBlob(static_cast<size_t>(state.range(0)), static_cast<int>(state.range(1)));
    std::vector<uint8_t> copy(bytes.size());
    for (auto _ : state)
    {
        std::memcpy(copy.data(), bytes.data(), bytes.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}

// A code-heavy variant (4 KiB of program text, 12 parameters) and a table-heavy one (256 bytes, 48).
BENCHMARK(BM_BlobReadAllEntries)->Args({4096, 12})->Args({256, 48});
BENCHMARK(BM_BlobMemcpy)->Args({4096, 12})->Args({256, 48});
} // namespace
