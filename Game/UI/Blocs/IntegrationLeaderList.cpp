/*
 * Keeps one row per active bloc leadership up to date and lets the player opt out of a leadership
 * or back in. A score change reaches the list's Refresh, which scales the rows still running so
 * that their shares are relative to each other, drops the rest, adds rows for newly active
 * leaderships and sorts. Rows look up the player and the player's own leadership afresh on each
 * refresh or click. Opting out or in passes through a popup whose answer calls back into the row.
 * Refresh does nothing until Awake has made the row list and OnEnable has found a scoring.
 */
#include "Game/UI/Blocs/IntegrationLeaderList.h"

#include <algorithm>
#include <string>
#include <vector>

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Diplomacy/Wars/WarManager.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Nations/NationName.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Modules/BlocCandidate.h"
#include "Game/Modules/BlocLeadership.h"
#include "Game/Rules/Notifications/Notification.h"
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
// The popup is answered some time after it opens, and the list may have destroyed the row by then,
// so the row is tested before the method runs on it.
template <void (IntegrationLeaderRow::*Method)()> void LeaderRowAnswer(IntegrationLeaderRow* row)
{
    if (VantoEngine::IsAlive(row))
        (row->*Method)();
}

// Binds the row as the argument of a plain function, one instantiation per method, so that the
// popup needs to know nothing about rows.
template <void (IntegrationLeaderRow::*Method)()> PopupAction* LeaderRowAction(IntegrationLeaderRow* row)
{
    return static_cast<PopupAction*>(
        scriptrt::DelegateFromFunction<&LeaderRowAnswer<Method>>(PopupAction::StaticClass(), row));
}

Nation* LeaderListPlayer()
{
    GameSession* session = GameSession::GetCurrent();
    return session != nullptr ? session->GetPlayerNation() : nullptr;
}

scriptrt::String* LeaderListNumber(double value, std::u16string_view format)
{
    std::u16string text;
    scriptrt::AppendFormattedNumber(text, value, true, format);
    return scriptrt::StringNewUTF16(text.data(), text.size());
}

// The third sort key. A program without a living leader or a state set counts as 0, so it ranks
// below any leader with a positive value.
int32_t LeaderEconomy(const BlocLeadership* program)
{
    const Nation* leader = program != nullptr ? program->GetNation() : nullptr;
    const NationStateSet* set = Nation::IsAlive(leader) ? leader->GetStateSet() : nullptr;
    return set != nullptr ? Nation::GetEconomicValue(set->GetEconomyModule()) : 0;
}

void LeaderRowText(VantoEngine::UI::Text* label, scriptrt::String* text)
{
    if (VantoEngine::IsAlive(label))
        label->set_text(text);
}

// The player at war with the program's leader.
bool AtWarWithLeader(const Nation* player, const BlocLeadership* program)
{
    GameSession* session = GameSession::GetCurrent();
    const WarManager* wars = session != nullptr ? session->GetWarManager() : nullptr;
    return wars != nullptr && program != nullptr && wars->FindWar(player, program->GetNation()) != nullptr;
}
} // namespace

// ---- Members tooltip ----

bool IntegrationMembersTooltip::FillTooltip()
{
    TooltipPanel* panel = GetTooltipPanel();
    if (program == nullptr || panel == nullptr)
        return false;
    panel->ShowText(scriptrt::StringNew(""));
    Nation* leader = program->GetNation();
    // The leader's line is added even when the leader is no longer alive, so the members always
    // follow it. The loop skips the leader, who can be among the members too and would otherwise
    // appear twice.
    panel->AddLine(Nation::IsAlive(leader) ? NationName(leader) : scriptrt::StringNew(""), nullptr, false);
    for (const BlocCandidate* record : program->GetMembers())
        if (record != nullptr && record->GetNation() != leader && Nation::IsAlive(record->GetNation()))
            panel->AddLine(NationName(record->GetNation()), nullptr, false);
    return true;
}

// ---- Row ----

void IntegrationLeaderRow::SetProgram(BlocLeadership* value)
{
    program = value;
    if (VantoEngine::IsAlive(membersTooltip))
        membersTooltip->program = value;
    // With a normaliser of 1 the row shows the program's own strength ratio; the list's next
    // Refresh puts the share among the listed programs in its place.
    Refresh(1.0f);
}

