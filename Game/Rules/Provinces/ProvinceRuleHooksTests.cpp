// The province rule hooks as scenario data reaches them by name, and the enclosure term of the province
// scoring rule.

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "Game/Data/Keys.h"
#include "Game/Diplomacy/Wars/ProvinceScoreRules.h"
#include "Game/Model/Nations/NationTestSupport.h"
#include "Game/Modules/ModuleSession.h"
#include "Game/Modules/NationScriptModule.h"
#include "Game/Rules/Conditions/ModuleCondition.h"
#include "Game/Rules/Map/ProvinceView.h"
#include "Game/Rules/Provinces/ProvinceRuleHooks.h"
#include "ScriptingAPI/Math/Random.h"
#include "Testing/LogCapture.h"

namespace provinceruleshookstests
{
namespace Names = Game::Keys::ScriptMember;
using Game::ProvinceRuleHooks;
using nationtestsupport::Text;
using nationtestsupport::Utf8;

// a (p1 p2 p5) and b (p3 p4); p2 faces p3 and p4; p5 has no neighbours.
class ProvinceRuleHooksTest : public nationtestsupport::NationWorldTest
{
protected:
    void SetUp() override
    {
        NationWorldTest::SetUp();
        BuildMap({{"p1", 0.0f}, {"p2", 1.0f}, {"p3", 2.0f}, {"p4", 3.0f}, {"p5", 4.0f}});
        Link("p1", "p2");
        Link("p2", "p3");
        Link("p2", "p4");
        MakeNations({{"a", {"p1", "p2", "p5"}, ""}, {"b", {"p3", "p4"}, ""}});
        for (Game::Nation* nation : registry->GetNations())
            nation->RebuildProvincesFromMap();
        for (Game::Nation* nation : registry->GetNations())
            nation->RebuildNeighbours();
        a = NationOf("a");
        b = NationOf("b");
        Game::SetSessionlessModuleWorld({nullptr, nullptr, registry, a});
    }

    void TearDown() override
    {
        Game::SetSessionlessModuleWorld({});
        NationWorldTest::TearDown();
    }

    // The hook by name on a's script module: the counterpart named by the argument, the province key.
    bool Hook(const char* name, const char* counterpart, const char* key, bool flag, float factor = 0.0f)
    {
        Game::ModuleCondition* condition = Game::ModuleCondition::New();
        condition->moduleKind = Game::NationScriptModule::kKind;
        condition->memberName = Text(name);
        condition->argument = counterpart != nullptr ? Text(counterpart) : nullptr;
        condition->recordKey = key != nullptr ? Text(key) : nullptr;
        condition->booleanValue = flag;
        condition->threshold = factor;
        return condition->Evaluate(a);
    }

    static std::vector<int32_t> GeneratorState()
    {
        const VantoEngine::Random::State state = VantoEngine::Random::get_state();
        return {state.s0, state.s1, state.s2, state.s3};
    }

    Game::Province* P(const char* key) const { return registry->FindProvinceAmongNations(Text(key)); }

    Game::Nation* a = nullptr;
    Game::Nation* b = nullptr;
};

TEST_F(ProvinceRuleHooksTest, ScalingAnEconomyRoundsHalfToEven)
{
    struct Case
    {
        float economy;
        float factor;
        float expected;
    };
    for (const Case& c :
         {Case{7.0f, 1.5f, 10.0f}, Case{5.0f, 1.5f, 8.0f}, Case{9.0f, 0.5f, 4.0f}, Case{3.0f, 2.0f, 6.0f}})
    {
        P("p1")->SetEconomicValue(c.economy);
        EXPECT_TRUE(Hook(Names::kHookScaleProvinceEconomy, nullptr, "p1", true, c.factor));
        EXPECT_FLOAT_EQ(c.expected, P("p1")->GetEconomicValue()) << c.economy << " x " << c.factor;
    }
    // The counterpart's province when the actor does not come first; nothing for a province it lacks.
    P("p3")->SetEconomicValue(7.0f);
    Hook(Names::kHookScaleProvinceEconomy, "b", "p3", false, 2.0f);
    EXPECT_FLOAT_EQ(14.0f, P("p3")->GetEconomicValue());
    Hook(Names::kHookScaleProvinceEconomy, "b", "p1", false, 2.0f);
    EXPECT_FLOAT_EQ(6.0f, P("p1")->GetEconomicValue());
}

// A scale that is not a finite number leaves the economy as it was (the clamp would take NaN as the
// economic minimum) and says which province it was meant for.
TEST_F(ProvinceRuleHooksTest, AScaleThatIsNotAFiniteNumberLeavesTheEconomyAndIsLogged)
{
    for (const float factor : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                               -std::numeric_limits<float>::infinity()})
    {
        P("p1")->SetEconomicValue(7.0f);
        LogCapture log;
        EXPECT_TRUE(Hook(Names::kHookScaleProvinceEconomy, nullptr, "p1", true, factor));
        EXPECT_FLOAT_EQ(7.0f, P("p1")->GetEconomicValue()) << factor;
        EXPECT_EQ(1u, log.CountOf(std::string(Game::Keys::kHookScaleNotANumberError) + "\"p1\"")) << factor;
    }
}

