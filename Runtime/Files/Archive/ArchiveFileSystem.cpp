/*
 * Presents the files inside archives as a read-only file system. Publishing a reader enters its
 * nodes into one map, keyed by mount name plus node path; lookups strip the file system's prefix
 * and search that map. Opening a file wraps the found node in an ArchiveReadFile, which holds its
 * own reference to the reader and turns file positions into archive offsets. One lock guards the
 * map and the reader list, and Publish and FindNode expect the caller to hold it.
 */
#include "Runtime/Files/Archive/ArchiveFileSystem.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/Files/Archive/ArchiveStorageReader.h"
#include "Runtime/Files/FileSystemEntry.h"

ArchiveFileSystem::ArchiveFileSystem(const char* prefix) : m_Prefix(prefix != nullptr ? prefix : "")
{
    // A prefix given as "pack/" is kept as "pack", so joining it with "/" and a key yields a
    // single slash.
    if (!m_Prefix.empty() && m_Prefix.back() == '/')
        m_Prefix.pop_back();
}

ArchiveFileSystem::~ArchiveFileSystem()
{
    // Only readers made by MountArchive are released here; those passed to AddArchive are not in
    // this map.
    for (auto& mounted : m_MountedFiles)
        mounted.second->Release();
}

bool ArchiveFileSystem::MountArchive(const char* archivePath, const char* mountName)
{
    ArchiveStorageReader* reader = VANTO_NEW(ArchiveStorageReader, kMemFile)();
    if (reader->Initialize(archivePath, 0) != 0)
    {
        reader->Release();
        return false;
    }
    // The mount name must be set before Publish, which builds the map keys from it.
    reader->SetMountName(mountName);
    {
        Mutex::AutoLock lock(m_Lock);
        // Each archive path can be mounted once. A second attempt fails here, and the new reader
        // is closed and released while the first mount stays.
        if (!m_MountedFiles.emplace(archivePath, reader).second)
        {
            reader->CloseArchiveFile();
            reader->Release();
            return false;
        }
        Publish(reader);
    }
    // It reopens when one of its files is opened.
    reader->CloseArchiveFile();
    return true;
}

bool ArchiveFileSystem::AddArchive(ArchiveStorageReader* reader)
{
    // No reference is taken, so the caller has to keep the reader alive until RemoveArchive has
    // dropped it.
    Mutex::AutoLock lock(m_Lock);
    Publish(reader);
    return true;
}

bool ArchiveFileSystem::RemoveArchive(ArchiveStorageReader* reader)
{
    Mutex::AutoLock lock(m_Lock);
    auto found = std::find(m_Readers.begin(), m_Readers.end(), reader);
    // Removing a reader that was never added counts as success.
    if (found == m_Readers.end())
        return true;
    // The keys are rebuilt as Publish made them, so the mount name must not change in between.
    for (const ArchiveNode& node : reader->GetNodes())
        m_Nodes.erase(reader->GetMountName() + node.path);
    m_Readers.erase(found);
    return true;
}

bool ArchiveFileSystem::HasArchives()
{
    Mutex::AutoLock lock(m_Lock);
    return !m_Readers.empty();
}

void ArchiveFileSystem::Publish(ArchiveStorageReader* reader)
{
    m_Readers.push_back(reader);
    // The map stores pointers to the reader's own nodes, so that list must not move or shrink
    // while published. When two archives give the same key, the one published later wins.
    for (const ArchiveNode& node : reader->GetNodes())
        m_Nodes[reader->GetMountName() + node.path] = NodeRef{reader, &node};
}

const char* ArchiveFileSystem::MakeRelative(const char* path) const
{
    // With the prefix "pack", both "pack/a/b" and "/a/b" give "a/b". The result points into the
    // given path and lives only as long as it does.
    if (std::strncmp(path, m_Prefix.c_str(), m_Prefix.size()) == 0)
        path += m_Prefix.size();
    if (*path == '/')
        ++path;
    return path;
}

const ArchiveFileSystem::NodeRef* ArchiveFileSystem::FindNode(const char* path) const
{
    auto found = m_Nodes.find(EngineString(MakeRelative(path)));
    return found != m_Nodes.end() ? &found->second : nullptr;
}

