/*
 * Issues GL state changes, resource calls and draws while keeping records of what was last bound
 * or enabled, so that repeated requests can be dropped before they reach the driver. Setters
 * compare with their record, update it and then call GL; a GL call made around them leaves the
 * records wrong. Buffer updates go through BindBuffer, which picks the target and returns it for
 * the following call. Draws rely on state set earlier: UseProgram decides the primitive mode, and
 * BindIndexBuffer supplies the indices. Deleting a buffer, texture or framebuffer first replaces
 * its recorded bindings, since GL may hand the same name out again.
 */
#include <cstring>

#include "Runtime/GfxDevice/GLES/ApiGLES.h"
#include "Runtime/GfxDevice/GLES/DeviceStateGLES.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

// Framebuffers and vertex arrays are not shared between GL contexts, so a name counts only in the
// context that made it. Name 0 passes everywhere; a handle from another context turns into
// kGLESInvalidName instead of hitting an unrelated object with the same number.
GLuint ApiGLES::NameForContext(GLESHandle handle) const
{
    if (handle.name == 0 || handle.context == m_CurrentContext)
        return handle.name;
    return kGLESInvalidName;
}

GLenum ApiGLES::Topology(int topology) const
{
    // With a tessellating program GL accepts only GL_PATCHES, so the requested topology is then
    // ignored. The flag comes from the last UseProgram that was not skipped, which must therefore
    // precede the draw.
    return m_ProgramUsesPatches != 0 ? GLenum(GL_PATCHES) : kGLESTopology[topology];
}

void ApiGLES::UseProgram(GLuint program, bool usesPatches)
{
    // A hit returns before usesPatches is looked at, so a given program has to come with the same
    // flag each time.
    if (Cached(m_Program == program))
        return;
    m_Program = program;
    m_ProgramUsesPatches = usesPatches ? 1 : 0;
    gl.glUseProgram(program);
}

GLESHandle ApiGLES::GenFramebuffer()
{
    GLuint name = 0;
    gl.glGenFramebuffers(1, &name);
    return {name, m_CurrentContext};
}

// Index 0 is the draw binding and index 1 the read binding, as BlitFramebuffer uses them.
void ApiGLES::BindFramebuffer(int index, GLESHandle handle)
{
    // Name 0 is the same object in every context's eyes.
    if ((handle.name == 0 && m_Framebuffers[index].name == 0) || m_Framebuffers[index] == handle)
        return;
    const GLenum target = translate.framebufferTarget[index];
    // GL_FRAMEBUFFER sets the draw and read bindings together, so both records must follow or a
    // later bind of the other index would be wrongly skipped.
    if (target == GL_FRAMEBUFFER)
        m_Framebuffers[0] = m_Framebuffers[1] = handle;
    else
        m_Framebuffers[index] = handle;
    gl.glBindFramebuffer(target, NameForContext(handle));
}

void ApiGLES::DeleteFramebuffer(GLESHandle& handle, GLESHandle replacement)
{
    // Skips the default framebuffer and the value this method itself leaves behind, so a second
    // call with the same variable does nothing.
    if (handle.name == 0 || (handle.name == kGLESInvalidName && handle.context == kGLESNoContext))
        return;
    // The framebuffer being deleted cannot replace itself; the default one is bound instead.
    if (replacement == handle)
        replacement = {0, kGLESAnyContext};
    if (m_Framebuffers[0] == handle)
        BindFramebuffer(0, replacement);
    // If the first bind went to GL_FRAMEBUFFER, it has already rewritten this record and the test
    // fails.
    if (m_Framebuffers[1] == handle)
        BindFramebuffer(1, replacement);
    const GLuint name = NameForContext(handle);
    gl.glDeleteFramebuffers(1, &name);
    handle = {kGLESInvalidName, kGLESNoContext};
}

