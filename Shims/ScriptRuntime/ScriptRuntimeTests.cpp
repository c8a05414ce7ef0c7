/*
 * Exercises a runtime that presents C++ classes as managed types with metadata, boxing,
 * invocation, collections and garbage collection. A small set of game classes is declared first,
 * then described to the runtime through registration macros that name an assembly, a namespace and
 * a class. The tests look those classes up by name and check that offsets, calls and results agree
 * with the real C++ objects. All tests share one process, so the heap, the registered internal
 * calls, Player::s_Leader and the finaliser counters carry over from one to the next. Tests that
 * count finalised objects therefore collect first, zero the counter and only then create their own
 * objects.
 */
#include <gtest/gtest.h>

#include <pthread.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "Runtime/Core/Memory/SanitizerBuild.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

#if defined(VANTO_ADDRESS_SANITIZER)
// References held only in fake stack frames would be invisible to the collector.
extern "C" const char* __asan_default_options()
{
    // Address sanitizer calls this function for its default options as it starts up. With this
    // option off, locals stay in the real stack frames, which are the ones a stack scan reads.
    return "detect_stack_use_after_return=0";
}
#endif

using namespace scriptrt;

namespace testgame
{
// Three floats with no managed base, so the plain value is 12 bytes and has no header. The header
// appears only when the value is boxed, which is why y lies at 4 in the struct but at 16 + 4 = 20
// in the box.
struct Vector3
{
    SCRIPTRT_MANAGED_CLASS(Vector3)
    float x = 0;
    float y = 0;
    float z = 0;
};

// The int16_t base is what makes an array element of this enum 2 bytes wide. No enumerator is
// zero, so freshly zeroed storage holds neither Red nor Blue.
enum class Team : int16_t
{
    Red = 1,
    Blue = 2,
};
} // namespace testgame
SCRIPTRT_ENUM_CLASS_OF(testgame::Team)

namespace testgame
{
// Counts the Finalize calls of every EngineObjectBase, whichever test made the object. It is
// atomic, like the flag below, because the tests have to notice a finaliser that runs on another
// thread.
std::atomic<int> g_Finalized{0};
std::atomic<bool> g_FinalizedOffMain{false};
// Written by the fixture's SetUp on the thread that runs the tests. Finalize compares against it,
// so it has to be set before a finaliser runs.
pthread_t g_MainThread;

class SerializeField : public ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(SerializeField)
};

// Stands for VantoEngine.Object: the native pointer right after the header.
class EngineObjectBase : public ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(EngineObjectBase)
public:
    void* cachedPtr = nullptr;
    // Touches nothing but the two globals and reads no managed reference, so it doesn't matter in
    // which order dead objects are finalised. Player and Boss don't override it and are counted
    // here too.
    void Finalize() override
    {
        if (!pthread_equal(pthread_self(), g_MainThread))
            g_FinalizedOffMain = true;
        ++g_Finalized;
    }
};

// Has one field for each kind the layout and liveness tests look at: a number, a string, an array,
// an embedded struct, an enum and a reference to its own class. Adding or reordering members moves
// the offsets, which the layout test reads from a live object, so only the registration below has
// to follow.
class Player : public EngineObjectBase
{
    SCRIPTRT_MANAGED_CLASS(Player)
public:
    int32_t health = 100;
    String* name = nullptr;
    TypedArray<int32_t>* scores = nullptr;
    Vector3 position;
    Team team = Team::Red;
    Player* buddy = nullptr;
    // A root for the collector and for the liveness walk from statics. The tests that set it put
    // it back to null, otherwise its object and everything reached through buddy would stay alive
    // into later tests.
    static Player* s_Leader;

    virtual int32_t GetHealth() { return health; }
    // Subtracts before it checks, so a call that raises still leaves the health lowered: 5 minus
    // 10 stores -5 and then raises. A second call lowers it further and raises again, which the
    // exception test uses. A health of exactly 0 doesn't raise.
    void TakeDamage(int32_t amount)
    {
        health -= amount;
        if (health < 0)
            RaiseCoreException("InvalidOperationException", "%s is already dead", StringToUTF8(name).c_str());
    }
    void ThrowNative() { throw std::runtime_error("native failure"); }
    Vector3 GetPosition() { return position; }
    static int32_t Twice(int32_t value) { return value * 2; }
    void Follow(Player* leader) { buddy = leader; }

    // Derives from ManagedObject directly and not from EngineObjectBase. The liveness test needs
    // such a class: an object the walk passes through but must not report.
    class Stats : public ManagedObject
    {
        SCRIPTRT_MANAGED_CLASS(Stats)
    public:
        int32_t kills = 0;
    };
};
Player* Player::s_Leader = nullptr;

class Boss : public Player
{
    SCRIPTRT_MANAGED_CLASS(Boss)
public:
    // The factor of ten shows which implementation ran: with a health of 3 this returns 30, while
    // Player's version would return 3.
    int32_t GetHealth() override { return health * 10; }
};
} // namespace testgame

using testgame::Boss;
using testgame::EngineObjectBase;
using testgame::Player;
using testgame::Team;
using testgame::Vector3;

SCRIPTRT_VALUE_TYPE(Vector3, "VantoEngine.dll", "VantoEngine", "Vector3")
{
    c.AddField("x", &Vector3::x);
    c.AddField("y", &Vector3::y);
    c.AddField("z", &Vector3::z);
}

SCRIPTRT_ENUM(testgame::Team, Team, "Game.dll", "Game", "Team")
{
    // The numbers are written out by hand and have to match the enumerators of testgame::Team.
    c.EnumValue("Red", 1);
    c.EnumValue("Blue", 2);
}

using testgame::SerializeField;
SCRIPTRT_CLASS(SerializeField, "VantoEngine.dll", "VantoEngine", "SerializeField", ManagedObject) {}

SCRIPTRT_CLASS(EngineObjectBase, "VantoEngine.dll", "VantoEngine", "Object", ManagedObject)
{
    c.AddField("m_CachedPtr", &EngineObjectBase::cachedPtr, kFieldPrivate);
    // The finaliser is registered on the base class only. The collection tests allocate Player
    // objects and expect them to be counted, so they rely on derived classes inheriting it.
    c.Finalizer();
}

SCRIPTRT_CLASS(Player, "Game.dll", "Game", "Player", EngineObjectBase)
{
    c.AddField("health", &Player::health);
    // AddField returns the field's record, so the attribute can be attached in the same statement.
    // FieldHasAttribute is later expected to find it on name and not on health.
    c.AddField("name", &Player::name, kFieldPrivate).attributes.push_back(SerializeField::StaticClass());
    c.AddField("scores", &Player::scores);
    c.AddField("position", &Player::position);
    c.AddField("team", &Player::team);
    c.AddField("buddy", &Player::buddy);
    c.AddStaticField("s_Leader", &Player::s_Leader);
    // The virtual flag goes with an entry in each class that has its own version: Boss registers
    // GetHealth again with the same flags. ObjectGetVirtualMethod can then lead from Player's
    // method to the one of Boss.
    c.AddMethod<&Player::GetHealth>("GetHealth", kMethodPublic | kMethodVirtual);
    c.AddMethod<&Player::TakeDamage>("TakeDamage");
    c.AddMethod<&Player::ThrowNative>("ThrowNative");
    c.AddMethod<&Player::GetPosition>("GetPosition");
    c.AddMethod<&Player::Twice>("Twice");
    c.AddMethod<&Player::Follow>("Follow");
    // The signature spells out the player as an ordinary first parameter. The method is therefore
    // looked up with two arguments and invoked with a null receiver and the player in the first
    // argument slot. No function is bound here; one has to be added under the quoted name before
    // the first call.
    c.AddInternalCall<int32_t (*)(Player*, int32_t)>("AddHealth", "Game.Player::AddHealth(int)");
    // Nothing in these tests registers a function under this name. Invoking it has to raise
    // MissingMethodException with the quoted signature as its message.
    c.AddInternalCall<int32_t (*)()>("Missing", "Game.Player::Missing()", kMethodPublic | kMethodStatic);
    c.Interface(IDisposable::StaticClass());
    // Puts Stats into the nestedTypes of Player. That list is how it is reached, since a lookup of
    // Stats by namespace and name is expected to fail.
    c.Nested(Player::Stats::StaticClass());
}

using PlayerStats = Player::Stats;
// The alias above gives the macro a plain identifier in place of Player::Stats. The outer class
// takes the position that the namespace has in the other registrations.
SCRIPTRT_NESTED_CLASS(PlayerStats, "Game.dll", Player, "Stats", ManagedObject)
{
    c.AddField("kills", &Player::Stats::kills);
}

SCRIPTRT_CLASS(Boss, "Game.dll", "Game", "Boss", Player)
{
    c.AddMethod<&Boss::GetHealth>("GetHealth", kMethodPublic | kMethodVirtual);
}

