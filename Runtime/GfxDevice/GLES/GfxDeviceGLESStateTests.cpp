/*
 * Sets blend, depth, raster, stencil, scissor and viewport state through the device and checks
 * what arrives in GL. Results are read back from the context with GL queries, while a call counter
 * on the device's API table shows whether redundant settings were filtered out. State objects are
 * first created from descriptors and then set, so the tests cover both the sharing of equal
 * descriptors and the translation to GL values. Where calls are counted, the counter is created
 * after the setup whose calls should not be included.
 */
#include <gtest/gtest.h>

#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Testing/GLES/GLESCallCounter.h"
#include "Testing/GLES/GLESTestDevice.h"

namespace
{
GLint GetDeviceStateInteger(GLESTestDevice& device, GLenum name)
{
    GLint value = 0;
    device.Context().Raw().glGetIntegerv(name, &value);
    return value;
}

// Entries the wrapper's table has no use for, looked up for reading state back.
template <typename Entry> Entry LoadDeviceStateEntry(const char* name)
{
    // Entry must be the exact function pointer type of the named GL function, since the cast
    // checks nothing.
    const GLESSymbolLookup lookup = GetProcessGLESSymbolLookup();
    return reinterpret_cast<Entry>(lookup.symbol(name, lookup.userData));
}

// The device parameter is unused and keeps the call shaped like the integer version. The query
// goes to whichever context is current.
GLfloat GetDeviceStateFloat(GLESTestDevice&, GLenum name)
{
    GLfloat value = 0.0f;
    LoadDeviceStateEntry<PFNGLGETFLOATVPROC>("glGetFloatv")(name, &value);
    return value;
}

// Classic alpha blending for colour, while the alpha channel is simply overwritten (one, zero).
// All targets are filled alike, and a new descriptor is built on each call, so a match between two
// calls has to come from equal contents.
BlendStateDesc AlphaBlendDesc()
{
    BlendStateDesc desc;
    for (BlendTargetDesc& target : desc.rt)
    {
        target.writeMask = kColorWriteAll;
        target.srcBlend = kBlendSrcAlpha;
        target.destBlend = kBlendOneMinusSrcAlpha;
        target.srcBlendAlpha = kBlendOne;
        target.destBlendAlpha = kBlendZero;
    }
    return desc;
}
} // namespace

TEST(GfxDeviceGLESState, EqualDescriptorsShareOneObjectAndSettingItAgainCostsNothing)
{
    GLESTestDevice device;
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();
    const DeviceBlendState* blend = gfx.CreateBlendState(AlphaBlendDesc());
    EXPECT_EQ(blend, gfx.CreateBlendState(AlphaBlendDesc()));
    DepthStateDesc depthDesc;
    depthDesc.depthWrite = 1;
    depthDesc.depthFunc = kFuncLEqual;
    const DeviceDepthState* depth = gfx.CreateDepthState(depthDesc);
    EXPECT_EQ(depth, gfx.CreateDepthState(depthDesc));
    RasterStateDesc rasterDesc;
    rasterDesc.cullMode = kCullFront;
    const DeviceRasterState* raster = gfx.CreateRasterState(rasterDesc);
    EXPECT_EQ(raster, gfx.CreateRasterState(rasterDesc));
    // Interned objects keep their address however many others are made after them.
    for (int i = 0; i < 200; ++i)
    {
        BlendStateDesc other = AlphaBlendDesc();
        // The values 0 to 199 fit the byte without wrapping, so the 200 descriptors differ from
        // one another. The separate-target flag also sets them apart from the plain descriptor,
        // whatever the mask.
        other.rt[3].writeMask = static_cast<uint8_t>(i);
        other.flags = kBlendSeparateMRT;
        gfx.CreateBlendState(other);
    }
    // Tests compare and keep raw pointers, so growth of the store behind CreateBlendState must
    // neither move an object nor produce a second one for the same contents.
    EXPECT_EQ(blend, gfx.CreateBlendState(AlphaBlendDesc()));
    EXPECT_EQ(kBlendSrcAlpha, blend->sourceState.rt[0].srcBlend);

    GLESCallCounter counter(gfx.GetApi());
    gfx.SetBlendState(blend);
    gfx.SetDepthState(depth);
    gfx.SetRasterState(raster);
    // Shows that the counter does see these setters, without which the zero expected below would
    // prove nothing.
    EXPECT_GT(counter.Total(), 0);
    EXPECT_EQ(GL_TRUE, device.Context().Raw().glIsEnabled(GL_BLEND));
    EXPECT_EQ(GL_SRC_ALPHA, GetDeviceStateInteger(device, GL_BLEND_SRC_RGB));
    EXPECT_EQ(GL_LEQUAL, GetDeviceStateInteger(device, GL_DEPTH_FUNC));
    EXPECT_EQ(GL_FRONT, GetDeviceStateInteger(device, GL_CULL_FACE_MODE));
    counter.Reset();
    // Looks the blend state up again instead of reusing the pointer: an equal descriptor must lead
    // to the same object and therefore to no GL call.
    gfx.SetBlendState(gfx.CreateBlendState(AlphaBlendDesc()));
    gfx.SetDepthState(depth);
    gfx.SetRasterState(raster);
    EXPECT_EQ(0, counter.Total());
    EXPECT_TRUE(counter.Errors().empty());
}

