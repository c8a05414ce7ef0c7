#pragma once

// What the scripting GUI's natives share: the GUI state they act on and the style behind a raw address.

#include <cstdint>

#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyle.h"

// The state of the display being processed. Without GUI states (the module is not running) raises
// System.InvalidOperationException "The immediate-mode GUI is not running.".
GUIDisplayState& RequireCurrentGUIDisplayState();
// The state of one display: the same exception without GUI states, argument-out-of-range for a display
// outside 0 to 7.
GUIDisplayState& RequireGUIDisplayState(int32_t display);
// A style's native record passed as an address; a null address raises System.NullReferenceException
// "GetRef", as a null pointer-wrapper self does.
GUIStyle& RequireGUIStyleAddress(void* address);
