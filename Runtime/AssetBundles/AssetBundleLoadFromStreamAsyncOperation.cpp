/*
 * Turns archive bytes that arrive in pieces into a finished data file, then opens that file as a
 * bundle. FeedStream hands bytes to a converter it makes on first use; the converter calls back
 * into OnHeaderRead, where the output folder is chosen, and OnDirectoryRead, where the content is
 * accepted or refused. FinishStream then ends the conversion, compares the CRC, commits a cache
 * entry if one was asked for and opens the result. m_OutputPath links these steps, and a result
 * other than kResultNone stops further feeding.
 */
#include "Runtime/AssetBundles/AssetBundleLoadFromStreamAsyncOperation.h"

#include <ctime>
#include <utility>
#include <vector>

#include "Runtime/AssetBundles/CachingManager.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/Files/Archive/ArchiveStorageReader.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/FileUtilities.h"
#include "Runtime/Platform/ShellPaths.h"

namespace
{
constexpr const char kDataFileName[] = "__data";
constexpr const char kMemoryRoot[] = "mem:/";
constexpr const char kDefaultMemoryFolder[] = "VantoAssetBundle";

EngineString DataPathOf(const EngineString& folder)
{
    return AppendPathName(folder, kDataFileName);
}

// A node name from the network names at most one folder level of the memory file system.
EngineString MemoryFolderBase(const ArchiveStorageReader& reader)
{
    EngineString name;
    // Without a directory the name stays empty and the fallback below applies. A first node path
    // "CAB-3f2a" gives "mem:/CAB-3f2a"; an empty one gives "mem:/VantoAssetBundle".
    if (reader.IsDirectoryRead() && !reader.GetNodes().empty())
        name = GetLastPathNameComponent(reader.GetNodes()[0].path);
    // These names would not make a plain folder below the root: "." and ".." are relative steps,
    // and a colon belongs to a path scheme such as "mem:".
    if (name.empty() || name == "." || name == ".." || name.find(':') != EngineString::npos)
        name = kDefaultMemoryFolder;
    return AppendPathName(kMemoryRoot, name);
}

} // namespace

AssetBundleLoadFromStreamAsyncOperation::AssetBundleLoadFromStreamAsyncOperation(MemLabelIdentifier label,
                                                                                 const char* bundlePath,
                                                                                 const char* cacheFolderName,
                                                                                 uint32_t expectedCrc, bool threaded)
    : AssetBundleLoadFromAsyncOperation(label, bundlePath),
      m_CacheFolderName(cacheFolderName != nullptr ? cacheFolderName : ""), m_ThreadedConversion(threaded ? 1 : 0)
{
    // An expected CRC of 0 means no comparison in FinishConversion.
    SetExpectedCrc(expectedCrc);
}

AssetBundleLoadFromStreamAsyncOperation::~AssetBundleLoadFromStreamAsyncOperation()
{
    // The converter was given a pointer to this object and writes into the output folder, so it
    // goes before the lock and the folder do.
    ArchiveStorageConverter* converter = nullptr;
    {
        Mutex::AutoLock lock(m_ConverterMutex);
        std::swap(converter, m_Converter);
    }
    if (converter != nullptr)
        VantoDelete(converter, kMemFile);
    // The lock file lies inside the output folder, so the lock is given up before the folder is
    // deleted.
    Unlock();
    // A download that never reached the cache leaves no temporary folder behind.
    if (!m_TemporaryFolder.empty())
    {
        (void)DeleteFileOrDirectory(m_TemporaryFolder);
        if (m_OutputPath == m_TemporaryFolder)
            m_OutputPath.clear();
    }
}

void AssetBundleLoadFromStreamAsyncOperation::Unlock()
{
    // CommitToCache unlocks before its move and the destructor calls this again; the flag turns
    // the second call into nothing.
    if (!m_LockHeld)
        return;
    (void)m_LockFile.Lock(kFileLockUnlock);
    m_LockHeld = false;
}

