#include <algorithm>
#include <cstring>
#include <limits>

#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/Graphics/SharedTextureData.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Serialize/StoredCountBounds.h"
#include "Runtime/Serialize/TransferKindTraits.h"

namespace
{
constexpr int kTexture2DVersion = 2;

// Pixel words of the formats whose stored words are wider than a byte, in the other byte order.
void SwapTexture2DPixelWords(uint8_t* bytes, size_t count, int format)
{
    if (format == kTexFormatARGB4444 || format == kTexFormatRGB565 || format == kTexFormatRGBA4444)
    {
        for (size_t i = 0; i + 1 < count; i += 2)
            std::swap(bytes[i], bytes[i + 1]);
    }
    else if (format == kTexFormatARGBFloat)
    {
        for (size_t i = 0; i + 3 < count; i += 4)
        {
            std::swap(bytes[i], bytes[i + 3]);
            std::swap(bytes[i + 1], bytes[i + 2]);
        }
    }
}
} // namespace

template <class TransferFunction> void Texture2D::Transfer(TransferFunction& transfer)
{
    UnshareTextureData();
    NamedObject::Transfer(transfer);
    if constexpr (std::is_same_v<TransferFunction, ReferenceRemapper>)
        return;
    transfer.SetVersion(kTexture2DVersion);

    int32_t width = 0, height = 0, imageSize = 0, format = 0, mipCount = 1, imageCount = 0;
    if constexpr (!kIsReadingTransfer<TransferFunction>)
    {
        if (m_ImageData != nullptr)
        {
            width = m_ImageData->GetWidth();
            height = m_ImageData->GetHeight();
            imageSize = m_ImageData->GetImageSize();
            format = m_ImageData->GetFormat();
            mipCount = m_ImageData->GetMipCount();
            imageCount = m_ImageData->GetImageCount();
        }
    }
    transfer.Transfer(width, "m_Width", 0x10);
    transfer.Transfer(height, "m_Height", 0x10);
    transfer.Transfer(imageSize, "m_CompleteImageSize", 0x10);
    transfer.Transfer(format, "m_TextureFormat", 1);
    bool oldMipMapFlag = false;
    if constexpr (std::is_same_v<TransferFunction, TypeTreeSafeReader>)
    {
        if (transfer.IsVersionAtMost(1))
            transfer.Transfer(oldMipMapFlag, "m_MipMap");
        else
            transfer.Transfer(mipCount, "m_MipCount", 0x10);
    }
    else
        transfer.Transfer(mipCount, "m_MipCount", 0x10);
    transfer.Transfer(m_IsReadable, "m_IsReadable");
    transfer.Align();
    transfer.Transfer(imageCount, "m_ImageCount", 0x10);
    transfer.Transfer(m_Dimension, "m_TextureDimension", 1);
    transfer.Transfer(m_TextureSettings, "m_TextureSettings");
    transfer.Transfer(m_UsageMode, "m_LightmapFormat");
    transfer.Transfer(m_ColorSpace, "m_ColorSpace");

    if constexpr (std::is_same_v<TransferFunction, TypeTreeSafeReader>)
    {
        if (transfer.IsVersionAtMost(1))
            mipCount = oldMipMapFlag ? CalculateMipMapCount(GetDeviceTextureSize(width, true, format),
                                                            GetDeviceTextureSize(height, true, format), 1)
                                     : 1;
    }

    if constexpr (kIsReadingTransfer<TransferFunction>)
    {
        uint32_t dataSize = 0;
        transfer.TransferTypeless(dataSize, "image data", 1);
        m_DataWidth = width;
        m_DataHeight = height;
        m_StoredFormat = format;
        // A count of levels the sides do not have, as InitTexture refuses one, is a single level: the upload walks
        // every level it names.
        if (mipCount < 1 || mipCount > CalculateMipMapCount(GetDeviceTextureSize(width, true, format),
                                                            GetDeviceTextureSize(height, true, format), 1))
            mipCount = 1;
        m_DeviceWidth = GetDeviceTextureSize(width, mipCount > 1, format);
        m_DeviceHeight = GetDeviceTextureSize(height, mipCount > 1, format);
        SetMipCount(mipCount);
        ReleaseImageAndUnload();
        // Sizes from a file that no image of 2 GB can have describe nothing rather than allocate.
        const int64_t allBytes = static_cast<int64_t>(imageSize) * imageCount;
        // Stored bytes too few for the images they claim to hold, or more than the file has left, mark a
        // damaged file, not a large texture.
        bool dataFits = true;
        if constexpr (requires { transfer.GetCachedReader(); })
            dataFits = StoredCountFits(transfer.GetCachedReader(), dataSize, 1);
        const bool sane = imageSize >= 0 && imageCount >= 0 && allBytes <= std::numeric_limits<int32_t>::max() &&
                          dataFits && (dataSize == 0 || static_cast<int64_t>(dataSize) >= allBytes);
        // Images of a format the engine does not know, of no pixels or no bytes, of fewer bytes than their
        // first level takes, or more of them than the stored bytes hold, are refused: the texture reads as
        // one without images (a header alone otherwise described two billion of them for every loop over
        // the images to walk, or sides whose upload copies took gigabytes).
        const bool holdsImages = sane && imageCount > 0 && imageSize > 0 && width > 0 && height > 0 &&
                                 IsValidTextureFormat(format) &&
                                 static_cast<uint64_t>(imageSize) >= CalculateImageSize(width, height, format);
        if (!holdsImages)
        {
            imageSize = 0;
            imageCount = 0;
        }
        // A texture written without an image stores no bytes: reading none makes none, so a header alone
        // cannot ask for gigabytes.
        const bool allocate = holdsImages && dataSize != 0;
        SetImage(VANTO_NEW(SharedTextureData, kMemTexture)(
            kMemTexture, width, height, format, imageSize, imageCount, mipCount,
            allocate ? SharedTextureData::kAllocateAndClear : SharedTextureData::kAllocateNothing));
        SetTexelSize(1.0f / static_cast<float>(m_DeviceWidth), 1.0f / static_cast<float>(m_DeviceHeight));
        // Unsigned, so that a stored size of INT_MIN does not overflow.
        const auto storedWidth = static_cast<uint32_t>(width);
        const auto storedHeight = static_cast<uint32_t>(height);
        m_IsPowerOfTwo = (storedWidth & (storedWidth - 1)) == 0 && (storedHeight & (storedHeight - 1)) == 0;
        // Bytes the sizes do not account for are skipped; missing ones stay zero.
        const size_t room = m_ImageData->GetByteCount();
        if (dataSize <= room)
            transfer.TransferTypelessData(dataSize, m_ImageData->GetBytes());
        else
        {
            transfer.TransferTypelessData(static_cast<uint32_t>(room), m_ImageData->GetBytes());
            transfer.TransferTypelessData(dataSize - static_cast<uint32_t>(room), nullptr);
        }
        if (IsSwappedTransfer(transfer))
            SwapTexture2DPixelWords(m_ImageData->GetBytes(), std::min<size_t>(dataSize, room), format);
    }
    else
    {
        // The spare pixel behind the images is not stored; a description without bytes stores none.
        uint32_t dataSize = 0;
        if (m_ImageData != nullptr)
            dataSize = static_cast<uint32_t>(std::min<uint64_t>(
                static_cast<uint64_t>(std::max<int64_t>(static_cast<int64_t>(imageSize) * imageCount, 0)),
                m_ImageData->GetByteCount()));
        transfer.TransferTypeless(dataSize, "image data", 1);
        transfer.TransferTypelessData(dataSize, m_ImageData != nullptr ? m_ImageData->GetBytes() : nullptr);
    }
    TransferStreamingInfo(transfer, m_StreamData, "m_StreamData");
}

VANTO_IMPLEMENT_TRANSFERS(Texture2D);
