/*
 * Fills, sizes and runs the popup that puts a scenario event's options to the player, and links it
 * to the scene through a static holder. OpenFor checks the event, has ShowEvent fill the labels,
 * option items and details block, then opens the window; from there Update drives it each frame.
 * ShowDetails must run before FitHeight, which splits the screen's height using the detailsHeight
 * it leaves behind. Options appear when Layout runs after the opening tween, and ChooseOption
 * closes the window before handing the answer to the event manager. Rows and option items are
 * pooled, so each showing must both fill what it uses and hide the rest.
 */
#include "Game/UI/Popups/ScenarioEventPopup.h"

#include <algorithm>
#include <string>

#include "Game/Data/Text/GameTextFormat.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Diplomacy/Events/ScenarioEventDefinition.h"
#include "Game/Diplomacy/Events/ScenarioEventManager.h"
#include "Game/Diplomacy/Events/ScenarioEventSubject.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Base/GameLog.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Modules/DriftComponent.h"
#include "Game/Rules/Items/ItemNode.h"
#include "Game/Rules/Map/DisplaySettings.h"
#include "Game/UI/Foundation/ContentSizeLayout.h"
#include "Game/UI/Foundation/QuickTapGuard.h"
#include "Game/UI/Foundation/ShownPicture.h"
#include "Game/UI/Popups/ScenarioEventOptionItem.h"
#include "Game/UI/Popups/ScenarioEventRows.h"
#include "Packages/WidgetKit/KitBoxCollider.h"
#include "Packages/WidgetKit/KitGrid.h"
#include "Packages/WidgetKit/KitLabel.h"
#include "Packages/WidgetKit/KitTexture.h"
#include "Packages/WidgetKit/KitTools.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "ScriptingAPI/Settings/Time.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Controls/ScrollRect.h"
#include "UILibrary/Controls/Scrollbar.h"
#include "UILibrary/Graphics/Image.h"

