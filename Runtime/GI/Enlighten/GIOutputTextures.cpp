/*
 * Gives each GI system a place to write its lighting: a block inside a texture shared by all
 * systems of the same atlas. GetSystemOutputTarget looks the system up in the active scene
 * mapping, makes the atlas's textures on first use, binds the texture set to the system and
 * returns an address in the CPU image. FindSystemOutputTexture later goes through that binding to
 * reach the textures. Sets hold instance IDs instead of pointers, so a texture destroyed elsewhere
 * resolves to null and is made again at the next binding.
 */
#include "Runtime/GI/Enlighten/GIOutputTextures.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/GI/Enlighten/AtlasedSystem.h"
#include "Runtime/GI/Enlighten/EnlightenRuntimeManager.h"
#include "Runtime/Graphics/LightmapSettings.h"
#include "Runtime/Graphics/SharedTextureData.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Shims/GIKit/RGBXTexture.h"
#include "Shims/GIKit/Records.h"

namespace
{
constexpr int32_t kAwakeFromCode = 4;
constexpr uint32_t kGITextureHideFlags = 61;

Hash128 ToHash(const gikit::GeoGuid& guid)
{
    Hash128 hash;
    std::memcpy(hash.bytes, &guid.a, 8);
    std::memcpy(hash.bytes + 8, &guid.b, 8);
    return hash;
}

const GISceneMapping* GetActiveSceneMapping()
{
    const LightmapSettings* settings = GetLightmapSettings();
    return settings != nullptr ? &settings->GetGISceneMapping() : nullptr;
}

// The texture of the set's slot, or null when it was never made or was destroyed elsewhere.
Texture2D* ResolveTexture(int32_t instanceID)
{
    if (instanceID == 0)
        return nullptr;
    // The cast also gives null when the ID belongs to an object that is not a Texture2D.
    return dynamic_cast<Texture2D*>(FindObjectInRegistry(instanceID));
}

// A block of `width` × `height` texels at (x, y) lies inside a square atlas of `size` texels.
bool BlockFits(int32_t x, int32_t y, int32_t width, int32_t height, int32_t size)
{
    // The sums are widened to 64 bits so that a huge offset cannot wrap round and pass. In an
    // atlas of 1024, a block of 64 at x = 960 ends at 1024 and fits; one of 65 does not.
    return x >= 0 && y >= 0 && width >= 0 && height >= 0 && static_cast<int64_t>(x) + width <= size &&
           static_cast<int64_t>(y) + height <= size;
}

// Slots 0 and 1 are lighting outputs and slot 2 is the directionality. The atlas size is used only
// when a texture is made; one that still exists is returned as it is.
Texture2D* EnsureTexture(AtlasTextureSet& set, int32_t slot, int32_t atlasSize)
{
    Texture2D* texture = ResolveTexture(set.textures[slot]);
    if (texture != nullptr)
        return texture;
    const bool directionality = slot == 2;
    texture = CreateGITexture(atlasSize, atlasSize, directionality ? kGITextureDirectionality : kGITextureOutput,
                              directionality ? kGIDirectionalityTextureName : kGIOutputTextureName);
    set.textures[slot] = texture->GetInstanceID();
    set.dirty[slot] = 1;
    return texture;
}

// The first byte of texel (x, y) of the texture's private CPU image, with its row bytes.
uint8_t* TexelAddress(Texture2D& texture, int32_t x, int32_t y, int32_t& rowBytes)
{
    // The image must be made private before its address is taken, or writes through the pointer
    // would reach other users of the shared data.
    texture.UnshareTextureData();
    SharedTextureData* image = texture.GetImage();
    int format = image != nullptr ? image->GetFormat() : texture.GetStoredFormat();
    if (format < 0)
        format = kTexFormatARGB32;
    rowBytes = GetTextureFormatRowBytes(image != nullptr ? image->GetWidth() : texture.GetDataWidth(), format);
    if (image == nullptr || image->GetBytes() == nullptr)
        return nullptr;
    // With rows of 4096 bytes and 4 bytes per texel, texel (64, 2) starts at 2 × 4096 + 64 × 4 =
    // 8448.
    return image->GetBytes() + static_cast<size_t>(y) * static_cast<size_t>(rowBytes) +
           static_cast<size_t>(x) * static_cast<size_t>(GetBytesPerPixelOfFormat(format));
}
} // namespace

