/*
 * Checks hand-overs of provinces on a small line-shaped map, both as they happen in play and as a
 * load replays them. The fixture builds the same six provinces and four nations each time, so a
 * test can play or write a log, tear the world down, build a fresh one and compare owners and
 * lists after CopyFrom. The later tests work on the registry's byte record: one reads back what
 * WriteSave wrote and cuts it at each length, the other writes records by hand to probe which
 * nation indices and counters ReadSave accepts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Nations/NationTemplate.h"
#include "Game/Model/Nations/NationTestSupport.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Model/World/ProvinceTransfer.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Rules/Map/ProvinceView.h"
#include "Testing/LogCapture.h"

namespace
{
using namespace nationtestsupport;
using Game::Nation;
using Game::ProvinceTransfer;

// Nations a (0: p1 p2, capital p1), b (1: p3), c (2: p4) and d (3: p5); p6 has no owner.
class ProvinceTransferTest : public NationWorldTest
{
protected:
    // Sets up the world the tests count on. The nations get indices 0 to 3 in the order they are
    // listed, which is what the raw numbers in the transfers refer to. Only a names a capital; b,
    // c and d pass an empty key. The provinces are created last, after the nations have rebuilt
    // their lists from the map, and ProvinceOf depends on that step.
    void BuildWorld()
    {
        BuildMap({{"p1", 0.0f}, {"p2", 1.0f}, {"p3", 2.0f}, {"p4", 3.0f}, {"p5", 4.0f}, {"p6", 5.0f}});
        Link("p1", "p2");
        Link("p2", "p3");
        Link("p3", "p4");
        Link("p4", "p5");
        Link("p5", "p6");
        MakeNations({{"a", {"p1", "p2"}, "p1"}, {"b", {"p3"}, ""}, {"c", {"p4"}, ""}, {"d", {"p5"}, ""}});
        for (Nation* nation : registry->GetNations())
            nation->RebuildProvincesFromMap();
        index->CreateProvinces(1);
    }

    // Needs a key that is on the map and a world whose provinces have been created, as neither
    // lookup is checked for null.
    Game::Province* ProvinceOf(const char* key) const { return index->FindByKey(Text(key))->province; }

    std::string OwnerOf(const char* key) const
    {
        // An unowned province gives "-", which no nation here uses as its key, so it can't be
        // mistaken for an owner.
        const Nation* owner = ProvinceOf(key)->GetOwner();
        return owner != nullptr ? Utf8(owner->GetDefinition()->key) : "-";
    }

    // Provinces read from a save carry their keys only.
    static std::string SavedKeys(const Game::GameList<Game::Province*>& provinces)
    {
        std::string keys;
        for (const Game::Province* province : provinces)
            keys += (keys.empty() ? "" : " ") + Utf8(province->GetInfoKey());
        return keys;
    }

    static std::string ViewKeys(const Nation* nation)
    {
        std::string keys;
        // The cast is there so that callers can pass a const nation; the views are only read.
        for (const Game::ProvinceView* view : const_cast<Nation*>(nation)->GetProvinceViews())
            keys += (keys.empty() ? "" : " ") + Utf8(view->GetKey());
        return keys;
    }
};

// Follows one giver from two provinces to none. The lists are compared as ordered text, so the
// checks also fix that a received province goes to the end: b holds p3, then p3 p1, then p3 p1 p2.
TEST_F(ProvinceTransferTest, AHandOverMovesListsAndOwnerAndAGiverKeepsACapitalItHolds)
{
    BuildWorld();
    Nation* a = NationOf("a");
    Nation* b = NationOf("b");
    LogCapture quiet;
    a->TakeProvince(b, ProvinceOf("p1"), false, false, false, true);
    EXPECT_EQ("p2", Keys(a->GetProvinces()));
    EXPECT_EQ("p2", ViewKeys(a));
    EXPECT_EQ("p3 p1", Keys(b->GetProvinces()));
    EXPECT_EQ("b", OwnerOf("p1"));
    EXPECT_EQ(View("p2"), a->GetCapitalView()) << "the giver's capital follows what it still holds";
    EXPECT_EQ(View("p3"), b->GetCapitalView());
    // The hand-over itself made this entry; the two AddTransfer calls below are measured against
    // it.
    ASSERT_EQ(1u, registry->GetTransfers().size());

    // The same hand-over is logged once; the same giver and province to another receiver is a new record.
    registry->AddTransfer(ProvinceTransfer::New(0, 1, Text("p1")));
    // The log held (0, 1, p1) already, so the equal record added nothing, while (0, 2, p1) differs
    // in its receiver and brings the size to 2.
    registry->AddTransfer(ProvinceTransfer::New(0, 2, Text("p1")));
    EXPECT_EQ(2u, registry->GetTransfers().size());

    // The last province: the giver leaves play.
    a->TakeProvince(b, ProvinceOf("p2"), false, false, false, true);
    // Once its last province is gone, a can no longer be found under index 0, though the pointer
    // taken at the start still answers IsRemoved.
    EXPECT_EQ(nullptr, registry->GetNationByIndex(0));
    EXPECT_TRUE(a->IsRemoved());
    EXPECT_EQ("p3 p1 p2", Keys(b->GetProvinces()));
}

// The third hand-over has the same three fields as the first. A log that merely dropped it as a
// repeat would end with b giving p2 back to a, and the replay would leave p2 with a instead of b.
TEST_F(ProvinceTransferTest, AProvinceHandedBackAndForthIsReplayedToItsLastOwner)
{
    BuildWorld();
    LogCapture quiet;
    NationOf("a")->TakeProvince(NationOf("b"), ProvinceOf("p2"), false, false, false, true);
    NationOf("b")->TakeProvince(NationOf("a"), ProvinceOf("p2"), false, false, false, true);
    NationOf("a")->TakeProvince(NationOf("b"), ProvinceOf("p2"), false, false, false, true);
    ASSERT_EQ("b", OwnerOf("p2"));
    Game::WorldSaveRecord* saved = Game::WorldSaveRecord::New();
    // Four nations were made, with indices 0 to 3, so the next free index is 4.
    saved->nextNationIndex = 4;
    for (const ProvinceTransfer* transfer : registry->GetTransfers())
        saved->transfers.push_back(ProvinceTransfer::Copy(*transfer));
    // The transfers were copied into the save before this point, so the record doesn't share them
    // with the world being torn down.
    DestroyGameObjects();

    // In the fresh world p2 belongs to a again, so only the replay can bring it to b.
    BuildWorld();
    registry->CopyFrom(*saved);
    EXPECT_EQ("b", OwnerOf("p2"));
    EXPECT_EQ("p1", Keys(NationOf("a")->GetProvinces()));
    EXPECT_EQ("p3 p2", Keys(NationOf("b")->GetProvinces()));
}

// Runs hand-written logs over a newly built world, so that each branch of Apply that changes
// something is reached without playing the hand-overs first.
TEST_F(ProvinceTransferTest, ARestoreReplaysTheHandOversOverFreshNations)
{
    struct Case
    {
        const char* name;
        // Giver index, receiver index and province key, in replay order.
        std::vector<std::tuple<int32_t, int32_t, const char*>> transfers;
        const char* goneAtLoad; // a nation no longer in play when the save is loaded
        // Province key and the key of the nation expected to own it.
        std::vector<std::pair<const char*, const char*>> owners;
        // Nation key and its expected provinces in list order, parted by spaces.
        std::vector<std::pair<const char*, const char*>> lists;
    };
    // The first row has no receiver, so d alone toggles p6 in. In the chain rows b is gone: the
    // first record finds only the giver a alive and takes the province out of its list, the second
    // finds only the receiver c and adds it there. In the third row both nations are alive and a
    // hands p1 straight to b, leaving a with p2 as its capital.
    const std::vector<Case> cases = {
        {"taken from no owner", {{3, -1, "p6"}}, nullptr, {{"p6", "d"}}, {{"d", "p5 p6"}}},
        {"a chain through a nation gone",
         {{0, 1, "p2"}, {1, 2, "p2"}},
         "b",
         {{"p2", "c"}},
         {{"a", "p1"}, {"c", "p4 p2"}}},
        {"a capital given away", {{0, 1, "p1"}}, nullptr, {{"p1", "b"}, {"p2", "a"}}, {{"a", "p2"}, {"b", "p3 p1"}}},
        {"a capital through a nation gone",
         {{0, 1, "p1"}, {1, 2, "p1"}},
         "b",
         {{"p1", "c"}, {"p2", "a"}},
         {{"a", "p2"}, {"c", "p4 p1"}}},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        BuildWorld();
        LogCapture quiet;
        // The nation must go before CopyFrom runs, since Apply decides by who is alive at the
        // moment of the replay.
        if (test.goneAtLoad != nullptr)
            registry->RemoveNation(NationOf(test.goneAtLoad));
        Game::WorldSaveRecord* saved = Game::WorldSaveRecord::New();
        saved->nextNationIndex = 4;
        for (const auto& [from, to, key] : test.transfers)
            saved->transfers.push_back(ProvinceTransfer::New(from, to, Text(key)));
        registry->CopyFrom(*saved);
        for (const auto& [province, owner] : test.owners)
            EXPECT_EQ(owner, OwnerOf(province)) << province;
        for (const auto& [nation, keys] : test.lists)
            EXPECT_EQ(keys, Keys(registry->FindNationByName(Text(nation))->GetProvinces())) << nation;
        EXPECT_EQ(test.transfers.size(), registry->GetTransfers().size()) << "the log is the saved one, not added to";
        // Covers nations whose capital was given away and those that were made without a capital
        // key: after the load all nations in play must have a capital they own.
        for (Nation* nation : registry->GetNations())
        {
            ASSERT_NE(nullptr, nation->GetCapitalView());
            EXPECT_EQ(nation, nation->GetCapitalView()->GetProvince()->GetOwner()) << "each capital is held";
        }
        // Each case starts from its own world; without this the next BuildWorld would meet the
        // objects of the last one.
        DestroyGameObjects();
    }
}

// Writes a registry with two transfers, one from play and one added by hand, and expects the same
// values back from the bytes alone.
TEST_F(ProvinceTransferTest, TheRegistryRecordReadsBackIntoAFreshRecordAndTruncationsFail)
{
    BuildWorld();
    LogCapture quiet;
    NationOf("a")->TakeProvince(NationOf("b"), ProvinceOf("p2"), false, false, false, true);
    registry->AddTransfer(ProvinceTransfer::New(3, -1, Text("p6")));
    Game::BinaryWriter writer;
    registry->WriteSave(writer, 1, Text("sample"));
    const std::vector<uint8_t> bytes(writer.Bytes().begin(), writer.Bytes().end());

    Game::BinaryReader reader(bytes);
    Game::WorldSaveRecord* read = Game::WorldRegistry::ReadSave(reader, index);
    ASSERT_FALSE(reader.Failed());
    // Reader and writer must agree on the length too: a leftover byte would mean that a field was
    // written but not read.
    EXPECT_EQ(0u, reader.Remaining());
    EXPECT_EQ(1, read->playerNationIndex);
    EXPECT_EQ("sample", Utf8(read->scenarioKey));
    EXPECT_EQ(4, read->nextNationIndex);
    ASSERT_EQ(4u, read->savedNations.size());
    EXPECT_EQ("p1", SavedKeys(read->savedNations[0]->provinces));
    EXPECT_EQ("p3 p2", SavedKeys(read->savedNations[1]->provinces));
    EXPECT_EQ(-1, read->savedNations[1]->rebelNationIndex);
    EXPECT_EQ(-1, read->savedNations[1]->selectionIndex);
    ASSERT_EQ(2u, read->transfers.size());
    EXPECT_TRUE(read->transfers[0]->Equals(*ProvinceTransfer::New(0, 1, Text("p2"))));
    EXPECT_TRUE(read->transfers[1]->Equals(*ProvinceTransfer::New(3, -1, Text("p6"))));

    // Every cut of the record fails the reader: the optional last flag of a nation is optional only
    // where the stream ends, and the record goes on after it.
    for (size_t cut = 0; cut < bytes.size(); ++cut)
    {
        Game::BinaryReader truncated(std::span<const uint8_t>(bytes.data(), cut));
        Game::WorldRegistry::ReadSave(truncated, index);
        EXPECT_TRUE(truncated.Failed()) << "cut at " << cut << " of " << bytes.size();
    }
}
// The registry record of a world with the given main and rebel snapshots (each nation a's, under the index).
std::vector<uint8_t> RecordWith(Nation& model, const std::vector<int32_t>& mains, int32_t mainCounter,
                                const std::vector<int32_t>& rebels, int32_t rebelCounter)
{
    // Writes by hand the layout that ReadSave expects, so a change to the record's format must be
    // made here as well. The rows that are expected to read would otherwise fail.
    Game::BinaryWriter writer;
    writer.WriteInt32(0);
    writer.WriteText(Text("sample"));
    // The main and the rebel nations have the same form: number of snapshots, counter, then the
    // snapshots.
    for (const auto& [indices, counter] : {std::pair{&mains, mainCounter}, std::pair{&rebels, rebelCounter}})
    {
        writer.WriteInt32(static_cast<int32_t>(indices->size()));
        writer.WriteInt32(counter);
        for (int32_t saved : *indices)
        {
            Game::NationTemplate* snapshot = Game::NationTemplate::New();
            model.SaveToTemplate(snapshot);
            // Set after the snapshot has been filled from the model, so the index written is the
            // one the case asks for and not a's own.
            snapshot->nationIndex = saved;
            snapshot->WriteTo(writer);
        }
    }
    // The rest of the record is empty lists and false flags, which leaves the indices and counters
    // as the only thing a case varies.
    writer.WriteInt32(0); // hand-overs
    writer.WriteInt32(0); // map anchor
    writer.WriteInt32(0); // the world cycle's ranking
    writer.WriteInt32(0); // the registry's ranking
    for (int32_t flag = 0; flag < 3; ++flag)
        writer.WriteBool(false); // its pending re-rank
    writer.WriteInt32(0);        // the province views' capital links
    writer.WriteInt32(0);        // the computer nations' controllers
    return {writer.Bytes().begin(), writer.Bytes().end()};
}

// Each list's indices were its counter's value once each, and no game makes 2^30 nations: anything
// else fails the reader (and so the load, before anything is applied).
TEST_F(ProvinceTransferTest, TheRegistryRecordRefusesNationIndicesAndCountersNoGameGives)
{
    BuildWorld();
    // 1 << 30 is 1073741824, so kMost + 1 still fits an int32_t and the row past the bound holds a
    // real value, not an overflow.
    constexpr int32_t kMost = 1 << 30;
    // A row reads when both counters lie within 0 .. kMost and the indices of each list are
    // distinct and within 0 .. counter - 1. With a counter of 4, index 3 passes and index 4 fails;
    // kMost itself passes as a counter but not as an index. Main and rebel lists are judged apart,
    // so index 0 may stand in both.
    const struct
    {
        const char* what;
        std::vector<int32_t> mains;
        int32_t mainCounter;
        std::vector<int32_t> rebels;
        int32_t rebelCounter;
        bool read;
    } cases[] = {
        {"indices below their counters", {0, 3}, 4, {0, 1}, 2, true},
        {"counters at the bound, an index just below it", {0, kMost - 1}, kMost, {kMost - 1}, kMost, true},
        {"no nations, counters of zero", {}, 0, {}, 0, true},
        {"a main counter past the bound", {0}, kMost + 1, {}, 0, false},
        {"a main counter at the int limit", {0}, 0x7FFFFFFF, {}, 0, false},
        {"a main counter below zero", {}, -1, {}, 0, false},
        {"a main index below zero", {-1}, 4, {}, 0, false},
        {"a main index at its counter", {4}, 4, {}, 0, false},
        {"two snapshots of main nation 2", {2, 0, 2}, 4, {}, 0, false},
        {"a rebel counter past the bound", {0}, 4, {0}, kMost + 1, false},
        {"a rebel counter below zero", {0}, 4, {}, -1, false},
        {"a rebel index below zero", {0}, 4, {-3}, 2, false},
        {"a rebel index past its counter", {0}, 4, {5}, 2, false},
        {"two snapshots of rebel nation 0", {0}, 4, {0, 0}, 2, false},
    };
    LogCapture quiet;
    for (const auto& test : cases)
    {
        const std::vector<uint8_t> bytes =
            RecordWith(*NationOf("a"), test.mains, test.mainCounter, test.rebels, test.rebelCounter);
        Game::BinaryReader reader(bytes);
        Game::WorldSaveRecord* read = Game::WorldRegistry::ReadSave(reader, index);
        // The reader's failure flag is the verdict; the returned record is looked at only for rows
        // that should read.
        EXPECT_EQ(test.read, !reader.Failed()) << test.what;
        if (test.read)
        {
            EXPECT_EQ(test.mains.size(), read->savedNations.size()) << test.what;
            EXPECT_EQ(test.rebelCounter, read->nextRebelIndex) << test.what;
        }
    }
}

} // namespace
