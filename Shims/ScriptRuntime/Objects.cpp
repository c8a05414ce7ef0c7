// Objects, strings, arrays, boxes, handles, invocation and exceptions.

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <exception>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <string_view>

#include <gc/gc.h>

#include "Runtime/Core/Strings/UnicodeConversion.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/Delegates.h"
#include "Shims/ScriptRuntime/RuntimeState.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Shims/ScriptRuntime/StackTrace.h"

namespace scriptrt
{
static_assert(sizeof(ManagedObject) == 16, "the object header is two words");
static_assert(sizeof(Array) == Array::kArrayDataOffset, "array elements follow a 32-byte header");
static_assert(sizeof(IntPtr) == 8);

namespace
{
std::atomic<UnhandledExceptionReporter> s_UnhandledExceptionReporter{nullptr};
thread_local int t_FinalizerDepth = 0;
} // namespace

ManagedObject* CaughtException()
{
    try
    {
        throw;
    }
    catch (const ManagedException& raised)
    {
        return raised.Object();
    }
    catch (const std::exception& error)
    {
        return ExceptionFromNameMessage(GetCoreLibraryImage(), "System", "Exception", error.what());
    }
    catch (...)
    {
        return ExceptionFromNameMessage(GetCoreLibraryImage(), "System", "Exception", "Unknown native exception");
    }
}

// The domain's UnhandledException handlers (the engine's catcher, once registered) take it; without
// any, or when a handler itself throws, the reporter does.
void ReportUnhandledException(ManagedObject* exception)
{
    try
    {
        if (RaiseUnhandledException(exception))
            return;
    }
    catch (...)
    {
        exception = CaughtException();
    }
    if (UnhandledExceptionReporter reporter = s_UnhandledExceptionReporter.load(std::memory_order_acquire))
    {
        reporter(exception);
        return;
    }
    const Class* klass = ClassOfObject(exception);
    const auto* managed = klass != nullptr && ClassHasParent(klass, Exception::StaticClass())
                              ? static_cast<const Exception*>(exception)
                              : nullptr;
    const std::string text = "unhandled exception " + (klass != nullptr ? klass->name : std::string("(null)")) + ": " +
                             (managed != nullptr ? StringToUTF8(managed->message) : std::string());
    ReportRuntimeError(text.c_str());
}

namespace
{
// Finalisers run inside whatever asked for a collection (a frame's memory clean-up): what they throw
// is reported here and goes no further.
void FinalizeObject(void* object, void*)
{
    ++t_FinalizerDepth;
    try
    {
        static_cast<ManagedObject*>(object)->Finalize();
    }
    catch (...)
    {
        ReportUnhandledException(CaughtException());
    }
    --t_FinalizerDepth;
}

// Managed memory starts zeroed; the collector clears only the memory it scans.
void* AllocateMemory(size_t bytes, bool hasReferences)
{
    if (hasReferences)
        return GC_MALLOC(bytes);
    void* memory = GC_MALLOC_ATOMIC(bytes);
    if (memory != nullptr)
        std::memset(memory, 0, bytes);
    return memory;
}

template <class T> T* Finish(T* object, const Class* klass)
{
    ObjectAccess::SetClass(object, klass);
    if (klass->hasFinalizer && AdmitFinalizer())
        GC_REGISTER_FINALIZER_NO_ORDER(object, &FinalizeObject, nullptr, nullptr, nullptr);
    return object;
}
} // namespace

Class* ClassOfObject(const ManagedObject* object)
{
    return object != nullptr ? const_cast<Class*>(object->GetClass()) : nullptr;
}

ManagedObject* ObjectNew(Class* klass)
{
    if (klass == nullptr || klass->construct == nullptr || (klass->flags & kTypeAbstract) != 0 ||
        klass->kind == ClassKind::GenericDefinition)
        return nullptr;
    void* memory = AllocateMemory(klass->instanceSize, klass->hasReferences);
    if (memory == nullptr)
        return nullptr;
    return Finish(klass->construct(memory), klass);
}

void ObjectInit(ManagedObject* object, ManagedObject** exception)
{
    if (exception != nullptr)
        *exception = nullptr;
    if (object == nullptr)
        return;
    for (const Class* klass = object->GetClass(); klass != nullptr; klass = klass->parent)
    {
        if (Method* constructor = ClassGetMethodFromName(klass, ".ctor", 0))
        {
            RuntimeInvoke(constructor, object, nullptr, exception);
            return;
        }
    }
}

void GCSuppressFinalize(ManagedObject* object)
{
    if (object == nullptr)
        Raise(ArgumentNullException("obj"));
    if (object->GetClass()->hasFinalizer)
        GC_REGISTER_FINALIZER_NO_ORDER(object, nullptr, nullptr, nullptr, nullptr);
}

ManagedObject* BoxValue(Class* klass, const void* value)
{
    if (klass == nullptr)
        return nullptr;
    if (IsReferenceClass(klass))
        return *static_cast<ManagedObject* const*>(value);
    const size_t size = ClassArrayElementSize(klass);
    void* memory = AllocateMemory(16 + size, klass->hasReferences);
    if (memory == nullptr)
        return nullptr;
    Boxed* boxed = new (memory) Boxed();
    std::memcpy(boxed->Value(), value, size);
    return Finish(boxed, klass);
}

ManagedObject* ValueBox(Class* klass, const void* value)
{
    return BoxValue(klass, value);
}

void* ObjectUnbox(ManagedObject* boxed)
{
    return reinterpret_cast<uint8_t*>(boxed) + 16;
}

// ---- Strings --------------------------------------------------------------------------------------

String* StringNewUTF16(const char16_t* units, size_t count)
{
    if (count > static_cast<size_t>(std::numeric_limits<int32_t>::max() / 2 - 32))
        return nullptr;
    void* memory = GC_MALLOC_ATOMIC(ObjectAccess::kStringCharsOffset + (count + 1) * sizeof(char16_t));
    if (memory == nullptr)
        return nullptr;
    String* string = new (memory) String();
    ObjectAccess::SetStringLength(string, static_cast<int32_t>(count));
    if (count > 0)
        std::memcpy(string->Chars(), units, count * sizeof(char16_t));
    string->Chars()[count] = 0;
    return Finish(string, ClassFor<String*>());
}

String* StringNewLen(const char* utf8, size_t byteLength)
{
    if (utf8 == nullptr)
        return nullptr;
    if (byteLength > static_cast<size_t>(std::numeric_limits<int32_t>::max() / 2 - 32))
        return nullptr;
    // No sequence gives more units than bytes, and each refused byte gives one unit.
    char16_t stackUnits[512];
    std::unique_ptr<char16_t[]> heapUnits;
    char16_t* units = stackUnits;
    if (byteLength > 512)
    {
        heapUnits.reset(new (std::nothrow) char16_t[byteLength]);
        if (heapUnits == nullptr)
            return nullptr;
        units = heapUnits.get();
    }
    const uint8_t* source = reinterpret_cast<const uint8_t*>(utf8);
    const uint8_t* const end = source + byteLength;
    char16_t* target = units;
    while (ConvertUTF8toUTF16(&source, end, &target, units + byteLength, true) != ConversionOK)
    {
        *target++ = 0xFFFD;
        ++source;
    }
    return StringNewUTF16(units, static_cast<size_t>(target - units));
}

String* StringNew(const char* utf8)
{
    return utf8 != nullptr ? StringNewLen(utf8, std::strlen(utf8)) : nullptr;
}

std::string StringToUTF8(const String* string)
{
    std::string result;
    if (string == nullptr || string->Length() == 0)
        return result;
    result.resize(static_cast<size_t>(string->Length()) * 3);
    size_t bytes = 0;
    if (!UTF16ToUTF8(string->Chars(), static_cast<size_t>(string->Length()), result.data(), bytes))
        bytes = 0;
    result.resize(bytes);
    return result;
}

bool StringEquals(const String* a, const String* b)
{
    if (a == b)
        return true;
    if (a == nullptr || b == nullptr || a->Length() != b->Length())
        return false;
    return std::memcmp(a->Chars(), b->Chars(), static_cast<size_t>(a->Length()) * sizeof(char16_t)) == 0;
}

String* StringConcat(const String* a, const String* b)
{
    std::u16string units;
    if (a != nullptr)
        units.append(a->Chars(), static_cast<size_t>(a->Length()));
    if (b != nullptr)
        units.append(b->Chars(), static_cast<size_t>(b->Length()));
    String* joined = StringNewUTF16(units.data(), units.size());
    if (joined == nullptr)
        RaiseCoreException("OutOfMemoryException", "Out of memory joining two strings.");
    return joined;
}

String* StringSubstring(const String* string, int32_t start, int32_t length)
{
    if (string == nullptr)
        RaiseCoreException("NullReferenceException", "Object reference not set to an instance of an object");
    if (start < 0 || length < 0 || start > string->Length() - length)
        RaiseCoreException("ArgumentOutOfRangeException", "Substring %d+%d of a text of %d units.", start, length,
                           string->Length());
    String* part = StringNewUTF16(string->Chars() + start, static_cast<size_t>(length));
    if (part == nullptr)
        RaiseCoreException("OutOfMemoryException", "Out of memory cutting a string.");
    return part;
}

String* StringInsert(const String* string, int32_t index, const String* value)
{
    if (string == nullptr)
        RaiseCoreException("NullReferenceException", "Object reference not set to an instance of an object");
    if (value == nullptr)
        RaiseCoreException("ArgumentNullException", "Value cannot be null.\nParameter name: value");
    if (index < 0 || index > string->Length())
        RaiseCoreException("ArgumentOutOfRangeException", "Insertion at %d into a text of %d units.", index,
                           string->Length());
    std::u16string units(string->Chars(), static_cast<size_t>(index));
    units.append(value->Chars(), static_cast<size_t>(value->Length()));
    units.append(string->Chars() + index, static_cast<size_t>(string->Length() - index));
    String* joined = StringNewUTF16(units.data(), units.size());
    if (joined == nullptr)
        RaiseCoreException("OutOfMemoryException", "Out of memory inserting into a string.");
    return joined;
}

String* StringReplace(const String* string, const String* oldValue, const String* newValue)
{
    if (string == nullptr)
        RaiseCoreException("NullReferenceException", "Object reference not set to an instance of an object");
    if (oldValue == nullptr)
        RaiseCoreException("ArgumentNullException", "Value cannot be null.\nParameter name: oldValue");
    if (oldValue->Length() == 0)
        RaiseCoreException("ArgumentException", "String cannot be of zero length.\nParameter name: oldValue");
    const std::u16string_view text(string->Chars(), static_cast<size_t>(string->Length()));
    const std::u16string_view from(oldValue->Chars(), static_cast<size_t>(oldValue->Length()));
    const std::u16string_view to = newValue != nullptr
                                       ? std::u16string_view(newValue->Chars(), static_cast<size_t>(newValue->Length()))
                                       : std::u16string_view();
    std::u16string units;
    size_t at = 0;
    for (size_t found = text.find(from); found != std::u16string_view::npos; found = text.find(from, at))
    {
        units.append(text.substr(at, found - at));
        units.append(to);
        at = found + from.size();
    }
    units.append(text.substr(at));
    String* replaced = StringNewUTF16(units.data(), units.size());
    if (replaced == nullptr)
        RaiseCoreException("OutOfMemoryException", "Out of memory replacing in a string.");
    return replaced;
}

// The simple one-to-one upper-case pairs of Latin, Greek and Cyrillic; other units map to themselves.
char16_t CharToUpperInvariant(char16_t unit)
{
    const auto shifted = [](char16_t c, int delta) { return static_cast<char16_t>(static_cast<int>(c) + delta); };
    if (unit >= u'a' && unit <= u'z')
        return shifted(unit, -32);
    if (unit < 0x80)
        return unit;
    if (unit == 0xB5)
        return 0x39C;
    if ((unit >= 0xE0 && unit <= 0xFE && unit != 0xF7))
        return shifted(unit, -32);
    if (unit == 0xFF)
        return 0x178;
    if (unit >= 0x100 && unit <= 0x17F && unit != 0x131 && unit != 0x138 && unit != 0x149 && unit != 0x178 &&
        unit != 0x17F)
    {
        // Pairs sit at (even, odd) up to 0x137 and from 0x14A, at (odd, even) between.
        const bool oddLower = unit < 0x138 || (unit >= 0x14A && unit <= 0x177);
        if (oddLower)
            return (unit & 1) != 0 ? shifted(unit, -1) : unit;
        return (unit & 1) == 0 ? shifted(unit, -1) : unit;
    }
    if (unit >= 0x3B1 && unit <= 0x3CB && unit != 0x3C2)
        return shifted(unit, -32);
    if (unit == 0x3C2)
        return 0x3A3;
    if (unit >= 0x430 && unit <= 0x44F)
        return shifted(unit, -32);
    if (unit >= 0x450 && unit <= 0x45F)
        return shifted(unit, -80);
    if (unit >= 0xFF41 && unit <= 0xFF5A)
        return shifted(unit, -32);
    return unit;
}

// The inverse of CharToUpperInvariant: the lower case of each of its pairs; other units map to themselves.
char16_t CharToLowerInvariant(char16_t unit)
{
    const auto shifted = [](char16_t c, int delta) { return static_cast<char16_t>(static_cast<int>(c) + delta); };
    if (unit >= u'A' && unit <= u'Z')
        return shifted(unit, 32);
    if (unit < 0x80)
        return unit;
    if (unit >= 0xC0 && unit <= 0xDE && unit != 0xD7)
        return shifted(unit, 32);
    if (unit == 0x178)
        return 0xFF;
    if (unit >= 0x100 && unit <= 0x17E && unit != 0x130 && unit != 0x138 && unit != 0x149)
    {
        // The upper case of a pair is the even unit up to 0x137 and from 0x14A, the odd one between.
        const bool evenUpper = unit < 0x138 || (unit >= 0x14A && unit <= 0x177);
        if (evenUpper)
            return (unit & 1) == 0 ? shifted(unit, 1) : unit;
        return (unit & 1) != 0 ? shifted(unit, 1) : unit;
    }
    if (unit >= 0x391 && unit <= 0x3AB && unit != 0x3A2)
        return shifted(unit, 32);
    if (unit >= 0x410 && unit <= 0x42F)
        return shifted(unit, 32);
    if (unit >= 0x400 && unit <= 0x40F)
        return shifted(unit, 80);
    if (unit >= 0xFF21 && unit <= 0xFF3A)
        return shifted(unit, 32);
    return unit;
}

String* StringToLower(const String* string)
{
    if (string == nullptr)
        RaiseCoreException("NullReferenceException", "Object reference not set to an instance of an object");
    std::u16string units(string->Chars(), static_cast<size_t>(string->Length()));
    for (char16_t& unit : units)
        unit = CharToLowerInvariant(unit);
    String* lowered = StringNewUTF16(units.data(), units.size());
    if (lowered == nullptr)
        RaiseCoreException("OutOfMemoryException", "Out of memory lower-casing a string.");
    return lowered;
}

int32_t StringCompareOrdinalIgnoreCase(const String* a, const String* b)
{
    if (a == b)
        return 0;
    if (a == nullptr)
        return -1;
    if (b == nullptr)
        return 1;
    const int32_t common = a->Length() < b->Length() ? a->Length() : b->Length();
    for (int32_t i = 0; i < common; ++i)
    {
        const int ua = CharToUpperInvariant(a->Chars()[i]);
        const int ub = CharToUpperInvariant(b->Chars()[i]);
        if (ua != ub)
            return ua - ub;
    }
    return a->Length() - b->Length();
}

int32_t StringGetHashCodeOrdinalIgnoreCase(const String* string)
{
    if (string == nullptr)
        RaiseCoreException("ArgumentNullException", "Value cannot be null.\nParameter name: obj");
    // FNV-1a over the upper-cased units; unsigned so that the sum wraps.
    uint32_t hash = 2166136261u;
    for (int32_t i = 0; i < string->Length(); ++i)
    {
        hash ^= CharToUpperInvariant(string->Chars()[i]);
        hash *= 16777619u;
    }
    return static_cast<int32_t>(hash);
}

// ---- Arrays ---------------------------------------------------------------------------------------

Array* ArrayNew(Class* elementClass, size_t length)
{
    return ArrayNewAs(elementClass, length, nullptr);
}

Array* ArrayNewAs(Class* elementClass, size_t length, ConstructFunction construct)
{
    if (elementClass == nullptr)
        return nullptr;
    const uint32_t elementSize = ClassArrayElementSize(elementClass);
    if (elementSize == 0xFFFFFFFFu)
        return nullptr;
    if (elementSize != 0 && length > (std::numeric_limits<size_t>::max() / 2 - Array::kArrayDataOffset) / elementSize)
        return nullptr;
    Class* arrayClass = GetArrayClass(elementClass, 1);
    void* memory = AllocateMemory(Array::kArrayDataOffset + length * elementSize, arrayClass->hasReferences);
    if (memory == nullptr)
        return nullptr;
    if (construct == nullptr)
        construct = __atomic_load_n(&arrayClass->construct, __ATOMIC_ACQUIRE);
    Array* array = construct != nullptr ? static_cast<Array*>(construct(memory)) : new (memory) Array();
    ObjectAccess::SetArrayLength(array, length);
    return Finish(array, arrayClass);
}

// ---- Handles --------------------------------------------------------------------------------------
// Slots live in pages that the collector scans and that never move, so a target is read without a
// lock. Handle = page * kPageSize + slot + 1.

namespace
{
constexpr uint32_t kPageSize = 4096;
constexpr uint32_t kMaxPages = 4096;

struct HandleTable
{
    std::mutex mutex;
    std::atomic<ManagedObject**> pages[kMaxPages] = {};
    uint32_t used = 0;              // slots handed out so far (free ones are on the free list)
    std::vector<uint32_t> freeList; // freed slot indices
};

HandleTable& GetHandleTable()
{
    static HandleTable* const table = new HandleTable();
    return *table;
}
} // namespace

uint32_t GCHandleNew(ManagedObject* object)
{
    if (object == nullptr)
        return 0;
    HandleTable& table = GetHandleTable();
    std::lock_guard<std::mutex> lock(table.mutex);
    uint32_t index;
    if (!table.freeList.empty())
    {
        index = table.freeList.back();
        table.freeList.pop_back();
    }
    else
    {
        if (table.used == kPageSize * kMaxPages)
            return 0;
        index = table.used;
        const uint32_t page = index / kPageSize;
        if (table.pages[page].load(std::memory_order_relaxed) == nullptr)
        {
            auto* slots = static_cast<ManagedObject**>(GC_MALLOC_UNCOLLECTABLE(kPageSize * sizeof(ManagedObject*)));
            if (slots == nullptr)
                return 0;
            table.pages[page].store(slots, std::memory_order_release);
        }
        ++table.used;
    }
    table.pages[index / kPageSize].load(std::memory_order_relaxed)[index % kPageSize] = object;
    return index + 1;
}

void GCHandleFree(uint32_t handle)
{
    if (handle == 0)
        return;
    HandleTable& table = GetHandleTable();
    std::lock_guard<std::mutex> lock(table.mutex);
    const uint32_t index = handle - 1;
    if (index >= table.used)
        return;
    ManagedObject** slot = &table.pages[index / kPageSize].load(std::memory_order_relaxed)[index % kPageSize];
    if (*slot == nullptr)
        return;
    *slot = nullptr;
    table.freeList.push_back(index);
}

ManagedObject* GCHandleGetTarget(uint32_t handle)
{
    if (handle == 0 || handle > kPageSize * kMaxPages)
        return nullptr;
    const uint32_t index = handle - 1;
    ManagedObject** page = GetHandleTable().pages[index / kPageSize].load(std::memory_order_acquire);
    return page != nullptr ? page[index % kPageSize] : nullptr;
}

// ---- Exceptions and invocation ------------------------------------------------------------------

ManagedException::ManagedException(ManagedObject* exception) : m_Handle(GCHandleNew(exception)) {}

ManagedException::ManagedException(const ManagedException& other) : m_Handle(GCHandleNew(other.Object())) {}

ManagedException::~ManagedException()
{
    GCHandleFree(m_Handle);
}

ManagedObject* ManagedException::Object() const
{
    return GCHandleGetTarget(m_Handle);
}

void Raise(ManagedObject* exception)
{
    // An exception raised again (after a caller received it) keeps the frames it was first raised through.
    if (exception != nullptr && ClassHasParent(ObjectGetClass(exception), Exception::StaticClass()))
    {
        auto* raised = static_cast<Exception*>(exception);
        if (raised->stackTrace == nullptr)
            raised->stackTrace = StringNew(FormatCallRecord().c_str());
    }
    throw ManagedException(exception);
}

ManagedObject* ExceptionFromNameMessage(const Image* image, const char* nameSpace, const char* name,
                                        const char* message)
{
    Class* klass = ClassFromName(image, nameSpace, name);
    if (klass == nullptr || !ClassHasParent(klass, Exception::StaticClass()))
        return nullptr;
    auto* exception = static_cast<Exception*>(ObjectNew(klass));
    if (exception != nullptr)
        exception->message = StringNew(message != nullptr ? message : "");
    return exception;
}

ManagedObject* ArgumentNullException(const char* parameterName)
{
    auto* exception = static_cast<ArgumentException*>(
        ExceptionFromNameMessage(GetCoreLibraryImage(), "System", "ArgumentNullException", "Value cannot be null."));
    if (exception != nullptr)
        exception->paramName = StringNew(parameterName != nullptr ? parameterName : "");
    return exception;
}

ManagedObject* NewTargetInvocationException(ManagedObject* inner)
{
    auto* exception = static_cast<Exception*>(
        ExceptionFromNameMessage(GetCoreLibraryImage(), "System.Reflection", "TargetInvocationException",
                                 "Exception has been thrown by the target of an invocation."));
    if (exception != nullptr && inner != nullptr && ClassHasParent(ClassOfObject(inner), Exception::StaticClass()))
        exception->innerException = static_cast<Exception*>(inner);
    return exception;
}

ManagedObject* NewObjectDisposedException(const char* objectName)
{
    const std::string name = objectName != nullptr ? objectName : "";
    const std::string message = "Cannot access a disposed object.\nObject name: '" + name + "'.";
    auto* exception = static_cast<scriptrt::ObjectDisposedException*>(
        ExceptionFromNameMessage(GetCoreLibraryImage(), "System", "ObjectDisposedException", message.c_str()));
    if (exception != nullptr)
        exception->objectName = StringNew(name.c_str());
    return exception;
}

void RaiseCoreException(const char* name, const char* format, ...)
{
    char message[5120];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(message, sizeof(message), format, arguments);
    va_end(arguments);
    Raise(ExceptionFromNameMessage(GetCoreLibraryImage(), "System", name, message));
}

void RaiseMissingMethod(const char* signature)
{
    Raise(ExceptionFromNameMessage(GetCoreLibraryImage(), "System", "MissingMethodException", signature));
}

void SetUnhandledExceptionReporter(UnhandledExceptionReporter reporter)
{
    s_UnhandledExceptionReporter.store(reporter, std::memory_order_release);
}

bool IsRunningFinalizer()
{
    return t_FinalizerDepth > 0;
}

namespace
{
// The invokers read `self` and every value-type argument through their pointers: a call that lacks one
// raises, as the managed runtime would, instead of reaching them. Internal calls take their receiver
// among the arguments.
void CheckInvocable(const Method* method, void* self, void** args)
{
    if (!method->IsStatic() && method->internalCallSignature.empty() && self == nullptr)
        RaiseCoreException("NullReferenceException",
                           "Object reference not set to an instance of an object (calling %s)", method->name.c_str());
    // Without an argument array there is nothing to read any parameter from, a reference included.
    if (args == nullptr && !method->parameters.empty())
        RaiseCoreException("ArgumentException", "The arguments of %s are missing", method->name.c_str());
    for (size_t i = 0; i < method->parameters.size(); ++i)
    {
        const Type* parameter = method->parameters[i];
        const bool byValue = parameter != nullptr && parameter->klass != nullptr && parameter->klass->IsValueType();
        if (byValue && args[i] == nullptr)
            RaiseCoreException("ArgumentException", "Argument %zu of %s is missing", i, method->name.c_str());
    }
}

// A parameterless method with its own invoker called on a receiver passes every check and needs no
// lookup: the common case (a behaviour's messages) is decided by three loads.
bool IsReadyToCall(const Method* method, const void* self) noexcept
{
    return method->invoker != nullptr && self != nullptr && method->parameters.empty();
}

// Every other call: the checks, then the receiver's override when the method has no invoker itself.
const Method* CheckedMethodToCall(const Method* method, void* self, void** args)
{
    CheckInvocable(method, self, args);
    if (method->invoker == nullptr && self != nullptr && !method->klass->IsValueType())
        method = ObjectGetVirtualMethod(static_cast<ManagedObject*>(self), method);
    if (method->invoker == nullptr)
        RaiseMissingMethod(method->name.c_str());
    return method;
}

// The call on the thread's record with the boundary that catches; with `checked` the checks and the
// lookup first. Inlined into both entries so that the common one keeps nothing but the record's link
// and the exception's address across the call.
template <bool checked>
[[gnu::always_inline]] inline ManagedObject* CallCaught(const Method* method, void* self, void** args,
                                                        ManagedObject** exception)
{
    if (exception != nullptr)
        *exception = nullptr;
    ManagedObject* caught = nullptr;
    // Pushed by hand rather than by a scope: the outer link stays in a register across the call, where a
    // scope's would be read back from the frame (whose address the record holds) on every return.
    const CallFrame* const outer = t_InnermostCallFrame;
    try
    {
        if constexpr (checked)
            method = CheckedMethodToCall(method, self, args);
        const CallFrame frame{method, outer};
        t_InnermostCallFrame = &frame;
        ManagedObject* result = method->invoker(method, self, args);
        t_InnermostCallFrame = outer;
        return result;
    }
    catch (...)
    {
        t_InnermostCallFrame = outer;
        caught = CaughtException();
    }
    if (exception != nullptr)
        *exception = caught;
    return nullptr;
}

[[gnu::noinline]] ManagedObject* CheckedRuntimeInvoke(const Method* method, void* self, void** args,
                                                      ManagedObject** exception)
{
    return CallCaught<true>(method, self, args, exception);
}
} // namespace

ManagedObject* RuntimeInvoke(const Method* method, void* self, void** args, ManagedObject** exception)
{
    if (!IsReadyToCall(method, self)) [[unlikely]]
        return CheckedRuntimeInvoke(method, self, args, exception);
    return CallCaught<false>(method, self, args, exception);
}
} // namespace scriptrt
