/*
 * Wraps one path entry and one accessor into an open-file object that owns both and tracks its own
 * position. Open builds the pair, the read and write calls go through the accessor and advance the
 * position by the bytes really moved, and Close frees the pair. Without an open file these calls
 * answer false or 0.
 */
#include "Runtime/Files/File.h"

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Files/FileAccessor.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/FileSystemEntry.h"

namespace
{
// With the first attempt this makes at most five opens and four waits, 0.8 seconds of sleep in
// all.
constexpr int kOpenRetries = 4;
constexpr double kOpenRetryDelaySeconds = 0.2;
} // namespace

File::~File()
{
    Close();
}

bool File::Open(const EngineString& path, FilePermission mode, uint32_t flags)
{
    // Must come before m_Path changes, because a close error names the old path, and before the
    // pointers are replaced, because they own their objects.
    Close();
    m_Position = 0;
    m_Path = path;
    // A path cut at an embedded NUL would name another file.
    if (path.find('\0') != EngineString::npos)
        return false;
    const EngineString absolutePath = GetFileSystem().ToAbsolute(path.c_str());
    // The accessor works on its own copy of this entry, so the open file is found there and not
    // here.
    m_Entry = VANTO_NEW(FileSystemEntry, kMemResource)(absolutePath.c_str());
    m_Accessor = VANTO_NEW(FileAccessor, kMemResource)();

    bool opened = m_Accessor->Open(*m_Entry, mode);
    for (int retry = 0; !opened && (flags & kRetryOnOpenFail) != 0 && retry < kOpenRetries; ++retry)
    {
        Thread::Sleep(kOpenRetryDelaySeconds);
        opened = m_Accessor->Open(*m_Entry, mode);
    }
    // Frees the pair so that IsOpen answers false after a failed open.
    if (!opened)
        Close();
    return opened;
}

uint64_t File::Read(void* buffer, uint64_t size)
{
    // Reads at our own position so that Read continues where ReadAt left off.
    return ReadAt(m_Position, buffer, size);
}

uint64_t File::ReadAt(uint64_t position, void* buffer, uint64_t size)
{
    uint64_t bytesRead = 0;
    if (m_Accessor != nullptr)
        static_cast<void>(m_Accessor->ReadAt(position, size, buffer, &bytesRead));
    // A short read moves the position by what arrived: 50 bytes asked at 100 with 20 left gives
    // 120.
    m_Position = position + bytesRead;
    return bytesRead;
}

bool File::Write(const void* buffer, uint64_t size)
{
    if (m_Accessor == nullptr)
        return false;
    uint64_t bytesWritten = 0;
    const bool succeeded = m_Accessor->Write(size, buffer, &bytesWritten);
    // Counted even on failure: 30 of 100 bytes written advances the position by 30 and returns
    // false.
    m_Position += bytesWritten;
    return succeeded && bytesWritten == size;
}

uint64_t File::GetFileLength() const
{
    // Through the open file, which counts what it has written but not yet flushed.
    return m_Accessor != nullptr ? m_Accessor->GetSize() : 0;
}

bool File::Lock(FileLockMode mode)
{
    // Locks the accessor's entry, since that copy holds the open file.
    return m_Accessor != nullptr && m_Accessor->GetEntry().Lock(mode);
}

bool File::Close()
{
    bool result = true;
    if (m_Accessor != nullptr && !m_Accessor->Close())
    {
        const EngineString message = "Closing file " + m_Path;
        ReportLogMessage(message.c_str(), 0, "", __LINE__, kLogModeError, 0, 0, 0);
        result = false;
    }
    // Both objects go even when closing failed; the nulls below make a second Close return true
    // with nothing to do.
    VantoDelete(m_Accessor, kMemResource);
    VantoDelete(m_Entry, kMemResource);
    m_Accessor = nullptr;
    m_Entry = nullptr;
    return result;
}
