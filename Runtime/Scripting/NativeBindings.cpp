/*
 * Natives queue themselves per class in an intrusive list while static objects are constructed,
 * and scripting start-up later walks that list in sorted order and hands each "Class::Method" name
 * to the runtime. The list head is constant-initialised, so registrars in any translation unit can
 * link in whatever order their constructors run. The rest are small helpers that natives call: raw
 * access to a wrapper's pointer field and the main-thread check.
 */
#include "Runtime/Scripting/NativeBindings.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Threads/ThreadId.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace
{
// Registrars link themselves in during static initialisation, so the list needs no allocation.
InternalCallRegistrar* s_FirstRegistrar = nullptr;

constexpr size_t kNameCapacity = 512;
} // namespace

void RegisterInternalCall(const char* name, const void* function)
{
    scriptrt::AddInternalCall(name, const_cast<void*>(function));
}

InternalCallRegistrar::InternalCallRegistrar(const char* className, const InternalCallEntry* entries, size_t count)
    : m_ClassName(className), m_Entries(entries), m_Count(count), m_Next(s_FirstRegistrar)
{
    s_FirstRegistrar = this;
}

void ForEachQueuedInternalCall(InternalCallVisitor visit, void* userData)
{
    // Sorting works on a copy of the pointers, so the list itself stays linked newest first.
    // Because the sort is stable, registrars with equal class names keep that order.
    dynamic_array<const InternalCallRegistrar*> classes(kMemDefault);
    for (const InternalCallRegistrar* registrar = s_FirstRegistrar; registrar != nullptr; registrar = registrar->m_Next)
        classes.push_back(registrar);
    // '/' sorts before every letter and digit, so a nested class follows its outer class directly.
    std::stable_sort(classes.begin(), classes.end(),
                     [](const InternalCallRegistrar* a, const InternalCallRegistrar* b)
                     { return strcasecmp(a->m_ClassName, b->m_ClassName) < 0; });
    // One buffer serves every visit: a visitor that wants to keep a name must copy it. It holds
    // 511 characters and the terminator, and snprintf cuts anything longer.
    char name[kNameCapacity];
    for (const InternalCallRegistrar* registrar : classes)
    {
        for (size_t i = 0; i < registrar->m_Count; ++i)
        {
            const InternalCallEntry& entry = registrar->m_Entries[i];
            std::snprintf(name, sizeof(name), "%s::%s", registrar->m_ClassName, entry.methodName);
            visit(name, entry.function, userData);
        }
    }
}

void RegisterAllInternalCalls()
{
    ForEachQueuedInternalCall(
        [](const char* name, const void* function, void*) { RegisterInternalCall(name, function); }, nullptr);
}

void* GetScriptingWrapperPointer(const ScriptingObject* self)
{
    void* structure;
    // Copying bytes needs no typed field at this offset. Self is not checked here;
    // RequireNativeStructure tests it for null first.
    std::memcpy(&structure, reinterpret_cast<const uint8_t*>(self) + kScriptingNativePointerOffset, sizeof(structure));
    return structure;
}

void SetScriptingWrapperPointer(ScriptingObject* self, void* structure)
{
    std::memcpy(reinterpret_cast<uint8_t*>(self) + kScriptingNativePointerOffset, &structure, sizeof(structure));
}

void EnsureRunningOnMainThread()
{
    if (!CurrentThread::IsMainThread())
        RaiseVantoException("EnsureRunningOnMainThread can only be called from the main thread");
}
