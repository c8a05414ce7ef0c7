// Reads the input as the stored form of a 3D texture, a 2D array, a cube array, a cubemap, a render texture or a 2D
// texture, through the stream reader, the byte-swapping one or the type-tree-checked one (under the class's own
// tree), then uploads, rebuilds mipmaps, writes pixels and extracts level 0, all of which must stay inside the block
// read (and end: a loop over images that the bytes do not hold must not run); a render texture is created from the
// description read and released.
//
// Input: a class byte (0 Texture3D, 1 Texture2DArray, 2 CubemapArray, 3 Cubemap, 4 RenderTexture, 5 Texture2D), a
// reader byte (0 stream, 1 swapped stream, 2 checked, 3 checked big-endian), then the stored bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "Fuzz/FuzzEngine.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Image/Image.h"
#include "Runtime/Core/Math/ColorRGBAf.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Cubemap.h"
#include "Runtime/Graphics/CubemapArray.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/Texture2DArray.h"
#include "Runtime/Graphics/Texture3D.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/StreamReader.h"
#include "Runtime/Serialize/SwappedStreamReader.h"
#include "Runtime/Serialize/TransferFlags.h"
#include "Runtime/Serialize/TypeTreeGenerator.h"
#include "Runtime/Serialize/TypeTreeSafeReader.h"

namespace
{
// Reads every byte an upload hands over, so that a size beyond the block shows under the sanitizer.
class TextureLayoutTouchingDevice : public NullGfxDevice
{
public:
    void UploadTexture3D(TextureID, const void* data, size_t dataSize, int, int, int, int, int, unsigned) override
    {
        Touch(data, dataSize);
    }
    void UploadTexture2DArray(TextureID, const void* data, size_t dataSize, size_t, int, int, int, int, int, unsigned,
                              int) override
    {
        Touch(data, dataSize);
    }
    void UploadTextureCubeArray(TextureID, const void* data, size_t dataSize, size_t, int, int, int, int, int, unsigned,
                                int) override
    {
        Touch(data, dataSize);
    }
    void UploadTextureCube(TextureID, const void* data, size_t dataSize, size_t, int, int, int, unsigned, int,
                           int) override
    {
        Touch(data, dataSize);
    }

    volatile uint8_t sum = 0;

private:
    void Touch(const void* data, size_t size)
    {
        const auto* bytes = static_cast<const uint8_t*>(data);
        for (size_t i = 0; bytes != nullptr && i < size; ++i)
            sum = static_cast<uint8_t>(sum + bytes[i]);
    }
};

Texture* MakeLayoutTexture(uint8_t kind)
{
    switch (kind % 6)
    {
    case 5:
        return VANTO_NEW(Texture2D, kMemBaseObject)(kMemBaseObject);
    case 4:
        return VANTO_NEW(RenderTexture, kMemBaseObject)(kMemBaseObject);
    case 0:
        return VANTO_NEW(Texture3D, kMemBaseObject)(kMemBaseObject);
    case 1:
        return VANTO_NEW(Texture2DArray, kMemBaseObject)(kMemBaseObject);
    case 2:
        return VANTO_NEW(CubemapArray, kMemBaseObject)(kMemBaseObject);
    default:
        return VANTO_NEW(Cubemap, kMemBaseObject)(kMemBaseObject);
    }
}

void ReadLayout(Texture& texture, uint8_t readerKind, const dynamic_array<uint8_t>& bytes)
{
    MemoryCacheReader cache(bytes);
    switch (readerKind % 4)
    {
    case 0:
    {
        StreamReader reader(0x101, kMemSerialization);
        reader.GetCachedReader().InitRead(cache, 0, bytes.size());
        texture.TransferRead(reader);
        reader.GetCachedReader().End();
        break;
    }
    case 1:
    {
        SwappedStreamReader reader(0x301, kMemSerialization);
        reader.GetCachedReader().InitRead(cache, 0, bytes.size());
        texture.TransferSwappedRead(reader);
        reader.GetCachedReader().End();
        break;
    }
    default:
    {
        TypeTree tree(kMemSerialization);
        GenerateTypeTree(texture, tree, 0);
        const uint32_t flags = readerKind % 4 == 3 ? TransferFlags::SwapEndianness : 0;
        TypeTreeSafeReader reader(flags, kMemSerialization, cache, 0, bytes.size(), tree.Root());
        (void)reader.ReadObject(texture);
        break;
    }
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    InitializeEngineForFuzzing();
    static TextureLayoutTouchingDevice s_Device;
    SetGfxDevice(&s_Device);
    SetRealGfxDevice(&s_Device);
    GraphicsCaps& caps = GetGraphicsCaps();
    caps.supports3DTextures = true;
    caps.supports2DArrayTextures = true;
    caps.supportsCubeArrayTextures = true;
    caps.maxTextureSize = 16384;
    caps.maxTextureArraySlices = 2048;
    caps.maxRenderTextureSize = 2048;
    caps.maxCubeMapSize = 2048;
    caps.npotRTSupport = 2;
    caps.hasRenderTo3D = true;
    caps.hasMultisampling = true;
    for (bool& supported : caps.supportsRenderTextureFormat)
        supported = true;
    for (uint32_t& mask : caps.msaaSampleMask)
        mask = 2 | 4 | 16;
    for (uint32_t& mask : caps.msaaDepthSampleMask)
        mask = 2 | 4 | 16;
    RenderTexture::InitializeSurfaceMap();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    Texture* texture = static_cast<Texture*>(Object::AssignNewInstanceID(MakeLayoutTexture(data[0])));
    dynamic_array<uint8_t> bytes(kMemSerialization);
    bytes.assign(data + 2, data + size);
    ReadLayout(*texture, data[1], bytes);

    texture->AwakeFromLoad(0);
    if (auto* volume = dynamic_cast<Texture3D*>(texture))
    {
        volume->Apply(true);
        std::vector<ColorRGBAf> colors(64);
        volume->SetPixels(colors.data(), static_cast<int>(colors.size()), 0);
    }
    else if (auto* elements = dynamic_cast<TextureArrayBase*>(texture))
        elements->Apply(true);
    else if (auto* target = dynamic_cast<RenderTexture*>(texture))
    {
        if (target->Create())
            target->GrabPixels(-3, -3, 1 << 20, 1 << 20);
        target->Release();
    }
    else if (auto* cube = dynamic_cast<Cubemap*>(texture))
        cube->Apply(true, false);
    else
        static_cast<Texture2D*>(texture)->Apply(true, false);
    // Six faces a cube, counted in 64 bits: a stored count of any size gives a face count an int holds.
    if (dynamic_cast<CubemapArray*>(texture) != nullptr && texture->GetImageCount() < 0)
        std::abort();
    Image destination(4, 4, 4);
    texture->ExtractImage(destination, 0, false, 0);
    texture->UnloadFromGfxDevice(true);
    DestroyAndFreeObject(texture);
    return 0;
}
