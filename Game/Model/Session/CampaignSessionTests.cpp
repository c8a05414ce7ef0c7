// Province campaigns in a played session: activation after the start date, progress to the outcome,
// unknown province keys, the campaigns' states saved with the war record, and a campaign as the keyed
// war-side record the scenario's actions add provinces to and its condition reads.

#include <algorithm>
#include <string>

#include "Game/Diplomacy/Wars/BattleExchange.h"
#include "Game/Diplomacy/Wars/BattleType.h"
#include "Game/Diplomacy/Wars/WarOperation.h"
#include "Game/Model/Session/GameSessionTestSupport.h"
#include "Game/Modules/NationScriptModule.h"
#include "Game/Rules/Conditions/ModuleCondition.h"
#include "Game/Rules/Notifications/CampaignNotifications.h"
#include "Game/Rules/Notifications/NotificationManager.h"

namespace gamesessiontests
{
// The cached pointers describe the world as it was first played. A load replaces that world, so a
// test that goes on after SessionTestLoad looks the campaign, and where needed the provinces, up
// again by key. PrepareCampaign only edits settings; calling StartPlay is left to each test,
// because that is where the campaign's province keys become entries.
class CampaignSessionTest : public SaveGameSessionTest
{
protected:
    // A session whose campaign "coast" lists two of the third nation's provinces and a key no province
    // has; its start date long past, sure to activate on its first day, each day worth 40 progress.
    void PrepareCampaign()
    {
        // The switches come before PlayNewGame, since the session it returns must already hold the
        // campaign.
        m_WithEvents = true;
        m_WithRebellions = true;
        m_WithCampaign = true;
        session = PlayNewGame(1);
        registry = session->GetWorldRegistry();
        // The ASSERT macros return from the function they stand in, which is why this helper
        // returns void.
        ASSERT_EQ(1u, session->GetCampaigns().size());
        campaign = session->GetCampaigns()[0];
        ASSERT_EQ(campaign, session->FindCampaign(StringNew("coast")));
        const Game::Nation* owner = registry->GetNationByIndex(2);
        first = owner->GetProvinces()[0];
        second = owner->GetProvinces()[1];
        // The unknown key sits between two real ones, so an entry for the second province also
        // proves that skipping a key does not end the reading of the list. All three must be in
        // place before StartPlay.
        campaign->provinceKeys->Add(first->GetKey());
        campaign->provinceKeys->Add(StringNew("nowhere"));
        campaign->provinceKeys->Add(second->GetKey());
        // With these settings one tick starts the campaign and brings an entry to 40, the next to
        // 80 and the third to 120, past the 100 that completes it.
        campaign->startYear = 1;
        campaign->activationChance = 1.0f;
        campaign->dailyProgress = 40.0f;
        // No scenario event has this key, so each time the outcome is raised the log gains one
        // unknown-key warning, and the tests count those.
        campaign->outcomeEventKey = StringNew("campaign.won");
    }

