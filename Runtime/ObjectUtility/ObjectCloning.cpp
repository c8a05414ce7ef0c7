#include "Runtime/ObjectUtility/ObjectCloning.h"

#include <algorithm>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/ObjectUtility/ComponentQueries.h"
#include "Runtime/Objects/AwakeFromLoadMode.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageData.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransformChangeDispatch.h"
#include "Runtime/Objects/TransformWorld.h"
#include "Runtime/Scripting/NovaBehaviour.h"
#include "Runtime/Serialize/AwakeFromLoadQueue.h"
#include "Runtime/Serialize/BlockMemoryCacheWriter.h"
#include "Runtime/Serialize/DirectReferenceLog.h"
#include "Runtime/Serialize/MemoryCacherReadBlocks.h"
#include "Runtime/Serialize/StreamReader.h"
#include "Runtime/Serialize/StreamWriter.h"
#include "Runtime/Serialize/TransferFlags.h"

using Vanto::Component;

namespace
{
constexpr size_t kReservedCloneEntries = 64;
// The clone keeps its own game object link (the copy of the hierarchy made it); the reader also
// knows the data comes from memory, not from a file.
constexpr uint32_t kCloneWriteFlags = TransferFlags::IgnoreGameObjectLink;
constexpr uint32_t kCloneReadFlags = 0x10000000u | TransferFlags::IgnoreGameObjectLink;
// Translation, rotation and scale kinds.
constexpr uint32_t kPoseKinds =
    (1u << kTransformChangeTranslation) | (1u << kTransformChangeRotation) | (1u << kTransformChangeScale);

class RegistryLock
{
public:
    RegistryLock() { LockObjectRegistry(); }
    ~RegistryLock() { UnlockObjectRegistry(); }
    RegistryLock(const RegistryLock&) = delete;
    RegistryLock& operator=(const RegistryLock&) = delete;
};

void AddPair(CloneTable& table, Object& source, Object& clone, const TypeRecord* type)
{
    table.pairs.push_back(CloneTable::Pair{&source, &clone, type});
}

// Game objects and transforms are copied with the hierarchy, not through their serialized data.
bool CopiedWithTheHierarchy(const TypeRecord* type)
{
    return type == &TypeOf::GameObject || type == &TypeOf::Transform;
}

// The registry's buckets of the identifiers the next clones take, fetched well before they are made: each
// clone's registration lands on a random bucket of a table far larger than the caches, and the making of
// a few objects is too short to hide the fetch. Runs under the registry lock, before each new object.
class RegistryPrefetch
{
public:
    static constexpr uint32_t kObjectsAhead = 16;

    RegistryPrefetch() : m_Next(static_cast<uint32_t>(GetObjectRegistry().GetLowestInstanceID())) {}

