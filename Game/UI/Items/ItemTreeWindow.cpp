/*
 * Builds a window of zoomable item tree pages, one tab to a page, from the session's scenario, and
 * keeps them bound to the player's item module. OnStart makes the first attempt; BindPages, run on
 * showing and on focusing a key, builds again while there are no layouts and rebinds when the
 * module has changed. Update eases the content towards targetScale and scrolls it towards
 * focusPosition, and ResetZoom puts both back. The map view goes off on showing, so hiding and
 * destruction each have to bring it back.
 */
#include "Game/UI/Items/ItemTreeWindow.h"

#include <cmath>

#include "Game/Data/ScenarioDefinition.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Modules/NationItemModule.h"
#include "Game/Rules/Items/ItemCategory.h"
#include "Game/Rules/Map/DisplaySettings.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Items/ItemEntryView.h"
#include "Game/UI/Items/ItemFilterToggle.h"
#include "Game/UI/Items/ItemJobSlots.h"
#include "Game/UI/Items/ItemListView.h"
#include "Game/UI/Items/ItemTreeCategoryTab.h"
#include "Game/UI/Items/ItemTreeLayout.h"
#include "Game/UI/Items/ItemTreeNodeButton.h"
#include "Game/UI/Items/PointerOverFlag.h"
#include "Game/UI/Nation/StageCard.h"
#include "Game/UI/Nation/StageCardList.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Input/Input.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Math/Rect.h"
#include "ScriptingAPI/Settings/Time.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "UILibrary/Controls/ScrollRect.h"
#include "UILibrary/Controls/Scrollbar.h"
#include "UILibrary/Controls/Toggle.h"
#include "UILibrary/Controls/ToggleGroup.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
using VantoEngine::Vector2;
using VantoEngine::Vector3;

float TreeDistance(Vector2 a, Vector2 b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Gives null both for a null component and for a transform that is no RectTransform, so callers
// have one result to test.
VantoEngine::RectTransform* TreeRectOf(VantoEngine::Component* component)
{
    return component != nullptr ? VantoEngine::TryCast<VantoEngine::RectTransform>(component->get_transform())
                                : nullptr;
}

const ScenarioDefinition* TreeScenario(const GameSession* session)
{
    return session != nullptr ? session->GetCurrentScenario() : nullptr;
}

// A catalogue that is not null proves that the session and the scenario are there too; the two tab
// builders rely on this when they dereference the scenario after testing the catalogue alone.
ScenarioItemData* TreeCatalog(const GameSession* session)
{
    const ScenarioDefinition* scenario = TreeScenario(session);
    return scenario != nullptr ? scenario->GetItemData() : nullptr;
}
} // namespace

void ItemTreeWindow::Construct()
{
    // Registered as the constructor, so the list exists before BindPages and FocusRoutine count it
    // without a null test.
    layouts = scriptrt::List<ItemTreeLayout*>::New();
}

void ItemTreeWindow::RegisterWithPanelManager()
{
    // The registry's zoomable item view is this window.
    Checked::Ref(PanelManager::GetInstance(), "the panel manager").SetItemMapWindow(this);
}

void ItemTreeWindow::OnStart()
{
    HideRoot();
    session = GameSession::GetCurrent();
    BuildAll();
}

void ItemTreeWindow::BuildAll()
{
    // The overview goes first because BuildCategoryTabs looks at overviewTab to decide whether its
    // own first tab starts selected.
    BuildOverviewTab();
    BuildCategoryTabs();
    // With an overview tab, its page's list binds the stage cards instead.
    if (overviewTab == nullptr)
        WireWidgets();
}

void ItemTreeWindow::BuildOverviewTab()
{
    const ScenarioDefinition* scenario = TreeScenario(session);
    // The test of overviewTab matters on a repeated BuildAll: a scenario with an overview but no
    // usable category page leaves layouts empty, so BindPages builds again and would otherwise add
    // a second overview tab.
    if (TreeCatalog(session) == nullptr || scenario->itemOverviewPrefab == nullptr || tabPrefab == nullptr ||
        overviewTab != nullptr)
        return;
    ItemTreeCategoryTab* tab = CreateTab(scriptrt::StringNew(kOverviewTabName));
    tab->SetTexts(TextTable::LookUp(scenario->itemOverviewTitleKey));
    VantoEngine::GameObject* page = VantoEngine::Object::Instantiate(scenario->itemOverviewPrefab);
    tab->pageRect = AttachPage(page);
    tab->overviewPage = page->GetComponent<StageCardList>();
    if (tab->overviewPage != nullptr)
    {
        // The page's cards follow the ladder in play, however many stages it has.
        tab->overviewPage->Sync();
        tab->overviewPage->Bind(this);
    }
    tab->pageObject = page;
    overviewTab = tab;
    if (tab->toggle != nullptr)
        tab->toggle->Set(true, false);
    tab->SetSelected(true);
}

