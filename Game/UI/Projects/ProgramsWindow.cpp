/*
 * Shows the content pack's national programs as a sorted list of rows, and lets the player stop a
 * running program or pay to run a stopped one again. ProgramsWindow wakes its ProgramList, which
 * makes one ProgramListItem per program, then sorts, fills and places the rows on each Refresh.
 * The program's state decides a row's look, height and button action. A click runs the button's
 * delegate, which asks for confirmation in a popup; the popup's delegate then calls Stop or
 * PayAndReactivate on the row. The lists programs and itemViews run in parallel, so index i must
 * mean the same row in both.
 */
#include "Game/UI/Projects/ProgramsWindow.h"

#include <algorithm>
#include <string>

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Base/GameList.h"
#include "Game/Model/Definitions/DefinitionRecord.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Modules/ModuleSession.h"
#include "Game/Rules/Content/ContentPack.h"
#include "Game/Rules/Notifications/Notification.h"
#include "Game/Rules/Programs/NationalProgram.h"
#include "Game/Rules/Programs/ProgramObjectiveManager.h"
#include "Game/Rules/Programs/ProgramStateModule.h"
#include "Game/UI/Foundation/IconRow.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Foundation/TooltipPanel.h"
#include "Game/UI/Popups/PopupWindow.h"
#include "Game/UI/Projects/TaskCompletedWindow.h"
#include "Packages/TextMesh/MeshText.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Graphics/Graphic.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
// Both tints are fully opaque: a button that can't be used is dimmed, not faded.
constexpr VantoEngine::Color kProgramUsable{1.0f, 1.0f, 1.0f, 1.0f};
constexpr VantoEngine::Color kProgramUnusable{0.5f, 0.5f, 0.5f, 1.0f};

// Without a session or a live clock the day counts as 0, so any cooldown that ends on a later day
// still reads as running.
int32_t ProgramsToday()
{
    GameSession* session = GameSession::GetCurrent();
    GameClock* clock = session != nullptr ? session->GetClock() : nullptr;
    return VantoEngine::IsAlive(clock) ? clock->GetDay() : 0;
}

scriptrt::String* ProgramsText(scriptrt::String* key)
{
    return key != nullptr ? TextTable::LookUp(key) : scriptrt::StringNew("");
}

void ProgramsListRefresh(ProgramList* list)
{
    if (VantoEngine::IsAlive(list))
        list->Refresh();
}

// This function and the three after it are delegate targets with the row bound as their argument.
// A row can be destroyed while a popup or button still holds the delegate, so it is tested at call
// time, not when the delegate is made.
void ProgramsStop(ProgramListItem* item)
{
    if (VantoEngine::IsAlive(item))
        item->Stop();
}

void ProgramsPayAndReactivate(ProgramListItem* item)
{
    if (VantoEngine::IsAlive(item))
        item->PayAndReactivate();
}

void ProgramsConfirmStop(ProgramListItem* item)
{
    if (VantoEngine::IsAlive(item))
        item->ConfirmStop();
}

void ProgramsConfirmReactivate(ProgramListItem* item)
{
    if (VantoEngine::IsAlive(item))
        item->ConfirmReactivate();
}

// The function is a template argument, so each popup callback is fixed at compile time and only
// the row is bound at run time.
template <auto Function> PopupAction* ProgramsPopupAction(ProgramListItem* item)
{
    return static_cast<PopupAction*>(scriptrt::DelegateFromFunction<Function>(PopupAction::StaticClass(), item));
}

// Same binding as ProgramsPopupAction, but for the delegate class that ProgramActionButton calls
// on a click.
template <auto Function> ProgramAction* ProgramsButtonAction(ProgramListItem* item)
{
    return static_cast<ProgramAction*>(scriptrt::DelegateFromFunction<Function>(ProgramAction::StaticClass(), item));
}

