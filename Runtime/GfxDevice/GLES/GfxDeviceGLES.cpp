/*
 * Drives the graphics device on top of OpenGL and OpenGL ES. A factory maps the renderer kind to a
 * context level, and the device then creates the context, the function wrapper m_Api and the state
 * cache m_State. State setters turn descriptors into cached state objects, and the apply methods
 * compare them with the cached ones to send only the GL calls that differ. Render target changes
 * are recorded in the current context's framebuffer object and take effect when
 * PrepareForRendering runs, so code that clears, reads back or hands GL to a plug-in calls that
 * first. Whatever changes GL behind the cache must be followed by InvalidateState. After a context
 * loss, ReloadResources drops the old GL names before it rebuilds resources.
 */
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"

#include <cstring>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Utilities/CommandLine.h"
#include "Runtime/GfxDevice/AsyncUploadHandler.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GLES/DataBufferGLES.h"
#include "Runtime/GfxDevice/GLES/DrawBufferGLES.h"
#include "Runtime/GfxDevice/GLES/GLESErrors.h"
#include "Runtime/GfxDevice/GLES/GLESShell.h"
#include "Runtime/GfxDevice/GLES/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/GLES/TextureGLES.h"
#include "Runtime/GfxDevice/GLES/TextureStorageGLES.h"
#include "Runtime/GfxDevice/GfxDeviceCreation.h"
#include "Runtime/GfxDevice/GpuProgramCreation.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/NativePluginCallbacks.h"

namespace
{
// Written by InitBackend before the context is created, so GetGLESContextLevel already answers
// with the requested level while creation is running.
int s_GLESContextLevel = 0;

// A level is an index into both name tables: 0 is plain OpenGL, 1 to 4 are the ES levels, and 5 to
// 12 are OpenGL 3.2 to 4.5. InitBackend tests these ranges with literal numbers, so inserting a
// level means changing both tables and those tests.
constexpr int kGLESLevelCount = 13;
const char* const kGLESLevelNames[kGLESLevelCount] = {
    " <OpenGL>",     " <OpenGL ES 2.0>", " <OpenGL ES 3.0>", " <OpenGL ES 3.1>", " <OpenGL ES 3.1 AEP>",
    " <OpenGL 3.2>", " <OpenGL 3.3>",    " <OpenGL 4.0>",    " <OpenGL 4.1>",    " <OpenGL 4.2>",
    " <OpenGL 4.3>", " <OpenGL 4.4>",    " <OpenGL 4.5>",
};
// Must keep the order of kGLESLevelNames, since the same level indexes either table.
const char* const kGLESClampedLevelNames[kGLESLevelCount] = {
    " <OpenGL>",
    " <OpenGL ES 2.0 (no extensions)>",
    " <OpenGL ES 3.0 (no extensions)>",
    " <OpenGL ES 3.1 (no extensions)>",
    " <OpenGL ES 3.1 AEP (no extensions)>",
    " <OpenGL 3.2 (no extensions)>",
    " <OpenGL 3.3 (no extensions)>",
    " <OpenGL 4.0 (no extensions)>",
    " <OpenGL 4.1 (no extensions)>",
    " <OpenGL 4.2 (no extensions)>",
    " <OpenGL 4.3 (no extensions)>",
    " <OpenGL 4.4 (no extensions)>",
    " <OpenGL 4.5 (no extensions)>",
};

// Null must be ruled out by the caller: a null surface would match an empty colour slot or a setup
// without depth.
bool ReferencesSurface(const RenderTargetSetup& setup, const RenderSurfaceBase* surface)
{
    // The second bound keeps the loop inside the colour array even if colorCount is larger than
    // the array.
    for (int i = 0; i < setup.colorCount && i < kMaxSupportedRenderTargets; ++i)
        if (setup.color[i] == surface)
            return true;
    return setup.depth == surface;
}
} // namespace

// Turns a renderer kind into a context level; an unknown kind falls back to level 0.
int GetGLESContextLevelForKind(int kind, int api)
{
    switch (kind)
    {
    case kGfxRendererOpenGLES20:
        return 1;
    case kGfxRendererOpenGLES3x:
        // The API number counts one higher than the level: 3 gives level 2 (ES 3.0) and 5 gives
        // level 4 (ES 3.1 AEP). A number outside 2 to 5 selects level 4, the highest ES level.
        return api >= 2 && api <= 5 ? api - 1 : 4;
    case kGfxRendererOpenGLCore:
        // Index 12 is the last table entry, OpenGL 4.5.
        return 12;
    default:
        return 0;
    }
}

const char* GetGLESContextLevelName(int level)
{
    // An out-of-range level gets the plain OpenGL name, so the result is a valid string for any
    // int.
    if (level < 0 || level >= kGLESLevelCount)
        return kGLESLevelNames[0];
    // The command line argument only selects the wording here; the level itself stays as it is.
    return HasCommandLineArgument("force-clamped") ? kGLESClampedLevelNames[level] : kGLESLevelNames[level];
}

int GetGLESContextLevel()
{
    return s_GLESContextLevel;
}

GfxDevice* CreateGfxDeviceGLES(GfxDeviceRenderer kind)
{
    const int level = GetGLESContextLevelForKind(kind, GetRenderingApiAlias());
    GfxDeviceGLES* device = VANTO_NEW(GfxDeviceGLES, kMemGfxDevice)();
    if (!device->InitBackend(level))
    {
        // InitBackend can fail only before m_Contexts exists, so the destructor run here returns
        // at once and makes no GL call.
        VantoDelete(device, kMemGfxDevice);
        return nullptr;
    }
    return device;
}

RealGfxDeviceFactory RegisterGfxDeviceGLES()
{
    SetGlslGpuProgramFactory(&CreateGlslGpuProgramGLES);
    return SetGLESDeviceFactory(&CreateGfxDeviceGLES);
}

GfxDeviceGLES::GfxDeviceGLES()
{
    // The state keeps a pointer to a member of this same object, so a device copied or moved
    // elsewhere would leave it pointing at the old one.
    m_State.api = &m_Api;
}

