#pragma once

// The per-class record of a managed script class: which of the engine's callbacks and messages the
// class implements (signatures checked once, at build), its script type, execution order and
// animation flags. One cache per class, shared by every script asset and behaviour of that class
// through a reference count; the scripting manager's map holds one reference while anyone uses it.

#include <atomic>
#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Scripting/ScriptTypes.h"
#include "Runtime/Scripting/ScriptingObject.h"
#include "Runtime/Scripting/Serialization/TransferCommands.h"

class Object;
class ScriptingManager;

// Built-in method slots; message k of the message handler is slot kScriptSlotFirstMessage + k.
enum ScriptMethodSlot : int
{
    kScriptSlotUpdate = 0,
    kScriptSlotLateUpdate = 1,
    kScriptSlotFixedUpdate = 2,
    kScriptSlotAwake = 3,
    kScriptSlotInternalAwake = 4,
    kScriptSlotStart = 5, // empty when Start is a coroutine
    kScriptSlotMain = 6,  // empty when Main is a coroutine
    kScriptSlotRenderObject = 7,
    kScriptSlotEnable = 8,
    kScriptSlotDisable = 9,
    kScriptSlotDisableInternal = 10,
    kScriptSlotCoroutineStart = 11, // Start, coroutine or not
    kScriptSlotCoroutineMain = 12,  // Main, coroutine or not
    kScriptSlotRenderImage = 13,
    kScriptSlotDrawGizmos = 14,
    kScriptSlotGUI = 15,
    kScriptSlotValidate = 16,
    kScriptSlotSerializeNetworkView = 17,
    kScriptSlotNetworkInstantiate = 18,
    kScriptSlotDestroy = 19,
    kScriptSlotAudioFilterRead = 20,
    kScriptSlotDidApplyAnimationProperties = 21,
    kScriptSlotStateEnter = 22, // 22..28: registered by the animation module
    kScriptSlotStateMachineExit = 28,
    kScriptSlotFirstMessage = 29,
    kScriptSlotNameCellCount = 30,
};

struct NovaScriptCache
{
    explicit NovaScriptCache(ScriptingClass* scriptClass)
        : klass(scriptClass), registrationClass(scriptClass), transferCommands(scriptClass)
    {
    }

    std::atomic<int32_t> refCount{1};
    ScriptingClass* klass = nullptr;
    dynamic_array<ScriptingMethod> methods{kMemDynamicArray}; // one per slot; null for none
    int32_t scriptType = kScriptTypeNotInitialized;
    ScriptingClass* registrationClass = nullptr; // the key of the scripting manager's map
    // Set once the manager's map gave its reference back: the count is then the holders' alone.
    bool mapReferenceReleased = false;
    bool isStateMachineBehaviour = false;
    bool sharedBetweenAnimators = false;
    int32_t executionOrder = 0;
    // The serialised fields' command lists, built on first serialisation.
    TransferCommandCache transferCommands;

    // Null for an empty slot and for slots past the table (classes that are not scripts).
    ScriptingMethod GetMethod(int slot) const
    {
        return slot >= 0 && static_cast<size_t>(slot) < methods.size() ? methods[static_cast<size_t>(slot)]
                                                                       : ScriptingMethod{};
    }
    int32_t GetRefCount() const { return refCount.load(std::memory_order_acquire); }

    // Adds a reference, then registers the cache with the scripting manager unless it has one for the class.
    static void Retain(NovaScriptCache* cache);
    // Drops a reference; frees at 0. When only the manager's map still holds the class's cache, the map
    // lets it go too; a cache outside the map is freed with its last holder.
    static void Release(NovaScriptCache* cache);
    // Drops the map's reference as the manager goes away: frees at 0 and nothing else, since the
    // manager's map is no longer there to tell the map's reference from a holder's.
    static void ReleaseMapReference(NovaScriptCache* cache);
};

// The scripting manager's cache of `klass` (its execution order replaced when `executionOrder` is not
// 0), or a new one with one reference, not yet registered. The caller then retains it. `context` only
// receives the log messages of the build.
NovaScriptCache* GetOrCreateNovaScriptCache(ScriptingClass* klass, const Object* context, int32_t executionOrder);
// GetOrCreateNovaScriptCache and Retain as one step, safe beside other threads taking and dropping caches:
// the caller holds one reference.
NovaScriptCache* AcquireNovaScriptCache(ScriptingClass* klass, const Object* context, int32_t executionOrder);
NovaScriptCache* CreateNovaScriptCache(ScriptingClass* klass, const Object* context, int32_t executionOrder);

// Gets (method, class, context) and returns the method to store, or an empty one.
using ScriptMethodChecker = ScriptingMethod (*)(ScriptingMethod method, const ScriptingClass* klass,
                                                const Object* context);
// Start-up only (the animation module's slots 22..28). A null name leaves the slot unused.
void RegisterScriptMethodSlot(int slot, ScriptMethodChecker checker, const char* name);
// Receives the name of every method that carries the managed "RPC" attribute; start-up only.
using RPCMethodHook = void (*)(const char* methodName);
void SetRPCMethodHook(RPCMethodHook hook);

// Logs the refusal ("Script error ...") attached to `context` and answers false when the method does
// not take exactly `expected` (each parameter the core Object class or a base or interface of the
// expected class).
bool CheckMethodSignature(ScriptingMethod method, const ScriptingClass* klass, ScriptingClass* const* expected,
                          int expectedCount, const Object* context, const ScriptingManager* manager);
bool CheckMethodSignature2(ScriptingMethod method, const ScriptingClass* klass, ScriptingClass* first,
                           ScriptingClass* second, const Object* context);
bool CheckMethodSignature3(ScriptingMethod method, const ScriptingClass* klass, ScriptingClass* first,
                           ScriptingClass* second, ScriptingClass* third, const Object* context);
bool CheckMethodSignature4(ScriptingMethod method, const ScriptingClass* klass, ScriptingClass* first,
                           ScriptingClass* second, ScriptingClass* third, ScriptingClass* fourth,
                           const Object* context);
// The method returns the enumerator interface "System.Collections.IEnumerator".
bool IsCoroutineMethod(ScriptingMethod method);
