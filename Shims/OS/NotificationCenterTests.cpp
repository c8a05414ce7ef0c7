#include "Shims/OS/NotificationCenter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
TEST(NotificationCenter, PostsReachMatchingObserversInRegistrationOrder)
{
    osshim::NotificationCenter center;
    std::vector<std::string> heard;
    int observerA = 0;
    int observerB = 0;
    int sender = 0;
    int otherSender = 0;
    center.AddObserver(&observerA, "Name", [&](const osshim::Notification&) { heard.emplace_back("a any"); });
    center.AddObserver(
        &observerB, "Name", [&](const osshim::Notification&) { heard.emplace_back("b sender"); }, &sender);
    center.AddObserver(&observerB, "Other", [&](const osshim::Notification&) { heard.emplace_back("b other"); });

    center.Post("Name", &otherSender);
    center.Post("Name", &sender);
    EXPECT_EQ((std::vector<std::string>{"a any", "a any", "b sender"}), heard);

    heard.clear();
    center.RemoveObserver(&observerB, "Name");
    center.Post("Name", &sender);
    center.Post("Other");
    EXPECT_EQ((std::vector<std::string>{"a any", "b other"}), heard);
    center.RemoveObserver(&observerB);
    EXPECT_EQ(center.CountObservations(&observerB), 0u);
    EXPECT_EQ(center.CountObservations(&observerA), 1u);
}

TEST(NotificationCenter, HandlersMayChangeTheRegistrationsWhileAPostIsDelivered)
{
    osshim::NotificationCenter center;
    int first = 0;
    int second = 0;
    int calls = 0;
    center.AddObserver(&first, "Name",
                       [&](const osshim::Notification&)
                       {
                           ++calls;
                           center.RemoveObserver(&first);
                           center.RemoveObserver(&second);
                           center.AddObserver(&first, "Name", [&](const osshim::Notification&) { calls += 10; });
                       });
    center.AddObserver(&second, "Name", [&](const osshim::Notification&) { ++calls; });
    center.Post("Name");
    EXPECT_EQ(calls, 2); // the post delivers to the observers it started with
    center.Post("Name");
    EXPECT_EQ(calls, 12);
}
} // namespace
