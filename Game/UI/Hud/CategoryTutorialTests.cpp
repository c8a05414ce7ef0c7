// The sample HUD's tutorial triggers through the event system: the war guide opens in the tutorial window
// the first time the war tab's content shows, and the pacts hint, requested, opens its screen, whose
// opening shows the hint, unless tutorials are off.

#include <gtest/gtest.h>

#include <string>

#include "Game/Data/Keys.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Rules/Tutorials/TutorialEntry.h"
#include "Game/Rules/Tutorials/TutorialManager.h"
#include "Game/UI/Foundation/ScreenRegistry.h"
#include "Game/UI/Hud/CategoryMenu.h"
#include "Game/UI/Hud/CategoryTabButton.h"
#include "Game/UI/Hud/CategoryWindow.h"
#include "Game/UI/Testing/HudTestSupport.h"
#include "Game/UI/Tutorials/TutorialWindow.h"
#include "Packages/WidgetKit/KitLabel.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Settings/PlayerPrefs.h"

namespace categorytutorialtests
{
using Game::TutorialEntry;
using Game::TutorialWindow;
using VantoEngine::GameObject;

// An entry as the sample's scene data gives it: a title key and page text keys.
TutorialEntry* Entry(const char* id, bool guide, int32_t pages)
{
    // Title and text keys are built from the id: Entry("war.guide", true, 2) gets the page keys
    // "war.guide 1" and "war.guide 2", and the tests read the same strings back from the window's
    // label.
    TutorialEntry* entry = TutorialEntry::New();
    entry->id = scriptrt::StringNew(id);
    entry->titleKey = scriptrt::StringNew(id);
    entry->isGuide = guide;
    for (int32_t i = 0; i < pages; ++i)
    {
        Game::TutorialPage* page = Game::TutorialPage::New();
        page->textKey = scriptrt::StringNew((std::string(id) + " " + std::to_string(i + 1)).c_str());
        // CategoryWindow::OnGuideChanged compares this id with the window's own ids. Without a
        // match it would select the current tab again as soon as the guide became current.
        page->allowedIds->Add(scriptrt::StringNew("category.window"));
        entry->pages->Add(page);
    }
    return entry;
}

// Builds a playing session with two entries, the two-page guide "war.guide" and the one-page hint
// "pacts.hint", and a live HUD on top of it. The tests drive the HUD by taps or by direct requests
// to the manager, then read the result from the tutorial window's state.
class CategoryTutorialTest : public hudtestsupport::HudTest
{
protected:
    void SetUp() override
    {
        HudTest::SetUp();
        // The enabled setting lives in the player preferences, which outlast a test, so it is
        // cleared here and again in TearDown. Otherwise a setting left by one test could decide
        // the result of the next.
        VantoEngine::PlayerPrefs::DeleteKey(scriptrt::StringNew(Game::Keys::kTutorialsEnabledKey));
        m_Session = Session(false);
        m_Session->SetGameState(Game::GameSession::kStatePlaying);
        GameObject* holder = Keep(GameObject::New(scriptrt::StringNew("Tutorials")));
        // The holder stays inactive until both entries are in the list, so the manager is first
        // activated with its entries complete.
        holder->SetActive(false);
        m_Manager = holder->AddComponent<Game::TutorialManager>();
        m_Manager->entries->Add(Entry("war.guide", true, 2));
        TutorialEntry* hint = Entry("pacts.hint", false, 1);
        hint->opensScreen = true;
        hint->screenId = scriptrt::StringNew("diplomacy.pacts");
        m_Manager->entries->Add(hint);
        holder->SetActive(true);
        // The session must know its manager before the HUD is built, because CategoryWindow::Wake
        // looks it up there to subscribe to GuideChanged and does not try again later.
        m_Session->SetTutorialManager(m_Manager);
        m_Hud = Game::Authoring::HudBuilder::Build();
        m_Hud.Activate();
        Driver().Frames(2);
        m_Window = Game::ScreenRegistry::GetInstance()->GetTutorialWindow();
        ASSERT_NE(nullptr, m_Window);
    }
    void TearDown() override
    {
        // The manager is taken out of the session before the base fixture tears down the rest.
        m_Session->SetTutorialManager(nullptr);
        VantoEngine::PlayerPrefs::DeleteKey(scriptrt::StringNew(Game::Keys::kTutorialsEnabledKey));
        HudTest::TearDown();
    }

    Game::CategoryMenu* Menu() const { return m_Hud.categoryMenu; }
    void TapTab(int32_t index) { Driver().Tap((*Menu()->GetTabButtons())[index]->get_gameObject()); }
    // Opening and closing are tweened, so the state is polled up to a limit of 60 instead of being
    // read straight after the tap. The text names the awaited event.
    bool Opens(const char* what)
    {
        return Driver().RunUntil([this] { return m_Window->GetState() == Game::TweenedWindow::kOpen; }, 60, what);
    }
    // Starts the closing itself and then waits for it to end, so a test can go on with the window
    // fully hidden.
    bool Closes(const char* what)
    {
        m_Window->Close();
        return Driver().RunUntil([this] { return m_Window->GetState() == Game::TweenedWindow::kHidden; }, 60, what);
    }
    // The tutorial window stays down for a few frames.
    bool StaysHidden()
    {
        // A window opened by mistake needs a moment to leave its hidden state, so a few frames
        // pass before the check.
        Driver().Frames(3);
        return m_Window->GetState() == Game::TweenedWindow::kHidden;
    }
    static std::string TextOf(WidgetKit::KitLabel* label) { return scriptrt::StringToUTF8(label->get_text()); }

