// A nation's bloc refresh: eight modules, each with one step in a fixed order (the later steps read
// what the earlier ones recompute), and every step reached by a membership change.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "Game/Diplomacy/DiplomacyTestSupport.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Modules/BudgetModule.h"
#include "Game/Modules/CapabilityModule.h"
#include "Game/Modules/EconomyModule.h"
#include "Game/Modules/MainStateModule.h"
#include "Game/Modules/NationModuleHost.h"
#include "Game/Modules/PrimaryModule.h"
#include "Game/Modules/ProvinceGrowthModule.h"
#include "Game/Modules/ScoreModule.h"
#include "Game/Modules/TreasuryModule.h"

namespace
{
using diplomacytestsupport::DiplomacyWorldTest;

constexpr float kStale = -12345.0f;

// One module's cached bloc figure: made stale, then read.
struct CachedFigure
{
    const char* module;
    void (*makeStale)(Game::Nation& nation);
    float (*read)(Game::Nation& nation);
};

Game::NationStateSet& Set(Game::Nation& nation)
{
    return *nation.GetStateSet();
}

// In the refresh's order: bloc value, economy, secondary, budget, auxiliary, bloc income, primary, main
// state.
const std::array<CachedFigure, 8> kFigures{{
    {"bloc value (score tribute)",
     [](Game::Nation& n) { Game::ScoreModule::Of(n.GetKind1Module())->collected = kStale; },
     [](Game::Nation& n) { return Game::ScoreModule::Of(n.GetKind1Module())->collected; }},
    {"economy bloc share",
     [](Game::Nation& n) { Game::EconomyModule::Of(Set(n).GetEconomyModule())->blocShare = kStale; },
     [](Game::Nation& n) { return Game::EconomyModule::Of(Set(n).GetEconomyModule())->blocShare; }},
    {"secondary (capability) bloc share",
     [](Game::Nation& n)
     { Game::CapabilityModule::Of(Set(n).GetCapability())->blocShare = static_cast<int32_t>(kStale); },
     [](Game::Nation& n) { return static_cast<float>(Game::CapabilityModule::Of(Set(n).GetCapability())->blocShare); }},
    {"budget base income", [](Game::Nation& n) { Game::BudgetModule::Of(Set(n).GetBudget())->baseIncome = kStale; },
     [](Game::Nation& n) { return Game::BudgetModule::Of(Set(n).GetBudget())->baseIncome; }},
    {"auxiliary (province growth) bloc bonus",
     [](Game::Nation& n) { Game::ProvinceGrowthModule::Of(n.GetKind3Module())->blocBonus = kStale; },
     [](Game::Nation& n) { return Game::ProvinceGrowthModule::Of(n.GetKind3Module())->blocBonus; }},
    {"bloc income (treasury) combined rate",
     [](Game::Nation& n) { Game::TreasuryModule::Of(Set(n).GetTreasury())->combinedRate = kStale; },
     [](Game::Nation& n) { return Game::TreasuryModule::Of(Set(n).GetTreasury())->combinedRate; }},
    {"primary fixed leader rate",
     [](Game::Nation& n) { Game::PrimaryModule::Of(n.GetPrimaryModule())->fixedLeaderRate = kStale; },
     [](Game::Nation& n) { return Game::PrimaryModule::Of(n.GetPrimaryModule())->fixedLeaderRate; }},
    {"main state leader bonus",
     [](Game::Nation& n) { n.GetModuleHost()->GetMainState()->leaderBonus = static_cast<int32_t>(kStale); },
     [](Game::Nation& n) { return static_cast<float>(n.GetModuleHost()->GetMainState()->leaderBonus); }},
}};

// n0 leads n1; both have every module the refresh reaches.
class BlocRefreshTest : public DiplomacyWorldTest
{
protected:
    void SetUp() override
    {
        DiplomacyWorldTest::SetUp();
        MakeWorld(2);
        blocs = MakeBlocManager();
        bloc = Game::Bloc::New(blocs);
        bloc->AssignLeader(N(0));
        bloc->AddMember(N(1), true);
        for (int32_t i = 0; i < 2; ++i)
            N(i)->SetModuleHost(Game::NationModuleHost::New(N(i), database, nullptr));
    }

