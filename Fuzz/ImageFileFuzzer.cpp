// Reads the input as an image file: LoadImage into a texture (JPEG, PNG or the question mark for anything
// else), the two decoders straight into every pixel layout they write, and the loaded pixels encoded back
// to PNG and JPEG. Cut, damaged and oversized headers must fail inside the decoders.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Fuzz/FuzzEngine.h"
#include "Runtime/Core/Image/JpegCodec.h"
#include "Runtime/Core/Image/PngCodec.h"
#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/Texture2DImageFile.h"
#include "Runtime/Objects/ObjectRegistry.h"

namespace
{
// Larger images are skipped so that a header alone cannot ask for gigabytes.
constexpr int64_t kImageFileFuzzMaxPixels = 1 << 22;

template <class Decoder> void DecodeEveryLayout(const uint8_t* data, size_t size)
{
    static constexpr int kFormats[] = {kTexFormatRGB24, kTexFormatRGBA32, kTexFormatARGB32, kTexFormatBGR24,
                                       kTexFormatBGRA32};
    for (int format : kFormats)
    {
        MemoryImageReader reader = {data, size};
        Decoder decoder;
        decoder.Open(&reader, MemoryImageReader::Read);
        const int64_t pixels = static_cast<int64_t>(decoder.GetWidth()) * decoder.GetHeight();
        if (decoder.IsFailed() || pixels == 0 || pixels > kImageFileFuzzMaxPixels)
            return;
        const int rowBytes = decoder.GetWidth() * GetBytesPerPixelOfFormat(format);
        std::vector<uint8_t> destination(static_cast<size_t>(rowBytes) * decoder.GetHeight());
        decoder.Decode(destination.data(), rowBytes, (format & 1) != 0, format);
    }
}

bool FitsImageFileFuzzLimit(const uint8_t* data, size_t size)
{
    MemoryImageReader reader = {data, size};
    int64_t pixels = 0;
    if (size != 0 && data[0] == 0xFF)
    {
        JpegDecoder decoder;
        decoder.Open(&reader, MemoryImageReader::Read);
        pixels = static_cast<int64_t>(decoder.GetWidth()) * decoder.GetHeight();
    }
    else if (size != 0 && data[0] == 0x89)
    {
        PngDecoder decoder;
        decoder.Open(&reader, MemoryImageReader::Read);
        pixels = static_cast<int64_t>(decoder.GetWidth()) * decoder.GetHeight();
    }
    return pixels <= kImageFileFuzzMaxPixels;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    InitializeEngineForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    DecodeEveryLayout<JpegDecoder>(data, size);
    DecodeEveryLayout<PngDecoder>(data, size);
    if (!FitsImageFileFuzzLimit(data, size))
        return 0;

    auto* texture = static_cast<Texture2D*>(Object::AssignNewInstanceID(VANTO_NEW(Texture2D, kMemTest)(kMemTest)));
    if (LoadImageIntoTexture(*texture, data, size, 0, false))
    {
        dynamic_array<uint8_t> encoded(kMemTempAlloc);
        texture->EncodeToPNG(encoded);
        encoded.clear();
        texture->EncodeTo(1, encoded, 50);
    }
    DestroyAndFreeObject(texture);
    return 0;
}
