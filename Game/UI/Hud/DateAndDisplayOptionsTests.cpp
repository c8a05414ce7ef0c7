// The date and display options block: the clock's date, the reduced-graphics mark and toggle and the
// touch tooltips toggle following the display settings (a toggle telling its listeners), widgets left
// unset skipped, and the three setters, which do nothing without display settings; the HUD's date label.

#include <gtest/gtest.h>

#include <string>

#include "Game/Model/Time/GameClock.h"
#include "Game/Rules/Map/DisplaySettings.h"
#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Foundation/ScreenTestSupport.h"
#include "Game/UI/Foundation/StateToggle.h"
#include "Game/UI/Hud/DateAndDisplayOptions.h"
#include "Game/UI/Hud/DateLabel.h"
#include "Game/UI/Testing/HudTestSupport.h"
#include "Runtime/Scripting/NovaBehaviour.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "UILibrary/Controls/Toggle.h"
#include "UILibrary/Graphics/Text.h"

namespace dateanddisplayoptionstests
{
using Game::DateAndDisplayOptions;
using screentestsupport::Utf8;
using VantoEngine::GameObject;

// File-wide because the listener is a plain function bound as a template argument and has no
// object to count in; a test that uses it sets it to 0 first.
int32_t s_ToggleHeard = 0;

void ToggleHeard(bool)
{
    ++s_ToggleHeard;
}

// A block with all its widgets set and a session behind it. The fixture makes no display settings
// by itself, so a test picks between the two cases by calling Settings() or not.
class DateAndDisplayOptionsTest : public screentestsupport::ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        m_Session = Session();
        GameObject* holder = Keep(Game::Authoring::RectObject("Options", nullptr));
        // The holder is switched off before any component goes on it, and the children made below
        // hang under it, so the tests drive the block by calling Refresh themselves.
        holder->SetActive(false);
        m_Options = holder->AddComponent<DateAndDisplayOptions>();
        m_Options->label = Game::Authoring::Label("Date", holder->get_transform(), {0, 0, 80, 20}, "");
        m_Options->reducedGraphicsMark = holder->AddComponent<Game::StateToggle>();
        m_Options->reducedGraphicsMark->onObject = Child("On", holder);
        m_Options->reducedGraphicsMark->offObject = Child("Off", holder);
        m_Options->reducedGraphicsToggle = Child("Reduced", holder)->AddComponent<VantoEngine::UI::Toggle>();
        m_Options->touchTooltipsToggle = Child("Tooltips", holder)->AddComponent<VantoEngine::UI::Toggle>();
    }

    static GameObject* Child(const char* name, GameObject* parent)
    {
        GameObject* child = GameObject::New(scriptrt::StringNew(name));
        child->get_transform()->SetParent(parent->get_transform(), false);
        return child;
    }

    // From this call on, the block's static functions find these settings; a test that skips it
    // exercises their null branch.
    Game::DisplaySettings* Settings()
    {
        return Keep(GameObject::New(scriptrt::StringNew("Display")))->AddComponent<Game::DisplaySettings>();
    }

    Game::GameSession* m_Session = nullptr;
    DateAndDisplayOptions* m_Options = nullptr;
};