namespace
{
class ScriptRuntime : public testing::Test
{
protected:
    // Runs before each test, so Initialize is called many times in one process and has to accept
    // that. It doesn't give a test a fresh heap: objects left by earlier tests may still be
    // waiting for collection.
    void SetUp() override
    {
        testgame::g_MainThread = pthread_self();
        Initialize();
    }
};

// Copies the bytes out of the box, so the result stays valid whatever becomes of the object.
// Nothing here compares T with the boxed class: the caller has to name the right type, and T must
// be one that can be copied byte by byte.
template <class T> T Unbox(ManagedObject* boxed)
{
    T value;
    std::memcpy(&value, ObjectUnbox(boxed), sizeof(T));
    return value;
}

// Makes two managed objects, the player and its name. During the second allocation the player is
// held only by the local variable, so this depends on the collector finding references in the
// stack and registers. Only the player adds to the finaliser count.
Player* NewPlayer(const char* name, int32_t health)
{
    auto* player = static_cast<Player*>(ObjectNew(Player::StaticClass()));
    player->name = StringNew(name);
    player->health = health;
    return player;
}

// The member has to lie inside the object. An address before it would give a negative difference,
// which turns into a huge size_t and not into an error.
size_t OffsetIn(const void* object, const void* member)
{
    return static_cast<size_t>(static_cast<const uint8_t*>(member) - static_cast<const uint8_t*>(object));
}

TEST_F(ScriptRuntime, CoreLibraryHasEveryClassAndMemberTheEngineLooksUp)
{
    Image* core = OpenAssembly("mscorlib.dll");
    ASSERT_NE(core, nullptr);
    EXPECT_EQ(core, GetCoreLibraryImage());
    // EXPECT lets the loop go on after a miss, so one run names every class that can't be found.
    // The generic definitions further down use ASSERT because list is dereferenced right after.
    for (const char* name : {"Enum",
                             "Object",
                             "IntPtr",
                             "UInt16",
                             "UInt32",
                             "UInt64",
                             "Int16",
                             "Int32",
                             "Int64",
                             "Boolean",
                             "MulticastDelegate",
                             "DateTime",
                             "SByte",
                             "Byte",
                             "Char",
                             "String",
                             "Single",
                             "Double",
                             "Array",
                             "Type",
                             "IDisposable",
                             "Exception",
                             "IndexOutOfRangeException",
                             "NullReferenceException",
                             "ArgumentException",
                             "ArgumentNullException",
                             "InvalidOperationException",
                             "InvalidCastException",
                             "MissingMethodException"})
        EXPECT_NE(ClassFromName(core, "System", name), nullptr) << name;
    for (const char* name : {"IEnumerator", "Hashtable", "ArrayList", "IDictionary", "IList"})
        EXPECT_NE(ClassFromName(core, "System.Collections", name), nullptr) << name;
    Class* list = ClassFromName(core, "System.Collections.Generic", "List`1");
    Class* dictionary = ClassFromName(core, "System.Collections.Generic", "Dictionary`2");
    ASSERT_NE(list, nullptr);
    ASSERT_NE(dictionary, nullptr);
    EXPECT_EQ(list->kind, ClassKind::GenericDefinition);

    Class* enumerator = ClassFromName(core, "System.Collections", "IEnumerator");
    // An argument count of -1 doesn't restrict the lookup by parameters: it finds the same
    // MoveNext and get_Current that the collection test asks for with a count of 0.
    EXPECT_NE(ClassGetMethodFromName(enumerator, "MoveNext", -1), nullptr);
    EXPECT_NE(ClassGetMethodFromName(enumerator, "get_Current", -1), nullptr);
    EXPECT_NE(ClassGetMethodFromName(ClassFromName(core, "System", "IDisposable"), "Dispose", -1), nullptr);
    EXPECT_NE(ClassGetMethodFromName(ClassFromName(core, "System.Collections", "ArrayList"), "Add", 1), nullptr);
    EXPECT_NE(ClassGetMethodFromName(ClassFromName(core, "System.Collections", "Hashtable"), "Add", 2), nullptr);
    Class* dateTime = ClassFromName(core, "System", "DateTime");
    EXPECT_NE(ClassGetMethodFromName(dateTime, ".ctor", 1), nullptr);
    EXPECT_NE(ClassGetMethodFromName(dateTime, "get_Ticks", 0), nullptr);
    EXPECT_NE(ClassGetMethodFromName(dateTime, "ToUniversalTime", 0), nullptr);
    // The last argument decides whether implemented interfaces count as bases. The ArrayList and
    // IList pair below is asked both ways and has to change from true to false.
    EXPECT_TRUE(ClassIsSubclassOf(ClassFromName(core, "System.Collections", "Hashtable"),
                                  ClassFromName(core, "System.Collections", "IDictionary"), true));
    EXPECT_TRUE(ClassIsSubclassOf(ClassFromName(core, "System.Collections", "ArrayList"),
                                  ClassFromName(core, "System.Collections", "IList"), true));
    EXPECT_FALSE(ClassIsSubclassOf(ClassFromName(core, "System.Collections", "ArrayList"),
                                   ClassFromName(core, "System.Collections", "IList"), false));
    // Every class has its System.Type object, and it leads back to the class.
    ManagedObject* type = TypeGetSystemType(ClassGetType(Player::StaticClass()));
    ASSERT_NE(type, nullptr);
    // Asking twice has to return the same object, not an equal one, so type objects can be
    // compared by pointer.
    EXPECT_EQ(type, TypeGetSystemType(ClassGetType(Player::StaticClass())));
    EXPECT_EQ(ClassFromSystemType(type), Player::StaticClass());
    EXPECT_EQ(ClassFromSystemType(nullptr), nullptr);
}

TEST_F(ScriptRuntime, RegisteredClassesAreFoundByAssemblyNamespaceAndName)
{
    Image* game = OpenAssembly("Game.dll");
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(OpenAssembly("Nothing.dll"), nullptr);
    Class* player = ClassFromName(game, "Game", "Player");
    ASSERT_EQ(player, Player::StaticClass());
    EXPECT_EQ(ClassFromName(game, "Game", "Stats"), nullptr); // nested: only through its outer class
    // The size is asserted first because the following lines index element 0, and a failed EXPECT
    // would carry on into an empty vector.
    ASSERT_EQ(player->nestedTypes.size(), 1u);
    EXPECT_EQ(player->nestedTypes[0]->name, "Stats");
    EXPECT_EQ(player->nestedTypes[0]->declaringType, player);
    EXPECT_EQ(player->parent, EngineObjectBase::StaticClass());
    EXPECT_TRUE(ClassIsSubclassOf(Boss::StaticClass(), player, false));
    EXPECT_TRUE(ClassIsSubclassOf(player, IDisposable::StaticClass(), true));
    EXPECT_FALSE(ClassIsSubclassOf(player, IDisposable::StaticClass(), false));
    EXPECT_TRUE(FieldHasAttribute(ClassGetFieldFromName(player, "name"), SerializeField::StaticClass()));
    EXPECT_FALSE(FieldHasAttribute(ClassGetFieldFromName(player, "health"), SerializeField::StaticClass()));
    EXPECT_NE(ClassGetFieldFromName(Boss::StaticClass(), "m_CachedPtr"), nullptr); // bases searched

    Class* team = ClassFor<Team>();
    EXPECT_EQ(team->kind, ClassKind::Enum);
    // The enum reports the class of its C++ underlying type, int16_t, and its array elements take
    // that type's 2 bytes.
    EXPECT_EQ(ClassEnumBaseType(team)->klass, ClassFor<int16_t>());
    EXPECT_EQ(ClassArrayElementSize(team), 2u);

    // TypeGetName hands over text that the caller must release with FreeText. The first text is
    // released before the variable is reused for the second. A nested class is joined to its outer
    // class by a slash, and generic arguments follow in angle brackets with their full names.
    char* name = TypeGetName(ClassGetType(player->nestedTypes[0]));
    EXPECT_STREQ(name, "Game.Player/Stats");
    FreeText(name);
    name = TypeGetName(ClassGetType(ClassFor<List<int32_t>*>()));
    EXPECT_STREQ(name, "System.Collections.Generic.List`1<System.Int32>");
    FreeText(name);
}

TEST_F(ScriptRuntime, FieldOffsetsAreTheRealOnesHeaderIncluded)
{
    Player* player = NewPlayer("a", 1);
    Class* klass = Player::StaticClass();
    EXPECT_EQ(ClassGetFieldFromName(klass, "m_CachedPtr")->offset, 16u);
    EXPECT_EQ(OffsetIn(player, &player->cachedPtr), 16u);
    // The expected offsets come from the addresses inside a live object and not from constants, so
    // they include whatever padding the compiler puts between members. Only m_CachedPtr is pinned
    // to a fixed number.
    const struct
    {
        const char* name;
        const void* address;
    } fields[] = {{"health", &player->health},     {"name", &player->name}, {"scores", &player->scores},
                  {"position", &player->position}, {"team", &player->team}, {"buddy", &player->buddy}};
    for (const auto& field : fields)
        EXPECT_EQ(ClassGetFieldFromName(klass, field.name)->offset, OffsetIn(player, field.address)) << field.name;
    // The registered instance size includes the header, because sizeof(Player) covers the
    // ManagedObject base as well.
    EXPECT_EQ(klass->instanceSize, sizeof(Player));

    // Value types count from the boxed value, after the 16-byte header.
    Vector3 value{1, 2, 3};
    ManagedObject* boxed = ValueBox(Vector3::StaticClass(), &value);
    EXPECT_EQ(ObjectUnbox(boxed), reinterpret_cast<uint8_t*>(boxed) + 16);
    EXPECT_EQ(ClassGetFieldFromName(Vector3::StaticClass(), "y")->offset, 20u);
    EXPECT_EQ(ClassArrayElementSize(Vector3::StaticClass()), 12u);
    // Reads y through the reported offset, as code that knows only the metadata would. Byte 20 of
    // the box has to hold the second float of {1, 2, 3}.
    float y;
    std::memcpy(&y, reinterpret_cast<uint8_t*>(boxed) + 20, sizeof(y));
    EXPECT_EQ(y, 2.0f);

    // Strings: length at 16, units inline from 20. Arrays: length at 24, elements from 32.
    String* string = StringNew("hey");
    // The length counts UTF-16 units, so "hey" stores 3. The raw read pins both its position and
    // its 32-bit width.
    EXPECT_EQ(*reinterpret_cast<int32_t*>(reinterpret_cast<uint8_t*>(string) + 16), 3);
    EXPECT_EQ(OffsetIn(string, string->Chars()), 20u);
    Array* array = ArrayNew(ClassFor<int64_t>(), 5);
    EXPECT_EQ(*reinterpret_cast<uint64_t*>(reinterpret_cast<uint8_t*>(array) + 24), 5u);
    // Element 3 of an array of 8-byte values starts at 32 + 3 * 8 = 56 bytes from the start of the
    // object.
    EXPECT_EQ(OffsetIn(array, &array->At<int64_t>(3)), 32u + 3 * 8);

    // List`1: the items array is its second field, the 32-bit count right after it.
    List<int32_t>* list = List<int32_t>::New();
    // One element is added so that the raw read of the count further down expects 1. A zero would
    // also be found in memory that was never written.
    list->Add(7);
    Class* listClass = ObjectGetClass(list);
    ASSERT_GE(listClass->fields.size(), 3u);
    EXPECT_EQ(listClass->fields[1]->name, "_items");
    EXPECT_EQ(listClass->fields[1]->offset, 16u);
    EXPECT_EQ(listClass->fields[1]->type->klass, GetArrayClass(ClassFor<int32_t>(), 1));
    EXPECT_EQ(listClass->fields[2]->offset, 24u);
    EXPECT_EQ(*reinterpret_cast<int32_t*>(reinterpret_cast<uint8_t*>(list) + 24), 1);
    EXPECT_EQ(OffsetIn(list, &list->items), 16u);
}

// Each row gives an element class with its expected size and type code. References take 8 bytes
// whatever they point to, while value types take their own size: 12 for Vector3 and 2 for Team. An
// enum reports the value type code and not that of its underlying integer.
TEST_F(ScriptRuntime, ArraysOfEveryElementKind)
{
    struct Case
    {
        Class* element;
        uint32_t size;
        TypeCode code;
    };
    const Case cases[] = {
        {ClassFor<bool>(), 1, kTypeBoolean},
        {ClassFor<int8_t>(), 1, kTypeI1},
        {ClassFor<uint8_t>(), 1, kTypeU1},
        {ClassFor<char16_t>(), 2, kTypeChar},
        {ClassFor<int16_t>(), 2, kTypeI2},
        {ClassFor<uint16_t>(), 2, kTypeU2},
        {ClassFor<int32_t>(), 4, kTypeI4},
        {ClassFor<uint32_t>(), 4, kTypeU4},
        {ClassFor<float>(), 4, kTypeR4},
        {ClassFor<int64_t>(), 8, kTypeI8},
        {ClassFor<uint64_t>(), 8, kTypeU8},
        {ClassFor<double>(), 8, kTypeR8},
        {ClassFor<IntPtr>(), 8, kTypeI},
        {ClassFor<String*>(), 8, kTypeString},
        {ClassFor<ManagedObject*>(), 8, kTypeObject},
        {Player::StaticClass(), 8, kTypeClass},
        {Vector3::StaticClass(), 12, kTypeValueType},
        {ClassFor<Team>(), 2, kTypeValueType},
        {GetArrayClass(ClassFor<int32_t>(), 1), 8, kTypeSZArray},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.element->name);
        EXPECT_EQ(ClassArrayElementSize(c.element), c.size);
        EXPECT_EQ(c.element->byValue.code, c.code);
        Array* array = ArrayNew(c.element, 3);
        ASSERT_NE(array, nullptr);
        EXPECT_EQ(array->Length(), 3u);
        EXPECT_EQ(ObjectGetClass(array)->elementClass, c.element);
        EXPECT_EQ(ObjectGetClass(array)->byValue.code, kTypeSZArray);
        // Elements start zeroed and are plain memory of the element size.
        const uint8_t* data = static_cast<const uint8_t*>(array->Data());
        // Walks the bytes of all three elements, 36 in the case of Vector3. ASSERT stops at the
        // first byte that isn't zero, where EXPECT would report each of them.
        for (size_t i = 0; i < 3 * c.size; ++i)
            ASSERT_EQ(data[i], 0);
    }
    // Two classes that can't be array elements have sizes of their own: void gives 0, and an open
    // generic definition gives a value with all 32 bits set.
    EXPECT_EQ(ClassArrayElementSize(ClassFor<void>()), 0u);
    EXPECT_EQ(ClassArrayElementSize(GenericListDefinition()), 0xFFFFFFFFu);
    // SIZE_MAX / 4 is 2^62 - 1 elements. Times 8 that is 2^65 - 8, which wraps to 2^64 - 8 in 64
    // bits, and adding the 32 bytes before the elements wraps once more to 24. A size check made
    // after the multiplication would see a tiny array, so the limit has to be tested on the count.
    EXPECT_EQ(ArrayNew(ClassFor<int64_t>(), SIZE_MAX / 4), nullptr); // refused, not wrapped around
}

