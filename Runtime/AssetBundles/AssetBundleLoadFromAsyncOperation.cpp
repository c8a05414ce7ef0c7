/*
 * Opens an archive, turns it into a registered AssetBundle and takes such bundles down again.
 * OpenArchive leaves a checked reader in the operation; LoadArchive mounts it, registers its
 * serialized files with the persistence manager, compares type hashes and ends in
 * CreateAssetBundleObject. The operation owns the reader and the output path until the bundle
 * object takes both, so an earlier failure is cleaned up by the destructor and a later one by
 * UnloadAssetBundle. Failures are recorded through SetResult, and success leaves the code at
 * kResultNone. Unloading runs the other way: loaded objects first, then the streams, the archive,
 * and last the place its bytes came from.
 */
#include "Runtime/AssetBundles/AssetBundleLoadFromAsyncOperation.h"

#include <cstring>

#include "Runtime/AssetBundles/AssetBundle.h"
#include "Runtime/AssetBundles/AssetBundleManager.h"
#include "Runtime/AssetBundles/AssetBundleMountPaths.h"
#include "Runtime/AssetBundles/CachingManager.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/Core/Utilities/CRC32.h"
#include "Runtime/Core/Utilities/Hash128.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/Files/Archive/ArchiveStorageReader.h"
#include "Runtime/Files/Archive/AssetBundleFileSystem.h"
#include "Runtime/Files/AsyncReadManager.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/FileUtilities.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Settings/BuildSettings.h"

namespace
{
// Awake mode of a bundle object made at run time.
constexpr int32_t kCreatedBundleAwakeMode = 4;

// The words are copied as they lie in memory, without byte swapping, so the result can be compared
// only with hashes kept in the same byte order.
Hash128 HashOf(const uint32_t (&words)[4])
{
    Hash128 hash;
    std::memcpy(hash.bytes, words, sizeof(hash.bytes));
    return hash;
}

bool SameHash(const Hash128& a, const Hash128& b)
{
    return std::memcmp(a.bytes, b.bytes, sizeof(a.bytes)) == 0;
}

// Tells a type entry that carries a script ID from one that has none.
bool IsZero(const Hash128& hash)
{
    for (uint8_t byte : hash.bytes)
    {
        if (byte != 0)
            return false;
    }
    return true;
}

// The serialized files of an archive as the persistence manager knows them once mounted.
std::vector<std::string> SerializedPaths(const ArchiveStorageReader& reader, const EngineString& mountPath)
{
    std::vector<std::string> paths;
    for (const ArchiveNode& node : reader.GetNodes())
    {
        // Nodes without the flag are left out: they are mounted with the archive but are no
        // streams of the persistence manager. Node order is kept, so the first path is the file in
        // which CreateAssetBundleObject looks for the bundle.
        if ((node.flags & kNodeSerializedFile) != 0)
            paths.emplace_back(AppendPathName(mountPath, node.path).c_str());
    }
    return paths;
}

} // namespace

// A null path becomes an empty string, because the path is later formatted into messages as '%s'.
// LoadSynchronously gives back one of the two references, which leaves one for whoever made the
// operation.
AssetBundleLoadFromAsyncOperation::AssetBundleLoadFromAsyncOperation(MemLabelIdentifier label, const char* bundlePath)
    : PreloadManagerOperation(label), m_BundlePath(bundlePath != nullptr ? bundlePath : "")
{
    // Both references are the creator's.
    AddRef();
}

// Both calls do nothing after a successful load, since the bundle object has taken the reader and
// the path by then. The reader goes first because it may still hold on to the files that
// ReleaseOutput removes.
AssetBundleLoadFromAsyncOperation::~AssetBundleLoadFromAsyncOperation()
{
    DiscardArchiveReader();
    ReleaseOutput();
}