// Tears down in dependency order: plug-ins first, then geometry jobs, buffers, textures and
// samplers, and the contexts near the end, because the deletions before them need a current
// context.
GfxDeviceGLES::~GfxDeviceGLES()
{
    // Without a context table InitBackend never obtained a context, so there is nothing on the GL
    // side to release.
    if (m_Contexts == nullptr)
        return;
    // Deleting GL objects acts on the calling thread's current context, so the main one is made
    // current before any release.
    MakeMainContextCurrentGLES();
    // Plug-ins hear of the shutdown while the device and its resources still exist, so they can
    // release their own objects.
    PluginsSetGraphicsDevice(this, m_Renderer, kGfxDeviceEventShutdown);
    m_State.program = nullptr;
    m_State.programParams = nullptr;
    // Jobs still writing into mapped buffers end while this device can unmap them.
    EndGeometryJobFrame();
    m_VertexDeclarations.Clear();
    ReleaseDefaultVertexStreams();
    ReleaseDynamicVBO();
    // Buffers their users never deleted go now, while the pool they return to exists.
    for (GfxBufferKind kind : {kGfxBufferVertex, kGfxBufferIndex})
        while (GfxBuffer* buffer = GetFirstBuffer(kind))
            DeleteBuffer(buffer);
    m_ConstantBuffers.Clear();
    ReleaseComputeBuffers();
    BufferManagerGLES::Destroy();
    // Textures nobody deleted are the device's too.
    DeleteAllTexturesGLES(m_Api);
    DeleteSamplersGLES(m_State);
    // Each context's blitter is reached through its framebuffer object, so the blit programs have
    // to go before the table is reset.
    m_Contexts->ForEach([this](GraphicsContextGLES& context)
                        { ReleaseBlitProgram(m_Api, context.framebuffer->Blitter()); });
    m_Contexts.reset();
    ReleaseBlitterGLES();
    // The global is cleared only if it still points at this device's state, so another device's
    // pointer is left alone.
    if (gGLESDeviceState == &m_State)
        gGLESDeviceState = nullptr;
}

// Brings the backend up in a fixed order: context, global state pointer, context table, function
// wrapper, state cache, then the plug-in event. A false return means that context creation failed
// and nothing after it was set up.
bool GfxDeviceGLES::InitBackend(int level)
{
    s_GLESContextLevel = level;
    // Level 1 asks for version 2; every other level, the desktop ones included, passes 3.
    if (!InitRenderingContextGLES(level == 1 ? 2 : 3))
        return false;
    gGLESDeviceState = &m_State;
    // Derived again from the level instead of kept from the requested kind: 1 is ES 2.0, 2 to 4
    // are ES 3.x, and 5 and above are core. Level 0 also satisfies the middle test and reports ES
    // 3.x.
    m_Renderer = level == 1 ? kGfxRendererOpenGLES20 : (level <= 4 ? kGfxRendererOpenGLES3x : kGfxRendererOpenGLCore);
    m_Contexts = std::make_unique<ContextTableGLES>(*this, m_Api);
    m_Api.Init(level);
    m_Level = level;
    s_GLESContextLevel = level;
    // The wrapper receives the address of the dirty bits, so that field has to stay in place for
    // as long as the wrapper is in use.
    m_Api.SetDeviceDirtyBits(&m_State.dirtyMatrices);
    OnDeviceCreated(false);

    const GraphicsCaps& caps = GetGraphicsCaps();
    if (caps.glesHasDebugOutput && m_Api.gl.glDebugMessageInsert != nullptr)
    {
        const char* text = "OPENGL LOG: GfxDeviceGLES::Init - CreateMasterGraphicsContext\n";
        // A negative length tells GL that the message is null-terminated.
        m_Api.gl.glDebugMessageInsert(GL_DEBUG_SOURCE_APPLICATION, GL_DEBUG_TYPE_OTHER, 0,
                                      GL_DEBUG_SEVERITY_NOTIFICATION, -1, text);
    }
    // Levels 1 to 4 print " ES " before the version and others a single space, so an ES 3.1
    // context reads "OpenGL ES 3.1".
    PrintfConsole("OPENGL LOG: Creating OpenGL%s%d.%d graphics device ; Context level %s ; Context handle %d\n",
                  level >= 1 && level <= 4 ? " ES " : " ", caps.glMajorVersion, caps.glMinorVersion,
                  GetGLESContextLevelName(level), static_cast<int>(GetCurrentGLESNativeContext()));

    // Has to precede InvalidateState, which resets the cache to the default state objects created
    // here.
    InitStateCache();
    InvalidateState();
    m_IsThreadable = true;
    m_GlobalDepthBias = 0.0f;
    m_GlobalSlopeDepthBias = 0.0f;
    // Sent last, so a plug-in that reacts to the event finds a device with its context and state
    // cache ready. The destructor sends the matching shutdown event.
    PluginsSetGraphicsDevice(this, m_Renderer, kGfxDeviceEventInitialize);
    return true;
}

// Creates the fallback state objects that the setters substitute later and points the cache at
// them. The apply methods begin with a pointer comparison against the cached object, so the cache
// must hold a valid object before the first of them runs.
void GfxDeviceGLES::InitStateCache()
{
    DepthStateDesc noDepth;
    // Depth testing with no writes and an always-passing test behaves as if there were no depth
    // buffer; SetDepthState uses this when the target has no depth storage.
    noDepth.depthWrite = 0;
    noDepth.depthFunc = kFuncAlways;
    m_State.noDepth = m_State.maps.Depth(noDepth);

    BlendStateDesc defaultBlend;
    for (BlendTargetDesc& target : defaultBlend.rt)
    {
        target.writeMask = kColorWriteAll;
        target.srcBlend = kBlendOne;
        target.destBlend = kBlendZero;
        target.srcBlendAlpha = kBlendOne;
        target.destBlendAlpha = kBlendZero;
    }
    m_State.defaultBlend = m_State.maps.Blend(defaultBlend);

    // Some drivers mishandle a zero colour mask; they get a blend that keeps the destination instead.
    BlendStateDesc noColor = defaultBlend;
    // With source factor zero and destination factor one, the result is 0 * source + 1 *
    // destination, so the pixel stays unchanged although the mask lets every channel through.
    const bool avoidZeroMask = GetGraphicsCaps().glesAvoidZeroColorMask;
    for (BlendTargetDesc& target : noColor.rt)
    {
        target.writeMask = avoidZeroMask ? kColorWriteAll : 0;
        if (avoidZeroMask)
        {
            target.srcBlend = kBlendZero;
            target.destBlend = kBlendOne;
            target.srcBlendAlpha = kBlendZero;
            target.destBlendAlpha = kBlendOne;
        }
    }
    m_State.noColorWrite = m_State.maps.Blend(noColor);

    StencilStateDesc stencil;
    stencil.readMask = 255;
    stencil.writeMask = 255;
    stencil.stencilFuncFront = kFuncAlways;
    stencil.stencilFuncBack = kFuncAlways;
    m_State.defaultStencil = m_State.maps.Stencil(stencil);

    RasterStateDesc raster;
    raster.cullMode = kCullBack;
    m_State.defaultRaster = m_State.maps.Raster(raster);

    m_State.blend = m_State.defaultBlend;
    m_State.stencil = m_State.defaultStencil;
    m_State.raster = m_State.defaultRaster;
    m_State.depth = m_State.noDepth;
    m_State.scissorEnabled = false;
    for (DeviceStateGLES::TextureUnitGLES& unit : m_State.units)
        unit = DeviceStateGLES::TextureUnitGLES();
    // Index 0 is a real slot, so -1 marks that no random write target is in use.
    m_State.randomWriteHighest = -1;
    for (uint64_t& stamp : m_State.barrierStamps)
        stamp = 0;
    // Starts one above the zeroed stamps, so at this point every stamp is older than the counter.
    m_State.barrierCounter = 1;
    m_State.pendingBarriers = 0;
    m_State.requiredBarriers = 0;
}

