/*
 * Fills the council window's panel for one resolution and carries the player's clicks to that
 * resolution or to the council. Show stores the resolution in currentResolution; the member flags,
 * the lobbying block and the click handlers all work from that field, and the handlers return
 * while it is null. A handler checks the player's standing again, changes the model and then asks
 * the current CouncilWindow to refresh, instead of editing labels itself. Withdrawing takes one
 * more step, a popup whose answer comes back through ViewConfirmWithdraw. The council is fetched
 * anew in each method and never kept.
 */
#include "Game/UI/Council/ResolutionView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Nations/NationName.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Rules/Council/Resolution.h"
#include "Game/Rules/Council/ResolutionManager.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/Rules/Map/ProvinceView.h"
#include "Game/Rules/Notifications/Notification.h"
#include "Game/UI/Council/ActiveResolutionList.h"
#include "Game/UI/Council/CouncilScreenText.h"
#include "Game/UI/Council/CouncilTheme.h"
#include "Game/UI/Council/CouncilWindow.h"
#include "Game/UI/Council/ProposalPanel.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Foundation/TooltipPanel.h"
#include "Game/UI/Nation/NationFlagButton.h"
#include "Game/UI/Nation/NationFlagLabel.h"
#include "Game/UI/Popups/PopupWindow.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Controls/Slider.h"
#include "UILibrary/Controls/Toggle.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
// A null module and one that IntValueModule::Of finds no values for both read as 0, so callers can
// compare the result with a cost without a null test of their own.
int32_t ViewModuleValue(NationModule* module)
{
    IntValueModule* values = module != nullptr ? IntValueModule::Of(module) : nullptr;
    return values != nullptr ? values->GetValue() : 0;
}

// Target of the popup's delegate, with the view as its bound argument. The answer comes later than
// the click, and the view may be destroyed by then, so it is tested before the call.
void ViewConfirmWithdraw(ResolutionView* view)
{
    if (VantoEngine::IsAlive(view))
        view->ConfirmWithdraw();
}

// Rounds to the nearest whole number, halves away from zero: 49.4 gives 49 and 49.5 gives 50. For
// display only; Show compares the unrounded figures.
scriptrt::String* ViewNumber(float value)
{
    return scriptrt::StringNew(std::to_string(std::lround(value)).c_str());
}
} // namespace

// Allocates through the script runtime, as a managed object needs, not with plain C++ new. The
// label may be null: both Show methods then only switch the root.
CostCounter* CostCounter::New(VantoEngine::GameObject* root, VantoEngine::UI::Text* label)
{
    auto* counter = static_cast<CostCounter*>(scriptrt::ObjectNew(StaticClass()));
    counter->root = root;
    counter->label = label;
    return counter;
}

void CostCounter::ShowHaveNeed(int32_t have, int32_t need, VantoEngine::Color colour) const
{
    NationComponent::SetActiveIfChanged(root, need > 0);
    // Besides skipping a hidden pair, this keeps the clamp below valid, since std::clamp needs its
    // lower bound, 0, to be no greater than need.
    if (need < 1 || label == nullptr)
        return;
    // With a need of 5, a have of 7 shows 5 and 5 in the usable colour, 3 shows 3 and 5 in the
    // caller's colour, and -2 shows 0 and 5.
    have = std::clamp(have, 0, need);
    label->set_color(have >= need ? Authoring::Theme::kUsableColour : colour);
    label->set_text(CouncilScreenText::TwoNumbers(have, need));
}

// Leaves the label's colour alone, and at 0 or below its text too, as the root is hidden then.
void CostCounter::ShowCount(int32_t count) const
{
    NationComponent::SetActiveIfChanged(root, count > 0);
    if (count > 0 && label != nullptr)
        label->set_text(ScreenText::Number(count));
}

