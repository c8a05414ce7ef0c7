#include "Runtime/Serialize/AwakeFromLoadQueue.h"

#include "Runtime/Objects/GameObject.h"

#include <algorithm>
#include <utility>

#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Scripting/AwakeQueueTable.h"

namespace
{
template <size_t... Index>
std::array<dynamic_array<AwakeFromLoadQueue::Item>, AwakeFromLoadQueue::kGroupCount>
MakeGroups(MemLabelIdentifier label, std::index_sequence<Index...>)
{
    return {((void)Index, dynamic_array<AwakeFromLoadQueue::Item>(label))...};
}

bool IsExactly(const TypeRecord& type, const TypeRecord& other)
{
    return type.persistentTypeID == other.persistentTypeID;
}

// A load's objects were written by the loading thread on another core, and a scene's worth is more
// than the caches hold: each pass over a group fetches the object a few items on (its first lines,
// where the checks and awakes read) before it gets there.
constexpr size_t kObjectPrefetchDistance = 4;
constexpr size_t kObjectPrefetchBytes = 256;

[[gnu::always_inline]] inline void PrefetchObjectAhead(const dynamic_array<AwakeFromLoadQueue::Item>& group, size_t i)
{
    if (i + kObjectPrefetchDistance >= group.size())
        return;
    const char* object = reinterpret_cast<const char*>(group[i + kObjectPrefetchDistance].object);
    for (size_t offset = 0; offset < kObjectPrefetchBytes; offset += 64)
        __builtin_prefetch(object + offset, 1);
}
} // namespace

AwakeFromLoadQueue::AwakeFromLoadQueue(MemLabelIdentifier label)
    : m_Groups(MakeGroups(label, std::make_index_sequence<kGroupCount>()))
{
}

int AwakeFromLoadQueue::DetermineQueueGroup(const TypeRecord& type)
{
    const int32_t overridden = GetAwakeQueueEntry(type).group;
    if (overridden != AwakeQueueEntry::kNoOverride)
        return overridden;
    if (type.IsDerivedFrom(&TypeOf::Transform))
        return kTransformGroup;
    if (IsExactly(type, TypeOf::NovaBehaviour))
        return kNovaBehaviourGroup;
    if (IsExactly(type, TypeOf::GameObject))
        return kGameObjectGroup;
    if (IsExactly(type, TypeOf::TerrainData))
        return 6;
    if (IsExactly(type, TypeOf::Animator))
        return 12;
    if (IsExactly(type, TypeOf::Rigidbody) || IsExactly(type, TypeOf::Rigidbody2D))
        return 9;
    if (type.IsDerivedFrom(&TypeOf::Collider2D))
        return 10;
    if (IsExactly(type, TypeOf::Canvas))
        return 8;
    if (type.IsDerivedFrom(&TypeOf::Component))
        return 11;
    if (type.IsDerivedFrom(&TypeOf::GameManager))
        return 0;
    if (IsExactly(type, TypeOf::Material))
        return 5;
    if (IsExactly(type, TypeOf::Shader))
        return 4;
    if (type.IsDerivedFrom(&TypeOf::Texture))
        return 3;
    return 7;
}

void AwakeFromLoadQueue::Reserve(size_t count)
{
    for (dynamic_array<Item>& group : m_Groups)
        group.reserve(count);
}

void AwakeFromLoadQueue::Add(Object& object)
{
    Add(object, object.GetInstanceID(), object.GetType());
}

void AwakeFromLoadQueue::Add(Object& object, int32_t instanceID, const TypeRecord* type)
{
    m_Groups[DetermineQueueGroup(*type)].push_back(Item{&object, instanceID, type, false});
}

void AwakeFromLoadQueue::NoteKnown(uint64_t erasures)
{
    if (!m_Known)
    {
        m_Known = true;
        m_KnownErasures = erasures;
    }
    else if (erasures != m_KnownErasures)
    {
        m_KnownStale = true;
    }
}

void AwakeFromLoadQueue::AddRegistered(Object& object)
{
    AddRegistered(object, object.GetType());
}

