// Decode throughput (output MB/s) of the texture decoders and image conversions beside what a user would
// otherwise call: the reference ASTC library alone, and a memcpy of the output size for ETC, PVRTC, conversion
// and mipmaps (the floor no decoder can beat).
#include <astcenc.h>
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "Runtime/Core/Image/Image.h"
#include "Runtime/Core/Image/ImageBlit.h"
#include "Runtime/Core/Image/TextureDecompression.h"
#include "Runtime/Core/Image/TextureFormat.h"

namespace
{
constexpr int kEdge = 256;
// One RGBA32 level: 256 * 256 * 4 = 262144 bytes. The benchmarks below count this amount per
// iteration however large their input is, so their rates compare directly.
constexpr int64_t kOutputBytes = int64_t{kEdge} * kEdge * 4;

// The seed is the format, so a format gets the same bytes in every run and in both decoders: the
// ASTC 8x8 case of the reference library decodes exactly the blocks that DecompressTextureLevel
// gets. Each draw is 32 bits wide and the cast keeps its low eight.
std::vector<uint8_t> RandomBenchBlocks(int format)
{
    std::mt19937 random(static_cast<uint32_t>(format));
    std::vector<uint8_t> blocks(static_cast<size_t>(CalculateImageSize(kEdge, kEdge, format)));
    for (uint8_t& b : blocks)
        b = static_cast<uint8_t>(random());
    return blocks;
}

void BM_DecompressTextureLevel(benchmark::State& state)
{
    const int format = static_cast<int>(state.range(0));
    const std::vector<uint8_t> blocks = RandomBenchBlocks(format);
    std::vector<uint8_t> pixels(static_cast<size_t>(kOutputBytes));
    for (auto _ : state)
    {
        DecompressTextureLevel(format, kTexFormatRGBA32, kEdge, kEdge, blocks.data(), kEdge, kEdge, pixels.data());
        benchmark::DoNotOptimize(pixels.data());
    }
    state.SetBytesProcessed(state.iterations() * kOutputBytes);
}
BENCHMARK(BM_DecompressTextureLevel)
    ->Arg(kTexFormatPVRTC_RGBA2)
    ->Arg(kTexFormatPVRTC_RGBA4)
    ->Arg(kTexFormatETC_RGB4)
    ->Arg(kTexFormatETC2_RGB)
    ->Arg(kTexFormatETC2_RGBA1)
    ->Arg(kTexFormatETC2_RGBA8)
    ->Arg(kTexFormatASTC_RGBA_4x4)
    ->Arg(kTexFormatASTC_RGBA_8x8)
    ->Arg(kTexFormatASTC_RGBA_12x12);

// The reference library with a context made once, decoding straight into the output.
void BM_AstcencDecompressImage(benchmark::State& state)
{
    const int format = static_cast<int>(state.range(0));
    const unsigned edge = static_cast<unsigned>(GetASTCBlockEdge(format));
    const std::vector<uint8_t> blocks = RandomBenchBlocks(format);
    std::vector<uint8_t> pixels(static_cast<size_t>(kOutputBytes));
    astcenc_config config;
    astcenc_context* context = nullptr;
    // The LDR profile goes with the 8-bit output, and the decompress-only flag spares the context
    // what compression would need. The block footprint is fixed here, so another ASTC format needs
    // another context.
    astcenc_config_init(ASTCENC_PRF_LDR, edge, edge, 1, ASTCENC_PRE_FASTEST, ASTCENC_FLG_DECOMPRESS_ONLY, &config);
    astcenc_context_alloc(&config, 1, &context);
    // The library takes one pointer per depth slice; a 2D image has a single slice.
    void* slices[1] = {pixels.data()};
    astcenc_image image = {kEdge, kEdge, 1, ASTCENC_TYPE_U8, slices};
    const astcenc_swizzle identity = {ASTCENC_SWZ_R, ASTCENC_SWZ_G, ASTCENC_SWZ_B, ASTCENC_SWZ_A};
    for (auto _ : state)
    {
        astcenc_decompress_image(context, blocks.data(), blocks.size(), &image, &identity, 0);
        // Readies the shared context for the next image; it belongs to the per-image cost and so
        // stays inside the loop.
        astcenc_decompress_reset(context);
        benchmark::DoNotOptimize(pixels.data());
    }
    astcenc_context_free(context);
    state.SetBytesProcessed(state.iterations() * kOutputBytes);
}
BENCHMARK(BM_AstcencDecompressImage)
    ->Arg(kTexFormatASTC_RGBA_4x4)
    ->Arg(kTexFormatASTC_RGBA_8x8)
    ->Arg(kTexFormatASTC_RGBA_12x12);

void BM_MemcpyOfTheOutput(benchmark::State& state)
{
    // Both vectors are filled on construction, so their pages are already mapped when timing
    // starts.
    std::vector<uint8_t> from(static_cast<size_t>(kOutputBytes), 1), to(static_cast<size_t>(kOutputBytes));
    for (auto _ : state)
    {
        std::memcpy(to.data(), from.data(), to.size());
        benchmark::DoNotOptimize(to.data());
        // Makes the compiler treat the copied bytes as read, so it can't drop a copy that the next
        // iteration overwrites.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kOutputBytes);
}
BENCHMARK(BM_MemcpyOfTheOutput);

// Conversion into RGBA32 from another byte order and from 565.
void BM_ConvertToRGBA32(benchmark::State& state)
{
    const int format = static_cast<int>(state.range(0));
    Image source(kEdge, kEdge, format);
    // One byte pattern serves all source formats. As RGBAFloat each channel reads 0x5A5A5A5A,
    // about 1.5e16: finite, but far above the 0 to 1 range.
    std::memset(source.GetImageData(), 0x5A, static_cast<size_t>(source.GetRowBytes()) * kEdge);
    Image destination(kEdge, kEdge, kTexFormatRGBA32);
    for (auto _ : state)
    {
        destination.BlitImage(source);
        benchmark::DoNotOptimize(destination.GetImageData());
    }
    state.SetBytesProcessed(state.iterations() * kOutputBytes);
}
BENCHMARK(BM_ConvertToRGBA32)->Arg(kTexFormatARGB32)->Arg(kTexFormatRGB565)->Arg(kTexFormatRGBAFloat);

// A whole mip chain of an RGBA32 level; bytes are those of level 0.
void BM_CreateMipMap(benchmark::State& state)
{
    // Holds level 0 and, behind it, room for the smaller levels that are built in place. From 256
    // down to 1 that makes nine levels and 87381 pixels, a third more than level 0 alone.
    std::vector<uint8_t> data(static_cast<size_t>(CalculateImageMipMapSize(kEdge, kEdge, kTexFormatRGBA32)), 0x3C);
    for (auto _ : state)
    {
        CreateMipMap(data.data(), kEdge, kEdge, 1, kTexFormatRGBA32);
        benchmark::DoNotOptimize(data.data());
    }
    state.SetBytesProcessed(state.iterations() * kOutputBytes);
}
BENCHMARK(BM_CreateMipMap);
} // namespace
