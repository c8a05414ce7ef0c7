#pragma once

// Class, field, method and type records, and the registration that C++ code writes next to a
// managed class. Records are built once and never freed; their names are owned by the runtime.

#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "Shims/ScriptRuntime/ManagedObject.h"

namespace scriptrt
{
struct Class;
struct Method;
struct Image;

// Element-type codes of the type records (ECMA-335 numbering).
enum TypeCode : uint8_t
{
    kTypeEnd = 0x00,
    kTypeVoid = 0x01,
    kTypeBoolean = 0x02,
    kTypeChar = 0x03,
    kTypeI1 = 0x04,
    kTypeU1 = 0x05,
    kTypeI2 = 0x06,
    kTypeU2 = 0x07,
    kTypeI4 = 0x08,
    kTypeU4 = 0x09,
    kTypeI8 = 0x0A,
    kTypeU8 = 0x0B,
    kTypeR4 = 0x0C,
    kTypeR8 = 0x0D,
    kTypeString = 0x0E,
    kTypePtr = 0x0F,
    kTypeValueType = 0x11,
    kTypeClass = 0x12,
    kTypeVar = 0x13, // a generic parameter
    kTypeArray = 0x14,
    kTypeGenericInst = 0x15,
    kTypeI = 0x18,
    kTypeU = 0x19,
    kTypeObject = 0x1C,
    kTypeSZArray = 0x1D,
};

// ECMA-335 type attributes.
enum : uint32_t
{
    kTypePublic = 0x1,
    kTypeNestedPublic = 0x2,
    kTypeInterface = 0x20,
    kTypeAbstract = 0x80,
    kTypeSealed = 0x100,
    kTypeSerializable = 0x2000,
};

// ECMA-335 field attributes.
enum : uint32_t
{
    kFieldPrivate = 0x1,
    kFieldPublic = 0x6,
    kFieldStatic = 0x10,
    kFieldInitOnly = 0x20,
    kFieldLiteral = 0x40,
    kFieldNotSerialized = 0x80,
    // Fields that hold runtime state only: never saved.
    kFieldPublicNotSerialized = kFieldPublic | kFieldNotSerialized,
    kFieldPrivateNotSerialized = kFieldPrivate | kFieldNotSerialized,
};

// Method flags (ECMA-335 method attributes where they exist).
enum : uint32_t
{
    kMethodPrivate = 0x1,
    kMethodPublic = 0x6,
    kMethodStatic = 0x10,
    kMethodVirtual = 0x40,
    kMethodAbstract = 0x400,
    kMethodGenericDefinition = 0x10000, // not ECMA: a generic method that is not constructed
};

enum class ClassKind : uint8_t
{
    Object,
    ValueType,
    Enum,
    Interface,
    Array,
    GenericDefinition,
    Inflated,         // a constructed generic
    GenericParameter, // T of a generic definition; its index is kept in `rank`
};

// One custom attribute where a class, method or field declares it: the attribute's class and what
// builds the instance (its constructor run with the arguments written at the use; null: the class's
// constructor without arguments). The instance is built on the first lookup that asks for it and
// kept for the process by a GC handle.
using AttributeFactory = ManagedObject* (*)();
struct AttributeUse
{
    // Implicit: a class alone is a use built by its constructor without arguments.
    AttributeUse(Class* attributeClass, AttributeFactory attributeFactory = nullptr)
        : klass(attributeClass), factory(attributeFactory)
    {
    }
    Class* klass;
    AttributeFactory factory;
    uint32_t instanceHandle = 0; // 0 until built; read and written under the runtime's attribute lock
};

// A type record: an element-type code leading to a class.
struct Type
{
    TypeCode code = kTypeClass;
    Class* klass = nullptr;
};

struct Field
{
    std::string name;
    Class* parent = nullptr; // declaring class
    Type* type = nullptr;
    uint32_t offset = 0;           // from the start of the object, header included; 0 for statics
    uint32_t flags = 0;            // ECMA field attributes
    void* staticAddress = nullptr; // static fields: where the value lives (a collector root)
    std::vector<AttributeUse> attributes;
    int64_t literalValue = 0; // literal (constant) fields: the value
};

// Unpacks `args` (pointers to values for value types, the objects themselves for references)
// into the C++ call and boxes the result; null for void. `self` is the object, or the value's
// address for value types.
using Invoker = ManagedObject* (*)(const Method* method, void* self, void** args);

struct Method
{
    std::string name;
    Class* klass = nullptr;
    uint32_t flags = kMethodPublic;
    std::vector<Type*> parameters;
    Type* returnType = nullptr;
    std::vector<AttributeUse> attributes;
    Invoker invoker = nullptr;
    // Internal calls: the signature text and the native, resolved on first call and kept.
    std::string internalCallSignature;
    mutable void* native = nullptr;
    mutable ManagedObject* methodObject = nullptr; // the MethodInfo, made on demand, never collected
    // Instance methods registered from a C++ member: that member as `R (*)(void* self, A...)` with its
    // own C++ parameter types, so that C++ callers reach it without packing arguments or boxing the
    // result (VirtualCallSite::Call); `directSignature` is the type_info name of `R(A...)`. Null
    // otherwise.
    void* direct = nullptr;
    const char* directSignature = nullptr;

