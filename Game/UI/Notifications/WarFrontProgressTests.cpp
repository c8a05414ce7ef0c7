// The war alert gauge's steps and fills without a window: the order of the steps, the preparation fill
// of a front started on day 100 for ten days, the balance fills, and the end shown once for a closed
// front but on every update for a concluded one.

#include <gtest/gtest.h>

#include "Game/UI/Notifications/WarFrontProgress.h"

namespace warfrontprogresstests
{
using Game::FrontState;
using Game::WarFrontProgress::Step;

TEST(WarFrontProgressTests, EachUpdateTakesTheFirstStepThatApplies)
{
    const struct
    {
        bool link, side, over, ended;
        FrontState state;
        Step step;
    } cases[] = {
        {false, false, false, false, FrontState::Concluded, Step::FindLink},
        {true, false, true, true, FrontState::Concluded, Step::FindSide},
        {true, true, false, false, FrontState::Concluded, Step::Preparation},
        {true, true, true, false, FrontState::Fighting, Step::Balance},
        {true, true, true, false, FrontState::Closed, Step::End},
        {true, true, true, true, FrontState::Closed, Step::None},
        {true, true, true, false, FrontState::Concluded, Step::End},
        {true, true, true, true, FrontState::Concluded, Step::End},
        {true, true, true, true, FrontState::Fighting, Step::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.step, Game::WarFrontProgress::NextStep(c.link, c.side, c.over, c.ended, c.state))
            << c.link << c.side << c.over << c.ended << static_cast<int>(c.state);
}

TEST(WarFrontProgressTests, ThePreparationFillsWithTheDaysAndIsOverOnItsEndDay)
{
    const struct
    {
        int32_t day, start, length, end;
        float fill;
        bool over;
    } cases[] = {
        {100, 100, 10, 110, 0.0f, false},
        {103, 100, 10, 110, 0.3f, false},
        {110, 100, 10, 110, 1.0f, true},
        // Extra days: full from start + length until the end day.
        {112, 100, 10, 115, 1.0f, false},
        {115, 100, 10, 115, 1.0f, true},
        // Not started yet: start and end day 0.
        {40, 0, 1, 0, 1.0f, true},
        {5, 0, 0, 0, 1.0f, true},
    };
    for (const auto& c : cases)
    {
        EXPECT_FLOAT_EQ(c.fill, Game::WarFrontProgress::PreparationFill(c.day, c.start, c.length)) << c.day;
        EXPECT_EQ(c.over, Game::WarFrontProgress::IsPreparationOver(c.day, c.end)) << c.day;
    }
}

TEST(WarFrontProgressTests, TheBalanceFillsOneBarAndLightsItsMarker)
{
    const struct
    {
        int32_t balance;
        float gain, loss;
        bool gainShown;
    } cases[] = {
        {37, 0.37f, 0.0f, true}, {-100, 0.0f, 1.0f, false}, {0, 0.0f, 0.0f, true},
        {100, 1.0f, 0.0f, true}, {-1, 0.0f, 0.01f, false},
    };
    for (const auto& c : cases)
    {
        const Game::WarFrontProgress::BalanceFills fills = Game::WarFrontProgress::FillsFor(c.balance);
        EXPECT_FLOAT_EQ(c.gain, fills.gain) << c.balance;
        EXPECT_FLOAT_EQ(c.loss, fills.loss) << c.balance;
        EXPECT_EQ(c.gainShown, fills.gainShown) << c.balance;
    }
}
} // namespace warfrontprogresstests
