/*
 * Streams texture data from files to the graphics device through one ring buffer. QueueCommand
 * files a request, IssueReads takes ring space and starts the read in a slot, and PollReads moves
 * finished reads to the ready queue, after an image preparation job if the texture is resized.
 * Upload then sends the bytes, gives the ring space back and recycles the command.
 * AsyncResourceUpload drives these stages on each call. Reads are issued, polled and uploaded in
 * one order, because the ring can only free its oldest block.
 */
#include "Runtime/Graphics/AsyncUploadManager.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstring>

#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/Core/Init/InitCleanup.h"
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Math/PowerOfTwo.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Threads/AtomicQueue.h"
#include "Runtime/Core/Threads/AtomicStack.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/SharedTextureData.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureSettings.h"
#include "Runtime/Objects/RegisteredTypes.h"

namespace
{
// Starting size of the node and command pools; both grow when they run empty.
constexpr int kPooledItems = 32;
constexpr int kDimension2D = 2;
constexpr int kDimensionCube = 4;
// In this mode only the padded image is prepared and uploaded; the main image is left out.
constexpr int kUsageModeAlwaysPadded = 6;
constexpr int kSyncTimeSliceMs = 2;
// The largest ring: its capacity is a power of two in 32 bits.
constexpr int32_t kMaxRingBytes = 1 << 30;

AsyncUploadManager* s_Manager = nullptr;

const InitCleanupRegistrar s_Registrar([](void*) { CreateAsyncUploadManager(); },
                                       [](void*) { DestroyAsyncUploadManager(); }, 0);

// The manager's destructor returns nodes with VANTO_FREE under the same memory label and runs no
// node destructor.
AtomicNode* NewNode()
{
    void* memory = VANTO_MALLOC_ALIGNED(kMemGfxDevice, sizeof(AtomicNode), alignof(AtomicNode));
    return new (memory) AtomicNode();
}

// Uncompressed images may be read one pixel beyond their bytes.
uint64_t PaddingOf(int format)
{
    return IsCompressedTextureFormat(format) ? 0 : static_cast<uint64_t>(GetBytesPerPixelOfFormat(format));
}

// Bytes of `count` images of `size` bytes; kMaxRingBytes when they could never fit a ring (sizes derived from a
// damaged file must not wrap around to something small).
uint64_t RingBytesOf(uint64_t size, int32_t count)
{
    const uint64_t images = static_cast<uint64_t>(std::max(count, 0));
    // Dividing first avoids an overflowing product. For 6 images the limit is 2^30 / 6 = 178956970
    // bytes each, so 200000000 bytes each gives the cap. A count of zero or less gives 0 bytes.
    return images != 0 && size >= static_cast<uint64_t>(kMaxRingBytes) / images ? kMaxRingBytes : size * images;
}

uint64_t ImageBytes(const AsyncUploadImage& image)
{
    return RingBytesOf(image.imageSize, image.imageCount);
}

// A borrowed view of a prepared image; the caller releases it.
SharedTextureData* ViewImage(const AsyncUploadImage& image, int mipCount)
{
    // The view allocates no pixels of its own; it points into the command's ring block, so it must
    // not outlive that block.
    auto* view = VANTO_NEW(SharedTextureData, kMemGfxDevice)(kMemGfxDevice, image.width, image.height, image.format,
                                                             static_cast<int>(image.imageSize), image.imageCount,
                                                             mipCount, SharedTextureData::kAllocateNothing);
    view->BorrowBytes(image.data, static_cast<size_t>(ImageBytes(image)));
    return view;
}

void PrepareImagesJob(void* userData)
{
    PrepareAsyncUploadImages(*static_cast<AsyncUploadCommand*>(userData));
}

// The format is passed separately from the command because a prepared image can have another
// format than the file.
void UploadImage(GfxDevice& device, TextureID texture, const uint8_t* bytes, uint64_t size, int width, int height,
                 int format, const AsyncUploadCommand& command)
{
    Texture2DUploadCommand upload;
    upload.texture = texture;
    upload.bytes = bytes;
    upload.byteCount = static_cast<size_t>(size);
    upload.width = width;
    upload.height = height;
    upload.mipCount = static_cast<int>(command.mipCount);
    upload.format = format;
    upload.uploadFlags = static_cast<unsigned>(command.uploadFlags);
    upload.usageMode = static_cast<int>(command.usageMode);
    upload.colorSpace = static_cast<int>(command.colorSpace);
    upload.masterTextureLimit = Texture::GetMasterTextureLimit();
    upload.device = &device;
    UploadTexture2DWithMasterLimit(upload);
}
} // namespace