// C++ reads an array only through the TypedArray it was built as: one built as another C++ type
// (plain, or holding a derived class's references) comes back as a copy of the same elements.
TEST_F(ScriptRuntime, ArraysAreReadOnlyThroughTheTypeTheyWereBuiltAs)
{
    EXPECT_EQ(ArrayAs<Player*>(nullptr), nullptr);

    TypedArray<Player*>* typed = NewArray<Player*>(2);
    EXPECT_EQ(ArrayAs<Player*>(typed), typed);

    auto* first = static_cast<Boss*>(ObjectNew(Boss::StaticClass()));
    auto* second = static_cast<Boss*>(ObjectNew(Boss::StaticClass()));
    // This array has the managed class of a Player array but is constructed as the plain C++ type
    // Array. The managed class alone therefore can't tell ArrayAs whether the object may be read
    // as a TypedArray.
    Array* plain = ArrayNewAs(Player::StaticClass(), 2, &ConstructObject<Array>);
    TypedArray<Boss*>* bosses = NewArray<Boss*>(2);
    for (Array* source : {plain, static_cast<Array*>(bosses)})
    {
        // Storing goes through ManagedObject* for both sources, since one is not a TypedArray and
        // the other holds Boss references.
        source->At<ManagedObject*>(0) = first;
        source->At<ManagedObject*>(1) = second;
        TypedArray<Player*>* read = ArrayAs<Player*>(source);
        ASSERT_NE(read, nullptr);
        // The result has to be another object, so writing to its slots doesn't change the source
        // array. The elements are the same references, not copies of the objects.
        EXPECT_NE(static_cast<Array*>(read), source);
        // The copy takes the class that was asked for. Even when the source is an array of Boss,
        // the result is an array of Player.
        EXPECT_EQ(ObjectGetClass(read), GetArrayClass(Player::StaticClass(), 1));
        ASSERT_EQ(read->Length(), 2u);
        EXPECT_EQ((*read)[0], first);
        EXPECT_EQ((*read)[1], second);
    }

    Array* numbers = ArrayNewAs(ClassFor<int32_t>(), 3, &ConstructObject<Array>);
    numbers->At<int32_t>(2) = 7;
    TypedArray<int32_t>* readNumbers = ArrayAs<int32_t>(numbers);
    ASSERT_EQ(readNumbers->Length(), 3u);
    EXPECT_EQ((*readNumbers)[2], 7);
}

