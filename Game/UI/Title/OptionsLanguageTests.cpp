// The options window's language choice, wired as its start makes it, and the first launch's language
// window: another language reloads the scenes through the transition scene, which loads that
// language's texts.

#include <gtest/gtest.h>

#include <vector>

#include "Game/Model/Session/GameSessionTestSupport.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Title/LanguageWindow.h"
#include "Game/UI/Title/OptionsWindow.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "UILibrary/Controls/ControlFactory.h"
#include "UILibrary/Controls/Dropdown.h"

namespace gamesessiontests
{
TEST_F(GameSessionTest, ChoosingGermanInTheOptionsReloadsTheScenesWithGermanTexts)
{
    Game::TextTable* table = MakeTable({MakeEntry("English", {Source("Main", "hello\tHello\n")}),
                                        MakeEntry("German", {Source("Main", "hello\tHallo\n")})});
    Game::SceneFlow* flow = MakeSceneFlow();
    GameSession* session = MakeSession();
    Frame();
    ASSERT_TRUE(session->IsStartUpComplete());
    // The active scene stands for the transition scene: loading it loads nothing, the test delivers it.
    VantoEngine::SceneManagement::Scene active = VantoEngine::SceneManagement::SceneManager::GetActiveScene();
    flow->transitionScene = active.get_name();

    // The panel manager and the dropdown are not the fixture's: they go at the end, so that no later test
    // finds this panel manager as the instance.
    struct Destroyed
    {
        std::vector<VantoEngine::GameObject*> objects;
        ~Destroyed()
        {
            for (VantoEngine::GameObject* object : objects)
                VantoEngine::Object::DestroyImmediate(object);
        }
    } made;
    made.objects.push_back(VantoEngine::GameObject::New(StringNew("Panels")));
    made.objects.back()->AddComponent<Game::PanelManager>();
    made.objects.push_back(VantoEngine::UI::ControlFactory::CreateDropdown({}));
    NovaBehaviour& native = Make(Game::OptionsWindow::StaticClass(), false, "Options");
    auto* options = Instance<Game::OptionsWindow>(native);
    options->languageChoice = made.objects.back()->GetComponent<VantoEngine::UI::Dropdown>();
    native.GetGameObject().Activate();
    Frame();
    ASSERT_EQ(2, options->languageChoice->get_options()->Count()) << "filled at the window's start";

    options->languageChoice->set_value(1);
    EXPECT_EQ(1, table->GetChosenLanguage());
    EXPECT_EQ("Hello", gametestsupport::Utf8(table->Get(StringNew("hello")))) << "not before the reload";
    LogCapture quiet;
    flow->OnSceneLoaded(active, VantoEngine::SceneManagement::LoadSceneMode::Single);
    EXPECT_EQ(1, table->GetLoadedLanguage());
    EXPECT_EQ("Hallo", gametestsupport::Utf8(table->Get(StringNew("hello"))));
}

// The first launch asks for the language over a title built in the loaded one: choosing another must
// bring the title back in it, not only store the choice for the next start.
TEST_F(GameSessionTest, ChoosingGermanInTheFirstLaunchWindowReloadsTheScenesWithGermanTexts)
{
    Game::TextTable* table = MakeTable({MakeEntry("English", {Source("Main", "hello\tHello\n")}),
                                        MakeEntry("German", {Source("Main", "hello\tHallo\n")})});
    Game::SceneFlow* flow = MakeSceneFlow();
    GameSession* session = MakeSession();
    Frame();
    ASSERT_TRUE(session->IsStartUpComplete());
    VantoEngine::SceneManagement::Scene active = VantoEngine::SceneManagement::SceneManager::GetActiveScene();
    flow->transitionScene = active.get_name();
    auto* window = Instance<Game::LanguageWindow>(Make(Game::LanguageWindow::StaticClass(), false, "Language"));

    window->ChooseLanguage(0);
    EXPECT_EQ(0, table->GetLoadedLanguage()) << "the loaded language: nothing to reload";
    window->ChooseLanguage(1);
    EXPECT_EQ(1, table->GetChosenLanguage());
    LogCapture quiet;
    flow->OnSceneLoaded(active, VantoEngine::SceneManagement::LoadSceneMode::Single);
    EXPECT_EQ(1, table->GetLoadedLanguage());
    EXPECT_EQ("Hallo", gametestsupport::Utf8(table->Get(StringNew("hello"))));
}
} // namespace gamesessiontests
