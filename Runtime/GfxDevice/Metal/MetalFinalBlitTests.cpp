/*
 * Checks the final blit and the native texture registry against a test shell whose command buffer
 * records each encoded call as a line of text. The fixture redirects console output into a string,
 * builds shell, device and source texture in member order, and begins a frame before the test body
 * runs. Tests then prepare the blit for a target, draw, and compare log lines, pipeline counts,
 * printed errors or retain counts. The blit must be prepared before it is drawn, because the
 * pipeline follows the target's pixel format.
 */
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/GfxDevice/Metal/MetalFinalBlit.h"
#include "Runtime/GfxDevice/Metal/MetalTestShell.h"
#include "Runtime/GfxDevice/Metal/TextureMetal.h"
#include "Runtime/GfxDevice/TextureIdMap.h"

namespace
{
std::string s_FinalBlitPrinted;

// Appends to the capture string; a message longer than 511 characters is cut by the line buffer.
bool MetalFinalBlitPrint(int, const char* format, va_list arguments)
{
    char line[512];
    std::vsnprintf(line, sizeof(line), format, arguments);
    s_FinalBlitPrinted += line;
    return false;
}

// The caller owns the returned reference and gives it back with GPURelease.
GPUTexture* MakeTexture(GPUDevice& device, int format, int width, int height)
{
    GPUTextureDescriptor descriptor;
    descriptor.pixelFormat = format;
    descriptor.width = width;
    descriptor.height = height;
    return device.newTextureWithDescriptor(&descriptor);
}

class MetalFinalBlitTest : public ::testing::Test
{
protected:
    // The override goes in before the shell and device members are built, so whatever they print
    // is captured too; the clear below then drops it and each test starts with an empty string.
    MetalFinalBlitTest() : m_SavedPrint(SetConsolePrintOverride(&MetalFinalBlitPrint))
    {
        s_FinalBlitPrinted.clear();
        // The map may already exist in this process. It is created, and later destroyed, only when
        // it was absent.
        if (!TextureIdMap::IsCreated())
        {
            TextureIdMap::Create();
            m_OwnsMap = true;
        }
        m_Device.device->BeginFrame();
    }
    ~MetalFinalBlitTest() override
    {
        // This body runs before the members are destroyed, so the registration and the map go
        // while the device still exists. Tests that never registered the identifier pass through
        // here as well.
        UnregisterMetalTexture(kSourceID);
        GPURelease(m_Source);
        if (m_OwnsMap)
            TextureIdMap::Destroy();
        SetConsolePrintOverride(m_SavedPrint);
    }

    GfxDeviceMetal& Device() { return *m_Device.device; }
    const std::vector<std::string>& Log() { return Device().GetCommandBuffer()->log(); }
    // The lines from the last pass opened on.
    std::vector<std::string> LastPass()
    {
        const std::vector<std::string>& log = Log();
        // Walks back until the line before start is the pass opening, so that line itself is left
        // out. With no pass in the log, start reaches 0 and the whole log is returned.
        size_t start = log.size();
        while (start > 0 && log[start - 1] != "renderCommandEncoderWithDescriptor")
            --start;
        return {log.begin() + static_cast<std::ptrdiff_t>(start), log.end()};
    }

    ConsolePrintOverride m_SavedPrint;
    bool m_OwnsMap = false;
    // Declaration order matters from here on: the device is built from the shell and the texture
    // from the shell's device, and destruction runs the other way round.
    MetalTestShell m_Shell;
    GPUAutoreleasePool m_Pool;
    ScopedMetalDevice m_Device{m_Shell};
    GPUTexture* m_Source = MakeTexture(*m_Shell.device, kGPUPixelFormatRGBA8Unorm, 24, 12);
    static constexpr TextureID kSourceID = 7001;
};
} // namespace

TEST_F(MetalFinalBlitTest, DrawsTheRegisteredSourceOverTheTargetInAPassOfItsOwn)
{
    Device().RegisterNativeTexture(kSourceID, m_Source, 0);
    ASSERT_TRUE(PrepareFinalBlit(&m_Shell.color));
    DrawFinalBlit(Device(), kSourceID);

    // The comparison is exact, so one extra or reordered call fails it. The 24x12 texture is the
    // source, told apart by its size from the 64x32 target, and 6 indices in 12 bytes are 16-bit
    // ones.
    const std::vector<std::string> expected = {
        "setRenderPipelineState(Final Blit)",
        "setCullMode(0)",
        "setVertexBuffer(64 bytes, 0, 0)",
        "setFragmentTexture(24x12, 0)",
        "drawIndexedPrimitives(3, 6, 0, 12 bytes, 0)",
        "endEncoding",
    };
    EXPECT_EQ(LastPass(), expected);
    EXPECT_FALSE(Device().IsPassOpen());
}

