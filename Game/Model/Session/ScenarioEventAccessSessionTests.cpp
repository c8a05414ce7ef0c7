// Scene objects reaching the session's scenario events: the manager's own lists, starts and applies by
// key, and what happens before a list was fetched or without a manager or session.

#include "Game/Diplomacy/Events/ScenarioEventAccess.h"
#include "Game/Model/Session/GameSessionTestSupport.h"

namespace gamesessiontests
{
class ScenarioEventAccessTest : public SaveGameSessionTest
{
protected:
    Game::ScenarioEventAccess* MakeAccess()
    {
        return Instance<Game::ScenarioEventAccess>(MakeBehaviour(Game::ScenarioEventAccess::StaticClass(), "Access"));
    }
    // Sums the queue and the pending starts, so a start counts whichever of the two it lands in.
    static size_t Starts(const Game::ScenarioEventManager& events)
    {
        return events.GetStartQueue().size() + events.GetPendingStarts().size();
    }
};

// Goes through the access object before and after its first list call, because that call is what
// makes it find the manager. Until then GetManager answers null and both actions leave the start
// count as it was.
TEST_F(ScenarioEventAccessTest, TheListsAreTheManagersOwnAndTheActionsNeedAFetchedManager)
{
    m_WithEvents = true;
    GameSession* session = PlayNewGame(0);
    Game::ScenarioEventManager* events = session->GetEventManager();
    ASSERT_NE(nullptr, events);
    Game::ScenarioEventAccess* access = MakeAccess();
    const size_t before = Starts(*events);
    {
        LogCapture quiet;
        access->StartByKey(StringNew("event2"));
        access->ApplyToPlayer(StringNew("event2"));
    }
    EXPECT_EQ(before, Starts(*events)) << "no list fetched: no manager to start with";
    EXPECT_EQ(nullptr, access->GetManager());

    Game::ScenarioEventDefinition* added = Game::ScenarioEventDefinition::New();
    // This GetPoolA call does two jobs: it fetches the manager, and it adds through the returned
    // list so that the manager's own pool can be checked for the same definition.
    access->GetPoolA().push_back(added);
    EXPECT_EQ(events, access->GetManager());
    EXPECT_EQ(added, events->GetPoolA().back()) << "the manager's pool itself, not a copy";
    EXPECT_EQ(events->ownEvents, access->GetOwnEvents());
    // Addresses are compared, not contents: two separate empty lists would be equal by content and
    // prove nothing.
    EXPECT_EQ(&events->GetPoolB(), &access->GetPoolB());
    EXPECT_EQ(&events->GetDirectChainEvents(), &access->GetDirectChainEvents());
    EXPECT_EQ(&events->GetRandomChainEvents(), &access->GetRandomChainEvents());
    // Takes the added definition out again, so the starts below run with the pool as it was.
    events->GetPoolA().pop_back();

    // The count is read anew in each round, so both ways of starting must add exactly one. The
    // rounds use different keys, "event2" and then "event1".
    for (const bool byKey : {false, true})
    {
        access->SetStartByKey(byKey);
        const size_t starts = Starts(*events);
        {
            LogCapture quiet;
            access->StartByKey(StringNew(byKey ? "event1" : "event2"));
        }
        EXPECT_EQ(starts + 1, Starts(*events)) << (byKey ? "by key" : "triggered for the player");
    }
}

TEST_F(ScenarioEventAccessTest, WithoutAManagerTheListsAreFreshAndEmpty)
{
    // m_WithEvents stays unset here, which leaves the session without an event manager, as the
    // next line confirms.
    GameSession* session = PlayNewGame(0);
    ASSERT_EQ(nullptr, session->GetEventManager());
    Game::ScenarioEventAccess* access = MakeAccess();
    access->GetPoolA().push_back(Game::ScenarioEventDefinition::New());
    EXPECT_TRUE(access->GetPoolA().empty()) << "what was added to an empty answer is not kept";
    EXPECT_EQ(0, access->GetOwnEvents()->Count());
    // Two calls in a row must give two different lists, so nothing added to one answer can show up
    // in a later one.
    EXPECT_NE(access->GetOwnEvents(), access->GetOwnEvents());
    EXPECT_TRUE(access->GetRandomChainEvents().empty());
    EXPECT_EQ(nullptr, access->GetManager());
    // No expectation follows these two calls: the test asks only that they return without a
    // manager to act on.
    access->StartByKey(StringNew("event0"));
    access->ApplyToPlayer(StringNew("event0"));
}
} // namespace gamesessiontests
