/*
 * Shows one candidate's record in a row of widgets and turns clicks into changes of its
 * leadership. SetCandidate stores the record and calls Refresh, which fills the texts and bars and
 * has RefreshPips match the pips and controls to the level. The remove, raise and lower clicks
 * only open a popup; its answer reaches the matching Confirm method, which looks the leadership up
 * again because the game can change while the popup is open. SetUp has to run before pips can
 * appear, since it makes their list.
 */
#include "Game/UI/Blocs/BlocCandidateRow.h"

#include <algorithm>

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Diplomacy/Blocs/BlocScoreBreakdown.h"
#include "Game/Diplomacy/Blocs/BlocScoring.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Nations/NationName.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Modules/BlocCandidate.h"
#include "Game/Modules/BlocLeadership.h"
#include "Game/Modules/EconomyModule.h"
#include "Game/Rules/Notifications/Notification.h"
#include "Game/UI/Blocs/BlocCandidateTooltip.h"
#include "Game/UI/Blocs/BlocScoreTooltip.h"
#include "Game/UI/Blocs/BlocStepCostIndicator.h"
#include "Game/UI/Foundation/NationStock.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Foundation/TooltipPanel.h"
#include "Game/UI/Popups/PopupWindow.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "Shims/ScriptRuntime/Delegates.h"
#include "Shims/ScriptRuntime/TextFormatting.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
// The order must follow the Label enum: LoadLabels adds the texts in this order and GetLabel
// indexes them by enum value. A missing entry would still compile and leave a null key at the end.
constexpr const char* kBlocRowLabelKeys[BlocCandidateRow::kLabelCount] = {
    Keys::kBlocRowLeaderKey,       Keys::kBlocRowRelationKey, Keys::kBlocRowDistanceKey,  Keys::kBlocRowSameBlocKey,
    Keys::kBlocRowCivilisationKey, Keys::kBlocRowTotalKey,    Keys::kBlocRowLeadershipKey};

constexpr VantoEngine::Color kCandidateLow{1.0f, 0.0f, 0.0f, 1.0f};
constexpr VantoEngine::Color kCandidateHigh{0.0f, 1.0f, 0.0f, 1.0f};

// A popup can be answered after its row has been destroyed; the answer is then dropped.
template <void (BlocCandidateRow::*Method)()> void CandidateRowAnswer(BlocCandidateRow* row)
{
    if (VantoEngine::IsAlive(row))
        (row->*Method)();
}

// The delegate holds a plain function and its target, so the method to call is a template
// argument: each Confirm method gets its own CandidateRowAnswer.
template <void (BlocCandidateRow::*Method)()> PopupAction* CandidateRowAction(BlocCandidateRow* row)
{
    return static_cast<PopupAction*>(
        scriptrt::DelegateFromFunction<&CandidateRowAnswer<Method>>(PopupAction::StaticClass(), row));
}

void CandidateRowFill(VantoEngine::UI::Image* bar, float fill)
{
    if (!VantoEngine::IsAlive(bar))
        return;
    bar->set_fillAmount(fill);
    bar->set_color(VantoEngine::Color::Lerp(kCandidateLow, kCandidateHigh, fill));
}

// A missing record or dead nation gives an empty text, so callers can fill their messages without
// a check of their own.
scriptrt::String* CandidateRowName(const BlocCandidate* record)
{
    const Nation* nation = record != nullptr ? record->GetNation() : nullptr;
    return Nation::IsAlive(nation) ? NationName(nation) : scriptrt::StringNew("");
}
} // namespace

// The labels and the pip list are made before the children receive the row, so a child that asks
// for a label finds it ready. A second run would replace the pip list and lose track of the pips
// already shown.
void BlocCandidateRow::SetUp()
{
    NationComponent::SetUp();
    LoadLabels();
    pips = scriptrt::List<VantoEngine::GameObject*>::New();
    if (VantoEngine::IsAlive(detailChild))
        detailChild->SetRow(this);
    if (VantoEngine::IsAlive(candidateChild))
        candidateChild->SetRow(this);
    if (VantoEngine::IsAlive(stepCostChild))
        stepCostChild->SetRow(this);
}

