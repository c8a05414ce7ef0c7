// Rebellions, nation objects and separatism in a played session: starting, fighting and settling
// rebellions with their screens, the rebels' nation objects, separatist provinces.

#include "Game/Data/GameAnalytics.h"
#include "Game/Data/GameAnalyticsTestSupport.h"
#include "Game/Model/Session/GameSessionTestSupport.h"
#include "Game/Modules/ActionParameter.h"
#include "Game/Modules/NationScriptModule.h"
#include "Game/Rules/Computer/ComputerBlocBehaviour.h"
#include "Game/Rules/Computer/ControllerTemplate.h"
#include "Game/Rules/Computer/NationController.h"
#include "Game/Rules/Computer/NationControllerBuilder.h"
#include "Game/Rules/Computer/NationRuleState.h"
#include "Game/Rules/Separatism/CultureConversion.h"
#include "Game/Rules/Separatism/SeparatismNotification.h"

namespace gamesessiontests
{
// Shared fixture: Prepare makes a session in which one province of a computer nation is ready to
// rise, then a test plays a day or calls the rebellion manager itself, and settles the war through
// its front. The pointers below are set in Prepare. A load makes the nations afresh, so a test
// that goes on with owner after one, also through RebelWar, looks it up again by index 2 first.
class RebellionSessionTest : public SaveGameSessionTest
{
protected:
    // Static because the listener that counts into it is a lambda without captures. The value
    // outlives a single test, so the test that uses it sets it to 0 just before the step it
    // counts.
    static inline int32_t s_Created = 0;

    // A computer nation outside the player's bloc with an unhappy province that is not its capital.
    void Prepare()
    {
        // Has to be set before PlayNewGame, where the session is made. The assertion on
        // GetRebellions below stops a test whose session came without a rebellion manager.
        m_WithRebellions = true;
        session = PlayNewGame(1);
        registry = session->GetWorldRegistry();
        rebellions = session->GetRebellions();
        ASSERT_NE(nullptr, rebellions);
        // Index 2 is also how the tests find this nation again after a load, when the old pointer
        // no longer belongs to the running world.
        owner = registry->GetNationByIndex(2);
        ASSERT_NE(nullptr, owner);
        // The capital is passed over in the search below, so a nation with a single province would
        // leave nothing to rise.
        ASSERT_GE(owner->GetProvinces().size(), 2u);
        // The first province that is not the capital is kept: the null test on the member stops
        // later ones from replacing it. The search therefore relies on province being null when
        // Prepare starts.
        for (Game::Province* candidate : owner->GetProvinces())
            if (!candidate->IsCapital() && province == nullptr)
                province = candidate;
        ASSERT_NE(nullptr, province);
        // The session's own copy of the database holds the unit kinds the nations stock.
        units = session->GetDefinitionDatabase()->unitTypes;
        // The first unit type stands for the army in these tests. It is a pointer into this
        // session's database, so after a load the same type has to be taken from the loaded
        // database instead.
        infantry = (*units)[0];
        // Seven are added to whatever the nation started with. That is why a test checks for at
        // least 7, and one that needs an exact army empties the stock first.
        owner->GetModuleHost()->AddStock(infantry, 7, true);
        // Lies above the 0.5 at which a province starts to take part in the draw, so the owner's
        // next check considers this one. Most tests count on it rising on the first day played.
        province->SetUnhappiness(0.75f);
    }

    // Prepared with a controller builder whose default template holds the bloc rule, played until the
    // province rose: its rebel nation.
    Game::Nation* RisenUnderControllers()
    {
        // Builds the prefab by hand, then hands over to Prepare. The order matters: template,
        // prefab, session, start of play, one frame, one day.
        auto* builder = Instance<Game::NationControllerBuilder>(
            MakePrefab(Game::NationControllerBuilder::StaticClass(), "Controller Builder Prefab"));
        // A fresh list, so that "default" is the single template the builder knows.
        builder->definitions = scriptrt::List<Game::ControllerTemplateDefinition*>::New();
        Game::ControllerTemplateDefinition* defaults = Game::ControllerTemplateDefinition::New(StringNew("default"));
        // The factory is registered under the bloc rule's kind, the same kind the tests later pass
        // to FindBehaviour to get the rule back from a controller.
        defaults->firstFactories->Add(
            Game::ControllerBehaviourFactory::New(Game::ComputerBlocBehaviour::kKind, nullptr));
        builder->definitions->Add(defaults);
        // The prefab must be in place before Prepare, because the session made there gets its
        // controller builder from it. Set later, the rebels would rise without a controller.
        m_ControllerBuilderPrefab = builder->get_gameObject();
        Prepare();
        {
            // The capture lives just for this block, so it takes the messages of StartPlay and not
            // those of the frame and day that follow.
            LogCapture quiet;
            session->StartPlay(false);
        }
        // A frame passes before the first day, so that what StartPlay made has been started when
        // the day reaches it.
        Frame();
        PlayDays(1);
        // A fatal assertion inside Prepare leaves only Prepare, so owner can still be null here.
        // The callers wrap this method in ASSERT_NO_FATAL_FAILURE to stop in that case.
        return owner != nullptr ? owner->GetRebelNation() : nullptr;
    }

    // The owner's rebel war, or null.
    Game::War* RebelWar() const
    {
        // Reads owner at the time of the call: a test that points owner at the player's nation
        // asks about the player's rebellion from then on. Ended wars are off the manager's list,
        // so null also serves the tests as the sign that the war is over.
        for (Game::War* war : session->GetWarManager()->GetWars())
            if (war->IsRebellionWar() && war->Involves(owner))
                return war;
        return nullptr;
    }

    // Looks for part anywhere in a captured message and respects case. Tests pass a short
    // fragment, so the rest of the wording may change without breaking them.
    static bool RebellionLogHas(const LogCapture& log, const char* part)
    {
        for (const LogCapture::Message& message : log.Messages())
            if (message.text.find(part) != std::string::npos)
                return true;
        return false;
    }

