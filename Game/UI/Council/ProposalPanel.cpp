/*
 * Shows one kind of resolution and turns a press of the propose button into a proposal. Show
 * stores the kind, and the later steps read it from there. The press opens the confirmation, whose
 * answer comes back to OnProposeConfirmed; that either proposes at once or opens the nation
 * picker, whose answer comes back to OnTargetsPicked. Each step creates its own Resolution, so the
 * one shown for confirmation is not the one proposed. The council window's lists are refreshed
 * after a proposal.
 */
#include "Game/UI/Council/ProposalPanel.h"

#include <algorithm>

#include "Game/Data/Keys.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Rules/Council/Resolution.h"
#include "Game/Rules/Council/ResolutionManager.h"
#include "Game/UI/Council/CouncilScreenText.h"
#include "Game/UI/Council/CouncilTheme.h"
#include "Game/UI/Council/CouncilWindow.h"
#include "Game/UI/Council/ProposableResolutionList.h"
#include "Game/UI/Council/ResolutionConfirmWindow.h"
#include "Game/UI/Council/ResolutionEffectIcon.h"
#include "Game/UI/Foundation/NationComponent.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Nation/NationPickerWindow.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Controls/Slider.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
// A missing module, or one that holds no int value, counts as 0, so a positive cost then shows as
// short.
int32_t ProposalModuleValue(NationModule* module)
{
    IntValueModule* values = module != nullptr ? IntValueModule::Of(module) : nullptr;
    return values != nullptr ? values->GetValue() : 0;
}

int32_t ProposalMoneyOf(Nation* nation)
{
    return nation != nullptr && nation->GetStateSet() != nullptr
               ? ProposalModuleValue(nation->GetStateSet()->GetTreasury())
               : 0;
}

int32_t ProposalActionPointsOf(Nation* nation)
{
    return nation != nullptr ? ProposalModuleValue(nation->GetPrimaryModule()) : 0;
}
} // namespace

void ProposalPanel::Awake()
{
    // Looked up once here; Show joins it to the length of each timed kind.
    daysText = CouncilScreenText::Display(CouncilScreenText::kDaysKey);
}

Nation* ProposalPanel::GetPlayerNation()
{
    GameSession* session = GameSession::GetCurrent();
    return session != nullptr ? session->GetPlayerNation() : nullptr;
}

bool ProposalPanel::Show(ProposableResolutionRow* row)
{
    if (row == nullptr || row->resolution == nullptr)
        return false;
    const ResolutionManager* council = ResolutionListBase::GetCouncil();
    // Checked before the stored kind is replaced, so that on a refusal the panel still shows, and
    // would propose, the earlier one.
    if (council == nullptr)
        return false;
    Nation* player = GetPlayerNation();
    resolution = row->resolution;
    if (nameLabel != nullptr)
        nameLabel->set_text(resolution->Name);
    ResolutionEffectIcon::FillEffectIcons(resolution->InfoLines, icons, iconPrefab, iconContent);
    const bool timed = resolution->HasDuration;
    // For an untimed kind the group is hidden and the label keeps its old text unseen.
    NationComponent::SetActiveIfChanged(timedGroup, timed);
    if (timed && durationLabel != nullptr)
        durationLabel->set_text(CouncilScreenText::TwoPart(ScreenText::Number(resolution->Duration), daysText));
    const int32_t cooldown = council->GetCooldown(player);
    NationComponent::SetActiveIfChanged(cooldownGroup, cooldown > 0);
    if (cooldown > 0 && cooldownLabel != nullptr)
        cooldownLabel->set_text(ScreenText::Number(cooldown));
    // The required support is a percentage and the bar runs from 0 to 1: 60 sets the bar to 0.6
    // and the label to 60 percent.
    if (passBar != nullptr)
        passBar->set_value(resolution->RequiredSupport * 0.01f);
    if (passLabel != nullptr)
        passLabel->set_text(CouncilScreenText::Percent(resolution->RequiredSupport));
    ShowCost(moneyCostLabel, resolution->GetTreasuryCost(), ProposalMoneyOf(player));
    ShowCost(actionCostLabel, resolution->GetPrimaryCost(), ProposalActionPointsOf(player));
    // Only the action points gate a proposal: the treasury pays what it has.
    const bool may = council->CanPropose(player) && resolution->CanAffordPrimary(player);
    if (proposeButton != nullptr)
    {
        // The colour is set apart from the button's state, so a button without a target graphic is
        // still enabled or disabled.
        if (VantoEngine::UI::Graphic* graphic = proposeButton->get_targetGraphic())
            graphic->set_color(may ? Authoring::Theme::kUsableColour : Authoring::Theme::kUnusableColour);
        proposeButton->set_interactable(may);
    }
    return true;
}

void ProposalPanel::ShowCost(VantoEngine::UI::Text* label, int32_t need, int32_t have)
{
    if (label == nullptr)
        return;
    // The colour compares the full amount, while the text caps it at the need: need 50 with 30 in
    // hand shows 30 and 50 in the short colour, and with 80 in hand 50 and 50 in the usable one.
    label->set_color(have < need ? Authoring::Theme::kCostShortColour : Authoring::Theme::kUsableColour);
    label->set_text(CouncilScreenText::TwoNumbers(std::min(have, need), need));
}