bool ProgramsPopupShown()
{
    PanelManager* panels = PanelManager::GetInstance();
    PopupWindow* popup = panels != nullptr ? panels->GetPopupWindow() : nullptr;
    return VantoEngine::IsAlive(popup) && popup->IsShown();
}
} // namespace

void ProgramTitle::SetStyle(bool active)
{
    if (VantoEngine::IsAlive(firstImage))
        firstImage->set_sprite(active ? activeFirstSprite : otherFirstSprite);
    if (VantoEngine::IsAlive(secondImage))
        secondImage->set_sprite(active ? activeSecondSprite : otherSecondSprite);
}

void ProgramActionButton::SetUp()
{
    NationComponent::SetUp();
    stopKey = TextKeyOr(stopKey, Keys::kProgramStopKey);
    reactivateKey = TextKeyOr(reactivateKey, Keys::kProgramReactivateKey);
}

// Gives 0 when there is no player nation or no value module, so a program with a cost above 0 then
// counts as too expensive.
int32_t ProgramActionButton::PlayerPoints()
{
    Nation* player = GetSessionPlayerNation();
    IntValueModule* points = player != nullptr ? IntValueModule::Of(player->GetPrimaryModule()) : nullptr;
    return points != nullptr ? points->GetValue() : 0;
}

// Sets the click target together with its wording, since one button serves both for stopping and
// for reactivating. The chosen key is kept in tooltipKey, where FillTooltip reads it later, so
// caption and tooltip agree.
void ProgramActionButton::SetAction(ProgramAction* value, bool useStopKey)
{
    action = value;
    // Scene data; the defaults also before the button's own set-up (an item filled while its window sleeps).
    tooltipKey =
        useStopKey ? TextKeyOr(stopKey, Keys::kProgramStopKey) : TextKeyOr(reactivateKey, Keys::kProgramReactivateKey);
    if (VantoEngine::IsAlive(captionLabel))
        captionLabel->set_text(ProgramsText(tooltipKey));
}

// Sets enabled afresh from the cooldown alone. With availableDay 40 and today 37 the label shows 3
// days and the button is off; on day 40 the difference is 0, so the label is hidden and emptied
// and the button is on. Days past the end give a negative number and count as ready too.
void ProgramActionButton::SetCountdown(int32_t availableDay)
{
    const int32_t days = availableDay - ProgramsToday();
    const bool ready = days <= 0;
    enabled = ready;
    if (VantoEngine::IsAlive(countdownLabel))
    {
        SetActiveIfChanged(countdownLabel->get_gameObject(), !ready);
        countdownLabel->set_text(
            ready ? scriptrt::StringNew("")
                  : ScreenText::Fill(Keys::kProgramCountdownPattern, ScreenText::Utf16(std::to_string(days)),
                                     ScreenText::Chars(TextTable::LookUp(Keys::kProgramCountdownUnitKey))));
    }
    UpdateColor();
}

void ProgramActionButton::UpdateColor()
{
    // The Button component is looked up on first use, so the colour can be set on a row that was
    // filled before any set-up ran. Only the tint changes here; what blocks a click is the enabled
    // test in OnClick.
    if (!VantoEngine::IsAlive(button))
        button = GetComponent<VantoEngine::UI::Button>();
    if (VantoEngine::IsAlive(button) && button->get_targetGraphic() != nullptr)
        button->get_targetGraphic()->set_color(enabled ? kProgramUsable : kProgramUnusable);
}

// Can only switch the button off, never on, so it has to follow SetCountdown, which sets enabled
// anew. With a cost of 20, 19 points disable a button whose cooldown is over, 20 points leave it
// enabled, and a running cooldown keeps it disabled however many points there are.
void ProgramActionButton::UpdateAffordability()
{
    enabled = enabled && program != nullptr && PlayerPoints() >= program->reactivationCost;
    UpdateColor();
}

