// The window over the item list refreshes the panel manager's item list window with its own refresh,
// only while it is shown, over the played sample's HUD.

#include <gtest/gtest.h>

#include <string>

#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Modules/CapabilityModule.h"
#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/PanelRefreshWindow.h"
#include "Game/UI/Nation/LevelRecordLabels.h"
#include "Game/UI/Objectives/ObjectivesTestSupport.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "UILibrary/Graphics/Text.h"

namespace panelrefreshwindowtests
{
using screentestsupport::Utf8;
using VantoEngine::GameObject;

class PanelRefreshWindowTest : public objectivestestsupport::ObjectivesSampleTest
{
};

// The label serves as the probe: it changes its text only when the list window refreshes its
// items, so it shows whether the refresh was passed on.
TEST_F(PanelRefreshWindowTest, ItsRefreshWhileShownRefreshesTheItemListWindow)
{
    StartSample();
    Game::PanelManager* panels = Game::PanelManager::GetInstance();
    ASSERT_NE(nullptr, panels);
    Game::GameWindowBase* list = panels->GetItemListWindow();
    // The sample's HUD may already have filled the slot. Only an empty one gets a plain window, so
    // the test works either way.
    if (list == nullptr)
    {
        list = Keep(GameObject::New(scriptrt::StringNew("ItemList")))->AddComponent<Game::GameWindowBase>();
        panels->SetItemListWindow(list);
    }
    // A label the list window refreshes among its items.
    GameObject* holder = Keep(Game::Authoring::RectObject("Count", ScreenCanvas()->get_transform()));
    auto* count = holder->AddComponent<Game::StateCountLabel>();
    count->label = Game::Authoring::Label("Text", holder->get_transform(), {0, 0, 80, 20}, "");
    list->AddItem(count);
    auto* window = Keep(GameObject::New(scriptrt::StringNew("Over")))->AddComponent<Game::PanelRefreshWindow>();
    m_Driver->Frames(2);
    // The list is shown for both rounds, so the only difference between them is whether the window
    // over it is shown.
    list->Show();
    m_Driver->Frames(2);
    ASSERT_TRUE(list->IsShown());

    Game::CapabilityModule* capability = Game::CapabilityModule::Of(Player()->GetStateSet()->GetCapability());
    // The hidden round comes first, and its label must stay stale. In the shown round the label
    // has to catch up with both raises, as the base then stands 14 above its starting value.
    for (const bool shown : {false, true})
    {
        const std::string before = Utf8(count->label->get_text());
        capability->SetBase(capability->base + 7);
        const int32_t total = capability->GetTotal();
        if (shown)
            window->Show();
        else
            window->Hide();
        m_Driver->Frames(2);
        // Makes sure that showing or hiding has taken effect before the refresh, since a wrong
        // state would make either expectation below meaningless.
        ASSERT_EQ(shown, window->IsShown());
        window->RefreshItems();
        if (shown)
            EXPECT_EQ(std::to_string(total), Utf8(count->label->get_text())) << "the list window refreshed";
        else
            EXPECT_EQ(before, Utf8(count->label->get_text())) << "a hidden window refreshes nothing";
    }
}
} // namespace panelrefreshwindowtests
