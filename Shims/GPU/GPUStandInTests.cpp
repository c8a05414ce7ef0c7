/*
 * Exercises a GPU object model on the CPU: reference counts and autorelease pools, descriptor
 * classes looked up by name, shader source compilation, and the work a command buffer carries out
 * at commit. Tests that encode work go from device to queue to command buffer to encoder, call
 * endEncoding before any commit, and then compare memory or the buffer's log with expected values.
 * Objects obtained from new... calls are released by hand. Command buffers and encoders are not,
 * unless the test retained them first, so a pool has to be open before they are requested.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "Shims/GPU/GPUCommands.h"
#include "Shims/GPU/GPUDescriptors.h"
#include "Shims/GPU/GPUDevice.h"
#include "Shims/GPU/GPUResources.h"

namespace
{
// Reports its own destruction through an int owned by the test, so the count can still be read
// once the object is gone. The int must outlive the object.
struct Counted : GPUObject
{
    explicit Counted(int& destroyed) : destroyed(destroyed) {}
    ~Counted() override { ++destroyed; }
    int& destroyed;
};

// Returns a texture the caller must release. Asking for more than one sample also switches the
// texture type to multisample, so the two settings cannot disagree.
GPUTexture* MakeTexture(GPUDevice& device, int format, int width, int height, int samples = 1)
{
    GPUTextureDescriptor descriptor;
    descriptor.pixelFormat = format;
    descriptor.width = width;
    descriptor.height = height;
    descriptor.sampleCount = samples;
    descriptor.textureType = samples > 1 ? kGPUTextureType2DMultisample : kGPUTextureType2D;
    return device.newTextureWithDescriptor(&descriptor);
}
} // namespace

TEST(GPUStandIn, NestedPoolsReleaseOnlyTheirOwnObjects)
{
    // Declared ahead of the pools because locals are destroyed in reverse order: when outer drains
    // it destroys kept, whose destructor still writes to this int.
    int destroyed = 0;
    GPUAutoreleasePool outer;
    Counted* kept = new Counted(destroyed);
    kept->autorelease();
    {
        // From here autoreleased objects go to this innermost pool. At its closing brace the
        // unnamed object drops from 1 reference to 0 and dies, while kept drops from 2 to 1 and
        // lives on, since its first reference belongs to outer.
        GPUAutoreleasePool inner;
        (new Counted(destroyed))->autorelease();
        GPURetainAutorelease(kept); // one more reference, given to the inner pool
        EXPECT_EQ(kept->retainCount(), 2);
    }
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(kept->retainCount(), 1);
}

TEST(GPUStandIn, ClassTableHoldsTheSixteenDescriptorClassesByName)
{
    GPUBundle bundle;
    const char* names[] = {"MTLDepthStencilDescriptor",
                           "MTLStencilDescriptor",
                           "MTLRenderPipelineDescriptor",
                           "MTLComputePipelineDescriptor",
                           "MTLRenderPipelineColorAttachmentDescriptor",
                           "MTLRenderPassDescriptor",
                           "MTLRenderPassAttachmentDescriptor",
                           "MTLRenderPassColorAttachmentDescriptor",
                           "MTLRenderPassDepthAttachmentDescriptor",
                           "MTLRenderPassStencilAttachmentDescriptor",
                           "MTLSamplerDescriptor",
                           "MTLVertexDescriptor",
                           "MTLVertexAttributeDescriptor",
                           "MTLVertexBufferLayoutDescriptor",
                           "MTLTextureDescriptor",
                           "MTLCompileOptions"};
    for (const char* name : names)
    {
        const GPUClass* type = bundle.classNamed(name);
        ASSERT_NE(type, nullptr) << name;
        // alloc_init hands over a reference, so every object made in this loop is released before
        // the next name.
        GPUDescriptor* made = type->alloc_init();
        EXPECT_EQ(made->className(), name);
        made->release();
    }
    // The lookup must match the whole name: a known name with one extra character finds nothing,
    // and a null name is answered with null.
    EXPECT_EQ(bundle.classNamed("MTLRenderPassDescriptorX"), nullptr);
    EXPECT_EQ(bundle.classNamed(nullptr), nullptr);
    GPUDescriptor* pass = bundle.classNamed("MTLRenderPassDescriptor")->alloc_init();
    // className alone could be a mere label. The cast shows that the table entry builds the real
    // C++ type, which code that downcasts the result relies on.
    EXPECT_NE(dynamic_cast<GPURenderPassDescriptor*>(pass), nullptr);
    pass->release();
    GPUDescriptor* compute = bundle.classNamed("MTLComputePipelineDescriptor")->alloc_init();
    EXPECT_NE(dynamic_cast<GPUComputePipelineDescriptor*>(compute), nullptr);
    compute->release();
}

TEST(GPUStandIn, HeldCompletionsRunInCommitOrderOnTheReleasingThread)
{
    GPUAutoreleasePool pool;
    GPUDevice device;
    GPUCommandQueue* queue = device.newCommandQueue();
    // While completions are held, commit leaves a buffer in the committed state with its handlers
    // not yet run, until ReleaseHeldCompletions lets it finish.
    queue->SetHoldsCompletions(true);
    std::vector<int> order;
    // Written by handlers on the releasing thread and read on this one. The plain vector above has
    // no such protection, so it must not be read while a releaser is running.
    std::atomic<std::thread::id> handlerThread{};
    GPUCommandBuffer* first = nullptr;
    for (int i = 0; i < 3; ++i)
    {
        GPUCommandBuffer* buffer = queue->commandBuffer();
        if (i == 0)
            first = GPURetain(buffer);
        // The index is captured by value because the handler runs after the loop has ended; order
        // and handlerThread outlive the handlers and can be captured by reference.
        buffer->addCompletedHandler(
            [&, i](GPUCommandBuffer*)
            {
                order.push_back(i);
                handlerThread = std::this_thread::get_id();
            });
        buffer->commit();
    }
    EXPECT_EQ(queue->HeldCount(), 3);
    EXPECT_TRUE(order.empty());
    EXPECT_EQ(first->status(), kGPUCommandBufferCommitted);

    // The release needs its own thread because this one blocks in the wait below. Releasing 2 of
    // the 3 held buffers leaves the last for the later call.
    std::thread releaser([&] { EXPECT_EQ(queue->ReleaseHeldCompletions(2), 2); });
    first->waitUntilCompleted(); // returns once the other thread released it
    // The wait covers the first buffer alone, so the second handler may still be appending to
    // order. Joining first makes the reads below free of a race.
    releaser.join();
    EXPECT_EQ(order, (std::vector<int>{0, 1}));
    EXPECT_NE(handlerThread.load(), std::this_thread::get_id());
    // Asking for more than is held is allowed: the result is the number actually released, here 1
    // of the 5 requested.
    EXPECT_EQ(queue->ReleaseHeldCompletions(5), 1);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    GPURelease(first);
    queue->release();
}

// Committed work finishes even when its queue goes first: a buffer waited on afterwards has completed.
TEST(GPUStandIn, HeldWorkCompletesWhenItsQueueGoes)
{
    GPUAutoreleasePool pool;
    GPUDevice device;
    GPUCommandQueue* queue = device.newCommandQueue();
    queue->SetHoldsCompletions(true);
    // The extra reference keeps the buffer valid for the checks made after the queue has been
    // released.
    GPUCommandBuffer* buffer = GPURetain(queue->commandBuffer());
    bool handled = false;
    buffer->addCompletedHandler([&](GPUCommandBuffer*) { handled = true; });
    buffer->commit();
    queue->release();
    // An assertion rather than an expectation, because it leaves the test before the wait, which
    // would otherwise block with no queue left to release the completion.
    ASSERT_EQ(buffer->status(), kGPUCommandBufferCompleted) << "a wait now would never return";
    buffer->waitUntilCompleted();
    EXPECT_TRUE(handled);
    GPURelease(buffer);
}

TEST(GPUStandIn, CommitPerformsLoadActionClearsAndResolvesSampleZero)
{
    GPUAutoreleasePool pool;
    GPUDevice device;
    GPUCommandQueue* queue = device.newCommandQueue();
    GPUTexture* multisample = MakeTexture(device, kGPUPixelFormatRGBA8Unorm, 4, 2, 4);
    GPUTexture* resolved = MakeTexture(device, kGPUPixelFormatRGBA8Unorm, 4, 2);
    GPUTexture* depth = MakeTexture(device, kGPUPixelFormatDepth32Float, 4, 2);

    // No draw is encoded, so whatever reaches the textures comes from the load and store actions.
    // The color clear goes to the four-sample texture and arrives in the single-sample one through
    // the resolve.
    GPURenderPassDescriptor* pass = new GPURenderPassDescriptor();
    GPURenderPassAttachmentDescriptor* color = pass->colorAttachment(0);
    color->setTexture(multisample);
    color->setResolveTexture(resolved);
    color->loadAction = kGPULoadActionClear;
    color->storeAction = kGPUStoreActionMultisampleResolve;
    color->clearColor = {1.0, 0.5, 0.0, 1.0};
    pass->depthAttachment()->setTexture(depth);
    pass->depthAttachment()->loadAction = kGPULoadActionClear;
    pass->depthAttachment()->clearDepth = 0.25;

    GPUCommandBuffer* buffer = queue->commandBuffer();
    buffer->renderCommandEncoderWithDescriptor(pass)->endEncoding();
    // Nothing happens before the commit.
    uint8_t pixel[4] = {9, 9, 9, 9};
    // Reads one texel at x 3, y 1, the last of the 4 by 2 texture, with 16 bytes per row (4 texels
    // of 4 bytes). Using the far corner shows that the clear covers more than the first texel.
    resolved->getBytes(pixel, 16, 3, 1, 1, 1, 0);
    EXPECT_EQ(pixel[0], 0);
    buffer->commit();
    buffer->waitUntilCompleted();

    resolved->getBytes(pixel, 16, 3, 1, 1, 1, 0);
    // Clear values are scaled to bytes with rounding: 0.5 * 255 is 127.5 and is stored as 128,
    // where truncation would give 127.
    EXPECT_EQ(std::vector<uint8_t>(pixel, pixel + 4), (std::vector<uint8_t>{255, 128, 0, 255}));
    float depthValue = 0.0f;
    depth->getBytes(&depthValue, 16, 2, 0, 1, 1, 0);
    // Exact comparison is sound here because 0.25 has an exact float representation.
    EXPECT_EQ(depthValue, 0.25f);
    EXPECT_EQ(buffer->log(), (std::vector<std::string>{"renderCommandEncoderWithDescriptor", "endEncoding", "commit"}));

    pass->release();
    multisample->release();
    resolved->release();
    depth->release();
    queue->release();
}

TEST(GPUStandIn, BoxFilteredMipmapsAtCommit)
{
    GPUAutoreleasePool pool;
    GPUDevice device;
    GPUCommandQueue* queue = device.newCommandQueue();
    GPUTextureDescriptor descriptor;
    descriptor.pixelFormat = kGPUPixelFormatRGBA8Unorm;
    descriptor.width = 2;
    descriptor.height = 2;
    descriptor.mipmapLevelCount = 2;
    GPUTexture* texture = device.newTextureWithDescriptor(&descriptor);
    // Four texels with equal channels, 8 bytes per row: 0 and 100 on top, 200 and 101 below. Level
    // 1 of a 2 by 2 texture is a single texel that averages them all.
    const uint8_t top[16] = {0, 0, 0, 0, 100, 100, 100, 100, 200, 200, 200, 200, 101, 101, 101, 101};
    texture->replaceRegion(0, 0, 2, 2, 0, 0, top, 8);
    GPUCommandBuffer* buffer = queue->commandBuffer();
    GPUBlitCommandEncoder* blit = buffer->blitCommandEncoder();
    blit->generateMipmapsForTexture(texture);
    blit->endEncoding();
    buffer->commit();
    // There is no wait before this read, so the test also requires commit to have finished the
    // mipmaps by the time it returns.
    uint8_t small[4] = {};
    texture->getBytes(small, 4, 0, 0, 1, 1, 1);
    // Adding 2 before the integer division rounds to nearest: the sum 401 becomes 403, and 403 / 4
    // truncates to 100.
    EXPECT_EQ(small[0], 100); // (0 + 100 + 200 + 101 + 2) / 4
    texture->release();
    queue->release();
}

TEST(GPUStandIn, CompileFailsOnErrorLinesAndWarnsOnWarningLines)
{
    GPUAutoreleasePool pool;
    GPUDevice device;
    // Library and error are expected separately because a warning yields both: a usable library
    // and a non-null error. Callers must therefore judge failure by the null library, not by the
    // error.
    struct Case
    {
        const char* source;
        bool library;
        bool error;
    } cases[] = {
        {"vertex float4 vmain(uint id) { return 0; }\n", true, false},
        {"#warning careful\nvertex float4 vmain(uint id) { return 0; }\n", true, true},
        {"#error broken\nvertex float4 vmain(uint id) { return 0; }\n", false, true},
    };
    for (const Case& c : cases)
    {
        GPUError* error = nullptr;
        GPULibrary* library = device.newLibraryWithSource(c.source, nullptr, &error);
        EXPECT_EQ(library != nullptr, c.library) << c.source;
        EXPECT_EQ(error != nullptr, c.error) << c.source;
        if (library == nullptr)
            continue;
        GPUFunction* function = library->newFunctionWithName("vmain");
        ASSERT_NE(function, nullptr);
        EXPECT_EQ(library->newFunctionWithName("vma"), nullptr); // a prefix is not a function
        // The word does occur in the source, but as a return type, so finding a name in the text
        // is not enough to make it a function.
        EXPECT_EQ(library->newFunctionWithName("float4"), nullptr);
        library->release();
        EXPECT_NE(function->library(), nullptr); // the function keeps its library
        function->release();
    }
}

TEST(GPUStandIn, ComputePipelinesAnswerTheDeviceLimitAndDispatchesAreRecorded)
{
    GPUAutoreleasePool pool;
    GPUDeviceConfig config;
    config.maxThreadsPerThreadgroup = 128;
    GPUDevice device(config);
    GPUError* error = nullptr;
    auto* descriptor = new GPUComputePipelineDescriptor();
    // A descriptor without a function gives no pipeline and fills in the error, whose reason text
    // is compared word for word below.
    EXPECT_EQ(device.newComputePipelineStateWithDescriptor(descriptor, 0, &error), nullptr);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->localizedFailureReason(), "Compute function is not set");

    GPULibrary* library = device.newLibraryWithSource("kernel void computeMain() {}\n", nullptr, &error);
    GPUFunction* function = library->newFunctionWithName("computeMain");
    descriptor->setComputeFunction(function);
    GPUComputePipelineState* state = device.newComputePipelineStateWithDescriptor(descriptor, 0, &error);
    ASSERT_NE(state, nullptr);
    // The failed call above had set this pointer, so null here shows that success clears an
    // earlier error instead of leaving it behind.
    EXPECT_EQ(error, nullptr);
    // The configured 128 has to travel from the device config to the pipeline state.
    EXPECT_EQ(state->maxTotalThreadsPerThreadgroup(), 128u);

    GPUCommandQueue* queue = device.newCommandQueue();
    GPUCommandBuffer* buffer = queue->commandBuffer();
    GPUComputeCommandEncoder* encoder = buffer->computeCommandEncoder();
    encoder->setComputePipelineState(state);
    encoder->dispatchThreadgroups(3, 2, 1, 8, 8, 1);
    encoder->endEncoding();
    // The buffer is not committed in this test: calls enter the log as they are encoded. The
    // pipeline entry carries the function's name, and the dispatch entry lists the threadgroup
    // counts followed by the threads per group.
    const std::vector<std::string> expected = {"computeCommandEncoder", "setComputePipelineState(computeMain)",
                                               "dispatchThreadgroups(3, 2, 1, 8, 8, 1)", "endEncoding"};
    EXPECT_EQ(buffer->log(), expected);
    state->release();
    function->release();
    library->release();
    descriptor->release();
    queue->release();
}

// Buffer copies happen at commit, in encoding order; one reaching past either end copies nothing.
TEST(GPUStandIn, BufferCopiesRunAtCommit)
{
    GPUAutoreleasePool pool;
    GPUDevice device;
    GPUCommandQueue* queue = device.newCommandQueue();
    const uint8_t bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    GPUBuffer* source = device.newBufferWithBytes(bytes, sizeof(bytes), 0);
    GPUBuffer* destination = device.newBufferWithLength(8, 0);
    GPUCommandBuffer* buffer = queue->commandBuffer();
    GPUBlitCommandEncoder* blit = buffer->blitCommandEncoder();
    // Arguments are source, source offset, destination, destination offset and size. The first
    // copy puts 5, 6, 7, 8 at the start; the second then copies 5, 6 over 7, 8, which works only
    // in this order; the third would read up to byte 10 of 8 and is dropped whole.
    blit->copyFromBuffer(source, 4, destination, 0, 4);
    blit->copyFromBuffer(destination, 0, destination, 2, 2);
    blit->copyFromBuffer(source, 6, destination, 0, 4);
    blit->endEncoding();
    // The pointer is taken before the commit and read again after it, so the buffer's storage must
    // stay at the same address.
    const auto* out = static_cast<const uint8_t*>(destination->contents());
    EXPECT_EQ(out[0], 0) << "nothing before the commit";
    buffer->commit();
    const std::vector<uint8_t> expected = {5, 6, 5, 6, 0, 0, 0, 0};
    EXPECT_EQ(std::vector<uint8_t>(out, out + 8), expected);
    source->release();
    destination->release();
    queue->release();
}

TEST(GPUStandIn, TheSystemHasNoDefaultDevice)
{
    // Code that asks for the system device has to cope with null; the tests above construct a
    // GPUDevice directly.
    EXPECT_EQ(GPUCreateSystemDefaultDevice(), nullptr);
}
