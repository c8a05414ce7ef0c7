/*
 * Shows one war front: its two controllers, the balance, an order and a deployment panel per side,
 * and the peace and army controls. ShowLink filters requests, SetLink checks and stores the front
 * in link and shows the window, and RefreshContent redraws from link, hiding the window once the
 * front can't be shown. Handlers that act for a side or open another window first ask CanAct,
 * which the locked and busy flags and an open action window block. OnShowing takes up the covered
 * state, the war-end notice and the music, and OnHiding gives them back.
 */
#include "Game/UI/War/WarWindow.h"

#include "Game/Model/Nations/NationName.h"
#include "Game/UI/Foundation/GameButton.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <tuple>
#include <utility>

#include "Game/Data/FloatSettings.h"
#include "Game/Data/Keys.h"
#include "Game/Data/ScenarioDefinition.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Diplomacy/Wars/ProvinceCampaign.h"
#include "Game/Diplomacy/Wars/War.h"
#include "Game/Diplomacy/Wars/WarFront.h"
#include "Game/Diplomacy/Wars/WarManager.h"
#include "Game/Diplomacy/Wars/WarOperation.h"
#include "Game/Diplomacy/Wars/WarSideRecord.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Modules/ArmyModule.h"
#include "Game/Modules/NationItemModule.h"
#include "Game/Rules/Console/DeveloperKeys.h"
#include "Game/Rules/Items/NationItemEntry.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/Rules/Map/ProvinceView.h"
#include "Game/UI/Foundation/LineTooltip.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Foundation/TooltipPanel.h"
#include "Game/UI/Foundation/TooltipText.h"
#include "Game/UI/Foundation/WarEndFollower.h"
#include "Game/UI/Map/MapTooltipTrigger.h"
#include "Game/UI/War/FrontActionWindow.h"
#include "Game/UI/War/FrontOrderPanel.h"
#include "Game/UI/War/UnitDeploymentPanel.h"
#include "Game/UI/War/WarPairTooltip.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Input/Input.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Controls/Slider.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
Nation* PlayerNation()
{
    const GameSession* session = GameSession::GetCurrent();
    return session != nullptr ? session->GetPlayerNation() : nullptr;
}

// Scene references are optional: this helper and the two after it skip one that isn't alive, so a
// scene without some label or marker still gets the rest refreshed.
void SetText(VantoEngine::UI::Text* label, scriptrt::String* text)
{
    if (VantoEngine::IsAlive(label))
        label->set_text(text);
}

void SetSprite(VantoEngine::UI::Image* image, VantoEngine::Object* sprite)
{
    if (VantoEngine::IsAlive(image))
        image->set_sprite(VantoEngine::TryCast<VantoEngine::Sprite>(sprite));
}

void SetActive(VantoEngine::GameObject* object, bool active)
{
    if (VantoEngine::IsAlive(object))
        NationComponent::SetActiveIfChanged(object, active);
}
// The scene's key, else the game's own.
scriptrt::String* KeyText(scriptrt::String* key, const char* fallback)
{
    return key != nullptr ? TextTable::LookUp(key) : TextTable::LookUp(fallback);
}

constexpr int32_t kBalanceUpKey = 51;
constexpr int32_t kBalanceDownKey = 52;
constexpr int32_t kBalanceKeyStep = 10;
// Per order panel, the keys of the outcome lost by the front's first side and by its second.
constexpr int32_t kFirstPanelKeys[2] = {49, 50};
constexpr int32_t kSecondPanelKeys[2] = {113, 119};

bool KeyReleased(int32_t code)
{
    return VantoEngine::Input::GetKeyUp(VantoEngine::KeyCode{code});
}

// The cast is unchecked. It holds because each call to WarEndFollower::Follow in this class passes
// the window itself as the listener beside this callback.
void WarWindowWarEnded(scriptrt::ManagedObject* listener, War* war)
{
    static_cast<WarWindow*>(listener)->OnWarEnded(war);
}
} // namespace

// Null when the panel manager is gone, when it holds no window of this type, or, with shownOnly,
// when the window is hidden. Callers must test the result.
WarWindow* WarWindow::Find(bool shownOnly)
{
    PanelManager* panels = PanelManager::GetInstance();
    auto* window = VantoEngine::IsAlive(panels) ? dynamic_cast<WarWindow*>(panels->GetWarWindow()) : nullptr;
    return VantoEngine::IsAlive(window) && (!shownOnly || window->IsShown()) ? window : nullptr;
}

void WarWindow::RegisterWithPanelManager()
{
    Checked::Ref(PanelManager::GetInstance(), "the panel manager").SetWarWindow(this);
}

// A flagged war has no player actions, no peace button and no army status in this window. A null
// war counts as not flagged, so callers that need a war test for it separately.
bool WarWindow::IsFlagged(const War* war)
{
    return war != nullptr && (war->IsSecessionWar() || war->IsRebellionWar());
}

