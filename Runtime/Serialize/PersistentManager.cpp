/*
 * Maps objects stored in serialized files to instance identifiers, opens the files on demand and
 * loads the objects in two stages. A load produces an object, enters it in m_ActivationQueue and
 * fills in its data while it holds m_Mutex; integration later takes it from the queue under
 * m_IntegrationMutex, registers it and awakes it. A thread that needs both locks takes m_Mutex
 * first. File indices inside stored references are local to the file being read or written, so the
 * active name space has to be set around each read and write.
 */
#include "Runtime/Serialize/PersistentManager.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <utility>

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/Core/Strings/StringUtility.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/FileSystemEntry.h"
#include "Runtime/Objects/AwakeFromLoadMode.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/AwakeFromLoadQueue.h"
#include "Runtime/Serialize/BasicTypeConverters.h"
#include "Runtime/Serialize/FileCacherRead.h"
#include "Runtime/Serialize/ResourceImage.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Serialize/TransferFlags.h"

namespace
{
// Set by the last manager constructed; only that manager's destructor clears it.
PersistentManager* s_Instance = nullptr;

// The queue's hash map keeps these two keys for itself, so no object can be queued under
// identifier -1 or -2.
constexpr int32_t kActivationQueueEmptyKey = -1;
constexpr int32_t kActivationQueueDeletedKey = -2;
// How far ahead a load fetches queue buckets: one object's read is too short for a fetch from memory.
constexpr int kPrefetchBatch = 8;
// Moving an entry to the awake queue is a few instructions: its bucket is fetched further ahead.
constexpr size_t kExtractPrefetchDistance = 32;

// LoadStream opens a file whose path matches with the BuiltinResourceFile flag.
bool IsBuiltinResourcePath(const std::string& path)
{
    return StrICmp(path.c_str(), "library/vanto default resources") == 0 ||
           StrICmp(path.c_str(), "library/vanto editor resources") == 0;
}

bool IsFile(const char* absolutePath)
{
    return FileSystemEntry(absolutePath).Exists();
}

// The hooks are plain function pointers, so each of these four looks the manager up at the time of
// the call and needs one to exist.
Object* HookReadAndActivateObject(int32_t instanceID)
{
    return GetPersistentManager().ReadAndActivateObject(instanceID);
}

Object* HookFindInActivationQueue(int32_t instanceID, bool readyOnly)
{
    return GetPersistentManager().FindInActivationQueue(instanceID, readyOnly);
}

bool HookIsObjectAvailable(int32_t instanceID)
{
    return GetPersistentManager().IsObjectAvailable(instanceID);
}

void HookMakeObjectUnpersistent(int32_t instanceID, int32_t mode)
{
    GetPersistentManager().MakeObjectUnpersistent(instanceID, mode);
}

ProducedScriptBinder s_ProducedScriptBinder = nullptr;

// Keeps an index in a name-space slot for a scope and puts the previous one back.
class ActiveNameSpaceScope
{
public:
    // The previous index is saved before the body overwrites the slot. Scopes may nest, as each
    // puts back what it found. The slot is changed without taking a lock: the callers hold
    // m_Mutex.
    ActiveNameSpaceScope(int32_t& slot, int32_t fileIndex) : m_Slot(slot), m_Previous(slot) { slot = fileIndex; }
    ~ActiveNameSpaceScope() { m_Slot = m_Previous; }
    ActiveNameSpaceScope(const ActiveNameSpaceScope&) = delete;
    ActiveNameSpaceScope& operator=(const ActiveNameSpaceScope&) = delete;

private:
    int32_t& m_Slot;
    int32_t m_Previous;
};
} // namespace

// Names that differ only in case count as the same key in a container ordered by this.
bool PersistentManager::CaseInsensitiveLess::operator()(const std::string& a, const std::string& b) const
{
    return StrICmp(a.c_str(), b.c_str()) < 0;
}

PersistentManager::PersistentManager(int32_t options, int32_t cacheCount)
    : m_Options(options), m_CacheCount(cacheCount), m_ActivationQueue(kMemSerialization)
{
    // Both reserved keys are set before the queue takes its first entry.
    m_ActivationQueue.SetEmptyKey(kActivationQueueEmptyKey);
    m_ActivationQueue.SetDeletedKey(kActivationQueueDeletedKey);
    s_Instance = this;
    RegisterBasicTypeConversions();

    // Installed last: the hooks reach the manager through s_Instance, and a call may come as soon
    // as they are set.
    PersistentManagerHooks hooks;
    hooks.readAndActivateObject = &HookReadAndActivateObject;
    hooks.findInActivationQueue = &HookFindInActivationQueue;
    hooks.isObjectAvailable = &HookIsObjectAvailable;
    hooks.makeObjectUnpersistent = &HookMakeObjectUnpersistent;
    SetPersistentManagerHooks(hooks);
}

PersistentManager::~PersistentManager()
{
    // The hooks go first, so that objects no longer call into a manager that is being taken down.
    SetPersistentManagerHooks(PersistentManagerHooks());
    ClearBasicTypeConversions();
    for (size_t i = 0; i < m_Streams.size(); ++i)
        ReleaseStream(static_cast<int32_t>(i), true);
    if (s_Instance == this)
        s_Instance = nullptr;
}

void SetProducedScriptBinder(ProducedScriptBinder binder)
{
    s_ProducedScriptBinder = binder;
}

// Numbers threads from 1 in the order of their first call. 0 stays free and stands for every
// thread in IntegrateQueuedObjects. Relaxed order is enough, since the numbers only have to
// differ.
uint32_t PersistentManager::CurrentQueuingThread()
{
    static std::atomic<uint32_t> s_LastNumber{0};
    thread_local const uint32_t number = s_LastNumber.fetch_add(1, std::memory_order_relaxed) + 1;
    return number;
}

PersistentManager& GetPersistentManager()
{
    VANTO_ASSERT(s_Instance != nullptr);
    return *s_Instance;
}

// Null while no manager exists, where GetPersistentManager asserts.
PersistentManager* GetPersistentManagerPtr()
{
    return s_Instance;
}

int32_t PersistentManager::InsertPathName(const EngineString& path, bool create)
{
    return InsertPathName(std::string(path.data(), path.size()), create);
}

// The three tables are addressed by file index and must stay equally long. Called once for each
// new path.
void PersistentManager::AddStreamEntry()
{
    RecursiveLock::AutoLock lock(m_Mutex);
    m_Streams.emplace_back();
    m_GlobalToLocalNameSpace.emplace_back();
    m_LocalToGlobalNameSpace.emplace_back();
}

// ---------------------------------------------------------------------------------------------
// Identifier mapping

int32_t PersistentManager::GetInstanceIDFromPathAndFileID(const std::string& path, int64_t localIdentifier)
{
    // Neither opens the file nor checks that it holds the object; an unknown path gets its file
    // index here.
    RecursiveLock::AutoLock lock(m_Mutex);
    const int32_t fileIndex = InsertPathName(path, true);
    return m_Remapper.IdentifierToInstanceID(SerializedObjectIdentifier{fileIndex, localIdentifier});
}

bool PersistentManager::InstanceIDToSerializedObjectIdentifier(int32_t instanceID,
                                                               SerializedObjectIdentifier& identifier)
{
    RecursiveLock::AutoLock lock(m_Mutex);
    return m_Remapper.InstanceIDToIdentifier(instanceID, identifier);
}

