// The game session against the engine: start-up from the scene's prefabs, the refused start, the
// scenario choice and rebuild, the player's nation, the autosave option and the preference flags, the
// start of play; the scene flow that starts the session; the scene singleton.

#include "Game/Data/FloatSettings.h"
#include "Game/Data/ScenarioItemDataTestSupport.h"
#include "Game/Model/Session/GameSessionTestSupport.h"
#include "Game/Rules/Notifications/NotificationTicker.h"
#include "Game/Rules/Ranking/RankingTestInputs.h"
#include "Game/UI/Testing/SoundTestSupport.h"
#include "Packages/TextMesh/MeshFontAsset.h"
#include "Packages/TextMesh/MeshFontSet.h"
#include "Runtime/TextRendering/TextLayoutTestSupport.h"
#include "ScriptingAPI/Text/Font.h"

namespace gamesessiontests
{
// Runs a game session inside the engine and checks what it builds, refuses, reports and hands
// over. The tests set up scene objects and prefabs, adjust fields on the session or its scenario
// prefabs, and let a Frame carry out the start-up; whatever start-up reads must therefore be in
// place before that Frame. A new game then goes through PrepareForScene and StartPlay, and days
// pass through the clock's time groups. Two small classes support this: a bare component for the
// singleton test, and a clock member that destroys an object in the middle of a day.
class SessionSingletonProbe final : public VantoEngine::NovaBehaviour,
                                    public Game::SceneSingleton<SessionSingletonProbe>
{
    SCRIPTRT_MANAGED_CLASS(SessionSingletonProbe)
};

// The singleton test relies on this class name twice: it expects the object that GetInstance makes
// to carry it, and it finds the class's script asset by it afterwards. Renaming the class means
// changing those strings too.
SCRIPTRT_CLASS(SessionSingletonProbe, "Game.dll", "GameTests", "SessionSingletonProbe", VantoEngine::NovaBehaviour) {}

// A time-group member whose tick destroys a game object (the session's, in the probe of a day that
// ends the session).
class SessionTestDestroyingMember final : public scriptrt::ManagedObject, public Game::TimedObject
{
    SCRIPTRT_MANAGED_CLASS(SessionTestDestroyingMember)
public:
    // Borrowed, not owned. Nothing resets the pointer once the object is destroyed, so it must be
    // tested with IsAlive before use and not just against null.
    VantoEngine::GameObject* target = nullptr;

    // Allocates through the runtime with the registered class and sets the target before
    // returning, so the member is complete by the time it joins a time group.
    static SessionTestDestroyingMember* New(VantoEngine::GameObject* target)
    {
        auto* member = static_cast<SessionTestDestroyingMember*>(scriptrt::ObjectNew(StaticClass()));
        member->target = target;
        return member;
    }

    void Tick() override
    {
        // The destruction is immediate, so it happens while the clock is still working through the
        // day's members. On later days the target is already dead and the tick does nothing.
        if (VantoEngine::IsAlive(target))
            VantoEngine::Object::DestroyImmediate(target);
    }
};

SCRIPTRT_CLASS(SessionTestDestroyingMember, "Game.dll", "GameTests", "SessionTestDestroyingMember",
               scriptrt::ManagedObject)
{
}

// Tells copies from prefabs by comparing against the fixture's own prefab pointers, and ownership
// by the parent transform: whatever start-up makes has to hang under the session's transform.
TEST_F(GameSessionTest, StartUpBuildsItsObjectsAsChildrenOfTheSession)
{
    GameSession* session = StartSession();
    EXPECT_EQ(session, GameSession::GetCurrent());
    ASSERT_NE(nullptr, session->GetScenarios());
    ASSERT_EQ(2u, session->GetScenarios()->Length());
    VantoEngine::Transform* self = session->get_transform();
    // Both scenarios are checked, not just the current one: start-up copies the whole prefab list,
    // so a later change of scenario finds its target already present.
    for (size_t i = 0; i < 2; ++i)
    {
        ScenarioDefinition* scenario = (*session->GetScenarios())[i];
        ASSERT_TRUE(VantoEngine::IsAlive(scenario));
        EXPECT_EQ(self, ParentOf(scenario));
    }
    ScenarioDefinition* current = session->GetCurrentScenario();
    EXPECT_EQ("alpha", scriptrt::StringToUTF8(current->GetKey()));
    EXPECT_EQ("scenario.alpha", scriptrt::StringToUTF8(current->displayName)) << "initialised";
    Game::DefinitionDatabase* database = session->GetDefinitionDatabase();
    ASSERT_TRUE(VantoEngine::IsAlive(database));
    EXPECT_NE(m_Database, database) << "an instance of the scenario's prefab";
    EXPECT_EQ(self, ParentOf(database));
    EXPECT_NE(m_Interface->get_gameObject(), session->GetInterfaceRoot());
    EXPECT_EQ(self, session->GetInterfaceRoot()->get_transform()->get_parent());
    EXPECT_NE(nullptr, session->GetModuleTemplates());
    EXPECT_EQ(nullptr, session->GetInputController()) << "no input prefab";
}

// The world index is built over the copy of the scenario's database, and the notification manager is
// made from its prefab: both belong to the session.
TEST_F(GameSessionTest, StartUpBuildsTheWorldIndexAndTheNotificationManager)
{
    GameSession* session = StartSession();
    ASSERT_NE(nullptr, session->GetWorldIndex());
    // Looking up a generated province shows that the index was filled from the database and not
    // merely allocated.
    EXPECT_NE(nullptr, session->GetWorldIndex()->FindByKey(StringNew(Game::GeneratedProvinceKey(0).c_str())));
    ASSERT_TRUE(VantoEngine::IsAlive(session->GetNotifications()));
    EXPECT_NE(m_Notifications, session->GetNotifications()) << "an instance of the prefab";
    EXPECT_EQ(session->get_transform(), ParentOf(session->GetNotifications()));
}

// The map outlives the title: a session made anew with the title again takes over the views in the
// order the session before it had them, so an edge province's copy, which the object search lists
// before the view it copies, neither stands for the key nor moves ahead of the main views.
TEST_F(GameSessionTest, ASessionMadeAgainTakesOverTheMapsViewsInTheirOrderWithTheMainViewForEachKey)
{
    LogCapture quiet; // the views have no provinces of the session's world
    StartSession();
    // The object is made inactive so that its key is set before Activate wakes it. Waking is also
    // where a view gets its registration number, since the first two views are never registered by
    // hand.
    const auto makeView = [this](const char* key)
    {
        NovaBehaviour& native = Make(Game::ProvinceView::StaticClass(), false, "View");
        auto* view = Instance<Game::ProvinceView>(native);
        view->key = StringNew(key);
        native.GetGameObject().Activate();
        return view;
    };
    Game::ProvinceView* first = makeView("w1");
    Game::ProvinceView* second = makeView("w2");
    // As the drawing makes an edge province's copy: named as a copy while it wakes, then registered.
    Game::ProvinceView* copy = makeView("w1");
    copy->get_gameObject()->set_name(StringNew("w1 (copy)"));
    copy->mainView = first;
    first->twinCopy = copy;
    // The links between copy and main view are set before this call, so the controller receives a
    // view already marked as a copy. Registering it again is what gives it the last place in the
    // order.
    Game::MapModeController::GetCurrent()->RegisterView(copy, true);
    // Establishes the order first, second, copy under the first session. Without these two checks
    // the comparisons after the second start could hold for an order that was never the intended
    // one.
    ASSERT_LT(first->registration, second->registration);
    ASSERT_LT(second->registration, copy->registration);

    // The views stay in the scene while the session is replaced, so the new session's controller
    // has to collect them itself. Two of them carry the key w1, and the lookup must give the main
    // view, not the copy.
    GameSession* again = StartSession();
    Game::MapModeController* map = again->GetWorldIndex()->GetMapModeController();
    EXPECT_EQ(first, map->FindViewByKey(StringNew("w1")));
    EXPECT_EQ(second, map->FindViewByKey(StringNew("w2")));
    EXPECT_LT(first->registration, second->registration);
    EXPECT_LT(second->registration, copy->registration);
}

// The registry takes the scenario's nation definitions; a nation that wakes in the session finds the
// registry and its modules come from the interface's templates.
TEST_F(GameSessionTest, StartUpBuildsTheWorldRegistryOverTheScenariosNationsAndTheSessionStateSet)
{
    MakeSceneFlow();
    // MakeSession leaves start-up to the next Frame, which gives time to add nations to the
    // scenario prefab. StartSession returns with start-up already done, too late for such changes.
    GameSession* session = MakeSession();
    Game::WorldDescription world;
    ASSERT_TRUE(Game::WorldGenerator::Generate(7, 2, 3, world));
    scriptrt::List<Game::NationDefinition*>* definitions = Game::GeneratedNationDefinitions(world);
    Game::ScenarioDefinition* prefab = (*session->scenarioPrefabs)[0]->GetComponent<ScenarioDefinition>();
    for (int32_t i = 0; i < definitions->Count(); ++i)
        prefab->nationDefinitions->Add((*definitions)[i]);
    // Required as soon as a scenario lists nations: without a nation prefab the start is refused.
    session->nationPrefab = Instance<Game::Nation>(MakePrefab(Game::Nation::StaticClass(), "Nation Prefab"));
    Frame();
    ASSERT_TRUE(session->IsStartUpComplete());
    Game::WorldRegistry* registry = session->GetWorldRegistry();
    ASSERT_NE(nullptr, registry);
    EXPECT_EQ(2, registry->GetDefinitions().Count());
    Game::NationDefinition* first = registry->FindDefinition(StringNew("n0"));
    ASSERT_NE(nullptr, first);
    // The lookup goes the other way round here: from the key of the first nation's first province
    // back to the definition that lists it.
    EXPECT_EQ(first, registry->FindDefinitionListing(
                         StringNew(Game::GeneratedProvinceKey(world.nations[0].provinces[0]).c_str())));
    ASSERT_EQ(1u, first->traits.size()) << "resolved through the session's world index";
    EXPECT_EQ(session->GetWorldIndex()->FindByName(first->traits[0]->key), first->traits[0]);

    ASSERT_NE(nullptr, session->GetSessionStateSet());
    // This state set belongs to the session itself, so it has no owning nation, unlike the set
    // that a nation makes for itself below.
    EXPECT_EQ(nullptr, session->GetSessionStateSet()->GetOwner());
    // The nation is made after start-up because it looks for the running session's registry and
    // takes its modules from the session's templates.
    Game::Nation* nation = MakeNation();
    EXPECT_EQ(registry, nation->GetWorldRegistry());
    EXPECT_NE(nullptr, nation->GetStateSet()->GetTreasury());
}

// The ranking and the scenario's ending read the running session's registry: the richer nation ranks
// first and the player who is not first has lost; once the session is gone neither reads its nations.
TEST_F(GameSessionTest, TheRankingAndTheEndingReadTheRunningSessionsRegistryOnly)
{
    GameSession* session = StartSession();
    Game::WorldRegistry* registry = session->GetWorldRegistry();
    Game::Nation* player = MakeNation("Player");
    Game::Nation* rich = MakeNation("Rich");
    registry->AddNation(player, nullptr);
    registry->AddNation(rich, nullptr);
    session->SetPlayerNation(player);
    // The economy values decide the ranking: 9 for the rich nation against 5 for the player, so
    // the list must come out as rich, player although the player was added first.
    Game::IntValueModule::Of(player->GetStateSet()->GetEconomyModule())->SetValue(5);
    Game::IntValueModule::Of(rich->GetStateSet()->GetEconomyModule())->SetValue(9);
    // The manager is made apart from the session and is handed no registry. That it still ranks
    // the two nations shows that it looks up the running session by itself.
    auto* cycle = Instance<Game::WorldCycleManager>(MakePrefab(Game::WorldCycleManager::StaticClass(), "Cycle"));
    cycle->RebuildRanking(true);
    EXPECT_EQ((std::vector<Game::Nation*>{rich, player}),
              std::vector<Game::Nation*>(cycle->GetRankedNations().begin(), cycle->GetRankedNations().end()));

    Game::GameClock* clock = session->GetClock();
    Game::ScenarioEnding* ending = Game::ScenarioEnding::New();
    // The end date is set to the clock's present date, so the very first check is due and no day
    // has to pass.
    ending->endYear = clock->GetYear();
    ending->endMonth = clock->GetMonth();
    ending->endDayOfMonth = clock->GetDayOfMonth();
    EXPECT_TRUE(ending->CheckEnd(clock, player));
    EXPECT_FALSE(ending->HasPlayerWon());
    EXPECT_TRUE(player->IsGameOver());
    EXPECT_FALSE(ending->CheckEnd(clock, player)) << "the game ends once";

    // Everything after this line reads objects of a session that is gone. The session's getter
    // must answer null, and the cycle manager, which lives on, must come back with an empty
    // ranking instead of the old nations.
    VantoEngine::Object::DestroyImmediate(session->get_gameObject());
    EXPECT_FALSE(Game::Nation::IsAlive(player)) << "the destroyed session's registry clears its nations";
    EXPECT_EQ(nullptr, session->GetWorldRegistry());
    cycle->RebuildRanking(true);
    EXPECT_TRUE(cycle->GetRankedNations().empty()) << "the destroyed session's nations are not ranked";
}

// Funds gained by the player's nation are reported; nothing, losses and other nations' gains are not.
TEST_F(GameSessionTest, FundsGainedByThePlayersNationAreReported)
{
    GameSession* session = StartSession();
    Game::Nation* player = MakeNation("Player");
    Game::Nation* other = MakeNation("Other");
    session->SetPlayerNation(player);
    Game::NotificationManager* notifications = session->GetNotifications();
    // Cash that covers the negative amount: an uncovered one would be paid with funds, which are reported.
    Game::IntValueModule::Of(player->GetStateSet()->GetTreasury())->SetValue(100);
    // Reports may already be filed by this point, so the test counts from here instead of
    // expecting an empty list.
    const size_t before = notifications->GetList(Game::kNotificationReport).size();
    // Three calls that must stay silent: an amount of zero, a loss for the player and a gain for
    // another nation. The count is compared once, after all three.
    player->GetStateSet()->AddFunds(0);
    player->GetStateSet()->AddFunds(-10);
    other->GetStateSet()->AddFunds(25);
    EXPECT_EQ(before, notifications->GetList(Game::kNotificationReport).size()) << "nobody is notified";
    player->GetStateSet()->AddFunds(25);
    ASSERT_EQ(before + 1, notifications->GetList(Game::kNotificationReport).size());
    // The cast relies on the assertion before it: exactly one report was added, so the newest one
    // is the report of the gain. Its second payload is the amount as text.
    auto* report = static_cast<Game::DatedNotification*>(notifications->GetNewest(Game::kNotificationReport));
    EXPECT_EQ("25", gametestsupport::Utf8(static_cast<scriptrt::String*>(report->GetSecondPayload())));
}

// Goes through the silent cases first and the one reported change last, so that a single count
// before and after tells them apart.
TEST_F(GameSessionTest, OnlyAnUncheckedLevelChangeOfThePlayersNationIsReported)
{
    MakeSceneFlow();
    GameSession* session = MakeSession();
    // Set before the Frame because start-up copies this prefab. The level titles are then added to
    // the session's copy, not to the prefab.
    session->worldCyclePrefab =
        Instance<Game::WorldCycleManager>(MakePrefab(Game::WorldCycleManager::StaticClass(), "Cycle"))
            ->get_gameObject();
    Frame();
    ASSERT_TRUE(session->IsStartUpComplete());
    Game::WorldCycleManager* cycle = session->GetWorldCycle();
    ASSERT_NE(nullptr, cycle);
    // Ids 0 to 2 each get an entry, but only id 1 is titled "level.mid". A report that names it
    // must therefore have looked up the new level, and not the old one or some other entry.
    for (int32_t id = 0; id < 3; ++id)
        cycle->entries->Add(Game::KeyedEntry::New(id == 1 ? "level.mid" : "level.other", id));
    Game::Nation* player = MakeNation("Player");
    Game::Nation* other = MakeNation("Other");
    session->SetPlayerNation(player);
    Game::NotificationManager* notifications = session->GetNotifications();
    const size_t before = notifications->GetList(Game::kNotificationReport).size();
    // The forced change has to come first: it puts the player's nation on level 2, so that the
    // later SetLevel(2, false) is a change to the same level and stays silent.
    player->GetStateSet()->SetLevelForced(2);
    other->GetStateSet()->SetLevel(0, false);
    other->GetStateSet()->SetLevelForced(1);
    player->GetStateSet()->SetLevel(2, false);
    EXPECT_EQ(before, notifications->GetList(Game::kNotificationReport).size())
        << "forced changes, the same level and other nations are not reported";
    // From level 2 to level 1, a real change made without force, and so the one that adds a
    // report.
    player->GetStateSet()->SetLevel(1, false);
    ASSERT_EQ(before + 1, notifications->GetList(Game::kNotificationReport).size());
    auto* report = static_cast<Game::DatedNotification*>(notifications->GetNewest(Game::kNotificationReport));
    EXPECT_EQ("level.mid", gametestsupport::Utf8(static_cast<scriptrt::String*>(report->GetPayload())))
        << "the new level's title (its key without a text)";
}

// A scenario whose definitions fail the world check is refused before anything is built on it.
TEST_F(GameSessionTest, WorldDataThatFailsTheCheckRefusesTheStart)
{
    MakeSceneFlow();
    // Replaces the fixture's database before MakeSession, so that the scenario prefabs made there
    // refer to the empty one.
    m_Database =
        Instance<Game::DefinitionDatabase>(MakePrefab(Game::DefinitionDatabase::StaticClass(), "Empty Database"));
    LogCapture log;
    GameSession* session = MakeSession();
    Frame();
    EXPECT_FALSE(session->IsStartUpComplete());
    EXPECT_EQ(nullptr, session->GetWorldIndex());
    EXPECT_EQ(nullptr, session->GetScenarios()) << "nothing is built";
    EXPECT_NE(session, GameSession::GetCurrent());
    const std::vector<std::string> lines = SessionTestLogLines(log);
    // Guards the index below: with fewer than two lines, size() - 2 would wrap round to a huge
    // value. The two lines are taken from the end because other messages may come before them.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ("GameSession \"Session\": scenarioPrefabs: entry 0: the world data of scenario \"alpha\" is refused",
              lines[lines.size() - 2]);
    EXPECT_EQ("GameSession \"Session\": the start is refused (1 problem in the scene data)", lines.back());
}

