// The natives of the scripting API's VantoEngine.GUIUtility and GUISettings: control identifiers, hot and
// keyboard controls and the GUI depth of the display being processed, the default skin, and the GUI copy
// buffer, one process-wide text that is not the desktop's clipboard.

#include "Runtime/IMGUI/GUIBindingSupport.h"
#include "Runtime/IMGUI/GUIDefaultSkin.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Scripting/NativeBindings.h"

namespace
{
EngineString& GUICopyBuffer()
{
    static EngineString s_Buffer;
    return s_Buffer;
}

float GUIUtility_Internal_GetPixelsPerPoint()
{
    return RequireCurrentGUIDisplayState().pixelsPerPoint;
}

int32_t GUIUtility_GetControlID(int32_t hint, int32_t focusType)
{
    return RequireCurrentGUIDisplayState().GetControlID(hint, focusType, nullptr);
}

int32_t GUIUtility_INTERNAL_CALL_Internal_GetNextControlID2(int32_t hint, int32_t focusType, const Rectf* rect)
{
    const Rectf position = *rect;
    return RequireCurrentGUIDisplayState().GetControlID(hint, focusType, &position);
}

int32_t GUIUtility_Internal_GetHotControl()
{
    return RequireCurrentGUIDisplayState().shared->hotControl;
}

void GUIUtility_Internal_SetHotControl(int32_t control)
{
    RequireCurrentGUIDisplayState().shared->hotControl = control;
}

int32_t GUIUtility_get_keyboardControl()
{
    return RequireCurrentGUIDisplayState().keyboardControl;
}

ScriptingString* GUIUtility_get_systemCopyBuffer()
{
    const EngineString copy = GUICopyBuffer();
    return ScriptingStringNew(copy);
}

void GUIUtility_set_systemCopyBuffer(ICallString text)
{
    GUICopyBuffer() = text.ToUTF8();
}

ScriptingObject* GUIUtility_Internal_GetDefaultSkin(int32_t)
{
    return GetOrCreateScriptingWrapper(GetDefaultGUISkin());
}

void GUIUtility_Internal_ExitGUI() {}

int32_t GUIUtility_Internal_GetGUIDepth()
{
    return RequireCurrentGUIDisplayState().depth;
}

// The cursor blinks at the same speed whatever the desktop's settings say.
float GUISettings_Internal_GetCursorFlashSpeed()
{
    return 2.0f;
}

const InternalCallEntry kGUIUtilityCalls[] = {
    {"Internal_GetPixelsPerPoint", reinterpret_cast<const void*>(&GUIUtility_Internal_GetPixelsPerPoint)},
    {"GetControlID", reinterpret_cast<const void*>(&GUIUtility_GetControlID)},
    {"INTERNAL_CALL_Internal_GetNextControlID2",
     reinterpret_cast<const void*>(&GUIUtility_INTERNAL_CALL_Internal_GetNextControlID2)},
    {"Internal_GetHotControl", reinterpret_cast<const void*>(&GUIUtility_Internal_GetHotControl)},
    {"Internal_SetHotControl", reinterpret_cast<const void*>(&GUIUtility_Internal_SetHotControl)},
    {"get_keyboardControl", reinterpret_cast<const void*>(&GUIUtility_get_keyboardControl)},
    {"get_systemCopyBuffer", reinterpret_cast<const void*>(&GUIUtility_get_systemCopyBuffer)},
    {"set_systemCopyBuffer", reinterpret_cast<const void*>(&GUIUtility_set_systemCopyBuffer)},
    {"Internal_GetDefaultSkin", reinterpret_cast<const void*>(&GUIUtility_Internal_GetDefaultSkin)},
    {"Internal_ExitGUI", reinterpret_cast<const void*>(&GUIUtility_Internal_ExitGUI)},
    {"Internal_GetGUIDepth", reinterpret_cast<const void*>(&GUIUtility_Internal_GetGUIDepth)},
};
const InternalCallRegistrar s_GUIUtilityCalls("VantoEngine.GUIUtility", kGUIUtilityCalls);

const InternalCallEntry kGUISettingsCalls[] = {
    {"Internal_GetCursorFlashSpeed", reinterpret_cast<const void*>(&GUISettings_Internal_GetCursorFlashSpeed)},
};
const InternalCallRegistrar s_GUISettingsCalls("VantoEngine.GUISettings", kGUISettingsCalls);
} // namespace
