// The item entry card and the item request window over the built HUD, on a player nation holding the
// sample's economy tree (roads, then railways; harbours excluding railways; census): the display
// state each widget shares, the have/need rows, the start road tapped through the event system to a
// running card, the refusals, and the request window's cost, refund and requirement areas.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Definitions/ProvinceInfo.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Model/World/WorldTestSupport.h"
#include "Game/Modules/BudgetModule.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Modules/ModuleRecords.h"
#include "Game/Modules/NationItemModule.h"
#include "Game/Modules/NationModule.h"
#include "Game/Rules/Actions/NationActionDefinition.h"
#include "Game/Rules/Items/ItemNode.h"
#include "Game/Rules/Items/ItemOrder.h"
#include "Game/Rules/Items/ItemRegistry.h"
#include "Game/Rules/Items/ItemRequest.h"
#include "Game/Rules/Items/NationItemEntry.h"
#include "Game/UI/Authoring/Theme.h"
#include "Game/UI/Foundation/CollapsibleStack.h"
#include "Game/UI/Foundation/ScreenTestSupport.h"
#include "Game/UI/Items/ItemActionRow.h"
#include "Game/UI/Items/ItemCostPanel.h"
#include "Game/UI/Items/ItemDependentsWindow.h"
#include "Game/UI/Items/ItemEntryCard.h"
#include "Game/UI/Items/ItemEntryView.h"
#include "Game/UI/Items/ItemFocusButton.h"
#include "Game/UI/Items/ItemRelationIcon.h"
#include "Game/UI/Items/ItemRequestWindow.h"
#include "Game/UI/Items/ItemSlotIcon.h"
#include "Game/UI/Items/ItemWidgetBuilders.h"
#include "Game/UI/Items/ItemsTheme.h"
#include "Game/UI/Nation/ActionMessageItem.h"
#include "Game/UI/ScreenHooks.h"
#include "Game/UI/Testing/HudTestSupport.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/IMGUI/RectOffset.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"
#include "UILibrary/Layout/LayoutGroup.h"

namespace itementryviewtests
{
using Game::ItemEntryView;
using Game::ItemRequest;
using Game::ItemRequestWindow;
using Game::NationItemEntry;
using screentestsupport::Utf8;
using VantoEngine::GameObject;

// The two colours the tests look for on text: white where enough is held, a need shown alone, a
// refund or a met requirement; red where something is short, a requirement is not met or a value
// is highlighted.
constexpr VantoEngine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr VantoEngine::Color kRed{1.0f, 0.0f, 0.0f, 1.0f};

// A card's row hides with its holder; a line of the request window's collapsing columns gives up its room.
bool Shown(VantoEngine::UI::Text* row)
{
    // The holder is the row's parent, so a row passed in must have one; this is read straight
    // through without a null test.
    GameObject* holder = row->get_transform()->get_parent()->get_gameObject();
    // A holder with a stack item stays active even while its line is collapsed, so its active flag
    // would report a hidden line as shown. The item's own visibility and the text's enabled flag
    // are asked instead.
    if (auto* item = holder->GetComponent<Game::CollapsibleStackItem>())
        return item->IsVisible() && row->get_enabled();
    return holder->get_activeSelf();
}

// The height of a line inside its column, taken from its holder and not from the text. The first
// line sits at 0 and the ones below go negative, one row height apart, so the third of three shown
// lines is at -2 rows.
float LineTop(VantoEngine::UI::Text* row)
{
    return row->get_transform()->get_parent()->get_localPosition().y;
}

// Gives each test a started HUD and a player with 100 money, 10 points and 3 slots, and four
// items: roads (40 money, 4 points, 30 days), railways (90, 8, 60), harbours (60, 6, 45) and
// census (0, 3, 20). The worked numbers in the tests come from these. Any one item is affordable
// at the start, so a refusal in a test has to come from something else.
class ItemEntryViewTest : public hudtestsupport::HudTest
{
protected:
    void SetUp() override
    {
        HudTest::SetUp();
        // The sample's texts of the item screens (a table not woken loads no language).
        GameObject* texts = Keep(GameObject::New(scriptrt::StringNew("Texts")));
        // Switched off before the component is added: on an active object the table would wake as
        // it is added, and the texts written below would compete with a loaded language.
        texts->SetActive(false);
        auto* table = texts->AddComponent<Game::TextTable>();
        table->texts = Game::TextDictionary::New();
        // The expected strings in the tests are these, so a changed text here changes what the
        // tests must look for. Formats fill {0} and {1}: with 0 free of 3 slots the second one
        // reads "0 of 3 slots free".
        for (const auto& [key, text] :
             {std::pair{"item.entry.noSlots", "No free slot"},
              std::pair{"item.entry.noSlotsFormat", "{0} of {1} slots free"},
              std::pair{"item.entry.running", "In progress"}, std::pair{"item.entry.runningFormat", "{0} days left"},
              std::pair{"item.entry.revoke", "Revoke this item?"}, std::pair{"item.action.count", "{0}x"},
              std::pair{"item.request.actionCount", "{0} days"}, std::pair{"item.card.start", "Start"},
              std::pair{"item.card.revoke", "Revoke"}, std::pair{"item.relation.linked", "Excludes {0}"},
              std::pair{"item.entry.start", "Start this item?"}, std::pair{"item.request.confirm", "Confirm"},
              std::pair{"item.request.confirmRefund", "Cancel it"}, std::pair{"item.request.dismiss", "Cancel"},
              std::pair{"item.request.keep", "Keep it"},
              std::pair{"item.entry.notEnoughPool", "Not enough free budget"}})
            table->texts->Add(scriptrt::StringNew(key), scriptrt::StringNew(text));
        // The table instance is static and outlives the test, so the earlier one is remembered for
        // TearDown. The swap comes before StartHud so that a text looked up while the HUD is built
        // already comes from this table.
        m_PreviousTexts = Game::TextTable::GetInstance();
        Game::TextTable::SetInstance(table);
        StartHud();
        m_Player = Nation("Player");
        m_Session->SetPlayerNation(m_Player);
        m_Player->get_gameObject()->SetActive(true); // wakes with its modules
        m_Items = Game::NationItemModule::Of(m_Player->GetItemModule());
        // Whatever entries the nation brought with it are dropped, so the four items below are the
        // whole list and their ids count up from the first item id without a gap.
        m_Items->entries.clear();
        // Three slots in all; the slots test sets the used count to the same 3 to leave none free.
        m_Items->baseSlots = 3;
        Money()->SetValue(100);
        Points()->SetValue(10);
        m_Canvas = ScreenCanvas();
        m_Roads = Item("roads", 40, 4, 30, 0);
        m_Railways = Item("railways", 90, 8, 60, 1);
        m_Harbours = Item("harbours", 60, 6, 45, 0);
        m_Census = Item("census", 0, 3, 20, 0);
        // Relations are plain lists with no link between the two directions, so both ends are
        // filled by hand. The prerequisite side feeds requirement rows and relation icons; the
        // dependents side feeds the dependents window and the detail object.
        m_Railways->prerequisites.push_back(m_Roads);
        m_Roads->dependents.push_back(m_Railways);
        // Excluding is mutual here: completing either one makes the other's requirement fail.
        m_Harbours->exclusives.push_back(m_Railways);
        m_Railways->exclusives.push_back(m_Harbours);
    }

    void TearDown() override
    {
        // The hook is static too. Clearing it here covers a test that installed the hooks and then
        // left early on a failed ASSERT, before reaching its own Clear.
        Game::ItemRegistry::Screens.showPanel = nullptr;
        // Put back before the base class tears down, so the static instance no longer points at
        // this test's table when the test's objects go.
        Game::TextTable::SetInstance(m_PreviousTexts);
        HudTest::TearDown();
    }

    // Looked up afresh on each call, so a test reads and writes the module the nation holds at
    // that moment. It needs the player and its state set to exist, hence its use only after the
    // nation is made.
    Game::IntValueModule* Money() const { return Game::IntValueModule::Of(m_Player->GetStateSet()->GetTreasury()); }
    Game::IntValueModule* Points() const { return Game::IntValueModule::Of(m_Player->GetPrimaryModule()); }

    // Builds a definition and the player's entry for it and adds the entry to the module, without
    // any relation. The key doubles as the name, which is why popups and rows are expected to say
    // "roads". The entry is returned for tests that add items of their own.
    NationItemEntry* Item(const char* key, int32_t money, int32_t points, int32_t days, int32_t level)
    {
        Game::ItemNode* node = Game::ItemNode::New();
        node->key = scriptrt::StringNew(key);
        node->name = node->key;
        node->fixedResourceCost = money;
        node->fixedPrimaryCost = points;
        node->duration = days;
        node->level = level;
        // The count before the entry is added gives the id: roads gets the first item id, census
        // the first plus 3, and an item added by a test the first plus 4. Ids stay unique only
        // while nothing is taken out of the list.
        node->id = Game::ItemRegistry::kFirstItemId + static_cast<int32_t>(m_Items->entries.size());
        // The template knows its definition but belongs to nobody; the name and the nation are set
        // by hand before it goes into the module's list.
        NationItemEntry* entry = NationItemEntry::NewTemplate(node);
        entry->name = scriptrt::StringNew(key);
        entry->nation = m_Player;
        m_Items->entries.push_back(entry);
        return entry;
    }

    // Builds the card straight under the screen's canvas at the given height, so that a test with
    // two or three cards can set them apart. The result is the richer card type; most tests hold
    // it as the plain view, since they only need what the view itself does.
    Game::ItemEntryCard* Card(float y = 200.0f)
    {
        return Game::Authoring::BuildItemEntryCard(
            m_Canvas->get_transform(),
            {300.0f, y, Game::Authoring::Theme::kItemCardWidth, Game::Authoring::Theme::kItemCardHeight}, nullptr);
    }

    // Null when the panel slot holds something other than this window. The first test to use it
    // asserts on that.
    ItemRequestWindow* RequestWindow() const
    {
        return dynamic_cast<ItemRequestWindow*>(Panels()->GetItemRequestWindow());
    }

    // These read the labels as they stand, also when no popup is up, so a test first waits for
    // IsShown; otherwise it could compare the words of an earlier message.
    std::string PopupTitle() const { return Utf8(Popup()->titleLabel->get_text()); }
    std::string PopupText() const { return Utf8(Popup()->textLabel->get_text()); }

