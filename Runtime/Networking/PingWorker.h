#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

#include "Runtime/Core/Threads/Mutex.h"

// One echo measurement, shared by the main thread and the ping worker. Whoever hands a record on holds a
// reference for the receiver; the last Release frees it.
class PingTime
{
public:
    explicit PingTime(std::string address) : m_Address(std::move(address)) {}
    PingTime(const PingTime&) = delete;
    PingTime& operator=(const PingTime&) = delete;

    void Retain() { m_References.fetch_add(1, std::memory_order_acq_rel); }
    void Release();

    std::string CopyAddress();
    // Milliseconds from the echo request to its answer; -1 while not measured, or when the ping failed.
    int32_t GetTime();
    // The worker has finished with the record, measured or not.
    bool IsDone();
    void Finish(int32_t time);
    void Restart();

private:
    ~PingTime() = default;

    Mutex m_Lock;
    int32_t m_Time = -1;
    bool m_Done = false;
    std::string m_Address;
    std::atomic<int32_t> m_References{1};
};

// The ping worker's body: one ICMP echo to the record's address over a datagram socket (one the kernel
// may refuse, outside its ping group range: the ping then fails with -1). Releases the record.
void* PingWorkerMain(void* record);

// The Internet checksum: 16-bit words summed in memory order, an odd last byte added, the carries folded,
// the sum complemented.
uint16_t IcmpChecksum(const uint8_t* bytes, size_t length);
