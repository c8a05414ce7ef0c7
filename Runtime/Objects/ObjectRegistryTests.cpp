/*
 * Exercises identifiers, lookups, callbacks and destruction, mostly on the process-wide registry,
 * with one concrete class that poses as two types. The fixture points copied type records at test
 * factories, and objects obtained through Make are destroyed in TearDown unless the test calls
 * Forget. File loading is played by three hooks over a set of identifiers. The fixture does not
 * reset the identifier counter, so tests compare runtime identifiers with each other and not with
 * fixed values.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <set>
#include <stdexcept>
#include <vector>

#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/ObjectEventList.h"
#include "Runtime/Objects/ObjectRegistry.h"

namespace
{
int s_Destructed = 0;
int s_CleanedUp = 0;

// A concrete class in TextAsset's place in the tree, and one in Shader's, to tell them apart.
TypeRecord s_TextType;
TypeRecord s_ShaderType;

// GetType answers with the record given to the constructor, which must therefore outlive the
// object.
class TestObject : public EditorExtension
{
public:
    TestObject(MemLabelIdentifier label, const TypeRecord* type) : EditorExtension(label), m_Type(type) {}
    ~TestObject() override { ++s_Destructed; }
    const TypeRecord* GetType() const override { return m_Type; }
    void CleanupBeforeDestroy() override
    {
        ++s_CleanedUp;
        // Cleanup runs after the entry is erased and before the identifier is cleared.
        m_FoundDuringCleanup = FindObjectInRegistry(GetInstanceID()) != nullptr;
    }

    // Starts true, so a cleanup that never ran fails the test that expects false.
    bool m_FoundDuringCleanup = true;

private:
    const TypeRecord* m_Type;
};

// The label goes both to the allocator and to the constructor. The two must agree, because the
// object is later freed with the label it keeps.
Object* ProduceText(MemLabelIdentifier label, ObjectCreationMode)
{
    return VANTO_NEW(TestObject, label)(label, &s_TextType);
}

Object* ProduceShader(MemLabelIdentifier label, ObjectCreationMode)
{
    return VANTO_NEW(TestObject, label)(label, &s_ShaderType);
}

// Plays a factory that fails.
Object* ProduceNothing(MemLabelIdentifier, ObjectCreationMode)
{
    return nullptr;
}

class ObjectRegistryTest : public testing::Test
{
protected:
    void SetUp() override
    {
        EnsureAllTypesInitialized();
        // The copy keeps the type indices of the original, so queries for TypeOf::TextAsset also
        // match test objects; only the factory differs.
        s_TextType = TypeOf::TextAsset;
        s_TextType.factory = &ProduceText;
        s_ShaderType = TypeOf::Shader;
        s_ShaderType.factory = &ProduceShader;
        s_Destructed = 0;
        s_CleanedUp = 0;
    }

    void TearDown() override
    {
        // The hooks are still installed here, so persistent objects are unbound as they go. They
        // are emptied afterwards to keep one test's hooks out of the next.
        for (Object* object : m_Created)
            DestroyAndFreeObject(object);
        SetPersistentManagerHooks(PersistentManagerHooks());
    }

    // Identifier 0 asks for the next runtime identifier. A null result is passed on but not
    // recorded.
    Object* Make(const TypeRecord* type, int32_t instanceID = 0, ObjectCreationMode mode = kCreateObjectDefault)
    {
        Object* object = Object::Produce(type, instanceID, kMemTest, mode);
        if (object != nullptr)
            m_Created.push_back(object);
        return object;
    }

    // For objects the test destroys itself.
    void Forget(Object* object) { m_Created.erase(std::find(m_Created.begin(), m_Created.end(), object)); }

    std::vector<Object*> m_Created;
};

TEST_F(ObjectRegistryTest, RuntimeIdentifiersStepDownByTwo)
{
    ObjectRegistry fresh;
    EXPECT_EQ(-10, fresh.GetLowestInstanceID());

    const int32_t first = Make(&s_TextType)->GetInstanceID();
    const int32_t second = Make(&s_TextType)->GetInstanceID();
    const int32_t third = Make(&s_TextType)->GetInstanceID();
    // Earlier tests may have moved the counter, so only the bound, the parity and the steps are
    // certain. Starting from -10, the three would be -12, -14 and -16.
    EXPECT_LE(first, -12);
    EXPECT_EQ(0, first % 2);
    EXPECT_EQ(first - 2, second);
    EXPECT_EQ(first - 4, third);
}

// The counter stops at its last identifier instead of wrapping onto the positive ones of loaded objects.
TEST_F(ObjectRegistryTest, RuntimeIdentifiersRefuseToWrap)
{
    // AllocateNextLowestInstanceID expects its caller to hold this lock.
    Mutex::AutoLock lock(GetObjectRegistry().GetMutex());
    int32_t& lowest = GetObjectRegistry().GetLowestInstanceID();
    const int32_t previous = lowest;
    // Throwing turns a failed assertion into something EXPECT_THROW can catch.
    const AssertHandler handler =
        SetAssertHandler([](const char* condition, const char*, int) { throw std::logic_error(condition); });
    // One step of 2 from the minimum + 4 gives the minimum + 2, the last identifier handed out.
    // The next step is refused and must leave the counter where it is.
    lowest = std::numeric_limits<int32_t>::min() + 4;
    EXPECT_EQ(std::numeric_limits<int32_t>::min() + 2, Object::AllocateNextLowestInstanceID());
    EXPECT_THROW(Object::AllocateNextLowestInstanceID(), std::logic_error);
    EXPECT_EQ(std::numeric_limits<int32_t>::min() + 2, lowest);
    // Handler and counter are both process-wide; left as they are, later tests could get no
    // runtime identifiers.
    SetAssertHandler(handler);
    lowest = previous;
}

TEST_F(ObjectRegistryTest, AFilledAndEmptiedRegistryKeepsItsBuckets)
{
    ObjectRegistry fresh;
    ObjectRegistry::Table& table = fresh.GetTable();
    ASSERT_EQ(ObjectRegistry::kInitialBucketCount, table.GetBucketCount());

    // A scene's worth of objects comes and goes; the table is neither shrunk nor rebuilt smaller.
    Object* const placeholder = reinterpret_cast<Object*>(alignof(Object));
    // Round 0 uses -12 to -60010, round 1 -60012 to -120010 and round 2 -120012 to -180010, so no
    // key comes back. The placeholder is only stored, never dereferenced.
    for (int32_t round = 0; round < 3; ++round)
    {
        for (int32_t id = 2; id <= 60000; id += 2)
            table.Insert(-id - 10 - round * 60000, placeholder);
        // Goes through the registry and not the table, since only that path counts erasures.
        for (int32_t id = 2; id <= 60000; id += 2)
            fresh.Erase(-id - 10 - round * 60000);
        // An insertion after the mass erasure gives the table an occasion to rebuild. Keys 1, 2
        // and 3 stay, hence the final size of 3.
        table.Insert(round + 1, placeholder);
        EXPECT_EQ(ObjectRegistry::kInitialBucketCount, table.GetBucketCount()) << "round " << round;
    }
    EXPECT_EQ(3u, table.Size());
    // Three rounds of 30000 even steps each.
    EXPECT_EQ(90000u, fresh.GetErasureCount());
}

TEST_F(ObjectRegistryTest, ProduceModes)
{
    // Loading threads produce without registering; the persistence manager registers later.
    Object* loaded = Make(&s_TextType, 5, kCreateObjectFromNonMainThread);
    ASSERT_NE(nullptr, loaded);
    EXPECT_EQ(5, loaded->GetInstanceID());
    EXPECT_EQ(nullptr, FindObjectInRegistry(5));
    EXPECT_EQ(nullptr, InstanceIDToObjectThreadSafe(5, true));
    // The type is cached even in this mode, so IsDerivedFrom already works before registration.
    EXPECT_EQ(TypeOf::TextAsset.runtimeTypeIndex, loaded->GetCachedTypeIndex());
    loaded->RegisterInstanceID();
    EXPECT_EQ(loaded, FindObjectInRegistry(5));

    Object* given = Make(&s_TextType, 7, kCreateObjectDefault);
    EXPECT_EQ(given, InstanceIDToObjectThreadSafe(7, true));

    // The no-lock mode relies on this hold. Identifier 0 still yields a runtime one, while 9 is
    // kept as given.
    LockObjectRegistry();
    Object* underLock = Make(&s_TextType, 0, kCreateObjectDefaultNoLock);
    Object* givenUnderLock = Make(&s_TextType, 9, kCreateObjectDefaultNoLock);
    UnlockObjectRegistry();
    ASSERT_NE(nullptr, underLock);
    EXPECT_LT(underLock->GetInstanceID(), 0);
    EXPECT_EQ(underLock, FindObjectInRegistry(underLock->GetInstanceID()));
    EXPECT_EQ(givenUnderLock, FindObjectInRegistry(9));

    EXPECT_EQ(nullptr, Make(nullptr));
    // Abstract types are refused just like a null type.
    EXPECT_EQ(nullptr, Make(&TypeOf::Object));
    EXPECT_EQ(nullptr, Make(&TypeOf::NamedObject));
    // A local record is enough, because this factory makes no object that could keep a pointer to
    // it.
    TypeRecord failing = s_TextType;
    failing.factory = &ProduceNothing;
    EXPECT_EQ(nullptr, Make(&failing, 11));
    // A failed factory must leave no entry under the requested identifier.
    EXPECT_EQ(nullptr, FindObjectInRegistry(11));
}

TEST_F(ObjectRegistryTest, LookupsOfUnknownIdentifiersGiveNull)
{
    // 0 returns early, and -1 and -2 are the table's marker keys. -3 is odd, so the counter never
    // hands it out, and -99998 would take 49994 allocations from -10. 12345 could be loaded, but
    // no loader is installed.
    for (int32_t id : {0, -1, -2, -3, 12345, -99998})
    {
        EXPECT_EQ(nullptr, InstanceIDToObjectThreadSafe(id, false)) << id;
        EXPECT_EQ(nullptr, InstanceIDToObjectThreadSafe(id, true)) << id;
        EXPECT_FALSE(IsObjectAvailable(id)) << id;
    }
}

TEST_F(ObjectRegistryTest, FindObjectsOfTypeSortsByIdentifier)
{
    Make(&s_TextType, 8);
    Make(&s_TextType, -14);
    Make(&s_ShaderType, 6);
    Make(&s_TextType, 3);
    Make(&s_TextType, -20);

    dynamic_array<Object*> objects(kMemTest);
    Object::FindObjectsOfType(&TypeOf::TextAsset, objects, true);
    std::vector<int32_t> ids;
    for (Object* object : objects)
        ids.push_back(object->GetInstanceID());
    // The shader under 6 is missing, and the rest are in numeric order, not in order of creation.
    EXPECT_EQ((std::vector<int32_t>{-20, -14, 3, 8}), ids);

    // Both test types descend from NamedObject, so 6 now appears as well.
    dynamic_array<int32_t> derived(kMemTest);
    Object::FindAllObjectInstanceIDsOfType(&TypeOf::NamedObject, derived, true);
    EXPECT_EQ((std::vector<int32_t>{-20, -14, 3, 6, 8}), std::vector<int32_t>(derived.begin(), derived.end()));

    dynamic_array<Object*> none(kMemTest);
    // Neither a null type nor a type without live objects adds anything.
    Object::FindObjectsOfType(nullptr, none, true);
    Object::FindObjectsOfType(&TypeOf::Transform, none, true);
    EXPECT_TRUE(none.empty());
}

// User data for OnDestroyEvent. The kind starts at -1, which differs from the destroy event, so a
// callback that never ran shows up.
struct DestroyProbe
{
    Object* object;
    int32_t instanceID;
    int calls = 0;
    bool foundWhileDestroying = false;
    int32_t kind = -1;
};

void OnDestroyEvent(void* userData, Object* object, int32_t kind)
{
    DestroyProbe* probe = static_cast<DestroyProbe*>(userData);
    ++probe->calls;
    probe->kind = kind;
    // Checks both that the right object was passed and that its identifier still leads to it.
    probe->foundWhileDestroying = object == probe->object && FindObjectInRegistry(probe->instanceID) == object;
}

TEST_F(ObjectRegistryTest, DestroyRaisesEventsWhileTheObjectIsStillFindable)
{
    TestObject* object = static_cast<TestObject*>(Make(&s_TextType));
    // Taken off the list first, or TearDown would destroy it a second time.
    Forget(object);
    const int32_t id = object->GetInstanceID();
    DestroyProbe first{object, id};
    DestroyProbe second{object, id};
    ObjectEventList::AddEvent(object->GetEventList(), &OnDestroyEvent, &first);
    ObjectEventList::AddEvent(object->GetEventList(), &OnDestroyEvent, &second);

    DestroyAndFreeObject(object);
    for (const DestroyProbe* probe : {&first, &second})
    {
        EXPECT_EQ(1, probe->calls);
        EXPECT_EQ(kObjectEventDestroy, probe->kind);
        EXPECT_TRUE(probe->foundWhileDestroying);
    }
    EXPECT_EQ(1, s_CleanedUp);
    EXPECT_EQ(1, s_Destructed);
    // With no loader installed, even the lookup that may load has nowhere else to find it.
    EXPECT_EQ(nullptr, InstanceIDToObjectThreadSafe(id, false));
}

TEST_F(ObjectRegistryTest, CleanupRunsAfterTheEntryIsErased)
{
    TestObject* object = static_cast<TestObject*>(Make(&s_TextType));
    Forget(object);
    // Saved now, because the preparation sets the object's own identifier to 0.
    const int32_t id = object->GetInstanceID();
    // DeleteObjectInternal runs the same two halves back to back; calling them separately leaves
    // the object readable in between.
    Object::PrepareForDestruction(object);
    EXPECT_FALSE(object->m_FoundDuringCleanup);
    EXPECT_EQ(0, object->GetInstanceID());
    EXPECT_EQ(nullptr, FindObjectInRegistry(id));
    DeleteUnregisteredObject(object);
    EXPECT_EQ(1, s_Destructed);
}

struct ListProbe
{
    // Points at the object's own head pointer, since removing the first node has to rewrite it.
    ObjectEventNode** head;
    std::vector<int>* calls;
    int name;
    std::vector<ListProbe*> removes; // removed when this callback runs
};

void OnListEvent(void* userData, Object*, int32_t)
{
    ListProbe* probe = static_cast<ListProbe*>(userData);
    probe->calls->push_back(probe->name);
    // Runs inside the walk, whose extra count keeps the unlinked nodes allocated until it has
    // passed them.
    for (ListProbe* removed : probe->removes)
        ObjectEventList::RemoveEvent(*removed->head, &OnListEvent, removed);
}

TEST_F(ObjectRegistryTest, CallbacksMayRemoveThemselvesAndOthersDuringTheWalk)
{
    Object* object = Make(&s_TextType);
    ObjectEventNode*& head = object->GetEventList();
    std::vector<int> calls;
    ListProbe a{&head, &calls, 1, {}};
    ListProbe b{&head, &calls, 2, {}};
    ListProbe c{&head, &calls, 3, {}};
    ListProbe d{&head, &calls, 4, {}};
    // Newest first: the walk meets d, c, b, a.
    for (ListProbe* probe : {&a, &b, &c, &d})
        ObjectEventList::AddEvent(head, &OnListEvent, probe);
    // d unlinks itself from the head. c then unlinks a and b before the walk reaches them, so only
    // 4 and 3 are recorded.
    d.removes = {&d};
    c.removes = {&a, &b};

    ObjectEventList::InvokeEvents(object, 7);
    EXPECT_EQ((std::vector<int>{4, 3}), calls);
    EXPECT_FALSE(ObjectEventList::HasEvent(head, &OnListEvent, &d));
    EXPECT_TRUE(ObjectEventList::HasEvent(head, &OnListEvent, &c));

    calls.clear();
    // c is the sole node left, and without removals the second walk must find it still registered.
    c.removes.clear();
    ObjectEventList::InvokeEvents(object, 7);
    EXPECT_EQ((std::vector<int>{3}), calls);

    // Removing an unknown pair does nothing.
    ObjectEventList::RemoveEvent(head, &OnListEvent, &a);
    EXPECT_TRUE(ObjectEventList::HasEvent(head, &OnListEvent, &c));
    ObjectEventList::RemoveEvent(head, &OnListEvent, &c);
    // Removing the last node leaves a null head, which is the empty list.
    EXPECT_EQ(nullptr, head);
}

// Stands in for the persistence manager: identifiers bound to a "file" are reloaded on request.
std::set<int32_t> s_InFile;
// Pairs of identifier and mode, in the order of the calls.
std::vector<std::pair<int32_t, int32_t>> s_Unbound;

// The default mode registers the object, so the next lookup finds it in the table and does not
// come here. The persistent flag is what makes DestroyAndFreeObject unbind it later.
Object* ReloadFromFile(int32_t instanceID)
{
    if (s_InFile.count(instanceID) == 0)
        return nullptr;
    Object* object = Object::Produce(&s_TextType, instanceID, kMemTest, kCreateObjectDefault);
    object->SetIsPersistent(true);
    return object;
}

void Unbind(int32_t instanceID, int32_t mode)
{
    s_InFile.erase(instanceID);
    s_Unbound.emplace_back(instanceID, mode);
}

bool InFile(int32_t instanceID)
{
    return s_InFile.count(instanceID) != 0;
}

TEST_F(ObjectRegistryTest, PersistentObjectsAreUnboundOrReloaded)
{
    PersistentManagerHooks hooks;
    hooks.readAndActivateObject = &ReloadFromFile;
    hooks.makeObjectUnpersistent = &Unbind;
    hooks.isObjectAvailable = &InFile;
    SetPersistentManagerHooks(hooks);
    s_InFile = {40, 42};
    s_Unbound.clear();

    EXPECT_TRUE(IsObjectAvailable(40));
    Object* loaded = InstanceIDToObjectThreadSafe(40, false);
    ASSERT_NE(nullptr, loaded);
    EXPECT_EQ(loaded, FindObjectInRegistry(40));

    // Deleting without unbinding leaves the file binding: the identifier reloads.
    LockObjectRegistry();
    DeleteObjectInternal(loaded);
    UnlockObjectRegistry();
    EXPECT_EQ(nullptr, FindObjectInRegistry(40));
    Object* reloaded = InstanceIDToObjectThreadSafe(40, false);
    ASSERT_NE(nullptr, reloaded);
    EXPECT_TRUE(reloaded->IsPersistent());

    DestroyAndFreeObject(reloaded);
    // A single entry shows that the earlier delete did not unbind; mode 1 comes from destroying
    // through the object.
    EXPECT_EQ((std::vector<std::pair<int32_t, int32_t>>{{40, 1}}), s_Unbound);
    // The binding is gone from the set, so the loader now answers null.
    EXPECT_EQ(nullptr, InstanceIDToObjectThreadSafe(40, false));

    Object* other = InstanceIDToObjectThreadSafe(42, false);
    ASSERT_NE(nullptr, other);
    DestroyObjectByInstanceID(42);
    // Destroying by identifier reports mode 0.
    EXPECT_EQ(0, s_Unbound.back().second);
    EXPECT_EQ(nullptr, InstanceIDToObjectThreadSafe(42, false));
    // A loader is installed, yet neither value gets as far as calling it.
    EXPECT_EQ(nullptr, GetObjectFromPersistentManager(0));
    EXPECT_EQ(nullptr, GetObjectFromPersistentManager(-12));
}

TEST_F(ObjectRegistryTest, ClearLoadedInstanceIDsZeroesRegisteredOnes)
{
    Object* object = Make(&s_TextType, 50);
    ASSERT_NE(nullptr, object);
    // One registered, one unknown positive, one already 0 and one unknown negative identifier. The
    // third stays 0 either way, so it is not checked below.
    int32_t ids[] = {50, 51, 0, -7};
    LockObjectRegistry();
    ClearLoadedInstanceIDs(ids, 4);
    UnlockObjectRegistry();
    EXPECT_EQ(0, ids[0]);
    EXPECT_EQ(51, ids[1]);
    EXPECT_EQ(-7, ids[3]);
}

TEST_F(ObjectRegistryTest, BitFieldAndIdentifierOffset)
{
    Object* object = Make(&s_TextType);
    EXPECT_EQ(kMemTest, object->GetMemoryLabel());
    EXPECT_EQ(0u, object->GetHideFlags());
    // Eight bits go into a field of seven, bits 13 to 19. The eighth would land on bit 20, the
    // persistent flag, which must still be clear afterwards.
    object->SetHideFlags(0xFF);
    EXPECT_EQ(0x7Fu, object->GetHideFlags());
    EXPECT_FALSE(object->IsPersistent());
    object->SetIsPersistent(true);
    EXPECT_TRUE(object->IsPersistent());
    object->SetIsPersistent(false);
    // Changing the flags must leave the label in the low 11 bits untouched.
    EXPECT_EQ(kMemTest, object->GetMemoryLabel());
    EXPECT_STREQ("TextAsset", object->GetClassName());
    EXPECT_TRUE(object->IsDerivedFrom(&TypeOf::NamedObject));
    EXPECT_FALSE(object->IsDerivedFrom(&TypeOf::Component));

    int32_t read;
    // Reads the raw bytes at the offset, the way the scripting bridge finds the identifier.
    std::memcpy(&read, reinterpret_cast<const char*>(object) + Object::GetInstanceIDOffset(), sizeof(read));
    EXPECT_EQ(object->GetInstanceID(), read);
}

TEST_F(ObjectRegistryTest, ClassQueries)
{
    EXPECT_STREQ("Transform", GetClassNameByClassID(4));
    EXPECT_STREQ("", GetClassNameByClassID(9998));
    EXPECT_EQ(1, FindClassIDByName("GameObject"));
    // The lookup is case-sensitive, so this spelling is unknown and gives -1.
    EXPECT_EQ(-1, FindClassIDByName("gameobject"));
    // Equal addresses show that the lookup returns the TypeOf record itself and not a copy.
    EXPECT_EQ(&TypeOf::Camera, GetTypeByClassID(20));
}

TEST_F(ObjectRegistryTest, ImmediateDestructionSwitchReturnsThePreviousValue)
{
    const int32_t original = GetDisableImmediateDestruction();
    // From an original 0 the calls return 0, 8 and 8, and the last one puts 0 back, as the value
    // is shared by the whole process.
    EXPECT_EQ(original, SetDisableImmediateDestruction(original | 8));
    EXPECT_EQ(original | 8, GetDisableImmediateDestruction());
    EXPECT_EQ(original | 8, SetDisableImmediateDestruction(original));
    EXPECT_TRUE(IsWorldPlaying());
}
} // namespace
