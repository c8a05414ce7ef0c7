#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "Game/Data/DescribedGameTestSupport.h"
#include "Game/Data/Keys.h"
#include "Game/Data/ScenarioDefinition.h"
#include "Game/Diplomacy/DiplomacyTestSupport.h"
#include "Game/Diplomacy/Events/RunningEvent.h"
#include "Game/Diplomacy/Events/ScenarioEventDefinition.h"
#include "Game/Diplomacy/Events/ScenarioEventDriver.h"
#include "Game/Diplomacy/Events/ScenarioEventManager.h"
#include "Game/Diplomacy/Relations/NationRelationsCritical.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Definitions/CultureRecords.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Rules/Conditions/ModuleCondition.h"
#include "Game/Rules/Stages/NationStageTable.h"
#include "ScriptingAPI/Animation/AnimationCurve.h"
#include "ScriptingAPI/Math/Random.h"

namespace
{
using diplomacytestsupport::DiplomacyWorldTest;
using Game::RelationFactor;
using gametestsupport::Utf8;
using nationtestsupport::Text;

class NationRelationsTest : public DiplomacyWorldTest
{
protected:
    // Marks every record's module-bonus factor, which any update of the pair sets again (to 0 here: the
    // nations' relations modules give no bonus).
    void MarkAllPairs()
    {
        for (const auto& [key, record] : relations->GetPairs())
            record->SetFactor(RelationFactor::ModuleBonus, 99.0f);
    }

    // The rows (first indices) whose pairs a walk updated, each once.
    std::vector<int32_t> UpdatedRows() const
    {
        std::vector<int32_t> rows;
        for (const auto& [key, record] : relations->GetPairs())
        {
            const int32_t row = std::min(record->firstIndex, record->secondIndex);
            if (record->GetFactor(RelationFactor::ModuleBonus) != 99.0f &&
                std::find(rows.begin(), rows.end(), row) == rows.end())
                rows.push_back(row);
        }
        std::sort(rows.begin(), rows.end());
        return rows;
    }

