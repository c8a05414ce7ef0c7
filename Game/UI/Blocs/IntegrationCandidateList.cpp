/*
 * Keeps the player's candidate rows and the buttons for its open slots in step with the nation's
 * BlocLeadership. A refresh hides the list while the program is inactive; otherwise it drops stale
 * rows, adds missing ones, matches the slot buttons to the slots left over and sorts the rows.
 * Rows and buttons are reused between refreshes, so their lists must exist first, which Awake sees
 * to. A click on a slot button goes back to its owning list, which swaps the integration window
 * for the map picker. While enabled, the list is registered as listener with one leadership at
 * most.
 */
#include "Game/UI/Blocs/IntegrationCandidateList.h"

#include <algorithm>
#include <vector>

#include "Game/Diplomacy/Blocs/BlocScoring.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationName.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Modules/BlocCandidate.h"
#include "Game/UI/Blocs/BlocCandidateRow.h"
#include "Game/UI/Blocs/BlocInvitePicker.h"
#include "Game/UI/Foundation/GameWindowBase.h"
#include "Game/UI/Foundation/NationStock.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
// Copies the whole object the prefab component sits on and returns the same component of the copy.
// The copy is activated explicitly, since a template kept inactive would give an inactive copy.
template <class Widget> Widget* CandidateListClone(Widget* prefab, VantoEngine::Transform* parent)
{
    Widget& source = Checked::Ref(prefab, "a candidate list prefab");
    auto* copy = VantoEngine::Object::Instantiate<VantoEngine::GameObject>(source.get_gameObject(),
                                                                           &Checked::Ref(parent, "the list's content"));
    copy->get_transform()->set_localScale({1.0f, 1.0f, 1.0f});
    copy->SetActive(true);
    return &Checked::Ref(copy->template GetComponent<Widget>(), "the prefab's component");
}

// Written only when it differs: a label rewritten every refresh would rebuild its mesh every time.
void CandidateListSetText(VantoEngine::UI::Text* label, scriptrt::String* text)
{
    // Compares the characters, not the string objects, because callers pass newly made strings
    // whose addresses differ even when the text is the same.
    if (VantoEngine::IsAlive(label) && ScreenText::Chars(label->get_text()) != ScreenText::Chars(text))
        label->set_text(text);
}
} // namespace

// ---- Slot button ----

void IntegrationSlotButton::Refresh(BlocLeadership* program)
{
    if (slot == nullptr || program == nullptr)
        return;
    const int32_t points = NationStock::ActionPoints(program->GetNation());
    const int32_t cost = IntegrationCandidateList::GetPickCost();
    // A slot is free once its cooldown is below 1. A free slot with a cost of 0 shows neither
    // group: it is not ready, and there is no cooldown to show.
    const bool free = slot->cooldown < 1;
    const bool ready = free && cost != 0;
    SetActiveIfChanged(readyGroup, ready);
    SetActiveIfChanged(cooldownGroup, !free);
    if (ready && VantoEngine::IsAlive(progressLabel))
    {
        // Points are capped at the cost: with a cost of 100, 130 points show as 100 of 100, 40 as
        // 40 of 100 and -5 as 0 of 100. The inner max keeps the upper bound from falling below the
        // lower one, which std::clamp requires.
        const int32_t shown = std::clamp(points, 0, std::max(0, cost));
        CandidateListSetText(progressLabel, ScreenText::Fill(GameWindowBase::kBadgeRatioFormat,
                                                             ScreenText::Chars(ScreenText::Number(shown)),
                                                             ScreenText::Chars(ScreenText::Number(cost))));
        const VantoEngine::Color colour = shown < cost ? shortColour : enoughColour;
        if (progressLabel->get_color() != colour)
            progressLabel->set_color(colour);
    }
    if (!free)
        CandidateListSetText(cooldownLabel, ScreenText::Number(slot->cooldown));
}

void IntegrationSlotButton::OnClick()
{
    // Everything is tested again at the click, since points, cooldown or program may have changed
    // after the last refresh. Points equal to the cost are enough. Nothing is deducted here; the
    // click only opens the picker.
    BlocLeadership* program = IntegrationCandidateList::GetPlayerProgram();
    if (slot == nullptr || program == nullptr || !program->IsActive() || !VantoEngine::IsAlive(owner) ||
        !BlocScoring::LeadershipScreensAct())
        return;
    if (NationStock::ActionPoints(program->GetNation()) < IntegrationCandidateList::GetPickCost() ||
        slot->cooldown >= 1)
        return;
    owner->OpenMapPicker();
}

// ---- List ----

void IntegrationCandidateList::Awake()
{
    // Both lists are created together, so the null test on rows in RefreshWith also covers
    // slotButtons, which RefreshSlotButtons uses untested.
    rows = scriptrt::List<BlocCandidateRow*>::New();
    slotButtons = scriptrt::List<IntegrationSlotButton*>::New();
}