// Runs again on the same flag each time the lists are rebuilt. Both fields are set together
// because FillTooltip and OnClick read them later, long after this call.
void ResolutionMemberFlag::SetData(Nation* nation, Resolution* shown)
{
    member = nation;
    resolution = shown;
    const NationDefinition* definition = nation != nullptr ? nation->GetDefinition() : nullptr;
    if (flagImage != nullptr && definition != nullptr)
        flagImage->set_sprite(VantoEngine::TryCast<VantoEngine::Sprite>(definition->flagSprite));
}

bool ResolutionMemberFlag::FillTooltip()
{
    TooltipPanel* panel = GetTooltipPanel();
    // Every refusal comes before the panel is cleared, so a false return leaves the tooltip
    // panel's content untouched.
    if (member == nullptr || resolution == nullptr || !VantoEngine::IsAlive(panel) ||
        member == ProposalPanel::GetPlayerNation() || member == resolution->GetSponsor())
        return false;
    panel->Clear();
    panel->ShowText(nullptr);
    panel->AddLine(NationName(member), nullptr, true);
    // GetScoring takes no member, so the reasons read below belong to this member only through
    // this call; keep it ahead of the two loops.
    const float score = resolution->GetVoteReasons(member);
    const VoteScoring* scoring = resolution->GetScoring();
    for (scriptrt::String* line : scoring->reasons)
        panel->AddLine(line, nullptr, false);
    for (scriptrt::String* line : scoring->secondReasons)
        panel->AddLine(line, nullptr, false);
    panel->AddLine(scriptrt::StringNew(""), nullptr, false);
    panel->AddLine(CouncilScreenText::TwoPart(CouncilScreenText::Display(kScoreKey), ViewNumber(score)), nullptr,
                   false);
    return true;
}

void ResolutionMemberFlag::OnClick()
{
    GameSession* session = GameSession::GetCurrent();
    MapCameraController* camera = session != nullptr ? session->GetMapCamera() : nullptr;
    // A tap does nothing when the member is gone or has no living capital view, or when the
    // session has no living camera.
    ProvinceView* capital = Nation::IsAlive(member) ? member->GetCapitalView() : nullptr;
    if (!VantoEngine::IsAlive(camera) || !VantoEngine::IsAlive(capital))
        return;
    camera->MoveTo(capital->GetAnchorPosition());
    // The capital the camera went to, not the shown nation's: selecting another province would take
    // the camera away from the member tapped.
    camera->SelectProvinceView(capital);
}

// Looks the two fixed words up once. Show only reads them, so this has to run before the first
// Show.
void ResolutionView::Awake()
{
    daysText = CouncilScreenText::Display(CouncilScreenText::kDaysKey);
    repealTitleText = CouncilScreenText::Display(CouncilScreenText::kRepealTitleKey);
}

