#pragma once

#include <atomic>
#include <cstdint>

// Supplies the body of a web request. Reference-counted (1 at construction); the last
// ReleaseUploadHandler destroys it.
class UploadHandler
{
public:
    // What Read answers when it has no data at all: the 32-bit pattern of -1, not widened.
    static constexpr uint64_t kReadFailed = 0xFFFFFFFFu;

    UploadHandler() = default;
    UploadHandler(const UploadHandler&) = delete;
    UploadHandler& operator=(const UploadHandler&) = delete;

    virtual void Rewind() = 0;
    // Copies up to elementSize x count bytes; 0 at the end, kReadFailed without data.
    virtual uint64_t Read(void* destination, uint64_t elementSize, uint64_t count) = 0;
    virtual uint64_t GetRemaining() const = 0;
    virtual const uint8_t* GetData() const = 0;
    virtual uint64_t GetPosition() const = 0;
    virtual float GetProgress() const = 0;
    // The connection wrote this many body bytes so far.
    virtual void OnBytesSent(uint64_t /*bytesSent*/) {}

    void Retain() { m_RefCount.fetch_add(1, std::memory_order_seq_cst); }

protected:
    virtual ~UploadHandler() = default;
    friend void ReleaseUploadHandler(UploadHandler* handler);

private:
    std::atomic<int32_t> m_RefCount{1};
};

// Drops one reference; the last one destroys the handler (created with the web-request label).
void ReleaseUploadHandler(UploadHandler* handler);

// Hands out an owned copy of the body.
class UploadHandlerRaw : public UploadHandler
{
public:
    // Copies the bytes when `data` is given and `length` > 0; otherwise holds no data.
    UploadHandlerRaw(const uint8_t* data, uint64_t length);

    void Rewind() override { m_Position = 0; }
    uint64_t Read(void* destination, uint64_t elementSize, uint64_t count) override;
    uint64_t GetRemaining() const override { return m_Position < m_Length ? m_Length - m_Position : 0; }
    const uint8_t* GetData() const override { return m_Data; }
    uint64_t GetPosition() const override { return m_Position; }
    float GetProgress() const override;

    uint64_t GetLength() const { return m_Length; }

protected:
    ~UploadHandlerRaw() override;

private:
    uint8_t* m_Data = nullptr;
    uint64_t m_Length = 0;
    uint64_t m_Position = 0;
};