bool ArchiveFileSystem::Open(FileSystemEntry& entry, FileMode mode)
{
    if (mode != kFileModeRead)
        return false;
    ArchiveReadFile* file = nullptr;
    {
        Mutex::AutoLock lock(m_Lock);
        const NodeRef* found = FindNode(entry.GetPath());
        if (found == nullptr)
            return false;
        // Built under the lock, so that the constructor takes its reader reference before
        // RemoveArchive can withdraw the node.
        file = VANTO_NEW(ArchiveReadFile, kMemFile)(found->reader, *found->node);
    }
    if (!file->IsOpen())
    {
        VantoDelete(file, kMemFile);
        // An unknown path or another mode returns false without touching the entry; only a found
        // file that fails to open sets an error.
        entry.SetError(kFileSystemErrorFailure);
        return false;
    }
    entry.SetHandlers(this, this);
    entry.SetOpenFile(file);
    return true;
}

bool ArchiveFileSystem::Close(FileSystemEntry& entry)
{
    // An entry with no open file gives false, so closing a second time does nothing.
    IFile* file = OpenIFileOf(entry);
    if (file == nullptr)
        return false;
    VantoDelete(file, kMemFile);
    entry.SetError(kFileSystemErrorNone);
    entry.SetOpenFile(nullptr);
    return true;
}

bool ArchiveFileSystem::SetLength(FileSystemEntry&, uint64_t)
{
    return false;
}

uint64_t ArchiveFileSystem::GetSize(FileSystemEntry& entry)
{
    // An open file answers by itself, without the lock or a lookup. For an unopened entry, an
    // unknown path gives 0, as an empty file does.
    IFile* file = OpenIFileOf(entry);
    if (file != nullptr)
        return file->GetSize();
    // Under the lock: the node map changes whenever archives come and go.
    Mutex::AutoLock lock(m_Lock);
    const NodeRef* found = FindNode(entry.GetPath());
    return found != nullptr ? found->node->size : 0;
}

bool ArchiveFileSystem::CanHandle(const char* path)
{
    return std::strstr(path, m_Prefix.c_str()) != nullptr;
}

EngineString ArchiveFileSystem::ToAbsolute(const char* path)
{
    return AppendPathName(m_Prefix, EngineString(path));
}

bool ArchiveFileSystem::IsAbsolute(const char* path)
{
    return std::strncmp(path, m_Prefix.c_str(), m_Prefix.size()) == 0;
}

void ArchiveFileSystem::AttachEntry(FileSystemEntry& entry)
{
    entry.SetHandlers(this, this);
}

void ArchiveFileSystem::DetachEntry(FileSystemEntry&) {}

bool ArchiveFileSystem::GetParent(const char* path, EngineString& parent)
{
    const char* slash = std::strrchr(path, '/');
    // The text is stored even when the result is false: "a/b.txt" gives "a", and a path without a
    // slash gives empty text.
    parent.assign(path, slash != nullptr ? static_cast<size_t>(slash - path) : 0);
    Mutex::AutoLock lock(m_Lock);
    return FindNode(parent.c_str()) != nullptr;
}

bool ArchiveFileSystem::IsDirectory(FileSystemEntry& entry)
{
    Mutex::AutoLock lock(m_Lock);
    const NodeRef* found = FindNode(entry.GetPath());
    return found != nullptr && (found->node->flags & kNodeDirectory) != 0;
}

bool ArchiveFileSystem::Move(FileSystemEntry& source, FileSystemEntry&)
{
    source.SetError(kFileSystemErrorNotSupported);
    return false;
}

void* ArchiveFileSystem::ReservedD(FileSystemEntry& entry)
{
    entry.SetError(kFileSystemErrorNotSupported);
    return nullptr;
}

bool ArchiveFileSystem::Exists(FileSystemEntry& entry)
{
    Mutex::AutoLock lock(m_Lock);
    return FindNode(entry.GetPath()) != nullptr;
}