bool ResolutionView::Show(ActiveResolutionRow* row)
{
    Resolution* resolution = row != nullptr ? row->resolution : nullptr;
    const ResolutionManager* council = ResolutionListBase::GetCouncil();
    // Returning before the first assignment is what leaves the view, and the resolution its
    // handlers act on, as they were.
    if (resolution == nullptr || council == nullptr)
        return false;
    // Must be set before the calls further down: RebuildMemberFlags and RefreshLobbying read this
    // field without a null test.
    currentResolution = resolution;
    Nation* player = ProposalPanel::GetPlayerNation();
    const bool playerIsParty = resolution->IsPlayerParty();
    if (titleLabel != nullptr)
        titleLabel->set_text(resolution->IsRepealVote ? CouncilScreenText::TwoPart(repealTitleText, resolution->Name)
                                                      : resolution->Name);
    if (descriptionLabel != nullptr)
        descriptionLabel->set_text(resolution->Description != nullptr ? resolution->Description
                                                                      : scriptrt::StringNew(""));
    if (proposerFlag != nullptr)
        proposerFlag->SetNation(resolution->Proposer);
    if (daysLeftLabel != nullptr)
        daysLeftLabel->set_text(CouncilScreenText::TwoPart(ScreenText::Number(resolution->VoteDaysLeft), daysText));
    // The title is marked for any repeal vote, but the repealer's block also needs a sponsor to
    // show.
    const bool repeal = resolution->IsRepealVote && resolution->RepealSponsor != nullptr;
    NationComponent::SetActiveIfChanged(repealerRoot, repeal);
    if (repeal && repealerFlag != nullptr)
        repealerFlag->SetNation(resolution->RepealSponsor);
    const float support = council->GetSupportPercent(resolution);
    // Reaching the required share exactly counts as passing. The test uses the raw floats while
    // the label rounds them, so 49.6 against 50 reads as 50 of 50 but keeps the colour of a vote
    // that falls short.
    const bool passing = support >= resolution->RequiredSupport;
    if (supportLabel != nullptr)
        supportLabel->set_text(ScreenText::Fill(kSupportFormat, ScreenText::Chars(ViewNumber(support)),
                                                ScreenText::Chars(ViewNumber(resolution->RequiredSupport))));
    // The support figure is on a 0 to 100 scale and the slider on 0 to 1, so 62 becomes 0.62.
    if (supportSlider != nullptr)
        supportSlider->set_value(support * 0.01f);
    if (supportColourGraphic != nullptr)
        supportColourGraphic->set_color(passing ? Authoring::Theme::kCouncilPassingColour
                                                : Authoring::Theme::kCostShortColour);
    RebuildMemberFlags(nonSupporterParent, nonSupporterFlags, false);
    RebuildMemberFlags(supporterParent, supporterFlags, true);
    NationComponent::SetActiveIfChanged(targetsRoot, resolution->ChosenTargets);
    // The flags are a fixed set from the scene, matched to the candidates by index and never added
    // to. With 4 flags and 2 candidates the first two show and the rest are hidden; candidates
    // past the last flag get none.
    if (resolution->ChosenTargets && targetFlags != nullptr)
        for (int32_t i = 0; i < targetFlags->Count(); ++i)
            if (NationFlagButton* flag = (*targetFlags)[i])
            {
                const bool named = static_cast<size_t>(i) < resolution->Candidates.size();
                NationComponent::SetActiveIfChanged(flag->get_gameObject(), named);
                if (named)
                    flag->SetNation(resolution->Candidates[static_cast<size_t>(i)]);
            }
    if (supportToggle != nullptr)
    {
        // The toggle is for council members outside the vote's party, the same condition
        // OnSupportToggled checks again. It takes its state from the votes recorded in the
        // resolution.
        NationComponent::SetActiveIfChanged(supportToggle->get_gameObject(),
                                            !playerIsParty && council->IsMember(player));
        supportToggle->Set(resolution->HasVotedYes(player), false);
    }
    RefreshLobbying(playerIsParty);
    return true;
}

// Fills one of the two lists, for or against. Flag j stands for member j in both, and exactly one
// list shows it: with 5 members and 3 yes votes each list holds 5 flags, of which the supporters
// show 3 and the others 2. The caller must have checked that the council exists.
void ResolutionView::RebuildMemberFlags(VantoEngine::GameObject* parent, GameList<ResolutionMemberFlag*>& flags,
                                        bool wantSupport)
{
    const ResolutionManager* council = ResolutionListBase::GetCouncil();
    const GameList<Nation*>& members = council->Members;
    if (memberFlagPrefab != nullptr && VantoEngine::IsAlive(parent))
        while (flags.size() < members.size())
        {
            ResolutionMemberFlag* flag =
                VantoEngine::Object::Instantiate(memberFlagPrefab, parent->get_transform(), false);
            flag->get_transform()->set_localScale({1.0f, 1.0f, 1.0f});
            flag->get_gameObject()->SetActive(false);
            flags.push_back(flag);
        }
    for (size_t j = 0; j < flags.size(); ++j)
    {
        // The index test comes first because the list can be longer than the council after members
        // leave; the surplus flags are hidden and members is not read past its end.
        const bool shown = j < members.size() && currentResolution->HasVotedYes(members[j]) == wantSupport;
        if (shown)
            flags[j]->SetData(members[j], currentResolution);
        NationComponent::SetActiveIfChanged(flags[j]->get_gameObject(), shown);
    }
}

