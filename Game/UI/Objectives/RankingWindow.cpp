/*
 * Shows a contest's standings as pooled rows, each rewarded place paired with a strip of icons for
 * its reward's actions, plus a row for the player when placed lower. A contest arrives through the
 * registry's PanelRequested event, which the button raises and the window listens to; Show then
 * picks the panels for the mode and Refresh rebuilds the rows. Rows, action strips and icons are
 * reused between refreshes: the needed ones are activated and the surplus hidden. While the window
 * is visible in its normal mode, nations being created or removed also trigger a rebuild.
 */
#include "Game/UI/Objectives/RankingWindow.h"

#include <algorithm>

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Modules/ModuleRecords.h"
#include "Game/Modules/NationModule.h"
#include "Game/Rules/Actions/NationActionDefinition.h"
#include "Game/Rules/Contests/Contest.h"
#include "Game/Rules/Contests/ContestRegistry.h"
#include "Game/Rules/Modules/NationModuleTemplates.h"
#include "Game/UI/Foundation/NationComponent.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Items/ItemActionRow.h"
#include "Game/UI/Objectives/RankingRow.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
// Returns the item at index, activated, and instantiates the prefab only when that slot is empty
// or its object was destroyed. Indices must be asked for in ascending order without gaps, because
// a new item is appended: with two items, index 2 lands in slot 2, but index 5 would land there as
// well.
template <class Item>
Item* Pooled(scriptrt::List<Item*>* pool, int32_t index, Item* prefab, VantoEngine::Transform* parent)
{
    if (index < pool->Count() && VantoEngine::IsAlive((*pool)[index]))
    {
        NationComponent::SetActiveIfChanged((*pool)[index]->get_gameObject(), true);
        return (*pool)[index];
    }
    // A destroyed prefab is turned into null first, so that Checked::Ref has a plain null to test.
    // The prefab is needed only when a copy must be made.
    Item& model = Checked::Ref(VantoEngine::IsAlive(prefab) ? prefab : nullptr, "the ranking's row prefab");
    auto* copy = VantoEngine::Object::Instantiate<VantoEngine::GameObject>(model.get_gameObject(), parent);
    copy->get_transform()->set_localScale({1.0f, 1.0f, 1.0f});
    copy->SetActive(true);
    auto* item = copy->template GetComponent<Item>();
    // A destroyed item is replaced in its own slot, which keeps the indices of the items after it.
    if (index < pool->Count())
        (*pool)[index] = item;
    else
        pool->Add(item);
    return item;
}

// Counts by the item's own active flag, not by its parents', so rows count as shown even while the
// window around them is inactive. A null pool gives 0.
template <class Item> int32_t ShownCount(scriptrt::List<Item*>* pool)
{
    int32_t count = 0;
    for (int32_t i = 0; pool != nullptr && i < pool->Count(); ++i)
        count += VantoEngine::IsAlive((*pool)[i]) && (*pool)[i]->get_gameObject()->get_activeSelf() ? 1 : 0;
    return count;
}

// Finds the index-th shown item. Because seen advances only after the alive and active tests pass,
// hidden items take no index: with shown, hidden, shown in the pool, index 1 returns the third
// item.
template <class Item> Item* ShownAt(scriptrt::List<Item*>* pool, int32_t index)
{
    for (int32_t i = 0, seen = 0; pool != nullptr && i < pool->Count(); ++i)
        if (VantoEngine::IsAlive((*pool)[i]) && (*pool)[i]->get_gameObject()->get_activeSelf() && seen++ == index)
            return (*pool)[i];
    return nullptr;
}

// Looks the module up among the session's templates, not among a nation's own modules; null
// without a session or a living catalog.
NationModule* ModuleOfKind(int32_t kind)
{
    GameSession* session = GameSession::GetCurrent();
    NationModuleTemplates* catalog = session != nullptr ? session->GetModuleTemplates() : nullptr;
    return VantoEngine::IsAlive(catalog) ? catalog->FindTemplate(kind) : nullptr;
}

// Compares by pointer and returns the first match, or null when the nation takes no part in the
// contest.
ContestEntry* EntryOf(const Contest& contest, Nation* nation)
{
    for (ContestEntry* entry : contest.participants)
        if (entry != nullptr && entry->nation == nation)
            return entry;
    return nullptr;
}
} // namespace

