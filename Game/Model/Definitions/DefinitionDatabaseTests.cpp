// The definition database's name arrays follow their lists.

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "Game/Model/Definitions/BuildingDefinition.h"
#include "Game/Model/Definitions/BuildingEffect.h"
#include "Game/Model/Definitions/CultureRecords.h"
#include "Game/Model/Definitions/DefinitionDatabase.h"
#include "Game/Model/Definitions/ProvinceAttributes.h"
#include "Game/Model/Definitions/ProvinceInfo.h"
#include "Game/Model/Definitions/UnitType.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace definitiondatabasetests
{
using Game::DefinitionDatabase;

// Works for each record type with a static class and a display name. Only the display name is set,
// since that is the one member SyncNames copies.
template <class T> T* DefinitionNamed(const char* name)
{
    auto* record = static_cast<T*>(scriptrt::ObjectNew(T::StaticClass()));
    record->displayName = scriptrt::StringNew(name);
    return record;
}

// Turns the array into plain strings, so a whole array can be compared at once and a failure
// prints the names.
std::vector<std::string> DefinitionNames(const DefinitionDatabase::NameArray* names)
{
    std::vector<std::string> out;
    for (size_t i = 0; i < names->Length(); ++i)
        out.push_back(scriptrt::StringToUTF8((*names)[i]));
    return out;
}

// Calls Awake by hand, because the tests add to the lists straight away and Awake is what creates
// them.
DefinitionDatabase* NewDefinitionDatabase()
{
    auto* database = static_cast<DefinitionDatabase*>(scriptrt::ObjectNew(DefinitionDatabase::StaticClass()));
    database->Awake();
    return database;
}

TEST(DefinitionDatabase, EachArrayFollowsItsListAndStartsWithOneEmptySlot)
{
    DefinitionDatabase* database = NewDefinitionDatabase();
    for (const DefinitionDatabase::NameArray* names : database->nameArrays)
        EXPECT_EQ(1u, names->Length());

    using Sync = DefinitionDatabase::NameArray* (DefinitionDatabase::*)();
    // Counts the accessors already checked. It picks the slot in nameArrays and the number in the
    // names, so the calls below must run in the order SyncNames1 to SyncNames7.
    size_t index = 0;
    // Takes the accessor as a member pointer and deduces the record type from the list, so one
    // body serves all seven pairs. Each pair goes from one slot to none and then to three.
    const auto check = [&](Sync sync, auto* list)
    {
        using Record = std::remove_pointer_t<std::remove_reference_t<decltype((*list)[0])>>;
        // Adds the accessor's number to failure messages, which would otherwise all point to the
        // same lines.
        SCOPED_TRACE(index + 1);
        EXPECT_EQ(0u, (database->*sync)()->Length()) << "an empty list empties its array";
        // The list number is part of each name, so an accessor that read the wrong list would fail
        // the comparison.
        const std::string prefix = "list" + std::to_string(index + 1) + " ";
        for (const char* name : {"a", "b", "c"})
            list->Add(DefinitionNamed<Record>((prefix + name).c_str()));
        DefinitionDatabase::NameArray* names = (database->*sync)();
        // The answer must be the stored array itself and not a copy with equal names.
        EXPECT_EQ(names, database->nameArrays[index]);
        EXPECT_EQ((std::vector<std::string>{prefix + "a", prefix + "b", prefix + "c"}), DefinitionNames(names));
        ++index;
    };
    check(&DefinitionDatabase::SyncNames1, database->provinces);
    check(&DefinitionDatabase::SyncNames2, database->namedDefinitions);
    check(&DefinitionDatabase::SyncNames3, database->attributesA);
    // attributesC comes before attributesB here, as in the accessors.
    check(&DefinitionDatabase::SyncNames4, database->attributesC);
    check(&DefinitionDatabase::SyncNames5, database->attributesB);
    check(&DefinitionDatabase::SyncNames6, database->unitTypes);
    check(&DefinitionDatabase::SyncNames7, database->civilisations);
}

TEST(DefinitionDatabase, RemovingAnEntryShortensTheArrayAndShiftsLaterNames)
{
    DefinitionDatabase* database = NewDefinitionDatabase();
    for (const char* name : {"Infantry", "Armour", "Air"})
        database->unitTypes->Add(DefinitionNamed<Game::UnitType>(name));
    // Brings the array to three names first, so the second call really has to shrink it.
    database->SyncNames6();
    // The list without its first entry, as the designer leaves it.
    auto* shorter = DefinitionDatabase::RecordList<Game::UnitType>::New();
    shorter->Add((*database->unitTypes)[1]);
    shorter->Add((*database->unitTypes)[2]);
    database->unitTypes = shorter;
    // The two leading slots carried over are "Infantry" and "Armour"; the result is right only
    // because the names are then copied afresh from the list.
    EXPECT_EQ((std::vector<std::string>{"Armour", "Air"}), DefinitionNames(database->SyncNames6()));
}
TEST(DefinitionDatabase, IndexOfNameNeverFindsTheEmptyName)
{
    // The empty name stands in slot 0, so a lookup without its guard would answer 0. "Aster"
    // stands twice, in slots 1 and 2, to show that the first one wins.
    DefinitionDatabase::NameArray* names = scriptrt::NewArray<scriptrt::String*>(3);
    (*names)[0] = scriptrt::StringNew("");
    (*names)[1] = scriptrt::StringNew("Aster");
    (*names)[2] = scriptrt::StringNew("Aster");
    struct Case
    {
        DefinitionDatabase::NameArray* names;
        scriptrt::String* name;
        int32_t index;
    };
    // The lower-case "aster" misses because the comparison is by exact characters.
    for (const Case& entry :
         {Case{names, scriptrt::StringNew(""), -1}, Case{names, nullptr, -1},
          Case{nullptr, scriptrt::StringNew("Aster"), -1}, Case{names, scriptrt::StringNew("Aster"), 1},
          Case{names, scriptrt::StringNew("aster"), -1}, Case{names, scriptrt::StringNew("Borea"), -1}})
        EXPECT_EQ(entry.index, DefinitionDatabase::IndexOfName(entry.names, entry.name));
}

TEST(DefinitionDatabase, FindNameIndexAnswersMinusOneForEmptyNamesAndMisses)
{
    // Two lists are needed because the guard for an empty name looks at the count: the empty list
    // reaches the loop, the filled one is turned away before it.
    auto* empty = scriptrt::List<scriptrt::String*>::New();
    auto* names = scriptrt::List<scriptrt::String*>::New();
    names->Add(scriptrt::StringNew(""));
    names->Add(scriptrt::StringNew("Borea"));
    struct Case
    {
        scriptrt::List<scriptrt::String*>* names;
        scriptrt::String* name;
        int32_t index;
    };
    // The filled list holds an empty name at 0, yet asking for it gives -1, while "Borea" is found
    // at 1.
    for (const Case& entry :
         {Case{empty, scriptrt::StringNew(""), -1}, Case{names, scriptrt::StringNew(""), -1}, Case{names, nullptr, -1},
          Case{names, scriptrt::StringNew("Borea"), 1}, Case{empty, scriptrt::StringNew("Borea"), -1},
          Case{nullptr, scriptrt::StringNew("Borea"), -1}})
        EXPECT_EQ(entry.index, DefinitionDatabase::FindNameIndex(entry.names, entry.name));
}

// The designer-facing selection lists reach the lookups by name through the runtime.
TEST(DefinitionDatabase, TheNameLookupsAreCalledByNameThroughTheRuntime)
{
    auto* names = scriptrt::List<scriptrt::String*>::New();
    names->Add(scriptrt::StringNew("Aster"));
    names->Add(scriptrt::StringNew("Borea"));
    DefinitionDatabase::NameArray* array = scriptrt::NewArray<scriptrt::String*>(2);
    (*array)[0] = (*names)[0];
    (*array)[1] = (*names)[1];
    // The two methods take different containers, an array and a list, so the case holds a plain
    // pointer that fits either.
    struct Case
    {
        const char* method;
        void* names;
    };
    for (const Case& entry : {Case{"IndexOfName", array}, Case{"FindNameIndex", names}})
    {
        // The last argument is the number of parameters, which is part of the lookup.
        const scriptrt::Method* method =
            scriptrt::ClassGetMethodFromName(DefinitionDatabase::StaticClass(), entry.method, 2);
        ASSERT_NE(nullptr, method) << entry.method;
        // Both parameters are references to managed objects, so the pointers themselves go into
        // the argument array.
        void* arguments[] = {entry.names, scriptrt::StringNew("Borea")};
        scriptrt::ManagedObject* exception = nullptr;
        // No instance is passed because both methods are static.
        scriptrt::ManagedObject* result = scriptrt::RuntimeInvoke(method, nullptr, arguments, &exception);
        // Fatal, because the result can't be unboxed after an exception.
        ASSERT_EQ(nullptr, exception) << entry.method;
        // The integer comes back boxed; unboxing gives a pointer to the value, and "Borea" is at 1
        // in both containers.
        EXPECT_EQ(1, *static_cast<const int32_t*>(scriptrt::ObjectUnbox(result))) << entry.method;
    }
    // Only the first and the last accessor are looked up, each with no parameters; they are not
    // invoked here.
    for (const char* sync : {"SyncNames1", "SyncNames7"})
        EXPECT_NE(nullptr, scriptrt::ClassGetMethodFromName(DefinitionDatabase::StaticClass(), sync, 0)) << sync;
    EXPECT_NE(nullptr, scriptrt::ClassGetMethodFromName(DefinitionDatabase::StaticClass(), "GetLabel", 2));
}

TEST(DefinitionDatabase, ALabelLosesItsPlaceholdersAndOutsideTheListIsEmpty)
{
    DefinitionDatabase* database = NewDefinitionDatabase();
    // Made here because Awake leaves the name patterns null.
    database->namePatterns = scriptrt::List<scriptrt::String*>::New();
    database->namePatterns->Add(scriptrt::StringNew("Free {0}"));
    // Two placeholders in one pattern: both are cut and the spaces around them stay, which gives "
    // of s ".
    database->namePatterns->Add(scriptrt::StringNew("{0} of {0}s "));
    // Without translation the text table plays no part in the result.
    EXPECT_EQ("Free ", scriptrt::StringToUTF8(database->GetLabel(0, false)));
    EXPECT_EQ(" of s ", scriptrt::StringToUTF8(database->GetLabel(1, false)));
    // The list has two patterns, so 2 is the first index past its end.
    EXPECT_EQ("", scriptrt::StringToUTF8(database->GetLabel(2, false)));
    EXPECT_EQ("", scriptrt::StringToUTF8(database->GetLabel(-1, false)));
}
} // namespace definitiondatabasetests

