// The nation-bound component over a real tooltip panel, at a fixed frame time, in both input modes:
// the pointer's hide delay, the touch toggle (once per tap), the panel's single owner, the logged
// refresh failure, the session's fonts over a subtree, and a start-up that runs twice.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Model/Base/Checked.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/Rules/Map/ProvinceView.h"
#include "Game/UI/Foundation/FontAwarePanel.h"
#include "Game/UI/Foundation/NationComponent.h"
#include "Game/UI/Foundation/ScreenTestSupport.h"
#include "Game/UI/Foundation/TooltipLine.h"
#include "Game/UI/Foundation/TooltipPanel.h"
#include "Game/UI/Map/MapModeFilter.h"
#include "Packages/TextMesh/MeshFontAsset.h"
#include "Packages/TextMesh/MeshTextUI.h"
#include "Runtime/Scripting/NovaBehaviour.h"
#include "Runtime/TextRendering/TextLayoutTestSupport.h"
#include "ScriptingAPI/Text/Font.h"
#include "Testing/LogCapture.h"
#include "UILibrary/EventSystem/AxisEventData.h"
#include "UILibrary/EventSystem/EventDispatch.h"
#include "UILibrary/EventSystem/PointerEventData.h"
#include "UILibrary/EventSystem/PointerInputModuleBase.h"
#include "UILibrary/Graphics/Text.h"

namespace
{
// A component whose own tooltip content fails.
class FailingFillComponent final : public Game::NationComponent
{
    // The override raises before it can return a value, so any path that asks this component to
    // fill the panel ends in the failure branch and never reaches the base text.
    SCRIPTRT_MANAGED_CLASS(FailingFillComponent)
public:
    bool FillTooltip() override { Game::Checked::RaiseNullReference("the tooltip's record"); }
};
} // namespace

// The empty body adds no fields or messages of its own; the class is registered only so that it
// can be added to an object with NationComponent as its base.
SCRIPTRT_CLASS(FailingFillComponent, "Game.dll", "GameTests", "FailingFillComponent", Game::NationComponent) {}

