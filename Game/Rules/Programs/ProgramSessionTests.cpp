// National programs in a played session: the scenario's programs become the current ones at its set-up,
// and an ended program's progress decays on the clock's days.

#include "Game/Model/Session/GameSessionTestSupport.h"
#include "Game/Rules/Programs/NationalProgram.h"
#include "Game/Rules/Programs/ProgramObjectiveManager.h"
#include "Game/Rules/Programs/ProgramRegistry.h"
#include "Game/Rules/Programs/ProgramStateModule.h"

namespace gamesessiontests
{
TEST_F(SaveGameSessionTest, TheScenariosProgramsAreCurrentAndAnEndedProgramDecaysDaily)
{
    m_Programs = Game::ProgramRegistry::New();
    m_Programs->decayAmount = 2.0f;
    Game::NationalProgram* designed = Game::NationalProgram::New();
    designed->name = StringNew("works");
    designed->key = StringNew("program.works");
    m_Programs->programs->Add(designed);
    PlayNewGame(1);
    Game::ProgramRegistry* current = Game::ProgramRegistry::GetCurrent();
    ASSERT_NE(nullptr, current);
    EXPECT_NE(nullptr, Game::ProgramObjectiveManager::GetCurrent());
    Game::NationalProgram* program = current->FindByKey(StringNew("program.works"));
    ASSERT_NE(nullptr, program);
    ASSERT_TRUE(current->StartProgram(StringNew("program.works")));
    program->SetProgress(50.0f);
    ASSERT_TRUE(current->StopProgram(StringNew("program.works")));
    PlayDays(3);
    EXPECT_FLOAT_EQ(44.0f, program->GetProgress());
    EXPECT_TRUE(Game::ProgramStateModule::AnyEnded());
    Game::ProgramRegistry::BeginScenario(nullptr);
}
} // namespace gamesessiontests