// Blanks the icon before it is filled again, so a reused one carries nothing over from the action
// it showed before.
void ActionIcon::Reset()
{
    tooltip = nullptr;
    if (VantoEngine::IsAlive(caption))
        caption->set_text(scriptrt::StringNew(""));
    if (VantoEngine::IsAlive(icon))
        icon->set_sprite(nullptr);
}

// Fills icons in the order of the actions and hides the rest. A null list counts as empty and
// hides every icon, which callers use for a place or an entry without a reward.
void ActionIconList::Show(scriptrt::List<NationActionDefinition*>* actions, Nation* nation)
{
    if (icons == nullptr)
        icons = scriptrt::List<ActionIcon*>::New();
    // Counts the icons taken, apart from the position in the list, so a skipped action leaves no
    // gap: if the second of three has no module, the first and third use icons 0 and 1.
    int32_t used = 0;
    for (int32_t i = 0; actions != nullptr && i < actions->Count(); ++i)
    {
        NationActionDefinition* action = (*actions)[i];
        // What follows a hidden action is not the player's to see either.
        if (ItemActionRow::IsHidden(action))
            break;
        NationModule* module = action != nullptr ? ModuleOfKind(action->kind) : nullptr;
        if (module == nullptr)
            continue;
        ModuleDescription* description = module->DescribeAction(action, false, nation, false);
        if (description == nullptr)
            continue;
        ActionIcon* shown = TakeIcon(used++);
        shown->Reset();
        if (VantoEngine::IsAlive(shown->caption))
            shown->caption->set_text(description->title);
        if (VantoEngine::IsAlive(shown->icon))
            shown->icon->set_sprite(VantoEngine::TryCast<VantoEngine::Sprite>(description->picture));
        shown->tooltip = description->effectText;
    }
    // Icons left from a longer list are hidden, not destroyed: with five in the pool and two used,
    // icons 2 to 4 go inactive and wait for reuse.
    for (int32_t i = used; i < icons->Count(); ++i)
        if (VantoEngine::IsAlive((*icons)[i]))
            NationComponent::SetActiveIfChanged((*icons)[i]->get_gameObject(), false);
}

// Needs the icons list to exist, which Show sees to before its first call.
ActionIcon* ActionIconList::TakeIcon(int32_t index)
{
    return Pooled(icons, index, iconPrefab, get_transform());
}

int32_t ActionIconList::GetShownCount() const
{
    return ShownCount(icons);
}

ActionIcon* ActionIconList::GetShown(int32_t index) const
{
    return ShownAt(icons, index);
}

// Does nothing until a contest has been assigned, so the owner must set that field before calling.
void CompetitionProgressLabel::Refresh()
{
    if (contest == nullptr || GameSession::GetCurrent() == nullptr)
        return;
    if (VantoEngine::IsAlive(bar))
        bar->set_fillAmount(contest->GetProgress());
    // Looked up on the first refresh and then kept, so later refreshes reuse the same text.
    if (format == nullptr)
        format = TextTable::LookUp(Keys::kRankingDaysLeftKey);
    // A finished contest shows 0 days whatever daysLeft still holds.
    if (VantoEngine::IsAlive(label))
        label->set_text(ScreenText::Fill(ScreenText::Chars(format), ScreenText::Chars(ScreenText::Number(
                                                                        contest->isFinished ? 0 : contest->daysLeft))));
}

// Registered as the script constructor and also called by each Refresh. The null tests let it run
// repeatedly without dropping pools that already hold rows.
void RankingWindow::Construct()
{
    if (rows == nullptr)
        rows = scriptrt::List<RankingRow*>::New();
    if (actionRows == nullptr)
        actionRows = scriptrt::List<ActionIconList*>::New();
}

void RankingWindow::RegisterWithPanelManager()
{
    Checked::Ref(PanelManager::GetInstance(), "the panel manager").SetRankingWindow(this);
    sortOrder = kWindowOrder;
}

// The panel manager hands back a more general window, so the cast yields null when another type is
// registered, and a destroyed window is reported as null too.
RankingWindow* RankingWindow::Registered()
{
    PanelManager* panels = PanelManager::GetInstance();
    auto* window = panels != nullptr ? dynamic_cast<RankingWindow*>(panels->GetRankingWindow()) : nullptr;
    return VantoEngine::IsAlive(window) ? window : nullptr;
}

