#pragma once

// VantoEngine.UI.InstancePool<T>: reusable instances of one class, so that per-frame work allocates
// nothing once warm. Acquire hands out the instance given back last (or a new one when none waits);
// Recycle takes one back. The pool never destroys an instance and has no upper bound. An instance given
// back twice in a row is reported and kept once, so it is never handed to two users at once; one given
// back twice with others in between is not detected. Main thread only.
//
// One body serves every element class: InstancePoolBase makes new instances of the element class its
// own class record names ("InstancePool`1" over T), running T's parameterless constructor.

#include <cstdint>

#include "ScriptingAPI/Events/EventCall.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "UILibrary/Core/UIGenerics.h"

namespace VantoEngine::UI
{
scriptrt::Class* InstancePoolDefinition(); // "InstancePool`1"

// The text of the double-recycle error.
inline constexpr const char* kInstancePoolRecycledTwice =
    "An instance was given back to its pool twice in a row; the pool keeps it once.";

class InstancePoolBase : public scriptrt::ManagedObject
{
public:
    // Both actions may be null; each is an EventAction<T> run on the instance.
    void Construct(scriptrt::Delegate* onAcquire, scriptrt::Delegate* onRecycle);

    scriptrt::ManagedObject* Acquire();
    void Recycle(scriptrt::ManagedObject* instance);

    // Instances this pool made itself; idle ones wait on its stack; active is the difference, and falls
    // below zero when the pool was given instances it did not make.
    int32_t get_createdCount() const { return m_CreatedCount; }
    int32_t get_activeCount() const { return m_CreatedCount - get_idleCount(); }
    int32_t get_idleCount() const { return m_Idle->Count(); }

    scriptrt::Stack* m_Idle = nullptr;
    scriptrt::Delegate* m_OnAcquire = nullptr;
    scriptrt::Delegate* m_OnRecycle = nullptr;
    int32_t m_CreatedCount = 0;

private:
    void set_createdCount(int32_t value) { m_CreatedCount = value; }
};

template <class T> class InstancePool final : public InstancePoolBase
{
public:
    using Action = EventAction<T*>;

    static scriptrt::Class* StaticClass()
    {
        static scriptrt::Class* const s_Class = MakeUIGenericClass(InstancePoolDefinition(), scriptrt::ClassFor<T*>(),
                                                                   &scriptrt::ConstructObject<InstancePool>);
        return s_Class;
    }
    static InstancePool* New(Action* onAcquire, Action* onRecycle)
    {
        auto* pool = static_cast<InstancePool*>(scriptrt::ObjectNew(StaticClass()));
        if (pool == nullptr)
            scriptrt::RaiseCoreException("OutOfMemoryException", "Out of memory making an instance pool.");
        pool->Construct(onAcquire, onRecycle);
        return pool;
    }

    T* Acquire() { return static_cast<T*>(InstancePoolBase::Acquire()); }
    void Recycle(T* instance) { InstancePoolBase::Recycle(instance); }
};
} // namespace VantoEngine::UI