void ItemTreeWindow::WireWidgets()
{
    // The stage cards standing for nodes of the pages, wired as the overview's list wires its own.
    Nation* player = session != nullptr ? session->GetPlayerNation() : nullptr;
    // Null while the session has no player. The cards are wired all the same, and BindPages runs
    // this again on a later showing, when the module may be there.
    NationItemModule* items = player != nullptr ? NationItemModule::Of(player->GetItemModule()) : nullptr;
    scriptrt::TypedArray<StageCard*>* cards = GetComponentsInChildren<StageCard>(true);
    for (size_t i = 0; i < cards->Length(); ++i)
    {
        StageCard* card = (*cards)[i];
        card->AddSelected(&OnStageChosen, this);
        card->FollowJobs(items);
        card->Refresh();
    }
}

void ItemTreeWindow::OnStageChosen(KeyedEntry* stage, void* context)
{
    // The card's handler carries the window as a bare context pointer, so a call that comes after
    // the window's end is dropped here.
    auto* window = static_cast<ItemTreeWindow*>(context);
    if (VantoEngine::IsAlive(window))
        window->OnWidgetClicked(stage);
}

ItemTreeCategoryTab* ItemTreeWindow::CreateTab(scriptrt::String* name)
{
    // Precondition: tabPrefab is set. Both tab builders return early without it.
    auto* tab = VantoEngine::Object::Instantiate<ItemTreeCategoryTab>(tabPrefab, tabBar);
    tab->get_gameObject()->set_name(name);
    tab->get_gameObject()->SetActive(true);
    tab->get_transform()->set_localScale({1.0f, 1.0f, 1.0f});
    tab->windowContent = content;
    tab->window = this;
    if (tab->toggle != nullptr && tabGroup != nullptr)
        tab->toggle->set_group(tabGroup);
    return tab;
}

VantoEngine::RectTransform* ItemTreeWindow::AttachPage(VantoEngine::GameObject* page)
{
    if (page == nullptr)
        return nullptr;
    page->get_transform()->SetParent(content, false);
    VantoEngine::RectTransform* rect = TreeRectOf(page->get_transform());
    if (rect == nullptr)
        return nullptr;
    // Both anchors on one point let the page keep its own size instead of stretching with the
    // content. The equal pivot and the zero offset then lay the page's anchor point on the
    // content's: with pageAnchor (0, 1) the two top left corners meet.
    rect->set_anchorMin(pageAnchor);
    rect->set_anchorMax(pageAnchor);
    rect->set_anchoredPosition({0.0f, 0.0f});
    rect->set_pivot(pageAnchor);
    return rect;
}

void ItemTreeWindow::BuildCategoryTabs()
{
    ScenarioItemData* catalog = TreeCatalog(session);
    scriptrt::List<VantoEngine::GameObject*>* pages =
        catalog != nullptr ? TreeScenario(session)->itemPagePrefabs : nullptr;
    if (pages == nullptr || tabPrefab == nullptr)
        return;
    // Without an overview page the first category tab is the one selected.
    bool first = overviewTab == nullptr;
    tabsById.Clear();
    for (int32_t i = 0; i < pages->Count(); ++i)
    {
        VantoEngine::GameObject* prefab = (*pages)[i];
        ItemTreeLayout* prefabLayout = prefab != nullptr ? prefab->GetComponent<ItemTreeLayout>() : nullptr;
        ItemCategory* tree = prefabLayout != nullptr ? catalog->FindCategory(prefabLayout->treeId) : nullptr;
        // A skipped prefab does not use up `first`: if the first of three pages names a tree the
        // catalogue lacks, the second one becomes the selected tab and currentLayout.
        if (tree == nullptr)
            continue;
        ItemTreeCategoryTab* tab = CreateTab(tree->key);
        auto* layout = VantoEngine::Object::Instantiate<ItemTreeLayout>(prefabLayout);
        layout->catalog = catalog;
        layout->SetTab(tab);
        tab->pageRect = AttachPage(layout->get_gameObject());
        layout->BindToPlayer(this);
        tab->layout = layout;
        tab->Set(tree, layout->get_gameObject());
        if (tab->toggle != nullptr)
            tab->toggle->Set(first, false);
        tab->SetSelected(first);
        layouts->Add(layout);
        // If two pages carry the same tree id, GetTab keeps answering with the first one's tab,
        // though both layouts are in the list.
        tabsById.TryAdd(layout->treeId, tab);
        if (first)
            currentLayout = layout;
        first = false;
    }
    if (listView != nullptr)
    {
        listView->SetFilterDefinitions(catalog->filters);
        BuildFilterToggles(catalog->filters);
    }
}

