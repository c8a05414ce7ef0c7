/*
 * Records GPU calls as lines of text and carries out on the CPU the part of the work that moves
 * pixels or bytes: clears, resolves, copies and mipmaps. Encoders append their lines to the
 * command buffer's log, while render passes and blits also leave an operation that holds
 * references to its objects. Draws, dispatches and state changes are only logged. On commit the
 * buffer performs its operations in encoding order and passes itself to the queue, which completes
 * it at once or holds it until asked. Completion runs the handlers first and then wakes waiters.
 */
#include "Shims/GPU/GPUCommands.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "Shims/GPU/GPUDescriptors.h"
#include "Shims/GPU/GPUResources.h"

namespace
{
// Builds one log line. Text beyond 255 characters is cut by snprintf. The values travel through C
// varargs, so strings must be passed as c_str(); a temporary string behind such a pointer lives
// until the whole call expression ends.
std::string Format(const char* format, auto... values)
{
    char text[256];
    std::snprintf(text, sizeof(text), format, values...);
    return text;
}

// Clamps before scaling, so 1.2 gives 255 and -1 gives 0. Halves round away from zero: 0.5 × 255 =
// 127.5 becomes 128. A NaN ends up as 0, because fmax returns its other operand.
uint8_t UnitToByte(double value)
{
    return static_cast<uint8_t>(std::lround(std::fmin(std::fmax(value, 0.0), 1.0) * 255.0));
}

// One pixel of the clear value in the texture's format.
bool ClearPixel(const GPURenderPassAttachmentDescriptor& attachment, uint8_t (&pixel)[16])
{
    // The attachment must have a texture; PerformAttachment checks that before calling.
    const int format = attachment.texture()->pixelFormat();
    const GPUClearColor& c = attachment.clearColor;
    // Sixteen bytes fit the largest format here, four 32-bit floats. Formats that use fewer bytes
    // leave the rest zero.
    std::memset(pixel, 0, sizeof(pixel));
    switch (format)
    {
    case kGPUPixelFormatRGBA8Unorm:
    case kGPUPixelFormatRGBA8Unorm_sRGB:
        pixel[0] = UnitToByte(c.red), pixel[1] = UnitToByte(c.green), pixel[2] = UnitToByte(c.blue),
        pixel[3] = UnitToByte(c.alpha);
        return true;
    case kGPUPixelFormatBGRA8Unorm:
        // Same conversion with red and blue swapped in memory: opaque red becomes 0, 0, 255, 255.
        pixel[0] = UnitToByte(c.blue), pixel[1] = UnitToByte(c.green), pixel[2] = UnitToByte(c.red),
        pixel[3] = UnitToByte(c.alpha);
        return true;
    case kGPUPixelFormatRGBA32Float:
    {
        // Float channels are stored unclamped, so values above 1 or below 0 survive the clear.
        const float values[4] = {float(c.red), float(c.green), float(c.blue), float(c.alpha)};
        std::memcpy(pixel, values, sizeof(values));
        return true;
    }
    case kGPUPixelFormatDepth32Float:
    {
        const float depth = float(attachment.clearDepth);
        std::memcpy(pixel, &depth, sizeof(depth));
        return true;
    }
    case kGPUPixelFormatStencil8:
        // The cast keeps the low eight bits of the clear value.
        pixel[0] = static_cast<uint8_t>(attachment.clearStencil);
        return true;
    case kGPUPixelFormatDepth32Float_Stencil8:
    {
        // A combined texture keeps depth in the first four bytes and stencil in the fifth; the pass
        // clears both from the depth attachment's values and the stencil attachment's.
        const float depth = float(attachment.clearDepth);
        std::memcpy(pixel, &depth, sizeof(depth));
        pixel[4] = static_cast<uint8_t>(attachment.clearStencil);
        return true;
    }
    default:
        // For other formats the caller skips the fill, and the texture keeps its contents.
        return false;
    }
}

// Applies what a render pass does to one attachment without drawing anything: the clear at its
// start, then the resolve at its end. The clear has to come first so that the resolve target
// receives the cleared pixels. An attachment without a texture is skipped.
void PerformAttachment(const GPURenderPassAttachmentDescriptor& attachment)
{
    GPUTexture* texture = attachment.texture();
    if (texture == nullptr)
        return;
    // A 3D texture is addressed by depth plane, the other types by array slice.
    const int slice = texture->textureType() == kGPUTextureType3D ? attachment.depthPlane : attachment.slice;
    uint8_t pixel[16];
    if (attachment.loadAction == kGPULoadActionClear && ClearPixel(attachment, pixel))
        texture->fill(attachment.level, slice, pixel);
    GPUTexture* resolve = attachment.resolveTexture();
    // The resolve is a plain copy of the pixels, with no averaging of samples, so it needs the
    // same format, width and height on both sides. A target that differs is left untouched.
    if (attachment.storeAction == kGPUStoreActionMultisampleResolve && resolve != nullptr &&
        resolve->pixelFormat() == texture->pixelFormat() && resolve->width() == texture->width() &&
        resolve->height() == texture->height())
    {
        // Rows are packed without padding: a 4 × 4 texture with four bytes per pixel needs rows of
        // 16 bytes and a buffer of 64.
        const size_t rowBytes = GPUPixelFormatSize(texture->pixelFormat()) * texture->width();
        std::vector<uint8_t> rows(rowBytes * texture->height());
        texture->getBytes(rows.data(), rowBytes, 0, 0, texture->width(), texture->height(), attachment.level, slice);
        resolve->replaceRegion(0, 0, texture->width(), texture->height(), attachment.level, slice, rows.data(),
                               rowBytes);
    }
}

// A texture by its label, or by its size when it has none; a sampler state by its label.
std::string TextureName(const GPUTexture* texture)
{
    if (texture != nullptr && !texture->label().empty())
        return texture->label();
    // A null texture reads as 0x0, so a cleared binding still gets its line in the log.
    return Format("%dx%d", texture != nullptr ? texture->width() : 0, texture != nullptr ? texture->height() : 0);
}

std::string SamplerName(const GPUSamplerState* sampler)
{
    return sampler != nullptr ? sampler->label : "nil";
}

std::string BufferName(const GPUBuffer* buffer)
{
    if (buffer != nullptr && !buffer->label().empty())
        return buffer->label();
    // An unlabelled buffer is told apart by its length only; a null one reads as 0 bytes.
    return Format("%zu bytes", buffer != nullptr ? buffer->length() : 0);
}
} // namespace