void AssetBundleLoadFromAsyncOperation::ReleaseOutput()
{
    // An empty path means the operation owns no storage. That is the case for
    // LoadAssetBundleFromFile, which sets no output path, so the file its caller named is not
    // deleted.
    if (m_OutputPath.empty())
        return;
    // A cache entry is only handed back and its files stay; a folder of the memory file system is
    // deleted.
    if (m_Cached != 0)
    {
        GetCachingManager().ReleaseEntry(m_OutputPath);
    }
    else
    {
        (void)DeleteFileOrDirectory(m_OutputPath);
        GetFileSystem().ReleaseMemoryFileSystem();
    }
    m_OutputPath.clear();
}

void AssetBundleLoadFromAsyncOperation::SetOutputPath(const char* path, bool cached)
{
    m_OutputPath = path != nullptr ? path : "";
    m_Cached = cached ? 1 : 0;
}

void AssetBundleLoadFromAsyncOperation::DiscardArchiveReader()
{
    if (m_ArchiveReader == nullptr)
        return;
    m_ArchiveReader->Release();
    // Cleared so that a later call, such as the destructor's, does not release the same reference
    // twice.
    m_ArchiveReader = nullptr;
}

bool AssetBundleLoadFromAsyncOperation::IsDone() const
{
    // A failure or cancellation counts as done at once, even while the operation is still queued.
    // Success keeps the code at 0, so then the base class's status decides.
    return GetResult() != kResultNone || PreloadManagerOperation::IsDone();
}

void AssetBundleLoadFromAsyncOperation::FinishOnMainThread()
{
    (void)LoadArchive();
    // The outcome of LoadArchive can be ignored above because this reads the result code, and it
    // logs nothing when the code is still kResultNone.
    ReportResult();
}

// Works on its arguments alone and takes no lock, so SetResult can call it while holding m_Mutex.
// An unknown code gets the internal error text, so the format is set whenever Format is reached.
EngineString AssetBundleLoadFromAsyncOperation::GetDefaultResultMessage(int32_t code, const char* bundlePath)
{
    const char* format = nullptr;
    switch (code)
    {
    case kResultNone:
        return EngineString();
    case kResultCancelled:
        format = "Cancelled loading AssetBundle '%s'.";
        break;
    case kResultInvalidCrc:
        format = "AssetBundle '%s' has invalid crc!";
        break;
    case kResultCacheFailed:
        format = "Failed to initialize cache for the AssetBundle '%s'.";
        break;
    case kResultNotAnAssetBundle:
        format = "The '%s' file is not a valid AssetBundle.";
        break;
    case kResultNoSerializedData:
        format = "The AssetBundle '%s' can't be loaded because it doesn't have serialized data.";
        break;
    case kResultIncompatible:
        format = "The AssetBundle '%s' can't be loaded because it was not built with the right version or build "
                 "target.";
        break;
    case kResultAlreadyLoaded:
        format = "The AssetBundle '%s' can't be loaded because another AssetBundle with the same files is already "
                 "loaded.";
        break;
    case kResultReadFailed:
        format = "Failed to read data for the AssetBundle '%s'.";
        break;
    case kResultDecompressFailed:
        format = "Failed to decompress data for the AssetBundle '%s'.";
        break;
    default:
        format = "The AssetBundle '%s' can't be loaded because of internal error.";
        break;
    }
    return Format(format, bundlePath);
}

void AssetBundleLoadFromAsyncOperation::SetResult(int32_t code, const char* message)
{
    // Setting 0 is ignored, so a recorded failure cannot be cleared this way.
    if (code == kResultNone)
        return;
    Mutex::AutoLock lock(m_Mutex);
    // Tested under the lock: of two threads failing together, the second finds the first one's
    // code and leaves both code and message alone.
    if (m_Result.load(std::memory_order_acquire) != kResultNone)
        return;
    // The message is written before the code, so a thread that sees a code other than 0 finds its
    // message in place. Only a null message selects the default text; an empty one is kept as it
    // is.
    m_ResultMessage = message != nullptr ? EngineString(message) : GetDefaultResultMessage(code, m_BundlePath.c_str());
    m_Result.store(code, std::memory_order_seq_cst);
}

