/*
 * Decides which pixels stand behind one output of a procedural material and keeps the device
 * texture in step with them. Waking uploads baked bytes or a placeholder, and ApplyGenerated later
 * replaces either with a generated image. The upload state and the ownership flag in m_Output tie
 * the steps together: an upload sets them, ReleaseGpuTexture resets them, and the restore paths
 * read them to choose what to do. Baked bytes are dropped once uploaded, so a later restore may
 * have to go back to the stored file.
 */
#include "Runtime/Shaders/ProceduralMaterial/ProceduralTexture.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Image/ImageReference.h"
#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Math/PowerOfTwo.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/TransferKindTraits.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Shaders/ProceduralMaterial/ProceduralMaterial.h"

namespace
{
// A load mode with this bit leaves the material reference unresolved.
constexpr int32_t kAwakeModeNoResolve = 2;
constexpr int kUsageModeNormalMap = 3;
constexpr int kUsageModeUnpackedNormalMap = 4;

// The texture format of the kit's pixel-format code; -1 for a code the kit is not meant to deliver.
int TextureFormatOfKitFormat(int kitFormat)
{
    switch (kitFormat)
    {
    case 0:
        return kTexFormatRGBA32;
    case 1:
        return kTexFormatDXT1;
    case 7:
        return kTexFormatPVRTC_RGBA4;
    case 11:
        return kTexFormatETC_RGB4;
    case 17:
        return kTexFormatDXT5;
    default:
        return -1;
    }
}

// How many of `mipCount` levels of width x height in `format` lie whole in `byteCount` bytes.
int LevelsHeldBy(size_t byteCount, int width, int height, int format, int mipCount)
{
    // For example, 4x4 RGBA32 with three levels needs 64 + 16 + 4 = 84 bytes. With 80 bytes the
    // answer is 2, and with 60 it is 0.
    size_t offset = 0;
    int levels = 0;
    while (levels < mipCount)
    {
        // A side stops at 1 while the other still halves: 4x1 is followed by 2x1 and 1x1.
        const uint64_t size = CalculateImageSize(std::max(width >> levels, 1), std::max(height >> levels, 1), format);
        if (offset + size > byteCount)
            break;
        offset += size;
        ++levels;
    }
    return levels;
}
} // namespace

// Choices 1 and 3 fall through to RGBA32. Choice 1 is the one ReadImage accepts, and it needs
// uncompressed pixels.
int32_t TextureFormatForOutputFormat(int32_t format)
{
    if (format == 0)
        return kTexFormatPVRTC_RGBA4;
    if (format == 2)
        return kTexFormatPVRTC_RGB4;
    return kTexFormatRGBA32;
}

void FreeGeneratedPixels(GeneratedTexture& texture)
{
    // The pixels must come from the kMemSubstance heap. ApplyGenerated does not call this, so
    // whoever filled the record has to free it.
    VANTO_FREE(kMemSubstance, texture.pixels);
    texture.pixels = nullptr;
}

ProceduralTexture::ProceduralTexture(MemLabelIdentifier label) : Texture(label) {}

ProceduralTexture::~ProceduralTexture() = default;

const TypeRecord* ProceduralTexture::GetType() const
{
    return &TypeOf::ProceduralTexture;
}

void ProceduralTexture::CleanupBeforeDestroy()
{
    // Comes before the base class cleanup because deleting the device texture still needs
    // m_TextureID.
    ReleaseGpuTexture();
    Texture::CleanupBeforeDestroy();
}