// Holds one reference to the texture for the drawable's whole life, given back in the destructor.
GPUDrawable::GPUDrawable(GPUTexture* texture) : m_Texture(GPURetain(texture)) {}

GPUDrawable::~GPUDrawable()
{
    GPURelease(m_Texture);
}

void GPUCommandEncoder::endEncoding()
{
    m_Ended = true;
    Record("endEncoding");
}

// The view may point at a temporary string from Format. That is enough because the log entry is
// built as its own string before the call returns.
void GPUCommandEncoder::Record(std::string_view line)
{
    // Made in place: a line moved in from a temporary trips a false out-of-bounds warning of some compilers.
    m_Buffer->m_Log.emplace_back(line);
}

void GPURenderCommandEncoder::setViewport(double x, double y, double width, double height, double znear, double zfar)
{
    // The %g format drops trailing zeros and keeps six significant digits, so a 640 by 480
    // viewport logs as setViewport(0, 0, 640, 480, 0, 1).
    Record(Format("setViewport(%g, %g, %g, %g, %g, %g)", x, y, width, height, znear, zfar));
}

void GPURenderCommandEncoder::setScissorRect(int x, int y, int width, int height)
{
    Record(Format("setScissorRect(%d, %d, %d, %d)", x, y, width, height));
}

void GPURenderCommandEncoder::setRenderPipelineState(GPURenderPipelineState* state)
{
    // A null state is logged as nil instead of being dereferenced, as in the other setters that
    // take a state object.
    Record(Format("setRenderPipelineState(%s)", state != nullptr ? state->label().c_str() : "nil"));
}