    void BeforeNewObject()
    {
        // Identifiers descend by two; wrapping arithmetic near the counter's end only names other buckets.
        const uint32_t lowest = static_cast<uint32_t>(GetObjectRegistry().GetLowestInstanceID());
        const uint32_t target = lowest - 2u * kObjectsAhead;
        const ObjectRegistry::Table& table = GetObjectRegistry().GetTable();
        while (static_cast<int32_t>(m_Next - target) > 0)
        {
            m_Next -= 2u;
            table.PrefetchHome(static_cast<int32_t>(m_Next));
        }
    }

private:
    uint32_t m_Next;
};

// A new object of the source's class, registered under the held registry lock and added to the table;
// null when the class cannot be produced, which is noted for a report once the lock is released. A lone
// object has no next clones to fetch for.
Object* ProduceClone(Object& source, CloneTable& table, RegistryPrefetch* prefetch)
{
    if (prefetch != nullptr)
        prefetch->BeforeNewObject();
    const TypeRecord* type = source.GetType();
    Object* clone = Object::Produce(type, 0, kMemBaseObject, kCreateObjectDefaultNoLock);
    if (clone == nullptr)
        table.unproduced.push_back(&source);
    else
        AddPair(table, source, *clone, type);
    return clone;
}

// A new game object with clones of the source's components, in order; the first is the transform.
Transform& CloneGameObjectAndComponents(GameObject& source, CloneTable& table, RegistryPrefetch& prefetch)
{
    prefetch.BeforeNewObject();
    auto* gameObject =
        static_cast<GameObject*>(Object::Produce(&TypeOf::GameObject, 0, kMemBaseObject, kCreateObjectDefaultNoLock));
    AddPair(table, source, *gameObject, &TypeOf::GameObject);
    GameObject::CopyBasicState(source, *gameObject);
    gameObject->ReserveComponents(source.GetComponentCount());
    for (const GameObject::ComponentPair& pair : source.GetComponentContainer())
    {
        if (pair.component == nullptr)
            continue;
        Object* clone = ProduceClone(*pair.component, table, &prefetch);
        if (clone == nullptr)
            continue;
        gameObject->AppendComponentNoNotify(static_cast<Component&>(*clone));
    }
    return *gameObject->QueryTransform();
}

// A scratch array of `count` elements set to `fill`: on the stack up to N of them, the usual hierarchy,
// else from the temporary allocator.
template <typename T, size_t N> class ScratchArray
{
public:
    ScratchArray(size_t count, T fill) : m_Heap(kMemTempAlloc)
    {
        if (count > N)
        {
            m_Heap.resize_uninitialized(count);
            m_Data = m_Heap.data();
        }
        std::fill_n(m_Data, count, fill);
    }
    ScratchArray(const ScratchArray&) = delete;
    ScratchArray& operator=(const ScratchArray&) = delete;

    T& operator[](size_t index) { return m_Data[index]; }
    T* data() { return m_Data; }

private:
    T m_Stack[N];
    dynamic_array<T> m_Heap;
    T* m_Data = m_Stack;
};

// Copies the subtree of `root` (slots and all), making the new game objects and components on the way.
// With a parent the copy joins the parent's block as its last child; else it gets a block of its own.
Transform& CloneHierarchy(Transform& root, Transform* parent, CloneTable& table)
{
    root.EnsureHierarchy();
    uint32_t count = root.GetHierarchy()->deepChildCounts[root.GetNodeIndex()];
    int32_t insertAfter = -1;
    if (parent != nullptr)
    {
        parent->EnsureHierarchy();
        // May move the parent's block, which can be the source's own.
        parent->EnsureHierarchyCapacity(count);
        insertAfter = parent->GetLastDescendantIndex();
    }
    const TransformHierarchy& source = *root.GetHierarchy();
    const int32_t sourceRoot = root.GetNodeIndex();
    count = source.deepChildCounts[sourceRoot];

    const uint32_t bits =
        GetHasChangedSystemMask() | GetDispatchInterestMask(1u << kTransformChangeCopiedToNewHierarchy);
    TransformHierarchy* target;
    int32_t first = 0;
    int32_t last = static_cast<int32_t>(count) - 1;
    if (parent != nullptr)
    {
        target = parent->GetHierarchy();
        CopySubtreeIntoHierarchy(source, sourceRoot, *target, first, last, bits, false);
    }
    else
    {
        target = CreateTransformHierarchy(count);
        CopySubtreeToNewHierarchy(source, sourceRoot, *target, bits, false);
    }

    // Scratch maps between the two blocks: target slot -> source transform, source slot -> target slot.
    ScratchArray<Transform*, 249> sourceOfSlot(target->capacity, nullptr);
    ScratchArray<int32_t, 499> slotOfSource(source.capacity, -1);
    for (int32_t from = sourceRoot, to = first, i = 0; i < static_cast<int32_t>(count); ++i)
    {
        sourceOfSlot[static_cast<size_t>(to)] = source.transforms[from];
        slotOfSource[static_cast<size_t>(from)] = to;
        from = source.nextIndices[from];
        to = target->nextIndices[to];
    }

    RegistryPrefetch prefetch;
    for (int32_t slot = first, i = 0; i < static_cast<int32_t>(count); ++i, slot = target->nextIndices[slot])
    {
        Transform& original = *sourceOfSlot[static_cast<size_t>(slot)];
        target->transforms[slot] = &CloneGameObjectAndComponents(original.GetGameObject(), table, prefetch);
        const int32_t sourceParent = source.parentIndices[original.GetNodeIndex()];
        if (slot == first)
            target->parentIndices[slot] = parent != nullptr ? parent->GetNodeIndex() : -1;
        else
            target->parentIndices[slot] = slotOfSource[static_cast<size_t>(sourceParent)];
    }
    LinkTransformsFromHierarchy(*target, sourceOfSlot.data(), slotOfSource.data(), first);

    Transform& clone = *target->transforms[first];
    if (parent != nullptr)
    {
        parent->AppendChildLinkInternal(clone);
        LinkNodeAfter(*target, insertAfter, first, last);
        AdjustDeepChildCounts(*target, parent->GetNodeIndex(), static_cast<int32_t>(count));
        MarkAncestorsChanged(*target, parent->GetNodeIndex(), GetDispatchInterestMask(1u << kTransformChangeChildren));
    }
    MarkSubtreeChanged(*target, first, kPoseKinds);
    for (int32_t slot = first, i = 0; i < static_cast<int32_t>(count); ++i, slot = target->nextIndices[slot])
        target->transforms[slot]->SyncSerializedCopy();
    TransformChangeDispatch::QueueHierarchy(*target);
    return clone;
}

// Sources are distinct objects, so their identifiers are too and any sort gives the one order. A
// hierarchy made at run time lists its objects in the order they were made, each with a lower
// identifier than the one before; one read from a file mostly the other way round: either needs no
// sort.
void SortBySourceIdentifier(dynamic_array<CloneTable::Pair>& pairs)
{
    const auto ascending = [](const CloneTable::Pair& a, const CloneTable::Pair& b)
    { return a.source->GetInstanceID() < b.source->GetInstanceID(); };
    const auto descending = [&ascending](const CloneTable::Pair& a, const CloneTable::Pair& b)
    { return ascending(b, a); };
    if (std::is_sorted(pairs.begin(), pairs.end(), descending))
        std::reverse(pairs.begin(), pairs.end());
    else if (!std::is_sorted(pairs.begin(), pairs.end(), ascending))
        std::sort(pairs.begin(), pairs.end(), ascending);
}

void CollectAndProduceClones(Object& source, Transform* parent, CloneTable& table)
{
    table.pairs.reserve(kReservedCloneEntries);
    {
        RegistryLock lock;
        Transform* root = nullptr;
        if (source.IsDerivedFrom(&TypeOf::GameObject))
            root = static_cast<GameObject&>(source).QueryTransform();
        else if (source.IsDerivedFrom(&TypeOf::Component) && static_cast<Component&>(source).GetGameObjectPtr())
            root = static_cast<Component&>(source).GetGameObject().QueryTransform();

        if (root != nullptr)
            CloneHierarchy(*root, parent, table);
        else
            ProduceClone(source, table, nullptr);
        table.registryErasures = GetObjectRegistry().GetErasureCount();
    }
    for (const Object* failed : table.unproduced)
    {
        const EngineString message = Format("Could not clone an object of class '%s'.", failed->GetType()->className);
        ErrorStringObject(message.c_str(), failed->GetInstanceID());
    }
    SortBySourceIdentifier(table.pairs);
    table.remap.resize_uninitialized(table.pairs.size());
    for (size_t i = 0; i < table.pairs.size(); ++i)
        table.remap[i] = TempRemapEntry{table.pairs[i].source->GetInstanceID(), table.pairs[i].clone->GetInstanceID()};
}

// Whether the identifier still names the object: script code that runs while the clones are copied (the
// serialization callbacks) or awoken may destroy any source or clone. Identifiers are never reused, so
// while nothing was destroyed since the clones were made every pair still lives.
bool StillRegistered(const CloneTable& table, int32_t instanceID, const Object* object)
{
    return GetObjectRegistry().GetErasureCount() == table.registryErasures ||
           FindObjectInRegistry(instanceID) == object;
}

bool CloneStillExists(const CloneTable& table, size_t index)
{
    return StillRegistered(table, table.remap[index].replacement, table.pairs[index].clone);
}

constexpr size_t kNoPair = ~size_t(0);

// The index of the pair whose source has the identifier, kNoPair when none has. Objects made in one go
// have identifiers two apart, so in a table of them the entry's place follows from its distance to the
// first: that guess is tried before the search.
size_t FindPair(const CloneTable& table, int32_t source)
{
    if (table.remap.empty())
        return kNoPair;
    const int64_t distance = int64_t{source} - table.remap[0].source;
    const auto guess = static_cast<size_t>(distance / 2);
    if (distance >= 0 && guess < table.remap.size() && table.remap[guess].source == source)
        return guess;
    const TempRemapEntry* found =
        std::lower_bound(table.remap.begin(), table.remap.end(), source,
                         [](const TempRemapEntry& entry, int32_t value) { return entry.source < value; });
    if (found == table.remap.end() || found->source != source)
        return kNoPair;
    return static_cast<size_t>(found - table.remap.begin());
}

Object* FindClone(const CloneTable& table, int32_t source)
{
    const size_t index = FindPair(table, source);
    return index != kNoPair && CloneStillExists(table, index) ? table.pairs[index].clone : nullptr;
}

// Points the clones' references at the other clones. A reference that keeps an address asks for the
// object of the answer right after the answer: the pair just found holds it, so the registry is asked
// only when that clone is gone.
class CloneRemapFunctor final : public GenerateIDFunctor
{
public:
    explicit CloneRemapFunctor(const CloneTable& table) : m_Table(table) {}

