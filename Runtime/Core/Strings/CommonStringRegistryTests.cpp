#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Runtime/Core/Strings/CommonStringRegistry.h"
#include "Runtime/Core/Strings/CommonStrings.h"

namespace
{
// Offsets are part of the stored type-tree format.
struct KnownOffset
{
    const char* text;
    size_t offset;
};
constexpr KnownOffset kKnownOffsets[] = {
    {"AABB", 0},     {"Array", 49},         {"Base", 55},          {"int", 222},       {"size", 795},
    {"string", 840}, {"TypelessData", 894}, {"unsigned int", 934}, {"Gradient", 1042}, {"", 1051},
};
} // namespace

TEST(CommonStrings, KnownTextsSitAtTheirStoredOffsets)
{
    const char* buffer = GetCommonStringBuffer();
    for (const KnownOffset& known : kKnownOffsets)
    {
        EXPECT_STREQ(known.text, buffer + known.offset) << known.text;
        EXPECT_EQ(buffer + known.offset, CommonStringRegistry::Find(known.text)) << known.text;
    }
    EXPECT_EQ('\0', buffer[kCommonStringBufferSize - 1]);
}

TEST(CommonStrings, EveryEntryIsFoundAtItsOwnAddress)
{
    const char* buffer = GetCommonStringBuffer();
    size_t count = 0;
    for (size_t offset = 0; offset < kCommonStringBufferSize; offset += std::strlen(buffer + offset) + 1, ++count)
    {
        // A copy elsewhere in memory resolves to the buffer's entry.
        const std::string copy(buffer + offset);
        EXPECT_EQ(buffer + offset, CommonStringRegistry::Find(copy.c_str())) << copy;
    }
    EXPECT_EQ(kCommonStringCount, count);
}

TEST(CommonStrings, OtherTextsAreNotCommon)
{
    for (const char* text : {"Arr", "Arrays", "array", "m_name", "AABB ", "PPtr<Mesh>", "SInt32x"})
        EXPECT_EQ(nullptr, CommonStringRegistry::Find(text)) << text;
}

TEST(CommonStrings, NullAndPointersIntoTheBufferNeedNoLookup)
{
    EXPECT_EQ(nullptr, CommonStringRegistry::Find(nullptr));
    const char* buffer = GetCommonStringBuffer();
    // "ABB" starting one byte into "AABB" is no entry of its own, yet it is the buffer's text.
    EXPECT_EQ(buffer + 1, CommonStringRegistry::Find(buffer + 1));
    // Texts with bytes from 128 up hash without trouble and are not common.
    EXPECT_EQ(nullptr, CommonStringRegistry::Find("m_N\xe9me"));
}