    bool IsStatic() const { return (flags & kMethodStatic) != 0; }
};

using ConstructFunction = ManagedObject* (*)(void* memory);

struct Image
{
    std::string name; // "mscorlib.dll"
    std::vector<Class*> classes;
};

struct Class
{
    std::string name;
    std::string nameSpace;
    Image* image = nullptr;
    Class* parent = nullptr;
    Class* declaringType = nullptr;
    uint32_t flags = kTypePublic;
    ClassKind kind = ClassKind::Object;
    uint32_t instanceSize = 16; // header included; value types: 16 + value size
    Type byValue;
    std::vector<Field*> fields;
    std::vector<Method*> methods;
    std::vector<Class*> nestedTypes;
    std::vector<Class*> interfaces;
    std::vector<AttributeUse> attributes;
    ConstructFunction construct = nullptr; // placement-constructs the C++ object
    bool hasFinalizer = false;
    bool hasReferences = true; // false: instances hold no managed references (atomic memory)
    // Enums: the underlying class. Arrays: the element class and rank.
    Class* elementClass = nullptr;
    int rank = 0;
    // Generics: the definition and arguments of a constructed class; a definition's parameter count
    // and its constructed classes.
    Class* genericDefinition = nullptr;
    std::vector<Class*> genericArguments;
    int genericParameterCount = 0;
    mutable std::vector<Class*> constructed;
    mutable std::vector<Class*> arrayClasses; // rank-1 array class of this element class, made on demand
    std::atomic<int> fillState{0};            // 0 empty, 1 being filled, 2 complete
    ManagedObject* systemType = nullptr;      // the System.Type object, made on demand, never collected
    // How dictionaries compare keys of this class (a reference class): through its own or a base's
    // GetHashCode() and Equals(object), as the runtime's default comparer calls them, or by identity when
    // it has neither. Found on first use (Collections.cpp keeps the states).
    mutable std::atomic<uint8_t> keyEqualityState{0};
    mutable std::atomic<const Method*> keyHash{nullptr};
    mutable std::atomic<const Method*> keyEquals{nullptr};