    // Plain pointers into the running session, null until Prepare has filled them; the fixture
    // frees none of them.
    GameSession* session = nullptr;
    Game::WorldRegistry* registry = nullptr;
    Game::RebellionManager* rebellions = nullptr;
    // Prepare sets the computer nation at index 2. Some tests then make that nation the player's,
    // others point this at the player's own nation so that RebelWar finds its war.
    Game::Nation* owner = nullptr;
    // The province expected to rise. It must start as null, as the search in Prepare takes the
    // first match only while it is.
    Game::Province* province = nullptr;
    Game::UnitType* infantry = nullptr;
    scriptrt::List<Game::UnitType*>* units = nullptr;
};

// The plain case, from the unhappy province to the fighting front. After one day the rebel nation
// has to be linked to its owner, province and war alike, and three more days must not add a second
// one.
TEST_F(RebellionSessionTest, AnUnhappyProvinceRisesAsARebelNationAtWarWithItsOwner)
{
    Prepare();
    // Counted before the day, so that the comparison below shows the one new notice whatever the
    // new game had already posted.
    const size_t notices = session->GetNotifications()->GetNotifications(0).size();
    PlayDays(1);
    Game::Nation* rebel = owner->GetRebelNation();
    ASSERT_NE(nullptr, rebel) << "the nation's day tested it and the province rose";
    EXPECT_TRUE(rebel->IsRebel());
    EXPECT_TRUE(rebel->IsSpawned());
    EXPECT_EQ(owner, rebel->GetParentNation());
    EXPECT_EQ("Rebels of " + gametestsupport::Utf8(province->GetInfo()->displayName),
              gametestsupport::Utf8(rebel->get_name()));
    EXPECT_EQ(gametestsupport::Utf8(province->GetInfo()->key), gametestsupport::Utf8(rebel->GetDefinition()->key));
    ASSERT_EQ(1u, rebel->GetProvinces().size());
    EXPECT_EQ(province, rebel->GetProvinces()[0]);
    EXPECT_EQ(owner, province->GetOwner()) << "the war decides who holds the province";
    // At least 7, since the seven units of Prepare came on top of the nation's own stock.
    EXPECT_GE(owner->GetModuleHost()->GetMainState()->GetValue(), 7);
    // With one unit key the weight share is 1, and the curve gives 1, so the army equals the
    // owner's count: for an owner with 7 that is ceil(1 x 1 x 7) = 7.
    EXPECT_EQ(owner->GetModuleHost()->GetMainState()->GetValue(), rebel->GetModuleHost()->GetTotal(infantry))
        << "a curve of 1 arms the rebels like their owner";
    EXPECT_EQ(1u, registry->GetRebelNations().size()) << "one province per check, the other nations content";
    ASSERT_NE(nullptr, rebellions->GetRebelUnitEntries()) << "built at the manager's start";
    ASSERT_EQ(1, rebellions->GetRebelUnitEntries()->Count());
    EXPECT_EQ(1, (*rebellions->GetRebelUnitEntries())[0]->amount);

    Game::War* war = RebelWar();
    ASSERT_NE(nullptr, war);
    // The owner is the attacker and the rebels are the defender. Other tests rely on these roles
    // when they reach the rebels through GetDefender.
    EXPECT_EQ(owner, war->GetAttacker());
    EXPECT_EQ(rebel, war->GetDefender());
    ASSERT_NE(nullptr, war->GetLink());
    // The front exists as soon as the day is over, because the owner is a computer nation. For the
    // player's nation the link stays null until a confirmation, as later tests show.
    EXPECT_EQ(Game::FrontState::Mobilising, war->GetLink()->GetState()) << "a computer owner's war begins at once";
    EXPECT_EQ(notices + 1, session->GetNotifications()->GetNotifications(0).size()) << "announced, not a popup";

    // The province is as unhappy as before, so what holds back another rising in these days is the
    // rebellion already running.
    PlayDays(3);
    EXPECT_EQ(rebel, owner->GetRebelNation()) << "no second rebellion while one runs";
    EXPECT_EQ(1u, registry->GetRebelNations().size());
    EXPECT_EQ(Game::FrontState::Fighting, war->GetLink()->GetState())
        << "no province path joins the rebels to their owner: the sides meet at once";
}

// The order of the terms is the point here: the war manager lists cede before pay, the rebellion
// manager's keys name pay before cede, and the owner's side must follow the keys. The set-up
// happens before the day because the terms are handed over when the front is made.
TEST_F(RebellionSessionTest, TheRebelFrontTouchesHandsTheOwnerItsTermsAndCommitsTheRebelArmy)
{
    Prepare();
    Game::WarManager* wars = session->GetWarManager();
    Game::PeaceTerm* cede = Game::PeaceTerm::New("cede", "term.cede", false);
    Game::PeaceTerm* pay = Game::PeaceTerm::New("pay", "term.pay", false);
    wars->peaceTerms->Add(cede);
    wars->peaceTerms->Add(pay);
    rebellions->rebelTermKeys->Add(StringNew("pay"));
    // A key no term answers to, placed between two good ones. It must be skipped without an empty
    // slot and without stopping the keys after it, so two terms come out of three keys.
    rebellions->rebelTermKeys->Add(StringNew("no.such.term"));
    rebellions->rebelTermKeys->Add(StringNew("cede"));
    PlayDays(1);
    Game::Nation* rebel = owner->GetRebelNation();
    Game::War* war = RebelWar();
    ASSERT_NE(nullptr, war);
    ASSERT_NE(nullptr, war->GetLink());
    EXPECT_TRUE(war->AreSidesAdjacent()) << "a rebellion is fought inside the owner's land";
    Game::FrontSide* ownerSide = war->GetLink()->GetSideOf(owner);
    Game::FrontSide* rebelSide = war->GetLink()->GetSideOf(rebel);
    ASSERT_NE(nullptr, ownerSide);
    ASSERT_NE(nullptr, rebelSide);
    ASSERT_EQ(2u, ownerSide->GetTerms().size()) << "an unknown key is no term";
    EXPECT_EQ(pay, ownerSide->GetTerms()[0]);
    EXPECT_EQ(cede, ownerSide->GetTerms()[1]);
    // Terms go to the owner's side alone; the rebels have none to offer.
    EXPECT_TRUE(rebelSide->GetTerms().empty());
    // Read from the rebel nation after its rising, then compared with the side's forces: the whole
    // army is committed to the front, with no part held back.
    const int32_t army = rebel->GetModuleHost()->GetTotal(infantry);
    ASSERT_GT(army, 0);
    ASSERT_NE(nullptr, rebelSide->GetForces()->FindEntry(infantry));
    EXPECT_EQ(army, rebelSide->GetForces()->FindEntry(infantry)->count) << "the army they rose with";
}

// The start of play announces the running wars (FrontOpened for each with a front); the alert monitor's
// next tick sets up the war source for the session's player and hands it the alert of the war whose
// side was reinforced.
TEST_F(RebellionSessionTest, TheStartOfPlayAnnouncesTheRunningWarsAndTheMonitorSetsUpTheWarSource)
{
    Prepare();
    PlayDays(1);
    Game::War* war = RebelWar();
    ASSERT_NE(nullptr, war);
    ASSERT_NE(nullptr, war->GetLink());
    // Set before play starts, because the tick below picks the wars to show from the sides' state.
    // Without it this war, which is not the player's, would be no reason for an alert.
    war->GetLink()->GetSideOf(owner->GetRebelNation())->SetReinforced(true);
    // A static local, since the listener has no captures. It is set to 0 in a statement of its own
    // because a static's initialiser runs once per process, not once per test run.
    static int32_t opened;
    opened = 0;
    // Subscribed after the rebellion's day, so the front opened then is not counted. What is
    // counted is what the start of play announces.
    session->GetWarManager()->FrontOpened.Add(nullptr, [](scriptrt::ManagedObject*, Game::War*) { ++opened; });
    LogCapture quiet;
    // The argument true starts play as for a loaded game, so the running war is carried into it
    // and announced again.
    session->StartPlay(true);
    EXPECT_EQ(nullptr, session->GetNotifications()->GetWarSource()) << "made by the monitor's tick";
    // The tick is what creates the source. Calling it by hand keeps the check of null before it
    // and the checks after it in a fixed order.
    session->GetNotifications()->GetSettings()->OnTick();
    Game::WarNotificationSource* source = session->GetNotifications()->GetWarSource();
    ASSERT_NE(nullptr, source);
    EXPECT_EQ(session->GetPlayerNation(), source->GetPlayer());
    // One announcement for each running war. The equality holds while all wars in the list have a
    // front, as the single rebellion here does.
    EXPECT_EQ(static_cast<int32_t>(session->GetWarManager()->GetWars().size()), opened);
    EXPECT_NE(nullptr, source->FindWarNotification(war)) << "not the player's war, but its rebels were reinforced";
}

// The owner's victory from the front to the end of the grace time. The rebel nation is held in a
// local variable, since the owner's link to it is cleared when the front closes.
TEST_F(RebellionSessionTest, CrushedRebelsLeavePlayAndGiveTheOwnerItsGraceDays)
{
    // Made before the session, so that it is listening from the first event on.
    gametestsupport::AnalyticsCapture analytics;
    Prepare();
    PlayDays(1);
    Game::Nation* rebel = owner->GetRebelNation();
    Game::War* war = RebelWar();
    ASSERT_NE(nullptr, war);
    Game::WarFront* front = war->GetLink();
    // Conclude names the winning side and Close then shuts the front. The tests settle a war with
    // this pair in this order, and their checks come after Close, when the war has left the list
    // and the rebels are gone.
    front->Conclude(front->GetSideOf(owner));
    front->Close();
    EXPECT_EQ(30, owner->GetRebellionCooldown());
    EXPECT_EQ(nullptr, owner->GetRebelNation());
    EXPECT_TRUE(rebel->IsRemoved());
    EXPECT_EQ(nullptr, RebelWar()) << "the war left the running list";
    EXPECT_EQ(owner, province->GetOwner());
    // One outcome event, titled by the kind of ending: "crushed" here, "won" or "won.elsewhere" in
    // the tests where the rebels win.
    ASSERT_EQ(1u, rebellions->GetOutcomeEvents().size());
    EXPECT_EQ("crushed", gametestsupport::Utf8(rebellions->GetOutcomeEvents()[0]->title));
    EXPECT_EQ(owner, rebellions->GetOutcomeEvents()[0]->nation);
    EXPECT_EQ(0u, analytics.CountNamed(Game::GameAnalytics::kReinforcedRebelsWonEvent))
        << "only reinforced rebels' win is the war outcome's event";

    // Grace: 30 days without a test, then the province may rise again.
    PlayDays(30);
    // The cooldown of 30 is used up by these 30 days. The check on day 31 is the first to test the
    // province again, and as nothing has calmed it since, it rises.
    EXPECT_EQ(nullptr, owner->GetRebelNation());
    PlayDays(1);
    EXPECT_NE(nullptr, owner->GetRebelNation());
}

// The rebels' victory where the owner has no lasting hold on the province. It follows the new
// nation's index, its ties to the former owner and the outcome event, and then plays on so that
// the new nation goes through its days.
TEST_F(RebellionSessionTest, RebelsWhoWinBreakTheirProvinceAwayAsANationOfItsOwn)
{
    Prepare();
    PlayDays(1);
    Game::War* war = RebelWar();
    ASSERT_NE(nullptr, war);
    const size_t nations = registry->GetNations().size();
    // Remembered to show that the freed nation uses up one index and no more. The rebel nation is
    // counted apart and does not take one from this sequence.
    const int32_t nextIndex = registry->GetNextNationIndex();
    registry->NationCreated.Add(nullptr, [](scriptrt::ManagedObject*, Game::Nation*) { ++s_Created; });
    // Reset after subscribing and right before the front is settled, so that just the nation made
    // by the settlement is counted.
    s_Created = 0;
    Game::WarFront* front = war->GetLink();
    front->Conclude(front->GetSideOf(war->GetDefender()));
    front->Close();

    ASSERT_EQ(nations + 1, registry->GetNations().size());
    EXPECT_EQ(1, s_Created);
    EXPECT_EQ(nextIndex + 1, registry->GetNextNationIndex());
    // New nations are appended, so the freed one is the last in the list.
    Game::Nation* freed = registry->GetNations().back();
    EXPECT_EQ(freed, province->GetOwner());
    EXPECT_EQ(freed->GetCapitalView(), province->GetView());
    EXPECT_EQ(owner, freed->GetFormerOwner());
    EXPECT_EQ(owner, freed->GetOriginNation());
    EXPECT_EQ(gametestsupport::Utf8(province->GetInfo()->displayName),
              gametestsupport::Utf8(freed->GetDefinition()->displayName))
        << "a province no scenario nation is named after keeps its own name";
    // -1 stands for a name made without a pattern. The test that names a province like a scenario
    // nation sees 0 or 1 here instead.
    EXPECT_EQ(-1, freed->GetDefinition()->namePatternIndex);
    // Claim and possession are separate: the definition still contains the province's key, while
    // the nation no longer finds the province among its own.
    EXPECT_TRUE(owner->GetDefinition()->Contains(province->GetInfo()->key)) << "the former owner keeps a claim";
    EXPECT_EQ(nullptr, owner->FindProvince(province->GetInfo()->key));
    EXPECT_EQ(30, owner->GetRebellionCooldown());
    EXPECT_EQ(nullptr, owner->GetRebelNation());
    EXPECT_EQ(nullptr, RebelWar());
    ASSERT_EQ(1u, rebellions->GetOutcomeEvents().size());
    const Game::ScenarioEventDefinition* outcome = rebellions->GetOutcomeEvents()[0];
    EXPECT_EQ("won.elsewhere", gametestsupport::Utf8(outcome->title)) << "the province is held by a third nation";
    EXPECT_EQ(freed, outcome->nation);
    // The order of the targets is fixed: first the former owner, then the nation that holds the
    // province now. When the province stays with its owner there is a single target.
    ASSERT_EQ(2, outcome->targets->Count());
    EXPECT_EQ(owner, (*outcome->targets)[0]->nation);
    EXPECT_EQ(freed, (*outcome->targets)[1]->nation);
    PlayDays(2); // the new nation plays its days
}

// Tests the two halves of the decision apart: first the comparison of a given draw with its limit,
// then the threshold that lets a province draw at all.
TEST_F(RebellionSessionTest, TheDrawRisesAtMostAtUnhappinessTimesTheFactor)
{
    Prepare();
    // A small factor brings the limits close to the draws: 1.0 x 0.1 gives 0.1, and 0.5 x 0.1
    // gives 0.05.
    rebellions->unhappinessFactor = 0.1f;
    struct Case
    {
        float unhappiness;
        float draw;
        bool rises;
    };
    // The limit itself still rises: a draw of 0.1 at full unhappiness does, 0.11 does not. At half
    // unhappiness 0.05 does and 0.06 does not.
    for (const Case& c : {Case{1.0f, 0.1f, true}, Case{1.0f, 0.11f, false}, Case{0.5f, 0.0f, true},
                          Case{0.5f, 0.05f, true}, Case{0.5f, 0.06f, false}})
        EXPECT_EQ(c.rises, rebellions->IsRebellionDraw(c.unhappiness, c.draw)) << c.unhappiness << " / " << c.draw;

    // Below the threshold a province takes no part; exactly at it, it draws.
    rebellions->unhappinessFactor = 1.0f;
    // Just under the threshold the call returns false whatever the generator would give, so no
    // seed is needed yet.
    province->SetUnhappiness(0.49f);
    EXPECT_FALSE(rebellions->TryStartRebellion(owner, province));
    province->SetUnhappiness(0.5f);
    // From here the result depends on random draws; the fixed seed makes them the same in each
    // run.
    gametestsupport::SeedEngineRandom(3);
    bool rose = false;
    // With a factor of 1 and unhappiness 0.5 an attempt succeeds about half the time, hence
    // several tries. The loop stops at the first rising, as a running rebellion keeps a second
    // from starting.
    for (int32_t attempt = 0; attempt < 20 && !rose; ++attempt)
        rose = rebellions->TryStartRebellion(owner, province);
    EXPECT_TRUE(rose);
}

// Follows the army formula, curve x weight share x owner's forces, rounded up for each unit type.
// The owner is stripped to a known stock first, because its starting units would change the sums.
TEST_F(RebellionSessionTest, TheRebelArmyIsTheOwnersForcesSharedByWeightAndRoundedUp)
{
    Prepare();
    Game::UnitType* armour = (*units)[1];
    // The owner's forces: ten infantry, whatever it started with.
    for (int32_t i = 0; i < units->Count(); ++i)
        if (Game::StockRecord* record = owner->GetModuleHost()->FindItem((*units)[i]))
            owner->GetModuleHost()->RemoveFromRecord(*record, record->total);
    // The loop above has emptied every stock record it found, so these ten are the owner's whole
    // force.
    owner->GetModuleHost()->AddStock(infantry, 10, true);
    // Flat at 0.5, so the army is half-sized at whatever point the curve is read.
    rebellions->rebelsCurve = VantoEngine::AnimationCurve::Linear(0.0f, 0.5f, 1.0f, 0.5f);
    // Keys and weights are two lists matched by position, and both are replaced here so that no
    // default entry is left to shift the pairs.
    rebellions->rebelUnitKeys = scriptrt::List<scriptrt::String*>::New();
    rebellions->rebelUnitKeys->Add(infantry->key);
    // An unknown key with weight 0 in the middle: it is passed over, yet it keeps its position, so
    // that armour is paired with 3 and not with 0. The weight total is 1 + 0 + 3 = 4.
    rebellions->rebelUnitKeys->Add(StringNew("no.such.unit"));
    rebellions->rebelUnitKeys->Add(armour->key);
    rebellions->rebelUnitWeights = scriptrt::List<int32_t>::New();
    for (int32_t weight : {1, 0, 3})
        rebellions->rebelUnitWeights->Add(weight);
    PlayDays(1);
    Game::Nation* rebel = owner->GetRebelNation();
    ASSERT_NE(nullptr, rebel);
    // Still ten after the rising: the rebels' units are made for them and not taken out of the
    // owner's stock.
    ASSERT_EQ(10, owner->GetModuleHost()->GetMainState()->GetValue());
    // 0.5 x 1/4 x 10 = 1.25, rounded up to 2.
    EXPECT_EQ(2, rebel->GetModuleHost()->GetTotal(infantry)) << "ceil(0.5 x 1/4 x 10)";
    // 3.75 rounded up to 4, though the owner has no armour at all: the weights choose the types
    // and the owner's total sets the size. With both types rounded up, the army is 6 and not 5.
    EXPECT_EQ(4, rebel->GetModuleHost()->GetTotal(armour)) << "ceil(0.5 x 3/4 x 10)";
}

// Three unreadable tables: too many weights, too few, and a key given twice. Each must leave a
// message in the log and an army of 0, and the first, which goes through a whole day, must not
// stop the rebellion or its war.
TEST_F(RebellionSessionTest, AWeightTableThatCannotBeReadGivesTheRebelsNoArmyButTheyStillRise)
{
    Prepare();
    rebellions->rebelUnitWeights->Add(2); // two weights for one key
    {
        LogCapture log;
        m_Driver->AdvanceDay();
        EXPECT_TRUE(RebellionLogHas(log, "differ in number"));
    }
    Game::Nation* rebel = owner->GetRebelNation();
    ASSERT_NE(nullptr, rebel);
    EXPECT_EQ(0, rebel->GetModuleHost()->GetTotal(infantry));
    EXPECT_NE(nullptr, RebelWar()) << "the rebellion runs without its army";

    struct Case
    {
        std::vector<int32_t> weights;
        bool repeatKind;
        const char* message;
    };
    // In the first case one key stands against no weight. In the second both lists have two
    // entries, so the count check passes and the repeated key is what is reported.
    for (const Case& c : {Case{{}, false, "differ in number"}, Case{{1, 1}, true, "is listed twice"}})
    {
        rebellions->rebelUnitKeys = scriptrt::List<scriptrt::String*>::New();
        rebellions->rebelUnitKeys->Add(infantry->key);
        if (c.repeatKind)
            rebellions->rebelUnitKeys->Add(infantry->key);
        rebellions->rebelUnitWeights = scriptrt::List<int32_t>::New();
        for (int32_t weight : c.weights)
            rebellions->rebelUnitWeights->Add(weight);
        // A rebel nation made straight in the registry, without a province or a war: just a target
        // to equip. Each case has its own, so that units from one could not show up in the next.
        Game::Nation* other = registry->AddRebelNation(StringNew(c.message));
        LogCapture log;
        rebellions->EquipRebels(other, owner);
        EXPECT_TRUE(RebellionLogHas(log, c.message)) << c.message;
        EXPECT_EQ(0, other->GetModuleHost()->GetTotal(infantry)) << c.message;
    }
}

// Each share divides by the weight total: a total of 0 or below arms nobody (negative weights alone
// would otherwise make a positive share); an owner without provinces sizes the army at the curve's 0.
TEST_F(RebellionSessionTest, TheRebelArmyNeedsAPositiveWeightTotalAndAnEmptyOwnerIsAtTheCurvesZero)
{
    Prepare();
    // Gives 0.25 at 0 and 1 at 1, so the army size tells where the curve was read.
    rebellions->rebelsCurve = VantoEngine::AnimationCurve::Linear(0.0f, 0.25f, 1.0f, 1.0f);
    struct Case
    {
        std::vector<int32_t> weights;
        bool withProvinces;
        int32_t army;
    };
    // Plays the owner here. A rebel nation fresh from the registry has no provinces, which is the
    // state this test needs, and it is given ten units to share out.
    Game::Nation* empty = registry->AddRebelNation(StringNew("empty.owner"));
    empty->GetModuleHost()->AddStock(infantry, 10, true);
    ASSERT_TRUE(empty->GetProvinces().empty());
    // A weight of -2 would give the share -2 / -2 = 1 and so an army, if the total were not tested
    // first; a total of 0 could not be divided by. With weight 2 the share is 1 and ceil(0.25 x 1
    // x 10) = 3.
    for (const Case& c : {Case{{-2}, false, 0}, Case{{0}, false, 0}, Case{{2}, false, 3}})
    {
        rebellions->rebelUnitKeys = scriptrt::List<scriptrt::String*>::New();
        rebellions->rebelUnitWeights = scriptrt::List<int32_t>::New();
        for (int32_t weight : c.weights)
        {
            rebellions->rebelUnitKeys->Add(infantry->key);
            rebellions->rebelUnitWeights->Add(weight);
        }
        // A fresh nation for each case, because EquipRebels adds to a stock and the counts must
        // not run together.
        Game::Nation* rebel = registry->AddRebelNation(StringNew("armed"));
        rebellions->EquipRebels(rebel, empty);
        EXPECT_EQ(c.army, rebel->GetModuleHost()->GetTotal(infantry))
            << "weight " << c.weights[0] << ": ceil(curve(0) 0.25 x 10) when the total is positive";
    }
}

// Calls the nations' checks directly instead of playing a day, so that the waiting state can be
// seen before a day answers it.
TEST_F(RebellionSessionTest, ThePlayersRebellionWaitsForItsConfirmationAndItsBlocPartnerDoesNotRise)
{
    Prepare();
    Game::Nation* player = session->GetPlayerNation();
    Game::Nation* partner = registry->GetNationByIndex(0);
    ASSERT_EQ(player->GetBloc(), partner->GetBloc());
    Game::Province* playerProvince = player->GetProvinces().back();
    Game::Province* partnerProvince = partner->GetProvinces().back();
    // The prepared province is calmed, so that the player's rebellion is the one under test.
    province->SetUnhappiness(0.0f);
    playerProvince->SetUnhappiness(1.0f);
    const size_t notices = session->GetNotifications()->GetNotifications(0).size();
    rebellions->CheckNation(player);
    Game::Nation* rebel = player->GetRebelNation();
    ASSERT_NE(nullptr, rebel);
    // RebelWar searches by owner, so from here on it finds the player's war.
    owner = player;
    Game::War* war = RebelWar();
    ASSERT_NE(nullptr, war);
    EXPECT_TRUE(war->IsPlayerInvolved());
    EXPECT_EQ(nullptr, war->GetLink()) << "the front waits for the confirmation";
    EXPECT_EQ(notices, session->GetNotifications()->GetNotifications(0).size()) << "the player is not notified";
    // The day is passed as tomorrow's: a confirmation waits past the day it was asked on and is
    // answered for a later one. The call then makes the front and starts it.
    rebellions->AnswerWaitingConfirmations(session->GetClock()->GetDay() + 1);
    ASSERT_NE(nullptr, war->GetLink());
    EXPECT_EQ(Game::FrontState::Mobilising, war->GetLink()->GetState());

    // The partner's province is as unhappy as it can be, so if it stays quiet the reason is the
    // rebellion running in its bloc.
    partnerProvince->SetUnhappiness(1.0f);
    rebellions->CheckNation(partner);
    EXPECT_EQ(nullptr, partner->GetRebelNation()) << "no new rebellion in a bloc while one runs";
}

// Rebels who win with their side's action enabled get the event built from the reinforced
// template. The test checks how action amounts are replaced by rules, and that the work is done on
// copies.
TEST_F(RebellionSessionTest, TheReinforcedOutcomeSizesItsActionsFromTheOwnersEconomy)
{
    gametestsupport::AnalyticsCapture analytics;
    Prepare();
    Game::RebellionEventTemplate* eventTemplate = Game::RebellionEventTemplate::New();
    // {0} is filled with the owner's display name, as the title check at the end shows.
    eventTemplate->titleKey = StringNew("{0} held");
    eventTemplate->descriptionKey = StringNew("reinforced");
    // One action for each way through the rules: kind 3 matches two of them, kind 5 matches one,
    // and kind 7 matches none.
    for (auto [kind, name] : {std::pair{3, "Value"}, std::pair{5, ""}, std::pair{7, "Other"}})
    {
        Game::NationActionDefinition* action = Game::NationActionDefinition::New();
        action->kind = kind;
        action->name = StringNew(name);
        // A mark no rule produces: where 99 is still found afterwards, the amount was left alone.
        action->amount = 99.0f;
        eventTemplate->actions->Add(action);
    }
    rebellions->reinforcedRebelsWonTemplate = eventTemplate;
    // Rules match on kind and name together and are tried in list order. The third repeats the
    // first one's pair with another flag and factor, and it must never be reached.
    rebellions->actionRules->rules->Add(Game::RebellionActionRule::New(3, "Value", false, 2.0f));
    rebellions->actionRules->rules->Add(Game::RebellionActionRule::New(5, "", true, 4.0f));
    rebellions->actionRules->rules->Add(Game::RebellionActionRule::New(3, "Value", true, 1.0f));
    PlayDays(1);
    Game::War* war = RebelWar();
    ASSERT_NE(nullptr, war);
    Game::WarFront* front = war->GetLink();
    Game::FrontSide* rebels = front->GetSideOf(war->GetDefender());
    // The switch that makes this a reinforced win. It is set before Conclude, since the outcome is
    // chosen while the front is being settled.
    rebels->SetActionEnabled(true);
    front->Conclude(rebels);
    front->Close();
    EXPECT_EQ(nullptr, RebelWar()) << "the closed front ends the war";
    EXPECT_EQ(1u, analytics.CountNamed(Game::GameAnalytics::kReinforcedRebelsWonEvent));
    ASSERT_EQ(1u, rebellions->GetOutcomeEvents().size());
    const Game::ScenarioEventDefinition* outcome = rebellions->GetOutcomeEvents()[0];
    const float economy = static_cast<float>(Game::Nation::GetEconomicValue(owner->GetStateSet()->GetEconomyModule()));
    scriptrt::List<Game::NationActionDefinition*>& actions = *outcome->GetStage(0)->actions;
    // The owner's economic value times the first rule's factor of 2. Had the last rule been used,
    // the amount would differ from this.
    EXPECT_FLOAT_EQ(economy * 2.0f, actions[0]->amount) << "the first matching rule applies";
    // The rule for kind 5 carries the other flag, and here the amount comes out as 0 and not as
    // the economy times 4.
    EXPECT_FLOAT_EQ(0.0f, actions[1]->amount);
    EXPECT_FLOAT_EQ(99.0f, actions[2]->amount) << "no rule for it";
    EXPECT_FLOAT_EQ(99.0f, (*eventTemplate->actions)[0]->amount) << "the template keeps its own actions";
    EXPECT_EQ(gametestsupport::Utf8(owner->GetDefinition()->displayName) + " held",
              gametestsupport::Utf8(outcome->title));
    // Unlike the plain outcomes, which name the owner or the freed nation, this event is addressed
    // to the player's nation.
    EXPECT_EQ(session->GetPlayerNation(), outcome->nation);
}

// Differs from the crushed case in one step, the enabled action on the rebels' side. That alone
// takes away the outcome event and the grace days, while the war and the rebel nation still go.
TEST_F(RebellionSessionTest, RebelsBeatenWithTheirActionEnabledAreNotCrushed)
{
    Prepare();
    PlayDays(1);
    Game::War* war = RebelWar();
    ASSERT_NE(nullptr, war);
    // Read before the settlement, so that the check is for an unchanged value and does not depend
    // on what the cooldown happens to be.
    const int32_t cooldown = owner->GetRebellionCooldown();
    Game::WarFront* front = war->GetLink();
    front->GetSideOf(war->GetDefender())->SetActionEnabled(true);
    front->Conclude(front->GetSideOf(owner));
    front->Close();
    EXPECT_TRUE(rebellions->GetOutcomeEvents().empty()) << "the player answers the rebels' action instead";
    EXPECT_EQ(cooldown, owner->GetRebellionCooldown()) << "no grace days";
    EXPECT_EQ(nullptr, RebelWar());
    EXPECT_EQ(nullptr, owner->GetRebelNation());
}

// What the war screens were asked while a rebellion test ran; the guard takes the hooks down again.
struct RebelScreenLog
{
    // The six lists run in parallel: index i in each belongs to the same call. RebelScreenRecord
    // is what fills them and adds one entry to all of them every time.
    std::vector<std::string> calls;
    std::vector<std::string> titles;
    std::vector<std::string> texts;
    std::vector<int32_t> styles;
    std::vector<int32_t> flags;
    // The front or the start context the call was about, kept as a bare address for comparison;
    // null for calls that concern neither.
    std::vector<const void*> objects;
    // Both an input and a result: a test sets it to pretend the front screen is up, the
    // isFrontScreenShown hook reports it, and closeFrontScreen clears it.
    bool frontScreenShown = false;
    // The context from the latest confirmation popup. A test presses the button by calling Confirm
    // on it, at a moment of its choosing.
    Game::RebellionStartContext* context = nullptr;
};

// The hooks are lambdas without captures and find their log through this pointer. It is set while
// a RebelScreens object lives and null otherwise, so there can be one such guard at a time.
RebelScreenLog* s_RebelScreens = nullptr;

// Writes one call into all six lists, and so keeps their indices aligned. Null strings are stored
// as empty ones for the same reason: leaving an entry out would shift those after it.
void RebelScreenRecord(const char* call, const void* object, scriptrt::String* title, scriptrt::String* text,
                       int32_t style, int32_t flag)
{
    s_RebelScreens->calls.emplace_back(call);
    s_RebelScreens->objects.push_back(object);
    s_RebelScreens->titles.push_back(title != nullptr ? gametestsupport::Utf8(title) : std::string());
    s_RebelScreens->texts.push_back(text != nullptr ? gametestsupport::Utf8(text) : std::string());
    s_RebelScreens->styles.push_back(style);
    s_RebelScreens->flags.push_back(flag);
}

class RebelScreens
{
public:
    RebelScreens()
    {
        // Set before the hooks are installed, since each of them writes through this pointer.
        s_RebelScreens = &log;
        Game::WarScreens& s = Game::WarManager::Screens;
        // Starts from no hooks at all. Those not set below stay empty, among them
        // showDeclaredOnPlayer, which one test depends on.
        s = {};
        s.showMessage = [](scriptrt::String* title, scriptrt::String* text, int32_t style, int32_t flag)
        { RebelScreenRecord("showMessage", nullptr, title, text, style, flag); };
        s.showFrontMessage =
            [](Game::WarFront* front, scriptrt::String* title, scriptrt::String* text, int32_t style, int32_t flag)
        { RebelScreenRecord("showFrontMessage", front, title, text, style, flag); };
        s.isFrontScreenShown = [] { return s_RebelScreens->frontScreenShown; };
        // Records the call and then takes the screen down in the log, so that a later question
        // whether it is shown gets the answer no.
        s.closeFrontScreen = []
        {
            RebelScreenRecord("closeFrontScreen", nullptr, nullptr, nullptr, 0, 0);
            s_RebelScreens->frontScreenShown = false;
        };
        // Does not answer: the context is put aside and the war waits, just as it does while a
        // real popup is open.
        s.showRebellionConfirmation =
            [](Game::RebellionStartContext* context, scriptrt::String* title, scriptrt::String* text, int32_t style)
        {
            RebelScreenRecord("showRebellionConfirmation", context, title, text, style, 0);
            s_RebelScreens->context = context;
        };
    }
    // Removes the hooks before the pointer, so that at no time is a hook left that would write
    // through null. It clears the whole set, including hooks a test put in place of these.
    ~RebelScreens()
    {
        Game::WarManager::Screens = {};
        s_RebelScreens = nullptr;
    }
    // No copies: the pointer refers to the log of the first object, and a copy going out of scope
    // would take the hooks away from under it.
    RebelScreens(const RebelScreens&) = delete;
    RebelScreens& operator=(const RebelScreens&) = delete;