// Fills the main and padded images from the file's bytes, on a job thread or inline. Source and
// targets lie in the same ring block, so the read must be complete and IssueRead must have set the
// image pointers. The block may not be released until this returns.
void PrepareAsyncUploadImages(AsyncUploadCommand& command)
{
    if (command.dataWidth == 0 || command.dataHeight == 0)
        return;
    const int mipCount = static_cast<int>(std::max<uint32_t>(command.mipCount, 1));
    AsyncUploadImage file;
    file.data = command.buffer;
    file.imageSize = command.imageSize;
    file.width = command.dataWidth;
    file.height = command.dataHeight;
    file.imageCount = command.imageCount;
    file.format = command.format;
    // The source's mip count follows from the file's dimensions and the targets' from the command,
    // since a resized image can have a different number of levels.
    SharedTextureData* source =
        ViewImage(file, command.hasMipMaps != 0 ? CalculateMipMapCount(file.width, file.height, 1) : 1);
    SharedTextureData* main =
        command.usageMode != kUsageModeAlwaysPadded ? ViewImage(command.mainImage, mipCount) : nullptr;
    SharedTextureData* padded = ViewImage(command.paddedImage, mipCount);
    // A level whose decode fails stays zero, as in a freshly made image.
    for (SharedTextureData* target : {main, padded})
        if (target != nullptr && target->GetByteCount() != 0)
            std::memset(target->GetBytes(), 0, target->GetByteCount());
    for (int image = 0; image < command.imageCount; ++image)
        for (int mip = 0; mip < mipCount; ++mip)
        {
            // The two copies differ only in their last two flags, which are swapped between the
            // main and the padded image.
            if (main != nullptr)
                CopyMipForUpload(*source, *main, image, mip, false, true);
            CopyMipForUpload(*source, *padded, image, mip, true, false);
        }
    source->Release();
    if (main != nullptr)
        main->Release();
    padded->Release();
}

void CreateAsyncUploadManager()
{
    if (s_Manager != nullptr)
        return;
    s_Manager = VANTO_NEW(AsyncUploadManager, kMemGfxDevice)();
    SetAsyncUploadHandler(s_Manager);
}

void DestroyAsyncUploadManager()
{
    // The handler is cleared before the manager is deleted, so it never points at a freed object.
    SetAsyncUploadHandler(nullptr);
    VantoDelete(s_Manager, kMemGfxDevice);
    s_Manager = nullptr;
}

AsyncUploadManager* GetAsyncUploadManager()
{
    return s_Manager;
}

// Null and objects other than a Texture2D yield an empty fence with a null command.
AsyncUploadFence GetObjectAsyncUploadCommand(const Object* object)
{
    if (object == nullptr || !object->IsDerivedFrom(&TypeOf::Texture2D))
        return {};
    return static_cast<const Texture2D*>(object)->GetAsyncUploadCommand();
}

// Prepares a pooled command for reuse. The generation is left alone, because fences from earlier
// uses are compared with it and a reset could make a finished upload look pending again.
void AsyncUploadCommand::ClearDescription()
{
    textureID = 0;
    paddedCopyTextureID = 0;
    imageSize = 0;
    faceSize = 0;
    imageCount = 0;
    gpuWidth = 0;
    gpuHeight = 0;
    dataWidth = 0;
    dataHeight = 0;
    uploadFlags = 0;
    mipBias = 0.0f;
    format = 0;
    mipCount = 0;
    anisoLevel = 0;
    dimension = 0;
    usageMode = 0;
    filterMode = 0;
    wrapMode = 0;
    colorSpace = 0;
    resize = 0;
    paddedCopy = 0;
    hasMipMaps = 0;
    buffer = nullptr;
    paddedImage = AsyncUploadImage();
    mainImage = AsyncUploadImage();
    jobScheduled = false;
    fileOffset = 0;
    bufferSize = 0;
    readFailed = false;
    filePath.clear();
    name.clear();
}

