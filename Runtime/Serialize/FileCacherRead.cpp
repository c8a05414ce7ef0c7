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
    if (m_FileSize > 0)
        (void)m_File.Open(m_Path, kReadPermission, 0);
    for (CacheSlot& slot : m_Slots)
        slot.buffer = static_cast<uint8_t*>(VANTO_MALLOC_ALIGNED(kMemFile, m_CacheSize, 16));
}

FileCacherRead::~FileCacherRead()
{
    for (CacheSlot& slot : m_Slots)
        VANTO_FREE(kMemFile, slot.buffer);
}

void FileCacherRead::ReadRange(void* destination, size_t position, size_t size)
{
    const size_t read = static_cast<size_t>(m_File.ReadAt(position, destination, size));
    if (read < size)
        std::memset(static_cast<uint8_t*>(destination) + read, 0, size - read);
}

void FileCacherRead::ReadBlock(CacheSlot& slot, int block)
{
    const size_t offset = static_cast<size_t>(block) * m_CacheSize;
    slot.block = block;
    slot.readSize = offset < m_FileSize ? std::min(m_CacheSize, m_FileSize - offset) : 0;
    if (slot.readSize > 0)
        ReadRange(slot.buffer, offset, slot.readSize);
}

void FileCacherRead::LockCacheBlock(int block, uint8_t** start, uint8_t** end)
{
    VANTO_ASSERT(block >= 0);
    int chosen = m_Slots[0].block == block ? 0 : m_Slots[1].block == block ? 1 : -1;
    if (chosen < 0)
    {
        // Reads complete before they return, so no slot is ever pending and the last slot is taken.
        chosen = 1;
        ReadBlock(m_Slots[chosen], block);
    }
    CacheSlot& other = m_Slots[1 - chosen];
    if (other.block != block + 1)
        ReadBlock(other, block + 1);

    CacheSlot& slot = m_Slots[chosen];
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
    ReadRange(destination, position, size);
}