// Makes the context current before anything else, since generating the queued mipmaps issues GL
// calls. The bool is ignored.
void GfxDeviceGLES::OnDeviceCreated(bool)
{
    m_Contexts->MakeContextCurrent(kGLESCurrentContextMarker);
    for (DeviceStateGLES::TextureUnitGLES& unit : m_State.units)
        unit = DeviceStateGLES::TextureUnitGLES();
    // No real unit has index -1, so the cache does not claim that any unit is selected.
    m_State.activeUnit = -1;
    GeneratePendingMipmaps();
    GetFrameBuffer().Activate(m_BackBufferColor, m_BackBufferDepth);
}

// Brings GL and the cache back to one known state after something outside the cache may have
// changed GL, such as a plug-in event or a context loss. The cached states are assigned directly,
// without the apply methods, so they have to agree with what ResetState leaves in GL.
void GfxDeviceGLES::InvalidateState()
{
    GfxDevice::InvalidateState();
    // All three matrices count as changed, since values uploaded earlier can no longer be relied
    // on.
    m_State.dirtyMatrices = kWorldChanged | kViewChanged | kProjectionChanged;
    GraphicsContextGLES* context = m_Contexts->Current();
    GLESContextRecord record;
    // The default framebuffer and vertex array belong to the current context and need not be zero,
    // so they are passed to the reset explicitly.
    record.defaultFramebuffer = context->framebuffer->BackBufferFramebuffer();
    record.defaultVertexArray = context->vertexArray;
    m_Api.ResetState(record);
    for (DeviceStateGLES::TextureUnitGLES& unit : m_State.units)
        unit = DeviceStateGLES::TextureUnitGLES();
    m_State.unitsInUse = 0;
    m_State.activeUnit = -1;
    // Makes the next SetStencilState reach GL even when it passes the default state, because a
    // reference value of 0 or more differs from -1.
    m_State.stencilRef = -1;
    // Matches neither 0 nor 1, so the next ApplySRGBWrite cannot take its early exit.
    m_State.appliedSRGBWrite = -1;
    m_State.depth = m_State.noDepth;
    m_State.blend = m_State.defaultBlend;
    m_State.stencil = m_State.defaultStencil;
    m_State.raster = m_State.defaultRaster;
    m_State.scissorEnabled = false;
    m_State.oddNegativeScale = false;
    m_State.requestedSRGBWrite = false;
    // The winding has no cached GL value to compare with, so it is sent at once.
    // m_UserBackfaceMode survives the reset and still counts.
    ApplyFrontFace();
    GetFrameBuffer().Invalidate();
}

// A target change may still be pending, so it is carried out now; otherwise the plug-in would draw
// into the previously bound target.
void GfxDeviceGLES::BeforePluginEvent()
{
    GetFrameBuffer().PrepareForRendering();
    CheckGLErrors(m_Api, "OPENGL NATIVE PLUG-IN ERROR", "", __LINE__);
}

void GfxDeviceGLES::AfterPluginEvent()
{
    CheckGLErrors(m_Api, "OPENGL NATIVE PLUG-IN ERROR", "", __LINE__);
    // The plug-in is free to change any GL state, so nothing in the cache can be trusted to match
    // afterwards.
    InvalidateState();
}

// Advanced blend equations read the destination, and without coherent support overlapping draws
// need a barrier between them to see each other's results. With coherent support, or without
// advanced blending, this does nothing.
void GfxDeviceGLES::BlendBarrier()
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (caps.hasBlendAdvanced && !caps.glesHasAdvancedBlendCoherent && m_Api.gl.glBlendBarrier != nullptr)
        m_Api.gl.glBlendBarrier();
}

const DeviceBlendState* GfxDeviceGLES::CreateBlendState(const BlendStateDesc& desc)
{
    return m_State.maps.Blend(desc);
}

const DeviceDepthState* GfxDeviceGLES::CreateDepthState(const DepthStateDesc& desc)
{
    return m_State.maps.Depth(desc);
}

const DeviceStencilState* GfxDeviceGLES::CreateStencilState(const StencilStateDesc& desc)
{
    return m_State.maps.Stencil(desc);
}

const DeviceRasterState* GfxDeviceGLES::CreateRasterState(const RasterStateDesc& desc)
{
    return m_State.maps.Raster(desc);
}

// The low byte is the write flag and the high byte the compare function: 0x0401 gives depthWrite 1
// and depthFunc 4.
const DeviceDepthState* GfxDeviceGLES::CreateDepthStateFromBits(uint16_t bits)
{
    DepthStateDesc desc;
    desc.depthWrite = static_cast<uint8_t>(bits & 0xFF);
    desc.depthFunc = static_cast<uint8_t>(bits >> 8);
    return m_State.maps.Depth(desc);
}

// Gives every target the same write mask and leaves factors and equations alone. If all masks
// already match, the original pointer comes back, which saves a map lookup and lets
// ApplyBlendState exit early.
const BlendStateGLES* GfxDeviceGLES::BlendStateWithMasks(const BlendStateGLES* state, uint8_t mask, int)
{
    BlendStateDesc desc = state->sourceState;
    bool same = true;
    for (BlendTargetDesc& target : desc.rt)
    {
        // The comparison must come before the assignment below, or every target would appear to
        // match.
        same = same && target.writeMask == mask;
        target.writeMask = mask;
    }
    return same ? state : m_State.maps.Blend(desc);
}