    // The table that was in place before SetUp, possibly null; handed back in TearDown.
    Game::TextTable* m_PreviousTexts = nullptr;
    Game::Nation* m_Player = nullptr;
    // The player's item module: the orders, the used slots and the entries that the tests check
    // after a start.
    Game::NationItemModule* m_Items = nullptr;
    GameObject* m_Canvas = nullptr;
    // These point at the same entries the module's list holds, so a status or cost changed through
    // them is what the cards and windows read.
    NationItemEntry* m_Roads = nullptr;
    NationItemEntry* m_Railways = nullptr;
    NationItemEntry* m_Harbours = nullptr;
    NationItemEntry* m_Census = nullptr;
};

// Covers the order of precedence in the entry's display type, which the cards and the other
// widgets share: availability first, then the phase of a job, then the bare status.
TEST_F(ItemEntryViewTest, TheDisplayTypeIsLockedFirstThenTheJobsPhaseThenTheStatus)
{
    struct Case
    {
        bool available;
        std::optional<Game::ItemOrderState> job;
        int32_t status;
        int32_t type;
    };
    using State = Game::ItemOrderState;
    // The first three cases give 4 whatever the job or status says. Next the job wins over the
    // status: Active with status 1 gives 2, CoolingDown with status 2 gives 3. An Idle job says
    // nothing, so status 1 gives 1. Without a job the status counts as it is, except that the
    // saved status shows as 0.
    for (const Case& c :
         {Case{false, std::nullopt, 0, 4}, Case{false, State::Preparing, 1, 4}, Case{false, std::nullopt, 2, 4},
          Case{true, std::nullopt, 0, 0}, Case{true, State::Preparing, 0, 1}, Case{true, State::Active, 1, 2},
          Case{true, State::CoolingDown, 2, 3}, Case{true, State::Idle, 1, 1}, Case{true, std::nullopt, 2, 2},
          Case{true, std::nullopt, 3, 3}, Case{true, std::nullopt, NationItemEntry::kStatusSaved, 0}})
    {
        // Written to the fields and not through SetStatus, so no listener runs and combinations
        // can be set up that normal play might not reach.
        m_Roads->available = c.available;
        m_Roads->status = c.status;
        // Cleared in each round, or the job of an earlier case would decide the cases without one.
        m_Roads->operation = nullptr;
        if (c.job)
        {
            m_Roads->operation = Game::ItemOrder::New(m_Roads, m_Player, nullptr, nullptr);
            m_Roads->operation->state = *c.job;
        }
        EXPECT_EQ(c.type, m_Roads->GetDisplayType())
            << c.available << " " << (c.job ? static_cast<int>(*c.job) : -1) << " " << c.status;
    }
}

// The row's text is the amount held, limited to the range from 0 to the need, then the need. The
// colour depends on whether the holding covers the need.
TEST_F(ItemEntryViewTest, AHaveNeedRowShowsWhatIsHeldUpToTheNeedRedWhenShortAndHidesForNoNeed)
{
    ItemEntryView* card = Card();
    struct Case
    {
        int32_t need;
        int32_t have;
        bool plain;
        bool shown;
        const char* text;
        VantoEngine::Color colour;
    };
    // Holding 7 of 5 is capped to "5/5" in white; a debt of -3 is raised to "0/5" in red. Plain
    // ignores the holding, so 0 held still gives a white "5". A need of 0 hides the row however
    // much is held.
    for (const Case& c : {Case{5, 7, false, true, "5/5", kWhite}, Case{5, -3, false, true, "0/5", kRed},
                          Case{5, 3, false, true, "3/5", kRed}, Case{5, 0, true, true, "5", kWhite},
                          Case{0, 9, false, false, nullptr, kWhite}})
    {
        EXPECT_EQ(c.shown, ItemEntryView::SetHaveNeedRow(card->moneyRow, c.need, c.have, c.plain));
        EXPECT_EQ(c.shown, Shown(card->moneyRow)) << c.need << " " << c.have;
        // What a hidden row still has as text or colour is left open, so it is not compared.
        if (c.text == nullptr)
            continue;
        EXPECT_EQ(c.text, Utf8(card->moneyRow->get_text())) << c.need << " " << c.have;
        EXPECT_EQ(c.colour, card->moneyRow->get_color()) << c.need << " " << c.have;
    }
}

TEST_F(ItemEntryViewTest, ACostOfZeroHidesItsRowAndAGroupWithEveryRowHidden)
{
    // A card whose cost rows sit in a group of their own.
    ItemEntryView* card = Card();
    // The group has to contain the rows' holders, since it is the holders that switch on and off;
    // moving the texts alone would take them away from the objects that hide them.
    GameObject* group = Game::Authoring::RectObject("Costs", card->get_transform());
    for (VantoEngine::UI::Text* row : {card->moneyRow, card->actionPointRow})
        row->get_transform()->get_parent()->SetParent(group->get_transform());
    card->costGroup = group;
    // Census needs 0 money and 3 points. The money row goes, while the 10 points held are capped
    // to "3/3", and that one visible row is enough to keep the group shown.
    card->Bind(m_Census);
    EXPECT_FALSE(Shown(card->moneyRow)) << "census costs no money";
    EXPECT_TRUE(Shown(card->actionPointRow));
    EXPECT_EQ("3/3", Utf8(card->actionPointRow->get_text()));
    EXPECT_TRUE(group->get_activeSelf());
    // The definition is changed behind the card's back, so the card is bound again to read it.
    // Both costs are now 0 and nothing in the group is left to show.
    m_Census->data->fixedPrimaryCost = 0;
    card->Bind(m_Census);
    EXPECT_FALSE(Shown(card->actionPointRow));
    EXPECT_FALSE(group->get_activeSelf()) << "every row of the group hidden";
}

TEST_F(ItemEntryViewTest, TheTreeLevelIndentsTheCardByTheStep)
{
    ItemEntryView* card = Card();
    // Level 3 times the step of 10 gives a padding of 30. Binding roads, at level 0, afterwards
    // shows that the padding is set anew for each entry and not added to the last one.
    m_Railways->data->level = 3;
    card->Bind(m_Railways);
    EXPECT_EQ(30, card->indentLayout->get_padding()->get_left());
    card->Bind(m_Roads);
    EXPECT_EQ(0, card->indentLayout->get_padding()->get_left());
}

// Follows one start from the tap to the running card: the listeners, the question, the payment,
// the slot, and the entry's change that brings the card up to date.
TEST_F(ItemEntryViewTest, AStartTappedAndConfirmedStartsTheItemOnceAndTheCardTurnsRunningOnItsChange)
{
    ItemEntryView* card = Card();
    card->Bind(m_Roads);
    card->Bind(m_Roads); // a repeated set-up follows the entry once
    ASSERT_EQ(0, card->GetDisplayType());
    EXPECT_EQ(Game::Authoring::Theme::kItemOpenColour, card->background->get_color());
    int32_t clicks = 0;
    // Captures nothing, so it converts to the plain function pointer the handlers take; the
    // counter travels as the context. Handler and context together identify a listener, which is
    // why adding the same pair twice still counts one click.
    const auto counter = [](NationItemEntry*, void* context) { ++*static_cast<int32_t*>(context); };
    card->AddClickedHandler(counter, &clicks);
    card->AddClickedHandler(counter, &clicks);
    int32_t changes = 0;
    const auto changed = [](NationItemEntry*, void* context) { ++*static_cast<int32_t*>(context); };
    // A second follower on the entry itself counts how often one start announces a change; a start
    // that announced twice would refresh each card twice.
    m_Roads->AddChangedHandler(changed, &changes);

    Driver().Frame(); // the new card laid out
    Driver().Tap(card->get_gameObject());
    // The question may need a few frames to appear, hence the wait. It is an ASSERT because the
    // next tap needs its buttons.
    ASSERT_TRUE(Driver().RunUntil([&] { return Popup()->IsShown(); }, 3, "the start question"));
    EXPECT_EQ(1, clicks) << "one listener, added twice";
    EXPECT_EQ("roads", PopupTitle());
    // The first option is the yes. The path is spelled out so that the tap goes through the event
    // system to the real button, as a player's would.
    Driver().Tap("MainCanvas(Clone)/PopupWindow/Root/Panel/Options/First");
    Driver().Frame();

    EXPECT_EQ(1u, m_Items->orders.size());
    // 100 less the 40 of roads leaves 60, and 10 less 4 leaves 6. A start that ran twice would
    // show 20 and 2 here.
    EXPECT_EQ(60, Money()->GetValue()) << "paid once";
    EXPECT_EQ(6, Points()->GetValue());
    EXPECT_EQ(1, m_Items->GetUsedSlots());
    EXPECT_EQ(1, changes);
    // The test has not bound or refreshed the card since the tap, so the new type can only come
    // from the card following its entry.
    EXPECT_EQ(1, card->GetDisplayType()) << "refreshed by the entry's change alone";
    EXPECT_EQ(Game::Authoring::Theme::kItemOpenColour, card->background->get_color()) << "running keeps open";
    EXPECT_TRUE(Shown(card->durationRow));
    EXPECT_EQ("30", Utf8(card->durationRow->get_text())) << "the job's days left";

    // A running item's tap tells its days left; nothing starts again.
    Driver().Tap(card->get_gameObject());
    ASSERT_TRUE(Driver().RunUntil([&] { return Popup()->IsShown(); }, 3, "the days-left message"));
    EXPECT_EQ("30 days left", PopupTitle());
    EXPECT_EQ("In progress", PopupText());
    Popup()->ChooseFirst();
    EXPECT_EQ(1u, m_Items->orders.size());
    // The context is a local of this test while the entry lives on past it, so a later change
    // would write into a variable that is gone.
    m_Roads->RemoveChangedHandler(changed, &changes);
}

TEST_F(ItemEntryViewTest, NoFreeSlotRefusesTheStartWithTheSlotsMessageEvenWhenAffordable)
{
    ItemEntryView* card = Card();
    card->Bind(m_Census);
    // The count is set directly, without any order behind it, which leaves 0 of the 3 slots free.
    m_Items->usedSlots = 3;
    // Checks that points are not what stops the start: census needs 3 of the 10 held and no money,
    // so the message that follows is about the slots.
    ASSERT_TRUE(m_Census->CanAffordPrimary(m_Player));
    card->OnClick();
    ASSERT_TRUE(Driver().RunUntil([&] { return Popup()->IsShown(); }, 3, "the slots message"));
    EXPECT_EQ("0 of 3 slots free", PopupTitle());
    EXPECT_EQ("No free slot", PopupText());
    Popup()->ChooseFirst();
    EXPECT_TRUE(m_Items->orders.empty());
    EXPECT_EQ(0, card->GetDisplayType());
}

// Revoking needs an item that is completed, not permanent and without a running or completed
// dependent. The marker and the tap must agree in each of these cases.
TEST_F(ItemEntryViewTest, OnlyARevocableCompletedItemOffersRevokingAndShowsTheMarker)
{
    ItemEntryView* card = Card();
    // The permanent round comes first as it must leave no popup behind; the second round opens
    // one, and that is declined before the dependent is added.
    for (const bool permanent : {true, false})
    {
        m_Roads->data->permanent = permanent;
        m_Roads->SetStatus(NationItemEntry::kStatusCompleted);
        card->Bind(m_Roads);
        EXPECT_EQ(2, card->GetDisplayType());
        EXPECT_EQ(!permanent, card->revokeMarker->get_activeSelf()) << permanent;
        card->OnClick();
        // A fixed number of frames and not a wait for the popup: in the permanent round nothing
        // may appear, and the frames give a wrong popup the time to show itself.
        Driver().Frames(2);
        EXPECT_EQ(!permanent, Popup()->IsShown()) << permanent;
        if (Popup()->IsShown())
        {
            EXPECT_EQ("Revoke this item?", PopupText());
            // The second option declines, so roads stays completed for the part below.
            Popup()->ChooseSecond();
        }
    }
    // A running dependent keeps the item: no marker, and a tap shows the dependents instead.
    m_Railways->SetStatus(NationItemEntry::kStatusRunning);
    card->Bind(m_Roads);
    EXPECT_FALSE(card->revokeMarker->get_activeSelf());
    card->OnClick();
    Driver().Frames(2);
    EXPECT_FALSE(Popup()->IsShown());
    auto* dependents = dynamic_cast<Game::ItemDependentsWindow*>(Panels()->GetItemDependentsWindow());
    EXPECT_TRUE(dependents->IsShown());
    ASSERT_EQ(1, dependents->chips->Count());
    EXPECT_EQ(m_Railways, (*dependents->chips)[0]->GetEntry());
}

TEST_F(ItemEntryViewTest, TheOwnRequestShowsItsCostsAndRequirementsAndConfirmsThroughTheModel)
{
    // Railways needs roads done and harbours not done. With roads idle and harbours completed,
    // both requirements fail at once.
    m_Roads->SetStatus(NationItemEntry::kStatusIdle);
    m_Harbours->SetStatus(NationItemEntry::kStatusCompleted);
    ItemRequestWindow* window = RequestWindow();
    ASSERT_NE(nullptr, window);
    // The 100 money and 10 points would cover railways' 90 and 8. It is the false passed here that
    // opens the window with Confirm unusable; the census request further down passes true and gets
    // a usable one.
    window->ShowRequest(
        ItemRequest::New(m_Player, nullptr, m_Railways, nullptr, false, ItemRequest::Action::StartItem));
    ASSERT_TRUE(Driver().RunUntil([&] { return window->IsShown(); }, 3, "the request window"));
    EXPECT_FALSE(window->IsRefundMode());
    EXPECT_TRUE(window->costsArea->get_activeSelf());
    EXPECT_EQ("90/90", Utf8(window->moneyLine->get_text())) << "have 100 of 90";
    EXPECT_EQ("8/8", Utf8(window->actionPointLine->get_text()));
    EXPECT_EQ("60", Utf8(window->durationLine->get_text()));
    ASSERT_TRUE(window->requirementsArea->get_activeSelf());
    // At least two and not exactly two: the test looks at the first pair and makes no statement on
    // further rows.
    ASSERT_GE(window->requirementRows->Count(), 2);
    // Prerequisites come before excluded items. The extra object sets the two kinds apart, since
    // both show a name in the same red when not met.
    Game::ItemSlotIcon* required = (*window->requirementRows)[0];
    Game::ItemSlotIcon* excluded = (*window->requirementRows)[1];
    EXPECT_EQ("roads", Utf8(required->nameText->get_text()));
    EXPECT_EQ(kRed, required->nameText->get_color()) << "roads not completed";
    EXPECT_FALSE(required->extraObject->get_activeSelf());
    EXPECT_EQ("harbours", Utf8(excluded->nameText->get_text()));
    EXPECT_EQ(kRed, excluded->nameText->get_color()) << "an excluded item that is completed is not met";
    EXPECT_TRUE(excluded->extraObject->get_activeSelf());
    EXPECT_FALSE(window->confirmButton->get_interactable()) << "opened unusable";
    EXPECT_EQ(window->disabledColour, window->confirmButton->get_targetGraphic()->get_color());

    // Nothing to pay, nothing required: both areas hidden; confirming starts the item once.
    m_Census->data->fixedPrimaryCost = 0;
    // Census has no money cost to begin with, so taking away the points and the days empties the
    // last cost lines and the whole area goes.
    m_Census->data->duration = 0;
    window->ShowRequest(ItemRequest::New(m_Player, nullptr, m_Census, nullptr, true, ItemRequest::Action::StartItem));
    EXPECT_FALSE(window->costsArea->get_activeSelf());
    EXPECT_FALSE(window->requirementsArea->get_activeSelf());
    EXPECT_TRUE(window->confirmButton->get_interactable());
    EXPECT_EQ(window->enabledColour, window->confirmButton->get_targetGraphic()->get_color());
    screentestsupport::ExpectLegibleCaption(window->confirmButton, "the usable confirm");
    // One frame lets the shown window settle before a tap has to find its button by position.
    Driver().Frame();
    Driver().Tap("MainCanvas(Clone)/ItemRequestWindow/Root/Panel/Confirm");
    EXPECT_FALSE(window->IsShown());
    EXPECT_EQ(1u, m_Items->orders.size());
    EXPECT_EQ(1, m_Items->GetUsedSlots());
}

// The cost lines close up over an amount of 0, from the first opening on (the window fills them on the
// frame it opens, before its columns start), and open a gap again for an amount that returns.
TEST_F(ItemEntryViewTest, TheRequestsCostLinesCloseUpOverAnAmountOfNothing)
{
    const float row = Game::Authoring::Theme::kItemRequestRowHeight;
    ItemRequestWindow* window = RequestWindow();
    // Opens the window on an entry and gives the columns two frames to place their lines before
    // positions are read. The request is passed as unusable, since these openings are about layout
    // alone. A failed ASSERT in here leaves the lambda, not the test.
    const auto open = [&](NationItemEntry* entry)
    {
        window->ShowRequest(ItemRequest::New(m_Player, nullptr, entry, nullptr, false, ItemRequest::Action::StartItem));
        ASSERT_TRUE(Driver().RunUntil([&] { return window->IsShown(); }, 3, "the request window"));
        Driver().Frames(2);
    };
    // With the money line gone, the points stand at 0 and the duration one row below. If the
    // hidden line kept its room they would be at -1 and -2 rows.
    open(m_Census);
    EXPECT_FALSE(Shown(window->moneyLine)) << "the census costs no money";
    EXPECT_TRUE(window->moneyLine->get_transform()->get_parent()->get_gameObject()->get_activeSelf())
        << "a hidden line keeps its object: only its parts go off";
    EXPECT_FLOAT_EQ(0.0f, LineTop(window->actionPointLine)) << "the points move up into the money's place";
    EXPECT_FLOAT_EQ(-row, LineTop(window->durationLine));
    EXPECT_EQ("20", Utf8(window->durationLine->get_text()));
    Driver().Tap("MainCanvas(Clone)/ItemRequestWindow/Root/Panel/Cancel");
    ASSERT_FALSE(window->IsShown());

    // With 90 money to pay all three lines are back, at 0, -1 and -2 rows, so the column must also
    // be able to open up again.
    open(m_Railways);
    EXPECT_TRUE(Shown(window->moneyLine));
    EXPECT_FLOAT_EQ(0.0f, LineTop(window->moneyLine));
    EXPECT_FLOAT_EQ(-row, LineTop(window->actionPointLine));
    EXPECT_FLOAT_EQ(-2.0f * row, LineTop(window->durationLine));
    Driver().Tap("MainCanvas(Clone)/ItemRequestWindow/Root/Panel/Cancel");

    // Shown, then hidden again: the lines after it close up once more.
    open(m_Census);
    EXPECT_FALSE(Shown(window->moneyLine));
    EXPECT_FLOAT_EQ(0.0f, LineTop(window->actionPointLine));
    EXPECT_FLOAT_EQ(-row, LineTop(window->durationLine));
}

// Both buttons say what they do in each mode: backing out of giving an item up keeps it.
TEST_F(ItemEntryViewTest, TheButtonsCaptionsFollowTheModeAndBackingOutOfARevokeKeepsTheItem)
{
    ItemRequestWindow* window = RequestWindow();
    m_Roads->SetStatus(NationItemEntry::kStatusCompleted);
    window->ShowRequest(ItemRequest::New(m_Player, nullptr, m_Roads, nullptr, true, ItemRequest::Action::RevokeItem));
    ASSERT_TRUE(Driver().RunUntil([&] { return window->IsShown(); }, 3, "the revoke window"));
    Driver().Frames(2);
    EXPECT_EQ("Cancel it", Utf8(window->buttonLabel->get_text()));
    EXPECT_EQ("Keep it", Utf8(window->secondLabel->get_text()));
    // The button object keeps its name Cancel while its caption reads "Keep it": the caption
    // follows the mode, the path does not.
    Driver().Tap("MainCanvas(Clone)/ItemRequestWindow/Root/Panel/Cancel");
    EXPECT_FALSE(window->IsShown());
    EXPECT_TRUE(m_Roads->IsCompleted());

    // The same window is used again for a start, so both captions have to be written on each
    // opening and not just when a revoke is shown.
    window->ShowRequest(ItemRequest::New(m_Player, nullptr, m_Census, nullptr, true, ItemRequest::Action::StartItem));
    ASSERT_TRUE(Driver().RunUntil([&] { return window->IsShown(); }, 3, "the start window"));
    EXPECT_EQ("Confirm", Utf8(window->buttonLabel->get_text()));
    EXPECT_EQ("Cancel", Utf8(window->secondLabel->get_text())) << "the refund's caption does not stay";
}

// A second tap on Confirm in the frames the window still closes starts nothing more; a window a load
// put away (the game's windows closed) keeps no request that a late confirm could still start.
TEST_F(ItemEntryViewTest, AConfirmTappedAgainWhileTheWindowClosesOrAfterALoadStartsNothingMore)
{
    ItemRequestWindow* window = RequestWindow();
    window->ShowRequest(ItemRequest::New(m_Player, nullptr, m_Census, nullptr, true, ItemRequest::Action::StartItem));
    ASSERT_TRUE(Driver().RunUntil([&] { return window->IsShown(); }, 3, "the request window"));
    Driver().Frame();
    Driver().Tap("MainCanvas(Clone)/ItemRequestWindow/Root/Panel/Confirm");
    ASSERT_FALSE(window->IsShown());
    // The object may stay active for a while after the window counts as not shown; a tap by path
    // is tried only while it can still be hit.
    if (window->get_gameObject()->get_activeInHierarchy())
        Driver().Tap("MainCanvas(Clone)/ItemRequestWindow/Root/Panel/Confirm");
    // Called directly as well, so the check does not depend on whether the closing window could
    // still be tapped. The order for census from the first confirm must stay the only one.
    window->OnClickConfirm();
    Driver().Frames(30);
    EXPECT_EQ(1u, m_Items->orders.size());

    window->ShowRequest(ItemRequest::New(m_Player, nullptr, m_Roads, nullptr, true, ItemRequest::Action::StartItem));
    ASSERT_TRUE(Driver().RunUntil([&] { return window->IsShown(); }, 3, "the second request"));
    // The way a window is put away without the player's choice. The request for roads must go with
    // it, or the late confirm below would make a second order.
    Panels()->CloseGameWindows();
    EXPECT_FALSE(window->IsShown());
    window->OnClickConfirm();
    Driver().Frames(30);
    EXPECT_EQ(1u, m_Items->orders.size()) << "the closed request is gone with its window";
}

// A request the window cannot show (an own-item action on an item the nation does not hold) leaves the
// shown one as it was: Confirm still starts what the player sees, and its completion still closes it.
TEST_F(ItemEntryViewTest, ARequestTheWindowCannotShowLeavesTheShownRequestInPlace)
{
    ItemRequestWindow* window = RequestWindow();
    window->ShowRequest(ItemRequest::New(m_Player, nullptr, m_Census, nullptr, true, ItemRequest::Action::StartItem));
    ASSERT_TRUE(Driver().RunUntil([&] { return window->IsShown(); }, 3, "the request window"));
    // An entry made on its own and held by no nation, while StartItem asks for one of the player's
    // own. Showing it must not replace the request for census that is already up.
    Game::ItemRegistryEntry* foreign = Game::ItemRegistryEntry::New();
    window->ShowRequest(ItemRequest::New(m_Player, nullptr, foreign, nullptr, true, ItemRequest::Action::StartItem));
    Driver().Frame();
    Driver().Tap("MainCanvas(Clone)/ItemRequestWindow/Root/Panel/Confirm");
    Driver().Frames(5);
    // An ASSERT, because the next line takes the front of the list, which must not be empty.
    ASSERT_EQ(1u, m_Items->orders.size()) << "the shown request was confirmed";
    EXPECT_EQ(m_Census, m_Items->orders.front()->entry);
}

TEST_F(ItemEntryViewTest, ARefundIsTheModelsTruncatedShare)
{
    // The ratio comes from the item registry that the session hands out, so the test puts in one
    // of its own with a ratio of one half.
    GameObject* holder = Keep(GameObject::New(scriptrt::StringNew("Items")));
    auto* registry = holder->AddComponent<Game::ItemRegistry>();
    registry->itemRefundRatio = 0.5f;
    m_Session->SetItemRegistry(registry);
    // Census now costs 5 money and 3 points, two odd amounts, so that half of each has a fraction
    // to drop: 2.5 becomes 2 and 1.5 becomes 1.
    m_Census->data->fixedResourceCost = 5;
    ASSERT_TRUE(m_Items->StartEntry(m_Census));
    EXPECT_EQ(2, m_Items->GetCancelRefund(m_Census, nullptr).money) << "0.5 of 5";
    EXPECT_EQ(1, m_Items->GetCancelRefund(m_Census, nullptr).primary) << "0.5 of 3";

    ItemRequestWindow* window = RequestWindow();
    // Cancelling a running order puts the window into refund mode: the amounts carry a plus and
    // stay white, as nothing has to be held, and the duration has no meaning and hides.
    window->ShowRequest(ItemRequest::New(m_Player, nullptr, m_Census, nullptr, true, ItemRequest::Action::CancelOrder));
    EXPECT_TRUE(window->IsRefundMode());
    EXPECT_EQ("+2", Utf8(window->moneyLine->get_text()));
    EXPECT_EQ(kWhite, window->moneyLine->get_color());
    EXPECT_EQ("+1", Utf8(window->actionPointLine->get_text()));
    EXPECT_FALSE(Shown(window->durationLine));
    // Read after the start and not worked out from the opening 100, so the check rests on the
    // difference of 2 alone.
    const int32_t before = Money()->GetValue();
    window->OnClickConfirm();
    EXPECT_EQ(before + 2, Money()->GetValue()) << "what the window showed";
    // The session gives up the registry again, so it does not go on pointing at an object that
    // belongs to this test.
    m_Session->SetItemRegistry(nullptr);
}

TEST_F(ItemEntryViewTest, AnOwnItemsWindowClosesWhenItCompletesAndAPairWindowStays)
{
    ItemRequestWindow* window = RequestWindow();
    window->ShowRequest(ItemRequest::New(m_Player, nullptr, m_Roads, nullptr, true, ItemRequest::Action::StartItem));
    ASSERT_TRUE(Driver().RunUntil([&] { return window->IsShown(); }, 3, "the own window"));
    // A refresh with roads still open must leave the window alone; the same call closes it once
    // the item is completed. Both are needed to show that the completion is the cause.
    window->RefreshItems();
    EXPECT_TRUE(window->IsShown());
    m_Roads->SetStatus(NationItemEntry::kStatusCompleted);
    window->RefreshItems();
    EXPECT_FALSE(window->IsShown()) << "completed while shown";

    // An order between two nations has no entry of the player whose completion could close the
    // window, so a refresh leaves it up until the player cancels.
    Game::ItemRegistryEntry* order = Game::ItemRegistryEntry::New();
    order->name = scriptrt::StringNew("pact");
    Game::Nation* other = Nation("Other");
    window->ShowRequest(ItemRequest::New(m_Player, other, order, nullptr, true, ItemRequest::Action::StartOrder));
    ASSERT_TRUE(Driver().RunUntil([&] { return window->IsShown(); }, 3, "the pair window"));
    Driver().Frames(3);
    window->RefreshItems();
    EXPECT_TRUE(window->IsShown());
    window->OnClickCancel();
    EXPECT_FALSE(window->IsShown());
}

TEST_F(ItemEntryViewTest, TheModelsPanelHookOpensTheCostDialogForAnOwnItemAndTheRequestWindowForAnOrder)
{
    // Fills the static hooks through which the model opens screens. The same hook leads to two
    // places: the cost dialog for an item of the player's own, the request window for an order
    // with another nation.
    Game::ScreenHooks::Install();
    ASSERT_NE(nullptr, Game::ItemRegistry::Screens.showPanel);
    Game::ItemRegistry::Screens.showPanel(
        ItemRequest::New(m_Player, nullptr, m_Roads, nullptr, true, ItemRequest::Action::StartItem));
    EXPECT_TRUE(Driver().RunUntil([&] { return RequestWindow()->costPanel->IsShown(); }, 60, "the cost dialog"));
    EXPECT_FALSE(RequestWindow()->IsShown());
    // Closed before the second request, so that the two screens do not overlap.
    RequestWindow()->costPanel->Close();
    Game::ItemRegistryEntry* order = Game::ItemRegistryEntry::New();
    order->name = scriptrt::StringNew("pact");
    Game::ItemRegistry::Screens.showPanel(
        ItemRequest::New(m_Player, Nation("Other"), order, nullptr, true, ItemRequest::Action::StartOrder));
    EXPECT_TRUE(Driver().RunUntil([&] { return RequestWindow()->IsShown(); }, 3, "the request window"));
    Game::ScreenHooks::Clear();
}

TEST_F(ItemEntryViewTest, TheDependentsWindowListsRunningAndCompletedDependentsOnPooledChips)
{
    auto* window = dynamic_cast<Game::ItemDependentsWindow*>(Panels()->GetItemDependentsWindow());
    ASSERT_NE(nullptr, window);
    NationItemEntry* bridges = Item("bridges", 1, 1, 1, 1);
    NationItemEntry* canals = Item("canals", 1, 1, 1, 1);
    // Replaces the list from SetUp with one dependent in each state. The idle one is left out and
    // the other two keep the order of the list.
    m_Roads->dependents = {m_Railways, bridges, canals};
    m_Railways->SetStatus(NationItemEntry::kStatusIdle);
    bridges->SetStatus(NationItemEntry::kStatusRunning);
    canals->SetStatus(NationItemEntry::kStatusCompleted);
    window->ShowEntry(m_Roads);
    ASSERT_TRUE(Driver().RunUntil([&] { return window->IsShown(); }, 3, "the dependents window"));
    EXPECT_EQ("roads", Utf8(window->titleText->get_text()));
    ASSERT_EQ(2, window->chips->Count()) << "status 0 not listed";
    EXPECT_EQ(bridges, (*window->chips)[0]->GetEntry());
    EXPECT_EQ(canals, (*window->chips)[1]->GetEntry());

    m_Harbours->dependents = {canals};
    // Kept to compare by address: the second opening must fill the same chip again and not make a
    // new one.
    Game::ItemFocusButton* first = (*window->chips)[0];
    window->ShowEntry(m_Harbours);
    // Harbours has one listed dependent, yet the pool still holds two chips, so the count says
    // nothing of what is shown. The second chip is kept and switched off.
    ASSERT_EQ(2, window->chips->Count()) << "the chips are reused";
    EXPECT_EQ(first, (*window->chips)[0]);
    EXPECT_EQ(canals, first->GetEntry());
    EXPECT_TRUE(first->get_gameObject()->get_activeSelf());
    EXPECT_FALSE((*window->chips)[1]->get_gameObject()->get_activeSelf()) << "the surplus hidden";
}

TEST_F(ItemEntryViewTest, ASlotIconWithoutAnEntryShowsNoIconAndAnEmptyName)
{
    ItemRequestWindow* window = RequestWindow();
    Game::ItemSlotIcon* icon = VantoEngine::Object::Instantiate<Game::ItemSlotIcon>(window->requirementRowPrefab);
    // The icon is filled first so that the null entry afterwards has something to clear: the name,
    // the picture and the extra object of roads must not stay.
    icon->Set(m_Roads, true, true);
    EXPECT_EQ("roads", Utf8(icon->nameText->get_text()));
    EXPECT_EQ(kWhite, icon->nameText->get_color());
    icon->Set(nullptr, false, false);
    EXPECT_EQ("", Utf8(icon->nameText->get_text()));
    EXPECT_EQ(nullptr, icon->iconImage->get_sprite());
    EXPECT_FALSE(icon->iconImage->get_enabled());
    EXPECT_FALSE(icon->extraObject->get_activeSelf());
    VantoEngine::Object::DestroyImmediate(icon->get_gameObject());
}
// The least an action needs for these tests, a kind and a key; its other fields keep their
// defaults until a test sets them. Kind and key work together: the hidden kind hides for a listed
// key such as "Upkeep" but shows for "Shown", and the applied kind counts against the budget only
// with the key "Pool".
Game::NationActionDefinition* Action(int32_t kind, const char* key)
{
    Game::NationActionDefinition* action = Game::NationActionDefinition::New();
    action->kind = kind;
    action->key = scriptrt::StringNew(key);
    return action;
}

// An item whose pool action takes more of the budget than is free is refused with the budget message,
// before the start question and without telling the listeners; one that gives to the pool, or takes no
// more than is free, asks as ever.
TEST_F(ItemEntryViewTest, APoolActionTakingMoreThanTheFreeBudgetRefusesTheStart)
{
    // One pool action: the amount it changes, the free budget it meets, and whether the start is
    // refused. A negative change takes from the pool.
    struct Case
    {
        float change;
        int32_t free;
        bool refused;
    };
    ItemEntryView* card = Card();
    Game::BudgetModule* budget = Game::BudgetModule::Of(m_Player->GetStateSet()->GetBudget());
    ASSERT_NE(budget, nullptr);
    int32_t clicks = 0;
    card->AddClickedHandler([](NationItemEntry*, void* context) { ++*static_cast<int32_t*>(context); }, &clicks);
    // Amounts from designer data: NaN is no change, huge ones saturate at the int32 limits.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Taking 5 with 3 free is refused, while taking exactly the 5 that are free is allowed. A gain
    // is never refused, even with nothing free. The huge loss is held at the lowest int32 value,
    // and 1000 free does not cover it.
    for (const Case& c : {Case{-5.0f, 3, true}, Case{-5.0f, 5, false}, Case{4.0f, 0, false}, Case{nan, 0, false},
                          Case{3e10f, 0, false}, Case{-3e10f, 1000, true}})
    {
        SCOPED_TRACE(testing::Message() << c.change << " against " << c.free);
        m_Census->data->actions = scriptrt::List<Game::NationActionDefinition*>::New();
        m_Census->data->actions->Add(Action(Game::ItemActionRow::kAppliedKind, "Levy")); // another key: not counted
        Game::NationActionDefinition* pool = Action(Game::ItemActionRow::kAppliedKind, "Pool");
        pool->value = c.change;
        m_Census->data->actions->Add(pool);
        // Moves the fixed amount by the gap between the wanted and the present free budget. With a
        // fixed amount of 10 and 7 free, asking for 3 free gives 3 - 7 + 10 = 6. The next line
        // checks that the free amount followed.
        budget->fixedAmount = c.free - budget->GetFree() + budget->fixedAmount;
        ASSERT_EQ(c.free, budget->GetFree());
        card->Bind(m_Census);
        // NaN and values outside the int32 range are sorted out before the cast, because
        // converting such a float to an integer is undefined in C++. The bound of 3e9 lies beyond
        // the limit of about 2.147e9, and the ordinary cases stay far below it.
        const int32_t expected = std::isnan(c.change) ? 0
                                 : c.change > 3e9f    ? std::numeric_limits<int32_t>::max()
                                 : c.change < -3e9f   ? std::numeric_limits<int32_t>::min()
                                                      : static_cast<int32_t>(c.change);
        EXPECT_EQ(expected, card->allocationChange);
        const int32_t before = clicks;
        card->OnClick();
        ASSERT_TRUE(Driver().RunUntil([&] { return Popup()->IsShown(); }, 3, "a popup"));
        if (c.refused)
        {
            EXPECT_EQ("Not enough free budget", PopupTitle());
            EXPECT_EQ("census", PopupText());
            EXPECT_EQ(before, clicks);
            Popup()->ChooseFirst();
        }
        else
        {
            EXPECT_EQ("Start this item?", PopupText());
            EXPECT_EQ(before + 1, clicks);
            // Declined, so that no order is made and the next case meets the same empty list.
            Popup()->ChooseSecond();
        }
        Driver().Frames(2);
        EXPECT_TRUE(m_Items->orders.empty());
    }
}

// Two taps on a card the pool refuses, through the event system: the refusal, never a start, never a
// listener told, and no message left behind.
TEST_F(ItemEntryViewTest, ADoubleTapOnACardThePoolRefusesStartsNothing)
{
    ItemEntryView* card = Card();
    Game::BudgetModule* budget = Game::BudgetModule::Of(m_Player->GetStateSet()->GetBudget());
    ASSERT_NE(budget, nullptr);
    m_Census->data->actions = scriptrt::List<Game::NationActionDefinition*>::New();
    Game::NationActionDefinition* pool = Action(Game::ItemActionRow::kAppliedKind, "Pool");
    pool->value = -5.0f;
    m_Census->data->actions->Add(pool);
    // Sets the free budget to 4, one short of the 5 the action takes, by the same shift as in the
    // test above.
    budget->fixedAmount = 4 - budget->GetFree() + budget->fixedAmount;
    card->Bind(m_Census);
    int32_t clicks = 0;
    card->AddClickedHandler([](NationItemEntry*, void* context) { ++*static_cast<int32_t*>(context); }, &clicks);
    Driver().Frame();
    Driver().Tap(card->get_gameObject());
    ASSERT_TRUE(Popup()->IsShown());
    EXPECT_EQ("Not enough free budget", PopupTitle());
    Driver().Tap(card->get_gameObject()); // the second tap meets the shown message
    Driver().Frames(5);
    // A second tap may have brought up another message, so up to three are dismissed. The bound
    // keeps the test from looping for ever if one kept coming back, and each has to be the refusal
    // and not a start question.
    for (int32_t shown = 0; shown < 3 && Popup()->IsShown(); ++shown)
    {
        EXPECT_EQ("Not enough free budget", PopupTitle());
        Driver().Tap("MainCanvas(Clone)/PopupWindow/Root/Panel/Options/First");
        Driver().Frames(5);
    }
    EXPECT_FALSE(Popup()->IsShown());
    EXPECT_EQ(0, clicks);
    EXPECT_TRUE(m_Items->orders.empty());
    EXPECT_EQ(0, m_Items->GetUsedSlots());
}

TEST_F(ItemEntryViewTest, WithoutAnActionThatShowsTheCardHasOnePlainRowWithTheDescription)
{
    ItemEntryView* card = Card();
    m_Roads->data->description = scriptrt::StringNew("Paved roads between the towns");
    // A list that is empty and a list whose one action hides itself must look the same to the
    // player: one row with the description.
    for (const bool onlyHidden : {false, true})
    {
        m_Roads->data->actions = scriptrt::List<Game::NationActionDefinition*>::New();
        if (onlyHidden)
            m_Roads->data->actions->Add(Action(Game::ItemActionRow::kHiddenKind, "Upkeep"));
        card->Bind(m_Roads);
        ASSERT_EQ(1, card->actionRows->Count()) << onlyHidden;
        Game::ItemActionRow* row = (*card->actionRows)[0];
        EXPECT_EQ("Paved roads between the towns", Utf8(row->nameLabel->get_text())) << onlyHidden;
        // A plain row stands for no action; a leftover pointer here would tie it to the item shown
        // before.
        EXPECT_EQ(nullptr, row->action);
    }
    // One action that shows: one row per action, the hidden one hiding itself.
    m_Roads->data->actions->Add(Action(Game::ItemActionRow::kHiddenKind, "Shown"));
    card->Bind(m_Roads);
    ASSERT_EQ(2, card->actionRows->Count());
    EXPECT_FALSE((*card->actionRows)[0]->get_gameObject()->get_activeSelf());
    EXPECT_TRUE((*card->actionRows)[1]->get_gameObject()->get_activeSelf());
    // Back to an item without actions: the rows are reused, the surplus hidden.
    card->Bind(m_Census);
    EXPECT_EQ(2, card->actionRows->Count());
    EXPECT_EQ(1, card->GetShownActionRowCount());
}

TEST_F(ItemEntryViewTest, AnActionRowHidesAListedKeyDropsTheCountOfAnEndedRecordAndMayRefuseItsTooltip)
{
    ItemEntryView* card = Card();
    Game::ItemActionRow* row = VantoEngine::Object::Instantiate<Game::ItemActionRow>(card->actionRowPrefab);
    row->get_transform()->SetParent(m_Canvas->get_transform());
    row->get_gameObject()->SetActive(true);
    // Set reports by its result whether the row has anything to show, and switches the object off
    // itself when it has not.
    EXPECT_FALSE(row->Set(Action(Game::ItemActionRow::kHiddenKind, "Upkeep"), m_Roads, 0, true, 3, 1));
    EXPECT_FALSE(row->get_gameObject()->get_activeSelf()) << "a listed key of the pool kind";

    // The refused Set left the object off, so it is switched on again before the row is used for a
    // key that shows.
    row->get_gameObject()->SetActive(true);
    Game::NationModule* module = m_Player->GetModuleOfKind(Game::ItemActionRow::kHiddenKind);
    ASSERT_NE(nullptr, module);
    // A fresh list with a single record for "Levy", so the state set on that record in the loop is
    // the one the row finds.
    module->keyedValues = scriptrt::List<Game::ModuleKeyedValue*>::New();
    Game::ModuleKeyedValue* record = Game::ModuleKeyedValue::New(scriptrt::StringNew("Levy"));
    module->keyedValues->Add(record);
    struct Case
    {
        int32_t state;
        const char* name;
    };
    // With state 1 the row adds the count of 3 through the "{0}x" text, giving "Levy (3x)"; with
    // state 2 the count is dropped and the name stands alone.
    for (const Case& c : {Case{1, "Levy (3x)"}, Case{2, "Levy"}})
    {
        record->first = c.state;
        // Written anew in each round, as the first one leaves "Levy (3x)" in the label.
        row->nameLabel->set_text(scriptrt::StringNew("Levy"));
        EXPECT_TRUE(row->Set(Action(Game::ItemActionRow::kHiddenKind, "Levy"), m_Roads, 0, true, 3, 1));
        EXPECT_EQ(c.name, Utf8(row->nameLabel->get_text())) << "record state " << c.state;
    }

    row->SetPlain(scriptrt::StringNew("Plain words"), scriptrt::StringNew(""));
    // The count decides whether the row offers a tooltip at all: with 0 it refuses, with 1 the
    // same words are shown.
    row->tooltipCount = 0;
    EXPECT_FALSE(row->FillTooltip()) << "a tooltip count of 0";
    row->tooltipCount = 1;
    EXPECT_TRUE(row->FillTooltip());
    EXPECT_EQ((std::vector<std::string>{"Plain words"}),
              screentestsupport::ShownTooltipLines(Panels()->GetTooltipPanel()));
    row->SetHighlighted(true);
    EXPECT_EQ(kRed, row->valueLabel->get_color());
}

TEST_F(ItemEntryViewTest, TheAppliedFlagHoldsOnlyForACompletedItemsKindNineActionOfThePoolKey)
{
    ItemEntryView* card = Card();
    Game::ItemActionRow* row = VantoEngine::Object::Instantiate<Game::ItemActionRow>(card->actionRowPrefab);
    struct Case
    {
        int32_t status;
        int32_t kind;
        const char* key;
        bool applied;
    };
    // The first case meets all three conditions, and each of the others breaks exactly one: the
    // status is running, the kind is 8, or the key is not the pool's.
    for (const Case& c :
         {Case{2, 9, "Pool", true}, Case{1, 9, "Pool", false}, Case{2, 8, "Pool", false}, Case{2, 9, "Levy", false}})
    {
        m_Roads->status = c.status;
        row->item = m_Roads;
        row->action = Action(c.kind, c.key);
        EXPECT_EQ(c.applied, row->IsApplied()) << c.status << " " << c.kind << " " << c.key;
    }
    row->item = nullptr;
    EXPECT_FALSE(row->IsApplied()) << "no item";
    VantoEngine::Object::DestroyImmediate(row->get_gameObject());
}
} // namespace itementryviewtests

