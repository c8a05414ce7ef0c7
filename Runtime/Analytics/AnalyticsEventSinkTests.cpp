/*
 * Checks the in-memory ring and the capped file with small numbered events, read back by number
 * from the ring and as exact text from the file.
 */
#include <gtest/gtest.h>

#include <string>

#include "Runtime/Analytics/AnalyticsEventSink.h"
#include "Runtime/Files/FileUtilities.h"
#include "Testing/TemporaryFolder.h"

namespace
{
using namespace VantoEngine::Analytics;

// Keep the numbers to one digit: the file test counts its cap in lines of equal length.
UserCustomEvent Numbered(int number)
{
    UserCustomEvent event("e");
    event.AddInt32("n", number);
    return event;
}

// Takes events made by Numbered: std::get throws for the variant's other alternatives, and "n" has
// to be present.
int NumberOf(const AcceptedAnalyticsEvent& event)
{
    return static_cast<int>(std::get<UserCustomEvent>(event).Find("n")->integer);
}

TEST(AnalyticsEventRing, KeepsTheLatestEventsOldestFirst)
{
    AnalyticsEventRing ring(3);
    // Five events go into three places, so 1 and 2 fall out and 3, 4 and 5 stay.
    for (int i = 1; i <= 5; ++i)
        ring.Accept(Numbered(i));
    ASSERT_EQ(3u, ring.GetEvents().size());
    EXPECT_EQ(3, NumberOf(ring.GetEvents()[0]));
    EXPECT_EQ(5, NumberOf(ring.GetEvents()[2]));
}

TEST(AnalyticsEventFile, AppendsLinesAndDropsTheOldestAtItsCap)
{
    TemporaryFolder folder;
    ASSERT_TRUE(folder.Create("analyticsfile"));
    const EngineString path = (folder.GetPath() + "/events.log").c_str();
    const std::string line = FormatAnalyticsEventLine(Numbered(1)) + "\n"; // every line is as long
    AnalyticsEventFile file(path, 3 * line.size());

    for (int i = 1; i <= 3; ++i)
        file.Accept(Numbered(i));
    std::string text;
    ASSERT_TRUE(ReadStringFromFile(text, path));
    EXPECT_EQ(3 * line.size(), text.size());

    file.Accept(Numbered(4));
    file.Accept(Numbered(5));
    ASSERT_TRUE(ReadStringFromFile(text, path));
    EXPECT_EQ(FormatAnalyticsEventLine(Numbered(3)) + "\n" + FormatAnalyticsEventLine(Numbered(4)) + "\n" +
                  FormatAnalyticsEventLine(Numbered(5)) + "\n",
              text);

    // A line that alone exceeds the cap leaves the file as it was.
    UserCustomEvent huge("huge");
    huge.AddString("t", std::string(4 * line.size(), 'x'));
    file.Accept(huge);
    std::string after;
    ASSERT_TRUE(ReadStringFromFile(after, path));
    EXPECT_EQ(text, after);
}
} // namespace
