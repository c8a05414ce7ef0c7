// The core library's collections: List`1, ArrayList, Dictionary`2, Hashtable, Stack, the enumerators
// and System.Array's enumerator.
// One C++ body serves every element type: elements are read and written by the element class's
// size, references as pointers.

#include <cstring>
#include <typeinfo>

#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/RuntimeState.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace scriptrt
{
namespace
{
// Stores script collections in managed arrays and exposes them to scripts as registered classes. A
// script call enters through a small registered function that recovers the C++ object from `self`
// and forwards to its method, which asks the object's own class how wide its elements are. Lists
// and stacks double a single array; dictionaries keep their entries packed in parallel arrays,
// with bucket chains threaded through them. List and dictionary enumerators copy the collection's
// version when made and raise once it differs. RegisterCollections fills the class globals, so it
// has to run before they are read.
constexpr const char* kCore = "mscorlib.dll";
// First allocation of a list, and also the value scripts see as the literal field DefaultCapacity.
constexpr int32_t kListDefaultCapacity = 4;

// One C++ layout serves three registered classes: the list, dictionary and array enumerators. They
// differ in the members registered for them, and those members decide what `collection` is cast
// to.
class CollectionEnumerator final : public ManagedObject, public IEnumerator, public IDisposable
{
public:
    // A GenericList, a GenericDictionary or an Array, according to the enumerator's registered
    // class. The casts are unchecked, so an enumerator class must be paired with the matching
    // collection in NewEnumerator.
    ManagedObject* collection = nullptr;
    // Position before the first element; MoveNext advances first and tests afterwards, so element
    // 0 is reached by the first call.
    int32_t index = -1;
    // The collection's version when the enumerator was made. Array enumerators get 0 and do not
    // read it.
    int32_t version = 0;
};

// Null until RegisterCollections assigns them. The StaticClass and definition accessors call
// EnsureCoreLibrary before reading theirs.
Class* g_ListDefinition = nullptr;
Class* g_DictionaryDefinition = nullptr;
Class* g_ArrayList = nullptr;
Class* g_Hashtable = nullptr;
Class* g_Stack = nullptr;
Class* g_ListEnumerator = nullptr;
Class* g_DictionaryEnumerator = nullptr;
Class* g_ArrayEnumerator = nullptr;

// `value` is the object itself for references, the value's address otherwise.
void StoreElement(void* slot, Class* elementClass, const void* value)
{
    // Strings and System.Object are tested by type code as well, so both take the pointer path
    // whatever IsReferenceClass answers for them. On that path a null `value` is stored as a null
    // reference; on the other path `value` must point at a full element's bytes.
    if (IsReferenceClass(elementClass) || elementClass->byValue.code == kTypeString ||
        elementClass->byValue.code == kTypeObject)
        *static_cast<const void**>(slot) = value;
    else
        std::memcpy(slot, value, ClassArrayElementSize(elementClass));
}

// Takes the slot's address for references too, unlike StoreElement, whose `value` is then the
// object itself. Reads and writes are therefore not symmetrical in what they are handed.
ManagedObject* LoadElement(const void* slot, Class* elementClass)
{
    return BoxValue(elementClass, slot);
}

// The same test StoreElement makes; the two must agree, because the key functions use this one to
// decide whether a `const void*` key is an object or the address of a value.
bool IsReference(const Class* klass)
{
    return IsReferenceClass(klass) || klass->byValue.code == kTypeString || klass->byValue.code == kTypeObject;
}

// Boxes a C++ result for an invoker, which has to return an object. The value is a by-value
// parameter, so its address is good only during the call.
template <class T> ManagedObject* BoxOf(T value)
{
    return BoxValue(ClassFor<T>(), &value);
}

// 32-bit FNV-1a: each byte is xored in before the multiplication, and unsigned overflow wraps by
// definition. Zero bytes of input give the starting value.
uint32_t HashBytes(const void* data, size_t size)
{
    uint32_t hash = 2166136261u;
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i)
        hash = (hash ^ bytes[i]) * 16777619u;
    return hash;
}

// Identity: the address, mixed so that its always-zero low bits (objects are aligned) still spread over a
// power-of-two bucket table.
uint32_t HashIdentity(const ManagedObject* object)
{
    // The result depends on nothing but the address, so it stays usable as a stored hash just as
    // long as the object keeps that address.
    uint64_t mixed = reinterpret_cast<uintptr_t>(object);
    mixed ^= mixed >> 33;
    mixed *= 0xff51afd7ed558ccdull;
    // The second shift brings high bits of the product down into the low 32 that are returned; a
    // bucket index is taken from the lowest of those.
    mixed ^= mixed >> 33;
    return static_cast<uint32_t>(mixed);
}

// Hashes strings by characters, boxes by their value bytes and other objects by address. It does
// not call a GetHashCode the class defines; KeyHashOf does that. Must stay in step with
// ObjectsEqual, so that objects it finds equal hash alike.
uint32_t HashObject(const ManagedObject* object)
{
    const Class* klass = object->GetClass();
    if (klass->byValue.code == kTypeString)
    {
        const String* string = static_cast<const String*>(object);
        // The count is in bytes, two for each UTF-16 unit: a string of length 3 hashes 6 bytes.
        return HashBytes(string->Chars(), static_cast<size_t>(string->Length()) * sizeof(char16_t));
    }
    // A box's value starts 16 bytes into the object, after its header. Hashing the same bytes as
    // an unboxed key gives a boxed and an unboxed value of one type the same hash.
    if (klass->IsValueType())
        return HashBytes(reinterpret_cast<const uint8_t*>(object) + 16, ClassArrayElementSize(klass));
    return HashIdentity(object);
}

// Equality to match HashObject: strings by content, boxes by bytes, the rest by reference. It does
// not call an Equals the class defines.
bool ObjectsEqual(const ManagedObject* a, const ManagedObject* b)
{
    if (a == b)
        return true;
    // The classes must be identical, so a boxed int 1 and a boxed long 1 are different, and the
    // memcmp below compares two values of one size.
    if (a == nullptr || b == nullptr || a->GetClass() != b->GetClass())
        return false;
    const Class* klass = a->GetClass();
    if (klass->byValue.code == kTypeString)
        return StringEquals(static_cast<const String*>(a), static_cast<const String*>(b));
    if (klass->IsValueType())
        return std::memcmp(reinterpret_cast<const uint8_t*>(a) + 16, reinterpret_cast<const uint8_t*>(b) + 16,
                           ClassArrayElementSize(klass)) == 0;
    // Distinct objects of a reference class end up here; the same object was already accepted at
    // the top.
    return false;
}

// The nearest instance method `name` with `arity` parameters of the class or a base, System.Object's
// own excluded.
const Method* KeyEqualityMember(const Class* klass, const char* name, size_t arity)
{
    // The walk stops before System.Object, so a null result means that the class has no version of
    // its own and the runtime's default applies. Starting at the class itself makes the most
    // derived definition win.
    const Class* root = ClassFor<ManagedObject*>();
    for (; klass != nullptr && klass != root; klass = klass->parent)
        for (const Method* method : klass->methods)
            if (!method->IsStatic() && method->parameters.size() == arity && method->name == name)
                return method;
    return nullptr;
}

// How keys of a class compare: as System.Object does by value (strings, boxes), through members of its own,
// or by identity. Found on the class's first use as a key and kept in its record, so that every later key
// pays one load.
enum KeyEquality : uint8_t
{
    // Has to be the value a class record starts with, since KeyEqualityState takes it as the sign
    // to resolve.
    kKeyEqualityUnresolved = 0,
    kKeyEqualityByValue = 1,
    kKeyEqualityMembers = 2,
    kKeyEqualityIdentity = 3,
};

// Decides the state once and caches it in the class. Kept out of line so that the inlined check in
// KeyEqualityState stays small.
__attribute__((noinline)) uint8_t ResolveKeyEquality(const Class* klass)
{
    // Racing first users find and store the same members.
    if (!IsReferenceClass(klass) || klass->byValue.code == kTypeString)
    {
        klass->keyEqualityState.store(kKeyEqualityByValue, std::memory_order_release);
        return kKeyEqualityByValue;
    }
    // The two are looked up independently, and either may be null. KeyHashOf and KeysEqual each
    // fall back to the default for the missing one, so a class that defines only Equals is still
    // hashed by address.
    const Method* hash = KeyEqualityMember(klass, "GetHashCode", 0);
    const Method* equals = KeyEqualityMember(klass, "Equals", 1);
    // Relaxed is enough for these two because the release store of the state comes after them. A
    // thread whose acquire load sees kKeyEqualityMembers also sees both pointers; storing the
    // state first would let it read them too early.
    klass->keyHash.store(hash, std::memory_order_relaxed);
    klass->keyEquals.store(equals, std::memory_order_relaxed);
    const uint8_t state = hash != nullptr || equals != nullptr ? kKeyEqualityMembers : kKeyEqualityIdentity;
    klass->keyEqualityState.store(state, std::memory_order_release);
    return state;
}

inline uint8_t KeyEqualityState(const Class* klass)
{
    // Acquire pairs with the release store in ResolveKeyEquality and covers the relaxed loads of
    // keyHash and keyEquals made by the callers.
    const uint8_t state = klass->keyEqualityState.load(std::memory_order_acquire);
    return state != kKeyEqualityUnresolved ? state : ResolveKeyEquality(klass);
}

// A member registered from a C++ member of exactly `Signature` is called directly (no boxed result);
// any other through its invoker.
template <class Signature> bool KeyEqualityDirect(const Method* method)
{
    // Pointers are compared first because that is cheap. The text comparison covers a type whose
    // name has a different address in another shared library. A match is what makes the function
    // pointer casts in KeyHashOf and KeysEqual valid.
    const char* expected = typeid(Signature).name();
    return method->directSignature != nullptr &&
           (method->directSignature == expected || std::strcmp(method->directSignature, expected) == 0);
}

// Hash of a non-null reference key, using the class's own GetHashCode where it has one. The key's
// script code may therefore run, and may raise, during any lookup.
uint32_t KeyHashOf(const ManagedObject* object)
{
    const Class* klass = object->GetClass();
    const uint8_t state = KeyEqualityState(klass);
    if (state == kKeyEqualityIdentity)
        return HashIdentity(object);
    // Null both for by-value classes and for classes that define only Equals; HashObject then
    // handles strings, boxes and plain objects alike.
    const Method* hash = state == kKeyEqualityMembers ? klass->keyHash.load(std::memory_order_relaxed) : nullptr;
    if (hash == nullptr)
        return HashObject(object);
    auto* self = const_cast<ManagedObject*>(object);
    // The C++ function takes the object as its first argument, hence the `void*` in the cast
    // although the signature tested is `int32_t()`.
    if (KeyEqualityDirect<int32_t()>(hash))
        return static_cast<uint32_t>(reinterpret_cast<int32_t (*)(void*)>(hash->direct)(self));
    // The invoker returns a boxed int, which is unboxed here; a negative hash keeps its bits in
    // the unsigned result.
    return static_cast<uint32_t>(*static_cast<int32_t*>(ObjectUnbox(hash->invoker(hash, self, nullptr))));
}

// `stored.Equals(key)` as the default comparer asks it.
bool KeysEqual(const ManagedObject* stored, const ManagedObject* key)
{
    // Identity is answered before the class is consulted, so a key always matches itself, whatever
    // its Equals would say.
    if (stored == key)
        return true;
    if (stored == nullptr)
        return false;
    // The stored key's class picks the comparison, and its Equals may be handed an object of
    // another class. Without a member of its own, ObjectsEqual rejects differing classes.
    const Class* klass = stored->GetClass();
    const uint8_t state = KeyEqualityState(klass);
    if (state == kKeyEqualityIdentity)
        return false;
    const Method* equals = state == kKeyEqualityMembers ? klass->keyEquals.load(std::memory_order_relaxed) : nullptr;
    if (equals == nullptr)
        return ObjectsEqual(stored, key);
    auto* self = const_cast<ManagedObject*>(stored);
    auto* other = const_cast<ManagedObject*>(key);
    if (KeyEqualityDirect<bool(ManagedObject*)>(equals))
        return reinterpret_cast<bool (*)(void*, ManagedObject*)>(equals->direct)(self, other);
    // A reference argument goes into the array as the object itself, not as the address of a
    // variable holding it.
    void* args[] = {other};
    return *static_cast<bool*>(ObjectUnbox(equals->invoker(equals, self, args)));
}
} // namespace