// Walks the keys that follow the folder's own key and relies on the map being sorted. For folder
// "a" and keys "a", "a-b", "a/x", "a/x/y" and "b", a non-recursive call lists only "a/x", subject
// to the filter: "a-b" and "a/x/y" are skipped, and "b" ends the walk.
bool ArchiveFileSystem::Enumerate(FileSystemEntry& entry, FileEntryInfoArray& results, bool recursive, uint32_t filter)
{
    EngineString folder(MakeRelative(entry.GetPath()));
    if (!folder.empty() && folder.back() == '/')
        folder.pop_back();
    // Results take the form of the request: an absolute folder lists absolute paths, a relative
    // one bare keys.
    bool absolute = IsAbsolute(entry.GetPath());

    Mutex::AutoLock lock(m_Lock);
    auto it = m_Nodes.begin();
    if (!folder.empty())
    {
        it = m_Nodes.find(folder);
        // The folder needs a node of its own. A missing one gives false, while an existing empty
        // one gives true and adds nothing.
        if (it == m_Nodes.end())
            return false;
        ++it;
    }
    else if (it == m_Nodes.end())
        return false;

    for (; it != m_Nodes.end(); ++it)
    {
        const EngineString& key = it->first;
        if (key.compare(0, folder.size(), folder) != 0)
            break;
        size_t childStart = 0;
        if (!folder.empty())
        {
            if (key.size() <= folder.size() || key[folder.size()] != '/')
                continue; // a sibling sharing the folder's text
            childStart = folder.size() + 1;
        }
        // A further slash after the child's start means the key lies deeper than a direct child.
        if (!recursive && key.find('/', childStart) != EngineString::npos)
            continue;
        FileEntryInfo info{};
        EngineString listed = absolute ? m_Prefix + "/" + key : key;
        CopyFileSystemPath(info.path, listed.c_str());
        info.isDirectory = (it->second.node->flags & kNodeDirectory) != 0 ? 1 : 0;
        if (!IsFilteredOut(info, FindLastPathComponent(info.path), filter))
            results.push_back(info);
    }
    return true;
}

ArchiveReadFile::ArchiveReadFile(ArchiveStorageReader* reader, const ArchiveNode& node) : m_Reader(reader), m_Node(node)
{
    // This reference keeps the reader alive for the open file even if the file system releases its
    // own.
    m_Reader->AddRef();
    // A failed open is reported by the reader and shows as failed reads.
    (void)m_Reader->OpenArchiveFile();
}

ArchiveReadFile::~ArchiveReadFile()
{
    Close();
}

bool ArchiveReadFile::Close()
{
    if (m_Reader != nullptr)
    {
        m_Reader->CloseArchiveFile();
        m_Reader->Release();
        // Clearing the pointer makes a repeated Close harmless, such as the destructor's after an
        // explicit one, and makes later reads fail.
        m_Reader = nullptr;
    }
    return true;
}

bool ArchiveReadFile::ReadAt(uint64_t position, uint64_t size, void* buffer, uint64_t* bytesRead)
{
    if (bytesRead != nullptr)
        *bytesRead = 0;
    // A position equal to the size is allowed and reads zero bytes successfully.
    if (m_Reader == nullptr || position > m_Node.size)
        return false;
    // The check above keeps the subtraction from wrapping. With size 100, a request for 20 bytes
    // at 90 is cut to 10.
    size = std::min(size, m_Node.size - position);
    uint64_t read = 0;
    bool ok = size == 0 || m_Reader->Read(m_Node.offset + position, size, buffer, &read);
    // A read at an explicit position also moves the current one, which is how Read advances. After
    // a failed read it stands at the requested position.
    m_Position = position + (ok ? read : 0);
    if (bytesRead != nullptr)
        *bytesRead = ok ? read : 0;
    return ok;
}

bool ArchiveReadFile::Read(uint64_t size, void* buffer, uint64_t* bytesRead)
{
    return ReadAt(m_Position, size, buffer, bytesRead);
}

bool ArchiveReadFile::Seek(int64_t offset, int32_t origin)
{
    int64_t target;
    if (origin == kFileSeekEnd)
        target = static_cast<int64_t>(m_Node.size) - offset;
    else if (origin == kFileSeekCurrent)
        target = static_cast<int64_t>(m_Position) + offset;
    else
        target = offset;
    // Accepted positions run from 0 to size - 1. The sign is tested first, because a negative
    // target would become a huge unsigned value; a refused seek leaves the position unchanged.
    if (target < 0 || static_cast<uint64_t>(target) >= m_Node.size)
        return false;
    m_Position = static_cast<uint64_t>(target);
    return true;
}
