#pragma once

// What a native binding of the scripting API includes: registration of natives under their
// scripting-API names and the helpers of the calling conventions.
//
// Registration name: "Namespace.Class::Method" (a nested class as "Namespace.Outer/Inner"), no
// parameter list. The runtime resolves a method's signature name ("...::Method(System.Int32)") by
// the full text first, then by the text before '('. Registering a name again replaces its native.
//
// Conventions every native follows:
// - Instance methods take the self object first. Engine-class self: RequireNativeObject<T>, which
//   raises an empty System.NullReferenceException for a null or destroyed self. Pointer-wrapper self
//   (a managed object holding a native structure that is not an engine object):
//   RequireNativeStructure<T>, which raises System.NullReferenceException "GetRef".
// - Engine objects as arguments: ScriptingObjectToNativePtr (null and destroyed become null),
//   ScriptingObjectToInstanceID (persistent references) or RequireNativeObject (must exist). Other
//   required references: RaiseIfNull.
// - Engine objects as results: GetOrCreateScriptingWrapper, InstanceIDToScriptingObject or
//   GetOrCreateTrackedWrapper.
// - Strings: take ICallString (a null string reads as empty through ToUTF8); return
//   ScriptingStringNewLen or CreateScriptingStringFromCString.
// - Arrays: GetScriptingArrayLength and the element helpers of ScriptingArrays.h, in place;
//   results through CreateScriptingArray.
// - Structures arrive by pointer and are copied once at entry; structure results are written whole
//   through a trailing out pointer ("INTERNAL_get_", "INTERNAL_CALL_").
// - Exceptions only through ScriptingExceptions.h; they unwind the native's frame, so temporaries
//   are released by their destructors.
// - Reports instead of raises: ReportLogMessage with an empty file name and the self's instance ID.

#include <cstddef>
#include <cstdint>

#include "Runtime/Objects/Object.h"
#include "Runtime/Scripting/ScriptingArrays.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/Scripting/ScriptingObject.h"
#include "Runtime/Scripting/ScriptingStrings.h"

// Hands the pair to the runtime's name table at once.
void RegisterInternalCall(const char* name, const void* function);

// One entry of a class's natives, in the class's declaration order.
struct InternalCallEntry
{
    const char* methodName; // "get_position", "INTERNAL_CALL_Foo"
    const void* function;
};

// A static object per bound class: queues the class's natives for RegisterAllInternalCalls.
//   static const InternalCallEntry kTransformCalls[] = {{"INTERNAL_get_position", (const void*)&Foo}, ...};
//   static const InternalCallRegistrar s_TransformCalls("VantoEngine.Transform", kTransformCalls);
// The class name and the entries must outlive the program (string literals, static arrays).
class InternalCallRegistrar
{
public:
    InternalCallRegistrar(const char* className, const InternalCallEntry* entries, size_t count);
    template <size_t N>
    InternalCallRegistrar(const char* className, const InternalCallEntry (&entries)[N])
        : InternalCallRegistrar(className, entries, N)
    {
    }
    InternalCallRegistrar(const InternalCallRegistrar&) = delete;
    InternalCallRegistrar& operator=(const InternalCallRegistrar&) = delete;

private:
    friend void ForEachQueuedInternalCall(void (*)(const char*, const void*, void*), void*);
    const char* m_ClassName;
    const InternalCallEntry* m_Entries;
    size_t m_Count;
    InternalCallRegistrar* m_Next;
};

// Registers every queued class's natives as "Class::Method": classes in case-insensitive order of
// their full names (a nested class right after its outer class), methods in declaration order.
// Runs once at scripting start-up, before the runtime runs managed code; calling it again registers
// the same functions again.
void RegisterAllInternalCalls();
// Visits the queued natives with their registration names in that order.
using InternalCallVisitor = void (*)(const char* name, const void* function, void* userData);
void ForEachQueuedInternalCall(InternalCallVisitor visit, void* userData);

// C3: the engine object of an engine-class self. Null self or a self without engine object (never
// made, or destroyed) raises System.NullReferenceException with an empty message.
template <class T> T* RequireNativeObject(const ScriptingObject* self)
{
    Object* native = ScriptingObjectToNativePtr(self);
    if (native == nullptr)
        RaiseNullReferenceException(self);
    return static_cast<T*>(native);
}

// An engine object as an optional argument of type `type`: null, destroyed or of another class read as none.
template <class T> T* NativeArgumentOfType(const ScriptingObject* object, const TypeRecord* type)
{
    Object* native = ScriptingObjectToNativePtr(object);
    return native != nullptr && native->IsDerivedFrom(type) ? static_cast<T*>(native) : nullptr;
}

// The pointer field of a pointer-wrapper class (right after the header).
void* GetScriptingWrapperPointer(const ScriptingObject* self);
void SetScriptingWrapperPointer(ScriptingObject* self, void* structure);

// C4: the native structure of a pointer-wrapper self, whose pointer field lies right after the
// header. Null self or a null pointer raises System.NullReferenceException "GetRef".
template <class T> T* RequireNativeStructure(const ScriptingObject* self)
{
    T* structure = self != nullptr ? static_cast<T*>(GetScriptingWrapperPointer(self)) : nullptr;
    if (structure == nullptr)
        RaiseNullException("GetRef");
    return structure;
}

// Raises the engine exception "EnsureRunningOnMainThread can only be called from the main thread"
// off the main thread.
void EnsureRunningOnMainThread();

// C12, "GetComponentFastPath": the caller passes the address one pointer past its result cell.
inline void StoreFastPathResult(void* cellEnd, ScriptingObject* result)
{
    reinterpret_cast<ScriptingObject**>(cellEnd)[-1] = result;
}