void GPURenderCommandEncoder::setCullMode(int mode)
{
    Record(Format("setCullMode(%d)", mode));
}

void GPURenderCommandEncoder::setFrontFacingWinding(int winding)
{
    Record(Format("setFrontFacingWinding(%d)", winding));
}

void GPURenderCommandEncoder::setDepthBias(float bias, float slopeScale, float clamp)
{
    Record(Format("setDepthBias(%g, %g, %g)", bias, slopeScale, clamp));
}

void GPURenderCommandEncoder::setTriangleFillMode(int mode)
{
    Record(Format("setTriangleFillMode(%d)", mode));
}

void GPURenderCommandEncoder::setDepthStencilState(GPUDepthStencilState* state)
{
    Record(Format("setDepthStencilState(%s)", state != nullptr ? state->label.c_str() : "nil"));
}

void GPURenderCommandEncoder::setStencilReferenceValue(unsigned value)
{
    Record(Format("setStencilReferenceValue(%u)", value));
}

// Logs the bytes as floats, whatever they stand for. The values 1 and 0.5 at index 2 give
// setVertexBytes(1 0.5, 2). Only the text is kept, so the caller's memory may go away after the
// call.
void GPURenderCommandEncoder::setVertexBytes(const void* bytes, size_t length, int index)
{
    std::string line = "setVertexBytes(";
    // Stops at the last whole float: with a length of 10, two floats are logged and the last two
    // bytes are left out. The line grows piece by piece, so the length limit in Format applies to
    // single values and not to the whole line.
    for (size_t offset = 0; offset + sizeof(float) <= length; offset += sizeof(float))
    {
        float value;
        // Copied bytewise because the caller's pointer need not be aligned for a float.
        std::memcpy(&value, static_cast<const uint8_t*>(bytes) + offset, sizeof(value));
        line += Format(offset == 0 ? "%g" : " %g", value);
    }
    Record(line + Format(", %d)", index));
}

// Only the buffer's name goes into the log. No reference is taken and no contents are read, which
// holds for the other binding calls as well.
void GPURenderCommandEncoder::setVertexBuffer(GPUBuffer* buffer, size_t offset, int index)
{
    Record(Format("setVertexBuffer(%s, %zu, %d)", BufferName(buffer).c_str(), offset, index));
}

void GPURenderCommandEncoder::setFragmentBuffer(GPUBuffer* buffer, size_t offset, int index)
{
    Record(Format("setFragmentBuffer(%s, %zu, %d)", BufferName(buffer).c_str(), offset, index));
}

void GPUComputeCommandEncoder::setBuffer(GPUBuffer* buffer, size_t offset, int index)
{
    Record(Format("setBuffer(%s, %zu, %d)", BufferName(buffer).c_str(), offset, index));
}

void GPUComputeCommandEncoder::setComputePipelineState(GPUComputePipelineState* state)
{
    // Compute pipelines are named by their function, unlike render pipelines, which use their
    // label.
    Record(Format("setComputePipelineState(%s)", state != nullptr ? state->functionName().c_str() : "nil"));
}

void GPUComputeCommandEncoder::dispatchThreadgroups(unsigned groupsX, unsigned groupsY, unsigned groupsZ,
                                                    unsigned threadsX, unsigned threadsY, unsigned threadsZ)
{
    // The first three numbers are the group counts, the last three the threads in a group. Nothing
    // is executed, so buffers and textures bound for the dispatch stay as they are.
    Record(Format("dispatchThreadgroups(%u, %u, %u, %u, %u, %u)", groupsX, groupsY, groupsZ, threadsX, threadsY,
                  threadsZ));
}

void GPURenderCommandEncoder::setFragmentTexture(GPUTexture* texture, int index)
{
    Record(Format("setFragmentTexture(%s, %d)", TextureName(texture).c_str(), index));
}

void GPURenderCommandEncoder::setFragmentSamplerState(GPUSamplerState* sampler, int index)
{
    Record(Format("setFragmentSamplerState(%s, %d)", SamplerName(sampler).c_str(), index));
}

