// A scenario change in a game: the new game's reset, the map's refresh and then the change, whose
// registry restart makes the new scenario's nations at the new scenario's date.

#include "Game/Model/Session/GameSessionTestSupport.h"

namespace gamesessiontests
{
// Plays alpha for forty days, changes to beta, then asks for beta again. The two scenarios differ
// in nation count, player key and start date, so each check after the change can tell which
// scenario the game was made from.
TEST_F(GameSessionTest, ANewGameOfAnotherScenarioIsResetThenChangedAndStartsWithThatScenariosNationsAndDate)
{
    m_ClockGroupIds = {0, Game::Nation::TimeGroupId};
    MakeSceneFlow();
    GameSession* session = MakeSession();
    Game::WorldDescription world;
    ASSERT_TRUE(Game::WorldGenerator::Generate(7, 2, 3, world));
    scriptrt::List<Game::NationDefinition*>* definitions = Game::GeneratedNationDefinitions(world);
    ScenarioDefinition* alpha = (*session->scenarioPrefabs)[0]->GetComponent<ScenarioDefinition>();
    ScenarioDefinition* beta = (*session->scenarioPrefabs)[1]->GetComponent<ScenarioDefinition>();
    // Alpha takes every generated nation and beta only the second, so "n1" is in both lists and
    // "n0" in alpha's alone. The registry's count then shows the scenario: two nations for alpha,
    // one for beta.
    for (int32_t i = 0; i < definitions->Count(); ++i)
        alpha->nationDefinitions->Add((*definitions)[i]);
    alpha->playerNationKeys->Add(StringNew("n0"));
    beta->nationDefinitions->Add((*definitions)[1]);
    beta->playerNationKeys->Add(StringNew("n1"));
    alpha->startYear = 2001;
    beta->startYear = 2010;
    beta->startMonth = 3;
    beta->startDay = 5;
    session->nationPrefab = Instance<Game::Nation>(MakePrefab(Game::Nation::StaticClass(), "Nation Prefab"));
    Frame();
    ASSERT_TRUE(session->IsStartUpComplete());
    Game::WorldRegistry* registry = session->GetWorldRegistry();
    Game::GameClock* clock = session->GetClock();
    {
        LogCapture quiet;
        session->PrepareForScene(1, nullptr, nullptr);
        // Forty days move the clock off its start, so the day 0 expected after the change can only
        // come from a reset.
        for (int day = 0; day < 40; ++day)
            clock->AdvanceDay();
    }
    ASSERT_EQ(2u, registry->GetNations().size());
    ASSERT_EQ(40, clock->GetDay());
    // Kept across the change to check the old player afterwards. The object may be gone by then,
    // which is why the later check asks IsAlive before it calls IsPlayer.
    Game::Nation* alphaPlayer = session->GetPlayerNation();

    {
        LogCapture quiet;
        session->PrepareForScene(1, nullptr, StringNew("beta"));
    }
    EXPECT_EQ(1, session->GetCurrentScenarioIndex());
    const Game::GameList<Game::Nation*>& nations = registry->GetNations();
    // An assert, not an expect: the lines below index nations[0], which an empty list does not
    // have.
    ASSERT_EQ(1u, nations.size()) << "the registry restarted over the new scenario's nations";
    EXPECT_EQ("n1", scriptrt::StringToUTF8(nations[0]->GetDefinition()->key)) << "the session's copy of beta's";
    EXPECT_EQ(nations[0], session->GetPlayerNation());
    EXPECT_TRUE(nations[0]->IsPlayer());
    EXPECT_FALSE(Game::Nation::IsAlive(alphaPlayer) && alphaPlayer->IsPlayer());
    EXPECT_EQ(0, clock->GetDay());
    EXPECT_EQ("05.03.2010", scriptrt::StringToUTF8(clock->GetDateText())) << "the new scenario's own date";
    // Beta's single nation is the one member. Had alpha's two stayed in the group beside it, the
    // count would be 3.
    EXPECT_EQ(1, session->GetClock()->FindGroup(Game::Nation::TimeGroupId)->GetMemberCount())
        << "the old scenario's nations left the day";

    // The same scenario asked again changes nothing: the reset alone makes its game.
    Game::Nation* betaNation = nations[0];
    {
        LogCapture quiet;
        session->PrepareForScene(1, nullptr, StringNew("beta"));
    }
    EXPECT_EQ(1, session->GetCurrentScenarioIndex());
    ASSERT_EQ(1u, registry->GetNations().size());
    // The old pointer is only compared, never followed, since the second reset may have ended its
    // nation.
    EXPECT_NE(betaNation, registry->GetNations()[0]) << "a new game's own nation";
    EXPECT_EQ("05.03.2010", scriptrt::StringToUTF8(clock->GetDateText()));
}
} // namespace gamesessiontests
