/*
 * Keeps the process's single foundation in one atomic pointer and routes the kit's allocations and
 * error reports through the callbacks it carries. CreateFoundation fills the object in, publishes
 * the pointer and then hooks Bullet's allocator to the same callbacks; Release undoes these steps
 * in reverse. Allocate, Deallocate and Report look the pointer up on each call, so without a
 * foundation they return null or do nothing. Blocks must be given back before Release, since
 * Deallocate cannot reach the allocator afterwards.
 */
#include "Shims/PhysicsKit/Foundation.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

#include <LinearMath/btAlignedAllocator.h>

#include "Shims/PhysicsKit/Internal/Foundation.h"
#include "Shims/PhysicsKit/Internal/Kit.h"

namespace physkit
{
namespace
{
std::atomic<detail::FoundationImpl*> s_PhysicsKitFoundation{nullptr};

// Bullet's own memory goes through the foundation's allocator too; it asks for 16-byte alignment.
void* PhysicsKitBulletAllocate(size_t size, int alignment)
{
    (void)alignment;
    // Bullet passes no call site, so each of its blocks carries this hook's own file and line.
    return detail::Allocate(size, "Bullet", __FILE__, __LINE__);
}

void PhysicsKitBulletFree(void* block)
{
    detail::Deallocate(block);
}
} // namespace

namespace detail
{
FoundationImpl* CurrentFoundation()
{
    // Acquire pairs with the release store in CreateFoundation: a thread that sees the pointer
    // also sees the callbacks set before it.
    return s_PhysicsKitFoundation.load(std::memory_order_acquire);
}

void* Allocate(size_t size, const char* typeName, const char* file, int line)
{
    FoundationImpl* foundation = CurrentFoundation();
    if (!foundation)
        return nullptr;
    void* block = foundation->allocator->Allocate(size, typeName, file, line);
    // Null for zero bytes does not count as a failure and is not reported.
    if (!block && size > 0)
        Report(kOutOfMemory, file, line, "The allocator refused %zu bytes for %s", size, typeName);
    return block;
}

void Deallocate(void* block)
{
    FoundationImpl* foundation = CurrentFoundation();
    if (block && foundation)
        foundation->allocator->Deallocate(block);
}

void Report(ErrorCode code, const char* file, int line, const char* format, ...)
{
    FoundationImpl* foundation = CurrentFoundation();
    // With a mask of 12, kInvalidParameter (4) and kInvalidOperation (8) pass, while kDebugWarning
    // (2) is dropped.
    if (!foundation || (foundation->errorLevel.load(std::memory_order_relaxed) & code) == 0)
        return;
    char message[512];
    va_list arguments;
    va_start(arguments, format);
    // The text is built on the stack, so a refused allocation can itself be reported; anything
    // past 511 characters is cut off.
    std::vsnprintf(message, sizeof(message), format, arguments);
    va_end(arguments);
    foundation->errorCallback->ReportError(code, message, file, line);
}
} // namespace detail

void Foundation::SetErrorLevel(uint32_t mask)
{
    static_cast<detail::FoundationImpl*>(this)->errorLevel.store(mask, std::memory_order_relaxed);
}

uint32_t Foundation::GetErrorLevel() const
{
    return static_cast<const detail::FoundationImpl*>(this)->errorLevel.load(std::memory_order_relaxed);
}

AllocatorCallback& Foundation::GetAllocatorCallback() const
{
    return *static_cast<const detail::FoundationImpl*>(this)->allocator;
}

ErrorCallback& Foundation::GetErrorCallback() const
{
    return *static_cast<const detail::FoundationImpl*>(this)->errorCallback;
}

void Foundation::Release()
{
    auto* self = static_cast<detail::FoundationImpl*>(this);
    if (self->children.load() != 0)
    {
        PHYSKIT_REPORT(kInvalidOperation,
                       "The foundation cannot be released while a physics or cooking object made under it exists");
        return;
    }
    // Null hooks give Bullet its default allocator back. That allocator must not be handed blocks
    // the callback made, so Bullet's blocks have to be gone by now.
    btAlignedAllocSetCustomAligned(nullptr, nullptr);
    // Copied out first, because the destructor ends the object that holds the pointer while its
    // memory still has to go back to the same allocator.
    AllocatorCallback* allocator = self->allocator;
    s_PhysicsKitFoundation.store(nullptr, std::memory_order_release);
    self->~FoundationImpl();
    allocator->Deallocate(self);
}

Foundation* CreateFoundation(uint32_t version, AllocatorCallback& allocator, ErrorCallback& errorCallback)
{
    if (version != kVersion)
    {
        errorCallback.ReportError(kInvalidParameter, "Wrong version word for the physics kit's foundation", __FILE__,
                                  __LINE__);
        return nullptr;
    }
    if (s_PhysicsKitFoundation.load() != nullptr)
    {
        // Goes to the callback passed in; detail::Report would send it to the existing
        // foundation's callback instead.
        errorCallback.ReportError(kInvalidOperation, "A foundation already exists; the process has only one", __FILE__,
                                  __LINE__);
        return nullptr;
    }
    void* memory = allocator.Allocate(sizeof(detail::FoundationImpl), "Foundation", __FILE__, __LINE__);
    if (!memory)
    {
        errorCallback.ReportError(kOutOfMemory, "No memory for the foundation", __FILE__, __LINE__);
        return nullptr;
    }
    auto* foundation = new (memory) detail::FoundationImpl();
    foundation->allocator = &allocator;
    foundation->errorCallback = &errorCallback;
    // Published only once both callbacks are set, and before Bullet is hooked, because the hook
    // returns null while there is no foundation.
    s_PhysicsKitFoundation.store(foundation, std::memory_order_release);
    btAlignedAllocSetCustomAligned(&PhysicsKitBulletAllocate, &PhysicsKitBulletFree);
    return foundation;
}

Foundation* GetFoundation()
{
    return detail::CurrentFoundation();
}
} // namespace physkit
