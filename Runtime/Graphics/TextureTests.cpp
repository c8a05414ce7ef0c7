/*
 * Checks when textures send sampler settings to the graphics device, when they are uploaded again,
 * and how quality settings and scripting natives drive both. The fixture puts a recording device
 * in place of the current one, and the tests compare the calls it collected with the values they
 * set. Caps, anisotropy limits, filtering mode, texture limit and device pointers are global, so
 * the fixture saves them before a test and puts them back afterwards. Textures come from a factory
 * that keeps them for destruction at teardown.
 */
#include "Runtime/Graphics/Texture.h"

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Graphics/Sprites/Sprite.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/AwakeFromLoadMode.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Platform/PlayerPrefs.h"
#include "Runtime/Scripting/NativeBindings.h"
#include "Runtime/Scripting/ScriptingObject.h"

namespace
{
// Holds what reached the device, which can differ from what the texture stores: a stored
// anisotropy level of 20 can arrive here as 16.
struct SamplerCall
{
    TextureID texture;
    int wrapMode;
    int anisoLevel;
};

// Records sampler settings and freed ids.
class SamplerRecordingDevice : public NullGfxDevice
{
public:
    // The unnamed arguments are dropped. A changed filter mode or mip bias therefore shows up only
    // as one more entry, not as a value a test can compare.
    void SetTextureParams(TextureID texture, int, int, int wrapMode, int anisoLevel, bool, bool, float, int) override
    {
        calls.push_back({texture, wrapMode, anisoLevel});
    }
    void FreeTextureID(TextureID texture) override { freed.push_back(texture); }

    std::vector<SamplerCall> calls;
    std::vector<TextureID> freed;
};

// A 2D texture of a given device size that counts its reloads.
class SamplerTestTexture : public Texture
{
public:
    explicit SamplerTestTexture(MemLabelIdentifier label) : Texture(label) {}
    // Borrows the type record of Texture2D although the class derives from Texture alone, so
    // members that only Texture2D has must not be reached through this object.
    const TypeRecord* GetType() const override { return &TypeOf::Texture2D; }
    int GetDataWidth() const override { return width; }
    int GetDataHeight() const override { return height; }
    int GetDimension() const override { return 2; }
    bool IsReloadable() const override { return reloadable; }
    void UnloadFromGfxDevice(bool) override { ++unloads; }
    void UploadToGfxDevice() override
    {
        ++uploads;
        // Enters the texture under its id. Until this has run, FindTextureByID returns null for
        // the id, which the cleanup test relies on.
        RegisterUploadedTextureID();
    }
    bool ExtractImage(ImageReference&, int, bool, int) const override { return false; }

    // Both sizes start as powers of two, so the wrap mode is not clamped unless a test picks
    // another size.
    int width = 64;
    int height = 64;
    bool reloadable = true;
    int unloads = 0;
    int uploads = 0;
};

class TextureTest : public ::testing::Test
{
protected:
    // Types are initialized before any object is made, and each global is read before something
    // replaces it. Both device pointers are redirected, so calls through either one land in
    // m_Device.
    void SetUp() override
    {
        EnsureAllTypesInitialized();
        m_SavedCaps = GetGraphicsCaps();
        GetGlobalAnisoLimits(m_SavedMinAniso, m_SavedMaxAniso);
        m_SavedDevice = GetUncheckedGfxDevice();
        m_SavedRealDevice = GetUncheckedRealGfxDevice();
        m_SavedAnisoMode = Texture::GetAnisotropicFilteringMode();
        m_SavedLimit = Texture::GetMasterTextureLimit();
        SetGfxDevice(&m_Device);
        SetRealGfxDevice(&m_Device);
    }

    // The order matters. Textures go first, while m_Device is still installed, because destroying
    // one frees its id through the device. The filtering mode is restored before the anisotropy
    // limits, since setting a mode also writes those limits (mode 2 gives 9 and 16) and would
    // overwrite the saved ones. The device pointers come last, so whatever the earlier steps send
    // still reaches the recorder.
    void TearDown() override
    {
        for (SamplerTestTexture* texture : m_Textures)
            DestroyAndFreeObject(texture);
        // Passing false stores the limit without uploading textures again.
        Texture::SetMasterTextureLimit(m_SavedLimit, false);
        Texture::SetAnisotropicFilteringMode(m_SavedAnisoMode, true);
        GetGraphicsCaps() = m_SavedCaps;
        SetGlobalAnisoLimits(m_SavedMinAniso, m_SavedMaxAniso);
        SetGfxDevice(m_SavedDevice);
        SetRealGfxDevice(m_SavedRealDevice);
    }

