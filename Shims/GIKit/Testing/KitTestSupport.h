/*
 * Lets kit code run in a test without a host and leaves evidence the test can assert on. Reads
 * come from a byte vector, texture writes land in memory the test passes in, and each parallel
 * phase is recorded once its threads are joined. Release on the texture and on the thread group
 * only adds to a counter the test supplies, so the test keeps ownership of both objects and the
 * counters must outlive them. The log capture works through one static pointer, so only one
 * capture may be alive at a time.
 */
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Shims/GIKit/Allocator.h"
#include "Shims/GIKit/GeoStream.h"
#include "Shims/GIKit/GpuTexture.h"
#include "Shims/GIKit/Log.h"
#include "Shims/GIKit/Records.h"
#include "Shims/GIKit/ThreadGroup.h"

// What the kit's tests stand on in place of the engine: a stream over bytes in memory, output textures over
// an image the test owns, a thread group of plain threads and a capture of the kit's reports.
namespace gikit_test
{
class MemoryStream final : public gikit::IGeoStream
{
public:
    explicit MemoryStream(std::vector<uint8_t> bytes) : m_Bytes(std::move(bytes)) {}
    size_t Write(const void*, size_t, size_t) override { return 0; }
    // Copies whole items only. With 10 bytes, position 4, size 4 and count 3, 6 bytes are
    // available, so 1 item is copied, the position becomes 8 and the stream turns bad; the last 2
    // bytes stay unread.
    size_t Read(void* destination, size_t size, size_t count) override
    {
        if (size == 0 || count == 0)
            return 0;
        // A position past the end counts as nothing available; a plain subtraction would wrap to a
        // huge size_t.
        const size_t available = m_Position < m_Bytes.size() ? m_Bytes.size() - m_Position : 0;
        const size_t items = std::min(count, available / size);
        if (items != 0)
            std::memcpy(destination, m_Bytes.data() + m_Position, items * size);
        m_Position += items * size;
        if (items < count)
            m_Good = false;
        return items;
    }
    uint64_t GetPosition() const override { return m_Position; }
    // Accepts positions past the end, which show only at the next non-empty read, and leaves
    // m_Good false after an earlier short read.
    bool SetPosition(uint64_t position) override
    {
        m_Position = static_cast<size_t>(position);
        return true;
    }
    // Running out of bytes is reported through IsGood alone.
    bool IsEndOfStream() const override { return false; }
    bool IsGood() const override { return m_Good; }

private:
    std::vector<uint8_t> m_Bytes;
    size_t m_Position = 0;
    bool m_Good = true;
};

// A texture whose updater points into a test's image; counts its releases.
class ImageTexture final : public gikit::IGpuTexture, public gikit::IGpuTextureUpdater
{
public:
    ImageTexture(uint8_t* destination, int32_t rowPitch, int32_t format, std::atomic<int>* releases)
        : m_Destination(destination), m_RowPitch(rowPitch), m_Format(format), m_Releases(releases)
    {
    }
    void Release() override { m_Releases->fetch_add(1); }
    gikit::IGpuTextureUpdater* GetUpdater() override { return this; }
    uint8_t* GetTextureData() override { return m_Destination; }
    int32_t GetRowPitch() override { return m_RowPitch; }
    int32_t GetSliceStride() override { return 0; }
    bool IsCpuAccessible() override { return true; }
    void OnBeginUpdate() override {}
    void OnEndUpdate() override {}
    void OnBeginSlice() override {}
    void OnEndSlice() override {}
    bool IsFormat(int32_t format) override { return format == m_Format; }

private:
    uint8_t* m_Destination;
    int32_t m_RowPitch;
    int32_t m_Format;
    std::atomic<int>* m_Releases;
};

// Plain threads, one per task, joined after each phase; records every phase it ran and the workers whose
// task ran.
class PlainThreadGroup final : public gikit::IThreadGroup
{
public:
    explicit PlainThreadGroup(int32_t count, std::atomic<int>* releases) : m_Count(count), m_Releases(releases) {}
    void Release() override { m_Releases->fetch_add(1); }
    void Start() override { ++starts; }
    void Stop() override { ++stops; }
    int32_t GetNumThreads() const override { return m_Count; }
    void Execute(const gikit::ThreadGroupTask* tasks, const char* phaseName) override
    {
        std::vector<std::thread> threads;
        // One int per worker, because the threads write their elements at the same time;
        // std::vector<bool> packs its elements into shared bytes and would make that a data race.
        std::vector<int> ran(static_cast<size_t>(m_Count), 0);
        for (int32_t i = 0; i < m_Count; ++i)
        {
            // The index is captured by value since the loop goes on changing it; tasks and ran may
            // be references because the threads are joined before this call returns.
            threads.emplace_back(
                [&tasks, &ran, i]
                {
                    while (tasks[i].step(tasks[i].object, tasks[i].workerIndex))
                    {
                    }
                    // Set even when the first step found no work: a 1 says that the worker's loop
                    // ended, not that it processed an item.
                    ran[static_cast<size_t>(i)] = 1;
                });
        }
        for (std::thread& thread : threads)
            thread.join();
        std::lock_guard<std::mutex> lock(mutex);
        phases.push_back({phaseName, ran});
    }

