/*
 * Builds a tabbed panel from page definitions, each giving a page and a tab button that are linked
 * to each other. Selecting runs from the tab to the panel, which switches the previous tab off,
 * sets the title and starts the scroll reset, and then back to the tab, which shows its own page
 * and asks for its tutorial. A click on a province of the map leads into the same path through the
 * default tab and remembers the owner, so further clicks on that nation do nothing until the
 * memory is dropped. The tabs exist only after Build has run.
 */
#include "Game/UI/Foundation/PagedTabPanel.h"

#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/World/WorldIndex.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/Rules/Map/MapModeController.h"
#include "Game/Rules/Map/ProvinceView.h"
#include "Game/Rules/Tutorials/TutorialManager.h"
#include "Game/UI/Foundation/GameWindowBase.h"
#include "Game/UI/Foundation/MultiLineTooltip.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/ScreenLink.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Foundation/TabPage.h"
#include "Game/UI/Tutorials/TutorialHighlight.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Controls/ScrollRect.h"
#include "UILibrary/Controls/Scrollbar.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
void PageTabClicked(PageTabButton* tab)
{
    tab->OnClick();
}

void PanelProvinceTapped(scriptrt::ManagedObject* listener, ProvinceView* view)
{
    static_cast<PagedTabPanel*>(listener)->OnProvinceClicked(view);
}

bool IsPagedPanelWindowShown(GameWindowBase* window)
{
    return VantoEngine::IsAlive(window) && window->IsShown();
}
} // namespace

void PageTabButton::Awake()
{
    // A button set in the scene wins over the one on the tab's own object. With neither, no
    // listener is added and the tab can be selected only from code.
    resolvedButton = VantoEngine::IsAlive(explicitButton) ? explicitButton
                                                          : get_gameObject()->GetComponent<VantoEngine::UI::Button>();
    if (VantoEngine::IsAlive(resolvedButton))
        resolvedButton->get_onClick()->AddListener(VantoEngine::EventAction<>::FromFunction<&PageTabClicked>(this));
}

void PageTabButton::Select(float scrollValue)
{
    // The panel goes first because it switches the current tab off, and that may be this very tab.
    // On a second click the page is hidden and then shown again; in the reverse order it would end
    // up hidden.
    if (VantoEngine::IsAlive(ownerPanel))
        ownerPanel->SelectTab(this, scrollValue);
    SetSelected(true);
    RequestTutorial();
}

void PageTabButton::SetSelected(bool selected)
{
    if (VantoEngine::IsAlive(pageObject))
        pageObject->SetActive(selected);
    for (int32_t i = 0; unselectedObjects != nullptr && i < unselectedObjects->Count(); ++i)
        if (VantoEngine::IsAlive((*unselectedObjects)[i]))
            (*unselectedObjects)[i]->SetActive(!selected);
    for (int32_t i = 0; selectedObjects != nullptr && i < selectedObjects->Count(); ++i)
        if (VantoEngine::IsAlive((*selectedObjects)[i]))
            (*selectedObjects)[i]->SetActive(selected);
}

void PageTabButton::RequestTutorial()
{
    if (ScreenText::IsNullOrEmpty(tabTutorialKey))
        return;
    GameSession* session = GameSession::GetCurrent();
    if (TutorialManager* tutorials = session != nullptr ? session->GetTutorialManager() : nullptr)
        tutorials->Request(tabTutorialKey);
}

// Registered as the constructor below, so both lists exist before any engine message arrives;
// BuildPage and FindTabOfPage use them without a null check.
void PagedTabPanel::Construct()
{
    tabs = scriptrt::List<PageTabButton*>::New();
    pages = scriptrt::List<TabPage*>::New();
}