    static void MakeAllStale(Game::Nation& nation)
    {
        for (const CachedFigure& figure : kFigures)
            figure.makeStale(nation);
    }

    Game::BlocManager* blocs = nullptr;
    Game::Bloc* bloc = nullptr;
};

TEST_F(BlocRefreshTest, EachStepRecomputesItsOwnModuleInTheRefreshOrder)
{
    Game::Nation& leader = *N(0);
    Game::PrimaryModule::Of(leader.GetPrimaryModule())->leaderRate = 0.25f;
    const auto steps = Game::BlocManager::GetBlocRefreshSteps();
    ASSERT_EQ(kFigures.size(), steps.size());
    for (size_t step = 0; step < steps.size(); ++step)
    {
        MakeAllStale(leader);
        steps[step](leader);
        for (size_t figure = 0; figure < kFigures.size(); ++figure)
        {
            const bool recomputed = kFigures[figure].read(leader) != kStale;
            EXPECT_EQ(figure == step, recomputed)
                << "step " << step << ", " << kFigures[figure].module
                << (recomputed ? " recomputed by another module's step" : " left stale by its own step");
        }
    }
    Game::BlocManager::RefreshBlocModules(&leader);
    EXPECT_EQ(0.25f, Game::PrimaryModule::Of(leader.GetPrimaryModule())->fixedLeaderRate)
        << "the leader rate as it stands at the refresh";
}

// A member leaving refreshes both nations whole: nothing of either stays as it was before the change.
TEST_F(BlocRefreshTest, AMembershipChangeRefreshesEveryModuleOfTheNationAndItsLeader)
{
    MakeAllStale(*N(0));
    MakeAllStale(*N(1));
    blocs->RaiseMembershipChanged(N(1), bloc);
    for (int32_t nation = 0; nation < 2; ++nation)
        for (const CachedFigure& figure : kFigures)
            EXPECT_NE(kStale, figure.read(*N(nation))) << "n" << nation << ": " << figure.module;
}
} // namespace

// The leader's share of its members' capacities: each member's daily step runs first (a member whose
// own step has not run today counts with today's capacity), the leader counts nothing of itself, and only
// the bloc's leader gets a bonus.
TEST_F(BlocRefreshTest, TheLeaderBonusIsTheShareOfEachMembersCapacityOfToday)
{
    Game::MainStateModule* leader = N(0)->GetModuleHost()->GetMainState();
    Game::MainStateModule* member = N(1)->GetModuleHost()->GetMainState();
    member->OnDay();
    const int32_t memberBase = member->baseCount;
    member->capacityFactor = 2.0f;
    member->capacityOffset = 3;
    member->baseCount = 1000; // stale: its step of today has not run
    const int32_t memberCapacity = 2 * memberBase + 3;

    leader->OnDay();
    const int32_t leaderBase = leader->baseCount;
    leader->SetLeaderShare(0.5f);
    EXPECT_EQ(memberBase, member->baseCount) << "the member's daily step ran first";
    EXPECT_EQ(static_cast<int32_t>(std::nearbyint(static_cast<float>(memberCapacity) * 0.5f)), leader->leaderBonus);
    EXPECT_EQ(leaderBase + leader->leaderBonus, leader->GetCapacity());
    EXPECT_EQ(0, member->ComputeLeaderBonus(0.5f)) << "a member leads nothing";

    bloc->RemoveMember(N(1), false);
    leader->RecomputeLeaderBonus();
    EXPECT_EQ(0, leader->leaderBonus) << "a bloc of the leader alone";
}
