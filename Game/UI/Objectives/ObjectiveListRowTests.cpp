// The objectives window's rows over the played sample: a tap on an active objective's slot offers its
// buy-off and refreshes the window, a row without a known objective only refreshes it, a row shown anew
// switches its button off for a frame and leaves it on, and opening the window puts the indicator at rest.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "Game/Rules/Notifications/PopupScreens.h"
#include "Game/Rules/Objectives/ScenarioObjective.h"
#include "Game/UI/Objectives/ObjectiveListRow.h"
#include "Game/UI/Objectives/ObjectiveTracker.h"
#include "Game/UI/Objectives/ObjectivesTestSupport.h"
#include "Game/UI/Objectives/ObjectivesWindow.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Graphics/Text.h"

namespace objectivelistrowtests
{
using screentestsupport::Utf8;

// Shared by the whole test program, because the hook below is a free function that can't reach the
// fixture; SetUp sets it back to 0 so that no count carries over from an earlier test.
int g_Questions = 0;

// Takes the place of the popup screens' showChoice. It counts the question, shows nothing and
// ignores the action it is given, so a buy-off that was offered is not carried out through this
// hook.
void CountQuestion(scriptrt::String*, scriptrt::String*, int32_t, bool, Game::NotificationAction*)
{
    ++g_Questions;
}

class ObjectiveListRowTest : public objectivestestsupport::ObjectivesSampleTest
{
protected:
    void SetUp() override
    {
        ObjectivesSampleTest::SetUp();
        g_Questions = 0;
    }
    // Hooks outlives the fixture, so a replaced showChoice has to go back or later tests would
    // count instead of ask. m_Counting tells whether it was replaced; m_RealChoice can't, since
    // null is also its value before any replacement.
    void TearDown() override
    {
        if (m_Counting)
            Game::PopupScreens::Hooks.showChoice = m_RealChoice;
        ObjectivesSampleTest::TearDown();
    }
    // The popup hook counts the questions asked from here on (the screens' own hook is put back after).
    void CountQuestions()
    {
        // Call this once per test at most: a second call would save CountQuestion as the real
        // hook, and TearDown would then put the counter back in its place.
        m_RealChoice = Game::PopupScreens::Hooks.showChoice;
        Game::PopupScreens::Hooks.showChoice = &CountQuestion;
        m_Counting = true;
    }
    Game::ObjectivesWindow* Window() const
    {
        return VantoEngine::CheckedCast<Game::ObjectivesWindow>(Panels()->GetObjectivesWindow());
    }
    void OpenWindow()
    {
        m_Driver->Tap("HudCanvas/ObjectivesButton");
        Until([&] { return Window()->IsShown(); }, "the objectives window shown");
        // One frame more with the window already shown, so that what reacts to it in an update,
        // such as the indicator, has run before the test looks.
        m_Driver->Frame();
    }
    Game::ObjectiveSlot* Slot(int32_t index) const { return (*Window()->slots)[index]; }
    // Opened either way, the shown window stops the indicator's pulse, and that stop takes the news as seen.
    void CheckTheShownWindowTakesTheNewsAsSeen(const std::function<void()>& open)
    {
        StartSample();
        PlayDays(1);
        ASSERT_TRUE(Objectives()->HasContent());
        auto* indicator = VantoEngine::CheckedCast<Game::ObjectivesIndicator>(
            Game::Testing::ScreenDriver::Find("HudCanvas/ObjectivesButton/Indicator")
                ->GetComponent<Game::ObjectivesIndicator>());
        // The test's frames update only the behaviours listed.
        m_Updated.push_back(static_cast<decltype(m_Updated)::value_type>(indicator->GetNativePtr()));
        m_Driver->Frame();
        EXPECT_TRUE(indicator->IsBlinking()) << "news and a closed window";
        open();
        // The frames inside open() let the indicator's Update find news together with a shown
        // window; it called StopBlinking, which cleared the manager's news. Without a frame after
        // the window is shown both expectations would fail.
        EXPECT_FALSE(Objectives()->HasContent());
        EXPECT_FALSE(indicator->IsBlinking());
        // The next objective brings news again, and the closed window's indicator pulses for it.
        Window()->Hide();
        Until([&] { return !Window()->IsShown(); }, "the objectives window hidden");
        // A second day is played because the first day's news is gone by now, and Update starts no
        // pulse while the manager has none.
        PlayDays(1);
        EXPECT_TRUE(Objectives()->HasContent());
        m_Driver->Frame();
        EXPECT_TRUE(indicator->IsBlinking());
    }

