/*
 * Measures texture streaming and atlas packing, each beside a simpler way to the same result. Two
 * function-local statics hold the shared state and are built on first use: one owns the device, a
 * temporary file and the texture IDs, the other the source textures and a single atlas. The
 * streamed and the synchronous case read the same file into the same IDs, after a check that the
 * device exists. The grid case sets the atlas up again in each iteration, so it doesn't depend on
 * what packing left there.
 */
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "Benchmarks/GLESBenchDevice.h"
#include "Runtime/Core/Image/ImageReference.h"
#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Files/AsyncReadManager.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/AsyncUploadManager.h"
#include "Runtime/Graphics/SharedTextureData.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureAtlas.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/ObjectRegistry.h"

// Streamed textures read in the background and uploaded in time slices of 1, 2 and 4 ms against reading
// the same bytes and uploading them at once; and packing 256 textures into an atlas against placing them
// in a fixed grid with the same copies.
namespace
{
constexpr int kTextureCount = 16;
constexpr int kEdge = 256;
// 256 * 256 * 4 = 262144 bytes, so the sixteen textures make a file of 4 MiB.
constexpr size_t kTextureBytes = size_t{kEdge} * kEdge * 4;

struct StreamingBench
{
    // Declared first and therefore destroyed last, after the destructor's body has stopped the
    // managers that use the device.
    glesbench::SoftwareDevice gles;
    std::string path;
    std::vector<TextureID> textures;

    StreamingBench()
    {
        if (gles.device == nullptr)
            return;
        // The process ID keeps two benchmark runs at the same time from writing or removing each
        // other's file.
        path = (std::filesystem::temp_directory_path() / ("vanto-stream-bench-" + std::to_string(getpid()) + ".resS"))
                   .string();
        std::vector<uint8_t> bytes(kTextureBytes * kTextureCount);
        // i * 13 repeats every 256 bytes; the second term shifts the pattern by one every 4096
        // bytes. Byte 0 is 0, and byte 4096 is 53248 + 1, which the cast cuts to 1.
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<uint8_t>(i * 13 + i / 4096);
        FILE* file = std::fopen(path.c_str(), "wb");
        if (file == nullptr)
            return;
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
        // The read manager is global and may already exist. It has to be there before uploads are
        // queued, and madeReader records whether it is this object's to destroy.
        if (GetAsyncReadManagerPtr() == nullptr)
        {
            CreateAsyncReadManager();
            madeReader = true;
        }
        CreateAsyncUploadManager();
        for (int i = 0; i < kTextureCount; ++i)
            textures.push_back(gles.device->AllocTextureID());
    }
    // The upload manager and the reader stop before the device they feed goes.
    ~StreamingBench()
    {
        if (GetAsyncUploadManager() != nullptr)
            DestroyAsyncUploadManager();
        if (madeReader)
            DestroyAsyncReadManager();
        if (!path.empty())
            std::filesystem::remove(path);
    }
    // Its initialiser runs before the constructor's body, so it is false even when the constructor
    // returns early.
    bool madeReader = false;
};

// Built by the first caller and destroyed at program exit, so the device, file and texture IDs
// outlive all iterations.
StreamingBench& GetStreamingBench()
{
    static StreamingBench s_Bench;
    return s_Bench;
}

// On false the device is null, and callers must return before they dereference it. The case is
// then reported as skipped with the context's error.
bool StreamingBenchReady(benchmark::State& state)
{
    if (GetStreamingBench().gles.device != nullptr && !GetStreamingBench().path.empty())
        return true;
    state.SkipWithError(("no OpenGL ES device: " + osshim::LastGLContextError()).c_str());
    return false;
}

// All sixteen textures queued, then steps of the given time slice (each waiting for the oldest read, as a
// frame's worth of other work would) until all are on the device. "steps" is how many frames that took.
void BM_StreamedTextureUpload(benchmark::State& state)
{
    if (!StreamingBenchReady(state))
        return;
    StreamingBench& bench = GetStreamingBench();
    GfxDeviceGLES& device = *bench.gles.device;
    AsyncUploadManager& manager = *GetAsyncUploadManager();
    const int timeSlice = static_cast<int>(state.range(0));
    int64_t steps = 0;
    for (auto _ : state)
    {
        std::vector<AsyncUploadFence> fences;
        for (int i = 0; i < kTextureCount; ++i)
        {
            AsyncUploadCommand& command = *manager.AcquireCommand();
            command.textureID = bench.textures[static_cast<size_t>(i)];
            command.imageSize = kTextureBytes;
            command.imageCount = 1;
            command.gpuWidth = kEdge;
            command.gpuHeight = kEdge;
            command.format = kTexFormatRGBA32;
            command.mipCount = 1;
            command.dimension = 2;
            command.filterMode = 1;
            // Textures lie back to back in the file: number 3 starts at 786432. The last offset,
            // 3932160, fits easily in the 32-bit field.
            command.fileOffset = static_cast<uint32_t>(kTextureBytes * static_cast<size_t>(i));
            // Points into the static bench's string, which doesn't change after construction, so
            // the pointer stays valid while background reads run.
            command.filePath = bench.path.c_str();
            fences.push_back(manager.QueueCommand(command));
        }
        // The batch counts as finished once the command queued last is done. fences.back() needs
        // at least one texture.
        while (!AsyncUploadManager::IsCommandDone(fences.back().command, fences.back().fence))
        {
            device.AsyncResourceUpload(timeSlice, 4, 0);
            // Without this wait the loop would spin through steps while the disk is read, and
            // "steps" would count idle turns.
            manager.WaitForCurrentRead();
            ++steps;
        }
        // GL may defer work, so the iteration ends only when the uploads have really been carried
        // out; the synchronous case does the same.
        device.GetApi().gl.glFinish();
    }
    // One more step frees the ring, outside the timing.
    device.AsyncResourceUpload(timeSlice, 4, 0);
    // steps adds up over all iterations and kAvgIterations divides by their number: 24 steps in 3
    // iterations are reported as 8.
    state.counters["steps"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kAvgIterations);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kTextureBytes * kTextureCount));
}
BENCHMARK(BM_StreamedTextureUpload)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