TEST_F(MetalFinalBlitTest, PipelineIsRebuiltOnlyWhenTheTargetFormatChanges)
{
    GPUTexture* halfFloat = MakeTexture(*m_Shell.device, kGPUPixelFormatRGBA16Float, 64, 32);
    // A copy of the shell's record with another texture, so the pixel format is what differs
    // between the two targets. The copy does not own the texture, which is released at the end.
    RenderSurfaceMetal other = m_Shell.color;
    other.texture = halfFloat;

    ASSERT_TRUE(PrepareFinalBlit(&m_Shell.color));
    ASSERT_TRUE(PrepareFinalBlit(&m_Shell.color));
    // The counts run 1, 1, 2, 2 over the four calls. Starting at 1 also needs the pipelines of
    // earlier tests to be gone with their devices.
    EXPECT_EQ(m_Shell.device->PipelinesMade(), 1);
    ASSERT_TRUE(PrepareFinalBlit(&other));
    EXPECT_EQ(m_Shell.device->PipelinesMade(), 2);
    ASSERT_TRUE(PrepareFinalBlit(&other));
    EXPECT_EQ(m_Shell.device->PipelinesMade(), 2);
    GPURelease(halfFloat);
}

// The blit ends the engine's open pass: what is encoded next opens a new one instead of writing into an
// encoder that is gone.
TEST_F(MetalFinalBlitTest, EncodingAfterABlitThatEndedAnOpenPassOpensANewPass)
{
    Device().RegisterNativeTexture(kSourceID, m_Source, 0);
    Device().EnsureRenderPass();
    ASSERT_TRUE(Device().IsPassOpen());
    ASSERT_TRUE(PrepareFinalBlit(&m_Shell.color));
    DrawFinalBlit(Device(), kSourceID);
    EXPECT_FALSE(Device().IsPassOpen());

    const ColorRGBAf red(1.0f, 0.0f, 0.0f, 1.0f);
    // With no pass open, Clear goes through BeginRenderPass, which sends viewport and scissor
    // last; that is why the full-target scissor ends the log.
    Device().Clear(1, &red, 1.0f, 0);
    EXPECT_TRUE(Device().IsPassOpen());
    EXPECT_EQ(Log().back(), "setScissorRect(0, 0, 64, 32)");
}

TEST_F(MetalFinalBlitTest, APipelineThatCannotBeMadeIsReportedAndDrawsNothing)
{
    // A drawable of a format no pipeline takes: the device itself makes no texture of it.
    GPUTextureDescriptor descriptor;
    descriptor.width = descriptor.height = 8;
    GPUTexture* unknown = new GPUTexture(descriptor);
    RenderSurfaceMetal target = m_Shell.color;
    target.texture = unknown;
    EXPECT_TRUE(PrepareFinalBlit(&target)); // the functions exist
    EXPECT_NE(s_FinalBlitPrinted.find("Metal: Error creating pipeline state: Failed to create the render pipeline "
                                      "state\nNo render target pixel format\n"),
              std::string::npos)
        << s_FinalBlitPrinted;
    // The log must keep its length: not even an empty pass may be opened without a pipeline.
    const size_t before = Log().size();
    DrawFinalBlit(Device(), kSourceID);
    EXPECT_EQ(Log().size(), before);
    GPURelease(unknown);
}

TEST_F(MetalFinalBlitTest, NativeTexturesAreRetainedReplacedAndReleased)
{
    GPUTexture* second = MakeTexture(*m_Shell.device, kGPUPixelFormatRGBA8Unorm, 4, 4);
    Device().RegisterNativeTexture(kSourceID, m_Source, 0);
    // One reference belongs to the test and one to the registration; replacing the texture takes
    // the count from 2 back to 1.
    EXPECT_EQ(m_Source->retainCount(), 2);
    EXPECT_EQ(QueryMetalTexture(kSourceID), m_Source);

    Device().RegisterNativeTexture(kSourceID, second, 0);
    EXPECT_EQ(m_Source->retainCount(), 1);
    EXPECT_EQ(QueryMetalTexture(kSourceID), second);
    EXPECT_EQ(QueryMetalTextureRecord(kSourceID)->sampler.filter, 0);

    Device().DeleteTexture(kSourceID);
    EXPECT_EQ(second->retainCount(), 1);
    EXPECT_EQ(QueryMetalTexture(kSourceID), nullptr);
    // Deleting must clear the shared identifier map as well as the Metal lookup.
    EXPECT_TRUE(TextureIdMap::QueryNativeTexture(kSourceID) == TextureIdMap::End());
    Device().UnregisterNativeTexture(kSourceID); // nothing left: no effect
    GPURelease(second);
}