    // The texture stays owned by the fixture and is destroyed in TearDown. A test that destroys
    // one itself has to take it off m_Textures first.
    SamplerTestTexture& MakeTexture()
    {
        auto* texture = static_cast<SamplerTestTexture*>(
            Object::AssignNewInstanceID(VANTO_NEW(SamplerTestTexture, kMemTest)(kMemTest)));
        m_Textures.push_back(texture);
        return *texture;
    }

    SamplerRecordingDevice m_Device;
    std::vector<SamplerTestTexture*> m_Textures;

private:
    GraphicsCaps m_SavedCaps;
    int m_SavedMinAniso = 0, m_SavedMaxAniso = 0, m_SavedAnisoMode = 0, m_SavedLimit = 0;
    GfxDevice* m_SavedDevice = nullptr;
    GfxDevice* m_SavedRealDevice = nullptr;
};
} // namespace

TEST_F(TextureTest, SettersSendOnlyChangedValues)
{
    SamplerTestTexture& texture = MakeTexture();
    // The id exists from creation on, before any upload.
    EXPECT_NE(texture.GetTextureID(), 0u);
    // These six values equal the ones a new texture starts with, so no setter has anything to
    // send.
    texture.SetFilterMode(1);
    texture.SetWrapMode(0);
    texture.SetAnisoLevel(1);
    texture.SetMipMapBias(0.0f);
    texture.SetUsageMode(0);
    texture.SetStoredColorSpace(0);
    EXPECT_TRUE(m_Device.calls.empty());

    // Each value now differs from the stored one, and each setter sends the whole set of
    // parameters once: six setters, six calls.
    texture.SetFilterMode(2);
    texture.SetWrapMode(1);
    texture.SetAnisoLevel(4);
    texture.SetMipMapBias(-0.5f);
    texture.SetUsageMode(2);
    texture.SetStoredColorSpace(1);
    ASSERT_EQ(m_Device.calls.size(), 6u);
    EXPECT_EQ(m_Device.calls.back().texture, texture.GetTextureID());
    // This variant stores the value without telling the device, so the count stays at six while
    // the getter already returns 0.
    texture.SetStoredColorSpaceNoDirty(0);
    EXPECT_EQ(m_Device.calls.size(), 6u);
    EXPECT_EQ(texture.GetStoredColorSpace(), 0);
}

TEST_F(TextureTest, NonPowerOfTwoTexturesAreClampedOnRestrictedDevices)
{
    struct Row
    {
        int width, height, npotSupport, wrapSent;
    };
    // The stored wrap mode is 0 throughout, so a 1 at the device can only come from clamping.
    // Width 100 is clamped with support 1 but not with support 2, 64x64 is left alone with support
    // 1, and 64x3 shows that the height alone is enough.
    const Row rows[] = {{100, 64, 1, 1}, {100, 64, 2, 0}, {64, 64, 1, 0}, {64, 3, 0, 1}};
    for (const Row& row : rows)
    {
        GetGraphicsCaps().npotSupport = row.npotSupport;
        SamplerTestTexture& texture = MakeTexture();
        texture.width = row.width;
        texture.height = row.height;
        texture.ApplySettings();
        ASSERT_FALSE(m_Device.calls.empty());
        // The list is not cleared between rows, so the last entry is the one that belongs to this
        // row.
        EXPECT_EQ(m_Device.calls.back().wrapMode, row.wrapSent) << row.width << "x" << row.height;
    }
}

TEST_F(TextureTest, AnisotropyFollowsTheFilteringMode)
{
    struct Row
    {
        int mode, filter, level, sent;
    };
    // Mode 0 always sends 1 here, and so does filter 0 in mode 1. Mode 1 passes level 4 through
    // and caps 20 at 16. Mode 2 also raises low levels, 4 becoming 9, but level 0 is not raised
    // and arrives as 1.
    const Row rows[] = {{1, 0, 4, 1}, {1, 1, 4, 4}, {2, 1, 4, 9},  {2, 1, 20, 16},
                        {2, 1, 0, 1}, {0, 2, 8, 1}, {1, 2, 20, 16}};
    SamplerTestTexture& texture = MakeTexture();
    for (const Row& row : rows)
    {
        Texture::SetAnisotropicFilteringMode(row.mode, true);
        // The fields are written directly, past the setters, and the list is cleared after the
        // mode change. The single call counted below is therefore the one made by ApplySettings.
        texture.GetSettings().m_FilterMode = row.filter;
        texture.GetSettings().m_Aniso = row.level;
        m_Device.calls.clear();
        texture.ApplySettings();
        ASSERT_EQ(m_Device.calls.size(), 1u);
        EXPECT_EQ(m_Device.calls[0].anisoLevel, row.sent)
            << "mode " << row.mode << " filter " << row.filter << " level " << row.level;
    }
}

