/*
 * Checks that a record registered before start-up receives the cached format for its mask, loses
 * it on UnresolveAll and gets the same one back from ResolveAll. Both tests share one static
 * record, and they need it resolved on entry.
 */
#include "Runtime/Graphics/Mesh/StaticVertexFormat.h"

#include <gtest/gtest.h>

#include "Runtime/Graphics/Mesh/VertexData.h"
#include "Runtime/Graphics/Mesh/VertexFormat.h"

namespace
{
constexpr uint32_t kStaticVertexFormatTestMask =
    (1u << kVertexChannelPosition) | (1u << kVertexChannelColor) | (1u << kVertexChannelTexCoord0);
// Registered as units register theirs: from a static initialiser, before the cache exists.
StaticVertexFormat s_StaticVertexFormatTestRecord(kStaticVertexFormatTestMask);
} // namespace

TEST(StaticVertexFormat, AResolvedRecordHoldsTheCachedOneStreamLayoutOfItsMask)
{
    // The test program resolves the records at start, as graphics start-up does.
    VertexFormat* format = s_StaticVertexFormatTestRecord.GetFormat();
    ASSERT_NE(nullptr, format);
    EXPECT_EQ(kStaticVertexFormatTestMask, format->GetAvailableChannels());
    const ChannelInfoArray& channels = format->GetChannels();
    // Position takes three 4-byte floats, so color starts at 12; its four bytes put the texture
    // coordinate at 16.
    EXPECT_EQ(12, channels[kVertexChannelColor].offset);
    EXPECT_EQ(16, channels[kVertexChannelTexCoord0].offset);
    EXPECT_EQ(1, format->GetStreamCount());
    ChannelInfoArray same{};
    BuildVertexChannels(kStaticVertexFormatTestMask, GetDefaultVertexFormats(), same);
    // Comparing addresses shows that an equal layout finds the existing cache entry rather than
    // making a second one.
    EXPECT_EQ(format, &GetVertexFormatCache().GetOrCreate(same));
}

TEST(StaticVertexFormat, RecordsHoldNoneUntilResolvedAndResolveAgainToTheSameFormat)
{
    VertexFormat* resolved = s_StaticVertexFormatTestRecord.GetFormat();
    StaticVertexFormat::UnresolveAll();
    EXPECT_EQ(nullptr, s_StaticVertexFormatTestRecord.GetFormat());
    // Also leaves the record resolved for tests that run later.
    StaticVertexFormat::ResolveAll();
    EXPECT_EQ(resolved, s_StaticVertexFormatTestRecord.GetFormat());
}