// Returns a contiguous block or null, never one split across the end. With capacity 100, read 30
// and write 80, a request for 25 does not fit the 20 bytes at the tail, so it goes to position 0:
// end becomes 80, write becomes 25 and the ring is wrapped.
uint8_t* AsyncUploadManager::Ring::Allocate(int32_t size)
{
    int32_t position = write;
    int32_t space;
    bool toStart = false;
    if (wrapped)
        space = read > write ? read - write - 1 : 0;
    else
    {
        // Unwrapped, the reader never passes the writer.
        const int32_t tail = capacity - write;
        // Equal positions mean an empty ring here, so a block restarting at 0 may use the full
        // capacity.
        const int32_t head = read == write ? capacity : read;
        // The tail is preferred. It is also chosen when neither side fits, so that the size test
        // below fails.
        if (tail >= size || head < size)
            space = tail;
        else
        {
            toStart = true;
            position = 0;
            space = head;
        }
    }
    if (space < size)
        return nullptr;
    if (toStart && write != 0)
    {
        // Records where the data stops, so that the reader skips the unused tail.
        end = write;
        wrapped = true;
    }
    write = position + size;
    return data + position;
}

// Moves the reader past the oldest block, so sizes must come back in the order they were
// allocated. With read 30, end 80 and write 25, releasing 50 brings read to 80; releasing 25 then
// restarts at 0 and ends at 25, level with the writer and empty. The clamps keep the reader from
// passing the data.
void AsyncUploadManager::Ring::Release(int32_t size)
{
    if (wrapped && read == end)
    {
        read = 0;
        wrapped = false;
        read += std::min(size, write);
    }
    else if (wrapped)
        read += std::min(size, end - read);
    else
        read += std::min(size, write - read);
}

AsyncUploadManager::AsyncUploadManager()
    : m_Requests(CreateAtomicQueue()), m_Ready(CreateAtomicQueue()), m_NodePool(CreateAtomicStack()),
      m_CommandPool(kMemGfxDevice)
{
    for (int i = 0; i < kPooledItems; ++i)
    {
        m_NodePool->Push(NewNode());
        m_CommandPool.push_back(VANTO_NEW(AsyncUploadCommand, kMemGfxDevice)());
    }
}

AsyncUploadManager::~AsyncUploadManager()
{
    // Pending reads still write into the ring and into these slots, so they are waited for before
    // anything is freed.
    for (AsyncReadCommand& slot : m_Slots)
    {
        if (slot.GetStatus() == kAsyncReadPending)
            AsyncReadManagerWaitDone(slot);
    }
    // Commands still queued or in flight at shutdown belong to textures that go with the engine; one being
    // prepared is waited for first.
    for (AsyncUploadCommand* command : m_SlotCommands)
    {
        if (command != nullptr && command->jobScheduled)
            SyncFence(command->jobFence);
        VantoDelete(command, kMemGfxDevice);
    }
    VantoDelete(m_Stashed, kMemGfxDevice);
    // PopNode returns each node to the node pool, so both queues are drained before that pool is
    // emptied and freed.
    while (AsyncUploadCommand* command = PopNode(*m_Requests))
        VantoDelete(command, kMemGfxDevice);
    while (AsyncUploadCommand* command = PopNode(*m_Ready))
        VantoDelete(command, kMemGfxDevice);
    for (AsyncUploadCommand* command : m_CommandPool)
        VantoDelete(command, kMemGfxDevice);
    while (AtomicNode* node = m_NodePool->Pop())
        VANTO_FREE(kMemGfxDevice, node);
    DestroyAtomicQueue(m_Requests);
    DestroyAtomicQueue(m_Ready);
    FreeWithThreadLabel(m_NodePool);
    FreeRing();
}