bool ProgramActionButton::FillTooltip()
{
    TooltipPanel* tooltip = GetTooltipPanel();
    if (!VantoEngine::IsAlive(tooltip))
        return true;
    tooltip->Clear();
    tooltip->ShowText(scriptrt::StringNew(""));
    tooltip->AddLine(ProgramsText(tooltipKey), nullptr, false);
    ContentPack* pack = ContentPack::GetInstance();
    const int32_t points = PlayerPoints();
    // The shortfall line is for programs that aren't running, as stopping takes no points. With 3
    // points and a cost of 10 it names both numbers; with 10 points it is left out. It looks at
    // points only, so it can appear during a cooldown as well.
    if (program != nullptr && pack != nullptr && program->GetState() != ProgramStateModule::kRunning &&
        points < program->reactivationCost)
        tooltip->AddColouredLine(ScreenText::Fill(Keys::kProgramShortfallPattern,
                                                  ScreenText::Chars(ProgramsText(pack->shortfallKey)),
                                                  ScreenText::Utf16(std::to_string(points)),
                                                  ScreenText::Utf16(std::to_string(program->reactivationCost))),
                                 pack->tooltipIcon, pack->warningColour);
    return true;
}

void ProgramActionButton::OnClick()
{
    if (enabled && action != nullptr)
        scriptrt::DelegateCall(action);
}

// UpdateBlocks sizes the row with this value and UpdateContentHeight adds it up, so both must go
// through here or the content's height stops matching its rows. A null program gets the normal
// itemHeight, not the locked one.
float ProgramListItem::HeightFor(const NationalProgram* program) const
{
    return program != nullptr && program->GetState() == ProgramStateModule::kNotStarted ? lockedHeight : itemHeight;
}

void ProgramListItem::SetItem(NationalProgram* program)
{
    // A row that keeps its program is left untouched, so this call can't be used to show a changed
    // state; ProgramList::Refresh therefore refreshes the rows separately.
    if (program == item)
        return;
    item = program;
    if (VantoEngine::IsAlive(effectIcons))
    {
        // Rows are reused when the order changes, so the former program's icons have to go first.
        // The actions are read only here, not in RefreshItem.
        effectIcons->Clear();
        effectIcons->AddAll(program != nullptr ? program->actions : nullptr);
    }
    (void)RefreshItem();
}

// Redraws the row from its program's present state and returns that program, or null when the row
// is empty, in which case nothing is drawn.
NationalProgram* ProgramListItem::RefreshItem()
{
    NationalProgram* program = item;
    if (program == nullptr)
        return nullptr;
    const int32_t state = program->GetState();
    if (VantoEngine::IsAlive(title) && VantoEngine::IsAlive(title->label))
        title->label->set_text(state == ProgramStateModule::kNotStarted ? TextTable::LookUp(Keys::kProgramLockedKey)
                                                                        : ProgramsText(program->key));
    // Must come before the button is filled below: it picks the button's action and tooltip key by
    // state, and RefreshTooltip should find them up to date.
    UpdateBlocks();
    if (VantoEngine::IsAlive(description))
        description->set_text(ProgramsText(program->descriptionKey));
    if (VantoEngine::IsAlive(icon) && program->icon != nullptr)
        icon->set_sprite(program->icon);
    // Progress is on a percent scale while the fill amount runs from 0 to 1. A progress of 42.7
    // fills 0.427 of the bar, and the label drops the fraction and shows 42.
    if (VantoEngine::IsAlive(progressFill))
        progressFill->set_fillAmount(program->GetProgress() / 100.0f);
    if (VantoEngine::IsAlive(progressLabel))
        progressLabel->set_text(
            ScreenText::Fill(Keys::kProgramProgressPattern,
                             ScreenText::Utf16(std::to_string(static_cast<int32_t>(program->GetProgress())))));
    if (VantoEngine::IsAlive(actionButton))
    {
        actionButton->program = program;
        // The cooldown applies to both directions: a running program can't be stopped before this
        // day, just as a stopped one can't be reactivated. The cost is checked afterwards, and
        // only for a stopped program.
        actionButton->SetCountdown(program->GetEndCooldownDay());
        if (state == ProgramStateModule::kEnded)
            actionButton->UpdateAffordability();
        actionButton->RefreshTooltip();
    }
    if (VantoEngine::IsAlive(stateImage))
    {
        // A program that hasn't started matches neither case and leaves the sprite as it was.
        if (state == ProgramStateModule::kEnded)
            stateImage->set_sprite(stoppedSprite);
        else if (state == ProgramStateModule::kRunning)
            stateImage->set_sprite(activeSprite);
    }
    if (VantoEngine::IsAlive(task))
    {
        // The task the manager drew on its daily step; the view only shows it.
        ProgramObjectiveManager* tasks = ProgramObjectiveManager::GetCurrent();
        ScenarioObjective* drawn = tasks != nullptr ? tasks->GetOffer(program) : nullptr;
        task->ShowTask(drawn);
        task->SetShown(drawn != nullptr);
        if (drawn == nullptr)
            task->ShowWaiting(program->GetNextObjectiveDay() - ProgramsToday());
    }
    // The program is told which row shows it now. Since Refresh moves programs between rows, this
    // has to be repeated whenever a row is filled.
    program->SetListItemView(this);
    return program;
}

