#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

#include "Runtime/GfxDevice/Metal/ConstantBufferRingMetal.h"
#include "Runtime/GfxDevice/Metal/MetalTestShell.h"

namespace
{
// Sets the frame counters for a ring driven without a device, and puts them back after.
class ScopedMetalFrames
{
public:
    ScopedMetalFrames(uint32_t frame, uint32_t completed)
        : m_Frame(MetalFrameCounter().exchange(frame)), m_Completed(MetalLastCompletedFrame().exchange(completed))
    {
    }
    ~ScopedMetalFrames()
    {
        MetalFrameCounter().store(m_Frame);
        MetalLastCompletedFrame().store(m_Completed);
    }
    void Advance(bool completeCurrent)
    {
        if (completeCurrent)
            MetalLastCompletedFrame().store(MetalFrameCounter().load());
        MetalFrameCounter().fetch_add(1);
    }

private:
    uint32_t m_Frame, m_Completed;
};

// One draw's worth: a block with one constant buffer of `size` bytes for the vertex stage.
void LayOutBlock(ConstantBufferRing& ring, int size)
{
    ring.BeginBlock();
    ring.AddConstantBuffer(1, size, 0);
    ring.FinishLayout();
}
} // namespace

TEST(ConstantBufferRing, BlocksNeverCrossTheBufferEnd)
{
    ScopedMetalFrames frames(100, 99);
    GPUDevice device;
    ConstantBufferRing ring;
    ring.SetDevice(&device);
    ring.NextBuffer();
    for (int size : {1000, 3000, 40000, 524288})
    {
        SCOPED_TRACE(size);
        GPUBuffer* previous = ring.GetCurrentBuffer();
        int buffersTaken = 0;
        for (int draw = 0; draw < 2000 && buffersTaken < 3; ++draw)
        {
            LayOutBlock(ring, size);
            const uint32_t offset = ring.BufferOffset(1, 0);
            EXPECT_EQ(offset % 64, 0u);
            EXPECT_LE(offset + ring.GetBlockSize(), ConstantBufferRing::kBufferSize);
            if (ring.GetCurrentBuffer() != previous)
            {
                // A block that would cross the end starts the next buffer (behind the last draw's carried copy).
                EXPECT_LE(offset, ring.GetBlockSize());
                ++buffersTaken;
            }
            ASSERT_NE(ring.BlockData(1, 0), nullptr);
            std::memset(ring.BlockData(1, 0), 0xAB, static_cast<size_t>(size)); // writes inside the buffer only
            previous = ring.GetCurrentBuffer();
            ring.CloseBlock(); // the carried copy may start the next buffer too
            EXPECT_LE(ring.GetUsedBytes() + ring.GetBlockSize(), ConstantBufferRing::kBufferSize);
            if (ring.GetCurrentBuffer() != previous)
            {
                EXPECT_EQ(ring.GetUsedBytes(), 0u);
                ++buffersTaken;
            }
            previous = ring.GetCurrentBuffer();
        }
        EXPECT_GE(buffersTaken, 3);
        frames.Advance(true);
    }
}

TEST(ConstantBufferRing, CloseBlockCarriesTheValuesIntoTheNextDrawsBlock)
{
    ScopedMetalFrames frames(100, 99);
    GPUDevice device;
    ConstantBufferRing ring;
    ring.SetDevice(&device);
    ring.NextBuffer();
    // Near the end of a buffer too: the copy goes to the start of the next one.
    for (int draws : {1, 4095})
    {
        for (int draw = 0; draw < draws; ++draw)
        {
            LayOutBlock(ring, 100);
            const float values[2] = {float(draw), 2.5f};
            std::memcpy(ring.BlockData(1, 0), values, sizeof(values));
            ring.CloseBlock();
        }
        // A draw without new shaders reads the copy, with the same layout.
        float carried[2];
        std::memcpy(carried, ring.BlockData(1, 0), sizeof(carried));
        EXPECT_EQ(carried[0], float(draws - 1));
        EXPECT_EQ(carried[1], 2.5f);
        EXPECT_LE(ring.BufferOffset(1, 0) + ring.GetBlockSize(), ConstantBufferRing::kBufferSize);
    }
}

TEST(ConstantBufferRing, AFrameThatOverflowsTakesFurtherBuffersAndNoneStillInUse)
{
    ScopedMetalFrames frames(200, 199);
    GPUDevice device;
    ConstantBufferRing ring;
    ring.SetDevice(&device);
    std::set<GPUBuffer*> frameBuffers;
    ring.NextBuffer();
    frameBuffers.insert(ring.GetCurrentBuffer());
    // Six buffers' worth in one frame that never completes: four empty slots fill, then the ring grows.
    for (int draw = 0; draw < 6 * 8; ++draw)
    {
        LayOutBlock(ring, 65536);
        frameBuffers.insert(ring.GetCurrentBuffer());
        ring.CloseBlock();
    }
    EXPECT_GE(frameBuffers.size(), 6u);
    EXPECT_EQ(ring.GetSlotCount(), static_cast<int>(frameBuffers.size()));
    for (int slot = 0; slot < ring.GetSlotCount(); ++slot)
    {
        EXPECT_EQ(ring.GetSlotStamp(slot), 200u) << slot;
        EXPECT_EQ(ring.GetSlotBuffer(slot)->label(), "ConstBuffer_200") << slot;
    }
}