    int32_t GenerateInstanceID(int32_t instanceID, uint32_t) override
    {
        m_Last = FindPair(m_Table, instanceID);
        return m_Last != kNoPair ? m_Table.remap[m_Last].replacement : instanceID;
    }

    Object* ObjectOfAnswer(int32_t answer) override
    {
        if (m_Last != kNoPair && m_Table.remap[m_Last].replacement == answer && CloneStillExists(m_Table, m_Last))
            return m_Table.pairs[m_Last].clone;
        return GenerateIDFunctor::ObjectOfAnswer(answer);
    }

private:
    const CloneTable& m_Table;
    size_t m_Last = kNoPair;
};

// Copies each source's serialized data into its clone through one block stream, then points the
// clones' references at the other clones. The references are remapped only once every clone holds its
// data: a reference to a clone read later (a script field naming a behaviour further down the
// hierarchy) finds that clone's script instance then, not before it exists.
Object* CloneObjectImpl(Object& source, Transform* parent, CloneTable& table)
{
    const int32_t sourceID = source.GetInstanceID();
    CollectAndProduceClones(source, parent, table);
    CloneRemapFunctor functor(table);
    ReferenceRemapper remapper(kCloneWriteFlags, true);
    remapper.SetGenerateIDFunctor(&functor);
    // One stream for the whole operation: each source is written from block 0 again.
    BlockMemoryCacheWriter blocks(kMemTempAlloc);
    // A read callback may destroy an object that a clone read before already keeps the address of.
    DirectReferenceLog directReferences(table.pairs.size());

    for (size_t i = 0; i < table.pairs.size(); ++i)
    {
        if (CopiedWithTheHierarchy(table.pairs[i].type))
            continue;
        // The serialization callbacks of the copies before may have destroyed this source or clone.
        Object* original = table.pairs[i].source;
        Object* clone = table.pairs[i].clone;
        if (!StillRegistered(table, table.remap[i].source, original) || !CloneStillExists(table, i))
            continue;
        // A behaviour's clone takes the source's script, or its class when no script names it (a behaviour
        // added by class), before its data is read: the data names only the script.
        if (table.pairs[i].type->IsDerivedFrom(&TypeOf::NovaBehaviour))
        {
            static_cast<NovaBehaviour*>(clone)->CopyScriptFrom(*static_cast<NovaBehaviour*>(original));
            // The new instance's constructor is script code, which may destroy either.
            if (!StillRegistered(table, table.remap[i].source, original) || !CloneStillExists(table, i))
                continue;
        }

        StreamWriter writer(kCloneWriteFlags);
        writer.GetCachedWriter().InitWrite(blocks);
        original->TransferWrite(writer);
        if (!writer.GetCachedWriter().CompleteWriting())
            continue;

        MemoryCacherReadBlocks cache(blocks.GetCacheBlocks(), blocks.GetFileLength(),
                                     BlockMemoryCacheWriter::kCacheSize);
        StreamReader reader(kCloneReadFlags, clone->GetMemoryLabel());
        reader.GetCachedReader().InitRead(cache, 0, blocks.GetFileLength());
        clone->TransferRead(reader);
        static_cast<void>(reader.GetCachedReader().End());
    }
    for (size_t i = 0; i < table.pairs.size(); ++i)
    {
        if (!CopiedWithTheHierarchy(table.pairs[i].type) && CloneStillExists(table, i))
            table.pairs[i].clone->TransferRemap(remapper);
    }
    return FindClone(table, sourceID);
}

void AppendCloneSuffix(Object& clone)
{
    const EngineString name = Format("%s(Clone)", clone.GetName());
    clone.SetName(name.c_str());
}

// Identifiers of what a clone operation still needs once the clones are copied and awoken: script code
// of either step may destroy the clone, the source, the parent it was cloned under, or all of them.
struct CloneSurvivors
{
    explicit CloneSurvivors(const Object& source, const Transform* parent)
        : source(source.GetInstanceID()), parent(parent != nullptr ? parent->GetInstanceID() : 0)
    {
    }