GLuint ApiGLES::CreateRenderbuffer(int samples, int formatIndex, int width, int height)
{
    const GLenum internalFormat = translate.GetGLFormat(formatIndex).internalFormat;
    GLuint name = 0;
    gl.glGenRenderbuffers(1, &name);
    gl.glBindRenderbuffer(GL_RENDERBUFFER, name);
    // A sample count of 0 or 1, or a device without multisampling, gets ordinary single-sample
    // storage.
    if (samples > 1 && GetGraphicsCaps().hasMultisampling)
        gl.glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, internalFormat, width, height);
    else
        gl.glRenderbufferStorage(GL_RENDERBUFFER, internalFormat, width, height);
    // There is no record of the renderbuffer binding; it is left at 0 after creation.
    gl.glBindRenderbuffer(GL_RENDERBUFFER, 0);
    return name;
}

void ApiGLES::DeleteRenderbuffer(GLuint& name)
{
    if (name == 0 || name == kGLESInvalidName)
        return;
    gl.glBindRenderbuffer(GL_RENDERBUFFER, 0);
    gl.glDeleteRenderbuffers(1, &name);
    name = kGLESInvalidName;
}

void ApiGLES::DrawBuffers(int count, const GLenum* buffers)
{
    // The single-buffer path reads buffers[0] without looking at count, so the array needs at
    // least one entry even when count is 0.
    if (count > 1 || m_Level <= 4)
        gl.glDrawBuffers(count, buffers);
    else
        gl.glDrawBuffer(buffers[0]);
}

// Copies a rectangle between framebuffers, resolving samples and scaling as needed, then puts back
// the caller's bindings. The intermediate is touched only when a multisampled source must also
// change size and the driver cannot do both in one blit. In that case it has to cover the source
// rectangle at its original coordinates.
void ApiGLES::BlitFramebuffer(GLESHandle source, int readAttachment, GLESHandle destination, GLESHandle intermediate,
                              int srcX, int srcY, int srcWidth, int srcHeight, int dstX, int dstY, int dstWidth,
                              int dstHeight, int maskKind)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    const GLESHandle savedDraw = m_Framebuffers[0];
    const GLESHandle savedRead = m_Framebuffers[1];
    const GLbitfield mask = kGLESBlitMask[maskKind];

    // GL_SAMPLES is reported for the draw framebuffer, so the source is bound there briefly before
    // the real destination.
    BindFramebuffer(0, source);
    const GLint samples = GetInteger(GL_SAMPLES);
    const bool sameSize = srcWidth == dstWidth && srcHeight == dstHeight;
    // Equal sizes need no filtering. A scaled blit uses linear filtering for a single-sample
    // source and the scaled-resolve filter for a multisampled one.
    GLenum filter = GL_NEAREST;
    if (!sameSize)
        filter = samples > 1 ? GLenum(GL_SCALED_RESOLVE_FASTEST_EXT) : GLenum(GL_LINEAR);

    const GLint savedReadBuffer = GetInteger(GL_READ_BUFFER);
    BindFramebuffer(1, source);
    // The default framebuffer has its own entry, 2, because it has no colour attachments to name.
    // A readAttachment of 1 leaves the read buffer as it is, here and in the restore below.
    if (readAttachment != 1)
        gl.glReadBuffer(kGLESReadDrawBuffer[source.name == 0 ? 2 : readAttachment]);

    if (sameSize || samples <= 1 || caps.glesHasScaledResolveBlit)
    {
        BindFramebuffer(0, destination);
        gl.glBlitFramebuffer(srcX, srcY, srcX + srcWidth, srcY + srcHeight, dstX, dstY, dstX + dstWidth,
                             dstY + dstHeight, mask, filter);
    }
    else
    {
        // GL does not allow a plain multisample resolve to change size, so this takes two steps. A
        // 4-sample 1920x1080 source going to 960x540 is first resolved at 1920x1080 into the
        // intermediate, then scaled down from there with linear filtering.
        BindFramebuffer(0, intermediate);
        gl.glBlitFramebuffer(srcX, srcY, srcX + srcWidth, srcY + srcHeight, srcX, srcY, srcX + srcWidth,
                             srcY + srcHeight, mask, GL_NEAREST);
        BindFramebuffer(1, intermediate);
        BindFramebuffer(0, destination);
        gl.glBlitFramebuffer(srcX, srcY, srcX + srcWidth, srcY + srcHeight, dstX, dstY, dstX + dstWidth,
                             dstY + dstHeight, mask, GL_LINEAR);
    }

    // The read buffer belongs to the framebuffer bound for reading, so the old framebuffer must be
    // back before its value is restored.
    BindFramebuffer(1, savedRead);
    if (readAttachment != 1)
        gl.glReadBuffer(static_cast<GLenum>(savedReadBuffer));
    BindFramebuffer(0, savedDraw);
}

