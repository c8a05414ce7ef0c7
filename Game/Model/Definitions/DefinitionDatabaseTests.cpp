// The definition database's name arrays follow their lists.

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "Game/Model/Definitions/CultureRecords.h"
#include "Game/Model/Definitions/DefinitionDatabase.h"
#include "Game/Model/Definitions/ProvinceAttributes.h"
#include "Game/Model/Definitions/ProvinceInfo.h"
#include "Game/Model/Definitions/UnitType.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace definitiondatabasetests
{
using Game::DefinitionDatabase;

template <class T> T* DefinitionNamed(const char* name)
{
    auto* record = static_cast<T*>(scriptrt::ObjectNew(T::StaticClass()));
    record->displayName = scriptrt::StringNew(name);
    return record;
}

std::vector<std::string> DefinitionNames(const DefinitionDatabase::NameArray* names)
{
    std::vector<std::string> out;
    for (size_t i = 0; i < names->Length(); ++i)
        out.push_back(scriptrt::StringToUTF8((*names)[i]));
    return out;
}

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
    size_t index = 0;
    const auto check = [&](Sync sync, auto* list)
    {
        using Record = std::remove_pointer_t<std::remove_reference_t<decltype((*list)[0])>>;
        SCOPED_TRACE(index + 1);
        EXPECT_EQ(0u, (database->*sync)()->Length()) << "an empty list empties its array";
        const std::string prefix = "list" + std::to_string(index + 1) + " ";
        for (const char* name : {"a", "b", "c"})
            list->Add(DefinitionNamed<Record>((prefix + name).c_str()));
        DefinitionDatabase::NameArray* names = (database->*sync)();
        EXPECT_EQ(names, database->nameArrays[index]);
        EXPECT_EQ((std::vector<std::string>{prefix + "a", prefix + "b", prefix + "c"}), DefinitionNames(names));
        ++index;
    };
    check(&DefinitionDatabase::SyncNames1, database->provinces);
    check(&DefinitionDatabase::SyncNames2, database->namedDefinitions);
    check(&DefinitionDatabase::SyncNames3, database->attributesA);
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
    database->SyncNames6();
    // The list without its first entry, as the designer leaves it.
    auto* shorter = DefinitionDatabase::RecordList<Game::UnitType>::New();
    shorter->Add((*database->unitTypes)[1]);
    shorter->Add((*database->unitTypes)[2]);
    database->unitTypes = shorter;
    EXPECT_EQ((std::vector<std::string>{"Armour", "Air"}), DefinitionNames(database->SyncNames6()));
}
} // namespace definitiondatabasetests
