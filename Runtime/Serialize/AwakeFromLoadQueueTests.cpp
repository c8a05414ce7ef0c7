#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Scripting/AwakeQueueTable.h"
#include "Runtime/Serialize/AwakeFromLoadQueue.h"

namespace
{
struct AwakeRecord
{
    int32_t instanceID;
    int32_t guard;
};
std::vector<AwakeRecord> s_Awoken;

class AwakeProbe : public EditorExtension
{
public:
    AwakeProbe(const TypeRecord* type, int32_t instanceID) : EditorExtension(kMemTest), m_Type(type)
    {
        SetInstanceID(instanceID);
        CacheTypeIndex();
    }
    const TypeRecord* GetType() const override { return m_Type; }
    void AwakeFromLoad(int32_t) override
    {
        s_Awoken.push_back({GetInstanceID(), GetDisableImmediateDestruction()});
        if (m_Unregisters != nullptr)
            Unregister(*m_Unregisters);
    }
    // What its awake takes out of the registry, as destroying it would.
    void UnregisterOnAwake(AwakeProbe& other) { m_Unregisters = &other; }

    static void Register(Object& object)
    {
        Mutex::AutoLock lock(GetObjectRegistry().GetMutex());
        object.RegisterInstanceIDNoLock();
    }
    static void Unregister(Object& object)
    {
        Mutex::AutoLock lock(GetObjectRegistry().GetMutex());
        GetObjectRegistry().Erase(object.GetInstanceID());
    }

private:
    AwakeProbe* m_Unregisters = nullptr;
    const TypeRecord* m_Type;
};

std::vector<int32_t> AwokenIDs()
{
    std::vector<int32_t> ids;
    for (const AwakeRecord& record : s_Awoken)
        ids.push_back(record.instanceID);
    return ids;
}

class AwakeFromLoadQueueTest : public testing::Test
{
protected:
    void SetUp() override
    {
        EnsureAllTypesInitialized();
        s_Awoken.clear();
    }
};

TEST_F(AwakeFromLoadQueueTest, GroupsFollowTheClass)
{
    const struct
    {
        const TypeRecord* type;
        int group;
    } cases[] = {
        {&TypeOf::PlayerSettings, 0}, {&TypeOf::GameObject, 1},   {&TypeOf::Transform, 2},
        {&TypeOf::RectTransform, 2},  {&TypeOf::Texture2D, 3},    {&TypeOf::RenderTexture, 3},
        {&TypeOf::Shader, 4},         {&TypeOf::Material, 5},     {&TypeOf::TerrainData, 6},
        {&TypeOf::Mesh, 7},           {&TypeOf::TextAsset, 7},    {&TypeOf::Canvas, 8},
        {&TypeOf::Rigidbody, 9},      {&TypeOf::Rigidbody2D, 9},  {&TypeOf::BoxCollider2D, 10},
        {&TypeOf::Camera, 11},        {&TypeOf::BoxCollider, 11}, {&TypeOf::Animator, 12},
        {&TypeOf::NovaBehaviour, 13},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.group, AwakeFromLoadQueue::DetermineQueueGroup(*c.type)) << c.type->className;

    AwakeQueueEntry& entry = GetAwakeQueueEntry(TypeOf::Mesh);
    entry.group = 0;
    EXPECT_EQ(0, AwakeFromLoadQueue::DetermineQueueGroup(TypeOf::Mesh));
    entry.group = AwakeQueueEntry::kNoOverride;
}

TEST_F(AwakeFromLoadQueueTest, TransformsAwakeBeforeBehaviours)
{
    AwakeProbe behaviour(&TypeOf::NovaBehaviour, 2);
    AwakeProbe transform(&TypeOf::Transform, 4);
    AwakeProbe gameObject(&TypeOf::GameObject, 6);
    AwakeFromLoadQueue queue(kMemTest);
    queue.Add(behaviour);
    queue.Add(transform);
    queue.Add(gameObject);
    queue.AwakeFromLoad(3, false);
    EXPECT_EQ((std::vector<int32_t>{6, 4, 2}), AwokenIDs());
}

// Behaviours of equal order: descending identifiers in AwakeFromLoad, ascending when sorted.
TEST_F(AwakeFromLoadQueueTest, BehaviourOrderDiffersBetweenTheTwoAwakePaths)
{
    AwakeProbe low(&TypeOf::NovaBehaviour, 10);
    AwakeProbe high(&TypeOf::NovaBehaviour, 12);
    AwakeProbe gameObject(&TypeOf::GameObject, 14);
    {
        AwakeFromLoadQueue queue(kMemTest);
        queue.Add(low);
        queue.Add(high);
        queue.AwakeFromLoad(3, true);
        EXPECT_EQ((std::vector<int32_t>{12, 10}), AwokenIDs());
        EXPECT_EQ(8, s_Awoken[0].guard);
        EXPECT_EQ(0, GetDisableImmediateDestruction());
    }

    s_Awoken.clear();
    AwakeFromLoadQueue queue(kMemTest);
    queue.Add(high);
    queue.Add(gameObject);
    queue.Add(low);
    queue.RegisterInstanceIDs();
    queue.AwakeGroupsSorted(3, false);
    ASSERT_EQ((std::vector<int32_t>{14, 10, 12}), AwokenIDs());
    EXPECT_EQ(4, s_Awoken[0].guard);
    EXPECT_EQ(0, s_Awoken[1].guard);
    for (Object* object : {static_cast<Object*>(&low), static_cast<Object*>(&high), static_cast<Object*>(&gameObject)})
    {
        Mutex::AutoLock lock(GetObjectRegistry().GetMutex());
        GetObjectRegistry().GetTable().Erase(object->GetInstanceID());
    }

    // Objects that left the registry meanwhile are skipped by the sorted path.
    s_Awoken.clear();
    queue.AwakeGroupsSorted(3, false);
    EXPECT_TRUE(s_Awoken.empty());
}

// Objects added as registered are taken as such without a lookup only while nothing left the
// registry. One that left before the pass counts, as with a plain Add, as never registered and
// awakes; one an earlier awake took out is skipped.
TEST_F(AwakeFromLoadQueueTest, AnObjectAddedAsRegisteredIsLookedUpOnceSomethingLeftTheRegistry)
{
    AwakeProbe first(&TypeOf::GameObject, 30);
    AwakeProbe goneBefore(&TypeOf::GameObject, 32);
    AwakeProbe goneDuring(&TypeOf::Transform, 34);
    AwakeProbe plain(&TypeOf::Transform, 36);
    AwakeProbe addedAfterAnErasure(&TypeOf::NovaBehaviour, 38);
    for (AwakeProbe* probe : {&first, &goneBefore, &goneDuring, &plain, &addedAfterAnErasure})
        AwakeProbe::Register(*probe);
    first.UnregisterOnAwake(goneDuring);

    AwakeFromLoadQueue queue(kMemTest);
    queue.AddRegistered(first);
    queue.AddRegistered(goneBefore);
    queue.AddRegistered(goneDuring);
    queue.Add(plain);
    AwakeProbe::Unregister(goneBefore);
    queue.AddRegistered(addedAfterAnErasure);
    queue.AwakeFromLoad(3, false);
    EXPECT_EQ((std::vector<int32_t>{30, 32, 36, 38}), AwokenIDs());

    for (AwakeProbe* probe : {&first, &plain, &addedAfterAnErasure})
        AwakeProbe::Unregister(*probe);
}

TEST_F(AwakeFromLoadQueueTest, ExtractedIdentifiersFollowGroupOrder)
{
    AwakeProbe late(&TypeOf::NovaBehaviour, 20);
    AwakeProbe early(&TypeOf::Animator, 22);
    AwakeFromLoadQueue queue(kMemTest);
    queue.Add(late);
    queue.Add(early);
    dynamic_array<int32_t> ids(kMemTest);
    queue.ExtractInstanceIDs(ids);
    EXPECT_EQ(22, ids[0]);
    EXPECT_EQ(20, ids[1]);
    queue.Clear();
    EXPECT_TRUE(queue.IsEmpty());
}

// Leaves the registry as every destruction does, from its check or its awake.
class EraserProbe : public AwakeProbe
{
public:
    EraserProbe(const TypeRecord* type, int32_t instanceID, int32_t victim, bool inCheck)
        : AwakeProbe(type, instanceID), m_Victim(victim), m_InCheck(inCheck)
    {
    }
    void CheckConsistency() override
    {
        if (m_InCheck)
            Erase();
    }
    void AwakeFromLoad(int32_t mode) override
    {
        AwakeProbe::AwakeFromLoad(mode);
        if (!m_InCheck)
            Erase();
    }

private:
    void Erase() const
    {
        Mutex::AutoLock lock(GetObjectRegistry().GetMutex());
        GetObjectRegistry().Erase(m_Victim);
    }
    int32_t m_Victim;
    bool m_InCheck;
};

// In the order of adding: an object that a check or an earlier awake of the pass destroyed is not
// awoken, the others are, however many objects went before without destroying anything.
TEST_F(AwakeFromLoadQueueTest, AnObjectDestroyedByAnEarlierCheckOrAwakeOfThePassIsSkipped)
{
    for (const bool inCheck : {false, true})
    {
        s_Awoken.clear();
        AwakeProbe first(&TypeOf::Texture2D, 30);
        EraserProbe eraser(&TypeOf::Texture2D, 32, 36, inCheck);
        AwakeProbe mesh(&TypeOf::Mesh, 34);
        AwakeProbe victim(&TypeOf::Mesh, 36);
        AwakeProbe behaviour(&TypeOf::NovaBehaviour, 38);
        AwakeFromLoadQueue queue(kMemTest);
        for (Object* object : {static_cast<Object*>(&first), static_cast<Object*>(&eraser), static_cast<Object*>(&mesh),
                               static_cast<Object*>(&victim), static_cast<Object*>(&behaviour)})
            queue.Add(*object);
        queue.RegisterInstanceIDs();
        queue.AwakeFromLoad(3, inCheck);
        EXPECT_EQ((std::vector<int32_t>{30, 32, 34, 38}), AwokenIDs()) << (inCheck ? "check" : "awake");
        Mutex::AutoLock lock(GetObjectRegistry().GetMutex());
        for (int32_t instanceID : {30, 32, 34, 38})
            GetObjectRegistry().Erase(instanceID);
    }
}
// What the pass skips is decided when it begins: an object that left the registry after the queue
// registered it, but before the pass, is awoken like one that was never registered; one that shares its
// identifier with another registered object is never taken for destroyed.
TEST_F(AwakeFromLoadQueueTest, ThePassTellsDestroyedObjectsFromTheRegistryAsItFindsItWhenItBegins)
{
    for (const bool leavesBeforeThePass : {false, true})
    {
        s_Awoken.clear();
        AwakeProbe holder(&TypeOf::Mesh, 40);
        {
            Mutex::AutoLock lock(GetObjectRegistry().GetMutex());
            holder.RegisterInstanceIDNoLock();
        }
        EraserProbe eraser(&TypeOf::Texture2D, 44, 40, false);
        AwakeProbe left(&TypeOf::Texture2D, 42);
        AwakeProbe sharing(&TypeOf::Mesh, 40);
        AwakeFromLoadQueue queue(kMemTest);
        for (Object* object :
             {static_cast<Object*>(&eraser), static_cast<Object*>(&left), static_cast<Object*>(&sharing)})
            queue.Add(*object);
        queue.RegisterInstanceIDs();
        if (leavesBeforeThePass)
        {
            Mutex::AutoLock lock(GetObjectRegistry().GetMutex());
            GetObjectRegistry().Erase(42);
        }
        queue.AwakeFromLoad(3, false);
        EXPECT_EQ((std::vector<int32_t>{44, 42, 40}), AwokenIDs()) << leavesBeforeThePass;
        Mutex::AutoLock lock(GetObjectRegistry().GetMutex());
        for (int32_t instanceID : {42, 44})
            GetObjectRegistry().Erase(instanceID);
    }
}

// Destroys and frees objects of its own group, from its check or its awake: later ones, itself, or both.
class DestroyerProbe : public AwakeProbe
{
public:
    DestroyerProbe(const TypeRecord* type, int32_t instanceID, std::vector<int32_t> victims, bool inCheck)
        : AwakeProbe(type, instanceID), m_Victims(std::move(victims)), m_InCheck(inCheck)
    {
    }
    void CheckConsistency() override
    {
        if (m_InCheck)
            DestroyVictims();
    }
    void AwakeFromLoad(int32_t mode) override
    {
        AwakeProbe::AwakeFromLoad(mode);
        if (!m_InCheck)
            DestroyVictims();
    }

private:
    void DestroyVictims()
    {
        // Copied first: destroying itself frees the list.
        const std::vector<int32_t> victims = m_Victims;
        for (int32_t victim : victims)
            DestroyObjectByInstanceID(victim);
    }
    std::vector<int32_t> m_Victims;
    bool m_InCheck;
};

// The passes look a few items ahead of the one they are at: groups around those distances, where one
// object's check or awake frees objects further on in the same group or itself, awake every object not
// destroyed before its turn, once, and never touch a freed one (the sanitized build watches that).
TEST_F(AwakeFromLoadQueueTest, ObjectsFreedByACheckOrAwakeOfTheirOwnGroupAreSkippedWhereverTheyStand)
{
    enum Victims
    {
        kItself,
        kAllLater,
        kItselfAndAllLater,
        kTheFourthAndEighthOn,
        kEveryOtherLater,
    };
    constexpr int32_t kFirstID = 5000;
    for (const bool inCheck : {false, true})
    {
        for (size_t count = 0; count <= 10; ++count)
        {
            for (size_t destroyer = 0; destroyer < std::max<size_t>(count, 1); ++destroyer)
            {
                for (const Victims victims :
                     {kItself, kAllLater, kItselfAndAllLater, kTheFourthAndEighthOn, kEveryOtherLater})
                {
                    SCOPED_TRACE(testing::Message() << (inCheck ? "check" : "awake") << ", " << count
                                                    << " objects, destroyer " << destroyer << ", victims " << victims);
                    s_Awoken.clear();
                    const auto idAt = [](size_t index) { return kFirstID + 2 * static_cast<int32_t>(index); };
                    std::vector<int32_t> destroyed;
                    if (victims == kItself || victims == kItselfAndAllLater)
                        destroyed.push_back(idAt(destroyer));
                    for (size_t later = destroyer + 1; later < count; ++later)
                    {
                        const size_t distance = later - destroyer;
                        if (victims == kAllLater || victims == kItselfAndAllLater ||
                            (victims == kTheFourthAndEighthOn && (distance == 4 || distance == 8)) ||
                            (victims == kEveryOtherLater && distance % 2 == 0))
                            destroyed.push_back(idAt(later));
                    }

                    AwakeFromLoadQueue queue(kMemTest);
                    for (size_t index = 0; index < count; ++index)
                    {
                        Object* object =
                            index == destroyer
                                ? static_cast<Object*>(VANTO_NEW(DestroyerProbe, kMemTest)(&TypeOf::Mesh, idAt(index),
                                                                                           destroyed, inCheck))
                                : static_cast<Object*>(VANTO_NEW(AwakeProbe, kMemTest)(&TypeOf::Mesh, idAt(index)));
                        queue.Add(*object);
                    }
                    queue.RegisterInstanceIDs();
                    queue.AwakeFromLoad(3, inCheck);

                    std::vector<int32_t> expected;
                    for (size_t index = 0; index < count; ++index)
                    {
                        const bool gone = std::find(destroyed.begin(), destroyed.end(), idAt(index)) != destroyed.end();
                        // A destroyer that frees itself in its awake has been awoken already.
                        if (!gone || (!inCheck && index == destroyer))
                            expected.push_back(idAt(index));
                    }
                    EXPECT_EQ(expected, AwokenIDs());
                    for (size_t index = 0; index < count; ++index)
                        DestroyObjectByInstanceID(idAt(index));
                }
            }
        }
    }
}
} // namespace