// The answer is a plain function pointer, so the lambda captures nothing and reaches this panel
// through the context; the panel must therefore outlive the open confirmation. No cancel answer is
// given, so cancelling just closes the window. Before Show has accepted a row there is no kind,
// and the press does nothing.
void ProposalPanel::OnClickPropose()
{
    PanelManager* panels = PanelManager::GetInstance();
    auto* confirm =
        panels != nullptr ? dynamic_cast<ResolutionConfirmWindow*>(panels->GetResolutionConfirmWindow()) : nullptr;
    if (resolution == nullptr || confirm == nullptr)
        return;
    // The confirmation shows the kind as a proposal would be made of it.
    confirm->ShowResolution(
        resolution->CreateResolution(),
        [](Resolution*, void* context) { static_cast<ProposalPanel*>(context)->OnProposeConfirmed(); }, nullptr, this);
}

// Runs inside the confirmation's Confirm, before that window hides. The resolution the window
// hands back is ignored: the kind is taken from the panel again and a new copy made.
void ProposalPanel::OnProposeConfirmed()
{
    ResolutionManager* council = ResolutionListBase::GetCouncil();
    GameSession* session = GameSession::GetCurrent();
    if (resolution == nullptr || council == nullptr || session == nullptr)
        return;
    Resolution* copy = resolution->CreateResolution();
    Nation* player = GetPlayerNation();
    // Set on each copy that is to be proposed, since CreateResolution is not told who proposes.
    copy->Proposer = player;
    CouncilWindow* window = CouncilWindow::GetCurrent();
    // Before the proposal: the window refreshes as the council announces the new vote.
    if (window != nullptr)
        window->SetVotePendingSelection(copy);
    if (copy->ChosenTargets)
    {
        PanelManager* panels = PanelManager::GetInstance();
        auto* picker = panels != nullptr ? dynamic_cast<NationPickerWindow*>(panels->GetNationPickerWindow()) : nullptr;
        if (picker == nullptr)
            return;
        // Hidden only once a picker is known to exist; the return above leaves the council window
        // on screen. The window is also handed to the picker below.
        if (window != nullptr)
            window->Hide();
        GameList<Nation*> candidates = council->GetTargetCandidates(player, copy->Key);
        // The player is added as a candidate only for kinds that may include their proposer.
        if (copy->IncludesProposer && player != nullptr)
            candidates.push_back(player);
        // The limit passed is MaxTargets when the kind limits its targets, else 0: a kind with
        // MaxTargets 3 passes 3 with LimitTargets set and 0 without it.
        picker->Open(
            candidates,
            [](const GameList<Nation*>& picked, void* context)
            { static_cast<ProposalPanel*>(context)->OnTargetsPicked(picked); },
            this, copy->LimitTargets ? copy->MaxTargets : 0, window);
    }
    else
    {
        // With no targets to choose, the registry's nations all become candidates. Without a
        // registry the copy is proposed with the candidates it was created with.
        if (session->GetWorldRegistry() != nullptr)
            for (Nation* nation : session->GetWorldRegistry()->GetNations())
                copy->Candidates.push_back(nation);
        council->Propose(copy, false);
    }
    // Reached on both branches; on the picker's, OnTargetsPicked refreshes again after its own
    // proposal.
    if (window != nullptr)
        window->RefreshLists();
}

void ProposalPanel::OnTargetsPicked(const GameList<Nation*>& picked)
{
    ResolutionManager* council = ResolutionListBase::GetCouncil();
    // Reads the kind stored at the time of the answer, as the copy made before the picker opened
    // is not passed along.
    if (resolution == nullptr || council == nullptr)
        return;
    Resolution* copy = resolution->CreateResolution();
    copy->Proposer = GetPlayerNation();
    copy->Candidates = picked;
    council->Propose(copy, false);
    if (CouncilWindow* window = CouncilWindow::GetCurrent())
        window->RefreshLists();
}

// The icons, the kind and the days text are run-time state and are not registered. The two answer
// methods are not either, as they are reached through function pointers and not by name.
SCRIPTRT_CLASS(ProposalPanel, "Game.dll", "Game", "ProposalPanel", VantoEngine::NovaBehaviour)
{
    using Self = ProposalPanel;
    c.AddMethod<&Self::Awake>("Awake");
    c.AddField("nameLabel", &Self::nameLabel);
    c.AddField("iconContent", &Self::iconContent);
    c.AddField("iconPrefab", &Self::iconPrefab);
    c.AddField("durationLabel", &Self::durationLabel);
    c.AddField("timedGroup", &Self::timedGroup);
    c.AddField("moneyCostLabel", &Self::moneyCostLabel);
    c.AddField("actionCostLabel", &Self::actionCostLabel);
    c.AddField("cooldownLabel", &Self::cooldownLabel);
    c.AddField("cooldownGroup", &Self::cooldownGroup);
    c.AddField("passBar", &Self::passBar);
    c.AddField("passLabel", &Self::passLabel);
    c.AddField("proposeButton", &Self::proposeButton);
    c.AddMethod<&Self::OnClickPropose>("OnClickPropose");
}
} // namespace Game