TEST_F(ScriptRuntime, StringsConvertBothWays)
{
    // Null is treated differently in the two directions: a null managed string converts to an
    // empty std::string, while a null C string gives a null reference and not an empty string
    // object.
    EXPECT_EQ(StringToUTF8(nullptr), "");
    EXPECT_EQ(StringNew(nullptr), nullptr);
    String* euro = StringNew("price \xE2\x82\xAC 5 \xF0\x9F\x98\x80");
    // The length is in UTF-16 units: "price " takes 6, the euro sign 1, " 5 " 3, and the last
    // character lies beyond the 16-bit range and takes a surrogate pair, which makes 12. The euro
    // sign is therefore unit 6.
    EXPECT_EQ(euro->Length(), 12);
    EXPECT_EQ(euro->Chars()[6], 0x20AC);
    EXPECT_EQ(StringToUTF8(euro), "price \xE2\x82\xAC 5 \xF0\x9F\x98\x80");
    // Malformed bytes become U+FFFD one by one, never a failure or a read past the end.
    String* broken = StringNewLen("a\xC0\x80z\xE2\x82", 6);
    // Six bytes give six units. C0 and 80 can't form a valid sequence and are replaced one each.
    // E2 82 is the start of a three-byte sequence that the given length cuts off, and it too
    // becomes two replacement characters.
    EXPECT_EQ(std::u16string(broken->Chars(), broken->Length()), u"a\uFFFD\uFFFDz\uFFFD\uFFFD");
    // A lone surrogate in a managed string converts as its own value.
    const char16_t lone[] = {u'x', 0xD800};
    // The unit D800 is encoded with the usual three-byte pattern as ED A0 80. Strict UTF-8 doesn't
    // allow this form, so the result of StringToUTF8 isn't valid UTF-8 for every managed string.
    EXPECT_EQ(StringToUTF8(StringNewUTF16(lone, 2)), "x\xED\xA0\x80");
    std::string longText(3000, 'q');
    EXPECT_EQ(StringToUTF8(StringNew(longText.c_str())), longText);
    EXPECT_TRUE(StringEquals(StringNew("same"), StringNew("same")));
}

TEST_F(ScriptRuntime, InvokeUnpacksArgumentsBoxesResultsAndResolvesOverrides)
{
    Player* player = NewPlayer("hero", 50);
    ManagedObject* exception = nullptr;
    int32_t amount = 20;
    // For a value parameter the slot holds the address of the value, as here. For a reference
    // parameter the slot holds the reference itself, as the player in the AddHealth call and the
    // string keys of the dictionary tests do.
    void* args[] = {&amount};
    Method* takeDamage = ClassGetMethodFromName(Player::StaticClass(), "TakeDamage", 1);
    ASSERT_NE(takeDamage, nullptr);
    // A method that returns void gives a null result, so null alone doesn't tell success from
    // failure. The exception has to be looked at too.
    EXPECT_EQ(RuntimeInvoke(takeDamage, player, args, &exception), nullptr);
    EXPECT_EQ(exception, nullptr);
    EXPECT_EQ(player->health, 30);

    Method* getHealth = ClassGetMethodFromName(Player::StaticClass(), "GetHealth", 0);
    EXPECT_EQ(Unbox<int32_t>(RuntimeInvoke(getHealth, player, nullptr, &exception)), 30);

    auto* boss = static_cast<Boss*>(ObjectNew(Boss::StaticClass()));
    boss->health = 3;
    // Resolution goes by the class of the object, not by the class the method was found on. The
    // check of resolved->klass matters because the value alone proves little: 3 * 10 is 30, and
    // the player above has a health of 30 as well.
    const Method* resolved = ObjectGetVirtualMethod(boss, getHealth);
    EXPECT_EQ(resolved->klass, Boss::StaticClass());
    EXPECT_EQ(Unbox<int32_t>(RuntimeInvoke(resolved, boss, nullptr, &exception)), 30);

    int32_t value = 21;
    void* staticArgs[] = {&value};
    Method* twice = ClassGetMethodFromName(Player::StaticClass(), "Twice", 1);
    EXPECT_TRUE(twice->IsStatic());
    // A static method takes a null receiver, which is no error here, unlike for the instance
    // methods in the next test.
    EXPECT_EQ(Unbox<int32_t>(RuntimeInvoke(twice, nullptr, staticArgs, &exception)), 42);

    player->position = {4, 5, 6};
    ManagedObject* position =
        RuntimeInvoke(ClassGetMethodFromName(Player::StaticClass(), "GetPosition", 0), player, nullptr, &exception);
    EXPECT_EQ(ObjectGetClass(position), Vector3::StaticClass());
    EXPECT_EQ(Unbox<Vector3>(position).z, 6.0f);

    // Interface methods resolve by name on the implementing class.
    List<int32_t>* list = List<int32_t>::New();
    list->Add(5);
    // The method belongs to an interface and has no body for this list, yet it is invoked
    // directly, without a call to ObjectGetVirtualMethod first. RuntimeInvoke has to find the
    // implementation itself.
    Method* getCount = ClassGetMethodFromName(CoreClass("System.Collections", "ICollection"), "get_Count", 0);
    EXPECT_EQ(Unbox<int32_t>(RuntimeInvoke(getCount, list, nullptr, &exception)), 1);
    EXPECT_EQ(exception, nullptr);
}

// A call without the receiver or an argument it reads raises through the out parameter instead of
// reaching the method.
TEST_F(ScriptRuntime, InvokeWithoutReceiverOrArgumentsRaises)
{
    Player* player = NewPlayer("hero", 50);
    ManagedObject* exception = nullptr;
    Method* takeDamage = ClassGetMethodFromName(Player::StaticClass(), "TakeDamage", 1);
    int32_t amount = 20;
    void* args[] = {&amount};
    // The arguments are valid here, so the missing receiver is the only thing to report, and it
    // gives NullReferenceException. Missing arguments give ArgumentException below.
    EXPECT_EQ(RuntimeInvoke(takeDamage, nullptr, args, &exception), nullptr);
    EXPECT_EQ(ObjectGetClass(exception), CoreClass("System", "NullReferenceException"));
    // A method without parameters is checked for its receiver too.
    exception = nullptr;
    EXPECT_EQ(
        RuntimeInvoke(ClassGetMethodFromName(Player::StaticClass(), "GetHealth", 0), nullptr, nullptr, &exception),
        nullptr);
    EXPECT_EQ(ObjectGetClass(exception), CoreClass("System", "NullReferenceException"));

    // Two ways of leaving out an int parameter: no argument array at all, and an array whose slot
    // is null. Unboxing either would read through a null pointer, so both have to be caught before
    // the call.
    void* missing[] = {nullptr};
    for (void** given : {static_cast<void**>(nullptr), missing})
    {
        exception = nullptr;
        EXPECT_EQ(RuntimeInvoke(takeDamage, player, given, &exception), nullptr);
        EXPECT_EQ(ObjectGetClass(exception), CoreClass("System", "ArgumentException"));
    }
    Method* twice = ClassGetMethodFromName(Player::StaticClass(), "Twice", 1);
    EXPECT_EQ(RuntimeInvoke(twice, nullptr, nullptr, &exception), nullptr);
    EXPECT_EQ(ObjectGetClass(exception), CoreClass("System", "ArgumentException"));
    // The health is still 50, which shows that no refused call got as far as TakeDamage.
    EXPECT_EQ(player->health, 50);

    // A reference parameter may be null, but only when an argument array holds it.
    Method* follow = ClassGetMethodFromName(Player::StaticClass(), "Follow", 1);
    exception = nullptr;
    EXPECT_EQ(RuntimeInvoke(follow, player, nullptr, &exception), nullptr);
    EXPECT_EQ(ObjectGetClass(exception), CoreClass("System", "ArgumentException"));
    // The player first becomes its own buddy so that the null found afterwards must have been
    // written by Follow. Starting from the default null, the check would pass even if the method
    // never ran.
    player->buddy = player;
    void* noLeader[] = {nullptr};
    RuntimeInvoke(follow, player, noLeader, &exception);
    EXPECT_EQ(exception, nullptr);
    EXPECT_EQ(player->buddy, nullptr);
}

TEST_F(ScriptRuntime, ExceptionsComeBackThroughTheOutParameter)
{
    Player* player = NewPlayer("ghost", 5);
    int32_t amount = 10;
    void* args[] = {&amount};
    ManagedObject* exception = nullptr;
    Method* takeDamage = ClassGetMethodFromName(Player::StaticClass(), "TakeDamage", 1);
    // Here 5 minus 10 goes below zero, so TakeDamage raises. The result is null and the exception
    // travels through the out parameter instead of unwinding into the test.
    EXPECT_EQ(RuntimeInvoke(takeDamage, player, args, &exception), nullptr);
    ASSERT_NE(exception, nullptr);
    EXPECT_EQ(ObjectGetClass(exception), CoreClass("System", "InvalidOperationException"));
    EXPECT_EQ(StringToUTF8(static_cast<Exception*>(exception)->message), "ghost is already dead");

    // A native std::exception is wrapped as System.Exception.
    RuntimeInvoke(ClassGetMethodFromName(Player::StaticClass(), "ThrowNative", 0), player, nullptr, &exception);
    ASSERT_NE(exception, nullptr);
    EXPECT_EQ(ObjectGetClass(exception), Exception::StaticClass());
    EXPECT_EQ(StringToUTF8(static_cast<Exception*>(exception)->message), "native failure");

    // Without an out parameter the exception is dropped, never thrown into the caller.
    EXPECT_NO_THROW(RuntimeInvoke(takeDamage, player, args, nullptr));

    ManagedObject* argumentNull = ArgumentNullException("target");
    EXPECT_EQ(ObjectGetClass(argumentNull), CoreClass("System", "ArgumentNullException"));
    EXPECT_EQ(StringToUTF8(static_cast<ArgumentException*>(argumentNull)->paramName), "target");
    // A class name the image doesn't have gives null and no substitute exception, so the caller
    // has to check the result before raising it.
    EXPECT_EQ(ExceptionFromNameMessage(GetCoreLibraryImage(), "System", "NoSuchException", "x"), nullptr);
}

