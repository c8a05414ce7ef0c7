// Event offers on other nations' capitals: expiry, the seeded spawning and its limits, and taking one.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "Game/Diplomacy/Events/EventMarkerManager.h"
#include "Game/Diplomacy/Events/EventTargetSelector.h"
#include "Game/Diplomacy/Events/ScenarioEventDefinition.h"
#include "Game/Diplomacy/Events/ScenarioEventDriver.h"
#include "Game/Diplomacy/Events/ScenarioEventManager.h"
#include "Game/Model/Base/StateHash.h"
#include "Game/Model/Nations/NationTestSupport.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Modules/FloatValueModule.h"
#include "Game/Rules/Conditions/ModuleCondition.h"
#include "ScriptingAPI/Math/Random.h"

namespace eventoffertests
{
using Game::EventMarkerManager;
using Game::EventOffer;
using Game::ScenarioEventDefinition;
using nationtestsupport::Text;

constexpr int32_t kTargetValueKind = 5; // a float value module on every nation

bool AlwaysTrue(ScenarioEventDefinition*, Game::Nation*)
{
    return true;
}
bool AlwaysFalse(ScenarioEventDefinition*, Game::Nation*)
{
    return false;
}

// Four nations on a row of provinces, "a" the player's; every nation but the player is a target of an
// offered event while its kind-5 value is 5.
class EventOfferTest : public nationtestsupport::NationWorldTest
{
protected:
    void SetUp() override
    {
        NationWorldTest::SetUp();
        BuildMap({{"p1", 0.0f}, {"p2", 1.0f}, {"p3", 2.0f}, {"p4", 3.0f}});
        MakeNations({{"a", {"p1"}, ""}, {"b", {"p2"}, ""}, {"c", {"p3"}, ""}, {"d", {"p4"}, ""}});
        for (Game::Nation* nation : registry->GetNations())
        {
            nation->RebuildProvincesFromMap();
            SetTargetValue(nation, 5.0f);
        }
        a = NationOf("a");
        b = NationOf("b");
        c = NationOf("c");
        d = NationOf("d");
        a->SetIsPlayer(true);
        clock = MakeClock();
        auto* driver = static_cast<Game::ScenarioEventDriver*>(
            MakeBehaviour(Game::ScenarioEventDriver::StaticClass(), "Driver").GetInstance());
        events = static_cast<Game::ScenarioEventManager*>(
            MakeBehaviour(Game::ScenarioEventManager::StaticClass(), "Events").GetInstance());
        events->scenarioDriver = driver;
        events->BindWorld(registry, a);
        events->poolChance = 0;
        events->poolCChance = 0;
        offers = events->GetMarkerManager();
        ASSERT_NE(nullptr, offers);
        ASSERT_EQ(events, offers->source) << "the holder is the default source";
        offers->interval = 1;
        offers->chance = 1.0f;
    }

    static void SetTargetValue(Game::Nation* nation, float value)
    {
        Game::FloatValueModule::Of(nation->GetModuleOfKind(kTargetValueKind))->SetValue(value);
    }

    // An event the player may be offered against any nation whose kind-5 value is 5.
    ScenarioEventDefinition* Offered(const char* key, bool condition = true)
    {
        ScenarioEventDefinition* definition = ScenarioEventDefinition::New(condition ? &AlwaysTrue : &AlwaysFalse);
        definition->eventKey = Text(key);
        definition->requiresTargets = true;
        Game::ModuleCondition* isTarget = Game::ModuleCondition::New();
        isTarget->moduleKind = kTargetValueKind;
        isTarget->memberName = Text("Value");
        isTarget->comparison = 0;
        isTarget->threshold = 5.0f;
        definition->conditions->Add(isTarget);
        Game::EventStage* stage = Game::EventStage::New();
        stage->stageValue1 = 1;
        stage->stageValue2 = 1;
        definition->AddStage(stage);
        events->ownEvents->Add(definition);
        return definition;
    }

    void SetDay(int32_t day) const
    {
        Game::ClockSaveRecord record = clock->CreateSaveRecord();
        record.day = day;
        clock->ApplySaveRecord(&record);
    }

    size_t Count() const { return offers->GetOffers().size(); }

