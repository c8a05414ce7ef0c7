#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include <lz4.h>

#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Serialize/StreamReader.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/TestData/ShaderRecordStreams.h"
#include "Tools/ShaderBaker/AuthoredShaders.h"
#include "Tools/ShaderBaker/ProgramBlobWriter.h"
#include "Tools/ShaderBaker/ShaderAssetWriter.h"
#include "Tools/ShaderBaker/ShaderBaker.h"

// A stored shader taken to its runtime form (read with its platform blob decompressed, sub-shaders, passes,
// state objects and variants built) against the LZ4 decode of its program blob alone, with the library
// directly. On the null device: variants are made, no GPU program is compiled.
namespace
{
const AuthoredShader& ShaderAssetBenchAuthored()
{
    for (const AuthoredShader& authored : GetAuthoredShaders())
    {
        if (std::strcmp(authored.fileName, "Diffuse") == 0)
            return authored;
    }
    return GetAuthoredShaders().front();
}

// The null device the render states are made on while the benchmark runs.
struct ShaderAssetBenchDevice
{
    ShaderAssetBenchDevice() { SetGfxDevice(&device); }
    ~ShaderAssetBenchDevice() { SetGfxDevice(nullptr); }
    NullGfxDevice device;
};

void BM_ShaderAssetToRuntimeForm(benchmark::State& state)
{
    ShaderAssetBenchDevice device;
    const AuthoredShader& authored = ShaderAssetBenchAuthored();
    BakedShader baked;
    std::string error;
    if (!BakeShader(authored.description, authored.glsl, baked, error))
    {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state)
    {
        Shader shader(kMemShader);
        struct Reading
        {
            Shader& target;
            void Transfer(StreamReader& transfer) { target.TransferRead(transfer); }
        } reading{shader};
        ReadShaderRecord<StreamReader>(baked.object, reading);
        shader.AfterDataRead();
        shader.AwakeFromLoad(0);
        benchmark::DoNotOptimize(shader.GetIntShader());
        shader.CleanupBeforeDestroy();
    }
}
BENCHMARK(BM_ShaderAssetToRuntimeForm)->Unit(benchmark::kMicrosecond);

void BM_ShaderAssetBlobLz4DecodeOnly(benchmark::State& state)
{
    const AuthoredShader& authored = ShaderAssetBenchAuthored();
    SerializedShader parsed;
    std::vector<uint8_t> blob;
    std::string error;
    if (!BakeShaderParsedForm(authored.description, authored.glsl, parsed, blob, error))
    {
        state.SkipWithError(error.c_str());
        return;
    }
    const ShaderBlobTableDesc table = CompressShaderPlatformEntries({{9, blob}});
    std::vector<char> out(blob.size());
    for (auto _ : state)
    {
        const int decoded =
            LZ4_decompress_safe(reinterpret_cast<const char*>(table.compressedBlob.data()), out.data(),
                                static_cast<int>(table.compressedLengths[0]), static_cast<int>(out.size()));
        benchmark::DoNotOptimize(decoded);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_ShaderAssetBlobLz4DecodeOnly)->Unit(benchmark::kMicrosecond);
} // namespace
