/*
 * Loads a resource file into one block in the constructor and then serves reads from memory,
 * either copied out by DirectRead or lent as 64 KiB windows by LockCacheBlock. The pointer and the
 * size are cleared together when loading fails, so a failed image behaves like an empty file.
 */
#include "Runtime/Serialize/ResourceImage.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Files/File.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/FileSystemEntry.h"

ResourceImage::ResourceImage(const char* path)
{
    const uint64_t length = FileSystemEntry(GetFileSystem().ToAbsolute(path).c_str()).GetFileLength();
    // The size is kept in 32 bits, so a longer file counts as incomplete; an empty one is complete
    // without a block.
    bool complete = length <= UINT32_MAX;
    if (complete && length != 0)
    {
        m_Size = static_cast<uint32_t>(length);
        m_Data = static_cast<uint8_t*>(VANTO_MALLOC_NULL(kMemResource, m_Size, 16));
        File file;
        complete = m_Data != nullptr && file.Open(EngineString(path), kReadPermission, 0) &&
                   file.Read(m_Data, m_Size) == m_Size;
    }
    if (complete)
        return;
    ErrorString("Resource image couldn't be loaded completely");
    if (m_Data != nullptr)
        VANTO_FREE(kMemResource, m_Data);
    m_Data = nullptr;
    m_Size = 0;
}

ResourceImage::~ResourceImage()
{
    if (m_Data != nullptr)
        VANTO_FREE(kMemResource, m_Data);
}

void ResourceImage::DirectRead(void* destination, size_t position, size_t size)
{
    VANTO_ASSERT(position + size <= m_Size);
    std::memcpy(destination, m_Data + position, size);
}

void ResourceImage::LockCacheBlock(int block, uint8_t** start, uint8_t** end)
{
    // With a size of 70000, block 1 starts at 65536 and is 4464 bytes long; block 2 would start at
    // 131072 and gives two nulls.
    const size_t offset = kCacheSize * static_cast<size_t>(block);
    if (offset >= m_Size)
    {
        *start = nullptr;
        *end = nullptr;
        return;
    }
    *start = m_Data + offset;
    *end = *start + std::min(kCacheSize, m_Size - offset);
}
