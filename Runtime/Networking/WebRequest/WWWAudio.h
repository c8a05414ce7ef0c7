#pragma once

#include <cstddef>
#include <cstdint>

class WWW;

// A download an audio clip reads as its bytes arrive. The partial data stays put while locked.
class IWWWStream
{
public:
    virtual ~IWWWStream() = default;
    virtual bool IsDone() = 0;
    virtual void LockPartialData() = 0;
    virtual void UnlockPartialData() = 0;
    // The whole size the bytes so far and the progress foretell.
    virtual uint32_t GetExpectedTotalSize() = 0;
    virtual const uint8_t* GetPartialData() = 0;
    virtual size_t GetPartialSize() = 0;
};

// The stream over a web request: holds one reference of it, and on going clears the request's clip.
class WWWAudio final : public IWWWStream
{
public:
    explicit WWWAudio(WWW& www);
    ~WWWAudio() override;
    WWWAudio(const WWWAudio&) = delete;
    WWWAudio& operator=(const WWWAudio&) = delete;

    bool IsDone() override;
    void LockPartialData() override;
    void UnlockPartialData() override;
    uint32_t GetExpectedTotalSize() override;
    const uint8_t* GetPartialData() override;
    size_t GetPartialSize() override;

    // Never less than the bytes arrived, never more than 32 bits hold (no progress yet: what arrived).
    static uint32_t ExpectedTotalSize(size_t arrived, float progress);

private:
    WWW& m_WWW;
};
