/*
 * Keeps the mip chain of a volume texture in one block of memory and sends it to the graphics
 * device. InitTexture creates the block, SetPixels and RebuildMipMap change it, and Transfer loads
 * or saves it. Apply and AwakeFromLoad lead to Upload, which frees the block if the texture is not
 * readable. Sizes read from a file need not match the block, so the methods that read or write
 * texels on the CPU compare them with m_DataSize first.
 */
#include "Runtime/Graphics/Texture3D.h"

#include "Runtime/Core/Math/PowerOfTwo.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "Runtime/Core/Image/ImageBlit.h"
#include "Runtime/Core/Image/ImageReference.h"
#include "Runtime/Core/Image/PixelAccess.h"
#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Serialize/TransferKindTraits.h"

namespace
{
constexpr size_t kTexture3DAlignment = 32;
constexpr uint64_t kTexture3DMaxBytes = uint64_t(1) << 31;
constexpr uint32_t kTexture3DHiddenField = 16;
// Fills a new block, so texels that were never set read as this byte and not as stray memory.
constexpr uint8_t kTexture3DFreshByte = 0xCD;

// Edges halve per level and stop at 1: 16 × 4 × 1 at level 3 is 2 × 1 × 1. The level must lie
// within 0 to 31 for the shift to be defined.
uint64_t Texture3DLevelEdge(int size, int level)
{
    return static_cast<uint64_t>(std::max(1, size >> level));
}
} // namespace

Texture3D::Texture3D(MemLabelIdentifier label) : Texture(label) {}

Texture3D::~Texture3D()
{
    FreeData();
    DeleteDeviceTexture();
}

const TypeRecord* Texture3D::GetType() const
{
    return &TypeOf::Texture3D;
}

// Deleting here clears m_Uploaded, so the second call in the destructor does nothing.
void Texture3D::CleanupBeforeDestroy()
{
    DeleteDeviceTexture();
    Texture::CleanupBeforeDestroy();
}

void Texture3D::AwakeFromLoad(int32_t awakeMode)
{
    Texture::AwakeFromLoad(awakeMode);
    // Even without data an upload runs if the mode has a bit other than 4 set; Upload then passes
    // a size of 0.
    if (m_Data != nullptr || (awakeMode & ~4) != 0)
        Upload();
}

void Texture3D::Reset()
{
    Texture::Reset();
    m_TextureSettings = TextureSettings();
}

// The device texture can be made again from pixels in memory or by reading the object from disk.
bool Texture3D::IsReloadable() const
{
    return m_Data != nullptr || IsPersistentAndAvailable();
}

void Texture3D::UnloadFromGfxDevice(bool forceUnloadAll)
{
    // UploadToGfxDevice does not bring a device-only texture back, so it is deleted only when
    // forced.
    if (m_DeviceOnly && !forceUnloadAll)
        return;
    DeleteDeviceTexture();
}

void Texture3D::UploadToGfxDevice()
{
    if (m_DeviceOnly)
        return;
    if (!ReloadFromDiskIfNoData(m_Data != nullptr, m_Readable))
        Upload();
}

// Copies the first depth slice of the top level, which lies at the start of the block. The last
// two parameters have no effect.
bool Texture3D::ExtractImage(ImageReference& destination, int blitMode, bool, int) const
{
    // Loaded data may be shorter than its stated size says.
    if (m_Data == nullptr || m_Width <= 0 || m_Height <= 0 || !IsUncompressedImageFormat(m_Format) ||
        CalculateImageSize(m_Width, m_Height, m_Format) > m_DataSize)
        return false;
    const int rowBytes = GetTextureFormatRowBytes(m_Width, m_Format);
    ImageReference source(m_Width, m_Height, rowBytes, m_Format, m_Data);
    destination.BlitImage(source, blitMode);
    return true;
}