    Game::NationStageTable* MakeStageTable()
    {
        NovaBehaviour& native = Make(Game::NationStageTable::StaticClass(), false, "Stages");
        auto* table = static_cast<Game::NationStageTable*>(native.GetInstance());
        native.GetGameObject().Activate();
        relations->BindWorld(registry, table);
        return table;
    }
};

TEST(RelationPairKeyTest, KeysAreSymmetricAndKeepIndicesAndRebelFlagsApart)
{
    using Game::MakeRelationPairKey;
    using Game::RelationPairSide;
    EXPECT_EQ(MakeRelationPairKey(3, 7), MakeRelationPairKey(7, 3));
    EXPECT_EQ(MakeRelationPairKey(RelationPairSide(5, true), RelationPairSide(2, false)),
              MakeRelationPairKey(RelationPairSide(2, false), RelationPairSide(5, true)));
    // Each row: two pairs that a decimal key (min × 1000 + max) folds together, or a rebel and a main
    // nation with the same index.
    const struct
    {
        Game::RelationPairKey a;
        Game::RelationPairKey b;
    } distinct[] = {
        {MakeRelationPairKey(0, 1000), MakeRelationPairKey(1, 0)},
        {MakeRelationPairKey(999, 1000), MakeRelationPairKey(1000, 999 + 1)},
        {MakeRelationPairKey(1, 1999), MakeRelationPairKey(2, 999)},
        {MakeRelationPairKey(RelationPairSide(4, true), RelationPairSide(9, false)), MakeRelationPairKey(4, 9)},
        {MakeRelationPairKey(RelationPairSide(4, true), RelationPairSide(9, true)), MakeRelationPairKey(4, 9)},
        {MakeRelationPairKey(0x7fffffff, 0), MakeRelationPairKey(0x7ffffffe, 0)},
    };
    for (const auto& row : distinct)
        EXPECT_NE(row.a, row.b);
}

TEST_F(NationRelationsTest, TheRelationIsFiftyPlusTheFactorsClampedWithOneHundredForItselfAndZeroWithoutARecord)
{
    MakeWorld(3);
    relations->Rebuild();
    ASSERT_EQ(3, relations->GetPairs().Count());
    const struct
    {
        std::vector<std::pair<RelationFactor, float>> factors;
        float relation;
    } rows[] = {
        {{}, 50.0f},
        {{{RelationFactor::Accumulated, -80.0f}}, 0.0f},
        {{{RelationFactor::SameBloc, 40.0f}, {RelationFactor::Scenario, 30.0f}}, 100.0f},
        {{{RelationFactor::Claims, -12.5f}, {RelationFactor::Reserved2, 2.0f}, {RelationFactor::ModuleBonus, 0.25f}},
         39.75f},
        {{{RelationFactor::WarEnemies, -30.0f}, {RelationFactor::Attitude, -20.0f}}, 0.0f},
        {{{RelationFactor::LastingBlocEffect, 49.5f}}, 99.5f},
    };
    Game::NationRelationsPair* record = relations->FindPairRecord(0, 2);
    ASSERT_NE(nullptr, record);
    for (const auto& row : rows)
    {
        for (int32_t kind = 0; kind < Game::kRelationFactorCount; ++kind)
            record->SetFactor(static_cast<Game::RelationFactor>(kind), 0.0f);
        for (const auto& [kind, value] : row.factors)
            record->SetFactor(kind, value);
        EXPECT_FLOAT_EQ(row.relation, relations->GetRelation(N(0), N(2)));
        EXPECT_FLOAT_EQ(row.relation, relations->GetRelation(N(2), N(0)));
        EXPECT_FLOAT_EQ(row.relation, relations->GetRelationByIndex(2, 0));
    }
    EXPECT_FLOAT_EQ(100.0f, relations->GetRelation(N(1), N(1)));
    EXPECT_FLOAT_EQ(100.0f, relations->GetRelationByIndex(4, 4));
    EXPECT_EQ(nullptr, relations->FindPairRecord(1, 1));
    EXPECT_FLOAT_EQ(0.0f, relations->GetRelationByIndex(0, 7));
    EXPECT_FLOAT_EQ(0.0f, relations->GetRelation(N(0), nullptr));
    EXPECT_EQ("", Utf8(relations->GetRelationText(N(0), N(0))));
    EXPECT_EQ("50.0", Utf8(relations->GetRelationText(N(0), N(1))));
    // Changes to an unknown pair do nothing.
    relations->AddAccumulated(N(0), nullptr, 5.0f);
    relations->ApplyBlocFactor(N(1), N(1), false, 5.0f);
    EXPECT_FLOAT_EQ(50.0f, relations->GetRelation(N(0), N(1)));
}

TEST_F(NationRelationsTest, ABatchOfOneWalksRowZeroOnceThenLaterRowsSeveralTimesAndWraps)
{
    MakeWorld(5);
    relations->Rebuild();
    relations->batchSize = 1;
    // The set-up's full pass counted row 0's five slots, so the batch starts at row 1. Row r holds N - r
    // slots and the row cursor moves once a tick's slots reach N: row 1 is walked twice, row 3 three
    // times, row 4 (one slot, no pair: k = 0 is the nation itself) five times, then row 0 once.
    EXPECT_EQ(1, relations->GetRowCursor());
    EXPECT_EQ(0, relations->GetColumnCursor());
    const int32_t expectedRows[] = {1, 1, 2, 2, 3, 3, 3, 4, 4, 4, 4, 4, 0, 1, 1};
    for (int32_t expected : expectedRows)
    {
        MarkAllPairs();
        relations->Tick();
        const std::vector<int32_t> rows = UpdatedRows();
        if (expected == 4)
            EXPECT_TRUE(rows.empty());
        else
            EXPECT_EQ(std::vector<int32_t>{expected}, rows);
    }
    // A batch size of 0 walks nothing on a tick and only row 0 in a full pass.
    relations->batchSize = 0;
    MarkAllPairs();
    relations->Tick();
    EXPECT_TRUE(UpdatedRows().empty());
    relations->ProcessPairs(true);
    EXPECT_EQ(std::vector<int32_t>{0}, UpdatedRows());
    // A batch at the top of the int range covers every row from the cursor to the last at once.
    relations->batchSize = 0x7fffffff;
    const int32_t from = relations->GetRowCursor() + (relations->GetColumnCursor() >= 5 ? 1 : 0);
    MarkAllPairs();
    relations->Tick();
    std::vector<int32_t> rest;
    for (int32_t row = from % 5; row < 4; ++row)
        rest.push_back(row);
    EXPECT_FALSE(rest.empty());
    EXPECT_EQ(rest, UpdatedRows());
}

TEST_F(NationRelationsTest, ANationMadeAfterARemovalIsWalkedThoughItsIndexIsAtTheNationCount)
{
    MakeWorld(3);
    relations->Rebuild();
    registry->RemoveNation(N(1));
    Game::Nation* late = MakeNation("late");
    registry->AddNation(late, NewDefinition("late", "p9"));
    ASSERT_EQ(3, late->GetIndex());
    ASSERT_EQ(3u, registry->GetNations().size());
    relations->AddNation(late);
    EXPECT_EQ(3, relations->GetNationCount()) << "nations 0, 2 and 3 are in play";
    ASSERT_NE(nullptr, relations->FindPairRecord(0, 3));
    ASSERT_NE(nullptr, relations->FindPairRecord(2, 3));
    EXPECT_TRUE(relations->AreBlocContactsDirty());
    MarkAllPairs();
    relations->ProcessPairs(true);
    EXPECT_FLOAT_EQ(0.0f, Factor(0, 3, RelationFactor::ModuleBonus));
    EXPECT_FLOAT_EQ(0.0f, Factor(2, 3, RelationFactor::ModuleBonus));
}

// A saved counter far past every index (a corrupt save) must not stretch the walk over indices no nation has.
TEST_F(NationRelationsTest, TheWalkEndsAfterTheHighestIndexInPlayWhateverTheRegistrysCounter)
{
    MakeWorld(3);
    relations->Rebuild();
    Game::WorldSaveRecord* saved = Game::WorldSaveRecord::New();
    saved->nextNationIndex = 1 << 20;
    {
        LogCapture quiet;
        registry->CopyFrom(*saved);
    }
    ASSERT_EQ(1 << 20, registry->GetNextNationIndex());
    relations->AddNation(N(0));
    ASSERT_EQ(3, relations->GetNationCount());
    relations->Rebuild();
    EXPECT_EQ(3, relations->GetPairs().Count());
}

// A nation in play with an index far past the others (a counter a save carried that high) is walked as one
// row more: the walks go over the nations, not over every index below the largest.
TEST_F(NationRelationsTest, ANationWithAHugeIndexIsWalkedAsOneRowMoreAndTheRowsKeepTheirIndexOrder)
{
    MakeWorld(4);
    constexpr int32_t kHuge = 1 << 30;
    Game::WorldSaveRecord* saved = Game::WorldSaveRecord::New();
    saved->nextNationIndex = kHuge;
    {
        LogCapture quiet;
        registry->CopyFrom(*saved);
    }
    Game::Nation* late = MakeNation("late");
    registry->AddNation(late, NewDefinition("late", "p9"));
    ASSERT_EQ(kHuge, late->GetIndex());
    registry->RemoveNation(N(1));
    relations->Rebuild();
    ASSERT_EQ(4, relations->GetNationCount()) << "nations 0, 2, 3 and the late one";
    EXPECT_EQ(6, relations->GetPairs().Count());
    MarkAllPairs();
    relations->ProcessPairs(true);
    for (int32_t other : {0, 2, 3})
        EXPECT_FLOAT_EQ(0.0f, Factor(other, kHuge, RelationFactor::ModuleBonus)) << "pair of " << other;
    // Batches of one: the rows are the walked nations in index order (0, 2, 3, late), each visited as a
    // dense world's row of that position is. Two full passes leave the cursor at the third row (nation
    // 3): it is walked twice, the late nation's row (no pair) four times, then rows 0 and 2.
    relations->batchSize = 1;
    const std::vector<int32_t> expectedRows[] = {{3}, {3}, {}, {}, {}, {}, {0}, {2}, {2}};
    for (const std::vector<int32_t>& expected : expectedRows)
    {
        MarkAllPairs();
        relations->Tick();
        EXPECT_EQ(expected, UpdatedRows());
    }
    // A recompute for one nation reaches its pair with the late nation.
    relations->highLevelAmount = 7.0f;
    relations->levelThreshold = -1;
    relations->RecomputeHighLevelFor(late);
    EXPECT_NE(0.0f, Factor(0, kHuge, RelationFactor::HighLevel));
}

TEST_F(NationRelationsTest, DefinitionFactorsCountASharedTraitOnceAndEveryClaimedProvinceBothWays)
{
    MakeWorld(3);
    relations->sharedTraitAmount = 4.0f;
    relations->sharedCivilisationAmount = 3.0f;
    relations->claimAmount = -2.0f;
    auto* north = worldtestsupport::NewRecord<Game::Civilisation>("north");
    auto trait = [&](const char* key, Game::Civilisation* civilisation)
    {
        Game::NamedDefinition* entry = worldtestsupport::NewRecord<Game::NamedDefinition>(key);
        entry->SetCivilisation(civilisation);
        return entry;
    };
    Game::NamedDefinition* shared1 = trait("t1", nullptr);
    Game::NamedDefinition* shared2 = trait("t2", north);
    for (int32_t i : {0, 1})
    {
        Game::NationDefinition* definition = N(i)->GetDefinition();
        for (Game::NamedDefinition* entry : {shared1, shared2})
        {
            definition->traits.push_back(entry);
            definition->traitKeys->Add(Game::ProvinceKeyEntry::New(entry->key));
        }
    }
    // n0 claims n1's p2 and n2's p3; n1 claims n0's p1.
    N(0)->GetDefinition()->claimKeys->Add(Game::ProvinceKeyEntry::New(Text("p2")));
    N(0)->GetDefinition()->claimKeys->Add(Game::ProvinceKeyEntry::New(Text("p3")));
    N(1)->GetDefinition()->claimKeys->Add(Game::ProvinceKeyEntry::New(Text("p1")));
    relations->Rebuild();
    EXPECT_FLOAT_EQ(4.0f, Factor(0, 1, RelationFactor::SharedTrait));
    EXPECT_FLOAT_EQ(3.0f, Factor(0, 1, RelationFactor::SharedCivilisation));
    EXPECT_FLOAT_EQ(-4.0f, Factor(0, 1, RelationFactor::Claims));
    EXPECT_FLOAT_EQ(0.0f, Factor(0, 2, RelationFactor::SharedTrait));
    EXPECT_FLOAT_EQ(-2.0f, Factor(0, 2, RelationFactor::Claims));
    EXPECT_FLOAT_EQ(0.0f, Factor(1, 2, RelationFactor::Claims));
    EXPECT_TRUE(Game::NationRelations::ClaimsProvinceOf(N(0), N(2)));
    EXPECT_FALSE(Game::NationRelations::ClaimsProvinceOf(N(2), N(0)));
    Game::GameList<Game::Nation*> holders;
    relations->CollectClaimedProvinceHolders(N(0), holders);
    EXPECT_EQ((Game::GameList<Game::Nation*>{N(1), N(2)}), holders);
}

TEST_F(NationRelationsTest, StageContrastHighLevelAttitudeAndOriginFollowTheirTables)
{
    MakeWorld(2);
    Game::NationStageTable* table = MakeStageTable();
    for (float value : {0.0f, -6.0f, -9.0f})
    {
        Game::NationStage* stage = Game::NationStage::New(1);
        stage->relationValue = value;
        table->eventStages->Add(stage);
    }
    relations->Rebuild();
    const struct
    {
        int32_t a;
        int32_t b;
        float contrast;
    } stageRows[] = {{0, 1, -6.0f}, {1, 0, -6.0f}, {0, 2, -9.0f}, {2, 0, -9.0f},
                     {1, 2, 0.0f},  {0, 0, 0.0f},  {2, 2, 0.0f}};
    for (const auto& row : stageRows)
    {
        N(0)->SetTierIndex(row.a);
        N(1)->SetTierIndex(row.b);
        relations->RecomputeStageContrastFor(N(0));
        EXPECT_FLOAT_EQ(row.contrast, Factor(0, 1, RelationFactor::StageContrast)) << row.a << " " << row.b;
    }

    relations->highLevelAmount = 0.5f;
    const struct
    {
        int32_t a;
        int32_t b;
        float amount;
    } levelRows[] = {{15, 15, 0.0f}, {16, 0, 0.5f}, {0, 16, 0.5f}, {40, 0, 0.5f}};
    for (const auto& row : levelRows)
    {
        SetIntValue(N(0)->GetKind15Module(), row.a);
        SetIntValue(N(1)->GetKind15Module(), row.b);
        relations->RecomputeHighLevelFor(N(1));
        EXPECT_FLOAT_EQ(row.amount, Factor(0, 1, RelationFactor::HighLevel)) << row.a << " " << row.b;
    }

    // Attitude: each nation's stage judges the other's warmonger points; sums inside ±0.1 (dead zone
    // 0.001 × 100) are 0.
    for (int32_t i = 0; i < 3; ++i)
        table->stages->Add(Game::NationStage::New(1));
    Game::NationStage* judging = (*table->stages)[0];
    judging->judgementEnabled = true;
    judging->judgementSteps = scriptrt::List<Game::JudgementStep*>::New();
    judging->judgementSteps->Add(Game::JudgementStep::New(0.0f, 0.05f));
    judging->judgementSteps->Add(Game::JudgementStep::New(10.0f, -0.2f));
    N(0)->SetTierIndex(0);
    N(1)->SetTierIndex(1); // stage 1 does not judge
    const struct
    {
        int32_t points;
        float attitude;
    } attitudeRows[] = {{0, 0.0f}, {5, 0.0f}, {11, -0.2f}};
    for (const auto& row : attitudeRows)
    {
        SetIntValue(N(1)->GetKind4Module(), row.points);
        relations->RecomputeAttitudeFor(N(0));
        EXPECT_FLOAT_EQ(row.attitude, Factor(0, 1, RelationFactor::Attitude)) << row.points;
    }

    relations->parentNationAmount = 7.0f;
    relations->secededAmount = -3.0f;
    N(1)->SetOriginNation(N(0));
    relations->ProcessPairs(true);
    EXPECT_FLOAT_EQ(0.0f, Factor(0, 1, RelationFactor::ParentNation)); // no parent flag yet
    N(1)->SetCreatedByOrigin(true);
    N(0)->SetFormerOwner(N(1));
    relations->ProcessPairs(true);
    EXPECT_FLOAT_EQ(7.0f, Factor(0, 1, RelationFactor::ParentNation));
    EXPECT_FLOAT_EQ(-3.0f, Factor(0, 1, RelationFactor::Seceded));
}

TEST_F(NationRelationsTest, RefreshingANationUpdatesEveryPairOfItsAndNoOther)
{
    MakeWorld(3);
    MakeStageTable();
    relations->Rebuild();
    relations->highLevelAmount = 0.5f;
    for (int32_t i = 0; i < 3; ++i)
        SetIntValue(N(i)->GetKind15Module(), 16);
    relations->RefreshNation(N(0));
    EXPECT_FLOAT_EQ(0.5f, Factor(0, 1, RelationFactor::HighLevel));
    EXPECT_FLOAT_EQ(0.5f, Factor(0, 2, RelationFactor::HighLevel));
    EXPECT_FLOAT_EQ(0.0f, Factor(1, 2, RelationFactor::HighLevel)) << "not a pair of the nation";
    relations->RefreshNation(nullptr);
}

TEST_F(NationRelationsTest, ScenarioRelationsSkipUnknownAndRepeatedNamesAndPickTheirValue)
{
    MakeWorld(3);
    NovaBehaviour& native = Make(Game::ScenarioDefinition::StaticClass(), false, "Scenario");
    auto* scenario = static_cast<Game::ScenarioDefinition*>(native.GetInstance());
    native.GetGameObject().Activate();
    scenario->relationDefaultFirst = 20.0f;
    scenario->relationDefaultSecond = -15.0f;
    scenario->relations->Add(Game::ScenarioRelation::New("n0", "n1", 1));
    scenario->relations->Add(Game::ScenarioRelation::New("n2", "n0", 0));
    Game::ScenarioRelation* overridden = Game::ScenarioRelation::New("n1", "n2", 1);
    overridden->overrideEnabled = true;
    overridden->overrideValue = 33.0f;
    scenario->relations->Add(overridden);
    scenario->relations->Add(Game::ScenarioRelation::New("n0", "nobody", 1));
    scenario->relations->Add(Game::ScenarioRelation::New("n2", "n2", 1));
    relations->Rebuild();
    relations->ApplyScenarioRelations(scenario);
    EXPECT_FLOAT_EQ(20.0f, Factor(0, 1, RelationFactor::Scenario));
    EXPECT_FLOAT_EQ(-15.0f, Factor(0, 2, RelationFactor::Scenario));
    EXPECT_FLOAT_EQ(33.0f, Factor(1, 2, RelationFactor::Scenario));
    float total = 0.0f;
    for (const auto& [key, record] : relations->GetPairs())
        total += record->GetFactor(RelationFactor::Scenario);
    EXPECT_FLOAT_EQ(38.0f, total);
}

// Only pairs with a value a load takes back are saved (a pair whose only change is a factor its rule
// sets again is not); a pair the save leaves out loads with a new pair's values.
TEST_F(NationRelationsTest, TheSavedFormHoldsThePairsWithSavedValuesAndLoadingTakesBackOnlyThoseValues)
{
    MakeWorld(4);
    relations->Rebuild();
    relations->AddAccumulated(N(0), N(1), 12.5f);
    relations->FindPairRecord(1, 2)->lastCriticalDay = 40;
    relations->ApplyBlocFactor(N(0), N(2), false, 9.0f);
    relations->FindPairRecord(0, 2)->SetFactor(RelationFactor::WarEnemies, -20.0f);
    relations->AddBlocEffect(N(1), N(3), 2.0f);
    Game::BinaryWriter saved;
    relations->WriteSaveData(saved);
    ASSERT_EQ(8 + 3 * Game::NationRelationsPair::kPersistentBytes + Game::NationRelationsData::kTrailingBytes,
              saved.Bytes().size());

    // Load into freshly built relations: factor 0, the bloc effects and the critical day come back; the
    // bloc and war factors are their owners' to set again; a pair left out has its values reset.
    relations->Rebuild();
    relations->AddAccumulated(N(2), N(3), 7.0f);
    Game::BinaryReader reader(saved.Bytes());
    ASSERT_TRUE(relations->ReadSaveData(reader));
    EXPECT_FLOAT_EQ(0.0f, Factor(2, 3, RelationFactor::Accumulated));
    EXPECT_FLOAT_EQ(2.0f, Factor(1, 3, RelationFactor::BlocEffect));
    EXPECT_FLOAT_EQ(12.5f, Factor(0, 1, RelationFactor::Accumulated));
    EXPECT_EQ(40, relations->FindPairRecord(1, 2)->lastCriticalDay);
    EXPECT_FLOAT_EQ(0.0f, Factor(0, 2, RelationFactor::SameBloc));
    EXPECT_FLOAT_EQ(0.0f, Factor(0, 2, RelationFactor::WarEnemies));
    // The snapshot read keeps the saved values; written again after the same changes, the bytes repeat.
    relations->ApplyBlocFactor(N(0), N(2), false, 9.0f);
    relations->FindPairRecord(0, 2)->SetFactor(RelationFactor::WarEnemies, -20.0f);
    Game::BinaryWriter again;
    relations->WriteSaveData(again);
    EXPECT_TRUE(std::equal(saved.Bytes().begin(), saved.Bytes().end(), again.Bytes().begin(), again.Bytes().end()));
}

// A save of the earlier layout, every pair in full after a plain record count, still loads.
TEST_F(NationRelationsTest, TheEarlierLayoutOfEveryPairInFullStillLoads)
{
    MakeWorld(3);
    relations->Rebuild();
    Game::BinaryWriter earlier;
    earlier.WriteInt32(relations->GetPairs().Count());
    for (const auto& [key, record] : relations->GetPairs())
    {
        if (record->firstIndex == 0 && record->secondIndex == 2)
            record->SetFactor(RelationFactor::Accumulated, -6.0f);
        record->Write(earlier);
    }
    for (int32_t trailing : {0, 0, 0, 0})
        earlier.WriteInt32(trailing);
    relations->Rebuild();
    Game::BinaryReader reader(earlier.Bytes());
    ASSERT_TRUE(relations->ReadSaveData(reader));
    EXPECT_EQ(0u, reader.Remaining());
    EXPECT_FLOAT_EQ(-6.0f, Factor(0, 2, RelationFactor::Accumulated));
    EXPECT_EQ(earlier.Bytes().size(), relations->GetSaveData()->SavedBytes());
}

TEST_F(NationRelationsTest, ASavedFormCutShortOrClaimingTooManyRecordsIsRefused)
{
    MakeWorld(2);
    relations->Rebuild();
    relations->AddAccumulated(N(0), N(1), 3.0f);
    Game::BinaryWriter saved;
    relations->WriteSaveData(saved);
    const std::vector<uint8_t> bytes(saved.Bytes().begin(), saved.Bytes().end());
    // Every shorter cut, a negative count and a count beyond the bytes fail, and a failed read changes
    // nothing live.
    relations->AddAccumulated(N(0), N(1), 1.0f);
    for (size_t cut = 0; cut < bytes.size(); ++cut)
    {
        Game::BinaryReader reader(std::span<const uint8_t>(bytes.data(), cut));
        EXPECT_FALSE(relations->ReadSaveData(reader)) << cut;
    }
    // The first int is the layout mark (a count of the earlier layout when not negative), the second the
    // record count of the short layout.
    struct Forged
    {
        size_t at;
        int32_t value;
    };
    const Forged forgedInts[] = {
        {0, -1},         {0, -3},         {0, std::numeric_limits<int32_t>::min()}, // marks of no layout
        {0, 2},          {0, 0x7fffffff}, // earlier-layout counts beyond the bytes
        {4, -1},         {4, 2},          {4, 0x7fffffff},
        {4, 0x40000000}, // short-layout counts
    };
    for (const Forged& each : forgedInts)
    {
        std::vector<uint8_t> forged = bytes;
        for (size_t shift = 0; shift < 4; ++shift)
            forged[each.at + shift] = static_cast<uint8_t>(static_cast<uint32_t>(each.value) >> (8 * shift));
        Game::BinaryReader reader(forged);
        EXPECT_FALSE(relations->ReadSaveData(reader)) << each.at << ": " << each.value;
    }
    EXPECT_FLOAT_EQ(4.0f, Factor(0, 1, RelationFactor::Accumulated));
}

// A loaded game walks on from where the saved one stood and keeps its critical pairs in the order they
// became critical, so that it refreshes and draws the pairs the game that carried on would. A cursor
// below zero, or a critical position that names no record or one twice, is refused.
TEST_F(NationRelationsTest, TheWalksCursorsAndTheCriticalPairsComeBackFromTheSavedForm)
{
    MakeWorld(4);
    relations->batchSize = 2;
    relations->criticalThreshold = 100.0f; // every computer pair is critical
    relations->Rebuild();
    for (int32_t day = 0; day < 5; ++day)
        relations->ProcessPairs(false);
    const int32_t row = relations->GetRowCursor();
    const int32_t column = relations->GetColumnCursor();
    Game::GameList<Game::RelationPairKey> critical;
    for (const auto& [key, record] : relations->GetCritical()->criticalPairs)
        critical.push_back(key);
    ASSERT_FALSE(critical.empty());
    // The newest critical pair first, unlike the order of the records.
    relations->GetCritical()->criticalPairs.Remove(critical.front());
    relations->GetCritical()->criticalPairs.Set(critical.front(), relations->GetPairs().Find(critical.front())[0]);
    std::rotate(critical.begin(), critical.begin() + 1, critical.end());
    Game::BinaryWriter saved;
    relations->WriteSaveData(saved);

    relations->Rebuild();
    Game::BinaryReader reader(saved.Bytes());
    ASSERT_TRUE(relations->ReadSaveData(reader));
    EXPECT_EQ(row, relations->GetRowCursor());
    EXPECT_EQ(column, relations->GetColumnCursor());
    Game::GameList<Game::RelationPairKey> loaded;
    for (const auto& [key, record] : relations->GetCritical()->criticalPairs)
        loaded.push_back(key);
    EXPECT_EQ(critical, loaded);

    const std::vector<uint8_t> bytes(saved.Bytes().begin(), saved.Bytes().end());
    const size_t trailing = 8 + relations->GetSaveData()->records.size() * Game::NationRelationsPair::kPersistentBytes;
    const auto refused = [&](size_t at, int32_t value)
    {
        std::vector<uint8_t> forged = bytes;
        std::memcpy(forged.data() + at, &value, sizeof(value));
        Game::NationRelationsData* data = Game::NationRelationsData::New();
        Game::BinaryReader forgedReader(forged);
        data->Read(forgedReader, registry);
        return forgedReader.Failed();
    };
    EXPECT_TRUE(refused(trailing + 4, -1)) << "a row below zero";
    EXPECT_TRUE(refused(trailing + 8, -3)) << "a column below zero";
    EXPECT_TRUE(refused(trailing + 12, relations->GetPairs().Count() + 1)) << "more critical pairs than records";
    EXPECT_TRUE(refused(trailing + 16, relations->GetPairs().Count())) << "a position past the records";
    if (critical.size() >= 2)
    {
        int32_t first;
        std::memcpy(&first, bytes.data() + trailing + 16, sizeof(first));
        EXPECT_TRUE(refused(trailing + 20, first)) << "one record twice";
    }
    EXPECT_FALSE(refused(trailing + 4, 1000)) << "a row past the walk wraps";
}

TEST_F(NationRelationsTest, ASavedAccumulatedValueThatIsNotFiniteIsRefused)
{
    MakeWorld(2);
    relations->Rebuild();
    relations->AddAccumulated(N(0), N(1), 3.0f);
    Game::BinaryWriter saved;
    relations->WriteSaveData(saved);
    // Factor 0 of the one record: after the layout mark, the count and the two indices and flags.
    constexpr size_t kLastAccumulated = 8 + 12;
    for (float forgedValue : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
    {
        std::vector<uint8_t> forged(saved.Bytes().begin(), saved.Bytes().end());
        std::memcpy(forged.data() + kLastAccumulated, &forgedValue, sizeof(float));
        Game::BinaryReader reader(forged);
        EXPECT_FALSE(relations->ReadSaveData(reader)) << forgedValue;
        EXPECT_FLOAT_EQ(3.0f, Factor(0, 1, RelationFactor::Accumulated));
        EXPECT_FLOAT_EQ(53.0f, relations->GetRelation(N(0), N(1)));
    }
}

TEST_F(NationRelationsTest, ThePairListFormAddsItsRecordsAndStopsAtAKeyAlreadyPresent)
{
    MakeWorld(3);
    relations->Rebuild();
    relations->AddAccumulated(N(1), N(2), 6.0f);
    Game::BinaryWriter pairs;
    relations->WritePairs(pairs);
    ASSERT_EQ(4u + 3u * (12u + 4u * Game::kRelationFactorCount), pairs.Bytes().size());
    relations->Clear();
    Game::BinaryReader reader(pairs.Bytes());
    ASSERT_TRUE(relations->ReadPairs(reader));
    EXPECT_FLOAT_EQ(6.0f, Factor(1, 2, RelationFactor::Accumulated));
    EXPECT_EQ(N(2), relations->FindPairRecord(1, 2)->second);
    Game::BinaryReader twice(pairs.Bytes());
    EXPECT_FALSE(relations->ReadPairs(twice));
    EXPECT_EQ(3, relations->GetPairs().Count());
}

TEST_F(NationRelationsTest, ThePactChanceSumsItsThreeCurvesWithinZeroToOneHundred)
{
    MakeWorld(2);
    relations->Rebuild();
    // Each curve is the identity times a factor, so each term shows through on its own.
    relations->pactEconomyCurve = VantoEngine::AnimationCurve::Linear(0.0f, 0.0f, 1000.0f, 1000.0f);
    relations->pactWarmongerScale = 0.1f;
    struct Row
    {
        int32_t proposerEconomy;
        int32_t targetEconomy;
        int32_t warmonger;
        float warmongerTerm; // the warmonger curve's top at 1
        float chance;
    };
    const Row rows[] = {
        {40, 4, 0, 0.0f, 10.0f},    // the ratio 40 / 4
        {40, 1, 0, 0.0f, 40.0f},    // a target at 1 or less: the proposer's value itself
        {40, 0, 0, 0.0f, 40.0f},    //
        {900, 2, 0, 0.0f, 100.0f},  // clamped above
        {30, 10, 5, 20.0f, 13.0f},  // 3 + the warmonger term at 0.5
        {30, 10, 50, 20.0f, 23.0f}, // 0.1 x 50 clamped to 1
        {30, 10, 5, -60.0f, 0.0f},  // clamped below
    };
    for (const Row& row : rows)
    {
        SetIntValue(N(0)->GetStateSet()->GetEconomyModule(), row.proposerEconomy);
        SetIntValue(N(1)->GetStateSet()->GetEconomyModule(), row.targetEconomy);
        SetIntValue(N(0)->GetKind4Module(), row.warmonger);
        relations->pactWarmongerCurve = VantoEngine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, row.warmongerTerm);
        EXPECT_NEAR(row.chance, relations->GetPactAcceptanceChance(N(0), N(1)), 1e-4f)
            << row.proposerEconomy << " " << row.targetEconomy << " " << row.warmonger;
    }
    // The relation term reads the pair's relation (50 for a fresh pair).
    relations->pactEconomyCurve = nullptr;
    relations->pactWarmongerCurve = nullptr;
    relations->pactRelationCurve = VantoEngine::AnimationCurve::Linear(0.0f, 0.0f, 100.0f, 100.0f);
    EXPECT_NEAR(50.0f, relations->GetPactAcceptanceChance(N(0), N(1)), 1e-4f);
    EXPECT_FLOAT_EQ(0.0f, relations->GetPactAcceptanceChance(N(0), nullptr));
    // A chance of 100 accepts on every draw.
    relations->pactRelationCurve = VantoEngine::AnimationCurve::Linear(0.0f, 100.0f, 100.0f, 100.0f);
    for (int32_t seed = 1; seed <= 200; ++seed)
    {
        VantoEngine::Random::InitState(seed);
        EXPECT_TRUE(relations->RollPactAcceptance(N(0), N(1))) << seed;
    }
}

TEST_F(NationRelationsTest, APactMayBeProposedAgainOnTheCooldownsEndDay)
{
    MakeWorld(2);
    relations->Rebuild();
    EXPECT_TRUE(relations->CanProposePact()) << "no cooldown before the first pact";
    relations->StartPactCooldown(true); // no item registry: the cooldown ends today
    EXPECT_EQ(clock->GetDay(), relations->GetPactCooldownEndDay());
    EXPECT_TRUE(relations->CanProposePact());
}

TEST_F(NationRelationsTest, ARebelNationsPairKeepsItsOwnValuesThroughBothSavedForms)
{
    MakeWorld(2);
    relations->Rebuild();
    // Rebel 1 beside main nation 1: the same indices, two different pairs with main nation 0. (Rebel
    // nations come from the session's prefab, so this one stays outside the registry: its saved
    // records are bound to no nation and are found by their key alone.)
    Game::Nation* rebel = MakeNation("r1");
    rebel->SetIndex(1);
    rebel->SetIsRebel(true);
    relations->EnsurePair(N(0), rebel, false);
    relations->AddAccumulated(N(0), N(1), 3.0f);
    relations->AddAccumulated(N(0), rebel, 7.0f);

    Game::BinaryWriter saved;
    relations->WriteSaveData(saved);
    Game::BinaryWriter list;
    relations->WritePairs(list);
    relations->AddAccumulated(N(0), N(1), 100.0f);
    relations->AddAccumulated(N(0), rebel, 100.0f);
    Game::BinaryReader reader(saved.Bytes());
    ASSERT_TRUE(relations->ReadSaveData(reader));
    EXPECT_FLOAT_EQ(3.0f, relations->FindPairRecord(N(0), N(1))->GetFactor(RelationFactor::Accumulated));
    EXPECT_FLOAT_EQ(7.0f, relations->FindPairRecord(N(0), rebel)->GetFactor(RelationFactor::Accumulated));

    relations->Clear();
    Game::BinaryReader pairs(list.Bytes());
    ASSERT_TRUE(relations->ReadPairs(pairs)) << "the two pairs have different keys";
    ASSERT_EQ(2, relations->GetPairs().Count());
    const Game::NationRelationsPair* read = relations->FindPairRecord(N(0), rebel);
    ASSERT_NE(nullptr, read);
    EXPECT_NE(N(1), read->second) << "the rebel side is never bound to main nation 1";
    EXPECT_FLOAT_EQ(7.0f, read->GetFactor(RelationFactor::Accumulated));
    EXPECT_FLOAT_EQ(3.0f, relations->FindPairRecord(N(0), N(1))->GetFactor(RelationFactor::Accumulated));
}

TEST_F(NationRelationsTest, APairAtOrBelowTheCriticalThresholdIsCriticalUnlessThePlayerIsInIt)
{
    MakeWorld(3);
    relations->Rebuild();
    const auto critical = [this](int32_t a, int32_t b)
    { return relations->GetCritical()->criticalPairs.Contains(Game::NationRelations::MakePairKey(*N(a), *N(b))); };
    relations->AddAccumulated(N(0), N(1), -50.0f);
    relations->ProcessPairs(true);
    EXPECT_EQ(0, relations->GetCritical()->criticalPairs.Count()) << "the default threshold admits nothing";

    relations->criticalThreshold = 20.0f;
    relations->AddAccumulated(N(0), N(1), 20.0f); // 50 - 30 = 20: at the threshold
    relations->AddAccumulated(N(0), N(2), -31.0f);
    N(2)->SetIsPlayer(true);
    relations->ProcessPairs(true);
    EXPECT_TRUE(critical(0, 1));
    EXPECT_FALSE(critical(0, 2)) << "the player's pairs never";
    EXPECT_FALSE(critical(1, 2));
    relations->AddAccumulated(N(0), N(1), 1.0f);
    relations->ProcessPairs(true);
    EXPECT_FALSE(critical(0, 1)) << "above the threshold it leaves";

    // The condition chain decides for each nation: kind 5's float value against 5.
    relations->AddAccumulated(N(0), N(1), -1.0f);
    const auto condition = [](float threshold, int32_t connector)
    {
        Game::ModuleCondition* made = Game::ModuleCondition::New();
        made->moduleKind = 5;
        made->memberName = Text("Value");
        made->comparison = 3; // at least
        made->threshold = threshold;
        made->connector = connector;
        return made;
    };
    struct Case
    {
        float first;
        int32_t firstConnector;
        float second;
        int32_t secondConnector;
        bool passes;
    };
    const Case cases[] = {
        {100.0f, 0, 0.0f, 1, true},  // false, then true joined by or
        {0.0f, 0, 100.0f, 1, true},  // true, then false joined by or
        {0.0f, 0, 100.0f, 0, false}, // true and false
        {100.0f, 1, 0.0f, 0, false}, // the first's or makes it its own value, false; and true
    };
    for (const Case& c : cases)
    {
        relations->criticalConditions = scriptrt::List<Game::ModuleCondition*>::New();
        relations->criticalConditions->Add(condition(c.first, c.firstConnector));
        relations->criticalConditions->Add(condition(c.second, c.secondConnector));
        EXPECT_EQ(c.passes, relations->PassesCriticalConditions(N(0))) << c.first << " " << c.second;
        relations->ProcessPairs(true);
        EXPECT_EQ(c.passes, critical(0, 1)) << c.first << " " << c.second;
    }
    EXPECT_FALSE(relations->PassesCriticalConditions(nullptr));
}

TEST_F(NationRelationsTest, ADrawSkipsAPairInsideItsCooldownAndStampsThePairItRaisesTheEventFor)
{
    MakeWorld(2);
    relations->Rebuild();
    relations->criticalThreshold = 40.0f;
    relations->AddAccumulated(N(0), N(1), -20.0f);
    relations->ProcessPairs(true);
    Game::NationRelationsCritical* critical = relations->GetCritical();
    ASSERT_EQ(1, critical->criticalPairs.Count());
    Game::NationRelationsPair* record = relations->FindPairRecord(0, 1);
    // 800 days since its last event, a cooldown of 1500 (given negative, taken as its size).
    relations->criticalCooldownDays = -1500;
    record->lastCriticalDay = clock->GetDay() - 800;
    EXPECT_EQ(nullptr, critical->PickPair());
    EXPECT_EQ(0, critical->criticalPairs.Count()) << "out of the set until the walk finds it again";
    relations->ProcessPairs(true);
    ASSERT_EQ(1, critical->criticalPairs.Count());
    EXPECT_EQ(nullptr, critical->PickPair()) << "still inside the cooldown";

    // Past the cooldown, with a chance of 1: drawn, stamped today, out of the set.
    record->lastCriticalDay = 0;
    relations->ProcessPairs(true);
    relations->criticalChanceCurve = VantoEngine::AnimationCurve::Linear(0.0f, 1.0f, 100.0f, 1.0f);
    EXPECT_EQ(record, critical->PickPair());
    EXPECT_EQ(clock->GetDay(), record->lastCriticalDay);
    EXPECT_EQ(0, critical->criticalPairs.Count());

    // A chance of 0 draws nothing and keeps the pair.
    record->lastCriticalDay = 0;
    relations->ProcessPairs(true);
    relations->criticalChanceCurve = VantoEngine::AnimationCurve::Linear(0.0f, 0.0f, 100.0f, 0.0f);
    VantoEngine::Random::InitState(5);
    EXPECT_EQ(nullptr, critical->PickPair());
    EXPECT_EQ(1, critical->criticalPairs.Count());

    // The listed pairs' texts name both nations.
    relations->listCriticalPairs = true;
    critical->Tick();
    ASSERT_EQ(1, relations->criticalPairTexts->Count());
    EXPECT_NE(std::string::npos, nationtestsupport::Utf8((*relations->criticalPairTexts)[0]).find(" - "));
}

TEST_F(NationRelationsTest, TheCriticalEventOffersItsEntryFromBothSidesAndNeedsBothOptionsToBeRaised)
{
    MakeWorld(2);
    relations->Rebuild();
    relations->criticalEvent = Game::ScenarioEventDefinition::New();
    relations->criticalEvent->repeatInterval = 1;
    relations->Start(); // without an entry: no options
    EXPECT_EQ(0, relations->criticalEvent->GetStageCount());
    EXPECT_EQ(2, relations->criticalEvent->repeatInterval) << "at least every second day";

    // A drawn pair is stamped even when the event has too few options to be raised.
    relations->criticalThreshold = 40.0f;
    relations->criticalChanceCurve = VantoEngine::AnimationCurve::Linear(0.0f, 1.0f, 100.0f, 1.0f);
    relations->AddAccumulated(N(0), N(1), -20.0f);
    relations->ProcessPairs(true);
    while (!clock->IsEveryNthDay(2))
        clock->AdvanceDay();
    relations->GetCritical()->Tick();
    EXPECT_EQ(clock->GetDay(), relations->FindPairRecord(0, 1)->lastCriticalDay);
    EXPECT_EQ(0, relations->GetCritical()->criticalPairs.Count());

    relations->criticalEventEntry = Game::EventStage::New();
    relations->Start();
    ASSERT_EQ(2, relations->criticalEvent->GetStageCount());
    EXPECT_EQ(relations->criticalEventEntry, relations->criticalEvent->GetStage(0));
    EXPECT_NE(relations->criticalEventEntry, relations->criticalEvent->GetStage(1)) << "a copy";
    Game::NationRelationsCritical::FillEventEntry(*relations->criticalEvent->GetStage(1), N(1), N(0));
    EXPECT_EQ(N(1), relations->criticalEvent->GetStage(1)->firstNation);
    EXPECT_EQ(N(0), relations->criticalEvent->GetStage(1)->secondNation);
    EXPECT_TRUE(relations->criticalEvent->GetStage(1)->twoSided);
}

// A scenario whose critical event has no entry could never raise it (it needs the entry twice): its
// scene data is refused naming the manager and the field.
TEST_F(NationRelationsTest, ACriticalEventWithoutItsEntryIsRefusedAtTheStart)
{
    MakeWorld(2);
    std::vector<std::string> problems;
    relations->CheckSceneData(problems);
    EXPECT_TRUE(problems.empty()) << "no critical event: nothing to refuse";
    relations->criticalEvent = Game::ScenarioEventDefinition::New();
    relations->CheckSceneData(problems);
    ASSERT_EQ(1u, problems.size());
    EXPECT_EQ("NationRelations \"Relations\": " + std::string(Game::Keys::kCriticalEventWithoutOptionsProblem),
              problems[0]);
    problems.clear();
    relations->criticalEventEntry = Game::EventStage::New();
    relations->CheckSceneData(problems);
    EXPECT_TRUE(problems.empty());
}

// 105 critical pairs and a chance of 0: the day's draw gives up after 101 tries (an index and a chance
// each), not after trying every pair, and leaves every pair in the set.
TEST_F(NationRelationsTest, NoSuccessWithinOneHundredAndOneDrawsRaisesNothing)
{
    MakeWorld(15);
    relations->Rebuild();
    relations->criticalThreshold = 100.0f;
    relations->ProcessPairs(true);
    Game::NationRelationsCritical* critical = relations->GetCritical();
    ASSERT_EQ(105, critical->criticalPairs.Count());
    relations->criticalChanceCurve = VantoEngine::AnimationCurve::Linear(0.0f, 0.0f, 100.0f, 0.0f);
    VantoEngine::Random::InitState(9);
    EXPECT_EQ(nullptr, critical->PickPair());
    const float after = VantoEngine::Random::Range(0.0f, 1.0f);
    EXPECT_EQ(105, critical->criticalPairs.Count());
    VantoEngine::Random::InitState(9);
    for (int32_t draw = 0; draw < Game::NationRelationsCritical::kMaximumDraws; ++draw)
    {
        (void)VantoEngine::Random::Range(0, 105 - draw);
        (void)VantoEngine::Random::Range(0.0f, 1.0f);
    }
    EXPECT_EQ(VantoEngine::Random::Range(0.0f, 1.0f), after);
}

// A critical pair raises the configured event about the two nations, offered from either side; inside its
// cooldown the pair, critical again, raises nothing.
TEST_F(NationRelationsTest, ACriticalPairRaisesItsEventOnceWithinItsCooldown)
{
    MakeWorld(2);
    relations->Rebuild();
    auto* driver = static_cast<Game::ScenarioEventDriver*>(
        Make(Game::ScenarioEventDriver::StaticClass(), true, "Driver").GetInstance());
    auto* events = static_cast<Game::ScenarioEventManager*>(
        Make(Game::ScenarioEventManager::StaticClass(), true, "Events").GetInstance());
    events->scenarioDriver = driver;
    events->BindWorld(registry, nullptr);
    events->Initialize();
    relations->criticalEvent = Game::ScenarioEventDefinition::New();
    relations->criticalEvent->repeatInterval = 2;
    relations->criticalEventEntry = Game::EventStage::New();
    relations->Start();
    relations->criticalThreshold = 40.0f;
    relations->criticalCooldownDays = 1500;
    relations->criticalChanceCurve = VantoEngine::AnimationCurve::Linear(0.0f, 1.0f, 100.0f, 1.0f);
    relations->AddAccumulated(N(0), N(1), -20.0f);
    const size_t queued = events->GetStartQueue().size();
    for (int32_t due = 0; due < 2; ++due)
    {
        relations->ProcessPairs(true);
        ASSERT_EQ(1, relations->GetCritical()->criticalPairs.Count()) << due;
        clock->AdvanceDay();
        while (!clock->IsEveryNthDay(2))
            clock->AdvanceDay();
        relations->GetCritical()->Tick();
        EXPECT_EQ(0, relations->GetCritical()->criticalPairs.Count()) << due;
    }
    ASSERT_EQ(queued + 1, events->GetStartQueue().size()) << "the second draw fell inside the cooldown";
    const Game::ScenarioEventDefinition* raised = events->GetStartQueue().back()->definition;
    ASSERT_EQ(2, raised->GetStageCount());
    EXPECT_EQ(N(0), raised->GetStage(0)->firstNation);
    EXPECT_EQ(N(1), raised->GetStage(0)->secondNation);
    EXPECT_EQ(N(1), raised->GetStage(1)->firstNation);
    EXPECT_EQ(N(0), raised->GetStage(1)->secondNation);
}

} // namespace

