/*
 * Runs the peace window over one WarSideRecord, for the player's own talks or for a proposal by
 * the enemy. The record holds the page, the terms and the proposal state, while the window keeps
 * which of the two it is showing. Both ways in go through Open, which selects the record's page
 * before the window shows. Showing raises the backdrop, holds the clock and follows the war's end,
 * and hiding undoes all three. The confirm and reject buttons then act on the record.
 */
#include "Game/UI/Peace/PeaceWindow.h"

#include <cmath>

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Diplomacy/Wars/Actions/WarActionFacts.h"
#include "Game/Diplomacy/Wars/War.h"
#include "Game/Diplomacy/Wars/WarFront.h"
#include "Game/Diplomacy/Wars/WarManager.h"
#include "Game/Diplomacy/Wars/WarSideRecord.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Nations/NationName.h"
#include "Game/UI/Foundation/ModalBackdrop.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/PickWindowClock.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Foundation/TooltipText.h"
#include "Game/UI/Foundation/WarEndFollower.h"
#include "Game/UI/Peace/PeaceOfferKindTab.h"
#include "Game/UI/Peace/PeaceTotals.h"
#include "Game/UI/Peace/ProvincePickWindow.h"
#include "Game/UI/War/WarWindow.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Controls/Slider.h"
#include "UILibrary/Graphics/Graphic.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
constexpr VantoEngine::Color kPeaceEnabledColour{1.0f, 1.0f, 1.0f, 1.0f};
constexpr VantoEngine::Color kPeaceDisabledColour{0.5f, 0.5f, 0.5f, 1.0f};

void PeaceSetText(VantoEngine::UI::Text* label, scriptrt::String* text)
{
    if (VantoEngine::IsAlive(label))
        label->set_text(text);
}

void PeaceSetButton(VantoEngine::UI::Button* button, bool enabled)
{
    if (!VantoEngine::IsAlive(button))
        return;
    button->set_interactable(enabled);
    // The grey is set on the graphic itself, so each call has to write one of the two colours;
    // enabling a button again restores white.
    if (VantoEngine::UI::Graphic* graphic = button->get_targetGraphic(); VantoEngine::IsAlive(graphic))
        graphic->set_color(enabled ? kPeaceEnabledColour : kPeaceDisabledColour);
}

// A destroyed backdrop comes back as null, so callers need only a plain null test.
ModalBackdrop* PeaceBackdrop()
{
    PanelManager* panels = PanelManager::GetInstance();
    ModalBackdrop* backdrop = VantoEngine::IsAlive(panels) ? panels->GetModalBackdrop() : nullptr;
    return VantoEngine::IsAlive(backdrop) ? backdrop : nullptr;
}

void PeaceWarEnded(scriptrt::ManagedObject* listener, War* war)
{
    // The cast is unchecked. It holds because FollowWarEnds registers this function together with
    // the window itself as the listener.
    static_cast<PeaceWindow*>(listener)->OnWarEnded(war);
}

// "-40%": the integer text of the value in the percent format.
scriptrt::String* PeacePercent(float value)
{
    // Halves round away from zero: -39.6 gives -40 and 2.5 gives 3. The cast fixes the width,
    // since long differs between platforms.
    const auto number = std::to_string(static_cast<int64_t>(std::lround(value)));
    return ScreenText::Fill(PeaceWindow::kPercentFormat, ScreenText::Utf16(number));
}
} // namespace

void PeaceWindow::Construct()
{
    tabs = scriptrt::List<PeaceOfferKindTab*>::New();
    // Stands until the first refresh of a tab gives its own answer.
    canConfirm = true;
}

// Null when the panel manager or the window is missing or destroyed, or when the registered object
// is of another type.
PeaceWindow* PeaceWindow::Find()
{
    PanelManager* panels = PanelManager::GetInstance();
    auto* window = VantoEngine::IsAlive(panels) ? dynamic_cast<PeaceWindow*>(panels->GetPeaceWindow()) : nullptr;
    return VantoEngine::IsAlive(window) ? window : nullptr;
}

void PeaceWindow::RegisterWithPanelManager()
{
    Checked::Ref(PanelManager::GetInstance(), "the panel manager").SetPeaceWindow(this);
}

