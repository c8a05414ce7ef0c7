/*
 * Lets the client hold vertex declarations before the real device has made them. Each one stores
 * its channel key, and the real declaration is fetched on first use and remembered. A single cache
 * is shared through Acquire and Release, which count its users under a mutex.
 */
#include "Runtime/GfxDevice/ThreadedVertexDeclarationCache.h"

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/GfxDevice/GfxDevice.h"

namespace
{
// A function-local static is constructed on first use, and the language makes that initialization
// thread-safe.
Mutex& ThreadedDeclarationsMutex()
{
    static Mutex mutex;
    return mutex;
}
constinit ThreadedVertexDeclarationCache* s_ThreadedDeclarations = nullptr;
constinit int s_ThreadedDeclarationsReferences = 0;
} // namespace

VertexDeclaration* ThreadedVertexDeclaration::GetReal(GfxDevice& realDevice)
{
    // Once set, the result is returned whatever device is passed; a null result is asked for again
    // next time.
    if (real == nullptr)
        real = realDevice.GetVertexDeclaration(key);
    return real;
}

VertexDeclaration* GetRealVertexDeclaration(VertexDeclaration* declaration, GfxDevice& realDevice)
{
    return declaration != nullptr ? static_cast<ThreadedVertexDeclaration*>(declaration)->GetReal(realDevice) : nullptr;
}

ThreadedVertexDeclarationCache::~ThreadedVertexDeclarationCache()
{
    Clear();
}

VertexDeclaration* ThreadedVertexDeclarationCache::CreateVertexDeclaration(const ChannelInfoArray& key)
{
    return new (VANTO_MALLOC_ALIGNED(kMemGfxThread, sizeof(ThreadedVertexDeclaration), 16))
        ThreadedVertexDeclaration(key);
}

void ThreadedVertexDeclarationCache::DestroyVertexDeclaration(VertexDeclaration* declaration)
{
    auto* threaded = static_cast<ThreadedVertexDeclaration*>(declaration);
    // Placement new built the object in aligned memory, so the destructor is called by hand before
    // the block is freed.
    threaded->~ThreadedVertexDeclaration();
    VANTO_FREE(kMemGfxThread, threaded);
}

ThreadedVertexDeclarationCache* ThreadedVertexDeclarationCache::Acquire()
{
    Mutex::AutoLock lock(ThreadedDeclarationsMutex());
    if (s_ThreadedDeclarations == nullptr)
        s_ThreadedDeclarations = VANTO_NEW(ThreadedVertexDeclarationCache, kMemGfxDevice)();
    ++s_ThreadedDeclarationsReferences;
    return s_ThreadedDeclarations;
}

void ThreadedVertexDeclarationCache::Release()
{
    Mutex::AutoLock lock(ThreadedDeclarationsMutex());
    // With two users, the first release lowers the count to 1 and returns; the second reaches 0
    // and deletes the cache.
    if (s_ThreadedDeclarations == nullptr || --s_ThreadedDeclarationsReferences > 0)
        return;
    VantoDelete(s_ThreadedDeclarations, kMemGfxDevice);
    s_ThreadedDeclarations = nullptr;
}

ThreadedVertexDeclarationCache* ThreadedVertexDeclarationCache::GetShared()
{
    Mutex::AutoLock lock(ThreadedDeclarationsMutex());
    // Takes no reference, so the pointer is good only while some user still holds one from
    // Acquire.
    return s_ThreadedDeclarations;
}