// Takes a pooled command, or allocates one when the pool is empty, so callers are not held up by
// uploads in progress.
AsyncUploadCommand* AsyncUploadManager::AcquireCommand()
{
    AsyncUploadCommand* command = nullptr;
    {
        Mutex::AutoLock lock(m_CommandPoolMutex);
        if (!m_CommandPool.empty())
        {
            command = m_CommandPool.back();
            m_CommandPool.pop_back();
        }
    }
    if (command == nullptr)
        command = VANTO_NEW(AsyncUploadCommand, kMemGfxDevice)();
    else
        command->ClearDescription();
    uint32_t expected = 0;
    // Only generation 0 is replaced, by 1. A reused command keeps the number Finish gave it, so
    // its older fences still differ and read as done, and no new fence carries the 0 of an empty
    // one.
    command->generation.compare_exchange_strong(expected, 1, std::memory_order_acq_rel);
    return command;
}

// Nodes only carry the command pointer through a queue. They are recycled separately from
// commands, and a new one is made when the pool is empty.
void AsyncUploadManager::PushNode(AtomicQueue& queue, AsyncUploadCommand& command)
{
    AtomicNode* node = m_NodePool->Pop();
    if (node == nullptr)
        node = NewNode();
    node->SetData(0, &command);
    queue.Enqueue(node);
}

AsyncUploadCommand* AsyncUploadManager::PopNode(AtomicQueue& queue)
{
    AtomicNode* node = queue.Dequeue();
    if (node == nullptr)
        return nullptr;
    auto* command = static_cast<AsyncUploadCommand*>(node->GetData(0));
    m_NodePool->Push(node);
    return command;
}

AsyncUploadFence AsyncUploadManager::QueueCommand(AsyncUploadCommand& command)
{
    // Read before the push: once queued, the command may be finished by another thread, and a
    // later read would return a generation that this upload never completes.
    const uint32_t fence = command.generation.load(std::memory_order_acquire);
    PushNode(*m_Requests, command);
    m_Queued.fetch_add(1, std::memory_order_acq_rel);
    return AsyncUploadFence{&command, fence};
}

// Ends one use of a command. The generation changes first, which marks its fence done, and then
// the command returns to the pool; the caller must not touch it afterwards.
void AsyncUploadManager::Finish(AsyncUploadCommand& command)
{
    ++m_Completed;
    // Before the command can be acquired again: a new fence must be the generation after this one.
    command.generation.fetch_add(1, std::memory_order_acq_rel);
    Mutex::AutoLock lock(m_CommandPoolMutex);
    m_CommandPool.push_back(&command);
}