// Maps the range from minus the bound to plus the bound onto 0 to 1: an even balance gives 0.5,
// half the bound in the first direction gives 0.75. Values past the bound are clamped, so the
// slider never leaves its range.
float WarWindow::BalanceRatio(int32_t balance)
{
    const float bound = static_cast<float>(WarFront::kBalanceBound);
    return std::clamp((static_cast<float>(balance) + bound) / (2.0f * bound), 0.0f, 1.0f);
}

// Drops a request while another set-up is running, and one for the front already on show. A
// different front is taken even while the window is shown. RefreshContent clears setUpPending only
// at its very end; a refresh that gives up earlier relies on OnHiding or on the test after SetLink
// to clear it.
void WarWindow::ShowLink(WarFront* front)
{
    if (front != nullptr && !setUpPending && !(IsShown() && front == link))
    {
        // Set before the set-up: its show refreshes the window, which clears the flag again.
        setUpPending = true;
        SetLink(front);
        if (link != front || !IsShown())
            setUpPending = false; // nothing was set up: the next request must not be dropped
    }
    // Runs for dropped requests too, as the scenario may have changed since the panel was last
    // placed.
    PlaceRecordWindow();
}

void WarWindow::PlaceRecordWindow()
{
    if (!VantoEngine::IsAlive(recordPanel))
        return;
    // The scenario's notification restriction is its no-help flag.
    const GameSession* session = GameSession::GetCurrent();
    const ScenarioDefinition* scenario = session != nullptr ? session->GetCurrentScenario() : nullptr;
    const float wanted = scenario != nullptr && scenario->restrictsNotifications ? recordWindowOffsetX : 0.0f;
    // recordPanelShift holds the shift already applied, which makes repeated calls harmless. With
    // an offset of 140, a restricted scenario moves the panel by 140 once, the next call stops
    // here, and a later unrestricted scenario moves it by -140, back to its laid-out place. The
    // exact comparison works because both values come from the same field or are zero.
    if (wanted == recordPanelShift)
        return;
    // Moved by the difference, so that the panel keeps its laid-out place whatever the screen's size.
    VantoEngine::Vector2 at = recordPanel->get_anchoredPosition();
    at.x += wanted - recordPanelShift;
    recordPanel->set_anchoredPosition(at);
    recordPanelShift = wanted;
}

// Every check comes before link is written, so a refused front leaves the previous link and the
// window as they were. ShowLink recognises a refusal by link still differing from the front it
// asked for, or by the window not being shown.
void WarWindow::SetLink(WarFront* front)
{
    if (front == nullptr || front->GetFirstSide() == nullptr || front->GetSecondSide() == nullptr ||
        front->GetFirstSide()->GetEffectiveController() == nullptr ||
        front->GetSecondSide()->GetEffectiveController() == nullptr)
        return;
    // An ended front would hide the window in its first refresh, which the show would then undo.
    if (front->IsEnded())
        return;
    link = front;
    for (UnitDeploymentPanel* panel : {firstDeploymentPanel, secondDeploymentPanel})
        if (VantoEngine::IsAlive(panel))
            panel->SetLink(front);
    if (VantoEngine::IsAlive(actionWindow))
        actionWindow->SetWarWindow(this);
    const Nation* player = PlayerNation();
    // A nation in a bloc acts through its leader: the player gets these actions when outside a
    // bloc or leading one, not as an ordinary member.
    SetActive(playerActionsObject, !IsFlagged(front->GetWar()) && player != nullptr &&
                                       (player->GetBloc() == nullptr || player->GetBlocLeader() == player));
    SetText(titleLabel, TextTable::LookUp(Keys::kWarWindowTitleKey));
    UpdateWarModuleStatus();
    const War* war = front->GetWar();
    const CampaignProvince* progress = war != nullptr ? war->GetCampaignProvince() : nullptr;
    // The bar's visibility is decided here once per front and needs a rebellion war;
    // RefreshContent later sets just its value.
    if (VantoEngine::IsAlive(progressBar))
        SetActive(progressBar->get_gameObject(), war != nullptr && war->IsRebellionWar() && progress != nullptr);
    // Comes last, because showing runs the refresh and OnShowing, and both read link.
    Show();
}

