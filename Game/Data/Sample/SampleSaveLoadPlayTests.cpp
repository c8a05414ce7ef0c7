// Save, load and play on equals play: ten years of the sample, saved and loaded back on three days, hash
// on every day as the same ten years never saved (the saved state's hash, the line "day D saved hash H"
// that `vanto -- --days` prints).

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Game/Data/DescribedGameTestSupport.h"
#include "Game/Model/Session/GameSessionTestSupport.h"
#include "Game/Model/Time/DayDriver.h"

namespace samplesaveloadplaytests
{
constexpr int32_t kTenYears = 3650;

class SampleSaveLoadPlayTest : public describedgametestsupport::DescribedGameTest,
                               public ::testing::WithParamInterface<int32_t>
{
protected:
    // The saved state's hash on every day of ten years from the seed, the game saved and loaded back in
    // place on each of the days `reloadOn` (each day a frame of its own, as the player plays it).
    std::vector<uint64_t> Play(int32_t seed, const std::vector<int32_t>& reloadOn, int32_t days = kTenYears)
    {
        LogCapture quiet;
        std::vector<uint64_t> hashes;
        const std::string error =
            StartGame(describedgametestsupport::SampleDescription(), describedgametestsupport::SampleFolder(), seed);
        EXPECT_EQ("", error);
        if (!error.empty())
            return hashes;
        hashes.push_back(Game::DayDriver::ComputeSavedStateHash(*m_Session));
        for (int32_t day = 1; day <= days; ++day)
        {
            Frame();
            PlayDays(1);
            if (std::find(reloadOn.begin(), reloadOn.end(), day) != reloadOn.end())
            {
                const std::vector<uint8_t> saved = gamesessiontests::SessionTestSave(*m_Session);
                EXPECT_EQ("", gamesessiontests::SessionTestLoad(*m_Session, saved)) << "day " << day;
                EXPECT_EQ(day, m_Session->GetClock()->GetDay());
            }
            hashes.push_back(Game::DayDriver::ComputeSavedStateHash(*m_Session));
        }
        return hashes;
    }
};

TEST_P(SampleSaveLoadPlayTest, TenYearsSavedAndLoadedOnThreeDaysHashAsTenYearsNeverSaved)
{
    const std::vector<uint64_t> unsaved = Play(GetParam(), {});
    const std::vector<uint64_t> reloaded = Play(GetParam(), {1, 1000, 3000});
    ASSERT_EQ(static_cast<size_t>(kTenYears + 1), unsaved.size());
    ASSERT_EQ(unsaved.size(), reloaded.size());
    for (size_t day = 0; day < unsaved.size(); ++day)
        ASSERT_EQ(unsaved[day], reloaded[day]) << "day " << day;
}

// Saved in the middle of a month: the ties a load sets up are the ones the first of the month computed
// (every nation's share of the others' economies, the wars and blocs of that day), which the game that
// carried on keeps and its events add with until the next month's recomputation.
TEST_P(SampleSaveLoadPlayTest, SavedAndLoadedMidMonthHashesAsNeverSavedIntoTheMonthsAfter)
{
    constexpr int32_t kDays = 100;
    const std::vector<int32_t> midMonth = {14, 45, 76};
    const std::vector<uint64_t> unsaved = Play(GetParam(), {}, kDays);
    const std::vector<uint64_t> reloaded = Play(GetParam(), midMonth, kDays);
    ASSERT_EQ(static_cast<size_t>(kDays + 1), unsaved.size());
    ASSERT_EQ(unsaved.size(), reloaded.size());
    for (size_t day = 0; day < unsaved.size(); ++day)
        ASSERT_EQ(unsaved[day], reloaded[day]) << "day " << day;
}

INSTANTIATE_TEST_SUITE_P(Seeds, SampleSaveLoadPlayTest, ::testing::Values(7, 8));
} // namespace samplesaveloadplaytests