    bool IsValueType() const { return kind == ClassKind::ValueType || kind == ClassKind::Enum; }
    uint32_t ValueSize() const { return instanceSize - 16; }
};

// ---------------------------------------------------------------------------------------------
// Mapping C++ types to classes.

Class* CoreClass(const char* nameSpace, const char* name); // a class of "mscorlib.dll", asserted present
Class* GetArrayClass(Class* element, int rank);
Class* MakeGenericClass(Class* definition, const std::vector<Class*>& arguments); // null when they do not fit
Class* MakeGenericParameter(Class* definition, const char* name, int index);

struct IntPtr
{
    intptr_t value;
};

template <class T> struct ClassOf
{
    static Class* Get() { return std::remove_pointer_t<T>::StaticClass(); }
};
// Cached without a guarded static: the first call may come from inside the core library's own
// registration, which must not wait on itself.
#define SCRIPTRT_CORE_CLASS_OF(CppType, Namespace, Name)                                                               \
    template <> struct ClassOf<CppType>                                                                                \
    {                                                                                                                  \
        static Class* Get()                                                                                            \
        {                                                                                                              \
            static std::atomic<Class*> cached{nullptr};                                                                \
            Class* klass = cached.load(std::memory_order_acquire);                                                     \
            if (klass == nullptr)                                                                                      \
            {                                                                                                          \
                klass = CoreClass(Namespace, Name);                                                                    \
                cached.store(klass, std::memory_order_release);                                                        \
            }                                                                                                          \
            return klass;                                                                                              \
        }                                                                                                              \
    };
SCRIPTRT_CORE_CLASS_OF(void, "System", "Void")
SCRIPTRT_CORE_CLASS_OF(bool, "System", "Boolean")
SCRIPTRT_CORE_CLASS_OF(char16_t, "System", "Char")
SCRIPTRT_CORE_CLASS_OF(int8_t, "System", "SByte")
SCRIPTRT_CORE_CLASS_OF(uint8_t, "System", "Byte")
SCRIPTRT_CORE_CLASS_OF(int16_t, "System", "Int16")
SCRIPTRT_CORE_CLASS_OF(uint16_t, "System", "UInt16")
SCRIPTRT_CORE_CLASS_OF(int32_t, "System", "Int32")
SCRIPTRT_CORE_CLASS_OF(uint32_t, "System", "UInt32")
SCRIPTRT_CORE_CLASS_OF(int64_t, "System", "Int64")
SCRIPTRT_CORE_CLASS_OF(uint64_t, "System", "UInt64")
SCRIPTRT_CORE_CLASS_OF(float, "System", "Single")
SCRIPTRT_CORE_CLASS_OF(double, "System", "Double")
SCRIPTRT_CORE_CLASS_OF(IntPtr, "System", "IntPtr")
SCRIPTRT_CORE_CLASS_OF(void*, "System", "IntPtr") // a native pointer field
SCRIPTRT_CORE_CLASS_OF(ManagedObject*, "System", "Object")
SCRIPTRT_CORE_CLASS_OF(String*, "System", "String")
SCRIPTRT_CORE_CLASS_OF(Array*, "System", "Array")
template <class T> ManagedObject* ConstructObject(void* memory);
// Makes objects of `klass` as the C++ type `construct` builds; returns the class.
Class* BindConstruct(Class* klass, ConstructFunction construct);
// Arrays the runtime makes of T's array class (the engine filling a field, say) are built as the
// TypedArray<T> that C++ code holds them as.
template <class T> struct ClassOf<TypedArray<T>*>
{
    static Class* Get()
    {
        static Class* const klass = BindConstruct(GetArrayClass(ClassOf<T>::Get(), 1), &ConstructObject<TypedArray<T>>);
        return klass;
    }
};

template <class T> Class* ClassFor()
{
    return ClassOf<std::remove_cv_t<std::remove_reference_t<T>>>::Get();
}

// Declares an enum next to its definition; the underlying C++ type gives the base type. Register
// its values with RegisterEnum in the class body (Enum("Name", value)).
#define SCRIPTRT_ENUM_CLASS_OF(EnumType)                                                                               \
    template <> struct scriptrt::ClassOf<EnumType>                                                                     \
    {                                                                                                                  \
        static scriptrt::Class* Get();                                                                                 \
    };

// ---------------------------------------------------------------------------------------------
// Invoker thunks.

Class* ClassOfObject(const ManagedObject* object);
ManagedObject* BoxValue(Class* klass, const void* value);
[[noreturn]] void RaiseMissingMethod(const char* signature);
void* ResolveInternalCall(const char* signature);

template <class T> decltype(auto) UnpackArgument(void* argument)
{
    using Plain = std::remove_cv_t<std::remove_reference_t<T>>;
    if constexpr (std::is_pointer_v<Plain> && !std::is_same_v<Plain, void*>)
        return static_cast<Plain>(argument);
    else
        return *static_cast<Plain*>(argument);
}

template <class R> ManagedObject* PackResult(R&& result)
{
    using Plain = std::remove_cv_t<std::remove_reference_t<R>>;
    if constexpr (std::is_pointer_v<Plain> && !std::is_same_v<Plain, void*>)
        return static_cast<ManagedObject*>(result);
    else
        return BoxValue(ClassFor<Plain>(), &result);
}

template <class F> struct FunctionTraits;
template <class R, class... A> struct FunctionTraits<R (*)(A...)>
{
    using Return = R;
    using Self = void;
    static constexpr size_t kArity = sizeof...(A);
    template <size_t I> using Arg = std::tuple_element_t<I, std::tuple<A...>>;
};
template <class R, class C, class... A> struct FunctionTraits<R (C::*)(A...)>
{
    using Return = R;
    using Self = C;
    static constexpr size_t kArity = sizeof...(A);
    template <size_t I> using Arg = std::tuple_element_t<I, std::tuple<A...>>;
};
template <class R, class C, class... A> struct FunctionTraits<R (C::*)(A...) const>
{
    using Return = R;
    using Self = const C;
    static constexpr size_t kArity = sizeof...(A);
    template <size_t I> using Arg = std::tuple_element_t<I, std::tuple<A...>>;
};

template <auto Function, size_t... I> ManagedObject* CallUnpacked(void* self, void** args, std::index_sequence<I...>)
{
    using Traits = FunctionTraits<decltype(Function)>;
    if constexpr (std::is_same_v<typename Traits::Self, void>)
    {
        if constexpr (std::is_void_v<typename Traits::Return>)
        {
            Function(UnpackArgument<typename Traits::template Arg<I>>(args[I])...);
            return nullptr;
        }
        else
        {
            return PackResult(Function(UnpackArgument<typename Traits::template Arg<I>>(args[I])...));
        }
    }
    else
    {
        auto* target = static_cast<typename Traits::Self*>(self);
        if constexpr (std::is_void_v<typename Traits::Return>)
        {
            (target->*Function)(UnpackArgument<typename Traits::template Arg<I>>(args[I])...);
            return nullptr;
        }
        else
        {
            return PackResult((target->*Function)(UnpackArgument<typename Traits::template Arg<I>>(args[I])...));
        }
    }
}

template <auto Function> ManagedObject* InvokeThunk(const Method*, void* self, void** args)
{
    using Traits = FunctionTraits<decltype(Function)>;
    return CallUnpacked<Function>(self, args, std::make_index_sequence<Traits::kArity>());
}

// A member function's call with its receiver taken apart: `R(A...)` for `R (C::*)(A...)`.
template <class F> struct MemberCallSignature;
template <class R, class C, class... A> struct MemberCallSignature<R (C::*)(A...)>
{
    using Type = R(A...);
};
template <class R, class C, class... A> struct MemberCallSignature<R (C::*)(A...) const>
{
    using Type = R(A...);
};

// The direct form of a registered member (Method::direct): the receiver as `void*`, the arguments as
// the member declares them. A virtual member is dispatched as C++ dispatches it.
template <auto Function, class Signature> struct DirectThunk;
template <auto Function, class R, class... A> struct DirectThunk<Function, R(A...)>
{
    static R Call(void* self, A... args)
    {
        auto* target = static_cast<typename FunctionTraits<decltype(Function)>::Self*>(self);
        return (target->*Function)(std::forward<A>(args)...);
    }
};

// An internal call: a static native `Signature` found by the method's signature text on first
// call (raising the missing-method exception when none is registered) and kept.
template <class Signature> struct InternalCallThunk;
template <class R, class... A> struct InternalCallThunk<R (*)(A...)>
{
    template <size_t... I> static ManagedObject* Call(const Method* method, void** args, std::index_sequence<I...>)
    {
        // Racing first callers store the same native; relaxed atomics keep that race defined.
        std::atomic_ref<void*> slot(method->native);
        void* native = slot.load(std::memory_order_relaxed);
        if (native == nullptr)
        {
            native = ResolveInternalCall(method->internalCallSignature.c_str());
            slot.store(native, std::memory_order_relaxed);
        }
        auto function = reinterpret_cast<R (*)(A...)>(native);
        if constexpr (std::is_void_v<R>)
        {
            function(UnpackArgument<A>(args[I])...);
            return nullptr;
        }
        else
        {
            return PackResult(function(UnpackArgument<A>(args[I])...));
        }
    }
    static ManagedObject* Invoke(const Method* method, void*, void** args)
    {
        return Call(method, args, std::index_sequence_for<A...>());
    }
};

// ---------------------------------------------------------------------------------------------
// Registration.

// The byte offset of a data member, also in polymorphic classes (where offsetof is not defined):
// the 64-bit ABI represents a data-member pointer as exactly that offset.
template <class C, class T> size_t OffsetOf(T C::*member)
{
    static_assert(sizeof(member) == sizeof(ptrdiff_t));
    return static_cast<size_t>(std::bit_cast<ptrdiff_t>(member));
}

// Builds one class record. Used inside SCRIPTRT_CLASS bodies as `c`.
class ClassBuilder
{
public:
    explicit ClassBuilder(Class* klass) : m_Class(klass) {}
    Class* Get() const { return m_Class; }