// Returns false after hiding the window, and the caller must then stop. RefreshContent joins its
// two calls with a short-circuit, so the second side isn't drawn once the first has closed the
// window.
bool WarWindow::ShowSide(Nation* nation, VantoEngine::UI::Text* nameLabel, VantoEngine::UI::Image* flagImage,
                         VantoEngine::UI::Image* flagImage2)
{
    if (!Nation::IsAlive(nation))
    {
        Hide();
        return false;
    }
    // A bloc's leader stands for its members, so name and flag are the leader's even when a member
    // controls the side.
    Nation* shown = nation->GetBlocLeader() != nullptr ? nation->GetBlocLeader() : nation;
    const War* war = link != nullptr ? link->GetWar() : nullptr;
    const CampaignProvince* progress = war != nullptr ? war->GetCampaignProvince() : nullptr;
    const ProvinceCampaign* campaign =
        progress != nullptr && VantoEngine::IsAlive(progress->campaign) ? progress->campaign : nullptr;
    const NationDefinition* definition = shown->GetDefinition();
    // A rebel nation not yet spawned is named after its campaign; once spawned, or without a live
    // campaign, it gets its ordinary nation name.
    if (shown->IsRebel() && !shown->IsSpawned() && campaign != nullptr)
    {
        const Province* first = !shown->GetProvinces().empty() ? shown->GetProvinces()[0] : nullptr;
        // As the war's notices name them: the campaign's name followed by the first province.
        std::u16string name(ScreenText::Chars(TextTable::LookUp(campaign->nameKey)));
        if (first != nullptr)
            name += ScreenText::Chars(first->GetName());
        SetText(nameLabel, scriptrt::StringNewUTF16(name.data(), name.size()));
    }
    else
        SetText(nameLabel, NationName(shown));
    // Both images of a side show the same flag. A nation without a definition passes null, so that
    // the previous front's flag isn't kept on purpose.
    for (VantoEngine::UI::Image* image : {flagImage, flagImage2})
        SetSprite(image, definition != nullptr ? definition->flagSprite : nullptr);
    return true;
}

// Redraws everything that can change while the window is open. The order matters: sides that can't
// be shown and an ended front leave early, and the peace, army and progress parts below are
// reached only for a front that is still running.
void WarWindow::RefreshContent()
{
    if (link == nullptr)
        return;
    // SetLink tested the same things, but a side can lose its controller while the window stays
    // open, so each refresh tests again.
    FrontSide* first = link->GetFirstSide();
    FrontSide* second = link->GetSecondSide();
    if (first == nullptr || second == nullptr || first->GetEffectiveController() == nullptr ||
        second->GetEffectiveController() == nullptr)
    {
        Hide();
        return;
    }
    if (!ShowSide(first->GetEffectiveController(), firstNameLabel, firstFlagImage, firstFlagImage2) ||
        !ShowSide(second->GetEffectiveController(), secondNameLabel, secondFlagImage, secondFlagImage2))
        return;
    if (VantoEngine::IsAlive(pairTooltip))
        pairTooltip->SetNations(first->GetEffectiveController(), second->GetEffectiveController());
    const float ratio = BalanceRatio(link->GetBalance());
    if (VantoEngine::IsAlive(balanceBar))
        balanceBar->set_value(ratio);
    // The label shows the balance as a share of its bound, not the raw figure: a ratio of 0.75
    // gives 0.75 * 200 - 100 = +50, and an even balance gives 0. DescribePair prints the unscaled
    // balance instead.
    SetText(balanceLabel, MapTooltipTrigger::FormatSigned(static_cast<int32_t>(std::lround(ratio * 200.0f - 100.0f))));
    SetActive(stalemateObject, link->IsStalemate());
    UpdateSidePanels();
    // The side panels list who takes part in the first side's operation, else in the second's.
    WarOperation* selected =
        first->GetActiveOperation() != nullptr ? first->GetActiveOperation() : second->GetActiveOperation();
    for (UnitDeploymentPanel* panel : {firstDeploymentPanel, secondDeploymentPanel})
        if (VantoEngine::IsAlive(panel))
            panel->OnOperationSelected(selected);
    if (CloseIfEnded(link))
        return;
    const War* war = link->GetWar();
    SetActive(playerItemsObject, war != nullptr && war->IsPlayerInvolved() && CountAttachedItems(PlayerNation()) > 0);
    UpdatePeaceButton();
    UpdateWarModuleStatus();
    const CampaignProvince* progress = war != nullptr ? war->GetCampaignProvince() : nullptr;
    if (progress != nullptr && VantoEngine::IsAlive(progress->campaign))
    {
        // Progress runs to 100. At 40 with 2.5 a day the bar stands at 0.4 and the label says (100
        // - 40) / 2.5 = 24 days. Without daily progress there is no end to compute, and the test
        // also keeps the division from meeting zero.
        const float daily = progress->campaign->dailyProgress;
        if (VantoEngine::IsAlive(progressBar))
            progressBar->set_value(progress->progress / 100.0f);
        if (daily > 0.0f)
            SetText(progressDaysLabel,
                    ScreenText::Number(static_cast<int64_t>(std::lround((100.0f - progress->progress) / daily))));
    }
    // Reached only by a refresh that ran to its end, and what lets ShowLink accept the next front.
    setUpPending = false;
}

