// The ring buttons whose action needs a province, tapped through the event system on the built map and
// HUD: the claim kinds of the nation ring and the border kind of the nation ring and of the context menu
// open the province choice window in their mode instead of a request; a tap on a candidate province and
// Confirm hand the request, with that province, to the request window; Escape closes the window with
// nothing requested. The claim button's chance and points line come from the kind's action record.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Rules/Actions/NationActionDefinition.h"
#include "Game/Rules/Items/ItemRegistryEntry.h"
#include "Game/Rules/Items/ItemRequest.h"
#include "Game/Rules/Items/SecondaryRegistryEntry.h"
#include "Game/UI/ActionRing/ItemKindActionButton.h"
#include "Game/UI/ActionRing/MapActionMenu.h"
#include "Game/UI/ActionRing/SubMenuAction.h"
#include "Game/UI/Foundation/TooltipLine.h"
#include "Game/UI/Foundation/TooltipPanel.h"
#include "Game/UI/Provinces/MapPickTestSupport.h"
#include "Game/UI/Provinces/ProvinceChoiceWindow.h"
#include "Game/UI/Testing/SoundTestSupport.h"
#include "SDL2/SDL_keycode.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UILibrary/Graphics/Text.h"

namespace provincetargetringtests
{
using Game::MapModeController;
using Game::ProvinceChoiceWindow;
using Game::Testing::ScreenDriver;

// What the request window was handed; the nations and the province stay held by the world.
struct Handed
{
    int32_t kind = 0;
    Game::Nation* source = nullptr;
    Game::Nation* target = nullptr;
    Game::Province* province = nullptr;
};

class ProvinceTargetRingTest : public mappicktestsupport::MapPickTest
{
protected:
    void SetUp() override
    {
        MapPickTest::SetUp();
        s_Handed.clear();
        m_SavedPanel = Game::ItemRegistry::Screens.showPanel;
    }

    void TearDown() override
    {
        Game::ItemRegistry::Screens.showPanel = m_SavedPanel;
        MapPickTest::TearDown();
    }

    // The claim kinds as action entries (29 with one effect and a risk of 30, 31 without effects), the
    // border kind as a secondary entry; each costs 5 points.
    void BeforeHudBuilt() override
    {
        m_Registry =
            static_cast<Game::ItemRegistry*>(MakeBehaviour(Game::ItemRegistry::StaticClass(), "Items").GetInstance());
        for (int32_t kind : {29, 31})
        {
            Game::ItemRegistryEntry* entry = Game::ItemRegistryEntry::New();
            entry->kind = kind;
            entry->fixedPrimaryCost = 5;
            entry->duration = 10;
            if (kind == 29)
            {
                entry->riskPercent = 30;
                entry->effects->Add(Game::NationActionDefinition::New());
            }
            m_Registry->actionEntries->Add(entry);
        }
        Game::SecondaryRegistryEntry* border = Game::SecondaryRegistryEntry::New();
        border->kind = kBorderKind;
        border->fixedPrimaryCost = 5;
        border->duration = 10;
        m_Registry->secondaryEntries->Add(border);
        m_Registry->Initialize();
        m_Session->SetItemRegistry(m_Registry);
    }

    // The mouse map with the HUD, split between the player (the four western columns) and the other
    // nation: the player claims p25 and p35, the other claims the player's p22, and the two border
    // along every row. The clock runs at speed 1.
    void Start(int32_t points)
    {
        BuildMap(true, false, true);
        Game::GameClock* clock = m_Session->GetClock();
        clock->speeds = scriptrt::List<Game::SpeedEntry*>::New();
        for (const char* name : {"Paused", "Normal", "Fast"})
            clock->speeds->Add(Game::SpeedEntry::New(name, 1.0f));
        clock->SetSpeed(1);
        LookAt({0.0f, 0.0f, 0.0f});
        m_Actor = OwningNation("Player", 0, kSplitColumn);
        m_Other = OwningNation("Other", kSplitColumn, kColumns);
        Claim(m_Actor, 2, 5);
        Claim(m_Actor, 3, 5);
        Claim(m_Other, 2, 2);
        for (int row = 0; row < kRows; ++row)
        {
            View(row, kSplitColumn - 1)->AddNeighbour(View(row, kSplitColumn));
            View(row, kSplitColumn)->AddNeighbour(View(row, kSplitColumn - 1));
        }
        m_Actor->get_gameObject()->SetActive(true);
        m_Other->get_gameObject()->SetActive(true);
        m_Actor->RebuildNeighbours();
        m_Other->RebuildNeighbours();
        m_Session->SetPlayerNation(m_Actor);
        Game::IntValueModule::Of(m_Actor->GetPrimaryModule())->SetValue(points);
        // The HUD's own hooks went in when its panel manager woke: the request is recorded instead.
        Game::ItemRegistry::Screens.showPanel = [](Game::ItemRequest* request)
        {
            s_Handed.push_back(
                {request->GetEntry()->GetKind(), request->GetSource(), request->GetTarget(), request->GetProvince()});
        };
        if (Modes() == nullptr)
            MapModeController::New(nullptr);
        for (Game::MapActionMenu* ring : {Ring(), ContextRing()})
        {
            m_Updated.push_back(static_cast<NovaBehaviour*>(ring->GetNativePtr()));
            for (int32_t i = 0; i < ring->buttons->Count(); ++i)
                m_Updated.push_back(static_cast<NovaBehaviour*>((*ring->buttons)[i]->GetNativePtr()));
        }
        m_Window = dynamic_cast<ProvinceChoiceWindow*>(Panels()->GetProvinceChoiceWindow());
        ASSERT_NE(nullptr, m_Window);
    }