void PeaceWindow::OnStart()
{
    // Cleared first, so that the list holds each tab once, in the order of the fields; a tab the
    // scene leaves out is skipped.
    tabs->Clear();
    for (PeaceOfferKindTab* tab : {firstTab, secondTab, thirdTab})
    {
        if (!VantoEngine::IsAlive(tab))
            continue;
        tabs->Add(tab);
        tab->SetWindow(this);
    }
    // Not forced, so a proposal opened before this keeps its page. Without a negotiation no page
    // is stored, and the tabs are compared with page 0.
    SelectPage(WarSideRecord::kOpponentGives, false);
    cooldownFormat = TextTable::LookUp(Keys::kPeaceCooldownKey);
}

int32_t PeaceWindow::GetPage() const
{
    // The page lives in the negotiation and not in the window, so talks opened again come back on
    // the page they were left on.
    return negotiation != nullptr ? negotiation->GetState() : 0;
}

void PeaceWindow::SetPage(int32_t page)
{
    if (negotiation != nullptr)
        negotiation->SetState(page);
}

void PeaceWindow::ShowOwnNegotiation(WarSideRecord* record)
{
    Open(record, false);
}

void PeaceWindow::ShowProposal(WarSideRecord* record)
{
    Open(record, true);
}

void PeaceWindow::Open(WarSideRecord* record, bool proposal)
{
    // Stored even when null: the window then has no negotiation and is not shown, and its other
    // methods must check for that.
    negotiation = record;
    if (record == nullptr)
        return;
    // Done before anything is drawn, so that the names, counts and worth are read from a list
    // already cleared of provinces that can no longer change hands.
    record->DropUnavailableProvinces();
    // Set before SelectPage, which reads it to decide whether the page may change.
    viewingProposal = proposal;
    PeaceSetText(titleLabel, TextTable::LookUp(proposal ? Keys::kPeaceProposalTitleKey : Keys::kPeaceOwnTitleKey));
    PeaceSetText(subtitleLabel,
                 TextTable::LookUp(proposal ? Keys::kPeaceProposalSubtitleKey : Keys::kPeaceOwnSubtitleKey));
    // Forced, because an unforced call would return at once for a proposal and would clear the
    // terms of the player's own talks.
    SelectPage(record->GetState(), true);
    Show();
}

void PeaceWindow::SelectPage(int32_t page, bool force)
{
    // The page of an enemy proposal is fixed: only Open, with force, may select it.
    if (viewingProposal && !force)
        return;
    SetPage(page);
    // Turning to a page by hand drops the terms picked so far, also when it is the page already
    // shown. Once the proposal is out of editing, its terms stay.
    if (!force && negotiation != nullptr && negotiation->GetProposalState() == WarSideRecord::kEditing)
        negotiation->ClearTerms();
    // Read back instead of using the argument: without a negotiation the page was not stored and
    // this gives 0.
    const int32_t shown = GetPage();
    for (int32_t i = 0; i < tabs->Count(); ++i)
        if (PeaceOfferKindTab* tab = (*tabs)[i]; VantoEngine::IsAlive(tab))
            tab->SetSelected(tab->GetPage() == shown);
    RefreshItems();
}

void PeaceWindow::RefreshContent()
{
    if (negotiation == nullptr)
        return;
    RefreshDisplay();
    for (int32_t i = 0; i < tabs->Count(); ++i)
    {
        PeaceOfferKindTab* tab = (*tabs)[i];
        // Only the tab of the negotiation's page is refreshed, and the search ends with it; the
        // others wait until they are selected.
        if (!VantoEngine::IsAlive(tab) || tab->GetPage() != negotiation->GetState())
            continue;
        tab->Refresh(negotiation);
        canConfirm = tab->CanConfirm();
        break;
    }
    // Comes last, because the tab's refresh can change which rows and totals are active, and the
    // height is counted from them.
    FitToContent();
}

namespace
{
int32_t CountActiveChildren(VantoEngine::Transform* parent)
{
    int32_t count = 0;
    for (int32_t i = 0; VantoEngine::IsAlive(parent) && i < parent->get_childCount(); ++i)
        if (parent->GetChild(i)->get_gameObject()->get_activeSelf())
            ++count;
    return count;
}
} // namespace