// The same textures read from the file on this thread and uploaded at once.
void BM_SynchronousTextureLoad(benchmark::State& state)
{
    if (!StreamingBenchReady(state))
        return;
    StreamingBench& bench = GetStreamingBench();
    GfxDeviceGLES& device = *bench.gles.device;
    std::vector<uint8_t> pixels(kTextureBytes);
    for (auto _ : state)
    {
        // Opening and closing the file is part of the timed work, once per sixteen textures.
        FILE* file = std::fopen(bench.path.c_str(), "rb");
        for (int i = 0; i < kTextureCount && file != nullptr; ++i)
        {
            std::fseek(file, static_cast<long>(kTextureBytes * static_cast<size_t>(i)), SEEK_SET);
            if (std::fread(pixels.data(), 1, pixels.size(), file) != pixels.size())
                state.SkipWithError("short read");
            device.UploadTexture2D(bench.textures[static_cast<size_t>(i)], 2, pixels.data(), pixels.size(), kEdge,
                                   kEdge, kTexFormatRGBA32, 1, 1, 0, 0);
            device.SetTextureParams(bench.textures[static_cast<size_t>(i)], 2, 1, 0, 1, false, false, 0.0f, 1);
        }
        if (file != nullptr)
            std::fclose(file);
        device.GetApi().gl.glFinish();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kTextureBytes * kTextureCount));
}
BENCHMARK(BM_SynchronousTextureLoad)->Unit(benchmark::kMillisecond);

// 256 readable RGBA32 textures of sides 16 to 64, in a fixed mix.
struct AtlasBench
{
    std::vector<Texture2D*> textures;
    Texture2D* atlas = nullptr;

