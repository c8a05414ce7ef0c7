#pragma once

// The peace talks over one side's negotiation record of a war: both nations (name, flag, the value of
// their kind-5 module), the war's balance seen from the record's side as a coloured bar and a number,
// the total cost of the chosen terms and three tabs, one per page (white peace, demands, offers). The
// player edits and proposes the record of the player's side, or reads the other side's proposal and
// accepts or rejects it; a received proposal cannot be edited. Every change is one call on the record.
// While shown it keeps the shared modal backdrop open and the clock stopped (the backdrop holds the time
// bar off: time running behind the talks could not be stopped); opened from the war window it returns
// there when the player walks away from the talks, and it closes when its war ends. It holds its panel
// registry slot. Main thread only.

#include <cstdint>

#include "Game/UI/Foundation/GameWindowBase.h"
#include "ScriptingAPI/Math/Color.h"

namespace VantoEngine
{
class RectTransform;
namespace UI
{
class Button;
class Graphic;
class Image;
class Slider;
class Text;
} // namespace UI
} // namespace VantoEngine

namespace Game
{
class PeaceOfferKindTab;
class TooltipText;
class War;
class WarManager;
class WarSideRecord;

class PeaceWindow : public GameWindowBase
{
    SCRIPTRT_MANAGED_CLASS(PeaceWindow)
public:
    // The war's balance runs from -limit to +limit.
    static constexpr int32_t kBalanceLimit = 100;
    // Below this balance seen from the player's side, a received proposal must be accepted.
    static constexpr int32_t kForcedAcceptBelow = -99;
    static constexpr const char* kPercentFormat = "{0}%";

    // Scene data.
    PeaceOfferKindTab* firstTab = nullptr;
    PeaceOfferKindTab* secondTab = nullptr;
    PeaceOfferKindTab* thirdTab = nullptr;
    VantoEngine::UI::Text* ownerNameLabel = nullptr;
    VantoEngine::UI::Image* ownerFlagImage = nullptr;
    VantoEngine::UI::Text* ownerValueLabel = nullptr;
    VantoEngine::UI::Text* opponentNameLabel = nullptr;
    VantoEngine::UI::Image* opponentFlagImage = nullptr;
    VantoEngine::UI::Text* opponentValueLabel = nullptr;
    VantoEngine::UI::Slider* balanceBar = nullptr;
    VantoEngine::UI::Graphic* balanceGraphic = nullptr;
    VantoEngine::UI::Text* balanceLabel = nullptr;
    VantoEngine::UI::Text* costLabel = nullptr;
    VantoEngine::UI::Text* titleLabel = nullptr;
    VantoEngine::UI::Text* subtitleLabel = nullptr;
    VantoEngine::GameObject* waitingObject = nullptr;
    VantoEngine::UI::Button* confirmButton = nullptr;
    VantoEngine::UI::Button* rejectButton = nullptr;
    TooltipText* confirmTooltip = nullptr;
    // The panel is sized to the selected tab's content: its parts above the content keep to its top, the
    // buttons to its foot, and its height is the rest of it (chromeHeight) and the content's, which is the
    // tab's shown totals lines (totalsLine each) or its shown term rows (termRowStep each), whichever is
    // taller, never less than minContentHeight nor more than maxContentHeight.
    VantoEngine::RectTransform* panel = nullptr;
    float chromeHeight = 0.0f;
    float totalsLine = 0.0f;
    float termRowStep = 0.0f;
    float minContentHeight = 0.0f;
    float maxContentHeight = 0.0f;
    // The balance graphic runs from the first colour at -limit to the second at +limit.
    VantoEngine::Color balanceLowColour{1.0f, 0.0f, 0.0f, 1.0f};
    VantoEngine::Color balanceHighColour{0.0f, 1.0f, 0.0f, 1.0f};
    // State.
    scriptrt::String* cooldownFormat = nullptr;
    scriptrt::List<PeaceOfferKindTab*>* tabs = nullptr;
    WarSideRecord* negotiation = nullptr;
    bool viewingProposal = false;
    bool canConfirm = true;
    bool warWindowWasShown = false;
    // The war window was put away for these talks just before they open (it hides at once).
    bool warWindowPutAway = false;
    // Whose war ends is followed while shown: talks over a war that is over close.
    WarManager* boundWars = nullptr;

    void Construct();
    void RegisterWithPanelManager() override;
    void OnStart() override;
    void OnShowing() override;
    void OnHiding() override;
    void OnDestroy() override;
    void RefreshContent() override;
    // The panel's height set from the selected tab's shown content (nothing without a panel).
    void FitToContent();

    // The registry's peace window, or null.
    static PeaceWindow* Find();

    int32_t GetPage() const;
    void SetPage(int32_t page);
    WarSideRecord* GetNegotiation() const { return negotiation; }
    bool IsViewingProposal() const { return viewingProposal; }
    // The talks on the player's side's record, and the other side's proposal to the player.
    void ShowOwnNegotiation(WarSideRecord* record);
    void ShowProposal(WarSideRecord* record);
    // The tabs' road to a page: nothing on a received proposal unless forced; an unforced switch while
    // editing clears the chosen terms and provinces.
    void SelectPage(int32_t page, bool force);
    void OnConfirmClicked();
    void OnRejectClicked();
    void SetWarWindowPutAway(bool value) { warWindowPutAway = value; }

    // The bar's share for a balance: (balance + limit) / (2 limit).
    static float BalanceRatio(float balance);
    VantoEngine::Color BalanceColour(float ratio) const;
    // The bar, the number and the colour of a balance seen from the record's side.
    void ShowBalance(float balance);
    // The player must accept a received proposal: the war's front is in a stalemate or the player's side
    // is below -99. A war without a front never forces.
    bool MustAccept();
    void OnWarEnded(War* war);

private:
    void Open(WarSideRecord* record, bool proposal);
    void RefreshDisplay();
    void RefreshBalance();
    void FollowWarEnds(bool on);
    void ShowNation(Nation* nation, VantoEngine::UI::Text* nameLabel, VantoEngine::UI::Image* flagImage,
                    VantoEngine::UI::Text* valueLabel);
};
} // namespace Game