bool AssetBundleLoadFromStreamAsyncOperation::FeedStream(const void* data, uint64_t length)
{
    if (GetResult() != kResultNone || m_ArchiveReader != nullptr)
        return false;
    // The feeding thread is the one that changes m_Converter, so it may test the pointer without
    // the mutex. The mutex guards its writes against SetPriority.
    if (m_Converter == nullptr)
    {
        auto* converter = VANTO_NEW(ArchiveStorageConverter, kMemFile)(this, m_ThreadedConversion != 0);
        Mutex::AutoLock lock(m_ConverterMutex);
        // Passed on under the lock that publishes the converter: a priority set earlier is read
        // here, one set later reaches the converter directly.
        converter->SetPriority(static_cast<ThreadPriority>(GetPriority()));
        m_Converter = converter;
    }
    // Null or empty input counts as success and still leaves a converter behind, so FinishStream
    // has something to finish.
    if (data != nullptr && length != 0 && m_Converter->Feed(data, length) < 0)
    {
        SetResult(kResultDecompressFailed);
        return false;
    }
    m_ConversionProgress.store(m_Converter->GetProgress(), std::memory_order_relaxed);
    return true;
}

bool AssetBundleLoadFromStreamAsyncOperation::FinishStream()
{
    if (GetResult() != kResultNone || m_ArchiveReader != nullptr)
        return false;
    if (FinishConversion())
    {
        m_ConversionProgress.store(1.0f, std::memory_order_relaxed);
        return true;
    }
    // Reached after any failure of FinishConversion. A more exact result set on the way, such as
    // kResultInvalidCrc, stays in place; the CRC mismatch tests rely on that.
    SetResult(kResultDecompressFailed);
    return false;
}

float AssetBundleLoadFromStreamAsyncOperation::GetProgress() const
{
    if (GetAssetBundleInstanceID() != 0)
        return 1.0f;
    // Conversion weighs nine tenths: with the base at 0 and the conversion half done this gives
    // 0.45.
    return 0.1f * AssetBundleLoadFromAsyncOperation::GetProgress() +
           0.9f * m_ConversionProgress.load(std::memory_order_relaxed);
}

void AssetBundleLoadFromStreamAsyncOperation::SetPriority(int32_t priority)
{
    AssetBundleLoadFromAsyncOperation::SetPriority(priority);
    Mutex::AutoLock lock(m_ConverterMutex);
    if (m_Converter != nullptr)
        m_Converter->SetPriority(static_cast<ThreadPriority>(priority));
}

uint64_t AssetBundleLoadFromStreamAsyncOperation::GetExpectedSize() const
{
    return m_ExpectedSize.load(std::memory_order_acquire);
}

bool AssetBundleLoadFromStreamAsyncOperation::OnHeaderRead(ArchiveStorageConverter& converter,
                                                           ArchiveStorageReader& reader)
{
    m_ExpectedSize.store(reader.GetHeader().size, std::memory_order_release);
    // PrepareCacheOutput returns false without setting a result, so lack of room or of a folder
    // merely sends the bundle to memory. kResultCacheFailed needs both to fail.
    if (!PrepareCacheOutput(converter) && !PrepareMemoryOutput(reader))
    {
        SetResult(kResultCacheFailed);
        return false;
    }
    (void)SetFileFlags(m_OutputPath, kFileFlagTemporary | kFileFlagHidden, kFileFlagTemporary | kFileFlagHidden);

    const EngineString lockPath = AppendPathName(m_OutputPath, kCacheEntryLockFileName);
    if (!EnsureFileExists(lockPath))
    {
        SetResult(kResultCacheFailed);
        return false;
    }
    // Folders of the memory file system cannot be locked; nothing else can see them either.
    m_LockFile.SetPath(GetFileSystem().ToAbsolute(lockPath.c_str()).c_str());
    // A lock that is not granted is no failure; the flag records whether Unlock has anything to
    // release.
    m_LockHeld = m_LockFile.Lock(kFileLockExclusive);

    // Read once per stream, when the header arrives; changing the setting later does not alter
    // output already begun.
    const uint32_t compression = GetCachingManager().IsCompressionEnabled() ? kStoreLz4 : kStoreRaw;
    if (!converter.BeginOutput(DataPathOf(m_OutputPath).c_str(), compression, kOutputBlockSize))
    {
        SetResult(kResultDecompressFailed);
        return false;
    }
    return true;
}