// Last stage for a command. Each way out releases its ring block and calls Finish once, including
// a failed read and an unknown dimension. Otherwise the ring would stay occupied and a synchronous
// wait on the fence would not end.
void AsyncUploadManager::Upload(GfxDevice& device, AsyncUploadCommand& command)
{
    // PollReads passes a scheduled command on only after its fence has reported done, so a long
    // wait is not expected here.
    if (command.jobScheduled)
        SyncFence(command.jobFence);
    if (command.readFailed)
    {
        PrintConsoleLog("async texture load: failed to load %s from %s\n", command.name.c_str(),
                        command.filePath.c_str());
        // A failed read still gives back the space it took. A request too large for any ring has a
        // size of 0 here and frees nothing.
        m_Ring.Release(static_cast<int32_t>(command.bufferSize));
        Finish(command);
        return;
    }
    TextureSettings settings;
    settings.m_FilterMode = static_cast<int32_t>(command.filterMode);
    settings.m_Aniso = static_cast<int32_t>(command.anisoLevel);
    settings.m_WrapMode = static_cast<int32_t>(command.wrapMode);
    settings.m_MipBias = command.mipBias;
    settings.ApplyFormatLimits(command.format);
    if (command.dimension == kDimension2D)
    {
        if (command.resize != 0)
        {
            // Each prepared image goes up in its own format (a compressed texture's main image is RGBA32).
            const bool paddedOnly = command.usageMode == kUsageModeAlwaysPadded;
            // The same choice as in PrepareAsyncUploadImages: in padded-only mode the main image
            // was never filled.
            const AsyncUploadImage& main = paddedOnly ? command.paddedImage : command.mainImage;
            UploadImage(device, command.textureID, main.data, main.imageSize, main.width, main.height, main.format,
                        command);
            // The last argument is true when either side is not a power of two, as for 640 by 512.
            // In padded-only mode it is false whatever the size.
            settings.Apply(device, command.textureID, kDimension2D, command.hasMipMaps != 0, command.colorSpace != 0, 2,
                           !paddedOnly && (!IsPowerOfTwo(main.width) || !IsPowerOfTwo(main.height)));
            if (!paddedOnly && command.paddedCopy != 0)
            {
                const AsyncUploadImage& padded = command.paddedImage;
                UploadImage(device, command.paddedCopyTextureID, padded.data, padded.imageSize, padded.width,
                            padded.height, padded.format, command);
                settings.Apply(device, command.paddedCopyTextureID, kDimension2D, command.hasMipMaps != 0,
                               command.colorSpace != 0, 2, !IsPowerOfTwo(padded.width) || !IsPowerOfTwo(padded.height));
            }
        }
        else
        {
            const bool nonPowerOfTwo = !IsPowerOfTwo(command.gpuWidth) || !IsPowerOfTwo(command.gpuHeight);
            // Without a resize the file's bytes go up straight from the ring, and a padded copy,
            // if wanted, receives the same bytes.
            UploadImage(device, command.textureID, command.buffer, command.imageSize, command.gpuWidth,
                        command.gpuHeight, command.format, command);
            settings.Apply(device, command.textureID, kDimension2D, command.hasMipMaps != 0, command.colorSpace != 0, 2,
                           nonPowerOfTwo);
            if (command.paddedCopy != 0)
            {
                UploadImage(device, command.paddedCopyTextureID, command.buffer, command.imageSize, command.gpuWidth,
                            command.gpuHeight, command.format, command);
                settings.Apply(device, command.paddedCopyTextureID, kDimension2D, command.hasMipMaps != 0,
                               command.colorSpace != 0, 2, nonPowerOfTwo);
            }
        }
    }
    else if (command.dimension == kDimensionCube)
    {
        // A single width is passed because cube faces are square.
        device.UploadTextureCube(command.textureID, command.buffer, static_cast<size_t>(command.imageSize),
                                 static_cast<size_t>(command.faceSize), command.gpuWidth, command.format,
                                 static_cast<int>(command.mipCount), static_cast<unsigned>(command.uploadFlags),
                                 static_cast<int>(command.usageMode), static_cast<int>(command.colorSpace));
        settings.Apply(device, command.textureID, kDimensionCube, command.hasMipMaps != 0, command.colorSpace != 0, 2,
                       false);
    }
    else
        ErrorString("AsyncResourceUpload failed.");
    if (!command.name.empty())
        device.SetTextureName(command.textureID, command.name.c_str());
    m_Ring.Release(static_cast<int32_t>(command.bufferSize));
    Finish(command);
}

// Moves finished reads to the ready queue, at most one round of the slots per call. A slot that is
// pending or unused ends the pass.
void AsyncUploadManager::PollReads()
{
    // Strictly in issue order: a later read that finished first waits for the ones before it.
    for (int i = 0; i < kReadSlotCount; ++i)
    {
        AsyncReadCommand& slot = m_Slots[m_PollIndex];
        const AsyncReadCommandStatus status = slot.GetStatus();
        if (status != kAsyncReadDone && status != kAsyncReadFailed)
            return;
        AsyncUploadCommand& command = *m_SlotCommands[m_PollIndex];
        // While the images are being prepared the command keeps its slot, and the next call asks
        // again. Later reads wait behind it, which keeps the order.
        if (status == kAsyncReadDone && command.resize != 0 && !PrepareImages(command))
            return;
        m_SlotCommands[m_PollIndex] = nullptr;
        // Marks the slot free for IssueReads, so its command pointer has been taken out
        // beforehand.
        slot.m_Status.store(kAsyncReadNew, std::memory_order_release);
        m_PollIndex = (m_PollIndex + 1) % kReadSlotCount;
        // A failure waits its turn too: ring space is given back in the order it was taken.
        command.readFailed = status == kAsyncReadFailed;
        PushNode(*m_Ready, command);
    }
}

// Starts the preparation on the first call and reports on each call whether it has finished. The
// jobScheduled flag keeps repeated polls from starting it twice. Without worker threads the work
// is done inline, at the cost of blocking this call.
bool AsyncUploadManager::PrepareImages(AsyncUploadCommand& command)
{
    if (!command.jobScheduled)
    {
        command.jobScheduled = true;
        if (HasJobQueue() && GetJobQueueThreadCount() > 0)
            ScheduleJob(command.jobFence, &PrepareImagesJob, &command);
        else
            PrepareAsyncUploadImages(command);
    }
    return IsFenceDone(command.jobFence);
}

