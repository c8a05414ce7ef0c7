// The score, province growth, relation standing and the nation value modules, and the binary form of
// every module this family replaced a placeholder with.

#include <gtest/gtest.h>

#include "Game/Modules/DriftComponentA.h"
#include "Game/Modules/DriftComponentB.h"
#include "Game/Modules/DriftComponentC.h"
#include "Game/Modules/DriftTotalModule.h"
#include "Game/Modules/ModuleWorldTestSupport.h"
#include "Game/Modules/NationRateModule.h"
#include "Game/Modules/PeaceDecayModule.h"
#include "Game/Modules/PolicyRateModule.h"
#include "Game/Modules/ProvinceAggregateModule.h"
#include "Game/Modules/ProvinceGrowthModule.h"
#include "Game/Modules/RelationStandingModule.h"
#include "Game/Modules/ScoreModule.h"
#include "Game/Modules/StockRules.h"
#include "Game/Modules/WarmongerModule.h"
#include "Game/Rules/Modules/NationModuleRegistry.h"

namespace nationvaluemoduletests
{
using nationtestsupport::Text;

class NationValueModuleTest : public moduleworldtestsupport::ModuleWorldTest
{
protected:
    void TearDown() override
    {
        // Current() is reached without any fixture object, so a rule a test writes there, such as
        // the warmonger decay of 5, would carry over into later tests.
        Game::StockRules::Current() = Game::StockRules{};
        ModuleWorldTest::TearDown();
    }
};

TEST_F(NationValueModuleTest, TheScoreGrowsRoundedDownAndItsTributeIncomeNeedsARate)
{
    Game::ScoreModule* score = Game::ScoreModule::Of(a->GetKind1Module());
    ASSERT_NE(nullptr, score) << "kind 1 is the score";
    struct Case
    {
        int32_t value;
        float x;
        int32_t after;
    };
    // The fraction is dropped: 5 grown by 0.1 is 5.5 and stays 5, so a score that small does not
    // move at this rate, while 10 reaches 11. A growth of -1 takes the whole score away.
    for (const Case& c : {Case{10, 0.1f, 11}, Case{5, 0.1f, 5}, Case{0, 0.5f, 0}, Case{7, -1.0f, 0}})
    {
        score->SetValue(c.value);
        score->Grow(c.x);
        EXPECT_EQ(c.after, score->GetValue()) << c.value << " grown by " << c.x;
    }
    // Put into the field by hand, so that the income can be checked apart from the collecting.
    score->collected = 4.0f;
    EXPECT_EQ(0.0f, score->GetIncome()) << "rate 0: no income whatever was collected";
    EXPECT_EQ(0.0f, score->GetMonthlyScore());
    score->rate = 0.5f;
    registry->SetProgressFactor(2.0f);
    // The rate is a condition here and not a factor: 4 collected times the progress factor 2 is 8,
    // where multiplying by the rate 0.5 as well would give 4.
    EXPECT_EQ(8.0f, score->GetIncome()) << "the tribute times the world scale";
    // Unlike the plain write to the field above, SetRate also works out the collected amount
    // again, which replaces the 4 put in by hand.
    score->SetRate(0.25f);
    EXPECT_EQ(0.0f, score->collected) << "a nation that leads no bloc collects nothing";
}

TEST_F(NationValueModuleTest, EqualScoresRankByEconomyThenThePlayerThenTheIndex)
{
    MakeNations({{"c", {}, ""}, {"d", {}, ""}, {"e", {}, ""}});
    Game::Nation* c = NationOf("c");
    Game::Nation* d = NationOf("d");
    Game::Nation* e = NationOf("e");
    // Writes all three ranking keys, so a row takes nothing over from the row before it.
    const auto set = [](Game::Nation* nation, int32_t score, int32_t economy, bool player)
    {
        Game::ScoreModule::Of(nation->GetKind1Module())->SetValue(score);
        Game::IntValueModule::Of(nation->GetStateSet()->GetEconomyModule())->SetValue(economy);
        nation->SetIsPlayer(player);
    };
    struct Case
    {
        const char* name;
        int32_t scoreC, economyC;
        bool playerC;
        int32_t scoreD, economyD;
        bool playerD;
        int32_t expected; // the sign of CompareNations(c, d)
    };
    // A negative sign puts c first. Each row ties the keys that come before the one it tests. In
    // the first, c wins by score although d has the larger economy and is the player; in the
    // second and third, d wins although c has the lower index.
    const Case cases[] = {
        {"larger score first", 5, 0, false, 4, 100, true, -1},
        {"equal scores: larger economy first", 5, 10, false, 5, 20, true, 1},
        {"equal both: the player first", 5, 10, false, 5, 10, true, 1},
        {"equal all: the lower index first", 5, 10, false, 5, 10, false, -1},
    };
    for (const Case& row : cases)
    {
        SCOPED_TRACE(row.name);
        set(c, row.scoreC, row.economyC, row.playerC);
        set(d, row.scoreD, row.economyD, row.playerD);
        EXPECT_EQ(row.expected, Game::WorldRegistry::CompareNations(c, d));
        // Swapping the arguments must turn the sign round, since a sort needs both orders of a
        // pair to agree.
        EXPECT_EQ(-row.expected, Game::WorldRegistry::CompareNations(d, c));
    }
    // With the same nation on both sides even the last key, the index, ties.
    EXPECT_EQ(0, Game::WorldRegistry::CompareNations(e, e));
}

TEST_F(NationValueModuleTest, TheGrowthRateAddsTheRateModulesPartsAndGrowsTheProvincesMonthly)
{
    Game::ProvinceGrowthModule* growth = Game::ProvinceGrowthModule::Of(a->GetKind3Module());
    Game::NationRateModule* rates = Game::NationRateModule::Of(a->GetStateSet()->GetKind10Module());
    ASSERT_NE(nullptr, growth) << "kind 3 is the province growth";
    ASSERT_NE(nullptr, rates) << "kind 10 is the nation rate module";
    // The two parts make 0.5 and the two modifiers below cancel out, so 0.5 is the expected total.
    // Quarters are exact in float, which lets the checks compare for equality.
    rates->rate2 = 0.25f;
    rates->rate3 = 0.25f;
    growth->rateModifierA = 0.1f;
    growth->rateModifierB = -0.1f;
    // The enemy goes straight into the list without a war being started, so there is no front that
    // could be losing.
    a->GetEnemies().push_back(b);
    growth->RecomputeRate();
    EXPECT_EQ(0.5f, growth->rate) << "a war without a losing front adds no penalty";
    EXPECT_EQ(0.0f, (*growth->stats)[3]->value) << "the war line";
    EXPECT_EQ(0.5f, (*growth->stats)[2]->value) << "the kind-10 line";
    EXPECT_EQ(0.5f, growth->GetTotalRate());

    for (Game::Province* province : a->GetProvinces())
        province->SetSecondValue(10.0f);
    // The nation's monthly step applies the total rate of 0.5 to the provinces, 10 to 15, and then
    // leaves the sum over the two of them, 30, as the growth module's value.
    a->GrowProvinces();
    for (const Game::Province* province : a->GetProvinces())
        EXPECT_EQ(15.0f, province->GetSecondValue());
    EXPECT_EQ(30, growth->GetValue()) << "the sum of the grown second values";
    growth->AddAmount(4);
    EXPECT_EQ(34, growth->GetValue());
}

TEST_F(NationValueModuleTest, ABlocFactorOfZeroSavesAndAnswersNoBonus)
{
    Game::ProvinceGrowthModule* growth = Game::ProvinceGrowthModule::Of(a->GetKind3Module());
    growth->SetBlocFactor(2.0f);
    EXPECT_EQ(0.0f, growth->blocBonus) << "a nation that leads no bloc draws nothing";
    growth->blocBonus = 5.0f;
    EXPECT_EQ(5.0f, growth->GetBlocBonus());
    // Written to the field directly, so the 5 stays in blocBonus and the 0 answered next can come
    // from the factor alone.
    growth->blocFactor = 0.0f;
    EXPECT_EQ(0.0f, growth->GetBlocBonus()) << "factor 0: whatever the bonus holds";
    const std::vector<uint8_t> bytes = Bytes(*growth);
    // Made without a nation, so what it holds after the read comes from the bytes and not from a
    // world.
    Game::ProvinceGrowthModule* copy = Game::ProvinceGrowthModule::New(3, nullptr);
    Game::BinaryReader reader({bytes.data(), bytes.size()});
    copy->ReadBinary(reader);
    // Checks the field and not GetBlocBonus(), which would answer 0 for a factor of 0 even if the
    // 5 had been saved.
    EXPECT_EQ(0.0f, copy->blocBonus) << "saved as 0";
}

TEST_F(NationValueModuleTest, WarmongerPointsDecayToZeroAndTheSamePointsChangeNothing)
{
    Game::WarmongerModule* warmonger = Game::WarmongerModule::Of(a->GetKind4Module());
    ASSERT_NE(nullptr, warmonger) << "kind 4 is the warmonger module";
    // The base decay of one step; the module's two modifiers are added to it further down.
    Game::StockRules::Current().warmongerDecay = 5;
    warmonger->SetValue(3);
    warmonger->Update();
    EXPECT_EQ(0, warmonger->GetValue()) << "3 - 5 floors at 0";
    warmonger->SetValue(20);
    // 5 - 2 - 10 is -7. Without the floor at 0, a step would subtract a negative number and so add
    // points.
    warmonger->modifier1 = -2;
    warmonger->modifier2 = -10;
    EXPECT_EQ(0, warmonger->GetDecay()) << "a negative decay is 0";
    warmonger->modifier2 = 1;
    // The same monthly call that grows the provinces also runs this module's step. The decay is
    // now 5 - 2 + 1 = 4, which takes 20 to 16.
    a->GrowProvinces();
    EXPECT_EQ(16, warmonger->GetValue()) << "the month's step: 5 - 2 + 1";
    warmonger->SetValue(-4);
    EXPECT_EQ(0, warmonger->GetValue());
    // The pointers are compared, not the characters: the value is already 0 after the store of -4,
    // so storing 0 must return before it makes a new string.
    scriptrt::String* text = warmonger->valueText;
    warmonger->SetValue(0);
    EXPECT_EQ(text, warmonger->valueText) << "the same points again change nothing";
}

TEST_F(NationValueModuleTest, PeaceDecayLowersAPositiveValueOnlyWhileAtPeace)
{
    Game::PeaceDecayModule* peace = Game::PeaceDecayModule::Of(a->GetKind5Module());
    ASSERT_NE(nullptr, peace) << "kind 5 is the peace decay module";
    // Adds to a base rate of 1, so an update at peace takes 1.5 off: 5 becomes 3.5.
    peace->bonus1 = 0.5f;
    peace->SetValue(5.0f);
    peace->Update();
    EXPECT_EQ(3.5f, peace->GetValue()) << "peace rate 1 + 0.5";
    // An entry in the enemies list is enough for the module to count the nation as at war, and
    // clearing the list brings peace back.
    a->GetEnemies().push_back(b);
    peace->Update();
    EXPECT_EQ(3.5f, peace->GetValue()) << "at war nothing changes";
    a->GetEnemies().clear();
    peace->SetValue(0.0f);
    peace->Update();
    EXPECT_EQ(0.0f, peace->GetValue()) << "0 stays";
    peace->SetValue(2.0f);
    // 1 + 0.5 - 9 is -7.5, which is cut to 0, so the 2 stays as it is instead of growing to 9.5.
    peace->bonus2 = -9.0f;
    peace->Update();
    EXPECT_EQ(2.0f, peace->GetValue()) << "a negative decrement is 0: the value never rises";
}

TEST_F(NationValueModuleTest, TheRateModuleAccumulatesItsThreePartsWithTheFirstWithinTheLimit)
{
    Game::NationRateModule* rates = Game::NationRateModule::Of(a->GetStateSet()->GetKind10Module());
    // The same value at both ends makes the curve flat, so the first part is 2 wherever in this
    // range the module evaluates it. The limit of 5 is wide enough to leave it alone.
    cycle->curve5 = VantoEngine::AnimationCurve::Linear(-1000.0f, 2.0f, 1000.0f, 2.0f);
    cycle->rateLimit = 5.0f;
    rates->rate2 = 1.0f;
    rates->rate3 = 0.5f;
    rates->SetValue(1.0f);
    rates->Update();
    EXPECT_EQ(2.0f, rates->component1);
    EXPECT_EQ(4.5f, rates->GetValue()) << "1 + 2 + 1 + 0.5";
    // An update adds the parts to the value and does not replace it: each adds 2 + 1 + 0.5 = 3.5,
    // so 1 becomes 4.5 and then 8.
    rates->Update();
    EXPECT_EQ(8.0f, rates->GetValue());
    struct Case
    {
        float curve;
        float limit;
        float component;
    };
    // The limit works by its size and on both sides of 0: 50 is cut to 3 and -50 to -3, and a
    // limit of -3 does the same as 3.
    for (const Case& c : {Case{50.0f, 3.0f, 3.0f}, Case{-50.0f, 3.0f, -3.0f}, Case{50.0f, -3.0f, 3.0f}})
    {
        cycle->curve5 = VantoEngine::AnimationCurve::Linear(-1000.0f, c.curve, 1000.0f, c.curve);
        cycle->rateLimit = c.limit;
        // Sets the part afresh from curve and limit instead of adding to it, so the rows do not
        // build on one another, and the value is not what is checked here.
        rates->RefreshComponent1();
        EXPECT_EQ(c.component, rates->component1) << c.curve << " within " << c.limit;
    }
}

TEST_F(NationValueModuleTest, TheAggregateAveragesAndFindsTheLargestStability)
{
    Game::ProvinceAggregateModule* aggregate = Game::ProvinceAggregateModule::Of(a->GetKind20Module());
    ASSERT_NE(nullptr, aggregate) << "kind 20 is the province aggregate";
    ASSERT_EQ(2u, a->GetProvinces().size());
    Game::Province* first = a->GetProvinces()[0];
    Game::Province* second = a->GetProvinces()[1];
    first->SetStability(0.2f);
    second->SetStability(0.6f);
    // The computation does more than read: a listed province without an owner gets this nation as
    // its owner, so one is taken away here to be put back.
    second->SetOwner(nullptr);
    aggregate->ComputeProvinceStats();
    EXPECT_FLOAT_EQ(0.4f, aggregate->GetProvinceAverage());
    EXPECT_EQ(0.6f, aggregate->GetProvinceMaximum());
    EXPECT_EQ(second, aggregate->GetMaxProvince());
    EXPECT_EQ(a, second->GetOwner()) << "a province without owner is given the nation";

    // Clearing brings the stabilities to 0 and the addition to -0.5. The average keeps the sign,
    // but the maximum starts from 0 and takes only what is larger, so it answers 0 and the
    // province found by the computation before stays in place. A maximum of 0 therefore does not
    // mean that GetMaxProvince() is null.
    aggregate->ClearProvinces();
    aggregate->AddToProvinces(-0.5f);
    aggregate->ComputeProvinceStats();
    EXPECT_EQ(-0.5f, aggregate->GetProvinceAverage());
    EXPECT_EQ(0.0f, aggregate->GetProvinceMaximum());
    EXPECT_EQ(second, aggregate->GetMaxProvince()) << "no stability above 0: the province stays";

    Game::ProvinceAggregateModule* empty = Game::ProvinceAggregateModule::Of(b->GetKind20Module());
    // With an empty list there is no count to divide by; the average must come out as 0 and not as
    // NaN.
    b->GetProvinces().clear();
    empty->ComputeProvinceStats();
    EXPECT_EQ(0.0f, empty->GetProvinceAverage()) << "a nation without provinces averages 0";
}

TEST_F(NationValueModuleTest, TheRelationStandingAnswersForMissingNationsAndBlocs)
{
    Game::RelationStandingModule* standing = Game::RelationStandingModule::Of(a->GetKind19Module());
    ASSERT_NE(nullptr, standing) << "kind 19 is the relation standing";
    standing->SetValue(7.0f);
    // Kept to show that reading the value without a focused nation does not write to the
    // breakdown. The 7 stored above is not what GetValue() answers either: it goes by the focused
    // nation.
    const float line = (*standing->stats)[0]->value;
    EXPECT_EQ(0.0f, standing->GetValue()) << "no focused nation";
    EXPECT_EQ(line, (*standing->stats)[0]->value) << "the breakdown is left as it was";
    // -100 lies outside the 0 to 100 that relations are held to, so a caller can tell an unknown
    // name from the worst relation.
    EXPECT_EQ(-100.0f, standing->GetRelationWith(Text("nobody")));
    EXPECT_EQ(50.0f, standing->GetRelationWith(Text("b")));
    // The space before the name is ignored in the lookup. 50 + 60 would be 110 and is held at 100.
    Game::RelationStandingModule::AddRelationBonus(Text(" b"), 60.0f);
    EXPECT_EQ(100.0f, standing->GetRelationWith(Text("b"))) << "within 0..100";
    EXPECT_EQ(50.0f, standing->GetRelationWithPlayer()) << "a is the player";
    // A static call that names no nation: the term arrives at the standing of the player's nation.
    Game::RelationStandingModule::AddPlayerSharedTerm(2.0f);
    EXPECT_EQ(2.0f, standing->sharedTerm);
    // The two queries fall back in opposite ways. For an unknown nation HasStateFlagFor answers
    // the reverse of its second argument, while IsInOwnBloc without a bloc answers that argument
    // itself, so one cannot stand in for the other.
    EXPECT_TRUE(standing->HasStateFlagFor(Text("nobody"), false));
    EXPECT_FALSE(standing->HasStateFlagFor(Text("nobody"), true));
    EXPECT_TRUE(standing->IsInOwnBloc(Text("b"), true)) << "without a bloc: the negate flag";
    EXPECT_FALSE(standing->IsInOwnBloc(Text("b"), false));
    // The same world set again with null in its last place, which leaves it without a player
    // nation. The call then answers -100, as for an unknown name.
    Game::SetSessionlessModuleWorld({table, cycle, registry, nullptr});
    EXPECT_EQ(-100.0f, standing->GetRelationWithPlayer()) << "no player nation";

    const std::vector<uint8_t> bytes = Bytes(*standing);
    Game::RelationStandingModule* copy = Game::RelationStandingModule::New(19, nullptr);
    Game::BinaryReader reader({bytes.data(), bytes.size()});
    copy->ReadBinary(reader);
    // Reads the field, because GetValue() would answer 0 without a focused nation even when the 7
    // had been saved.
    EXPECT_EQ(7.0f, copy->Value) << "the stored value is saved, not the breakdown's 0";
}

TEST_F(NationValueModuleTest, EachModuleRoundTripsItsBinaryFormAndRefusesEveryCutLength)
{
    // The values set from here on differ from those of a new module. A field that ReadBinary
    // consumed but did not store would then be written differently the second time; with defaults
    // throughout, the bytes would match all the same.
    Game::DriftComponentA::Of(a->GetKind13Module())->SetValue(7);
    Game::DriftComponentA::Of(a->GetKind13Module())->SetFirstBase(4);
    Game::DriftComponentC* c = Game::DriftComponentC::Of(a->GetKind15Module());
    c->SetValue(9);
    c->bonusCount = 3;
    Game::ScoreModule* score = Game::ScoreModule::Of(a->GetKind1Module());
    score->SetValue(42);
    score->rate = 0.3f;
    score->collected = 6.0f;
    Game::PolicyRateModule::Of(a->GetStateSet()->GetPolicyRate())->rate = 1.5f;
    Game::NationRateModule::Of(a->GetStateSet()->GetKind10Module())->rate2 = 0.75f;
    Game::WarmongerModule::Of(a->GetKind4Module())->modifier1 = 2;
    Game::PeaceDecayModule::Of(a->GetKind5Module())->bonus1 = 1.5f;
    Game::ProvinceGrowthModule::Of(a->GetKind3Module())->rateModifierA = 0.125f;
    Game::ProvinceAggregateModule::Of(a->GetKind20Module())->totalB = 2.5f;
    // A float module's text is made by its first store: a module never set has none to compare.
    for (Game::NationModule* floats :
         {a->GetKind5Module(), a->GetStateSet()->GetKind10Module(), a->GetKind19Module(), a->GetKind20Module()})
        Game::FloatValueModule::Of(floats)->SetValue(1.5f);

    for (int32_t kind : {1, 3, 4, 5, 10, 11, 13, 14, 15, 16, 19, 20})
    {
        SCOPED_TRACE(kind);
        // A kind the registry does not find through the nation is taken from the slots of its
        // state set, so one loop covers both places.
        Game::NationModule* module = Game::NationModuleRegistry::FindModuleOfKind(a, kind);
        if (module == nullptr)
            module = a->GetStateSet()->GetSlot(kind);
        ASSERT_NE(nullptr, module);
        const std::vector<uint8_t> bytes = Bytes(*module);
        // A module made by kind alone, with no nation and 0 for its value. The class check after
        // it makes sure the registry creates the same type that the nation holds.
        Game::NationModule* copy = Game::NationModuleRegistry::CreateModule(kind, nullptr, 0);
        ASSERT_EQ(scriptrt::ObjectGetClass(module), scriptrt::ObjectGetClass(copy));
        Game::BinaryReader reader({bytes.data(), bytes.size()});
        copy->ReadBinary(reader);
        ASSERT_FALSE(reader.Failed());
        // Bytes left over would be taken for the start of whatever follows the module in a longer
        // stream.
        EXPECT_EQ(0u, reader.Remaining());
        EXPECT_EQ(bytes, Bytes(*copy)) << "written again, the same bytes";
        // Tries each proper prefix, from no bytes at all to one byte short; the full length was
        // read above. Twelve bytes, for example, give the cuts 0 to 11. The reader must report
        // failure at each, or a truncated module would pass for a whole one. A new module per cut
        // keeps a half-done read from reaching the next.
        for (size_t cut = 0; cut < bytes.size(); ++cut)
        {
            Game::NationModule* partial = Game::NationModuleRegistry::CreateModule(kind, nullptr, 0);
            Game::BinaryReader shortReader({bytes.data(), cut});
            partial->ReadBinary(shortReader);
            EXPECT_TRUE(shortReader.Failed()) << "cut at " << cut;
        }
    }
}
} // namespace nationvaluemoduletests