// Default hash, without the class's own GetHashCode; null hashes to 0 here instead of raising.
int32_t ObjectGetHashCode(const ManagedObject* object)
{
    return object != nullptr ? static_cast<int32_t>(HashObject(object)) : 0;
}

// Default equality under the rules of ObjectsEqual: two nulls are equal, and a null never equals
// an object.
bool ObjectEquals(const ManagedObject* a, const ManagedObject* b)
{
    return ObjectsEqual(a, b);
}

// Gives the same number the dictionaries store for a string key, since both go through HashObject.
// Null raises, as it would for a call on a null object.
int32_t StringGetHashCode(const String* string)
{
    if (string == nullptr)
        RaiseCoreException("NullReferenceException", "Object reference not set to an instance of an object");
    return static_cast<int32_t>(HashObject(string));
}

// ---- Lists ----------------------------------------------------------------------------------------

Class* GenericList::ElementClass() const
{
    // For an inflated class such as a list of int the element class is its first generic argument.
    // ArrayList is not inflated and holds objects. All slot arithmetic rests on this answer.
    const Class* klass = GetClass();
    return klass->kind == ClassKind::Inflated ? klass->genericArguments[0] : ClassFor<ManagedObject*>();
}

// Appends one element, in the form StoreElement expects: the object for references, the value's
// address otherwise.
void GenericList::AddElement(const void* value)
{
    Class* elementClass = ElementClass();
    // Zero for a list that has no array yet and for one whose capacity was set to 0; both start
    // again at the default.
    const size_t capacity = items != nullptr ? items->Length() : 0;
    if (static_cast<size_t>(size) == capacity)
    {
        // Capacities run 4, 8, 16 and so on: the fifth add finds 4 of 4 slots used and moves to an
        // array of 8.
        const size_t grown = capacity == 0 ? kListDefaultCapacity : capacity * 2;
        Array* larger = ArrayNew(elementClass, grown);
        if (larger == nullptr)
            RaiseCoreException("OutOfMemoryException", "Out of memory growing a list to %zu items.", grown);
        // The array is full at this point, so copying `capacity` elements copies all of them.
        // `items` is replaced only after the copy, and a failed allocation leaves the list as it
        // was.
        if (items != nullptr)
            std::memcpy(larger->Data(), items->Data(), capacity * ClassArrayElementSize(elementClass));
        items = larger;
    }
    StoreElement(static_cast<uint8_t*>(items->Data()) + static_cast<size_t>(size) * ClassArrayElementSize(elementClass),
                 elementClass, value);
    ++size;
    // Makes enumerators already running on this list raise at their next step.
    ++version;
}