void ProceduralTexture::AwakeFromLoad(int32_t awakeMode)
{
    Texture::AwakeFromLoad(awakeMode);
    m_Output.textureInstanceID = GetInstanceID();
    // The result is dropped: this only resolves the reference early. GetSubstanceMaterial resolves
    // it again whenever it is needed.
    if ((awakeMode & kAwakeModeNoResolve) == 0)
        static_cast<void>(m_SubstanceMaterial.Resolve());
    if (m_BakedParameters.width != 0 && !m_BakedData.empty())
    {
        // A generated image already on the device is not replaced by baked pixels. On a second
        // wake after UploadBaked the bytes are gone, so the outer test fails and the upload is
        // left as it is.
        if (m_Output.uploadState == ProceduralTextureOutput::kNothingUploaded ||
            m_Output.uploadState == ProceduralTextureOutput::kPlaceholderUploaded)
            UploadBaked();
    }
    else if (m_Output.uploadState == ProceduralTextureOutput::kNothingUploaded)
        UploadPlaceholder();
    // Runs after the upload, which therefore gets the usage mode as stored; later uploads get the
    // adjusted one.
    AfterLoadFixup();
}

void ProceduralTexture::AfterLoadFixup()
{
    // Transfer has already brought the format into 0 to 3. Running this function again changes
    // nothing, since usage mode 4 stays 4.
    m_Output.formatToGenerate = TextureFormatForOutputFormat(m_Output.format);
    if (m_UsageMode == kUsageModeNormalMap)
        m_UsageMode = kUsageModeUnpackedNormalMap;
    m_Output.usageMode = m_UsageMode;
}

void ProceduralTexture::ReleaseGpuTexture()
{
    // Without the flag nothing of ours is on the device, which makes repeated calls harmless.
    if ((m_Output.stateFlags & ProceduralTextureOutput::kOwnsDeviceTexture) == 0)
        return;
    // There may be no device; the state below is reset all the same.
    if (GfxDevice* device = GetUncheckedGfxDevice())
        device->DeleteTexture(m_TextureID);
    m_Output.stateFlags &= ~ProceduralTextureOutput::kOwnsDeviceTexture;
    // AwakeFromLoad and UploadToGfxDevice take this state as the sign that something has to be
    // uploaded again.
    m_Output.uploadState = ProceduralTextureOutput::kNothingUploaded;
}

void ProceduralTexture::RecreateGpuTexture()
{
    // Width 0 means there was never a baked image. The state stays untouched, and
    // UploadToGfxDevice falls back to the placeholder.
    if (m_BakedParameters.width == 0)
        return;
    // UploadBaked empties the bytes but keeps their parameters, so a width without bytes means the
    // pixels have to come from disk.
    if (!m_BakedData.empty())
        UploadBaked();
    else if (IsPersistentAndAvailable())
        GetPersistentManager().ReloadFromDisk(this);
}

bool ProceduralTexture::CanRestoreItsPixels() const
{
    switch (m_Output.uploadState)
    {
    case ProceduralTextureOutput::kPlaceholderUploaded:
        return true;
    case ProceduralTextureOutput::kBakedUploaded:
        return !m_BakedData.empty() || IsPersistentAndAvailable();
    // Covers generated images, which nothing here can produce again. The answer is false even if a
    // readable material kept a copy, as that copy holds only the first level.
    default:
        return false;
    }
}

void ProceduralTexture::UploadToGfxDevice()
{
    RecreateGpuTexture();
    // The state tells whether the step above put anything on the device; if not, the placeholder
    // takes its place.
    if (m_Output.uploadState == ProceduralTextureOutput::kNothingUploaded)
        UploadPlaceholder();
}

void ProceduralTexture::ApplySamplerSettings(bool mipmapped)
{
    const bool sRGB = GetActiveColorSpace() == 1 && m_ColorSpace != 0;
    // Reads m_TextureParameters, so callers with a new size must store it before calling. A 10x8
    // texture counts as non-power-of-two because of the 10.
    const bool nonPowerOfTwo = !IsPowerOfTwo(m_TextureParameters.width) || !IsPowerOfTwo(m_TextureParameters.height);
    m_TextureSettings.Apply(m_TextureID, GetDimension(), mipmapped, sRGB, GetSamplerCompareMode(), nonPowerOfTwo);
}

