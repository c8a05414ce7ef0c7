// A saved war's secession record and the sides' selected war options: what the record writes, what a
// load finds again and what it leaves as a placeholder, and the summary list that never touches the
// live wars.

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "Game/Diplomacy/Wars/SecessionChain.h"
#include "Game/Diplomacy/Wars/SecessionRecord.h"
#include "Game/Diplomacy/Wars/WarOption.h"
#include "Game/Diplomacy/Wars/WarTestSupport.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Base/StateHash.h"
#include "Game/Model/Provinces/Province.h"

namespace wartests
{
using Game::BinaryReader;
using Game::BinaryWriter;
using Game::WarOption;
using Game::WarOptionModule;

class WarPersistenceTest : public WarTest
{
protected:
    // The nation's module with the options "raid" (1, 2) and "siege" (3, 4) in its catalogue.
    static WarOptionModule* OptionsOf(Nation* nation)
    {
        WarOptionModule* module = nation->GetWarOptionModule();
        if (module->catalogue->Count() == 0)
        {
            WarOption* raid = WarOption::New("raid");
            raid->firstValue = 1;
            raid->secondValue = 2;
            WarOption* siege = WarOption::New("siege");
            siege->firstValue = 3;
            siege->secondValue = 4;
            module->catalogue->Add(raid);
            module->catalogue->Add(siege);
        }
        return module;
    }
    static WarOption* Option(Nation* nation, War* war, const char* key)
    {
        for (WarOption* option : OptionsOf(nation)->GetOptionsFor(war))
            if (scriptrt::StringToUTF8(option->GetKey()) == key)
                return option;
        return nullptr;
    }
    std::vector<uint8_t> Saved() const
    {
        BinaryWriter writer;
        wars->WriteSave(writer);
        return std::vector<uint8_t>(writer.Bytes().begin(), writer.Bytes().end());
    }
    void Load(const std::vector<uint8_t>& bytes)
    {
        BinaryReader reader(bytes);
        Game::WarManagerSaveData* data = WarManager::ReadSaveData(reader, wars);
        ASSERT_NE(nullptr, data);
        ASSERT_EQ(0u, reader.Remaining());
        wars->RestoreFromSave(*data);
    }
    static std::vector<uint8_t> OptionBlock(const War* war, const Nation* side)
    {
        BinaryWriter writer;
        war->WriteOptionState(writer, side);
        return std::vector<uint8_t>(writer.Bytes().begin(), writer.Bytes().end());
    }
};

TEST_F(WarPersistenceTest, TheOptionBlockHoldsASelectionOfThisWarOnly)
{
    MakeWarWorld(4);
    War* first = wars->StartWar(N(0), N(2), false, true);
    War* second = wars->StartWar(N(0), N(3), false, true);
    EXPECT_EQ(std::vector<uint8_t>{0}, OptionBlock(first, N(0))) << "no module yet";
    EXPECT_EQ(nullptr, N(1)->FindWarOptionModule()) << "writing made none";
    EXPECT_EQ(std::vector<uint8_t>{0}, OptionBlock(first, nullptr));
    WarOption* siege = Option(N(0), first, "siege");
    ASSERT_NE(nullptr, siege);
    EXPECT_EQ(first, siege->GetWar());
    EXPECT_EQ(N(2), siege->GetOpponent());
    EXPECT_EQ(std::vector<uint8_t>{0}, OptionBlock(first, N(0))) << "nothing selected";
    OptionsOf(N(0))->SelectOption(Option(N(0), second, "raid"));
    EXPECT_EQ(std::vector<uint8_t>{0}, OptionBlock(first, N(0))) << "another war's option";
    OptionsOf(N(0))->SelectOption(siege);
    siege->SetFirstValue(-7);
    BinaryWriter expected;
    expected.WriteBool(true);
    expected.WriteText(scriptrt::StringNew("siege"));
    expected.WriteInt32(-7);
    expected.WriteInt32(4);
    EXPECT_EQ(std::vector<uint8_t>(expected.Bytes().begin(), expected.Bytes().end()), OptionBlock(first, N(0)));
    EXPECT_EQ(&OptionsOf(N(0))->GetOptionsFor(first), &OptionsOf(N(0))->GetOptionsFor(first))
        << "the war's list is made once";

    // The state hash carries the selection as the save does.
    const auto hashOf = [this]
    {
        Game::StateHash hash;
        wars->AddToStateHash(hash);
        return hash.Value();
    };
    const uint64_t selected = hashOf();
    OptionsOf(N(0))->SelectOption(nullptr);
    EXPECT_NE(selected, hashOf());
    OptionsOf(N(0))->SelectOption(siege);
    EXPECT_EQ(selected, hashOf());
}

TEST_F(WarPersistenceTest, ASelectedOptionIsSelectedAgainWithItsValuesAndSavesTheSameBytes)
{
    MakeWarWorld(3);
    War* war = wars->StartWar(N(0), N(2), false, true);
    war->CreateLink(0)->Start();
    WarOption* raid = Option(N(0), war, "raid");
    raid->SetFirstValue(7);
    raid->SetSecondValue(9);
    OptionsOf(N(0))->SelectOption(raid);
    WarOption* unknown = Option(N(2), war, "siege");
    OptionsOf(N(2))->SelectOption(unknown);
    const std::vector<uint8_t> first = Saved();

    // The defender's catalogue lost its option; the attacker's selection is gone until the load.
    OptionsOf(N(0))->SelectOption(nullptr);
    OptionsOf(N(2))->catalogue->RemoveAt(1);
    WarOption* kept = Option(N(2), war, "raid");
    OptionsOf(N(2))->SelectOption(kept);
    Load(first);
    ASSERT_EQ(1u, wars->GetWars().size());
    War* restored = wars->GetWars()[0];
    ASSERT_NE(war, restored);
    const WarOption* selected = OptionsOf(N(0))->GetSelectedOption();
    ASSERT_NE(nullptr, selected);
    EXPECT_EQ(restored, selected->GetWar());
    EXPECT_EQ("raid", scriptrt::StringToUTF8(selected->GetKey()));
    EXPECT_EQ(7, selected->GetFirstValue());
    EXPECT_EQ(9, selected->GetSecondValue());
    EXPECT_EQ(kept, OptionsOf(N(2))->GetSelectedOption()) << "a key no option has leaves the module's selection";

    OptionsOf(N(2))->SelectOption(Option(N(2), restored, "raid"));
    OptionsOf(N(2))->GetSelectedOption()->SetFirstValue(3);
    const std::vector<uint8_t> second = Saved();
    Load(second);
    EXPECT_EQ(second, Saved()) << "save, load, save";
}

TEST_F(WarPersistenceTest, ASecessionRecordWithoutItsChainIsAPlaceholderAfterTheLoad)
{
    MakeWarWorld(3);
    War* plain = wars->StartWar(N(0), N(1), false, true);
    War* seceding = wars->StartWar(N(2), N(0), false, true);
    auto* chain =
        static_cast<Game::SecessionChain*>(Make(Game::SecessionChain::StaticClass(), true, "Chain").GetInstance());
    chain->key = scriptrt::StringNew("north");
    Game::Province* province = N(0)->GetProvinces()[0];
    seceding->SetSecessionWar(true);
    seceding->SetSecessionRecord(Game::SecessionRecord::New(province, true, chain, chain->key));
    ASSERT_EQ(nullptr, plain->GetSecessionRecord());
    const std::vector<uint8_t> bytes = Saved();

    // No session lists the chain: the war keeps an empty record that remembers the province's key.
    Load(bytes);
    ASSERT_EQ(2u, wars->GetWars().size());
    EXPECT_EQ(nullptr, wars->GetWars()[0]->GetSecessionRecord());
    const Game::SecessionRecord* placeholder = wars->GetWars()[1]->GetSecessionRecord();
    ASSERT_NE(nullptr, placeholder);
    EXPECT_EQ(nullptr, placeholder->chain);
    EXPECT_EQ(nullptr, placeholder->GetProvince());
    EXPECT_EQ(scriptrt::StringToUTF8(province->GetKey()), scriptrt::StringToUTF8(placeholder->savedProvinceKey));
    EXPECT_TRUE(wars->GetWars()[1]->IsSecessionWar());

    // A chainless record is not written: the next save has row 14 false, as the first war's.
    const std::vector<uint8_t> again = Saved();
    const size_t keys = 1 + std::string("north").size() + 1 + scriptrt::StringToUTF8(province->GetKey()).size();
    EXPECT_EQ(bytes.size() - keys, again.size()) << "the two keys and their counts are gone";
}

TEST_F(WarPersistenceTest, AKeyLongerThanTheBytesLeftFailsTheRead)
{
    MakeWarWorld(3);
    War* war = wars->StartWar(N(0), N(2), false, true);
    auto* chain =
        static_cast<Game::SecessionChain*>(Make(Game::SecessionChain::StaticClass(), true, "Chain").GetInstance());
    chain->key = scriptrt::StringNew("north");
    war->SetSecessionRecord(Game::SecessionRecord::New(N(2)->GetProvinces()[0], false, chain, chain->key));
    BinaryWriter writer;
    war->WriteTo(writer);
    std::vector<uint8_t> bytes(writer.Bytes().begin(), writer.Bytes().end());
    // Row 14 sits after three flags, the distance, three flags and the start day.
    const size_t chainKeyCount = 3 + 4 + 3 + 4 + 1;
    ASSERT_EQ(1, bytes[chainKeyCount - 1]);
    ASSERT_EQ(5, bytes[chainKeyCount]);
    bytes[chainKeyCount] = 0x7F;
    bytes.resize(chainKeyCount + 20);
    BinaryReader reader(bytes);
    War::ReadFrom(reader, wars);
    EXPECT_TRUE(reader.Failed());
}

// The wars of a save made before secession records and war options were kept: one war of nations 0
// and 2 without a front, row 14 and both option flags written false, every list empty. It reads as it
// always did and is written back byte for byte.
TEST_F(WarPersistenceTest, AnOlderSaveWithTheseRowsFalseReadsAndSavesUnchanged)
{
    MakeWarWorld(3);
    std::vector<uint8_t> older = {1, 0, 0, 0,                    // one war
                                  0, 0, 0,                       // player involved, sides adjacent, both marked
                                  0, 0, 0, 64,                   // front distance 2.0
                                  0, 0, 0,                       // decided, rebellion war, secession war
                                  0, 0, 0, 0,                    // start day
                                  0,                             // no secession record
                                  0, 0, 0, 0,  0, 0, 2, 0, 0, 0, // attacker 0, defender 2
                                  0};                            // no front
    older.resize(older.size() + 2 * 4 + 2 * 28, 0);              // next-available days, two empty side records
    older.push_back(0);                                          // no attacker option
    older.push_back(0);                                          // no defender option
    // No agreements or campaigns, two empty negotiations (80 bytes each), no offers.
    older.resize(older.size() + 4 + 4 + 2 * 80 + 4, 0);
    ASSERT_EQ(268u, older.size());
    Load(older);
    ASSERT_EQ(1u, wars->GetWars().size());
    const War* war = wars->GetWars()[0];
    EXPECT_EQ(N(0), war->GetAttacker());
    EXPECT_EQ(N(2), war->GetDefender());
    EXPECT_EQ(2.0f, war->GetFrontDistance());
    EXPECT_EQ(nullptr, war->GetSecessionRecord());
    for (const Nation* side : {N(0), N(2)})
        EXPECT_TRUE(side->FindWarOptionModule() == nullptr ||
                    side->FindWarOptionModule()->GetSelectedOption() == nullptr);
    EXPECT_EQ(older, Saved());
}

// A war with both new parts written (row 14 with its two keys, both option blocks): a record cut at
// any byte is refused whole, never read as a war with half its rows.
TEST_F(WarPersistenceTest, EveryCutOfASecessionWarWithOptionsFailsTheWholeRead)
{
    MakeWarWorld(3);
    War* war = wars->StartWar(N(0), N(2), false, true);
    war->CreateLink(0)->Start();
    auto* chain =
        static_cast<Game::SecessionChain*>(Make(Game::SecessionChain::StaticClass(), true, "Chain").GetInstance());
    chain->key = scriptrt::StringNew("north");
    war->SetSecessionWar(true);
    war->SetSecessionRecord(Game::SecessionRecord::New(N(2)->GetProvinces()[0], false, chain, chain->key));
    OptionsOf(N(0))->SelectOption(Option(N(0), war, "raid"));
    OptionsOf(N(2))->SelectOption(Option(N(2), war, "siege"));
    const std::vector<uint8_t> bytes = Saved();
    {
        BinaryReader whole(bytes);
        ASSERT_NE(nullptr, WarManager::ReadSaveData(whole, wars));
        ASSERT_EQ(0u, whole.Remaining());
    }
    for (size_t cut = 0; cut < bytes.size(); ++cut)
    {
        BinaryReader reader(std::span<const uint8_t>(bytes.data(), cut));
        EXPECT_EQ(nullptr, WarManager::ReadSaveData(reader, wars)) << "cut at " << cut << " of " << bytes.size();
    }
    EXPECT_EQ(1u, wars->GetWars().size()) << "no read touches the live list";
}

TEST_F(WarPersistenceTest, TheSummaryListComesBackApartFromTheLiveWars)
{
    MakeWarWorld(4);
    War* first = wars->StartWar(N(0), N(2), false, true);
    first->CreateLink(0);
    War* second = wars->StartWar(N(1), N(3), false, true);
    second->SetRebellionWar(true);
    BinaryWriter writer;
    wars->WriteWars(writer);
    const std::vector<War*> live(wars->GetWars().begin(), wars->GetWars().end());
    BinaryReader reader(writer.Bytes());
    Game::GameList<War*> summaries;
    ASSERT_TRUE(WarManager::ReadWars(reader, summaries, wars));
    EXPECT_EQ(0u, reader.Remaining());
    EXPECT_EQ(live, std::vector<War*>(wars->GetWars().begin(), wars->GetWars().end())) << "the live list as it was";
    ASSERT_EQ(2u, summaries.size());
    EXPECT_EQ(first->GetFrontDistance(), summaries[0]->GetFrontDistance());
    EXPECT_EQ(first->AreSidesAdjacent(), summaries[0]->AreSidesAdjacent());
    EXPECT_TRUE(summaries[1]->IsRebellionWar());
    EXPECT_EQ(nullptr, summaries[0]->GetAttacker());
    EXPECT_EQ(nullptr, summaries[0]->GetLink());

    // A count past the bytes left reads nothing.
    BinaryWriter forged;
    forged.WriteInt32(1000);
    BinaryReader shortReader(forged.Bytes());
    EXPECT_FALSE(WarManager::ReadWars(shortReader, summaries, wars));
    EXPECT_TRUE(summaries.empty());
}
} // namespace wartests
