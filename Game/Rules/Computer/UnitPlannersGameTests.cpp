// The unit planners in a played game: a year of the sample, whose computer template lists both planners,
// plays to the same hashes twice, the planners order units within the nations' capacity on the way, and
// the game saved at its end loads and saves the same bytes.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Game/Data/DescribedGameTestSupport.h"
#include "Game/Model/Base/ManagedListEdit.h"
#include "Game/Model/Definitions/DefinitionDatabase.h"
#include "Game/Model/Definitions/UnitType.h"
#include "Game/Model/World/WorldIndex.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Modules/MainStateModule.h"
#include "Game/Modules/NationModuleHost.h"
#include "Game/Rules/Computer/FrontPlanner.h"
#include "Game/Rules/Computer/NationController.h"
#include "Game/Rules/Computer/StockPlanner.h"

namespace unitplannersgametests
{
constexpr int32_t kYear = 365;

class UnitPlannersGameTest : public describedgametestsupport::DescribedGameTest
{
protected:
    // The sample with both planners on every computer nation: the hash after each day of a year, and the
    // number of days on which some computer nation had units on order.
    std::vector<uint64_t> PlayYear(int32_t& daysWithOrders)
    {
        EXPECT_EQ(
            "", StartGame(describedgametestsupport::SampleDescription(), describedgametestsupport::SampleFolder(), 7));
        for (Game::Nation* nation : m_Session->GetWorldRegistry()->GetNations())
        {
            const Game::NationController* controller = nation->GetController();
            if (nation->IsPlayer() || controller == nullptr)
                continue;
            EXPECT_NE(nullptr, controller->FindBehaviour(Game::StockPlanner::kKind));
            EXPECT_NE(nullptr, controller->FindBehaviour(Game::FrontPlanner::kKind));
        }
        std::vector<uint64_t> hashes;
        daysWithOrders = 0;
        for (int32_t day = 0; day < kYear; ++day)
        {
            PlayDays(1);
            hashes.push_back(Hash());
            const Game::GameList<Game::Nation*>& nations = m_Session->GetWorldRegistry()->GetNations();
            for (const Game::Nation* nation : nations)
            {
                Game::MainStateModule* main = nation->GetModuleHost()->GetMainState();
                EXPECT_GT(main->GetCapacity(), 0) << "on day " << day + 1 << " a nation has no unit capacity";
                EXPECT_LE(main->GetValue(), main->GetCapacity()) << "on day " << day + 1;
            }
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
// A planner remembers how its keys resolve; a rebuilt index answers anew. The index rebuilt without the
// first unit type leaves its key unknown: the planner no longer finds the type and so gives none of it up.
TEST_F(UnitPlannersGameTest, APlannersUnitLookupFollowsTheIndexRebuilt)
{
    LogCapture quiet;
    ASSERT_EQ("",
              StartGame(describedgametestsupport::SampleDescription(), describedgametestsupport::SampleFolder(), 7));
    PlayDays(1);
    Game::WorldIndex* index = m_Session->GetWorldIndex();
    scriptrt::List<Game::UnitType*>* types = index->GetDatabase().unitTypes;
    ASSERT_GT(types->Count(), 0);
    Game::UnitType* type = (*types)[0];
    Game::FrontPlanner* planner = nullptr;
    Game::NationModuleHost* host = nullptr;
    for (Game::Nation* nation : m_Session->GetWorldRegistry()->GetNations())
    {
        const Game::NationController* controller = nation->GetController();
        if (nation->IsPlayer() || controller == nullptr || nation->GetModuleHost()->GetAssigned(type) <= 0)
            continue;
        planner = dynamic_cast<Game::FrontPlanner*>(controller->FindBehaviour(Game::FrontPlanner::kKind));
        host = nation->GetModuleHost();
        if (planner != nullptr)
            break;
    }
    ASSERT_NE(nullptr, planner) << "a computer nation with units of the first type to give up";
    planner->weights = scriptrt::List<Game::UnitShare*>::New();
    planner->weights->Add(Game::UnitShare::New(type->key, 0.0f));
    planner->target = 0;
    const int32_t owned = host->GetTotal(type);

    Game::RemoveListItemAt(*types, 0);
    index->Rebuild(index->GetSources());
    planner->DisbandSurplus();
    EXPECT_EQ(owned, host->GetTotal(type)) << "the key resolved as before the rebuild";

    Game::InsertListItemAt(*types, 0, type);
    index->Rebuild(index->GetSources());
    planner->DisbandSurplus();
    EXPECT_LT(host->GetTotal(type), owned) << "wanted none of them";
}
} // namespace unitplannersgametests
