#include "Runtime/Files/FileAccessor.h"

#include "Runtime/Files/FileSystemEntry.h"

FileAccessor::~FileAccessor()
{
    static_cast<void>(Close());
}

bool FileAccessor::Open(FileSystemEntry& entry, FilePermission mode, uint32_t flags)
{
    static_cast<void>(Close());
    if (!entry.GetHandler().Open(entry, mode, flags))
        return false;
    m_Entry = &entry;
    return true;
}

bool FileAccessor::Read(uint64_t size, void* buffer, uint64_t* bytesRead)
{
    *bytesRead = 0;
    return m_Entry != nullptr && m_Entry->GetHandler().Read(*m_Entry, size, buffer, bytesRead);
}

bool FileAccessor::ReadAt(uint64_t position, uint64_t size, void* buffer, uint64_t* bytesRead)
{
    *bytesRead = 0;
    return m_Entry != nullptr && m_Entry->GetHandler().ReadAt(*m_Entry, position, size, buffer, bytesRead);
}

bool FileAccessor::Write(uint64_t size, const void* buffer, uint64_t* bytesWritten)
{
    *bytesWritten = 0;
    return m_Entry != nullptr && m_Entry->GetHandler().Write(*m_Entry, size, buffer, bytesWritten);
}

bool FileAccessor::Close()
{
    if (m_Entry == nullptr)
        return true;
    FileSystemEntry* entry = m_Entry;
    m_Entry = nullptr;
    return entry->GetHandler().Close(*entry);
}