    ClassBuilder& Flags(uint32_t flags);
    ClassBuilder& Interface(Class* interfaceClass);
    // A class attribute, in declaration order; `factory` builds the instance with the use's arguments.
    ClassBuilder& Attribute(Class* attributeClass, AttributeFactory factory = nullptr);
    // The same with a lambda without captures that returns the attribute as its own class.
    template <class Factory>
    requires(std::is_empty_v<Factory>&& std::is_default_constructible_v<Factory>)
        ClassBuilder& Attribute(Class* attributeClass, Factory)
    {
        return Attribute(attributeClass, static_cast<AttributeFactory>([]() -> ManagedObject* { return Factory{}(); }));
    }
    ClassBuilder& Nested(Class* nested);
    ClassBuilder& Finalizer();
    ClassBuilder& Abstract() { return Flags(m_Class->flags | kTypeAbstract); }
    ClassBuilder& Sealed() { return Flags(m_Class->flags | kTypeSealed); }
    ClassBuilder& Serializable() { return Flags(m_Class->flags | kTypeSerializable); }

    // An instance field at its real offset (header included for reference classes, plus 16 for
    // value types, whose fields count from the boxed value's start).
    template <class C, class T> Field& AddField(const char* name, T C::*member, uint32_t flags = kFieldPublic)
    {
        const size_t offset = OffsetOf(member);
        return AddField(name, ClassFor<T>(), static_cast<uint32_t>(offset + (m_Class->IsValueType() ? 16 : 0)), flags,
                        nullptr);
    }
    template <class T> Field& AddStaticField(const char* name, T* address, uint32_t flags = kFieldPublic)
    {
        return AddField(name, ClassFor<T>(), 0, flags | kFieldStatic, address);
    }
    // A field whose type is given explicitly (arrays of an element class, generic parameters).
    Field& AddField(const char* name, Class* type, uint32_t offset, uint32_t flags, void* staticAddress);

