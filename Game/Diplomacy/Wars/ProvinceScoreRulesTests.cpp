// The province score over a small world: the ten terms, their cut at the maximum and the guard of the
// ratio terms against an owner without economy.

#include <gtest/gtest.h>

#include <string>

#include "Game/Diplomacy/Wars/ProvinceScoreRules.h"
#include "Game/Model/Definitions/ProvinceInfo.h"
#include "Game/Model/Nations/NationTestSupport.h"
#include "Game/Rules/Map/ProvinceView.h"

namespace provincescorerulestests
{
using nationtestsupport::Text;

// a (p1 capital, p2, p3) and b (p4, p5) along a line p1-p2-p3-p4-p5. a's definition lists culture c1
// (north) and claims p2; b's lists nothing. p2 is of culture c2 (south), the others c1. a's provinces
// hold economic values 10, 15, 5 (economy 30) and second values 10 each (kind-3 total 30).
class ProvinceScoreRulesTest : public nationtestsupport::NationWorldTest
{
protected:
    void SetUp() override
    {
        NationWorldTest::SetUp();
        BuildMap({{"p1", 0.0f}, {"p2", 1.0f}, {"p3", 2.0f}, {"p4", 3.0f}, {"p5", 4.0f}});
        Link("p1", "p2");
        Link("p2", "p3");
        Link("p3", "p4");
        Link("p4", "p5");
        MakeNations({{"a", {"p1", "p2", "p3"}, ""}, {"b", {"p4", "p5"}, ""}});
        for (Game::Nation* nation : registry->GetNations())
            nation->RebuildProvincesFromMap();
        a = NationOf("a");
        b = NationOf("b");
        a->GetDefinition()->traits.push_back(P("p1")->GetInfo()->GetCulture());
        a->GetDefinition()->claimKeys->Add(Game::ProvinceKeyEntry::New(Text("p2")));
        const float economic[] = {10.0f, 15.0f, 5.0f};
        for (int i = 0; i < 3; ++i)
        {
            Game::Province* province = P(("p" + std::to_string(i + 1)).c_str());
            province->SetEconomicValue(economic[i]);
            province->SetSecondValue(10.0f);
        }
        SetIntValue(a->GetStateSet()->GetEconomyModule(), 30);
        SetIntValue(a->GetKind3Module(), 30);
        rules = Game::ProvinceScoreRules::New();
    }

    Game::Province* P(const char* key) const { return View(key)->GetProvince(); }

