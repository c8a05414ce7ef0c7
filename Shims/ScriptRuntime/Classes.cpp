// Class records: registration, lookups by name, generics and array classes.

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string_view>

#include <dlfcn.h>
#include <unistd.h>

#include <gc/gc.h>

#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/RuntimeState.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace scriptrt
{
// The registry is reached through a function so that it exists on first use, even when
// ClassRegistrar objects of other translation units run during static initialization. It is
// allocated once and never deleted, so exit-time destructors can still use it. Its mutex is
// recursive because the functions below call each other while holding it, as CreateClass does with
// FindOrCreateImage.
Registry& GetRegistry()
{
    static Registry* const registry = new Registry();
    return *registry;
}

Image* FindOrCreateImage(const char* name)
{
    Registry& registry = GetRegistry();
    std::lock_guard<std::recursive_mutex> lock(registry.mutex);
    for (Image* image : registry.images)
        if (image->name == name)
            return image;
    Image* image = new Image();
    image->name = name;
    registry.images.push_back(image);
    return image;
}

// Runs the core registrations once. They may ask for core classes themselves, which comes back
// here on the same thread through CoreClass; the recursive lock lets that call in and
// coreRegistering makes it return at once instead of starting over. Other threads wait on the lock
// until registration is complete.
void EnsureCoreLibrary()
{
    Registry& registry = GetRegistry();
    std::lock_guard<std::recursive_mutex> lock(registry.mutex);
    if (registry.coreRegistered || registry.coreRegistering)
        return;
    registry.coreRegistering = true;
    // Created before any core registration runs, because GetCoreLibraryImage takes the first image
    // in the list as the core library.
    FindOrCreateImage("mscorlib.dll");
    RegisterCoreLibrary();
    RegisterDelegates();
    RegisterCollections();
    RegisterCoroutines();
    RegisterStackTraces();
    registry.coreRegistering = false;
    registry.coreRegistered = true;
}

// Never returns null, so callers use the result unchecked: GetArrayClass stores it as a parent and
// TypeGetSystemType reads its instance size. A missing core class ends the process.
Class* CoreClass(const char* nameSpace, const char* name)
{
    EnsureCoreLibrary();
    Class* klass = ClassFromName(GetCoreLibraryImage(), nameSpace, name);
    if (klass == nullptr)
    {
        std::fprintf(stderr, "script runtime: core class %s.%s is not registered\n", nameSpace, name);
        std::abort();
    }
    return klass;
}

// Only stores the function pointer. The class record is made when RegisterQueuedClasses calls it,
// so static initialization order between classes does not matter here.
ClassRegistrar::ClassRegistrar(Class* (*staticClass)())
{
    Registry& registry = GetRegistry();
    std::lock_guard<std::recursive_mutex> lock(registry.mutex);
    registry.queued.push_back(staticClass);
}

// The position is kept in the registry between calls, so a later call handles only what was queued
// since. With 10 entries done and a loaded library adding 3, the next call runs entries 10 to 12.
void RegisterQueuedClasses()
{
    Registry& registry = GetRegistry();
    std::lock_guard<std::recursive_mutex> lock(registry.mutex);
    // Registering may queue more classes (nested ones); walk by index.
    for (; registry.queuedRegistered < registry.queued.size(); ++registry.queuedRegistered)
        registry.queued[registry.queuedRegistered]();
}

namespace
{
// Gives the starting code for classes made by CreateClass. Enums share the value type code here;
// GetArrayClass and MakeGenericClass set their codes themselves.
TypeCode CodeForNewClass(ClassKind kind)
{
    switch (kind)
    {
    case ClassKind::ValueType:
    case ClassKind::Enum:
        return kTypeValueType;
    case ClassKind::Array:
        return kTypeSZArray;
    case ClassKind::Inflated:
        return kTypeGenericInst;
    default:
        return kTypeClass;
    }
}

bool FieldHoldsReferences(const Field* field)
{
    const Class* type = field->type->klass;
    return IsReferenceClass(type) || (type->kind == ClassKind::ValueType && type->hasReferences);
}

// "[]" for rank 1, "[,]" for rank 2, ...: the suffix of an array class's name.
std::string ArrayRankSuffix(int rank)
{
    std::string suffix(1, '[');
    // The rank must be at least 1, since rank - 1 becomes an unsigned count. Rank 3 adds two
    // commas and gives "[,,]".
    suffix.append(static_cast<size_t>(rank - 1), ',');
    suffix += ']';
    return suffix;
}

// Replaces a generic parameter by the argument at its index, which MakeGenericParameter stores in
// rank. With arguments {A, B}, the parameter with index 1 becomes B, and a rank 1 array of it
// becomes the array class of B. For an array, rank means dimensions, so the index is read from the
// element class. Other types are returned as they are.
Class* Substitute(Class* type, const std::vector<Class*>& arguments)
{
    if (type == nullptr)
        return nullptr;
    if (type->kind == ClassKind::GenericParameter)
        return arguments[static_cast<size_t>(type->rank)];
    if (type->kind == ClassKind::Array && type->elementClass->kind == ClassKind::GenericParameter)
        return GetArrayClass(arguments[static_cast<size_t>(type->elementClass->rank)], type->rank);
    return type;
}
} // namespace

// Tells whether a value of this class is stored as an object reference. Enums, value types,
// generic definitions and generic parameters answer false; a value type that contains references
// is covered by hasReferences instead.
bool IsReferenceClass(const Class* klass)
{
    switch (klass->kind)
    {
    case ClassKind::Object:
    case ClassKind::Interface:
    case ClassKind::Array:
    case ClassKind::Inflated:
        return true;
    default:
        return false;
    }
}

// Makes the bare record and lists it in its image; members come later through FillClass. Each call
// adds a new record without looking for one of the same name, and ClassFromName returns the
// earliest, so a class should be created once. The parent may be null here and be supplied by
// FillClass.
Class* CreateClass(const ClassDescription& description)
{
    Registry& registry = GetRegistry();
    std::lock_guard<std::recursive_mutex> lock(registry.mutex);
    Class* klass = new Class();
    klass->name = description.name;
    klass->nameSpace = description.nameSpace;
    klass->image = FindOrCreateImage(description.assembly);
    klass->parent = description.parent;
    klass->declaringType = description.declaringType;
    klass->kind = description.kind;
    klass->instanceSize = description.instanceSize;
    klass->construct = description.construct;
    klass->hasReferences = description.hasReferences;
    klass->byValue.code = CodeForNewClass(description.kind);
    klass->byValue.klass = klass;
    if (klass->kind == ClassKind::Interface)
        klass->flags |= kTypeInterface | kTypeAbstract;
    if (klass->parent != nullptr)
        klass->hasFinalizer = klass->parent->hasFinalizer;
    if (klass->declaringType != nullptr)
    {
        // A nested class carries the nested visibility in place of the top-level one, so the
        // public bit is cleared before the other is set.
        klass->flags = (klass->flags & ~kTypePublic) | kTypeNestedPublic;
        klass->declaringType->nestedTypes.push_back(klass);
    }
    klass->image->classes.push_back(klass);
    return klass;
}

// Fills a record once, with fillState going from 0 (empty) through 1 (being filled) to 2 (done).
// The first check lets finished classes skip the lock. While the body runs, the same thread may
// come back here for the same class, for instance through a field of its own type; it then sees 1
// and returns, leaving the caller with a record whose members may still be incomplete. Other
// threads block on the lock until the fill ends.
void FillClass(Class* klass, void (*body)(ClassBuilder&), Class* (*parent)())
{
    if (klass->fillState.load(std::memory_order_acquire) == 2)
        return;
    Registry& registry = GetRegistry();
    std::lock_guard<std::recursive_mutex> lock(registry.mutex);
    if (klass->fillState.load(std::memory_order_relaxed) != 0)
        return;
    klass->fillState.store(1, std::memory_order_relaxed);
    if (parent != nullptr)
    {
        // The parent is resolved before the body runs, and its finalizer flag is copied first, so
        // a Finalizer() call in the body can still turn the flag on.
        klass->parent = parent();
        if (klass->parent != nullptr)
            klass->hasFinalizer = klass->parent->hasFinalizer;
    }
    ClassBuilder builder(klass);
    if (body != nullptr)
        body(builder);
    // A value type's reference flag is worked out from its instance fields once the body has added
    // them, replacing what the description said. Static fields are left out because they are not
    // part of the value. A field that is itself a value type counts through its own flag, so that
    // type has to be filled by then.
    if (klass->kind == ClassKind::ValueType)
    {
        klass->hasReferences = false;
        for (const Field* field : klass->fields)
            if ((field->flags & kFieldStatic) == 0 && FieldHoldsReferences(field))
                klass->hasReferences = true;
    }
    // Pairs with the acquire load at the top: a thread that reads 2 without the lock also sees the
    // members written before this store.
    klass->fillState.store(2, std::memory_order_release);
}

// Replaces the whole flag word, including bits CreateClass set for interfaces and nested classes,
// so the caller passes the complete set.
ClassBuilder& ClassBuilder::Flags(uint32_t flags)
{
    m_Class->flags = flags;
    return *this;
}

ClassBuilder& ClassBuilder::Interface(Class* interfaceClass)
{
    m_Class->interfaces.push_back(interfaceClass);
    return *this;
}

// The order of calls is the order in which lookups return the attributes. No instance is built
// here; AttributeInstance does that on the first lookup, with the factory or, when it is null,
// with ObjectNew and ObjectInit.
ClassBuilder& ClassBuilder::Attribute(Class* attributeClass, AttributeFactory factory)
{
    m_Class->attributes.emplace_back(attributeClass, factory);
    return *this;
}

ClassBuilder& ClassBuilder::Nested(Class* nested)
{
    if (nested->declaringType == m_Class)
        return *this; // declared nested where it was registered
    nested->declaringType = m_Class;
    m_Class->nestedTypes.push_back(nested);
    return *this;
}

ClassBuilder& ClassBuilder::Finalizer()
{
    m_Class->hasFinalizer = true;
    return *this;
}

ClassBuilder& ClassBuilder::EnumValue(const char* name, int64_t value)
{
    // Literal fields have no storage, only their value.
    Field& field = AddField(name, m_Class, 0, kFieldPublic | kFieldStatic | kFieldLiteral, nullptr);
    field.literalValue = value;
    return *this;
}

// The returned reference stays valid when more fields are added, because the class holds pointers
// to separately allocated records. AddMethod works the same way, which lets callers attach
// attributes to what it returns.
Field& ClassBuilder::AddField(const char* name, Class* type, uint32_t offset, uint32_t flags, void* staticAddress)
{
    Field* field = new Field();
    field->name = name;
    field->parent = m_Class;
    field->type = &type->byValue;
    field->offset = offset;
    field->flags = flags;
    field->staticAddress = staticAddress;
    m_Class->fields.push_back(field);
    return *field;
}

Method& ClassBuilder::AddMethod(const char* name, Invoker invoker, uint32_t flags)
{
    Method* method = new Method();
    method->name = name;
    method->klass = m_Class;
    method->flags = flags;
    method->invoker = invoker;
    // Interface methods are always virtual and abstract, whatever flags were passed, so
    // ObjectGetVirtualMethod looks for an implementation instead of returning them directly.
    if (m_Class->kind == ClassKind::Interface)
        method->flags |= kMethodVirtual | kMethodAbstract;
    m_Class->methods.push_back(method);
    return *method;
}

// Called once per parameter from left to right: SameParameters compares by position, and the
// lookups by argument count use the size of this list.
void ClassBuilder::AddParameter(Method& method, Class* type)
{
    method.parameters.push_back(&type->byValue);
}

void ClassBuilder::SetReturn(Method& method, Class* type)
{
    method.returnType = &type->byValue;
}

// The parameter is not added to the image's class list, so ClassFromName cannot find it. Its index
// goes into rank, where Substitute reads it.
Class* MakeGenericParameter(Class* definition, const char* name, int index)
{
    Class* parameter = new Class();
    parameter->name = name;
    parameter->image = definition->image;
    parameter->kind = ClassKind::GenericParameter;
    parameter->rank = index;
    parameter->byValue.code = kTypeVar;
    parameter->byValue.klass = parameter;
    parameter->declaringType = nullptr;
    return parameter;
}

// Keeps one record per element class and rank, so array types can be compared by pointer. The
// search and the insertion happen under one lock; otherwise two threads could each create a record
// for the same array.
Class* GetArrayClass(Class* element, int rank)
{
    Registry& registry = GetRegistry();
    std::lock_guard<std::recursive_mutex> lock(registry.mutex);
    for (Class* arrayClass : element->arrayClasses)
        if (arrayClass->rank == rank)
            return arrayClass;
    Class* klass = new Class();
    klass->name = element->name + ArrayRankSuffix(rank);
    klass->nameSpace = element->nameSpace;
    klass->image = element->image;
    // An array of a generic parameter is a placeholder that Substitute exchanges for a real array
    // class, and it has no parent.
    klass->parent = element->kind == ClassKind::GenericParameter ? nullptr : CoreClass("System", "Array");
    klass->kind = ClassKind::Array;
    klass->flags = kTypePublic | kTypeSealed | kTypeSerializable;
    klass->instanceSize = 32;
    klass->elementClass = element;
    klass->rank = rank;
    klass->byValue.code = rank == 1 ? kTypeSZArray : kTypeArray;
    klass->byValue.klass = klass;
    klass->hasReferences = IsReferenceClass(element) || element->hasReferences;
    element->arrayClasses.push_back(klass);
    return klass;
}

// Returns the one record for a definition and an argument list, so equal constructions compare
// equal by pointer. The arguments are compared as class pointers in order, so {A, B} and {B, A}
// are two classes. A class that is not a generic definition, or a wrong number of arguments, gives
// null. Members are copied as they stand, so the definition has to be filled before the first
// construction.
Class* MakeGenericClass(Class* definition, const std::vector<Class*>& arguments)
{
    Registry& registry = GetRegistry();
    std::lock_guard<std::recursive_mutex> lock(registry.mutex);
    if (definition->kind != ClassKind::GenericDefinition ||
        arguments.size() != static_cast<size_t>(definition->genericParameterCount))
        return nullptr;
    for (Class* constructed : definition->constructed)
        if (constructed->genericArguments == arguments)
            return constructed;

    Class* klass = new Class(); // copied member by member: the fill state is not copyable
    klass->name = definition->name;
    klass->nameSpace = definition->nameSpace;
    klass->image = definition->image;
    klass->parent = definition->parent;
    klass->flags = definition->flags;
    klass->instanceSize = definition->instanceSize;
    klass->interfaces = definition->interfaces;
    klass->attributes = definition->attributes;
    klass->construct = definition->construct;
    klass->hasFinalizer = definition->hasFinalizer;
    klass->hasReferences = definition->hasReferences;
    // Marked as filled because its members are copied below; FillClass then never runs a
    // registration body on it.
    klass->fillState.store(2, std::memory_order_relaxed);
    klass->kind = ClassKind::Inflated;
    klass->byValue.code = kTypeGenericInst;
    klass->byValue.klass = klass;
    klass->genericDefinition = definition;
    klass->genericArguments = arguments;
    for (const Field* source : definition->fields)
    {
        // Each constructed class owns copies of the field and method records, since their parent
        // and types differ per construction. Changing the shared records would alter the
        // definition and its other constructions.
        Field* field = new Field(*source);
        field->parent = klass;
        field->type = &Substitute(source->type->klass, arguments)->byValue;
        klass->fields.push_back(field);
    }
    for (const Method* source : definition->methods)
    {
        Method* method = new Method(*source);
        method->klass = klass;
        for (Type*& parameter : method->parameters)
            parameter = &Substitute(parameter->klass, arguments)->byValue;
        // The return type is read without a null check, so each method of a generic definition
        // needs one set.
        method->returnType = &Substitute(method->returnType->klass, arguments)->byValue;
        klass->methods.push_back(method);
    }
    definition->constructed.push_back(klass);
    return klass;
}

// ---- Lookups ----------------------------------------------------------------------------------

Domain* DomainGet()
{
    return &GetRegistry().domain;
}

namespace
{
Image* FindImage(const char* name)
{
    Registry& registry = GetRegistry();
    std::lock_guard<std::recursive_mutex> lock(registry.mutex);
    for (Image* image : registry.images)
        if (image->name == name)
            return image;
    return nullptr;
}

// A stored assembly name must not lead out of the assembly folder.
bool IsPlainAssemblyName(const std::string& name)
{
    return !name.empty() && name.find('/') == std::string::npos && name.find("..") == std::string::npos;
}

// Loads "<assembly folder>/<name without .dll>.so", whose static registrations queue its classes, and
// registers them. False when no folder is set, the name is refused or the object does not load.
bool LoadAssemblyFromDirectory(const char* name)
{
    const std::string& directory = GetAssemblyDirectory();
    const std::string assembly(name);
    if (directory.empty() || !IsPlainAssemblyName(assembly))
        return false;
    std::string stem = assembly;
    constexpr std::string_view kSuffix = ".dll";
    // The suffix is removed only when something stands before it: "Game.dll" becomes "Game" and
    // loads "Game.so", while ".dll" alone is left whole.
    if (stem.size() > kSuffix.size() && stem.compare(stem.size() - kSuffix.size(), kSuffix.size(), kSuffix) == 0)
        stem.resize(stem.size() - kSuffix.size());
    const std::string path = directory + "/" + stem + ".so";
    // A file that is not there is an ordinary miss and gives false silently. One that exists but
    // does not load is reported below.
    if (::access(path.c_str(), F_OK) != 0)
        return false;
    // Loaded for the rest of the process: its classes are registered for good.
    if (OpenSharedObject(path.c_str(), RTLD_NOW | RTLD_GLOBAL) == nullptr)
    {
        // Read before any other dynamic loading call, since dlerror describes the latest failure
        // and clears it when read. It can be null, which the message allows for.
        const char* reason = ::dlerror();
        const std::string message = "Could not load assembly " + assembly + " from " + path + ": " +
                                    (reason != nullptr ? reason : "unknown error");
        ReportRuntimeError(message.c_str());
        return false;
    }
    // The library's static constructors ran during the load and only queued their classes. Without
    // this call its image would not exist when OpenAssembly searches again.
    RegisterQueuedClasses();
    return true;
}
} // namespace

// Looks among the known images first, then loads from the folder and looks again. The second
// search compares the full name, so a library whose classes were registered under another assembly
// name still gives null.
Image* OpenAssembly(const char* name)
{
    EnsureCoreLibrary();
    if (name == nullptr)
        return nullptr;
    if (Image* image = FindImage(name))
        return image;
    if (!LoadAssemblyFromDirectory(name))
        return nullptr;
    return FindImage(name);
}

Image* GetCoreLibraryImage()
{
    Registry& registry = GetRegistry();
    std::lock_guard<std::recursive_mutex> lock(registry.mutex);
    if (registry.images.empty())
        EnsureCoreLibrary();
    // The core library is recognized by its position alone, so it must be the first image created.
    return registry.images.front();
}

const char* ImageGetName(const Image* image)
{
    return image != nullptr ? image->name.c_str() : nullptr;
}

// Finds top-level classes only: nested ones are skipped, since two of them may share a name under
// different declaring types. A class without a namespace is found with an empty string, while a
// null namespace gives null.
Class* ClassFromName(const Image* image, const char* nameSpace, const char* name)
{
    if (image == nullptr || nameSpace == nullptr || name == nullptr)
        return nullptr;
    Registry& registry = GetRegistry();
    std::lock_guard<std::recursive_mutex> lock(registry.mutex);
    for (Class* klass : image->classes)
        if (klass->declaringType == nullptr && klass->name == name && klass->nameSpace == nameSpace)
            return klass;
    return nullptr;
}

Type* ClassGetType(Class* klass)
{
    return klass != nullptr ? &klass->byValue : nullptr;
}

// Gives each class one type object, made on first request under the lock, so two requests for the
// same class return the same pointer and scripts can compare types by identity.
ManagedObject* TypeGetSystemType(const Type* type)
{
    if (type == nullptr || type->klass == nullptr)
        return nullptr;
    Class* klass = type->klass;
    Registry& registry = GetRegistry();
    std::lock_guard<std::recursive_mutex> lock(registry.mutex);
    if (klass->systemType == nullptr)
    {
        // Kept for the life of the process: class records are never freed either.
        Class* typeClass = CoreClass("System", "RuntimeType");
        // The collector neither frees nor scans this block. The only class record it needs to
        // reach is allocated outside the collected heap and stays alive without it. Such memory is
        // not cleared, so the placement new below has to initialize it.
        void* memory = GC_MALLOC_ATOMIC_UNCOLLECTABLE(typeClass->instanceSize);
        if (memory == nullptr)
            return nullptr;
        SystemType* systemType = new (memory) SystemType();
        ObjectAccess::SetClass(systemType, typeClass);
        systemType->typeClass = klass;
        klass->systemType = systemType;
    }
    return klass->systemType;
}

Class* ClassFromSystemType(const ManagedObject* systemType)
{
    // Component searches ask this on every call: the core class record never moves, so look it up once.
    static Class* const s_TypeClass = CoreClass("System", "Type");
    if (systemType == nullptr || !ClassIsSubclassOf(systemType->GetClass(), s_TypeClass, false))
        return nullptr;
    return static_cast<const SystemType*>(systemType)->typeClass;
}

// A class counts as its own parent here, so a filter for an attribute class matches that class and
// those derived from it. Interfaces are not considered.
bool ClassHasParent(const Class* klass, const Class* base)
{
    for (const Class* current = klass; current != nullptr; current = current->parent)
        if (current == base)
            return true;
    return false;
}

// Covers interfaces listed on the class, on its base classes, and those reached through another
// interface. If a class lists only IB and IB extends IA, asking for IA succeeds through the
// ClassIsSubclassOf call.
bool ClassImplementsInterface(const Class* klass, const Class* base)
{
    for (const Class* current = klass; current != nullptr; current = current->parent)
        for (const Class* implemented : current->interfaces)
            if (implemented == base || ClassIsSubclassOf(implemented, base, true))
                return true;
    return false;
}

namespace
{
bool HasClass(const std::vector<AttributeUse>& attributes, const Class* attribute)
{
    for (const AttributeUse& present : attributes)
        if (ClassHasParent(present.klass, attribute))
            return true;
    return false;
}

// Guards the instance handles of every attribute use; instances are built outside it.
std::mutex s_AttributeInstanceMutex;

// Returns the one kept instance of an attribute use. Factories and constructors run without the
// lock because they may look up attributes themselves, and this mutex is not recursive. Two
// threads can therefore both build: if A stores its handle first, B finds it nonzero, frees its
// own and returns A's object. A failed build raises before a handle is stored, so the next lookup
// tries again.
ManagedObject* AttributeInstance(AttributeUse& use)
{
    {
        std::lock_guard<std::mutex> lock(s_AttributeInstanceMutex);
        if (use.instanceHandle != 0)
            return GCHandleGetTarget(use.instanceHandle);
    }
    ManagedObject* built = nullptr;
    if (use.factory != nullptr)
    {
        built = use.factory();
    }
    else if ((built = ObjectNew(use.klass)) != nullptr)
    {
        ManagedObject* exception = nullptr;
        ObjectInit(built, &exception);
        if (exception != nullptr)
            Raise(exception);
    }
    if (built == nullptr)
        RaiseCoreException("InvalidOperationException", "The attribute %s could not be built", use.klass->name.c_str());
    const uint32_t handle = GCHandleNew(built);
    std::lock_guard<std::mutex> lock(s_AttributeInstanceMutex);
    if (use.instanceHandle == 0)
        use.instanceHandle = handle;
    else
        GCHandleFree(handle); // a racing lookup built it first; every lookup sees one instance
    return GCHandleGetTarget(use.instanceHandle);
}
} // namespace

// Walks from the class to its bases when inherit is set, and a null attribute matches everything.
// For AttributeDerived in the tests, filtering by Marked with inherit drops Other, keeps its
// Marked and MarkedMore, then adds the base's Marked: three objects. No match gives an array of
// length 0, not null.
Array* ClassGetCustomAttributes(Class* klass, const Class* attribute, bool inherit)
{
    std::vector<ManagedObject*> found;
    for (Class* current = klass; current != nullptr; current = inherit ? current->parent : nullptr)
        for (AttributeUse& use : current->attributes)
            if (attribute == nullptr || ClassHasParent(use.klass, attribute))
                found.push_back(AttributeInstance(use));
    Array* result = ArrayNew(CoreClass("System", "Object"), found.size());
    for (size_t i = 0; i < found.size(); ++i)
        result->At<ManagedObject*>(i) = found[i]; // each kept by its use's handle
    return result;
}

bool ClassHasAttribute(const Class* klass, const Class* attribute)
{
    return klass != nullptr && attribute != nullptr && HasClass(klass->attributes, attribute);
}

bool MethodHasAttribute(const Method* method, const Class* attribute)
{
    return method != nullptr && attribute != nullptr && HasClass(method->attributes, attribute);
}

bool FieldHasAttribute(const Field* field, const Class* attribute)
{
    return field != nullptr && attribute != nullptr && HasClass(field->attributes, attribute);
}

namespace
{
constexpr uint32_t kMethodAccessMask = 0x7;
constexpr uint32_t kMethodAccessPrivate = 0x1;

// Compares parameters by class and by type code, position by position. Return types play no part,
// so methods that differ only there count as the same.
bool SameParameters(const Method& a, const Method& b)
{
    if (a.parameters.size() != b.parameters.size())
        return false;
    for (size_t i = 0; i < a.parameters.size(); ++i)
        if (a.parameters[i]->klass != b.parameters[i]->klass || a.parameters[i]->code != b.parameters[i]->code)
            return false;
    return true;
}

// The virtual method of a base class of `method`'s class that `method` overrides, nearest first.
const Method* OverriddenMethod(const Method& method)
{
    for (const Class* base = method.klass->parent; base != nullptr; base = base->parent)
        for (const Method* candidate : base->methods)
            if ((candidate->flags & kMethodVirtual) != 0 && !candidate->IsStatic() && candidate->name == method.name &&
                SameParameters(*candidate, method))
                return candidate;
    return nullptr;
}
} // namespace

// Follows the chain of overridden methods instead of the class chain: each step asks
// OverriddenMethod about the method just reached, and a non-virtual method ends it. In the tests,
// the derived Draw gives Other, then the base Draw gives Marked. Without inherit only the method's
// own attributes are used.
Array* MethodGetCustomAttributes(const Method* method, const Class* attribute, bool inherit)
{
    std::vector<ManagedObject*> found;
    for (const Method* current = method; current != nullptr;
         current = inherit && (current->flags & kMethodVirtual) != 0 ? OverriddenMethod(*current) : nullptr)
        // The uses are mutable records (their instance handle); the method itself is not changed.
        for (AttributeUse& use : const_cast<Method*>(current)->attributes)
            if (attribute == nullptr || ClassHasParent(use.klass, attribute))
                found.push_back(AttributeInstance(use));
    Array* result = ArrayNew(CoreClass("System", "Object"), found.size());
    for (size_t i = 0; i < found.size(); ++i)
        result->At<ManagedObject*>(i) = found[i]; // each kept by its use's handle
    return result;
}

// Matches by name only, nearest class first, so among overloads the one registered first is
// returned. The low three flag bits hold the access level: "Hidden" in the tests has 0x1, so it is
// found from its own class but skipped when the search started at a derived one.
Method* ClassGetInstanceMethod(const Class* klass, const char* name)
{
    for (const Class* current = klass; current != nullptr; current = current->parent)
        for (Method* method : current->methods)
            if (!method->IsStatic() && method->name == name &&
                (current == klass || (method->flags & kMethodAccessMask) != kMethodAccessPrivate))
                return method;
    return nullptr;
}

// Gives the bytes one array slot takes, not the size of the object. References take 8, an enum
// takes the size of its underlying type, and a generic parameter or definition has no size, which
// 0xFFFFFFFF reports. Other value types with no primitive code fall through to ValueSize().
uint32_t ClassArrayElementSize(const Class* klass)
{
    switch (klass->kind)
    {
    case ClassKind::Enum:
        return ClassArrayElementSize(klass->elementClass);
    case ClassKind::GenericDefinition:
    case ClassKind::GenericParameter:
        return 0xFFFFFFFFu;
    case ClassKind::ValueType:
        break;
    default:
        return 8;
    }
    switch (klass->byValue.code)
    {
    case kTypeVoid:
        return 0;
    case kTypeBoolean:
    case kTypeI1:
    case kTypeU1:
        return 1;
    case kTypeChar:
    case kTypeI2:
    case kTypeU2:
        return 2;
    case kTypeI4:
    case kTypeU4:
    case kTypeR4:
        return 4;
    case kTypeI8:
    case kTypeU8:
    case kTypeR8:
    case kTypeI:
    case kTypeU:
    case kTypePtr:
        return 8;
    default:
        return klass->ValueSize();
    }
}

Field* ClassGetFieldFromName(const Class* klass, const char* name)
{
    for (const Class* current = klass; current != nullptr; current = current->parent)
        for (Field* field : current->fields)
            if (field->name == name)
                return field;
    return nullptr;
}

Type* ClassEnumBaseType(const Class* klass)
{
    if (klass == nullptr || klass->kind != ClassKind::Enum || klass->elementClass == nullptr)
        return nullptr;
    return &klass->elementClass->byValue;
}

// Searches this class only, unlike ClassGetFieldFromName, which also walks the bases;
// ObjectGetVirtualMethod relies on that to check one level at a time. A negative count accepts any
// number of parameters.
Method* ClassGetMethodFromName(const Class* klass, const char* name, int argumentCount)
{
    for (Method* method : klass->methods)
        if (method->name == name &&
            (argumentCount < 0 || method->parameters.size() == static_cast<size_t>(argumentCount)))
            return method;
    return nullptr;
}

// Walks from the object's actual class towards the base and returns the first match by name and
// parameter count. Reaching the declaring class means nothing overrides the method, so it is
// returned itself. Static and non-virtual methods, and a null object, also give back the method
// unchanged.
const Method* ObjectGetVirtualMethod(const ManagedObject* object, const Method* method)
{
    if (object == nullptr || method == nullptr || method->IsStatic())
        return method;
    const bool fromInterface = method->klass->kind == ClassKind::Interface;
    if (!fromInterface && (method->flags & (kMethodVirtual | kMethodAbstract)) == 0)
        return method;
    const int count = static_cast<int>(method->parameters.size());
    std::string explicitName;
    if (fromInterface)
    {
        // An explicit interface implementation is registered under the qualified interface name:
        // Hit of IDamage in namespace Game is looked for as "Game.IDamage.Hit". At each class
        // level the plain name is tried first.
        explicitName = method->klass->nameSpace.empty() ? method->klass->name
                                                        : method->klass->nameSpace + "." + method->klass->name;
        explicitName += "." + method->name;
    }
    for (const Class* current = object->GetClass(); current != nullptr; current = current->parent)
    {
        if (current == method->klass)
            return method;
        // An entry without an invoker has no code to call, so the search continues past it to the
        // explicit name and the base classes.
        if (Method* found = ClassGetMethodFromName(current, method->name.c_str(), count);
            found != nullptr && found->invoker != nullptr)
            return found;
        if (fromInterface)
            if (Method* found = ClassGetMethodFromName(current, explicitName.c_str(), count); found != nullptr)
                return found;
    }
    return method;
}

namespace
{
// Builds the full name recursively. For a nested class only the outermost type contributes its
// namespace, giving "Game.Outer/Inner"; generic arguments are written in full, as in
// "Game.Pair<Game.A,Game.B>", and an array is its element's name followed by the rank suffix.
void AppendTypeName(std::string& out, const Class* klass)
{
    if (klass->kind == ClassKind::Array)
    {
        AppendTypeName(out, klass->elementClass);
        out += ArrayRankSuffix(klass->rank);
        return;
    }
    if (klass->declaringType != nullptr)
    {
        AppendTypeName(out, klass->declaringType);
        out += '/';
    }
    else if (!klass->nameSpace.empty())
    {
        out += klass->nameSpace;
        out += '.';
    }
    out += klass->name;
    if (klass->kind == ClassKind::Inflated)
    {
        out += '<';
        for (size_t i = 0; i < klass->genericArguments.size(); ++i)
        {
            if (i > 0)
                out += ',';
            AppendTypeName(out, klass->genericArguments[i]);
        }
        out += '>';
    }
}
} // namespace

// The text is a separate malloc copy with its terminator, owned by the caller and released with
// FreeText. Null means there was no type or no memory.
char* TypeGetName(const Type* type)
{
    if (type == nullptr || type->klass == nullptr)
        return nullptr;
    std::string name;
    AppendTypeName(name, type->klass);
    char* copy = static_cast<char*>(std::malloc(name.size() + 1));
    if (copy != nullptr)
        std::memcpy(copy, name.c_str(), name.size() + 1);
    return copy;
}

void FreeText(char* text)
{
    std::free(text);
}

// Registering the same signature again replaces the earlier function.
void AddInternalCall(const char* signature, void* function)
{
    Registry& registry = GetRegistry();
    std::lock_guard<std::recursive_mutex> lock(registry.mutex);
    registry.internalCalls[signature] = function;
}

void* FindInternalCall(const char* signature)
{
    Registry& registry = GetRegistry();
    std::lock_guard<std::recursive_mutex> lock(registry.mutex);
    auto found = registry.internalCalls.find(signature);
    if (found == registry.internalCalls.end())
    {
        // With no entry for the full signature, the name without its parameter list is tried:
        // "A.B::C(int)" falls back to "A.B::C". An entry for one overload therefore takes
        // precedence over an entry for all of them.
        const char* paren = std::strchr(signature, '(');
        if (paren != nullptr)
            found = registry.internalCalls.find(std::string(signature, static_cast<size_t>(paren - signature)));
    }
    return found != registry.internalCalls.end() ? found->second : nullptr;
}

// Never returns null: a signature found neither in full nor by its bare name raises a missing
// method error. Callers that want to test for a function use FindInternalCall.
void* ResolveInternalCall(const char* signature)
{
    if (void* function = FindInternalCall(signature))
        return function;
    RaiseMissingMethod(signature);
}
} // namespace scriptrt