void AsyncUploadManager::IssueReads()
{
    // There is no ring before ResizeBuffer makes one; until then requests simply stay queued.
    if (m_Ring.data == nullptr)
        return;
    // The stashed request left the queue earliest, so it goes first and the request order holds.
    AsyncUploadCommand* request = m_Stashed != nullptr ? m_Stashed : PopNode(*m_Requests);
    m_Stashed = nullptr;
    while (request != nullptr)
    {
        AsyncReadCommand& slot = m_Slots[m_IssueIndex];
        if (slot.GetStatus() != kAsyncReadNew || !IssueRead(*request, slot))
        {
            // It has already been taken off the queue, so it is kept here for the next call, when
            // a slot or ring space may be free.
            m_Stashed = request;
            return;
        }
        // Advances only after a successful issue, so PollReads, stepping through the slots the
        // same way, meets the reads in issue order.
        m_IssueIndex = (m_IssueIndex + 1) % kReadSlotCount;
        request = PopNode(*m_Requests);
    }
}

// Reserves one block for everything the command needs: file bytes and padding, then for a resize
// the main image with its padding and the padded image with its own. With 3000 file bytes and 3 of
// padding, the main image starts at 3003. False means there is no room yet and the command may be
// tried again.
bool AsyncUploadManager::IssueRead(AsyncUploadCommand& command, AsyncReadCommand& slot)
{
    const uint64_t fileBytes = RingBytesOf(command.imageSize, command.imageCount);
    const uint64_t fileEnd = fileBytes + PaddingOf(command.format);
    uint64_t wanted = fileEnd;
    if (command.resize != 0)
        wanted += ImageBytes(command.mainImage) + PaddingOf(command.mainImage.format) +
                  ImageBytes(command.paddedImage) + PaddingOf(command.paddedImage.format);
    // Rounds up to a multiple of 4, so 3003 becomes 3004.
    wanted = (wanted + 3) / 4 * 4;
    // Sizes come from a file: one that no ring can hold fails its texture instead of growing the ring.
    if (wanted >= static_cast<uint64_t>(kMaxRingBytes))
    {
        // The failure occupies a slot like a real read, so it is reported in its turn. The buffer
        // size of 0 records that no ring space was taken.
        m_SlotCommands[m_IssueIndex] = &command;
        command.bufferSize = 0;
        ++m_Issued;
        slot.m_Status.store(kAsyncReadFailed, std::memory_order_release);
        return true;
    }
    const auto bytes = static_cast<int32_t>(wanted);
    // Asks the next ResizeBuffer for a larger ring, which it can provide once no issued command is
    // unfinished.
    if (bytes >= m_Ring.capacity)
        m_RequestedSize = bytes;
    uint8_t* block = m_Ring.Allocate(bytes);
    // Neither the slot nor the issue count has been touched yet, so a retry starts afresh.
    if (block == nullptr)
        return false;
    command.bufferSize = static_cast<uint32_t>(bytes);
    command.buffer = block;
    if (command.resize != 0)
    {
        command.mainImage.data = block + fileEnd;
        command.paddedImage.data =
            command.mainImage.data + ImageBytes(command.mainImage) + PaddingOf(command.mainImage.format);
    }
    m_SlotCommands[m_IssueIndex] = &command;
    slot.m_Path = command.filePath;
    slot.m_Buffer = block;
    // Only the file's bytes are read; the padding and the prepared images are not part of the
    // request.
    slot.m_Size = fileBytes;
    slot.m_Offset = command.fileOffset;
    slot.m_Operation = kAsyncReadOperationRead;
    // Counted before the read starts; ResizeBuffer keeps the ring in place until the completed
    // count catches up.
    ++m_Issued;
    // With no read manager the slot fails at once and passes through PollReads like any other
    // failure.
    if (GetAsyncReadManagerPtr() == nullptr)
        slot.m_Status.store(kAsyncReadFailed, std::memory_order_release);
    else
        AsyncReadManagerRequest(slot);
    return true;
}

