// The tutorial window as the HUD builds it, over a manager of the session: the page row shown only for
// entries of several pages, the page buttons tapped round both ends, the triggers that must not open it,
// and the don't-show toggle tapped through the event system.

#include <gtest/gtest.h>

#include <string>

#include "Game/Data/Keys.h"
#include "Game/Rules/Tutorials/TutorialEntry.h"
#include "Game/Rules/Tutorials/TutorialManager.h"
#include "Game/UI/Foundation/LocalizedText.h"
#include "Game/UI/Foundation/ScreenRegistry.h"
#include "Game/UI/Testing/HudTestSupport.h"
#include "Game/UI/Testing/ScreenDriver.h"
#include "Game/UI/Title/OptionsWindow.h"
#include "Game/UI/Tutorials/TutorialHighlight.h"
#include "Game/UI/Tutorials/TutorialOptionToggle.h"
#include "Game/UI/Tutorials/TutorialTrigger.h"
#include "Game/UI/Tutorials/TutorialWindow.h"
#include "Packages/WidgetKit/KitControls.h"
#include "Packages/WidgetKit/KitLabel.h"
#include "Packages/WidgetKit/KitTexture.h"
#include "Runtime/Platform/PlayerPrefs.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "ScriptingAPI/Settings/PlayerPrefs.h"
#include "Testing/TemporaryFolder.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Controls/Toggle.h"
#include "UILibrary/Graphics/Text.h"

namespace tutorialwindowtests
{
using Game::TutorialEntry;
using Game::TutorialManager;
using Game::TutorialWindow;
using Game::TweenedWindow;

void ClearTutorialPreferences()
{
    VantoEngine::PlayerPrefs::DeleteKey(scriptrt::StringNew(Game::Keys::kTutorialsEnabledKey));
}

TutorialEntry* Pages(const char* id, bool guide, int32_t count)
{
    TutorialEntry* entry = TutorialEntry::New();
    entry->id = scriptrt::StringNew(id);
    entry->titleKey = scriptrt::StringNew(id);
    entry->isGuide = guide;
    for (int32_t i = 0; i < count; ++i)
    {
        Game::TutorialPage* page = Game::TutorialPage::New();
        page->textKey = scriptrt::StringNew((std::string(id) + " page " + std::to_string(i + 1)).c_str());
        entry->pages->Add(page);
    }
    return entry;
}

// The options screen binds the toggle's notification to the option in scene data.
void OptionChanged(Game::TutorialOptionToggle* option)
{
    option->OnToggleChanged();
}

class TutorialWindowTest : public hudtestsupport::HudTest
{
protected:
    void SetUp() override
    {
        HudTest::SetUp();
        ClearTutorialPreferences();
        StartHud();
        VantoEngine::GameObject* holder = Keep(VantoEngine::GameObject::New(scriptrt::StringNew("Tutorials")));
        holder->SetActive(false);
        m_Manager = holder->AddComponent<TutorialManager>();
        for (TutorialEntry* entry :
             {Pages("one", true, 1), Pages("three", true, 3), Pages("hint", false, 2), Pages("empty", false, 0)})
            m_Manager->entries->Add(entry);
        holder->SetActive(true);
        m_Session->SetTutorialManager(m_Manager);
        Game::ScreenRegistry* registry = Game::ScreenRegistry::GetInstance();
        ASSERT_NE(nullptr, registry);
        // The registry's frame takes the window to the session's manager.
        m_Updated.push_back(static_cast<decltype(m_Updated)::value_type>(registry->GetNativePtr()));
        Driver().Frame();
        m_Window = registry->GetTutorialWindow();
        ASSERT_NE(nullptr, m_Window);
    }
    void TearDown() override
    {
        if (m_Session != nullptr)
            m_Session->SetTutorialManager(nullptr);
        ClearTutorialPreferences();
        HudTest::TearDown();
    }

