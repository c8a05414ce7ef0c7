// The world meter over a played game of four nations: stages by value, one step per change with the
// old stage's actions taken out exactly, the decay, nations made later, the army's scenario action and
// war actions on the meter, and its value through save and load.

#include <cmath>

#include "Game/Diplomacy/Wars/Actions/WarAction.h"
#include "Game/Model/Session/GameSessionTestSupport.h"
#include "Game/Modules/ArmyModule.h"
#include "Game/Rules/Actions/ActionTestSupport.h"
#include "Game/Rules/WorldMeter/WorldMeter.h"

namespace worldmetertests
{
using actiontestsupport::Actions;
using actiontestsupport::Debt;
using actiontestsupport::DebtAction;
using Game::GameSession;
using Game::Nation;
using Game::ScenarioDefinition;
using Game::WorldMeter;
using Game::WorldMeterStage;

class WorldMeterTest : public gamesessiontests::SaveGameSessionTest
{
protected:
    // Stages at 0.8, 0.2 and 0.5 (sorted when the meter starts), adding 100, 1 and 10 to every debt.
    static void AddStages(WorldMeter& meter)
    {
        for (const auto& [threshold, amount] : {std::pair{0.8f, 100.0f}, std::pair{0.2f, 1.0f}, std::pair{0.5f, 10.0f}})
        {
            WorldMeterStage* stage = WorldMeterStage::New();
            stage->threshold = threshold;
            stage->textKey = scriptrt::StringNew("meter.stage");
            stage->actions = Actions({DebtAction(amount)});
            meter.stages->Add(stage);
        }
    }

    void AddScenarioPrefabs(ScenarioDefinition& scenario) override
    {
        auto* meter = Instance<WorldMeter>(MakePrefab(WorldMeter::StaticClass(), "Meter Prefab"));
        AddStages(*meter);
        meter->value = m_StartValue;
        scenario.worldMeterPrefab = meter->get_gameObject();
    }

    // A new game played to its start: the meter joined the clock and its stage is on every nation.
    GameSession* Play()
    {
        GameSession* session = PlayNewGame(0);
        {
            LogCapture quiet;
            session->StartPlay(false);
        }
        for (const Nation* nation : session->GetWorldRegistry()->GetNations())
            m_BaseDebts.push_back(Debt(nation) - StageAmount(session->GetWorldMeter()));
        return session;
    }

    static int32_t StageAmount(const WorldMeter* meter)
    {
        const WorldMeterStage* stage = meter->GetCurrentStage();
        return stage == nullptr ? 0 : static_cast<int32_t>((*stage->actions)[0]->amount);
    }

    // Every nation's debt is its base plus the current stage's amount.
    void ExpectStageOnEveryNation(GameSession& session, int32_t amount)
    {
        const Game::GameList<Nation*>& nations = session.GetWorldRegistry()->GetNations();
        for (size_t i = 0; i < m_BaseDebts.size() && i < nations.size(); ++i)
            EXPECT_EQ(m_BaseDebts[i] + amount, Debt(nations[i])) << "nation " << i;
    }

    static void CountStage(scriptrt::ManagedObject*, WorldMeterStage*) { ++s_Raised; }

    void SetUp() override
    {
        SaveGameSessionTest::SetUp();
        s_Raised = 0;
    }

