// The selected-nation widgets over the built map: a widget joins the group above it once, the group
// refreshes its members, and a province tap makes them show the province's owner.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Model/Time/TimeGroup.h"
#include "Game/UI/Hud/SelectedNationWidget.h"
#include "Game/UI/Map/MapViewTestSupport.h"
#include "UILibrary/Graphics/Text.h"

namespace selectednationwidgettests
{
using VantoEngine::GameObject;

// A widget that shows the name of the nation it is given.
class NationNameWidget final : public Game::SelectedNationWidget
{
    SCRIPTRT_MANAGED_CLASS(NationNameWidget)
public:
    VantoEngine::UI::Text* label = nullptr;
    // Counts the calls, since the label's text alone can't tell a refresh that wrote the same name
    // from no refresh at all.
    int refreshes = 0;

    void Refresh() override
    {
        ++refreshes;
        Game::Nation* nation = GetShownNation();
        // The label is used unchecked, so it must be set before the first refresh; with no nation
        // the text is "none".
        label->set_text(nation != nullptr ? nation->get_gameObject()->get_name() : scriptrt::StringNew("none"));
    }
};

SCRIPTRT_CLASS(NationNameWidget, "Game.dll", "GameTests", "NationNameWidget", Game::SelectedNationWidget) {}

class SelectedNationWidgetTest : public mapviewtestsupport::MapViewTest
{
protected:
    // The group with one widget (the selected nation unless `player`) under a window-less holder.
    NationNameWidget* Widget(bool player = false)
    {
        GameObject* groupObject = Keep(Game::Authoring::RectObject("Group", nullptr));
        // Inactive while it is put together, so that the widget has its flag and label before it
        // wakes, joins the group and is refreshed.
        groupObject->SetActive(false);
        m_Group = groupObject->AddComponent<Game::SelectedNationWidgetGroup>();
        GameObject* holder = Game::Authoring::RectObject("Widget", groupObject->get_transform());
        auto* widget = holder->AddComponent<NationNameWidget>();
        widget->optionFlag = player;
        widget->label = Game::Authoring::Label("Name", holder->get_transform(), {0, 0, 80, 20}, "");
        groupObject->SetActive(true);
        // The driver's frames update what is in this list, and without the entry the group would
        // never notice a changed nation. A test that destroys the group and then runs more frames
        // has to take it out first.
        m_Updated.push_back(static_cast<NovaBehaviour*>(m_Group->GetNativePtr()));
        return widget;
    }

    std::string Shown(const NationNameWidget* widget) const
    {
        return scriptrt::StringToUTF8(widget->label->get_text());
    }