    // A war between the second and third nations fighting on its front, with the operation "raid" under
    // the battle type "field" launched by the first side and fought for some days. Both are listed by the
    // scenario's war manager too (`authored`), as designer data is.
    Game::WarOperation* LaunchFightingRaid(Game::WarManager* authored)
    {
        // Null stands for any stage that was not reached: no war, no fighting front, no launch, no
        // contest, or a fight already over. The callers assert on the result.
        Game::WarManager* wars = session->GetWarManager();
        Game::War* war = wars->StartWar(registry->GetNationByIndex(1), registry->GetNationByIndex(2), true, false);
        if (war == nullptr)
            return nullptr;
        Game::WarFront* front = war->CreateLink(0);
        front->Start();
        // Days are played through the session until the front leaves its mobilising state; the
        // limit of 400 keeps a front that never does so from hanging the test.
        for (int32_t day = 0; day < 400 && front->GetState() == Game::FrontState::Mobilising; ++day)
            PlayDays(1);
        // The empty check has to come before the next statement, which dereferences the first
        // entry of these forces.
        if (front->GetState() != Game::FrontState::Fighting || front->GetFirstSide()->GetForces()->entries.Count() == 0)
            return nullptr;
        // The unit is taken from what the first side really fields, so the battle type and the
        // requirements below name something it has.
        Game::UnitType* unit = (*front->GetFirstSide()->GetForces()->entries.begin()).second->type;
        const std::string unitKey = scriptrt::StringToUTF8(unit->key);
        Game::BattleType* battle = Game::BattleType::New("field");
        battle->chanceFactor = 5.0f;
        battle->progressMultiplier = 0.5f;
        battle->attackEntries->Add(Game::BattleUnitEntry::New(unitKey.c_str(), 10, 2)); // the launcher's edge
        Game::WarOperationDefinition* definition = Game::WarOperationDefinition::New("raid", 1);
        definition->displayName = StringNew("Raid");
        definition->loserPenaltyWhenFirstWins = 5;
        // The definition names its battle type by key rather than by pointer, so whichever manager
        // lists the operation must list the battle type as well.
        definition->battleTypeKey = battle->identifier;
        definition->launcherRequirements->Add(Game::OperationRequirement::New(unitKey.c_str(), 3, 1));
        definition->opponentRequirements->Add(Game::OperationRequirement::New(unitKey.c_str(), 3, 1));
        for (Game::WarManager* manager : {wars, authored})
        {
            // A manager that shares its operations list with the session's own is passed over, as
            // adding to both would put "raid" into the one list twice. A null `authored` is passed
            // over too.
            if (manager == nullptr || (manager != wars && manager->operations == wars->operations))
                continue;
            manager->battleTypes->Add(battle);
            manager->operations->Add(definition);
        }
        // Both sides are raised before the launch, because the definition has requirements for the
        // launcher and for the opponent.
        for (Game::FrontSide* side : {front->GetFirstSide(), front->GetSecondSide()})
            side->GetForces()->FindEntry(unit)->count = 1000;
        Game::WarOperation* operation = front->GetFirstSide()->LaunchOperation(definition);
        if (operation == nullptr)
            return nullptr;
        // The fixed seed makes the steps below draw the same numbers on every run.
        VantoEngine::Random::InitState(4);
        // The operation is stepped by itself, without playing session days, until its contest
        // appears. It may also finish first or use up the 40 steps; both leave no contest and end
        // in null.
        for (int32_t day = 0; day < 40 && !operation->IsFinished() && operation->GetContest() == nullptr; ++day)
            operation->DailyStep();
        if (operation->GetContest() == nullptr)
            return nullptr;
        // Two steps beyond the start of the contest give the exchange some progress worth saving.
        // An operation that ends within them is of no use to the callers, hence the last check.
        operation->DailyStep();
        operation->DailyStep();
        return operation->IsFinished() ? nullptr : operation;
    }

    // Counts messages, not occurrences: a message holding the text twice adds one.
    static size_t CountContaining(const LogCapture& log, const std::string& text)
    {
        size_t count = 0;
        for (const LogCapture::Message& message : log.Messages())
            count += message.text.find(text) != std::string::npos ? 1 : 0;
        return count;
    }

