#pragma once

#include <cstdint>

class Object;

// The scripting-side wrapper of an engine object, as far as the engine reaches into it: the
// pointer back to the native object, cleared when the native object lets go of the wrapper.
struct ScriptingObject
{
    Object* cachedPtr = nullptr;
};

// A strong handle that keeps a scripting object alive while the engine holds it.
using ScriptingGCHandle = int32_t;
constexpr ScriptingGCHandle kScriptingGCHandleNone = -1;

// -1 for null.
ScriptingGCHandle ScriptingGCHandleNew(ScriptingObject* object);
// -1 is ignored.
void ScriptingGCHandleFree(ScriptingGCHandle handle);
// Null for -1 and for freed handles.
ScriptingObject* ScriptingGCHandleGetTarget(ScriptingGCHandle handle);

void ScriptingWrapperSetNativePointer(ScriptingObject* wrapper, Object* native);
