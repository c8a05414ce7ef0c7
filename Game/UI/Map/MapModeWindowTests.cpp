// The HUD's map-mode strip through the screen driver: each tap sets its mode on the map-mode controller
// and marks its own button; nothing switches while the map is in a mode another screen holds; the
// mode-3 relation box and the mode-4 province box follow the selected province and the camera's taps; the
// window button opens the strip in an ordinary mode only.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Diplomacy/Relations/NationRelations.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Model/World/WorldIndex.h"
#include "Game/Model/World/WorldTestSupport.h"
#include "Game/Modules/KindTwentyOneModule.h"
#include "Game/Modules/NationFactorRecord.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/Rules/Map/MapModeController.h"
#include "Game/Rules/Map/ProvinceView.h"
#include "Game/UI/Foundation/StateToggle.h"
#include "Game/UI/Map/MapModeWindow.h"
#include "Game/UI/Map/MapModeWindowButton.h"
#include "Game/UI/Testing/HudTestSupport.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "Shims/ScriptRuntime/TextFormatting.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Graphics/Text.h"

namespace mapmodewindowtests
{
using VantoEngine::GameObject;

// Sets up a small world with two provinces, "p1" owned by the player and "p2" by another nation,
// and a HUD whose session knows the camera and the relations. The tests drive the strip by tapping
// its buttons by path and by raising the camera's province click, then read the controller's mode,
// the toggles, the boxes and their texts.
class MapModeWindowTest : public hudtestsupport::HudTest
{
protected:
    void SetUp() override
    {
        HudTest::SetUp();
        m_Index = Game::WorldIndex::New({worldtestsupport::NewSmallDatabase(), nullptr, nullptr, nullptr, nullptr});
        m_Own = View("p1");
        m_Foreign = View("p2");
        // Both views are made before this call, and their provinces are used right after it to set
        // the owners.
        m_Index->CreateProvinces(1);
        m_Player = Nation("Player");
        m_Other = Nation("Other");
        m_Own->GetProvince()->SetOwner(m_Player);
        m_Foreign->GetProvince()->SetOwner(m_Other);

        GameObject* cameraObject = Keep(GameObject::New(scriptrt::StringNew("Camera")));
        cameraObject->SetActive(false);
        m_Camera = cameraObject->AddComponent<Game::MapCameraController>();
        GameObject* relationsObject = Keep(GameObject::New(scriptrt::StringNew("Relations")));
        relationsObject->SetActive(false);
        m_Relations = relationsObject->AddComponent<Game::NationRelations>();

        StartHud();
        m_Session->SetPlayerNation(m_Player);
        m_Session->SetMapCamera(m_Camera);
        m_Session->SetRelations(m_Relations);
        // The controller keeps its own player nation besides the session's, so both are set.
        Controller()->SetPlayerNation(m_Player);
        // The strip's start runs once the session is there: again now that the camera is.
        Strip()->OnStart();
    }
    void TearDown() override
    {
        // The session lets go of the camera and the relations before the base fixture tears down,
        // so it does not keep pointers to objects that go with the test.
        m_Session->SetMapCamera(nullptr);
        m_Session->SetRelations(nullptr);
        HudTest::TearDown();
    }

