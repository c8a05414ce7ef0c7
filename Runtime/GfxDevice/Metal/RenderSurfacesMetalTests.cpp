#include <gtest/gtest.h>

#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/Metal/MetalTestShell.h"
#include "Runtime/GfxDevice/Metal/TextureMetal.h"
#include "Runtime/GfxDevice/TextureIdMap.h"

namespace
{
constexpr unsigned kSurfaceSRGB = 1u << 2;
constexpr unsigned kSurfaceHasMipmaps = 1u << 1;
constexpr unsigned kSurfaceStorageless = 1u << 6;

class RenderSurfacesMetalTest : public ::testing::Test
{
protected:
    RenderSurfacesMetalTest()
    {
        if (!TextureIdMap::IsCreated())
        {
            TextureIdMap::Create();
            m_OwnsMap = true;
        }
    }
    ~RenderSurfacesMetalTest() override
    {
        // The device goes before the identifier map, and the map is destroyed only if this fixture
        // created it.
        m_Scoped.reset();
        if (m_OwnsMap)
            TextureIdMap::Destroy();
        GetGraphicsCaps() = m_SavedCaps;
    }
    GfxDeviceMetal& Device() { return *m_Scoped->device; }
    // Makes a square 2D colour surface; an identifier of 0 leaves its texture unregistered.
    RenderSurfaceMetal* Color(TextureID id, int samples, int format, unsigned flags = 0, int size = 16)
    {
        return static_cast<RenderSurfaceMetal*>(
            Device().CreateRenderColorSurface(id, size, size, samples, 1, 2, format, flags));
    }
    // Always 16x16, without an identifier or flags, so only samples and depth format vary.
    RenderSurfaceMetal* Depth(int samples, int depthFormat)
    {
        return static_cast<RenderSurfaceMetal*>(
            Device().CreateRenderDepthSurface(0, 16, 16, samples, 2, depthFormat, 0));
    }
    void Destroy(RenderSurfaceMetal* surface)
    {
        RenderSurfaceBase* base = surface;
        Device().DestroyRenderSurface(base);
    }

    // Declared first, so the caps are copied before the shell and device below are constructed and
    // could change them.
    GraphicsCaps m_SavedCaps = GetGraphicsCaps();
    bool m_OwnsMap = false;
    MetalTestShell m_Shell;
    GPUAutoreleasePool m_Pool;
    // Needs m_Shell, which is declared above and therefore constructed earlier.
    std::unique_ptr<ScopedMetalDevice> m_Scoped = std::make_unique<ScopedMetalDevice>(m_Shell);
};
} // namespace

// Eight requested samples are cut to four, which is still multisampled and so brings a resolve
// texture. Destroying the surface must also remove its registration.
TEST_F(RenderSurfacesMetalTest, EightSamplesGiveAFourSampleTextureAndASingleSampleResolve)
{
    RenderSurfaceMetal* surface = Color(9301, 8, 0);
    ASSERT_NE(surface->texture, nullptr);
    EXPECT_EQ(surface->texture->sampleCount(), 4);
    EXPECT_EQ(surface->texture->textureType(), kGPUTextureType2DMultisample);
    ASSERT_NE(surface->resolveTexture, nullptr);
    EXPECT_EQ(surface->resolveTexture->sampleCount(), 1);
    EXPECT_EQ(surface->resolveTexture->textureType(), kGPUTextureType2D);
    EXPECT_EQ(QueryMetalTexture(9301), surface->texture); // registered under the surface's identifier
    Device().SetRenderSurfaceName(surface, "Reflection");
    // The name was given after creation, so this shows that renaming reaches the resolve texture
    // too.
    EXPECT_EQ(surface->resolveTexture->label(), "Reflection resolved");
    Destroy(surface);
    EXPECT_EQ(QueryMetalTextureRecord(9301), nullptr);
}

