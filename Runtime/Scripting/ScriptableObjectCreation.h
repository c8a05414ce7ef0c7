#pragma once

#include "Runtime/Scripting/ScriptingObject.h"

// Scriptable objects: script instances held by a native behaviour that sits on no game object.
// Each one made here is reset and awoken as an object created from code. Main thread only.

// A new scriptable object of the type's class, awoken when asked; null for a null type.
ScriptingObject* CreateScriptableObjectFromType(ScriptingObject* systemType, bool awake);
// A new scriptable object of the script of that class name; null, after logging why, when there is
// no such script, its class is missing or it is not a scriptable-object script.
ScriptingObject* CreateScriptableObjectByName(const char* className);
// A managed scriptable object made with `new` gets its native object, with a warning that
// CreateInstance is the way to make one; nothing for one that already has its native object.
void ScriptableObjectCreatedWithNew(ScriptingObject* instance);