TEST(ConstantBufferRing, ImmediateCompletionsKeepTheRingAtItsFirstSize)
{
    ScopedMetalFrames frames(300, 299);
    GPUDevice device;
    ConstantBufferRing ring;
    ring.SetDevice(&device);
    for (int frame = 0; frame < 100; ++frame)
    {
        ring.NextBuffer();
        LayOutBlock(ring, 256);
        ring.CloseBlock();
        ring.FrameMaintenance();
        frames.Advance(true);
    }
    EXPECT_EQ(ring.GetSlotCount(), ConstantBufferRing::kInitialSlots);
    EXPECT_EQ(device.BuffersMade(), ConstantBufferRing::kInitialSlots);
}

TEST(ConstantBufferRing, SixtyFramesWithReusableSlotsShrinkIt)
{
    struct Case
    {
        int grownTo;  // slots made while frames were in flight
        int inFlight; // of them, still in use through the 60 frames
        int after;
    } cases[] = {
        {10, 0, 7},  // 10 reusable: max(1, 9 / 3) = 3 go
        {10, 8, 9},  // 2 reusable: at least one goes
        {10, 9, 10}, // 1 reusable: none goes
        {4, 0, 3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.grownTo);
        SCOPED_TRACE(c.inFlight);
        ScopedMetalFrames frames(400, 399);
        GPUDevice device;
        ConstantBufferRing ring;
        ring.SetDevice(&device);
        // One buffer per frame, none completing: the ring grows to a slot per frame.
        for (int frame = 0; frame < c.grownTo; ++frame)
        {
            ring.NextBuffer();
            frames.Advance(false);
        }
        ASSERT_EQ(ring.GetSlotCount(), std::max(c.grownTo, ConstantBufferRing::kInitialSlots));
        // The oldest frames complete; the last `inFlight` stay on the GPU.
        MetalLastCompletedFrame().store(400 + static_cast<uint32_t>(c.grownTo - c.inFlight) - 1);
        for (int frame = 0; frame < ConstantBufferRing::kFramesPerTrim - 1; ++frame)
            ring.FrameMaintenance();
        EXPECT_EQ(ring.GetSlotCount(), std::max(c.grownTo, ConstantBufferRing::kInitialSlots));
        ring.FrameMaintenance();
        EXPECT_EQ(ring.GetSlotCount(), c.after);
        // The slot being written stays, and so does every slot still in use.
        EXPECT_NE(ring.GetCurrentBuffer(), nullptr);
        int inUse = 0;
        for (int slot = 0; slot < ring.GetSlotCount(); ++slot)
            inUse += IsMetalFrameCompleted(ring.GetSlotStamp(slot)) ? 0 : 1;
        EXPECT_EQ(inUse, c.inFlight);
    }
}

// The device writes a block per draw into the ring while another thread completes the frames. Each frame's
// command buffer checks, as it completes, that every block it read still holds that frame's values: a ring
// that handed out a buffer before its frame completed fails the check (and races under the thread sanitiser).
TEST(ConstantBufferRing, NoBlockIsReusedBeforeItsFrameCompletesWithCompletionsFromAnotherThread)
{
    MetalTestShell shell;
    shell.queue->SetHoldsCompletions(true);
    GPUAutoreleasePool pool;
    ScopedMetalDevice scoped(shell);
    GfxDeviceMetal& device = *scoped.device;
    ConstantBufferRing& ring = device.GetConstantRing();
    constexpr int kFrames = 60;
    constexpr int kDrawsPerFrame = 12;
    constexpr int kBlockBytes = 60000; // two frames' draws do not fit one buffer
    std::atomic<bool> done{false};
    std::atomic<int> mismatches{0};
    std::atomic<int> checked{0};
    std::thread gpu(
        [&]
        {
            while (!done.load() || shell.queue->HeldCount() != 0)
            {
                shell.queue->ReleaseHeldCompletions(1);
                std::this_thread::yield();
            }
        });
    std::set<GPUBuffer*> seen;
    for (int frame = 0; frame < kFrames; ++frame)
    {
        struct Block
        {
            GPUBuffer* buffer; // retained by the check
            uint32_t offset;
        };
        auto blocks = std::make_shared<std::vector<Block>>();
        const uint32_t stamp = MetalFrameCounter().load();
        for (int draw = 0; draw < kDrawsPerFrame; ++draw)
        {
            ring.BeginBlock();
            ring.AddConstantBuffer(1, kBlockBytes, 0);
            ring.FinishLayout();
            uint8_t* data = ring.BlockData(1, 0);
            ASSERT_NE(data, nullptr);
            for (int word = 0; word < kBlockBytes / 4; word += 1024)
                std::memcpy(data + word * 4, &stamp, 4);
            blocks->push_back({GPURetain(ring.GetCurrentBuffer()), ring.BufferOffset(1, 0)});
            seen.insert(ring.GetCurrentBuffer());
            ring.CloseBlock();
        }
        // Added before the device's own handler, so it reads before the frame counts as completed.
        device.GetCommandBuffer()->addCompletedHandler(
            [blocks, stamp, &mismatches, &checked](GPUCommandBuffer*)
            {
                for (Block& block : *blocks)
                {
                    const auto* bytes = static_cast<const uint8_t*>(block.buffer->contents()) + block.offset;
                    for (int word = 0; word < kBlockBytes / 4; word += 1024)
                    {
                        uint32_t value;
                        std::memcpy(&value, bytes + word * 4, 4);
                        mismatches.fetch_add(value != stamp ? 1 : 0);
                    }
                    GPURelease(block.buffer);
                }
                checked.fetch_add(1);
            });
        device.PresentFrame();
    }
    done = true;
    gpu.join();
    EXPECT_EQ(checked.load(), kFrames);
    EXPECT_EQ(mismatches.load(), 0);
    EXPECT_GT(seen.size(), 2u);
    EXPECT_LE(ring.GetSlotCount(), ConstantBufferRing::kMaxSlots);
}