    Game::ProvinceView* View(const char* key)
    {
        GameObject* holder = Keep(GameObject::New(scriptrt::StringNew(key)));
        // The object stays inactive until the key is set, so that the view already has its key
        // when activation starts it.
        holder->SetActive(false);
        auto* view = holder->AddComponent<Game::ProvinceView>();
        view->key = scriptrt::StringNew(key);
        holder->SetActive(true);
        return view;
    }
    Game::MapModeWindow* Strip() const { return m_Hud.mapModeWindow; }
    Game::MapModeController* Controller() const { return m_Index->GetMapModeController(); }
    // Which of the six buttons are marked.
    std::vector<bool> Marks() const
    {
        // The list is in mode order, so entry 0 is the mark of mode 1, which is what OnlyMarked
        // relies on.
        std::vector<bool> marks;
        for (int32_t i = 0; i < Strip()->modeButtons->Count(); ++i)
            marks.push_back((*Strip()->modeButtons)[i]->toggle->GetState());
        return marks;
    }
    static std::vector<bool> OnlyMarked(int32_t mode)
    {
        std::vector<bool> marks(6, false);
        // Mode 3 marks index 2 of the six. Only modes 1 to 6 are valid here; a locked mode such as
        // 8 would write past the end.
        marks[static_cast<size_t>(mode - 1)] = true;
        return marks;
    }
    // The path follows the names the window builder gives: the root "MapModes" and the buttons
    // "Mode1" to "Mode6".
    void TapMode(int32_t mode) { Driver().Tap(("HudCanvas/MapModes/Mode" + std::to_string(mode)).c_str()); }
    // The camera selects the view and tells its listeners, as a tap on the province does.
    void TapProvince(Game::ProvinceView* view)
    {
        // Selecting comes first, so that listeners which read the camera's selection find the new
        // view and not the previous one.
        m_Camera->SelectProvinceView(view);
        m_Camera->ProvinceClicked.Raise(view);
    }
    static std::string TextOf(VantoEngine::UI::Text* label) { return scriptrt::StringToUTF8(label->get_text()); }