void ApiGLES::ResolveFramebuffer(GLESHandle source, int readAttachment, GLESHandle destination, int width, int height,
                                 int maskKind)
{
    if (!GetGraphicsCaps().glesHasFramebufferBlit)
        return;
    // Source and destination rectangles are equal, so the blit always takes its direct path and
    // the default handle given as intermediate is never bound.
    BlitFramebuffer(source, readAttachment, destination, {0, kGLESAnyContext}, 0, 0, width, height, 0, 0, width, height,
                    maskKind);
}

GLESHandle ApiGLES::GenVertexArray()
{
    GLuint name = 0;
    gl.glGenVertexArrays(1, &name);
    return {name, m_CurrentContext};
}

bool ApiGLES::IsVertexArray(GLESHandle handle) const
{
    return gl.glIsVertexArray(NameForContext(handle)) == GL_TRUE;
}

void ApiGLES::BindVertexArray(GLESHandle handle)
{
    // Name 0 matches whatever context the two handles carry, as in BindFramebuffer.
    if (Cached((handle.name == 0 && m_VertexArray.name == 0) || m_VertexArray == handle))
        return;
    m_VertexArray = handle;
    gl.glBindVertexArray(NameForContext(handle));
}

void ApiGLES::VertexAttribPointer(int index, GLuint buffer, int kind, int components, int format, int stride,
                                  uintptr_t offset)
{
    // One bit per attribute, so index 3 is bit value 8 and the index must stay below 32.
    const uint32_t bit = 1u << index;
    if (!Cached((m_EnabledVertexAttributes & bit) != 0))
    {
        m_EnabledVertexAttributes |= bit;
        gl.glEnableVertexAttribArray(static_cast<GLuint>(index));
    }
    // Kind, component count and format are folded into one byte, so the comparison below covers
    // every argument of the pointer call.
    const uint8_t key = PackGLESVertexAttributeKey(kind, components, format);
    VertexAttribute& cached = m_VertexAttributes[index];
    if (Cached(cached.offset == offset && cached.stride == stride && cached.buffer == buffer && cached.typeKey == key))
        return;
    cached = {offset, stride, buffer, key};
    // The pointer call captures whichever buffer is bound to GL_ARRAY_BUFFER at that moment, so
    // this bind has to come first.
    if (!Cached(m_Buffers[kGLESBufferArray] == buffer))
    {
        m_Buffers[kGLESBufferArray] = buffer;
        gl.glBindBuffer(GL_ARRAY_BUFFER, buffer);
    }
    const GLenum type = translate.vertexType[format];
    // With a buffer bound, GL reads the pointer argument as a byte offset into it.
    const void* pointer = reinterpret_cast<const void*>(offset);
    // Kinds 0 and 1 reach the shader as floats, with 1 normalizing integer data; kind 2 keeps
    // integers as integers. Another kind updates the record but sets no pointer.
    if (kind == 0 || kind == 1)
        gl.glVertexAttribPointer(static_cast<GLuint>(index), components, type, kind == 1 ? GL_TRUE : GL_FALSE, stride,
                                 pointer);
    else if (kind == 2)
        gl.glVertexAttribIPointer(static_cast<GLuint>(index), components, type, stride, pointer);
}

void ApiGLES::DisableVertexAttrib(int index)
{
    const uint32_t bit = 1u << index;
    if (Cached((m_EnabledVertexAttributes & bit) == 0))
        return;
    m_EnabledVertexAttributes &= ~bit;
    gl.glDisableVertexAttribArray(static_cast<GLuint>(index));
}