// Turns a reference as stored in a file into an instance identifier. Local file index 0 is the
// file being read, and k is its k-th external reference, looked up in the table BuildNameSpaces
// made. Local identifier 0 is the null reference. An external index without an active name space
// or a table entry also gives 0.
int32_t PersistentManager::LocalSerializedObjectIdentifierToInstanceID(int32_t localFileIndex, int64_t localIdentifier)
{
    if (localIdentifier == 0)
        return 0;
    RecursiveLock::AutoLock lock(m_Mutex);
    int32_t globalFileIndex = m_ActiveReadingNameSpace;
    if (localFileIndex != 0)
    {
        if (m_ActiveReadingNameSpace < 0)
            return 0;
        const IndexMap& localToGlobal = m_LocalToGlobalNameSpace[m_ActiveReadingNameSpace];
        auto found = localToGlobal.find(localFileIndex);
        if (found == localToGlobal.end())
            return 0;
        globalFileIndex = found->second;
    }
    return m_Remapper.IdentifierToInstanceID(SerializedObjectIdentifier{globalFileIndex, localIdentifier});
}

// The counterpart for writing: expresses an instance as a reference relative to the file being
// written. The result stays zero, a null reference, for identifier 0, for an instance that is not
// mapped to a file, and when no writing name space is active.
void PersistentManager::InstanceIDToLocalSerializedObjectIdentifier(int32_t instanceID,
                                                                    LocalSerializedObjectIdentifier& identifier)
{
    identifier = LocalSerializedObjectIdentifier{};
    if (instanceID == 0)
        return;
    RecursiveLock::AutoLock lock(m_Mutex);
    SerializedObjectIdentifier global;
    if (!m_Remapper.InstanceIDToIdentifier(instanceID, global) || m_ActiveWritingNameSpace < 0)
        return;

    identifier.localIdentifierInFile = global.localIdentifierInFile;
    // The written file itself is 0 even before its name spaces were built.
    if (global.serializedFileIndex == m_ActiveWritingNameSpace)
        return;
    IndexMap& globalToLocal = m_GlobalToLocalNameSpace[m_ActiveWritingNameSpace];
    auto found = globalToLocal.find(global.serializedFileIndex);
    if (found != globalToLocal.end())
    {
        identifier.localSerializedFileIndex = found->second;
        return;
    }

    // The written file refers to another file for the first time.
    SerializedFile* written = m_Streams[m_ActiveWritingNameSpace].stream;
    int32_t localFileIndex;
    if (written != nullptr)
    {
        const uint32_t noGuid[4] = {};
        written->AddExternalReference(PathIDToPathName(global.serializedFileIndex).c_str(), noGuid, 0);
        // External references count from 1 because 0 is the file itself, so the list's new length
        // is the index of the entry just added.
        localFileIndex = static_cast<int32_t>(written->GetExternalReferences().size());
    }
    else
    {
        // Without an open file the next index is one above the highest in use: keys 0, 1 and 2
        // give 3. An empty table gives 1, leaving 0 for the file itself.
        const IndexMap& localToGlobal = m_LocalToGlobalNameSpace[m_ActiveWritingNameSpace];
        localFileIndex = localToGlobal.empty() ? 1 : std::max(1, localToGlobal.rbegin()->first + 1);
    }
    // Recorded in both directions, so that the next reference to the same file finds this index
    // instead of adding another external reference.
    globalToLocal[global.serializedFileIndex] = localFileIndex;
    m_LocalToGlobalNameSpace[m_ActiveWritingNameSpace][localFileIndex] = global.serializedFileIndex;
    identifier.localSerializedFileIndex = localFileIndex;
}

// Cuts the tie between an instance and its stored object. The instance need not be loaded: with no
// registered object the mapping still goes. Mode 1 also marks the stored object as destroyed, so
// that later look-ups pass over it although the file still contains it.
void PersistentManager::MakeObjectUnpersistent(int32_t instanceID, int32_t mode)
{
    Object* object = FindObjectInRegistry(instanceID);
    if (object != nullptr && !object->IsPersistent())
        return;

    RecursiveLock::AutoLock lock(m_Mutex);
    SerializedObjectIdentifier identifier;
    if (m_Remapper.InstanceIDToIdentifier(instanceID, identifier) && mode == 1)
    {
        StreamEntry& entry = m_Streams[identifier.serializedFileIndex];
        if (entry.destroyedObjects == nullptr)
            entry.destroyedObjects = VANTO_NEW(DestroyedList, kMemSerialization)(kMemSerialization);
        DestroyedList& destroyed = *entry.destroyedObjects;
        // Keeps the list sorted and free of duplicates, which the binary search in IsDestroyed
        // relies on.
        auto position = std::lower_bound(destroyed.begin(), destroyed.end(), identifier.localIdentifierInFile);
        if (position == destroyed.end() || *position != identifier.localIdentifierInFile)
        {
            // Taken before push_back, which may reallocate the list and leave `position` dangling.
            // Adding 4 to {2, 5, 9}: index 1, then {2, 5, 9, 4}, and the rotation gives {2, 4, 5,
            // 9}.
            const size_t index = static_cast<size_t>(position - destroyed.begin());
            destroyed.push_back(identifier.localIdentifierInFile);
            std::rotate(destroyed.begin() + index, destroyed.end() - 1, destroyed.end());
        }
    }
    m_Remapper.Remove(instanceID);
    if (object != nullptr)
        object->SetIsPersistent(false);
}

// Ties an identifier the caller already has to a place in a file, where
// GetInstanceIDFromPathAndFileID has the remapper supply one. The file is not opened.
bool PersistentManager::AdoptObject(const std::string& path, int64_t localIdentifier, int32_t instanceID)
{
    RecursiveLock::AutoLock lock(m_Mutex);
    const int32_t fileIndex = InsertPathName(path, true);
    return m_Remapper.Add(SerializedObjectIdentifier{fileIndex, localIdentifier}, instanceID);
}

bool PersistentManager::RemoveFileFromRemapper(const std::string& path)
{
    RecursiveLock::AutoLock lock(m_Mutex);
    const int32_t fileIndex = InsertPathName(path, false);
    if (fileIndex == -1)
        return false;
    m_Remapper.RemoveFile(fileIndex);
    return true;
}

// Returns the previous index for the caller to put back afterwards; -1 means that no file is being
// read.
int32_t PersistentManager::SetActiveReadingNameSpace(int32_t fileIndex)
{
    RecursiveLock::AutoLock lock(m_Mutex);
    return std::exchange(m_ActiveReadingNameSpace, fileIndex);
}

int32_t PersistentManager::SetActiveWritingNameSpace(int32_t fileIndex)
{
    RecursiveLock::AutoLock lock(m_Mutex);
    return std::exchange(m_ActiveWritingNameSpace, fileIndex);
}

// ---------------------------------------------------------------------------------------------
// Queries

bool PersistentManager::IsDestroyed(const StreamEntry& entry, int64_t localIdentifier) const
{
    return entry.destroyedObjects != nullptr &&
           std::binary_search(entry.destroyedObjects->begin(), entry.destroyedObjects->end(), localIdentifier);
}

// Takes the open file from the caller, so a loop over one file need not go through LoadStream for
// each object.
bool PersistentManager::IsStoredIn(const SerializedFile& file, const SerializedObjectIdentifier& identifier) const
{
    return file.HasObject(identifier.localIdentifierInFile) &&
           !IsDestroyed(m_Streams[identifier.serializedFileIndex], identifier.localIdentifierInFile);
}