// Checks the index against the size, not the capacity, so unused slots cannot be reached. The
// address points into the current array and goes stale once the list grows or its capacity
// changes.
void* GenericList::ElementAddress(int32_t index)
{
    if (index < 0 || index >= size)
        RaiseCoreException("ArgumentOutOfRangeException",
                           "Index was out of range. Must be non-negative and less than the size of the collection.");
    return static_cast<uint8_t*>(items->Data()) + static_cast<size_t>(index) * ClassArrayElementSize(ElementClass());
}

void GenericList::RemoveAt(int32_t index)
{
    // Raises for a bad index before anything has been changed.
    uint8_t* slot = static_cast<uint8_t*>(ElementAddress(index));
    const size_t elementSize = ClassArrayElementSize(ElementClass());
    // Closes the gap. With 5 elements and index 1, the 3 elements after it move down one; for the
    // last index the length is 0 and nothing moves. Source and destination overlap, hence memmove.
    std::memmove(slot, slot + elementSize, static_cast<size_t>(size - 1 - index) * elementSize);
    --size;
    // The slot past the new end still holds a copy of the last element; zeroing it drops a
    // reference that would otherwise outlive the removal.
    std::memset(static_cast<uint8_t*>(items->Data()) + static_cast<size_t>(size) * elementSize, 0, elementSize);
    ++version;
}

void GenericList::Clear()
{
    // The array is kept, so the capacity survives and refilling needs no allocation. Zeroing
    // releases the references it held.
    if (items != nullptr)
        std::memset(items->Data(), 0, items->Length() * ClassArrayElementSize(ElementClass()));
    size = 0;
    ++version;
}

void GenericList::set_Capacity(int32_t capacity)
{
    // The size is never negative, so this also turns away negative capacities before the cast to
    // size_t.
    if (capacity < size)
        RaiseCoreException("ArgumentOutOfRangeException", "capacity was less than the current size.");
    if (capacity == get_Capacity())
        return;
    Class* elementClass = ElementClass();
    Array* resized = ArrayNew(elementClass, static_cast<size_t>(capacity));
    if (resized == nullptr)
        RaiseCoreException("OutOfMemoryException", "Out of memory growing a list to %d items.", capacity);
    // Copies the elements in use, not the old capacity, because the new array may be shorter than
    // the old one. The version stays the same: indices and contents are unchanged, and enumerators
    // carry on.
    if (items != nullptr)
        std::memcpy(resized->Data(), items->Data(), static_cast<size_t>(size) * ClassArrayElementSize(elementClass));
    items = resized;
}

// Returns the index of the new element, where the generic list's Add returns nothing. AddElement
// has already raised the size, hence the minus one.
int32_t ArrayList::Add(ManagedObject* value)
{
    AddElement(value);
    return size - 1;
}

Class* Stack::StaticClass()
{
    EnsureCoreLibrary();
    return g_Stack;
}

// A new stack has no array yet; Push makes it. Raises when there is no memory, so callers do not
// get null.
Stack* Stack::New()
{
    auto* stack = static_cast<Stack*>(ObjectNew(StaticClass()));
    if (stack == nullptr)
        RaiseCoreException("OutOfMemoryException", "Out of memory making a stack.");
    return stack;
}

void Stack::Push(ManagedObject* value)
{
    const size_t capacity = items != nullptr ? items->Length() : 0;
    if (static_cast<size_t>(size) == capacity)
    {
        // Grows as lists do but starts at 10, so the eleventh push moves to 20 slots.
        const size_t grown = capacity == 0 ? 10 : capacity * 2;
        auto* larger = NewArray<ManagedObject*>(grown);
        if (larger == nullptr)
            RaiseCoreException("OutOfMemoryException", "Out of memory growing a stack to %zu items.", grown);
        if (items != nullptr)
            std::memcpy(larger->Data(), items->Data(), capacity * sizeof(ManagedObject*));
        items = larger;
    }
    (*items)[static_cast<size_t>(size++)] = value;
    ++version;
}

// The top is the last used slot, size - 1. Pop relies on the empty check here, which comes before
// its decrement.
ManagedObject* Stack::Peek()
{
    if (size == 0)
        RaiseCoreException("InvalidOperationException", "Stack empty.");
    return (*items)[static_cast<size_t>(size - 1)];
}

ManagedObject* Stack::Pop()
{
    ManagedObject* top = Peek();
    (*items)[static_cast<size_t>(--size)] = nullptr; // the collector must not keep what was popped
    ++version;
    return top;
}

void Stack::Clear()
{
    // Zeroes the whole array and keeps it, so later pushes reuse the capacity.
    if (items != nullptr)
        std::memset(items->Data(), 0, items->Length() * sizeof(ManagedObject*));
    size = 0;
    ++version;
}

Class* ArrayList::StaticClass()
{
    // The global is filled by registration, so the library has to be set up before it is read.
    EnsureCoreLibrary();
    return g_ArrayList;
}

Class* GenericListDefinition()
{
    EnsureCoreLibrary();
    return g_ListDefinition;
}

// ---- Dictionaries ---------------------------------------------------------------------------------

Class* GenericDictionary::KeyClass() const
{
    // Keys use generic argument 0 and values argument 1, the positions given to TKey and TValue at
    // registration. Hashtable is not inflated, and both are objects.
    const Class* klass = GetClass();
    return klass->kind == ClassKind::Inflated ? klass->genericArguments[0] : ClassFor<ManagedObject*>();
}

Class* GenericDictionary::ValueClass() const
{
    const Class* klass = GetClass();
    return klass->kind == ClassKind::Inflated ? klass->genericArguments[1] : ClassFor<ManagedObject*>();
}