    int32_t source;
    int32_t parent;
    int32_t clone = 0;
};

// Awakes the clones, then tells the parent (when there is one and it survived) that it has a new
// child. The clone when it survived too, else null.
Object* AwakeAndNotify(const CloneTable& table, const CloneSurvivors& ids)
{
    AwakeClonedObjects(table);
    if (ids.parent != 0)
    {
        auto* parent = static_cast<Transform*>(FindObjectInRegistry(ids.parent));
        GameObject* gameObject = parent != nullptr ? parent->GetGameObjectPtr() : nullptr;
        if (gameObject != nullptr)
            gameObject->SendMessageAny(kOnTransformChildrenChanged, MessageData());
    }
    return ids.clone != 0 ? FindObjectInRegistry(ids.clone) : nullptr;
}
} // namespace

Object* CloneObject(Object& source)
{
    CloneTable table(kMemTempAlloc);
    CloneSurvivors ids(source, nullptr);
    Object* clone = CloneObjectImpl(source, nullptr, table);
    if (clone != nullptr)
    {
        ids.clone = clone->GetInstanceID();
        AppendCloneSuffix(*clone);
    }
    return AwakeAndNotify(table, ids);
}

Object* CloneObjectWithParent(Object& source, Transform& parent, bool instantiateInWorldSpace)
{
    CloneTable table(kMemTempAlloc);
    CloneSurvivors ids(source, &parent);
    Object* clone = CloneObjectImpl(source, &parent, table);
    if (clone != nullptr)
    {
        ids.clone = clone->GetInstanceID();
        AppendCloneSuffix(*clone);
        if (instantiateInWorldSpace)
        {
            if (Object* stillSource = FindObjectInRegistry(ids.source))
                CopyWorldPose(*stillSource, *clone);
        }
    }
    return AwakeAndNotify(table, ids);
}