// Opens the file if necessary. Null covers a file that cannot be opened, one without the object,
// and an object marked as destroyed.
SerializedFile* PersistentManager::FindStoredObject(const SerializedObjectIdentifier& identifier)
{
    SerializedFile* file = LoadStream(identifier.serializedFileIndex);
    return file != nullptr && IsStoredIn(*file, identifier) ? file : nullptr;
}

SerializedFile* PersistentManager::FindStoredObject(int32_t instanceID, SerializedObjectIdentifier& identifier)
{
    if (!m_Remapper.InstanceIDToIdentifier(instanceID, identifier))
        return nullptr;
    return FindStoredObject(identifier);
}

bool PersistentManager::IsObjectAvailable(int32_t instanceID)
{
    // Read and waiting to be integrated: a game object integrated one by one before its
    // components must keep them, although their file may be closed already.
    if (FindInActivationQueue(instanceID, true) != nullptr)
        return true;
    // The queue look-up has released the integration lock by now. Waiting for the main lock while
    // holding it would reverse the order in which loads take the two.
    RecursiveLock::AutoLock lock(m_Mutex);
    SerializedObjectIdentifier identifier;
    SerializedFile* file = FindStoredObject(instanceID, identifier);
    if (file == nullptr)
        return false;
    // An object of an abstract type cannot be produced, so it does not count as available.
    const TypeRecord* type = file->GetTypeOfObject(identifier.localIdentifierInFile);
    return type != nullptr && !type->isAbstract;
}

// Answers from the file's own records without producing the object. The file is opened if
// necessary, and the destroyed list is not consulted.
const TypeRecord* PersistentManager::GetSerializedClassOfInstanceID(int32_t instanceID)
{
    RecursiveLock::AutoLock lock(m_Mutex);
    SerializedObjectIdentifier identifier;
    if (!m_Remapper.InstanceIDToIdentifier(instanceID, identifier))
        return nullptr;
    SerializedFile* file = LoadStream(identifier.serializedFileIndex);
    return file != nullptr ? file->GetTypeOfObject(identifier.localIdentifierInFile) : nullptr;
}

const TypeRecord* PersistentManager::GetSerializedClassOfLocalID(const std::string& path, int64_t localIdentifier)
{
    RecursiveLock::AutoLock lock(m_Mutex);
    const int32_t fileIndex = InsertPathName(path, false);
    SerializedFile* file = fileIndex != -1 ? LoadStream(fileIndex) : nullptr;
    return file != nullptr ? file->GetTypeOfObject(localIdentifier) : nullptr;
}

void PersistentManager::GetSerializedClassesOfInstanceIDs(const int32_t* instanceIDs, size_t count,
                                                          const TypeRecord** classes)
{
    // Held across the loop, so no file is unloaded by another thread between two answers; the
    // inner calls take the recursive lock again.
    RecursiveLock::AutoLock lock(m_Mutex);
    for (size_t i = 0; i < count; ++i)
        classes[i] = GetSerializedClassOfInstanceID(instanceIDs[i]);
}

void PersistentManager::GetLoadableLocalIDsOfFile(const std::string& path, dynamic_array<int64_t>& localIdentifiers,
                                                  dynamic_array<const TypeRecord*>* classes)
{
    RecursiveLock::AutoLock lock(m_Mutex);
    const int32_t fileIndex = InsertPathName(path, false);
    SerializedFile* file = fileIndex != -1 ? LoadStream(fileIndex) : nullptr;
    if (file == nullptr)
        return;
    // Both outputs are appended to, not replaced, and `classes` grows in step with the
    // identifiers. Destroyed objects are left out, so the reserved size is an upper bound.
    dynamic_array<int64_t> producible(kMemTempAlloc);
    file->ListProducibleObjects(producible);
    localIdentifiers.reserve(localIdentifiers.size() + producible.size());
    if (classes != nullptr)
        classes->reserve(classes->size() + producible.size());
    for (int64_t localIdentifier : producible)
    {
        if (IsDestroyed(m_Streams[fileIndex], localIdentifier))
            continue;
        localIdentifiers.push_back(localIdentifier);
        if (classes != nullptr)
            classes->push_back(file->GetTypeOfObject(localIdentifier));
    }
}

void PersistentManager::GetInstanceIDsLoadedFromFile(const std::string& path, InstanceIDSet& instanceIDs)
{
    RecursiveLock::AutoLock lock(m_Mutex);
    const int32_t fileIndex = InsertPathName(path, false);
    if (fileIndex == -1)
        return;
    const Remapper::ForwardMap& map = m_Remapper.GetForwardMap();
    // The map is ordered by file index and then by local identifier, so these two bounds enclose
    // the file's entries and no others.
    auto first = map.lower_bound(SerializedObjectIdentifier{fileIndex, INT64_MIN});
    auto last = map.upper_bound(SerializedObjectIdentifier{fileIndex, INT64_MAX});
    // Locked once for the whole walk, so that the answers belong to one state of the registry.
    Mutex::AutoLock registryLock(GetObjectRegistry().GetMutex());
    for (auto i = first; i != last; ++i)
    {
        if (FindObjectInRegistry(i->second) != nullptr)
            instanceIDs.insert(i->second);
    }
}

bool PersistentManager::IsStreamLoaded(const std::string& path)
{
    RecursiveLock::AutoLock lock(m_Mutex);
    const int32_t fileIndex = InsertPathName(path, false);
    return fileIndex != -1 && m_Streams[fileIndex].stream != nullptr;
}

// Has a mutex of its own, so the question does not wait for a load that holds the main lock.
bool PersistentManager::IsExternalStreamLoaded(const std::string& path)
{
    Mutex::AutoLock lock(m_ExternalStreamsMutex);
    return m_ExternalStreams.count(path) != 0;
}

SerializedFile* PersistentManager::GetSerializedFile(const std::string& path)
{
    RecursiveLock::AutoLock lock(m_Mutex);
    return LoadStream(InsertPathName(path, true));
}

std::string PersistentManager::ErrorMessageOfFile(const std::string& path)
{
    RecursiveLock::AutoLock lock(m_Mutex);
    const int32_t fileIndex = InsertPathName(path, true);
    // Tries to open the file only to get a current error code. A file missing on disk fails before
    // any code is stored, so for a path not tried before the message is empty.
    LoadStream(fileIndex);
    switch (m_Streams[fileIndex].loadError)
    {
    case kLoadErrorVersionTooHigh:
        return Format("Failed to load '%s' because its serialized file version is higher than what this version of "
                      "Vanto supports.",
                      path.c_str())
            .c_str();
    case kLoadErrorUnknown:
        return Format("Unknown error occurred while loading '%s'.", path.c_str()).c_str();
    default:
        return std::string();
    }
}

// ---------------------------------------------------------------------------------------------
// Files

SerializedFile* PersistentManager::LoadStream(int32_t fileIndex)
{
    // Returns the open file or opens it now. A failure leaves the entry's stream null, so the next
    // call tries again, for instance after the file has appeared.
    RecursiveLock::AutoLock lock(m_Mutex);
    if (fileIndex < 0 || static_cast<size_t>(fileIndex) >= m_Streams.size())
        return nullptr;
    if (m_Streams[fileIndex].stream != nullptr)
        return m_Streams[fileIndex].stream;

    const std::string path = PathIDToPathName(fileIndex);
    if (path.empty())
        return nullptr;
    // A replacement is used as it stands, without going through the file system's ToAbsolute.
    auto remap = m_PathRemaps.find(path);
    std::string absolutePath;
    if (remap != m_PathRemaps.end())
        absolutePath = remap->second;
    else
    {
        const EngineString absolute = GetFileSystem().ToAbsolute(path.c_str());
        absolutePath.assign(absolute.data(), absolute.size());
    }
    if (!IsFile(absolutePath.c_str()))
        return nullptr;
    // Tested on the path name and not on the absolute path, so a remapped built-in file keeps its
    // flag.
    const uint32_t options = IsBuiltinResourcePath(path) ? TransferFlags::BuiltinResourceFile : 0;
    return OpenStream(fileIndex, absolutePath.c_str(), options, 0, -1, true);
}

