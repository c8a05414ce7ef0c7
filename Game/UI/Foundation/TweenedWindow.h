#pragma once

// The base of the kit's animated windows, in the form the screens call: the four states of a tweened
// panel (with a box collider), a title label, and a callback at opening's end and one at closing.
// Main thread only.

#include <cstdint>

#include "Game/UI/Foundation/TweenedPanel.h"
#include "Shims/ScriptRuntime/Delegates.h"

namespace WidgetKit
{
class KitLabel;
} // namespace WidgetKit

namespace Game
{
class WindowCloseCallback;

class TweenedWindow : public TweenedPanel
{
    SCRIPTRT_MANAGED_CLASS(TweenedWindow)
public:
    // Scene data.
    int32_t windowKind = 1;
    bool kindFlag = true; // set by construction; read by the windows of the module panels
    WidgetKit::KitLabel* titleLabel = nullptr;
    // State.
    WindowCloseCallback* closeCallback = nullptr;
    WindowCloseCallback* openedCallback = nullptr;

    // Engine messages (overrides call the base first).
    void AwakeMessage() { Awake(); }
    virtual void Awake();

    // Hidden or closing: empty title and no callbacks; opening or open: closes instead.
    virtual void ResetContent();
    virtual void Show();
    void ShowWithTitle(scriptrt::String* title);
    // Opening or open: the tween backwards, state closing, the close callback once.
    virtual void Close();

protected:
    // The opened callback, once.
    void OnOpened() override;
};
} // namespace Game