void GPURenderCommandEncoder::setVertexTexture(GPUTexture* texture, int index)
{
    Record(Format("setVertexTexture(%s, %d)", TextureName(texture).c_str(), index));
}

void GPURenderCommandEncoder::setVertexSamplerState(GPUSamplerState* sampler, int index)
{
    Record(Format("setVertexSamplerState(%s, %d)", SamplerName(sampler).c_str(), index));
}

void GPUComputeCommandEncoder::setTexture(GPUTexture* texture, int index)
{
    Record(Format("setTexture(%s, %d)", TextureName(texture).c_str(), index));
}

void GPUComputeCommandEncoder::setSamplerState(GPUSamplerState* sampler, int index)
{
    Record(Format("setSamplerState(%s, %d)", SamplerName(sampler).c_str(), index));
}

void GPURenderCommandEncoder::drawPrimitives(int primitive, int vertexStart, int vertexCount)
{
    Record(Format("drawPrimitives(%d, %d, %d)", primitive, vertexStart, vertexCount));
}

// Logged under the same name as the call without instances; the fourth number is what tells them
// apart.
void GPURenderCommandEncoder::drawPrimitives(int primitive, int vertexStart, int vertexCount, int instanceCount)
{
    Record(Format("drawPrimitives(%d, %d, %d, %d)", primitive, vertexStart, vertexCount, instanceCount));
}

void GPURenderCommandEncoder::drawIndexedPrimitives(int primitive, int indexCount, int indexType,
                                                    GPUBuffer* indexBuffer, size_t indexOffset)
{
    Record(Format("drawIndexedPrimitives(%d, %d, %d, %s, %zu)", primitive, indexCount, indexType,
                  BufferName(indexBuffer).c_str(), indexOffset));
}

void GPURenderCommandEncoder::drawIndexedPrimitives(int primitive, int indexCount, int indexType,
                                                    GPUBuffer* indexBuffer, size_t indexOffset, int instanceCount)
{
    Record(Format("drawIndexedPrimitives(%d, %d, %d, %s, %zu, %d)", primitive, indexCount, indexType,
                  BufferName(indexBuffer).c_str(), indexOffset, instanceCount));
}

// The log name gets an Indirect suffix that the method itself lacks, so this overload can be
// recognised. The arguments in the indirect buffer are not read.
void GPURenderCommandEncoder::drawPrimitives(int primitive, GPUBuffer* indirectBuffer, size_t indirectOffset)
{
    Record(
        Format("drawPrimitivesIndirect(%d, %s, %zu)", primitive, BufferName(indirectBuffer).c_str(), indirectOffset));
}

void GPURenderCommandEncoder::drawIndexedPrimitives(int primitive, int indexType, GPUBuffer* indexBuffer,
                                                    size_t indexOffset, GPUBuffer* indirectBuffer,
                                                    size_t indirectOffset)
{
    // No index count appears, since it would come from the indirect buffer. The first buffer and
    // offset are the indices, the second pair the indirect arguments.
    Record(Format("drawIndexedPrimitivesIndirect(%d, %d, %s, %zu, %s, %zu)", primitive, indexType,
                  BufferName(indexBuffer).c_str(), indexOffset, BufferName(indirectBuffer).c_str(), indirectOffset));
}

void GPUBlitCommandEncoder::generateMipmapsForTexture(GPUTexture* texture)
{
    Record("generateMipmapsForTexture");
    // The mipmaps are made at commit, so they reflect copies and clears encoded earlier in the
    // same buffer. The reference keeps the texture alive until the command buffer is destroyed.
    m_Buffer->m_Operations.push_back({nullptr, GPURetain(texture), {}, {}});
}

