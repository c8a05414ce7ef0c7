/*
 * Manages the CPU pixels of a 2D texture together with up to two device textures, its own and a
 * padded copy. InitTexture checks the request and hands it to InitTextureInternal, which drops the
 * old image and sets up the new one; Apply then optionally rebuilds the mip levels and uploads.
 * Two flags record what is on the device, and unloading goes by them. The pixels are
 * reference-counted and may be shared, so the mip rebuild takes a private copy before it writes.
 */
#include "Runtime/Graphics/Texture2D.h"

#include "Runtime/Core/Math/PowerOfTwo.h"

#include <cstdint>
#include <limits>

#include "Runtime/Core/Image/ImageBlit.h"
#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/SharedTextureData.h"
#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/RegisteredTypes.h"

namespace
{
constexpr int kTexture2DMaxSize = 16384;

// Formats a device may lack that InitTexture refuses then (compressed ones are decoded at upload).
bool Texture2DFormatNeedsSupport(int format)
{
    // Depends on the numeric order of the format constants: everything from RHalf up to RGBAFloat
    // falls into the range.
    return (format >= kTexFormatRHalf && format <= kTexFormatRGBAFloat) || format == kTexFormatYUY2;
}
} // namespace

Texture2D::Texture2D(MemLabelIdentifier label) : Texture(label)
{
    // This second id is taken whether or not a padded copy is ever made. The base constructor has
    // already taken the first.
    if (GfxDevice* device = GetUncheckedRealGfxDevice())
        m_PaddedCopyTextureID = device->AllocTextureID();
}

Texture2D::~Texture2D()
{
    // After CleanupBeforeDestroy the device flags are clear and the id is 0, so normally only the
    // image reference is left to drop.
    ReleaseImageAndUnload();
}

const TypeRecord* Texture2D::GetType() const
{
    return &TypeOf::Texture2D;
}

void Texture2D::CleanupBeforeDestroy()
{
    // An upload still queued would land under ids freed here, which a later texture may be given.
    WaitForAsyncUpload();
    // The device textures are deleted while their ids are still held; the second id is freed below
    // and the first by the base class.
    UnloadFromDevice();
    if (m_PaddedCopyTextureID != 0)
    {
        ForgetTextureID(m_PaddedCopyTextureID);
        if (GfxDevice* device = GetUncheckedRealGfxDevice())
            device->FreeTextureID(m_PaddedCopyTextureID);
        m_PaddedCopyTextureID = 0;
    }
    Texture::CleanupBeforeDestroy();
}

void Texture2D::Reset()
{
    Texture::Reset();
    m_TextureSettings = TextureSettings();
}

TextureID Texture2D::GetTextureID() const
{
    return m_HasPaddedCopy ? m_PaddedCopyTextureID : m_TextureID;
}

Vector2f Texture2D::GetTexelSize() const
{
    // The stored texel size follows the device size, but a padded copy is measured in data pixels:
    // 100 x 50 gives (0.01, 0.02).
    if (m_HasPaddedCopy && m_DataWidth > 0 && m_DataHeight > 0)
        return Vector2f(1.0f / static_cast<float>(m_DataWidth), 1.0f / static_cast<float>(m_DataHeight));
    return Texture::GetTexelSize();
}

bool Texture2D::IsReloadable() const
{
    // Answering false makes SetMasterTextureLimit pass over this texture, so its device image
    // stays.
    if (m_KeptOnDevice)
        return false;
    // Without the reload of one object from its file, a texture without pixels cannot come back.
    return m_ImageData != nullptr || m_IsReadable;
}

void Texture2D::UnloadFromGfxDevice(bool forceUnloadAll)
{
    if (m_KeptOnDevice && !forceUnloadAll)
        return;
    UnloadFromDevice();
}

void Texture2D::UploadToGfxDevice()
{
    // This also holds after a forced unload: a kept texture is not brought back from here.
    if (m_KeptOnDevice)
        return;
    // Pixels dropped after their upload come back from the file the texture was read from.
    if (!ReloadFromDiskIfNoData(m_ImageData != nullptr, m_IsReadable))
        UploadTexture();
}

bool Texture2D::ExtractImage(ImageReference& destination, int blitMode, bool pickMipBySize, int imageIndex) const
{
    if (m_ImageData == nullptr)
    {
        ErrorStringObject("Texture is not accessible.", GetInstanceID());
        return false;
    }
    return ExtractImageFromData(*m_ImageData, destination, blitMode, pickMipBySize, imageIndex);
}

int Texture2D::GetTextureFormat() const
{
    // The format of the live image wins. The stored one serves once the pixels are gone, and -1
    // there means none was set.
    if (m_ImageData != nullptr)
        return m_ImageData->GetFormat();
    return m_StoredFormat != -1 ? m_StoredFormat : kTexFormatARGB32;
}

