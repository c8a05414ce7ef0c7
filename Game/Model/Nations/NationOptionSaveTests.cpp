// The nations' chosen options in a saved game: each nation's choice comes back with it, applied as a
// choice is, and saving the loaded game again writes the same bytes; a file whose choice names an option
// the game no longer offers is refused before anything is applied.

#include <string>
#include <vector>

#include "Game/Model/Nations/NationOption.h"
#include "Game/Model/Session/GameSessionTestSupport.h"
#include "Game/Model/Session/NationOptionManager.h"
#include "Game/Model/World/WorldRegistry.h"

namespace nationoptionsavetests
{
class NationOptionSaveTest : public gamesessiontests::SaveGameSessionTest
{
protected:
    // Three option templates on the session, before its nations are made.
    void AddScenarioPrefabs(Game::ScenarioDefinition&) override
    {
        auto* manager = Instance<Game::NationOptionManager>(
            MakePrefab(Game::NationOptionManager::StaticClass(), "Option Manager Prefab"));
        manager->templates = scriptrt::List<Game::NationOption*>::New();
        for (const char* key : {"option.trade", "option.army", "option.reform"})
        {
            auto* option = static_cast<Game::NationOption*>(scriptrt::ObjectNew(Game::NationOption::StaticClass()));
            option->nameKey = scriptrt::StringNew(key);
            manager->templates->Add(option);
        }
        // The session is made, not yet started.
        VantoEngine::Object::FindObjectOfType<Game::GameSession>()->SetOptionManager(manager);
    }

    static Game::NationOption* OptionOf(Game::Nation* nation, int32_t place) { return (*nation->GetOptions())[place]; }

    // Which of the nation's options are applied, as "-" or the places ("1").
    static std::string AppliedOf(Game::Nation* nation)
    {
        std::string applied;
        for (int32_t i = 0; i < nation->GetOptions()->Count(); ++i)
            if (OptionOf(nation, i)->IsApplied())
                applied += std::to_string(i);
        return applied.empty() ? "-" : applied;
    }

    Game::Nation* NationAt(int32_t index) const
    {
        return Game::GameSession::GetCurrent()->GetWorldRegistry()->GetNationByIndex(index);
    }
};

TEST_F(NationOptionSaveTest, EachNationsChosenOptionComesBackAppliedAndSavingAgainWritesTheSameBytes)
{
    Game::GameSession* session = PlayNewGame(1);
    Game::Nation* player = session->GetPlayerNation();
    ASSERT_EQ(3, player->GetOptions()->Count()) << "a copy of each template";
    const int32_t playerIndex = player->GetIndex();
    int32_t otherIndex = -1;
    int32_t unchosenIndex = -1;
    for (Game::Nation* nation : session->GetWorldRegistry()->GetNations())
    {
        if (nation == player)
            continue;
        if (otherIndex < 0)
            otherIndex = nation->GetIndex();
        else if (unchosenIndex < 0)
            unchosenIndex = nation->GetIndex();
    }
    ASSERT_GE(unchosenIndex, 0) << "two nations beside the player's";
    player->SetActiveOption(OptionOf(player, 1));
    NationAt(otherIndex)->SetActiveOption(OptionOf(NationAt(otherIndex), 2));
    PlayDays(1);
    const std::vector<uint8_t> saved = gamesessiontests::SessionTestSave(*session);
    // What the save holds, not what the live game chose since.
    player->SetActiveOption(OptionOf(player, 0));
    NationAt(otherIndex)->SetActiveOption(nullptr);

    gamesessiontests::SessionTestExpectReloadSavesTheSameBytes(*session, saved);
    Game::Nation* loaded = NationAt(playerIndex);
    ASSERT_NE(nullptr, loaded);
    EXPECT_EQ(session->GetPlayerNation(), loaded);
    EXPECT_EQ(OptionOf(loaded, 1), loaded->GetActiveOption());
    EXPECT_EQ("1", AppliedOf(loaded)) << "applied as a choice is, and only that one";
    EXPECT_EQ(OptionOf(NationAt(otherIndex), 2), NationAt(otherIndex)->GetActiveOption());
    EXPECT_EQ("2", AppliedOf(NationAt(otherIndex)));
    EXPECT_EQ(nullptr, NationAt(unchosenIndex)->GetActiveOption());
    EXPECT_EQ("-", AppliedOf(NationAt(unchosenIndex)));
}

// A game whose data now offers fewer options than the save's choice names: the file is refused, naming the
// nation, and the running game keeps its own choice.
TEST_F(NationOptionSaveTest, AChoiceOfAnOptionTheGameNoLongerOffersRefusesTheLoad)
{
    Game::GameSession* session = PlayNewGame(1);
    Game::Nation* player = session->GetPlayerNation();
    player->SetActiveOption(OptionOf(player, 2));
    const std::vector<uint8_t> saved = gamesessiontests::SessionTestSave(*session);
    scriptrt::List<Game::NationOption*>* templates = session->GetOptionManager()->templates;
    templates->RemoveAt(templates->Count() - 1);
    const uint64_t before = HashOf(*session);
    std::string refused;
    {
        LogCapture quiet;
        refused = gamesessiontests::SessionTestLoad(*session, saved);
    }
    EXPECT_EQ("nation " + std::to_string(player->GetIndex()) +
                  ": its chosen option 2 is not among the 2 options of the game",
              refused.substr(refused.find("nation ")));
    EXPECT_EQ(before, HashOf(*session)) << "nothing was applied";
    EXPECT_EQ(OptionOf(player, 2), session->GetPlayerNation()->GetActiveOption());
}
} // namespace nationoptionsavetests
