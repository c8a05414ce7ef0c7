#pragma once

// The war window over one front: the two sides' deployment panels, one order panel per side showing
// the operation it runs, and the button to the player's side's front actions. Locked while a window
// in front of it decides (the deployment panels are then read-only and their amount windows closed);
// busy while an operation's outcome popup is up. It holds its panel registry slot.

#include "Game/UI/Foundation/GameWindowBase.h"

namespace Game
{
class FrontActionWindow;
class FrontOrderPanel;
class UnitDeploymentPanel;
class WarFront;
class WarOperation;

class WarWindow : public GameWindowBase
{
    SCRIPTRT_MANAGED_CLASS(WarWindow)
public:
    // Scene data.
    UnitDeploymentPanel* firstDeploymentPanel = nullptr;
    UnitDeploymentPanel* secondDeploymentPanel = nullptr;
    FrontOrderPanel* firstOrderPanel = nullptr;
    FrontOrderPanel* secondOrderPanel = nullptr;
    FrontActionWindow* actionWindow = nullptr;
    // State.
    WarFront* link = nullptr; // also called NationBoundLink
    bool locked = false;
    bool busy = false;

    // The panel registry's war window, or null when there is none (or it is gone); the shown one only
    // when `shownOnly`.
    static WarWindow* Find(bool shownOnly);

    void RegisterWithPanelManager() override;
    void RefreshContent() override;

    // Shows the window over the front: both deployment panels and both order panels follow it.
    void ShowFront(WarFront* front);
    WarFront* GetLink() const { return link; }
    bool IsLocked() const { return locked; }
    void SetLocked(bool value);
    bool IsBusy() const { return busy; }
    void SetBusy(bool value) { busy = value; }
    void HideAmountWindows();
    // Hides unless locked, busy or the front action window is open in front of it.
    void CloseIfAllowed();
    // The front action window for the player's side of the shown front.
    void OpenActions();

    // The panel shows the order (active only with one and when shown).
    static void SetPanelOrder(FrontOrderPanel* panel, WarOperation* order, bool show);
};
} // namespace Game