namespace itementryviewtests
{
// Guards against a list of listeners being walked while one of them destroys another's owner.
TEST_F(ItemEntryViewTest, ACardDestroyedByAnotherListenerOfTheSameChangeIsNotRefreshed)
{
    ItemEntryView* first = Card(150.0f);
    ItemEntryView* second = Card(250.0f);
    // The pointer is cleared once the card is destroyed, so a further change would not destroy it
    // a second time.
    struct Closing
    {
        ItemEntryView* card;
    } closing{second};
    const auto closer = [](NationItemEntry*, void* context)
    {
        auto* state = static_cast<Closing*>(context);
        if (state->card != nullptr)
            VantoEngine::Object::DestroyImmediate(state->card->get_gameObject());
        state->card = nullptr;
    };
    // Added before either card is bound, so it comes ahead of both in the entry's list and the
    // second card is already gone when its turn comes.
    m_Roads->AddChangedHandler(closer, &closing);
    first->Bind(m_Roads);
    second->Bind(m_Roads);
    m_Roads->SetStatus(NationItemEntry::kStatusRunning);
    EXPECT_EQ(1, first->GetDisplayType());
    // The destroyed card keeps the 0 it had from its bind; a refresh that still reached it would
    // have left 1, as on the first card.
    EXPECT_EQ(0, second->GetDisplayType()) << "destroyed before its turn";
    m_Roads->RemoveChangedHandler(closer, &closing);
}

TEST_F(ItemEntryViewTest, ACardNeverWokenThenDestroyedNoLongerFollowsItsEntry)
{
    GameObject* hidden = Game::Authoring::RectObject("Hidden", m_Canvas->get_transform());
    // Switched off before the card is built under it, so the card is bound without ever having
    // woken.
    hidden->SetActive(false);
    ItemEntryView* card = Game::Authoring::BuildItemEntryCard(
        hidden->get_transform(),
        {0.0f, 0.0f, Game::Authoring::Theme::kItemCardWidth, Game::Authoring::Theme::kItemCardHeight}, nullptr);
    card->Bind(m_Roads);
    VantoEngine::Object::DestroyImmediate(hidden);
    // A change is sent through the list first; after it no trace of the destroyed card may be left
    // among the followers.
    m_Roads->SetStatus(NationItemEntry::kStatusRunning);
    EXPECT_TRUE(m_Roads->changedListeners.empty());
}

TEST_F(ItemEntryViewTest, ConfirmingAStartOnAnItemThatCompletedMeanwhileChangesNothing)
{
    ItemRequestWindow* window = RequestWindow();
    window->ShowRequest(ItemRequest::New(m_Player, nullptr, m_Roads, nullptr, true, ItemRequest::Action::StartItem));
    ASSERT_TRUE(Driver().RunUntil([&] { return window->IsShown(); }, 3, "the request window"));
    // The item completes behind the open window, and no refresh tells the window. The confirm
    // therefore has to look at the item again and not rely on what was true when it opened.
    m_Roads->SetStatus(NationItemEntry::kStatusCompleted);
    window->OnClickConfirm();
    EXPECT_FALSE(window->IsShown());
    EXPECT_TRUE(m_Items->orders.empty());
    EXPECT_EQ(100, Money()->GetValue());
    EXPECT_EQ(0, m_Items->GetUsedSlots());
}

// The share is cost times ratio with the fraction dropped, and 0 wherever the product is negative
// or not a number.
TEST_F(ItemEntryViewTest, ARefundShareIsNeverNegative)
{
    struct Case
    {
        int32_t cost;
        float ratio;
        int32_t share;
    };
    // 5 at one half is 2.5 and gives 2; 7 gives 3. A NaN ratio, a negative one and minus infinity
    // all give 0. So does a cost of 0 with an infinite ratio, as that product is NaN. The full
    // ratio gives back the whole 5.
    for (const Case& c : {Case{5, 0.5f, 2}, Case{7, 0.5f, 3}, Case{5, std::numeric_limits<float>::quiet_NaN(), 0},
                          Case{5, -0.5f, 0}, Case{5, -std::numeric_limits<float>::infinity(), 0},
                          Case{0, std::numeric_limits<float>::infinity(), 0}, Case{5, 1.0f, 5}})
        EXPECT_EQ(c.share, Game::NationItemModule::RefundShare(c.cost, c.ratio)) << c.cost << " " << c.ratio;
}

TEST_F(ItemEntryViewTest, TheStartQuestionOutlivesACardWhoseWindowClosesOnTheTap)
{
    // The card gets a panel of its own as its parent, so the listener can take away the whole
    // window and the card with it.
    GameObject* panel = Game::Authoring::RectObject("Panel", m_Canvas->get_transform());
    ItemEntryView* card = Game::Authoring::BuildItemEntryCard(
        panel->get_transform(),
        {300.0f, 200.0f, Game::Authoring::Theme::kItemCardWidth, Game::Authoring::Theme::kItemCardHeight}, nullptr);
    card->Bind(m_Roads);
    // Destroys the panel while the card is still handling the tap. The question must hold what it
    // needs itself, since its card is gone by the time the player answers.
    const auto closer = [](NationItemEntry*, void* context)
    { VantoEngine::Object::Destroy(static_cast<GameObject*>(context)); };
    card->AddClickedHandler(closer, panel);
    Driver().Frame();
    Driver().Tap(card->get_gameObject());
    ASSERT_TRUE(Driver().RunUntil([&] { return Popup()->IsShown(); }, 3, "the start question"));
    Driver().Tap("MainCanvas(Clone)/PopupWindow/Root/Panel/Options/First");
    Driver().Frame();
    EXPECT_EQ(1u, m_Items->orders.size()) << "the question outlives its card";
    EXPECT_TRUE(m_Roads->changedListeners.empty());
}
} // namespace itementryviewtests

