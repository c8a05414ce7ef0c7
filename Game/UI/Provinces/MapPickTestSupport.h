#pragma once

// What the tests of the windows that pick on the map share: the built map with the HUD over it, the
// clock with a pause and two speeds, the session's item registry, two nations splitting the grid (the
// actor the four western columns, the other the four eastern ones) and clicks on provinces through
// the screen driver.

#include <array>
#include <string>

#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Rules/Items/ItemRegistry.h"
#include "Game/Rules/Map/MapModeController.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/StateToggle.h"
#include "Game/UI/Hud/TimeControlBar.h"
#include "Game/UI/Map/MapViewTestSupport.h"
#include "UILibrary/Controls/Button.h"

namespace mappicktestsupport
{
class MapPickTest : public mapviewtestsupport::MapViewTest
{
protected:
    static constexpr int kSplitColumn = 4;

    // The map and HUD, the clock running at speed 1, the camera over the map's centre.
    void StartMap()
    {
        BuildMap(false, false, true);
        Game::GameClock* clock = m_Session->GetClock();
        clock->speeds = scriptrt::List<Game::SpeedEntry*>::New();
        for (const char* name : {"Paused", "Normal", "Fast"})
            clock->speeds->Add(Game::SpeedEntry::New(name, 1.0f));
        clock->SetSpeed(1);
        m_Session->SetItemRegistry(
            Keep(VantoEngine::GameObject::New(scriptrt::StringNew("Items")))->AddComponent<Game::ItemRegistry>());
        m_Actor = OwningNation("Actor", 0, kSplitColumn);
        m_Other = OwningNation("Other", kSplitColumn, kColumns);
        LookAt({0.0f, 0.0f, 0.0f});
    }

    // A nation with a definition that holds the columns [from, to) of every row.
    Game::Nation* OwningNation(const char* name, int from, int to)
    {
        Game::Nation* nation = Nation(name);
        nation->SetDefinition(Game::NationDefinition::New());
        for (int row = 0; row < kRows; ++row)
            for (int column = from; column < to; ++column)
            {
                Game::ProvinceView* view = View(row, column);
                view->GetProvince()->SetOwner(nation);
                nation->AddProvince(view->GetProvince());
                nation->GetProvinceViews().push_back(view);
            }
        return nation;
    }

    static void Claim(Game::Nation* nation, int row, int column)
    {
        nation->GetDefinition()->claimKeys->Add(
            Game::ProvinceKeyEntry::New(scriptrt::StringNew(Key(row, column).c_str())));
    }

    // Down and up over the province's anchor, a frame each, then a frame for the window's answer.
    void ClickProvince(int row, int column)
    {
        const VantoEngine::Vector2 point = ScreenPoint(View(row, column)->GetAnchorPosition());
        m_Driver->PressAt(point);
        m_Driver->Frame();
        m_Driver->ReleaseAt(point);
        m_Driver->Frame();
    }

    // The time bar's speed buttons react (the pause one stands for the three).
    static bool TimeButtonsEnabled()
    {
        Game::TimeControlBar* bar = Game::TimeControlBar::GetInstance();
        return bar != nullptr && bar->pauseToggle->GetButton()->get_enabled();
    }

    static VantoEngine::GameObject* Child(VantoEngine::Component* window, const char* path)
    {
        VantoEngine::Transform* found = window->get_transform()->Find(scriptrt::StringNew(path));
        return found != nullptr ? found->get_gameObject() : nullptr;
    }

    Game::MapModeController* Modes() const { return Game::MapModeController::GetCurrent(); }
    Game::GameClock* Clock() const { return m_Session->GetClock(); }
    Game::PanelManager* Panels() const { return m_Hud.panels; }
    static VantoEngine::Color BaseOf(Game::ProvinceView* view) { return view->GetBaseColor(); }
    static std::array<float, 3> Rgb(VantoEngine::Color colour) { return {colour.r, colour.g, colour.b}; }

    Game::Nation* m_Actor = nullptr;
    Game::Nation* m_Other = nullptr;
};
} // namespace mappicktestsupport
