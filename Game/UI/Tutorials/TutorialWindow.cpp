#include "Game/UI/Tutorials/TutorialWindow.h"

#include <string>
#include <utility>

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Rules/Tutorials/TutorialEntry.h"
#include "Game/Rules/Tutorials/TutorialManager.h"
#include "Game/UI/Foundation/ScreenRegistry.h"
#include "Game/UI/Foundation/ShownPicture.h"
#include "Packages/WidgetKit/KitControls.h"
#include "Packages/WidgetKit/KitLabel.h"
#include "Packages/WidgetKit/KitTexture.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
scriptrt::String* TextOf(TextTable* table, scriptrt::String* key)
{
    return VantoEngine::IsAlive(table) ? table->Get(key) : TextTable::LookUp(key);
}
} // namespace

void TutorialWindow::Register(ScreenRegistry& registry)
{
    textTable = TextTable::GetInstance();
    registry.SetTutorialWindow(this);
}

TutorialManager* TutorialWindow::GetManager()
{
    return TutorialManager::OfSession();
}

void TutorialWindow::Show(TutorialEntry* shown)
{
    if (!get_isActiveAndEnabled())
        ShowWithTitle(scriptrt::StringNew(""));
    Open(shown, true);
}

void TutorialWindow::Open(TutorialEntry* shown, bool continuing)
{
    entry = shown;
    page = nullptr;
    if (entry != nullptr)
    {
        if (continuing)
            page = entry->NextPage();
        else
        {
            entry->SetPage(0);
            page = entry->GetCurrentPage();
        }
        // The window is the screen that presents the entry: once a page is up the player has seen it, so
        // its triggers stay quiet from now on and the flag travels with the saves.
        if (page != nullptr)
            entry->seen = true;
    }
    Refresh();
}

void TutorialWindow::ShowNextPage()
{
    if (entry == nullptr)
        return;
    page = entry->NextPage();
    Refresh();
}

void TutorialWindow::ShowPreviousPage()
{
    if (entry == nullptr)
        return;
    page = entry->PreviousPage();
    Refresh();
}

void TutorialWindow::OnDontShowChanged()
{
    TutorialManager* manager = GetManager();
    if (refreshing || manager == nullptr || !VantoEngine::IsAlive(dontShowToggle))
        return;
    manager->SetEnabled(!dontShowToggle->get_value());
}

void TutorialWindow::Refresh()
{
    if (page == nullptr || entry == nullptr)
        return;
    // The toggle notifies when Refresh writes it; that is the window's state, not the player's choice.
    const bool wasRefreshing = std::exchange(refreshing, true);
    if (VantoEngine::IsAlive(titleLabel))
        titleLabel->set_text(TextOf(textTable, entry->titleKey));
    ShowPicture(pictureWidget, page->picture);
    if (VantoEngine::IsAlive(textLabel))
        textLabel->set_text(TextOf(textTable, page->textKey));
    const int32_t count = entry->PageCount();
    for (VantoEngine::GameObject* paging : {nextButton, previousButton})
        if (VantoEngine::IsAlive(paging))
            paging->SetActive(count > 1);
    if (VantoEngine::IsAlive(pageLabel))
        pageLabel->get_gameObject()->SetActive(count > 1);
    TutorialManager* manager = GetManager();
    if (VantoEngine::IsAlive(dontShowToggle) && manager != nullptr)
        dontShowToggle->set_value(!manager->IsEnabled());
    if (count > 1 && VantoEngine::IsAlive(pageLabel))
    {
        const std::string counter =
            std::to_string(entry->PageNumber()) + Keys::kTutorialPageCounterSeparator + std::to_string(count);
        pageLabel->set_text(scriptrt::StringNew(counter.c_str()));
    }
    if (VantoEngine::IsAlive(scrollBar))
        scrollBar->set_value(0.0f);
    refreshing = wasRefreshing;
}

SCRIPTRT_CLASS(TutorialWindow, "Game.dll", "Game", "TutorialWindow", TweenedWindow)
{
    using Self = TutorialWindow;
    c.AddField("pictureWidget", &Self::pictureWidget);
    c.AddField("textLabel", &Self::textLabel);
    c.AddField("pageLabel", &Self::pageLabel);
    c.AddField("nextButton", &Self::nextButton);
    c.AddField("previousButton", &Self::previousButton);
    c.AddField("dontShowToggle", &Self::dontShowToggle);
    c.AddField("scrollBar", &Self::scrollBar);
    c.AddMethod<&Self::ShowNextPage>("ShowNextPage");
    c.AddMethod<&Self::ShowPreviousPage>("ShowPreviousPage");
    c.AddMethod<&Self::OnDontShowChanged>("OnDontShowChanged");
}
} // namespace Game