EngineString AssetBundleLoadFromAsyncOperation::GetResultMessage() const
{
    Mutex::AutoLock lock(m_Mutex);
    return m_ResultMessage;
}

void AssetBundleLoadFromAsyncOperation::ReportResult()
{
    const int32_t code = GetResult();
    // A cancellation was asked for, so it is not logged as an error.
    if (code == kResultNone || code == kResultCancelled)
        return;
    Mutex::AutoLock lock(m_Mutex);
    ErrorString(m_ResultMessage.c_str());
}

void AssetBundleLoadFromAsyncOperation::LoadSynchronously()
{
    // LoadArchive also returns false for a code set earlier, for example by a failed open, so that
    // failure is reported here too.
    if (!LoadArchive())
        ReportResult();
    // Loaded without the queue: nothing is left to wait for.
    SetProgress(1.0f);
    SetStatus(kDone);
    // Last, because the operation may only be used afterwards through the reference that remains
    // with its creator.
    Release();
}

// Looks the bundle up by instance ID instead of keeping a pointer, so a bundle destroyed in the
// meantime gives null and not a dangling pointer.
AssetBundle* AssetBundleLoadFromAsyncOperation::GetAssetBundle() const
{
    const int32_t instanceID = GetAssetBundleInstanceID();
    if (instanceID == 0)
        return nullptr;
    Object* object = FindObjectInRegistry(instanceID);
    return object != nullptr && object->IsDerivedFrom(&TypeOf::AssetBundle) ? static_cast<AssetBundle*>(object)
                                                                            : nullptr;
}

int AssetBundleLoadFromAsyncOperation::OpenArchive(const char* path, uint64_t offset)
{
    ArchiveStorageReader* reader = VANTO_NEW(ArchiveStorageReader, kMemFile)();
    if (reader->Initialize(path, offset) != 0)
    {
        reader->Release();
        return -1;
    }
    int result = 0;
    // Tested before the CRC, which has to read the blocks. No result code is set for this outcome,
    // so the caller decides what a return of 1 means.
    if (!reader->IsDirectoryRead() || reader->HasStreamedCompressedBlocks())
        result = 1;
    else if (!VerifyCrc(*reader))
        result = -1;
    // Runs after the CRC check, which reads through the reader, and for accepted and refused
    // archives alike.
    reader->CloseArchiveFile();
    if (result != 0)
    {
        reader->Release();
        return result;
    }
    // An earlier reader is given up only now, so a failed open leaves it in place.
    DiscardArchiveReader();
    m_ArchiveReader = reader;
    return 0;
}

// Computes the CRC over the uncompressed data of all blocks, read piece by piece to bound the
// memory used. With 70000 bytes the pieces are 32768, 32768 and 4464 bytes. An expected value of 0
// means no check was asked for.
bool AssetBundleLoadFromAsyncOperation::VerifyCrc(ArchiveStorageReader& reader)
{
    if (m_ExpectedCrc == 0)
        return true;
    uint64_t total = 0;
    for (const ArchiveBlock& block : reader.GetBlocks())
        total += block.unpackedSize;
    dynamic_array<uint8_t> piece(kMemTempAlloc);
    piece.resize_uninitialized(static_cast<size_t>(kCrcPieceSize));
    uint32_t crc = 0;
    for (uint64_t offset = 0; offset < total;)
    {
        const uint64_t wanted = std::min<uint64_t>(kCrcPieceSize, total - offset);
        uint64_t bytesRead = 0;
        // A short read is fine, as the offset advances by the bytes received. A read that yields
        // nothing has to end the loop, which would otherwise never advance; the CRC of the bytes
        // read so far is then compared.
        if (!reader.Read(offset, wanted, piece.data(), &bytesRead) || bytesRead == 0)
            break;
        crc = CRC32Update(crc, piece.data(), static_cast<size_t>(bytesRead));
        offset += bytesRead;
    }
    if (crc == m_ExpectedCrc)
        return true;
    SetResult(kResultInvalidCrc, Format("CRC Mismatch. Provided %x, calculated %x from data. Will not load "
                                        "AssetBundle '%s'",
                                        m_ExpectedCrc, crc, m_BundlePath.c_str())
                                     .c_str());
    return false;
}

