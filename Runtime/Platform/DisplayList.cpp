#include "Runtime/Platform/DisplayList.h"

#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingArrays.h"
#include "Runtime/Scripting/ScriptingAssemblies.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace
{
// Null until the engine assembly is loaded: looking the table up earlier would report every name of
// it as missing.
const CommonScriptingClasses* DisplayListCommonClasses()
{
    if (!scriptrt::IsInitialized() || GetEngineScriptingImage() == nullptr)
        return nullptr;
    return GetCommonScriptingClasses();
}
} // namespace

void RecreateScriptDisplayList(void* const* nativeDisplays, size_t count)
{
    const CommonScriptingClasses* common = DisplayListCommonClasses();
    if (common == nullptr || common->displayRecreateDisplayList.IsNull())
        return;
    // The main screen is always connected; an empty list would leave the scripts without a main display.
    if (count == 0)
        return;
    ScriptingArray* pointers = CreateScriptingArray(scriptrt::ClassFor<scriptrt::IntPtr>(), sizeof(void*), count);
    if (pointers == nullptr)
        return;
    for (size_t i = 0; i < count; ++i)
        *static_cast<void**>(GetScriptingArrayElementPtr(pointers, i, sizeof(void*))) = nativeDisplays[i];
    ScriptingInvocation invocation(common->displayRecreateDisplayList);
    invocation.arguments.AddArray(pointers);
    ScriptingObject* exception = nullptr;
    invocation.Invoke(&exception);
}

void FireScriptDisplaysUpdated()
{
    const CommonScriptingClasses* common = DisplayListCommonClasses();
    if (common == nullptr || common->displayFireDisplaysUpdated.IsNull())
        return;
    ScriptingInvocation invocation(common->displayFireDisplaysUpdated);
    ScriptingObject* exception = nullptr;
    invocation.Invoke(&exception);
}