// Binds a buffer for an update and returns the GL target really used. Callers must pass that
// target on, because it can differ from the one they asked for.
GLenum ApiGLES::BindBuffer(GLuint name, int targetKind)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    // When a buffer is not tied to one target by its use, updates all go through the single target
    // named in the capabilities, which leaves the other bindings undisturbed.
    if (!caps.glesBufferTargetFixedByUse)
        targetKind = caps.glesBufferUpdateTarget;
    const GLenum target = translate.bufferTarget[targetKind];
    if (Cached(m_Buffers[targetKind] == name))
        return target;
    m_Buffers[targetKind] = name;
    gl.glBindBuffer(target, name);
    return target;
}

void ApiGLES::UnbindBuffer(int targetKind)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    // The same redirection as in BindBuffer, so that the binding made there is the one cleared. No
    // record is compared first; the GL call is always made.
    if (!caps.glesBufferTargetFixedByUse)
        targetKind = caps.glesBufferUpdateTarget;
    m_Buffers[targetKind] = 0;
    gl.glBindBuffer(translate.bufferTarget[targetKind], 0);
}

void ApiGLES::BindIndexBuffer(GLuint name)
{
    if (Cached(m_Buffers[kGLESBufferElementArray] == name))
        return;
    m_Buffers[kGLESBufferElementArray] = name;
    gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, name);
    // A changed index buffer raises the three lowest dirty bits (7 is binary 111) for the device.
    // The pointer is optional, and a skipped bind raises nothing.
    if (m_DeviceDirtyBits != nullptr)
        *m_DeviceDirtyBits |= 7u;
}

// Shared by the four indexed targets below. Each passes its own record array, and index must lie
// within that array since it is not checked here.
void ApiGLES::BindIndexedBuffer(GLenum target, GLuint* records, int index, GLuint name)
{
    if (Cached(records[index] == name))
        return;
    records[index] = name;
    gl.glBindBufferBase(target, static_cast<GLuint>(index), name);
}

void ApiGLES::BindUniformBuffer(int index, GLuint name)
{
    BindIndexedBuffer(GL_UNIFORM_BUFFER, m_UniformBuffers, index, name);
}

void ApiGLES::BindTransformFeedbackBuffer(int index, GLuint name)
{
    BindIndexedBuffer(GL_TRANSFORM_FEEDBACK_BUFFER, m_TransformFeedbackBuffers, index, name);
}

void ApiGLES::BindShaderStorageBuffer(int index, GLuint name)
{
    BindIndexedBuffer(GL_SHADER_STORAGE_BUFFER, m_ShaderStorageBuffers, index, name);
}

void ApiGLES::BindAtomicCounterBuffer(int index, GLuint name)
{
    BindIndexedBuffer(GL_ATOMIC_COUNTER_BUFFER, m_AtomicCounterBuffers, index, name);
}

GLuint ApiGLES::CreateBuffer(int targetKind, GLsizeiptr size, const void* data, GLenum usage)
{
    GLuint name = 0;
    gl.glGenBuffers(1, &name);
    // The new buffer stays bound after creation, even where the update methods would unbind it. A
    // null data pointer allocates storage with undefined contents.
    const GLenum target = BindBuffer(name, targetKind);
    gl.glBufferData(target, size, data, usage);
    return name;
}

void ApiGLES::BufferData(GLuint name, int targetKind, GLsizeiptr size, const void* data, GLenum usage)
{
    const GLenum target = BindBuffer(name, targetKind);
    gl.glBufferData(target, size, data, usage);
    if (GetGraphicsCaps().glesUnbindBufferAfterUpdate)
        UnbindBuffer(targetKind);
}

void ApiGLES::BufferSubData(GLuint name, int targetKind, GLintptr offset, GLsizeiptr size, const void* data)
{
    const GLenum target = BindBuffer(name, targetKind);
    gl.glBufferSubData(target, offset, size, data);
    if (GetGraphicsCaps().glesUnbindBufferAfterUpdate)
        UnbindBuffer(targetKind);
}

void* ApiGLES::MapBufferRange(GLuint name, int targetKind, GLintptr offset, GLsizeiptr length, GLbitfield access)
{
    const GLenum target = BindBuffer(name, targetKind);
    void* mapped = gl.glMapBufferRange(target, offset, length, access);
    // A mapping belongs to the buffer object and not to the binding, so the pointer stays valid
    // after the unbind. UnmapBuffer and FlushMappedBufferRange bind the buffer again by name.
    if (GetGraphicsCaps().glesUnbindBufferAfterUpdate)
        UnbindBuffer(targetKind);
    return mapped;
}

