/*
 * Goes through the page list once, sets each live page's active flag by comparing ids and
 * remembers the last match as the current page.
 */
#include "Game/UI/Foundation/PageSwitcher.h"

#include "Game/UI/Foundation/NationComponent.h"
#include "ScriptingAPI/Core/GameObject.h"

namespace Game
{
void PageSwitcher::ShowPage(int32_t id)
{
    currentId = id;
    SwitchedPage* matched = nullptr;
    for (int32_t i = 0; pages != nullptr && i < pages->Count(); ++i)
    {
        SwitchedPage* page = (*pages)[i];
        if (!VantoEngine::IsAlive(page))
            continue;
        const bool shown = page->id == id;
        NationComponent::SetActiveIfChanged(page->get_gameObject(), shown);
        if (shown)
            matched = page;
    }
    // currentId has changed even without a match, so id and page can differ: showing 4 and then an
    // unused 5 leaves id 5 with page 4.
    if (matched != nullptr)
        currentPage = matched;
}

SCRIPTRT_CLASS(SwitchedPage, "Game.dll", "Game", "SwitchedPage", VantoEngine::NovaBehaviour)
{
    c.AddField("id", &SwitchedPage::id);
}

SCRIPTRT_CLASS(PageSwitcher, "Game.dll", "Game", "PageSwitcher", VantoEngine::NovaBehaviour)
{
    c.AddField("pages", &PageSwitcher::pages);
    c.AddMethod<&PageSwitcher::ShowPage>("ShowPage");
}
} // namespace Game
