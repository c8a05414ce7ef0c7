#pragma once

// One running coroutine of a scripted behaviour: a managed enumerator stepped across frames. Each
// step calls MoveNext (through the engine assembly's "SetupCoroutine.InvokeMoveNext"), then reads
// Current and decides when the next step runs (after the next update, after some seconds, after the
// next fixed step, at the end of the frame, when a nested coroutine, an asynchronous operation or a
// web request finishes). Between steps the record is held by references: the start itself, each
// pending continuation in the delayed-call manager or wait of a web request, each coroutine that
// waits for it; a managed Coroutine object only keeps the memory. Main thread only.

#include <cstdint>

#include "Runtime/Scripting/ScriptingObject.h"

class AsyncOperation;
class GenericSlowGarbageCollector;
class NovaBehaviour;
class Object;

struct Coroutine
{
    // Links of the behaviour's list, in start order.
    Coroutine* previous = nullptr;
    Coroutine* next = nullptr;

    ScriptingObject* enumerator = nullptr;
    ScriptingGCHandle enumeratorHandle = kScriptingGCHandleNone;
    ScriptingMethod startMethod; // null when started from an enumerator
    ScriptingMethod moveNext;
    ScriptingMethod current;
    NovaBehaviour* behaviour = nullptr; // cleared when stopped
    int32_t refCount = 1;
    bool heldByScript = false;
    bool finished = false;
    bool chained = false;         // a nested enumerator and the coroutine that yielded it
    Coroutine* waiting = nullptr; // resumed when this one finishes
    Coroutine* awaited = nullptr; // the coroutine this one waits for
    AsyncOperation* awaitedOperation = nullptr;

    // A new record (reference count 1, in no list).
    static Coroutine* Create();
    bool IsInList() const;

    // One step. False when the coroutine went away during it; `threw` tells of an exception.
    static bool Run(Coroutine* coroutine, bool* threw);
    // Drops one reference; at zero the record is cleaned up (and freed unless a script holds it).
    // False when that was the last reference.
    static bool Release(Coroutine* coroutine);
    // The delayed-call callback that resumes a coroutine.
    static bool ContinueCoroutine(Object* behaviour, void* coroutine);
    // The clean-up of a continuation: its reference goes.
    static void CleanupCoroutine(void* coroutine);
    // The managed Coroutine object was finalised.
    static void ReleaseFromScripting(Coroutine* coroutine);

    // Stop predicates for the delayed-call manager's cancel; the argument is what to match.
    static bool MatchesMethodName(void* coroutine, void* name);
    static bool MatchesEnumerator(void* coroutine, void* enumerator);
    static bool MatchesRecord(void* coroutine, void* record);

    // Coroutine records alive, for tests and leak checks.
    static int32_t GetLiveCount();
};

// A coroutine that yields a web request ("WWW") waits on the engine request behind the managed
// object. The web-request code owns that request and lends these: `callWhenDone` arranges
// `callback(waiting, userData)` in the first frame the request is done and `cleanup(userData)`
// after it (or alone when the waiting object dies first), and answers false when the object carries
// no request; `poll` is the delayed-call callback of such a wait, which stopping all of a
// behaviour's coroutines cancels. Both null until the web-request code registers them.
struct CoroutineWebRequestHooks
{
    bool (*callWhenDone)(ScriptingObject* request, void (*callback)(Object*, void*), Object* waiting, void* userData,
                         void (*cleanup)(void*)) = nullptr;
    bool (*poll)(Object* object, void* userData) = nullptr;
};
void SetCoroutineWebRequestHooks(const CoroutineWebRequestHooks& hooks);
const CoroutineWebRequestHooks& GetCoroutineWebRequestHooks();

// The unused-asset collection's hook for a scanned behaviour (`object`, possibly not a scripted
// behaviour): what only a running coroutine's enumerator refers to, in its fields or its suspended
// frame, stays loaded while the coroutine runs.
void MarkCoroutineEnumeratorsForCollection(Object* object, GenericSlowGarbageCollector& collector);

// The managed "Coroutine" object for a record (null for none): the record is then kept until the
// object lets it go (Coroutine::ReleaseFromScripting).
ScriptingObject* WrapCoroutine(Coroutine* coroutine);
// The record a managed "Coroutine" object carries; null for null.
Coroutine* UnwrapCoroutine(ScriptingObject* object);
