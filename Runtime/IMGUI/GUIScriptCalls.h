#pragma once

// The engine's calls into the scripting GUI, each through the method the immediate-mode GUI's scripting-class
// table found. A missing method (the table logged it) is skipped as if it had returned nothing. The calls of a
// GUI pass hand their exception back to the caller, which decides whether it ends the pass; the others log it.
// Main thread only.

#include <cstdint>

#include "Runtime/Scripting/ScriptingObject.h"

// "Event.Internal_MakeMasterEventCurrent": the scripting side's master event becomes the display's current
// event (its native record the display state's).
void MakeGUIMasterEventCurrent(int32_t display);
// "GUIUtility.BeginGUI" (skin mode, behaviour, layout type) and "GUIUtility.EndGUI" (layout type); null or the
// exception raised.
ScriptingObject* CallGUIUtilityBeginGUI(int32_t skinMode, int32_t instanceID, int32_t layoutType);
ScriptingObject* CallGUIUtilityEndGUI(int32_t layoutType);
// After a GUI function raised: "GUIUtility.EndGUIFromException" ends the pass; true when the exception was
// the GUI's own exit signal. A raising or missing method answers false.
bool CallGUIUtilityEndGUIFromException(ScriptingObject* exception);
// "GUI.CallWindowDelegate" with the window's function, identifier, skin, size and style; null or the exception.
ScriptingObject* CallGUIWindowDelegate(ScriptingObject* function, int32_t id, ScriptingObject* skin, bool forceRect,
                                       float width, float height, ScriptingObject* style);
// "GUITargetAttribute.GetGUITargetAttrValue" for the class's OnGUI: the displays it draws on as a bit mask; 1
// without the method or the class, and when the call raises or answers -1.
int32_t GetGUITargetDisplayMask(ScriptingClass* klass);
// "SendMouseEvents.SetMouseMoved": a GUI used the mouse, which the scene's mouse events then ignore.
void CallSendMouseEventsSetMouseMoved();
// "GUILayoutUtility.RemoveCache": the behaviour's layout cache goes.
void RemoveGUILayoutCache(int32_t instanceID);
