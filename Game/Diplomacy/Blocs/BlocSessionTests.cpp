// Blocs in a played game: a project of the player's bloc through a save and load (the completed project
// applied again on load without stacking on the saved values, its revocation after the load taking back
// exactly what it gave), the war choice of a new member that the headless day driver answers, and the
// enemy items a war's marks start and stop.
#include "Game/Diplomacy/Blocs/BlocScoring.h"
#include "Game/Diplomacy/Blocs/WarChoice.h"
#include "Game/Diplomacy/Wars/War.h"
#include "Game/Diplomacy/Wars/WarFront.h"
#include "Game/Diplomacy/Wars/WarManager.h"
#include "Game/Model/Session/GameSessionTestSupport.h"
#include "Game/Modules/BlocLeadership.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Modules/NationItemModule.h"
#include "Game/Rules/Actions/NationActionDefinition.h"
#include "Game/Rules/Items/ItemOrder.h"
#include "Game/Rules/Items/ItemRegistry.h"
#include "Game/Rules/Items/ItemRegistryEntry.h"
#include "Game/Rules/Notifications/BlocProjectNotification.h"
#include "Game/Rules/Notifications/NotificationManager.h"

namespace gamesessiontests
{
namespace
{
// The debt: a module the days of these games leave alone.
constexpr int32_t kProjectSessionEffectKind = 7;

Game::BlocProject* ProjectSessionRoads()
{
    Game::BlocProject* project = Game::BlocProject::New();
    project->id = StringNew("roads");
    project->relationChange = 6.0f;
    Game::NationActionDefinition* action = Game::NationActionDefinition::New();
    action->kind = kProjectSessionEffectKind;
    action->operation = Game::kModifierAdd;
    action->amount = 5.0f;
    action->tracking = Game::NationActionDefinition::kTrackingReversed;
    action->key = StringNew("Value");
    project->actions->Add(action);
    return project;
}

Game::BlocProject* ProjectSessionFind(const GameSession& session)
{
    scriptrt::List<Game::BlocProject*>* catalogue = session.GetBlocManager()->GetProjectCatalogue();
    for (int32_t i = 0; i < catalogue->Count(); ++i)
        if (scriptrt::StringEquals((*catalogue)[i]->id, StringNew("roads")))
            return (*catalogue)[i];
    return nullptr;
}

int32_t ProjectSessionEffect(const GameSession& session)
{
    return Game::IntValueModule::Of(session.GetPlayerNation()->GetModuleOfKind(kProjectSessionEffectKind))->GetValue();
}
} // namespace

TEST_F(SaveGameSessionTest, ACompletedBlocProjectLoadsBackAppliedOnceAndRevokesExactly)
{
    GameSession* session = PlayNewGame(2);
    // The loaded game makes its manager from the scenario's prefab: the project is authored there too.
    auto* authored = session->GetCurrentScenario()->blocManagerPrefab->GetComponent<Game::BlocManager>();
    if (authored->projectCatalogue != session->GetBlocManager()->projectCatalogue)
        authored->projectCatalogue->Add(ProjectSessionRoads());
    session->GetBlocManager()->projectCatalogue->Add(ProjectSessionRoads());
    Game::Bloc* bloc = session->GetPlayerNation()->GetBloc();
    ASSERT_NE(nullptr, bloc);
    ASSERT_TRUE(bloc->IsLedBy(session->GetPlayerNation()));
    const float relationBefore = bloc->GetRequiredRelation();
    const int32_t effectBefore = ProjectSessionEffect(*session);

    session->GetBlocManager()->ToggleProject(ProjectSessionFind(*session));
    PlayDays(1);
    ASSERT_EQ(Game::BlocProject::kStateCompleted, ProjectSessionFind(*session)->state);
    ASSERT_EQ(effectBefore + 5, ProjectSessionEffect(*session));
    ASSERT_FLOAT_EQ(relationBefore + 6.0f, bloc->GetRequiredRelation());
    const std::vector<uint8_t> saved = SessionTestSave(*session);
    const uint64_t savedHash = SavedStateHashOf(*session);

    SessionTestExpectReloadSavesTheSameBytes(*session, saved);
    Game::BlocProject* loaded = ProjectSessionFind(*session);
    ASSERT_NE(nullptr, loaded);
    EXPECT_EQ(Game::BlocProject::kStateCompleted, loaded->state);
    EXPECT_EQ(effectBefore + 5, ProjectSessionEffect(*session)) << "applied once, not on top of the saved value";
    Game::Bloc* loadedBloc = session->GetPlayerNation()->GetBloc();
    ASSERT_NE(nullptr, loadedBloc);
    EXPECT_FLOAT_EQ(relationBefore + 6.0f, loadedBloc->GetRequiredRelation());
    EXPECT_EQ(savedHash, SavedStateHashOf(*session));

    session->GetBlocManager()->ToggleProject(loaded);
    EXPECT_EQ(Game::BlocProject::kStateRevoked, loaded->state);
    EXPECT_EQ(effectBefore, ProjectSessionEffect(*session)) << "the revocation takes back exactly what was given";
    EXPECT_FLOAT_EQ(relationBefore, loadedBloc->GetRequiredRelation());
}

std::vector<Game::BlocProjectNotification*> ProjectSessionAlerts(const GameSession& session)
{
    std::vector<Game::BlocProjectNotification*> alerts;
    for (Game::Notification* notification : session.GetNotifications()->GetList(Game::kNotificationAlert))
        if (auto* alert = dynamic_cast<Game::BlocProjectNotification*>(notification);
            alert != nullptr && !alert->IsDone())
            alerts.push_back(alert);
    return alerts;
}

// The alert of a project under way comes back with the load, once, on the loaded project (the old game's
// alert gone), and the next save writes the same bytes.
TEST_F(SaveGameSessionTest, ARunningBlocProjectsAlertComesBackWithTheLoadOnce)
{
    GameSession* session = PlayNewGame(2);
    auto* authored = session->GetCurrentScenario()->blocManagerPrefab->GetComponent<Game::BlocManager>();
    for (Game::BlocManager* manager : {authored, session->GetBlocManager()})
        manager->projectDurationDays = 20;
    if (authored->projectCatalogue != session->GetBlocManager()->projectCatalogue)
        authored->projectCatalogue->Add(ProjectSessionRoads());
    session->GetBlocManager()->projectCatalogue->Add(ProjectSessionRoads());
    session->GetBlocManager()->ToggleProject(ProjectSessionFind(*session));
    PlayDays(5);
    ASSERT_EQ(Game::BlocProject::kStateRunning, ProjectSessionFind(*session)->state);
    ASSERT_EQ(1u, ProjectSessionAlerts(*session).size());
    const int32_t daysLeft = ProjectSessionFind(*session)->GetDaysRemaining();
    const std::vector<uint8_t> saved = SessionTestSave(*session);

    SessionTestExpectReloadSavesTheSameBytes(*session, saved);
    const std::vector<Game::BlocProjectNotification*> alerts = ProjectSessionAlerts(*session);
    ASSERT_EQ(1u, alerts.size());
    EXPECT_EQ(ProjectSessionFind(*session), alerts[0]->project);
    EXPECT_EQ(daysLeft, alerts[0]->project->GetDaysRemaining()) << "the progress the icon shows";

    // Cancelled, the next save names no alert and its load brings none back.
    session->GetBlocManager()->ToggleProject(ProjectSessionFind(*session));
    PlayDays(1);
    SessionTestExpectReloadSavesTheSameBytes(*session, SessionTestSave(*session));
    EXPECT_TRUE(ProjectSessionAlerts(*session).empty());
}

// A save whose running project the loaded scenario no longer authors: the load brings no alert back for
// it and keeps none of the old game's.
TEST_F(SaveGameSessionTest, ASavedProjectAlertWhoseProjectTheScenarioLostComesBackAsNoAlert)
{
    GameSession* session = PlayNewGame(2);
    auto* authored = session->GetCurrentScenario()->blocManagerPrefab->GetComponent<Game::BlocManager>();
    for (Game::BlocManager* manager : {authored, session->GetBlocManager()})
        manager->projectDurationDays = 20;
    Game::BlocProject* authoredRoads = ProjectSessionRoads();
    if (authored->projectCatalogue != session->GetBlocManager()->projectCatalogue)
        authored->projectCatalogue->Add(authoredRoads);
    else
        authoredRoads = nullptr;
    session->GetBlocManager()->projectCatalogue->Add(ProjectSessionRoads());
    session->GetBlocManager()->ToggleProject(ProjectSessionFind(*session));
    PlayDays(5);
    ASSERT_EQ(1u, ProjectSessionAlerts(*session).size());
    const std::vector<uint8_t> saved = SessionTestSave(*session);

    // The scenario the save loads into authors the project under another id.
    (authoredRoads != nullptr ? authoredRoads : ProjectSessionFind(*session))->id = StringNew("canals");
    std::string refused;
    {
        LogCapture quiet;
        refused = SessionTestLoad(*session, saved);
    }
    ASSERT_EQ("", refused) << "the project's record is dropped, the rest of the game loads";
    EXPECT_EQ(nullptr, session->GetBlocManager()->GetProjectInProgress());
    EXPECT_TRUE(ProjectSessionAlerts(*session).empty()) << "neither the saved alert nor the old game's";
    PlayDays(1);
    EXPECT_TRUE(ProjectSessionAlerts(*session).empty());
}

// The load sets the scenario up afresh before the saved nations come back: a completed project that
// took less than its amount (the value stopped at 0) must still give back only what it took when it
// is revoked after the load, whatever the fresh scenario's value was.
TEST_F(SaveGameSessionTest, ARevocationAfterALoadTakesBackWhatTheCompletionTookNotWhatTheLoadWrote)
{
    GameSession* session = PlayNewGame(2);
    auto* authored = session->GetCurrentScenario()->blocManagerPrefab->GetComponent<Game::BlocManager>();
    Game::BlocProject* lowering = ProjectSessionRoads();
    (*lowering->actions)[0]->amount = -5.0f;
    if (authored->projectCatalogue != session->GetBlocManager()->projectCatalogue)
    {
        Game::BlocProject* authoredLowering = ProjectSessionRoads();
        (*authoredLowering->actions)[0]->amount = -5.0f;
        authored->projectCatalogue->Add(authoredLowering);
    }
    session->GetBlocManager()->projectCatalogue->Add(lowering);
    auto* effect = Game::IntValueModule::Of(session->GetPlayerNation()->GetModuleOfKind(kProjectSessionEffectKind));
    effect->SetValue(3);
    session->GetBlocManager()->ToggleProject(ProjectSessionFind(*session));
    PlayDays(1);
    ASSERT_EQ(Game::BlocProject::kStateCompleted, ProjectSessionFind(*session)->state);
    ASSERT_EQ(0, ProjectSessionEffect(*session)) << "3 - 5 stops at 0: the completion took 3";
    // Play changes the value since.
    effect->SetValue(20);
    const std::vector<uint8_t> saved = SessionTestSave(*session);

    SessionTestExpectReloadSavesTheSameBytes(*session, saved);
    ASSERT_EQ(20, ProjectSessionEffect(*session));
    session->GetBlocManager()->ToggleProject(ProjectSessionFind(*session));
    EXPECT_EQ(Game::BlocProject::kStateRevoked, ProjectSessionFind(*session)->state);
    EXPECT_EQ(23, ProjectSessionEffect(*session)) << "the 3 the completion took come back, no more, no less";
}

// Headless, nobody answers the war-choice panel: the day driver gives its first answer as the next day
// begins, and the member's losing front against the player is reset.
TEST_F(SaveGameSessionTest, ANewMembersWarChoiceIsAnsweredByTheDayDriverAsTheNextDayBegins)
{
    m_WithRebellions = true; // and with them the war manager
    GameSession* session = PlayNewGame(2);
    Game::WarManager::Screens = {};
    Game::WorldRegistry* registry = session->GetWorldRegistry();
    Game::Nation* player = session->GetPlayerNation();
    Game::Nation* leader = registry->GetNationByIndex(2);
    Game::Nation* member = registry->GetNationByIndex(3);
    ASSERT_EQ(nullptr, leader->GetBloc());
    ASSERT_EQ(nullptr, member->GetBloc());
    Game::War* war = session->GetWarManager()->StartWar(member, player, false, true);
    ASSERT_NE(nullptr, war);
    Game::WarFront* front = war->CreateLink(0);
    // Losing as a played front is: through what the balance is recomputed from (a balance set alone
    // would be recomputed away by the first step that recounts it).
    front->SetBalanceAdjustment(front->GetSideOf(member) == front->GetFirstSide() ? -25 : 25);
    Game::BlocManager* blocs = session->GetBlocManager();
    ASSERT_TRUE(blocs->CreateBloc(leader, member, true));
    ASSERT_EQ(1u, blocs->GetOpenWarChoices().size());
    EXPECT_EQ(member, blocs->GetOpenWarChoices()[0]->nation);
    // Joining the bloc puts the player's side first: the member is still losing by as much.
    EXPECT_EQ(player, front->GetFirstSide()->GetEffectiveController());
    EXPECT_EQ(-25, front->GetBalanceFor(front->GetSideOf(member)));

    PlayDays(1);
    EXPECT_TRUE(blocs->GetOpenWarChoices().empty());
    EXPECT_EQ(0, front->GetBalance()) << "the first answer: the losing front reset";
    EXPECT_NE(nullptr, war->GetLink()) << "and the war goes on";
}
} // namespace gamesessiontests

