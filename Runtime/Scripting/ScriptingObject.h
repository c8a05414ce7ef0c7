#pragma once

// The handle types through which the engine reaches the managed runtime, the managed objects that
// stand for engine objects, and the garbage-collector handles that keep managed objects alive from
// engine memory. Every handle is a plain reference owned by the runtime: copying one keeps nothing
// alive.

#include <cstddef>
#include <cstdint>

namespace scriptrt
{
class ManagedObject;
class Array;
class String;
struct Class;
struct Domain;
struct Field;
struct Image;
struct Method;
struct Type;
} // namespace scriptrt

class Object;

using ScriptingObject = scriptrt::ManagedObject; // any managed object, boxed values included
using ScriptingArray = scriptrt::Array;
using ScriptingString = scriptrt::String;
using ScriptingClass = scriptrt::Class;
using ScriptingField = scriptrt::Field;
using ScriptingType = scriptrt::Type;
using ScriptingImage = scriptrt::Image;

// A method with the instance flag that lookups filtering on static/instance fill in (0 otherwise).
struct ScriptingMethod
{
    const scriptrt::Method* method = nullptr;
    uint8_t isInstance = 0;

    bool IsNull() const { return method == nullptr; }
};

// Managed objects of engine classes (derived from VantoEngine.Object) keep the engine object they
// stand for right after the 16-byte header; null when there is none or it was destroyed. The
// scripting API's VantoEngine.Object asserts that its field lies here.
constexpr size_t kScriptingNativePointerOffset = 16;

// Null for null. The object must be of an engine class.
inline Object* ScriptingObjectToNativePtr(const ScriptingObject* object)
{
    if (object == nullptr)
        return nullptr;
    return *reinterpret_cast<Object* const*>(reinterpret_cast<const uint8_t*>(object) + kScriptingNativePointerOffset);
}
// The object must not be null and must be of an engine class.
inline void SetScriptingObjectNativePtr(ScriptingObject* object, Object* native)
{
    *reinterpret_cast<Object**>(reinterpret_cast<uint8_t*>(object) + kScriptingNativePointerOffset) = native;
}
// 0 for null and for an object without engine object.
int32_t ScriptingObjectToInstanceID(const ScriptingObject* object);

// A strong handle that keeps a managed object alive while the engine holds it; safe from any thread.
using ScriptingGCHandle = int32_t;
constexpr ScriptingGCHandle kScriptingGCHandleNone = -1;

// -1 for null.
ScriptingGCHandle ScriptingGCHandleNew(ScriptingObject* object);
// -1 is ignored.
void ScriptingGCHandleFree(ScriptingGCHandle handle);
// Null for -1 and for freed handles.
ScriptingObject* ScriptingGCHandleGetTarget(ScriptingGCHandle handle);

// ---- Objects ----------------------------------------------------------------------------------------
ScriptingClass* ScriptingObjectGetClass(const ScriptingObject* object);
// No constructor runs; null when the runtime raised during the allocation (abstract class, out of memory).
ScriptingObject* CreateScriptingObject(ScriptingClass* klass);
// Runs the default constructor; its exception comes back through `exception`.
ScriptingObject* CreateScriptingObjectWithConstructor(ScriptingClass* klass, ScriptingObject** exception);
// Runs the default constructor; an exception is logged and the object is still returned.
ScriptingObject* InstantiateScriptingObject(ScriptingClass* klass);
void ScriptingObjectInit(ScriptingObject* object);
void ScriptingObjectInitWithException(ScriptingObject* object, ScriptingObject** exception);
void ScriptingObjectInitLogException(ScriptingObject* object);
void* ScriptingObjectUnbox(ScriptingObject* boxed);
ScriptingObject* ScriptingValueBox(ScriptingClass* klass, const void* value);

// ---- Binding managed objects to engine objects --------------------------------------------------------
// Under the object registry lock: when `native` already caches a managed object that one is kept and
// returned; otherwise `object` is bound to `native` and returned.
ScriptingObject* ConnectScriptingWrapper(ScriptingObject* object, Object* native);
// Allocates an object of `klass` (no constructor) and binds it.
ScriptingObject* CreateScriptingWrapper(ScriptingClass* klass, Object* native);
// Allocates, binds, then runs the default constructor.
ScriptingObject* CreateScriptingObjectForNative(ScriptingClass* klass, Object* native, ScriptingObject** exception);
// The managed object of an engine object, made on first request from the class that stands for its
// type (or its nearest base type that has one). Null for null, for a behaviour whose script class is
// missing, and for types without a managed class.
ScriptingObject* GetOrCreateScriptingWrapper(Object* native);
// 0 gives null; otherwise the object is resolved (loaded if needed) and wrapped.
ScriptingObject* InstanceIDToScriptingObject(int32_t instanceID);
// `record` is a native structure whose first word is a ScriptingGCHandle. A live target is returned;
// otherwise a new object of `klass` is made, held by a new handle stored in the record, and given
// the record as its native pointer. Null record gives null.
ScriptingObject* GetOrCreateTrackedWrapper(void* record, ScriptingClass* klass);

// ---- Collector ------------------------------------------------------------------------------------------
// One small increment of collection (the engine's memory clean-up asks for it); main thread.
void ScriptingGCCollectALittle();
// The finalisers of the objects the collector has found unreachable, which stay (with all they reach)
// until run: the frame's memory maintenance runs them, where a runtime with a finaliser thread would
// have run them meanwhile. Main thread; gives how many ran.
size_t ScriptingRunPendingFinalizers();
// The reachability pass of unused-asset collection: objects of `filter` (or derived) reachable from
// the roots given and from static fields are reported once each, in batches.
struct ScriptingLivenessState;
using ScriptingLivenessCallback = void (*)(ScriptingObject** objects, size_t count, void* userData);
using ScriptingWorldHook = void (*)();
ScriptingLivenessState* ScriptingLivenessBegin(ScriptingClass* filter, size_t capacity,
                                               ScriptingLivenessCallback callback, void* userData,
                                               ScriptingWorldHook stopWorld, ScriptingWorldHook startWorld);
void ScriptingLivenessFromRoot(ScriptingObject* root, ScriptingLivenessState* state);
void ScriptingLivenessFromStatics(ScriptingLivenessState* state);
void ScriptingLivenessEnd(ScriptingLivenessState* state);
