/*
 * Exercises render surfaces, image readback, grabs and shell textures against a live GL context. A
 * device test builds its own GLESTestDevice, makes surfaces through GfxDeviceGLES and judges the
 * result from pixels read back, from GL object queries or from counted GL calls. Readback takes
 * its pixels from the current render target, so a surface has to be set as target before its
 * content can be checked. Clear colours are mostly multiples of 1/255, which lets the 8-bit
 * comparisons be exact. The capability record is shared state, so tests that switch an entry put
 * it back before they end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Runtime/Core/Image/ImageReference.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GLES/PixelConversionGLES.h"
#include "Runtime/GfxDevice/GLES/RenderSurfaceGLES.h"
#include "Runtime/GfxDevice/GLES/TextureGLES.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Testing/GLES/GLESCallCounter.h"
#include "Testing/GLES/GLESTestDevice.h"
#include "Testing/LogCapture.h"

namespace
{
// Asks GL itself whether the texture object exists, through an entry point looked up in the
// process and not through the device's records. GL answers true only for a name that has been
// bound at least once and is not deleted, so a name that was merely generated counts as absent.
bool RenderSurfaceGLESIsTexture(GLuint name)
{
    const GLESSymbolLookup lookup = GetProcessGLESSymbolLookup();
    auto isTexture = reinterpret_cast<PFNGLISTEXTUREPROC>(lookup.symbol("glIsTexture", lookup.userData));
    return isTexture(name) == GL_TRUE;
}

// A 16×8 render texture made current and cleared to one colour.
struct RenderSurfaceGLESTarget
{
    // Held by reference, so the device has to outlive the target; the tests declare the device
    // first and the target after it, which destroys them in the right order.
    GfxDeviceGLES& gfx;
    RenderSurfaceBase* color;

    // The surface stays the current target after construction, so a test can call ReadbackImage
    // straight away. Clear acts on the current target, which is why SetRenderTargets comes before
    // it.
    RenderSurfaceGLESTarget(GfxDeviceGLES& device, const ColorRGBAf& clear)
        : gfx(device), color(device.CreateRenderColorSurface(device.AllocTextureID(), 16, 8, 1, 1, 2, 0, 0))
    {
        RenderTargetSetup setup;
        InitRenderPassSetupGLES(setup, color, nullptr);
        gfx.SetRenderTargets(setup);
        gfx.Clear(1, &clear, 1.0f, 0);
    }
    ~RenderSurfaceGLESTarget() { gfx.DestroyRenderSurface(color); }
};
} // namespace

TEST(RenderSurfaceGLES, ReadbackFillsEachImageFormat)
{
    GLESTestDevice device;
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();
    // Four different channel values, 255, 0, 51 and 102, so two swapped channels can't go
    // unnoticed, and each falls on a whole 8-bit step.
    RenderSurfaceGLESTarget target(gfx, ColorRGBAf(1.0f, 0.0f, 51.0f / 255.0f, 102.0f / 255.0f));
    struct Case
    {
        int format;
        // The expected bytes of one pixel in memory order; the length doubles as the format's
        // bytes per pixel.
        std::vector<uint8_t> pixel;
    };
    // Format 5 puts alpha first, so its pixel starts with 102. In format 7 blue is 51 * 31 / 255,
    // rounded to 6, which gives 0xF800 + 6 = 0xF806, stored low byte first.
    const Case cases[] = {
        {4, {255, 0, 51, 102}}, {5, {102, 255, 0, 51}}, {3, {255, 0, 51}}, {1, {102}},
        {7, {0x06, 0xF8}}, // RGB565: 31, 0, 6
    };
    for (const Case& c : cases)
    {
        const int size = static_cast<int>(c.pixel.size());
        std::vector<uint8_t> pixels(static_cast<size_t>(16 * 8 * size));
        ImageReference image(16, 8, 16 * size, c.format, pixels.data());
        ASSERT_TRUE(gfx.ReadbackImage(image, 0, 0, 16, 8, 0, 0)) << c.format;
        // Checking the last and the first pixel shows that the read covered the image from end to
        // end with the right row length.
        EXPECT_EQ(c.pixel, std::vector<uint8_t>(pixels.end() - size, pixels.end())) << c.format;
        EXPECT_EQ(c.pixel, std::vector<uint8_t>(pixels.begin(), pixels.begin() + size)) << c.format;
    }
    // Formats 2, 8, 13 and 14 are refused here although ConvertPixelsGLES handles them, so
    // readback keeps a narrower list than the converter.
    for (int unsupported : {0, 2, 8, 13, 14, 30, 99, -1})
    {
        // Sixteen bytes for each pixel, room enough for four floats, so a refusal can't be put
        // down to a short buffer.
        std::vector<uint8_t> pixels(16 * 8 * 16);
        ImageReference image(16, 8, 16 * 16, unsupported, pixels.data());
        EXPECT_FALSE(gfx.ReadbackImage(image, 0, 0, 16, 8, 0, 0)) << unsupported;
    }
    // An image whose rows are shorter than its pixels, or without pixels, is not an image to fill.
    std::vector<uint8_t> pixels(16 * 8 * 4);
    // Rows of 48 bytes can't hold 16 pixels of 4 bytes, which need 64; each row would run into the
    // next.
    ImageReference overlapping(16, 8, 16 * 3, 4, pixels.data());
    EXPECT_FALSE(gfx.ReadbackImage(overlapping, 0, 0, 16, 8, 0, 0));
    ImageReference empty(16, 8, 16 * 4, 4, nullptr);
    EXPECT_FALSE(gfx.ReadbackImage(empty, 0, 0, 16, 8, 0, 0));
}

// Format 6 holds alpha first, as the engine's pixel readers take it; 20 holds it last. Both an 8-bit and a
// half-float target go through the conversion to reach them.
TEST(RenderSurfaceGLES, FloatImagesKeepTheirFormatsChannelOrder)
{
    GLESTestDevice device;
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();
    struct Case
    {
        // Two separate numberings: targetFormat indexes the render texture capabilities and
        // creates the surface, while imageFormat describes the memory that is filled.
        int targetFormat, imageFormat;
        float first[4];
    };
    // The clear colour is (1, 0, 0.2, 0.4), so alpha first reads 0.4, 1, 0, 0.2 and alpha last
    // reads 1, 0, 0.2, 0.4.
    const Case cases[] = {
        {0, 6, {0.4f, 1.0f, 0.0f, 0.2f}},
        {0, 20, {1.0f, 0.0f, 0.2f, 0.4f}},
        {2, 6, {0.4f, 1.0f, 0.0f, 0.2f}},
        {2, 20, {1.0f, 0.0f, 0.2f, 0.4f}},
    };
    for (const Case& c : cases)
    {
        // A device that can't render to the format skips its cases, so a pass doesn't prove that
        // both targets ran.
        if (!GetGraphicsCaps().supportsRenderTextureFormat[c.targetFormat])
            continue;
        RenderSurfaceBase* color =
            gfx.CreateRenderColorSurface(gfx.AllocTextureID(), 16, 8, 1, 1, 2, c.targetFormat, 0);
        RenderTargetSetup setup;
        InitRenderPassSetupGLES(setup, color, nullptr);
        gfx.SetRenderTargets(setup);
        const ColorRGBAf clear(1.0f, 0.0f, 0.2f, 0.4f);
        gfx.Clear(1, &clear, 1.0f, 0);
        // No channel of the clear colour is negative, so a float the readback never wrote still
        // holds -1 and fails the comparison.
        std::vector<float> pixels(16 * 8 * 4, -1.0f);
        // A row is 16 pixels of four 4-byte floats, 256 bytes.
        ImageReference image(16, 8, 16 * 16, c.imageFormat, reinterpret_cast<uint8_t*>(pixels.data()));
        ASSERT_TRUE(gfx.ReadbackImage(image, 0, 0, 16, 8, 0, 0)) << c.imageFormat;
        // The buffer holds 512 floats, so the texels compared are 0 and 512 / 4 - 1 = 127, the two
        // ends of the image.
        for (size_t texel : {size_t{0}, pixels.size() / 4 - 1})
            for (size_t i = 0; i < 4; ++i)
                EXPECT_NEAR(c.first[i], pixels[texel * 4 + i], 0.005f)
                    << "target " << c.targetFormat << " image " << c.imageFormat << " texel " << texel << " " << i;
        // The surface is still the current target here, so the back buffer takes over before it is
        // destroyed.
        gfx.SetRenderTargets(gfx.GetFrameBuffer().BackBufferSetup());
        gfx.DestroyRenderSurface(color);
    }
}

TEST(RenderSurfaceGLES, ANarrowImageGoesThroughConversionAndKeepsToItsRows)
{
    GLESTestDevice device;
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();
    RenderSurfaceGLESTarget target(gfx, ColorRGBAf(0.0f, 1.0f, 0.0f, 1.0f));
    // A 4×2 image at (1, 1) of a guarded buffer, asked for the whole 16×8 target.
    constexpr int kWidth = 4, kHeight = 2, kRow = kWidth * 4;
    // The image takes 32 bytes and the other 64 are a guard. The green clear yields only 0 and
    // 255, so a byte of 0xEE is one that nobody wrote.
    std::vector<uint8_t> memory(kRow * kHeight + 64, 0xEE);
    ImageReference image(kWidth, kHeight, kRow, 4, memory.data());
    GLESCallCounter counter(gfx.GetApi());
    // From (1, 1) only 3 x 1 pixels of the 4 x 2 image remain, so of the 16 x 8 asked for just
    // bytes 20 to 31 may change.
    ASSERT_TRUE(gfx.ReadbackImage(image, 0, 0, 16, 8, 1, 1));
    // The conversion has to work from a single read; reading row by row or pixel by pixel would
    // stall the GPU repeatedly and raise this count.
    EXPECT_EQ(1, counter.Count("glReadPixels"));
    // Row 0 and the first pixel of row 1 are untouched; the rest of row 1 holds green.
    EXPECT_EQ(0xEE, memory[0]);
    // Byte 19 ends the skipped first pixel of row 1; byte 20 begins the first one written, with
    // red 0 and then green 255.
    EXPECT_EQ(0xEE, memory[kRow + 3]);
    EXPECT_EQ(0, memory[kRow + 4]);
    EXPECT_EQ(255, memory[kRow + 5]);
    EXPECT_EQ(255, memory[kRow * 2 - 1]);
    for (size_t i = kRow * kHeight; i < memory.size(); ++i)
        ASSERT_EQ(0xEE, memory[i]) << "written past the image at " << i;
}

TEST(RenderSurfaceGLES, ARectanglePartlyOutsideTheTargetFillsWhatLiesInside)
{
    GLESTestDevice device;
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();
    RenderSurfaceGLESTarget target(gfx, ColorRGBAf(0.0f, 1.0f, 0.0f, 1.0f));
    struct Case
    {
        // insideX and insideY name an image pixel that must be filled because it falls on the
        // target. With the rectangle at (-4, -4), image pixel (4, 4) is target pixel (0, 0).
        int x, y, width, height, format, insideX, insideY;
    };
    // Direct reads (RGBA32 of the rectangle's width) and converted ones (ARGB32, RGB24), over each edge, and a
    // rectangle far larger than the target and the image.
    const Case cases[] = {
        {12, 4, 8, 8, 4, 0, 0},      {-4, -4, 8, 8, 4, 4, 4},    {12, 4, 8, 8, 5, 3, 3},
        {-4, -4, 8, 8, 3, 4, 4},     {15, 7, 100, 100, 4, 0, 0}, {-100, -100, 101, 101, 4, 100, 100},
        {0, 0, 4096, 4096, 5, 1, 1},
    };
    for (const Case& c : cases)
    {
        const int pixel = c.format == 3 ? 3 : 4;
        // The image stops at 128 a side, so the 4096 x 4096 request has to be cut to the image as
        // well as to the target, without a buffer of that size.
        const int imageWidth = std::min(c.width, 128), imageHeight = std::min(c.height, 128);
        const size_t bytes = static_cast<size_t>(imageWidth * imageHeight * pixel);
        std::vector<uint8_t> memory(bytes + 64, 0xEE);
        ImageReference image(imageWidth, imageHeight, imageWidth * pixel, c.format, memory.data());
        ASSERT_TRUE(gfx.ReadbackImage(image, c.x, c.y, c.width, c.height, 0, 0));
        // For the rectangle at (-4, -4) in format 4 the offset is (4 * 8 + 4) * 4 = 144 bytes.
        const uint8_t* inside = &memory[static_cast<size_t>((c.insideY * imageWidth + c.insideX) * pixel)];
        // Green is byte 1 in formats 3 and 4, but byte 2 in format 5, where alpha leads.
        EXPECT_EQ(255, inside[c.format == 5 ? 2 : 1]) << c.x << ", " << c.y << " format " << c.format;
        for (size_t i = bytes; i < memory.size(); ++i)
            ASSERT_EQ(0xEE, memory[i]) << "written past the image at " << i;
    }
}

TEST(RenderSurfaceGLES, AMultisampledTargetIsResolvedBeforeItIsRead)
{
    GLESTestDevice device;
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();
    ASSERT_TRUE(GetGraphicsCaps().hasMultisampling);
    // Texture identifier 0 gives the surface a renderbuffer as storage, here with four samples.
    RenderSurfaceBase* color = gfx.CreateRenderColorSurface(0, 8, 8, 4, 1, 2, 0, 0);
    // A surface that came out single-sampled would need no resolve, and the rest of the test would
    // prove nothing.
    ASSERT_EQ(4, color->samples);
    RenderTargetSetup setup;
    InitRenderPassSetupGLES(setup, color, nullptr);
    gfx.SetRenderTargets(setup);
    const ColorRGBAf value(10.0f / 255.0f, 20.0f / 255.0f, 30.0f / 255.0f, 1.0f);
    gfx.Clear(1, &value, 1.0f, 0);
    std::vector<uint8_t> pixels(8 * 8 * 4);
    ImageReference image(8, 8, 32, 4, pixels.data());
    // The counter starts after the clear, so the blit counted below belongs to the readback alone.
    GLESCallCounter counter(gfx.GetApi());
    ASSERT_TRUE(gfx.ReadbackImage(image, 0, 0, 8, 8, 0, 0));
    // The one blit is the resolve into a single-sampled temporary; glReadPixels can't read a
    // multisampled framebuffer directly.
    EXPECT_EQ(1, counter.Count("glBlitFramebuffer"));
    EXPECT_TRUE(counter.Errors().empty());
    EXPECT_EQ(10, pixels[0]);
    // The buffer has 256 bytes, so size - 2 is byte 254, the blue of the last pixel.
    EXPECT_EQ(30, pixels[pixels.size() - 2]);
    // The temporary went; the target is still the one drawn to.
    EXPECT_EQ(color, gfx.GetActiveRenderColorSurface(0));
    // Drawing once more shows that the framebuffer bound after the readback is complete and
    // usable, beyond what the device's own record says.
    gfx.Clear(1, &value, 1.0f, 0);
    EXPECT_TRUE(counter.Errors().empty());

    // A grab of part of it copies from a resolved temporary too.
    RenderSurfaceBase* grabbed = gfx.CreateRenderColorSurface(gfx.AllocTextureID(), 4, 4, 1, 1, 2, 0, 0);
    gfx.GrabIntoRenderTexture(grabbed, nullptr, 2, 2, 4, 4);
    EXPECT_TRUE(counter.Errors().empty());
    RenderTargetSetup grabbedSetup;
    InitRenderPassSetupGLES(grabbedSetup, grabbed, nullptr);
    // The grabbed surface has to become the target, since ReadbackImage would otherwise read the
    // multisampled one again.
    gfx.SetRenderTargets(grabbedSetup);
    std::vector<uint8_t> copied(4 * 4 * 4);
    ImageReference copiedImage(4, 4, 16, 4, copied.data());
    ASSERT_TRUE(gfx.ReadbackImage(copiedImage, 0, 0, 4, 4, 0, 0));
    EXPECT_EQ(20, copied[1]);
    // Of 64 bytes, size - 3 is byte 61, the green of the last pixel.
    EXPECT_EQ(20, copied[copied.size() - 3]);
    gfx.SetRenderTargets(gfx.GetFrameBuffer().BackBufferSetup());
    gfx.DestroyRenderSurface(grabbed);
    gfx.DestroyRenderSurface(color);
}

TEST(RenderSurfaceGLES, SurfacesSharingStorageKeepTheTextureUntilTheLastGoes)
{
    GLESTestDevice device;
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();
    RenderSurfaceBase* original = gfx.CreateRenderColorSurface(gfx.AllocTextureID(), 8, 8, 1, 1, 2, 0, 0);
    // The name is kept in a local because the texture records are gone by the time GL is asked
    // about it at the end.
    const GLuint name = QueryTextureGLES(original->textureID)->name;
    const TextureID cloneTexture = gfx.AllocTextureID();
    RenderSurfaceBase* clone = gfx.CloneRenderSurface(cloneTexture, original);
    ASSERT_NE(nullptr, QueryTextureGLES(cloneTexture));
    EXPECT_EQ(name, QueryTextureGLES(cloneTexture)->name);
    // Both surfaces point at one counter, so reading it through either gives the number of
    // holders.
    EXPECT_EQ(2, *AsGLES(original)->sharedCount);
    // The creator goes first on purpose: the storage belongs to whichever holder is left, not to
    // the surface that made it.
    gfx.DestroyRenderSurface(original);
    EXPECT_TRUE(RenderSurfaceGLESIsTexture(name));
    EXPECT_NE(nullptr, QueryTextureGLES(cloneTexture));
    // The count drops to zero here, and both the GL texture and the clone's own record have to
    // disappear.
    gfx.DestroyRenderSurface(clone);
    EXPECT_FALSE(RenderSurfaceGLESIsTexture(name));
    EXPECT_EQ(nullptr, QueryTextureGLES(cloneTexture));
}

TEST(RenderSurfaceGLES, DepthStencilWithoutPackedFormatsGetsAStencilBuffer)
{
    GLESTestDevice device;
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();
    RenderSurfaceBase* packed = gfx.CreateRenderDepthSurface(0, 8, 8, 1, 2, 2, 0);
    EXPECT_NE(0u, AsGLES(packed)->buffer);
    EXPECT_EQ(0u, AsGLES(packed)->stencilBuffer);
    // The capability is consulted when a surface is made, so the packed surface above keeps its
    // single buffer and only the next one is split.
    GetGraphicsCaps().glesHasPackedDepthStencil = false;
    RenderSurfaceBase* separate = gfx.CreateRenderDepthSurface(0, 8, 8, 1, 2, 2, 0);
    EXPECT_NE(0u, AsGLES(separate)->stencilBuffer);
    // Both surfaces are destroyed with the capability on again, although `separate` was made
    // without it.
    GetGraphicsCaps().glesHasPackedDepthStencil = true;
    gfx.DestroyRenderSurface(packed);
    gfx.DestroyRenderSurface(separate);
}

// A depth texture compares only where the capability record says it is read through shadow samplers; a plain
// sampler must read the stored depth.
TEST(RenderSurfaceGLES, ADepthTextureComparesOnlyWithShadowSamplers)
{
    GLESTestDevice device;
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();
    const bool original = GetGraphicsCaps().hasShadowSamplers;
    for (const bool shadowSamplers : {false, true})
    {
        SCOPED_TRACE(shadowSamplers ? "shadow samplers" : "no shadow samplers");
        // Set before the surface is created, because the compare mode and the flag checked below
        // are decided at creation.
        GetGraphicsCaps().hasShadowSamplers = shadowSamplers;
        RenderSurfaceBase* depth = gfx.CreateRenderDepthSurface(gfx.AllocTextureID(), 8, 8, 1, 2, 2, 0);
        const TextureGLES* texture = QueryTextureGLES(depth->textureID);
        ASSERT_NE(nullptr, texture);
        // glGetTexParameteriv answers for the texture bound to the active unit, so the depth
        // texture is bound first.
        gfx.GetApi().BindTexture(texture->name, 2);
        // -1 is neither of the two expected modes, so a query that fails and writes nothing can't
        // pass.
        GLint mode = -1;
        gfx.GetApi().gl.glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, &mode);
        EXPECT_EQ(shadowSamplers ? GLint(GL_COMPARE_REF_TO_TEXTURE) : GLint(GL_NONE), mode);
        // The surface's flag has to agree with the GL state, since other code can tell a comparing
        // texture by the flag alone.
        EXPECT_EQ(shadowSamplers, (AsGLES(depth)->flags & kSurfaceDepthCompare) != 0);
        gfx.DestroyRenderSurface(depth);
    }
    GetGraphicsCaps().hasShadowSamplers = original;
}

// A surface that outlives a context loss goes without deleting under its dead renderbuffer names, which the
// new context may already use; a surface made after the loss deletes its own.
TEST(RenderSurfaceGLES, ASurfaceOfALostContextLeavesTheNewContextsRenderbuffers)
{
    GLESTestDevice device;
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();
    // Calls through these entry points bypass the device, which therefore keeps its old idea of
    // what exists.
    const GLESEntryPoints& raw = device.Context().Raw();
    const GLESSymbolLookup lookup = GetProcessGLESSymbolLookup();
    const auto isRenderbuffer =
        reinterpret_cast<PFNGLISRENDERBUFFERPROC>(lookup.symbol("glIsRenderbuffer", lookup.userData));
    ASSERT_NE(isRenderbuffer, nullptr);
    RenderSurfaceBase* old = gfx.CreateRenderDepthSurface(0, 8, 8, 1, 2, 2, 0);
    const GLuint name = AsGLES(old)->buffer;
    ASSERT_NE(name, 0u);
    // Deleting the name behind the device's back stands for the context loss: the object is gone
    // while the surface still holds its name.
    raw.glDeleteRenderbuffers(1, &name);
    {
        LogCapture log;
        gfx.ReloadResources();
    }
    // The new context's renderbuffer under the dead name.
    raw.glBindRenderbuffer(GL_RENDERBUFFER, name);
    raw.glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, 4, 4);
    raw.glBindRenderbuffer(GL_RENDERBUFFER, 0);
    ASSERT_TRUE(isRenderbuffer(name));
    // The surface dates from before the reload, so it must go without passing its old name to
    // glDeleteRenderbuffers.
    gfx.DestroyRenderSurface(old);
    EXPECT_TRUE(isRenderbuffer(name));
    // No surface owns this renderbuffer, so the test deletes it.
    raw.glDeleteRenderbuffers(1, &name);

    // The opposite case: a device that simply never deleted renderbuffers would pass everything
    // above and fail here.
    RenderSurfaceBase* fresh = gfx.CreateRenderDepthSurface(0, 8, 8, 1, 2, 2, 0);
    const GLuint freshName = AsGLES(fresh)->buffer;
    ASSERT_TRUE(isRenderbuffer(freshName));
    gfx.DestroyRenderSurface(fresh);
    EXPECT_FALSE(isRenderbuffer(freshName));
}

// The shell makes its drawing surface for the new context before the device reloads: the texture it registers
// then keeps its name, while the device's own textures forget their dead ones.
TEST(RenderSurfaceGLES, AShellTextureRegisteredBeforeTheReloadKeepsItsName)
{
    GLESTestDevice device;
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();
    const GLESEntryPoints& raw = device.Context().Raw();
    const TextureID own = gfx.AllocTextureID();
    const uint8_t pixel[4] = {1, 2, 3, 4};
    // The upload is what gives the device's texture a GL name; the identifier alone has none yet.
    gfx.UploadTexture2D(own, 2, pixel, sizeof(pixel), 1, 1, 4, 1, 0, 0, 0);
    ASSERT_NE(nullptr, QueryTextureGLES(own));
    const GLuint ownName = QueryTextureGLES(own)->name;
    ASSERT_NE(0u, ownName);

    GLuint shellName = 0;
    raw.glGenTextures(1, &shellName);
    // With neither surface nor identifier passed in, a new identifier is allocated and mapped to
    // the shell's name.
    const TextureID shell = RegisterShellTexture(gfx, nullptr, 0, shellName);
    ASSERT_NE(0u, shell);
    {
        LogCapture log;
        gfx.ReloadResources();
    }
    ASSERT_NE(nullptr, QueryTextureGLES(shell));
    EXPECT_EQ(shellName, QueryTextureGLES(shell)->name);
    ASSERT_NE(nullptr, QueryTextureGLES(own));
    // The record itself survives the reload with name 0, so the identifier stays valid and only
    // the GL object is forgotten.
    EXPECT_EQ(0u, QueryTextureGLES(own)->name);

    // Forgetting drops the record and leaves the GL texture alone, which is why the shell's name
    // is deleted separately below.
    ForgetTextureGLES(shell);
    gfx.FreeTextureID(shell);
    raw.glDeleteTextures(1, &shellName);
    // The context was never really lost, so this texture still exists in GL, and the device no
    // longer knows the name to delete.
    raw.glDeleteTextures(1, &ownName);
    gfx.DeleteTexture(own);
    gfx.FreeTextureID(own);
}

TEST(RenderSurfaceGLES, GrabCopiesTheBackBufferIntoARenderTexture)
{
    GLESTestDevice device;
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();
    const ColorRGBAf color(0.2f, 0.4f, 0.6f, 1.0f);
    // No target has been set yet, so the clear lands on the back buffer; 0.2, 0.4 and 0.6 become
    // 51, 102 and 153.
    gfx.Clear(1, &color, 1.0f, 0);
    RenderSurfaceBase* grabbed = gfx.CreateRenderColorSurface(gfx.AllocTextureID(), 8, 8, 1, 1, 2, 0, 0);
    gfx.GrabIntoRenderTexture(grabbed, nullptr, 4, 4, 8, 8);
    RenderTargetSetup setup;
    InitRenderPassSetupGLES(setup, grabbed, nullptr);
    gfx.SetRenderTargets(setup);
    std::vector<uint8_t> pixels(8 * 8 * 4);
    ImageReference image(8, 8, 32, 4, pixels.data());
    ASSERT_TRUE(gfx.ReadbackImage(image, 0, 0, 8, 8, 0, 0));
    EXPECT_EQ(51, pixels[0]);
    EXPECT_EQ(102, pixels[1]);
    // Byte 254 of 256 is the blue of the last pixel, so the grab reached the far corner of its 8 x
    // 8 rectangle.
    EXPECT_EQ(153, pixels[pixels.size() - 2]);
    gfx.SetRenderTargets(gfx.GetFrameBuffer().BackBufferSetup());
    gfx.DestroyRenderSurface(grabbed);
}

TEST(RenderSurfaceGLES, PixelConversionRoundTripsEveryFormat)
{
    const uint8_t rgba[4] = {255, 128, 0, 64};
    for (int format : {1, 2, 3, 4, 5, 6, 7, 8, 13, 14, 17, 20})
    {
        // Sixteen bytes hold one pixel of the widest format, four floats; the narrower ones use
        // only the start.
        uint8_t through[16] = {};
        uint8_t back[4] = {};
        ASSERT_TRUE(ConvertPixelsGLES(4, rgba, 4, format, through, 16, 1, 1)) << format;
        ASSERT_TRUE(ConvertPixelsGLES(format, through, 16, 4, back, 4, 1, 1)) << format;
        // A format without alpha has to come back opaque, so 255 is expected in place of 64.
        const bool hasAlpha = format != 3 && format != 7 && format != 8;
        const bool hasColor = format != 1;
        // Formats with few bits per channel can't return the exact value. In RGB565 a 5-bit step
        // is about 8.2, so rounding is off by about 4 at most and 5 is enough.
        const int tolerance = format == 2 || format == 13 ? 9 : (format == 7 ? 5 : 0);
        if (hasColor)
        {
            EXPECT_NEAR(rgba[0], back[0], tolerance) << format;
            EXPECT_NEAR(rgba[1], back[1], tolerance) << format;
        }
        EXPECT_NEAR(hasAlpha ? rgba[3] : 255, back[3], tolerance) << format;
    }
    uint8_t unused[4];
    EXPECT_FALSE(ConvertPixelsGLES(4, rgba, 4, 30, unused, 4, 1, 1));
}

namespace
{
// The shell's side of dropping a surface over its own GL objects: they stay, the record goes.
void DestroyRenderSurfaceGLESShellSurface(GfxDeviceGLES& gfx, RenderSurfaceGLES* surface)
{
    // Has to run before the identifier is cleared, or the record could no longer be found.
    if (surface->textureID != 0)
        ForgetTextureGLES(surface->textureID);
    surface->textureID = 0;
    surface->buffer = 0;
    surface->isBackBuffer = 0;
    RenderSurfaceBase* base = surface;
    gfx.DestroyRenderSurface(base);
}
} // namespace

TEST(RenderSurfaceGLES, ShellSurfacesOverTheShellsTextureTakeItsFormatAndDrawIntoIt)
{
    GLESTestDevice device;
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();
    const GLESEntryPoints& gl = device.Context().Raw();
    GLuint shellTexture = 0;
    gl.glGenTextures(1, &shellTexture);
    gl.glBindTexture(GL_TEXTURE_2D, shellTexture);
    gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 16, 8, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    gl.glBindTexture(GL_TEXTURE_2D, 0);
    // The raw calls above changed the texture binding without the device knowing, so its cached
    // state has to be dropped before it binds anything.
    gfx.InvalidateState();

    ShellSurfaceDesc desc;
    desc.width = 16;
    desc.height = 8;
    RenderSurfaceGLES* surface = CreateShellSurfaceFromGLFormat(gfx, nullptr, true, 2, 0, 0, GL_RGBA8, 0, desc);
    // The surface was made without a texture; registering allocates an identifier, stores it in
    // the surface and maps it to the shell's GL texture.
    const TextureID texture = RegisterShellTexture(gfx, surface, 0, shellTexture);
    EXPECT_NE(0u, texture);
    EXPECT_EQ(texture, surface->textureID);
    // The format row comes from GL_RGBA8, and the texture record below has to show the same row
    // along with the surface's size.
    EXPECT_EQ(3, surface->formatIndex);
    ASSERT_NE(nullptr, surface->sharedCount);
    EXPECT_EQ(1, *surface->sharedCount);
    const TextureGLES* record = QueryTextureGLES(texture);
    ASSERT_NE(nullptr, record);
    EXPECT_EQ(shellTexture, record->name);
    EXPECT_EQ(3, record->formatIndex);
    EXPECT_EQ(16, record->width);
    EXPECT_EQ(8, record->height);
    EXPECT_EQ(1, record->mipCount);

    // The engine draws into the shell's texture through it.
    RenderTargetSetup setup;
    InitRenderPassSetupGLES(setup, surface, nullptr);
    gfx.SetRenderTargets(setup);
    const ColorRGBAf color(51.0f / 255.0f, 1.0f, 0.0f, 1.0f);
    gfx.Clear(1, &color, 1.0f, 0);
    std::vector<uint8_t> pixels(16 * 8 * 4);
    ImageReference image(16, 8, 16 * 4, 4, pixels.data());
    ASSERT_TRUE(gfx.ReadbackImage(image, 0, 0, 16, 8, 0, 0));
    EXPECT_EQ((std::vector<uint8_t>{51, 255, 0, 255}), std::vector<uint8_t>(pixels.begin(), pixels.begin() + 4));
    gfx.SetRenderTargets(gfx.GetFrameBuffer().BackBufferSetup());
    DestroyRenderSurfaceGLESShellSurface(gfx, surface);
    // The texture has to survive the surface, because the shell owns it and deletes it itself.
    EXPECT_TRUE(RenderSurfaceGLESIsTexture(shellTexture));
    gl.glDeleteTextures(1, &shellTexture);
}

TEST(RenderSurfaceGLES, ShellSurfacesClampTheirSamplesAndStorageLessOnesAreDescribedOnly)
{
    GLESTestDevice device;
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();
    ShellSurfaceDesc desc;
    desc.width = 32;
    desc.height = 4;
    // Meant to exceed what devices offer, so the surface should end up with the device's maximum,
    // or 1 where that is lower.
    desc.samples = 64;
    desc.backBuffer = true;
    // 77 is only a number stored in the record; nothing binds or draws to it, so no such
    // renderbuffer has to exist.
    RenderSurfaceGLES* renderbuffer = CreateShellSurfaceFromGLFormat(gfx, nullptr, true, 2, 0, 77, GL_RGBA8, 0, desc);
    EXPECT_EQ(std::max(GetGraphicsCaps().maxAntiAliasing, 1), renderbuffer->samples);
    EXPECT_EQ(77u, renderbuffer->buffer);
    EXPECT_EQ(0u, renderbuffer->textureID);
    EXPECT_EQ(1, renderbuffer->isBackBuffer);
    EXPECT_TRUE(HasStorage(renderbuffer));

    // Refreshed in place as a storage-less one.
    RenderSurfaceGLES* same =
        CreateShellSurfaceFromGLFormat(gfx, renderbuffer, false, 2, 0, 0, GL_DEPTH24_STENCIL8, kSurfaceNoStorage, desc);
    EXPECT_EQ(renderbuffer, same);
    EXPECT_FALSE(HasStorage(same));
    // Without storage there is nothing to multisample, so the 64 samples of the descriptor become
    // 1, while width and height are still taken over.
    EXPECT_EQ(1, same->samples);
    EXPECT_EQ(0, same->isColor);
    EXPECT_EQ(32, same->width);
    same->buffer = 0;
    same->isBackBuffer = 0;
    RenderSurfaceBase* sameBase = same;
    gfx.DestroyRenderSurface(sameBase);

    RenderSurfaceGLES* dummy = CreateShellSurface(gfx, true, desc);
    EXPECT_FALSE(HasStorage(dummy));
    // Even a surface without storage gets its counter, so sharing and destroying need no special
    // case for it.
    EXPECT_NE(nullptr, dummy->sharedCount);
    dummy->isBackBuffer = 0;
    RenderSurfaceBase* dummyBase = dummy;
    gfx.DestroyRenderSurface(dummyBase);

    // Without a surface: no name, no identifier; with a name, a new identifier in RGBA8 of 1 x 1.
    EXPECT_EQ(0u, RegisterShellTexture(gfx, nullptr, 0, 0));
    // 5 was never generated; only the record is examined, and forgetting it at the end makes no
    // attempt to delete a GL texture.
    const TextureID registered = RegisterShellTexture(gfx, nullptr, 0, 5);
    ASSERT_NE(0u, registered);
    const TextureGLES* record = QueryTextureGLES(registered);
    ASSERT_NE(nullptr, record);
    EXPECT_EQ(5u, record->name);
    EXPECT_EQ(3, record->formatIndex);
    EXPECT_EQ(1, record->width);
    EXPECT_EQ(1, record->height);
    ForgetTextureGLES(registered);
}