void RankingWindow::OnStart()
{
    GameWindowBase::OnStart();
    Listen();
}

// Does nothing without a session whose contest registry is alive, so in that case a later call is
// needed to subscribe.
void RankingWindow::Listen()
{
    GameSession* session = GameSession::GetCurrent();
    ContestRegistry* contests = session != nullptr ? session->GetContestRegistry() : nullptr;
    if (!VantoEngine::IsAlive(contests))
        return;
    // Held once however often the window starts listening.
    contests->PanelRequested.Remove(this, &RankingWindow::OnPanelRequested);
    contests->PanelRequested.Add(this, &RankingWindow::OnPanelRequested);
}

// Takes this window out of every event it joined, since the handlers receive it as a raw listener.
// The session or its registries may be gone by then, hence the separate tests.
void RankingWindow::OnDestroy()
{
    GameSession* session = GameSession::GetCurrent();
    if (ContestRegistry* contests = session != nullptr ? session->GetContestRegistry() : nullptr;
        VantoEngine::IsAlive(contests))
        contests->PanelRequested.Remove(this, &RankingWindow::OnPanelRequested);
    if (WorldRegistry* world = session != nullptr ? session->GetWorldRegistry() : nullptr; world != nullptr)
    {
        world->NationCreated.Remove(this, &RankingWindow::OnNationListChanged);
        world->NationRemoved.Remove(this, &RankingWindow::OnNationListChanged);
    }
    GameWindowBase::OnDestroy();
}

// Removing before adding leaves one subscription however often the window is enabled; otherwise
// one change in the nations could rebuild the rows several times.
void RankingWindow::OnEnable()
{
    GameSession* session = GameSession::GetCurrent();
    WorldRegistry* world = session != nullptr ? session->GetWorldRegistry() : nullptr;
    if (world == nullptr)
        return;
    world->NationCreated.Remove(this, &RankingWindow::OnNationListChanged);
    world->NationCreated.Add(this, &RankingWindow::OnNationListChanged);
    world->NationRemoved.Remove(this, &RankingWindow::OnNationListChanged);
    world->NationRemoved.Add(this, &RankingWindow::OnNationListChanged);
}

// The subscription can outlast the window's visibility, so the handler itself ignores changes
// while the window is hidden. The alternate mode is not rebuilt here either.
void RankingWindow::OnNationListChanged(scriptrt::ManagedObject* listener, Nation*)
{
    auto* window = static_cast<RankingWindow*>(listener);
    if (VantoEngine::IsAlive(window) && window->IsShown() && window->get_gameObject()->get_activeInHierarchy() &&
        !window->alternateMode)
        window->Refresh(false);
}

// A request from the registry opens the normal mode, with the contest's own title.
void RankingWindow::OnPanelRequested(scriptrt::ManagedObject* listener, Contest* contest)
{
    auto* window = static_cast<RankingWindow*>(listener);
    if (VantoEngine::IsAlive(window) && contest != nullptr)
        window->Show(contest, contest->titleText, false);
}

// Opens the window for a contest; null reuses the one shown last, and without either nothing
// opens. Alternate mode shows the header and neither entry panel. Normal mode hides the header and
// shows one of the two panels, depending on whether the player takes part.
void RankingWindow::Show(Contest* contest, scriptrt::String* title, bool alternate)
{
    alternateMode = alternate;
    if (contest != nullptr)
        competition = contest;
    if (competition == nullptr)
        return;
    if (VantoEngine::IsAlive(notEntryObject))
        NationComponent::SetActiveIfChanged(notEntryObject, !alternate);
    Nation* player = GameSession::GetPlayerNationStatic();
    // Left null in alternate mode, which keeps the entry panel and its actions out of that mode.
    ContestEntry* entry = alternate ? nullptr : EntryOf(*competition, player);
    if (VantoEngine::IsAlive(entryObject))
        NationComponent::SetActiveIfChanged(entryObject, entry != nullptr);
    if (VantoEngine::IsAlive(notEntryObject) && entry != nullptr)
        NationComponent::SetActiveIfChanged(notEntryObject, false);
    if (entry != nullptr && VantoEngine::IsAlive(entryActions))
        entryActions->Show(entry->reward != nullptr ? entry->reward->actions : nullptr, player);
    if (VantoEngine::IsAlive(titleText))
        titleText->set_text(title);
    if (VantoEngine::IsAlive(headerObject))
        NationComponent::SetActiveIfChanged(headerObject, alternate);
    // The rows are rebuilt before the base class shows the window, so it does not appear with the
    // previous contest's standings.
    Refresh(alternate);
    GameWindowBase::Show();
}