namespace
{
// Hashes a key in the caller's form: an object for reference keys, an address for value keys. This
// is where a null key is rejected, before KeyHashOf reads its class.
uint32_t HashKey(Class* keyClass, const void* key)
{
    if (IsReference(keyClass))
    {
        if (key == nullptr)
            Raise(ArgumentNullException("key"));
        return KeyHashOf(static_cast<const ManagedObject*>(key));
    }
    return HashBytes(key, ClassArrayElementSize(keyClass));
}

// The two sides differ in form for reference keys: `slot` is the address of a stored reference,
// `key` is the object itself. Value keys are addresses on both sides and compare by bytes.
bool KeyEquals(Class* keyClass, const void* slot, const void* key)
{
    if (IsReference(keyClass))
        return KeysEqual(*static_cast<ManagedObject* const*>(slot), static_cast<const ManagedObject*>(key));
    return std::memcmp(slot, key, ClassArrayElementSize(keyClass)) == 0;
}

// Returns the entry's 0-based index, or -1 if the key is absent.
int32_t FindEntry(GenericDictionary* dictionary, const void* key)
{
    // A dictionary that has never held an entry has no tables. The key is not hashed in that case,
    // so a null key is not noticed here.
    if (dictionary->buckets == nullptr)
        return -1;
    Class* keyClass = dictionary->KeyClass();
    const uint32_t hash = HashKey(keyClass, key);
    const size_t keySize = ClassArrayElementSize(keyClass);
    const uint8_t* keys = static_cast<const uint8_t*>(dictionary->keySlots->Data());
    // Buckets and links hold the entry index plus one, with 0 as the end of a chain, so zeroed
    // arrays mean empty buckets. With 4 buckets, hash 10 selects bucket 2; a 3 stored there leads
    // to entry 2.
    for (int32_t entry = (*dictionary->buckets)[hash % static_cast<uint32_t>(dictionary->buckets->Length())];
         entry != 0; entry = (*dictionary->next)[static_cast<size_t>(entry - 1)])
    {
        const size_t i = static_cast<size_t>(entry - 1);
        // The stored hash is compared first, so that KeyEquals, which may call into script code,
        // runs only on entries with an equal full hash.
        if (static_cast<uint32_t>((*dictionary->hashes)[i]) == hash && KeyEquals(keyClass, keys + i * keySize, key))
            return entry - 1;
    }
    return -1;
}

// Doubles all five tables together, or makes the first ones with 4 entries. Buckets and entries
// have the same number of slots, so a dictionary is full when its count reaches the bucket count.
void Grow(GenericDictionary* dictionary)
{
    Class* keyClass = dictionary->KeyClass();
    Class* valueClass = dictionary->ValueClass();
    const size_t capacity = dictionary->buckets != nullptr ? dictionary->buckets->Length() : 0;
    const size_t grown = capacity == 0 ? 4 : capacity * 2;
    auto* buckets = NewArray<int32_t>(grown);
    auto* hashes = NewArray<int32_t>(grown);
    auto* next = NewArray<int32_t>(grown);
    Array* keys = ArrayNew(keyClass, grown);
    Array* values = ArrayNew(valueClass, grown);
    // Everything is allocated before the dictionary is touched, so running out of memory leaves it
    // usable in its old size.
    if (buckets == nullptr || hashes == nullptr || next == nullptr || keys == nullptr || values == nullptr)
        RaiseCoreException("OutOfMemoryException", "Out of memory growing a dictionary to %zu entries.", grown);
    // Entries are packed from 0 to count - 1 without holes, so block copies keep each one at its
    // index. They also cover the first growth, where there are no old tables to copy from.
    const size_t count = static_cast<size_t>(dictionary->count);
    if (count > 0)
    {
        std::memcpy(hashes->Data(), dictionary->hashes->Data(), count * sizeof(int32_t));
        std::memcpy(keys->Data(), dictionary->keySlots->Data(), count * ClassArrayElementSize(keyClass));
        std::memcpy(values->Data(), dictionary->valueSlots->Data(), count * ClassArrayElementSize(valueClass));
    }
    // Chains are rebuilt because bucket numbers depend on the table size: hash 6 sits in bucket 2
    // of 4 but in bucket 6 of 8. The stored hashes are used, so keys are not hashed again.
    for (size_t i = 0; i < count; ++i)
    {
        const size_t bucket = static_cast<uint32_t>((*hashes)[i]) % grown;
        (*next)[i] = (*buckets)[bucket];
        (*buckets)[bucket] = static_cast<int32_t>(i + 1);
    }
    dictionary->buckets = buckets;
    dictionary->hashes = hashes;
    dictionary->next = next;
    dictionary->keySlots = keys;
    dictionary->valueSlots = values;
}
} // namespace

// With `replace` an existing key gets the new value, without it a duplicate raises. The key object
// first stored stays in place when a value is replaced.
void GenericDictionary::AddEntry(const void* key, const void* value, bool replace)
{
    const int32_t found = FindEntry(this, key);
    if (found >= 0)
    {
        if (!replace)
            RaiseCoreException("ArgumentException", "An element with the same key already exists in the dictionary.");
        Class* valueClass = ValueClass();
        StoreElement(static_cast<uint8_t*>(valueSlots->Data()) +
                         static_cast<size_t>(found) * ClassArrayElementSize(valueClass),
                     valueClass, value);
        NoteWrite();
        return;
    }
    InsertEntry(key, value);
}

// Leaves an existing entry untouched and reports false, where AddEntry would overwrite or raise.
bool GenericDictionary::TryAddEntry(const void* key, const void* value)
{
    if (FindEntry(this, key) >= 0)
        return false;
    InsertEntry(key, value);
    return true;
}

// Appends without looking for the key, so callers must have found it absent; otherwise the table
// would hold it twice.
void GenericDictionary::InsertEntry(const void* key, const void* value)
{
    Class* keyClass = KeyClass();
    Class* valueClass = ValueClass();
    // Growing comes first because it replaces all the tables; slot addresses and the bucket number
    // below must be taken from the new ones.
    if (buckets == nullptr || static_cast<size_t>(count) == buckets->Length())
        Grow(this);
    const size_t i = static_cast<size_t>(count);
    // A null key or a raising GetHashCode stops here, before any entry data is written or the
    // count is raised.
    const uint32_t hash = HashKey(keyClass, key);
    (*hashes)[i] = static_cast<int32_t>(hash);
    StoreElement(static_cast<uint8_t*>(keySlots->Data()) + i * ClassArrayElementSize(keyClass), keyClass, key);
    StoreElement(static_cast<uint8_t*>(valueSlots->Data()) + i * ClassArrayElementSize(valueClass), valueClass, value);
    // The new entry becomes the head of its chain and links to the former head, or to 0 if the
    // bucket was empty.
    const size_t bucket = hash % static_cast<uint32_t>(buckets->Length());
    (*next)[i] = (*buckets)[bucket];
    (*buckets)[bucket] = static_cast<int32_t>(i + 1);
    ++count;
    NoteWrite();
}