    Game::TutorialManager* m_Manager = nullptr;
    TutorialWindow* m_Window = nullptr;
};

TEST_F(CategoryTutorialTest, TheWarGuideOpensWhenTheWarTabsContentFirstShowsAndTheWindowPagesAndCloses)
{
    ASSERT_TRUE(StaysHidden()) << "nothing opens before its screen";
    // Tab indices start at 0, so this is the third tab. Its click both shows the content and
    // requests the tab's tutorial.
    TapTab(2);
    ASSERT_TRUE(Opens("the war guide"));
    EXPECT_EQ(m_Manager->Find(scriptrt::StringNew("war.guide")), m_Window->GetEntry());
    EXPECT_EQ("1 / 2", TextOf(m_Window->pageLabel));
    EXPECT_EQ("war.guide 1", TextOf(m_Window->textLabel));
    EXPECT_EQ(m_Window->GetEntry(), m_Manager->GetCurrentGuide()) << "the tab's click requested it";
    EXPECT_TRUE(Menu()->GetWindow()->IsShown()) << "the guide's page allows the category window";
    Driver().Tap(m_Window->nextButton);
    EXPECT_EQ("2 / 2", TextOf(m_Window->pageLabel));
    // The close button has no field on the window, so it is found by its name under the panel.
    Driver().Tap(m_Window->panel->get_transform()->Find(scriptrt::StringNew("Close"))->get_gameObject());
    ASSERT_TRUE(Driver().RunUntil([this] { return m_Window->GetState() == Game::TweenedWindow::kHidden; }, 60,
                                  "the guide closed"));
    // Another tab's content opens nothing.
    TapTab(0);
    EXPECT_TRUE(StaysHidden());
}

// The window marks what it presents seen: the war tab's content opening again opens nothing, a hint
// opens again only after ResetSeen, and the flags travel with a save into the next game.
TEST_F(CategoryTutorialTest, AnEntryTheWindowPresentedStaysSeenAcrossOpeningsAndSaves)
{
    TapTab(2);
    ASSERT_TRUE(Opens("the war guide"));
    // The flag is already set while the guide is still open: presenting an entry marks it, not
    // closing it.
    EXPECT_TRUE(m_Manager->Find(scriptrt::StringNew("war.guide"))->seen);
    ASSERT_TRUE(Closes("the war guide closed"));
    // Leaving for another tab and coming back makes the war tab's content open a second time.
    TapTab(0);
    TapTab(2);
    EXPECT_TRUE(StaysHidden()) << "the guide's screen opened again";

    TapTab(1);
    // Item buttons also count from 0. The third item of this tab holds the screen that the hint is
    // linked to.
    Driver().Tap(Menu()->GetWindow()->GetItemButton(2)->get_gameObject());
    ASSERT_TRUE(Opens("the pacts hint"));
    TutorialEntry* hint = m_Manager->Find(scriptrt::StringNew("pacts.hint"));
    EXPECT_TRUE(hint->seen);
    ASSERT_TRUE(Closes("the pacts hint closed"));
    // Going by way of the first item takes the hint's screen away, so the second tap is a real
    // reopening.
    Driver().Tap(Menu()->GetWindow()->GetItemButton(0)->get_gameObject());
    Driver().Tap(Menu()->GetWindow()->GetItemButton(2)->get_gameObject());
    EXPECT_TRUE(StaysHidden()) << "the hint's screen opened again";

    Game::BinaryWriter writer;
    // The state is written while both entries are seen, and before ResetSeen, so the bytes hold
    // the flags that the load at the end must bring back.
    m_Manager->WriteState(writer);
    m_Manager->ResetSeen();
    EXPECT_FALSE(hint->seen);
    Driver().Tap(Menu()->GetWindow()->GetItemButton(0)->get_gameObject());
    Driver().Tap(Menu()->GetWindow()->GetItemButton(2)->get_gameObject());
    EXPECT_TRUE(Opens("the hint after ResetSeen"));

    Game::BinaryReader reader(writer.Bytes());
    m_Manager->LoadState(*Game::TutorialManager::ReadState(reader));
    EXPECT_TRUE(hint->seen) << "the loaded save";
    // The hint was presented again after ResetSeen, but the guide was not, so this flag rests on
    // the loaded state.
    EXPECT_TRUE(m_Manager->Find(scriptrt::StringNew("war.guide"))->seen);
}

TEST_F(CategoryTutorialTest, TheRequestedHintOpensItsScreenWhoseOpeningShowsItUnlessTutorialsAreOff)
{
    // With tutorials off the request must stop before it follows the screen link, so the category
    // window is checked as well as the tutorial window.
    m_Manager->SetEnabled(false);
    m_Manager->Request(scriptrt::StringNew("pacts.hint"));
    EXPECT_FALSE(Menu()->GetWindow()->IsShown()) << "tutorials off: not even the linked screen";
    EXPECT_TRUE(StaysHidden());

    m_Manager->SetEnabled(true);
    // The same request is repeated with only the setting changed. No tab is tapped, so the shown
    // window and the selected third item both come from the hint's link.
    m_Manager->Request(scriptrt::StringNew("pacts.hint"));
    EXPECT_TRUE(Menu()->GetWindow()->IsShown());
    EXPECT_EQ(Menu()->GetWindow()->GetItemButton(2), Menu()->GetWindow()->GetSelectedItem());
    ASSERT_TRUE(Opens("the pacts hint"));
    EXPECT_EQ(m_Manager->GetCurrentHint(), m_Window->GetEntry());
    EXPECT_FALSE(m_Window->pageLabel->get_gameObject()->get_activeSelf()) << "one page";
}
} // namespace categorytutorialtests