// A free function used as an internal call takes the player as its first parameter. This one adds
// the amount as it is and AddHealthPrefix adds a hundred times as much, so the resulting health
// tells which of them was bound.
int32_t AddHealthFull(Player* player, int32_t amount)
{
    return player->health += amount;
}

int32_t AddHealthPrefix(Player* player, int32_t amount)
{
    return player->health += amount * 100;
}

TEST_F(ScriptRuntime, InternalCallsResolveByFullSignatureThenPrefix)
{
    // Internal calls stay registered for the life of the process, so each run resolves names of its own.
    static int s_Runs = 0;
    const std::string name = "Game.Resolve" + std::to_string(s_Runs++) + "::AddHealth";
    // Registers the name without a parameter list, so a lookup with (int) falls back to it. Once
    // the full signature is registered as well, that one wins for (int), while (float) still falls
    // back to the bare name.
    AddInternalCall(name.c_str(), reinterpret_cast<void*>(&AddHealthPrefix));
    EXPECT_EQ(ResolveInternalCall((name + "(int)").c_str()), reinterpret_cast<void*>(&AddHealthPrefix));
    AddInternalCall((name + "(int)").c_str(), reinterpret_cast<void*>(&AddHealthFull));
    EXPECT_EQ(ResolveInternalCall((name + "(int)").c_str()), reinterpret_cast<void*>(&AddHealthFull));
    EXPECT_EQ(ResolveInternalCall((name + "(float)").c_str()), reinterpret_cast<void*>(&AddHealthPrefix));

    AddInternalCall("Game.Player::AddHealth(int)", reinterpret_cast<void*>(&AddHealthFull));

    Player* player = NewPlayer("p", 1);
    int32_t amount = 2;
    void* args[] = {player, &amount};
    ManagedObject* exception = nullptr;
    Method* addHealth = ClassGetMethodFromName(Player::StaticClass(), "AddHealth", 2);
    // Starts at 1 and adds 2, so 3 proves that AddHealthFull ran; the other function would have
    // given 201. The player sits in the argument array and the receiver is null.
    EXPECT_EQ(Unbox<int32_t>(RuntimeInvoke(addHealth, nullptr, args, &exception)), 3);
    EXPECT_EQ(addHealth->native, reinterpret_cast<void*>(&AddHealthFull)); // resolved once, kept

    RuntimeInvoke(ClassGetMethodFromName(Player::StaticClass(), "Missing", 0), nullptr, nullptr, &exception);
    ASSERT_NE(exception, nullptr);
    EXPECT_EQ(ObjectGetClass(exception), CoreClass("System", "MissingMethodException"));
    EXPECT_EQ(StringToUTF8(static_cast<Exception*>(exception)->message), "Game.Player::Missing()");
}

TEST_F(ScriptRuntime, CollectionsOverAnyElementType)
{
    ManagedObject* exception = nullptr;
    List<Player*>* players = List<Player*>::New();
    for (int i = 0; i < 10; ++i)
        players->Add(NewPlayer("x", i));
    EXPECT_EQ(players->Count(), 10);
    EXPECT_EQ((*players)[9]->health, 9);
    EXPECT_EQ(ObjectGetClass(players->items)->elementClass, Player::StaticClass());

    Method* getItem = ClassGetMethodFromName(ObjectGetClass(players), "get_Item", 1);
    int32_t index = 4;
    void* indexArgs[] = {&index};
    // The elements are references, so the result is the element itself and not a box around it.
    // For a list of int32_t the same call would have to return a box.
    EXPECT_EQ(RuntimeInvoke(getItem, players, indexArgs, &exception), (*players)[4]);
    // The argument array holds the address of index, so changing the variable changes the next
    // call's argument. The value 10 equals the count, the first index out of range.
    index = 10;
    RuntimeInvoke(getItem, players, indexArgs, &exception);
    ASSERT_NE(exception, nullptr);
    EXPECT_EQ(ObjectGetClass(exception), CoreClass("System", "ArgumentOutOfRangeException"));

    // Enumeration through the interface methods, as the engine does it.
    ManagedObject* enumerator = RuntimeInvoke(ClassGetMethodFromName(ObjectGetClass(players), "GetEnumerator", 0),
                                              players, nullptr, &exception);
    Method* moveNext = ClassGetMethodFromName(IEnumerator::StaticClass(), "MoveNext", 0);
    Method* current = ClassGetMethodFromName(IEnumerator::StaticClass(), "get_Current", 0);
    int seen = 0;
    // MoveNext has to return true before each read of get_Current, including the first, because
    // the enumerator starts ahead of the first element. The loop ends on a boxed false, and seen
    // must then equal the count.
    while (Unbox<bool>(RuntimeInvoke(moveNext, enumerator, nullptr, &exception)))
        EXPECT_EQ(RuntimeInvoke(current, enumerator, nullptr, &exception), (*players)[seen++]);
    EXPECT_EQ(seen, 10);

    Dictionary<String*, int32_t>* ages = Dictionary<String*, int32_t>::New();
    Class* dictionaryClass = ObjectGetClass(ages);
    Method* add = ClassGetMethodFromName(dictionaryClass, "Add", 2);
    // The keys are k0 to k99, each with its own number as the value. The slot for the value holds
    // the address of the loop counter, so the dictionary has to copy the number during the call.
    for (int i = 0; i < 100; ++i)
    {
        String* key = StringNew(("k" + std::to_string(i)).c_str());
        void* addArgs[] = {key, &i};
        RuntimeInvoke(add, ages, addArgs, &exception);
        ASSERT_EQ(exception, nullptr);
    }
    EXPECT_EQ(ages->Count(), 100);
    // The key is made by another StringNew call than the stored one, so the lookup has to compare
    // the text and not the reference.
    void* lookup[] = {StringNew("k42")};
    EXPECT_EQ(
        Unbox<int32_t>(RuntimeInvoke(ClassGetMethodFromName(dictionaryClass, "get_Item", 1), ages, lookup, &exception)),
        42);
    int32_t again = 1;
    void* duplicate[] = {StringNew("k42"), &again};
    // The managed Add refuses a key that is present, where the C++ AddEntry can be told to replace
    // the value.
    RuntimeInvoke(add, ages, duplicate, &exception);
    EXPECT_EQ(ObjectGetClass(exception), CoreClass("System", "ArgumentException"));

    auto* table = static_cast<Hashtable*>(ObjectNew(Hashtable::StaticClass()));
    int32_t one = 1;
    table->Add(StringNew("a"), ValueBox(ClassFor<int32_t>(), &one));
    // A boxed number serves as a key next to a string key in the same table. The lookup below uses
    // a fresh box holding 1, so boxes have to match by class and value and not by identity.
    table->Add(ValueBox(ClassFor<int32_t>(), &one), StringNew("boxed key"));
    EXPECT_EQ(Unbox<int32_t>(table->Get(StringNew("a"))), 1);
    EXPECT_EQ(StringToUTF8(static_cast<String*>(table->Get(ValueBox(ClassFor<int32_t>(), &one)))), "boxed key");
    EXPECT_EQ(table->Get(StringNew("b")), nullptr);
}

// Removal from a list moves the later elements down and zeroes the freed slot; clearing keeps the
// storage.
TEST_F(ScriptRuntime, ListRemoveAtShiftsAndClearKeepsTheStorage)
{
    List<int32_t>* numbers = List<int32_t>::New();
    for (int32_t i = 0; i < 5; ++i)
        numbers->Add(i * 10);
    numbers->RemoveAt(1);
    EXPECT_EQ(4, numbers->Count());
    EXPECT_EQ((std::vector<int32_t>{0, 20, 30, 40}),
              (std::vector<int32_t>{(*numbers)[0], (*numbers)[1], (*numbers)[2], (*numbers)[3]}));
    // The element count is 4 now, so index 4 is outside the list and is read through the storage
    // array instead. In a list of references, a leftover there would keep a removed object
    // reachable.
    EXPECT_EQ(0, numbers->items->At<int32_t>(4)) << "the freed slot is zeroed";
    numbers->RemoveAt(3);
    EXPECT_EQ(3, numbers->Count());
    // The count is 3, so -1 and 3 are the nearest indexes outside the range on either side.
    // RemoveAt is called from C++ here, so the error arrives as a C++ ManagedException and not
    // through an out parameter.
    for (int32_t bad : {-1, 3})
    {
        try
        {
            numbers->RemoveAt(bad);
            ADD_FAILURE() << bad;
        }
        catch (const ManagedException& raised)
        {
            EXPECT_EQ(ObjectGetClass(raised.Object()), CoreClass("System", "ArgumentOutOfRangeException"));
        }
    }
    EXPECT_EQ(3, numbers->Count());

    Array* storage = numbers->items;
    numbers->Clear();
    EXPECT_EQ(0, numbers->Count());
    EXPECT_EQ(storage, numbers->items);
    EXPECT_EQ(0, storage->At<int32_t>(0));
}

