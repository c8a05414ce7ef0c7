/*
 * Feeds a bundle archive into a stream load while it downloads, and hands the loaded bundle to the
 * main thread. Each stream enters a process-wide list on construction; FeedData passes blocks to
 * the operation and publishes the outcome through atomic flags. Once the last block is in,
 * HandOverIfFinished takes a stream that did not fail off the list and drops the list's reference.
 * GetAssetBundle waits for that point, completes the load and lets the operation go. One lock
 * guards the links and the reference counts, while the flags are read without it.
 */
#include "Runtime/Networking/WebRequest/WWWAssetBundleStream.h"

#include <cstring>

#include "Runtime/AssetBundles/AssetBundleLoadFromStreamAsyncOperation.h"
#include "Runtime/AssetBundles/CachingManager.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Core/Utilities/Hash128.h"
#include "Runtime/Files/Archive/ArchiveFormat.h"

namespace
{
// Guards the links of the live-stream list and every stream's reference count.
Mutex& StreamListLock()
{
    // Allocated once and not freed here, so code running late in shutdown can still lock it.
    static Mutex* s_Lock = VANTO_NEW(Mutex, kMemFile)();
    return *s_Lock;
}

// The sentinel of the circular list; empty when it points at itself.
struct StreamListHead
{
    // Both ends are null while no stream is listed, and the links between streams end in null too.
    WWWAssetBundleStream* first = nullptr;
    WWWAssetBundleStream* last = nullptr;
};

StreamListHead& StreamList()
{
    static StreamListHead s_Head;
    return s_Head;
}

Hash128 HashOf(uint64_t low, uint64_t high)
{
    Hash128 hash;
    // The low word fills the first eight bytes and the high word the next eight, in the machine's
    // byte order.
    std::memcpy(hash.bytes, &low, sizeof(low));
    std::memcpy(hash.bytes + sizeof(low), &high, sizeof(high));
    return hash;
}
} // namespace

bool IsStreamableArchiveSignature(const uint8_t* bytes, size_t length)
{
    for (const char* signature : {kArchiveSignatureFS, kArchiveSignatureWeb, kArchiveSignatureRaw})
    {
        // Counting the zero keeps a longer word that merely starts with a signature from matching.
        const size_t size = std::strlen(signature) + 1; // with its terminating zero
        if (length >= size && std::memcmp(bytes, signature, size) == 0)
            return true;
    }
    return false;
}

WWWAssetBundleStream::WWWAssetBundleStream(const char* url, uint64_t hashLow, uint64_t hashHigh, uint32_t crc,
                                           bool useCache)
{
    EngineString cacheName;
    if (useCache)
        cacheName = URLToCacheEntryName(url, HashOf(hashLow, hashHigh));
    m_Operation =
        VANTO_NEW(AssetBundleLoadFromStreamAsyncOperation, kMemFile)(kMemFile, url, cacheName.c_str(), crc, true);
    // The operation is created before the stream is linked, so other threads walking the list find
    // it already set.
    Mutex::AutoLock lock(StreamListLock());
    m_RefCount = 1;
    StreamListHead& list = StreamList();
    m_Previous = list.last;
    if (list.last != nullptr)
        list.last->m_Next = this;
    else
        list.first = this;
    list.last = this;
}

WWWAssetBundleStream::~WWWAssetBundleStream()
{
    DestroyOperation();
}

void WWWAssetBundleStream::DestroyOperation()
{
    // Null once GetAssetBundle has used the operation up; its references are gone by then.
    if (m_Operation == nullptr)
        return;
    // Both creation references are the stream's.
    m_Operation->Release();
    m_Operation->Release();
    m_Operation = nullptr;
}

// The caller must hold StreamListLock. Only the links change here; the list's reference is left
// for the caller to drop.
void WWWAssetBundleStream::Unlink()
{
    StreamListHead& list = StreamList();
    // A stream that is alone in the list has two null links, so only the head tells it from an
    // unlisted one.
    const bool listed = m_Previous != nullptr || m_Next != nullptr || list.first == this;
    if (!listed)
        return;
    if (m_Previous != nullptr)
        m_Previous->m_Next = m_Next;
    else
        list.first = m_Next;
    if (m_Next != nullptr)
        m_Next->m_Previous = m_Previous;
    else
        list.last = m_Previous;
    m_Previous = nullptr;
    m_Next = nullptr;
}

bool WWWAssetBundleStream::IsListed()
{
    Mutex::AutoLock lock(StreamListLock());
    return m_Previous != nullptr || m_Next != nullptr || StreamList().first == this;
}

void WWWAssetBundleStream::AddRef()
{
    Mutex::AutoLock lock(StreamListLock());
    ++m_RefCount;
}

int32_t WWWAssetBundleStream::GetRefCount()
{
    Mutex::AutoLock lock(StreamListLock());
    return m_RefCount;
}

void WWWAssetBundleStream::Release()
{
    {
        Mutex::AutoLock lock(StreamListLock());
        // Counting down and unlinking under one lock keeps a list walk from picking up a stream
        // whose count has reached zero.
        if (--m_RefCount != 0)
            return;
        Unlink();
    }
    // Runs outside the lock, so releasing the operation does not hold up other streams.
    this->~WWWAssetBundleStream();
    FreeWithLabel(this, kMemFile);
}