    float m_StartValue = 0.55f;
    std::vector<int32_t> m_BaseDebts;
    static inline int32_t s_Raised = 0;
};

// From 0.55 at the start the stage is the 0.5 one. Setting 0.9 moves one step to 0.8: the 0.5 actions
// out exactly, the 0.8 actions in; 0.9 again changes nothing; 0.1 stays on 0.8 (its previous stage
// needs 0.5); exactly 0.8 keeps it; 0.5 then steps down. Values outside 0..1 are clamped.
TEST_F(WorldMeterTest, EachChangeMovesAtMostOneStageAndTakesTheOldStageOutExactly)
{
    GameSession* session = Play();
    WorldMeter* meter = session->GetWorldMeter();
    ASSERT_NE(nullptr, meter);
    meter->StageChanged.Add(meter, &WorldMeterTest::CountStage);
    ASSERT_NE(nullptr, meter->GetCurrentStage());
    EXPECT_FLOAT_EQ(0.5f, meter->GetCurrentStage()->threshold);
    ExpectStageOnEveryNation(*session, 10);
    struct Step
    {
        float set;
        float value;
        float stage;
        int32_t amount;
        int32_t raised;
    };
    for (const Step& step :
         {Step{0.9f, 0.9f, 0.8f, 100, 1}, Step{0.9f, 0.9f, 0.8f, 100, 1}, Step{0.1f, 0.1f, 0.8f, 100, 1},
          Step{0.8f, 0.8f, 0.8f, 100, 1}, Step{0.5f, 0.5f, 0.5f, 10, 2}, Step{1.7f, 1.0f, 0.8f, 100, 3},
          Step{-2.0f, 0.0f, 0.8f, 100, 3}, Step{NAN, 0.0f, 0.8f, 100, 3}})
    {
        meter->SetValue(step.set);
        EXPECT_FLOAT_EQ(step.value, meter->GetValue()) << "set " << step.set;
        EXPECT_FLOAT_EQ(step.stage, meter->GetCurrentStage()->threshold) << "set " << step.set;
        ExpectStageOnEveryNation(*session, step.amount);
        EXPECT_EQ(step.raised, s_Raised) << "set " << step.set;
    }
}

// Before play a value is only stored; a value below the first stage leaves no stage and no actions.
TEST_F(WorldMeterTest, BeforePlayOrBelowTheFirstStageNothingIsInForce)
{
    m_StartValue = 0.1f;
    GameSession* session = PlayNewGame(0);
    WorldMeter* meter = session->GetWorldMeter();
    std::vector<int32_t> debts;
    for (const Nation* nation : session->GetWorldRegistry()->GetNations())
        debts.push_back(Debt(nation));
    meter->SetValue(0.9f);
    EXPECT_EQ(nullptr, meter->GetCurrentStage()) << "not playing yet";
    meter->SetValue(0.1f);
    {
        LogCapture quiet;
        session->StartPlay(false);
    }
    EXPECT_EQ(nullptr, meter->GetCurrentStage());
    meter->SetValue(0.9f);
    EXPECT_EQ(nullptr, meter->GetCurrentStage()) << "without a stage, updates do nothing";
    const Game::GameList<Nation*>& nations = session->GetWorldRegistry()->GetNations();
    for (size_t i = 0; i < nations.size(); ++i)
        EXPECT_EQ(debts[i], Debt(nations[i]));
}

// Every 30th day the value sinks by 0.01, and at 0 it stays 0.
TEST_F(WorldMeterTest, TheValueSinksEveryThirtiethDayAndStopsAtZero)
{
    m_StartValue = 0.015f;
    GameSession* session = Play();
    WorldMeter* meter = session->GetWorldMeter();
    const int32_t day = session->GetClock()->GetDay();
    const int32_t toNext = 30 - day % 30;
    PlayDays(toNext - 1);
    EXPECT_FLOAT_EQ(0.015f, meter->GetValue());
    PlayDays(1);
    EXPECT_NEAR(0.005f, meter->GetValue(), 1e-6f);
    PlayDays(30);
    EXPECT_EQ(0.0f, meter->GetValue());
    PlayDays(30);
    EXPECT_EQ(0.0f, meter->GetValue());
}

// A nation made from a province during play gets the current stage's actions, and leaves the stage with
// the others.
TEST_F(WorldMeterTest, ANationMadeDuringPlayGetsTheCurrentStage)
{
    GameSession* session = Play();
    Game::WorldRegistry* registry = session->GetWorldRegistry();
    Nation* owner = registry->GetNationByIndex(2);
    Game::Province* province = nullptr;
    for (Game::Province* candidate : owner->GetProvinces())
        if (!candidate->IsCapital())
            province = candidate;
    ASSERT_NE(nullptr, province);
    Nation* made = nullptr;
    {
        LogCapture quiet;
        made = registry->CreateNationFromProvince(province, owner, owner, nullptr, false, false, false, false);
    }
    ASSERT_NE(nullptr, made);
    const int32_t withStage = Debt(made);
    WorldMeter* meter = session->GetWorldMeter();
    meter->SetValue(0.9f);
    EXPECT_EQ(withStage - 10 + 100, Debt(made)) << "the 0.5 stage was on it and is taken out";
}

// The army's scenario action and the war actions move the session's meter, kept within 0..1.
TEST_F(WorldMeterTest, TheArmysSessionFactorAndWarActionsMoveTheMeterWithinItsRange)
{
    GameSession* session = Play();
    WorldMeter* meter = session->GetWorldMeter();
    for (const auto& [add, value] : {std::pair{0.2f, 0.75f}, std::pair{0.5f, 1.0f}, std::pair{-3.0f, 0.0f}})
    {
        Game::ArmyModule::AddToSessionFactor(add);
        EXPECT_FLOAT_EQ(value, meter->GetValue()) << "add " << add;
    }
    ASSERT_NE(nullptr, Game::WarAction::Hooks.getWorldMeter);
    Game::WarAction::Hooks.setWorldMeter(Game::WarAction::Hooks.getWorldMeter() + 0.3f);
    EXPECT_FLOAT_EQ(0.3f, meter->GetValue());
}

// The value saves as one float: save, load and save give the same bytes, and the loaded game's stage is
// on every nation once, not a second time over the saved values, also after two loads.
TEST_F(WorldMeterTest, TheValueAndItsStageComeBackFromASaveWithoutStacking)
{
    GameSession* session = Play();
    session->GetWorldMeter()->SetValue(0.85f);
    ExpectStageOnEveryNation(*session, 100);
    const std::vector<uint8_t> saved = gamesessiontests::SessionTestSave(*session);
    // Each load starts the loaded game's play.
    for (int32_t load = 0; load < 2; ++load)
    {
        LogCapture quiet;
        ASSERT_EQ("", gamesessiontests::SessionTestLoad(*session, saved));
    }
    WorldMeter* meter = session->GetWorldMeter();
    EXPECT_FLOAT_EQ(0.85f, meter->GetValue());
    ASSERT_NE(nullptr, meter->GetCurrentStage());
    EXPECT_FLOAT_EQ(0.8f, meter->GetCurrentStage()->threshold);
    ExpectStageOnEveryNation(*session, 100);
    // The loaded stage leaves as one that was applied in this game would.
    meter->SetValue(0.5f);
    ExpectStageOnEveryNation(*session, 10);
    gamesessiontests::SessionTestExpectReloadSavesTheSameBytes(*session, saved);
}
} // namespace worldmetertests

