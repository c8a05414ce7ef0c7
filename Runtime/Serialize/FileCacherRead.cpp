/*
 * Serves a file as blocks held in two slots, and as direct ranges that bypass the slots.
 * LockCacheBlock finds or loads the wanted block, queues the following one in the other slot, then
 * waits for its own. Block and direct reads share the StartRead and FinishRead pair, which must be
 * matched before the destination is used or freed. The file length is taken once, at construction,
 * and block lengths and range checks rely on that value.
 */
#include "Runtime/Serialize/FileCacherRead.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/FileSystemEntry.h"

FileCacherRead::FileCacherRead(const char* path, size_t cacheSize)
    : m_Path(GetFileSystem().ToAbsolute(path)), m_CacheSize(cacheSize)
{
    VANTO_ASSERT(cacheSize > 0);
    {
        FileSystemEntry entry(m_Path.c_str());
        if (entry.Exists())
            m_FileSize = static_cast<size_t>(entry.GetFileLength());
    }
    // A missing or empty file is not opened: its blocks all get length 0, and DirectRead returns
    // before it would touch m_File.
    if (m_FileSize > 0)
        (void)m_File.Open(m_Path, kReadPermission, 0);
    for (CacheSlot& slot : m_Slots)
        slot.buffer = static_cast<uint8_t*>(VANTO_MALLOC_ALIGNED(kMemFile, m_CacheSize, 16));
}

FileCacherRead::~FileCacherRead()
{
    for (CacheSlot& slot : m_Slots)
    {
        // A read still in flight writes into this buffer, so it has to end before the buffer is
        // freed.
        FinishRead(slot.request, slot.buffer, slot.readSize);
        VANTO_FREE(kMemFile, slot.buffer);
    }
}

void FileCacherRead::ReadRange(void* destination, size_t position, size_t size)
{
    const size_t read = static_cast<size_t>(m_File.ReadAt(position, destination, size));
    if (read < size)
        std::memset(static_cast<uint8_t*>(destination) + read, 0, size - read);
}

void FileCacherRead::StartRead(ReadRequest& request, void* destination, size_t position, size_t size)
{
    AsyncReadManager* manager = GetAsyncReadManagerPtr();
    if (manager == nullptr)
    {
        ReadRange(destination, position, size);
        return;
    }
    AsyncReadCommand& command = request.command;
    command.m_Path = m_Path;
    command.m_Buffer = destination;
    command.m_Size = size;
    command.m_Offset = position;
    command.m_Operation = kAsyncReadOperationRead;
    request.submitted = true;
    manager->Request(command);
}

void FileCacherRead::FinishRead(ReadRequest& request, void* destination, size_t size)
{
    if (!request.submitted)
        return;
    // Cleared first, so finishing the same request again does nothing; locking a cached block
    // repeatedly relies on this.
    request.submitted = false;
    // A manager shut down meanwhile has failed the command, so a pending one implies a live manager.
    if (request.command.GetStatus() == kAsyncReadPending)
        GetAsyncReadManagerPtr()->WaitDone(request.command);
    if (request.command.GetStatus() != kAsyncReadDone)
        std::memset(destination, 0, size);
}

void FileCacherRead::StartBlockRead(CacheSlot& slot, int block)
{
    const size_t offset = static_cast<size_t>(block) * m_CacheSize;
    slot.block = block;
    // For 10000 bytes in blocks of 7168, block 1 gets 2832 and block 2, at offset 14336, gets 0
    // and starts no read.
    slot.readSize = offset < m_FileSize ? std::min(m_CacheSize, m_FileSize - offset) : 0;
    if (slot.readSize > 0)
        StartRead(slot.request, slot.buffer, offset, slot.readSize);
}

void FileCacherRead::LockCacheBlock(int block, uint8_t** start, uint8_t** end)
{
    VANTO_ASSERT(block >= 0);
    int chosen = m_Slots[0].block == block ? 0 : m_Slots[1].block == block ? 1 : -1;
    if (chosen < 0)
    {
        // The last slot that is not being read into; with both busy, slot 0 once its read is done.
        chosen = !IsPending(m_Slots[1]) ? 1 : !IsPending(m_Slots[0]) ? 0 : -1;
        if (chosen < 0)
        {
            FinishRead(m_Slots[0].request, m_Slots[0].buffer, m_Slots[0].readSize);
            chosen = 0;
        }
        StartBlockRead(m_Slots[chosen], block);
    }
    // From empty slots, locking block 0 puts it in slot 1 and block 1 in slot 0; locking block 1
    // then hits slot 0, and slot 1 is reused for block 2.
    CacheSlot& other = m_Slots[1 - chosen];
    if (!IsPending(other) && other.block != block + 1)
        StartBlockRead(other, block + 1);

    CacheSlot& slot = m_Slots[chosen];
    // Waiting comes after the read-ahead is queued, so the two reads can overlap. A block that was
    // itself read ahead may still be pending here.
    FinishRead(slot.request, slot.buffer, slot.readSize);
    slot.locked = true;
    *start = slot.buffer;
    *end = slot.buffer + slot.readSize;
}
void FileCacherRead::UnlockCacheBlock(int block)
{
    for (CacheSlot& slot : m_Slots)
    {
        if (slot.block == block && slot.locked)
        {
            slot.locked = false;
            return;
        }
    }
}

void FileCacherRead::DirectRead(void* destination, size_t position, size_t size)
{
    // Checked without subtracting so a position past the end cannot wrap around.
    if (position > m_FileSize || m_FileSize - position < size)
    {
        ReportLogMessage("m_FileSize - position < size", 0, "", __LINE__, kLogModeOutOfMemory, 0, 0, 0);
        std::memset(destination, 0, size);
        return;
    }
    // An empty read is valid even at position == m_FileSize, and needs no request.
    if (size == 0)
        return;
    StartRead(m_DirectRequest, destination, position, size);
    FinishRead(m_DirectRequest, destination, size);
}
