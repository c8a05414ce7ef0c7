// Item trees, orders, registry entries and nation items in a small two-nation world.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Diplomacy/Blocs/Bloc.h"
#include "Game/Diplomacy/Blocs/BlocManager.h"
#include "Game/Model/Definitions/DefinitionDatabase.h"
#include "Game/Model/Definitions/ProvinceInfo.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Modules/ModuleSession.h"
#include "Game/Modules/NationActionRecord.h"
#include "Game/Modules/NationTiesModule.h"
#include "Game/Rules/Items/ItemOrder.h"
#include "Game/Rules/Items/ItemRegistry.h"
#include "Game/Rules/Items/ItemRequest.h"
#include "Game/Rules/Items/ItemTestSupport.h"
#include "Game/Rules/Notifications/Notification.h"
#include "Game/Rules/Notifications/NotificationManager.h"
#include "Game/Rules/Ranking/WorldCycleManager.h"
#include "ScriptingAPI/Animation/AnimationCurve.h"
#include "ScriptingAPI/Math/Random.h"
#include "Testing/LogCapture.h"

namespace itemtests
{
using Game::ItemOrder;
using Game::ItemOrderState;
using Game::NationItemEntry;
using nationtestsupport::Text;
using nationtestsupport::Utf8;

// The popups the screens were asked to show: title, message, image name, whether effects came along.
struct ShownPopup
{
    // The hook copies each text into a std::string at the time of the call, so a test can compare
    // it later without touching the script string again.
    std::string title;
    std::string message;
    std::string image;
    // Records that a list pointer came along, not what it held: an empty list would count as true
    // just like a filled one.
    bool effects = false;
};
// The screen hooks are lambdas without captures, so what they record has to live at namespace
// scope. A test that checks several cases in a row clears this between them, since the hook
// appends.
std::vector<ShownPopup> s_ItemPopups;
// The requests in the order the panels were asked for. These are borrowed pointers, compared by
// identity or counted; nothing here deletes them.
std::vector<Game::ItemRequest*> s_ItemPanels;

// Adds the recorded screen calls to the shared world fixture. A test that wants popups calls
// WatchPopups after Build, and a test that wants panels installs its own showPanel hook.
class ItemTest : public itemtestsupport::ItemWorldTest
{
protected:
    void TearDown() override
    {
        // Screens is static and outlives the fixture. Without this reset a hook set by one test
        // would go on recording in the next, and a test that relies on having no hook would depend
        // on the order of the run.
        Game::ItemRegistry::Screens = {};
        s_ItemPopups.clear();
        s_ItemPanels.clear();
        ItemWorldTest::TearDown();
    }

