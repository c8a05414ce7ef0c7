/*
 * Keeps a block of texture elements in main memory and mirrors it whole on the graphics device.
 * Allocation and loading both drop the device copy and replace the block; awakening, Apply or a
 * device reload then sends it through Upload. m_Uploaded records whether a device copy exists and
 * guards its deletion. Derived classes supply the edges, the element count, the support check and
 * the send itself, and must set format and mip count before they allocate.
 */
#include "Runtime/Graphics/TextureArrayBase.h"

#include "Runtime/Core/Image/ImageReference.h"
#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Serialize/TransferKindTraits.h"
#include "Runtime/Settings/PlayerSettings.h"

namespace
{
constexpr uint32_t kTextureArrayHiddenField = 16;
constexpr uint64_t kTextureArrayMaxBytes = uint64_t(1) << 31;
} // namespace

TextureArrayBase::~TextureArrayBase()
{
    // Does nothing when CleanupBeforeDestroy has already run, since that clears m_Uploaded.
    DeleteDeviceTexture();
}

void TextureArrayBase::CleanupBeforeDestroy()
{
    DeleteDeviceTexture();
    Texture::CleanupBeforeDestroy();
}

void TextureArrayBase::AwakeFromLoad(int32_t awakeMode)
{
    Texture::AwakeFromLoad(awakeMode);
    Upload();
}

void TextureArrayBase::Reset()
{
    Texture::Reset();
    m_TextureSettings = TextureSettings();
}

bool TextureArrayBase::IsReloadable() const
{
    return m_Storage.data != nullptr || IsPersistentAndAvailable();
}

void TextureArrayBase::UnloadFromGfxDevice(bool)
{
    // The force flag makes no difference: the block stays in main memory and can be uploaded
    // again.
    DeleteDeviceTexture();
}

void TextureArrayBase::UploadToGfxDevice()
{
    if (!ReloadFromDiskIfNoData(m_Storage.data != nullptr, m_Readable))
        Upload();
}

bool TextureArrayBase::ExtractImage(ImageReference& destination, int blitMode, bool, int) const
{
    const int width = GetDataWidth();
    const int height = GetDataHeight();
    // Only one level has to fit, so an image can still be taken from a block too short for its
    // full mip chain.
    if (m_Storage.data == nullptr || !IsUncompressedImageFormat(m_Format) ||
        !m_Storage.HoldsLevels(width, height, m_Format, 1))
        return false;
    ImageReference source(width, height, GetTextureFormatRowBytes(width, m_Format), m_Format, m_Storage.data);
    destination.BlitImage(source, blitMode);
    return true;
}

void TextureArrayBase::Apply(bool updateMipMaps)
{
    // Mips come first, because Upload sends the block as it stands.
    if (updateMipMaps)
        RebuildMipMap();
    Upload();
}

void TextureArrayBase::RebuildMipMap()
{
    m_Storage.RebuildMipMaps(m_MipKind, GetDataWidth(), GetDataHeight(), m_Format, m_MipCount, GetElementCount(),
                             GetInstanceID());
}

bool TextureArrayBase::Validate(int width, int height, int elementCount, bool cube, int format) const
{
    return TextureArrayStorage::Validate(m_Kind, IsSupportedByDevice(), width, height, elementCount, cube, format,
                                         GetInstanceID());
}

bool TextureArrayBase::AllocateElements(int width, int height, uint64_t elements)
{
    const uint64_t elementSize = CalculateMipChainSize(width, height, m_Format, m_MipCount);
    const uint64_t total = elementSize * elements;
    // Exactly 2^31 is refused too: 128 elements of 2048 × 2048 texels at 4 bytes without mips are
    // too many, 127 fit. Below the limit the total also fits the 32-bit size stored further down.
    if (total >= kTextureArrayMaxBytes)
    {
        ErrorStringObject(Format("%s is too large; only support up to 2GB sizes", m_Kind).c_str(), GetInstanceID());
        return false;
    }
    uint8_t* block = TextureArrayStorage::AllocateFresh(total);
    if (block == nullptr)
        return false;
    // Done only once the new block exists, so a failed allocation keeps both the old block and its
    // device copy.
    DeleteDeviceTexture();
    m_Storage.Adopt(block, static_cast<uint32_t>(total), static_cast<uint32_t>(elementSize));
    SetTexelSize(1.0f / static_cast<float>(width), 1.0f / static_cast<float>(height));
    return true;
}

