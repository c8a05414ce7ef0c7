#pragma once

#include <cstdint>

struct ScriptingMethod;
namespace scriptrt
{
struct Class;
}

// What the player runtime asks of the immediate-mode GUI module; the module implements it and
// publishes it through SetIIMGUI.
class IIMGUI
{
public:
    virtual ~IIMGUI() = default;
    // The managed GUIStyle class, whose fields serialize with the style's stored layout; null when the
    // module has none.
    virtual scriptrt::Class* GetGUIStyleClass() { return nullptr; }
    // Calls a behaviour's OnGUI for the GUI state of `stateIndex` between the GUI's begin and end
    // calls; true when the state's current event was used. `guiRecord` is the behaviour's GUI data.
    virtual bool DispatchOnGUI(int32_t stateIndex, void* guiRecord, int32_t firstValue, int32_t secondValue,
                               const ScriptingMethod* onGUI, const void* callInfo, int32_t instanceID) = 0;
};
