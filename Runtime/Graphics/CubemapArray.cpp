#include "Runtime/Graphics/CubemapArray.h"

#include "Runtime/Core/Image/ImageReference.h"
#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/TypeRegistry.h"
#include "Runtime/Serialize/TransferKindTraits.h"
#include "Runtime/Settings/PlayerSettings.h"

namespace
{
constexpr const char* kCubemapArrayKind = "TextureCubeArray";
constexpr uint32_t kCubemapArrayHiddenField = 16;
constexpr uint64_t kCubemapArrayMaxBytes = uint64_t(1) << 31;
} // namespace

CubemapArray::~CubemapArray()
{
    DeleteDeviceTexture();
}

// Created from code only, so outside the class registry: it has no persistent class identifier.
const TypeRecord* CubemapArray::GetType() const
{
    static const TypeRecord s_Type = []
    {
        TypeRecord record{};
        record.base = &TypeOf::Texture;
        record.className = "CubemapArray";
        record.classNamespace = "";
        record.persistentTypeID = kUndefinedPersistentTypeID;
        record.size = sizeof(CubemapArray);
        record.runtimeTypeIndex = kRuntimeTypeIndexUnset;
        return record;
    }();
    return &s_Type;
}

void CubemapArray::CleanupBeforeDestroy()
{
    DeleteDeviceTexture();
    Texture::CleanupBeforeDestroy();
}

void CubemapArray::AwakeFromLoad(int32_t awakeMode)
{
    Texture::AwakeFromLoad(awakeMode);
    Upload();
}

void CubemapArray::Reset()
{
    Texture::Reset();
    m_TextureSettings = TextureSettings();
}

bool CubemapArray::IsReloadable() const
{
    return m_Storage.data != nullptr || IsPersistentAndAvailable();
}

void CubemapArray::UnloadFromGfxDevice(bool)
{
    DeleteDeviceTexture();
}

void CubemapArray::UploadToGfxDevice()
{
    if (!ReloadFromDiskIfNoData(m_Storage.data != nullptr, m_Readable))
        Upload();
}

bool CubemapArray::ExtractImage(ImageReference& destination, int blitMode, bool, int) const
{
    if (m_Storage.data == nullptr || !IsUncompressedImageFormat(m_Format) ||
        !m_Storage.HoldsLevels(m_Width, m_Width, m_Format, 1))
        return false;
    ImageReference source(m_Width, m_Width, GetTextureFormatRowBytes(m_Width, m_Format), m_Format, m_Storage.data);
    destination.BlitImage(source, blitMode);
    return true;
}

bool CubemapArray::InitTexture(int width, int height, int cubemapCount, int format, bool mipMaps)
{
    if (!TextureArrayStorage::Validate(kCubemapArrayKind, GetGraphicsCaps().supportsCubeArrayTextures, width, height,
                                       cubemapCount, true, format, GetInstanceID()))
        return false;
    m_Width = width;
    m_CubemapCount = cubemapCount;
    m_Format = format;
    SetMipCount(mipMaps ? CalculateMipMapCount(width, width, 1) : 1);

    const uint64_t sliceSize = CalculateMipChainSize(width, width, format, m_MipCount);
    const uint64_t total = sliceSize * static_cast<uint64_t>(cubemapCount) * 6;
    if (total >= kCubemapArrayMaxBytes)
    {
        ErrorStringObject("TextureCubeArray is too large; only support up to 2GB sizes", GetInstanceID());
        return false;
    }
    uint8_t* block = TextureArrayStorage::AllocateFresh(total);
    if (block == nullptr)
        return false;
    DeleteDeviceTexture();
    m_Storage.Adopt(block, static_cast<uint32_t>(total), static_cast<uint32_t>(sliceSize));
    SetTexelSize(1.0f / static_cast<float>(width), 1.0f / static_cast<float>(width));
    return true;
}

void CubemapArray::Apply(bool updateMipMaps)
{
    if (updateMipMaps)
        RebuildMipMap();
    Upload();
}

void CubemapArray::RebuildMipMap()
{
    m_Storage.RebuildMipMaps("CubemapArray", m_Width, m_Width, m_Format, m_MipCount, FaceCount(), GetInstanceID());
}

void CubemapArray::Upload()
{
    if (!GetGraphicsCaps().supportsCubeArrayTextures || m_Storage.data == nullptr || m_Storage.elementSize == 0)
        return;
    // A loaded block may be shorter than its sizes say; the device would read past it.
    if (m_CubemapCount <= 0 || !m_Storage.HoldsLevels(m_Width, m_Width, m_Format, m_MipCount) ||
        uint64_t(m_Storage.elementSize) * FaceCount() > m_Storage.dataSize)
        return;
    const int colorSpace = GetActiveColorSpace() == 1 ? m_ColorSpace : 0;
    GfxDevice& device = GetGfxDevice();
    device.UploadTextureCubeArray(m_TextureID, m_Storage.data, m_Storage.dataSize, m_Storage.elementSize, m_Width,
                                  m_Width, m_CubemapCount, m_Format, m_MipCount, 0, colorSpace);
    RegisterUploadedTextureID();
    ApplySettings();
    device.SetTextureName(m_TextureID, GetName());
    m_Uploaded = true;
}

void CubemapArray::DeleteDeviceTexture()
{
    if (!m_Uploaded)
        return;
    if (GfxDevice* device = GetUncheckedGfxDevice())
        device->DeleteTexture(m_TextureID);
    m_Uploaded = false;
}

template <class TransferFunction> void CubemapArray::Transfer(TransferFunction& transfer)
{
    NamedObject::Transfer(transfer);
    transfer.SetVersion(1);
    transfer.Transfer(m_Width, "m_Width", kCubemapArrayHiddenField);
    transfer.Transfer(m_CubemapCount, "m_CubemapCount", kCubemapArrayHiddenField);
    int32_t format = m_Format;
    transfer.Transfer(format, "m_Format");
    m_Format = format;
    transfer.Transfer(m_MipCount, "m_MipCount", kCubemapArrayHiddenField);
    uint32_t dataSize = m_Storage.dataSize;
    transfer.Transfer(dataSize, "m_DataSize", kCubemapArrayHiddenField);
    transfer.Transfer(m_TextureSettings, "m_TextureSettings");
    transfer.Transfer(m_ColorSpace, "m_ColorSpace");
    transfer.Transfer(m_Readable, "m_IsReadable");
    transfer.Align();

    uint32_t byteCount = m_Storage.dataSize;
    transfer.TransferTypeless(byteCount, "image data", 1);
    if constexpr (kIsReadingTransfer<TransferFunction>)
    {
        DeleteDeviceTexture();
        m_Storage.PrepareRead(byteCount, FaceCount());
        SetTexelSize(1.0f / static_cast<float>(m_Width), 1.0f / static_cast<float>(m_Width));
    }
    transfer.TransferTypelessData(byteCount, m_Storage.data);
}

VANTO_IMPLEMENT_TRANSFERS(CubemapArray);