    template <auto Function> Method& AddMethod(const char* name, uint32_t flags = kMethodPublic)
    {
        using Traits = FunctionTraits<decltype(Function)>;
        Method& method = AddMethod(name, &InvokeThunk<Function>, flags);
        if constexpr (std::is_same_v<typename Traits::Self, void>)
            method.flags |= kMethodStatic;
        else
        {
            using Signature = typename MemberCallSignature<decltype(Function)>::Type;
            method.direct = reinterpret_cast<void*>(&DirectThunk<Function, Signature>::Call);
            method.directSignature = typeid(Signature).name();
        }
        AddSignature<Traits>(method, std::make_index_sequence<Traits::kArity>());
        return method;
    }
    // A method whose native is an internal call registered under `signature`; `Signature` is the
    // native's function type (instance methods take the object first).
    template <class Signature>
    Method& AddInternalCall(const char* name, const char* signature, uint32_t flags = kMethodPublic)
    {
        using Traits = FunctionTraits<Signature>;
        Method& method = AddMethod(name, &InternalCallThunk<Signature>::Invoke, flags);
        method.internalCallSignature = signature;
        AddSignature<Traits>(method, std::make_index_sequence<Traits::kArity>());
        return method;
    }
    Method& AddMethod(const char* name, Invoker invoker, uint32_t flags);

