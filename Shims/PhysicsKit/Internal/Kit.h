#pragma once

// Helpers every part of the kit uses: memory through the foundation's allocator, reports through
// its error callback, and conversions to and from Bullet's types. Included only by the kit's own
// sources.
#include <cstddef>
#include <limits>
#include <new>
#include <utility>
#include <vector>

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include "Shims/PhysicsKit/Foundation.h"
#include "Shims/PhysicsKit/Math.h"

namespace physkit::detail
{
// Null when no foundation exists or the allocator refuses (reported as out of memory).
void* Allocate(size_t size, const char* typeName, const char* file, int line);
void Deallocate(void* block);

template <typename T, typename... Args> T* New(const char* file, int line, Args&&... args)
{
    void* memory = Allocate(sizeof(T), "physkit", file, line);
    return memory ? new (memory) T(std::forward<Args>(args)...) : nullptr;
}

template <typename T> void Delete(T* object)
{
    if (object)
    {
        object->~T();
        Deallocate(object);
    }
}

#define PHYSKIT_NEW(Type, ...) ::physkit::detail::New<Type>(__FILE__, __LINE__ __VA_OPT__(, ) __VA_ARGS__)

// A standard allocator over the foundation's; throws std::bad_alloc when refused.
template <typename T> struct KitAllocator
{
    using value_type = T;
    KitAllocator() = default;
    template <typename U> KitAllocator(const KitAllocator<U>&) {}
    T* allocate(size_t count)
    {
        void* memory = Allocate(count * sizeof(T), "physkit container", __FILE__, __LINE__);
        if (!memory)
            throw std::bad_alloc();
        return static_cast<T*>(memory);
    }
    void deallocate(T* block, size_t) { Deallocate(block); }
    template <typename U> bool operator==(const KitAllocator<U>&) const { return true; }
};

template <typename T> using KitVector = std::vector<T, KitAllocator<T>>;

// Reports through the foundation's error callback when the code is in its error level.
void Report(ErrorCode code, const char* file, int line, const char* format, ...) __attribute__((format(printf, 4, 5)));
#define PHYSKIT_REPORT(code, ...) ::physkit::detail::Report(code, __FILE__, __LINE__, __VA_ARGS__)

inline btVector3 ToBt(const Vec3& v)
{
    return btVector3(v.x, v.y, v.z);
}
inline Vec3 FromBt(const btVector3& v)
{
    return Vec3(v.x(), v.y(), v.z());
}
inline btQuaternion ToBt(const Quat& q)
{
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Quat FromBt(const btQuaternion& q)
{
    return Quat(q.x(), q.y(), q.z(), q.w());
}
inline btTransform ToBt(const Transform& t)
{
    return btTransform(ToBt(t.q), ToBt(t.p));
}
inline Transform FromBt(const btTransform& t)
{
    return Transform(FromBt(t.getOrigin()), FromBt(t.getRotation()));
}

inline bool IsFiniteFloat(float value)
{
    return std::isfinite(value);
}
} // namespace physkit::detail
