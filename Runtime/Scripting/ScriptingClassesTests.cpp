/*
 * Checks the name lookups and queries on managed classes, methods, fields and type records against
 * records whose contents are known in advance. One group of types is declared in C++ and
 * registered through macros under "ScriptingTests.dll"; these serve the tests on nesting, fields,
 * sizes and enums. The tests that need particular image names, base chains or method flags build
 * their records by hand and, for image lookups, install them as the loaded images before asking.
 * Results are mostly compared by record address, so a class of the same name from the wrong image
 * or the wrong overload of a method fails the test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Scripting/ScriptingClasses.h"
#include "Runtime/Scripting/ScriptingTestSupport.h"

namespace classtests
{
class ParticleSystem : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ParticleSystem)
public:
    // Nested two levels deep with Burst, so that a name with more than one separator can be walked
    // as well as the simple outer and inner pair.
    class EmissionModule : public scriptrt::ManagedObject
    {
        SCRIPTRT_MANAGED_CLASS(EmissionModule)
    public:
        class Burst : public scriptrt::ManagedObject
        {
            SCRIPTRT_MANAGED_CLASS(Burst)
        };
    };
};

// The 64-bit underlying type matters: it makes the element size 8 and the base type code kTypeI8,
// which a 4-byte enum could not tell apart from an ordinary int.
enum class Wide : int64_t
{
    One = 1,
};

// A value type with members of different sizes, so its array element size is that of the whole
// struct, padding included, and not the size of one member or of a pointer.
struct Pair
{
    SCRIPTRT_MANAGED_CLASS(Pair)
    int32_t a = 0;
    double b = 0;
};

class Fields : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(Fields)
public:
    int32_t open = 0;
    // Public in C++ because the registration takes its member pointer; it is private only through
    // the flag given there.
    int32_t hidden = 0;
    Wide wide = Wide::One;
};
} // namespace classtests
SCRIPTRT_ENUM_CLASS_OF(classtests::Wide)

using classtests::Fields;
using classtests::Pair;
using classtests::ParticleSystem;
using EmissionModule = classtests::ParticleSystem::EmissionModule;
using EmissionBurst = classtests::ParticleSystem::EmissionModule::Burst;

// The link between outer and nested class is stated from both ends: the outer class lists the
// nested one in its body, and the nested registration names its outer class. The nested types test
// reads both directions.
SCRIPTRT_CLASS(ParticleSystem, "ScriptingTests.dll", "VantoEngine", "ParticleSystem", ManagedObject)
{
    c.Nested(EmissionModule::StaticClass());
}
SCRIPTRT_NESTED_CLASS(EmissionModule, "ScriptingTests.dll", ParticleSystem, "EmissionModule", ManagedObject)
{
    c.Nested(EmissionBurst::StaticClass());
}
SCRIPTRT_NESTED_CLASS(EmissionBurst, "ScriptingTests.dll", EmissionModule, "Burst", ManagedObject) {}

SCRIPTRT_ENUM(classtests::Wide, Wide, "ScriptingTests.dll", "VantoEngine", "Wide")
{
    c.EnumValue("One", 1);
}

SCRIPTRT_VALUE_TYPE(Pair, "ScriptingTests.dll", "VantoEngine", "Pair")
{
    c.AddField("a", &Pair::a);
    c.AddField("b", &Pair::b);
}

SCRIPTRT_CLASS(Fields, "ScriptingTests.dll", "VantoEngine", "Fields", ManagedObject)
{
    c.AddField("open", &Fields::open);
    // This flag is what makes ScriptingFieldIsPublic answer false for the field.
    c.AddField("hidden", &Fields::hidden, scriptrt::kFieldPrivate);
    c.AddField("wide", &Fields::wide);
}

namespace
{
using scriptingtests::ScriptingTest;

class ScriptingClasses : public ScriptingTest
{
};

// A class record made by hand, for images and method sets a test controls.
struct HandClass
{
    // Keeps the address of the parent's record, not a copy, so the parent must be declared first
    // and outlive the classes derived from it.
    explicit HandClass(const char* name, HandClass* parent = nullptr)
    {
        klass.name = name;
        klass.nameSpace = "VantoEngine";
        klass.parent = parent != nullptr ? &parent->klass : nullptr;
    }
    // Appends a method in call order, which decides between overloads that pass the same filter.
    // The returned reference stays valid through later calls because each method has its own heap
    // allocation; growing the vector moves only the owning pointers.
    scriptrt::Method& Add(const char* name, uint32_t flags, int parameters)
    {
        scriptrt::Method* method = m_Methods.emplace_back(std::make_unique<scriptrt::Method>()).get();
        method->name = name;
        method->klass = &klass;
        method->flags = flags;
        // Each parameter is an int32, since the tests depend on the number of parameters alone; 0
        // leaves the list empty.
        method->parameters.assign(static_cast<size_t>(parameters),
                                  scriptrt::ClassGetType(scriptrt::ClassFor<int32_t>()));
        klass.methods.push_back(method);
        return *method;
    }
    // Methods and derived classes point at this member, so a HandClass must stay in place once
    // either exists.
    scriptrt::Class klass;

private:
    // Owns the methods; klass.methods holds plain pointers to the same objects.
    std::vector<std::unique_ptr<scriptrt::Method>> m_Methods;
};

TEST_F(ScriptingClasses, NestedNamesWalkTheNestedClasses)
{
    EXPECT_EQ(FindScriptingClass("ScriptingTests.dll", "VantoEngine", "ParticleSystem/EmissionModule"),
              EmissionModule::StaticClass());
    EXPECT_EQ(FindScriptingClass("ScriptingTests.dll", "VantoEngine", "ParticleSystem/EmissionModule/Burst"),
              EmissionBurst::StaticClass());
    EXPECT_EQ(FindScriptingClass("ScriptingTests.dll", "VantoEngine", "ParticleSystem/ShapeModule"), nullptr);
    // A trailing separator leaves an empty inner name, which must fail and not fall back to the
    // outer class.
    EXPECT_EQ(FindScriptingClass("ScriptingTests.dll", "VantoEngine", "ParticleSystem/"), nullptr);
    // The inner class exists, but a missing outer class ends the walk.
    EXPECT_EQ(FindScriptingClass("ScriptingTests.dll", "VantoEngine", "Missing/EmissionModule"), nullptr);
    // A nested class is no top-level class of the namespace.
    EXPECT_EQ(FindScriptingClass("ScriptingTests.dll", "VantoEngine", "EmissionModule"), nullptr);
    // A very long name made only of separators must end in null like any other missing name.
    EXPECT_EQ(FindScriptingClass("ScriptingTests.dll", "VantoEngine", std::string(2000, '/').c_str()), nullptr);

    dynamic_array<ScriptingClass*> nested(kMemTest);
    ScriptingClassGetNestedTypes(ParticleSystem::StaticClass(), nested);
    ASSERT_EQ(nested.size(), 1u);
    EXPECT_EQ(ScriptingClassGetDeclaringType(nested[0]), ParticleSystem::StaticClass());
}

// Both images hold a class "Camera" in the same namespace, so the address returned shows which
// image was searched.
TEST_F(ScriptingClasses, AssemblyNamesMatchWithOrWithoutTheirExtension)
{
    HandClass engineClass("Camera");
    scriptrt::Image engine;
    engine.name = "VantoEngine.dll";
    engine.classes.push_back(&engineClass.klass);
    HandClass gameClass("Camera");
    scriptrt::Image game;
    game.name = "Managed/Game.dll";
    game.classes.push_back(&gameClass.klass);
    // The empty first slot checks that the search passes over null entries and goes on to the
    // images behind them.
    ScriptingImage* images[] = {nullptr, &engine, &game};
    SetLoadedScriptingImages(images, 3);

    struct Case
    {
        const char* assembly;
        scriptrt::Class* expected;
    };
    // "VantoEngine" matches because adding ".dll" gives the image's full name. "VantoEngine.dl" is
    // a mere prefix and "vantoengine.dll" differs in case, so neither finds anything.
    const Case cases[] = {
        {"VantoEngine.dll", &engineClass.klass},
        {"VantoEngine", &engineClass.klass},
        {"Managed/Game.dll", &gameClass.klass},
        {"Game", &gameClass.klass},
        {"Game.dll", nullptr},
        {"VantoEngine.dl", nullptr},
        {"vantoengine.dll", nullptr},
        {"", nullptr},
    };
    for (const Case& test : cases)
        EXPECT_EQ(FindClassInAssembly(test.assembly, "VantoEngine", "Camera"), test.expected) << test.assembly;
}

TEST_F(ScriptingClasses, CoreLibraryNameSearchesTheCoreLibraryOnly)
{
    // Placed in a loaded image that carries the core library's name. Finding it would mean that
    // the lookup went through the loaded images.
    HandClass impostor("Fake");
    impostor.klass.nameSpace = "System";
    scriptrt::Image image;
    image.name = "mscorlib.dll";
    image.classes.push_back(&impostor.klass);
    ScriptingImage* images[] = {&image};
    SetLoadedScriptingImages(images, 1);

    EXPECT_EQ(FindClassInAssembly("mscorlib.dll", "System", "Fake"), nullptr);
    EXPECT_EQ(FindClassInAssembly("mscorlib", "System", "String"), scriptrt::CoreClass("System", "String"));
    EXPECT_EQ(FindScriptingClass("mscorlib.dll", "System", "String"), scriptrt::CoreClass("System", "String"));
    // Other assemblies never reach the core library.
    EXPECT_EQ(FindClassInAssembly("ScriptingTests.dll", "System", "String"), nullptr);
}

TEST_F(ScriptingClasses, RequireLogsWhatIsMissing)
{
    LogCapture log;
    EXPECT_EQ(RequireScriptingClass("ScriptingTests.dll", "VantoEngine", "ParticleSystem"),
              ParticleSystem::StaticClass());
    EXPECT_EQ(RequireScriptingClass("ScriptingTests.dll", "VantoEngine", "Nothing"), nullptr);
    EXPECT_TRUE(RequireScriptingMethod("ScriptingTests.dll", "VantoEngine", "ParticleSystem", "Play").IsNull());
    // With the class missing too, the report is still a single one about the method; there is no
    // extra message about the type.
    EXPECT_TRUE(RequireScriptingMethod("ScriptingTests.dll", "VantoEngine", "Nothing", "Play").IsNull());
    const std::vector<LogCapture::Message> messages = log.Messages();
    // Four calls give three messages, as the successful lookup logs nothing. The assertion guards
    // the indexing below.
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].text, "Unable to find type [ScriptingTests.dll]VantoEngine.Nothing");
    EXPECT_EQ(messages[1].text, "Unable to find method Play in [ScriptingTests.dll]VantoEngine.ParticleSystem");
    EXPECT_EQ(messages[2].text, "Unable to find method Play in [ScriptingTests.dll]VantoEngine.Nothing");
    for (const LogCapture::Message& message : messages)
        EXPECT_EQ(message.mode, kLogModeError);
}

// The derived class has a generic definition of Update without parameters and a static Update with
// one; the base has two instance overloads. Generic definitions are passed over, which is why
// several searches end in the base.
TEST_F(ScriptingClasses, FindMethodFiltersAndWalksTheBases)
{
    HandClass base("Base");
    scriptrt::Method& baseUpdate = base.Add("Update", scriptrt::kMethodPublic, 0);
    scriptrt::Method& baseUpdateWithArgument = base.Add("Update", scriptrt::kMethodPublic, 1);
    HandClass derived("Derived", &base);
    derived.Add("Update", scriptrt::kMethodGenericDefinition, 0);
    scriptrt::Method& derivedStatic = derived.Add("Update", scriptrt::kMethodPublic | scriptrt::kMethodStatic, 1);
    const scriptrt::Class* klass = &derived.klass;

    struct Case
    {
        uint32_t flags;
        const scriptrt::Method* method;
        uint8_t isInstance;
    };
    // With flags 0 the generic definition is skipped and the static overload is found. Asking for
    // an instance method or for no parameters rules that one out too, so the walk reaches the base
    // and takes its first Update. Limited to this class, the instance search finds nothing. A null
    // result carries instance flag 0.
    const Case cases[] = {
        {0, &derivedStatic, 0},
        {kScriptingMethodInstanceOnly, &baseUpdate, 1},
        {kScriptingMethodStaticOnly, &derivedStatic, 0},
        {kScriptingMethodNoParameters, &baseUpdate, 1},
        {kScriptingMethodInstanceOnly | kScriptingMethodThisClassOnly, nullptr, 0},
        {kScriptingMethodStaticOnly | kScriptingMethodNoParameters, nullptr, 0},
    };
    for (const Case& test : cases)
    {
        const ScriptingMethod found = ScriptingClassFindMethod(klass, "Update", test.flags);
        EXPECT_EQ(found.method, test.method) << test.flags;
        EXPECT_EQ(found.isInstance, test.isInstance) << test.flags;
    }

    // The derived class's parameterless Update is the generic definition, so the match comes from
    // the base.
    EXPECT_EQ(ScriptingClassGetMethodByName(klass, "Update", 0).method, &baseUpdate);
    EXPECT_EQ(ScriptingClassGetMethodByName(klass, "Update", 1).method, &derivedStatic);
    EXPECT_EQ(ScriptingClassGetMethodByName(&base.klass, "Update", 1).method, &baseUpdateWithArgument);
    EXPECT_TRUE(ScriptingClassGetMethodByName(klass, "Update", 2).IsNull());

    EXPECT_EQ(ScriptingClassFindMethodUpTo("Update", klass, nullptr).method, &derivedStatic);
    HandClass top("Top", &derived);
    EXPECT_EQ(ScriptingClassFindMethodUpTo("Update", &top.klass, nullptr).method, &derivedStatic);
    // The stop class itself is not searched: Top has no Update, and Derived, which has one, is
    // excluded.
    EXPECT_TRUE(ScriptingClassFindMethodUpTo("Update", &top.klass, &derived.klass).IsNull());
}

TEST_F(ScriptingClasses, ArrayElementSizesByKind)
{
    struct Case
    {
        scriptrt::Class* klass;
        uint32_t size;
    };
    // References count as one pointer, 8 bytes, whatever their class; an enum takes its underlying
    // size and a struct its own.
    const Case cases[] = {
        {scriptrt::ClassFor<bool>(), 1},
        {scriptrt::ClassFor<uint8_t>(), 1},
        {scriptrt::ClassFor<char16_t>(), 2},
        {scriptrt::ClassFor<int16_t>(), 2},
        {scriptrt::ClassFor<int32_t>(), 4},
        {scriptrt::ClassFor<float>(), 4},
        {scriptrt::ClassFor<double>(), 8},
        {scriptrt::ClassFor<int64_t>(), 8},
        {scriptrt::ClassFor<void*>(), 8},
        {scriptrt::ClassFor<scriptrt::String*>(), 8},
        {ParticleSystem::StaticClass(), 8},
        {scriptrt::ClassFor<classtests::Wide>(), 8},
        {Pair::StaticClass(), sizeof(Pair)},
        {scriptrt::ClassFor<void>(), 0},
        {scriptrt::GenericListDefinition(), 0xFFFFFFFFu},
    };
    for (const Case& test : cases)
    {
        EXPECT_EQ(ScriptingClassArrayElementSize(test.klass), test.size) << test.klass->name;
        // Zero and 0xFFFFFFFF mark classes that cannot be elements, so no array class is requested
        // for them.
        if (test.size != 0 && test.size != 0xFFFFFFFFu)
        {
            EXPECT_EQ(ScriptingArrayClassGetElementSize(ScriptingClassGetArrayClass(test.klass, 1)), test.size);
        }
    }
    // Instance size includes a 16-byte object header, which array elements do not carry.
    EXPECT_EQ(ScriptingClassGetInstanceSize(Pair::StaticClass()), 16 + sizeof(Pair));
}

TEST_F(ScriptingClasses, GenericCollectionsAreToldApart)
{
    ScriptingClass* list = scriptrt::ClassFor<scriptrt::List<int32_t>*>();
    ScriptingClass* dictionary = scriptrt::ClassFor<scriptrt::Dictionary<int32_t, float>*>();
    EXPECT_TRUE(IsGenericList(list));
    EXPECT_TRUE(ScriptingClassIsInflated(list));
    EXPECT_TRUE(ScriptingClassIsGeneric(scriptrt::GenericListDefinition()));
    EXPECT_FALSE(IsGenericList(dictionary));
    EXPECT_TRUE(IsGenericDictionary(dictionary));
    EXPECT_FALSE(IsGenericList(scriptrt::CoreClass("System.Collections", "ArrayList")));

    ScriptingField* items = GetGenericListItemsField(list);
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(ScriptingFieldGetOffset(items), scriptrt::OffsetOf(&scriptrt::GenericList::items));
    // The items field is an array, so this yields the element class: int32 for a list of int32.
    EXPECT_EQ(ScriptingTypeGetClassOrElementClass(ScriptingFieldGetType(items)), scriptrt::ClassFor<int32_t>());
    EXPECT_EQ(GetGenericListItemsField(dictionary), nullptr);
    EXPECT_EQ(GetGenericListItemsField(ParticleSystem::StaticClass()), nullptr);
}

TEST_F(ScriptingClasses, FieldsAndTypeRecords)
{
    ScriptingField* open = ScriptingClassGetFieldByName(Fields::StaticClass(), "open");
    ScriptingField* hidden = ScriptingClassGetFieldByName(Fields::StaticClass(), "hidden");
    ScriptingField* wide = ScriptingClassGetFieldByName(Fields::StaticClass(), "wide");
    ASSERT_NE(open, nullptr);
    ASSERT_NE(hidden, nullptr);
    ASSERT_NE(wide, nullptr);
    EXPECT_TRUE(ScriptingFieldIsPublic(open));
    EXPECT_FALSE(ScriptingFieldIsPublic(hidden));
    EXPECT_EQ(ScriptingFieldGetOffset(open), scriptrt::OffsetOf(&Fields::open));
    EXPECT_EQ(ScriptingFieldGetParent(open), Fields::StaticClass());
    EXPECT_EQ(ScriptingTypeGetTypeCode(ScriptingFieldGetType(open)), scriptrt::kTypeI4);
    // Goes from the field's type to the enum class, and from there to the underlying type.
    EXPECT_EQ(
        ScriptingTypeGetTypeCode(ScriptingClassGetEnumBaseType(ScriptingTypeGetClass(ScriptingFieldGetType(wide)))),
        scriptrt::kTypeI8);
    // The enum is named with its namespace, the declaring class without it.
    EXPECT_EQ(DescribeUnsupportedEnumField(wide),
              "Unsupported enum type 'VantoEngine.Wide' used for field 'wide' in class 'Fields'");

    // The text uses the same slash for nesting as the lookup names, and belongs to the caller
    // until freed.
    char* name = ScriptingTypeGetName(ScriptingClassGetType(EmissionModule::StaticClass()));
    EXPECT_STREQ(name, "VantoEngine.ParticleSystem/EmissionModule");
    ScriptingFreeText(name);

    ScriptingObject* systemType = ScriptingClassGetSystemType(Fields::StaticClass());
    EXPECT_EQ(ScriptingClassFromSystemType(systemType), Fields::StaticClass());
    EXPECT_EQ(ScriptingClassGetSystemType(nullptr), nullptr);
    EXPECT_EQ(ScriptingClassFromSystemType(nullptr), nullptr);
}

TEST_F(ScriptingClasses, CoreClassesRecordIsCompleteWithoutReports)
{
    LogCapture log;
    CoreScriptingClasses classes;
    FillCoreScriptingClasses(classes, GetEngineScriptingImage());
    // A missing entry would have been logged, so an empty log means that the lookups which report
    // all succeeded.
    EXPECT_EQ(log.Count(), 0u);
    EXPECT_EQ(classes.engineImage, scriptrt::OpenAssembly("ScriptingTests.dll"));
    EXPECT_EQ(classes.string, scriptrt::CoreClass("System", "String"));
    EXPECT_EQ(classes.iList, scriptrt::CoreClass("System.Collections", "IList"));
    EXPECT_EQ(classes.floatArray, ScriptingClassGetArrayClass(classes.single, 1));
    EXPECT_FALSE(classes.iEnumeratorMoveNext.IsNull());
    EXPECT_FALSE(classes.iEnumeratorGetCurrent.IsNull());
    EXPECT_FALSE(classes.iDisposableDispose.IsNull());
    // Covers the class entries not compared above; a class added to the record must be added here
    // by hand to be checked.
    for (ScriptingClass* klass : {classes.enumClass,
                                  classes.object,
                                  classes.intPtr,
                                  classes.uInt16,
                                  classes.uInt32,
                                  classes.uInt64,
                                  classes.int16,
                                  classes.int32,
                                  classes.int64,
                                  classes.boolean,
                                  classes.multicastDelegate,
                                  classes.dateTime,
                                  classes.sByte,
                                  classes.byte,
                                  classes.charClass,
                                  classes.single,
                                  classes.doubleClass,
                                  classes.iEnumerator,
                                  classes.hashtable,
                                  classes.arrayList,
                                  classes.iDictionary})
        EXPECT_NE(klass, nullptr);
}
} // namespace