PageTabButton* PagedTabPanel::BuildPage(PageDefinition& definition)
{
    TabPage* page = VantoEngine::Object::Instantiate<TabPage>(&Checked::Ref(definition.pagePrefab, "the page prefab"));
    page->AttachTo(Checked::Ref(pageParent, "the page parent").get_transform());
    pages->Add(page);
    VantoEngine::GameObject* tabObject = VantoEngine::Object::Instantiate<VantoEngine::GameObject>(tabPrefab);
    PageTabButton& tab = Checked::Ref(tabObject->GetComponent<PageTabButton>(), "the tab's button");
    if (!ScreenText::IsNullOrEmpty(definition.highlightId))
        tabObject->AddComponent<TutorialHighlight>()->SetId(definition.highlightId);
    tab.ownerPanel = this;
    tab.pageObject = page->get_gameObject();
    tab.pageHeader = page->GetHeader();
    if (VantoEngine::IsAlive(tab.tabIconImage))
        tab.tabIconImage->set_sprite(definition.tabIcon);
    tab.tabTitleKey = definition.pageTitleKey;
    tab.tabPage = page;
    tab.tabTutorialKey = definition.tutorialKey;
    MultiLineTooltip* tooltip = tabObject->AddComponent<MultiLineTooltip>();
    tooltip->SetTooltipText(TextTable::LookUp(definition.tabLabelKey));
    tooltip->RefreshLines();
    tabs->Add(&tab);
    // If several definitions are marked as default, the last one wins. If none is, defaultTab is
    // not set here and clicks on provinces find no tab to open.
    if (definition.isDefaultPage)
        defaultTab = &tab;
    page->SetTab(&tab);
    // The components are refreshed only now, when page and tab already point to each other and the
    // tab's fields are filled.
    scriptrt::TypedArray<NationComponent*>* items = page->GetComponentsInChildren<NationComponent>(true);
    for (size_t i = 0; items != nullptr && i < items->Length(); ++i)
        (*items)[i]->Refresh();
    tabObject->get_transform()->SetParent(get_transform(), false);
    return &tab;
}

void PagedTabPanel::Build()
{
    PageTabButton* first = nullptr;
    for (int32_t i = 0; pageDefinitions != nullptr && i < pageDefinitions->Count(); ++i)
    {
        PageTabButton* tab = BuildPage(Checked::Ref((*pageDefinitions)[i], "a page definition"));
        if (first == nullptr)
            first = tab;
    }
    // The panel opens on the first tab built, which need not be the default one.
    if (first != nullptr)
        first->Select(1.0f);
    // Comes after the loop, so that every tab is already in the list when the links are resolved.
    Checked::Ref(ScreenLinkRegistry::GetInstance(), "the screen-link registry").ResolveTabs(this);
}

void PagedTabPanel::Start()
{
    if (MapCameraController* camera = GameSession::GetLiveMapCamera())
    {
        // Removing first keeps a single subscription even if this runs again; otherwise one click
        // would be handled twice.
        camera->ProvinceClicked.Remove(this, &PanelProvinceTapped);
        camera->ProvinceClicked.Add(this, &PanelProvinceTapped);
    }
}

void PagedTabPanel::OnDestroy()
{
    if (MapCameraController* camera = GameSession::GetLiveMapCamera())
        camera->ProvinceClicked.Remove(this, &PanelProvinceTapped);
}

void PagedTabPanel::SelectTab(PageTabButton* tab, float scrollValue)
{
    if (tab == nullptr)
        return;
    if (VantoEngine::IsAlive(currentTab))
    {
        currentTab->SetSelected(false);
        // Leaving the default tab drops the remembered nation. This also happens when the default
        // tab is selected again while it is current, which OnProvinceClicked has to allow for.
        if (currentTab == defaultTab && CanForgetClickedNation())
            clickedNation = nullptr;
    }
    currentTab = tab;
    SetTitle(tab->tabTitleKey);
    // Each selection gets a full set of scroll retries, whatever an earlier one used up.
    tab->scrollRetries = 0;
    TabPage* page = tab->GetTabPage();
    ResetScroll(page != nullptr ? page->GetScrollbar() : nullptr, page != nullptr ? page->GetScrollView() : nullptr,
                tab, scrollValue);
}

void PagedTabPanel::SetTitle(scriptrt::String* key)
{
    if (!VantoEngine::IsAlive(titleText))
        return;
    TextTable* table = TextTable::GetInstance();
    titleText->set_text(table != nullptr ? table->Get(key) : key);
}

