// A nation's ties: one record per other nation with parts from peace, a shared bloc and the distance
// between the capitals, scaled by the other's share of the world economy; what wars take away; the
// focused lines; scenario events; and the records events changed, saved and taken back.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Game/Diplomacy/Wars/WarTestSupport.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Base/StateHash.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Modules/EconomyModule.h"
#include "Game/Modules/ModuleRecords.h"
#include "Game/Modules/ModuleSession.h"
#include "Game/Modules/NationTieRecord.h"
#include "Game/Modules/NationTiesModule.h"

namespace nationtiesmoduletests
{
using Game::Nation;
using Game::NationTieRecord;
using Game::NationTiesModule;

// Six nations with their capitals at x = 0 .. 5 and the same economy: n0's share of each other is 0.2.
class NationTiesModuleTest : public wartests::WarTest
{
protected:
    void SetUp() override
    {
        WarTest::SetUp();
        MakeWarWorld(6);
        for (Nation* nation : registry->GetNations())
            Game::EconomyModule::Of(nation->GetStateSet()->GetEconomyModule())->SetValue(10);
        settings = {0.5f, 0.3f, 2.0f, 4.0f, 0.2f};
        Game::SessionlessModuleWorld world;
        world.registry = registry;
        Game::SetSessionlessModuleWorld(world);
    }
    void TearDown() override
    {
        Game::SetSessionlessModuleWorld({});
        WarTest::TearDown();
    }

    NationTiesModule* Ties(int32_t nation) const { return N(nation)->GetStateSet()->GetTiesModule(); }
    NationTiesModule* SetUpTies(int32_t nation) const
    {
        NationTiesModule* ties = Ties(nation);
        ties->SetUpTies(registry, wars, settings);
        return ties;
    }

    Game::NationTieSettings settings;
};

TEST_F(NationTiesModuleTest, EachOtherNationHasATieInRegistryOrderWithItsShareAndPeacePart)
{
    NationTiesModule* ties = SetUpTies(0);
    std::vector<int32_t> order;
    for (const auto& [nation, record] : ties->GetTies())
        order.push_back(record->nationIndex);
    EXPECT_EQ((std::vector<int32_t>{1, 2, 3, 4, 5}), order);
    EXPECT_EQ(nullptr, ties->GetTie(N(0))) << "no tie with itself";
    EXPECT_EQ(nullptr, ties->GetTie(nullptr));
    const NationTieRecord* tie = ties->GetTie(N(1));
    ASSERT_NE(nullptr, tie);
    EXPECT_FLOAT_EQ(0.2f, tie->GetShare());
    EXPECT_FLOAT_EQ(0.1f, tie->peacePart);
    EXPECT_EQ(0.0f, tie->blocPart);
    EXPECT_FLOAT_EQ(5 * 0.1f + 0.02f + 0.04f + 0.2f, ties->GetTotal());
    EXPECT_EQ("10.0 (20.0%)", gametestsupport::Utf8(ties->GetTieText(N(1))));
    EXPECT_EQ("", gametestsupport::Utf8(ties->GetTieText(N(0)))) << "no tie, no text";
    ties->AddTieEvent(N(1), 10.0f);
    EXPECT_EQ(1.0f, ties->GetTie(N(1))->GetTotal()) << "a tie is at most 1";
    EXPECT_EQ(1.0f, ties->GetTotal()) << "and so is their sum";
}

// Each tie's share is its own nation's economy over the others' sum, also at and past a nation that has
// left the registry's list: destroyed, it counts nothing; out of the list but not yet destroyed (its
// game object goes at the frame's end), it still has its own economy, over a sum without it.
class NationTiesLeavingTest : public NationTiesModuleTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P(NationTiesLeavingTest, EachTieSharesItsOwnNationsEconomyAlsoPastANationThatLeft)
{
    const bool destroyedAtOnce = GetParam();
    for (int32_t i = 1; i < 6; ++i)
        Game::EconomyModule::Of(N(i)->GetStateSet()->GetEconomyModule())->SetValue(10 * i);
    NationTiesModule* ties = SetUpTies(0);
    EXPECT_FLOAT_EQ(30.0f / 150.0f, ties->GetTie(N(3))->GetShare());
    // By pointer: a nation out of the list has no index there.
    std::vector<Nation*> nations;
    for (int32_t i = 0; i < 6; ++i)
        nations.push_back(N(i));
    if (destroyedAtOnce)
        VantoEngine::Object::DestroyImmediate(nations[2]->get_gameObject());
    else
        registry->RemoveNation(nations[2]);
    ties->RecomputeTies(registry, wars, settings);
    struct Case
    {
        int32_t nation;
        float share;
    };
    const Case cases[] = {{1, 10.0f / 130.0f},
                          {2, destroyedAtOnce ? 0.0f : 20.0f / 130.0f},
                          {3, 30.0f / 130.0f},
                          {4, 40.0f / 130.0f},
                          {5, 50.0f / 130.0f}};
    for (const Case& c : cases)
    {
        const NationTieRecord* tie = ties->GetTie(nations[c.nation]);
        ASSERT_NE(nullptr, tie) << "n" << c.nation;
        EXPECT_FLOAT_EQ(c.share, tie->GetShare()) << "n" << c.nation;
    }
}

INSTANTIATE_TEST_SUITE_P(Left, NationTiesLeavingTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info)
                         { return std::string(info.param ? "DestroyedAtOnce" : "OutOfTheListThisFrame"); });

