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
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/World/WorldIndex.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Modules/IntValueModule.h"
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
    // The front planner of a computer nation holding units of the type, with the nation's host; null
    // when none does.
    Game::FrontPlanner* FrontPlannerHolding(Game::UnitType* type, Game::NationModuleHost*& host) const
    {
        for (Game::Nation* nation : m_Session->GetWorldRegistry()->GetNations())
        {
            const Game::NationController* controller = nation->GetController();
            if (nation->IsPlayer() || controller == nullptr || nation->GetModuleHost()->GetAssigned(type) <= 0)
                continue;
            auto* planner = dynamic_cast<Game::FrontPlanner*>(controller->FindBehaviour(Game::FrontPlanner::kKind));
            host = nation->GetModuleHost();
            if (planner != nullptr)
                return planner;
        }
        return nullptr;
    }
    // The sample's first day, with the index's first unit type and the front planner of a computer
    // nation holding units of it (null when none does).
    struct FirstTypePlanner
    {
        std::string error; // the start's, empty when the game started
        Game::WorldIndex* index = nullptr;
        scriptrt::List<Game::UnitType*>* types = nullptr;
        Game::UnitType* type = nullptr;
        Game::NationModuleHost* host = nullptr;
        Game::FrontPlanner* planner = nullptr;
    };
    FirstTypePlanner StartWithTheFirstTypesPlanner()
    {
        FirstTypePlanner found;
        found.error =
            StartGame(describedgametestsupport::SampleDescription(), describedgametestsupport::SampleFolder(), 7);
        if (!found.error.empty())
            return found;
        PlayDays(1);
        found.index = m_Session->GetWorldIndex();
        found.types = found.index->GetDatabase().unitTypes;
        if (found.types->Count() == 0)
            return found;
        found.type = (*found.types)[0];
        found.planner = FrontPlannerHolding(found.type, found.host);
        return found;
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
    const auto [error, index, types, type, host, planner] = StartWithTheFirstTypesPlanner();
    ASSERT_EQ("", error);
    ASSERT_GT(types->Count(), 0);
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

// The front planner's order walk follows a rebuilt index too: rebuilt without the type it just ordered,
// its key is unknown and orders none; rebuilt with it, the key orders it again.
TEST_F(UnitPlannersGameTest, TheFrontPlannersOrdersFollowTheIndexRebuilt)
{
    LogCapture quiet;
    const auto [error, index, types, type, host, planner] = StartWithTheFirstTypesPlanner();
    ASSERT_EQ("", error);
    ASSERT_GT(types->Count(), 0);
    ASSERT_NE(nullptr, planner) << "a computer nation holding the first type";
    // Room, points and cash for every order below; the type needs no budget and no item.
    type->primaryCost = 1;
    type->budgetRequirement = 0;
    type->itemNeeded = false;
    Game::Nation* nation = planner->GetNation();
    host->GetMainState()->baseCount = host->GetMainState()->GetValue() + 1000;
    host->GetMainState()->capacityFactor = 1.0f;
    Game::IntValueModule::Of(nation->GetPrimaryModule())->Value = 1000;
    Game::IntValueModule::Of(nation->GetStateSet()->GetTreasury())->Value = 1000000;
    planner->weights = scriptrt::List<Game::UnitShare*>::New();
    planner->weights->Add(Game::UnitShare::New(type->key, 1.0f));
    // Each walk wants 10 more of the type than the host holds and has ordered. The pointers are copied in:
    // clang before 16 cannot capture structured bindings.
    const auto walk = [host = host, planner = planner, type = type]
    {
        const Game::OrderedMap<Game::UnitType*, int32_t> pending = host->GetPendingByDefinition();
        planner->target = host->GetTotal(type) + (pending.Find(type) != nullptr ? *pending.Find(type) : 0) + 10;
        planner->ComputeDemand();
        planner->OrderForDemand();
        const Game::OrderedMap<Game::UnitType*, int32_t> after = host->GetPendingByDefinition();
        return after.Find(type) != nullptr ? *after.Find(type) : 0;
    };
    const int32_t ordered = walk();
    ASSERT_GT(ordered, 0) << "the key resolved and the type was ordered";

    Game::RemoveListItemAt(*types, 0);
    index->Rebuild(index->GetSources());
    EXPECT_EQ(ordered, walk()) << "the key resolved as before the rebuild";

    Game::InsertListItemAt(*types, 0, type);
    index->Rebuild(index->GetSources());
    EXPECT_GT(walk(), ordered) << "the key resolves to the type again";
}
} // namespace unitplannersgametests
