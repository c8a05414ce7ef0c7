/*
 * Keeps the single memory block behind an array texture: checks a requested creation against the
 * device, allocates and releases the block, and regenerates mip chains inside it. A block arrives
 * either from AllocateFresh handed to Adopt, or from PrepareRead, which leaves the bytes for the
 * caller to fill. Both Adopt and PrepareRead release the former block first, so the three fields
 * describe one block at a time. HoldsLevels is the test to pass before walking mip levels whose
 * sizes came from loaded data.
 */
#include "Runtime/Graphics/TextureArrayStorage.h"

#include "Runtime/Core/Math/PowerOfTwo.h"

#include <cstring>

#include "Runtime/Core/Image/ImageBlit.h"
#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

namespace
{
constexpr size_t kTextureArrayAlignment = 32;
constexpr uint8_t kTextureArrayFreshByte = 0xFF;

bool RefuseTextureArray(const EngineString& message, int instanceID)
{
    ErrorStringObject(message.c_str(), instanceID);
    return false;
}
} // namespace

bool TextureArrayStorage::Validate(const char* kind, bool supported, int width, int height, int elementCount, bool cube,
                                   int format, int instanceID)
{
    if (!supported)
        return RefuseTextureArray(Format("%s is not supported on this platform/GPU", kind), instanceID);
    // Zero passes here and is refused by the range checks below, so a width of 0 is reported as
    // out of range and not as a bad power of two.
    if (!IsPowerOfTwoOrZero(width) || !IsPowerOfTwoOrZero(height))
        return RefuseTextureArray(Format("%s has non-power of two size", kind), instanceID);
    if (!IsValidTextureFormat(format))
        return RefuseTextureArray(Format("Invalid texture format (%i) for %s", format, kind), instanceID);
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (width < 1 || width > caps.maxTextureSize)
        return RefuseTextureArray(
            Format("%s has out of range width (got %i max supported %i)", kind, width, caps.maxTextureSize),
            instanceID);
    if (height < 1 || height > caps.maxTextureSize)
        return RefuseTextureArray(
            Format("%s has out of range height (got %i max supported %i)", kind, height, caps.maxTextureSize),
            instanceID);
    // Widened before the multiplication: 0x40000000 cubes make 6442450944 faces, which an int
    // cannot hold, and the comparison still refuses them.
    const int64_t slices = cube ? int64_t(elementCount) * 6 : elementCount;
    if (elementCount < 1 || slices > caps.maxTextureArraySlices)
    {
        // The cube limit is reported in whole cubes: 2048 slices allow 2048 / 6 = 341.
        if (cube)
            return RefuseTextureArray(Format("%s has out of range cubemap count (got %i max supported %i)", kind,
                                             elementCount, caps.maxTextureArraySlices / 6),
                                      instanceID);
        return RefuseTextureArray(Format("%s has out of range depth (got %i max supported %i)", kind, elementCount,
                                         caps.maxTextureArraySlices),
                                  instanceID);
    }
    return true;
}

uint8_t* TextureArrayStorage::AllocateFresh(uint64_t total)
{
    auto* block =
        static_cast<uint8_t*>(VANTO_MALLOC_NULL(kMemTexture, static_cast<size_t>(total), kTextureArrayAlignment));
    if (block != nullptr)
        std::memset(block, kTextureArrayFreshByte, static_cast<size_t>(total));
    return block;
}

void TextureArrayStorage::Adopt(uint8_t* block, uint32_t size, uint32_t element)
{
    // The old block is freed before the new pointer is stored, so `block` must not be the one
    // already held.
    Free();
    data = block;
    dataSize = size;
    elementSize = element;
}

void TextureArrayStorage::PrepareRead(uint32_t size, uint32_t elementCount)
{
    Free();
    dataSize = size;
    // The division truncates: 128 bytes over 3 elements give 42 each, with 2 bytes left over. Both
    // sizes are set even when the allocation below fails, so `data` is what tells whether there is
    // a block.
    elementSize = size != 0 && elementCount != 0 ? size / elementCount : 0;
    data = static_cast<uint8_t*>(VANTO_MALLOC_NULL(kMemTexture, size, kTextureArrayAlignment));
}

void TextureArrayStorage::Free()
{
    if (data != nullptr)
        VANTO_FREE(kMemTexture, data);
    // Cleared so that a second call, such as the destructor's, frees nothing.
    data = nullptr;
    dataSize = 0;
    elementSize = 0;
}

// With 4-byte texels a 4 × 4 chain takes 64 + 16 + 4 = 84 bytes, so a 64-byte element holds one
// level but not three.
bool TextureArrayStorage::HoldsLevels(int width, int height, int format, int mipCount) const
{
    // A loaded count beyond the full chain describes no texture (and would make the sum run for ever).
    return data != nullptr && mipCount >= 1 && mipCount <= CalculateMipMapCount(width, height, 1) &&
           CalculateMipChainSize(width, height, format, mipCount) <= elementSize;
}

void TextureArrayStorage::RebuildMipMaps(const char* kind, int width, int height, int format, int mipCount,
                                         uint32_t elementCount, int instanceID)
{
    // Comes before the compression check, so a compressed texture with one level returns without
    // an error.
    if (mipCount == 1 || data == nullptr)
        return;
    if (IsCompressedTextureFormat(format))
    {
        ErrorStringObject(Format("Rebuilding mipmaps of compressed %s textures is not supported", kind).c_str(),
                          instanceID);
        return;
    }
    // The generator writes the whole chain of level 0's size; a loaded slice may be shorter, and a loaded
    // format may store nothing (its slice count then bounds no loop).
    const int fullCount = CalculateMipMapCount(width, height, 1);
    // The product is taken in 64 bits, so a large element count cannot wrap around and pass as
    // fitting the block.
    if (!IsUncompressedImageFormat(format) || elementSize == 0 || mipCount != fullCount ||
        !HoldsLevels(width, height, format, fullCount) || uint64_t(elementSize) * elementCount > dataSize)
        return;
    for (uint32_t i = 0; i < elementCount; ++i)
        CreateMipMap(data + size_t(i) * elementSize, width, height, 1, format);
}
