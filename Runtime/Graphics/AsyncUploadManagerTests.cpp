#include "Runtime/Graphics/AsyncUploadManager.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Testing/LogCapture.h"
#include "Testing/TemporaryFolder.h"

namespace
{
struct Upload
{
    TextureID texture;
    int width, height, format, mipCount;
    std::vector<uint8_t> bytes;
};

class UploadRecordingDevice final : public NullGfxDevice
{
public:
    void UploadTexture2D(TextureID texture, int, const void* data, size_t dataSize, int width, int height, int format,
                         int mipCount, unsigned, int, int) override
    {
        const auto* bytes = static_cast<const uint8_t*>(data);
        uploads.push_back({texture, width, height, format, mipCount, std::vector<uint8_t>(bytes, bytes + dataSize)});
    }
    void UploadTextureCube(TextureID texture, const void* data, size_t dataSize, size_t faceSize, int size, int format,
                           int mipCount, unsigned, int, int) override
    {
        const auto* bytes = static_cast<const uint8_t*>(data);
        cubes.push_back({texture, size, static_cast<int>(faceSize), format, mipCount,
                         std::vector<uint8_t>(bytes, bytes + dataSize)});
    }
    void SetTextureName(TextureID texture, const char* name) override
    {
        names.push_back(std::to_string(texture) + ":" + name);
    }

    std::vector<Upload> uploads;
    std::vector<Upload> cubes; // height holds the face size
    std::vector<std::string> names;
};

std::vector<std::string> s_ConsoleLines;

bool KeepConsoleLine(int, const char* format, va_list args)
{
    char line[512];
    std::vsnprintf(line, sizeof(line), format, args);
    s_ConsoleLines.emplace_back(line);
    return false;
}

class AsyncUploadManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureAllTypesInitialized();
        if (GetAsyncReadManagerPtr() == nullptr)
            CreateAsyncReadManager();
        ASSERT_TRUE(m_Folder.Create("asyncupload"));
        m_Path = m_Folder.GetPath() + "/pixels.resS";
        // 16 bytes of header, then each texture's 4×4 RGBA32 pixels, byte i of texture t being t * 64 + i.
        std::vector<uint8_t> bytes(16 + 64 * 4);
        for (size_t i = 16; i < bytes.size(); ++i)
            bytes[i] = static_cast<uint8_t>(i - 16);
        FILE* file = std::fopen(m_Path.c_str(), "wb");
        ASSERT_NE(nullptr, file);
        ASSERT_EQ(bytes.size(), std::fwrite(bytes.data(), 1, bytes.size(), file));
        std::fclose(file);
        s_ConsoleLines.clear();
        m_PreviousConsole = SetConsolePrintOverride(&KeepConsoleLine);
        m_SavedCaps = GetGraphicsCaps();
        GetGraphicsCaps().maxTextureSize = 4096;
    }

    void TearDown() override
    {
        GetGraphicsCaps() = m_SavedCaps;
        SetConsolePrintOverride(m_PreviousConsole);
    }

    size_t CountFailureLines() const
    {
        size_t count = 0;
        for (const std::string& line : s_ConsoleLines)
            count += line.rfind("async texture load: ", 0) == 0 ? 1 : 0;
        return count;
    }

    // A 4×4 RGBA32 texture whose pixels are the `index`th block of the file.
    AsyncUploadFence Queue(TextureID texture, int index, const char* path = nullptr)
    {
        AsyncUploadCommand& command = *m_Manager.AcquireCommand();
        command.textureID = texture;
        command.imageSize = 64;
        command.imageCount = 1;
        command.gpuWidth = 4;
        command.gpuHeight = 4;
        command.uploadFlags = 1;
        command.format = kTexFormatRGBA32;
        command.mipCount = 1;
        command.dimension = 2;
        command.fileOffset = static_cast<uint32_t>(16 + 64 * index);
        command.filePath = path != nullptr ? path : m_Path.c_str();
        command.name = ("tex" + std::to_string(texture)).c_str();
        return m_Manager.QueueCommand(command);
    }

    // An Alpha8 texture of `size` bytes read from the start of `path`.
    AsyncUploadFence QueueWhole(TextureID texture, const std::string& path, size_t size)
    {
        AsyncUploadCommand& command = *m_Manager.AcquireCommand();
        command.textureID = texture;
        command.imageSize = size;
        command.imageCount = 1;
        command.gpuWidth = 1;
        command.gpuHeight = 1;
        command.format = kTexFormatAlpha8;
        command.mipCount = 1;
        command.dimension = 2;
        command.filePath = path.c_str();
        return m_Manager.QueueCommand(command);
    }

    std::string WriteFile(const char* name, size_t size, uint8_t value)
    {
        const std::string path = m_Folder.GetPath() + "/" + name;
        std::vector<uint8_t> bytes(size, value);
        FILE* file = std::fopen(path.c_str(), "wb");
        EXPECT_NE(nullptr, file);
        if (file != nullptr)
        {
            EXPECT_EQ(size, std::fwrite(bytes.data(), 1, size, file));
            std::fclose(file);
        }
        return path;
    }

    // Steps until every fence is done; false after a bounded wait.
    bool StepUntilDone(std::initializer_list<AsyncUploadFence> fences, int timeSliceMs = 10)
    {
        for (int i = 0; i < 20000; ++i)
        {
            bool done = true;
            for (const AsyncUploadFence& fence : fences)
                done = done && AsyncUploadManager::IsCommandDone(fence.command, fence.fence);
            if (done)
                return true;
            m_Manager.AsyncResourceUpload(m_Device, timeSliceMs, 1, 0);
            m_LargestRing = std::max(m_LargestRing, m_Manager.GetBufferCapacity());
            m_Manager.WaitForCurrentRead();
        }
        return false;
    }

    static std::vector<uint8_t> Block(int index)
    {
        std::vector<uint8_t> bytes(64);
        for (int i = 0; i < 64; ++i)
            bytes[static_cast<size_t>(i)] = static_cast<uint8_t>(index * 64 + i);
        return bytes;
    }

    TemporaryFolder m_Folder;
    std::string m_Path;
    UploadRecordingDevice m_Device;
    AsyncUploadManager m_Manager;
    ConsolePrintOverride m_PreviousConsole = nullptr;
    GraphicsCaps m_SavedCaps;
    int m_LargestRing = 0;
};