    // Enums: a named constant of the underlying type (a static literal field).
    ClassBuilder& EnumValue(const char* name, int64_t value);

private:
    template <class Traits, size_t... I> void AddSignature(Method& method, std::index_sequence<I...>)
    {
        (AddParameter(method, ClassFor<typename Traits::template Arg<I>>()), ...);
        SetReturn(method, ClassFor<typename Traits::Return>());
    }
    void AddParameter(Method& method, Class* type);
    void SetReturn(Method& method, Class* type);

    Class* m_Class;
};

struct ClassDescription
{
    const char* assembly;
    const char* nameSpace;
    const char* name;
    Class* parent;
    ClassKind kind;
    uint32_t instanceSize;
    ConstructFunction construct;
    bool hasReferences;
    Class* declaringType;
};

// Creates the record and adds it to its assembly (the caller keeps it in a function-local static).
Class* CreateClass(const ClassDescription& description);
// Runs `body` on the record once, after setting the parent that `parent` gives (when given). A call from
// inside the body (a member of the class's own type) returns at once, so a class may refer to itself;
// other threads wait until the record is complete. The parent is asked for here rather than when the
// record is created, so that a base class's members may name classes derived from it: creating a
// derived record never waits on its base's record being filled.
void FillClass(Class* klass, void (*body)(ClassBuilder&), Class* (*parent)() = nullptr);
// FillClass without the call once the record is complete: StaticClass runs on every class test.
inline void EnsureClassFilled(Class* klass, void (*body)(ClassBuilder&), Class* (*parent)())
{
    if (klass->fillState.load(std::memory_order_acquire) != 2)
        FillClass(klass, body, parent);
}
inline Class* RegisterClass(const ClassDescription& description, void (*body)(ClassBuilder&))
{
    Class* klass = CreateClass(description);
    FillClass(klass, body);
    return klass;
}

// Queues a class to be registered when the runtime starts, so lookups by name find it.
struct ClassRegistrar
{
    explicit ClassRegistrar(Class* (*staticClass)());
};

template <class T> ManagedObject* ConstructObject(void* memory)
{
    return new (memory) T();
}

template <class T> Class* ParentClassOf()
{
    if constexpr (std::is_same_v<T, void>)
        return nullptr;
    else
        return ClassOf<T*>::Get();
}
} // namespace scriptrt

// In the class body: declares the class record accessor.
#define SCRIPTRT_MANAGED_CLASS(Type)                                                                                   \
public:                                                                                                                \
    static ::scriptrt::Class* StaticClass();