namespace Game
{
// Set by the holder that woke last; read it through GetCurrent, which filters out a destroyed one.
ScenarioEventPopupHolder* ScenarioEventPopupHolder::current = nullptr;

// Registered as the constructor and called again by ShowDetails. Each list is made only when still
// null, so a repeated call keeps the pooled rows.
void ScenarioEventPopup::Construct()
{
    if (optionItems == nullptr)
        optionItems = scriptrt::List<ScenarioEventOptionItem*>::New();
    if (nationSubjectRows == nullptr)
        nationSubjectRows = scriptrt::List<EventSubjectRow*>::New();
    if (recordSubjectRows == nullptr)
        recordSubjectRows = scriptrt::List<EventSubjectRow*>::New();
    if (relationRows == nullptr)
        relationRows = scriptrt::List<NationRelationRow*>::New();
    if (recordEffectRows == nullptr)
        recordEffectRows = scriptrt::List<RecordEffectRow*>::New();
}

void ScenarioEventPopup::Update()
{
    // This comes before FitHeight because FitHeight turns the bar's value into the grid's offset:
    // a value reset afterwards would show one frame late.
    if (scrollResetFrames > 0 && VantoEngine::IsAlive(scrollbar))
    {
        scrollbar->set_value(1.0f);
        --scrollResetFrames;
    }
    // The fit runs each frame, not just on showing, because it is also what moves the options when
    // the player drags the bar.
    if (IsOpenOrOpening())
        FitHeight();
    // Catches up on a layout that OnTweenFinished asked for but Layout could not carry out;
    // laidOut keeps it to one per opening.
    if (layoutPending && !laidOut && IsOpenOrOpening())
        Layout();
    // Unscaled time lets the wait run out even while the game's time scale is zero.
    if (buttonsWaiting && VantoEngine::Time::get_unscaledTime() >= buttonsReadyAt)
        EnableOptionButtons();
}

namespace
{
bool UsesTouch()
{
    // Without a session the answer is false, so callers fall back to the mouse behaviour.
    const GameSession* session = GameSession::GetCurrent();
    return session != nullptr && session->UsesTouchInput();
}
} // namespace

// Expects a non-null event. It can be called while the window already shows another event, so
// everything the previous one left behind is overwritten or hidden here.
void ScenarioEventPopup::ShowEvent(ScenarioEventDefinition* event)
{
    shownEvent = event;
    Nation* target = event->nation;
    NationDefinition* definition = VantoEngine::IsAlive(target) ? target->GetDefinition() : nullptr;
    // The title's format argument is never null, even when the event has no living nation or the
    // nation has no name.
    scriptrt::String* nationName =
        definition != nullptr && definition->displayName != nullptr ? definition->displayName : scriptrt::StringNew("");
    auto* arguments = scriptrt::NewArray<scriptrt::ManagedObject*>(1);
    (*arguments)[0] = nationName;
    std::string failure;
    eventTitleLabel->set_text(FormatGameText(event->title, arguments, failure));
    // A title that cannot be formatted is logged, but the window still opens with whatever text
    // the formatter returned.
    if (!failure.empty())
        GameLog::Error(UnformattableTextLine("The event's title", event->title, failure));
    textLabel->set_text(event->body);
    ShowPicture(picture, event->image);

    const int32_t count = event->GetStageCount();
    // The pool only grows. With 2 items made, a 4-option event adds 2 more; a 3-option event after
    // that leaves the fourth item deactivated by the loop below.
    while (GetOptionItemCount() < count)
        AddOptionItem();
    for (int32_t i = 0; i < optionItems->Count(); ++i)
    {
        ScenarioEventOptionItem* item = (*optionItems)[i];
        if (i < count)
        {
            item->get_gameObject()->SetActive(true);
            item->SetOption(event->GetStage(i));
            item->Refresh();
        }
        else
        {
            item->get_gameObject()->SetActive(false);
        }
    }
    // The set of active items may have changed, so the grid is told to place its cells again and
    // is enabled to do so.
    grid->repositionNow = true;
    grid->set_enabled(true);
    ShowTarget(target, definition);
    ShowDetails(event);

    // With touch the buttons work at once and nothing waits. With a mouse they start disabled:
    // shown at 10.0 with a delay of 0.5, they are enabled by the first Update at or after 10.5.
    const bool touch = UsesTouch();
    for (int32_t i = 0; i < optionItems->Count(); ++i)
        (*optionItems)[i]->SetButtonEnabled(touch);
    buttonsWaiting = !touch;
    buttonsReadyAt = VantoEngine::Time::get_unscaledTime() + buttonDelay;
    // Set before FitHeight below, so that the very first fit already places the grid at the first
    // option.
    if (VantoEngine::IsAlive(scrollbar))
        scrollbar->set_value(1.0f);
    StartScrollReset();
    FitHeight();
}

namespace
{
void SetSize(VantoEngine::RectTransform* at, VantoEngine::Vector2 size)
{
    // FitHeight calls this every frame; comparing first avoids writing an unchanged size to the
    // transform each time.
    if (at->get_sizeDelta() != size)
        at->set_sizeDelta(size);
}
} // namespace

// Shares the allowed height in a fixed order: chrome first, then room for one option, then the
// details block, and the options get what remains. For example, a screen of 600 with margin 24
// allows 552. With chrome 188, a block of 100 and ten options of 40, the content is 688, so it
// scrolls: height 552 and an option view of 264.
void ScenarioEventPopup::FitHeight()
{
    if (shownEvent == nullptr || !VantoEngine::IsAlive(panel) || !VantoEngine::IsAlive(optionView))
        return;
    // The root stretches over the canvas: its height is the screen's in the canvas's units.
    const float screen = VantoEngine::CheckedCast<VantoEngine::RectTransform>(get_transform())->get_rect().get_height();
    float maxHeight = screen - 2.0f * margin;
    // A finger's layout keeps the popup within the display settings' own bound as well.
    if (UsesTouch() && DisplaySettings::HasInstance())
        maxHeight = std::min(maxHeight, DisplaySettings::GetInstance()->GetTouchMaxHeight());
    const float options = grid->GetCellHeight() * static_cast<float>(shownEvent->GetStageCount());
    // A block too tall for the screen gets a shorter view and scrolls, so that at least one option (all
    // of them, if fewer) stays in view: an event the player cannot answer would stop the game.
    const float kept = std::min(options, grid->GetCellHeight());
    // The clamp needs detailsHeight to be zero or more. In the example 552 - 188 - 40 leaves 324,
    // so the block of 100 fits whole; on a very low screen the room turns negative and the block
    // shrinks to 0.
    const float block = std::clamp(maxHeight - chromeHeight - kept, 0.0f, detailsHeight);
    if (VantoEngine::IsAlive(details))
        SetSize(details, {details->get_sizeDelta().x, block});
    const float fixed = chromeHeight + block;
    const float content = fixed + options;
    const bool scrolls = content > maxHeight;
    // When even the chrome is taller than the allowed height, the popup exceeds it rather than
    // give the options' view a negative height.
    const float height = scrolls ? std::max(maxHeight, fixed) : content;
    const float width = scrolls ? wideWidth : narrowWidth;
    const float view = height - fixed;
    SetSize(VantoEngine::CheckedCast<VantoEngine::RectTransform>(panel->get_transform()), {width, height});
    SetSize(optionView, {optionView->get_sizeDelta().x, view});
    // Keeps the clickable area equal to the drawn panel. The size is remembered so that the
    // component lookup happens only on a change, and so that ResetContent can apply it again.
    if (colliderSize.x != width || colliderSize.y != height)
    {
        colliderSize = {width, height, 1.0f};
        if (auto* collider = panel->GetComponent<WidgetKit::KitBoxCollider>(); collider != nullptr)
            collider->set_size(colliderSize);
    }
    float offset = 0.0f;
    if (VantoEngine::IsAlive(scrollbar))
    {
        VantoEngine::GameObject* bar = scrollbar->get_gameObject();
        // The bar's active state is also what Scrolls reports, so it must be kept in step with the
        // fit.
        if (bar->get_activeSelf() != scrolls)
            bar->SetActive(scrolls);
        if (scrolls)
        {
            auto* barAt = VantoEngine::CheckedCast<VantoEngine::RectTransform>(scrollbar->get_transform());
            SetSize(barAt, {barAt->get_sizeDelta().x, view});
            // The handle covers the visible share of the options: 264 of 400 gives 0.66.
            if (const float handle = view / options; scrollbar->get_handleSize() != handle)
                scrollbar->set_handleSize(handle);
            // Value 1 gives offset 0, the first option at the top; value 0 gives 400 - 264 = 136,
            // which lifts the grid to 400 so that the last option ends at the view's bottom edge.
            offset = (1.0f - scrollbar->get_value()) * (options - view);
        }
    }
    // The grid hangs its options down from its own origin: at the view's top, less what is scrolled past.
    const VantoEngine::Vector3 at{0.0f, view + offset, 0.0f};
    if (grid->get_transform()->get_localPosition() != at)
        grid->get_transform()->set_localPosition(at);
}

// Reflects the last FitHeight, and is false without a scroll bar even when the options do not fit.
bool ScenarioEventPopup::Scrolls() const
{
    return VantoEngine::IsAlive(scrollbar) && scrollbar->get_gameObject()->get_activeSelf();
}

void ScenarioEventPopup::ShowTarget(Nation* target, NationDefinition* definition)
{
    // The player knows his own nation: the header names only another one, whose land the camera can visit.
    const bool other = VantoEngine::IsAlive(target) && target != GameSession::GetPlayerNationStatic();
    // Set before the checks on the header's parts, so GetFocusNation and FocusTarget are right
    // even in a scene without a header. It is null for the player's own nation or a dead target,
    // which also clears the previous event's nation.
    focusNation = other ? target : nullptr;
    if (!VantoEngine::IsAlive(targetHeader))
        return;
    targetHeader->SetActive(other);
    if (!other)
        return;
    if (VantoEngine::IsAlive(targetNameLabel))
        targetNameLabel->set_text(definition != nullptr ? definition->displayName : nullptr);
    if (!VantoEngine::IsAlive(targetFlag))
        return;
    // No white box where a nation has no flag.
    auto* flag = definition != nullptr ? VantoEngine::TryCast<VantoEngine::Sprite>(definition->flagSprite) : nullptr;
    // The flag object is switched both ways, since an earlier event may have hidden it.
    targetFlag->get_gameObject()->SetActive(flag != nullptr);
    if (flag != nullptr)
        targetFlag->set_sprite(flag);
}

void ScenarioEventPopup::FocusTarget()
{
    FocusNationCapital(focusNation);
}

namespace
{
// Row k of the pool, made from the prefab under the container when the pool is shorter, hung k rows
// down from the container's top; it is left as it was (active or not).
template <class Row>
Row* PooledRow(scriptrt::List<Row*>* pool, int32_t k, Row* prefab, VantoEngine::GameObject* container, float height)
{
    // A row destroyed from outside is dropped, not reused.
    for (int32_t i = pool->Count() - 1; i >= 0; --i)
        if (!VantoEngine::IsAlive((*pool)[i]))
            pool->RemoveAt(i);
    // Rows are added until index k exists. Callers ask for 0, 1, 2 and so on, so normally one row
    // at most is made per call.
    while (pool->Count() <= k)
    {
        // A destroyed prefab is turned into null first, so it is caught by the same check as one
        // that was never assigned.
        Row& from = Checked::Ref(VantoEngine::IsAlive(prefab) ? prefab : nullptr, "the event window's row prefab");
        auto* made = VantoEngine::Object::Instantiate<Row>(&from);
        made->get_transform()->SetParent(Checked::Ref(container, "the event window's row container").get_transform(),
                                         false);
        made->get_transform()->set_localScale({1.0f, 1.0f, 1.0f});
        // New rows stay inactive until the caller has filled them, so an empty row is not seen.
        made->get_gameObject()->SetActive(false);
        pool->Add(made);
    }
    Row* row = (*pool)[k];
    auto* at = VantoEngine::CheckedCast<VantoEngine::RectTransform>(row->get_transform());
    // Down is negative: row 2 at a height of 24 sits at -48. The position is set on every call, so
    // a reused row follows a changed height.
    at->set_anchoredPosition({0.0f, -static_cast<float>(k) * height});
    return row;
}

// Hides the rows from index `from` to the pool's end: pass the number of rows in use to hide the
// leftovers, or 0 to hide the whole pool. Destroyed rows are skipped here and removed by
// PooledRow.
template <class Row> void HideRows(scriptrt::List<Row*>* pool, int32_t from)
{
    for (int32_t i = from; i < pool->Count(); ++i)
        if (VantoEngine::IsAlive((*pool)[i]))
            (*pool)[i]->get_gameObject()->SetActive(false);
}

// Accepts a missing or destroyed object, so a scene may leave out a part, and leaves one already
// in the wanted state alone.
void SetActive(VantoEngine::GameObject* gameObject, bool active)
{
    if (VantoEngine::IsAlive(gameObject) && gameObject->get_activeSelf() != active)
        gameObject->SetActive(active);
}

// The part hangs `offset` below the block's top; it takes its rows' height when shown.
float Stack(VantoEngine::GameObject* part, float offset, float height)
{
    // A hidden part takes no room, so the next one moves up into its place. The active state must
    // therefore be settled before stacking.
    if (!VantoEngine::IsAlive(part) || !part->get_activeSelf())
        return 0.0f;
    VantoEngine::CheckedCast<VantoEngine::RectTransform>(part->get_transform())->set_anchoredPosition({0.0f, -offset});
    return height;
}

// Gives the translated name, the raw key when there is no text table, or null when the record has
// no key.
scriptrt::String* RecordName(const ItemNode* record)
{
    TextTable* table = TextTable::GetInstance();
    return table != nullptr && record->nameKey != nullptr ? table->Get(record->nameKey) : record->nameKey;
}
} // namespace

// Fills the parts in three passes (subjects, levels, details), then stacks the visible ones. The
// event is either a record event or a nation event as a whole, and the containers and pools of the
// other kind are emptied so that nothing of an earlier event stays on screen.
void ScenarioEventPopup::ShowDetails(ScenarioEventDefinition* event)
{
    Construct();
    const int32_t count = event->GetSubjectCount();
    const bool records = event->UsesRecordLayout();
    Nation* target = event->nation;

    // The subjects: the layout of the first subject's kind; a subject of the other kind has no row in it.
    const bool listed = !event->hideSubjects && count > 0;
    scriptrt::List<EventSubjectRow*>* own = records ? recordSubjectRows : nationSubjectRows;
    HideRows(records ? nationSubjectRows : recordSubjectRows, 0);
    // Counts filled rows, not subjects. With three subjects of which the second is unusable, the
    // third gets row 1 at -24, leaving no gap.
    int32_t subjectRows = 0;
    for (int32_t k = 0; listed && k < count; ++k)
    {
        const ScenarioEventSubject* subject = event->GetSubject(k);
        // The row is fetched before the subject is checked. When the subject is skipped,
        // subjectRows does not advance and the next subject takes the same row.
        EventSubjectRow* row = PooledRow(own, subjectRows, records ? recordSubjectPrefab : nationSubjectPrefab,
                                         records ? recordSubjectsObject : nationSubjectsObject, subjectRowHeight);
        if (records && subject != nullptr && subject->GetRecord() != nullptr)
            row->Set(RecordName(subject->GetRecord()), RecordIcon(subject->GetRecord()), nullptr);
        else if (!records && subject != nullptr && Nation::IsAlive(subject->GetNation()))
        {
            NationDefinition* definition = subject->GetNation()->GetDefinition();
            row->Set(definition != nullptr ? definition->displayName : nullptr,
                     definition != nullptr ? VantoEngine::TryCast<VantoEngine::Sprite>(definition->flagSprite)
                                           : nullptr,
                     subject->GetNation());
        }
        else
            continue;
        row->get_gameObject()->SetActive(true);
        ++subjectRows;
    }
    // Also hides a row that was fetched for a skipped last subject and may still be active from an
    // earlier event.
    HideRows(own, subjectRows);
    SetActive(records ? recordSubjectsObject : nationSubjectsObject, subjectRows > 0);
    SetActive(records ? nationSubjectsObject : recordSubjectsObject, false);

    // The player's levels, on the player's own events that ask for them.
    Nation* player = GameSession::GetPlayerNationStatic();
    // Both tests are needed: the event must ask for the levels, and its nation must be the living
    // player nation, so target is not null in the loop below.
    const bool levels = event->showLevels && Nation::IsAlive(target) && target == player;
    SetActive(levelsObject, levels);
    LevelPairLabel* labels[] = {levelLabelA, levelLabelB, levelLabelC};
    for (int32_t i = 0; levels && i < 3; ++i)
    {
        // Labels A, B and C take the choice modules 2, 3 and 4 in that order; a nation without one
        // of them shows 0 for both values.
        const DriftComponent* module = target->GetChoiceModule(2 + i);
        if (VantoEngine::IsAlive(labels[i]))
            labels[i]->SetValues(module != nullptr ? module->GetCurrent() : 0,
                                 module != nullptr ? module->GetTarget() : 0);
    }

    // Per subject its relation to the event's nation, or its record's effects.
    const bool detailed = event->showSubjectDetails && count > 0;
    int32_t detailRows = 0;
    for (int32_t k = 0; detailed && k < count; ++k)
    {
        const ScenarioEventSubject* subject = event->GetSubject(k);
        VantoEngine::GameObject* row = nullptr;
        // Unlike the subject pass, a row is taken from the pool only once the subject is known to
        // fit the layout; otherwise row stays null and the subject is skipped.
        if (records && subject != nullptr && subject->GetRecord() != nullptr)
        {
            RecordEffectRow* effects =
                PooledRow(recordEffectRows, detailRows, recordEffectRowPrefab, recordEffectsObject, detailRowHeight);
            effects->Set(subject->GetRecord());
            row = effects->get_gameObject();
        }
        else if (!records && subject != nullptr && Nation::IsAlive(subject->GetNation()))
        {
            NationRelationRow* relation =
                PooledRow(relationRows, detailRows, relationRowPrefab, relationsObject, detailRowHeight);
            relation->Set(target, subject->GetNation());
            row = relation->get_gameObject();
        }
        if (row == nullptr)
            continue;
        row->SetActive(true);
        ++detailRows;
    }
    // The pool in use keeps its first detailRows rows, and the other one is hidden from 0.
    HideRows(relationRows, records ? 0 : detailRows);
    HideRows(recordEffectRows, records ? detailRows : 0);
    SetActive(relationsObject, !records && detailRows > 0);
    SetActive(recordEffectsObject, records && detailRows > 0);

    // Each part hangs where the one before it ended. Two nations with levels and relations give
    // 48, 54 and 48, so the offsets are 0, 48 and 102 and the total is 150. Both subject
    // containers are passed the same row count, yet it counts once because one of them is always
    // inactive or absent; the same holds for the two detail containers.
    float offset = 0.0f;
    offset += Stack(nationSubjectsObject, offset, subjectRowHeight * static_cast<float>(subjectRows));
    offset += Stack(recordSubjectsObject, offset, subjectRowHeight * static_cast<float>(subjectRows));
    offset += Stack(levelsObject, offset, 3.0f * levelLineHeight);
    offset += Stack(relationsObject, offset, detailRowHeight * static_cast<float>(detailRows));
    offset += Stack(recordEffectsObject, offset, detailRowHeight * static_cast<float>(detailRows));
    detailsHeight = offset;
    // The content is as tall as its parts; a new event's block starts at its top.
    if (VantoEngine::IsAlive(detailsContent))
        SetSize(detailsContent, {detailsContent->get_sizeDelta().x, detailsHeight});
    if (VantoEngine::IsAlive(detailsScroll))
        detailsScroll->set_verticalNormalizedPosition(1.0f);
}

void ScenarioEventPopup::EnableOptionButtons()
{
    // Clearing the flag stops Update from calling this again and lets ChooseOption accept an
    // answer.
    buttonsWaiting = false;
    // Surplus deactivated items are enabled too, which is harmless to the display; the next
    // ShowEvent sets them all again.
    for (int32_t i = 0; optionItems != nullptr && i < optionItems->Count(); ++i)
        (*optionItems)[i]->SetButtonEnabled(true);
}

// Fills the pool ahead of need; a count of zero or less adds nothing.
void ScenarioEventPopup::AddOptionItems(int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
        AddOptionItem();
}

// The prefab must carry a ScenarioEventOptionItem on its root object. The new item stays inactive
// until ShowEvent gives it an option, and it learns its window here so that it can report the
// choice back.
void ScenarioEventPopup::AddOptionItem()
{
    VantoEngine::GameObject* made = WidgetKit::KitTools::AddChild(container->get_gameObject(), optionPrefab);
    auto* item = made->GetComponent<ScenarioEventOptionItem>();
    item->SetOwnerWindow(this);
    made->SetActive(false);
    optionItems->Add(item);
    grid->repositionNow = true;
}

// Needs a running session; the check fails with the given description when there is none.
ScenarioEventManager* ScenarioEventPopup::GetEventManager()
{
    return Checked::Ref(GameSession::GetCurrent(), "the current game session").GetEventManager();
}

// The holder keeps one popup, so a later registration replaces the earlier one.
void ScenarioEventPopup::RegisterWith(ScenarioEventPopupHolder* holder)
{
    holder->popup = this;
}

void ScenarioEventPopup::ChooseOption(EventStage* option)
{
    // The second tap of a pair whose first answered the event before: this event was never seen.
    if (QuickTapGuard::RefusesCurrentTap())
        return;
    // Fetched before the window closes, so that a missing manager does not leave the event closed
    // but unanswered.
    ScenarioEventManager& events = Checked::Ref(GetEventManager(), "the event manager");
    // A click that reached a waiting button (a script's call, or the button's own check passed over).
    if (buttonsWaiting)
        return;
    // The manager takes the answer as a position in the event's stage list. The index stays -1
    // when the option is not one of the shown event's, and is passed on as such.
    int32_t index = -1;
    for (int32_t i = 0; shownEvent != nullptr && i < shownEvent->GetStageCount(); ++i)
        if (shownEvent->GetStage(i) == option)
            index = i;
    // Closed first: the answer may open the window again at once for the event held back behind it.
    ScenarioEventDefinition* answered = shownEvent;
    // The event is held in a local, so the answer names the right one whatever happens to
    // shownEvent while closing.
    Close();
    events.AnswerShownEvent(answered, index, events.GetPlayerNation());
}

// The collider's size is applied again after the base reset, because FitHeight writes it only when
// the fitted size changes and would not notice that a reset had altered it.
void ScenarioEventPopup::ResetContent()
{
    TweenedWindow::ResetContent();
    auto* collider = Checked::Ref(panel, "the panel").GetComponent<WidgetKit::KitBoxCollider>();
    Checked::Ref(collider, "the panel's box collider").set_size(colliderSize);
}

// Uses the window's state to tell an opening from a closing: after a closing tween layoutPending
// becomes false and no layout runs.
void ScenarioEventPopup::OnTweenFinished()
{
    TweenedWindow::OnTweenFinished();
    layoutPending = IsOpenOrOpening();
    if (layoutPending)
        Layout();
}

// The options disappear at once while the window itself is still closing. Clearing laidOut is what
// allows the next opening to lay them out again.
void ScenarioEventPopup::Close()
{
    if (VantoEngine::IsAlive(container))
    {
        container->get_gameObject()->SetActive(false);
        laidOut = false;
    }
    // A closing window wants no layout: reopened before its fade-out ends, it is laid out once, when
    // the opening ends, not also on the first frame of the opening.
    layoutPending = false;
    TweenedWindow::Close();
}

void ScenarioEventPopup::Layout()
{
    // Returning early leaves laidOut false, so a pending layout is tried again by Update.
    if (!VantoEngine::IsAlive(container) || !IsOpenOrOpening())
        return;
    // Close switched the container off, so on a reopening this is the moment the options come back
    // into view.
    container->get_gameObject()->SetActive(true);
    container->Relayout();
    laidOut = true;
}

void ScenarioEventPopupHolder::OnDestroy()
{
    // When a new holder has already woken, the old one's destruction must not clear the new one's
    // entry.
    if (current == this)
        current = nullptr;
}

ScenarioEventPopupHolder* ScenarioEventPopupHolder::GetCurrent()
{
    return VantoEngine::IsAlive(current) ? current : nullptr;
}

// An event without stages is refused because the player would have nothing to choose and so no way
// to answer. The window is filled before it opens, so its first frame already shows the new event.
bool ScenarioEventPopupHolder::OpenFor(ScenarioEventDefinition* event)
{
    ScenarioEventPopupHolder* holder = GetCurrent();
    if (holder == nullptr || !VantoEngine::IsAlive(holder->popup) || event == nullptr || event->GetStageCount() == 0)
        return false;
    holder->popup->ShowEvent(event);
    holder->popup->Show();
    return true;
}

bool ScenarioEventPopupHolder::IsShowing(const ScenarioEventDefinition* event)
{
    ScenarioEventPopupHolder* holder = GetCurrent();
    // The open state must be checked as well, because Close does not clear shownEvent: the last
    // event would otherwise still count as showing after it was answered.
    return holder != nullptr && VantoEngine::IsAlive(holder->popup) && event != nullptr &&
           holder->popup->GetShownEvent() == event && holder->popup->IsOpenOrOpening();
}

// Binds the scene data fields by name, so a new one in the header needs its own line here. The
// header's state fields are left out, as they are built while the popup runs.
SCRIPTRT_CLASS(ScenarioEventPopup, "Game.dll", "Game", "ScenarioEventPopup", TweenedWindow)
{
    using Self = ScenarioEventPopup;
    c.AddField("eventTitleLabel", &Self::eventTitleLabel);
    c.AddField("picture", &Self::picture);
    c.AddField("textLabel", &Self::textLabel);
    c.AddField("grid", &Self::grid);
    c.AddField("optionPrefab", &Self::optionPrefab);
    c.AddField("container", &Self::container);
    c.AddField("colliderSize", &Self::colliderSize);
    c.AddField("targetHeader", &Self::targetHeader);
    c.AddField("targetNameLabel", &Self::targetNameLabel);
    c.AddField("targetFlag", &Self::targetFlag);
    c.AddField("buttonDelay", &Self::buttonDelay);
    c.AddField("optionView", &Self::optionView);
    c.AddField("scrollbar", &Self::scrollbar);
    c.AddField("margin", &Self::margin);
    c.AddField("chromeHeight", &Self::chromeHeight);
    c.AddField("narrowWidth", &Self::narrowWidth);
    c.AddField("wideWidth", &Self::wideWidth);
    c.AddField("details", &Self::details);
    c.AddField("detailsContent", &Self::detailsContent);
    c.AddField("detailsScroll", &Self::detailsScroll);
    c.AddField("nationSubjectsObject", &Self::nationSubjectsObject);
    c.AddField("nationSubjectPrefab", &Self::nationSubjectPrefab);
    c.AddField("recordSubjectsObject", &Self::recordSubjectsObject);
    c.AddField("recordSubjectPrefab", &Self::recordSubjectPrefab);
    c.AddField("levelsObject", &Self::levelsObject);
    c.AddField("levelLabelA", &Self::levelLabelA);
    c.AddField("levelLabelB", &Self::levelLabelB);
    c.AddField("levelLabelC", &Self::levelLabelC);
    c.AddField("relationsObject", &Self::relationsObject);
    c.AddField("relationRowPrefab", &Self::relationRowPrefab);
    c.AddField("recordEffectsObject", &Self::recordEffectsObject);
    c.AddField("recordEffectRowPrefab", &Self::recordEffectRowPrefab);
    c.AddField("subjectRowHeight", &Self::subjectRowHeight);
    c.AddField("levelLineHeight", &Self::levelLineHeight);
    c.AddField("detailRowHeight", &Self::detailRowHeight);
    c.AddMethod<&Self::Construct>(".ctor");
    c.AddMethod<&Self::Update>("Update");
    c.AddMethod<&Self::FocusTarget>("FocusTarget");
}

// The popup reference and the static current are both registered, along with the two methods that
// set and clear current.
SCRIPTRT_CLASS(ScenarioEventPopupHolder, "Game.dll", "Game", "ScenarioEventPopupHolder", VantoEngine::NovaBehaviour)
{
    c.AddField("popup", &ScenarioEventPopupHolder::popup);
    c.AddStaticField("current", &ScenarioEventPopupHolder::current);
    c.AddMethod<&ScenarioEventPopupHolder::Awake>("Awake");
    c.AddMethod<&ScenarioEventPopupHolder::OnDestroy>("OnDestroy");
}
} // namespace Game