    TutorialEntry* Entry(const char* id) const { return m_Manager->Find(scriptrt::StringNew(id)); }
    bool ShowAndOpen(const char* id)
    {
        m_Window->Show(Entry(id));
        return Driver().RunUntil([&] { return m_Window->GetState() == TweenedWindow::kOpen; }, 60, "the window open");
    }
    // A trigger on a screen object for the entry, through its start.
    Game::TutorialTrigger* Trigger(const char* id)
    {
        VantoEngine::GameObject* holder = Keep(VantoEngine::GameObject::New(scriptrt::StringNew("Screen")));
        holder->SetActive(false);
        auto* trigger = holder->AddComponent<Game::TutorialTrigger>();
        trigger->entryId = scriptrt::StringNew(id);
        holder->SetActive(true);
        Driver().Frame();
        return trigger;
    }
    static std::string TextOf(WidgetKit::KitLabel* label) { return scriptrt::StringToUTF8(label->get_text()); }
    std::string Title() const { return TextOf(m_Window->titleLabel); }
    bool Request(const char* id)
    {
        m_Manager->Request(scriptrt::StringNew(id));
        Driver().Frame(); // controls switched on take taps from the next frame
        return Driver().RunUntil([&] { return m_Window->GetState() == TweenedWindow::kOpen; }, 60, "the window open");
    }
    bool Closed()
    {
        return Driver().RunUntil([&] { return m_Window->GetState() == TweenedWindow::kHidden; }, 60, "closed");
    }
    static constexpr const char* kPanel = "MainCanvas(Clone)/TutorialWindow/Panel";
    static bool Usable(VantoEngine::GameObject* button)
    {
        return button->GetComponent<VantoEngine::UI::Button>()->get_interactable();
    }
    bool PageRowShown() const
    {
        return m_Window->nextButton->get_activeSelf() && m_Window->previousButton->get_activeSelf() &&
               m_Window->pageLabel->get_gameObject()->get_activeSelf();
    }

