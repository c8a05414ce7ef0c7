#include "Runtime/Resources/UnusedAssetCollection.h"

#include <atomic>
#include <chrono>

#include "Runtime/AssetBundles/AssetBundleManager.h"
#include "Runtime/Core/Callbacks/EngineCallbacks.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/ObjectUtility/BatchDelete.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Scripting/ScriptingAssemblies.h"
#include "Runtime/Scripting/ScriptingObject.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

// One loaded object of the collection: bits 0 to 28 its persistent class identifier, then the
// reached, persistent and keep-loaded bits.
struct AssetCollectionEntry
{
    Object* object;
    uint32_t flags;
};

namespace
{
constexpr uint32_t kClassIDMask = (1u << 29) - 1;
constexpr uint32_t kReachedBit = 1u << 29;
constexpr uint32_t kPersistentBit = 1u << 30;
constexpr uint32_t kKeepLoadedBit = 1u << 31;
// Hide flag 32: the object stays loaded whether referenced or not.
constexpr uint32_t kHideFlagDontUnload = 32;
// References visited as the collection's reference transfer does.
constexpr uint32_t kCollectionTransferFlags = 0x2002000;
// Manager slots of the project-wide managers; 24 to 27 belong to the active scene.
constexpr int kGlobalManagerSlots = 24;

enum ClassID : uint32_t
{
    kGameObjectID = 1,
    kTransformID = 4,
    kNovaBehaviourID = 114,
    kAssetBundleID = 142,
};

// Classes whose objects hold no reference the collection follows (or, like the resource and
// asset-bundle tables, refer to everything): marked, never scanned.
bool IsNeverScanned(uint32_t classID)
{
    switch (classID)
    {
    case 27:  // Texture
    case 28:  // Texture2D
    case 43:  // Mesh
    case 78:  // TagManager
    case 84:  // RenderTexture
    case 89:  // Cubemap
    case 115: // NovaScript
    case 117: // Texture3D
    case 142: // AssetBundle
    case 147: // ResourceManager
    case 149: // NetworkManager
    case 150: // PreloadData
    case 158:
    case 171:
    case 187: // Texture2DArray
    case 188:
        return true;
    default:
        return false;
    }
}

uint32_t ClassIDOf(const Object& object)
{
    return static_cast<uint32_t>(object.GetType()->persistentTypeID) & kClassIDMask;
}

// Instance identifier to table index of the entries not reached when it was built. Open
// addressing over a power-of-two table at least twice the entry count, probed triangularly.
class IndexMap
{
public:
    static constexpr int32_t kEmptyKey = -1;
    static constexpr int32_t kDeletedKey = -2;

    void Reserve(size_t count)
    {
        size_t capacity = 16;
        while (capacity < count * 2)
            capacity *= 2;
        m_Keys.resize_initialized(capacity, kEmptyKey);
        m_Values.resize_uninitialized(capacity);
        m_Mask = capacity - 1;
    }
    void Insert(int32_t key, uint32_t value)
    {
        size_t slot = InstanceIDHash()(key) & m_Mask;
        for (size_t step = 1; m_Keys[slot] != kEmptyKey && m_Keys[slot] != kDeletedKey; ++step)
            slot = (slot + step) & m_Mask;
        m_Keys[slot] = key;
        m_Values[slot] = value;
    }
    // UINT32_MAX when absent.
    uint32_t Find(int32_t key) const
    {
        if (key == kEmptyKey || key == kDeletedKey || m_Keys.empty())
            return UINT32_MAX;
        size_t slot = InstanceIDHash()(key) & m_Mask;
        for (size_t step = 1; m_Keys[slot] != kEmptyKey; ++step)
        {
            if (m_Keys[slot] == key)
                return m_Values[slot];
            slot = (slot + step) & m_Mask;
        }
        return UINT32_MAX;
    }

private:
    dynamic_array<int32_t> m_Keys{kMemTempAlloc};
    dynamic_array<uint32_t> m_Values{kMemTempAlloc};
    size_t m_Mask = 0;
};

UnusedAssetCollector s_Collector = nullptr;

using Clock = std::chrono::steady_clock;

// Milliseconds as the console line gives them: seconds narrowed to single precision, then
// scaled in single precision.
double SpanMilliseconds(Clock::time_point from, Clock::time_point to)
{
    const int64_t nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(to - from).count();
    const float seconds = static_cast<float>(static_cast<double>(nanoseconds) * 1e-9);
    return static_cast<double>(seconds * 1000.0f);
}

int32_t LiveObjectCount()
{
    return static_cast<int32_t>(GetObjectRegistry().GetTable().Size());
}

// The managed class bound to the native root class: every managed object standing for an engine
// object derives from it.
scriptrt::Class* ManagedRootClass()
{
    return scriptrt::IsInitialized() ? GetScriptingClassForNativeType(TypeOf::Object) : nullptr;
}
} // namespace

