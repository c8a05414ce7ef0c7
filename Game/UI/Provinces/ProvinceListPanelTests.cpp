// The province list: the count and the pooled items across nations of different sizes, the toggle that
// shows them, an item without a province, a tap on an item through the event system that glides the
// map camera to the province's anchor, and the tooltip source's fallback.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Model/Definitions/ProvinceInfo.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Modules/ShownNationInfo.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/Rules/Map/ProvinceView.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Provinces/ProvinceListPanel.h"
#include "Game/UI/Testing/HudTestSupport.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Controls/Toggle.h"
#include "UILibrary/Graphics/Text.h"

namespace provincelistpaneltests
{
using Game::ProvinceListItem;
using Game::ProvinceListPanel;
using screentestsupport::Utf8;
using VantoEngine::GameObject;

// Fixture on a running HUD: Panel builds the list with its item template, NationWith makes the
// nations, and Show changes the nation displayed. The tests follow Show with a Refresh call of
// their own, and ActiveItems reads back which pooled items are on.
class ProvinceListPanelTest : public hudtestsupport::HudTest
{
protected:
    void SetUp() override
    {
        HudTest::SetUp();
        StartHud();
        m_Shown = Keep(GameObject::New(scriptrt::StringNew("Shown")))->AddComponent<Game::ShownNationInfo>();
        // No test here gives m_Shown a nation; the panel's nation comes from the player nation
        // that Show sets on the session.
        m_Session->selectedNation = m_Shown;
        m_Canvas = ScreenCanvas("ListCanvas");
    }

    void TearDown() override
    {
        // The tap test hands the session a camera of its own, so the session lets go of it before
        // the base fixture tears down.
        m_Session->SetMapCamera(nullptr);
        HudTest::TearDown();
    }

    // A nation whose provinces are named "<name> 1" and so on, each with a view at x = 10 × its number.
    Game::Nation* NationWith(const char* name, int count)
    {
        Game::Nation* nation = Nation(name);
        for (int i = 1; i <= count; ++i)
        {
            Game::Province* province = Game::Province::New();
            Game::ProvinceInfo* info = Game::ProvinceInfo::New();
            info->displayName = scriptrt::StringNew((std::string(name) + " " + std::to_string(i)).c_str());
            info->key = info->displayName;
            province->SetInfo(info);
            GameObject* viewObject = Keep(GameObject::New(scriptrt::StringNew("View")));
            viewObject->SetActive(false);
            auto* view = viewObject->AddComponent<Game::ProvinceView>();
            // Views are spaced apart so that a glide can be told from one to another: province 1
            // has its centre at x = 10, province 3 at x = 30, all at z = 5.
            view->boundsCentre = {10.0f * static_cast<float>(i), 0.0f, 5.0f};
            province->SetView(view);
            // Added last, once info and view are set, so the nation never holds a half-built
            // province.
            nation->AddProvince(province);
        }
        return nation;
    }

    ProvinceListPanel* Panel()
    {
        // The template has no parent, so it goes through Keep; the panel's own objects hang under
        // the canvas instead. It stays inactive and is not itself one of the counted items.
        GameObject* prefab = Keep(Game::Authoring::RectObject("ItemPrefab", nullptr));
        prefab->SetActive(false);
        Game::Authoring::Place(prefab, {0, 0, 200, 40});
        auto* item = prefab->AddComponent<ProvinceListItem>();
        VantoEngine::UI::Button* button =
            Game::Authoring::PushButton("Button", prefab->get_transform(), {0, 0, 200, 40}, {});
        // The click is bound by method name, which lets the tap test reach
        // ProvinceListItem::OnClick through the button instead of calling it.
        Game::Authoring::Bind(button, item, "OnClick");
        item->provinceNameText = Game::Authoring::Label("Name", button->get_transform(), {0, 0, 200, 40}, "");
        GameObject* holder = Game::Authoring::RectObject("ProvinceList", m_Canvas->get_transform());
        Game::Authoring::Place(holder, {100, 100, 200, 40});
        // Inactive until the template, count text and toggle are in place, because being shown
        // runs OnEnable and with it Refresh, which would otherwise meet a half-wired panel.
        holder->SetActive(false);
        auto* panel = holder->AddComponent<ProvinceListPanel>();
        panel->provinceItemPrefab = item;
        panel->provinceCountText = Game::Authoring::Label("Count", holder->get_transform(), {0, 40, 40, 20}, "");
        GameObject* toggleObject = Game::Authoring::RectObject("Expand", holder->get_transform());
        Game::Authoring::Place(toggleObject, {210, 0, 20, 20}); // beside the items, not over them
        panel->expandToggle = toggleObject->AddComponent<VantoEngine::UI::Toggle>();
        // The list starts collapsed; a test that needs visible items calls SetExpanded(true)
        // first.
        panel->expandToggle->set_isOn(false);
        holder->SetActive(true);
        return panel;
    }

