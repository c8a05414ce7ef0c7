// PNG and JPEG throughput (MB/s of decoded pixels) through the engine's decoders and encoders beside the
// libraries called directly: libpng's simplified reader, libpng's writer with the engine's settings
// (compression level 1, default filters) and with the library's defaults, and libjpeg-turbo's TurboJPEG calls.
#include <benchmark/benchmark.h>
#include <png.h>
#include <turbojpeg.h>

#include <cstdint>
#include <vector>

#include "Runtime/Core/Image/ImageReference.h"
#include "Runtime/Core/Image/JpegCodec.h"
#include "Runtime/Core/Image/PngCodec.h"
#include "Runtime/Core/Image/TextureFormat.h"

namespace
{
// Times PNG and JPEG decoding and encoding of a generated 512 by 512 picture, with an engine run
// beside a library run on the same input. CodecBenchPixels makes the pixels; the decode runs first
// turn them into a file with the engine's encoder, outside the timed loop, and the encode runs
// take them as they are. Every run reports its rate through SetCodecBytes, so the figures compare
// directly.
constexpr int kCodecBenchWidth = 512;
constexpr int kCodecBenchHeight = 512;

// A photograph-like picture: smooth gradients with some texture, so both codecs do real work.
std::vector<uint8_t> CodecBenchPixels(int channels)
{
    std::vector<uint8_t> pixels(static_cast<size_t>(kCodecBenchWidth) * kCodecBenchHeight * channels);
    uint32_t noise = 1;
    for (int y = 0; y < kCodecBenchHeight; ++y)
        for (int x = 0; x < kCodecBenchWidth; ++x)
            for (int c = 0; c < channels; ++c)
            {
                // The seed is fixed and the unsigned arithmetic wraps, so every run sees the same
                // picture. The step is taken for alpha too, so the 3 and 4 channel pictures carry
                // different noise.
                noise = noise * 1664525u + 1013904223u;
                // The top three bits of the noise add 0 to 7 to a ramp whose slope differs by
                // channel. The ramp passes 255 and wraps in the cast below: x = y = 300 gives 1200
                // / 4 = 300 in channel 0, stored as 44 when the noise adds 0.
                const int value = (x * (c + 1) + y * (3 - c)) / 4 + static_cast<int>(noise >> 29);
                // Rows are packed without padding, so callers use width * channels as the stride.
                pixels[(static_cast<size_t>(y) * kCodecBenchWidth + x) * channels + c] =
                    static_cast<uint8_t>(c == 3 ? 255 : value);
            }
    return pixels;
}

std::vector<uint8_t> CodecBenchPng()
{
    std::vector<uint8_t> pixels = CodecBenchPixels(4);
    dynamic_array<uint8_t> file(kMemTempAlloc);
    EncodeImageToPNG(
        ImageReference(kCodecBenchWidth, kCodecBenchHeight, kCodecBenchWidth * 4, kTexFormatRGBA32, pixels.data()),
        file);
    return std::vector<uint8_t>(file.data(), file.data() + file.size());
}

std::vector<uint8_t> CodecBenchJpeg()
{
    std::vector<uint8_t> pixels = CodecBenchPixels(3);
    dynamic_array<uint8_t> file(kMemTempAlloc);
    EncodeImageToJPG(
        ImageReference(kCodecBenchWidth, kCodecBenchHeight, kCodecBenchWidth * 3, kTexFormatRGB24, pixels.data()), file,
        85);
    return std::vector<uint8_t>(file.data(), file.data() + file.size());
}

void SetCodecBytes(benchmark::State& state, int channels)
{
    // Counts raw pixels, not file bytes: 512 * 512 * 4 = 1,048,576 bytes an iteration for RGBA and
    // 786,432 for RGB. It needs the final iteration count, so it is called after the loop.
    state.SetBytesProcessed(state.iterations() * int64_t{kCodecBenchWidth} * kCodecBenchHeight * channels);
}

void BM_PngDecodeEngine(benchmark::State& state)
{
    const std::vector<uint8_t> file = CodecBenchPng();
    std::vector<uint8_t> pixels(static_cast<size_t>(kCodecBenchWidth) * kCodecBenchHeight * 4);
    for (auto _ : state)
    {
        // The reader and decoder are made afresh each time, so opening the file is timed along
        // with decoding.
        MemoryImageReader reader = {file.data(), file.size()};
        PngDecoder decoder;
        decoder.Open(&reader, MemoryImageReader::Read);
        decoder.Decode(pixels.data(), kCodecBenchWidth * 4, true, kTexFormatRGBA32);
        benchmark::DoNotOptimize(pixels.data());
    }
    SetCodecBytes(state, 4);
}

void BM_PngDecodeLibpng(benchmark::State& state)
{
    const std::vector<uint8_t> file = CodecBenchPng();
    std::vector<uint8_t> pixels(static_cast<size_t>(kCodecBenchWidth) * kCodecBenchHeight * 4);
    for (auto _ : state)
    {
        png_image image = {};
        image.version = PNG_IMAGE_VERSION;
        png_image_begin_read_from_memory(&image, file.data(), file.size());
        // The begin call fills image.format from the file's header, so the wanted format has to be
        // set after it and before the finish call.
        image.format = PNG_FORMAT_RGBA;
        // The stride is counted in components, here 512 * 4 = 2048 bytes, and its minus sign
        // stores the picture bottom row first. This call also releases what the begin call
        // allocated.
        png_image_finish_read(&image, nullptr, pixels.data(), -kCodecBenchWidth * 4, nullptr);
        benchmark::DoNotOptimize(pixels.data());
    }
    SetCodecBytes(state, 4);
}

void BM_JpegDecodeEngine(benchmark::State& state)
{
    const std::vector<uint8_t> file = CodecBenchJpeg();
    std::vector<uint8_t> pixels(static_cast<size_t>(kCodecBenchWidth) * kCodecBenchHeight * 3);
    for (auto _ : state)
    {
        MemoryImageReader reader = {file.data(), file.size()};
        JpegDecoder decoder;
        decoder.Open(&reader, MemoryImageReader::Read);
        decoder.Decode(pixels.data(), kCodecBenchWidth * 3, true, kTexFormatRGB24);
        benchmark::DoNotOptimize(pixels.data());
    }
    SetCodecBytes(state, 3);
}

void BM_JpegDecodeTurboJpeg(benchmark::State& state)
{
    const std::vector<uint8_t> file = CodecBenchJpeg();
    std::vector<uint8_t> pixels(static_cast<size_t>(kCodecBenchWidth) * kCodecBenchHeight * 3);
    // One handle serves all iterations, while the engine's JpegDecoder is built anew in each.
    tjhandle handle = tjInitDecompress();
    for (auto _ : state)
    {
        tjDecompress2(handle, file.data(), file.size(), pixels.data(), kCodecBenchWidth, 0, kCodecBenchHeight, TJPF_RGB,
                      TJFLAG_BOTTOMUP);
        benchmark::DoNotOptimize(pixels.data());
    }
    tjDestroy(handle);
    SetCodecBytes(state, 3);
}

void BM_PngEncodeEngine(benchmark::State& state)
{
    std::vector<uint8_t> pixels = CodecBenchPixels(4);
    const ImageReference view(kCodecBenchWidth, kCodecBenchHeight, kCodecBenchWidth * 4, kTexFormatRGBA32,
                              pixels.data());
    size_t fileBytes = 0;
    for (auto _ : state)
    {
        dynamic_array<uint8_t> file(kMemTempAlloc);
        EncodeImageToPNG(view, file);
        benchmark::DoNotOptimize(file.data());
        // The array ends with the iteration, so its size is saved for the file_bytes counter,
        // which BM_PngEncodeLibpng reports too.
        fileBytes = file.size();
    }
    state.counters["file_bytes"] = static_cast<double>(fileBytes);
    SetCodecBytes(state, 4);
}

void AppendPngBytes(png_structp png, png_bytep data, size_t length)
{
    auto* file = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    file->insert(file->end(), data, data + length);
}

// libpng's writer on its own: RGBA rows into a byte vector at `level` (-1: the library's default).
void WritePngDirect(const std::vector<uint8_t>& pixels, std::vector<uint8_t>& file, int level)
{
    file.clear();
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // On an error libpng jumps back here with a nonzero value, which skips the rest of the writing
    // and goes on to the cleanup below.
    if (setjmp(png_jmpbuf(png)) == 0)
    {
        png_set_write_fn(png, &file, &AppendPngBytes, nullptr);
        if (level >= 0)
            png_set_compression_level(png, level);
        png_set_IHDR(png, info, kCodecBenchWidth, kCodecBenchHeight, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        // PNG stores the top row first and the buffer is taken as bottom row first, so rows go out
        // in reverse: the first one written starts at byte 511 * 2048 = 1,046,528.
        for (int y = kCodecBenchHeight - 1; y >= 0; --y)
            png_write_row(png, pixels.data() + static_cast<size_t>(y) * kCodecBenchWidth * 4);
        png_write_end(png, info);
    }
    png_destroy_write_struct(&png, &info);
}

// state.range(0): the compression level, -1 for the library's default.
void BM_PngEncodeLibpng(benchmark::State& state)
{
    const std::vector<uint8_t> pixels = CodecBenchPixels(4);
    std::vector<uint8_t> file;
    // Room for 1,310,720 bytes, more than the 1,048,576 of raw pixels. WritePngDirect clears the
    // vector but keeps its capacity, so later iterations reuse the memory.
    file.reserve(static_cast<size_t>(kCodecBenchWidth) * kCodecBenchHeight * 5);
    for (auto _ : state)
    {
        WritePngDirect(pixels, file, static_cast<int>(state.range(0)));
        benchmark::DoNotOptimize(file.data());
    }
    state.counters["file_bytes"] = static_cast<double>(file.size());
    SetCodecBytes(state, 4);
}

void BM_JpegEncodeEngine(benchmark::State& state)
{
    std::vector<uint8_t> pixels = CodecBenchPixels(3);
    const ImageReference view(kCodecBenchWidth, kCodecBenchHeight, kCodecBenchWidth * 3, kTexFormatRGB24,
                              pixels.data());
    for (auto _ : state)
    {
        dynamic_array<uint8_t> file(kMemTempAlloc);
        EncodeImageToJPG(view, file, 85);
        benchmark::DoNotOptimize(file.data());
    }
    SetCodecBytes(state, 3);
}

void BM_JpegEncodeTurboJpeg(benchmark::State& state)
{
    const std::vector<uint8_t> pixels = CodecBenchPixels(3);
    tjhandle handle = tjInitCompress();
    for (auto _ : state)
    {
        // A null buffer makes TurboJPEG allocate the output, so each iteration pays for that and
        // must hand the buffer back through tjFree.
        unsigned char* file = nullptr;
        unsigned long size = 0;
        tjCompress2(handle, pixels.data(), kCodecBenchWidth, 0, kCodecBenchHeight, TJPF_RGB, &file, &size, TJSAMP_420,
                    85, TJFLAG_BOTTOMUP);
        benchmark::DoNotOptimize(file);
        tjFree(file);
    }
    tjDestroy(handle);
    SetCodecBytes(state, 3);
}
} // namespace

BENCHMARK(BM_PngDecodeEngine);
BENCHMARK(BM_PngDecodeLibpng);
BENCHMARK(BM_JpegDecodeEngine);
BENCHMARK(BM_JpegDecodeTurboJpeg);
BENCHMARK(BM_PngEncodeEngine);
// Two runs: 1 is passed to png_set_compression_level, and -1 skips that call.
BENCHMARK(BM_PngEncodeLibpng)->Arg(1)->Arg(-1);
BENCHMARK(BM_JpegEncodeEngine);
BENCHMARK(BM_JpegEncodeTurboJpeg);