Object* InstantiateWithTable(Object& source, Transform* parent, const Vector3f& position, const Quaternionf& rotation,
                             CloneTable& table)
{
    Object* clone = CloneObjectImpl(source, parent, table);
    if (clone == nullptr)
        return nullptr;
    AppendCloneSuffix(*clone);
    if (Transform* transform = GetTransformOfObject(*clone))
    {
        transform->SetPosition(position);
        transform->SetRotation(rotation);
    }
    return clone;
}

Object* InstantiateObject(Object& source, const Vector3f& position, const Quaternionf& rotation)
{
    CloneTable table(kMemTempAlloc);
    CloneSurvivors ids(source, nullptr);
    const Object* clone = InstantiateWithTable(source, nullptr, position, rotation, table);
    ids.clone = clone != nullptr ? clone->GetInstanceID() : 0;
    return AwakeAndNotify(table, ids);
}

Object* InstantiateObjectWithParent(Object& source, Transform& parent, const Vector3f& position,
                                    const Quaternionf& rotation)
{
    CloneTable table(kMemTempAlloc);
    CloneSurvivors ids(source, &parent);
    const Object* clone = InstantiateWithTable(source, &parent, position, rotation, table);
    ids.clone = clone != nullptr ? clone->GetInstanceID() : 0;
    return AwakeAndNotify(table, ids);
}

void AwakeClonedObjects(const CloneTable& table)
{
    AwakeFromLoadQueue queue(kMemTempAlloc);
    queue.Reserve(table.pairs.size());
    // Nothing in this loop runs script code, so one look at the erasures tells for every pair.
    const bool noneDestroyed = GetObjectRegistry().GetErasureCount() == table.registryErasures;
    for (size_t i = 0; i < table.pairs.size(); ++i)
    {
        if (!noneDestroyed && !CloneStillExists(table, i))
            continue;
        table.pairs[i].clone->SetHideFlags(0);
        queue.AddRegistered(*table.pairs[i].clone, table.pairs[i].type);
    }
    queue.AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad, false);
}

void CopyWorldPose(const Object& source, Object& destination)
{
    Transform* from = GetTransformOfObject(source);
    Transform* to = GetTransformOfObject(destination);
    if (from == nullptr || to == nullptr)
        return;
    from->EnsureHierarchy();
    to->EnsureHierarchy();
    Vector3f position;
    Quaternionf rotation;
    GetWorldPositionAndRotation(*from->GetHierarchy(), from->GetNodeIndex(), position, rotation);
    const Matrix3x3f rotationAndScale = GetWorldRotationAndScale(*from->GetHierarchy(), from->GetNodeIndex());
    if (CalculateLocalTRSForNewParent(*to->GetHierarchy(), to->GetNodeIndex(), position, rotation, rotationAndScale))
    {
        to->SyncSerializedCopy();
        TransformChangeDispatch::QueueHierarchy(*to->GetHierarchy());
    }
}
