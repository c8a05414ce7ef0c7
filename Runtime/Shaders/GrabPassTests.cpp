/*
 * Checks grab passes, which copy the camera's rectangle, or the active render texture, into a
 * pooled texture and publish its id in a pass context's property sheet. Most tests run on a null
 * device that records the grab calls, so they check counts, rectangles and published ids; a
 * parameterised test on a GLES device compares real pixels. A grab is either made directly by
 * Pass::Apply, or prepared by PrepareGrabPass into a GrabCache and carried out when Apply is given
 * that cache. Grab textures, the texture pool, the current camera and the active render texture
 * outlive a call, so tests must release and reset them in order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/Image/ImageReference.h"
#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/GfxDevice/ShaderPropertySheet.h"
#include "Runtime/Graphics/CameraTestSupport.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/RenderTexturePool.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Shaders/GrabPass.h"
#include "Runtime/Shaders/ShaderPass.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Testing/GLES/GLESTestDevice.h"
#include "Testing/LogCapture.h"

namespace ShaderLab
{
namespace
{
// The arguments of one grab as the device received them. The surface pointers are borrowed, so
// they are good for comparing and not for use after the texture is gone.
struct RecordedGrab
{
    RenderSurfaceBase* color;
    RenderSurfaceBase* depth;
    int x, y, width, height;
};

// A null device that records every grab and can refuse colour surfaces.
class GrabRecordingDevice : public NullGfxDevice
{
public:
    // Copies no pixels and does not forward to the null device. It does not touch the frame
    // statistics either, so the grabCount the tests read is raised by the code that calls the
    // device.
    void GrabIntoRenderTexture(RenderSurfaceBase* color, RenderSurfaceBase* depth, int x, int y, int width,
                               int height) override
    {
        grabs.push_back({color, depth, x, y, width, height});
    }
    // Returning null stands for a device that cannot make the surface, which lets a test drive the
    // failure path of texture creation; otherwise the null device's own surface is handed out.
    RenderSurfaceBase* CreateRenderColorSurface(TextureID textureID, int width, int height, int samples, int depth,
                                                int dimension, int colorFormat, unsigned createFlags) override
    {
        if (refuseColorSurfaces)
            return nullptr;
        return NullGfxDevice::CreateRenderColorSurface(textureID, width, height, samples, depth, dimension, colorFormat,
                                                       createFlags);
    }

    // Kept in call order, so a test may tell grabs apart by index. It grows until a test clears
    // it, which is why many tests clear it just before the call they measure.
    std::vector<RecordedGrab> grabs;
    bool refuseColorSurfaces = false;
};

// Gives a test a current camera, the recording device and two grab passes, and undoes the
// process-wide state afterwards.
class GrabPassTest : public CameraTestBase
{
protected:
    void SetUp() override
    {
        CameraTestBase::SetUp();
        EnsureAllTypesInitialized();
        // The recording device goes in before any render texture is made, so that the surfaces
        // come from it and the refusal switch has an effect.
        m_DeviceSwap.Install(m_Device);
        AllowRenderTexturesForTests(GetGraphicsCaps());
        RenderTexture::InitializeSurfaceMap();
        RenderTexture::SetActive(nullptr);
        m_Camera = &MakeCamera("main");
        GetRenderManager().SetCurrentCamera(m_Camera);
        // Only m_Named gets a texture name. m_Default keeps the initial value of its name field,
        // and that is what makes it a default grab.
        m_Named.grabTextureName = FastPropertyName("_GrabPassTestRefraction").index;
    }
    void TearDown() override
    {
        // The order matters: grab textures go back to the pool before the pool is emptied, the
        // surface map follows, and the recording device is taken out only after the surfaces it
        // made have been let go.
        ReleaseGrabTextures();
        GetRenderManager().SetCurrentCamera(nullptr);
        CleanupRenderTexturePool();
        RenderTexture::CleanupSurfaceMap();
        m_DeviceSwap.Restore();
        CameraTestBase::TearDown();
    }

    // The texture id the context's sheet holds under `name`, 0 when it has none.
    static int32_t PublishedTexture(const ShaderPassContext& context, int32_t name)
    {
        // A negative offset means the sheet has no texture under the name. Folding that into 0
        // lets a test use one comparison for both "not published" and "published with no texture".
        const int offset = context.properties.FindTexture(FastPropertyName::FromIndex(name));
        return offset < 0 ? 0 : context.properties.GetTextureValueAt(offset).textureID;
    }

    GrabRecordingDevice m_Device;
    GfxDeviceTestSwap m_DeviceSwap;
    Camera* m_Camera = nullptr;
    Pass m_Default{kSerializedPassGrab};
    Pass m_Named{kSerializedPassGrab};
};

// Runs the same two passes twice in one frame: the named pair adds one grab and the default pair
// adds two, so the device ends with three.
TEST_F(GrabPassTest, TwoNamedGrabsGrabOnceAndTwoDefaultGrabsGrabTwice)
{
    ShaderPassContext context;
    SubProgram* out[kProgramKindCount];
    // The slots start with a non-null dummy that is never dereferenced. The null checks below
    // therefore prove that Apply overwrites each slot, which they could not do if the array began
    // as null.
    std::fill(std::begin(out), std::end(out), reinterpret_cast<SubProgram*>(1));
    EXPECT_EQ(nullptr, m_Named.Apply(0, nullptr, context, 0, out));
    for (SubProgram* program : out)
        EXPECT_EQ(nullptr, program);
    // Kept so that the second Apply, which grabs nothing, can be shown to publish the same texture
    // again.
    const int32_t first = PublishedTexture(context, m_Named.grabTextureName);
    m_Named.Apply(0, nullptr, context, 0, nullptr);
    ASSERT_EQ(1u, m_Device.grabs.size()) << "a named grab grabs once a frame";
    EXPECT_NE(0, first);
    EXPECT_EQ(first, PublishedTexture(context, m_Named.grabTextureName));
    EXPECT_EQ(1u, GetNamedGrabTextureCount());
    EXPECT_EQ(1, GetGfxDevice().GetFrameStats().grabCount);

    m_Default.Apply(0, nullptr, context, 0, nullptr);
    RenderTexture* firstDefault = GetDefaultGrabTexture();
    ASSERT_NE(nullptr, firstDefault);
    EXPECT_STREQ("GrabPass Temp", firstDefault->GetName());
    EXPECT_FALSE(firstDefault->GetFlipProjection());
    EXPECT_EQ(1, firstDefault->GetFilterMode());
    EXPECT_EQ(0, firstDefault->GetDepthFormat()) << "grab textures have no depth buffer";
    EXPECT_EQ(firstDefault->GetTextureID(), PublishedTexture(context, GetDefaultGrabTextureName()));
    // One named and one default texture are in use here. The second default grab needs a texture
    // of its own, so an unchanged count shows that the first was given back.
    const size_t inUse = GetRenderTexturePool().GetInUseCount();
    m_Default.Apply(0, nullptr, context, 0, nullptr);
    EXPECT_EQ(3u, m_Device.grabs.size()) << "a default grab grabs every time";
    EXPECT_EQ(inUse, GetRenderTexturePool().GetInUseCount()) << "the earlier default texture went back first";
    EXPECT_EQ(GetDefaultGrabTexture()->GetTextureID(), PublishedTexture(context, GetDefaultGrabTextureName()));

    // With a full viewport on the 800 by 600 test screen, the rectangle is the whole screen for
    // named and default grabs alike.
    for (const RecordedGrab& grab : m_Device.grabs)
    {
        EXPECT_EQ(nullptr, grab.depth);
        EXPECT_EQ(0, grab.x);
        EXPECT_EQ(0, grab.y);
        EXPECT_EQ(800, grab.width);
        EXPECT_EQ(600, grab.height);
    }
    // Scale 1 and offset 0 leave texture coordinates as they are. The assertion on the offset has
    // to stop the test first, since a negative one must not be used to read a value.
    const int st = context.properties.FindVector(FastPropertyName("_GrabTexture_ST"));
    ASSERT_GE(st, 0);
    EXPECT_EQ(Vector4f(1, 1, 0, 0), context.properties.GetVectorValueAt(st));
}

// Moves the camera's viewport and switches HDR between default grabs, then activates a render
// texture, to show which of them decides the size and format of the grab.
TEST_F(GrabPassTest, GrabTexturesFollowTheCameraAndTheActiveTarget)
{
    struct Case
    {
        float x, width;
        bool hdr;
        int expectedX, expectedWidth;
    };
    // A rectangle starting 10 pixels left of the screen grabs from 0 and 10 pixels narrower.
    const Case cases[] = {
        {0.0f, 1.0f, false, 0, 800}, {-10.0f / 800.0f, 1.0f, false, 0, 790}, {0.25f, 0.5f, true, 200, 400}};
    // Marks the HDR format as supported so that the case asking for HDR can get it.
    GetGraphicsCaps().supportsRenderTextureFormat[kRTFormatDefaultHDR] = true;
    ShaderPassContext context;
    for (const Case& c : cases)
    {
        // Cleared for each case, so that index 0 is the grab of this case. For the last one, 0.25
        // of 800 gives x 200 and 0.5 of 800 gives width 400.
        m_Device.grabs.clear();
        m_Camera->SetNormalizedViewportRect(Rectf(c.x, 0.0f, c.width, 1.0f));
        m_Camera->SetHDR(c.hdr);
        m_Default.Apply(0, nullptr, context, 0, nullptr);
        ASSERT_EQ(1u, m_Device.grabs.size());
        EXPECT_EQ(c.expectedX, m_Device.grabs[0].x) << c.x;
        EXPECT_EQ(c.expectedWidth, m_Device.grabs[0].width) << c.x;
        EXPECT_EQ(c.expectedWidth, GetDefaultGrabTexture()->GetWidth()) << c.x;
        // The expected format follows what the camera reports as enabled, not what the case asked
        // for, so the check still holds if the camera turns the request down.
        const int format =
            m_Camera->IsHDREnabled() ? GetGfxDevice().GetDefaultHDRRTFormat() : GetGfxDevice().GetDefaultRTFormat();
        EXPECT_EQ(format, GetDefaultGrabTexture()->GetColorFormat()) << c.x;
    }

    // With a render texture active the whole texture is grabbed, whatever the camera covers.
    RenderTexture* target = GetRenderTexturePool().GetTemporary(128, 32, 0, 0, 0, 0, 0, 1);
    ASSERT_NE(nullptr, target);
    RenderTexture::SetActive(target);
    m_Device.grabs.clear();
    // The camera still covers x 200 to 600 from the last case, so a grab of 0, 128 by 32 can only
    // come from the active texture. The named pass has not run before in this test and therefore
    // does grab.
    m_Named.Apply(0, nullptr, context, 0, nullptr);
    ASSERT_EQ(1u, m_Device.grabs.size());
    EXPECT_EQ(0, m_Device.grabs[0].x);
    EXPECT_EQ(128, m_Device.grabs[0].width);
    EXPECT_EQ(32, m_Device.grabs[0].height);
    // The texture stops being active before it returns to the pool, so that no later code renders
    // into a texture someone else may have taken.
    RenderTexture::SetActive(nullptr);
    GetRenderTexturePool().ReleaseTemporary(target);
}

// Follows the pool's in-use count and the named list through a release, and then through a release
// that comes after the pool itself is gone.
TEST_F(GrabPassTest, ReleaseReturnsEveryTextureAndTheNextNamedGrabGrabsAgain)
{
    ShaderPassContext context;
    Pass other{kSerializedPassGrab};
    // A different name gets its own texture, which makes three in use: two named ones and the
    // default.
    other.grabTextureName = FastPropertyName("_GrabPassTestOther").index;
    m_Named.Apply(0, nullptr, context, 0, nullptr);
    other.Apply(0, nullptr, context, 0, nullptr);
    m_Default.Apply(0, nullptr, context, 0, nullptr);
    EXPECT_EQ(3u, GetRenderTexturePool().GetInUseCount());
    EXPECT_EQ(2u, GetNamedGrabTextureCount());
    ReleaseGrabTextures();
    EXPECT_EQ(0u, GetRenderTexturePool().GetInUseCount());
    EXPECT_EQ(0u, GetNamedGrabTextureCount());
    EXPECT_EQ(nullptr, GetDefaultGrabTexture());
    m_Device.grabs.clear();
    // The release also forgets that this name was grabbed, so the same pass takes a new texture
    // and grabs again.
    m_Named.Apply(0, nullptr, context, 0, nullptr);
    EXPECT_EQ(1u, m_Device.grabs.size());
    EXPECT_EQ(1u, GetRenderTexturePool().GetInUseCount());

    // A pool torn down under the list is not handed stale textures.
    CleanupRenderTexturePool();
    ReleaseGrabTextures();
    EXPECT_EQ(0u, GetNamedGrabTextureCount());
}

// Covers two ways to get no grab: no current camera, and a device that refuses the colour surface.
// Both must leave the sheet without a texture, so a shader is not given an id for pixels that were
// never copied.
TEST_F(GrabPassTest, WithoutACameraOrATextureNothingIsGrabbedOrPublished)
{
    ShaderPassContext context;
    GetRenderManager().SetCurrentCamera(nullptr);
    m_Named.Apply(0, nullptr, context, 0, nullptr);
    m_Default.Apply(0, nullptr, context, 0, nullptr);
    EXPECT_TRUE(m_Device.grabs.empty());
    EXPECT_EQ(0, PublishedTexture(context, m_Named.grabTextureName));
    EXPECT_EQ(0, PublishedTexture(context, GetDefaultGrabTextureName()));

    // A texture without a colour surface cannot be prepared.
    m_Device.refuseColorSurfaces = true;
    GrabCache cache(kMemTempAlloc);
    // PrepareGrabPass publishes into the global context rather than one it is given, so that
    // context must exist before the call.
    ShaderPassContext::CreateGlobal();
    {
        // Holds the messages of the failed texture creation back from the test's output.
        LogCapture log;
        EXPECT_FALSE(PrepareGrabPass(cache, m_Named, *m_Camera));
    }
    // A failed preparation adds no entry, so a later Apply that looks in the cache finds nothing
    // to grab into.
    EXPECT_EQ(0u, cache.GetCount());
    EXPECT_EQ(0, PublishedTexture(*gShaderPassContext, m_Named.grabTextureName));
    ShaderPassContext::DestroyGlobal();
    // A cache without the key does nothing.
    m_Named.Apply(0, nullptr, context, 0, nullptr, &cache);
    EXPECT_TRUE(m_Device.grabs.empty());
}

// Splits a grab into its two steps: preparing takes the texture and publishes its id in the global
// context, and applying with the cache does the copy.
TEST_F(GrabPassTest, ACachedDefaultGrabGrabsEveryTimeAndANamedOneOnce)
{
    ShaderPassContext::CreateGlobal();
    GrabCache cache(kMemTempAlloc);
    ASSERT_TRUE(PrepareGrabPass(cache, m_Default, *m_Camera));
    ASSERT_TRUE(PrepareGrabPass(cache, m_Named, *m_Camera));
    ASSERT_TRUE(PrepareGrabPass(cache, m_Named, *m_Camera)) << "an existing key answers true";
    // Three preparations leave two entries, because the second one for the named texture found its
    // key and added nothing.
    EXPECT_EQ(2u, cache.GetCount());
    EXPECT_TRUE(m_Device.grabs.empty()) << "preparing does not grab";
    EXPECT_EQ(GetDefaultGrabTexture()->GetTextureID(),
              PublishedTexture(*gShaderPassContext, GetDefaultGrabTextureName()));
    EXPECT_NE(0, PublishedTexture(*gShaderPassContext, m_Named.grabTextureName));

    ShaderPassContext context;
    // The calls alternate default, named, default, named. The named pass grabs in the first round
    // only, so the list holds default, named, default, default, and index 1 is the named grab
    // checked below.
    for (int i = 0; i < 3; ++i)
    {
        m_Default.Apply(0, nullptr, context, 0, nullptr, &cache);
        m_Named.Apply(0, nullptr, context, 0, nullptr, &cache);
    }
    EXPECT_EQ(4u, m_Device.grabs.size()) << "three default grabs and one named";
    EXPECT_EQ(cache.Find(m_Named.grabTextureName)->surface, m_Device.grabs[1].color);
    // Applying with the cache must publish, in the context it is given, the same texture that
    // preparation put in the global one.
    EXPECT_EQ(PublishedTexture(*gShaderPassContext, m_Named.grabTextureName),
              PublishedTexture(context, m_Named.grabTextureName));
    EXPECT_EQ(800, m_Device.grabs[0].width);
    ShaderPassContext::DestroyGlobal();
}

// A named texture that already exists in this frame counts as grabbed when a cache is prepared for
// it, so the copy is not repeated.
TEST_F(GrabPassTest, ANamedTextureTakenBeforeTheCacheWasPreparedIsNotGrabbedAgain)
{
    ShaderPassContext context;
    m_Named.Apply(0, nullptr, context, 0, nullptr);
    ASSERT_EQ(1u, m_Device.grabs.size());
    ShaderPassContext::CreateGlobal();
    GrabCache cache(kMemTempAlloc);
    ASSERT_TRUE(PrepareGrabPass(cache, m_Named, *m_Camera));
    // Compared for equality and not as a bit test, so the entry must carry the grabbed flag and no
    // other.
    EXPECT_EQ(static_cast<uint32_t>(kGrabEntryGrabbed), cache.Find(m_Named.grabTextureName)->flags);
    m_Named.Apply(0, nullptr, context, 0, nullptr, &cache);
    EXPECT_EQ(1u, m_Device.grabs.size());
    EXPECT_EQ(PublishedTexture(context, m_Named.grabTextureName),
              PublishedTexture(*gShaderPassContext, m_Named.grabTextureName));

    // So is one prepared by an earlier cache of the same frame.
    GrabCache second(kMemTempAlloc);
    Pass late{kSerializedPassGrab};
    late.grabTextureName = FastPropertyName("_GrabPassTestLate").index;
    ASSERT_TRUE(PrepareGrabPass(cache, late, *m_Camera));
    ASSERT_TRUE(PrepareGrabPass(second, late, *m_Camera));
    // Neither cache has applied this pass yet, and the count still stays at 1: the second cache
    // finds the texture the first one prepared and leaves the copy to that first cache.
    late.Apply(0, nullptr, context, 0, nullptr, &second);
    EXPECT_EQ(1u, m_Device.grabs.size());
    ShaderPassContext::DestroyGlobal();
}

// Half of a 1000 pixel wide screen starting at 0.5 gives x 500 and width 500, and the cache entry
// must hold the same whole numbers.
TEST_F(GrabPassTest, ACameraTargetTextureSizesTheCachedGrabRectangle)
{
    m_Screen.SetScreenSize(1000, 500);
    m_Camera->SetNormalizedViewportRect(Rectf(0.5f, 0.0f, 0.5f, 1.0f));
    const Rectf target = m_Camera->GetTargetSize();
    EXPECT_EQ(500.0f, target.x);
    EXPECT_EQ(500.0f, target.width);
    ShaderPassContext::CreateGlobal();
    GrabCache cache(kMemTempAlloc);
    ASSERT_TRUE(PrepareGrabPass(cache, m_Default, *m_Camera));
    // Dereferenced without a check, which relies on the assertion above: a successful preparation
    // leaves an entry under this name.
    const GrabCacheEntry& entry = *cache.Find(GetDefaultGrabTextureName());
    EXPECT_EQ(500, entry.x);
    EXPECT_EQ(500, entry.width);
    EXPECT_EQ(500, entry.height);
    // The flags are exactly the default one. The grabbed flag is absent, since nothing has been
    // copied yet.
    EXPECT_EQ(static_cast<uint32_t>(kGrabEntryDefault), entry.flags);
    ShaderPassContext::DestroyGlobal();
}

// The active texture disappears in two ways, by losing its surfaces and returning to the pool, and
// by being destroyed. In both cases the grab must fall back to the camera's 800 by 600 and not use
// the dead target's 128 by 32.
TEST_F(GrabPassTest, AnActiveTargetGoneMidFrameLeavesTheCameraRectangle)
{
    ShaderPassContext context;
    for (const bool destroy : {false, true})
    {
        RenderTexture* target = GetRenderTexturePool().GetTemporary(128, 32, 0, 0, 0, 0, 0, 1);
        ASSERT_NE(nullptr, target);
        RenderTexture::SetActive(target);
        {
            LogCapture log;
            if (destroy)
                DestroyAndFreeObject(target);
            else
            {
                target->Release();
                GetRenderTexturePool().ReleaseTemporary(target);
            }
        }
        m_Device.grabs.clear();
        m_Default.Apply(0, nullptr, context, 0, nullptr);
        ASSERT_EQ(1u, m_Device.grabs.size()) << destroy;
        EXPECT_EQ(800, m_Device.grabs[0].width) << destroy;
        EXPECT_EQ(600, m_Device.grabs[0].height) << destroy;
        EXPECT_EQ(800, GetDefaultGrabTexture()->GetWidth()) << destroy;
        // Clears the active texture before the next round, which activates a new one.
        RenderTexture::SetActive(nullptr);
    }
}

// A named grab is shared within one camera's render and not between cameras, because the release
// after the first camera forgets it.
TEST_F(GrabPassTest, TwoCamerasInOneFrameEachGrabTheirOwnRectangle)
{
    Camera& second = MakeCamera("second");
    second.SetNormalizedViewportRect(Rectf(0.5f, 0.0f, 0.5f, 1.0f));
    ShaderPassContext context;
    m_Named.Apply(0, nullptr, context, 0, nullptr);
    m_Default.Apply(0, nullptr, context, 0, nullptr);
    const int32_t firstNamed = PublishedTexture(context, m_Named.grabTextureName);
    // The end of the first camera's render.
    ReleaseGrabTextures();
    GetRenderManager().SetCurrentCamera(&second);
    m_Device.grabs.clear();
    m_Named.Apply(0, nullptr, context, 0, nullptr);
    m_Named.Apply(0, nullptr, context, 0, nullptr);
    m_Default.Apply(0, nullptr, context, 0, nullptr);
    // Three applications give two grabs: the repeated named one is skipped, while the default one
    // is made.
    ASSERT_EQ(2u, m_Device.grabs.size());
    for (const RecordedGrab& grab : m_Device.grabs)
    {
        EXPECT_EQ(400, grab.x);
        EXPECT_EQ(400, grab.width);
    }
    // The second camera needs a texture 400 wide, so the first camera's 800 wide one cannot serve
    // again and the id must differ.
    EXPECT_NE(firstNamed, PublishedTexture(context, m_Named.grabTextureName));
    EXPECT_EQ(2u, GetRenderTexturePool().GetInUseCount());
    ReleaseGrabTextures();
    EXPECT_EQ(0u, GetRenderTexturePool().GetInUseCount());
}

// Collecting the pool must not take textures that are in use, and must take them once they are
// released.
TEST_F(GrabPassTest, GrabTexturesSurviveCollectionUntilReleasedAndAreTakenAnewAfter)
{
    ShaderPassContext context;
    m_Named.Apply(0, nullptr, context, 0, nullptr);
    m_Default.Apply(0, nullptr, context, 0, nullptr);
    m_Default.Apply(0, nullptr, context, 0, nullptr);
    for (int frame = 0; frame < 4; ++frame)
        GetRenderTexturePool().GarbageCollect(0);
    // Three applications leave two textures in use, since the second default grab replaced the
    // first.
    EXPECT_EQ(2u, GetRenderTexturePool().GetInUseCount());
    m_Device.grabs.clear();
    m_Named.Apply(0, nullptr, context, 0, nullptr);
    EXPECT_TRUE(m_Device.grabs.empty()) << "the collected pool kept the named texture";
    {
        LogCapture log;
        ReleaseGrabTextures();
        // An empty log shows that the release found its textures still known to the pool.
        EXPECT_TRUE(log.Messages().empty());
    }
    for (int frame = 0; frame < 4; ++frame)
        GetRenderTexturePool().GarbageCollect(0);
    // Once released, the textures are free, and repeated collection drops them. The grabs that
    // follow must therefore take new ones.
    EXPECT_EQ(0, GetRenderTexturePool().GetFreeCount());
    m_Named.Apply(0, nullptr, context, 0, nullptr);
    m_Default.Apply(0, nullptr, context, 0, nullptr);
    EXPECT_EQ(2u, m_Device.grabs.size());
    EXPECT_EQ(2u, GetRenderTexturePool().GetInUseCount());
    EXPECT_EQ(GetDefaultGrabTexture()->GetTextureID(), PublishedTexture(context, GetDefaultGrabTextureName()));
}

// A rectangle with no area takes no texture: the pool reads sizes below 1 as fractions of the screen, and a
// grab of nothing must not reach the device.
TEST_F(GrabPassTest, RectanglesOffTheTargetGrabOnlyWhatTheyCover)
{
    struct Case
    {
        Rectf viewport;
        int expectedX, expectedWidth; // 0 wide: nothing is taken or grabbed
    };
    // On 800 pixels, 0.75 to 1.25 spans 600 to 1000 and is cut to 600 to 800, 200 wide. In the
    // same way -200 to 200 becomes 0 to 200. The sliver is 0.08 pixels wide and rounds to 0.
    const Case cases[] = {
        {Rectf(0.75f, 0.0f, 0.5f, 1.0f), 600, 200}, // partly off the right edge
        {Rectf(-0.25f, 0.0f, 0.5f, 1.0f), 0, 200},  // partly off the left edge
        {Rectf(1.5f, 0.0f, 0.5f, 1.0f), 0, 0},      // wholly off
        {Rectf(0.0f, 0.0f, 0.0001f, 1.0f), 0, 0},   // a sliver that rounds to no pixel
    };
    for (const Case& c : cases)
    {
        // A new context for each case, so that ids published by an earlier case cannot pass for
        // this one's.
        ShaderPassContext context;
        m_Device.grabs.clear();
        m_Camera->SetNormalizedViewportRect(c.viewport);
        m_Default.Apply(0, nullptr, context, 0, nullptr);
        m_Named.Apply(0, nullptr, context, 0, nullptr);
        ShaderPassContext::CreateGlobal();
        GrabCache cache(kMemTempAlloc);
        EXPECT_EQ(c.expectedWidth != 0, PrepareGrabPass(cache, m_Default, *m_Camera)) << c.viewport.x;
        ShaderPassContext::DestroyGlobal();
        if (c.expectedWidth == 0)
        {
            EXPECT_TRUE(m_Device.grabs.empty()) << c.viewport.x;
            // Holds only because each round ends by releasing its grab textures, which leaves the
            // pool with none in use.
            EXPECT_EQ(0u, GetRenderTexturePool().GetInUseCount()) << c.viewport.x;
            EXPECT_EQ(0, PublishedTexture(context, m_Named.grabTextureName)) << c.viewport.x;
            EXPECT_EQ(0, PublishedTexture(context, GetDefaultGrabTextureName())) << c.viewport.x;
        }
        else
        {
            // The default and the named pass make these two grabs. The preparation above takes
            // part in neither.
            ASSERT_EQ(2u, m_Device.grabs.size()) << c.viewport.x;
            for (const RecordedGrab& grab : m_Device.grabs)
            {
                EXPECT_EQ(c.expectedX, grab.x) << c.viewport.x;
                EXPECT_EQ(c.expectedWidth, grab.width) << c.viewport.x;
            }
            EXPECT_EQ(c.expectedWidth, cache.Find(GetDefaultGrabTextureName())->width) << c.viewport.x;
        }
        ReleaseGrabTextures();
    }
}

// The second named application tries again after the first one failed. No grab may reach the
// device or the frame statistics, and no texture may stay in use.
TEST_F(GrabPassTest, ADeviceWithoutColourSurfacesGrabsNothing)
{
    m_Device.refuseColorSurfaces = true;
    ShaderPassContext context;
    LogCapture log;
    m_Default.Apply(0, nullptr, context, 0, nullptr);
    m_Named.Apply(0, nullptr, context, 0, nullptr);
    m_Named.Apply(0, nullptr, context, 0, nullptr);
    EXPECT_TRUE(m_Device.grabs.empty());
    EXPECT_EQ(0, GetGfxDevice().GetFrameStats().grabCount);
    ReleaseGrabTextures();
    EXPECT_EQ(0u, GetRenderTexturePool().GetInUseCount());
}
} // namespace
} // namespace ShaderLab

namespace ShaderLab
{
namespace
{
// Runs the pixel test against a real GLES device, once per API level. It does not share
// GrabPassTest's setup, so the test prepares and cleans up the render texture state itself.
class GrabPassPixels : public CameraTestBase, public testing::WithParamInterface<int>
{
};

INSTANTIATE_TEST_SUITE_P(Levels, GrabPassPixels, testing::Values(2, 3),
                         [](const testing::TestParamInfo<int>& info) { return "Api" + std::to_string(info.param); });

// Four quadrants of different colours on the back buffer; a grab of the right half of the screen holds exactly
// those pixels, each at its place relative to the camera's rectangle.
TEST_P(GrabPassPixels, TheGrabbedPixelsEqualWhatWasDrawnBefore)
{
    GLESTestDevice device(GetParam());
    VANTO_REQUIRE_GLES_DEVICE(device);
    EnsureAllTypesInitialized();
    GfxDeviceGLES& gfx = device.Device();
    RenderTexture::InitializeSurfaceMap();
    m_Screen.SetScreenSize(device.Width(), device.Height());
    Camera& camera = MakeCamera("grabbing");
    camera.SetNormalizedViewportRect(Rectf(0.5f, 0.0f, 0.5f, 1.0f));
    GetRenderManager().SetCurrentCamera(&camera);

    const ColorRGBAf colours[4] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}};
    const int half = device.Width() / 2;
    for (int quadrant = 0; quadrant < 4; ++quadrant)
    {
        // The remainder picks the column and the quotient the row, so quadrant 1 starts at (half,
        // 0) and quadrant 2 at (0, half).
        gfx.SetScissorRect(RectInt{(quadrant % 2) * half, (quadrant / 2) * half, half, half});
        gfx.Clear(1, &colours[quadrant], 1.0f, 0);
    }
    gfx.DisableScissor();
    // An odd column: a single-pixel line at x 40 of another colour.
    const ColorRGBAf line{0.2f, 0.4f, 0.6f, 1.0f};
    // Flat quadrants would hide a grab that is shifted by one pixel sideways; a line one pixel
    // wide shows it.
    gfx.SetScissorRect(RectInt{40, 0, 1, device.Height()});
    gfx.Clear(1, &line, 1.0f, 0);
    gfx.DisableScissor();
    std::vector<uint32_t> drawn;
    // Samples the rows 0, 7, 14 and so on from the back buffer, before the grab. The comparison
    // further down must step through the rows in the same way.
    for (int y = 0; y < device.Height(); y += 7)
        for (int x = half; x < device.Width(); ++x)
            drawn.push_back(device.ReadPixel(x, y));

    Pass grab{kSerializedPassGrab};
    grab.grabTextureName = FastPropertyName("_GrabPassPixelsTexture").index;
    ShaderPassContext context;
    grab.Apply(0, nullptr, context, 0, nullptr);
    RenderTexture* texture = nullptr;
    bool reused = false;
    // Asks for the texture by its name a second time. The reused flag proves that this is the one
    // Apply filled and not a new, empty one.
    texture = GetGrabTexture(camera, grab.grabTextureName, false, false, reused);
    ASSERT_TRUE(reused);
    ASSERT_NE(nullptr, texture);
    EXPECT_EQ(half, texture->GetWidth());
    EXPECT_EQ(texture->GetTextureID(),
              context.properties
                  .GetTextureValueAt(context.properties.FindTexture(FastPropertyName::FromIndex(grab.grabTextureName)))
                  .textureID);

    // The readback reads from the active target, so the grab texture has to be active for it and
    // the back buffer again afterwards.
    RenderTexture::SetActive(texture);
    std::vector<uint32_t> pixels(static_cast<size_t>(half * device.Height()));
    ImageReference image(half, device.Height(), half * 4, kTexFormatRGBA32, pixels.data());
    ASSERT_TRUE(gfx.ReadbackImage(image, 0, 0, half, device.Height(), 0, 0));
    RenderTexture::SetActive(nullptr);
    std::vector<uint32_t> grabbed;
    // Column 0 of the texture is column half of the screen, so x starts at 0 here and at half
    // above; with that, the two lists line up entry by entry.
    for (int y = 0; y < device.Height(); y += 7)
        for (int x = 0; x < half; ++x)
            grabbed.push_back(pixels[static_cast<size_t>(y * half + x)]);
    EXPECT_EQ(drawn, grabbed);

    // The texture goes back to the pool before the pool is emptied, and the surface map is cleaned
    // last.
    ReleaseGrabTextures();
    GetRenderManager().SetCurrentCamera(nullptr);
    CleanupRenderTexturePool();
    RenderTexture::CleanupSurfaceMap();
}
} // namespace
} // namespace ShaderLab
