#pragma once

#include <cstdint>

// Two machine words updated together by one 128-bit compare-and-swap: the {pointer,
// version} heads of the lock-free stack and queue and the job system's tagged pointers.
// The __sync builtins are inlined as cmpxchg16b under -mcx16; the __atomic ones on 16
// bytes would call into libatomic instead.
struct alignas(16) AtomicPair
{
    uint64_t first;  // the pointer
    uint64_t second; // its version or tag

    bool operator==(const AtomicPair&) const = default;
};

static_assert(sizeof(AtomicPair) == 16, "the pair must be exactly one 128-bit word");

namespace AtomicPairOps
{
using Word128 = unsigned __int128 __attribute__((may_alias));

inline Word128 Pack(uint64_t first, uint64_t second)
{
    return (static_cast<Word128>(second) << 64) | first;
}

inline uint64_t First(Word128 value)
{
    return static_cast<uint64_t>(value);
}

inline uint64_t Second(Word128 value)
{
    return static_cast<uint64_t>(value >> 64);
}

// The halves are read one at a time. A torn read only makes the following
// compare-and-swap fail and retry, and the pointer read is always one that was stored.
inline AtomicPair Read(const AtomicPair& pair)
{
    AtomicPair value;
    value.second = __atomic_load_n(&pair.second, __ATOMIC_ACQUIRE);
    value.first = __atomic_load_n(&pair.first, __ATOMIC_ACQUIRE);
    return value;
}

// Answers the pair seen before the operation: equal to `expected` on success.
inline AtomicPair CompareAndSwap(AtomicPair& pair, AtomicPair expected, AtomicPair desired)
{
    Word128 seen = __sync_val_compare_and_swap(reinterpret_cast<Word128*>(&pair), Pack(expected.first, expected.second),
                                               Pack(desired.first, desired.second));
    return AtomicPair{First(seen), Second(seen)};
}

inline bool TryCompareAndSwap(AtomicPair& pair, AtomicPair expected, AtomicPair desired)
{
    return __sync_bool_compare_and_swap(reinterpret_cast<Word128*>(&pair), Pack(expected.first, expected.second),
                                        Pack(desired.first, desired.second));
}

// Replaces the whole pair and answers the one it held.
inline AtomicPair Exchange(AtomicPair& pair, AtomicPair desired)
{
    AtomicPair expected = Read(pair);
    for (;;)
    {
        AtomicPair seen = CompareAndSwap(pair, expected, desired);
        if (seen == expected)
            return seen;
        expected = seen;
    }
}
} // namespace AtomicPairOps
