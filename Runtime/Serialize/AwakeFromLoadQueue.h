#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Memory/MemLabel.h"

class Object;
struct TypeRecord;

// Loaded objects waiting for Object::AwakeFromLoad, sorted into groups that awake in a fixed
// order: managers, game objects, transforms, textures, shaders, materials, terrain data, other
// assets, canvases, rigid bodies, 2D colliders, other components, animators, scripted behaviours.
class AwakeFromLoadQueue
{
public:
    static constexpr int kGroupCount = 14;
    static constexpr int kGameObjectGroup = 1;
    static constexpr int kTransformGroup = 2;
    static constexpr int kNovaBehaviourGroup = 13;

    struct Item
    {
        Object* object;
        int32_t instanceID;
        const TypeRecord* type;
        // Set by AwakeFromLoad: the registry held the object when the pass began, so an object
        // missing from it later was destroyed by an earlier check or awake and is skipped.
        bool registered = false;
        // `registered` was already known when the item was added or registered (AddRegistered,
        // RegisterInstanceIDs).
        bool known = false;
    };

    explicit AwakeFromLoadQueue(MemLabelIdentifier label);

    static int DetermineQueueGroup(const TypeRecord& type);

    void Reserve(size_t count);
    void Add(Object& object);
    // For a caller that holds the object's identifier and class: the object itself is not read.
    void Add(Object& object, int32_t instanceID, const TypeRecord* type);
    // For an object the caller has just seen in the registry: while nothing is destroyed before the
    // pass begins, the pass takes it as registered without looking it up.
    void AddRegistered(Object& object);
    // The same, for a caller that already holds the object's class.
    void AddRegistered(Object& object, const TypeRecord* type);
    bool IsEmpty() const;
    // Takes the object of instanceID out of the queue, before the caller destroys an object it refused: no
    // pass reaches it then.
    void Remove(int32_t instanceID);
    const dynamic_array<Item>& GetGroup(int group) const { return m_Groups[group]; }
    // Every queued identifier, group by group.
    void ExtractInstanceIDs(dynamic_array<int32_t>& instanceIDs) const;

    // Under the registry lock: caches each object's type index and registers its identifier, noting
    // which objects the registry now holds.
    void RegisterInstanceIDs();
    // Main thread. Groups keep the order of adding, except the scripted behaviours: by execution
    // order, then by descending identifier. With checkConsistency the links of the queued transforms
    // are repaired before any check can walk a hierarchy. Objects destroyed by an earlier check or
    // awake of the pass are skipped.
    void AwakeFromLoad(int32_t awakeMode, bool checkConsistency);
    // Main thread. Each group by ascending identifier, with the same checks and repairs as
    // AwakeFromLoad when asked; objects destroyed meanwhile are skipped.
    void AwakeGroupsSorted(int32_t awakeMode, bool checkConsistency);
    void Clear();

private:
    void MarkRegistered();
    bool WasDestroyed(const Item& item) const;
    // Repairs the transforms' links and the game objects' lists, then checks both groups.
    void CheckHierarchies();
    void CheckGroup(int group);

    std::array<dynamic_array<Item>, kGroupCount> m_Groups;
    // The registry's erasure count when the first item's registration was known (stale once one is
    // known under another count) and when the pass marked the registered objects. While a count
    // holds, every object registered then still is: identifiers are never reused.
    uint64_t m_KnownErasures = 0;
    bool m_Known = false;
    bool m_KnownStale = false;
    uint64_t m_MarkedErasures = 0;

    void NoteKnown(uint64_t erasures);
};

// Main thread. The checks and repairs AwakeFromLoad gives a queued object, for one object that is
// integrated alone (after a threaded load): a transform whose awake will build its tree first has
// the links of the whole tree repaired, since the rest of it may not have had its own check yet.
// False when the check destroyed the object.
bool CheckConsistencyOfIntegratedObject(Object& object);