// Joining a group the clock lacks does nothing: the member would never tick. Each such member refuses
// the start, named with its scene object and the group.
TEST_F(GameSessionTest, AMemberOfATimeGroupTheClockLacksRefusesTheStart)
{
    MakeSceneFlow();
    struct MissingGroup
    {
        int32_t group;
        const char* member;
    };
    // Each pass takes away one group and leaves the other two, so a member that did not check its
    // own group would show up in its own pass.
    for (const MissingGroup& missing : {MissingGroup{Game::MapModeController::kTimeGroup, "Session"},
                                        MissingGroup{Game::NationRelations::kTimeGroup, "Relations Prefab"},
                                        MissingGroup{Game::Nation::TimeGroupId, "Nation Prefab"}})
    {
        SCOPED_TRACE(missing.member);
        GameSession* session = MakeSession();
        // The relations and nation prefabs are set in every pass, also when the session's own
        // group is the one left out. This lets the count below show that members whose groups
        // exist raise no complaint.
        session->relationsPrefab =
            Instance<Game::NationRelations>(MakePrefab(Game::NationRelations::StaticClass(), "Relations Prefab"))
                ->get_gameObject();
        session->nationPrefab = Instance<Game::Nation>(MakePrefab(Game::Nation::StaticClass(), "Nation Prefab"));
        ScenarioDefinition* scenario = (*session->scenarioPrefabs)[0]->GetComponent<ScenarioDefinition>();
        scenario->nationDefinitions->Add(Game::NationDefinition::New());
        scriptrt::List<Game::TimeGroup*>* groups = session->GetClock()->groupPrefabs;
        // A new list is filled with the groups to keep while the old list is walked, so nothing is
        // removed from a list during its own loop.
        session->GetClock()->groupPrefabs = scriptrt::List<Game::TimeGroup*>::New();
        for (int32_t i = 0; i < groups->Count(); ++i)
            if ((*groups)[i]->id != missing.group)
                session->GetClock()->groupPrefabs->Add((*groups)[i]);
        LogCapture log;
        Frame();
        EXPECT_FALSE(session->IsStartUpComplete());
        const std::vector<std::string> lines = SessionTestLogLines(log);
        const std::string expected = "GameClock \"Clock\": groupPrefabs: has no group " +
                                     std::to_string(missing.group) + ", which \"" + missing.member + "\" joins";
        EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(), expected)) << testing::PrintToString(lines);
        // Finding the expected line is not enough; exactly one line may mention a group the clock
        // lacks, or a member whose group exists would have been reported as well.
        EXPECT_EQ(1,
                  std::count_if(lines.begin(), lines.end(),
                                [](const std::string& line) { return line.find("has no group") != std::string::npos; }))
            << "every other member's group is there";
        // A refused session does not stay the current one, so the test removes it by hand before
        // the next pass makes another under the same name.
        VantoEngine::Object::DestroyImmediate(session->get_gameObject());
    }
}

// A day whose first member destroys the session: the clock (its own object here) goes on, and the
// session's map modes leave their group instead of painting a released world every later day.
TEST_F(GameSessionTest, ADayThatDestroysTheSessionTakesItsMapModesOutOfTheirGroup)
{
    // Group 0 is there for the destroying member and the other for the map modes. Both are needed,
    // because joining a group that does not exist has no effect.
    m_ClockGroupIds = {0, Game::MapModeController::kTimeGroup};
    GameSession* session = StartSession();
    Game::GameClock* clock = session->GetClock();
    Game::TimeGroup* modes = clock->FindGroup(Game::MapModeController::kTimeGroup);
    ASSERT_NE(nullptr, modes);
    Game::MapModeController* controller = session->GetWorldIndex()->GetMapModeController();
    EXPECT_TRUE(modes->Contains(controller));
    // The member joins group 0 while the map modes sit in their own group, so the session
    // disappears in the middle of a day that still has a group of its members to deal with.
    clock->AddToTimeGroup(SessionTestDestroyingMember::New(session->get_gameObject()), 0);
    LogCapture log;
    clock->AdvanceDay();
    EXPECT_EQ(nullptr, GameSession::GetCurrent());
    // The group belongs to the clock and outlives the session. If the controller stayed in it, the
    // next day would tick a controller whose world has been released.
    EXPECT_FALSE(modes->Contains(controller));
    // The second day is the real trial: it ticks the groups after the session is gone. The day
    // count of 2 shows that neither day was cut short.
    clock->AdvanceDay();
    EXPECT_EQ(2, clock->GetDay());
    EXPECT_EQ(std::vector<std::string>{}, SessionTestLogLines(log)) << "no member fault";
}

// A change to a scenario whose world data is refused leaves nothing of the old world findable; the
// index stays the session's, and changing back fills it again from the new database copy.
TEST_F(GameSessionTest, AChangeToAScenarioWithRefusedWorldDataEmptiesTheIndexUntilTheNextChange)
{
    // Beta is given this database without definitions while alpha keeps the fixture's. Start-up
    // still succeeds because only the current scenario's world is checked then, which puts beta's
    // refusal at the moment of the change.
    auto* empty =
        Instance<Game::DefinitionDatabase>(MakePrefab(Game::DefinitionDatabase::StaticClass(), "Empty Database"));
    GameSession* session = StartSession({{"alpha"}, {"beta", false, empty}});
    Game::WorldIndex* index = session->GetWorldIndex();
    scriptrt::String* key = StringNew(Game::GeneratedProvinceKey(0).c_str());
    // Shows that the key is findable to begin with; otherwise the null expected after the change
    // would prove nothing.
    ASSERT_NE(nullptr, index->FindByKey(key));

    LogCapture log;
    session->SelectScenarioByKey(StringNew("beta"));
    session->ApplyScenarioChange(false);
    const std::vector<std::string> lines = SessionTestLogLines(log);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ("GameSession \"Session\": the world data of scenario \"beta\" is refused", lines.back());
    // The index object is kept and refilled, so code that holds a pointer to it goes on working
    // across scenario changes.
    EXPECT_EQ(index, session->GetWorldIndex());
    EXPECT_EQ(nullptr, index->FindByKey(key));
    // The index holds a reference to its database. Even when the new data is refused, that
    // reference has to move to the new copy, because the old copy goes away with the change.
    EXPECT_EQ(session->GetDefinitionDatabase(), &index->GetDatabase()) << "not the destroyed copy of alpha's";
    // There is no value to compare; the hash is taken to show that walking the session's state
    // works while the index is empty.
    Game::StateHash hash;
    session->AddToStateHash(hash);

    session->SelectScenarioByKey(StringNew("alpha"));
    session->ApplyScenarioChange(false);
    // The same key as before is found again in the same index, now filled from a new copy of
    // alpha's database.
    EXPECT_NE(nullptr, index->FindByKey(key));
    EXPECT_EQ(session->GetDefinitionDatabase(), &index->GetDatabase());
}