bool Texture2D::InitTexture(int width, int height, int format, int flags, int imageCount, int mipCount,
                            void* nativeTexture)
{
    // The cast turns a negative size into a huge one, -1 into 4294967295, so one comparison
    // rejects both ends. 16384 itself passes.
    if (static_cast<unsigned>(width) > kTexture2DMaxSize || static_cast<unsigned>(height) > kTexture2DMaxSize)
    {
        ErrorStringObject("Texture has out of range width / height", GetInstanceID());
        return false;
    }
    // Must come before the support check, which uses the format as an array index.
    if (!IsValidTextureFormat(format))
    {
        ErrorStringObject("TextureFormat is invalid!", GetInstanceID());
        return false;
    }
    if (Texture2DFormatNeedsSupport(format) && !GetGraphicsCaps().supportsTextureFormat[format])
    {
        ErrorStringObject(Format("TextureFormat %d is not supported on this platform", format).c_str(),
                          GetInstanceID());
        return false;
    }

    const bool mipMaps = (flags & kMipMaps) != 0;
    uint64_t imageSize;
    // A count of -1 asks for the full chain with kMipMaps and for one level without. An explicit
    // count is kept, but the byte size still follows the flag alone, so a shorter count does not
    // make the image smaller.
    if (mipCount == -1 && mipMaps)
    {
        mipCount = CalculateMipMapCount(GetDeviceTextureSize(width, true, format),
                                        GetDeviceTextureSize(height, true, format), 1);
        imageSize = CalculateImageMipMapSize(width, height, format);
    }
    else if (mipCount == -1)
    {
        mipCount = 1;
        imageSize = CalculateImageSize(width, height, format);
    }
    else
        imageSize =
            mipMaps ? CalculateImageMipMapSize(width, height, format) : CalculateImageSize(width, height, format);

    // The byte count of all images and the spare pixel must fit 32 bits.
    const uint64_t allBytes = imageSize * static_cast<uint64_t>(std::max(imageCount, 0)) +
                              static_cast<uint64_t>(SharedTextureData::GetExtraBytes(format));
    // Six images of 400,000,000 bytes make 2,400,000,000, above the limit of 2,147,483,647. The
    // single size is tested too, because an image count of 0 makes the product 0 and would let an
    // oversized image reach the cast to int below.
    if (imageSize > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()) ||
        allBytes > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
        return false;

    if (nativeTexture != nullptr)
    {
        if (GfxDevice* device = GetUncheckedGfxDevice())
            device->RegisterNativeTexture(m_TextureID, nativeTexture, 2);
        // The flag makes InitTextureInternal skip the CPU image and later tells UnloadFromDevice
        // to unregister the texture.
        flags |= kNativeTexture;
    }
    InitTextureInternal(width, height, format, static_cast<int>(imageSize), flags, imageCount, mipCount);
    return true;
}

void Texture2D::InitTextureInternal(int width, int height, int format, int imageSize, int flags, int imageCount,
                                    int mipCount)
{
    // With kKeepDeviceImage only the CPU pixels go and the device texture stays for the next
    // upload.
    if ((flags & kKeepDeviceImage) != 0)
        SetImage(nullptr);
    else
        ReleaseImageAndUnload();
    // Set after the release above, since unloading reads the old flags to tell whether a native
    // texture has to be unregistered.
    m_CreationFlags = flags;
    m_Dimension = 2;
    m_DataWidth = width;
    m_DataHeight = height;
    m_StoredFormat = format;
    const bool mipMaps = (flags & kMipMaps) != 0;
    m_DeviceWidth = GetDeviceTextureSize(width, mipMaps, format);
    m_DeviceHeight = GetDeviceTextureSize(height, mipMaps, format);
    // A count below 1 or beyond the full chain becomes 1, not the nearest valid count. It is
    // settled before the image is created, which takes m_MipCount.
    SetMipCount(mipCount >= 1 && mipCount <= CalculateMipMapCount(m_DeviceWidth, m_DeviceHeight, 1) ? mipCount : 1);
    if ((flags & kNativeTexture) == 0)
        SetImage(VANTO_NEW(SharedTextureData, kMemTexture)(
            kMemTexture, width, height, format, imageSize, imageCount, m_MipCount,
            (flags & kDontClearImage) != 0 ? SharedTextureData::kAllocate : SharedTextureData::kAllocateAndClear));
    SetTexelSize(1.0f / static_cast<float>(m_DeviceWidth), 1.0f / static_cast<float>(m_DeviceHeight));
    m_IsPowerOfTwo = IsPowerOfTwo(GetDataWidth()) && IsPowerOfTwo(GetDataHeight());
}