    GameSession* session = nullptr;
    Game::WorldRegistry* registry = nullptr;
    Game::ProvinceCampaign* campaign = nullptr;
    Game::Province* first = nullptr;
    Game::Province* second = nullptr;
};

// Either condition is enough alone: an entry marked done is complete at progress 0, and one not
// marked is complete at 100 but not yet at 99.9.
TEST(CampaignProvince, CompleteWhenDoneOrAtOneHundred)
{
    struct Case
    {
        float progress;
        bool done;
        bool complete;
    };
    for (const Case& c : {Case{100.0f, false, true}, Case{0.0f, true, true}, Case{99.9f, false, false}})
    {
        Game::CampaignProvince* entry = Game::CampaignProvince::New();
        entry->progress = c.progress;
        entry->done = c.done;
        EXPECT_EQ(entry->IsComplete(), c.complete) << c.progress << " " << c.done;
    }
}

TEST_F(CampaignSessionTest, AnUnknownProvinceKeyIsSkippedWithAWarning)
{
    PrepareCampaign();
    // The capture opens before StartPlay, as the warning is written while the entries are being
    // built.
    LogCapture log;
    session->StartPlay(false);
    // Three keys went in and two entries come out, with exactly one warning for the key between
    // them.
    EXPECT_EQ(campaign->GetEntries().Count(), 2);
    EXPECT_NE(campaign->FindEntry(first), nullptr);
    EXPECT_NE(campaign->FindEntry(second), nullptr);
    EXPECT_EQ(CountContaining(log, std::string(Game::Keys::kCampaignUnknownProvinceText) + "nowhere"), 1u);
    EXPECT_EQ(campaign->FindEntry(first)->campaign, campaign);
}

TEST_F(CampaignSessionTest, ItActivatesByChanceOnlyFromItsStartDate)
{
    PrepareCampaign();
    {
        // StartPlay warns about "nowhere" here too; the block confines this capture to that call.
        LogCapture quiet;
        session->StartPlay(false);
    }
    // The chance is still 1.0 at this point, so the start date alone can hold the campaign back
    // during the five ticks.
    campaign->startYear = 9999;
    for (int32_t day = 0; day < 5; ++day)
        campaign->Tick();
    EXPECT_FALSE(campaign->IsStarted()) << "before its start date";
    EXPECT_EQ(campaign->FindEntry(first)->progress, 0.0f);

    // From here the date no longer matters and only the chance decides.
    campaign->startYear = 1;
    campaign->activationChance = 0.25f;
    // Seeding just before the loop fixes the day on which the draw succeeds; the limit of 1000
    // ends the loop should it never do so.
    VantoEngine::Random::InitState(21);
    int32_t days = 0;
    while (!campaign->IsStarted() && days < 1000)
    {
        campaign->Tick();
        ++days;
    }
    EXPECT_TRUE(campaign->IsRunning());
    EXPECT_GT(days, 1) << "a quarter chance a day (seeded) takes more than the first day";
    // Exactly one day's worth: the failed days before activation added nothing, and the successful
    // one added its 40 at once.
    EXPECT_FLOAT_EQ(campaign->FindEntry(first)->progress, 40.0f) << "the activating day already counts";
}

TEST_F(CampaignSessionTest, AProvinceReachingOneHundredRaisesTheOutcomeOnce)
{
    PrepareCampaign();
    {
        LogCapture quiet;
        session->StartPlay(false);
    }
    // The head start parts the two provinces: the second passes 100 on the second tick while the
    // first is only at 80, so their outcomes can be counted separately.
    campaign->FindEntry(second)->progress = 50.0f;
    LogCapture log;
    // The warning text joined with the key stands in for the event itself, which does not exist in
    // this scenario.
    const std::string raised = std::string(Game::Keys::kEventUnknownKeyWarning) + "campaign.won";
    campaign->Tick(); // 40 and 90
    EXPECT_EQ(CountContaining(log, raised), 0u);
    campaign->Tick(); // 80 and 130: the second province is resolved
    EXPECT_EQ(CountContaining(log, raised), 1u);
    // Resolving removes the entry and moves it into the resolved count, so a finished province can
    // no longer be found.
    EXPECT_EQ(campaign->FindEntry(second), nullptr);
    EXPECT_EQ(campaign->GetResolvedCount(), 1);
    // The first of these ticks takes the remaining province from 80 to 120; the other nine show
    // that nothing is raised again.
    for (int32_t day = 0; day < 10; ++day)
        campaign->Tick();
    EXPECT_EQ(CountContaining(log, raised), 2u) << "each province once";
    EXPECT_EQ(campaign->GetResolvedCount(), 2);
    // Started and running are separate states: a campaign out of provinces stops running but still
    // counts as started.
    EXPECT_FALSE(campaign->IsRunning()) << "nothing left to campaign for";
    EXPECT_TRUE(campaign->IsStarted());
}

// The player's notices in the played game: the campaign's and one per province entry as it activates; a
// province's goes once its entry completes, the others stay; a save and load around them posts none again.
TEST_F(CampaignSessionTest, ActivatingPostsTheCampaignsNoticesAndACompletedProvincesNoticeGoes)
{
    PrepareCampaign();
    {
        LogCapture quiet;
        session->StartPlay(false);
    }
    Game::NotificationManager* notifications = session->GetNotifications();
    ASSERT_NE(notifications, nullptr);
    // The lambda captures by reference on purpose: after the load the test assigns new values to
    // `campaign` and `notifications`, and the same lambda then reads the loaded ones.
    const auto shown = [&]
    {
        std::vector<std::string> found;
        for (Game::Notification* notification : notifications->GetList(0))
            if (auto* campaignNotice = dynamic_cast<Game::CampaignNotification*>(notification))
                found.push_back(campaignNotice->campaign == campaign ? "campaign" : "another campaign");
            else if (auto* province = dynamic_cast<Game::CampaignProvinceNotification*>(notification))
                found.push_back(scriptrt::StringToUTF8(province->entry->province->GetKey()));
        // Sorting both this list and the expected one leaves the order of the notices out of the
        // comparison.
        std::sort(found.begin(), found.end());
        return found;
    };
    EXPECT_TRUE(shown().empty()) << "nothing before the campaign activates";
    // One played day is enough, as the chance is 1.0; both entries then stand at 40.
    PlayDays(1);
    ASSERT_TRUE(campaign->IsRunning());
    const std::string firstKey = scriptrt::StringToUTF8(first->GetKey());
    const std::string secondKey = scriptrt::StringToUTF8(second->GetKey());
    std::vector<std::string> expected = {"campaign", firstKey, secondKey};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(shown(), expected);

    // The next day takes this entry from 90 to 130 and completes it, while the first goes from 40
    // to 80 and keeps its notice.
    campaign->FindEntry(second)->progress = 90.0f;
    PlayDays(1);
    // The manager's own frame sweeps its lists (this fixture plays days without the manager's frames).
    notifications->Update();
    expected.erase(std::find(expected.begin(), expected.end(), secondKey));
    EXPECT_EQ(shown(), expected) << "the completed province's notice is done";

    const std::vector<uint8_t> saved = SessionTestSave(*session);
    {
        LogCapture quiet;
        ASSERT_EQ("", SessionTestLoad(*session, saved));
    }
    // Both pointers are fetched again, since the load has put new objects in their place.
    campaign = session->FindCampaign(StringNew("coast"));
    notifications = session->GetNotifications();
    ASSERT_NE(notifications, nullptr);
    notifications->Update();
    EXPECT_EQ(shown(), expected) << "notices are not saved: the loaded running campaign posts its own again, once";
    // Matching names would not be enough: a notice left over from before the load could carry the
    // same key, so the entry pointer itself is compared with the loaded campaign's.
    for (Game::Notification* notification : notifications->GetList(0))
    {
        if (auto* province = dynamic_cast<Game::CampaignProvinceNotification*>(notification))
        {
            EXPECT_EQ(province->entry, campaign->FindEntry(province->entry->province)) << "the loaded entry";
        }
    }
    campaign->dailyProgress = 40.0f; // the loaded scene's campaign has the scene's settings
    // The first province was saved at 80, so a single day at 40 brings it to 120.
    PlayDays(1);
    notifications->Update();
    EXPECT_EQ(shown(), std::vector<std::string>{"campaign"}) << "the first province completes a day on";
}

TEST_F(CampaignSessionTest, ARunningCampaignIsSavedWithTheWarsAndLoadsToTheSameBytes)
{
    PrepareCampaign();
    {
        LogCapture quiet;
        session->StartPlay(false);
    }
    // One tick starts the campaign and sets its day counter to 1, the value looked for after the
    // load.
    campaign->Tick();
    // Ticks of 40 can never add up to 12.5, so this value can only come back from the save. The
    // flag is set on the other entry, to show that each entry gets its own state.
    campaign->FindEntry(first)->progress = 12.5f;
    campaign->FindEntry(second)->secondFlag = true;
    const std::vector<uint8_t> saved = SessionTestSave(*session);

    // The live state is altered after saving, so the checks below cannot pass merely because
    // nothing changed.
    campaign->SetRunning(false);
    campaign->FindEntry(first)->progress = 0.0f;
    {
        LogCapture quiet;
        ASSERT_EQ("", SessionTestLoad(*session, saved));
    }
    campaign = session->FindCampaign(StringNew("coast"));
    ASSERT_NE(campaign, nullptr);
    EXPECT_TRUE(campaign->IsRunning());
    EXPECT_EQ(campaign->GetDayCounter(), 1);
    // The loaded world's provinces of the same keys.
    first = session->GetWorldRegistry()->FindProvince(first->GetKey());
    // The earlier province object is read once more for its key, then the pointer moves to its
    // counterpart in the loaded world.
    second = session->GetWorldRegistry()->FindProvince(second->GetKey());
    ASSERT_NE(campaign->FindEntry(first), nullptr);
    EXPECT_FLOAT_EQ(campaign->FindEntry(first)->progress, 12.5f);
    ASSERT_NE(campaign->FindEntry(second), nullptr);
    EXPECT_TRUE(campaign->FindEntry(second)->secondFlag);
    EXPECT_EQ(campaign->FindEntry(second)->campaign, campaign);
    SessionTestExpectReloadSavesTheSameBytes(*session, saved);
}

// A running campaign and an operation whose exchange has fought for some days: the war record (which
// carries the campaigns' states) reads back and writes the same bytes, the exchange's values with it.
TEST_F(CampaignSessionTest, ACampaignAndAFightingExchangeInFlightReadBackToTheSameWarRecord)
{
    PrepareCampaign();
    {
        LogCapture quiet;
        session->StartPlay(false);
    }
    campaign->Tick();
    Game::WarManager* wars = session->GetWarManager();
    ASSERT_NE(wars, nullptr);
    // No scenario manager is passed, because the record is read back into the very manager that
    // already lists the raid.
    Game::WarOperation* operation = LaunchFightingRaid(nullptr);
    ASSERT_NE(operation, nullptr);
    const float fought = operation->GetContest()->exchange->totalProgress;
    // A fought value of zero would equal that of an untouched exchange and make the later
    // comparison prove nothing.
    ASSERT_NE(fought, 0.0f);

    // Record 6 alone, read into the same manager.
    Game::BinaryWriter first;
    // Inside this test `first` and `second` are the local writers, which hide the fixture's
    // provinces of the same names.
    wars->WriteSave(first);
    // Stopping the campaign after writing means that only the war record can set it running again,
    // which the last check relies on.
    campaign->SetRunning(false);
    Game::BinaryReader reader(first.Bytes());
    // Reading and applying are two steps: ReadSaveData decodes the record, RestoreFromSave puts it
    // into the manager. No bytes may remain between them, or the reader and writer disagree on the
    // layout.
    Game::WarManagerSaveData* data = Game::WarManager::ReadSaveData(reader, wars);
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(reader.Remaining(), 0u);
    wars->RestoreFromSave(*data);
    Game::BinaryWriter second;
    wars->WriteSave(second);
    const std::vector<uint8_t> before(first.Bytes().begin(), first.Bytes().end());
    const std::vector<uint8_t> after(second.Bytes().begin(), second.Bytes().end());
    // The four-iterator form stops at the end of the shorter record, so lengths that differ are
    // handled too; the offset then reported is the shorter length.
    const auto differs = std::mismatch(before.begin(), before.end(), after.begin(), after.end());
    EXPECT_EQ(before, after) << "first difference at byte " << (differs.first - before.begin()) << " of "
                             << before.size();
    // The raid was launched by the first side of the only war's front, so the restored operation
    // is looked for along the same path.
    const Game::WarOperation* loaded = wars->GetWars()[0]->GetLink()->GetFirstSide()->GetActiveOperation();
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(loaded->GetContest(), nullptr);
    EXPECT_EQ(loaded->GetContest()->exchange->totalProgress, fought);
    EXPECT_EQ(loaded->GetContest()->battleType->identifier, operation->GetContest()->battleType->identifier);
    EXPECT_TRUE(campaign->IsRunning());
}

// The whole save loaded into the session: the war manager a load makes afresh from the scenario's copies
// its operation definitions and battle types, so the running operation comes back under its own.
TEST_F(CampaignSessionTest, ASaveWithARunningOperationLoadsIntoAFreshWarManager)
{
    PrepareCampaign();
    {
        LogCapture quiet;
        session->StartPlay(false);
    }
    // This is the manager on the scenario's prefab, not the session's. The raid must be listed on
    // it before the load, or the fresh manager would have no definition to put the operation
    // under.
    auto* authored = session->GetCurrentScenario()->warManagerPrefab->GetComponent<Game::WarManager>();
    ASSERT_NE(authored, nullptr);
    Game::WarOperation* operation = LaunchFightingRaid(authored);
    ASSERT_NE(operation, nullptr);
    const float fought = operation->GetContest()->exchange->totalProgress;
    const std::vector<uint8_t> saved = SessionTestSave(*session);
    // Kept only to compare addresses after the load; it is not dereferenced there.
    Game::WarManager* before = session->GetWarManager();
    {
        LogCapture quiet;
        ASSERT_EQ("", SessionTestLoad(*session, saved));
    }
    Game::WarManager* wars = session->GetWarManager();
    ASSERT_NE(wars, before);
    ASSERT_EQ(wars->GetWars().size(), 1u);
    const Game::WarOperation* loaded = wars->GetWars()[0]->GetLink()->GetFirstSide()->GetActiveOperation();
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(loaded->GetContest(), nullptr);
    // The pointers are compared, so the operation must use the fresh manager's own definition and
    // not one left from the manager before it. The name and the penalty of 5 show that the copy
    // kept its fields.
    EXPECT_EQ(loaded->GetDefinition(), wars->FindOperation(StringNew("raid")));
    EXPECT_EQ(scriptrt::StringToUTF8(loaded->GetDefinition()->displayName), "Raid");
    EXPECT_EQ(loaded->GetDefinition()->loserPenaltyWhenFirstWins, 5);
    EXPECT_EQ(loaded->GetContest()->battleType, wars->FindBattleType(StringNew("field")));
    // Exact equality is intended: the progress must come back as the same float, without rounding.
    EXPECT_EQ(loaded->GetContest()->exchange->totalProgress, fought);
    SessionTestExpectReloadSavesTheSameBytes(*session, saved);
}

// States of campaigns the loading session does not have are read and skipped; two campaigns of one
// name: the state goes into the first.
TEST_F(CampaignSessionTest, StatesGoToTheFirstCampaignOfTheirNameAndMissingOnesAreSkipped)
{
    PrepareCampaign();
    {
        LogCapture quiet;
        session->StartPlay(false);
    }
    campaign->Tick();
    Game::BinaryWriter writer;
    // Only the campaign set is written here, without the rest of the war record.
    session->GetCampaignSaveSet()->WriteTo(writer);
    writer.WriteInt32(77); // what follows the set in the record

    Game::BinaryReader reader(writer.Bytes());
    Game::ProvinceCampaignSaveSet* read = Game::ProvinceCampaignSaveSet::ReadFrom(reader);
    ASSERT_FALSE(reader.Failed());
    // Reading 77 shows that ReadFrom took exactly the set's bytes; one too few or too many would
    // shift this number.
    EXPECT_EQ(reader.ReadInt32(), 77);
    Game::GameList<Game::ProvinceCampaign*> none;
    // With no campaign to match, every state is dropped. The same set is restored again below, so
    // Restore must not use it up.
    read->Restore(&none, registry);

    auto* twinA = Instance<Game::ProvinceCampaign>(Make(Game::ProvinceCampaign::StaticClass(), false, "Twin A"));
    auto* twinB = Instance<Game::ProvinceCampaign>(Make(Game::ProvinceCampaign::StaticClass(), false, "Twin B"));
    // Both twins take the key the saved state carries, so only their order in the list can decide
    // between them.
    twinA->key = twinB->key = StringNew("coast");
    Game::GameList<Game::ProvinceCampaign*> twins{twinA, twinB};
    read->Restore(&twins, registry);
    EXPECT_TRUE(twinA->IsRunning());
    // The test gave the twin no province keys and never starts play on it, so its two entries come
    // from the saved state, matched to provinces through the registry.
    EXPECT_EQ(twinA->GetEntries().Count(), 2);
    EXPECT_NE(twinA->FindEntry(first), nullptr);
    EXPECT_FALSE(twinB->IsRunning());
    EXPECT_EQ(twinB->GetEntries().Count(), 0);
}

// The campaign "coast" with no province of its own, written to through the player's script module as
// an action definition writes it, and asked through a scenario condition. A scenario may have no war
// manager (`withWars` false): the war record then still carries the campaigns.
class WarSideActionTest : public CampaignSessionTest
{
protected:
    void PrepareEmptySide(bool withWars)
    {
        // The rebellions switch is what decides here whether the session has a war manager, hence
        // the parameter's name.
        m_WithRebellions = withWars;
        m_WithCampaign = true;
        session = PlayNewGame(1);
        registry = session->GetWorldRegistry();
        campaign = session->FindCampaign(StringNew("coast"));
        ASSERT_NE(campaign, nullptr);
        {
            LogCapture quiet;
            session->StartPlay(false);
        }
        // No keys are added as PrepareCampaign does, so whatever entry a test finds later was put
        // there by the action.
        ASSERT_EQ(campaign->GetEntries().Count(), 0);
        script = Game::NationScriptModule::Of(session->GetPlayerNation()->GetKind22Module());
        ASSERT_NE(script, nullptr);
    }