// Sets the panel's height to the fixed part plus the taller of the selected tab's two columns.
// With totalsLine 28 and termRowStep 52, four totals need 112 and three rows need 156, so the
// content is 156; a chromeHeight of 400 then makes the panel 556 high.
void PeaceWindow::FitToContent()
{
    if (!VantoEngine::IsAlive(panel) || tabs == nullptr)
        return;
    float content = 0.0f;
    for (int32_t i = 0; i < tabs->Count(); ++i)
    {
        PeaceOfferKindTab* tab = (*tabs)[i];
        if (!VantoEngine::IsAlive(tab) || !tab->IsSelected())
            continue;
        if (VantoEngine::IsAlive(tab->totals))
            content = static_cast<float>(CountActiveChildren(tab->totals->get_transform())) * totalsLine;
        // Only a tab with term rows has the second column; for any other the totals alone decide.
        if (auto* section = VantoEngine::TryCast<PeaceTermSection>(tab);
            section != nullptr && VantoEngine::IsAlive(section->termRowParent))
            content = VantoEngine::Mathf::Max(
                content,
                static_cast<float>(CountActiveChildren(section->termRowParent->get_transform())) * termRowStep);
    }
    // The inner Max keeps the range in order: if the maximum is set below the minimum, the minimum
    // wins.
    content = VantoEngine::Mathf::Clamp(content, minContentHeight,
                                        VantoEngine::Mathf::Max(minContentHeight, maxContentHeight));
    const VantoEngine::Vector2 size = panel->get_sizeDelta();
    if (size.y != chromeHeight + content)
        panel->set_sizeDelta({size.x, chromeHeight + content});
}

// Maps the balance from minus the limit to plus the limit onto 0 to 1. With a limit of 100, a
// balance of -40 gives (-40 + 100) / 200 = 0.3, and an even war gives 0.5. Nothing is clamped
// here.
float PeaceWindow::BalanceRatio(float balance)
{
    const auto limit = static_cast<float>(kBalanceLimit);
    return (balance + limit) / (2.0f * limit);
}

VantoEngine::Color PeaceWindow::BalanceColour(float ratio) const
{
    // With red as the low colour and green as the high one, a ratio of 0.3 gives 0.7 red and 0.3
    // green.
    return VantoEngine::Color::Lerp(balanceLowColour, balanceHighColour, ratio);
}

void PeaceWindow::RefreshBalance()
{
    // Needs a negotiation, which RefreshContent checks for on the way here. Without a war the
    // balance counts as 0 and the bar stands in the middle.
    const War* war = negotiation->GetWar();
    ShowBalance(war != nullptr ? static_cast<float>(war->GetBalanceFor(negotiation->GetOwnNation())) : 0.0f);
}

void PeaceWindow::ShowBalance(float balance)
{
    const float ratio = BalanceRatio(balance);
    if (VantoEngine::IsAlive(balanceBar))
        balanceBar->set_value(ratio);
    PeaceSetText(balanceLabel, PeacePercent(balance));
    if (VantoEngine::IsAlive(balanceGraphic))
        balanceGraphic->set_color(BalanceColour(ratio));
}

void PeaceWindow::ShowNation(Nation* nation, VantoEngine::UI::Text* nameLabel, VantoEngine::UI::Image* flagImage,
                             VantoEngine::UI::Text* valueLabel)
{
    // The labels and the flag keep what they showed before.
    if (nation == nullptr)
        return;
    // A nation in a bloc is shown by its leader: name, flag and value all come from the leader, so
    // they always belong together.
    Nation* shown = nation->GetBlocLeader() != nullptr ? nation->GetBlocLeader() : nation;
    const NationDefinition* definition = shown->GetDefinition();
    PeaceSetText(nameLabel, NationName(shown));
    if (VantoEngine::IsAlive(flagImage))
        flagImage->set_sprite(
            VantoEngine::TryCast<VantoEngine::Sprite>(definition != nullptr ? definition->flagSprite : nullptr));
    PeaceSetText(valueLabel, ScreenText::Number(std::lround(Kind5ValueOf(shown))));
}

