// The bloc edit window's set-up: once, its title and prompt take the texts of their keys (the default
// ones unless scene data names others) and it hears its name field.

#include <gtest/gtest.h>

#include <vector>

#include "Game/Model/Session/GameSessionTestSupport.h"
#include "Game/UI/Blocs/BlocEditWindow.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "UILibrary/Controls/ControlFactory.h"
#include "UILibrary/Controls/InputField.h"
#include "UILibrary/Graphics/Text.h"

namespace gamesessiontests
{
TEST_F(GameSessionTest, TheBlocEditWindowTakesItsTextsOnceAndKeepsALetterFirstInItsField)
{
    MakeTable({MakeEntry("English", {Source("Main", "bloc.edit.title\tName the bloc\ncustom.prompt\tYour name\n")})});
    MakeSession();
    Frame();
    // What the test makes beside the fixture goes at its end, so no later test finds this panel manager.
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
    VantoEngine::GameObject* fieldObject = VantoEngine::UI::ControlFactory::CreateInputField({});
    made.objects.push_back(fieldObject);
    made.objects.push_back(VantoEngine::GameObject::New(StringNew("Title")));
    auto* title = made.objects.back()->AddComponent<VantoEngine::UI::Text>();
    made.objects.push_back(VantoEngine::GameObject::New(StringNew("Prompt")));
    auto* prompt = made.objects.back()->AddComponent<VantoEngine::UI::Text>();

    NovaBehaviour& native = Make(Game::BlocEditWindow::StaticClass(), false, "Bloc Edit");
    auto* window = Instance<Game::BlocEditWindow>(native);
    EXPECT_EQ("bloc.edit.title", gametestsupport::Utf8(window->titleKey)) << "the default key";
    window->promptKey = StringNew("custom.prompt");
    window->titleLabel = title;
    window->promptLabel = prompt;
    window->inputField = fieldObject->GetComponent<VantoEngine::UI::InputField>();
    native.GetGameObject().Activate();
    Frame();
    EXPECT_EQ("Name the bloc", gametestsupport::Utf8(title->get_text()));
    EXPECT_EQ("Your name", gametestsupport::Utf8(prompt->get_text()));
    EXPECT_EQ(window, Game::PanelManager::GetInstance()->GetBlocEditWindow());

    window->inputField->set_text(StringNew("  3 North League"));
    EXPECT_EQ("North League", gametestsupport::Utf8(window->inputField->get_text())) << "a letter first";
    // A second start sets nothing up again: the texts stay as they are.
    title->set_text(StringNew("kept"));
    window->OnStart();
    EXPECT_EQ("kept", gametestsupport::Utf8(title->get_text()));
}
} // namespace gamesessiontests
