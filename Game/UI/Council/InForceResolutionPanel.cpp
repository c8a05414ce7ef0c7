/*
 * Shows one resolution in force and carries out the player's request to repeal it. Show copies the
 * row's resolution into the panel and remembers both, and the later steps work from those two
 * fields. A click on the repeal button only opens a popup; its confirmation comes back through a
 * delegate to ConfirmRepeal. That step hands the selection over, proposes the repeal to the
 * council and refreshes the window's lists.
 */
#include "Game/UI/Council/InForceResolutionPanel.h"

#include "Game/Data/Keys.h"
#include "Game/Rules/Council/Resolution.h"
#include "Game/Rules/Council/ResolutionManager.h"
#include "Game/Rules/Notifications/Notification.h"
#include "Game/UI/Council/CouncilScreenText.h"
#include "Game/UI/Council/CouncilTheme.h"
#include "Game/UI/Council/CouncilWindow.h"
#include "Game/UI/Council/InForceResolutionList.h"
#include "Game/UI/Council/ProposalPanel.h"
#include "Game/UI/Council/ResolutionEffectIcon.h"
#include "Game/UI/Foundation/NationComponent.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Nation/NationFlagLabel.h"
#include "Game/UI/Popups/PopupWindow.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Graphics/Graphic.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
// The popup can outlive the panel, so the delegate goes through this function, which drops the
// answer if the panel has been destroyed.
void InForceConfirmRepeal(InForceResolutionPanel* panel)
{
    if (VantoEngine::IsAlive(panel))
        panel->ConfirmRepeal();
}
} // namespace

void InForceResolutionPanel::Awake()
{
    // The two texts are read once here and reused by each Show, which only adds the number.
    daysText = CouncilScreenText::Display(CouncilScreenText::kDaysLeftKey);
    cooldownText = CouncilScreenText::Display(CouncilScreenText::kCooldownDaysKey);
}

bool InForceResolutionPanel::Show(InForceResolutionRow* row)
{
    // The checks come before any field or label is touched, which is what leaves the panel
    // unchanged when the result is false.
    if (row == nullptr || row->resolution == nullptr)
        return false;
    const ResolutionManager* council = ResolutionListBase::GetCouncil();
    if (council == nullptr)
        return false;
    Nation* player = ProposalPanel::GetPlayerNation();
    resolution = row->resolution;
    shownRow = row;
    if (nameLabel != nullptr)
        nameLabel->set_text(resolution->Name);
    ResolutionEffectIcon::FillEffectIcons(resolution->InfoLines, icons, iconPrefab, iconContent);
    if (resolution->Proposer != nullptr)
    {
        if (firstNationFlag != nullptr)
            firstNationFlag->SetNation(resolution->Proposer);
        if (firstNationTitleLabel != nullptr)
            firstNationTitleLabel->set_text(CouncilScreenText::Display(CouncilScreenText::kProposerTitleKey));
    }
    const bool timed = resolution->HasDuration;
    NationComponent::SetActiveIfChanged(timedGroup, timed);
    if (durationLabel != nullptr)
    {
        NationComponent::SetActiveIfChanged(durationLabel->get_gameObject(), timed);
        if (timed)
            durationLabel->set_text(CouncilScreenText::TwoPart(daysText, ScreenText::Number(resolution->DaysLeft)));
    }
    NationComponent::SetActiveIfChanged(targetsGroup, resolution->ChosenTargets);
    // Flags are matched to candidates by index and the rest are hidden: with 5 flags and 2
    // candidates, flags 0 and 1 are set and 2 to 4 are switched off. Candidates beyond the number
    // of flags aren't shown.
    if (resolution->ChosenTargets && targetFlags != nullptr)
        for (int32_t j = 0; j < targetFlags->Count(); ++j)
        {
            NationFlagLabel* flag = (*targetFlags)[j];
            if (flag == nullptr)
                continue;
            const bool named = static_cast<size_t>(j) < resolution->Candidates.size();
            NationComponent::SetActiveIfChanged(flag->get_gameObject(), named);
            if (named)
                flag->SetNation(resolution->Candidates[static_cast<size_t>(j)]);
        }
    // The label is written only for a cooldown above zero. At zero it keeps its old text, which
    // isn't seen because the group is hidden at the end of this method.
    const int32_t cooldown = council->GetCooldown(player);
    if (cooldown > 0 && cooldownLabel != nullptr)
        cooldownLabel->set_text(CouncilScreenText::TwoPart(cooldownText, ScreenText::Number(cooldown)));
    // Two levels are kept apart: repealable decides whether the button is there, and may decides
    // whether it can be pressed. A member who can't afford the repeal still sees the button, in
    // the unusable colour and not interactable.
    const bool repealable = council->IsMember(player) && council->CanStartRepeal(resolution);
    if (repealButton != nullptr)
    {
        NationComponent::SetActiveIfChanged(repealButton->get_gameObject(), repealable);
        const bool may = repealable && council->CanPropose(player) && resolution->CanAffordPrimary(player);
        if (VantoEngine::UI::Graphic* graphic = repealButton->get_targetGraphic())
            graphic->set_color(may ? Authoring::Theme::kUsableColour : Authoring::Theme::kUnusableColour);
        repealButton->set_interactable(may);
    }
    // The cooldown appears only next to a visible repeal button; a player without a seat sees
    // neither.
    NationComponent::SetActiveIfChanged(cooldownGroup, repealable && cooldown > 0);
    return true;
}

