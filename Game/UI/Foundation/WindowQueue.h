#pragma once

// The one line of modal windows on the main canvas, in its first form: windows handed to it wait in
// order, one is current, and a hidden current window leaves the line; its scroll sensitivity is the
// one every window's scroll views take. Main thread only.

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace Game
{
class GameWindowBase;

class WindowQueue : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(WindowQueue)
public:
    // Scene data.
    float scrollSensitivity = 20.0f;
    // State.
    scriptrt::List<GameWindowBase*>* waiting = nullptr;
    GameWindowBase* current = nullptr;

    void Awake();

    void AddWindow(GameWindowBase* window);
    // The current window leaves the line when it is the one hidden.
    void NotifyWindowHidden(GameWindowBase* window);
    bool HasCurrentWindow() const;
    GameWindowBase* GetCurrentWindow() const { return current; }
    void SetCurrentWindow(GameWindowBase* window) { current = window; }
    float ScrollSensitivity() const { return scrollSensitivity; }
};
} // namespace Game