namespace nationcomponenttests
{
using Game::NationComponent;
using Game::TooltipPanel;
using VantoEngine::GameObject;
using VantoEngine::UI::EventDispatch;

// The fixture makes only the canvas up front. Each test picks its input mode with Session, true
// for a mouse and the default for touch, and does so before it makes a panel or a widget, because
// components find the panel through the current session.
class NationComponentTest : public screentestsupport::ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        m_Canvas = ScreenCanvas();
    }

    void TearDown() override
    {
        // The base teardown runs first, so that nothing it takes down can meet a font that has
        // already been freed. The fonts are native objects made by this fixture, which therefore
        // destroys them itself.
        ScreenTest::TearDown();
        for (::Object* font : m_Fonts)
            DestroyAndFreeObject(font);
    }

    // The tooltip panel with a line prefab of one label; it hides itself at wake.
    TooltipPanel* Panel()
    {
        GameObject* prefab = Keep(Game::Authoring::RectObject("LinePrefab", nullptr));
        // The template is switched off before its component is added, so the component does not
        // wake on the template itself.
        prefab->SetActive(false);
        auto* line = prefab->AddComponent<Game::TooltipLine>();
        line->SetLabel(Game::Authoring::Label("Text", prefab->get_transform(), {0, 0, 100, 20}, ""));
        GameObject* panelObject = Game::Authoring::RectObject("Tooltip", m_Canvas->get_transform());
        Game::Authoring::Place(panelObject, {0, 0, 120, 40});
        auto* panel = panelObject->AddComponent<TooltipPanel>();
        // One line prefab serves for body and header alike, so a test tells the two apart by the
        // panel's members (headerLine, GetLastLine), not by their looks.
        panel->linePrefab = line;
        panel->headerPrefab = line;
        return panel;
    }

    // A component under the canvas with its resolved tooltip text, updated by every frame.
    template <class T = NationComponent> T* Widget(const char* name, const char* tooltip)
    {
        GameObject* gameObject = Game::Authoring::RectObject(name, m_Canvas->get_transform());
        auto* component = gameObject->AddComponent<T>();
        // The text is set directly after the component has been added, and tooltipKey stays null,
        // so the tests do not depend on any text table.
        component->SetTooltipText(scriptrt::StringNew(tooltip));
        // The list holds raw native pointers that Frame goes through to run the updates. A test
        // that destroys a widget has to take it out of the list before the next frame.
        m_Updated.push_back(static_cast<NovaBehaviour*>(component->GetNativePtr()));
        return component;
    }

    // A finger's enter by default (fingers count from 0); the event system's mouse pointers are negative.
    static void Enter(NationComponent* component, int32_t pointerId = 0)
    {
        VantoEngine::UI::PointerEventData* data = VantoEngine::UI::PointerEventData::New(nullptr);
        data->set_pointerId(pointerId);
        EventDispatch::Execute(component->get_gameObject(), data, EventDispatch::get_pointerEnterCall());
    }
    static void Exit(NationComponent* component)
    {
        EventDispatch::Execute(component->get_gameObject(), VantoEngine::UI::PointerEventData::New(nullptr),
                               EventDispatch::get_pointerExitCall());
    }
    static void Click(NationComponent* component)
    {
        EventDispatch::Execute(component->get_gameObject(), VantoEngine::UI::PointerEventData::New(nullptr),
                               EventDispatch::get_pointerClickCall());
    }

    // Both halves matter: the panel is shared, so it can be visible while anchored to another
    // component, and that must count as not shown for this owner.
    static bool ShownFor(TooltipPanel* panel, NationComponent* owner)
    {
        return panel->IsShown() && panel->GetAnchor() == owner->get_gameObject();
    }

    // A bitmap font unless `dynamic`.
    VantoEngine::Font* Font(bool dynamic = false)
    {
        auto* font = TextRendering::MakeFixedMetricsFont(kMemTest);
        if (dynamic)
            font->GetImpl().m_ConvertCase = TextRendering::kDynamicFontConvertCase;
        // The native font goes on the list for TearDown, while the test receives the scripting
        // wrapper of the same object.
        m_Fonts.push_back(font);
        return static_cast<VantoEngine::Font*>(GetOrCreateScriptingWrapper(font));
    }

    GameObject* m_Canvas = nullptr;
    std::vector<::Object*> m_Fonts;
};

// The hide delay is 0.1 s and each frame lasts 0.06 s, so one frame after the exit the tooltip
// still stands, and the second brings the total to 0.12 s and ends it.
TEST_F(NationComponentTest, WithThePointerExitKeepsTheTooltipForTheDelayAndReEnteringCancelsTheHide)
{
    Session(/*mouse*/ true);
    TooltipPanel* panel = Panel();
    NationComponent* widget = Widget("Widget", "Treasury");

    Enter(widget);
    ASSERT_TRUE(ShownFor(panel, widget));
    EXPECT_EQ("Treasury", scriptrt::StringToUTF8(panel->GetLastLine()->GetLabel()->get_text()));
    // A plain tooltip text fills a body line; the header line stays off.
    EXPECT_FALSE(panel->headerLine->get_gameObject()->get_activeSelf());
    Exit(widget);
    Frame(0.06);
    EXPECT_TRUE(ShownFor(panel, widget)) << "0.06 s of the 0.1 s delay";
    Frame(0.06);
    EXPECT_FALSE(panel->IsShown()) << "the delay ran out";
    // Hiding also gives up the anchor, so the panel no longer counts as owned by the widget.
    EXPECT_EQ(nullptr, panel->GetAnchor());

    Enter(widget);
    Exit(widget);
    Frame(0.06);
    // At this point 0.04 s of the countdown are left. If entering did not cancel it, the first of
    // the two frames below would already hide the tooltip.
    Enter(widget);
    Frame(0.06);
    Frame(0.06);
    EXPECT_TRUE(ShownFor(panel, widget)) << "re-entering stopped the countdown";
}

