/*
 * Resolves the GL entry points for a feature level, answers extension queries, and forces a
 * context into a known state that the shadow records can mirror. Init is the way in: it publishes
 * the wrapper through gGL, loads the functions, then has the capabilities and translation tables
 * derived from them. Loading and querying depend on each other, since the optional entries are
 * chosen by HasExtension, which itself calls through core entries loaded a moment earlier.
 * ResetState calls many entries without a null test, so it needs a finished load and a current
 * context.
 */
#include "Runtime/GfxDevice/GLES/ApiGLES.h"

#include <cstring>

#include "Runtime/Core/Utilities/CommandLine.h"
#include "Runtime/GfxDevice/GLES/GLESCaps.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Shims/OS/GLContext.h"

// Null until the first Init, and null again once the wrapper it points to is destroyed.
ApiGLES* gGL = nullptr;

uint64_t GetCurrentGLESNativeContext()
{
    return osshim::GetCurrentNativeGLContext();
}

ApiGLES::ApiGLES()
{
    // Slots 0 and 1 start as name 0 with no particular context, so they match on any context until
    // ResetState binds real values.
    m_Framebuffers[0] = {0, kGLESAnyContext};
    m_Framebuffers[1] = {0, kGLESAnyContext};
    m_OwningThread = std::this_thread::get_id();
}

ApiGLES::~ApiGLES()
{
    // Another wrapper may have run Init since; its pointer must survive the destruction of this
    // one.
    if (gGL == this)
        gGL = nullptr;
}

void ApiGLES::Init(int32_t& level)
{
    Init(level, GetProcessGLESSymbolLookup());
}

// The order matters: the capability step receives this wrapper and can only query through entry
// points that are already loaded, and the tables are built from the finished capabilities.
void ApiGLES::Init(int32_t& level, const GLESSymbolLookup& lookup)
{
    GraphicsCaps& caps = GetGraphicsCaps();
    m_CurrentContext = GetCurrentGLESNativeContext();
    // Set before the steps below, because code they run may reach the wrapper through the global
    // instead of a parameter.
    gGL = this;
    caps.glesLevel = level;
    m_Level = level;
    LoadEntryPoints(level, lookup);
    InitGLESCaps(*this, caps, level);
    // InitGLESCaps takes the level by reference, so the member is stored again to follow a lowered
    // value. The entry points are not reloaded and stay those chosen for the requested level.
    m_Level = level;
    BuildTranslationTables(translate, caps, level);
    InitRenderTextureFormatCaps(*this, caps);
}

namespace
{
// Fills a still-null entry: from the process image, else (only for an extension the context
// reports) from the driver, whose lookup answers with a stub for any "gl" name.
template <typename Entry>
void FillGLESEntry(Entry& entry, const GLESSymbolLookup& lookup, const char* name, bool advertised)
{
    // The first name that resolves wins, so the order of the calls in LoadEntryPoints is the order
    // of preference.
    if (entry != nullptr)
        return;
    void* address = lookup.symbol != nullptr ? lookup.symbol(name, lookup.userData) : nullptr;
    // A non-null answer from this lookup proves nothing by itself, which is why the caller must
    // have seen the extension reported first.
    if (address == nullptr && advertised && lookup.extension != nullptr)
        address = lookup.extension(name, lookup.userData);
    // When both lookups fail the entry stays null, and a later call with another suffix can still
    // fill it.
    entry = reinterpret_cast<Entry>(address);
}
} // namespace

