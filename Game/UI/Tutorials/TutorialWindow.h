#pragma once

// Presents one tutorial entry page by page: title, picture, page text, a page counter with next and
// previous buttons when the entry has more than one page, and a toggle that switches tutorials off.
// Turning pages turns the entry's own current page, so showing the entry again continues after the page
// last shown. An entry whose page the window shows is marked seen.

#include "Game/UI/Foundation/TweenedWindow.h"

namespace WidgetKit
{
class KitLabel;
class KitScrollBar;
class KitTexture;
class KitToggle;
} // namespace WidgetKit

namespace Game
{
class ScreenRegistry;
class TextTable;
class TutorialEntry;
class TutorialManager;
class TutorialPage;

class TutorialWindow : public TweenedWindow
{
    SCRIPTRT_MANAGED_CLASS(TutorialWindow)
public:
    // Scene data.
    WidgetKit::KitTexture* pictureWidget = nullptr;
    WidgetKit::KitLabel* textLabel = nullptr;
    WidgetKit::KitLabel* pageLabel = nullptr;
    VantoEngine::GameObject* nextButton = nullptr;
    VantoEngine::GameObject* previousButton = nullptr;
    WidgetKit::KitToggle* dontShowToggle = nullptr;
    WidgetKit::KitScrollBar* scrollBar = nullptr;

    void Register(ScreenRegistry& registry);
    // The dialog's own opening stays callable beside the entry's.
    using TweenedWindow::Show;
    // Opens the window when it is not up, then continues the entry after its current page.
    void Show(TutorialEntry* shown);
    // `continuing`: the page after the entry's current one; otherwise page 0.
    void Open(TutorialEntry* shown, bool continuing);
    void ShowNextPage();
    void ShowPreviousPage();
    // The toggle's notification: checked switches tutorials off. A value Refresh writes is no choice of
    // the player's and changes nothing.
    void OnDontShowChanged();
    void Refresh();
    static TutorialManager* GetManager();

    TutorialEntry* GetEntry() const { return entry; }
    TutorialPage* GetPage() const { return page; }
    TextTable* GetTextTable() const { return textTable; }

private:
    TutorialEntry* entry = nullptr;
    TutorialPage* page = nullptr;
    TextTable* textTable = nullptr;
    bool refreshing = false;
};
} // namespace Game
