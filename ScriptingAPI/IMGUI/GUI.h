#pragma once

// The leaf members of VantoEngine.GUI and GUIUtility that styles, skins, sliders and the text editor
// stand on: the current skin, the shared slider state, the hot and keyboard controls, the clipboard
// and the per-control state objects.

#include <cstdint>

#include "ScriptingAPI/IMGUI/GUISkin.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace VantoEngine
{
class GUI final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(GUI)
public:
    static GUISkin* get_skin();
    static void set_skin(GUISkin* value);
    // A null or destroyed skin selects the engine's default one.
    static void DoSetSkin(GUISkin* newSkin);
    static void set_changed(bool value);
    static bool get_usePageScrollbars();
    static int32_t get_scrollTroughSide() { return s_ScrollTroughSide; }
    static void set_scrollTroughSide(int32_t value) { s_ScrollTroughSide = value; }
    static scriptrt::DateTime get_nextScrollStepTime();
    static void set_nextScrollStepTime(scriptrt::DateTime value);
    static void InternalRepaintEditorWindow();

    // Fields the class registers.
    static GUISkin* s_Skin;
    static int32_t s_ScrollTroughSide;
    static scriptrt::DateTime s_NextScrollStepTime;
    static bool s_NextScrollStepTimeSet;
};

class GUIUtility final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(GUIUtility)
public:
    // ArgumentException outside a GUI pass.
    static void CheckInGUIPass();
    static int32_t get_hotControl();
    static void set_hotControl(int32_t value);
    static int32_t get_keyboardControl();
    static scriptrt::String* get_systemCopyBuffer();
    static void set_systemCopyBuffer(scriptrt::String* value);
    static GUISkin* GetDefaultSkin();
    static scriptrt::ManagedObject* GetStateObject(scriptrt::ManagedObject* type, int32_t controlID);

    static int32_t s_SkinMode;
};

// The per-control state objects, by control id; never cleared.
class GUIControlStates final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(GUIControlStates)
public:
    // The object kept for `controlID` when its exact class is `type`'s; otherwise a new one replaces it.
    static scriptrt::ManagedObject* GetStateObject(scriptrt::ManagedObject* type, int32_t controlID);

    // Fields the class registers.
    static scriptrt::Dictionary<int32_t, scriptrt::ManagedObject*>* s_StateCache;
};
} // namespace VantoEngine