    // The action's text record: the province key (or nation name) and the war-side record's key.
    void AddToSide(bool side, const std::string& provinceOrNation, const char* record = "coast") const
    {
        // The side only picks the script member: false goes through the A member and leaves an
        // entry's secondFlag clear, true goes through the B member and sets it.
        script->ApplyModifier(
            2, StringNew(side ? Game::Keys::ScriptMember::kAddToWarSideB : Game::Keys::ScriptMember::kAddToWarSideA),
            StringNew(provinceOrNation.c_str()), StringNew(record), 0.0f);
    }

    // The condition holds when the record's answer equals `expected`. Asking with true and then
    // with false therefore tells a real "holds none" from a condition that fails whatever is
    // asked.
    bool SideHoldsProvinces(const char* record, bool expected) const
    {
        Game::ModuleCondition* condition = Game::ModuleCondition::New();
        condition->moduleKind = Game::NationScriptModule::kKind;
        condition->memberName = StringNew(Game::Keys::ScriptMember::kWarSideHoldsProvinces);
        condition->argument = StringNew(record);
        condition->booleanValue = expected;
        return condition->Evaluate(session->GetPlayerNation());
    }

    static std::string KeyOf(const Game::Province* province) { return scriptrt::StringToUTF8(province->GetKey()); }