void ItemTreeWindow::BuildFilterToggles(scriptrt::List<ItemFilterDefinition*>* definitions)
{
    // BuildAll can run more than once, and the flag keeps a later run from adding the same toggles
    // again.
    if (filterTogglesBuilt || filterTogglePrefab == nullptr || filterToggleBar == nullptr || definitions == nullptr)
        return;
    filterTogglesBuilt = true;
    // Tag 0 is the dropdown's "no filter": a toggle of it would filter nothing.
    for (int32_t i = 0; i < definitions->Count(); ++i)
        if (ItemFilterDefinition* definition = (*definitions)[i]; definition != nullptr && definition->tag != 0)
        {
            auto* toggle = VantoEngine::Object::Instantiate<ItemFilterToggle>(filterTogglePrefab, filterToggleBar);
            toggle->get_gameObject()->set_name(definition->nameKey);
            toggle->get_gameObject()->SetActive(true);
            toggle->get_transform()->set_localScale({1.0f, 1.0f, 1.0f});
            toggle->Set(definition, listView);
        }
}

ItemTreeCategoryTab* ItemTreeWindow::GetTab(const scriptrt::String* treeId)
{
    // A null id never reaches the map and an unknown id also ends in null, so callers need a
    // single test.
    ItemTreeCategoryTab** found = treeId != nullptr ? tabsById.Find(const_cast<scriptrt::String*>(treeId)) : nullptr;
    return found != nullptr ? *found : nullptr;
}

// A null tree stands for a page without one: the title is emptied and the list view keeps the
// source it had.
void ItemTreeWindow::Open(ItemCategory* tree, ItemTreeLayout* layout)
{
    currentLayout = layout;
    if (titleText != nullptr)
        titleText->set_text(tree != nullptr ? TextTable::LookUp(tree->nameKey) : scriptrt::StringNew(""));
    ResetZoom();
    if (tree != nullptr && listView != nullptr)
        listView->SetSource(tree);
    // Under touch input the object is left as it is; otherwise it is active exactly while a tree
    // is open.
    if (nonTouchObject != nullptr && !DisplaySettings::SessionUsesTouchInput() &&
        nonTouchObject->get_activeSelf() != (tree != nullptr))
        nonTouchObject->SetActive(tree != nullptr);
}

void ItemTreeWindow::SelectTab(ItemTreeCategoryTab* tab)
{
    if (tab == nullptr)
        return;
    // currentLayout is read here as the selection being left and is not written. Open moves it,
    // and BuildCategoryTabs sets it for the first tab.
    ItemTreeCategoryTab* current = currentLayout != nullptr ? currentLayout->GetTab() : nullptr;
    if (current != nullptr)
    {
        // Choosing the current tab again keeps its zoom; it is switched off just below and on
        // again at the end.
        if (current != tab)
            ResetZoom();
        if (current->toggle != nullptr)
            current->toggle->Set(false, false);
        current->SetSelected(false);
    }
    // The tab group may have switched the overview's toggle off already: its page goes either way.
    if (overviewTab != nullptr && overviewTab != tab)
    {
        if (overviewTab->toggle != nullptr && overviewTab->toggle->get_isOn())
            overviewTab->toggle->Set(false, false);
        overviewTab->SetSelected(false);
    }
    if (tab->toggle != nullptr)
        tab->toggle->Set(true, false);
    tab->SetSelected(true);
}

void ItemTreeWindow::FocusOnKey(scriptrt::String* key)
{
    focusedKey = key;
    // The routine runs on this object, which stays active while the window's root is hidden.
    StartCoroutine(FocusRoutine(key));
}

