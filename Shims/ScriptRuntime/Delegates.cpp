/*
 * Makes, joins, splits and calls delegates, and raises the domain's unhandled-exception event
 * through them. A delegate is either one pair of target and method or a combined one whose list
 * holds such pairs; both forms are read through PairCount and PairAt. DelegateCreate checks a
 * signature once, at binding, and CallPair relies on that check at every call. Combining and
 * removing build new delegates and leave their operands alone, which lets the slot functions swap
 * results into a shared field without a lock. RegisterDelegates creates the classes that the
 * StaticClass methods look up and then cache, so it has to run before them.
 */
#include "Shims/ScriptRuntime/Delegates.h"

#include <atomic>
#include <mutex>
#include <vector>

#include "Shims/ScriptRuntime/RuntimeState.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace scriptrt
{
namespace
{
constexpr const char* kCore = "mscorlib.dll";

// Filled one after another by RegisterDelegates, because later registrations use earlier classes
// as parent, parameter or result type.
Class* g_Delegate = nullptr;
Class* g_MulticastDelegate = nullptr;
Class* g_MethodInfo = nullptr;
Class* g_EventArgs = nullptr;
Class* g_UnhandledEventArgs = nullptr;
Class* g_UnhandledEventHandler = nullptr;
Class* g_AppDomain = nullptr;

// Adds nothing to ManagedObject; it gives the registration of EventArgs a native type to
// construct.
class EventArgsObject : public ManagedObject
{
};

Class* ClassOfType(const Type* type)
{
    return type != nullptr ? type->klass : nullptr;
}

// A value of the delegate's parameter class may be handed to a parameter of the method's class.
bool ParameterFits(const Class* delegateParameter, const Class* methodParameter)
{
    // Covers value types too: an int32 parameter fits an int32 parameter and nothing else.
    if (delegateParameter == methodParameter)
        return true;
    // A value type is passed as the address of its data and a reference type as the object.
    // Binding converts nothing, so an int32 does not fit a parameter of type Object.
    if (delegateParameter == nullptr || methodParameter == nullptr || delegateParameter->IsValueType() ||
        methodParameter->IsValueType())
        return false;
    // The delegate may hand over something more specific than the method asks for: a delegate that
    // passes a String can bind a method taking Object, but not the reverse.
    return ClassIsSubclassOf(delegateParameter, methodParameter, true);
}

[[noreturn]] void RaiseIncompatible(const Method* method, const Class* delegateType)
{
    RaiseCoreException("ArgumentException", "Method %s cannot be bound to the delegate type %s: its signature differs.",
                       method->name.c_str(), delegateType->name.c_str());
}

// Compares the method with the delegate's Invoke. A target passed as first argument takes up one
// parameter of the method that Invoke does not have; DelegateCreate has checked that one before
// coming here.
void CheckSignature(const Method* invoke, const Method* method, bool targetIsFirstArgument, const Class* delegateType)
{
    // For a closed function (state, value) under Invoke(value) the shift is 1: the counts agree as
    // 2 = 1 + 1, and Invoke's parameter 0 is compared with the method's parameter 1.
    const size_t shift = targetIsFirstArgument ? 1 : 0;
    if (method->parameters.size() != invoke->parameters.size() + shift)
        RaiseIncompatible(method, delegateType);
    for (size_t i = 0; i < invoke->parameters.size(); ++i)
        if (!ParameterFits(ClassOfType(invoke->parameters[i]), ClassOfType(method->parameters[i + shift])))
            RaiseIncompatible(method, delegateType);
    const Class* invokeResult = ClassOfType(invoke->returnType);
    const Class* methodResult = ClassOfType(method->returnType);
    // The operands are swapped against the parameter check, because the result travels from the
    // method to the caller. A method returning String fits a delegate returning Object; one
    // returning int32 does not fit a delegate returning void.
    if (invokeResult != methodResult && !ParameterFits(methodResult, invokeResult))
        RaiseIncompatible(method, delegateType);
}

// Turns a failed allocation into a managed exception, so callers can use the result without a null
// check.
Delegate* NewDelegate(Class* delegateType)
{
    auto* made = static_cast<Delegate*>(ObjectNew(delegateType));
    if (made == nullptr)
        RaiseCoreException("OutOfMemoryException", "Out of memory making a delegate.");
    return made;
}

// The pairs of a delegate: its list, or itself alone.
size_t PairCount(const Delegate* self)
{
    return self->invocationList != nullptr ? self->invocationList->Length() : 1;
}
// A single delegate ignores the index and answers with itself, so callers stay below PairCount.
// Entries of a list are single pairs, since lists are built only from what this function returns.
Delegate* PairAt(Delegate* self, size_t index)
{
    return self->invocationList != nullptr ? (*self->invocationList)[index] : self;
}

bool SamePair(const Delegate* a, const Delegate* b)
{
    // Compares addresses, so two targets with equal contents are still different. Delegates made
    // separately over the same target and method do match.
    return a->target == b->target && a->method == b->method && a->targetIsFirstArgument == b->targetIsFirstArgument;
}

// A delegate of `type` over pairs[begin, end) of `pairs`: the pair itself when there is one.
Delegate* FromPairs(Class* type, const std::vector<Delegate*>& pairs)
{
    if (pairs.empty())
        return nullptr;
    // Hands back the existing delegate and makes no new one, so (a + b) - b is the very object a.
    // It also means that a delegate with a list has at least two pairs.
    if (pairs.size() == 1)
        return pairs.front();
    Delegate* combined = NewDelegate(type);
    auto* list = NewArray<Delegate*>(pairs.size());
    if (list == nullptr)
        RaiseCoreException("OutOfMemoryException", "Out of memory making an invocation list.");
    for (size_t i = 0; i < pairs.size(); ++i)
        (*list)[i] = pairs[i];
    // The combined delegate reads as its last pair (its Target and Method).
    combined->target = pairs.back()->target;
    combined->method = pairs.back()->method;
    combined->targetIsFirstArgument = pairs.back()->targetIsFirstArgument;
    // The list is filled before it is attached, and nothing in this file writes to it afterwards.
    // Invocation and the slot updates depend on that.
    combined->invocationList = list;
    return combined;
}

// Calls one pair. The arguments go through unchanged except for a static function with a bound
// target, which needs a new array with the target in front.
ManagedObject* CallPair(const Delegate* pair, void** args)
{
    const Method* method = pair->method;
    if (method->invoker == nullptr)
        RaiseMissingMethod(method->name.c_str());
    if (method->IsStatic())
    {
        if (!pair->targetIsFirstArgument)
            return method->invoker(method, nullptr, args);
        // With a bound listener and the argument 7 the count is 2, and the array becomes {target,
        // address of 7}. Up to 8 parameters stay on the stack; beyond that the vector provides the
        // space and lives until the call has returned.
        const size_t count = method->parameters.size();
        void* inlineArgs[8];
        std::vector<void*> heapArgs;
        void** shifted = inlineArgs;
        if (count > std::size(inlineArgs))
        {
            heapArgs.resize(count);
            shifted = heapArgs.data();
        }
        ManagedObject* target = pair->target;
        // Parameter 0 exists, because DelegateCreate refuses a target for a static method without
        // parameters. A boxed value is unboxed here, as the invoker expects the address of the
        // data for value types.
        shifted[0] = ClassOfType(method->parameters[0])->IsValueType() ? ObjectUnbox(target) : target;
        for (size_t i = 1; i < count; ++i)
            shifted[i] = args[i - 1];
        return method->invoker(method, nullptr, shifted);
    }
    // An instance method of a value type works on the data inside the box, not on the box itself.
    void* self = method->klass->IsValueType() ? ObjectUnbox(pair->target) : pair->target;
    return method->invoker(method, self, args);
}
} // namespace

// Answers with MulticastDelegate and not with its parent class Delegate, so only classes below
// MulticastDelegate count as delegate types. The lookup runs on the first call and its result is
// kept, so that call must come after the class has been registered.
Class* Delegate::StaticClass()
{
    static Class* const klass = CoreClass("System", "MulticastDelegate");
    return klass;
}

Class* MethodInfo::StaticClass()
{
    static Class* const klass = CoreClass("System.Reflection", "MethodInfo");
    return klass;
}

Class* UnhandledExceptionEventArgs::StaticClass()
{
    static Class* const klass = CoreClass("System", "UnhandledExceptionEventArgs");
    return klass;
}

Class* UnhandledExceptionEventHandler::StaticClass()
{
    static Class* const klass = CoreClass("System", "UnhandledExceptionEventHandler");
    return klass;
}

Class* AppDomain::StaticClass()
{
    static Class* const klass = CoreClass("System", "AppDomain");
    return klass;
}

// Gives one object per method, so asking twice yields the same pointer and managed code can
// compare the objects by reference.
MethodInfo* MethodGetObject(const Method* method)
{
    if (method == nullptr)
        return nullptr;
    Registry& registry = GetRegistry();
    // Held over both the check and the store; otherwise two threads could each make an object for
    // the same method. The mutex is recursive, so code called from here may lock it again.
    std::lock_guard<std::recursive_mutex> lock(registry.mutex);
    if (method->methodObject == nullptr)
    {
        auto* info = static_cast<MethodInfo*>(ObjectNew(MethodInfo::StaticClass()));
        if (info == nullptr)
            RaiseCoreException("OutOfMemoryException", "Out of memory making a method object.");
        info->method = method;
        GCHandleNew(info); // kept for the process, as type objects are
        method->methodObject = info;
    }
    return static_cast<MethodInfo*>(method->methodObject);
}

// Null for a null type and for a class that is no delegate, which DelegateCreate turns into its
// own exception.
const Method* DelegateGetInvokeMethod(const Class* delegateType)
{
    if (delegateType == nullptr || !ClassHasParent(delegateType, Delegate::StaticClass()))
        return nullptr;
    // The search climbs to the parents when a class has no Invoke of its own; -1 accepts any
    // number of parameters.
    for (const Class* klass = delegateType; klass != nullptr; klass = klass->parent)
        if (const Method* invoke = ClassGetMethodFromName(klass, "Invoke", -1))
            return invoke;
    return nullptr;
}

Delegate* DelegateCreate(Class* delegateType, ManagedObject* target, const Method* method)
{
    if (method == nullptr)
        Raise(ArgumentNullException("method"));
    const Method* invoke = DelegateGetInvokeMethod(delegateType);
    // The null check on invoke comes first: it is also null for a null type, so the flags are not
    // read through a null pointer. Abstract types such as MulticastDelegate are refused here.
    if (invoke == nullptr || (delegateType->flags & kTypeAbstract) != 0)
        RaiseCoreException("ArgumentException", "Type %s is not a delegate type.",
                           delegateType != nullptr ? delegateType->name.c_str() : "(null)");
    bool targetIsFirstArgument = false;
    if (method->IsStatic())
    {
        // For a static method the target alone decides the form. A function that expects a state
        // but gets a null one counts as open and then fails the parameter count check.
        targetIsFirstArgument = target != nullptr;
        if (targetIsFirstArgument &&
            (method->parameters.empty() || !ParameterFits(ClassOfObject(target), ClassOfType(method->parameters[0]))))
            RaiseIncompatible(method, delegateType);
    }
    else
    {
        if (target == nullptr)
            RaiseCoreException("ArgumentException", "Delegate to an instance method cannot have null 'this'.");
        // Has to come before the virtual lookup, which makes sense only for an object that really
        // has the method.
        if (!ClassIsSubclassOf(ClassOfObject(target), method->klass, true))
            RaiseIncompatible(method, delegateType);
        // The override is chosen once, here, and stored. Calls need no further lookup, and
        // delegates bound through the base method and through the override compare as equal.
        method = ObjectGetVirtualMethod(target, method);
    }
    // Runs after the override has been chosen, so the check applies to the method that will be
    // called.
    CheckSignature(invoke, method, targetIsFirstArgument, delegateType);
    Delegate* made = NewDelegate(delegateType);
    made->target = target;
    made->method = method;
    made->targetIsFirstArgument = targetIsFirstArgument;
    return made;
}

// Null is the empty list, so the other operand comes back as it is, and two nulls give null.
Delegate* DelegateCombine(Delegate* first, Delegate* second)
{
    if (first == nullptr)
        return second;
    if (second == nullptr)
        return first;
    // The classes must be identical; an equal signature is not enough.
    if (first->GetClass() != second->GetClass())
        RaiseCoreException("ArgumentException", "Delegates must be of the same type.");
    // Both operands are flattened into one list, in order and with duplicates kept: (a + b) + (c +
    // a) gives a, b, c, a and not a list of lists.
    std::vector<Delegate*> pairs;
    pairs.reserve(PairCount(first) + PairCount(second));
    for (size_t i = 0; i < PairCount(first); ++i)
        pairs.push_back(PairAt(first, i));
    for (size_t i = 0; i < PairCount(second); ++i)
        pairs.push_back(PairAt(second, i));
    return FromPairs(const_cast<Class*>(first->GetClass()), pairs);
}

// Removes the last unbroken run in source that equals the pairs of value. Without such a run the
// result is source itself, the same object.
Delegate* DelegateRemove(Delegate* source, Delegate* value)
{
    if (source == nullptr || value == nullptr)
        return source;
    const size_t sourceCount = PairCount(source);
    const size_t valueCount = PairCount(value);
    // Delegates of different classes simply do not match here, whereas combining them raises.
    if (valueCount > sourceCount || source->GetClass() != value->GetClass())
        return source;
    // Tries the last possible start first. The test happens before the decrement, so the unsigned
    // counter does not wrap inside the body. For (a + b + c) - (b + c) it begins at 3 - 2 + 1 = 2,
    // the body sees start 1, the run matches and a is left.
    for (size_t start = sourceCount - valueCount + 1; start-- > 0;)
    {
        bool match = true;
        for (size_t i = 0; i < valueCount && match; ++i)
            match = SamePair(PairAt(source, start + i), PairAt(value, i));
        if (!match)
            continue;
        std::vector<Delegate*> left;
        left.reserve(sourceCount - valueCount);
        for (size_t i = 0; i < sourceCount; ++i)
            if (i < start || i >= start + valueCount)
                left.push_back(PairAt(source, i));
        // One remaining pair comes back as the original delegate, and none at all as null.
        return FromPairs(const_cast<Class*>(source->GetClass()), left);
    }
    return source;
}

bool DelegateEquals(const Delegate* first, const Delegate* second)
{
    if (first == second)
        return true;
    if (first == nullptr || second == nullptr || first->GetClass() != second->GetClass())
        return false;
    // PairAt takes a pointer that is not const; nothing is written through these two.
    auto* a = const_cast<Delegate*>(first);
    auto* b = const_cast<Delegate*>(second);
    if (PairCount(a) != PairCount(b))
        return false;
    // Position counts: a + b and b + a are not equal.
    for (size_t i = 0; i < PairCount(a); ++i)
        if (!SamePair(PairAt(a, i), PairAt(b, i)))
            return false;
    return true;
}

// The array is a new copy, so a caller that writes to it does not change the delegate. A single
// delegate gives an array with itself as the one entry.
TypedArray<Delegate*>* DelegateGetInvocationList(Delegate* self)
{
    if (self == nullptr)
        RaiseCoreException("NullReferenceException", "Object reference not set to an instance of an object");
    auto* list = NewArray<Delegate*>(PairCount(self));
    if (list == nullptr)
        RaiseCoreException("OutOfMemoryException", "Out of memory copying an invocation list.");
    for (size_t i = 0; i < PairCount(self); ++i)
        (*list)[i] = PairAt(self, i);
    return list;
}

// Calls the pairs in order with the same argument array. The result is that of the last pair,
// earlier ones are dropped, and an exception leaves the loop at once so that later pairs do not
// run.
ManagedObject* DelegateInvoke(Delegate* self, void** args)
{
    if (self == nullptr)
        RaiseCoreException("NullReferenceException", "Object reference not set to an instance of an object");
    if (self->invocationList == nullptr)
        return CallPair(self, args);
    // The list is immutable: a listener that changes the delegate's field changes no call made here.
    TypedArray<Delegate*>* list = self->invocationList;
    ManagedObject* result = nullptr;
    for (size_t i = 0; i < list->Length(); ++i)
        result = CallPair((*list)[i], args);
    return result;
}

ManagedObject* DelegateInvokeThunk(const Method*, void* self, void** args)
{
    // The void pointer stands for a ManagedObject pointer, so it is cast back to that type first
    // and only then down to Delegate.
    return DelegateInvoke(static_cast<Delegate*>(static_cast<ManagedObject*>(self)), args);
}

void DelegateSlotCombine(Delegate** slot, Delegate* value)
{
    // The field is a plain pointer made atomic for the duration of the call. Any other code that
    // touches it at the same time has to go through an atomic_ref as well.
    std::atomic_ref<Delegate*> field(*slot);
    Delegate* current = field.load(std::memory_order_acquire);
    // A failed exchange puts the slot's present value into current, and the next round combines
    // again from there, so another thread's update is built upon and not overwritten. The
    // combination may thus be computed several times, with the unused results left to the
    // collector. The release half makes the finished list visible to whoever loads the slot with
    // acquire.
    while (!field.compare_exchange_weak(current, DelegateCombine(current, value), std::memory_order_acq_rel))
    {
    }
}

void DelegateSlotRemove(Delegate** slot, Delegate* value)
{
    std::atomic_ref<Delegate*> field(*slot);
    Delegate* current = field.load(std::memory_order_acquire);
    // If value is not in the list, the same pointer is swapped in again and nothing changes.
    // Removing the last pair stores null, which RaiseUnhandledException reads as having no
    // subscriber.
    while (!field.compare_exchange_weak(current, DelegateRemove(current, value), std::memory_order_acq_rel))
    {
    }
}

// Wraps a native function in a static method record, so that it passes through the same binding
// checks and invocation as a managed method. For a closed function the first parameter is the type
// of its state.
Method* MakeFunctionMethod(const char* name, Invoker invoker, std::initializer_list<Class*> parameters, Class* result)
{
    auto* method = new Method(); // a record, kept for the process like every method record
    method->name = name;
    // A free function has no class of its own, so the root object class stands in. CallPair does
    // not read the class of a static method.
    method->klass = ClassFor<ManagedObject*>();
    method->flags = kMethodPublic | kMethodStatic;
    method->invoker = invoker;
    for (Class* parameter : parameters)
        method->parameters.push_back(&parameter->byValue);
    method->returnType = &result->byValue;
    return method;
}

// ---- The domain's unhandled-exception event --------------------------------------------------------

AppDomain* AppDomain::GetCurrentDomain()
{
    // A static: a root of the collector.
    static AppDomain* const domain = []
    {
        auto* made = static_cast<AppDomain*>(ObjectNew(AppDomain::StaticClass()));
        // An exception here leaves the static uninitialised, so the next call tries again.
        if (made == nullptr)
            RaiseCoreException("OutOfMemoryException", "Out of memory making the domain object.");
        return made;
    }();
    return domain;
}

void AppDomain::add_UnhandledException(UnhandledExceptionEventHandler* handler)
{
    // Adding the same handler twice makes it run twice per event, and each removal takes away one
    // of the two, the later one first. A null handler changes nothing.
    DelegateSlotCombine(&unhandledException, handler);
}

void AppDomain::remove_UnhandledException(UnhandledExceptionEventHandler* handler)
{
    DelegateSlotRemove(&unhandledException, handler);
}

// Returns whether there was anyone to call, so that the caller can turn to another way of
// reporting. An exception raised by a handler passes through to the caller, and no result is
// returned then.
bool RaiseUnhandledException(ManagedObject* exception)
{
    AppDomain* domain = AppDomain::GetCurrentDomain();
    // Works on one snapshot: a handler that subscribes or unsubscribes during the call takes
    // effect from the next event on.
    Delegate* handlers = std::atomic_ref<Delegate*>(domain->unhandledException).load(std::memory_order_acquire);
    if (handlers == nullptr)
        return false;
    auto* arguments = static_cast<UnhandledExceptionEventArgs*>(ObjectNew(UnhandledExceptionEventArgs::StaticClass()));
    if (arguments == nullptr)
        RaiseCoreException("OutOfMemoryException", "Out of memory making the event arguments.");
    arguments->exceptionObject = exception;
    arguments->isTerminating = false;
    DelegateCall(handlers, static_cast<ManagedObject*>(domain), static_cast<ManagedObject*>(arguments));
    return true;
}

// The order of the steps matters: a class has to exist before it is used as a parent, a parameter
// or a result below.
void RegisterDelegates()
{
    Class* object = ClassFor<ManagedObject*>();
    // Abstract and registered without a construct function, since it serves only as the parent of
    // MulticastDelegate.
    g_Delegate = RegisterClass(
        {kCore, "System", "Delegate", object, ClassKind::Object, sizeof(Delegate), nullptr, true, nullptr},
        [](ClassBuilder& c) { c.Abstract(); });
    g_MulticastDelegate = RegisterClass({kCore, "System", "MulticastDelegate", g_Delegate, ClassKind::Object,
                                         sizeof(Delegate), &ConstructObject<Delegate>, true, nullptr},
                                        [](ClassBuilder& c)
                                        {
                                            c.Abstract();
                                            // Both fields that refer to managed objects are
                                            // registered; the method pointer and the flag refer to
                                            // none.
                                            c.AddField("_target", &Delegate::target, kFieldPrivate);
                                            c.AddField("delegates", &Delegate::invocationList, kFieldPrivate);
                                            c.AddMethod<&Delegate::GetTarget>("get_Target");
                                            c.AddMethod<&DelegateCombine>("Combine");
                                            c.AddMethod<&DelegateRemove>("Remove");
                                            c.AddMethod<&DelegateGetInvocationList>("GetInvocationList");
                                        });
    RegisterAsyncDelegates(g_MulticastDelegate);
    g_MethodInfo = RegisterClass({kCore, "System.Reflection", "MethodInfo", object, ClassKind::Object,
                                  sizeof(MethodInfo), &ConstructObject<MethodInfo>, false, nullptr},
                                 [](ClassBuilder& c)
                                 {
                                     c.Sealed();
                                     c.AddMethod(
                                          "get_Name",
                                          [](const Method*, void* self, void**) -> ManagedObject*
                                          {
                                              auto* info = static_cast<MethodInfo*>(static_cast<ManagedObject*>(self));
                                              return StringNew(info->method->name.c_str());
                                          },
                                          kMethodPublic)
                                         .returnType = &ClassFor<String*>()->byValue;
                                 });
    // Added only now and not with the other methods of MulticastDelegate, because its result type
    // MethodInfo is registered after that class. On a combined delegate it answers with the method
    // of the last pair.
    ClassBuilder(g_MulticastDelegate)
        .AddMethod(
            "get_Method",
            [](const Method*, void* self, void**) -> ManagedObject*
            { return MethodGetObject(static_cast<Delegate*>(static_cast<ManagedObject*>(self))->method); },
            kMethodPublic)
        .returnType = &g_MethodInfo->byValue;

    g_EventArgs = RegisterClass({kCore, "System", "EventArgs", object, ClassKind::Object, 16,
                                 &ConstructObject<EventArgsObject>, false, nullptr},
                                nullptr);
    g_UnhandledEventArgs = RegisterClass(
        {kCore, "System", "UnhandledExceptionEventArgs", g_EventArgs, ClassKind::Object,
         sizeof(UnhandledExceptionEventArgs), &ConstructObject<UnhandledExceptionEventArgs>, true, nullptr},
        [](ClassBuilder& c)
        {
            c.Sealed();
            c.AddField("exception", &UnhandledExceptionEventArgs::exceptionObject, kFieldPrivate);
            c.AddField("m_isTerminating", &UnhandledExceptionEventArgs::isTerminating, kFieldPrivate);
            c.AddMethod<&UnhandledExceptionEventArgs::GetExceptionObject>("get_ExceptionObject");
            c.AddMethod<&UnhandledExceptionEventArgs::GetIsTerminating>("get_IsTerminating");
        });
    g_UnhandledEventHandler = RegisterClass(
        {kCore, "System", "UnhandledExceptionEventHandler", g_MulticastDelegate, ClassKind::Object,
         sizeof(UnhandledExceptionEventHandler), &ConstructObject<UnhandledExceptionEventHandler>, true, nullptr},
        [](ClassBuilder& c)
        {
            c.Sealed();
            // Uses the common thunk, so the parameters and the result are set by hand.
            // CheckSignature compares every handler against exactly these: (Object,
            // UnhandledExceptionEventArgs), returning void.
            Method& invoke = c.AddMethod("Invoke", &DelegateInvokeThunk, kMethodPublic | kMethodVirtual);
            invoke.parameters = {&ClassFor<ManagedObject*>()->byValue, &g_UnhandledEventArgs->byValue};
            invoke.returnType = &ClassFor<void>()->byValue;
            // Receives invoke only once its parameters and result are complete.
            AddAsyncInvokeMethods(c, invoke);
        });
    g_AppDomain = RegisterClass({kCore, "System", "AppDomain", object, ClassKind::Object, sizeof(AppDomain),
                                 &ConstructObject<AppDomain>, true, nullptr},
                                [](ClassBuilder& c)
                                {
                                    c.Sealed();
                                    // The native field is a plain Delegate pointer, as the slot
                                    // functions need it, so its class and offset are given
                                    // explicitly here.
                                    c.AddField("UnhandledException", ClassFor<ManagedObject*>(),
                                               static_cast<uint32_t>(OffsetOf(&AppDomain::unhandledException)),
                                               kFieldPrivate, nullptr);
                                    c.AddMethod<&AppDomain::GetCurrentDomain>("get_CurrentDomain");
                                    c.AddMethod<&AppDomain::add_UnhandledException>("add_UnhandledException");
                                    c.AddMethod<&AppDomain::remove_UnhandledException>("remove_UnhandledException");
                                });
}
} // namespace scriptrt
