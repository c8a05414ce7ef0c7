/*
 * Keeps the sampler state and device id of a texture in step with the graphics device, and carries
 * engine-wide changes to the loaded textures. Instance setters store a changed value and go
 * through ApplySettings; the static functions keep their mode in file-level variables and then
 * walk the loaded objects. A map leads from device ids back to textures and must lose an entry
 * before its id is freed. A registrar ties the full reload to the device's reload callback.
 */
#include "Runtime/Graphics/Texture.h"

#include "Runtime/Core/Callbacks/EngineCallbacks.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Init/InitCleanup.h"
#include "Runtime/Core/Math/PowerOfTwo.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceCreation.h"
#include "Runtime/Graphics/RenderManager.h"
#include "Runtime/Graphics/Sprites/Sprite.h"
#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Settings/PlayerSettings.h"

namespace
{
constexpr int kForcedMinAniso = 9;
constexpr int kForcedMaxAniso = 16;

// Main thread only, like every texture operation.
int s_AnisotropicFilteringMode = 1;
int s_MasterTextureLimit = 0;

// Built on first use, so it does not depend on the order of static initialisation. The pointers
// are not owned; CleanupBeforeDestroy has to remove them before a texture goes.
std::map<TextureID, Texture*>& TextureRegistry()
{
    static std::map<TextureID, Texture*> registry;
    return registry;
}

// Every loaded texture, optionally in instance-id order.
dynamic_array<Object*> LoadedTextures(bool sorted)
{
    dynamic_array<Object*> textures(kMemTempAlloc);
    Object::FindObjectsOfType(&TypeOf::Texture, textures, sorted);
    return textures;
}

// Procedural textures are left to their materials, which regenerate them rather than upload what they hold.
bool IsReloadedByItsMaterial(const Object& texture)
{
    return texture.IsDerivedFrom(&TypeOf::ProceduralTexture);
}

// Runs on the main thread after the device re-created its API objects.
void ReloadTexturesAfterDeviceReload()
{
    // The unload is not forced, so a texture that is kept on the device may decline it, as
    // Texture2D does.
    Texture::ReloadAll(true, true, false);
}

void InitializeTextureReload(void*)
{
    GetGfxDeviceTexturesReloadCallbacks().Register(&ReloadTexturesAfterDeviceReload);
}

void CleanupTextureReload(void*)
{
    GetGfxDeviceTexturesReloadCallbacks().Unregister(&ReloadTexturesAfterDeviceReload);
}

const InitCleanupRegistrar s_TextureReloadRegistrar(&InitializeTextureReload, &CleanupTextureReload, 0);
} // namespace

Texture::Texture(MemLabelIdentifier label) : NamedObject(label)
{
    // Without a real device the id stays 0, which the cleanup reads as nothing to free.
    if (GfxDevice* device = GetUncheckedRealGfxDevice())
        m_TextureID = device->AllocTextureID();
}

const TypeRecord* Texture::GetType() const
{
    return &TypeOf::Texture;
}

void Texture::CleanupBeforeDestroy()
{
    // Cameras drawing into a render texture about to go fall back to the screen.
    if (RenderManager* manager = GetRenderManagerPtr(); manager != nullptr && IsDerivedFrom(&TypeOf::RenderTexture))
        manager->OnTargetTextureDestroyed(*this);
    // The entry goes before the id is freed: the device may hand the id out again, and a lookup
    // would then find this dying texture.
    ForgetTextureID(m_TextureID);
    if (GfxDevice* device = GetUncheckedRealGfxDevice(); device != nullptr && m_TextureID != 0)
        device->FreeTextureID(m_TextureID);
    m_TextureID = 0;
    NamedObject::CleanupBeforeDestroy();
}

// The sampler settings are left as they are; Texture2D resets them in its own override.
void Texture::Reset()
{
    NamedObject::Reset();
    m_UsageMode = 0;
    m_ColorSpace = 0;
}

void Texture::ApplySettings()
{
    // One odd side is enough: 128 x 48 counts as non-power-of-two because of the 48.
    const bool nonPowerOfTwo = !IsPowerOfTwoOrZero(GetGPUWidth()) || !IsPowerOfTwoOrZero(GetGPUHeight());
    const bool sRGB = GetActiveColorSpace() == 1 && m_ColorSpace != 0;
    m_TextureSettings.Apply(m_TextureID, GetDimension(), HasMipMap(), sRGB, GetSamplerCompareMode(), nonPowerOfTwo);
}

void Texture::SetFilterMode(int mode)
{
    if (m_TextureSettings.m_FilterMode == mode)
        return;
    m_TextureSettings.m_FilterMode = mode;
    ApplySettings();
}

void Texture::SetWrapMode(int mode)
{
    if (m_TextureSettings.m_WrapMode == mode)
        return;
    m_TextureSettings.m_WrapMode = mode;
    ApplySettings();
}