void ResolutionView::RefreshLobbying(bool playerIsParty)
{
    if (lobbyButton == nullptr)
        return;
    NationComponent::SetActiveIfChanged(lobbyButton->get_gameObject(), playerIsParty);
    // The rest of the block lies unused while the button is hidden, so its labels are not updated
    // for a player outside the party.
    if (!playerIsParty)
        return;
    const ResolutionManager* council = ResolutionListBase::GetCouncil();
    Nation* player = ProposalPanel::GetPlayerNation();
    const int32_t points = player != nullptr ? ViewModuleValue(player->GetPrimaryModule()) : 0;
    const int32_t money = player != nullptr && player->GetStateSet() != nullptr
                              ? ViewModuleValue(player->GetStateSet()->GetTreasury())
                              : 0;
    const int32_t pointCost = currentResolution->GetLobbyPrimaryCost();
    // Lobbying opens when no cooldown is left and the points cover the cost, equality included: 10
    // points against a cost of 10 is enough, 9 is not.
    const bool may = council->LobbyCooldown <= 0 && points >= pointCost;
    if (VantoEngine::UI::Graphic* graphic = lobbyButton->get_targetGraphic())
        graphic->set_color(may ? Authoring::Theme::kUsableColour : Authoring::Theme::kUnusableColour);
    lobbyButton->set_interactable(may);
    if (lobbyBonusLabel != nullptr)
        lobbyBonusLabel->set_text(ViewNumber(council->LobbyBonusAmount));
    // The chance is held as a fraction, so 0.25 is passed on as 25.
    if (lobbyChanceLabel != nullptr)
        lobbyChanceLabel->set_text(CouncilScreenText::Percent(council->LobbyChance * 100.0f));
    // Given the usable colour for both cases, this pair looks the same whether or not the cost is
    // met; the points pair below changes colour when short.
    if (moneyCounter != nullptr)
        moneyCounter->ShowHaveNeed(money, currentResolution->GetLobbyTreasuryCost(), Authoring::Theme::kUsableColour);
    if (actionPointCounter != nullptr)
        actionPointCounter->ShowHaveNeed(points, pointCost, Authoring::Theme::kCostShortColour);
    if (cooldownCounter != nullptr)
        cooldownCounter->ShowCount(council->LobbyCooldown);
}

void ResolutionView::OnSupportToggled(bool on)
{
    const ResolutionManager* council = ResolutionListBase::GetCouncil();
    Nation* player = ProposalPanel::GetPlayerNation();
    if (currentResolution == nullptr || council == nullptr || currentResolution->IsPlayerParty() ||
        !council->IsMember(player))
        return;
    // A yes vote needs an open vote, while taking one back does not. The refresh below runs in
    // either case, even when nothing was added.
    if (on)
    {
        if (currentResolution->IsVoteOpen())
            currentResolution->AddYesVote(player);
    }
    else
        currentResolution->RemoveYesVote(player, currentResolution->IsRepealVote);
    Reshow();
}

// Repeats the party and cooldown tests behind the button's state, since the council may have
// changed since the last Show.
void ResolutionView::OnClickLobby()
{
    const ResolutionManager* council = ResolutionListBase::GetCouncil();
    if (currentResolution == nullptr || council == nullptr || !currentResolution->IsPlayerParty() ||
        council->LobbyCooldown > 0)
        return;
    currentResolution->Lobby();
    Reshow();
}