void IntegrationCandidateList::OnEnable()
{
    Listen(GetPlayerProgram());
}

void IntegrationCandidateList::OnDisable()
{
    Listen(nullptr);
}

// Moves the single registration from one leadership to another. The same program again changes
// nothing, so repeated refreshes do not register twice, and null just ends the current
// registration.
void IntegrationCandidateList::Listen(BlocLeadership* program)
{
    if (program == listenedTo)
        return;
    if (listenedTo != nullptr)
        listenedTo->SetListener(this, false);
    listenedTo = program;
    if (program != nullptr)
        program->SetListener(this, true);
}

// Null when there is no session or no living player nation, so callers must test the result.
BlocLeadership* IntegrationCandidateList::GetPlayerProgram()
{
    GameSession* session = GameSession::GetCurrent();
    Nation* player = session != nullptr ? session->GetPlayerNation() : nullptr;
    return Nation::IsAlive(player) ? BlocLeadership::OfNation(player) : nullptr;
}

// The label and the click test both take the cost from here, so they agree, also on the fallback
// of 100 used while no scoring instance exists.
int32_t IntegrationCandidateList::GetPickCost()
{
    const BlocScoring* scoring = BlocScoring::GetInstance();
    return scoring != nullptr ? scoring->candidateCost : 100;
}

void IntegrationCandidateList::Refresh()
{
    BlocLeadership* program = GetPlayerProgram();
    if (program == nullptr)
        return;
    const bool running = program->IsActive();
    // Deactivating the object here also leads to OnDisable, which ends the registration.
    NationComponent::SetActiveIfChanged(get_gameObject(), running);
    if (running)
    {
        // A new game's player brings its own leadership.
        if (get_gameObject()->get_activeInHierarchy())
            Listen(program);
        RefreshWith(program);
    }
}

// Works in two passes matched by record address. With rows for A and B and records B and C, A's
// row is destroyed, B's is refreshed in place and C gets a new one.
void IntegrationCandidateList::RefreshWith(BlocLeadership* program)
{
    if (program == nullptr || rows == nullptr)
        return;
    const GameList<BlocCandidate*>& records = program->GetMembers();
    // Only addresses are compared and the record is never read, so a row may be tested even if its
    // record has left the program.
    const auto held = [&records](const BlocCandidate* record)
    { return record != nullptr && std::find(records.begin(), records.end(), record) != records.end(); };
    // Runs backwards so that RemoveAt shifts only entries already visited.
    for (int32_t i = rows->Count(); i-- > 0;)
    {
        BlocCandidateRow* row = (*rows)[i];
        if (VantoEngine::IsAlive(row) && held(row->GetCandidate()))
        {
            row->Refresh();
            continue;
        }
        if (VantoEngine::IsAlive(row))
            VantoEngine::Object::Destroy(row->get_gameObject());
        rows->RemoveAt(i);
    }
    for (size_t i = records.size(); i-- > 0;)
    {
        BlocCandidate* record = records[i];
        bool shown = false;
        for (int32_t r = 0; r < rows->Count() && !shown; ++r)
            shown = (*rows)[r]->GetCandidate() == record;
        if (shown || record == nullptr)
            continue;
        BlocCandidateRow* row = CandidateListClone(rowPrefab, content);
        row->SetCandidate(record);
        rows->Add(row);
    }
    RefreshSlotButtons(*program, static_cast<int32_t>(records.size()));
    SortRows();
}

void IntegrationCandidateList::RefreshSlotButtons(BlocLeadership& program, int32_t records)
{
    // Each record uses up one slot: 5 slots and 3 records leave 2 buttons. More records than slots
    // make this negative, which the loop below treats as 0.
    const int32_t wanted = program.GetSlotCount() - records;
    for (int32_t have = slotButtons->Count(); have > std::max(0, wanted); --have)
    {
        IntegrationSlotButton* button = (*slotButtons)[have - 1];
        slotButtons->RemoveAt(have - 1);
        if (VantoEngine::IsAlive(button))
            VantoEngine::Object::Destroy(button->get_gameObject());
    }
    if (slotButtons->Count() < wanted)
    {
        // Gives buttons to slots that have neither a candidate nor a button, until enough exist.
        // Slots on cooldown count too; their button shows the remaining time.
        for (CandidateSlot* slot : program.GetSlots())
        {
            if (slotButtons->Count() >= wanted)
                break;
            bool hasButton = false;
            for (int32_t b = 0; b < slotButtons->Count() && !hasButton; ++b)
                hasButton = (*slotButtons)[b]->slot == slot;
            if (slot == nullptr || slot->candidate != nullptr || hasButton)
                continue;
            IntegrationSlotButton* button = CandidateListClone(slotButtonPrefab, content);
            button->owner = this;
            button->slot = slot;
            slotButtons->Add(button);
        }
    }
    // A button whose slot has been filled since (the slots are not the records) takes a free one.
    for (int32_t b = 0; b < slotButtons->Count(); ++b)
    {
        IntegrationSlotButton* button = (*slotButtons)[b];
        if (button->slot != nullptr && button->slot->candidate == nullptr)
            continue;
        for (CandidateSlot* slot : program.GetSlots())
        {
            bool taken = slot == nullptr || slot->candidate != nullptr;
            // No two buttons may share a slot, so one held by any button is passed over. If none
            // is left, the button keeps its old slot.
            for (int32_t o = 0; o < slotButtons->Count() && !taken; ++o)
                taken = (*slotButtons)[o]->slot == slot;
            if (!taken)
            {
                button->slot = slot;
                break;
            }
        }
    }
    if (wanted > 0)
        for (int32_t b = 0; b < slotButtons->Count(); ++b)
            (*slotButtons)[b]->Refresh(&program);
}

