#pragma once

// The memory layout of managed objects, fixed for 64-bit (the engine reads these offsets):
// a 16-byte header (class word = the C++ vtable pointer, then the monitor word), instance data
// after it; arrays with a 32-byte header (class, monitor, bounds, length), element i at
// 32 + i * element size; strings with their UTF-16 length at 16 and the units inline at 20.
//
// The monitor word holds the object's class record, written once when the runtime allocates it:
// one C++ type stands for many managed classes (every array, every boxed value, every
// constructed generic), so the vtable alone cannot tell them apart. The runtime offers no
// managed monitors; nothing outside the runtime reads either header word.

#include <cstddef>
#include <cstdint>

namespace scriptrt
{
struct Class;

// The polymorphic root of every managed class. Managed objects live on the collected heap and
// never run C++ destructors: members are values, managed references, or collector-backed
// storage; a class that must release something registers a finaliser (Finalize).
class ManagedObject
{
public:
    ManagedObject() = default;
    ManagedObject(const ManagedObject&) = delete;
    ManagedObject& operator=(const ManagedObject&) = delete;

    const Class* GetClass() const { return m_Monitor; }

    // Runs on the main thread when the collector found the object unreachable, for classes
    // registered with a finaliser.
    virtual void Finalize() {}

protected:
    virtual ~ManagedObject() = default;

private:
    friend struct ObjectAccess;
    const Class* m_Monitor = nullptr;
};

// A managed string: UTF-16 units, inline, with a NUL after the last one for convenience.
class String final : public ManagedObject
{
public:
    int32_t Length() const { return m_Length; }
    const char16_t* Chars() const { return m_Chars; }
    char16_t* Chars() { return m_Chars; }

private:
    friend struct ObjectAccess;
    int32_t m_Length = 0;
    char16_t m_Chars[1] = {};
};

// A managed one-dimensional, zero-based array of any element kind.
class Array : public ManagedObject
{
public:
    size_t Length() const { return m_Length; }
    void* Data() { return reinterpret_cast<uint8_t*>(this) + kArrayDataOffset; }
    const void* Data() const { return reinterpret_cast<const uint8_t*>(this) + kArrayDataOffset; }
    template <class T> T& At(size_t index) { return static_cast<T*>(Data())[index]; }
    template <class T> const T& At(size_t index) const { return static_cast<const T*>(Data())[index]; }

    static constexpr size_t kArrayDataOffset = 32;

private:
    friend struct ObjectAccess;
    [[maybe_unused]] void* m_Bounds = nullptr; // null: one dimension, zero-based; part of the stored layout
    uint64_t m_Length = 0;
};

// The same storage, typed for C++ callers; the runtime maps TypedArray<T>* to the array class of T.
template <class T> class TypedArray : public Array
{
public:
    T& operator[](size_t index) { return At<T>(index); }
    const T& operator[](size_t index) const { return At<T>(index); }
};

// A boxed value: its bytes right after the header.
class Boxed final : public ManagedObject
{
public:
    void* Value() { return reinterpret_cast<uint8_t*>(this) + 16; }
};

// Carries a raised managed exception through native frames up to the invoke boundary. Holds a
// strong handle, since C++ exception objects live outside the collector's sight.
class ManagedException
{
public:
    explicit ManagedException(ManagedObject* exception);
    ManagedException(const ManagedException& other);
    ManagedException& operator=(const ManagedException&) = delete;
    ~ManagedException();

    ManagedObject* Object() const;

private:
    uint32_t m_Handle;
};

// Runtime-internal access to the private header words.
struct ObjectAccess
{
    static void SetClass(ManagedObject* object, const Class* klass) { object->m_Monitor = klass; }
    static void SetStringLength(String* string, int32_t length) { string->m_Length = length; }
    static void SetArrayLength(Array* array, uint64_t length) { array->m_Length = length; }
    static constexpr size_t kStringLengthOffset = 16;
    static constexpr size_t kStringCharsOffset = 20;
    static constexpr size_t kArrayBoundsOffset = 16;
    static constexpr size_t kArrayLengthOffset = 24;
};
} // namespace scriptrt
