#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/GfxDevice/GfxDeviceClient.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/Metal/MetalTestShell.h"
#include "Runtime/GfxDevice/SkinAndComputeArguments.h"

namespace
{
// Shared by all tests of the fixture: the constructor empties it, and a test that checks several
// messages empties it in between.
std::string s_ComputePrinted;
bool ComputePrintCapture(int, const char* format, va_list args)
{
    char text[512];
    // Text beyond 511 characters is cut, which still leaves room for the messages compared here.
    std::vsnprintf(text, sizeof(text), format, args);
    s_ComputePrinted += text;
    return false;
}

// The entry point has the name CreateComputeProgram looks up, and buffer(1) agrees with the bind
// index DispatchWriting uses.
const char kKernelSource[] = "kernel void computeMain(device float* values [[buffer(1)]]) {}\n";

// A program blob: the source, then the thread-group size.
std::vector<uint8_t> KernelBlob(const std::string& source, uint32_t x, uint32_t y, uint32_t z)
{
    // Copies the characters without the string's closing zero, so the 12 size bytes directly
    // follow the source, where CreateComputeProgram expects them.
    std::vector<uint8_t> blob(source.begin(), source.end());
    const uint32_t threads[3] = {x, y, z};
    const auto* bytes = reinterpret_cast<const uint8_t*>(threads);
    blob.insert(blob.end(), bytes, bytes + sizeof(threads));
    return blob;
}

GPUDeviceConfig DeviceWithThreadLimit(unsigned limit)
{
    GPUDeviceConfig config;
    config.maxThreadsPerThreadgroup = limit;
    return config;
}

// A frame on a stand-in device whose compute pipelines take at most 256 threads a group, with compute switched on
// in the capabilities (the phone's own capability set leaves it off).
class GfxDeviceMetalComputeTest : public ::testing::Test
{
protected:
    GfxDeviceMetalComputeTest()
        : m_SavedPrint(SetConsolePrintOverride(&ComputePrintCapture)),
          m_SavedCompute(GetGraphicsCaps().supportsComputeShaders)
    {
        s_ComputePrinted.clear();
        // Without this CreateComputeProgram returns null at once. The old value was saved above
        // for the destructor to put back.
        GetGraphicsCaps().supportsComputeShaders = true;
        Device().BeginFrame();
    }
    // The body runs before the members are destroyed, so the device still exists while its
    // programs and buffers are given back. Programs a test has destroyed through m_Programs are
    // null by now and are passed over.
    ~GfxDeviceMetalComputeTest() override
    {
        for (ComputeProgramHandle& program : m_Programs)
            Device().DestroyComputeProgram(program);
        for (ComputeBufferID buffer : m_Buffers)
        {
            Device().DestroyComputeBuffer(buffer);
            Device().FreeComputeBufferID(buffer);
        }
        GetGraphicsCaps().supportsComputeShaders = m_SavedCompute;
        SetConsolePrintOverride(m_SavedPrint);
    }

    GfxDeviceMetal& Device() { return *m_Scoped.device; }
    // Remembers just the programs that were made, so a refused one leaves no entry for the
    // destructor.
    ComputeProgramHandle Program(const std::string& source, uint32_t x, uint32_t y = 1, uint32_t z = 1)
    {
        const std::vector<uint8_t> blob = KernelBlob(source, x, y, z);
        ComputeProgramHandle program = Device().CreateComputeProgram(blob.data(), blob.size());
        if (program != nullptr)
            m_Programs.push_back(program);
        return program;
    }
    // The identifier is remembered even if the device made no buffer, since its record exists and
    // has to go too.
    ComputeBufferID Buffer(int count, int stride, unsigned flags = 0)
    {
        const ComputeBufferID buffer = Device().CreateComputeBufferID();
        Device().CreateComputeBuffer(buffer, count, stride, flags);
        m_Buffers.push_back(buffer);
        return buffer;
    }
    // Must match the label CreateComputeBuffer sets, because the log names buffers by it.
    std::string Label(ComputeBufferID buffer) { return "Compute_" + std::to_string(buffer); }
    // Compares whole log lines, so a call with one different argument is not counted.
    size_t Count(const GPUCommandBuffer* commands, const std::string& line)
    {
        return static_cast<size_t>(std::count(commands->log().begin(), commands->log().end(), line));
    }
    // A dispatch writing `buffer` at bind index 1.
    void DispatchWriting(ComputeProgramHandle program, ComputeBufferID buffer, unsigned groups)
    {
        // The full order of a dispatch: open the encoder, bind, then dispatch, which also ends the
        // encoder.
        Device().BeginComputeDispatch(program);
        ComputeResourceBindings resources;
        resources.randomWriteCount = 1;
        // The top bit is clear, so the entry is taken as a buffer and not as a texture.
        resources.randomWriteBindPoints[0] = 1;
        resources.randomWriteHandles[0] = buffer;
        Device().UpdateComputeResources(resources);
        Device().DispatchComputeProgram(program, groups, 1, 1);
    }