// Next to the class, in a .cpp: describes a reference class of `Assembly`/`Namespace`.`Name`
// deriving from `Base` (a registered class); the braces that follow fill it through `c`.
#define SCRIPTRT_CLASS_IMPL(Type, Assembly, Namespace, Name, Base, Kind, Declaring, Size, Construct, References)       \
    static void Type##_ScriptBody(::scriptrt::ClassBuilder& c);                                                        \
    ::scriptrt::Class* Type::StaticClass()                                                                             \
    {                                                                                                                  \
        static ::scriptrt::Class* const klass = ::scriptrt::CreateClass(                                               \
            {Assembly, Namespace, Name, nullptr, Kind, Size, Construct, References, Declaring});                       \
        ::scriptrt::EnsureClassFilled(klass, &Type##_ScriptBody, &::scriptrt::ParentClassOf<Base>);                    \
        return klass;                                                                                                  \
    }                                                                                                                  \
    static const ::scriptrt::ClassRegistrar Type##_ScriptRegistrar(&Type::StaticClass);                                \
    static void Type##_ScriptBody([[maybe_unused]] ::scriptrt::ClassBuilder& c)

#define SCRIPTRT_CLASS(Type, Assembly, Namespace, Name, Base)                                                          \
    SCRIPTRT_CLASS_IMPL(Type, Assembly, Namespace, Name, Base, ::scriptrt::ClassKind::Object, nullptr,                 \
                        static_cast<uint32_t>(sizeof(Type)), &::scriptrt::ConstructObject<Type>, true)

// A class nested in `Outer` (a registered class); its name is the inner name alone.
#define SCRIPTRT_NESTED_CLASS(Type, Assembly, Outer, Name, Base)                                                       \
    SCRIPTRT_CLASS_IMPL(Type, Assembly, "", Name, Base, ::scriptrt::ClassKind::Object, Outer::StaticClass(),           \
                        static_cast<uint32_t>(sizeof(Type)), &::scriptrt::ConstructObject<Type>, true)

// An interface: an empty C++ base (no data members, no virtual functions), so that it adds nothing
// to the layout; its methods are found by name on the implementing class.
#define SCRIPTRT_INTERFACE(Type, Assembly, Namespace, Name)                                                            \
    SCRIPTRT_CLASS_IMPL(Type, Assembly, Namespace, Name, void, ::scriptrt::ClassKind::Interface, nullptr, 0, nullptr,  \
                        false)

// A value type: a plain C++ struct (no vtable) declared with SCRIPTRT_MANAGED_CLASS; boxes hold
// its bytes after the header.
#define SCRIPTRT_VALUE_TYPE(Type, Assembly, Namespace, Name)                                                           \
    static void Type##_ScriptBody(::scriptrt::ClassBuilder& c);                                                        \
    ::scriptrt::Class* Type::StaticClass()                                                                             \
    {                                                                                                                  \
        static ::scriptrt::Class* const klass = ::scriptrt::CreateClass(                                               \
            {Assembly, Namespace, Name, ::scriptrt::CoreClass("System", "ValueType"),                                  \
             ::scriptrt::ClassKind::ValueType, static_cast<uint32_t>(16 + sizeof(Type)), nullptr, true, nullptr});     \
        ::scriptrt::FillClass(klass, &Type##_ScriptBody);                                                              \
        return klass;                                                                                                  \
    }                                                                                                                  \
    static const ::scriptrt::ClassRegistrar Type##_ScriptRegistrar(&Type::StaticClass);                                \
    static void Type##_ScriptBody([[maybe_unused]] ::scriptrt::ClassBuilder& c)

// An enum declared with SCRIPTRT_ENUM_CLASS_OF; its base type is the underlying C++ type's class.
#define SCRIPTRT_ENUM(EnumType, Tag, Assembly, Namespace, Name)                                                        \
    static void Tag##_ScriptBody(::scriptrt::ClassBuilder& c);                                                         \
    ::scriptrt::Class* scriptrt::ClassOf<EnumType>::Get()                                                              \
    {                                                                                                                  \
        using Underlying = std::underlying_type_t<EnumType>;                                                           \
        static ::scriptrt::Class* const klass = ::scriptrt::CreateClass(                                               \
            {Assembly, Namespace, Name, ::scriptrt::CoreClass("System", "Enum"), ::scriptrt::ClassKind::Enum,          \
             static_cast<uint32_t>(16 + sizeof(Underlying)), nullptr, false, nullptr});                                \
        ::scriptrt::FillClass(                                                                                         \
            klass,                                                                                                     \
            +[](::scriptrt::ClassBuilder& c)                                                                           \
            {                                                                                                          \
                c.Get()->elementClass = ::scriptrt::ClassFor<Underlying>();                                            \
                Tag##_ScriptBody(c);                                                                                   \
            });                                                                                                        \
        return klass;                                                                                                  \
    }                                                                                                                  \
    static const ::scriptrt::ClassRegistrar Tag##_ScriptRegistrar(&::scriptrt::ClassOf<EnumType>::Get);                \
    static void Tag##_ScriptBody([[maybe_unused]] ::scriptrt::ClassBuilder& c)
