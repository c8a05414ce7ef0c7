// What the wars ask of the screens: each hook called at its step with its arguments, and with no hook
// set the war going on as it does with no screen.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Game/Diplomacy/Events/ScenarioEventDefinition.h"
#include "Game/Diplomacy/Events/ScenarioEventManager.h"
#include "Game/Diplomacy/Wars/ProvinceCampaign.h"
#include "Game/Diplomacy/Wars/WarSideRecord.h"
#include "Game/Diplomacy/Wars/WarTestSupport.h"
#include "Game/Model/Nations/NationModuleIndex.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace wartests
{
namespace
{
// A null string reads as an empty one, so a hook passed no title, text or resource key still
// leaves an entry in the log instead of failing on the conversion.
std::string Utf8(scriptrt::String* text)
{
    return text != nullptr ? scriptrt::StringToUTF8(text) : std::string();
}

// Everything the hooks were called with, in call order.
struct ScreenLog
{
    // The hook names as Record writes them. Tests count a name to see how often a hook ran and
    // compare the positions of two names to check their order.
    std::vector<std::string> calls;
    std::vector<std::string> titles;
    std::vector<std::string> texts;
    std::vector<int32_t> styles;
    // Takes the popup flag from RecordMessage and also the argument of reevaluateNationWars. After
    // such a call an index here no longer matches the same index in titles, texts and styles.
    std::vector<int32_t> flags;
    // Record adds one entry for each call, null where the hook has no object, so the position of a
    // name in calls is also the position of its object. showDeclareWarPanel adds two more, which
    // shifts the entries after it.
    std::vector<const void*> objects;
    std::vector<bool> offers;
    // From here on the fields are answers the tests give to the query hooks, not records of calls.
    // Assigning `log = {}` resets them too, so a test that needs one sets it after clearing the
    // log.
    bool linkPanelShown = false;
    bool messagePending = false;
    bool frontScreenShown = false;
    WarFront* warWindow = nullptr;
};

// The hooks are plain function pointers, so the lambdas set as hooks cannot capture the fixture
// and reach its log through this pointer. It has to be set for as long as the recording hooks are
// installed, as they dereference it without a check.
ScreenLog* screenLog = nullptr;

// Writes to both lists on each call, even with no object, which keeps a name and its object at the
// same index.
void Record(const char* call, const void* object = nullptr)
{
    screenLog->calls.push_back(call);
    screenLog->objects.push_back(object);
}

// Adds one entry to each of the four message lists, so title, text, style and flag of one popup
// share an index. Record is called separately, as the calls list also holds hooks that carry no
// message.
void RecordMessage(scriptrt::String* title, scriptrt::String* text, int32_t style, int32_t flag)
{
    screenLog->titles.push_back(Utf8(title));
    screenLog->texts.push_back(Utf8(text));
    screenLog->styles.push_back(style);
    screenLog->flags.push_back(flag);
}

// Every hook set, each writing to the log.
Game::WarScreens RecordingScreens()
{
    Game::WarScreens s;
    s.showMessage = [](scriptrt::String* title, scriptrt::String* text, int32_t style, int32_t flag)
    {
        Record("showMessage");
        RecordMessage(title, text, style, flag);
    };
    s.showDeclaredOnPlayer = [](War* war, scriptrt::String* title, scriptrt::String* text, int32_t style)
    {
        Record("showDeclaredOnPlayer", war);
        // This hook has no flag of its own; the 0 fills its place so that the flags stay in step
        // with the titles.
        RecordMessage(title, text, style, 0);
    };
    s.showFrontMessage =
        [](WarFront* front, scriptrt::String* title, scriptrt::String* text, int32_t style, int32_t flag)
    {
        Record("showFrontMessage", front);
        RecordMessage(title, text, style, flag);
    };
    s.showOperationOutcome = [](Game::WarOperation* operation, scriptrt::String* title, scriptrt::String* text,
                                scriptrt::String* resourceKey, int32_t style, bool offerShow)
    {
        Record("showOperationOutcome", operation);
        RecordMessage(title, text, style, 0);
        // The resource key has no list of its own and is joined to the text behind a bar, so a won
        // operation's entry ends in "|operationWon". RecordMessage must have run first, or back()
        // would be another popup's text or none.
        screenLog->texts.back() += "|" + Utf8(resourceKey);
        screenLog->offers.push_back(offerShow);
    };
    s.showDeclareWarPanel = [](Nation* attacker, Nation* target, War* preview)
    {
        Record("showDeclareWarPanel", preview);
        // Both nations follow the preview, so after a single call on an empty log index 0 is the
        // war, 1 the attacker and 2 the target.
        screenLog->objects.push_back(attacker);
        screenLog->objects.push_back(target);
    };
    // The query hooks only answer and record nothing. However often the war code asks, the call
    // lists hold actions alone, and a test can compare them whole.
    s.isLinkPanelShown = [] { return screenLog->linkPanelShown; };
    s.messagePanelHasMessage = [] { return screenLog->messagePending; };
    s.showLinkPanel = [](WarFront* front) { Record("showLinkPanel", front); };
    s.hideWarPanel = [] { Record("hideWarPanel"); };
    s.showPeaceTalks = [](Game::WarSideRecord* record) { Record("showPeaceTalks", record); };
    s.isFrontScreenShown = [] { return screenLog->frontScreenShown; };
    s.openFrontScreen = [](WarFront* front) { Record("openFrontScreen", front); };
    s.closeFrontScreen = []
    {
        Record("closeFrontScreen");
        // Behaves like a screen that really closes: a later isFrontScreenShown in the same test
        // answers false.
        screenLog->frontScreenShown = false;
    };
    s.warWindowLink = [] { return screenLog->warWindow; };
    // The flag is turned into two names, so a test can count or compare the two directions without
    // looking at an argument.
    s.setWarWindowBusy = [](bool busy) { Record(busy ? "busy" : "notBusy"); };
    s.showInWarWindow = [](WarFront* front) { Record("showInWarWindow", front); };
    s.playWarPlaylist = [] { Record("playWarPlaylist"); };
    s.startGameMusic = [] { Record("startGameMusic"); };
    s.startWarMusic = [] { Record("startWarMusic"); };
    s.presentFront = [](WarFront* front) { Record("presentFront", front); };
    s.reevaluateNationWars = [](Nation* nation, int32_t argument)
    {
        Record("reevaluateNationWars", nation);
        // Only the flag list takes the argument, with no title, text or style beside it.
        screenLog->flags.push_back(argument);
    };
    // Hooks not assigned above, such as showPeaceOffer, isOfferBlocked and showWarActionResult,
    // stay null and leave no trace in the log.
    return s;
}
} // namespace

// Installs the recording hooks around each test. WarManager::Screens is static and outlives a
// fixture, so what SetUp puts in TearDown has to take out, or the next test would start with hooks
// writing to a log that is gone.
class WarScreensTest : public WarTest
{
protected:
    void SetUp() override
    {
        WarTest::SetUp();
        // The log is in place before the hooks that write to it.
        screenLog = &log;
        WarManager::Screens = RecordingScreens();
    }

    void TearDown() override
    {
        // The hooks go first, then the pointer they use, then the world. If the base teardown
        // still reaches a screen call, it finds no hook instead of one that dereferences a null
        // log.
        WarManager::Screens = {};
        screenLog = nullptr;
        WarTest::TearDown();
    }

    // Compares by content, as each stored std::string is matched against the name; a misspelt name
    // simply counts 0, which would let a check for no calls pass unnoticed.
    int32_t Calls(const char* call) const
    {
        return static_cast<int32_t>(std::count(log.calls.begin(), log.calls.end(), call));
    }

    // The test framework builds a new fixture for each test, so the log starts empty without being
    // cleared here.
    ScreenLog log;
};

// ---- The player declared on ----

TEST_F(WarScreensTest, ThePlayerDeclaredOnIsAskedFirstAndTheButtonOpensTheFront)
{
    MakeWarWorld(3);
    N(2)->SetIsPlayer(true);
    War* war = wars->StartWar(N(0), N(2), false, true);
    ASSERT_NE(war, nullptr);
    ASSERT_EQ(Calls("showDeclaredOnPlayer"), 1);
    // Index 0 is the first recorded call, so this also shows that the first screen call of the
    // declaration carried the war.
    EXPECT_EQ(log.objects[0], war);
    EXPECT_EQ(log.styles[0], WarManager::kDeclaredOnPlayerStyle);
    // The attacker as the player reads it, without the index the logs add.
    ASSERT_NE(N(0)->GetDefinition(), nullptr);
    // rfind with position 0 can match only at the very start, so a result of 0 means "begins
    // with". The space after the name keeps a longer name with the same beginning from passing.
    EXPECT_EQ(log.texts[0].rfind(Utf8(N(0)->GetDefinition()->displayName) + " ", 0), 0u) << log.texts[0];
    EXPECT_EQ(log.texts[0].find(Utf8(N(0)->GetDisplayName())), std::string::npos) << log.texts[0];
    EXPECT_EQ(war->GetLink(), nullptr) << "the front waits for the button";
    // The clock stands still while the question is open, so no day passes before the player has
    // answered.
    EXPECT_TRUE(warClock->IsPaused());

    wars->OpenPlayerLink(war); // the button
    ASSERT_NE(war->GetLink(), nullptr);
    // Opening the front does not start it; it stays in its first state until Start is called on
    // it.
    EXPECT_EQ(war->GetLink()->GetState(), FrontState::Created) << "the player starts its own defence";
    N(2)->SetIsPlayer(false);
}

TEST_F(WarScreensTest, WithoutAPopupWindowThePlayersFrontOpensAtOnce)
{
    MakeWarWorld(3);
    // Takes out the hooks SetUp installed, so StartWar finds showDeclaredOnPlayer null and opens
    // the front itself, with no OpenPlayerLink call from the test.
    WarManager::Screens = {};
    N(2)->SetIsPlayer(true);
    War* war = wars->StartWar(N(0), N(2), false, true);
    ASSERT_NE(war, nullptr);
    EXPECT_NE(war->GetLink(), nullptr);
    // The pause does not depend on the popup: it comes with the declaration on the player either
    // way.
    EXPECT_TRUE(warClock->IsPaused());
    N(2)->SetIsPlayer(false);
}

TEST_F(WarScreensTest, AComputerWarOrThePlayersOwnDeclarationAsksNobody)
{
    MakeWarWorld(3);
    ASSERT_NE(wars->StartWar(N(0), N(1), false, true), nullptr);
    // The first war had no player in it; from here the player is the attacker. The checks below
    // come after both wars, so one count of 0 and one running clock cover the two cases.
    N(0)->SetIsPlayer(true);
    ASSERT_NE(wars->StartWar(N(0), N(2), false, true), nullptr);
    EXPECT_EQ(Calls("showDeclaredOnPlayer"), 0);
    EXPECT_FALSE(warClock->IsPaused());
    N(0)->SetIsPlayer(false);
}

// ---- Declaration preview and peace talks ----

TEST_F(WarScreensTest, TheDeclarationPreviewShowsAnUnregisteredWarBetweenTheResolvedSides)
{
    MakeWarWorld(4);
    // Nation 2 leads this bloc and nation 3 is a plain member, which makes the target asked for
    // differ from the side that would fight.
    MakeBloc({2, 3});
    wars->ShowDeclarationPreview(N(0), N(3));
    ASSERT_EQ(Calls("showDeclareWarPanel"), 1);
    const War* preview = static_cast<const War*>(log.objects[0]);
    EXPECT_EQ(log.objects[1], N(0));
    // The panel is handed the nation that was asked for, 3, while the war inside the preview is
    // against its leader, 2.
    EXPECT_EQ(log.objects[2], N(3));
    EXPECT_EQ(preview->GetAttacker(), N(0));
    EXPECT_EQ(preview->GetDefender(), N(2)) << "a member's side is its bloc leader";
    EXPECT_FLOAT_EQ(preview->GetFrontDistance(), 2.0f) << "the front was measured for the costs";
    // A preview must leave no trace: the manager lists no war, and the attacker has gained neither
    // a war nor an enemy.
    EXPECT_TRUE(wars->GetWars().empty());
    EXPECT_TRUE(N(0)->GetWars().empty());
    EXPECT_TRUE(N(0)->GetEnemies().empty());

    WarManager::Screens = {};
    // With no panel to show it on, the preview must still not leave a war behind.
    wars->ShowDeclarationPreview(N(0), N(3));
    EXPECT_TRUE(wars->GetWars().empty());
}

TEST_F(WarScreensTest, PeaceTalksOpenTheSideRecordOfTheSideThatAsks)
{
    MakeWarWorld(4);
    War* war = wars->StartWar(N(0), N(2), false, true);
    ASSERT_NE(war, nullptr);
    struct Case
    {
        Nation* nation;
        const void* record; // null: no talks open
    };
    // One case for each side and one for nation 3, which has no part in the war and so has no
    // record to open.
    for (const Case& c :
         {Case{N(0), war->GetAttackerSideRecord()}, Case{N(2), war->GetDefenderSideRecord()}, Case{N(3), nullptr}})
    {
        // Both lists are cleared together, so their indices stay matched and back() below belongs
        // to this case.
        log.calls.clear();
        log.objects.clear();
        wars->OpenPeaceTalks(war, c.nation);
        // The war panel is hidden before the side is looked at, so even the outsider's request
        // hides it once.
        EXPECT_EQ(Calls("hideWarPanel"), 1);
        EXPECT_EQ(Calls("showPeaceTalks"), c.record != nullptr ? 1 : 0);
        if (c.record != nullptr)
        {
            // The record is the last object logged, so the talks open after the war panel was
            // hidden, not before.
            EXPECT_EQ(log.objects.back(), c.record);
        }
    }
    // The ended war is still passed in below. OpenPeaceTalks must notice that it no longer runs
    // before it touches a screen, as not even hideWarPanel may be logged.
    wars->EndWar(war);
    log.calls.clear();
    wars->OpenPeaceTalks(war, N(0));
    EXPECT_TRUE(log.calls.empty()) << "a war no longer running has no talks";
}

// ---- The link panel queue and the presentation ----

TEST_F(WarScreensTest, APlayersNewFrontJoinsTheQueueAfterItsFrameOnceAndWaitsForThePanels)
{
    MakeWarWorld(3);
    N(0)->SetIsPlayer(true);
    // The link queue moves on from frame to frame, so the manager's behaviour joins the updated
    // ones before the front is made.
    m_Updated.push_back(warsBehaviour);
    War* war = wars->StartWar(N(0), N(2), false, true);
    WarFront* front = war->CreateLink(0);
    // CreateLink presents the player's front by itself, before any frame has run.
    ASSERT_EQ(Calls("presentFront"), 1);
    EXPECT_EQ(log.objects[0], front);
    // Asks again for what CreateLink already did. The second request must change neither the
    // number of presentations nor, later, the length of the queue.
    wars->QueueLinkPanel(front);
    wars->StartFrontPresentation(front);
    EXPECT_EQ(Calls("presentFront"), 1) << "a tracked front is presented once";
    EXPECT_TRUE(wars->GetLinkQueue().empty()) << "not in the frame the front was made";

    // Holds the queue with the link panel alone. During the three frames the front enters the
    // queue and stays there, once in spite of the repeated request.
    log.linkPanelShown = true;
    for (int i = 0; i < 3; ++i)
        Frame();
    ASSERT_EQ(wars->GetLinkQueue().size(), 1u) << "queued once";
    EXPECT_EQ(Calls("showLinkPanel"), 0);
    // The panel is freed and the message raised in one step, so the next frame is held by the
    // message alone and each of the two obstacles is tested by itself.
    log.linkPanelShown = false;
    log.messagePending = true;
    Frame();
    EXPECT_EQ(Calls("showLinkPanel"), 0) << "a message on the screen comes first";
    log.messagePending = false;
    Frame();
    // One free frame is enough: the panel is shown, the war playlist starts and the front leaves
    // the queue.
    ASSERT_EQ(Calls("showLinkPanel"), 1);
    EXPECT_EQ(Calls("playWarPlaylist"), 1);
    EXPECT_TRUE(wars->GetLinkQueue().empty());
    N(0)->SetIsPlayer(false);
}

TEST_F(WarScreensTest, AStartedOrEndedFrontLeavesTheQueueWithoutItsPanel)
{
    MakeWarWorld(4);
    N(0)->SetIsPlayer(true);
    m_Updated.push_back(warsBehaviour);
    War* started = wars->StartWar(N(0), N(2), false, true);
    // Started at once, so it has left the state in which a panel would still ask the player to
    // begin.
    started->CreateLink(0)->Start();
    War* ended = wars->StartWar(N(0), N(3), false, true);
    ended->CreateLink(0);
    // One frame passes first, so the second war ends after the frame its front was made in and not
    // within it.
    Frame();
    wars->EndWar(ended);
    // Neither the link panel nor a message holds the queue here. A front wrongly kept in it would
    // get its panel in these frames and be counted below.
    for (int i = 0; i < 3; ++i)
        Frame();
    EXPECT_EQ(Calls("showLinkPanel"), 0);
    EXPECT_TRUE(wars->GetLinkQueue().empty());
    N(0)->SetIsPlayer(false);
}

TEST_F(WarScreensTest, AComputerFrontIsNeitherQueuedNorPresented)
{
    MakeWarWorld(3);
    m_Updated.push_back(warsBehaviour);
    War* war = wars->StartWar(N(0), N(2), false, true);
    war->CreateLink(0);
    // Two frames take the test past the one in which the front was made, where even a player's
    // front is not queued yet.
    Frame();
    Frame();
    EXPECT_TRUE(wars->GetLinkQueue().empty());
    EXPECT_EQ(Calls("presentFront"), 0);
}

// ---- The front screen, the band and outcome popups, the music ----

TEST_F(WarScreensTest, TheFrontScreenOpensOnThePlayersFightingDayOnly)
{
    MakeWarWorld(4);
    War* computers = nullptr;
    // A front already fighting between computer nations gives the zero count below its meaning;
    // the war comes back through the argument.
    FightingFront(computers);
    EXPECT_EQ(Calls("openFrontScreen"), 0);
    N(1)->SetIsPlayer(true);
    War* war = wars->StartWar(N(1), N(3), false, true);
    WarFront* front = war->CreateLink(0);
    front->Start();
    // The count is checked before each further day, so an opening on a mobilising day fails at
    // once. The single call after the loop therefore belongs to the day the state changed.
    while (front->GetState() == FrontState::Mobilising)
    {
        EXPECT_EQ(Calls("openFrontScreen"), 0);
        NextDay();
    }
    ASSERT_EQ(Calls("openFrontScreen"), 1);
    // The lists are index-matched, so the position of the name gives the object passed with it.
    const auto at = std::find(log.calls.begin(), log.calls.end(), "openFrontScreen") - log.calls.begin();
    EXPECT_EQ(log.objects[static_cast<size_t>(at)], front);
    N(1)->SetIsPlayer(false);
}

TEST_F(WarScreensTest, ABandReachedIsAPopupNamingTheOpponentAndTheBalance)
{
    MakeWarWorld(3);
    N(0)->SetIsPlayer(true);
    wars->bandThresholds->Add(10);
    wars->bandThresholds->Add(30);
    War* war = wars->StartWar(N(0), N(2), false, true);
    WarFront* front = war->CreateLink(0);
    // With bands at 10 and 30, 12 passes the first and raises a popup, 20 lies between them and
    // raises none, 35 passes the second, and 25 drops back below 30 without a word.
    for (int32_t balance : {12, 20, 35, 25})
        front->SetBalance(balance);
    ASSERT_EQ(Calls("showMessage"), 2) << "12 and 35 reach a band; 25 falls by one";
    EXPECT_EQ(log.styles, (std::vector<int32_t>{WarFront::kBandPopupStyle, WarFront::kBandPopupStyle}));
    EXPECT_EQ(log.flags, (std::vector<int32_t>{WarFront::kPopupFlag, WarFront::kPopupFlag}));
    // The name n2 and the balance 35 stand directly side by side in the text, so one search checks
    // both; an index after the name would break the match.
    EXPECT_NE(log.texts[1].find("n235"), std::string::npos) << "its definition's name, no index: " << log.texts[1];
    N(0)->SetIsPlayer(false);
}

// The rebels of a campaign's war are named by the campaign and their first province; rebels of another
// war, or spawned ones, by their nation's name.
TEST_F(WarScreensTest, ABandNoticeNamesACampaignsRebelsByTheCampaignAndTheirFirstProvince)
{
    MakeWarWorld(3);
    N(0)->SetIsPlayer(true);
    wars->bandThresholds->Add(10);
    War* war = wars->StartWar(N(0), N(2), false, true);
    WarFront* front = war->CreateLink(0);
    Game::FrontSide* rebels = front->GetSideOf(N(2));
    auto* campaign = static_cast<Game::ProvinceCampaign*>(
        Make(Game::ProvinceCampaign::StaticClass(), false, "Campaign").GetInstance());
    campaign->nameKey = scriptrt::StringNew("Rebels of ");
    // The entry ties the campaign to nation 2's first province, and the rebels' name below is put
    // together from these two.
    Game::CampaignProvince* entry = Game::CampaignProvince::New(N(2)->GetProvinces()[0]);
    entry->campaign = campaign;
    const std::string nationName = "n2";
    const std::string campaignName = "Rebels of " + Utf8(N(2)->GetProvinces()[0]->GetName());

    // The conditions are switched on one at a time. The campaign's name appears only when the war
    // has the entry, the nation is a rebel and it is not a spawned one; as long as one of them
    // fails, the nation's own name stays.
    EXPECT_EQ(WarFront::GetOpponentName(rebels), nationName) << "no campaign entry";
    war->SetCampaignProvince(entry);
    EXPECT_EQ(WarFront::GetOpponentName(rebels), nationName) << "not a rebel";
    N(2)->SetIsRebel(true);
    N(2)->SetIsSpawned(true);
    EXPECT_EQ(WarFront::GetOpponentName(rebels), nationName) << "spawned rebels";
    N(2)->SetIsSpawned(false);
    EXPECT_EQ(WarFront::GetOpponentName(rebels), campaignName);

    // 12 passes the only band, 10. The popup must take its name from the same rule, so the text
    // holds the campaign's name followed by 12.
    front->SetBalance(12);
    ASSERT_EQ(Calls("showMessage"), 1);
    EXPECT_NE(log.texts[0].find(campaignName + "12"), std::string::npos) << log.texts[0];
    N(2)->SetIsRebel(false);
    N(0)->SetIsPlayer(false);
}

TEST_F(WarScreensTest, TheOutcomeClosesTheFrontScreenShowsTheResultAndTheGameMusicReturns)
{
    MakeWarWorld(4);
    N(0)->SetIsPlayer(true);
    struct Case
    {
        int32_t opponent;
        // Only its sign counts: 100 gives the finished operation to the first side, the player's,
        // for a victory; -100 gives it to the second side for a defeat.
        int32_t balance;
        const char* title;
    };
    for (const Case& c : {Case{2, 100, "popup.war.victory"}, Case{3, -100, "popup.war.defeat"}})
    {
        War* war = wars->StartWar(N(0), N(c.opponent), false, true);
        WarFront* front = war->CreateLink(0);
        front->Start();
        while (front->GetState() == FrontState::Mobilising)
            NextDay();
        // Drops what starting and mobilising logged. The screen is marked as shown only
        // afterwards, as the assignment resets that answer too.
        log = {};
        log.frontScreenShown = true;
        (c.balance > 0 ? front->GetFirstSide() : front->GetSecondSide())
            ->GetCompletedOperations()
            .push_back(Worth(100));
        // The operation's worth enters the balance in the day's step, and the front concludes and
        // closes within that same day.
        NextDay();
        ASSERT_EQ(front->GetState(), FrontState::Closed) << c.balance;
        ASSERT_EQ(Calls("showFrontMessage"), 1) << c.balance;
        const auto at = std::find(log.calls.begin(), log.calls.end(), "showFrontMessage") - log.calls.begin();
        EXPECT_EQ(log.objects[static_cast<size_t>(at)], front);
        // If the screen were never closed, find would return the end, whose position is not below
        // the popup's, so a missing call fails here as well as a late one.
        EXPECT_LT(std::find(log.calls.begin(), log.calls.end(), "closeFrontScreen") - log.calls.begin(), at)
            << "the screen closes before the popup";
        EXPECT_EQ(log.titles.back(), c.title);
        EXPECT_EQ(log.styles.back(), WarFront::kOutcomePopupStyle);
        EXPECT_EQ(log.flags.back(), WarFront::kPopupFlag);
        const std::string name = "n" + std::to_string(c.opponent);
        const std::string& text = log.texts.back();
        EXPECT_TRUE(text.ends_with(name))
            << "the player reads its opponent's definition name, without its index: " << text;
        // The log was cleared for this case, so each war brings its own return of the game music;
        // the first case's front is already closed when the second is fought.
        EXPECT_EQ(Calls("startGameMusic"), 1) << "the player's last front closed";
    }
    N(0)->SetIsPlayer(false);
}

TEST_F(WarScreensTest, TheGameMusicWaitsWhileAnotherFrontOfThePlayerFights)
{
    MakeWarWorld(4);
    N(0)->SetIsPlayer(true);
    War* other = wars->StartWar(N(0), N(3), false, true);
    // This front is only started, and it is still open when the other one closes.
    other->CreateLink(0)->Start();
    War* war = nullptr;
    WarFront* front = FightingFront(war);
    front->GetFirstSide()->GetCompletedOperations().push_back(Worth(100));
    NextDay();
    ASSERT_EQ(front->GetState(), FrontState::Closed);
    // The closed front still has its outcome popup; only the change of music is held back.
    EXPECT_EQ(Calls("showFrontMessage"), 1);
    EXPECT_EQ(Calls("startGameMusic"), 0);
    N(0)->SetIsPlayer(false);
}

TEST_F(WarScreensTest, ALoadedWarOfThePlayerStartsTheWarMusic)
{
    MakeWarWorld(3);
    N(0)->SetIsPlayer(true);
    War* war = nullptr;
    WarFront* front = FightingFront(war);
    // Attaches a front that is already fighting to its war once more, which stands in for loading.
    // It is this call that asks for the war music.
    front->Attach(war);
    EXPECT_EQ(Calls("startWarMusic"), 1);
    N(0)->SetIsPlayer(false);
    War* computers = wars->StartWar(N(1), N(2), false, true);
    // Nobody in this war is the player, so the count must stay at the 1 from before.
    computers->CreateLink(0)->Attach(computers);
    EXPECT_EQ(Calls("startWarMusic"), 1);
}

TEST_F(WarScreensTest, WithNoScreensTheFrontRunsToItsCloseAsBefore)
{
    MakeWarWorld(3);
    // Removed before the front exists, so its mobilising, band, outcome and closing steps all run
    // with null hooks.
    WarManager::Screens = {};
    N(0)->SetIsPlayer(true);
    wars->bandThresholds->Add(10);
    War* war = nullptr;
    WarFront* front = FightingFront(war);
    // 50 passes the band at 10, so a notice would be due here; with no hook it is skipped and the
    // balance still changes.
    front->SetBalance(50);
    front->GetFirstSide()->GetCompletedOperations().push_back(Worth(100));
    NextDay();
    EXPECT_EQ(front->GetState(), FrontState::Closed);
    // The war ends exactly once, so its end does not hang on a popup being shown or answered.
    EXPECT_EQ(endedCount, 1);
    EXPECT_TRUE(log.calls.empty());
    N(0)->SetIsPlayer(false);
}

// ---- Operations ----

class OperationScreensTest : public WarScreensTest
{
protected:
    // Builds a front on its fighting days between the player, as first side, and nation 2, with
    // one operation both sides can launch. The base runs first, as it makes the manager and
    // installs the hooks.
    void SetUp() override
    {
        WarScreensTest::SetUp();
        MakeWarWorld(3);
        N(0)->SetIsPlayer(true);
        front = FightingFront(war);
        definition = Game::WarOperationDefinition::New("raid", 10);
        definition->displayName = scriptrt::StringNew("Raid");
        wars->battleTypes->Add(StillBattle());
        definition->launcherRequirements->Add(Game::OperationRequirement::New("infantry", 4, 1));
        definition->opponentRequirements->Add(Game::OperationRequirement::New("infantry", 4, 1));
        // Listed only once the front is fighting, so this operation cannot be picked during the
        // mobilising days above.
        wars->operations->Add(definition);
        // The operation makes demands on the launcher and on the opponent, so both sides commit
        // infantry before a test launches it.
        front->GetFirstSide()->GetForces()->FindEntry(infantry)->Commit(6);
        front->GetSecondSide()->GetForces()->FindEntry(infantry)->Commit(6);
        // Preparing the front may already have called hooks; the tests count from zero.
        log = {};
    }

    void TearDown() override
    {
        N(0)->SetIsPlayer(false);
        WarScreensTest::TearDown();
    }

    // Steps the new operation day by day until it has started, when its contest can be set by the
    // test. Returns null when the launch is refused, so a caller checks the result or relies on
    // the forces SetUp committed.
    Game::WarOperation* Launch(Game::FrontSide* side)
    {
        Game::WarOperation* operation = side->LaunchOperation(definition);
        while (operation != nullptr && !operation->IsStarted())
            operation->DailyStep();
        return operation;
    }

    War* war = nullptr;
    WarFront* front = nullptr;
    Game::WarOperationDefinition* definition = nullptr;
};

TEST_F(OperationScreensTest, AnOperationsOutcomeTellsThePlayerWhoWonAndOffersItsFront)
{
    struct Case
    {
        float progress;
        const char* line;
        const char* resource;
    };
    // A total of 100 is a win for the launching side and -100 a loss. The player launches both
    // times, so the sign alone decides the line and the resource.
    for (const Case& c :
         {Case{100.0f, "popup.operation.won", "operationWon"}, Case{-100.0f, "popup.operation.lost", "operationLost"}})
    {
        log = {};
        Game::WarOperation* operation = Launch(front->GetFirstSide());
        ASSERT_NE(operation, nullptr);
        // Sets the contest to its end by hand, so the next daily step settles the operation
        // without days of fighting.
        operation->GetContest()->total = c.progress;
        operation->DailyStep();
        ASSERT_EQ(Calls("showOperationOutcome"), 1) << c.progress;
        EXPECT_EQ(log.objects.back(), operation);
        EXPECT_EQ(log.styles.back(), Game::WarOperation::kOutcomePopupStyle);
        EXPECT_EQ(log.titles.back(), "popup.operation.title");
        const std::string& text = log.texts.back();
        // The text begins with the result line, a space, the opponent's name and a line break, so
        // a won raid starts "popup.operation.won n2".
        EXPECT_EQ(text.rfind(std::string(c.line) + " n2\n", 0), 0u) << text;
        EXPECT_NE(text.find("Raid"), std::string::npos) << text;
        EXPECT_NE(text.find(std::string("|") + c.resource), std::string::npos) << text;
        EXPECT_TRUE(log.offers.back()) << "the war window shows no front: its button offers this one";
        EXPECT_EQ(Calls("busy"), 0);
        // Clears the front so the next case can launch the same operation on it again.
        front->Reset();
    }
}

TEST_F(OperationScreensTest, AWarWindowOnTheSameFrontIsBusyAndOffersNoSecondButton)
{
    // The window already shows the front of this operation, so it is marked busy while the popup
    // is up, and a button leading to that front would have nothing to do.
    log.warWindow = front;
    Game::WarOperation* operation = Launch(front->GetFirstSide());
    operation->GetContest()->total = 100.0f;
    operation->DailyStep();
    ASSERT_EQ(Calls("showOperationOutcome"), 1);
    EXPECT_EQ(Calls("busy"), 1);
    EXPECT_FALSE(log.offers.back());
}

TEST_F(OperationScreensTest, ThePopupsCallbacksFreeTheWarWindowAndShowTheFront)
{
    Game::WarOperation* operation = Launch(front->GetFirstSide());
    // A second front, so the window can show something other than the front of the operation.
    War* otherWar = wars->StartWar(N(1), N(2), false, true);
    WarFront* other = otherWar->CreateLink(0);
    struct Case
    {
        WarFront* shown;
        std::vector<std::string> release;
        std::vector<std::string> show;
    };
    // With no window, releasing does nothing and showing opens it. On another front, releasing
    // frees it, and showing frees it first and then switches. On the same front, releasing frees
    // it and showing does nothing.
    for (const Case& c : {Case{nullptr, {}, {"showInWarWindow"}},
                          Case{other, {"notBusy"}, {"notBusy", "showInWarWindow"}}, Case{front, {"notBusy"}, {}}})
    {
        log.warWindow = c.shown;
        log.calls.clear();
        operation->ReleaseWarWindow();
        EXPECT_EQ(log.calls, c.release);
        log.calls.clear();
        log.objects.clear();
        operation->ShowInWarWindow();
        EXPECT_EQ(log.calls, c.show);
        if (!c.show.empty())
        {
            // What is shown is the operation's own front, not the one the window held before.
            EXPECT_EQ(log.objects.back(), front);
        }
    }
}

// The player follows a spawned nation's side whose action it may use, though it does not fight there:
// that side's win is the player's win, its loss the player's loss.
TEST_F(OperationScreensTest, ASpawnedSideWithItsActionEnabledIsWatchedLikeThePlayersOwn)
{
    War* rebels = wars->StartWar(N(1), N(2), false, true);
    WarFront* watched = rebels->CreateLink(0);
    watched->Start();
    // The computer-led sides launch nothing of their own meanwhile.
    scriptrt::List<Game::WarOperationDefinition*>* operations = wars->operations;
    // The list is swapped, not emptied, so the definition SetUp added is there again once the old
    // pointer is put back.
    wars->operations = scriptrt::List<Game::WarOperationDefinition*>::New();
    while (watched->GetState() == FrontState::Mobilising)
        NextDay();
    wars->operations = operations;
    Game::FrontSide* side = watched->GetSideOf(N(1));
    side->GetForces()->FindEntry(infantry)->Commit(6);
    watched->GetSideOf(N(2))->GetForces()->FindEntry(infantry)->Commit(6);
    struct Case
    {
        bool spawned;
        bool enabled;
        float progress;
        const char* line; // none: no popup
    };
    // Both switches are needed: a spawned side with its action enabled is reported for a win and a
    // loss, while with either one missing even a win of 100 raises no popup. The player's nation 0
    // has no part in this war.
    for (const Case& c :
         {Case{true, true, 100.0f, "popup.operation.won"}, Case{true, true, -100.0f, "popup.operation.lost"},
          Case{false, true, 100.0f, nullptr}, Case{true, false, 100.0f, nullptr}})
    {
        N(1)->SetIsSpawned(c.spawned);
        side->SetActionEnabled(c.enabled);
        // Cleared after the two switches, so only the calls of the operation launched next are
        // counted.
        log = {};
        Game::WarOperation* operation = side->LaunchOperation(definition);
        ASSERT_NE(operation, nullptr);
        while (!operation->IsStarted())
            operation->DailyStep();
        operation->GetContest()->total = c.progress;
        operation->DailyStep();
        ASSERT_EQ(Calls("showOperationOutcome"), c.line != nullptr ? 1 : 0) << c.spawned << c.enabled << c.progress;
        if (c.line != nullptr)
        {
            EXPECT_EQ(log.texts.back().rfind(std::string(c.line) + " n2\n", 0), 0u)
                << "the watched side's opponent: " << log.texts.back();
        }
        // The same side launches the same operation in the next case, so the front is emptied
        // first.
        watched->Reset();
    }
    N(1)->SetIsSpawned(false);
}

// While a component of its own runs the player's nation, its operations raise no popups.
TEST_F(OperationScreensTest, APlayersNationRunByItsModuleIndexSeesNoOperationPopup)
{
    NovaBehaviour& native = Make(Game::NationModuleIndex::StaticClass(), false, "Module index");
    native.GetGameObject().Activate();
    N(0)->SetModuleIndex(static_cast<Game::NationModuleIndex*>(native.GetInstance()));
    Game::WarOperation* operation = Launch(front->GetFirstSide());
    operation->GetContest()->total = 100.0f;
    operation->DailyStep();
    EXPECT_EQ(Calls("showOperationOutcome"), 0);

    front->Reset();
    // The nation still holds its pointer to the component. The check must therefore ask whether
    // the object is alive; testing the pointer for null alone would keep the popups off.
    VantoEngine::Object::DestroyImmediate(N(0)->GetModuleIndex()->get_gameObject());
    operation = Launch(front->GetFirstSide());
    operation->GetContest()->total = 100.0f;
    operation->DailyStep();
    EXPECT_EQ(Calls("showOperationOutcome"), 1) << "a destroyed index runs nothing";
    // Drops the pointer to the destroyed component before the teardown uses the nation again.
    N(0)->SetModuleIndex(nullptr);
}

TEST_F(OperationScreensTest, AWinOnALevelFrontThatDefeatsTheOtherSidesOperationSaysSo)
{
    // Launched first, so the opponent's operation is already running when the player's is won and
    // can be defeated by it.
    Game::WarOperation* theirs = Launch(front->GetSecondSide());
    Game::WarOperation* ours = Launch(front->GetFirstSide());
    ASSERT_NE(theirs, nullptr);
    ASSERT_NE(ours, nullptr);
    // The suffix belongs to a win on a level front, so the balance of 0 is a condition of the test
    // and not one of its results.
    ASSERT_EQ(front->GetBalance(), 0);
    // Names the winner directly, without a contest total or a daily step.
    ours->Resolve(front->GetFirstSide());
    ASSERT_TRUE(theirs->IsFinished());
    // The defeated operation reports from inside the winner's resolving, so its popup is texts[0]
    // with the suffix and the win's own is texts[1] without it.
    ASSERT_EQ(Calls("showOperationOutcome"), 2) << "the defeated operation's, then the win's";
    EXPECT_NE(log.texts[0].find("popup.operation.suffix"), std::string::npos) << log.texts[0];
    EXPECT_EQ(log.texts[1].find("popup.operation.suffix"), std::string::npos) << log.texts[1];
}

TEST_F(OperationScreensTest, AComputerOperationOrAFrontNotFightingShowsNoOutcome)
{
    // The front and its forces stay as they were; only the player flag goes, so a win that would
    // otherwise raise the popup raises none.
    N(0)->SetIsPlayer(false);
    Game::WarOperation* operation = Launch(front->GetFirstSide());
    operation->GetContest()->total = 100.0f;
    operation->DailyStep();
    EXPECT_EQ(Calls("showOperationOutcome"), 0);
    EXPECT_EQ(Calls("busy"), 0);
}
// The victory event of a front between two computer nations closes a shown front screen only when it
// is to open its popup for the winner.
TEST_F(WarScreensTest, TheVictoryEventClosesTheFrontScreenOnlyWhenItShowsAPopup)
{
    MakeWarWorld(4);
    Game::ScenarioEventManager* events = nullptr;
    Game::ScenarioEventDefinition* victory = MakeVictoryEvent(events);
    // The manager finds the event by this key, so it must match the one the event was made with.
    wars->victoryEventKey = scriptrt::StringNew("victory");
    struct Case
    {
        bool withoutPopup;
        bool forComputer;
        bool closes;
    };
    // Only an event with neither switch set is going to open a popup, and only then must the front
    // screen make way. Either switch by itself keeps the screen open.
    for (const Case& c : {Case{false, false, true}, Case{true, false, false}, Case{false, true, false}})
    {
        victory->resolveWithoutPopup = c.withoutPopup;
        victory->resolveForComputer = c.forComputer;
        War* war = wars->StartWar(N(1), N(2), false, true);
        WarFront* front = war->CreateLink(0);
        log = {};
        log.frontScreenShown = true;
        front->Conclude(front->GetFirstSide());
        EXPECT_EQ(Calls("closeFrontScreen"), c.closes ? 1 : 0) << c.withoutPopup << c.forComputer;
        // Closed after the check, so the next case can start a new war between the same two
        // nations.
        front->Close();
    }
}

// ---- Screens that answer at once ----

namespace
{
// Lets the answering hooks below reach the manager, as a function pointer cannot capture it. It is
// valid only inside the one test that sets it.
WarManager* answeringManager = nullptr;
}

TEST_F(WarScreensTest, ScreensThatAnswerInsideTheirCallLeaveOneFrontAndOneEnd)
{
    MakeWarWorld(4);
    answeringManager = wars;
    // The outcome popup's front closed from inside the popup call: the war still ends once.
    WarManager::Screens.showFrontMessage = [](WarFront* front, scriptrt::String*, scriptrt::String*, int32_t, int32_t)
    { front->Close(); };
    N(1)->SetIsPlayer(true);
    War* war = wars->StartWar(N(1), N(3), false, true);
    WarFront* front = war->CreateLink(0);
    front->Start();
    while (front->GetState() == FrontState::Mobilising)
        NextDay();
    // Ended wars are counted across the whole test, so the check below compares with the count
    // before this front closes.
    const int32_t endedBefore = endedCount;
    // The next day raises the outcome popup, whose hook closes the front while the front is still
    // in its own closing step. The second close must find the work done or leave none to do.
    front->GetFirstSide()->GetCompletedOperations().push_back(Worth(100));
    NextDay();
    EXPECT_EQ(front->GetState(), FrontState::Closed);
    EXPECT_EQ(endedCount, endedBefore + 1);
    EXPECT_TRUE(std::find(wars->GetWars().begin(), wars->GetWars().end(), war) == wars->GetWars().end());

    // The link panel's war ended from inside the panel call: the queue moves on to the next front.
    m_Updated.push_back(warsBehaviour);
    // The front shown is torn down while the manager is still working on its queue, so after this
    // call the manager must not rely on that front or its war still being there.
    WarManager::Screens.showLinkPanel = [](WarFront* shown) { answeringManager->EndWar(shown->GetWar()); };
    War* first = wars->StartWar(N(1), N(0), false, true);
    first->CreateLink(0);
    Frame();
    for (int i = 0; i < 3; ++i)
        Frame();
    EXPECT_TRUE(wars->GetLinkQueue().empty());
    EXPECT_TRUE(std::find(wars->GetWars().begin(), wars->GetWars().end(), first) == wars->GetWars().end());
    N(1)->SetIsPlayer(false);
    // Last, as it pauses the clock: the button pressed before the popup call returns: the front opens once, the clock
    // stays paused.
    WarManager::Screens.showDeclaredOnPlayer = [](War* war, scriptrt::String*, scriptrt::String*, int32_t)
    { answeringManager->OpenPlayerLink(war); };
    // Nation 1 is no longer the player, so the declaration by nation 2 meets exactly one player,
    // nation 0.
    N(0)->SetIsPlayer(true);
    War* declared = wars->StartWar(N(2), N(0), false, true);
    ASSERT_NE(declared, nullptr);
    // StartWar returns after the hook has already opened the front. It must keep that front and
    // the pause, neither making a second one nor letting the clock run again.
    ASSERT_NE(declared->GetLink(), nullptr);
    EXPECT_TRUE(warClock->IsPaused());
    N(0)->SetIsPlayer(false);

    answeringManager = nullptr;
}
} // namespace wartests