namespace
{
using NationRelationsPlayedTest = describedgametestsupport::DescribedGameTest;

// The relation a pair's factors give, summed afresh: 50, the factors in kind order, the two bonuses.
float FreshRelation(const Game::NationRelationsPair& pair)
{
    float sum = 50.0f;
    for (int32_t kind = 0; kind < Game::kRelationFactorCount; ++kind)
        sum += pair.GetFactor(static_cast<RelationFactor>(kind));
    if (pair.HasBothNations())
    {
        sum += Game::NationRelationsPair::GetRelationBonusOf(pair.GetFirstNation());
        sum += Game::NationRelationsPair::GetRelationBonusOf(pair.GetSecondNation());
    }
    return std::clamp(sum, 0.0f, 100.0f);
}

// Every factor rule, bloc, war and event of a played year writes the pairs: the relation each pair
// keeps between writes is, bit for bit, the one its factors give when summed again.
TEST_F(NationRelationsPlayedTest, KeptRelationsEqualAFreshSumOverAPlayedYear)
{
    LogCapture quiet;
    ASSERT_EQ("", StartGame(describedgametestsupport::GeneratedDescription(30, 3, 5),
                            describedgametestsupport::SampleFolder(), 7));
    const Game::NationRelations* relations = m_Session->GetRelations();
    ASSERT_NE(nullptr, relations);
    int32_t differing = 0;
    int32_t compared = 0;
    for (int32_t month = 0; month < 12; ++month)
    {
        PlayDays(30);
        for (const auto& [key, pair] : relations->GetPairs())
        {
            const float kept = pair->GetTotal();
            const float fresh = FreshRelation(*pair);
            ++compared;
            if (std::memcmp(&kept, &fresh, sizeof(float)) != 0)
                ++differing;
        }
    }
    EXPECT_EQ(0, differing);
    EXPECT_GT(compared, 12 * 100);
}
} // namespace