    Game::Nation* a = nullptr;
    Game::Nation* b = nullptr;
    Game::Nation* c = nullptr;
    Game::Nation* d = nullptr;
    Game::GameClock* clock = nullptr;
    Game::ScenarioEventManager* events = nullptr;
    EventMarkerManager* offers = nullptr;
};

TEST_F(EventOfferTest, AnOfferLivesItsLifetimeAndGoesOnTheNextStep)
{
    ScenarioEventDefinition* event = Offered("e");
    offers->AddOffer(b, event, event->Clone());
    ASSERT_EQ(1u, Count());
    for (int32_t step = 1; step <= 15; ++step)
    {
        offers->ExpireOffers();
        ASSERT_EQ(1u, Count()) << "step " << step;
        EXPECT_EQ(15 - step, offers->GetOffers()[0]->daysLeft);
    }
    offers->ExpireOffers();
    EXPECT_EQ(0u, Count()) << "the sixteenth step removes it";
}

// A nation out of play, or whose index now names another, loses its offer on the next step whatever its
// days left; the other offers age in the same step.
TEST_F(EventOfferTest, AStaleNationsOfferGoesAtOnceWithoutAging)
{
    ScenarioEventDefinition* event = Offered("e");
    offers->AddOffer(b, event, event->Clone());
    offers->AddOffer(c, event, event->Clone());
    offers->AddOffer(d, event, event->Clone());
    b->MarkRemoved();
    offers->GetOffers()[2]->nationIndex = 77;
    offers->ExpireOffers();
    ASSERT_EQ(1u, Count());
    EXPECT_EQ(c, offers->GetOffers()[0]->nation);
    EXPECT_EQ(14, offers->GetOffers()[0]->daysLeft);
}

TEST_F(EventOfferTest, WithTheMaximumActiveNoOfferIsMadeAndNothingIsDrawn)
{
    ScenarioEventDefinition* event = Offered("e");
    offers->AddOffer(b, event, event->Clone());
    offers->AddOffer(c, event, event->Clone());
    EXPECT_EQ(0, offers->GetFreeSlots());
    VantoEngine::Random::InitState(5);
    const VantoEngine::Random::State before = VantoEngine::Random::get_state();
    offers->SpawnOffers();
    EXPECT_EQ(2u, Count());
    EXPECT_EQ(0, event->nextDay) << "the event was not considered";
    const VantoEngine::Random::State after = VantoEngine::Random::get_state();
    EXPECT_EQ(0, std::memcmp(&before, &after, sizeof before)) << "no draw";
    offers->maxOffers = 5;
    EXPECT_EQ(3, offers->GetFreeSlots());
    offers->maxOffers = 1;
    EXPECT_EQ(0, offers->GetFreeSlots()) << "more active than the maximum leaves no slot";
}

// The day's roll spawns when the drawn float is at most the chance: a chance equal to the draw spawns,
// the next float below does not, so a chance of 0 spawns only on a draw of exactly 0.
TEST_F(EventOfferTest, TheChanceRollSpawnsWhenTheDrawIsAtMostTheChance)
{
    Offered("e");
    VantoEngine::Random::InitState(11);
    const float draw = VantoEngine::Random::Range(0.0f, 1.0f);
    for (const auto& [chance, spawns] : {std::pair{draw, true}, std::pair{std::nextafter(draw, 0.0f), false}})
    {
        SCOPED_TRACE(chance);
        offers->chance = chance;
        VantoEngine::Random::InitState(11);
        EXPECT_EQ(spawns, offers->RollChance());
    }
    offers->chance = 0.0f;
    VantoEngine::Random::InitState(3);
    for (int32_t day = 1; day <= 200; ++day)
    {
        SetDay(day);
        offers->OnNewDay();
    }
    EXPECT_EQ(0u, Count()) << "no draw of exactly 0 in these days";
}

TEST_F(EventOfferTest, OnlyIntervalDaysConsiderOffers)
{
    ScenarioEventDefinition* event = Offered("e");
    offers->interval = 100;
    VantoEngine::Random::InitState(2);
    SetDay(150);
    offers->OnNewDay();
    EXPECT_EQ(0u, Count());
    SetDay(200);
    offers->OnNewDay();
    ASSERT_EQ(1u, Count());
    EXPECT_NE(a, offers->GetOffers()[0]->nation) << "never the player's own nation";
    offers->source = nullptr;
    event->nextDay = 0;
    offers->AcceptOffer(offers->GetOffers()[0]);
    SetDay(300);
    offers->OnNewDay();
    EXPECT_EQ(0u, Count()) << "no source, no offers";
}

TEST_F(EventOfferTest, AFailedConditionStillStartsTheRecheckDelay)
{
    ScenarioEventDefinition* failing = Offered("failing", false);
    failing->repeatInterval = 7;
    failing->intervalDays = 40;
    ScenarioEventDefinition* passing = Offered("passing");
    passing->repeatInterval = 7;
    passing->intervalDays = 40;
    offers->newPerCheck = 2;
    VantoEngine::Random::InitState(4);
    offers->SpawnOffers();
    EXPECT_EQ(7, failing->nextDay) << "considered: the re-check delay";
    EXPECT_EQ(47, passing->nextDay) << "offered: the offer delay besides";
    ASSERT_EQ(1u, Count());
    offers->SpawnOffers();
    EXPECT_EQ(1u, Count()) << "both wait their delays";
}

// Two events that can only offer the same nation: the second finds no target, as a nation holds one
// offer at most; once-only events that fired are not offered.
TEST_F(EventOfferTest, ANationNeverHoldsTwoOffers)
{
    SetTargetValue(c, 0.0f);
    SetTargetValue(d, 0.0f);
    Offered("first");
    Offered("second");
    ScenarioEventDefinition* fired = Offered("fired");
    fired->oneShot = true;
    fired->used = true;
    offers->newPerCheck = 3;
    offers->maxOffers = 3;
    VantoEngine::Random::InitState(9);
    offers->SpawnOffers();
    ASSERT_EQ(1u, Count());
    EXPECT_EQ(b, offers->GetOffers()[0]->nation);
    EXPECT_EQ(0, fired->nextDay) << "a fired once-only event is not considered";
    ASSERT_NE(nullptr, offers->FindOffer(b));
    EXPECT_EQ(nullptr, offers->FindOffer(c));
}

// Taking an offer opens its event for the player against the offered nation. A second tap on the same
// (now removed) offer still opens a repeatable event, but a once-only one opens once.
TEST_F(EventOfferTest, ATakenOfferOpensItsEventAndAStaleTapDoesNotGrantAOnceOnlyEventTwice)
{
    for (const bool onceOnly : {true, false})
    {
        SCOPED_TRACE(onceOnly ? "once only" : "repeatable");
        ScenarioEventDefinition* event = Offered(onceOnly ? "once" : "again");
        event->oneShot = onceOnly;
        offers->AddOffer(b, event, event->Clone());
        offers->AddOffer(c, event, event->Clone());
        EventOffer* offer = offers->FindOffer(b);
        const int32_t popups = events->GetPopupCount();
        offers->AcceptOfferFor(b);
        EXPECT_EQ(popups + 1, events->GetPopupCount());
        EXPECT_EQ(offer->eventData, events->GetCurrentEvent());
        ASSERT_EQ(1, offer->eventData->targets->Count());
        EXPECT_EQ(b, (*offer->eventData->targets)[0]->nation);
        EXPECT_EQ(a, offer->eventData->nation);
        EXPECT_EQ(1u, Count()) << "the taken offer went";

        offers->AcceptOffer(offer);
        EXPECT_EQ(1u, Count()) << "a stale tap leaves the other offers";
        EXPECT_EQ(popups + (onceOnly ? 1 : 2), events->GetPopupCount());
        offers->AcceptOffer(offers->FindOffer(c));
        EXPECT_EQ(0u, Count());
        events->ownEvents->Clear();
    }
    offers->AcceptOffer(nullptr);
}

// The marker's own tap: a live nation's offer with its event is taken; one whose nation was destroyed, or
// which carries no event, changes nothing. A lifetime of 15 is used up after 15 count-downs.
TEST_F(EventOfferTest, ActivatingTakesTheOfferOnlyWithItsNationAliveAndAnEvent)
{
    ScenarioEventDefinition* event = Offered("e");
    offers->AddOffer(b, event, event->Clone());
    offers->AddOffer(c, event, event->Clone());
    offers->AddOffer(d, event, event->Clone());
    EventOffer* destroyed = offers->FindOffer(b);
    EventOffer* empty = offers->FindOffer(c);
    EventOffer* live = offers->FindOffer(d);
    empty->eventData = nullptr;
    VantoEngine::Object::DestroyImmediate(b->get_gameObject());
    const int32_t popups = events->GetPopupCount();
    destroyed->Activate();
    empty->Activate();
    EXPECT_EQ(3u, Count()) << "nothing taken";
    EXPECT_EQ(popups, events->GetPopupCount()) << "nothing opened";
    live->Activate();
    EXPECT_EQ(2u, Count());
    EXPECT_EQ(nullptr, offers->FindOffer(d));
    EXPECT_EQ(popups + 1, events->GetPopupCount());
    EXPECT_EQ(live->eventData, events->GetCurrentEvent());

    EventOffer* counted = EventOffer::New(c, 15, event, event->Clone(), offers);
    for (int32_t i = 0; i < 15; ++i)
    {
        EXPECT_TRUE(counted->HasDaysLeft()) << i;
        counted->CountDown();
    }
    EXPECT_EQ(0, counted->daysLeft);
    EXPECT_FALSE(counted->HasDaysLeft());
}

// The offers and the events' waiting days are state: the same seed gives the same offers and hash.
TEST_F(EventOfferTest, TheSameSeedGivesTheSameOffersAndHash)
{
    for (const char* key : {"e1", "e2", "e3"})
        Offered(key)->repeatInterval = 3;
    offers->chance = 0.5f;
    offers->lifetime = 4;
    const auto run = [this](int32_t seed)
    {
        for (ScenarioEventDefinition* event :
             {(*events->ownEvents)[0], (*events->ownEvents)[1], (*events->ownEvents)[2]})
            event->nextDay = 0;
        while (Count() > 0)
            offers->AcceptOffer(offers->GetOffers()[0]);
        VantoEngine::Random::InitState(seed);
        Game::StateHash hash;
        for (int32_t day = 1; day <= 60; ++day)
        {
            SetDay(day);
            // The random pools count the waiting days down; these events are in none.
            for (int32_t i = 0; i < events->ownEvents->Count(); ++i)
                if (ScenarioEventDefinition* event = (*events->ownEvents)[i]; event->nextDay > 0)
                    --event->nextDay;
            offers->OnNewDay();
            offers->AddToStateHash(hash);
        }
        return hash.Value();
    };
    const uint64_t first = run(21);
    EXPECT_EQ(first, run(21));
    EXPECT_NE(first, run(22));
}
// A registered event waits in its random pool, whose countdown the real day handler runs: an offered
// event comes back once its re-check and offer delays have passed.
TEST_F(EventOfferTest, TheDayHandlerCountsAnOfferedEventsWaitDownSoItIsOfferedAgain)
{
    ScenarioEventDefinition* event = Offered("e");
    event->repeatInterval = 3;
    event->intervalDays = 2;
    events->Initialize();
    offers->lifetime = 0;
    VantoEngine::Random::InitState(5);
    std::vector<int32_t> offeredOn;
    for (int32_t day = 1; day <= 20; ++day)
    {
        SetDay(day);
        events->ProcessDay();
        if (Count() > 0)
            offeredOn.push_back(day);
    }
    ASSERT_GE(offeredOn.size(), 3u);
    EXPECT_EQ(1, offeredOn[0]);
    EXPECT_EQ(offeredOn[1] - offeredOn[0], offeredOn[2] - offeredOn[1]) << "one delay between offers";
    EXPECT_GT(offeredOn[1] - offeredOn[0], 1) << "the wait is kept";
}

// A loaded game has no offers: the saved-state hash must not see them, the full one does.
TEST_F(EventOfferTest, OnlyTheFullHashSeesTheOffersSinceASaveDropsThem)
{
    ScenarioEventDefinition* event = Offered("e");
    const auto hashes = [this]
    {
        Game::StateHash saved = Game::StateHash::OfSavedState();
        events->AddToStateHash(saved);
        Game::StateHash full;
        events->AddToStateHash(full);
        return std::pair{saved.Value(), full.Value()};
    };
    const auto without = hashes();
    offers->AddOffer(b, event, event->Clone());
    ASSERT_EQ(1u, Count());
    const auto with = hashes();
    EXPECT_EQ(without.first, with.first);
    EXPECT_NE(without.second, with.second);
}
} // namespace eventoffertests
