#pragma once

// The HUD's row of category tabs and the one content window they share: a tab's click opens the window
// on the tab's items (the open tab's click closes it), a link of the screen-link registry opens a given
// tab and item, a tap on a foreign nation's province switches the open window to the default tab (a tap on
// the player's own or on no nation after it goes back to the tab open before), and a
// guide's page may raise the markers of a tab. Built once on wake from scene data; buttons and content
// objects live as long as the menu. Main thread only.

#include <cstdint>

#include "Game/UI/Foundation/GameWindowBase.h"

namespace Game
{
class CategoryEntry;
class CategoryTabButton;
class CategoryWindow;
class HintMarker;
class MapCameraController;
class Nation;
class ProvinceView;
class TutorialManager;

class CategoryMenu : public GameWindowBase
{
    SCRIPTRT_MANAGED_CLASS(CategoryMenu)
public:
    // Scene data.
    CategoryWindow* windowTemplate = nullptr;
    CategoryTabButton* tabButtonTemplate = nullptr;
    VantoEngine::Transform* tabButtonParent = nullptr;
    scriptrt::List<CategoryEntry*>* entries = nullptr;

    void Construct();
    void Wake() override;
    void OnDestroy() override;
    // The window put behind its siblings under the menu's parent, no tab selected; the map camera's taps
    // listened to if the camera woke after the menu (run at start).
    void OnStart() override;
    void ResetWindow();
    // No tab selected, and the tabs lit so.
    void ForgetSelectedTab();
    // The open tab with `toggle` closes the window; any other tab opens it on that tab.
    void SelectTab(CategoryTabButton* tab, bool toggle);
    void CloseWindow();
    CategoryEntry* GetEntry(int32_t index) const;
    void OnProvinceClicked(ProvinceView* view);
    void ShowMarkers();
    void HideMarkers();

    CategoryWindow* GetWindow() const { return window; }
    CategoryTabButton* GetSelectedTab() const { return selectedTab; }
    CategoryTabButton* GetDefaultTab() const { return defaultTab; }
    Nation* GetClickedNation() const { return clickedNation; }
    scriptrt::List<CategoryTabButton*>* GetTabButtons() const { return tabButtons; }

private:
    void RefreshTabs();
    void ListenToCamera();

    CategoryWindow* window = nullptr;
    scriptrt::List<CategoryTabButton*>* tabButtons = nullptr;
    Nation* clickedNation = nullptr;
    Nation* lastFocus = nullptr; // the owner of the province of the last click the open window took
    // The tab open before a foreign nation's province switched the window to the default tab; the
    // player's own nation, or no nation, clicked after brings it back.
    CategoryTabButton* rememberedTab = nullptr;
    CategoryTabButton* defaultTab = nullptr;
    CategoryTabButton* selectedTab = nullptr;
    scriptrt::TypedArray<HintMarker*>* hintMarkers = nullptr;
    HintMarker* raisedMenuMarker = nullptr;
    HintMarker* raisedWindowMarker = nullptr;
    TutorialManager* manager = nullptr;    // the manager subscribed to
    MapCameraController* camera = nullptr; // the map camera whose clicks are listened to
};
} // namespace Game