// Switches the parts of the row by state: locked shows lockedBlock and hides the button, running
// shows the task, ended shows stoppedBlock. A row without a program is treated as not started.
void ProgramListItem::UpdateBlocks()
{
    const int32_t state = item != nullptr ? item->GetState() : ProgramStateModule::kNotStarted;
    SetActiveIfChanged(lockedBlock, state == ProgramStateModule::kNotStarted);
    if (VantoEngine::IsAlive(actionButton))
        SetActiveIfChanged(actionButton->get_gameObject(), state != ProgramStateModule::kNotStarted);
    if (VantoEngine::IsAlive(buttonBlock))
        SetActiveIfChanged(buttonBlock->get_gameObject(), state != ProgramStateModule::kNotStarted);
    if (VantoEngine::IsAlive(title))
        title->SetStyle(state == ProgramStateModule::kRunning);
    if (VantoEngine::IsAlive(task))
        SetActiveIfChanged(task->get_gameObject(), state == ProgramStateModule::kRunning);
    SetActiveIfChanged(stoppedBlock, state == ProgramStateModule::kEnded);
    if (VantoEngine::IsAlive(background))
    {
        // Only alpha is replaced, so the background keeps the colour set on it.
        VantoEngine::Color colour = background->get_color();
        colour.a = state == ProgramStateModule::kNotStarted ? lockedAlpha : unlockedAlpha;
        background->set_color(colour);
    }
    if (auto* rect = dynamic_cast<VantoEngine::RectTransform*>(get_transform()))
    {
        const VantoEngine::Vector2 size = rect->get_sizeDelta();
        // ProgramList::GetItemOffset reads this height back to place the rows below, so it must be
        // set before the list positions them.
        rect->set_sizeDelta({size.x, HeightFor(item)});
    }
    if (!VantoEngine::IsAlive(actionButton))
        return;
    // A program that hasn't started gets no new action; its button object was hidden above.
    if (state == ProgramStateModule::kRunning)
        actionButton->SetAction(ProgramsButtonAction<&ProgramsConfirmStop>(this), true);
    else if (state == ProgramStateModule::kEnded)
        actionButton->SetAction(ProgramsButtonAction<&ProgramsConfirmReactivate>(this), false);
}

// Only asks; the program is stopped by the popup's delegate through Stop. While a popup is already
// shown the request is ignored.
void ProgramListItem::ConfirmStop()
{
    ContentPack* pack = ContentPack::GetInstance();
    if (ProgramsPopupShown() || pack == nullptr)
        return;
    PopupWindow::ShowChoice(ProgramsPopupAction<&ProgramsStop>(this), nullptr, ProgramsText(pack->stopTitleKey),
                            ProgramsText(pack->stopTextKey), Keys::kProgramStopStyle, true, nullptr);
}