    void Show(Game::Nation* nation) { m_Session->SetPlayerNation(nation); }

    // One flag per pooled item in list order, so the length gives the pool size as well: {true,
    // true, true, false, false} is a pool of five with three shown. Each item's own flag is read,
    // whatever the state of its parents.
    static std::vector<bool> ActiveItems(const ProvinceListPanel* panel)
    {
        std::vector<bool> active;
        for (int32_t i = 0; i < panel->GetProvinceItems()->Count(); ++i)
            active.push_back((*panel->GetProvinceItems())[i]->get_gameObject()->get_activeSelf());
        return active;
    }

    Game::ShownNationInfo* m_Shown = nullptr;
    GameObject* m_Canvas = nullptr;
};

// Building and activating the panel is enough to register it; the test makes no registration call.
TEST_F(ProvinceListPanelTest, ItRegistersAsThePanelRegistrysProvinceList)
{
    ProvinceListPanel* panel = Panel();
    EXPECT_EQ(panel, Panels()->GetProvinceToggleList());
}

TEST_F(ProvinceListPanelTest, ASmallerNationAfterALargerOneDeactivatesTheSurplusItemsWithoutDestroyingThem)
{
    ProvinceListPanel* panel = Panel();
    panel->SetExpanded(true);
    Show(NationWith("Large", 5));
    panel->Refresh();
    ASSERT_EQ((std::vector<bool>{true, true, true, true, true}), ActiveItems(panel));
    // Index 3 is the first item that a nation of three provinces leaves over. Holding its pointer
    // lets the later comparison prove that the same object stayed in its place.
    ProvinceListItem* fourth = (*panel->GetProvinceItems())[3];

    Game::Nation* small = NationWith("Small", 3);
    Show(small);
    panel->Refresh();

    EXPECT_EQ((std::vector<bool>{true, true, true, false, false}), ActiveItems(panel));
    EXPECT_EQ(fourth, (*panel->GetProvinceItems())[3]);
    EXPECT_EQ("3", Utf8(panel->provinceCountText->get_text()));
    // A reused item must take the new nation's data: index 1 read "Large 2" before and has to read
    // "Small 2" now.
    EXPECT_EQ("Small 2", Utf8((*panel->GetProvinceItems())[1]->GetProvinceNameText()->get_text()));
    EXPECT_EQ(small, panel->GetShownNation());
    EXPECT_EQ(3, panel->GetShownProvinceCount());
}

TEST_F(ProvinceListPanelTest, WithTheToggleOffItemsAreFilledButHiddenAndTurningItOnShowsExactlyTheProvinces)
{
    ProvinceListPanel* panel = Panel();
    Show(NationWith("Large", 4));
    panel->Refresh();
    Show(NationWith("Small", 2));
    panel->Refresh();
    // Four entries although the displayed nation has two provinces: the pool was filled for the
    // larger nation while the toggle was off, and it did not shrink.
    ASSERT_EQ((std::vector<bool>{false, false, false, false}), ActiveItems(panel));
    EXPECT_EQ("Small 1", Utf8((*panel->GetProvinceItems())[0]->GetProvinceNameText()->get_text()));

    panel->expandToggle->set_isOn(true);
    // The fixture binds nothing to the toggle, so the handler is called directly after each change
    // of its value.
    panel->OnToggleChanged();
    // Expanding goes by the displayed nation's count, not the pool size; otherwise items 2 and 3
    // would appear with names left from "Large".
    EXPECT_EQ((std::vector<bool>{true, true, false, false}), ActiveItems(panel));

    panel->expandToggle->set_isOn(false);
    panel->OnToggleChanged();
    EXPECT_EQ((std::vector<bool>{false, false, false, false}), ActiveItems(panel));
}

TEST_F(ProvinceListPanelTest, AnItemWithoutAProvinceEmptiesItsNameAndDeactivatesItself)
{
    ProvinceListPanel* panel = Panel();
    panel->SetExpanded(true);
    Show(NationWith("One", 1));
    panel->Refresh();
    ProvinceListItem* item = (*panel->GetProvinceItems())[0];
    // Without this check the last expectation could pass on an item that had never been active.
    ASSERT_TRUE(item->get_gameObject()->get_activeSelf());

    item->SetProvince(nullptr);

    EXPECT_EQ("", Utf8(item->GetProvinceNameText()->get_text()));
    EXPECT_FALSE(item->get_gameObject()->get_activeSelf());
}

TEST_F(ProvinceListPanelTest, ATapOnAnItemGlidesTheMapCameraToItsProvincesAnchor)
{
    GameObject* cameraObject = Keep(GameObject::New(scriptrt::StringNew("MapCamera")));
    // The camera object stays inactive for the whole test, which reads only the glide's state and
    // destination.
    cameraObject->SetActive(false);
    auto* camera = cameraObject->AddComponent<Game::MapCameraController>();
    // The item's click handler looks for its camera in the session, so the camera has to be there
    // before the tap.
    m_Session->SetMapCamera(camera);
    ProvinceListPanel* panel = Panel();
    panel->SetExpanded(true);
    Game::Nation* nation = NationWith("Tapped", 1);
    Show(nation);
    panel->Refresh();
    // Read from the view rather than worked out from boundsCentre, so the test does not depend on
    // how the view derives its anchor.
    const VantoEngine::Vector3 anchor = nation->GetProvinces()[0]->GetView()->GetAnchorPosition();
    Driver().Frames(1);

    // The tap is aimed at the item's root object; the button inside covers the same 200 by 40 area
    // and receives it.
    Driver().Tap((*panel->GetProvinceItems())[0]->get_gameObject());

    ASSERT_TRUE(camera->IsGliding());
    // Only x and z are compared, the map plane; the destination's height is left open.
    EXPECT_FLOAT_EQ(anchor.x, camera->GetDestination().x);
    EXPECT_FLOAT_EQ(anchor.z, camera->GetDestination().z);
}

TEST_F(ProvinceListPanelTest, TheTooltipSourceShowsTheInfosTitleOnlyWhileItsFlagIsOn)
{
    GameObject* holder = Game::Authoring::RectObject("Marker", m_Canvas->get_transform());
    auto* source = holder->AddComponent<Game::ProvinceTooltipSource>();
    Game::ProvinceInfo* info = Game::ProvinceInfo::New();
    // The title is set before the flag is tried, so the first false result comes from the flag and
    // not from a missing title.
    info->title = scriptrt::StringNew("Old harbour");
    source->SetProvinceInfo(info);

    info->hasTitle = false;
    EXPECT_FALSE(source->FillTooltip()) << "the plain tooltip is used";

    info->hasTitle = true;
    ASSERT_TRUE(source->FillTooltip());
    EXPECT_EQ((std::vector<std::string>{"Old harbour"}),
              screentestsupport::ShownTooltipLines(Panels()->GetTooltipPanel()));

    // A source that has just shown a title must fall back again once its info is gone, without
    // reading a flag through null.
    source->SetProvinceInfo(nullptr);
    EXPECT_FALSE(source->FillTooltip());
}
} // namespace provincelistpaneltests