    AtlasBench()
    {
        EnsureAllTypesInitialized();
        // The atlas cases need sides of 2048. The limit is raised if it is lower and never
        // reduced, as a real device may have set a larger one.
        GetGraphicsCaps().maxTextureSize = std::max(GetGraphicsCaps().maxTextureSize, 2048);
        constexpr int kSides[] = {16, 24, 32, 48, 64};
        for (int i = 0; i < 256; ++i)
        {
            auto* texture =
                static_cast<Texture2D*>(Object::AssignNewInstanceID(VANTO_NEW(Texture2D, kMemDefault)(kMemDefault)));
            // The width changes with each texture and the height after every fifth, giving 25
            // shapes before the mix repeats. Texture 7 is 32 wide and 24 high. Together the 256
            // textures cover 341888 pixels, about 8% of a 2048² atlas.
            texture->InitTexture(kSides[i % 5], kSides[(i / 5) % 5], kTexFormatRGBA32);
            SharedTextureData& image = *texture->GetImage();
            for (size_t b = 0; b < image.GetByteCount(); ++b)
                image.GetBytes()[b] = static_cast<uint8_t>(b * 7 + static_cast<size_t>(i));
            textures.push_back(texture);
        }
        atlas = static_cast<Texture2D*>(Object::AssignNewInstanceID(VANTO_NEW(Texture2D, kMemDefault)(kMemDefault)));
    }
};

AtlasBench& GetAtlasBench()
{
    static AtlasBench s_Bench;
    return s_Bench;
}

void BM_PackTextures256(benchmark::State& state)
{
    AtlasBench& bench = GetAtlasBench();
    std::vector<Rectf> rectangles(bench.textures.size());
    for (auto _ : state)
    {
        if (!PackTextures(*bench.atlas, 2048, static_cast<int>(bench.textures.size()), bench.textures.data(),
                          rectangles.data(), 0, false, false))
            state.SkipWithError("packing failed");
        benchmark::DoNotOptimize(rectangles.data());
    }
    // The side left by packing, to be read beside the grid's fixed 2048.
    state.counters["atlasSide"] = bench.atlas->GetDataWidth();
}
BENCHMARK(BM_PackTextures256)->Unit(benchmark::kMicrosecond);

// The plain alternative: a 2048² atlas made afresh with each texture copied into its own 64² cell of a grid.
void BM_GridPlaceTextures256(benchmark::State& state)
{
    AtlasBench& bench = GetAtlasBench();
    std::vector<Rectf> rectangles(bench.textures.size());
    for (auto _ : state)
    {
        bench.atlas->InitTexture(2048, 2048, kTexFormatARGB32);
        SharedTextureData& image = *bench.atlas->GetImage();
        // Textures smaller than their cell leave gaps, which have to be cleared as they aren't
        // written below.
        std::memset(image.GetBytes(), 0, image.GetByteCount());
        ImageReference atlas(2048, 2048, 2048 * 4, kTexFormatARGB32, image.GetBytes());
        for (size_t i = 0; i < bench.textures.size(); ++i)
        {
            SharedTextureData& source = *bench.textures[i]->GetImage();
            // 32 cells of 64 fill the width of 2048, so 256 textures take 8 rows. Texture 33 goes
            // to x = 64, y = 64. The largest side is 64, so no texture reaches into its
            // neighbour's cell.
            const int x = static_cast<int>(i % 32) * 64;
            const int y = static_cast<int>(i / 32) * 64;
            ImageReference from(source.GetWidth(), source.GetHeight(), source.GetWidth() * 4, kTexFormatRGBA32,
                                source.GetBytes());
            // A view onto the atlas's own memory, so the blit writes straight into it. Source and
            // atlas differ in byte order, which makes this a converting copy.
            ImageReference place = atlas.ClipImage(x, y, source.GetWidth(), source.GetHeight());
            place.BlitImage(from, kImageBlitCopy);
            // Normalised to the atlas: texture 33 starts at 64 / 2048 = 0.03125 on both axes.
            rectangles[i] = Rectf(x / 2048.0f, y / 2048.0f, source.GetWidth() / 2048.0f, source.GetHeight() / 2048.0f);
        }
        benchmark::DoNotOptimize(rectangles.data());
    }
}
BENCHMARK(BM_GridPlaceTextures256)->Unit(benchmark::kMicrosecond);
} // namespace
