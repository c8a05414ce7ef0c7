/*
 * Forwards the engine's calls to the managed runtime and ties managed objects to the engine
 * objects they stand for. Such a tie has two halves, the native pointer inside the managed object
 * and the managed object cached on the native one, and ConnectScriptingWrapper sets both under the
 * registry mutex. Requests by object or by instance ID end there when no wrapper exists yet.
 * Tracked wrappers serve plain native records instead and are found again through a collector
 * handle kept in the record.
 */
#include "Runtime/Scripting/ScriptingObject.h"

#include <cstring>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Scripting/ScriptingAssemblies.h"
#include "Runtime/Scripting/ScriptingExceptionLog.h"
#include "Runtime/Scripting/ScriptingStrings.h"
#include "Runtime/Serialize/PPtr.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

// Accessors reach the native pointer by raw offset, so a header of another size would make them
// read and write the wrong bytes; this stops the build instead.
static_assert(sizeof(scriptrt::ManagedObject) == kScriptingNativePointerOffset,
              "the native pointer of engine classes follows the 16-byte header");

int32_t ScriptingObjectToInstanceID(const ScriptingObject* object)
{
    const Object* native = ScriptingObjectToNativePtr(object);
    return native != nullptr ? native->GetInstanceID() : 0;
}

// Runtime handles count from 1 (0 is none); engine handles from 0 (-1 is none).
ScriptingGCHandle ScriptingGCHandleNew(ScriptingObject* object)
{
    if (object == nullptr)
        return kScriptingGCHandleNone;
    // Runtime handle 1 becomes engine handle 0, and the runtime's 0 becomes -1, which is
    // kScriptingGCHandleNone.
    return static_cast<ScriptingGCHandle>(scriptrt::GCHandleNew(object)) - 1;
}

void ScriptingGCHandleFree(ScriptingGCHandle handle)
{
    // Every negative value counts as no handle, not just -1.
    if (handle < 0)
        return;
    scriptrt::GCHandleFree(static_cast<uint32_t>(handle) + 1);
}

ScriptingObject* ScriptingGCHandleGetTarget(ScriptingGCHandle handle)
{
    if (handle < 0)
        return nullptr;
    return scriptrt::GCHandleGetTarget(static_cast<uint32_t>(handle) + 1);
}

ScriptingClass* ScriptingObjectGetClass(const ScriptingObject* object)
{
    return scriptrt::ObjectGetClass(object);
}

ScriptingObject* CreateScriptingObject(ScriptingClass* klass)
{
    return scriptrt::ObjectNew(klass);
}

ScriptingObject* CreateScriptingObjectWithConstructor(ScriptingClass* klass, ScriptingObject** exception)
{
    ScriptingObject* object = scriptrt::ObjectNew(klass);
    // The object is returned even when its constructor raised, so callers have to look at the
    // exception as well as the result.
    if (object != nullptr)
        scriptrt::ObjectInit(object, exception);
    return object;
}

ScriptingObject* InstantiateScriptingObject(ScriptingClass* klass)
{
    ScriptingObject* exception = nullptr;
    ScriptingObject* object = CreateScriptingObjectWithConstructor(klass, &exception);
    LogScriptingException(exception, 0);
    return object;
}

void ScriptingObjectInit(ScriptingObject* object)
{
    // Passes no place for an exception, so the caller gets no word of one; the two variants below
    // hand it back or log it.
    scriptrt::ObjectInit(object, nullptr);
}

void ScriptingObjectInitWithException(ScriptingObject* object, ScriptingObject** exception)
{
    scriptrt::ObjectInit(object, exception);
}

void ScriptingObjectInitLogException(ScriptingObject* object)
{
    ScriptingObject* exception = nullptr;
    scriptrt::ObjectInit(object, &exception);
    LogScriptingException(exception, 0);
}

void* ScriptingObjectUnbox(ScriptingObject* boxed)
{
    return scriptrt::ObjectUnbox(boxed);
}

ScriptingObject* ScriptingValueBox(ScriptingClass* klass, const void* value)
{
    return scriptrt::ValueBox(klass, value);
}

ScriptingObject* ConnectScriptingWrapper(ScriptingObject* object, Object* native)
{
    // The lock spans the check and both writes, so two threads cannot each bind a wrapper of their
    // own to the same native object. The one that comes second gets the first one's wrapper, and
    // its own object stays unbound.
    Mutex::AutoLock lock(GetObjectRegistry().GetMutex());
    if (ScriptingObject* existing = native->GetCachedScriptingObject())
        return existing;
    SetScriptingObjectNativePtr(object, native);
    native->SetCachedScriptingObject(object);
    return object;
}