// Setting the capacity keeps the elements and lets that many be added without new storage; below the
// count it is refused.
TEST_F(ScriptRuntime, ListCapacityKeepsTheElementsAndHoldsWhatItPromises)
{
    List<int32_t>* numbers = List<int32_t>::New();
    EXPECT_EQ(0, numbers->get_Capacity());
    for (int32_t i = 0; i < 3; ++i)
        numbers->Add(i);
    numbers->set_Capacity(37);
    EXPECT_EQ(37, numbers->get_Capacity());
    // The storage is remembered after the capacity is set. Adding 34 more elements to the 3
    // present fills it exactly, and the pointer has to be the same afterwards.
    Array* storage = numbers->items;
    for (int32_t i = 3; i < 37; ++i)
        numbers->Add(i);
    EXPECT_EQ(storage, numbers->items) << "no growth up to the capacity";
    for (int32_t i = 0; i < 37; ++i)
        EXPECT_EQ(i, (*numbers)[i]);
    try
    {
        // With 37 elements a capacity of 36 would lose one, so it is refused and the count stays
        // as it was.
        numbers->set_Capacity(36);
        ADD_FAILURE() << "a capacity below the count";
    }
    catch (const ManagedException& raised)
    {
        EXPECT_EQ(ObjectGetClass(raised.Object()), CoreClass("System", "ArgumentOutOfRangeException"));
    }
    EXPECT_EQ(37, numbers->Count());
}

// Random adds, replacements and removes against a standard map: every key present is found with its
// value, every removed one is gone, and a freed entry keeps no reference.
TEST_F(ScriptRuntime, DictionaryRemoveKeepsEveryOtherEntryFindable)
{
    Dictionary<Player*, int32_t>* table = Dictionary<Player*, int32_t>::New();
    std::vector<Player*> players;
    for (int i = 0; i < 64; ++i)
        players.push_back(NewPlayer("p", i));
    std::unordered_map<Player*, int32_t> reference;
    // The fixed seed makes every run take the same 4000 steps, so the step number printed by a
    // failure can be reproduced. A quarter of the steps remove, a quarter try to add, and half add
    // or replace.
    std::mt19937 random(7);
    for (int step = 0; step < 4000; ++step)
    {
        Player* player = players[random() % players.size()];
        const int32_t value = static_cast<int32_t>(step);
        const uint32_t operation = random() % 4;
        if (operation == 0)
        {
            EXPECT_EQ(reference.erase(player) == 1, table->RemoveEntry(player)) << step;
        }
        else if (operation == 1)
        {
            const bool absent = reference.find(player) == reference.end();
            // TryAddEntry must leave a present key's value alone, so the reference map is updated
            // only when the key was absent.
            EXPECT_EQ(absent, table->TryAddEntry(player, &value)) << step;
            if (absent)
                reference[player] = value;
        }
        else
        {
            table->AddEntry(player, &value, true);
            reference[player] = value;
        }
        ASSERT_EQ(static_cast<int32_t>(reference.size()), table->Count()) << step;
    }
    for (Player* player : players)
    {
        const auto found = reference.find(player);
        // FindValue returns a pointer to the value inside the table, or null for an absent key.
        // The pointer is used at once, since a later change of the table may move the entries.
        void* slot = table->FindValue(player);
        ASSERT_EQ(found != reference.end(), slot != nullptr);
        if (slot != nullptr)
        {
            EXPECT_EQ(found->second, *static_cast<int32_t*>(slot));
        }
    }
    // Entries are packed: the first Count() key slots are in use, and those after them must be
    // null so that a removed player isn't kept alive by the table.
    const size_t count = static_cast<size_t>(table->Count());
    for (size_t i = count; i < table->keySlots->Length(); ++i)
        EXPECT_EQ(nullptr, table->keySlots->At<Player*>(i)) << i;
    // Because entries stay packed, slot 0 holds a present key for as long as the count isn't zero.
    // Each pass removes one entry, so the loop ends.
    while (table->Count() > 0)
        EXPECT_TRUE(table->RemoveEntry(table->keySlots->At<Player*>(0)));
    EXPECT_FALSE(table->RemoveEntry(players[0]));
}

namespace dictionarykeys
{
// A key class with equality of its own: cells of one number are the same key, as the default comparer
// calls the class's GetHashCode and Equals; a derived class inherits them.
class NumberedCell : public ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(NumberedCell)
public:
    int32_t number = 0;
    static inline std::atomic<int> s_HashCalls{0}; // keyed from several threads in one test
    int32_t GetHashCode()
    {
        ++s_HashCalls;
        return number;
    }
    // The dynamic_cast gives null for a null argument and for an object of another class, and both
    // compare as unequal. A derived cell passes, so cells of different classes can be equal.
    // GetHashCode depends on number alone as well, which keeps equal cells on equal hashes.
    bool Equals(ManagedObject* other)
    {
        auto* cell = dynamic_cast<NumberedCell*>(other);
        return cell != nullptr && cell->number == number;
    }
};
// Registers no methods of its own, so the dictionary can find GetHashCode and Equals only by
// searching the base class.
class LabelledCell final : public NumberedCell
{
    SCRIPTRT_MANAGED_CLASS(LabelledCell)
};
SCRIPTRT_CLASS(NumberedCell, "TestGame.dll", "TestGame", "NumberedCell", ManagedObject)
{
    c.AddMethod<&NumberedCell::GetHashCode>("GetHashCode", kMethodPublic | kMethodVirtual);
    c.AddMethod<&NumberedCell::Equals>("Equals", kMethodPublic | kMethodVirtual);
}
SCRIPTRT_CLASS(LabelledCell, "TestGame.dll", "TestGame", "LabelledCell", NumberedCell) {}
// Used as a key by the threads of one test only, so that they race to find its equality first.
class RacedCell final : public NumberedCell
{
    SCRIPTRT_MANAGED_CLASS(RacedCell)
};
SCRIPTRT_CLASS(RacedCell, "TestGame.dll", "TestGame", "RacedCell", NumberedCell) {}

template <class T> T* NewCell(int32_t number)
{
    auto* cell = static_cast<T*>(ObjectNew(T::StaticClass()));
    cell->number = number;
    return cell;
}
} // namespace dictionarykeys

// A thread's count of dictionary writes moves with every change of any dictionary it makes, and only
// then: reads, refused adds and removes of absent keys leave it, and another thread's writes are its own.
TEST_F(ScriptRuntime, EveryDictionaryChangeAndOnlyAChangeMovesTheThreadsWriteCount)
{
    Dictionary<int32_t, int32_t>* table = Dictionary<int32_t, int32_t>::New();
    const int32_t one = 1;
    const int32_t two = 2;
    const int32_t three = 3;
    struct Case
    {
        const char* operation;
        std::function<void()> run;
        bool changes;
    };
    // The rows run in order and each depends on what the earlier ones left. Key 1 is added and
    // replaced, key 2 is added and then refused, key 1 is removed, key 3 was never there, and the
    // final clear still has key 2 to remove. Reordering them changes which operations count as
    // changes.
    const Case cases[] = {
        {"add", [&] { table->AddEntry(&one, &one, false); }, true},
        {"replace", [&] { table->AddEntry(&one, &two, true); }, true},
        {"try-add of a new key", [&] { EXPECT_TRUE(table->TryAddEntry(&two, &two)); }, true},
        {"try-add of a present key", [&] { EXPECT_FALSE(table->TryAddEntry(&two, &three)); }, false},
        {"find", [&] { EXPECT_NE(nullptr, table->FindValue(&one)); }, false},
        {"remove", [&] { EXPECT_TRUE(table->RemoveEntry(&one)); }, true},
        {"remove of an absent key", [&] { EXPECT_FALSE(table->RemoveEntry(&three)); }, false},
        {"clear", [&] { table->Clear(); }, true},
    };
    for (const Case& c : cases)
    {
        const uint64_t before = GenericDictionary::WritesOnThisThread();
        c.run();
        // Checks only whether the count moved, not by how much, so an operation may count more
        // than one write.
        EXPECT_EQ(c.changes, GenericDictionary::WritesOnThisThread() != before) << c.operation;
    }

    // Room for the other thread's entry is made here, so that it allocates nothing.
    table->AddEntry(&one, &one, false);
    table->RemoveEntry(&one);
    const uint64_t mine = GenericDictionary::WritesOnThisThread();
    uint64_t theirsBefore = 0;
    uint64_t theirsAfter = 0;
    // This thread never calls ThreadAttach, unlike the workers in the other tests, which is why it
    // must not need new storage. It is joined at once, so the two threads don't use the table at
    // the same time.
    std::thread(
        [&]
        {
            theirsBefore = GenericDictionary::WritesOnThisThread();
            table->AddEntry(&three, &three, false);
            theirsAfter = GenericDictionary::WritesOnThisThread();
        })
        .join();
    EXPECT_EQ(mine, GenericDictionary::WritesOnThisThread());
    // A single add without growth moves the count by exactly one.
    EXPECT_EQ(theirsBefore + 1, theirsAfter);
    EXPECT_EQ(1, table->Count());
}

