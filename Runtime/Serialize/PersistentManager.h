#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Runtime/Core/Containers/DenseHashTable.h"
#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Containers/StlAllocator.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Core/Threads/RecursiveLock.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Serialize/IDCollectorFunctor.h"
#include "Runtime/Serialize/Remapper.h"

class AwakeFromLoadQueue;
class Object;
class SerializedFile;
class TypeTree;
struct LocalSerializedObjectIdentifier;
struct TypeRecord;

// What the loaders' callers pass to follow a load: the progress (scale × done / total) goes to
// `progress` when set, and every callback runs with each object right after it was read.
struct LoadProgress
{
    using Callback = void (*)(Object& object, void* userData);
    struct CallbackEntry
    {
        Callback function;
        void* userData;
    };

    float* progress = nullptr;
    float scale = 1.0f;
    float totalItems = 0.0f;
    float itemsDone = 0.0f;
    dynamic_array<CallbackEntry> callbacks{kMemSerialization};
};

// Knows where every persistent object lives: maps instance identifiers to (file index, local
// identifier) and back, opens serialized files on demand, reads objects out of them and keeps
// objects read on a loading thread in an activation queue until the main thread integrates
// them. One instance exists for the whole process (GetPersistentManager).
//
// Locks, always taken in this order: the main lock (files, name spaces, the remapper, every
// load; recursive, so a read may resolve references that take it again), the integration lock
// (the activation queue), the object registry's lock. The external-stream lock guards only the
// set of external stream names.
class PersistentManager
{
public:
    // Load errors of a stream's last open attempt.
    static constexpr int32_t kLoadErrorNone = 0;
    static constexpr int32_t kLoadErrorVersionTooHigh = 1;
    static constexpr int32_t kLoadErrorUnknown = -1;

    // The two integers are kept; nothing here reads them.
    PersistentManager(int32_t options, int32_t cacheCount);
    virtual ~PersistentManager();
    PersistentManager(const PersistentManager&) = delete;
    PersistentManager& operator=(const PersistentManager&) = delete;

    // The path table. A new path gets the next index with an empty stream entry and empty name
    // spaces; without `create` an unknown path answers -1.
    virtual int32_t InsertPathName(const EngineString& path, bool create);
    virtual int32_t InsertPathName(const std::string& path, bool create) = 0;
    virtual std::string PathIDToPathName(int32_t fileIndex) = 0;
    virtual void PathIDToPathName(int32_t fileIndex, EngineString& path) = 0;

    // Identifier mapping.
    int32_t GetInstanceIDFromPathAndFileID(const std::string& path, int64_t localIdentifier);
    [[nodiscard]] bool InstanceIDToSerializedObjectIdentifier(int32_t instanceID,
                                                              SerializedObjectIdentifier& identifier);
    // References read with TransferFlags::FileIdentifiers: file 0 is the file being read.
    int32_t LocalSerializedObjectIdentifierToInstanceID(int32_t localFileIndex, int64_t localIdentifier);
    // References written with TransferFlags::FileIdentifiers; a file not referenced yet becomes
    // the next external reference of the file being written.
    void InstanceIDToLocalSerializedObjectIdentifier(int32_t instanceID, LocalSerializedObjectIdentifier& identifier);
    // Mode 1: the object is never loaded again while its file stays open.
    void MakeObjectUnpersistent(int32_t instanceID, int32_t mode);
    // Gives an object made at run time its place (path, local identifier), for writing that file.
    // False when the object or the place is taken.
    [[nodiscard]] bool AdoptObject(const std::string& path, int64_t localIdentifier, int32_t instanceID);
    // False when the path has no index.
    bool RemoveFileFromRemapper(const std::string& path);

    // Which file's references are being read or written; -1 for none. Returns the previous index.
    int32_t SetActiveReadingNameSpace(int32_t fileIndex);
    int32_t SetActiveWritingNameSpace(int32_t fileIndex);

    // Queries; files are opened as needed.
    bool IsObjectAvailable(int32_t instanceID);
    const TypeRecord* GetSerializedClassOfInstanceID(int32_t instanceID);
    const TypeRecord* GetSerializedClassOfLocalID(const std::string& path, int64_t localIdentifier);
    void GetSerializedClassesOfInstanceIDs(const int32_t* instanceIDs, size_t count, const TypeRecord** classes);
    // `classes` may be null.
    void GetLoadableLocalIDsOfFile(const std::string& path, dynamic_array<int64_t>& localIdentifiers,
                                   dynamic_array<const TypeRecord*>* classes);
    void GetInstanceIDsLoadedFromFile(const std::string& path, InstanceIDSet& instanceIDs);
    bool IsStreamLoaded(const std::string& path);
    bool IsExternalStreamLoaded(const std::string& path);
    SerializedFile* GetSerializedFile(const std::string& path);
    // Empty when the file's last open succeeded.
    std::string ErrorMessageOfFile(const std::string& path);
    void Lock() { m_Mutex.Lock(); }
    void Unlock() { m_Mutex.Unlock(); }

