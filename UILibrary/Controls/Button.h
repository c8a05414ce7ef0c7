#pragma once

// VantoEngine.UI.Button: the push button. A left click or a submit fires its click event; a submit also
// shows the pressed look for one fade duration of unscaled time (so it ends while the game is paused)
// and then re-applies the current state. Main thread only.

#include "ScriptingAPI/Events/CallbackEvent.h"
#include "Shims/ScriptRuntime/Coroutine.h"
#include "UILibrary/Controls/Selectable.h"

namespace VantoEngine::UI
{
class ButtonClickedEvent final : public CallbackEvent<>
{
    SCRIPTRT_MANAGED_CLASS(ButtonClickedEvent)
public:
    static ButtonClickedEvent* New() { return NewCallbackEvent<ButtonClickedEvent>(); }
};

class Button : public Selectable
{
    SCRIPTRT_MANAGED_CLASS(Button)
public:
    void Construct();

    ButtonClickedEvent* get_onClick() { return m_OnClick; }
    void set_onClick(ButtonClickedEvent* value) { m_OnClick = value; }
    virtual void OnPointerClick(PointerEventData* eventData);
    virtual void OnSubmit(EventDataBase* eventData);

    ButtonClickedEvent* m_OnClick = nullptr;

private:
    void Press();
    // Holds the pressed look until the fade duration of unscaled time has passed.
    static scriptrt::Enumerator SubmitFeedback(Button* button);
};
} // namespace VantoEngine::UI