// Tells whether the player has lost the right to refuse: in a stalemate, or when the balance for
// the player's side is below the limit. A balance exactly at the limit still leaves the choice, as
// does a war without a front or one where the player is on neither side.
bool PeaceWindow::MustAccept()
{
    const War* war = negotiation != nullptr ? negotiation->GetWar() : nullptr;
    const WarFront* front = war != nullptr ? war->GetLink() : nullptr;
    if (front == nullptr)
        return false;
    if (front->IsStalemate())
        return true;
    const FrontSide* side = front->GetSideOf(GetPlayerNation());
    return side != nullptr && front->GetBalanceFor(side) < kForcedAcceptBelow;
}

void PeaceWindow::RefreshDisplay()
{
    RefreshBalance();
    PeaceSetText(costLabel, PeacePercent(negotiation->GetTotalCost()));
    ShowNation(negotiation->GetOwnNation(), ownerNameLabel, ownerFlagImage, ownerValueLabel);
    ShowNation(negotiation->GetEnemyNation(), opponentNameLabel, opponentFlagImage, opponentValueLabel);
    // Cleared on each refresh, so the cooldown text does not outlive the cooldown; only the branch
    // that needs it writes it again.
    if (VantoEngine::IsAlive(confirmTooltip))
        confirmTooltip->text = nullptr;
    if (viewingProposal)
        PeaceSetButton(confirmButton, canConfirm);
    else if (!negotiation->CanPropose())
    {
        PeaceSetButton(confirmButton, false);
        if (VantoEngine::IsAlive(confirmTooltip))
            confirmTooltip->text =
                ScreenText::Fill(ScreenText::Chars(cooldownFormat),
                                 ScreenText::Chars(ScreenText::Number(negotiation->GetDaysUntilNextProposal())));
    }
    else
        PeaceSetButton(confirmButton, true);
    // Only a proposal can be forced on the player; in own talks the reject button stays enabled,
    // as it resets and closes them.
    const bool mustAccept = viewingProposal && MustAccept();
    PeaceSetButton(rejectButton, !mustAccept);
    // An offer leaves the queue when shown: Escape would put it away unanswered and keep its side waiting.
    closesOnEscape = !viewingProposal;
    // Own talks whose proposal is no longer being edited are waiting for the answer.
    const bool waiting = !viewingProposal && negotiation->GetProposalState() != WarSideRecord::kEditing;
    if (VantoEngine::IsAlive(waitingObject))
        waitingObject->SetActive(waiting);
    // Has to come after the branches above, which may just have enabled the button; otherwise the
    // same proposal could be sent twice.
    if (waiting)
        PeaceSetButton(confirmButton, false);
}

void PeaceWindow::OnConfirmClicked()
{
    // Hidden before the record acts, so the backdrop is down and the clock given back before an
    // answer can open its own popup. The hide leaves negotiation and viewingProposal alone, so
    // both can still be read below.
    Hide();
    if (negotiation == nullptr)
        return;
    if (viewingProposal)
        negotiation->Accept();
    else
        negotiation->Propose();
}

void PeaceWindow::OnRejectClicked()
{
    // Read before the hide clears it: the talks go back to the war window they came from.
    const bool backToWarWindow = warWindowWasShown && !viewingProposal;
    if (negotiation != nullptr)
    {
        // A proposal is answered with a refusal, while the player's own talks are only reset, with
        // no answer to anyone.
        if (viewingProposal)
            negotiation->Reject();
        else
            negotiation->Reset();
    }
    Hide();
    War* war = negotiation != nullptr ? negotiation->GetWar() : nullptr;
    WarFront* front = war != nullptr ? war->GetLink() : nullptr;
    // The way back needs a front to show; without one the window just closes.
    if (front != nullptr && backToWarWindow)
        if (WarWindow* window = WarWindow::Find(false))
            window->ShowLink(front);
}

