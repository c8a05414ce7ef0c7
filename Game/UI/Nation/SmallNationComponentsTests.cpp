// The small nation components over the built HUD: the relation label hides over the focused nation
// itself, a flag button of a nation out of play hides on its tooltip request, and the resolution
// confirmation hides its cost block when both costs are 0.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Modules/ShownNationInfo.h"
#include "Game/Rules/Council/Resolution.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/Rules/Map/ProvinceView.h"
#include "Game/UI/Authoring/IconSprites.h"
#include "Game/UI/Council/ResolutionConfirmWindow.h"
#include "Game/UI/Foundation/TooltipPanel.h"
#include "Game/UI/Nation/EconomyValueLabel.h"
#include "Game/UI/Nation/NationFlagButton.h"
#include "Game/UI/Nation/NationFlagLabel.h"
#include "Game/UI/Nation/RelationValueLabel.h"
#include "Game/UI/Testing/HudTestSupport.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace smallnationcomponentstests
{
using VantoEngine::GameObject;

// Gives each test a started HUD, a player and a second nation, and a map camera whose focus the
// test sets by hand through Focus. Both nations' objects are left as Nation made them; a test that
// needs their modules activates them itself.
class SmallNationComponentsTest : public hudtestsupport::HudTest
{
protected:
    void SetUp() override
    {
        HudTest::SetUp();
        StartHud();
        m_Player = Nation("Player");
        m_Other = Nation("Other");
        m_Session->SetPlayerNation(m_Player);
        m_Session->selectedNation =
            Keep(GameObject::New(scriptrt::StringNew("Shown")))->AddComponent<Game::ShownNationInfo>();
        GameObject* cameraObject = Keep(GameObject::New(scriptrt::StringNew("Camera")));
        // The object is made inactive before the controller is added, so the controller serves as
        // plain state: tests write its selectedView and read its gliding flag.
        cameraObject->SetActive(false);
        m_Camera = cameraObject->AddComponent<Game::MapCameraController>();
        m_Session->SetMapCamera(m_Camera);
    }

    void TearDown() override
    {
        // The session lets go of the camera before the base fixture tears down, so it holds no
        // pointer to it during that.
        m_Session->SetMapCamera(nullptr);
        HudTest::TearDown();
    }

    // Moves the map's focus to a nation by selecting a view of a new province that it owns. The
    // focused nation follows from the selected view's province, so each call replaces the previous
    // focus.
    void Focus(Game::Nation* owner)
    {
        GameObject* viewObject = Keep(GameObject::New(scriptrt::StringNew("View")));
        viewObject->SetActive(false);
        auto* view = viewObject->AddComponent<Game::ProvinceView>();
        view->SetProvince(Game::Province::New());
        view->GetProvince()->SetOwner(owner);
        m_Camera->selectedView = view;
    }

    Game::Nation* m_Player = nullptr;
    Game::Nation* m_Other = nullptr;
    Game::MapCameraController* m_Camera = nullptr;
};

TEST_F(SmallNationComponentsTest, TheRelationLabelHidesOverTheFocusedNationItself)
{
    GameObject* holder = Keep(Game::Authoring::RectObject("Relation", ScreenCanvas()->get_transform()));
    auto* label = holder->AddComponent<Game::RelationValueLabel>();
    label->valueText = Game::Authoring::Label("Value", holder->get_transform(), {0, 0, 40, 20}, "");
    label->usePlayerNation = true;
    GameObject* text = label->valueText->get_gameObject();
    // No view is selected yet, so the label falls back to its own nation, the player by its flag.
    // Comparing the player with itself hides the text.
    label->Refresh();
    EXPECT_FALSE(text->get_activeSelf()) << "nothing focused: the player's own label";
    Focus(m_Other);
    label->Refresh();
    EXPECT_TRUE(text->get_activeSelf()) << "another nation focused";
    Focus(m_Player);
    label->Refresh();
    EXPECT_FALSE(text->get_activeSelf()) << "the player focused";
    EXPECT_TRUE(holder->get_activeSelf()) << "the text hides, not the object refreshing it";
}

TEST_F(SmallNationComponentsTest, AFlagButtonOfANationOutOfPlayHidesOnItsTooltipRequest)
{
    GameObject* holder = Keep(Game::Authoring::RectObject("Flag", ScreenCanvas()->get_transform()));
    auto* flag = holder->AddComponent<Game::NationFlagButton>();
    EXPECT_FALSE(flag->FillTooltip()) << "no nation";
    holder->SetActive(true);
    flag->SetNation(m_Other);
    // Passing null after a real nation must leave the first in place; the tooltip below still
    // shows the other nation's name because of it.
    flag->SetNation(nullptr);
    EXPECT_EQ(m_Other, flag->nation) << "none is ignored";
    EXPECT_TRUE(flag->FillTooltip());
    EXPECT_EQ((std::vector<std::string>{screentestsupport::Utf8(m_Other->GetDisplayName())}),
              screentestsupport::ShownTooltipLines(Panels()->GetTooltipPanel()));
    // Removal alone does not hide the button here: the next tooltip request is what finds the
    // nation out of play, returns false and deactivates the button's object.
    m_Other->MarkRemoved();
    EXPECT_FALSE(flag->FillTooltip());
    EXPECT_FALSE(holder->get_activeSelf());
}

// A flag label whose prefab left out its name or its flag sets only what it has; without a camera or a
// nation a tap does nothing, and with its tooltip off it leaves the tooltip panel as it was.
TEST_F(SmallNationComponentsTest, AFlagLabelSetsOnlyItsOwnElementsAndLeavesTheTooltipAloneWhileItsTooltipIsOff)
{
    Game::NationDefinition* definition = Game::NationDefinition::New();
    definition->displayName = scriptrt::StringNew("Otherland");
    definition->flagSprite = Game::Authoring::IconSprite(Game::Authoring::Icon::Play);
    m_Other->SetDefinition(definition);
    struct Case
    {
        bool name;
        bool flag;
    };
    // The cases cover a name alone, a flag alone and both. The element left out stays null, so
    // SetNation must test each one separately rather than assume that they come as a pair.
    for (const Case& c : {Case{true, false}, Case{false, true}, Case{true, true}})
    {
        GameObject* holder = Keep(Game::Authoring::RectObject("FlagLabel", ScreenCanvas()->get_transform()));
        auto* label = holder->AddComponent<Game::NationFlagLabel>();
        if (c.name)
            label->nameLabel = Game::Authoring::Label("Name", holder->get_transform(), {0, 0, 80, 20}, "");
        if (c.flag)
            label->flagImage = Game::Authoring::Panel("Flag", holder->get_transform(), {0, 0, 20, 20}, {1, 1, 1, 1});
        label->SetNation(m_Other);
        EXPECT_EQ(m_Other, label->GetShownNation());
        if (c.name)
        {
            EXPECT_EQ("Otherland", screentestsupport::Utf8(label->nameLabel->get_text()));
        }
        if (c.flag)
        {
            EXPECT_EQ(definition->flagSprite, label->flagImage->get_sprite());
        }
    }

    GameObject* holder = Keep(Game::Authoring::RectObject("FlagLabel", ScreenCanvas()->get_transform()));
    auto* label = holder->AddComponent<Game::NationFlagLabel>();
    // Two taps each lack one thing: the first has a camera but no nation, the second a nation but
    // no camera. The fixture keeps its own pointer to the camera, so gliding can still be checked
    // after the session's was cleared and put back.
    label->OnClick();
    EXPECT_FALSE(m_Camera->gliding) << "no nation";
    label->SetNation(m_Other);
    m_Session->SetMapCamera(nullptr);
    label->OnClick();
    m_Session->SetMapCamera(m_Camera);
    EXPECT_FALSE(m_Camera->gliding) << "no camera";

    Game::TooltipPanel* panel = Panels()->GetTooltipPanel();
    panel->Clear();
    panel->ShowText(nullptr);
    // The panel is given a line of its own first, so a disabled tooltip that cleared or extended
    // it would show. Once enabled, the label's fill replaces that line: "Otherland" is left alone,
    // without "before".
    panel->AddLine(scriptrt::StringNew("before"), nullptr, false);
    EXPECT_FALSE(label->FillTooltip());
    EXPECT_EQ(std::vector<std::string>{"before"}, screentestsupport::ShownTooltipLines(panel)) << "tooltip off";
    label->tooltipEnabled = true;
    EXPECT_TRUE(label->FillTooltip());
    EXPECT_EQ(std::vector<std::string>{"Otherland"}, screentestsupport::ShownTooltipLines(panel));
}

TEST_F(SmallNationComponentsTest, TheHudsResolutionConfirmationHidesWhatCostsNothingAndConfirmsOnce)
{
    // The panels hand out the window by a more general type; the cast yields null both for no
    // window and for one of another class, and the assertion stops the test before either is used.
    auto* window = dynamic_cast<Game::ResolutionConfirmWindow*>(Panels()->GetResolutionConfirmWindow());
    ASSERT_NE(nullptr, window) << "the HUD registers its confirmation";
    ASSERT_NE(nullptr, window->moneyRow) << "its rows are the scene's data";
    ASSERT_NE(nullptr, window->actionPointRow);
    Game::Resolution* resolution = Game::Resolution::New();
    // The costs are marked resolved and set by hand, so the test fixes what the window has to
    // show: 0 for the treasury and 4 for the other cost.
    resolution->CostsResolved = true;
    resolution->TreasuryCost = 0;
    resolution->PrimaryCost = 4;
    int32_t confirmed = 0;
    // The callback captures nothing, and the counter travels through the context pointer instead.
    // It is a local of this test, so it outlives both showings of the window.
    window->ShowResolution(
        resolution, [](Game::Resolution*, void* context) { ++*static_cast<int32_t*>(context); }, nullptr, &confirmed);
    // The window need not be shown as soon as ShowResolution returns, so frames are run until it
    // is, within a limit.
    ASSERT_TRUE(Driver().RunUntil([&] { return window->IsShown(); }, 3, "the confirmation"));
    // One cost above 0 keeps the block visible, and only the row of the cost at 0 is hidden.
    EXPECT_TRUE(window->costObject->get_activeSelf());
    EXPECT_FALSE(window->moneyRow->root->get_activeSelf()) << "no treasury cost";
    EXPECT_EQ("4", screentestsupport::Utf8(window->actionPointRow->text->get_text()));
    Driver().Frame(); // laid out
    Driver().Tap("MainCanvas(Clone)/ResolutionConfirmWindow/Root/Panel/Confirm");
    EXPECT_EQ(1, confirmed);
    EXPECT_FALSE(window->IsShown());

    // The same resolution now costs nothing, so the whole block goes, not just its rows. The same
    // counter is passed again and stands at 1, so a cancel that wrongly confirmed would raise it
    // to 2.
    resolution->PrimaryCost = 0;
    window->ShowResolution(
        resolution, [](Game::Resolution*, void* context) { ++*static_cast<int32_t*>(context); }, nullptr, &confirmed);
    ASSERT_TRUE(Driver().RunUntil([&] { return window->IsShown(); }, 3, "the confirmation again"));
    EXPECT_FALSE(window->costObject->get_activeSelf()) << "both costs 0";
    Driver().Frame();
    Driver().Tap("MainCanvas(Clone)/ResolutionConfirmWindow/Root/Panel/Cancel");
    EXPECT_EQ(1, confirmed) << "cancelled, not confirmed";
    EXPECT_FALSE(window->IsShown());
}

TEST_F(SmallNationComponentsTest, TheEconomyLabelShowsThePlayersValueOrTheFocusedNations)
{
    // Both nations are activated before their economy modules are fetched; the assertions below
    // then stop the test if a module is missing, before a value is set through it.
    m_Player->get_gameObject()->SetActive(true);
    m_Other->get_gameObject()->SetActive(true);
    Game::IntValueModule* own = Game::IntValueModule::Of(m_Player->GetStateSet()->GetEconomyModule());
    Game::IntValueModule* other = Game::IntValueModule::Of(m_Other->GetStateSet()->GetEconomyModule());
    ASSERT_NE(nullptr, own);
    ASSERT_NE(nullptr, other);
    // The two values differ, so a label that read the wrong nation would be caught.
    own->SetValue(120);
    other->SetValue(75);
    GameObject* holder = Keep(Game::Authoring::RectObject("Economy", ScreenCanvas()->get_transform()));
    auto* label = holder->AddComponent<Game::EconomyValueLabel>();
    label->valueText = Game::Authoring::Label("Value", holder->get_transform(), {0, 0, 40, 20}, "");
    // The other nation stays focused through both rounds. With the flag on, the label must ignore
    // that focus and show the player's 120; with it off, it follows the focus and shows 75.
    Focus(m_Other);
    for (const bool player : {true, false})
    {
        label->usePlayerNation = player;
        label->Refresh();
        EXPECT_EQ(player ? "120" : "75", screentestsupport::Utf8(label->valueText->get_text())) << player;
    }
}
} // namespace smallnationcomponentstests