// The bytes read from the file reach the device under the texture id, in the order the reads were
// issued, each named; the ring is held only while something is pending.
TEST_F(AsyncUploadManagerTest, QueuedTexturesUploadTheirFileBytesInIssueOrderAndTheRingGoesOnceIdle)
{
    const AsyncUploadFence first = Queue(7, 2);
    const AsyncUploadFence second = Queue(8, 0);
    const AsyncUploadFence third = Queue(9, 3);
    EXPECT_FALSE(AsyncUploadManager::IsCommandDone(first.command, first.fence));
    ASSERT_TRUE(StepUntilDone({first, second, third}));
    ASSERT_EQ(3u, m_Device.uploads.size());
    const TextureID order[] = {7, 8, 9};
    const int blocks[] = {2, 0, 3};
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(order[i], m_Device.uploads[i].texture);
        EXPECT_EQ(Block(blocks[i]), m_Device.uploads[i].bytes) << i;
        EXPECT_EQ(4, m_Device.uploads[i].width);
        EXPECT_EQ(kTexFormatRGBA32, m_Device.uploads[i].format);
    }
    EXPECT_EQ((std::vector<std::string>{"7:tex7", "8:tex8", "9:tex9"}), m_Device.names);
    EXPECT_EQ(1 << 20, m_LargestRing);
    EXPECT_EQ(0, m_Manager.GetBufferCapacity());
    EXPECT_EQ(0u, CountFailureLines());
}

// A missing resource file releases its waiter with one console line and uploads nothing.
TEST_F(AsyncUploadManagerTest, AMissingResourceFileReleasesTheWaiterWithOneLine)
{
    const std::string missing = m_Folder.GetPath() + "/missing.resS";
    const AsyncUploadFence fence = Queue(5, 0, missing.c_str());
    ASSERT_TRUE(StepUntilDone({fence}));
    EXPECT_TRUE(m_Device.uploads.empty());
    EXPECT_EQ(1u, CountFailureLines());
    EXPECT_NE(s_ConsoleLines.end(), std::find(s_ConsoleLines.begin(), s_ConsoleLines.end(),
                                              "async texture load: failed to load tex5 from " + missing + "\n"));
}

// With a time slice of 0 nothing is uploaded by the steps; the synchronous wait for one texture
// uploads exactly up to it and leaves the later ones for the next step.
TEST_F(AsyncUploadManagerTest, TheSynchronousWaitStopsRightAfterItsTexture)
{
    const AsyncUploadFence first = Queue(1, 0);
    const AsyncUploadFence second = Queue(2, 1);
    const AsyncUploadFence third = Queue(3, 2);
    for (int i = 0; i < 50; ++i)
        m_Manager.AsyncResourceUpload(m_Device, 0, 1, 0);
    EXPECT_TRUE(m_Device.uploads.empty());
    m_Manager.SyncAsyncResourceUpload(m_Device, 2, second.command, static_cast<int>(second.fence), 1);
    EXPECT_TRUE(AsyncUploadManager::IsCommandDone(second.command, second.fence));
    ASSERT_EQ(2u, m_Device.uploads.size());
    EXPECT_EQ(2u, m_Device.uploads[1].texture);
    EXPECT_FALSE(AsyncUploadManager::IsCommandDone(third.command, third.fence));
    ASSERT_TRUE(StepUntilDone({first, third}));
    EXPECT_EQ(3u, m_Device.uploads.size());
}

