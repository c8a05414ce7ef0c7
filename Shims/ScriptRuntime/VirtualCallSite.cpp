/*
 * Finds the method that a virtual or interface call reaches for the receiver's class, and calls
 * it. Invoke gets the method from Resolve; ResolveFirst does the full search and adds the result
 * to a linked list held by the call site, one entry per class unless threads race. Entries are
 * published with release and read with acquire, so threads share the list without a lock.
 */
#include "Shims/ScriptRuntime/VirtualCallSite.h"

#include <string>

#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace scriptrt
{
namespace
{
// Types match when their classes are the same object, and two missing types match too. Return
// types are not compared.
bool SameParameters(const Method* method, const Method* declared)
{
    if (method->parameters.size() != declared->parameters.size())
        return false;
    for (size_t i = 0; i < method->parameters.size(); ++i)
    {
        const Type* a = method->parameters[i];
        const Type* b = declared->parameters[i];
        if ((a != nullptr ? a->klass : nullptr) != (b != nullptr ? b->klass : nullptr))
            return false;
    }
    return true;
}

const Method* FindImplementation(const Class* receiverClass, const Method* declared)
{
    // Stays empty unless the declaring type is an interface. For a method Area of IShape in
    // namespace Game it becomes "Game.IShape.Area", the name an explicit implementation carries.
    std::string explicitName;
    if (declared->klass->kind == ClassKind::Interface)
        explicitName = (declared->klass->nameSpace.empty() ? "" : declared->klass->nameSpace + ".") +
                       declared->klass->name + "." + declared->name;
    // Starts at the receiver's own class and moves to the parents, so the most derived override
    // wins.
    for (const Class* klass = receiverClass; klass != nullptr; klass = klass->parent)
        for (const Method* method : klass->methods)
            if (method->invoker != nullptr && !method->IsStatic() &&
                (method->name == declared->name || (!explicitName.empty() && method->name == explicitName)) &&
                SameParameters(method, declared))
                return method;
    return nullptr;
}
} // namespace

// Searches the class's own methods only, not its parents, and returns null when no parameter list
// matches exactly.
const Method* ClassGetMethodFromSignature(const Class* klass, const char* name,
                                          std::initializer_list<const Class*> parameters)
{
    for (const Method* method : klass->methods)
    {
        if (method->name != name || method->parameters.size() != parameters.size())
            continue;
        bool same = true;
        size_t i = 0;
        for (const Class* parameter : parameters)
            same = same && method->parameters[i++]->klass == parameter;
        if (same)
            return method;
    }
    return nullptr;
}

const Method* VirtualCallSite::ResolveFirst(const ManagedObject* receiver)
{
    if (receiver == nullptr)
        RaiseCoreException("NullReferenceException", "Object reference not set to an instance of an object");
    const Class* klass = receiver->GetClass();
    // A racing first caller may have added the class meanwhile.
    for (const Entry* entry = m_Entries.load(std::memory_order_acquire); entry != nullptr; entry = entry->next)
        if (entry->klass == klass)
            return entry->method;

    const Method* declared = m_Method.load(std::memory_order_acquire);
    if (declared == nullptr)
    {
        declared = m_Declared();
        m_Method.store(declared, std::memory_order_release);
    }
    // Must come before the search, which goes by name and parameters and could match a method of
    // an unrelated class.
    if (!ClassIsSubclassOf(klass, declared->klass, true))
        RaiseCoreException("InvalidCastException", "Specified cast is not valid: %s does not derive from %s.",
                           klass->name.c_str(), declared->klass->name.c_str());
    const Method* method = FindImplementation(klass, declared);
    if (method == nullptr)
        RaiseMissingMethod((klass->name + "." + declared->name).c_str());
    // Racing first callers may both add an entry for the class; both hold the same method.
    auto* entry = new Entry{klass, method, m_Entries.load(std::memory_order_relaxed)};
    // A failed exchange writes the current head into entry->next, so the loop needs no body to
    // retry.
    while (!m_Entries.compare_exchange_weak(entry->next, entry, std::memory_order_release, std::memory_order_relaxed))
    {
    }
    return method;
}

ManagedObject* VirtualCallSite::Invoke(ManagedObject* receiver, void** args)
{
    const Method* method = Resolve(receiver);
    // The method's class decides, not the receiver's: a boxed struct's own method gets a pointer
    // to the value inside, while one inherited from a reference class gets the box.
    void* self = method->klass->IsValueType() ? ObjectUnbox(receiver) : receiver;
    return method->invoker(method, self, args);
}
} // namespace scriptrt