bool WarWindow::CloseIfEnded(const WarFront* front)
{
    if (front == nullptr || !front->IsEnded())
        return false;
    Hide();
    return true;
}

// The button is hidden in flagged wars and in wars the player has no part in. Otherwise it is
// visible, but can be pressed only while both sides may propose and both records are in the
// editing state; the cooldown cover is the exact opposite.
void WarWindow::UpdatePeaceButton()
{
    const War* war = link != nullptr ? link->GetWar() : nullptr;
    if (war == nullptr || IsFlagged(war) || !war->IsPlayerInvolved())
    {
        SetActive(peaceButtonObject, false);
        return;
    }
    const WarSideRecord* attacker = war->GetAttackerSideRecord();
    const WarSideRecord* defender = war->GetDefenderSideRecord();
    if (attacker == nullptr || defender == nullptr)
        return;
    SetActive(peaceButtonObject, true);
    const bool open = attacker->CanPropose() && defender->CanPropose() &&
                      attacker->GetProposalState() == WarSideRecord::kEditing &&
                      defender->GetProposalState() == WarSideRecord::kEditing;
    if (VantoEngine::IsAlive(peaceButton))
        peaceButton->set_interactable(open);
    SetActive(peaceCooldownObject, !open);
    if (!VantoEngine::IsAlive(peaceTooltip))
        return;
    if (open)
        peaceTooltip->text = TextTable::LookUp(Keys::kWarPeaceAvailableKey);
    else
    {
        // Both sides must be free to propose, so the longer wait decides: 3 and 5 days give 5.
        const int32_t days = std::max(attacker->GetDaysUntilNextProposal(), defender->GetDaysUntilNextProposal());
        peaceTooltip->text = ScreenText::Fill(ScreenText::Chars(TextTable::LookUp(Keys::kWarPeaceWaitKey)),
                                              ScreenText::Chars(ScreenText::Number(days)));
    }
}

// Reports on the army of the first side's bloc leader, and only when that leader is the player.
// RefreshContent calls it again, so the colour and text follow the army while the window is open.
void WarWindow::UpdateWarModuleStatus()
{
    Nation* leader = link != nullptr && link->GetFirstSide() != nullptr
                         ? War::GetBlocLeaderOrSelf(link->GetFirstSide()->GetEffectiveController())
                         : nullptr;
    const ArmyModule* module = leader != nullptr ? ArmyModule::Of(leader->GetModuleOfKind(ArmyModule::kKind)) : nullptr;
    // The module test must come first: a module implies a leader, and a leader implies a link,
    // which is what makes the later dereferences of both valid.
    const bool shown = module != nullptr && leader->IsPlayer() && module->IsActive() && !IsFlagged(link->GetWar());
    SetActive(moduleStatusObject, shown);
    if (!shown)
        return;
    // Not being ready has two forms, told apart by the army's target: without one the tooltip
    // gives the cooldown days, with one it says the army is busy.
    const bool ready = module->IsReady();
    if (VantoEngine::IsAlive(moduleStatusGraphic))
        moduleStatusGraphic->set_color(ready ? moduleReadyColour : moduleWaitingColour);
    if (!VantoEngine::IsAlive(moduleStatusTooltip))
        return;
    // Looked up on each refresh rather than once at start, so that a language switch shows at once.
    if (ready)
        moduleStatusTooltip->text = KeyText(moduleReadyKey, Keys::kWarModuleReadyKey);
    else if (module->GetCurrentTarget() == nullptr)
        moduleStatusTooltip->text =
            ScreenText::Fill(ScreenText::Chars(KeyText(moduleCooldownKey, Keys::kWarModuleCooldownKey)),
                             ScreenText::Chars(ScreenText::Number(module->GetCooldownDays())));
    else
        moduleStatusTooltip->text = KeyText(moduleBusyKey, Keys::kWarModuleBusyKey);
}

// Adds one line for a pair at peace and one or two for a pair at war. The balance is taken for the
// side of the first nation, so the order of the two matters, and its line is left out when that
// nation has no side on the war's front.
void WarWindow::DescribePair(TooltipPanel* panel, WarManager* wars, const Nation* first, const Nation* second) const
{
    if (!VantoEngine::IsAlive(panel))
        return;
    const War* war = VantoEngine::IsAlive(wars) ? wars->FindWar(first, second) : nullptr;
    if (war == nullptr)
    {
        panel->AddLine(TextTable::LookUp(Keys::kWarPairPeaceKey), nullptr, false);
        return;
    }
    panel->AddLine(TextTable::LookUp(Keys::kWarPairWarKey), nullptr, false);
    const WarFront* front = war->GetLink();
    const FrontSide* side = front != nullptr ? front->GetSideOf(first) : nullptr;
    if (side != nullptr)
        panel->AddLine(ScreenText::Fill(ScreenText::Chars(TextTable::LookUp(Keys::kWarPairBalanceKey)),
                                        ScreenText::Chars(MapTooltipTrigger::FormatSigned(front->GetBalanceFor(side)))),
                       nullptr, false);
}

