// The binary form of a war's side records: the list writers and a war saved, loaded and saved again.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "Game/Diplomacy/Wars/WarItemDefinition.h"
#include "Game/Diplomacy/Wars/WarSideRecord.h"
#include "Game/Diplomacy/Wars/WarTestSupport.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Provinces/Province.h"

namespace warsiderecordtests
{
using Game::BinaryReader;
using Game::BinaryWriter;
using Game::WarSideRecord;

// An empty list still writes its count, so a reader always finds an integer telling it how many
// entries follow. Both writers are compared byte for byte, length included, with a lone zero.
TEST(WarSideRecord, EmptyListsAreACountOfZeroAndNothingElse)
{
    BinaryWriter items;
    WarSideRecord::WriteItemIds(items, Game::GameList<Game::WarItemDefinition*>());
    BinaryWriter provinces;
    WarSideRecord::WriteProvinceKeysBinary(provinces, Game::GameList<Game::Province*>());
    BinaryWriter zero;
    zero.WriteInt32(0);
    for (const BinaryWriter* written : {&items, &provinces})
        EXPECT_TRUE(
            std::equal(written->Bytes().begin(), written->Bytes().end(), zero.Bytes().begin(), zero.Bytes().end()));
}

TEST(WarSideRecord, ItemIdsAreTheCountThenEachId)
{
    Game::GameList<Game::WarItemDefinition*> list;
    list.push_back(Game::WarItemDefinition::New(7, "a", "", "", ""));
    // A negative id must come back with its sign, so nothing may treat ids as unsigned or as list
    // positions.
    list.push_back(Game::WarItemDefinition::New(-3, "b", "", "", ""));
    BinaryWriter writer;
    WarSideRecord::WriteItemIds(writer, list);
    BinaryReader reader(writer.Bytes());
    EXPECT_EQ(reader.ReadInt32(), 2);
    EXPECT_EQ(reader.ReadInt32(), 7);
    EXPECT_EQ(reader.ReadInt32(), -3);
    // Nothing is left after the two ids: the names "a" and "b" are not part of this form.
    EXPECT_EQ(reader.Remaining(), 0u);
}

class WarSideRecordSaveTest : public wartests::WarTest
{
};

TEST_F(WarSideRecordSaveTest, TermsAndItemsOfBothSidesLoadAndSaveToTheSameBytes)
{
    MakeWarWorld(3);
    Game::WarItemDefinition* first = Game::WarItemDefinition::New(4, "first", "", "", "");
    Game::WarItemDefinition* second = Game::WarItemDefinition::New(9, "second", "", "", "");
    // Loading keeps only the ids the manager lists, so both definitions have to be registered
    // before the restore or the item lists would come back short.
    wars->itemDefinitions->Add(first);
    wars->itemDefinitions->Add(second);
    Game::War* war = wars->StartWar(N(0), N(2), false, true);
    WarSideRecord* attacker = war->GetAttackerSideRecord();
    WarSideRecord* defender = war->GetDefenderSideRecord();
    Game::Province* p0 = N(0)->GetProvinces()[0];
    Game::Province* p2 = N(2)->GetProvinces()[0];
    attacker->SetState(WarSideRecord::kOpponentGives);
    // The lists are filled directly, without AddTerm. The attacker's state is 1, yet page 2 gets a
    // release too, which shows that both pages are saved and not just the current one.
    attacker->GetTermList(1, false)->push_back(p2);
    attacker->GetTermList(2, true)->push_back(p0);
    // Id 9 goes in before id 4, the reverse of the manager's order, so a load that rebuilt the
    // list by walking the definitions would fail the comparison below.
    attacker->GetItemList(1)->push_back(second);
    attacker->GetItemList(1)->push_back(first);
    defender->SetState(WarSideRecord::kSideGives);
    defender->GetTermList(2, false)->push_back(p2);
    defender->GetItemList(2)->push_back(first);

    BinaryWriter saved;
    wars->WriteSave(saved);
    BinaryReader reader(saved.Bytes());
    Game::WarManagerSaveData* data = Game::WarManager::ReadSaveData(reader, wars);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(reader.Remaining(), 0u);
    wars->RestoreFromSave(*data);
    ASSERT_EQ(wars->GetWars().size(), 1u);
    WarSideRecord* loaded = wars->GetWars()[0]->GetAttackerSideRecord();
    // The restore builds new records. Were this still the old one, the checks that follow would
    // pass on data that was never loaded.
    ASSERT_NE(loaded, attacker);
    EXPECT_EQ(loaded->GetState(), WarSideRecord::kOpponentGives);
    // Pointers are compared: the saved keys must lead back to the same live provinces, as the
    // world itself is not reloaded.
    EXPECT_EQ(*loaded->GetTermList(1, false), Game::GameList<Game::Province*>{p2});
    EXPECT_EQ(*loaded->GetTermList(2, true), Game::GameList<Game::Province*>{p0});
    EXPECT_EQ(*loaded->GetItemList(1), (Game::GameList<Game::WarItemDefinition*>{second, first}));
    EXPECT_EQ(*wars->GetWars()[0]->GetDefenderSideRecord()->GetItemList(2),
              Game::GameList<Game::WarItemDefinition*>{first});

    BinaryWriter again;
    wars->WriteSave(again);
    // The second save also covers what is not checked singly above, such as the defender's state
    // and its cession of p2.
    EXPECT_TRUE(std::equal(saved.Bytes().begin(), saved.Bytes().end(), again.Bytes().begin(), again.Bytes().end()));
}
} // namespace warsiderecordtests
