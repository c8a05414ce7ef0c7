#pragma once

#include <atomic>
#include <cstdint>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Jobs/JobFence.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Files/AsyncReadManager.h"
#include "Runtime/GfxDevice/AsyncUploadHandler.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Graphics/AsyncUploadFence.h"

class AtomicQueue;
class AtomicStack;
class Object;

// An image the upload prepares from the file bytes in the ring: a resized copy for a device that cannot
// take the texture's own size.
struct AsyncUploadImage
{
    uint8_t* data = nullptr; // in the ring, after the file bytes
    uint64_t imageSize = 0;  // one image with all its levels
    int32_t width = 0;
    int32_t height = 0;
    int32_t imageCount = 0;
    int32_t format = 0;
};

// One texture whose pixel bytes lie in a resource file: read in the background into the manager's
// ring, then uploaded on the device thread. Commands are recycled; `generation` tells a waiter that
// the one it queued is done.
struct AsyncUploadCommand
{
    // Everything but the generation back to its initial value, for a command taken again.
    void ClearDescription();

    TextureID textureID = 0;
    TextureID paddedCopyTextureID = 0; // receives the padded image (2D only)
    uint64_t imageSize = 0;            // one image with all its levels (a cube: all six faces)
    int32_t faceSize = 0;              // a cube's one face; 0 otherwise
    int32_t imageCount = 0;            // bytes read = imageSize × imageCount
    int32_t gpuWidth = 0;
    int32_t gpuHeight = 0;
    int32_t dataWidth = 0; // the images in the file
    int32_t dataHeight = 0;
    int32_t uploadFlags = 0;
    float mipBias = 0.0f;
    int32_t format = 0;
    uint32_t mipCount : 8 = 0;
    uint32_t anisoLevel : 6 = 0;
    uint32_t dimension : 4 = 0; // 2 = 2D, 4 = cube
    uint32_t usageMode : 4 = 0;
    uint32_t filterMode : 3 = 0;
    uint32_t wrapMode : 2 = 0;
    uint32_t colorSpace : 2 = 0;
    uint32_t resize : 1 = 0;     // the device takes the main and padded images below, not the file bytes
    uint32_t paddedCopy : 1 = 0; // a second upload under the padded-copy texture id
    uint32_t hasMipMaps : 1 = 0;
    uint8_t* buffer = nullptr; // the command's block of the ring
    AsyncUploadImage paddedImage;
    AsyncUploadImage mainImage;
    uint32_t fileOffset = 0;
    std::atomic<uint32_t> generation{0};
    uint32_t bufferSize = 0;
    bool readFailed = false;
    JobFence jobFence; // preparing the resized images
    bool jobScheduled = false;
    EngineString filePath; // absolute
    EngineString name;
};

// Commands are acquired and queued on the loading thread; reads complete on the asynchronous read
// thread; everything else runs on the thread that executes device calls. Memory is held only while
// uploads are pending: once nothing is queued, read or waiting, the ring is freed.
class AsyncUploadManager final : public IAsyncUploadHandler
{
public:
    static constexpr int kReadSlotCount = 32;

    AsyncUploadManager();
    ~AsyncUploadManager() override;
    AsyncUploadManager(const AsyncUploadManager&) = delete;
    AsyncUploadManager& operator=(const AsyncUploadManager&) = delete;

    AsyncUploadCommand* AcquireCommand();
    AsyncUploadFence QueueCommand(AsyncUploadCommand& command);
    static bool IsCommandDone(const AsyncUploadCommand* command, uint32_t fence)
    {
        return command->generation.load(std::memory_order_acquire) != fence;
    }

    // Polls the reads, uploads ready commands in issue order for up to `timeSliceMs`, resizes the ring
    // when nothing is in flight and issues the next reads.
    void AsyncResourceUpload(GfxDevice& device, int timeSliceMs, int bufferSizeMB, unsigned stopTextureID) override;
    void SyncAsyncResourceUpload(GfxDevice& device, unsigned textureID, AsyncUploadCommand* command, int fence,
                                 int bufferSizeMB) override;
    // Blocks while the oldest read in flight is pending.
    void WaitForCurrentRead();

    int GetBufferCapacity() const { return m_Ring.capacity; }

private:
    struct Ring
    {
        uint8_t* data = nullptr;
        int32_t capacity = 0; // a power of two
        int32_t read = 0;
        int32_t write = 0;
        bool wrapped = false; // the writer restarted at 0 behind the reader
        int32_t end = 0;      // the write position at which it wrapped

        uint8_t* Allocate(int32_t size);
        void Release(int32_t size);
    };

    void PollReads();
    void IssueReads();
    bool IssueRead(AsyncUploadCommand& command, AsyncReadCommand& slot);
    void ResizeBuffer(int bufferSizeMB);
    void Upload(GfxDevice& device, AsyncUploadCommand& command);
    // The resized images of a command whose read is done: scheduled once, false until they are ready.
    bool PrepareImages(AsyncUploadCommand& command);
    void Finish(AsyncUploadCommand& command);
    void FreeRing();
    void PushNode(AtomicQueue& queue, AsyncUploadCommand& command);
    AsyncUploadCommand* PopNode(AtomicQueue& queue);

    uint32_t m_Issued = 0;
    int32_t m_Completed = 0;
    std::atomic<uint32_t> m_Queued{0};
    int32_t m_RequestedSize = 0;
    int32_t m_PollIndex = 0;
    int32_t m_IssueIndex = 0;
    AtomicQueue* m_Requests;
    AtomicQueue* m_Ready;
    AtomicStack* m_NodePool;
    AsyncUploadCommand* m_Stashed = nullptr;
    AsyncReadCommand m_Slots[kReadSlotCount]; // idle while kAsyncReadNew
    AsyncUploadCommand* m_SlotCommands[kReadSlotCount] = {};
    Ring m_Ring;
    Mutex m_CommandPoolMutex;
    dynamic_array<AsyncUploadCommand*> m_CommandPool;
};

// Fills the command's main image (scaled) and padded image (unscaled, edges repeated) from the file bytes,
// every image and level; the main image is skipped for usage mode 6.
void PrepareAsyncUploadImages(AsyncUploadCommand& command);

// Made at engine start and destroyed at shutdown, and published to the devices meanwhile.
void CreateAsyncUploadManager();
void DestroyAsyncUploadManager();
// Null outside CreateAsyncUploadManager .. DestroyAsyncUploadManager.
AsyncUploadManager* GetAsyncUploadManager();
// The texture's pending upload, or none for any object that is not a Texture2D.
AsyncUploadFence GetObjectAsyncUploadCommand(const Object* object);
