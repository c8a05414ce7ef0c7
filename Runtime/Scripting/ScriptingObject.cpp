#include "Runtime/Scripting/ScriptingObject.h"

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Init/RuntimeStatic.h"
#include "Runtime/Core/Threads/Mutex.h"

namespace
{
// Slots of freed handles are reused; a free slot holds null.
struct GCHandleTable
{
    Mutex mutex;
    dynamic_array<ScriptingObject*> targets{kMemDefault};
    dynamic_array<ScriptingGCHandle> freeSlots{kMemDefault};
};

RuntimeStatic<GCHandleTable> s_GCHandleTable("Scripting", "GCHandleTable", kRuntimeStaticCreateAtInit, 0, kMemDefault);

GCHandleTable& GetGCHandleTable()
{
    return *s_GCHandleTable.Get();
}
} // namespace

ScriptingGCHandle ScriptingGCHandleNew(ScriptingObject* object)
{
    if (object == nullptr)
        return kScriptingGCHandleNone;
    GCHandleTable& table = GetGCHandleTable();
    Mutex::AutoLock lock(table.mutex);
    if (!table.freeSlots.empty())
    {
        const ScriptingGCHandle handle = table.freeSlots.back();
        table.freeSlots.pop_back();
        table.targets[handle] = object;
        return handle;
    }
    table.targets.push_back(object);
    return static_cast<ScriptingGCHandle>(table.targets.size() - 1);
}

void ScriptingGCHandleFree(ScriptingGCHandle handle)
{
    if (handle == kScriptingGCHandleNone)
        return;
    GCHandleTable& table = GetGCHandleTable();
    Mutex::AutoLock lock(table.mutex);
    if (handle < 0 || static_cast<size_t>(handle) >= table.targets.size() || table.targets[handle] == nullptr)
        return;
    table.targets[handle] = nullptr;
    table.freeSlots.push_back(handle);
}

ScriptingObject* ScriptingGCHandleGetTarget(ScriptingGCHandle handle)
{
    GCHandleTable& table = GetGCHandleTable();
    Mutex::AutoLock lock(table.mutex);
    if (handle < 0 || static_cast<size_t>(handle) >= table.targets.size())
        return nullptr;
    return table.targets[handle];
}

void ScriptingWrapperSetNativePointer(ScriptingObject* wrapper, Object* native)
{
    if (wrapper != nullptr)
        wrapper->cachedPtr = native;
}
