#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "Shims/GPU/GPUObject.h"

class GPUBuffer;
class GPUCommandBuffer;
class GPUCommandQueue;
class GPUComputePipelineState;
class GPURenderPassDescriptor;
class GPURenderPipelineState;
class GPUDepthStencilState;
class GPUSamplerState;
class GPUTexture;

// A drawable of the shell's layer: its texture, and whether a command buffer presented it.
class GPUDrawable : public GPUObject
{
public:
    explicit GPUDrawable(GPUTexture* texture);
    ~GPUDrawable() override;
    GPUTexture* texture() const { return m_Texture; }

private:
    GPUTexture* m_Texture;
};

// Encoders write what they are sent into their command buffer's log, one line a message.
class GPUCommandEncoder : public GPUObject
{
public:
    explicit GPUCommandEncoder(GPUCommandBuffer* buffer) : m_Buffer(buffer) {}
    void endEncoding();
    bool ended() const { return m_Ended; }

protected:
    void Record(std::string_view line);
    GPUCommandBuffer* m_Buffer; // not retained: an encoder never outlives its command buffer
    bool m_Ended = false;
};

class GPURenderCommandEncoder : public GPUCommandEncoder
{
public:
    using GPUCommandEncoder::GPUCommandEncoder;
    void setViewport(double x, double y, double width, double height, double znear, double zfar);
    void setScissorRect(int x, int y, int width, int height);
    void setRenderPipelineState(GPURenderPipelineState* state);
    void setCullMode(int mode);
    void setFrontFacingWinding(int winding);
    void setDepthBias(float bias, float slopeScale, float clamp);
    void setTriangleFillMode(int mode);
    void setDepthStencilState(GPUDepthStencilState* state);
    void setStencilReferenceValue(unsigned value);
    // The bytes are recorded as the floats they hold.
    void setVertexBytes(const void* bytes, size_t length, int index);
    // Buffers are named by their label, or by their length when they have none.
    void setVertexBuffer(GPUBuffer* buffer, size_t offset, int index);
    void setFragmentBuffer(GPUBuffer* buffer, size_t offset, int index);
    void setFragmentTexture(GPUTexture* texture, int index);
    void setFragmentSamplerState(GPUSamplerState* sampler, int index);
    void setVertexTexture(GPUTexture* texture, int index);
    void setVertexSamplerState(GPUSamplerState* sampler, int index);
    void drawPrimitives(int primitive, int vertexStart, int vertexCount);
    void drawPrimitives(int primitive, int vertexStart, int vertexCount, int instanceCount);
    void drawIndexedPrimitives(int primitive, int indexCount, int indexType, GPUBuffer* indexBuffer,
                               size_t indexOffset);
    void drawIndexedPrimitives(int primitive, int indexCount, int indexType, GPUBuffer* indexBuffer, size_t indexOffset,
                               int instanceCount);
    // Indirect draws: the arguments are read from the buffer on the GPU, so only the buffer and offset are recorded.
    void drawPrimitives(int primitive, GPUBuffer* indirectBuffer, size_t indirectOffset);
    void drawIndexedPrimitives(int primitive, int indexType, GPUBuffer* indexBuffer, size_t indexOffset,
                               GPUBuffer* indirectBuffer, size_t indirectOffset);
};

class GPUParallelRenderCommandEncoder : public GPUCommandEncoder
{
public:
    using GPUCommandEncoder::GPUCommandEncoder;
};

class GPUBlitCommandEncoder : public GPUCommandEncoder
{
public:
    using GPUCommandEncoder::GPUCommandEncoder;
    void generateMipmapsForTexture(GPUTexture* texture);
    // Copies a region of (x, y, width, height) pixels, rows top first, between textures of one format.
    void copyFromTexture(GPUTexture* source, int sourceSlice, int sourceLevel, int x, int y, int width, int height,
                         GPUTexture* destination, int destinationSlice, int destinationLevel, int destinationX,
                         int destinationY);
    // Bytes between buffers, copied when the command buffer is committed.
    void copyFromBuffer(GPUBuffer* source, size_t sourceOffset, GPUBuffer* destination, size_t destinationOffset,
                        size_t size);
};

