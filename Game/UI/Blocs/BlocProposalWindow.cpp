/*
 * Fills a dialog from a proposal record and carries the step out on accept. Show stores the record
 * and picks the joining or the leaving layout by its kind; the chosen method writes the labels and
 * only then calls the base Show. The two layouts share several labels and the accept button, so
 * each must set again whatever the other may have changed. OnClickAccept goes back to the stored
 * record, which therefore has to stay valid while the dialog is open.
 */
#include "Game/UI/Blocs/BlocProposalWindow.h"

#include <algorithm>
#include <cmath>

#include "Game/Data/Keys.h"
#include "Game/Data/Text/JoinedText.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Diplomacy/Blocs/Bloc.h"
#include "Game/Diplomacy/Blocs/BlocManager.h"
#include "Game/Diplomacy/Blocs/ProposalDetails.h"
#include "Game/Diplomacy/Relations/NationRelations.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationName.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/UI/Foundation/NationStock.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UILibrary/Controls/Selectable.h"
#include "UILibrary/Graphics/Graphic.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
using ScreenText::Chars;
using ScreenText::Number;

VantoEngine::Color Tint(bool met)
{
    return met ? VantoEngine::Color::get_white() : VantoEngine::Color::get_red();
}

scriptrt::String* HaveNeed(int64_t have, int64_t need)
{
    // The order of the arguments matters: the amount held fills the pattern's first place and the
    // amount needed its second.
    return ScreenText::Fill(Keys::kHaveNeedFormat, Chars(Number(have)), Chars(Number(need)));
}

scriptrt::String* Signed(int64_t value)
{
    return scriptrt::StringNew(JoinedText({Keys::kProposalSignPrefix, std::to_string(value)}).c_str());
}

void ShowFees(const Nation* actor, VantoEngine::UI::Text* feeA, VantoEngine::UI::Text* feeB, int32_t needA,
              int32_t needB)
{
    // Fee A is paid in money and fee B in action points. The amount held is capped at the need for
    // display: with 500 money and a need of 200 the label has 200 and 200 in white, with 150 it
    // has 150 and 200 in red.
    const int32_t money = NationStock::Money(actor);
    const int32_t points = NationStock::ActionPoints(actor);
    feeB->set_color(Tint(points >= needB));
    feeA->set_color(Tint(money >= needA));
    feeB->set_text(HaveNeed(std::min(points, needB), needB));
    feeA->set_text(HaveNeed(std::min(money, needA), needA));
}

scriptrt::String* Name(Nation* nation)
{
    return nation != nullptr ? NationName(nation) : nullptr;
}
} // namespace

void BlocProposalWindow::RegisterWithPanelManager()
{
    Checked::Ref(PanelManager::GetInstance(), "the panel manager").SetBlocProposalScreen(this);
}

void BlocProposalWindow::Show(ProposalDetails* shown)
{
    // Stored before the kind is checked, so a null record or one of kind None also replaces the
    // previous proposal, though the window isn't opened for it. A null record is read as kind 0 to
    // take that same early return.
    proposal = shown;
    const auto kind = static_cast<ProposalKind>(shown != nullptr ? shown->kind : 0);
    if (kind == ProposalKind::None)
        return;
    // Whatever isn't a joining kind goes to the leaving layout, which tells only LeaveBloc apart
    // and words the rest as an expulsion.
    if (BlocManager::IsJoiningKind(kind))
    {
        titleLabel->set_text(TextTable::LookUp(Keys::kProposalJoiningTitleKey));
        ShowJoining();
    }
    else
    {
        titleLabel->set_text(TextTable::LookUp(Keys::kProposalLeavingTitleKey));
        ShowLeaving();
    }
}

void BlocProposalWindow::ShowJoining()
{
    const auto kind = static_cast<ProposalKind>(proposal->kind);
    const Bloc* bloc = proposal->targetBloc;
    newMemberObject->SetActive(kind == ProposalKind::InviteToBloc || kind == ProposalKind::FormBloc);
    // Rounded down so that a relation just short of the requirement doesn't look sufficient: 59.9
    // against 60 is shown as 59 and tinted red, where rounding to nearest would print 60. The tint
    // uses this shown value too.
    const auto relationShown = static_cast<int64_t>(std::floor(proposal->relation));
    relationLabel->set_color(Tint(proposal->requiredRelation <= static_cast<float>(relationShown)));
    influenceLabel->set_color(Tint(proposal->proposerValue >= proposal->requiredStrength));
    ShowFees(proposal->proposer, feeALabel, feeBLabel, proposal->moduleCost, proposal->primaryCost);
    SetJoining(true);
    relationLabel->set_text(HaveNeed(relationShown, static_cast<int64_t>(std::floor(proposal->requiredRelation))));
    influenceLabel->set_text(HaveNeed(proposal->proposerValue, proposal->requiredStrength));
    contributionLabel->set_text(Number(proposal->leaderIncome));
    secondAmountLabel->set_text(Number(proposal->economicWeight));
    // Without a target bloc there is no bloc name to give, so the proposer's name takes its place
    // in the description.
    scriptrt::String* otherName = bloc != nullptr ? bloc->GetDisplayName() : Name(proposal->proposer);
    const GameSession* session = GameSession::GetCurrent();
    const GameClock* clock = session != nullptr ? session->GetClock() : nullptr;
    // The ready day itself no longer counts as waiting: with ready day 120, day 119 shows the date
    // and day 120 hides it. A missing clock gives false, which also keeps FormatDate below from
    // being called on null.
    const bool waiting = clock != nullptr && clock->GetDay() < proposal->proposerReadyDay;
    // The label's parent is switched, so anything else placed under it appears and disappears with
    // the date.
    waitDateLabel->get_transform()->get_parent()->get_gameObject()->SetActive(waiting);
    if (waiting)
        waitDateLabel->set_text(clock->FormatDate(proposal->proposerReadyDay));
    // The button follows the record's own verdict; the tints and the waiting date above are
    // display only and don't feed into it.
    SetAcceptEnabled(proposal->canProceed);
    descriptionLabel->set_text(ScreenText::Fill(Chars(TextTable::LookUp(Keys::kProposalJoiningTextKey)),
                                                Chars(Name(proposal->target)), Chars(otherName)));
    GameWindowBase::Show();
}