void GPUBlitCommandEncoder::copyFromTexture(GPUTexture* source, int sourceSlice, int sourceLevel, int x, int y,
                                            int width, int height, GPUTexture* destination, int destinationSlice,
                                            int destinationLevel, int destinationX, int destinationY)
{
    // The line shows only the source rectangle. Slices, levels and the destination origin are kept
    // in the operation alone.
    Record(Format("copyFromTexture(%d, %d, %d, %d)", x, y, width, height));
    GPUCommandBuffer::Operation operation;
    // Nothing is copied yet: the pixels are read at commit, so changes made to the source until
    // then are included. Both references are given back by the command buffer's destructor.
    operation.copy = {GPURetain(source), GPURetain(destination), sourceSlice,  sourceLevel, x, y, width, height,
                      destinationSlice,  destinationLevel,       destinationX, destinationY};
    m_Buffer->m_Operations.push_back(operation);
}

// Offsets and size are logged as given and checked only when the operation is performed, so a copy
// outside its buffers still appears in the log.
void GPUBlitCommandEncoder::copyFromBuffer(GPUBuffer* source, size_t sourceOffset, GPUBuffer* destination,
                                           size_t destinationOffset, size_t size)
{
    Record(Format("copyFromBuffer(%s, %zu, %s, %zu, %zu)", BufferName(source).c_str(), sourceOffset,
                  BufferName(destination).c_str(), destinationOffset, size));
    GPUCommandBuffer::Operation operation;
    operation.bufferCopy = {GPURetain(source), GPURetain(destination), sourceOffset, destinationOffset, size};
    m_Buffer->m_Operations.push_back(operation);
}

// An uncommitted buffer keeps its queue alive; commit gives this reference up.
GPUCommandBuffer::GPUCommandBuffer(GPUCommandQueue* queue) : m_Queue(GPURetain(queue)) {}

// Gives back what the operations and presented drawables hold. An operation fills only the fields
// of its own kind, so most of these calls get null. The queue is null too once the buffer was
// committed.
GPUCommandBuffer::~GPUCommandBuffer()
{
    for (Operation& operation : m_Operations)
    {
        GPURelease(operation.pass);
        GPURelease(operation.mipmaps);
        GPURelease(operation.copy.source);
        GPURelease(operation.copy.destination);
        GPURelease(operation.bufferCopy.source);
        GPURelease(operation.bufferCopy.destination);
    }
    for (GPUDrawable*& drawable : m_Presented)
        GPURelease(drawable);
    GPURelease(m_Queue);
}

void GPUCommandBuffer::enqueue()
{
    std::lock_guard lock(m_Mutex);
    // Moves forward only: a call after commit does not set the status back.
    if (m_Status == kGPUCommandBufferNotEnqueued)
        m_Status = kGPUCommandBufferEnqueued;
}

int GPUCommandBuffer::status() const
{
    std::lock_guard lock(m_Mutex);
    return m_Status;
}

// Handlers must be added before commit. When the queue does not hold completions, commit itself
// runs and clears the list, and a later handler would find nothing left to call it.
void GPUCommandBuffer::addCompletedHandler(CompletedHandler handler)
{
    m_Handlers.push_back(std::move(handler));
}

void GPUCommandBuffer::presentDrawable(GPUDrawable* drawable)
{
    m_Log.emplace_back("presentDrawable");
    // Presenting has no effect beyond the log line and the reference, which lasts until the
    // command buffer is destroyed.
    m_Presented.push_back(GPURetain(drawable));
}

GPURenderCommandEncoder* GPUCommandBuffer::renderCommandEncoderWithDescriptor(GPURenderPassDescriptor* descriptor)
{
    m_Log.emplace_back("renderCommandEncoderWithDescriptor");
    // The descriptor is retained, not copied, and read at commit. Changes made to it after this
    // call therefore still affect the clears and resolves.
    m_Operations.push_back({GPURetain(descriptor), nullptr, {}, {}});
    // The caller gets an autoreleased encoder and must retain it to keep it beyond the current
    // pool.
    return static_cast<GPURenderCommandEncoder*>((new GPURenderCommandEncoder(this))->autorelease());
}

GPUParallelRenderCommandEncoder*
GPUCommandBuffer::parallelRenderCommandEncoderWithDescriptor(GPURenderPassDescriptor* descriptor)
{
    m_Log.emplace_back("parallelRenderCommandEncoderWithDescriptor");
    // Queues the same operation as a plain render encoder, so the clears and resolves of both
    // kinds of pass behave alike.
    m_Operations.push_back({GPURetain(descriptor), nullptr, {}, {}});
    return static_cast<GPUParallelRenderCommandEncoder*>((new GPUParallelRenderCommandEncoder(this))->autorelease());
}

