/*
 * Shows the items of the menu's selected tab as a row of reused buttons, and one content object
 * for the selected item. BuildItemContents clones each tab's contents hidden and stores them on
 * the tab; ShowTab later fills the buttons, selects the first and reveals its content. The item's
 * index ties these together: it is the place in the entry's item list, in the button list and in
 * the tab's contentObjects. The window also listens to the tutorial manager and reacts when a new
 * guide does not allow it.
 */
#include "Game/UI/Hud/CategoryWindow.h"

#include <string>

#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Rules/Tutorials/TutorialEntry.h"
#include "Game/Rules/Tutorials/TutorialManager.h"
#include "Game/UI/Foundation/ScreenLink.h"
#include "Game/UI/Foundation/UiNavigator.h"
#include "Game/UI/Hud/CategoryEntry.h"
#include "Game/UI/Hud/CategoryItemButton.h"
#include "Game/UI/Hud/CategoryMenu.h"
#include "Game/UI/Hud/CategoryTabButton.h"
#include "Game/UI/Tutorials/HintMarker.h"
#include "Game/UI/Tutorials/TutorialHighlight.h"
#include "Packages/WidgetKit/KitControls.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Core/YieldInstructions.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
// The event keeps a plain listener and function pair, so Add and Remove must be given this same
// function with the same window.
void WindowGuideChanged(scriptrt::ManagedObject* listener, TutorialEntry* guide)
{
    static_cast<CategoryWindow*>(listener)->OnGuideChanged(guide);
}

// The clone takes its place from the new parent, not from its old world position, and its scale is
// set back to 1. A missing template is reported by Checked::Ref.
template <class T> T* Cloned(T* original, VantoEngine::Transform* parent)
{
    T* made = VantoEngine::Object::Instantiate<T>(&Checked::Ref(original, "a category template"), parent, false);
    made->get_transform()->set_localScale({1.0f, 1.0f, 1.0f});
    return made;
}
} // namespace

void CategoryWindow::Construct()
{
    windowIds = scriptrt::List<scriptrt::String*>::New();
    itemButtons = scriptrt::List<CategoryItemButton*>::New();
}

void CategoryWindow::Wake()
{
    GameWindowBase::Wake();
    hintMarkers = GetComponentsInChildren<HintMarker>(true);
    if (TutorialManager* manager = TutorialManager::OfSession())
    {
        // Removing before adding leaves a single subscription even if this window was already on
        // the list.
        manager->GuideChanged.Remove(this, &WindowGuideChanged);
        manager->GuideChanged.Add(this, &WindowGuideChanged);
    }
    for (int32_t i = 0; i < kPreparedItemButtons; ++i)
        AddItemButton();
}

void CategoryWindow::OnDestroy()
{
    // The manager must not keep a pointer to a destroyed window, so the subscription ends before
    // the base class cleans up.
    if (TutorialManager* manager = TutorialManager::OfSession())
        manager->GuideChanged.Remove(this, &WindowGuideChanged);
    GameWindowBase::OnDestroy();
}

void CategoryWindow::OnHiding()
{
    GameWindowBase::OnHiding();
    if (VantoEngine::IsAlive(menu))
        menu->ForgetSelectedTab();
}

// The title and buttons come from the given tab, but ShowSelectedContent asks the menu for its
// selected tab, so the menu must have selected this tab before the call. Items are filled before
// the first one is selected, so that button already carries the new tab's data.
void CategoryWindow::ShowTab(CategoryTabButton* tab)
{
    CategoryTabButton& shown = Checked::Ref(tab, "the category tab");
    if (VantoEngine::IsAlive(titleLabel))
        titleLabel->set_text(shown.tabName);
    ShowItems(shown.index);
    if (CategoryItemButton* first = GetItemButton(0))
        SelectItem(first);
    ShowSelectedContent();
    ResetScroll();
}

// Buttons only grow in number. With the six prepared ones, a tab of eight items adds two; a later
// tab of three fills buttons 0 to 2 and hides 3 to 7. An entry without an item list hides them
// all, while a missing entry leaves the buttons as they were.
void CategoryWindow::ShowItems(int32_t tabIndex)
{
    const CategoryEntry* entry = Checked::Ref(menu, "the category menu").GetEntry(tabIndex);
    if (entry == nullptr)
        return;
    const int32_t count = entry->items != nullptr ? entry->items->Count() : 0;
    while (itemButtons->Count() < count)
        AddItemButton();
    for (int32_t i = 0; i < itemButtons->Count(); ++i)
    {
        CategoryItemButton* button = (*itemButtons)[i];
        if (i < count)
            button->Set(Checked::Ref((*entry->items)[i], "a category item"));
        NationComponent::SetActiveIfChanged(button->get_gameObject(), i < count);
    }
}

void CategoryWindow::AddItemButton()
{
    CategoryItemButton* button = Cloned(itemButtonTemplate, itemButtonParent);
    button->window = this;
    button->index = itemButtonCount;
    // Named by place, so a script or a test can tap the n-th item.
    button->get_gameObject()->set_name(scriptrt::StringNew(("Item" + std::to_string(itemButtonCount + 1)).c_str()));
    // Highlight ids are matched to buttons by position, and buttons beyond the end of the array
    // get no highlight.
    if (itemHighlightIds != nullptr && static_cast<size_t>(itemButtonCount) < itemHighlightIds->Length())
    {
        auto* highlight = button->get_gameObject()->AddComponent<TutorialHighlight>();
        highlight->SetId((*itemHighlightIds)[static_cast<size_t>(itemButtonCount)]);
        highlight->Init();
        if (TutorialManager::ScenarioHasTutorialsOff())
            highlight->SwitchOff();
    }
    ++itemButtonCount;
    itemButtons->Add(button);
}

