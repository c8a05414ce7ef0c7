// The title's New game after a played game is the scenario's new game: day by day it hashes as the new
// game of a fresh process from the same draws, through the days its first wars begin, however the game
// before it went (its wars, its rebels, its counters, the claims its nations recorded against each other).

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "Game/Data/DescribedGameTestSupport.h"
#include "Game/Diplomacy/Wars/WarManager.h"
#include "Game/Model/Definitions/ProvinceInfo.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Model/Session/GameSessionTestSupport.h"
#include "Game/Model/Time/DayDriver.h"
#include "Game/Model/World/WorldIndex.h"
#include "Game/Model/World/WorldRegistry.h"

namespace samplenewgameafterplaytests
{
struct DayHashes
{
    uint64_t whole = 0;
    uint64_t saved = 0;
    bool operator==(const DayHashes&) const = default;
};

class SampleNewGameAfterPlayTest : public describedgametestsupport::DescribedGameTest
{
protected:
    size_t WarCount() const { return m_Session->GetWarManager()->GetWars().size(); }

    // The hashes of `days` days of the game in play (day 0 first), each day a frame of its own; the
    // first day a war is fought in `firstWar` (-1 for none).
    std::vector<DayHashes> PlayAndHash(int32_t days, int32_t& firstWar)
    {
        std::vector<DayHashes> hashes;
        firstWar = -1;
        for (int32_t day = 0; day <= days; ++day)
        {
            if (day > 0)
            {
                Frame();
                PlayDays(1);
            }
            if (firstWar < 0 && WarCount() > 0)
                firstWar = day;
            hashes.push_back({Hash(), Game::DayDriver::ComputeSavedStateHash(*m_Session)});
        }
        return hashes;
    }
};

// `text` with its one `from` replaced by `to`; empty when `from` is not there exactly once.
std::string ReplacedOnce(std::string text, std::string_view from, std::string_view to)
{
    const size_t at = text.find(from);
    if (at == std::string::npos || text.find(from, at + 1) != std::string::npos)
        return "";
    return text.replace(at, from.size(), to);
}

// The sample, and the sample with galen claiming a province of aster (p10) and hating aster: its wars
// then hand over provinces that more nations claim, so that the game before leaves claim records between
// nations that the next game's must not inherit.
std::string NewGameDescription(bool galenClaimsOnAster)
{
    const std::string sample = describedgametestsupport::SampleDescription();
    if (!galenClaimsOnAster)
        return sample;
    const std::string claimed = ReplacedOnce(sample, R"("claimKeys": [{"key": "p12"}, {"key": "p34"}])",
                                             R"("claimKeys": [{"key": "p12"}, {"key": "p34"}, {"key": "p10"}])");
    constexpr std::string_view kLastRelation =
        R"({"firstNation": "ferro", "secondNation": "galen", "kind": 2, "overrideEnabled": true, "overrideValue": -100.0})";
    return ReplacedOnce(
        claimed, kLastRelation,
        std::string(kLastRelation) +
            R"(, {"firstNation": "galen", "secondNation": "aster", "kind": 2, "overrideEnabled": true, )"
            R"("overrideValue": -100.0})");
}

class SampleNewGameAfterPlayWorldsTest : public SampleNewGameAfterPlayTest, public testing::WithParamInterface<bool>
{
};

TEST_P(SampleNewGameAfterPlayWorldsTest, ANewGameFromTheTitleAfterAGameWithWarsHashesAsAFreshNewGame)
{
    constexpr int32_t kSeed = 7;
    constexpr int32_t kDays = 720;
    const std::string description = NewGameDescription(GetParam());
    ASSERT_FALSE(description.empty()) << "the sample no longer holds the lines the galen variant changes";
    LogCapture quiet;
    // The fresh process's new game, and the first day it fights a war.
    ASSERT_EQ("", StartGame(description, describedgametestsupport::SampleFolder(), kSeed));
    const VantoEngine::Random::State draws = GetNewGameDraws();
    int32_t firstWar = -1;
    const std::vector<DayHashes> fresh = PlayAndHash(kDays, firstWar);
    ASSERT_GE(firstWar, 0) << "no war in " << kDays << " days of the sample: the new games would not be compared "
                           << "past a war";
    // The same game played on into its wars, from another seed, then left for the title's New game.
    StopGame();
    ASSERT_EQ("", StartGame(description, describedgametestsupport::SampleFolder(), kSeed + 1));
    int32_t playedWar = -1;
    PlayAndHash(kDays, playedWar);
    ASSERT_GE(playedWar, 0) << "the game before the new one fought no war";
    ASSERT_EQ("", StartNewGameFromTitle(draws));
    int32_t againWar = -1;
    const std::vector<DayHashes> again = PlayAndHash(kDays, againWar);
    EXPECT_EQ(firstWar, againWar);
    ASSERT_EQ(fresh.size(), again.size());
    for (size_t day = 0; day < fresh.size(); ++day)
    {
        ASSERT_EQ(fresh[day].saved, again[day].saved) << "the saved state on day " << day;
        ASSERT_EQ(fresh[day].whole, again[day].whole) << "the whole state on day " << day;
    }
}

INSTANTIATE_TEST_SUITE_P(Worlds, SampleNewGameAfterPlayWorldsTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info)
                         { return info.param ? "GalenClaimingOnAster" : "Sample"; });

// A province handed over in the game before is that game's: the new game's save replays no hand-over of it,
// so that the loaded new game still has the province where its scenario put it.
TEST_F(SampleNewGameAfterPlayTest, ANewGamesSaveReplaysNoHandOverOfTheGameBefore)
{
    LogCapture quiet;
    ASSERT_EQ("",
              StartGame(describedgametestsupport::SampleDescription(), describedgametestsupport::SampleFolder(), 7));
    const VantoEngine::Random::State draws = GetNewGameDraws();
    const auto nation = [this](const char* key)
    { return m_Session->GetWorldRegistry()->FindNationByName(scriptrt::StringNew(key)); };
    const auto province = [this]
    {
        Game::ProvinceInfo* info = m_Session->GetWorldIndex()->FindByKey(scriptrt::StringNew("p17"));
        return info != nullptr ? info->province : nullptr;
    };
    ASSERT_NE(nullptr, province());
    ASSERT_EQ(nation("aster"), province()->GetOwner());
    nation("aster")->TakeProvince(nation("ferro"), province(), true, false, false, true);
    ASSERT_EQ(nation("ferro"), province()->GetOwner());
    ASSERT_FALSE(m_Session->GetWorldRegistry()->GetTransfers().empty()) << "the hand-over is logged";

    ASSERT_EQ("", StartNewGameFromTitle(draws));
    EXPECT_TRUE(m_Session->GetWorldRegistry()->GetTransfers().empty());
    ASSERT_EQ(nation("aster"), province()->GetOwner()) << "the new game starts from the scenario";
    Frame();
    PlayDays(1);
    ASSERT_EQ("", gamesessiontests::SessionTestLoad(*m_Session, gamesessiontests::SessionTestSave(*m_Session)));
    EXPECT_EQ(nation("aster"), province()->GetOwner()) << "the loaded new game";
}
} // namespace samplenewgameafterplaytests