void Texture::SetAnisoLevel(int level)
{
    if (m_TextureSettings.m_Aniso == level)
        return;
    m_TextureSettings.m_Aniso = level;
    ApplySettings();
}

void Texture::SetMipMapBias(float bias)
{
    // A NaN bias never equals itself, so it is applied on each call.
    if (m_TextureSettings.m_MipBias == bias)
        return;
    m_TextureSettings.m_MipBias = bias;
    ApplySettings();
}

void Texture::SetUsageMode(int mode)
{
    if (m_UsageMode == mode)
        return;
    m_UsageMode = mode;
    ApplySettings();
}

bool Texture::IsPersistentAndAvailable() const
{
    return IsPersistent() && GetPersistentManager().IsObjectAvailable(GetInstanceID());
}

bool Texture::ReloadFromDiskIfNoData(bool imageData, bool readable)
{
    if (imageData || readable)
        return false;
    // Reading the object back overwrites the settings with the serialized ones, so the run-time
    // values are copied first and restored before they are applied.
    const TextureSettings kept = m_TextureSettings;
    // A texture without a file only gets its settings applied, and the answer is still true, so
    // Texture2D does not go on to upload it.
    if (IsPersistent())
        GetPersistentManager().ReloadFromDisk(this);
    m_TextureSettings = kept;
    ApplySettings();
    return true;
}

void Texture::SetStoredColorSpace(int space)
{
    if (m_ColorSpace == space)
        return;
    m_ColorSpace = space;
    ApplySettings();
}

void Texture::SetAnisotropicFilteringMode(int mode, bool force)
{
    // With force the limits and settings are sent again even though the mode is the same.
    if (mode == s_AnisotropicFilteringMode && !force)
        return;
    s_AnisotropicFilteringMode = mode;
    // Limits of 1 and 1 leave no room for anisotropy. Mode 2 raises the lower limit to 9, and
    // other modes allow the whole range from 1 to 16.
    if (mode == 0)
        SetGlobalAnisoLimits(1, 1);
    else if (mode == 2)
        SetGlobalAnisoLimits(kForcedMinAniso, kForcedMaxAniso);
    else
        SetGlobalAnisoLimits(1, 16);
    // The textures were set up under the old limits, so each one has to send its settings again.
    for (Object* texture : LoadedTextures(false))
        static_cast<Texture*>(texture)->ApplySettings();
}

int Texture::GetAnisotropicFilteringMode()
{
    return s_AnisotropicFilteringMode;
}

void Texture::SetMasterTextureLimit(int limit, bool reloadTextures)
{
    if (limit == s_MasterTextureLimit)
        return;
    // Stored before the early return, so the getter reports the new limit even when no reload is
    // asked for.
    s_MasterTextureLimit = limit;
    if (!reloadTextures)
        return;
    for (Object* object : LoadedTextures(false))
    {
        Texture* texture = static_cast<Texture*>(object);
        // A texture that cannot be uploaded again must not be unloaded, or its image would be
        // lost.
        if (IsReloadedByItsMaterial(*texture) || !texture->IsReloadable())
            continue;
        texture->UnloadFromGfxDevice(false);
        texture->UploadToGfxDevice();
    }
    GetEngineCallbacks().proceduralTexturesReload.Invoke(true, true);
    // The device sizes may have changed, and with them the sprites' texture coordinates.
    Sprite::MarkAllUVsDirty();
}

int Texture::GetMasterTextureLimit()
{
    return s_MasterTextureLimit;
}

void Texture::ReloadAll(bool unload, bool load, bool forceUnloadAll)
{
    for (Object* object : LoadedTextures(true))
    {
        Texture* texture = static_cast<Texture*>(object);
        // IsReloadable is not asked here, unlike in SetMasterTextureLimit; the unload and upload
        // of each class decide for themselves.
        if (IsReloadedByItsMaterial(*texture))
            continue;
        if (unload)
            texture->UnloadFromGfxDevice(forceUnloadAll);
        if (load)
            texture->UploadToGfxDevice();
    }
    GetEngineCallbacks().proceduralTexturesReload.Invoke(unload, load);
    Sprite::MarkAllUVsDirty();
}

Texture* Texture::FindTextureByID(TextureID id)
{
    // A lookup with find leaves the map unchanged for an unknown id, where the index operator
    // would insert a null entry.
    const std::map<TextureID, Texture*>& registry = TextureRegistry();
    const auto entry = registry.find(id);
    return entry != registry.end() ? entry->second : nullptr;
}

void Texture::RegisterUploadedTextureID(TextureID id)
{
    TextureRegistry().emplace(id, this);
}

void Texture::ForgetTextureID(TextureID id)
{
    std::map<TextureID, Texture*>& registry = TextureRegistry();
    const auto entry = registry.find(id);
    // Registration keeps an existing entry, so the id may be listed under another texture, whose
    // entry must stay.
    if (entry != registry.end() && entry->second == this)
        registry.erase(entry);
}

VANTO_REGISTER_ABSTRACT_CLASS(Texture, Texture);