void WWWAssetBundleStream::SetPriority(int32_t priority)
{
    if (m_Operation != nullptr)
        m_Operation->SetPriority(priority);
}

void WWWAssetBundleStream::FeedData(const uint8_t* bytes, uint32_t length, bool isLast)
{
    // Blocks that arrive after the last one, or after the operation was given up, are ignored.
    if (m_Operation == nullptr || m_Finished.load(std::memory_order_acquire))
        return;
    m_BytesFed += length;
    bool failed = m_Failed.load(std::memory_order_acquire);
    // After a failure no further block reaches the operation, but the last one still marks the
    // stream finished.
    if (!failed && !m_Operation->FeedStream(bytes, length))
    {
        // The message is stored before the flag because GetError reads it without a lock once it
        // sees the flag.
        m_Error = m_Operation->GetResultMessage();
        failed = true;
        m_Failed.store(true, std::memory_order_release);
    }
    if (!failed && isLast)
    {
        if (m_Operation->FinishStream())
        {
            m_Cached.store(m_Operation->IsCached(), std::memory_order_release);
        }
        else
        {
            m_Error = m_Operation->GetResultMessage();
            m_Failed.store(true, std::memory_order_release);
        }
    }
    const uint64_t expected = m_Operation->GetExpectedSize();
    // Sizes beyond 32 bits are clamped: 5368709120 is kept as 4294967295.
    m_ExpectedSize.store(expected > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(expected),
                         std::memory_order_release);
    // Published last: whoever sees it also sees the error, cache flag and size. The main thread
    // may then release the operation, so nothing after this may touch it.
    if (isLast)
        m_Finished.store(true, std::memory_order_release);
}

bool WWWAssetBundleStream::IsDone() const
{
    // Failure alone is enough, while success also needs the hand-over, so a fully fed stream is
    // not done until the main thread has dealt with it.
    return IsFailed() || (IsFinished() && m_HandedOver.load(std::memory_order_acquire));
}

uint32_t WWWAssetBundleStream::GetExpectedSize() const
{
    return m_ExpectedSize.load(std::memory_order_acquire);
}

EngineString WWWAssetBundleStream::GetError() const
{
    return IsFailed() ? m_Error : EngineString();
}

int32_t WWWAssetBundleStream::GetAssetBundle()
{
    if (m_Bundle != 0)
        return m_Bundle;
    if (IsFailed() || m_Operation == nullptr)
        return 0;
    if (!IsFinished())
        WaitForCompletion();
    // Tested again because the stream may have failed during the wait.
    if (IsFailed())
        return 0;
    // LoadSynchronously gives back one creation reference, the rest goes here.
    m_Operation->LoadSynchronously();
    m_Bundle = m_Operation->GetAssetBundleInstanceID();
    m_Operation->Release();
    // Later calls return the stored ID, or 0 if the load gave none, without loading again.
    m_Operation = nullptr;
    return m_Bundle;
}

void WWWAssetBundleStream::WaitForCompletion()
{
    while (!IsFinished())
        Thread::Sleep(0.001);
    HandOverIfFinished();
}

void WWWAssetBundleStream::HandOverIfFinished()
{
    if (IsFailed() || !IsFinished())
        return;
    // Set before the list's reference is dropped, since that release may free the stream.
    m_HandedOver.store(true, std::memory_order_release);
    bool release = false;
    {
        Mutex::AutoLock lock(StreamListLock());
        // Whoever unlinks the stream owns the list's reference, so a repeated hand-over finds it
        // unlisted and releases nothing.
        if (m_Previous != nullptr || m_Next != nullptr || StreamList().first == this)
        {
            Unlink();
            release = true;
        }
    }
    if (release)
        Release();
}

void WWWAssetBundleStream::ReleaseFinishedAssetBundleStreams()
{
    // Hand-over may free a stream: collect first, with a reference each, outside the walk.
    dynamic_array<WWWAssetBundleStream*> streams(kMemTempAlloc);
    {
        Mutex::AutoLock lock(StreamListLock());
        for (WWWAssetBundleStream* stream = StreamList().first; stream != nullptr; stream = stream->m_Next)
        {
            // Raised directly, as AddRef would take the lock that is already held.
            ++stream->m_RefCount;
            streams.push_back(stream);
        }
    }
    for (WWWAssetBundleStream* stream : streams)
    {
        stream->HandOverIfFinished();
        // Drops the reference taken during the walk; if the request has gone too, this frees the
        // stream.
        stream->Release();
    }
}

void WWWAssetBundleStream::CleanupStreams()
{
    for (;;)
    {
        WWWAssetBundleStream* stream = nullptr;
        {
            Mutex::AutoLock lock(StreamListLock());
            stream = StreamList().first;
            if (stream == nullptr)
                return;
            stream->Unlink();
        }
        // Release takes the list lock itself, so it runs after the scope above has let go of it.
        stream->Release();
    }
}

size_t WWWAssetBundleStream::GetListedCount()
{
    Mutex::AutoLock lock(StreamListLock());
    size_t count = 0;
    for (WWWAssetBundleStream* stream = StreamList().first; stream != nullptr; stream = stream->m_Next)
        ++count;
    return count;
}
