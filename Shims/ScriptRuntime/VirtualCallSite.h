#pragma once

// A call of one virtual or interface method from C++ code, resolved once per receiver class: the
// first call with a class finds the implementation (matching the name and the parameter types, so
// overloads with the same number of parameters stay apart) and keeps it; later calls with that class
// read it back without a lock.

#include <atomic>
#include <initializer_list>

#include "Shims/ScriptRuntime/ManagedObject.h"
#include "Shims/ScriptRuntime/Metadata.h"

namespace scriptrt
{
// The method of `klass` itself (bases not searched) with this name and exactly these parameter classes.
const Method* ClassGetMethodFromSignature(const Class* klass, const char* name,
                                          std::initializer_list<const Class*> parameters);

class VirtualCallSite
{
public:
    // `declared` gives the declared method (of an interface or a base class); asked on first use.
    using Declared = const Method* (*)();
    explicit constexpr VirtualCallSite(Declared declared) : m_Declared(declared) {}
    VirtualCallSite(const VirtualCallSite&) = delete;
    VirtualCallSite& operator=(const VirtualCallSite&) = delete;

    // The implementation for `receiver`'s class. NullReferenceException for null, InvalidCastException
    // when the class lacks the declaring interface or class, MissingMethodException when it lacks an
    // implementation.
    const Method* Resolve(const ManagedObject* receiver);
    // Resolves and calls; the receiver's exceptions leave unchanged. Args as RuntimeInvoke takes them.
    ManagedObject* Invoke(ManagedObject* receiver, void** args);

private:
    // One per receiver class seen here: a list that only grows (bounded by the classes), never freed.
    struct Entry
    {
        const Class* klass;
        const Method* method;
        Entry* next;
    };
    Declared m_Declared;
    std::atomic<const Method*> m_Method{nullptr};
    std::atomic<Entry*> m_Entries{nullptr};
};
} // namespace scriptrt
