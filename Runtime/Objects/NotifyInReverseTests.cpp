#include "Runtime/Objects/NotifyInReverse.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Runtime/Objects/TransformTestSupport.h"

namespace
{
// Game objects whose listener components hear one message; each visit is logged by name and
// may run a hook that edits the notified list.
class NotifyInReverseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureGameObjectClassesInitialized();
        MessageHandler& handler = GetMessageHandler();
        handler.Initialize(GetTypeRegistry(), &TypeOf::Object);
        handler.RegisterMessageCallback(&TypeOf::NavMeshAgent, kOnTransformParentChanged, &OnNotified, nullptr);
        handler.ResolveCallbacks();
        s_Visits.clear();
        s_OnVisit = nullptr;
    }

    void TearDown() override
    {
        s_OnVisit = nullptr;
        for (GameObject* gameObject : m_Created)
            DestroyGameObjectHierarchy(*gameObject);
        GetMessageHandler().Cleanup();
    }

    // A listener named `name`, appended to m_List.
    void AddListener(const char* name)
    {
        GameObject& gameObject = CreateGameObject(name, {"Transform"});
        m_Created.push_back(&gameObject);
        m_List.push_back(&TransformMessageListener::Attach(gameObject));
    }

    static void OnNotified(Object* receiver, int, const MessageData&)
    {
        s_Visits.push_back(static_cast<Vanto::Component*>(receiver)->GetName());
        if (s_OnVisit)
            s_OnVisit(s_Visits.back());
    }

    static inline std::vector<std::string> s_Visits;
    static inline std::function<void(const std::string&)> s_OnVisit;
    std::vector<GameObject*> m_Created;
    dynamic_array<Object*> m_List{kMemTest};
};

TEST_F(NotifyInReverseTest, VisitsFromTheLastEntryToTheFirstAndSkipsNonReceivers)
{
    AddListener("a");
    m_List.push_back(nullptr);
    AddListener("b");
    m_List.push_back(m_Created[0]); // a game object does not handle the message
    AddListener("c");

    NotifyInReverse(m_List, kOnTransformParentChanged, MessageData());

    EXPECT_EQ(s_Visits, (std::vector<std::string>{"c", "b", "a"}));
}

TEST_F(NotifyInReverseTest, EntriesRemovedByAReceiverAreNeitherRevisitedNorReadPastTheEnd)
{
    for (const char* name : {"a", "b", "c", "d", "e", "f"})
        AddListener(name);
    const dynamic_array<Object*> all = m_List;

    struct Case
    {
        const char* remover; // the receiver that removes entries
        size_t first, count; // which entries it removes
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        // Itself, the entry visited before it and the next one: d is never visited.
        {"e", 3, 3, {"f", "e", "c", "b", "a"}},
        // Itself and the two entries already visited: the list ends below the walk's position.
        {"d", 3, 3, {"f", "e", "d", "c", "b", "a"}},
        // Everything: the walk stops.
        {"f", 0, 6, {"f"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.remover);
        m_List = all;
        s_Visits.clear();
        s_OnVisit = [this, &c](const std::string& name)
        {
            if (name != c.remover)
                return;
            for (size_t i = 0; i < c.count; ++i)
                m_List.erase(m_List.begin() + c.first);
        };
        NotifyInReverse(m_List, kOnTransformParentChanged, MessageData());
        EXPECT_EQ(s_Visits, c.expected);
    }
}
} // namespace
