#pragma once

#include "Runtime/Core/Threads/ThreadId.h"

namespace scriptrt
{
struct Domain;
struct Thread;
} // namespace scriptrt

// The calling thread's runtime thread; null when it is not attached.
scriptrt::Thread* ScriptingThreadCurrent();
scriptrt::Thread* ScriptingThreadAttach(scriptrt::Domain* domain);
void ScriptingThreadDetach(scriptrt::Thread* thread);

// Counted attachment of threads the engine did not start (audio callbacks, platform callbacks) to
// the scripting runtime, in a table of 4 entries. Every call pairs with a detach on the same thread.
//
// The caller's own entry is looked for first, then a free one, so a thread never holds two
// entries. When all 4 belong to other threads nothing is attached and the result is null: the
// caller must then not call managed code on that thread.
ThreadId* AttachCurrentThreadToScripting(scriptrt::Domain* domain);
// Lowers the calling thread's count; at 0 the runtime thread is detached and the entry freed.
// False when the thread had no entry.
bool DetachCurrentThreadFromScripting();

// One pointer per thread for the persistence manager; nothing in the scripting layer stores into it.
void* GetThreadLocalScriptingSlot();
void SetThreadLocalScriptingSlot(void* value);