TEST_F(ScriptRuntime, DictionaryKeysOfAClassWithItsOwnEqualityMatchByValueOthersByIdentity)
{
    using dictionarykeys::LabelledCell;
    using dictionarykeys::NewCell;
    using dictionarykeys::NumberedCell;
    Dictionary<ManagedObject*, int32_t>* table = Dictionary<ManagedObject*, int32_t>::New();
    const int32_t one = 1;
    const int32_t two = 2;
    // Other tests and threads add to this counter, so it is zeroed here to let the check at the
    // end speak for this table alone.
    NumberedCell::s_HashCalls = 0;
    EXPECT_TRUE(table->TryAddEntry(NewCell<NumberedCell>(3), &one));
    EXPECT_FALSE(table->TryAddEntry(NewCell<NumberedCell>(3), &two)) << "another cell of 3 is the same key";
    EXPECT_FALSE(table->TryAddEntry(NewCell<LabelledCell>(3), &two)) << "inherited equality";
    EXPECT_TRUE(table->TryAddEntry(NewCell<NumberedCell>(4), &two));
    ASSERT_NE(nullptr, table->FindValue(NewCell<LabelledCell>(3)));
    // The value is still 1: the two refused adds, which carried 2, didn't overwrite it.
    EXPECT_EQ(1, *static_cast<int32_t*>(table->FindValue(NewCell<LabelledCell>(3))));
    EXPECT_TRUE(table->RemoveEntry(NewCell<NumberedCell>(4)));
    EXPECT_EQ(1, table->Count());
    EXPECT_GT(NumberedCell::s_HashCalls.load(), 0) << "the class's own hash was asked";

    // Without members of its own a class keys by identity.
    Player* first = NewPlayer("p", 1);
    // Both players have the same name and health and still count as two keys, which brings the
    // table from 1 entry to 3.
    Player* second = NewPlayer("p", 1);
    EXPECT_TRUE(table->TryAddEntry(first, &one));
    EXPECT_TRUE(table->TryAddEntry(second, &two));
    EXPECT_EQ(3, table->Count());
}

