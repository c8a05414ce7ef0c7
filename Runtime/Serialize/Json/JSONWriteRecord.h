#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

// One recorded value of the JSON writer's document; the printer turns each into its text.
struct JSONWriteEntry
{
    uint8_t kind;
    uint32_t length; // bytes of a key or a string
    union
    {
        int64_t i;
        uint64_t u;
        double d;
        size_t offset; // of a key or a string in the writer's text
    };
};

// The writer's record of values in document order, appended one at a time and walked once. It is held in
// blocks that double in size, so that growing never moves what is recorded (a contiguous array copies all
// of it at each doubling) and an entry's address stays valid until the record is cut back past it.
class JSONWriteRecord
{
public:
    JSONWriteRecord() = default;
    ~JSONWriteRecord();
    JSONWriteRecord(const JSONWriteRecord&) = delete;
    JSONWriteRecord& operator=(const JSONWriteRecord&) = delete;

    size_t size() const { return m_Size; }

    JSONWriteEntry& push_back(const JSONWriteEntry& entry)
    {
        if (m_Cursor == m_BlockEnd)
            NextBlock();
        ++m_Size;
        *m_Cursor = entry;
        return *m_Cursor++;
    }
    // Drops the entries from index size on.
    void truncate(size_t size);

    // Calls visit(first, last) for each run of stored entries before index end, in order.
    template <typename Visit> void ForEachRun(size_t end, Visit&& visit) const
    {
        for (size_t block = 0, start = 0; start < end; ++block)
        {
            const size_t count = BlockSize(block) < end - start ? BlockSize(block) : end - start;
            visit(m_Blocks[block], m_Blocks[block] + count);
            start += count;
        }
    }

private:
    static constexpr unsigned kFirstBlockBits = 8;
    static constexpr size_t kFirstBlockSize = size_t(1) << kFirstBlockBits;
    static constexpr size_t kMaxBlocks = 48;

    // Blocks 0 and 1 hold kFirstBlockSize entries each, every later one as many as all before it.
    static size_t BlockOf(size_t index) { return static_cast<size_t>(std::bit_width(index >> kFirstBlockBits)); }
    static size_t BlockStart(size_t block)
    {
        return (size_t(1) << (block + kFirstBlockBits - 1)) & ~(kFirstBlockSize - 1);
    }
    static size_t BlockSize(size_t block) { return BlockStart(block + 1) - BlockStart(block); }
    // Points the cursor at the entry of index m_Size, in a block that has room for it.
    void NextBlock();

    JSONWriteEntry* m_Blocks[kMaxBlocks] = {};
    JSONWriteEntry* m_Cursor = nullptr;
    JSONWriteEntry* m_BlockEnd = nullptr;
    size_t m_Size = 0;
};