GPUBlitCommandEncoder* GPUCommandBuffer::blitCommandEncoder()
{
    // Adds no operation itself; the blit encoder's methods append theirs as they are called.
    m_Log.emplace_back("blitCommandEncoder");
    return static_cast<GPUBlitCommandEncoder*>((new GPUBlitCommandEncoder(this))->autorelease());
}

GPUComputeCommandEncoder* GPUCommandBuffer::computeCommandEncoder()
{
    // No operation follows from a compute encoder, so its calls leave only log lines.
    m_Log.emplace_back("computeCommandEncoder");
    return static_cast<GPUComputeCommandEncoder*>((new GPUComputeCommandEncoder(this))->autorelease());
}

// Works through the operations in the order they were encoded, so a copy after a pass sees the
// pixels that pass cleared.
void GPUCommandBuffer::Perform()
{
    for (const Operation& operation : m_Operations)
    {
        if (operation.mipmaps != nullptr)
            operation.mipmaps->generateMipmaps();
        const BufferCopy& bytes = operation.bufferCopy;
        // A copy reaching past either buffer is skipped whole, not shortened: from offset 8 of a
        // 16-byte source, 8 bytes pass and 9 do not. memmove is needed because source and
        // destination may be the same buffer with overlapping ranges.
        if (bytes.source != nullptr && bytes.destination != nullptr &&
            bytes.sourceOffset + bytes.size <= bytes.source->length() &&
            bytes.destinationOffset + bytes.size <= bytes.destination->length())
            std::memmove(static_cast<uint8_t*>(bytes.destination->contents()) + bytes.destinationOffset,
                         static_cast<const uint8_t*>(bytes.source->contents()) + bytes.sourceOffset, bytes.size);
        const Copy& copy = operation.copy;
        // Bytes are moved without conversion, so textures of different formats are not copied.
        if (copy.source != nullptr && copy.destination != nullptr &&
            copy.source->pixelFormat() == copy.destination->pixelFormat())
        {
            const size_t rowBytes = GPUPixelFormatSize(copy.source->pixelFormat()) * copy.width;
            // The rectangle is read completely before anything is written, which keeps a copy
            // within one texture correct when the regions overlap.
            std::vector<uint8_t> rows(rowBytes * copy.height);
            copy.source->getBytes(rows.data(), rowBytes, copy.x, copy.y, copy.width, copy.height, copy.sourceLevel,
                                  copy.sourceSlice);
            copy.destination->replaceRegion(copy.destinationX, copy.destinationY, copy.width, copy.height,
                                            copy.destinationLevel, copy.destinationSlice, rows.data(), rowBytes);
        }
        if (operation.pass == nullptr)
            continue;
        for (int i = 0; i < kGPUMaxColorAttachments; ++i)
            PerformAttachment(*operation.pass->colorAttachment(i));
        PerformAttachment(*operation.pass->depthAttachment());
        // A combined depth and stencil texture is attached twice but performed once. A second fill
        // would write whole pixels again and replace the depth just cleared.
        if (operation.pass->stencilAttachment()->texture() != operation.pass->depthAttachment()->texture())
            PerformAttachment(*operation.pass->stencilAttachment());
    }
}

void GPUCommandBuffer::commit()
{
    {
        // The lock covers only the status change. Complete, which may run further down in this
        // same call, takes the same mutex and would block if it were still held.
        std::lock_guard lock(m_Mutex);
        m_Status = kGPUCommandBufferCommitted;
    }
    m_Log.emplace_back("commit");
    Perform();
    // The queue keeps its newest committed buffer: holding the queue past the commit would make a cycle.
    GPUCommandQueue* queue = m_Queue;
    // The local pointer takes over the buffer's reference, so the queue stays alive during
    // Committed.
    m_Queue = nullptr;
    if (queue == nullptr)
        return;
    queue->Committed(this);
    // This must stay the last step. It can destroy the queue, which then drops its own references
    // to this buffer, so no member may be used afterwards.
    queue->release();
}