void IntegrationLeaderRow::Refresh(float normaliser)
{
    if (program == nullptr)
        return;
    Nation* player = LeaderListPlayer();
    Nation* leader = program->GetNation();
    BlocLeadership* own = BlocLeadership::OfNation(player);
    // A leadership's own nation is among its candidates, so without the first test the player's
    // own row would be marked as a candidacy.
    const bool isCandidate = leader != player && program->FindCandidate(player) != nullptr;
    SetActiveIfChanged(candidateMarker, isCandidate);
    // The partners of the player's own leadership are the programs the player has opted out of:
    // OnClickOptOut leads to AddPartner and OnClickOptIn to RemovePartner. During a war with the
    // leader the marker stays off although the partner entry remains.
    const bool optedOut = own != nullptr && own->IsPartner(program) && !AtWarWithLeader(player, program);
    SetActiveIfChanged(optedOutMarker, optedOut);
    if (Nation::IsAlive(leader))
    {
        LeaderRowText(nameLabel, NationName(leader));
        const NationDefinition* definition = leader->GetDefinition();
        if (VantoEngine::IsAlive(flagImage) && definition != nullptr)
            flagImage->set_sprite(VantoEngine::TryCast<VantoEngine::Sprite>(definition->flagSprite));
    }
    const BlocScoring* scoring = BlocScoring::GetInstance();
    const bool anyTotal = scoring != nullptr && scoring->GetTotalLeadershipScore() >= 1;
    // For example, a ratio of 0.25 with a normaliser of 2 gives 0.5, shown as 50.00 with a
    // percentScale of 100. While the total score is below 1 the share is 0 whatever the ratio
    // says.
    const float share = anyTotal ? std::clamp(program->GetStrengthRatio() * normaliser, 0.0f, 1.0f) : 0.0f;
    LeaderRowText(shareLabel, ScreenText::Fill(kPercentFormat, ScreenText::Chars(LeaderListNumber(
                                                                   static_cast<double>(share) * percentScale, u"F2"))));
    const float attraction = BlocLeadership::GetAttractionToward(own, leader);
    LeaderRowText(attractionLabel, LeaderListNumber(attraction, u"G"));
    if (VantoEngine::IsAlive(attractionBar))
        attractionBar->set_fillAmount(attraction);
    if (VantoEngine::IsAlive(memberShareLabel))
    {
        // The label's parent is switched, not the label alone, so whatever else sits under that
        // parent appears and disappears with the bonus. The parent must exist, as it is used
        // unchecked.
        SetActiveIfChanged(memberShareLabel->get_transform()->get_parent()->get_gameObject(), isCandidate);
        if (isCandidate)
            memberShareLabel->set_text(ScreenText::Number(program->GetMemberBonus()));
    }
    SetActiveIfChanged(anyMarker, optedOut || isCandidate);
}

void IntegrationLeaderRow::OnClickGoTo()
{
    if (program != nullptr)
        BlocLeadership::FocusCameraOnNation(program->GetNation());
}

void IntegrationLeaderRow::OnClickOptOut()
{
    BlocLeadership* own = BlocLeadership::OfNation(LeaderListPlayer());
    // Besides a program already opted out of, this refuses the player's own leadership, which is
    // listed here like the others.
    if (program == nullptr || own == nullptr || own->IsPartner(program) || own == program)
        return;
    PopupWindow::ShowChoice(LeaderRowAction<&IntegrationLeaderRow::ConfirmOptOut>(this), nullptr,
                            ScreenText::Fill(ScreenText::Chars(TextTable::LookUp(Keys::kIntegrationOptOutTextKey)),
                                             ScreenText::Chars(NationName(program->GetNation()))),
                            TextTable::LookUp(Keys::kIntegrationOptOutTitleKey), kOptOutPopupKind, true, nullptr);
}

void IntegrationLeaderRow::OnClickOptIn()
{
    BlocLeadership* own = BlocLeadership::OfNation(LeaderListPlayer());
    // Only an existing opt-out can be taken back, so the own leadership needs no test of its own
    // here: OnClickOptOut and ConfirmOptOut both refuse to enter it as its own partner.
    if (program == nullptr || own == nullptr || !own->IsPartner(program))
        return;
    PopupWindow::ShowChoice(LeaderRowAction<&IntegrationLeaderRow::ConfirmOptIn>(this), nullptr,
                            ScreenText::Fill(ScreenText::Chars(TextTable::LookUp(Keys::kIntegrationOptInTextKey)),
                                             ScreenText::Chars(NationName(program->GetNation()))),
                            TextTable::LookUp(Keys::kIntegrationOptInTitleKey), kOptInPopupKind, true, nullptr);
}