void GfxDeviceGLES::SetBlendState(const DeviceBlendState* state)
{
    if (state == nullptr)
        return;
    const BlendStateGLES* blend = static_cast<const BlendStateGLES*>(state);
    const RenderSurfaceBase* color = GetActiveRenderColorSurface(0);
    // A bound colour surface without storage gets all writes masked off. Otherwise a state that
    // writes nothing to target 0 is replaced by the shared no-colour state, which carries the
    // driver workaround chosen in InitStateCache.
    if (color != nullptr && !HasStorage(color))
        blend = BlendStateWithMasks(blend, 0, 0);
    else if (blend->sourceState.rt[0].writeMask == 0)
        blend = m_State.noColorWrite;
    ApplyBlendState(blend, GetActiveRenderTargetCount());
}

// Sends only the differences between the cached blend state and the new one. The state must come
// from m_State.maps, as both the early exit and the cache work on pointers that are kept after the
// call.
void GfxDeviceGLES::ApplyBlendState(const BlendStateGLES* state, int targetCount)
{
    const BlendStateGLES* previous = m_State.blend;
    if (state == previous)
        return;
    m_State.blend = state;
    const GraphicsCaps& caps = GetGraphicsCaps();
    const GLESEntryPoints& gl = m_Api.gl;
    // Factors and equations are not sent while blending is off, so GL may hold older values than
    // the previous state suggests. Turning blending on therefore sends them even if both states
    // agree.
    const bool blendingWasOff = previous->blendEnabled == 0;
    const bool separate = (state->sourceState.flags & kBlendSeparateMRT) != 0;
    // Indexed calls set one target and plain calls set all of them. After a switch between the
    // two, comparing with the previous state says little about what each target holds, so masks,
    // factors and equations are sent again.
    const bool modeSwitch = separate != ((previous->sourceState.flags & kBlendSeparateMRT) != 0);
    auto colorMask = [&gl](int target, bool indexed, uint8_t mask)
    {
        const GLboolean r = (mask & kColorWriteR) != 0, g = (mask & kColorWriteG) != 0;
        const GLboolean b = (mask & kColorWriteB) != 0, a = (mask & kColorWriteA) != 0;
        if (indexed)
            gl.glColorMaski(static_cast<GLuint>(target), r, g, b, a);
        else
            gl.glColorMask(r, g, b, a);
    };
    if (state->blendEnabled != 0)
    {
        if (blendingWasOff)
            m_Api.Enable(kGLESCapBlend);
        // Separate blending visits one entry per bound target, clamped to at least 1 and at most
        // the array size; shared blending uses entry 0 alone. Three targets give 3 passes with
        // separate blending and 1 without.
        const int count = separate ? std::max(1, std::min(targetCount, kMaxSupportedRenderTargets)) : 1;
        for (int i = 0; i < count; ++i)
        {
            const BlendTargetGLES& t = state->targets[i];
            const BlendTargetGLES& p = previous->targets[i];
            const uint8_t mask = state->sourceState.rt[i].writeMask;
            if (modeSwitch || mask != previous->sourceState.rt[i].writeMask)
                colorMask(i, separate, mask);
            const bool factorsSame = t.srcColor == p.srcColor && t.dstColor == p.dstColor && t.srcAlpha == p.srcAlpha &&
                                     t.dstAlpha == p.dstAlpha;
            if (!factorsSame || blendingWasOff || modeSwitch)
            {
                if (separate)
                    gl.glBlendFuncSeparatei(static_cast<GLuint>(i), t.srcColor, t.dstColor, t.srcAlpha, t.dstAlpha);
                else
                    gl.glBlendFuncSeparate(t.srcColor, t.dstColor, t.srcAlpha, t.dstAlpha);
            }
            const bool equationSame = t.colorEquation == p.colorEquation && t.alphaEquation == p.alphaEquation;
            if (equationSame && !blendingWasOff && !modeSwitch)
                continue;
            // Without min/max support the equation already set in GL stays in force, since sending
            // the unsupported one would raise a GL error.
            if ((t.equationClass & kBlendEquationMinMax) != 0 && !caps.hasBlendMinMax)
                continue;
            // Advanced equations cover colour and alpha together and are not accepted by the
            // separate-equation calls, so they go through the single-equation form.
            if ((t.equationClass & kBlendEquationAdvanced) != 0)
            {
                if (caps.hasBlendAdvanced)
                {
                    if (separate)
                        gl.glBlendEquationi(static_cast<GLuint>(i), t.colorEquation);
                    else
                        gl.glBlendEquation(t.colorEquation);
                }
                continue;
            }
            if (separate)
                gl.glBlendEquationSeparatei(static_cast<GLuint>(i), t.colorEquation, t.alphaEquation);
            else
                gl.glBlendEquationSeparate(t.colorEquation, t.alphaEquation);
        }
    }
    else
    {
        if (!blendingWasOff)
            m_Api.Disable(kGLESCapBlend);
        // The colour mask applies even with blending disabled, so it still has to be kept up to
        // date in this branch.
        const uint8_t mask = state->sourceState.rt[0].writeMask;
        if (modeSwitch || mask != previous->sourceState.rt[0].writeMask)
            colorMask(0, false, mask);
    }
    if ((state->sourceState.flags & kBlendAlphaToMask) != 0)
        m_Api.Enable(kGLESCapAlphaToCoverage);
    else
        m_Api.Disable(kGLESCapAlphaToCoverage);
}

// A target without depth storage gets the no-depth state whatever the caller asked for; null
// leaves the current state untouched.
void GfxDeviceGLES::SetDepthState(const DeviceDepthState* state)
{
    if (state == nullptr)
        return;
    const DepthStateGLES* depth = static_cast<const DepthStateGLES*>(state);
    if (!HasStorage(GetActiveRenderDepthSurface()))
        depth = m_State.noDepth;
    ApplyDepthState(depth);
}

