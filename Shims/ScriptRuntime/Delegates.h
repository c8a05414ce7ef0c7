#pragma once

// Delegates: a target object and a method, or an immutable invocation list of such pairs. A delegate
// type is a registered class deriving from scriptrt::Delegate that declares its `Invoke` signature
// (DelegateType::Signature<...>); C++ binds a registered method or a static function, and whatever
// state a listener captures lives in its target, a managed object.

#include <array>
#include <cstddef>
#include <type_traits>

#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace scriptrt
{
// System.MulticastDelegate (System.Delegate is its base record): every delegate object is one.
class Delegate : public ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(Delegate)
public:
    ManagedObject* target = nullptr;
    const Method* method = nullptr;
    // Static methods bound with a target receive it as their first argument.
    bool targetIsFirstArgument = false;
    // Null for a single pair; otherwise every pair in invocation order (never changed once made).
    TypedArray<Delegate*>* invocationList = nullptr;

    ManagedObject* GetTarget() { return target; }
};

// System.Reflection.MethodInfo: the managed face of a method record, made once per method.
class MethodInfo final : public ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(MethodInfo)
public:
    const Method* method = nullptr;
};
MethodInfo* MethodGetObject(const Method* method); // null for null

// The `Invoke` method of a delegate type (null when `delegateType` is not one).
const Method* DelegateGetInvokeMethod(const Class* delegateType);
// A delegate of `delegateType` calling `method` on `target` (a virtual method is resolved for the
// target's class now). A static method takes no target, or one it receives as its first argument.
// Raises ArgumentException when the method does not fit the type's Invoke signature, and
// NullReferenceException for an instance method without target.
Delegate* DelegateCreate(Class* delegateType, ManagedObject* target, const Method* method);
// A null side gives the other; both sides must be of one delegate type (ArgumentException).
Delegate* DelegateCombine(Delegate* first, Delegate* second);
// Removes the last occurrence of `value`'s invocation list from `source`'s; removing everything gives
// null, and a list of one left is that pair itself.
Delegate* DelegateRemove(Delegate* source, Delegate* value);
// Same type, same pairs in the same order.
bool DelegateEquals(const Delegate* first, const Delegate* second);
// Every pair in order (a new array of one for a single pair).
TypedArray<Delegate*>* DelegateGetInvocationList(Delegate* self);
// Calls each pair in invocation order with `args` (as RuntimeInvoke takes them) and returns the last
// result. Exceptions leave at once (later pairs are not called); a null delegate raises
// NullReferenceException.
ManagedObject* DelegateInvoke(Delegate* self, void** args);

// Updates a delegate slot that several threads may change: compare-and-exchange retries, no lock.
void DelegateSlotCombine(Delegate** slot, Delegate* value);
void DelegateSlotRemove(Delegate** slot, Delegate* value);

// A method record for a C++ static function (one per function, made on first use), so it can be
// bound like a registered method.
Method* MakeFunctionMethod(const char* name, Invoker invoker, std::initializer_list<Class*> parameters, Class* result);
template <auto Function> const Method* FunctionMethod()
{
    using Traits = FunctionTraits<decltype(Function)>;
    static_assert(std::is_same_v<typename Traits::Self, void>, "a static function");
    static const Method* const method = []<size_t... I>(std::index_sequence<I...>)
    {
        return MakeFunctionMethod("Invoke", &InvokeThunk<Function>, {ClassFor<typename Traits::template Arg<I>>()...},
                                  ClassFor<typename Traits::Return>());
    }
    (std::make_index_sequence<Traits::kArity>());
    return method;
}
// A delegate of `delegateType` over a C++ static function; with a target, the function takes it first.
template <auto Function> Delegate* DelegateFromFunction(Class* delegateType, ManagedObject* target = nullptr)
{
    return DelegateCreate(delegateType, target, FunctionMethod<Function>());
}

// In a delegate type's registration: `Invoke` with the parameters and result of `Signature`
// (`void(float)`), calling the invocation list, and its asynchronous BeginInvoke and EndInvoke.
ManagedObject* DelegateInvokeThunk(const Method* method, void* self, void** args);
void AddAsyncInvokeMethods(ClassBuilder& c, const Method& invoke);
template <class Signature> struct DelegateSignature;
template <class R, class... A> struct DelegateSignature<R(A...)>
{
    static Method& Add(ClassBuilder& c)
    {
        Method& invoke = c.AddMethod("Invoke", &DelegateInvokeThunk, kMethodPublic | kMethodVirtual);
        (invoke.parameters.push_back(&ClassFor<A>()->byValue), ...);
        invoke.returnType = &ClassFor<R>()->byValue;
        AddAsyncInvokeMethods(c, invoke);
        return invoke;
    }
};

// Typed invocation from C++: the arguments by address, as the invokers read them (none is fine).
template <class... A> ManagedObject* DelegateCall(Delegate* self, A... arguments)
{
    std::array<void*, sizeof...(A) + 1> args{};
    size_t i = 0;
    [[maybe_unused]] auto store = [&](auto& argument)
    {
        if constexpr (std::is_pointer_v<std::remove_reference_t<decltype(argument)>> &&
                      !std::is_same_v<std::remove_reference_t<decltype(argument)>, void*>)
            args[i++] = argument;
        else
            args[i++] = &argument;
    };
    (store(arguments), ...);
    return DelegateInvoke(self, args.data());
}

// ---- The domain's unhandled-exception event --------------------------------------------------------

// System.UnhandledExceptionEventArgs.
class UnhandledExceptionEventArgs final : public ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(UnhandledExceptionEventArgs)
public:
    ManagedObject* exceptionObject = nullptr;
    bool isTerminating = false;

    ManagedObject* GetExceptionObject() { return exceptionObject; }
    bool GetIsTerminating() { return isTerminating; }
};

// System.UnhandledExceptionEventHandler(object sender, UnhandledExceptionEventArgs e).
class UnhandledExceptionEventHandler final : public Delegate
{
    SCRIPTRT_MANAGED_CLASS(UnhandledExceptionEventHandler)
};

// System.AppDomain: the current domain's object, with its UnhandledException event.
class AppDomain final : public ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(AppDomain)
public:
    static AppDomain* GetCurrentDomain(); // made once, never collected
    void add_UnhandledException(UnhandledExceptionEventHandler* handler);
    void remove_UnhandledException(UnhandledExceptionEventHandler* handler);

    Delegate* unhandledException = nullptr;
};

// Tells the current domain's UnhandledException subscribers of `exception` (any object): sender the
// domain, not terminating. What a subscriber throws leaves to the caller. Returns whether any was told.
bool RaiseUnhandledException(ManagedObject* exception);
} // namespace scriptrt
