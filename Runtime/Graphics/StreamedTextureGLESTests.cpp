/*
 * Compares two ways of getting the same pixels into a GLES texture. For each case two equal
 * textures are built; one is uploaded from its CPU image, the other from a file with the same
 * bytes through the async upload manager. The test thread drives that upload until its fence is
 * reached, then draws both textures to a small surface, and the pixels read back must match byte
 * for byte. The read and upload managers have to exist before an upload starts.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Runtime/Core/Image/ImageReference.h"
#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Files/AsyncReadManager.h"
#include "Runtime/GfxDevice/GLES/BlitProgramGLES.h"
#include "Runtime/GfxDevice/GLES/FrameBufferGLES.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/AsyncUploadManager.h"
#include "Runtime/Graphics/SharedTextureData.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Testing/GLES/GLESTestDevice.h"
#include "Testing/ScopedCommandLine.h"
#include "Testing/TemporaryFolder.h"

// A texture whose pixels come from its resource file through the background upload samples exactly as the
// same texture uploaded from its CPU image.
namespace
{
struct StreamCase
{
    int api;
    bool clamped; // no non-power-of-two support for mip-mapped textures: the upload prepares a padded image
    // The target is the side in pixels of the square surface drawn to: 16 x 16 into 8 shrinks by
    // half, 12 x 10 into 24 enlarges.
    int width, height, flags, filterMode, target;
};

Texture2D* MakeTexture(const StreamCase& c)
{
    auto* texture = static_cast<Texture2D*>(Object::AssignNewInstanceID(VANTO_NEW(Texture2D, kMemTest)(kMemTest)));
    EXPECT_TRUE(texture->InitTexture(c.width, c.height, kTexFormatRGBA32, c.flags));
    texture->SetFilterMode(c.filterMode);
    texture->SetWrapMode(1);
    SharedTextureData& image = *texture->GetImage();
    // The pattern depends only on the byte index, so two textures made for one case hold the same
    // data. Alpha bytes are 255 and the others wrap at 256: byte 8 gives 8 * 37 + 0 = 296, stored
    // as 40.
    for (size_t i = 0; i < image.GetByteCount(); ++i)
        image.GetBytes()[i] = i % 4 == 3 ? 255 : static_cast<uint8_t>(i * 37 + i / 11);
    return texture;
}

std::vector<uint8_t> Sample(GfxDeviceGLES& gfx, const BlitProgramGLES& blit, TextureID texture, int size)
{
    RenderSurfaceBase* surface = gfx.CreateRenderColorSurface(gfx.AllocTextureID(), size, size, 1, 1, 2, 0, 0);
    RenderTargetSetup setup;
    InitRenderPassSetupGLES(setup, surface, nullptr);
    setup.flags = kRenderTargetApplyNow;
    gfx.SetRenderTargets(setup);
    BlitTexture(gfx.GetApi(), gfx, blit, texture);
    // Four bytes a pixel with no row padding: a size of 8 gives rows of 32 bytes and 256 in total.
    std::vector<uint8_t> pixels(static_cast<size_t>(size * size * 4));
    ImageReference image(size, size, size * 4, kTexFormatRGBA32, pixels.data());
    EXPECT_TRUE(gfx.ReadbackImage(image, 0, 0, size, size, 0, 0));
    gfx.DestroyRenderSurface(surface);
    return pixels;
}

TEST(StreamedTextureGLES, AStreamedTextureSamplesAsTheSynchronouslyLoadedOne)
{
    EnsureAllTypesInitialized();
    if (GetAsyncReadManagerPtr() == nullptr)
        CreateAsyncReadManager();
    // Asked before the create call, because afterwards a manager exists in either case. One that
    // was there already is not destroyed at the end.
    const bool ownsManager = GetAsyncUploadManager() == nullptr;
    CreateAsyncUploadManager();
    AsyncUploadManager& manager = *GetAsyncUploadManager();
    TemporaryFolder folder;
    ASSERT_TRUE(folder.Create("streamedgles"));
    const StreamCase cases[] = {
        // Minified by half through trilinear filtering: level 1 comes from the file too.
        {3, false, 16, 16, Texture2D::kMipMaps, 2, 8},
        {2, false, 12, 10, 0, 1, 24},
        {2, true, 6, 5, Texture2D::kMipMaps, 0, 8},
    };
    for (const StreamCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + (c.clamped ? " clamped" : ""));
        // Declared before the device, so the switch is in force while the device is created and
        // goes away only after it.
        ScopedCommandLine commandLine(c.clamped ? std::vector<const char*>{"-force-clamped"}
                                                : std::vector<const char*>{});
        GLESTestDevice device(c.api);
        VANTO_REQUIRE_GLES_DEVICE(device);
        GfxDeviceGLES& gfx = device.Device();
        BlitProgramGLES& blit = gfx.GetFrameBuffer().Blitter();
        ASSERT_TRUE(CreateBlitProgram(gfx.GetApi(), gfx, blit, kBlitOutputOpaque, false));

        Texture2D* loaded = MakeTexture(c);
        loaded->Apply(false, false);
        Texture2D* streamed = MakeTexture(c);
        const std::string path = folder.GetPath() + "/" + std::to_string(c.width) + ".resS";
        const SharedTextureData& image = *streamed->GetImage();
        FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        ASSERT_EQ(std::fwrite(image.GetBytes(), 1, image.GetByteCount(), file), image.GetByteCount());
        // Closing writes out what is still buffered; the upload must find the whole file.
        std::fclose(file);
        streamed->GetStreamData().path = path.c_str();
        streamed->GetStreamData().size = static_cast<uint32_t>(image.GetByteCount());
        ASSERT_TRUE(streamed->StartAsyncUpload());
        const AsyncUploadFence pending = streamed->GetAsyncUploadCommand();
        // The fence tells when this one upload is finished. The limit turns a stalled upload into
        // a failed assertion below instead of an endless loop.
        for (int i = 0; i < 20000 && !AsyncUploadManager::IsCommandDone(pending.command, pending.fence); ++i)
        {
            // No frame loop runs in the test, so the device's share of the upload has to be driven
            // from here.
            gfx.AsyncResourceUpload(4, 1, 0);
            manager.WaitForCurrentRead();
            // A read that is done may still wait for its resized images on a job worker.
            if (pending.command->jobScheduled)
                SyncFenceNoClear(pending.command->jobFence);
        }
        ASSERT_TRUE(AsyncUploadManager::IsCommandDone(pending.command, pending.fence));
        EXPECT_EQ(streamed->HasPaddedCopy(), loaded->HasPaddedCopy());
        EXPECT_EQ(Sample(gfx, blit, loaded->GetTextureID(), c.target),
                  Sample(gfx, blit, streamed->GetTextureID(), c.target));
        // Something was drawn: not every pixel is the same.
        const std::vector<uint8_t> pixels = Sample(gfx, blit, streamed->GetTextureID(), c.target);
        // Compares the first pixel with the last. Two blank surfaces would also have passed the
        // equality check above.
        EXPECT_NE(std::vector<uint8_t>(pixels.begin(), pixels.begin() + 4),
                  std::vector<uint8_t>(pixels.end() - 4, pixels.end()));
        // Once idle the ring goes.
        gfx.AsyncResourceUpload(4, 1, 0);
        EXPECT_EQ(manager.GetBufferCapacity(), 0);
        // Both textures go while the device they were uploaded to still exists; it is destroyed at
        // the end of this pass.
        DestroyAndFreeObject(loaded);
        DestroyAndFreeObject(streamed);
    }
    if (ownsManager)
        DestroyAsyncUploadManager();
}
} // namespace
