#pragma once

#include <cstdint>

#include "Runtime/Core/Interfaces/GUIControlIds.h"

class NovaBehaviour;
struct ScriptingMethod;
template <class T> class ListNode;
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
    // calls, with the behaviour's control identifiers, its layout type (`firstValue`) and the skin mode
    // (`secondValue`); true when the state's current event was used.
    virtual bool DispatchOnGUI(int32_t stateIndex, ControlIdList& controlIds, int32_t firstValue, int32_t secondValue,
                               const ScriptingMethod* onGUI, const void* callInfo, int32_t instanceID) = 0;
    // The mask of displays whose GUI the class's OnGUI draws; 1 (the first display) when the class
    // names none.
    virtual int32_t GetGUITargetDisplays(scriptrt::Class* /*klass*/, const ScriptingMethod& /*onGUI*/) { return 1; }
    // Appends the behaviour's GUI node at the tail of the list the GUI walks, moving it when it is
    // linked elsewhere; the behaviour unlinks it.
    virtual void AddGUIBehaviour(ListNode<NovaBehaviour>& /*node*/) {}
    // A behaviour the GUI called is being destroyed: what the GUI keeps for it on the scripting side goes.
    virtual void ReleaseGUIBehaviour(int32_t /*instanceID*/) {}
};
