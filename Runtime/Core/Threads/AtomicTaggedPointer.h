#pragma once

#include <cstdint>

#include "Runtime/Core/Threads/AtomicPair.h"

// A {pointer, tag} pair changed only as a whole. The job system keeps a group's state in
// one: the tag says which phase the group is in, and since tags only grow, a stale
// pointer can never be mistaken for the current one.
class alignas(16) AtomicTaggedPointer
{
public:
    struct Value
    {
        void* pointer;
        uint64_t tag;
    };

    AtomicTaggedPointer() : m_Pair{0, 0} {}
    AtomicTaggedPointer(const AtomicTaggedPointer&) = delete;
    AtomicTaggedPointer& operator=(const AtomicTaggedPointer&) = delete;

    // Stores {null, 0}.
    void Clear() { Store(nullptr, 0); }

    uint64_t LoadTag() const { return __atomic_load_n(&m_Pair.second, __ATOMIC_ACQUIRE); }
    void* LoadPointer() const { return reinterpret_cast<void*>(__atomic_load_n(&m_Pair.first, __ATOMIC_ACQUIRE)); }

    // Both halves as they stood together at one moment.
    Value Load()
    {
        AtomicPair guess = AtomicPairOps::Read(m_Pair);
        // Swapping a value for itself changes nothing but yields one consistent snapshot.
        AtomicPair seen = AtomicPairOps::CompareAndSwap(m_Pair, guess, guess);
        return Value{reinterpret_cast<void*>(seen.first), seen.second};
    }

    void Store(void* pointer, uint64_t tag) { AtomicPairOps::Exchange(m_Pair, AtomicPair{ToWord(pointer), tag}); }

    // Stores {null, tag} and answers the pointer it replaced.
    void* ExchangeWithTag(uint64_t tag)
    {
        return reinterpret_cast<void*>(AtomicPairOps::Exchange(m_Pair, AtomicPair{0, tag}).first);
    }

    // While the tag equals `expectedTag`, replaces the pointer by `pointer` and answers true;
    // answers false as soon as the tag differs. `*oldPointer` receives the pointer being
    // replaced before each attempt, so passing the link of a chain's last node prepends
    // the chain to a list held here without a moment where the list is cut.
    bool CompareExchangePointer(void* pointer, void** oldPointer, uint64_t expectedTag)
    {
        AtomicPair expected = AtomicPairOps::Read(m_Pair);
        for (;;)
        {
            if (expected.second != expectedTag)
                return false;
            __atomic_store_n(oldPointer, reinterpret_cast<void*>(expected.first), __ATOMIC_RELAXED);
            AtomicPair seen = AtomicPairOps::CompareAndSwap(m_Pair, expected, AtomicPair{ToWord(pointer), expectedTag});
            if (seen == expected)
                return true;
            expected = seen;
        }
    }

    // When the pair still holds exactly {expectedPointer, expectedTag}, replaces it by
    // {null, expectedTag + 1} and answers the pointer; otherwise answers null.
    void* TakeIfUnchanged(void* expectedPointer, uint64_t expectedTag)
    {
        AtomicPair expected{ToWord(expectedPointer), expectedTag};
        if (!AtomicPairOps::TryCompareAndSwap(m_Pair, expected, AtomicPair{0, expectedTag + 1}))
            return nullptr;
        return expectedPointer;
    }

private:
    static uint64_t ToWord(void* pointer) { return reinterpret_cast<uint64_t>(pointer); }

    AtomicPair m_Pair;
};

static_assert(sizeof(AtomicTaggedPointer) == 16, "the tagged pointer is one 128-bit pair");
