#pragma once

// C++ classes of the core library ("mscorlib.dll") that game code and the runtime use directly.
// Their managed names: System.Exception and the exceptions below it, System.Attribute, System.RuntimeType,
// System.DateTime, System.Collections.ArrayList/Hashtable, System.Collections.Generic.List`1 and
// Dictionary`2, and the collection interfaces.

#include <atomic>

#include "Shims/ScriptRuntime/Metadata.h"

namespace scriptrt
{
class Exception : public ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(Exception)
public:
    // COR_E_EXCEPTION, what System.Exception's constructors set.
    static constexpr int32_t kDefaultHResult = -2146233088;

    String* message = nullptr;
    Exception* innerException = nullptr;
    String* stackTrace = nullptr; // the text of the frames it was raised through; null when not recorded
    int32_t hResult = kDefaultHResult;

    String* GetMessage() { return message; }
    Exception* GetInnerException() { return innerException; }
    String* GetStackTrace() { return stackTrace; }
    int32_t GetHResult() { return hResult; }
};

class ArgumentException : public Exception
{
    SCRIPTRT_MANAGED_CLASS(ArgumentException)
public:
    String* paramName = nullptr;
};

// System.ObjectDisposedException (an InvalidOperationException): the object named was used after it
// released what it held.
class ObjectDisposedException : public Exception
{
    SCRIPTRT_MANAGED_CLASS(ObjectDisposedException)
public:
    String* objectName = nullptr;
};

// System.Attribute: the base of every attribute class (see ClassBuilder::Attribute).
class Attribute : public ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(Attribute)
};

// System.ObsoleteAttribute: marks a member that callers should stop using, with the message saying why.
class ObsoleteAttribute final : public Attribute
{
    SCRIPTRT_MANAGED_CLASS(ObsoleteAttribute)
public:
    static ObsoleteAttribute* New(const char* message);
    String* GetMessage() { return message; }

    String* message = nullptr;
};

// System.FlagsAttribute: marks an enum whose values combine members bit by bit, so a value prints as
// the names of the members it is made of.
class FlagsAttribute final : public Attribute
{
    SCRIPTRT_MANAGED_CLASS(FlagsAttribute)
};

class SystemType final : public ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(SystemType)
public:
    Class* typeClass = nullptr;
};

enum class DateTimeKind : int32_t
{
    Unspecified = 0,
    Utc = 1,
    Local = 2,
};

// 100 ns ticks since 0001-01-01 in the low 62 bits, the kind in the top two (one 64-bit word, as the
// engine boxes it). A value without a kind reads as universal time.
struct DateTime
{
    SCRIPTRT_MANAGED_CLASS(DateTime)
    static constexpr uint64_t kTicksMask = 0x3FFFFFFFFFFFFFFFull;
    static constexpr int kKindShift = 62;

    uint64_t dateData = 0;

    static DateTime Make(int64_t ticks, DateTimeKind kind)
    {
        return {(static_cast<uint64_t>(ticks) & kTicksMask) | (static_cast<uint64_t>(kind) << kKindShift)};
    }
    int64_t Ticks() const { return static_cast<int64_t>(dateData & kTicksMask); }
    DateTimeKind Kind() const { return static_cast<DateTimeKind>(dateData >> kKindShift); }
};
// Ticks of 1970-01-01 00:00:00.
constexpr int64_t kDateTimeUnixEpochTicks = 621355968000000000;
// The current local time (kind Local), or the override a test set.
DateTime DateTimeNow();
// Tests: what DateTimeNow returns until cleared with null.
void SetDateTimeNowOverride(const DateTime* now);

// System.Collections.Stack: last in, first out, of any objects.
class Stack : public ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(Stack)
public:
    static Stack* New();
    int32_t Count() const { return size; }
    void Push(ManagedObject* value);
    ManagedObject* Pop();  // InvalidOperationException when empty
    ManagedObject* Peek(); // the same
    void Clear();

    TypedArray<ManagedObject*>* items = nullptr;
    int32_t size = 0;
    int32_t version = 0;
};

// Interfaces: empty bases, recorded in the metadata.
struct IDisposable
{
    SCRIPTRT_MANAGED_CLASS(IDisposable)
};
struct IEnumerator
{
    SCRIPTRT_MANAGED_CLASS(IEnumerator)
};
struct IEnumerable
{
    SCRIPTRT_MANAGED_CLASS(IEnumerable)
};

// System.Array.GetEnumerator: an IEnumerator over the array's elements in index order (values boxed). A
// null array raises NullReferenceException.
ManagedObject* ArrayGetEnumerator(Array* array);

// List`1 and ArrayList: the items array is the second field (after the DefaultCapacity constant)
// and the 32-bit count lies right after it.
class GenericList : public ManagedObject
{
public:
    Array* items = nullptr;
    int32_t size = 0;
    int32_t version = 0;

    int32_t Count() const { return size; }
    // The element class of the items (Object for ArrayList).
    Class* ElementClass() const;
    // `value` points to the element's value (value types) or is the object itself (references).
    void AddElement(const void* value);
    void* ElementAddress(int32_t index); // raises IndexOutOfRangeException when out of range
    // List.RemoveAt: the elements after `index` move down one; ArgumentOutOfRangeException when out of
    // range. The freed last slot is zeroed, so the collector does not keep what it held.
    void RemoveAt(int32_t index);
    // List.Clear: no elements; the storage stays (zeroed), at the capacity it grew to.
    void Clear();
    // List.Capacity: the length of the storage. Setting it moves the elements into storage of exactly that
    // length; below the count it raises ArgumentOutOfRangeException.
    int32_t get_Capacity() const { return items != nullptr ? static_cast<int32_t>(items->Length()) : 0; }
    void set_Capacity(int32_t capacity);
};