// Works in two passes: core names are assigned unconditionally, then the gaps are filled from
// suffixed variants. HasExtension is usable only after the first pass.
void ApiGLES::LoadEntryPoints(int32_t level, const GLESSymbolLookup& lookup)
{
    // HasExtension reads m_Level to pick its query form, so it must be set before the first
    // extension test.
    m_Level = level;
    // Starting from a fresh table keeps pointers of an earlier load from blocking the fills, which
    // skip entries that are not null.
    gl = GLESEntryPoints();
    auto symbol = [&lookup](const char* name)
    { return lookup.symbol != nullptr ? lookup.symbol(name, lookup.userData) : nullptr; };
// The entry's own name is turned into the string to look up, so member and symbol cannot drift
// apart. A symbol absent from the process image gives null.
#define VANTO_GLES_LOAD_CORE(name, type) gl.name = reinterpret_cast<type>(symbol(#name));
    VANTO_GLES_CORE_ENTRY_POINTS(VANTO_GLES_LOAD_CORE)
#undef VANTO_GLES_LOAD_CORE

    auto fill = [&lookup](auto& entry, const char* name) { FillGLESEntry(entry, lookup, name, false); };
    // Tests the extension before the entry, so a name whose extension is not reported is not even
    // searched for in the process image.
    auto fillIf = [this, &lookup](const char* extension, auto& entry, const char* name)
    {
        if (HasExtension(extension))
            FillGLESEntry(entry, lookup, name, true);
    };

    if (HasExtension("GL_ARB_draw_buffers_blend"))
    {
        FillGLESEntry(gl.glBlendFuncSeparatei, lookup, "glBlendFuncSeparateiARB", true);
        FillGLESEntry(gl.glBlendEquationi, lookup, "glBlendEquationiARB", true);
        FillGLESEntry(gl.glBlendEquationSeparatei, lookup, "glBlendEquationSeparateiARB", true);
    }
    // Unlike the fills, this replaces a core entry that was already found: the EXT function takes
    // precedence whenever the process image exports it.
    if (void* address = symbol("glRenderbufferStorageMultisampleEXT"))
        gl.glRenderbufferStorageMultisample = reinterpret_cast<PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC>(address);
    fill(gl.glFramebufferTexture2DMultisample, "glFramebufferTexture2DMultisampleEXT");
    // Reached with a null entry only if neither the core nor the EXT name resolved. If the EXT
    // name did, this line and the APPLE and NV ones below change nothing.
    fill(gl.glRenderbufferStorageMultisample, "glRenderbufferStorageMultisampleIMG");
    fill(gl.glFramebufferTexture2DMultisample, "glFramebufferTexture2DMultisampleIMG");
    fill(gl.glRenderbufferStorageMultisample, "glRenderbufferStorageMultisampleAPPLE");
    fill(gl.glResolveMultisampleFramebufferAPPLE, "glResolveMultisampleFramebufferAPPLE");
    fill(gl.glRenderbufferStorageMultisample, "glRenderbufferStorageMultisampleNV");
    // The debug extension uses KHR-suffixed names on OpenGL ES and plain ones on desktop GL. Level
    // 3 therefore looks up glObjectLabelKHR, level 5 glObjectLabel.
    const bool es = level <= 4;
    fill(gl.glDebugMessageControl, es ? "glDebugMessageControlKHR" : "glDebugMessageControl");
    fill(gl.glDebugMessageCallback, es ? "glDebugMessageCallbackKHR" : "glDebugMessageCallback");
    fill(gl.glDebugMessageInsert, es ? "glDebugMessageInsertKHR" : "glDebugMessageInsert");
    fill(gl.glObjectLabel, es ? "glObjectLabelKHR" : "glObjectLabel");
    fill(gl.glGetObjectLabel, es ? "glGetObjectLabelKHR" : "glGetObjectLabel");
    fill(gl.glPushDebugGroup, es ? "glPushDebugGroupKHR" : "glPushDebugGroup");
    fill(gl.glPopDebugGroup, es ? "glPopDebugGroupKHR" : "glPopDebugGroup");
    fill(gl.glPushGroupMarkerEXT, "glPushGroupMarkerEXT");
    fill(gl.glPopGroupMarkerEXT, "glPopGroupMarkerEXT");
    fill(gl.glLabelObjectEXT, "glLabelObjectEXT");
    fill(gl.glGetObjectLabelEXT, "glGetObjectLabelEXT");
    // Drivers that export only core names hand the label entries out through their lookup.
    fillIf("GL_EXT_debug_label", gl.glLabelObjectEXT, "glLabelObjectEXT");
    fillIf("GL_EXT_debug_label", gl.glGetObjectLabelEXT, "glGetObjectLabelEXT");
    fillIf("GL_KHR_debug", gl.glObjectLabel, es ? "glObjectLabelKHR" : "glObjectLabel");
    fillIf("GL_KHR_debug", gl.glGetObjectLabel, es ? "glGetObjectLabelKHR" : "glGetObjectLabel");
    fill(gl.glGenQueries, "glGenQueriesEXT");
    fill(gl.glDeleteQueries, "glDeleteQueriesEXT");
    fill(gl.glGetQueryObjectui64v, "glGetQueryObjectui64vEXT");
    fill(gl.glBeginQuery, "glBeginQueryEXT");
    fill(gl.glEndQuery, "glEndQueryEXT");
    // Tried last, so the NV variant is used only when the core and EXT names are both absent.
    fill(gl.glGetQueryObjectui64v, "glGetQueryObjectui64vNV");
    fillIf("GL_OES_texture_3D", gl.glTexImage3D, "glTexImage3DOES");
    fillIf("GL_OES_texture_3D", gl.glTexSubImage3D, "glTexSubImage3DOES");
    fillIf("GL_OES_vertex_array_object", gl.glBindVertexArray, "glBindVertexArrayOES");
    fillIf("GL_OES_vertex_array_object", gl.glDeleteVertexArrays, "glDeleteVertexArraysOES");
    fillIf("GL_OES_vertex_array_object", gl.glGenVertexArrays, "glGenVertexArraysOES");
    // Only one variant is looked up: NV is considered only where EXT is not reported. The other
    // either-or pairs below follow the same pattern.
    if (HasExtension("GL_EXT_draw_buffers"))
        FillGLESEntry(gl.glDrawBuffers, lookup, "glDrawBuffersEXT", true);
    else if (HasExtension("GL_NV_draw_buffers"))
        FillGLESEntry(gl.glDrawBuffers, lookup, "glDrawBuffersNV", true);
    fillIf("GL_NV_read_buffer", gl.glReadBuffer, "glReadBufferNV");
    fillIf("GL_NV_framebuffer_blit", gl.glBlitFramebuffer, "glBlitFramebufferNV");
    // The discard function has the same parameter list as glInvalidateFramebuffer, so callers can
    // use the one entry for both.
    fillIf("GL_EXT_discard_framebuffer", gl.glInvalidateFramebuffer, "glDiscardFramebufferEXT");
    if (HasExtension("GL_EXT_map_buffer_range"))
    {
        FillGLESEntry(gl.glMapBufferRange, lookup, "glMapBufferRangeEXT", true);
        FillGLESEntry(gl.glFlushMappedBufferRange, lookup, "glFlushMappedBufferRangeEXT", true);
        // The OES name comes first; the EXT name is a fallback for when that lookup gives null.
        FillGLESEntry(gl.glUnmapBuffer, lookup, "glUnmapBufferOES", true);
        FillGLESEntry(gl.glUnmapBuffer, lookup, "glUnmapBufferEXT", true);
    }
    fillIf("GL_OES_mapbuffer", gl.glMapBufferOES, "glMapBufferOES");
    // Has an effect only where the entry is still null, for example when GL_OES_mapbuffer is
    // reported without GL_EXT_map_buffer_range.
    fillIf("GL_OES_mapbuffer", gl.glUnmapBuffer, "glUnmapBufferOES");
    fillIf("GL_OES_get_program_binary", gl.glGetProgramBinary, "glGetProgramBinaryOES");
    fillIf("GL_OES_get_program_binary", gl.glProgramBinary, "glProgramBinaryOES");
    if (HasExtension("GL_OES_copy_image"))
        FillGLESEntry(gl.glCopyImageSubData, lookup, "glCopyImageSubDataOES", true);
    else if (HasExtension("GL_EXT_copy_image"))
        FillGLESEntry(gl.glCopyImageSubData, lookup, "glCopyImageSubDataEXT", true);
    if (HasExtension("GL_OES_tessellation_shader"))
        FillGLESEntry(gl.glPatchParameteri, lookup, "glPatchParameteriOES", true);
    else if (HasExtension("GL_EXT_tessellation_shader"))
        FillGLESEntry(gl.glPatchParameteri, lookup, "glPatchParameteriEXT", true);
    if (HasExtension("GL_OES_draw_elements_base_vertex"))
    {
        FillGLESEntry(gl.glDrawElementsBaseVertex, lookup, "glDrawElementsBaseVertexOES", true);
        FillGLESEntry(gl.glDrawElementsInstancedBaseVertex, lookup, "glDrawElementsInstancedBaseVertexOES", true);
    }
    else if (HasExtension("GL_EXT_draw_elements_base_vertex"))
    {
        FillGLESEntry(gl.glDrawElementsBaseVertex, lookup, "glDrawElementsBaseVertexEXT", true);
        FillGLESEntry(gl.glDrawElementsInstancedBaseVertex, lookup, "glDrawElementsInstancedBaseVertexEXT", true);
    }
    if (HasExtension("GL_ARB_sparse_texture"))
        FillGLESEntry(gl.glTexPageCommitment, lookup, "glTexPageCommitmentARB", true);
    else if (HasExtension("GL_EXT_sparse_texture"))
        FillGLESEntry(gl.glTexPageCommitment, lookup, "glTexPageCommitmentEXT", true);
    fillIf("GL_EXT_texture_storage", gl.glTexStorage2D, "glTexStorage2DEXT");
    fillIf("GL_EXT_texture_storage", gl.glTexStorage3D, "glTexStorage3DEXT");
    if (HasExtension("GL_KHR_blend_equation_advanced"))
        FillGLESEntry(gl.glBlendBarrier, lookup, "glBlendBarrierKHR", true);
    else if (HasExtension("GL_NV_blend_equation_advanced"))
        FillGLESEntry(gl.glBlendBarrier, lookup, "glBlendBarrierNV", true);
}