    Game::Nation* a = nullptr;
    Game::Nation* b = nullptr;
    Game::ProvinceScoreRules* rules = nullptr;
};

TEST_F(ProvinceScoreRulesTest, ScoresSumTheTermsAndStopAtTheMaximum)
{
    ASSERT_EQ(View("p1"), a->GetCapitalView());
    struct Case
    {
        const char* province;
        const char* nation;
        int32_t expected;
        const char* why;
    };
    const Case cases[] = {
        // realm truncate(20 / 3) = 6, first truncate(5 / 30 x 20) = 3, second 6; foreign entry 5, foreign
        // trait 10 and foreign civilisation 5: b lists nothing; p4 makes p3 no enclosed province.
        {"p3", "b", 35, "6 + 3 + 6 + 5 + 10 + 5"},
        // first truncate(15 / 30 x 20) = 10; c2 is not a's culture (5) nor of its civilisation (5); a
        // claims p2 (shared 5, no foreign trait); p1 and p3 are a's (enclosure 5).
        {"p2", "a", 42, "6 + 10 + 6 + 5 + 5 + 5 + 5"},
        // p1 is a's culture and civilisation, unclaimed (10), capital (70) and enclosed (5).
        {"p1", "a", 100, "6 + 6 + 6 + 10 + 70 + 5 = 103, cut"},
        {"p1", "b", 100, "113, cut"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, rules->ComputeScore(P(c.province), NationOf(c.nation)))
            << c.province << " for " << c.nation << ": " << c.why;
}

TEST_F(ProvinceScoreRulesTest, TheCapitalTermAloneGivesItsWeight)
{
    Game::ProvinceScoreRules* capitalOnly = Game::ProvinceScoreRules::New();
    capitalOnly->realmShareWeight = capitalOnly->firstSizeWeight = capitalOnly->secondSizeWeight = 0;
    capitalOnly->foreignTraitWeight = capitalOnly->foreignEntryWeight = capitalOnly->foreignCivilisationWeight = 0;
    capitalOnly->sharedTraitWeight = capitalOnly->enclosureWeight = 0;
    EXPECT_EQ(70, capitalOnly->ComputeScore(P("p1"), b));
    EXPECT_EQ(0, capitalOnly->ComputeScore(P("p2"), b));
    EXPECT_EQ(70, rules->GetCapitalTerm(a, P("p1")));
    EXPECT_EQ(0, rules->GetCapitalTerm(b, P("p1"))) << "only the owner's capital counts";
}

TEST_F(ProvinceScoreRulesTest, TheForeignAndSharedTraitTermsNeverBothApply)
{
    for (const char* key : {"p1", "p2", "p3", "p4", "p5"})
    {
        for (Game::Nation* nation : {a, b})
        {
            const int32_t foreign = rules->GetForeignTraitTerm(nation, P(key));
            const int32_t shared = rules->GetSharedTraitTerm(nation, P(key));
            EXPECT_EQ(0, foreign * shared) << key;
            EXPECT_TRUE(foreign + shared == 10 || foreign + shared == 5) << key << ": " << foreign + shared;
        }
    }
    EXPECT_EQ(5, rules->GetSharedTraitTerm(a, P("p2")));
    EXPECT_EQ(10, rules->GetForeignTraitTerm(b, P("p2")));
}

TEST_F(ProvinceScoreRulesTest, AProvinceWithoutOwnerScoresNothing)
{
    Game::Province* unowned = Game::Province::New();
    unowned->SetInfo(P("p3")->GetInfo());
    EXPECT_EQ(0, rules->ComputeScore(unowned, a));
    EXPECT_EQ(0, rules->ComputeScore(nullptr, a));
    P("p5")->SetOwner(nullptr);
    EXPECT_EQ(0, rules->ComputeScore(P("p5"), a));
    // Nor does a province score for a nation that is not there: every listing test fails for it.
    EXPECT_EQ(35, rules->ComputeScore(P("p3"), nullptr));
}

TEST_F(ProvinceScoreRulesTest, EnclosureNeedsEveryNeighbourOwnedByTheOwner)
{
    EXPECT_EQ(5, rules->GetEnclosureTerm(a, P("p1"))) << "p1's one neighbour is a's p2";
    EXPECT_EQ(5, rules->GetEnclosureTerm(a, P("p2")));
    EXPECT_EQ(0, rules->GetEnclosureTerm(a, P("p3"))) << "b's p4 borders p3";
    EXPECT_EQ(0, rules->GetEnclosureTerm(b, P("p1"))) << "asked for another owner";
    EXPECT_EQ(0, rules->GetEnclosureTerm(a, nullptr));
    // A neighbour gone unowned ends it; a view without neighbours is enclosed.
    P("p2")->SetOwner(nullptr);
    EXPECT_EQ(0, rules->GetEnclosureTerm(a, P("p1")));
    View("p5")->neighbours = nullptr;
    EXPECT_EQ(5, rules->GetEnclosureTerm(b, P("p5")));
    // A province without a view has no neighbours to ask.
    P("p5")->SetView(nullptr);
    EXPECT_EQ(0, rules->GetEnclosureTerm(b, P("p5")));
}

TEST_F(ProvinceScoreRulesTest, AnOwnerWithoutEconomyAddsNoSizeTerms)
{
    struct Case
    {
        int32_t economy;
        int32_t secondTotal;
        float economicValue;
        int32_t expected;
    };
    const Case cases[] = {
        {30, 30, 5.0f, 35}, {0, 30, 5.0f, 32}, {30, 0, 5.0f, 29}, {0, 0, 5.0f, 26}, {0, 0, 0.0f, 26},
    };
    for (const Case& c : cases)
    {
        SetIntValue(a->GetStateSet()->GetEconomyModule(), c.economy);
        SetIntValue(a->GetKind3Module(), c.secondTotal);
        P("p3")->SetEconomicValue(c.economicValue);
        const int32_t score = rules->ComputeScore(P("p3"), b);
        EXPECT_EQ(c.expected, score) << c.economy << " / " << c.secondTotal << " / " << c.economicValue;
    }
    // A ratio far above 1 is still cut at the maximum, never wrapped.
    SetIntValue(a->GetStateSet()->GetEconomyModule(), 1);
    P("p3")->SetEconomicValue(Game::Province::kValueMaximum);
    EXPECT_EQ(100, rules->ComputeScore(P("p3"), b));
}
} // namespace provincescorerulestests