// Under touch the landing does the toggling and the exit starts nothing. The frame of 0.5 s is
// five times the hide delay, so a countdown started by mistake would show up as a hidden panel.
TEST_F(NationComponentTest, WithTouchATapTogglesTheTooltipAndTheCountdownNeverRuns)
{
    Session();
    TooltipPanel* panel = Panel();
    NationComponent* widget = Widget("Widget", "Treasury");

    Enter(widget);
    ASSERT_TRUE(ShownFor(panel, widget)) << "a touch enter toggles it on";
    Exit(widget);
    Frame(0.5);
    EXPECT_TRUE(ShownFor(panel, widget)) << "exit does nothing and no countdown runs";
    // The finger has already left, which ended the earlier tap, so this click counts as a tap of
    // its own and toggles.
    Click(widget);
    EXPECT_FALSE(panel->IsShown()) << "a tap toggles it off";
    Click(widget);
    EXPECT_TRUE(ShownFor(panel, widget));
}

// A tap on a control that hears the whole tap (its landing, then at the lift its click and the finger's
// exit) is one toggle: the first shows the tooltip, the next takes it down.
TEST_F(NationComponentTest, WithTouchATapOnAControlThatHearsItsLandingAndItsClickTogglesOnce)
{
    Session();
    TooltipPanel* panel = Panel();
    NationComponent* widget = Widget("Widget", "Treasury");
    // The calls keep the order of a real tap: landing, click at the lift, then exit. Were the
    // landing and the click both to toggle, one tap would show the tooltip and hide it again at
    // once.
    auto tap = [&]
    {
        Enter(widget);
        Click(widget);
        Exit(widget);
    };
    tap();
    EXPECT_TRUE(ShownFor(panel, widget)) << "the first tap shows it";
    // The pause is longer than the hide delay, so the second tap is known to start from a tooltip
    // that is still shown and not from one that timed out.
    Frame(0.5);
    tap();
    EXPECT_FALSE(panel->IsShown()) << "the second takes it down";
    tap();
    EXPECT_TRUE(ShownFor(panel, widget));
    // The tooltip is shown here after three taps, so the landing alone takes it down. The exit
    // then clears the mark of the landing, which is why the click below is not swallowed as part
    // of the same tap.
    Enter(widget);
    Exit(widget);
    EXPECT_FALSE(panel->IsShown()) << "a finger that lands and slides off without a click toggles too";
    Click(widget);
    EXPECT_TRUE(ShownFor(panel, widget)) << "a click of its own, after the finger left, is a tap";
}

// The same enter with a negative pointer id is sent in both modes. Only the input mode differs, so
// the expected result is simply the value of `mouse`: nothing under touch, a shown tooltip with a
// mouse.
TEST_F(NationComponentTest, TheHoveringMousesEnterIsNoTapUnderTouchAndShowsTheTooltipWithAMouse)
{
    constexpr int32_t kMouse = VantoEngine::UI::PointerInputModuleBase::kMouseLeftPointerId;
    for (const bool mouse : {false, true})
    {
        Session(mouse);
        TooltipPanel* panel = Panel();
        NationComponent* widget = Widget("Widget", "Treasury");
        Enter(widget, kMouse);
        EXPECT_EQ(mouse, ShownFor(panel, widget)) << (mouse ? "mouse input" : "touch input");
        // Each round makes its own session, panel and widget on the same canvas, so the tooltip is
        // taken down before the next round begins.
        widget->HideTooltip();
    }
}

// The panel's anchor decides who owns it: the last component to show takes it over, and hiding or
// disabling any other component must leave the panel alone.
TEST_F(NationComponentTest, AnotherComponentsShowTakesTheAnchorAndTheFormerOwnersHideDoesNothing)
{
    Session(true);
    TooltipPanel* panel = Panel();
    NationComponent* first = Widget("First", "First tip");
    NationComponent* second = Widget("Second", "Second tip");

    first->ShowTooltip();
    second->ShowTooltip();
    ASSERT_TRUE(ShownFor(panel, second));
    first->HideTooltip();
    EXPECT_TRUE(ShownFor(panel, second)) << "the tooltip belongs to the second";
    // Switching the object off sends the component its disable message, the second way besides
    // HideTooltip by which a former owner could wrongly close the panel.
    first->get_gameObject()->SetActive(false);
    EXPECT_TRUE(ShownFor(panel, second)) << "disabling another component leaves it";
    second->SetKeepTooltipOnDisable(true);
    second->get_gameObject()->SetActive(false);
    EXPECT_TRUE(panel->IsShown()) << "kept on disable";
    second->SetKeepTooltipOnDisable(false);
    // The owner is enabled and shows its tooltip again, so that the second disabling starts from
    // an owned, visible panel and differs from the first only in the keep flag.
    second->get_gameObject()->SetActive(true);
    second->ShowTooltip();
    second->get_gameObject()->SetActive(false);
    EXPECT_FALSE(panel->IsShown()) << "disabling the owner hides it";
}