void WarWindow::UpdateSidePanels()
{
    if (link == nullptr)
        return;
    // Each tuple keeps a side together with its own widgets; a mixed-up entry would show one
    // side's order under the other's name.
    for (const auto& [side, panel, select, extra, action] :
         {std::tuple{link->GetFirstSide(), firstOrderPanel, firstSelectObject, firstExtraObject, firstActionObject},
          std::tuple{link->GetSecondSide(), secondOrderPanel, secondSelectObject, secondExtraObject,
                     secondActionObject}})
        UpdateSidePanel(side != nullptr ? side->GetActiveOperation() : nullptr, panel, select, extra, action, side);
}

// At most one of the three objects is on. An order on a side the player acts for shows action; no
// order shows select if the player acts for the side and extra if not; an order on a side the
// player doesn't act for shows none. A null side has no order and nobody acting, so it ends with
// extra.
void WarWindow::UpdateSidePanel(WarOperation* order, FrontOrderPanel* panel, VantoEngine::GameObject* select,
                                VantoEngine::GameObject* extra, VantoEngine::GameObject* action, const FrontSide* side)
{
    SetPanelOrder(panel, order, true);
    const bool acting = CanControl(side);
    SetActive(action, order != nullptr && acting);
    SetActive(select, order == nullptr && acting);
    SetActive(extra, order == nullptr && !acting);
}

// Answers whose side it is, not whether the window is free to act; OnSideClicked therefore asks
// CanAct as well.
bool WarWindow::CanControl(const FrontSide* side)
{
    const Nation* controller = side != nullptr ? side->GetEffectiveController() : nullptr;
    if (controller == nullptr)
        return false;
    const Nation* player = PlayerNation();
    // A spawned nation's side whose action is on (the player armed it) is watched: the player acts for it.
    return (player != nullptr && controller == player) || (controller->IsSpawned() && side->IsActionEnabled());
}

// Null doesn't mean failure: without an active operation the action window is opened for the side,
// and an operation can exist only after a choice there. The action window gets its owner before
// Open, and the amount windows are closed so that they don't stay up beside it.
WarOperation* WarWindow::GetOrOpenOperation(FrontSide* side)
{
    if (side == nullptr)
        return nullptr;
    if (side->GetActiveOperation() != nullptr)
        return side->GetActiveOperation();
    if (VantoEngine::IsAlive(actionWindow))
    {
        actionWindow->SetWarWindow(this);
        actionWindow->Open(side);
    }
    HideInfoPanels();
    return nullptr;
}

// CanAct has to be asked before the operation is looked up, since opening the action window makes
// it false.
void WarWindow::OnSideClicked(FrontSide* side, FrontOrderPanel* panel)
{
    if (!CanControl(side) || !CanAct())
        return;
    GetOrOpenOperation(side);
    if (VantoEngine::IsAlive(panel))
        panel->Refresh();
}

void WarWindow::OnFirstSideClicked()
{
    if (link != nullptr)
        OnSideClicked(link->GetFirstSide(), firstOrderPanel);
}

void WarWindow::OnSecondSideClicked()
{
    if (link != nullptr)
        OnSideClicked(link->GetSecondSide(), secondOrderPanel);
}

// Null entries and uncompleted items don't count, and a nation without an item module has none.
// RefreshContent shows the items line only for a result above zero.
int32_t WarWindow::CountAttachedItems(const Nation* nation)
{
    const NationItemModule* items = nation != nullptr ? NationItemModule::Of(nation->GetItemModule()) : nullptr;
    if (items == nullptr)
        return 0;
    return static_cast<int32_t>(std::count_if(items->entries.begin(), items->entries.end(),
                                              [](const NationItemEntry* entry)
                                              { return entry != nullptr && entry->IsCompleted(); }));
}

// A null order hides the panel but is still handed over, because Update reads the order back from
// the panel and must not find an old one. An unchanged order gets a plain refresh, as its contents
// may have changed.
void WarWindow::SetPanelOrder(FrontOrderPanel* panel, WarOperation* order, bool show)
{
    if (!VantoEngine::IsAlive(panel))
        return;
    NationComponent::SetActiveIfChanged(panel->get_gameObject(), order != nullptr && show);
    if (panel->GetOrder() != order)
        panel->SetOrder(order);
    else
        panel->Refresh();
}