// Called without the lock held, so a handler may ask for the status, which still reads committed
// at that point. A handler that waits for this same buffer would block forever, because the status
// changes only after the handlers return.
void GPUCommandBuffer::Complete()
{
    // Handlers run before waiters wake, as on the device: a wait returns after the handler ran.
    for (CompletedHandler& handler : m_Handlers)
        handler(this);
    // Destroys the handlers along with whatever they captured.
    m_Handlers.clear();
    std::lock_guard lock(m_Mutex);
    m_Status = kGPUCommandBufferCompleted;
    m_Completed.notify_all();
}

void GPUCommandBuffer::waitUntilCompleted()
{
    std::unique_lock lock(m_Mutex);
    // Returns at once for a buffer that has already completed. For a held one it blocks until
    // another thread releases it, so a thread that must do the releasing itself cannot wait first.
    m_Completed.wait(lock, [this] { return m_Status == kGPUCommandBufferCompleted; });
}

// Runs only when no uncommitted buffer is left, since each of those holds a reference to its
// queue. Held buffers gave theirs up at commit and can still be waiting here.
GPUCommandQueue::~GPUCommandQueue()
{
    // Committed work does not die with its queue: what was held completes, so its waiters return.
    ReleaseHeldCompletions(INT_MAX);
    GPURelease(m_Last);
}

GPUCommandBuffer* GPUCommandQueue::commandBuffer()
{
    // The autoreleased buffer belongs to the caller's pool until commit, when the queue takes a
    // reference of its own.
    return static_cast<GPUCommandBuffer*>((new GPUCommandBuffer(this))->autorelease());
}

void GPUCommandQueue::Committed(GPUCommandBuffer* buffer)
{
    bool hold;
    {
        std::lock_guard lock(m_Mutex);
        ++m_Committed;
        // Retained before the old one is released, so the buffer survives even if it is already
        // the last one.
        GPURetain(buffer);
        GPURelease(m_Last);
        m_Last = buffer;
        hold = m_Hold;
        // A held buffer gets a second reference, because a later commit replaces m_Last while this
        // one is still waiting.
        if (hold)
            m_Held.push_back(GPURetain(buffer));
    }
    // Runs after the lock is dropped, since handlers may call back into the queue, for instance
    // for its counts.
    if (!hold)
        buffer->Complete();
}

void GPUCommandQueue::SetHoldsCompletions(bool hold)
{
    std::lock_guard lock(m_Mutex);
    // Applies to later commits only. Buffers already held stay held when this is switched off.
    m_Hold = hold;
}

// Completes up to count held buffers, oldest first, and returns how many it did: asked for 5 with
// 2 held, it returns 2. A count of zero or less releases none.
int GPUCommandQueue::ReleaseHeldCompletions(int count)
{
    int released = 0;
    for (; released < count; ++released)
    {
        GPUCommandBuffer* buffer = nullptr;
        {
            // Locked once per buffer and only to take it off the list, so the handlers run by
            // Complete may use the queue, and other threads can commit in between.
            std::lock_guard lock(m_Mutex);
            if (m_Held.empty())
                break;
            buffer = m_Held.front();
            m_Held.pop_front();
        }
        buffer->Complete();
        // The list's reference is given back only after Complete, which still works on the
        // buffer's members.
        buffer->release();
    }
    return released;
}

int GPUCommandQueue::HeldCount() const
{
    std::lock_guard lock(m_Mutex);
    return static_cast<int>(m_Held.size());
}

int GPUCommandQueue::CommittedCount() const
{
    std::lock_guard lock(m_Mutex);
    // Counts buffers at commit, so those still held are included.
    return m_Committed;
}

GPUCommandBuffer* GPUCommandQueue::LastCommitted() const
{
    std::lock_guard lock(m_Mutex);
    // No reference is added for the caller. The next commit may release the buffer, so whoever
    // needs it longer must retain it.
    return m_Last;
}