namespace gamesessiontests
{
// A war marks its sides' leaderships as each other's enemies: each mark starts the scoring's enemy item
// toward the other nation, and the war's end stops both.
TEST_F(SaveGameSessionTest, AWarsEnemyMarksStartTheScoringsEnemyItemAndItsEndStopsIt)
{
    constexpr int32_t kEnemyItemKind = 77;
    m_WithRebellions = true; // and with them the war manager
    m_WithScoring = true;
    GameSession* session = PlayNewGame(2);
    Game::WarManager::Screens = {};
    ASSERT_NE(nullptr, session->GetBlocScoring());
    auto* items =
        static_cast<Game::ItemRegistry*>(MakeBehaviour(Game::ItemRegistry::StaticClass(), "Items").GetInstance());
    Game::ItemRegistryEntry* entry = Game::ItemRegistryEntry::New();
    entry->kind = kEnemyItemKind;
    entry->name = StringNew("rivalry");
    items->actionEntries->Add(entry);
    items->Initialize();
    session->SetItemRegistry(items);
    session->GetBlocScoring()->enemyItemKind = kEnemyItemKind;
    Game::Nation* a = session->GetWorldRegistry()->GetNationByIndex(2);
    Game::Nation* b = session->GetWorldRegistry()->GetNationByIndex(3);
    auto orderOf = [](Game::Nation* from, Game::Nation* toward)
    { return Game::NationItemModule::Of(from->GetItemModule())->FindOrderByKindAndTarget(kEnemyItemKind, toward); };
    ASSERT_EQ(nullptr, orderOf(a, b));

    Game::War* war = session->GetWarManager()->StartWar(a, b, false, true);
    ASSERT_NE(nullptr, war);
    ASSERT_TRUE(Game::BlocLeadership::OfNation(a)->IsEnemy(Game::BlocLeadership::OfNation(b)));
    EXPECT_NE(nullptr, orderOf(a, b)) << "the attacker's item toward the defender";
    EXPECT_NE(nullptr, orderOf(b, a)) << "and the defender's toward the attacker";
    EXPECT_EQ(entry, orderOf(a, b)->entry);

    war->Finish(false, true);
    session->GetWarManager()->EndWar(war);
    ASSERT_FALSE(Game::BlocLeadership::OfNation(a)->IsEnemy(Game::BlocLeadership::OfNation(b)));
    PlayDays(1);
    EXPECT_EQ(nullptr, orderOf(a, b)) << "the mark removed stops the item";
    EXPECT_EQ(nullptr, orderOf(b, a));
    session->SetItemRegistry(nullptr);
}
} // namespace gamesessiontests