namespace worldmetertests
{
// A stage whose own actions push the meter (the army's scenario action): the walk over the nations is
// not cut into by a second stage change; the whole world holds one stage's actions.
class WorldMeterPushingStageTest : public WorldMeterTest
{
protected:
    void AddScenarioPrefabs(ScenarioDefinition& scenario) override
    {
        WorldMeterTest::AddScenarioPrefabs(scenario);
        auto* meter = scenario.worldMeterPrefab->GetComponent<WorldMeter>();
        for (int32_t i = 0; i < meter->stages->Count(); ++i)
            if (WorldMeterStage* stage = (*meter->stages)[i]; stage->threshold == 0.5f)
            {
                Game::NationActionDefinition* push = Game::NationActionDefinition::New();
                push->kind = Game::ArmyModule::kKind;
                push->key = scriptrt::StringNew("AddToSessionFactor");
                push->amount = 0.1f;
                stage->actions->Add(push);
            }
    }
};

TEST_F(WorldMeterPushingStageTest, AStageWhoseActionsMoveTheMeterIsPutInForceWhole)
{
    m_StartValue = 0.3f;
    GameSession* session = Play();
    WorldMeter* meter = session->GetWorldMeter();
    ASSERT_FLOAT_EQ(0.2f, meter->GetCurrentStage()->threshold);
    ExpectStageOnEveryNation(*session, 1);
    meter->SetValue(0.5f);
    // Every nation's push was stored; the stage follows the value at its next change.
    EXPECT_FLOAT_EQ(0.5f, meter->GetCurrentStage()->threshold);
    ExpectStageOnEveryNation(*session, 10);
    EXPECT_NEAR(0.5f + 0.1f * static_cast<float>(m_BaseDebts.size()), meter->GetValue(), 1e-5f);
    meter->SetValue(meter->GetValue());
    EXPECT_FLOAT_EQ(0.8f, meter->GetCurrentStage()->threshold);
    ExpectStageOnEveryNation(*session, 100);
}
} // namespace worldmetertests
