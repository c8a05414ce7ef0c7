/*
 * Checks render textures, target setting, the temporary pool and cameras that draw into textures,
 * using null devices that record what they are sent. The main fixture installs its recording
 * device, puts the graphics caps at known values and owns the textures that its factory method
 * makes. A test changes caps, textures or cameras, then compares device records, captured log
 * messages and surface state with what it expects. The caps, active target, pool and surface map
 * are reached through free or static functions, so set-up and tear-down have to run in a fixed
 * order. A test that destroys one of the fixture's textures itself must also take it off the
 * fixture's list. A second, smaller device collects the vertices of a blit quad and is passed in
 * directly, without the fixture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/GfxDeviceCreation.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/CameraTestSupport.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/RenderTexturePool.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/StreamReader.h"
#include "Runtime/Serialize/StreamWriter.h"
#include "Testing/LogCapture.h"

namespace
{
// A null device with a default format of its own that counts resolves and records the viewports and
// projection inversions target setting sends.
class RTRecordingDevice : public NullGfxDevice
{
public:
    // The value differs from both 0, the format of a reset texture, and 7, the request for a
    // default. A test that asks for 7 and reads back 4 therefore knows the answer came from the
    // device.
    int GetDefaultRTFormat() const override { return 4; }
    void ResolveColorSurface(RenderSurfaceBase* source, RenderSurfaceBase* destination) override
    {
        // Stored as source then destination and not passed on to the base class, so the list is
        // the sole trace of a resolve. Tests read first as the multisampled surface and second as
        // the resolved one.
        resolves.push_back({source, destination});
    }
    void SetInvertProjectionMatrix(bool invert) override
    {
        // The base class still gets the call, so the device's own state stays in step with the
        // recorded list.
        NullGfxDevice::SetInvertProjectionMatrix(invert);
        inversions.push_back(invert);
    }
    void SetRenderTargetsImpl(const RenderTargetSetup& setup) override
    {
        // The setup is copied before the base class sees it. The record therefore keeps the load
        // and store actions as they were sent, even when the surfaces they came from are zeroed
        // afterwards.
        setups.push_back(setup);
        NullGfxDevice::SetRenderTargetsImpl(setup);
    }

    // The three lists grow in call order and nothing here empties them. Counts in a test are
    // running totals since its set-up, and back() is the latest call.
    std::vector<std::pair<RenderSurfaceBase*, RenderSurfaceBase*>> resolves;
    std::vector<bool> inversions;
    std::vector<RenderTargetSetup> setups;
};

// Every sample count up to 4 for every format, as a device with GL_MAX_SAMPLES 4 has.
void AllowSamplesUpTo4(GraphicsCaps& caps)
{
    // Bit n stands for n samples: 2 is bit 1, 4 is bit 2 and 16 is bit 4, so counts of 1, 2 and 4
    // are allowed. A request for 8 would need bit 8, which is clear, and has to fall back.
    for (uint32_t& mask : caps.msaaSampleMask)
        mask = 2 | 4 | 16;
    for (uint32_t& mask : caps.msaaSampleMaskSRGB)
        mask = 2 | 4 | 16;
    for (uint32_t& mask : caps.msaaDepthSampleMask)
        mask = 2 | 4 | 16;
}

// Gives a test a recording device, known caps and textures that are destroyed at tear-down. Tests
// may change the caps freely because set-up writes the fields they rely on again. gtest builds a
// new fixture object for each test, so device records and the texture list start empty.
class RenderTextureTest : public CameraTestBase
{
protected:
    void SetUp() override
    {
        CameraTestBase::SetUp();
        EnsureAllTypesInitialized();
        // The device goes in before the surface map is set up and the back buffer made active, so
        // both steps work with the recording device and not the one it replaces.
        m_DeviceSwap.Install(m_Device);
        GraphicsCaps& caps = GetGraphicsCaps();
        // Low enough for tests to go past it cheaply: 3000 and 4096 exceed it, while the usual 64
        // by 64 textures do not.
        caps.maxRenderTextureSize = 2048;
        caps.maxCubeMapSize = 2048;
        caps.npotRTSupport = 2;
        caps.hasMultisampling = true;
        caps.needsResolveSurface = true;
        caps.hasMipmappedRenderTextures = true;
        caps.supportsDepthTextures = true;
        // With row order not kept, a bound texture that flips its projection needs an inverted
        // matrix. The projection test switches this on for one case to see the inversion
        // disappear.
        caps.renderTargetKeepsRowOrder = false;
        for (bool& supported : caps.supportsRenderTextureFormat)
            supported = true;
        AllowSamplesUpTo4(caps);
        RenderTexture::InitializeSurfaceMap();
        // Starts on the back buffer, so a test that expects GetActive to be null or a switch to be
        // recorded does not depend on what ran before it.
        RenderTexture::SetActive(nullptr);
    }
    void TearDown() override
    {
        // Textures go first, while the surface map and the recording device are still in place,
        // because destroying a texture releases its surfaces and lowers the device's byte count.
        // The pool's textures follow for the same reason, then the map, and the device is swapped
        // out after them.
        for (RenderTexture* texture : m_Textures)
            DestroyAndFreeObject(texture);
        CleanupRenderTexturePool();
        RenderTexture::CleanupSurfaceMap();
        m_DeviceSwap.Restore();
        CameraTestBase::TearDown();
    }

    // Returns a texture that is described but not yet created on the device; Create, or binding
    // it, does that. The reference stays valid until tear-down unless the test destroys the
    // texture itself.
    RenderTexture& Make(int width = 64, int height = 64)
    {
        auto* texture =
            static_cast<RenderTexture*>(Object::AssignNewInstanceID(VANTO_NEW(RenderTexture, kMemTest)(kMemTest)));
        texture->Reset();
        texture->SetWidth(width);
        texture->SetHeight(height);
        // This repairs the description as loading would, so a side of 0 comes back as 1. A test
        // that needs an invalid size has to set it again after Make returns.
        texture->AwakeFromLoad(0);
        // From here the fixture owns the texture. Destroying it in a test without erasing this
        // pointer would make tear-down destroy it a second time.
        m_Textures.push_back(texture);
        return *texture;
    }

    // Declared before the swap object, so it is destroyed after it and outlives whatever the swap
    // still does on destruction.
    RTRecordingDevice m_Device;
    GfxDeviceTestSwap m_DeviceSwap;
    std::vector<RenderTexture*> m_Textures;
};

// On a created texture the size setters complain even when the value is the current one: width 64
// is already set and still logs. The depth format setter compares first, so 2 over 2 is silent and
// 0 over 2 logs. That makes three messages from four calls, and the height stays 64.
TEST_F(RenderTextureTest, CreatedTextureRefusesSizeEvenUnchangedButNotAnEqualDepthFormat)
{
    RenderTexture& texture = Make();
    ASSERT_TRUE(texture.Create());
    LogCapture log;
    texture.SetWidth(64);
    texture.SetHeight(32);
    texture.SetDepthFormat(2);
    texture.SetDepthFormat(0);
    EXPECT_EQ(1u, log.CountOf("Setting width of already created render texture is not supported!"));
    EXPECT_EQ(1u, log.CountOf("Setting height of already created render texture is not supported!"));
    EXPECT_EQ(1u, log.CountOf("Setting depth format of already created render texture is not supported!"));
    EXPECT_EQ(3u, log.Count());
    EXPECT_EQ(64, texture.GetHeight());
    EXPECT_EQ(2, texture.GetDepthFormat());
    // A message carries the instance ID of the texture it is about, which ties the log entry to
    // its object.
    for (const LogCapture::Message& message : log.Messages())
        EXPECT_EQ(texture.GetInstanceID(), message.instanceID) << message.text;
}

// The setters refuse bad values one by one and leave the field alone. The values checked at the
// end, 0, 2, 2 and 1, are the ones a reset texture has, so a setter that stored first and
// complained later would show up here.
TEST_F(RenderTextureTest, DescriptionValidationKeepsOldValues)
{
    RenderTexture& texture = Make();
    LogCapture log;
    texture.SetColorFormat(23);
    texture.SetColorFormat(-1);
    texture.SetDepthFormat(3);
    texture.SetDimension(7);
    texture.SetAntiAliasing(3);
    EXPECT_EQ(2u, log.CountOf("Invalid RenderTextureFormat!"));
    EXPECT_EQ(1u, log.CountOf("Invalid DepthBufferFormat!"));
    EXPECT_EQ(1u, log.CountOf("Setting unsupported RenderTexture dimension 7 (only 2D, Cube, 3D, 2DArray, CubeArray "
                              "are supported)"));
    EXPECT_EQ(1u, log.CountOf("Invalid antiAliasing value (must be 1, 2, 4 or 8)"));
    EXPECT_EQ(0, texture.GetColorFormat());
    EXPECT_EQ(2, texture.GetDepthFormat());
    EXPECT_EQ(2, texture.GetDimension());
    EXPECT_EQ(1, texture.GetAntiAliasing());
}

// Format 7 is replaced by the device's default as soon as it is set, so the getter already says 4.
// Format 9 is kept as it stands, and creating the texture does not write another format back into
// the description.
TEST_F(RenderTextureTest, DefaultFormatIsTheDevicesAndDefaultHDRIsResolvedAtCreation)
{
    RenderTexture& texture = Make();
    texture.SetColorFormat(7);
    EXPECT_EQ(4, texture.GetColorFormat());
    texture.SetColorFormat(9);
    EXPECT_EQ(9, texture.GetColorFormat());
    ASSERT_TRUE(texture.Create());
    EXPECT_EQ(9, texture.GetColorFormat());
}

// A side over the limit is brought down by halving, which is open to power-of-two sizes. 3000 is
// refused outright, whereas 4096 halves once to 2048 and fits the limit.
TEST_F(RenderTextureTest, OversizedTexturesFailWhenNotPowerOfTwoAndAreHalvedOtherwise)
{
    RenderTexture& odd = Make(3000, 3000);
    LogCapture log;
    EXPECT_FALSE(odd.Create());
    EXPECT_TRUE(log.Contains("RenderTexture.Create failed: requested size is too large."));
    EXPECT_FALSE(odd.IsCreated());

    RenderTexture& large = Make(4096, 4096);
    ASSERT_TRUE(large.Create());
    EXPECT_EQ(2048, large.GetWidth());
    EXPECT_EQ(2048, large.GetHeight());
    EXPECT_EQ(2048, large.GetColorSurface()->width);
    large.Release();
    EXPECT_EQ(2048, large.GetWidth()) << "the reduced size is the description now";

    // Sides of 8 are powers of two and could be halved, but a limit of 2 is itself refused as too
    // small, so creation fails with a message of its own.
    GetGraphicsCaps().maxRenderTextureSize = 2;
    RenderTexture& tiny = Make(8, 8);
    log.Clear();
    EXPECT_FALSE(tiny.Create());
    EXPECT_TRUE(log.Contains("RenderTexture.Create failed: maxRenderTextureSize(2) is too small"));
}

// Each row breaks one requirement and names the message expected for it. The size, dimension and
// format columns are set on a fresh texture, and the caps column optionally takes a device feature
// away.
TEST_F(RenderTextureTest, CreationRefusals)
{
    struct Case
    {
        int width, height, dimension, format;
        const char* message;
        // A plain function pointer is enough because the lambdas capture nothing. Null leaves the
        // caps as the fixture set them.
        void (*caps)(GraphicsCaps&);
    };
    const Case cases[] = {
        {0, 64, 2, 0, "RenderTexture.Create failed: width & height must be larger than 0", nullptr},
        {64, 32, 4, 0, "RenderTexture.Create failed: cube maps must be power of two and width must match height",
         nullptr},
        {64, 64, 2, 11, "RenderTexture.Create failed: format unsupported - 11.",
         [](GraphicsCaps& c) { c.supportsRenderTextureFormat[11] = false; }},
        {60, 64, 2, 0, "RenderTexture.Create failed: non-power-of-two sizes not supported.",
         [](GraphicsCaps& c) { c.npotRTSupport = 0; }},
        {64, 64, 4, 1, "RenderTexture.Create failed: cubemap not supported.", nullptr},
        {64, 64, 3, 0, "RenderTexture.Create failed: volume texture not supported.",
         [](GraphicsCaps& c) { c.hasRenderTo3D = false; }},
        {64, 64, 5, 0, "RenderTexture.Create failed: 2DArray textures are not supported.",
         [](GraphicsCaps& c) { c.supports2DArrayTextures = false; }},
        {64, 64, 6, 0, "RenderTexture.Create failed: CubeArray textures are not supported.",
         [](GraphicsCaps& c) { c.supportsCubeArrayTextures = false; }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.message);
        // A full copy, put back at the end of the loop body, so a feature removed for one row
        // cannot make a later row fail for the wrong reason.
        const GraphicsCaps saved = GetGraphicsCaps();
        if (c.caps != nullptr)
            c.caps(GetGraphicsCaps());
        // The texture is made at a valid size and the row's values are set afterwards. Passing
        // them to Make would let its load step turn the width of 0 into 1 and hide the first
        // refusal.
        RenderTexture& texture = Make();
        texture.SetWidth(c.width);
        texture.SetHeight(c.height);
        texture.SetDimension(c.dimension);
        texture.SetColorFormat(c.format);
        LogCapture log;
        EXPECT_FALSE(texture.Create());
        EXPECT_EQ(1u, log.CountOf(c.message));
        // A refused creation must leave nothing in the device's byte count. The check also relies
        // on no earlier row having created a texture.
        EXPECT_EQ(0, m_Device.GetFrameStats().renderTextureBytes);
        GetGraphicsCaps() = saved;
    }
}

// The sample count starts at the requested number and is halved until both the colour and depth
// masks allow it. Here 8 is in neither mask and 4 is in both, so both surfaces get 4.
TEST_F(RenderTextureTest, SamplesFallToWhatBothMasksAllowAndNon2DGetOne)
{
    RenderTexture& eight = Make();
    eight.SetAntiAliasing(8);
    ASSERT_TRUE(eight.Create());
    EXPECT_EQ(4, eight.GetColorSurface()->samples);
    EXPECT_EQ(4, eight.GetDepthSurface()->samples);
    ASSERT_NE(nullptr, eight.GetResolvedColorSurface());
    EXPECT_EQ(1, eight.GetResolvedColorSurface()->samples);
    // The resolved surface carries the texture ID that shaders sample. The multisampled surface
    // has ID 0, so it can be reached as a render target but not as a texture.
    EXPECT_EQ(eight.GetTextureID(), eight.GetResolvedColorSurface()->textureID);
    EXPECT_EQ(0u, eight.GetColorSurface()->textureID);

    // The depth format allows only 2 samples: the count keeps halving.
    GetGraphicsCaps().msaaDepthSampleMask[2] = 2 | 4;
    // The colour mask still allows 4 but the depth mask now stops at 2, so 8 goes to 4 and then to
    // 2. Taking the colour mask alone would give 4.
    RenderTexture& limited = Make();
    limited.SetAntiAliasing(8);
    ASSERT_TRUE(limited.Create());
    EXPECT_EQ(2, limited.GetColorSurface()->samples);

    // The masks have just shown that 4 samples are possible in colour, but a dimension other than
    // 2D gets one sample. With one sample there is nothing to resolve, hence no resolved surface.
    RenderTexture& cube = Make(128, 128);
    cube.SetDimension(4);
    cube.SetAntiAliasing(4);
    ASSERT_TRUE(cube.Create());
    EXPECT_EQ(1, cube.GetColorSurface()->samples);
    EXPECT_EQ(nullptr, cube.GetResolvedColorSurface());
}

// Colour format 1 makes the depth buffer the texture's content, so a depth format of 0 would leave
// nothing to draw into. Creation changes it to 1, the 16-bit format, and warns. The change is kept
// in the description, so creating the texture again after a release gives no second warning.
TEST_F(RenderTextureTest, NativeDepthWithoutDepthBufferGets16BitOnceWarned)
{
    RenderTexture& texture = Make();
    texture.SetColorFormat(1);
    texture.SetDepthFormat(0);
    LogCapture log;
    ASSERT_TRUE(texture.Create());
    const std::string warning = "RenderTexture.Create: Depth|ShadowMap RenderTexture requested without a depth buffer. "
                                "Changing to a 16 bit depth buffer.";
    EXPECT_EQ(1u, log.CountOf(warning));
    EXPECT_EQ(1, texture.GetDepthFormat());
    // The colour surface is a placeholder; the depth surface carries the texture.
    EXPECT_NE(0u, texture.GetColorSurface()->flags & 0x40);
    EXPECT_EQ(0u, texture.GetColorSurface()->textureID);
    EXPECT_EQ(texture.GetTextureID(), texture.GetDepthSurface()->textureID);
    texture.Release();
    ASSERT_TRUE(texture.Create());
    EXPECT_EQ(1u, log.CountOf(warning)) << "the description keeps the 16-bit buffer";
}

// Release puts the back buffer in the texture's place, so the device is not left drawing into
// freed surfaces. It logs one message because the caller released a bound target, and it keeps the
// width and height for a later creation.
TEST_F(RenderTextureTest, ReleasingTheActiveTextureLeavesTheBackBufferActive)
{
    RenderTexture& texture = Make();
    RenderTexture::SetActive(&texture);
    ASSERT_EQ(&texture, RenderTexture::GetActive(0));
    LogCapture log;
    texture.Release();
    EXPECT_EQ(1u, log.CountOf("Releasing render texture that is set to be RenderTexture.active!"));
    EXPECT_EQ(nullptr, RenderTexture::GetActive(0));
    EXPECT_EQ(m_Device.GetBackBufferColorSurface(), m_Device.GetActiveRenderColorSurface(0));
    EXPECT_FALSE(texture.IsCreated());
    EXPECT_EQ(64, texture.GetWidth()) << "the description stays";
}

// A 64 by 64 texture takes 64 * 64 * 4 = 16384 bytes of colour and as much again for depth format
// 2, so 32768. Four samples multiply both parts, giving 131072, with no extra for the resolved
// surface. Mip levels add a third: 16384 + 5461 = 21845 without depth. The size can be asked for
// before the texture is created.
TEST_F(RenderTextureTest, MemoryAccountingFeedsTheDeviceStatistic)
{
    RenderTexture& single = Make();
    EXPECT_EQ(32768, single.GetRuntimeMemorySize());
    RenderTexture& four = Make();
    four.SetAntiAliasing(4);
    EXPECT_EQ(131072, four.GetRuntimeMemorySize());
    RenderTexture& mipped = Make();
    mipped.SetMipMap(true);
    mipped.SetDepthFormat(0);
    EXPECT_EQ(16384 + 16384 / 3, mipped.GetRuntimeMemorySize());

    ASSERT_TRUE(single.Create());
    ASSERT_TRUE(four.Create());
    // Both created textures count, 163840 bytes in all. The mipped one does not, because it was
    // never created.
    EXPECT_EQ(32768 + 131072, m_Device.GetFrameStats().renderTextureBytes);
    single.Release();
    EXPECT_EQ(131072, m_Device.GetFrameStats().renderTextureBytes);
    // Destroying a created texture without calling Release must also give its bytes back, which
    // brings the statistic to 0.
    DestroyAndFreeObject(&four);
    m_Textures.erase(std::find(m_Textures.begin(), m_Textures.end(), &four));
    EXPECT_EQ(0, m_Device.GetFrameStats().renderTextureBytes);
}

// Loading can bring in a description that the setters or the device would not accept. A cube takes
// its height from its width, so 128 by 32 becomes 128 by 128, and a side of 0 becomes 1.
TEST_F(RenderTextureTest, AwakeFromLoadRepairsTheDescription)
{
    RenderTexture& cube = Make(128, 32);
    cube.SetDimension(4);
    cube.AwakeFromLoad(0);
    EXPECT_EQ(128, cube.GetHeight());

    RenderTexture& odd = Make(0, 60);
    // Written straight into the settings, as loaded data would be, so that the load step has
    // something to repair. With a height of 60 the wrap mode has to change from 0 to 1.
    odd.GetSettings().m_WrapMode = 0;
    odd.AwakeFromLoad(0);
    EXPECT_EQ(1, odd.GetWidth());
    EXPECT_EQ(1, odd.GetWrapMode()) << "a side that is not a power of two cannot repeat";
}

TEST_F(RenderTextureTest, SurfacesMapBackToTheirTextureUntilReleased)
{
    RenderTexture& texture = Make();
    ASSERT_TRUE(texture.Create());
    // Kept in a local because the surface is gone after Release. From then on the pointer serves
    // as a lookup key and is not dereferenced by the test.
    RenderSurfaceBase* color = texture.GetColorSurface();
    EXPECT_EQ(&texture, RenderTexture::FindBySurface(color));
    EXPECT_EQ(&texture, RenderTexture::FindBySurface(texture.GetDepthSurface()));
    EXPECT_EQ(&texture, Texture::FindTextureByID(texture.GetTextureID()));
    texture.Release();
    EXPECT_EQ(nullptr, RenderTexture::FindBySurface(color));
    // The back buffer's surface belongs to no texture, so the lookup gives null for it and not an
    // error.
    EXPECT_EQ(nullptr, RenderTexture::FindBySurface(m_Device.GetBackBufferColorSurface()));
}

// Writes one texture to a byte array and reads it into another. The size, sample count and both
// formats differ from the 64 by 64, 1, 2 and 0 that the copy starts with, so a field left out of
// the transfer shows.
TEST_F(RenderTextureTest, StoredFieldsRoundTrip)
{
    GetGraphicsCaps().hasHalfFloatTextureFiltering = true;
    RenderTexture& source = Make(320, 200);
    source.SetAntiAliasing(2);
    source.SetDepthFormat(1);
    source.SetColorFormat(2);
    source.SetMipMap(true);
    source.SetGenerateMips(false);
    source.SetFilterMode(2);
    source.SetDimension(5);
    dynamic_array<uint8_t> bytes(kMemTest);
    MemoryCacheWriter cache(bytes);
    StreamWriter writer(0);
    writer.GetCachedWriter().InitWrite(cache);
    source.TransferWrite(writer);
    // The writer has to finish before the array is used, since its size is handed to the reader as
    // the end of the data.
    ASSERT_TRUE(writer.GetCachedWriter().CompleteWriting());
    RenderTexture& copy = Make();
    MemoryCacheReader readCache(bytes);
    StreamReader reader(0, kMemTest);
    reader.GetCachedReader().InitRead(readCache, 0, bytes.size());
    copy.TransferRead(reader);
    // The reader must stop exactly at the end of the data. A field that is written but not read,
    // or the other way round, moves this position even if the values compared below happen to
    // match.
    EXPECT_EQ(bytes.size(), reader.GetCachedReader().End());
    EXPECT_EQ(320, copy.GetWidth());
    EXPECT_EQ(200, copy.GetHeight());
    EXPECT_EQ(2, copy.GetAntiAliasing());
    EXPECT_EQ(1, copy.GetDepthFormat());
    EXPECT_EQ(2, copy.GetColorFormat());
    EXPECT_TRUE(copy.GetMipMap());
    EXPECT_FALSE(copy.GetGenerateMips());
    EXPECT_EQ(2, copy.GetFilterMode());
    EXPECT_EQ(2, copy.GetDimension()) << "the dimension is not stored";
}

// Target setting.

TEST_F(RenderTextureTest, FailedCreationActivatesTheBackBuffer)
{
    // A texture is bound first, so that finding the back buffer active afterwards proves a switch
    // took place.
    RenderTexture& good = Make();
    RenderTexture::SetActive(&good);
    RenderTexture& bad = Make(0, 0);
    // Make has already turned 0 by 0 into 1 by 1, so the width is set to 0 again to make creation
    // fail.
    bad.SetWidth(0);
    LogCapture log;
    // The call still reports success: falling back to the back buffer counts as a completed
    // switch. Callers cannot learn from the return value that their texture was not bound.
    EXPECT_TRUE(RenderTexture::SetActive(&bad));
    EXPECT_EQ(m_Device.GetBackBufferColorSurface(), m_Device.GetActiveRenderColorSurface(0));
    EXPECT_EQ(nullptr, RenderTexture::GetActive(0));
}

// A 64 by 64 chain has the sides 64, 32, 16, 8, 4, 2 and 1, so seven levels numbered 0 to 6. Level
// 9 is lowered to 6 and -1 raised to 0. A texture without mip maps has level 0 alone, whatever is
// asked for.
TEST_F(RenderTextureTest, MipLevelsAreClampedToTheChainAndTheViewportFollowsTheLevel)
{
    RenderTexture& mipped = Make();
    mipped.SetMipMap(true);
    ASSERT_EQ(7, mipped.GetMipmapCount());
    for (const auto& [asked, used] : {std::pair{5, 5}, std::pair{9, 6}, std::pair{-1, 0}})
    {
        RenderTexture::SetActive(&mipped, asked);
        EXPECT_EQ(used, m_Device.GetActiveMipLevel()) << asked;
    }
    RenderTexture& plain = Make();
    RenderTexture::SetActive(&plain, 3);
    EXPECT_EQ(0, m_Device.GetActiveMipLevel());

    RenderTexture& wide = Make(256, 128);
    wide.SetMipMap(true);
    // The viewport has to shrink with the level: 256 and 128 halved twice give 64 and 32. Keeping
    // the full size would draw most of the image outside the level.
    RenderTexture::SetActive(&wide, 2);
    const RectInt viewport = m_Device.GetViewport();
    EXPECT_EQ(0, viewport.x);
    EXPECT_EQ(0, viewport.y);
    EXPECT_EQ(64, viewport.width);
    EXPECT_EQ(32, viewport.height);
}

// Follows the running count of resolves through a series of switches. Binding a multisampled
// texture or binding it again adds none, the resolve flag adds the first, and leaving for another
// texture adds the second. The last switch leaves it again with the no-resolve flag, so the count
// stays at 2.
TEST_F(RenderTextureTest, MultisampledTargetsResolveWhenSwitchedAwayOrAskedTo)
{
    RenderTexture& msaa = Make();
    msaa.SetAntiAliasing(4);
    RenderTexture& other = Make();
    RenderTexture::SetActive(&msaa);
    ASSERT_TRUE(m_Device.resolves.empty());
    RenderTexture::SetActive(&msaa);
    EXPECT_TRUE(m_Device.resolves.empty()) << "staying bound needs no resolve";
    RenderTexture::SetActive(&msaa, 0, -1, 0, kRTFlagResolveBound);
    ASSERT_EQ(1u, m_Device.resolves.size());
    RenderTexture::SetActive(&other);
    ASSERT_EQ(2u, m_Device.resolves.size());
    EXPECT_EQ(msaa.GetColorSurface(), m_Device.resolves[1].first);
    EXPECT_EQ(msaa.GetResolvedColorSurface(), m_Device.resolves[1].second);
    RenderTexture::SetActive(&msaa);
    RenderTexture::SetActive(nullptr, 0, -1, 0, kRTFlagNoResolvePrevious);
    EXPECT_EQ(2u, m_Device.resolves.size());
}

// Load and store actions wait on the surface until the next target setup, which takes them and
// puts them back to 0. Binding the same texture again must therefore not repeat the earlier
// actions.
TEST_F(RenderTextureTest, PendingActionsAreConsumedOnce)
{
    RenderTexture& texture = Make();
    ASSERT_TRUE(texture.Create());
    // The contents state turns up as the setup's load action and the store action under its own
    // name. Using 2 for colour and 1 for depth shows that the two are not mixed up.
    texture.GetColorSurface()->contentsState = 2;
    texture.GetColorSurface()->storeAction = 1;
    texture.GetDepthSurface()->contentsState = 1;
    RenderTexture::SetActive(&texture);
    // A copy, not a reference: the next SetActive appends to the same vector, which may move its
    // elements.
    const RenderTargetSetup first = m_Device.setups.back();
    EXPECT_EQ(2, first.colorLoadAction[0]);
    EXPECT_EQ(1, first.colorStoreAction[0]);
    EXPECT_EQ(1, first.depthLoadAction);
    RenderTexture::SetActive(&texture, 0, -1, 0, kRTFlagForceDepthLoad);
    const RenderTargetSetup second = m_Device.setups.back();
    EXPECT_EQ(0, second.colorLoadAction[0]);
    EXPECT_EQ(0, second.colorStoreAction[0]);
    // Without the flag this would be 0 like the colour actions, since the pending 1 was used up by
    // the first setup.
    EXPECT_EQ(2, second.depthLoadAction) << "forced";
    EXPECT_EQ(2u, second.flags);
}

// The projection is inverted when three things hold together: a texture is bound, it asks for
// flipping, and the device does not keep row order. Starting from the case where they hold, each
// of the others drops one of them.
TEST_F(RenderTextureTest, ProjectionInversionRules)
{
    RenderTexture& flipped = Make();
    RenderTexture& kept = Make();
    kept.SetFlipProjection(false);
    struct Case
    {
        bool keepsRowOrder;
        RenderTexture* texture;
        bool inverted;
    };
    for (const Case& c : {Case{false, &flipped, true}, Case{false, &kept, false}, Case{false, nullptr, false},
                          Case{true, &flipped, false}})
    {
        GetGraphicsCaps().renderTargetKeepsRowOrder = c.keepsRowOrder;
        // Keeping the viewport leaves these switches to change the target and the inversion alone.
        RenderTexture::SetActive(c.texture, 0, -1, 0, kRTFlagKeepViewport);
        ASSERT_FALSE(m_Device.inversions.empty());
        EXPECT_EQ(c.inverted, m_Device.inversions.back()) << c.keepsRowOrder << " " << c.texture;
    }
}

// The current camera's rectangle applies to the back buffer while that camera is rendering. Being
// current is not enough: before Render the viewport is the full 800 by 600 screen.
TEST_F(RenderTextureTest, BackBufferViewportIsTheRenderingCamerasRectangle)
{
    Camera& camera = MakeCamera("viewer");
    camera.SetNormalizedViewportRect(Rectf(0.5f, 0.0f, 0.5f, 0.5f));
    GetRenderManager().SetCurrentCamera(&camera);
    RenderTexture::SetActive(nullptr);
    EXPECT_EQ(800, m_Device.GetViewport().width) << "a camera that is not rendering gives way to the screen";
    EXPECT_EQ(600, m_Device.GetViewport().height);
    // Binds the back buffer from inside the render, the moment at which the camera's rectangle
    // counts. The rectangle (0.5, 0, 0.5, 0.5) on 800 by 600 gives x 400, width 400 and height
    // 300.
    SetCameraRenderEntry({nullptr, [](Camera&, CullResults&, int) { RenderTexture::SetActive(nullptr); }});
    CullResults results;
    camera.Render(results, 0);
    const RectInt viewport = m_Device.GetViewport();
    EXPECT_EQ(400, viewport.x);
    EXPECT_EQ(400, viewport.width);
    EXPECT_EQ(300, viewport.height);
    GetRenderManager().SetCurrentCamera(nullptr);
}

// The temporary pool.

TEST_F(RenderTextureTest, PoolSizesFollowTheCurrentCamera)
{
    // Not the usual 800 by 600, so the sizes below must come from the current screen. A size of -2
    // divides by 2, giving 512 by 384, and 0 takes the full side.
    m_Screen.SetScreenSize(1024, 768);
    Camera& camera = MakeCamera("main");
    RenderTexturePool& pool = GetRenderTexturePool();
    // A relative size has nothing to refer to without a current camera, so callers must be ready
    // for null here.
    EXPECT_EQ(nullptr, pool.GetTemporary(-2, -2, 0, 0, 0, 0, 0, 1)) << "no current camera";
    GetRenderManager().SetCurrentCamera(&camera);
    RenderTexture* half = pool.GetTemporary(-2, -2, 0, 0, 0, 0, 0, 1);
    ASSERT_NE(nullptr, half);
    EXPECT_EQ(512, half->GetWidth());
    EXPECT_EQ(384, half->GetHeight());
    // Width and height are worked out separately, so a relative width of 0 can go with a fixed
    // height of 100.
    RenderTexture* whole = pool.GetTemporary(0, 100, 0, 0, 0, 0, 0, 1);
    ASSERT_NE(nullptr, whole);
    EXPECT_EQ(1024, whole->GetWidth());
    EXPECT_EQ(100, whole->GetHeight());
    GetRenderManager().SetCurrentCamera(nullptr);
}

// A bad request gives null and no substitute. The sample counts 3 and 16 are outside the accepted
// values, and a cube needs equal sides given as real sizes. The valid cube at the end shows that
// the option itself works.
TEST_F(RenderTextureTest, PoolRefusesInvalidRequests)
{
    RenderTexturePool& pool = GetRenderTexturePool();
    EXPECT_EQ(nullptr, pool.GetTemporary(64, 64, 0, 0, 0, 0, 0, 3));
    EXPECT_EQ(nullptr, pool.GetTemporary(64, 64, 0, 0, 0, 0, 0, 16));
    EXPECT_EQ(nullptr, pool.GetTemporary(256, 128, 0, 0, kTemporaryRTCube, 0, 0, 1));
    EXPECT_EQ(nullptr, pool.GetTemporary(0, 0, 0, 0, kTemporaryRTCube, 0, 0, 1));
    RenderTexture* cube = pool.GetTemporary(128, 128, 0, 0, kTemporaryRTCube, 0, 0, 1);
    ASSERT_NE(nullptr, cube);
    EXPECT_EQ(4, cube->GetDimension());
}

TEST_F(RenderTextureTest, PoolReusesTheOldestReleasedTextureOfAnEqualDescription)
{
    RenderTexturePool& pool = GetRenderTexturePool();
    RenderTexture* a = pool.GetTemporary(64, 64, 2, 0, 0, 0, 0, 1);
    RenderTexture* b = pool.GetTemporary(64, 64, 2, 0, 0, 0, 0, 1);
    ASSERT_NE(a, b);
    EXPECT_TRUE(a->IsCreated()) << "engine temporaries are created at once";
    // b is released before a, so b is the older free entry. Reuse goes from the oldest on, and the
    // next two requests return b and then a.
    pool.ReleaseTemporary(b);
    pool.ReleaseTemporary(a);
    // Changed while the texture lies in the pool, to show that a texture handed out again does not
    // carry its last user's sampler settings.
    a->SetFilterMode(0);
    EXPECT_EQ(b, pool.GetTemporary(64, 64, 2, 0, 0, 0, 0, 1));
    EXPECT_EQ(a, pool.GetTemporary(64, 64, 2, 0, 0, 0, 0, 1));
    EXPECT_EQ(1, a->GetFilterMode()) << "sampler settings are reset on reuse";
    pool.ReleaseTemporary(a);
    // Depth format 1 does not match the free entry's 2, so the pool makes a new texture although
    // one of the same size is waiting.
    EXPECT_NE(a, pool.GetTemporary(64, 64, 1, 0, 0, 0, 0, 1)) << "another depth format";
    // The device's default format stands for 7 in the description.
    RenderTexture* byDefault = pool.GetTemporary(32, 32, 0, 7, 0, 0, 0, 1);
    pool.ReleaseTemporary(byDefault);
    // Asking for 7 stored the device's format 4 in the description, so a later request for 4 finds
    // the same texture. Keeping 7 would split equal textures into two groups.
    EXPECT_EQ(byDefault, pool.GetTemporary(32, 32, 0, 4, 0, 0, 0, 1));
}

// An entry goes once its age is above the limit, not when it reaches it. Released at frame F with
// a limit of 15, it lives through 15 collections up to F + 15, and the sixteenth destroys it as
// the counter reaches F + 16.
TEST_F(RenderTextureTest, PoolCollectsByFrameCount)
{
    RenderTexturePool& pool = GetRenderTexturePool();
    RenderTexture* texture = pool.GetTemporary(64, 64, 0, 0, 0, 0, 0, 1);
    // The ID is taken while the texture is alive. Later checks look it up in the registry and do
    // not touch the pointer, which may have been freed.
    const int32_t id = texture->GetInstanceID();
    const int released = pool.GetFrameCounter();
    pool.ReleaseTemporary(texture);
    // GarbageCollect is what advances the frame counter, so the loop ends only because its body
    // collects.
    while (pool.GetFrameCounter() < released + 15)
    {
        pool.GarbageCollect(15);
        ASSERT_NE(nullptr, FindObjectInRegistry(id)) << "at frame " << pool.GetFrameCounter();
    }
    pool.GarbageCollect(15);
    EXPECT_EQ(released + 16, pool.GetFrameCounter());
    EXPECT_EQ(nullptr, FindObjectInRegistry(id));
    EXPECT_EQ(0, pool.GetFreeCount());

    RenderTexture* first = pool.GetTemporary(64, 64, 0, 0, 0, 0, 0, 1);
    RenderTexture* held = pool.GetTemporary(64, 64, 0, 0, 0, 0, 0, 1);
    const int32_t firstID = first->GetInstanceID();
    pool.ReleaseTemporary(first);
    // Even with a limit of 0, one collection is needed: it moves the counter on by one, which
    // makes the age 1 and so above 0. The held texture has no free entry and is passed over.
    pool.GarbageCollect(0);
    EXPECT_EQ(nullptr, FindObjectInRegistry(firstID));
    EXPECT_NE(nullptr, FindObjectInRegistry(held->GetInstanceID())) << "handed-out textures are never collected";
}

// The pool keeps instance IDs, so a texture destroyed elsewhere leaves an entry whose ID finds no
// object. The test makes one such entry in the free list and one among the textures in use, and
// checks that neither is handed out or read.
TEST_F(RenderTextureTest, PoolSkipsTexturesDestroyedBehindItsBack)
{
    RenderTexturePool& pool = GetRenderTexturePool();
    RenderTexture* gone = pool.GetTemporary(32, 32, 0, 0, 0, 0, 0, 1);
    RenderTexture* held = pool.GetTemporary(32, 32, 0, 0, 0, 0, 0, 1);
    RenderTexture::SetActive(gone);
    pool.ReleaseTemporary(gone);
    // Read before the texture is destroyed and then used purely as a key, to show that the surface
    // map has dropped it.
    RenderSurfaceBase* goneSurface = gone->GetColorSurface();
    DestroyAndFreeObject(gone);
    EXPECT_EQ(nullptr, RenderTexture::GetActive(0)) << "the back buffer took over";
    EXPECT_EQ(nullptr, RenderTexture::FindBySurface(goneSurface));
    DestroyAndFreeObject(held);
    // The dead entry has an equal description and is the oldest, but its object is gone, so a new
    // texture is made.
    RenderTexture* fresh = pool.GetTemporary(32, 32, 0, 0, 0, 0, 0, 1);
    ASSERT_NE(nullptr, fresh);
    EXPECT_TRUE(fresh->IsCreated());
    pool.ReleaseTemporary(fresh);
    // One entry is the dead one and the other is the texture just released. Collecting with a
    // limit of 0 then clears both.
    EXPECT_EQ(2, pool.GetFreeCount()) << "the dead entry stays until it ages out";
    pool.GarbageCollect(0);
    EXPECT_EQ(0, pool.GetFreeCount());
    pool.DestroyAll();
    EXPECT_EQ(0u, pool.GetInUseCount()) << "the entry of the texture destroyed while handed out goes too";
}

// A texture the pool did not hand out is refused with a message that names it, and it does not
// enter the free list. Accepting it would let the pool reuse or destroy an object that someone
// else owns.
TEST_F(RenderTextureTest, PoolRefusesForeignReleasesAndNamesItsTextures)
{
    RenderTexturePool& pool = GetRenderTexturePool();
    RenderTexture& foreign = Make();
    LogCapture log;
    pool.ReleaseTemporary(&foreign);
    EXPECT_EQ(1u, log.CountOf("Attempting to release RenderTexture that were not gotten as a temp buffer"));
    EXPECT_EQ(foreign.GetInstanceID(), log.Messages().front().instanceID);
    EXPECT_EQ(0, pool.GetFreeCount());

    const int before = pool.GetFrameCounter();
    static_cast<void>(before);
    RenderTexture* a = pool.GetTemporary(16, 8, 0, 0, 0, 0, 0, 1);
    RenderTexture* b = pool.GetTemporary(32, 32, 0, 0, kTemporaryRTForScripts, 0, 0, 1);
    // The number counts the textures this pool has made. It starts at 1 here because tear-down
    // destroys the pool after each test, and the refused foreign texture did not use one up.
    EXPECT_EQ(std::string("TempBuffer 1 16x8"), a->GetName());
    EXPECT_EQ(std::string("TempBuffer 2 32x32"), b->GetName());
    EXPECT_EQ(61u, a->GetHideFlags());
    EXPECT_FALSE(b->IsCreated()) << "script temporaries are created at first use";
    EXPECT_TRUE(b->GetCreatedByScript());
}
} // namespace

namespace
{
// Records the immediate-mode calls of a blit quad.
class ImmediateRecordingDevice : public NullGfxDevice
{
public:
    void ImmediateTexCoordAll(float u, float v, float) override
    {
        // The coordinate stays in force until the next one arrives, so it has to be sent before
        // the vertex it belongs to.
        u_ = u;
        v_ = v;
    }
    void ImmediateVertex(float x, float y, float z) override { vertices.push_back({x, y, z, u_, v_}); }

    struct Vertex
    {
        float x, y, z, u, v;
    };
    std::vector<Vertex> vertices;

private:
    float u_ = 0.0f;
    float v_ = 0.0f;
};

// The quad runs from corner (0, 0) up, across and back down to (1, 0). The source starts at
// (0.125, 0.25) with size 0.5 by 0.5, so u goes from 0.125 to 0.625 and v from 0.25 to 0.75.
// Flipping exchanges the two v values and leaves positions and u alone.
TEST(RenderTargetHelpers, BlitQuadFlipSwapsTheVerticalCoordinates)
{
    struct Case
    {
        bool flip;
        float bottomV, topV;
    };
    for (const Case& c : {Case{false, 0.25f, 0.75f}, Case{true, 0.75f, 0.25f}})
    {
        ImmediateRecordingDevice device;
        DrawBlitQuad(device, c.flip, 0.125f, 0.25f, 0.5f, 0.5f);
        ASSERT_EQ(4u, device.vertices.size());
        const float expected[4][4] = {
            {0, 0, 0.125f, c.bottomV}, {0, 1, 0.125f, c.topV}, {1, 1, 0.625f, c.topV}, {1, 0, 0.625f, c.bottomV}};
        for (int i = 0; i < 4; ++i)
        {
            SCOPED_TRACE(i);
            // Exact comparison works because 0.125, 0.25, 0.5, 0.625 and 0.75 have exact binary
            // forms, so the sums carry no rounding.
            EXPECT_EQ(expected[i][0], device.vertices[i].x);
            EXPECT_EQ(expected[i][1], device.vertices[i].y);
            EXPECT_EQ(0.1f, device.vertices[i].z);
            EXPECT_EQ(expected[i][2], device.vertices[i].u);
            EXPECT_EQ(expected[i][3], device.vertices[i].v);
        }
    }
}

// The order of checks is part of what scripts see, since one message is returned for the first
// fault found. An empty array comes first, then bad buffers, then mixes of screen and texture
// buffers.
TEST_F(RenderTextureTest, SetRenderTargetArgumentChecksNameTheFirstFault)
{
    RenderTexture& texture = Make();
    const RenderBuffer color = RenderTexture::GetColorBuffer(&texture);
    const RenderBuffer depth = RenderTexture::GetDepthBuffer(&texture);
    // A screen buffer is told apart by instance ID 0 together with the back buffer's own surface.
    const RenderBuffer screenColor{0, m_Device.GetBackBufferColorSurface()};
    const RenderBuffer screenDepth{0, m_Device.GetBackBufferDepthSurface()};
    const RenderBuffer none{};
    struct Case
    {
        int count;
        std::vector<RenderBuffer> colors;
        const RenderBuffer* depth;
        std::string message;
    };
    // In the first row the colour and depth buffers are themselves usable, so the count of 0 alone
    // must cause the refusal. An empty message marks arguments that pass.
    const Case cases[] = {
        {0, {color}, &depth, "Graphics.SetRenderTarget called with empty (or null) color RenderBuffer array."},
        {1, {color}, &none, "Graphics.SetRenderTarget called with bad depth RenderBuffer."},
        {1, {none}, &depth, "Graphics.SetRenderTarget called with bad color RenderBuffer."},
        {2,
         {color, screenColor},
         &depth,
         "Graphics.SetRenderTarget called with the color RenderBuffer array having both from-RT and from-Screen "
         "RenderBuffers."},
        {1,
         {screenColor},
         &depth,
         "Graphics.SetRenderTarget called with color RenderBuffer from screen and depth RenderBuffer from "
         "RenderTexture"},
        {1,
         {color},
         &screenDepth,
         "Graphics.SetRenderTarget called with depth RenderBuffer from screen and color RenderBuffer from "
         "RenderTexture"},
        {1, {color}, &depth, ""},
        {1, {screenColor}, &screenDepth, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.message, CheckSetRenderTargetArguments(c.count, c.colors.data(), c.depth));

    // Goes from a texture's buffers to the screen's, so that the active texture is seen both to
    // appear and to go back to null.
    SetRenderTargetBuffers(1, &color, depth, 0, -1, 0);
    EXPECT_EQ(&texture, RenderTexture::GetActive(0));
    SetRenderTargetBuffers(1, &screenColor, screenDepth, 0, -1, 0);
    EXPECT_EQ(nullptr, RenderTexture::GetActive(0));
}

// A buffer pairs an instance ID with a surface pointer, and a script may hold it after the
// surfaces are released. The texture object still exists here, so its ID alone would not show that
// the surface is gone.
TEST_F(RenderTextureTest, BuffersOfAReleasedTextureAreRefusedUnread)
{
    RenderTexture& texture = Make();
    RenderTexture& other = Make();
    const RenderBuffer color = RenderTexture::GetColorBuffer(&texture);
    const RenderBuffer depth = RenderTexture::GetDepthBuffer(&other);
    texture.Release();
    // The depth buffer comes from the other texture, which is still created, so the colour buffer
    // is the one at fault.
    EXPECT_STREQ("Graphics.SetRenderTarget called with bad color RenderBuffer.",
                 CheckSetRenderTargetArguments(1, &color, &depth));
    const RenderBuffer otherColor = RenderTexture::GetColorBuffer(&other);
    other.Release();
    // Both buffers belong to the released texture now, yet the message is about depth, so depth is
    // checked before colour.
    EXPECT_STREQ("Graphics.SetRenderTarget called with bad depth RenderBuffer.",
                 CheckSetRenderTargetArguments(1, &otherColor, &depth));
}

// The level sent to the device is bounded by the size: sides of 64 give levels 0 to 6. Level 2
// leaves sides of 16, and 40 is lowered to 6, where the side is 1. The viewport has to match the
// clamped level, not the one asked for.
TEST_F(RenderTextureTest, ScriptMipLevelsOutsideTheChainAreClamped)
{
    RenderTexture& texture = Make();
    const RenderBuffer color = RenderTexture::GetColorBuffer(&texture);
    const RenderBuffer depth = RenderTexture::GetDepthBuffer(&texture);
    const struct
    {
        int asked;
        int level;
        int side;
    } cases[] = {{-1, 0, 64}, {2, 2, 16}, {40, 6, 1}};
    for (const auto& c : cases)
    {
        SetRenderTargetBuffers(1, &color, depth, c.asked, -1, 0);
        EXPECT_EQ(c.level, m_Device.setups.back().mipLevel) << c.asked;
        EXPECT_EQ(c.side, m_Device.GetViewport().width) << c.asked;
        EXPECT_EQ(c.side, m_Device.GetViewport().height) << c.asked;
    }
}

// One texture is bound and one is merely created, so the callback must go through the known
// textures and not just the active one. The descriptions remain, and binding the first again
// creates it anew.
TEST_F(RenderTextureTest, DeviceReloadReleasesEveryTextureAndActivatesTheBackBuffer)
{
    RenderTexture& active = Make();
    RenderTexture& idle = Make();
    ASSERT_TRUE(idle.Create());
    RenderTexture::SetActive(&active);
    ASSERT_EQ(&active, RenderTexture::GetActive(0));
    LogCapture log;
    GetGfxDeviceRenderTargetsReloadCallbacks().Invoke();
    EXPECT_EQ(0u, log.Count()) << "the back buffer is made active before the textures go";
    EXPECT_EQ(nullptr, RenderTexture::GetActive(0));
    EXPECT_FALSE(active.IsCreated());
    EXPECT_FALSE(idle.IsCreated());
    EXPECT_EQ(0, m_Device.GetFrameStats().renderTextureBytes);
    EXPECT_TRUE(RenderTexture::SetActive(&active));
    EXPECT_EQ(&active, RenderTexture::GetActive(0)) << "made again on next use";
}

// The same hand-over of pending actions as with SetActive, but for surfaces passed in directly.
// The load action is put on the first colour surface and the store action on the second, to show
// that entries keep their position in the array.
TEST_F(RenderTextureTest, SetupsFromSurfacesTakeAndZeroTheActionBytes)
{
    RenderTexture& a = Make();
    RenderTexture& b = Make();
    ASSERT_TRUE(a.Create() && b.Create());
    RenderSurfaceBase* colors[2] = {a.GetColorSurface(), b.GetColorSurface()};
    colors[0]->contentsState = 2;
    colors[1]->storeAction = 1;
    a.GetDepthSurface()->contentsState = 1;
    a.GetDepthSurface()->storeAction = 1;
    SetRenderTargetsFromSurfaces(m_Device, 2, colors, a.GetDepthSurface(), 0, -1, 0, 0);
    const RenderTargetSetup& setup = m_Device.setups.back();
    EXPECT_EQ(2, setup.colorLoadAction[0]);
    EXPECT_EQ(1, setup.colorStoreAction[1]);
    EXPECT_EQ(1, setup.depthLoadAction);
    EXPECT_EQ(1, setup.depthStoreAction);
    for (const RenderSurfaceBase* surface :
         {colors[0], colors[1], static_cast<RenderSurfaceBase*>(a.GetDepthSurface())})
    {
        // A value left on a surface would be applied again at its next binding, so both fields of
        // the three surfaces must read 0.
        EXPECT_EQ(0, surface->contentsState);
        EXPECT_EQ(0, surface->storeAction);
    }
}
} // namespace

// Cameras drawing into render textures.

TEST_F(RenderTextureTest, ACameraDrawsIntoItsTargetsSurfacesAndFallsBackQuietlyWhenTheyAreReleased)
{
    // The texture is created before it becomes the camera's target, so there are surfaces for the
    // camera to take. Releasing it later empties the camera's surfaces but not its target, which
    // is why the camera stays among the off-screen ones.
    RenderTexture& texture = Make(64, 32);
    ASSERT_TRUE(texture.Create());
    Camera& camera = MakeCamera("offscreen");
    camera.SetTargetTexture(&texture);
    EXPECT_EQ(texture.GetColorSurface(), camera.GetTargetColorSurface(0));
    EXPECT_EQ(texture.GetDepthSurface(), camera.GetTargetDepthSurface());
    EXPECT_EQ(&texture, camera.GetTargetSurfaceTexture(0));
    EXPECT_EQ(1, camera.GetTargetColorSurfaceCount());

    LogCapture log;
    texture.Release();
    EXPECT_EQ(nullptr, camera.GetTargetColorSurface(0));
    EXPECT_EQ(nullptr, camera.GetTargetDepthSurface());
    EXPECT_EQ(nullptr, camera.GetTargetSurfaceTexture(0));
    EXPECT_EQ(0u, log.Count()) << "a camera with a target texture keeps it and says nothing";
    EXPECT_EQ(&texture, camera.GetTargetTexture());
    EXPECT_EQ(1u, GetRenderManager().GetOffscreenCameras().size());
}

TEST_F(RenderTextureTest, SettingNoTargetEmptiesTheSurfacesOnceAndSettingItAgainDoesNothing)
{
    RenderTexture& texture = Make(64, 32);
    ASSERT_TRUE(texture.Create());
    Camera& camera = MakeCamera("viewer", 1.0f);
    camera.SetTargetTexture(&texture);
    // This first change puts the camera back among the on-screen ones, ahead of the camera made
    // next.
    camera.SetTargetTexture(nullptr);
    EXPECT_EQ(nullptr, camera.GetTargetColorSurface(0));
    EXPECT_EQ(nullptr, camera.GetTargetDepthSurface());
    EXPECT_EQ(0, camera.GetTargetTextureInstanceID());
    Camera& later = MakeCamera("later", 1.0f);
    // A change would re-register the camera behind the other of equal depth.
    camera.SetTargetTexture(nullptr);
    const RenderManager::CameraList& order = GetRenderManager().GetOnscreenCameras();
    ASSERT_EQ(2u, order.size());
    // Both cameras have depth 1, so their order is the order of registration. If the repeated null
    // had registered the camera again, it would now stand second.
    EXPECT_EQ(camera.GetInstanceID(), order[0]);
    EXPECT_EQ(later.GetInstanceID(), order[1]);
}

// A disabled camera is on no render-manager list and hears of no release: once its texture is destroyed, the
// surfaces it still names are never read.
TEST_F(RenderTextureTest, ACameraOffTheListsNeverReadsTheSurfacesOfADestroyedTarget)
{
    RenderTexture& texture = Make(64, 32);
    ASSERT_TRUE(texture.Create());
    Camera& camera = MakeCamera("asleep");
    camera.SetTargetTexture(&texture);
    camera.SetEnabled(false);
    // Confirms that the camera is off the lists, without which the release would reach it and the
    // test would prove nothing.
    ASSERT_EQ(0u, GetRenderManager().GetCameraCount());
    // Taken off the fixture's list first, since the next line frees the texture and tear-down must
    // not do it again.
    m_Textures.erase(std::find(m_Textures.begin(), m_Textures.end(), &texture));
    DestroyAndFreeObject(&texture);

    EXPECT_EQ(nullptr, camera.GetTargetSurfaceTexture(0));
    const Rectf rect = camera.GetScreenViewportRect();
    EXPECT_EQ(800.0f, rect.width) << "the screen sizes a camera whose target is gone";
    EXPECT_EQ(600.0f, rect.height);

    Camera& copy = MakeCamera("copy");
    // Copying takes over the target's surfaces, so it must check that the texture still exists
    // before passing them on.
    copy.CopyFrom(camera);
    EXPECT_EQ(nullptr, copy.GetTargetColorSurface(0)) << "a copy takes no surface of a texture gone";
    EXPECT_EQ(nullptr, copy.GetTargetDepthSurface());
}

// A script of an earlier camera's turn destroys a later off-screen camera's target: that camera now draws to the
// screen and renders once, in the screen loop, not also into the back buffer during the texture loop.
TEST_F(RenderTextureTest, ACameraWhoseTargetGoesDuringTheTextureLoopRendersOnlyWithTheScreen)
{
    RenderTexture& first = Make(64, 32);
    RenderTexture& doomed = Make(16, 16);
    Camera& a = MakeCamera("a", 0.0f);
    a.SetTargetTexture(&first);
    Camera& b = MakeCamera("b", 1.0f);
    b.SetTargetTexture(&doomed);
    // The cull hook below destroys this texture, so the fixture gives up ownership beforehand.
    m_Textures.erase(std::find(m_Textures.begin(), m_Textures.end(), &doomed));
    // Runs during the cull of camera a, which has the lower depth and so comes first. By the time
    // the texture loop gets to b, its target is gone although b was on the list when the loop
    // began.
    DuringCull() = [&doomed](Camera& camera)
    {
        if (NameOf(camera) == "a")
            DestroyAndFreeObject(&doomed);
    };
    {
        LogCapture log;
        GetRenderManager().RenderTextureTargetCameras();
    }
    EXPECT_EQ((std::vector<std::string>{"cull:a", "render:a"}), Calls());
    Calls().clear();
    // The hook holds a reference to the destroyed texture, so it is cleared before cameras are
    // culled again.
    DuringCull() = nullptr;
    GetRenderManager().RenderScreenCameras(0);
    // b is missing from the texture loop's calls and appears once here, so losing its target
    // neither skips the camera nor draws it twice.
    EXPECT_EQ((std::vector<std::string>{"cull:b", "render:b"}), Calls());
    EXPECT_EQ(nullptr, b.GetTargetTexture());
}

TEST_F(RenderTextureTest, DestroyingACameraReleasesItsTargetsSurfaces)
{
    RenderTexture& texture = Make(64, 32);
    ASSERT_TRUE(texture.Create());
    Camera& camera = MakeCamera("doomed");
    camera.SetTargetTexture(&texture);
    Camera& other = MakeCamera("copy");
    other.CopyFrom(camera);
    EXPECT_EQ(texture.GetColorSurface(), other.GetTargetColorSurface(0)) << "a copy draws into the same surfaces";

    // Destroying the camera releases the surfaces of its target but not the texture object, which
    // the fixture still owns. The copy shares those surfaces and has to drop them too, while it
    // keeps the texture as its target.
    DestroyObjectWithChecks(&camera);
    EXPECT_FALSE(texture.IsCreated());
    EXPECT_EQ(nullptr, other.GetTargetColorSurface(0)) << "the release told the other camera";
    EXPECT_EQ(&texture, other.GetTargetTexture());
}

// The normalized rectangle applies when the camera draws into its own target or the screen. (0.5,
// 0, 0.5, 0.5) gives 400 by 300 at x 400 on the 800 by 600 screen, and 100 by 50 at x 100 on the
// 200 by 100 target. An intermediate texture is used whole, 64 by 32 from the origin.
TEST_F(RenderTextureTest, TheTargetSizeIsTheWholeIntermediateOrTheRectangleOnTheCamerasOwnTarget)
{
    RenderTexture& target = Make(200, 100);
    RenderTexture& intermediate = Make(64, 32);
    Camera& camera = MakeCamera("viewer");
    camera.SetNormalizedViewportRect(Rectf(0.5f, 0.0f, 0.5f, 0.5f));
    struct Case
    {
        const char* name;
        RenderTexture* ownTarget;
        RenderTexture* current;
        Rectf expected;
    };
    const Case cases[] = {
        {"back buffer", nullptr, nullptr, Rectf(400.0f, 0.0f, 400.0f, 300.0f)},
        {"own target", &target, &target, Rectf(100.0f, 0.0f, 100.0f, 50.0f)},
        {"intermediate over the screen", nullptr, &intermediate, Rectf(0.0f, 0.0f, 64.0f, 32.0f)},
        {"intermediate over a target", &target, &intermediate, Rectf(0.0f, 0.0f, 64.0f, 32.0f)},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        camera.SetTargetTexture(test.ownTarget);
        camera.SetCurrentTargetTexture(test.current);
        const Rectf size = camera.GetTargetSize();
        EXPECT_EQ(test.expected.x, size.x);
        EXPECT_EQ(test.expected.y, size.y);
        EXPECT_EQ(test.expected.width, size.width);
        EXPECT_EQ(test.expected.height, size.height);
    }

    // The current target outlives the render it was set for: a texture destroyed since is not read.
    camera.SetTargetTexture(nullptr);
    camera.SetCurrentTargetTexture(&intermediate);
    m_Textures.erase(std::find(m_Textures.begin(), m_Textures.end(), &intermediate));
    DestroyAndFreeObject(&intermediate);
    EXPECT_EQ(nullptr, camera.GetCurrentTargetTexture());
    // With the intermediate gone the size is the camera's rectangle on the screen again, 400 wide
    // and not 64.
    EXPECT_EQ(400.0f, camera.GetTargetSize().width);
    camera.SetCurrentTargetTexture(nullptr);
}