TEST_F(TextureTest, ChangingTheAnisotropyModeReappliesEveryLoadedTexture)
{
    MakeTexture();
    MakeTexture();
    // Starts from a known mode whatever was set before. Setting mode 1 again must then send
    // nothing, while mode 2 sends one call for each of the two textures.
    Texture::SetAnisotropicFilteringMode(1, true);
    m_Device.calls.clear();
    Texture::SetAnisotropicFilteringMode(1);
    EXPECT_TRUE(m_Device.calls.empty());
    Texture::SetAnisotropicFilteringMode(2);
    EXPECT_EQ(m_Device.calls.size(), 2u);
    int minimum = 0, maximum = 0;
    GetGlobalAnisoLimits(minimum, maximum);
    EXPECT_EQ(minimum, 9);
    EXPECT_EQ(maximum, 16);
}

TEST_F(TextureTest, TheMasterTextureLimitReloadsReloadableTexturesOnce)
{
    SamplerTestTexture& reloadable = MakeTexture();
    SamplerTestTexture& fixed = MakeTexture();
    fixed.reloadable = false;
    // The test works relative to the current limit, so that limit + 1 is a real change whatever
    // the starting value is.
    const int limit = Texture::GetMasterTextureLimit();
    Texture::SetMasterTextureLimit(limit, true);
    EXPECT_EQ(reloadable.uploads, 0);
    Texture::SetMasterTextureLimit(limit + 1, true);
    EXPECT_EQ(reloadable.unloads, 1);
    EXPECT_EQ(reloadable.uploads, 1);
    EXPECT_EQ(fixed.uploads, 0);
    // With false the new limit is only stored, and the upload count stays at 1.
    Texture::SetMasterTextureLimit(limit + 2, false);
    EXPECT_EQ(reloadable.uploads, 1);

    // Called with these arguments, ReloadAll also uploads the texture that is not reloadable,
    // which a changed limit had skipped.
    Texture::ReloadAll(true, true, false);
    EXPECT_EQ(reloadable.uploads, 2);
    EXPECT_EQ(fixed.uploads, 1);
}

// Textures uploaded again may have other device sizes: every sprite recomputes its texture coordinates.
TEST_F(TextureTest, AReloadMakesEverySpriteRecomputeItsTextureCoordinates)
{
    auto* texture = static_cast<Texture2D*>(Object::AssignNewInstanceID(VANTO_NEW(Texture2D, kMemTest)(kMemTest)));
    ASSERT_TRUE(texture->InitTexture(16, 16, kTexFormatRGBA32, 0, 1, 1));
    auto* sprite = static_cast<Sprite*>(Object::AssignNewInstanceID(VANTO_NEW(Sprite, kMemTest)(kMemTest)));
    sprite->Initialize(texture, Rectf(0, 0, 16, 16), Vector2f(0.5f, 0.5f), 100.0f, 0, Sprite::kSpriteMeshRect,
                       Vector4f(), false, -1.0f);
    // Waking the sprite computes its texture coordinates and clears the dirty mark, giving the
    // checks below a clean start.
    sprite->AwakeFromLoad(kDefaultAwakeFromLoad);
    ASSERT_FALSE(sprite->GetRenderData().IsUVDirty());

    const int limit = Texture::GetMasterTextureLimit();
    Texture::SetMasterTextureLimit(limit + 1, false);
    EXPECT_FALSE(sprite->GetRenderData().IsUVDirty()) << "nothing was uploaded";
    // The limit has to move on to + 2: + 1 is already stored, and setting an unchanged limit
    // uploads nothing.
    Texture::SetMasterTextureLimit(limit + 2, true);
    EXPECT_TRUE(sprite->GetRenderData().IsUVDirty());

    // Clears the mark again, so that the next check can only pass because of ReloadAll.
    sprite->AwakeFromLoad(kDefaultAwakeFromLoad);
    ASSERT_FALSE(sprite->GetRenderData().IsUVDirty());
    Texture::ReloadAll(true, true, false);
    EXPECT_TRUE(sprite->GetRenderData().IsUVDirty());
    // Neither object is in m_Textures, so the test destroys both itself, the sprite before the
    // texture it uses.
    DestroyAndFreeObject(sprite);
    DestroyAndFreeObject(texture);
}

