/*
 * Fills the HUD's objectives dialog from the current objective manager and drives the pulse of the
 * news marker. Build makes a fixed pool of rows once a manager exists, and Refresh then maps the
 * active objectives onto them by index, hiding the rest. A row that fills while the dialog is
 * closed is marked as pending, and OnShown plays its effect later. OpenTracker ties these
 * together: refresh, prepare the close answer, then queue the dialog. The indicator works apart
 * from the tracker and shares just the manager with it, whose news it clears when it stops.
 */
#include "Game/UI/Objectives/ObjectiveTracker.h"

#include <string>

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Rules/Objectives/ObjectiveManager.h"
#include "Game/Rules/Objectives/ScenarioObjective.h"
#include "Game/UI/Foundation/NationComponent.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Hud/GameHud.h"
#include "Game/UI/Objectives/ObjectivesWindow.h"
#include "Packages/WidgetKit/KitGrid.h"
#include "Packages/WidgetKit/KitLabel.h"
#include "Packages/WidgetKit/KitTools.h"
#include "ScriptingAPI/Core/Behaviour.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/YieldInstructions.h"
#include "ScriptingAPI/Settings/Time.h"

namespace Game
{
namespace
{
// A static: the collector sees it.
ObjectiveTracker* s_ObjectiveTracker = nullptr;

// The close answer may arrive after the tracker was destroyed, hence the check before the call.
void TrackerClose(ObjectiveTracker* tracker)
{
    if (VantoEngine::IsAlive(tracker))
        tracker->CloseTracker();
}
} // namespace

// Switches the effect's whole object, whereas RestartAppear switches the effect component alone;
// an effect whose object is off stays unseen when it is restarted.
void ObjectiveTrackerRow::SetEffectVisible(bool visible)
{
    if (VantoEngine::IsAlive(appearEffect))
        NationComponent::SetActiveIfChanged(appearEffect->get_gameObject(), visible);
}

void ObjectiveTrackerRow::SetCounter(WidgetKit::KitLabel* label, VantoEngine::GameObject* object, int32_t value)
{
    // With 0 the object goes off and the label keeps its old text, unseen; with 2 the object comes
    // on and the label reads 2. A negative value counts as not 0 and is shown.
    NationComponent::SetActiveIfChanged(object, value != 0);
    if (value != 0 && VantoEngine::IsAlive(label))
        label->set_text(ScreenText::Number(value));
}

void ObjectiveTrackerRow::PlayAppear()
{
    if (!VantoEngine::IsAlive(appearEffect))
        return;
    // Asks for the hierarchy and not the row's own flag: a filled row is active itself even while
    // the closed tracker above it is not. The assignment also clears the mark when OnShown calls
    // again, and appearCount grows only for a restart that really begins.
    appearPending = !get_gameObject()->get_activeInHierarchy();
    if (appearPending)
        return;
    ++appearCount;
    StartCoroutine(RestartAppear());
}

scriptrt::Enumerator ObjectiveTrackerRow::RestartAppear()
{
    appearEffect->set_enabled(false);
    // The wait keeps the effect off until the frame ends; off and on in one go would leave no
    // frame without it. The row's effect may be destroyed meanwhile, so it is checked again
    // afterwards.
    co_yield VantoEngine::WaitForEndOfFrame::New();
    if (VantoEngine::IsAlive(appearEffect))
        appearEffect->set_enabled(true);
}

ObjectiveTracker* ObjectiveTracker::GetInstance()
{
    // Nothing here resets the static when the tracker is destroyed, so the check turns a dead
    // tracker into null for callers.
    return VantoEngine::IsAlive(s_ObjectiveTracker) ? s_ObjectiveTracker : nullptr;
}

void ObjectiveTracker::Awake()
{
    s_ObjectiveTracker = this;
    if (rows == nullptr)
        rows = scriptrt::List<ObjectiveTrackerRow*>::New();
}

void ObjectiveTracker::Build()
{
    // Stands before the early return, so a tracker in the hidden state is hidden on every call,
    // even with no manager yet.
    if (state == kHidden)
        Hide();
    // Once, when a game has its manager (the HUD may start before the first game is prepared).
    const ObjectiveManager* manager = ObjectiveManager::GetCurrent();
    // Returning without a manager leaves m_Built false, and so Refresh tries again later.
    if (m_Built || manager == nullptr)
        return;
    m_Built = true;
    // Read this one time: a maxActive changed after the rows are made adds no rows, so it has to
    // be set before the first Build that finds a manager.
    const int32_t count = manager->maxActive;
    for (int32_t i = 0; i < count && VantoEngine::IsAlive(rowPrefab) && VantoEngine::IsAlive(rowGrid); ++i)
    {
        VantoEngine::GameObject* made =
            WidgetKit::KitTools::AddChild(rowGrid->get_gameObject(), rowPrefab->get_gameObject());
        auto* row = made->GetComponent<ObjectiveTrackerRow>();
        row->owner = this;
        // Made inactive, so that Refresh sees the first fill as a change and plays the appear
        // effect.
        made->SetActive(false);
        rows->Add(row);
    }
    if (VantoEngine::IsAlive(rowGrid))
        rowGrid->Reposition();
}

void ObjectiveTracker::Refresh()
{
    if (!m_Built)
        Build();
    const ObjectiveManager* manager = ObjectiveManager::GetCurrent();
    // Stands in when there is no manager, so the loop below hides all rows by its usual path. It
    // is a local of the whole method because active may refer to it until the end.
    const GameList<ScenarioObjective*> none;
    const GameList<ScenarioObjective*>& active = manager != nullptr ? manager->GetActive() : none;
    for (int32_t i = 0; rows != nullptr && i < rows->Count(); ++i)
    {
        ObjectiveTrackerRow* row = (*rows)[i];
        VantoEngine::GameObject* object = row->get_gameObject();
        // With three rows and one active objective, row 0 is filled and rows 1 and 2 are hidden.
        // Objectives beyond the number of rows are not shown.
        if (static_cast<size_t>(i) >= active.size())
        {
            NationComponent::SetActiveIfChanged(object, false);
            continue;
        }
        ScenarioObjective* objective = active[static_cast<size_t>(i)];
        row->objective = objective;
        // A title key wins and is looked up in the text table; without one the objective's own
        // title is written as it is.
        if (VantoEngine::IsAlive(row->titleLabel))
            row->titleLabel->set_text(!ScreenText::IsNullOrEmpty(objective->titleKey)
                                          ? TextTable::LookUp(objective->titleKey)
                                          : objective->title);
        if (VantoEngine::IsAlive(row->valueLabel))
            row->valueLabel->set_text(ScreenText::Number(objective->rewardAmount2));
        row->SetCounterA(objective->rewardAmount3);
        row->SetCounterB(objective->rewardAmount4);
        // Read before the row is switched on, and the effect is asked for after, since PlayAppear
        // needs the row's final state. A row that stays filled does not replay, even when its
        // objective has changed.
        const bool wasActive = object->get_activeSelf();
        NationComponent::SetActiveIfChanged(object, true);
        if (!wasActive)
            row->PlayAppear();
    }
    if (VantoEngine::IsAlive(rowGrid))
        rowGrid->Reposition();
    if (VantoEngine::IsAlive(emptyLabel))
    {
        // Also shown without a manager, but then its text stays as it was, because the key comes
        // from the manager.
        NationComponent::SetActiveIfChanged(emptyLabel->get_gameObject(), active.empty());
        if (active.empty() && manager != nullptr)
            emptyLabel->set_text(TextTable::LookUp(manager->GetEmptyTextKey()));
    }
}

void ObjectiveTracker::OpenTracker()
{
    // Asked while up, the dialog answers by going; queued as well, it would come straight back.
    const bool up = IsOpenOrOpening();
    // Rows are filled before the dialog is up, so new ones are marked as pending and wait for
    // OnShown.
    Refresh();
    DialogBase::Show(nullptr, Action<&TrackerClose>(this), TextTable::LookUp(Keys::kObjectivesTrackerText));
    if (GameHud* hud = GameHud::GetInstance(); hud != nullptr && !up)
        hud->EnqueueDialog(this);
}

void ObjectiveTracker::OnShown()
{
    // The second condition skips a row that was filled and then emptied again before the tracker
    // opened: its mark is still set, but its object is off. The next fill works the mark out anew.
    for (int32_t i = 0; rows != nullptr && i < rows->Count(); ++i)
        if (ObjectiveTrackerRow* row = (*rows)[i]; row->appearPending && row->get_gameObject()->get_activeSelf())
            row->PlayAppear();
}

void ObjectivesIndicator::Update()
{
    const ObjectiveManager* manager = ObjectiveManager::GetCurrent();
    // Without news, or without a registered window, the pulse is neither started nor stopped. Once
    // StopBlinking has cleared the news this block is passed over until the manager has some
    // again.
    if (manager != nullptr && manager->HasContent())
    {
        ObjectivesWindow* window = ObjectivesWindow::Registered();
        if (window != nullptr && !window->IsShown())
            StartBlinking();
        else if (window != nullptr)
            StopBlinking();
    }
    // Runs on every update, news or not, and on unscaled time, so the pulse keeps its pace when
    // the game's time scale changes.
    UpdateBlink(VantoEngine::Time::get_unscaledDeltaTime());
}

void ObjectivesIndicator::StopBlinking()
{
    BlinkingGraphic::StopBlinking();
    if (ObjectiveManager* manager = ObjectiveManager::GetCurrent())
        manager->ClearNews();
}

// The registered fields are the ones the scene fills. The row's owner, objective and effect marks
// are set while running and are not listed.
SCRIPTRT_CLASS(ObjectiveTrackerRow, "Game.dll", "Game", "ObjectiveTrackerRow", VantoEngine::NovaBehaviour)
{
    c.AddField("titleLabel", &ObjectiveTrackerRow::titleLabel);
    c.AddField("valueLabel", &ObjectiveTrackerRow::valueLabel);
    c.AddField("counterLabelA", &ObjectiveTrackerRow::counterLabelA);
    c.AddField("counterLabelB", &ObjectiveTrackerRow::counterLabelB);
    c.AddField("counterObjectA", &ObjectiveTrackerRow::counterObjectA);
    c.AddField("counterObjectB", &ObjectiveTrackerRow::counterObjectB);
    c.AddField("appearEffect", &ObjectiveTrackerRow::appearEffect);
}

SCRIPTRT_CLASS(ObjectiveTracker, "Game.dll", "Game", "ObjectiveTracker", DialogBase)
{
    c.AddField("rowGrid", &ObjectiveTracker::rowGrid);
    c.AddField("rowPrefab", &ObjectiveTracker::rowPrefab);
    c.AddField("emptyLabel", &ObjectiveTracker::emptyLabel);
    c.AddMethod<&ObjectiveTracker::Awake>("Awake");
    c.AddMethod<&ObjectiveTracker::Start>("Start");
    c.AddMethod<&ObjectiveTracker::OpenTracker>("OpenTracker");
}

SCRIPTRT_CLASS(ObjectivesIndicator, "Game.dll", "Game", "ObjectivesIndicator", BlinkingGraphic)
{
    c.AddMethod<&ObjectivesIndicator::Update>("Update");
}
} // namespace Game
