#pragma once

#include <cstdint>
#include <map>

#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Graphics/TextureSettings.h"
#include "Runtime/Objects/NamedObject.h"

class ImageReference;
struct FastPropertyName;
struct ShaderPassContext;
class SharedTextureData;

// Abstract base of every sampled image the renderer binds: the device texture id, the sampler settings
// and how they reach the device, the stored colour space and usage mode, texel size and mip count, and
// the engine-wide anisotropy mode and master texture limit.
class Texture : public NamedObject
{
public:
    explicit Texture(MemLabelIdentifier label);
    static const char* GetClassStringStatic() { return "Texture"; }
    const TypeRecord* GetType() const override;

    // Frees the device id on the real device and forgets it in the registry.
    void CleanupBeforeDestroy() override;
    void CheckConsistency() override { m_TextureSettings.CheckConsistency(); }
    void Reset() override;

    // Sends the sampler settings to the current device.
    virtual void ApplySettings();
    virtual TextureID GetTextureID() const { return m_TextureID; }
    // Binds this texture to the named property of a pass context, at scale (1, 1) and offset (0, 0).
    // Defined with the pass context, a layer above textures.
    void SetAsShaderTexture(FastPropertyName name, ShaderPassContext& context) const;
    virtual int GetGPUWidth() const { return GetDataWidth(); }
    virtual int GetGPUHeight() const { return GetDataHeight(); }
    virtual Vector2f GetTexelSize() const { return Vector2f(m_TexelSizeX, m_TexelSizeY); }
    virtual bool HasMipMap() const { return m_MipCount > 1; }
    virtual int GetMipmapCount() const { return m_MipCount; }
    // 2 leaves the device's comparison mode alone.
    virtual int GetSamplerCompareMode() const { return 2; }
    virtual bool IsSpecialRenderFormat() const { return false; }
    virtual bool IsNonPowerOfTwoAllowed() const { return false; }
    virtual bool IsReloadable() const { return true; }
    virtual int GetDataWidth() const = 0;
    virtual int GetDataHeight() const = 0;
    virtual int GetImageCount() const { return 1; }
    // 2 for 2D, 3 for 3D, 4 for cube, 5 for 2D array, 6 for cube array.
    virtual int GetDimension() const = 0;
    virtual int GetRenderTextureSetting() const { return 0; }
    virtual void UnloadFromGfxDevice(bool forceUnloadAll) = 0;
    virtual void UploadToGfxDevice() = 0;
    virtual bool ExtractImage(ImageReference& destination, int blitMode, bool pickMipBySize, int imageIndex) const = 0;

    // Each setter stores and applies a changed value; an equal one sends nothing.
    void SetFilterMode(int mode);
    void SetWrapMode(int mode);
    void SetAnisoLevel(int level);
    void SetMipMapBias(float bias);
    void SetUsageMode(int mode);
    void SetStoredColorSpace(int space);
    // Stores the colour space for an upload that follows.
    void SetStoredColorSpaceNoDirty(int space) { m_ColorSpace = space; }

    const TextureSettings& GetSettings() const { return m_TextureSettings; }
    TextureSettings& GetSettings() { return m_TextureSettings; }
    int GetFilterMode() const { return m_TextureSettings.m_FilterMode; }
    int GetWrapMode() const { return m_TextureSettings.m_WrapMode; }
    int GetAnisoLevel() const { return m_TextureSettings.m_Aniso; }
    float GetMipMapBias() const { return m_TextureSettings.m_MipBias; }
    int GetUsageMode() const { return m_UsageMode; }
    int GetStoredColorSpace() const { return m_ColorSpace; }

    // Persistent, and the persistence manager can still load it from its serialized file.
    bool IsPersistentAndAvailable() const;
    // With no CPU image data and not readable: reloads the serialized data of a persistent texture,
    // keeping the sampler settings changed at run time, applies them and answers true. Else false.
    bool ReloadFromDiskIfNoData(bool imageData, bool readable);

    // 0 disabled, 1 per texture, 2 forced on; every loaded texture is applied again after a change.
    static void SetAnisotropicFilteringMode(int mode, bool force = false);
    static int GetAnisotropicFilteringMode();
    // How many of the largest mip levels uploads drop; with `reloadTextures` every reloadable texture
    // is uploaded again.
    static void SetMasterTextureLimit(int limit, bool reloadTextures);
    static int GetMasterTextureLimit();
    // Unloads and/or uploads every loaded texture in instance-id order.
    static void ReloadAll(bool unload, bool load, bool forceUnloadAll);

    // The texture that owns a device id; null when none uploaded under it.
    static Texture* FindTextureByID(TextureID id);

protected:
    // Uploads enter the texture's id in the registry (an existing entry stays).
    void RegisterUploadedTextureID() { RegisterUploadedTextureID(m_TextureID); }
    // The same for a second id the texture owns.
    void RegisterUploadedTextureID(TextureID id);
    // Drops the registry entry of `id` when it names this texture.
    void ForgetTextureID(TextureID id);
    void SetMipCount(int count) { m_MipCount = count; }
    void SetTexelSize(float width, float height)
    {
        m_TexelSizeX = width;
        m_TexelSizeY = height;
    }

    TextureSettings m_TextureSettings;
    TextureID m_TextureID = 0;
    SharedTextureData* m_ImageData = nullptr; // the CPU image of the 2D textures
    int32_t m_UsageMode = 0;
    int32_t m_ColorSpace = 0;
    float m_TexelSizeX = 1.0f;
    float m_TexelSizeY = 1.0f;
    int32_t m_MipCount = 1;
};