// Builds the question from the pack's text before the price, the price itself and the text after
// it. No points are taken until the popup's delegate calls PayAndReactivate.
void ProgramListItem::ConfirmReactivate()
{
    ContentPack* pack = ContentPack::GetInstance();
    if (pack == nullptr || item == nullptr)
        return;
    scriptrt::String* text =
        ScreenText::Fill(Keys::kProgramReactivatePattern, ScreenText::Chars(ProgramsText(pack->reactivateBeforeKey)),
                         ScreenText::Utf16(std::to_string(item->reactivationCost)),
                         ScreenText::Chars(ProgramsText(pack->reactivateAfterKey)));
    PopupWindow::ShowChoice(ProgramsPopupAction<&ProgramsPayAndReactivate>(this), nullptr,
                            ProgramsText(pack->reactivateTitleKey), text, Keys::kProgramReactivateStyle, true, nullptr);
}

void ProgramListItem::Stop()
{
    if (ContentPack* pack = ContentPack::GetInstance(); pack != nullptr && item != nullptr)
        (void)pack->StopProgram(item->key);
}

void ProgramListItem::PayAndReactivate()
{
    Nation* player = GetSessionPlayerNation();
    IntValueModule* points = player != nullptr ? IntValueModule::Of(player->GetPrimaryModule()) : nullptr;
    ContentPack* pack = ContentPack::GetInstance();
    // Everything needed is checked before the first change, so points aren't taken when there is
    // no pack or program to activate.
    if (points == nullptr || pack == nullptr || item == nullptr)
        return;
    // The price is taken before the program runs again (its actions then see the points left).
    points->SetValue(points->GetValue() - item->reactivationCost);
    (void)pack->ActivateProgram(item->key);
}

// Asks the manager to drop the task and redraws nothing itself; RefreshItem reads the manager's
// offer again the next time it runs.
void ProgramListItem::DropTask()
{
    if (ProgramObjectiveManager* tasks = ProgramObjectiveManager::GetCurrent(); tasks != nullptr && item != nullptr)
        tasks->DropTask(item, false);
}

void ProgramList::Init()
{
    // Set before the pack is looked up, so a wake without a pack counts as done as well. OnStart
    // clears the flag again if the list is still empty.
    initialised = true;
    if (programs == nullptr)
        programs = scriptrt::List<NationalProgram*>::New();
    if (itemViews == nullptr)
        itemViews = scriptrt::List<ProgramListItem*>::New();
    ContentPack* pack = ContentPack::GetInstance();
    if (pack == nullptr)
        return;
    scriptrt::List<NationalProgram*>* packPrograms = pack->GetPrograms();
    for (int32_t i = 0; packPrograms != nullptr && i < packPrograms->Count(); ++i)
        AddItem((*packPrograms)[i]);
    // The delegate is kept in a field because OnDestroy must hand the same one back to the pack.
    // It is added after the rows exist, so a change finds a filled list to refresh.
    changedHandler = static_cast<ContentChangedHandler*>(
        scriptrt::DelegateFromFunction<&ProgramsListRefresh>(ContentChangedHandler::StaticClass(), this));
    pack->AddChangedHandler(changedHandler);
    Refresh();
}

// Adds one row and its program at the same index of both lists. The prefab and the content
// transform are required, so both are checked before anything is instantiated.
void ProgramList::AddItem(NationalProgram* program)
{
    ProgramListItem& source =
        Checked::Ref(VantoEngine::IsAlive(itemPrefab) ? itemPrefab : nullptr, "the program item prefab");
    VantoEngine::Transform* parent =
        &Checked::Ref(VantoEngine::IsAlive(content) ? content : nullptr, "the program list's content");
    auto* copy = VantoEngine::Object::Instantiate<VantoEngine::GameObject>(source.get_gameObject(), parent);
    // Resets the copy's scale to 1 under its new parent, and the copy is activated explicitly so
    // that it doesn't depend on the prefab's own active state.
    copy->get_transform()->set_localScale({1.0f, 1.0f, 1.0f});
    copy->SetActive(true);
    auto* view = copy->GetComponent<ProgramListItem>();
    programs->Add(program);
    itemViews->Add(view);
    view->SetItem(program);
}