// With the keep flag set, a dying owner does not close the panel. The panel itself has to notice
// that its anchor is gone, and it does so in its own timer step.
TEST_F(NationComponentTest, AKeptTooltipWhoseOwnerIsDestroyedGoesAtThePanelsNextFrameAndThePanelServesTheNext)
{
    Session();
    TooltipPanel* panel = Panel();
    NationComponent* owner = Widget("Owner", "Kept tip");
    owner->SetKeepTooltipOnDisable(true);
    m_Updated.clear(); // the owner is destroyed below
    Enter(owner);
    ASSERT_TRUE(ShownFor(panel, owner));
    VantoEngine::Object::DestroyImmediate(owner->get_gameObject());
    EXPECT_TRUE(panel->IsShown()) << "kept on disable, also on the way out";
    // The panel is not on the fixture's update list, which holds widgets only, so its timer step
    // is called by hand in place of a frame.
    panel->UpdateTooltipTimer();
    EXPECT_FALSE(panel->IsShown());
    EXPECT_EQ(nullptr, panel->GetAnchor());

    NationComponent* next = Widget("Next", "Next tip");
    // A click with no landing before it is a full tap under touch, so it is enough to show the
    // next widget's tooltip.
    Click(next);
    ASSERT_TRUE(ShownFor(panel, next));
    EXPECT_EQ("Next tip", scriptrt::StringToUTF8(panel->GetLastLine()->GetLabel()->get_text()));
    EXPECT_EQ(1, panel->GetLineCount()) << "the pooled line is reused";
}

// The panel starts hidden and without an anchor. Checking both afterwards shows that an enter with
// no text neither opens the panel nor claims it.
TEST_F(NationComponentTest, AnEmptyTooltipIsNeverShownNorAnchored)
{
    Session(true);
    TooltipPanel* panel = Panel();
    NationComponent* widget = Widget("Widget", "");
    Enter(widget);
    EXPECT_FALSE(panel->IsShown());
    EXPECT_EQ(nullptr, panel->GetAnchor());
}

TEST_F(NationComponentTest, AFailingRefreshIsLoggedOnceAndSwallowed)
{
    Session(true);
    TooltipPanel* panel = Panel();
    auto* widget = Widget<FailingFillComponent>("Failing", "");
    // The anchor is set by hand because a refresh acts only for the component that owns the panel.
    // Without this line the refresh would return early and log nothing.
    panel->SetAnchor(widget->get_gameObject());
    // The capture starts after the set-up, so the count below covers the refresh alone.
    LogCapture log;
    widget->RefreshTooltip();
    ASSERT_EQ(1u, log.Count());
    EXPECT_NE(std::string::npos, log.Messages()[0].text.find("could not be refreshed")) << log.Messages()[0].text;
    // The component is the argument of the log format, and its text carries the name of its
    // object.
    EXPECT_NE(std::string::npos, log.Messages()[0].text.find("Failing")) << "names the component";
}