namespace itementryviewtests
{
// What a card's action rows show, row by row: shown, name, value, icon.
std::vector<std::string> RowsOf(const ItemEntryView* card)
{
    std::vector<std::string> rows;
    // A card that has built no rows yet gives an empty result. Rows that are switched off are
    // passed over, so a card with spare rows in its pool can equal a fresh one without them.
    for (int32_t i = 0; card->actionRows != nullptr && i < card->actionRows->Count(); ++i)
    {
        Game::ItemActionRow* row = (*card->actionRows)[i];
        if (row->get_gameObject()->get_activeSelf())
            rows.push_back(Utf8(row->nameLabel->get_text()) + "|" + Utf8(row->valueLabel->get_text()) + "|" +
                           (row->iconImage->get_sprite() != nullptr ? "icon" : "none"));
    }
    return rows;
}

// Binds one card to item after item and compares it each time with a card made just for that item,
// so anything a reused row failed to reset shows up as a difference.
TEST_F(ItemEntryViewTest, ReusedActionRowsShowWhatFreshRowsShow)
{
    Game::NationModule* module = m_Player->GetModuleOfKind(Game::ItemActionRow::kHiddenKind);
    ASSERT_NE(nullptr, module);
    // An existing list is kept and added to; one is made only where the module has none.
    if (module->fieldInfos == nullptr)
        module->fieldInfos = scriptrt::List<Game::ModuleFieldInfo*>::New();
    // Gives the module words for "Levy", while "Unknown" gets none. The cases need both kinds of
    // key to compare rows with and without a name from the module.
    Game::ModuleFieldInfo* levy = Game::ModuleFieldInfo::New(scriptrt::StringNew("Levy"));
    levy->displayName = scriptrt::StringNew("Levy");
    module->fieldInfos->Add(levy);
    const auto actions = [](std::initializer_list<const char*> keys)
    {
        auto* list = scriptrt::List<Game::NationActionDefinition*>::New();
        for (const char* key : keys)
            list->Add(Action(Game::ItemActionRow::kHiddenKind, key));
        return list;
    };
    m_Roads->data->description = scriptrt::StringNew("Paved roads");
    m_Census->data->description = scriptrt::StringNew("Counted heads");
    // Four actions first, so the pool is larger than any later case needs and the surplus rows
    // have to be dealt with. The first row is also highlighted, a colour that must not survive the
    // next bind.
    m_Roads->data->actions = actions({"Levy", "Levy", "Hidden", "Levy"});
    struct Case
    {
        const char* name;
        NationItemEntry* entry;
        std::initializer_list<const char*> keys;
    };
    ItemEntryView* reused = Card(150.0f);
    reused->Bind(m_Roads);
    (*reused->actionRows)[0]->SetHighlighted(true);
    for (const Case& c :
         {Case{"fewer rows after more", m_Census, {"Levy"}}, Case{"an action no module words", m_Census, {"Unknown"}},
          Case{"only hidden actions", m_Census, {"Upkeep"}}, Case{"hidden among shown", m_Harbours, {"Hidden", "Levy"}},
          Case{"more rows again", m_Roads, {"Levy", "Unknown", "Levy"}}})
    {
        c.entry->data->actions = actions(c.keys);
        reused->Bind(c.entry);
        ItemEntryView* fresh = Card(250.0f);
        fresh->Bind(c.entry);
        EXPECT_EQ(RowsOf(fresh), RowsOf(reused)) << c.name;
        // Bounded by the fresh card, as the reused one has at least as many rows from its first
        // bind. The colours are compared apart because the row texts say nothing of them.
        for (int32_t i = 0; i < fresh->actionRows->Count(); ++i)
            EXPECT_EQ((*fresh->actionRows)[i]->valueLabel->get_color(),
                      (*reused->actionRows)[i]->valueLabel->get_color())
                << c.name;
        VantoEngine::Object::DestroyImmediate(fresh->get_gameObject());
    }
}
TEST_F(ItemEntryViewTest, TheOwnRequestShowsWhatTheItemYieldsAndARowPerActionAndGivingItUpNegatesThem)
{
    m_Roads->data->resourceUpkeep = 3;
    // The item takes 2 from the pool and the player has none free, so the line reads "0/2" in red
    // when starting.
    m_Roads->data->budgetCost = 2.0f;
    m_Roads->effectDays = 30;
    m_Roads->data->actions = scriptrt::List<Game::NationActionDefinition*>::New();
    Game::NationActionDefinition* timed = Action(5, "Taxes");
    timed->tracking = Game::NationActionDefinition::kTrackingTimed;
    m_Roads->data->actions->Add(timed);
    ItemRequestWindow* window = RequestWindow();
    // Counts the rows that are switched on, since pooled rows stay in the list after their item is
    // gone.
    const auto shownActionRows = [window]
    {
        int32_t shown = 0;
        for (int32_t i = 0; window->actionRows != nullptr && i < window->actionRows->Count(); ++i)
            shown += (*window->actionRows)[i]->get_gameObject()->get_activeSelf() ? 1 : 0;
        return shown;
    };

    window->ShowRequest(ItemRequest::New(m_Player, nullptr, m_Roads, nullptr, true, ItemRequest::Action::StartItem));
    ASSERT_TRUE(Driver().RunUntil([&] { return window->IsShown(); }, 3, "the request window"));
    ASSERT_TRUE(window->gainsArea->get_activeSelf());
    EXPECT_EQ("3", Utf8(window->gainLineA->get_text()));
    EXPECT_FALSE(Shown(window->gainLineB)) << "no second amount";
    ASSERT_TRUE(Shown(window->poolLine));
    EXPECT_EQ("0/2", Utf8(window->poolLine->get_text())) << "nothing of the pool free";
    EXPECT_EQ(kRed, window->poolLine->get_color());
    ASSERT_TRUE(window->actionsArea->get_activeSelf());
    ASSERT_EQ(1, shownActionRows());
    // The ending comes from the 30 effect days put into the "{0} days" text. The words before it
    // are left open here.
    const std::string detail = Utf8((*window->actionRows)[0]->GetDetailText()->get_text());
    EXPECT_TRUE(detail.ends_with(" (30 days)")) << detail << ": a timed action says how long";
    window->OnClickCancel();

    // Given up: what it added is taken away, the pool comes back.
    m_Roads->SetStatus(NationItemEntry::kStatusCompleted);
    // Revoking turns the signs round: the gain of 3 is shown as -3, and the 2 of the pool come
    // back as +2 in white, with no holding to compare against.
    window->ShowRequest(ItemRequest::New(m_Player, nullptr, m_Roads, nullptr, true, ItemRequest::Action::RevokeItem));
    EXPECT_EQ("-3", Utf8(window->gainLineA->get_text()));
    EXPECT_EQ("+2", Utf8(window->poolLine->get_text()));
    EXPECT_EQ(kWhite, window->poolLine->get_color());
    EXPECT_EQ(1, shownActionRows());
    window->OnClickCancel();

    // Nothing yielded, no action: both areas hidden, the pooled row too.
    window->ShowRequest(ItemRequest::New(m_Player, nullptr, m_Census, nullptr, true, ItemRequest::Action::StartItem));
    EXPECT_FALSE(window->gainsArea->get_activeSelf());
    EXPECT_FALSE(window->actionsArea->get_activeSelf());
    EXPECT_EQ(0, shownActionRows());
    window->OnClickCancel();
}

TEST_F(ItemEntryViewTest, TheCardsMainButtonFollowsTheStateAndWhetherThePlayerCanDoItNow)
{
    Game::ItemEntryCard* card = Card();
    const auto grey = Game::Authoring::Theme::kUnusableColour;
    // Both helpers read the button when called, so the same two lines serve after each bind.
    const auto colour = [card] { return card->mainButton->get_targetGraphic()->get_color(); };
    const auto caption = [card] { return Utf8(card->mainButtonCaption->get_text()); };

    card->Bind(m_Roads);
    EXPECT_TRUE(card->mainButton->get_interactable()) << "not started";
    EXPECT_EQ(kWhite, colour()) << "affordable, a slot free";
    EXPECT_EQ("Start", caption());
    // The two signals differ here: an item not yet started can be pressed, but grey tells that it
    // cannot be started now. Only a state with nothing to do, such as running, takes the press
    // away as well.
    card->Bind(m_Railways);
    EXPECT_TRUE(card->mainButton->get_interactable());
    EXPECT_EQ(grey, colour()) << "its prerequisite is not done";

    ASSERT_TRUE(m_Items->StartEntry(m_Roads));
    card->Bind(m_Roads);
    EXPECT_EQ(1, card->GetDisplayType());
    EXPECT_FALSE(card->mainButton->get_interactable()) << "running";
    EXPECT_EQ(grey, colour());

    m_Harbours->SetStatus(NationItemEntry::kStatusCompleted);
    card->Bind(m_Harbours);
    EXPECT_TRUE(card->mainButton->get_interactable()) << "completed and revocable";
    EXPECT_EQ("Revoke", caption());
    // The colour is compared with the model's own answer, so this holds whatever decides if
    // harbours can be revoked at this moment.
    EXPECT_EQ(m_Harbours->CanRevoke(m_Player) ? kWhite : grey, colour());
    m_Harbours->data->permanent = true;
    // Changing the definition tells nobody, so the refresh is asked for by hand.
    card->Refresh();
    EXPECT_FALSE(card->mainButton->get_interactable()) << "a permanent item is never revoked";
    EXPECT_EQ(grey, colour());
}

TEST_F(ItemEntryViewTest, TheCardsDescriptionLineHidesWhenEmptyAndItsMainButtonStartsTheItem)
{
    Game::ItemEntryCard* card = Card();
    m_Roads->data->description = scriptrt::StringNew("Paved roads between the towns");
    // The item without a description is bound first, so the line has to come back for roads and
    // not merely start out visible.
    card->Bind(m_Census);
    EXPECT_FALSE(card->descriptionObject->get_activeSelf()) << "no description";
    card->Bind(m_Roads);
    ASSERT_TRUE(card->descriptionObject->get_activeSelf());
    EXPECT_EQ("Paved roads between the towns", Utf8(card->descriptionText->get_text()));

    Driver().Frame(); // the new card laid out
    // The button lies on the card, which reacts to taps itself. The single order checked below
    // shows that one tap does not start the item by both ways.
    Driver().Tap(card->mainButton->get_gameObject());
    ASSERT_TRUE(Driver().RunUntil([&] { return Popup()->IsShown(); }, 3, "the start question"));
    EXPECT_EQ("roads", PopupTitle());
    Driver().Tap("MainCanvas(Clone)/PopupWindow/Root/Panel/Options/First");
    Driver().Frame();
    EXPECT_EQ(1u, m_Items->orders.size()) << "started once";
    EXPECT_EQ(1, card->GetDisplayType());
    EXPECT_FALSE(card->mainButton->get_interactable());
}

TEST_F(ItemEntryViewTest, TheEffectRowsShowWhatTheItemWouldAddAndACompletedOneWhatItAdded)
{
    ItemEntryView* card = Card();
    m_Roads->data->resourceUpkeep = 3;
    card->Bind(m_Roads);
    ASSERT_TRUE(Shown(card->effectRowA));
    EXPECT_EQ("3", Utf8(card->effectRowA->get_text()));
    EXPECT_FALSE(Shown(card->effectRowB)) << "no second amount";
    // The amount stored on the entry and the one in the definition are made to differ. A completed
    // item must show the stored 3 and not the 5 that a start would bring now.
    m_Roads->appliedResourceUpkeep = 3;
    m_Roads->data->resourceUpkeep = 5;
    m_Roads->SetStatus(NationItemEntry::kStatusCompleted);
    EXPECT_EQ(2, card->GetDisplayType());
    EXPECT_EQ("3", Utf8(card->effectRowA->get_text())) << "what it added when it completed";
}

TEST_F(ItemEntryViewTest, RelationIconsMarkAnUnfinishedPrerequisiteAndLinkAnExcludedItem)
{
    ItemEntryView* card = Card();
    card->Bind(m_Railways);
    ASSERT_EQ(1, card->prerequisiteIcons->Count());
    ASSERT_EQ(1, card->linkedIcons->Count());
    // Kept to look at the same objects after later binds. Railways has one icon of each kind, and
    // each kind has its own mark: unfinished for the prerequisite, the link for the excluded item.
    Game::ItemRelationIcon* prerequisite = (*card->prerequisiteIcons)[0];
    Game::ItemRelationIcon* linked = (*card->linkedIcons)[0];
    EXPECT_TRUE(card->relationContainer->get_activeSelf());
    EXPECT_TRUE(prerequisite->notCompletedMark->get_activeSelf()) << "roads not completed";
    EXPECT_FALSE(prerequisite->linkMark->get_activeSelf());
    EXPECT_TRUE(linked->linkMark->get_activeSelf());
    EXPECT_FALSE(linked->notCompletedMark->get_activeSelf());
    ASSERT_TRUE(linked->FillTooltip());
    EXPECT_EQ((std::vector<std::string>{"Excludes harbours"}),
              screentestsupport::ShownTooltipLines(Panels()->GetTooltipPanel()));
    ASSERT_TRUE(prerequisite->FillTooltip());
    EXPECT_EQ((std::vector<std::string>{"roads"}), screentestsupport::ShownTooltipLines(Panels()->GetTooltipPanel()));

    m_Roads->SetStatus(NationItemEntry::kStatusCompleted);
    card->Bind(m_Railways);
    EXPECT_FALSE(prerequisite->notCompletedMark->get_activeSelf()) << "done now, the same icon rebound";
    // An item relating to nothing: no icon, the container hidden.
    card->Bind(m_Census);
    EXPECT_EQ(0, card->prerequisiteIcons->Count());
    EXPECT_EQ(0, card->linkedIcons->Count());
    EXPECT_FALSE(card->relationContainer->get_activeSelf());
}

TEST_F(ItemEntryViewTest, ADefinitionAloneShowsItsKeyCostsAndAPlaceholderPerRelatedKey)
{
    ItemEntryView* card = Card();
    // An entry is bound first, so that its icons and its following are there to be dropped when
    // the bare definition takes over.
    card->Bind(m_Railways);
    Game::ItemNode* node = Game::ItemNode::New();
    node->key = scriptrt::StringNew("canals");
    // More than the 100 held, so the row reads "100/200" in red: the player's money counts even
    // though no entry stands behind the item.
    node->fixedResourceCost = 200;
    node->budgetCost = 2.9f;
    node->duration = 12;
    node->prerequisiteKeys = scriptrt::List<scriptrt::String*>::New();
    for (const char* key : {"roads", "harbours"})
        node->prerequisiteKeys->Add(scriptrt::StringNew(key));
    card->BindDefinition(node);
    EXPECT_EQ(nullptr, card->GetEntry()) << "no entry followed";
    EXPECT_EQ("canals", Utf8(card->nameText->get_text()));
    EXPECT_EQ("100/200", Utf8(card->moneyRow->get_text()));
    EXPECT_EQ(kRed, card->moneyRow->get_color());
    EXPECT_FALSE(Shown(card->actionPointRow));
    EXPECT_EQ("0/2", Utf8(card->poolRow->get_text())) << "2.9 truncated";
    EXPECT_EQ("12", Utf8(card->durationRow->get_text()));
    EXPECT_EQ(2, card->prerequisiteIcons->Count());
    EXPECT_EQ(0, card->linkedIcons->Count()) << "the earlier entry's linked icon gone";
    EXPECT_TRUE(card->relationContainer->get_activeSelf());
    // Its change no longer reaches the card.
    m_Railways->SetStatus(NationItemEntry::kStatusCompleted);
    EXPECT_EQ("canals", Utf8(card->nameText->get_text()));
}

TEST_F(ItemEntryViewTest, ADefinitionsPlaceholderIconsKeepNothingOfTheItemShownBefore)
{
    ItemEntryView* card = Card();
    card->Bind(m_Railways); // its prerequisite icon: roads, not completed
    Game::ItemNode* node = Game::ItemNode::New();
    node->key = scriptrt::StringNew("canals");
    node->prerequisiteKeys = scriptrt::List<scriptrt::String*>::New();
    for (const char* key : {"roads", "harbours"})
        node->prerequisiteKeys->Add(scriptrt::StringNew(key));
    card->BindDefinition(node);
    ASSERT_EQ(2, card->prerequisiteIcons->Count());
    for (int32_t i = 0; i < 2; ++i)
    {
        // The first of these icons may be the one that showed roads, with its entry and its mark,
        // so both have to be cleared when it turns into a placeholder.
        Game::ItemRelationIcon* placeholder = (*card->prerequisiteIcons)[i];
        EXPECT_EQ(nullptr, placeholder->entry) << i << ": a tap must not open the tree on an earlier item";
        EXPECT_FALSE(placeholder->notCompletedMark->get_activeSelf()) << i;
        EXPECT_FALSE(placeholder->linkMark->get_activeSelf()) << i;
        ASSERT_TRUE(placeholder->FillTooltip());
        EXPECT_EQ((std::vector<std::string>{""}), screentestsupport::ShownTooltipLines(Panels()->GetTooltipPanel()))
            << i << ": no item named";
    }
}

TEST_F(ItemEntryViewTest, ASecondTapOnTheMainButtonWhileTheStartQuestionIsUpStartsTheItemOnce)
{
    Game::ItemEntryCard* card = Card();
    card->Bind(m_Roads);
    Driver().Frame();
    Driver().Tap(card->mainButton->get_gameObject());
    ASSERT_TRUE(Driver().RunUntil([&] { return Popup()->IsShown(); }, 3, "the start question"));
    // Sent while the question is up. Whether it is swallowed or asks again is left open; what
    // counts is that one order and one payment of 40 come out of it.
    Driver().Tap(card->mainButton->get_gameObject());
    Driver().Tap("MainCanvas(Clone)/PopupWindow/Root/Panel/Options/First");
    Driver().Frames(3);
    if (Popup()->IsShown()) // a second question, if the second tap asked one
        Driver().Tap("MainCanvas(Clone)/PopupWindow/Root/Panel/Options/First");
    Driver().Frames(3);
    EXPECT_EQ(1u, m_Items->orders.size());
    EXPECT_EQ(60, Money()->GetValue()) << "paid once";
}

TEST_F(ItemEntryViewTest, AnOfferOnAProvinceKeepsWhatTheOtherNationsActionRowsSay)
{
    Game::ItemRegistryEntry* order = Game::ItemRegistryEntry::New();
    order->name = scriptrt::StringNew("pact");
    order->effects = scriptrt::List<Game::NationActionDefinition*>::New();
    Game::NationActionDefinition* onTarget = Action(5, "Taxes");
    // The action works on the other nation, so its words could be built from the target, and a
    // province in the request must not take that place.
    onTarget->actsOnTarget = true;
    order->effects->Add(onTarget);
    Game::Nation* other = Nation("Other");
    Game::Province* province = Game::Province::New();
    province->SetInfo(worldtestsupport::NewRecord<Game::ProvinceInfo>("harbour"));
    province->name = scriptrt::StringNew("Harbour Province");
    ItemRequestWindow* window = RequestWindow();
    const auto detail = [window] { return Utf8((*window->actionRows)[0]->GetDetailText()->get_text()); };

    window->ShowRequest(ItemRequest::New(m_Player, other, order, nullptr, true, ItemRequest::Action::StartOrder));
    ASSERT_TRUE(Driver().RunUntil([&] { return window->IsShown(); }, 3, "the offer"));
    // Kept from the offer without a province as the measure for the next one, so the test does not
    // depend on the exact wording.
    const std::string withoutProvince = detail();
    window->OnClickCancel();
    window->ShowRequest(ItemRequest::New(m_Player, other, order, province, true, ItemRequest::Action::StartOrder));
    EXPECT_EQ(withoutProvince, detail()) << "the province's name is no action's words";
    window->OnClickCancel();
}

TEST_F(ItemEntryViewTest, TheDesignersMarkerShowsForAMarkedItemAndForItsDefinitionAlone)
{
    ItemEntryView* card = Card();
    // Set on the definition, which both ways of binding read. An unmarked item follows each marked
    // one, so the marker must also be switched off again.
    m_Roads->data->flag = true;
    card->Bind(m_Roads);
    EXPECT_TRUE(card->definitionMarker->get_activeSelf());
    card->Bind(m_Census);
    EXPECT_FALSE(card->definitionMarker->get_activeSelf());
    card->BindDefinition(m_Roads->data);
    EXPECT_TRUE(card->definitionMarker->get_activeSelf());
    card->BindDefinition(m_Census->data);
    EXPECT_FALSE(card->definitionMarker->get_activeSelf());
}

TEST_F(ItemEntryViewTest, ARelationIconDestroyedElsewhereIsMadeAgainOnTheNextBind)
{
    ItemEntryView* card = Card();
    card->Bind(m_Railways);
    ASSERT_EQ(1, card->prerequisiteIcons->Count());
    // Leaves a dead icon in the card's list while the list still counts one. The next bind has to
    // check that the icon is alive and not go by the count.
    VantoEngine::Object::DestroyImmediate((*card->prerequisiteIcons)[0]->get_gameObject());
    card->Bind(m_Railways);
    ASSERT_EQ(1, card->prerequisiteIcons->Count());
    Game::ItemRelationIcon* remade = (*card->prerequisiteIcons)[0];
    ASSERT_TRUE(VantoEngine::IsAlive(remade));
    EXPECT_EQ(m_Roads, remade->entry);
}
// A card opens out only for a completed item: its expanded and collapsed objects follow, a nested view
// is hidden and collapsed with it, and a fresh bind starts expanded whatever the last entry left. The
// detail object shows for an entry with dependents, never on a compact card, which also never expands.
TEST_F(ItemEntryViewTest, OnlyACompletedItemExpandsTheCardAndItsNestedViewsFollow)
{
    ItemEntryView* card = Card();
    ItemEntryView* nested = Card(400.0f);
    card->expandedObject = Keep(GameObject::New(scriptrt::StringNew("Expanded")));
    card->collapsedObject = Keep(GameObject::New(scriptrt::StringNew("Collapsed")));
    card->detailObject = Keep(GameObject::New(scriptrt::StringNew("Detail")));
    nested->expandedObject = Keep(GameObject::New(scriptrt::StringNew("NestedExpanded")));
    card->nestedViews = scriptrt::List<Game::ItemEntryView*>::New();
    card->nestedViews->Add(nested);
    // Completed through the entry it follows, so the nested view starts out expanded and its later
    // collapse can only come from the outer card.
    nested->Bind(m_Harbours);
    m_Harbours->SetStatus(NationItemEntry::kStatusCompleted);
    ASSERT_TRUE(nested->IsExpanded());

    card->Bind(m_Roads);
    EXPECT_FALSE(card->IsExpanded()) << "an open item stays collapsed";
    EXPECT_FALSE(card->expandedObject->get_activeSelf());
    EXPECT_TRUE(card->collapsedObject->get_activeSelf());
    EXPECT_TRUE(card->detailObject->get_activeSelf()) << "roads has a dependent";
    EXPECT_FALSE(nested->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(nested->IsExpanded()) << "a hidden nested view is collapsed too";
    EXPECT_FALSE(nested->expandedObject->get_activeSelf());

    // The change alone opens the card and brings the nested view's object back, without a new
    // bind.
    m_Roads->SetStatus(NationItemEntry::kStatusCompleted);
    EXPECT_TRUE(card->IsExpanded());
    EXPECT_TRUE(card->expandedObject->get_activeSelf());
    EXPECT_FALSE(card->collapsedObject->get_activeSelf());
    EXPECT_TRUE(nested->get_gameObject()->get_activeSelf());

    card->Bind(m_Census);
    EXPECT_FALSE(card->detailObject->get_activeSelf()) << "census has no dependents";
    EXPECT_FALSE(card->IsExpanded());
    // Census left the card collapsed. Roads is still completed, so this bind has to open the card
    // again and switch the objects over as well as the flag.
    card->Bind(m_Roads);
    EXPECT_TRUE(card->IsExpanded());
    EXPECT_TRUE(card->expandedObject->get_activeSelf()) << "the bind's expanded start is shown";

    ItemEntryView* compact = Card(500.0f);
    // Set before the bind, as the bind applies it. Railways is open and has a prerequisite but no
    // dependents; the expanded flag stays at the true the bind gives it, where an ordinary card
    // would collapse.
    compact->compact = true;
    compact->detailObject = Keep(GameObject::New(scriptrt::StringNew("CompactDetail")));
    compact->collapsedObject = Keep(GameObject::New(scriptrt::StringNew("CompactCollapsed")));
    compact->Bind(m_Railways);
    EXPECT_FALSE(compact->detailObject->get_activeSelf());
    EXPECT_TRUE(compact->IsExpanded()) << "a compact card keeps the bind's state";
}
} // namespace itementryviewtests