// The sRGB flag switches the 8-bit format to its sRGB variant, while the half-float format is the
// same with or without it.
TEST_F(RenderSurfacesMetalTest, SurfaceFormatsFollowTheSRGBFlag)
{
    struct Case
    {
        int format;
        unsigned flags;
        int pixelFormat;
    } cases[] = {
        {0, 0, kGPUPixelFormatBGRA8Unorm},
        {0, kSurfaceSRGB, kGPUPixelFormatBGRA8Unorm_sRGB},
        {2, 0, kGPUPixelFormatRGBA16Float},
        {2, kSurfaceSRGB, kGPUPixelFormatRGBA16Float},
    };
    for (const Case& c : cases)
    {
        RenderSurfaceMetal* surface = Color(0, 1, c.format, c.flags);
        ASSERT_NE(surface->texture, nullptr);
        EXPECT_EQ(surface->texture->pixelFormat(), c.pixelFormat) << c.format << " " << c.flags;
        // One sample needs no resolve texture.
        EXPECT_EQ(surface->resolveTexture, nullptr);
        Destroy(surface);
    }
}

TEST_F(RenderSurfacesMetalTest, MipmappedAndStoragelessSurfaces)
{
    RenderSurfaceMetal* mipmapped = Color(0, 1, 0, kSurfaceHasMipmaps, 64);
    // 64, 32, 16, 8, 4, 2 and 1 make seven levels.
    EXPECT_EQ(mipmapped->texture->mipmapLevelCount(), 7);
    RenderSurfaceMetal* storageless = Color(0, 1, 0, kSurfaceStorageless);
    EXPECT_EQ(storageless->texture, nullptr);

    // A pass is opened on purpose, so that GenerateMips has one to close before its blit.
    Device().EnsureRenderPass();
    ASSERT_TRUE(Device().IsPassOpen());
    Device().GenerateMips(mipmapped);
    EXPECT_FALSE(Device().IsPassOpen());
    const std::vector<std::string>& log = Device().GetCommandBuffer()->log();
    ASSERT_GE(log.size(), 3u);
    // Counted from the end of the log, because the pass opened above has left entries of its own
    // before these.
    EXPECT_EQ(log[log.size() - 3], "blitCommandEncoder");
    EXPECT_EQ(log[log.size() - 2], "generateMipmapsForTexture");
    Destroy(mipmapped);
    Destroy(storageless);
}

// With four samples, the depth and stencil resolve textures exist exactly when the caps report the
// resolve; the main depth and stencil textures are made either way.
TEST_F(RenderSurfacesMetalTest, DepthSurfacesTakeStencilAndResolveTexturesAsTheCapsAllow)
{
    for (bool resolve : {true, false})
    {
        GetGraphicsCaps().hasDepthStencilResolve = resolve;
        RenderSurfaceMetal* depth = Depth(4, 2);
        ASSERT_NE(depth->texture, nullptr);
        EXPECT_EQ(depth->texture->pixelFormat(), kGPUPixelFormatDepth32Float);
        ASSERT_NE(depth->stencilTexture, nullptr);
        EXPECT_EQ(depth->stencilTexture->pixelFormat(), kGPUPixelFormatStencil8);
        EXPECT_EQ(depth->resolveDepthTexture != nullptr, resolve);
        EXPECT_EQ(depth->resolveStencilTexture != nullptr, resolve);
        EXPECT_EQ(depth->depthFormat, 2);
        Destroy(depth);
    }

    // Without the resolve, a surface rendering straight into single-sample textures gets them.
    GetGraphicsCaps().hasDepthStencilResolve = false;
    // Allocated and filled by hand, because the hint has to be in place before the textures are
    // made.
    RenderSurfaceMetal* depth = static_cast<RenderSurfaceMetal*>(Device().AllocRenderSurface(false));
    depth->width = depth->height = 16;
    depth->samples = 4;
    depth->dimension = 2;
    // Mask 0 clears earlier hints, leaving the render-to-resolve bit alone.
    Device().SetRenderTargetHintPlatform(depth, kMetalSurfaceRendersToResolve, 0);
    Device().CreateDepthRenderSurfacePlatform(depth, 1);
    ASSERT_NE(depth->resolveDepthTexture, nullptr);
    EXPECT_EQ(depth->resolveDepthTexture->sampleCount(), 1);
    // The surface asks for four samples, but the hint brings its main texture down to one as well.
    EXPECT_EQ(depth->texture->sampleCount(), 1);
    // Depth format 1 has no stencil.
    EXPECT_EQ(depth->stencilTexture, nullptr);
    Destroy(depth);
}

