// The resolution effect that starts a scenario event: once when its resolution takes effect, never
// while its flag is set, and never again for nations joining later.

#include <tuple>

#include <gtest/gtest.h>

#include "Game/Diplomacy/Events/RunningEvent.h"
#include "Game/Diplomacy/Events/ScenarioEventDefinition.h"
#include "Game/Diplomacy/Events/ScenarioEventDriver.h"
#include "Game/Diplomacy/Events/ScenarioEventManager.h"
#include "Game/Model/Nations/NationTestSupport.h"
#include "Game/Rules/Council/Resolution.h"
#include "Game/Rules/Council/ResolutionManager.h"
#include "Game/Rules/Council/ScenarioEventItem.h"

namespace scenarioeventitemtests
{
using Game::ScenarioEventItem;
using nationtestsupport::Text;

// Nations a (the player's) and b, and an event manager that knows the event "summit".
class ScenarioEventItemTest : public nationtestsupport::NationWorldTest
{
protected:
    // Builds from the bottom up: the world and its two nations, then the driver and manager, then
    // the event, and Initialize only once all of these are in place. The item comes last and
    // refers to the event by name alone.
    void SetUp() override
    {
        NationWorldTest::SetUp();
        std::tie(a, b) = MakeTwoNationWorld();
        a->SetIsPlayer(true);
        auto* driver = static_cast<Game::ScenarioEventDriver*>(
            MakeBehaviour(Game::ScenarioEventDriver::StaticClass(), "Driver").GetInstance());
        events = static_cast<Game::ScenarioEventManager*>(
            MakeBehaviour(Game::ScenarioEventManager::StaticClass(), "Events").GetInstance());
        events->scenarioDriver = driver;
        events->BindWorld(registry, a);
        events->poolChance = 0;
        events->poolCChance = 0;
        Game::ScenarioEventDefinition* summit = Game::ScenarioEventDefinition::New();
        summit->eventKey = Text("summit");
        summit->poolBMember = false;
        summit->AddStage(Game::EventStage::New());
        events->ownEvents->Add(summit);
        events->Initialize();
        // Made through the council's factory rather than New, so every test here also depends on
        // kind 5 being known to it. The cast does not check the class, and the assert below
        // catches only a null result.
        item = static_cast<ScenarioEventItem*>(Game::ResolutionManager::CreateEffect(ScenarioEventItem::kKind));
        ASSERT_NE(nullptr, item);
        item->SetEventName(Text("summit"));
    }

    // Counts the queued events. No test here empties the queue, so the number adds up over
    // repeated starts.
    size_t Started() const { return events->GetStartQueue().size(); }

    Game::Nation* a = nullptr;
    Game::Nation* b = nullptr;
    Game::ScenarioEventManager* events = nullptr;
    ScenarioEventItem* item = nullptr;
};

TEST_F(ScenarioEventItemTest, ItStartsItsEventForThePlayerUnlessItsFlagIsSet)
{
    EXPECT_EQ(5, item->EffectKind);
    // The list holds only b while the player is a, so finding a on the queued event shows that the
    // list did not choose the target.
    Game::GameList<Game::Nation*> nations{b};
    // Set by hand because ApplyTo reads the flag and never changes it.
    item->Applied = true;
    item->ApplyTo(nations);
    EXPECT_EQ(0u, Started()) << "the flag disables it";

    item->Applied = false;
    item->ApplyTo(nations);
    // An assert rather than an expect, because the next lines read the first queue entry.
    ASSERT_EQ(1u, Started());
    EXPECT_EQ(a, events->GetStartQueue()[0]->nation) << "no nation named: the player's";
    EXPECT_EQ(0, events->GetStartQueue()[0]->delay);
    item->RevertFrom(nations);
    EXPECT_EQ(1u, Started()) << "reverting takes nothing back";
    EXPECT_EQ(1u, nations.size());
}

TEST_F(ScenarioEventItemTest, AResolutionStartsTheEventOnceAndNotForLateJoiners)
{
    Game::ResolutionDefinition* definition = Game::ResolutionDefinition::New("summit");
    definition->Effects->Add(item);
    Game::Resolution* resolution = definition->CreateResolution();
    resolution->Proposer = b;
    resolution->Candidates.push_back(a);
    // Enact reaches ApplyTo with the flag clear, which queues the event, and leaves the flag set.
    // Checking it on item works because the resolution uses the very object that was added to the
    // definition.
    resolution->Enact();
    EXPECT_EQ(1u, Started());
    EXPECT_TRUE(item->Applied);

    Game::GameList<Game::Nation*> joiners{b};
    // The flag is still set, so ApplyTo returns before it reaches the manager and the count stays
    // at 1.
    resolution->ApplyEffectsTo(joiners);
    EXPECT_EQ(1u, Started());

    // Ended and passed again, it starts the event again.
    resolution->RevertAll();
    // The cleared flag is what lets the second Enact through, taking the count from 1 to 2.
    EXPECT_FALSE(item->Applied);
    resolution->Candidates.push_back(a);
    resolution->Enact();
    EXPECT_EQ(2u, Started());
}

TEST_F(ScenarioEventItemTest, AnUnknownEventOnlyWarns)
{
    // No definition has this key, so nothing is queued. The empty nation list also shows that
    // ApplyTo needs no nations to run.
    item->SetEventName(Text("nothing"));
    Game::GameList<Game::Nation*> nations;
    item->ApplyTo(nations);
    EXPECT_EQ(0u, Started());
}
} // namespace scenarioeventitemtests