// Locking makes the deployment panels read-only and closes amount windows that were opened before,
// since those would still offer an edit. It also blocks CanAct. Unlocking lifts both, but doesn't
// reopen the amount windows.
void WarWindow::SetLocked(bool value)
{
    locked = value;
    for (UnitDeploymentPanel* panel : {firstDeploymentPanel, secondDeploymentPanel})
    {
        if (!VantoEngine::IsAlive(panel))
            continue;
        panel->SetReadOnly(value);
        if (value)
            panel->HideAmountWindow();
    }
    // What was decided while locked (an order given, an order cancelled) shows at once.
    if (!value && IsShown())
        RefreshContent();
}

void WarWindow::HideInfoPanels()
{
    for (UnitDeploymentPanel* panel : {firstDeploymentPanel, secondDeploymentPanel})
        if (VantoEngine::IsAlive(panel))
            panel->HideAmountWindow();
}

// The three blocks are independent: clearing one doesn't free the window while another holds.
bool WarWindow::CanAct() const
{
    return !locked && !busy && !(VantoEngine::IsAlive(actionWindow) && actionWindow->IsOpen());
}

// Only this way of closing respects the block. A war's end or a lost side calls Hide directly and
// closes the window even while locked.
void WarWindow::CloseIfAllowed()
{
    if (CanAct())
        Hide();
}

// Hides the root's children without hiding the window itself. coveredParts lists only the children
// that were active: with A and C on and B off, covering records A and C, and uncovering turns
// those two on again while B stays off. Calls that don't change the state return at once, so the
// list can't be overwritten by one taken while everything is hidden.
void WarWindow::SetCovered(bool covered)
{
    if (covered == IsCovered() || !VantoEngine::IsAlive(root))
        return;
    if (covered)
    {
        coveredParts = scriptrt::List<VantoEngine::GameObject*>::New();
        VantoEngine::Transform* parts = root->get_transform();
        for (int32_t i = 0; i < parts->get_childCount(); ++i)
            if (VantoEngine::GameObject* part = parts->GetChild(i)->get_gameObject(); part->get_activeSelf())
                coveredParts->Add(part);
        for (int32_t i = 0; i < coveredParts->Count(); ++i)
            (*coveredParts)[i]->SetActive(false);
        return;
    }
    // A part may have been destroyed while covered, so each is tested before it is turned on.
    for (int32_t i = 0; i < coveredParts->Count(); ++i)
        if (VantoEngine::IsAlive((*coveredParts)[i]))
            (*coveredParts)[i]->SetActive(true);
    coveredParts = nullptr;
}

void WarWindow::OnShowing()
{
    // Shown while the war effort is open (its front began to fight): it waits under the effort.
    PanelManager* panels = PanelManager::GetInstance();
    GameWindowBase* effort = VantoEngine::IsAlive(panels) ? panels->GetWarEffortWindow() : nullptr;
    SetCovered(VantoEngine::IsAlive(effort) && effort->IsShown());
    busy = false;
    // Follows the war of the current link, which is why SetLink stores the front before it shows
    // the window.
    WarEndFollower::Follow(boundWars, this, &WarWindowWarEnded, link != nullptr ? link->GetWar() : nullptr);
    SwitchMusic(true);
}

// Serves the developer keys only: two shift the balance adjustment, and two per order panel end
// that panel's order for one of the sides. Nothing happens without enabled keys, a front and a
// shown window.
void WarWindow::Update()
{
    GameSession* session = GameSession::GetCurrent();
    DeveloperKeys* keys = session != nullptr ? session->GetDeveloperKeys() : nullptr;
    if (!VantoEngine::IsAlive(keys) || !keys->IsEnabled() || link == nullptr || !IsShown())
        return;
    // Keys act on release, so holding one doesn't repeat the step. Both released in the same frame
    // cancel out to 0.
    const int32_t step =
        (KeyReleased(kBalanceUpKey) ? kBalanceKeyStep : 0) - (KeyReleased(kBalanceDownKey) ? kBalanceKeyStep : 0);
    // The sum is made in 64 bits and clamped: an adjustment at INT32_MAX plus 10 stays at
    // INT32_MAX instead of overflowing.
    if (step != 0)
        link->SetBalanceAdjustment(static_cast<int32_t>(
            std::clamp<int64_t>(static_cast<int64_t>(link->GetBalanceAdjustment()) + step, INT32_MIN, INT32_MAX)));
    // The pairs hold pointers to the key arrays, not copies, and the arrays are constants that
    // outlive the loop. Within a pair the first key is the first side's, the second the second
    // side's; if both are released together, the first wins.
    for (const auto& [panel, codes] :
         {std::pair{firstOrderPanel, kFirstPanelKeys}, std::pair{secondOrderPanel, kSecondPanelKeys}})
    {
        WarOperation* order = VantoEngine::IsAlive(panel) ? panel->GetOrder() : nullptr;
        if (order == nullptr)
            continue;
        if (KeyReleased(codes[0]))
            order->EndFor(link->GetFirstSide());
        else if (KeyReleased(codes[1]))
            order->EndFor(link->GetSecondSide());
        // An ended order may end its war, which hides the window and lets its front go.
        if (link == nullptr || !IsShown())
            return;
    }
}