scriptrt::Enumerator ItemTreeWindow::FocusRoutine(scriptrt::String* key)
{
    // The pages may not exist yet, or may belong to another module, if the window has not been
    // shown since the player came.
    BindPages();
    ItemTreeLayout* found = nullptr;
    ItemTreeNode* node = nullptr;
    for (int32_t i = 0; found == nullptr && i < layouts->Count(); ++i)
    {
        ItemTreeNode* candidate = (*layouts)[i]->TryGetNode(key);
        // A node that has neither a live widget nor a live stage card gives nothing to scroll to,
        // so the search goes on to the next layout. The first layout with a usable node wins.
        if (candidate != nullptr &&
            (VantoEngine::IsAlive(candidate->nodeWidget) || VantoEngine::IsAlive(candidate->stageCard)))
        {
            found = (*layouts)[i];
            node = candidate;
        }
    }
    if (found == nullptr)
        co_return;
    ItemTreeCategoryTab* tab = GetTab(found->treeId);
    if (tab == nullptr)
        co_return;
    SelectTab(tab);
    VantoEngine::RectTransform* target =
        VantoEngine::IsAlive(node->nodeWidget) ? TreeRectOf(node->nodeWidget) : TreeRectOf(node->stageCard);
    if (target == nullptr)
        co_return;
    // A hidden window is shown first and given one step of the routine before the scrolling
    // starts; a window already open goes straight on.
    if (!IsShown())
    {
        Show();
        co_yield static_cast<scriptrt::ManagedObject*>(nullptr);
    }
    StartCoroutine(ScrollToRoutine(target));
}

// Centres the target in the viewport by moving the content, not by setting the scroll position.
// The sums hold at scale 1, hence the zoom reset first.
scriptrt::Enumerator ItemTreeWindow::ScrollToRoutine(VantoEngine::RectTransform* target)
{
    ResetZoom();
    co_yield static_cast<scriptrt::ManagedObject*>(nullptr);
    // The routine has been suspended since it was started, so the target may have been destroyed
    // meanwhile.
    if (!VantoEngine::IsAlive(target) || viewport == nullptr || content == nullptr)
        co_return;
    const VantoEngine::Rect rect = target->get_rect();
    const Vector2 at = target->get_anchoredPosition();
    // The centre of the target from the content's top left corner, x to the right and y downwards,
    // for a target anchored and pivoted at the top left. One of 100 × 40 at (500, -300) gives x =
    // 550 and y = 320.
    const float x = at.x + rect.get_width() * 0.5f;
    const float y = rect.get_height() * 0.5f - at.y;
    auto* corners = scriptrt::NewArray<Vector3>(4);
    viewport->GetLocalCorners(corners);
    // Corner 2 is the top right and corner 0 the bottom left. For a viewport of 800 × 600 with its
    // pivot at the top left they hold x = 800 and y = -600, so the target above gives left = 400 -
    // 550 = -150 and up = -300 + 320 = 20, which brings its centre to the viewport's middle.
    const float left = (*corners)[2].x * 0.5f - x;
    const float up = (*corners)[0].y * 0.5f + y;
    co_yield static_cast<scriptrt::ManagedObject*>(nullptr);
    if (VantoEngine::IsAlive(content))
        content->set_localPosition({left, up, 0.0f});
}

void ItemTreeWindow::ResetZoom()
{
    // The target is reset along with the scale itself; if it kept an older value, StepZoom would
    // ease the content back to that zoom.
    targetScale = {1.0f, 1.0f, 1.0f};
    focusPosition = 0.0f;
    gliding = false;
    if (content != nullptr)
        content->set_localScale({1.0f, 1.0f, 1.0f});
}

float ItemTreeWindow::GetContentScale() const
{
    return content != nullptr ? content->get_localScale().x : 1.0f;
}

void ItemTreeWindow::SetMapViewEnabled(bool enabled)
{
    // The map stays still under the window: its camera draws nothing and its controller reads no input.
    MapCameraController* camera = session != nullptr ? session->GetMapCamera() : GameSession::GetLiveMapCamera();
    // Noted before the camera is looked for, so OnDestroy knows the view was asked off even if no
    // camera was alive at that moment.
    mapViewOff = !enabled;
    if (!VantoEngine::IsAlive(camera))
        return;
    camera->set_enabled(enabled);
    if (VantoEngine::Camera* view = camera->GetCamera(); VantoEngine::IsAlive(view))
        view->set_enabled(enabled);
}