// Opens the file and, on success, makes it the stream of `fileIndex`. The entry must have no
// stream yet, because the old pointer would be overwritten without being released.
SerializedFile* PersistentManager::OpenStream(int32_t fileIndex, const char* absolutePath, uint32_t options,
                                              size_t offset, int64_t size, bool withResourceImages)
{
    CacheReaderBase* images[kResourceImageKindCount] = {};
    if (withResourceImages)
    {
        // Resource images are files next to the serialized one, named by an added extension. One
        // that does not exist leaves its slot null.
        for (int kind : {kResourceImageGPU, kResourceImageBulk})
        {
            const std::string imagePath = std::string(absolutePath) + "." + kResourceImageExtensions[kind];
            if (IsFile(imagePath.c_str()))
                images[kind] = VANTO_NEW(ResourceImage, kMemSerialization)(imagePath.c_str());
        }
    }

    SerializedFile* file = VANTO_NEW(SerializedFile, kMemSerialization)(kMemSerialization);
    const int result = file->InitializeRead(absolutePath, withResourceImages ? images : nullptr,
                                            FileCacherRead::kSerializedFileCacheSize, options, offset, size);
    StreamEntry& entry = m_Streams[fileIndex];
    // Stored on success as well, which clears the code of an earlier failed attempt.
    entry.loadError = result;
    if (result != kLoadErrorNone)
    {
        file->Release();
        return nullptr;
    }
    entry.stream = file;
    // Must come before the first object is read: references to other files are resolved through
    // these tables.
    BuildNameSpaces(fileIndex, *file);
    return file;
}

void PersistentManager::BuildNameSpaces(int32_t fileIndex, SerializedFile& file)
{
    StreamEntry& entry = m_Streams[fileIndex];
    entry.highestLocalIdentifier = std::max(entry.highestLocalIdentifier, file.GetHighestPathID());
    const SerializedFile::ExternalList& externals = file.GetExternalReferences();
    for (size_t k = 0; k < externals.size(); ++k)
    {
        const EngineString& name = externals[k].pathName;
        const int32_t global = InsertPathName(std::string(name.data(), name.size()), true);
        // The first external reference is local index 1, the third is 3.
        const int32_t local = static_cast<int32_t>(k + 1);
        m_GlobalToLocalNameSpace[fileIndex][global] = local;
        m_LocalToGlobalNameSpace[fileIndex][local] = global;
    }
    // Entered after the externals, so a file that names itself among them is still written as
    // local index 0.
    m_GlobalToLocalNameSpace[fileIndex][fileIndex] = 0;
    m_LocalToGlobalNameSpace[fileIndex][0] = fileIndex;
}

// Opens a file, or a part of one, under a name that need not be its path, and without resource
// images. The name gets a file index even if the open fails. Fails for a name whose stream is open
// already.
bool PersistentManager::LoadExternalStream(const std::string& name, const std::string& filePath, uint32_t options,
                                           size_t fileOffset, int64_t fileSize)
{
    RecursiveLock::AutoLock lock(m_Mutex);
    const int32_t fileIndex = InsertPathName(name, true);
    if (m_Streams[fileIndex].stream != nullptr)
    {
        ErrorString("Tryng to load a stream which is already loaded.");
        return false;
    }
    if (!IsFile(filePath.c_str()))
        return false;
    if (OpenStream(fileIndex, filePath.c_str(), options, fileOffset, fileSize, false) == nullptr)
        return false;
    // Keeps UnloadUnusedStreams from closing the file.
    m_Streams[fileIndex].loadedExternally = true;
    Mutex::AutoLock externalLock(m_ExternalStreamsMutex);
    m_ExternalStreams.insert(name);
    return true;
}

// Closes the file but leaves the remapper alone: identifiers of its objects stay valid, and the
// next look-up opens the file again. With `freeDestroyedList` false the destroyed list survives,
// so its objects stay hidden after reopening.
void PersistentManager::ReleaseStream(int32_t fileIndex, bool freeDestroyedList)
{
    StreamEntry& entry = m_Streams[fileIndex];
    if (entry.stream != nullptr)
        entry.stream->Release();
    entry.stream = nullptr;
    entry.loadedExternally = false;
    if (freeDestroyedList && entry.destroyedObjects != nullptr)
    {
        VantoDelete(entry.destroyedObjects, kMemSerialization);
        entry.destroyedObjects = nullptr;
    }
    // Both tables are rebuilt from the file's external references when it is opened again.
    m_GlobalToLocalNameSpace[fileIndex].clear();
    m_LocalToGlobalNameSpace[fileIndex].clear();
}

void PersistentManager::UnloadStream(const std::string& path, bool freeDestroyedList)
{
    RecursiveLock::AutoLock lock(m_Mutex);
    const int32_t fileIndex = InsertPathName(path, false);
    if (fileIndex == -1 || m_Streams[fileIndex].stream == nullptr)
        return;
    ReleaseStream(fileIndex, freeDestroyedList);
    Mutex::AutoLock externalLock(m_ExternalStreamsMutex);
    m_ExternalStreams.erase(path);
}

// Closes the files that a later look-up can open again by path. Streams loaded under a given name
// and files with destroyed objects stay open and are counted as such.
void PersistentManager::UnloadUnusedStreams()
{
    RecursiveLock::AutoLock lock(m_Mutex);
    int released = 0;
    int stillOpen = 0;
    for (size_t i = 0; i < m_Streams.size(); ++i)
    {
        StreamEntry& entry = m_Streams[i];
        if (entry.stream == nullptr)
            continue;
        const bool hasDestroyed = entry.destroyedObjects != nullptr && !entry.destroyedObjects->empty();
        if (entry.loadedExternally || hasDestroyed)
        {
            ++stillOpen;
            continue;
        }
        ReleaseStream(static_cast<int32_t>(i), false);
        ++released;
    }
    PrintfConsole("Unloading %d Unused Serialized files (Serialized files now loaded: %d)\n", released, stillOpen);
}

// Takes effect when the file is next opened; a stream already open is not touched. An empty
// replacement removes the remap.
void PersistentManager::SetPathRemap(const std::string& path, const std::string& replacement)
{
    RecursiveLock::AutoLock lock(m_Mutex);
    if (replacement.empty())
        m_PathRemaps.erase(path);
    else
        m_PathRemaps[path] = replacement;
}

// ---------------------------------------------------------------------------------------------
// Loading

Object* PersistentManager::GetOrProduceQueued(int32_t instanceID, const SerializedObjectIdentifier& identifier,
                                              SerializedFile& file, bool markRead, bool knownAbsent)
{
    // ProduceQueued fills these in only when it makes a new object that has a script. An object
    // found in the queue leaves the identifier 0, so it is not bound a second time.
    int32_t scriptInstanceID = 0;
    Object* script = nullptr;
    Object* object = ProduceQueued(instanceID, identifier, file, markRead, knownAbsent, scriptInstanceID, script);
    // Outside the integration lock: binding creates the managed instance, whose constructor is script code.
    if (object != nullptr && scriptInstanceID != 0 && s_ProducedScriptBinder != nullptr)
        s_ProducedScriptBinder(*object, scriptInstanceID, script);
    return object;
}