// Reorders and redraws the rows that Init made; it neither adds nor removes any.
void ProgramList::Refresh()
{
    if (programs == nullptr || itemViews == nullptr)
        return;
    ++refreshCount;
    // Done before sorting because SetItem below skips a row whose program stays the same, and such
    // a row would otherwise keep showing its old state.
    for (int32_t i = 0; i < itemViews->Count(); ++i)
        (*itemViews)[i]->Refresh();
    GameList<NationalProgram*> sorted;
    for (int32_t i = 0; i < programs->Count(); ++i)
        sorted.push_back((*programs)[i]);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const NationalProgram* a, const NationalProgram* b) { return Compare(a, b) < 0; });
    // Compare ranks null lowest, then locked, stopped and running, so the reversal puts running
    // programs at the top and locked ones near the bottom.
    std::reverse(sorted.begin(), sorted.end());
    // The row objects keep their index and the programs move between them. Both lists are written
    // in the same pass to keep them parallel.
    for (size_t i = 0; i < sorted.size(); ++i)
    {
        (*programs)[static_cast<int32_t>(i)] = sorted[i];
        (*itemViews)[static_cast<int32_t>(i)]->SetItem(sorted[i]);
    }
    // Placed once every view has its program's height.
    for (int32_t i = 0; i < itemViews->Count(); ++i)
        if (auto* rect = dynamic_cast<VantoEngine::RectTransform*>((*itemViews)[i]->get_transform()))
            rect->set_anchoredPosition({0.0f, GetItemOffset(i).y - paddingTop - spacing * static_cast<float>(i)});
    UpdateContentHeight();
}

// Unhooks the list from the pack, which would otherwise keep a delegate to a destroyed list.
void ProgramList::OnDestroy()
{
    if (ContentPack* pack = ContentPack::GetInstance(); pack != nullptr && changedHandler != nullptr)
        pack->RemoveChangedHandler(changedHandler);
    changedHandler = nullptr;
}

void ProgramList::UpdateContentHeight()
{
    if (!VantoEngine::IsAlive(content) || itemViews == nullptr)
        return;
    // Spacing is counted between rows only. With paddings of 10 and 10, spacing 5 and two rows of
    // 100 this gives 10 + 10 + 100 + 100 + 5 = 225.
    float height = paddingTop + paddingBottom;
    for (int32_t i = 0; i < itemViews->Count(); ++i)
        height += (*itemViews)[i]->HeightFor((*itemViews)[i]->GetItem()) + (i > 0 ? spacing : 0.0f);
    const VantoEngine::Vector2 size = content->get_sizeDelta();
    content->set_sizeDelta({size.x, height});
}

// Sums the heights of the rows above index and returns the sum as a negative y, without padding or
// spacing, which Refresh subtracts itself. For rows of 60, 60 and 40, index 2 gives -120; with
// paddingTop 10 and spacing 5 the row lands at -120 - 10 - 10 = -140. Index 0 gives 0, and an
// index past the end gives the height of all rows.
VantoEngine::Vector3 ProgramList::GetItemOffset(int32_t index) const
{
    float height = 0.0f;
    for (int32_t i = 0; itemViews != nullptr && i < index && i < itemViews->Count(); ++i)
        if (auto* rect = dynamic_cast<VantoEngine::RectTransform*>((*itemViews)[i]->get_transform()))
            height += rect->get_rect().get_height();
    return {0.0f, -height, 0.0f};
}