// Sets the value now and, for a given tab, once more in each of the following frames until the
// tab's retries are used up, through RetryScroll calling back here. With a limit of 2 the value
// would be applied up to three times. Without a viewport a round sets nothing but still uses up a
// retry.
void PagedTabPanel::ResetScroll(VantoEngine::UI::Scrollbar* scrollbar, VantoEngine::UI::ScrollRect* scrollView,
                                PageTabButton* tab, float value)
{
    if (!VantoEngine::IsAlive(scrollbar))
        return;
    if (VantoEngine::IsAlive(scrollView) && scrollView->get_viewport() != nullptr)
        scrollbar->set_value(value);
    if (tab != nullptr && tab->scrollRetries < kScrollRetryFrames)
        StartCoroutine(RetryScroll(scrollbar, scrollView, tab, value));
}

scriptrt::Enumerator PagedTabPanel::RetryScroll(VantoEngine::UI::Scrollbar* scrollbar,
                                                VantoEngine::UI::ScrollRect* scrollView, PageTabButton* tab,
                                                float value)
{
    co_yield static_cast<scriptrt::ManagedObject*>(nullptr);
    ++tab->scrollRetries;
    ResetScroll(scrollbar, scrollView, tab, value);
}

PageTabButton* PagedTabPanel::FindTabOfPage(VantoEngine::GameObject* pageObject) const
{
    for (int32_t i = 0; i < pages->Count(); ++i)
        if (VantoEngine::IsAlive((*pages)[i]) && (*pages)[i]->get_gameObject() == pageObject)
            return (*pages)[i]->GetTab();
    return nullptr;
}

void PagedTabPanel::OnProvinceClicked(ProvinceView* view)
{
    Province* province = view != nullptr ? view->GetProvince() : nullptr;
    Nation* owner = province != nullptr ? province->GetOwner() : nullptr;
    // Ownerless provinces, the player's own and those of the nation already remembered are
    // ignored, so clicking around inside one foreign nation does not keep throwing the user back
    // to the default tab.
    if (owner == nullptr || owner == clickedNation || !VantoEngine::IsAlive(defaultTab) || owner->IsPlayer())
        return;
    defaultTab->Select(1.0f);
    TabPage* page = defaultTab->GetTabPage();
    // The null tab makes this a single immediate reset; the selection above has already started
    // the repeated one.
    if (page != nullptr)
        ResetScroll(page->GetScrollbar(), page->GetScrollView(), nullptr, 1.0f);
    // Stored last, because the Select above can clear it on its way through SelectTab.
    clickedNation = owner;
}

// Says no while the map is in one of the two choice modes or the settlement window is open. A
// missing session, controller or panel manager does not hold the nation back.
bool PagedTabPanel::CanForgetClickedNation()
{
    GameSession* session = GameSession::GetCurrent();
    WorldIndex* index = session != nullptr ? session->GetWorldIndex() : nullptr;
    MapModeController* modes = index != nullptr ? index->GetMapModeController() : nullptr;
    if (modes != nullptr && (modes->GetMode() == kFirstChoiceMapMode || modes->GetMode() == kSecondChoiceMapMode))
        return false;
    PanelManager* panels = PanelManager::GetInstance();
    // The peace-offer step of a settlement lives in the settlement window.
    return panels == nullptr || !IsPagedPanelWindowShown(panels->GetWarSettlementWindow());
}

SCRIPTRT_CLASS(PageTabButton, "Game.dll", "Game", "PageTabButton", VantoEngine::NovaBehaviour)
{
    using Self = PageTabButton;
    c.AddField("explicitButton", &Self::explicitButton);
    c.AddField("pageObject", &Self::pageObject);
    c.AddField("unselectedObjects", &Self::unselectedObjects);
    c.AddField("selectedObjects", &Self::selectedObjects);
    c.AddField("tabIconImage", &Self::tabIconImage);
    c.AddMethod<&Self::Awake>("Awake");
}

SCRIPTRT_CLASS(PagedTabPanel, "Game.dll", "Game", "PagedTabPanel", VantoEngine::NovaBehaviour)
{
    using Self = PagedTabPanel;
    c.AddField("pageParent", &Self::pageParent);
    c.AddField("titleText", &Self::titleText);
    c.AddField("tabPrefab", &Self::tabPrefab);
    c.AddField("pageDefinitions", &Self::pageDefinitions);
    c.AddMethod<&Self::Construct>(".ctor");
    c.AddMethod<&Self::Awake>("Awake");
    c.AddMethod<&Self::Start>("Start");
    c.AddMethod<&Self::OnDestroy>("OnDestroy");
}
} // namespace Game
