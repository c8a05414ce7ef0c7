/*
 * Drives render-target selection through a real GLES device and checks the outcome from outside:
 * counted GL calls, GL state read back, pixels, log text and the per-context framebuffer cache.
 * Selecting a setup normally leaves the bind pending until a clear or draw, so tests that need the
 * target bound either set kRenderTargetApplyNow or clear first. A call counter sees only what
 * follows its construction or last reset, so where it is placed decides what a test measures.
 */
#include <gtest/gtest.h>

#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GLES/RenderSurfaceGLES.h"
#include "Runtime/GfxDevice/GLES/TextureGLES.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Testing/GLES/GLESCallCounter.h"
#include "Testing/GLES/GLESTestContext.h"
#include "Testing/GLES/GLESTestDevice.h"
#include "Testing/LogCapture.h"

namespace
{
// A render texture as the render-texture code makes one: colour with a texture, depth renderbuffer.
struct FrameBufferGLESTarget
{
    // Held by reference and used again in the destructor, so the device must be declared before
    // the target and outlive it.
    GfxDeviceGLES& gfx;
    RenderSurfaceBase* color;
    RenderSurfaceBase* depth;
    RenderTargetSetup setup;

    FrameBufferGLESTarget(GfxDeviceGLES& device, int width, int height, int dimension = 2)
        : gfx(device),
          color(device.CreateRenderColorSurface(device.AllocTextureID(), width, height, 1, 1, dimension, 0, 0)),
          depth(device.CreateRenderDepthSurface(0, width, height, 1, 2, 2, 0))
    {
        InitRenderPassSetupGLES(setup, color, depth);
    }
    ~FrameBufferGLESTarget()
    {
        gfx.DestroyRenderSurface(color);
        gfx.DestroyRenderSurface(depth);
    }
};

// Reads whichever framebuffer is bound for drawing, so the caller must have applied its setup
// already; a pending switch would make this describe the previous target. A failed query leaves
// the result at 0.
GLint FrameBufferGLESAttachment(GLESTestDevice& device, GLenum attachment, GLenum property)
{
    GLint value = 0;
    device.Context().Raw().glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, attachment, property, &value);
    return value;
}
} // namespace

TEST(FrameBufferGLES, AFullClearReplacesTheLoadActionsClear)
{
    GLESTestDevice device;
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();
    ASSERT_TRUE(GetGraphicsCaps().glesIsPowerVROrMali);
    // Counting starts before BeginFrame, so a clear issued by the load action would show up beside
    // the requested one and make the total 2.
    GLESCallCounter counter(gfx.GetApi());
    gfx.BeginFrame();
    const ColorRGBAf red(1, 0, 0, 1);
    gfx.Clear(7, &red, 1.0f, 0);
    EXPECT_EQ(1, counter.Count("glClear"));
    // Pixels are packed with red in the lowest byte and alpha in the highest: opaque red reads
    // 0xFF0000FF, opaque green 0xFF00FF00.
    EXPECT_EQ(0xFF0000FFu, device.ReadPixel(0, 0));
    gfx.EndFrame();

    // A partial viewport keeps the load action: the target is cleared to black first.
    counter.Reset();
    gfx.BeginFrame();
    // Set before the clear because the pending bind happens inside Clear, which is where the load
    // action is either kept or replaced.
    gfx.SetViewport({0, 0, 8, 8});
    gfx.Clear(1, &red, 1.0f, 0);
    EXPECT_EQ(2, counter.Count("glClear"));
    gfx.EndFrame();
}

TEST(FrameBufferGLES, TheSameSetupTwiceCostsNothing)
{
    GLESTestDevice device;
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();
    FrameBufferGLESTarget target(gfx, 8, 8);
    gfx.SetRenderTargets(target.setup);
    const int changes = gfx.GetFrameStats().frame.renderTargetChanges;
    GLESCallCounter counter(gfx.GetApi());
    // A copy at another address, so the match has to come from the setup's contents and not from
    // its pointer.
    RenderTargetSetup again = target.setup;
    gfx.SetRenderTargets(again);
    EXPECT_EQ(0, counter.Total());
    EXPECT_EQ(changes, gfx.GetFrameStats().frame.renderTargetChanges);
    // Applying at once counts as a switch and binds.
    again.flags = kRenderTargetApplyNow;
    gfx.SetRenderTargets(again);
    EXPECT_EQ(changes + 1, gfx.GetFrameStats().frame.renderTargetChanges);
    EXPECT_FALSE(gfx.GetFrameBuffer().IsSwitchPending());
}

