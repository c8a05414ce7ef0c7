#pragma once

// VantoEngine.GUIUtility: the frame of one GUI pass as the engine runs it (begin, end, end after an
// exception), control ids, the hot and keyboard controls, the clipboard, the default skin and the
// per-control state objects. GUIExitException abandons the rest of a pass; GUITargetAttribute tells
// the engine which displays a GUI method draws on.

#include <cstdint>

#include "ScriptingAPI/IMGUI/GUISkin.h"
#include "ScriptingAPI/Math/Rect.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace VantoEngine
{
// The engine numbers these; passed through as integers.
enum class FocusType : int32_t
{
    Native = 0,
    Keyboard = 1,
    Passive = 2,
};

// Thrown by GUI code to abandon the rest of a pass; this API only recognises it.
class GUIExitException final : public scriptrt::Exception
{
    SCRIPTRT_MANAGED_CLASS(GUIExitException)
public:
    static GUIExitException* New();
};

class GUITargetAttribute final : public scriptrt::Attribute
{
    SCRIPTRT_MANAGED_CLASS(GUITargetAttribute)
public:
    static GUITargetAttribute* New(int32_t displayMask);
    void Construct(int32_t mask) { displayMask = mask; }

    // Called by the engine with a behaviour's class (a System.Type) and the name of its GUI method:
    // the display mask of the first GUITargetAttribute on that method, inherited ones included; -1 when
    // the class has no such instance method or the method has no such attribute.
    static int32_t GetGUITargetAttrValue(scriptrt::ManagedObject* klass, scriptrt::String* methodName);

    int32_t displayMask = 0;
};

class GUIUtility final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(GUIUtility)
public:
    // ---- Called by the engine around each behaviour's GUI method, for one event ----
    static void BeginGUI(int32_t skinMode, int32_t instanceID, int32_t useGUILayout);
    // Lays out (layout event only: 1 the behaviour's tree, 2 the whole screen), reselects the
    // behaviour's cache and clears the temporary contents; tells the engine the pass is over in every
    // case, then raises again what the block raised.
    static void EndGUI(int32_t layoutType);
    // True (and the pass ended) when `exception` is the GUI-exit exception, possibly wrapped.
    static bool EndGUIFromException(scriptrt::ManagedObject* exception);
    // Unwraps exact target-invocation exceptions only; a subclass of either type does not count.
    static bool IsGUIExit(scriptrt::ManagedObject* exception);

    // ArgumentException outside a GUI pass.
    static void CheckInGUIPass();
    static float get_pixelsPerPoint();
    static int32_t GetControlID(int32_t hint, FocusType focusType);
    static int32_t GetControlID(int32_t hint, FocusType focusType, Rect rect);
    static int32_t get_hotControl();
    static void set_hotControl(int32_t value);
    static int32_t get_keyboardControl();
    static scriptrt::String* get_systemCopyBuffer();
    static void set_systemCopyBuffer(scriptrt::String* value);
    static GUISkin* GetDefaultSkin();
    static scriptrt::ManagedObject* GetStateObject(scriptrt::ManagedObject* type, int32_t controlID);
    static void set_exitingGUI(bool value) { s_ExitingGUI = value; }
    static void Internal_ExitGUI();
    static int32_t Internal_GetGUIDepth();

    // The type of Event.current; NullReferenceException when no event is current. Not a member of the
    // managed class: the C++ callers' shorthand.
    static int32_t CurrentEventType();

    // Fields the class registers; they keep the values of the last BeginGUI.
    static int32_t s_SkinMode;
    static int32_t s_PassInstanceID;
    static bool s_ExitingGUI;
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

SCRIPTRT_ENUM_CLASS_OF(VantoEngine::FocusType)