Object* PersistentManager::ProduceQueued(int32_t instanceID, const SerializedObjectIdentifier& identifier,
                                         SerializedFile& file, bool markRead, bool knownAbsent,
                                         int32_t& scriptInstanceID, Object*& scriptObject)
{
    // Held from the look-up to the insertion, so two threads cannot both miss and produce the same
    // object twice.
    RecursiveLock::AutoLock lock(m_IntegrationMutex);
    // The caller may pass `knownAbsent` only if it looked the identifier up under this same lock
    // and still holds it.
    if (!knownAbsent)
    {
        auto found = m_ActivationQueue.Find(instanceID);
        if (found != m_ActivationQueue.end())
        {
            // The object was queued earlier as the target of a reference, and its reader claims it
            // now. m_UnreadQueued is kept equal to the number of entries whose `read` is false.
            if (markRead && !found->second.read)
            {
                found->second.read = true;
                --m_UnreadQueued;
            }
            return found->second.object;
        }
    }

    int32_t classID = 0;
    LocalSerializedObjectIdentifier script;
    MemLabelIdentifier label = kMemBaseObject;
    const TypeRecord* type = nullptr;
    if (!file.GetObjectInfo(identifier.localIdentifierInFile, classID, script, label, &type))
        return nullptr;
    if (script.localIdentifierInFile != 0 && s_ProducedScriptBinder != nullptr)
    {
        // The script reference is in the file's own name space; the script is only looked up, never loaded.
        ActiveNameSpaceScope reading(m_ActiveReadingNameSpace, identifier.serializedFileIndex);
        scriptInstanceID =
            LocalSerializedObjectIdentifierToInstanceID(script.localSerializedFileIndex, script.localIdentifierInFile);
        // The script may have been read by the same load and not be registered yet, so the queue
        // is asked before the registry.
        auto queued = m_ActivationQueue.Find(scriptInstanceID);
        if (queued != m_ActivationQueue.end())
            scriptObject = queued->second.object;
        else
        {
            // The main thread registers and destroys objects meanwhile.
            Mutex::AutoLock registryLock(GetObjectRegistry().GetMutex());
            scriptObject = FindObjectInRegistry(scriptInstanceID);
        }
    }
    Object* object = Object::Produce(type, instanceID, label, kCreateObjectFromNonMainThread);
    if (object == nullptr)
    {
        ErrorString(Format("Could not produce class with ID %d.\nThis could be caused by a class being stripped from "
                           "the build even though it is needed. Try disabling 'Strip Engine Code' in Player "
                           "Settings.",
                           classID)
                        .c_str());
        return nullptr;
    }
    // The look-up (here or the caller's) missed under this lock, and nothing since queues: no need to rule the
    // key out again.
    m_ActivationQueue.InsertAbsent(
        instanceID, ActivationEntry{false, false, markRead, CurrentQueuingThread(), object, nullptr, type});
    // An entry made for a reference still needs its data: the count makes
    // LoadRemainingPreallocatedObjects come back for it.
    if (!markRead)
        ++m_UnreadQueued;
    return object;
}

// Fills in the data of an object that is already queued, then marks it ready. The integration lock
// is not held during the read itself, so the main thread can go on integrating other objects
// meanwhile.
void PersistentManager::ReadQueuedObject(Object& object, const SerializedObjectIdentifier& identifier,
                                         SerializedFile& file, bool persistent)
{
    const TypeTree* storedTypeTree = nullptr;
    bool layoutDiffered = false;
    {
        ActiveNameSpaceScope reading(m_ActiveReadingNameSpace, identifier.serializedFileIndex);
        file.ReadObject(identifier.localIdentifierInFile, SerializedFile::kReadThreaded, persistent, &storedTypeTree,
                        &layoutDiffered, object);
    }
    RecursiveLock::AutoLock lock(m_IntegrationMutex);
    object.AfterDataRead();
    // Looked up only now, because the read may queue the targets of references and so move the
    // buckets. An entry that is gone needs no marking.
    auto found = m_ActivationQueue.Find(object.GetInstanceID());
    if (found == m_ActivationQueue.end())
        return;
    found->second.storedTypeTree = storedTypeTree;
    found->second.layoutDiffered = layoutDiffered;
    // Set after the read and AfterDataRead, under the lock, so whoever sees a ready entry gets a
    // complete object.
    found->second.ready = true;
}

// Loads one object and leaves it in the queue. The targets of its references may be queued without
// data: the caller has to run LoadRemainingPreallocatedObjects afterwards.
Object* PersistentManager::LoadObjectInternal(int32_t instanceID)
{
    RecursiveLock::AutoLock lock(m_Mutex);
    {
        RecursiveLock::AutoLock integrationLock(m_IntegrationMutex);
        auto found = m_ActivationQueue.Find(instanceID);
        // `read` is set when a reader claims the entry. An entry without it is only an empty
        // object waiting for its data, which is read below.
        if (found != m_ActivationQueue.end() && found->second.read)
            return found->second.object;
    }
    SerializedObjectIdentifier identifier;
    SerializedFile* file = FindStoredObject(instanceID, identifier);
    if (file == nullptr)
        return nullptr;
    Object* object = GetOrProduceQueued(instanceID, identifier, *file, true);
    if (object != nullptr)
        ReadQueuedObject(*object, identifier, *file, true);
    return object;
}

// Reads every object that was queued only because another one refers to it. Each read may queue
// more, hence the passes: if A refers to B and B to C, the first pass reads B and queues C, and
// the second reads C.
void PersistentManager::LoadRemainingPreallocatedObjects()
{
    RecursiveLock::AutoLock lock(m_Mutex);
    dynamic_array<int32_t> pending(kMemTempAlloc);
    for (;;)
    {
        pending.clear();
        {
            RecursiveLock::AutoLock integrationLock(m_IntegrationMutex);
            if (m_UnreadQueued == 0)
                return;
            // The identifiers are copied out first, since the reads below change the queue and
            // must not run under a walk over it.
            for (auto& entry : m_ActivationQueue)
            {
                if (!entry.second.read)
                    pending.push_back(entry.first);
            }
        }
        if (pending.empty())
            return;
        for (int32_t instanceID : pending)
        {
            // An entry whose stored object is gone would be found unread on every pass.
            if (LoadObjectInternal(instanceID) == nullptr)
            {
                RecursiveLock::AutoLock integrationLock(m_IntegrationMutex);
                auto found = m_ActivationQueue.Find(instanceID);
                if (found != m_ActivationQueue.end() && !found->second.read)
                {
                    found->second.read = true;
                    --m_UnreadQueued;
                }
            }
        }
    }
}

// Counts one item and publishes the fraction. The count is held at the total, and a total of 0
// reports 1. With a scale of 0.5, the second of four items gives 0.25.
void PersistentManager::AdvanceProgress(LoadProgress& progress)
{
    progress.itemsDone = std::min(progress.itemsDone + 1.0f, progress.totalItems);
    if (progress.progress != nullptr)
    {
        *progress.progress =
            progress.totalItems == 0.0f ? 1.0f : progress.scale * progress.itemsDone / progress.totalItems;
    }
}