namespace definitiondatabasetests
{
// The catalogue's two lookups: the first building of a key and the first effect kind of an id; none for
// a key or an id no entry has (a list item then shows no kind icon).
TEST(DefinitionDatabase, TheCatalogueFindsTheFirstBuildingOfAKeyAndTheFirstEffectKindOfAnId)
{
    DefinitionDatabase* database = NewDefinitionDatabase();
    const auto building = [](const char* key)
    {
        auto* made =
            static_cast<Game::BuildingDefinition*>(scriptrt::ObjectNew(Game::BuildingDefinition::StaticClass()));
        made->key = scriptrt::StringNew(key);
        return made;
    };
    const auto kind = [](int32_t id)
    {
        auto* made = static_cast<Game::BuildingEffectKindInfo*>(
            scriptrt::ObjectNew(Game::BuildingEffectKindInfo::StaticClass()));
        made->kind = id;
        return made;
    };
    Game::BuildingDefinition* port = building("port");
    // Shares its key with the building before it, so the lookup has two candidates and must answer
    // the one added first.
    Game::BuildingDefinition* secondPort = building("port");
    database->buildings->Add(building("mill"));
    database->buildings->Add(port);
    database->buildings->Add(secondPort);
    Game::BuildingEffectKindInfo* economy = kind(0);
    Game::BuildingEffectKindInfo* income = kind(30);
    database->buildingEffectKinds->Add(economy);
    database->buildingEffectKinds->Add(income);
    // A second record of kind 30, which must stay hidden behind the first.
    database->buildingEffectKinds->Add(kind(30));

    EXPECT_EQ(port, database->FindBuilding(scriptrt::StringNew("port")));
    EXPECT_EQ(nullptr, database->FindBuilding(scriptrt::StringNew("Port"))) << "keys are exact";
    EXPECT_EQ(nullptr, database->FindBuilding(scriptrt::StringNew("quay")));
    EXPECT_EQ(nullptr, database->FindBuilding(nullptr));
    EXPECT_EQ(economy, database->FindEffectKind(0));
    EXPECT_EQ(income, database->FindEffectKind(30));
    // 20 is a declared effect kind, but this catalogue has no record of it, so the answer is null.
    EXPECT_EQ(nullptr, database->FindEffectKind(20));
    EXPECT_EQ(nullptr, database->FindEffectKind(-1));
}
} // namespace definitiondatabasetests
