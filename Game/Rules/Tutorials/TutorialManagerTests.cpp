// The tutorial manager over a started session: which requests show an entry, the events they raise, the
// pages of an entry, the player's on/off choice in the preferences, and the seen flags through both
// binary forms and through a saved game.

#include <string>
#include <vector>

#include "Game/Data/Keys.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Session/GameSessionTestSupport.h"
#include "Game/Rules/Tutorials/TutorialEntry.h"
#include "Game/Rules/Tutorials/TutorialManager.h"
#include "ScriptingAPI/Settings/PlayerPrefs.h"

namespace tutorialmanagertests
{
using Game::BinaryReader;
using Game::BinaryWriter;
using Game::TutorialEntry;
using Game::TutorialManager;
using Game::TutorialPage;
using VantoEngine::PlayerPrefs;

// What the events and the screen hook were told, in order.
std::vector<std::string> g_Told;

// A null entry becomes "none", so an event raised because a guide or hint went away is logged as
// "guide none" or "hint none" instead of failing on the null pointer.
std::string IdOf(const TutorialEntry* entry)
{
    return entry != nullptr ? gametestsupport::Utf8(entry->id) : "none";
}

// The preferences are static and outlive a manager, so a choice stored by one test or case would
// be read by the next. With the enabled key gone, tutorials count as on.
void ClearTutorialPreferences()
{
    PlayerPrefs::DeleteKey(scriptrt::StringNew(Game::Keys::kTutorialsEnabledKey));
    PlayerPrefs::DeleteKey(scriptrt::StringNew(Game::Keys::kTutorialsProgressKey));
}

// Builds an unseen entry whose text keys follow from its id: "g" with three pages gets g.page0,
// g.page1 and g.page2, so a page key in the log counts from zero. With guide false the entry is a
// hint. Zero pages leaves the page list empty, which the page test relies on.
TutorialEntry* NewEntry(const char* id, bool guide, int32_t pages, const char* screen = nullptr)
{
    TutorialEntry* entry = TutorialEntry::New();
    entry->id = scriptrt::StringNew(id);
    entry->titleKey = scriptrt::StringNew((std::string(id) + ".title").c_str());
    entry->isGuide = guide;
    for (int32_t i = 0; i < pages; ++i)
    {
        TutorialPage* page = TutorialPage::New();
        page->textKey = scriptrt::StringNew((std::string(id) + ".page" + std::to_string(i)).c_str());
        entry->pages->Add(page);
    }
    // Without a screen the entry opens none, so a request for it adds no "screen" line to the log.
    if (screen != nullptr)
    {
        entry->opensScreen = true;
        entry->screenId = scriptrt::StringNew(screen);
    }
    return entry;
}

// Gives each test a clean start: the preferences, the log and the screen hook are static or global
// state, so they are reset around every test and not with the manager.
class TutorialManagerTest : public gamesessiontests::SaveGameSessionTest
{
protected:
    void SetUp() override
    {
        SaveGameSessionTest::SetUp();
        ClearTutorialPreferences();
        g_Told.clear();
        // The hook is shared by all managers rather than set on one. It writes to the same log as
        // the events, which lets a test check the order between an announcement and the opening of
        // a screen.
        TutorialManager::Screens.openScreen = [](scriptrt::String* id)
        { g_Told.push_back("screen " + gametestsupport::Utf8(id)); };
    }

    void TearDown() override
    {
        // The static hook is cleared so that nothing run after this test writes into its log.
        TutorialManager::Screens.openScreen = nullptr;
        ClearTutorialPreferences();
        SaveGameSessionTest::TearDown();
    }

    // A woken manager with the entries, listened to on its three events.
    TutorialManager* MakeManager(const std::vector<TutorialEntry*>& entries, bool listen = true)
    {
        // The entries go in before Activate, so the manager already has its full list when it
        // wakes.
        NovaBehaviour& native = Make(TutorialManager::StaticClass(), false, "Tutorials");
        auto* manager = Instance<TutorialManager>(native);
        for (TutorialEntry* entry : entries)
            manager->entries->Add(entry);
        native.GetGameObject().Activate();
        // With listen false the three events have no listener. One test needs this, because a
        // missing guide listener changes what the manager raises.
        if (listen)
        {
            manager->GuideChanged.Add(nullptr, [](scriptrt::ManagedObject*, TutorialEntry* entry)
                                      { g_Told.push_back("guide " + IdOf(entry)); });
            // Unlike the other two handlers, this one reads the page without a null check; it
            // expects the event to come with a page.
            manager->GuidePageChanged.Add(nullptr, [](scriptrt::ManagedObject*, TutorialPage* page)
                                          { g_Told.push_back("page " + gametestsupport::Utf8(page->textKey)); });
            manager->HintChanged.Add(nullptr, [](scriptrt::ManagedObject*, TutorialEntry* entry)
                                     { g_Told.push_back("hint " + IdOf(entry)); });
        }
        return manager;
    }