    // Set by PrepareEmptySide from the player's nation and not fetched again after a load, so
    // AddToSide belongs before one.
    Game::NationScriptModule* script = nullptr;
};

TEST_F(WarSideActionTest, AProvinceIsAddedOnceWithItsSideAndTheConditionReadsTheSameRecord)
{
    PrepareEmptySide(false);
    Game::Province* target = registry->GetNationByIndex(2)->GetProvinces()[1];
    Game::Province* other = registry->GetNationByIndex(3)->GetProvinces()[0];
    // An empty record answers "holds none"; a missing one the negation of what is expected.
    EXPECT_FALSE(SideHoldsProvinces("coast", true));
    EXPECT_TRUE(SideHoldsProvinces("coast", false));
    EXPECT_FALSE(SideHoldsProvinces("nowhere", true));
    EXPECT_TRUE(SideHoldsProvinces("nowhere", false));

    // The spaces around the key must be ignored: this call and the next name the same province and
    // may leave only one entry. Four calls for two provinces give the count of 2 below.
    AddToSide(false, " " + KeyOf(target) + " ");
    AddToSide(false, KeyOf(target));
    AddToSide(true, KeyOf(target)); // already held: its side stays
    AddToSide(true, KeyOf(other));
    ASSERT_EQ(campaign->GetEntries().Count(), 2);
    ASSERT_NE(campaign->FindEntry(target), nullptr);
    EXPECT_FALSE(campaign->FindEntry(target)->secondFlag);
    ASSERT_NE(campaign->FindEntry(other), nullptr);
    EXPECT_TRUE(campaign->FindEntry(other)->secondFlag);
    EXPECT_EQ(campaign->FindEntry(other)->campaign, campaign);
    EXPECT_TRUE(SideHoldsProvinces("coast", true));
    EXPECT_FALSE(SideHoldsProvinces("coast", false));

    // The entries and their sides come back with a load, though the scenario has no war manager.
    const std::vector<uint8_t> saved = SessionTestSave(*session);
    {
        LogCapture quiet;
        ASSERT_EQ("", SessionTestLoad(*session, saved));
    }
    campaign = session->FindCampaign(StringNew("coast"));
    ASSERT_NE(campaign, nullptr);
    // `other` belongs to the world before the load and serves only for its key; the entry is found
    // through the loaded world's province.
    const Game::CampaignProvince* loaded =
        campaign->FindEntry(session->GetWorldRegistry()->FindProvince(other->GetKey()));
    EXPECT_EQ(campaign->GetEntries().Count(), 2);
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->secondFlag);
    SessionTestExpectReloadSavesTheSameBytes(*session, saved);
}

