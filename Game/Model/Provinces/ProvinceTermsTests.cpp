// The province terms that read the owner: the capital test, the capital's attraction, the stability
// modifier from the tier settings, the owner's drift component and stage record, the province
// aggregate's breakdown of them, and whether a building may start.

#include <gtest/gtest.h>

#include <vector>

#include "Game/Model/Definitions/BuildingDefinition.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/Provinces/Construction.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Modules/BlocLeadership.h"
#include "Game/Modules/DriftComponentB.h"
#include "Game/Modules/EconomicTierModule.h"
#include "Game/Modules/ModuleWorldTestSupport.h"
#include "Game/Modules/NationRateModule.h"
#include "Game/Modules/PolicyRateModule.h"
#include "Game/Modules/ProvinceAggregateModule.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/Rules/Ranking/WorldCycleManager.h"
#include "Game/Rules/Separatism/ProvinceSeparatism.h"
#include "Game/Rules/Separatism/SeparatismLevel.h"

namespace provincetermstests
{
using Game::Province;

class ProvinceTermsTest : public moduleworldtestsupport::ModuleWorldTest
{
protected:
    Province* ProvinceOf(const char* key) const { return View(key)->GetProvince(); }
};

TEST_F(ProvinceTermsTest, OnlyTheOwnersCapitalIsACapitalAndOnlyItSetsTheAttraction)
{
    Province* capital = a->GetCapitalView()->GetProvince();
    Province* other = capital == ProvinceOf("p1") ? ProvinceOf("p2") : ProvinceOf("p1");
    EXPECT_TRUE(capital->IsCapital());
    EXPECT_FALSE(other->IsCapital());
    EXPECT_FALSE(Province::New()->IsCapital()) << "no owner, no view";

    for (const char* key : {"p1", "p2", "p3"})
        ProvinceOf(key)->SetAttraction(7);
    float share = -1.0f;
    EXPECT_EQ(0, other->ComputeCapitalAttraction(b, share));
    EXPECT_EQ(0.0f, share);
    for (const char* key : {"p1", "p2", "p3"})
        EXPECT_EQ(7, ProvinceOf(key)->GetAttraction()) << key << ": a non-capital changes nothing";

    // The capital's amount reaches every province of its owner and no other; the share is the
    // leadership's attraction toward b's over all its attractions (the amount waits for the bloc
    // scoring's factor).
    share = -1.0f;
    EXPECT_EQ(0, capital->ComputeCapitalAttraction(b, share));
    EXPECT_EQ(0.0f, share) << "no attraction at all";
    Game::BlocLeadership* own = Game::BlocLeadership::OfNation(a);
    ASSERT_NE(nullptr, own);
    own->SetAttraction(Game::BlocLeadership::OfNation(b), 2.0f);
    own->SetAttraction(own, 6.0f);
    EXPECT_EQ(0, capital->ComputeCapitalAttraction(b, share));
    EXPECT_FLOAT_EQ(0.25f, share);
    EXPECT_EQ(0, ProvinceOf("p1")->GetAttraction());
    EXPECT_EQ(0, ProvinceOf("p2")->GetAttraction());
    EXPECT_EQ(7, ProvinceOf("p3")->GetAttraction());
}

TEST_F(ProvinceTermsTest, TheModifierAddsTheDriftComponentsCurveAndTheStageRecordsThirdTerm)
{
    (*table->stages)[a->GetTierIndex()]->thirdTerm = 0.25f;
    Game::DriftComponentB* component = Game::DriftComponentB::Of(a->GetKind14Module());
    ASSERT_NE(nullptr, component);
    Province* province = ProvinceOf("p1");
    struct Case
    {
        int32_t value;
        float modifier;
    };
    // Curve 6 runs from 0 to 60 over the component range 0..20; a value outside is clamped first.
    for (const Case& test : {Case{10, 30.25f}, Case{0, 0.25f}, Case{20, 60.25f}, Case{45, 60.25f}, Case{-5, 0.25f}})
    {
        component->SetValue(test.value);
        province->RecomputeModifier();
        EXPECT_FLOAT_EQ(test.modifier, province->GetModifier()) << "component at " << test.value;
    }

    // Recomputed, not accumulated; and without the curve only the record's term is left.
    province->RecomputeModifier();
    EXPECT_FLOAT_EQ(0.25f, province->GetModifier());
    table->curve6 = nullptr;
    component->SetValue(10);
    province->RecomputeModifier();
    EXPECT_FLOAT_EQ(0.25f, province->GetModifier());

    // The target counts the modifier.
    province->termC = 0.5f;
    EXPECT_FLOAT_EQ(0.75f, province->GetStabilityTarget());
}
// The tier settings' stability curve at the owner's policy level, times its scale, and their bonus
// when the terms plus the owner's kind-10 value pass the threshold of its economic tier.
TEST_F(ProvinceTermsTest, TheModifierAddsThePolicyLevelsStabilityTermAndTheTierBonus)
{
    table->curve6 = nullptr;
    Game::NationStateSet* set = a->GetStateSet();
    Game::PolicyRateModule* policy = Game::PolicyRateModule::Of(set->GetPolicyRate());
    Game::NationRateModule* rate = Game::NationRateModule::Of(set->GetKind10Module());
    const Game::EconomicTierModule* tier = Game::EconomicTierModule::Of(set->GetEconomicTier());
    ASSERT_NE(nullptr, policy);
    ASSERT_NE(nullptr, rate);
    ASSERT_NE(nullptr, tier);
    cycle->tierRecords = scriptrt::List<Game::EconomicTierRecord*>::New();
    for (int32_t i = 0; i < 3; ++i)
        cycle->tierRecords->Add(Game::EconomicTierRecord::New(1.0f, 0.0f, 0));
    cycle->stabilityCurve = VantoEngine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    cycle->stabilityCurveScale = 0.5f;
    cycle->stabilityBonus = 0.1f;
    Province* province = ProvinceOf("p1");
    struct Case
    {
        float level, rate, modifier;
    };
    for (const Case& test :
         {Case{0.5f, 0.0f, 0.25f}, Case{0.5f, 1.0f, 0.35f}, Case{0.5f, 0.75f, 0.25f}, Case{0.0f, 2.0f, 0.1f}})
    {
        policy->level = test.level;
        rate->SetValue(test.rate);
        province->RecomputeModifier();
        EXPECT_FLOAT_EQ(test.modifier, province->GetModifier()) << test.level << ", " << test.rate;
    }
    cycle->stabilityCurve = nullptr;
    rate->SetValue(0.0f);
    province->RecomputeModifier();
    EXPECT_FLOAT_EQ(0.0f, province->GetModifier()) << "no curve, no term";
}

// The aggregate's stat lines show the modifier parts of the nation the map camera focuses (the
// aggregate's own nation while none is) and the selected province's own parts; a refresh redraws them.
TEST_F(ProvinceTermsTest, TheAggregatesBreakdownFollowsTheMapCamerasFocusAndSelection)
{
    cycle->stabilityCurve = VantoEngine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    cycle->stabilityCurveScale = 0.5f;
    Game::PolicyRateModule::Of(a->GetStateSet()->GetPolicyRate())->level = 0.5f;
    Game::PolicyRateModule::Of(b->GetStateSet()->GetPolicyRate())->level = 1.0f;
    Game::DriftComponentB::Of(a->GetKind14Module())->SetValue(10);
    Game::DriftComponentB::Of(b->GetKind14Module())->SetValue(0);
    Province* selected = ProvinceOf("p3");
    selected->penaltyTotal = 0.125f;
    selected->termC = 0.5f;
    Game::SeparatismLevel* level = Game::SeparatismLevel::New();
    level->provinceModifier = -0.25f;
    selected->SetSeparatism(Game::ProvinceSeparatism::New(selected, level, nullptr));
    Game::ProvinceAggregateModule* aggregate = Game::ProvinceAggregateModule::Of(a->GetKind20Module());
    ASSERT_NE(nullptr, aggregate);
    ASSERT_EQ(9, aggregate->stats->Count());
    const auto lines = [&]
    {
        std::vector<float> values;
        for (int32_t i = 0; i < aggregate->stats->Count(); ++i)
            values.push_back((*aggregate->stats)[i]->value);
        return values;
    };

    aggregate->UpdateBreakdown();
    EXPECT_EQ((std::vector<float>{0.25f, 0.0f, 30.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}), lines())
        << "no map camera: the own nation's parts, no province";

    auto* camera = static_cast<Game::MapCameraController*>(
        MakeBehaviour(Game::MapCameraController::StaticClass(), "Camera").GetInstance());
    Game::SessionlessModuleWorld world{table, cycle, registry, a};
    world.mapCamera = camera;
    Game::SetSessionlessModuleWorld(world);
    camera->SelectProvinceView(View("p3"));
    aggregate->Refresh();
    EXPECT_EQ((std::vector<float>{0.5f, 0.0f, 0.0f, 0.0f, 0.0f, 0.125f, 0.5f, -0.25f, 0.0f}), lines())
        << "b focused, its province p3 selected";

    selected->SetOwner(nullptr);
    aggregate->UpdateBreakdown();
    EXPECT_EQ((std::vector<float>{0.25f, 0.0f, 30.0f, 0.0f, 0.0f, 0.125f, 0.5f, -0.25f, 0.0f}), lines())
        << "an ownerless selection focuses no nation, yet it is the selected province";
    selected->SetOwner(b);
    cycle->stabilityCurve = nullptr;
}

TEST_F(ProvinceTermsTest, ABuildingMayStartOnlyWhereNeitherItNorAnyConstructionIs)
{
    Province* province = ProvinceOf("p1");
    auto* mill = worldtestsupport::NewRecord<Game::BuildingDefinition>("mill");
    auto* dock = worldtestsupport::NewRecord<Game::BuildingDefinition>("dock");
    for (bool ignore : {false, true})
    {
        SCOPED_TRACE(ignore ? "definition test ignored" : "definition test");
        EXPECT_TRUE(province->CanBuild(b, mill, ignore)) << "any nation the definition accepts";
        EXPECT_TRUE(province->CanOwnerBuild(mill, ignore));
        EXPECT_FALSE(province->CanBuild(nullptr, mill, ignore));
        EXPECT_FALSE(province->CanBuild(a, nullptr, ignore));
    }

    province->AddConstruction(Game::Construction::New(*dock, province));
    for (bool ignore : {false, true})
    {
        EXPECT_FALSE(province->CanBuild(a, mill, ignore)) << "another building's construction runs";
        EXPECT_FALSE(province->CanBuild(a, dock, ignore)) << "its own construction runs";
    }
    province->RemoveConstruction(province->GetConstructions().front());
    province->AddBuilding(mill->key);
    EXPECT_FALSE(province->CanOwnerBuild(mill, false)) << "it stands";
    EXPECT_TRUE(province->CanOwnerBuild(dock, true));
}
} // namespace provincetermstests
