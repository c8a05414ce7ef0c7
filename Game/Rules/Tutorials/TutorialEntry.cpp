/*
 * Builds tutorial entries and pages with their lists in place, steps through an entry's pages and
 * fills in their display texts. The position is a pair, pageIndex and currentPage, and a null
 * currentPage means that no page is open whatever the index says. NextPage and PreviousPage choose
 * an index and leave the move to TurnTo, which also has the session's manager announce its guide
 * again; SetPage moves without announcing.
 */
#include "Game/Rules/Tutorials/TutorialEntry.h"

#include "Game/Data/Text/TextTable.h"
#include "Game/Rules/Tutorials/TutorialManager.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
TutorialPage* TutorialPage::New()
{
    auto* page = static_cast<TutorialPage*>(scriptrt::ObjectNew(StaticClass()));
    page->highlightIds = scriptrt::List<scriptrt::String*>::New();
    page->allowedIds = scriptrt::List<scriptrt::String*>::New();
    return page;
}

TutorialEntry* TutorialEntry::New()
{
    auto* entry = static_cast<TutorialEntry*>(scriptrt::ObjectNew(StaticClass()));
    entry->pages = scriptrt::List<TutorialPage*>::New();
    entry->screenId = scriptrt::StringNew("");
    entry->highlightIds = scriptrt::List<scriptrt::String*>::New();
    return entry;
}

// A null list counts as no pages, so a range check against this count also keeps callers from
// dereferencing the list.
int32_t TutorialEntry::PageCount() const
{
    return pages != nullptr ? static_cast<int32_t>(pages->Count()) : 0;
}

TutorialPage* TutorialEntry::FirstPage() const
{
    return PageCount() > 0 ? (*pages)[0] : nullptr;
}

void TutorialEntry::SetPage(int32_t index)
{
    if (index < 0 || index >= PageCount())
        return;
    pageIndex = index;
    currentPage = (*pages)[index];
}

TutorialPage* TutorialEntry::NextPage()
{
    const int32_t count = PageCount();
    if (count == 0)
        return TurnTo(-1);
    // With three pages, index 2 goes to (2 + 1) % 3 = 0. The test for a current page is needed
    // because pageIndex starts at 0, and a fresh entry would otherwise open on page 1.
    return TurnTo(currentPage == nullptr ? 0 : (pageIndex + 1) % count);
}

TutorialPage* TutorialEntry::PreviousPage()
{
    const int32_t count = PageCount();
    if (count == 0)
        return TurnTo(-1);
    return TurnTo(currentPage != nullptr && pageIndex > 0 ? pageIndex - 1 : count - 1);
}

TutorialPage* TutorialEntry::TurnTo(int32_t index)
{
    if (index < 0)
    {
        // pageIndex keeps its old value here; only the null page marks the entry as having none
        // open.
        currentPage = nullptr;
        return nullptr;
    }
    pageIndex = index;
    currentPage = (*pages)[index];
    // Both fields are set before this call because the manager reads the current page while
    // raising its events. It announces its own current guide, whichever entry was turned.
    if (TutorialManager* manager = TutorialManager::OfSession())
        manager->RaiseGuideChanged();
    return currentPage;
}

void TutorialEntry::Localize(TextTable& table)
{
    title = table.Get(titleKey);
    for (int32_t i = 0; i < PageCount(); ++i)
        if (TutorialPage* page = (*pages)[i]; page != nullptr)
            page->text = table.Get(page->textKey);
}

SCRIPTRT_CLASS(TutorialPage, "Game.dll", "Game", "TutorialPage", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("picture", &TutorialPage::picture);
    c.AddField("textKey", &TutorialPage::textKey);
    c.AddField("highlightIds", &TutorialPage::highlightIds);
    c.AddField("allowedIds", &TutorialPage::allowedIds);
    // The text is derived from textKey by Localize, so only the key is kept as data.
    c.AddField("text", &TutorialPage::text, scriptrt::kFieldPublicNotSerialized);
}

SCRIPTRT_CLASS(TutorialEntry, "Game.dll", "Game", "TutorialEntry", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("id", &TutorialEntry::id);
    c.AddField("titleKey", &TutorialEntry::titleKey);
    c.AddField("title", &TutorialEntry::title, scriptrt::kFieldPublicNotSerialized);
    c.AddField("seen", &TutorialEntry::seen);
    c.AddField("isGuide", &TutorialEntry::isGuide);
    c.AddField("pages", &TutorialEntry::pages);
    c.AddField("opensScreen", &TutorialEntry::opensScreen);
    c.AddField("screenId", &TutorialEntry::screenId);
    c.AddField("highlightIds", &TutorialEntry::highlightIds);
}
} // namespace Game
