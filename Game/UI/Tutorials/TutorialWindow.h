#pragma once

// Presents one tutorial entry page by page: title, picture, page text, a page counter with next and
// previous buttons when the entry has more than one page (usable only where a page lies that way), and a
// toggle that switches tutorials off. Turning pages turns the entry's own current page, so showing the
// entry again continues after the page last shown. An entry whose page the window shows is marked seen.
// It follows the session manager's current guide and hint: the guide goes first, a switch (shown only
// while both are held) brings the hint up instead, a hint can be closed, and its seen box (its own row,
// hidden for guides) shows and sets its flag, so the player can ask to see it again. Closing the window on the current
// guide ends that guide, so no control it locked stays locked with nothing on screen to lead on.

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
    WidgetKit::KitToggle* seenToggle = nullptr;
    VantoEngine::GameObject* hintRow = nullptr; // the seen toggle and the hint's close button
    VantoEngine::GameObject* switchRow = nullptr;
    WidgetKit::KitToggle* switchToggle = nullptr; // on: the guide; off: the hint

    void Register(ScreenRegistry& registry);
    // Follows the session's manager; a later session's manager replaces the earlier one.
    void Subscribe();
    void OnDestroy();
    void OnTutorialChanged(TutorialEntry* topic);
    void OnHintChanged(TutorialEntry* topic);
    // The held guide unless the player switched to a held hint; else the hint; else the window closes.
    void ChooseTopic();
    void ShowTopic(TutorialEntry* topic);
    // Null: the topic's next page (its first when none is current); a topic without pages closes the window.
    void ShowPage(TutorialPage* shownPage);
    void UpdateSwitch();
    void OnSwitchChanged();
    void CloseHint();
    void OnSeenToggled();
    bool HasTopic() const { return hint != nullptr || tutorial != nullptr; }
    TutorialEntry* GetHint() const { return hint; }
    TutorialEntry* GetTutorial() const { return tutorial; }
    // The hint closes, the current guide ends; an entry a trigger opened just closes.
    void Close() override;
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
    void CloseWindow();
    void ShowPagingState();

    TutorialManager* subscribed = nullptr;
    TutorialEntry* hint = nullptr;
    TutorialEntry* tutorial = nullptr;
    bool showingHint = false; // the player switched to the hint while a guide is held
    TutorialEntry* entry = nullptr;
    TutorialPage* page = nullptr;
    TextTable* textTable = nullptr;
    bool refreshing = false;
};
} // namespace Game