// Only records the handle: it makes no GL call and leaves the shadow state as it is. On
// kGLESNoContext the previous context stays recorded.
bool ApiGLES::SetContext(uint64_t context)
{
    if (context == kGLESNoContext)
        return false;
    m_CurrentContext = context;
    return true;
}

GLint ApiGLES::GetInteger(GLenum name) const
{
    // Zero is also the answer when the entry is missing or GL rejects the name and writes nothing,
    // so loops over a queried count then run no iterations.
    GLint value = 0;
    if (gl.glGetIntegerv != nullptr)
        gl.glGetIntegerv(name, &value);
    return value;
}

const char* ApiGLES::GetString(int index) const
{
    // The GL string enums are consecutive: index 0 gives the vendor, 1 the renderer and 2 the
    // version.
    return gl.glGetString != nullptr ? reinterpret_cast<const char*>(gl.glGetString(GL_VENDOR + index)) : nullptr;
}

// HasExtension and GetExtensionString call the query entries without testing them again, so both
// must ask here first.
bool ApiGLES::ExtensionQueryLoaded() const
{
    return m_Level == 1 ? gl.glGetString != nullptr : gl.glGetStringi != nullptr && gl.glGetIntegerv != nullptr;
}

// Scans the driver's list on each call and caches nothing. The no-extensions argument makes every
// answer false, which also turns off each extension-dependent fill in LoadEntryPoints.
bool ApiGLES::HasExtension(const char* name) const
{
    if (HasCommandLineArgument("no-extensions") || !ExtensionQueryLoaded())
        return false;
    if (m_Level == 1)
    {
        const char* extensions = reinterpret_cast<const char*>(gl.glGetString(GL_EXTENSIONS));
        if (extensions == nullptr)
            return false;
        const size_t length = std::strlen(name);
        // A hit may be only the start of a longer name, so the search goes on after it. Looking
        // for GL_EXT_draw_buffers in "GL_EXT_draw_buffers_indexed GL_EXT_draw_buffers", the first
        // hit is followed by '_' and skipped, the second by the terminator and accepted.
        for (const char* at = std::strstr(extensions, name); at != nullptr; at = std::strstr(at + 1, name))
        {
            const char next = at[length];
            if (next == ' ' || next == '\0')
                return true;
        }
        return false;
    }
    // Above level 1 the names are fetched one at a time, because desktop core profiles reject
    // GL_EXTENSIONS in glGetString. Whole names are compared, so no boundary check is needed.
    const GLint count = GetInteger(GL_NUM_EXTENSIONS);
    for (GLint i = 0; i < count; ++i)
    {
        const char* extension = reinterpret_cast<const char*>(gl.glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        if (extension != nullptr && std::strcmp(extension, name) == 0)
            return true;
    }
    return false;
}

// Does not look at the no-extensions argument, so it can list names that HasExtension denies.
EngineString ApiGLES::GetExtensionString() const
{
    if (!ExtensionQueryLoaded())
        return EngineString();
    if (m_Level == 1)
    {
        const char* extensions = reinterpret_cast<const char*>(gl.glGetString(GL_EXTENSIONS));
        return extensions != nullptr ? EngineString(extensions) : EngineString();
    }
    EngineString result;
    const GLint count = GetInteger(GL_NUM_EXTENSIONS);
    for (GLint i = 0; i < count; ++i)
    {
        const char* extension = reinterpret_cast<const char*>(gl.glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        // The space goes before each name, so a non-empty result starts with one, as in " GL_A
        // GL_B". A null entry leaves just its space.
        result += ' ';
        if (extension != nullptr)
            result += extension;
    }
    return result;
}

// Mode 0 hands the queued commands to the driver without waiting, mode 1 blocks until they have
// completed, and other values do nothing.
void ApiGLES::Submit(int mode) const
{
    if (mode == 0)
        gl.glFlush();
    else if (mode == 1)
        gl.glFinish();
}

// Sets GL and the shadow records together, so that later calls can be skipped by comparing with
// the records. Whatever the context held before is overwritten.
void ApiGLES::ResetState(const GLESContextRecord& context)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    const bool desktop = m_Level >= 5;

    m_CurrentContext = GetCurrentGLESNativeContext();
    m_OwningThread = std::this_thread::get_id();
    // While this is false, Cached answers false, so a setter that consults it issues its call even
    // if the old record happens to match.
    m_CacheValid = false;
    m_EnabledCapabilities = 0;
    // With no state object recorded, the next SetStencilState with a real object cannot be
    // mistaken for a repeat, although the stencil calls below bypass that record.
    m_Stencil = nullptr;

    Disable(kGLESCapDepthTest);
    Disable(kGLESCapBlend);
    Disable(kGLESCapAlphaToCoverage);
    Disable(kGLESCapStencilTest);
    Disable(kGLESCapPolygonOffsetFill);
    Disable(kGLESCapScissorTest);
    // A context without this capability would raise GL_INVALID_ENUM, hence the guard.
    if (caps.glesHasFramebufferSRGBEnable)
        Disable(kGLESCapFramebufferSRGB);
    Enable(kGLESCapDither);
    if (desktop && caps.hasMultisampling)
        Enable(kGLESCapMultisample);
    if (caps.glesDesktopContext)
        Enable(kGLESCapSeamlessCubeMap);

    gl.glDepthMask(GL_FALSE);
    // GL writes no depth while the test is disabled. The test therefore stays on with GL_ALWAYS,
    // which passes every fragment, and the depth mask alone decides about writes.
    Enable(kGLESCapDepthTest);
    gl.glDepthFunc(GL_ALWAYS);
    gl.glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // One and zero with add make the source replace the destination, so enabling blending alone
    // changes nothing yet.
    gl.glBlendFuncSeparate(GL_ONE, GL_ZERO, GL_ONE, GL_ZERO);
    gl.glBlendEquationSeparate(GL_FUNC_ADD, GL_FUNC_ADD);
    gl.glStencilFuncSeparate(GL_FRONT, GL_ALWAYS, 0, 255);
    gl.glStencilOpSeparate(GL_FRONT, GL_KEEP, GL_KEEP, GL_KEEP);
    gl.glStencilFuncSeparate(GL_BACK, GL_ALWAYS, 0, 255);
    gl.glStencilOpSeparate(GL_BACK, GL_KEEP, GL_KEEP, GL_KEEP);
    gl.glStencilMask(255);
    SetCullMode(2);
    gl.glFrontFace(GL_CW);
    if (caps.glesHasPolygonMode)
        SetWireframe(false);

    const int units = caps.maxTextureUnits < kTextureUnits ? caps.maxTextureUnits : kTextureUnits;
    // All records become invalid first, and only units really unbound below are set to 0. Without
    // sampler objects, or beyond the driver's unit count, the invalid name remains.
    for (TextureUnit& unit : m_Units)
        unit.sampler = kGLESInvalidName;
    if (caps.glesHasSamplerObjects)
        for (int unit = 0; unit < units; ++unit)
        {
            gl.glBindSampler(static_cast<GLuint>(unit), 0);
            m_Units[unit].sampler = 0;
        }

    // No ordinary buffer name equals the invalid one, so the next bind to a target does not look
    // redundant.
    for (GLuint& buffer : m_Buffers)
        buffer = kGLESInvalidName;
    gl.glBindBuffer(GL_ARRAY_BUFFER, 0);
    gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    if (caps.glesHasDrawIndirect)
        gl.glBindBuffer(GL_DRAW_INDIRECT_BUFFER, 0);
    if (caps.glesHasCopyBuffer)
    {
        gl.glBindBuffer(GL_COPY_READ_BUFFER, 0);
        gl.glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
    }

    auto resetIndexed = [this](GLenum target, GLuint* records, int capacity, int count)
    {
        // Clamped both ways: a driver reporting 84 uniform bindings gets 64 reset, as the array
        // holds no more; one reporting 36 gets 36, as higher indices would be GL errors.
        const int bound = count < capacity ? count : capacity;
        for (int i = 0; i < bound; ++i)
        {
            records[i] = kGLESInvalidName;
            gl.glBindBufferBase(target, static_cast<GLuint>(i), 0);
        }
    };
    if (caps.glesHasUniformBuffers)
        resetIndexed(GL_UNIFORM_BUFFER, m_UniformBuffers, kUniformBufferBindings, caps.glesMaxUniformBufferBindings);
    // No real count is negative, so the first patch size requested afterwards differs from the
    // record.
    m_PatchVertices = -1;
    if (caps.glesHasTransformFeedbackBuffers)
        resetIndexed(GL_TRANSFORM_FEEDBACK_BUFFER, m_TransformFeedbackBuffers, kTransformFeedbackBindings,
                     caps.glesMaxTransformFeedbackBuffers);
    if (caps.supportsComputeShaders)
    {
        resetIndexed(GL_SHADER_STORAGE_BUFFER, m_ShaderStorageBuffers, kShaderStorageBindings,
                     caps.glesMaxShaderStorageBufferBindings);
        resetIndexed(GL_ATOMIC_COUNTER_BUFFER, m_AtomicCounterBuffers, kAtomicCounterBindings,
                     caps.glesMaxAtomicCounterBufferBindings);
        gl.glBindBuffer(GL_DISPATCH_INDIRECT_BUFFER, 0);
    }

    m_Program = 0;
    m_ProgramUsesPatches = 0;
    gl.glUseProgram(0);

    m_ActiveUnit = -1;
    const int textureUnits = caps.maxTextureUnits < kTextureUnits ? caps.maxTextureUnits : kTextureUnits;
    // Counts down so that unit 0 is the last one touched.
    for (int unit = textureUnits - 1; unit >= 0; --unit)
    {
        m_Units[unit].texture = 0;
        ActiveTextureAndBind(unit, 0, 2);
    }

    if (m_Level >= 2)
        gl.glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // GL's default alignment of 4 assumes padded rows: a 5-pixel RGB row of 15 bytes would be
    // taken as 16. With 1, rows are tightly packed.
    gl.glPixelStorei(GL_PACK_ALIGNMENT, 1);
    gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);

    // This pair matches no real handle, so the bind that follows cannot be taken for a repeat. The
    // vertex array below is treated the same way.
    m_Framebuffers[0] = {kGLESInvalidName, kGLESNoContext};
    BindFramebuffer(0, context.defaultFramebuffer);
    m_Framebuffers[1] = {kGLESInvalidName, kGLESNoContext};
    BindFramebuffer(1, {0, kGLESAnyContext});

    m_DefaultVertexArray = context.defaultVertexArray;
    // Must come before the attribute loop: attribute enables belong to the bound vertex array, so
    // the loop has to act on the default one.
    if (caps.glesUseVertexArrayObjects)
    {
        m_VertexArray = {kGLESInvalidName, kGLESNoContext};
        BindVertexArray(m_DefaultVertexArray);
    }

    // Limited by both the driver's count and the size of the record array.
    const int attributes =
        caps.glesMaxVertexAttributes < kVertexAttributes ? caps.glesMaxVertexAttributes : kVertexAttributes;
    for (int i = 0; i < attributes; ++i)
        gl.glDisableVertexAttribArray(static_cast<GLuint>(i));
    m_EnabledVertexAttributes = 0;
    for (VertexAttribute& attribute : m_VertexAttributes)
        attribute = VertexAttribute();

    // Set last, since only now do the records describe the context; setting it earlier could let
    // the setters above skip needed calls.
    m_CacheValid = true;
}
