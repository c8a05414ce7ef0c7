#include "Runtime/Scripting/ScriptingArrays.h"

#include "Runtime/Core/Assert.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

static_assert(scriptrt::Array::kArrayDataOffset == kScriptingArrayHeaderSize);
static_assert(scriptrt::ObjectAccess::kArrayLengthOffset == kScriptingArrayLengthOffset);

ScriptingArray* CreateScriptingArray(ScriptingClass* elementClass, size_t elementSize, size_t length)
{
    // An element class of another size makes every write past the first elements land outside the array.
    VANTO_ASSERT(elementClass == nullptr || elementSize == scriptrt::ClassArrayElementSize(elementClass));
    return scriptrt::ArrayNew(elementClass, length);
}
