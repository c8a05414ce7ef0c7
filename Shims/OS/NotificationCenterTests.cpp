#include "Shims/OS/NotificationCenter.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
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
    EXPECT_EQ(calls, 1); // the second was removed before its turn; the new handler waits
    center.Post("Name");
    EXPECT_EQ(calls, 11);
}

TEST(NotificationCenter, AListenerThatFreesItselfAndPostsAgainIsNotCalledByEitherPost)
{
    osshim::NotificationCenter center;
    struct Listener
    {
        int calls = 0;
    };
    auto* self = new Listener;
    int others = 0;
    int selfCalls = 0;
    center.AddObserver(self, "Name",
                       [&, self](const osshim::Notification&)
                       {
                           ++selfCalls;
                           center.RemoveObserver(self);
                           delete self;
                           center.Post("Name");
                       });
    center.AddObserver(&others, "Name", [&](const osshim::Notification&) { ++others; });
    center.Post("Name");
    EXPECT_EQ(selfCalls, 1);
    EXPECT_EQ(others, 2); // the nested post, then the outer one
    EXPECT_EQ(center.CountObservations(self), 0u);
}
} // namespace

namespace
{
// An observer that logs its name when it hears "Name" and then runs its action once; it ends its
// observations when destroyed, as a well-behaved observer does.
class NotificationCenterProbe
{
public:
    using Action = std::function<void()>;

    NotificationCenterProbe(osshim::NotificationCenter& center, std::vector<std::string>& heard, std::string name)
        : m_Center(center), m_Heard(heard), m_Name(std::move(name))
    {
        m_Center.AddObserver(this, "Name", [this](const osshim::Notification&) { Hear(); });
    }
    ~NotificationCenterProbe() { m_Center.RemoveObserver(this); }
    NotificationCenterProbe(const NotificationCenterProbe&) = delete;
    NotificationCenterProbe& operator=(const NotificationCenterProbe&) = delete;

    void SetAction(Action action) { m_Action = std::move(action); }

private:
    void Hear()
    {
        m_Heard.push_back(m_Name);
        // The action may free this probe: nothing is touched after it.
        Action action = std::move(m_Action);
        if (action)
            action();
    }

    osshim::NotificationCenter& m_Center;
    std::vector<std::string>& m_Heard;
    std::string m_Name;
    Action m_Action;
};

struct NotificationCenterRemovalCase
{
    const char* what;
    // Which probe acts ("a", "b" or "c"), and what it does to the probes and the centre.
    const char* actor;
    std::function<void(std::map<std::string, std::unique_ptr<NotificationCenterProbe>>&, osshim::NotificationCenter&,
                       std::vector<std::string>&)>
        action;
    std::vector<std::string> firstPost;
    std::vector<std::string> secondPost;
};

TEST(NotificationCenter, AnObserverRemovedOrFreedDuringAPostIsNotCalledAfterwards)
{
    using Probes = std::map<std::string, std::unique_ptr<NotificationCenterProbe>>;
    const NotificationCenterRemovalCase cases[] = {
        {"a removes b",
         "a",
         [](Probes& p, osshim::NotificationCenter& c, auto&) { c.RemoveObserver(p["b"].get()); },
         {"a", "c"},
         {"a", "c"}},
        {"a frees b", "a", [](Probes& p, osshim::NotificationCenter&, auto&) { p.erase("b"); }, {"a", "c"}, {"a", "c"}},
        {"a frees b and c",
         "a",
         [](Probes& p, osshim::NotificationCenter&, auto&)
         {
             p.erase("b");
             p.erase("c");
         },
         {"a"},
         {"a"}},
        {"b frees itself",
         "b",
         [](Probes& p, osshim::NotificationCenter&, auto&) { p.erase("b"); },
         {"a", "b", "c"},
         {"a", "c"}},
        {"c frees a, already called",
         "c",
         [](Probes& p, osshim::NotificationCenter&, auto&) { p.erase("a"); },
         {"a", "b", "c"},
         {"b", "c"}},
        {"a removes every observer",
         "a",
         [](Probes&, osshim::NotificationCenter& c, auto&) { c.RemoveAllObservers(); },
         {"a"},
         {}},
        {"a frees b, which a new probe replaces",
         "a",
         [](Probes& p, osshim::NotificationCenter& c, std::vector<std::string>& heard)
         {
             p.erase("b");
             p["b"] = std::make_unique<NotificationCenterProbe>(c, heard, "new b");
         },
         {"a", "c"},
         {"a", "c", "new b"}},
        {"a frees b from a nested post",
         "a",
         [](Probes& p, osshim::NotificationCenter& c, auto&)
         {
             c.AddObserver(&p, "Nested", [&p](const osshim::Notification&) { p.erase("b"); });
             c.Post("Nested");
             c.RemoveObserver(&p);
         },
         {"a", "c"},
         {"a", "c"}},
    };
    for (const NotificationCenterRemovalCase& test : cases)
    {
        SCOPED_TRACE(test.what);
        osshim::NotificationCenter center;
        std::vector<std::string> heard;
        Probes probes;
        for (const char* name : {"a", "b", "c"})
            probes[name] = std::make_unique<NotificationCenterProbe>(center, heard, name);
        probes[test.actor]->SetAction([&] { test.action(probes, center, heard); });

        center.Post("Name");
        EXPECT_EQ(heard, test.firstPost);
        heard.clear();
        center.Post("Name");
        EXPECT_EQ(heard, test.secondPost);
    }
}
} // namespace