    Game::MapActionMenu* Ring() const { return Panels()->GetNationRing(); }
    Game::MapActionMenu* ContextRing() const
    {
        return Ring()->get_transform()->Find(scriptrt::StringNew("More"))->GetComponent<Game::SubMenuAction>()->subRing;
    }
    static Game::MapActionButton* ButtonIn(Game::MapActionMenu* ring, const std::string& name)
    {
        VantoEngine::Transform* found = ring->get_transform()->Find(scriptrt::StringNew(name.c_str()));
        return found != nullptr ? found->GetComponent<Game::MapActionButton>() : nullptr;
    }

    // A right tap on the other nation's p26 (unclaimed: the border kind is refused over a claimed
    // province) opens the nation ring on it; for the context menu its More opens that ring in its place.
    Game::MapActionMenu* OpenRingOnOther(bool context)
    {
        m_Driver->TapAt(ScreenPoint(View(2, 6)->GetAnchorPosition()), ScreenDriver::Button::Right);
        m_Driver->Frames(20);
        EXPECT_EQ(m_Other, Camera()->GetFocusedNation());
        if (!context)
            return Ring();
        m_Driver->Tap(ButtonIn(Ring(), "More")->get_gameObject());
        m_Driver->Frames(20);
        return ContextRing();
    }

    static std::vector<std::string> TooltipOf(Game::MapActionButton* button)
    {
        button->FillTooltip();
        std::vector<std::string> lines;
        Game::TooltipPanel* panel = Game::TooltipPanel::GetInstance();
        for (int32_t i = 0; i < panel->GetLineCount(); ++i)
            lines.push_back(scriptrt::StringToUTF8((*panel->lines)[i]->GetLabel()->get_text()));
        return lines;
    }
    static bool Shown(VantoEngine::UI::Text* label) { return label->get_gameObject()->get_activeSelf(); }

    static constexpr int32_t kBorderKind = 13;
    static inline std::vector<Handed> s_Handed;
    decltype(Game::ItemRegistry::Screens.showPanel) m_SavedPanel = nullptr;
    Game::ItemRegistry* m_Registry = nullptr;
    ProvinceChoiceWindow* m_Window = nullptr;
};

// Each province button opens the choice window in its kind's mode for (player, focused nation) and
// closes its ring; the tapped candidate goes with the request Confirm makes, and the clock runs again.
TEST_F(ProvinceTargetRingTest, EachProvinceKindOpensTheChoiceWindowWhoseConfirmHandsTheTappedProvinceOn)
{
    struct Case
    {
        const char* button;
        bool context;
        int32_t windowKind;
        int32_t mapMode;
        int row;
        int column;
        int32_t requested;
    };
    const Case cases[] = {
        {"Kind29", false, 1, MapModeController::ProvincePick, 2, 5, 29},
        {"Kind31", false, 2, MapModeController::CedableProvincePick, 2, 2, 31},
        {"Item13", false, 0, MapModeController::ProvincePick, 2, 4, 13},
        {"Registry13", true, 0, MapModeController::ProvincePick, 2, 4, 13},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.button);
        Start(10);
        Game::MapActionMenu* ring = OpenRingOnOther(c.context);
        Game::MapActionButton* button = ButtonIn(ring, c.button);
        ASSERT_NE(nullptr, button);
        ASSERT_TRUE(button->get_gameObject()->get_activeInHierarchy()) << "offered toward the other nation";
        ASSERT_TRUE(button->IsUsable());

        m_Driver->Tap(button->get_gameObject());
        m_Driver->Frames(2);
        ASSERT_TRUE(m_Window->IsShown()) << "the tap opened the choice window";
        EXPECT_FALSE(ring->IsOpen());
        EXPECT_TRUE(s_Handed.empty()) << "no request before a province is chosen";
        EXPECT_EQ(c.windowKind, m_Window->GetKind());
        EXPECT_EQ(m_Actor, m_Window->GetFirstNation());
        EXPECT_EQ(m_Other, m_Window->GetSecondNation());
        EXPECT_EQ(c.mapMode, Modes()->GetMode());
        EXPECT_TRUE(Clock()->IsPaused());

        ClickProvince(c.row, c.column);
        Game::Province* chosen = View(c.row, c.column)->GetProvince();
        ASSERT_EQ(chosen, m_Window->GetChosenProvince()) << "a candidate of the kind";
        m_Driver->Tap(m_Window->confirmButton);
        m_Driver->Frames(2);
        ASSERT_EQ(1u, s_Handed.size()) << "Confirm makes the request";
        EXPECT_EQ(c.requested, s_Handed[0].kind);
        EXPECT_EQ(m_Actor, s_Handed[0].source);
        EXPECT_EQ(m_Other, s_Handed[0].target);
        EXPECT_EQ(chosen, s_Handed[0].province) << "the tapped province goes to the request window";
        EXPECT_FALSE(m_Window->IsShown());
        EXPECT_FALSE(Clock()->IsPaused());
        EXPECT_TRUE(TimeButtonsEnabled());
        TearDown();
        SetUp();
    }
}