// Start-up succeeds in each of the four cases, also without any input prefab; what changes is
// which controller the session ends up with, if any.
TEST_F(GameSessionTest, TheInputControllerNeedsThePointerPrefabAndTouchPicksTheTouchPrefab)
{
    MakeSceneFlow();
    // The two prefabs carry different behaviour classes, which the session accepts since any
    // behaviour will do here. The class name of the resulting controller then tells which prefab
    // was copied.
    auto* pointer = Instance<Game::ScenarioDefinition>(MakePrefab(ScenarioDefinition::StaticClass(), "Pointer"));
    auto* touch = Instance<Game::DefinitionDatabase>(MakePrefab(Game::DefinitionDatabase::StaticClass(), "Touch"));
    struct Case
    {
        bool pointerSet;
        bool touchSet;
        bool touchSimulation;
        const char* made; // the class of the controller's behaviour; null: none
    };
    // The pointer prefab decides whether there is a controller at all: without it the first case
    // makes none, although touch is set and simulated. The touch prefab is just a replacement for
    // it, so the last case, with touch simulated but no touch prefab, falls back on the pointer.
    const Case cases[] = {
        {false, true, true, nullptr},
        // The player reports a mobile platform: touch input then holds without the simulation.
        {true, true, false, GameSession::IsMobilePlatform() ? "DefinitionDatabase" : "ScenarioDefinition"},
        {true, true, true, "DefinitionDatabase"},
        {true, false, true, "ScenarioDefinition"},
    };
    for (const Case& c : cases)
    {
        // A new session takes the place of the one from the case before, so no clean-up is needed
        // between cases. The scene flow made above serves them all.
        GameSession* session = MakeSession();
        session->inputPrefab = c.pointerSet ? pointer->get_gameObject() : nullptr;
        session->touchInputPrefab = c.touchSet ? touch->get_gameObject() : nullptr;
        session->touchSimulation = c.touchSimulation;
        Frame();
        ASSERT_TRUE(session->IsStartUpComplete());
        VantoEngine::Component* controller = session->GetInputController();
        if (c.made == nullptr)
            EXPECT_EQ(nullptr, controller);
        else
        {
            ASSERT_TRUE(VantoEngine::IsAlive(controller));
            EXPECT_EQ(c.made, controller->GetClass()->name);
            EXPECT_EQ(session->get_transform(), ParentOf(controller));
        }
    }
}

// Separates two situations that are treated differently: a reference left empty costs the music
// and a warning, while a reference to an object without the settings counts as a problem in the
// scene data and stops the start.
TEST_F(GameSessionTest,
       TheMusicSettingsComeFromTheirPrefabWithoutWhichTheStartWarnsAndGoesOnAndAPrefabWithoutThemIsRefused)
{
    MakeSceneFlow();
    auto* settings = Instance<Game::FloatSettings>(MakePrefab(Game::FloatSettings::StaticClass(), "Music"));
    for (const bool set : {true, false})
    {
        LogCapture log;
        GameSession* session = MakeSession();
        session->floatSettingsPrefab = set ? settings->get_gameObject() : nullptr;
        Frame();
        ASSERT_TRUE(session->IsStartUpComplete()) << set;
        const std::vector<std::string> lines = SessionTestLogLines(log);
        const std::string warning = "GameSession \"Session\": floatSettingsPrefab is not set, no music plays";
        // The exact number of warnings is compared, so the pass with settings must give none and
        // the pass without must give one, not one per frame or per attempt.
        EXPECT_EQ(set ? 0 : 1, std::count(lines.begin(), lines.end(), warning)) << set;
        if (!set)
        {
            EXPECT_EQ(nullptr, session->GetFloatSettings());
            continue;
        }
        ASSERT_TRUE(VantoEngine::IsAlive(session->GetFloatSettings()));
        EXPECT_NE(settings, session->GetFloatSettings()) << "an instance, not the prefab";
        EXPECT_EQ(session->get_transform(), ParentOf(session->GetFloatSettings()));
    }

    LogCapture log;
    GameSession* session = MakeSession();
    // A plain object with no behaviour on it: the reference is set, but the component that
    // start-up wants from it is not there.
    session->floatSettingsPrefab = VantoEngine::GameObject::New(StringNew("No Music"));
    Frame();
    EXPECT_FALSE(session->IsStartUpComplete());
    const std::vector<std::string> lines = SessionTestLogLines(log);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ("GameSession \"Session\": floatSettingsPrefab: the prefab has no FloatSettings", lines[lines.size() - 2]);
    // This object was made directly and not through the fixture's prefab helper, so the test
    // destroys it itself.
    VantoEngine::Object::DestroyImmediate(session->floatSettingsPrefab);
}

// The menu's playlist once the settings have made the package's objects (the title waits for them),
// the game's at the start of play.
TEST_F(GameSessionTest, TheMenusPlaylistStartsOnceTheSettingsAreReadyAndTheGamesWithThePlay)
{
    GameSession* session = StartSession();
    soundtestsupport::SoundRig sounds;
    // Asks for the menu while no sound settings exist yet. The request must be remembered, since
    // nothing repeats it once the settings arrive.
    session->PrepareForScene(0, nullptr, nullptr);
    // Two frames pass without settings to show that the session goes on waiting and neither gives
    // up nor starts a playlist early.
    Frame();
    Frame();
    EXPECT_EQ("(none)", sounds.CurrentPlaylist()) << "no settings yet";
    // The settings are handed over without starting anything here; the waiting playlist begins in
    // the following frame.
    session->SetFloatSettings(sounds.Wake());
    Frame();
    EXPECT_EQ(soundtestsupport::kMenuPlaylist, sounds.CurrentPlaylist());
    // StartPlay does nothing without the player's nation, so one has to be set before the game's
    // playlist can start.
    session->SetPlayerNation(MakeNation("Player"));
    session->StartPlay(false);
    EXPECT_EQ(soundtestsupport::kGamePlaylist, sounds.CurrentPlaylist());
    // The rig is a local and is destroyed before the fixture tears the session down. The session
    // must let go of the rig's settings first.
    session->SetFloatSettings(nullptr);
    soundtestsupport::ForgetVolumes();
}

// Only a report reaching the feed sounds, once per report, through the session's sound settings.
TEST_F(GameSessionTest, AReportPostedToTheSessionsManagerPlaysTheReportSoundOnce)
{
    GameSession* session = StartSession();
    soundtestsupport::SoundRig sounds;
    session->SetFloatSettings(sounds.Wake());
    Game::NotificationManager* notifications = session->GetNotifications();
    const size_t before = notifications->GetList(Game::kNotificationReport).size();
    // Both silent kinds are posted before the report, so the count of zero cannot be hidden by a
    // sound that was already played.
    for (int32_t kind : {Game::kNotificationAlert, Game::kNotificationOther})
        notifications->Post(Game::Notification::New(kind, 0, 0));
    EXPECT_EQ(0, sounds.Plays(soundtestsupport::kReport)) << "alerts and other kinds are silent";
    notifications->Post(Game::Notification::New(Game::kNotificationReport, 4, 20));
    EXPECT_EQ(1, sounds.Plays(soundtestsupport::kReport));
    EXPECT_EQ(soundtestsupport::kReport, sounds.LastPlayed());
    // Without settings the report is still filed, in silence.
    session->SetFloatSettings(nullptr);
    // The same kind of report again, now without settings: the number of plays stays at 1 while
    // the list still grows.
    notifications->Post(Game::Notification::New(Game::kNotificationReport, 4, 20));
    EXPECT_EQ(1, sounds.Plays(soundtestsupport::kReport));
    // Two reports were filed, one with sound and one without. The alert and the other kind went to
    // lists of their own and do not count here.
    EXPECT_EQ(before + 2, notifications->GetList(Game::kNotificationReport).size());
    soundtestsupport::ForgetVolumes();
}

// The wait has no limit that matters here: a session without a scene flow stays pending from frame
// to frame and starts in the first frame after a flow appears.
TEST_F(GameSessionTest, StartUpWaitsForTheSceneFlow)
{
    GameSession* session = MakeSession();
    for (int i = 0; i < 3; ++i)
        Frame();
    // The session already counts as the current one while it waits. Code that needs a finished
    // session must therefore ask IsStartUpComplete and not rely on GetCurrent.
    EXPECT_EQ(session, GameSession::GetCurrent());
    EXPECT_FALSE(session->IsStartUpComplete());
    MakeSceneFlow();
    Frame();
    EXPECT_TRUE(session->IsStartUpComplete());
}

// The newer session wins, the opposite of the rule for scene flows, where a second one gives way
// to the first.
TEST_F(GameSessionTest, ASecondSessionDestroysTheFirst)
{
    GameSession* first = StartSession();
    // The flow made by StartSession is still in the scene, so this session can start in the next
    // Frame. Its own scenario, gamma, tells it apart from the first.
    GameSession* second = MakeSession({{"gamma"}}, "Second");
    Frame();
    EXPECT_FALSE(VantoEngine::IsAlive(first));
    EXPECT_EQ(second, GameSession::GetCurrent());
    EXPECT_EQ("gamma", scriptrt::StringToUTF8(second->GetCurrentScenario()->GetKey()));
}

// The check collects problems instead of stopping at the first, and builds nothing until the whole
// scene has passed. The test therefore plants eight faults at once and compares the complete log.
TEST_F(GameSessionTest, AStartWithBadSceneDataIsRefusedWithEveryProblemNamed)
{
    MakeSceneFlow();
    // Taken before the new session is made, so the test can show that the refusal puts back
    // whatever was current at that point.
    GameSession* before = GameSession::GetCurrent();
    // Both scenarios have the same id on purpose; the later entry is the one reported for it.
    GameSession* session = MakeSession({{"alpha"}, {"alpha"}});
    ScenarioDefinition* first = (*session->scenarioPrefabs)[0]->GetComponent<ScenarioDefinition>();
    first->definitionDatabase = nullptr;
    // Only the month is changed. The message shows the whole date, 2000-13-1, so the scenario's
    // own year 2000 and day 1 can be seen in it.
    first->startMonth = 13;
    auto* skipped = static_cast<Game::ScenarioVariant*>(scriptrt::ObjectNew(Game::ScenarioVariant::StaticClass()));
    skipped->skip = true;
    first->variants->Add(skipped);
    first->nationDefinitions->Add(Game::NationDefinition::New());
    session->clock->speeds = scriptrt::List<Game::SpeedEntry*>::New();
    session->auxiliaryPrefab = nullptr;
    // Adds a third entry, a real prefab that lacks a ScenarioDefinition. It is reported by its
    // position, entry 2, since it has no scenario id to be named by.
    session->scenarioPrefabs->Add(m_Database->get_gameObject());
    LogCapture capture;
    Frame();
    // The order is part of the check: first the clock, then the session's own references, then the
    // scenarios entry by entry. The nation prefab is reported within the first scenario's lines,
    // because it is needed only when a scenario lists nations. The closing line counts the eight
    // problems before it.
    const std::vector<std::string> expected = {
        "GameClock \"Clock\": speeds: needs the pause (entry 0) and at least one speed, has 0 entries",
        "GameSession \"Session\": auxiliaryPrefab: the prefab is not set",
        "ScenarioDefinition \"alpha\": startYear, startMonth, startDay: 2000-13-1 is not a calendar date",
        "ScenarioDefinition \"alpha\": definitionDatabase: the prefab is not set",
        "ScenarioDefinition \"alpha\": variants: every entry has the skip flag; one must be choosable",
        "GameSession \"Session\": nationPrefab: is not set, and scenario \"alpha\" lists nations",
        "GameSession \"Session\": scenarioPrefabs: entry 1: id \"alpha\" is used by an earlier scenario",
        "GameSession \"Session\": scenarioPrefabs: entry 2 has no ScenarioDefinition",
        "GameSession \"Session\": the start is refused (8 problems in the scene data)",
    };
    EXPECT_EQ(expected, SessionTestLogLines(capture));
    EXPECT_FALSE(session->IsStartUpComplete());
    EXPECT_EQ(before, GameSession::GetCurrent());
    // Start-up hangs what it makes under the session, so a child count of zero shows that nothing
    // was left behind half built.
    EXPECT_EQ(0, session->get_transform()->get_childCount()) << "nothing was built";
}

