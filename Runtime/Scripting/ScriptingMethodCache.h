#pragma once

// Instance methods found by name (bases searched), remembered per class so that message sending and
// animation events look a name up once. Misses are remembered too. Main thread.

#include "Runtime/Scripting/ScriptingObject.h"

// The same result as ScriptingClassFindMethod with kScriptingMethodInstanceOnly; null for a null class.
ScriptingMethod FindMethodCached(const ScriptingClass* klass, const char* name);
// Forgets every entry (the classes may be about to go).
void ClearScriptingMethodCache();
// Engine start and shut-down: the cache is emptied whenever a single-scene load has unloaded the
// previous scene, so that the names the old scene's scripts asked for do not pile up.
void InitializeScriptingMethodCache();
void CleanupScriptingMethodCache();
// Entries held, for tests.
size_t GetScriptingMethodCacheSize();