// Starts a new list on each call: adding to the old one would leave fourteen entries after two
// calls, with GetLabel still reading the first seven.
void BlocCandidateRow::LoadLabels()
{
    labels = scriptrt::List<scriptrt::String*>::New();
    for (const char* key : kBlocRowLabelKeys)
        labels->Add(TextTable::LookUp(key));
}

// An index outside the list, kLabelCount included, gives null.
scriptrt::String* BlocCandidateRow::GetLabel(Label which)
{
    if (labels == nullptr)
        LoadLabels();
    return which >= 0 && which < labels->Count() ? (*labels)[which] : nullptr;
}

void BlocCandidateRow::SetCandidate(BlocCandidate* value)
{
    candidate = value;
    Refresh();
}

// False also when there is no record or leadership, so RefreshPips then treats the row as another
// nation's.
bool BlocCandidateRow::IsOwnNation() const
{
    const BlocLeadership* leadership = candidate != nullptr ? candidate->GetLeadership() : nullptr;
    return leadership != nullptr && candidate->GetNation() == leadership->GetNation();
}

void BlocCandidateRow::Refresh()
{
    Nation* nation = candidate != nullptr ? candidate->GetNation() : nullptr;
    if (Nation::IsAlive(nation))
    {
        if (VantoEngine::IsAlive(nameLabel))
            nameLabel->set_text(NationName(nation));
        const NationDefinition* definition = nation->GetDefinition();
        if (VantoEngine::IsAlive(flagImage) && definition != nullptr)
            flagImage->set_sprite(VantoEngine::TryCast<VantoEngine::Sprite>(definition->flagSprite));
        // The cast drops the fraction: a score of 12.9 shows as 12.
        if (VantoEngine::IsAlive(scoreLabel))
            scoreLabel->set_text(ScreenText::Number(static_cast<int64_t>(candidate->GetScore())));
        // The share is clamped because it serves as fill and colour weight alike: 1.3 shows as a
        // full green bar.
        CandidateRowFill(progressBar, std::clamp(candidate->GetShare(), 0.0f, 1.0f));
        const BlocScoreBreakdown* breakdown = candidate->GetBreakdown();
        // The four displayed parts over their weight sum: 10, 5, 3 and 2 over 40 fill half the
        // bar. A zero sum leaves the bar empty instead of dividing by zero.
        float parts = 0.0f;
        if (breakdown != nullptr && breakdown->displayWeightSum != 0.0f)
            parts = (breakdown->relationDisplay + breakdown->distanceDisplay + breakdown->civilisationDisplay +
                     breakdown->commonBlocDisplay) /
                    breakdown->displayWeightSum;
        CandidateRowFill(breakdownBar, parts);
        const NationStateSet* set = nation->GetStateSet();
        const EconomyModule* economy = set != nullptr ? EconomyModule::Of(set->GetEconomyModule()) : nullptr;
        const BlocScoring* scoring = BlocScoring::GetInstance();
        if (VantoEngine::IsAlive(economyBar) && economy != nullptr && scoring != nullptr)
        {
            VantoEngine::Color colour;
            // The call also writes the colour, so it has to come before set_color.
            economyBar->set_fillAmount(
                economy->GetScalePosition(colour, scoring->rankIgnoredLowest, scoring->rankIgnoredTop));
            economyBar->set_color(colour);
        }
        // Looked up again on each refresh, ahead of the breakdown child's own refresh below, so
        // that GetLabel returns the text table's present wording.
        LoadLabels();
        RefreshPips();
        SetActiveIfChanged(notPlayerMarker, !nation->IsPlayer());
    }
    if (VantoEngine::IsAlive(detailChild))
        detailChild->RefreshTooltip();
}