void PeaceWindow::OnShowing()
{
    // Shown again while open (a second opening, the enemy's proposal over the player's own): the
    // backdrop is up and the way back known already.
    if (IsShown())
        return;
    // The war window may still be up, or the hideWarPanel hook may have hidden it already and left
    // warWindowPutAway as the trace. Either one means that the talks came from there.
    warWindowWasShown = WarWindow::Find(true) != nullptr || warWindowPutAway;
    // Used up here, so that a later opening from elsewhere does not lead back to the war window.
    warWindowPutAway = false;
    if (ModalBackdrop* backdrop = PeaceBackdrop())
        backdrop->Open();
    PickWindowClock::Hold(*this);
    FollowWarEnds(true);
}

void PeaceWindow::OnHiding()
{
    if (ModalBackdrop* backdrop = PeaceBackdrop())
        backdrop->Close();
    warWindowWasShown = false;
    // Released only if this window holds the clock, so a hide without a hold gives nothing back.
    if (HoldsClock())
        PickWindowClock::Release(*this);
    FollowWarEnds(false);
}

void PeaceWindow::OnDestroy()
{
    // A window can be destroyed without being hidden first; the war must not keep a listener that
    // no longer exists.
    FollowWarEnds(false);
    GameWindowBase::OnDestroy();
}

void PeaceWindow::FollowWarEnds(bool on)
{
    // A null war ends the following, both when it is switched off and when there is no
    // negotiation. boundWars carries what is followed from one call to the next.
    WarEndFollower::Follow(boundWars, this, &PeaceWarEnded,
                           on && negotiation != nullptr ? negotiation->GetWar() : nullptr);
}

void PeaceWindow::OnWarEnded(War* war)
{
    // The window can hold another negotiation by now, so the end of any war but the current one is
    // ignored.
    if (negotiation == nullptr || war != negotiation->GetWar())
        return;
    // A load in place ends every war, a running province pick's too: the pick gives back the map and
    // the clock first.
    if (ProvincePickWindow* pick = ProvincePickWindow::Find(); pick != nullptr && pick->IsShown())
        pick->OnDoneClicked();
    // A plain hide: the record is neither answered nor reset, as its war is over.
    if (IsShown())
        Hide();
}

SCRIPTRT_CLASS(PeaceWindow, "Game.dll", "Game", "PeaceWindow", GameWindowBase)
{
    using Self = PeaceWindow;
    c.AddField("firstTab", &Self::firstTab);
    c.AddField("secondTab", &Self::secondTab);
    c.AddField("thirdTab", &Self::thirdTab);
    c.AddField("ownerNameLabel", &Self::ownerNameLabel);
    c.AddField("ownerFlagImage", &Self::ownerFlagImage);
    c.AddField("ownerValueLabel", &Self::ownerValueLabel);
    c.AddField("opponentNameLabel", &Self::opponentNameLabel);
    c.AddField("opponentFlagImage", &Self::opponentFlagImage);
    c.AddField("opponentValueLabel", &Self::opponentValueLabel);
    c.AddField("balanceBar", &Self::balanceBar);
    c.AddField("balanceGraphic", &Self::balanceGraphic);
    c.AddField("balanceLabel", &Self::balanceLabel);
    c.AddField("costLabel", &Self::costLabel);
    c.AddField("titleLabel", &Self::titleLabel);
    c.AddField("subtitleLabel", &Self::subtitleLabel);
    c.AddField("waitingObject", &Self::waitingObject);
    c.AddField("panel", &Self::panel);
    // FitToContent computes the panel's height from these five numbers, so they have to match the
    // layout that the scene builds.
    c.AddField("chromeHeight", &Self::chromeHeight);
    c.AddField("totalsLine", &Self::totalsLine);
    c.AddField("termRowStep", &Self::termRowStep);
    c.AddField("minContentHeight", &Self::minContentHeight);
    c.AddField("maxContentHeight", &Self::maxContentHeight);
    c.AddField("confirmButton", &Self::confirmButton);
    c.AddField("rejectButton", &Self::rejectButton);
    c.AddField("confirmTooltip", &Self::confirmTooltip);
    // Registered as the constructor, so the tab list exists before OnStart clears and fills it.
    c.AddMethod<&Self::Construct>(".ctor");
    c.AddMethod<&Self::OnConfirmClicked>("OnConfirmClicked");
    c.AddMethod<&Self::OnRejectClicked>("OnRejectClicked");
}
} // namespace Game
