// The category items' screens as the HUD builds them, reached as a player does (the tab, then the
// item) with the game paused so no daily refresh helps: the provinces item counts and lists the
// player's provinces and a listed one glides the camera there; the fronts item opens the war-effort
// window; the relations item opens the nation directory.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Model/Definitions/ProvinceInfo.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Modules/ShownNationInfo.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/Rules/Map/MapModeController.h"
#include "Game/Rules/Map/ProvinceView.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Hud/CategoryItemButton.h"
#include "Game/UI/Hud/CategoryMenu.h"
#include "Game/UI/Hud/CategoryTabButton.h"
#include "Game/UI/Hud/CategoryWindow.h"
#include "Game/UI/Provinces/ProvinceListPanel.h"
#include "Game/UI/Testing/HudTestSupport.h"
#include "Game/UI/War/WarEffortWindow.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UILibrary/Graphics/Text.h"

namespace categorycontenttests
{
using Game::ProvinceListPanel;
using screentestsupport::Utf8;
using VantoEngine::GameObject;

constexpr int32_t kNationTab = 0;
constexpr int32_t kProvincesItem = 4;
constexpr int32_t kDiplomacyTab = 1;
constexpr int32_t kWarTab = 2;

class CategoryContentTest : public hudtestsupport::HudTest
{
protected:
    void SetUp() override
    {
        HudTest::SetUp();
        StartHud();
        m_Session->selectedNation =
            Keep(GameObject::New(scriptrt::StringNew("Shown")))->AddComponent<Game::ShownNationInfo>();
        GameObject* cameraObject = Keep(GameObject::New(scriptrt::StringNew("Camera")));
        cameraObject->SetActive(false);
        m_Camera = cameraObject->AddComponent<Game::MapCameraController>();
        m_Session->SetMapCamera(m_Camera);
        m_Player = Nation("Player");
        for (const char* name : {"Aster", "Brill", "Corve"})
            AddProvince(m_Player, name);
        m_Session->SetPlayerNation(m_Player);
        Clock()->Pause();
        Driver().Frames(2);
    }
    void TearDown() override
    {
        m_Session->SetMapCamera(nullptr);
        HudTest::TearDown();
    }

    // A province named so, its view at x = 10 times the nation's province count.
    void AddProvince(Game::Nation* nation, const char* name)
    {
        Game::Province* province = Game::Province::New();
        Game::ProvinceInfo* info = Game::ProvinceInfo::New();
        info->displayName = scriptrt::StringNew(name);
        info->key = info->displayName;
        province->SetInfo(info);
        GameObject* viewObject = Keep(GameObject::New(scriptrt::StringNew(name)));
        viewObject->SetActive(false);
        auto* view = viewObject->AddComponent<Game::ProvinceView>();
        view->boundsCentre = {10.0f * static_cast<float>(nation->GetProvinces().size() + 1), 0.0f, 5.0f};
        province->SetView(view);
        nation->AddProvince(province);
    }

    Game::CategoryMenu* Menu() const { return m_Hud.categoryMenu; }
    Game::CategoryWindow* Window() const { return Menu()->GetWindow(); }
    GameObject* Content(int32_t tab, int32_t item) const
    {
        return (*(*Menu()->GetTabButtons())[tab]->contentObjects)[item];
    }
    // The tab, then (when it is not the first, which the tab selects) the item.
    GameObject* Open(int32_t tab, int32_t item)
    {
        Driver().Tap((*Menu()->GetTabButtons())[tab]->get_gameObject());
        if (item != 0)
            Driver().Tap(Window()->GetItemButton(item)->get_gameObject());
        Driver().Frames(2);
        return Content(tab, item);
    }
    static GameObject* Child(GameObject* content, const char* path)
    {
        VantoEngine::Transform* found = content->get_transform()->Find(scriptrt::StringNew(path));
        return found != nullptr ? found->get_gameObject() : nullptr;
    }
    static std::vector<std::string> ListedNames(const ProvinceListPanel* panel)
    {
        std::vector<std::string> names;
        for (int32_t i = 0; i < panel->GetProvinceItems()->Count(); ++i)
        {
            Game::ProvinceListItem* item = (*panel->GetProvinceItems())[i];
            if (item->get_gameObject()->get_activeSelf())
                names.push_back(Utf8(item->provinceNameText->get_text()));
        }
        return names;
    }

