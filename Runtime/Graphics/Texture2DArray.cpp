#include "Runtime/Graphics/Texture2DArray.h"

#include "Runtime/Core/Image/ImageReference.h"
#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Serialize/TransferKindTraits.h"
#include "Runtime/Settings/PlayerSettings.h"

namespace
{
constexpr const char* kTexture2DArrayKind = "Texture2DArray";
constexpr uint32_t kTexture2DArrayHiddenField = 16;
constexpr uint64_t kTexture2DArrayMaxBytes = uint64_t(1) << 31;
} // namespace

Texture2DArray::~Texture2DArray()
{
    DeleteDeviceTexture();
}

const TypeRecord* Texture2DArray::GetType() const
{
    return &TypeOf::Texture2DArray;
}

void Texture2DArray::CleanupBeforeDestroy()
{
    DeleteDeviceTexture();
    Texture::CleanupBeforeDestroy();
}

void Texture2DArray::AwakeFromLoad(int32_t awakeMode)
{
    Texture::AwakeFromLoad(awakeMode);
    Upload();
}

void Texture2DArray::Reset()
{
    Texture::Reset();
    m_TextureSettings = TextureSettings();
}

bool Texture2DArray::IsReloadable() const
{
    return m_Storage.data != nullptr || IsPersistentAndAvailable();
}

void Texture2DArray::UnloadFromGfxDevice(bool)
{
    DeleteDeviceTexture();
}

void Texture2DArray::UploadToGfxDevice()
{
    if (!ReloadFromDiskIfNoData(m_Storage.data != nullptr, m_Readable))
        Upload();
}

bool Texture2DArray::ExtractImage(ImageReference& destination, int blitMode, bool, int) const
{
    if (m_Storage.data == nullptr || !IsUncompressedImageFormat(m_Format) ||
        !m_Storage.HoldsLevels(m_Width, m_Height, m_Format, 1))
        return false;
    ImageReference source(m_Width, m_Height, GetTextureFormatRowBytes(m_Width, m_Format), m_Format, m_Storage.data);
    destination.BlitImage(source, blitMode);
    return true;
}

bool Texture2DArray::InitTexture(int width, int height, int depth, int format, bool mipMaps)
{
    if (!TextureArrayStorage::Validate(kTexture2DArrayKind, GetGraphicsCaps().supports2DArrayTextures, width, height,
                                       depth, false, format, GetInstanceID()))
        return false;
    m_Width = width;
    m_Height = height;
    m_Depth = depth;
    m_Format = format;
    SetMipCount(mipMaps ? CalculateMipMapCount(width, height, 1) : 1);

    const uint64_t sliceSize = CalculateMipChainSize(width, height, format, m_MipCount);
    const uint64_t total = sliceSize * static_cast<uint64_t>(depth);
    if (total >= kTexture2DArrayMaxBytes)
    {
        ErrorStringObject("Texture2DArray is too large; only support up to 2GB sizes", GetInstanceID());
        return false;
    }
    uint8_t* block = TextureArrayStorage::AllocateFresh(total);
    if (block == nullptr)
        return false;
    DeleteDeviceTexture();
    m_Storage.Adopt(block, static_cast<uint32_t>(total), static_cast<uint32_t>(sliceSize));
    SetTexelSize(1.0f / static_cast<float>(width), 1.0f / static_cast<float>(height));
    return true;
}

void Texture2DArray::Apply(bool updateMipMaps)
{
    if (updateMipMaps)
        RebuildMipMap();
    Upload();
}

void Texture2DArray::RebuildMipMap()
{
    m_Storage.RebuildMipMaps("2DArray", m_Width, m_Height, m_Format, m_MipCount, static_cast<uint32_t>(m_Depth),
                             GetInstanceID());
}

void Texture2DArray::Upload()
{
    if (!GetGraphicsCaps().supports2DArrayTextures || m_Storage.data == nullptr || m_Storage.elementSize == 0)
        return;
    // A loaded block may be shorter than its sizes say; the device would read past it.
    if (m_Depth <= 0 || !m_Storage.HoldsLevels(m_Width, m_Height, m_Format, m_MipCount) ||
        uint64_t(m_Storage.elementSize) * uint64_t(m_Depth) > m_Storage.dataSize)
        return;
    const int colorSpace = GetActiveColorSpace() == 1 ? m_ColorSpace : 0;
    GfxDevice& device = GetGfxDevice();
    device.UploadTexture2DArray(m_TextureID, m_Storage.data, m_Storage.dataSize, m_Storage.elementSize, m_Width,
                                m_Height, m_Depth, m_Format, m_MipCount, 0, colorSpace);
    RegisterUploadedTextureID();
    ApplySettings();
    device.SetTextureName(m_TextureID, GetName());
    m_Uploaded = true;
}

void Texture2DArray::DeleteDeviceTexture()
{
    if (!m_Uploaded)
        return;
    if (GfxDevice* device = GetUncheckedGfxDevice())
        device->DeleteTexture(m_TextureID);
    m_Uploaded = false;
}

template <class TransferFunction> void Texture2DArray::Transfer(TransferFunction& transfer)
{
    NamedObject::Transfer(transfer);
    transfer.SetVersion(1);
    transfer.Transfer(m_Width, "m_Width", kTexture2DArrayHiddenField);
    transfer.Transfer(m_Height, "m_Height", kTexture2DArrayHiddenField);
    transfer.Transfer(m_Depth, "m_Depth", kTexture2DArrayHiddenField);
    int32_t format = m_Format;
    transfer.Transfer(format, "m_Format");
    m_Format = format;
    transfer.Transfer(m_MipCount, "m_MipCount", kTexture2DArrayHiddenField);
    uint32_t dataSize = m_Storage.dataSize;
    transfer.Transfer(dataSize, "m_DataSize", kTexture2DArrayHiddenField);
    transfer.Transfer(m_TextureSettings, "m_TextureSettings");
    transfer.Transfer(m_ColorSpace, "m_ColorSpace");
    transfer.Transfer(m_Readable, "m_IsReadable");
    transfer.Align();

    uint32_t byteCount = m_Storage.dataSize;
    transfer.TransferTypeless(byteCount, "image data", 1);
    if constexpr (kIsReadingTransfer<TransferFunction>)
    {
        DeleteDeviceTexture();
        m_Storage.PrepareRead(byteCount, static_cast<uint32_t>(m_Depth));
        SetTexelSize(1.0f / static_cast<float>(m_Width), 1.0f / static_cast<float>(m_Height));
    }
    transfer.TransferTypelessData(byteCount, m_Storage.data);
}

VANTO_IMPLEMENT_TRANSFERS(Texture2DArray);

VANTO_REGISTER_CLASS(Texture2DArray, Texture2DArray);
