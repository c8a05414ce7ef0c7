// The nation picker over the built map and HUD, clicked through the screen driver: the limits of one
// and three nations, excluded nations, what the caller's callback gets, and what a confirm or a dismiss
// leaves behind (the map mode, the clock, the time bar, the caller's window a frame later).

#include <gtest/gtest.h>

#include <vector>

#include "Game/UI/Provinces/MapPickTestSupport.h"
#include "Game/UI/Provinces/ProvincePickerWindow.h"
#include "ScriptingAPI/Core/GameObject.h"

namespace
{
// What the callback saw: its copy of the list, and the picker's own list as it was during the call.
class PickerAnswer final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(PickerAnswer)
public:
    Game::GameList<Game::Nation*> copied;
    const Game::GameList<Game::Nation*>* given = nullptr;
    int calls = 0;
};

void Answered(scriptrt::ManagedObject* target, const Game::GameList<Game::Nation*>& chosen)
{
    auto* answer = static_cast<PickerAnswer*>(target);
    answer->copied.assign(chosen.begin(), chosen.end());
    answer->given = &chosen;
    ++answer->calls;
}
} // namespace

SCRIPTRT_CLASS(PickerAnswer, "Game.dll", "GameTests", "PickerAnswer", scriptrt::ManagedObject) {}

namespace provincepickerwindowtests
{
using Game::MapModeController;
using Game::ProvincePickerWindow;
using NationList = std::vector<Game::Nation*>;

class ProvincePickerWindowTest : public mappicktestsupport::MapPickTest
{
protected:
    // The map split into four nations of two columns each; the first of them excluded.
    void Start()
    {
        StartMap();
        for (int i = 0; i < 4; ++i)
            m_Nations[i] = OwningNation(("Nation" + std::to_string(i)).c_str(), 2 * i, 2 * i + 2);
        m_Excluded.push_back(m_Nations[0]);
        m_Picker = dynamic_cast<ProvincePickerWindow*>(Panels()->GetProvincePickerWindow());
        ASSERT_NE(nullptr, m_Picker);
        // The caller's window: one the catalogue holds, hidden while the picker is up.
        m_Caller = Panels()->GetNationDetailWindow();
        ASSERT_NE(nullptr, m_Caller);
        m_Answer = static_cast<PickerAnswer*>(scriptrt::ObjectNew(PickerAnswer::StaticClass()));
    }
    void Open(int32_t limit) { m_Picker->Open(m_Excluded, {m_Answer, &Answered}, limit, m_Caller); }
    // A province of nation i.
    void ClickNation(int i) { ClickProvince(2, 2 * i); }
    NationList Chosen() const { return {m_Picker->GetChosen().begin(), m_Picker->GetChosen().end()}; }
    bool ConfirmShown() const { return m_Picker->confirmButton->get_activeSelf(); }