    // How many times a call was made, by the name RebelScreenRecord was given.
    int32_t Calls(const char* call) const
    {
        return static_cast<int32_t>(std::count(log.calls.begin(), log.calls.end(), call));
    }
    // Position of the first such call, or the size of the list when there was none. So
    // "closeFrontScreen before the popup" also fails if the screen was not closed at all, because
    // the size is above every index.
    size_t IndexOf(const char* call) const
    {
        return static_cast<size_t>(std::find(log.calls.begin(), log.calls.end(), call) - log.calls.begin());
    }

    // Public, so that tests can both prepare it (the front screen being up) and read what was
    // recorded.
    RebelScreenLog log;
};

// Counter for the WarEnded listeners, which have no captures. Each test that uses it sets it to 0
// before subscribing.
int32_t s_RebelWarsEnded = 0;

// Rebels beaten while their side's action is enabled are not crushed: the front screen closes, the
// popup (its callback bound to the front) tells of it, and the front's close ends the war once.
TEST_F(RebellionSessionTest, ArmedRebelsBeatenGetTheirPopupAndTheWarEndsOnce)
{
    Prepare();
    PlayDays(1);
    Game::War* war = RebelWar();
    ASSERT_NE(nullptr, war);
    Game::Nation* rebel = war->GetDefender();
    Game::WarFront* front = war->GetLink();
    front->GetSideOf(rebel)->SetActionEnabled(true);
    s_RebelWarsEnded = 0;
    session->GetWarManager()->WarEnded.Add(nullptr, [](scriptrt::ManagedObject*, Game::War*) { ++s_RebelWarsEnded; });
    RebelScreens screens;
    // With no screen up there would be nothing to close, and the order of closing and popup could
    // not be checked.
    screens.log.frontScreenShown = true;
    front->Conclude(front->GetSideOf(owner));
    front->Close();
    // A fatal check, because the index taken next is valid only when the call was made.
    ASSERT_EQ(1, screens.Calls("showFrontMessage"));
    const size_t at = screens.IndexOf("showFrontMessage");
    EXPECT_EQ(front, screens.log.objects[at]);
    EXPECT_LT(screens.IndexOf("closeFrontScreen"), at) << "the screen closes before the popup";
    EXPECT_EQ(Game::Keys::kWarArmedRebelsBeatenTitleKey, screens.log.titles[at]);
    EXPECT_EQ(Game::Keys::kWarArmedRebelsBeatenTextKey, screens.log.texts[at]);
    EXPECT_EQ(Game::WarFront::kArmedRebelsBeatenPopupStyle, screens.log.styles[at]);
    EXPECT_EQ(Game::WarFront::kPopupFlag, screens.log.flags[at]);
    // Conclude with its popup and the Close after it both lead towards the war's end; one
    // announcement shows that they do not each end it.
    EXPECT_EQ(1, s_RebelWarsEnded);
    EXPECT_EQ(nullptr, RebelWar());
    EXPECT_EQ(nullptr, owner->GetRebelNation());
    EXPECT_TRUE(rebellions->GetOutcomeEvents().empty()) << "not crushed";
}

// A popup that answers inside its own call by ending the war and closing the front leaves one end.
TEST_F(RebellionSessionTest, AnArmedRebelsPopupThatEndsTheWarInsideItsCallLeavesOneEnd)
{
    Prepare();
    PlayDays(1);
    Game::War* war = RebelWar();
    ASSERT_NE(nullptr, war);
    Game::WarFront* front = war->GetLink();
    front->GetSideOf(war->GetDefender())->SetActionEnabled(true);
    s_RebelWarsEnded = 0;
    session->GetWarManager()->WarEnded.Add(nullptr, [](scriptrt::ManagedObject*, Game::War*) { ++s_RebelWarsEnded; });
    RebelScreens screens;
    // Replaces the recording hook for this test. The guard above still clears it at the end, as
    // its destructor empties the whole set.
    Game::WarManager::Screens.showFrontMessage =
        [](Game::WarFront* shown, scriptrt::String*, scriptrt::String*, int32_t, int32_t)
    {
        // The popup's answer runs inside the settlement: it ends the war and closes the front
        // while the call that opened the popup has not returned. The Close further down then meets
        // a front already closed and has to do nothing.
        shown->GetWar()->GetManager()->EndWar(shown->GetWar());
        shown->Close();
    };
    front->Conclude(front->GetSideOf(owner));
    front->Close();
    EXPECT_EQ(1, s_RebelWarsEnded);
    EXPECT_EQ(Game::FrontState::Closed, front->GetState());
    EXPECT_EQ(nullptr, RebelWar());
    EXPECT_EQ(nullptr, owner->GetRebelNation());
}

// The player's use of the rebels' action from its war panel: the success or failure message, popup
// style 0 and flag 1, the player paying and the rebels getting the units.
TEST_F(RebellionSessionTest, ThePlayersUseOfTheRebelsActionShowsItsOutcome)
{
    Prepare();
    // The template is filled in before the rebellion's day, because the side works with an action
    // of its own made from it. Changes to the template after that would not reach the running
    // front.
    Game::SideAction* actionTemplate = session->GetWarManager()->actionTemplate;
    ASSERT_NE(nullptr, actionTemplate);
    actionTemplate->successTitleKey = StringNew("action.won.title");
    actionTemplate->successTextKey = StringNew("action.won.text");
    actionTemplate->failureTitleKey = StringNew("action.lost.title");
    actionTemplate->failureTextKey = StringNew("action.lost.text");
    auto* reward = static_cast<Game::ActionReward*>(scriptrt::ObjectNew(Game::ActionReward::StaticClass()));
    reward->key = infantry->key;
    // The full fraction, so the units gained equal the reward base and the check below needs no
    // rounding.
    reward->fraction = 1.0f;
    actionTemplate->rewards->Add(reward);
    // A number of its own, so that a cooldown of 9 can only have come from this setting.
    actionTemplate->cooldownReset = 9;
    PlayDays(1);
    Game::War* war = RebelWar();
    ASSERT_NE(nullptr, war);
    Game::Nation* rebel = war->GetDefender();
    Game::FrontSide* rebels = war->GetLink()->GetSideOf(rebel);
    Game::Nation* player = session->GetPlayerNation();
    ASSERT_NE(nullptr, player);
    // The player stands on neither side. The rebels' action is thus something it pays for from
    // outside the war.
    ASSERT_EQ(nullptr, war->GetLink()->GetSideOf(player)) << "the player helps rebels it does not fight beside";
    Game::IntValueModule* primary = Game::IntValueModule::Of(player->GetPrimaryModule());
    // Far more than the action costs, so that no use below is refused for want of means.
    primary->SetValue(1000000);
    RebelScreens screens;

    // With the action still disabled the call returns without a message, unlike a use that is
    // refused later, which shows the failure popup.
    rebels->TryAction();
    EXPECT_EQ(0, screens.Calls("showMessage")) << "no action enabled, no use";

    rebels->SetActionEnabled(true);
    Game::SideAction* action = rebels->GetAction();
    // Sizes the reward and costs from 10 units, so that the sums below do not depend on the
    // owner's army that day.
    action->Rescale(10);
    // A chance of 1 makes the roll sure to succeed, as -1 further down makes it sure to fail.
    // Neither needs a seeded generator.
    action->chance = 1.0f;
    const int32_t units = rebel->GetModuleHost()->GetTotal(infantry);
    const int32_t paid = primary->GetValue();
    rebels->TryAction();
    ASSERT_EQ(1, screens.Calls("showMessage"));
    EXPECT_EQ("action.won.title", screens.log.titles.back());
    EXPECT_EQ("action.won.text", screens.log.texts.back());
    EXPECT_EQ(Game::WarFront::kActionPopupStyle, screens.log.styles.back());
    EXPECT_EQ(Game::WarFront::kPopupFlag, screens.log.flags.back());
    EXPECT_EQ(9, action->GetCooldown());
    EXPECT_EQ(paid - action->GetCost1(), primary->GetValue()) << "the player pays";
    EXPECT_EQ(units + action->GetRewardBase(), rebel->GetModuleHost()->GetTotal(infantry)) << "the rebels gain";

    // Refused because the cooldown is at 9. It shows the failure message but costs no roll and
    // gives no units.
    rebels->TryAction(); // cooling down
    // Cleared so that the next use gets as far as the roll; otherwise it would be refused like the
    // one before, with the same message, and the lost roll would go untested.
    action->SetCooldown(0);
    action->chance = -1.0f;
    rebels->TryAction(); // the roll lost
    // One success, one refusal while cooling down and one lost roll make three. Entries 1 and 2
    // must be the failure texts.
    ASSERT_EQ(3, screens.Calls("showMessage"));
    for (size_t i = 1; i < 3; ++i)
    {
        EXPECT_EQ("action.lost.title", screens.log.titles[i]) << i;
        EXPECT_EQ("action.lost.text", screens.log.texts[i]) << i;
    }
    EXPECT_EQ(9, action->GetCooldown()) << "a lost roll cools down too";
    // The same sum as after the success: neither failed use gave the rebels anything.
    EXPECT_EQ(units + action->GetRewardBase(), rebel->GetModuleHost()->GetTotal(infantry));
}

// A front screen left up after its front closed: the use is refused with its popup, and the player
// pays nothing for units that no front would take.
TEST_F(RebellionSessionTest, TheRebelsActionOnAClosedFrontCostsNothing)
{
    Prepare();
    Game::SideAction* actionTemplate = session->GetWarManager()->actionTemplate;
    ASSERT_NE(nullptr, actionTemplate);
    auto* reward = static_cast<Game::ActionReward*>(scriptrt::ObjectNew(Game::ActionReward::StaticClass()));
    reward->key = infantry->key;
    reward->fraction = 1.0f;
    actionTemplate->rewards->Add(reward);
    // A sure roll, so that if the use got that far it would succeed and be paid for. What stops it
    // must be the closed front.
    actionTemplate->chance = 1.0f;
    PlayDays(1);
    Game::War* war = RebelWar();
    ASSERT_NE(nullptr, war);
    Game::WarFront* front = war->GetLink();
    Game::FrontSide* rebels = front->GetSideOf(war->GetDefender());
    rebels->SetActionEnabled(true);
    rebels->GetAction()->Rescale(10);
    Game::Nation* player = session->GetPlayerNation();
    Game::IntValueModule* primary = Game::IntValueModule::Of(player->GetPrimaryModule());
    primary->SetValue(1000000);
    // Closed without Conclude: there is no winner, and what matters is that a side of a closed
    // front can still be asked to act.
    front->Close();
    ASSERT_EQ(Game::FrontState::Closed, front->GetState());
    RebelScreens screens;
    rebels->TryAction();
    EXPECT_EQ(1000000, primary->GetValue()) << "nothing paid";
    // The refusal comes before the cooldown is started, unlike a lost roll, which starts it.
    EXPECT_EQ(0, rebels->GetAction()->GetCooldown()) << "no use started";
    EXPECT_EQ(0, rebels->GetForces()->total) << "no units committed to the closed front";
    EXPECT_EQ(1, screens.Calls("showMessage")) << "the refusal is the failure popup";
}

// The player's own rebellion waits for the popup's confirmation; only that makes and starts the front.
TEST_F(RebellionSessionTest, ThePlayersRebellionStartsOnlyOnConfirmation)
{
    Prepare();
    Game::WarManager* wars = session->GetWarManager();
    Game::PeaceTerm* pay = Game::PeaceTerm::New("pay", "term.pay", false);
    wars->peaceTerms->Add(pay);
    rebellions->rebelTermKeys->Add(StringNew("pay"));
    // Turns the prepared computer nation into the player's. This has to come before
    // StartRebellion, which decides between a front at once and a popup by who the owner is.
    session->SetPlayerNation(owner);
    RebelScreens screens;
    // Starts the rebellion without threshold or draw, so that the test does not depend on chance.
    rebellions->StartRebellion(owner, province);
    Game::War* war = RebelWar();
    ASSERT_NE(nullptr, war);
    ASSERT_EQ(1, screens.Calls("showRebellionConfirmation"));
    Game::RebellionStartContext* context = screens.log.context;
    EXPECT_EQ(war, context->GetWar());
    EXPECT_EQ(nullptr, war->GetLink()) << "the front waits for the answer";
    // The popup's text has the province's name filled in. On a failure the whole text is printed.
    EXPECT_NE(std::string::npos, screens.log.texts[0].find(gametestsupport::Utf8(province->GetInfo()->displayName)))
        << screens.log.texts[0];

    // The front is made and started in one go, so it is found mobilising right after the call, and
    // its owner's side has been given the terms at the same time.
    context->Confirm();
    Game::WarFront* front = war->GetLink();
    ASSERT_NE(nullptr, front);
    EXPECT_EQ(Game::FrontState::Mobilising, front->GetState());
    Game::FrontSide* ownerSide = front->GetSideOf(owner);
    ASSERT_NE(nullptr, ownerSide);
    ASSERT_EQ(1u, ownerSide->GetTerms().size());
    EXPECT_EQ(pay, ownerSide->GetTerms()[0]);
    // The context stays usable after its answer. A second call must find the front already there
    // and leave it, along with its single term, as it is.
    context->Confirm();
    EXPECT_EQ(front, war->GetLink()) << "a second press makes no second front";
    EXPECT_EQ(1u, ownerSide->GetTerms().size());
}

// The war ended while its confirmation was up: the late answer makes no front.
TEST_F(RebellionSessionTest, AConfirmationAfterItsWarEndedMakesNoFront)
{
    Prepare();
    session->SetPlayerNation(owner);
    RebelScreens screens;
    rebellions->StartRebellion(owner, province);
    Game::War* war = RebelWar();
    ASSERT_NE(nullptr, war);
    ASSERT_NE(nullptr, screens.log.context);
    // The war is finished and then taken off the manager's list, while the context still points to
    // it. The late Confirm has to notice that this war is over.
    war->Finish(false, true);
    session->GetWarManager()->EndWar(war);
    ASSERT_EQ(nullptr, RebelWar());
    screens.log.context->Confirm();
    EXPECT_EQ(nullptr, war->GetLink());
}

// A save taken while the confirmation is up holds a rebel war without its front; the loaded game
// neither shows the popup again nor leaves that war standing still.
TEST_F(RebellionSessionTest, ASaveTakenWhileTheConfirmationIsUpLoadsAFightingRebellion)
{
    Prepare();
    session->SetPlayerNation(owner);
    RebelScreens screens;
    rebellions->StartRebellion(owner, province);
    ASSERT_NE(nullptr, RebelWar());
    // The state to be saved: a war in the list without a front. If the front were already there,
    // the load would have nothing to make good.
    ASSERT_EQ(nullptr, RebelWar()->GetLink());
    const std::vector<uint8_t> saved = SessionTestSave(*session);
    {
        LogCapture quiet;
        ASSERT_EQ("", SessionTestLoad(*session, saved));
    }
    // The load has replaced the world's objects, and RebelWar reads owner, so these are fetched
    // again before it is called.
    registry = session->GetWorldRegistry();
    owner = registry->GetNationByIndex(2);
    rebellions = session->GetRebellions();
    Game::War* loaded = RebelWar();
    ASSERT_NE(nullptr, loaded);
    ASSERT_NE(nullptr, loaded->GetLink()) << "the rebellion goes on as confirmed";
    EXPECT_EQ(Game::FrontState::Mobilising, loaded->GetLink()->GetState());
    // The owner's link and the war's defender are restored separately and must lead to the same
    // rebel nation.
    EXPECT_EQ(owner->GetRebelNation(), loaded->GetDefender());
}

// The popup of the game played before the load is answered after it: the old war gets no front, and
// the loaded rebellion keeps its one.
TEST_F(RebellionSessionTest, AConfirmationOfTheGameBeforeALoadMakesNoFront)
{
    Prepare();
    session->SetPlayerNation(owner);
    RebelScreens screens;
    rebellions->StartRebellion(owner, province);
    // Kept across the load on purpose, together with its context: these are the objects a popup
    // left open would still hold.
    Game::War* before = RebelWar();
    ASSERT_NE(nullptr, before);
    Game::RebellionStartContext* context = screens.log.context;
    ASSERT_NE(nullptr, context);
    const std::vector<uint8_t> saved = SessionTestSave(*session);
    {
        LogCapture quiet;
        ASSERT_EQ("", SessionTestLoad(*session, saved));
    }
    registry = session->GetWorldRegistry();
    owner = registry->GetNationByIndex(2);
    rebellions = session->GetRebellions();
    Game::War* loaded = RebelWar();
    ASSERT_NE(nullptr, loaded);
    ASSERT_NE(before, loaded);
    Game::WarFront* front = loaded->GetLink();
    ASSERT_NE(nullptr, front);
    // Taken before the stale answer, so that the final comparison covers the whole saved state and
    // not just the two fronts looked at.
    const std::vector<uint8_t> resaved = SessionTestSave(*session);
    context->Confirm();
    EXPECT_EQ(nullptr, before->GetLink());
    EXPECT_EQ(front, loaded->GetLink());
    // Equal bytes mean the late answer changed nothing that a save contains.
    EXPECT_EQ(resaved, SessionTestSave(*session));
}

// A save taken while the popup of a war declared on the player is up holds that war without its
// front; the loaded game opens the front as the popup's button would, instead of leaving the war
// standing still.
TEST_F(RebellionSessionTest, ASaveTakenWhileTheDeclaredOnPopupIsUpLoadsTheFront)
{
    Prepare();
    session->SetPlayerNation(owner);
    // Must be a nation other than the one just made the player's, as the assertions after it
    // confirm.
    Game::Nation* attacker = registry->GetNationByIndex(1);
    ASSERT_NE(nullptr, attacker);
    ASSERT_NE(owner, attacker);
    // Counts the popups for a listener without captures. It is reset in its own statement, because
    // the initialiser runs once per process.
    static int32_t asked = 0;
    asked = 0;
    // Just this one hook is set, and without the RebelScreens guard, so the test removes it by
    // hand after the load. Having a popup to show is what makes the war wait without a front.
    Game::WarManager::Screens.showDeclaredOnPlayer = [](Game::War*, scriptrt::String*, scriptrt::String*, int32_t)
    { ++asked; };
    Game::War* war = session->GetWarManager()->StartWar(attacker, owner, false, true);
    ASSERT_NE(nullptr, war);
    ASSERT_EQ(1, asked);
    ASSERT_EQ(nullptr, war->GetLink());
    const std::vector<uint8_t> saved = SessionTestSave(*session);
    {
        LogCapture quiet;
        ASSERT_EQ("", SessionTestLoad(*session, saved));
    }
    Game::WarManager::Screens = {};
    registry = session->GetWorldRegistry();
    owner = registry->GetNationByIndex(2);
    Game::War* loaded = session->GetWarManager()->FindWar(registry->GetNationByIndex(1), owner);
    ASSERT_NE(nullptr, loaded);
    ASSERT_NE(nullptr, loaded->GetLink()) << "the war has its front";
    // Created and not Mobilising: the load gives the war its front but does not start it, where a
    // rebellion restored in the same situation goes on as confirmed.
    EXPECT_EQ(Game::FrontState::Created, loaded->GetLink()->GetState()) << "the player starts its own defence";
}

// Without a popup window the player's rebellion waits as for the popup; a run without a player answers
// it on the next day, as it answers the player's events.
TEST_F(RebellionSessionTest, WithoutAPopupWindowThePlayersRebellionIsConfirmedOnTheNextDay)
{
    Prepare();
    session->SetPlayerNation(owner);
    // No hook is left to show a popup, so no one will press a button; the manager has to keep the
    // waiting confirmation itself.
    Game::WarManager::Screens = {};
    rebellions->StartRebellion(owner, province);
    Game::War* war = RebelWar();
    ASSERT_NE(nullptr, war);
    EXPECT_EQ(nullptr, war->GetLink()) << "the front waits for the answer";
    // The manager's own list of open confirmations. The next day answers it, makes the front and
    // takes it off the list.
    EXPECT_EQ(1u, rebellions->GetWaitingConfirmationCount());
    PlayDays(1);
    ASSERT_NE(nullptr, war->GetLink());
    EXPECT_EQ(0u, rebellions->GetWaitingConfirmationCount());
    // Any state but Created will do: the front must have been started and not just made.
    EXPECT_NE(Game::FrontState::Created, war->GetLink()->GetState());
}

// A confirmation pressed inside the popup's own call makes the front once.
TEST_F(RebellionSessionTest, AConfirmationAnsweredInsideItsPopupCallMakesOneFront)
{
    Prepare();
    session->SetPlayerNation(owner);
    RebelScreens screens;
    // Answers twice while StartRebellion is still running. The front is made during the first
    // call, and the second has to find it there.
    Game::WarManager::Screens.showRebellionConfirmation =
        [](Game::RebellionStartContext* context, scriptrt::String*, scriptrt::String*, int32_t)
    {
        context->Confirm();
        context->Confirm();
    };
    rebellions->StartRebellion(owner, province);
    Game::War* war = RebelWar();
    ASSERT_NE(nullptr, war);
    ASSERT_NE(nullptr, war->GetLink());
    EXPECT_EQ(Game::FrontState::Mobilising, war->GetLink()->GetState());
}

// A computer nation's rebellion is posted with a button that looks at the attacker.
TEST_F(RebellionSessionTest, AComputersRebellionNoticeCarriesTheStartContext)
{
    Prepare();
    // Installed to prove that no confirmation is asked for; the owner is still a computer nation
    // in this test.
    RebelScreens screens;
    const size_t notices = session->GetNotifications()->GetNotifications(0).size();
    rebellions->StartRebellion(owner, province);
    Game::War* war = RebelWar();
    ASSERT_NE(nullptr, war);
    EXPECT_NE(nullptr, war->GetLink()) << "started at once";
    EXPECT_EQ(0, screens.Calls("showRebellionConfirmation"));
    // Bound after the rebellion started; the new notice is the last in the list, and the count
    // taken before shows that it is the only one.
    const auto& posted = session->GetNotifications()->GetNotifications(0);
    ASSERT_EQ(notices + 1, posted.size());
    const Game::PopupMessage* message = posted.back()->GetPopup();
    ASSERT_NE(nullptr, message);
    // The owner as the player reads it, without the index the logs add.
    ASSERT_NE(nullptr, owner->GetDefinition());
    // The text must use the definition's display name. The nation's GetDisplayName adds the index,
    // so finding that form in the text would mean the wrong name was used.
    const std::string body = scriptrt::StringToUTF8(message->text);
    EXPECT_NE(std::string::npos, body.find(scriptrt::StringToUTF8(owner->GetDefinition()->displayName))) << body;
    EXPECT_EQ(std::string::npos, body.find(scriptrt::StringToUTF8(owner->GetDisplayName()))) << body;
    // The notice's callback is held as a more general type. The cast gives null for another kind
    // of callback, and the next assertion catches that.
    auto* context = dynamic_cast<Game::RebellionStartContext*>(message->callback);
    ASSERT_NE(nullptr, context);
    EXPECT_EQ(war, context->GetWar());
    Game::WarFront* front = war->GetLink();
    // The war already has its front, so answering the notice leaves that front in place.
    context->Confirm();
    EXPECT_EQ(front, war->GetLink()) << "a started war's context makes no second front";
}

// The rebels' action is sized each day from the units the owner has in service and cools down a day;
// a load sizes it again without a day passing.
TEST_F(RebellionSessionTest, TheRebelActionCoolsDownDailyAndComesBackFromASave)
{
    Prepare();
    Game::SideAction* actionTemplate = session->GetWarManager()->actionTemplate;
    ASSERT_NE(nullptr, actionTemplate);
    // Set on the template before the rising, as the side's own action takes these settings over.
    // Costs of 10 and 100 per unit keep the two apart in the checks.
    actionTemplate->rewardFactor = 0.5f;
    actionTemplate->cost1PerUnit = 10;
    actionTemplate->cost2PerUnit = 100;
    actionTemplate->cooldownReset = 12;
    PlayDays(1);
    Game::War* war = RebelWar();
    ASSERT_NE(nullptr, war);
    Game::WarFront* front = war->GetLink();
    Game::FrontSide* rebels = front->GetSideOf(war->GetDefender());
    EXPECT_FALSE(rebels->IsActionEnabled());
    rebels->SetActionEnabled(true);
    Game::SideAction* action = rebels->GetAction();
    EXPECT_EQ(12, action->cooldownReset) << "the template's settings";
    // Two separate objects: the cooldown set on the side's action below must not reach the
    // template, from which other sides get theirs.
    EXPECT_NE(actionTemplate, action);
    action->SetCooldown(5);
    EXPECT_EQ(actionTemplate->cooldownReset, 12) << "the template is not the side's";
    // The owner's units in service are what the daily sizing reads, so they are read here before
    // the step.
    const int32_t size = owner->GetModuleHost()->GetMainState()->GetValue();
    ASSERT_GT(size, 0);
    // One daily step of the front, called directly so that nothing else of a day changes the
    // owner's army in between. It takes the cooldown from 5 to 4 and sizes the action.
    front->Update(false);
    EXPECT_EQ(4, action->GetCooldown());
    // Half the owner's units, rounded. With 8 units the base is 4, the first cost 10 x 4 = 40 and
    // the second 100 x 4 = 400.
    const int32_t base = VantoEngine::Mathf::RoundToInt(0.5f * static_cast<float>(size));
    EXPECT_EQ(base, action->GetRewardBase());
    EXPECT_EQ(10 * base, action->GetCost1());
    EXPECT_EQ(100 * base, action->GetCost2());
    EXPECT_FALSE(front->GetSideOf(owner)->IsActionEnabled()) << "only the rebels' side was armed";

    const std::vector<uint8_t> saved = SessionTestSave(*session);
    {
        LogCapture quiet;
        ASSERT_EQ("", SessionTestLoad(*session, saved));
    }
    registry = session->GetWorldRegistry();
    owner = registry->GetNationByIndex(2);
    Game::War* loaded = RebelWar();
    ASSERT_NE(nullptr, loaded);
    Game::FrontSide* loadedRebels = loaded->GetLink()->GetSideOf(loaded->GetDefender());
    ASSERT_NE(nullptr, loadedRebels);
    ASSERT_TRUE(loadedRebels->IsActionEnabled());
    // The saved 4 comes back unchanged, although the load goes through the same sizing that the
    // daily step does along with its countdown.
    EXPECT_EQ(4, loadedRebels->GetAction()->GetCooldown()) << "a load is not a day";
    // The template is game data: the loaded session's own.
    const Game::SideAction* loadedTemplate = session->GetWarManager()->actionTemplate;
    EXPECT_EQ(loadedTemplate->cooldownReset, loadedRebels->GetAction()->cooldownReset);
    // The expected size is worked out from the loaded template's factor and not from the 0.5 set
    // above, while the owner's unit count is the one from before the save.
    EXPECT_EQ(VantoEngine::Mathf::RoundToInt(loadedTemplate->rewardFactor * static_cast<float>(size)),
              loadedRebels->GetAction()->GetRewardBase())
        << "sized on load";
    // Sizing the action on load must leave no trace in the save, or a game would change by being
    // loaded and saved.
    EXPECT_EQ(saved, SessionTestSave(*session));
}

// Drives the making of a nation directly, with every input chosen: missing arguments first, then a
// release by a third nation with a name pattern and a set-up record. It is the counterpart to the
// nation that rebels win for themselves.
TEST_F(RebellionSessionTest, ANationMadeFromAProvinceIsNamedTakesItsStateAndItsRelationsLinks)
{
    Prepare();
    const size_t nations = registry->GetNations().size();
    // Each of the two required arguments is left out once. The result is null and the nation list
    // keeps its size, so nothing half-made is left behind.
    EXPECT_EQ(nullptr, registry->CreateNationFromProvince(nullptr, owner, owner, nullptr, false, false, false, false));
    EXPECT_EQ(nullptr,
              registry->CreateNationFromProvince(province, nullptr, owner, nullptr, false, false, false, false));
    EXPECT_EQ(nations, registry->GetNations().size()) << "nothing is made for a missing province or owner";

    // A province named like a scenario nation takes a drawn name pattern, kept for later builds.
    Game::ScenarioNationSetup* historical =
        static_cast<Game::ScenarioNationSetup*>(scriptrt::ObjectNew(Game::ScenarioNationSetup::StaticClass()));
    // Gives a scenario nation the province's key as its name. This is what sends the naming to the
    // patterns; without it the new nation would simply be called after the province.
    historical->name = province->GetInfo()->key;
    session->GetCurrentScenario()->nationSetups->Add(historical);
    Game::DefinitionDatabase* database = session->GetDefinitionDatabase();
    // A list of two, so that the drawn index can be 0 or 1 and the expected name follows from it.
    database->namePatterns = scriptrt::List<scriptrt::String*>::New();
    database->namePatterns->Add(StringNew("Free {0}"));
    database->namePatterns->Add(StringNew("New {0}"));

    // Released willingly by a third nation (the origin), not hostile to the owner, from a set-up.
    Game::Nation* origin = registry->GetNationByIndex(3);
    Game::NationSetupRecord* setup = Game::NationSetupRecord::New();
    // Four different values, one for each field, so that a mix-up between them would show.
    setup->module13Value = 4;
    setup->treasury = 123;
    setup->debt = 5;
    setup->period = 9;
    const int32_t nextIndex = registry->GetNextNationIndex();
    Game::Nation* made = registry->CreateNationFromProvince(province, owner, origin, setup, false, true, false, false);
    ASSERT_NE(nullptr, made);
    EXPECT_EQ(nations + 1, registry->GetNations().size());
    EXPECT_EQ(nextIndex, made->GetIndex());
    EXPECT_EQ(nextIndex + 1, registry->GetNextNationIndex());
    EXPECT_EQ(made, province->GetOwner());
    // The new nation's definition is its own and is not entered among those the registry finds by
    // key.
    EXPECT_EQ(nullptr, registry->FindDefinition(made->GetDefinition()->key)) << "not a scenario definition";

    const Game::NationDefinition& definition = *made->GetDefinition();
    const int32_t pattern = definition.namePatternIndex;
    // Which pattern is drawn is left to chance. The test accepts both and builds the expected name
    // from the index that was kept.
    ASSERT_TRUE(pattern == 0 || pattern == 1);
    const std::string provinceName = gametestsupport::Utf8(province->GetInfo()->displayName);
    EXPECT_EQ(std::string(pattern == 0 ? "Free " : "New ") + provinceName,
              gametestsupport::Utf8(definition.displayName));
    // Starts at a value the function would not leave there, so that the -1 found afterwards shows
    // it was written: no new pattern was drawn.
    int32_t again = 7;
    EXPECT_EQ(gametestsupport::Utf8(definition.displayName), gametestsupport::Utf8(Game::WorldRegistry::MakeNationName(
                                                                 province->GetInfo()->key, true, pattern, again)))
        << "the kept index builds the same name without a new draw";
    EXPECT_EQ(-1, again);
    ASSERT_EQ(1u, definition.traits.size());
    EXPECT_EQ(province->GetInfo()->culture, definition.traits[0]);
    // The colour is chosen to stand apart from the origin nation's, so that the two can be told
    // apart on the map.
    EXPECT_FALSE(Game::NationColourPalette::IsCloseTo(definition.colour, origin->GetDefinition()->colour.r,
                                                      origin->GetDefinition()->colour.g,
                                                      origin->GetDefinition()->colour.b));

    EXPECT_EQ(origin, made->GetOriginNation());
    EXPECT_TRUE(made->IsCreatedByOrigin());
    // The opposite of the nation won by rebels, which names its former owner and leaves that owner
    // a claim. Here neither is recorded.
    EXPECT_EQ(nullptr, made->GetFormerOwner()) << "released without hostility";
    EXPECT_FALSE(owner->GetDefinition()->Contains(province->GetInfo()->key)) << "no claim recorded";
    EXPECT_EQ(4, Game::IntValueModule::Of(made->GetKind13Module())->GetValue());
    EXPECT_EQ(123, Game::IntValueModule::Of(made->GetStateSet()->GetTreasury())->GetValue());
    EXPECT_EQ(5, Game::IntValueModule::Of(made->GetStateSet()->GetDebt())->GetValue());
    EXPECT_EQ(9, definition.nationPeriod);
    PlayDays(3); // the new nation takes part in the day
    EXPECT_EQ(made, province->GetOwner());
}

// The rebel and its owner are linked from both ends. One end is cut, and clearing the wars must
// still find the rebels through the other.
TEST_F(RebellionSessionTest, ClearingTheWarsLetsTheRebelsGoEvenWhenOnlyTheOwnersLinkNamesThem)
{
    Prepare();
    PlayDays(1);
    Game::Nation* rebel = owner->GetRebelNation();
    ASSERT_NE(nullptr, rebel);
    rebel->SetParentNation(nullptr); // as after a load: only the owner's link is kept
    session->GetWarManager()->ClearWars();
    EXPECT_EQ(nullptr, owner->GetRebelNation());
    EXPECT_TRUE(rebel->IsRemoved());
    EXPECT_TRUE(registry->GetRebelNations().empty());
    // One day is enough for the next rising: clearing the wars gives no grace days, as crushing
    // the rebels would.
    PlayDays(1);
    EXPECT_NE(nullptr, owner->GetRebelNation()) << "the owner may rise again";
}

// Checks that a restored rebellion is not just present but can be brought to its end: the same
// settlement as without a load, with the rebels removed and the 30 days of grace given.
TEST_F(RebellionSessionTest, ARunningRebellionComesBackFromASaveAndIsSettledAfterIt)
{
    Prepare();
    PlayDays(1);
    ASSERT_NE(nullptr, owner->GetRebelNation());
    const std::vector<uint8_t> saved = SessionTestSave(*session);
    {
        LogCapture quiet;
        ASSERT_EQ("", SessionTestLoad(*session, saved));
    }
    owner = registry->GetNationByIndex(2);
    Game::Nation* rebel = owner->GetRebelNation();
    ASSERT_NE(nullptr, rebel) << "the owner's link is restored";
    EXPECT_TRUE(rebel->IsRebel());
    Game::War* war = RebelWar();
    ASSERT_NE(nullptr, war);
    ASSERT_NE(nullptr, war->GetLink());
    // Owner and war each hold a reference to the rebels. After the load both must lead to the one
    // restored nation, or settling the war would leave the owner linked to another.
    EXPECT_EQ(rebel, war->GetDefender()) << "the war and the owner name the same rebel";
    EXPECT_EQ(1u, registry->GetRebelNations().size());
    Game::WarFront* front = war->GetLink();
    front->Conclude(front->GetSideOf(owner));
    front->Close();
    EXPECT_EQ(nullptr, owner->GetRebelNation());
    EXPECT_TRUE(rebel->IsRemoved());
    EXPECT_EQ(30, owner->GetRebellionCooldown());
    // A few more days, to show that the world plays on after the restored war was settled.
    PlayDays(2);
}

// Two achievements in one session, a conquest and a crushed rebellion. The reported list grows by
// one for each, so the order of the two parts fixes the indices checked.
TEST_F(RebellionSessionTest, ThePlayersConquestAndItsCrushedRebellionAreAchievementsUnlockedOnce)
{
    // The manager exists before the session does, so that it is there for all that the session
    // reports.
    NovaBehaviour& native = Make(Game::AchievementManager::StaticClass(), false, "Achievements");
    native.GetGameObject().Activate();
    auto* achievements = Instance<Game::AchievementManager>(native);
    ASSERT_EQ(achievements, Game::AchievementManager::GetInstance());
    // A title of its own, so that the log message about the unlocking can be recognised.
    achievements->conquest->title = StringNew("Conqueror");
    Prepare();
    {
        LogCapture quiet;
        session->StartPlay(false);
    }
    ASSERT_EQ(GameSession::kStatePlaying, session->GetGameState());
    Game::Nation* player = session->GetPlayerNation();

    // A computer nation's gain is no achievement; the player's is, once.
    Game::Nation* other = registry->GetNationByIndex(3);
    // TakeProvince is called on the nation that loses the province and is given the one that gains
    // it. So this is a gain for another computer nation.
    owner->TakeProvince(other, owner->GetProvinces().back(), true, false, true, true);
    EXPECT_TRUE(achievements->GetReported().empty());
    LogCapture log;
    // Two gains in a row, each of the province that is last at that moment. The second comes after
    // the unlocking and must not be reported again.
    owner->TakeProvince(player, owner->GetProvinces().back(), true, false, true, true);
    owner->TakeProvince(player, owner->GetProvinces().back(), true, false, true, true);
    ASSERT_EQ(1u, achievements->GetReported().size());
    EXPECT_EQ(achievements->conquest, achievements->GetReported()[0]);
    EXPECT_TRUE(achievements->conquest->unlocked);
    EXPECT_TRUE(RebellionLogHas(log, "Conqueror"));

    // A rebellion against the player, crushed.
    player->GetProvinces().back()->SetUnhappiness(1.0f);
    // The computer nation's province is calmed, so that the rebellion checked below is the
    // player's.
    province->SetUnhappiness(0.0f);
    rebellions->CheckNation(player);
    // The player's rebellion has no front until it is confirmed, and without a front there is
    // nothing to conclude.
    rebellions->AnswerWaitingConfirmations(session->GetClock()->GetDay() + 1);
    owner = player;
    Game::War* war = RebelWar();
    ASSERT_NE(nullptr, war);
    Game::WarFront* front = war->GetLink();
    ASSERT_NE(nullptr, front);
    front->Conclude(front->GetSideOf(player));
    front->Close();
    ASSERT_EQ(2u, achievements->GetReported().size());
    EXPECT_EQ(achievements->warOutcomeCrushed, achievements->GetReported()[1]);
}

// Only a new resolution the player's nation proposed earns the resolution achievement when it comes into
// force; a computer's and a repeal's do not.
TEST_F(RebellionSessionTest, APassedResolutionOfThePlayerIsTheResolutionAchievementOnce)
{
    NovaBehaviour& native = Make(Game::AchievementManager::StaticClass(), false, "Achievements");
    native.GetGameObject().Activate();
    auto* achievements = Instance<Game::AchievementManager>(native);
    Prepare();
    {
        LogCapture quiet;
        session->StartPlay(false);
    }
    Game::Nation* player = session->GetPlayerNation();
    Game::ResolutionDefinition* definition = Game::ResolutionDefinition::New("open");
    // Makes a resolution from the one definition, gives it a proposer and a kind, and brings it
    // into force without a vote. Proposer and repeal flag are the two things the achievement
    // depends on.
    const auto enact = [definition](Game::Nation* proposer, bool repeal)
    {
        Game::Resolution* resolution = definition->CreateResolution();
        resolution->Proposer = proposer;
        resolution->IsRepealVote = repeal;
        resolution->Enact();
    };
    LogCapture quiet;
    // The three cases that earn nothing: a computer's proposal, the player's repeal, and a
    // resolution without a proposer, which must not be taken for the player's.
    enact(owner, false);
    enact(player, true);
    enact(nullptr, false);
    EXPECT_TRUE(achievements->GetReported().empty());
    // Enacted twice, reported once.
    enact(player, false);
    enact(player, false);
    ASSERT_EQ(1u, achievements->GetReported().size());
    EXPECT_EQ(achievements->resolutionPassed, achievements->GetReported()[0]);
}

// The rebels win, yet no nation is made. The owner both claims the province and has its culture,
// and the test gives it both before the war is settled.
TEST_F(RebellionSessionTest, AProvinceItsOwnerClaimsWithItsOwnCultureStaysWhenTheRebelsWin)
{
    Prepare();
    Game::NationDefinition* definition = owner->GetDefinition();
    // The claim is stored by the province's key and the culture by the culture's key, in two lists
    // of the nation's definition.
    definition->claimKeys->Add(Game::ProvinceKeyEntry::New(province->GetInfo()->key));
    definition->traitKeys->Add(Game::ProvinceKeyEntry::New(province->GetInfo()->cultureKey));
    PlayDays(1);
    Game::War* war = RebelWar();
    ASSERT_NE(nullptr, war);
    const size_t nations = registry->GetNations().size();
    Game::WarFront* front = war->GetLink();
    front->Conclude(front->GetSideOf(war->GetDefender()));
    front->Close();
    EXPECT_EQ(nations, registry->GetNations().size());
    EXPECT_EQ(owner, province->GetOwner());
    ASSERT_EQ(1u, rebellions->GetOutcomeEvents().size());
    // The title is "won" and not "won.elsewhere", because the province is still held by its owner.
    // For the same reason there is one target, where the breakaway has two.
    EXPECT_EQ("won", gametestsupport::Utf8(rebellions->GetOutcomeEvents()[0]->title)) << "not displaced";
    ASSERT_EQ(1, rebellions->GetOutcomeEvents()[0]->targets->Count());
    EXPECT_EQ(owner, (*rebellions->GetOutcomeEvents()[0]->targets)[0]->nation);
}

// The rising and the war are separate steps: with the war manager gone the first must still
// complete and the second be left out.
TEST_F(RebellionSessionTest, WithoutAWarManagerTheRebelsRiseAndNoWarFollows)
{
    Prepare();
    // Destroyed at once and not at the end of the frame, so that the check on the next line
    // already finds it missing.
    VantoEngine::Object::DestroyImmediate(session->GetWarManager()->get_gameObject());
    rebellions->CheckNation(owner);
    ASSERT_NE(nullptr, owner->GetRebelNation()) << "the rebel nation and its links remain";
    EXPECT_EQ(province, owner->GetRebelNation()->GetProvinces()[0]);
    PlayDays(2);
}

TEST_F(RebellionSessionTest, EachDayTheProvincesTakeTheirOwnersTerms)
{
    Prepare();
    // A value out of line with the owner's terms. One day has to overwrite it with what
    // ComputeOwnerTerms gives for the owner.
    province->modifier = 99.0f;
    PlayDays(1);
    EXPECT_FLOAT_EQ(Game::Province::ComputeOwnerTerms(*owner).modifier, province->GetModifier());
}

// Destroys the session with a war, a front and a rebel nation still in play. Afterwards neither
// the session nor the rebellion manager may still be known as the current one.
TEST_F(RebellionSessionTest, ASessionDestroyedWithARebellionRunningTearsDownCleanly)
{
    Prepare();
    PlayDays(1);
    ASSERT_NE(nullptr, RebelWar());
    VantoEngine::Object::DestroyImmediate(session->get_gameObject());
    // A frame after the destruction lets whatever was left for the frame's end be taken down as
    // well.
    Frame();
    EXPECT_EQ(nullptr, GameSession::GetCurrent());
    EXPECT_EQ(nullptr, Game::RebellionManager::GetCurrent());
}

// The session goes with the war alerts up, the rebellion's confirmation waiting and the rebels' action
// on: the answers and clicks that come after it find no war to act on.
TEST_F(RebellionSessionTest, ASessionDestroyedWithAlertsAndPopupsUpLeavesTheirAnswersHarmless)
{
    Prepare();
    session->SetPlayerNation(owner);
    Game::NotificationManager* notifications = session->GetNotifications();
    ASSERT_NE(nullptr, notifications);
    // Sets up the war source directly, without waiting for the monitor's tick, since the alert
    // below is made by that source.
    ASSERT_TRUE(notifications->SetUpSources(GameSession::kStatePlaying, owner, registry));
    RebelScreens screens;
    rebellions->StartRebellion(owner, province);
    Game::War* war = RebelWar();
    ASSERT_NE(nullptr, war);
    Game::RebellionStartContext* context = screens.log.context;
    ASSERT_NE(nullptr, context);
    // A second war, declared on the player. The guard has left showDeclaredOnPlayer empty, so
    // there is no popup to wait for and the front exists at once, as the assertion on the link
    // shows.
    Game::War* declared = session->GetWarManager()->StartWar(registry->GetNationByIndex(1), owner, false, true);
    ASSERT_NE(nullptr, declared);
    ASSERT_NE(nullptr, declared->GetLink());
    Game::WarNotification* alert = notifications->GetWarSource()->ShowWarNotification(declared);
    ASSERT_NE(nullptr, alert);
    Game::FrontSide* side = declared->GetLink()->GetFirstSide();
    // The action is enabled so that the later TryAction is not turned away for being disabled but
    // gets as far as looking for its war.
    side->SetActionEnabled(true);

    VantoEngine::Object::DestroyImmediate(session->get_gameObject());
    Frame();
    ASSERT_EQ(nullptr, GameSession::GetCurrent());
    // The test still holds the context, the alert and the side, as an open window would. Each is
    // used once after the session is gone: no front may appear, Activate has to answer false, and
    // no cooldown may start.
    context->Confirm();
    EXPECT_EQ(nullptr, war->GetLink());
    EXPECT_FALSE(alert->Activate());
    alert->Update();
    side->TryAction();
    EXPECT_EQ(0, side->GetAction()->GetCooldown());
}

// The same settlement as the breakaway test, seen from the war and the rebels: one end announced,
// the owner's link cleared, the rebel nation removed, and the days go on after it.
TEST_F(RebellionSessionTest, RebelsWhoWinEndTheirWarOnceAndLeavePlay)
{
    Prepare();
    PlayDays(1);
    Game::Nation* rebel = owner->GetRebelNation();
    ASSERT_NE(nullptr, rebel);
    Game::War* war = RebelWar();
    ASSERT_NE(nullptr, war);
    static int32_t s_Ended = 0;
    // Set anew in a statement, since the initialiser of a static local runs just the first time
    // the test is run.
    s_Ended = 0;
    session->GetWarManager()->WarEnded.Add(nullptr, [](scriptrt::ManagedObject*, Game::War*) { ++s_Ended; });
    Game::WarFront* front = war->GetLink();
    front->Conclude(front->GetSideOf(rebel));
    front->Close();
    EXPECT_EQ(1, s_Ended);
    EXPECT_EQ(nullptr, owner->GetRebelNation());
    EXPECT_TRUE(rebel->IsRemoved());
    EXPECT_EQ(nullptr, RebelWar());
    EXPECT_FALSE(rebellions->GetOutcomeEvents().empty());
    PlayDays(3);
}

// A listener of the war's end that takes the rebel nation out of the world at once: the settlement
// that is running goes on without it.
TEST_F(RebellionSessionTest, ARebelDestroyedWhileItsWarIsSettledLeavesTheSettlementWhole)
{
    Prepare();
    PlayDays(1);
    Game::Nation* rebel = owner->GetRebelNation();
    ASSERT_NE(nullptr, rebel);
    Game::War* war = RebelWar();
    ASSERT_NE(nullptr, war);
    // Static for the listener's sake, as it has no captures. It is cleared at the end of the test
    // so that no pointer to a destroyed nation stays behind.
    static Game::Nation* s_Rebel = nullptr;
    s_Rebel = rebel;
    session->GetWarManager()->WarEnded.Add(nullptr,
                                           [](scriptrt::ManagedObject*, Game::War*)
                                           {
                                               // The listener may be called again when another war
                                               // ends in the days played later, so it first asks
                                               // whether the rebel is still there.
                                               if (VantoEngine::IsAlive(s_Rebel))
                                                   VantoEngine::Object::DestroyImmediate(s_Rebel->get_gameObject());
                                           });
    Game::WarFront* front = war->GetLink();
    const size_t before = rebellions->GetOutcomeEvents().size();
    front->Conclude(front->GetSideOf(rebel));
    front->Close();
    // The outcome event is still made, although the nation that won was destroyed in the middle of
    // the settlement.
    EXPECT_EQ(before + 1, rebellions->GetOutcomeEvents().size());
    EXPECT_EQ(nullptr, owner->GetRebelNation());
    EXPECT_EQ(nullptr, RebelWar());
    PlayDays(3);
    s_Rebel = nullptr;
}

// The owner is removed from the world while its rebels are still fighting. The war must not go on
// without it, and the rebels must leave along with the war.
TEST_F(RebellionSessionTest, TheOwnerRemovedWithItsRebellionRunningEndsTheRebelWar)
{
    Prepare();
    PlayDays(1);
    Game::Nation* rebel = owner->GetRebelNation();
    ASSERT_NE(nullptr, rebel);
    registry->RemoveNation(owner);
    Frame();
    PlayDays(40);
    EXPECT_EQ(nullptr, RebelWar());
    // RebelWar looks for wars of the owner, which is gone, so the list is also searched for any
    // war that still names the rebels.
    for (Game::War* war : session->GetWarManager()->GetWars())
        EXPECT_FALSE(war->Involves(rebel));
    EXPECT_TRUE(rebel->IsRemoved()) << "a rebel whose owner is gone leaves play with its war";
}

// Both nations are removed before a day is played, rebels first, so the war meets the loss of its
// two sides together. The front is kept in a local variable to check its state once the war is off
// the list.
TEST_F(RebellionSessionTest, BothSidesOfARebelFrontGoneTheSameDayCloseIt)
{
    Prepare();
    PlayDays(1);
    Game::Nation* rebel = owner->GetRebelNation();
    ASSERT_NE(nullptr, rebel);
    Game::War* war = RebelWar();
    ASSERT_NE(nullptr, war);
    Game::WarFront* front = war->GetLink();
    registry->RemoveRebelNation(rebel);
    registry->RemoveNation(owner);
    Frame();
    PlayDays(40);
    EXPECT_EQ(nullptr, RebelWar());
    EXPECT_EQ(Game::FrontState::Closed, front->GetState());
    for (Game::War* running : session->GetWarManager()->GetWars())
        EXPECT_NE(war, running);
}

// The game a load replaces takes its rebels with it: the loaded rebel is made afresh over the loaded
// database, one stock record per unit type, not the old rebel with the old records beside the new.
TEST_F(RebellionSessionTest, ALoadedGameMakesItsRebelsAfreshOverTheLoadedDatabase)
{
    Prepare();
    PlayDays(1);
    Game::Nation* before = owner->GetRebelNation();
    ASSERT_NE(nullptr, before);
    // The size of the old rebel's army. The new rebel's must equal it, which would fail if old
    // stock records were counted along with the loaded ones.
    const int32_t armed = before->GetModuleHost()->GetTotal(infantry);
    ASSERT_GT(armed, 0);
    const std::vector<uint8_t> saved = SessionTestSave(*session);
    {
        LogCapture quiet;
        ASSERT_EQ("", SessionTestLoad(*session, saved));
    }
    EXPECT_TRUE(before->IsRemoved());
    ASSERT_EQ(1u, registry->GetRebelNations().size());
    Game::Nation* rebel = registry->GetRebelNations()[0];
    EXPECT_NE(before, rebel);
    scriptrt::List<Game::UnitType*>* loadedUnits = session->GetDefinitionDatabase()->unitTypes;
    // As many records as there are unit types: double the number would mean the records of the
    // former database had been kept too.
    EXPECT_EQ(loadedUnits->Count(), rebel->GetModuleHost()->GetRecords().Count());
    // The type is taken from the loaded list by position, because infantry still points into the
    // database from before the load.
    EXPECT_EQ(armed, rebel->GetModuleHost()->GetTotal((*loadedUnits)[0]));
}

// A new game after one with a rebellion starts without the old rebels and numbers its own from 0.
TEST_F(RebellionSessionTest, ClearingTheWorldEndsTheRebelNationsToo)
{
    Prepare();
    PlayDays(1);
    Game::Nation* rebel = owner->GetRebelNation();
    ASSERT_NE(nullptr, rebel);
    // Clears the world directly, without ending the war first, so the rebels have to go by the
    // registry's own doing.
    registry->Clear();
    EXPECT_TRUE(registry->GetRebelNations().empty());
    EXPECT_TRUE(rebel->IsRemoved());
    EXPECT_EQ(0, registry->GetNextRebelIndex());
}

// Plays 45 days twice from the same point, once straight on and once after a load, and compares
// hashes and saved bytes at the start and at the end of the stretch.
TEST_F(RebellionSessionTest, ASavedRunningRebellionPlaysOnAsItWouldHaveWithoutTheLoad)
{
    Prepare();
    PlayDays(1);
    ASSERT_NE(nullptr, owner->GetRebelNation());
    const std::vector<uint8_t> saved = SessionTestSave(*session);
    // Two hashes serve different ends: this one covers what a save contains, the full one taken
    // below also covers what a save leaves out. A state that was not saved and not rebuilt shows
    // only in the second.
    const uint64_t savedHash = SavedStateHashOf(*session);
    // A save leaves the generator out, so the loaded game is given the draws the first run had: the
    // front's battlefield and its next change are drawn from it.
    const VantoEngine::Random::State draws = VantoEngine::Random::get_state();
    const uint64_t savedFull = HashOf(*session);
    PlayDays(45);
    const uint64_t playedHash = SavedStateHashOf(*session);
    const uint64_t playedFull = HashOf(*session);
    const std::vector<uint8_t> played = SessionTestSave(*session);
    {
        LogCapture quiet;
        ASSERT_EQ("", SessionTestLoad(*session, saved));
    }
    // The load's frame ends before the next day, as in play: the managers it made start (and join the
    // clock) first.
    Frame();
    // Put back after the load and its frame, so that nothing drawn during them can shift the draws
    // for the days that follow.
    VantoEngine::Random::set_state(draws);
    EXPECT_EQ(savedHash, SavedStateHashOf(*session));
    EXPECT_EQ(savedFull, HashOf(*session)) << "the whole state, what the save leaves out too";
    ASSERT_EQ(1u, registry->GetRebelNations().size());
    const Game::NationDefinition* definition = registry->GetRebelNations()[0]->GetDefinition();
    EXPECT_EQ(Game::NationDefinition::kNameOfProvince, definition->nameKind) << "the rebel keeps the name it rose with";
    EXPECT_EQ(gametestsupport::Utf8(province->GetInfo()->key), gametestsupport::Utf8(definition->originKey));
    const std::vector<uint8_t> again = SessionTestSave(*session);
    // Both ranges are given with their ends, so the search stops at the shorter one. The sizes are
    // compared separately, and the message names the first byte that differs.
    const auto differs = std::mismatch(saved.begin(), saved.end(), again.begin(), again.end());
    EXPECT_EQ(saved.size(), again.size());
    EXPECT_EQ(saved.end(), differs.first) << "first difference at byte " << (differs.first - saved.begin());
    // As long as the first stretch, and long enough to pass a month's end, where more is
    // recomputed than on a plain day.
    PlayDays(45);
    EXPECT_EQ(playedHash, SavedStateHashOf(*session));
    EXPECT_EQ(playedFull, HashOf(*session)) << "past the month's recomputation of the ties";
    EXPECT_EQ(played, SessionTestSave(*session));
}

// The owner's own day ends the war of its vanished rebels, and a listener of that end removes the owner
// while its day is still running: the day finishes and the world goes on without either.
TEST_F(RebellionSessionTest, ANationRemovedDuringItsOwnDayFinishesTheDay)
{
    Prepare();
    PlayDays(1);
    Game::Nation* rebel = owner->GetRebelNation();
    ASSERT_NE(nullptr, rebel);
    // Two statics, since the listener without captures needs both the nation and the registry to
    // remove it from. They are cleared at the end of the test.
    static Game::Nation* s_Owner = nullptr;
    static Game::WorldRegistry* s_Registry = nullptr;
    s_Owner = owner;
    s_Registry = registry;
    session->GetWarManager()->WarEnded.Add(nullptr,
                                           [](scriptrt::ManagedObject*, Game::War*)
                                           {
                                               // Removes the owner just once: the listener can be
                                               // called again for another war in the days that
                                               // follow.
                                               if (s_Owner != nullptr && !s_Owner->IsRemoved())
                                                   s_Registry->RemoveNation(s_Owner);
                                           });
    // The rebels vanish without their war being settled. The owner's next day finds them missing
    // and ends the war, which calls the listener in the middle of that same day.
    VantoEngine::Object::DestroyImmediate(rebel->get_gameObject());
    PlayDays(1);
    EXPECT_TRUE(owner->IsRemoved());
    EXPECT_EQ(nullptr, RebelWar());
    Frame();
    PlayDays(3);
    // Being marked as removed is not enough: the registry's list must not hold the nation any more
    // either.
    for (Game::Nation* nation : registry->GetNations())
        EXPECT_NE(owner, nation);
    s_Owner = nullptr;
    s_Registry = nullptr;
}

// ---- Scenario goals ----

class NationObjectSessionTest : public RebellionSessionTest
{
protected:
    // Turns a script list into plain strings that compare and print well. A null list gives an
    // empty vector.
    static std::vector<std::string> Keys(scriptrt::List<scriptrt::String*>* list)
    {
        std::vector<std::string> keys;
        for (int32_t i = 0; list != nullptr && i < list->Count(); ++i)
            keys.push_back(scriptrt::StringToUTF8((*list)[i]));
        return keys;
    }