TEST_F(WarSideActionTest, ANationNameDrawsOneOfItsProvincesFromTheSeededGenerator)
{
    PrepareEmptySide(false);
    const Game::Nation* named = registry->GetNationByIndex(2);
    const std::string name = scriptrt::StringToUTF8(named->GetDefinition()->key);
    const Game::GameList<Game::Province*>& owned = named->GetProvinces();
    // With a single province every draw would pick the same one and the test could not tell them
    // apart.
    ASSERT_GT(owned.size(), 1u);
    for (int32_t seed : {3, 11, 40})
    {
        // The expected pick is worked out first by making the same draw from the same seed. The
        // draw after it is noted too, to count later how many the action made.
        VantoEngine::Random::InitState(seed);
        const auto expected = static_cast<size_t>(VantoEngine::Random::Range(0, static_cast<int32_t>(owned.size())));
        const int32_t next = VantoEngine::Random::Range(0, 1000);
        // Which province the previous seed added varies, so all of the nation's are resolved,
        // including those without an entry.
        for (Game::Province* province : owned)
            campaign->ResolveWon(province); // out again, so each seed's draw is seen
        ASSERT_EQ(campaign->GetEntries().Count(), 0);

        // Seeding again after the clearing puts the generator back at the start, so the action's
        // draw is the one predicted above.
        VantoEngine::Random::InitState(seed);
        AddToSide(true, name);
        ASSERT_EQ(campaign->GetEntries().Count(), 1) << seed;
        EXPECT_NE(campaign->FindEntry(owned[expected]), nullptr) << "seed " << seed;
        // If the action drew once, the generator now gives the noted second number; no draw or an
        // extra one would shift the sequence.
        EXPECT_EQ(VantoEngine::Random::Range(0, 1000), next) << "one draw, seed " << seed;
    }
}