void BlocProposalWindow::ShowLeaving()
{
    // This also hides the influence label's parent, which is why no influence text is written in
    // this layout.
    SetJoining(false);
    const Bloc* own = proposal->proposer != nullptr ? proposal->proposer->GetBloc() : nullptr;
    // Leaving names the bloc the proposer belongs to now; expelling names the target and the bloc
    // in the record.
    if (static_cast<ProposalKind>(proposal->kind) == ProposalKind::LeaveBloc)
        descriptionLabel->set_text(ScreenText::Fill(Chars(TextTable::LookUp(Keys::kProposalLeavingTextKey)),
                                                    Chars(own != nullptr ? own->GetDisplayName() : nullptr)));
    else
        descriptionLabel->set_text(ScreenText::Fill(
            Chars(TextTable::LookUp(Keys::kProposalExpelTextKey)), Chars(Name(proposal->target)),
            Chars(proposal->targetBloc != nullptr ? proposal->targetBloc->GetDisplayName() : nullptr)));
    secondAmountLabel->set_text(Signed(proposal->economicWeight));
    contributionLabel->set_text(Signed(proposal->leaderIncome));
    const GameSession* session = GameSession::GetCurrent();
    const NationRelations* relations = session != nullptr ? session->GetRelations() : nullptr;
    // A joining proposal shown earlier may have left this label red, so the colour is reset.
    relationLabel->set_color(VantoEngine::Color::get_white());
    // lround takes halves away from zero, so 2.5 becomes 3 and -2.5 becomes -3. Without a session
    // or its relations the change is shown as 0.
    relationLabel->set_text(
        Signed(relations != nullptr ? static_cast<int64_t>(std::lround(relations->sameBlocMemberAmount)) : 0));
    SetAcceptEnabled(true);
    GameWindowBase::Show();
}

void BlocProposalWindow::SetJoining(bool joining)
{
    // A missing list skips the loop, but entries aren't tested, so each one in the scene's list
    // has to be set.
    for (int32_t i = 0; joiningObjects != nullptr && i < joiningObjects->Count(); ++i)
        (*joiningObjects)[i]->SetActive(joining);
    acceptCaption->set_text(
        TextTable::LookUp(joining ? Keys::kProposalJoiningCaptionKey : Keys::kProposalLeavingCaptionKey));
    influenceLabel->get_transform()->get_parent()->get_gameObject()->SetActive(joining);
}

void BlocProposalWindow::SetAcceptEnabled(bool flag)
{
    // The tint needs a live target graphic; the button's interactable state below is set with or
    // without one.
    VantoEngine::UI::Graphic* graphic = acceptButton->get_targetGraphic();
    if (VantoEngine::IsAlive(graphic))
        graphic->set_color(flag ? VantoEngine::Color::get_white() : VantoEngine::Color::get_grey());
    acceptButton->set_interactable(flag);
}

bool BlocProposalWindow::IsAcceptEnabled() const
{
    // The button is tested first, so a window without a live one reports false.
    return VantoEngine::IsAlive(acceptButton) && acceptButton->get_interactable();
}

void BlocProposalWindow::OnClickAccept()
{
    GameSession* session = GameSession::GetCurrent();
    BlocManager* blocs = session != nullptr ? session->GetBlocManager() : nullptr;
    // canProceed is read at the moment of the tap, so the record's present value decides, not the
    // one it had when the dialog opened.
    if (proposal != nullptr && proposal->canProceed && blocs != nullptr)
        blocs->ExecuteProposal(proposal->proposer, proposal->target, static_cast<ProposalKind>(proposal->kind), false);
    // Reached in every case: the dialog closes even when no step was carried out.
    GameWindowBase::Hide();
}

SCRIPTRT_CLASS(BlocProposalWindow, "Game.dll", "Game", "BlocProposalWindow", GameWindowBase)
{
    using Self = BlocProposalWindow;
    c.AddField("acceptButton", &Self::acceptButton);
    c.AddField("titleLabel", &Self::titleLabel);
    c.AddField("descriptionLabel", &Self::descriptionLabel);
    c.AddField("relationLabel", &Self::relationLabel);
    c.AddField("influenceLabel", &Self::influenceLabel);
    c.AddField("newMemberObject", &Self::newMemberObject);
    c.AddField("feeBLabel", &Self::feeBLabel);
    c.AddField("feeALabel", &Self::feeALabel);
    c.AddField("secondAmountLabel", &Self::secondAmountLabel);
    c.AddField("contributionLabel", &Self::contributionLabel);
    c.AddField("waitDateLabel", &Self::waitDateLabel);
    c.AddField("acceptCaption", &Self::acceptCaption);
    c.AddField("joiningObjects", &Self::joiningObjects);
    c.AddMethod<&Self::OnClickAccept>("OnClickAccept");
}
} // namespace Game
