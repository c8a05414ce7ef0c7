#pragma once

#include "Runtime/Scripting/NativeBindings.h"

class BuiltinResourceManager;

// VantoEngine.Resources::GetBuiltinResource(System.Type,System.String) against a given manager: an
// empty path raises System.ArgumentException "Invalid path"; otherwise the managed object of the
// built-in resource when its managed class derives from the requested type, else null.
ScriptingObject* GetBuiltinResourceForScripting(BuiltinResourceManager& manager, ScriptingObject* systemType,
                                                ICallString path);

// Whether a resources-table path lies in the folder a LoadAll query names: the query's bytes (ASCII
// letters folded) begin the path, and the path ends there or continues with "/" (or the query ends
// with "/"). The empty query matches every path.
bool ResourcePathMatchesFolder(const char* entry, size_t entryLength, const char* query, size_t queryLength);