// A tracked condition naming a hook captures its reference when it starts: the hook does not act then
// (no claim, no draw from the generator), and its flag answer captures as -1 times the multiplier.
TEST_F(ProvinceRuleHooksTest, CapturingATrackedConditionsReferenceDoesNotRunItsHook)
{
    Game::ModuleCondition* condition = Game::ModuleCondition::New();
    condition->moduleKind = Game::NationScriptModule::kKind;
    condition->memberName = Text(Names::kHookAddRandomClaim);
    condition->argument = Text("b");
    condition->tracksProgress = true;
    condition->multiplier = 2.0f;
    const std::vector<int32_t> before = GeneratorState();
    condition->CaptureReference(a);
    EXPECT_FALSE(a->GetDefinition()->Contains(Text("p3")) || a->GetDefinition()->Contains(Text("p4")));
    EXPECT_EQ(before, GeneratorState());
    EXPECT_FLOAT_EQ(-2.0f, condition->progressValue);
}

TEST_F(ProvinceRuleHooksTest, ARandomClaimTakesAFacingProvinceAndDrawsNothingWhenAllAreClaimed)
{
    EXPECT_TRUE(ProvinceRuleHooks::AddClaim(nullptr, Text("p3")));
    EXPECT_FALSE(ProvinceRuleHooks::AddClaim(a, Text("p99")));
    EXPECT_TRUE(Hook(Names::kHookAddRandomClaim, "b", nullptr, false));
    const bool claimsThree = a->GetDefinition()->Contains(Text("p3"));
    EXPECT_NE(claimsThree, a->GetDefinition()->Contains(Text("p4"))) << "one facing province claimed";
    EXPECT_FALSE(a->GetDefinition()->Contains(Text("p1")));
    Hook(Names::kHookAddRandomClaim, "b", nullptr, false);
    EXPECT_TRUE(a->GetDefinition()->Contains(Text("p3")) && a->GetDefinition()->Contains(Text("p4")));

    const std::vector<int32_t> before = GeneratorState();
    const int32_t claims = a->GetDefinition()->claimKeys->Count();
    Hook(Names::kHookAddRandomClaim, "b", nullptr, false);
    EXPECT_EQ(before, GeneratorState());
    EXPECT_EQ(claims, a->GetDefinition()->claimKeys->Count());
    // Reversed, b claims a's province facing it.
    Hook(Names::kHookAddRandomClaim, "b", nullptr, true);
    EXPECT_TRUE(b->GetDefinition()->Contains(Text("p2")));
}

TEST_F(ProvinceRuleHooksTest, CulturesSubjectsAndTheSamePredicate)
{
    a->GetDefinition()->traits.push_back(index->FindByName(Text("c2")));
    EXPECT_TRUE(Hook(Names::kHookConvertProvinceCulture, "b", "p1", true));
    EXPECT_EQ("c2", Utf8(P("p1")->GetInfo()->cultureKey));
    EXPECT_FALSE(Hook(Names::kHookFindProvince, "b", "p1", false));
    EXPECT_TRUE(Hook(Names::kHookFindProvince, "b", "p3", false));
    EXPECT_TRUE(Hook(Names::kHookFindProvince, nullptr, "p1", false)) << "no counterpart: the actor";
    EXPECT_EQ(a, ProvinceRuleHooks::ChooseSubject(a, b, true));
    EXPECT_EQ(b, ProvinceRuleHooks::ChooseSubject(a, b, false));
    EXPECT_EQ(10, ProvinceRuleHooks::Round(10.5f));
    EXPECT_EQ(0, ProvinceRuleHooks::EmptyText()->Length());
    EXPECT_TRUE(Game::SameProvincePredicate(P("p1"))(P("p1")));
    EXPECT_FALSE(Game::SameProvincePredicate(P("p1"))(P("p2")));
    EXPECT_FALSE(Game::SameProvincePredicate(P("p1"))(nullptr));
}

TEST_F(ProvinceRuleHooksTest, TheEnclosureTermNeedsEveryNeighbourOwned)
{
    Game::ProvinceScoreRules* rules = Game::ProvinceScoreRules::New();
    EXPECT_EQ(rules->enclosureWeight, rules->GetEnclosureTerm(a, P("p1"))) << "p1's only neighbour is a's p2";
    EXPECT_EQ(0, rules->GetEnclosureTerm(a, P("p2"))) << "b's provinces border p2";
    EXPECT_EQ(0, rules->GetEnclosureTerm(a, nullptr));
    // No neighbours at all: the full term.
    Game::Province* lone = P("p5");
    ASSERT_NE(nullptr, lone);
    EXPECT_EQ(rules->enclosureWeight, rules->GetEnclosureTerm(a, lone));
    // A neighbour without an owner ends it.
    View("p5")->AddNeighbour(View("p1"));
    P("p1")->SetOwner(nullptr);
    EXPECT_EQ(0, rules->GetEnclosureTerm(a, lone));
}
} // namespace provinceruleshookstests
