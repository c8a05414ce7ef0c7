#include <gtest/gtest.h>

#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Modules/CapabilityModule.h"
#include "Game/Modules/EconomyModule.h"
#include "Game/Modules/ModuleWorldTestSupport.h"

// What the territory sums hand the state set's modules: the economy's output ratio and, from it, the
// economic tier with its capability base.

namespace
{
class NationTerritoryTest : public moduleworldtestsupport::ModuleWorldTest
{
};

TEST_F(NationTerritoryTest, TheTerritorySumsSetTheOutputRatioAndTheEconomicTierFollowsIt)
{
    // Tiers from an output ratio of 0, 0.5 and 1.5, giving capability bases 2, 5 and 10.
    cycle->tierRecords->Add(Game::EconomicTierRecord::New(0.0f, 0.0f, 2));
    cycle->tierRecords->Add(Game::EconomicTierRecord::New(0.5f, 0.0f, 5));
    cycle->tierRecords->Add(Game::EconomicTierRecord::New(1.5f, 0.0f, 10));
    Game::NationStateSet* set = a->GetStateSet();
    const struct
    {
        float first;
        float second;
        float ratio;
        int32_t capabilityBase;
    } cases[] = {{10.0f, 10.0f, 1.0f, 5}, {40.0f, 10.0f, 4.0f, 10}, {1.0f, 10.0f, 0.1f, 2}, {10.0f, 0.0f, 0.0f, 2}};
    for (const auto& c : cases)
    {
        for (Game::Province* province : a->GetProvinces())
        {
            province->SetEconomicValue(c.first);
            province->SetSecondValue(c.second);
        }
        a->RecomputeTotals();
        EXPECT_EQ(c.ratio, Game::EconomyModule::Of(set->GetEconomyModule())->GetOutputRatio())
            << c.first << " / " << c.second;
        EXPECT_EQ(c.capabilityBase, Game::CapabilityModule::Of(set->GetCapability())->base)
            << c.first << " / " << c.second;
    }
}
} // namespace
