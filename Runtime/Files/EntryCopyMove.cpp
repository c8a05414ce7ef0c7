#include "Runtime/Files/EntryCopyMove.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/Files/FileAccessor.h"
#include "Runtime/Files/FileSystemEntry.h"

namespace
{
constexpr uint64_t kCopyBufferSize = 65536;
// The error form of the roll-back messages.
constexpr int kRollBackLogMode = 17;

void ReportMoveProblem(const EngineString& message, int mode)
{
    ReportLogMessage(message.c_str(), 0, "", __LINE__, mode, 0, 0, 0);
}

void ReportCleanupFailure(const FileSystemEntry& source, const FileSystemEntry& destination)
{
    ReportMoveProblem(Format("Unable to cleanup copied data after failed file move operation from '%s' to '%s'.",
                             source.GetPath(), destination.GetPath()),
                      kLogModeError);
}

void ReportRollBackFailure(const FileSystemEntry& source, const FileSystemEntry& destination, const char* backup)
{
    ReportMoveProblem(Format("Error while rolling data back after failed file move operation from '%s' to '%s'. "
                             "Backup is located at '%s'",
                             source.GetPath(), destination.GetPath(), backup),
                      kRollBackLogMode);
}

bool SameHandlers(const FileSystemEntry& a, const FileSystemEntry& b)
{
    return a.GetHandler() == b.GetHandler() && a.GetFileHandler() == b.GetFileHandler();
}

// False when the joined path would not fit an entry: a cut path would name another file.
bool JoinPath(char (&joined)[kFileSystemPathCapacity], const char* folder, const char* name)
{
    const size_t folderLength = std::strlen(folder);
    const size_t nameLength = std::strlen(name);
    if (folderLength + 1 + nameLength > kFileSystemMaxPathLength)
        return false;
    std::memcpy(joined, folder, folderLength);
    joined[folderLength] = '/';
    std::memcpy(joined + folderLength + 1, name, nameLength + 1);
    return true;
}

bool DeleteRecursively(FileSystemEntry& entry)
{
    return entry.GetHandler() != nullptr && entry.GetHandler()->Delete(entry, true);
}

bool CopyFileThroughAccessors(FileSystemEntry& source, FileSystemEntry& destination)
{
    FileAccessor reader;
    FileAccessor writer;
    if (!reader.Open(source, kFileModeRead) || !writer.Open(destination, kFileModeWrite))
        return false;
    const uint64_t size = reader.GetSize();
    if (size == 0)
        return true;
    const uint64_t bufferSize = std::min(size, kCopyBufferSize);
    void* buffer = VANTO_MALLOC(kMemTempAlloc, bufferSize);
    bool succeeded = true;
    for (uint64_t copied = 0; copied < size;)
    {
        uint64_t bytesRead = 0;
        uint64_t bytesWritten = 0;
        // A source that gives nothing before its size is reached has shrunk: stop rather than
        // spin.
        if (!reader.Read(bufferSize, buffer, &bytesRead) || bytesRead == 0 ||
            !writer.Write(bytesRead, buffer, &bytesWritten))
        {
            succeeded = false;
            break;
        }
        copied += bytesWritten;
    }
    VANTO_FREE(kMemTempAlloc, buffer);
    return succeeded && writer.Close();
}
} // namespace

bool CopyEntry(FileSystemEntry& source, FileSystemEntry& destination, uint32_t options)
{
    FileSystemHandler* sourceHandler = source.GetHandler();
    FileSystemHandler* destinationHandler = destination.GetHandler();
    if (sourceHandler == nullptr || destinationHandler == nullptr)
        return false;
    if ((options & kCopyEntryReplace) != 0)
        static_cast<void>(destinationHandler->Delete(destination, true));

    if (sourceHandler->IsDirectory(source))
    {
        FileEntryInfoArray items(kMemTempAlloc);
        static_cast<void>(sourceHandler->Enumerate(source, items, false, 0));
        static_cast<void>(destinationHandler->CreateAsDirectory(destination));
        for (const FileEntryInfo& item : items)
        {
            char destinationPath[kFileSystemPathCapacity];
            if (!JoinPath(destinationPath, destination.GetPath(), FindLastPathComponent(item.path)))
                return false;
            FileSystemEntry itemSource(item.path);
            FileSystemEntry itemDestination(destinationPath);
            if (!CopyEntry(itemSource, itemDestination, kCopyEntryReplace))
                return false;
        }
        return true;
    }

    // The roll-back option changes nothing for a file: it is copied like any other.
    if (SameHandlers(source, destination))
        return sourceHandler->CopyFile(source, destination);
    return CopyFileThroughAccessors(source, destination);
}