TEST(GfxDeviceGLESState, ColourlessStatesBecomeTheNoColourWriteState)
{
    GLESTestDevice device;
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();
    BlendStateDesc desc = AlphaBlendDesc();
    // Clearing the mask of target 0 is enough here, although the other targets keep theirs,
    // because the descriptor does not ask for separate targets.
    desc.rt[0].writeMask = 0;
    gfx.SetBlendState(gfx.CreateBlendState(desc));
    // Starts as all true, so the false values below must have been written by the query.
    GLboolean mask[4] = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
    LoadDeviceStateEntry<PFNGLGETBOOLEANVPROC>("glGetBooleanv")(GL_COLOR_WRITEMASK, mask);
    EXPECT_EQ(GL_FALSE, mask[0]);
    EXPECT_EQ(GL_FALSE, mask[3]);
    // Blending is switched off as well, although the descriptor still carries alpha blend factors.
    EXPECT_EQ(GL_FALSE, device.Context().Raw().glIsEnabled(GL_BLEND));
}

TEST(GfxDeviceGLESState, GlobalDepthBiasAddsItsIntegerPart)
{
    GLESTestDevice device;
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();
    RasterStateDesc desc;
    desc.cullMode = kCullBack;
    desc.depthBias = 2;
    desc.slopeScaledDepthBias = 0.5f;
    // The constant part counts as a whole number and the slope part as it is: 2 + 1 = 3 units from
    // 2 and 1.5, and 0.5 + 0.25 = 0.75 for the factor.
    gfx.SetGlobalDepthBias(1.5f, 0.25f);
    gfx.SetRasterState(gfx.CreateRasterState(desc));
    EXPECT_EQ(3.0f, GetDeviceStateFloat(device, GL_POLYGON_OFFSET_UNITS));
    EXPECT_EQ(0.75f, GetDeviceStateFloat(device, GL_POLYGON_OFFSET_FACTOR));
    EXPECT_EQ(GL_TRUE, device.Context().Raw().glIsEnabled(GL_POLYGON_OFFSET_FILL));
    gfx.SetGlobalDepthBias(0.0f, 0.0f);
    // With no bias from either source the offset is disabled again, and the default descriptor
    // culls nothing.
    gfx.SetRasterState(gfx.CreateRasterState(RasterStateDesc()));
    EXPECT_EQ(GL_FALSE, device.Context().Raw().glIsEnabled(GL_POLYGON_OFFSET_FILL));
    EXPECT_EQ(GL_FALSE, device.Context().Raw().glIsEnabled(GL_CULL_FACE));
    // Takes effect at once on the raster state already set, with no further SetRasterState call.
    gfx.SetForceCullMode(kCullFront);
    EXPECT_EQ(GL_TRUE, device.Context().Raw().glIsEnabled(GL_CULL_FACE));
    EXPECT_EQ(GL_FRONT, GetDeviceStateInteger(device, GL_CULL_FACE_MODE));
}

