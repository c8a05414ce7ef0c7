/*
 * Binds a path to its handler and passes file questions on to it. SetPath normalises the path and
 * asks the file-system front for a handler, which attaches the entry; copies attach themselves,
 * and assignment and destruction detach. The open file stays with one entry unless an accessor is
 * explicitly given it.
 */
#include "Runtime/Files/FileSystemEntry.h"

#include <cstring>

#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/Files/FileAccessor.h"
#include "Runtime/Files/FileSystem.h"

FileSystemEntry::FileSystemEntry()
{
    m_Path[0] = '\0';
}

FileSystemEntry::FileSystemEntry(const char* path)
{
    // SetPath assigns over this entry, so it must be a valid empty one first.
    m_Path[0] = '\0';
    SetPath(path);
}

FileSystemEntry::FileSystemEntry(const FileSystemEntry& other)
{
    CopyFrom(other);
}

FileSystemEntry& FileSystemEntry::operator=(const FileSystemEntry& other)
{
    // Without this, assigning an entry to itself would drop its open file.
    if (this == &other)
        return *this;
    // Detach while the old path, handler and open file are still in place, because the copy
    // overwrites them.
    if (m_Handler != nullptr)
        m_Handler->DetachEntry(*this);
    CopyFrom(other);
    return *this;
}

FileSystemEntry::~FileSystemEntry()
{
    if (m_Handler != nullptr)
        m_Handler->DetachEntry(*this);
}

void FileSystemEntry::CopyFrom(const FileSystemEntry& other)
{
    std::memcpy(m_Path, other.m_Path, sizeof(m_Path));
    m_Handler = other.m_Handler;
    m_FileHandler = other.m_FileHandler;
    // A shared pointer would let two entries close the same file.
    m_OpenFile = nullptr;
    m_Error = kFileSystemErrorNone;
    // Attached last, so the handler sees the finished path and may set the handlers itself.
    if (m_Handler != nullptr)
        m_Handler->AttachEntry(*this);
}

void FileSystemEntry::SetPath(const char* path)
{
    // The path may lie in this entry's own field, which the reset clears.
    char copy[kFileSystemPathCapacity];
    CopyFileSystemPath(copy, path);
    *this = FileSystemEntry();
    std::memcpy(m_Path, copy, sizeof(m_Path));
    // Converted before the lookup, so handlers are matched against "data/a" even when given
    // "data\a".
    ConvertBackslashesInPlace(m_Path);
    FileSystemHandler& handler = GetFileSystem().FindHandler(m_Path);
    handler.AttachEntry(*this);
}

bool FileSystemEntry::Exists()
{
    return m_Handler != nullptr && m_Handler->Exists(*this);
}

bool FileSystemEntry::IsDir()
{
    return m_Handler != nullptr && m_Handler->IsDirectory(*this);
}

bool FileSystemEntry::IsDirectoryCreated()
{
    // Both answers are needed: a handler may call a path a directory although nothing exists
    // there.
    return m_Handler != nullptr && m_Handler->IsDirectory(*this) && m_Handler->Exists(*this);
}

uint64_t FileSystemEntry::GetFileLength()
{
    return m_FileHandler != nullptr ? m_FileHandler->GetSize(*this) : 0;
}

bool FileSystemEntry::IsLocked()
{
    return m_Handler != nullptr && m_Handler->IsLocked(*this);
}

bool FileSystemEntry::Lock(FileLockMode mode, FileAccessor* accessor)
{
    if (m_Handler == nullptr || !m_Handler->Lock(*this, mode))
        return false;
    // Handed over only after the lock succeeded, so a refused lock leaves the accessor as it was.
    if (accessor != nullptr)
        accessor->TakeLockedEntry(*this);
    return true;
}

bool FileSystemEntry::SetFileFlags(uint32_t mask, uint32_t flags)
{
    return m_Handler != nullptr && m_Handler->SetFileFlags(*this, mask, flags);
}

bool FileSystemEntry::CreateAsFile()
{
    return m_Handler != nullptr && m_Handler->CreateAsFile(*this);
}

bool FileSystemEntry::CreateAsDirectory()
{
    return m_Handler != nullptr && m_Handler->CreateAsDirectory(*this);
}

bool FileSystemEntry::Delete(bool recursive)
{
    // Without a handler this returns false and leaves GetError unchanged.
    return m_Handler != nullptr && m_Handler->Delete(*this, recursive);
}