// Sets the identifiers that need no load to 0 in place instead of removing them, so that the
// positions still match the caller's parallel arrays.
void PersistentManager::DropQueuedAndLoaded(int32_t* instanceIDs, size_t count)
{
    dynamic_array<int32_t> queued(kMemTempAlloc);
    {
        RecursiveLock::AutoLock integrationLock(m_IntegrationMutex);
        // A sorted copy keeps the hold on the integration lock short: the comparison with the
        // caller's list runs after it is released.
        queued.reserve(m_ActivationQueue.Size());
        for (auto& entry : m_ActivationQueue)
            queued.push_back(entry.first);
    }
    std::sort(queued.begin(), queued.end());
    for (size_t i = 0; i < count; ++i)
    {
        if (std::binary_search(queued.begin(), queued.end(), instanceIDs[i]))
            instanceIDs[i] = 0;
    }
    Mutex::AutoLock registryLock(GetObjectRegistry().GetMutex());
    ClearLoadedInstanceIDs(instanceIDs, count);
}

// Every object a load reads enters the activation queue: room for all of them at once instead of a rebuild
// of the queue at every doubling. A rebuild moves the buckets the main thread looks into.
void PersistentManager::ReserveActivationEntries(size_t count)
{
    RecursiveLock::AutoLock integrationLock(m_IntegrationMutex);
    static_cast<void>(m_ActivationQueue.ResizeDelta(count));
}

// Fetches buckets into the cache ahead of their look-up. It changes no result, so skipping it
// costs only time.
void PersistentManager::PrefetchActivationEntries(const int32_t* instanceIDs, size_t count)
{
    RecursiveLock::AutoLock integrationLock(m_IntegrationMutex);
    for (size_t i = 0; i < count; ++i)
        m_ActivationQueue.PrefetchHome(instanceIDs[i]);
}

// `wasRead` has to be the entry's own `read` flag, otherwise m_UnreadQueued drifts from the
// queue's contents. The caller holds the integration lock.
void PersistentManager::EraseQueued(int32_t instanceID, bool wasRead)
{
    auto found = m_ActivationQueue.Find(instanceID);
    if (found != m_ActivationQueue.end())
        EraseQueued(found, wasRead);
}

void PersistentManager::EraseQueued(ActivationQueue::Iterator entry, bool wasRead)
{
    m_ActivationQueue.Erase(entry);
    // ReadObjectThreaded compares this count to learn whether anything has left the queue since a
    // contiguous range was set up, so a removal has to pass through here.
    ++m_QueueDepartures;
    if (!wasRead)
        --m_UnreadQueued;
}

// Reads the listed objects into the queue, then whatever they refer to. Nothing is registered or
// awoken here: that is left to a later integration.
void PersistentManager::LoadObjects(const int32_t* instanceIDs, int count, LoadProgress& progress)
{
    RecursiveLock::AutoLock lock(m_Mutex);
    dynamic_array<int32_t> pending(kMemTempAlloc);
    pending.assign(instanceIDs, instanceIDs + std::max(count, 0));
    DropQueuedAndLoaded(pending.data(), pending.size());
    // The list may name an object many times; no more objects can enter the queue than have identifiers.
    ReserveActivationEntries(std::min(pending.size(), m_Remapper.GetForwardMap().size()));

    for (int32_t instanceID : pending)
    {
        // Advanced for skipped entries too, so the progress still reaches its end.
        AdvanceProgress(progress);
        if (instanceID == 0)
            continue;
        SerializedObjectIdentifier identifier;
        SerializedFile* file = FindStoredObject(instanceID, identifier);
        if (file == nullptr)
            continue;
        Object* object = GetOrProduceQueued(instanceID, identifier, *file, true);
        if (object == nullptr)
            continue;
        ReadQueuedObject(*object, identifier, *file, true);
        // The callbacks see an object with its data but before it is registered or awoken, and
        // they run while the main lock is held.
        for (const LoadProgress::CallbackEntry& callback : progress.callbacks)
            callback.function(*object, callback.userData);
    }
    // Only now does each reference of the loaded objects lead to an object that has been read, as
    // far as it is stored.
    LoadRemainingPreallocatedObjects();
}