// Frees the ring when the manager is idle, or creates or enlarges it when requests are waiting. It
// never shrinks a ring while work remains.
void AsyncUploadManager::ResizeBuffer(int bufferSizeMB)
{
    // Issued commands hold pointers into the ring, so it may be replaced only when all of them are
    // finished.
    if (m_Issued != static_cast<uint32_t>(m_Completed))
        return;
    uint32_t issued = m_Issued;
    // Equal counts mean nothing waits. With 5 queued, issued and completed, the counters restart
    // at 0 and the memory goes; with 6 queued, the exchange fails and a ring is provided for the
    // sixth. Being atomic, it also notices a request counted at this moment.
    if (m_Queued.compare_exchange_strong(issued, 0, std::memory_order_acq_rel))
    {
        FreeRing();
        m_RequestedSize = 0;
        m_Issued = 0;
        m_Completed = 0;
        return;
    }
    // A ring of 0 bytes would never issue a read, and a synchronous wait would never end.
    const int64_t configured = static_cast<int64_t>(std::clamp(bufferSizeMB, 1, kMaxRingBytes >> 20)) << 20;
    // A size asked for by IssueRead overrides a smaller setting: a setting of 16 MB and a request
    // of 20 MB lead to a ring of 32 MB after rounding up.
    m_RequestedSize = static_cast<int32_t>(std::max<int64_t>(configured, m_RequestedSize));
    if (m_Ring.capacity >= m_RequestedSize)
        return;
    // Nothing is in use, so the old contents are dropped and not copied.
    FreeRing();
    const auto capacity = static_cast<int32_t>(std::bit_ceil(static_cast<uint32_t>(m_RequestedSize)));
    m_Ring.data = static_cast<uint8_t*>(VANTO_MALLOC_ALIGNED(kMemGfxDevice, static_cast<size_t>(capacity), 16));
    m_Ring.capacity = capacity;
}

// One pass over all stages. Uploads come before ResizeBuffer and IssueReads because they give back
// ring space and may leave the ring unused, which lets it be resized and new reads start in the
// same call.
void AsyncUploadManager::AsyncResourceUpload(GfxDevice& device, int timeSliceMs, int bufferSizeMB,
                                             unsigned stopTextureID)
{
    const auto start = std::chrono::steady_clock::now();
    const auto limit = std::chrono::duration<double>(timeSliceMs / 1000.0);
    PollReads();
    // The time is checked before each upload, so the last one can run over the limit. A slice of 0
    // uploads nothing but still polls and issues reads.
    while (std::chrono::steady_clock::now() - start < limit)
    {
        AsyncUploadCommand* command = PopNode(*m_Ready);
        if (command == nullptr)
            break;
        const TextureID uploaded = command->textureID;
        Upload(device, *command);
        // Lets a synchronous caller return as soon as its texture is up; an ID of 0 means no such
        // texture.
        if (stopTextureID != 0 && uploaded == stopTextureID)
            break;
    }
    ResizeBuffer(bufferSizeMB);
    IssueReads();
}

// Blocks until the command's generation has moved on from the fence. Earlier uploads are carried
// out on the way, since the order is fixed. A single pass may only issue the read, so the loop
// continues until a later pass uploads it.
void AsyncUploadManager::SyncAsyncResourceUpload(GfxDevice& device, unsigned textureID, AsyncUploadCommand* command,
                                                 int fence, int bufferSizeMB)
{
    while (!IsCommandDone(command, static_cast<uint32_t>(fence)))
    {
        AsyncResourceUpload(device, kSyncTimeSliceMs, bufferSizeMB, textureID);
        WaitForCurrentRead();
    }
}

void AsyncUploadManager::WaitForCurrentRead()
{
    // The slot polled next holds the oldest read. Waiting for a later one would not help, since
    // PollReads cannot pass this one.
    AsyncReadCommand& slot = m_Slots[m_PollIndex];
    // Any state other than pending needs no wait: the next pass can act on it straight away.
    if (m_Queued.load(std::memory_order_acquire) != 0 && slot.GetStatus() == kAsyncReadPending)
        AsyncReadManagerWaitDone(slot);
}

void AsyncUploadManager::FreeRing()
{
    VANTO_FREE(kMemGfxDevice, m_Ring.data);
    // The positions are reset together with the memory, so a new ring starts empty.
    m_Ring = Ring();
}
