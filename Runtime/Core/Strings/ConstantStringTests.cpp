#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Core/Strings/CommonStringRegistry.h"
#include "Runtime/Core/Strings/ConstantString.h"

namespace
{
// The counted block's header sits right before the characters.
int32_t RefCountOf(const ConstantString& text)
{
    int32_t count;
    std::memcpy(&count, text.c_str() - 8, sizeof(count));
    return count;
}

MemLabelIdentifier LabelOf(const ConstantString& text)
{
    MemLabelIdentifier label;
    std::memcpy(&label, text.c_str() - 4, sizeof(label));
    return label;
}
} // namespace

TEST(ConstantString, DefaultIsTheEmptyCommonString)
{
    ConstantString text;
    EXPECT_TRUE(text.empty());
    EXPECT_TRUE(text.IsCommon());
    EXPECT_EQ(CommonStringRegistry::Find(""), text.c_str());
}

TEST(ConstantString, CommonTextPointsIntoTheCommonBuffer)
{
    const std::string name = "m_Name";
    ConstantString text(name.c_str(), kMemTest);
    EXPECT_TRUE(text.IsCommon());
    EXPECT_EQ(CommonStringRegistry::Find("m_Name"), text.c_str());

    ConstantString copy(text);
    EXPECT_EQ(text.c_str(), copy.c_str());
}

TEST(ConstantString, OtherTextIsACountedCopyWithItsLabel)
{
    std::string source = "Player Ship";
    ConstantString text(source.c_str(), kMemTest);
    source[0] = 'X';
    EXPECT_STREQ("Player Ship", text.c_str());
    EXPECT_FALSE(text.IsCommon());
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(text.c_str() - 8) % 16);
    EXPECT_EQ(1, RefCountOf(text));
    EXPECT_EQ(kMemTest, LabelOf(text));
}

TEST(ConstantString, CopiesShareTheTextAndCountOwners)
{
    ConstantString first("Hull Plating", kMemTest);
    {
        ConstantString second(first);
        ConstantString third;
        third.AssignFrom(second);
        EXPECT_EQ(first.c_str(), second.c_str());
        EXPECT_EQ(first.c_str(), third.c_str());
        EXPECT_EQ(3, RefCountOf(first));
        third.Clear();
        EXPECT_TRUE(third.IsCommon());
        EXPECT_EQ(2, RefCountOf(first));
    }
    EXPECT_EQ(1, RefCountOf(first));
    EXPECT_STREQ("Hull Plating", first.c_str());
}

TEST(ConstantString, AssignReleasesTheOldTextAndAcceptsItsOwnCharacters)
{
    ConstantString text("Engine Room", kMemTest);
    ConstantString keeper(text);
    text.Assign(text.c_str(), kMemDefault);
    EXPECT_STREQ("Engine Room", text.c_str());
    EXPECT_NE(keeper.c_str(), text.c_str());
    EXPECT_EQ(1, RefCountOf(keeper));
    EXPECT_EQ(kMemDefault, LabelOf(text));

    // The last owner assigning its own text away frees the old block only after copying it.
    text.Assign(text.c_str(), kMemTest);
    EXPECT_STREQ("Engine Room", text.c_str());

    text.Assign("Base", kMemTest);
    EXPECT_TRUE(text.IsCommon());
}

TEST(ConstantString, ConcurrentCopiesKeepTheCountExact)
{
    ConstantString shared("Shared Name", kMemTest);
    constexpr int kThreads = 4;
    constexpr int kIterations = 20000;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
    {
        threads.emplace_back(
            [&shared]
            {
                for (int i = 0; i < kIterations; ++i)
                {
                    ConstantString copy(shared);
                    ConstantString other;
                    other = copy;
                }
            });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(1, RefCountOf(shared));
    EXPECT_STREQ("Shared Name", shared.c_str());
}

TEST(ConstantString, PoolTextsAreKeptAsTheyAreAndOtherCasesAreCopied)
{
    // A pointer into the pool, even into the middle of an entry, is kept as it is.
    const char* inside = CommonStringRegistry::Find("m_Name") + 2;
    ConstantString name(inside, kMemTest);
    EXPECT_EQ(inside, name.c_str());
    EXPECT_TRUE(name.IsCommon());

    ConstantString other("m_name", kMemTest);
    EXPECT_FALSE(other.IsCommon());
    EXPECT_EQ(1, RefCountOf(other));
    other.Assign("", kMemTest);
    EXPECT_EQ(CommonStringRegistry::Find(""), other.c_str());
}