void IntegrationLeaderRow::ConfirmOptOut()
{
    // The player's leadership is looked up again because it may have changed while the popup was
    // open. The test against the own program is repeated for the same reason.
    if (BlocLeadership* own = BlocLeadership::OfNation(LeaderListPlayer()); own != nullptr && own != program)
        own->AddPartner(program, true);
    Refresh(1.0f);
}

void IntegrationLeaderRow::ConfirmOptIn()
{
    if (BlocLeadership* own = BlocLeadership::OfNation(LeaderListPlayer()))
        own->RemovePartner(program, true);
    Refresh(1.0f);
}

// ---- List ----

void IntegrationLeaderList::Awake()
{
    rows = scriptrt::List<IntegrationLeaderRow*>::New();
}

void IntegrationLeaderList::OnEnable()
{
    // Without a leadership of the player the list listens to nothing, even if a scoring exists.
    // The method can be called repeatedly, and the window does so on each refresh: an unchanged
    // scoring returns early, so the list is not subscribed twice.
    BlocScoring* live = BlocLeadership::OfNation(LeaderListPlayer()) != nullptr ? BlocScoring::GetInstance() : nullptr;
    if (live == scoring)
        return;
    // The old scoring must be left before the pointer is overwritten, as nothing else remembers
    // it. It may already be destroyed, hence the test.
    if (VantoEngine::IsAlive(scoring))
        scoring->Subscribe(this, false);
    scoring = live;
    if (scoring != nullptr)
        scoring->Subscribe(this, true);
}

void IntegrationLeaderList::OnDisable()
{
    if (VantoEngine::IsAlive(scoring))
        scoring->Subscribe(this, false);
    // Clearing the pointer makes the next OnEnable see a difference and subscribe again; if it
    // were kept, the early return there would leave the list deaf.
    scoring = nullptr;
}

void IntegrationLeaderList::Refresh()
{
    // Without a scoring the existing rows and the empty notice stay as they are.
    if (scoring == nullptr || rows == nullptr)
        return;
    const auto runs = [](IntegrationLeaderRow* row)
    { return VantoEngine::IsAlive(row) && row->GetProgram() != nullptr && row->GetProgram()->IsActive(); };
    // The sum covers the rows that already exist and still run. With ratios of 0.3 and 0.2 it is
    // 0.5, so each row gets a normaliser of 2 and the shares become 0.6 and 0.4.
    float sum = 0.0f;
    for (int32_t i = 0; i < rows->Count(); ++i)
        if (runs((*rows)[i]))
            sum += (*rows)[i]->GetProgram()->GetStrengthRatio();
    // Runs from the end because RemoveAt shifts the later entries down; those have been visited
    // already, so no row is skipped.
    for (int32_t i = rows->Count(); i-- > 0;)
    {
        IntegrationLeaderRow* row = (*rows)[i];
        if (runs(row))
        {
            // A sum of zero would divide by zero, so the normaliser is 0 then and each share shows
            // as 0.
            row->Refresh(sum == 0.0f ? 0.0f : 1.0f / sum);
            continue;
        }
        if (VantoEngine::IsAlive(row))
            VantoEngine::Object::Destroy(row->get_gameObject());
        rows->RemoveAt(i);
    }
    const GameList<BlocLeadership*>& programs = scoring->GetLeaderships();
    for (size_t i = programs.size(); i-- > 0;)
    {
        BlocLeadership* program = programs[i];
        if (program == nullptr || !program->IsActive())
            continue;
        bool shown = false;
        // No tests are needed on the row or its program: the loop above has removed rows that were
        // dead or without an active program, and the ones added below get a program before they
        // enter the list. SortRows relies on the same.
        for (int32_t r = 0; r < rows->Count() && !shown; ++r)
            shown = (*rows)[r]->GetProgram() == program;
        if (shown)
            continue;
        IntegrationLeaderRow& prefab = Checked::Ref(rowPrefab, "the leader row prefab");
        auto* copy = VantoEngine::Object::Instantiate<VantoEngine::GameObject>(
            prefab.get_gameObject(), &Checked::Ref(content, "the leader list's content"));
        // Scale and active state are set explicitly, so the copy shows at its normal size even if
        // the prefab is kept inactive.
        copy->get_transform()->set_localScale({1.0f, 1.0f, 1.0f});
        copy->SetActive(true);
        IntegrationLeaderRow* row = &Checked::Ref(copy->GetComponent<IntegrationLeaderRow>(), "the leader row");
        row->SetProgram(program);
        row->list = this;
        rows->Add(row);
    }
    SortRows();
    NationComponent::SetActiveIfChanged(emptyNotice, rows->Count() == 0);
}