class GPUComputeCommandEncoder : public GPUCommandEncoder
{
public:
    using GPUCommandEncoder::GPUCommandEncoder;
    void setBuffer(GPUBuffer* buffer, size_t offset, int index);
    void setTexture(GPUTexture* texture, int index);
    void setSamplerState(GPUSamplerState* sampler, int index);
    void setComputePipelineState(GPUComputePipelineState* state);
    // Dispatches are recorded (by groups and threads per group), never run.
    void dispatchThreadgroups(unsigned groupsX, unsigned groupsY, unsigned groupsZ, unsigned threadsX,
                              unsigned threadsY, unsigned threadsZ);
};

enum GPUCommandBufferStatus : int
{
    kGPUCommandBufferNotEnqueued = 0,
    kGPUCommandBufferEnqueued = 1,
    kGPUCommandBufferCommitted = 2,
    kGPUCommandBufferCompleted = 4,
};

// A command buffer records what its encoders send. Committing performs the CPU part (load-action
// clears, resolves of sample 0, mipmaps) in order; completion then runs the handlers, at once or when
// the queue's test control releases it.
class GPUCommandBuffer : public GPUObject
{
public:
    using CompletedHandler = std::function<void(GPUCommandBuffer*)>;

    explicit GPUCommandBuffer(GPUCommandQueue* queue);
    ~GPUCommandBuffer() override;

    void enqueue();
    void commit();
    void waitUntilCompleted();
    void addCompletedHandler(CompletedHandler handler);
    void presentDrawable(GPUDrawable* drawable);
    int status() const;

    // Encoders are returned autoreleased, as the API does.
    GPURenderCommandEncoder* renderCommandEncoderWithDescriptor(GPURenderPassDescriptor* descriptor);
    GPUParallelRenderCommandEncoder* parallelRenderCommandEncoderWithDescriptor(GPURenderPassDescriptor* descriptor);
    GPUBlitCommandEncoder* blitCommandEncoder();
    GPUComputeCommandEncoder* computeCommandEncoder();

    // For tests: the recorded messages, and the drawables presented.
    const std::vector<std::string>& log() const { return m_Log; }
    const std::vector<GPUDrawable*>& presentedDrawables() const { return m_Presented; }

private:
    friend class GPUCommandEncoder;
    friend class GPUBlitCommandEncoder;
    friend class GPUCommandQueue;
    // One CPU step of the commit: a pass's loads and stores, or a mipmap chain.
    struct Copy
    {
        GPUTexture* source = nullptr; // retained
        GPUTexture* destination = nullptr;
        int sourceSlice = 0, sourceLevel = 0, x = 0, y = 0, width = 0, height = 0, destinationSlice = 0,
            destinationLevel = 0, destinationX = 0, destinationY = 0;
    };
    struct BufferCopy
    {
        GPUBuffer* source = nullptr; // retained
        GPUBuffer* destination = nullptr;
        size_t sourceOffset = 0, destinationOffset = 0, size = 0;
    };
    struct Operation
    {
        GPURenderPassDescriptor* pass = nullptr; // retained
        GPUTexture* mipmaps = nullptr;           // retained
        Copy copy;
        BufferCopy bufferCopy;
    };
    void Perform();
    void Complete();

    GPUCommandQueue* m_Queue;
    std::vector<std::string> m_Log;
    std::vector<Operation> m_Operations;
    std::vector<GPUDrawable*> m_Presented; // retained
    std::vector<CompletedHandler> m_Handlers;
    mutable std::mutex m_Mutex;
    std::condition_variable m_Completed;
    int m_Status = kGPUCommandBufferNotEnqueued;
};

// The queue also holds the test control of completion: immediate (the default) or held until released.
class GPUCommandQueue : public GPUObject
{
public:
    ~GPUCommandQueue() override;

    // Autoreleased.
    GPUCommandBuffer* commandBuffer();

    void SetHoldsCompletions(bool hold);
    // Completes up to `count` held command buffers, oldest first, on the calling thread; returns how many.
    int ReleaseHeldCompletions(int count);
    int HeldCount() const;
    int CommittedCount() const;
    // The newest committed command buffer (not retained), for tests that read its log.
    GPUCommandBuffer* LastCommitted() const;

private:
    friend class GPUCommandBuffer;
    void Committed(GPUCommandBuffer* buffer);

    mutable std::mutex m_Mutex;
    bool m_Hold = false;
    std::deque<GPUCommandBuffer*> m_Held; // retained
    GPUCommandBuffer* m_Last = nullptr;   // retained
    int m_Committed = 0;
};
