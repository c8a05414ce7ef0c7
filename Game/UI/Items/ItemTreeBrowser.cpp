/*
 * Builds a tab and a page of rows for each shown item tree of the current scenario, and keeps them
 * in step with the player nation's items. SetUp builds once; after that the window's OnShowing
 * calls RebuildOrRefresh, which either builds anew or only refreshes the rows. Build records in
 * builtFor whose items the rows belong to, and that pointer decides between the two. The lists of
 * panels and created tabs are what refreshing, lookup and the next build's clean-up go through.
 * The button reaches the window through the panel manager, where the window registers itself.
 */
#include "Game/UI/Items/ItemTreeBrowser.h"

#include <algorithm>
#include <vector>

#include "Game/Data/ScenarioDefinition.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Modules/NationItemModule.h"
#include "Game/Rules/Items/ItemCategory.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Items/ItemCategoryList.h"
#include "Game/UI/Items/ItemTreeListPanel.h"
#include "Game/UI/Items/ItemTreeTab.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Logging/Debug.h"
#include "UILibrary/Controls/Toggle.h"
#include "UILibrary/Controls/ToggleGroup.h"

namespace Game
{
void ItemTreeBrowser::Construct()
{
    warningFormat = scriptrt::StringNew(kNoCatalogFormat);
}

void ItemTreeBrowser::SetUp()
{
    NationComponent::SetUp();
    Build();
}

void ItemTreeBrowser::Build()
{
    // This return comes before the clean-up, so tabs and pages already made stay and builtFor
    // keeps its value.
    if (panelPrefab == nullptr)
        return;
    firstPage = firstTab != nullptr ? firstTab->page : nullptr;
    if (panels == nullptr)
        panels = scriptrt::List<ItemTreeListPanel*>::New();
    if (createdTabs == nullptr)
        createdTabs = scriptrt::List<ItemTreeTab*>::New();
    // A second build replaces the first one's tabs and pages.
    for (int32_t i = 0; i < panels->Count(); ++i)
        if (VantoEngine::IsAlive((*panels)[i]))
            VantoEngine::Object::Destroy((*panels)[i]->get_gameObject());
    for (int32_t i = 0; i < createdTabs->Count(); ++i)
        if (VantoEngine::IsAlive((*createdTabs)[i]))
            VantoEngine::Object::Destroy((*createdTabs)[i]->get_gameObject());
    // From here RefreshAll and FindTab no longer reach the old objects, even if the build stops at
    // the missing catalogue below.
    panels->Clear();
    createdTabs->Clear();

    GameSession* session = GameSession::GetCurrent();
    Nation* player = session != nullptr ? session->GetPlayerNation() : nullptr;
    // Recorded before the catalogue is checked: for a scenario without trees, opening the window
    // again for the same player only refreshes and does not repeat the warning.
    builtFor = player != nullptr ? NationItemModule::Of(player->GetItemModule()) : nullptr;
    ScenarioDefinition* scenario = session != nullptr ? session->GetCurrentScenario() : nullptr;
    ScenarioItemData* catalog = scenario != nullptr ? scenario->GetItemData() : nullptr;
    if (catalog == nullptr || catalog->categories == nullptr)
    {
        // The display name is preferred, then the id; without a scenario the name stays null.
        scriptrt::String* name = scenario == nullptr                ? nullptr
                                 : scenario->displayName != nullptr ? scenario->displayName
                                                                    : scenario->id;
        VantoEngine::Debug::LogWarning(ScreenText::Fill(ScreenText::Chars(warningFormat), ScreenText::Chars(name)));
        return;
    }
    if (VantoEngine::IsAlive(categoryList))
        categoryList->Rebuild();
    // Sorting a copy leaves the scenario's own list in its order. Null entries are dropped here
    // because the comparison and the loop below use each tree unchecked.
    std::vector<ItemCategory*> trees;
    for (int32_t i = 0; i < catalog->categories->Count(); ++i)
        if ((*catalog->categories)[i] != nullptr)
            trees.push_back((*catalog->categories)[i]);
    // Stable, so trees that compare equal keep the catalogue's order: if A and B tie and C comes
    // before both, A, B, C becomes C, A, B.
    std::stable_sort(trees.begin(), trees.end(),
                     [](const ItemCategory* a, const ItemCategory* b)
                     { return ItemCategory::CompareByOrder(a, b) < 0; });
    for (ItemCategory* tree : trees)
    {
        if (!tree->shown)
            continue;
        ItemTreeTab* tab = CreateTab(tree);
        ItemTreeListPanel* panel = CreatePanel(tree);
        if (panel == nullptr)
            continue;
        // Hidden only after CreatePanel has filled its rows; the page waits for its tab to be
        // chosen.
        panel->get_gameObject()->SetActive(false);
        if (tab != nullptr)
            tab->page = panel->get_gameObject();
    }
}

// Null without a tab prefab or when the copy has no ItemTreeTab; Build still makes the tree's
// panel then.
ItemTreeTab* ItemTreeBrowser::CreateTab(ItemCategory* tree)
{
    if (tabPrefab == nullptr)
        return nullptr;
    auto* made = VantoEngine::CheckedCast<VantoEngine::GameObject>(VantoEngine::Object::Instantiate(tabPrefab, tabBar));
    if (tree->key != nullptr)
        made->set_name(tree->key);
    made->SetActive(true);
    made->get_transform()->set_localScale({1.0f, 1.0f, 1.0f});
    auto* tab = made->GetComponent<ItemTreeTab>();
    if (tab == nullptr)
        return nullptr;
    tab->Set(tree);
    if (tab->toggle != nullptr && tabGroup != nullptr)
    {
        // Switched off before it joins the group, so a prefab saved as on does not compete with
        // the first tab.
        tab->toggle->Set(false, false);
        tab->toggle->set_group(tabGroup);
    }
    createdTabs->Add(tab);
    return tab;
}

// Relies on Build having checked panelPrefab. The page is made under the browser itself, and only
// a copy with an ItemTreeListPanel enters the list.
ItemTreeListPanel* ItemTreeBrowser::CreatePanel(ItemCategory* tree)
{
    auto* made = VantoEngine::CheckedCast<VantoEngine::GameObject>(
        VantoEngine::Object::Instantiate(panelPrefab, get_transform()));
    if (tree->key != nullptr)
        made->set_name(tree->key);
    made->get_transform()->set_localScale({1.0f, 1.0f, 1.0f});
    auto* panel = made->GetComponent<ItemTreeListPanel>();
    if (panel == nullptr)
        return nullptr;
    panel->Show(tree);
    panels->Add(panel);
    return panel;
}

void ItemTreeBrowser::RefreshAll()
{
    // Before the first build the list is null and the loop ends at once.
    for (int32_t i = 0; panels != nullptr && i < panels->Count(); ++i)
        if (VantoEngine::IsAlive((*panels)[i]))
            (*panels)[i]->Refresh();
}

void ItemTreeBrowser::RebuildOrRefresh()
{
    Nation* player = GameSession::GetPlayerNationStatic();
    NationItemModule* items = player != nullptr ? NationItemModule::Of(player->GetItemModule()) : nullptr;
    // Compared by identity: rows made for nation A's items are rebuilt once the player is nation
    // B, while changes within A's items only need a refresh. With no player and nothing built,
    // both are null and the refresh finds no panels.
    if (items != builtFor)
    {
        // Back to the first tab: the pages it shows are made anew.
        if (firstTab != nullptr && firstTab->toggle != nullptr)
            firstTab->toggle->set_isOn(true);
        // Build leaves its new tabs off and its new pages hidden, so the first tab must be on by
        // now for a page to show.
        Build();
    }
    else
        RefreshAll();
}

ItemTreeTab* ItemTreeBrowser::FindTab(const char* treeKey) const
{
    for (int32_t i = 0; createdTabs != nullptr && i < createdTabs->Count(); ++i)
    {
        ItemTreeTab* tab = (*createdTabs)[i];
        // Tabs destroyed meanwhile, or whose tree has no key, are passed over; the key must match
        // exactly.
        if (VantoEngine::IsAlive(tab) && tab->definition != nullptr && tab->definition->key != nullptr &&
            scriptrt::StringToUTF8(tab->definition->key) == treeKey)
            return tab;
    }
    return nullptr;
}

void ItemTreeBrowserWindow::RegisterWithPanelManager()
{
    // This fills the slot that ItemTreeBrowserButton reads when clicked.
    Checked::Ref(PanelManager::GetInstance(), "the panel manager").SetItemTreeBrowserWindow(this);
}

void ItemTreeBrowserWindow::OnShowing()
{
    if (VantoEngine::IsAlive(browser))
        browser->RebuildOrRefresh();
}

void ItemTreeBrowserButton::OnClick()
{
    PanelManager* panels = PanelManager::GetInstance();
    GameWindowBase* window = VantoEngine::IsAlive(panels) ? panels->GetItemTreeBrowserWindow() : nullptr;
    if (!VantoEngine::IsAlive(window))
        return;
    // The window around the button is hidden first, so the browser opens in its place; a browser
    // that is already up is not shown a second time.
    GameWindowBase::HideWindowHolding(*this, window);
    if (!window->IsShown())
        window->Show();
}

SCRIPTRT_CLASS(ItemTreeBrowser, "Game.dll", "Game", "ItemTreeBrowser", NationComponent)
{
    using Self = ItemTreeBrowser;
    c.AddMethod<&Self::Construct>(".ctor");
    c.AddField("panelPrefab", &Self::panelPrefab);
    c.AddField("tabPrefab", &Self::tabPrefab);
    c.AddField("firstTab", &Self::firstTab);
    c.AddField("categoryList", &Self::categoryList);
    c.AddField("tabBar", &Self::tabBar);
    c.AddField("tabGroup", &Self::tabGroup);
    c.AddField("firstPage", &Self::firstPage);
    c.AddField("panels", &Self::panels);
    c.AddField("warningFormat", &Self::warningFormat);
    // Run-time state, kept out of the serialized data: builtFor starts as null, so a player's
    // items count as new until a build has recorded them.
    c.AddField("builtFor", &Self::builtFor, scriptrt::kFieldPublicNotSerialized);
    c.AddField("createdTabs", &Self::createdTabs, scriptrt::kFieldPublicNotSerialized);
}

SCRIPTRT_CLASS(ItemTreeBrowserWindow, "Game.dll", "Game", "ItemTreeBrowserWindow", GameWindowBase)
{
    c.AddField("browser", &ItemTreeBrowserWindow::browser);
}

SCRIPTRT_CLASS(ItemTreeBrowserButton, "Game.dll", "Game", "ItemTreeBrowserButton", VantoEngine::NovaBehaviour)
{
    // The window builder binds the button's click by this name, so the two strings must stay the
    // same.
    c.AddMethod<&ItemTreeBrowserButton::OnClick>("OnClick");
}
} // namespace Game
