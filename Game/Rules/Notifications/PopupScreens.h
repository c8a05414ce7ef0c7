#pragma once

// What the hint pool and the notification actions ask of the popup window: a message shown at once,
// and a question with yes and no on which the screen later calls the asker's NotificationAction::Answer.
// The screens set the hooks they have; a hook left unset is skipped, so headless a message is shown to
// nobody and a question is never answered (neither answer's callback runs).

#include <cstdint>

#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
class NotificationAction;

struct PopupScreens
{
    // Title and message (null when there is none to show).
    void (*showMessage)(scriptrt::String* title, scriptrt::String* message) = nullptr;
    // Title, message, the popup's value and its choice flag; `asker` receives the answer.
    void (*showChoice)(scriptrt::String* title, scriptrt::String* message, int32_t value, bool choice,
                       NotificationAction* asker) = nullptr;

    // The hooks the screens fill.
    static PopupScreens Hooks;
};
} // namespace Game