TEST_F(RenderSurfacesMetalTest, HintsAndAliasesKeepTheirFlagsAsTheyShould)
{
    RenderSurfaceMetal* source = Color(0, 1, 0);
    Device().SetRenderTargetHintPlatform(source, 0x1, 0x0);
    EXPECT_EQ(source->metalFlags, 0x1u);
    // Mask 0x1 keeps the bit set before and 0x4 is added, giving 0x5.
    Device().SetRenderTargetHintPlatform(source, kMetalSurfaceRendersToResolve, 0x1);
    EXPECT_EQ(source->metalFlags, 0x1u | kMetalSurfaceRendersToResolve);

    RenderSurfaceMetal alias{};
    alias.metalFlags = 0x10;
    Device().AliasRenderSurface(&alias, source); // another surface: takes everything
    EXPECT_EQ(alias.texture, source->texture);
    EXPECT_EQ(alias.metalFlags, source->metalFlags);
    // Set again to a value the source lacks, so a copied flag would show. Identifier and size now
    // match after the first alias, which selects the keeping branch.
    alias.metalFlags = 0x10;
    Device().AliasRenderSurface(&alias, source); // the same texture and size: keeps its own flags
    EXPECT_EQ(alias.metalFlags, 0x10u);
    Destroy(source);
}

// Follows the shell's path: register a texture, describe it with a surface, refill that surface,
// then make a storageless one.
TEST_F(RenderSurfacesMetalTest, TheShellsDrawableSurfaces)
{
    GPUTextureDescriptor descriptor;
    descriptor.pixelFormat = kGPUPixelFormatBGRA8Unorm;
    GPUTexture* drawable = m_Shell.device->newTextureWithDescriptor(&descriptor);
    const TextureID made = RegisterTextureForSurface(0, drawable);
    EXPECT_NE(made, 0u);
    EXPECT_EQ(QueryMetalTexture(made), drawable);
    EXPECT_EQ(RegisterTextureForSurface(made, drawable), made); // an identifier it has stays

    MetalSurfaceDescription description;
    description.width = 320;
    description.height = 200;
    // Above the limit of four, to show the clamp; the 0 further down tests the lower end.
    description.samples = 8;
    description.backBuffer = true;
    RenderSurfaceBase* surface =
        CreateSurfaceForNativeTexture(nullptr, true, 2, made, kGPUPixelFormatBGRA8Unorm, 0x3, description);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->textureID, made);
    EXPECT_EQ(surface->width, 320);
    EXPECT_EQ(surface->samples, 4);
    EXPECT_EQ(surface->flags, 0x3u);
    EXPECT_EQ(surface->isBackBuffer, 1);
    description.samples = 0;
    // Passing the existing surface refills it in place instead of allocating another.
    CreateSurfaceForNativeTexture(surface, true, 2, made, kGPUPixelFormatBGRA8Unorm, 0x3, description);
    EXPECT_EQ(surface->samples, 1);
    // Only the record is given back. The surface never held the texture pointer, so the
    // registration and the texture are dropped separately at the end.
    Device().DeallocRenderSurface(surface);

    // Four samples are requested, yet a storageless surface is expected to have one.
    description.samples = 4;
    RenderSurfaceBase* storageless = CreateStoragelessSurface(false, description);
    EXPECT_EQ(storageless->flags, 1u << 6);
    EXPECT_EQ(storageless->samples, 1);
    EXPECT_EQ(storageless->dimension, 2);
    EXPECT_EQ(storageless->isColor, 0);
    Device().CreateDepthRenderSurfacePlatform(storageless, 2); // stores the format, makes nothing
    EXPECT_EQ(AsMetalSurface(storageless)->texture, nullptr);
    Device().DeallocRenderSurface(storageless);
    UnregisterMetalTexture(made);
    GPURelease(drawable);
}