void AwakeFromLoadQueue::AddRegistered(Object& object, const TypeRecord* type)
{
    NoteKnown(GetObjectRegistry().GetErasureCount());
    m_Groups[DetermineQueueGroup(*type)].push_back(Item{&object, object.GetInstanceID(), type, true, true});
}

void AwakeFromLoadQueue::Remove(int32_t instanceID)
{
    for (dynamic_array<Item>& group : m_Groups)
    {
        for (auto item = group.begin(); item != group.end(); ++item)
        {
            if (item->instanceID == instanceID)
            {
                group.erase(item);
                return;
            }
        }
    }
}

bool AwakeFromLoadQueue::IsEmpty() const
{
    for (const dynamic_array<Item>& group : m_Groups)
    {
        if (!group.empty())
            return false;
    }
    return true;
}

void AwakeFromLoadQueue::ExtractInstanceIDs(dynamic_array<int32_t>& instanceIDs) const
{
    for (const dynamic_array<Item>& group : m_Groups)
    {
        for (const Item& item : group)
            instanceIDs.push_back(item.instanceID);
    }
}

void AwakeFromLoadQueue::RegisterInstanceIDs()
{
    Mutex::AutoLock lock(GetObjectRegistry().GetMutex());
    // A load's identifiers are not the next new ones the registration's own prefetch guesses: the
    // buckets of the item a few on are fetched here, so that each insertion finds its probe at hand,
    // and so is the object, which the loading thread wrote on another core.
    constexpr size_t kAhead = 8;
    const ObjectRegistry::Table& table = GetObjectRegistry().GetTable();
    for (dynamic_array<Item>& group : m_Groups)
    {
        for (size_t i = 0; i < group.size(); ++i)
        {
            if (i + kAhead < group.size())
            {
                table.PrefetchProbe(group[i + kAhead].instanceID);
                __builtin_prefetch(group[i + kAhead].object, 1);
            }
            Item& item = group[i];
            item.registered = item.object->CacheTypeIndexAndRegisterNoLock();
            item.known = true;
        }
    }
    NoteKnown(GetObjectRegistry().GetErasureCount());
}

void AwakeFromLoadQueue::MarkRegistered()
{
    const uint64_t erasures = GetObjectRegistry().GetErasureCount();
    // Nothing left the registry since each known item's registration was noted: it still holds.
    const bool knownHolds = m_Known && !m_KnownStale && erasures == m_KnownErasures;
    for (dynamic_array<Item>& group : m_Groups)
    {
        for (Item& item : group)
        {
            if (!(item.known && knownHolds))
                item.registered = FindObjectInRegistry(item.instanceID) == item.object;
        }
    }
    m_MarkedErasures = erasures;
}

bool AwakeFromLoadQueue::WasDestroyed(const Item& item) const
{
    return item.registered && GetObjectRegistry().GetErasureCount() != m_MarkedErasures &&
           FindObjectInRegistry(item.instanceID) != item.object;
}

void AwakeFromLoadQueue::CheckHierarchies()
{
    // The game objects' checks merge and rebuild hierarchies: every parent and child link of the
    // loaded transforms is repaired first, so that no walk meets a missing child or a cycle.
    dynamic_array<Item>& transforms = m_Groups[kTransformGroup];
    for (size_t i = 0; i < transforms.size(); ++i)
    {
        PrefetchObjectAhead(transforms, i);
        Item& item = transforms[i];
        if (item.type->IsDerivedFrom(&TypeOf::Transform))
            static_cast<Transform*>(item.object)->RepairLinks();
    }
    // A check may destroy a component (a merged transform); a component listed by a game
    // object that does not own it must be gone from every list before any check runs.
    dynamic_array<Item>& gameObjects = m_Groups[kGameObjectGroup];
    for (size_t i = 0; i < gameObjects.size(); ++i)
    {
        PrefetchObjectAhead(gameObjects, i);
        Item& item = gameObjects[i];
        if (item.type->IsDerivedFrom(&TypeOf::GameObject))
            static_cast<GameObject*>(item.object)->RemoveDuplicateAndForeignEntries();
    }
    // After that repair every listed component is live, listed once and owned by the game object that
    // lists it, and each check since keeps it so: the game objects' checks need not repeat it.
    for (size_t i = 0; i < gameObjects.size(); ++i)
    {
        PrefetchObjectAhead(gameObjects, i);
        Item& item = gameObjects[i];
        if (WasDestroyed(item))
            continue;
        if (item.type->IsDerivedFrom(&TypeOf::GameObject))
            static_cast<GameObject*>(item.object)->CheckTransformsAreUnique();
        else
            item.object->CheckConsistency();
    }
    CheckGroup(kTransformGroup);
}