void ItemTreeWindow::RestoreMapView()
{
    SetMapViewEnabled(true);
}

void ItemTreeWindow::OnShowing()
{
    BindPages();
    if (VantoEngine::RectTransform* own = TreeRectOf(root != nullptr ? root->get_transform() : nullptr))
    {
        // Anchors at the parent's opposite corners with no size difference make the root fill its
        // parent, whatever size the scene data gave it.
        own->set_anchorMin({0.0f, 0.0f});
        own->set_anchorMax({1.0f, 1.0f});
        own->set_sizeDelta({0.0f, 0.0f});
    }
    // The scroll range comes from the content's size, so it takes the size of the current page.
    // Without a current layout the old size stays.
    if (currentLayout != nullptr && content != nullptr)
        if (VantoEngine::RectTransform* page = TreeRectOf(currentLayout))
            content->set_sizeDelta(page->get_sizeDelta());
    ResetZoom();
    SetMapViewEnabled(false);
}

// Both handlers come off before they go on, so following the same module twice still leaves each
// registered once. The module must not be null; the callers test it.
void ItemTreeWindow::FollowJobs(NationItemModule* items, bool follow)
{
    // The items' orders are told as entry changes, the level orders (no items) only as jobs changes.
    items->RemoveEntryChangedHandler(&OnJobsChanged, this);
    items->RemoveJobsChangedHandler(&OnJobsChanged, this);
    if (!follow)
        return;
    items->AddEntryChangedHandler(&OnJobsChanged, this);
    items->AddJobsChangedHandler(&OnJobsChanged, this);
}

void ItemTreeWindow::OnJobsChanged(ItemRegistryEntry*, void* context)
{
    // A job started or ended: the slot bar follows.
    auto* window = static_cast<ItemTreeWindow*>(context);
    // A hidden window skips the work; RefreshContent refreshes the slots as well.
    if (VantoEngine::IsAlive(window) && window->IsShown())
        window->RefreshSlots();
}

void ItemTreeWindow::OnDestroy()
{
    // Destroyed while shown (a scene change, the HUD torn down): the map must not stay dark.
    if (mapViewOff)
        RestoreMapView();
    // The module's handlers hold this window as their context, so they are taken off while it
    // still exists.
    if (listenedItems != nullptr)
        FollowJobs(listenedItems, false);
    listenedItems = nullptr;
    GameWindowBase::OnDestroy();
}

void ItemTreeWindow::BindPages()
{
    // The window starts before a new game has its player: the pages are made, or bound to the player,
    // when it is first shown with one.
    if (session == nullptr)
        session = GameSession::GetCurrent();
    if (layouts->Count() == 0)
        BuildAll();
    Nation* player = session != nullptr ? session->GetPlayerNation() : nullptr;
    NationItemModule* items = player != nullptr ? NationItemModule::Of(player->GetItemModule()) : nullptr;
    // A layout already bound to this module is left alone, which makes a repeated call cheap;
    // without a player the loop does not run.
    for (int32_t i = 0; items != nullptr && i < layouts->Count(); ++i)
        if ((*layouts)[i]->GetBoundModule() != items)
            (*layouts)[i]->BindToPlayer(this);
    if (listView != nullptr)
        listView->SubscribeToEntries();
    // The stage cards follow the player's jobs (bound again for a new player; binding twice adds nothing).
    if (overviewTab == nullptr)
        WireWidgets();
    else if (overviewTab->overviewPage != nullptr)
        overviewTab->overviewPage->Bind(this);
    if (stagePanel != nullptr)
        stagePanel->FollowJobs(items);
    if (items != nullptr && items != listenedItems)
    {
        // The old module's handlers come off first, or its jobs would go on refreshing the slot
        // bar beside the new player's.
        if (listenedItems != nullptr)
            FollowJobs(listenedItems, false);
        FollowJobs(items, true);
        listenedItems = items;
    }
}

void ItemTreeWindow::OnHiding()
{
    RestoreMapView();
    ClearSidePanels();
}

