// A nation the player renamed and gave a template flag: a saved game carries the name, the template and
// its colours (no pixels), a load gives them back, and saving again gives the same bytes.

#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Session/GameSessionTestSupport.h"

namespace gamesessiontests
{
TEST_F(SaveGameSessionTest, ANationsCustomNameAndFlagChoiceComeBackFromASaveAndSaveTheSameBytes)
{
    GameSession* session = PlayNewGame(3);
    Game::NationDefinition* player = session->GetPlayerNation()->GetDefinition();
    Game::NationDefinition::FlagChoice choice;
    choice.templateIndex = 1;
    choice.colours[0] = VantoEngine::Color(0.2f, 0.4f, 0.6f, 1.0f);
    choice.colours[1] = VantoEngine::Color(1.0f, 0.8f, 0.0f, 1.0f);
    choice.colours[2] = VantoEngine::Color(0.0f, 0.0f, 0.2f, 1.0f);
    choice.choices[0] = 5;
    choice.choices[1] = 7;
    choice.choices[2] = 11;
    choice.storeChoices = true;
    player->ApplyCustomisation(StringNew("A{0} Nova %s"), nullptr, &choice);
    const std::vector<uint8_t> saved = SessionTestSave(*session);
    SessionTestExpectReloadSavesTheSameBytes(*session, saved);

    const Game::NationDefinition* loaded = session->GetPlayerNation()->GetDefinition();
    EXPECT_EQ("A{0} Nova %s", scriptrt::StringToUTF8(loaded->displayName));
    EXPECT_TRUE(loaded->customName);
    EXPECT_TRUE(loaded->hasGeneratedFlag);
    EXPECT_EQ(1, loaded->flagTemplateIndex);
    EXPECT_EQ(choice.colours[0], loaded->flagColour1);
    EXPECT_EQ(choice.colours[1], loaded->flagColour2);
    EXPECT_EQ(choice.colours[2], loaded->flagColour3);
    EXPECT_EQ(5, loaded->flagColourChoice1);
    EXPECT_EQ(11, loaded->flagColourChoice3);
}
} // namespace gamesessiontests