// Threads that key their own dictionaries by a class none has used yet all find its equality.
TEST_F(ScriptRuntime, ThreadsFirstKeyingByAClassAllFindItsEquality)
{
    using dictionarykeys::NewCell;
    using dictionarykeys::RacedCell;
    constexpr int kThreads = 4;
    std::atomic<int> ready{0};
    std::atomic<int> faults{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back(
            [&]
            {
                // The thread attaches before it creates managed objects, and detaches once it no
                // longer uses them.
                Thread* thread = ThreadAttach(DomainGet());
                ++ready;
                // Waits until all four threads have attached, so that their first use of RacedCell
                // as a key falls as close together as possible.
                while (ready.load() < kThreads)
                {
                }
                Dictionary<ManagedObject*, int32_t>* table = Dictionary<ManagedObject*, int32_t>::New();
                const int32_t value = 1;
                for (int32_t number = 0; number < 64; ++number)
                    table->TryAddEntry(NewCell<RacedCell>(number), &value);
                // Each cell here is a new object with a number the first loop already added. A
                // thread that fell back to comparing by identity would accept it as a new key, and
                // that is counted as a fault.
                for (int32_t number = 0; number < 64; ++number)
                    if (table->TryAddEntry(NewCell<RacedCell>(number), &value))
                        ++faults;
                ThreadDetach(thread);
            });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(0, faults.load()) << "a cell of a number already there was added again";
}

// ---- Collection -----------------------------------------------------------------------------------

// Allocates `count` finalisable objects that nothing keeps, in a frame of its own.
__attribute__((noinline)) void AllocateGarbage(int count)
{
    for (int i = 0; i < count; ++i)
        NewPlayer("garbage", i);
}

// Conservative scanning may keep a stray object through a stale stack word; the checks allow a few.
constexpr int kGarbage = 200;
// Taken off the expected number in the lower bounds: of 200 garbage objects at least 190 have to
// be finalised. Checks that no object is finalised don't use it.
constexpr int kStrayAllowance = 10;

TEST_F(ScriptRuntime, ObjectsSurviveThroughHandlesStaticsAndLocalsAndTheRestGo)
{
    if (!CollectionEnabled())
        GTEST_SKIP() << "no collection in this build";
    // Clears away what earlier tests left before the counter is zeroed, so that their objects
    // don't count towards this test.
    CollectFull();
    testgame::g_Finalized = 0;
    uint32_t handle = GCHandleNew(NewPlayer("held", 11));
    Player::s_Leader = NewPlayer("leader", 22);
    // The volatile pointer has to be written to memory, so the reference really lies in this frame
    // during the collections. An optimiser could otherwise drop it early.
    Player* volatile local = NewPlayer("local", 33);
    AllocateGarbage(kGarbage);

    CollectFull();
    // The second pass picks up objects that one collection has not yet brought to their finaliser.
    CollectFull();
    EXPECT_GE(testgame::g_Finalized.load(), kGarbage - kStrayAllowance);
    EXPECT_FALSE(testgame::g_FinalizedOffMain.load());
    auto* held = static_cast<Player*>(GCHandleGetTarget(handle));
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(StringToUTF8(held->name), "held");
    EXPECT_EQ(StringToUTF8(Player::s_Leader->name), "leader");
    EXPECT_EQ(StringToUTF8(local->name), "local");

    // Once the handle is freed its object may go; the handle no longer leads anywhere.
    GCHandleFree(handle);
    // A freed handle has to give null at once, with no collection in between, even though the
    // object may still exist.
    EXPECT_EQ(GCHandleGetTarget(handle), nullptr);
    GCHandleFree(handle); // twice is harmless
    // Handle 0 stands for no object: it is what a null reference gives, and it resolves to null
    // again.
    EXPECT_EQ(GCHandleNew(nullptr), 0u);
    EXPECT_EQ(GCHandleGetTarget(0), nullptr);
    Player::s_Leader = nullptr;
}

// Leaves the only references to finalisable objects in the stack of a call that has returned.
constexpr int kDeadFrameObjects = 64;
__attribute__((noinline)) void LeaveReferencesInDeadFrame()
{
    // Holds 256 words, of which every fourth gets a player, so 64 references are spread over the
    // frame. They are volatile because nothing reads them, and ordinary stores could be removed.
    volatile uintptr_t references[kDeadFrameObjects * 4];
    int index = 0;
    for (volatile uintptr_t& reference : references)
    {
        reference = reinterpret_cast<uintptr_t>(index % 4 == 0 ? NewPlayer("dead frame", index) : nullptr);
        ++index;
    }
}

// A full collection does not take a returned call's stale stack words for live references.
TEST_F(ScriptRuntime, ReferencesLeftByAReturnedCallDoNotKeepTheirObjects)
{
    if (!CollectionEnabled())
        GTEST_SKIP() << "no collection in this build";
    CollectFull();
    testgame::g_Finalized = 0;
    // The collection follows at once, with no other work between that might overwrite the dead
    // frame. The stale words are then still there for the collector to ignore.
    LeaveReferencesInDeadFrame();
    CollectFull();
    EXPECT_GE(testgame::g_Finalized.load(), kDeadFrameObjects - kStrayAllowance);
}

// An engine object keeps a strong handle to its wrapper while it lives.
struct NativeObject
{
    uint32_t wrapperHandle = 0;
};

__attribute__((noinline)) NativeObject* MakeBoundObject()
{
    // The two objects point at each other in different ways: the native one through a strong
    // handle, which keeps the wrapper alive, and the wrapper through a raw pointer the collector
    // doesn't own. The native object is therefore the one that decides how long both live.
    auto* native = new NativeObject();
    Player* wrapper = NewPlayer("wrapper", 1);
    wrapper->cachedPtr = native;
    native->wrapperHandle = GCHandleNew(wrapper);
    return native;
}

__attribute__((noinline)) void DestroyBoundObject(NativeObject* native)
{
    // The order matters. The wrapper is reached through the handle, so its pointer is cleared
    // before the handle is freed, and the native object goes last because it stores the handle.
    // The wrapper may outlive this call, and then holds null and not a dangling pointer.
    auto* wrapper = static_cast<Player*>(GCHandleGetTarget(native->wrapperHandle));
    wrapper->cachedPtr = nullptr;
    GCHandleFree(native->wrapperHandle);
    delete native;
}

TEST_F(ScriptRuntime, WrapperLivesAsLongAsItsEngineObject)
{
    if (!CollectionEnabled())
        GTEST_SKIP() << "no collection in this build";
    // Garbage that earlier tests left may take more than one collection to be finalized: it goes
    // first, so that the count below is this test's alone.
    for (int settle = 0; settle < 10; ++settle)
    {
        // Zeroes the counter before each collection and stops at the first one that finalises
        // nothing. The limit of ten keeps a heap that never settles from looping forever.
        testgame::g_Finalized = 0;
        CollectFull();
        if (testgame::g_Finalized.load() == 0)
            break;
    }
    constexpr int kObjects = 100;
    NativeObject* natives[kObjects];
    for (NativeObject*& native : natives)
        native = MakeBoundObject();
    CollectFull();
    testgame::g_Finalized = 0;
    CollectFull();
    // Must be exactly zero, with no allowance: a single wrapper finalised while its native object
    // lives breaks the rule under test.
    EXPECT_EQ(testgame::g_Finalized.load(), 0);
    for (NativeObject* native : natives)
    {
        auto* wrapper = static_cast<Player*>(GCHandleGetTarget(native->wrapperHandle));
        ASSERT_NE(wrapper, nullptr);
        EXPECT_EQ(wrapper->cachedPtr, native);
        EXPECT_EQ(StringToUTF8(wrapper->name), "wrapper");
    }
    for (NativeObject*& native : natives)
    {
        DestroyBoundObject(native);
        native = nullptr;
    }
    CollectFull();
    CollectFull();
    EXPECT_GE(testgame::g_Finalized.load(), kObjects - kStrayAllowance);
}

TEST_F(ScriptRuntime, FinalisersRunOnTheMainThreadOnly)
{
    if (!CollectionEnabled())
        GTEST_SKIP() << "no collection in this build";
    // Both the counter and the off-main flag are reset after this collection, so the results below
    // belong to the garbage made here.
    CollectFull();
    testgame::g_Finalized = 0;
    testgame::g_FinalizedOffMain = false;
    AllocateGarbage(kGarbage);
    std::thread collector(
        []
        {
            Thread* thread = ThreadAttach(DomainGet());
            CollectFull();
            CollectALittle();
            EXPECT_EQ(RunPendingFinalizers(), 0u); // off the main thread: left for the main thread
            ThreadDetach(thread);
        });
    collector.join();
    // The worker has run a full collection, yet nothing may have been finalised: dead objects only
    // wait. The main thread then runs the pending finalisers, and a further collection covers
    // those not found dead before.
    EXPECT_EQ(testgame::g_Finalized.load(), 0);
    RunPendingFinalizers();
    CollectFull();
    EXPECT_GE(testgame::g_Finalized.load(), kGarbage - kStrayAllowance);
    EXPECT_FALSE(testgame::g_FinalizedOffMain.load());
}

TEST_F(ScriptRuntime, EngineThreadAllocatesWhileTheMainThreadCollects)
{
    std::atomic<bool> done{false};
    std::atomic<int> faults{0};
    std::thread worker(
        [&]
        {
            Thread* thread = ThreadAttach(DomainGet());
            EXPECT_EQ(ThreadCurrent(), thread);
            for (int round = 0; round < 200; ++round)
            {
                // Only this thread's stack and registers keep the list alive.
                List<Player*>* list = List<Player*>::New();
                // The health encodes the round and the position, for example 307 for item 7 of
                // round 3. With i below 50 no two players share a value, so memory reused too
                // early shows up as a wrong number or name.
                for (int i = 0; i < 50; ++i)
                    list->Add(NewPlayer("worker", round * 100 + i));
                for (int i = 0; i < 50; ++i)
                    if ((*list)[i]->health != round * 100 + i || StringToUTF8((*list)[i]->name) != "worker")
                        ++faults;
            }
            // Set before detaching, so that the main thread can leave its collecting loop and go
            // on to join.
            done = true;
            ThreadDetach(thread);
            EXPECT_EQ(ThreadCurrent(), nullptr);
        });
    // Collects without pause while the worker allocates, so collections fall at arbitrary points
    // of its work, including between the allocation of a player and of its name.
    while (!done)
        CollectFull();
    worker.join();
    EXPECT_EQ(faults.load(), 0);
}

// ---- Liveness walk -------------------------------------------------------------------------------

struct WalkResult
{
    std::vector<size_t> batches;
    std::vector<ManagedObject*> objects;
};

// The walk calls this once for each batch. It copies the references out, so the result doesn't
// depend on the batch buffer after the call, and it records the batch sizes for the checks that
// follow.
void Collect(ManagedObject** objects, size_t count, void* userData)
{
    auto* result = static_cast<WalkResult*>(userData);
    result->batches.push_back(count);
    result->objects.insert(result->objects.end(), objects, objects + count);
}

TEST_F(ScriptRuntime, LivenessWalkReportsEachDerivedObjectOnceInBatches)
{
    // 2500 players in a list, each also pointing at its neighbour (a cycle at the end), plus
    // non-derived objects on the way that are followed but not reported.
    constexpr int kPlayers = 2500;
    auto* list = static_cast<ArrayList*>(ObjectNew(ArrayList::StaticClass()));
    std::vector<Player*> players;
    for (int i = 0; i < kPlayers; ++i)
    {
        Player* player = NewPlayer("p", i);
        players.push_back(player);
        list->Add(player);
    }
    // The modulo closes the ring: player 2499 points back to player 0. A walk without a record of
    // visited objects would never end.
    for (int i = 0; i < kPlayers; ++i)
        players[static_cast<size_t>(i)]->buddy = players[static_cast<size_t>((i + 1) % kPlayers)];
    auto* stats = static_cast<ManagedObject*>(ObjectNew(Player::Stats::StaticClass()));
    list->Add(stats);

    WalkResult result;
    // The two counters are static because the lambdas capture nothing. They are zeroed again below
    // since statics keep their values if the test is repeated in one process.
    static int stops = 0;
    static int starts = 0;
    stops = 0;
    starts = 0;
    LivenessState* state = LivenessBegin(
        EngineObjectBase::StaticClass(), 4096, &Collect, &result, [] { ++stops; }, [] { ++starts; });
    // The filter class is EngineObjectBase, so the list, its storage, the names and the Stats
    // object are left out of the report while every Player is included.
    LivenessFromRoot(list, state);
    LivenessFromRoot(players[7], state); // already visited: nothing new
    LivenessEnd(state);
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(result.objects.size(), static_cast<size_t>(kPlayers));
    // Sorting brings equal references together, so adjacent_find detects an object reported twice.
    // Comparing with the sorted players then shows that exactly the right objects came back, in
    // whatever order the walk met them.
    std::sort(result.objects.begin(), result.objects.end());
    EXPECT_EQ(std::adjacent_find(result.objects.begin(), result.objects.end()), result.objects.end());
    std::sort(players.begin(), players.end());
    EXPECT_TRUE(std::equal(players.begin(), players.end(), result.objects.begin()));
    // Two full batches and the remainder are expected. Anyone who changes kPlayers or the batch
    // size has to keep the number of players above two batches and at most three.
    ASSERT_EQ(result.batches.size(), 3u);
    EXPECT_EQ(result.batches[0], kLivenessBatchSize);
    EXPECT_EQ(result.batches[1], kLivenessBatchSize);
    EXPECT_EQ(result.batches[2], kPlayers - 2 * kLivenessBatchSize);

    // From statics: the leader, its buddy chain, through a struct-free path.
    Player::s_Leader = NewPlayer("leader", 1);
    Player::s_Leader->buddy = NewPlayer("follower", 2);
    WalkResult fromStatics;
    // The callbacks for stopping and restarting may be null, as here.
    state = LivenessBegin(Player::StaticClass(), 16, &Collect, &fromStatics, nullptr, nullptr);
    LivenessFromStatics(state);
    LivenessEnd(state);
    // Exactly two players are expected, the leader and the follower behind its buddy field. A
    // static that an earlier test left pointing at a player would break this count.
    ASSERT_EQ(fromStatics.objects.size(), 2u);
    Player::s_Leader = nullptr;
}

TEST_F(ScriptRuntime, BoxingKeepsValueAndClass)
{
    double value = 2.5;
    ManagedObject* boxed = ValueBox(ClassFor<double>(), &value);
    EXPECT_EQ(ObjectGetClass(boxed), CoreClass("System", "Double"));
    EXPECT_EQ(Unbox<double>(boxed), 2.5);
    bool flag = true;
    // A boxed bool is read as one raw byte, which has to be exactly 1 and not just non-zero.
    EXPECT_EQ(*static_cast<uint8_t*>(ObjectUnbox(ValueBox(ClassFor<bool>(), &flag))), 1);
    Team team = Team::Blue;
    ManagedObject* boxedTeam = ValueBox(ClassFor<Team>(), &team);
    // The box keeps the enum's own class and doesn't fall back to that of its 16-bit underlying
    // type.
    EXPECT_EQ(ObjectGetClass(boxedTeam), ClassFor<Team>());
    EXPECT_EQ(Unbox<Team>(boxedTeam), Team::Blue);
    EXPECT_EQ(ObjectNew(CoreClass("System", "ValueType")), nullptr); // abstract
    EXPECT_EQ(ObjectNew(GenericListDefinition()), nullptr);          // open generic
}
} // namespace
