// The front's stalemate as the fighting days give it: a balance that keeps within a point of its
// reference for sixty days, a move that ends it and restarts the count, a drift that never lets it
// begin, and a save in the middle of a count or of a stalemate.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Game/Diplomacy/Wars/WarTestSupport.h"

namespace wartests
{
namespace
{
class WarStalemateTest : public WarTest
{
protected:
    void SetUp() override
    {
        WarTest::SetUp();
        MakeWarWorld(3);
        FreshFront();
    }

    // The running war, if any, ended; a new one fighting, whose first fighting tick takes the reference
    // at balance 0.
    void FreshFront()
    {
        if (war != nullptr && std::find(wars->GetWars().begin(), wars->GetWars().end(), war) != wars->GetWars().end())
        {
            war->CloseLink();
            war->Finish(false, false);
            wars->EndWar(war);
        }
        front = FightingFront(war);
        NextDay();
        referenceDay = front->GetStalemateReferenceDay();
        ASSERT_EQ(warClock->GetDay(), referenceDay);
        ASSERT_EQ(0, front->GetStalemateReference());
    }

    // The front's balance on the given day after the reference, then that day played.
    void PlayDay(int32_t balance)
    {
        front->SetBalanceAdjustment(balance);
        NextDay();
        ASSERT_EQ(balance, front->GetBalance()) << "the day keeps the set balance";
    }

    // The wars saved and loaded: the loaded war and its front are new objects.
    void ReloadFront()
    {
        ASSERT_FALSE(ReloadWars().empty());
        ASSERT_EQ(1u, wars->GetWars().size());
        war = wars->GetWars().front();
        front = war->GetLink();
        ASSERT_NE(nullptr, front);
    }

    War* war = nullptr;
    WarFront* front = nullptr;
    int32_t referenceDay = 0;
};

TEST_F(WarStalemateTest, SixtyDaysWithinAPointBeginTheStalemateAndAMoveOfTwoEndsIt)
{
    struct Case
    {
        const char* what;
        std::function<int32_t(int32_t)> balance; // by the day after the reference, from 1
        int32_t days;
        std::vector<std::pair<int32_t, bool>> expected; // after that day: in the stalemate
    };
    const Case cases[] = {
        {"a point either way for sixty days",
         [](int32_t day) { return day % 3 == 0 ? 0 : (day % 3 == 1 ? 1 : -1); },
         60,
         {{1, false}, {59, false}, {60, true}}},
        {"a move of two on day 61 ends it; sixty more days begin it again",
         [](int32_t day) { return day <= 60 ? 0 : 2; },
         121,
         {{60, true}, {61, false}, {120, false}, {121, true}}},
        {"a drift of a point a day never begins it", [](int32_t day) { return day; }, 200, {{60, false}, {200, false}}},
        {"a move of two on day 30 restarts the count",
         [](int32_t day) { return day < 30 ? 0 : -2; },
         90,
         {{60, false}, {89, false}, {90, true}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        FreshFront();
        size_t next = 0;
        for (int32_t day = 1; day <= c.days; ++day)
        {
            PlayDay(c.balance(day));
            if (next < c.expected.size() && c.expected[next].first == day)
            {
                EXPECT_EQ(c.expected[next].second, front->IsStalemate()) << "day " << day;
                ++next;
            }
        }
        EXPECT_EQ(c.expected.size(), next);
    }
}

TEST_F(WarStalemateTest, TheStalemateBeginsOnTheDayItWasDueAndHoldsItsStartDay)
{
    for (int32_t day = 1; day <= 60; ++day)
        PlayDay(1);
    ASSERT_TRUE(front->IsStalemate());
    EXPECT_EQ(referenceDay + 60, front->GetStalemateStartDay());
    EXPECT_EQ(0, front->GetStalemateDays(warClock->GetDay()));
    PlayDay(0);
    EXPECT_EQ(1, front->GetStalemateDays(warClock->GetDay()));
    EXPECT_EQ(0, front->GetStalemateReference()) << "a move within the point keeps the reference";
}

// A save thirty days into the count: the loaded front begins its stalemate thirty days later, on the day
// the saved game would have; a save in the stalemate keeps its start day.
TEST_F(WarStalemateTest, ALoadInTheMiddleOfACountKeepsTheDayTheStalemateBegins)
{
    for (int32_t day = 1; day <= 30; ++day)
        PlayDay(1);
    ReloadFront();
    EXPECT_FALSE(front->IsStalemate());
    EXPECT_EQ(referenceDay, front->GetStalemateReferenceDay());
    for (int32_t day = 31; day <= 59; ++day)
        PlayDay(1);
    EXPECT_FALSE(front->IsStalemate());
    PlayDay(1);
    ASSERT_TRUE(front->IsStalemate());
    EXPECT_EQ(referenceDay + 60, front->GetStalemateStartDay());

    PlayDay(1);
    ReloadFront();
    EXPECT_TRUE(front->IsStalemate());
    EXPECT_EQ(referenceDay + 60, front->GetStalemateStartDay());
}
// A saved front whose reference day or stalemate start day lies before the first day is damaged: its
// count would subtract past the integer's range. The wars' record is refused.
TEST_F(WarStalemateTest, ASavedStalemateDayBeforeTheFirstDayIsRefused)
{
    for (int32_t day = 1; day <= 61; ++day)
        PlayDay(0);
    ASSERT_TRUE(front->IsStalemate());
    Game::BinaryWriter whole;
    wars->WriteSave(whole);
    Game::BinaryWriter own;
    front->WriteTo(own);
    const std::vector<uint8_t> saved(whole.Bytes().begin(), whole.Bytes().end());
    const std::vector<uint8_t> record(own.Bytes().begin(), own.Bytes().end());
    const auto at = std::search(saved.begin(), saved.end(), record.begin(), record.end());
    ASSERT_NE(saved.end(), at) << "the front's record lies in the wars' record";
    const size_t end = static_cast<size_t>(at - saved.begin()) + record.size();
    // The record ends with the reference day (4 bytes), the stalemate mark (1) and its start day (4).
    const struct
    {
        const char* what;
        size_t offset;
        int32_t value;
        bool read;
    } cases[] = {
        {"a start day of -1", end - 4, -1, false},
        {"the lowest start day", end - 4, INT32_MIN, false},
        {"the lowest reference day", end - 9, INT32_MIN, false},
        {"a reference day of -2", end - 9, -2, false},
        {"a reference day of -1 (none taken yet)", end - 9, -1, true},
        {"a start day far ahead", end - 4, INT32_MAX, true},
    };
    for (const auto& c : cases)
    {
        std::vector<uint8_t> forged = saved;
        const auto value = static_cast<uint32_t>(c.value);
        for (size_t i = 0; i < 4; ++i)
            forged[c.offset + i] = static_cast<uint8_t>(value >> (8 * i));
        Game::BinaryReader reader(forged);
        const bool read = WarManager::ReadSaveData(reader, wars) != nullptr && !reader.Failed();
        EXPECT_EQ(c.read, read) << c.what;
    }
}
} // namespace
} // namespace wartests