    TutorialManager* m_Manager = nullptr;
    TutorialWindow* m_Window = nullptr;
};

// One page shows no page row. The page buttons say where the topic begins and ends: a tap on a disabled
// one turns nothing, while the topic's own turns still wrap round both ends.
TEST_F(TutorialWindowTest, OnePageHasNoPageRowAndThePageButtonsStopAtTheEndsWhileTheTopicsOwnTurnsWrap)
{
    ASSERT_TRUE(ShowAndOpen("one"));
    EXPECT_EQ("one page 1", TextOf(m_Window->textLabel));
    EXPECT_FALSE(m_Window->nextButton->get_activeSelf()) << "one page: no page row";
    EXPECT_FALSE(m_Window->previousButton->get_activeSelf());
    EXPECT_FALSE(m_Window->pageLabel->get_gameObject()->get_activeSelf());

    m_Window->Open(Entry("three"), false);
    Driver().Frame();
    ASSERT_TRUE(PageRowShown());
    EXPECT_EQ("1 / 3", TextOf(m_Window->pageLabel));
    EXPECT_FALSE(Usable(m_Window->previousButton)) << "the first page";
    EXPECT_TRUE(Usable(m_Window->nextButton));
    Driver().Tap(m_Window->previousButton);
    EXPECT_EQ("1 / 3", TextOf(m_Window->pageLabel)) << "a disabled button turns nothing";
    Driver().Tap(m_Window->nextButton);
    Driver().Tap(m_Window->nextButton);
    EXPECT_EQ("3 / 3", TextOf(m_Window->pageLabel));
    EXPECT_EQ("three page 3", TextOf(m_Window->textLabel));
    EXPECT_TRUE(Usable(m_Window->previousButton));
    EXPECT_FALSE(Usable(m_Window->nextButton)) << "the last page";
    Driver().Tap(m_Window->nextButton);
    EXPECT_EQ("3 / 3", TextOf(m_Window->pageLabel));
    EXPECT_EQ(Entry("three")->FirstPage(), Entry("three")->NextPage()) << "the topic wraps after its last";
    EXPECT_EQ((*Entry("three")->pages)[2], Entry("three")->PreviousPage()) << "and before its first";
    // Shown again, the entry continues after the page last shown.
    Entry("three")->SetPage(1);
    m_Window->Show(Entry("three"));
    EXPECT_EQ("3 / 3", TextOf(m_Window->pageLabel));
    EXPECT_EQ("three", TextOf(m_Window->titleLabel));
}

// A page without a picture shows no empty white box: the picture hides and the text takes its place; the
// next page's picture comes back with the text beside it. Paged by taps on Next, read on screen.
TEST_F(TutorialWindowTest, APageWithoutAPictureHidesItAndItsTextTakesThePicturesPlace)
{
    using Game::Testing::ScreenDriver;
    VantoEngine::Texture2D* image = VantoEngine::Texture2D::New(4, 4);
    (*Entry("three")->pages)[1]->picture = image;
    ASSERT_TRUE(ShowAndOpen("three"));
    Driver().Frame();
    VantoEngine::GameObject* picture = m_Window->pictureWidget->get_gameObject();
    VantoEngine::GameObject* text = m_Window->textLabel->get_gameObject();
    const float left = ScreenDriver::ScreenRect(m_Window->panel).get_xMin() + 16.0f;
    const float right = ScreenDriver::ScreenRect(text).get_xMax();
    for (const bool pictured : {false, true, false})
    {
        EXPECT_EQ(pictured, picture->get_activeSelf()) << "page " << TextOf(m_Window->pageLabel);
        const VantoEngine::Rect textRect = ScreenDriver::ScreenRect(text);
        EXPECT_NEAR(right, textRect.get_xMax(), 0.5f) << "the text keeps its right edge";
        if (pictured)
        {
            EXPECT_EQ(image, m_Window->pictureWidget->get_mainTexture());
            const VantoEngine::Rect pictureRect = ScreenDriver::ScreenRect(picture);
            EXPECT_NEAR(left, pictureRect.get_xMin(), 0.5f);
            EXPECT_NEAR(pictureRect.get_xMax() + 16.0f, textRect.get_xMin(), 0.5f) << "the text beside it";
            EXPECT_NEAR(pictureRect.get_yMax(), textRect.get_yMax(), 0.5f) << "both from the row's top";
        }
        else
            EXPECT_NEAR(left, textRect.get_xMin(), 0.5f) << "no gap where no picture is";
        Driver().Tap(m_Window->nextButton);
        Driver().Frame();
    }
    VantoEngine::Object::DestroyImmediate(image);
}

TEST_F(TutorialWindowTest, ATriggerOpensOnlyAnUnseenEntryWithPagesWhileTutorialsAreOn)
{
    Entry("one")->seen = true;
    const char* quiet[] = {"one", "empty", "missing"};
    for (const char* id : quiet)
    {
        Trigger(id)->ShowIfNew();
        Driver().Frames(2);
        EXPECT_EQ(TweenedWindow::kHidden, m_Window->GetState()) << id;
    }
    m_Manager->SetEnabled(false);
    Game::TutorialTrigger* three = Trigger("three"); // its screen opens with tutorials off
    three->ShowIfNew();
    Driver().Frames(2);
    EXPECT_EQ(TweenedWindow::kHidden, m_Window->GetState()) << "tutorials off";
    m_Manager->SetEnabled(true);
    three->ShowIfNew();
    ASSERT_TRUE(Driver().RunUntil([&] { return m_Window->GetState() == TweenedWindow::kOpen; }, 60, "opened"));
    EXPECT_EQ(Entry("three"), m_Window->GetEntry());
    EXPECT_TRUE(Entry("three")->seen) << "the window presenting it marks it";
    m_Window->Close();
    ASSERT_TRUE(Driver().RunUntil([&] { return m_Window->GetState() == TweenedWindow::kHidden; }, 60, "closed"));
    three->ShowIfNew();
    Driver().Frames(2);
    EXPECT_EQ(TweenedWindow::kHidden, m_Window->GetState()) << "seen now";
}

// The don't-show box says what it does: its caption beside it on a row of its own, clear of the page's text,
// the page buttons and the counter, inside the window; the close button in the corner shows its glyph.
TEST_F(TutorialWindowTest, TheDontShowBoxHasItsCaptionBesideItClearOfThePageAndTheCloseShowsItsGlyph)
{
    using Game::Testing::ScreenDriver;
    ASSERT_TRUE(ShowAndOpen("three"));
    VantoEngine::GameObject* caption = ScreenDriver::Find("MainCanvas(Clone)/TutorialWindow/Panel/DontShowCaption");
    ASSERT_NE(nullptr, caption);
    auto* keyed = caption->GetComponent<Game::LocalizedText>();
    ASSERT_NE(nullptr, keyed);
    EXPECT_EQ("tutorial.dontShow", scriptrt::StringToUTF8(keyed->key));
    const VantoEngine::Rect box = ScreenDriver::ScreenRect(m_Window->dontShowToggle->get_gameObject());
    const VantoEngine::Rect beside = ScreenDriver::ScreenRect(caption);
    const VantoEngine::Rect panel =
        ScreenDriver::ScreenRect(ScreenDriver::Find("MainCanvas(Clone)/TutorialWindow/Panel"));
    EXPECT_GE(beside.get_xMin(), box.get_xMax()) << "the caption stands right of the box";
    EXPECT_NEAR(box.get_center().y, beside.get_center().y, 1.0f) << "on the box's row";
    for (VantoEngine::Rect part : {box, beside})
    {
        EXPECT_TRUE(panel.Contains(VantoEngine::Vector2{part.get_xMin(), part.get_yMin()}) &&
                    panel.Contains(VantoEngine::Vector2{part.get_xMax(), part.get_yMax()}))
            << "inside the window";
        for (VantoEngine::GameObject* other : {m_Window->textLabel->get_gameObject(), m_Window->previousButton,
                                               m_Window->nextButton, m_Window->pageLabel->get_gameObject()})
            EXPECT_FALSE(part.Overlaps(ScreenDriver::ScreenRect(other)))
                << scriptrt::StringToUTF8(other->get_name()) << " overlaps the don't-show row";
    }
    VantoEngine::GameObject* glyph = ScreenDriver::Find("MainCanvas(Clone)/TutorialWindow/Panel/Close/Caption");
    ASSERT_NE(nullptr, glyph);
    EXPECT_EQ("X", scriptrt::StringToUTF8(glyph->GetComponent<VantoEngine::UI::Text>()->get_text()));
    Driver().Tap("MainCanvas(Clone)/TutorialWindow/Panel/Close");
    EXPECT_TRUE(Driver().RunUntil([&] { return m_Window->GetState() != TweenedWindow::kOpen; }, 60, "closing"))
        << "the glyph leaves the tap to its button";
}

TEST_F(TutorialWindowTest, TappingDontShowSwitchesTutorialsOffAtOnceHintsStayHiddenGuidesStillShow)
{
    ASSERT_TRUE(ShowAndOpen("three"));
    ASSERT_FALSE(m_Window->dontShowToggle->get_value());
    Driver().Tap(m_Window->dontShowToggle->get_gameObject());
    EXPECT_TRUE(m_Window->dontShowToggle->get_value());
    EXPECT_FALSE(TutorialManager::IsEnabledInPreferences());
    EXPECT_FALSE(m_Manager->IsEnabled());
    m_Manager->Request(scriptrt::StringNew("hint"));
    EXPECT_EQ(nullptr, m_Manager->GetCurrentHint());
    m_Manager->Request(scriptrt::StringNew("one"));
    EXPECT_EQ(Entry("one"), m_Manager->GetCurrentGuide());
    // A refresh writes the toggle from the manager; that is no choice of the player's.
    m_Manager->enabled = true;
    m_Window->Refresh();
    EXPECT_FALSE(m_Window->dontShowToggle->get_value());
    EXPECT_FALSE(TutorialManager::IsEnabledInPreferences()) << "the preference is only what the player tapped";
}
// The options screen's toggle shows the choice without storing it, and stores what the player changes.
TEST_F(TutorialWindowTest, TheOptionToggleShowsTheChoiceAndStoresOnlyThePlayersChange)
{
    VantoEngine::GameObject* holder = Keep(VantoEngine::GameObject::New(scriptrt::StringNew("Options")));
    holder->SetActive(false);
    holder->AddComponent<VantoEngine::UI::Toggle>();
    auto* kit = holder->AddComponent<WidgetKit::KitToggle>();
    auto* option = holder->AddComponent<Game::TutorialOptionToggle>();
    option->toggle = kit;
    kit->onChange->AddListener(VantoEngine::EventAction<>::FromFunction<&OptionChanged>(option));
    holder->SetActive(true);
    Driver().Frame();
    m_Manager->enabled = false; // not stored: the preference still reads on
    option->Sync();
    EXPECT_FALSE(kit->get_value());
    EXPECT_TRUE(TutorialManager::IsEnabledInPreferences()) << "showing the choice stores nothing";
    kit->set_value(true);
    EXPECT_TRUE(m_Manager->IsEnabled());
    kit->set_value(false);
    EXPECT_FALSE(m_Manager->IsEnabled());
    EXPECT_FALSE(TutorialManager::IsEnabledInPreferences());
}

// The options window's toggle as the game scene builds it: it shows the choice each time the window opens
// and a tap on it switches tutorials off and on through the manager, kept in the preferences and the
// state a save writes.
TEST_F(TutorialWindowTest, TheOptionsWindowsToggleShowsTheChoiceAsItOpensAndATapSwitchesTutorials)
{
    Panels()->ShowGameWindows();
    Driver().Frames(2);
    auto* options = static_cast<Game::OptionsWindow*>(Panels()->GetOptionsWindow());
    ASSERT_NE(nullptr, options);
    ASSERT_NE(nullptr, options->tutorialOption);
    WidgetKit::KitToggle* toggle = options->tutorialOption->toggle;
    const auto reopen = [&]
    {
        options->Close();
        options->Show();
        Driver().Frames(2);
    };
    options->Show();
    Driver().Frames(2);
    EXPECT_TRUE(toggle->get_value()) << "tutorials are on";
    m_Manager->SetEnabled(false);
    reopen();
    EXPECT_FALSE(toggle->get_value()) << "the choice made elsewhere";
    EXPECT_FALSE(TutorialManager::IsEnabledInPreferences());

    Driver().Tap(toggle->get_gameObject());
    EXPECT_TRUE(toggle->get_value());
    EXPECT_TRUE(m_Manager->IsEnabled());
    EXPECT_TRUE(TutorialManager::IsEnabledInPreferences());
    EXPECT_TRUE(m_Manager->GetState()->enabled) << "what a save writes";
    Driver().Tap(toggle->get_gameObject());
    EXPECT_FALSE(m_Manager->IsEnabled());
    EXPECT_FALSE(TutorialManager::IsEnabledInPreferences());
    EXPECT_FALSE(m_Manager->GetState()->enabled);
    m_Manager->Request(scriptrt::StringNew("hint"));
    EXPECT_EQ(nullptr, m_Manager->GetCurrentHint()) << "hints stay hidden once switched off";
    reopen();
    EXPECT_FALSE(toggle->get_value());
    EXPECT_FALSE(TutorialManager::IsEnabledInPreferences()) << "showing the choice stores nothing";
}

// The choice tapped off in the options reaches the preferences file that the player writes as it quits, and
// the tutorial manager of the next start reads it from there.
TEST_F(TutorialWindowTest, TheChoiceTappedOffInTheOptionsIsReadFromThePreferencesFileAfterARestart)
{
    TemporaryFolder folder;
    ASSERT_TRUE(folder.Create("tutorialprefs"));
    const std::string file = folder.GetPath() + "/prefs";
    PlayerPrefs::SetFilePath(file);
    struct Restore
    {
        ~Restore() { PlayerPrefs::SetFilePath(""); }
    } restore;

    Panels()->ShowGameWindows();
    Driver().Frames(2);
    auto* options = static_cast<Game::OptionsWindow*>(Panels()->GetOptionsWindow());
    ASSERT_NE(nullptr, options);
    options->Show();
    Driver().Frames(2);
    WidgetKit::KitToggle* toggle = options->tutorialOption->toggle;
    ASSERT_TRUE(toggle->get_value()) << "a new file holds no choice: tutorials are on";
    Driver().Tap(toggle->get_gameObject());
    ASSERT_FALSE(m_Manager->IsEnabled());
    ASSERT_TRUE(PlayerPrefs::Sync());

    // The program starts again: its preferences come from the file alone.
    PlayerPrefs::SetFilePath("");
    PlayerPrefs::SetFilePath(file);
    VantoEngine::GameObject* holder = Keep(VantoEngine::GameObject::New(scriptrt::StringNew("NextStart")));
    holder->SetActive(false);
    auto* next = holder->AddComponent<TutorialManager>();
    holder->SetActive(true);
    EXPECT_FALSE(next->IsEnabled());
    EXPECT_FALSE(TutorialManager::IsEnabledInPreferences());
}

// A highlight, initialised as windows do at wake (twice), is on exactly while the guide's shown page lists
// its id, and never once switched off.
TEST_F(TutorialWindowTest, AHighlightFollowsTheGuidesShownPageOnceSubscribed)
{
    TutorialEntry* guide = Entry("three");
    (*guide->pages)[1]->highlightIds->Add(scriptrt::StringNew("tab.nation"));
    VantoEngine::GameObject* holder = Keep(VantoEngine::GameObject::New(scriptrt::StringNew("Tab")));
    auto* highlight = holder->AddComponent<Game::TutorialHighlight>();
    highlight->SetId(scriptrt::StringNew("tab.nation"));
    highlight->Init();
    highlight->Init();
    int32_t told = 0;
    static int32_t* s_Told = nullptr;
    s_Told = &told;
    m_Manager->GuideChanged.Add(nullptr, [](scriptrt::ManagedObject*, TutorialEntry*) { ++*s_Told; });
    m_Manager->Request(scriptrt::StringNew("three"));
    guide->SetPage(0);
    guide->NextPage();
    EXPECT_TRUE(highlight->IsHighlighted());
    guide->NextPage();
    EXPECT_FALSE(highlight->IsHighlighted());
    guide->PreviousPage();
    EXPECT_TRUE(highlight->IsHighlighted());
    m_Manager->Dismiss(scriptrt::StringNew("three"));
    EXPECT_FALSE(highlight->IsHighlighted());
    EXPECT_EQ(6, told) << "the request, the window's turn to the first page, three turns and the end";
    highlight->SwitchOff();
    m_Manager->Request(scriptrt::StringNew("three"));
    guide->SetPage(0);
    guide->NextPage();
    EXPECT_FALSE(highlight->IsHighlighted()) << "switched off";
}
// The window follows the manager: a guide arriving over a shown hint takes the window, the switch row
// appears with both held, and the switch brings the hint back; turning the hint's pages (which announces
// the guide again) keeps the hint up.
TEST_F(TutorialWindowTest, AGuideOverAShownHintTakesTheWindowAndTheSwitchBringsTheHintBack)
{
    ASSERT_TRUE(Request("hint"));
    EXPECT_EQ("hint", Title());
    EXPECT_EQ("hint page 1", TextOf(m_Window->textLabel));
    EXPECT_TRUE(m_Window->hintRow->get_activeSelf());
    EXPECT_FALSE(m_Window->switchRow->get_activeSelf()) << "one topic held";

    ASSERT_TRUE(Request("three"));
    EXPECT_EQ("three", Title());
    EXPECT_TRUE(m_Window->switchRow->get_activeSelf());
    EXPECT_FALSE(m_Window->hintRow->get_activeSelf()) << "the seen row is a hint's";
    EXPECT_TRUE(m_Window->switchToggle->get_value()) << "on: the guide";

    Driver().Tap(m_Window->switchToggle->get_gameObject());
    EXPECT_EQ("hint", Title());
    EXPECT_TRUE(m_Window->hintRow->get_activeSelf());
    Driver().Tap(m_Window->nextButton);
    EXPECT_EQ("hint", Title()) << "the hint's page turn keeps the hint up";
    EXPECT_EQ("hint page 2", TextOf(m_Window->textLabel));
    Driver().Tap(m_Window->switchToggle->get_gameObject());
    EXPECT_EQ("three", Title());
    EXPECT_TRUE(m_Window->switchRow->get_activeSelf());
}

// Closing the hint while a guide is held shows the guide and hides the switch; closing the window on the
// guide ends the guide, and with nothing held the window goes.
TEST_F(TutorialWindowTest, ClosingTheHintShowsTheHeldGuideAndClosingTheGuideEndsIt)
{
    ASSERT_TRUE(Request("hint"));
    ASSERT_TRUE(Request("three"));
    Driver().Tap(m_Window->switchToggle->get_gameObject());
    ASSERT_EQ("hint", Title());
    Driver().Tap((std::string(kPanel) + "/HintRow/CloseHint").c_str());
    EXPECT_EQ(nullptr, m_Manager->GetCurrentHint());
    EXPECT_EQ(nullptr, m_Window->GetHint());
    EXPECT_EQ("three", Title());
    EXPECT_FALSE(m_Window->switchRow->get_activeSelf());
    EXPECT_EQ(TweenedWindow::kOpen, m_Window->GetState());

    Driver().Frame();
    Driver().Tap((std::string(kPanel) + "/Close").c_str());
    EXPECT_EQ(nullptr, m_Manager->GetCurrentGuide()) << "the guide ends with its window";
    EXPECT_TRUE(Closed());
}

// A double tap on Close over a hint with a guide held closes only the hint: the second tap was aimed at
// the hint, and the guide shown in its place stays.
TEST_F(TutorialWindowTest, ADoubleTapOnCloseOverAHintWithAGuideHeldClosesOnlyTheHint)
{
    ASSERT_TRUE(Request("hint"));
    ASSERT_TRUE(Request("three"));
    Driver().Tap(m_Window->switchToggle->get_gameObject());
    ASSERT_EQ("hint", Title());
    Driver().Frame();
    using Game::Testing::ScreenDriver;
    Driver().DoubleTapAt(ScreenDriver::ScreenCentre(ScreenDriver::Find((std::string(kPanel) + "/Close").c_str())));
    Driver().Frames(3);
    EXPECT_EQ(nullptr, m_Manager->GetCurrentHint());
    EXPECT_EQ(Entry("three"), m_Manager->GetCurrentGuide()) << "the second tap did not end the guide";
    EXPECT_EQ("three", Title());
    EXPECT_EQ(TweenedWindow::kOpen, m_Window->GetState());

    Driver().Frames(30);
    Driver().Tap((std::string(kPanel) + "/Close").c_str());
    EXPECT_EQ(nullptr, m_Manager->GetCurrentGuide()) << "a tap of its own still ends it";
}

// The window follows the session's manager: when it goes, the guide it held leaves the screen too, and a
// later manager's held guide takes the window.
TEST_F(TutorialWindowTest, AGuideLeavesTheScreenWithItsManagerAndALaterManagersGuideTakesTheWindow)
{
    ASSERT_TRUE(Request("three"));
    m_Session->SetTutorialManager(nullptr);
    EXPECT_TRUE(Closed()) << "no manager: nothing holds the guide";

    VantoEngine::GameObject* holder = Keep(VantoEngine::GameObject::New(scriptrt::StringNew("Later")));
    holder->SetActive(false);
    auto* later = holder->AddComponent<TutorialManager>();
    later->entries->Add(Pages("later", true, 1));
    holder->SetActive(true);
    later->Request(scriptrt::StringNew("later"));
    m_Session->SetTutorialManager(later);
    ASSERT_TRUE(Driver().RunUntil([&] { return m_Window->GetState() == TweenedWindow::kOpen; }, 60, "open"));
    EXPECT_EQ("later", Title());
    m_Session->SetTutorialManager(m_Manager);
    Driver().Frames(2);
    EXPECT_EQ("three", Title()) << "the first manager still holds its guide";
}

// A hint on screen is seen; its seen box shows that and lets the player take it back, so the hint comes
// again, or keep it, so it does not.
TEST_F(TutorialWindowTest, TheSeenBoxShowsAndSetsTheHintsFlag)
{
    ASSERT_FALSE(Entry("hint")->seen);
    ASSERT_TRUE(Request("hint"));
    ASSERT_TRUE(m_Window->hintRow->get_activeInHierarchy());
    EXPECT_TRUE(Entry("hint")->seen) << "presented";
    EXPECT_TRUE(m_Window->seenToggle->get_value());
    Driver().Tap(m_Window->seenToggle->get_gameObject());
    EXPECT_FALSE(Entry("hint")->seen);
    Driver().Tap((std::string(kPanel) + "/Close").c_str());
    EXPECT_EQ(nullptr, m_Manager->GetCurrentHint()) << "the window's close closes the hint";
    EXPECT_TRUE(Closed());
    ASSERT_TRUE(Request("hint")) << "taken back: it comes again";
    EXPECT_TRUE(m_Window->seenToggle->get_value());
    Driver().Tap((std::string(kPanel) + "/Close").c_str());
    EXPECT_TRUE(Closed());
    m_Manager->Request(scriptrt::StringNew("hint"));
    EXPECT_EQ(nullptr, m_Manager->GetCurrentHint()) << "kept seen";

    Entry("one")->seen = true;
    ASSERT_TRUE(Request("one"));
    EXPECT_FALSE(m_Window->hintRow->get_activeSelf()) << "no seen box for a guide";
}

// A topic without pages hides the window though the manager holds it.
TEST_F(TutorialWindowTest, AHeldHintWithoutPagesShowsNothing)
{
    m_Manager->Request(scriptrt::StringNew("empty"));
    ASSERT_EQ(Entry("empty"), m_Window->GetHint());
    Driver().Frames(20);
    EXPECT_EQ(TweenedWindow::kHidden, m_Window->GetState());
}

// Help switched on in the options while the window holds a guide it does not show brings it up at once.
TEST_F(TutorialWindowTest, SwitchingHelpOnInTheOptionsShowsAHeldGuideAtOnce)
{
    ASSERT_TRUE(Request("three"));
    m_Window->TweenedWindow::Close(); // closed by another screen: the guide stays held
    ASSERT_TRUE(Closed());
    m_Manager->SetEnabled(false);
    Panels()->ShowGameWindows();
    Driver().Frames(2);
    auto* options = static_cast<Game::OptionsWindow*>(Panels()->GetOptionsWindow());
    ASSERT_NE(nullptr, options);
    options->Show();
    Driver().Frames(2);
    WidgetKit::KitToggle* toggle = options->tutorialOption->toggle;
    ASSERT_FALSE(toggle->get_value());
    Driver().Tap(toggle->get_gameObject());
    EXPECT_TRUE(m_Manager->IsEnabled());
    EXPECT_TRUE(m_Window->IsOpenOrOpening()) << "the held guide comes up with help switched on";
    EXPECT_EQ("three", Title());
    // A choice made elsewhere reaches the toggle by the next frame.
    m_Updated.push_back(static_cast<decltype(m_Updated)::value_type>(options->tutorialOption->GetNativePtr()));
    m_Manager->SetEnabled(false);
    Driver().Frame();
    EXPECT_FALSE(toggle->get_value());
}
} // namespace tutorialwindowtests
