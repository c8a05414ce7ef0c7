/*
 * Serves the regular files of one folder, read-only, to paths that start with a prefix.
 * GetAssetPath turns a path into a file path or refuses it, and LookUp opens that file and takes
 * its length; Open, Exists and GetSize on an unopened entry all go through this pair. Open hangs a
 * record on the entry, and reads, seeks and position queries work on that record until Close frees
 * it. Calls that would change a file or list a folder just return false.
 */
#include "Runtime/Files/AssetCatalogFileSystemHandler.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/Files/ApplicationFolders.h"
#include "Runtime/Files/FileSystemEntry.h"

namespace
{
// The open-file record of an entry: the asset, its length and the position.
struct AssetCatalogFile
{
    // Owned by the record from Open on; Close closes it.
    int descriptor;
    // Taken once when opening, so later growth of the file is not seen by reads or seeks.
    uint64_t length;
    // Where the next Read starts; ReadAt moves it too.
    uint64_t position;
};

// Callers test the result for null, which is what Close leaves on the entry.
AssetCatalogFile* RecordOf(const FileSystemEntry& entry)
{
    return static_cast<AssetCatalogFile*>(entry.GetOpenFile());
}

// Refuses an empty name and any ".." component, with both slash kinds as separators. "icons/../x"
// is refused, while "a..b" passes because the dots are not a whole component.
bool IsRefusedName(const char* name)
{
    if (name[0] == '\0')
        return true;
    for (const char* start = name;;)
    {
        const char* end = start + std::strcspn(start, "/\\");
        if (end - start == 2 && start[0] == '.' && start[1] == '.')
            return true;
        if (*end == '\0')
            return false;
        start = end + 1;
    }
}

// Reads up to the end of the asset; a short or empty read still succeeds, so callers must look at
// the count. With a length of 40, asking for 100 bytes at 30 yields 10. On a read error neither
// the count nor the position changes.
bool ReadRecord(AssetCatalogFile& record, uint64_t position, uint64_t size, void* buffer, uint64_t* bytesRead)
{
    // The position is compared first because the unsigned subtraction would wrap for one past the
    // end.
    const uint64_t count = position > record.length ? 0 : std::min(size, record.length - position);
    uint64_t done = 0;
    while (done < count)
    {
        // pread leaves the descriptor's own offset alone, so the record holds the one position
        // that matters. It may return fewer bytes than asked, hence the loop.
        const ssize_t got = ::pread(record.descriptor, static_cast<char*>(buffer) + done, count - done,
                                    static_cast<off_t>(position + done));
        // A signal interrupted the call before any byte was read; it is simply repeated.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        // The file ended before its recorded length; what was read so far is the result.
        if (got == 0)
            break;
        done += static_cast<uint64_t>(got);
    }
    if (bytesRead != nullptr)
        *bytesRead = done;
    record.position = position + done;
    return true;
}
} // namespace

AssetCatalogFileSystemHandler::AssetCatalogFileSystemHandler(const char* prefix)
    : AssetCatalogFileSystemHandler(prefix, AppendPathName(GetApplicationContentsPath(), "Resources").c_str())
{
}

AssetCatalogFileSystemHandler::AssetCatalogFileSystemHandler(const char* prefix, const char* catalogFolder)
    : m_Prefix(prefix), m_CatalogFolder(catalogFolder)
{
}

bool AssetCatalogFileSystemHandler::GetAssetPath(const char* path, EngineString& assetPath) const
{
    if (std::strncmp(path, m_Prefix.c_str(), m_Prefix.size()) != 0)
        return false;
    const char* name = path + m_Prefix.size();
    while (*name == '/')
        ++name;
    if (IsRefusedName(name) || m_CatalogFolder.empty())
        return false;
    assetPath = AppendPathName(m_CatalogFolder, name);
    return true;
}

// On success the caller owns the descriptor and must close it or hand it to a record; on failure
// none is left open.
bool AssetCatalogFileSystemHandler::LookUp(const char* path, int& descriptor, uint64_t& length) const
{
    EngineString assetPath;
    if (!GetAssetPath(path, assetPath))
        return false;
    do
        descriptor = ::open(assetPath.c_str(), O_RDONLY | O_CLOEXEC);
    while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0)
        return false;
    struct stat status;
    // Linux lets a folder be opened for reading, so this test is what keeps "res:icons" from
    // passing as an asset.
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode))
    {
        ::close(descriptor);
        return false;
    }
    length = static_cast<uint64_t>(status.st_size);
    return true;
}

bool AssetCatalogFileSystemHandler::Open(FileSystemEntry& entry, FileMode mode)
{
    if (mode != kFileModeRead)
        return false;
    int descriptor = -1;
    uint64_t length = 0;
    if (!LookUp(entry.GetPath(), descriptor, length))
        return false;
    // Allocated after the lookup has succeeded, so the failure paths above have nothing to free.
    AssetCatalogFile* record = VANTO_NEW(AssetCatalogFile, kMemFile)();
    record->descriptor = descriptor;
    record->length = length;
    record->position = 0;
    entry.SetHandlers(this, this);
    entry.SetOpenFile(record);
    return true;
}