void ApiGLES::UnmapBuffer(GLuint name, int targetKind)
{
    const GLenum target = BindBuffer(name, targetKind);
    gl.glUnmapBuffer(target);
    if (GetGraphicsCaps().glesUnbindBufferAfterUpdate)
        UnbindBuffer(targetKind);
}

void ApiGLES::FlushMappedBufferRange(GLuint name, int targetKind, GLintptr offset, GLsizeiptr length)
{
    const GLenum target = BindBuffer(name, targetKind);
    // GL counts this offset from the start of the mapped range, not from the start of the buffer.
    gl.glFlushMappedBufferRange(target, offset, length);
    if (GetGraphicsCaps().glesUnbindBufferAfterUpdate)
        UnbindBuffer(targetKind);
}

void ApiGLES::CopyBufferSubData(GLuint source, GLuint destination, GLintptr sourceOffset, GLintptr destinationOffset,
                                GLsizeiptr size)
{
    BindBuffer(destination, kGLESBufferCopyWrite);
    if (!Cached(m_Buffers[kGLESBufferCopyRead] == source))
    {
        m_Buffers[kGLESBufferCopyRead] = source;
        gl.glBindBuffer(GL_COPY_READ_BUFFER, source);
    }
    gl.glCopyBufferSubData(GL_COPY_READ_BUFFER, GL_COPY_WRITE_BUFFER, sourceOffset, destinationOffset, size);
}

// Zeroes the bytes from offset up to end, where end is a position and not a length. The invalidate
// flag lets the driver discard the old contents of the whole buffer, so data outside the range
// must not be relied on afterwards.
void ApiGLES::ClearBuffer(GLuint name, int targetKind, GLintptr offset, GLintptr end)
{
    void* mapped =
        MapBufferRange(name, targetKind, offset, end - offset, GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT);
    // The length is rounded down to a multiple of 4: offset 16 and end 30 give 14 bytes, of which
    // 12 are cleared. Below 4 bytes nothing is written.
    if (mapped != nullptr && end - offset > 3)
        std::memset(mapped, 0, static_cast<size_t>((end - offset) & ~GLintptr(3)));
    UnmapBuffer(name, targetKind);
}

void ApiGLES::DeleteBuffer(GLuint& name)
{
    if (name == 0 || name == kGLESInvalidName)
        return;
    const GraphicsCaps& caps = GetGraphicsCaps();
    // Clears one binding if it holds the buffer. The record has to go along with the GL binding: a
    // new buffer may receive the same name, and a stale record would make its first bind look
    // redundant. The name is captured by reference, so it must not be overwritten until all
    // unbinding is done.
    auto unbind = [&](int kind, GLenum target)
    {
        if (m_Buffers[kind] != name)
            return;
        m_Buffers[kind] = 0;
        gl.glBindBuffer(target, 0);
    };
    unbind(kGLESBufferArray, GL_ARRAY_BUFFER);
    // Tested here as well as in the lambda, because losing the index buffer must also raise the
    // dirty bits that BindIndexBuffer raises.
    if (m_Buffers[kGLESBufferElementArray] == name)
    {
        unbind(kGLESBufferElementArray, GL_ELEMENT_ARRAY_BUFFER);
        if (m_DeviceDirtyBits != nullptr)
            *m_DeviceDirtyBits |= 7u;
    }
    // These targets are touched only where the device has them, since an unknown target is a GL
    // error.
    if (caps.glesHasCopyBuffer)
    {
        unbind(kGLESBufferCopyRead, GL_COPY_READ_BUFFER);
        unbind(kGLESBufferCopyWrite, GL_COPY_WRITE_BUFFER);
    }
    if (caps.supportsComputeShaders)
        unbind(kGLESBufferDispatchIndirect, GL_DISPATCH_INDIRECT_BUFFER);
    if (caps.glesHasDrawIndirect)
        unbind(kGLESBufferDrawIndirect, GL_DRAW_INDIRECT_BUFFER);
    // Every binding point, whatever the capabilities report: a record may hold the name anyway.
    auto unbindIndexed = [&](GLenum target, GLuint* records, int count)
    {
        for (int i = 0; i < count; ++i)
            if (records[i] == name)
            {
                records[i] = 0;
                gl.glBindBufferBase(target, static_cast<GLuint>(i), 0);
            }
    };
    unbindIndexed(GL_UNIFORM_BUFFER, m_UniformBuffers, kUniformBufferBindings);
    unbindIndexed(GL_TRANSFORM_FEEDBACK_BUFFER, m_TransformFeedbackBuffers, kTransformFeedbackBindings);
    unbindIndexed(GL_SHADER_STORAGE_BUFFER, m_ShaderStorageBuffers, kShaderStorageBindings);
    unbindIndexed(GL_ATOMIC_COUNTER_BUFFER, m_AtomicCounterBuffers, kAtomicCounterBindings);
    gl.glDeleteBuffers(1, &name);
    name = kGLESInvalidName;
}

