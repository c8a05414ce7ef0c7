// The item tree window over the sample: its pages, tabs, zoom and glide, focusing by key, the map
// camera while it is up, and the road from the category menu to a started item.

#include <gtest/gtest.h>

#include <SDL2/SDL_keycode.h>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/Rules/Ranking/WorldCycleManager.h"
#include "Game/UI/Foundation/DrawOrder.h"
#include "Game/UI/Hud/CategoryMenu.h"
#include "Game/UI/Hud/CategoryWindow.h"
#include "Game/UI/Hud/TimeControlBar.h"
#include "Game/UI/Items/ItemEntryView.h"
#include "Game/UI/Items/ItemJobSlots.h"
#include "Game/UI/Items/ItemListView.h"
#include "Game/UI/Items/ItemTreeCategoryTab.h"
#include "Game/UI/Items/ItemTreeNodeButton.h"
#include "Game/UI/Items/ItemTreeTestSupport.h"
#include "Game/UI/Items/ItemWidgetBuilders.h"
#include "Game/UI/Items/PointerOverFlag.h"
#include "Game/UI/Map/MapModeWindow.h"
#include "Game/UI/Nation/NationRecordWindow.h"
#include "Game/UI/Nation/StageCard.h"
#include "Game/UI/Popups/PopupWindow.h"
#include "ScriptingAPI/Core/Behaviour.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "UILibrary/Controls/Dropdown.h"
#include "UILibrary/Controls/ScrollRect.h"
#include "UILibrary/Controls/Scrollbar.h"
#include "UILibrary/Controls/Selectable.h"
#include "UILibrary/Controls/Toggle.h"

