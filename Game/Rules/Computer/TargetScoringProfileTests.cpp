// The target scoring profile over a generated new game of four nations (n1 the player's): each curve
// reads its own input of its own nation, the parts add up with the bonuses of a target at war and of
// the player's nation, and the first matching level bonus counts.

#include <gtest/gtest.h>

#include <string>

#include "Game/Model/Session/GameSessionTestSupport.h"
#include "Game/Modules/EconomyModule.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Rules/Computer/TargetScoringProfile.h"
#include "ScriptingAPI/Animation/AnimationCurve.h"

namespace targetscoringprofiletests
{
using Game::LevelBonus;
using Game::TargetScoringProfile;
using VantoEngine::AnimationCurve;

class TargetScoringProfileTest : public gamesessiontests::SaveGameSessionTest
{
protected:
    void SetUp() override
    {
        SaveGameSessionTest::SetUp();
        session = PlayNewGame(0);
        Game::WorldRegistry* registry = session->GetWorldRegistry();
        actor = registry->FindNationByName(scriptrt::StringNew("n0"));
        target = registry->FindNationByName(scriptrt::StringNew("n2"));
        player = registry->FindNationByName(scriptrt::StringNew("n1"));
        ASSERT_NE(nullptr, actor);
        ASSERT_NE(nullptr, target);
        ASSERT_TRUE(player != nullptr && player->IsPlayer());
        // Values apart for the two nations, so that a curve reading the wrong one shows.
        Game::IntValueModule::Of(actor->GetKind4Module())->SetValue(11);
        Game::IntValueModule::Of(target->GetKind4Module())->SetValue(37);
        Game::EconomyModule::Of(actor->GetStateSet()->GetEconomyModule())->SetValue(90);
        Game::EconomyModule::Of(target->GetStateSet()->GetEconomyModule())->SetValue(250);
    }

    // The same value anywhere (a clamped straight line).
    static AnimationCurve* Constant(float value) { return AnimationCurve::Linear(-1.0e6f, value, 1.0e6f, value); }
    static AnimationCurve* Identity() { return AnimationCurve::Linear(-1.0e4f, -1.0e4f, 1.0e4f, 1.0e4f); }

    Game::GameSession* session = nullptr;
    Game::Nation* actor = nullptr;
    Game::Nation* target = nullptr;
    Game::Nation* player = nullptr;
};

// Each curve alone, the identity: the score is exactly that curve's input.
TEST_F(TargetScoringProfileTest, EachCurveReadsItsOwnInput)
{
    struct Case
    {
        const char* what;
        AnimationCurve* TargetScoringProfile::*curve;
        float expected;
    };
    const Case cases[] = {
        {"the target's economy value", &TargetScoringProfile::targetValueCurve, 250.0f},
        {"the target's second state set", &TargetScoringProfile::targetStateCurve, 37.0f},
        {"the actor's second state set", &TargetScoringProfile::actorStateCurve, 11.0f},
        {"the distance", &TargetScoringProfile::distanceCurve, actor->GetDistanceTo(target)},
        {"the relation", &TargetScoringProfile::relationCurve, session->GetRelations()->GetRelation(actor, target)},
    };
    for (const Case& test : cases)
    {
        TargetScoringProfile* profile = TargetScoringProfile::New();
        profile->*test.curve = Identity();
        EXPECT_NEAR(test.expected, profile->Score(actor, target), 1.0e-2f) << test.what;
    }
    EXPECT_EQ(0.0f, TargetScoringProfile::New()->Score(actor, target)) << "empty curves add nothing";
    EXPECT_EQ(0.0f, TargetScoringProfile::New()->Score(actor, nullptr));
}

// Every part a power of two, so the sum names the parts that counted.
TEST_F(TargetScoringProfileTest, ThePartsAddUpWithTheWarAndPlayerBonuses)
{
    TargetScoringProfile* profile = TargetScoringProfile::New();
    profile->distanceCurve = Constant(2.0f);
    profile->targetValueCurve = Constant(4.0f);
    profile->targetStateCurve = Constant(8.0f);
    profile->relationCurve = Constant(16.0f);
    profile->actorStateCurve = Constant(32.0f);
    profile->warBonus = 64.0f;
    profile->playerBonus = 128.0f;
    EXPECT_EQ(62.0f, profile->Score(actor, target));
    EXPECT_EQ(62.0f + 128.0f, profile->Score(actor, player));
    player->GetEnemies().push_back(actor);
    EXPECT_EQ(62.0f + 64.0f + 128.0f, profile->Score(actor, player)) << "at war and the player's";
    const std::string lines = profile->Describe(actor, player);
    EXPECT_NE(std::string::npos, lines.find("at war: +64.00\n")) << lines;
    EXPECT_NE(std::string::npos, lines.find("player: +128.00\n")) << lines;
    EXPECT_EQ(std::string::npos, profile->Describe(actor, target).find("player")) << "only for the player's nation";
    player->GetEnemies().clear();
}

TEST_F(TargetScoringProfileTest, TheFirstBonusOfTheTargetsLevelCounts)
{
    TargetScoringProfile* profile = TargetScoringProfile::New();
    const int32_t level = target->GetTierIndex();
    EXPECT_EQ(0.0f, profile->Score(actor, target)) << "no bonuses";
    profile->levelBonuses->Add(LevelBonus::New(level + 1, 5.0f));
    EXPECT_EQ(0.0f, profile->Score(actor, target)) << "another level";
    profile->levelBonuses->Add(LevelBonus::New(level, 3.0f));
    profile->levelBonuses->Add(LevelBonus::New(level, 9.0f));
    EXPECT_EQ(3.0f, profile->Score(actor, target));
}
} // namespace targetscoringprofiletests