// Gives null for an index outside the list. A button that is hidden because the tab has fewer
// items is still returned.
CategoryItemButton* CategoryWindow::GetItemButton(int32_t index) const
{
    return itemButtons != nullptr && index >= 0 && index < itemButtons->Count() ? (*itemButtons)[index] : nullptr;
}

void CategoryWindow::SelectItem(CategoryItemButton* button)
{
    // Set before the loop, so a button that asks GetSelectedItem while refreshing gets the new
    // choice. Hidden buttons are refreshed too.
    selectedItem = button;
    for (int32_t i = 0; i < itemButtons->Count(); ++i)
        (*itemButtons)[i]->RefreshSelection();
    ShowSelectedContent();
    ResetScroll();
}

// Hides the old content before showing the new, which keeps at most one visible. An index beyond
// the tab's contents hides the old one and shows nothing, while a missing item or tab changes
// nothing.
void CategoryWindow::ShowSelectedContent()
{
    CategoryTabButton* tab = VantoEngine::IsAlive(menu) ? menu->GetSelectedTab() : nullptr;
    if (selectedItem == nullptr || tab == nullptr)
        return;
    if (VantoEngine::IsAlive(shownContent))
        shownContent->SetActive(false);
    const int32_t i = selectedItem->index;
    shownContent = i >= 0 && i < tab->contentObjects->Count() ? (*tab->contentObjects)[i] : nullptr;
    if (VantoEngine::IsAlive(shownContent))
        shownContent->SetActive(true);
}

void CategoryWindow::ResetScroll()
{
    if (!VantoEngine::IsAlive(scrollBar))
        return;
    scrollBar->set_value(1.0f);
    // The content's layout settles over the next frames and moves the bar again.
    if (get_isActiveAndEnabled())
        StartCoroutine(ScrollResetRoutine());
}

// Puts the bar back to 1 twice, about 0.2 and 0.4 seconds after the call. The bar can be destroyed
// during a wait, so it is checked again each time.
scriptrt::Enumerator CategoryWindow::ScrollResetRoutine()
{
    for (int pass = 0; pass < 2; ++pass)
    {
        co_yield VantoEngine::WaitForSeconds::New(kScrollResetSeconds);
        if (VantoEngine::IsAlive(scrollBar))
            scrollBar->set_value(1.0f);
    }
}

// Expects to run once for a tab: contents are appended, so a second run would put them at places
// that no longer match the item index.
void CategoryWindow::BuildItemContents(scriptrt::List<CategoryItemEntry*>* items, CategoryTabButton* tab)
{
    ScreenLinkRegistry* links = ScreenLinkRegistry::GetInstance();
    for (int32_t i = 0; items != nullptr && i < items->Count(); ++i)
    {
        CategoryItemEntry& item = Checked::Ref((*items)[i], "a category item");
        VantoEngine::GameObject* content = Cloned(item.contentTemplate, contentParent);
        item.name = TextTable::LookUp(item.nameKey);
        content->SetActive(false);
        tab->contentObjects->Add(content);
        // The content was just switched off, so the search has to include inactive objects or it
        // would find no links.
        scriptrt::TypedArray<ScreenLink*>* found = content->GetComponentsInChildren<ScreenLink>(true);
        for (size_t k = 0; k < found->Length(); ++k)
        {
            (*found)[k]->tabButton = tab;
            (*found)[k]->itemIndex = i;
        }
        Checked::Ref(links, "the screen-link registry").AddLinks(found);
        // Navigation entries are links too: the loop above gave them their tab and item.
        if (UiNavigator* navigator = UiNavigator::GetInstance())
            navigator->AddEntries(content->GetComponentsInChildren<NavigationEntry>(true));
    }
}

void CategoryWindow::OnGuideChanged(TutorialEntry* guide)
{
    if (guide == nullptr)
        return;
    // A guide without a current page is judged by its first page. With no page at all, or no list
    // of allowed ids, the count stays 0 and the window is treated as not allowed.
    const TutorialPage* page = guide->GetCurrentPage() != nullptr ? guide->GetCurrentPage() : guide->FirstPage();
    int32_t allowed = 0;
    for (int32_t i = 0; page != nullptr && page->allowedIds != nullptr && i < windowIds->Count(); ++i)
        for (int32_t k = 0; k < page->allowedIds->Count(); ++k)
            if (scriptrt::StringEquals((*windowIds)[i], (*page->allowedIds)[k]))
            {
                ++allowed;
                break;
            }
    // One matching id is enough to leave the window alone: if windowIds holds "category.window"
    // and the page allows it, allowed is 1 and the tab is not touched.
    if (allowed == 0 && VantoEngine::IsAlive(menu))
        menu->SelectTab(menu->GetSelectedTab(), true);
}

SCRIPTRT_CLASS(CategoryWindow, "Game.dll", "Game", "CategoryWindow", GameWindowBase)
{
    using Self = CategoryWindow;
    c.AddField("titleLabel", &Self::titleLabel);
    c.AddField("contentParent", &Self::contentParent);
    c.AddField("itemButtonTemplate", &Self::itemButtonTemplate);
    c.AddField("itemButtonParent", &Self::itemButtonParent);
    c.AddField("scrollBar", &Self::scrollBar);
    c.AddField("itemHighlightIds", &Self::itemHighlightIds);
    c.AddField("windowIds", &Self::windowIds);
    c.AddField("menu", &Self::menu);
    c.AddMethod<&Self::Construct>(".ctor");
}
} // namespace Game
