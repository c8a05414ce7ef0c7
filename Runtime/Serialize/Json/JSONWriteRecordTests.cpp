#include "Runtime/Serialize/Json/JSONWriteRecord.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace
{
JSONWriteEntry NumberedEntry(uint64_t value)
{
    JSONWriteEntry entry;
    entry.kind = 0;
    entry.length = 0;
    entry.u = value;
    return entry;
}

// The values of the first end entries, in the order the runs give them.
std::vector<uint64_t> RecordValues(const JSONWriteRecord& record, size_t end)
{
    std::vector<uint64_t> values;
    record.ForEachRun(end,
                      [&](const JSONWriteEntry* first, const JSONWriteEntry* last)
                      {
                          EXPECT_LT(first, last); // no empty run
                          for (; first != last; ++first)
                              values.push_back(first->u);
                      });
    return values;
}
} // namespace

// Cut back to every point around the block boundaries (and to its own size, also where that ends a block),
// then grown again past where it had been: what is kept stays where it was, the new entries follow it, and a
// walk to any end gives exactly the entries before it.
TEST(JSONWriteRecord, CutBackAndGrownAgainKeepsEveryEntryInPlaceAndInOrder)
{
    for (const size_t filled : {size_t(4096), size_t(5000)})
    {
        for (const size_t cut :
             {size_t(0), size_t(1), size_t(255), size_t(256), size_t(257), size_t(511), size_t(512), size_t(513),
              size_t(1023), size_t(1024), size_t(2048), size_t(4095), size_t(4096), size_t(4999), size_t(5000)})
        {
            if (cut > filled)
                continue;
            JSONWriteRecord record;
            std::vector<const JSONWriteEntry*> addresses;
            for (uint64_t i = 0; i < filled; ++i)
                addresses.push_back(&record.push_back(NumberedEntry(i)));
            record.truncate(cut);
            ASSERT_EQ(cut, record.size());

            std::vector<uint64_t> expected;
            for (uint64_t i = 0; i < cut; ++i)
                expected.push_back(i);
            // A slot given up by the cut is the one the same index takes again.
            std::vector<const JSONWriteEntry*> regrown(addresses.begin(), addresses.begin() + cut);
            for (uint64_t i = cut; i < 2 * filled; ++i)
            {
                regrown.push_back(&record.push_back(NumberedEntry(1000000 + i)));
                expected.push_back(1000000 + i);
            }
            EXPECT_TRUE(std::equal(addresses.begin(), addresses.end(), regrown.begin()))
                << "filled " << filled << " cut " << cut;
            ASSERT_EQ(2 * filled, record.size());
            EXPECT_EQ(expected, RecordValues(record, record.size())) << "filled " << filled << " cut " << cut;
            for (const size_t end : {size_t(0), size_t(1), size_t(256), size_t(257), cut})
                EXPECT_EQ(std::vector<uint64_t>(expected.begin(), expected.begin() + end), RecordValues(record, end))
                    << "filled " << filled << " cut " << cut << " end " << end;
        }
    }
}