// A texture larger than the configured ring still loads: the ring grows to the smallest power of two
// that holds it once nothing is in flight. A size no ring may hold fails its texture instead.
TEST_F(AsyncUploadManagerTest, TheRingGrowsForALargeTextureAndRefusesAnImpossibleOne)
{
    const size_t size = (3u << 20) + 64;
    const std::string large = WriteFile("large.resS", size, 0x5A);
    const AsyncUploadFence small = Queue(1, 0);
    const AsyncUploadFence bigFence = QueueWhole(2, large, size);
    ASSERT_TRUE(StepUntilDone({small, bigFence}));
    ASSERT_EQ(2u, m_Device.uploads.size());
    EXPECT_EQ(size, m_Device.uploads[1].bytes.size());
    EXPECT_EQ(4 << 20, m_LargestRing);

    AsyncUploadCommand& impossible = *m_Manager.AcquireCommand();
    impossible.textureID = 3;
    impossible.imageSize = 1u << 30;
    impossible.imageCount = 4;
    impossible.dimension = 2;
    impossible.filePath = large.c_str();
    impossible.name = "huge";
    const AsyncUploadFence impossibleFence = m_Manager.QueueCommand(impossible);
    ASSERT_TRUE(StepUntilDone({impossibleFence}));
    EXPECT_EQ(2u, m_Device.uploads.size());
    EXPECT_EQ(1u, CountFailureLines());

    // Resized images whose sizes (from a damaged file) multiply past 64 bits fail too, rather than wrapping
    // round to a few bytes of ring.
    AsyncUploadCommand& wrapping = *m_Manager.AcquireCommand();
    wrapping.textureID = 4;
    wrapping.imageSize = 64;
    wrapping.imageCount = 1;
    wrapping.dimension = 2;
    wrapping.format = kTexFormatRGBA32;
    wrapping.resize = 1;
    for (AsyncUploadImage* image : {&wrapping.mainImage, &wrapping.paddedImage})
    {
        image->imageSize = (uint64_t{1} << 63) + 8;
        image->imageCount = 2;
        image->width = 1 << 30;
        image->height = 1 << 30;
        image->format = kTexFormatRGBA32;
    }
    wrapping.filePath = m_Path.c_str();
    wrapping.name = "wrapping";
    const AsyncUploadFence wrappingFence = m_Manager.QueueCommand(wrapping);
    ASSERT_TRUE(StepUntilDone({wrappingFence}));
    EXPECT_EQ(2u, m_Device.uploads.size());
    EXPECT_EQ(2u, CountFailureLines());
}

// A read that fails behind one still waiting for its upload gives its ring space back only after that
// one: given back at once, the next read would land on the waiting texture's bytes.
TEST_F(AsyncUploadManagerTest, AFailedReadGivesItsRingSpaceBackOnlyAfterTheReadsBeforeIt)
{
    const size_t first = 600u << 10;
    const size_t failed = 300u << 10;
    const size_t next = 200u << 10;
    const std::string firstPath = WriteFile("first.resS", first, 0x11);
    const std::string nextPath = WriteFile("next.resS", next, 0x22);
    const AsyncUploadFence a = QueueWhole(1, firstPath, first);
    const AsyncUploadFence b = QueueWhole(2, m_Folder.GetPath() + "/missing.resS", failed);
    const AsyncUploadFence c = QueueWhole(3, nextPath, next);
    // No uploads: the first texture's bytes stay in the ring while the others are read.
    for (int i = 0; i < 50; ++i)
    {
        m_Manager.AsyncResourceUpload(m_Device, 0, 1, 0);
        m_Manager.WaitForCurrentRead();
    }
    ASSERT_TRUE(StepUntilDone({a, b, c}));
    ASSERT_EQ(2u, m_Device.uploads.size());
    EXPECT_EQ(std::vector<uint8_t>(first, 0x11), m_Device.uploads[0].bytes);
    EXPECT_EQ(std::vector<uint8_t>(next, 0x22), m_Device.uploads[1].bytes);
}