struct AssetCollectionState
{
    dynamic_array<AssetCollectionEntry> table{kMemTempAlloc};
    dynamic_array<uint32_t> roots{kMemTempAlloc};
    std::atomic<int32_t> rootCounter{0};
    IndexMap map;
    int32_t startCount = 0;
    bool includeManagedReferences = false;

    // Sets the reached bit; unless the class is never scanned, queues the entry on `stack`.
    void MarkIndex(uint32_t index, dynamic_array<uint32_t>& stack)
    {
        AssetCollectionEntry& entry = table[index];
        entry.flags |= kReachedBit;
        if (!IsNeverScanned(entry.flags & kClassIDMask))
            stack.push_back(index);
    }
    void MarkRoot(int32_t instanceID)
    {
        if (instanceID == 0)
            return;
        const uint32_t index = map.Find(instanceID);
        if (index != UINT32_MAX && (table[index].flags & kReachedBit) == 0)
            MarkIndex(index, roots);
    }
};

GenericSlowGarbageCollector::GenericSlowGarbageCollector(AssetCollectionState& state, bool includeManagedReferences)
    : m_State(state), m_Pending(kMemTempAlloc), m_Remapper(kCollectionTransferFlags, false)
{
    m_Pending.reserve(state.table.size());
    m_Remapper.SetGenerateIDFunctor(this);
    if (!includeManagedReferences)
        return;
    if (scriptrt::Class* root = ManagedRootClass())
    {
        m_Walk = scriptrt::LivenessBegin(
            root, state.table.size(), &ReportManaged, this, [] {}, [] {});
    }
}

GenericSlowGarbageCollector::~GenericSlowGarbageCollector()
{
    if (m_Walk != nullptr)
        scriptrt::LivenessEnd(m_Walk);
}

void GenericSlowGarbageCollector::EndManagedWalk()
{
    if (m_Walk == nullptr)
        return;
    // The walk reports in batches; what it still holds comes now and is scanned like the rest.
    scriptrt::LivenessEnd(m_Walk);
    m_Walk = nullptr;
    MarkFromRoots();
}

void GenericSlowGarbageCollector::ReportManaged(scriptrt::ManagedObject** objects, size_t count, void* userData)
{
    GenericSlowGarbageCollector& collector = *static_cast<GenericSlowGarbageCollector*>(userData);
    for (size_t i = 0; i < count; ++i)
        collector.MarkInstanceID(ScriptingObjectToInstanceID(objects[i]));
}

void GenericSlowGarbageCollector::MarkInstanceID(int32_t instanceID)
{
    if (instanceID == 0)
        return;
    const uint32_t index = m_State.map.Find(instanceID);
    if (index != UINT32_MAX && (m_State.table[index].flags & kReachedBit) == 0)
        m_State.MarkIndex(index, m_Pending);
}

int32_t GenericSlowGarbageCollector::GenerateInstanceID(int32_t instanceID, uint32_t)
{
    MarkInstanceID(instanceID);
    return instanceID;
}

void GenericSlowGarbageCollector::MarkFromManagedObject(scriptrt::ManagedObject* root)
{
    if (m_Walk != nullptr && root != nullptr)
        scriptrt::LivenessFromRoot(root, m_Walk);
}

