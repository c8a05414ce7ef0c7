#pragma once

// A row of tab buttons and one page per tab built from a list of page definitions: one page shows at a
// time, the shown page's scroll position is held at the requested value for the first frames after a
// switch (its layout may still grow), and a tap on a province of another computer-led nation on the map
// returns to the default page once per nation. Main thread only.

#include <cstdint>

#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "Shims/ScriptRuntime/Coroutine.h"

namespace VantoEngine
{
class GameObject;
namespace UI
{
class Button;
class Image;
class Scrollbar;
class ScrollRect;
class Text;
} // namespace UI
} // namespace VantoEngine

namespace Game
{
class Nation;
class PageDefinition;
class PagedTabPanel;
class ProvinceView;
class TabPage;

class PageTabButton : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(PageTabButton)
public:
    // Scene data.
    VantoEngine::UI::Button* explicitButton = nullptr;
    VantoEngine::GameObject* pageObject = nullptr;
    scriptrt::List<VantoEngine::GameObject*>* unselectedObjects = nullptr;
    scriptrt::List<VantoEngine::GameObject*>* selectedObjects = nullptr;
    VantoEngine::UI::Image* tabIconImage = nullptr;
    // State.
    scriptrt::String* tabTitleKey = nullptr;
    TabPage* tabPage = nullptr;
    VantoEngine::GameObject* pageHeader = nullptr;
    VantoEngine::UI::Button* resolvedButton = nullptr;
    PagedTabPanel* ownerPanel = nullptr;
    int32_t scrollRetries = 0;
    scriptrt::String* tabTutorialKey = nullptr;

    void Awake();
    void OnClick() { Select(1.0f); }
    void Select(float scrollValue);
    void Deselect() { SetSelected(false); }
    void SetSelected(bool selected);
    void RequestTutorial();

    TabPage* GetTabPage() const { return tabPage; }
    PagedTabPanel* GetOwnerPanel() const { return ownerPanel; }
    int32_t GetScrollRetries() const { return scrollRetries; }
};

class PagedTabPanel : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(PagedTabPanel)
public:
    // The frames after a switch on which the requested scroll value is applied again.
    static constexpr int32_t kScrollRetryFrames = 30;
    // Map modes in which a tap on a province belongs to that mode's choice, not to this panel.
    static constexpr int32_t kFirstChoiceMapMode = 7;
    static constexpr int32_t kSecondChoiceMapMode = 9;

    // Scene data.
    VantoEngine::GameObject* pageParent = nullptr;
    VantoEngine::UI::Text* titleText = nullptr;
    VantoEngine::GameObject* tabPrefab = nullptr;
    scriptrt::List<PageDefinition*>* pageDefinitions = nullptr;
    // State.
    scriptrt::List<PageTabButton*>* tabs = nullptr;
    scriptrt::List<TabPage*>* pages = nullptr;
    PageTabButton* currentTab = nullptr;
    PageTabButton* defaultTab = nullptr;
    Nation* clickedNation = nullptr;

    void Construct();
    // Engine messages.
    void Awake() { Build(); }
    void Start();
    void OnDestroy();

    void Build();
    void SelectTab(PageTabButton* tab, float scrollValue);
    void SetTitle(scriptrt::String* key);
    void ResetScroll(VantoEngine::UI::Scrollbar* scrollbar, VantoEngine::UI::ScrollRect* scrollView, PageTabButton* tab,
                     float value);
    PageTabButton* FindTabOfPage(VantoEngine::GameObject* pageObject) const;
    void OnProvinceClicked(ProvinceView* view);
    static bool CanForgetClickedNation();

    PageTabButton* GetCurrentTab() const { return currentTab; }
    void SetCurrentTab(PageTabButton* value) { currentTab = value; }
    PageTabButton* GetDefaultTab() const { return defaultTab; }
    void SetDefaultTab(PageTabButton* value) { defaultTab = value; }
    Nation* GetClickedNation() const { return clickedNation; }
    void SetClickedNation(Nation* value) { clickedNation = value; }
    VantoEngine::UI::Text* GetTitleText() const { return titleText; }
    scriptrt::List<PageTabButton*>* GetTabs() const { return tabs; }
    scriptrt::List<TabPage*>* GetPages() const { return pages; }

private:
    scriptrt::Enumerator RetryScroll(VantoEngine::UI::Scrollbar* scrollbar, VantoEngine::UI::ScrollRect* scrollView,
                                     PageTabButton* tab, float value);
    PageTabButton* BuildPage(PageDefinition& definition);
};
} // namespace Game