void ItemTreeWindow::RefreshContent()
{
    RefreshSlots();
    if (listView != nullptr)
        listView->RefreshFromSource();
    // Takes the bar's present state as the one Update compares with, so that a change from here on
    // counts as the bar appearing or going.
    if (scrollView != nullptr && scrollView->get_horizontalBar() != nullptr)
        horizontalBarShown = scrollView->get_horizontalBar()->get_gameObject()->get_activeSelf();
}

void ItemTreeWindow::RefreshSlots()
{
    if (jobSlotBar != nullptr)
        jobSlotBar->Refresh();
}

void ItemTreeWindow::OnNodeClicked(NationItemEntry* entry)
{
    // The two side panels exclude each other. A clicked node calls OnWidgetClicked with null,
    // which closes the stage panel; that call does not come back here, because only a stage that
    // is not null closes the entry panel. This keeps the pair from calling each other without end.
    if (entry != nullptr)
        OnWidgetClicked(nullptr);
    if (entryPanel == nullptr)
        return;
    VantoEngine::GameObject* panel = entryPanel->get_gameObject();
    if (panel->get_activeSelf() != (entry != nullptr))
        panel->SetActive(entry != nullptr);
    if (entry != nullptr)
        entryPanel->Bind(entry);
}

void ItemTreeWindow::OnWidgetClicked(KeyedEntry* stage)
{
    if (stage != nullptr)
        OnNodeClicked(nullptr);
    if (stagePanel == nullptr)
        return;
    NationComponent::SetActiveIfChanged(stagePanel->get_gameObject(), stage != nullptr);
    if (stage == nullptr)
        return;
    stagePanel->SetStage(stage);
    stagePanel->Refresh();
}

void ItemTreeWindow::ClearSidePanels()
{
    // Each null call closes its own panel and leaves the other alone, so both are needed.
    OnNodeClicked(nullptr);
    OnWidgetClicked(nullptr);
}

float ItemTreeWindow::ReadZoomInput() const
{
    if (VantoEngine::Input::get_touchCount() == 2)
    {
        const VantoEngine::Touch a = VantoEngine::Input::GetTouch(0);
        const VantoEngine::Touch b = VantoEngine::Input::GetTouch(1);
        const Vector2 pa = a.get_position();
        const Vector2 pb = b.get_position();
        const Vector2 da = a.get_deltaPosition();
        const Vector2 db = b.get_deltaPosition();
        // Position less movement is where each finger was a frame earlier. Fingers now at x = 100
        // and 300 that moved by -10 and +10 were 180 apart and are 200 apart, so the result is
        // (200 - 180) * 0.5 = 10. Spreading gives a positive value, pinching a negative one.
        const float before = TreeDistance({pa.x - da.x, pa.y - da.y}, {pb.x - db.x, pb.y - db.y});
        return (TreeDistance(pa, pb) - before) * 0.5f;
    }
    // Any touch count other than two ends here, so a single finger does not zoom by itself.
    return VantoEngine::Input::get_mouseScrollDelta().y;
}

void ItemTreeWindow::Update()
{
    if (!IsShown() || scrollView == nullptr || content == nullptr)
        return;
    VantoEngine::UI::Scrollbar* bar = scrollView->get_horizontalBar();
    const bool barShown = bar != nullptr && bar->get_gameObject()->get_activeInHierarchy();
    bool updateFocus = true;
    // While the bar is hidden, and on the frame it appears, the view is held at focusPosition. The
    // focus is then not taken from the pointer in the same frame, so the point being held does not
    // move.
    if (barShown != horizontalBarShown || !barShown)
    {
        scrollView->set_horizontalNormalizedPosition(focusPosition);
        updateFocus = false;
    }
    horizontalBarShown = barShown;
    // Two fingers zoom: the view does not scroll under them.
    scrollView->set_enabled(VantoEngine::Input::get_touchCount() < 2);
    StepZoom(updateFocus);
}

