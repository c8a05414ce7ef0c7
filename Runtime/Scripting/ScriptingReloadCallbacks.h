#pragma once

// Functions that rebuild lookups of managed classes around managed-domain loads: the after-load
// list runs once the assemblies are loaded, the before-unload list before they would go. At most 64
// functions each; main thread.

using ScriptingReloadCallback = void (*)();

// Appends each function to its list (null is skipped); a function already in its list is not added again.
void RegisterScriptingReloadCallbacks(ScriptingReloadCallback afterLoad, ScriptingReloadCallback beforeUnload);
void UnregisterScriptingReloadCallbacks(ScriptingReloadCallback afterLoad, ScriptingReloadCallback beforeUnload);
// Run by the scripting manager around loads.
void InvokeScriptingAfterLoadCallbacks();
void InvokeScriptingBeforeUnloadCallbacks();