// Function and write flag are compared separately, so a state that differs only in its write flag
// costs a single GL call.
void GfxDeviceGLES::ApplyDepthState(const DepthStateGLES* state)
{
    const DepthStateGLES* previous = m_State.depth;
    if (state == previous)
        return;
    m_State.depth = state;
    if (state->glFunc != previous->glFunc)
        m_Api.gl.glDepthFunc(state->glFunc);
    if (state->sourceState.depthWrite != previous->sourceState.depthWrite)
        m_Api.gl.glDepthMask(state->sourceState.depthWrite != 0 ? GL_TRUE : GL_FALSE);
}

void GfxDeviceGLES::SetStencilState(const DeviceStencilState* state, int stencilRef)
{
    if (state == nullptr)
        return;
    const StencilStateGLES* stencil = static_cast<const StencilStateGLES*>(state);
    // The reference value is not part of the state object, so both must match before the call can
    // be skipped.
    if (stencil == m_State.stencil && stencilRef == m_State.stencilRef)
        return;
    m_State.stencil = stencil;
    m_State.stencilRef = stencilRef;
    m_Api.SetStencilState(stencil, stencilRef);
}

// Null stands for the raster state now in the cache. Global bias and forced culling go into a copy
// of the descriptor, so the caller's state object is never modified.
void GfxDeviceGLES::SetRasterState(const DeviceRasterState* state)
{
    const RasterStateGLES* raster = state != nullptr ? static_cast<const RasterStateGLES*>(state) : m_State.raster;
    if (m_GlobalDepthBias != 0.0f || m_GlobalSlopeDepthBias != 0.0f)
    {
        RasterStateDesc desc = raster->sourceState;
        // The sum is truncated to an integer: a global bias of 1.5 and a state bias of 2 give 3,
        // not 3.5.
        desc.depthBias = static_cast<int32_t>(m_GlobalDepthBias + static_cast<float>(desc.depthBias));
        desc.slopeScaledDepthBias = m_GlobalSlopeDepthBias + desc.slopeScaledDepthBias;
        raster = m_State.maps.Raster(desc);
    }
    // Runs on the result of the bias step, so both overrides can hold at once.
    if (m_ForcedCullMode != kCullUnknown)
    {
        RasterStateDesc desc = raster->sourceState;
        desc.cullMode = m_ForcedCullMode;
        raster = m_State.maps.Raster(desc);
    }
    ApplyRasterState(raster);
}

void GfxDeviceGLES::ApplyRasterState(const RasterStateGLES* state)
{
    const RasterStateGLES* previous = m_State.raster;
    if (state == previous)
        return;
    m_State.raster = state;
    const RasterStateDesc& now = state->sourceState;
    const RasterStateDesc& before = previous->sourceState;
    if (now.cullMode != before.cullMode)
        m_Api.SetCullMode(now.cullMode);
    if (now.depthBias != before.depthBias || now.slopeScaledDepthBias != before.slopeScaledDepthBias)
    {
        // GL takes the slope factor first and the constant units second, the reverse of the order
        // in the descriptor's name pairs here.
        m_Api.gl.glPolygonOffset(now.slopeScaledDepthBias, static_cast<float>(now.depthBias));
        if (now.depthBias != 0 || now.slopeScaledDepthBias != 0.0f)
            m_Api.Enable(kGLESCapPolygonOffsetFill);
        else
            m_Api.Disable(kGLESCapPolygonOffsetFill);
    }
}

// Stores the request apart from the value in effect, so a later target change can evaluate it
// again.
void GfxDeviceGLES::SetSRGBWrite(bool enable)
{
    m_State.requestedSRGBWrite = enable;
    ApplySRGBWrite();
}

// Combines the request, the hardware support and the current target into one on/off value, and
// touches GL only when that differs from the value applied last.
void GfxDeviceGLES::ApplySRGBWrite()
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    bool effective = caps.hasSRGBReadWrite && m_State.requestedSRGBWrite;
    if (caps.glesSRGBWriteFollowsTarget && m_State.targetWithoutSRGB)
        effective = false;
    if (static_cast<int>(effective) == m_State.appliedSRGBWrite)
        return;
    // Where GL has no such switch, only the cached value is updated.
    if (caps.glesHasFramebufferSRGBEnable)
    {
        if (effective)
            m_Api.Enable(kGLESCapFramebufferSRGB);
        else
            m_Api.Disable(kGLESCapFramebufferSRGB);
    }
    m_State.appliedSRGBWrite = effective ? 1 : 0;
}

// Reports what was requested, not what is in effect: it stays true while a target without sRGB
// keeps the conversion switched off.
bool GfxDeviceGLES::GetSRGBWrite() const
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    return caps.hasSRGBReadWrite && caps.glesHasFramebufferSRGBEnable && m_State.requestedSRGBWrite;
}

// Each of the two flags flips the winding, so two flips cancel out: both off or both on gives
// clockwise, exactly one on gives counter-clockwise.
void GfxDeviceGLES::ApplyFrontFace()
{
    m_Api.gl.glFrontFace(m_UserBackfaceMode == m_State.oddNegativeScale ? GL_CW : GL_CCW);
}

void GfxDeviceGLES::SetUserBackfaceMode(bool enable)
{
    if (enable == m_UserBackfaceMode)
        return;
    m_UserBackfaceMode = enable;
    ApplyFrontFace();
}

void GfxDeviceGLES::SetOddNegativeScale(bool mirrored)
{
    if (mirrored == m_State.oddNegativeScale)
        return;
    m_State.oddNegativeScale = mirrored;
    ApplyFrontFace();
}

void GfxDeviceGLES::SetForceCullMode(int cullMode)
{
    if (cullMode == m_ForcedCullMode)
        return;
    m_ForcedCullMode = cullMode;
    SetRasterState(nullptr);
}

void GfxDeviceGLES::BackendSlot222(bool enable)
{
    if (!GetGraphicsCaps().glesHasPolygonMode)
        return;
    if (enable)
        m_Api.Enable(kGLESCapLineSmooth);
    else
        m_Api.Disable(kGLESCapLineSmooth);
}

void GfxDeviceGLES::SetWorldMatrix(const Matrix4x4f& matrix)
{
    GfxDevice::SetWorldMatrix(matrix);
    m_State.dirtyMatrices |= kWorldChanged;
}

void GfxDeviceGLES::SetViewMatrix(const Matrix4x4f& matrix)
{
    GfxDevice::SetViewMatrix(matrix);
    // A new view also marks the world matrix as changed, so values that combine the two are
    // refreshed.
    m_State.dirtyMatrices |= kWorldChanged | kViewChanged;
}