    ConsolePrintOverride m_SavedPrint;
    bool m_SavedCompute;
    // The order of these members matters: the device is built from the shell and destroyed before
    // the pool and the shell, as destruction runs backwards.
    MetalTestShell m_Shell{DeviceWithThreadLimit(256)};
    GPUAutoreleasePool m_Pool;
    ScopedMetalDevice m_Scoped{m_Shell};
    std::vector<ComputeProgramHandle> m_Programs;
    std::vector<ComputeBufferID> m_Buffers;
};
} // namespace

TEST_F(GfxDeviceMetalComputeTest, ProgramCreationOutcomes)
{
    struct Case
    {
        const char* source;
        uint32_t x, y, z;
        bool made;
        const char* printed;
    };
    // The limit is 256: 16 by 16 by 1 makes exactly 256 and passes, while 16 by 16 by 2 makes 512
    // and is refused. The other rows fail earlier, at the entry point name and at compilation.
    const Case cases[] = {
        {kKernelSource, 16, 16, 1, true, ""},
        {kKernelSource, 16, 16, 2, false,
         "Metal: Compute shader has 512 threads in a threadgroup which is more than the supported max of 256 in this "
         "device\n"},
        {"kernel void otherMain() {}\n", 1, 1, 1, false, "Metal: Failed to get shader entry point\n"},
        {"#error broken\nkernel void computeMain() {}\n", 1, 1, 1, false, "Metal: Failed to create compute library\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.source);
        s_ComputePrinted.clear();
        const ComputeProgramHandle program = Program(c.source, c.x, c.y, c.z);
        EXPECT_EQ(c.made, program != nullptr);
        // An empty string is found in any text, so for the first row this holds whatever was
        // printed.
        EXPECT_NE(std::string::npos, s_ComputePrinted.find(c.printed)) << s_ComputePrinted;
    }
    // The refused program took its pipeline with it; the one made keeps its own.
    EXPECT_EQ(1u, Device().GetComputePipelineCount());
    // Destroying through the vector's own element sets it to null, so the destructor does not
    // destroy it again.
    Device().DestroyComputeProgram(m_Programs[0]);
    EXPECT_EQ(0u, Device().GetComputePipelineCount());

    // Switched off last, as no program can be made after it; the destructor restores the saved
    // value.
    GetGraphicsCaps().supportsComputeShaders = false;
    EXPECT_EQ(nullptr, Program(kKernelSource, 1));
}

TEST_F(GfxDeviceMetalComputeTest, DispatchSendsPipelineBuffersAndGroups)
{
    ComputeProgramHandle program = Program(kKernelSource, 64);
    ASSERT_NE(nullptr, program);
    // Flag 2 adds a counter, which makes the binding at offset 0 below start at the counter
    // instead of the data.
    const ComputeBufferID values = Buffer(256, 4, 2);
    DispatchWriting(program, values, 4);
    const GPUCommandBuffer* commands = Device().GetCommandBuffer();
    EXPECT_EQ(1u, Count(commands, "computeCommandEncoder"));
    EXPECT_EQ(1u, Count(commands, "setComputePipelineState(computeMain)"));
    EXPECT_EQ(1u, Count(commands, "setBuffer(" + Label(values) + ", 0, 1)")) << "the counter is visible at the start";
    EXPECT_EQ(1u, Count(commands, "dispatchThreadgroups(4, 1, 1, 64, 1, 1)"));
    EXPECT_EQ(nullptr, Device().GetCommandState().computeEncoder) << "the dispatch ends its encoder";
}

// Reading a buffer a dispatch of this frame writes submits the frame so far, waits for it and goes on in a new
// command buffer; a second read has nothing to wait for.
TEST_F(GfxDeviceMetalComputeTest, ReadbackOfABufferWrittenThisFrameCommitsAndWaits)
{
    ComputeProgramHandle program = Program(kKernelSource, 64);
    ASSERT_NE(nullptr, program);
    const ComputeBufferID values = Buffer(4, 4);
    const float input[4] = {1, 2, 3, 4};
    // No GPU work uses the buffer yet, so this write neither commits nor waits.
    Device().SetComputeBufferData(values, input, sizeof(input));
    DispatchWriting(program, values, 1);
    // Retained because the device moves on to another command buffer during the read, and the test
    // looks at this one afterwards.
    GPUCommandBuffer* frame = GPURetain(Device().GetCommandBuffer());
    const int committed = m_Shell.queue->CommittedCount();

    float output[4] = {};
    Device().GetComputeBufferData(values, output, sizeof(output));
    EXPECT_EQ(kGPUCommandBufferCompleted, frame->status());
    EXPECT_EQ(1u, Count(frame, "dispatchThreadgroups(1, 1, 1, 64, 1, 1)"));
    // Exactly one commit: WaitForGpu clears the dirty mark before it submits, so its second commit
    // is skipped.
    EXPECT_EQ(committed + 1, m_Shell.queue->CommittedCount());
    ASSERT_NE(nullptr, Device().GetCommandBuffer());
    EXPECT_NE(frame, Device().GetCommandBuffer());
    // The new command buffer is open for the rest of the frame: enqueued but not yet committed.
    EXPECT_EQ(kGPUCommandBufferEnqueued, Device().GetCommandBuffer()->status());
    EXPECT_EQ(0, std::memcmp(input, output, sizeof(input))) << "the stand-in runs no kernel";

    Device().GetComputeBufferData(values, output, sizeof(output));
    EXPECT_EQ(committed + 1, m_Shell.queue->CommittedCount());
    GPURelease(frame);
}

// With the GPU slow to finish, the read blocks until the frame's work completes, on whichever thread completes it.
TEST_F(GfxDeviceMetalComputeTest, ReadbackWaitsForHeldWorkToComplete)
{
    ComputeProgramHandle program = Program(kKernelSource, 64);
    ASSERT_NE(nullptr, program);
    const ComputeBufferID values = Buffer(4, 4);
    DispatchWriting(program, values, 1);
    GPUCommandBuffer* frame = GPURetain(Device().GetCommandBuffer());
    // Set after the dispatch and before the read, so the commit made by the read is the one held
    // back.
    m_Shell.queue->SetHoldsCompletions(true);
    std::atomic<bool> read{false};
    std::atomic<int> released{0};
    // The read blocks this thread until the frame completes, so another thread has to release it;
    // without one the test would hang.
    std::thread gpu(
        [&]
        {
            // The loop starts before the read has committed anything, so releases may find nothing
            // at first and are tried again until the read has returned.
            while (!read.load())
            {
                released.fetch_add(m_Shell.queue->ReleaseHeldCompletions(1));
                std::this_thread::yield();
            }
        });
    float output[4] = {};
    Device().GetComputeBufferData(values, output, sizeof(output));
    // Set after the read returns, as stopping the loop earlier could leave the frame held for
    // good.
    read.store(true);
    gpu.join();
    m_Shell.queue->SetHoldsCompletions(false);
    EXPECT_EQ(kGPUCommandBufferCompleted, frame->status());
    // One completion in total: the read committed the frame's work and nothing else.
    EXPECT_EQ(1, released.load());
    GPURelease(frame);
}

// The counter comes before the data: writing it leaves the data alone, and copying it reaches the destination once
// the copy's command buffer ran, which reading the destination waits for.
TEST_F(GfxDeviceMetalComputeTest, CounterValuesAreCopiedPastTheDestinationsCounter)
{
    // Flags 2 and 4 each give a counter, so both buffers are 20 bytes long with their data at byte
    // 4.
    const ComputeBufferID items = Buffer(4, 4, 2);
    const ComputeBufferID counts = Buffer(4, 4, 4);
    const uint32_t data[4] = {10, 11, 12, 13};
    Device().SetComputeBufferData(items, data, sizeof(data));
    Device().SetComputeBufferCounterValue(items, 5);
    // Looks at the raw bytes, where word 0 is the counter and word 1 the first data item. The
    // count of 5 left the 10 in place.
    const auto* words = static_cast<const uint32_t*>(Device().FindComputeBuffer(items)->buffer->contents());
    EXPECT_EQ(5u, words[0]);
    EXPECT_EQ(10u, words[1]);

    // Offset 8 into the data is byte 12 of the buffer, past the destination's own counter.
    Device().CopyComputeBufferCount(items, counts, 8);
    EXPECT_EQ(1u, Count(Device().GetCommandBuffer(),
                        "copyFromBuffer(" + Label(items) + ", 0, " + Label(counts) + ", 12, 4)"));
    uint32_t read[4] = {};
    Device().GetComputeBufferData(counts, read, sizeof(read));
    // Byte 8 of the data is its third word. The second keeps the zero it was created with, so the
    // copy wrote four bytes at the right place.
    EXPECT_EQ(5u, read[2]);
    EXPECT_EQ(0u, read[1]);

    // Unknown identifiers, a source without a counter and a count that would not fit in the destination's 16 bytes
    // copy nothing.
    const ComputeBufferID plain = Buffer(4, 4);
    // Its first word is now 10, which a copy that took data for a count would carry over.
    Device().SetComputeBufferData(plain, data, sizeof(data));
    const GPUCommandBuffer* commands = Device().GetCommandBuffer();
    // The log's length is the measure: a refused copy must not add even the opening of an encoder.
    const size_t lines = commands->log().size();
    Device().CopyComputeBufferCount(plain, counts, 0);
    Device().CopyComputeBufferCount(items, 0, 0);
    Device().CopyComputeBufferCount(0, counts, 0);
    // 13 + 4 for the counter + 4 for the count makes 21, one more than the buffer's 20 bytes; 12
    // would still fit.
    Device().CopyComputeBufferCount(items, counts, 13);
    // In 32 bits this offset plus 8 would wrap to 7 and seem to fit, so it checks that the sum is
    // made in 64.
    Device().CopyComputeBufferCount(items, counts, 0xFFFFFFFFu);
    EXPECT_EQ(lines, commands->log().size());
}

// What the argument buffer holds when the dispatch is encoded is what is dispatched.
TEST_F(GfxDeviceMetalComputeTest, IndirectDispatchReadsItsCountsWhenEncoded)
{
    ComputeProgramHandle program = Program(kKernelSource, 8, 2);
    ASSERT_NE(nullptr, program);
    const ComputeBufferID arguments = Buffer(4, 4, 8 | 2);
    // The dispatch reads from offset 4, which skips the leading 0 and takes 2, 3 and 1. Those 12
    // bytes end exactly at the end of the buffer.
    const uint32_t groups[4] = {0, 2, 3, 1};
    Device().SetComputeBufferData(arguments, groups, sizeof(groups));
    Device().BeginComputeDispatch(program);
    Device().DispatchComputeProgramIndirect(program, arguments, 4);
    const uint32_t later[4] = {9, 9, 9, 9};
    // Overwrites the counts after encoding. The log must still show the earlier ones, with the
    // program's 8 by 2 by 1 threads.
    Device().SetComputeBufferData(arguments, later, sizeof(later));
    EXPECT_EQ(1u, Count(Device().GetCommandBuffer(), "dispatchThreadgroups(2, 3, 1, 8, 2, 1)"));

    // An unknown argument buffer dispatches nothing but still ends the encoder.
    Device().BeginComputeDispatch(program);
    Device().DispatchComputeProgramIndirect(program, 0, 0);
    EXPECT_EQ(nullptr, Device().GetCommandState().computeEncoder);
}

TEST_F(GfxDeviceMetalComputeTest, ConstantDataGoesThroughTheRing)
{
    ComputeProgramHandle program = Program(kKernelSource, 1);
    ASSERT_NE(nullptr, program);
    Device().BeginComputeDispatch(program);
    const float data[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    const unsigned offsets[2] = {0, 16};
    const unsigned sizes[2] = {16, 16};
    // A negative value skips the first entry; the second is bound at its position, 1, although its
    // value here is 0.
    const int bindPoints[2] = {-1, 0};
    // The identifiers and the third argument are not read by the device, so a null and an
    // arbitrary number do.
    Device().UpdateComputeConstantBuffers(2, nullptr, 3, sizeof(data), reinterpret_cast<const uint8_t*>(data), offsets,
                                          sizes, bindPoints);
    const GfxDeviceMetal::BufferBinding& bound = Device().GetBufferBinding(0, 1);
    ASSERT_NE(nullptr, bound.buffer);
    EXPECT_EQ(Device().GetConstantRing().GetCurrentBuffer(), bound.buffer);
    // The second range begins at byte 16, which is the fifth float, hence data + 4.
    EXPECT_EQ(0, std::memcmp(static_cast<const uint8_t*>(bound.buffer->contents()) + bound.offset, data + 4, 16));
    EXPECT_EQ(nullptr, Device().GetBufferBinding(0, 0).buffer) << "a negative bind value binds nothing";
    Device().DispatchComputeProgram(program, 1, 1, 1);
}

// Compute through a threaded client: the worker creates, binds, dispatches and reads back on the device as a caller
// without one would, and the read that waits for the frame's work answers with the buffer's bytes.
TEST_F(GfxDeviceMetalComputeTest, ComputeThroughAThreadedClientEncodesAndReadsBack)
{
    // Local to the test, so the client is gone before the fixture destroys the device it is
    // attached to.
    GfxDeviceClient client(true, 0, kGfxClientCommandBufferSize);
    client.AttachRealDevice(&Device(), false);
    GfxDevice& gfx = client;
    const std::vector<uint8_t> blob = KernelBlob(kKernelSource, 64, 1, 1);
    // Made through the client and not the fixture's helpers, so the test has to destroy the
    // program and the buffer itself.
    ComputeProgramHandle program = gfx.CreateComputeProgram(blob.data(), blob.size());
    ASSERT_NE(nullptr, program);
    const ComputeBufferID values = gfx.CreateComputeBufferID();
    gfx.CreateComputeBuffer(values, 4, 4, 2);
    const float input[4] = {1, 2, 3, 4};
    gfx.SetComputeBufferData(values, input, sizeof(input));
    gfx.BeginComputeDispatch(program);
    ComputeResourceBindings resources;
    resources.randomWriteCount = 1;
    resources.randomWriteBindPoints[0] = 1;
    resources.randomWriteHandles[0] = values;
    gfx.UpdateComputeResources(resources);
    gfx.DispatchComputeProgram(program, 3, 1, 1);
    // The worker encodes on its own thread, so the test waits until it has caught up before it
    // looks at the device's command buffer and log.
    client.WaitOnCPUFence(client.InsertCPUFence());
    GPUCommandBuffer* frame = GPURetain(Device().GetCommandBuffer());
    EXPECT_EQ(1u, Count(frame, "setComputePipelineState(computeMain)"));
    EXPECT_EQ(1u, Count(frame, "setBuffer(" + Label(values) + ", 0, 1)"));
    EXPECT_EQ(1u, Count(frame, "dispatchThreadgroups(3, 1, 1, 64, 1, 1)"));

    float output[4] = {};
    // Commits and waits on the device just as a direct read does, so the retained command buffer
    // is complete once this returns.
    gfx.GetComputeBufferData(values, output, sizeof(output));
    EXPECT_EQ(0, std::memcmp(input, output, sizeof(input)));
    EXPECT_EQ(kGPUCommandBufferCompleted, frame->status());
    EXPECT_NE(frame, Device().GetCommandBuffer()) << "the frame goes on in a new command buffer";

    gfx.DestroyComputeBuffer(values);
    gfx.FreeComputeBufferID(values);
    gfx.DestroyComputeProgram(program);
    EXPECT_EQ(nullptr, program);
    // The destruction may still be queued for the worker; the pipeline count is read after it has
    // run.
    client.Finish();
    EXPECT_EQ(0u, Device().GetComputePipelineCount());
    GPURelease(frame);
}

// A buffer longer than the device makes is a record without a buffer: every use of it is ignored.
TEST_F(GfxDeviceMetalComputeTest, ABufferTooLongForTheDeviceIsIgnoredInEveryUse)
{
    ComputeProgramHandle program = Program(kKernelSource, 8);
    ASSERT_NE(nullptr, program);
    // 2 to the power 30 items of as many bytes make 2 to the power 60, which fits in a 64-bit size
    // but not in the device.
    const ComputeBufferID huge = Buffer(1 << 30, 1 << 30, 2 | 8);
    ASSERT_NE(nullptr, Device().FindComputeBuffer(huge));
    EXPECT_EQ(nullptr, Device().FindComputeBuffer(huge)->buffer);
    const ComputeBufferID small = Buffer(4, 4, 2);
    const uint32_t words[4] = {1, 2, 3, 4};
    Device().SetComputeBufferData(huge, words, sizeof(words));
    // Filled with 7 so that a read that writes nothing can be told from one that returns zeros.
    uint32_t read[4] = {7, 7, 7, 7};
    Device().GetComputeBufferData(huge, read, sizeof(read));
    EXPECT_EQ(7u, read[0]);
    Device().SetComputeBufferCounterValue(huge, 3);
    // Tried in both directions, as the source and the destination are tested separately for a
    // missing buffer.
    Device().CopyComputeBufferCount(huge, small, 0);
    Device().CopyComputeBufferCount(small, huge, 0);
    // Binds the record with its null buffer and still goes through the whole dispatch, which must
    // not fail on it.
    DispatchWriting(program, huge, 1);
    Device().BeginComputeDispatch(program);
    Device().DispatchComputeProgramIndirect(program, huge, 0);
    EXPECT_EQ(0u,
              Count(Device().GetCommandBuffer(), "copyFromBuffer(" + Label(huge) + ", 0, " + Label(small) + ", 4, 4)"));
    // The small buffer still holds the zeros it was created with, so no count reached it.
    Device().GetComputeBufferData(small, read, sizeof(read));
    EXPECT_EQ(0u, read[0]);
}

// The device and a compute buffer go while the frame that writes the buffer is still on the GPU, with a second
// dispatch's encoder open; the work completes afterwards.
TEST(GfxDeviceMetalComputeTeardown, TheDeviceGoesWithComputeWorkInFlight)
{
    // There is no fixture here, since the device has to be destroyed in the middle of the test;
    // the capability is saved and restored by hand.
    const bool savedCompute = GetGraphicsCaps().supportsComputeShaders;
    GetGraphicsCaps().supportsComputeShaders = true;
    MetalTestShell shell{DeviceWithThreadLimit(256)};
    GPUAutoreleasePool pool;
    // Declared outside the scope so that the command buffer can be examined after the device has
    // gone.
    GPUCommandBuffer* frame = nullptr;
    {
        ScopedMetalDevice scoped(shell);
        GfxDeviceMetal& device = *scoped.device;
        device.BeginFrame();
        const std::vector<uint8_t> blob = KernelBlob(kKernelSource, 8, 1, 1);
        ComputeProgramHandle program = device.CreateComputeProgram(blob.data(), blob.size());
        ASSERT_NE(nullptr, program);
        const ComputeBufferID values = device.CreateComputeBufferID();
        device.CreateComputeBuffer(values, 4, 4, 2);
        device.BeginComputeDispatch(program);
        ComputeResourceBindings resources;
        resources.randomWriteCount = 1;
        resources.randomWriteBindPoints[0] = 1;
        resources.randomWriteHandles[0] = values;
        device.UpdateComputeResources(resources);
        device.DispatchComputeProgram(program, 1, 1, 1);
        frame = GPURetain(device.GetCommandBuffer());
        // Held from before the end of the frame, so its commit leaves the work in flight instead
        // of completing it.
        shell.queue->SetHoldsCompletions(true);
        device.EndFrame();
        device.PresentFrame();
        EXPECT_EQ(kGPUCommandBufferCommitted, frame->status());
        // Opens an encoder that no dispatch ends, and makes the program the current one just
        // before it is destroyed.
        device.BeginComputeDispatch(program);
        // Destroying the buffer does not wait, so the frame that writes it is still unfinished
        // afterwards.
        device.DestroyComputeBuffer(values);
        device.DestroyComputeProgram(program);
    }
    // Up to 8 may be released but one is held: the frame. The second command buffer, with the open
    // encoder, added no completion.
    EXPECT_EQ(1, shell.queue->ReleaseHeldCompletions(8));
    EXPECT_EQ(kGPUCommandBufferCompleted, frame->status());
    GPURelease(frame);
    GetGraphicsCaps().supportsComputeShaders = savedCompute;
}
