#pragma once

// The managed runtime stand-in: classes registered by C++ code, objects on a collected heap
// (bdwgc), strings, arrays, exceptions, handles, threads. The engine's scripting layer calls
// these operations; game code writes managed classes in C++ (see README.md beside this file).
//
// Threads: every call runs on the main thread (the one that called Initialize) or on a thread
// known to the collector (an engine thread, or one attached with ThreadAttach).

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Shims/ScriptRuntime/ManagedObject.h"
#include "Shims/ScriptRuntime/Metadata.h"

namespace scriptrt
{
struct Domain;
struct Thread;

// ---- Start-up and shut-down -----------------------------------------------------------------
// Starts the collector and registers the core library and every queued class; main thread, before
// any engine thread starts. Safe to call again (does nothing).
void Initialize(const char* rootDomainName = "Vanto");
bool IsInitialized();
// The domain's end, on the main thread: waits for asynchronous delegate calls, runs the pending finalisers,
// then the finaliser of every object still reached (FinalizeAllObjects). Objects stay where they are (the
// collector cannot be stopped). Safe to call again (finds nothing more to finalise).
void Shutdown();
// Runs the finaliser of every object that has one and has not run it, reached or not (statics, handles,
// stacks hold no object back), so that what managed objects own outside the heap (native halves, records)
// is released before the process ends. No managed object may be used afterwards. Main thread only (does
// nothing elsewhere).
void FinalizeAllObjects();
void SetUnhandledExceptionPolicy(int policy);
void SetCommandLineArguments(int count, const char* const* arguments);
// The process arguments the runtime was given (argument 0 included), as managed code reads them.
const std::vector<std::string>& GetCommandLineArguments();
// The assembly directory is where OpenAssembly looks for game assemblies (see OpenAssembly).
void SetDirectories(const char* assemblyDirectory, const char* configDirectory);
// Where the runtime's own errors go (an assembly that fails to load); null: standard error.
using ErrorReporter = void (*)(const char* message);
void SetErrorReporter(ErrorReporter reporter);
// Registers a native under its signature text ("Namespace.Class::Method(args)"); a later one
// replaces it.
void AddInternalCall(const char* signature, void* function);
// Full signature first, then the text before '('; null when neither is registered.
void* FindInternalCall(const char* signature);
// The same, raising the missing-method exception (with the signature as its message) when neither is
// registered.
void* ResolveInternalCall(const char* signature);

// ---- Images and classes ---------------------------------------------------------------------
Domain* DomainGet();
// An assembly is a named group of registered classes ("mscorlib.dll", "VantoEngine.dll", ...).
// When no class names it yet and an assembly directory is set, the shared object
// "<directory>/<name without .dll>.so" is loaded (its static registrations add its classes) and the
// name looked up again; names holding '/' or ".." are refused. Null when no class names it. Images
// and assemblies are the same record here.
Image* OpenAssembly(const char* name);
Image* GetCoreLibraryImage();
const char* ImageGetName(const Image* image);
Class* ClassFromName(const Image* image, const char* nameSpace, const char* name);
Class* ClassFromSystemType(const ManagedObject* systemType); // null for null
ManagedObject* TypeGetSystemType(const Type* type);          // made once per class, never collected
Type* ClassGetType(Class* klass);
// The interface half of ClassIsSubclassOf: `klass` or a base of it implements the interface `base`.
bool ClassImplementsInterface(const Class* klass, const Class* base);
// True for klass == base. Inline: game code tests module classes on every day of play.
inline bool ClassIsSubclassOf(const Class* klass, const Class* base, bool checkInterfaces)
{
    if (klass == nullptr || base == nullptr)
        return false;
    for (const Class* current = klass; current != nullptr; current = current->parent)
        if (current == base)
            return true;
    return checkInterfaces && base->kind == ClassKind::Interface && ClassImplementsInterface(klass, base);
}
bool ClassHasAttribute(const Class* klass, const Class* attribute);
// The attribute instances that `klass` declares of `attribute` or a class derived from it (null: all),
// in declaration order; with `inherit`, followed by those of its base classes, nearest first. An
// object array, empty when there are none; each instance is built once and kept for the process.
Array* ClassGetCustomAttributes(Class* klass, const Class* attribute, bool inherit);
// 1, 2, 4, 8 by kind; an enum's underlying size; a struct's value size; 0 for void; 0xFFFFFFFF for
// classes that cannot be array elements (open generic definitions).
uint32_t ClassArrayElementSize(const Class* klass);
Field* ClassGetFieldFromName(const Class* klass, const char* name); // bases too
Type* ClassEnumBaseType(const Class* klass);
// Methods with the name and argument count (-1: any), this class only.
Method* ClassGetMethodFromName(const Class* klass, const char* name, int argumentCount);
// The implementation of `method` for the object's class: overrides of virtual methods and
// implementations of interface methods (by name, or "Interface.Full.Name.Method"); others as given.
const Method* ObjectGetVirtualMethod(const ManagedObject* object, const Method* method);
bool MethodHasAttribute(const Method* method, const Class* attribute);
// The attribute instances `method` declares of `attribute` or a class derived from it (null: all), in
// declaration order; with `inherit`, a virtual method's are followed by those of the base methods it
// overrides (same name and parameter types), nearest first. An object array, empty when there are none.
Array* MethodGetCustomAttributes(const Method* method, const Class* attribute, bool inherit);
// The instance method named `name` of `klass` or, unless private there, of a base class (nearest
// first): what reflection finds with the instance, public and non-public binding flags. Null if none.
Method* ClassGetInstanceMethod(const Class* klass, const char* name);
bool FieldHasAttribute(const Field* field, const Class* attribute);
// "Namespace.Outer/Inner", constructed generics as "Name[Args]", arrays with "[]"; malloc'd copy
// that the caller releases with FreeText.
char* TypeGetName(const Type* type);
void FreeText(char* text);

// ---- Objects -------------------------------------------------------------------------------------
inline Class* ObjectGetClass(const ManagedObject* object)
{
    return object != nullptr ? const_cast<Class*>(object->GetClass()) : nullptr;
}
// Allocates and builds the C++ object without the managed constructor; null when the allocation
// raised (out of memory, abstract class, interface).
ManagedObject* ObjectNew(Class* klass);
// Runs the default constructor (".ctor" without arguments, when the class registered one).
void ObjectInit(ManagedObject* object, ManagedObject** exception);
ManagedObject* ValueBox(Class* klass, const void* value);
void* ObjectUnbox(ManagedObject* boxed);
// Calls `method` on `self` (null for static methods; a value's address for value types) with
// `args`. A managed exception, and any std::exception wrapped as System.Exception, comes back
// through `exception` (which may be null: the exception is then dropped) and never escapes.
ManagedObject* RuntimeInvoke(const Method* method, void* self, void** args, ManagedObject** exception);

// ---- Strings and arrays ----------------------------------------------------------------------
String* StringNewUTF16(const char16_t* units, size_t count);
// Malformed UTF-8 never fails: each byte that cannot start a legal sequence becomes U+FFFD.
String* StringNewLen(const char* utf8, size_t byteLength);
String* StringNew(const char* utf8);            // NUL-terminated; null gives null
std::string StringToUTF8(const String* string); // empty for null
bool StringEquals(const String* a, const String* b);
// The units of `a` then `b`, a null text counting as empty; a new string (never null: out of memory raises).
String* StringConcat(const String* a, const String* b);
// System.Object's own GetHashCode and Equals: strings and boxed values by value, anything else by
// identity (0 for null). The default key equality of dictionaries, unless a key's class has its own.
int32_t ObjectGetHashCode(const ManagedObject* object);
bool ObjectEquals(const ManagedObject* a, const ManagedObject* b);
// String.GetHashCode: the hash the runtime's dictionaries key strings by; NullReferenceException for null.
int32_t StringGetHashCode(const String* string);
// String.Substring(start, length); ArgumentOutOfRangeException when the range leaves the text,
// NullReferenceException for null.
String* StringSubstring(const String* string, int32_t start, int32_t length);
// String.Insert(index, value): ArgumentNullException for a null value, ArgumentOutOfRangeException for
// an index outside 0 .. length, NullReferenceException for a null string.
String* StringInsert(const String* string, int32_t index, const String* value);
// String.Replace(oldValue, newValue), ordinal; a null new value removes. ArgumentNullException for a
// null old value, ArgumentException for an empty one.
String* StringReplace(const String* string, const String* oldValue, const String* newValue);
// Ordinal comparison ignoring case: each UTF-16 unit through the invariant upper case. Nulls sort first.
int32_t StringCompareOrdinalIgnoreCase(const String* a, const String* b);
// The hash that goes with it: equal under StringCompareOrdinalIgnoreCase gives equal hashes.
int32_t StringGetHashCodeOrdinalIgnoreCase(const String* string);
// The invariant upper case of one UTF-16 unit (letters outside the basic planes' simple pairs stay).
char16_t CharToUpperInvariant(char16_t unit);
char16_t CharToLowerInvariant(char16_t unit);
// String.ToLower: each UTF-16 unit through CharToLowerInvariant (the runtime's culture is the invariant
// one); a new string. NullReferenceException for null.
String* StringToLower(const String* string);
Array* ArrayNew(Class* elementClass, size_t length);
// The same, built as the C++ type `construct` makes (TypedArray<T>, through NewArray<T>).
Array* ArrayNewAs(Class* elementClass, size_t length, ConstructFunction construct);
template <class T> TypedArray<T>* NewArray(size_t length)
{
    return static_cast<TypedArray<T>*>(ArrayNewAs(ClassFor<T>(), length, &ConstructObject<TypedArray<T>>));
}
// `array` as the TypedArray<T> that C++ code reads it through, for an array whose elements are T (or,
// for references, of a class derived from T's). One built as another C++ type (made before its class
// was bound to TypedArray<T>, or holding a derived class's references) is copied into a new array of
// T's class: reading it through a type it is not would be undefined. Null stays null.
template <class T> TypedArray<T>* ArrayAs(Array* array)
{
    if (array == nullptr)
        return nullptr;
    if (auto* typed = dynamic_cast<TypedArray<T>*>(array))
        return typed;
    TypedArray<T>* copy = NewArray<T>(array->Length());
    if (copy != nullptr)
        std::memcpy(copy->Data(), array->Data(), array->Length() * sizeof(T));
    return copy;
}

// ---- Memory ------------------------------------------------------------------------------------
// Strong handles keep their target alive and are safe from any thread. 0 is no handle.
uint32_t GCHandleNew(ManagedObject* object);
void GCHandleFree(uint32_t handle);
ManagedObject* GCHandleGetTarget(uint32_t handle);
// One small increment of collection; on the main thread, then runs the pending finalisers.
void CollectALittle();
// A full collection; on the main thread, then runs the pending finalisers.
void CollectFull();
// Runs the finalisers of the objects found unreachable so far; main thread only (does nothing elsewhere).
// An exception a finaliser throws raises the current domain's UnhandledException event and never
// escapes.
size_t RunPendingFinalizers();
// Where exceptions that no caller receives go (a finaliser's) while nothing handles the domain's
// UnhandledException event, or when a handler throws; null: the error reporter, with the exception's
// class and message.
using UnhandledExceptionReporter = void (*)(ManagedObject* exception);
void SetUnhandledExceptionReporter(UnhandledExceptionReporter reporter);
// True while a finaliser runs on this thread. Finalisers run on the main thread here, where a runtime
// with a finaliser thread of its own would run them: what they raise ends only that work.
bool IsRunningFinalizer();
// GC.SuppressFinalize: the object's finaliser will not run (ArgumentNullException for null).
void GCSuppressFinalize(ManagedObject* object);
size_t GetHeapSize();
// Bytes allocated from the managed heap since start-up: what a code path allocates is the difference.
size_t GetAllocatedBytes();
// False in ThreadSanitizer builds, where the heap only grows (see README.md).
bool CollectionEnabled();

// Reachability walk (unused-asset collection): from roots and static fields through the field
// metadata, each object once, with the collector paused. Objects of `filter` or derived from it
// are reported to `report` in batches of at most kLivenessBatchSize.
constexpr size_t kLivenessBatchSize = 1024;
struct LivenessState;
using LivenessReport = void (*)(ManagedObject** objects, size_t count, void* userData);
using LivenessHook = void (*)();
LivenessState* LivenessBegin(Class* filter, size_t expectedCount, LivenessReport report, void* userData,
                             LivenessHook stopWorld, LivenessHook startWorld);
void LivenessFromRoot(ManagedObject* root, LivenessState* state);
void LivenessFromStatics(LivenessState* state);
void LivenessEnd(LivenessState* state); // reports what is left and frees the walk

// ---- Threads -----------------------------------------------------------------------------------
Thread* ThreadCurrent();              // null when the calling thread is not attached
Thread* ThreadAttach(Domain* domain); // registers the calling thread with the collector
void ThreadDetach(Thread* thread);    // the calling thread's own record only

// ---- Exceptions ---------------------------------------------------------------------------------
// A new exception of the named class (deriving from System.Exception) with the message; null when
// the class is missing.
ManagedObject* ExceptionFromNameMessage(const Image* image, const char* nameSpace, const char* name,
                                        const char* message);
ManagedObject* ArgumentNullException(const char* parameterName);
// System.Reflection.TargetInvocationException wrapping `inner` (kept only when it is an exception).
ManagedObject* NewTargetInvocationException(ManagedObject* inner);
// "Cannot access a disposed object." with the object's name.
ManagedObject* NewObjectDisposedException(const char* objectName);
// Throws up to the nearest RuntimeInvoke; native frames in between must be exception-safe.
[[noreturn]] void Raise(ManagedObject* exception);
// The exception being handled, as a managed object: what Raise threw, or a native exception made a
// System.Exception with its text. Only inside a catch block.
ManagedObject* CaughtException();
} // namespace scriptrt