bool MoveEntry(FileSystemEntry& source, FileSystemEntry& destination, uint32_t options)
{
    if (SameHandlers(source, destination) && source.GetHandler() != nullptr)
    {
        if (source.GetHandler()->Move(source, destination))
            return true;
        const FileSystemError error = source.GetError();
        if (error != kFileSystemErrorNotInPlace && error != kFileSystemErrorNotSupported)
            return false;
    }
    else
    {
        source.SetError(kFileSystemErrorNotInPlace);
    }

    FileSystemEntry backup;
    bool backedUp = false;
    if ((options & 3) == kMoveEntryKeepBackup && destination.GetHandler() != nullptr &&
        destination.GetHandler()->Exists(destination))
    {
        backup.SetPath(Format("%s.bak", destination.GetPath()).c_str());
        if (!SameHandlers(backup, destination))
        {
            destination.SetError(kFileSystemErrorNotInPlace);
            return false;
        }
        if (!destination.GetHandler()->Move(destination, backup))
            return false;
        static_cast<void>(backup.SetFileFlags(kFileFlagTemporary | kFileFlagHidden | kFileFlagDontBackup,
                                              kFileFlagTemporary | kFileFlagHidden));
        backedUp = true;
    }

    if (MoveEntryByCopy(source, destination, options))
    {
        if (backedUp && !DeleteRecursively(backup))
        {
            ReportMoveProblem(Format("Unable to delete backup after file move operation from '%s' to '%s'.",
                                     source.GetPath(), destination.GetPath()),
                              kLogModeError);
        }
        return true;
    }
    if (!backedUp)
        return false;
    if (SameHandlers(backup, destination))
    {
        if (backup.GetHandler()->Move(backup, destination))
            return false;
    }
    else
    {
        backup.SetError(kFileSystemErrorNotInPlace);
    }
    ReportRollBackFailure(source, destination, backup.GetPath());
    return false;
}

bool MoveEntryByCopy(FileSystemEntry& source, FileSystemEntry& destination, uint32_t options)
{
    if (!CopyEntry(source, destination, options))
    {
        if (!DeleteRecursively(destination))
            ReportCleanupFailure(source, destination);
        return false;
    }

    FileSystemHandler* sourceHandler = source.GetHandler();
    if (sourceHandler != nullptr && sourceHandler->IsDirectory(source))
    {
        // The folder is first moved aside, so that a failed delete can be rolled back whole.
        FileSystemEntry side(Format("%s.tmp", source.GetPath()).c_str());
        bool sideIsSource = false;
        if (!SameHandlers(side, source))
        {
            source.SetError(kFileSystemErrorNotInPlace);
            sideIsSource = true;
        }
        else if (!sourceHandler->Move(source, side))
        {
            const FileSystemError error = source.GetError();
            if (error != kFileSystemErrorNotInPlace && error != kFileSystemErrorNotSupported)
            {
                if (!DeleteRecursively(destination))
                    ReportCleanupFailure(source, destination);
                return false;
            }
            sideIsSource = true;
        }
        FileSystemEntry& removed = sideIsSource ? source : side;
        if (DeleteRecursively(removed))
            return true;
        source.SetError(removed.GetError());
        if (!CopyEntry(destination, source, kCopyEntryRollBack))
            ReportRollBackFailure(source, destination, destination.GetPath());
        return false;
    }

    if (sourceHandler != nullptr && sourceHandler->Delete(source, false))
        return true;
    if (destination.GetHandler() == nullptr || !destination.GetHandler()->Delete(destination, false))
        ReportCleanupFailure(source, destination);
    return false;
}