void GenericSlowGarbageCollector::MarkFromManagedStatics()
{
    if (m_Walk != nullptr)
        scriptrt::LivenessFromStatics(m_Walk);
}

void GenericSlowGarbageCollector::ScanObject(uint32_t index)
{
    const AssetCollectionEntry entry = m_State.table[index];
    Object& object = *entry.object;
    const bool persistent = (entry.flags & kPersistentBit) != 0;
    switch (entry.flags & kClassIDMask)
    {
    case kGameObjectID:
        // A scene object's components are roots of their own; a prefab's are reached here.
        if (persistent)
            static_cast<GameObject&>(object).MarkReferencesForCollection(*this);
        return;
    case kTransformID:
    {
        Transform& transform = static_cast<Transform&>(object);
        if (persistent)
            transform.MarkReferencesForCollection(*this);
        for (Transform* child : transform.GetChildren())
            MarkInstanceID(child->GetInstanceID());
        if (transform.GetParent() != nullptr)
            MarkInstanceID(transform.GetParent()->GetInstanceID());
        return;
    }
    case kNovaBehaviourID:
        if (m_Walk != nullptr)
        {
            // A behaviour's script fields are managed: walk from its managed object.
            if (persistent)
                static_cast<Vanto::Component&>(object).MarkReferencesForCollection(*this);
            object.TransferRemap(m_Remapper);
            if (ScriptingObject* managed = GetOrCreateScriptingWrapper(&object))
                scriptrt::LivenessFromRoot(managed, m_Walk);
            // And from the enumerators of its running coroutines.
            GetEngineCallbacks().behaviourScanned.Invoke(&object, *this);
            return;
        }
        object.TransferRemap(m_Remapper);
        return;
    default:
        // Every reference the class transfers reaches GenerateInstanceID.
        object.TransferRemap(m_Remapper);
        return;
    }
}

void GenericSlowGarbageCollector::MarkFromRoots()
{
    // Roots are handed out through the counter so that several scanners could share them; each
    // scanner drains its own pending stack.
    m_State.rootCounter.store(static_cast<int32_t>(m_State.roots.size()), std::memory_order_relaxed);
    for (;;)
    {
        const int32_t root = m_State.rootCounter.fetch_sub(1, std::memory_order_acq_rel) - 1;
        if (root >= 0)
            ScanObject(m_State.roots[static_cast<size_t>(root)]);
        else if (m_Pending.empty())
            return;
        while (!m_Pending.empty())
        {
            const uint32_t next = m_Pending.back();
            m_Pending.pop_back();
            ScanObject(next);
        }
    }
}

void SetUnusedAssetCollector(UnusedAssetCollector collector)
{
    s_Collector = collector;
}