void ProceduralTexture::UploadPixels(const uint8_t* bytes, size_t byteCount, const TextureParameters& parameters)
{
    // The lower bound of 1 avoids a division by zero when a stored size is 0.
    SetTexelSize(1.0f / static_cast<float>(std::max(parameters.width, 1)),
                 1.0f / static_cast<float>(std::max(parameters.height, 1)));
    // Sizes come from a file or the kit: never send more levels than the bytes hold.
    const int levels = LevelsHeldBy(byteCount, parameters.width, parameters.height, parameters.textureFormat,
                                    std::max(parameters.mipLevels, 1));
    // Nothing is sent if not even the first level fits, and the ownership flag then stays as it
    // was.
    if (levels == 0 || !IsValidTextureFormat(parameters.textureFormat))
        return;
    Texture2DUploadCommand command;
    command.texture = m_TextureID;
    command.bytes = bytes;
    command.byteCount = byteCount;
    command.width = parameters.width;
    command.height = parameters.height;
    command.mipCount = levels;
    command.format = parameters.textureFormat;
    command.usageMode = m_UsageMode;
    // The texture's own colour space counts only while the active one is 1; otherwise 0 is passed,
    // matching the sRGB choice in ApplySamplerSettings.
    command.colorSpace = GetActiveColorSpace() == 1 ? m_ColorSpace : 0;
    command.masterTextureLimit = GetMasterTextureLimit();
    command.device = GetUncheckedGfxDevice();
    UploadTexture2DWithMasterLimit(command);
    RegisterUploadedTextureID();
    m_Output.stateFlags |= ProceduralTextureOutput::kOwnsDeviceTexture;
}

void ProceduralTexture::UploadBaked()
{
    ReleaseGpuTexture();
    UploadPixels(m_BakedData.data(), m_BakedData.size(), m_BakedParameters);
    m_Output.uploadState = ProceduralTextureOutput::kBakedUploaded;
    // Has to precede the sampler settings, which take the size from here.
    m_TextureParameters = m_BakedParameters;
    ApplySamplerSettings(m_BakedParameters.mipLevels != 1);
    // The parameters stay behind as a record that baked pixels exist. From here on ReadImage has
    // nothing to read until bytes are loaded or generated again.
    m_BakedData.clear();
}

void ProceduralTexture::UploadPlaceholder()
{
    ReleaseGpuTexture();
    static const uint8_t kPlaceholder[4] = {0xFF, 0x00, 0x00, 0xFF};
    if (GfxDevice* device = GetUncheckedGfxDevice())
        device->UploadTexture2D(m_TextureID, 2, kPlaceholder, sizeof kPlaceholder, 1, 1, kTexFormatARGB32, 1, 0,
                                m_UsageMode, 0);
    RegisterUploadedTextureID();
    m_Output.stateFlags |= ProceduralTextureOutput::kOwnsDeviceTexture;
    // m_TextureParameters is left alone, so the texture goes on reporting the size of its real
    // output while the 1x1 image is shown.
    m_Output.uploadState = ProceduralTextureOutput::kPlaceholderUploaded;
    ApplySamplerSettings(false);
}