TEST(GfxDeviceGLESState, ANewStencilReferenceReappliesTheState)
{
    GLESTestDevice device;
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();
    StencilStateDesc desc;
    desc.stencilEnable = 1;
    // The two masks have no bits in common and the two faces use different functions, so a mix-up
    // of masks or faces shows in the values read back.
    desc.readMask = 0x0F;
    desc.writeMask = 0xF0;
    desc.stencilFuncFront = kFuncEqual;
    desc.stencilPassOpFront = kStencilOpReplace;
    desc.stencilFuncBack = kFuncNotEqual;
    desc.stencilFailOpBack = kStencilOpInvert;
    const DeviceStencilState* stencil = gfx.CreateStencilState(desc);
    GLESCallCounter counter(gfx.GetApi());
    gfx.SetStencilState(stencil, 3);
    // One application makes two calls, one for the front and one for the back face. An unchanged
    // state and reference add none, and a new reference adds two more, which gives 2, 2 and 4.
    EXPECT_EQ(2, counter.Count("glStencilFuncSeparate"));
    gfx.SetStencilState(stencil, 3);
    EXPECT_EQ(2, counter.Count("glStencilFuncSeparate"));
    gfx.SetStencilState(stencil, 5);
    EXPECT_EQ(4, counter.Count("glStencilFuncSeparate"));
    EXPECT_EQ(5, GetDeviceStateInteger(device, GL_STENCIL_REF));
    EXPECT_EQ(GL_EQUAL, GetDeviceStateInteger(device, GL_STENCIL_FUNC));
    EXPECT_EQ(GL_NOTEQUAL, GetDeviceStateInteger(device, GL_STENCIL_BACK_FUNC));
    EXPECT_EQ(GL_REPLACE, GetDeviceStateInteger(device, GL_STENCIL_PASS_DEPTH_PASS));
    EXPECT_EQ(GL_INVERT, GetDeviceStateInteger(device, GL_STENCIL_BACK_FAIL));
    EXPECT_EQ(0xF0, GetDeviceStateInteger(device, GL_STENCIL_WRITEMASK));
    EXPECT_EQ(0x0F, GetDeviceStateInteger(device, GL_STENCIL_VALUE_MASK));
}

TEST(GfxDeviceGLESState, BackfaceModeAndMirroringPickTheFrontFace)
{
    GLESTestDevice device;
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();
    struct Case
    {
        bool userBackface, oddNegativeScale;
        GLint frontFace;
    };
    // The two flags cancel each other: the front face is clockwise when they are equal and
    // counter-clockwise when exactly one is set.
    const Case cases[] = {
        {false, false, GL_CW},
        {true, false, GL_CCW},
        {false, true, GL_CCW},
        {true, true, GL_CW},
    };
    for (const Case& c : cases)
    {
        gfx.SetUserBackfaceMode(c.userBackface);
        gfx.SetOddNegativeScale(c.oddNegativeScale);
        EXPECT_EQ(c.frontFace, GetDeviceStateInteger(device, GL_FRONT_FACE)) << c.userBackface << c.oddNegativeScale;
    }
}

// Line smoothing reaches GL only where the context has polygon modes; elsewhere the call is a no-op.
TEST(GfxDeviceGLESState, LineSmoothingFollowsTheContextsPolygonModes)
{
    GLESTestDevice device;
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();
    GLESCallCounter calls(gfx.GetApi());
    gfx.BackendSlot222(true);
    if (!GetGraphicsCaps().glesHasPolygonMode)
    {
        // The counter has been running since before the first call, so the zero covers both
        // switching on and switching off.
        gfx.BackendSlot222(false);
        EXPECT_EQ(0, calls.Count("glEnable") + calls.Count("glDisable"));
        return;
    }
    EXPECT_EQ(GL_TRUE, device.Context().Raw().glIsEnabled(GL_LINE_SMOOTH));
    gfx.BackendSlot222(false);
    EXPECT_EQ(GL_FALSE, device.Context().Raw().glIsEnabled(GL_LINE_SMOOTH));
}

TEST(GfxDeviceGLESState, ScissorAndViewportReachGLOnlyWhenTheyChange)
{
    GLESTestDevice device;
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();
    const ColorRGBAf black(0, 0, 0, 1);
    // Clearing before the counter exists keeps any viewport call made by this first use of the
    // target out of the count.
    gfx.Clear(1, &black, 1.0f, 0);
    GLESCallCounter counter(gfx.GetApi());
    gfx.SetViewport({1, 2, 30, 40});
    gfx.SetViewport({1, 2, 30, 40});
    // The second, identical rectangle is filtered out.
    EXPECT_EQ(1, counter.Count("glViewport"));
    gfx.SetScissorRect({0, 0, 8, 8});
    EXPECT_TRUE(gfx.IsScissorEnabled());
    EXPECT_EQ(GL_TRUE, device.Context().Raw().glIsEnabled(GL_SCISSOR_TEST));
    gfx.DisableScissor();
    EXPECT_EQ(GL_FALSE, device.Context().Raw().glIsEnabled(GL_SCISSOR_TEST));
    GLint viewport[4] = {};
    device.Context().Raw().glGetIntegerv(GL_VIEWPORT, viewport);
    // GL returns x, y, width and height in that order, so index 2 is the width.
    EXPECT_EQ(30, viewport[2]);
    EXPECT_EQ(RectInt({1, 2, 30, 40}), gfx.GetViewport());
}