void GfxDeviceGLES::SetProjectionMatrix(const Matrix4x4f& matrix)
{
    GfxDevice::SetProjectionMatrix(matrix);
    m_State.dirtyMatrices |= kProjectionChanged;
}

void GfxDeviceGLES::SetViewport(const RectInt& rect)
{
    m_State.viewport = rect;
    GetFrameBuffer().SetViewport(rect);
}

// The enable is sent only on the transition; the rectangle itself goes to the framebuffer object
// on every call.
void GfxDeviceGLES::SetScissorRect(const RectInt& rect)
{
    if (!m_State.scissorEnabled)
    {
        m_Api.Enable(kGLESCapScissorTest);
        m_State.scissorEnabled = true;
    }
    m_State.scissor = rect;
    GetFrameBuffer().SetScissor(rect);
}

void GfxDeviceGLES::DisableScissor()
{
    if (!m_State.scissorEnabled)
        return;
    m_Api.Disable(kGLESCapScissorTest);
    m_State.scissorEnabled = false;
}

void GfxDeviceGLES::Clear(unsigned clearFlags, const ColorRGBAf* color, float depth, int stencil)
{
    FrameBufferGLES& framebuffer = GetFrameBuffer();
    // Only useful while the switch is pending, because PrepareForRendering below carries out the
    // load actions. For a 1024 by 768 surface the viewport must be exactly 0, 0, 1024, 768; a
    // smaller one would leave pixels that the clear does not reach.
    if (GetGraphicsCaps().glesIsPowerVROrMali && framebuffer.IsSwitchPending())
    {
        // A clear of the whole target replaces the clear the load action would do.
        const RenderTargetSetup& active = framebuffer.ActiveSetup();
        RenderSurfaceBase* color0 = active.color[0];
        const RectInt& viewport = framebuffer.RequestedViewport();
        if (color0 != nullptr && viewport == RectInt{0, 0, color0->width, color0->height})
        {
            color0->contentsState = 0;
            if (active.depth != nullptr)
                active.depth->contentsState = 0;
        }
    }
    // Must come before ClearBoundTarget, which looks at the surfaces actually bound, not the ones
    // requested. A null colour then clears to transparent black.
    framebuffer.PrepareForRendering();
    ClearBoundTarget(clearFlags, color != nullptr ? *color : ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f), depth, stencil);
}

// GL clears obey the colour, depth and stencil write masks, so each buffer's mask is opened before
// its bit is added. This goes through the cached states, so the next setter sees the change and
// can restore its own values. Flag 1 is colour, 2 is depth and 4 is stencil; buffers without
// storage are left out.
void GfxDeviceGLES::ClearBoundTarget(unsigned clearFlags, const ColorRGBAf& color, float depth, int stencil)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    const RenderTargetSetup& bound = GetFrameBuffer().BoundSetup();
    const RenderSurfaceGLES* depthSurface = static_cast<const RenderSurfaceGLES*>(bound.depth);
    GLbitfield mask = 0;
    if ((clearFlags & 1u) != 0 && HasStorage(bound.color[0]))
    {
        ApplyBlendState(BlendStateWithMasks(m_State.blend, kColorWriteAll, 0), 1);
        mask |= GL_COLOR_BUFFER_BIT;
        if (caps.glesNVCoverageSample)
            mask |= GL_COVERAGE_BUFFER_BIT_NV;
    }
    if ((clearFlags & 2u) != 0 && HasStorage(depthSurface))
    {
        DepthStateDesc desc = m_State.depth->sourceState;
        // Only the write flag changes; the compare function stays, which saves a glDepthFunc call.
        desc.depthWrite = 1;
        ApplyDepthState(m_State.maps.Depth(desc));
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    // Stencil is cleared only where it can exist: on the back buffer or in a combined
    // depth-stencil format.
    if ((clearFlags & 4u) != 0 && HasStorage(depthSurface) &&
        (depthSurface->isBackBuffer != 0 || m_Api.translate.IsDepthStencilFormat(depthSurface->formatIndex)))
    {
        StencilStateDesc desc = m_State.stencil->sourceState;
        desc.writeMask = 255;
        // After InvalidateState the cached reference is -1, which is raised to 0 here.
        SetStencilState(m_State.maps.Stencil(desc), std::max(m_State.stencilRef, 0));
        mask |= GL_STENCIL_BUFFER_BIT;
    }
    const float rgba[4] = {color.r, color.g, color.b, color.a};
    m_Api.Clear(mask, rgba, false, stencil, depth);
}

// Gives null before a context exists and for an index outside the colour array, so state setters
// can ask without checking first.
RenderSurfaceBase* GfxDeviceGLES::GetActiveRenderColorSurface(int index) const
{
    if (m_Contexts == nullptr || m_Contexts->Current() == nullptr || index < 0 || index >= kMaxSupportedRenderTargets)
        return nullptr;
    return m_Contexts->GetFrameBufferGLES().ActiveSetup().color[index];
}

RenderSurfaceBase* GfxDeviceGLES::GetActiveRenderDepthSurface() const
{
    if (m_Contexts == nullptr || m_Contexts->Current() == nullptr)
        return nullptr;
    return m_Contexts->GetFrameBufferGLES().ActiveSetup().depth;
}

// Answers 1 when there is no context, the same as for a single colour target.
int GfxDeviceGLES::GetActiveRenderTargetCount() const
{
    if (m_Contexts == nullptr || m_Contexts->Current() == nullptr)
        return 1;
    return m_Contexts->GetFrameBufferGLES().ActiveSetup().colorCount;
}