void RankingWindow::RefreshContent()
{
    if (competition != nullptr && !alternateMode)
        Refresh(false);
}

// Rebuilds texts, rows and progress from the current contest. The mode changes only the second
// text here; the rows are built the same way in both.
void RankingWindow::Refresh(bool alternate)
{
    Construct();
    if (competition == nullptr)
        return;
    if (VantoEngine::IsAlive(firstText))
        firstText->set_text(competition->titleText);
    if (VantoEngine::IsAlive(secondText))
        secondText->set_text(alternate ? competition->descriptionText : competition->thirdText);
    // Only the entrants still in the world: a nation removed is out of the registry's list before the
    // contest hears of it (after this window) and drops its entry.
    GameList<ContestEntry*> standings = competition->GetStandings();
    if (const GameSession* session = GameSession::GetCurrent(); session != nullptr && session->GetWorldRegistry())
    {
        const auto& listed = session->GetWorldRegistry()->GetNations();
        // Filtering comes before any place is worked out, so those behind a removed nation move
        // up: with A, B, C and B gone, C is at index 1 and takes place 2.
        std::erase_if(standings, [&listed](const ContestEntry* entry)
                      { return std::find(listed.begin(), listed.end(), entry->nation) == listed.end(); });
    }
    // One row per reward at most; without rewards the loop adds none and only the player's own row
    // can appear.
    const int32_t places = competition->rewards != nullptr ? competition->rewards->Count() : 0;
    Nation* player = GameSession::GetPlayerNationStatic();
    int32_t count = 0;
    bool playerListed = false;
    // i is the standing and selects place and reward, while count is the next free row. If the
    // second of three nations is not alive, rows 0 and 1 show places 1 and 3 with rewards 0 and 2.
    for (int32_t i = 0; i < places && i < static_cast<int32_t>(standings.size()); ++i)
    {
        Nation* nation = standings[static_cast<size_t>(i)]->nation;
        // Skipped before a row is taken, because RankingRow::Set ignores such a nation and the
        // activated row would keep its old content.
        if (!Nation::IsAlive(nation))
            continue;
        RowAt(count)->Set(nation, i + 1, this);
        ContestReward* reward = (*competition->rewards)[i];
        ActionRowAt(count)->Show(reward != nullptr ? reward->actions : nullptr, nation);
        playerListed = playerListed || nation == player;
        ++count;
    }
    if (playerListed || !Nation::IsAlive(player))
    {
        HideFrom(count, count);
    }
    else
    {
        // The player's own place below the rewarded ones: after every entry when it has none yet.
        int32_t place = static_cast<int32_t>(standings.size()) + 1;
        // With five standings, a player at index 4 gets place 5, and one without an entry gets
        // place 6.
        for (size_t i = 0; i < standings.size(); ++i)
            if (standings[i]->nation == player)
                place = static_cast<int32_t>(i) + 1;
        RowAt(count)->Set(player, place, this);
        // The player's extra row has no reward strip, so the two pools are cut at different
        // points: after three rewarded rows, rows are hidden from index 4 and strips from index 3.
        HideFrom(count + 1, count);
    }
    if (VantoEngine::IsAlive(progressLabel))
    {
        // Assigned before the label's Refresh, which returns at once without a contest.
        progressLabel->contest = competition;
        progressLabel->Refresh();
    }
}

// Relies on Construct having created the pool, as Refresh does first. A row and its action strip
// share an index but sit under different parents.
RankingRow* RankingWindow::RowAt(int32_t index)
{
    return Pooled(rows, index, rowPrefab, rowParent);
}

ActionIconList* RankingWindow::ActionRowAt(int32_t index)
{
    return Pooled(actionRows, index, actionRowPrefab, actionRowParent);
}