// Returns the address of the value's slot, or null if the key is absent. A stored null reference
// still gives a non-null address, which is what ContainsKey depends on. Growing or removing
// entries can make the address stale.
void* GenericDictionary::FindValue(const void* key)
{
    const int32_t found = FindEntry(this, key);
    if (found < 0)
        return nullptr;
    return static_cast<uint8_t*>(valueSlots->Data()) + static_cast<size_t>(found) * ClassArrayElementSize(ValueClass());
}

// Unlinks the entry, then moves the last one into its place so that entries stay packed.
// Enumeration walks indices, so its order can differ from insertion order after a removal.
bool GenericDictionary::RemoveEntry(const void* key)
{
    const int32_t found = FindEntry(this, key);
    if (found < 0)
        return false;
    const uint32_t bucketCount = static_cast<uint32_t>(buckets->Length());
    // The link that leads to entry `i` (1-based in the tables) in its bucket's chain.
    const auto linkTo = [this, bucketCount](size_t i) -> int32_t*
    {
        // Yields the address of the link, in `buckets` or in `next`, so that head and middle of a
        // chain are rewritten the same way. The entry must be in its chain: the loop has no test
        // for the end.
        int32_t* link = &(*buckets)[static_cast<uint32_t>((*hashes)[i]) % bucketCount];
        while (*link != static_cast<int32_t>(i + 1))
            link = &(*next)[static_cast<size_t>(*link - 1)];
        return link;
    };
    const size_t i = static_cast<size_t>(found);
    // The unlinking below must come before the move. If the last entry shares the chain, the link
    // to it or the one out of it may be the very link rewritten there, and the move has to see the
    // new state.
    const size_t last = static_cast<size_t>(count - 1);
    *linkTo(i) = (*next)[i];
    const size_t keySize = ClassArrayElementSize(KeyClass());
    const size_t valueSize = ClassArrayElementSize(ValueClass());
    uint8_t* keys = static_cast<uint8_t*>(keySlots->Data());
    uint8_t* values = static_cast<uint8_t*>(valueSlots->Data());
    // Removing entry 0 of 3: the link holding 3 is changed to 1, then hash, link, key and value of
    // entry 2 are copied to slot 0. When the removed entry is itself the last, unlinking was
    // enough.
    if (i != last)
    {
        *linkTo(last) = static_cast<int32_t>(i + 1);
        (*hashes)[i] = (*hashes)[last];
        (*next)[i] = (*next)[last];
        std::memcpy(keys + i * keySize, keys + last * keySize, keySize);
        std::memcpy(values + i * valueSize, values + last * valueSize, valueSize);
    }
    // The collector must not keep what the freed entry held.
    std::memset(keys + last * keySize, 0, keySize);
    // Slot `last` is vacated in both cases, either by the move or because it was the removed entry
    // itself.
    std::memset(values + last * valueSize, 0, valueSize);
    (*next)[last] = 0;
    --count;
    NoteWrite();
    return true;
}

void GenericDictionary::Clear()
{
    if (buckets != nullptr)
    {
        // The tables keep their size. Hashes need no clearing: they are read for entries reached
        // through a chain or below the count, and after this there are none.
        const size_t capacity = buckets->Length();
        std::memset(buckets->Data(), 0, capacity * sizeof(int32_t));
        std::memset(next->Data(), 0, capacity * sizeof(int32_t));
        std::memset(keySlots->Data(), 0, capacity * ClassArrayElementSize(KeyClass()));
        std::memset(valueSlots->Data(), 0, capacity * ClassArrayElementSize(ValueClass()));
    }
    count = 0;
    NoteWrite();
}

// Gives null both for a missing key and for a stored null; FindValue tells the two apart.
ManagedObject* Hashtable::Get(ManagedObject* key)
{
    void* slot = FindValue(key);
    return slot != nullptr ? *static_cast<ManagedObject**>(slot) : nullptr;
}

Class* Hashtable::StaticClass()
{
    EnsureCoreLibrary();
    return g_Hashtable;
}

Class* GenericDictionaryDefinition()
{
    EnsureCoreLibrary();
    return g_DictionaryDefinition;
}

// Sets how instances of a class are constructed and returns the class, so the call can be used
// inside a larger expression. The registry lock serialises it with other holders, and the release
// store is for readers that do not take the lock.
Class* BindConstruct(Class* klass, ConstructFunction construct)
{
    std::lock_guard<std::recursive_mutex> lock(GetRegistry().mutex);
    // Array classes are read without the lock when arrays are made.
    __atomic_store_n(&klass->construct, construct, __ATOMIC_RELEASE);
    return klass;
}

// ---- Registration ---------------------------------------------------------------------------------