bool AssetBundleLoadFromStreamAsyncOperation::OnDirectoryRead(ArchiveStorageConverter&, ArchiveStorageReader& reader)
{
    for (const ArchiveNode& node : reader.GetNodes())
    {
        if ((node.flags & kNodeSerializedFile) != 0)
            return true;
    }
    SetResult(kResultNotAnAssetBundle);
    return false;
}

bool AssetBundleLoadFromStreamAsyncOperation::PrepareCacheOutput(ArchiveStorageConverter& converter)
{
    if (m_CacheFolderName.empty())
        return false;
    Cache& cache = GetCachingManager().GetCurrentCache();
    const EngineString entryPath = CachingManager::GetCachePath(cache, m_CacheFolderName, false);
    if (entryPath.empty())
        return false;
    // The old entry goes before the space is measured, so its room can serve the new one. The
    // cache forgets it only after its files are gone.
    if (IsFileCreated(entryPath))
    {
        if (!DeleteFileOrDirectory(entryPath))
        {
            WarningString(Format("Couldn't remove existing cached file '%s'.", entryPath.c_str()).c_str());
            return false;
        }
        cache.RemoveEntry(entryPath);
    }
    const uint64_t needed = converter.GetRequiredDiskSpace();
    if (cache.GetFreeSpace() < needed && !cache.MakeRoom(needed))
    {
        WarningString("Not enough space in cache to write file.");
        return false;
    }
    // With the slash added, an empty folder name gives a string of length 1, so size() > 1 below
    // tells a usable root from a failed GetCacheFolder.
    const EngineString tempRoot = GetCacheFolder("Temp", true) + "/";
    const EngineString folder =
        tempRoot.size() > 1 ? CreateUniqueTemporaryCacheFolder(tempRoot, kTemporaryFolderAttempts) : EngineString();
    if (folder.empty())
    {
        WarningString(Format("Couldn't create temporary cache directory '%s'!", tempRoot.c_str()).c_str());
        return false;
    }
    SetOutputPath(folder.c_str(), true);
    // From here the destructor deletes the folder, until CommitToCache has moved it and clears the
    // name.
    m_TemporaryFolder = folder;
    return true;
}

bool AssetBundleLoadFromStreamAsyncOperation::PrepareMemoryOutput(ArchiveStorageReader& reader)
{
    // Clearing the name turns caching off for the rest of the stream: CommitToCache returns at
    // once and IsCached is false.
    m_CacheFolderName.clear();
    GetFileSystem().RetainMemoryFileSystem();
    const EngineString folder = CreateUniqueTemporaryCacheFolder(MemoryFolderBase(reader), kTemporaryFolderAttempts);
    if (folder.empty())
    {
        GetFileSystem().ReleaseMemoryFileSystem();
        return false;
    }
    SetOutputPath(folder.c_str(), false);
    return true;
}

