#pragma once

// The one line of modal windows and the one line of popup messages on the main canvas: a window is
// shown when the screen is free (or replaces or interrupts the current one, by its queue mode), a
// message is shown when none is up, and while a pausing window or message is up the clock stands
// still (one of its holds taken for each), the time bar's buttons are off and (for messages and the three windows that
// ask for it) the backdrop dims the screen. A pausing window that closes with another pausing window next in line
// leaves the clock stopped for it, so that no frame of play runs between the two. Its frame step also
// answers Space (pause), Escape and F1 (game menu). Main thread only.

#include <cstdint>

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace Game
{
class GameWindowBase;
class PanelManager;
class PopupMessage;
class PopupWindow;
class WindowCloseCallback;

class WindowQueue : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(WindowQueue)
public:
    // Scene data.
    float scrollSensitivity = 20.0f;
    // State.
    scriptrt::List<GameWindowBase*>* waiting = nullptr;
    GameWindowBase* current = nullptr;
    scriptrt::List<PopupMessage*>* waitingMessages = nullptr;
    PopupMessage* currentMessage = nullptr;
    PanelManager* panelManager = nullptr;
    bool isLocked = false;
    // Whether showing the current window opened the backdrop (only three windows do), so that its
    // close closes exactly what it opened.
    bool currentOpenedBackdrop = false;
    // The current window's and the current message's holds on the clock and on the time bar's buttons
    // (when they pause): each gives its hold back on close, so that the clock runs again once the last
    // of every window holding it closes, and stays paused when it was paused before the first.
    bool windowHoldsClock = false;
    bool messageHoldsClock = false;
    bool windowHoldsTimeButtons = false;
    bool messageHoldsTimeButtons = false;
    // A closed window's stop kept for the pausing window next in line, so that no frame of play runs
    // between the two: that window's close gives it back.
    bool stopHandedOver = false;

    // Engine messages.
    void Awake();
    void Start();
    void Update();
    void OnDestroy();

    void AddWindow(GameWindowBase* window);
    void AddMessage(PopupMessage* message);
    void CloseWaitingWindows();
    // Both lines emptied with nothing of them shown: what waited belongs to a game that is gone.
    void DropWaiting();
    // Takes the window's waiting places out of the line unshown (a request that no longer stands).
    void RemoveWaitingWindow(const GameWindowBase* window);
    // The current window leaves the line when it is the one hidden.
    void NotifyWindowHidden(GameWindowBase* window);
    void OnWindowClosed();
    void OnMessageClosed();
    void ShowNextWindow();
    void ShowNextMessage();

    bool IsIdle() const;
    bool IsNextWindow(GameWindowBase* window) const;
    bool HasCurrentWindow() const;
    // Whether the window is current or waits its turn.
    bool HasWindow(const GameWindowBase* window) const;
    bool HasCurrentMessage() const { return currentMessage != nullptr; }
    // Whether the message is shown or still waits its turn.
    bool HasMessage(const PopupMessage* message) const;
    bool IsInterruptShown() const;
    bool IsFree() const;
    bool CanTogglePause() const;
    GameWindowBase* GetCurrentWindow() const { return current; }
    void SetCurrentWindow(GameWindowBase* window) { current = window; }
    PopupMessage* GetCurrentMessage() const { return currentMessage; }
    void SetCurrentMessage(PopupMessage* message) { currentMessage = message; }
    bool IsLocked() const { return isLocked; }
    void SetLocked(bool value) { isLocked = value; }
    int32_t WaitingWindowCount() const;
    int32_t WaitingMessageCount() const;
    float ScrollSensitivity() const { return scrollSensitivity; }

    static PopupWindow* GetPopupWindow();

    void HandlePauseKey();
    void HandleEscapeKey();
    void HandleMenuKey();

private:
    void EnsureLines();
    // At most one hold each, taken and given back once.
    void TakeHold(bool& holdsClock, bool& holdsTimeButtons);
    void ReleaseHold(bool& holdsClock, bool& holdsTimeButtons);
    bool NextWindowPauses() const;
    WindowCloseCallback* WindowClosedCallback();
    WindowCloseCallback* MessageClosedCallback();
    static void WindowClosed(WindowQueue* queue) { queue->OnWindowClosed(); }
    static void MessageClosed(WindowQueue* queue) { queue->OnMessageClosed(); }

    WindowCloseCallback* m_WindowClosed = nullptr;
    WindowCloseCallback* m_MessageClosed = nullptr;
};
} // namespace Game
