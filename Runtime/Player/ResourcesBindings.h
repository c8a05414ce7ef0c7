#pragma once

#include "Runtime/Scripting/NativeBindings.h"

class BuiltinResourceManager;

// VantoEngine.Resources::GetBuiltinResource(System.Type,System.String) against a given manager: an
// empty path raises System.ArgumentException "Invalid path"; otherwise the managed object of the
// built-in resource when its managed class derives from the requested type, else null.
ScriptingObject* GetBuiltinResourceForScripting(BuiltinResourceManager& manager, ScriptingObject* systemType,
                                                ICallString path);