// Undoes a partly finished mount. When the second of three files fails to load, the check on each
// path skips those that were never registered. Streams go before the archive they read from. The
// reader itself stays with the operation, whose destructor releases it. Both callers unlock the
// persistence manager first.
void AssetBundleLoadFromAsyncOperation::UnmountSerializedFiles(const std::vector<std::string>& paths)
{
    PersistentManager& persistentManager = GetPersistentManager();
    for (const std::string& path : paths)
    {
        if (persistentManager.IsExternalStreamLoaded(path))
            persistentManager.UnloadStream(path, true);
    }
    GetAssetBundleFileSystem()->RemoveArchive(m_ArchiveReader);
}

bool AssetBundleLoadFromAsyncOperation::CheckCompatibility(const std::string& path, EngineString& message) const
{
    SerializedFile* file = GetPersistentManager().GetSerializedFile(path);
    // Only files without type trees are compared: their data carries no description of its own
    // layout, so it has to match the layouts of this build.
    if (file == nullptr || file->HasTypeTrees())
        return true;
    const BuildSettings* settings = GetBuildSettingsPtr();
    // Without build settings there is no record of this build's layouts to compare with.
    if (settings == nullptr)
        return true;
    for (const SerializedType& type : file->GetTypes())
    {
        const Hash128 stored = HashOf(type.m_OldTypeHash);
        const Hash128 script = HashOf(type.m_ScriptID);
        // Script objects share one native class, whose hash says nothing about the fields of a
        // particular script, so they are looked up by script ID. An entry with a zero ID falls
        // back to the hash of its class.
        const bool isScript = type.m_Type == &TypeOf::NovaBehaviour && !IsZero(script);
        const Hash128 expected =
            isScript ? settings->GetScriptHash(script) : settings->GetRuntimeClassHash(type.m_Type);
        if (SameHash(stored, expected))
            continue;
        // The first mismatch ends the check. The message is written only when false is returned.
        message = Format(isScript ? "The AssetBundle '%s' could not be loaded because it references scripts that are "
                                    "not compatible with the currently loaded ones. Rebuild the AssetBundle to fix "
                                    "this error."
                                  : "The AssetBundle '%s' could not be loaded because it contains run-time classes of "
                                    "incompatible version. Rebuild the AssetBundle to fix this error.",
                         m_BundlePath.c_str());
        return false;
    }
    return true;
}