TEST_F(WarSideActionTest, NothingIsAddedWithoutTheRecordOrTheProvinceOrForAProvinceThePlayerFightsOver)
{
    PrepareEmptySide(true);
    Game::Nation* player = session->GetPlayerNation();
    Game::Nation* enemy = registry->GetNationByIndex(2);
    Game::Province* contested = enemy->GetProvinces()[0];
    const std::string enemyName = scriptrt::StringToUTF8(enemy->GetDefinition()->key);

    VantoEngine::Random::InitState(5);
    // The first number after seed 5 is noted and the seed set again, so any draw by the three
    // failing calls would show.
    const int32_t next = VantoEngine::Random::Range(0, 1000);
    VantoEngine::Random::InitState(5);
    // The misses differ: a known province with an unknown record, a known nation with an unknown
    // record, and a known record with text that names neither.
    AddToSide(false, KeyOf(contested), "nowhere");
    AddToSide(false, enemyName, "nowhere");
    AddToSide(false, "no such province or nation");
    EXPECT_EQ(campaign->GetEntries().Count(), 0);
    EXPECT_EQ(VantoEngine::Random::Range(0, 1000), next) << "no record, no draw";

    ASSERT_NE(session->GetWarManager(), nullptr);
    Game::War* war = session->GetWarManager()->StartWar(enemy, player, false, false);
    ASSERT_NE(war, nullptr);
    // The war is tied to this province before the action runs, since it is the tie to a war of the
    // player's that makes the action refuse it.
    war->SetCampaignProvince(Game::CampaignProvince::New(contested));
    AddToSide(true, KeyOf(contested));
    EXPECT_EQ(campaign->FindEntry(contested), nullptr) << "a war of the player's is fought over it";
    // Another province of the same enemy is still accepted, so the refusal concerns the contested
    // province and not the nation at war.
    AddToSide(true, KeyOf(enemy->GetProvinces()[1]));
    EXPECT_NE(campaign->FindEntry(enemy->GetProvinces()[1]), nullptr);
}
} // namespace gamesessiontests
