/*
 * Checks the shell's blit texture through the screen manager that makes it, against a device that
 * records the calls reaching it. The fixture installs that device for each test and provides a
 * TextureIdMap when none exists. The tests follow the texture from its creation on first request,
 * through size and sampler changes, to its destruction either with the screen or ahead of it. What
 * they compare is the recorded calls and the id's entry in the map.
 */
#include "Runtime/Graphics/LowerResBlitTexture.h"

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Platform/ScreenManager.h"

namespace
{
// Records what the texture asks of the device.
class ScreenBlitRecordingDevice final : public NullGfxDevice
{
public:
    void SetTextureParams(TextureID texture, int, int, int, int, bool, bool, float, int) override
    {
        samplerCalls.push_back(texture);
    }
    void FreeTextureID(TextureID texture) override { freed.push_back(texture); }
    // Records the call, then forwards it, because the destruction test also expects the id's entry
    // to be gone from TextureIdMap.
    void UnregisterNativeTexture(TextureID texture) override
    {
        unregistered.push_back(texture);
        GfxDevice::UnregisterNativeTexture(texture);
    }

    std::vector<TextureID> samplerCalls;
    std::vector<TextureID> freed;
    std::vector<TextureID> unregistered;
};

class BlitTestScreen final : public ScreenManager
{
public:
    int32_t GetWidth() const override { return 64; }
    int32_t GetHeight() const override { return 64; }
};

// Installs the recording device as both the current and the real device: the texture's clean-up
// asks for the real one. The former devices are kept as plain pointers and put back in TearDown.
class LowerResBlitTextureTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureAllTypesInitialized();
        m_SavedDevice = GetUncheckedGfxDevice();
        m_SavedRealDevice = GetUncheckedRealGfxDevice();
        SetGfxDevice(&m_Device);
        SetRealGfxDevice(&m_Device);
        // Remembers whether the map was made here, so that TearDown destroys only its own and
        // leaves an existing one alone.
        m_OwnsIdMap = !TextureIdMap::IsCreated();
        if (m_OwnsIdMap)
            TextureIdMap::Create();
    }
    void TearDown() override
    {
        if (m_OwnsIdMap)
            TextureIdMap::Destroy();
        SetGfxDevice(m_SavedDevice);
        SetRealGfxDevice(m_SavedRealDevice);
    }

    ScreenBlitRecordingDevice m_Device;

private:
    GfxDevice* m_SavedDevice = nullptr;
    GfxDevice* m_SavedRealDevice = nullptr;
    bool m_OwnsIdMap = false;
};

TEST_F(LowerResBlitTextureTest, TheScreenMakesItOnceAsAHiddenTextureOfTheCopiedSize)
{
    BlitTestScreen screen;
    EXPECT_EQ(nullptr, screen.FindLowerResBlitTexture());
    LowerResBlitTexture& blit = screen.GetLowerResBlitTexture();
    // A second request must give the same object, while FindLowerResBlitTexture, as the null
    // result above shows, never makes one.
    EXPECT_EQ(&blit, &screen.GetLowerResBlitTexture());
    EXPECT_EQ(&blit, screen.FindLowerResBlitTexture());
    EXPECT_EQ(61u, blit.GetHideFlags());
    EXPECT_EQ(&TypeOf::Texture, blit.GetType());
    EXPECT_NE(0u, blit.GetTextureID());
    EXPECT_EQ(2, blit.GetDimension());
    EXPECT_FALSE(blit.HasMipMap());

    struct Case
    {
        int width, height;
        bool upsideDown;
        float texelWidth, texelHeight;
    };
    // The second case is sampled upside down: a height of 480 must give a texel height of -1/480,
    // while the width's sign stays positive.
    const Case cases[] = {{320, 200, false, 1.0f / 320.0f, 1.0f / 200.0f},
                          {640, 480, true, 1.0f / 640.0f, -1.0f / 480.0f}};
    for (const Case& c : cases)
    {
        blit.SetCopiedSurface(c.width, c.height, c.upsideDown);
        EXPECT_EQ(c.width, blit.GetDataWidth());
        EXPECT_EQ(c.height, blit.GetDataHeight());
        EXPECT_EQ(c.width, blit.GetGPUWidth());
        EXPECT_EQ(c.height, blit.GetGPUHeight());
        EXPECT_FLOAT_EQ(c.texelWidth, blit.GetTexelSize().x);
        EXPECT_FLOAT_EQ(c.texelHeight, blit.GetTexelSize().y);
    }
}

TEST_F(LowerResBlitTextureTest, SamplerSettersStoreButSendNothing)
{
    BlitTestScreen screen;
    LowerResBlitTexture& blit = screen.GetLowerResBlitTexture();
    blit.SetCopiedSurface(100, 60, false); // not a power of two: a real texture would re-apply its sampler
    blit.SetFilterMode(2);
    blit.SetWrapMode(1);
    blit.SetAnisoLevel(4);
    blit.SetMipMapBias(-0.5f);
    EXPECT_EQ(2, blit.GetFilterMode());
    EXPECT_EQ(1, blit.GetWrapMode());
    EXPECT_EQ(4, blit.GetAnisoLevel());
    EXPECT_TRUE(m_Device.samplerCalls.empty());
}

// The id and the surface are the shell's: destruction only drops the id's record.
TEST_F(LowerResBlitTextureTest, DestroyingItDropsTheRecordButKeepsTheIdAndTheSurface)
{
    int surface = 0; // stands for the shell's native surface
    // Declared outside the inner block because the texture goes with the screen at the block's
    // end, and the id is still needed for the checks after it.
    TextureID id = 0;
    {
        BlitTestScreen screen;
        LowerResBlitTexture& blit = screen.GetLowerResBlitTexture();
        id = blit.GetTextureID();
        m_Device.RegisterNativeTexture(id, &surface, 2);
        ASSERT_NE(TextureIdMap::End(), TextureIdMap::QueryNativeTexture(id));
        // Both calls are made while the id is registered, so the map entry must survive them.
        blit.UnloadFromGfxDevice(true);
        blit.UploadToGfxDevice();
        EXPECT_NE(TextureIdMap::End(), TextureIdMap::QueryNativeTexture(id)) << "upload and unload do nothing";
    }
    EXPECT_EQ(TextureIdMap::End(), TextureIdMap::QueryNativeTexture(id));
    EXPECT_EQ((std::vector<TextureID>{id}), m_Device.unregistered);
    EXPECT_TRUE(m_Device.freed.empty());
    EXPECT_EQ(0, surface);
}

// The engine's shutdown destroys every object first: the screen then finds no texture to destroy.
TEST_F(LowerResBlitTextureTest, AScreenOutlivingItsTextureMakesANewOneAndDestroysNothingTwice)
{
    BlitTestScreen screen;
    LowerResBlitTexture* first = &screen.GetLowerResBlitTexture();
    // The id is read before the destruction, since the pointer dangles afterwards.
    const TextureID firstID = first->GetTextureID();
    DestroyAndFreeObject(first);
    EXPECT_EQ(nullptr, screen.FindLowerResBlitTexture());
    EXPECT_EQ((std::vector<TextureID>{firstID}), m_Device.unregistered);
    // Destruction leaves the old id allocated, so the replacement texture must come with a
    // different one.
    EXPECT_NE(firstID, screen.GetLowerResBlitTexture().GetTextureID());
}
} // namespace
