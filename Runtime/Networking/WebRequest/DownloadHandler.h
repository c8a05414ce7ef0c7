#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

// Receives the body of a web request. Reference-counted (1 at construction); the last
// ReleaseDownloadHandler destroys it. Data arrives on a connection thread while the main thread
// reads the single values (length, progress, complete flag); the bytes themselves are read only
// once the handler is complete.
class DownloadHandler
{
public:
    DownloadHandler() = default;
    DownloadHandler(const DownloadHandler&) = delete;
    DownloadHandler& operator=(const DownloadHandler&) = delete;

    // Bytes accepted.
    virtual uint32_t AcceptData(const uint8_t* bytes, uint32_t length) = 0;
    // The length the response announced.
    virtual void ExpectContentLength(uint32_t length) = 0;
    virtual void MarkComplete() = 0;
    virtual const uint8_t* GetData() const = 0;
    virtual size_t GetExpectedLength() const = 0;
    virtual size_t GetDataLength() const = 0;
    virtual float GetProgress() const = 0;
    bool IsComplete() const { return m_Complete.load(std::memory_order_acquire); }
    // True for handlers whose data goes on to script code frame by frame.
    virtual bool WantsDataDelivery() const { return false; }

    void Retain() { m_RefCount.fetch_add(1, std::memory_order_seq_cst); }
    int32_t GetRefCount() const { return m_RefCount.load(std::memory_order_acquire); }

protected:
    virtual ~DownloadHandler() = default;
    friend void ReleaseDownloadHandler(DownloadHandler* handler);

    std::atomic<bool> m_Complete{false};

private:
    std::atomic<int32_t> m_RefCount{1};
};

// Drops one reference; the last one destroys the handler (created with the web-request label).
void ReleaseDownloadHandler(DownloadHandler* handler);

// Collects the body in one growing buffer (web-request label).
class DownloadHandlerBuffer : public DownloadHandler
{
public:
    // An announced length is reserved up front only up to this; beyond it the buffer grows as bytes
    // really arrive, so a lying header cannot make us allocate gigabytes.
    static constexpr uint32_t kMaxUpfrontReserve = 64u * 1024u * 1024u;

    DownloadHandlerBuffer() = default;

    // Appends; when the buffer is full its capacity becomes max(2 x capacity, new size).
    uint32_t AcceptData(const uint8_t* bytes, uint32_t length) override;
    // Reserves exactly `length` (up to kMaxUpfrontReserve) when larger than the capacity.
    void ExpectContentLength(uint32_t length) override;
    void MarkComplete() override { m_Complete.store(true, std::memory_order_release); }
    const uint8_t* GetData() const override { return m_Data; }
    size_t GetExpectedLength() const override { return m_Capacity.load(std::memory_order_relaxed); }
    size_t GetDataLength() const override { return m_Size.load(std::memory_order_relaxed); }
    // 1 when complete; 0 without an announced length; else received / announced, at most 1.
    float GetProgress() const override;

    uint64_t GetTotalReceived() const { return m_Total.load(std::memory_order_relaxed); }

protected:
    ~DownloadHandlerBuffer() override;

private:
    void Reserve(size_t capacity);

    std::atomic<uint64_t> m_Total{0};
    uint8_t* m_Data = nullptr;
    std::atomic<size_t> m_Size{0};
    std::atomic<size_t> m_Capacity{0};
    std::atomic<uint32_t> m_AnnouncedLength{0};
};
