#pragma once

// The base of the kit's animated windows, in the form the screens of this subsystem call: a panel
// object (with a box collider) whose kit tween opens and closes the window, a title label, and the
// states 0 hidden, 1 opening, 2 open, 3 closing. The panel tween's finished notification calls
// OnTweenFinished (scene data). Main thread only.

#include <cstdint>

#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "Shims/ScriptRuntime/Delegates.h"

namespace VantoEngine
{
class GameObject;
} // namespace VantoEngine

namespace WidgetKit
{
class KitLabel;
class KitTween;
} // namespace WidgetKit

namespace Game
{
class WindowCloseCallback;

class TweenedWindow : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(TweenedWindow)
public:
    static constexpr int32_t kHidden = 0;
    static constexpr int32_t kOpening = 1;
    static constexpr int32_t kOpen = 2;
    static constexpr int32_t kClosing = 3;

    // Scene data.
    int32_t windowKind = 1;
    bool kindFlag = true; // set by construction; read by the windows of the module panels
    VantoEngine::GameObject* panel = nullptr;
    WidgetKit::KitTween* panelTween = nullptr;
    WidgetKit::KitLabel* titleLabel = nullptr;
    // State.
    int32_t state = kHidden;
    bool clockWasPaused = false;
    WindowCloseCallback* closeCallback = nullptr;
    WindowCloseCallback* openedCallback = nullptr;

    // Engine messages (overrides call the base first).
    void AwakeMessage() { Awake(); }
    virtual void Awake();

    int32_t GetState() const { return state; }
    bool IsOpenOrOpening() const { return state == kOpening || state == kOpen; }
    // Hidden or closing: empty title and no callbacks; opening or open: closes instead.
    virtual void ResetContent();
    virtual void Show();
    void ShowWithTitle(scriptrt::String* title);
    // Closing becomes hidden (object and panel off), opening becomes open (the opened callback).
    virtual void OnTweenFinished();
    // Opening or open: the tween backwards, state closing, the close callback once.
    virtual void Close();
};
} // namespace Game
