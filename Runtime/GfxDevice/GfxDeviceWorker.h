#pragma once

#include <atomic>
#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Core/Threads/Semaphore.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Core/Threads/ThreadedStreamBuffer.h"
#include "Runtime/GfxDevice/GfxCommandStream.h"
#include "Runtime/GfxDevice/GfxDeviceStats.h"
#include "Runtime/GfxDevice/GpuProgramCreation.h"

class AtomicQueue;
class ThreadedDisplayList;

// A GPU program the worker compiles for a thread that does not own the real device. The requester
// owns it: it waits on `done`, then frees it.
struct GpuProgramRequest
{
    int programType = 0;
    dynamic_array<char> source{kMemGfxDevice};
    CreateGpuProgramOutput* output = nullptr;
    GpuProgram** result = nullptr;
    Semaphore done;
};

GpuProgramRequest* NewGpuProgramRequest(int programType, const GpuProgramSource* source, CreateGpuProgramOutput* output,
                                        GpuProgram** result);

// Executes recorded device commands on the real device, on its own thread ("VantoGfxDeviceWorker") that
// holds the real device for its whole life.
class GfxDeviceWorker
{
public:
    GfxDeviceWorker(int maxDepth, ThreadedStreamBuffer* mainReader);
    virtual ~GfxDeviceWorker();
    GfxDeviceWorker(const GfxDeviceWorker&) = delete;
    GfxDeviceWorker& operator=(const GfxDeviceWorker&) = delete;

    virtual void ReportUnknownCommand(uint32_t lastCommand, uint32_t command);
    virtual int GetThreadProcessor() const { return -1; }
    virtual ThreadPriority GetThreadPriority() const { return kNormalPriority; }
    // The command loop: dispatches until kGfxCmd_Quit.
    virtual void Run();

    // Stores the real device; an owned one is destroyed with the worker (DestroyRealGfxDevice).
    void SetRealDevice(GfxThreadableDevice* device, bool owned);
    GfxThreadableDevice* GetRealDevice() const { return m_RealDevice; }
    // Lets go of the real device on this thread and starts the worker thread; returns once the thread
    // has taken the device.
    void StartThread();
    bool HasThread() const { return m_HasThread; }

    // Reads and executes one command.
    void DispatchRecordedCommand(ThreadedStreamBuffer& reader);
    void ProcessGpuProgramRequests();
    // Plays a display list on the calling thread, for a client without a worker thread.
    void PlayDisplayList(ThreadedDisplayList& list);
    int GetDisplayListDepth() const { return m_Depth; }
    void EnqueueGpuProgramRequest(GpuProgramRequest* request);

    void WaitForReply() { m_ReplySemaphore.WaitForSignal(); }
    void WaitForPresent() { m_PresentSemaphore.WaitForSignal(); }
    void WaitForFence() { m_FenceSemaphore.WaitForSignal(); }
    uint32_t GetPassedFence() const { return m_PassedFence.load(std::memory_order_acquire); }
    uint32_t GetLastCommand() const { return m_LastCommand; }
    bool IsQuitting() const { return m_Quit; }
    // The statistics the worker published last, copied under the statistics lock.
    void CopyPublishedStats(GfxDeviceStats& out);

private:
    static void* ThreadEntry(void* worker);
    void ReplayCommand(GfxStream::Reader& reader, uint32_t id);
    template <GfxCommand Command> void ReplayPlain(GfxStream::Reader& reader);
    void ReplayRenderTargets(GfxStream::Reader& reader);
    void ReplayPresent(GfxStream::Reader& reader);
    void ReplaySetShaders(GfxStream::Reader& reader);
    // Signals the writer waiting for this command, unless the command comes from a display list.
    void Reply();
    void PushDisplayList(ThreadedDisplayList* list);
    void PopDisplayList();
    void ReplayEndBufferWrite(GfxStream::Reader& reader);
    void ReplayDrawBuffers(GfxStream::Reader& reader);
    // A block that always travels streamed, into the temporary data array.
    void ReadStreamed(ThreadedStreamBuffer& stream, uint64_t size);
    // After a texture upload: publish the read position and let the temporary data go.
    void EndUpload(ThreadedStreamBuffer& stream);

    dynamic_array<uint8_t> m_TemporaryData{kMemGfxDevice};
    // The values of the shader stages being set, taken out of the stream.
    dynamic_array<uint8_t> m_ShaderValues{kMemGfxDevice};
    Semaphore m_PresentSemaphore;
    Semaphore m_FenceSemaphore;
    Semaphore m_ReplySemaphore;
    Mutex m_StatsMutex;
    GfxDeviceStats m_PublishedStats;
    uint32_t m_LastCommand = 0;
    GfxThreadableDevice* m_RealDevice = nullptr;
    bool m_OwnsRealDevice = false;
    Thread m_Thread;
    bool m_HasThread = false;
    ThreadedStreamBuffer* m_CurrentReader = nullptr;
    ThreadedStreamBuffer* m_MainReader = nullptr;
    static constexpr int kMaxDisplayListDepth = 4;
    ThreadedStreamBuffer m_ListReaders[kMaxDisplayListDepth];
    ThreadedDisplayList* m_Lists[kMaxDisplayListDepth] = {};
    int m_Depth = 0;
    int m_MaxDepth = 0;
    std::atomic<uint32_t> m_PassedFence{0};
    bool m_Quit = false;
    double m_ReaderWaitAtStatsStart = 0.0;
    AtomicQueue* m_ProgramRequests = nullptr;
};
