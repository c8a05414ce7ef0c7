// Secession chains in a played session: starting for the player, the offer, unrest candidates,
// tracking and progress, the secession war, and the chains' saved state.

#include <map>

#include "Game/Data/GameAnalytics.h"
#include "Game/Data/GameAnalyticsTestSupport.h"
#include "Game/Diplomacy/Events/RunningEvent.h"
#include "Game/Diplomacy/Events/ScenarioEventDefinition.h"
#include "Game/Diplomacy/Wars/WarOption.h"
#include "Game/Model/Session/GameSessionTestSupport.h"

namespace gamesessiontests
{
class SecessionChainSessionTest : public SaveGameSessionTest
{
protected:
    // A session with the rebellion and war managers and the chain "north", not started yet: its start
    // date long past, offers due each tick at any level.
    void PrepareChain()
    {
        m_WithRebellions = true;
        m_WithSecessionChain = true;
        session = PlayNewGame(1);
        registry = session->GetWorldRegistry();
        player = session->GetPlayerNation();
        ASSERT_EQ(1u, session->GetSecessionChains().size());
        chain = session->GetSecessionChains()[0];
        ASSERT_EQ(chain, session->FindSecessionChain(StringNew("north")));
        chain->startYear = 1;
        chain->startMonth = 1;
        chain->startDay = 1;
        chain->levelThreshold = -1000;
        chain->maximumOwnerLevel = 1000;
        chain->activeDuration = 1000;
    }

    void StartChain()
    {
        LogCapture quiet;
        session->StartPlay(false);
        ASSERT_TRUE(chain->IsStarted());
    }

    // The chain started and tracking the player's last province that is not its capital, whose record,
    // decided, starts the secession war (null without such a province).
    struct SecessionStart
    {
        Game::Province* province = nullptr;
        Game::SecessionRecord* record = nullptr;
        Game::War* war = nullptr;
    };
    SecessionStart StartSecessionWar()
    {
        PrepareChain();
        StartChain();
        SecessionStart start;
        for (Game::Province* candidate : player->GetProvinces())
            if (!candidate->IsCapital())
                start.province = candidate;
        if (start.province == nullptr)
            return start;
        chain->TrackProvince(start.province, true);
        start.record = *chain->GetTrackedProvinces().Find(start.province);
        start.record->decided = true;
        LogCapture quiet;
        start.war = chain->StartSecessionWar(player, start.record);
        return start;
    }

    void Ticks(int32_t count)
    {
        LogCapture quiet;
        for (int32_t i = 0; i < count; ++i)
            chain->OnTick();
    }

    // The player's provinces' records as the chain tracks them, by key.
    std::string TrackedKeys() const
    {
        std::string keys;
        for (const auto& [province, record] : chain->GetTrackedProvinces())
            keys += " " + gametestsupport::Utf8(province->GetKey());
        return keys;
    }

