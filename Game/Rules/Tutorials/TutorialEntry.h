#pragma once

// One tutorial entry: a named sequence of pages with a picture and a text each. A guide is shown
// whenever it is requested; an entry without the guide flag is a hint, shown only while tutorials are
// on and until the player has seen it. Turning a page re-announces the session manager's guide.

#include <cstdint>

#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace VantoEngine
{
class Object;
}

namespace Game
{
class TextTable;

class TutorialPage : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(TutorialPage)
public:
    // Empty id lists.
    static TutorialPage* New();

    // Scene data.
    VantoEngine::Object* picture = nullptr;
    scriptrt::String* textKey = nullptr;
    // UI elements marked while the page is shown, and those that stay usable (read by the overlays).
    scriptrt::List<scriptrt::String*>* highlightIds = nullptr;
    scriptrt::List<scriptrt::String*>* allowedIds = nullptr;
    scriptrt::String* text = nullptr; // filled by the entry's Localize
};

class TutorialEntry : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(TutorialEntry)
public:
    // Empty lists and screen id.
    static TutorialEntry* New();

    int32_t PageCount() const;
    int32_t PageNumber() const { return pageIndex + 1; }
    // Page 0, or null without pages; changes nothing.
    TutorialPage* FirstPage() const;
    // Ignored outside 0..PageCount-1.
    void SetPage(int32_t index);
    // The page after the current one (the first without one), wrapping after the last; null without pages.
    TutorialPage* NextPage();
    // The page before the current one; the last one from page 0 or without a current page.
    TutorialPage* PreviousPage();
    void Localize(TextTable& table);
    TutorialPage* GetCurrentPage() const { return currentPage; }
    int32_t GetPageIndex() const { return pageIndex; }

    // Scene data.
    scriptrt::String* id = nullptr; // the key of saves
    scriptrt::String* titleKey = nullptr;
    scriptrt::String* title = nullptr; // filled by Localize
    bool seen = false;                 // set by the presenting screens
    bool isGuide = false;
    bool ended = false; // a guide the player closed in this game (kept by the manager and the saves)
    scriptrt::List<TutorialPage*>* pages = nullptr;
    bool opensScreen = false;
    scriptrt::String* screenId = nullptr; // the screen link requesting the entry opens
    scriptrt::List<scriptrt::String*>* highlightIds = nullptr;

private:
    // Shows page `index` (or none when there are no pages) and re-announces the session's guide.
    TutorialPage* TurnTo(int32_t index);

    TutorialPage* currentPage = nullptr;
    int32_t pageIndex = 0;
};
} // namespace Game