TEST_F(NationTiesModuleTest, TheDistancePartGrowsBetweenNearAndFarAndIsTheWholeFactorBeyond)
{
    NationTiesModule* ties = SetUpTies(0);
    struct Case
    {
        int32_t nation;
        float distancePart;
    };
    const Case cases[] = {
        {1, 0.0f},               // closer than near
        {2, 0.0f},               // exactly near
        {3, 0.5f * 0.2f * 0.2f}, // half way
        {4, 1.0f * 0.2f * 0.2f}, // exactly far: still scaled by the share
        {5, 0.2f},               // beyond far: the factor alone
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(c.distancePart, ties->GetTie(N(c.nation))->distancePart) << "n" << c.nation;

    N(5)->SetCapitalView(nullptr);
    ties->RecomputeTies(registry, wars, settings);
    EXPECT_EQ(0.0f, ties->GetTie(N(5))->distancePart) << "no capital, no distance part";
    EXPECT_FLOAT_EQ(0.1f, ties->GetTie(N(5))->peacePart);
}

TEST_F(NationTiesModuleTest, AtWarThePeaceAndDistancePartsAreZeroAndABlocPartStays)
{
    ASSERT_NE(nullptr, wars->StartWar(N(0), N(5), true, false));
    MakeBloc({0, 5});
    NationTiesModule* ties = SetUpTies(0);
    const NationTieRecord* enemy = ties->GetTie(N(5));
    EXPECT_EQ(0.0f, enemy->peacePart);
    EXPECT_EQ(0.0f, enemy->distancePart);
    EXPECT_FLOAT_EQ(0.2f * 0.3f, enemy->blocPart);
    EXPECT_FLOAT_EQ(0.1f, ties->GetTie(N(4))->peacePart) << "the others keep their peace";
    EXPECT_EQ(0.0f, ties->GetTie(N(4))->blocPart);
}

// The owner fights in its bloc leader's war without being one of its two nations: the leader's enemy
// loses the owner's peace part too, a nation outside the war keeps it.
TEST_F(NationTiesModuleTest, AWarOfTheOwnersBlocLeaderCountsAsTheOwnersWar)
{
    MakeBloc({1, 0});
    ASSERT_NE(nullptr, wars->StartWar(N(1), N(5), true, false));
    ASSERT_NE(nullptr, wars->FindWar(N(0), N(5))) << "the bloc member is in the leader's group";
    NationTiesModule* ties = SetUpTies(0);
    EXPECT_EQ(0.0f, ties->GetTie(N(5))->peacePart);
    EXPECT_EQ(0.0f, ties->GetTie(N(5))->distancePart);
    EXPECT_FLOAT_EQ(0.1f, ties->GetTie(N(4))->peacePart);
}

TEST_F(NationTiesModuleTest, EventsFlagAndAddToATieAndARecomputationKeepsWhatTheyGave)
{
    NationTiesModule* ties = SetUpTies(0);
    ties->OnAmountEvent(scriptrt::StringNew(" n1\t"), 0.5f);
    ties->OnFlagEvent(scriptrt::StringNew("n2"), 1.0f);
    ties->OnAmountEvent(scriptrt::StringNew("nobody"), 5.0f);
    ties->OnFlagEvent(scriptrt::StringNew("nobody"), 1.0f);
    EXPECT_FLOAT_EQ(0.1f, ties->GetTie(N(1))->eventValue) << "the share times the amount";
    EXPECT_TRUE(ties->HasTieFlag(N(2)));
    for (int32_t other : {3, 4, 5})
    {
        EXPECT_EQ(0.0f, ties->GetTie(N(other))->eventValue);
        EXPECT_FALSE(ties->HasTieFlag(N(other)));
    }
    ties->OnFlagEvent(scriptrt::StringNew("n2"), 0.0f);
    EXPECT_TRUE(ties->HasTieFlag(N(2))) << "an amount of 0 changes nothing";
    ties->RecomputeTies(registry, wars, settings);
    EXPECT_FLOAT_EQ(0.1f, ties->GetTie(N(1))->eventValue);
    EXPECT_FLOAT_EQ(0.2f, ties->GetTie(N(1))->GetTotal());
    EXPECT_TRUE(ties->HasTieFlag(N(2)));
}

TEST_F(NationTiesModuleTest, TheFocusedNationsPartsFillTheFourLinesAndTheOwnerOrNoneLeavesThem)
{
    NationTiesModule* ties = SetUpTies(0);
    ties->SetTieFlag(N(3), true);
    const auto lines = [&]
    {
        std::vector<float> values;
        for (int32_t i = 0; i < 4; ++i)
            values.push_back((*ties->GetEntries())[i]->value);
        return values;
    };
    EXPECT_FLOAT_EQ(ties->GetTie(N(3))->GetTotal(), ties->RefreshFocusedLines(N(3)));
    const std::vector<float> shown = lines();
    EXPECT_FLOAT_EQ(0.1f, shown[NationTiesModule::kPeaceLine]);
    EXPECT_EQ(0.0f, shown[NationTiesModule::kBlocLine]);
    EXPECT_FLOAT_EQ(0.02f, shown[NationTiesModule::kDistanceLine]);
    EXPECT_EQ(1.0f, shown[NationTiesModule::kFlagLine]);
    EXPECT_EQ(0.0f, ties->RefreshFocusedLines(N(0)));
    EXPECT_EQ(0.0f, ties->RefreshFocusedLines(nullptr));
    EXPECT_EQ(shown, lines());
}

// Every record travels in the set's record, as the last recomputation and the events since left it: a
// set-up after a load takes them back by index and recomputes nothing, though the world has moved since
// (an economy grown, a war begun), so the loaded game keeps the shares the saved one keeps until the
// next month. The load's second set-up keeps them too; a later one recomputes.
TEST_F(NationTiesModuleTest, TheSavedRecordsComeBackWholeAtALoadThoughTheWorldMovedSince)
{
    NationTiesModule* ties = SetUpTies(0);
    ties->AddTieEvent(N(4), 0.25f);
    ties->SetTieFlag(N(2), true);
    const auto savedHash = [](const NationTiesModule& module)
    {
        Game::StateHash hash = Game::StateHash::OfSavedState();
        module.AddToStateHash(hash);
        return hash.Value();
    };
    const uint64_t before = savedHash(*ties);
    Game::BinaryWriter writer;
    ties->WriteTies(writer);
    // n1's and n2's peace parts are their share's, n5's distance part the whole factor (beyond the far
    // distance): only n3's and n4's distance parts and n4's event amount are written out.
    EXPECT_EQ(4u + 5u * 6u + 3u * 4u, writer.Size()) << "the count, five records of gap, kinds and share, three values";
    std::vector<uint8_t> bytes(writer.Bytes().begin(), writer.Bytes().end());

    // Mid-month: the world the load finds is not the one the first of the month's recomputation read.
    Game::EconomyModule::Of(N(3)->GetStateSet()->GetEconomyModule())->SetValue(90);
    ASSERT_NE(nullptr, wars->StartWar(N(0), N(1), true, false));
    NationTiesModule* read = NationTiesModule::New(nullptr);
    Game::BinaryReader reader(bytes);
    read->ReadTies(reader);
    ASSERT_FALSE(reader.Failed());
    ASSERT_EQ(5u, read->GetSavedTies().size());
    NationTiesModule* fresh = NationTiesModule::New(N(0));
    fresh->TakeSavedTies(*read);
    fresh->SetUpTies(registry, wars, settings);
    EXPECT_TRUE(fresh->HasTieFlag(N(2)));
    EXPECT_FLOAT_EQ(0.05f, fresh->GetTie(N(4))->eventValue);
    EXPECT_FLOAT_EQ(0.2f, fresh->GetTie(N(3))->GetShare()) << "the saved share, not the grown economy's";
    EXPECT_FLOAT_EQ(0.1f, fresh->GetTie(N(1))->peacePart) << "the saved peace part, not the war's";
    EXPECT_EQ(before, savedHash(*fresh));
    fresh->SetUpTies(registry, wars, settings);
    EXPECT_EQ(before, savedHash(*fresh)) << "the load's second set-up";
    fresh->SetUpTies(registry, wars, settings);
    EXPECT_EQ(0.0f, fresh->GetTie(N(1))->peacePart) << "a set-up of its own recomputes";
    EXPECT_FLOAT_EQ(90.0f / 130.0f, fresh->GetTie(N(3))->GetShare());

    bytes[0] = 0xFF; // a count the bytes cannot hold
    Game::BinaryReader forged(bytes);
    read->ReadTies(forged);
    EXPECT_TRUE(forged.Failed());
    EXPECT_TRUE(read->GetSavedTies().empty());
}

// Saved records for a nation index the world no longer has, for the owner itself or for a nation twice
// give no tie; the rest come back as saved. A record cut short fails the reader and leaves nothing to take
// back, so the next set-up recomputes.
TEST_F(NationTiesModuleTest, SavedRecordsOfNationsGoneOrCutShortGiveNoTie)
{
    // Each index written whole (the escape byte first); flagged, an event amount, the peace and distance
    // parts written out.
    const auto record = [](Game::BinaryWriter& writer, int32_t index, float share)
    {
        writer.WriteByte(255);
        writer.WriteInt32(index);
        writer.WriteByte(1 | 2 | (2 << 2) | (2 << 6));
        writer.WriteFloat(share);
        writer.WriteFloat(0.5f);
        writer.WriteFloat(0.1f);
        writer.WriteFloat(0.05f);
    };
    Game::BinaryWriter writer;
    writer.WriteInt32(5);
    record(writer, 99, 0.4f);
    record(writer, N(0)->GetIndex(), 0.4f);
    record(writer, N(2)->GetIndex(), 0.3f);
    record(writer, N(2)->GetIndex(), 0.9f);
    record(writer, N(4)->GetIndex(), 0.1f);
    std::vector<uint8_t> bytes(writer.Bytes().begin(), writer.Bytes().end());
    NationTiesModule* read = NationTiesModule::New(nullptr);
    {
        Game::BinaryReader reader(bytes);
        read->ReadTies(reader);
        ASSERT_FALSE(reader.Failed());
        EXPECT_EQ(0u, reader.Remaining());
    }
    NationTiesModule* loaded = NationTiesModule::New(N(0));
    loaded->TakeSavedTies(*read);
    loaded->SetUpTies(registry, wars, settings);
    size_t count = 0;
    for (Nation* nation : registry->GetNations())
        if (loaded->GetTie(nation) != nullptr)
            ++count;
    EXPECT_EQ(2u, count) << "the ties of nations 2 and 4 only";
    EXPECT_EQ(nullptr, loaded->GetTie(N(0)));
    ASSERT_NE(nullptr, loaded->GetTie(N(2)));
    EXPECT_FLOAT_EQ(0.3f, loaded->GetTie(N(2))->GetShare()) << "the first record of a nation";
    EXPECT_TRUE(loaded->HasTieFlag(N(4)));

    bytes.resize(bytes.size() - 3);
    Game::BinaryReader cut(bytes);
    NationTiesModule* cutRead = NationTiesModule::New(nullptr);
    cutRead->ReadTies(cut);
    EXPECT_TRUE(cut.Failed());
    EXPECT_TRUE(cutRead->GetSavedTies().empty());
    NationTiesModule* recomputed = NationTiesModule::New(N(0));
    recomputed->TakeSavedTies(*cutRead);
    recomputed->SetUpTies(registry, wars, settings);
    ASSERT_NE(nullptr, recomputed->GetTie(N(5)));
    EXPECT_FLOAT_EQ(0.2f, recomputed->GetTie(N(5))->GetShare()) << "recomputed from the world";
    EXPECT_FALSE(recomputed->HasTieFlag(N(4)));
}
// The saved layout: an index as the gap after the record before or whole past the escape byte, a byte of
// kinds, the share, and only the values the kinds do not give. Hand-made records read to exactly these
// values and write back to the same bytes; an unknown kind, an index past the largest and a gap that
// would pass it fail the reader.
TEST_F(NationTiesModuleTest, EachSavedRecordTakesOnlyTheBytesItsValuesNeedAndReadsBackBitForBit)
{
    struct Saved
    {
        int32_t index;
        bool flag;
        float eventValue;
        float share;
        float peace;
        float bloc;
        float distance;
    };
    // The defaults' factors (no stage table here): peace 0.5, bloc 0.3, distance 0.2.
    const std::vector<Saved> records = {
        {1, false, 0.0f, 0.25f, 0.25f * 0.5f, 0.0f, 0.0f},      // peace part derived: 6 bytes
        {2, true, 0.0f, 0.5f, 0.0f, 0.5f * 0.3f, 0.2f},         // flag, bloc and distance derived: 6
        {300, false, -1.5f, 0.125f, 0.01f, 0.02f, 0.03f},       // escaped index, event, three written: 26
        {301, false, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},             // a share of nothing: 6
        {305, false, 0.0f, 1.0f, 0.5f, 0.3f, 0.2f},             // a gap of three, all derived: 6
        {2147483647, false, 0.0f, 0.75f, 0.375f, 0.0f, 0.125f}, // the largest index: 14
    };
    Game::BinaryWriter writer;
    writer.WriteInt32(static_cast<int32_t>(records.size()));
    const std::vector<size_t> expectedSizes = {6, 6, 26, 6, 6, 14};
    int64_t next = 0;
    for (const Saved& saved : records)
    {
        const int64_t gap = saved.index - next;
        if (gap < 255)
            writer.WriteByte(static_cast<uint8_t>(gap));
        else
        {
            writer.WriteByte(255);
            writer.WriteInt32(saved.index);
        }
        next = static_cast<int64_t>(saved.index) + 1;
        const auto kind = [](float part, float derived) { return part == 0.0f ? 0 : part == derived ? 1 : 2; };
        const int peace = kind(saved.peace, saved.share * 0.5f);
        const int bloc = kind(saved.bloc, saved.share * 0.3f);
        const int distance = kind(saved.distance, 0.2f);
        writer.WriteByte(static_cast<uint8_t>((saved.flag ? 1 : 0) | (saved.eventValue != 0.0f ? 2 : 0) | (peace << 2) |
                                              (bloc << 4) | (distance << 6)));
        writer.WriteFloat(saved.share);
        if (saved.eventValue != 0.0f)
            writer.WriteFloat(saved.eventValue);
        for (const auto& [part, partKind] :
             {std::pair{saved.peace, peace}, {saved.bloc, bloc}, {saved.distance, distance}})
            if (partKind == 2)
                writer.WriteFloat(part);
    }
    const std::vector<uint8_t> bytes(writer.Bytes().begin(), writer.Bytes().end());
    size_t total = 4;
    for (const size_t size : expectedSizes)
        total += size;
    ASSERT_EQ(total, bytes.size());

    NationTiesModule* read = NationTiesModule::New(nullptr);
    Game::BinaryReader reader(bytes);
    read->ReadTies(reader);
    ASSERT_FALSE(reader.Failed());
    EXPECT_EQ(0u, reader.Remaining());
    ASSERT_EQ(records.size(), read->GetSavedTies().size());
    const auto bits = [](float value) { return std::bit_cast<uint32_t>(value); };
    for (size_t i = 0; i < records.size(); ++i)
    {
        const NationTieRecord& got = *read->GetSavedTies()[i];
        const Saved& want = records[i];
        EXPECT_EQ(want.index, got.nationIndex) << i;
        EXPECT_EQ(want.flag, got.flag) << i;
        EXPECT_EQ(bits(want.eventValue), bits(got.eventValue)) << i;
        EXPECT_EQ(bits(want.share), bits(got.GetShare())) << i;
        EXPECT_EQ(bits(want.peace), bits(got.peacePart)) << i;
        EXPECT_EQ(bits(want.bloc), bits(got.blocPart)) << i;
        EXPECT_EQ(bits(want.distance), bits(got.distancePart)) << i;
    }
    Game::BinaryWriter again;
    read->WriteTies(again);
    EXPECT_EQ(bytes, std::vector<uint8_t>(again.Bytes().begin(), again.Bytes().end())) << "written back as read";

    // Record 0's kinds byte (after the count and its gap), and a record after the largest index.
    std::vector<uint8_t> unknownPeace = bytes;
    unknownPeace[5] = 3 << 2;
    std::vector<uint8_t> unknownDistance = bytes;
    unknownDistance[5] = 3 << 6;
    std::vector<uint8_t> pastLargest = bytes;
    pastLargest[0] = static_cast<uint8_t>(records.size() + 1);
    pastLargest.insert(pastLargest.end(), {0, 0, 0, 0, 0, 0});
    for (const auto& [what, damaged] : {std::pair{"an unknown peace kind", unknownPeace},
                                        {"an unknown distance kind", unknownDistance},
                                        {"an index past the largest", pastLargest}})
    {
        NationTiesModule* refused = NationTiesModule::New(nullptr);
        Game::BinaryReader damagedReader(damaged);
        refused->ReadTies(damagedReader);
        EXPECT_TRUE(damagedReader.Failed()) << what;
        EXPECT_TRUE(refused->GetSavedTies().empty()) << what;
    }
}
} // namespace nationtiesmoduletests