Texture2D* CreateGITexture(int32_t width, int32_t height, int32_t type, const char* name)
{
    Texture2D* texture = NewTexture2D(kAwakeFromCode, kMemBaseObject);
    texture->SetHideFlags(kGITextureHideFlags);
    texture->InitTexture(width, height, kTexFormatRGBA32, 0, 1, -1, nullptr);
    texture->SetName(name);
    if (type == kGITextureOutput)
    {
        texture->SetUsageMode(2);
        texture->SetStoredColorSpace(0);
    }
    else
    {
        texture->SetUsageMode(0);
        texture->SetStoredColorSpace(1);
    }
    // The pixels are unshared and zeroed before the upload, so the texture starts out black on the
    // GPU instead of showing whatever the memory held.
    texture->UnshareTextureData();
    if (SharedTextureData* image = texture->GetImage())
        std::memset(image->GetBytes(), 0, image->GetByteCount());
    texture->UploadImageData();
    return texture;
}

int32_t GetGITextureRowBytes(const gikit::GeoGuid& system)
{
    const GISceneMapping* mapping = GetActiveSceneMapping();
    const GISystemAtlasInformation* atlas = mapping != nullptr ? mapping->GetAtlasInformation(ToHash(system)) : nullptr;
    return atlas != nullptr ? atlas->atlasSize * 4 : 0;
}

uint8_t* GetSystemOutputTarget(EnlightenRuntimeManager& manager, const gikit::GeoGuid& guid, AtlasedSystem& system,
                               const RadiosityData& data, int32_t index)
{
    const GISceneMapping* mapping = GetActiveSceneMapping();
    const GISystemInformation* info = mapping != nullptr ? mapping->GetSystemInformation(ToHash(guid)) : nullptr;
    const GISystemAtlasInformation* atlas = info != nullptr ? mapping->GetAtlasInformation(info) : nullptr;
    if (atlas == nullptr)
    {
        // Clearing the binding keeps FindSystemOutputTexture from answering with the textures of
        // an atlas the system no longer belongs to.
        system.SetAtlasTextureSet(nullptr);
        return nullptr;
    }
    AtlasTextureSet& set = manager.AcquireAtlasTextureSet(atlas->atlasHash);
    Texture2D* texture = EnsureTexture(set, index, atlas->atlasSize);
    // The directionality is baked data the solver does not write, so it is copied in here, along
    // with the binding of output 1.
    if (index == 1)
    {
        Texture2D* directionality = EnsureTexture(set, 2, atlas->atlasSize);
        const gikit::GeoRGBXTexture* baked = data.rgbxTexture;
        int32_t rowBytes = 0;
        uint8_t* target = TexelAddress(*directionality, info->atlasOffsetX, info->atlasOffsetY, rowBytes);
        if (baked != nullptr && baked->GetTexels() != nullptr && target != nullptr &&
            BlockFits(info->atlasOffsetX, info->atlasOffsetY, baked->GetWidth(), baked->GetHeight(), atlas->atlasSize))
        {
            // Baked rows are packed tightly while the target's rows span the whole atlas, so one
            // memcpy for the block would not do. A block 64 wide in an atlas of 1024 copies 256
            // bytes per row and steps 4096 in the target.
            const size_t bakedRow = static_cast<size_t>(baked->GetWidth()) * 4;
            for (int32_t row = 0; row < baked->GetHeight(); ++row)
                std::memcpy(target + static_cast<size_t>(row) * static_cast<size_t>(rowBytes),
                            baked->GetTexels() + static_cast<size_t>(row) * bakedRow, bakedRow);
        }
        // EnsureTexture marks only a newly made texture, so one that already existed has to be
        // marked here after the copy.
        set.dirty[2] = 1;
    }
    // The binding comes before the size check below: a system whose block does not fit gets a null
    // target but stays bound to its set.
    system.SetAtlasTextureSet(&set);
    int32_t rowBytes = 0;
    uint8_t* target = TexelAddress(*texture, info->atlasOffsetX, info->atlasOffsetY, rowBytes);
    // The kit writes the whole output block: one outside the atlas would write past the image.
    const gikit::RadSystemCore* core = data.radSystemCore;
    // Without a core the size of the output block is unknown, so no address is given out.
    if (core == nullptr || !BlockFits(info->atlasOffsetX, info->atlasOffsetY, core->GetOutputWidth(),
                                      core->GetOutputHeight(), atlas->atlasSize))
        return nullptr;
    return target;
}

Texture2D* FindSystemOutputTexture(const EnlightenRuntimeManager& manager, const Hash128& radiosityHash, int32_t index)
{
    const AtlasedSystem* system = manager.FindAddedSystem(radiosityHash);
    // The index is checked before it reaches the set's array; a system that was added but is
    // unbound also ends here.
    if (system == nullptr || system->GetAtlasTextureSet() == nullptr || index < 0 || index > 2)
        return nullptr;
    return ResolveTexture(system->GetAtlasTextureSet()->textures[index]);
}
