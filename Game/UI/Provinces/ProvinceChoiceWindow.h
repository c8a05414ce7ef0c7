#pragma once

// The window in which the player picks one province on the map for a request between two nations. The
// kind (0, 1 or 2) decides which provinces may be chosen (the map-mode controller's pick rule), the map
// mode that colours them and the item request made on confirmation. While it is open the clock is
// stopped, the time bar's buttons are off and every province click goes to the window; closing puts the
// map mode found at opening back and lets the clock run again when it ran before. The ring's and the
// context menu's province kinds open it before their request (OpenForRequest). Main thread only.
// also called TargetSelectionWindow, ProvinceTargetWindow (modes 0, 1, 2 are the kinds)

#include <cstdint>

#include "Game/UI/Foundation/GameWindowBase.h"

namespace VantoEngine::UI
{
class Text;
} // namespace VantoEngine::UI

namespace Game
{
class GameSession;
class MapCameraController;
class MapModeController;
class Nation;
class Province;
class ProvinceView;

class ProvinceChoiceWindow : public GameWindowBase
{
    SCRIPTRT_MANAGED_CLASS(ProvinceChoiceWindow)
public:
    // The request each kind makes on confirmation.
    static constexpr int32_t kBorderRequestCode = 13;
    static constexpr int32_t kListedRequestCode = 29;
    static constexpr int32_t kCessionRequestCode = 31;
    static constexpr int32_t kNoAmount = -1;

    // Scene data.
    VantoEngine::GameObject* confirmButton = nullptr;
    VantoEngine::UI::Text* provinceText = nullptr;
    VantoEngine::UI::Text* titleText = nullptr;
    scriptrt::String* kind0TitleKey = nullptr;
    scriptrt::String* kind1TitleKey = nullptr;
    scriptrt::String* kind2TitleKey = nullptr;
    // State.
    Nation* firstNation = nullptr;
    Nation* secondNation = nullptr;
    Province* chosenProvince = nullptr;
    int32_t savedMapMode = 2;
    int32_t kind = 0;
    // Between an open and its close: a hide of the window that never opened changes nothing.
    bool open = false;

    void RegisterWithPanelManager() override;

    // A province of the second nation bordering the first that the first does not list (mode 8).
    void OpenKind0(Nation* first, Nation* second) { Open(0, first, second); }
    // A province of the second nation that the first lists (mode 8).
    void OpenKind1(Nation* first, Nation* second) { Open(1, first, second); }
    // A province of the first nation, not its capital, that the second lists (mode 12).
    void OpenKind2(Nation* first, Nation* second) { Open(2, first, second); }
    // The kind whose confirmation makes the request of the code (13, 29, 31); -1 for a request that
    // needs no province picked first.
    static int32_t KindForRequest(int32_t requestCode);
    // The registered window opened for the request of the actor toward the target; false, with
    // nothing opened, for a request that needs no province or without a registered window.
    static bool OpenForRequest(int32_t requestCode, Nation* actor, Nation* target);

    // A click on the chosen province clears the choice; a click on another candidate chooses it, on
    // anything else clears it. The button flag is not read.
    void OnProvinceClicked(ProvinceView* view, bool rightButton);
    void UpdateConfirmButton();
    // The confirm button: the kind's request for the two nations (the registry takes the province from
    // the map camera's selection, which the click made), then the window hides. Nothing without a choice.
    void Confirm();
    // Whenever the window hides: the nations and the choice forgotten, the map mode found at opening
    // back, the clicks no longer heard, the clock and the time bar as they were.
    void Close();
    void OnHiding() override;

    Nation* GetFirstNation() const { return firstNation; }
    Nation* GetSecondNation() const { return secondNation; }
    Province* GetChosenProvince() const { return chosenProvince; }
    int32_t GetKind() const { return kind; }

    static GameSession* GetSession();
    static MapModeController* GetMapModeController();
    static MapCameraController* GetCamera();
    // The map mode each kind colours the map in.
    static int32_t MapModeOf(int32_t kind);

private:
    void Open(int32_t openedKind, Nation* first, Nation* second);
    // The kind's pick rule for the pair with the clicked province (or none): it recolours the map and
    // gives the province when it may be chosen.
    Province* RunRule(Province* clicked);
};
} // namespace Game
