/*
 * Builds, shows and orders two sets of windows. Both show methods go through ShowSet, which either
 * reactivates a set made earlier or instantiates its prefabs, sorts them under their holder and
 * starts OrderingRoutine for the steps that must wait for layout. The list of built windows
 * doubles as the record that a set exists, so a set is not made twice. OrderHolder looks through
 * both sets because they can share one parent.
 */
#include "Game/UI/Foundation/WindowCatalog.h"

#include <algorithm>

#include "Game/Model/Session/GameSession.h"
#include "Game/Rules/Notifications/NotificationManager.h"
#include "Game/UI/Foundation/DrawOrder.h"
#include "Game/UI/Foundation/GameWindowBase.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/SafeAreaLayout.h"
#include "Game/UI/Foundation/TooltipPanel.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Core/YieldInstructions.h"
#include "ScriptingAPI/UI/RectTransform.h"

namespace Game
{
void WindowCatalog::ShowFirstSet()
{
    ShowSet(firstSetPrefabs, firstSet, false);
}

void WindowCatalog::ShowSecondSet()
{
    // The first set is deactivated, not destroyed, so ShowFirstSet can bring it back. If it was
    // never built, this does nothing.
    HideSet(firstSet);
    ShowSet(secondSetPrefabs, secondSet, true);
}

void WindowCatalog::ShowSet(scriptrt::List<VantoEngine::GameObject*>* prefabs,
                            scriptrt::List<VantoEngine::GameObject*>*& built, bool second)
{
    // A list that exists means the set was made, even if it is empty. This path skips sorting,
    // notices and the layout routine, and a window destroyed in the meantime is not rebuilt.
    if (built != nullptr)
    {
        for (int32_t i = 0; i < built->Count(); ++i)
            if (VantoEngine::IsAlive((*built)[i]))
                (*built)[i]->SetActive(true);
        return;
    }
    // The parameter refers to firstSet or secondSet itself, so this assignment is what lets
    // OrderHolder find the new windows through those members.
    built = scriptrt::List<VantoEngine::GameObject*>::New();
    if (SafeAreaLayout* layout = GetLayout(second))
        layout->Restore();
    VantoEngine::Transform* parent = GetHolder(second);
    GameSession* session = GameSession::GetCurrent();
    const bool touch = session != nullptr && session->UsesTouchInput();
    for (int32_t i = 0; prefabs != nullptr && i < prefabs->Count(); ++i)
    {
        // A missing prefab is skipped, so positions in the built list need not match those in the
        // prefab list.
        if (!VantoEngine::IsAlive((*prefabs)[i]))
            continue;
        auto* window =
            VantoEngine::Object::Instantiate<VantoEngine::GameObject>(ChooseVariant((*prefabs)[i], touch), parent);
        // A prefab saved scaled or moved in its editor still stands whole at its holder's origin.
        window->get_transform()->set_localScale(VantoEngine::Vector3::get_one());
        if (auto* rect = window->GetComponent<VantoEngine::RectTransform>(); VantoEngine::IsAlive(rect))
            rect->set_anchoredPosition({0.0f, 0.0f});
        // Recorded before the checks below, so an object without a GameWindowBase is still hidden
        // and re-shown with its set, though it takes no part in the sorting.
        built->Add(window);
        GameWindowBase* base = window->GetComponent<GameWindowBase>();
        PanelManager* panels = PanelManager::GetInstance();
        if (!VantoEngine::IsAlive(base) || panels == nullptr)
            continue;
        // Must happen before OrderHolder, which sorts just the windows still parented to the
        // holder. Layers other than 1 and 2 stay there.
        if (base->GetCanvasLayer() == 1)
            panels->AttachToSecondCanvas(window);
        else if (base->GetCanvasLayer() == 2)
            panels->AttachToThirdCanvas(window);
    }
    OrderHolder(parent);
    // Notices whose windows the new set holds are tested again now, not at the next day.
    if (session != nullptr && session->GetNotifications() != nullptr)
        session->GetNotifications()->Update();
    // Raised before the coroutine starts and lowered at its end, so it covers the wait for the
    // frame as well as the delay.
    ordering = true;
    StartCoroutine(OrderingRoutine(second));
}

VantoEngine::Transform* WindowCatalog::GetHolder(bool second)
{
    VantoEngine::Transform* holder = second ? secondHolder : firstHolder;
    // With neither holder set, both sets stand under the catalogue's own object and are sorted
    // together.
    return VantoEngine::IsAlive(holder) ? holder : get_transform();
}

SafeAreaLayout* WindowCatalog::GetLayout(bool second)
{
    auto* layout = GetHolder(second)->GetComponent<SafeAreaLayout>();
    return VantoEngine::IsAlive(layout) ? layout : nullptr;
}

void WindowCatalog::PlaceFixedWindows(PanelManager* panels)
{
    if (!VantoEngine::IsAlive(panels))
        return;
    GameWindowBase* strip = panels->GetMapModeWindow();
    GameWindowBase* orders = panels->GetUnitOrderWindow();
    if (VantoEngine::IsAlive(strip) && VantoEngine::IsAlive(orders))
        DrawOrder::PlaceJustUnder(strip->get_transform(), orders->get_transform());
    // Kept on its own canvas, not moved to the top layer: that layer draws under the backdrop while a
    // pausing window is up, which would hide the tooltips of that very window.
    if (TooltipPanel* tooltip = panels->GetTooltipPanel(); VantoEngine::IsAlive(tooltip))
        DrawOrder::BringToFront(tooltip->get_transform());
    // Its rings bring it to the front when one opens.
    if (GameWindowBase* menu = panels->GetActionMenuWindow(); VantoEngine::IsAlive(menu))
    {
        menu->get_transform()->SetAsFirstSibling();
        DrawOrder::KeepUnderWindowsFirst(menu->get_transform()->get_parent());
    }
}

scriptrt::Enumerator WindowCatalog::OrderingRoutine(bool second)
{
    // The windows stand and lay themselves out first.
    co_yield VantoEngine::WaitForEndOfFrame::New();
    // The manager is looked up after the wait; if there is none by then, nothing is placed.
    PlaceFixedWindows(PanelManager::GetInstance());
    co_yield VantoEngine::WaitForSeconds::New(kLayoutFitDelay);
    if (SafeAreaLayout* layout = GetLayout(second))
        layout->Fit();
    ordering = false;
}

VantoEngine::GameObject* WindowCatalog::ChooseVariant(VantoEngine::GameObject* prefab, bool touch)
{
    if (!touch)
        return prefab;
    auto* base = prefab->GetComponent<GameWindowBase>();
    // The cast gives null when the alternative is not a game object, and the original prefab is
    // then used.
    auto* alternative =
        VantoEngine::IsAlive(base) ? dynamic_cast<VantoEngine::GameObject*>(base->GetTouchAlternative()) : nullptr;
    return VantoEngine::IsAlive(alternative) ? alternative : prefab;
}

int32_t WindowCatalog::CompareWindows(GameWindowBase* a, GameWindowBase* b)
{
    if (!VantoEngine::IsAlive(a) || !VantoEngine::IsAlive(b))
        return -1;
    const int32_t first = a->GetSortGroup();
    const int32_t second = b->GetSortGroup();
    // One pinned window is enough to fall through to the order values. Group 0 with order 5 goes
    // before group 3 with order 2, but after it if either is pinned.
    if (first != second && !a->IsPinned() && !b->IsPinned())
    {
        if (first == 0)
            return -1;
        if (second == 0)
            return 1;
        if (first == 3)
            return 1;
        if (second == 3)
            return -1;
        if (first == 2)
            return -1;
        // For groups 1 and 2 the tests for 0 and 3 pass by and this one gives 1, so the group 2
        // window goes first.
        if (second == 2)
            return 1;
        return 0;
    }
    return a->GetSortOrder() < b->GetSortOrder() ? -1 : a->GetSortOrder() > b->GetSortOrder() ? 1 : 0;
}

void WindowCatalog::SortWindows(GameList<GameWindowBase*>& windows)
{
    for (size_t i = 1; i < windows.size(); ++i)
    {
        GameWindowBase* moved = windows[i];
        size_t at = i;
        // Stopping at an equal neighbour keeps ties in their earlier order. Within one group,
        // orders 3, 1, 2 become 1, 3, 2 and then 1, 2, 3.
        while (at > 0 && CompareWindows(moved, windows[at - 1]) < 0)
        {
            windows[at] = windows[at - 1];
            --at;
        }
        windows[at] = moved;
    }
}

void WindowCatalog::OrderHolder(VantoEngine::Transform* parent)
{
    // The windows of both sets that stay under the holder; those the layers moved to their canvases
    // keep their places there.
    GameList<GameWindowBase*> windows;
    // Runs parallel to windows: the same index gives a window and its sibling index, until places
    // is sorted on its own below.
    std::vector<int32_t> places;
    for (scriptrt::List<VantoEngine::GameObject*>* set : {firstSet, secondSet})
        for (int32_t i = 0; set != nullptr && i < set->Count(); ++i)
            if (VantoEngine::GameObject* window = (*set)[i];
                VantoEngine::IsAlive(window) && window->get_transform()->get_parent() == parent)
                if (auto* base = window->GetComponent<GameWindowBase>(); VantoEngine::IsAlive(base))
                {
                    windows.push_back(base);
                    places.push_back(window->get_transform()->GetSiblingIndex());
                }
    // Sorted by where they stand, so that equal windows keep their places; the sorted windows then
    // take the same places in order, leaving the holder's other children where they are.
    std::vector<size_t> byPlace(windows.size());
    for (size_t i = 0; i < byPlace.size(); ++i)
        byPlace[i] = i;
    // Indices are sorted so that both lists stay paired. Siblings have distinct places, so there
    // are no ties for std::sort to reorder.
    std::sort(byPlace.begin(), byPlace.end(), [&](size_t x, size_t y) { return places[x] < places[y]; });
    GameList<GameWindowBase*> sorted;
    for (size_t index : byPlace)
        sorted.push_back(windows[index]);
    // Must follow the use of byPlace, since it breaks the pairing and leaves a plain ascending
    // list of slots.
    std::sort(places.begin(), places.end());
    SortWindows(sorted);
    // Slots are filled from the lowest up. With A, B, C at 1, 3, 4 and the sorted order C, A, B,
    // moving C to 1 shifts A to 2; A then goes to 3, which returns the other child to 2, and B
    // stands at 4.
    for (size_t i = 0; i < sorted.size(); ++i)
        sorted[i]->get_transform()->SetSiblingIndex(places[i]);
    DrawOrder::KeepUnderWindowsFirst(parent);
}

void WindowCatalog::HideSet(scriptrt::List<VantoEngine::GameObject*>* built)
{
    for (int32_t i = 0; built != nullptr && i < built->Count(); ++i)
        if (VantoEngine::IsAlive((*built)[i]))
            (*built)[i]->SetActive(false);
}

// Registers the four scene fields; the built sets and the ordering flag are running state and are
// left out.
SCRIPTRT_CLASS(WindowCatalog, "Game.dll", "Game", "WindowCatalog", VantoEngine::NovaBehaviour)
{
    c.AddField("firstHolder", &WindowCatalog::firstHolder);
    c.AddField("secondHolder", &WindowCatalog::secondHolder);
    c.AddField("firstSetPrefabs", &WindowCatalog::firstSetPrefabs);
    c.AddField("secondSetPrefabs", &WindowCatalog::secondSetPrefabs);
}
} // namespace Game