    decltype(Game::PopupScreens::Hooks.showChoice) m_RealChoice = nullptr;
    bool m_Counting = false;
};

TEST_F(ObjectiveListRowTest, TappingAnActiveObjectivesSlotOffersItsBuyOffAndRefreshesTheWindow)
{
    StartSample();
    PlayDays(1);
    OpenWindow();
    CountQuestions();
    Game::ObjectiveSlot* slot = Slot(0);
    ASSERT_NE(nullptr, slot->listRow);
    const std::string title = Utf8(slot->titleText->get_text());
    // A text no objective has: the title can come back only if the click makes the window fill its
    // slots again.
    slot->titleText->set_text(scriptrt::StringNew("stale"));
    m_Driver->Tap(slot->get_gameObject());
    EXPECT_EQ(1, g_Questions) << "the active objective's buy-off is asked once";
    EXPECT_EQ(title, Utf8(slot->titleText->get_text())) << "the window was refreshed after the click";
}

TEST_F(ObjectiveListRowTest, ARowWithoutAKnownObjectiveAsksNothingButStillRefreshesItsWindow)
{
    StartSample();
    PlayDays(1);
    OpenWindow();
    CountQuestions();
    Game::ObjectiveSlot* shown = Slot(0);
    const std::string title = Utf8(shown->titleText->get_text());
    const std::pair<const char*, const char*> cases[] = {
        {"null key", nullptr}, {"empty key", ""}, {"unknown key", "no-such-objective"}};
    for (const auto& [what, key] : cases)
    {
        SCOPED_TRACE(what);
        // The click goes to slot 2 while slot 0 is the witness: its title is spoilt, and has to be
        // right again although another row was clicked. That shows the refresh covers the window
        // and not just the clicked row.
        Game::ObjectiveListRow* row = Slot(2)->listRow;
        row->objectiveKey = key != nullptr ? scriptrt::StringNew(key) : nullptr;
        row->listPanel = Window();
        shown->titleText->set_text(scriptrt::StringNew("stale"));
        // Called directly and not tapped, so the key and the window set above are what the click
        // finds.
        row->OnClick();
        EXPECT_EQ(0, g_Questions);
        EXPECT_EQ(title, Utf8(shown->titleText->get_text()));
    }
    // Without a window the click is skipped whole.
    Game::ObjectiveListRow* row = Slot(2)->listRow;
    row->listPanel = nullptr;
    row->OnClick();
    EXPECT_EQ(0, g_Questions);
}

TEST_F(ObjectiveListRowTest, ARowEnabledUnderAnInactiveParentStartsNoRefresh)
{
    StartSample();
    PlayDays(1);
    ASSERT_FALSE(Window()->IsShown());
    Game::ObjectiveSlot* slot = Slot(0);
    ASSERT_FALSE(slot->get_gameObject()->get_activeInHierarchy());
    Game::ObjectiveListRow* row = slot->listRow;
    const int32_t before = row->refreshCount;
    // The slot's own flag goes off and on while its parent stays inactive, so the slot is not
    // active in the hierarchy at any point. The direct OnEnable call after it puts the row's own
    // check to the test, whatever the engine calls by itself.
    slot->get_gameObject()->SetActive(false);
    slot->get_gameObject()->SetActive(true);
    row->OnEnable();
    m_Driver->Frame();
    EXPECT_EQ(before, row->refreshCount);
}

TEST_F(ObjectiveListRowTest, ARowShownAnewLeavesItsButtonEnabledAFrameLaterWhateverItWasBefore)
{
    StartSample();
    PlayDays(1);
    OpenWindow();
    Game::ObjectiveSlot* slot = Slot(0);
    Game::ObjectiveListRow* row = slot->listRow;
    ASSERT_EQ(slot->GetComponent<VantoEngine::UI::Button>(), row->animatedPart);
    // Both starting states are needed: a row that merely put back the state it found would pass
    // with the button enabled before and fail with it disabled.
    for (const bool enabledBefore : {true, false})
    {
        SCOPED_TRACE(enabledBefore ? "enabled before" : "disabled before");
        row->animatedPart->set_enabled(enabledBefore);
        // Read anew in each pass, since the count keeps growing: if the first pass takes it from 1
        // to 2, the second has to take it from 2 to 3.
        const int32_t before = row->refreshCount;
        slot->get_gameObject()->SetActive(false);
        slot->get_gameObject()->SetActive(true);
        // Checked before any frame is run: the refresh starts within SetActive(true), and the
        // button's off state lasts too short a time to be seen later.
        EXPECT_EQ(before + 1, row->refreshCount);
        EXPECT_FALSE(row->animatedPart->get_enabled()) << "off for the frame of the refresh";
        m_Driver->Frames(2);
        EXPECT_TRUE(row->animatedPart->get_enabled());
    }
}

TEST_F(ObjectiveListRowTest, OpeningTheWindowByItsButtonPutsTheIndicatorAtRestAndTakesTheNewsAsSeen)
{
    CheckTheShownWindowTakesTheNewsAsSeen([&] { OpenWindow(); });
}

TEST_F(ObjectiveListRowTest, AWindowShownWithoutItsButtonAlsoTakesTheNewsAsSeen)
{
    CheckTheShownWindowTakesTheNewsAsSeen(
        [&]
        {
            // Show is called on the window itself, so the HUD button's click handler has no part
            // in it. The news must be taken as seen through the indicator's Update, which looks at
            // the window's state and not at how it was opened.
            Window()->Show();
            Until([&] { return Window()->IsShown(); }, "the objectives window shown");
            m_Driver->Frame();
        });
}
} // namespace objectivelistrowtests