    static void WatchPopups()
    {
        // Keeps three texts and whether effects were given; the sprite and the order are dropped.
        // The lambda has to match the hook's full parameter list even so.
        Game::ItemRegistry::Screens.showMessage =
            [](scriptrt::String* title, scriptrt::String* message, scriptrt::String* image, VantoEngine::Sprite*,
               scriptrt::List<Game::NationActionDefinition*>* effects, Game::ItemOrder*) {
                s_ItemPopups.push_back({Utf8(title), Utf8(message), Utf8(image), effects != nullptr});
            };
    }
};

TEST_F(ItemTest, CategoriesRegisterTheirTreesInPreOrderFromTheirFirstIds)
{
    // One tree with two children, then two single roots, each in its own category. The ids checked
    // below follow from this: 2000, 2001 and 2002 for the first tree, then 2500 and 3000, so a
    // category starts 500 after the one before it.
    Game::ItemNode* root = Node("root");
    Child(root, Node("left"));
    Child(root, Node("right"));
    Category({root});
    Category({Node("second")});
    Category({Node("third")});
    Build();

    const NationItemEntry* rootEntry = items->FindTemplateById(2000);
    ASSERT_NE(nullptr, rootEntry);
    EXPECT_EQ("root", Utf8(rootEntry->GetName()));
    EXPECT_EQ(-1, rootEntry->GetPredecessorId());
    EXPECT_EQ((Game::GameList<int32_t>{2001, 2002}), rootEntry->successorIds);
    for (int32_t id : {2001, 2002})
    {
        const NationItemEntry* child = items->FindTemplateById(id);
        ASSERT_NE(nullptr, child) << id;
        EXPECT_EQ(2000, child->GetPredecessorId());
        EXPECT_EQ(1, child->GetDepth());
        EXPECT_FALSE(child->IsAvailable()) << "a child waits for its parent";
    }
    EXPECT_EQ("left", Utf8(items->FindTemplateById(2001)->GetName()));
    EXPECT_EQ("second", Utf8(items->FindTemplateById(2500)->GetName()));
    EXPECT_EQ("third", Utf8(items->FindTemplateById(3000)->GetName()));
    EXPECT_EQ(3, items->GetBaseSlotCount());

    // The nation's copies: the children start locked until the root completes.
    EXPECT_TRUE(Item(moduleA, "root")->IsAvailable());
    EXPECT_FALSE(Item(moduleA, "left")->IsAvailable());
    // AddEntry completes the root at once, without an order or a day passing, and the child's lock
    // is lifted in the same call.
    moduleA->AddEntry(Text("root"));
    EXPECT_TRUE(Item(moduleA, "left")->IsAvailable());
}

TEST_F(ItemTest, FindNodeReturnsTheFirstMatchInPreOrder)
{
    Game::ItemNode* first = Node("root");
    // This twin lies below the first root while the other is a root itself. A search level by
    // level would meet the root twin first; pre-order finishes the first root's subtree before it
    // goes on, so it returns this one.
    Game::ItemNode* deep = Child(first, Node("twin"));
    Game::ItemNode* later = Node("twin");
    Game::ItemCategory* category = Category({first, later});
    EXPECT_EQ(deep, category->FindNode(Text("twin")));
    EXPECT_EQ(nullptr, category->FindNode(Text("none")));
    // Two categories whose order was not set apart compare as equal, so a sort using this function
    // has no reason to prefer one of them.
    EXPECT_EQ(0, Game::ItemCategory::CompareByOrder(category, Game::ItemCategory::New()));
}

TEST_F(ItemTest, TheItemDataCheckNamesRepeatedKeysAndUnknownLinks)
{
    Game::ItemNode* root = Node("root");
    // The child repeats its own parent's key, which shows that the check looks through the whole
    // tree and not just among siblings or roots.
    Child(root, Node("root"));
    Game::ItemNode* linked = Node("linked");
    // This link names a known key and must add no problem. With one repeated key, "ghost" and
    // "phantom" that leaves exactly three, the repeated key reported first.
    linked->prerequisiteKeys->Add(Text("root"));
    linked->prerequisiteKeys->Add(Text("ghost"));
    linked->exclusiveKeys->Add(Text("phantom"));
    Game::ItemCategory* category = Category({root, linked});
    category->key = Text("economy");
    std::vector<std::string> problems;
    data->Validate(problems);
    ASSERT_EQ(3u, problems.size());
    EXPECT_EQ("item data: category \"economy\": two item nodes have the key \"root\"", problems[0]);
    EXPECT_EQ("item data: category \"economy\": item \"linked\": names an unknown prerequisite key \"ghost\"",
              problems[1]);
    EXPECT_EQ("item data: category \"economy\": item \"linked\": names an unknown exclusive key \"phantom\"",
              problems[2]);

    // Unknown links are still ignored when the nations link their items.
    Build();
    // Of "root" and "ghost" just the first resolves. Two nodes carry the key "root", yet the link
    // yields a single prerequisite, not one for each match.
    EXPECT_EQ(1u, Item(moduleA, "linked")->prerequisites.size());
}

TEST_F(ItemTest, NodeTextsAndOverrides)
{
    Game::ItemNode* node = Node("n");
    node->description = Text("designer");
    // The node's key "n" does not stand in for its name: the placeholder is used instead, while
    // the description written by hand survives.
    node->PrepareTexts();
    EXPECT_EQ("(unnamed)", Utf8(node->name));
    EXPECT_EQ("designer", Utf8(node->description)) << "an empty description key keeps the designer's text";
    EXPECT_FALSE(node->HasChildren());

    Game::ItemNodeOverride* change = Game::ItemNodeOverride::New();
    // The detail and the flag take effect as soon as they are filled in, whereas the duration is a
    // pair of value and apply switch. The first ApplyTo runs with the 9 in place but the switch
    // clear, so the node's duration must stay 0.
    change->detail = Text("detail");
    change->flag = true;
    change->duration.value = 9;
    change->ApplyTo(node);
    EXPECT_EQ(0, node->duration) << "a value whose flag is clear stays";
    EXPECT_EQ("detail", Utf8(node->detail));
    EXPECT_TRUE(node->flag);
    // The same override is applied a second time with just the switch changed, so the new duration
    // can come from nothing else.
    change->duration.apply = true;
    change->ApplyTo(node);
    EXPECT_EQ(9, node->duration);
}

// ---- Orders ----

TEST_F(ItemTest, AnOrderPreparesIsActiveAndCoolsDownOnItsDays)
{
    Build();
    // The arguments are the kind, then the days of preparation, activity and cooldown. The phases
    // follow one another, so the dates are 2, 2 + 3 = 5 and 5 + 4 = 9 days after the order.
    Game::ItemRegistryEntry* entry = Action(40, 2, 3, 4);
    const int32_t today = clock->GetDay();
    ItemOrder* order = moduleA->StartOrder(entry, b, nullptr, false, -1);
    ASSERT_NE(nullptr, order);
    EXPECT_EQ(today, order->orderedDay);
    EXPECT_EQ(today + 2, order->startDay);
    EXPECT_EQ(today + 5, order->endDay);
    EXPECT_EQ(today + 9, order->cooldownEndDay);
    EXPECT_EQ(ItemOrderState::Preparing, order->GetState());
    // Progress reads 1 with the whole preparation still ahead, not 0.
    EXPECT_FLOAT_EQ(1.0f, order->GetProgress());

    std::vector<ItemOrderState> states;
    // The state is read after each day has been handled, so the first element belongs to the day
    // after the order and the ninth to the cooldown's end day. The order is still read through its
    // pointer on that last day, when the module has already dropped it from its list.
    for (int32_t day = 1; day <= 9; ++day)
    {
        clock->AdvanceDay();
        states.push_back(order->GetState());
    }
    // The preparation ending on day 2 activates on day 3; the end day 5 cools down on day 6; the
    // cooldown ending on day 9 finishes on day 9.
    const std::vector<ItemOrderState> expected = {
        ItemOrderState::Preparing,   ItemOrderState::Preparing,   ItemOrderState::Active,
        ItemOrderState::Active,      ItemOrderState::Active,      ItemOrderState::CoolingDown,
        ItemOrderState::CoolingDown, ItemOrderState::CoolingDown, ItemOrderState::Idle};
    EXPECT_EQ(expected, states);
    EXPECT_TRUE(moduleA->orders.empty()) << "a finished order leaves the module";
}

TEST_F(ItemTest, AnImmediateOrderIsActiveAtOnce)
{
    Build();
    Game::ItemRegistryEntry* entry = Action(40, 2, 3, 4);
    entry->effects->Add(Effect(5.0f));
    entry->riskPercent = 100; // the free start skips the draw
    // The value is taken just before the start, so the check measures the change the order makes
    // and not the module's starting value.
    const int32_t before = EffectModule(a)->GetValue();
    // The immediate start skips the two days of preparation: the start day falls on the day of the
    // order, and the effect has run by the time the call returns, with no day advanced.
    ItemOrder* order = moduleA->StartOrder(entry, b, nullptr, true, -1);
    ASSERT_NE(nullptr, order);
    EXPECT_EQ(ItemOrderState::Active, order->GetState());
    EXPECT_EQ(order->orderedDay, order->startDay);
    EXPECT_FALSE(order->failed);
    EXPECT_EQ(before + 5, EffectModule(a)->GetValue());
}

struct DurationCase
{
    const char* name;
    int32_t kind;
    // -1 stands for no override, so the entry's own duration applies. 0 is a real value and gives
    // an active period of no days.
    int32_t durationOverride;
    // Counted from the start day, not from the day of the order, so the two days of preparation do
    // not enter into it.
    int32_t endOffset;
    // Also counted from the start day. With an override of 6 and a cooldown of 4 it is 6 + 4 = 10;
    // for kind 31 it is 4 alone, just one day after the active period of 3 ends.
    int32_t cooldownOffset;
};

TEST_F(ItemTest, ActivePeriodAndCooldownFollowTheOverrideAndTheKind)
{
    Build();
    const DurationCase cases[] = {
        {"the entry's duration", 40, -1, 3, 7},
        {"an override of 0 gives 0 active days", 40, 0, 0, 4},
        {"a positive override", 40, 6, 6, 10},
        {"kind 31 counts its cooldown from the start day", 31, -1, 3, 4},
    };
    for (const DurationCase& c : cases)
    {
        Game::ItemRegistryEntry* entry = Action(c.kind, 2, 3, 4);
        // Three of the cases start an order of kind 40 toward the same nation and the clock stands
        // still between them, so the earlier orders are still running. Unless the entry permits
        // several, the module refuses the second.
        entry->allowsSeveral = true;
        ItemOrder* order = moduleA->StartOrder(entry, b, nullptr, false, c.durationOverride);
        ASSERT_NE(nullptr, order) << c.name;
        EXPECT_EQ(order->startDay + c.endOffset, order->endDay) << c.name;
        EXPECT_EQ(order->startDay + c.cooldownOffset, order->cooldownEndDay) << c.name;
    }
}

TEST_F(ItemTest, AFailedOrderCoolsDownFromItsStartAndNeverRunsItsEffects)
{
    Build();
    // With no days of preparation StartOrder activates the order, and draws its success, within
    // the same call. That is why the failure can be checked without advancing the clock.
    Game::ItemRegistryEntry* entry = Action(40, 0, 5, 4);
    entry->effects->Add(Effect(5.0f));
    entry->riskPercent = 100;
    // The delay replaces the normal schedule: the cooldown ends 2 days after the start, not after
    // the 5 active days plus 4 of cooldown.
    entry->failureDelay = 2;
    // The first draw of the seed is looked at and the generator is then set back, so the order
    // gets that same draw. At a risk of 100 a draw of 0 would still succeed and make the rest of
    // the test pointless.
    VantoEngine::Random::InitState(11);
    ASSERT_NE(0, VantoEngine::Random::Range(0, 101)) << "the seed must draw a failure";
    VantoEngine::Random::InitState(11);
    const int32_t before = EffectModule(a)->GetValue();
    ItemOrder* order = moduleA->StartOrder(entry, b, nullptr, false, -1);
    ASSERT_NE(nullptr, order);
    EXPECT_TRUE(order->failed);
    EXPECT_EQ(ItemOrderState::CoolingDown, order->GetState());
    EXPECT_EQ(order->startDay + 2, order->cooldownEndDay);
    // Called by hand although the order is cooling down, to show that even a direct call runs no
    // effects on a failed order. The day advanced afterwards covers the normal path as well.
    order->OnActiveDay();
    clock->AdvanceDay();
    EXPECT_EQ(before, EffectModule(a)->GetValue());
}

TEST_F(ItemTest, ProgressOfPhasesOfLengthZeroIsZero)
{
    Build();
    Game::ItemRegistryEntry* entry = Action(40, 0, 0, 0);
    // The order is created directly and not through the module, so the test can move it from phase
    // to phase by hand.
    ItemOrder* order = ItemOrder::New(entry, a, b, nullptr);
    // Start by itself does not activate the order, even with a preparation of no days; StartOrder
    // on the module does both in one call.
    order->Start(false);
    EXPECT_EQ(ItemOrderState::Preparing, order->GetState());
    // Dividing by a phase length of 0 would give NaN or infinity. An exact comparison with 0
    // catches both, since NaN equals nothing.
    EXPECT_EQ(0.0f, order->GetProgress());
    order->Activate(1, true, 0);
    EXPECT_EQ(0.0f, order->GetProgress());
    order->EndActive();
    EXPECT_EQ(0.0f, order->GetProgress());
    EXPECT_EQ("", Utf8(order->GetDaysLeftText()));
}

TEST_F(ItemTest, DaysLeftTextsClampAtZero)
{
    Build();
    Game::ItemRegistryEntry* entry = Action(40, 3, 0, 0);
    ItemOrder* order = ItemOrder::New(entry, a, b, nullptr);
    order->Start(false);
    // The unit appears as its text key behind the number, so the expected string holds the key and
    // not a translated word.
    EXPECT_EQ("3 items.days", Utf8(order->GetDaysLeftText()));
    // The start day is moved to yesterday by hand while the order is still preparing. The
    // difference is then -1, and the text must come out empty instead of showing a negative count.
    order->startDay = clock->GetDay() - 1;
    EXPECT_EQ("", Utf8(order->GetDaysLeftText())) << "a start day passed but not yet activated";
}

// ---- Registry entries ----

TEST_F(ItemTest, RiskZeroAlwaysSucceedsAndRiskHundredOnlyOnADrawOfZero)
{
    // A new entry carries no risk until one is set, which is what the first loop relies on.
    Game::ItemRegistryEntry* entry = Game::ItemRegistryEntry::New();
    for (int32_t seed = 1; seed <= 200; ++seed)
    {
        VantoEngine::Random::InitState(seed);
        EXPECT_TRUE(entry->RollSuccess()) << seed;
    }
    entry->riskPercent = 100;
    int32_t successes = 0;
    for (int32_t seed = 1; seed <= 2000; ++seed)
    {
        VantoEngine::Random::InitState(seed);
        // The probe and RollSuccess each start from the same seed, so both see the same first
        // number. This holds as long as RollSuccess makes this very draw, with this range, before
        // any other; a change to either breaks the comparison.
        const bool zero = VantoEngine::Random::Range(0, 101) == 0;
        VantoEngine::Random::InitState(seed);
        EXPECT_EQ(zero, entry->RollSuccess()) << seed;
        successes += zero ? 1 : 0;
    }
    // Keeps the loop honest: if no seed drew 0, the equality above would have been tested for
    // failures alone.
    EXPECT_GT(successes, 0) << "some seed must draw 0";
}

TEST_F(ItemTest, AMissingTargetResolvesFalseWithoutRunningActions)
{
    Build();
    Game::ItemRegistryEntry* entry = Action(40, 0, 3, 0);
    entry->effects->Add(Effect(5.0f));
    const int32_t before = EffectModule(a)->GetValue();
    // Kind 40 acts on another nation, and here the target is null. Resolve has to give up and
    // return false even though the free flag would spare it the draw.
    ItemOrder* order = ItemOrder::New(entry, a, nullptr, nullptr);
    // This step prepares the order's own copies of the actions. Calling it first means the
    // unchanged value below is due to the missing target and not to an empty list of actions.
    entry->OnOperationStarted(order, false);
    EXPECT_FALSE(entry->Resolve(order, true, false));
    EXPECT_EQ(before, EffectModule(a)->GetValue());
}

TEST_F(ItemTest, ALevelChangeNeedsNoTargetAndForcesTheLevel)
{
    Build();
    // Kind 11 sets the nation to level 1 instead of adding one: resolving it again from level 1
    // changes nothing, as the popup test for level changes shows.
    Game::ItemRegistryEntry* entry = Action(11, 0, 0, 0);
    ItemOrder* order = ItemOrder::New(entry, a, nullptr, nullptr);
    EXPECT_TRUE(entry->Resolve(order, true, false));
    EXPECT_EQ(1, a->GetStateSet()->GetLevel());
}

TEST_F(ItemTest, StartingItemsAreGrantedOnceEachInTheOrderOfTheirLastListing)
{
    Game::ItemNode* roads = Node("roads");
    // The two amounts differ so widely that the sum tells what was granted: 5 + 100 = 105 when
    // each ran once, 110 if the repeated "roads" ran twice.
    roads->actions->Add(Effect(5.0f));
    Game::ItemNode* ports = Node("ports");
    ports->actions->Add(Effect(100.0f));
    Category({roads, ports});
    Build();
    // This is the definition's own list, not a copy. Granting has to drop the repeated key in a
    // list of its own, which the count of 3 at the end confirms.
    scriptrt::List<scriptrt::String*>* keys = a->GetDefinition()->startingItemKeys;
    for (const char* key : {"roads", "ports", "roads"})
        keys->Add(Text(key));
    const int32_t before = EffectModule(a)->GetValue();
    a->GrantStartingItems();
    EXPECT_EQ(before + 105, EffectModule(a)->GetValue()) << "each item's effect once";
    EXPECT_EQ(NationItemEntry::kStatusCompleted, Item(moduleA, "roads")->GetStatus());
    EXPECT_EQ(NationItemEntry::kStatusCompleted, Item(moduleA, "ports")->GetStatus());
    EXPECT_EQ(3, keys->Count()) << "the definition's list is left as it was";
}

TEST_F(ItemTest, InitializeNumbersBothFamilies)
{
    Game::ItemRegistryEntry* action = Action(7, 0, 0, 0);
    // The identifier is wiped first, so the 7 found afterwards must have been assigned by
    // Initialize.
    action->SetIdentifier(0);
    Game::ItemRegistryEntry* secondary = Game::ItemRegistryEntry::New();
    secondary->kind = 14;
    items->secondaryEntries->Add(secondary);
    items->Initialize();
    EXPECT_EQ(7, action->GetIdentifier());
    // An action entry takes its kind as its identifier, while a secondary entry takes 1500 plus
    // its kind, here 1500 + 14. The same kind in both families therefore leads to different
    // identifiers.
    EXPECT_EQ(1514, secondary->GetIdentifier());
    // The lookup is given the kind 14, not the identifier 1514, and has to agree with the lookup
    // made for the secondary family.
    EXPECT_EQ(items->FindById(14), items->FindSecondaryByKind(14));
    EXPECT_EQ(action, items->CreateEntryRecord(7));
}

// The action record of a kind reads the action entry of that kind, the secondary family aside; without
// an entry every figure is 0, so a screen showing it puts up no chance.
TEST_F(ItemTest, TheActionRecordOfAKindReadsItsActionEntryAndIsEmptyWithoutOne)
{
    Game::ItemRegistryEntry* action = Action(29, 0, 0, 0);
    action->riskPercent = 25;
    action->fixedPrimaryCost = 7;
    action->effects->Add(Effect(1.0f));
    action->effects->Add(Effect(2.0f));
    Game::ItemRegistryEntry* secondary = Game::ItemRegistryEntry::New();
    secondary->kind = 13;
    secondary->riskPercent = 40;
    items->secondaryEntries->Add(secondary);
    items->Initialize();

    const Game::ItemActionRecord record = items->FindActionRecord(29);
    EXPECT_EQ(action, record.GetEntry());
    EXPECT_EQ(2, record.GetCount());
    EXPECT_EQ(25, record.GetStoredPercent());
    // The chance is what the risk leaves of 100, so 25 gives 75. The record without an entry must
    // not use this sum, or its risk of 0 would show as a sure success.
    EXPECT_EQ(75, record.GetChancePercent());
    EXPECT_EQ(7, record.GetCost(a, b));
    // The two kinds are absent for different reasons: 13 exists in the secondary family alone and
    // 31 was not added at all. Both have to give the empty record.
    for (int32_t kind : {13, 31})
    {
        const Game::ItemActionRecord none = items->FindActionRecord(kind);
        EXPECT_EQ(nullptr, none.GetEntry()) << kind;
        EXPECT_EQ(0, none.GetCount()) << kind;
        EXPECT_EQ(0, none.GetChancePercent()) << kind;
        EXPECT_EQ(0, none.GetCost(a, b)) << kind;
    }
}

// ---- Nation items ----

struct CostCase
{
    const char* name;
    // An index into the node's cost terms; one term at most is switched on in a case.
    int32_t term; // -1: no term
    float factor;
    // The expected cost after scaling. For the province term the factor is 2 x 1.5 = 3, which
    // makes 20 into 60 and the resource cost of 10 into 30.
    int32_t primary;
    int32_t resource;
};

TEST_F(ItemTest, CostsScaleByTheSwitchedOnTerms)
{
    Game::ItemNode* node = Node("costly");
    node->fixedPrimaryCost = 20;
    node->fixedResourceCost = 10;
    Category({node});
    Build();
    Game::IntValueModule::Of(a->GetKind3Module())->SetValue(0);
    NationItemEntry* item = Item(moduleA, "costly");
    const CostCase cases[] = {
        {"no term: the fixed costs", -1, 0.0f, 20, 10},
        {"the province term: 2 provinces x 1.5", 1, 1.5f, 60, 30},
        {"a term whose value is 0", 0, 1.0f, 0, 0},
    };
    for (const CostCase& c : cases)
    {
        // The terms belong to the node, which the cases share, so the term of the case before has
        // to be cleared or it would scale this one too. The item reads the node at the time of the
        // call, so no rebuild is needed.
        for (Game::ItemTerm& term : node->costTerms)
            term = {};
        // Being switched on is kept apart from the value: a switched-on term that is worth 0
        // brings the cost down to 0 and does not fall back to the fixed cost.
        if (c.term >= 0)
            node->costTerms[c.term] = {true, c.factor};
        EXPECT_EQ(c.primary, item->GetItemPrimaryCost(a)) << c.name;
        EXPECT_EQ(c.resource, item->GetItemResourceCost(a)) << c.name;
    }

    // The database's maximum caps the primary cost alone, and what the nation must afford with it.
    for (Game::ItemTerm& term : node->costTerms)
        term = {};
    node->costTerms[1] = {true, 1.5f};
    auto* definitions = static_cast<Game::DefinitionDatabase*>(
        MakeBehaviour(Game::DefinitionDatabase::StaticClass(), "Definitions").GetInstance());
    // The province term is on again, so the primary cost would be 60 and is cut to 25. The
    // resource cost of 30 lies above 25 as well and must stay, which shows that the limit does not
    // touch it.
    definitions->tuning->maximumPrimaryCost = 25;
    // The maximum is found through the world set here, so the world has to be set again once the
    // definitions exist. The fields are filled by position, and the row of nulls and the 0 keep
    // the definitions in their place: a new field before them shifts this list.
    Game::SetSessionlessModuleWorld(
        {table, cycle, registry, a, items, nullptr, nullptr, nullptr, nullptr, 0, nullptr, definitions});
    EXPECT_EQ(25, item->GetItemPrimaryCost(a));
    EXPECT_EQ(25, item->GetPrimaryCost(a, nullptr));
    EXPECT_EQ(30, item->GetItemResourceCost(a));
    // Exactly the capped cost is enough and one less is not. At 25 the uncapped cost of 60 would
    // have been refused.
    Primary(a)->SetValue(25);
    EXPECT_TRUE(item->CanAffordPrimary(a));
    Primary(a)->SetValue(24);
    EXPECT_FALSE(item->CanAffordPrimary(a));
}

TEST_F(ItemTest, UpkeepTermsAreRoundedUpEachOnItsOwn)
{
    Game::ItemNode* node = Node("upkeep");
    node->resourceUpkeep = 1;
    node->primaryUpkeep = 4;
    Category({node});
    Build();
    NationItemEntry* item = Item(moduleB, "upkeep");
    EXPECT_EQ(1, item->GetItemResourceUpkeep(b)) << "no term: the base";
    // Together with the single province this makes each term's value 1, so a term comes to the
    // base times 0.2.
    Game::IntValueModule::Of(b->GetKind3Module())->SetValue(1);
    Game::IntValueModule::Of(b->GetStateSet()->GetEconomyModule())->SetValue(1);
    ASSERT_EQ(1u, b->GetProvinces().size());
    for (Game::ItemTerm& term : node->upkeepTerms)
        term = {true, 0.2f};
    // Each term is 1 x 0.2 and rounds up to 1, three in all. Adding first would give 0.6 and round
    // up to 1, so this figure is the one that tells the two ways apart; for the primary upkeep 3 x
    // 0.8 = 2.4 would round up to 3 as well.
    EXPECT_EQ(3, item->GetItemResourceUpkeep(b)) << "three terms of 0.2 on 1 give 3, not 1";
    EXPECT_EQ(3, item->GetItemPrimaryUpkeep(b)) << "ceil(0.8) three times";
}

// A completed item whose effect scales with the nation's provinces follows a province gained at once, not
// only at the month's refresh.
TEST_F(ItemTest, AScaledItemFollowsTheNationsTotalsWhenTheyAreSummedAgain)
{
    Game::ItemNode* node = Node("scaled");
    // Marks the item as one whose effects are worked out again when the totals change; the scaling
    // source below says what they are multiplied by.
    node->rescaled = true;
    Game::NationActionDefinition* effect = Effect(5.0f);
    effect->scalingSource = 1;
    node->actions->Add(effect);
    Category({node});
    Build();
    const int32_t before = EffectModule(a)->GetValue();
    moduleA->AddEntry(Text("scaled"));
    const auto provinces = static_cast<int32_t>(a->GetProvinces().size());
    // The amount is multiplied by the number of provinces when the item completes. This is
    // asserted before the transfer, so that the last check measures the transfer alone.
    ASSERT_EQ(before + 5 * provinces, EffectModule(a)->GetValue());
    ASSERT_FALSE(b->GetProvinces().empty());
    {
        LogCapture quiet;
        // The province changes hands with no day advanced. The log capture keeps what the transfer
        // writes out of the test's own output.
        b->TakeProvince(a, b->GetProvinces().back(), true, false, true, true);
    }
    // The new amount replaces the old one: going from 2 provinces to 3 the effect stands at 15,
    // not at 10 + 15.
    EXPECT_EQ(before + 5 * (provinces + 1), EffectModule(a)->GetValue());
}

TEST_F(ItemTest, RevokingTakesOffTheAppliedUpkeepNeverBelowZero)
{
    Game::ItemNode* node = Node("kept", 0, 2);
    node->resourceUpkeep = 4;
    node->primaryUpkeep = 2;
    node->actions->Add(Effect(5.0f));
    Category({node});
    Build();
    Game::NationStateSet* set = a->GetStateSet();
    const int32_t effectBefore = EffectModule(a)->GetValue();
    moduleA->AddEntry(Text("kept"));
    NationItemEntry* item = Item(moduleA, "kept");
    EXPECT_EQ(NationItemEntry::kStatusCompleted, item->GetStatus());
    EXPECT_EQ(4, set->GetUpkeepUnits());
    EXPECT_EQ(2, set->GetSecondaryUnits());
    EXPECT_EQ(effectBefore + 5, EffectModule(a)->GetValue());
    node->resourceUpkeep = 100; // a fresh computation would take off more than was added
    // Completion added 4 units, but just 1 is left when the item is revoked. 1 - 4 would be -3,
    // and the result has to stop at 0.
    set->SetUpkeepUnits(1);
    moduleA->RevokeEntry(item);
    EXPECT_EQ(NationItemEntry::kStatusRevoked, item->GetStatus());
    EXPECT_EQ(0, set->GetUpkeepUnits());
    EXPECT_EQ(0, set->GetSecondaryUnits());
    EXPECT_EQ(effectBefore, EffectModule(a)->GetValue());
    // The revocation lasts 2 days, and the loop goes one day beyond it, so the item is idle again
    // and its order has left the list.
    for (int32_t day = 0; day < 3; ++day)
        clock->AdvanceDay();
    EXPECT_EQ(NationItemEntry::kStatusIdle, item->GetStatus()) << "the revocation's after days passed";
    EXPECT_TRUE(moduleA->orders.empty());
}

TEST_F(ItemTest, AUniqueItemKeepsItsFirstOwner)
{
    // The five days keep the other nation in preparation for the whole test, since the clock does
    // not move.
    Game::ItemNode* node = Node("wonder", 5);
    node->unique = true;
    Category({node});
    Build();
    EXPECT_TRUE(moduleB->StartEntry(Item(moduleB, "wonder")));
    EXPECT_EQ(1u, moduleB->orders.size());
    // Completing the item directly makes this nation the owner without any preparation of its own,
    // and the same call has to clear the rival's order.
    moduleA->AddEntry(Text("wonder"));
    EXPECT_EQ(a, items->GetUniqueOwner(node));
    EXPECT_TRUE(moduleB->orders.empty()) << "another nation's preparation of the taken item is cancelled";
    // The direct completion is not refused for a taken item, so it is the registry's owner entry
    // that has to hold its ground here.
    moduleB->AddEntry(Text("wonder"));
    EXPECT_EQ(a, items->GetUniqueOwner(node)) << "a second completion does not change the owner";
    moduleA->RevokeEntry(Item(moduleA, "wonder"));
    EXPECT_EQ(nullptr, items->GetUniqueOwner(node)) << "revoking frees it";
}

// The taker ends another nation's preparation of the item; a revocation that nation is still cooling
// down is not a preparation: it is neither refunded nor cut short.
TEST_F(ItemTest, TakingAUniqueItemLeavesAnotherNationsRevocationAlone)
{
    Game::ItemNode* wonder = Node("wonder", 2, 5);
    Game::ItemNode* monument = Node("monument", 2, 5);
    // The second item differs by being permanent, so both ways of handling a revocation are run
    // through the same checks.
    monument->permanent = true;
    for (Game::ItemNode* node : {wonder, monument})
    {
        node->unique = true;
        node->fixedPrimaryCost = 40;
    }
    Category({wonder, monument});
    Build();
    // A full refund makes a mistake easy to see: the 40 would come back whole, against the 0 that
    // is set just before the other nation takes the item.
    items->itemRefundRatio = 1.0f;
    for (const char* key : {"wonder", "monument"})
    {
        SCOPED_TRACE(key);
        moduleA->AddEntry(Text(key));
        moduleA->RevokeEntry(Item(moduleA, key));
        // Completing left no order behind; the single one is the revocation, and it has to be
        // there still after the item changes owner.
        ASSERT_EQ(1u, moduleA->orders.size());
        Primary(a)->SetValue(0);

        moduleB->AddEntry(Text(key));
        EXPECT_EQ(b, items->GetUniqueOwner(Item(moduleB, key)->GetData()));
        EXPECT_EQ(0, Primary(a)->GetValue()) << "nothing refunded for a revoked item";
        // An order that is cooling down takes up no slot, although it remains in the module's
        // list.
        EXPECT_EQ(0, moduleA->GetUsedSlots());
        ASSERT_EQ(1u, moduleA->orders.size());
        EXPECT_EQ(ItemOrderState::CoolingDown, moduleA->orders[0]->GetState());
        EXPECT_EQ(NationItemEntry::kStatusRevoked, Item(moduleA, key)->GetStatus());
        // The cooling order of the first item would otherwise still be listed in the next round
        // and break its count of one.
        moduleA->ClearOrders();
    }
}

TEST_F(ItemTest, ABudgetCostOfZeroPassesEvenWithANegativeFreeBudget)
{
    Game::ItemNode* node = Node("free");
    Category({node});
    Build();
    EXPECT_TRUE(Item(moduleA, "free")->CanAffordBudget(a));
}
TEST_F(ItemTest, APactIsDecidedByTheRelationsDrawAloneAndStartsThePactCooldownEitherWay)
{
    Build();
    MakeRelations();
    Game::ItemRegistryEntry* pact = Action(Game::ItemRegistryEntry::kPactKind, 0, 0, 0);
    // For a pact the duration serves as the length of the cooldown shared by the nations, which is
    // why the end day below is today + 12.
    pact->duration = 12;
    pact->riskPercent = 100; // the risk draw would fail nearly always: it is not the one asked
    // A flat line at 100 gives a certain yes whatever the relation is, so the outcome does not
    // hang on the seed.
    relations->pactRelationCurve = VantoEngine::AnimationCurve::Linear(0.0f, 100.0f, 100.0f, 100.0f);
    const int32_t today = clock->GetDay();
    for (int32_t seed = 1; seed <= 20; ++seed)
    {
        VantoEngine::Random::InitState(seed);
        ItemOrder* order = ItemOrder::New(pact, a, b, nullptr);
        EXPECT_TRUE(pact->Resolve(order, false, false)) << seed;
        EXPECT_FALSE(order->failed);
    }
    // Twenty pacts were resolved on the same day, and the end is still 12 days away: each one sets
    // the day anew and none adds to it.
    EXPECT_EQ(today + 12, relations->GetPactCooldownEndDay());
    EXPECT_FALSE(moduleA->CanStart(b, pact)) << "the cooldown runs for every nation";
    EXPECT_FALSE(moduleB->CanStart(a, pact));

    // Refused by a chance of 0 (the risk of 0 would always succeed); the cooldown starts as well.
    for (int32_t day = 0; day < 12; ++day)
        clock->AdvanceDay();
    EXPECT_TRUE(moduleA->CanStart(b, pact)) << "open again on the end day itself";
    // Without a curve the chance is 0. The risk is set to 0 at the same time, so if the ordinary
    // risk draw were used by mistake, the pact would be accepted.
    relations->pactRelationCurve = nullptr;
    pact->riskPercent = 0;
    VantoEngine::Random::InitState(7);
    ItemOrder* refused = ItemOrder::New(pact, a, b, nullptr);
    EXPECT_FALSE(pact->Resolve(refused, false, false));
    EXPECT_TRUE(refused->failed);
    // Day 12 is today's date by now, and the refusal starts another 12 days from there.
    EXPECT_EQ(today + 24, relations->GetPactCooldownEndDay());

    // A free resolution skips the draw and leaves the cooldown alone.
    ItemOrder* granted = ItemOrder::New(pact, a, b, nullptr);
    // The curve is still missing, so a draw would refuse this pact as it did the last one. Its
    // success shows that no draw was made.
    EXPECT_TRUE(pact->Resolve(granted, true, false));
    EXPECT_EQ(today + 24, relations->GetPactCooldownEndDay());
}

TEST_F(ItemTest, KindsSevenAndEightWaitForARunningKindSevenAndEightSparesTheSourcesBlocMembers)
{
    Build();
    Game::ItemRegistryEntry* ties = Action(Game::ItemRegistryEntry::kTiesKind, 5, 0, 0);
    Game::ItemRegistryEntry* member = Action(Game::ItemRegistryEntry::kBlocMemberKind, 5, 0, 0);
    Game::ItemRegistryEntry* other = Action(40, 5, 0, 0);
    EXPECT_TRUE(ties->IsAllowed(a, b, 0));
    EXPECT_TRUE(member->IsAllowed(a, b, 0));

    Game::Bloc* bloc = Game::Bloc::New(nullptr);
    bloc->AssignLeader(a);
    bloc->AddMember(b, true);
    EXPECT_FALSE(member->IsAllowed(a, b, 0)) << "b is in a's bloc";
    // The test of the bloc works in both directions: the leader is barred from acting on its
    // member, and the member on its leader.
    EXPECT_FALSE(member->IsAllowed(b, a, 0));
    EXPECT_TRUE(ties->IsAllowed(a, b, 0)) << "the bloc test is kind 8's alone";
    EXPECT_TRUE(other->IsAllowed(a, b, 0));
    bloc->RemoveMember(b, false);
    EXPECT_TRUE(member->IsAllowed(a, b, 0));

    // The immediate start makes the kind-7 order active at once. From then on it closes kinds 7
    // and 8 toward this target, while kind 40 stays open.
    ASSERT_NE(nullptr, moduleA->StartOrder(ties, b, nullptr, true, -1));
    EXPECT_FALSE(ties->IsAllowed(a, b, 0));
    EXPECT_FALSE(member->IsAllowed(a, b, 0));
    EXPECT_TRUE(other->IsAllowed(a, b, 0));
    EXPECT_TRUE(member->IsAllowed(b, a, 0)) << "b runs nothing toward a";
}

// A scenario event naming b flags a's tie with it, which closes a's kind-7 entries toward b alone.
TEST_F(ItemTest, AFlaggedTieClosesTheKindSevenEntriesTowardThatNation)
{
    Build();
    Game::SetSessionlessModuleWorld({table, cycle, registry, a, items});
    Game::ItemRegistryEntry* ties = Action(Game::ItemRegistryEntry::kTiesKind, 5, 0, 0);
    Game::ItemRegistryEntry* member = Action(Game::ItemRegistryEntry::kBlocMemberKind, 5, 0, 0);
    Game::NationTiesModule* aTies = a->GetStateSet()->GetTiesModule();
    ASSERT_NE(nullptr, aTies);

    // The blanks around the name are ignored when the nation is looked up, and a fraction such as
    // 0.5 is enough to set the flag: what counts is that the amount lies above 0.
    aTies->OnFlagEvent(Text(" b\t"), 0.5f);
    EXPECT_TRUE(aTies->HasTieFlag(b));
    EXPECT_FALSE(ties->IsAllowed(a, b, 0));
    EXPECT_TRUE(member->IsAllowed(a, b, 0)) << "the tie test is kind 7's alone";
    EXPECT_TRUE(ties->IsAllowed(b, a, 0)) << "b's own ties are unflagged";

    const struct
    {
        const char* name;
        // The sign decides: above 0 sets the flag, below 0 clears it and 0 leaves it as it is.
        float amount;
        // The flag expected after the event. The rows build on one another, as each begins with
        // the flag the one before it left; an unknown name changes nothing even with a negative
        // amount.
        bool flagged;
    } events[] = {{"b", 0.0f, true}, {"nobody", -1.0f, true}, {"b", -2.0f, false}, {"b", 1.0f, true}};
    for (const auto& event : events)
    {
        aTies->OnFlagEvent(Text(event.name), event.amount);
        EXPECT_EQ(event.flagged, aTies->HasTieFlag(b)) << event.name << " " << event.amount;
        EXPECT_EQ(!event.flagged, ties->IsAllowed(a, b, 0)) << event.name << " " << event.amount;
    }
    aTies->SetTieFlag(a, true);
    EXPECT_FALSE(aTies->HasTieFlag(a)) << "no tie with itself";
    EXPECT_FALSE(aTies->HasTieFlag(nullptr));
}

TEST_F(ItemTest, ANationLeavingABlocOpenlyStartsTheLeaveEntryTowardItsLeader)
{
    Build();
    MakeRelations();
    Game::ItemRegistryEntry* leave = Action(Game::BlocManager::kLeftBlocEntryKind, 5, 0, 0);
    auto* blocs =
        static_cast<Game::BlocManager*>(MakeBehaviour(Game::BlocManager::StaticClass(), "Blocs").GetInstance());
    blocs->BindWorld(registry, relations);
    // The silent departure has to come first. The open one starts an order that stays in the
    // module, and the silent pass would find it if the two were swapped.
    for (const bool silent : {true, false})
    {
        // Each pass needs a bloc of its own with the nation as a member, because the departure
        // before has taken it out.
        Game::Bloc* bloc = Game::Bloc::New(blocs);
        bloc->AssignLeader(b);
        bloc->AddMember(a, true);
        {
            LogCapture quiet;
            ASSERT_TRUE(blocs->LeaveBloc(a, bloc, silent));
        }
        // The order belongs to the nation that left and points at the bloc's leader, so the
        // reverse search in the leader's module must come back empty.
        Game::ItemOrder* order = moduleA->FindOrderByIdAndTarget(leave->GetIdentifier(), b);
        EXPECT_EQ(!silent, order != nullptr) << (silent ? "silent" : "open");
        EXPECT_EQ(nullptr, moduleB->FindOrderByIdAndTarget(leave->GetIdentifier(), a)) << "the leader starts nothing";
    }
    // A kind the registry has no entry for starts nothing (and nothing fails).
    items->AddPairEntry(b, a, 99);
    EXPECT_EQ(nullptr, moduleB->FindOrderByKindAndTarget(99, a));
}

TEST_F(ItemTest, ThePlayersResultsAskForAPopupUnlessTheKindOrTheEntryKeepsSilent)
{
    Build();
    WatchPopups();
    struct Case
    {
        const char* name;
        int32_t kind;
        int32_t risk; // 0 succeeds, 100 fails on all but a draw of 0
        bool resultPopup;
        bool playerActs;
        const char* title; // null: no popup
    };
    // Kind 9 is quiet when it succeeds but reports a failure, and kind 23 reports nothing here
    // even though its entry asks for popups. The entry's own switch silences kind 40 in the same
    // way.
    const Case cases[] = {
        {"a success of the player", 40, 0, true, true, "items.popup.success"},
        {"a failure of the player", 40, 100, true, true, "items.popup.failure"},
        {"another nation's result", 40, 0, true, false, nullptr},
        {"an entry without result popups", 40, 0, false, true, nullptr},
        {"a successful kind 9", 9, 0, true, true, nullptr},
        {"a failed kind 9", 9, 100, true, true, "items.popup.failure"},
        {"kind 23", 23, 0, true, true, nullptr},
    };
    for (const Case& c : cases)
    {
        s_ItemPopups.clear();
        Game::ItemRegistryEntry* entry = Action(c.kind, 0, 0, 0);
        entry->riskPercent = c.risk;
        entry->resultPopup = c.resultPopup;
        entry->iconName = Text("seal");
        entry->effects->Add(Effect(1.0f));
        Game::Nation* source = c.playerActs ? a : b;
        // Seeded anew for each case, so the draw is the same whatever ran before: above 0, which
        // fails at a risk of 100 and succeeds at 0.
        VantoEngine::Random::InitState(3); // draws above 0
        ItemOrder* order = ItemOrder::New(entry, source, c.playerActs ? b : a, nullptr);
        // The first flag is false, so the success is really drawn; with true the cases with a risk
        // of 100 would succeed as well.
        entry->Resolve(order, false, false);
        if (c.title == nullptr)
        {
            EXPECT_TRUE(s_ItemPopups.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(1u, s_ItemPopups.size()) << c.name;
        EXPECT_EQ(c.title, s_ItemPopups[0].title) << c.name;
        EXPECT_EQ("seal", s_ItemPopups[0].image) << c.name;
        EXPECT_EQ(c.risk == 0, s_ItemPopups[0].effects) << c.name << ": a success shows the effects it ran";
    }
}

TEST_F(ItemTest, ALevelChangeOfThePlayerShowsTheNewLevelOnlyWhenItChangedAndIsNotSuppressed)
{
    Build();
    // The popup's message is the key stored under the level's number, so both levels the test
    // passes through need an entry.
    cycle->entries->Add(Game::KeyedEntry::New("level.low", 0));
    cycle->entries->Add(Game::KeyedEntry::New("level.mid", 1));
    WatchPopups();
    Game::ItemRegistryEntry* raise = Action(11, 0, 0, 0);
    ASSERT_TRUE(raise->Resolve(ItemOrder::New(raise, a, nullptr, nullptr), true, false));
    ASSERT_EQ(1u, s_ItemPopups.size());
    EXPECT_EQ("items.popup.completed", s_ItemPopups[0].title);
    EXPECT_EQ("level.mid", s_ItemPopups[0].message);
    // Resolving succeeds although the nation is already at level 1. The missing popup comes from
    // comparing the level before and after, not from a failed order.
    ASSERT_TRUE(raise->Resolve(ItemOrder::New(raise, a, nullptr, nullptr), true, false));
    EXPECT_EQ(1u, s_ItemPopups.size()) << "the level did not change";
    Game::ItemRegistryEntry* lower = Action(10, 0, 0, 0);
    lower->levelPopupSuppressed = true;
    ASSERT_TRUE(lower->Resolve(ItemOrder::New(lower, a, nullptr, nullptr), true, false));
    // The level does fall back to 0: suppressing the popup has no bearing on the change itself.
    EXPECT_EQ(0, a->GetStateSet()->GetLevel());
    EXPECT_EQ(1u, s_ItemPopups.size()) << "suppressed";
    ASSERT_TRUE(raise->Resolve(ItemOrder::New(raise, b, nullptr, nullptr), true, false));
    EXPECT_EQ(1u, s_ItemPopups.size()) << "not the player's nation";
}

TEST_F(ItemTest, ThePlayersCompletedItemAndAUniqueItemTakenFromItAskForPopups)
{
    Game::ItemNode* census = Node("census", 2);
    census->unique = true;
    census->iconName = Text("scroll");
    Game::ItemNode* roads = Node("roads", 2);
    roads->iconName = Text("road");
    roads->actions->Add(Effect(1.0f));
    Category({census, roads});
    Build();
    WatchPopups();
    // Another nation takes the unique item the player is preparing: the player's order stops, and it
    // hears who took what.
    ItemOrder* preparing = moduleA->StartOrder(Item(moduleA, "census"), nullptr, nullptr, false, -1);
    ASSERT_NE(nullptr, preparing);
    // The other nation completes the item outright while the player is still in its two days of
    // preparation, so the one popup recorded is about the loss and not about a completion.
    moduleB->AddEntry(Text("census"));
    ASSERT_EQ(1u, s_ItemPopups.size());
    EXPECT_EQ("items.popup.taken", s_ItemPopups[0].title);
    EXPECT_EQ("scroll", s_ItemPopups[0].image);
    EXPECT_NE(ItemOrderState::Preparing, preparing->GetState());
    // b hears nothing of its own completions; the player hears of its own, with the item's effects.
    s_ItemPopups.clear();
    ASSERT_NE(nullptr, moduleB->StartOrder(Item(moduleB, "roads"), nullptr, nullptr, false, -1));
    ASSERT_NE(nullptr, moduleA->StartOrder(Item(moduleA, "roads"), nullptr, nullptr, false, -1));
    // A preparation of 2 days completes on the third day, as the preparing phase includes its end
    // day.
    for (int32_t day = 0; day < 3; ++day)
        clock->AdvanceDay();
    ASSERT_TRUE(Item(moduleA, "roads")->IsCompleted());
    ASSERT_TRUE(Item(moduleB, "roads")->IsCompleted());
    // Both nations completed the item in the same days and just one popup was asked for, so the
    // filter goes by the nation and not by the item.
    ASSERT_EQ(1u, s_ItemPopups.size());
    EXPECT_EQ("items.popup.completed", s_ItemPopups[0].title);
    EXPECT_EQ("road", s_ItemPopups[0].image);
    EXPECT_TRUE(s_ItemPopups[0].effects);
}

TEST_F(ItemTest, OpeningAnItemShowsItsRequestOnThePanelWhichConfirmsIt)
{
    Build();
    Game::ItemRegistry::Screens.showPanel = [](Game::ItemRequest* request) { s_ItemPanels.push_back(request); };
    Game::ItemRegistryEntry* embassy = Action(40, 3, 5, 0);
    Game::ItemRegistryEntry* project = Action(Game::ItemRegistryEntry::kBlocProjectKind, 3, 0, 0);
    EXPECT_EQ(nullptr, items->OpenForNation(a, a, 40, 0)) << "the source is its own target";
    EXPECT_EQ(nullptr, items->OpenForNation(nullptr, b, 40, 0));
    EXPECT_EQ(nullptr, items->OpenForNation(a, b, 41, 0)) << "no entry of the kind";
    // None of the refused calls reached the hook: the checks come before the panel is shown.
    EXPECT_TRUE(s_ItemPanels.empty());

    // The 9 takes the place of the 5 days the entry was made with. A count of 0 is passed where
    // the test has no day count to give.
    Game::ItemRequest* request = items->OpenForNation(a, b, 40, 9);
    ASSERT_NE(nullptr, request);
    ASSERT_EQ(std::vector<Game::ItemRequest*>{request}, s_ItemPanels);
    EXPECT_EQ(9, embassy->GetDuration()) << "the day count stays on the shared entry";
    // Confirming starts the order through the source's module, which is what makes the next
    // attempt to open the same kind fail.
    ItemOrder* order = request->Confirm();
    ASSERT_NE(nullptr, order);
    EXPECT_EQ(embassy, order->entry);
    EXPECT_EQ(nullptr, items->OpenForNation(a, b, 40, 0)) << "its order runs: the module refuses a second";
    // An order of this kind is already running toward the target, the very situation that closed
    // kind 40 above. The panel opens all the same.
    ASSERT_NE(nullptr, moduleA->StartOrder(project, b, nullptr, false, -1));
    EXPECT_NE(nullptr, items->OpenForNation(a, b, Game::ItemRegistryEntry::kBlocProjectKind, 0))
        << "kind 32 opens even when refused";
    EXPECT_EQ(2u, s_ItemPanels.size());
}

// The peaceful annexation costs the two annexation curves of the target, summed and cut toward zero.
TEST_F(ItemTest, OpeningTheAnnexationPricesItForItsTarget)
{
    Build();
    Game::ItemRegistry::Screens.showPanel = [](Game::ItemRequest* request) { s_ItemPanels.push_back(request); };
    Game::ItemRegistryEntry* annexation = Action(Game::ItemRegistryEntry::kBlocProjectKind, 3, 0, 0);
    auto* blocs =
        static_cast<Game::BlocManager*>(MakeBehaviour(Game::BlocManager::StaticClass(), "Blocs").GetInstance());
    Game::SessionlessModuleWorld world{table, cycle, registry, a, items};
    world.blocs = blocs;
    Game::SetSessionlessModuleWorld(world);
    // Both ends of the line have the same height, so the price does not depend on the economy
    // figures the curves are read at.
    const auto flat = [](float value) { return VantoEngine::AnimationCurve::Linear(-1e9f, value, 1e9f, value); };
    struct Case
    {
        float economy, secondary;
        int32_t cost;
    };
    // 10.7 + 4.6 = 15.3 gives 15, while cutting each part first would give 14. -0.4 + 0.2 = -0.2
    // gives 0 and -3 + 0.5 = -2.5 gives -2, where rounding down would give -1 and -3.
    for (const Case& c : {Case{10.7f, 4.6f, 15}, Case{-0.4f, 0.2f, 0}, Case{-3.0f, 0.5f, -2}})
    {
        blocs->annexationEconomyCurve = flat(c.economy);
        blocs->annexationSecondaryCurve = flat(c.secondary);
        EXPECT_EQ(c.cost, blocs->GetAnnexationCost(b)) << c.economy << " + " << c.secondary;
    }
    blocs->annexationEconomyCurve = flat(10.7f);
    blocs->annexationSecondaryCurve = flat(4.6f);
    // Opening the panel writes the target's price into the shared entry, so the checks below must
    // come after it; the entry then holds the price of the nation it was last opened for.
    ASSERT_NE(nullptr, items->OpenForNation(a, b, Game::ItemRegistryEntry::kBlocProjectKind, 0));
    EXPECT_EQ(15, annexation->GetFixedPrimaryCost());
    EXPECT_EQ(15, annexation->GetPrimaryCost(a, b));
}

TEST_F(ItemTest, ASecondaryEntryOpensWhenAllowedAffordableAndNotRunningTowardTheTarget)
{
    Build();
    Game::ItemRegistry::Screens.showPanel = [](Game::ItemRequest* request) { s_ItemPanels.push_back(request); };
    Game::ItemRegistryEntry* secondary = Game::ItemRegistryEntry::New();
    secondary->kind = 14;
    secondary->duration = 3;
    secondary->fixedPrimaryCost = 5;
    items->secondaryEntries->Add(secondary);
    // The entry was added by hand, so this call is needed to give it its identifier before
    // anything looks it up or starts it.
    items->Initialize();
    EXPECT_EQ(nullptr, items->OpenForNationById(a, a, 14)) << "the source is its own target";
    EXPECT_EQ(nullptr, items->OpenForNationById(nullptr, b, 14));
    EXPECT_EQ(nullptr, items->OpenForNationById(a, b, 15)) << "no secondary entry of the kind";
    // One short of the cost of 5 is refused, and exactly 5 is accepted further down.
    Primary(a)->SetValue(4);
    EXPECT_EQ(nullptr, items->OpenForNationById(a, b, 14)) << "the primary cost is not affordable";
    EXPECT_TRUE(s_ItemPanels.empty());

    Primary(a)->SetValue(5);
    Game::ItemRequest* request = items->OpenForNationById(a, b, 14);
    ASSERT_NE(nullptr, request);
    ASSERT_EQ(std::vector<Game::ItemRequest*>{request}, s_ItemPanels);
    EXPECT_EQ(secondary, request->GetEntry());
    EXPECT_EQ(nullptr, request->GetProvince()) << "no map camera, no selected province";
    // Started directly and not through the request, which shows that the refusal looks at the
    // orders in the module and not at requests opened earlier.
    ASSERT_NE(nullptr, moduleA->StartOrder(secondary, b, nullptr, true, -1));
    EXPECT_EQ(nullptr, items->OpenForNationById(a, b, 14)) << "its order runs toward b";
    EXPECT_EQ(1u, s_ItemPanels.size());
}

TEST_F(ItemTest, ThePlayersFinishedOrdersPostADatedNoticeOfTheirOutcome)
{
    Build();
    auto* notifications = static_cast<Game::NotificationManager*>(
        MakeBehaviour(Game::NotificationManager::StaticClass(), "Notifications").GetInstance());
    Game::SessionlessModuleWorld world{table, cycle, registry, a, items};
    world.notifications = notifications;
    Game::SetSessionlessModuleWorld(world);
    constexpr int32_t kReports = 1;
    struct Case
    {
        const char* name;
        int32_t kind;
        int32_t risk;
        // Marks the entry as one the game runs by itself; its result then posts no notice even for
        // the player's nation.
        bool automatic;
        bool playerActs;
        bool quiet;
        const char* title; // null: no notice
    };
    const Case cases[] = {
        {"a success", 40, 0, false, true, false, "items.notice.done"},
        {"a failure", 40, 100, false, true, false, "items.notice.failed"},
        {"an automatic entry", 40, 0, true, true, false, nullptr},
        {"a level change", 11, 0, false, true, false, nullptr},
        {"another nation's order", 40, 0, false, false, false, nullptr},
        {"a quiet activation", 40, 0, false, true, true, nullptr},
    };
    for (const Case& c : cases)
    {
        Game::ItemRegistryEntry* entry = Action(c.kind, 2, 3, 0);
        entry->riskPercent = c.risk;
        entry->automatic = c.automatic;
        ItemOrder* order = ItemOrder::New(entry, c.playerActs ? a : b, c.playerActs ? b : a, nullptr);
        // The notices of earlier cases remain, so a new one is recognised by comparing the newest
        // before and after, not by the list being empty.
        Game::Notification* before = notifications->GetNewest(kReports);
        VantoEngine::Random::InitState(3);
        // The order is activated directly, without its days of preparation. The result is drawn
        // here and the notice is posted in the same call unless it is quiet.
        order->Activate(0, c.quiet, 0);
        Game::Notification* newest = notifications->GetNewest(kReports);
        if (c.title == nullptr)
        {
            EXPECT_EQ(before, newest) << c.name;
            continue;
        }
        ASSERT_NE(before, newest) << c.name;
        // The cast is not checked, so it relies on these results being posted as dated notices;
        // posting another type would make the reads below invalid.
        auto* notice = static_cast<Game::DatedNotification*>(newest);
        EXPECT_EQ(c.title, Utf8(notice->GetTitle())) << c.name;
        EXPECT_EQ(Utf8(entry->GetName()), Utf8(static_cast<scriptrt::String*>(notice->GetPayload()))) << c.name;
        // The first payload names the entry and the second the target. Both cases that get here
        // have the player as the source, so the expected name is the same.
        EXPECT_EQ(Utf8(b->GetDisplayName()), Utf8(static_cast<scriptrt::String*>(notice->GetSecondPayload())))
            << c.name;
    }
}

TEST_F(ItemTest, TheOperationAndOwnItemPanelsOfferWhatTheStateAllowsAndConfirmThroughTheModule)
{
    Game::ItemNode* census = Node("census", 2);
    Category({census});
    Build();
    Game::ItemRegistry::Screens.showPanel = [](Game::ItemRequest* request) { s_ItemPanels.push_back(request); };
    NationItemEntry* item = Item(moduleA, "census");
    EXPECT_EQ(nullptr, Game::ItemRegistry::OpenItemRevokePanel(a, item->GetIdentifier())) << "not completed";
    EXPECT_EQ(nullptr, Game::ItemRegistry::OpenItemStartPanel(a, 99999)) << "no such item";
    Game::ItemRequest* start = Game::ItemRegistry::OpenItemStartPanel(a, item->GetIdentifier());
    ASSERT_NE(nullptr, start);
    EXPECT_EQ(Game::ItemRequest::Action::StartItem, start->GetAction());
    ASSERT_NE(nullptr, start->Confirm());
    EXPECT_NE(nullptr, item->GetOperation());
    // The status is read after a day has passed, and that day counts toward the two days of
    // preparation.
    clock->AdvanceDay();
    EXPECT_EQ(NationItemEntry::kStatusRunning, item->GetStatus());
    EXPECT_EQ(nullptr, Game::ItemRegistry::OpenItemStartPanel(a, item->GetIdentifier())) << "running";

    // The running order offered for cancelling; confirming stops it.
    Game::ItemRegistryEntry* embassy = Action(40, 3, 5, 0);
    // Started with three days of preparation, so it is still running when its cancel panel opens
    // and when that panel is confirmed.
    ItemOrder* order = moduleA->StartOrder(embassy, b, nullptr, false, -1);
    ASSERT_NE(nullptr, order);
    Game::ItemRequest* cancel = Game::ItemRegistry::OpenOperationPanel(order);
    ASSERT_NE(nullptr, cancel);
    EXPECT_TRUE(cancel->IsAllowed());
    EXPECT_EQ(order, cancel->Confirm());
    EXPECT_EQ(nullptr, moduleA->FindOrderByIdAndTarget(embassy->GetIdentifier(), b)) << "cancelled";
    EXPECT_EQ(nullptr, Game::ItemRegistry::OpenOperationPanel(nullptr));

    // One day passed before the cancelling, and these two bring it to the third day, on which a
    // preparation of 2 days completes.
    for (int32_t day = 0; day < 2; ++day)
        clock->AdvanceDay();
    ASSERT_TRUE(item->IsCompleted());
    Game::ItemRequest* revoke = Game::ItemRegistry::OpenItemRevokePanel(a, item->GetIdentifier());
    ASSERT_NE(nullptr, revoke);
    ASSERT_NE(nullptr, revoke->Confirm());
    EXPECT_FALSE(item->IsCompleted());
    // The refused openings asked for no panel, so the count covers just the three that returned a
    // request.
    EXPECT_EQ(3u, s_ItemPanels.size()) << "start, cancel, revoke";
}

TEST_F(ItemTest, ThePlayersOwnOrdersNameTheirTargetNationOrProvinceInTheirCopiesAndRecords)
{
    Build();
    Game::Province* province = b->GetProvinces().front();
    // An order's copies start with the name key of the target nation (of the province when it has one);
    // the player's own orders then name what the text source asks for.
    const std::string targetKey = Utf8(b->GetDefinition()->key);
    const std::string provinceKey = Utf8(province->GetInfo()->key);
    const std::string copiedB = Utf8(b->GetDefinition()->nameKey);
    const std::string copiedA = Utf8(a->GetDefinition()->nameKey);
    struct Case
    {
        const char* name;
        // Says which text the effect asks for. It is set on the definition, and the order's copy
        // then carries the text that was found.
        int32_t source;
        bool automatic;
        bool playerActs;
        bool withProvince;
        // Without target texts the copy keeps the name it began with, even when the order is the
        // player's own.
        bool withTargetTexts;
        std::string text;
    };
    const Case cases[] = {
        {"the target nation", Game::ItemRegistryEntry::kTextOfTargetNation, false, true, false, true, targetKey},
        {"the province", Game::ItemRegistryEntry::kTextOfProvince, false, true, true, true, provinceKey},
        {"no target texts: the copy's own text source (no map here: the copied text)",
         Game::ItemRegistryEntry::kTextOfTargetNation, false, true, false, false, copiedB},
        {"an automatic entry keeps the copied text", Game::ItemRegistryEntry::kTextOfTargetNation, true, true, false,
         true, copiedB},
        {"another nation's order keeps the copied text", Game::ItemRegistryEntry::kTextOfTargetNation, false, false,
         false, true, copiedA},
    };
    for (const Case& c : cases)
    {
        Game::ItemRegistryEntry* entry = Action(50, 2, 3, 0);
        entry->automatic = c.automatic;
        Game::NationActionDefinition* effect = Effect(1.0f);
        effect->targetTextSource = c.source;
        entry->effects->Add(effect);
        ItemOrder* order =
            ItemOrder::New(entry, c.playerActs ? a : b, c.playerActs ? b : a, c.withProvince ? province : nullptr);
        // Called directly, so the texts can be read without activating the order or passing any
        // days.
        entry->OnOperationStarted(order, c.withTargetTexts);
        // The entry has a single effect, so the first copy is the one made from it. The text is
        // looked up on the copy, as the definition is shared by further orders.
        Game::NationActionDefinition* copy = (*order->actions)[0];
        EXPECT_EQ(c.text, Utf8(copy->targetText)) << c.name;
        // A copy need not have a record, so its text is checked just where there is one, and just
        // for the cases in which the player's order is not automatic.
        if (copy->record != nullptr && c.playerActs && !c.automatic)
        {
            EXPECT_EQ(c.text, Utf8(copy->record->targetText)) << c.name << ": the record's text";
        }
    }
}

} // namespace itemtests