// Asking for the targets that are already active costs nothing, unless kRenderTargetApplyNow
// demands that they be bound at once.
void GfxDeviceGLES::SetRenderTargetsImpl(const RenderTargetSetup& setup)
{
    FrameBufferGLES& framebuffer = GetFrameBuffer();
    const bool applyNow = (setup.flags & kRenderTargetApplyNow) != 0;
    if (!applyNow && framebuffer.IsActiveValid() &&
        FramebufferKeyGLES::FromSetup(setup) == FramebufferKeyGLES::FromSetup(framebuffer.ActiveSetup()))
        return;
    ++m_Stats.frame.renderTargetChanges;
    // Only records the request; binding waits for PrepareForRendering, so a setup replaced before
    // any drawing need not be bound.
    framebuffer.ActivateSetup(setup);
    if (applyNow)
        framebuffer.PrepareForRendering();
    if (GetGraphicsCaps().glesSRGBWriteFollowsTarget)
    {
        bool anySRGB = false;
        for (int i = 0; i < setup.colorCount && i < kMaxSupportedRenderTargets; ++i)
            anySRGB = anySRGB || (setup.color[i] != nullptr && (setup.color[i]->flags & kSurfaceSRGB) != 0);
        const bool backBuffer = setup.color[0] != nullptr && setup.color[0]->isBackBuffer != 0;
        // One sRGB colour surface is enough to allow the conversion, and so is a back buffer in
        // slot 0. The flag feeds ApplySRGBWrite, which must run again because the target changed
        // and the request did not.
        m_State.targetWithoutSRGB = !anySRGB && !backBuffer;
        ApplySRGBWrite();
    }
}

// Tells the driver that the contents need not be kept. The store action is set to discard only for
// a surface in the active setup and where framebuffers can be invalidated; the contents state
// depends on load action support alone.
void GfxDeviceGLES::DiscardContents(RenderSurfaceBase*& surface)
{
    if (surface == nullptr)
        return;
    const GraphicsCaps& caps = GetGraphicsCaps();
    const bool active = ReferencesSurface(GetFrameBuffer().ActiveSetup(), surface);
    surface->storeAction = active && caps.glesHasInvalidateFramebuffer ? kSurfaceStoreDiscard : 0;
    surface->contentsState = caps.hasRenderTargetLoadActions ? kSurfaceLoadDontCare : 0;
}

void GfxDeviceGLES::SetBackBufferSurfaces(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    GetFrameBuffer().SetupBackBufferFromSurfaces(color, depth);
    GfxDevice::SetBackBufferSurfaces(color, depth);
}

// Queues a surface once however often it was rendered to. The list holds raw pointers that
// GeneratePendingMipmaps dereferences, so a queued surface must stay alive until then.
void GfxDeviceGLES::AddPendingMipmap(RenderSurfaceBase* surface)
{
    for (RenderSurfaceBase* pending : m_PendingMipmaps)
        if (pending == surface)
            return;
    m_PendingMipmaps.push_back(surface);
}

void GfxDeviceGLES::GeneratePendingMipmaps()
{
    for (RenderSurfaceBase* surface : m_PendingMipmaps)
    {
        const TextureGLES* texture = QueryTextureGLES(surface->textureID);
        // The texture may have been deleted, or may have no GL name, since its surface was queued;
        // such entries are dropped.
        if (texture == nullptr || texture->name == 0)
            continue;
        GenerateMipmaps(m_Api, texture->name, texture->dimension);
    }
    m_PendingMipmaps.clear();
}

// Marks the back buffer's old contents as unneeded before activating it, so last frame's image
// does not have to be loaded.
void GfxDeviceGLES::BeginFrame()
{
    m_InsideFrame = true;
    FrameBufferGLES& framebuffer = GetFrameBuffer();
    RenderTargetSetup& backBuffer = framebuffer.BackBufferSetup();
    backBuffer.colorLoadAction[0] = kSurfaceLoadDontCare;
    backBuffer.depthLoadAction = kSurfaceLoadDontCare;
    if (backBuffer.color[0] != nullptr)
        backBuffer.color[0]->contentsState = kSurfaceLoadDontCare;
    if (backBuffer.depth != nullptr)
        backBuffer.depth->contentsState = kSurfaceLoadDontCare;
    framebuffer.ActivateSetup(backBuffer);
}

void GfxDeviceGLES::EndFrame()
{
    GetFrameBuffer().EndFrame();
    BufferManagerGLES::Get().AdvanceFrame();
    m_FinishBeforeNextUpload = true;
    m_InsideFrame = false;
}

void GfxDeviceGLES::PresentFrame()
{
    if (GetGraphicsCaps().glesClearBeforePresent)
    {
        m_Api.BindFramebuffer(0, GetFrameBuffer().BackBufferFramebuffer());
        const float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        m_Api.Clear(GL_COLOR_BUFFER_BIT, black, false, 0, 1.0f);
        // The bind above bypassed the framebuffer object, so its idea of what is bound is no
        // longer right and has to be dropped.
        GetFrameBuffer().Invalidate();
    }
    PresentFrameGLES();
}

// The state is invalidated even if the context survived.
bool GfxDeviceGLES::RestoreDevice()
{
    bool lost = false;
    IsContextLostGLES(lost);
    if (lost)
        ReloadResources();
    InvalidateState();
    return true;
}

void GfxDeviceGLES::AsyncResourceUpload(int timeSliceMs, int bufferSizeMB, unsigned stopTextureID)
{
    if (IAsyncUploadHandler* handler = GetAsyncUploadHandler())
        handler->AsyncResourceUpload(*this, timeSliceMs, bufferSizeMB, stopTextureID);
}

void GfxDeviceGLES::SyncAsyncResourceUpload(unsigned textureID, AsyncUploadCommand* command, int fence,
                                            int bufferSizeMB)
{
    if (IAsyncUploadHandler* handler = GetAsyncUploadHandler())
        handler->SyncAsyncResourceUpload(*this, textureID, command, fence, bufferSizeMB);
}

