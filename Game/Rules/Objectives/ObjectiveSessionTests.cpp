// The objective manager in a played session: objectives activate on the clock's days, a completed one is
// confirmed by the day driver's stand-in before the next day, and save record 8 loads back to the same
// bytes with the same active objective and target.

#include "Game/Model/Session/GameSessionTestSupport.h"
#include "Game/Rules/Conditions/ModuleCondition.h"
#include "Game/Rules/Objectives/ObjectiveManager.h"
#include "Game/Rules/Objectives/ScenarioObjective.h"

namespace gamesessiontests
{
namespace
{
Game::ScenarioObjective* SessionObjective(const char* key, float points)
{
    Game::ScenarioObjective* objective = Game::ScenarioObjective::New();
    objective->identifier = StringNew(key);
    objective->title = StringNew(key);
    for (auto* list : {objective->startConditions, objective->completionConditions})
    {
        Game::TargetedModuleCondition* condition = Game::TargetedModuleCondition::New();
        condition->moduleKind = 2;
        condition->comparison = 3;
        condition->threshold = list == objective->startConditions ? -1.0f : points;
        list->Add(condition);
    }
    return objective;
}
} // namespace

TEST_F(SaveGameSessionTest, ObjectivesPlayOnTheClockAndTheirRecordLoadsBackToTheSameBytes)
{
    m_ObjectivesPrefab =
        Instance<Game::ObjectiveManager>(MakePrefab(Game::ObjectiveManager::StaticClass(), "Objectives Prefab"));
    m_ObjectivesPrefab->activateInOrder = true;
    m_ObjectivesPrefab->objectives->Add(SessionObjective("far", 1e9f));
    Game::ScenarioObjective* near = SessionObjective("near", 1e9f);
    near->targetMode = Game::ScenarioObjective::kTargetRandomNation;
    m_ObjectivesPrefab->objectives->Add(near);
    GameSession* session = PlayNewGame(3);
    Game::ObjectiveManager* objectives = session->GetObjectiveManager();
    ASSERT_NE(nullptr, objectives);
    ASSERT_EQ(2u, objectives->GetActive().size());
    Game::ScenarioObjective* live = objectives->FindObjective(StringNew("near"));
    ASSERT_NE(nullptr, live->targetNation);
    EXPECT_NE(session->GetPlayerNation(), live->targetNation);

    const std::vector<uint8_t> saved = SessionTestSave(*session);
    const int32_t targetIndex = live->targetNation->GetIndex();
    SessionTestExpectReloadSavesTheSameBytes(*session, saved);
    objectives = session->GetObjectiveManager();
    live = objectives->FindObjective(StringNew("near"));
    ASSERT_EQ(2u, objectives->GetActive().size());
    ASSERT_NE(nullptr, live->targetNation);
    EXPECT_EQ(targetIndex, live->targetNation->GetIndex());

    // Completed on a day; before the next the stand-in confirms it and it retires for its cooldown.
    (*live->completionConditions)[0]->threshold = -1.0f;
    PlayDays(2);
    EXPECT_TRUE(live->completed);
    EXPECT_FALSE(live->started);
    EXPECT_EQ(1u, objectives->GetActive().size());
    EXPECT_GT(live->earliestStartDay, session->GetClock()->GetDay());
}
} // namespace gamesessiontests
