/*
 * Sorts positions by 32-bit keys with one counting sweep and up to four scatter passes, lowest
 * byte first. Each pass reads m_Order, writes m_Spare and swaps the two, so m_Order holds the
 * newest order and carries it into the next call. The keys themselves are only read.
 */
#include "Runtime/Core/Utilities/RankSorter.h"

#include <cstring>
#include <utility>

RankSorter::RankSorter(MemLabelIdentifier label) : m_Order(label), m_Spare(label) {}

const uint32_t* RankSorter::Sort(const uint32_t* keys, uint32_t count, bool isSigned)
{
    // A sort of another count starts again from the positions in order: the previous order names other keys.
    if (count != m_Count || m_Order.size() < count)
    {
        m_Order.resize_uninitialized(count);
        m_Spare.resize_uninitialized(count);
        for (uint32_t i = 0; i < count; ++i)
            m_Order[i] = i;
        m_Count = count;
    }
    if (count == 0)
        return m_Order.data();

    // One sweep serves all four passes, because a histogram doesn't depend on the order in which
    // the keys are visited.
    std::memset(m_Histogram, 0, sizeof(m_Histogram));
    bool sorted = true;
    uint32_t previous = keys[m_Order[0]];
    for (uint32_t i = 0; i < count; ++i)
    {
        const uint32_t key = keys[m_Order[i]];
        if (isSigned ? int32_t(key) < int32_t(previous) : key < previous)
            sorted = false;
        previous = key;
        for (int byte = 0; byte < 4; ++byte)
            ++m_Histogram[byte][(key >> (byte * 8)) & 0xFF];
    }
    if (sorted)
        return m_Order.data();

    for (int byte = 0; byte < 4; ++byte)
    {
        const uint32_t* histogram = m_Histogram[byte];
        const uint32_t shift = uint32_t(byte) * 8;
        // One bucket holds every key, so the pass would change nothing; keys all below 256 need at
        // most the first pass.
        if (histogram[(keys[m_Order[0]] >> shift) & 0xFF] == count)
            continue;
        uint32_t running = 0;
        if (isSigned && byte == 3)
        {
            // Top bytes 128..255 are the negative keys: they come first.
            for (int b = 128; b < 256; ++b)
            {
                m_Offsets[b] = running;
                running += histogram[b];
            }
            for (int b = 0; b < 128; ++b)
            {
                m_Offsets[b] = running;
                running += histogram[b];
            }
        }
        else
        {
            for (int b = 0; b < 256; ++b)
            {
                m_Offsets[b] = running;
                running += histogram[b];
            }
        }
        for (uint32_t i = 0; i < count; ++i)
        {
            const uint32_t position = m_Order[i];
            // Walking front to back and advancing the bucket's offset keeps equal bytes in their
            // earlier order, which the passes over higher bytes rely on.
            m_Spare[m_Offsets[(keys[position] >> shift) & 0xFF]++] = position;
        }
        std::swap(m_Order, m_Spare);
    }
    return m_Order.data();
}