namespace
{
// An invoker's `self` is a ManagedObject pointer passed as void*. Casting back to that type first
// lets the second cast apply any base offset; going straight from void* to the derived class would
// skip it.
GenericList* AsList(void* self)
{
    return static_cast<GenericList*>(static_cast<ManagedObject*>(self));
}

GenericDictionary* AsDictionary(void* self)
{
    return static_cast<GenericDictionary*>(static_cast<ManagedObject*>(self));
}

CollectionEnumerator* AsEnumerator(void* self)
{
    return static_cast<CollectionEnumerator*>(static_cast<ManagedObject*>(self));
}

// Registers an invoker with its signature. The method keeps pointers into the Class records of its
// parameters and result, so those records must outlive it.
Method& Add(ClassBuilder& c, const char* name, Invoker invoker, std::initializer_list<Class*> parameters, Class* result,
            uint32_t flags = kMethodPublic | kMethodVirtual)
{
    Method& method = c.AddMethod(name, invoker, flags);
    for (Class* parameter : parameters)
        method.parameters.push_back(&parameter->byValue);
    // Methods without a result pass the void class here, not null, since it is dereferenced.
    method.returnType = &result->byValue;
    return method;
}

// Callers pass the class that fits the collection and its current version. The index is left at
// its initial -1.
ManagedObject* NewEnumerator(Class* klass, ManagedObject* collection, int32_t version)
{
    auto* enumerator = static_cast<CollectionEnumerator*>(ObjectNew(klass));
    if (enumerator == nullptr)
        RaiseCoreException("OutOfMemoryException", "Out of memory making an enumerator.");
    enumerator->collection = collection;
    enumerator->version = version;
    return enumerator;
}

// Stands in for constructors and Dispose. A new collection starts without arrays and makes them on
// its first add, so there is nothing for a constructor to set up.
ManagedObject* NoOp(const Method*, void*, void**)
{
    return nullptr;
}

// Shared by ArrayList and the List`1 definition. The lambdas take the element class from `self` at
// call time, so one set works for every inflated list; `element` and `itemResult` only describe
// the signatures. Add is registered separately because its result differs.
void AddListMembers(ClassBuilder& c, Class* element, Class* itemResult)
{
    Class* voidClass = ClassFor<void>();
    Class* int32 = ClassFor<int32_t>();
    Add(c, ".ctor", &NoOp, {}, voidClass, kMethodPublic);
    Add(
        c, "get_Count", [](const Method*, void* self, void**) { return BoxOf(AsList(self)->Count()); }, {}, int32);
    Add(
        c, "get_Item",
        [](const Method*, void* self, void** args)
        {
            GenericList* list = AsList(self);
            // Value arguments arrive as addresses, so the index is read through args[0]; a bad one
            // raises in ElementAddress.
            return LoadElement(list->ElementAddress(*static_cast<int32_t*>(args[0])), list->ElementClass());
        },
        {int32}, itemResult);
    Add(
        c, "set_Item",
        [](const Method*, void* self, void** args) -> ManagedObject*
        {
            GenericList* list = AsList(self);
            StoreElement(list->ElementAddress(*static_cast<int32_t*>(args[0])), list->ElementClass(), args[1]);
            // ElementAddress hands out a bare slot and cannot see the write, so the version is
            // raised here, after the store has succeeded.
            ++list->version;
            return nullptr;
        },
        {int32, element}, voidClass);
    Add(
        c, "Clear",
        [](const Method*, void* self, void**) -> ManagedObject*
        {
            AsList(self)->Clear();
            return nullptr;
        },
        {}, voidClass);
    Add(
        c, "get_Capacity", [](const Method*, void* self, void**) { return BoxOf(AsList(self)->get_Capacity()); }, {},
        int32);
    Add(
        c, "set_Capacity",
        [](const Method*, void* self, void** args) -> ManagedObject*
        {
            AsList(self)->set_Capacity(*static_cast<int32_t*>(args[0]));
            return nullptr;
        },
        {int32}, voidClass);
    Add(
        c, "GetEnumerator",
        [](const Method*, void* self, void**)
        { return NewEnumerator(g_ListEnumerator, static_cast<ManagedObject*>(self), AsList(self)->version); },
        {}, CoreClass("System.Collections", "IEnumerator"));
}

// Shared by Hashtable and the Dictionary`2 definition; `hashtable` selects the get_Item behaviour
// for a missing key, null in one and an exception in the other.
void AddDictionaryMembers(ClassBuilder& c, Class* key, Class* value, bool hashtable)
{
    Class* voidClass = ClassFor<void>();
    Add(c, ".ctor", &NoOp, {}, voidClass, kMethodPublic);
    Add(
        c, "get_Count", [](const Method*, void* self, void**) { return BoxOf(AsDictionary(self)->Count()); }, {},
        ClassFor<int32_t>());
    Add(
        c, "Add",
        [](const Method*, void* self, void** args) -> ManagedObject*
        {
            // Arguments already have the form the dictionary wants, objects for references and
            // addresses for values, and are passed through unread.
            AsDictionary(self)->AddEntry(args[0], args[1], false);
            return nullptr;
        },
        {key, value}, voidClass);
    Add(
        c, "set_Item",
        [](const Method*, void* self, void** args) -> ManagedObject*
        {
            AsDictionary(self)->AddEntry(args[0], args[1], true);
            return nullptr;
        },
        {key, value}, voidClass);
    Add(
        c, "ContainsKey",
        [](const Method*, void* self, void** args) { return BoxOf(AsDictionary(self)->FindValue(args[0]) != nullptr); },
        {key}, ClassFor<bool>());
    if (hashtable)
        Add(
            c, "get_Item",
            [](const Method*, void* self, void** args)
            {
                GenericDictionary* dictionary = AsDictionary(self);
                // Tested here because FindEntry returns before hashing when the table has never
                // held an entry, and a null key must raise in that case as well.
                if (args[0] == nullptr)
                    Raise(ArgumentNullException("key"));
                void* slot = dictionary->FindValue(args[0]);
                // Hashtable values are objects, so the slot can be read as a reference directly,
                // without LoadElement.
                return slot != nullptr ? *static_cast<ManagedObject**>(slot) : nullptr;
            },
            {key}, value);
    else
        Add(
            c, "get_Item",
            [](const Method*, void* self, void** args)
            {
                GenericDictionary* dictionary = AsDictionary(self);
                void* slot = dictionary->FindValue(args[0]);
                if (slot == nullptr)
                    RaiseCoreException("KeyNotFoundException", "The given key was not present in the dictionary.");
                return LoadElement(slot, dictionary->ValueClass());
            },
            {key}, value);
    Add(
        c, "Clear",
        [](const Method*, void* self, void**) -> ManagedObject*
        {
            AsDictionary(self)->Clear();
            return nullptr;
        },
        {}, voidClass);
    Add(
        c, "GetEnumerator",
        [](const Method*, void* self, void**) {
            return NewEnumerator(g_DictionaryEnumerator, static_cast<ManagedObject*>(self),
                                 AsDictionary(self)->version);
        },
        {}, CoreClass("System.Collections", "IDictionaryEnumerator"));
}

void AddListFields(ClassBuilder& c, Class* itemsArray)
{
    // A literal field has no storage: offset 0 means nothing and the value is kept in
    // literalValue.
    c.AddField("DefaultCapacity", ClassFor<int32_t>(), 0, kFieldPrivate | kFieldStatic | kFieldLiteral, nullptr)
        .literalValue = kListDefaultCapacity;
    // These offsets are written out, unlike the dictionary's below, and must follow the layout of
    // GenericList: the array pointer at 16, the size at 24, the version at 28. Moving a member
    // there means changing them here.
    c.AddField("_items", itemsArray, 16, kFieldPrivate, nullptr);
    c.AddField("_size", ClassFor<int32_t>(), 24, kFieldPrivate, nullptr);
    c.AddField("_version", ClassFor<int32_t>(), 28, kFieldPrivate, nullptr);
}

void AddDictionaryFields(ClassBuilder& c, Class* keysArray, Class* valuesArray)
{
    // Buckets, hashes and links are int arrays in every dictionary; the key and value arrays vary
    // with the class and are passed in.
    Class* ints = GetArrayClass(ClassFor<int32_t>(), 1);
    c.AddField("buckets", ints, OffsetOf(&GenericDictionary::buckets), kFieldPrivate, nullptr);
    c.AddField("hashes", ints, OffsetOf(&GenericDictionary::hashes), kFieldPrivate, nullptr);
    c.AddField("next", ints, OffsetOf(&GenericDictionary::next), kFieldPrivate, nullptr);
    c.AddField("keySlots", keysArray, OffsetOf(&GenericDictionary::keySlots), kFieldPrivate, nullptr);
    c.AddField("valueSlots", valuesArray, OffsetOf(&GenericDictionary::valueSlots), kFieldPrivate, nullptr);
    c.AddField("count", ClassFor<int32_t>(), OffsetOf(&GenericDictionary::count), kFieldPrivate, nullptr);
    c.AddField("version", ClassFor<int32_t>(), OffsetOf(&GenericDictionary::version), kFieldPrivate, nullptr);
}

// Raises if the collection has changed, otherwise tells whether the index is on an element. False
// covers both -1, before the first MoveNext, and an index past the end.
bool EnumeratorValid(CollectionEnumerator* enumerator, int32_t count, int32_t version)
{
    if (version != enumerator->version)
        RaiseCoreException("InvalidOperationException", "Collection was modified; enumeration operation may not "
                                                        "execute.");
    return enumerator->index >= 0 && enumerator->index < count;
}

// Boxes the key or the value of the current entry. The index addresses the tables directly because
// entries are packed, so no chain is followed.
ManagedObject* EntryPart(void* self, bool key)
{
    CollectionEnumerator* enumerator = AsEnumerator(self);
    GenericDictionary* table = static_cast<GenericDictionary*>(enumerator->collection);
    if (!EnumeratorValid(enumerator, table->count, table->version))
        RaiseCoreException("InvalidOperationException", "Enumeration has not started or has finished.");
    Class* klass = key ? table->KeyClass() : table->ValueClass();
    Array* slots = key ? table->keySlots : table->valueSlots;
    return LoadElement(static_cast<uint8_t*>(slots->Data()) +
                           static_cast<size_t>(enumerator->index) * ClassArrayElementSize(klass),
                       klass);
}

// Registers the shared fields, Dispose and Reset, then the members for lists or those for
// dictionaries.
void AddEnumeratorMembers(ClassBuilder& c, bool dictionary)
{
    Class* object = ClassFor<ManagedObject*>();
    c.AddField("collection", object, OffsetOf(&CollectionEnumerator::collection), kFieldPrivate, nullptr);
    c.AddField("index", ClassFor<int32_t>(), OffsetOf(&CollectionEnumerator::index), kFieldPrivate, nullptr);
    Add(c, "Dispose", &NoOp, {}, ClassFor<void>());
    Add(
        c, "Reset",
        [](const Method*, void* self, void**) -> ManagedObject*
        {
            AsEnumerator(self)->index = -1;
            return nullptr;
        },
        {}, ClassFor<void>());
    if (!dictionary)
    {
        Add(
            c, "MoveNext",
            [](const Method*, void* self, void**)
            {
                CollectionEnumerator* enumerator = AsEnumerator(self);
                GenericList* list = static_cast<GenericList*>(enumerator->collection);
                // Advances before the test. With 2 elements the calls give index 0 and 1 with
                // true, then 2 with false.
                ++enumerator->index;
                return BoxOf(EnumeratorValid(enumerator, list->size, list->version));
            },
            {}, ClassFor<bool>());
        Add(
            c, "get_Current",
            [](const Method*, void* self, void**)
            {
                CollectionEnumerator* enumerator = AsEnumerator(self);
                GenericList* list = static_cast<GenericList*>(enumerator->collection);
                if (!EnumeratorValid(enumerator, list->size, list->version))
                    RaiseCoreException("InvalidOperationException", "Enumeration has not started or has finished.");
                return LoadElement(list->ElementAddress(enumerator->index), list->ElementClass());
            },
            {}, object);
        // The list form ends here; what follows is for dictionaries, with key and value access
        // besides the current entry.
        return;
    }
    Add(
        c, "MoveNext",
        [](const Method*, void* self, void**)
        {
            CollectionEnumerator* enumerator = AsEnumerator(self);
            GenericDictionary* table = static_cast<GenericDictionary*>(enumerator->collection);
            ++enumerator->index;
            return BoxOf(EnumeratorValid(enumerator, table->count, table->version));
        },
        {}, ClassFor<bool>());
    Add(
        c, "get_Key", [](const Method*, void* self, void**) { return EntryPart(self, true); }, {}, object);
    Add(
        c, "get_Value", [](const Method*, void* self, void**) { return EntryPart(self, false); }, {}, object);
    Add(
        c, "get_Current",
        [](const Method*, void* self, void**)
        {
            // The two references are boxed as the bytes of a DictionaryEntry, so that struct has
            // to consist of exactly a key reference followed by a value reference.
            ManagedObject* entry[2] = {EntryPart(self, true), EntryPart(self, false)};
            return BoxValue(CoreClass("System.Collections", "DictionaryEntry"), entry);
        },
        {}, CoreClass("System.Collections", "DictionaryEntry"));
}
// An array never changes length, so its enumerator keeps no version; the index stops at the length.
void AddArrayEnumeratorMembers(ClassBuilder& c)
{
    c.AddField("collection", ClassFor<ManagedObject*>(), OffsetOf(&CollectionEnumerator::collection), kFieldPrivate,
               nullptr);
    c.AddField("index", ClassFor<int32_t>(), OffsetOf(&CollectionEnumerator::index), kFieldPrivate, nullptr);
    Add(
        c, "Reset",
        [](const Method*, void* self, void**) -> ManagedObject*
        {
            AsEnumerator(self)->index = -1;
            return nullptr;
        },
        {}, ClassFor<void>());
    Add(
        c, "MoveNext",
        [](const Method*, void* self, void**)
        {
            CollectionEnumerator* enumerator = AsEnumerator(self);
            // Converted to a signed type because the index starts at -1; against an unsigned
            // length it would compare as a huge number and the first MoveNext would fail.
            const auto length = static_cast<int64_t>(static_cast<Array*>(enumerator->collection)->Length());
            // Once at the length the index stays there, so further calls keep returning false
            // without counting on.
            if (enumerator->index < length)
                ++enumerator->index;
            return BoxOf(enumerator->index < length);
        },
        {}, ClassFor<bool>());
    Add(
        c, "get_Current",
        [](const Method*, void* self, void**)
        {
            CollectionEnumerator* enumerator = AsEnumerator(self);
            Array* array = static_cast<Array*>(enumerator->collection);
            // The negative case is tested before the cast to unsigned, and together the two tests
            // reject both ends of the range.
            if (enumerator->index < 0 || static_cast<uint64_t>(enumerator->index) >= array->Length())
                RaiseCoreException("InvalidOperationException", "Enumeration has not started or has finished.");
            // Taken from the array's actual class, so elements are read at their real width
            // whatever static type the caller had.
            Class* element = ObjectGetClass(array)->elementClass;
            return LoadElement(static_cast<uint8_t*>(array->Data()) +
                                   static_cast<size_t>(enumerator->index) * ClassArrayElementSize(element),
                               element);
        },
        {}, ClassFor<ManagedObject*>());
}
} // namespace