// Returns a negative number when a ranks lower, and so further down the list once Refresh has
// reversed the order.
int32_t ProgramList::Compare(const NationalProgram* a, const NationalProgram* b)
{
    if (a == nullptr || b == nullptr)
        return a == nullptr && b == nullptr ? 0 : (a == nullptr ? -1 : 1);
    const int32_t sa = a->GetState();
    const int32_t sb = b->GetState();
    constexpr int32_t kLocked = ProgramStateModule::kNotStarted;
    constexpr int32_t kStopped = ProgramStateModule::kEnded;
    // Two locked programs are equal here, whatever their days, so the day comparisons below only
    // see stopped or running ones.
    if (sa == kLocked || sb == kLocked)
        return sa == sb ? 0 : (sa == kLocked ? -1 : 1);
    if (sa != sb)
        return sa == kStopped ? -1 : 1; // stopped against active
    // The earlier day ranks higher: of two stopped programs whose cooldowns end on days 12 and 20,
    // the one with 12 is listed first. Equal cooldown days fall through to the start day, where
    // the earlier start also wins.
    if (sa == kStopped && a->GetEndCooldownDay() != b->GetEndCooldownDay())
        return a->GetEndCooldownDay() < b->GetEndCooldownDay() ? 1 : -1;
    if (a->GetStartDay() == b->GetStartDay())
        return 0;
    return a->GetStartDay() < b->GetStartDay() ? 1 : -1;
}

// The flag makes repeated wakes harmless: Init would add every program's row a second time.
void ProgramsWindow::PrepareWake()
{
    if (VantoEngine::IsAlive(list) && !list->initialised)
        list->Init();
}

// Registered reads this slot back, so OpenWindow can find the window only after this has run.
void ProgramsWindow::RegisterWithPanelManager()
{
    Checked::Ref(PanelManager::GetInstance(), "the panel manager").SetProgramsWindow(this);
}

void ProgramsWindow::OnStart()
{
    // A pack applied after the window woke (the content loads at start-up) fills the list now.
    if (VantoEngine::IsAlive(list) && (list->programs == nullptr || list->programs->Count() == 0))
    {
        list->initialised = false;
        PrepareWake();
    }
}

// Refreshes even while the window is hidden, unlike RefreshListIfActive, which saves the work when
// nobody can see the result.
void ProgramsWindow::RefreshList()
{
    if (VantoEngine::IsAlive(list))
        list->Refresh();
}

void ProgramsWindow::RefreshListIfActive()
{
    if (IsShown() && VantoEngine::IsAlive(list) && list->get_isActiveAndEnabled())
        list->Refresh();
}

// Closes whichever popup is shown before the window itself, so a stop or reactivate question
// doesn't stay open without its list.
void ProgramsWindow::Hide()
{
    PanelManager* panels = PanelManager::GetInstance();
    PopupWindow* popup = panels != nullptr ? panels->GetPopupWindow() : nullptr;
    if (VantoEngine::IsAlive(popup) && popup->IsShown())
        popup->Hide();
    GameWindowBase::Hide();
}

// Gives null when there is no manager, when the slot holds no ProgramsWindow or when the window
// has been destroyed, so callers need just one null test.
ProgramsWindow* ProgramsWindow::Registered()
{
    PanelManager* panels = PanelManager::GetInstance();
    auto* window = panels != nullptr ? dynamic_cast<ProgramsWindow*>(panels->GetProgramsWindow()) : nullptr;
    return VantoEngine::IsAlive(window) ? window : nullptr;
}

void ProgramsWindow::OpenWindow()
{
    if (ProgramsWindow* window = Registered())
        window->Show();
}

void ProgramsButton::OnClick()
{
    if (IsClickAllowed())
        ProgramsWindow::OpenWindow();
}

// The signature takes no arguments and returns nothing, which matches DelegateCall in
// ProgramActionButton::OnClick; the row travels as the delegate's bound target.
SCRIPTRT_CLASS(ProgramAction, "Game.dll", "Game", "ProgramAction", scriptrt::Delegate)
{
    c.Sealed();
    scriptrt::DelegateSignature<void()>::Add(c);
}