TEST_F(NationComponentTest, TheSessionFontReachesTheUiTextsAndMeshTextsOfTheWholeSubtree)
{
    Game::GameSession* session = Session();
    session->uiFont = Font();
    auto* meshFont = Packages::TextMesh::MeshFontAsset::New(Font(), nullptr, 1.0f);
    session->meshFontAsset = meshFont;
    GameObject* root = Game::Authoring::RectObject("Root", m_Canvas->get_transform());
    VantoEngine::UI::Text* top = Game::Authoring::Label("Top", root->get_transform(), {0, 0, 50, 20}, "a");
    GameObject* group = Game::Authoring::RectObject("Group", root->get_transform());
    VantoEngine::UI::Text* deep = Game::Authoring::Label("Deep", group->get_transform(), {0, 0, 50, 20}, "b");
    // Each mesh text sits on an object that also has a UI text, at two depths of the tree, so a
    // visit to one object has to serve both kinds of text.
    auto* topMesh = top->get_gameObject()->AddComponent<Packages::TextMesh::MeshTextUI>();
    auto* deepMesh = deep->get_gameObject()->AddComponent<Packages::TextMesh::MeshTextUI>();

    NationComponent::ApplySessionFont(root->get_transform(), false);
    EXPECT_EQ(session->uiFont, top->get_font());
    EXPECT_EQ(session->uiFont, deep->get_font());
    EXPECT_EQ(meshFont, topMesh->get_font());
    EXPECT_EQ(meshFont, deepMesh->get_font()) << "every object of the subtree";

    session->uiFont = Font();
    // The font is cleared so that the mesh font found below can only come from the second call.
    topMesh->set_font(nullptr);
    NationComponent::ApplySessionFont(root->get_transform(), true);
    EXPECT_NE(session->uiFont, top->get_font()) << "mesh texts only";
    EXPECT_EQ(meshFont, topMesh->get_font());
    VantoEngine::Object::DestroyImmediate(meshFont); // an asset of the test
}

// A font-aware panel does the same for its subtree when it wakes, with no nation-bound piece in it.
TEST_F(NationComponentTest, AFontAwarePanelGivesItsWholeSubtreeTheSessionsFontWhenItWakes)
{
    Game::GameSession* session = Session();
    session->uiFont = Font(true);
    GameObject* panel = Game::Authoring::RectObject("Panel", m_Canvas->get_transform());
    // The panel is inactive while the tree is built and the component is added, so its wake is put
    // off until SetActive(true). That lets the test look at the label before and after.
    panel->SetActive(false);
    VantoEngine::UI::Text* top = Game::Authoring::Label("Top", panel->get_transform(), {0, 0, 50, 20}, "a");
    GameObject* row = Game::Authoring::RectObject("Row", panel->get_transform());
    VantoEngine::UI::Text* deep = Game::Authoring::Label("Deep", row->get_transform(), {0, 0, 50, 20}, "b");
    panel->AddComponent<Game::FontAwarePanel>();
    EXPECT_NE(session->uiFont, deep->get_font());
    panel->SetActive(true);
    EXPECT_EQ(session->uiFont, top->get_font());
    EXPECT_EQ(session->uiFont, deep->get_font());
}

// A label drawn in a bitmap font keeps it (and its material); labels in a dynamic font or none take the
// session's.
TEST_F(NationComponentTest, ALabelInABitmapFontKeepsItsFontWhereTheOthersTakeTheSessions)
{
    Game::GameSession* session = Session();
    session->uiFont = Font(true);
    // Guards the set-up: the cases below depend on the flag that Font(true) writes really making
    // the font dynamic.
    ASSERT_TRUE(session->uiFont->get_dynamic());
    GameObject* root = Game::Authoring::RectObject("Root", m_Canvas->get_transform());
    // One case for each kind of font a label can start with. Labels are pushed in the same order,
    // so index i means the same case in both, and labels[0] is the bitmap one.
    const struct
    {
        const char* name;
        VantoEngine::Font* font;
        bool kept;
    } cases[] = {{"Bitmap", Font(false), true}, {"Dynamic", Font(true), false}, {"None", nullptr, false}};
    std::vector<VantoEngine::UI::Text*> labels;
    for (const auto& c : cases)
    {
        VantoEngine::UI::Text* label = Game::Authoring::Label(c.name, root->get_transform(), {0, 0, 50, 20}, "7");
        label->set_font(c.font);
        labels.push_back(label);
    }
    // Read before the fonts are applied, so that the last check compares the label's material with
    // the one it had at the start.
    VantoEngine::Material* own = labels[0]->get_material();

    NationComponent::ApplySessionFont(root->get_transform(), false);
    for (size_t i = 0; i < labels.size(); ++i)
    {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(cases[i].kept ? cases[i].font : session->uiFont, labels[i]->get_font());
    }
    EXPECT_EQ(own, labels[0]->get_material()) << "the bitmap font's material too";
}

