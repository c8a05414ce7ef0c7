/*
 * Checks that the debt ratio becomes due only above the world cycle manager's threshold multiplied
 * by the factor of the nation's stage.
 */
#include <gtest/gtest.h>

#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Modules/ModuleWorldTestSupport.h"

// The debt / economy ratio's threshold comes from the world cycle manager, scaled by the nation's stage.

namespace
{
class NationStateSetRatioTest : public moduleworldtestsupport::ModuleWorldTest
{
};

TEST_F(NationStateSetRatioTest, TheThresholdIsTheWorldCyclesTimesTheStagesRatioFactor)
{
    cycle->ratioThreshold = 2.0f;
    Game::NationStage* stage = a->GetIndexedRecord();
    ASSERT_NE(nullptr, stage);
    stage->ratioFactor = 1.5f;
    Game::NationStateSet* set = a->GetStateSet();
    SetIntValue(set->GetEconomyModule(), 10);
    const struct
    {
        int32_t debt;
        bool due;
        // The rows are successive days over an economy of 10 and must keep their order: the second
        // leaves a last ratio of 3, not above the threshold, so 3.5 counts as a crossing.
        const char* why;
    } days[] = {{25, false, "2.5 is below 2 x 1.5"}, {30, false, "3 equals it"}, {35, true, "3.5 crosses it"}};
    for (const auto& day : days)
    {
        SetIntValue(set->GetDebt(), day.debt);
        EXPECT_EQ(day.due, set->CheckRatio()) << day.why;
    }
}
} // namespace