TEST(FrameBufferGLES, AColourlessSetupDrawsToNone)
{
    GLESTestDevice device;
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();
    // Mesa does not ask for it; the devices that do get GL_NONE.
    GetGraphicsCaps().glesSetDrawBufferNone = true;
    // The surface pointer is not null, but it has neither texture nor storage. The key therefore
    // counts 0 colours, where counting pointers would give 1.
    RenderSurfaceBase* color = gfx.CreateRenderColorSurface(0, 8, 8, 1, 1, 2, 0, kSurfaceNoStorage);
    RenderSurfaceBase* depth = gfx.CreateRenderDepthSurface(gfx.AllocTextureID(), 8, 8, 1, 2, 2, 0);
    RenderTargetSetup setup;
    InitRenderPassSetupGLES(setup, color, depth);
    EXPECT_EQ(0u, FramebufferKeyGLES::FromSetup(setup).colorCount);
    EXPECT_EQ(1u, FramebufferKeyGLES::FromSetup(setup).hasDepth);
    setup.flags = kRenderTargetApplyNow;
    gfx.SetRenderTargets(setup);
    // Draw buffers are state of the framebuffer object, so this value belongs to the setup applied
    // just above.
    EXPECT_EQ(GL_NONE, gfx.GetApi().GetInteger(GL_DRAW_BUFFER0));
    EXPECT_EQ(GL_NONE, FrameBufferGLESAttachment(device, GL_COLOR_ATTACHMENT0, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE));
    EXPECT_EQ(GL_TEXTURE,
              FrameBufferGLESAttachment(device, GL_DEPTH_ATTACHMENT, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE));
    // Completeness needs at least one attachment; here the depth texture alone provides it.
    EXPECT_EQ(GL_FRAMEBUFFER_COMPLETE, device.Context().Raw().glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER));
    gfx.DestroyRenderSurface(color);
    gfx.DestroyRenderSurface(depth);
}

TEST(FrameBufferGLES, CubeFacesOutsideTheSixClampToTheEnds)
{
    GLESTestDevice device;
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();
    FrameBufferGLESTarget target(gfx, 8, 8, 4);
    struct Case
    {
        int face;
        GLenum attached;
    };
    // GL numbers the six faces consecutively from POSITIVE_X, so 7 clamps to 5, which is
    // NEGATIVE_Z, and 2 stays POSITIVE_Y. The -1 case matters most: it is the face
    // InitRenderPassSetupGLES fills in, so a cube target with no face chosen attaches POSITIVE_X.
    for (const Case c : {Case{7, GL_TEXTURE_CUBE_MAP_NEGATIVE_Z}, Case{-1, GL_TEXTURE_CUBE_MAP_POSITIVE_X},
                         Case{2, GL_TEXTURE_CUBE_MAP_POSITIVE_Y}})
    {
        RenderTargetSetup setup = target.setup;
        setup.cubeFace = c.face;
        setup.flags = kRenderTargetApplyNow;
        gfx.SetRenderTargets(setup);
        EXPECT_EQ(
            static_cast<GLint>(c.attached),
            FrameBufferGLESAttachment(device, GL_COLOR_ATTACHMENT0, GL_FRAMEBUFFER_ATTACHMENT_TEXTURE_CUBE_MAP_FACE))
            << c.face;
    }
}

TEST(FrameBufferGLES, DestroyingTheActiveTargetWarnsAndFallsBackToTheBackBuffer)
{
    GLESTestDevice device;
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();
    RenderSurfaceBase* color = gfx.CreateRenderColorSurface(gfx.AllocTextureID(), 8, 8, 1, 1, 2, 0, 0);
    RenderTargetSetup setup;
    InitRenderPassSetupGLES(setup, color, nullptr);
    gfx.SetRenderTargets(setup);
    const ColorRGBAf blue(0, 0, 1, 1);
    // Applies the pending switch, so the surface is bound and not merely selected when it is
    // destroyed.
    gfx.Clear(1, &blue, 1.0f, 0);
    const size_t cached = gfx.GetFrameBuffer().CachedFramebufferCount();
    LogCapture log;
    gfx.DestroyRenderSurface(color);
    EXPECT_TRUE(log.Contains("RenderTexture warning: Destroying active render texture. Switching to main context."));
    EXPECT_EQ(cached - 1, gfx.GetFrameBuffer().CachedFramebufferCount());
    EXPECT_EQ(gfx.GetBackBufferColorSurface(), gfx.GetActiveRenderColorSurface(0));
    // A different colour from the destroyed target's blue, so the pixel can only come from this
    // clear.
    const ColorRGBAf green(0, 1, 0, 1);
    gfx.Clear(1, &green, 1.0f, 0);
    EXPECT_EQ(0xFF00FF00u, device.ReadPixel(2, 2));
    EXPECT_EQ(device.Context().Record().defaultFramebuffer.name, gfx.GetApi().GetFramebufferBinding(0).name);
}