void IntegrationLeaderList::SortRows()
{
    std::vector<IntegrationLeaderRow*> order;
    for (int32_t i = 0; i < rows->Count(); ++i)
        order.push_back((*rows)[i]);
    const auto name = [](const BlocLeadership* program)
    {
        const Nation* leader = program->GetNation();
        return Nation::IsAlive(leader) ? std::u16string(ScreenText::Chars(NationName(leader))) : std::u16string();
    };
    // Each key decides only when all the earlier ones are exactly equal. Two leaderships with a
    // ratio of 0.4 and weights of 3 and 5 put the 5 first, and the economic value is never read.
    std::stable_sort(order.begin(), order.end(),
                     [&](IntegrationLeaderRow* a, IntegrationLeaderRow* b)
                     {
                         BlocLeadership* pa = a->GetProgram();
                         BlocLeadership* pb = b->GetProgram();
                         const float sa = pa->GetStrengthRatio();
                         const float sb = pb->GetStrengthRatio();
                         if (sa != sb)
                             return sa > sb;
                         const float wa = pa->GetEconomicWeight();
                         const float wb = pb->GetEconomicWeight();
                         if (wa != wb)
                             return wa > wb;
                         const int32_t ea = LeaderEconomy(pa);
                         const int32_t eb = LeaderEconomy(pb);
                         if (ea != eb)
                             return ea > eb;
                         const std::u16string na = name(pa);
                         const std::u16string nb = name(pb);
                         // Names run backwards, so Peru comes before Chad. They are compared by
                         // UTF-16 code unit, not by the rules of a language.
                         if (na != nb)
                             return na > nb;
                         const Nation* la = pa->GetNation();
                         const Nation* lb = pb->GetNation();
                         // The index runs upwards, unlike the keys before it, and a missing nation
                         // counts as -1 and so comes first.
                         return (la != nullptr ? la->GetIndex() : -1) < (lb != nullptr ? lb->GetIndex() : -1);
                     });
    rows->Clear();
    for (size_t i = 0; i < order.size(); ++i)
    {
        // The list and the scene hierarchy are put in the same order; changing only the list would
        // leave the rows where they were on screen.
        rows->Add(order[i]);
        order[i]->get_transform()->SetSiblingIndex(static_cast<int32_t>(i));
    }
}

SCRIPTRT_CLASS(IntegrationMembersTooltip, "Game.dll", "Game", "IntegrationMembersTooltip", NationComponent) {}

// Scene data and click handlers are registered by name. The run-time fields program and list are
// not, nor are ConfirmOptOut and ConfirmOptIn, which are reached through the delegates built
// above.
SCRIPTRT_CLASS(IntegrationLeaderRow, "Game.dll", "Game", "IntegrationLeaderRow", NationComponent)
{
    using Self = IntegrationLeaderRow;
    c.AddField("nameLabel", &Self::nameLabel);
    c.AddField("flagImage", &Self::flagImage);
    c.AddField("attractionBar", &Self::attractionBar);
    c.AddField("attractionLabel", &Self::attractionLabel);
    c.AddField("shareLabel", &Self::shareLabel);
    c.AddField("memberShareLabel", &Self::memberShareLabel);
    c.AddField("candidateMarker", &Self::candidateMarker);
    c.AddField("optedOutMarker", &Self::optedOutMarker);
    c.AddField("anyMarker", &Self::anyMarker);
    c.AddField("membersTooltip", &Self::membersTooltip);
    c.AddField("percentScale", &Self::percentScale);
    c.AddMethod<&Self::OnClickGoTo>("OnClickGoTo");
    c.AddMethod<&Self::OnClickOptOut>("OnClickOptOut");
    c.AddMethod<&Self::OnClickOptIn>("OnClickOptIn");
}

SCRIPTRT_CLASS(IntegrationLeaderList, "Game.dll", "Game", "IntegrationLeaderList", VantoEngine::NovaBehaviour)
{
    using Self = IntegrationLeaderList;
    c.AddField("emptyNotice", &Self::emptyNotice);
    c.AddField("rowPrefab", &Self::rowPrefab);
    c.AddField("content", &Self::content);
    c.AddMethod<&Self::Awake>("Awake");
    c.AddMethod<&Self::OnEnable>("OnEnable");
    c.AddMethod<&Self::OnDisable>("OnDisable");
}
} // namespace Game