    GameSession* session = nullptr;
    Game::WorldRegistry* registry = nullptr;
    Game::Nation* player = nullptr;
    Game::SecessionChain* chain = nullptr;
};

// With a name list the chain starts only for a player nation it names.
TEST_F(SecessionChainSessionTest, AChainWhoseNamesLackThePlayerNationNeverStarts)
{
    PrepareChain();
    chain->nationNames->Add(StringNew("no.such.nation"));
    {
        LogCapture quiet;
        session->StartPlay(false);
    }
    EXPECT_FALSE(chain->IsStarted());
    chain->nationNames->Add(player->GetDefinition()->nameKey);
    chain->StartForPlayer(player);
    EXPECT_TRUE(chain->IsStarted());
}

// The tick that first reaches the start date checks the offer at once; a pending offer waits; the
// first option accepts.
TEST_F(SecessionChainSessionTest, TheFirstTickPastTheStartDateOffersAtOnceAndOptionOneAccepts)
{
    PrepareChain();
    chain->offerInterval = 5;
    chain->offerChance = 100;
    StartChain();
    Ticks(1);
    EXPECT_TRUE(chain->IsStartReached());
    ASSERT_EQ(1u, chain->GetShownEvents().size()) << "the period counter starts at the interval";
    EXPECT_TRUE(chain->IsOfferPending());
    EXPECT_TRUE(chain->IsOfferedOnce());
    Ticks(10);
    EXPECT_EQ(1u, chain->GetShownEvents().size()) << "no second offer while one is out";

    Game::ScenarioEventDefinition* offer = chain->GetShownEvents()[0];
    ASSERT_EQ(2, offer->GetStageCount());
    EXPECT_TRUE(offer->oneShot);
    EXPECT_EQ(player, offer->nation);
    Game::EventStage* accept = offer->GetStage(0);
    ASSERT_NE(nullptr, accept->onNation);
    int32_t raised = 0;
    static int32_t s_Raised = 0;
    s_Raised = 0;
    chain->ActiveChanged.Add(nullptr, [](scriptrt::ManagedObject*, Game::SecessionChain*) { ++s_Raised; });
    accept->onNation(accept, player);
    raised = s_Raised;
    EXPECT_TRUE(chain->IsActive());
    EXPECT_FALSE(chain->IsOfferPending());
    EXPECT_EQ(1, raised);
}

// A draw of r in [0, 100) succeeds when r < percent: chance 0 never, chance 100 always.
TEST_F(SecessionChainSessionTest, RollPercentZeroNeverSucceedsAndHundredAlways)
{
    gametestsupport::SeedEngineRandom(11);
    int32_t zero = 0;
    int32_t hundred = 0;
    int32_t ten = 0;
    for (int32_t i = 0; i < 2000; ++i)
    {
        zero += Game::SecessionChain::RollPercent(0) ? 1 : 0;
        hundred += Game::SecessionChain::RollPercent(100) ? 1 : 0;
        ten += Game::SecessionChain::RollPercent(10) ? 1 : 0;
    }
    EXPECT_EQ(0, zero);
    EXPECT_EQ(2000, hundred);
    EXPECT_GT(ten, 100);
    EXPECT_LT(ten, 300);
}

// Active: the unrest attempt picks a province of the player (mode 1) and its event's option tracks it;
// tracked provinces grow by the step each tick, and one at 100 is lost.
TEST_F(SecessionChainSessionTest, AnActiveChainTracksAnUnrestProvinceAndLosesItAtAHundred)
{
    PrepareChain();
    chain->mode = Game::SecessionChain::kModeOwn;
    chain->unrestInterval = 1;
    chain->unrestChance = 100;
    chain->progressStep = 40.0f;
    // A key without a text reads as itself: the filled description is "Unrest in " and the name.
    chain->provinceDescriptionKey = StringNew("Unrest in {0}");
    StartChain();
    chain->SetActive(true);
    LogCapture logs;
    chain->OnTick();
    ASSERT_EQ(1u, chain->GetShownEvents().size());
    Game::ScenarioEventDefinition* unrest = chain->GetShownEvents()[0];
    ASSERT_EQ(1, unrest->GetStageCount());
    // The event keeps its description's key; its text is that key's text with the province's name,
    // which is never looked up as a key.
    EXPECT_EQ("Unrest in {0}", gametestsupport::Utf8(unrest->bodyKey));
    const std::string body = gametestsupport::Utf8(unrest->body);
    EXPECT_TRUE(body.starts_with("Unrest in ") && body.find("{0}") == std::string::npos) << body;
    EXPECT_FALSE(logs.Contains(std::string(Game::Keys::kTextTableMissingKeyLog) + "\"" + body + "\""));
    static Game::SecessionRecord* s_Tracked = nullptr;
    s_Tracked = nullptr;
    chain->ProvinceTracked.Add(nullptr,
                               [](scriptrt::ManagedObject*, Game::SecessionRecord* record) { s_Tracked = record; });
    unrest->GetStage(0)->onNation(unrest->GetStage(0), player);
    ASSERT_NE(nullptr, s_Tracked);
    Game::Province* province = s_Tracked->GetProvince();
    EXPECT_EQ(player, province->GetOwner());
    EXPECT_EQ(chain, s_Tracked->chain);
    EXPECT_TRUE(scriptrt::StringEquals(chain->GetKey(), s_Tracked->chainKey));
    EXPECT_EQ(1, chain->GetTrackedProvinces().Count());
    unrest->GetStage(0)->onNation(unrest->GetStage(0), player);
    EXPECT_EQ(1, chain->GetTrackedProvinces().Count()) << "a tracked province is not tracked again";

    chain->unrestChance = 0;
    const size_t shown = chain->GetShownEvents().size();
    Ticks(2);
    ASSERT_EQ(1, chain->GetTrackedProvinces().Count());
    EXPECT_FLOAT_EQ(80.0f, s_Tracked->progress);
    Ticks(1);
    EXPECT_EQ(0, chain->GetTrackedProvinces().Count()) << "lost at 100";
    ASSERT_EQ(shown + 1, chain->GetShownEvents().size()) << "the lost-province event";
}

// A decided record at 100 stays until its war is settled; a one-shot chain that offered and was
// declined keeps its tracked provinces growing and never offers again.
TEST_F(SecessionChainSessionTest, ADecidedRecordStaysAndADeclinedOneShotChainOnlyProgresses)
{
    PrepareChain();
    chain->oneShot = true;
    chain->offerChance = 100;
    chain->progressStep = 60.0f;
    StartChain();
    Ticks(1);
    ASSERT_EQ(1u, chain->GetShownEvents().size());
    Game::EventStage* decline = chain->GetShownEvents()[0]->GetStage(1);
    decline->onNation(decline, player);
    EXPECT_FALSE(chain->IsOfferPending());
    EXPECT_FALSE(chain->IsActive());

    Game::Province* first = player->GetProvinces()[0];
    Game::Province* second = player->GetProvinces()[1];
    chain->TrackProvince(first, false);
    chain->TrackProvince(second, true);
    const Game::SecessionRecord* const* decided = chain->GetTrackedProvinces().Find(second);
    ASSERT_NE(nullptr, decided);
    const_cast<Game::SecessionRecord*>(*decided)->decided = true;
    Ticks(5);
    EXPECT_EQ(1u + 1u, chain->GetShownEvents().size()) << "only the first province's lost event, no new offer";
    ASSERT_EQ(1, chain->GetTrackedProvinces().Count());
    EXPECT_TRUE(chain->GetTrackedProvinces().Contains(second));
    EXPECT_GE((*chain->GetTrackedProvinces().Find(second))->progress, 100.0f);
}

// Mode 2: foreign provinces bordering the player's, each once per border it shares.
TEST_F(SecessionChainSessionTest, BorderCandidatesAppearOncePerBorderWithThePlayer)
{
    PrepareChain();
    chain->mode = Game::SecessionChain::kModeBorder;
    StartChain();
    std::map<Game::Province*, int32_t> expected;
    for (Game::ProvinceView* view : player->GetProvinceViews())
    {
        scriptrt::List<Game::ProvinceView*>* neighbours = view->GetNeighbours();
        for (int32_t i = 0; neighbours != nullptr && i < neighbours->Count(); ++i)
            if (Game::Province* province = (*neighbours)[i]->GetProvince(); province->GetOwner() != player)
                ++expected[province];
    }
    ASSERT_FALSE(expected.empty());
    std::map<Game::Province*, int32_t> found;
    for (Game::Province* province : chain->CollectCandidates())
        ++found[province];
    EXPECT_EQ(expected, found);
    bool several = false;
    for (const auto& [province, count] : found)
        several = several || count > 1;
    EXPECT_TRUE(several) << "the world gives some province two borders with the player";

    chain->mode = 7;
    EXPECT_TRUE(chain->CollectCandidates().empty()) << "an unknown mode has no candidates";
}

// Fighting the separatists: a rebel nation for the province, at war with the acting nation; a province
// of that war is tracked no more.
TEST_F(SecessionChainSessionTest, FightingTheSeparatistsStartsTheSecessionWar)
{
    gametestsupport::AnalyticsCapture analytics;
    auto [province, record, war] = StartSecessionWar();
    ASSERT_NE(nullptr, war);
    EXPECT_EQ(war, chain->GetSecessionWar());
    EXPECT_TRUE(war->IsSecessionWar());
    EXPECT_EQ(record, war->GetSecessionRecord());
    Game::Nation* seceded = war->GetDefender();
    ASSERT_NE(nullptr, seceded);
    EXPECT_TRUE(seceded->IsRebel());
    EXPECT_EQ("Separatists of " + gametestsupport::Utf8(player->GetDisplayName()),
              gametestsupport::Utf8(seceded->get_name()));
    ASSERT_EQ(1u, seceded->GetProvinces().size());
    EXPECT_EQ(province, seceded->GetProvinces()[0]);
    EXPECT_EQ(player, province->GetOwner()) << "the war moves the province";
    ASSERT_NE(nullptr, war->GetLink());
    EXPECT_TRUE(war->GetLink()->GetFirstSide()->GetSecessionFlag());
    EXPECT_FALSE(war->AreSidesAdjacent());

    // The acting nation wins: the front's decision hands the end to the chain.
    const size_t shown = chain->GetShownEvents().size();
    {
        LogCapture quiet;
        war->GetLink()->Conclude(war->GetLink()->GetSideOf(player));
    }
    EXPECT_EQ(shown + 1, chain->GetShownEvents().size()) << "the suppressed event";
    EXPECT_EQ(1u, analytics.CountNamed(Game::GameAnalytics::kSecessionSuppressedEvent));
    EXPECT_EQ(0, chain->GetTrackedProvinces().Count());
    chain->TrackProvince(province, false);
    EXPECT_EQ(0, chain->GetTrackedProvinces().Count()) << "the running secession war's province";
}

// The chain's binary state: what it writes it reads back (tracked records found by owner and key).
TEST_F(SecessionChainSessionTest, TheBinaryStateReadsBackWhatItWrote)
{
    PrepareChain();
    StartChain();
    chain->SetActive(true);
    chain->SetPeriodCounter(7);
    chain->SetUnrestCounter(3);
    chain->TrackProvince(player->GetProvinces()[0], false);
    chain->TrackProvince(player->GetProvinces()[1], false);
    (*chain->GetTrackedProvinces().Find(player->GetProvinces()[1]))->progress = 42.5f;
    Game::BinaryWriter writer;
    chain->WriteState(writer);
    const std::string before = TrackedKeys();
    chain->SetActive(false);
    chain->SetPeriodCounter(0);
    chain->TrackProvince(player->GetProvinces()[2], false);
    Game::BinaryReader reader(writer.Bytes());
    chain->ReadState(reader);
    ASSERT_FALSE(reader.Failed());
    EXPECT_EQ(0u, reader.Remaining());
    EXPECT_TRUE(chain->IsActive());
    EXPECT_EQ(7, chain->GetPeriodCounter());
    EXPECT_EQ(3, chain->GetUnrestCounter());
    EXPECT_EQ(before, TrackedKeys());
    EXPECT_FLOAT_EQ(42.5f, (*chain->GetTrackedProvinces().Find(player->GetProvinces()[1]))->progress);

    Game::BinaryWriter again;
    chain->WriteState(again);
    EXPECT_TRUE(std::equal(writer.Bytes().begin(), writer.Bytes().end(), again.Bytes().begin(), again.Bytes().end()));
}

// Save, load and save again with a rebellion running, separatism records and an active chain with a
// tracked province: the same bytes, the chain's state back, and ActiveChanged raised again half a second
// after the load.
TEST_F(SecessionChainSessionTest, ASaveWithARebellionSeparatismAndARunningChainLoadsAndSavesTheSameBytes)
{
    m_SeparatismLevels = 3;
    PrepareChain();
    player->GetDefinition()->traitKeys = Game::NationDefinition::KeyList::New();
    StartChain();
    Game::SeparatismManager* separatism = session->GetProvinceManager();
    ASSERT_FALSE(separatism->GetRecords().empty());
    separatism->GetRecords()[0]->level = separatism->GetFirstLevel()->next;
    separatism->SetAlert(separatism->GetRecords()[0]->GetProvince(), false);
    Game::Nation* owner = registry->GetNationByIndex(2);
    Game::Province* rising = owner->GetProvinces().back();
    {
        LogCapture quiet;
        session->GetRebellions()->StartRebellion(owner, rising);
    }
    ASSERT_NE(nullptr, owner->GetRebelNation());
    chain->SetActive(true);
    chain->SetPeriodCounter(4);
    chain->TrackProvince(player->GetProvinces()[0], true);
    (*chain->GetTrackedProvinces().Find(player->GetProvinces()[0]))->progress = 12.5f;
    PlayDays(2);
    const std::string tracked = TrackedKeys();
    const std::vector<uint8_t> saved = SessionTestSave(*session);
    const uint64_t hash = SavedStateHashOf(*session);

    chain->SetActive(false);
    chain->SetPeriodCounter(0);
    {
        LogCapture quiet;
        ASSERT_EQ("", SessionTestLoad(*session, saved));
    }
    chain = session->GetSecessionChains()[0];
    static int32_t s_Raised = 0;
    s_Raised = 0;
    chain->ActiveChanged.Add(nullptr, [](scriptrt::ManagedObject*, Game::SecessionChain*) { ++s_Raised; });
    EXPECT_TRUE(chain->IsActive());
    EXPECT_EQ(4 + 2, chain->GetPeriodCounter());
    EXPECT_EQ(tracked, TrackedKeys());
    ASSERT_EQ(1, chain->GetTrackedProvinces().Count());
    const Game::SecessionRecord* record = (*chain->GetTrackedProvinces().begin()).second;
    EXPECT_TRUE(record->warFlag);
    EXPECT_EQ(chain, record->chain);
    EXPECT_EQ(hash, SavedStateHashOf(*session));
    {
        LogCapture quiet;
        for (int32_t frame = 0; frame < 7; ++frame)
            Frame(0.1);
    }
    EXPECT_EQ(1, s_Raised) << "announced again half a second after the load";
    SessionTestExpectReloadSavesTheSameBytes(*session, saved);
}

// An offer waiting for the player's answer, saved and loaded (shown, and answered but not yet in effect):
// the same bytes again, the chain still waits for it and offers no second one, and the loaded offer's
// options answer the loaded chain.
TEST_F(SecessionChainSessionTest, AWaitingOfferSurvivesASaveAndItsLoadedOptionsAnswerTheChain)
{
    m_WithEvents = true;
    PrepareChain();
    chain->offerInterval = 1;
    chain->offerChance = 100;
    StartChain();
    Ticks(1);
    ASSERT_TRUE(chain->IsOfferPending());
    Game::ScenarioEventManager* events = session->GetEventManager();
    ASSERT_NE(nullptr, events);
    ASSERT_TRUE(chain->IsOfferEvent(events->GetCurrentEvent())) << "the offer waits as the player's event";
    const std::vector<uint8_t> shown = SessionTestSave(*session);

    for (int32_t answered = 0; answered < 2; ++answered)
    {
        {
            LogCapture quiet;
            ASSERT_EQ("", SessionTestLoad(*session, shown));
        }
        chain = session->GetSecessionChains()[0];
        events = session->GetEventManager();
        EXPECT_TRUE(chain->IsOfferPending());
        Game::ScenarioEventDefinition* offer = events->GetCurrentEvent();
        ASSERT_TRUE(chain->IsOfferEvent(offer));
        const size_t offers = chain->GetShownEvents().size();
        Ticks(3);
        EXPECT_EQ(offers, chain->GetShownEvents().size()) << "no second offer while the loaded one waits";
        if (answered == 0)
        {
            // Option 2 declines.
            offer->GetStage(1)->onNation(offer->GetStage(1), session->GetPlayerNation());
            EXPECT_FALSE(chain->IsOfferPending());
            EXPECT_FALSE(chain->IsActive());
            continue;
        }
        // Answered with option 1 and saved before its effect day: the running event accepts after the load.
        events->ChooseOption(offer, 0, session->GetPlayerNation(), false);
        const std::vector<uint8_t> chosen = SessionTestSave(*session);
        SessionTestExpectReloadSavesTheSameBytes(*session, chosen);
        chain = session->GetSecessionChains()[0];
        events = session->GetEventManager();
        ASSERT_TRUE(chain->IsOfferPending());
        ASSERT_EQ(1u, events->GetRunningEvents().size());
        EXPECT_FALSE(events->GetRunningEvents()[0]->applied);
        {
            LogCapture quiet;
            events->ProcessRunningEvents(events->GetRunningEvents()[0]->effectDay);
        }
        EXPECT_TRUE(chain->IsActive()) << "the loaded option accepts";
        EXPECT_FALSE(chain->IsOfferPending());
    }
    SessionTestExpectReloadSavesTheSameBytes(*session, shown);
}

// A running secession war saved and loaded: the war takes its record back from the chain, which the
// load restores first, and the front's end still settles the chain's province.
TEST_F(SecessionChainSessionTest, ALoadedSecessionWarTakesItsRecordBackFromTheChain)
{
    m_WarOptionKey = "levy";
    auto [province, record, war] = StartSecessionWar();
    ASSERT_NE(nullptr, war);
    // Both sides chose the scenario's war option for this war (the separatists, a nation made by an
    // uprising, found again by index): the choices travel with the secession record.
    Game::WarOption* chosen = player->GetWarOptionModule()->GetOptionsFor(war)[0];
    chosen->SetFirstValue(11);
    player->GetWarOptionModule()->SelectOption(chosen);
    Game::WarOptionModule* separatists = war->GetDefender()->GetWarOptionModule();
    separatists->SelectOption(separatists->GetOptionsFor(war)[0]);
    const std::vector<uint8_t> saved = SessionTestSave(*session);
    player->GetWarOptionModule()->SelectOption(nullptr);
    {
        LogCapture quiet;
        ASSERT_EQ("", SessionTestLoad(*session, saved));
    }
    chain = session->GetSecessionChains()[0];
    Game::War* loaded = nullptr;
    for (Game::War* candidate : session->GetWarManager()->GetWars())
        if (candidate->IsSecessionWar())
            loaded = candidate;
    ASSERT_NE(nullptr, loaded);
    ASSERT_NE(war, loaded);
    player = session->GetPlayerNation();
    const Game::WarOption* selected = player->GetWarOptionModule()->GetSelectedOption();
    ASSERT_NE(nullptr, selected);
    EXPECT_EQ(loaded, selected->GetWar());
    EXPECT_EQ("levy", gametestsupport::Utf8(selected->GetKey()));
    EXPECT_EQ(11, selected->GetFirstValue());
    EXPECT_EQ(4, selected->GetSecondValue());
    ASSERT_NE(nullptr, loaded->GetDefender());
    const Game::WarOption* theirs = loaded->GetDefender()->GetWarOptionModule()->GetSelectedOption();
    ASSERT_NE(nullptr, theirs);
    EXPECT_EQ(loaded, theirs->GetWar());
    EXPECT_EQ(0, theirs->GetFirstValue());
    const std::string key = gametestsupport::Utf8(province->GetKey());
    province = session->GetWorldRegistry()->FindProvince(StringNew(key.c_str()));
    Game::SecessionRecord* const* tracked = chain->GetTrackedProvinces().Find(province);
    ASSERT_NE(nullptr, tracked) << key;
    EXPECT_EQ(*tracked, loaded->GetSecessionRecord()) << "the chain's own record, not the placeholder";
    EXPECT_EQ(chain, loaded->GetSecessionRecord()->chain);
    SessionTestExpectReloadSavesTheSameBytes(*session, saved);

    chain = session->GetSecessionChains()[0];
    loaded = nullptr;
    for (Game::War* candidate : session->GetWarManager()->GetWars())
        if (candidate->IsSecessionWar())
            loaded = candidate;
    ASSERT_NE(nullptr, loaded);
    const size_t shown = chain->GetShownEvents().size();
    {
        LogCapture quiet;
        loaded->GetLink()->Conclude(loaded->GetLink()->GetSideOf(session->GetPlayerNation()));
    }
    EXPECT_EQ(shown + 1, chain->GetShownEvents().size()) << "the suppressed event";
    EXPECT_EQ(0, chain->GetTrackedProvinces().Count());
}
} // namespace gamesessiontests
