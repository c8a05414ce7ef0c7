// The natives of the scripting API's VantoEngine.GUI and GUILayoutUtility, on the GUI state of the display
// being processed.

#include "Runtime/IMGUI/GUIBindingSupport.h"
#include "Runtime/IMGUI/GUIClipDrawing.h"
#include "Runtime/IMGUI/GUIContent.h"
#include "Runtime/IMGUI/GUIWindows.h"
#include "Runtime/Scripting/NativeBindings.h"
#include "Runtime/Shaders/Material.h"

namespace
{
// The colour travels through a pointer in both directions, and belongs to the display being
// processed, so another display keeps its own.
void GUI_INTERNAL_get_color(ColorRGBAf* colour)
{
    *colour = RequireCurrentGUIDisplayState().color;
}

void GUI_INTERNAL_set_color(const ColorRGBAf* colour)
{
    RequireCurrentGUIDisplayState().color = *colour;
}

void GUI_set_changed(bool changed)
{
    // The state holds the flag as a number, so it is written as exactly 0 or 1; enabled is stored
    // the same way.
    RequireCurrentGUIDisplayState().changed = changed ? 1 : 0;
}

bool GUI_get_enabled()
{
    return RequireCurrentGUIDisplayState().enabled != 0;
}

void GUI_set_enabled(bool enabled)
{
    RequireCurrentGUIDisplayState().enabled = enabled ? 1 : 0;
}

void GUI_INTERNAL_CALL_DoLabel(const Rectf* rect, ScriptingObject* content, void* style)
{
    const Rectf position = *rect;
    // Resolved before the GUI state, so a null style raises its own exception even when the GUI is
    // not running.
    const GUIStyle& look = RequireGUIStyleAddress(style);
    // C++ leaves the order of the argument calls open, so neither the state lookup nor the content
    // conversion may rely on the other having run.
    DoLabel(RequireCurrentGUIDisplayState(), position, GetTempGUIContent(content), look);
}

bool GUI_INTERNAL_CALL_DoButton(const Rectf* rect, ScriptingObject* content, void* style)
{
    // The rectangle is copied first, so the drawing code works on a local value and not through
    // the caller's pointer.
    const Rectf position = *rect;
    const GUIStyle& look = RequireGUIStyleAddress(style);
    // The same steps as for a label, but the result of DoButton goes back to the script.
    return DoButton(RequireCurrentGUIDisplayState(), position, GetTempGUIContent(content), look);
}

ScriptingObject* GUI_get_blendMaterial()
{
    // The native material is handed out through its script wrapper, which is created if it has
    // none yet.
    return GetOrCreateScriptingWrapper(GetGUIClipMaterial());
}

ScriptingObject* GUI_get_blitMaterial()
{
    return GetOrCreateScriptingWrapper(GetGUIBlitMaterial());
}

bool GUI_get_usePageScrollbars()
{
    // A constant answer, which needs no GUI state and so cannot raise.
    return true;
}

// Does nothing, but stays in the table below so that the script call finds a native.
void GUI_InternalRepaintEditorWindow() {}

void GUILayoutUtility_INTERNAL_CALL_Internal_GetWindowRect(int32_t id, Rectf* rect)
{
    *rect = GetWindowRect(id);
}

void GUILayoutUtility_INTERNAL_CALL_Internal_MoveWindow(int32_t id, const Rectf* rect)
{
    // Copied before the call, so MoveWindow gets a value of its own.
    const Rectf position = *rect;
    MoveWindow(id, position);
}

// Each name is bound to a bare address without its signature, so a mismatch with the script
// declaration shows only at run time.
const InternalCallEntry kGUICalls[] = {
    {"INTERNAL_get_color", reinterpret_cast<const void*>(&GUI_INTERNAL_get_color)},
    {"INTERNAL_set_color", reinterpret_cast<const void*>(&GUI_INTERNAL_set_color)},
    {"set_changed", reinterpret_cast<const void*>(&GUI_set_changed)},
    {"get_enabled", reinterpret_cast<const void*>(&GUI_get_enabled)},
    {"set_enabled", reinterpret_cast<const void*>(&GUI_set_enabled)},
    {"INTERNAL_CALL_DoLabel", reinterpret_cast<const void*>(&GUI_INTERNAL_CALL_DoLabel)},
    {"get_blendMaterial", reinterpret_cast<const void*>(&GUI_get_blendMaterial)},
    {"get_blitMaterial", reinterpret_cast<const void*>(&GUI_get_blitMaterial)},
    {"INTERNAL_CALL_DoButton", reinterpret_cast<const void*>(&GUI_INTERNAL_CALL_DoButton)},
    {"get_usePageScrollbars", reinterpret_cast<const void*>(&GUI_get_usePageScrollbars)},
    {"InternalRepaintEditorWindow", reinterpret_cast<const void*>(&GUI_InternalRepaintEditorWindow)},
};
const InternalCallRegistrar s_GUICalls("VantoEngine.GUI", kGUICalls);

// A table of its own, since a registrar takes one class name for all its entries.
const InternalCallEntry kGUILayoutUtilityCalls[] = {
    {"INTERNAL_CALL_Internal_GetWindowRect",
     reinterpret_cast<const void*>(&GUILayoutUtility_INTERNAL_CALL_Internal_GetWindowRect)},
    {"INTERNAL_CALL_Internal_MoveWindow",
     reinterpret_cast<const void*>(&GUILayoutUtility_INTERNAL_CALL_Internal_MoveWindow)},
};
const InternalCallRegistrar s_GUILayoutUtilityCalls("VantoEngine.GUILayoutUtility", kGUILayoutUtilityCalls);
} // namespace