// The war is compared again because link may have changed since the notice was bound; the end of
// another war must not close this front.
void WarWindow::OnWarEnded(War* war)
{
    if (link != nullptr && link->GetWar() == war && IsShown())
        Hide();
}

// Undoes OnShowing and resets what belongs to one front. Uncovering comes first, so the parts
// hidden under the war effort are active again for the next show; clearing setUpPending lets
// ShowLink take the next front.
void WarWindow::OnHiding()
{
    SetCovered(false);
    busy = false;
    setUpPending = false;
    HideInfoPanels();
    // Left open, its front's actions would hold the clock, the backdrop and the lock for a front that
    // may be gone (a load, the war's end) and keep the window from acting on the next one.
    if (VantoEngine::IsAlive(actionWindow))
        actionWindow->Close();
    WarEndFollower::Follow(boundWars, this, &WarWindowWarEnded, nullptr);
    SwitchMusic(false);
}

void WarWindow::OnDestroy()
{
    // The settings outlive the scene: a window gone while shown must not leave the war music on.
    SwitchMusic(false);
    // Ends the notice before the base class tears the window down, so that a war ending later
    // doesn't call into a destroyed listener.
    WarEndFollower::Follow(boundWars, this, &WarWindowWarEnded, nullptr);
    GameWindowBase::OnDestroy();
}

// Touches the playlists only on a change, so showing another front in the open window doesn't
// restart the music. The flag is set before the settings are looked up and so records the wanted
// state even when there are none to apply it to.
void WarWindow::SwitchMusic(bool war)
{
    if (warMusicPlays == war)
        return; // another front in the shown window, or a hidden window's hide
    warMusicPlays = war;
    GameSession* session = GameSession::GetCurrent();
    FloatSettings* settings = session != nullptr ? session->GetFloatSettings() : nullptr;
    if (!VantoEngine::IsAlive(settings))
        return;
    settings->SetNormalMusicAllowed(!war);
    if (war)
        settings->PlayThirdPlaylist();
    else
        settings->PlaySecondPlaylist();
}

// Opens the actions for the player's own side of the front. A spawned nation's side that the
// player merely watches is reached through OnSideClicked instead.
void WarWindow::OpenActions()
{
    FrontSide* side = link != nullptr ? link->GetSideOf(PlayerNation()) : nullptr;
    if (side == nullptr || !CanAct() || !VantoEngine::IsAlive(actionWindow))
        return;
    actionWindow->SetWarWindow(this);
    actionWindow->Open(side);
}

// Tests the state again instead of trusting the button, which shows what held at the last refresh.
// Unlike the labels, interactionGuard is required here: without a live one the click does nothing.
void WarWindow::OnPeaceClicked()
{
    War* war = link != nullptr ? link->GetWar() : nullptr;
    const WarSideRecord* attacker = war != nullptr ? war->GetAttackerSideRecord() : nullptr;
    WarManager* wars = war != nullptr ? war->GetManager() : nullptr;
    if (!VantoEngine::IsAlive(interactionGuard) || !interactionGuard->IsClickAllowed() || !CanAct() ||
        attacker == nullptr || !attacker->CanPropose() || attacker->GetProposalState() != WarSideRecord::kEditing ||
        !VantoEngine::IsAlive(wars))
        return;
    wars->OpenPeaceTalks(war, PlayerNation());
}

void WarWindow::OpenWarModuleWindow()
{
    PanelManager* panels = PanelManager::GetInstance();
    GameWindowBase* window = VantoEngine::IsAlive(panels) ? panels->GetWarModuleWindow() : nullptr;
    if (CanAct() && VantoEngine::IsAlive(window))
        window->Show();
}

// Needs both a capital view and a camera, and otherwise leaves the selection alone too. CanAct
// isn't asked, since looking at the map changes nothing in the war, so it works while the window
// is locked.
void WarWindow::FocusCapital(const FrontSide* side)
{
    Nation* nation = side != nullptr ? side->GetEffectiveController() : nullptr;
    ProvinceView* capital = nation != nullptr ? nation->GetCapitalView() : nullptr;
    const GameSession* session = GameSession::GetCurrent();
    MapCameraController* camera = session != nullptr ? session->GetMapCamera() : nullptr;
    if (!VantoEngine::IsAlive(capital) || !VantoEngine::IsAlive(camera))
        return;
    camera->SelectProvinceView(capital);
    camera->MoveTo(capital->GetAnchorPosition());
}

void WarWindow::FocusFirstSide()
{
    if (link != nullptr)
        FocusCapital(link->GetFirstSide());
}

void WarWindow::FocusSecondSide()
{
    if (link != nullptr)
        FocusCapital(link->GetSecondSide());
}