TEST_F(GameSessionTest, SetPlayerNationMovesTheFlagAndTheSameNationChangesNothing)
{
    GameSession* session = StartSession();
    Game::Nation* a = MakeNation("A");
    Game::Nation* b = MakeNation("B");
    session->SetPlayerNation(a);
    EXPECT_TRUE(a->IsPlayer());
    session->SetPlayerNation(b);
    EXPECT_FALSE(a->IsPlayer());
    EXPECT_TRUE(b->IsPlayer());
    EXPECT_EQ(b, session->GetPlayerNation());
    // The flag is cleared behind the session's back. If the next call touched the nation again,
    // the flag would come back, so its staying false shows that setting the same nation returns
    // early.
    b->SetIsPlayer(false);
    session->SetPlayerNation(b); // the same nation: no flag is touched
    EXPECT_FALSE(b->IsPlayer());
    // Null is a valid argument and leaves the session without a player's nation.
    session->SetPlayerNation(nullptr);
    EXPECT_EQ(nullptr, session->GetPlayerNation());
}

TEST_F(GameSessionTest, SelectScenarioByKeySkipsHiddenAndCurrentScenarios)
{
    GameSession* session = StartSession({{"alpha"}, {"beta", true}, {"gamma"}, {"delta"}});
    struct Case
    {
        const char* key;
        int32_t index;
    };
    // The cases build on each other, since a rejected key keeps the request of the case before.
    // Alpha is current and beta is hidden, so the request stays at 0; delta makes it 3 and gamma
    // 2. The unknown key leaves it at 2, and so does alpha at the end, because the current
    // scenario is skipped.
    const Case cases[] = {{"alpha", 0}, {"beta", 0}, {"delta", 3}, {"gamma", 2}, {"nowhere", 2}, {"alpha", 2}};
    for (const Case& c : cases)
    {
        session->SelectScenarioByKey(StringNew(c.key));
        EXPECT_EQ(c.index, session->GetRequestedScenarioIndex()) << c.key;
    }
    EXPECT_EQ("gamma", scriptrt::StringToUTF8(session->GetRequestedScenarioKey()));
    // Selecting merely records a request. The current scenario stays alpha until
    // ApplyScenarioChange is called.
    EXPECT_EQ(0, session->GetCurrentScenarioIndex());
}

TEST_F(GameSessionTest, ApplyScenarioChangeRebuildsOnlyOnAChangeOrWhenForced)
{
    GameSession* session = StartSession();
    Game::DefinitionDatabase* database = session->GetDefinitionDatabase();
    // Requested and current index are both 0, so the database must remain the very same object,
    // not an equal copy.
    session->ApplyScenarioChange(false);
    EXPECT_EQ(database, session->GetDefinitionDatabase()) << "the same index does nothing";

    // Forcing rebuilds even though the scenario is the same, which gives the same scenario a fresh
    // copy of its database.
    session->ApplyScenarioChange(true);
    Game::DefinitionDatabase* rebuilt = session->GetDefinitionDatabase();
    EXPECT_NE(database, rebuilt);
    Frame(); // the old manager's destruction is deferred
    EXPECT_FALSE(VantoEngine::IsAlive(database));
    EXPECT_EQ(session->get_transform(), ParentOf(rebuilt));

    session->SelectScenarioByKey(StringNew("beta"));
    // No force is needed here: the requested index 1 differs from the current 0, and that alone
    // brings about the rebuild.
    session->ApplyScenarioChange(false);
    EXPECT_EQ(1, session->GetCurrentScenarioIndex());
    EXPECT_EQ("scenario.beta", scriptrt::StringToUTF8(session->GetCurrentScenario()->displayName));
    EXPECT_NE(rebuilt, session->GetDefinitionDatabase());
}

// The world cycle manager is the scenario's fresh copy of its prefab: it joins time group 0 when it
// starts, and a scenario change replaces it, the old one leaving the group.
TEST_F(GameSessionTest, TheWorldCycleManagerIsCopiedAtSetUpAndJoinsTimeGroupZero)
{
    MakeSceneFlow();
    // Set before the session is made, so that the clock has a group 0 for the manager to join.
    m_ClockGroupIds = {0};
    GameSession* session = MakeSession();
    // Active, as the sample's prefabs are under their inactive holder: the copy is active.
    auto* prefab = Instance<Game::WorldCycleManager>(MakePrefab(Game::WorldCycleManager::StaticClass(), "Cycle"));
    session->worldCyclePrefab = prefab->get_gameObject();
    Frame();
    ASSERT_TRUE(session->IsStartUpComplete());
    Game::WorldCycleManager* cycle = session->GetWorldCycle();
    ASSERT_NE(nullptr, cycle);
    EXPECT_NE(prefab, cycle);
    EXPECT_EQ(session->get_transform(), ParentOf(cycle));
    // Start-up made the copy during the first frame, but its Start comes a frame later, and
    // joining the group happens there.
    Frame(); // the copy's Start
    // The group belongs to the clock and survives the scenario change, so this pointer stays good
    // for the checks on the replacement manager.
    Game::TimeGroup* group = session->GetClock()->FindGroup(0);
    EXPECT_TRUE(group->Contains(cycle));

    session->ApplyScenarioChange(true);
    Game::WorldCycleManager* renewed = session->GetWorldCycle();
    EXPECT_NE(cycle, renewed);
    // Frames have to pass before the checks, since the old manager's destruction is deferred and
    // the new one joins the group in its own Start.
    Frame();
    Frame();
    EXPECT_FALSE(VantoEngine::IsAlive(cycle));
    EXPECT_FALSE(group->Contains(cycle)) << "the old manager left the group";
    EXPECT_TRUE(group->Contains(renewed));
}

TEST_F(GameSessionTest, AWorldCyclePrefabWithFewerAmplitudesThanFrequenciesRefusesTheStart)
{
    MakeSceneFlow();
    LogCapture log;
    GameSession* session = MakeSession();
    auto* prefab =
        Instance<Game::WorldCycleManager>(MakePrefab(Game::WorldCycleManager::StaticClass(), "Cycle", false));
    // One frequency against no amplitudes: the lists are read as pairs, so the amplitudes may not
    // be the shorter of the two. The message gives both lengths, 0 and 1.
    prefab->cycleFrequencies = scriptrt::List<float>::New();
    prefab->cycleFrequencies->Add(1.0f);
    prefab->cycleAmplitudes = scriptrt::List<float>::New();
    session->worldCyclePrefab = prefab->get_gameObject();
    Frame();
    EXPECT_FALSE(session->IsStartUpComplete());
    const std::vector<std::string> lines = SessionTestLogLines(log);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ("WorldCycleManager \"Cycle\": cycleAmplitudes: has 0 entries for 1 cycleFrequencies",
              lines[lines.size() - 2]);
    EXPECT_EQ("GameSession \"Session\": the start is refused (1 problem in the scene data)", lines.back());
}

// A scenario change shows the map in its political mode and on the layout the new scenario names.
TEST_F(GameSessionTest, AScenarioChangeResetsTheMapModeAndSelectsTheScenariosLayout)
{
    // Made inactive so that the edges and anchors are filled in before the extent wakes.
    NovaBehaviour& native = Make(Game::MapExtent::StaticClass(), false, "Extent");
    auto* extent = Instance<Game::MapExtent>(native);
    // Any behaviour would do; the test uses nothing of it but the transform of its object.
    auto marker = [this](const char* name)
    { return Instance<VantoEngine::NovaBehaviour>(Make(Game::Nation::StaticClass(), false, name))->get_transform(); };
    extent->eastEdge = marker("East");
    extent->westEdge = marker("West");
    extent->northEdge = marker("North");
    extent->southEdge = marker("South");
    extent->layoutAnchors = scriptrt::List<VantoEngine::Transform*>::New();
    for (const char* name : {"Anchor 0", "Anchor 1"})
        extent->layoutAnchors->Add(marker(name));
    native.GetGameObject().Activate();
    GameSession* session = StartSession();
    (*session->GetScenarios())[1]->anchorIndex = 1;
    Game::MapModeController* controller = session->GetWorldIndex()->GetMapModeController();
    // Moves the map away from the political mode first, since a reset to that mode would not be
    // visible otherwise.
    controller->SetMode(Game::MapModeController::Culture);
    // The requested scenario is still the current one and nothing is forced, so neither the mode
    // nor the layout may move.
    session->ApplyScenarioChange(false);
    EXPECT_EQ(Game::MapModeController::Culture, controller->GetMode()) << "no change, no step";
    EXPECT_EQ(0, extent->GetLayoutIndex());

    session->SelectScenarioByKey(StringNew("beta"));
    session->ApplyScenarioChange(false);
    EXPECT_EQ(Game::MapModeController::Political, controller->GetMode());
    EXPECT_EQ(1, extent->GetLayoutIndex());
}

TEST_F(GameSessionTest, AutosaveOptionsWrapAndAreStored)
{
    scriptrt::String* key = StringNew("game.autosaveIndex");
    // Preferences are stored outside the session, so a value left by an earlier run is removed
    // here, and the test's own value is removed again at the end.
    VantoEngine::PlayerPrefs::DeleteKey(key);
    GameSession* session = StartSession();
    EXPECT_TRUE(VantoEngine::PlayerPrefs::HasKey(key)) << "loading stores 0 when absent";
    session->NextAutosaveOption(); // no options: nothing
    EXPECT_EQ(nullptr, session->GetAutosaveOption());
    for (int i = 0; i < 3; ++i)
    {
        auto* option = static_cast<Game::AutosaveOption*>(scriptrt::ObjectNew(Game::AutosaveOption::StaticClass()));
        // The intervals become 3, 6 and 9 months, all different, so the interval alone identifies
        // the option.
        option->intervalMonths = 3 * (i + 1);
        session->autosaveOptions->Add(option);
    }
    // With three options, 9 is not a valid index and cannot come from the session. Finding it
    // unchanged below shows that picking the first option wrote nothing to the preferences.
    VantoEngine::PlayerPrefs::SetInt(key, 9);
    session->NextAutosaveOption(); // nothing selected yet: the first, not stored
    EXPECT_EQ(0, session->GetAutosaveOptionIndex());
    EXPECT_EQ(9, VantoEngine::PlayerPrefs::GetInt(key));
    struct Case
    {
        int32_t from;
        int32_t step;
        int32_t to;
    };
    // Valid indexes are 0 to 2. A step past either end wraps, so 2 up gives 0 and 0 down gives 2.
    // An index outside the range is brought back to the end the step comes from: 5 down gives 2, 5
    // up gives 0, and -4 down gives 2.
    const Case cases[] = {{2, 1, 0}, {0, -1, 2}, {1, 1, 2}, {1, -1, 0}, {5, -1, 2}, {5, 1, 0}, {-4, -1, 2}};
    for (const Case& c : cases)
    {
        session->SetAutosaveOptionIndex(c.from);
        c.step > 0 ? session->NextAutosaveOption() : session->PreviousAutosaveOption();
        EXPECT_EQ(c.to, session->GetAutosaveOptionIndex()) << c.from << " " << c.step;
        EXPECT_EQ((*session->autosaveOptions)[c.to], session->GetAutosaveOption());
        EXPECT_EQ(c.to, VantoEngine::PlayerPrefs::GetInt(key));
    }
    // Written straight to the preferences and then loaded, so the selection must come from the
    // store. Index 1 is the option with 6 months.
    VantoEngine::PlayerPrefs::SetInt(key, 1);
    session->LoadAutosaveOption();
    EXPECT_EQ(6, session->GetAutosaveOption()->intervalMonths);
    VantoEngine::PlayerPrefs::DeleteKey(key);
}

