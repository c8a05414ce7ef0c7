#pragma once

#include <atomic>
#include <cstdint>

#include "Runtime/Core/Containers/EngineString.h"

class AssetBundleLoadFromStreamAsyncOperation;

// Sits between a download that carries a bundle archive and the bundle's stream load: the request
// feeds it every received block on its connection thread, and the main thread takes the loaded
// bundle from it. A process-wide list holds one reference of every stream until its download has
// finished and been handed over (or until shutdown); the request holds the other.
class WWWAssetBundleStream
{
public:
    // Listed with one reference, the list's. Caching asks the download cache for an entry keyed on
    // the URL and the version hash.
    WWWAssetBundleStream(const char* url, uint64_t hashLow, uint64_t hashHigh, uint32_t crc, bool useCache);
    WWWAssetBundleStream(const WWWAssetBundleStream&) = delete;
    WWWAssetBundleStream& operator=(const WWWAssetBundleStream&) = delete;

    void AddRef();
    // The last reference unlists the stream and frees it with its operation.
    void Release();
    int32_t GetRefCount();

    void SetPriority(int32_t priority);
    // Connection thread: passes the block on; the last block finishes the stream.
    void FeedData(const uint8_t* bytes, uint32_t length, bool isLast);
    bool IsDone() const;
    bool IsFailed() const { return m_Failed.load(std::memory_order_acquire); }
    bool IsFinished() const { return m_Finished.load(std::memory_order_acquire); }
    bool IsCached() const { return m_Cached.load(std::memory_order_acquire); }
    bool IsListed();
    // The size the archive header announces; 0 before it is read.
    uint32_t GetExpectedSize() const;
    EngineString GetError() const;
    // Main thread: loads the bundle once (waiting for the last block) and answers its instance ID;
    // 0 when the stream failed.
    int32_t GetAssetBundle();
    // Main thread: sleeps a millisecond at a time until the last block was fed, then hands over.
    void WaitForCompletion();

    // Once a frame: unlists the finished streams.
    static void ReleaseFinishedAssetBundleStreams();
    // Shutdown: releases every listed stream.
    static void CleanupStreams();
    static size_t GetListedCount();

private:
    ~WWWAssetBundleStream();
    void HandOverIfFinished();
    void DestroyOperation();
    void Unlink();

    WWWAssetBundleStream* m_Previous = nullptr;
    WWWAssetBundleStream* m_Next = nullptr;
    int32_t m_RefCount = 0;
    std::atomic<bool> m_HandedOver{false};
    std::atomic<bool> m_Finished{false};
    std::atomic<bool> m_Failed{false};
    std::atomic<bool> m_Cached{false};
    EngineString m_Error; // written before m_Failed is published
    AssetBundleLoadFromStreamAsyncOperation* m_Operation = nullptr;
    int32_t m_Bundle = 0;
    uint64_t m_BytesFed = 0;
    std::atomic<uint32_t> m_ExpectedSize{0}; // kept once the operation is gone
};

// True when the bytes begin with the signature of an archive that can be read as it arrives.
bool IsStreamableArchiveSignature(const uint8_t* bytes, size_t length);
