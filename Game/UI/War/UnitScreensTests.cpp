// The unit screens over the played sample, reached as a player does (the nation tab, its army item, a unit
// row, the detail window's buttons): the order window's figures and colours, a slider drag to its end and a
// confirm that orders once, disbanding; the detail window's rows, capacity and lock; the list's counts and
// modes; the order queue with both cancel rules and the refund question of the request window; the
// detail window's deployment filter over the player's fronts.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "Game/Diplomacy/Blocs/Bloc.h"
#include "Game/Diplomacy/Wars/War.h"
#include "Game/Diplomacy/Wars/WarFront.h"
#include "Game/Diplomacy/Wars/WarManager.h"
#include "Game/Model/Definitions/DefinitionDatabase.h"
#include "Game/Model/Definitions/UnitType.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/World/WorldIndex.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Modules/BudgetModule.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Modules/MainStateModule.h"
#include "Game/Modules/NationItemModule.h"
#include "Game/Modules/NationModuleHost.h"
#include "Game/Rules/Items/ItemRegistry.h"
#include "Game/Rules/Items/NationItemEntry.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/Rules/Notifications/Notification.h"
#include "Game/Rules/Notifications/NotificationManager.h"
#include "Game/Rules/Notifications/NotificationTicker.h"
#include "Game/UI/Authoring/IconSprites.h"
#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Foundation/ScreenTestSupport.h"
#include "Game/UI/Items/ItemRequestWindow.h"
#include "Game/UI/Items/ItemTreeTestSupport.h"
#include "Game/UI/Items/RegistryEntryLabel.h"
#include "Game/UI/Nation/ActionMessageItem.h"
#include "Game/UI/War/DeploymentFilterPanel.h"
#include "Game/UI/War/DeploymentFilterRow.h"
#include "Game/UI/War/UnitComponentRow.h"
#include "Game/UI/War/UnitDetailWindow.h"
#include "Game/UI/War/UnitListPanel.h"
#include "Game/UI/War/UnitOrderQueuePanel.h"
#include "Game/UI/War/UnitOrderRow.h"
#include "Game/UI/War/UnitOrderRowKit.h"
#include "Game/UI/War/UnitOrderWindow.h"
#include "Game/UI/War/UnitRequirementRow.h"
#include "Game/UI/War/UnitRow.h"
#include "Game/UI/War/WarTheme.h"
#include "Packages/WidgetKit/KitLabel.h"
#include "SDL2/SDL_keycode.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Controls/Slider.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace unitscreenstests
{
using Game::NationModuleHost;
using Game::StockOrder;
using Game::UnitType;
using screentestsupport::Utf8;

// The paths are matched against object names in the scene, so renaming or moving one of these
// objects breaks the taps below without any compile error. The ones under CategoryWindow(Clone)
// resolve only while that window exists.
constexpr const char* kNationTab = "HudCanvas/CategoryMenu/Tabs/category.nation";
// The army item is found by its place in the list, so an item inserted before it would send the
// tap to a different page.
constexpr const char* kArmyItem = "HudCanvas/CategoryWindow(Clone)/Root/Panel/Items/Item4";
constexpr const char* kDetailOrder = "MainCanvas(Clone)/UnitDetailWindow/Root/Panel/Order";
constexpr const char* kDetailDisband = "MainCanvas(Clone)/UnitDetailWindow/Root/Panel/Disband";
constexpr const char* kOrderConfirm = "MainCanvas(Clone)/UnitOrderWindow/Root/Panel/Confirm";
constexpr const char* kOrderSlider = "MainCanvas(Clone)/UnitOrderWindow/Root/Panel/Slider";
constexpr const char* kOrderTray = "HudCanvas/UnitOrderTray";

// Fixture that starts the sample and reaches the screens through helpers which look their panels
// up anew at each call, because the category window does not exist until its tab is tapped. Tests
// that need the army page call OpenArmyPage or OpenOrderWindow once; the second already calls the
// first.
class UnitScreensTest : public itemtreetestsupport::ItemTreeSampleTest
{
protected:
    void SetUp() override
    {
        // The base set-up has to run before StartSample, and the session must be running before
        // the definition database can be read from it.
        ItemTreeSampleTest::SetUp();
        StartSample();
        // Tests address unit types by position: 0 is infantry here, 1 armour and 2 air further
        // down. Reordering the database breaks them, which is why the key is checked straight
        // after the lookup.
        infantry = (*Session()->GetDefinitionDatabase()->unitTypes)[0];
        ASSERT_EQ("infantry", Utf8(infantry->key));
        // The test frames update only the behaviours they are given; the player updates every one.
        Updated(OrderWindow());
        Updated(DetailWindow());
    }
    // Adds a behaviour to the list the test frames update. The argument is dereferenced at once,
    // so it must not be null: a panel of the category window can be passed only after that window
    // has appeared.
    void Updated(VantoEngine::Component* behaviour)
    {
        m_Updated.push_back(static_cast<NovaBehaviour*>(behaviour->GetNativePtr()));
    }

    NationModuleHost* Host() const { return Player()->GetModuleHost(); }
    // Both getters fetch the module anew and read its current value, so a test that measures a
    // payment has to store the value in a local before the action and compare afterwards.
    Game::IntValueModule* Money() const { return Game::IntValueModule::Of(Player()->GetStateSet()->GetTreasury()); }
    Game::IntValueModule* Points() const { return Game::IntValueModule::Of(Player()->GetPrimaryModule()); }
    Game::UnitOrderWindow* OrderWindow() const
    {
        return VantoEngine::TryCast<Game::UnitOrderWindow>(m_Hud.panels->GetUnitOrderWindow());
    }
    Game::UnitDetailWindow* DetailWindow() const
    {
        return VantoEngine::TryCast<Game::UnitDetailWindow>(m_Hud.panels->GetUnitDetailWindow());
    }
    Game::ItemRequestWindow* RequestWindow() const
    {
        return VantoEngine::TryCast<Game::ItemRequestWindow>(m_Hud.panels->GetItemRequestWindow());
    }
    // Finds a panel of type T below the category window, or gives null while that window does not
    // exist. That makes it usable inside a polling predicate before the tab has been opened.
    template <class T> static T* InCategoryWindow()
    {
        VantoEngine::GameObject* window = Game::Testing::ScreenDriver::Find("HudCanvas/CategoryWindow(Clone)");
        return window != nullptr ? window->GetComponentInChildren<T>(true) : nullptr;
    }
    Game::UnitListPanel* List() const { return InCategoryWindow<Game::UnitListPanel>(); }
    Game::UnitOrderQueuePanel* Queue() const { return InCategoryWindow<Game::UnitOrderQueuePanel>(); }
    // Null while there is no list yet, so the wait in OpenArmyPage can poll it from the first
    // frame on. Tests that dereference the result directly must have opened the page before.
    Game::UnitRow* RowOf(const UnitType* type) const { return List() != nullptr ? List()->FindRow(type) : nullptr; }

    // The nation tab, then its army item, through the driver's taps; the list's rows counted once.
    void OpenArmyPage()
    {
        m_Driver->Tap(kNationTab);
        // ASSERT macros return from the function they stand in, so these helpers have to return
        // void. The wait stops as soon as the predicate holds and fails with the given text when
        // its limit of 100 is used up.
        ASSERT_TRUE(m_Driver->RunUntil(
            [&]
            {
                VantoEngine::GameObject* item = Game::Testing::ScreenDriver::Find(kArmyItem);
                return item != nullptr && item->get_activeInHierarchy();
            },
            100, "the nation tab's items"));
        m_Driver->Frames(20);
        m_Driver->Tap(kArmyItem);
        // Waits for the infantry row itself and not just for the window, since later steps tap
        // that row and need it to exist and to be active together with its parents.
        ASSERT_TRUE(m_Driver->RunUntil(
            [&]
            {
                Game::UnitRow* row = RowOf(infantry);
                return row != nullptr && row->get_gameObject()->get_activeInHierarchy();
            },
            100, "the army page's unit rows"));
        // Registration has to follow the wait: List() and Queue() are null until the window
        // exists, and Updated would dereference them. The two frames after it let both panels
        // update once registered, before a test reads their rows.
        Updated(List());
        Updated(Queue());
        m_Driver->Frames(2);
    }
    // A tap on the type's row, then on the detail window's order (or disband) button.
    void OpenOrderWindow(bool disband)
    {
        // Opens the army page itself, so a test using this helper must not open it first, or the
        // list and the queue would be registered twice.
        OpenArmyPage();
        m_Driver->Tap(RowOf(infantry)->get_gameObject());
        ASSERT_TRUE(m_Driver->RunUntil([&] { return DetailWindow()->IsShown(); }, 50, "the unit detail window"));
        m_Driver->Frames(2);
        // The same order window serves both buttons; which one is tapped decides whether it opens
        // for ordering or for disbanding.
        m_Driver->Tap(disband ? kDetailDisband : kDetailOrder);
        ASSERT_TRUE(m_Driver->RunUntil([&] { return OrderWindow()->IsShown(); }, 50, "the unit order window"));
        m_Driver->Frames(2);
    }
    // As the playthrough drags it: from the track's centre far past its right end.
    void DragSliderPastItsEnd(VantoEngine::GameObject* slider)
    {
        const VantoEngine::Vector2 from = Game::Testing::ScreenDriver::ScreenRect(slider).get_center();
        m_Driver->PressAt(from);
        // Ten moves of 40 pixels with a frame before each, so the press is seen before the pointer
        // first moves. From a centre at x = 300 the pointer goes 340, 380 and so on to 700, which
        // is also where it is released. A track reaching 400 pixels or more to the right of its
        // centre would not be dragged to its end.
        for (int step = 1; step <= 10; ++step)
        {
            m_Driver->Frames(1);
            m_Driver->MoveTo({from.x + 40.0f * static_cast<float>(step), from.y});
        }
        m_Driver->ReleaseAt({from.x + 400.0f, from.y});
        m_Driver->Frames(2);
    }
    static std::string TextOf(VantoEngine::UI::Text* label) { return Utf8(label->get_text()); }

    // This is the database's own record and not a copy, so the host and the windows see a changed
    // field as well. Tests that alter its lock, price, upkeep, item or build days put the old
    // value back once they are done.
    UnitType* infantry = nullptr;
};

// Covers the window as it opens for ordering, before the slider is touched: no units chosen, but a
// maximum above zero.
TEST_F(UnitScreensTest, QuantityZeroShowsThePlaceholderDaysAndZeroCostsAgainstTheMaximum)
{
    OpenOrderWindow(false);
    Game::UnitOrderWindow* window = OrderWindow();
    // The expected maximum comes from the host and not from the window, so the label is compared
    // with an independent source.
    const int32_t maximum = Host()->GetMaxPayable(infantry);
    ASSERT_GT(maximum, 0) << "the sample's player can order infantry";
    // With no units chosen the window shows a dash in place of a number of days, although the
    // sample's infantry has a build time.
    EXPECT_EQ("-", TextOf(window->buildDaysLabel));
    EXPECT_EQ("0", TextOf(window->moneyLabel));
    EXPECT_EQ("0", TextOf(window->actionPointLabel));
    EXPECT_EQ("0", TextOf(window->poolLabel));
    EXPECT_EQ("0", TextOf(window->loadLabel));
    EXPECT_EQ("0/" + std::to_string(maximum), TextOf(window->quantityLabel));
    EXPECT_TRUE(window->orderGroup->get_activeSelf());
    EXPECT_EQ("Infantry", TextOf(window->nameLabel));
}

// Follows one order from the slider through the payment to the queue, so that the figures shown,
// the amounts paid and the row listed all have to agree on the same quantity.
TEST_F(UnitScreensTest, DraggingToTheEndOrdersExactlyTheMaximumOnceAndTheOrderJoinsTheQueue)
{
    OpenOrderWindow(false);
    Game::UnitOrderWindow* window = OrderWindow();
    // Taken before the drag and the confirm, because the payment lowers what the player can still
    // afford and the host would then give a different maximum.
    const int32_t maximum = Host()->GetMaxPayable(infantry);
    VantoEngine::GameObject* slider = Game::Testing::ScreenDriver::Find(kOrderSlider);
    ASSERT_NE(nullptr, slider);
    DragSliderPastItsEnd(slider);
    // Fatal on purpose: if the drag stopped short of the end, the comparisons with the maximum
    // below would say nothing about the window.
    ASSERT_FLOAT_EQ(1.0f, window->slider->get_value());
    EXPECT_EQ(maximum, window->quantity);
    EXPECT_EQ(std::to_string(maximum) + "/" + std::to_string(maximum), TextOf(window->quantityLabel));
    EXPECT_EQ(std::to_string(10 * maximum), TextOf(window->moneyLabel)) << "the sample's price of 10";
    EXPECT_EQ("5", TextOf(window->buildDaysLabel));

    // Read after the drag and just before the confirm, so the differences below hold only what the
    // confirm itself took. With a maximum of 12 that is 120 money and 24 points, at 10 and 2 a
    // unit.
    const int32_t money = Money()->GetValue();
    const int32_t points = Points()->GetValue();
    const size_t ordersBefore = Host()->GetOrders().size();
    m_Driver->Tap(kOrderConfirm);
    m_Driver->Frames(2);
    EXPECT_FALSE(window->IsShown());
    ASSERT_EQ(ordersBefore + 1, Host()->GetOrders().size()) << "one order";
    // Relies on the host adding a new order at the end of its list.
    StockOrder* order = Host()->GetOrders().back();
    EXPECT_EQ(maximum, order->count);
    EXPECT_EQ(money - 10 * maximum, Money()->GetValue());
    EXPECT_EQ(points - 2 * maximum, Points()->GetValue());
    EXPECT_EQ(0, window->quantity) << "the confirm puts the quantity back";

    // The queue picks the order up in a later frame, so the row is polled for. One row is expected
    // however many units the order holds, because the rows of this panel stand for whole orders;
    // the count of exactly 1 also needs the sample to start without orders.
    ASSERT_TRUE(m_Driver->RunUntil(
        [&]
        {
            Game::UnitOrderQueuePanel* queue = Queue();
            return queue != nullptr && queue->shownObject->get_activeInHierarchy() && queue->rows->Count() == 1;
        },
        20, "the order's row in the queue"));
    EXPECT_EQ(order, (*Queue()->rows)[0]->GetOrder());
}

// However the order window closes (Escape here; a load closes it the same way), it opens again at no
// units: a quantity kept from ordering would be what the next disband window's confirm disbands.
TEST_F(UnitScreensTest, TheOrderWindowClosedByEscapeOpensAgainAtNoUnitsAndItsConfirmDisbandsNone)
{
    Game::StockRecord* record = Host()->FindItem(infantry);
    // Six units are added so that the disband window has something to take. With none held, the
    // final check would pass whatever quantity had been kept. The record pointer fetched above
    // stays in use, so its figures are read live.
    Host()->AddStock(infantry, 6, true);
    const int32_t total = record->total;
    OpenOrderWindow(false);
    Game::UnitOrderWindow* window = OrderWindow();
    DragSliderPastItsEnd(Game::Testing::ScreenDriver::Find(kOrderSlider));
    ASSERT_GT(window->quantity, 0);
    m_Driver->Key(SDLK_ESCAPE);
    m_Driver->Frames(2);
    ASSERT_FALSE(window->IsShown());

    // The test does not depend on whether Escape closes the detail window too: the row is tapped
    // again only when that window is gone.
    if (!DetailWindow()->IsShown())
        m_Driver->Tap(RowOf(infantry)->get_gameObject());
    ASSERT_TRUE(m_Driver->RunUntil([&] { return DetailWindow()->IsShown(); }, 50, "the unit detail window"));
    m_Driver->Frames(2);
    m_Driver->Tap(kDetailDisband);
    ASSERT_TRUE(m_Driver->RunUntil([&] { return window->IsShown(); }, 50, "the disband window"));
    m_Driver->Frames(2);
    EXPECT_EQ(0, window->quantity);
    EXPECT_FLOAT_EQ(0.0f, window->slider->get_value());
    // When disbanding, the number after the slash is the available count, not what the player
    // could pay for.
    EXPECT_EQ("0/" + std::to_string(record->assigned), TextOf(window->quantityLabel));
    // Confirming at quantity zero is the real check. Had the quantity from the drag been kept,
    // this tap would disband units and lower the total.
    m_Driver->Tap(kOrderConfirm);
    m_Driver->Frames(2);
    EXPECT_EQ(total, record->total) << "nothing disbanded";
}

TEST_F(UnitScreensTest, TheSliderGivesTheFlooredShareOfTheMaximum)
{
    Game::StockRecord* record = Host()->FindItem(infantry);
    // Brings the available count to exactly 7 whatever the sample starts with: with 2 already
    // there, 5 are added. The window is opened afterwards, since its maximum is checked right
    // after opening.
    Host()->AddStock(infantry, 7 - record->assigned, true);
    ASSERT_EQ(7, record->assigned);
    OpenOrderWindow(true);
    Game::UnitOrderWindow* window = OrderWindow();
    ASSERT_EQ(7, window->maximum) << "disbanding: what the nation holds";
    struct Case
    {
        float value;
        int32_t quantity;
    };
    // The values tell rounding down from rounding to nearest: 0.99 of 7 is 6.93 and gives 6, 0.5
    // gives 3.5 and so 3, 0.14 gives 0.98 and so 0. Rounding to nearest would give 7, 4 and 1. The
    // two ends must come out as exactly 7 and 0.
    for (const Case& c : {Case{1.0f, 7}, Case{0.99f, 6}, Case{0.5f, 3}, Case{0.14f, 0}, Case{0.0f, 0}})
    {
        window->slider->set_value(c.value);
        m_Driver->Frames(1);
        EXPECT_EQ(c.quantity, window->quantity) << c.value;
        EXPECT_EQ(std::to_string(c.quantity) + "/7", TextOf(window->quantityLabel)) << c.value;
    }
}

TEST_F(UnitScreensTest, WithNothingOrderableOnlyTheShortResourceTurnsToTheShortColour)
{
    // One row per resource that stops the order: the points and money to set, and which figure
    // must turn to the short colour.
    struct Case
    {
        int32_t points;
        int32_t money;
        bool pointsShort;
        bool poolShort;
        bool moneyShort;
    };
    // Infantry costs 10 in cash, 2 points and 1 budget per unit.
    for (const Case& c :
         {Case{1, 1000, true, false, false}, Case{100, 5, false, false, true}, Case{100, 1000, false, true, false}})
    {
        Points()->SetValue(c.points);
        Money()->SetValue(c.money);
        Game::BudgetModule* budget = Game::BudgetModule::Of(Player()->GetStateSet()->GetBudget());
        if (c.poolShort)
        {
            budget->SetValue(0);
            // The module is recalculated after its value is set, before the window works out what
            // can be ordered.
            budget->Recalculate();
        }
        Game::UnitOrderWindow* window = OrderWindow();
        // Shown directly and not through the detail window, once for each case after the resources
        // are set, so the maximum is worked out from the new amounts. The last argument, false,
        // opens it for ordering.
        window->Show(Host(), Host()->FindItem(infantry), false);
        m_Driver->Frames(2);
        // All three cases come to a maximum of 0, so the colours are the only thing that tells the
        // player which resource is missing.
        ASSERT_EQ(0, window->maximum) << c.points;
        EXPECT_EQ(c.pointsShort ? window->shortColour : window->normalColour, window->actionPointLabel->get_color())
            << c.points;
        EXPECT_EQ(c.poolShort ? window->shortColour : window->normalColour, window->poolLabel->get_color()) << c.points;
        // Closed again so that the next case starts from a fresh Show with its own resources.
        window->Hide();
    }
}

// Separates the units a nation has in total from those it has available, and checks that the host
// enforces the limit even when the window passes on too many.
TEST_F(UnitScreensTest, TheDisbandMaximumIsTheAvailableCountAndTheHostClampsTheConfirmedQuantity)
{
    Game::StockRecord* record = Host()->FindItem(infantry);
    Host()->AddStock(infantry, 6, true);
    // Takes two units off the available count and leaves the total alone. Starting from none, six
    // added units give a total of 6 and 4 available. Without this gap the test could not tell
    // which of the two counts the maximum uses.
    Host()->AdjustAssigned(infantry, -2);
    const int32_t total = record->total;
    const int32_t available = record->assigned;
    ASSERT_GT(total, available);
    OpenOrderWindow(true);
    Game::UnitOrderWindow* window = OrderWindow();
    EXPECT_EQ(available, window->maximum);
    EXPECT_FALSE(window->orderGroup->get_activeSelf());
    // The label's parent is checked because the whole row with its caption is switched off, not
    // just the number.
    EXPECT_FALSE(window->buildDaysLabel->get_transform()->get_parent()->get_gameObject()->get_activeSelf());
    // Written past the slider, whose range ends at the maximum. With 4 available this makes 9, and
    // the window does not correct it: the label then reads -9.
    window->quantity = available + 5; // past what a slider gives: the host clamps it
    m_Driver->Frames(1);
    EXPECT_EQ("-" + std::to_string(available + 5), TextOf(window->poolLabel));
    m_Driver->Tap(kOrderConfirm);
    m_Driver->Frames(2);
    // Continuing the example, a confirmed 9 removes just the 4 available units: the total falls
    // from 6 to 2 and the available count to 0.
    EXPECT_EQ(total - available, record->total) << "only the available units go";
    EXPECT_EQ(0, record->assigned);
}

// Steps one open detail window through three types, so rows filled for one type must not remain
// visible for the next.
TEST_F(UnitScreensTest, TheDetailWindowHidesZeroRowsShowsANegativeLoadAndComponentsOnlyForTypesWithThem)
{
    OpenArmyPage();
    UnitType* air = (*Session()->GetDefinitionDatabase()->unitTypes)[2];
    ASSERT_EQ("air", Utf8(air->key));
    Game::UnitDetailWindow* window = DetailWindow();
    // Opens the detail window through the host, without a tap on a row. Called again while the
    // window is open, it switches it to the other type.
    Host()->OpenUnitDetail(air);
    m_Driver->Frames(2);
    ASSERT_TRUE(window->IsShown());
    int32_t shownRows = 0;
    // Only active rows are counted, because the list may hold rows that are switched off. The null
    // check covers a window that has not created its rows yet, which counts as none.
    for (int32_t i = 0; window->componentRows != nullptr && i < window->componentRows->Count(); ++i)
        shownRows += (*window->componentRows)[i]->get_gameObject()->get_activeSelf() ? 1 : 0;
    EXPECT_EQ(0, shownRows) << "a type without components shows none, though the database lists three types";

    Host()->OpenUnitDetail((*Session()->GetDefinitionDatabase()->unitTypes)[1]);
    m_Driver->Frames(2);
    shownRows = 0;
    for (int32_t i = 0; i < window->componentRows->Count(); ++i)
        shownRows += (*window->componentRows)[i]->get_gameObject()->get_activeSelf() ? 1 : 0;
    EXPECT_EQ(2, shownRows) << "armour lists armour and infantry";

    const int32_t cost = infantry->primaryCost;
    const float upkeep = infantry->upkeep;
    // A price of 0 must hide its row while an upkeep of -2 must still show, so the rule is hiding
    // at exactly zero and not at zero or below. Both fields belong to the shared record and are
    // restored at the end.
    infantry->primaryCost = 0;
    infantry->upkeep = -2.0f;
    Host()->OpenUnitDetail(infantry);
    m_Driver->Frames(2);
    EXPECT_FALSE(window->actionPointRowLabel->get_transform()->get_parent()->get_gameObject()->get_activeSelf());
    EXPECT_TRUE(window->loadRowLabel->get_transform()->get_parent()->get_gameObject()->get_activeSelf());
    EXPECT_EQ("-2", TextOf(window->loadRowLabel));
    infantry->primaryCost = cost;
    infantry->upkeep = upkeep;
}

// A component row shows the component's count with the bonuses: nothing at all comes to no row, below
// nothing the plain number, above it the positive form of the text table.
TEST_F(UnitScreensTest, AComponentRowShowsItsCountWithTheBonusesAndAComponentComingToNothingShowsNone)
{
    using Game::UnitComponentRow;
    EXPECT_EQ("", Utf8(UnitComponentRow::FormatCount(0)));
    EXPECT_EQ("-3", Utf8(UnitComponentRow::FormatCount(-3)));
    EXPECT_EQ("\u00D73", Utf8(UnitComponentRow::FormatCount(3))) << "the English table's positive form";

    OpenArmyPage();
    Game::UnitDetailWindow* window = DetailWindow();
    UnitType* armour = (*Session()->GetDefinitionDatabase()->unitTypes)[1];
    Game::StockRecord* record = Host()->FindItem(armour);
    ASSERT_EQ(2u, record->components.size()) << "armour lists armour and infantry";
    // The bonus the nation already has is read first and the counts below are set relative to it,
    // so the test holds for any starting bonus.
    const int32_t bonus = record->GetAvailableBonus();
    // Collects the texts of the active rows, in row order. A component whose row is switched off
    // contributes nothing, so an empty result means that no row is visible.
    const auto shownCounts = [&]
    {
        std::vector<std::string> shown;
        for (int32_t i = 0; i < window->componentRows->Count(); ++i)
            if (UnitComponentRow* row = (*window->componentRows)[i]; row->get_gameObject()->get_activeSelf())
                shown.push_back(TextOf(row->countLabel));
        return shown;
    };
    // Count plus bonus comes to zero for every component: with a bonus of 1 each count becomes -1.
    // The raw counts need not be zero, so a row that looked at the count alone would wrongly stay.
    for (Game::StockComponent& component : record->components)
        component.count = -bonus;
    Host()->OpenUnitDetail(armour);
    m_Driver->Frames(2);
    ASSERT_TRUE(window->IsShown());
    EXPECT_TRUE(shownCounts().empty()) << "every component comes to nothing";

    // The bonus is added back when the rows are shown, so these come out as -2 and 3. With a bonus
    // of 1 the stored counts are -3 and 2.
    record->components[0].count = -bonus - 2;
    record->components[1].count = 3 - bonus;
    m_Driver->Frames(2);
    std::vector<std::string> counts = shownCounts();
    // Sorted so that the test does not depend on the order of the rows. The minus sign has a lower
    // byte value than the first byte of the multiplication sign, so "-2" comes first in the
    // expected list.
    std::sort(counts.begin(), counts.end());
    EXPECT_EQ((std::vector<std::string>{"-2", Utf8(UnitComponentRow::FormatCount(3))}), counts);

    // A count at the top of its range (a save may hold it) stays at the top with a bonus, not below zero.
    const int32_t ownBonus = record->bonus;
    // Raises the record's own bonus so that the total becomes 5: from 1, it adds 4. A bonus above
    // zero is needed, since adding nothing to the highest count would not go past the range.
    record->bonus += 5 - bonus;
    for (Game::StockComponent& component : record->components)
        component.count = INT32_MAX;
    m_Driver->Frames(2);
    EXPECT_EQ(std::vector<std::string>(2, Utf8(UnitComponentRow::FormatCount(INT32_MAX))), shownCounts());
    record->bonus = ownBonus;
}

TEST_F(UnitScreensTest, CapacityExactlyUsedDisablesTheOrderButtonAndALockedTypeHidesItsComponents)
{
    OpenArmyPage();
    Game::UnitDetailWindow* window = DetailWindow();
    Game::MainStateModule* main = Host()->GetMainState();
    // Units in running orders take up room as well as those already held. With a capacity of 100,
    // 60 used and 5 on order, 35 are free, and adding those 35 fills it exactly.
    const int32_t free = main->GetCapacity() - main->GetValue() - Host()->GetPendingTotal();
    ASSERT_GT(free, 0);
    Host()->AddStock(infantry, free, true);
    // Confirms that added stock counts fully towards the used capacity; otherwise the button check
    // below would not be testing the exact limit.
    ASSERT_EQ(main->GetCapacity(), main->GetValue() + Host()->GetPendingTotal());
    Host()->OpenUnitDetail(infantry);
    m_Driver->Frames(2);
    EXPECT_FALSE(window->orderButton->get_interactable());
    EXPECT_EQ(Game::Authoring::Theme::kUnusableColour, window->orderButton->get_targetGraphic()->get_color());
    EXPECT_TRUE(window->orderHint->get_gameObject()->get_activeSelf());
    // One unit less is the smallest change that must free the button. The window stays open and is
    // not opened again, so it has to re-read the capacity by itself in the next frame.
    Host()->RemoveStock(infantry, 1);
    m_Driver->Frames(1);
    EXPECT_TRUE(window->orderButton->get_interactable()) << "one unit of room again";
    screentestsupport::ExpectLegibleCaption(window->orderButton, "the usable Order");
    EXPECT_FALSE(window->orderHint->get_gameObject()->get_activeSelf());

    // Set on the shared record while the window is open: the window has to notice the lock within
    // a frame, without being opened again.
    infantry->locked = true;
    m_Driver->Frames(1);
    EXPECT_TRUE(window->lockedNotice->get_activeSelf());
    EXPECT_FALSE(window->componentsArea->get_activeSelf());
    infantry->locked = false;
}

// A type that needs no item shows the requirement marker and no unlock notice; one that needs an item the
// player has not completed hides the marker and names the item in the notice; completing it turns both.
TEST_F(UnitScreensTest, TheRequirementMarkerShowsExactlyWhileThePlayerMayUseTheType)
{
    OpenArmyPage();
    Game::UnitDetailWindow* window = DetailWindow();
    Host()->OpenUnitDetail(infantry);
    m_Driver->Frames(2);
    ASSERT_NE(nullptr, window->requirementMarker);
    EXPECT_TRUE(window->requirementMarker->get_enabled()) << "no item needed";
    EXPECT_FALSE(window->unlockNotice->get_activeSelf());

    Game::NationItemModule* items = Game::NationItemModule::Of(Player()->GetItemModule());
    Game::NationItemEntry* needed = nullptr;
    // Takes the first entry the player has not completed. Any such entry serves, since the test
    // only needs one that still bars the type.
    for (Game::NationItemEntry* entry : items->entries)
        if (entry != nullptr && !entry->IsCompleted())
        {
            needed = entry;
            break;
        }
    ASSERT_NE(nullptr, needed) << "the sample's player has an item still to complete";
    // The flag and the key are set together on the shared record: the flag says an item is
    // required and the key names which. Both are cleared again at the end.
    infantry->itemNeeded = true;
    infantry->itemKey = needed->GetName();
    m_Driver->Frames(1);
    EXPECT_FALSE(window->requirementMarker->get_enabled());
    EXPECT_TRUE(window->unlockNotice->get_activeSelf());
    EXPECT_EQ(needed, window->unlockEntryChip->entry);

    // Adding an entry under a name the player already has in progress completes it. The marker and
    // the notice must then swap within one frame in the open window.
    items->AddEntry(needed->GetName());
    m_Driver->Frames(1);
    EXPECT_TRUE(window->requirementMarker->get_enabled());
    EXPECT_FALSE(window->unlockNotice->get_activeSelf());
    infantry->itemNeeded = false;
    infantry->itemKey = nullptr;
}

// A nation of the sample other than the player's, to fight.
Game::Nation* UnitScreensEnemyOf(const Game::WorldRegistry& world, const Game::Nation* player)
{
    for (Game::Nation* nation : world.GetNations())
        if (nation != player && nation != nullptr && !nation->IsRebel())
            return nation;
    return nullptr;
}

// The player's infantry committed to a front, the detail window opened by a tap on the infantry row:
// the window hands the type's key to its deployment filter, which lists that front with the side fought
// and the player's count (not the enemy's units of the type); another type lists none; the front ended,
// the list empties.
TEST_F(UnitScreensTest, TheDetailWindowsDeploymentFilterListsTheFrontsHoldingThePlayersUnitsOfTheType)
{
    OpenArmyPage();
    Game::WarManager* wars = Session()->GetWarManager();
    Game::Nation* enemy = UnitScreensEnemyOf(*Session()->GetWorldRegistry(), Player());
    ASSERT_NE(nullptr, enemy);
    Game::War* war = wars->StartWar(Player(), enemy, false, true);
    ASSERT_NE(nullptr, war);
    Game::WarFront* front = war->CreateLink(0);
    ASSERT_NE(nullptr, front);
    Game::FrontSide* own = front->GetSideOf(Player());
    ASSERT_NE(nullptr, own);
    // Five units are held so that both commitments below, 3 and later 1, are covered by the
    // player's stock.
    Host()->AddStock(infantry, 5, true);
    Game::ForceEntry* committed = own->GetForces()->FindEntry(infantry);
    committed->Commit(3);
    ASSERT_EQ(3, committed->GetContribution(Player()));
    // The enemy's 7 units of the same type on the same front are there to catch a wrong sum:
    // counting both sides would show 10 where 3 is expected.
    own->GetOpponent()->GetForces()->FindEntry(infantry)->AddContribution(enemy, 7);

    m_Driver->Tap(RowOf(infantry)->get_gameObject());
    ASSERT_TRUE(m_Driver->RunUntil([&] { return DetailWindow()->IsShown(); }, 50, "the unit detail window"));
    m_Driver->Frames(2);
    Game::DeploymentFilterPanel* filter = DetailWindow()->deploymentFilter;
    ASSERT_NE(nullptr, filter);
    EXPECT_TRUE(filter->get_gameObject()->get_activeInHierarchy());
    EXPECT_EQ("infantry", Utf8(filter->GetFilter()));
    ASSERT_EQ(1, filter->GetShownRowCount());
    // The row is kept in a local and read again after the filter changes type, so the test relies
    // on rows being switched off and not destroyed.
    Game::DeploymentFilterRow* row = filter->GetShownRow(0);
    EXPECT_TRUE(row->get_gameObject()->get_activeInHierarchy());
    EXPECT_EQ(Game::WarFront::GetOpponentName(own->GetOpponent()), TextOf(row->opponentLabel));
    EXPECT_EQ("3", TextOf(row->countLabel));
    EXPECT_FALSE(filter->emptyNotice->get_activeSelf());
    // Commit adds to what is already there: 3 and 1 make 4. The row must follow without the window
    // being opened again.
    committed->Commit(1);
    m_Driver->Frames(1);
    EXPECT_EQ("4", TextOf(row->countLabel)) << "the count follows the front";

    UnitType* armour = (*Session()->GetDefinitionDatabase()->unitTypes)[1];
    // No armour was committed to the front, so the list must empty although the front itself still
    // exists.
    Host()->OpenUnitDetail(armour);
    m_Driver->Frames(2);
    EXPECT_EQ(Utf8(armour->key), Utf8(filter->GetFilter()));
    EXPECT_EQ(0, filter->GetShownRowCount());
    EXPECT_FALSE(row->get_gameObject()->get_activeSelf());
    EXPECT_TRUE(filter->emptyNotice->get_activeSelf());

    // Back to infantry, so that the front is listed once more and the emptying below can come only
    // from the end of the war.
    Host()->OpenUnitDetail(infantry);
    m_Driver->Frames(2);
    ASSERT_EQ(1, filter->GetShownRowCount());
    // After this the test reads only the filter and no longer touches the war, the front or the
    // force entry, which end with it.
    wars->EndWar(war);
    m_Driver->Frames(2);
    EXPECT_EQ(0, filter->GetShownRowCount()) << "an ended front holds no units";
    EXPECT_TRUE(filter->emptyNotice->get_activeSelf());
}

// The filter shown on another type, then a locked type: the filter gets the locked type's key and hides
// with the components; unlocked again, it shows.
TEST_F(UnitScreensTest, ALockedTypeStillHandsItsKeyToTheDeploymentFilterWhichHides)
{
    OpenArmyPage();
    Game::UnitDetailWindow* window = DetailWindow();
    Game::DeploymentFilterPanel* filter = window->deploymentFilter;
    ASSERT_NE(nullptr, filter);
    UnitType* armour = (*Session()->GetDefinitionDatabase()->unitTypes)[1];
    // Starting on armour makes the hand-over visible: if the locked type's key were not passed on,
    // the filter would still hold armour.
    Host()->OpenUnitDetail(armour);
    m_Driver->Frames(2);
    ASSERT_EQ(Utf8(armour->key), Utf8(filter->GetFilter()));
    // Locked before the window is switched to it, so the window meets the type already locked,
    // unlike a lock set while the type is shown.
    infantry->locked = true;
    Host()->OpenUnitDetail(infantry);
    m_Driver->Frames(2);
    EXPECT_EQ("infantry", Utf8(filter->GetFilter()));
    EXPECT_FALSE(filter->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(window->componentsArea->get_activeSelf());
    EXPECT_TRUE(window->lockedNotice->get_activeSelf());
    infantry->locked = false;
    // A single frame with no new opening: the window must bring the filter and the components back
    // by itself.
    m_Driver->Frames(1);
    EXPECT_TRUE(filter->get_gameObject()->get_activeSelf());
    EXPECT_TRUE(window->componentsArea->get_activeSelf());
}

TEST_F(UnitScreensTest, ListRowsCountOwnUnitsFollowTheFocusedNationDisabledAndIgnoreTapsUnderTheirCover)
{
    OpenArmyPage();
    Game::UnitListPanel* list = List();
    // Outside a bloc the label is the plain count. A bloc would add the partners' units in
    // brackets, and the comparison below would fail.
    ASSERT_EQ(nullptr, Player()->GetBloc()) << "the sample's player starts outside any bloc";
    Game::UnitRow* row = RowOf(infantry);
    EXPECT_EQ(std::to_string(Host()->FindItem(infantry)->assigned), TextOf(row->countLabel));

    // A panel that follows the focused nation: disabled rows, the other nation's counts.
    Game::Nation* other = nullptr;
    // There is no break, so the last suitable nation is used. It needs a module host to hold stock
    // and at least one province, because the camera is pointed at its first province view.
    for (Game::Nation* nation : Session()->GetWorldRegistry()->GetNations())
        if (nation != Player() && nation->GetModuleHost() != nullptr && !nation->GetProvinceViews().empty())
            other = nation;
    ASSERT_NE(nullptr, other);
    other->GetModuleHost()->AddStock(infantry, 3, true);
    // The map's focus on the other nation, as a tap on one of its provinces leaves it.
    auto* camera = static_cast<Game::MapCameraController*>(
        MakeBehaviour(Game::MapCameraController::StaticClass(), "Camera").GetInstance());
    camera->selectedView = other->GetProvinceViews()[0];
    Session()->SetMapCamera(camera);
    // The switch that makes the list follow the camera's selected view, which has to be set
    // beforehand. The rows already exist and are only filled anew, so the row pointer from above
    // remains valid.
    list->usePlayerNation = false;
    m_Driver->Frames(2);
    EXPECT_FALSE(row->GetSelectable()->get_interactable());
    const std::string own = std::to_string(other->GetModuleHost()->FindItem(infantry)->assigned);
    const Game::Bloc* bloc = other->GetBloc();
    // The expected text is built for both situations: a nation holding 3 whose partners hold 4
    // reads 3 (+4), while one without a bloc reads just 3. The test does not assume which the
    // sample gives.
    EXPECT_EQ(bloc != nullptr
                  ? own + " (+" + std::to_string(bloc->SumItemAmounts(infantry->key, true, other, false, false)) + ")"
                  : own,
              TextOf(row->countLabel))
        << "the focused nation's counts, with its bloc partners' when it has a bloc";
    m_Driver->Tap(row->get_gameObject());
    m_Driver->Frames(2);
    EXPECT_FALSE(DetailWindow()->IsShown()) << "a disabled row opens nothing";

    list->usePlayerNation = true;
    camera->selectedView = nullptr;
    m_Driver->Frames(2);
    // Must hold before the cover is tried: if the row were still disabled, the ignored tap would
    // prove nothing about the cover.
    ASSERT_TRUE(row->GetSelectable()->get_interactable());
    row->SetCoverVisible(true);
    m_Driver->Tap(row->get_gameObject());
    m_Driver->Frames(2);
    EXPECT_FALSE(DetailWindow()->IsShown()) << "a covered row ignores the tap";
    row->SetCoverVisible(false);
    EXPECT_TRUE(row->FillTooltip()) << "its components listed";
    infantry->locked = true;
    EXPECT_FALSE(row->FillTooltip()) << "a locked type shows no tooltip";
    infantry->locked = false;
    // The same row, now uncovered and unlocked, opens the window, which shows that the earlier
    // taps did reach the row's place and were turned away by its state.
    m_Driver->Tap(row->get_gameObject());
    ASSERT_TRUE(m_Driver->RunUntil([&] { return DetailWindow()->IsShown(); }, 20, "the detail window"));
    EXPECT_EQ(Host()->FindItem(infantry), DetailWindow()->GetStock());
}

TEST_F(UnitScreensTest, TheQueueHidesWithoutOrdersAndShowsProgressZeroForAnOrderEndingTheDayItStarts)
{
    OpenArmyPage();
    // Clears whatever orders the sample brings, at a refund ratio of 0 so nothing is paid back.
    // The loop runs until the host reports none, processing a day after each cancel.
    while (Host()->HasOrders())
    {
        Host()->CancelOrderAtRatio(Host()->GetOrders().front(), 0.0f);
        Host()->ProcessDay();
    }
    m_Driver->Frames(2);
    EXPECT_FALSE(Queue()->shownObject->get_activeSelf());

    const int32_t days = infantry->baseBuildDays;
    // Build days are zero only while the order is placed and restored straight away; the order
    // keeps the dates it was given. Started on day 10, it is also ready on day 10.
    infantry->baseBuildDays = 0;
    StockOrder* order = Host()->PlaceOrder(infantry, 2);
    infantry->baseBuildDays = days;
    ASSERT_NE(nullptr, order);
    ASSERT_EQ(order->startDay, order->readyDay);
    m_Driver->Frames(2);
    EXPECT_TRUE(Queue()->shownObject->get_activeSelf());
    ASSERT_EQ(1, Queue()->rows->Count());
    // The order's span is zero days, so a plain division of days passed by days needed would be
    // zero by zero. The bar must show empty.
    EXPECT_FLOAT_EQ(0.0f, (*Queue()->rows)[0]->progressBar->get_fillAmount());
}

TEST_F(UnitScreensTest, TheCanvasRowsCancelAsksInRefundModeAndRefundsTheWholeOrderOnceAtTheRatio)
{
    OpenArmyPage();
    // Read from the registry, so the expected refunds follow the configured ratio and are not
    // fixed numbers.
    const float ratio = Game::ItemRegistry::GetCurrent()->actionRefundRatio;
    StockOrder* order = Host()->PlaceOrder(infantry, 3);
    ASSERT_NE(nullptr, order);
    m_Driver->Frames(2);
    ASSERT_EQ(1, Queue()->rows->Count());
    Game::UnitOrderRow* row = (*Queue()->rows)[0];
    // The button is found by name among the row's children, so renaming it in the authored row
    // breaks this test.
    VantoEngine::GameObject* cancel = row->get_transform()->Find(scriptrt::StringNew("Cancel"))->get_gameObject();

    // Closed without confirming, the order runs on.
    m_Driver->Tap(cancel);
    ASSERT_TRUE(m_Driver->RunUntil([&] { return RequestWindow()->IsShown(); }, 20, "the refund question"));
    EXPECT_TRUE(RequestWindow()->IsRefundMode());
    // The refund is cut to a whole number per unit and only then multiplied. At a ratio of 0.75 a
    // unit gives back 7 of 10 money and 1 of 2 points, so three units give 21 and 3; cutting after
    // multiplying would give 22 and 4.
    EXPECT_EQ("+" + std::to_string(3 * static_cast<int32_t>(ratio * 10.0f)), TextOf(RequestWindow()->moneyLine));
    EXPECT_EQ("+" + std::to_string(3 * static_cast<int32_t>(ratio * 2.0f)), TextOf(RequestWindow()->actionPointLine));
    EXPECT_EQ("Cancel the unit order", TextOf(RequestWindow()->titleLabel));
    RequestWindow()->OnClickCancel();
    m_Driver->Frames(2);
    EXPECT_TRUE(Host()->IsRunning(order));
    EXPECT_EQ(1, Queue()->rows->Count());

    // Read after the first question was closed, so the differences below belong to the confirmed
    // cancel alone.
    const int32_t money = Money()->GetValue();
    const int32_t points = Points()->GetValue();
    m_Driver->Tap(cancel);
    ASSERT_TRUE(m_Driver->RunUntil([&] { return RequestWindow()->IsShown(); }, 20, "the refund question"));
    RequestWindow()->OnClickConfirm();
    // A second refund would show up as twice the expected amount in the checks below.
    RequestWindow()->OnClickConfirm(); // a second confirm of a closed question does nothing
    m_Driver->Frames(2);
    EXPECT_EQ(money + 3 * static_cast<int32_t>(ratio * 10.0f), Money()->GetValue());
    EXPECT_EQ(points + 3 * static_cast<int32_t>(ratio * 2.0f), Points()->GetValue());
    EXPECT_FALSE(Host()->IsRunning(order));
    EXPECT_EQ(0, Host()->GetPendingTotal());
    EXPECT_EQ(0, Queue()->rows->Count()) << "the row goes with the refresh after the cancel";
}

// The order ends with the day while its refund question is up: the confirm then refunds nothing, the
// units delivered stay, and a second tap on the closed question does nothing either.
TEST_F(UnitScreensTest, AnOrderCompletedWhileItsRefundQuestionIsUpIsNeitherRefundedNorTakenBack)
{
    OpenArmyPage();
    const int32_t days = infantry->baseBuildDays;
    infantry->baseBuildDays = 0;
    // Placed with zero build days, the order is due on the day it starts, so the next processed
    // day delivers it while the question is still open.
    StockOrder* order = Host()->PlaceOrder(infantry, 3);
    infantry->baseBuildDays = days;
    ASSERT_NE(nullptr, order);
    m_Driver->Frames(2);
    ASSERT_EQ(1, Queue()->rows->Count());
    m_Driver->Tap((*Queue()->rows)[0]->get_transform()->Find(scriptrt::StringNew("Cancel"))->get_gameObject());
    ASSERT_TRUE(m_Driver->RunUntil([&] { return RequestWindow()->IsShown(); }, 20, "the refund question"));

    Game::StockRecord* record = Host()->FindItem(infantry);
    const int32_t total = record->total;
    // The host's day is run directly, with no frame or tap in between, so the question stays up
    // while its order is completed beneath it.
    Host()->ProcessDay();
    ASSERT_EQ(total + 3, record->total) << "the order delivered";
    // Taken after the day was processed, so anything the day itself changed is not mistaken for a
    // refund.
    const int32_t money = Money()->GetValue();
    const int32_t points = Points()->GetValue();
    // The button is fetched once and tapped twice; the second tap arrives when the question has
    // already been answered.
    VantoEngine::GameObject* confirm = RequestWindow()->confirmButton->get_gameObject();
    m_Driver->Tap(confirm);
    m_Driver->Tap(confirm);
    m_Driver->Frames(2);
    EXPECT_FALSE(RequestWindow()->IsShown());
    EXPECT_EQ(money, Money()->GetValue());
    EXPECT_EQ(points, Points()->GetValue());
    EXPECT_EQ(total + 3, record->total);
    EXPECT_EQ(0, Host()->GetPendingTotal());
}

// The HUD's tray lists the player's running orders in widget-kit rows, one per ordered unit (a second refresh
// adds none); a row's cancel asks in the request window and, confirmed, takes exactly one unit out of the order
// at its full price; that row goes with it, the rest of the order builds on in its other rows. Closed without
// confirming, nothing changes.
TEST_F(UnitScreensTest, TheHudTraysKitRowCancelsExactlyOneUnitOfItsOrderAtItsFullPrice)
{
    VantoEngine::GameObject* holder = Game::Testing::ScreenDriver::Find(kOrderTray);
    ASSERT_NE(nullptr, holder);
    // The tray uses the same panel type as the queue on the army page but fills its kit rows, one
    // per unit, where the other shows one row per order.
    auto* tray = holder->GetComponent<Game::UnitOrderQueuePanel>();
    ASSERT_NE(nullptr, tray);
    // This test never opens the army page, so the tray has to be registered here for the frames to
    // update it.
    Updated(tray);
    StockOrder* order = Host()->PlaceOrder(infantry, 3);
    ASSERT_NE(nullptr, order);
    m_Driver->Frames(2);
    ASSERT_TRUE(tray->shownObject->get_activeInHierarchy()) << "an order runs";
    // Picks out the rows belonging to this order and builds the list anew at each call, so it can
    // be compared before and after the cancel.
    const auto rowsOfOrder = [&]
    {
        std::vector<Game::UnitOrderRowKit*> found;
        for (int32_t i = 0; i < tray->kitRows->Count(); ++i)
            if ((*tray->kitRows)[i]->GetOrder() == order)
                found.push_back((*tray->kitRows)[i]);
        return found;
    };
    ASSERT_EQ(3u, rowsOfOrder().size()) << "a kit row per ordered unit";
    tray->Refresh();
    m_Driver->Frames(2);
    ASSERT_EQ(3u, rowsOfOrder().size()) << "a second refresh adds none";
    Game::UnitOrderRowKit* row = rowsOfOrder().front();
    EXPECT_EQ(Utf8(infantry->displayName), Utf8(row->nameLabel->get_text()));
    VantoEngine::GameObject* cancel = row->get_transform()->Find(scriptrt::StringNew("Cancel"))->get_gameObject();

    m_Driver->Tap(cancel);
    ASSERT_TRUE(m_Driver->RunUntil([&] { return RequestWindow()->IsShown(); }, 20, "the cancel question"));
    // One unit at its full price of 10 money and 2 points. The army page's cancel differs in both
    // respects: it covers the whole order and applies the refund ratio.
    EXPECT_EQ("+10", TextOf(RequestWindow()->moneyLine)) << "the question shows what the confirm gives back";
    EXPECT_EQ("+2", TextOf(RequestWindow()->actionPointLine));
    RequestWindow()->OnClickCancel();
    m_Driver->Frames(2);
    EXPECT_EQ(3, order->count) << "closed without confirming";

    // Stored after the unconfirmed question, so only the confirmed cancel is measured.
    const int32_t money = Money()->GetValue();
    const int32_t points = Points()->GetValue();
    m_Driver->Tap(cancel);
    ASSERT_TRUE(m_Driver->RunUntil([&] { return RequestWindow()->IsShown(); }, 20, "the cancel question"));
    m_Driver->Tap(RequestWindow()->confirmButton->get_gameObject());
    m_Driver->Frames(2);
    EXPECT_EQ(money + 10, Money()->GetValue()) << "one unit's full price";
    EXPECT_EQ(points + 2, Points()->GetValue());
    EXPECT_EQ(2, order->count) << "one unit out of production";
    EXPECT_TRUE(Host()->IsRunning(order));
    const std::vector<Game::UnitOrderRowKit*> left = rowsOfOrder();
    EXPECT_EQ(2u, left.size()) << "the row went with the cancel, one row for each unit still building";
    // The old row is compared by address only and not dereferenced, since it may no longer exist
    // after the cancel.
    EXPECT_EQ(left.end(), std::find(left.begin(), left.end(), row));
}
// A delivered order's report reads as a line: the count and the unit's name, once, then the date.
TEST_F(UnitScreensTest, ADeliveredOrdersReportNamesTheCountAndTheUnitOnce)
{
    StockOrder* order = Host()->PlaceOrder(infantry, 1);
    ASSERT_NE(nullptr, order);
    // Moves the due date to the start day, so that a single processed day delivers the order and
    // produces its report.
    order->readyDay = order->startDay;
    Host()->ProcessDay();
    // The cast gives null when the newest report is of another kind, and the check after it then
    // stops the test before the ticker is asked to format it.
    auto* report =
        dynamic_cast<Game::DatedNotification*>(Session()->GetNotifications()->GetNewest(Game::kNotificationReport));
    ASSERT_NE(nullptr, report);
    // The ticker sits on a bare object of its own and serves here just to turn the report into
    // text.
    auto* ticker =
        VantoEngine::GameObject::New(scriptrt::StringNew("Ticker"))->AddComponent<Game::NotificationTicker>();
    const std::string line = Utf8(ticker->FormatText(report));
    // Finding the text at position 0 means the line starts with it: the count, the name and the
    // opening bracket before the date, with nothing in front.
    EXPECT_EQ(0u, line.find("1 Infantry ready for service (")) << line;
    EXPECT_EQ(std::string::npos, line.find("Game.")) << line;
}
// A unit type's requirements shown in requirement rows: each found type's key, count and icon, in
// modifier order; an unresolved name or a value of 0 or less gives no row, a given text replaces the
// count, and no record changes nothing.
TEST_F(UnitScreensTest, RequirementRowsShowTheRequirementsOfATypeWithTheIconsOfTheTypesTheyName)
{
    const Game::DefinitionDatabase& database = *Session()->GetDefinitionDatabase();
    ASSERT_GE(database.unitTypes->Count(), 2);
    UnitType* second = (*database.unitTypes)[1];
    // The pictures the types would find under their icon names (the test's bundle has none).
    infantry->icon = Game::Authoring::IconSprite(Game::Authoring::Icon::Star);
    second->icon = Game::Authoring::IconSprite(Game::Authoring::Icon::Peace);
    auto* type = static_cast<UnitType*>(scriptrt::ObjectNew(UnitType::StaticClass()));
    type->modifiers = scriptrt::List<Game::UnitModifier*>::New();
    // Four modifiers, two survivors: armour with 2 and infantry with 3. The name nowhere resolves
    // to no type, and infantry's first entry has the value 0. Listing infantry twice shows that a
    // dropped entry does not block a later one of the same type.
    for (const auto& [name, value] : {std::pair{Utf8(second->key), 2}, std::pair{std::string("nowhere"), 4},
                                      std::pair{Utf8(infantry->key), 0}, std::pair{Utf8(infantry->key), 3}})
        type->modifiers->Add(Game::UnitModifier::New(name.c_str(), value));
    auto* requirements = scriptrt::List<Game::UnitCount*>::New();
    // Looks the names up in the world index and adds to the list it is given, so that list has to
    // be created beforehand.
    type->AppendRequirements(*Session()->GetWorldIndex(), requirements);
    ASSERT_EQ(2, requirements->Count());

    VantoEngine::GameObject* canvas = ScreenCanvas("RequirementCanvas");
    struct Expected
    {
        UnitType* type;
        const char* count;
    };
    const Expected expected[] = {{second, "2"}, {infantry, "3"}};
    for (int32_t i = 0; i < requirements->Count(); ++i)
    {
        // The row is assembled by hand with just the icon and the two labels it fills, so no
        // authored screen is needed.
        VantoEngine::GameObject* holder = Game::Authoring::RectObject("Row", canvas->get_transform());
        auto* row = holder->AddComponent<Game::UnitRequirementRow>();
        row->iconImage = holder->AddComponent<VantoEngine::UI::Image>();
        row->nameLabel = Game::Authoring::Label("Name", holder->get_transform(), {0, 0, 80, 20}, "");
        row->countLabel = Game::Authoring::Label("Count", holder->get_transform(), {80, 0, 40, 20}, "");
        row->Show((*requirements)[i]);
        EXPECT_EQ(Utf8(expected[i].type->key), TextOf(row->nameLabel)) << i;
        EXPECT_EQ(expected[i].count, TextOf(row->countLabel)) << i;
        EXPECT_EQ(expected[i].type->GetIcon(), row->iconImage->get_sprite()) << i;
        // The extra cases run on the first row only; they overwrite its texts, so they have to
        // follow the checks of its normal content.
        if (i > 0)
            continue;
        row->Show(nullptr);
        EXPECT_EQ(Utf8(second->key), TextOf(row->nameLabel)) << "no record: nothing changes";
        // The key is shown as given even though no type has it, the text replaces the count of 5,
        // and the icon set by the earlier Show stays.
        row->Show(Game::UnitCount::New(scriptrt::StringNew("nowhere"), 5), scriptrt::StringNew("5 of 9"));
        EXPECT_EQ("nowhere", TextOf(row->nameLabel));
        EXPECT_EQ("5 of 9", TextOf(row->countLabel));
        EXPECT_EQ(second->GetIcon(), row->iconImage->get_sprite()) << "an unknown key keeps the icon";
    }
}

// The row's linked object is scene data: a copy of the row links the copy's own object.
TEST_F(UnitScreensTest, ACopiedRequirementRowLinksTheCopysOwnObject)
{
    VantoEngine::GameObject* canvas = ScreenCanvas("RequirementCanvas");
    VantoEngine::GameObject* holder = Game::Authoring::RectObject("Row", canvas->get_transform());
    auto* row = holder->AddComponent<Game::UnitRequirementRow>();
    VantoEngine::GameObject* marker = Game::Authoring::RectObject("Marker", holder->get_transform());
    row->SetLinkedObject(marker);
    ASSERT_EQ(marker, row->GetLinkedObject());

    // Copies the holder together with its child marker, so the copy has a marker of its own that
    // the copied link should point to.
    auto* copy = VantoEngine::Object::Instantiate<VantoEngine::GameObject>(holder, canvas->get_transform());
    const auto* copied = copy->GetComponent<Game::UnitRequirementRow>();
    ASSERT_NE(nullptr, copied);
    ASSERT_NE(nullptr, copied->GetLinkedObject()) << "the link is lost in the copy";
    // The holder has one child, so child 0 of the copy is the copied marker. A link still pointing
    // to the original marker would pass the null check above and fail here.
    EXPECT_EQ(copy->get_transform()->GetChild(0)->get_gameObject(), copied->GetLinkedObject());
}
} // namespace unitscreenstests