TEST_F(TextureTest, CleanupFreesTheIdAndForgetsTheRegistryEntry)
{
    SamplerTestTexture& texture = MakeTexture();
    // Copied out because the texture no longer exists when the id is compared at the end.
    const TextureID id = texture.GetTextureID();
    EXPECT_EQ(Texture::FindTextureByID(id), nullptr);
    texture.UploadToGfxDevice();
    EXPECT_EQ(Texture::FindTextureByID(id), &texture);
    // Without this TearDown would destroy the same texture a second time.
    m_Textures.clear();
    DestroyAndFreeObject(&texture);
    EXPECT_EQ(Texture::FindTextureByID(id), nullptr);
    ASSERT_EQ(m_Device.freed.size(), 1u);
    EXPECT_EQ(m_Device.freed[0], id);
}

// Only a texture without CPU data that is not readable reloads; settings changed at run time survive
// and are sent again. A texture made at run time is not persistent, so nothing is read from disk.
TEST_F(TextureTest, ReloadFromDiskOnlyWithoutData)
{
    SamplerTestTexture& texture = MakeTexture();
    texture.SetWrapMode(1);
    texture.SetAnisoLevel(3);
    m_Device.calls.clear();
    // One true argument is enough to refuse the reload, whichever of the two it is, and a refused
    // reload sends nothing to the device.
    EXPECT_FALSE(texture.ReloadFromDiskIfNoData(true, false));
    EXPECT_FALSE(texture.ReloadFromDiskIfNoData(false, true));
    EXPECT_TRUE(m_Device.calls.empty());
    EXPECT_FALSE(texture.IsPersistentAndAvailable());
    EXPECT_TRUE(texture.ReloadFromDiskIfNoData(false, false));
    ASSERT_EQ(m_Device.calls.size(), 1u);
    EXPECT_EQ(m_Device.calls[0].wrapMode, 1);
    EXPECT_EQ(texture.GetAnisoLevel(), 3);
}

// Applying a quality level hands its anisotropy mode and texture limit to the textures: every loaded
// texture is applied again and the reloadable ones are uploaded again.
TEST_F(TextureTest, QualityLevelsSetTheAnisotropyModeAndTextureLimit)
{
    SamplerTestTexture& texture = MakeTexture();
    QualitySettings settings(kMemTest);
    settings.Reset();
    // Picks a mode that is sure to differ from the current one: 2 becomes 0, anything else becomes
    // 2. An unchanged mode would send nothing and leave the count at zero.
    settings.GetCurrent().anisotropicTextures = Texture::GetAnisotropicFilteringMode() == 2 ? 0 : 2;
    settings.GetCurrent().textureQuality = Texture::GetMasterTextureLimit() + 1;
    settings.ApplySettings();
    EXPECT_EQ(Texture::GetAnisotropicFilteringMode(), settings.GetCurrent().anisotropicTextures);
    EXPECT_EQ(Texture::GetMasterTextureLimit(), settings.GetCurrent().textureQuality);
    // The test texture's upload sends no sampler settings itself, so the reload does not add to
    // this count.
    EXPECT_EQ(m_Device.calls.size(), 1u);
    EXPECT_EQ(texture.uploads, 1);
    // The same level again changes nothing.
    settings.ApplySettings();
    EXPECT_EQ(m_Device.calls.size(), 1u);
    EXPECT_EQ(texture.uploads, 1);
}

