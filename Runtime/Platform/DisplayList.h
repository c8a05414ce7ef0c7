#pragma once

#include <cstddef>

// The scripts' list of displays ("VantoEngine.Display"), which the engine drives: it hands the
// scripts the native pointers of the connected displays whenever the set changes, and the frame after
// it tells the list's subscribers. Main thread only. Both calls do nothing while no engine assembly
// is loaded or it lacks the method; a managed exception is logged and goes no further.

// The static "RecreateDisplayList" with one argument: an IntPtr array of the pointers, in order.
void RecreateScriptDisplayList(void* const* nativeDisplays, size_t count);
// The static "FireDisplaysUpdated", without arguments.
void FireScriptDisplaysUpdated();
