/*
 * Forwards file operations to the file handler of a private entry copy. Open fills that entry and
 * sets the open mark, which Close and the destructor consult before they ask the handler to close.
 * An accessor can instead borrow a locked open file, which remains the business of the entry that
 * locked it.
 */
#include "Runtime/Files/FileAccessor.h"

FileAccessor::~FileAccessor()
{
    if (m_Opened && m_Entry.GetFileHandler() != nullptr)
        static_cast<void>(m_Entry.GetFileHandler()->Close(m_Entry));
}

bool FileAccessor::Open(const FileSystemEntry& entry, FileMode mode)
{
    // Copying over an open file would leave it open with nobody to close it.
    if (m_Opened && m_Entry.GetOpenFile() != nullptr && m_Entry.GetFileHandler() != nullptr)
        static_cast<void>(m_Entry.GetFileHandler()->Close(m_Entry));
    m_Entry = entry;
    // Assignment already drops the open file, except when the caller passes this accessor's own
    // entry: self-assignment returns early and would keep the old pointer.
    m_Entry.SetOpenFile(nullptr);
    // Set before the handler answers, so the mark alone does not prove that a file is open; the
    // check above also looks at the open file.
    m_Opened = true;
    FileAccessorHandler* handler = m_Entry.GetFileHandler();
    return handler != nullptr && handler->Open(m_Entry, mode);
}

bool FileAccessor::Open(const char* path, FileMode mode)
{
    // The temporary entry finds the handler for the path and may die after the call, because the
    // other overload copies it.
    const FileSystemEntry entry(path);
    return Open(entry, mode);
}

bool FileAccessor::Read(uint64_t size, void* buffer, uint64_t* bytesRead)
{
    // Looked up on each call and not cached, because opening may bind the entry to another
    // handler.
    FileAccessorHandler* handler = m_Entry.GetFileHandler();
    return handler != nullptr && handler->Read(m_Entry, size, buffer, bytesRead);
}

bool FileAccessor::ReadAt(uint64_t position, uint64_t size, void* buffer, uint64_t* bytesRead)
{
    // Without a handler bytesRead is left untouched, so callers set it to 0 first, as File::ReadAt
    // does.
    FileAccessorHandler* handler = m_Entry.GetFileHandler();
    return handler != nullptr && handler->ReadAt(m_Entry, position, size, buffer, bytesRead);
}

bool FileAccessor::Write(uint64_t size, const void* data, uint64_t* bytesWritten)
{
    FileAccessorHandler* handler = m_Entry.GetFileHandler();
    return handler != nullptr && handler->Write(m_Entry, size, data, bytesWritten);
}

bool FileAccessor::WriteAt(uint64_t position, uint64_t size, const void* data, uint64_t* bytesWritten)
{
    FileAccessorHandler* handler = m_Entry.GetFileHandler();
    return handler != nullptr && handler->WriteAt(m_Entry, position, size, data, bytesWritten);
}

bool FileAccessor::Seek(int64_t offset, int32_t origin)
{
    FileAccessorHandler* handler = m_Entry.GetFileHandler();
    return handler != nullptr && handler->Seek(m_Entry, offset, origin);
}

uint64_t FileAccessor::GetPosition()
{
    FileAccessorHandler* handler = m_Entry.GetFileHandler();
    // 0 can mean the start of the file or no handler.
    return handler != nullptr ? handler->GetPosition(m_Entry) : 0;
}

bool FileAccessor::SetLength(uint64_t length)
{
    FileAccessorHandler* handler = m_Entry.GetFileHandler();
    return handler != nullptr && handler->SetLength(m_Entry, length);
}

bool FileAccessor::LendPieces(uint64_t position, uint64_t size, BytePieceVisitor visitor, void* user)
{
    FileAccessorHandler* handler = m_Entry.GetFileHandler();
    return handler != nullptr && handler->LendPieces(m_Entry, position, size, visitor, user);
}

uint64_t FileAccessor::GetSize()
{
    FileAccessorHandler* handler = m_Entry.GetFileHandler();
    return handler != nullptr ? handler->GetSize(m_Entry) : 0;
}

bool FileAccessor::Close()
{
    // Also the path for an accessor that was never opened and only took a locked entry: it reports
    // success and leaves the file alone.
    if (!m_Opened)
        return true;
    FileAccessorHandler* handler = m_Entry.GetFileHandler();
    return handler != nullptr && handler->Close(m_Entry);
}

void FileAccessor::TakeLockedEntry(const FileSystemEntry& locked)
{
    m_Entry = locked;
    // Needed after the assignment, which leaves the copy without an open file. Both entries now
    // point at the same one.
    m_Entry.SetOpenFile(locked.GetOpenFile());
}
