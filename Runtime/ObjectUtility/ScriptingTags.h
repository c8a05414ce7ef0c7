#pragma once

#include <cstdint>

#include "Runtime/Scripting/ScriptingStrings.h"

// The tag number of a tag name given by script, for tag comparisons. A null name raises
// System.NullReferenceException "Tag: tag name is null."; a name the tag manager does not define
// raises VantoEngine.VantoException "Tag: <name> is not defined.".
int32_t ScriptingStringToTag(ICallString name);