    // The group of the latest Widget call: a second call makes a second group and replaces this
    // one, while the earlier widget stays in its own.
    Game::SelectedNationWidgetGroup* m_Group = nullptr;
};

TEST_F(SelectedNationWidgetTest, AWidgetJoinsItsGroupOnceAndKeepsTheSessionAndNoWindow)
{
    BuildMap(true);
    NationNameWidget* widget = Widget();
    ASSERT_EQ(1, m_Group->members->Count());
    EXPECT_EQ(widget, (*m_Group->members)[0]);
    // Woken by hand a second time, as the group must recognise a widget it already holds: the
    // count stays 1.
    widget->Awake();
    EXPECT_EQ(1, m_Group->members->Count()) << "a second wake joins no second time";
    EXPECT_EQ(m_Session, widget->GetSession());
    EXPECT_EQ(nullptr, widget->GetEnclosingComponent());
    EXPECT_EQ(m_Session->GetSelectedNation(), Game::GameSession::GetSelectedNationStatic());
}

TEST_F(SelectedNationWidgetTest, AProvinceTapMakesTheGroupsWidgetsShowItsOwnerAndASteadyFrameRefreshesNothing)
{
    BuildMap(true);
    m_Session->SetPlayerNation(Nation("Player"));
    // Each call builds its own group, so the two widgets are refreshed independently and differ
    // only in the option flag.
    NationNameWidget* selected = Widget();
    NationNameWidget* player = Widget(true);
    m_Driver->Frame();
    EXPECT_EQ("Player", Shown(selected)) << "nothing selected: the player's nation";
    EXPECT_EQ("Player", Shown(player));
    // Taken after the first frame, which has already refreshed for the player's nation; the three
    // frames that follow see no change of nation and must leave the count as it is.
    const int before = selected->refreshes;
    m_Driver->Frames(3);
    EXPECT_EQ(before, selected->refreshes) << "the same nation writes nothing again";

    LookAt({0.0f, 0.0f, 0.0f});
    // The tap point comes from the camera's present view, so it is worked out only after LookAt
    // has moved it.
    m_Driver->TapAt(ScreenPoint(View(2, 3)->GetAnchorPosition()));
    // The tap changes the selected nation; the group's next update sees the difference and
    // refreshes its widget.
    m_Driver->Frame();
    ASSERT_EQ(m_Owner, Camera()->GetFocusedNation());
    EXPECT_EQ("Owner", Shown(selected));
    EXPECT_EQ("Player", Shown(player)) << "the option flag keeps the player's nation";
}

TEST_F(SelectedNationWidgetTest, TheWindowsTimeStepsRefreshAnActiveGroupAndAnInactiveOneIgnoresThem)
{
    BuildMap(true);
    m_Session->SetPlayerNation(Nation("Player"));
    NationNameWidget* widget = Widget();
    // The group joins from a routine that waits for the clock, so it needs frames to run before
    // the membership is checked.
    m_Driver->Frames(2);
    Game::TimeGroup* steps = WindowGroup(m_Session);
    ASSERT_TRUE(steps->Contains(m_Group)) << "joined once the clock exists";
    const int before = widget->refreshes;
    // Stepped by hand with no frame in between, so the one extra refresh can come only from the
    // time step and not from a change of nation.
    steps->Tick();
    EXPECT_EQ(before + 1, widget->refreshes) << "the same nation, a new day: the values refresh";

    // Hiding doesn't take the group out of the time group, which it leaves only when destroyed;
    // its own Tick has to ignore the step.
    m_Group->get_gameObject()->SetActive(false);
    steps->Tick();
    EXPECT_EQ(before + 1, widget->refreshes) << "a hidden group's widgets wait";

    // Destroyed at once and not at the end of a frame, so the membership can be checked on the
    // next line.
    VantoEngine::Object::DestroyImmediate(m_Group->get_gameObject());
    EXPECT_FALSE(steps->Contains(m_Group)) << "its destroy left the time group";
}
TEST_F(SelectedNationWidgetTest, AGroupHiddenWhileItWaitsForTheClockJoinsWhenShownAgainAndAnUnregisteredOneNever)
{
    BuildMap(true);
    m_Session->SetPlayerNation(Nation("Player"));
    Game::GameClock* clock = m_Session->clock;
    // With the clock taken away the group can only wait, which lets the test hide it in the middle
    // of that wait.
    m_Session->clock = nullptr;
    Widget();
    m_Driver->Frames(1);
    m_Group->get_gameObject()->SetActive(false); // ends the waiting routine
    m_Session->clock = clock;
    // The clock is back during these frames but the group is still hidden, so its joining depends
    // on being shown again.
    m_Driver->Frames(2);
    m_Group->get_gameObject()->SetActive(true);
    m_Driver->Frames(2);
    EXPECT_TRUE(WindowGroup(m_Session)->Contains(m_Group)) << "shown again, it still joins the clock";

    std::erase(m_Updated, static_cast<NovaBehaviour*>(m_Group->GetNativePtr())); // the frame must not update it
    VantoEngine::Object::DestroyImmediate(m_Group->get_gameObject());
    // The new group wakes with `registered` at its default of 1. Having no clock keeps it from
    // joining before the flag is cleared below.
    m_Session->clock = nullptr;
    Widget();
    m_Group->registered = 0;
    m_Driver->Frames(1);
    m_Session->clock = clock;
    // The same number of frames that let the shown group join above, so a group that still isn't a
    // member was held back by its flag.
    m_Driver->Frames(2);
    EXPECT_FALSE(WindowGroup(m_Session)->Contains(m_Group)) << "not registered: never joins";
}
} // namespace selectednationwidgettests
