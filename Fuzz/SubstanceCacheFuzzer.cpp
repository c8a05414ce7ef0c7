// The procedural-material output cache's file reader: the input as one whole "%u.cache" file. A decoded file's
// pixels are read to their last byte, as an upload of them would.

#include <cstddef>
#include <cstdint>

#include "Fuzz/FuzzEngine.h"
#include "Runtime/Shaders/ProceduralMaterial/SubstanceOutputCache.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    InitializeEngineForFuzzing();
    return 0;
}

namespace
{
volatile uint8_t s_PixelSink;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    GeneratedTexture texture;
    if (SubstanceOutputCache::DecodeFile(data, size, texture))
    {
        uint8_t sum = 0;
        for (uint32_t i = 0; i < texture.byteCount; ++i)
            sum = static_cast<uint8_t>(sum + texture.pixels[i]);
        s_PixelSink = sum;
    }
    FreeGeneratedPixels(texture);
    return 0;
}