bool AssetBundleLoadFromStreamAsyncOperation::FinishConversion()
{
    if (m_Converter == nullptr)
        return false;
    uint32_t crc = 0;
    const bool finished = m_Converter->Finish(crc);
    // Taken out under the mutex but deleted outside it, so SetPriority on another thread finds a
    // live converter or null and does not wait for the deletion.
    ArchiveStorageConverter* converter = nullptr;
    {
        Mutex::AutoLock lock(m_ConverterMutex);
        std::swap(converter, m_Converter);
    }
    VantoDelete(converter, kMemFile);
    // An empty path means that no header came through, so there is no data file to open.
    if (!finished || m_OutputPath.empty())
        return false;

    const EngineString dataPath = DataPathOf(m_OutputPath);
    if (m_ExpectedCrc != 0)
    {
        if (crc == 0)
        {
            if (OpenArchive(dataPath.c_str(), 0) != 0)
                return false;
            DiscardArchiveReader();
        }
        else if (crc != m_ExpectedCrc)
        {
            SetResult(kResultInvalidCrc, Format("CRC Mismatch. Provided %x, calculated %x from data. Will not load "
                                                "AssetBundle '%s'",
                                                m_ExpectedCrc, crc, m_BundlePath.c_str())
                                             .c_str());
            return false;
        }
        m_ExpectedCrc = 0;
    }
    if (!CommitToCache())
        return false;
    // The path is built anew because CommitToCache may have changed m_OutputPath from the
    // temporary folder to the cache entry.
    return OpenArchive(DataPathOf(m_OutputPath).c_str(), 0) == 0;
}

bool AssetBundleLoadFromStreamAsyncOperation::CommitToCache()
{
    if (m_CacheFolderName.empty())
        return true;
    const std::vector<EngineString> files{EngineString(kDataFileName)};
    // Written while the entry is still in the temporary folder, so that the move brings data and
    // info into place together. A size of 0 counts as failure.
    const uint32_t infoBytes = GetCachingManager().MarkEntryUsed(m_OutputPath, files);
    if (infoBytes == 0)
    {
        SetResult(
            kResultCacheFailed,
            Format("Couldn't write cache header file when caching AssetBundle '%s'.", m_BundlePath.c_str()).c_str());
        return false;
    }
    // Measured before the move, while m_OutputPath still names the folder that holds the file.
    FileSystemEntry data(GetFileSystem().ToAbsolute(DataPathOf(m_OutputPath).c_str()).c_str());
    const uint64_t dataBytes = data.GetFileLength();
    // The lock file must not travel with the entry: it is unlocked, then deleted, and only then is
    // the folder moved.
    Unlock();
    (void)DeletePathIfExists(AppendPathName(m_OutputPath, kCacheEntryLockFileName), false);

    Cache& cache = GetCachingManager().GetCurrentCache();
    if (GetCacheFolder(cache.GetFolder(), true).empty())
    {
        SetResult(kResultCacheFailed, Format("Couldn't create cache folder '%s' when caching AssetBundle '%s'.",
                                             m_OutputPath.c_str(), m_BundlePath.c_str())
                                          .c_str());
        return false;
    }
    const EngineString entryPath = CachingManager::GetCachePath(cache, m_CacheFolderName, false);
    if (!MoveCacheFolder(m_OutputPath, entryPath))
    {
        SetResult(kResultCacheFailed,
                  Format("Couldn't move cache data '%s' into place '%s' when caching AssetBundle '%s'.",
                         m_OutputPath.c_str(), entryPath.c_str(), m_BundlePath.c_str())
                      .c_str());
        return false;
    }
    // Every failing return above leaves this name set, so the folder disappears with the
    // operation; after the move there is nothing left to delete.
    m_TemporaryFolder.clear();
    (void)SetExcludedFromBackup(DataPathOf(entryPath).c_str(), true);
    // The entry is marked as in use before the expiry check gets to see it.
    cache.MarkEntryInUse(entryPath);
    (void)cache.DeleteIfExpired(entryPath, infoBytes + dataBytes);
    SetOutputPath(entryPath.c_str(), true);
    return true;
}

AssetBundleLoadFromStreamAsyncOperation* LoadAssetBundleFromMemory(const void* data, uint64_t size, uint32_t crc)
{
    auto* operation = VANTO_NEW(AssetBundleLoadFromStreamAsyncOperation, kMemFile)(kMemFile, "memory", "", crc, false);
    if (operation->FeedStream(data, size))
        (void)operation->FinishStream();
    // Runs after a failure too, since the result is logged here. It also uses up one of the
    // operation's two references, which leaves the caller's.
    operation->LoadSynchronously();
    return operation;
}