SCRIPTRT_CLASS(ProgramTitle, "Game.dll", "Game", "ProgramTitle", VantoEngine::NovaBehaviour)
{
    c.AddField("label", &ProgramTitle::label);
    c.AddField("firstImage", &ProgramTitle::firstImage);
    c.AddField("secondImage", &ProgramTitle::secondImage);
    c.AddField("activeFirstSprite", &ProgramTitle::activeFirstSprite);
    c.AddField("otherFirstSprite", &ProgramTitle::otherFirstSprite);
    c.AddField("activeSecondSprite", &ProgramTitle::activeSecondSprite);
    c.AddField("otherSecondSprite", &ProgramTitle::otherSecondSprite);
}

// Fields are registered under string names, so renaming a C++ member doesn't rename its string.
// The program, action and enabled members aren't registered; the row sets them at run time.
SCRIPTRT_CLASS(ProgramActionButton, "Game.dll", "Game", "ProgramActionButton", NationComponent)
{
    c.AddField("tooltipKey", &ProgramActionButton::tooltipKey);
    c.AddField("countdownLabel", &ProgramActionButton::countdownLabel);
    c.AddField("captionLabel", &ProgramActionButton::captionLabel);
    c.AddField("stopKey", &ProgramActionButton::stopKey);
    c.AddField("reactivateKey", &ProgramActionButton::reactivateKey);
    c.AddMethod<&ProgramActionButton::OnClick>("OnClick");
}

SCRIPTRT_CLASS(ProgramListItem, "Game.dll", "Game", "ProgramListItem", NationComponent)
{
    using Self = ProgramListItem;
    c.AddField("description", &Self::description);
    c.AddField("icon", &Self::icon);
    c.AddField("lockedBlock", &Self::lockedBlock);
    c.AddField("buttonBlock", &Self::buttonBlock);
    c.AddField("stoppedBlock", &Self::stoppedBlock);
    c.AddField("progressFill", &Self::progressFill);
    c.AddField("effectIcons", &Self::effectIcons);
    c.AddField("progressLabel", &Self::progressLabel);
    c.AddField("title", &Self::title);
    c.AddField("actionButton", &Self::actionButton);
    c.AddField("stateImage", &Self::stateImage);
    c.AddField("activeSprite", &Self::activeSprite);
    c.AddField("stoppedSprite", &Self::stoppedSprite);
    c.AddField("task", &Self::task);
    c.AddField("background", &Self::background);
    c.AddField("lockedAlpha", &Self::lockedAlpha);
    c.AddField("unlockedAlpha", &Self::unlockedAlpha);
    c.AddField("lockedHeight", &Self::lockedHeight);
    c.AddField("itemHeight", &Self::itemHeight);
    c.AddField("extraReference", &Self::extraReference);
    c.AddMethod<&Self::DropTask>("DropTask");
}

// Only layout values and references are registered. The programs, the rows and the handler are
// built by Init.
SCRIPTRT_CLASS(ProgramList, "Game.dll", "Game", "ProgramList", VantoEngine::NovaBehaviour)
{
    c.AddField("content", &ProgramList::content);
    c.AddField("itemPrefab", &ProgramList::itemPrefab);
    c.AddField("paddingTop", &ProgramList::paddingTop);
    c.AddField("paddingBottom", &ProgramList::paddingBottom);
    c.AddField("spacing", &ProgramList::spacing);
    c.AddMethod<&ProgramList::OnDestroy>("OnDestroy");
}

SCRIPTRT_CLASS(ProgramsWindow, "Game.dll", "Game", "ProgramsWindow", GameWindowBase)
{
    using Self = ProgramsWindow;
    c.AddField("list", &Self::list);
    c.AddMethod<&Self::Hide>("Hide");
}

SCRIPTRT_CLASS(ProgramsButton, "Game.dll", "Game", "ProgramsButton", GameButton)
{
    c.AddMethod<&ProgramsButton::OnClick>("OnClick");
}
} // namespace Game