void ItemTreeWindow::StepZoom(bool updateFocus)
{
    const float input = ReadZoomInput();
    // With the pointer elsewhere the whole step stops, so an unfinished easing or glide also waits
    // until the flag is on again.
    if (pointerFlag != nullptr && !pointerFlag->Get())
        return;
    const float frame = VantoEngine::Time::get_deltaTime();
    if (input != 0.0f && viewport != nullptr)
    {
        const Vector3 mouse = VantoEngine::Input::get_mousePosition();
        const Vector3 local = viewport->InverseTransformPoint(mouse);
        const VantoEngine::Rect area = viewport->get_rect();
        if (area.Contains(Vector2{local.x, local.y}))
        {
            // For a viewport with its pivot on the left edge this is the pointer's share of the
            // width: 200 of 800 gives 0.25. The width test avoids a division by zero.
            if (updateFocus && area.get_width() > 0.0f)
                focusPosition = local.x / area.get_width();
            const float s = content->get_localScale().x;
            // The change is in proportion to the present scale, so a notch feels alike at any
            // zoom: at scale 1.5 with a frame of 0.02, input 1 and zoomSpeed 10 it is 1.5 + 1.5 *
            // 0.2 = 1.8, then clamped. It starts from the scale on screen, not from targetScale,
            // so input during an easing replaces the target rather than adding to it.
            const float scale =
                VantoEngine::Mathf::Clamp(s + s * (frame * input * zoomSpeed), minimumScale, maximumScale);
            targetScale = {scale, scale, scale};
        }
    }
    const Vector3 scale = content->get_localScale();
    if (scale.x != targetScale.x || scale.y != targetScale.y || scale.z != targetScale.z)
    {
        // Both positions are read before the scale changes, since they are fractions of a scroll
        // range that changes with the content's size.
        const float vertical = scrollView->get_verticalNormalizedPosition();
        const float horizontal = scrollView->get_horizontalNormalizedPosition();
        // The step is measured along all three axes together: a step of 0.3 changes each by about
        // 0.17. The last step lands exactly on the target, which lets the comparison above end the
        // easing.
        content->set_localScale(Vector3::MoveTowards(scale, targetScale, scaleSpeed * frame));
        scrollView->set_verticalNormalizedPosition(vertical);
        // Zooming out, or in from a view already scrolled, keeps the horizontal position. Zooming
        // in from the left edge has no position worth keeping, so the view glides to the focus
        // instead.
        if (targetScale.x < scale.x || horizontal > 0.0f)
            scrollView->set_horizontalNormalizedPosition(horizontal);
        else
            gliding = true;
    }
    if (!gliding)
        return;
    // A press ends the glide, so it does not pull against a drag that the press begins.
    if (VantoEngine::Input::GetMouseButtonDown(0))
    {
        gliding = false;
        return;
    }
    const float at = scrollView->get_horizontalNormalizedPosition();
    const float next = VantoEngine::Mathf::MoveTowards(at, focusPosition, glideSpeed * frame);
    scrollView->set_horizontalNormalizedPosition(next);
    // The exact comparison is enough because MoveTowards returns the focus itself once it is
    // within a step: from 0 to 0.25 in steps of 0.1 the view passes 0.1 and 0.2, then stops at
    // 0.25.
    gliding = next != focusPosition;
}

// What the window works out while running, such as layouts, currentLayout, focusPosition and
// listenedItems, is not registered here.
SCRIPTRT_CLASS(ItemTreeWindow, "Game.dll", "Game", "ItemTreeWindow", GameWindowBase)
{
    using Self = ItemTreeWindow;
    c.AddField("tabPrefab", &Self::tabPrefab);
    c.AddField("tabBar", &Self::tabBar);
    c.AddField("content", &Self::content);
    c.AddField("tabGroup", &Self::tabGroup);
    c.AddField("viewport", &Self::viewport);
    c.AddField("scrollView", &Self::scrollView);
    c.AddField("titleText", &Self::titleText);
    c.AddField("listView", &Self::listView);
    c.AddField("jobSlotBar", &Self::jobSlotBar);
    c.AddField("nonTouchObject", &Self::nonTouchObject);
    c.AddField("minimumScale", &Self::minimumScale);
    c.AddField("maximumScale", &Self::maximumScale);
    c.AddField("zoomSpeed", &Self::zoomSpeed);
    c.AddField("scaleSpeed", &Self::scaleSpeed);
    c.AddField("pointerFlag", &Self::pointerFlag);
    c.AddField("glideSpeed", &Self::glideSpeed);
    c.AddField("entryPanel", &Self::entryPanel);
    c.AddField("stagePanel", &Self::stagePanel);
    c.AddField("filterTogglePrefab", &Self::filterTogglePrefab);
    c.AddField("filterToggleBar", &Self::filterToggleBar);
    c.AddMethod<&Self::Construct>(".ctor");
    c.AddMethod<&Self::Update>("Update");
    c.AddMethod<&Self::Hide>("Hide");
}
} // namespace Game