// Creates a texture with fresh, unset texels; nothing reaches the device until Apply. Arguments
// refused by the checks before the first assignment leave the texture as it was.
bool Texture3D::InitTexture(int width, int height, int depth, int format, bool mipMaps)
{
    if (!IsPowerOfTwoOrZero(width) || !IsPowerOfTwoOrZero(height) || !IsPowerOfTwoOrZero(depth))
    {
        ErrorStringObject(Format("Texture3D has non-power of two size (%dx%dx%d)", width, height, depth).c_str(),
                          GetInstanceID());
        return false;
    }
    if (!IsValidTextureFormat(format))
    {
        ErrorStringObject(Format("Invalid texture format (%d) for Texture3D", format).c_str(), GetInstanceID());
        return false;
    }
    if (IsCompressedTextureFormat(format))
    {
        ErrorStringObject(Format("Texture3D does not support compressed formats (format %d)", format).c_str(),
                          GetInstanceID());
        return false;
    }
    constexpr uint32_t kMax = kMaxSize;
    // As unsigned numbers, negative edges lie above the maximum, so one comparison covers both
    // ends.
    if (static_cast<uint32_t>(width) > kMax || static_cast<uint32_t>(height) > kMax ||
        static_cast<uint32_t>(depth) > kMax)
    {
        ErrorStringObject(Format("Texture3D has out of range width / height / depth (%dx%dx%d, max allowed %d)", width,
                                 height, depth, kMaxSize)
                              .c_str(),
                          GetInstanceID());
        return false;
    }

    m_Width = width;
    m_Height = height;
    m_Depth = depth;
    m_Format = format;
    SetMipCount(mipMaps ? CalculateMipMapCount(width, height, depth) : 1);

    // The offset just past the last level is the size of the chain: 4 × 4 × 4 with mips and 4
    // bytes per texel takes 256 + 32 + 4 = 292 bytes. Staying below 2^31 also makes it fit the 32
    // bits of m_DataSize.
    const uint64_t size = LevelOffset(m_MipCount);
    if (size >= kTexture3DMaxBytes)
    {
        ErrorStringObject(
            Format("Texture3D (%dx%dx%d) is too large, currently up to 2GB is allowed", width, height, depth).c_str(),
            GetInstanceID());
        return false;
    }
    // One spare texel follows the chain and is not counted in m_DataSize. Transfer allocates in
    // the same way.
    const size_t blockSize = static_cast<size_t>(size) + static_cast<size_t>(GetBytesPerPixelOfFormat(format));
    auto* block = static_cast<uint8_t*>(VANTO_MALLOC_NULL(kMemTexture, blockSize, kTexture3DAlignment));
    if (block == nullptr)
        return false;
    std::memset(block, kTexture3DFreshByte, blockSize);

    // The old block and device texture go only once the new block exists.
    FreeData();
    DeleteDeviceTexture();
    m_Data = block;
    m_DataSize = static_cast<uint32_t>(size);
    SetTexelSize(1.0f / static_cast<float>(width), 1.0f / static_cast<float>(height));
    return true;
}

void Texture3D::Apply(bool updateMipMaps)
{
    // Mips have to be rebuilt before the upload, which can free the data.
    if (updateMipMaps)
        RebuildMipMap();
    Upload();
}

void Texture3D::RebuildMipMap()
{
    if (m_MipCount == 1 || m_Data == nullptr)
        return;
    if (IsCompressedTextureFormat(m_Format))
    {
        ErrorStringObject("Rebuilding mipmaps of compressed textures is not supported", GetInstanceID());
        return;
    }
    // A loaded block may not hold the chain its sizes describe, and a loaded format may store nothing per
    // texel (its sizes then bound no loop); the generator would write past the block or run for ever.
    if (!IsUncompressedImageFormat(m_Format) || GetBytesPerPixelOfFormat(m_Format) == 0 ||
        LevelOffset(CalculateMipMapCount(m_Width, m_Height, m_Depth)) > m_DataSize)
        return;
    CreateMipMap(m_Data, m_Width, m_Height, m_Depth, m_Format);
}

// Writes a whole level, treating its depth slices as one tall image: level 1 of 16 × 8 × 4 is 8
// wide and 4 · 2 = 8 high. Only memory changes; Apply sends the result.
bool Texture3D::SetPixels(const ColorRGBAf* colors, int count, int mipLevel)
{
    if (count == 0 || colors == nullptr)
        return false;
    if (m_Data == nullptr)
    {
        ErrorStringObject("Texture has no data", GetInstanceID());
        return false;
    }
    if (mipLevel < 0 || mipLevel >= m_MipCount)
    {
        ErrorStringObject("Invalid mip level", GetInstanceID());
        return false;
    }
    const uint64_t levelWidth = Texture3DLevelEdge(m_Width, mipLevel);
    const uint64_t levelHeight = Texture3DLevelEdge(m_Height, mipLevel) * Texture3DLevelEdge(m_Depth, mipLevel);
    // Loaded sizes are not bounded as created ones are: the level must lie inside the block.
    if (levelHeight > INT_MAX || LevelOffset(mipLevel) + LevelBytes(mipLevel) > m_DataSize)
    {
        ErrorStringObject("Texture has no data", GetInstanceID());
        return false;
    }
    const int width = static_cast<int>(levelWidth);
    const int height = static_cast<int>(levelHeight);
    return SetImagePixelBlock(m_Data + LevelOffset(mipLevel), width, height, m_Format, 0, 0, width, height, count,
                              colors);
}

// Multiplies the texel size by the level's three edges. The cap of 2^48 lies far above any 32-bit
// m_DataSize, so a saturated level always fails the callers' size checks.
uint64_t Texture3D::LevelBytes(int level) const
{
    // Loaded edges are not bounded as created ones are; a product beyond any block saturates instead of
    // wrapping, and 32 saturated levels still sum without wrapping.
    constexpr uint64_t kSaturated = uint64_t(1) << 48;
    uint64_t bytes = static_cast<uint64_t>(GetBytesPerPixelOfFormat(m_Format));
    for (const int edge : {m_Width, m_Height, m_Depth})
    {
        // The overflow test catches products that wrap to a small number, and the second test
        // keeps the sum in LevelOffset bounded.
        if (__builtin_mul_overflow(bytes, Texture3DLevelEdge(edge, level), &bytes) || bytes > kSaturated)
            return kSaturated;
    }
    return bytes;
}

