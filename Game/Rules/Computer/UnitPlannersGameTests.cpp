// The unit planners in a played game: a year of the sample whose computer template also lists both
// planners (and whose computer nations, as the sample's nations have no unit capacity of their own, get
// a capacity of 40) plays to the same hashes twice, the planners order units on the way, and the game
// saved at its end loads and saves the same bytes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Data/DescribedGameTestSupport.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Modules/MainStateModule.h"
#include "Game/Modules/NationModuleHost.h"
#include "Game/Rules/Computer/FrontPlanner.h"
#include "Game/Rules/Computer/NationController.h"
#include "Game/Rules/Computer/StockPlanner.h"

namespace unitplannersgametests
{
constexpr int32_t kYear = 365;

// The sample's description with the two planners in its computer template; empty when the sample's
// text no longer has the places the planners go.
std::string PlannedDescription()
{
    std::string text = describedgametestsupport::SampleDescription();
    const std::string factory =
        R"({"kind": 3, "source": {"gameObject": "Computer Rules", "component": "Game.WarDeclarationPlanner"}})";
    const std::string component = R"({"script": "Game.RateBehaviour", "fields": {"targetFraction": 0.6}},)";
    const size_t at = text.find(factory);
    if (at == std::string::npos || text.find(component) == std::string::npos)
        return "";
    text.insert(at + factory.size(),
                R"(, {"kind": 1, "source": {"gameObject": "Computer Rules", "component": "Game.StockPlanner"}},
                   {"kind": 2, "source": {"gameObject": "Computer Rules", "component": "Game.FrontPlanner"}})");
    const std::string weights =
        R"("weights": [{"key": "infantry", "share": 0.6}, {"key": "armour", "share": 0.3}, {"key": "air", "share": 0.1}])";
    text.insert(text.find(component) + component.size(),
                R"({"script": "Game.StockPlanner", "fields": {"period": 5, "share": 0.5, )" + weights + R"(}},
                   {"script": "Game.FrontPlanner", "fields": {"economyReserve": 0.2, )" +
                    weights + R"(, "reserveCounts": [{"key": "infantry", "count": 2}]}},)");
    return text;
}

class UnitPlannersGameTest : public describedgametestsupport::DescribedGameTest
{
protected:
    // The sample started with both planners on every computer nation: the hash after each day of a year,
    // and the number of days on which some computer nation had units on order.
    std::vector<uint64_t> PlayYear(int32_t& daysWithOrders)
    {
        const std::string description = PlannedDescription();
        EXPECT_NE("", description);
        EXPECT_EQ("", StartGame(description, describedgametestsupport::SampleFolder(), 7));
        for (Game::Nation* nation : m_Session->GetWorldRegistry()->GetNations())
        {
            const Game::NationController* controller = nation->GetController();
            if (nation->IsPlayer() || controller == nullptr)
                continue;
            EXPECT_NE(nullptr, controller->FindBehaviour(Game::StockPlanner::kKind));
            EXPECT_NE(nullptr, controller->FindBehaviour(Game::FrontPlanner::kKind));
            nation->GetModuleHost()->GetMainState()->capacityOffset = 40;
        }
        std::vector<uint64_t> hashes;
        daysWithOrders = 0;
        for (int32_t day = 0; day < kYear; ++day)
        {
            PlayDays(1);
            hashes.push_back(Hash());
            const Game::GameList<Game::Nation*>& nations = m_Session->GetWorldRegistry()->GetNations();
            if (std::any_of(nations.begin(), nations.end(),
                            [](const Game::Nation* nation)
                            { return !nation->IsPlayer() && nation->GetModuleHost()->HasOrders(); }))
                ++daysWithOrders;
        }
        return hashes;
    }
};

TEST_F(UnitPlannersGameTest, AYearOfTheSampleWithThePlannersPlaysAlikeTwiceOrdersUnitsAndSavesAlike)
{
    LogCapture quiet;
    int32_t daysWithOrders = 0;
    const std::vector<uint64_t> first = PlayYear(daysWithOrders);
    EXPECT_GT(daysWithOrders, 0) << "the planners ordered units";
    const std::vector<uint8_t> saved = gamesessiontests::SessionTestSave(*m_Session);
    gamesessiontests::SessionTestExpectReloadSavesTheSameBytes(*m_Session, saved);
    int32_t again = 0;
    const std::vector<uint64_t> second = PlayYear(again);
    ASSERT_EQ(first.size(), second.size());
    const auto differs = std::mismatch(first.begin(), first.end(), second.begin());
    EXPECT_EQ(first.end(), differs.first) << "the runs part on day " << (differs.first - first.begin() + 1);
}
} // namespace unitplannersgametests