void AwakeFromLoadQueue::CheckGroup(int group)
{
    dynamic_array<Item>& items = m_Groups[group];
    for (size_t i = 0; i < items.size(); ++i)
    {
        PrefetchObjectAhead(items, i);
        if (!WasDestroyed(items[i]))
            items[i].object->CheckConsistency();
    }
}

void AwakeFromLoadQueue::AwakeFromLoad(int32_t awakeMode, bool checkConsistency)
{
    MarkRegistered();
    if (checkConsistency)
        CheckHierarchies();

    dynamic_array<Item>& behaviours = m_Groups[kNovaBehaviourGroup];
    const AwakeQueueEntry* table = GetAwakeQueueTable();
    std::stable_sort(behaviours.begin(), behaviours.end(),
                     [table](const Item& a, const Item& b)
                     {
                         const int32_t orderA = GetExecutionOrder(table, a.instanceID, a.type);
                         const int32_t orderB = GetExecutionOrder(table, b.instanceID, b.type);
                         if (orderA != orderB)
                             return orderA < orderB;
                         return a.instanceID > b.instanceID;
                     });

    for (int group = 0; group < kGroupCount; ++group)
    {
        if (checkConsistency && group != kGameObjectGroup && group != kTransformGroup)
            CheckGroup(group);
        const bool guarded = group == kNovaBehaviourGroup;
        const int32_t previous = guarded
                                     ? SetDisableImmediateDestruction(GetDisableImmediateDestruction() |
                                                                      kDisableImmediateDestructionWhileBehavioursAwake)
                                     : 0;
        dynamic_array<Item>& items = m_Groups[group];
        for (size_t i = 0; i < items.size(); ++i)
        {
            PrefetchObjectAhead(items, i);
            if (!WasDestroyed(items[i]))
                items[i].object->AwakeFromLoad(awakeMode);
        }
        if (guarded)
            SetDisableImmediateDestruction(previous);
    }
}

void AwakeFromLoadQueue::AwakeGroupsSorted(int32_t awakeMode, bool checkConsistency)
{
    for (dynamic_array<Item>& items : m_Groups)
        std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.instanceID < b.instanceID; });
    MarkRegistered();
    if (checkConsistency)
        CheckHierarchies();

    for (int group = 0; group < kGroupCount; ++group)
    {
        if (checkConsistency && group != kGameObjectGroup && group != kTransformGroup)
            CheckGroup(group);
        const bool guarded = group == kGameObjectGroup;
        const int32_t previous =
            guarded ? SetDisableImmediateDestruction(kDisableImmediateDestructionWhileGameObjectsAwake) : 0;
        for (const Item& item : m_Groups[group])
        {
            Object* object = FindObjectInRegistry(item.instanceID);
            if (object != nullptr)
                object->AwakeFromLoad(awakeMode);
        }
        if (guarded)
            SetDisableImmediateDestruction(previous);
    }
}

void AwakeFromLoadQueue::Clear()
{
    for (dynamic_array<Item>& group : m_Groups)
        group.clear();
    m_Known = false;
    m_KnownStale = false;
}

bool CheckConsistencyOfIntegratedObject(Object& object)
{
    const int32_t instanceID = object.GetInstanceID();
    if (object.IsDerivedFrom(&TypeOf::Transform))
    {
        Transform& transform = static_cast<Transform&>(object);
        // Cuts any loop above it first, so that its root can be found.
        transform.RepairLinks();
        Transform& root = transform.GetRoot();
        if (root.GetHierarchy() == nullptr)
            root.RepairSubtreeLinks();
    }
    // A game object's check starts with the repair of its entries.
    object.CheckConsistency();
    return FindObjectInRegistry(instanceID) == &object;
}