// The functions are static and work on the preferences alone, so no session is started here.
TEST_F(GameSessionTest, FirstTimeFlagIsTrueOnceThenFollowsTheStoredValue)
{
    scriptrt::String* key = StringNew("sessiontests.firstTime");
    VantoEngine::PlayerPrefs::DeleteKey(key);
    // The key is absent, which counts as the first time. The same call stores 0, and that is why
    // asking again gives false.
    EXPECT_TRUE(GameSession::IsFirstTimeFlag(key));
    // The default of 7 tells a stored 0 from an absent key, which would come back as 7.
    EXPECT_EQ(0, VantoEngine::PlayerPrefs::GetInt(key, 7));
    EXPECT_FALSE(GameSession::IsFirstTimeFlag(key));
    // Once the key exists the answer is simply the stored flag, so setting it makes the function
    // answer true again, and go on doing so until it is cleared.
    GameSession::SetPreferenceFlag(key);
    EXPECT_TRUE(GameSession::IsFirstTimeFlag(key));
    GameSession::ClearPreferenceFlag(key);
    EXPECT_FALSE(GameSession::IsFirstTimeFlag(key));
    VantoEngine::PlayerPrefs::DeleteKey(key);
}

TEST_F(GameSessionTest, StartOfPlayNeedsThePlayersNation)
{
    GameSession* session = StartSession();
    {
        // The block ends the capture before the second, successful start, so the one expected line
        // can be compared exactly.
        LogCapture capture;
        session->StartPlay(false);
        EXPECT_EQ(std::vector<std::string>{"GameSession \"Session\": the start of play needs the player's nation; "
                                           "not started"},
                  SessionTestLogLines(capture));
    }
    // The refused start must leave nothing half done: the state has not changed and the clock
    // stands still.
    EXPECT_NE(GameSession::kStatePlaying, session->GetGameState());
    EXPECT_FALSE(session->GetClock()->IsRunning());

    session->SetPlayerNation(MakeNation("Player"));
    session->StartPlay(false);
    EXPECT_EQ(GameSession::kStatePlaying, session->GetGameState());
    EXPECT_TRUE(session->GetClock()->IsRunning());
    // Lets frames go by until at least one day has passed by itself. How many days fit depends on
    // the clock's speed, so the check is for a minimum.
    for (int i = 0; i < 11; ++i)
        Frame();
    EXPECT_GE(session->GetClock()->GetDay(), 1);
}

// A session whose first scenario lists the generated world's two definitions, then a third with the
// first one's key; the scenario's player key names the second.
GameSession* SessionTestNewGameSession(GameSession* session)
{
    Game::WorldDescription world;
    EXPECT_TRUE(Game::WorldGenerator::Generate(7, 2, 3, world));
    scriptrt::List<Game::NationDefinition*>* definitions = Game::GeneratedNationDefinitions(world);
    ScenarioDefinition* prefab = (*session->scenarioPrefabs)[0]->GetComponent<ScenarioDefinition>();
    for (int32_t i = 0; i < definitions->Count(); ++i)
        prefab->nationDefinitions->Add((*definitions)[i]);
    // Has the key n0 a second time. It lets the tests check that a repeated key still makes its
    // own nation, while a lookup by key gives the first one.
    Game::NationDefinition* twin = Game::NationDefinition::New();
    twin->key = StringNew("n0");
    twin->nameKey = StringNew("n0");
    twin->moduleEntries = (*definitions)[0]->moduleEntries;
    prefab->nationDefinitions->Add(twin);
    (*definitions)[1]->hasOwnStartValues = true;
    (*definitions)[1]->startSlot1Value = 2000000000;
    (*definitions)[1]->startModule13Value = 7;
    // Goes to the nations without start values of their own, here the first. The second brings its
    // own 2000000000, which lies above the module's maximum and is expected to be cut down to it.
    prefab->defaultSlot1Value = 77;
    // Names n1, the second in the list, so that a player's nation taken from the keys can be told
    // from the fallback, which is the first nation. All this edits the prefab, so the function
    // must run before the Frame that starts the session.
    prefab->playerNationKeys->Add(StringNew("n1"));
    return session;
}

// Runs three worlds one after another in a single session: a new game with a player key, a second
// new game without one, and a change of scenario. The member counts of the time groups are
// compared throughout, since a nation or registry left over from an earlier round would show up
// there first.
TEST_F(GameSessionTest, ANewGameMakesANationPerDefinitionInListOrderWithThePlayersFromTheKeyList)
{
    m_ClockGroupIds = {0, Game::Nation::TimeGroupId};
    MakeSceneFlow();
    GameSession* session = SessionTestNewGameSession(MakeSession());
    session->nationPrefab = Instance<Game::Nation>(MakePrefab(Game::Nation::StaticClass(), "Nation Prefab"));
    Frame();
    ASSERT_TRUE(session->IsStartUpComplete());
    Game::WorldRegistry* registry = session->GetWorldRegistry();
    ScenarioDefinition* scenario = session->GetCurrentScenario();
    Game::TimeGroup* daily = session->GetClock()->FindGroup(0);
    // Other members may already tick with this group, so the registry's joining is measured as a
    // difference.
    const int32_t dailyMembers = daily->GetMemberCount();
    {
        LogCapture quiet;
        // Makes the new game's nations. The capture keeps the messages of this step out of the
        // test's output.
        session->PrepareForScene(1, nullptr, nullptr);
    }
    EXPECT_EQ(dailyMembers + 1, daily->GetMemberCount()) << "the registry ticks with group 0";
    const Game::GameList<Game::Nation*>& nations = registry->GetNations();
    ASSERT_EQ(3u, nations.size()) << "a key listed twice still makes two nations";
    // A nation's index is its place in the registry, which follows the scenario's definition list.
    // Other code looks nations up by this index, so the two orders must agree.
    for (size_t i = 0; i < nations.size(); ++i)
    {
        EXPECT_EQ(static_cast<int32_t>(i), nations[i]->GetIndex());
        EXPECT_EQ((*scenario->nationDefinitions)[static_cast<int32_t>(i)], nations[i]->GetDefinition());
    }
    EXPECT_EQ(nations[0], registry->FindNationByName(StringNew("n0"))) << "the first of the key";
    EXPECT_EQ(nations[1], session->GetPlayerNation());
    EXPECT_TRUE(nations[1]->IsPlayer());
    EXPECT_EQ("Nation " + scriptrt::StringToUTF8(nations[0]->GetDefinition()->displayName),
              scriptrt::StringToUTF8(nations[0]->get_name()));
    // Start values through the modules' setters: the scenario's default, or the definition's own, clamped.
    EXPECT_EQ(77, Game::IntValueModule::Of(nations[0]->GetStateSet()->GetTreasury())->GetValue());
    EXPECT_EQ(Game::IntValueModule::kMaximumValue,
              Game::IntValueModule::Of(nations[1]->GetStateSet()->GetTreasury())->GetValue());
    EXPECT_EQ(7, Game::IntValueModule::Of(nations[1]->GetKind13Module())->GetValue());
    // The definition's two rates: the kind-10 module's value and stored rate, and the policy level
    // within its bounds.
    const Game::NationDefinition* first = nations[0]->GetDefinition();
    const Game::NationRateModule* nationRate = Game::NationRateModule::Of(nations[0]->GetStateSet()->GetKind10Module());
    ASSERT_NE(nullptr, nationRate);
    EXPECT_EQ(first->slot7Rate, nationRate->rate2);
    const Game::PolicyRateModule* policy = Game::PolicyRateModule::Of(nations[0]->GetStateSet()->GetPolicyRate());
    ASSERT_NE(nullptr, policy);
    // The expected level is worked out from the module's own bounds, so the check holds whether or
    // not the definition's rate lies within them.
    EXPECT_EQ(std::clamp(first->slot8Rate, policy->GetMinimum(), policy->GetMaximum()), policy->GetLevel());
    EXPECT_EQ(3, session->GetClock()->FindGroup(Game::Nation::TimeGroupId)->GetMemberCount());
    EXPECT_TRUE(registry->IsRankingDirty()) << "the first ranking is due";

    // A second new game without player keys: the first definition's nation is the player's, and the
    // first game's nations are gone instead of staying beside the new ones.
    Game::Nation* old = nations[0];
    // An empty list, not a null one, replaces the player keys on the session's copy of the
    // scenario. The player's nation then falls back on the first one made.
    scenario->playerNationKeys = scriptrt::List<scriptrt::String*>::New();
    {
        LogCapture quiet;
        session->PrepareForScene(1, nullptr, nullptr);
    }
    ASSERT_EQ(3u, registry->GetNations().size());
    EXPECT_FALSE(Game::Nation::IsAlive(old));
    EXPECT_EQ(0, registry->GetNations()[0]->GetIndex());
    EXPECT_EQ(registry->GetNations()[0], session->GetPlayerNation()) << "the first nation of the key n0";
    EXPECT_FALSE(registry->GetNations()[2]->IsPlayer());
    // Still three and not six: the first game's nations have left the group. In the same way the
    // registry stays a single member of group 0 and does not join a second time.
    EXPECT_EQ(3, session->GetClock()->FindGroup(Game::Nation::TimeGroupId)->GetMemberCount());
    EXPECT_EQ(dailyMembers + 1, daily->GetMemberCount());
    EXPECT_EQ(3u, registry->GetRankedNations().size());

    // A change of scenario during the game: the new scenario's nations (beta lists none) replace them.
    Game::Nation* played = registry->GetNations()[0];
    // Beta lists no nations, so anything still in the registry after the change would be left over
    // from alpha. The definitions are checked as well as the nations.
    session->SelectScenarioByKey(StringNew("beta"));
    {
        LogCapture quiet;
        session->ApplyScenarioChange(false);
    }
    EXPECT_FALSE(Game::Nation::IsAlive(played));
    EXPECT_TRUE(registry->GetNations().empty());
    EXPECT_TRUE(registry->GetRankedNations().empty());
    EXPECT_EQ(nullptr, registry->FindDefinition(StringNew("n0")));
}

// The player's nation runs the scenario's end check each day: the game ends on the end day, once.
TEST_F(GameSessionTest, ANewGameBuildsTheRelationsAndTheScenariosBlocsAndALostNationLeavesItsBloc)
{
    // Three groups are listed, yet the test also finds the bloc manager in its group, so the bloc
    // manager's group must be one of these.
    m_ClockGroupIds = {0, Game::Nation::TimeGroupId, Game::NationRelations::kTimeGroup};
    MakeSceneFlow();
    GameSession* session = SessionTestNewGameSession(MakeSession());
    session->nationPrefab = Instance<Game::Nation>(MakePrefab(Game::Nation::StaticClass(), "Nation Prefab"));
    auto* relationsPrefab =
        Instance<Game::NationRelations>(MakePrefab(Game::NationRelations::StaticClass(), "Relations Prefab"));
    // Set on the prefab so that the session's copy already has it when the new game works out the
    // relations. It concerns n0 and n1, since n1 leads the bloc that n0 belongs to.
    relationsPrefab->sameBlocLeaderAmount = 20.0f;
    session->relationsPrefab = relationsPrefab->get_gameObject();
    ScenarioDefinition* first = (*session->scenarioPrefabs)[0]->GetComponent<ScenarioDefinition>();
    first->blocManagerPrefab =
        Instance<Game::BlocManager>(MakePrefab(Game::BlocManager::StaticClass(), "Bloc Prefab"))->get_gameObject();
    // Members and leader are given by key, because the nations do not exist until the new game is
    // prepared. The key n0 is used by two definitions and stands for the first.
    first->blocSetups->Add(Game::ScenarioBlocSetup::New("pact", "Pact", "n1", {"n0", "n1"}));
    Frame();
    ASSERT_TRUE(session->IsStartUpComplete());
    Game::NationRelations* relations = session->GetRelations();
    Game::BlocManager* blocs = session->GetBlocManager();
    ASSERT_NE(nullptr, relations);
    ASSERT_NE(nullptr, blocs);
    EXPECT_NE(relationsPrefab, relations);
    Frame(); // the copies' Start
    EXPECT_TRUE(session->GetClock()->FindGroup(Game::NationRelations::kTimeGroup)->Contains(relations));
    EXPECT_TRUE(session->GetClock()->FindGroup(Game::BlocManager::kTimeGroup)->Contains(blocs));
    {
        LogCapture quiet;
        session->PrepareForScene(1, nullptr, nullptr);
    }
    Game::WorldRegistry* registry = session->GetWorldRegistry();
    ASSERT_EQ(3u, registry->GetNations().size());
    // Three nations make three pairs: 0 with 1, 0 with 2, and 1 with 2.
    EXPECT_EQ(3, relations->GetPairs().Count());
    ASSERT_EQ(1u, blocs->GetBlocs().size());
    Game::Bloc* pact = blocs->GetBlocs()[0];
    Game::Nation* n0 = registry->GetNationByIndex(0);
    Game::Nation* n1 = registry->GetNationByIndex(1);
    EXPECT_EQ(n1, pact->GetLeader());
    EXPECT_FLOAT_EQ(70.0f, relations->GetRelation(n0, n1));
    // The relations and the blocs join the state hash.
    Game::StateHash before;
    session->AddToStateHash(before);
    // A change of one relation by 1 is all that happens between the two hashes, so a difference
    // must come from the relations being part of the state.
    relations->AddAccumulated(n0, n1, 1.0f);
    Game::StateHash after;
    session->AddToStateHash(after);
    EXPECT_NE(before.Value(), after.Value());

    // A nation that leaves play leaves its bloc, and its relation records go; the bloc of one member is
    // dissolved.
    {
        LogCapture quiet;
        // Takes out n0, which is in two of the three pairs and is one of the bloc's two members.
        // The pair of the other two nations remains, and the bloc is left with n1 alone.
        registry->RemoveNation(n0);
    }
    EXPECT_TRUE(blocs->GetBlocs().empty());
    // Dissolving has to clear the last member's link too, or n1 would go on pointing to a bloc
    // that no longer exists.
    EXPECT_EQ(nullptr, n1->GetBloc());
    EXPECT_EQ(nullptr, relations->FindPairRecord(0, 1));
    EXPECT_EQ(1, relations->GetPairs().Count());
}