void UnloadUnusedAssets(bool includeManagedReferences)
{
    if (s_Collector != nullptr)
    {
        s_Collector(includeManagedReferences);
        return;
    }

    const Clock::time_point start = Clock::now();
    const int32_t count0 = LiveObjectCount();

    const Clock::time_point timeA = Clock::now();
    AssetCollectionState state;
    state.includeManagedReferences = includeManagedReferences;
    state.startCount = LiveObjectCount();
    state.table.reserve(static_cast<size_t>(state.startCount));
    for (const auto& pair : GetObjectRegistry().GetTable())
    {
        Object* object = pair.second;
        uint32_t flags = ClassIDOf(*object);
        if (object->IsPersistent())
            flags |= kPersistentBit;
        if ((object->GetHideFlags() & kHideFlagDontUnload) != 0)
            flags |= kKeepLoadedBit;
        state.table.push_back({object, flags});
    }

    // Roots and dropped entries; a dropped entry takes the last one's place.
    state.roots.reserve(state.table.size());
    for (size_t i = 0; i < state.table.size();)
    {
        const AssetCollectionEntry& entry = state.table[i];
        const uint32_t classID = entry.flags & kClassIDMask;
        const bool keepLoaded = (entry.flags & kKeepLoadedBit) != 0;
        bool drop = false;
        bool root = false;
        if ((entry.flags & kPersistentBit) != 0)
        {
            drop = classID == kAssetBundleID;
            root = keepLoaded;
        }
        else if (classID == kGameObjectID || classID == kTransformID || classID == kAssetBundleID)
        {
            // Scene objects are reached through their components; bundles are never collected.
            drop = true;
        }
        else if (classID == kNovaBehaviourID)
        {
            root = keepLoaded || static_cast<const Vanto::Component*>(entry.object)->GetGameObjectPtr() != nullptr;
        }
        else if (entry.object->GetType()->IsDerivedFrom(&TypeOf::Component))
        {
            root = true;
        }
        else
        {
            root = keepLoaded;
        }
        if (drop)
        {
            state.table[i] = state.table.back();
            state.table.pop_back();
            continue;
        }
        if (root)
            state.MarkIndex(static_cast<uint32_t>(i), state.roots);
        ++i;
    }
    const Clock::time_point timeB = Clock::now();

    const Clock::time_point timeC = Clock::now();
    state.map.Reserve(state.table.size());
    for (size_t i = 0; i < state.table.size(); ++i)
    {
        if ((state.table[i].flags & kReachedBit) == 0)
            state.map.Insert(state.table[i].object->GetInstanceID(), static_cast<uint32_t>(i));
    }
    const Clock::time_point timeD = Clock::now();

    const Clock::time_point timeE = Clock::now();
    for (int slot = 0; slot < kGlobalManagerSlots; ++slot)
    {
        if (Object* manager = GetManagerByIndex(slot))
            state.MarkRoot(manager->GetInstanceID());
    }
    // What bundle loads in flight have preloaded must survive until they hand it over.
    dynamic_array<int32_t> loading(kMemTempAlloc);
    GetAssetBundleManager().CollectLoadingInstanceIDs(loading);
    for (int32_t instanceID : loading)
        state.MarkRoot(instanceID);
    {
        GenericSlowGarbageCollector collector(state, includeManagedReferences);
        GetEngineCallbacks().unusedAssetCollection.Invoke(collector);
        if (includeManagedReferences)
            collector.MarkFromManagedStatics();
        collector.MarkFromRoots();
        collector.EndManagedWalk();
    }
    const Clock::time_point timeF = Clock::now();

    if (LiveObjectCount() != state.startCount)
    {
        ErrorString("UnloadUnusedAssets incorrect caused some assets to load. This can easily cause deadlocks or "
                    "crashes.");
    }

    const Clock::time_point timeG = Clock::now();
    dynamic_array<int32_t> collected(kMemTempAlloc);
    dynamic_array<int32_t> behaviours(kMemTempAlloc);
    for (const AssetCollectionEntry& entry : state.table)
    {
        if ((entry.flags & kReachedBit) != 0)
            continue;
        collected.push_back(entry.object->GetInstanceID());
        if ((entry.flags & kClassIDMask) == kNovaBehaviourID)
            behaviours.push_back(entry.object->GetInstanceID());
    }
    // Every unreached behaviour hears of it before anything of this collection is destroyed.
    for (int32_t instanceID : behaviours)
    {
        if (Object* behaviour = FindObjectInRegistry(instanceID))
            GetEngineCallbacks().behaviourCollecting.Invoke(behaviour);
    }
    BatchDeleteObjectsByID(collected.data(), collected.size());
    const Clock::time_point timeH = Clock::now();

    const int32_t countNow = LiveObjectCount();
    const Clock::time_point end = Clock::now();
    PrintfConsole("\nUnloading %d unused Assets to reduce memory usage. Loaded Objects now: %d.\n", count0 - countNow,
                  countNow);
    PrintfConsole("Total: %f ms (FindLiveObjects: %f ms CreateObjectMapping: %f ms MarkObjects: %f ms  DeleteObjects: "
                  "%f ms)\n\n",
                  SpanMilliseconds(start, end), SpanMilliseconds(timeA, timeB), SpanMilliseconds(timeC, timeD),
                  SpanMilliseconds(timeE, timeF), SpanMilliseconds(timeG, timeH));
}