// Works in two phases: everything that holds a GL name forgets it, then the contexts are reset and
// contents are made again. Forgetting must not delete, because the new context may already use the
// same number for another object.
void GfxDeviceGLES::ReloadResources()
{
    m_ConstantBuffers.ReturnBuffersForContextLoss();
    BufferManagerGLES::Get().InvalidateAll();
    // Live buffers must never name, write or delete a buffer of the new context under an old name: they
    // forget theirs before any of them goes back to the pool.
    for (GfxBufferKind kind : {kGfxBufferVertex, kGfxBufferIndex})
        for (GfxBuffer* buffer = GetFirstBuffer(kind); buffer != nullptr; buffer = buffer->next)
            static_cast<DrawBufferGLES*>(buffer)->ForgetLostStore();
    // Compute buffers get new, empty stores of their sizes: their contents died with the context.
    for (auto& [id, record] : m_ComputeBuffers)
        for (DataBufferGLES* store : {record.data, record.counter})
            if (store != nullptr)
            {
                // The name goes first, so that EnsureSize cannot take the lost store for one that
                // is already large enough.
                store->ForgetName();
                store->EnsureSize(store->GetSize());
            }
    // Made again with their values on their next use.
    ReleaseDefaultVertexStreams();
    ReleaseDynamicVBO();
    GetDynamicVBO();
    // The same for textures: unloading one before its new upload must not delete a texture of the new context;
    // nor may a surface of the lost context delete its renderbuffers when it goes.
    ForgetAllTextureNamesGLES();
    ForgetSamplersGLES(m_State);
    // Storage records move to the lost set, where ForgetSurfaceStorage finds them later. merge
    // leaves entries behind that the target already holds, so the source is cleared as well.
    m_LostSurfaceStorage.merge(m_SurfaceStorage);
    m_SurfaceStorage.clear();
    // The wrapper forgets the old context's bindings before anything is made again: a binding it still
    // believed in would skip the bind of a new object under a reused name.
    m_Contexts->ResetAll();
    m_Contexts->MakeContextCurrent(kGLESCurrentContextMarker);
    // The survivors get zeroed stores of their sizes, which draws read until the buffers' owners fill them again.
    for (GfxBufferKind kind : {kGfxBufferVertex, kGfxBufferIndex})
        for (GfxBuffer* buffer = GetFirstBuffer(kind); buffer != nullptr; buffer = buffer->next)
            static_cast<DrawBufferGLES*>(buffer)->ZeroFillLostStore();
    // Rebuildable resources made in the lost context go at the main thread's next frame end.
    RequestGfxDeviceResourceRelease();
    ReloadGraphicsResources(kGfxReloadAll);
    InvalidateState();
}

// Returns true only for storage made in a lost context, which tells the caller that its GL names
// are void. Storage of the current context and unknown storage both give false; either way the
// record is removed.
bool GfxDeviceGLES::ForgetSurfaceStorage(const int32_t* storage)
{
    if (m_SurfaceStorage.erase(storage) != 0)
        return false;
    return m_LostSurfaceStorage.erase(storage) != 0;
}

void GfxDeviceGLES::Flush()
{
    m_Api.gl.glFlush();
}

void GfxDeviceGLES::Finish()
{
    m_Api.gl.glFinish();
}

void GfxDeviceGLES::AcquireThreadOwnership()
{
    MakeMainContextCurrentGLES();
}

// Flushes before letting go of the context, so commands issued on this thread are submitted before
// another thread takes over.
void GfxDeviceGLES::ReleaseThreadOwnership()
{
    m_Api.gl.glFlush();
    ReleaseCurrentContextGLES();
}

// The buffer must hold width * height * 4 bytes, so 64 by 32 pixels need 8192. GL returns rows
// from the bottom up.
bool GfxDeviceGLES::CaptureScreenshot(int left, int bottom, int width, int height, uint8_t* rgba)
{
    GetFrameBuffer().PrepareForRendering();
    // glReadPixels reads from the read framebuffer, so the one bound for drawing is bound there
    // too.
    m_Api.BindFramebuffer(1, m_Api.GetFramebufferBinding(0));
    m_Api.gl.glReadPixels(left, bottom, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return true;
}

int GfxDeviceGLES::GetDefaultHDRRTFormat() const
{
    constexpr int kRenderTextureFormatARGBHalf = 2;
    return GetGraphicsCaps().supportsRenderTextureFormat[kRenderTextureFormatARGBHalf] ? kRenderTextureFormatARGBHalf
                                                                                       : GetDefaultRTFormat();
}

void GfxDeviceGLES::SetStereoTarget(int eye)
{
    // The entry point is null where GL does not offer it, and the call then has no effect. Any
    // nonzero eye selects the right buffer.
    if (m_Api.gl.glDrawBuffer != nullptr)
        m_Api.gl.glDrawBuffer(eye != 0 ? GL_BACK_RIGHT : GL_BACK_LEFT);
}

DynamicVBO* GfxDeviceGLES::CreateDynamicVBO()
{
    if (GetGraphicsCaps().glesDynamicVBOPrealloc)
        return VANTO_NEW(GenericDynamicVBO, kMemGfxDevice)(*this, 2, 1048576, 65536);
    return VANTO_NEW(GenericDynamicVBO, kMemGfxDevice)(*this, 1, 0, 0);
}

void GfxDeviceGLES::UpdateConstantBuffer(int bufferId, size_t size, const void* data)
{
    m_ConstantBuffers.UpdateConstantBuffer(bufferId, size, data);
}

// Linking puts the buffer on the device's list, which is how the destructor deletes leftovers and
// ReloadResources reaches the live ones.
GfxBuffer* GfxDeviceGLES::CreateIndexBuffer()
{
    GfxBuffer* buffer = VANTO_NEW(DrawBufferGLES, kMemGfxDevice)(kGfxBufferIndex);
    LinkBuffer(buffer);
    return buffer;
}

GfxBuffer* GfxDeviceGLES::CreateVertexBuffer()
{
    GfxBuffer* buffer = VANTO_NEW(DrawBufferGLES, kMemGfxDevice)(kGfxBufferVertex);
    LinkBuffer(buffer);
    return buffer;
}

// The casts in these buffer methods rely on the buffer having come from this device's create
// methods, which make DrawBufferGLES objects. The last argument is ignored.
void GfxDeviceGLES::UpdateBuffer(GfxBuffer* buffer, int usage, int mode, size_t size, const void* data, bool)
{
    if (buffer != nullptr)
        static_cast<DrawBufferGLES*>(buffer)->Update(usage, mode, size, data);
}

// Null means that there is nothing to write to; pair a successful call with EndBufferWrite.
void* GfxDeviceGLES::BeginBufferWrite(GfxBuffer* buffer, size_t offset, size_t size)
{
    return buffer != nullptr ? static_cast<DrawBufferGLES*>(buffer)->BeginWrite(offset, size) : nullptr;
}

void GfxDeviceGLES::EndBufferWrite(GfxBuffer* buffer, size_t bytesWritten)
{
    if (buffer != nullptr)
        static_cast<DrawBufferGLES*>(buffer)->EndWrite(bytesWritten);
}

void GfxDeviceGLES::DeleteBuffer(GfxBuffer* buffer)
{
    if (buffer == nullptr)
        return;
    // Has to happen before the delete, or the list would keep a dangling pointer. The destructor's
    // loop also depends on it, as it takes the first buffer until none is left.
    UnlinkBuffer(buffer);
    VantoDelete(static_cast<DrawBufferGLES*>(buffer), kMemGfxDevice);
}