// Reads a whole file, or the listed objects of it, into the queue. Returns 1 if the file cannot be
// opened and 0 otherwise: an object that is missing or cannot be produced is skipped without
// changing the result. `instanceIDs`, if given, needs room for one identifier per object.
int PersistentManager::LoadFileCompletelyThreaded(const std::string& path, const int64_t* localIdentifiers,
                                                  int32_t* instanceIDs, int count, bool contiguous,
                                                  LoadProgress& progress)
{
    RecursiveLock::AutoLock lock(m_Mutex);
    const int32_t fileIndex = InsertPathName(path, true);
    SerializedFile* file = LoadStream(fileIndex);
    if (file == nullptr)
        return 1;

    dynamic_array<int64_t> allLocalIdentifiers(kMemTempAlloc);
    // A count of -1 stands for all loadable objects. Their number is known only here, so the
    // progress total grows now.
    if (count == -1)
    {
        GetLoadableLocalIDsOfFile(path, allLocalIdentifiers, nullptr);
        localIdentifiers = allLocalIdentifiers.data();
        count = static_cast<int>(allLocalIdentifiers.size());
        progress.totalItems += static_cast<float>(count);
    }

    // A contiguous range has to reach up to the largest local identifier, not just cover as many
    // as there are objects.
    int64_t largest = 0;
    for (int i = 0; i < count; ++i)
        largest = std::max(largest, localIdentifiers[i]);
    bool anyNegative = false;
    for (int i = 0; i < count; ++i)
        anyNegative |= localIdentifiers[i] < 0;
    // A range that would take too many identifiers (or negative local identifiers) falls back to
    // entering each object in the maps.
    const bool useRange = contiguous && !anyNegative && m_Remapper.SetupContiguousRange(fileIndex, largest);
    if (useRange)
    {
        RecursiveLock::AutoLock integrationLock(m_IntegrationMutex);
        // Remembered so that ReadObjectThreaded can rule out a registered object without asking
        // the registry, as long as nothing leaves the queue.
        m_QueueDeparturesAtRangeStart = m_QueueDepartures;
    }
    if (contiguous && !anyNegative && !useRange)
    {
        const EngineString message = Format("The local identifiers of '%s' (up to %lld) are too large for one range "
                                            "of instance identifiers; its objects are mapped one by one.",
                                            path.c_str(), static_cast<long long>(largest));
        ErrorString(message.c_str());
    }

    dynamic_array<int32_t> identifiers(kMemTempAlloc);
    identifiers.resize_uninitialized(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        identifiers[i] = m_Remapper.IdentifierToInstanceID(SerializedObjectIdentifier{fileIndex, localIdentifiers[i]});
    // Copied before DropQueuedAndLoaded sets some to 0: the caller gets the identifiers of objects
    // that are already loaded as well.
    if (instanceIDs != nullptr)
        std::copy(identifiers.begin(), identifiers.end(), instanceIDs);
    // The identifiers of a new range cannot be queued or loaded yet, so the check would find
    // nothing.
    if (!useRange)
        DropQueuedAndLoaded(identifiers.data(), identifiers.size());
    ReserveActivationEntries(identifiers.size());

    {
        // Covers the loop as a whole and not just each read, so the progress callbacks also count
        // as running inside a read.
        ActiveNameSpaceScope reading(m_ActiveReadingNameSpace, fileIndex);
        for (int i = 0; i < count; ++i)
        {
            // A batch a batch ahead: its buckets arrive while this batch is read (one lock hold a batch).
            if (i % kPrefetchBatch == 0 && i + kPrefetchBatch < count)
                PrefetchActivationEntries(identifiers.data() + i + kPrefetchBatch,
                                          std::min<size_t>(kPrefetchBatch, count - i - kPrefetchBatch));
            AdvanceProgress(progress);
            const int32_t instanceID = identifiers[i];
            if (instanceID == 0)
                continue;
            const SerializedObjectIdentifier identifier{fileIndex, localIdentifiers[i]};
            // The loop reads from `file` throughout: its stream stays open for the whole read.
            if (!IsStoredIn(*file, identifier))
                continue;
            Object* object = GetOrProduceQueued(instanceID, identifier, *file, true);
            if (object == nullptr)
                continue;
            ReadQueuedObject(*object, identifier, *file, !useRange);
            for (const LoadProgress::CallbackEntry& callback : progress.callbacks)
                callback.function(*object, callback.userData);
        }
    }
    LoadRemainingPreallocatedObjects();
    // Ends the range only after the targets of references are read, because ReadObjectThreaded
    // still tests against it during those reads.
    if (useRange)
        m_Remapper.ClearContiguousRange();
    return 0;
}

// Loads and integrates on the calling thread. The block releases the main lock before integration,
// and only objects queued by this thread are integrated: those of a load running elsewhere wait
// for their own batch.
int PersistentManager::LoadFileCompletely(const std::string& path)
{
    int result;
    {
        RecursiveLock::AutoLock lock(m_Mutex);
        LoadProgress progress;
        result = LoadFileCompletelyThreaded(path, nullptr, nullptr, -1, false, progress);
    }
    IntegrateQueuedObjects(CurrentQueuingThread());
    return result;
}

bool PersistentManager::IsReadingOnThisThread()
{
    // The reading thread holds the (recursive) file mutex for the whole read; another thread that holds it
    // cannot be reading on this one.
    if (!m_Mutex.TryLock())
        return false;
    const bool reading = m_ActiveReadingNameSpace != -1;
    m_Mutex.Unlock();
    return reading;
}

// Returns the object ready for use: taken from the queue if it waits there, loaded otherwise. Null
// if it is not stored, fails its check, or is asked for inside a read that has not queued it
// ready.
Object* PersistentManager::ReadAndActivateObject(int32_t instanceID)
{
    // A reference followed inside a read (a behaviour checking its script) only looks at what is queued:
    // activating it here would register and awake it on the loading thread, outside the batch that awakes
    // its scene, and a scene unload before that batch would free what the batch still holds.
    if (IsReadingOnThisThread())
    {
        if (Object* queued = FindInActivationQueue(instanceID, true))
            return queued;
    }
    else if (Object* taken = TakeReadyObject(instanceID))
        return AwakeTakenObject(*taken);

    Object* object;
    {
        // The block ends before integration, so that AwakeFromLoad does not run under this hold of
        // the main lock.
        RecursiveLock::AutoLock lock(m_Mutex);
        if (m_ActiveReadingNameSpace != -1)
        {
            ErrorString("Recursive Serialization is not supported. You can't dereference a PPtr while loading. "
                        "(Constructors of C# classes may not load objects either. See stacktrace.)");
            return nullptr;
        }
        object = LoadObjectInternal(instanceID);
    }
    if (object == nullptr)
        return nullptr;
    // Also integrates what the object refers to. Usually the object itself is registered and
    // awoken here, and the second TakeReadyObject then finds nothing.
    LoadRemainingAndIntegrate();
    // Another thread's load read it while this one waited for the main lock: it is still queued.
    if (Object* taken = TakeReadyObject(instanceID))
        return AwakeTakenObject(*taken);
    return object;
}

// Removal and registration happen under one hold of the integration lock, so a thread in
// ReadObjectThreaded finds the object either in the queue or in the registry. An object whose data
// is not complete is left alone. The caller awakes the object after the lock is released.
Object* PersistentManager::TakeReadyObject(int32_t instanceID)
{
    RecursiveLock::AutoLock lock(m_IntegrationMutex);
    auto found = m_ActivationQueue.Find(instanceID);
    if (found == m_ActivationQueue.end() || !found->second.ready || found->second.object == nullptr)
        return nullptr;
    Object* object = found->second.object;
    EraseQueued(found, found->second.read);
    object->RegisterInstanceID();
    return object;
}

// The check may destroy the object, so after a failure the reference must not be used and the
// caller gets null.
Object* PersistentManager::AwakeTakenObject(Object& object)
{
    if (!CheckConsistencyOfIntegratedObject(object))
        return nullptr;
    object.AwakeFromLoad(kDidLoadFromDisk);
    return &object;
}

bool PersistentManager::HasObjectsQueuedBy(uint32_t thread)
{
    RecursiveLock::AutoLock lock(m_IntegrationMutex);
    for (auto& entry : m_ActivationQueue)
    {
        if (entry.second.queuedBy == thread)
            return true;
    }
    return false;
}

// Repeats because awaking an object may load and queue others. Entries of other threads do not
// keep the loop going.
void PersistentManager::LoadRemainingAndIntegrate()
{
    const uint32_t self = CurrentQueuingThread();
    while (HasObjectsQueuedBy(self))
    {
        LoadRemainingPreallocatedObjects();
        IntegrateQueuedObjects(self);
    }
}

// Resolves a reference to an object, producing it without data if necessary. It looks in the
// queue, then the registry, then the file. Since the object exists before it is read, a cycle
// works: while B is read for A, its reference back to A finds A in the queue. The result may
// therefore still lack its data, which LoadRemainingPreallocatedObjects fills in.
Object* PersistentManager::ReadObjectThreaded(int32_t instanceID)
{
    if (instanceID == 0)
        return nullptr;
    // The main lock first, as every load takes them: readers hold it already (the lock is recursive), and a
    // caller outside a read (a managed deserialization on the main thread) would otherwise hold the
    // integration lock while it waits for a loading thread that holds the main lock and wants the other.
    RecursiveLock::AutoLock lock(m_Mutex);
    RecursiveLock::AutoLock integrationLock(m_IntegrationMutex);
    // The queue before the registry: under the integration lock no identifier is in both (an object
    // leaves the queue before it is registered), so the answer is the same, and a reference to an
    // object of the same load, the common one, costs no registry probe.
    auto found = m_ActivationQueue.Find(instanceID);
    if (found != m_ActivationQueue.end())
        return found->second.object;
    // The range's identifiers were new when it was set up and only a production, which queues, makes an
    // object of one: while nothing has left the queue since, one that is not queued was never made, so
    // the registry cannot hold it.
    const bool neverMade =
        m_Remapper.IsInContiguousRange(instanceID) && m_QueueDepartures == m_QueueDeparturesAtRangeStart;
    // Skipping the probe depends on both conditions: once an object has left the queue it may be
    // registered, and then only the registry can tell.
    if (!neverMade)
    {
        Mutex::AutoLock registryLock(GetObjectRegistry().GetMutex());
        Object* registered = FindObjectInRegistry(instanceID);
        if (registered != nullptr)
            return registered;
    }

    SerializedObjectIdentifier identifier;
    SerializedFile* file = FindStoredObject(instanceID, identifier);
    if (file == nullptr)
        return nullptr;
    // Finding the stored object queues nothing: the look-up above still holds.
    return GetOrProduceQueued(instanceID, identifier, *file, false, true);
}

// Reads the stored data into the existing object, so pointers to it stay valid. Returns false and
// logs an error if the object is not mapped to a file or no longer found in it.
bool PersistentManager::ReloadFromDisk(Object* object)
{
    {
        RecursiveLock::AutoLock lock(m_Mutex);
        SerializedObjectIdentifier identifier;
        if (!m_Remapper.InstanceIDToIdentifier(object->GetInstanceID(), identifier))
        {
            ErrorStringObject("Trying to reload asset from disk that is not stored on disk", object->GetInstanceID());
            return false;
        }
        SerializedFile* file = FindStoredObject(identifier);
        if (file == nullptr)
        {
            ErrorStringObject("Trying to reload asset but can't find object on disk", object->GetInstanceID());
            return false;
        }
        const TypeTree* storedTypeTree = nullptr;
        bool layoutDiffered = false;
        {
            ActiveNameSpaceScope reading(m_ActiveReadingNameSpace, identifier.serializedFileIndex);
            file->ReadObject(identifier.localIdentifierInFile, SerializedFile::kReadThreaded, true, &storedTypeTree,
                             &layoutDiffered, *object);
            object->AfterDataRead();
        }
    }
    // Runs after the main lock is released. Objects that the new data refers to may have been
    // queued by the read, and the next call brings them in.
    object->AwakeFromLoad(kDidLoadFromDisk);
    LoadRemainingAndIntegrate();
    return true;
}

// With `readyOnly` false the result may be an object whose data has not been read yet.
Object* PersistentManager::FindInActivationQueue(int32_t instanceID, bool readyOnly)
{
    RecursiveLock::AutoLock lock(m_IntegrationMutex);
    auto found = m_ActivationQueue.Find(instanceID);
    if (found == m_ActivationQueue.end() || (readyOnly && !found->second.ready))
        return nullptr;
    return found->second.object;
}

void PersistentManager::IntegrateAllThreadedObjects()
{
    // Thread numbers start at 1, so 0 matches the entries of every thread.
    IntegrateQueuedObjects(0);
}

// Takes the chosen entries out of the queue, then registers and awakes them as one batch. Awaking
// happens outside the integration lock, as it may run code that loads further objects.
void PersistentManager::IntegrateQueuedObjects(uint32_t queuedBy)
{
    AwakeFromLoadQueue queue(kMemTempAlloc);
    {
        RecursiveLock::AutoLock lock(m_IntegrationMutex);
        struct Leaving
        {
            int32_t instanceID;
            bool read;
        };
        // The entries to remove are noted first and erased after the walk, so the queue does not
        // change under its own iteration.
        dynamic_array<Leaving> queued(kMemTempAlloc);
        queued.reserve(m_ActivationQueue.Size());
        for (auto& entry : m_ActivationQueue)
        {
            if (queuedBy != 0 && entry.second.queuedBy != queuedBy)
                continue;
            queued.push_back(Leaving{entry.first, entry.second.read});
            if (entry.second.object != nullptr)
                queue.Add(*entry.second.object, entry.first, entry.second.type);
        }
        for (const Leaving& leaving : queued)
            EraseQueued(leaving.instanceID, leaving.read);
    }
    queue.RegisterInstanceIDs();
    queue.AwakeGroupsSorted(kDidLoadFromDisk, true);
}

// Moves the listed objects into the caller's queue, which then has to register and awake them.
// Identifiers that are not queued are skipped.
void PersistentManager::ExtractAwakeFromLoadQueue(const int32_t* instanceIDs, size_t count, AwakeFromLoadQueue& queue)
{
    RecursiveLock::AutoLock lock(m_IntegrationMutex);
    // The queue takes each object's class from its entry, so only the buckets are fetched ahead.
    for (size_t i = 0; i < count; ++i)
    {
        // Stays 32 entries ahead; the test keeps the access inside the list for the last 32.
        if (i + kExtractPrefetchDistance < count)
            m_ActivationQueue.PrefetchHome(instanceIDs[i + kExtractPrefetchDistance]);
        auto found = m_ActivationQueue.Find(instanceIDs[i]);
        if (found == m_ActivationQueue.end())
            continue;
        if (found->second.object != nullptr)
            queue.Add(*found->second.object, found->first, found->second.type);
        EraseQueued(found, found->second.read);
    }
}

// Lists what waits in the queue without removing anything. The entries pass through an
// AwakeFromLoadQueue, so the identifiers come out in the order that one gives them.
void PersistentManager::GetActivationQueueInstanceIDs(dynamic_array<int32_t>& instanceIDs)
{
    AwakeFromLoadQueue queue(kMemTempAlloc);
    {
        RecursiveLock::AutoLock lock(m_IntegrationMutex);
        // An emptied queue still has its buckets to walk.
        if (m_ActivationQueue.Empty())
            return;
        for (auto& entry : m_ActivationQueue)
        {
            if (entry.second.object != nullptr)
                queue.Add(*entry.second.object, entry.first, entry.second.type);
        }
    }
    queue.ExtractInstanceIDs(instanceIDs);
}

void PersistentManager::ForgetDestroyedObject(const Object* destroyed)
{
    // A loaded batch repairs every link before any check destroys anything; one by one, game objects
    // and transforms integrated earlier or still waiting may list an object that its own check
    // destroyed (a transform that names no game object), in links that do not agree with its own.
    // Only the address is compared, never followed. Only damaged data comes here, so the walk over
    // all may be slow.
    dynamic_array<Object*> holders(kMemTempAlloc);
    Object::FindObjectsOfType(&TypeOf::GameObject, holders, false);
    Object::FindObjectsOfType(&TypeOf::Transform, holders, false);
    // Held until the holders have been walked, so that a queued object among them cannot be taken
    // and awoken by another thread meanwhile.
    m_IntegrationMutex.Lock();
    for (auto& entry : m_ActivationQueue)
    {
        // An object that is not ready may still be written by its loading thread, so its links are
        // not touched.
        if (entry.second.ready && entry.second.object != nullptr)
            holders.push_back(entry.second.object);
    }
    for (Object* holder : holders)
    {
        if (holder->IsDerivedFrom(&TypeOf::GameObject))
            static_cast<GameObject*>(holder)->ForgetComponentEntries(destroyed);
        else if (holder->IsDerivedFrom(&TypeOf::Transform))
            static_cast<Transform*>(holder)->ForgetLinksTo(destroyed);
    }
    m_IntegrationMutex.Unlock();
}

// Integrates one object if that is possible without waiting. False means only that the lock was
// busy and the caller may try again; true also covers an object that is not queued or not ready.
bool PersistentManager::TryIntegrateThreadedObject(int32_t instanceID)
{
    if (!m_IntegrationMutex.TryLock())
        return false;
    auto found = m_ActivationQueue.Find(instanceID);
    if (found == m_ActivationQueue.end() || !found->second.ready || found->second.object == nullptr)
    {
        m_IntegrationMutex.Unlock();
        return true;
    }
    Object* object = found->second.object;
    // Erased and registered before the lock is released, as in TakeReadyObject.
    EraseQueued(found, found->second.read);
    object->RegisterInstanceID();
    m_IntegrationMutex.Unlock();
    // Asked before the check, which may destroy the object: afterwards only its address may be
    // used.
    const bool isTransform = object->IsDerivedFrom(&TypeOf::Transform);
    if (CheckConsistencyOfIntegratedObject(*object))
        object->AwakeFromLoad(kDidLoadFromDisk);
    else if (isTransform)
        ForgetDestroyedObject(object);
    return true;
}