void ApiGLES::ActiveTexture(int unit)
{
    if (Cached(m_ActiveUnit == unit))
        return;
    m_ActiveUnit = unit;
    gl.glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
}

void ApiGLES::BindTexture(GLuint name, int dimension)
{
    // A negative active unit means none has been recorded yet; unit 0, GL's initial one, is then
    // assumed.
    TextureUnit& unit = m_Units[m_ActiveUnit < 0 ? 0 : m_ActiveUnit];
    if (Cached(unit.texture == name))
        return;
    unit.texture = name;
    // Kept so that DeleteTexture can later unbind from the right target.
    unit.dimension = dimension;
    gl.glBindTexture(translate.textureTarget[dimension], name);
}

void ApiGLES::ActiveTextureAndBind(int unit, GLuint name, int dimension)
{
    ActiveTexture(unit);
    BindTexture(name, dimension);
}

GLuint ApiGLES::GenTexture()
{
    GLuint name = 0;
    gl.glGenTextures(1, &name);
    return name;
}

void ApiGLES::DeleteTexture(GLuint& name)
{
    if (name == 0 || name == kGLESInvalidName)
        return;
    const int previous = m_ActiveUnit;
    // Limited both by what the device offers and by the size of the record array, whichever is
    // smaller.
    const int units =
        GetGraphicsCaps().maxTextureUnits < kTextureUnits ? GetGraphicsCaps().maxTextureUnits : kTextureUnits;
    // Unbinding goes through the active unit, so this loop can move it; the earlier unit is
    // selected again below if one was known.
    for (int unit = 0; unit < units; ++unit)
        if (m_Units[unit].texture == name)
            ActiveTextureAndBind(unit, 0, m_Units[unit].dimension);
    if (previous >= 0)
        ActiveTexture(previous);
    gl.glDeleteTextures(1, &name);
    name = kGLESInvalidName;
}

void ApiGLES::BindSampler(int unit, GLuint sampler)
{
    if (Cached(m_Units[unit].sampler == sampler))
        return;
    m_Units[unit].sampler = sampler;
    // Samplers take the plain unit number, not GL_TEXTURE0 plus the unit, and do not depend on the
    // active unit.
    gl.glBindSampler(static_cast<GLuint>(unit), sampler);
}

void ApiGLES::Enable(int capability)
{
    // The capability is a small index into kGLESCapability that also selects the bit in the
    // record, so it must stay below 32.
    const uint32_t bit = 1u << capability;
    if (Cached((m_EnabledCapabilities & bit) != 0))
        return;
    m_EnabledCapabilities |= bit;
    gl.glEnable(kGLESCapability[capability]);
}

void ApiGLES::Disable(int capability)
{
    const uint32_t bit = 1u << capability;
    if (Cached((m_EnabledCapabilities & bit) == 0))
        return;
    m_EnabledCapabilities &= ~bit;
    gl.glDisable(kGLESCapability[capability]);
}