// The session's item registry is filled with the scenario's item trees before the nations copy them.
TEST_F(GameSessionTest, ANewGameNumbersTheScenariosItemsAndEveryNationCopiesThem)
{
    m_ClockGroupIds = {0, Game::Nation::TimeGroupId};
    MakeSceneFlow();
    GameSession* session = SessionTestNewGameSession(MakeSession());
    session->nationPrefab = Instance<Game::Nation>(MakePrefab(Game::Nation::StaticClass(), "Nation Prefab"));
    session->itemRegistryPrefab =
        Instance<Game::ItemRegistry>(MakePrefab(Game::ItemRegistry::StaticClass(), "Items Prefab"))->get_gameObject();
    ScenarioDefinition* first = (*session->scenarioPrefabs)[0]->GetComponent<ScenarioDefinition>();
    Game::ScenarioItemData* itemData = itemdatatestsupport::GiveItemData(*first);
    itemData->slotCount = 4;
    // Each item gets a category of its own, so "ports" is the first root of the second category.
    // The id 2500 checked below belongs to that position.
    for (const char* key : {"roads", "ports"})
    {
        Game::ItemCategory* category = Game::ItemCategory::New();
        Game::ItemNode* node = Game::ItemNode::New();
        node->key = StringNew(key);
        category->rootNodes->Add(node);
        itemData->categories->Add(category);
    }
    Frame();
    ASSERT_TRUE(session->IsStartUpComplete());
    Game::ItemRegistry* items = session->GetItemRegistry();
    ASSERT_NE(nullptr, items);
    ASSERT_NE(nullptr, session->GetCurrentScenario()->GetItemData());
    EXPECT_EQ(4, items->GetBaseSlotCount());
    ASSERT_NE(nullptr, items->FindTemplateById(2500));
    EXPECT_EQ("ports", scriptrt::StringToUTF8(items->FindTemplateById(2500)->GetName()));
    {
        LogCapture quiet;
        session->PrepareForScene(1, nullptr, nullptr);
    }
    Game::Nation* n0 = session->GetWorldRegistry()->GetNationByIndex(0);
    Game::NationItemModule* module = Game::NationItemModule::Of(n0->GetItemModule());
    ASSERT_NE(nullptr, module);
    // Both items of the scenario arrive in the nation's module, though they come from different
    // categories.
    EXPECT_EQ(2u, module->entries.size());
    // The nation has no slots beyond the 4 that the scenario gives, so the total equals the base
    // number.
    EXPECT_EQ(4, module->GetTotalSlots());
}

// A unique item another nation takes from the player's preparation: the popup carries the scenario's
// texts where it names them, else the game's own.
class ItemTakenPopupTest : public GameSessionTest
{
protected:
    // The title of the popup the player sees when another nation takes "ports" from its preparation, with
    // the scenario's popup keys set to `scenarioKey`.
    std::string TitleOfTakenPopup(const char* scenarioKey)
    {
        m_ClockGroupIds = {0, Game::Nation::TimeGroupId};
        MakeSceneFlow();
        GameSession* session = SessionTestNewGameSession(MakeSession());
        session->nationPrefab = Instance<Game::Nation>(MakePrefab(Game::Nation::StaticClass(), "Nation Prefab"));
        session->itemRegistryPrefab =
            Instance<Game::ItemRegistry>(MakePrefab(Game::ItemRegistry::StaticClass(), "Items Prefab"))
                ->get_gameObject();
        ScenarioDefinition* first = (*session->scenarioPrefabs)[0]->GetComponent<ScenarioDefinition>();
        Game::ScenarioItemData* itemData = itemdatatestsupport::GiveItemData(*first);
        // Title and message get the same key; the title alone is compared, since the replaced
        // popup function records nothing else.
        itemData->popupTitleKey = StringNew(scenarioKey);
        itemData->popupMessageKey = StringNew(scenarioKey);
        Game::ItemCategory* category = Game::ItemCategory::New();
        Game::ItemNode* node = Game::ItemNode::New();
        node->key = StringNew("ports");
        node->unique = true;
        // Keeps the order in preparation for several days. An item that was finished at once could
        // not be taken from the player any more.
        node->duration = 5;
        category->rootNodes->Add(node);
        itemData->categories->Add(category);
        Frame();
        {
            LogCapture quiet;
            session->PrepareForScene(1, nullptr, nullptr);
            session->StartPlay(false);
        }
        Game::Nation* player = session->GetPlayerNation();
        // The player is picked by the scenario's keys and may stand at index 0, so the other
        // nation is chosen by comparison and not by a fixed index.
        Game::Nation* other = session->GetWorldRegistry()->GetNationByIndex(0);
        if (other == player)
            other = session->GetWorldRegistry()->GetNationByIndex(1);
        Game::NationItemModule* mine = Game::NationItemModule::Of(player->GetItemModule());
        Game::NationItemModule* theirs = Game::NationItemModule::Of(other->GetItemModule());
        // The player's order has to be under way before the other nation gets the item, since the
        // popup is about losing an item from one's preparation.
        EXPECT_NE(nullptr, mine->StartOrder(mine->FindState(StringNew("ports")), nullptr, nullptr, false, -1));
        s_Titles.clear();
        // The function is shared by the whole program, so it is put back right after the call.
        // Otherwise later tests would still write their popups into this one's list.
        const auto saved = Game::ItemRegistry::Screens.showMessage;
        // The lambda captures nothing, so it can reach the titles only through the static member,
        // which is emptied just before.
        Game::ItemRegistry::Screens.showMessage = [](scriptrt::String* title, scriptrt::String*, scriptrt::String*,
                                                     VantoEngine::Sprite*,
                                                     scriptrt::List<Game::NationActionDefinition*>*, Game::ItemOrder*)
        { s_Titles.push_back(scriptrt::StringToUTF8(title)); };
        // Gives the unique item to the other nation directly, with no preparation of its own, and
        // this is what ends the player's order and raises the popup.
        theirs->AddEntry(StringNew("ports"));
        Game::ItemRegistry::Screens.showMessage = saved;
        EXPECT_EQ(1u, s_Titles.size());
        // Gives an empty string when no popup came, so the caller's comparison fails in the normal
        // way instead of reading past the end of the list.
        return s_Titles.empty() ? std::string() : s_Titles[0];
    }

    static inline std::vector<std::string> s_Titles;
};

// A saved scenario gives an unnamed key back empty, which names no text (the popup came up blank).
TEST_F(ItemTakenPopupTest, AScenarioWithoutItsOwnTextsShowsTheGamesOwn)
{
    EXPECT_EQ("items.popup.taken", TitleOfTakenPopup(""));
}

// The same string goes in as the scenario's key and is expected back as the title, so the
// scenario's entry has been used in place of the game's.
TEST_F(ItemTakenPopupTest, AScenarioNamingItsTextsShowsThem)
{
    EXPECT_EQ("scenario.taken", TitleOfTakenPopup("scenario.taken"));
}

// The player's completed items are checked against the item achievements on the day they complete; the
// item-set list only when one of the completed items is unique.
TEST_F(GameSessionTest, ThePlayersCompletedItemsAreCheckedAgainstTheItemAchievements)
{
    m_ClockGroupIds = {0, Game::Nation::TimeGroupId};
    NovaBehaviour& native = Make(Game::AchievementManager::StaticClass(), false, "Achievements");
    native.GetGameObject().Activate();
    auto* achievements = Instance<Game::AchievementManager>(native);
    ASSERT_EQ(achievements, Game::AchievementManager::GetInstance());
    // Keeps its default threshold, which a single counted item reaches. The other one needs two
    // and serves to catch items that should not have been counted.
    Game::CompletedItemsAchievement* oneCounted = Game::CompletedItemsAchievement::New();
    Game::CompletedItemsAchievement* twoCounted = Game::CompletedItemsAchievement::New();
    twoCounted->threshold = 2;
    Game::ItemSetAchievement* roadsSet = Game::ItemSetAchievement::New();
    roadsSet->itemNames->Add(StringNew("roads"));
    Game::ItemSetAchievement* farmsSet = Game::ItemSetAchievement::New();
    farmsSet->itemNames->Add(StringNew("farms"));
    achievements->itemAchievements->Add(oneCounted);
    achievements->itemAchievements->Add(twoCounted);
    // One set is met by "roads" and the other by "farms". Each asks for one item, so a set stays
    // locked only because its item does not count or because the list was not looked at.
    achievements->uniqueItemAchievements->Add(roadsSet);
    achievements->uniqueItemAchievements->Add(farmsSet);

    MakeSceneFlow();
    GameSession* session = SessionTestNewGameSession(MakeSession());
    session->nationPrefab = Instance<Game::Nation>(MakePrefab(Game::Nation::StaticClass(), "Nation Prefab"));
    session->itemRegistryPrefab =
        Instance<Game::ItemRegistry>(MakePrefab(Game::ItemRegistry::StaticClass(), "Items Prefab"))->get_gameObject();
    ScenarioDefinition* first = (*session->scenarioPrefabs)[0]->GetComponent<ScenarioDefinition>();
    Game::ScenarioItemData* itemData = itemdatatestsupport::GiveItemData(*first);
    itemData->slotCount = 4;
    Game::ItemCategory* category = Game::ItemCategory::New();
    for (const char* key : {"roads", "ports", "farms"})
    {
        Game::ItemNode* node = Game::ItemNode::New();
        node->key = StringNew(key);
        node->flag = std::string(key) == "roads"; // only roads counts as a completed item
        node->unique = std::string(key) == "ports";
        category->rootNodes->Add(node);
    }
    itemData->categories->Add(category);
    Frame();
    {
        LogCapture quiet;
        session->PrepareForScene(1, nullptr, nullptr);
        session->StartPlay(false);
    }
    Game::Nation* player = session->GetPlayerNation();
    ASSERT_NE(nullptr, player);
    Game::NationItemModule* items = Game::NationItemModule::Of(player->GetItemModule());
    ASSERT_NE(nullptr, items);
    // Makes "farms" an item the nation begins with. Completing it must then count neither towards
    // the number of items nor towards its set.
    player->GetDefinition()->startingItemKeys->Add(StringNew("farms"));
    // Starts an entry and lets one day pass, which is enough to complete these items. The
    // assertions inside leave just the lambda, not the test, when they fail.
    const auto complete = [&](const char* key)
    {
        Game::NationItemEntry* entry = items->FindState(StringNew(key));
        ASSERT_NE(nullptr, entry);
        ASSERT_TRUE(items->StartEntry(entry));
        LogCapture quiet;
        session->GetClock()->AdvanceDay();
        ASSERT_TRUE(items->IsCompleted(entry->GetName())) << key;
    };

    complete("roads");
    ASSERT_EQ(1u, achievements->GetReported().size());
    EXPECT_EQ(oneCounted, achievements->GetReported()[0]);
    // The set with "roads" has been met since the step before, yet it is not reported: neither
    // "roads" nor "farms" is unique, so the list of sets has not been looked at.
    complete("farms");
    EXPECT_EQ(1u, achievements->GetReported().size()) << "the item-set list waits for a unique item";

    // "ports" is unique, so the sets are now checked, and the one with "roads" comes in as the
    // second report. "ports" itself does not have the flag that would make it count as a completed
    // item, so the threshold of 2 is still not reached.
    complete("ports");
    ASSERT_EQ(2u, achievements->GetReported().size()) << "only roads counts; farms is a starting item";
    EXPECT_EQ(roadsSet, achievements->GetReported()[1]);
    EXPECT_FALSE(twoCounted->unlocked);
    EXPECT_FALSE(farmsSet->unlocked);
}

