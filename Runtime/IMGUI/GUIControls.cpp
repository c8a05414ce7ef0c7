// The two controls the scripting side draws natively, and the native style behind a scripting one.

#include "Runtime/IMGUI/GUIContent.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Input/InputEvent.h"
#include "Runtime/Scripting/Serialization/ManagedFieldOperations.h"

namespace
{
constexpr uint16_t kGUIButtonKeyCharacter = 32; // space
constexpr int32_t kGUIButtonFocusType = 0;
} // namespace

// Draws on repaint and does nothing on other events. The tooltip needs the mouse inside both the
// label and the visible part of the clip stack, so a label scrolled partly out of view gives none
// over its hidden part.
void DoLabel(GUIDisplayState& state, const Rectf& rect, const GUIContentData& content, const GUIStyle& style)
{
    if (state.event->type != kGUIEventRepaint)
        return;
    style.Draw(state, rect, content, false, false, false, false);
    const Vector2f& mouse = state.event->mousePosition;
    if (content.tooltip.GetLength() > 0 && rect.Contains(mouse) && state.clipStack.GetVisibleRect().Contains(mouse))
        state.SetMouseTooltip(&content.tooltip);
}

bool DoButton(GUIDisplayState& state, const Rectf& rect, const GUIContentData& content, const GUIStyle& style)
{
    // Taken on every event, before the type is looked at, so the controls that follow get the same
    // identifiers in each pass.
    const int32_t id = state.GetControlID(kGUIButtonHint, kGUIButtonFocusType, &rect);
    InputEvent& event = *state.event;
    // A reference: writing it changes the shared state. The press stores the identifier there and
    // the release looks for it.
    int32_t& hot = state.shared->hotControl;
    switch (state.GetTypeForControl(event, id))
    {
    case kGUIEventMouseDown:
        if (rect.Contains(event.mousePosition))
        {
            hot = id;
            event.type = kGUIEventUsed;
        }
        return false;
    case kGUIEventMouseUp:
        // A release counts for the button that took the press and for no other.
        if (hot != id)
            return false;
        hot = 0;
        event.type = kGUIEventUsed;
        // Let go outside, the button still gives up the hot control and uses the event, but
        // reports no click.
        if (!rect.Contains(event.mousePosition))
            return false;
        state.changed = 1;
        return true;
    case kGUIEventMouseDrag:
        if (hot == id)
            event.type = kGUIEventUsed;
        return false;
    case kGUIEventKeyDown:
        // Space presses the button while it holds the keyboard focus.
        if (event.character != kGUIButtonKeyCharacter || id != state.keyboardControl)
            return false;
        event.type = kGUIEventUsed;
        state.changed = 1;
        return true;
    case kGUIEventRepaint:
        style.DrawControl(state, rect, content, id, false);
        return false;
    default:
        return false;
    }
}

GUIStyle* GetGUIStyleFromScripting(ScriptingObject* style)
{
    // The scripting style's native record is always one the module made.
    return static_cast<GUIStyle*>(GetWrappedNative<SerializedGUIStyle>(style));
}