    Game::WorldIndex* m_Index = nullptr;
    Game::ProvinceView* m_Own = nullptr;
    Game::ProvinceView* m_Foreign = nullptr;
    Game::Nation* m_Player = nullptr;
    Game::Nation* m_Other = nullptr;
    Game::MapCameraController* m_Camera = nullptr;
    Game::NationRelations* m_Relations = nullptr;
};

TEST_F(MapModeWindowTest, EachButtonSetsItsModeAndMarksItself)
{
    EXPECT_EQ(Game::MapModeController::kDefaultMode, Controller()->GetMode());
    EXPECT_EQ(OnlyMarked(2), Marks()) << "the default mode's button after start";
    // Mode 2 is the starting mode and comes last, so each tap in the list is a real change of
    // mode.
    for (const int32_t mode : {1, 3, 4, 5, 6, 2})
    {
        TapMode(mode);
        EXPECT_EQ(mode, Controller()->GetMode());
        EXPECT_EQ(OnlyMarked(mode), Marks()) << "mode " << mode;
    }
}

TEST_F(MapModeWindowTest, NothingSwitchesWhileAnotherScreenHoldsTheMapInALockedMode)
{
    // Mode 5 leaves a mark that neither attempt below would produce: the tap asks for mode 1 and
    // the direct call for mode 3.
    TapMode(5);
    for (const int32_t locked : Game::MapModeWindow::kLockedModes)
    {
        // The field is written directly, so only the mode changes and the marks stay on button 5
        // unless the strip itself moves them.
        Controller()->mode = locked;
        TapMode(1);
        Strip()->SetMapMode(3);
        EXPECT_EQ(locked, Controller()->GetMode()) << "locked mode " << locked;
        EXPECT_EQ(OnlyMarked(5), Marks()) << "not even the marks change";
    }
    Controller()->mode = 2;
    TapMode(1);
    EXPECT_EQ(1, Controller()->GetMode()) << "an ordinary mode switches again";
}

TEST_F(MapModeWindowTest, TheRelationBoxShowsForModeThreeAndFollowsTheFocusedNation)
{
    // The province is selected in a mode without a box, so the box seen after the switch to mode 3
    // comes from the switch and not from the tap.
    TapMode(1);
    TapProvince(m_Own);
    TapMode(3);
    EXPECT_TRUE(Strip()->relationInfo->get_activeSelf()) << "shown by the mode's box, also on an own province";
    // The same province gives the opposite result here: the switch opens the box for any selected
    // province, while a tap also compares the owner with the player.
    TapProvince(m_Own);
    EXPECT_FALSE(Strip()->relationInfo->get_activeSelf()) << "a tap on the player's own province hides it";

    TapProvince(m_Foreign);
    EXPECT_TRUE(Strip()->relationInfo->get_activeSelf());
    EXPECT_EQ(TextOf(Strip()->relationLabel), scriptrt::StringToUTF8(m_Relations->GetRelationText(m_Player, m_Other)));
    EXPECT_FALSE(TextOf(Strip()->relationLabel).empty());
}

TEST_F(MapModeWindowTest, TheProvinceBoxShowsModeFourValuesOnlyForARiskOrWhenTheRelationsAskForAll)
{
    TapProvince(m_Foreign);
    // The text is kept as a baseline, since the closed box must also leave its label alone.
    const std::string before = TextOf(Strip()->provinceLabel);
    TapMode(4);
    EXPECT_FALSE(Strip()->provinceInfo->get_activeSelf()) << "no risk, no box";
    TapProvince(m_Foreign);
    EXPECT_EQ(before, TextOf(Strip()->provinceLabel)) << "and no text change";

    // With a risk above zero the box opens. The label reads risk, stability and, in brackets, the
    // day's change: 0.125 gives 12.5%, -0.5 gives -50.0%, and the change is 0.0% because no daily
    // step has run.
    m_Foreign->GetProvince()->SetUnhappiness(0.125f);
    m_Foreign->GetProvince()->SetStability(-0.5f);
    TapMode(4);
    EXPECT_TRUE(Strip()->provinceInfo->get_activeSelf());
    TapProvince(m_Foreign);
    EXPECT_EQ("12.5% / -50.0% (0.0%)", TextOf(Strip()->provinceLabel));

    m_Own->GetProvince()->SetStability(0.25f);
    // The player's own province has no risk, so without this flag the tap would leave the label at
    // the previous text.
    m_Relations->labelEmptyProvinces = true;
    TapProvince(m_Own);
    EXPECT_EQ("0.0% / 25.0% (0.0%)", TextOf(Strip()->provinceLabel)) << "the relations' flag shows a riskless province";
}

TEST_F(MapModeWindowTest, SwitchingWithoutASelectedProvinceLeavesTheBoxesAsTheyAre)
{
    TapProvince(m_Foreign);
    TapMode(3);
    ASSERT_TRUE(Strip()->relationInfo->get_activeSelf());
    // Both the view and the province are cleared by hand. The mode still switches to 5, but with
    // no selection the boxes are not touched, so the relation box of mode 3 stays open.
    m_Camera->selectedView = nullptr;
    m_Camera->selectedProvince = nullptr;
    TapMode(5);
    EXPECT_EQ(5, Controller()->GetMode());
    EXPECT_TRUE(Strip()->relationInfo->get_activeSelf());
}
TEST_F(MapModeWindowTest, TheProvinceBoxAddsTheRisksChangeOverTheLastDay)
{
    Game::Province* province = m_Foreign->GetProvince();
    // The first daily step records 0.25 as the day's starting point, and the second compares 0.375
    // with it. The change is 0.125, shown as 12.5% in brackets beside the risk of 37.5%.
    province->SetUnhappiness(0.25f);
    province->DailyUnhappinessStep();
    province->SetUnhappiness(0.375f);
    province->DailyUnhappinessStep();
    TapMode(4);
    TapProvince(m_Foreign);
    EXPECT_EQ("37.5% / 0.0% (12.5%)", TextOf(Strip()->provinceLabel));
}

TEST_F(MapModeWindowTest, ModeFiveShowsThePlayersKindTwentyOneValueTowardTheFocusedNation)
{
    m_Player->Awake(); // its state set, as a nation in play has
    auto* module = Game::KindTwentyOneModule::New(Game::KindTwentyOneModule::kKind, m_Player);
    m_Player->GetStateSet()->SetKind21Module(module);
    // The raw value and the record's factor differ, so the text tells whether the strip read the
    // player's own value or the one toward the other nation.
    module->SetRawValue(0.42f);
    module->GetOrAddRecord(m_Other)->SetFactorA(0.25f);
    TapProvince(m_Foreign);
    TapMode(5);
    EXPECT_TRUE(Strip()->modeFiveInfo->get_activeSelf()) << "the mode's box";
    EXPECT_FALSE(Strip()->relationInfo->get_activeSelf());
    TapProvince(m_Foreign);
    // The expected number is read back from the record's total, so the test checks the strip's
    // choice of record, scaling and format, not how the module works out the total.
    const float toward = module->FindRecord(m_Other)->GetTotal() * 100.0f;
    std::u16string number;
    scriptrt::AppendFormattedNumber(number, static_cast<double>(toward), true, u"F1");
    EXPECT_EQ(scriptrt::StringToUTF8(scriptrt::StringNewUTF16(number.data(), number.size())) + "%",
              TextOf(Strip()->economyLabel));
    // Guards against a match that proves nothing, where both the record's total and the label are
    // zero.
    EXPECT_NE("0.0%", TextOf(Strip()->economyLabel));
    // For the player's own nation the raw value is used: 0.42 times 100 with one decimal gives
    // 42.0%.
    TapProvince(m_Own);
    EXPECT_EQ("42.0%", TextOf(Strip()->economyLabel)) << "the player's own value";
    TapMode(1);
    EXPECT_FALSE(Strip()->modeFiveInfo->get_activeSelf());
}

TEST_F(MapModeWindowTest, ModeThreeWithThePlayersOwnNationFocusedReadsAHundred)
{
    // Nothing is selected at the switch, so the box is not opened; the tap on an own province then
    // keeps it closed but still writes the label.
    TapMode(3);
    TapProvince(m_Own);
    EXPECT_EQ("100.0", TextOf(Strip()->relationLabel));
    EXPECT_FALSE(Strip()->relationInfo->get_activeSelf()) << "in a box that stays closed";
}

TEST_F(MapModeWindowTest, TheDelayedSelectionWaitsItsSecondsOfFrames)
{
    // The fixture leaves the camera's object inactive, and the delayed selection needs it active
    // to run over the frames.
    m_Camera->get_gameObject()->SetActive(true);
    m_Camera->SelectAfterDelay(m_Foreign, 0.5f);
    // 0.02 s frames: 24 of them are 0.48 s.
    Driver().Frames(24);
    EXPECT_NE(m_Foreign, m_Camera->GetSelectedView()) << "not before half a second";
    // The 25th frame reaches 0.5 s, so the selection is due almost at once after the 24 frames
    // above.
    EXPECT_TRUE(Driver().RunUntil([&] { return m_Camera->GetSelectedView() == m_Foreign; }, 2, "the selection"));
}
} // namespace mapmodewindowtests