    // Loading. Identifiers already queued or in memory are skipped.
    void LoadObjects(const int32_t* instanceIDs, int count, LoadProgress& progress);
    // 0 on success, 1 when the path is unknown or its file does not open. Integrates what this thread
    // queued; objects another thread's load read stay queued for that load.
    int LoadFileCompletely(const std::string& path);
    // localIdentifiers null with count -1: every loadable object of the file. instanceIDs (may be
    // null) receives the identifiers. 0 on success, 1 when the file does not open.
    int LoadFileCompletelyThreaded(const std::string& path, const int64_t* localIdentifiers, int32_t* instanceIDs,
                                   int count, bool contiguous, LoadProgress& progress);
    // Main thread: loads (with what the load pulls in) and awakes. Inside a read on this thread an object
    // still queued is only looked up: it stays queued, unregistered and asleep. Of what a loading thread
    // queued only the object asked for is integrated: the rest waits for its own load, which awakes a
    // scene's objects together.
    Object* ReadAndActivateObject(int32_t instanceID);
    // Loading thread, inside a read: the object in memory or queued; else a queued placeholder
    // that is read later in the same load.
    Object* ReadObjectThreaded(int32_t instanceID);
    bool ReloadFromDisk(Object* object);
    Object* FindInActivationQueue(int32_t instanceID, bool readyOnly);
    // Main thread: registers and awakes everything queued, whichever thread queued it.
    void IntegrateAllThreadedObjects();
    // Main thread: registers and awakes one object a loading thread read, when it is queued and
    // ready. False only when the integration lock is busy, so that a time-sliced caller can come back.
    bool TryIntegrateThreadedObject(int32_t instanceID);
    void ExtractAwakeFromLoadQueue(const int32_t* instanceIDs, size_t count, AwakeFromLoadQueue& queue);
    // In awake-group order.
    void GetActivationQueueInstanceIDs(dynamic_array<int32_t>& instanceIDs);

    // Files.
    [[nodiscard]] bool LoadExternalStream(const std::string& name, const std::string& filePath, uint32_t options,
                                          size_t fileOffset, int64_t fileSize);
    void UnloadStream(const std::string& path, bool freeDestroyedList);
    void UnloadUnusedStreams();
    // An empty replacement removes the path's remap. Paths compare without regard to ASCII case.
    void SetPathRemap(const std::string& path, const std::string& replacement);

    // One entry per registered class, by runtime type index; kCategoryNotComputed until a reader works
    // the class's category out. Made at engine start, dropped at clean-up (empty in between otherwise).
    static constexpr uint8_t kCategoryNotComputed = 14;
    void CreateClassCategoryCache(size_t classCount)
    {
        m_ClassCategories.clear();
        m_ClassCategories.resize_initialized(classCount, kCategoryNotComputed, true);
    }
    void DestroyClassCategoryCache() { m_ClassCategories.clear_dealloc(); }
    const dynamic_array<uint8_t>& GetClassCategoryCache() const { return m_ClassCategories; }

protected:
    // Called by the path table for every new index.
    void AddStreamEntry();

private:
    dynamic_array<uint8_t> m_ClassCategories{kMemSerialization};
    bool IsReadingOnThisThread();
    using IndexMap = std::map<int32_t, int32_t, std::less<int32_t>,
                              stl_allocator<std::pair<const int32_t, int32_t>, kMemSerialization>>;
    using DestroyedList = dynamic_array<int64_t>;

    struct StreamEntry
    {
        SerializedFile* stream = nullptr;
        int64_t highestLocalIdentifier = 0;
        DestroyedList* destroyedObjects = nullptr; // sorted; created on first use
        int32_t loadError = kLoadErrorNone;
        bool loadedExternally = false;
    };

    // A number for each thread that queues (from 1), four bytes where a thread handle takes eight.
    static uint32_t CurrentQueuingThread();

    // The flags and the thread's number share a word so that a bucket of the queue takes five words, not
    // six; the instance identifier is the bucket's key.
    struct ActivationEntry
    {
        bool layoutDiffered;
        bool ready; // read and finished on the loading thread
        bool read;  // read, or a read was requested by a load call
        // The thread whose load queued it: only that thread's loads integrate it along with their own.
        uint32_t queuedBy;
        Object* object;
        const TypeTree* storedTypeTree;
        // The produced class, so that the awake queue need not ask the object (far out of the caches by then).
        const TypeRecord* type;
    };

    struct CaseInsensitiveLess
    {
        bool operator()(const std::string& a, const std::string& b) const;
    };

    using ActivationQueue = DenseHashTable<int32_t, ActivationEntry, InstanceIDHash>;
    static_assert(sizeof(ActivationQueue::value_type) == 5 * sizeof(void*), "a queue bucket grew");
    using PathRemaps = std::map<std::string, std::string, CaseInsensitiveLess>;
    using ExternalStreams = std::set<std::string>;

