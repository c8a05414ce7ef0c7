#pragma once

// A call of one virtual or interface method from C++ code, resolved once per receiver class: the
// first call with a class finds the implementation (matching the name and the parameter types, so
// overloads with the same number of parameters stay apart) and keeps it; later calls with that class
// read it back without a lock.

#include <atomic>
#include <cstring>
#include <initializer_list>
#include <type_traits>
#include <typeinfo>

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
    const Method* Resolve(const ManagedObject* receiver)
    {
        if (receiver != nullptr)
        {
            const Class* klass = receiver->GetClass();
            for (const Entry* entry = m_Entries.load(std::memory_order_acquire); entry != nullptr; entry = entry->next)
                if (entry->klass == klass)
                    return entry->method;
        }
        return ResolveFirst(receiver);
    }
    // Resolves and calls; the receiver's exceptions leave unchanged. Args as RuntimeInvoke takes them.
    ManagedObject* Invoke(ManagedObject* receiver, void** args);
    // The same, typed: `Call<bool, int32_t>(receiver, 3)`. An implementation registered from a C++
    // member with exactly these C++ types is called directly, so a value result is not boxed and
    // nothing is allocated; any other goes through its invoker and the result is unboxed.
    template <class R, class... A> R Call(ManagedObject* receiver, std::type_identity_t<A>... args);

private:
    // The first call with the receiver's class (or a null receiver): finds and keeps the implementation.
    const Method* ResolveFirst(const ManagedObject* receiver);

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

void* ObjectUnbox(ManagedObject* boxed);

template <class R, class... A> R VirtualCallSite::Call(ManagedObject* receiver, std::type_identity_t<A>... args)
{
    const Method* method = Resolve(receiver);
    void* self = method->klass->IsValueType() ? ObjectUnbox(receiver) : receiver;
    const char* expected = typeid(R(A...)).name();
    if (method->directSignature != nullptr &&
        (method->directSignature == expected || std::strcmp(method->directSignature, expected) == 0))
        return reinterpret_cast<R (*)(void*, A...)>(method->direct)(self, static_cast<A>(args)...);
    // As the invokers read them: references as themselves, values by address.
    void* packed[sizeof...(A) + 1] = {[](auto& argument) -> void*
                                      {
                                          using Plain = std::remove_cvref_t<decltype(argument)>;
                                          if constexpr (std::is_pointer_v<Plain> && !std::is_same_v<Plain, void*>)
                                              return const_cast<std::remove_const_t<std::remove_pointer_t<Plain>>*>(
                                                  argument);
                                          else
                                              return const_cast<Plain*>(&argument);
                                      }(args)...};
    ManagedObject* result = method->invoker(method, self, packed);
    if constexpr (std::is_void_v<R>)
        return;
    else if constexpr (std::is_pointer_v<R>)
        return static_cast<R>(result);
    else
        return *static_cast<std::remove_cvref_t<R>*>(ObjectUnbox(result));
}
} // namespace scriptrt
