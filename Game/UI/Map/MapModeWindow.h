#pragma once

// The HUD strip of six map-mode buttons: a tap sets its mode on the map-mode controller (which
// recolours the map) and marks its button, unless another screen holds the map in one of the locked
// modes. Three modes show a box for the selected province: mode 3 the relation between the player's
// nation and the focused one, mode 4 the province's rebellion risk, stability and the risk's change over
// the last day, mode 5 the player's kind-21 value toward the focused nation (its own value when the
// player's nation is focused). The controller's mode is the state; the buttons mirror it. Main thread
// only.

#include <array>
#include <cstdint>

#include "Game/UI/Foundation/GameWindowBase.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace VantoEngine::UI
{
class Text;
} // namespace VantoEngine::UI

namespace Game
{
class MapModeController;
class Nation;
class ModuleEntryList;
class ProvinceView;
class StateToggle;

// One button of the strip: the mode it sets and the toggle that shows whether it is the current one.
class MapModeButton : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(MapModeButton)
public:
    int32_t mode = 0;
    StateToggle* toggle = nullptr;

    static MapModeButton* New(int32_t mode, StateToggle* toggle);
};

class MapModeWindow : public GameWindowBase
{
    SCRIPTRT_MANAGED_CLASS(MapModeWindow)
public:
    // The modes other screens set (the peace-term picks, the nation and province picks, the province
    // release), which the strip must not override.
    static constexpr std::array<int32_t, 5> kLockedModes = {7, 8, 9, 10, 12};
    static constexpr int32_t kRelationMode = 3;
    static constexpr int32_t kProvinceMode = 4;
    static constexpr int32_t kEconomyMode = 5;

    // Scene data.
    scriptrt::List<MapModeButton*>* modeButtons = nullptr;
    VantoEngine::GameObject* relationInfo = nullptr;
    ModuleEntryList* relationPanel = nullptr;
    VantoEngine::UI::Text* relationLabel = nullptr;
    VantoEngine::GameObject* modeFiveInfo = nullptr;
    VantoEngine::GameObject* spareObject = nullptr; // configured, not used by the strip
    VantoEngine::GameObject* provinceInfo = nullptr;
    ModuleEntryList* provincePanel = nullptr;
    VantoEngine::UI::Text* provinceLabel = nullptr;
    VantoEngine::UI::Text* economyLabel = nullptr; // in modeFiveInfo
    // State.
    float percentFactor = 100.0f;
    scriptrt::String* numberFormat = nullptr;
    scriptrt::ManagedObject* storedReference = nullptr; // what StoreReference was last handed

    void Construct();

    void RegisterWithPanelManager() override;
    void OnStart() override;
    void OnDestroy() override;

    void ShowMode1() { SetMapMode(1); }
    void ShowMode2() { SetMapMode(2); }
    void ShowMode3() { SetMapMode(3); }
    void ShowMode4() { SetMapMode(4); }
    void ShowMode5() { SetMapMode(5); }
    void ShowMode6() { SetMapMode(6); }
    void RefreshMode();
    // Nothing while the current mode is locked (or without a game); else the mode, its button marked
    // and its box.
    void SetMapMode(int32_t mode);
    static bool IsModeSwitchAllowed(int32_t mode);
    void HighlightModeButton(int32_t mode);
    void OnProvinceClicked(ProvinceView* view);
    // The boxes of the mode for the selected province; nothing without one (or without its view).
    void ShowModeInfo(int32_t mode);
    // The texts of the current mode's box after a province tap; nothing without a focused nation.
    void UpdateInfo();
    // A widget's callback (sender, widget): the strip keeps the sender.
    void StoreReference(scriptrt::ManagedObject* sender, scriptrt::ManagedObject* widget);
    // The player's kind-21 value toward the focused nation (its own value for itself), unscaled.
    static float EconomyValue(Nation* player, Nation* focused);

private:
    // The world index's controller (the province views' too); none before a world exists.
    static MapModeController* Controller();
};
} // namespace Game