namespace itemtreewindowtests
{
using itemtreetestsupport::ItemTreeSampleTest;

// The category pages' own behaviour: the catalogue without its overview page.
class ItemTreeWindowTest : public ItemTreeSampleTest
{
protected:
    // The fixture's constructor runs before SetUp, so the choice is in place when a test calls
    // StartSample, and it outlasts a TearDown and SetUp made by hand inside a test.
    ItemTreeWindowTest() { m_Overview = false; }
    // The index is the page's place in the window's layouts, and the tab is reached through its
    // page, so two pages of one tree id still give two different tabs. The index is not checked: a
    // test asserts the count or relies on the sample's two pages.
    Game::ItemTreeCategoryTab* TabOf(int32_t index) const { return (*Tree()->layouts)[index]->GetTab(); }
    // Asks for activity in the hierarchy, so a page whose own object is active still counts as not
    // shown while a parent of it is off.
    bool PageShown(int32_t index) const { return (*Tree()->layouts)[index]->get_gameObject()->get_activeInHierarchy(); }
    // Worked out anew at each call, so it follows the viewport when the layout or the screen size
    // changes.
    VantoEngine::Vector2 ViewCentre() const
    {
        return Game::Testing::ScreenDriver::ScreenCentre(Tree()->viewport->get_gameObject());
    }
};

TEST_F(ItemTreeWindowTest, WithoutAnOverviewTheFirstTreesTabIsSelectedAndItsPageShown)
{
    StartSample();
    ShowTree();
    // An assertion that ends the test, since the lines below index the first two pages.
    ASSERT_EQ(2, Tree()->layouts->Count()) << "one page per sample tree";
    EXPECT_EQ((*Tree()->layouts)[0], Tree()->GetCurrentLayout());
    EXPECT_EQ("economy", screentestsupport::Utf8(Tree()->GetCurrentLayout()->GetTreeId()));
    EXPECT_TRUE(PageShown(0));
    EXPECT_FALSE(PageShown(1));
    EXPECT_EQ(TabOf(0), Tree()->GetTab(scriptrt::StringNew("economy")));
    EXPECT_EQ("Economy", screentestsupport::Utf8(Tree()->titleText->get_text()));
}

TEST_F(ItemTreeWindowTest, WithoutAnOverviewAStageCardOnAPageIsWiredTappedAndFollowsTheJobs)
{
    // The callback edits the scenario's page prefabs, and the window's pages are made from them:
    // the card added here is found again below on the window's own second page.
    StartSample(
        [this](Game::ScenarioItemData&)
        {
            // Beside the state page's census node, in the view.
            auto* page = (*Session()->GetCurrentScenario()->itemPagePrefabs)[1]->GetComponent<Game::ItemTreeLayout>();
            auto* census =
                page->TryGetNode(scriptrt::StringNew("census"))->nodeWidget->GetComponent<VantoEngine::RectTransform>();
            Game::StageCard* card = Game::Authoring::BuildStageCard("Stage1", page->get_transform(),
                                                                    {0.0f, 0.0f, 200.0f, 200.0f}, nullptr, 1);
            auto* at = card->GetComponent<VantoEngine::RectTransform>();
            // An anchored position is measured from the anchors to the pivot, so the node's
            // position means the same place for the card once both are copied. The node's width
            // plus 20 then moves the card to its right.
            at->set_anchorMin(census->get_anchorMin());
            at->set_anchorMax(census->get_anchorMax());
            at->set_pivot(census->get_pivot());
            at->set_anchoredPosition(census->get_anchoredPosition() +
                                     VantoEngine::Vector2{census->get_sizeDelta().x + 20.0f, 0.0f});
        });
    ShowTree();
    EXPECT_EQ(nullptr, Tree()->GetOverviewTab());
    EXPECT_EQ(nullptr, Game::Testing::ScreenDriver::Find(PathIn("Tabs/overview").c_str()));
    // The true includes inactive objects: the second page is still hidden behind the first tab,
    // and a search of active ones would miss the card.
    Game::StageCard* card = (*Tree()->layouts)[1]->GetComponentInChildren<Game::StageCard>(true);
    ASSERT_NE(nullptr, card);
    card->SetStage(Session()->GetWorldCycle()->FindEntryById(1));
    card->Refresh();
    // The starting mode is pinned down, so that the change to in progress at the end can be put
    // down to the order.
    ASSERT_EQ(Game::StageCard::kAvailable, card->GetMode());
    // The card's page is hidden until its tab is chosen, so the tab has to be tapped before the
    // card can be.
    m_Driver->Tap(TabOf(1)->get_gameObject());
    m_Driver->Frames(2);
    m_Driver->Tap(card->get_gameObject());
    ASSERT_TRUE(m_Driver->RunUntil([&] { return Tree()->stagePanel->get_gameObject()->get_activeSelf(); }, 5,
                                   "the stage panel"));
    // The panel must hold the very stage of the tapped card, which shows that the card's selection
    // handler reached this window even though no overview page was built.
    EXPECT_EQ(card->GetStage(), Tree()->stagePanel->GetStage());
    m_Driver->Tap("MainCanvas(Clone)/PopupWindow/Root/Panel/Options/First");
    ASSERT_TRUE(m_Driver->RunUntil([&] { return card->GetMode() == Game::StageCard::kInProgress; }, 5,
                                   "the card following its level order"));
}

// The tree covers the map, not the HUD: its panel keeps clear of the category tabs and the time bar along
// the top and of the map-mode strip along the bottom, which stay whole and readable beside it.
TEST_F(ItemTreeWindowTest, TheShownTreesPanelLeavesTheHudsTopBarAndMapModeStripUncovered)
{
    using Game::Testing::ScreenDriver;
    StartSample();
    ShowTree();
    const VantoEngine::Rect panel = ScreenDriver::ScreenRect(ScreenDriver::Find(kWindowPath));
    // Counts what the loop really compared; the check after it keeps the test from passing because
    // nothing was found.
    int controls = 0;
    for (VantoEngine::Component* bar :
         std::initializer_list<VantoEngine::Component*>{m_Hud.categoryMenu, m_Hud.timeBar, m_Hud.mapModeWindow})
    {
        // The false leaves inactive controls out, since a hidden one cannot be covered on the
        // screen.
        scriptrt::TypedArray<VantoEngine::UI::Selectable*>* found =
            bar->GetComponentsInChildren<VantoEngine::UI::Selectable>(false);
        for (size_t i = 0; i < found->Length(); ++i)
        {
            VantoEngine::GameObject* control = (*found)[i]->get_gameObject();
            ++controls;
            EXPECT_FALSE(panel.Overlaps(ScreenDriver::ScreenRect(control)))
                << scriptrt::StringToUTF8(control->get_name()) << " lies under the item tree";
        }
    }
    EXPECT_GE(controls, 10) << "the tabs, the speed toggles and the map-mode buttons were found";
}

// The list's filter field, its filter toggles and its rows lie one under the other, clear of each other,
// on the smallest screen a player meets and on a large one.
TEST_F(ItemTreeWindowTest, TheListsFilterFieldStaysClearOfItsFilterTogglesAndRowsAtEachSize)
{
    using Game::Testing::ScreenDriver;
    StartSample();
    ShowTree();
    for (const auto& [width, height] : {std::pair{800, 600}, std::pair{1920, 1080}})
    {
        const std::string size = std::to_string(width) + "x" + std::to_string(height) + ": ";
        // The order matters: the screen takes its size, a new driver is made for that size, the
        // canvases are scaled to it, and two frames let the layout settle. Rectangles read earlier
        // could still belong to the former size.
        m_Screen.SetScreenSize(width, height);
        m_Driver = std::make_unique<ScreenDriver>([this] { Frame(0.02); }, *m_Input, width, height);
        ScreenDriver::ScaleCanvases();
        m_Driver->Frames(2);
        Game::ItemListView* list = Tree()->listView;
        ASSERT_NE(nullptr, list);
        const VantoEngine::Rect field = ScreenDriver::ScreenRect(list->filterDropdown->get_gameObject());
        VantoEngine::Transform* bar = Tree()->filterToggleBar;
        int32_t toggles = 0;
        for (int32_t i = 0; i < bar->get_childCount(); ++i)
        {
            VantoEngine::GameObject* toggle = bar->GetChild(i)->get_gameObject();
            // Hidden toggles are neither measured nor counted, so the check after the loop speaks
            // of toggles the player sees.
            if (!toggle->get_activeInHierarchy())
                continue;
            ++toggles;
            const VantoEngine::Rect shown = ScreenDriver::ScreenRect(toggle);
            // Screen y grows upward, so lying below means the toggle's top edge is under the
            // field's bottom edge: with a field from 500 to 530, a toggle ending at 490 passes and
            // one ending at 505 fails.
            EXPECT_LT(shown.get_yMax(), field.get_y())
                << size << scriptrt::StringToUTF8(toggle->get_name()) << " lies under the filter field";
            EXPECT_GT(shown.get_y(), ScreenDriver::ScreenRect(list->rowParent->get_gameObject()).get_yMax())
                << size << scriptrt::StringToUTF8(toggle->get_name()) << " lies over the rows";
        }
        EXPECT_GE(toggles, 2) << size << "the sample's filters";
    }
}

// Checks both sides of the switch: the tapped tab's page becomes the current layout and active,
// and the page shown before goes inactive.
TEST_F(ItemTreeWindowTest, TappingTheSecondTabShowsItsPageAndHidesTheFirst)
{
    StartSample();
    ShowTree();
    m_Driver->Tap(TabOf(1)->get_gameObject());
    EXPECT_EQ((*Tree()->layouts)[1], Tree()->GetCurrentLayout());
    EXPECT_FALSE(PageShown(0));
    EXPECT_TRUE(PageShown(1));
}

TEST_F(ItemTreeWindowTest, TwoPagesOfOneTreeIdBothGetTabsAndAKeyOfTheSecondSelectsTheFirstTabOfTheId)
{
    // A first page of the economy tree without nodes comes before the sample's own.
    StartSample(
        [this](Game::ScenarioItemData&)
        {
            scriptrt::List<VantoEngine::GameObject*>* pages = Session()->GetCurrentScenario()->itemPagePrefabs;
            VantoEngine::GameObject* full = (*pages)[0];
            // The copy keeps the tree id of the page it is made from, and clearing its children
            // takes the nodes away, which leaves two pages that differ in content but share an id.
            auto* empty = VantoEngine::Object::Instantiate<Game::ItemTreeLayout>(
                full->GetComponent<Game::ItemTreeLayout>(), full->get_transform()->get_parent());
            empty->ClearChildren();
            VantoEngine::GameObject* second = (*pages)[1];
            // The list is refilled to set the order, empty page first. Both sample pages were read
            // into locals beforehand, as clearing the list drops its references to them.
            pages->Clear();
            for (VantoEngine::GameObject* page : {empty->get_gameObject(), full, second})
                pages->Add(page);
        });
    ASSERT_EQ(3, Tree()->layouts->Count());
    // The item sits on the full economy page, at index 1, while the lookup of the tab goes by tree
    // id and so ends at index 0.
    Tree()->FocusOnKey(scriptrt::StringNew("railways"));
    ASSERT_TRUE(m_Driver->RunUntil([&] { return Tree()->IsShown(); }, 5, "the tree shown on the key"));
    m_Driver->Frames(3);
    EXPECT_EQ(TabOf(0), Tree()->GetTab(scriptrt::StringNew("economy"))) << "the first tab of the id is kept";
    EXPECT_TRUE(TabOf(0)->toggle->get_isOn());
    // The later tab of the same id must stay off, even though its page is the one that carries the
    // node.
    EXPECT_FALSE(TabOf(1)->toggle->get_isOn());
}

// The tree is not shown beforehand: asking for the key has to open the window, choose the tab and
// scroll, all from the one call.
TEST_F(ItemTreeWindowTest, FocusingAKeyOfTheSecondTreeSelectsItsTabAndScrollsTheNodeIntoTheView)
{
    StartSample();
    Tree()->FocusOnKey(scriptrt::StringNew("census"));
    ASSERT_TRUE(m_Driver->RunUntil([&] { return Tree()->IsShown(); }, 5, "the tree shown on the key"));
    // Selecting and scrolling run in routines spread over frames, so the position is read after a
    // few more have passed.
    m_Driver->Frames(4);
    EXPECT_EQ((*Tree()->layouts)[1], Tree()->GetCurrentLayout());
    EXPECT_TRUE(PageShown(1));
    auto* census = (*Tree()->layouts)[1]->TryGetNode(scriptrt::StringNew("census"))->nodeWidget;
    // Centred as far as the content's limits let the view go: the scroll view springs back from past them
    // (the sample's trees fit the view, so there the view stays at its limits).
    const VantoEngine::Vector2 at = Game::Testing::ScreenDriver::ScreenCentre(census->get_gameObject());
    const VantoEngine::Vector2 view = ViewCentre();
    // Axis 0 pairs x with the horizontal position and axis 1 pairs y with the vertical one,
    // matching the index passed to get_Item below.
    const float positions[] = {Tree()->scrollView->get_horizontalNormalizedPosition(),
                               Tree()->scrollView->get_verticalNormalizedPosition()};
    for (int axis = 0; axis < 2; ++axis)
    {
        const float position = positions[axis];
        // Normalized positions run from 0 at one end to 1 at the other. A position of 0.9995
        // counts as the limit and excuses a node off centre; at 0.5 the node must be within 1
        // point of the view's centre.
        const bool atLimit = std::fabs(position) < 1e-3f || std::fabs(position - 1.0f) < 1e-3f;
        EXPECT_TRUE(std::fabs(view.get_Item(axis) - at.get_Item(axis)) <= 1.0f || atLimit)
            << "axis " << axis << ": the node at " << at.get_Item(axis) << ", the view's centre at "
            << view.get_Item(axis) << ", the view at " << position;
    }
    // Needed beside the check per axis, which a view resting at its limits passes wherever the
    // node is.
    EXPECT_TRUE(Game::Testing::ScreenDriver::ScreenRect(Tree()->viewport->get_gameObject()).Contains(at))
        << "the node inside the view";
}

// The frames in between give a routine started by the call time to act; checking at once could
// miss a window that opens a little later.
TEST_F(ItemTreeWindowTest, AKeyNoTreeHoldsOpensNothing)
{
    StartSample();
    Tree()->FocusOnKey(scriptrt::StringNew("no such item"));
    m_Driver->Frames(4);
    EXPECT_FALSE(Tree()->IsShown());
}

TEST_F(ItemTreeWindowTest, TheWheelZoomsBetweenTheFloorAndOneOnlyWhileThePointerIsOverTheView)
{
    StartSample();
    ShowTree();
    Game::PointerOverFlag* flag = Tree()->pointerFlag;
    // The pointer rests over the view after a press and release there.
    m_Driver->PressAt(ViewCentre());
    m_Driver->ReleaseAt(ViewCentre());
    m_Driver->Frame();
    // The flag is cleared by hand while the pointer stays where it is, so the flag alone makes the
    // difference between this wheel turn and the later ones.
    flag->Set(false);
    m_Driver->Wheel(-3.0f);
    m_Driver->Frames(10);
    EXPECT_FLOAT_EQ(1.0f, Tree()->GetContentScale()) << "no zoom while the flag is clear";
    flag->Set(true);
    // The content already stands at the maximum scale of 1, so turning the wheel the other way
    // must change nothing, even with the flag set.
    m_Driver->Wheel(3.0f);
    m_Driver->Frames(10);
    EXPECT_FLOAT_EQ(1.0f, Tree()->GetContentScale()) << "zooming in at 1 stays at 1";
    // Far more turns than the way from 1 to 0.5 needs, so that a missing floor would show as a
    // scale below 0.5.
    for (int i = 0; i < 20; ++i)
    {
        m_Driver->Wheel(-5.0f);
        m_Driver->Frames(3);
    }
    // The content eases toward its target scale over several frames; these let it arrive before
    // the exact comparison.
    m_Driver->Frames(30);
    EXPECT_FLOAT_EQ(0.5f, Tree()->GetContentScale()) << "zooming out stops at the floor";
}

TEST_F(ItemTreeWindowTest, TheMouseHoveringOverTheViewTakesTheWheelAndScrollsTheViewOffItNothing)
{
    StartSample();
    ShowTree();
    // Taller than the view: the wheel scrolls it (zooming in at 1 leaves the scale alone).
    Tree()->content->set_sizeDelta({Tree()->content->get_sizeDelta().x, 4000.0f});
    // Here the flag is set by the hover itself, through the pointer events, where the zoom tests
    // around this one set it by hand.
    m_Driver->HoverAt(ViewCentre());
    m_Driver->Frame();
    EXPECT_TRUE(Tree()->pointerFlag->Get()) << "the hovering mouse is over the view";
    // Read before the wheel turns, as the scroll is judged by the difference. One turn has two
    // effects, the scroll rect moving the content and the window scaling it.
    const float top = Tree()->content->get_anchoredPosition().y;
    m_Driver->Wheel(-1.0f);
    m_Driver->Frame();
    EXPECT_NE(top, Tree()->content->get_anchoredPosition().y) << "the view's scroll rect took the wheel";
    EXPECT_LT(Tree()->GetContentScale(), 1.0f) << "and the tree zooms out";
    // The scale reached so far is the reference: neither leaving the view nor the turn of the
    // wheel made outside it may alter it.
    const float scale = Tree()->GetContentScale();
    m_Driver->HoverAt(Game::Testing::ScreenDriver::ScreenCentre(Tree()->titleText->get_gameObject()));
    m_Driver->Frame();
    EXPECT_FALSE(Tree()->pointerFlag->Get()) << "left the view";
    m_Driver->Wheel(-3.0f);
    m_Driver->Frames(5);
    EXPECT_FLOAT_EQ(scale, Tree()->GetContentScale()) << "no zoom with the pointer off the view";
}

// The fingers move inward because the scale starts at its maximum of 1, where spreading them would
// be clamped and show nothing.
TEST_F(ItemTreeWindowTest, TwoFingersZoomByHalfTheirDistancesChangeAndStopTheViewScrolling)
{
    StartSample();
    ShowTree();
    Tree()->pointerFlag->Set(true);
    const VantoEngine::Vector2 c = ViewCentre();
    m_Driver->FingerDown(0, {c.x - 100.0f, c.y});
    m_Driver->FingerDown(1, {c.x + 100.0f, c.y});
    // This frame sees both fingers at their first places, 200 apart, which gives the next frame a
    // distance to compare its 196 with.
    m_Driver->Frame();
    // Each finger 2 points inward: the distance falls by 4, the zoom input is -2.
    m_Driver->FingerMove(0, {c.x - 98.0f, c.y});
    m_Driver->FingerMove(1, {c.x + 98.0f, c.y});
    m_Driver->Frame();
    EXPECT_FALSE(Tree()->scrollView->get_enabled()) << "no scrolling under two fingers";
    // The change is the scale times frame seconds, input and zoom speed. With the default speed of
    // 5, an input of -2 gives -10 per second, so a frame of 0.02 seconds would bring the target
    // from 1 to 0.8.
    const float expected = 1.0f + 1.0f * (static_cast<float>(kFrameSeconds) * -2.0f * Tree()->zoomSpeed);
    // The target is compared and not the content's own scale, which follows it over later frames.
    EXPECT_NEAR(expected, Tree()->targetScale.x, 1e-3f);
    m_Driver->FingerUp(0, {c.x - 98.0f, c.y});
    m_Driver->FingerUp(1, {c.x + 98.0f, c.y});
    m_Driver->Frames(2);
    // The scroll view was switched off for the pinch and has to be given back once the fingers are
    // up, or the page could no longer be dragged.
    EXPECT_TRUE(Tree()->scrollView->get_enabled());
}

TEST_F(ItemTreeWindowTest, APressDuringAGlideStopsIt)
{
    StartSample();
    ShowTree();
    // A page wider than the view (its scroll bar shown), zoomed out, then in at the view's centre with the
    // view at its left end: the view glides toward where it zoomed.
    Tree()->content->set_sizeDelta({4000.0f, 400.0f});
    // Pressing and releasing leaves the pointer at the view's centre, the point the later wheel
    // turn zooms at; the frames let the scroll bar react to the new width.
    m_Driver->PressAt(ViewCentre());
    m_Driver->ReleaseAt(ViewCentre());
    m_Driver->Frames(3);
    ASSERT_TRUE(Tree()->scrollView->get_horizontalBar()->get_gameObject()->get_activeInHierarchy());
    // A touch's release is the pointer leaving: the flag is set as a hovering mouse would keep it.
    Tree()->pointerFlag->Set(true);
    Tree()->content->set_localScale({0.5f, 0.5f, 0.5f});
    // Content and target are set to the same scale; with the target left at 1, the window would
    // ease the content back by itself before the wheel turns.
    Tree()->targetScale = {0.5f, 0.5f, 0.5f};
    // Starting at the left end, 0, with the zoom at the centre leaves room to glide, and movement
    // shows as a position above 0.
    Tree()->scrollView->set_horizontalNormalizedPosition(0.0f);
    m_Driver->Wheel(1.0f);
    ASSERT_TRUE(m_Driver->RunUntil([&] { return Tree()->IsGliding(); }, 20, "the glide"));
    m_Driver->Frame();
    // Kept as the place where the press should stop the view. The glide must still be running
    // here, or the press would have nothing to end.
    const float at = Tree()->scrollView->get_horizontalNormalizedPosition();
    EXPECT_GT(at, 0.0f) << "gliding toward the zoom's point";
    EXPECT_TRUE(Tree()->IsGliding());
    m_Driver->PressAt(ViewCentre());
    m_Driver->Frame();
    EXPECT_FALSE(Tree()->IsGliding());
    // The small tolerance allows for what the view still moves in the frame of the press itself.
    EXPECT_NEAR(at, Tree()->scrollView->get_horizontalNormalizedPosition(), 0.02f) << "stopped where it was";
    // Lets the press go, so the test does not end with the pointer held down.
    m_Driver->ReleaseAt(ViewCentre());
    m_Driver->Frame();
}

TEST_F(ItemTreeWindowTest, TheMapCameraIsOffWhileTheTreeIsShownAndOnAfterItClosesOrIsDestroyed)
{
    // Two rounds for two ways out: the first closes the window by its button, the second destroys
    // it while shown, when no closing tap can give the camera back.
    for (const bool destroyed : {false, true})
    {
        StartSample();
        // The map's camera rig as the map builder makes it: the controller and its camera.
        VantoEngine::GameObject* rig = Keep(VantoEngine::GameObject::New(scriptrt::StringNew("MapCamera")));
        // The rig is switched off before its components are added, so they do not start up; their
        // enabled flags can still be read and set on an inactive object.
        rig->SetActive(false);
        auto* camera = rig->AddComponent<Game::MapCameraController>();
        camera->camera = rig->AddComponent<VantoEngine::Camera>();
        // The window is given no camera directly; it reaches this one through the session, so the
        // camera has to be set before the tree is shown.
        Session()->SetMapCamera(camera);
        ASSERT_TRUE(camera->get_enabled());
        ShowTree();
        EXPECT_FALSE(camera->get_enabled());
        EXPECT_FALSE(camera->GetCamera()->get_enabled());
        // Immediate destruction runs the window's OnDestroy within the call, so the camera can be
        // checked without another frame.
        if (destroyed)
            VantoEngine::Object::DestroyImmediate(Tree()->get_gameObject());
        else
        {
            m_Driver->Tap(PathIn("Close").c_str());
            m_Driver->Frame();
            EXPECT_FALSE(Tree()->IsShown());
        }
        EXPECT_TRUE(camera->get_enabled()) << (destroyed ? "destroyed while shown" : "closed");
        EXPECT_TRUE(camera->GetCamera()->get_enabled()) << (destroyed ? "destroyed while shown" : "closed");
        // Each round needs a fresh fixture, the second having destroyed the window. Ending on
        // SetUp also leaves a whole fixture for the TearDown that the framework runs after the
        // test.
        TearDown();
        SetUp();
    }
}

TEST_F(ItemTreeWindowTest, TheCategoryMenusItemsPageOpensTheTreeWhereATappedNodeStartsItsItemOnce)
{
    StartSample();
    auto* money = Game::IntValueModule::Of(Player()->GetStateSet()->GetTreasury());
    auto* points = Game::IntValueModule::Of(Player()->GetPrimaryModule());
    // Both balances are filled before the item is started, so a lack of money or points cannot be
    // what stops it.
    money->SetValue(500);
    points->SetValue(50);
    m_Driver->Tap("HudCanvas/CategoryMenu/Tabs/category.nation");
    m_Driver->Tap("HudCanvas/CategoryWindow(Clone)/Root/Panel/Items/Item7");
    ASSERT_TRUE(m_Driver->RunUntil([&] { return Tree()->IsShown(); }, 5, "the item tree"));
    m_Driver->Frames(2);
    m_Driver->Tap(PathIn("View/Content/economy(Clone)/roads").c_str());
    ASSERT_TRUE(m_Driver->RunUntil([&] { return Tree()->entryPanel->get_gameObject()->get_activeSelf(); }, 3,
                                   "the node's entry"));
    Game::NationItemEntry* roads = Entry("roads");
    EXPECT_EQ(roads, Tree()->entryPanel->GetEntry());
    // Counted before the start, as the test looks for exactly one more: a tap handled twice would
    // add two.
    const size_t orders = Items()->orders.size();
    // Tapping the panel only raises the question; the order is made when the popup's first option
    // is tapped.
    m_Driver->Tap(Tree()->entryPanel->get_gameObject());
    Game::PopupWindow* popup = m_Hud.panels->GetPopupWindow();
    ASSERT_TRUE(m_Driver->RunUntil([&] { return popup->IsShown(); }, 3, "the start question"));
    m_Driver->Tap("MainCanvas(Clone)/PopupWindow/Root/Panel/Options/First");
    m_Driver->Frame();
    EXPECT_EQ(orders + 1, Items()->orders.size()) << "started once";
    EXPECT_EQ(1, roads->GetDisplayType());
    // The node is checked apart from its entry, since the entry's state can change without the
    // page's widget being refreshed.
    auto* node = (*Tree()->layouts)[0]->TryGetNode(scriptrt::StringNew("roads"))->nodeWidget;
    EXPECT_EQ(1, node->GetDisplayType()) << "the node follows its entry";
    m_Driver->Frames(2);
    // Ends the test when the bar has no slot, before the first one is read.
    ASSERT_GE(Tree()->jobSlotBar->GetSlotWidgetCount(), 1);
    EXPECT_EQ(roads->GetOperation(), Tree()->jobSlotBar->GetSlot(0)->GetJob()) << "the job in the first slot";
}

// The items page hands over to the tree: the category window it sits in closes, so no part of it stands
// beside the tree, and its tab opens it again once the tree is closed.
TEST_F(ItemTreeWindowTest, TheItemsPageClosesItsCategoryWindowAsTheTreeOpensAndItsTabOpensItAgainAfter)
{
    StartSample();
    // The same window object serves through the whole test, so one pointer can tell of its closing
    // and its return.
    Game::CategoryWindow* window = m_Hud.categoryMenu->GetWindow();
    m_Driver->Tap("HudCanvas/CategoryMenu/Tabs/category.nation");
    ASSERT_TRUE(m_Driver->RunUntil([&] { return window->IsShown(); }, 5, "the category window"));
    m_Driver->Tap("HudCanvas/CategoryWindow(Clone)/Root/Panel/Items/Item7");
    ASSERT_TRUE(m_Driver->RunUntil([&] { return Tree()->IsShown(); }, 5, "the item tree"));
    EXPECT_FALSE(window->IsShown());
    // The root object is checked beside the shown state, as a window could report itself hidden
    // while its panel is still active.
    EXPECT_FALSE(Game::Testing::ScreenDriver::Find("HudCanvas/CategoryWindow(Clone)/Root")->get_activeInHierarchy())
        << "nothing of the category window is drawn";
    m_Driver->Tap(PathIn("Close").c_str());
    ASSERT_TRUE(m_Driver->RunUntil([&] { return !Tree()->IsShown(); }, 5, "the tree closed"));
    m_Driver->Frames(30);
    m_Driver->Tap("HudCanvas/CategoryMenu/Tabs/category.nation");
    ASSERT_TRUE(m_Driver->RunUntil([&] { return window->IsShown(); }, 5, "the category window again"));
    // If the window came back on the items page, that page's button would open the tree again as
    // soon as it was enabled.
    EXPECT_FALSE(Tree()->IsShown()) << "its first item is up, not the items page";
}

// The HUD's tabs stay live beside the tree, and their window lies under the tree's canvas: a tab tapped
// while the tree stands closes the tree, whether it opens the window or switches the one already open,
// so the player's next tap lands on that window.
TEST_F(ItemTreeWindowTest, AHudTabTappedBesideTheTreeClosesTheTreeSoItsWindowTakesTheNextTap)
{
    StartSample();
    Game::CategoryWindow* window = m_Hud.categoryMenu->GetWindow();
    // The order makes the two cases: the first tab finds the category window closed and opens it,
    // the second finds it open and switches it.
    for (const char* tab : {"category.diplomacy", "category.nation"})
    {
        // The tree is shown anew in each round, since the tab tapped in the round before has
        // closed it.
        ShowTree();
        m_Driver->Tap(("HudCanvas/CategoryMenu/Tabs/" + std::string(tab)).c_str());
        m_Driver->Frames(2);
        EXPECT_TRUE(window->IsShown()) << tab;
        EXPECT_FALSE(Tree()->IsShown()) << tab << " opened its window under the tree";
    }
    // A tap goes to whatever is in front at that point, so the window closing proves that the tree
    // no longer covers it.
    m_Driver->Tap("HudCanvas/CategoryWindow(Clone)/Root/Panel/Close");
    m_Driver->Frame();
    EXPECT_FALSE(window->IsShown()) << "the tap on the window's close went to the window";
}

// What opens over the tree (the record window, the game menu, a message of the clock) is drawn in front
// of it and leaves it standing.
TEST_F(ItemTreeWindowTest, WindowsDrawnOverTheTreeOpenInFrontOfItAndLeaveItStanding)
{
    StartSample();
    struct Case
    {
        const char* name;
        std::function<Game::GameWindowBase*()> open;
    };
    // Each case opens its window in its own way and returns it. The return does not mean it is
    // shown yet, which is why the loop waits for that.
    const Case cases[] = {
        {"the record window",
         [&]
         {
             auto* record = VantoEngine::CheckedCast<Game::NationRecordWindow>(m_Hud.panels->GetNationRecordWindow());
             record->ShowNation(Player());
             return record;
         }},
        {"the game menu",
         [&]
         {
             m_Driver->Key(SDLK_F1);
             return m_Hud.panels->GetGameMenuWindow();
         }},
        {"a message",
         [&]
         {
             Game::PopupWindow::ShowMessage(nullptr, scriptrt::StringNew("Title"), scriptrt::StringNew("Text"), 0, true,
                                            nullptr, nullptr);
             return m_Hud.panels->GetPopupWindow();
         }},
    };
    for (const Case& each : cases)
    {
        ShowTree();
        Game::GameWindowBase* window = each.open();
        ASSERT_NE(nullptr, window) << each.name;
        ASSERT_TRUE(m_Driver->RunUntil([&] { return window->IsShown(); }, 5, each.name));
        EXPECT_TRUE(Tree()->IsShown()) << each.name;
        // The tree comes first as the one expected underneath; both being shown would not tell
        // which is in front.
        EXPECT_TRUE(Game::DrawOrder::IsDrawnUnder(Tree()->get_transform(), window->get_transform())) << each.name;
        // Closed before the next round, so that each window is compared with the tree without the
        // former one still standing over it.
        window->Hide();
        m_Driver->Frames(2);
    }
}
} // namespace itemtreewindowtests