bool AssetBundleLoadFromAsyncOperation::LoadArchive()
{
    // A code set before this point, such as a CRC mismatch or a cancellation, stops the load
    // before anything is mounted, and the reader is freed without waiting for the destructor.
    if (GetResult() != kResultNone)
    {
        DiscardArchiveReader();
        return false;
    }
    if (m_ArchiveReader == nullptr)
        return false;

    const ArchiveVector<ArchiveNode>& nodes = m_ArchiveReader->GetNodes();
    if (nodes.empty())
    {
        SetResult(kResultNoSerializedData);
        return false;
    }
    const EngineString firstNode = nodes[0].path;
    // Has to precede AddArchive. The mount name and the paths below both derive from the first
    // node's path, so the names given to the persistence manager lead into this archive.
    m_ArchiveReader->SetMountName(GetArchiveMountName(firstNode).c_str());
    const std::vector<std::string> paths = SerializedPaths(*m_ArchiveReader, GetArchiveMountPath(firstNode));
    if (paths.empty())
    {
        SetResult(kResultNoSerializedData);
        return false;
    }

    PersistentManager& persistentManager = GetPersistentManager();
    // Held from the duplicate check to the end of the compatibility check, so that no other thread
    // can load the same paths in between. Each early return below has to unlock first.
    persistentManager.Lock();
    for (const std::string& path : paths)
    {
        // A single path already in use refuses the whole archive. Nothing is mounted yet, so there
        // is nothing to undo.
        if (persistentManager.IsStreamLoaded(path) || persistentManager.IsExternalStreamLoaded(path))
        {
            persistentManager.Unlock();
            SetResult(kResultAlreadyLoaded);
            return false;
        }
    }
    if (!GetAssetBundleFileSystem()->AddArchive(m_ArchiveReader))
    {
        persistentManager.Unlock();
        SetResult(kResultIncompatible);
        return false;
    }
    for (const std::string& path : paths)
    {
        // All files are registered before the first is checked, because CheckCompatibility finds
        // each one by its path.
        if (!persistentManager.LoadExternalStream(path, path, 0, 0, -1))
        {
            persistentManager.Unlock();
            SetResult(kResultIncompatible);
            UnmountSerializedFiles(paths);
            return false;
        }
    }
    if (m_CompatibilityChecks != 0)
    {
        for (const std::string& path : paths)
        {
            EngineString message;
            if (!CheckCompatibility(path, message))
            {
                persistentManager.Unlock();
                SetResult(kResultIncompatible, message.c_str());
                UnmountSerializedFiles(paths);
                return false;
            }
        }
    }
    persistentManager.Unlock();
    // The first path exists, since an empty list was refused above.
    return CreateAssetBundleObject(EngineString(paths[0].c_str()));
}

// Looks for the stored bundle object under local identifiers 1 and 2 of the first serialized file,
// and makes an empty one when neither holds it. Either way the archive gets an owner through which
// it can be unloaded.
bool AssetBundleLoadFromAsyncOperation::CreateAssetBundleObject(const EngineString& firstPath)
{
    PersistentManager& persistentManager = GetPersistentManager();
    AssetBundle* bundle = nullptr;
    for (int64_t localIdentifier : {int64_t{1}, int64_t{2}})
    {
        const TypeRecord* type = persistentManager.GetSerializedClassOfLocalID(firstPath.c_str(), localIdentifier);
        // The type comes from the file's own records, so an unrelated object under this identifier
        // is not read and activated.
        if (type == nullptr || !type->IsDerivedFrom(&TypeOf::AssetBundle))
            continue;
        const int32_t instanceID = persistentManager.GetInstanceIDFromPathAndFileID(firstPath.c_str(), localIdentifier);
        Object* object = persistentManager.ReadAndActivateObject(instanceID);
        if (object != nullptr && object->IsDerivedFrom(&TypeOf::AssetBundle))
        {
            bundle = static_cast<AssetBundle*>(object);
            break;
        }
    }
    if (bundle == nullptr)
    {
        bundle =
            static_cast<AssetBundle*>(Object::Produce(&TypeOf::AssetBundle, 0, kMemBaseObject, kCreateObjectDefault));
        bundle->Reset();
        bundle->AwakeFromLoad(kCreatedBundleAwakeMode);
        // Value 0 is what the check below refuses, so a bundle made here survives only when
        // compatibility checks are switched off.
        bundle->SetRuntimeCompatibility(0);
    }

    // Ownership moves here. The members are cleared so that the destructor neither releases the
    // reader nor deletes the backing files under a live bundle. From here on a failure must go
    // through UnloadAssetBundle, which finds the archive through the bundle object.
    bundle->SetArchiveStorage(m_ArchiveReader);
    m_ArchiveReader = nullptr;
    bundle->SetBackingFile(m_OutputPath.c_str(), m_Cached != 0);
    m_OutputPath.clear();

    if (m_CompatibilityChecks != 0 && bundle->GetRuntimeCompatibility() == 0)
    {
        SetResult(
            kResultIncompatible,
            Format("The AssetBundle '%s' could not be loaded because it is not compatible with this newer version "
                   "of the Vanto runtime. Rebuild the AssetBundle to fix this error.",
                   m_BundlePath.c_str())
                .c_str());
        UnloadAssetBundle(*bundle, true);
        return false;
    }
    // Checked before registration, so the manager is not given a bundle that is about to be
    // refused.
    if (const EngineString* scenePath = AssetBundleManager::FindUnusableScenePath(*bundle))
    {
        SetResult(kResultIncompatible,
                  Format("The AssetBundle '%s' could not be loaded because its scene path '%s' names no scene.",
                         m_BundlePath.c_str(), scenePath->c_str())
                      .c_str());
        UnloadAssetBundle(*bundle, true);
        return false;
    }
    GetAssetBundleManager().RegisterAssetBundle(bundle);
    // Stored last: a thread that reads an ID other than 0 can rely on the bundle being registered.
    m_Bundle.store(bundle->GetInstanceID(), std::memory_order_seq_cst);
    return true;
}