ScriptingObject* CreateScriptingWrapper(ScriptingClass* klass, Object* native)
{
    ScriptingObject* object = scriptrt::ObjectNew(klass);
    if (object == nullptr)
        return nullptr;
    // The result may be a different object from the one just allocated, if another thread bound
    // its own in the meantime. Callers must use the returned one.
    return ConnectScriptingWrapper(object, native);
}

ScriptingObject* CreateScriptingObjectForNative(ScriptingClass* klass, Object* native, ScriptingObject** exception)
{
    // Bound before the constructor runs, so that constructor code can already reach the engine
    // object.
    ScriptingObject* object = CreateScriptingWrapper(klass, native);
    if (object != nullptr)
        scriptrt::ObjectInit(object, exception);
    return object;
}

ScriptingObject* GetOrCreateScriptingWrapper(Object* native)
{
    if (native == nullptr)
        return nullptr;
    // The usual path once a wrapper exists: nothing is allocated and no lock is taken here.
    if (ScriptingObject* existing = native->GetCachedScriptingObject())
        return existing;
    const TypeRecord* type = native->GetType();
    // A behaviour whose script class could not be found has no managed side.
    if (type == &TypeOf::NovaBehaviour)
        return nullptr;
    ScriptingClass* klass = nullptr;
    // Climbs from the object's own type to the nearest base that has a managed class. It stops
    // short of Object, so a type with no match below that gets null rather than a wrapper of the
    // root class.
    for (; type != nullptr && type != &TypeOf::Object && klass == nullptr; type = type->base)
        klass = GetScriptingClassForNativeType(*type);
    if (klass == nullptr)
        return nullptr;
    return CreateScriptingWrapper(klass, native);
}

ScriptingObject* InstanceIDToScriptingObject(int32_t instanceID)
{
    if (instanceID == 0)
        return nullptr;
    return GetOrCreateScriptingWrapper(ResolvePPtr(instanceID));
}

ScriptingObject* GetOrCreateTrackedWrapper(void* record, ScriptingClass* klass)
{
    if (record == nullptr)
        return nullptr;
    // The record must hold kScriptingGCHandleNone before its first use. A zero-filled record will
    // not do, because 0 is a valid engine handle.
    ScriptingGCHandle& handle = *static_cast<ScriptingGCHandle*>(record);
    if (handle != kScriptingGCHandleNone)
    {
        if (ScriptingObject* alive = ScriptingGCHandleGetTarget(handle))
            return alive;
        // The old handle is given back before its value is overwritten; otherwise nothing could
        // free it any more.
        ScriptingGCHandleFree(handle);
        handle = kScriptingGCHandleNone;
    }
    ScriptingObject* object = scriptrt::ObjectNew(klass);
    if (object == nullptr)
        return nullptr;
    // The handle is strong, so the wrapper stays alive until whoever owns the record frees the
    // handle.
    handle = ScriptingGCHandleNew(object);
    // Copies the address of the record, not its contents, into the wrapper's native pointer slot.
    std::memcpy(reinterpret_cast<uint8_t*>(object) + kScriptingNativePointerOffset, &record, sizeof(record));
    return object;
}

void ScriptingGCCollectALittle()
{
    scriptrt::CollectALittle();
}

size_t ScriptingRunPendingFinalizers()
{
    return scriptrt::RunPendingFinalizers();
}

// The layer's state is the runtime's own.
struct ScriptingLivenessState
{
};

// The casts here and in the three functions below only change the pointer's type; the state
// belongs to the runtime and is not read here. A pass begins here, is fed roots and statics, and
// is closed with ScriptingLivenessEnd.
ScriptingLivenessState* ScriptingLivenessBegin(ScriptingClass* filter, size_t capacity,
                                               ScriptingLivenessCallback callback, void* userData,
                                               ScriptingWorldHook stopWorld, ScriptingWorldHook startWorld)
{
    return reinterpret_cast<ScriptingLivenessState*>(
        scriptrt::LivenessBegin(filter, capacity, callback, userData, stopWorld, startWorld));
}

void ScriptingLivenessFromRoot(ScriptingObject* root, ScriptingLivenessState* state)
{
    scriptrt::LivenessFromRoot(root, reinterpret_cast<scriptrt::LivenessState*>(state));
}

void ScriptingLivenessFromStatics(ScriptingLivenessState* state)
{
    scriptrt::LivenessFromStatics(reinterpret_cast<scriptrt::LivenessState*>(state));
}

void ScriptingLivenessEnd(ScriptingLivenessState* state)
{
    scriptrt::LivenessEnd(reinterpret_cast<scriptrt::LivenessState*>(state));
}
