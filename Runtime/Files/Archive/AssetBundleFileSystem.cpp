/*
 * Redirects "archive:/" paths to the archives of loaded bundles through one shared handler. Adding
 * the first archive makes the inner handler and mounts this one; from then on AttachEntry passes
 * entries to the inner handler. Removing the last archive unmounts this handler but keeps the
 * inner one for the next add. Adding and removing run under m_Mutex, while attaching takes no
 * lock.
 */
#include "Runtime/Files/Archive/AssetBundleFileSystem.h"

#include <cstring>

#include "Runtime/Core/Init/RuntimeStatic.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/Files/Archive/ArchiveFileSystem.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/FileSystemEntry.h"

namespace
{
constexpr const char* kAssetBundlePrefix = "archive:/";

// Default-constructed holder so that RuntimeStatic can make it on first use; the creation itself is
// guarded, since bundles may be loaded from more than one thread.
struct AssetBundleFileSystemHolder
{
    AssetBundleFileSystem fileSystem{kAssetBundlePrefix};
};

RuntimeStatic<AssetBundleFileSystemHolder> s_Instance("Files", "AssetBundleFileSystem", kRuntimeStaticCreateOnFirstUse,
                                                      0, kMemFile);
Mutex s_CreationMutex;
} // namespace

AssetBundleFileSystem* GetAssetBundleFileSystem()
{
    Mutex::AutoLock lock(s_CreationMutex);
    return &s_Instance.GetOrCreate().fileSystem;
}

AssetBundleFileSystem::AssetBundleFileSystem(const char* prefix) : m_Prefix(prefix) {}

AssetBundleFileSystem::~AssetBundleFileSystem()
{
    // Unmounting comes before the delete, so the front no longer holds this handler when its inner
    // one goes away.
    if (m_Registered)
        GetFileSystem().Unmount(this);
    // The readers belong to their bundles; the inner handler releases none of them.
    if (ArchiveFileSystem* inner = m_Inner.load())
        VantoDelete(inner, kMemFile);
}

bool AssetBundleFileSystem::AddArchive(ArchiveStorageReader* reader)
{
    Mutex::AutoLock lock(m_Mutex);
    ArchiveFileSystem* inner = m_Inner.load();
    if (inner == nullptr)
    {
        inner = VANTO_NEW(ArchiveFileSystem, kMemFile)(m_Prefix.c_str());
        m_Inner.store(inner);
    }
    // The reader goes in before the mount, so paths routed here after the first add already find
    // its archive.
    inner->AddArchive(reader);
    if (!m_Registered)
        m_Registered = GetFileSystem().Mount(this);
    return true;
}

void AssetBundleFileSystem::RemoveArchive(ArchiveStorageReader* reader)
{
    Mutex::AutoLock lock(m_Mutex);
    ArchiveFileSystem* inner = m_Inner.load();
    if (inner == nullptr)
        return;
    inner->RemoveArchive(reader);
    // With two readers added, removing the first leaves the mount in place and removing the second
    // ends it.
    if (m_Registered && !inner->HasArchives())
    {
        GetFileSystem().Unmount(this);
        m_Registered = false;
    }
}

bool AssetBundleFileSystem::IsAbsolute(const char* path)
{
    // Compares just the first 9 characters for "archive:/", case included; a shorter path differs
    // at its terminator.
    return std::strncmp(path, m_Prefix.c_str(), m_Prefix.size()) == 0;
}

EngineString AssetBundleFileSystem::ToAbsolute(const char* path)
{
    if (IsAbsolute(path))
        return EngineString(path);
    return AppendPathName(m_Prefix, EngineString(path));
}

void AssetBundleFileSystem::AttachEntry(FileSystemEntry& entry)
{
    // Once made, the inner handler gets entries even while it has no archives; the local handler
    // is used only before the first add.
    if (ArchiveFileSystem* inner = m_Inner.load())
        inner->AttachEntry(entry);
    else
        GetFileSystem().GetLocalFileSystem().AttachEntry(entry);
}

bool AssetBundleFileSystem::Move(FileSystemEntry& source, FileSystemEntry&)
{
    source.SetError(kFileSystemErrorNotSupported);
    return false;
}

bool AssetBundleFileSystem::ReservedC(FileSystemEntry& entry, bool)
{
    entry.SetError(kFileSystemErrorNotSupported);
    return false;
}

void* AssetBundleFileSystem::ReservedD(FileSystemEntry& entry)
{
    entry.SetError(kFileSystemErrorNotSupported);
    return nullptr;
}