TEST_F(NationComponentTest, StartingUpTwiceLeavesOneFilterAndOneWindowEntry)
{
    Session();
    auto* window = Game::Authoring::WindowRoot<Game::GameWindowBase>("Window", m_Canvas->get_transform());
    GameObject* row = Game::Authoring::RectObject("Row", window->get_transform());
    auto* component = row->AddComponent<NationComponent>();
    // Adding the component under an active window has already run its start-up through Awake, so
    // this explicit call is the second run. A start-up that did not check for earlier work would
    // leave two items and two filters.
    component->SetUp();
    EXPECT_EQ(1, window->items->Count());
    EXPECT_EQ(1, row->GetComponents<Game::MapModeFilter>()->Length());
    EXPECT_EQ(row->GetComponent<Game::MapModeFilter>(), component->GetMapModeFilter());

    component->DetachFromWindow();
    EXPECT_EQ(0, window->items->Count());
    component->DetachFromWindow();
    EXPECT_EQ(0, window->items->Count()) << "detaching an unlisted component changes nothing";
}

// The focused nation is reached from the session's camera through its selected view and that
// view's province to the owner. A gap in this chain falls back to the player's nation, as the two
// steps with no camera and with no owner show.
TEST_F(NationComponentTest, AComponentShowsThePlayersNationOrTheNationFocusedOnTheMap)
{
    Game::GameSession* session = Session();
    Game::Nation* own = Nation("Own");
    session->SetPlayerNation(own);
    NationComponent* widget = Widget("Widget", "");
    EXPECT_EQ(own, widget->GetNation());
    widget->usePlayerNation = false;
    EXPECT_EQ(own, widget->GetNation()) << "no nation focused on the map";

    // A camera whose selected view's province another nation owns: that nation, for this widget only.
    Game::Nation* focused = Nation("Focused");
    GameObject* viewObject = Keep(GameObject::New(scriptrt::StringNew("View")));
    // View and camera stay inactive, so neither wakes; the test needs them only as holders of the
    // province and of the selection.
    viewObject->SetActive(false);
    auto* view = viewObject->AddComponent<Game::ProvinceView>();
    view->SetProvince(Game::Province::New());
    view->GetProvince()->SetOwner(focused);
    GameObject* cameraObject = Keep(GameObject::New(scriptrt::StringNew("Camera")));
    cameraObject->SetActive(false);
    auto* camera = cameraObject->AddComponent<Game::MapCameraController>();
    camera->selectedView = view;
    session->SetMapCamera(camera);
    EXPECT_EQ(focused, widget->GetNation());
    // This widget keeps usePlayerNation at its default of true, so the focused province has no say
    // in what it shows.
    EXPECT_EQ(own, Widget("Own", "")->GetNation()) << "a component showing the player's nation";
    view->GetProvince()->SetOwner(nullptr);
    EXPECT_EQ(own, widget->GetNation()) << "an ownerless province focuses nobody";
    // The session lets go of the camera before the teardown begins.
    session->SetMapCamera(nullptr);
}

// A text with n separators gives n + 1 pieces: two separators in a row make three pieces with an
// empty one in the middle, and the empty text makes a single empty piece, not an empty array.
TEST_F(NationComponentTest, SplitLinesKeepsEmptyPiecesAtEitherEnd)
{
    struct Case
    {
        const char* text;
        std::vector<std::string> lines;
    };
    for (const Case& c : std::vector<Case>{
             {"a\nb", {"a", "b"}}, {"\na", {"", "a"}}, {"a\n", {"a", ""}}, {"a\n\nb", {"a", "", "b"}}, {"", {""}}})
    {
        scriptrt::TypedArray<scriptrt::String*>* lines = NationComponent::SplitLines(scriptrt::StringNew(c.text));
        std::vector<std::string> got;
        for (size_t i = 0; i < lines->Length(); ++i)
            got.push_back(scriptrt::StringToUTF8((*lines)[i]));
        EXPECT_EQ(c.lines, got) << c.text;
    }
}
} // namespace nationcomponenttests