    // Copies the written bytes into a vector, so that they can be compared with a literal list and
    // still be read once the writer is gone.
    static std::vector<uint8_t> Bytes(const BinaryWriter& writer)
    {
        return {writer.Bytes().begin(), writer.Bytes().end()};
    }
};

// Runs each combination on a fresh entry and manager. For a guide, none of the three conditions
// matters; for a hint, any one of them is enough to refuse it.
TEST_F(TutorialManagerTest, ARequestShowsAGuideAlwaysAndAHintOnlyWhileTutorialsAreOnAndItIsUnseen)
{
    struct Case
    {
        bool guide;
        bool seen;
        bool off;         // the player's choice
        bool scenarioOff; // a guided-tutorial scenario
        bool shown;
    };
    // The columns are guide, seen, off, scenarioOff, shown. Of the five hint rows only {false,
    // false, false, false, true} is shown; the next three each switch on one single condition, so
    // each is proved to refuse by itself.
    const Case cases[] = {
        {true, false, false, false, true},  {true, true, true, true, true},     {true, false, true, false, true},
        {false, false, false, false, true}, {false, true, false, false, false}, {false, false, true, false, false},
        {false, false, false, true, false}, {false, true, true, true, false},
    };
    Game::GameSession* session = StartSession();
    session->MakeCurrent();
    for (const Case& c : cases)
    {
        // The second and third cases store "off" through SetEnabled. Without this reset the
        // manager of the fourth case, a hint expected to show, would start with tutorials off.
        ClearTutorialPreferences();
        g_Told.clear();
        session->GetCurrentScenario()->tutorial = c.scenarioOff;
        TutorialEntry* entry = NewEntry("intro", c.guide, 2, "nation");
        entry->seen = c.seen;
        TutorialManager* manager = MakeManager({entry});
        if (c.off)
            manager->SetEnabled(false);
        manager->Request(scriptrt::StringNew("intro"));
        const std::string what = c.guide ? "guide intro" : "hint intro";
        // A shown entry is announced first and its screen opened second; a refused one leaves the
        // log empty, so its screen must not open either.
        const std::vector<std::string> expected =
            c.shown ? std::vector<std::string>{what, "screen nation"} : std::vector<std::string>{};
        EXPECT_EQ(expected, g_Told) << "guide " << c.guide << " seen " << c.seen << " off " << c.off << " scenario off "
                                    << c.scenarioOff;
        EXPECT_EQ(c.shown ? entry : nullptr, c.guide ? manager->GetCurrentGuide() : manager->GetCurrentHint());
        // The same entry again is already current: nothing more.
        g_Told.clear();
        manager->Request(scriptrt::StringNew("intro"));
        // This also covers the refused hints: they never became current, and asking a second time
        // does not get them through.
        EXPECT_TRUE(g_Told.empty());
    }
    // The last case leaves the flag true on the scenario, so it is put back.
    session->GetCurrentScenario()->tutorial = false;
}

// The first three calls find nothing to act on: an unknown id, a guide that is not current and no
// current hint. None of them may raise an event.
TEST_F(TutorialManagerTest, UnknownIdsDismissAndClearOnlyTellWhatChanged)
{
    TutorialManager* manager = MakeManager({NewEntry("g", true, 1), NewEntry("h", false, 1)});
    manager->Request(scriptrt::StringNew("missing"));
    manager->Dismiss(scriptrt::StringNew("g"));
    manager->ClearHint();
    EXPECT_TRUE(g_Told.empty());
    manager->Request(scriptrt::StringNew("g"));
    // Guide and hint are held separately: showing the hint does not replace the guide, so no
    // "guide none" appears between "guide g" and "hint h".
    manager->Request(scriptrt::StringNew("h"));
    // Dismiss has no effect on a current hint. The log shows it: "hint none" comes only after
    // "guide none", from the first ClearHint, and the second ClearHint adds nothing.
    manager->Dismiss(scriptrt::StringNew("h"));
    manager->Dismiss(scriptrt::StringNew("g"));
    manager->ClearHint();
    manager->ClearHint();
    EXPECT_EQ((std::vector<std::string>{"guide g", "hint h", "guide none", "hint none"}), g_Told);
}

TEST_F(TutorialManagerTest, PagesWrapBothWaysAndEachTurnReannouncesTheGuideWithAMarkedPage)
{
    Game::GameSession* session = StartSession();
    session->MakeCurrent();
    // Only the middle page, index 1, gets a highlight id. That is what makes a page marked, and
    // only a marked page is announced by the page event.
    TutorialEntry* guide = NewEntry("g", true, 3);
    (*guide->pages)[1]->highlightIds->Add(scriptrt::StringNew("tab.nation"));
    TutorialManager* manager = MakeManager({guide, NewEntry("empty", true, 0)});
    session->SetTutorialManager(manager);
    EXPECT_EQ((*guide->pages)[0], guide->FirstPage());
    EXPECT_EQ(nullptr, guide->GetCurrentPage()) << "the first page changes nothing";
    // The steps depend on each other: from no page back to index 2, forward over the end to 0,
    // back over the start to 2.
    EXPECT_EQ((*guide->pages)[2], guide->PreviousPage()) << "without a current page: the last";
    EXPECT_EQ((*guide->pages)[0], guide->NextPage()) << "after the last: the first";
    EXPECT_EQ((*guide->pages)[2], guide->PreviousPage()) << "before the first: the last";
    // The page number counts from one and the page index from zero, so index 2 is page number 3.
    EXPECT_EQ(3, guide->PageNumber());
    // The valid indices are 0 to 2. Both calls leave the index where it was instead of clamping or
    // wrapping it.
    guide->SetPage(7);
    guide->SetPage(-1);
    EXPECT_EQ(2, guide->GetPageIndex()) << "outside the pages: ignored";
    // A guide without pages has nothing to wrap around to, so each of the moves gives null.
    TutorialEntry* empty = manager->Find(scriptrt::StringNew("empty"));
    EXPECT_EQ(nullptr, empty->NextPage());
    EXPECT_EQ(nullptr, empty->PreviousPage());
    EXPECT_EQ(nullptr, empty->FirstPage());

    // Drops whatever the page turns above may have logged, so the list below holds only what
    // follows.
    g_Told.clear();
    manager->Request(scriptrt::StringNew("g"));
    guide->SetPage(0);
    guide->NextPage();
    EXPECT_EQ((std::vector<std::string>{"guide g", "guide g", "page g.page1"}), g_Told)
        << "the request announces the guide on its unmarked page 3; setting a page announces nothing; the turn to "
           "page 2 re-announces the guide and its marked page";
    // The session must not keep pointing at the manager after the test, so it is taken out again.
    session->SetTutorialManager(nullptr);
}

// The page event depends on the guide event having a listener. The guide stands on a marked page
// and the page event is listened to, yet a request raises neither; the guide still becomes
// current.
TEST_F(TutorialManagerTest, WithoutAGuideListenerNoGuideEventFiresAtAll)
{
    TutorialEntry* guide = NewEntry("g", true, 1);
    (*guide->pages)[0]->highlightIds->Add(scriptrt::StringNew("x"));
    // Puts the guide on its marked page beforehand, so that a missing page event cannot be
    // explained by a missing current page.
    guide->SetPage(0);
    TutorialManager* manager = MakeManager({guide}, false);
    manager->GuidePageChanged.Add(nullptr, [](scriptrt::ManagedObject*, TutorialPage*) { g_Told.push_back("page"); });
    manager->Request(scriptrt::StringNew("g"));
    EXPECT_TRUE(g_Told.empty());
    EXPECT_EQ(guide, manager->GetCurrentGuide());
}

TEST_F(TutorialManagerTest, TheChoiceLivesInThePreferencesAndAMissingKeyIsOn)
{
    scriptrt::String* key = scriptrt::StringNew(Game::Keys::kTutorialsEnabledKey);
    // Reading is not free of side effects: with no key stored the answer is true, and the default
    // 1 is written, as the next two checks show.
    EXPECT_TRUE(TutorialManager::IsEnabledInPreferences());
    ASSERT_TRUE(PlayerPrefs::HasKey(key));
    EXPECT_EQ(1, PlayerPrefs::GetInt(key));
    TutorialManager* manager = MakeManager({});
    manager->SetEnabled(false);
    EXPECT_EQ(0, PlayerPrefs::GetInt(key));
    EXPECT_FALSE(MakeManager({})->IsEnabled()) << "a new manager reads the stored choice";
    // Only 0 and 1 are valid stored values. Anything else counts as on and is overwritten, so 5
    // reads as true and leaves 1 behind.
    for (const int32_t stored : {5, -1, 2})
    {
        PlayerPrefs::SetInt(key, stored);
        EXPECT_TRUE(TutorialManager::IsEnabledInPreferences()) << stored;
        EXPECT_EQ(1, PlayerPrefs::GetInt(key)) << stored << " is replaced by the default";
    }
}

// A guide the player closed stays closed though its screen asks again; only the current guide ends, and
// ResetSeen lets it start again.
TEST_F(TutorialManagerTest, AGuideThePlayerEndedIsNotStartedAgainUntilResetSeen)
{
    TutorialEntry* guide = NewEntry("g", true, 1);
    TutorialEntry* other = NewEntry("o", true, 1);
    TutorialManager* manager = MakeManager({guide, other});
    // Nothing has been requested yet, so there is no current guide. Ending it now must not leave a
    // mark that would block the first request below.
    manager->End(scriptrt::StringNew("g"));
    EXPECT_FALSE(manager->HasEnded(guide)) << "not current: nothing ends";
    manager->Request(scriptrt::StringNew("g"));
    g_Told.clear();
    manager->End(scriptrt::StringNew("g"));
    EXPECT_EQ(std::vector<std::string>{"guide none"}, g_Told) << "it goes";
    // This request is refused because of the end mark, not because the guide is current: it has
    // just gone.
    manager->Request(scriptrt::StringNew("g"));
    EXPECT_EQ(nullptr, manager->GetCurrentGuide());
    manager->Request(scriptrt::StringNew("o"));
    EXPECT_EQ(other, manager->GetCurrentGuide()) << "another guide still starts";
    manager->ResetSeen();
    // Guide "o" is still current here, so this also shows a permitted request replacing another
    // guide.
    manager->Request(scriptrt::StringNew("g"));
    EXPECT_EQ(guide, manager->GetCurrentGuide());
}

TEST_F(TutorialManagerTest, ResetSeenMakesHintsUnseenAndLeavesGuides)
{
    TutorialEntry* guide = NewEntry("g", true, 1);
    TutorialEntry* hint = NewEntry("h", false, 1);
    // Both flags start as true, so the difference after the reset comes from the kind of entry
    // alone.
    guide->seen = hint->seen = true;
    PlayerPrefs::SetInt(scriptrt::StringNew(Game::Keys::kTutorialsProgressKey), 4);
    MakeManager({guide, hint})->ResetSeen();
    EXPECT_TRUE(guide->seen);
    EXPECT_FALSE(hint->seen);
    // The fallback 9 tells a stored 0 from a deleted key: had ResetSeen removed the key, this
    // would read 9.
    EXPECT_EQ(0, PlayerPrefs::GetInt(scriptrt::StringNew(Game::Keys::kTutorialsProgressKey), 9));
}

TEST_F(TutorialManagerTest, BothBinaryFormsRoundTripTheSeenFlagsAndSkipUnknownIds)
{
    TutorialEntry* first = NewEntry("a", false, 1);
    // The same id as the first entry but another kind and unseen, so a lookup or a record that
    // took the wrong one would show.
    TutorialEntry* duplicate = NewEntry("a", true, 1);
    TutorialEntry* second = NewEntry("b", false, 1);
    first->seen = true;
    TutorialManager* source = MakeManager({first, duplicate, second});
    EXPECT_EQ(first, source->Find(scriptrt::StringNew("a"))) << "the first of an id";
    source->SetEnabled(false);

    BinaryWriter state;
    source->WriteState(state);
    BinaryWriter saved;
    source->Save(saved);
    // The state form: enabled, count, records; every entry of the list. The second form: by id, then enabled.
    EXPECT_EQ((std::vector<uint8_t>{0, 3, 0, 0, 0, 1, 'a', 1, 1, 'a', 0, 1, 'b', 0}), Bytes(state));
    // The count takes four bytes, lowest first, and each id is a length byte followed by its
    // letters. The second "a" gets no record of its own here, so the count is 2 where the state
    // form has 3, and the final 0 is the enabled flag.
    EXPECT_EQ((std::vector<uint8_t>{2, 0, 0, 0, 1, 'a', 1, 1, 'b', 0, 0}), Bytes(saved));

    // SetEnabled above stored "off". It is removed so that the "off" checked after the load can
    // only come from the loaded bytes.
    ClearTutorialPreferences();
    // The target knows "b" but not "a"; a record before it that names no entry is skipped whole.
    TutorialEntry* target = NewEntry("b", false, 1);
    // Starts as seen because the record for "b" holds 0; only an applied record can turn the flag
    // off.
    target->seen = true;
    TutorialManager* loaded = MakeManager({target});
    // Three records, "gone" with 1, "b" with 0 and "c" with 1, then the enabled flag 0. If the
    // reader did not consume the id and flag of "gone", it would read "b" from the wrong place.
    const std::vector<uint8_t> unknownFirst{3, 0, 0, 0, 4, 'g', 'o', 'n', 'e', 1, 1, 'b', 0, 1, 'c', 1, 0};
    BinaryReader reader(unknownFirst);
    ASSERT_TRUE(loaded->Load(reader));
    EXPECT_FALSE(target->seen);
    EXPECT_FALSE(loaded->IsEnabled());
    EXPECT_FALSE(TutorialManager::IsEnabledInPreferences());

    BinaryReader stateReader(state.Bytes());
    // ReadState only parses into an object, and LoadState applies it. That gap is used here to
    // switch enabled to true, the opposite of the manager's present setting, so that the effect of
    // LoadState is visible.
    Game::TutorialState* read = TutorialManager::ReadState(stateReader);
    ASSERT_NE(nullptr, read);
    target->seen = true;
    read->enabled = true;
    loaded->LoadState(*read);
    EXPECT_FALSE(target->seen);
    EXPECT_TRUE(loaded->IsEnabled());
}

// A form must be read to its end before any of it is applied. The first and third buffers hold a
// complete record that marks "b" as seen, so applying records while reading would show in the
// entry.
TEST_F(TutorialManagerTest, AFormCutShortOrWithACountBeyondItsBytesIsRefusedWhole)
{
    TutorialEntry* entry = NewEntry("b", false, 1);
    TutorialManager* manager = MakeManager({entry});
    const std::vector<std::vector<uint8_t>> broken{
        {9, 0, 0, 0, 1, 'b', 1, 0},       // nine records in eight bytes
        {0xFF, 0xFF, 0xFF, 0xFF, 1, 'b'}, // negative
        {1, 0, 0, 0, 1, 'b', 1},          // the enabled flag missing
    };
    for (const std::vector<uint8_t>& bytes : broken)
    {
        BinaryReader reader(bytes);
        EXPECT_FALSE(manager->Load(reader));
        EXPECT_FALSE(entry->seen) << "nothing applied";
        EXPECT_TRUE(manager->IsEnabled());
    }
    // The state form with the same kind of damage: enabled, a count of two, but bytes for one
    // record only.
    const std::vector<uint8_t> state{1, 2, 0, 0, 0, 1, 'b', 1};
    BinaryReader reader(state);
    EXPECT_EQ(nullptr, TutorialManager::ReadState(reader));
}

// The saved game carries the block; a save of a guided-tutorial scenario keeps the player's choice on.
TEST_F(TutorialManagerTest, ASavedGameCarriesTheSeenFlagsAndAGuidedTutorialSaveLeavesTutorialsOn)
{
    Game::GameSession* session = PlayNewGame(2);
    TutorialEntry* hint = NewEntry("h", false, 1);
    TutorialManager* manager = MakeManager({NewEntry("g", true, 1), hint}, false);
    session->SetTutorialManager(manager);
    hint->seen = true;
    session->GetCurrentScenario()->tutorial = true;
    // The stored choice is still on; the scenario's flag alone makes the manager answer false. The
    // save made next must not take that answer for the choice.
    ASSERT_FALSE(manager->IsEnabled());
    const std::vector<uint8_t> saved = gamesessiontests::SessionTestSave(*session);
    // Changed after the save, so that the true expected below has to come from the loaded block.
    hint->seen = false;
    {
        LogCapture quiet;
        ASSERT_EQ("", gamesessiontests::SessionTestLoad(*session, saved));
    }
    EXPECT_TRUE(hint->seen);
    EXPECT_TRUE(TutorialManager::IsEnabledInPreferences()) << "the player's choice, not the scenario's answer";
    session->GetCurrentScenario()->tutorial = false;
    EXPECT_TRUE(manager->IsEnabled());
    // The first save was made with the scenario flag on and this one with it off. Equal bytes show
    // that the block does not depend on that flag.
    EXPECT_EQ(saved, gamesessiontests::SessionTestSave(*session));

    // Without a manager the block is empty, and loading it into a session with one changes no flag.
    session->SetTutorialManager(nullptr);
    const std::vector<uint8_t> empty = gamesessiontests::SessionTestSave(*session);
    // The manager goes back in before the load, so that the empty block meets entries it could
    // wrongly reset.
    session->SetTutorialManager(manager);
    {
        LogCapture quiet;
        ASSERT_EQ("", gamesessiontests::SessionTestLoad(*session, empty));
    }
    EXPECT_TRUE(hint->seen);
    session->SetTutorialManager(nullptr);
}

// A closed guide stays closed through a save, and a load takes the loaded game's closed guides only: the
// guide and hint on screen before and the guides closed since are the earlier game's.
TEST_F(TutorialManagerTest, ASavedGameKeepsItsClosedGuidesAndALoadDropsWhatTheGameBeforeHeld)
{
    Game::GameSession* session = PlayNewGame(2);
    TutorialEntry* closed = NewEntry("closed", true, 1);
    TutorialEntry* later = NewEntry("later", true, 1);
    TutorialEntry* hint = NewEntry("h", false, 1);
    TutorialManager* manager = MakeManager({closed, later, hint});
    session->SetTutorialManager(manager);
    // End works on the current guide only, so the guide has to be requested before it can be
    // closed.
    manager->Request(scriptrt::StringNew("closed"));
    manager->End(scriptrt::StringNew("closed"));
    BinaryWriter state;
    manager->WriteState(state);
    // Enabled 1, count 3, then the records with id lengths 6, 5 and 1. In the flags byte seen is 1
    // and closed is 2, so a guide closed but not seen holds 2.
    EXPECT_EQ((std::vector<uint8_t>{1, 3, 0,   0,   0,   6,   'c', 'l', 'o', 's', 'e', 'd',
                                    2, 5, 'l', 'a', 't', 'e', 'r', 0,   1,   'h', 0}),
              Bytes(state))
        << "the closed guide's flags byte holds the closed bit";
    const std::vector<uint8_t> saved = gamesessiontests::SessionTestSave(*session);

    // From here the running game is made to differ from the save: "closed" is open and on screen,
    // "later" is closed, and a hint is showing. The load has to undo all of it.
    manager->ResetSeen();
    manager->Request(scriptrt::StringNew("later"));
    manager->End(scriptrt::StringNew("later"));
    manager->Request(scriptrt::StringNew("closed"));
    manager->Request(scriptrt::StringNew("h"));
    ASSERT_EQ(closed, manager->GetCurrentGuide());
    ASSERT_EQ(hint, manager->GetCurrentHint());
    g_Told.clear();
    {
        LogCapture quiet;
        ASSERT_EQ("", gamesessiontests::SessionTestLoad(*session, saved));
    }
    EXPECT_EQ((std::vector<std::string>{"guide none", "hint none"}), g_Told) << "the screens are told";
    EXPECT_EQ(nullptr, manager->GetCurrentGuide());
    EXPECT_EQ(nullptr, manager->GetCurrentHint());
    // Right after the load no guide is current, so a null here means the request was refused by
    // the restored end mark.
    manager->Request(scriptrt::StringNew("closed"));
    EXPECT_EQ(nullptr, manager->GetCurrentGuide()) << "closed in the loaded game";
    manager->Request(scriptrt::StringNew("later"));
    EXPECT_EQ(later, manager->GetCurrentGuide()) << "closed only after the save";
    session->SetTutorialManager(nullptr);
}
} // namespace tutorialmanagertests