void ApiGLES::SetCullMode(int mode)
{
    if (Cached(m_CullMode == mode))
        return;
    m_CullMode = mode;
    if (mode == 0)
        Disable(kGLESCapCullFace);
    else if (mode == 1 || mode == 2)
    {
        // Mode 1 culls front faces and mode 2 back faces. The face is chosen before culling is
        // switched on.
        gl.glCullFace(mode == 1 ? GL_FRONT : GL_BACK);
        Enable(kGLESCapCullFace);
    }
}

void ApiGLES::SetWireframe(bool on)
{
    // Without polygon mode support nothing is recorded or sent.
    if (!GetGraphicsCaps().glesHasPolygonMode || Cached(m_Wireframe == on))
        return;
    m_Wireframe = on;
    // GL has a separate polygon offset switch for line mode, so it is turned on and off together
    // with wireframe.
    if (on)
        Enable(kGLESCapPolygonOffsetLine);
    else
        Disable(kGLESCapPolygonOffsetLine);
    gl.glPolygonMode(GL_FRONT_AND_BACK, on ? GL_LINE : GL_FILL);
}

void ApiGLES::SetPatchVertices(int count)
{
    if (Cached(m_PatchVertices == count))
        return;
    m_PatchVertices = count;
    gl.glPatchParameteri(GL_PATCH_VERTICES, count);
}

// States are compared by address, not by content. A state changed in place under the same pointer
// and reference would not be sent again, so it must stay constant once used. A new reference alone
// resends the whole state.
void ApiGLES::SetStencilState(const StencilStateGLES* state, int reference)
{
    // Compared even while the cache is invalid: the reset forgets the record instead.
    if (m_Stencil == state && m_StencilReference == reference)
        return;
    m_Stencil = state;
    m_StencilReference = reference;
    const StencilStateGLES& s = *state;
    if (s.sourceState.stencilEnable != 0)
        Enable(kGLESCapStencilTest);
    else
        Disable(kGLESCapStencilTest);
    const GLuint readMask = s.sourceState.readMask;
    gl.glStencilFuncSeparate(GL_FRONT, s.frontFunc, reference, readMask);
    gl.glStencilOpSeparate(GL_FRONT, s.frontFail, s.frontDepthFail, s.frontPass);
    gl.glStencilFuncSeparate(GL_BACK, s.backFunc, reference, readMask);
    gl.glStencilOpSeparate(GL_BACK, s.backFail, s.backDepthFail, s.backPass);
    // Unlike the calls above, this one sets the write mask for both faces at once.
    gl.glStencilMask(s.sourceState.writeMask);
}

// Clears the buffers named in mask. The colour array is read only when the colour bit is set. GL
// applies the current write masks and scissor to a clear, so these must be right beforehand.
void ApiGLES::Clear(GLbitfield mask, const float color[4], bool alphaOnly, int stencil, float depth)
{
    if (mask == 0)
        return;
    if (alphaOnly)
        gl.glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
    if ((mask & GL_COLOR_BUFFER_BIT) != 0)
        gl.glClearColor(color[0], color[1], color[2], color[3]);
    if ((mask & GL_DEPTH_BUFFER_BIT) != 0)
    {
        if (GetGraphicsCaps().glesHasClearDepthf)
            gl.glClearDepthf(depth);
        else
            gl.glClearDepth(depth);
    }
    if ((mask & GL_STENCIL_BUFFER_BIT) != 0)
        gl.glClearStencil(stencil);
    gl.glClear(mask);
    // All four channels are enabled again, whatever the mask was before, so a caller using a
    // narrower colour mask has to set it anew.
    if (alphaOnly)
        gl.glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

void ApiGLES::DrawArrays(int topology, int first, int count, int instances)
{
    // Without instancing support the instance count is dropped and the geometry is drawn once.
    if (instances > 1 && GetGraphicsCaps().hasInstancing)
        gl.glDrawArraysInstanced(Topology(topology), first, count, instances);
    else
        gl.glDrawArrays(Topology(topology), first, count);
}

// Draws with 16-bit indices from the bound index buffer. The offset is in bytes, so starting at
// the seventh index means 12.
void ApiGLES::DrawElements(int topology, uintptr_t byteOffset, int count, int baseVertex, int instances)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    const GLenum mode = Topology(topology);
    const void* indices = reinterpret_cast<const void*>(byteOffset);
    const bool instanced = instances > 1 && caps.hasInstancing;
    // A base vertex of 0 takes the plain entry points, which need no extra capability; another
    // value reaches GL only where the capability is reported.
    if (baseVertex != 0 && caps.glesHasDrawElementsBaseVertex)
    {
        if (instanced)
            gl.glDrawElementsInstancedBaseVertex(mode, count, GL_UNSIGNED_SHORT, indices, instances, baseVertex);
        else
            gl.glDrawElementsBaseVertex(mode, count, GL_UNSIGNED_SHORT, indices, baseVertex);
    }
    else if (instanced)
        gl.glDrawElementsInstanced(mode, count, GL_UNSIGNED_SHORT, indices, instances);
    else
        gl.glDrawElements(mode, count, GL_UNSIGNED_SHORT, indices);
}