    // The nation objects directly under the nation's game object.
    static std::vector<Game::NationObject*> ObjectsUnder(Game::Nation* nation)
    {
        // Searches the nation's game object and what hangs below it. A null result counts as
        // nothing found, so callers can test the size directly.
        std::vector<Game::NationObject*> found;
        scriptrt::TypedArray<Game::NationObject*>* all =
            nation->get_gameObject()->GetComponentsInChildren<Game::NationObject>(true);
        for (size_t i = 0; all != nullptr && i < all->Length(); ++i)
            found.push_back((*all)[i]);
        return found;
    }
};

// A new game gives every nation one object under it, named after it and bound to it, with the current
// entry's keys; the player's nation lists its own, with none shown until a saved choice names one.
TEST_F(NationObjectSessionTest, ANewGameGivesEveryNationItsObjectAndThePlayerListsIts)
{
    // As with the rebellions, the flag has to stand before Prepare makes the session.
    m_WithNationObjects = true;
    Prepare();
    Game::NationObjectManager* objects = session->GetNationObjectManager();
    ASSERT_TRUE(VantoEngine::IsAlive(objects));
    EXPECT_EQ(session->get_transform(), ParentOf(objects));
    EXPECT_EQ(session->GetCurrentScenario(), objects->GetScenario());
    {
        LogCapture quiet;
        session->StartPlay(false);
    }
    const auto& nations = registry->GetNations();
    EXPECT_EQ(nations.size(), objects->GetObjects().size());
    for (Game::Nation* nation : nations)
    {
        const std::vector<Game::NationObject*> under = ObjectsUnder(nation);
        ASSERT_EQ(1u, under.size()) << scriptrt::StringToUTF8(nation->get_name());
        Game::NationObject* object = under[0];
        EXPECT_EQ(nation, object->GetNation());
        EXPECT_EQ(scriptrt::StringToUTF8(nation->GetDefinition()->displayName),
                  scriptrt::StringToUTF8(object->get_name()));
        EXPECT_EQ(std::vector<std::string>{"coin"}, Keys(object->firstKeys));
        EXPECT_EQ(std::vector<std::string>{"seal"}, Keys(object->secondKeys));
        // Every nation has its object in the hierarchy, but just the player's nation also lists
        // it. That is why the count under the game object and the nation's own list are checked
        // apart.
        EXPECT_EQ(nation->IsPlayer() ? 1u : 0u, nation->GetNationObjects().size());
        EXPECT_EQ(nullptr, nation->GetActiveNationObject());
    }
    // The copies' lists are their own.
    (*objects->entries)[0]->firstKeys->Add(StringNew("later"));
    EXPECT_EQ(std::vector<std::string>{"coin"}, Keys(objects->GetObjects()[0]->firstKeys));

    // A saved choice is shown once and consumed.
    Game::Nation* player = session->GetPlayerNation();
    // The saved index 0 names the first listed object. Collecting shows it and uses the index up,
    // so the second call has no choice left and shows none.
    player->SetSavedObjectIndex(0);
    player->CollectNationObjects();
    EXPECT_EQ(ObjectsUnder(player)[0], player->GetActiveNationObject());
    player->CollectNationObjects();
    EXPECT_EQ(nullptr, player->GetActiveNationObject());
}

// Two reasons for making no objects, tried one after the other on the same manager: first the flag
// for a loaded game while it is enabled, then a new game while it is disabled.
TEST_F(NationObjectSessionTest, ADisabledManagerOrALoadedGameMakesNoObjects)
{
    m_WithNationObjects = true;
    Prepare();
    LogCapture quiet;
    // The last argument marks a loaded game. The manager is called directly here, so its enabled
    // state cannot be the cause of the empty list.
    session->GetNationObjectManager()->StartPlay(session->GetCurrentScenario(), registry, true);
    EXPECT_TRUE(session->GetNationObjectManager()->GetObjects().empty());
    session->GetNationObjectManager()->enabled = false;
    session->StartPlay(false);
    EXPECT_TRUE(session->GetNationObjectManager()->GetObjects().empty());
    for (Game::Nation* nation : registry->GetNations())
        EXPECT_TRUE(ObjectsUnder(nation).empty());
}

// The test of an index that points at no entry. Spawning then raises an exception with a fixed
// text, and nothing may have been made by that time.
TEST_F(NationObjectSessionTest, AnEnabledManagerWithoutACurrentEntryIsANullReference)
{
    m_WithNationObjects = true;
    Prepare();
    // Leads to no entry in this set-up, as the null check on the next line confirms.
    session->GetNationObjectManager()->currentIndex = 1;
    EXPECT_EQ(nullptr, session->GetNationObjectManager()->GetCurrentEntry());
    EXPECT_EQ("NullReferenceException: the nation-object manager's current entry is null.",
              gametestsupport::RaisedBy([&] { owner->SpawnNationObject(); }));
    EXPECT_TRUE(ObjectsUnder(owner).empty());
}

// A rebel nation shows the rebel entry's object from its rising; when the rebels are crushed and
// leave play the object is destroyed with them.
TEST_F(NationObjectSessionTest, ARebelNationShowsItsObjectUntilItLeavesPlay)
{
    m_WithNationObjects = true;
    Prepare();
    {
        LogCapture quiet;
        session->StartPlay(false);
    }
    Game::NationObjectManager* objects = session->GetNationObjectManager();
    // Play has started, so the nations' own objects are already counted. The rebel's has to be one
    // more, and the number must fall back when the rebels leave.
    const size_t before = objects->GetObjects().size();
    LogCapture quiet;
    // Runs the check directly, without a day, so that nothing but the rising adds an object.
    rebellions->CheckNation(owner);
    Game::Nation* rebel = owner->GetRebelNation();
    ASSERT_NE(nullptr, rebel);
    Game::NationObject* shown = rebel->GetActiveNationObject();
    ASSERT_TRUE(VantoEngine::IsAlive(shown));
    EXPECT_EQ(rebel, shown->GetNation());
    EXPECT_EQ(rebel->get_transform(), ParentOf(shown));
    EXPECT_EQ(std::vector<std::string>{"torch"}, Keys(shown->firstKeys));
    EXPECT_EQ(before + 1, objects->GetObjects().size());

    // Releases the rebels without settling their war, which is enough to see what becomes of their
    // object.
    owner->ReleaseRebelNation();
    EXPECT_EQ(before, objects->GetObjects().size());
    // The object is cut off from its nation and its manager at once, while the object itself is
    // destroyed at the frame's end. Hence the Frame before the check that it is no longer alive.
    EXPECT_EQ(nullptr, shown->GetNation());
    Frame();
    EXPECT_FALSE(VantoEngine::IsAlive(shown));
}

// An object destroyed on its own before its rebels leave play is let go; a session destroyed with
// the nations' objects and a rebel's object in play tears down cleanly.
TEST_F(NationObjectSessionTest, ObjectsDestroyedEarlyOrWithTheSessionAreLetGoCleanly)
{
    m_WithNationObjects = true;
    m_SeparatismLevels = 2;
    Prepare();
    {
        LogCapture quiet;
        session->StartPlay(false);
    }
    Game::NationObjectManager* objects = session->GetNationObjectManager();
    LogCapture quiet;
    rebellions->CheckNation(owner);
    Game::Nation* rebel = owner->GetRebelNation();
    ASSERT_NE(nullptr, rebel);
    Game::NationObject* shown = rebel->GetActiveNationObject();
    // Destroyed behind the back of the nation and the manager. The release that follows must cope
    // with an object that is already gone, and the manager's count must be back to one for each
    // nation.
    VantoEngine::Object::DestroyImmediate(shown->get_gameObject());
    owner->ReleaseRebelNation();
    EXPECT_EQ(nullptr, owner->GetRebelNation());
    EXPECT_EQ(registry->GetNations().size(), objects->GetObjects().size());

    // A second rising straight after the release: letting the rebels go this way gives no grace
    // days. The session is then destroyed with this rebel's object still in play.
    rebellions->CheckNation(owner);
    ASSERT_NE(nullptr, owner->GetRebelNation());
    PlayDays(1);
    VantoEngine::Object::DestroyImmediate(session->get_gameObject());
    Frame();
    EXPECT_EQ(nullptr, GameSession::GetCurrent());
}

// Fixture for separatism, which concerns the provinces of the player's nation, while owner remains
// the computer nation of the base. The manager keeps one record for each province whose culture
// the player's nation does not share, and the tests steer it by setting a record's level and days
// left. After a load the manager has to be fetched from the session again.
class SeparatismSessionTest : public RebellionSessionTest
{
protected:
    // The player's nation shares the culture of its first province only.
    void PrepareSeparatism(int32_t levels)
    {
        // The number of levels has to be known before Prepare makes the session; fewer than two
        // switch separatism off.
        m_SeparatismLevels = levels;
        Prepare();
        player = session->GetPlayerNation();
        Game::NationDefinition* definition = player->GetDefinition();
        // A new list replaces the scenario's cultures, so that the one added next is the only one
        // the nation shares.
        definition->traitKeys = Game::NationDefinition::KeyList::New();
        definition->traitKeys->Add(Game::ProvinceKeyEntry::New(player->GetProvinces()[0]->GetInfo()->cultureKey));
        separatism = session->GetProvinceManager();
        ASSERT_TRUE(VantoEngine::IsAlive(separatism));
    }

