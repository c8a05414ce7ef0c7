/*
 * Builds a cube texture out of Texture2D by holding it to six square faces. InitTexture checks the
 * sides and passes a fixed face count to the base class, and RebuildMipMap refuses compressed data
 * or another face count before the base rebuilds each face's chain. UploadTexture and
 * FillAsyncUploadCommand are two routes to the device, and both overwrite the wrap mode with
 * clamp, so a stored or user-set mode does not outlive an upload. Transfer appends the source
 * texture list to the base fields.
 */
#include "Runtime/Graphics/Cubemap.h"

#include <algorithm>

#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/AsyncUploadManager.h"
#include "Runtime/Graphics/SharedTextureData.h"
#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"

namespace
{
constexpr int kCubemapFaceCount = 6;
constexpr int kCubemapWrapClamp = 1;
// The data stays owned by the CPU image, whose reference the device releases.
constexpr unsigned kCubemapUploadFlags = 1;
constexpr int kCubemapFallbackFormat = 5;
} // namespace

// The list starts with six empty references, but a read takes the stored length, which may differ.
Cubemap::Cubemap(MemLabelIdentifier label) : Texture2D(label), m_SourceTextures(kCubemapFaceCount) {}

const TypeRecord* Cubemap::GetType() const
{
    return &TypeOf::Cubemap;
}

bool Cubemap::InitTexture(int width, int height, int format, int flags, int, int mipCount, void* nativeTexture)
{
    // Unsigned, so that INT_MIN does not overflow; zero passes, as Texture2D refuses nothing for it either.
    const auto w = static_cast<uint32_t>(width);
    const auto h = static_cast<uint32_t>(height);
    // A power of two shares no bit with the number below it: 64 & 63 is 0, while 48 & 47 is 32 and
    // is refused.
    if ((w & (w - 1)) != 0 || (h & (h - 1)) != 0)
    {
        ErrorStringObject("Texture has non-power of two size", GetInstanceID());
        return false;
    }
    if (width != height)
    {
        ErrorStringObject("Cubemap faces must be square", GetInstanceID());
        return false;
    }
    return Texture2D::InitTexture(width, width, format, flags, kCubemapFaceCount, mipCount, nativeTexture);
}

void Cubemap::RebuildMipMap()
{
    if (!HasMipMap())
        return;
    SharedTextureData* image = GetImage();
    // The live image's format wins; the stored one counts only without an image, and -1 there
    // means none is stored.
    const int format =
        image != nullptr ? image->GetFormat() : (GetStoredFormat() != -1 ? GetStoredFormat() : kCubemapFallbackFormat);
    if (IsCompressedTextureFormat(format))
    {
        ErrorStringObject("Rebuilding mipmaps of compressed textures is not supported", GetInstanceID());
        return;
    }
    if (image == nullptr || image->GetImageCount() != kCubemapFaceCount)
    {
        ErrorStringObject("Cubemap must have 6 faces", GetInstanceID());
        return;
    }
    RebuildEachImageMipChain();
}

void Cubemap::FillAsyncUploadCommand(AsyncUploadCommand& command)
{
    const uint64_t face = static_cast<uint64_t>(std::max(GetImage()->GetImageSize(), 0));
    command.faceSize = static_cast<int32_t>(face);
    // The product is taken in 64 bits and covers all faces, so the command describes the whole
    // cube as one image.
    command.imageSize = face * static_cast<uint64_t>(std::max(GetImage()->GetImageCount(), 0));
    command.imageCount = 1;
    command.gpuWidth = GetGPUWidth();
    command.gpuHeight = GetGPUHeight();
    m_TextureSettings.m_WrapMode = kCubemapWrapClamp;
    command.wrapMode = kCubemapWrapClamp;
}

void Cubemap::UploadTexture()
{
    // This only reports. The upload still goes on, with null bytes if there is no image or its
    // block is too short.
    if (GetGPUWidth() != GetGPUHeight() || GetImage() == nullptr || GetImage()->GetImageCount() != kCubemapFaceCount)
        ErrorString("GetGPUWidth() != GetGPUHeight() || GetImageCount() != 6");
    UnshareTextureData();
    GfxDevice* device = GetUncheckedGfxDevice();
    if (device == nullptr)
        return;

    SharedTextureData* image = GetImage();
    const uint8_t* bytes = nullptr;
    size_t faceSize = 0;
    int format = GetStoredFormat() != -1 ? GetStoredFormat() : kCubemapFallbackFormat;
    if (image != nullptr)
    {
        format = image->GetFormat();
        // Sizes read from a file need not agree with the bytes: six faces the block cannot hold send none.
        const uint64_t face = static_cast<uint64_t>(std::max(image->GetImageSize(), 0));
        if (face * kCubemapFaceCount <= image->GetByteCount())
        {
            bytes = image->GetBytes();
            faceSize = static_cast<size_t>(face);
        }
        image->AddRef();
    }
    // If the bytes were refused above, faceSize is still 0, so the null pointer goes with a size
    // of 0.
    device->UploadTextureCube(m_TextureID, bytes, faceSize * kCubemapFaceCount, faceSize, GetGPUWidth(), format,
                              m_MipCount, kCubemapUploadFlags, m_UsageMode, GetSRGBValue());
    // Hands over the reference added above, which keeps the block alive even when SetImage below
    // drops the cube's own.
    if (image != nullptr)
        device->ReleaseSharedTextureData(image);
    RegisterUploadedTextureID();
    // Must precede ApplySettings, so that the sampler is set to clamp.
    m_TextureSettings.m_WrapMode = kCubemapWrapClamp;
    ApplySettings();
    MarkUploaded();
    device->SetTextureName(m_TextureID, GetName());
    if (!IsReadable() && image != nullptr)
        SetImage(nullptr);
}

template <class TransferFunction> void Cubemap::Transfer(TransferFunction& transfer)
{
    Texture2D::Transfer(transfer);
    transfer.TransferSTLStyleArray(m_SourceTextures, "m_SourceTextures");
}

VANTO_IMPLEMENT_TRANSFERS(Cubemap);

VANTO_REGISTER_CLASS(Cubemap, Cubemap);