class ArrayList final : public GenericList
{
    SCRIPTRT_MANAGED_CLASS(ArrayList)
public:
    int32_t Add(ManagedObject* value);
    ManagedObject* Get(int32_t index) { return *static_cast<ManagedObject**>(ElementAddress(index)); }
};

// A List`1 of T, typed for C++ callers; the runtime maps List<T>* to the constructed class.
template <class T> class List : public GenericList
{
public:
    // With room left in the items array (whose elements are laid out as T) the value is stored here;
    // growing goes through the untyped body.
    void Add(const T& value)
    {
        const int32_t at = size;
        if (items != nullptr && static_cast<size_t>(at) < items->Length())
        {
            items->template At<T>(static_cast<size_t>(at)) = value;
            size = at + 1;
            ++version;
            return;
        }
        if constexpr (std::is_pointer_v<T>)
            AddElement(value);
        else
            AddElement(&value);
    }
    // An index outside the list raises through the untyped body.
    T& operator[](int32_t index)
    {
        if (static_cast<uint32_t>(index) >= static_cast<uint32_t>(size))
            return *static_cast<T*>(ElementAddress(index));
        return items->template At<T>(static_cast<size_t>(index));
    }
    static List* New(); // an empty list (items allocated on first Add)
};

Class* GenericListDefinition();
Class* GenericDictionaryDefinition();
ManagedObject* ObjectNew(Class* klass);

// Makes objects of a constructed class as the C++ type that C++ code will see them as.
Class* BindConstruct(Class* klass, ConstructFunction construct);

// Cached without a guarded static: a class with a list of itself asks for this list class again while
// its own registration, started from here, is still running. Making the class twice is harmless: the
// runtime keeps one constructed class per argument list.
template <class T> struct ClassOf<List<T>*>
{
    static Class* Get()
    {
        static std::atomic<Class*> cached{nullptr};
        Class* klass = cached.load(std::memory_order_acquire);
        if (klass == nullptr)
        {
            klass =
                BindConstruct(MakeGenericClass(GenericListDefinition(), {ClassFor<T>()}), &ConstructObject<List<T>>);
            cached.store(klass, std::memory_order_release);
        }
        return klass;
    }
};
template <class T> List<T>* List<T>::New()
{
    return static_cast<List<T>*>(ObjectNew(ClassOf<List<T>*>::Get()));
}

// Dictionary`2 and Hashtable: chained hash buckets over parallel arrays.
class GenericDictionary : public ManagedObject
{
public:
    TypedArray<int32_t>* buckets = nullptr; // 1-based entry index, 0 for empty
    TypedArray<int32_t>* hashes = nullptr;
    TypedArray<int32_t>* next = nullptr; // 1-based, 0 ends the chain
    Array* keySlots = nullptr;
    Array* valueSlots = nullptr;
    int32_t count = 0;
    int32_t version = 0;

    int32_t Count() const { return count; }
    Class* KeyClass() const;
    Class* ValueClass() const;
    // Keys and values as in GenericList::AddElement. Add raises ArgumentException for a key that
    // is present; Set replaces.
    void AddEntry(const void* key, const void* value, bool replace);
    // Dictionary.TryAdd: false, and nothing changes, for a key that is present.
    bool TryAddEntry(const void* key, const void* value);
    void* FindValue(const void* key); // null when absent
    // Dictionary.Remove: false when the key is absent. The last entry moves into the freed one, so
    // removal costs one chain walk and entries stay dense.
    bool RemoveEntry(const void* key);
    // Dictionary.Clear: no entries; the tables stay (zeroed), at the capacity they grew to.
    void Clear();

    // How many times the calling thread has changed a dictionary (any one: each write that moves a
    // `version` counts). A reader that finds the count as it last left it knows that none of this
    // thread's dictionaries changed meanwhile, without reading one of them.
    static uint64_t WritesOnThisThread() { return s_ThreadWrites; }

private:
    void InsertEntry(const void* key, const void* value); // the key is absent
    void NoteWrite()
    {
        ++version;
        ++s_ThreadWrites;
    }

    static inline constinit thread_local uint64_t s_ThreadWrites = 0;
};

class Hashtable final : public GenericDictionary
{
    SCRIPTRT_MANAGED_CLASS(Hashtable)
public:
    void Add(ManagedObject* key, ManagedObject* value) { AddEntry(key, value, false); }
    ManagedObject* Get(ManagedObject* key);
};

template <class K, class V> class Dictionary : public GenericDictionary
{
public:
    static Dictionary* New();
};
template <class K, class V> struct ClassOf<Dictionary<K, V>*>
{
    static Class* Get()
    {
        static Class* const klass =
            BindConstruct(MakeGenericClass(GenericDictionaryDefinition(), {ClassFor<K>(), ClassFor<V>()}),
                          &ConstructObject<Dictionary<K, V>>);
        return klass;
    }
};
template <class K, class V> Dictionary<K, V>* Dictionary<K, V>::New()
{
    return static_cast<Dictionary<K, V>*>(ObjectNew(ClassOf<Dictionary<K, V>*>::Get()));
}

// Raises System.<name> with the message (printf-style, cut at 5120 bytes).
[[noreturn]] void RaiseCoreException(const char* name, const char* format, ...) __attribute__((format(printf, 2, 3)));
} // namespace scriptrt