namespace mapmodewindowtests
{
// The window button, tapped: it opens the hidden strip in an ordinary mode and nothing while a pick holds
// the map.
TEST_F(MapModeWindowTest, TheWindowButtonOpensTheStripInAnOrdinaryModeOnly)
{
    // The button gets a canvas of its own, so hiding the strip does not take the button away with
    // it.
    GameObject* canvas = ScreenCanvas("ButtonCanvas");
    VantoEngine::UI::Button* button =
        Game::Authoring::PushButton("OpenModes", canvas->get_transform(), {400, 300, 80, 30}, {});
    Game::Authoring::Bind(button, button->get_gameObject()->AddComponent<Game::MapModeWindowButton>(), "OnClick");
    // Modes 8 and 12 are among the strip's locked modes; 2 and 6 are ordinary ones.
    struct Case
    {
        int32_t mode;
        bool opens;
    } cases[] = {{2, true}, {6, true}, {8, false}, {12, false}};
    for (const Case& c : cases)
    {
        // Each case starts from a hidden strip, as an earlier case may have opened it; otherwise a
        // locked mode could appear to open it.
        Strip()->Hide();
        Driver().Frames(1);
        ASSERT_FALSE(Strip()->IsShown()) << c.mode;
        Controller()->SetMode(c.mode);
        Driver().Tap(button->get_gameObject());
        EXPECT_EQ(c.opens, Strip()->IsShown()) << "mode " << c.mode;
    }
}
} // namespace mapmodewindowtests
