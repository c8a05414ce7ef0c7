// The nation stage table: threshold lookups, level curves, stages by index and the scene-data check.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Game/GameTestSupport.h"
#include "Game/Rules/Stages/NationStageTable.h"
#include "ScriptingAPI/Animation/AnimationCurve.h"

namespace nationstagetabletests
{
using Game::NationStage;
using Game::NationStageTable;
using Game::ThresholdEntry;
using gametestsupport::RaisedBy;

// Each test builds its own table through MakeTable and then overwrites the list and curve fields
// it is about, so no table state passes from one test to the next.
class NationStageTableTest : public gametestsupport::GameEngineTest
{
protected:
    // Three stages are the least the scene-data check accepts, so the default table has no stage
    // problem; the last test passes 2 to provoke one.
    NationStageTable* MakeTable(int32_t stageCount = 3)
    {
        auto* table =
            static_cast<NationStageTable*>(MakeBehaviour(NationStageTable::StaticClass(), "Stages").GetInstance());
        for (int32_t i = 0; i < stageCount; ++i)
            table->stages->Add(NationStage::New(NationStage::kAdvanceFirstEvent));
        return table;
    }

    // Rows keep the order given, because the lookups depend on position and not only on the
    // threshold values. No rows give an empty list, not a null one.
    static scriptrt::List<ThresholdEntry*>* Thresholds(const std::vector<std::pair<float, int32_t>>& rows)
    {
        auto* table = scriptrt::List<ThresholdEntry*>::New();
        for (const auto& [threshold, level] : rows)
            table->Add(ThresholdEntry::New(threshold, level));
        return table;
    }
};

TEST_F(NationStageTableTest, ThresholdLookupWalksFromTheEndWithAStrictComparison)
{
    NationStageTable* table = MakeTable();
    // Ascending rows: 25 is not above 30 but is above 20, so the walk from the end stops at level
    // 2. At exactly 10 no row is strictly below x and the answer is 0.
    table->firstThresholds = Thresholds({{10.0f, 1}, {20.0f, 2}, {30.0f, 3}});
    // A later entry with a smaller threshold answers whenever its threshold is below x.
    table->secondThresholds = Thresholds({{10.0f, 1}, {50.0f, 2}, {5.0f, 3}});
    struct Case
    {
        float x;
        int32_t first;
        int32_t second;
    };
    // NaN compares false with every threshold, so the walk passes all rows and ends at 0, as it
    // does for a value below them all.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // In the second table the last row has threshold 5, so 10, 10.5, 25 and 100 all stop there
    // with level 3 and never reach the rows before it. At 5 the strict comparison fails for 5, 50
    // and 10 in turn, which leaves 0.
    for (const Case& entry : {Case{10.0f, 0, 3}, Case{10.5f, 1, 3}, Case{25.0f, 2, 3}, Case{100.0f, 3, 3},
                              Case{5.0f, 0, 0}, Case{-1.0f, 0, 0}, Case{nan, 0, 0}})
    {
        SCOPED_TRACE(entry.x);
        EXPECT_EQ(entry.first, table->LookupFirstThreshold(entry.x));
        EXPECT_EQ(entry.second, table->LookupSecondThreshold(entry.x));
    }
    table->firstThresholds = Thresholds({});
    EXPECT_EQ(0, table->LookupFirstThreshold(100.0f)) << "an empty table";
}

TEST_F(NationStageTableTest, LevelsAreEvaluatedAtATwentiethOfTheLevel)
{
    NationStageTable* table = MakeTable();
    EXPECT_FLOAT_EQ(0.05f, NationStageTable::GetLevelStep());
    // The array holds the addresses of the fields, not of the curves, because the loop below puts
    // a new curve into each field.
    VantoEngine::AnimationCurve** curves[] = {&table->curve1, &table->curve2, &table->curve3, &table->curve4,
                                              &table->curve5, &table->curve6, &table->curve7, &table->curve8};
    // Each curve ends at its own height, so a number that reached the wrong field would show:
    // curve 3 gives 30 at level 20 and 15 at level 10, curve 4 gives 40 and 20.
    for (int32_t i = 0; i < NationStageTable::kCurveCount; ++i)
        *curves[i] = VantoEngine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 10.0f * static_cast<float>(i + 1));
    for (int32_t number = 1; number <= NationStageTable::kCurveCount; ++number)
    {
        SCOPED_TRACE(number);
        EXPECT_FLOAT_EQ(0.0f, table->EvaluateCurve(number, 0));
        EXPECT_FLOAT_EQ(10.0f * static_cast<float>(number), table->EvaluateCurve(number, 20)) << "level 20 at 1.0";
        // Level 10 falls at 0.5, between the two keys, so the interpolated value is compared with
        // a small tolerance.
        EXPECT_NEAR(5.0f * static_cast<float>(number), table->EvaluateCurve(number, 10), 1e-4f);
    }
    EXPECT_FLOAT_EQ(80.0f, table->EvaluateCurve8(20));
    EXPECT_FLOAT_EQ(10.0f, table->EvaluateCurve1(20));