// The check runs as part of the day of the player's nation, so nothing here calls it directly; the
// test just advances the clock and watches the ending.
TEST_F(GameSessionTest, ThePlayersDayEndsTheGameOnTheScenariosEndDay)
{
    m_ClockGroupIds = {0, Game::Nation::TimeGroupId};
    MakeSceneFlow();
    GameSession* session = SessionTestNewGameSession(MakeSession());
    session->nationPrefab = Instance<Game::Nation>(MakePrefab(Game::Nation::StaticClass(), "Nation Prefab"));
    Frame();
    ScenarioDefinition* scenario = session->GetCurrentScenario();
    const Game::CalendarDate start = scenario->GetStartDate();
    // The end date is worked out from the scenario's own start date. Adding 3 to the day of the
    // month puts it on day 3 of the game, as long as the start is not close to the end of a month.
    scenario->ending->endYear = start.year;
    scenario->ending->endMonth = start.month;
    scenario->ending->endDayOfMonth = start.dayOfMonth + 3;
    {
        LogCapture quiet;
        session->PrepareForScene(1, nullptr, nullptr);
        session->StartPlay(false);
    }
    Game::GameClock* clock = session->GetClock();
    LogCapture capture;
    // Stops at day 2, one day before the end, to show that the game does not end early.
    while (clock->GetDay() < 2)
        clock->AdvanceDay();
    EXPECT_FALSE(scenario->ending->HasEnded());
    clock->AdvanceDay();
    EXPECT_TRUE(scenario->ending->HasEnded()) << "day " << clock->GetDay();
    EXPECT_TRUE(session->GetPlayerNation()->IsGameOver());
    // Plays one day beyond the end. The date still lies at or after the end date then, so a second
    // ending would show up as a second line.
    clock->AdvanceDay();
    int32_t endLines = 0;
    // Counts the lines that begin with this text; rfind with position 0 looks at nothing but the
    // start of the line. The day number after it is left out of the comparison.
    for (const std::string& line : SessionTestLogLines(capture))
        endLines += line.rfind("ScenarioEnding: the game ends on day", 0) == 0 ? 1 : 0;
    EXPECT_EQ(1, endLines);
}

TEST_F(GameSessionTest, StateHashFollowsTheDayTheSeedAndThePlayer)
{
    GameSession* session = StartSession();
    // Starts from an empty hash at each call, so two results differ only when the session's state,
    // or the random generator's, differs.
    auto hashOf = [session]
    {
        Game::StateHash hash;
        session->AddToStateHash(hash);
        return hash.Value();
    };
    const uint64_t start = hashOf();
    EXPECT_EQ(start, hashOf()) << "the walk changes nothing";
    session->GetClock()->AdvanceDay();
    const uint64_t nextDay = hashOf();
    EXPECT_NE(start, nextDay);
    // Changes the random generator's state and nothing in the session, to show that the generator
    // is part of the hash.
    gametestsupport::SeedEngineRandom(6);
    const uint64_t otherSeed = hashOf();
    EXPECT_NE(nextDay, otherSeed);
    // Back to the seed the tests run with, and the hash is the earlier one again: it depends on
    // the present state and not on what happened in between.
    gametestsupport::SeedEngineRandom(gametestsupport::kGameTestSeed);
    EXPECT_EQ(nextDay, hashOf());
    session->SetPlayerNation(MakeNation("Player"));
    EXPECT_NE(nextDay, hashOf());
}

TEST_F(GameSessionTest, ClockDatesComeFromTheCurrentScenario)
{
    GameSession* session = StartSession();
    ScenarioDefinition* scenario = session->GetCurrentScenario();
    // The start date is changed on the running scenario. The clock picks it up from there, and the
    // reset brings its day count back to 0.
    scenario->startYear = 2001;
    scenario->startMonth = 1;
    scenario->startDay = 31;
    Game::GameClock* clock = session->GetClock();
    clock->ResetToScenarioStart();
    EXPECT_EQ(0, clock->GetDay());
    EXPECT_EQ("31.01.2001", scriptrt::StringToUTF8(clock->GetDateText()));
    // One month after 31 January 2001 would be 31 February, so the day is cut to the last of the
    // month, the 28th. Adding one day instead, as the next line does, gives 1 February.
    EXPECT_EQ("28.02.2001", scriptrt::StringToUTF8(clock->FormatDateAfterMonths(1)));
    EXPECT_EQ("01.02.2001", scriptrt::StringToUTF8(clock->FormatDate(1)));
    // There is no reset after this change, so the clock must read the scenario's start date at the
    // time of the call. 2004 is a leap year, hence the 29th.
    scenario->startYear = 2004;
    EXPECT_EQ("29.02.2004", scriptrt::StringToUTF8(clock->FormatDateAfterMonths(1)));
}

// Calls the flow's handler directly with the scene that is already active and gives that scene's
// name first to the game scene and then to the menu. No real scene has to be loaded for either
// path.
TEST_F(GameSessionTest, SceneFlowStartsTheSessionByTheLoadedScenesName)
{
    Game::SceneFlow* flow = MakeSceneFlow();
    EXPECT_TRUE(flow->IsSubscribed());
    GameSession* session = MakeSession({{"alpha"}, {"beta"}});
    flow->pendingScenario = StringNew("beta");
    // The game scene loads before the session's start-up: the session is told once it has started.
    flow->gameScene = VantoEngine::SceneManagement::SceneManager::GetActiveScene().get_name();
    flow->OnSceneLoaded(VantoEngine::SceneManagement::SceneManager::GetActiveScene(),
                        VantoEngine::SceneManagement::LoadSceneMode::Single);
    // The request is cleared as soon as the scene is handled, although the session has not started
    // yet. From here on it is the session's business to remember beta.
    EXPECT_EQ(nullptr, flow->pendingScenario) << "used once";
    // One frame does two things in order: it finishes the start-up and then prepares the session
    // for the scene reported before. Index 1 shows that beta was carried over.
    Frame();
    EXPECT_EQ(GameSession::kStatePreparing, session->GetGameState());
    EXPECT_EQ(1, session->GetCurrentScenarioIndex());

    // The game scene gets another name first, as the active scene would otherwise match both
    // names.
    flow->gameScene = StringNew("Game");
    flow->menuScene = VantoEngine::SceneManagement::SceneManager::GetActiveScene().get_name();
    flow->OnSceneLoaded(VantoEngine::SceneManagement::SceneManager::GetActiveScene(),
                        VantoEngine::SceneManagement::LoadSceneMode::Single);
    EXPECT_EQ(GameSession::kStateMenu, session->GetGameState());
}

// The notification settings hear whether the current scenario restricts notifications, at the start
// and with every scenario change.
TEST_F(GameSessionTest, TheNotificationSettingsFollowTheCurrentScenariosRestriction)
{
    NovaBehaviour& prefab = MakePrefab(Game::NotificationManager::StaticClass(), "Notifications");
    AddPrefabBehaviour(prefab.GetGameObject(), Game::NotificationSettingsTable::StaticClass());
    // The notification prefab with the settings table added replaces the fixture's own, and this
    // has to happen before MakeSession takes the reference.
    m_Notifications = Instance<Game::NotificationManager>(prefab);
    MakeSceneFlow();
    GameSession* session = MakeSession();
    (*session->scenarioPrefabs)[0]->GetComponent<ScenarioDefinition>()->restrictsNotifications = true;
    Frame();
    ASSERT_TRUE(session->IsStartUpComplete());
    auto* settings = session->GetNotifications()->GetComponent<Game::NotificationSettingsTable>();
    ASSERT_NE(nullptr, settings);
    EXPECT_TRUE(settings->ScenarioRestrictsNotifications());
    // Beta keeps the default, which is no restriction. Going there and back shows that the setting
    // is cleared as well as set, and not just switched on once.
    session->SelectScenarioByKey(StringNew("beta"));
    session->ApplyScenarioChange(false);
    EXPECT_FALSE(settings->ScenarioRestrictsNotifications());
    session->SelectScenarioByKey(StringNew("alpha"));
    session->ApplyScenarioChange(false);
    EXPECT_TRUE(settings->ScenarioRestrictsNotifications());
}

// A language change goes through the transition scene, which loads the texts of the chosen language
// (and moves on to the menu, a scene this test does not have).
TEST_F(GameSessionTest, TheTransitionSceneOfALanguageChangeLoadsTheChosenLanguage)
{
    // The position in this list is the language's number, so English is 0 and German 1. Each
    // source line holds a key and its text, separated by a tab.
    Game::TextTable* table = MakeTable({MakeEntry("English", {Source("Main", "hello\tHello\n")}),
                                        MakeEntry("German", {Source("Main", "hello\tHallo\n")})});
    Game::SceneFlow* flow = MakeSceneFlow();
    GameSession* session = MakeSession();
    Frame();
    ASSERT_TRUE(session->IsStartUpComplete());
    // Records the choice and leaves the loaded texts alone. Screens that are still open therefore
    // keep a consistent language until the reload.
    table->SetLanguage(1);
    EXPECT_EQ("Hello", gametestsupport::Utf8(table->Get(StringNew("hello"))))
        << "a choice takes effect with the next load";

    VantoEngine::SceneManagement::Scene active = VantoEngine::SceneManagement::SceneManager::GetActiveScene();
    flow->transitionScene = active.get_name();
    // Must differ from the active scene's name, so that the flow takes it for the transition scene
    // and not for the menu.
    flow->menuScene = StringNew("Menu");
    LogCapture quiet;
    // Marks the reload and asks for the transition scene. The handler is then called by hand, and
    // that is the point where the texts are read.
    flow->ReloadForLanguage();
    flow->OnSceneLoaded(active, VantoEngine::SceneManagement::LoadSceneMode::Single);
    EXPECT_EQ(1, table->GetLoadedLanguage());
    EXPECT_EQ("Hallo", gametestsupport::Utf8(table->Get(StringNew("hello"))));
}