// Hides the surplus of both pools from separate starting indices and keeps the objects for the
// next refresh.
void RankingWindow::HideFrom(int32_t rowsFrom, int32_t actionRowsFrom)
{
    for (int32_t i = rowsFrom; i < rows->Count(); ++i)
        if (VantoEngine::IsAlive((*rows)[i]))
            NationComponent::SetActiveIfChanged((*rows)[i]->get_gameObject(), false);
    for (int32_t i = actionRowsFrom; i < actionRows->Count(); ++i)
        if (VantoEngine::IsAlive((*actionRows)[i]))
            NationComponent::SetActiveIfChanged((*actionRows)[i]->get_gameObject(), false);
}

// Counts active rows only, including the player's extra one, so it can exceed the number of action
// strips by one.
int32_t RankingWindow::GetShownRowCount() const
{
    return ShownCount(rows);
}

RankingRow* RankingWindow::GetRow(int32_t index) const
{
    return ShownAt(rows, index);
}

ActionIconList* RankingWindow::GetActionRow(int32_t index) const
{
    return ShownAt(actionRows, index);
}

// Opens the ranking for the first running contest by raising the registry's event, so the window's
// own listener does the showing.
void RankButton::OnClick()
{
    GameSession* session = GameSession::GetCurrent();
    ContestRegistry* contests = session != nullptr ? session->GetContestRegistry() : nullptr;
    RankingWindow* window = RankingWindow::Registered();
    if (!IsClickAllowed())
        return;
    PanelManager* panels = PanelManager::GetInstance();
    // Comes before the tests below, so an allowed click closes the item map even when no contest
    // is running or the ranking is already open.
    if (GameWindowBase* tree = VantoEngine::IsAlive(panels) ? panels->GetItemMapWindow() : nullptr;
        VantoEngine::IsAlive(tree) && tree->IsShown())
        tree->Hide();
    // The empty test also guards the front() call that follows, which needs at least one running
    // contest.
    if (!VantoEngine::IsAlive(contests) || contests->GetRunning().empty() || (window != nullptr && window->IsShown()))
        return;
    contests->PanelRequested.Raise(contests->GetRunning().front());
}

SCRIPTRT_CLASS(ActionIcon, "Game.dll", "Game", "ActionIcon", VantoEngine::NovaBehaviour)
{
    c.AddField("icon", &ActionIcon::icon);
    c.AddField("caption", &ActionIcon::caption);
}

// The icons pool is left out of the registration because Show creates it on first use.
SCRIPTRT_CLASS(ActionIconList, "Game.dll", "Game", "ActionIconList", VantoEngine::NovaBehaviour)
{
    c.AddField("iconPrefab", &ActionIconList::iconPrefab);
}

// The contest and the cached format are not registered; the window assigns the first and Refresh
// looks up the second.
SCRIPTRT_CLASS(CompetitionProgressLabel, "Game.dll", "Game", "CompetitionProgressLabel", VantoEngine::NovaBehaviour)
{
    c.AddField("bar", &CompetitionProgressLabel::bar);
    c.AddField("label", &CompetitionProgressLabel::label);
}

// Only the scene references are registered as fields; the pools, the current contest and the mode
// are set up by Construct and Show at run time.
SCRIPTRT_CLASS(RankingWindow, "Game.dll", "Game", "RankingWindow", GameWindowBase)
{
    using Self = RankingWindow;
    c.AddField("titleText", &Self::titleText);
    c.AddField("headerObject", &Self::headerObject);
    c.AddField("rowPrefab", &Self::rowPrefab);
    c.AddField("actionRowPrefab", &Self::actionRowPrefab);
    c.AddField("rowParent", &Self::rowParent);
    c.AddField("actionRowParent", &Self::actionRowParent);
    c.AddField("firstText", &Self::firstText);
    c.AddField("secondText", &Self::secondText);
    c.AddField("progressLabel", &Self::progressLabel);
    c.AddField("notEntryObject", &Self::notEntryObject);
    c.AddField("entryObject", &Self::entryObject);
    c.AddField("entryActions", &Self::entryActions);
    c.AddMethod<&Self::Construct>(".ctor");
    c.AddMethod<&Self::Hide>("Hide");
    c.AddMethod<&Self::OnEnable>("OnEnable");
}

SCRIPTRT_CLASS(RankButton, "Game.dll", "Game", "RankButton", GameButton)
{
    c.AddMethod<&RankButton::OnClick>("OnClick");
}
} // namespace Game
