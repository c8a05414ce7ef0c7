// The buttons that open the popup window, tapped over the built HUD: the hint button shows its list's
// next hint under the pool's title, and the province button tells whose the province is (its text
// filled with the owner's name, left as it is for a province without one); without a pool or a
// province a tap shows nothing.

#include <gtest/gtest.h>

#include <string>

#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Model/World/WorldTestSupport.h"
#include "Game/Rules/Notifications/MessagePool.h"
#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Popups/MessagePoolButton.h"
#include "Game/UI/Popups/ProvincePopupButton.h"
#include "Game/UI/Testing/HudTestSupport.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Graphics/Text.h"

namespace popupbuttonstests
{
using VantoEngine::GameObject;

class PopupButtonsTest : public hudtestsupport::HudTest
{
protected:
    void SetUp() override
    {
        HudTest::SetUp();
        StartHud();
    }

    // A tappable button on its own canvas carrying the component that handles its click.
    template <class T> T* Button(const char* name)
    {
        GameObject* canvas = ScreenCanvas((std::string(name) + "Canvas").c_str());
        VantoEngine::UI::Button* button =
            Game::Authoring::PushButton(name, canvas->get_transform(), {400, 300, 80, 30}, {});
        auto* handler = button->get_gameObject()->AddComponent<T>();
        Game::Authoring::Bind(button, handler, "OnClick");
        return handler;
    }

    // Taps and gives the popup's title and text once it shows, or "(none)" when nothing shows.
    std::string TapAndRead(VantoEngine::Component* button)
    {
        Driver().Tap(button->get_gameObject());
        Driver().Frames(10);
        if (!Popup()->IsShown())
            return "(none)";
        const std::string shown = Utf8(Popup()->titleLabel->get_text()) + "|" + Utf8(Popup()->textLabel->get_text());
        Popup()->Hide();
        Driver().RunUntil([&] { return !Popup()->IsShown(); }, 30, "the popup closed");
        return shown;
    }

    static std::string Utf8(scriptrt::String* text) { return text != nullptr ? scriptrt::StringToUTF8(text) : ""; }
};

TEST_F(PopupButtonsTest, TheHintButtonShowsItsListsNextHintAndNothingWithoutAPool)
{
    auto* button = Button<Game::MessagePoolButton>("Hints");
    button->listName = scriptrt::StringNew("war");
    EXPECT_EQ("(none)", TapAndRead(button)) << "no pool in the scene";

    GameObject* holder = Keep(GameObject::New(scriptrt::StringNew("Pool")));
    auto* pool = holder->AddComponent<Game::MessagePool>();
    pool->TitleKey = scriptrt::StringNew("Hint");
    for (const auto& [name, message] : {std::pair{"war", "Guard the border"}, std::pair{"peace", "Trade"}})
    {
        Game::MessagePoolEntry* entry = Game::MessagePoolEntry::New();
        entry->Name = scriptrt::StringNew(name);
        entry->MessageKeys->Add(scriptrt::StringNew(message));
        entry->MessageKeys->Add(scriptrt::StringNew((std::string(message) + " again").c_str()));
        pool->Entries->Add(entry);
    }
    pool->Start();
    EXPECT_EQ("Hint|Guard the border", TapAndRead(button));
    EXPECT_EQ("Hint|Guard the border again", TapAndRead(button)) << "each tap the list's next hint";
}

TEST_F(PopupButtonsTest, TheProvinceButtonNamesTheOwnerInItsTextAndShowsNothingWithoutAProvince)
{
    auto* button = Button<Game::ProvincePopupButton>("AboutProvince");
    EXPECT_EQ(Game::ProvincePopupButton::kDefaultTitleKey, Utf8(button->titleKey));
    EXPECT_EQ(Game::ProvincePopupButton::kDefaultTextKey, Utf8(button->textKey));
    EXPECT_EQ("(none)", TapAndRead(button)) << "no province set";

    // Without a text table a key is its own text: the keys here are the texts shown.
    button->titleKey = scriptrt::StringNew("Coastland");
    button->textKey = scriptrt::StringNew("Held by {0}");
    Game::Province* province = Game::Province::New();
    button->SetProvince(province);
    EXPECT_EQ("Coastland|Held by {0}", TapAndRead(button)) << "no owner: the text as it is";

    Game::Nation* owner = Nation("Owner");
    auto* definition = worldtestsupport::NewRecord<Game::NationDefinition>("aster");
    definition->displayName = scriptrt::StringNew("Aster Republic");
    owner->SetDefinition(definition);
    province->SetOwner(owner);
    EXPECT_EQ("Coastland|Held by Aster Republic", TapAndRead(button));
}
} // namespace popupbuttonstests