namespace
{
// Components given to a loaded game object after its read (the transform a repair adds to one stored
// without it, a script's AddComponent on a loaded asset) live in no file: they go with their game
// object, or they would stay registered with it freed.
void AddComponentsOfLoadedGameObjects(InstanceIDSet& loaded)
{
    // Collected apart from the set, since inserting into it during the loop could invalidate the
    // iteration. Components that came from the file are in the set already, and inserting them
    // again changes nothing.
    dynamic_array<int32_t> components(kMemTempAlloc);
    for (int32_t instanceID : loaded)
    {
        const Object* object = FindObjectInRegistry(instanceID);
        if (object == nullptr || !object->IsDerivedFrom(&TypeOf::GameObject))
            continue;
        for (const GameObject::ComponentPair& pair : static_cast<const GameObject*>(object)->GetComponentContainer())
        {
            if (pair.component != nullptr)
                components.push_back(pair.component->GetInstanceID());
        }
    }
    loaded.insert(components.begin(), components.end());
}

// Both unloads, in the one order the rest of the bundle code relies on. With `destroyBundle`
// the bundle object is destroyed as soon as it is no longer persistent, before its files are
// unloaded, and is not touched after that.
void UnloadBundleArchive(AssetBundle& bundle, bool destroyLoadedObjects, bool destroyBundle)
{
    // The storage must not be null; both callers check that. Its pointer and the backing path are
    // taken up front, because the bundle's own fields are cleared and the bundle may be destroyed
    // before they are needed.
    ArchiveStorageReader* storage = bundle.GetArchiveStorage();
    const EngineString sourcePath = bundle.GetBackingFilePath();
    const bool cached = bundle.IsBackingFileCached();
    // Built from the first node as in LoadArchive, so the paths match those registered at load
    // time.
    const EngineString mountPath =
        GetArchiveMountPath(storage->GetNodes().empty() ? EngineString() : storage->GetNodes()[0].path);
    const std::vector<std::string> paths = SerializedPaths(*storage, mountPath);

    PersistentManager& persistentManager = GetPersistentManager();
    for (const std::string& path : paths)
    {
        if (destroyLoadedObjects)
        {
            InstanceIDSet loaded;
            persistentManager.GetInstanceIDsLoadedFromFile(path, loaded);
            AddComponentsOfLoadedGameObjects(loaded);
            for (int32_t instanceID : loaded)
            {
                // The bundle is itself among the objects read from its file. It is still needed
                // below, so it is left for the destroyBundle step.
                if (instanceID == bundle.GetInstanceID())
                    continue;
                // Looked up again for each ID, because destroying one object, such as a game
                // object, can take others of the set with it.
                if (Object* object = FindObjectInRegistry(instanceID))
                    DestroyAndFreeObject(object);
            }
        }
        (void)persistentManager.RemoveFileFromRemapper(path);
    }
    persistentManager.MakeObjectUnpersistent(bundle.GetInstanceID(), 0);
    // A null storage marks the bundle as unloaded, which the public functions test. This does not
    // drop the archive's reference; the local pointer still stands for it until the Release below.
    bundle.SetArchiveStorage(nullptr);
    bundle.SetBackingFile("", false);
    if (destroyBundle)
        DestroyAndFreeObject(&bundle);
    for (const std::string& path : paths)
    {
        if (persistentManager.IsStreamLoaded(path))
            persistentManager.UnloadStream(path, true);
    }
    // A streamed read leaves the node's file open in the reader thread's cache, and that file keeps the
    // archive's reader (and the bundle file under it) alive: closed here, with the archive.
    if (GetAsyncReadManagerPtr() != nullptr)
    {
        for (const ArchiveNode& node : storage->GetNodes())
            AsyncReadManagerCloseFile(AppendPathName(mountPath, node.path));
    }
    // Follows the stream unloads, as those files lie inside the archive. The Release after it
    // gives up the reference that the bundle took over from the operation.
    GetAssetBundleFileSystem()->RemoveArchive(storage);
    storage->Release();

    // An empty path means the bundle was opened straight from a file that it does not own, so that
    // file is left alone.
    if (sourcePath.empty())
        return;
    if (cached)
    {
        GetCachingManager().ReleaseEntry(sourcePath);
        return;
    }
    (void)DeleteFileOrDirectory(sourcePath);
    GetFileSystem().ReleaseMemoryFileSystem();
}

} // namespace