    Game::Nation* m_Nations[4] = {};
    Game::GameList<Game::Nation*> m_Excluded;
    ProvincePickerWindow* m_Picker = nullptr;
    Game::GameWindowBase* m_Caller = nullptr;
    PickerAnswer* m_Answer = nullptr;
};

TEST_F(ProvincePickerWindowTest, WithLimitOneANewNationReplacesTheChoiceAndTheChosenOneAgainEmptiesIt)
{
    Start();
    Open(1);
    EXPECT_EQ(MapModeController::ProvincePick, Modes()->GetMode());
    EXPECT_FALSE(ConfirmShown());
    ClickNation(1);
    EXPECT_EQ(NationList{m_Nations[1]}, Chosen());
    EXPECT_TRUE(ConfirmShown());
    ClickNation(2);
    EXPECT_EQ(NationList{m_Nations[2]}, Chosen()) << "replaced";
    ClickNation(2);
    EXPECT_TRUE(Chosen().empty()) << "the chosen one again";
    EXPECT_FALSE(ConfirmShown());
    ClickNation(0);
    EXPECT_TRUE(Chosen().empty()) << "an excluded nation";
}

TEST_F(ProvincePickerWindowTest, WithLimitThreeAFourthNewNationIsIgnoredAndAChosenOneLeaves)
{
    Start();
    // A fifth nation holding the fourth's eastern column.
    Game::Nation* fifth = OwningNation("Nation4", 7, 8);
    Open(3);
    ClickNation(1);
    ClickNation(2);
    ClickNation(3);
    ASSERT_EQ((NationList{m_Nations[1], m_Nations[2], m_Nations[3]}), Chosen());
    ClickProvince(2, 7);
    EXPECT_EQ((NationList{m_Nations[1], m_Nations[2], m_Nations[3]}), Chosen()) << "a fourth";
    ClickNation(2);
    EXPECT_EQ((NationList{m_Nations[1], m_Nations[3]}), Chosen()) << "a chosen one again";
    ClickProvince(2, 7);
    EXPECT_EQ((NationList{m_Nations[1], m_Nations[3], fifth}), Chosen()) << "room again";
}

TEST_F(ProvincePickerWindowTest, ConfirmHandsOverTheOwnListEmptiesItAndTheCallerComesBackAFrameLater)
{
    Start();
    m_Caller->Show();
    m_Caller->Hide();
    Open(0);
    EXPECT_TRUE(Clock()->IsPaused());
    EXPECT_FALSE(TimeButtonsEnabled());
    ClickNation(1);
    ClickNation(3);
    m_Driver->Tap(m_Picker->confirmButton);
    ASSERT_EQ(1, m_Answer->calls);
    EXPECT_EQ((NationList{m_Nations[1], m_Nations[3]}), NationList(m_Answer->copied.begin(), m_Answer->copied.end()));
    EXPECT_EQ(&m_Picker->GetChosen(), m_Answer->given) << "the picker's own list";
    EXPECT_TRUE(m_Picker->GetChosen().empty()) << "emptied after the call";
    EXPECT_FALSE(m_Picker->IsShown());
    EXPECT_EQ(MapModeController::kDefaultMode, Modes()->GetMode());
    EXPECT_FALSE(Clock()->IsPaused());
    EXPECT_TRUE(TimeButtonsEnabled());
    EXPECT_FALSE(m_Caller->IsShown()) << "not in the frame of the confirm";
    EXPECT_TRUE(m_Driver->RunUntil([&] { return m_Caller->IsShown(); }, 4, "the caller's window back"));
    EXPECT_EQ(nullptr, m_Picker->GetReturnWindow());

    // The second close (the one the hide runs) changed nothing, nor does a third.
    Clock()->Pause();
    m_Picker->Close(false);
    EXPECT_TRUE(Clock()->IsPaused()) << "a closed picker leaves the clock alone";
    ClickNation(2);
    EXPECT_TRUE(m_Picker->GetChosen().empty()) << "the clicks are no longer heard";
}

// A caller that wants no answer: the confirm still ends the picking.
TEST_F(ProvincePickerWindowTest, AConfirmWithoutACallbackStillEndsThePicking)
{
    Start();
    m_Picker->Open(m_Excluded, {}, 0, m_Caller);
    ClickNation(1);
    ASSERT_TRUE(ConfirmShown());
    m_Driver->Tap(m_Picker->confirmButton);
    EXPECT_FALSE(m_Picker->IsShown());
    EXPECT_TRUE(m_Picker->GetChosen().empty());
    EXPECT_EQ(MapModeController::kDefaultMode, Modes()->GetMode());
    EXPECT_FALSE(Clock()->IsPaused());
    EXPECT_TRUE(m_Driver->RunUntil([&] { return m_Caller->IsShown(); }, 4, "the caller's window back"));
}

// A second tap on confirm while the window closes: the caller is answered once, never with the emptied
// list.
TEST_F(ProvincePickerWindowTest, ASecondConfirmWhileClosingDoesNotAnswerTheCallerAgain)
{
    Start();
    Open(0);
    ClickNation(1);
    m_Picker->Confirm();
    m_Picker->Confirm();
    EXPECT_EQ(1, m_Answer->calls);
    EXPECT_EQ(NationList{m_Nations[1]}, NationList(m_Answer->copied.begin(), m_Answer->copied.end()));
    EXPECT_EQ(MapModeController::kDefaultMode, Modes()->GetMode());
    EXPECT_FALSE(Clock()->IsPaused());
}

// The picker destroyed while it picks (its scene torn down): the clock goes back and the map's clicks no
// longer repaint the picking colours.
TEST_F(ProvincePickerWindowTest, APickerDestroyedWhilePickingNoLongerHearsTheMapsClicks)
{
    Start();
    Open(0);
    ClickNation(1);
    VantoEngine::Object::DestroyImmediate(m_Picker->get_gameObject());
    m_Driver->Frames(1);
    EXPECT_FALSE(Clock()->IsPaused()) << "the picker's hold given back";
    Modes()->SetMode(MapModeController::kDefaultMode);
    const auto before = Rgb(BaseOf(View(2, 4)));
    ClickNation(2);
    EXPECT_EQ(before, Rgb(BaseOf(View(2, 4)))) << "a click no longer paints the picking colours";
    EXPECT_EQ(0, m_Answer->calls);
}

TEST_F(ProvincePickerWindowTest, ADismissRestoresTheModeFoundAndAClockPausedBeforeStaysPaused)
{
    Start();
    Modes()->SetMode(5);
    Clock()->Pause();
    Open(0);
    ClickNation(1);
    m_Driver->Tap(Child(m_Picker, "Root/Panel/Close"));
    EXPECT_EQ(0, m_Answer->calls);
    EXPECT_FALSE(m_Picker->IsShown());
    EXPECT_EQ(5, Modes()->GetMode());
    EXPECT_TRUE(Clock()->IsPaused());
    EXPECT_TRUE(TimeButtonsEnabled());
    EXPECT_TRUE(m_Picker->GetChosen().empty());
    EXPECT_TRUE(m_Driver->RunUntil([&] { return m_Caller->IsShown(); }, 4, "the caller's window back"));
}

TEST_F(ProvincePickerWindowTest, TheNationsExcludedAtOpeningStayExcludedWhatEverTheCallerDoesWithItsList)
{
    Start();
    Open(0);
    // The caller reuses its list (or lets a list of its own making go) once the picker is open.
    m_Excluded.assign({m_Nations[2]});
    ClickNation(0);
    EXPECT_TRUE(Chosen().empty()) << "excluded when the picker opened";
    ClickNation(2);
    EXPECT_EQ(NationList{m_Nations[2]}, Chosen());
    m_Excluded.clear();
    m_Picker->Hide();
    m_Picker->Open(Game::GameList<Game::Nation*>{m_Nations[3]}, {m_Answer, &Answered}, 0, m_Caller);
    ClickNation(3);
    EXPECT_TRUE(Chosen().empty()) << "excluded by a list that ended with the call that opened the picker";
}

TEST_F(ProvincePickerWindowTest, ThePickingColoursTellExcludedChosenAndOtherNationsApart)
{
    Start();
    Open(0);
    ClickNation(2);
    EXPECT_EQ(Rgb(MapModeController::kGrey), Rgb(BaseOf(View(0, 0)))) << "excluded";
    EXPECT_EQ(Rgb(MapModeController::kBlue), Rgb(BaseOf(View(0, 4)))) << "chosen";
    EXPECT_EQ(Rgb(MapModeController::kGreen), Rgb(BaseOf(View(0, 2)))) << "other";
    EXPECT_TRUE(View(2, 4)->IsHighlighted());
}
} // namespace provincepickerwindowtests
