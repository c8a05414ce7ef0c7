#pragma once

// The four states shared by the kit's animated windows and the game's dialogs: a panel object whose kit
// tween opens and closes its owner, and the states 0 hidden, 1 opening, 2 open, 3 closing. The panel
// tween's finished notification calls OnTweenFinished (scene data). What an owner adds (titles, answers,
// callbacks) stays in the owner. The HUD's plain action panels use it as it is: their content's widgets
// each fade with a tween of their own, Open only from hidden and Close only from open (a close while
// the panel still opens is ignored). Main thread only.

#include <cstdint>

#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace VantoEngine
{
class GameObject;
} // namespace VantoEngine

namespace WidgetKit
{
class KitTween;
} // namespace WidgetKit

namespace Game
{
class TweenedPanel : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(TweenedPanel)
public:
    static constexpr int32_t kHidden = 0;
    static constexpr int32_t kOpening = 1;
    static constexpr int32_t kOpen = 2;
    static constexpr int32_t kClosing = 3;

    // Scene data.
    VantoEngine::GameObject* panel = nullptr;
    WidgetKit::KitTween* panelTween = nullptr;
    scriptrt::List<WidgetKit::KitTween*>* widgetTweens = nullptr; // the content's widgets (up to six)
    // State.
    int32_t state = kHidden;
    bool clockWasPaused = false;

    int32_t GetState() const { return state; }
    bool IsOpenOrOpening() const { return state == kOpening || state == kOpen; }
    bool WasClockPaused() const { return clockWasPaused; }
    // Closing becomes hidden (object and panel off), opening becomes open (then OnOpened).
    virtual void OnTweenFinished();

    // Only while hidden: the object and the content on, every tween forwards, state opening.
    void Open();
    // Only while open: every tween backwards, state closing.
    void Close();
    // Hidden at once, the content off.
    void HideNow();
    bool IsOpen() const { return state == kOpen; }
    bool IsClosed() const { return state == kHidden; }

protected:
    // The object and the panel on, the tween forwards, state opening.
    void BeginOpening(bool clockPaused);
    // Only while opening or open: the tween backwards, state closing; false otherwise.
    bool BeginClosing();
    virtual void OnOpened() {}

private:
    void PlayTweens(bool forward);
};
} // namespace Game
