// A save reads the game and changes none of it.

#include "Game/Model/Session/GameSessionTestSupport.h"

namespace gamesessiontests
{
// A new game with a war, running events, stages, rebellions and a council, saved after every day of
// ninety: no save changes the hash of the whole state of the game it was made of (the first save of a
// new game rewrote the relations' bloc contact flags, which the game that was never saved kept stale).
TEST_F(SaveGameSessionTest, NoSaveOfAPlayedGameChangesItsState)
{
    m_WithEvents = true;
    m_WithRebellions = true;
    m_WithStages = true;
    m_WithRatioEvent = true;
    m_WithCouncil = true;
    GameSession* session = PlayNewGame(0);
    Game::WarManager::Screens = {};
    Game::WorldRegistry* registry = session->GetWorldRegistry();
    Game::War* war =
        session->GetWarManager()->StartWar(registry->GetNationByIndex(3), registry->GetNationByIndex(2), true, false);
    ASSERT_NE(nullptr, war);
    war->CreateLink(1)->Start();
    registry->GetNationByIndex(0)->GetProvinces().back()->SetUnhappiness(0.75f);
    for (int32_t day = 0; day < 90; ++day)
    {
        Frame();
        PlayDays(1);
        const uint64_t before = HashOf(*session);
        SessionTestSave(*session);
        ASSERT_EQ(before, HashOf(*session)) << "the save of day " << day + 1 << " changed the game";
    }
}
} // namespace gamesessiontests
