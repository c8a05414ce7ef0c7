/*
 * Draws procedural textures through a GLES device into a 64 x 64 target and compares the pixels
 * read back with the texels they came from. The test uploads baked pixels, then the placeholder,
 * then a generated image on the placeholder's texture object, and draws after each upload. The
 * drawing helper keeps one pixel buffer that a new readback overwrites, so a check has to follow
 * its own draw. Checks sample the middle of the area a texel covers, away from its edges.
 */
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Image/ImageReference.h"
#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/GfxDevice/GLES/BlitProgramGLES.h"
#include "Runtime/GfxDevice/GLES/FrameBufferGLES.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/Shaders/ProceduralMaterial/ProceduralTexture.h"
#include "Runtime/Shaders/ProceduralMaterial/SubstanceSystem.h"
#include "Runtime/Shaders/ProceduralMaterial/TestData/ProceduralStreams.h"
#include "Testing/GLES/GLESTestDevice.h"

namespace
{
// Both texture sizes drawn here divide it evenly: 4 gives cells of 16 pixels and 2 gives cells of
// 32.
constexpr int kTarget = 64;

// Draws a texture over the whole 64 x 64 target and reads the target back.
class TextureOnScreen
{
public:
    explicit TextureOnScreen(GfxDeviceGLES& gfx) : m_Gfx(gfx), m_Pixels(kTarget * kTarget * 4)
    {
        // Kept for the test to assert, as a constructor cannot hold a fatal gtest assertion.
        m_Valid = CreateBlitProgram(gfx.GetApi(), gfx, gfx.GetFrameBuffer().Blitter(), kBlitOutputOpaque, false);
        m_Target = gfx.CreateRenderColorSurface(gfx.AllocTextureID(), kTarget, kTarget, 1, 1, 2, 0, 0);
        RenderTargetSetup setup;
        InitRenderPassSetupGLES(setup, m_Target, nullptr);
        setup.flags = kRenderTargetApplyNow;
        // The target is bound once here; Show sets none itself and relies on this one still being
        // current.
        gfx.SetRenderTargets(setup);
    }
    ~TextureOnScreen() { m_Gfx.DestroyRenderSurface(m_Target); }
    TextureOnScreen(const TextureOnScreen&) = delete;
    TextureOnScreen& operator=(const TextureOnScreen&) = delete;

    bool Valid() const { return m_Valid; }
    // Returns false if the readback fails. The pixels go to m_Pixels, so a pointer from Pixel sees
    // the new image after the next call.
    bool Show(TextureID texture)
    {
        BlitTexture(m_Gfx.GetApi(), m_Gfx, m_Gfx.GetFrameBuffer().Blitter(), texture);
        ImageReference image(kTarget, kTarget, kTarget * 4, kTexFormatRGBA32, m_Pixels.data());
        return m_Gfx.ReadbackImage(image, 0, 0, kTarget, kTarget, 0, 0);
    }
    // Both coordinates must lie in 0 to 63. Pixel (10, 50) starts at byte (50 * 64 + 10) * 4 =
    // 12840.
    const uint8_t* Pixel(int x, int y) const { return &m_Pixels[static_cast<size_t>((y * kTarget + x) * 4)]; }

private:
    GfxDeviceGLES& m_Gfx;
    std::vector<uint8_t> m_Pixels;
    RenderSurfaceBase* m_Target = nullptr;
    bool m_Valid = false;
};

// Red tells the column and green the row, so a flipped or shifted image fails the comparison.
// Texel (1, 2) is 63, 127, 0, 255. Sizes up to 5 keep both values within a byte; at x = 5 red
// would be 263 and wrap.
std::vector<uint8_t> Checkers(int size)
{
    std::vector<uint8_t> texels(static_cast<size_t>(size * size * 4));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            uint8_t* texel = &texels[static_cast<size_t>((y * size + x) * 4)];
            texel[0] = static_cast<uint8_t>(50 * x + 13);
            texel[1] = static_cast<uint8_t>(60 * y + 7);
            texel[2] = (x + y) % 2 == 0 ? 255 : 0;
            texel[3] = 255;
        }
    return texels;
}

// Every cell of a size x size texture drawn over the target shows its texel exactly.
void ExpectCells(const TextureOnScreen& screen, const std::vector<uint8_t>& texels, int size)
{
    // For size 4 a cell is 16 pixels, so texel (1, 2) is looked up at pixel (24, 40).
    const int cell = kTarget / size;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            const uint8_t* texel = &texels[static_cast<size_t>((y * size + x) * 4)];
            EXPECT_EQ(0, std::memcmp(screen.Pixel(x * cell + cell / 2, y * cell + cell / 2), texel, 4))
                << x << "," << y;
        }
}
} // namespace

TEST(ProceduralTextureGLESTest, BakedPixelsShowExactlyAndAGeneratedImageReplacesThePlaceholder)
{
    EnsureAllTypesInitialized();
    GLESTestDevice device(3);
    VANTO_REQUIRE_GLES_DEVICE(device);
    // Declared after the device and so destroyed before it, while the surface can still be given
    // back.
    TextureOnScreen screen(device.Device());
    ASSERT_TRUE(screen.Valid());

    // Baked pixels.
    auto* baked = NewTestObject<ProceduralTexture>();
    // A sampled pixel's centre lies half a pixel off the texel's centre, so blending with
    // neighbours would break the exact comparison.
    baked->SetFilterMode(0);
    const std::vector<uint8_t> bakedTexels = Checkers(4);
    baked->SetBakedData({4, 4, 1, kTexFormatRGBA32}, bakedTexels);
    baked->AwakeFromLoad(0);
    ASSERT_EQ(ProceduralTextureOutput::kBakedUploaded, baked->GetOutput().uploadState);
    ASSERT_TRUE(screen.Show(baked->GetTextureID()));
    ExpectCells(screen, bakedTexels, 4);

    // The placeholder before any pixels: ARGB bytes FF 00 00 FF, opaque blue.
    auto* generated = NewTestObject<ProceduralTexture>();
    generated->SetFilterMode(0);
    generated->AwakeFromLoad(0);
    ASSERT_TRUE(screen.Show(generated->GetTextureID()));
    const uint8_t* shown = screen.Pixel(10, 50);
    // Read back as RGBA, the placeholder's ARGB bytes come out as 0, 0, 255, 255.
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 255, 255}), std::vector<uint8_t>(shown, shown + 4));

    // A generated image takes its place under the same texture.
    const std::vector<uint8_t> generatedTexels = Checkers(2);
    GeneratedTexture image;
    // Taken from the system's allocator because FreeGeneratedPixels releases it below.
    image.pixels = static_cast<uint8_t*>(SubstanceSystem::OnMalloc(generatedTexels.size(), 16));
    std::memcpy(image.pixels, generatedTexels.data(), generatedTexels.size());
    image.width = 2;
    image.height = 2;
    image.mipCount = 1;
    image.byteCount = static_cast<uint32_t>(generatedTexels.size());
    generated->ApplyGenerated(image);
    // Released before the draw, so what is shown has to come from the device's copy.
    FreeGeneratedPixels(image);
    ASSERT_TRUE(screen.Show(generated->GetTextureID()));
    ExpectCells(screen, generatedTexels, 2);

    DestroyAndFreeObject(baked);
    DestroyAndFreeObject(generated);
}