void ApiGLES::DrawArraysIndirect(int topology, GLuint buffer, uintptr_t offset)
{
    // The draw parameters come from this buffer, and the offset passed below is a byte position
    // inside it.
    if (!Cached(m_Buffers[kGLESBufferDrawIndirect] == buffer))
    {
        m_Buffers[kGLESBufferDrawIndirect] = buffer;
        gl.glBindBuffer(GL_DRAW_INDIRECT_BUFFER, buffer);
    }
    gl.glDrawArraysIndirect(Topology(topology), reinterpret_cast<const void*>(offset));
}

void ApiGLES::DrawElementsIndirect(int topology, GLuint buffer, uintptr_t offset)
{
    if (!Cached(m_Buffers[kGLESBufferDrawIndirect] == buffer))
    {
        m_Buffers[kGLESBufferDrawIndirect] = buffer;
        gl.glBindBuffer(GL_DRAW_INDIRECT_BUFFER, buffer);
    }
    // Indices are 16-bit as in DrawElements, and the index buffer must already be bound.
    gl.glDrawElementsIndirect(Topology(topology), GL_UNSIGNED_SHORT, reinterpret_cast<const void*>(offset));
}

void ApiGLES::DispatchComputeIndirect(GLuint buffer, GLintptr offset)
{
    if (!Cached(m_Buffers[kGLESBufferDispatchIndirect] == buffer))
    {
        m_Buffers[kGLESBufferDispatchIndirect] = buffer;
        gl.glBindBuffer(GL_DISPATCH_INDIRECT_BUFFER, buffer);
    }
    gl.glDispatchComputeIndirect(offset);
}

void ApiGLES::DrawCapture(int topology, int count)
{
    // The topology table is used directly because GL_PATCHES is not a valid capture mode. The
    // output buffers must be bound and the program in use before this call.
    gl.glBeginTransformFeedback(kGLESTopology[topology]);
    DrawArrays(topology, 0, count, 1);
    gl.glEndTransformFeedback();
}

// The label entries may be missing although the capability is reported (the loader finds neither
// name on some drivers): then nothing is labelled.
void ApiGLES::ObjectLabel(int kind, GLuint name, GLsizei length, const char* text)
{
    if (!GetGraphicsCaps().glesHasDebugLabels)
        return;
    // The EXT entry is preferred and the core one is used only when it is absent.
    if (gl.glLabelObjectEXT != nullptr)
        gl.glLabelObjectEXT(translate.labelType[kind], name, length, text);
    else if (gl.glObjectLabel != nullptr)
        gl.glObjectLabel(translate.labelType[kind], name, length, text);
}

void ApiGLES::GetObjectLabel(int kind, GLuint name, GLsizei capacity, GLsizei* length, char* text)
{
    // If no label function can be called, length and text stay untouched, so the caller should
    // initialize them.
    if (!GetGraphicsCaps().glesHasDebugLabels)
        return;
    if (gl.glGetObjectLabelEXT != nullptr)
        gl.glGetObjectLabelEXT(translate.labelType[kind], name, capacity, length, text);
    else if (gl.glGetObjectLabel != nullptr)
        gl.glGetObjectLabel(translate.labelType[kind], name, capacity, length, text);
}