// Entry point for C++ callers and for the method registered on System.Array. The 0 fills the
// version, which array enumerators do not use.
ManagedObject* ArrayGetEnumerator(Array* array)
{
    if (array == nullptr)
        RaiseCoreException("NullReferenceException", "Object reference not set to an instance of an object");
    return NewEnumerator(g_ArrayEnumerator, array, 0);
}

// Registers the enumerators, then the collections, and fills the globals at the top of the file.
// The interface classes fetched here by name are shared by several of them.
void RegisterCollections()
{
    Class* object = ClassFor<ManagedObject*>();
    Class* enumerator = CoreClass("System.Collections", "IEnumerator");
    Class* dictionaryEnumerator = CoreClass("System.Collections", "IDictionaryEnumerator");
    Class* disposable = CoreClass("System", "IDisposable");
    Class* collection = CoreClass("System.Collections", "ICollection");
    Class* enumerable = CoreClass("System.Collections", "IEnumerable");

    g_ListEnumerator =
        RegisterClass({kCore, "System.Collections", "ListEnumerator", object, ClassKind::Object,
                       sizeof(CollectionEnumerator), &ConstructObject<CollectionEnumerator>, true, nullptr},
                      [](ClassBuilder& c) { AddEnumeratorMembers(c, false); });
    g_ListEnumerator->interfaces = {enumerator, disposable};
    g_DictionaryEnumerator =
        RegisterClass({kCore, "System.Collections", "DictionaryEnumerator", object, ClassKind::Object,
                       sizeof(CollectionEnumerator), &ConstructObject<CollectionEnumerator>, true, nullptr},
                      [](ClassBuilder& c) { AddEnumeratorMembers(c, true); });
    g_DictionaryEnumerator->interfaces = {dictionaryEnumerator, enumerator, disposable};
    g_ArrayEnumerator =
        RegisterClass({kCore, "System", "ArrayEnumerator", object, ClassKind::Object, sizeof(CollectionEnumerator),
                       &ConstructObject<CollectionEnumerator>, true, nullptr},
                      &AddArrayEnumeratorMembers);
    g_ArrayEnumerator->interfaces = {enumerator};
    {
        ClassBuilder c(CoreClass("System", "Array"));
        Add(
            c, "GetEnumerator",
            [](const Method*, void* self, void**)
            { return ArrayGetEnumerator(static_cast<Array*>(static_cast<ManagedObject*>(self))); },
            {}, enumerator);
        // Array is an existing class, so the interface is appended to its list, while the classes
        // registered here have theirs assigned whole.
        CoreClass("System", "Array")->interfaces.push_back(enumerable);
    }

    g_ArrayList = RegisterClass(
        {kCore, "System.Collections", "ArrayList", object, ClassKind::Object, sizeof(ArrayList),
         &ConstructObject<ArrayList>, true, nullptr},
        [](ClassBuilder& c)
        {
            Class* objectClass = ClassFor<ManagedObject*>();
            AddListFields(c, GetArrayClass(objectClass, 1));
            AddListMembers(c, objectClass, objectClass);
            // ArrayList's own Add, which boxes the index of the new element. The argument is a
            // reference and is passed as it is.
            Add(
                c, "Add",
                [](const Method*, void* self, void** args)
                { return BoxOf(static_cast<ArrayList*>(AsList(self))->Add(static_cast<ManagedObject*>(args[0]))); },
                {objectClass}, ClassFor<int32_t>());
        });
    g_ArrayList->interfaces = {CoreClass("System.Collections", "IList"), collection, enumerable};

    // Registered without a member function: T can be made only once the definition exists, and the
    // members' signatures mention T. They are added in the block that follows.
    g_ListDefinition =
        RegisterClass({kCore, "System.Collections.Generic", "List`1", object, ClassKind::GenericDefinition,
                       sizeof(GenericList), &ConstructObject<GenericList>, true, nullptr},
                      nullptr);
    {
        g_ListDefinition->genericParameterCount = 1;
        Class* t = MakeGenericParameter(g_ListDefinition, "T", 0);
        ClassBuilder c(g_ListDefinition);
        AddListFields(c, GetArrayClass(t, 1));
        AddListMembers(c, t, t);
        // The generic Add returns nothing. args[0] is an object or an address depending on T, and
        // AddElement sorts that out from the list's class.
        Add(
            c, "Add",
            [](const Method*, void* self, void** args) -> ManagedObject*
            {
                AsList(self)->AddElement(args[0]);
                return nullptr;
            },
            {t}, ClassFor<void>());
        g_ListDefinition->interfaces = {CoreClass("System.Collections", "IList"), collection, enumerable};
    }

    g_Hashtable = RegisterClass({kCore, "System.Collections", "Hashtable", object, ClassKind::Object, sizeof(Hashtable),
                                 &ConstructObject<Hashtable>, true, nullptr},
                                [](ClassBuilder& c)
                                {
                                    Class* objectClass = ClassFor<ManagedObject*>();
                                    Class* objects = GetArrayClass(objectClass, 1);
                                    AddDictionaryFields(c, objects, objects);
                                    AddDictionaryMembers(c, objectClass, objectClass, true);
                                });
    g_Hashtable->interfaces = {CoreClass("System.Collections", "IDictionary"), collection, enumerable};

    // A stack holds only objects, so its C++ members have fixed signatures and are registered as
    // they are. Lists and dictionaries need lambdas because their element type is known only from
    // the object's class.
    g_Stack = RegisterClass({kCore, "System.Collections", "Stack", object, ClassKind::Object, sizeof(Stack),
                             &ConstructObject<Stack>, true, nullptr},
                            [](ClassBuilder& c)
                            {
                                c.AddField("_array", &Stack::items, kFieldPrivate);
                                c.AddField("_size", &Stack::size, kFieldPrivate);
                                c.AddField("_version", &Stack::version, kFieldPrivate);
                                Add(c, ".ctor", &NoOp, {}, ClassFor<void>(), kMethodPublic);
                                c.AddMethod<&Stack::Count>("get_Count", kMethodPublic | kMethodVirtual);
                                c.AddMethod<&Stack::Push>("Push", kMethodPublic | kMethodVirtual);
                                c.AddMethod<&Stack::Pop>("Pop", kMethodPublic | kMethodVirtual);
                                c.AddMethod<&Stack::Peek>("Peek", kMethodPublic | kMethodVirtual);
                                c.AddMethod<&Stack::Clear>("Clear", kMethodPublic | kMethodVirtual);
                            });

    g_DictionaryDefinition =
        RegisterClass({kCore, "System.Collections.Generic", "Dictionary`2", object, ClassKind::GenericDefinition,
                       sizeof(GenericDictionary), &ConstructObject<GenericDictionary>, true, nullptr},
                      nullptr);
    {
        g_DictionaryDefinition->genericParameterCount = 2;
        // The positions 0 and 1 must match the generic arguments that KeyClass and ValueClass
        // read.
        Class* key = MakeGenericParameter(g_DictionaryDefinition, "TKey", 0);
        Class* value = MakeGenericParameter(g_DictionaryDefinition, "TValue", 1);
        ClassBuilder c(g_DictionaryDefinition);
        AddDictionaryFields(c, GetArrayClass(key, 1), GetArrayClass(value, 1));
        // False selects the get_Item that raises for a missing key. It also goes through
        // LoadElement, since values here may be of a value type.
        AddDictionaryMembers(c, key, value, false);
        g_DictionaryDefinition->interfaces = {CoreClass("System.Collections", "IDictionary"), collection, enumerable};
    }
}
} // namespace scriptrt
