#include "Runtime/Scripting/ScriptingArrays.h"

#include "Shims/ScriptRuntime/ScriptRuntime.h"

static_assert(scriptrt::Array::kArrayDataOffset == kScriptingArrayHeaderSize);
static_assert(scriptrt::ObjectAccess::kArrayLengthOffset == kScriptingArrayLengthOffset);

ScriptingArray* CreateScriptingArray(ScriptingClass* elementClass, size_t, size_t length)
{
    return scriptrt::ArrayNew(elementClass, length);
}