// The language's fonts follow it: its own font and size factor at start-up, and after a reload into a
// language without either, the scene's default font and the session's default factor.
TEST_F(GameSessionTest, TheLoadedLanguageGivesTheScreensItsFontAndSizeFactor)
{
    Game::LanguageEntry* english = MakeEntry("English", {Source("Main", "hello\tHello\n")});
    Game::LanguageEntry* german = MakeEntry("German", {Source("Main", "hello\tHallo\n")});
    Game::TextTable* table = MakeTable({english, german});
    // Keeps the engine's font objects made by this test, since they have to be freed by hand once
    // nothing refers to them any more.
    std::vector<::Object*> fonts;
    auto font = [&fonts]
    {
        fonts.push_back(TextRendering::MakeFixedMetricsFont(kMemTest));
        return static_cast<VantoEngine::Font*>(GetOrCreateScriptingWrapper(fonts.back()));
    };
    VantoEngine::Font* sceneFont = font();
    english->font = font();
    english->useOwnSizeFactor = true;
    english->sizeFactor = 1.4f;
    auto* set = VantoEngine::ScriptableObject::CreateInstance<Packages::TextMesh::MeshFontSet>();
    set->fonts = scriptrt::List<Packages::TextMesh::MeshFontAsset*>::New();
    // Both assets begin with a factor of 1, which is neither English's 1.4 nor the session's 0.9,
    // so each later value must have been written by the session.
    auto* first = Packages::TextMesh::MeshFontAsset::New(font(), nullptr, 1.0f);
    auto* second = Packages::TextMesh::MeshFontAsset::New(font(), nullptr, 1.0f);
    set->fonts->Add(first);
    set->fonts->Add(second);

    Game::SceneFlow* flow = MakeSceneFlow();
    GameSession* session = MakeSession();
    // Start-up overwrites this field with the language's font. The session has to keep the
    // original somewhere, since German brings it back below.
    session->uiFont = sceneFont;
    session->meshFontSet = set;
    session->defaultFontSizeFactor = 0.9f;
    Frame();
    ASSERT_TRUE(session->IsStartUpComplete());
    EXPECT_EQ(english->font, session->uiFont);
    EXPECT_EQ(first, session->meshFontAsset) << "the set's default font";
    // Floats are compared exactly on purpose: the factor is handed on and not calculated. It must
    // reach every asset of the set, not just the default one.
    EXPECT_EQ(1.4f, first->sizeFactor);
    EXPECT_EQ(1.4f, second->sizeFactor);

    table->SetLanguage(1);
    VantoEngine::SceneManagement::Scene active = VantoEngine::SceneManagement::SceneManager::GetActiveScene();
    flow->transitionScene = active.get_name();
    flow->menuScene = StringNew("Menu");
    LogCapture quiet;
    flow->ReloadForLanguage();
    flow->OnSceneLoaded(active, VantoEngine::SceneManagement::LoadSceneMode::Single);
    EXPECT_EQ(sceneFont, session->uiFont) << "German has no font of its own";
    // The factor is replaced, not multiplied: 0.9 and not 0.9 times the 1.4 set before.
    EXPECT_EQ(0.9f, first->sizeFactor);
    EXPECT_EQ(0.9f, second->sizeFactor);

    // The references in the session and in the language entry are dropped first, then the assets
    // and their set are destroyed, and last the fonts they were made from. In another order
    // something would still point to a freed font.
    session->uiFont = nullptr;
    session->meshFontAsset = nullptr;
    session->meshFontSet = nullptr;
    english->font = nullptr;
    VantoEngine::Object::DestroyImmediate(first);
    VantoEngine::Object::DestroyImmediate(second);
    VantoEngine::Object::DestroyImmediate(set);
    for (::Object* made : fonts)
        DestroyAndFreeObject(made);
}

TEST_F(GameSessionTest, ASecondSceneFlowGivesWayToTheFirst)
{
    Game::SceneFlow* first = MakeSceneFlow("First");
    // The second flow is destroyed as soon as it wakes, without a Frame in between, so the first
    // remains the one that GetInstance gives.
    Game::SceneFlow* second = MakeSceneFlow("Second");
    EXPECT_FALSE(VantoEngine::IsAlive(second));
    EXPECT_EQ(first, Game::SceneFlow::GetInstance());
}

// Covers the two ways of getting an instance: finding one that is already in the scene, and making
// one when there is none. HasInstance does neither; it just tells whether a live instance is
// known.
TEST_F(GameSessionTest, SceneSingletonFindsThenMakesItsInstance)
{
    EXPECT_FALSE(SessionSingletonProbe::HasInstance());
    auto* placed = Instance<SessionSingletonProbe>(MakeBehaviour(SessionSingletonProbe::StaticClass(), "Placed"));
    EXPECT_FALSE(SessionSingletonProbe::HasInstance()) << "nothing searched yet";
    EXPECT_EQ(placed, SessionSingletonProbe::GetInstance());
    EXPECT_TRUE(SessionSingletonProbe::HasInstance());
    // After this the remembered instance is dead. HasInstance must notice that by itself, and the
    // next GetInstance must not hand out the old pointer.
    VantoEngine::Object::DestroyImmediate(placed->get_gameObject());
    EXPECT_FALSE(SessionSingletonProbe::HasInstance());
    // Nothing is left in the scene to find, so this call makes a new object, named after the
    // class, with the component on it. The second call below must return the same one and not make
    // another.
    SessionSingletonProbe* made = SessionSingletonProbe::GetInstance();
    ASSERT_TRUE(VantoEngine::IsAlive(made));
    EXPECT_NE(placed, made);
    EXPECT_EQ("SessionSingletonProbe", scriptrt::StringToUTF8(made->get_gameObject()->get_name()));
    EXPECT_EQ(made, SessionSingletonProbe::GetInstance());
    VantoEngine::Object::DestroyImmediate(made->get_gameObject());
    // Adding the component by its class made the class's script asset, which lives until destroyed.
    dynamic_array<Object*> scripts(kMemTempAlloc);
    // The scripts are gathered into an array before any is destroyed, so the search is over by the
    // time objects go away.
    Object::FindObjectsOfType(&TypeOf::NovaScript, scripts, false);
    for (Object* script : scripts)
    {
        // Limits the clean-up to the probe's own script. Script assets of other classes may still
        // be in use.
        if (static_cast<NovaScript*>(script)->GetScriptClassName() == "SessionSingletonProbe")
            DestroyAndFreeObject(script);
    }
}
} // namespace gamesessiontests

// The session's council: the scenario's alternate mode and its block on computer-led proposals, and a
// council day that ends the session.
namespace gamesessiontests
{
// Changes the scenario's fields while the council exists, to show which of them are read at each
// call and which are fixed at first use.
TEST_F(GameSessionTest, TheCouncilFollowsTheScenariosAlternateModeAndItsBlockOnProposals)
{
    GameSession* session = StartSession();
    ScenarioDefinition* scenario = session->GetCurrentScenario();
    ASSERT_NE(nullptr, scenario);
    // The council is made by hand and is given no scenario; it reads the current session's, which
    // is why a session has to be running.
    auto* council = Instance<Game::ResolutionManager>(MakeBehaviour(Game::ResolutionManager::StaticClass(), "Council"));
    council->VoteDuration = 10;
    council->AlternateVoteDuration = 4;
    Game::ResolutionDefinition* everywhere = Game::ResolutionDefinition::New("everywhere");
    Game::ResolutionDefinition* normalOnly = Game::ResolutionDefinition::New("normal");
    normalOnly->ExcludedInAlternateMode = true;
    council->Definitions->Add(everywhere);
    council->Definitions->Add(normalOnly);

    // Must be set before GetAvailableDefinitions is called for the first time, since the list is
    // built then and kept.
    scenario->flagA = true;
    EXPECT_EQ(4, council->GetVoteDuration());
    ASSERT_EQ(1u, council->GetAvailableDefinitions().size());
    EXPECT_EQ(everywhere, council->GetAvailableDefinitions()[0]);
    EXPECT_EQ(nullptr, council->FindDefinition(StringNew("normal")));
    // The vote duration follows the change at once, from 4 back to 10. The list of definitions
    // does not and stays at one entry.
    scenario->flagA = false;
    EXPECT_EQ(10, council->GetVoteDuration());
    EXPECT_EQ(1u, council->GetAvailableDefinitions().size()) << "built once, for the whole game";

    // A blocking scenario holds the proposal countdown where it is; without the block it runs again.
    scenario->blocksCouncilProposals = true;
    // At 0 a proposal is due, so a council that is not blocked would act at this very tick. That
    // it stays at 0 shows that the countdown was neither run nor started again.
    council->ProposalCountdown = 0;
    council->TickProposals();
    EXPECT_EQ(0, council->ProposalCountdown);
    scenario->blocksCouncilProposals = false;
    // Without the block the same tick goes through and sets the countdown back to the full
    // interval.
    council->TickProposals();
    EXPECT_EQ(council->ProposalInterval, council->ProposalCountdown);
}

// The session disappears while its own council is in the middle of a tick, started from a handler
// that the council itself calls. The council must get through the rest of that tick and be out of
// its group by the next day.
TEST_F(GameSessionTest, ACouncilDayThatEndsTheSessionFinishesWithoutAFault)
{
    m_ClockGroupIds = {0};
    GameSession* session = StartSession();
    NovaBehaviour& prefab = MakePrefab(Game::ResolutionManager::StaticClass(), "CouncilPrefab", false);
    // The session has already started, so setting the prefab alone changes nothing. The forced
    // scenario change below makes the copy.
    session->councilPrefab = Instance<Game::ResolutionManager>(prefab)->get_gameObject();
    session->ApplyScenarioChange(true);
    Game::ResolutionManager* council = session->GetResolutionManager();
    ASSERT_TRUE(VantoEngine::IsAlive(council));
    // The prefab is inactive and so is its copy, which therefore would not start and join the
    // clock's group without this.
    council->get_gameObject()->SetActive(true);
    Frame(); // the council's copy starts and joins the day
    // The election's handlers run inside the day: this one leaves to the menu.
    static int elections = 0;
    // The counter is static because the handler captures nothing. It is set back here so that
    // running the test again in the same process begins at zero.
    elections = 0;
    council->MembersChanged.Add(nullptr,
                                [](scriptrt::ManagedObject*)
                                {
                                    ++elections;
                                    if (GameSession* current = GameSession::GetCurrent())
                                        VantoEngine::Object::DestroyImmediate(current->get_gameObject());
                                });
    Game::GameClock* clock = session->GetClock();
    LogCapture log;
    // The council holds its election on this first day, and the handler runs inside it. By the
    // time the call returns, both session and council are gone.
    clock->AdvanceDay();
    EXPECT_EQ(1, elections);
    EXPECT_EQ(nullptr, GameSession::GetCurrent());
    EXPECT_FALSE(VantoEngine::IsAlive(council));
    // Ticks group 0 once more. A council still in the group would be ticked after its destruction
    // and leave a message in the log.
    clock->AdvanceDay();
    EXPECT_EQ(std::vector<std::string>{}, SessionTestLogLines(log)) << "no member fault";
}

// A membership notice's title is the text already looked up for it: the feed shows it as it is, without
// taking it for a key a second time.
TEST_F(GameSessionTest, ACouncilMembershipNoticeShowsItsLookedUpTitleAsItIs)
{
    MakeSceneFlow();
    m_ClockGroupIds = {0};
    GameSession* session = MakeSession();
    // Set before the Frame, like the council's prefab, so that both managers are made during
    // start-up.
    session->worldCyclePrefab =
        Instance<Game::WorldCycleManager>(MakePrefab(Game::WorldCycleManager::StaticClass(), "Cycle"))
            ->get_gameObject();
    NovaBehaviour& prefab = MakePrefab(Game::ResolutionManager::StaticClass(), "CouncilPrefab", false);
    session->councilPrefab = Instance<Game::ResolutionManager>(prefab)->get_gameObject();
    Frame();
    ASSERT_TRUE(session->IsStartUpComplete());
    Game::ResolutionManager* council = session->GetResolutionManager();
    ASSERT_TRUE(VantoEngine::IsAlive(council));
    gametestsupport::RankingTestInputs ranking;
    // The values fix the order of the two nations, First with 2 before Second with 1, so it is
    // known who takes the single seat and who joins later.
    ranking.Add(MakeNation("First"), 2.0f);
    ranking.Add(MakeNation("Second"), 1.0f);
    council->SeatCount = 1;
    council->JoinedTitleKey = scriptrt::StringNew("key"); // the session's table: "key" is "text"
    council->Elect(false);                                // the first election reports nothing
    ASSERT_EQ(1u, council->Members.size());
    // A second seat lets one more nation in while the first member stays. The next election
    // therefore has exactly one newcomer to report.
    council->SeatCount = 2;
    council->Elect(false);
    ASSERT_EQ(2u, council->Members.size());
    // A checked cast, since the newest report could be missing or of another kind; the assertion
    // below catches both.
    auto* notice =
        dynamic_cast<Game::DatedNotification*>(session->GetNotifications()->GetNewest(Game::kNotificationReport));
    ASSERT_NE(nullptr, notice);
    EXPECT_EQ("text", gametestsupport::Utf8(notice->GetTitle()));
    // The mark that tells the feed to show the title as it stands. Without it "text" would be
    // looked up as though it were a key.
    EXPECT_TRUE(notice->IsTitleText());

    auto* ticker = Instance<Game::NotificationTicker>(MakeBehaviour(Game::NotificationTicker::StaticClass(), "Ticker"));
    LogCapture log;
    const std::string shown = gametestsupport::Utf8(ticker->FormatText(notice));
    // Only the beginning is compared, because the ticker may put more after the title.
    EXPECT_EQ(0u, shown.find("text")) << shown;
    // The table has no key "text", so a second lookup would leave a line about a missing key in
    // the log even if the shown text came out right.
    for (const LogCapture::Message& message : log.Messages())
        EXPECT_EQ(std::string::npos, message.text.find(Game::Keys::kTextTableMissingKeyLog)) << message.text;
}

} // namespace gamesessiontests