    table->curve5 = nullptr;
    EXPECT_EQ("NullReferenceException: curve5 is null.", RaisedBy([&] { table->EvaluateCurve5(3); }));
    // Curve numbers start at 1, so number 9 becomes index 8, one past the last of the eight.
    EXPECT_EQ("IndexOutOfRangeException: Index 8 is outside a list of 8 items.",
              RaisedBy([&] { table->EvaluateCurve(9, 3); }));
}

TEST_F(NationStageTableTest, ACurveEditedOrReplacedBetweenTwoReadsIsReadAnew)
{
    NationStageTable* table = MakeTable();
    table->curve3 = VantoEngine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 10.0f); // halfway at level 10
    EXPECT_FLOAT_EQ(5.0f, table->EvaluateCurve3(10));
    // Key 1 is the end key. Moving it from 10 to 30 changes the curve in place while the field
    // still holds the same object, so a result remembered per curve object would still answer 5
    // here instead of 15.
    table->curve3->MoveKey(1, VantoEngine::Keyframe::New(1.0f, 30.0f));
    EXPECT_FLOAT_EQ(15.0f, table->EvaluateCurve3(10));
    // The new curve is flat at 2, so a leftover of the old curve's 15 can't pass for it.
    table->curve3 = VantoEngine::AnimationCurve::Linear(0.0f, 2.0f, 1.0f, 2.0f);
    EXPECT_FLOAT_EQ(2.0f, table->EvaluateCurve3(10));
    table->curve3 = nullptr;
    EXPECT_EQ("NullReferenceException: curve3 is null.", RaisedBy([&] { table->EvaluateCurve3(10); }));
}

TEST_F(NationStageTableTest, StagesByIndexAndEntriesByIdAreCheckedLookups)
{
    NationStageTable* table = MakeTable();
    EXPECT_EQ((*table->stages)[2], table->GetStage(2));
    EXPECT_EQ("IndexOutOfRangeException: Index 3 is outside a list of 3 items.", RaisedBy([&] { table->GetStage(3); }));
    EXPECT_EQ("IndexOutOfRangeException: Index -1 is outside a list of 3 items.",
              RaisedBy([&] { table->GetStage(-1); }));

    // Two entries share id 4, and the lookup must give the one added first.
    table->firstIds->Add(Game::StageIdEntry::New(4, "first four"));
    table->firstIds->Add(Game::StageIdEntry::New(4, "second four"));
    EXPECT_EQ("first four", gametestsupport::Utf8(table->FindFirstById(4)->titleKey));
    EXPECT_EQ(nullptr, table->FindFirstById(5));
    // Id 4 was added to firstIds only, so null here shows that the two id lists are searched
    // separately.
    EXPECT_EQ(nullptr, table->FindSecondById(4));
}

TEST_F(NationStageTableTest, TheSceneDataCheckNamesEachProblem)
{
    // Three stages and one finite threshold are enough to pass; the lists left empty are no
    // problem in themselves.
    NationStageTable* sound = MakeTable();
    sound->firstThresholds = Thresholds({{10.0f, 1}});
    std::vector<std::string> problems;
    sound->CheckSceneData(problems);
    // The streamed operand is evaluated only when the expectation fails, so front() is not called
    // on an empty vector.
    EXPECT_TRUE(problems.empty()) << problems.front();

    NationStageTable* table = MakeTable(2);
    (*table->stages)[1]->advanceKind = 3;
    table->eventStages->Add(nullptr);
    table->firstThresholds = Thresholds({{std::numeric_limits<float>::infinity(), 1}});
    table->secondThresholds->Add(nullptr);
    table->secondIds->Add(nullptr);
    // The same vector is passed again; it was empty after the first check, so what it holds now
    // comes from this table alone.
    table->CheckSceneData(problems);
    const std::vector<std::string> expected = {
        "NationStageTable \"Stages\": stages: needs at least 3 stages, has 2",
        "NationStageTable \"Stages\": stages: entry 1: advanceKind 3 is not 1 or 2",
        "NationStageTable \"Stages\": eventStages: entry 0 is missing",
        "NationStageTable \"Stages\": firstThresholds: entry 0: threshold is not a finite number",
        "NationStageTable \"Stages\": secondThresholds: entry 0 is missing",
        "NationStageTable \"Stages\": secondIds: entry 0 is missing",
    };
    // Vector equality compares order as well as text, so the check has to go on after each problem
    // and report the lists in this sequence.
    EXPECT_EQ(expected, problems);
}
} // namespace nationstagetabletests