// Takes over the caller's reference and gives up the one held. Passing the image already held
// would release it before it is stored again.
void Texture2D::SetImage(SharedTextureData* image)
{
    if (m_ImageData != nullptr)
        m_ImageData->Release();
    m_ImageData = image;
}

void Texture2D::Apply(bool updateMipmaps, bool makeNoLongerReadable)
{
    if (makeNoLongerReadable)
        MarkNonReadable();
    // Compressed formats go straight to the upload, because RebuildMipMap would only log an error
    // for them.
    if (updateMipmaps && !IsCompressedTextureFormat(GetTextureFormat()))
        RebuildMipMapsAndUpload();
    else
        UploadImageData();
}

void Texture2D::RebuildMipMap()
{
    if ((m_CreationFlags & kMipMaps) == 0 && !HasMipMap())
        return;
    if (m_ImageData == nullptr)
        return;
    if (IsCompressedTextureFormat(m_ImageData->GetFormat()))
    {
        ErrorStringObject("Rebuilding mipmaps of compressed textures is not supported", GetInstanceID());
        return;
    }
    RebuildEachImageMipChain();
}

void Texture2D::RebuildEachImageMipChain()
{
    // Other textures may share these bytes and must not see the rewrite. The reference below is
    // taken afterwards, as this call can replace the image.
    UnshareTextureData();
    SharedTextureData& image = *m_ImageData;
    // The whole chain of every image must lie inside the bytes (read sizes need not agree).
    const uint64_t chain = CalculateMipChainSize(image.GetWidth(), image.GetHeight(), image.GetFormat(),
                                                 CalculateMipMapCount(image.GetWidth(), image.GetHeight(), 1));
    // Images of no bytes never pass the end of the bytes; there is nothing to rebuild in them either.
    if (chain == 0 || image.GetImageSize() <= 0)
        return;
    for (int i = 0; i < image.GetImageCount(); ++i)
    {
        // Images lie one after another at a fixed step. A 4 x 4 image of 4-byte pixels has a chain
        // of (16 + 4 + 1) * 4 = 84 bytes, so with that step the second image starts at 84 and
        // needs 168 bytes in all.
        const uint64_t start = static_cast<uint64_t>(i) * static_cast<uint64_t>(image.GetImageSize());
        // Stopping is enough: later images start further on, and a chain longer than one image is
        // too long for each of them.
        if (start + chain > image.GetByteCount() || chain > static_cast<uint64_t>(image.GetImageSize()))
            break;
        CreateMipMap(image.GetBytes() + start, image.GetWidth(), image.GetHeight(), 1, image.GetFormat());
    }
}

void Texture2D::RebuildMipMapsAndUpload()
{
    RebuildMipMap();
    // The upload follows even when the rebuild returned early.
    UploadTexture();
}

void Texture2D::UnshareTextureData()
{
    if (m_ImageData == nullptr || m_ImageData->GetRefCount() == 1)
        return;
    // The copy is made before SetImage releases the shared original.
    SetImage(VANTO_NEW(SharedTextureData, kMemTexture)(kMemTexture, *m_ImageData));
}

void Texture2D::ReleaseImageAndUnload()
{
    SetImage(nullptr);
    UnloadFromDevice();
}

void Texture2D::UnloadFromDevice()
{
    GfxDevice* device = GetUncheckedGfxDevice();
    // Without a device the flags stay as they are.
    if (device == nullptr)
        return;
    if ((m_CreationFlags & kNativeTexture) != 0 && m_TextureID != 0)
        device->UnregisterNativeTexture(m_TextureID);
    // Each flag is cleared with its delete, so a second call, such as the one from the destructor,
    // deletes nothing twice.
    if (m_Uploaded)
    {
        device->DeleteTexture(m_TextureID);
        m_Uploaded = false;
    }
    if (m_HasPaddedCopy)
    {
        device->DeleteTexture(m_PaddedCopyTextureID);
        m_HasPaddedCopy = false;
    }
}

int Texture2D::CountMipmaps() const
{
    // Counts the full chain of the data size, which can differ from m_MipCount, set against the
    // device size.
    return HasMipMap() ? CalculateMipMapCount(m_DataWidth, m_DataHeight, 1) : 1;
}

VANTO_REGISTER_CLASS(Texture2D, Texture2D);

Texture2D* NewTexture2D(int32_t awakeMode, MemLabelIdentifier label)
{
    // The instance id is assigned first, then Reset fills in the defaults, and AwakeFromLoad runs
    // last on an object that already has both.
    auto* texture = static_cast<Texture2D*>(Object::AssignNewInstanceID(VANTO_NEW(Texture2D, label)(label)));
    texture->Reset();
    texture->AwakeFromLoad(awakeMode);
    return texture;
}