void ProceduralTexture::ApplyGenerated(GeneratedTexture& generated)
{
    // A count of 0 asks for the full chain: 256x256 gives 9 levels, down to 1x1. The result is
    // written back into the caller's record.
    if (generated.mipCount == 0)
        generated.mipCount = static_cast<uint8_t>(CalculateMipMapCount(generated.width, generated.height, 1));
    int format = TextureFormatOfKitFormat(generated.kitFormat);
    if (format < 0)
    {
        ErrorString(Format("Substance output format %d is not supposed to be generated by the Substance engine",
                           generated.kitFormat)
                        .c_str());
        format = kTexFormatRGBA32;
    }
    const TextureParameters parameters{generated.width, generated.height, generated.mipCount, format};
    // A new image with the same size, level count and format goes into the existing device
    // texture. Anything else, including a first image over the placeholder, needs the old one
    // released.
    if (!m_HoldsGeneratedData || !(parameters == m_TextureParameters))
        ReleaseGpuTexture();

    // The length is worked out from the layout, so the buffer must really hold the whole chain.
    // For 8x8 RGBA32 with 4 levels that is 256 + 64 + 16 + 4 = 340 bytes.
    size_t byteCount = 0;
    for (int level = 0; level < parameters.mipLevels; ++level)
        byteCount +=
            CalculateImageSize(std::max(parameters.width >> level, 1), std::max(parameters.height >> level, 1), format);
    if (generated.pixels != nullptr)
        UploadPixels(generated.pixels, byteCount, parameters);
    m_TextureParameters = parameters;
    m_HoldsGeneratedData = generated.width != 0;

    const ProceduralMaterial* material = GetSubstanceMaterial();
    // Keeps a copy for ReadImage, but only where it could be used: the material must be readable
    // and the pixels plain RGBA32.
    if (material != nullptr && material->IsReadable() && format == kTexFormatRGBA32 && generated.pixels != nullptr)
    {
        // Only the first level is kept, hence the level count of 1 below. For 256x256 that is
        // 262144 bytes. The copy takes the place of the baked image, so RecreateGpuTexture would
        // upload it as such.
        const size_t levelBytes = static_cast<size_t>(generated.width) * generated.height * 4;
        m_BakedData.assign(generated.pixels, generated.pixels + levelBytes);
        m_BakedParameters = {generated.width, generated.height, 1, kTexFormatRGBA32};
    }
    if ((m_Output.stateFlags & ProceduralTextureOutput::kAssignToMaterial) != 0)
        AssignToMaterial();
    ApplySamplerSettings(parameters.mipLevels != 1);
    // Set last, because ReleaseGpuTexture above may have reset the state.
    m_Output.uploadState = ProceduralTextureOutput::kGeneratedUploaded;
}

void ProceduralTexture::AssignToMaterial()
{
    // Cleared before the material is looked up, so the request is used up even when there is no
    // material.
    m_Output.stateFlags &= ~ProceduralTextureOutput::kAssignToMaterial;
    ProceduralMaterial* material = GetSubstanceMaterial();
    if (material == nullptr)
        return;
    // Gives the material its own data first, so the new textures do not show up in others that
    // share it.
    material->UnshareMaterialData();
    // The names are copied out so that SetTexture is not called while the map it may change is
    // being walked.
    dynamic_array<FastPropertyName> names(kMemTempAlloc);
    for (const auto& [name, texEnv] : material->GetSavedProperties().m_TexEnvs)
        names.push_back(name);
    for (const FastPropertyName name : names)
    {
        // Compares device texture IDs, not objects: a property matches if it shows the texture
        // this one was cloned from.
        const Texture* current = material->GetTexture(name);
        if (current != nullptr && current->GetTextureID() == m_ClonedFrom)
            material->SetTexture(name, this);
    }
}

bool ProceduralTexture::ExtractImage(ImageReference& destination, int blitMode, bool, int) const
{
    return ReadImage(destination, blitMode);
}