// Changes nothing itself: it binds this view into a delegate and hands it to the popup, which
// shows the resolution's name. The withdrawal happens in ConfirmWithdraw.
void ResolutionView::OnClickWithdraw()
{
    if (currentResolution == nullptr || !currentResolution->IsPlayerParty())
        return;
    auto* confirm = static_cast<PopupAction*>(
        scriptrt::DelegateFromFunction<&ViewConfirmWithdraw>(PopupAction::StaticClass(), this));
    PopupWindow::ShowChoice(confirm, nullptr, CouncilScreenText::ConfirmTitle(), currentResolution->Name,
                            CouncilScreenText::kRepealPopupStyle, true, nullptr);
}

void ResolutionView::ConfirmWithdraw()
{
    ResolutionManager* council = ResolutionListBase::GetCouncil();
    // Only the vote's own party takes it back: the council would withdraw any member's vote.
    if (currentResolution == nullptr || council == nullptr || !currentResolution->IsPlayerParty())
        return;
    council->Withdraw(ProposalPanel::GetPlayerNation(), currentResolution);
    if (CouncilWindow* window = CouncilWindow::GetCurrent())
        window->RefreshContent();
}

// Goes through the window instead of calling Show, so the lists beside this view are refreshed as
// well. Without a current window it does nothing.
void ResolutionView::Reshow()
{
    if (CouncilWindow* window = CouncilWindow::GetCurrent())
        window->RefreshLists();
}

// A plain managed object, not a component. It is marked serializable, and the view holds it in its
// three counter fields.
SCRIPTRT_CLASS(CostCounter, "Game.dll", "Game", "CostCounter", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("root", &CostCounter::root);
    c.AddField("label", &CostCounter::label);
}

// Only the image is registered; member and resolution are runtime state that SetData supplies.
SCRIPTRT_CLASS(ResolutionMemberFlag, "Game.dll", "Game", "ResolutionMemberFlag", NationComponent)
{
    c.AddField("flagImage", &ResolutionMemberFlag::flagImage);
    c.AddMethod<&ResolutionMemberFlag::OnClick>("OnClick");
}

// Registers the scene fields and the methods called by name. The cached words, the flag lists and
// currentResolution stay out, as they are filled at run time.
SCRIPTRT_CLASS(ResolutionView, "Game.dll", "Game", "ResolutionView", VantoEngine::NovaBehaviour)
{
    using Self = ResolutionView;
    c.AddField("titleLabel", &Self::titleLabel);
    c.AddField("descriptionLabel", &Self::descriptionLabel);
    c.AddField("proposerFlag", &Self::proposerFlag);
    c.AddField("daysLeftLabel", &Self::daysLeftLabel);
    c.AddField("supportLabel", &Self::supportLabel);
    c.AddField("supportSlider", &Self::supportSlider);
    c.AddField("supportColourGraphic", &Self::supportColourGraphic);
    c.AddField("nonSupporterParent", &Self::nonSupporterParent);
    c.AddField("supporterParent", &Self::supporterParent);
    c.AddField("memberFlagPrefab", &Self::memberFlagPrefab);
    c.AddField("supportToggle", &Self::supportToggle);
    c.AddField("targetsRoot", &Self::targetsRoot);
    c.AddField("targetFlags", &Self::targetFlags);
    c.AddField("repealerRoot", &Self::repealerRoot);
    c.AddField("repealerFlag", &Self::repealerFlag);
    c.AddField("lobbyButton", &Self::lobbyButton);
    c.AddField("lobbyChanceLabel", &Self::lobbyChanceLabel);
    c.AddField("lobbyBonusLabel", &Self::lobbyBonusLabel);
    c.AddField("moneyCounter", &Self::moneyCounter);
    c.AddField("actionPointCounter", &Self::actionPointCounter);
    c.AddField("cooldownCounter", &Self::cooldownCounter);
    c.AddMethod<&Self::Awake>("Awake");
    c.AddMethod<&Self::OnSupportToggled>("OnSupportToggled");
    c.AddMethod<&Self::OnClickLobby>("OnClickLobby");
    c.AddMethod<&Self::OnClickWithdraw>("OnClickWithdraw");
}
} // namespace Game
