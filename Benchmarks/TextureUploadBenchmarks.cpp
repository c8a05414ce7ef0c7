// A Texture2D's upload through the OpenGL ES device (Mesa's software rasteriser) in RGBA32 and in RGB24,
// beside glTexImage2D of the same bytes called directly. "bytes_per_second" counts the texture's own pixel
// bytes; every upload is finished before the next, so the figures include the driver's copy.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "Benchmarks/GLESBenchDevice.h"
#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/Graphics/SharedTextureData.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/ObjectRegistry.h"

namespace
{
constexpr int kUploadBenchSize = 512;

// The GL context and the device on top of it, shared by both upload benchmarks. The device stays
// null when no context could be made.
struct TextureUploadBenchContext
{
    std::unique_ptr<osshim::GLContext> context;
    GfxDeviceGLES* device = nullptr;

    TextureUploadBenchContext()
    {
        EnsureAllTypesInitialized();
        context = glesbench::CreateSoftwareContext(3);
        if (context != nullptr)
            device = static_cast<GfxDeviceGLES*>(glesbench::CreateDevice(context.get()));
    }
};

// The static is built once, so a failed set-up isn't tried again and later cases are skipped too.
// Callers must return on null.
GfxDeviceGLES* GetTextureUploadBenchDevice(benchmark::State& state)
{
    static TextureUploadBenchContext s_Context;
    if (s_Context.device == nullptr)
        state.SkipWithError(("no OpenGL ES device: " + osshim::LastGLContextError()).c_str());
    return s_Context.device;
}

// Gives both benchmarks the same bytes for a format. i * 13 repeats every 256 bytes and i >> 9
// shifts it by one every 512: byte 512 is 6656 + 1, stored as 1.
void FillUploadBenchPixels(SharedTextureData& image)
{
    uint8_t* bytes = image.GetBytes();
    for (size_t i = 0; i < image.GetByteCount(); ++i)
        bytes[i] = static_cast<uint8_t>(i * 13 + (i >> 9));
}

// state.range(0): the texture format.
void BM_TextureUploadTexture2D(benchmark::State& state)
{
    GfxDeviceGLES* device = GetTextureUploadBenchDevice(state);
    if (device == nullptr)
        return;
    const int format = static_cast<int>(state.range(0));
    auto* texture =
        static_cast<Texture2D*>(Object::AssignNewInstanceID(VANTO_NEW(Texture2D, kMemDefault)(kMemDefault)));
    texture->InitTexture(kUploadBenchSize, kUploadBenchSize, format);
    FillUploadBenchPixels(*texture->GetImage());
    for (auto _ : state)
    {
        texture->UploadTexture();
        device->Finish();
    }
    // 1048576 bytes per upload in RGBA32 and 786432 in RGB24.
    state.SetBytesProcessed(int64_t(state.iterations()) * kUploadBenchSize * kUploadBenchSize *
                            GetBytesPerPixelOfFormat(format));
    DestroyAndFreeObject(texture);
    device->InvalidateState();
}
BENCHMARK(BM_TextureUploadTexture2D)->Arg(kTexFormatRGBA32)->Arg(kTexFormatRGB24);

// Shares the device's context but calls GL behind its back, so whatever state the device remembers
// is stale until InvalidateState at the end.
void BM_TextureUploadDirectGL(benchmark::State& state)
{
    GfxDeviceGLES* device = GetTextureUploadBenchDevice(state);
    if (device == nullptr)
        return;
    const int format = static_cast<int>(state.range(0));
    const GLESEntryPoints& gl = device->GetApi().gl;
    SharedTextureData pixels(kMemDefault, kUploadBenchSize, kUploadBenchSize, format,
                             kUploadBenchSize * kUploadBenchSize * GetBytesPerPixelOfFormat(format), 1, 1,
                             SharedTextureData::kAllocate);
    FillUploadBenchPixels(pixels);
    // Anything but RGB24 is described to GL as RGBA with 8 bits per channel, so another format in
    // the Arg list needs its own mapping here.
    const GLenum layout = format == kTexFormatRGB24 ? GL_RGB : GL_RGBA;
    const GLint internal = format == kTexFormatRGB24 ? GL_RGB8 : GL_RGBA8;
    GLuint name = 0;
    gl.glGenTextures(1, &name);
    gl.glActiveTexture(GL_TEXTURE0);
    gl.glBindTexture(GL_TEXTURE_2D, name);
    // Rows are tightly packed. A 512-pixel RGB24 row is 1536 bytes and would also meet GL's
    // default alignment of 4, but a width of 511 gives 1533 and would not.
    gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (auto _ : state)
    {
        gl.glTexImage2D(GL_TEXTURE_2D, 0, internal, kUploadBenchSize, kUploadBenchSize, 0, layout, GL_UNSIGNED_BYTE,
                        pixels.GetBytes());
        // Waits for the upload, as Finish does in the other benchmark, so that both time completed
        // work.
        gl.glFinish();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kUploadBenchSize * kUploadBenchSize *
                            GetBytesPerPixelOfFormat(format));
    gl.glDeleteTextures(1, &name);
    // Deleting the bound texture resets its binding to 0, so this has to come after the deletion.
    device->InvalidateState();
}
BENCHMARK(BM_TextureUploadDirectGL)->Arg(kTexFormatRGBA32)->Arg(kTexFormatRGB24);
} // namespace