// Two rounds with opposite values, reduced on with tooltips off and then the reverse, so each
// widget is seen both on and off and a value stuck at its default cannot pass.
TEST_F(DateAndDisplayOptionsTest, TheBlockShowsTheDateAndFollowsTheDisplaySettings)
{
    Game::DisplaySettings* settings = Settings();
    s_ToggleHeard = 0;
    // Added before Refresh, so the count of 1 below comes from Refresh's set_isOn; the two setters
    // in between reach only the settings.
    m_Options->reducedGraphicsToggle->m_OnValueChanged->AddListener(
        VantoEngine::EventAction<bool>::FromFunction<&ToggleHeard>());
    // Both options are set outright, so the checks do not rest on what the settings start with.
    DateAndDisplayOptions::SetReducedGraphics(true);
    DateAndDisplayOptions::SetTouchTooltips(false);
    m_Options->Refresh();
    EXPECT_EQ(Utf8(m_Session->GetClock()->GetDateText()), Utf8(m_Options->label->get_text()));
    EXPECT_TRUE(m_Options->reducedGraphicsMark->GetState());
    // The object's own flag is read because the inactive holder keeps everything beneath it
    // inactive in the hierarchy.
    EXPECT_TRUE(m_Options->reducedGraphicsMark->onObject->get_activeSelf());
    EXPECT_FALSE(m_Options->reducedGraphicsMark->offObject->get_activeSelf());
    EXPECT_TRUE(m_Options->reducedGraphicsToggle->get_isOn());
    EXPECT_EQ(1, s_ToggleHeard) << "the toggle tells its listeners";
    EXPECT_FALSE(m_Options->touchTooltipsToggle->get_isOn());

    // The mode was on, so one toggle turns it off. The settings show this at once, the widgets
    // only after the Refresh below.
    DateAndDisplayOptions::ToggleReducedGraphics();
    EXPECT_FALSE(settings->IsPlainMapMode());
    DateAndDisplayOptions::SetTouchTooltips(true);
    m_Options->Refresh();
    EXPECT_FALSE(m_Options->reducedGraphicsMark->GetState());
    EXPECT_FALSE(m_Options->reducedGraphicsToggle->get_isOn());
    EXPECT_TRUE(m_Options->touchTooltipsToggle->get_isOn());
}

// No settings are made here, so the three setter calls pass simply by returning. Refresh must then
// step over the three null widgets and still write the date, the one widget left.
TEST_F(DateAndDisplayOptionsTest, UnsetWidgetsAreSkippedAndTheSettersNeedDisplaySettings)
{
    DateAndDisplayOptions::ToggleReducedGraphics();
    DateAndDisplayOptions::SetReducedGraphics(true);
    DateAndDisplayOptions::SetTouchTooltips(true);
    m_Options->reducedGraphicsMark = nullptr;
    m_Options->reducedGraphicsToggle = nullptr;
    m_Options->touchTooltipsToggle = nullptr;
    m_Options->Refresh();
    EXPECT_EQ(Utf8(m_Session->GetClock()->GetDateText()), Utf8(m_Options->label->get_text()));
}

// The HUD's date beside the speed toggles, as built: its label is the DateLabel's alone (the block beside
// it leaves its own unset), it shows the clock's date at its first frame, follows the clock to the next
// day, and a frame without a new day leaves the text as it is.
class HudDateTest : public hudtestsupport::HudTest
{
};

TEST_F(HudDateTest, TheHudsDateLabelShowsTheClocksDateAndFollowsADay)
{
    StartHud();
    VantoEngine::Transform* place = Bar()->get_transform()->Find(scriptrt::StringNew("Date"));
    ASSERT_NE(nullptr, place) << "the date sits with the speed toggles";
    auto* block = place->GetComponent<DateAndDisplayOptions>();
    ASSERT_NE(nullptr, block);
    EXPECT_EQ(nullptr, block->label) << "one writer of the date";
    auto* date = place->GetComponentInChildren<Game::DateLabel>();
    ASSERT_NE(nullptr, date);
    ASSERT_NE(nullptr, date->label);
    // Both components join the fixture's update list before the first frame: the date is written
    // from DateLabel's Update, so the checks below depend on it running.
    m_Updated.push_back(static_cast<NovaBehaviour*>(block->GetNativePtr()));
    m_Updated.push_back(static_cast<NovaBehaviour*>(date->GetNativePtr()));
    Driver().Frames(1);
    const std::string first = Utf8(Clock()->GetDateText());
    // Without this, two empty texts would count as equal in the next check.
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, Utf8(date->label->get_text()));

    // The label polls the clock's day in its Update, so advancing the day changes no text until a
    // frame has followed.
    Clock()->AdvanceDay();
    Driver().Frames(1);
    const std::string next = Utf8(Clock()->GetDateText());
    EXPECT_NE(first, next);
    EXPECT_EQ(next, Utf8(date->label->get_text()));

    // A marker in place of the date: the clock and day still match what DateLabel remembers, so
    // its Update returns early. A Refresh in either frame would write the date over it.
    date->label->set_text(scriptrt::StringNew("kept"));
    Driver().Frames(2);
    EXPECT_EQ("kept", Utf8(date->label->get_text())) << "no new day, no new text";
}
} // namespace dateanddisplayoptionstests
