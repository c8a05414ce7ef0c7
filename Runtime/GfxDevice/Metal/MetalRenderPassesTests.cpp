/*
 * Checks how GfxDeviceMetal turns target setups, clears, viewports, readbacks, grabs and resolves
 * into Metal passes. Tests that need an off-screen target build PassTargets on the shell's device,
 * hand their surfaces over through TargetSetup, and let EnsureRenderPass or Clear open the pass.
 * The outcome is read from the pass descriptor, from the command buffer's log of calls, or from
 * the bytes of a texture. A clear given as a load action takes effect only when its pass runs, so
 * the order of clearing, ending the pass, copying and committing matters in the tests that read
 * pixels.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdarg>
#include <string>
#include <vector>

#include "Runtime/Core/Image/ImageReference.h"
#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/Metal/MetalTestShell.h"

namespace
{
// Drops the message and returns false; the fixture installs it as the console printer for the
// length of a test.
bool MetalPassPrintQuiet(int, const char*, va_list)
{
    return false;
}

// A colour or depth target of the device's own kind, with stand-in textures.
struct PassTarget
{
    // The texture descriptor repeats the surface's size and sample count, so the two descriptions
    // of one target cannot disagree. More than one sample also switches the texture type to
    // multisample, which Metal requires for such a count.
    PassTarget(GPUDevice& device, bool color, int samples, int width = 16, int height = 8)
    {
        surface = RenderSurfaceMetal{};
        surface.width = width;
        surface.height = height;
        surface.samples = samples;
        surface.dimension = 2;
        surface.isColor = color ? 1 : 0;
        GPUTextureDescriptor descriptor;
        descriptor.width = width;
        descriptor.height = height;
        descriptor.sampleCount = samples;
        descriptor.textureType = samples > 1 ? kGPUTextureType2DMultisample : kGPUTextureType2D;
        descriptor.pixelFormat = color ? kGPUPixelFormatRGBA8Unorm : kGPUPixelFormatDepth32Float_Stencil8;
        surface.texture = device.newTextureWithDescriptor(&descriptor);
        // Depth and stencil share one combined-format texture, so the stencil pointer is an alias
        // and holds no reference of its own.
        if (!color)
            surface.stencilTexture = surface.texture;
        // A multisample colour target needs a single-sample texture to resolve into. The
        // descriptor is reused with only the sample count and type changed, so size and format
        // match the source as a resolve demands.
        if (color && samples > 1)
        {
            descriptor.sampleCount = 1;
            descriptor.textureType = kGPUTextureType2D;
            surface.resolveTexture = device.newTextureWithDescriptor(&descriptor);
        }
    }
    // Releases the two textures the constructor can create. The stencil alias is left out because
    // releasing it too would drop the depth texture twice.
    ~PassTarget()
    {
        GPURelease(surface.texture);
        GPURelease(surface.resolveTexture);
    }
    RenderSurfaceMetal surface;
};

class MetalRenderPassTest : public ::testing::Test
{
protected:
    // The quiet printer goes in before m_Device is built, so messages from device creation go to
    // it as well. The destructor body restores the old printer before the members are torn down,
    // so device teardown already runs with the old one.
    MetalRenderPassTest() : m_SavedPrint(SetConsolePrintOverride(&MetalPassPrintQuiet)) {}
    ~MetalRenderPassTest() override { SetConsolePrintOverride(m_SavedPrint); }

    GfxDeviceMetal& Device() { return *m_Device.device; }

    // Builds a setup with at most one colour target; a null colour gives a count of 0. The setup
    // points into the PassTargets, so they have to outlive its use. As the case table below shows,
    // load values 0, 1 and 2 mean load, clear and don't care, and store values 0 and 1 mean store
    // and don't care.
    RenderTargetSetup TargetSetup(PassTarget* color, PassTarget* depth, uint8_t colorLoad = 0, uint8_t colorStore = 0,
                                  uint8_t depthLoad = 0, uint8_t depthStore = 0)
    {
        RenderTargetSetup setup;
        setup.color[0] = color != nullptr ? &color->surface : nullptr;
        setup.colorCount = color != nullptr ? 1 : 0;
        setup.depth = depth != nullptr ? &depth->surface : nullptr;
        setup.colorLoadAction[0] = colorLoad;
        setup.colorStoreAction[0] = colorStore;
        setup.depthLoadAction = depthLoad;
        setup.depthStoreAction = depthStore;
        return setup;
    }

    // The log of the frame's command buffer so far.
    std::vector<std::string> Log() { return Device().GetCommandBuffer()->log(); }
    // Counts lines that start with the prefix, since rfind with position 0 can match only there. A
    // bare call name counts the call with whatever arguments; adding the arguments narrows it, as
    // in "drawPrimitives(4, 0, 4)".
    size_t CountInLog(const std::string& prefix)
    {
        const std::vector<std::string> log = Log();
        return static_cast<size_t>(
            std::count_if(log.begin(), log.end(), [&](const std::string& line) { return line.rfind(prefix, 0) == 0; }));
    }

    // Declaration order matters here: m_Device is built from m_Shell and so must follow it, and
    // reverse destruction takes the device down before the pool and the shell.
    ConsolePrintOverride m_SavedPrint;
    MetalTestShell m_Shell;
    GPUAutoreleasePool m_Pool;
    ScopedMetalDevice m_Device{m_Shell};
};
} // namespace

TEST_F(MetalRenderPassTest, LoadAndStoreActionsFromTheSetup)
{
    struct Case
    {
        const char* name;
        int colorSamples, depthSamples;
        uint8_t colorLoad, colorStore, depthLoad, depthStore;
        // Stencil has no input of its own in a case: its expected load action follows the depth's.
        int expectColorLoad, expectColorStore, expectDepthLoad, expectDepthStore, expectStencilLoad;
        bool expectResolve;
    } cases[] = {
        {"load and store", 1, 1, 0, 0, 0, 0, kGPULoadActionLoad, kGPUStoreActionStore, kGPULoadActionLoad,
         kGPUStoreActionStore, kGPULoadActionLoad, false},
        {"clear hints", 1, 1, 1, 0, 1, 0, kGPULoadActionClear, kGPUStoreActionStore, kGPULoadActionClear,
         kGPUStoreActionStore, kGPULoadActionClear, false},
        {"don't care", 1, 1, 2, 1, 2, 1, kGPULoadActionDontCare, kGPUStoreActionDontCare, kGPULoadActionDontCare,
         kGPUStoreActionDontCare, kGPULoadActionDontCare, false},
        {"multisample colour resolves even when not stored", 4, 1, 0, 1, 0, 0, kGPULoadActionLoad,
         kGPUStoreActionMultisampleResolve, kGPULoadActionLoad, kGPUStoreActionStore, kGPULoadActionLoad, true},
        {"multisample depth is never stored", 1, 4, 0, 0, 0, 0, kGPULoadActionLoad, kGPUStoreActionStore,
         kGPULoadActionLoad, kGPUStoreActionDontCare, kGPULoadActionLoad, false},
    };
    for (const Case& c : cases)
    {
        // Targets are made anew for each case because a texture's sample count is fixed at
        // creation.
        PassTarget color(*m_Shell.device, true, c.colorSamples);
        PassTarget depth(*m_Shell.device, false, c.depthSamples);
        Device().SetRenderTargets(TargetSetup(&color, &depth, c.colorLoad, c.colorStore, c.depthLoad, c.depthStore));
        Device().EnsureRenderPass();
        // Stops the test when no pass was opened, before the descriptor below is dereferenced.
        ASSERT_TRUE(Device().IsPassOpen()) << c.name;
        const GPURenderPassDescriptor* pass = Device().GetCommandState().passDescriptor;
        const GPURenderPassAttachmentDescriptor& colorAttachment = *pass->colorAttachment(0);
        EXPECT_EQ(colorAttachment.loadAction, c.expectColorLoad) << c.name;
        EXPECT_EQ(colorAttachment.storeAction, c.expectColorStore) << c.name;
        EXPECT_EQ(colorAttachment.texture(), color.surface.texture) << c.name;
        // Only the four-sample case expects a resolve texture. It passes store value 1, yet the
        // store action must be a resolve, or the samples would never reach the single-sample
        // texture.
        EXPECT_EQ(colorAttachment.resolveTexture() != nullptr, c.expectResolve) << c.name;
        EXPECT_EQ(pass->depthAttachment()->loadAction, c.expectDepthLoad) << c.name;
        EXPECT_EQ(pass->depthAttachment()->storeAction, c.expectDepthStore) << c.name;
        EXPECT_EQ(pass->stencilAttachment()->loadAction, c.expectStencilLoad) << c.name;
        // Closes the pass while its targets still exist; they are destroyed at the end of this
        // turn of the loop.
        Device().EndActiveRenderPass();
    }
}

TEST_F(MetalRenderPassTest, SetupsDifferingOnlyInLoadActionsChangeNothing)
{
    PassTarget color(*m_Shell.device, true, 1);
    PassTarget depth(*m_Shell.device, false, 1);
    Device().SetRenderTargets(TargetSetup(&color, &depth, 1, 0, 1, 0));
    Device().EnsureRenderPass();
    const int changes = Device().GetFrameStats().frame.renderTargetChanges;
    const GPURenderPassDescriptor* pass = Device().GetCommandState().passDescriptor;
    // Same surfaces, but load goes from 1 to 2 and store from 0 to 1. The device must treat this
    // as no change: the counter stays, the pass stays open with the same descriptor, and the
    // current setup keeps the first call's load action of 1.
    Device().SetRenderTargets(TargetSetup(&color, &depth, 2, 1, 2, 1));
    EXPECT_EQ(Device().GetFrameStats().frame.renderTargetChanges, changes);
    EXPECT_TRUE(Device().IsPassOpen());
    EXPECT_EQ(Device().GetCommandState().passDescriptor, pass);
    EXPECT_EQ(Device().GetCurrentSetup().colorLoadAction[0], 1);
}

TEST_F(MetalRenderPassTest, ClearOpensThePassWithClearActionsThenDrawsTheQuadAtFarDepth)
{
    PassTarget color(*m_Shell.device, true, 1);
    PassTarget depth(*m_Shell.device, false, 1);
    Device().SetRenderTargets(TargetSetup(&color, &depth));
    const ColorRGBAf blue(0.0f, 0.0f, 1.0f, 1.0f);
    // Mask 7 clears colour, depth and stencil together. No pass is open yet, so the clear becomes
    // load actions and needs no draw. Depth 0.25 is stored as 1 - 0.25 = 0.75, which a float holds
    // exactly, so the equality check below is sound.
    Device().Clear(7, &blue, 0.25f, 9);
    const GPURenderPassDescriptor* pass = Device().GetCommandState().passDescriptor;
    ASSERT_NE(pass, nullptr);
    EXPECT_EQ(pass->colorAttachment(0)->loadAction, kGPULoadActionClear);
    EXPECT_EQ(pass->colorAttachment(0)->clearColor.blue, 1.0);
    EXPECT_EQ(pass->depthAttachment()->loadAction, kGPULoadActionClear);
    EXPECT_EQ(pass->depthAttachment()->clearDepth, 0.75); // reversed depth
    EXPECT_EQ(pass->stencilAttachment()->clearStencil, 9u);
    EXPECT_EQ(CountInLog("drawPrimitives"), 0u);

    // A load action is fixed once its encoder exists, so a second clear in the open pass has to be
    // drawn as geometry. Starting a new pass instead would show up as a second
    // renderCommandEncoderWithDescriptor line.
    Device().Clear(7, &blue, 0.9f, 5);
    EXPECT_EQ(Device().GetCommandState().passDescriptor, pass); // no new pass
    EXPECT_EQ(CountInLog("renderCommandEncoderWithDescriptor"), 1u);
    EXPECT_EQ(CountInLog("setStencilReferenceValue(0)"), 1u);
    // One strip of four vertices, starting at vertex 0, covers the whole target.
    EXPECT_EQ(CountInLog("drawPrimitives(4, 0, 4)"), 1u);
    // Log returns a copy, so it is held in a local: the iterator and log.end() must belong to the
    // same vector.
    const std::vector<std::string> log = Log();
    const auto quad = std::find_if(log.begin(), log.end(),
                                   [](const std::string& line) { return line.rfind("setVertexBytes", 0) == 0; });
    ASSERT_NE(quad, log.end());
    // Four vertices of x y z w r g b a, each at z 0 (the far plane of the reversed range).
    EXPECT_EQ(*quad, "setVertexBytes(-1 -1 0 1 0 0 1 1 -1 1 0 1 0 0 1 1 1 -1 0 1 0 0 1 1 1 1 0 1 0 0 1 1, 0)");
    // Drawn with the built-in clear programs; the caller's programs are current again after.
    const ClearShaderResources& clear = Device().GetClearResources();
    ASSERT_NE(clear.vertexProgram, nullptr);
    EXPECT_TRUE(clear.vertexProgram->IsSupported());
    EXPECT_TRUE(clear.fragmentProgram->IsSupported());
    EXPECT_EQ(clear.vertexProgram->GetName(), "Hidden/InternalClearMetal");
    EXPECT_EQ(clear.fragmentProgram->GetStage(), 2);
    EXPECT_EQ(clear.vertexProgram->GetChannelInput(2), 1); // colour from attribute 1
    // This test never set a shader, so the vertex stage must be empty again once the clear has
    // drawn.
    EXPECT_FALSE(Device().IsShaderActive(kShaderStageVertex));
}

TEST_F(MetalRenderPassTest, BackBufferViewportIsFlippedOffScreenIsNot)
{
    // Back buffer rows are mirrored as applied y = 32 - y - height: 32 - 0 - 4 = 28 for the first
    // case. The second gives 32 - 30 - 4 = -2, so the two rows above the edge are cut, leaving y 0
    // and height 2. On the 8-row off-screen target a flip would give 8 - 0 - 4 = 4, so the
    // expected 0 proves there was none.
    struct Case
    {
        bool backBuffer;
        RectInt given;
        RectInt applied;
    } cases[] = {
        {true, {0, 0, 10, 4}, {0, 28, 10, 4}}, // y = 0 lands on the bottom rows of the 32-row drawable
        {true, {2, 30, 10, 4}, {2, 0, 10, 2}}, // clipped to stay inside
        {false, {0, 0, 10, 4}, {0, 0, 10, 4}},
    };
    PassTarget color(*m_Shell.device, true, 1, 16, 8);
    // The back buffer cases must come first, because nothing in the loop switches back once the
    // off-screen target is set.
    for (const Case& c : cases)
    {
        if (!c.backBuffer)
            Device().SetRenderTargets(TargetSetup(&color, nullptr));
        Device().EnsureRenderPass();
        Device().SetViewport(c.given);
        Device().SetScissorRect(c.given);
        // The device keeps the caller's rectangle unflipped for queries and holds the flipped one
        // separately.
        EXPECT_EQ(Device().GetViewport().y, c.given.y);
        const RectInt& applied = Device().GetAppliedViewport();
        EXPECT_EQ(std::vector<int>({applied.x, applied.y, applied.width, applied.height}),
                  std::vector<int>({c.applied.x, c.applied.y, c.applied.width, c.applied.height}));
        EXPECT_EQ(Device().GetAppliedScissor().y, c.applied.y);
        // Setting a scissor rectangle must not turn scissoring on.
        EXPECT_FALSE(Device().IsScissorEnabled());
        const std::string expected = "setViewport(" + std::to_string(c.applied.x) + ", " + std::to_string(c.applied.y) +
                                     ", " + std::to_string(c.applied.width) + ", " + std::to_string(c.applied.height) +
                                     ", 0, 1)";
        // The viewport's line is last but one, because SetScissorRect is called after SetViewport
        // and logs its own line behind it.
        EXPECT_EQ(Log()[Log().size() - 2], expected);
    }
}

TEST_F(MetalRenderPassTest, ReadbackReturnsWhatALoadActionClearWrote)
{
    PassTarget color(*m_Shell.device, true, 1, 8, 4);
    Device().SetRenderTargets(TargetSetup(&color, nullptr));
    const ColorRGBAf orange(1.0f, 0.5f, 0.0f, 1.0f);
    // Nothing is drawn after this, so the orange exists only as a load action. ReadbackImage must
    // let the pass run before it copies, or the zeros in the buffer would not be replaced.
    Device().Clear(1, &orange, 1.0f, 0);
    std::vector<uint8_t> pixels(4 * 4 * 2, 0);
    // Four pixels of four bytes give the 16-byte row, and two rows fill the 32 bytes of the
    // vector. The green value 0.5 becomes 0.5 * 255 = 127.5, rounded to 128.
    ImageReference image(4, 2, 16, kTexFormatRGBA32, pixels.data());
    ASSERT_TRUE(Device().ReadbackImage(image, 2, 1, 4, 2, 0, 0));
    for (size_t i = 0; i < pixels.size(); i += 4)
        EXPECT_EQ(std::vector<uint8_t>(pixels.begin() + i, pixels.begin() + i + 4),
                  (std::vector<uint8_t>{255, 128, 0, 255}))
            << i;
    // The next pass loads what is there instead of clearing it again.
    EXPECT_FALSE(Device().IsPassOpen());
    EXPECT_EQ(Device().GetCurrentSetup().colorLoadAction[0], 0);
    ASSERT_NE(Device().GetCommandBuffer(), nullptr);
}

TEST_F(MetalRenderPassTest, EndingAPassMakesAutoMipmapsAndReturnsToTheBackBuffer)
{
    PassTarget color(*m_Shell.device, true, 1);
    // With these flags on the surface, ending the pass is expected to generate the texture's
    // mipmaps.
    color.surface.flags = 2 | 128;
    Device().SetRenderTargets(TargetSetup(&color, nullptr));
    Device().EnsureRenderPass();
    Device().EndActiveRenderPass();
    EXPECT_EQ(CountInLog("generateMipmapsForTexture"), 1u);
    EXPECT_EQ(Device().GetActiveRenderColorSurface(0), &GfxDeviceMetal::BackBufferColorRecord());
    EXPECT_EQ(Device().GetAppliedViewport().height, GfxDeviceMetal::BackBufferColorRecord().height);
    Device().EndActiveRenderPass(); // nothing open: nothing happens
    // One endEncoding closes the render pass and one closes the blit encoder that Metal needs for
    // mipmap generation. The second EndActiveRenderPass must add none.
    EXPECT_EQ(CountInLog("endEncoding"), 2u);
}

TEST_F(MetalRenderPassTest, DiscardedSurfaceIsNotLoadedByTheNextSetup)
{
    PassTarget color(*m_Shell.device, true, 1);
    RenderSurfaceBase* surface = &color.surface;
    Device().DiscardContents(surface);
    EXPECT_EQ(color.surface.contentsState, kRenderSurfaceContentsDiscarded);
    // The surface's contents state is passed straight in as the load action, so the discarded
    // value has to work as "don't care" there.
    Device().SetRenderTargets(TargetSetup(&color, nullptr, color.surface.contentsState));
    Device().EnsureRenderPass();
    EXPECT_EQ(Device().GetCommandState().passDescriptor->colorAttachment(0)->loadAction, kGPULoadActionDontCare);
}

TEST_F(MetalRenderPassTest, ScreenshotReadsTheBackBufferBottomRowFirst)
{
    Device().BeginFrame();
    GPUTexture* drawable = m_Shell.drawable->texture();
    const int width = drawable->width(), height = drawable->height();
    // The drawable's top row red, the rest blue (BGRA bytes).
    const std::vector<uint8_t> red = {0, 0, 255, 255}, blue = {255, 0, 0, 255};
    // Only row 0, the top one, is red, which makes a vertical flip visible in the result.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            drawable->replaceRegion(x, y, 1, 1, 0, 0, (y == 0 ? red : blue).data(), 4);
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4, 0);
    ASSERT_TRUE(Device().CaptureScreenshot(0, 0, width, height, rgba.data()));
    const size_t lastRow = static_cast<size_t>(height - 1) * width * 4;
    // The output is RGBA with the bottom row first, so its first pixel is blue and its last row
    // starts with red.
    EXPECT_EQ(std::vector<uint8_t>(rgba.begin(), rgba.begin() + 4), (std::vector<uint8_t>{0, 0, 255, 255}));
    EXPECT_EQ(std::vector<uint8_t>(rgba.begin() + lastRow, rgba.begin() + lastRow + 4),
              (std::vector<uint8_t>{255, 0, 0, 255}));
    EXPECT_NE(Device().GetCommandBuffer(), nullptr);
}

// Readback and grab regions come from callers: one reaching outside the texture reads and writes nothing.
TEST_F(MetalRenderPassTest, RegionsOutsideTheTextureAreRefused)
{
    Device().BeginFrame();
    const struct
    {
        // The drawable is 64 by 32. 61 + 4 = 65 passes the right edge and 30 + 4 = 34 the bottom;
        // zero sizes are refused too. 2147483640 + 16 exceeds the largest int, so a bounds check
        // that simply added the two would overflow.
        int x, y, width, height;
    } regions[] = {{-1, 0, 4, 4}, {0, -1, 4, 4}, {61, 0, 4, 4},          {0, 30, 4, 4},
                   {0, 0, 0, 4},  {0, 0, 4, 0},  {2147483640, 0, 16, 1}, {0, 0, 65, 33}};
    for (const auto& region : regions)
    {
        SCOPED_TRACE(testing::Message() << region.x << ", " << region.y << ", " << region.width << "x"
                                        << region.height);
        // Filled with a marker byte, so a write by a refused capture shows up.
        std::vector<uint8_t> rgba(64 * 33 * 4, 0x7f);
        EXPECT_FALSE(Device().CaptureScreenshot(region.x, region.y, region.width, region.height, rgba.data()));
        EXPECT_TRUE(std::all_of(rgba.begin(), rgba.end(), [](uint8_t byte) { return byte == 0x7f; }));
    }

    PassTarget color(*m_Shell.device, true, 1, 8, 4);
    PassTarget small(*m_Shell.device, true, 1, 4, 2);
    Device().SetRenderTargets(TargetSetup(&color, nullptr));
    Device().EnsureRenderPass();
    // The source is 8 wide and 6 + 4 = 10. The next call fits the source exactly but not the 4 by
    // 2 destination, so both textures have to be checked.
    Device().GrabIntoRenderTexture(&small.surface, nullptr, 6, 0, 4, 2); // past the source's right edge
    Device().GrabIntoRenderTexture(&small.surface, nullptr, 0, 0, 8, 4); // larger than the destination
    EXPECT_EQ(CountInLog("copyFromTexture"), 0u);
    // An accepted grab ends the pass; a refused one must leave it open.
    EXPECT_TRUE(Device().IsPassOpen());
}

TEST_F(MetalRenderPassTest, GrabCopiesTheOpenPassesTargetAfterItsClear)
{
    PassTarget color(*m_Shell.device, true, 1, 8, 4);
    PassTarget grabbed(*m_Shell.device, true, 1, 4, 2);
    Device().SetRenderTargets(TargetSetup(&color, nullptr));
    const ColorRGBAf green(0.0f, 1.0f, 0.0f, 1.0f);
    Device().Clear(1, &green, 1.0f, 0);
    // The clear is still pending as a load action, so the pass has to end before the copy or the
    // copy would miss the green.
    Device().GrabIntoRenderTexture(&grabbed.surface, nullptr, 2, 1, 4, 2);
    EXPECT_FALSE(Device().IsPassOpen());
    EXPECT_EQ(CountInLog("copyFromTexture(2, 1, 4, 2)"), 1u);
    // The copy runs only after the command buffer is committed, so this must precede getBytes.
    Device().GetCommandState().Commit(true);
    uint8_t pixel[4] = {};
    // Reads pixel (3, 1), the far corner of the 4 by 2 target, which is filled only if the whole
    // region was copied.
    grabbed.surface.texture->getBytes(pixel, 16, 3, 1, 1, 1, 0);
    EXPECT_EQ(std::vector<uint8_t>(pixel, pixel + 4), (std::vector<uint8_t>{0, 255, 0, 255}));
}

TEST_F(MetalRenderPassTest, DepthResolveCopiesTheCurrentDepthIntoTheTexture)
{
    PassTarget color(*m_Shell.device, true, 1);
    PassTarget depth(*m_Shell.device, false, 1);
    PassTarget resolved(*m_Shell.device, false, 1);
    Device().SetRenderTargets(TargetSetup(&color, &depth));
    // Mask 2 clears depth alone, so no colour is passed.
    Device().Clear(2, nullptr, 0.25f, 0); // stored as 0.75: the range is reversed
    Device().ResolveDepthIntoTexture(nullptr, &resolved.surface);
    EXPECT_FALSE(Device().IsPassOpen());
    Device().GetCommandState().Commit(true);
    // A depth-and-stencil texel is eight bytes: the depth's float, then the stencil.
    float texel[2] = {};
    // Reads one texel at (5, 3), inside the 16 by 8 default size; only the depth float is
    // compared.
    resolved.surface.texture->getBytes(texel, 64, 5, 3, 1, 1, 0);
    EXPECT_EQ(texel[0], 0.75f);
}
