#include "Game/UI/Foundation/WindowQueue.h"

#include <string>
#include <utility>

#include "Game/Model/Base/Checked.h"
#include "Game/Model/Base/GameLog.h"
#include "Game/Model/Base/ManagedListEdit.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Rules/Notifications/Notification.h"
#include "Game/UI/Foundation/GameWindowBase.h"
#include "Game/UI/Foundation/ModalBackdrop.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/QuickTapGuard.h"
#include "Game/UI/Foundation/ScreenKeys.h"
#include "Game/UI/Foundation/StateToggle.h"
#include "Game/UI/Hud/TimeControlBar.h"
#include "Game/UI/Popups/EventReportWindow.h"
#include "Game/UI/Popups/PopupWindow.h"
#include "Game/UI/Popups/ScenarioEventPopup.h"
#include "Game/UI/Title/LoadingScreen.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Input/Input.h"
#include "UILibrary/Controls/Button.h"

namespace Game
{
namespace
{
GameClock& QueueClock()
{
    GameSession& session = Checked::Ref(GameSession::GetCurrent(), "the current game session");
    return Checked::Ref(VantoEngine::IsAlive(session.GetClock()) ? session.GetClock() : nullptr, "the game clock");
}

// A hold goes back to the clock it was taken from only while that clock lives.
GameClock* QueueLiveClock()
{
    GameSession* session = GameSession::GetCurrent();
    return session != nullptr && VantoEngine::IsAlive(session->GetClock()) ? session->GetClock() : nullptr;
}

bool QueueShown(GameWindowBase* window)
{
    return VantoEngine::IsAlive(window) && window->IsShown();
}

// The scenario event's popup is this game's event window: up, it waits for the player's answer.
bool EventPopupShown()
{
    const ScenarioEventPopupHolder* holder = ScenarioEventPopupHolder::GetCurrent();
    return holder != nullptr && VantoEngine::IsAlive(holder->popup) && holder->popup->IsOpenOrOpening();
}

ModalBackdrop* QueueBackdrop()
{
    PanelManager* panels = PanelManager::GetInstance();
    ModalBackdrop* backdrop = panels != nullptr ? panels->GetModalBackdrop() : nullptr;
    return VantoEngine::IsAlive(backdrop) ? backdrop : nullptr;
}

std::string QueuedWindowName(GameWindowBase* window)
{
    if (!VantoEngine::IsAlive(window))
        return "no window";
    scriptrt::String* name = window->get_gameObject()->get_name();
    return name != nullptr ? scriptrt::StringToUTF8(name) : std::string("a window");
}
} // namespace

void WindowQueue::Awake()
{
    QuickTapGuard::Reset();
    EnsureLines();
}

void WindowQueue::Start()
{
    panelManager = PanelManager::GetInstance();
}

void WindowQueue::EnsureLines()
{
    if (waiting == nullptr)
        waiting = scriptrt::List<GameWindowBase*>::New();
    if (waitingMessages == nullptr)
        waitingMessages = scriptrt::List<PopupMessage*>::New();
}

WindowCloseCallback* WindowQueue::WindowClosedCallback()
{
    if (m_WindowClosed == nullptr)
        m_WindowClosed = static_cast<WindowCloseCallback*>(
            scriptrt::DelegateFromFunction<&WindowQueue::WindowClosed>(WindowCloseCallback::StaticClass(), this));
    return m_WindowClosed;
}

WindowCloseCallback* WindowQueue::MessageClosedCallback()
{
    if (m_MessageClosed == nullptr)
        m_MessageClosed = static_cast<WindowCloseCallback*>(
            scriptrt::DelegateFromFunction<&WindowQueue::MessageClosed>(WindowCloseCallback::StaticClass(), this));
    return m_MessageClosed;
}

void WindowQueue::AddWindow(GameWindowBase* window)
{
    EnsureLines();
    if (isLocked)
    {
        // Dropped, not deferred: a locked window asks to be alone until it closes.
        GameLog::Warning(std::string("WindowQueue: locked, the request to show ") + QueuedWindowName(window) +
                         " is dropped");
        return;
    }
    const bool hasCurrent = HasCurrentWindow();
    if (hasCurrent && VantoEngine::IsAlive(window) && window->GetMayOverlay())
    {
        window->ShowWithCallback(nullptr);
        return;
    }
    if (!hasCurrent)
    {
        waiting->Add(window);
        return;
    }
    const int32_t currentMode = current->GetQueueMode();
    const int32_t newMode = VantoEngine::IsAlive(window) ? window->GetQueueMode() : 0;
    if (newMode == 1)
    {
        waiting->Add(window);
        return;
    }
    if (currentMode == 3)
    {
        if (newMode == 3)
            InsertListItemAt(*waiting, 0, window);
        else
            waiting->Add(window);
        return;
    }
    GameWindowBase* replaced = current;
    if (newMode == 3)
        InsertListItemAt(*waiting, 0, replaced); // comes back right after the interrupting window
    // Its close callback clears the current window at once; the next one shows in the next frame step.
    replaced->Hide();
    InsertListItemAt(*waiting, 0, window);
}

void WindowQueue::AddMessage(PopupMessage* message)
{
    EnsureLines();
    waitingMessages->Add(message);
}

void WindowQueue::CloseWaitingWindows()
{
    EnsureLines();
    while (waiting->Count() > 0)
    {
        GameWindowBase* window = (*waiting)[waiting->Count() - 1];
        waiting->RemoveAt(waiting->Count() - 1);
        if (VantoEngine::IsAlive(window))
            window->Hide();
    }
}

void WindowQueue::DropWaiting()
{
    EnsureLines();
    waiting->Clear();
    waitingMessages->Clear();
    // No window follows to take a kept stop: it goes back as the closed window would have given it.
    if (std::exchange(stopHandedOver, false))
        ReleaseHold(windowHoldsClock, windowHoldsTimeButtons);
}

void WindowQueue::RemoveWaitingWindow(const GameWindowBase* window)
{
    EnsureLines();
    for (int32_t i = waiting->Count(); i-- > 0;)
        if ((*waiting)[i] == window)
            waiting->RemoveAt(i);
    // A stop kept for a request that no longer stands goes back.
    if (stopHandedOver && !NextWindowPauses())
    {
        stopHandedOver = false;
        ReleaseHold(windowHoldsClock, windowHoldsTimeButtons);
    }
}

void WindowQueue::NotifyWindowHidden(GameWindowBase* window)
{
    if (window == current)
        OnWindowClosed();
}

void WindowQueue::OnDestroy()
{
    // Gone with a pausing window or message up, the queue gives the clock and the time bar back.
    ReleaseHold(windowHoldsClock, windowHoldsTimeButtons);
    ReleaseHold(messageHoldsClock, messageHoldsTimeButtons);
}

void WindowQueue::TakeHold(bool& holdsClock, bool& holdsTimeButtons)
{
    if (!holdsClock)
    {
        QueueClock().TakeHold();
        holdsClock = true;
    }
    TimeControlBar::TakeButtonsHold(holdsTimeButtons);
}

void WindowQueue::ReleaseHold(bool& holdsClock, bool& holdsTimeButtons)
{
    if (std::exchange(holdsClock, false))
        if (GameClock* clock = QueueLiveClock())
            clock->GiveHold();
    TimeControlBar::GiveButtonsHold(holdsTimeButtons);
}

bool WindowQueue::NextWindowPauses() const
{
    if (WaitingWindowCount() == 0)
        return false;
    GameWindowBase* next = (*waiting)[0];
    return VantoEngine::IsAlive(next) && next->GetQueueMode() != 0 && next->GetPausesGame();
}

void WindowQueue::ShowNextWindow()
{
    EnsureLines();
    if (waiting->Count() == 0)
        return;
    const bool handedOver = std::exchange(stopHandedOver, false);
    const bool pauses = NextWindowPauses();
    GameWindowBase* window = (*waiting)[0];
    if (VantoEngine::IsAlive(window))
    {
        window->ShowWithCallback(WindowClosedCallback());
        current = window;
        isLocked = window->GetLocksQueue();
        currentOpenedBackdrop = false;
        if (pauses)
        {
            // A hold kept for it from the window before is its own now.
            TakeHold(windowHoldsClock, windowHoldsTimeButtons);
            if (ModalBackdrop* backdrop = QueueBackdrop())
                currentOpenedBackdrop = backdrop->OpenForWindow(window);
        }
    }
    // The line changed since: the kept stop goes back as the closed window would have given it.
    if (handedOver && !pauses)
        ReleaseHold(windowHoldsClock, windowHoldsTimeButtons);
    waiting->RemoveAt(0);
}

void WindowQueue::OnWindowClosed()
{
    if (current == nullptr)
        return;
    // A pausing window next in line keeps the stop (and the time bar's hold) until its own close.
    if (windowHoldsClock && NextWindowPauses())
        stopHandedOver = true;
    else
        ReleaseHold(windowHoldsClock, windowHoldsTimeButtons);
    if (currentOpenedBackdrop)
        if (ModalBackdrop* backdrop = QueueBackdrop())
            backdrop->Close();
    current = nullptr;
    currentOpenedBackdrop = false;
    isLocked = false;
}

void WindowQueue::ShowNextMessage()
{
    EnsureLines();
    if (waitingMessages->Count() == 0)
        return;
    PopupMessage* message = (*waitingMessages)[0];
    if (message == nullptr)
    {
        waitingMessages->RemoveAt(0);
        return;
    }
    message->wasPaused = QueueClock().IsPaused() ? 1 : 0;
    // Taken from the line only once shown: a frame that fails on a missing popup window keeps it waiting.
    Checked::Ref(GetPopupWindow(), "the popup window").Display(message, MessageClosedCallback());
    waitingMessages->RemoveAt(0);
    currentMessage = message;
    if (message->pausesGame != 0)
    {
        TakeHold(messageHoldsClock, messageHoldsTimeButtons);
        if (ModalBackdrop* backdrop = QueueBackdrop())
            backdrop->Open();
    }
}

void WindowQueue::OnMessageClosed()
{
    PopupMessage* message = currentMessage;
    if (message == nullptr)
        return;
    ReleaseHold(messageHoldsClock, messageHoldsTimeButtons);
    if (message->pausesGame != 0)
        if (ModalBackdrop* backdrop = QueueBackdrop())
            backdrop->Close();
    currentMessage = nullptr;
}

bool WindowQueue::IsIdle() const
{
    return currentMessage == nullptr && WaitingMessageCount() == 0;
}

bool WindowQueue::HasMessage(const PopupMessage* message) const
{
    if (message == nullptr)
        return false;
    if (currentMessage == message)
        return true;
    for (int32_t i = 0; i < WaitingMessageCount(); ++i)
        if ((*waitingMessages)[i] == message)
            return true;
    return false;
}

bool WindowQueue::IsNextWindow(GameWindowBase* window) const
{
    return window != nullptr && WaitingWindowCount() > 0 && (*waiting)[0] == window;
}

bool WindowQueue::HasCurrentWindow() const
{
    return VantoEngine::IsAlive(current);
}

bool WindowQueue::HasWindow(const GameWindowBase* window) const
{
    if (window == nullptr)
        return false;
    if (current == window)
        return true;
    for (int32_t i = 0; i < WaitingWindowCount(); ++i)
        if ((*waiting)[i] == window)
            return true;
    return false;
}

bool WindowQueue::IsInterruptShown() const
{
    return HasCurrentWindow() && current->GetQueueMode() == 3;
}

bool WindowQueue::IsFree() const
{
    if (!HasCurrentWindow())
        return true;
    PanelManager* panels = PanelManager::GetInstance();
    return panels != nullptr && current == panels->GetWarRecordWindow() && QueueShown(panels->GetWarSettlementWindow());
}

int32_t WindowQueue::WaitingWindowCount() const
{
    return waiting != nullptr ? waiting->Count() : 0;
}

int32_t WindowQueue::WaitingMessageCount() const
{
    return waitingMessages != nullptr ? waitingMessages->Count() : 0;
}

PopupWindow* WindowQueue::GetPopupWindow()
{
    PanelManager* panels = PanelManager::GetInstance();
    PopupWindow* popup = panels != nullptr ? panels->GetPopupWindow() : nullptr;
    return VantoEngine::IsAlive(popup) ? popup : nullptr;
}

void WindowQueue::Update()
{
    QuickTapGuard::Observe();
    EnsureLines();
    // A current window destroyed without its hide: what its show took (clock, time bar, backdrop) is
    // given back as at a close.
    if (current != nullptr && !VantoEngine::IsAlive(current))
        OnWindowClosed();
    PanelManager* panels = PanelManager::GetInstance();
    bool gaveWay = false;
    if (panels != nullptr && waiting->Count() > 0 && HasCurrentWindow() && current == panels->GetWarWindow())
    {
        GameWindowBase* last = (*waiting)[waiting->Count() - 1];
        if (VantoEngine::IsAlive(last) &&
            (last == panels->GetEventReportWindow() || last == panels->GetEventDetailWindow()))
        {
            // An event report takes the screen from the war window, which comes back after it.
            GameWindowBase* war = current;
            war->Hide();
            ShowNextWindow();
            AddWindow(war);
            gaveWay = true;
        }
    }
    if (!gaveWay)
    {
        if (!HasCurrentWindow() && waiting->Count() > 0)
            ShowNextWindow();
        if (panelManager != nullptr && currentMessage == nullptr && waitingMessages->Count() > 0)
        {
            GameWindowBase* event = panelManager->GetEventWindow();
            if (!VantoEngine::IsAlive(event) || current != event)
                ShowNextMessage();
        }
    }
    // Under the loading screen's full cover the keys reach nothing beneath: a menu opened there could
    // start a second scene load over the one under way.
    const LoadingScreen* loading = LoadingScreen::GetInstance();
    if (loading != nullptr && loading->IsShown() && !loading->IsFading())
        return;
    HandlePauseKey();
    HandleEscapeKey();
    HandleMenuKey();
}

bool WindowQueue::CanTogglePause() const
{
    PanelManager* panels = PanelManager::GetInstance();
    if (panels == nullptr)
        return true;
    return !QueueShown(panels->GetItemWindow()) && !QueueShown(panels->GetGameMenuWindow()) &&
           !QueueShown(panels->GetSaveLoadWindow()) && !QueueShown(panels->GetModalBackdrop());
}

void WindowQueue::HandlePauseKey()
{
    if (!VantoEngine::Input::GetKeyDown(VantoEngine::KeyCode{ScreenKeys::kSpace}))
        return;
    TimeControlBar* bar = TimeControlBar::GetInstance();
    if (bar == nullptr || !VantoEngine::IsAlive(bar->GetPauseToggle()))
        return;
    VantoEngine::UI::Button* first = bar->GetPauseToggle()->GetButton();
    if (!VantoEngine::IsAlive(first) || !first->get_enabled() || !CanTogglePause())
        return;
    GameClock& clock = QueueClock();
    if (clock.IsPaused())
        clock.Resume();
    else
        clock.Pause();
}

void WindowQueue::HandleEscapeKey()
{
    if (!VantoEngine::Input::GetKeyUp(VantoEngine::KeyCode{ScreenKeys::kEscape}))
        return;
    PopupWindow* popup = GetPopupWindow();
    if (popup != nullptr && popup->IsShown())
    {
        if (!popup->IsChoiceShown() && !popup->IsEscapeLocked())
            popup->ChooseFirst();
        return;
    }
    // The game menu stands outside the line, over whatever window is current: Escape takes the top
    // thing first, the options over the menu, then the menu, and never the window beneath with them.
    PanelManager* panels = PanelManager::GetInstance();
    GameWindowBase* menu = panels != nullptr ? panels->GetGameMenuWindow() : nullptr;
    if (QueueShown(menu))
    {
        GameWindowBase* top = QueueShown(panels->GetOptionsWindow()) ? panels->GetOptionsWindow() : menu;
        if (top->GetClosesOnEscape())
            top->Hide();
        return;
    }
    // Else the top-most open window of any kind, through its own close (its pausing rule with it); one
    // that must be answered stays.
    GameWindowBase* top = panels != nullptr ? panels->TopOpenWindow() : nullptr;
    if (top == nullptr && HasCurrentWindow())
        top = current;
    if (top != nullptr && top->GetClosesOnEscape())
        top->Hide();
}

void WindowQueue::HandleMenuKey()
{
    if (!VantoEngine::Input::GetKeyDown(VantoEngine::KeyCode{ScreenKeys::kF1}))
        return;
    PanelManager* panels = PanelManager::GetInstance();
    GameWindowBase* menu = panels != nullptr ? panels->GetGameMenuWindow() : nullptr;
    if (!VantoEngine::IsAlive(menu))
        return;
    if (menu->IsShown())
    {
        if (!QueueShown(panels->GetOptionsWindow()))
            menu->Hide();
        return;
    }
    if (!QueueShown(panels->GetEventWindow()) && !EventPopupShown() && !QueueShown(panels->GetPopupWindow()) &&
        !QueueShown(panels->GetWarNoticeWindow()))
        menu->Show();
}

SCRIPTRT_CLASS(WindowQueue, "Game.dll", "Game", "WindowQueue", VantoEngine::NovaBehaviour)
{
    c.AddField("scrollSensitivity", &WindowQueue::scrollSensitivity);
    c.AddMethod<&WindowQueue::Awake>("Awake");
    c.AddMethod<&WindowQueue::Start>("Start");
    c.AddMethod<&WindowQueue::Update>("Update");
    c.AddMethod<&WindowQueue::OnDestroy>("OnDestroy");
}
} // namespace Game
