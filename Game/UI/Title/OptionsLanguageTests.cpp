// The options window's language choice, wired as its start makes it, and the first launch's language
// window: another language reloads the scenes through the transition scene, which loads that
// language's texts.

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "Game/Model/Session/GameSessionTestSupport.h"
#include "Game/UI/Foundation/LocalizedText.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Title/LanguageWindow.h"
#include "Game/UI/Title/OptionsWindow.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "UILibrary/Controls/ControlFactory.h"
#include "UILibrary/Controls/Dropdown.h"
#include "UILibrary/Graphics/Text.h"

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
// The same language again, or an index no row has, still closes the window and shows every localised
// text again; German and back reloads the texts each way.
TEST_F(GameSessionTest, TheLanguageWindowClosesAndRefreshesForAnyChoiceAndSwitchesThereAndBack)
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
    VantoEngine::GameObject* root = VantoEngine::GameObject::New(StringNew("Root"));
    root->get_transform()->SetParent(window->get_transform(), false);
    window->root = root;
    // Not the fixture's: it goes at the end, with the window's root.
    struct Destroyed
    {
        std::vector<VantoEngine::GameObject*> objects;
        ~Destroyed()
        {
            for (VantoEngine::GameObject* object : objects)
                VantoEngine::Object::DestroyImmediate(object);
        }
    } made;
    made.objects.push_back(root);
    made.objects.push_back(VantoEngine::GameObject::New(StringNew("Label")));
    auto* text = made.objects.back()->AddComponent<VantoEngine::UI::Text>();
    made.objects.back()->AddComponent<Game::LocalizedText>()->key = StringNew("hello");
    Frame();
    ASSERT_EQ("Hello", gametestsupport::Utf8(text->get_text()));

    struct Case
    {
        int32_t index;
        const char* why;
    };
    for (const Case& c : {Case{0, "the language in use"}, Case{2, "past the list"}, Case{-1, "before the list"}})
    {
        root->SetActive(true);
        text->set_text(StringNew("stale"));
        window->ChooseLanguage(c.index);
        EXPECT_FALSE(root->get_activeSelf()) << c.why;
        EXPECT_EQ(0, table->GetChosenLanguage()) << c.why;
        EXPECT_EQ("Hello", gametestsupport::Utf8(text->get_text())) << c.why;
    }

    LogCapture quiet;
    for (const auto& [index, shown] : {std::pair{1, "Hallo"}, std::pair{0, "Hello"}})
    {
        window->ChooseLanguage(index);
        flow->OnSceneLoaded(active, VantoEngine::SceneManagement::LoadSceneMode::Single);
        EXPECT_EQ(index, table->GetLoadedLanguage());
        EXPECT_EQ(shown, gametestsupport::Utf8(table->Get(StringNew("hello"))));
    }
}
} // namespace gamesessiontests