// Framebuffers belong to the context that made them: one of another context is deleted only once that
// context is current again.
TEST(FrameBufferGLES, DestroyingASurfaceWhileAnotherContextIsCurrentDefersThatContextsFramebuffers)
{
    GLESTestDevice device;
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();
    // Kept because GetFrameBuffer follows the current context; this reference still reaches the
    // first context's cache while the other one is current.
    FrameBufferGLES& first = gfx.GetFrameBuffer();
    RenderSurfaceBase* color = gfx.CreateRenderColorSurface(gfx.AllocTextureID(), 8, 8, 1, 1, 2, 0, 0);
    RenderTargetSetup setup;
    InitRenderPassSetupGLES(setup, color, nullptr);
    gfx.SetRenderTargets(setup);
    const ColorRGBAf blue(0, 0, 1, 1);
    gfx.Clear(1, &blue, 1.0f, 0);
    const size_t cached = first.CachedFramebufferCount();
    {
        GLESTestContext other;
        ASSERT_TRUE(other.Valid()) << other.Reason();
        gfx.GetContexts().MakeContextCurrent(other.NativeHandle());
        ASSERT_NE(&first, &gfx.GetFrameBuffer());
        gfx.DestroyRenderSurface(color);
        // The cache entry stays, since its GL name means nothing in the current context, but the
        // selection is marked invalid at once because its surface is gone.
        EXPECT_EQ(cached, first.CachedFramebufferCount());
        EXPECT_FALSE(first.IsActiveValid());
        ASSERT_TRUE(device.Context().MakeCurrent());
        // Must follow MakeCurrent: the device then takes up the native context that is now
        // current, and the deferred framebuffer is deleted, dropping the count by one.
        gfx.OnDeviceCreated(false);
        ASSERT_EQ(&first, &gfx.GetFrameBuffer());
        EXPECT_EQ(cached - 1, first.CachedFramebufferCount());
        // The other context deletes its own back buffer as it goes, and leaves no context current.
        ASSERT_TRUE(other.MakeCurrent());
    }
    ASSERT_TRUE(device.Context().MakeCurrent());
    gfx.OnDeviceCreated(false);
    // The first context draws to its back buffer again.
    const ColorRGBAf green(0, 1, 0, 1);
    gfx.Clear(1, &green, 1.0f, 0);
    EXPECT_EQ(0xFF00FF00u, device.ReadPixel(2, 2));
}

TEST(FrameBufferGLES, DiscardedContentsAreInvalidatedWhenTheTargetIsLeft)
{
    GLESTestDevice device;
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();
    FrameBufferGLESTarget target(gfx, 8, 8);
    gfx.SetRenderTargets(target.setup);
    const ColorRGBAf white(1, 1, 1, 1);
    gfx.Clear(1, &white, 1.0f, 0);
    gfx.DiscardContents(target.color);
    EXPECT_EQ(kSurfaceStoreDiscard, target.color->storeAction);
    EXPECT_EQ(kSurfaceLoadDontCare, target.color->contentsState);
    GLESCallCounter counter(gfx.GetApi());
    // The invalidate is expected by the time this call returns, without a clear or draw in
    // between. It acts on the bound framebuffer, so it has to come before the old target is
    // unbound.
    gfx.SetRenderTargets(gfx.GetFrameBuffer().BackBufferSetup());
    EXPECT_EQ(1, counter.Count("glInvalidateFramebuffer"));
    // The discard applies once: leaving the target resets the store action, so later contents are
    // kept unless discarded again.
    EXPECT_EQ(0, target.color->storeAction);
}

TEST(FrameBufferGLES, ResolvingNonColourSurfacesIsRefused)
{
    GLESTestDevice device;
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();
    FrameBufferGLESTarget target(gfx, 8, 8);
    LogCapture log;
    gfx.ResolveColorSurface(target.depth, target.color);
    EXPECT_TRUE(log.Contains("RenderTexture: Resolving non-color surfaces."));
    // Neither pointer is null here; a colour surface resolved onto itself is refused with the same
    // message.
    gfx.ResolveColorSurface(target.color, target.color);
    EXPECT_TRUE(log.Contains("RenderTexture: Resolving NULL buffers."));
}