// The border button reads usable on the points alone; when they are gone by the time the player confirms,
// the registry's second check refuses the request: the denied sound plays and nothing is requested.
TEST_F(ProvinceTargetRingTest, AConfirmTheRegistryRefusesSoundsDeniedAndRequestsNothing)
{
    Start(10);
    soundtestsupport::SoundRig sounds;
    m_Session->SetFloatSettings(sounds.Wake());
    m_Driver->Tap(ButtonIn(OpenRingOnOther(false), "Item13")->get_gameObject());
    m_Driver->Frames(2);
    ASSERT_TRUE(m_Window->IsShown());
    ClickProvince(2, 4);
    ASSERT_NE(nullptr, m_Window->GetChosenProvince());
    Game::IntValueModule::Of(m_Actor->GetPrimaryModule())->SetValue(2);

    m_Driver->Tap(m_Window->confirmButton);
    m_Driver->Frames(2);
    EXPECT_TRUE(s_Handed.empty()) << "2 points of 5: the registry opens nothing";
    EXPECT_EQ(soundtestsupport::kDenied, sounds.LastPlayed());
    EXPECT_FALSE(m_Window->IsShown());
    EXPECT_FALSE(Clock()->IsPaused()) << "the clock runs again as after any confirm";
    m_Session->SetFloatSettings(nullptr);
}

// Escape closes the choice window, a province chosen or not, with nothing requested; the map mode, the
// clock and the time bar are as before the ring's tap.
TEST_F(ProvinceTargetRingTest, EscapeClosesTheChoiceWindowWithNothingRequested)
{
    Start(10);
    const int32_t modeBefore = Modes()->GetMode();
    m_Driver->Tap(ButtonIn(OpenRingOnOther(false), "Kind29")->get_gameObject());
    m_Driver->Frames(2);
    ASSERT_TRUE(m_Window->IsShown());
    ClickProvince(2, 5);
    ASSERT_NE(nullptr, m_Window->GetChosenProvince());

    m_Driver->Key(SDLK_ESCAPE);
    m_Driver->Frames(2);
    EXPECT_FALSE(m_Window->IsShown());
    EXPECT_TRUE(s_Handed.empty());
    EXPECT_EQ(modeBefore, Modes()->GetMode());
    EXPECT_FALSE(Clock()->IsPaused());
    EXPECT_TRUE(TimeButtonsEnabled());
    EXPECT_EQ(nullptr, m_Window->GetChosenProvince());
}

// The claim buttons read their kind's action record: the chance (100 less its stored percentage) only
// where the record has effects, and the points line of a short player from the record's cost.
TEST_F(ProvinceTargetRingTest, TheClaimButtonsShowTheActionRecordsChanceOnlyWithEffectsAndItsCostWhenShort)
{
    Start(3);
    Game::MapActionMenu* ring = OpenRingOnOther(false);
    auto* listed = static_cast<Game::ItemKindActionButton*>(ButtonIn(ring, "Kind29"));
    auto* cession = static_cast<Game::ItemKindActionButton*>(ButtonIn(ring, "Kind31"));
    ASSERT_TRUE(listed->IsVisible());
    ASSERT_TRUE(cession->IsVisible());
    ASSERT_TRUE(Shown(listed->chanceLabel));
    EXPECT_EQ("70%", scriptrt::StringToUTF8(listed->chanceLabel->get_text()));
    EXPECT_FALSE(Shown(cession->chanceLabel)) << "a record without effects puts no chance on the button";

    EXPECT_FALSE(listed->IsUsable()) << "3 points of 5";
    const std::vector<std::string> lines = TooltipOf(listed);
    ASSERT_EQ(2u, lines.size());
    EXPECT_EQ(scriptrt::StringToUTF8(Game::TextTable::LookUp(listed->costLineKey)) + ": 3 / 5", lines[1]);
    m_Driver->Tap(listed->get_gameObject());
    EXPECT_TRUE(ring->IsOpen()) << "a denied tap keeps the ring";
    EXPECT_FALSE(m_Window->IsShown());

    Game::IntValueModule::Of(m_Actor->GetPrimaryModule())->SetValue(5);
    m_Driver->Frames(2);
    ASSERT_TRUE(listed->IsUsable());
    EXPECT_EQ(1u, TooltipOf(listed).size()) << "no points line while usable";
}
} // namespace provincetargetringtests