void IntegrationCandidateList::SortRows()
{
    std::vector<BlocCandidateRow*> order;
    for (int32_t i = 0; i < rows->Count(); ++i)
        order.push_back((*rows)[i]);
    const auto name = [](const BlocCandidateRow* row)
    {
        const Nation* nation = row->GetCandidate() != nullptr ? row->GetCandidate()->GetNation() : nullptr;
        return Nation::IsAlive(nation) ? std::u16string(ScreenText::Chars(NationName(nation))) : std::u16string();
    };
    const auto index = [](const BlocCandidateRow* row)
    {
        const Nation* nation = row->GetCandidate() != nullptr ? row->GetCandidate()->GetNation() : nullptr;
        return nation != nullptr ? nation->GetIndex() : -1;
    };
    // Highest score first, then name by character code, then nation index. Scores of 40 for Peru,
    // 70 for Chad and 40 for Mali give Chad, Mali, Peru. A row without a candidate counts as score
    // 0, empty name and index -1.
    std::stable_sort(order.begin(), order.end(),
                     [&](const BlocCandidateRow* a, const BlocCandidateRow* b)
                     {
                         const float sa = a->GetCandidate() != nullptr ? a->GetCandidate()->GetScore() : 0.0f;
                         const float sb = b->GetCandidate() != nullptr ? b->GetCandidate()->GetScore() : 0.0f;
                         if (sa != sb)
                             return sa > sb;
                         const std::u16string na = name(a);
                         const std::u16string nb = name(b);
                         if (na != nb)
                             return na < nb;
                         return index(a) < index(b);
                     });
    rows->Clear();
    for (size_t i = 0; i < order.size(); ++i)
    {
        rows->Add(order[i]);
        NationComponent::SetActiveIfChanged(order[i]->get_gameObject(), true);
        // The sibling index sets the order among the content's children. Rows take 0 upwards in
        // turn, which leaves the slot buttons behind them.
        order[i]->get_transform()->SetSiblingIndex(static_cast<int32_t>(i));
    }
}

void IntegrationCandidateList::OpenMapPicker()
{
    PanelManager* panels = PanelManager::GetInstance();
    auto* picker = panels != nullptr ? VantoEngine::TryCast<BlocInvitePicker>(panels->GetBlocInvitePicker()) : nullptr;
    BlocLeadership* program = GetPlayerProgram();
    if (picker == nullptr || program == nullptr || !BlocScoring::LeadershipScreensAct())
        return;
    // Hidden only after all the checks have passed, so a refused pick leaves the window open.
    if (VantoEngine::IsAlive(integrationWindow))
        integrationWindow->Hide();
    picker->Begin(program, integrationWindow);
}

// The owner and slot fields are not registered, as RefreshSlotButtons sets them on each copy.
SCRIPTRT_CLASS(IntegrationSlotButton, "Game.dll", "Game", "IntegrationSlotButton", NationComponent)
{
    using Self = IntegrationSlotButton;
    c.AddField("readyGroup", &Self::readyGroup);
    c.AddField("progressLabel", &Self::progressLabel);
    c.AddField("cooldownGroup", &Self::cooldownGroup);
    c.AddField("cooldownLabel", &Self::cooldownLabel);
    c.AddField("enoughColour", &Self::enoughColour);
    c.AddField("shortColour", &Self::shortColour);
    c.AddMethod<&IntegrationSlotButton::OnClick>("OnClick");
}

// Names here are strings and must follow any renaming of the members. The row and button lists and
// the current registration are left out, being run-time state.
SCRIPTRT_CLASS(IntegrationCandidateList, "Game.dll", "Game", "IntegrationCandidateList", VantoEngine::NovaBehaviour)
{
    using Self = IntegrationCandidateList;
    c.AddField("rowPrefab", &Self::rowPrefab);
    c.AddField("slotButtonPrefab", &Self::slotButtonPrefab);
    c.AddField("content", &Self::content);
    c.AddField("integrationWindow", &Self::integrationWindow);
    c.AddMethod<&Self::Awake>("Awake");
    c.AddMethod<&Self::OnEnable>("OnEnable");
    c.AddMethod<&Self::OnDisable>("OnDisable");
}
} // namespace Game