// Sums the levels before the given one, so level 0 starts at 0. The stop at 32 keeps the shift in
// Texture3DLevelEdge defined whatever mip count was loaded.
uint64_t Texture3D::LevelOffset(int level) const
{
    uint64_t total = 0;
    for (int i = 0; i < level && i < 32; ++i)
        total += LevelBytes(i);
    return total;
}

// Sends the whole chain, then the sampler settings and name. On a device without 3D textures
// nothing happens, and the data stay in memory.
void Texture3D::Upload()
{
    if (!GetGraphicsCaps().supports3DTextures)
        return;
    GfxDevice& device = GetGfxDevice();
    device.UploadTexture3D(m_TextureID, m_Data, m_Data != nullptr ? m_DataSize : 0, m_Width, m_Height, m_Depth,
                           m_Format, m_MipCount, 0);
    RegisterUploadedTextureID();
    ApplySettings();
    device.SetTextureName(m_TextureID, GetName());
    m_Uploaded = true;
    if (!m_Readable)
    {
        FreeData();
        m_DataSize = 0;
    }
}

// Leaves m_DataSize to the caller: Upload and Transfer reset it, and InitTexture stores a new
// size.
void Texture3D::FreeData()
{
    if (m_Data != nullptr)
        VANTO_FREE(kMemTexture, m_Data);
    m_Data = nullptr;
}

// Can be called repeatedly, as m_Uploaded guards the deletion. If the device is already gone, only
// the flag is cleared.
void Texture3D::DeleteDeviceTexture()
{
    if (!m_Uploaded)
        return;
    if (GfxDevice* device = GetUncheckedGfxDevice())
        device->DeleteTexture(m_TextureID);
    m_Uploaded = false;
}

// Loads and saves the fields in one fixed order, which is the stored layout. The edges come before
// the mip count because version 1 derives the count from them.
template <class TransferFunction> void Texture3D::Transfer(TransferFunction& transfer)
{
    NamedObject::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_Width, "m_Width", kTexture3DHiddenField);
    transfer.Transfer(m_Height, "m_Height", kTexture3DHiddenField);
    transfer.Transfer(m_Depth, "m_Depth", kTexture3DHiddenField);
    int32_t format = m_Format;
    transfer.Transfer(format, "m_Format");
    m_Format = format;

    bool readMipCount = true;
    if constexpr (std::is_same_v<TransferFunction, TypeTreeSafeReader>)
    {
        // Version 1 stored a flag in place of a count: 16 × 16 × 16 with the flag set gives 5
        // levels, and a false or absent flag gives 1.
        if (transfer.IsVersionAtMost(1))
        {
            readMipCount = false;
            bool mipMap = false;
            transfer.Transfer(mipMap, "m_MipMap");
            const bool found = DidReadLastField(transfer);
            SetMipCount(found && mipMap ? CalculateMipMapCount(m_Width, m_Height, m_Depth) : 1);
        }
    }
    if (readMipCount)
    {
        transfer.Transfer(m_MipCount, "m_MipCount", kTexture3DHiddenField);
        transfer.Align();
    }
    transfer.Transfer(m_DataSize, "m_DataSize", kTexture3DHiddenField);
    transfer.Transfer(m_TextureSettings, "m_TextureSettings");
    transfer.Transfer(m_Readable, "m_IsReadable");
    transfer.Align();

    uint32_t byteCount = m_DataSize;
    transfer.TransferTypeless(byteCount, "image data", 1);
    // Loading replaces the block and drops the device texture made from the old one. m_DataSize
    // then takes the byte count of the pixel data itself, replacing the field read earlier.
    if constexpr (kIsReadingTransfer<TransferFunction>)
    {
        FreeData();
        m_DataSize = 0;
        DeleteDeviceTexture();
        m_DataSize = byteCount;
        const size_t blockSize = size_t(byteCount) + static_cast<size_t>(GetBytesPerPixelOfFormat(m_Format));
        m_Data = static_cast<uint8_t*>(VANTO_MALLOC_NULL(kMemTexture, blockSize, kTexture3DAlignment));
        SetTexelSize(1.0f / static_cast<float>(m_Width), 1.0f / static_cast<float>(m_Height));
    }
    // Fills the block when loading and reads it when saving, so the allocation above has to come
    // first.
    transfer.TransferTypelessData(byteCount, m_Data);
}

VANTO_IMPLEMENT_TRANSFERS(Texture3D);

VANTO_REGISTER_CLASS(Texture3D, Texture3D);
