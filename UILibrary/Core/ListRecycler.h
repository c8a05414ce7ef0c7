#pragma once

// VantoEngine.UI.ListRecycler<T>: one process-wide pool of growable lists per element type, made on
// the type's first use and kept for the rest of the program. A list comes out empty and goes back
// emptied at once, keeping the storage it grew to, so lists of a type are shared by every user of that
// type and a warm per-frame path allocates none. Every Acquire is matched by one Recycle of the same
// list, within the same operation for scratch lists. Main thread only.
//
// T is the element as the list holds it: `ListRecycler<Component*>`, `ListRecycler<Vector3>`.

#include "ScriptingAPI/Core/ManagedCasts.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "UILibrary/Core/InstancePool.h"

namespace VantoEngine::UI
{
template <class T> class ListRecycler
{
public:
    using ListType = scriptrt::List<T>;

    static ListType* Acquire() { return Pool()->Acquire(); }
    // A null list fails in the emptying with the null-reference error; nothing is kept.
    static void Recycle(ListType* list) { Pool()->Recycle(list); }

    // The pool itself (its counts are what tests and tools read).
    static InstancePool<ListType>* Pool()
    {
        // A static the collector scans: the pool and its idle lists live as long as the program.
        static InstancePool<ListType>* const s_Pool =
            InstancePool<ListType>::New(nullptr, EventAction<ListType*>::template FromFunction<&Empty>());
        return s_Pool;
    }

private:
    static void Empty(ListType* list)
    {
        if (list == nullptr)
            RaiseNullReference();
        list->Clear();
    }
};
} // namespace VantoEngine::UI