bool AssetCatalogFileSystemHandler::ReadAt(FileSystemEntry& entry, uint64_t position, uint64_t size, void* buffer,
                                           uint64_t* bytesRead)
{
    AssetCatalogFile* record = RecordOf(entry);
    return record != nullptr && ReadRecord(*record, position, size, buffer, bytesRead);
}

bool AssetCatalogFileSystemHandler::Read(FileSystemEntry& entry, uint64_t size, void* buffer, uint64_t* bytesRead)
{
    AssetCatalogFile* record = RecordOf(entry);
    return record != nullptr && ReadRecord(*record, record->position, size, buffer, bytesRead);
}

// Leaves the caller's count untouched.
bool AssetCatalogFileSystemHandler::WriteAt(FileSystemEntry&, uint64_t, uint64_t, const void*, uint64_t*)
{
    return false;
}

bool AssetCatalogFileSystemHandler::Write(FileSystemEntry&, uint64_t, const void*, uint64_t*)
{
    return false;
}

// The descriptor is closed before the record that holds it is freed. Clearing the entry's pointer
// makes a second Close return false instead of freeing twice.
bool AssetCatalogFileSystemHandler::Close(FileSystemEntry& entry)
{
    AssetCatalogFile* record = RecordOf(entry);
    if (record == nullptr)
        return false;
    ::close(record->descriptor);
    VantoDelete(record, kMemFile);
    entry.SetError(kFileSystemErrorNone);
    entry.SetOpenFile(nullptr);
    return true;
}

bool AssetCatalogFileSystemHandler::Seek(FileSystemEntry& entry, int64_t offset, int32_t origin)
{
    AssetCatalogFile* record = RecordOf(entry);
    if (record == nullptr)
        return false;
    // Offsets are added and subtracted as unsigned values, and wrapping gives the right result for
    // negative ones: from 30, an offset of -5 gives 25. With a length of 40, 41 back from the end
    // wraps to a huge value.
    uint64_t target;
    if (origin == kFileSeekBegin)
        target = static_cast<uint64_t>(offset);
    else if (origin == kFileSeekEnd)
        target = record->length - static_cast<uint64_t>(offset);
    else if (origin == kFileSeekCurrent)
        target = record->position + static_cast<uint64_t>(offset);
    else
        target = 0;
    // Wrapping below 0 lands far past the end and fails here too.
    if (target > record->length)
        return false;
    // A target equal to the length is allowed; a Read from there succeeds with 0 bytes.
    record->position = target;
    return true;
}

uint64_t AssetCatalogFileSystemHandler::GetPosition(FileSystemEntry& entry)
{
    AssetCatalogFile* record = RecordOf(entry);
    return record != nullptr ? record->position : 0;
}

bool AssetCatalogFileSystemHandler::SetLength(FileSystemEntry&, uint64_t)
{
    return false;
}

// An open entry answers with the length recorded at opening; otherwise the file is opened just to
// measure it. A missing asset and an empty one both give 0.
uint64_t AssetCatalogFileSystemHandler::GetSize(FileSystemEntry& entry)
{
    if (AssetCatalogFile* record = RecordOf(entry))
        return record->length;
    int descriptor = -1;
    uint64_t length = 0;
    if (!LookUp(entry.GetPath(), descriptor, length))
        return 0;
    ::close(descriptor);
    return length;
}

// Goes by the prefix alone, so a path to a missing or refused asset is still claimed here and then
// fails on use.
bool AssetCatalogFileSystemHandler::CanHandle(const char* path)
{
    return IsAbsolute(path);
}

EngineString AssetCatalogFileSystemHandler::ToAbsolute(const char* path)
{
    return AppendPathName(m_Prefix, path);
}

bool AssetCatalogFileSystemHandler::IsAbsolute(const char* path)
{
    return std::strncmp(path, m_Prefix.c_str(), m_Prefix.size()) == 0;
}

void AssetCatalogFileSystemHandler::AttachEntry(FileSystemEntry& entry)
{
    entry.SetHandlers(this, this);
}

void AssetCatalogFileSystemHandler::DetachEntry(FileSystemEntry&) {}

const char* AssetCatalogFileSystemHandler::GetName() const
{
    return "AssetCatalog";
}

// False even for a real subfolder of the catalogue.
bool AssetCatalogFileSystemHandler::IsDirectory(FileSystemEntry&)
{
    return false;
}

bool AssetCatalogFileSystemHandler::CreateAsDirectory(FileSystemEntry&)
{
    return false;
}

bool AssetCatalogFileSystemHandler::Delete(FileSystemEntry&, bool)
{
    return false;
}

bool AssetCatalogFileSystemHandler::Lock(FileSystemEntry&, FileLockMode)
{
    return true;
}

bool AssetCatalogFileSystemHandler::Enumerate(FileSystemEntry&, FileEntryInfoArray&, bool, uint32_t)
{
    return false;
}

// The asset must open for reading, so a file without read permission counts as missing.
bool AssetCatalogFileSystemHandler::Exists(FileSystemEntry& entry)
{
    int descriptor = -1;
    uint64_t length = 0;
    if (!LookUp(entry.GetPath(), descriptor, length))
        return false;
    ::close(descriptor);
    return true;
}