    // Drops the links that other loaded objects keep to a transform its own check destroyed.
    void ForgetDestroyedObject(const Object* destroyed);
    SerializedFile* LoadStream(int32_t fileIndex);
    SerializedFile* OpenStream(int32_t fileIndex, const char* absolutePath, uint32_t options, size_t offset,
                               int64_t size, bool withResourceImages);
    void BuildNameSpaces(int32_t fileIndex, SerializedFile& file);
    void ReleaseStream(int32_t fileIndex, bool freeDestroyedList);
    bool IsDestroyed(const StreamEntry& entry, int64_t localIdentifier) const;
    // Whether the object is stored, not destroyed, in `file`, the open stream of its file index.
    bool IsStoredIn(const SerializedFile& file, const SerializedObjectIdentifier& identifier) const;
    // The file of a stored, not destroyed object, opened; null otherwise.
    SerializedFile* FindStoredObject(const SerializedObjectIdentifier& identifier);
    // The same for an instance identifier, which it maps to its stored identifier first.
    SerializedFile* FindStoredObject(int32_t instanceID, SerializedObjectIdentifier& identifier);

    // `knownAbsent`: the caller holds the integration lock since the queue had no entry for the identifier.
    Object* GetOrProduceQueued(int32_t instanceID, const SerializedObjectIdentifier& identifier, SerializedFile& file,
                               bool markRead, bool knownAbsent = false);
    Object* ProduceQueued(int32_t instanceID, const SerializedObjectIdentifier& identifier, SerializedFile& file,
                          bool markRead, bool knownAbsent, int32_t& scriptInstanceID, Object*& scriptObject);
    // Reads the object's data and marks its queue entry ready.
    void ReadQueuedObject(Object& object, const SerializedObjectIdentifier& identifier, SerializedFile& file,
                          bool persistent);
    Object* LoadObjectInternal(int32_t instanceID);
    void LoadRemainingPreallocatedObjects();
    // Reads what references left unread, then integrates what this thread queued, until none is left.
    void LoadRemainingAndIntegrate();
    // Registers and awakes the queued objects, all of them or (with a thread) those that thread queued.
    // `queuedBy` is a CurrentQueuingThread number, or 0 for all.
    void IntegrateQueuedObjects(uint32_t queuedBy);
    bool HasObjectsQueuedBy(uint32_t thread);
    // The queued object, when it is ready, taken out of the queue and registered; null otherwise.
    Object* TakeReadyObject(int32_t instanceID);
    // The taken object awoken; null when its consistency check destroyed it.
    static Object* AwakeTakenObject(Object& object);
    // Sets identifiers already queued or in memory to 0.
    void DropQueuedAndLoaded(int32_t* instanceIDs, size_t count);
    void ReserveActivationEntries(size_t count);
    // Starts fetching the queue buckets of identifiers a load reaches soon (the table is far larger than
    // the caches and the hash scatters consecutive identifiers).
    void PrefetchActivationEntries(const int32_t* instanceIDs, size_t count);
    // Takes the entry out of the activation queue and counts its departure. Under the integration lock.
    void EraseQueued(int32_t instanceID, bool wasRead);
    void EraseQueued(ActivationQueue::Iterator entry, bool wasRead);
    static void AdvanceProgress(LoadProgress& progress);

    int32_t m_Options;
    int32_t m_CacheCount;
    std::vector<StreamEntry, stl_allocator<StreamEntry, kMemSerialization>> m_Streams;
    std::vector<IndexMap, stl_allocator<IndexMap, kMemSerialization>> m_GlobalToLocalNameSpace;
    std::vector<IndexMap, stl_allocator<IndexMap, kMemSerialization>> m_LocalToGlobalNameSpace;
    Remapper m_Remapper;
    PathRemaps m_PathRemaps;
    int32_t m_ActiveReadingNameSpace = -1;
    int32_t m_ActiveWritingNameSpace = -1;
    ExternalStreams m_ExternalStreams;
    RecursiveLock m_Mutex;
    RecursiveLock m_IntegrationMutex;
    Mutex m_ExternalStreamsMutex;
    ActivationQueue m_ActivationQueue;
    // Entries that ever left the activation queue (integration lock), and that count when the
    // contiguous range of the load under way was set up (main lock).
    uint64_t m_QueueDepartures = 0;
    uint64_t m_QueueDeparturesAtRangeStart = 0;
    // Queue entries whose read flag is clear (integration lock): with none, no pass over the queue
    // looks for them.
    size_t m_UnreadQueued = 0;
};

// The process-wide instance; created at start-up, destroyed at shutdown.
PersistentManager& GetPersistentManager();

// Binds a newly produced object to the script its record names, before its data is read (the
// scripting layer sets it; the object decides whether it carries a script). `script` is the script
// object when it is queued or loaded already, else null; nothing is loaded for it. Called on the
// producing thread, outside the integration lock, so the binding may run script code.
using ProducedScriptBinder = void (*)(Object& object, int32_t scriptInstanceID, Object* script);
void SetProducedScriptBinder(ProducedScriptBinder binder);
PersistentManager* GetPersistentManagerPtr();