    // Counts the player's provinces whose culture differs from that of its first one, the culture
    // PrepareSeparatism made the nation's own. It is the number of records a new game should make.
    size_t ForeignProvinces() const
    {
        size_t count = 0;
        const scriptrt::String* own = player->GetProvinces()[0]->GetInfo()->cultureKey;
        for (const Game::Province* province : player->GetProvinces())
            count += scriptrt::StringEquals(province->GetInfo()->cultureKey, own) ? 0 : 1;
        return count;
    }

    // The nation shares no culture: every province of the player has a record.
    void PrepareAllForeign(int32_t levels)
    {
        PrepareSeparatism(levels);
        // Emptied before StartPlay, because the records are made there from the cultures the
        // nation has at that time.
        player->GetDefinition()->traitKeys = Game::NationDefinition::KeyList::New();
        LogCapture quiet;
        session->StartPlay(false);
    }

    // The nation whose provinces are watched, set in PrepareSeparatism.
    Game::Nation* player = nullptr;
    // Belongs to the session. A load or a new set-up puts another manager in its place.
    Game::SeparatismManager* separatism = nullptr;
};

// A new game gives each player province of a foreign culture a record at the first level with its
// full countdown; a loaded game waits for its save.
TEST_F(SeparatismSessionTest, ANewGameGivesThePlayersForeignProvincesTheirRecordsAtTheFirstLevel)
{
    PrepareSeparatism(3);
    EXPECT_EQ(session->get_transform(), ParentOf(separatism));
    {
        LogCapture quiet;
        // Started as a loaded game: no records are made, since they are to come from the save. The
        // start with false after it is the one that makes them.
        session->StartPlay(true);
    }
    EXPECT_TRUE(separatism->GetRecords().empty());
    {
        LogCapture quiet;
        session->StartPlay(false);
    }
    ASSERT_NE(nullptr, separatism->GetFirstLevel());
    EXPECT_EQ("level0", scriptrt::StringToUTF8(separatism->GetFirstLevel()->id));
    // The levels form a chain. With three of them, two steps from the first lead to index 2, the
    // last.
    EXPECT_EQ(2, separatism->GetFirstLevel()->next->next->index);
    EXPECT_EQ(ForeignProvinces(), separatism->GetRecords().size());
    for (const Game::ProvinceSeparatism* record : separatism->GetRecords())
    {
        EXPECT_FALSE(player->SharesProvinceCulture(record->GetProvince()));
        // Record and province point at each other, and both directions have to agree.
        EXPECT_EQ(record, record->GetProvince()->GetSeparatism());
        EXPECT_EQ(separatism->GetFirstLevel(), record->GetLevel());
        EXPECT_EQ(10, record->daysLeft);
    }
}

// One level has no next to rise to. The manager then has no first level at all, so the tests and
// the code can take a null first level as the sign that separatism is off.
TEST_F(SeparatismSessionTest, WithFewerThanTwoLevelsSeparatismIsOff)
{
    PrepareSeparatism(1);
    LogCapture quiet;
    session->StartPlay(false);
    EXPECT_EQ(nullptr, separatism->GetFirstLevel());
    EXPECT_TRUE(separatism->GetRecords().empty());
}

// A rising in the player's nation sends every record back to the first level and clears the alerts;
// one in a computer nation leaves them.
TEST_F(SeparatismSessionTest, ARebellionOfThePlayerResetsEveryRecordAndTheAlerts)
{
    PrepareSeparatism(3);
    {
        LogCapture quiet;
        session->StartPlay(false);
    }
    ASSERT_FALSE(separatism->GetRecords().empty());
    // The last of the three levels. All records are moved there with 3 days left, so that both a
    // reset and a missing one can be told from the starting values.
    Game::SeparatismLevel* top = separatism->GetFirstLevel()->next->next;
    for (Game::ProvinceSeparatism* record : separatism->GetRecords())
    {
        record->level = top;
        record->daysLeft = 3;
    }
    // Put in by hand, because setting a record's level directly raises no alert.
    separatism->GetAlerts().push_back(separatism->GetRecords()[0]->GetProvince());
    LogCapture quiet;
    // The computer nation's rising comes first and must change nothing. It also shows that what
    // resets the records later is the player's rebellion and not just any.
    rebellions->CheckNation(owner);
    ASSERT_NE(nullptr, owner->GetRebelNation());
    EXPECT_EQ(top, separatism->GetRecords()[0]->GetLevel());
    EXPECT_EQ(1u, separatism->GetAlerts().size());

    // The last record's province rises, and the reset has to cover all records, not only the one
    // concerned.
    Game::Province* rising = separatism->GetRecords().back()->GetProvince();
    rising->SetUnhappiness(1.0f);
    rebellions->CheckNation(player);
    ASSERT_NE(nullptr, player->GetRebelNation());
    for (const Game::ProvinceSeparatism* record : separatism->GetRecords())
    {
        EXPECT_EQ(separatism->GetFirstLevel(), record->GetLevel());
        EXPECT_EQ(10, record->daysLeft);
    }
    EXPECT_TRUE(separatism->GetAlerts().empty());
}

// Accepting a culture by name drops the records of the provinces that now share it; the other records
// keep their level and countdown.
TEST_F(SeparatismSessionTest, AnAcceptedCultureDropsItsProvincesRecordsAndKeepsTheOthers)
{
    PrepareSeparatism(3);
    // The nation shares no culture: every province has a record, of its own culture and of the border's.
    player->GetDefinition()->traitKeys = Game::NationDefinition::KeyList::New();
    {
        LogCapture quiet;
        session->StartPlay(false);
    }
    ASSERT_EQ(player->GetProvinces().size(), separatism->GetRecords().size());
    Game::SeparatismLevel* top = separatism->GetFirstLevel()->next->next;
    for (Game::ProvinceSeparatism* record : separatism->GetRecords())
    {
        record->level = top;
        record->daysLeft = 3;
    }
    scriptrt::String* accepted = separatism->GetRecords()[0]->GetProvince()->GetInfo()->cultureKey;
    // The action below passes the culture by name, so the name must be one the world index can
    // find.
    ASSERT_NE(nullptr, session->GetWorldIndex()->FindByName(accepted));
    separatism->GetAlerts().push_back(separatism->GetRecords()[0]->GetProvince());
    // Collected before the culture is accepted: afterwards these provinces have no record through
    // which they could be found.
    std::vector<Game::Province*> sharing;
    for (const Game::ProvinceSeparatism* record : separatism->GetRecords())
        if (scriptrt::StringEquals(record->GetProvince()->GetInfo()->cultureKey, accepted))
            sharing.push_back(record->GetProvince());
    const size_t before = separatism->GetRecords().size();
    // If all provinces had the one culture, no record would remain and the second half of the test
    // would check nothing.
    ASSERT_LT(sharing.size(), before) << "the world gives the nation provinces of two cultures";

    // The culture is accepted through the nation's script module, as an effect would do it: a
    // parameter object carries the key, and setting the named member applies it.
    Game::ActionParameter* parameter =
        Game::ActionParameter::New(Game::ActionParameter::Form::Basic, accepted, 0.0f, nullptr);
    Game::NationScriptModule::Of(player->GetKind22Module())
        ->SetFieldValue(Game::MemberValue::Object(parameter),
                        scriptrt::StringNew(Game::Keys::ScriptMember::kAcceptCulture));

    EXPECT_EQ(before - sharing.size(), separatism->GetRecords().size());
    for (const Game::Province* province : sharing)
        EXPECT_EQ(nullptr, province->GetSeparatism());
    EXPECT_TRUE(separatism->GetAlerts().empty()) << "a province that shares the culture is no longer watched";
    for (const Game::ProvinceSeparatism* record : separatism->GetRecords())
    {
        EXPECT_EQ(top, record->GetLevel());
        EXPECT_EQ(3, record->daysLeft);
        EXPECT_EQ(record, record->GetProvince()->GetSeparatism());
    }
}

// A new set-up shuts the old manager down (its records dropped) before it is destroyed.
TEST_F(SeparatismSessionTest, ANewSetUpShutsTheOldManagerDown)
{
    PrepareSeparatism(2);
    {
        LogCapture quiet;
        session->StartPlay(false);
    }
    ASSERT_FALSE(separatism->GetRecords().empty());
    // Remembered before the set-up, since the manager's records, and with them the way to this
    // province, are dropped.
    Game::Province* linked = separatism->GetRecords()[0]->GetProvince();
    session->SetUp();
    EXPECT_TRUE(separatism->GetRecords().empty());
    EXPECT_EQ(nullptr, linked->GetSeparatism()) << "no province keeps a dropped record";
    // The test still holds the old manager. The session must have a new one, and the old one must
    // no longer hang below the session.
    EXPECT_NE(separatism, session->GetProvinceManager());
    EXPECT_EQ(nullptr, separatism->get_transform()->get_parent());
}

// The separatism day: a level whose countdown is out rises on the next step (alert from the threshold
// on, the notification posted); the last level's countdown starts again each time it runs out, and now
// its province rises against the player.
TEST_F(SeparatismSessionTest, ALevelRunOutRisesAndTheLastLevelRunOutStartsARebellion)
{
    PrepareAllForeign(3);
    ASSERT_GE(separatism->GetRecords().size(), 2u);
    Game::ProvinceSeparatism* rising = separatism->GetRecords()[0];
    Game::SeparatismLevel* first = separatism->GetFirstLevel();
    // A countdown at 0 is what makes the next step raise the level.
    rising->daysLeft = 0;
    const size_t notices = session->GetNotifications()->GetNotifications(0).size();
    // False, because the record still had a level to rise to. True is kept for the last level
    // running out, which is the manager's cue for a rebellion.
    EXPECT_FALSE(rising->OnDay());
    EXPECT_EQ(first->next, rising->GetLevel());
    EXPECT_EQ(first->next->daysToNextLevel - 1, rising->daysLeft) << "reset, then counted down in the same step";
    ASSERT_EQ(1u, separatism->GetAlerts().size()) << "level 1 reaches the default threshold";
    EXPECT_EQ(rising->GetProvince(), separatism->GetAlerts()[0]);
    EXPECT_EQ(notices + 1, session->GetNotifications()->GetNotifications(0).size());
    EXPECT_FALSE(separatism->GetNotification()->IsExpired());
    // Brings the record back below the alert threshold and so takes its alert away. The
    // notification notices this at its own next update.
    rising->Calm(true);
    EXPECT_TRUE(separatism->GetAlerts().empty()) << "calmed below the threshold";
    separatism->GetNotification()->Update();
    EXPECT_TRUE(separatism->GetNotification()->IsExpired()) << "no alert left";

    // Put on the last level with no days left, so that the manager's next day makes this province
    // rise.
    Game::ProvinceSeparatism* top = separatism->GetRecords()[1];
    top->level = first->next->next;
    top->daysLeft = 0;
    Game::ProvinceSeparatism* other = separatism->GetRecords()[0];
    // One level up, so that the reset caused by the rebellion can be seen on a record that had no
    // part in it.
    other->level = first->next;
    {
        LogCapture quiet;
        separatism->OnDay();
    }
    Game::Nation* rebel = player->GetRebelNation();
    ASSERT_NE(nullptr, rebel) << "the last level ran out again: its province rises";
    ASSERT_FALSE(rebel->GetProvinces().empty());
    EXPECT_EQ(top->GetProvince(), rebel->GetProvinces()[0]);
    EXPECT_EQ(first, other->GetLevel()) << "the player's rebellion resets every record";
    EXPECT_EQ(first, top->GetLevel());
    EXPECT_TRUE(separatism->GetAlerts().empty());

    // While it runs, the days change no record.
    const int32_t days = other->daysLeft;
    separatism->OnDay();
    EXPECT_EQ(days, other->daysLeft);
}

// The rebellion that a run-out last level starts resets every record to its full countdown, and the
// records after it in the walk stand still from then on.
TEST_F(SeparatismSessionTest, TheRecordsAfterARebellionsProvinceKeepTheirFullCountdown)
{
    PrepareAllForeign(3);
    ASSERT_GE(separatism->GetRecords().size(), 3u);
    Game::SeparatismLevel* first = separatism->GetFirstLevel();
    // The first record, so that all the others come after it when the manager walks the list. They
    // are the ones that could still lose a day after the reset.
    Game::ProvinceSeparatism* top = separatism->GetRecords()[0];
    top->level = first->next->next;
    top->daysLeft = 0;
    {
        LogCapture quiet;
        separatism->OnDay();
    }
    ASSERT_NE(nullptr, player->GetRebelNation());
    for (Game::ProvinceSeparatism* record : separatism->GetRecords())
    {
        EXPECT_EQ(first, record->GetLevel());
        // Had the walk gone on, the later records would be one day short of the full countdown.
        EXPECT_EQ(first->daysToNextLevel, record->daysLeft) << "no day step after the reset";
    }
}

// A record on the last level has nowhere to rise, so its countdown goes round. The results of
// seven single steps show the rhythm.
TEST_F(SeparatismSessionTest, TheLastLevelsCountdownStartsAgainEachTimeItRunsOut)
{
    PrepareSeparatism(2);
    {
        LogCapture quiet;
        session->StartPlay(false);
    }
    ASSERT_FALSE(separatism->GetRecords().empty());
    Game::ProvinceSeparatism* record = separatism->GetRecords()[0];
    record->level = separatism->GetFirstLevel()->next;
    // Changes the level itself and with it the countdown of any record on it; the record under
    // test then starts with its days used up.
    record->level->daysToNextLevel = 2;
    record->daysLeft = 0;
    std::vector<bool> results;
    // Step 1 finds 0, reports true, resets to 2 and counts down to 1. Step 2 counts down to 0 and
    // reports false. Step 3 finds 0 again, and so on.
    for (int32_t step = 0; step < 7; ++step)
        results.push_back(record->OnDay());
    // Reset to the level's days and counted down in the same step: every second step runs out.
    EXPECT_EQ((std::vector<bool>{true, false, true, false, true, false, true}), results);
    EXPECT_EQ(separatism->GetFirstLevel()->next, record->GetLevel());
}

// A province of another civilisation: ten base days doubled, and economy 3.2 with population 0.4 cost
// ceil(7.2) = 8 of each resource. The conversion completes on its 20th day and gives the province the
// nation's first culture, which drops its record.
TEST_F(SeparatismSessionTest, AConversionOfAnotherCivilisationTakesTwentyDaysAndCostsEightOfEach)
{
    PrepareSeparatism(2);
    Game::NationDefinition* definition = player->GetDefinition();
    Game::NamedDefinition* own = session->GetWorldIndex()->FindByName(player->GetProvinces()[0]->GetInfo()->cultureKey);
    ASSERT_NE(nullptr, own);
    // The finished conversion gives the province the nation's first culture, so the list is cut
    // down to a known one that differs from the province's.
    definition->traits.clear();
    definition->traits.push_back(own);
    {
        LogCapture quiet;
        session->StartPlay(false);
    }
    ASSERT_FALSE(separatism->GetRecords().empty());
    Game::ProvinceSeparatism* record = separatism->GetRecords()[0];
    Game::Province* province = record->GetProvince();
    // Doubles the ten base days to 20.
    record->differentCivilisation = true;
    province->SetEconomicValue(3.2f);
    province->SetSecondValue(0.4f);
    EXPECT_EQ(20, record->GetConversionDuration());
    EXPECT_EQ(8, record->GetConversionMoneyCost());
    EXPECT_EQ(8, record->GetConversionSecondCost());
    Game::IntValueModule* treasury = Game::IntValueModule::Of(player->GetStateSet()->GetTreasury());
    Game::IntValueModule* primary = Game::IntValueModule::Of(player->GetPrimaryModule());
    treasury->SetValue(100);
    // One short of the cost of 8, while the treasury has plenty: both resources must suffice, so
    // the conversion is refused and stays not started.
    primary->SetValue(7);
    EXPECT_FALSE(record->CanConvert()) << "the second cost decides";
    record->StartConversion();
    EXPECT_TRUE(record->GetConversion()->IsNotStarted());
    primary->SetValue(8);
    // Both costs are taken at the start: 100 - 8 = 92 in the treasury and 8 - 8 = 0 in the other.
    record->StartConversion();
    ASSERT_TRUE(record->GetConversion()->IsRunning());
    EXPECT_EQ(92, treasury->GetValue());
    EXPECT_EQ(0, primary->GetValue());
    // Nothing is left to pay with, but CanConvert also covers the running conversion, which may be
    // called off.
    EXPECT_TRUE(record->CanConvert()) << "a running conversion can be cancelled";
    EXPECT_GT(record->GetConversionModifier(), 0.0f);
    // Nineteen steps, after which 19 of 20 days are done and the progress is 0.95. The next step
    // is the one that completes it.
    for (int32_t day = 1; day < 20; ++day)
    {
        record->OnDay();
        ASSERT_TRUE(record->GetConversion()->IsRunning()) << "day " << day;
    }
    EXPECT_NEAR(0.95f, record->GetConversionProgress(), 1e-5f);
    record->OnDay();
    EXPECT_EQ(Game::CultureConversion::kDone, record->GetConversion()->GetState());
    EXPECT_TRUE(scriptrt::StringEquals(own->key, province->GetInfo()->cultureKey));
    // The record itself is still held by the test and can be read, but manager and province have
    // let go of it, since the culture is now shared.
    EXPECT_EQ(nullptr, separatism->FindRecord(province)) << "the culture-changed event dropped the record";
    EXPECT_EQ(nullptr, province->GetSeparatism());
}

// Calming everything needs the whole summed cost: exactly that calms every record, one less none.
TEST_F(SeparatismSessionTest, CalmAllTakesTheExactSummedCostAndOneLessCalmsNothing)
{
    PrepareAllForeign(3);
    ASSERT_GE(separatism->GetRecords().size(), 2u);
    Game::SeparatismLevel* second = separatism->GetFirstLevel()->next;
    // Both curves are flat, so the cost does not depend on a province's values. The second is
    // negative and must count as 0 instead of lowering the price, which leaves 10 for each record.
    second->cost->economyCurve = VantoEngine::AnimationCurve::Linear(0.0f, 1.0f, 1000.0f, 1.0f);
    second->cost->weightCurve = VantoEngine::AnimationCurve::Linear(0.0f, -3.0f, 1000.0f, -3.0f);
    for (Game::ProvinceSeparatism* record : separatism->GetRecords())
        record->level = second;
    EXPECT_EQ(10, separatism->GetRecords()[0]->GetCalmCost()) << "a negative term counts 0";
    const int32_t total = 10 * static_cast<int32_t>(separatism->GetRecords().size());
    ASSERT_EQ(total, separatism->GetCalmAllCost());
    EXPECT_EQ(second, separatism->GetHighestLevel());
    // All records are on the second level, so calming the highest ones costs the same as calming
    // all.
    EXPECT_EQ(total, separatism->GetCalmHighestCost()) << "the first level costs nothing here";
    Game::IntValueModule* treasury = Game::IntValueModule::Of(player->GetStateSet()->GetTreasury());
    // Short by one. CalmAll must not spend what there is on some of the records; treasury and
    // levels stay as they are.
    treasury->SetValue(total - 1);
    separatism->CalmAll();
    EXPECT_EQ(total - 1, treasury->GetValue());
    for (const Game::ProvinceSeparatism* record : separatism->GetRecords())
        EXPECT_EQ(second, record->GetLevel());
    treasury->SetValue(total);
    separatism->CalmAll();
    EXPECT_EQ(0, treasury->GetValue());
    for (const Game::ProvinceSeparatism* record : separatism->GetRecords())
        EXPECT_EQ(separatism->GetFirstLevel(), record->GetLevel());
    EXPECT_EQ(separatism->GetFirstLevel(), separatism->GetHighestLevel());
    // The highest level is now the first, which cannot be calmed further, so the call takes no
    // money and changes no record.
    separatism->CalmHighest();
    EXPECT_EQ(0, treasury->GetValue()) << "nothing above the first level";
}

// A province lost to another nation loses its record and its alert; regained, it starts again at the
// first level.
TEST_F(SeparatismSessionTest, ALostProvinceLosesItsRecordAndRegainedStartsAtTheFirstLevel)
{
    PrepareAllForeign(3);
    ASSERT_FALSE(separatism->GetRecords().empty());
    Game::ProvinceSeparatism* record = nullptr;
    // A province other than the capital is wanted for the handover. There is no break, so the last
    // one that fits is taken.
    for (Game::ProvinceSeparatism* candidate : separatism->GetRecords())
        if (!candidate->GetProvince()->IsCapital())
            record = candidate;
    ASSERT_NE(nullptr, record);
    Game::Province* province = record->GetProvince();
    // Raised and put on alert, so that the loss has both a record and an alert to clear, and the
    // fresh start can be told from the old state.
    record->level = separatism->GetFirstLevel()->next->next;
    separatism->SetAlert(province, false);
    const size_t before = separatism->GetRecords().size();
    {
        LogCapture quiet;
        player->TakeProvince(owner, province, false, false, false, false);
    }
    EXPECT_EQ(before - 1, separatism->GetRecords().size());
    EXPECT_EQ(nullptr, separatism->FindRecord(province));
    // -1 is the answer for a province without an alert.
    EXPECT_EQ(-1, separatism->IndexOfAlert(province));
    {
        LogCapture quiet;
        owner->TakeProvince(player, province, false, false, false, false);
    }
    Game::ProvinceSeparatism* fresh = separatism->FindRecord(province);
    ASSERT_NE(nullptr, fresh);
    // A new record and not the old one brought back, so nothing of the former level or countdown
    // can survive.
    EXPECT_NE(record, fresh);
    EXPECT_EQ(separatism->GetFirstLevel(), fresh->GetLevel());
    EXPECT_EQ(separatism->GetFirstLevel()->daysToNextLevel, fresh->daysLeft);
}

// The records come back from a save with their levels, countdowns and conversions, the alerts rebuilt
// from the threshold, and the saved bytes again the same.
// Alerts raised in another order than the records' come back in the records' order: the manager's
// saved state (and its hash) is the same before and after the load.
TEST_F(SeparatismSessionTest, AlertsRaisedOutOfRecordOrderLoadToTheSameSavedState)
{
    PrepareAllForeign(3);
    ASSERT_GE(separatism->GetRecords().size(), 2u);
    Game::ProvinceSeparatism* early = separatism->GetRecords()[0];
    Game::ProvinceSeparatism* late = separatism->GetRecords()[1];
    // The later record rises first, so the alerts stand in the opposite order to the records. A
    // load that rebuilds them from the records gives the records' order.
    for (Game::ProvinceSeparatism* record : {late, early})
    {
        record->daysLeft = 0;
        record->OnDay();
    }
    ASSERT_EQ(2u, separatism->GetAlerts().size());
    ASSERT_EQ(late->GetProvince(), separatism->GetAlerts()[0]);
    // Hashes the manager alone, in the mode that covers the saved state. It takes the manager as
    // an argument because the load puts another one in its place.
    const auto savedHash = [](const Game::SeparatismManager& manager)
    {
        Game::StateHash hash = Game::StateHash::OfSavedState();
        manager.AddToStateHash(hash);
        return hash.Value();
    };
    const uint64_t before = savedHash(*separatism);
    const std::vector<uint8_t> saved = SessionTestSave(*session);
    {
        LogCapture quiet;
        ASSERT_EQ("", SessionTestLoad(*session, saved));
    }
    separatism = session->GetProvinceManager();
    EXPECT_EQ(2u, separatism->GetAlerts().size());
    EXPECT_EQ(before, savedHash(*separatism));
}

TEST_F(SeparatismSessionTest, RecordsComeBackFromASaveAndSaveTheSameBytes)
{
    PrepareAllForeign(3);
    ASSERT_GE(separatism->GetRecords().size(), 2u);
    Game::ProvinceSeparatism* high = separatism->GetRecords()[0];
    // The last level lies above the alert threshold. After the load an alert must be there for
    // this province, though none was raised here by hand.
    high->level = separatism->GetFirstLevel()->next->next;
    high->daysLeft = 4;
    Game::ProvinceSeparatism* converting = separatism->GetRecords()[1];
    // Enough for the conversion's cost in this resource, whatever the province's values are.
    Game::IntValueModule::Of(player->GetPrimaryModule())->SetValue(1000000);
    converting->StartConversion();
    ASSERT_TRUE(converting->GetConversion()->IsRunning());
    // One day into the conversion, so that the days left differ from the full duration and a
    // restart on load would be noticed.
    converting->OnDay();
    // Keys are kept as plain strings, because the records and provinces from before the load are
    // not those of the loaded game.
    const std::string highKey = gametestsupport::Utf8(high->GetProvince()->GetKey());
    const std::string convertingKey = gametestsupport::Utf8(converting->GetProvince()->GetKey());
    const int32_t convertingDays = converting->GetConversion()->GetDaysLeft();
    const size_t count = separatism->GetRecords().size();
    const std::vector<uint8_t> saved = SessionTestSave(*session);
    {
        LogCapture quiet;
        ASSERT_EQ("", SessionTestLoad(*session, saved));
    }
    separatism = session->GetProvinceManager();
    ASSERT_EQ(count, separatism->GetRecords().size());
    const Game::ProvinceSeparatism* loadedHigh = separatism->FindRecord(StringNew(highKey.c_str()));
    ASSERT_NE(nullptr, loadedHigh);
    EXPECT_EQ("level2", gametestsupport::Utf8(loadedHigh->GetLevel()->id));
    EXPECT_EQ(4, loadedHigh->daysLeft);
    EXPECT_EQ(loadedHigh, loadedHigh->GetProvince()->GetSeparatism());
    // One alert and not two: the converting province was never raised to the threshold.
    ASSERT_EQ(1u, separatism->GetAlerts().size());
    EXPECT_EQ(loadedHigh->GetProvince(), separatism->GetAlerts()[0]);
    const Game::ProvinceSeparatism* loadedConverting = separatism->FindRecord(StringNew(convertingKey.c_str()));
    ASSERT_NE(nullptr, loadedConverting);
    EXPECT_TRUE(loadedConverting->GetConversion()->IsRunning());
    EXPECT_EQ(convertingDays, loadedConverting->GetConversion()->GetDaysLeft());
    SessionTestExpectReloadSavesTheSameBytes(*session, saved);
}

// A rebel nation made during play gets a controller from the builder's default template, and a load
// gives it one again, its rules' state as saved: not the state of the nation sharing its index, whose
// controller was made after the rebel's (rebel indices are counted apart).
TEST_F(RebellionSessionTest, ARebelNationIsControlledFromItsRisingAndAfterALoad)
{
    Game::Nation* rebel = nullptr;
    ASSERT_NO_FATAL_FAILURE(rebel = RisenUnderControllers());
    ASSERT_NE(nullptr, rebel);
    ASSERT_NE(nullptr, rebel->GetController());
    EXPECT_TRUE(rebel->GetController()->IsRegistered());
    // FindBehaviour returns the general type; asking for the bloc rule's kind is what makes this
    // cast valid.
    auto* rule = static_cast<Game::ComputerBlocBehaviour*>(
        rebel->GetController()->FindBehaviour(Game::ComputerBlocBehaviour::kKind));
    ASSERT_NE(nullptr, rule);
    // 17 here and 29 for the nation with the same index: two marks that show after the load whose
    // state went to which controller.
    rule->SetInvitePeriod(17);
    const int32_t rebelIndex = rebel->GetIndex();
    Game::Nation* namesake = registry->GetNationByIndex(rebelIndex);
    ASSERT_NE(nullptr, namesake);
    ASSERT_FALSE(namesake->IsPlayer());
    Game::NationControllerBuilder* made = session->GetControllerBuilder();
    // The nation's controller is removed and made again, so that it comes after the rebel's. A
    // load that matched states by index alone would then be able to mix up the two.
    made->RemoveController(namesake->GetController());
    ASSERT_NE(nullptr,
              made->CreateController(namesake->GetDefinition()->key, *made->GetDefaultTemplate(), true, namesake));
    static_cast<Game::ComputerBlocBehaviour*>(
        namesake->GetController()->FindBehaviour(Game::ComputerBlocBehaviour::kKind))
        ->SetInvitePeriod(29);
    const std::vector<uint8_t> saved = SessionTestSave(*session);
    SessionTestExpectReloadSavesTheSameBytes(*session, saved);
    registry = session->GetWorldRegistry();
    ASSERT_EQ(1u, registry->GetRebelNations().size());
    // Reads the period back from a nation's restored rule. A missing controller or rule gives -1,
    // which matches neither mark, so the comparison fails instead of the test crashing.
    const auto invitePeriodOf = [](Game::Nation* nation)
    {
        EXPECT_NE(nullptr, nation->GetController());
        auto* restored = nation->GetController() != nullptr
                             ? static_cast<Game::ComputerBlocBehaviour*>(
                                   nation->GetController()->FindBehaviour(Game::ComputerBlocBehaviour::kKind))
                             : nullptr;
        return restored != nullptr ? restored->GetInvitePeriod() : -1;
    };
    EXPECT_EQ(17, invitePeriodOf(registry->GetRebelNations()[0]));
    EXPECT_EQ(29, invitePeriodOf(registry->GetNationByIndex(rebelIndex)));
}

// Crushed rebels leave play with their controller at once: the game object goes only at the frame's
// end, and a day played before it (a run without frames, or a day driver ahead of the frame) still
// counted the rebel's controller and its rules, so that the player's run and one without frames
// parted there.
TEST_F(RebellionSessionTest, CrushedRebelsLoseTheirControllerAtOnceNotWithTheirObjectAtTheFramesEnd)
{
    Game::Nation* rebel = nullptr;
    ASSERT_NO_FATAL_FAILURE(rebel = RisenUnderControllers());
    ASSERT_NE(nullptr, rebel);
    Game::NationController* controller = rebel->GetController();
    ASSERT_NE(nullptr, controller);
    Game::NationControllerBuilder* made = session->GetControllerBuilder();
    // Counted while the rebel's controller is registered, so that the number must be one lower as
    // soon as the front is closed, with no frame in between.
    const size_t controllers = made->GetControllers().size();
    Game::WarFront* front = RebelWar()->GetLink();
    front->Conclude(front->GetSideOf(owner));
    front->Close();
    ASSERT_TRUE(rebel->IsRemoved());
    // The reason this test plays no frame: the nation is already removed but its object is still
    // alive, and just in this gap the controller must be gone.
    ASSERT_TRUE(Game::Nation::IsAlive(rebel)) << "its game object goes at the frame's end";
    EXPECT_EQ(controllers - 1, made->GetControllers().size());
    EXPECT_FALSE(controller->IsRegistered());
    // The states to be saved are checked as well: no state may still be marked as a rebel's once
    // its nation has left play.
    for (const Game::ControllerState* state : made->SaveStates())
        EXPECT_FALSE(state->rebel) << "rebel " << state->nationIndex;
}
} // namespace gamesessiontests