void BlocCandidateRow::RefreshPips()
{
    if (!VantoEngine::IsAlive(get_gameObject()) || candidate == nullptr || pips == nullptr)
        return;
    // The difference is taken once and counted down, so the growing list does not shorten the
    // loop: level 3 with one pip adds two. A missing prefab ends it at once.
    for (int32_t difference = candidate->GetLevel() - pips->Count(); difference > 0 && VantoEngine::IsAlive(pipPrefab);
         --difference)
    {
        auto* pip = VantoEngine::Object::Instantiate<VantoEngine::GameObject>(pipPrefab, pipContent);
        // The copy is given unit scale and switched on, whatever state the prefab is kept in.
        pip->get_transform()->set_localScale({1.0f, 1.0f, 1.0f});
        pip->SetActive(true);
        pips->Add(pip);
    }
    // Surplus pips go from the end: level 1 with three pips removes two. The floor of zero matters
    // for a negative level, which would otherwise keep the loop going on an empty list and index
    // it at -1.
    while (pips->Count() > std::max(0, candidate->GetLevel()))
    {
        VantoEngine::GameObject* last = (*pips)[pips->Count() - 1];
        // The entry leaves the list even if its object is already gone, so the count still falls
        // and the loop ends.
        pips->RemoveAt(pips->Count() - 1);
        if (VantoEngine::IsAlive(last))
            VantoEngine::Object::Destroy(last);
    }
    const bool other = !IsOwnNation();
    SetActiveIfChanged(removeControl, other);
    SetActiveIfChanged(raiseControl, other && candidate->CanRaiseLevel());
}

// Returns false only without a panel; a missing record still shows a text. The score is scaled
// first and written without decimals: 0.42 at a scale of 100 reads 42.
bool BlocCandidateRow::FillTooltip()
{
    TooltipPanel* panel = GetTooltipPanel();
    if (panel == nullptr)
        return false;
    if (candidate == nullptr)
    {
        panel->ShowText(TextTable::LookUp(Keys::kIntegrationRowHoverEmptyKey));
        return true;
    }
    std::u16string score;
    scriptrt::AppendFormattedNumber(score, tooltipScale * candidate->GetScore(), true, u"F0");
    panel->ShowText(ScreenText::Fill(ScreenText::Chars(TextTable::LookUp(Keys::kIntegrationRowHoverKey)),
                                     ScreenText::Chars(CandidateRowName(candidate)), score));
    return true;
}

void BlocCandidateRow::OnClickRemove()
{
    // The own nation is refused here as well as by the hidden control, and once more in
    // ConfirmRemove.
    if (candidate == nullptr || IsOwnNation() || !BlocScoring::LeadershipScreensAct())
        return;
    scriptrt::String* name = CandidateRowName(candidate);
    // The text is filled twice: a translation may name the nation in a part of it that itself holds {0}.
    scriptrt::String* once = ScreenText::Fill(ScreenText::Chars(TextTable::LookUp(Keys::kIntegrationRemoveTextKey)),
                                              ScreenText::Chars(name));
    PopupWindow::ShowChoice(CandidateRowAction<&BlocCandidateRow::ConfirmRemove>(this), nullptr,
                            ScreenText::Fill(ScreenText::Chars(once), ScreenText::Chars(name)),
                            TextTable::LookUp(Keys::kIntegrationRemoveTitleKey), kRemovePopupKind, true, nullptr);
}

void BlocCandidateRow::ConfirmRemove()
{
    BlocLeadership* leadership = candidate != nullptr ? candidate->GetLeadership() : nullptr;
    if (leadership != nullptr && !IsOwnNation() && BlocScoring::LeadershipScreensAct())
        leadership->RemoveMember(candidate->GetNation(), false);
}

