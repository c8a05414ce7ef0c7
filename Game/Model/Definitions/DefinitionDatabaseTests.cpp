// The definition database's name arrays follow their lists.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Model/Definitions/DefinitionDatabase.h"
#include "Game/Model/Definitions/DefinitionRecord.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace definitiondatabasetests
{
using Game::DefinitionDatabase;

Game::DefinitionRecord* DefinitionNamed(const char* name)
{
    auto* record = static_cast<Game::DefinitionRecord*>(scriptrt::ObjectNew(Game::DefinitionRecord::StaticClass()));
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
    struct Pair
    {
        Sync sync;
        DefinitionDatabase::RecordList* list;
    };
    const Pair pairs[] = {
        {&DefinitionDatabase::SyncNames1, database->provinces},
        {&DefinitionDatabase::SyncNames2, database->namedDefinitions},
        {&DefinitionDatabase::SyncNames3, database->attributesA},
        {&DefinitionDatabase::SyncNames4, database->attributesC},
        {&DefinitionDatabase::SyncNames5, database->attributesB},
        {&DefinitionDatabase::SyncNames6, database->unitTypes},
        {&DefinitionDatabase::SyncNames7, database->civilisations},
    };
    size_t index = 0;
    for (const Pair& pair : pairs)
    {
        SCOPED_TRACE(index + 1);
        const Sync sync = pair.sync;
        EXPECT_EQ(0u, (database->*sync)()->Length()) << "an empty list empties its array";
        const std::string prefix = "list" + std::to_string(index + 1) + " ";
        for (const char* name : {"a", "b", "c"})
            pair.list->Add(DefinitionNamed((prefix + name).c_str()));
        DefinitionDatabase::NameArray* names = (database->*sync)();
        EXPECT_EQ(names, database->nameArrays[index]);
        EXPECT_EQ((std::vector<std::string>{prefix + "a", prefix + "b", prefix + "c"}), DefinitionNames(names));
        ++index;
    }
}

TEST(DefinitionDatabase, RemovingAnEntryShortensTheArrayAndShiftsLaterNames)
{
    DefinitionDatabase* database = NewDefinitionDatabase();
    for (const char* name : {"Infantry", "Armour", "Air"})
        database->unitTypes->Add(DefinitionNamed(name));
    database->SyncNames6();
    // The list without its first entry, as the designer leaves it.
    auto* shorter = DefinitionDatabase::RecordList::New();
    shorter->Add((*database->unitTypes)[1]);
    shorter->Add((*database->unitTypes)[2]);
    database->unitTypes = shorter;
    EXPECT_EQ((std::vector<std::string>{"Armour", "Air"}), DefinitionNames(database->SyncNames6()));
}
} // namespace definitiondatabasetests