bool ProceduralTexture::ReadImage(ImageReference& image, int blitMode) const
{
    const ProceduralMaterial* material = GetSubstanceMaterial();
    const char* materialName = material != nullptr ? material->GetName() : "";
    bool available = false;
    if (m_Output.format != 1)
        WarningString(Format("Substance %s should be set to RAW in order to use GetPixels32 on its texture outputs.",
                             materialName)
                          .c_str());
    else if (material != nullptr && !material->IsReadable())
        WarningString(Format("The isReadable property of Substance %s should be set to true in order to use "
                             "GetPixels32 on its texture outputs.",
                             materialName)
                          .c_str());
    else
    {
        const TextureParameters& baked = m_BakedParameters;
        const bool kept = baked.textureFormat == kTexFormatRGBA32 || baked.textureFormat == kTexFormatARGB32;
        // The size comes from stored data, so it is checked against the bytes in 64 bits: 65536 x
        // 65536 x 4 would overflow 32. Bytes dropped by UploadBaked also end up here as not
        // available.
        available = kept && !m_BakedData.empty() && baked.width > 0 && baked.height > 0 &&
                    static_cast<uint64_t>(baked.width) * static_cast<uint64_t>(baked.height) * 4 <= m_BakedData.size();
    }
    if (!available)
    {
        ErrorStringObject("Texture data not accessible.", GetInstanceID());
        return false;
    }
    const TextureParameters& baked = m_BakedParameters;
    // The cast is needed because ImageReference takes a mutable pointer; the blits below only read
    // from this source.
    ImageReference source(baked.width, baked.height, baked.width * 4, baked.textureFormat,
                          const_cast<uint8_t*>(m_BakedData.data()));
    // Same size and format need no scaling, so the blit mode is not used.
    if (image.GetFormat() == kTexFormatRGBA32 && image.GetWidth() == baked.width && image.GetHeight() == baked.height)
    {
        image.BlitImage(source, kImageBlitCopy);
        return true;
    }
    // Otherwise the pixels are first brought to RGBA32 at their own size, and the second blit then
    // fits them to the target with the caller's mode. The buffer has to outlive the reference to
    // it.
    std::vector<uint8_t> converted(static_cast<size_t>(baked.width) * baked.height * 4);
    ImageReference rgba(baked.width, baked.height, baked.width * 4, kTexFormatRGBA32, converted.data());
    rgba.BlitImage(source, kImageBlitCopy);
    image.BlitImage(rgba, blitMode);
    return true;
}

ProceduralMaterial* ProceduralTexture::GetSubstanceMaterial() const
{
    return m_SubstanceMaterial.Resolve();
}

void ProceduralTexture::SetSubstanceMaterial(ProceduralMaterial* material)
{
    m_SubstanceMaterial = material;
}

template <class TransferFunction> void ProceduralTexture::Transfer(TransferFunction& transfer)
{
    // Goes straight to NamedObject and skips Texture; the inherited settings that are stored are
    // listed below instead.
    NamedObject::Transfer(transfer);
    transfer.Transfer(m_SubstanceMaterial, "m_SubstanceMaterial");
    // The material is the only reference held here, so the remapper skips the plain values.
    if constexpr (!std::is_same_v<TransferFunction, ReferenceRemapper>)
    {
        transfer.Transfer(m_Output.substanceTextureUID, "m_SubstanceTextureUID");
        transfer.Transfer(m_Output.type, "Type");
        transfer.Transfer(m_Output.alphaSource, "AlphaSource");
        transfer.Transfer(m_Output.alphaSourceUID, "m_AlphaSourceUID");
        transfer.Transfer(m_Output.alphaSourceIsGrayscale, "AlphaSourceIsGrayscale");
        transfer.Transfer(m_Output.alphaSourceIsInverted, "m_AlphaSourceIsInverted");
        transfer.Align();
        transfer.Transfer(m_Output.mipmaps, "m_Mipmaps");
        // A negative value is caught by the unsigned test below as well: -1 turns into 4294967295,
        // which is above 3, and becomes 0.
        transfer.Transfer(m_Output.format, "Format");
    }
    // Writing stores the value as it stood; every kind leaves only the four known choices in memory.
    if (static_cast<uint32_t>(m_Output.format) > 3)
        m_Output.format = 0;
    if constexpr (!std::is_same_v<TransferFunction, ReferenceRemapper>)
    {
        transfer.Transfer(m_TextureSettings, "m_TextureSettings");
        transfer.TransferSTLStyleArray(m_BakedData, "m_BakedData");
        // The byte array can have any length, so padding is needed before the next field: 5 bytes
        // are filled up to 8.
        transfer.Align();
        transfer.Transfer(m_BakedParameters, "m_BakedParameters");
        transfer.Transfer(m_TextureParameters, "m_TextureParameters");
        // The stored name differs from the member's. It is part of the stored form, so renaming it
        // would keep the checked read from finding the value.
        transfer.Transfer(m_UsageMode, "m_LightmapFormat");
        transfer.Transfer(m_ColorSpace, "m_ColorSpace");
    }
}

VANTO_IMPLEMENT_TRANSFERS(ProceduralTexture);

VANTO_REGISTER_CLASS(ProceduralTexture, ProceduralTexture);
