/*
 * Tests the keyword registry and the sets built on it: numbering, parsing and printing, the limit
 * of 256 names, and registration from several threads. The fixture gives each of its tests a new
 * ShaderKeywordMap and registers the 28 built-in names first, so the first new name gets index 28
 * whatever ran before. Tests of the limit fill the map and count messages through LogCapture. The
 * last test uses the engine's shared map instead and needs the shader module to be initialized.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Testing/LogCapture.h"

namespace
{
class ShaderKeywordsTest : public testing::Test
{
protected:
    void SetUp() override { m_Map.RegisterBuiltinKeywords(); }
    // Registers new names until the map holds all 256.
    void FillKeywordMap()
    {
        // Starting at the current count makes i the index the next new name must get. After the
        // built-in names this adds FILL_28 to FILL_255, 228 names.
        for (int i = m_Map.GetKeywordCount(); i < kMaxShaderKeywords; ++i)
            ASSERT_EQ(i, m_Map.Create("FILL_" + std::to_string(i)));
    }
    ShaderKeywordMap m_Map;
};

TEST_F(ShaderKeywordsTest, BuiltinNamesHoldTheirFixedIndicesAndNewNamesFollow)
{
    EXPECT_EQ(0, m_Map.Create("SPOT"));
    EXPECT_EQ(kShaderKeywordFogExp2, m_Map.Create("FOG_EXP2"));
    EXPECT_EQ(27, m_Map.Create("STEREO_INSTANCING_ON"));
    EXPECT_EQ(28, m_Map.Create("MY_KEYWORD"));
    EXPECT_EQ(29, m_Map.Create("ANOTHER_KEYWORD"));
    // A known name answers its first index and uses up no new one. Neither does the empty name
    // below, so the count ends at 28 + 2 = 30.
    EXPECT_EQ(28, m_Map.Create("MY_KEYWORD"));
    EXPECT_EQ("FOG_EXP2", m_Map.GetKeywordName(17));
    // Index 30 is within the map's range but not handed out yet, while -1 is outside it; both give
    // the empty text.
    EXPECT_EQ("", m_Map.GetKeywordName(30));
    EXPECT_EQ("", m_Map.GetKeywordName(-1));
    EXPECT_EQ(kNoShaderKeyword, m_Map.Create(""));
    EXPECT_EQ(30, m_Map.GetKeywordCount());
}

TEST_F(ShaderKeywordsTest, LetterCaseMakesTwoKeywords)
{
    const int upper = m_Map.Create("FOO_ON");
    const int lower = m_Map.Create("foo_on");
    EXPECT_NE(upper, lower);
    EXPECT_EQ("foo_on", m_Map.GetKeywordName(lower));
}

TEST_F(ShaderKeywordsTest, TextParsesToASetAndPrintsSorted)
{
    // The repeated FOG_EXP sets one bit, and the leading, doubled and trailing blanks give no
    // names, so three bits are set.
    const ShaderKeywordSet set = ShaderKeywordSet::FromString("  ZED  FOG_EXP A_ONE FOG_EXP ", m_Map);
    EXPECT_EQ(3, set.Count());
    EXPECT_TRUE(set.IsEnabled(kShaderKeywordFogExp));
    // FOG_EXP holds index 16, lower than the index of a new name, yet A_ONE prints first: the
    // order comes from the names, not the indices.
    EXPECT_EQ("A_ONE FOG_EXP ZED", ShaderKeywordSet::ToString(set, m_Map));
    EXPECT_EQ(set, ShaderKeywordSet::FromString(ShaderKeywordSet::ToString(set, m_Map), m_Map));

    EXPECT_TRUE(ShaderKeywordSet::GetNames(ShaderKeywordSet(), m_Map).empty());
    EXPECT_EQ("", JoinKeywordNames({}));
    EXPECT_TRUE(ShaderKeywordSet::FromString("", m_Map).IsEmpty());
    EXPECT_TRUE(ShaderKeywordSet::FromString("   ", m_Map).IsEmpty());
    // A prefix sorts before the longer name.
    EXPECT_EQ("AB ABC B", SortAndJoinKeywordNames({"B", "ABC", "AB"}));
}

TEST_F(ShaderKeywordsTest, ALongTextParsesEveryName)
{
    std::string text;
    // The 120 new names and the 28 built-in ones make 148, below the limit, so a lower count would
    // mean a lost name and not a refused one.
    for (int i = 0; i < 120; ++i)
        text += "LONG_KEYWORD_NAME_" + std::to_string(i) + " ";
    // Each piece is 18 letters and underscores, one to three digits and a blank: 120 * 19 + 250
    // digits = 2530 characters.
    ASSERT_GT(text.size(), 1999u);
    EXPECT_EQ(120, ShaderKeywordSet::FromString(text, m_Map).Count());
}

TEST_F(ShaderKeywordsTest, SetOperationsIgnoreIndicesOutsideTheSet)
{
    ShaderKeywordSet set;
    set.Enable(3);
    set.Enable(3);
    EXPECT_EQ(1, set.Count());
    set.Disable(200);
    EXPECT_EQ(1, set.Count());
    // These are the nearest indices on either side of the range, -1 and 256. Without the range
    // check they would reach outside the words array.
    set.Enable(kNoShaderKeyword);
    set.Enable(kMaxShaderKeywords);
    EXPECT_EQ(1, set.Count());
    EXPECT_FALSE(set.IsEnabled(kNoShaderKeyword));
    set.Enable(255);
    // 255 = 3 * 64 + 63, so the last index is the top bit of the last word.
    EXPECT_EQ(uint64_t(1) << 63, set.words[3]);
    ShaderKeywordSet other;
    // Index 64 is the lowest bit of the second word, so the union has to merge more than the first
    // one. Bits 3, 64 and 255 make the count of 3.
    other.Enable(64);
    set |= other;
    EXPECT_EQ(3, set.Count());
}

TEST_F(ShaderKeywordsTest, PastTheMaximumANameIsReportedOnceAndSetsNoBit)
{
    FillKeywordMap();
    // Capture starts after the filling, so only messages about refused names are counted.
    LogCapture log;
    EXPECT_EQ(kNoShaderKeyword, m_Map.Create("ONE_TOO_MANY"));
    EXPECT_EQ(kNoShaderKeyword, m_Map.Create("ONE_TOO_MANY"));
    EXPECT_EQ(kMaxShaderKeywords, m_Map.GetKeywordCount());
    ASSERT_EQ(1u, log.Count());
    const LogCapture::Message message = log.Messages()[0];
    EXPECT_EQ(kLogModeError, message.mode);
    // Position 0 means the message starts with this text. SPOT holds index 0 but the list opens
    // with DIRECTIONAL, so the list does not follow the indices.
    EXPECT_EQ(0u, message.text.find("Maximum number (256) of shader keywords exceeded, keyword ONE_TOO_MANY will be "
                                    "ignored.\nYou will have to delete some shaders or make them use less keywords.\n"
                                    "Keywords used in project now: DIRECTIONAL DIRECTIONAL_COOKIE"));
    EXPECT_NE(std::string::npos, message.text.find(" FILL_255"));

    // The keyword holding bit 255 stays apart from the refused one.
    const ShaderKeywordSet set = ShaderKeywordSet::FromString("ONE_TOO_MANY", m_Map);
    EXPECT_TRUE(set.IsEmpty());
    EXPECT_FALSE(set.IsEnabled(255));
    // A full map still answers the names it holds; only unknown ones are refused.
    EXPECT_EQ(255, m_Map.Create("FILL_255"));
    EXPECT_EQ(17, m_Map.Create("FOG_EXP2"));

    EXPECT_EQ(kNoShaderKeyword, m_Map.Create("SECOND_TOO_MANY"));
    EXPECT_EQ(2u, log.Count());
}

// Each name refused past the maximum is reported once, and the names remembered for that are themselves bounded:
// a stream of new names (damaged data) cannot grow them, nor the log, without end.
TEST_F(ShaderKeywordsTest, RefusalsAreReportedForAtMostAsManyNamesAsTheMapHolds)
{
    FillKeywordMap();
    LogCapture log;
    // 1000 different names are refused, but only the first 256 are remembered and logged. The rest
    // still get kNoShaderKeyword, without a message.
    for (int i = 0; i < 1000; ++i)
        EXPECT_EQ(kNoShaderKeyword, m_Map.Create("REFUSED_" + std::to_string(i)));
    EXPECT_EQ(size_t(kMaxShaderKeywords), log.Count());
    EXPECT_EQ(kNoShaderKeyword, m_Map.Create("REFUSED_0"));
    EXPECT_EQ(size_t(kMaxShaderKeywords), log.Count());
    EXPECT_EQ(kMaxShaderKeywords, m_Map.GetKeywordCount());
}

TEST_F(ShaderKeywordsTest, ThreadsRegisteringOneNameGetOneIndex)
{
    constexpr int kThreads = 8;
    constexpr int kNames = 200;
    // The outer vector has its full size before a thread starts, and each thread appends only to
    // its own element, so the answers need no lock.
    std::vector<std::vector<int>> answers(kThreads);
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
    {
        // t is captured by value because the loop changes it while the threads run.
        threads.emplace_back(
            [&, t]
            {
                ready.fetch_add(1);
                // Each thread counts itself in and waits for the other seven, so the Create calls
                // overlap. Otherwise the first thread could finish before the last one starts.
                while (ready.load() < kThreads)
                    std::this_thread::yield();
                for (int i = 0; i < kNames; ++i)
                    answers[t].push_back(m_Map.Create("RACE_" + std::to_string(i)));
            });
    }
    for (std::thread& thread : threads)
        thread.join();
    // All eight threads register the same 200 names, so the map grows by 200 and not by 1600.
    EXPECT_EQ(kBuiltinShaderKeywordCount + kNames, m_Map.GetKeywordCount());
    for (int t = 1; t < kThreads; ++t)
        EXPECT_EQ(answers[0], answers[t]);
    for (int i = 0; i < kNames; ++i)
        EXPECT_EQ("RACE_" + std::to_string(i), m_Map.GetKeywordName(answers[0][i]).c_str());
}

TEST_F(ShaderKeywordsTest, ThreadsRacingPastTheMaximumFillItExactly)
{
    constexpr int kThreads = 8;
    constexpr int kNamesPerThread = 40; // 320 new names for 228 free indices
    std::vector<std::vector<int>> answers(kThreads);
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    LogCapture log;
    for (int t = 0; t < kThreads; ++t)
    {
        threads.emplace_back(
            [&, t]
            {
                ready.fetch_add(1);
                while (ready.load() < kThreads)
                    std::this_thread::yield();
                for (int i = 0; i < kNamesPerThread; ++i)
                {
                    // The thread number in the name makes all 320 names different, so threads
                    // compete for free indices and not for the same name.
                    answers[t].push_back(m_Map.Create("LIMIT_" + std::to_string(t) + "_" + std::to_string(i)));
                    (void)m_Map.GetKeywordName(answers[t].back());
                }
            });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(kMaxShaderKeywords, m_Map.GetKeywordCount());
    std::vector<int> given;
    for (const std::vector<int>& perThread : answers)
    {
        for (const int index : perThread)
        {
            if (index != kNoShaderKeyword)
                given.push_back(index);
        }
    }
    std::sort(given.begin(), given.end());
    // adjacent_find compares neighbours only, hence the sort before it. Reaching the end means no
    // index was given to two names.
    EXPECT_EQ(given.end(), std::adjacent_find(given.begin(), given.end()));
    EXPECT_EQ(size_t(kMaxShaderKeywords - kBuiltinShaderKeywordCount), given.size());
    // 320 names for 228 free indices leave 92 refusals. That is under the 256 names remembered for
    // reporting, so each one logs a message.
    EXPECT_EQ(size_t(kThreads * kNamesPerThread) - given.size(), log.Count());
}

TEST(ShaderKeywordsEngine, TheModuleRegistersTheBuiltinKeywords)
{
    EXPECT_EQ(kShaderKeywordFogLinear, GetShaderKeywordMap().Create("FOG_LINEAR"));
    // Index 21 has no constant in BuiltinShaderKeyword, so the number is written out.
    EXPECT_EQ("VANTO_HDR_ON", GetShaderKeywordMap().GetKeywordName(21));
}
} // namespace