// The bundle object survives, no longer tied to a file, so the caller's reference stays usable.
// The manager forgets the bundle even when its archive is already gone.
void UnloadAssetBundleFiles(AssetBundle& bundle, bool destroyLoadedObjects)
{
    GetAssetBundleManager().UnregisterAssetBundle(&bundle);
    if (bundle.GetArchiveStorage() == nullptr)
    {
        ErrorString("Resource file has already been unloaded.");
        return;
    }
    UnloadBundleArchive(bundle, destroyLoadedObjects, false);
}

// After a successful unload the bundle has been destroyed and the caller's reference must not be
// used again.
void UnloadAssetBundle(AssetBundle& bundle, bool destroyLoadedObjects)
{
    // A bundle whose storage is gone was unloaded already: nothing else is touched.
    if (bundle.GetArchiveStorage() == nullptr)
    {
        ErrorString("Resource file has already been unloaded.");
        return;
    }
    GetAssetBundleManager().UnregisterAssetBundle(&bundle);
    UnloadBundleArchive(bundle, destroyLoadedObjects, true);
}

void UnloadAllAssetBundles()
{
    dynamic_array<Object*> bundles(kMemTempAlloc);
    Object::FindObjectsOfType(&TypeOf::AssetBundle, bundles, false);
    dynamic_array<int32_t> instanceIDs(kMemTempAlloc);
    for (Object* bundle : bundles)
        instanceIDs.push_back(bundle->GetInstanceID());
    // By identifier: one bundle's unload destroys objects that could be among the others.
    for (int32_t instanceID : instanceIDs)
    {
        Object* object = FindObjectInRegistry(instanceID);
        auto* bundle = object != nullptr ? static_cast<AssetBundle*>(object) : nullptr;
        // Bundles whose files were unloaded earlier are passed over, which also keeps
        // UnloadAssetBundle from logging an error for them.
        if (bundle != nullptr && bundle->GetArchiveStorage() != nullptr)
            UnloadAssetBundle(*bundle, true);
    }
}

// The operation is returned on failure too, so the caller must look at its result and release it
// in both cases.
AssetBundleLoadFromAsyncOperation* LoadAssetBundleFromFile(const char* path, uint64_t offset, uint32_t crc)
{
    auto* operation = VANTO_NEW(AssetBundleLoadFromAsyncOperation, kMemFile)(kMemFile, path);
    operation->SetExpectedCrc(crc);
    // A CRC mismatch has already set kResultInvalidCrc inside OpenArchive, so this call leaves it
    // unchanged. It takes effect for an unreadable file and for a return of 1, which set no code
    // of their own.
    if (operation->OpenArchive(path, offset) != 0)
        operation->SetResult(AssetBundleLoadFromAsyncOperation::kResultReadFailed);
    operation->LoadSynchronously();
    return operation;
}
