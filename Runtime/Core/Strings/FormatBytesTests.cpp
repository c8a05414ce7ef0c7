#include <gtest/gtest.h>

#include "Runtime/Core/Strings/FormatBytes.h"

namespace
{
struct FormatBytesCase
{
    int64_t bytes;
    const char* expected;
};

const FormatBytesCase kFormatBytesCases[] = {
    {-1, "Unknown"},
    {0, "0 B"},
    {511, "511 B"},
    {512, "0.5 KB"},
    {1536, "1.5 KB"},
    {524287, "512.0 KB"},
    {524288, "0.5 MB"},
    // The bytes below a whole kilobyte are dropped before the megabytes are computed.
    {1048576 + 1023, "1.0 MB"},
    {536870911, "512.0 MB"},
    {536870912, "0.50 GB"},
    {int64_t(3) * 1073741824, "3.00 GB"},
};
} // namespace

TEST(FormatBytes, Table)
{
    for (const FormatBytesCase& c : kFormatBytesCases)
        EXPECT_STREQ(FormatBytes(c.bytes).CStr(), c.expected) << c.bytes;
}

TEST(FormatBytes, UnknownUsesTheStringLabelAndSizesTempAlloc)
{
    EXPECT_EQ(FormatBytes(-5).GetLabel(), kMemString);
    EXPECT_EQ(FormatBytes(100).GetLabel(), kMemTempAlloc);
    EXPECT_EQ(FormatBytes(536870912).GetLabel(), kMemTempAlloc);
}