// A cube goes up as six faces from the read bytes; a dimension the manager has no upload for fails.
TEST_F(AsyncUploadManagerTest, CubesUploadTheirFacesAndOtherDimensionsFail)
{
    const std::string path = WriteFile("cube.resS", 6 * 16, 0x33);
    AsyncUploadCommand& cube = *m_Manager.AcquireCommand();
    cube.textureID = 4;
    cube.imageSize = 6 * 16;
    cube.faceSize = 16;
    cube.imageCount = 1;
    cube.gpuWidth = 4;
    cube.gpuHeight = 4;
    cube.format = kTexFormatAlpha8;
    cube.mipCount = 1;
    cube.dimension = 4;
    cube.filePath = path.c_str();
    const AsyncUploadFence cubeFence = m_Manager.QueueCommand(cube);
    AsyncUploadCommand& volume = *m_Manager.AcquireCommand();
    volume.textureID = 5;
    volume.imageSize = 16;
    volume.imageCount = 1;
    volume.dimension = 3;
    volume.filePath = path.c_str();
    const AsyncUploadFence volumeFence = m_Manager.QueueCommand(volume);
    LogCapture log;
    ASSERT_TRUE(StepUntilDone({cubeFence, volumeFence}));
    ASSERT_EQ(1u, m_Device.cubes.size());
    EXPECT_EQ(4u, m_Device.cubes[0].texture);
    EXPECT_EQ(16, m_Device.cubes[0].height);
    EXPECT_EQ(std::vector<uint8_t>(6 * 16, 0x33), m_Device.cubes[0].bytes);
    EXPECT_TRUE(m_Device.uploads.empty());
    EXPECT_EQ(1u, log.CountOf("AsyncResourceUpload failed."));
}

// A manager destroyed with reads in flight, uploads ready and requests still queued waits for its
// reads and frees every command.
TEST_F(AsyncUploadManagerTest, AManagerDestroyedWithWorkInFlightWaitsForItsReads)
{
    const std::string path = WriteFile("flight.resS", 256u << 10, 0x44);
    auto* manager = VANTO_NEW(AsyncUploadManager, kMemTest)();
    for (int i = 0; i < AsyncUploadManager::kReadSlotCount + 8; ++i)
    {
        AsyncUploadCommand& command = *manager->AcquireCommand();
        command.textureID = static_cast<TextureID>(i + 1);
        command.imageSize = 256u << 10;
        command.imageCount = 1;
        command.format = kTexFormatAlpha8;
        command.dimension = 2;
        command.filePath = path.c_str();
        static_cast<void>(manager->QueueCommand(command));
    }
    manager->AsyncResourceUpload(m_Device, 0, 4, 0);
    manager->AsyncResourceUpload(m_Device, 0, 4, 0);
    VantoDelete(manager, kMemTest);
    EXPECT_TRUE(m_Device.uploads.empty());
}

// Commands queued from another thread while the device thread steps, recycling commands all along,
// all arrive in queue order with their own bytes.
TEST_F(AsyncUploadManagerTest, CommandsQueuedFromALoadingThreadWhileUploadingAllArriveInOrder)
{
    constexpr int kCount = 400;
    std::vector<AsyncUploadFence> fences(kCount);
    std::thread loader(
        [&]
        {
            for (int i = 0; i < kCount; ++i)
                fences[static_cast<size_t>(i)] = Queue(static_cast<TextureID>(1000 + i), i % 4);
        });
    for (int step = 0; step < 200000 && m_Device.uploads.size() < kCount; ++step)
    {
        m_Manager.AsyncResourceUpload(m_Device, 10, 1, 0);
        std::this_thread::yield();
    }
    loader.join();
    ASSERT_EQ(static_cast<size_t>(kCount), m_Device.uploads.size());
    for (int i = 0; i < kCount; ++i)
    {
        EXPECT_EQ(static_cast<TextureID>(1000 + i), m_Device.uploads[static_cast<size_t>(i)].texture);
        EXPECT_EQ(Block(i % 4), m_Device.uploads[static_cast<size_t>(i)].bytes) << i;
    }
}

// Each command waits for a free read slot: more textures than slots all arrive, in order.
TEST_F(AsyncUploadManagerTest, MoreCommandsThanReadSlotsAllUploadInOrder)
{
    std::vector<AsyncUploadFence> fences;
    for (int i = 0; i < AsyncUploadManager::kReadSlotCount * 3; ++i)
        fences.push_back(Queue(static_cast<TextureID>(100 + i), i % 4));
    for (int step = 0; step < 20000 && m_Device.uploads.size() < fences.size(); ++step)
    {
        m_Manager.AsyncResourceUpload(m_Device, 10, 1, 0);
        m_Manager.WaitForCurrentRead();
    }
    ASSERT_EQ(fences.size(), m_Device.uploads.size());
    for (size_t i = 0; i < fences.size(); ++i)
    {
        EXPECT_EQ(100 + i, m_Device.uploads[i].texture);
        EXPECT_EQ(Block(static_cast<int>(i % 4)), m_Device.uploads[i].bytes) << i;
        EXPECT_TRUE(AsyncUploadManager::IsCommandDone(fences[i].command, fences[i].fence));
    }
}
} // namespace