    struct Phase
    {
        std::string name;
        std::vector<int> workersRun;
    };
    std::mutex mutex;
    std::vector<Phase> phases;
    std::atomic<int> starts{0};
    std::atomic<int> stops{0};

private:
    int32_t m_Count;
    std::atomic<int>* m_Releases;
};

// The kit's reports while alive.
class KitLogCapture
{
public:
    KitLogCapture()
    {
        // Set before the handler is installed, since Handle dereferences it and a report may
        // arrive from another thread at once. The destructor undoes the two steps in reverse
        // order.
        s_Current = this;
        m_Previous = gikit::SetLogHandler(&Handle);
    }
    ~KitLogCapture()
    {
        gikit::SetLogHandler(m_Previous);
        s_Current = nullptr;
    }
    // Returns a copy made under the lock, so a test can walk it while reports still arrive.
    std::vector<std::string> Messages()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Messages;
    }

private:
    static void Handle(uint32_t, const char* text)
    {
        std::lock_guard<std::mutex> lock(s_Current->m_Mutex);
        s_Current->m_Messages.emplace_back(text);
    }
    static inline KitLogCapture* s_Current = nullptr;
    std::mutex m_Mutex;
    std::vector<std::string> m_Messages;
    gikit::LogHandler m_Previous = nullptr;
};

// Records in the kit's memory with one block each, made as a reader would leave them.
inline gikit::InputWorkspace* MakeWorkspace(uint64_t guidLow, uint64_t guidHigh)
{
    auto* workspace = gikit::New<gikit::InputWorkspace>("test");
    std::memcpy(workspace->id, &guidLow, 8);
    std::memcpy(workspace->id + 8, &guidHigh, 8);
    // The update manager's AllocateSystem refuses a workspace whose first block has null data, so
    // the block needs real memory.
    workspace->blocks[0].data = gikit::Allocate(16, 16, "test");
    workspace->blocks[0].length = 16;
    return workspace;
}

inline gikit::RadSystemCore* MakeCore(uint64_t guidLow, uint64_t guidHigh, int32_t width, int32_t height)
{
    auto* core = gikit::New<gikit::RadSystemCore>("test");
    // Zeroes the bytes that the copies below leave alone: the guid takes bytes 0 to 15, width 16
    // to 19 and height 20 to 23.
    std::memset(core->leading, 0, sizeof(core->leading));
    std::memcpy(core->leading, &guidLow, 8);
    std::memcpy(core->leading + 8, &guidHigh, 8);
    std::memcpy(core->leading + 16, &width, 4);
    std::memcpy(core->leading + 20, &height, 4);
    return core;
}
} // namespace gikit_test