// Loading the quality settings selects the level the player chose last (clamped to the levels there
// are) and applies that level's texture policies.
TEST_F(TextureTest, LoadedQualitySettingsApplyThePlayersChosenLevel)
{
    MakeTexture();
    QualitySettings settings(kMemTest);
    settings.Reset();
    const int32_t last = static_cast<int32_t>(settings.GetLevels().size()) - 1;
    // One stored value is in range, one is too high and one is negative. The first case needs at
    // least two levels, otherwise index 1 would itself be clamped.
    const struct
    {
        int32_t stored, selected;
    } cases[] = {{1, 1}, {last + 40, last}, {-3, 0}};
    for (const auto& c : cases)
    {
        settings.SetCurrentIndex(last);
        // The expected level gets values of its own, for example limit 4 for index 1, while the
        // globals are set to 0 just below. The checks can then pass only if loading applied this
        // very level.
        settings.GetLevels()[static_cast<size_t>(c.selected)].anisotropicTextures = 2;
        settings.GetLevels()[static_cast<size_t>(c.selected)].textureQuality = 3 + c.selected;
        Texture::SetAnisotropicFilteringMode(0);
        Texture::SetMasterTextureLimit(0, false);
        ASSERT_TRUE(PlayerPrefs::SetInt("VantoGraphicsQuality", c.stored));
        settings.AwakeFromLoad(kDidLoadFromDisk);
        EXPECT_EQ(settings.GetCurrentIndex(), c.selected) << c.stored;
        EXPECT_EQ(Texture::GetAnisotropicFilteringMode(), 2) << c.stored;
        EXPECT_EQ(Texture::GetMasterTextureLimit(), 3 + c.selected) << c.stored;
    }
    // The stored choice lives outside what TearDown restores, and the last check needs it gone.
    PlayerPrefs::DeleteKey("VantoGraphicsQuality");
    // Without a stored choice the loaded level stays.
    settings.SetCurrentIndex(1);
    settings.AwakeFromLoad(kDidLoadFromDisk);
    EXPECT_EQ(settings.GetCurrentIndex(), 1);
}

namespace
{
// Walks the queued internal calls for an exact name. The callback takes no captures, so the name
// and the result travel through the user data pointer. The walk does not stop at a match, and an
// unknown name fails the test and yields null.
const void* FindTextureNative(const char* name)
{
    struct Search
    {
        const char* name;
        const void* found;
    } search{name, nullptr};
    ForEachQueuedInternalCall(
        [](const char* candidate, const void* function, void* userData)
        {
            auto* s = static_cast<Search*>(userData);
            if (std::strcmp(candidate, s->name) == 0)
                s->found = function;
        },
        &search);
    EXPECT_NE(search.found, nullptr) << name;
    return search.found;
}

// Adds the class prefix, so "get_wrapMode" is looked up as "VantoEngine.Texture::get_wrapMode".
// Nothing checks the cast: Function has to match the native's real signature. The temporary string
// lives until the lookup has returned.
template <class Function> Function TextureNative(const char* name)
{
    return reinterpret_cast<Function>(
        const_cast<void*>(FindTextureNative((std::string("VantoEngine.Texture::") + name).c_str())));
}
} // namespace

// The scripting natives reach the texture behind the managed object: setters send only changed values.
TEST_F(TextureTest, ScriptingNativesReachTheTexture)
{
    // Width and height differ, so natives that mix them up would be noticed.
    SamplerTestTexture& texture = MakeTexture();
    texture.width = 48;
    texture.height = 20;
    // A managed object is its header with the engine object's pointer behind it.
    alignas(8) uint8_t managed[kScriptingNativePointerOffset + sizeof(Object*)] = {};
    ScriptingObject* self = reinterpret_cast<ScriptingObject*>(managed);
    // The natives find the texture through this pointer, so it has to be set before the first of
    // them is called.
    SetScriptingObjectNativePtr(self, &texture);

    EXPECT_EQ(TextureNative<int32_t (*)(ScriptingObject*)>("Internal_GetWidth")(self), 48);
    EXPECT_EQ(TextureNative<int32_t (*)(ScriptingObject*)>("Internal_GetHeight")(self), 20);
    const auto setWrap = TextureNative<void (*)(ScriptingObject*, int32_t)>("set_wrapMode");
    setWrap(self, 1);
    setWrap(self, 1);
    EXPECT_EQ(TextureNative<int32_t (*)(ScriptingObject*)>("get_wrapMode")(self), 1);
    TextureNative<void (*)(ScriptingObject*, int32_t)>("set_anisoLevel")(self, 5);
    TextureNative<void (*)(ScriptingObject*, int32_t)>("set_filterMode")(self, 0);
    EXPECT_EQ(texture.GetAnisoLevel(), 5);
    EXPECT_EQ(texture.GetFilterMode(), 0);
    // One call each for wrap mode, anisotropy and filter mode; the repeated setWrap added none.
    EXPECT_EQ(m_Device.calls.size(), 3u);
    Vector2f texel(0.0f, 0.0f);
    TextureNative<void (*)(ScriptingObject*, Vector2f*)>("INTERNAL_get_texelSize")(self, &texel);
    EXPECT_EQ(texel.x, texture.GetTexelSize().x);
    EXPECT_EQ(texel.y, texture.GetTexelSize().y);
}
