// The phone GPU back-end's texture upload over the input: a header of kind, format, width, height, depth or slice
// count, mip count, colour space and whether the device samples ASTC, then the texture bytes. Uploads decode,
// convert and copy every slice, level and layer into the stand-in's storage, and must stay inside the input and the
// textures whatever the header claims; an upload of a shape the identifier already has goes into its texture again.
#include <cstddef>
#include <cstdint>

#include "Fuzz/FuzzEngine.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/Metal/TextureMetal.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Shims/GPU/GPUDevice.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    InitializeEngineForFuzzing();
    TextureIdMap::Create();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    constexpr size_t kHeader = 8;
    if (size < kHeader)
        return 0;
    static GPUDevice device;
    GraphicsCaps& caps = GetGraphicsCaps();
    for (int format = 48; format <= 59; ++format)
        caps.supportsTextureFormat[format] = (data[7] & 1) != 0;
    for (int format :
         {1, 2, 3, 4, 5, 6, 7, 8, 13, 14, 15, 16, 17, 18, 19, 20, 30, 31, 32, 33, 41, 42, 43, 44, 45, 46, 47})
        caps.supportsTextureFormat[format] = true;
    caps.supportsCubeArrayTextures = (data[7] & 2) != 0;

    const int kind = 2 + data[0] % 5;
    const int format = data[1] % 62;
    const int width = 1 + data[2] % 64;
    const int height = 1 + data[3] % 64;
    const int depth = 1 + data[4] % 12;
    const int mipCount = data[5] % 12;
    const int colorSpace = data[6] & 1;
    const uint8_t* bytes = data + kHeader;
    const size_t length = size - kHeader;
    const size_t sliceStride = kind == 2 || kind == 3 ? length : length / static_cast<size_t>(kind == 4 ? 6 : depth);
    constexpr TextureID kTexture = 77;
    for (int pass = 0; pass < 2; ++pass)
        UploadMetalTexture(&device, kTexture, kind, format, bytes, length, sliceStride, width, height, depth, mipCount,
                           colorSpace);
    UnregisterMetalTexture(kTexture);
    return 0;
}
