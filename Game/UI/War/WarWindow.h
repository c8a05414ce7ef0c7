#pragma once

// The war window over one front: both sides' names and flags (a bloc member's side is shown by its
// leader), the balance as a bar and a signed number, the two sides' deployment panels, one order panel
// per side showing the operation it runs, the button to the player's side's front actions, the peace
// button with the days until both sides may negotiate, and the player's war-module status when the
// player leads the first side. Locked while a window in front of it decides (the deployment panels are
// then read-only and their amount windows closed); busy while an operation's outcome popup is up. While
// locked, busy or with the front action window open its buttons do nothing. While it shows, the war
// music plays instead of the normal music. It holds its panel registry slot.

#include <cstdint>

#include "Game/UI/Foundation/GameWindowBase.h"
#include "ScriptingAPI/Math/Color.h"

namespace VantoEngine
{
class RectTransform;
class Sprite;
namespace UI
{
class Button;
class Graphic;
class Image;
class Slider;
} // namespace UI
} // namespace VantoEngine

namespace Game
{
class FrontActionWindow;
class GameButton;
class FrontOrderPanel;
class FrontSide;
class LineTooltip;
class Nation;
class TooltipPanel;
class TooltipText;
class UnitDeploymentPanel;
class War;
class WarFront;
class WarManager;
class WarPairTooltip;
class WarOperation;

// A key and a count, one line of a count tooltip.
struct CountLine
{
    const char* key = nullptr;
    int32_t count = 0;
};

class WarWindow : public GameWindowBase
{
    SCRIPTRT_MANAGED_CLASS(WarWindow)
public:
    // Scene data.
    VantoEngine::UI::Text* titleLabel = nullptr;
    VantoEngine::UI::Text* firstNameLabel = nullptr;
    VantoEngine::UI::Image* firstFlagImage = nullptr;
    VantoEngine::UI::Text* secondNameLabel = nullptr;
    VantoEngine::UI::Image* secondFlagImage = nullptr;
    VantoEngine::UI::Slider* balanceBar = nullptr;
    VantoEngine::UI::Text* balanceLabel = nullptr;
    // The line beside the balance while the front stands in its stalemate.
    VantoEngine::GameObject* stalemateObject = nullptr;
    // The balance bar's tooltip: what stands between the two sides' controllers.
    WarPairTooltip* pairTooltip = nullptr;
    VantoEngine::UI::Image* firstFlagImage2 = nullptr;
    VantoEngine::UI::Image* secondFlagImage2 = nullptr;
    VantoEngine::GameObject* moduleStatusObject = nullptr;
    VantoEngine::UI::Graphic* moduleStatusGraphic = nullptr;
    TooltipText* moduleStatusTooltip = nullptr;
    VantoEngine::Color moduleReadyColour{1.0f, 1.0f, 1.0f, 1.0f};
    VantoEngine::Color moduleWaitingColour{0.5f, 0.5f, 0.5f, 1.0f};
    // The text keys of the module status's tooltip: ready, resting ({0}: the days left), busy.
    scriptrt::String* moduleReadyKey = nullptr;
    scriptrt::String* moduleCooldownKey = nullptr;
    scriptrt::String* moduleBusyKey = nullptr;
    VantoEngine::GameObject* playerActionsObject = nullptr;
    VantoEngine::GameObject* peaceButtonObject = nullptr;
    VantoEngine::UI::Button* peaceButton = nullptr;
    VantoEngine::GameObject* peaceCooldownObject = nullptr;
    TooltipText* peaceTooltip = nullptr;
    // Refuses the peace click while the map picks provinces.
    GameButton* interactionGuard = nullptr;
    VantoEngine::UI::Slider* progressBar = nullptr;
    VantoEngine::UI::Text* progressDaysLabel = nullptr;
    UnitDeploymentPanel* firstDeploymentPanel = nullptr;
    UnitDeploymentPanel* secondDeploymentPanel = nullptr;
    FrontOrderPanel* firstOrderPanel = nullptr;
    FrontOrderPanel* secondOrderPanel = nullptr;
    // Per side, at its order panel: the button that picks an operation for a side the player acts for
    // and that runs none, the frame round a running operation of such a side, and the note that a side
    // the player does not act for runs none.
    VantoEngine::GameObject* firstSelectObject = nullptr;
    VantoEngine::GameObject* firstActionObject = nullptr;
    VantoEngine::GameObject* firstExtraObject = nullptr;
    VantoEngine::GameObject* secondSelectObject = nullptr;
    VantoEngine::GameObject* secondActionObject = nullptr;
    VantoEngine::GameObject* secondExtraObject = nullptr;
    // Shown while the war involves the player and the player's nation has completed items.
    VantoEngine::GameObject* playerItemsObject = nullptr;
    FrontActionWindow* actionWindow = nullptr; // also called the record window
    // The action window's panel and how far right of its place it stands in a scenario without help.
    VantoEngine::RectTransform* recordPanel = nullptr;
    float recordWindowOffsetX = 0.0f;
    // State.
    float recordPanelShift = 0.0f; // the part of the offset the panel has been moved by
    WarFront* link = nullptr;      // also called NationBoundLink
    bool locked = false;
    bool busy = false;
    // Set up for a link and not refreshed since: a second request before the refresh sets nothing up.
    bool setUpPending = false;
    // The root's parts put away while the war effort lies over the window (none: not covered).
    scriptrt::List<VantoEngine::GameObject*>* coveredParts = nullptr;
    // The manager whose war ends are followed while shown: the window over a war that ends hides at once,
    // also while its actions hold the clock (no day step would refresh it).
    WarManager* boundWars = nullptr;