void TextureArrayBase::Upload()
{
    if (!IsSupportedByDevice() || m_Storage.data == nullptr || m_Storage.elementSize == 0)
        return;
    // A loaded block may be shorter than its sizes say; the device would read past it.
    const uint32_t elements = GetElementCount();
    // The product is taken in 64 bits: 4096 elements of 1 MiB make 2^32, which would wrap to 0 in
    // 32 bits and pass the check.
    if (elements == 0 || !m_Storage.HoldsLevels(GetDataWidth(), GetDataHeight(), m_Format, m_MipCount) ||
        uint64_t(m_Storage.elementSize) * elements > m_Storage.dataSize)
        return;
    GfxDevice& device = GetGfxDevice();
    // The texture's own colour space counts only while the active one is 1; otherwise 0 is sent.
    SendToDevice(device, GetActiveColorSpace() == 1 ? m_ColorSpace : 0);
    RegisterUploadedTextureID();
    ApplySettings();
    device.SetTextureName(m_TextureID, GetName());
    m_Uploaded = true;
}

void TextureArrayBase::DeleteDeviceTexture()
{
    if (!m_Uploaded)
        return;
    // There may be no device any more, for instance late in shutdown; then only the flag is
    // cleared.
    if (GfxDevice* device = GetUncheckedGfxDevice())
        device->DeleteTexture(m_TextureID);
    m_Uploaded = false;
}

template <class TransferFunction> void TextureArrayBase::TransferElements(TransferFunction& transfer)
{
    int32_t format = m_Format;
    transfer.Transfer(format, "m_Format");
    m_Format = format;
    transfer.Transfer(m_MipCount, "m_MipCount", kTextureArrayHiddenField);
    // A copy, so the value read here never changes the storage; the block is sized by `byteCount`
    // below.
    uint32_t dataSize = m_Storage.dataSize;
    transfer.Transfer(dataSize, "m_DataSize", kTextureArrayHiddenField);
    transfer.Transfer(m_TextureSettings, "m_TextureSettings");
    transfer.Transfer(m_ColorSpace, "m_ColorSpace");
    transfer.Transfer(m_Readable, "m_IsReadable");
    transfer.Align();

    uint32_t byteCount = m_Storage.dataSize;
    transfer.TransferTypeless(byteCount, "image data", 1);
    if constexpr (kIsReadingTransfer<TransferFunction>)
    {
        DeleteDeviceTexture();
        // Needs the edges and element count already loaded, so a derived class transfers those
        // before calling this. It must also precede the data transfer, which fills the block
        // prepared here.
        m_Storage.PrepareRead(byteCount, GetElementCount());
        SetTexelSize(1.0f / static_cast<float>(GetDataWidth()), 1.0f / static_cast<float>(GetDataHeight()));
    }
    transfer.TransferTypelessData(byteCount, m_Storage.data);
}

// The template body is visible only in this file, so derived classes link against these instances;
// a new transfer type needs its own line.
template void TextureArrayBase::TransferElements(StreamWriter&);
template void TextureArrayBase::TransferElements(StreamReader&);
template void TextureArrayBase::TransferElements(ReferenceRemapper&);
template void TextureArrayBase::TransferElements(SwappedStreamReader&);
template void TextureArrayBase::TransferElements(TypeTreeSafeReader&);
template void TextureArrayBase::TransferElements(TypeTreeGenerator&);