    Game::MapCameraController* m_Camera = nullptr;
    Game::Nation* m_Player = nullptr;
};

TEST_F(CategoryContentTest, TheProvincesItemCountsThePlayersProvincesAndItsCheckBoxListsThem)
{
    GameObject* content = Open(kNationTab, kProvincesItem);
    ASSERT_TRUE(content->get_activeInHierarchy());
    auto* panel = Child(content, "Provinces")->GetComponent<ProvinceListPanel>();
    EXPECT_EQ("3", Utf8(panel->provinceCountText->get_text()));
    EXPECT_TRUE(ListedNames(panel).empty());

    Driver().Tap(Child(content, "List"));
    Driver().Frames(2);
    EXPECT_EQ((std::vector<std::string>{"Aster", "Brill", "Corve"}), ListedNames(panel));

    Driver().Tap((*panel->GetProvinceItems())[1]->get_gameObject());
    ASSERT_TRUE(m_Camera->IsGliding());
    EXPECT_FLOAT_EQ(m_Player->GetProvinces()[1]->GetView()->GetAnchorPosition().x, m_Camera->GetDestination().x);
}

TEST_F(CategoryContentTest, ShownAgainTheProvincesItemCountsAProvinceGainedMeanwhile)
{
    Open(kNationTab, kProvincesItem);
    Driver().Tap((*Menu()->GetTabButtons())[kNationTab]->get_gameObject());
    AddProvince(m_Player, "Dunmere");
    GameObject* content = Open(kNationTab, kProvincesItem);
    EXPECT_EQ("4", Utf8(Child(content, "Provinces")->GetComponent<ProvinceListPanel>()->provinceCountText->get_text()));
}

TEST_F(CategoryContentTest, TheFrontsItemOpensTheWarEffortWindow)
{
    GameObject* content = Open(kWarTab, 0);
    ASSERT_TRUE(content->get_activeInHierarchy());
    Game::GameWindowBase* warEffort = Panels()->GetWarEffortWindow();
    ASSERT_FALSE(warEffort->IsShown());
    Driver().Tap(Child(content, "OpenWarEffort"));
    EXPECT_TRUE(warEffort->IsShown());
    // The category window it sits in hands over to it: no edge of it stands beside the war effort.
    EXPECT_FALSE(Menu()->GetWindow()->IsShown());
    EXPECT_FALSE(Menu()->GetWindow()->GetRoot()->get_activeInHierarchy()) << "nothing of the category window is drawn";
    // The HUD's own war-effort button, in no window, closes it again and leaves the HUD as it is.
    Driver().Tap("HudCanvas/WarEffort");
    EXPECT_FALSE(warEffort->IsShown());
    EXPECT_TRUE(Menu()->get_gameObject()->get_activeInHierarchy());
}
// While the map picks provinces the button keeps the click; otherwise the directory opens in the
// category window's place.
TEST_F(CategoryContentTest, TheRelationsItemOpensTheNationDirectoryUnlessTheMapPicksProvinces)
{
    Game::GameWindowBase* directory = Panels()->GetNationDirectoryWindow();
    ASSERT_NE(nullptr, directory);
    GameObject* content = Open(kDiplomacyTab, 0);
    ASSERT_TRUE(content->get_activeInHierarchy());
    Game::MapModeController* map = Game::MapModeController::New(nullptr);
    struct PlainModeAfter
    {
        Game::MapModeController* map;
        ~PlainModeAfter() { map->SetMode(Game::MapModeController::Political); }
    } restore{map};
    map->SetMode(Game::MapModeController::ProvincePick);
    Driver().Tap(Child(content, "OpenNationDirectory"));
    EXPECT_FALSE(directory->IsShown());
    EXPECT_TRUE(Menu()->GetWindow()->IsShown());
    map->SetMode(Game::MapModeController::Political);
    Driver().Tap(Child(content, "OpenNationDirectory"));
    EXPECT_TRUE(directory->IsShown());
    EXPECT_FALSE(Menu()->GetWindow()->IsShown());
}
} // namespace categorycontenttests