    // The panel registry's war window, or null when there is none (or it is gone); the shown one only
    // when `shownOnly`.
    static WarWindow* Find(bool shownOnly);

    void RegisterWithPanelManager() override;
    void RefreshContent() override;
    // The war music while it shows, the normal music again once it hides.
    void OnShowing() override;
    void OnHiding() override;
    void OnDestroy() override;
    void OnWarEnded(War* war);
    // The developer keys while enabled and shown, on release: 3 and 4 move the front's balance by 10
    // either way; 1 and 2 end the first order panel's order lost by the first or the second side, q
    // and w the second panel's.
    void Update();

    // Shows the window over the front, setting it up again only for another front or a hidden window;
    // places the action window's panel for the scenario in either case.
    void ShowLink(WarFront* front);
    // The action window's panel by the offset in a scenario without help, at its place otherwise.
    void PlaceRecordWindow();
    // The war effort and the war window fill the same middle of the screen: while the effort is open, the
    // shown window's parts are put away (it stays shown on its front, also one shown meanwhile), and they
    // come back when the effort goes.
    void SetCovered(bool covered);
    bool IsCovered() const { return coveredParts != nullptr; }
    // Sets the window up over the front and shows it (nothing for an ended front, or without the front
    // or either controller).
    void SetLink(WarFront* front);
    WarFront* GetLink() const { return link; }
    bool IsLocked() const { return locked; }
    void SetLocked(bool value);
    bool IsBusy() const { return busy; }
    void SetBusy(bool value) { busy = value; }
    // The buttons act: not locked, not busy and the front action window not open in front of it.
    bool CanAct() const;
    // Hides both deployment panels' amount windows.
    void HideInfoPanels();
    // Hides unless it cannot act.
    void CloseIfAllowed();
    // The front action window for the player's side of the shown front.
    void OpenActions();
    // The peace talks on the player's own negotiation, when both sides may propose.
    void OnPeaceClicked();
    // The war module's window of the panel registry.
    void OpenWarModuleWindow();
    void FocusFirstSide();
    void FocusSecondSide();
    // A side's order panel tapped: the front action window for a side the player acts for that runs no
    // operation, then the side's panel shown again.
    void OnFirstSideClicked();
    void OnSecondSideClicked();
    // The player acts for the side: its controller is the player's nation, or a spawned nation whose side
    // the player watches (the side's action is on).
    static bool CanControl(const FrontSide* side);
    // The side's running operation, or none after opening the front action window for it.
    WarOperation* GetOrOpenOperation(FrontSide* side);
    // Each side's order panel with its select, action and extra objects, first side then second.
    void UpdateSidePanels();
    // The side's panel shows its order. With an order, the action object shows when the player acts for
    // the side; without one, the select object when the player acts for it, the extra object otherwise.
    static void UpdateSidePanel(WarOperation* order, FrontOrderPanel* panel, VantoEngine::GameObject* select,
                                VantoEngine::GameObject* extra, VantoEngine::GameObject* action, const FrontSide* side);
    // The items of the nation's item module that are completed.
    static int32_t CountAttachedItems(const Nation* nation);

    // The name and flags of the side's controller, or its bloc's leader in its place (a campaign's rebels
    // by the campaign's name and first province); hides the window and is false for a nation gone.
    bool ShowSide(Nation* nation, VantoEngine::UI::Text* nameLabel, VantoEngine::UI::Image* flagImage,
                  VantoEngine::UI::Image* flagImage2);
    // Hides the window over an ended front; true when it did.
    bool CloseIfEnded(const WarFront* front);
    void UpdatePeaceButton();
    void UpdateWarModuleStatus();
    // The tooltip lines of a pair of nations: at peace, or at war with the balance of their front seen
    // from the first.
    void DescribePair(TooltipPanel* panel, WarManager* wars, const Nation* first, const Nation* second) const;
    // The front's balance (−100..100) as the bar's 0..1.
    static float BalanceRatio(int32_t balance);
    // Whether the war is a secession's or a rebellion's: no peace button, no module status, no actions.
    static bool IsFlagged(const War* war);
    // One line per entry: the key's text and the count, signed when positive.
    static void AddCountLines(LineTooltip* tooltip, const CountLine* entries, int32_t count);

    // The panel shows the order (active only with one and when shown).
    static void SetPanelOrder(FrontOrderPanel* panel, WarOperation* order, bool show);

private:
    static void FocusCapital(const FrontSide* side);
    void OnSideClicked(FrontSide* side, FrontOrderPanel* panel);
    // The war music (or the normal music again) through the session's settings, once per switch.
    void SwitchMusic(bool war);

    bool warMusicPlays = false;
};
} // namespace Game