// The array must hold at least count entries; a count of zero or less adds no lines.
void WarWindow::AddCountLines(LineTooltip* tooltip, const CountLine* entries, int32_t count)
{
    if (!VantoEngine::IsAlive(tooltip))
        return;
    for (int32_t i = 0; i < count; ++i)
    {
        // Only positive counts go through FormatSigned; zero and negative ones are written as
        // plain numbers, so 0 gets no sign.
        scriptrt::String* number = entries[i].count > 0 ? MapTooltipTrigger::FormatSigned(entries[i].count)
                                                        : ScreenText::Number(entries[i].count);
        tooltip->AddLine(ScreenText::Fill(Keys::kCountLineFormat, ScreenText::Chars(TextTable::LookUp(entries[i].key)),
                                          ScreenText::Chars(number)),
                         nullptr);
    }
}

// Binds the scene's fields and the methods that are called by name. The quoted names are what the
// binding goes by, so renaming a C++ member should leave its string alone. State kept only while
// running, such as link, locked and coveredParts, is not listed.
SCRIPTRT_CLASS(WarWindow, "Game.dll", "Game", "WarWindow", GameWindowBase)
{
    using Self = WarWindow;
    c.AddField("titleLabel", &Self::titleLabel);
    c.AddField("firstNameLabel", &Self::firstNameLabel);
    c.AddField("firstFlagImage", &Self::firstFlagImage);
    c.AddField("secondNameLabel", &Self::secondNameLabel);
    c.AddField("secondFlagImage", &Self::secondFlagImage);
    c.AddField("balanceBar", &Self::balanceBar);
    c.AddField("balanceLabel", &Self::balanceLabel);
    c.AddField("pairTooltip", &Self::pairTooltip);
    c.AddField("firstFlagImage2", &Self::firstFlagImage2);
    c.AddField("secondFlagImage2", &Self::secondFlagImage2);
    c.AddField("moduleStatusObject", &Self::moduleStatusObject);
    c.AddField("moduleStatusGraphic", &Self::moduleStatusGraphic);
    c.AddField("moduleStatusTooltip", &Self::moduleStatusTooltip);
    c.AddField("moduleReadyKey", &Self::moduleReadyKey);
    c.AddField("moduleCooldownKey", &Self::moduleCooldownKey);
    c.AddField("moduleBusyKey", &Self::moduleBusyKey);
    c.AddField("playerActionsObject", &Self::playerActionsObject);
    c.AddField("peaceButtonObject", &Self::peaceButtonObject);
    c.AddField("peaceButton", &Self::peaceButton);
    c.AddField("peaceCooldownObject", &Self::peaceCooldownObject);
    c.AddField("peaceTooltip", &Self::peaceTooltip);
    c.AddField("interactionGuard", &Self::interactionGuard);
    c.AddField("progressBar", &Self::progressBar);
    c.AddField("progressDaysLabel", &Self::progressDaysLabel);
    c.AddField("firstDeploymentPanel", &Self::firstDeploymentPanel);
    c.AddField("secondDeploymentPanel", &Self::secondDeploymentPanel);
    c.AddField("firstOrderPanel", &Self::firstOrderPanel);
    c.AddField("secondOrderPanel", &Self::secondOrderPanel);
    c.AddField("actionWindow", &Self::actionWindow);
    c.AddField("recordPanel", &Self::recordPanel);
    c.AddField("recordWindowOffsetX", &Self::recordWindowOffsetX);
    c.AddField("firstSelectObject", &Self::firstSelectObject);
    c.AddField("firstActionObject", &Self::firstActionObject);
    c.AddField("firstExtraObject", &Self::firstExtraObject);
    c.AddField("secondSelectObject", &Self::secondSelectObject);
    c.AddField("secondActionObject", &Self::secondActionObject);
    c.AddField("secondExtraObject", &Self::secondExtraObject);
    c.AddField("playerItemsObject", &Self::playerItemsObject);
    c.AddField("stalemateObject", &Self::stalemateObject);
    c.AddMethod<&Self::Update>("Update");
    c.AddMethod<&Self::OpenActions>("OpenActions");
    c.AddMethod<&Self::CloseIfAllowed>("CloseIfAllowed");
    c.AddMethod<&Self::OnPeaceClicked>("OnPeaceClicked");
    c.AddMethod<&Self::OpenWarModuleWindow>("OpenWarModuleWindow");
    c.AddMethod<&Self::FocusFirstSide>("FocusFirstSide");
    c.AddMethod<&Self::FocusSecondSide>("FocusSecondSide");
    c.AddMethod<&Self::OnFirstSideClicked>("OnFirstSideClicked");
    c.AddMethod<&Self::OnSecondSideClicked>("OnSecondSideClicked");
}
} // namespace Game