void BlocCandidateRow::OnClickRaise()
{
    BlocLeadership* leadership = candidate != nullptr ? candidate->GetLeadership() : nullptr;
    if (leadership == nullptr || !leadership->CanAffordLevel() || !BlocScoring::LeadershipScreensAct())
        return;
    const BlocScoring* scoring = BlocScoring::GetInstance();
    // Without a scoring instance the popup quotes a cost of 1.
    const int32_t cost = scoring != nullptr ? scoring->GetCandidateStepCost() : 1;
    // The points shown stop at the cost: with a cost of 3, five points read as 3 of 3 and two as 2
    // of 3. The inner max keeps the upper bound from falling below zero, since std::clamp requires
    // ordered bounds.
    const int32_t points = std::clamp(NationStock::ActionPoints(leadership->GetNation()), 0, std::max(0, cost));
    scriptrt::String* costLine =
        ScreenText::Fill(ScreenText::Chars(TextTable::LookUp(Keys::kIntegrationLevelCostKey)),
                         ScreenText::Chars(ScreenText::Number(points)), ScreenText::Chars(ScreenText::Number(cost)));
    PopupWindow::ShowChoice(CandidateRowAction<&BlocCandidateRow::ConfirmRaise>(this), nullptr, costLine,
                            ScreenText::Fill(ScreenText::Chars(TextTable::LookUp(Keys::kIntegrationRaiseTitleKey)),
                                             ScreenText::Chars(CandidateRowName(candidate))),
                            kLevelPopupKind, true, nullptr);
}

// The row refreshes even when nothing was raised, so its pips and controls show whatever level the
// record now has.
void BlocCandidateRow::ConfirmRaise()
{
    BlocLeadership* leadership = candidate != nullptr ? candidate->GetLeadership() : nullptr;
    if (leadership != nullptr && BlocScoring::LeadershipScreensAct())
        leadership->RaiseMemberLevel(candidate->GetNation(), true);
    Refresh();
}

// Only the record is checked before asking; the leadership is first needed, and checked, in
// ConfirmLower.
void BlocCandidateRow::OnClickLower()
{
    if (candidate == nullptr || !BlocScoring::LeadershipScreensAct())
        return;
    PopupWindow::ShowChoice(CandidateRowAction<&BlocCandidateRow::ConfirmLower>(this), nullptr, scriptrt::StringNew(""),
                            ScreenText::Fill(ScreenText::Chars(TextTable::LookUp(Keys::kIntegrationLowerTitleKey)),
                                             ScreenText::Chars(CandidateRowName(candidate))),
                            kLevelPopupKind, true, nullptr);
}

void BlocCandidateRow::ConfirmLower()
{
    BlocLeadership* leadership = candidate != nullptr ? candidate->GetLeadership() : nullptr;
    if (leadership != nullptr && BlocScoring::LeadershipScreensAct())
        leadership->LowerMemberLevel(candidate->GetNation(), true);
    Refresh();
}

// Needs only a record: moving the camera is not held back by LeadershipScreensAct as the other
// clicks are.
void BlocCandidateRow::OnClickGoTo()
{
    if (candidate != nullptr)
        BlocLeadership::FocusCameraOnNation(candidate->GetNation());
}

// Scene data and click bindings find members by these names, so a renamed string must be changed
// there too. The Confirm methods are absent because the popups reach them through delegates, not
// by name.
SCRIPTRT_CLASS(BlocCandidateRow, "Game.dll", "Game", "BlocCandidateRow", NationComponent)
{
    using Self = BlocCandidateRow;
    c.AddField("nameLabel", &Self::nameLabel);
    c.AddField("flagImage", &Self::flagImage);
    c.AddField("scoreLabel", &Self::scoreLabel);
    c.AddField("progressBar", &Self::progressBar);
    c.AddField("breakdownBar", &Self::breakdownBar);
    c.AddField("economyBar", &Self::economyBar);
    c.AddField("removeControl", &Self::removeControl);
    c.AddField("raiseControl", &Self::raiseControl);
    c.AddField("pipContent", &Self::pipContent);
    c.AddField("pipPrefab", &Self::pipPrefab);
    c.AddField("notPlayerMarker", &Self::notPlayerMarker);
    c.AddField("tooltipScale", &Self::tooltipScale);
    c.AddField("detailChild", &Self::detailChild);
    c.AddField("candidateChild", &Self::candidateChild);
    c.AddField("stepCostChild", &Self::stepCostChild);
    c.AddMethod<&Self::OnClickRemove>("OnClickRemove");
    c.AddMethod<&Self::OnClickRaise>("OnClickRaise");
    c.AddMethod<&Self::OnClickLower>("OnClickLower");
    c.AddMethod<&Self::OnClickGoTo>("OnClickGoTo");
}
} // namespace Game
