#include "Game/UI/Tutorials/TutorialWindow.h"

#include <string>
#include <utility>

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Rules/Tutorials/TutorialEntry.h"
#include "Game/Rules/Tutorials/TutorialManager.h"
#include "Game/UI/Foundation/QuickTapGuard.h"
#include "Game/UI/Foundation/ScreenRegistry.h"
#include "Game/UI/Foundation/ShownPicture.h"
#include "Packages/WidgetKit/KitControls.h"
#include "Packages/WidgetKit/KitLabel.h"
#include "Packages/WidgetKit/KitTexture.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Controls/Button.h"

namespace Game
{
namespace
{
scriptrt::String* TextOf(TextTable* table, scriptrt::String* key)
{
    return VantoEngine::IsAlive(table) ? table->Get(key) : TextTable::LookUp(key);
}

void WindowGuideChanged(scriptrt::ManagedObject* listener, TutorialEntry* topic)
{
    static_cast<TutorialWindow*>(listener)->OnTutorialChanged(topic);
}
void WindowHintChanged(scriptrt::ManagedObject* listener, TutorialEntry* topic)
{
    static_cast<TutorialWindow*>(listener)->OnHintChanged(topic);
}

void SetPageButtonUsable(VantoEngine::GameObject* holder, bool value)
{
    if (!VantoEngine::IsAlive(holder))
        return;
    if (auto* button = holder->GetComponent<VantoEngine::UI::Button>(); button != nullptr)
        button->set_interactable(value);
}

void ShowRowIfChanged(VantoEngine::GameObject* holder, bool value)
{
    if (VantoEngine::IsAlive(holder) && holder->get_activeSelf() != value)
        holder->SetActive(value);
}
} // namespace

void TutorialWindow::Register(ScreenRegistry& registry)
{
    textTable = TextTable::GetInstance();
    registry.SetTutorialWindow(this);
    Subscribe();
}

void TutorialWindow::Subscribe()
{
    TutorialManager* manager = GetManager();
    if (manager == subscribed)
        return;
    if (VantoEngine::IsAlive(subscribed))
    {
        subscribed->GuideChanged.Remove(this, &WindowGuideChanged);
        subscribed->HintChanged.Remove(this, &WindowHintChanged);
    }
    // A topic the earlier manager held is that game's: it leaves the screen with it.
    const bool showedHeld = entry != nullptr && (entry == tutorial || entry == hint);
    subscribed = manager;
    hint = nullptr;
    tutorial = nullptr;
    showingHint = false;
    if (manager == nullptr)
    {
        if (showedHeld)
            CloseWindow();
        return;
    }
    manager->GuideChanged.Remove(this, &WindowGuideChanged);
    manager->GuideChanged.Add(this, &WindowGuideChanged);
    manager->HintChanged.Remove(this, &WindowHintChanged);
    manager->HintChanged.Add(this, &WindowHintChanged);
    // What the manager held before the window woke over it.
    tutorial = manager->GetCurrentGuide();
    hint = manager->GetCurrentHint();
    if (HasTopic() || showedHeld)
        ChooseTopic();
}

void TutorialWindow::OnDestroy()
{
    if (VantoEngine::IsAlive(subscribed))
    {
        subscribed->GuideChanged.Remove(this, &WindowGuideChanged);
        subscribed->HintChanged.Remove(this, &WindowHintChanged);
    }
    subscribed = nullptr;
}

void TutorialWindow::OnTutorialChanged(TutorialEntry* topic)
{
    // A page turned announces the same guide again: only a window showing that guide follows it, so the
    // player's switch to the hint, or an entry a screen's trigger opened, holds through the turn.
    if (topic == tutorial)
    {
        if (topic != nullptr && entry == topic)
            ShowTopic(topic);
        return;
    }
    showingHint = false;
    tutorial = topic;
    ChooseTopic();
    UpdateSwitch();
}

void TutorialWindow::OnHintChanged(TutorialEntry* topic)
{
    hint = topic;
    if (hint == nullptr)
        showingHint = false;
    ChooseTopic();
    UpdateSwitch();
}

void TutorialWindow::ChooseTopic()
{
    if (tutorial != nullptr && !(showingHint && hint != nullptr))
        ShowTopic(tutorial);
    else if (hint != nullptr)
        ShowTopic(hint);
    else
        CloseWindow();
}

void TutorialWindow::UpdateSwitch()
{
    ShowRowIfChanged(switchRow, hint != nullptr && tutorial != nullptr);
    if (VantoEngine::IsAlive(switchToggle) && switchToggle->get_value() == showingHint)
    {
        const bool wasRefreshing = std::exchange(refreshing, true);
        switchToggle->set_value(!showingHint);
        refreshing = wasRefreshing;
    }
}

void TutorialWindow::ShowTopic(TutorialEntry* topic)
{
    if (topic == nullptr)
    {
        CloseWindow();
        return;
    }
    if (!IsOpenOrOpening())
        ShowWithTitle(scriptrt::StringNew(""));
    entry = topic;
    ShowPage(topic->GetCurrentPage());
    if (entry != topic)
        return; // the page turn it took announced another topic, shown already
    // Presented is seen, as for the entries a screen's trigger opens; the seen box lets the player take a
    // hint back.
    if (page != nullptr)
        topic->seen = true;
    const bool isHint = !topic->isGuide;
    ShowRowIfChanged(hintRow, isHint);
    if (isHint && VantoEngine::IsAlive(seenToggle))
    {
        const bool wasRefreshing = std::exchange(refreshing, true);
        seenToggle->set_value(topic->seen);
        refreshing = wasRefreshing;
    }
}

void TutorialWindow::ShowPage(TutorialPage* shownPage)
{
    if (entry == nullptr)
        return;
    TutorialEntry* topic = entry;
    if (shownPage == nullptr)
        shownPage = topic->NextPage();
    if (entry != topic)
        return;
    if (shownPage == nullptr)
    {
        CloseWindow();
        return;
    }
    page = shownPage;
    Refresh();
}

void TutorialWindow::OnSwitchChanged()
{
    if (refreshing || !VantoEngine::IsAlive(switchToggle))
        return;
    showingHint = !switchToggle->get_value() && hint != nullptr;
    ShowTopic(showingHint ? hint : tutorial);
}

void TutorialWindow::CloseHint()
{
    if (hint != nullptr)
    {
        hint = nullptr;
        showingHint = false;
        if (TutorialManager* manager = GetManager())
            manager->ClearHint();
    }
    ShowTopic(tutorial);
    UpdateSwitch();
}

void TutorialWindow::OnSeenToggled()
{
    if (!refreshing && hint != nullptr && VantoEngine::IsAlive(seenToggle))
        hint->seen = seenToggle->get_value();
}

void TutorialWindow::Close()
{
    // The second tap of a pair whose first closed the hint was aimed at the hint, not at the guide shown
    // in its place.
    if (QuickTapGuard::RefusesCurrentTap())
        return;
    TutorialManager* manager = GetManager();
    if (entry != nullptr && entry == hint)
    {
        CloseHint();
        if (entry != nullptr)
            QuickTapGuard::NoteWindowClosed();
    }
    else if (entry != nullptr && entry == tutorial && manager != nullptr)
        manager->End(entry->id);
    else
        CloseWindow();
}

void TutorialWindow::CloseWindow()
{
    TweenedWindow::Close();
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
    // The seen box is the held hint's only.
    ShowRowIfChanged(hintRow, shown != nullptr && shown == hint);
    if (entry != nullptr)
    {
        if (continuing)
        {
            TutorialPage* next = shown->NextPage();
            if (entry != shown)
                return; // the turn announced the held guide, which goes first
            page = next;
        }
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
    TutorialEntry* turned = entry;
    if (turned == nullptr)
        return;
    TutorialPage* next = turned->NextPage();
    if (entry != turned)
        return; // the turn announced the held guide, which the window shows instead
    page = next;
    Refresh();
}

void TutorialWindow::ShowPreviousPage()
{
    TutorialEntry* turned = entry;
    if (turned == nullptr)
        return;
    TutorialPage* next = turned->PreviousPage();
    if (entry != turned)
        return; // the turn announced the held guide, which the window shows instead
    page = next;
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
    // The pages wrap round, but the buttons say where the topic begins and ends.
    SetPageButtonUsable(previousButton, entry->PageNumber() > 1);
    SetPageButtonUsable(nextButton, entry->PageNumber() < count);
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
    c.AddField("seenToggle", &Self::seenToggle);
    c.AddField("hintRow", &Self::hintRow);
    c.AddField("switchRow", &Self::switchRow);
    c.AddField("switchToggle", &Self::switchToggle);
    c.AddMethod<&Self::OnDestroy>("OnDestroy");
    c.AddMethod<&Self::CloseHint>("CloseHint");
    c.AddMethod<&Self::OnSwitchChanged>("OnSwitchChanged");
    c.AddMethod<&Self::OnSeenToggled>("OnSeenToggled");
}
} // namespace Game