void InForceResolutionPanel::OnClickRepeal()
{
    if (resolution == nullptr)
        return;
    // The delegate is bound to this panel, not to the resolution, so the confirmation acts on
    // whatever resolution the panel holds at that moment.
    auto* confirm = static_cast<PopupAction*>(
        scriptrt::DelegateFromFunction<&InForceConfirmRepeal>(PopupAction::StaticClass(), this));
    PopupWindow::ShowChoice(confirm, nullptr, CouncilScreenText::ConfirmTitle(), resolution->Name,
                            CouncilScreenText::kRepealPopupStyle, true, nullptr);
}

void InForceResolutionPanel::ConfirmRepeal()
{
    // Council and player are fetched again, as time may have passed between the click and the
    // answer.
    ResolutionManager* council = ResolutionListBase::GetCouncil();
    Nation* player = ProposalPanel::GetPlayerNation();
    if (resolution == nullptr || council == nullptr || player == nullptr)
        return;
    // Under vote for its repeal, it stays selected in the window: handed over before the vote opens, as
    // the window refreshes when the council announces it.
    InForceResolutionList::HandOverSelection(shownRow);
    CouncilWindow* window = CouncilWindow::GetCurrent();
    // ProposeRepeal has to stay the first operand: it must run even when there is no window. If
    // the council refuses, no vote opens, so the selection handed over above is withdrawn;
    // otherwise it would wait for a vote that never came.
    if (!council->ProposeRepeal(resolution, player) && window != nullptr)
        window->SetVotePendingSelection(nullptr);
    // The lists are refreshed after a refusal too, so the rows match the council's state either
    // way.
    if (window != nullptr)
        window->RefreshLists();
}

SCRIPTRT_CLASS(InForceResolutionPanel, "Game.dll", "Game", "InForceResolutionPanel", VantoEngine::NovaBehaviour)
{
    using Self = InForceResolutionPanel;
    c.AddMethod<&Self::Awake>("Awake");
    c.AddField("nameLabel", &Self::nameLabel);
    c.AddField("iconContent", &Self::iconContent);
    c.AddField("iconPrefab", &Self::iconPrefab);
    c.AddField("repealButton", &Self::repealButton);
    c.AddField("firstNationTitleLabel", &Self::firstNationTitleLabel);
    c.AddField("firstNationFlag", &Self::firstNationFlag);
    c.AddField("durationLabel", &Self::durationLabel);
    c.AddField("timedGroup", &Self::timedGroup);
    c.AddField("cooldownLabel", &Self::cooldownLabel);
    c.AddField("cooldownGroup", &Self::cooldownGroup);
    c.AddField("targetsGroup", &Self::targetsGroup);
    c.AddField("targetFlags", &Self::targetFlags);
    c.AddMethod<&Self::OnClickRepeal>("OnClickRepeal");
}
} // namespace Game
