/*
 * Checks a nation, its state set and the registry that holds them on small hand-made maps. Most
 * tests run the same chain: BuildMap makes provinces and views, Link joins views, MakeNations
 * registers definitions with one live nation per spec, and RebuildProvincesFromMap then hands each
 * nation its territory. Neighbours, capital links and distances are derived from that territory,
 * so they are built in a later step, once the nations they look at own their provinces. Expected
 * figures are small enough to work out by hand, and log captures count the warnings that odd map
 * data raises.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Game/Data/Keys.h"
#include "Game/Model/Base/StateHash.h"
#include "Game/Model/Nations/NationTestSupport.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Model/Time/TimeGroup.h"
#include "Game/Modules/MainStateModule.h"
#include "Game/Modules/NationModule.h"
#include "Game/Modules/NationModuleHost.h"
#include "Game/Modules/PriceModule.h"
#include "Testing/LogCapture.h"

namespace
{
using namespace nationtestsupport;
using Game::Nation;
using Game::NationStateSet;

// Adds nothing to its base but a suite name. The test framework builds a new fixture for each
// test, so the database, index, registry and definitions are null until a test calls BuildMap and
// MakeNations.
class NationTest : public NationWorldTest
{
};

TEST_F(NationTest, AwakeMakesEveryModuleOfTheNationAndTheStateSetAndRegistersEach)
{
    // No map, definition or registry exists here, so the modules found below come from the
    // nation's awakening alone.
    Nation* nation = MakeNation();
    // Kinds are spread over three holders: these fifteen on the nation, ten in the state set, and
    // 17 and 18 in the module host. Together they cover 1 to 27 without a gap, and GetModuleOfKind
    // must find them all whoever holds them. A new kind needs a row here or in the slots table
    // below.
    const std::pair<int32_t, Game::NationModule*> fields[] = {
        {25, nation->GetItemModule()},   {1, nation->GetKind1Module()},   {2, nation->GetPrimaryModule()},
        {3, nation->GetKind3Module()},   {4, nation->GetKind4Module()},   {5, nation->GetKind5Module()},
        {13, nation->GetKind13Module()}, {14, nation->GetKind14Module()}, {15, nation->GetKind15Module()},
        {16, nation->GetKind16Module()}, {19, nation->GetKind19Module()}, {20, nation->GetKind20Module()},
        {22, nation->GetKind22Module()}, {24, nation->GetKind24Module()}, {27, nation->GetKind27Module()},
    };
    for (const auto& [kind, module] : fields)
    {
        // An assertion rather than an expectation: the next lines read through the pointer, so a
        // null has to end the test here.
        ASSERT_NE(nullptr, module) << "kind " << kind;
        EXPECT_EQ(kind, module->GetKind());
        EXPECT_EQ(nation, module->GetNation());
        EXPECT_EQ(module, nation->GetModuleOfKind(kind)) << "registered under its kind";
    }
    NationStateSet* set = nation->GetStateSet();
    ASSERT_NE(nullptr, set);
    EXPECT_EQ(nation, set->GetOwner());
    const std::pair<int32_t, Game::NationModule*> slots[] = {
        {11, set->GetPolicyRate()},   {6, set->GetTreasury()},      {7, set->GetDebt()},
        {8, set->GetEconomyModule()}, {9, set->GetBudget()},        {10, set->GetKind10Module()},
        {12, set->GetCapability()},   {21, set->GetKind21Module()}, {23, set->GetBlocLeadership()},
        {26, set->GetEconomicTier()},
    };
    for (const auto& [kind, module] : slots)
    {
        ASSERT_NE(nullptr, module) << "slot kind " << kind;
        EXPECT_EQ(kind, module->GetKind());
        EXPECT_EQ(module, nation->GetModuleOfKind(kind)) << "slot modules register at the owner too";
    }
    // The numbers just outside the used range 1 to 27, one at either end.
    for (int32_t kind : {0, 28})
        EXPECT_EQ(nullptr, nation->GetModuleOfKind(kind)) << "kind " << kind << " is nobody's";
    ASSERT_NE(nullptr, nation->GetModuleHost());
    EXPECT_EQ(nation->GetModuleHost()->GetMainState(), nation->GetModuleOfKind(17))
        << "the host's modules register too";
    EXPECT_EQ(nation->GetModuleHost()->GetPriceModule(), nation->GetModuleOfKind(18));
    ASSERT_EQ(1u, nation->GetOwnGroup().size());
    EXPECT_EQ(nation, nation->GetOwnGroup()[0]);
    // Component indices 2, 3 and 4 stand for kinds 13, 14 and 15, an offset of 11. Indices 1 and 5
    // would land on kinds 12 and 16, which do exist, so the nulls below show that the range is
    // checked and not merely that a lookup missed.
    EXPECT_EQ(nation->GetKind13Module(), nation->GetComponentModule(2));
    EXPECT_EQ(nation->GetKind14Module(), nation->GetComponentModule(3));
    EXPECT_EQ(nation->GetKind15Module(), nation->GetComponentModule(4));
    EXPECT_EQ(nullptr, nation->GetComponentModule(5));
    EXPECT_EQ(nullptr, nation->GetComponentModule(1));
}

TEST_F(NationTest, TerritoryComesFromTheViewsTheDefinitionListsWithItsCapital)
{
    BuildMap({{"p1", 0.0f}, {"p2", 1.0f}, {"p3", 2.0f}, {"p4", 3.0f}, {"p5", 4.0f}});
    MakeView("px"); // a view without a province definition
    // Each list carries a special case: "a" names its provinces out of map order and includes the
    // view without a definition, "b" names p1, which "a" already lists, and p99 of "c" has no
    // view, which leaves "c" without territory.
    MakeNations({{"a", {"p3", "p1", "p2", "px"}, "p1"}, {"b", {"p5", "p4", "p1"}, ""}, {"c", {"p99"}, ""}});
    LogCapture log;
    for (Nation* nation : registry->GetNations())
        nation->RebuildProvincesFromMap();

    Nation* a = NationOf("a");
    EXPECT_EQ("p1 p2 p3", Keys(a->GetProvinces())) << "in the map's view order";
    EXPECT_EQ(View("p1"), a->GetCapitalView()) << "from capitalKey";
    EXPECT_EQ(1u, CountFirstLines(log, std::string(Game::Keys::kNationViewWithoutDefinition) + "px"));
    // Owner, view and definition each hold a link that must agree with the province: the province
    // names its owner, and both its view and its info point back to this same province object.
    for (Game::Province* province : a->GetProvinces())
    {
        EXPECT_EQ(a, province->GetOwner());
        EXPECT_EQ(province, province->GetView()->GetProvince());
        EXPECT_EQ(province, province->GetInfo()->province);
    }
    // The fallback follows the definition's order, p5 before p4, although p4 comes first in the
    // nation's own province list.
    EXPECT_EQ(View("p5"), NationOf("b")->GetCapitalView()) << "the first home province";
    EXPECT_EQ("p4 p5", Keys(NationOf("b")->GetProvinces())) << "p1 belongs to the definition listing it first";

    Nation* c = NationOf("c");
    EXPECT_TRUE(c->GetProvinces().empty());
    EXPECT_EQ(nullptr, c->GetCapitalView());
    EXPECT_EQ(0, IntValue(c->GetStateSet()->GetEconomyModule()));
    EXPECT_EQ(0, IntValue(c->GetKind3Module()));
    EXPECT_EQ(0, IntValue(c->GetStateSet()->GetBudget()));
    EXPECT_EQ(0.0f, c->GetEconomicRatio()) << "0 / 0 stores 0, not NaN";

    // The figures are truncated before they are summed.
    const float economic[] = {10.9f, 3.5f, 2.99f};
    const float second[] = {7.7f, 7.7f, 0.5f};
    for (size_t i = 0; i < 3; ++i)
    {
        a->GetProvinces()[i]->SetEconomicValue(economic[i]);
        a->GetProvinces()[i]->SetSecondValue(second[i]);
        a->GetProvinces()[i]->SetLevel(4);
    }
    a->RecomputeTotals();
    // 10 + 3 + 2 = 15 and 7 + 7 + 0 = 14. Truncating after summing would give 17 (from 17.39) and
    // 15 (from 15.9), so these inputs tell the two orders apart. The three levels of 4 make the
    // 12.
    EXPECT_EQ(15, IntValue(a->GetStateSet()->GetEconomyModule()));
    EXPECT_EQ(14, IntValue(a->GetKind3Module()));
    EXPECT_EQ(12, IntValue(a->GetStateSet()->GetBudget()));
    EXPECT_FLOAT_EQ(15.0f / 14.0f, a->GetEconomicRatio());
}

TEST_F(NationTest, NeighboursAndBorderProvincesComeFromOwnedAdjacentViews)
{
    // A chain p1-p2-p3-p4 in which "a" holds the first two and "b" the last two, so the border is
    // the single link p2-p3.
    BuildMap({{"p1", 0.0f}, {"p2", 1.0f}, {"p3", 2.0f}, {"p4", 3.0f}});
    Link("p1", "p2");
    Link("p2", "p3");
    Link("p3", "p4");
    MakeNations({{"a", {"p1", "p2"}, ""}, {"b", {"p3", "p4"}, ""}, {"c", {"p99"}, ""}});
    // Two separate loops are needed: neighbours are found through the owners of adjacent views,
    // and in a combined loop "a" would look at p3 before "b" owned it.
    for (Nation* nation : registry->GetNations())
        nation->RebuildProvincesFromMap();
    // p1 now has two entries, p2 and the null, so the count of 1 checked below means that p2
    // survived.
    View("p1")->GetNeighbours()->Add(nullptr);
    LogCapture log;
    for (Nation* nation : registry->GetNations())
        nation->RebuildNeighbours();

    Nation* a = NationOf("a");
    Nation* b = NationOf("b");
    Nation* c = NationOf("c");
    ASSERT_EQ(1u, a->GetNeighbours().size());
    EXPECT_EQ(b, a->GetNeighbours()[0]);
    EXPECT_TRUE(b->IsNeighbour(a));
    EXPECT_FALSE(a->IsNeighbour(c));
    // The provinces returned are the other nation's: from "a" toward "b" it is p3, which "b" owns,
    // and from "b" toward "a" it is p2.
    EXPECT_EQ("p3", Keys(a->GetEntriesToward(b)));
    EXPECT_EQ("p2", Keys(b->GetEntriesToward(a)));
    EXPECT_TRUE(a->GetEntriesToward(c).empty());
    EXPECT_EQ(&a->GetEntriesToward(c), &a->GetEntriesToward(nullptr)) << "one shared empty list";

    EXPECT_EQ(1u, CountFirstLines(log, std::string(Game::Keys::kNationNullNeighbour) + "p1"));
    EXPECT_EQ(1, View("p1")->GetNeighbours()->Count()) << "the null entry is pruned";
    // The first rebuild removed the null entry, so a second one has nothing left to report and the
    // count stays at 1.
    a->RebuildNeighbours();
    EXPECT_EQ(1u, CountFirstLines(log, std::string(Game::Keys::kNationNullNeighbour) + "p1")) << "once only";
}

TEST_F(NationTest, CapitalConnectivityPropagatesFivePassesInViewOrder)
{
    // Registered from the far end: each pass reaches one province further from the capital p1.
    BuildMap({{"p8", 8.0f},
              {"p7", 7.0f},
              {"p6", 6.0f},
              {"p5", 5.0f},
              {"p4", 4.0f},
              {"p3", 3.0f},
              {"p2", 2.0f},
              {"p1", 1.0f}});
    for (const auto& [from, to] :
         {std::pair{"p1", "p2"}, {"p2", "p3"}, {"p3", "p4"}, {"p4", "p5"}, {"p5", "p6"}, {"p6", "p7"}, {"p7", "p8"}})
        Link(from, to);
    MakeNations({{"a", {"p1", "p2", "p3", "p4", "p5", "p6", "p7"}, "p1"}, {"b", {"p8"}, ""}});
    for (Nation* nation : registry->GetNations())
        nation->RebuildProvincesFromMap();
    Nation* a = NationOf("a");
    // The capital p1 is the starting point. Pass one links p2, pass two p3, and so on up to p6 in
    // pass five, which leaves p7 one step short.
    a->UpdateCapitalConnectivity();
    for (const char* key : {"p1", "p2", "p3", "p4", "p5", "p6"})
        EXPECT_TRUE(View(key)->IsLinkedToCapital()) << key;
    EXPECT_FALSE(View("p7")->IsLinkedToCapital()) << "six steps away: beyond five passes";
    EXPECT_FALSE(View("p8")->IsLinkedToCapital()) << "another nation's view";
    EXPECT_FALSE(a->IsConnectedViaNeighbour(View("p8"))) << "p7 is not linked yet";

    // This call starts with p1 to p6 already linked, so p7 is now one step from a linked province.
    // Clearing the flags at the start of a call would leave p7 out of reach however often it ran.
    a->UpdateCapitalConnectivity();
    EXPECT_TRUE(View("p7")->IsLinkedToCapital()) << "flags are kept from the last call";
}

TEST_F(NationTest, DistancesRunThroughTheWrapWhenShorterAndAreEmptyWithoutACapital)
{
    // The edges lie at x = 10 and x = -10, so p1 at -9 and p2 at 9 are each 1 away from an edge,
    // while p3 at 0 is 10 away from both.
    MakeExtent(10.0f);
    BuildMap({{"p1", -9.0f}, {"p2", 9.0f}, {"p3", 0.0f}});
    MakeNations({{"a", {"p1"}, ""}, {"b", {"p2"}, ""}, {"c", {"p3"}, ""}, {"d", {"p99"}, ""}});
    Nation* a = NationOf("a");
    Nation* d = NationOf("d");
    EXPECT_EQ(0.0f, a->GetDistanceTo(a)) << "itself, even before distances exist";
    for (Nation* nation : registry->GetNations())
        nation->RebuildProvincesFromMap();
    // Distances run between capitals, so the capitals must all be set by the loop above first. In
    // a combined loop "a" would be measured while "b" and "c" had none, and a nation without a
    // capital gets no entry.
    for (Nation* nation : registry->GetNations())
        nation->RefreshGeography();
    EXPECT_FLOAT_EQ(2.0f, a->GetDistanceTo(NationOf("b"))) << "18 straight, 1 + 1 through the wrap";
    EXPECT_FLOAT_EQ(9.0f, a->GetDistanceTo(NationOf("c"))) << "straight is shorter than 10 + 1";
    EXPECT_EQ(0.0f, a->GetDistanceTo(a));
    EXPECT_FALSE(a->GetDistances().Contains(d->GetIndex())) << "no capital, no distance";
    // A missing distance reads as 0, the same as the distance to oneself. Code that must tell the
    // two apart has to ask GetDistances() whether it contains the index.
    EXPECT_EQ(0.0f, a->GetDistanceTo(d));
    EXPECT_EQ(0, d->GetDistances().Count());
    EXPECT_EQ(0.0f, d->GetDistanceTo(a));
    EXPECT_EQ("NullReferenceException: the other nation is null.", RaisedBy([&] { a->GetDistanceTo(nullptr); }));
}

TEST_F(NationTest, CopyFromTakesComponentsAndDividesAmountsByTheSourcesProvinces)
{
    BuildMap({{"p1", 0.0f}, {"p2", 1.0f}, {"p3", 2.0f}});
    // One source with three provinces to divide by and one with none, where the division must give
    // 0 instead of failing.
    MakeNations({{"a", {"p1", "p2", "p3"}, ""}, {"none", {"p99"}, ""}});
    for (Nation* nation : registry->GetNations())
        nation->RebuildProvincesFromMap();
    for (const char* source : {"a", "none"})
    {
        SCOPED_TRACE(source);
        Nation* from = NationOf(source);
        // With three provinces the amounts are divided as integers: 100 / 3 gives 33 and 11 / 3
        // gives 3. The component values and kind 16 are not amounts and are copied undivided, so 7
        // stays 7 and 40 stays 40.
        SetIntValue(from->GetStateSet()->GetTreasury(), 100);
        SetIntValue(from->GetStateSet()->GetDebt(), 50);
        SetIntValue(from->GetPrimaryModule(), 11);
        SetIntValue(from->GetKind13Module(), 7);
        SetIntValue(from->GetKind14Module(), 25);
        SetIntValue(from->GetKind16Module(), 40);
        from->GetStateSet()->SetLevelForced(2);
        Nation* made = MakeNation("Made");
        // A value of its own for the target: the 0 expected below then shows that the copy resets
        // the debt, neither keeping the 9 nor taking a share of the source's 50.
        SetIntValue(made->GetStateSet()->GetDebt(), 9);
        made->CopyFrom(*from);
        const bool hasProvinces = !from->GetProvinces().empty();
        EXPECT_EQ(hasProvinces ? 33 : 0, IntValue(made->GetStateSet()->GetTreasury()));
        EXPECT_EQ(hasProvinces ? 3 : 0, IntValue(made->GetPrimaryModule()));
        EXPECT_EQ(0, IntValue(made->GetStateSet()->GetDebt()));
        EXPECT_EQ(7, IntValue(made->GetKind13Module()));
        EXPECT_EQ(Nation::ComponentMaximum, IntValue(made->GetKind14Module())) << "the component value is bounded";
        EXPECT_EQ(40, IntValue(made->GetKind16Module()));
        EXPECT_EQ(2, made->GetStateSet()->GetLevel());
    }
}

TEST_F(NationTest, OnDestroyDetachesOwnProvincesAndLeavesOthersUntouched)
{
    BuildMap({{"p1", 0.0f}, {"p2", 1.0f}, {"p3", 2.0f}, {"p4", 3.0f}});
    Link("p3", "p4");
    MakeNations({{"a", {"p1", "p2", "p3"}, ""}, {"b", {"p4"}, ""}});
    for (Nation* nation : registry->GetNations())
        nation->RebuildProvincesFromMap();
    for (Nation* nation : registry->GetNations())
        nation->RebuildNeighbours();
    Nation* a = NationOf("a");
    Nation* b = NationOf("b");
    Game::Province* given = a->GetProvinces()[1];
    // SetOwner changes the province alone and no nation's list, so p2 is now owned by "b" but
    // still listed by "a". Destruction must therefore go by the owner and not by the list.
    given->SetOwner(b); // handed over, still listed by the giver
    // Fetched before the destruction, because afterwards the list holds null in this province's
    // place.
    Game::Province* kept = a->GetProvinces()[0];
    NationStateSet* set = a->GetStateSet();
    VantoEngine::Object::DestroyImmediate(a);

    // Entries are set to null in place and not removed, so the list keeps its length and
    // positions. The views and the neighbours are treated the same way, and code that walks these
    // lists after a nation's end must expect nulls.
    EXPECT_EQ("null p2 null", Keys(a->GetProvinces()));
    EXPECT_EQ(b, given->GetOwner());
    EXPECT_EQ(View("p2"), given->GetView()) << "another nation's province keeps its view";
    EXPECT_EQ(nullptr, kept->GetOwner());
    EXPECT_EQ(nullptr, kept->GetView());
    EXPECT_EQ(nullptr, a->GetProvinceViews()[0]);
    EXPECT_EQ(View("p2"), a->GetProvinceViews()[1]);
    ASSERT_EQ(1u, a->GetNeighbours().size());
    EXPECT_EQ(nullptr, a->GetNeighbours()[0]);
    EXPECT_EQ(0, a->GetBorderProvinces().Count());
    EXPECT_EQ(nullptr, a->GetPrimaryModule());
    EXPECT_EQ(nullptr, a->GetKind13Module());
    EXPECT_NE(nullptr, a->GetItemModule()) << "the item module field stays";
    // The state set is cut off from its side as well: it forgets both its owner and its slot
    // modules, so a pointer kept to it leads to neither.
    EXPECT_EQ(nullptr, set->GetOwner());
    EXPECT_EQ(nullptr, set->GetTreasury());
}

TEST_F(NationTest, FinishSetUpJoinsTheDailyGroupBuildsTheTerritoryAndLinksTheCapitalOnceSettled)
{
    // The clock comes before the nations finish their set-up, since that is when they join its
    // daily group.
    Game::GameClock* clock = MakeClock();
    BuildMap({{"p1", 0.0f}, {"p2", 1.0f}, {"p3", 2.0f}});
    Link("p1", "p2");
    MakeNations({{"a", {"p1", "p2"}, "p1"}, {"b", {"p3"}, ""}});
    Nation* a = NationOf("a");
    Nation* b = NationOf("b");
    // No RebuildProvincesFromMap call precedes this, unlike in the other tests: FinishSetUp builds
    // the territory itself, while the capital links wait for later frames.
    a->FinishSetUp(true);
    b->FinishSetUp(true);
    EXPECT_EQ(2, clock->FindGroup(Nation::TimeGroupId)->GetMemberCount());
    EXPECT_EQ("p1 p2", Keys(a->GetProvinces()));
    EXPECT_FALSE(View("p2")->IsLinkedToCapital()) << "not before the scene settled";
    // Destroyed between set-up and the delayed step, so the frames below must pass without that
    // step acting on a nation that is gone.
    VantoEngine::Object::DestroyImmediate(b); // with its settle step still waiting
    EXPECT_EQ(1, clock->FindGroup(Nation::TimeGroupId)->GetMemberCount()) << "a destroyed nation leaves";
    for (int i = 0; i < 3; ++i)
        Frame();
    EXPECT_TRUE(View("p2")->IsLinkedToCapital());

    // A debt of 4 over an economy of 2 gives the ratio of 2 expected after the day.
    SetIntValue(a->GetStateSet()->GetDebt(), 4);
    SetIntValue(a->GetStateSet()->GetEconomyModule(), 2);
    clock->AdvanceDay();
    EXPECT_EQ(2.0f, a->GetStateSet()->GetLastRatio()) << "the day ran the nation's state set";
}

TEST_F(NationTest, RecordQueries)
{
    BuildMap({{"p1", 0.0f}, {"p2", 1.0f}, {"p3", 2.0f}});
    MakeNations({{"one", {"p1"}, ""}, {"two", {"p2", "p3"}, "p3"}});
    for (Nation* nation : registry->GetNations())
        nation->RebuildProvincesFromMap();
    Nation* one = NationOf("one");
    Nation* two = NationOf("two");
    // Being the capital holds a province back while the nation has others. "one" may give up p1,
    // its last, but "two" must keep p3 and can cede p2.
    EXPECT_TRUE(one->CanCedeProvince(Text("p1"))) << "the capital of a one-province nation";
    EXPECT_FALSE(two->CanCedeProvince(Text("p3"))) << "the capital of a two-province nation";
    EXPECT_TRUE(two->CanCedeProvince(Text("p2")));
    EXPECT_FALSE(two->CanCedeProvince(Text("p1"))) << "not its province";
    // Adding a key already held returns the listed province and leaves the list at one entry.
    EXPECT_EQ(one->GetProvinces()[0], one->AddProvince(one->GetProvinces()[0])) << "a key is listed once";
    EXPECT_EQ(1u, one->GetProvinces().size());

    // Tier changes are announced once per change, in subscription order.
    static std::string heard;
    // The handlers capture nothing, so they write to a static. It outlives the test body and has
    // to be emptied in case the test is repeated in one process.
    heard.clear();
    one->TierChanged.Add(nullptr, [](scriptrt::ManagedObject*, int32_t tier) { heard += "A" + std::to_string(tier); });
    one->TierChanged.Add(nullptr, [](scriptrt::ManagedObject*, int32_t tier) { heard += "B" + std::to_string(tier); });
    // A new nation is already at tier 0, so this is no change and is not announced. The first 2 is
    // heard by both handlers and the second 2 by neither.
    one->SetTierIndex(0);
    one->SetTierIndex(2);
    one->SetTierIndex(2);
    EXPECT_EQ("A2B2", heard);

    // Two's p2 (majority g2) and p3 (g1) tie one each: the first met wins.
    EXPECT_EQ(two->GetProvinces()[0]->GetInfo()->GetMajorityGroup(), two->GetDominantProvinceGroup());
    EXPECT_EQ(nullptr, MakeNation("Empty")->GetDominantProvinceGroup());

    // Counters keep the order in which their keys were first used. "wins" goes from 3 to 5, and
    // adding to the unknown "losses" creates it starting from 0.
    one->SetCounter(Text("wins"), 3);
    one->AddToCounter(Text("wins"), 2);
    one->AddToCounter(Text("losses"), 1);
    ASSERT_EQ(2u, one->GetCounters().size());
    EXPECT_EQ(5, one->GetCounters()[0]->value);
    EXPECT_EQ(1, one->GetCounters()[1]->value);

    // Halves go toward positive infinity, so -2.5 gives -2, where rounding away from zero would
    // give -3. A value too large for the type, such as 1e20, stops at INT32_MAX.
    const std::pair<float, int32_t> halves[] = {{2.5f, 3}, {-2.5f, -2}, {2.49f, 2}, {1e20f, INT32_MAX}};
    for (const auto& [x, rounded] : halves)
        EXPECT_EQ(rounded, Nation::RoundHalfUp(x)) << x;

    // The factor multiplies the summed weights of p2 and p3 and the result is rounded up: 1.5 * (1
    // + 1) = 3.
    registry->SetProgressFactor(1.5f);
    EXPECT_EQ(static_cast<int32_t>(std::ceil(1.5 * 2)), two->GetProvinceFigureTotal()) << "weights 1 + 1";
}

TEST_F(NationTest, TheRegistryFindsDefinitionsByKeyAndByHomeProvinceAndNationsByTheirIndex)
{
    BuildMap({{"p1", 0.0f}, {"p2", 1.0f}});
    // The key "a" appears twice on purpose. The registry drops the second definition, but
    // MakeNations still adds a nation for it, which is why two definitions stand beside three
    // nations.
    MakeNations({{"a", {"p1"}, ""}, {"b", {"p2", "p1"}, ""}, {"a", {"p2"}, ""}});
    EXPECT_EQ(2, registry->GetDefinitions().Count()) << "the first definition of a key wins";
    EXPECT_EQ((*definitions)[0], registry->FindDefinition(Text("a")));
    EXPECT_EQ(nullptr, registry->FindDefinition(Text("z")));
    EXPECT_EQ(nullptr, registry->FindDefinition(nullptr));
    EXPECT_EQ((*definitions)[0], registry->FindDefinitionListing(Text("p1"))) << "the first listing wins";
    EXPECT_EQ((*definitions)[1], registry->FindDefinitionListing(Text("p2")));
    EXPECT_EQ(nullptr, registry->FindDefinitionListing(Text("p9")));

    ASSERT_EQ(3u, registry->GetNations().size());
    Nation* second = registry->GetNations()[1];
    EXPECT_EQ(1, second->GetIndex());
    // An index starts out as the position in the list but may be changed later. After this, 7
    // finds the nation and its old index 1 finds nobody.
    second->SetIndex(7);
    EXPECT_EQ(second, registry->GetNationByIndex(7)) << "by the nation's own index, not its position";
    EXPECT_EQ(nullptr, registry->GetNationByIndex(1));
    EXPECT_EQ(registry, second->GetWorldRegistry());
    EXPECT_EQ(second, (*definitions)[1]->GetNation());
}

TEST_F(NationTest, TheRegistryFindsProvincesAndOwnersMovesKeysAndRanksStrongestFirst)
{
    BuildMap({{"p1", 0.0f}, {"p2", 1.0f}, {"p3", 2.0f}});
    Link("p2", "p3");
    MakeNations({{"a", {"p1", "p2"}, ""}, {"b", {"p3"}, ""}, {"c", {"p99"}, ""}});
    for (Nation* nation : registry->GetNations())
        nation->RebuildProvincesFromMap();
    // Works from owned provinces, so it follows the rebuild. It also sets the neighbours, as the
    // first check below shows, with no separate RebuildNeighbours call.
    registry->RefreshBordersAndFronts();
    Nation* a = NationOf("a");
    Nation* b = NationOf("b");
    Nation* c = NationOf("c");
    EXPECT_TRUE(a->IsNeighbour(b));
    EXPECT_EQ(b, registry->FindNationByName(Text("b")));
    EXPECT_EQ(nullptr, registry->FindNationByName(Text("z")));
    EXPECT_EQ(a->GetProvinces()[1], registry->FindProvince(Text("p2")));
    EXPECT_EQ(a->GetProvinces()[1], registry->FindProvinceAmongNations(Text("p2")));
    EXPECT_EQ(b, registry->FindProvinceOwner(Text("p3")));
    EXPECT_EQ(nullptr, registry->FindProvinceOwner(Text("p99")));

    // A move needs a registered old key and a free new one, otherwise it answers false. A
    // successful move changes the key the registry files the definition under and not the
    // definition's own field, so from then on "q" finds a definition whose key still reads "a".
    EXPECT_FALSE(registry->MoveDefinitionKey(Text("z"), Text("y"))) << "no definition under the old key";
    EXPECT_FALSE(registry->MoveDefinitionKey(Text("a"), Text("b"))) << "the new key is taken";
    EXPECT_TRUE(registry->MoveDefinitionKey(Text("a"), Text("q")));
    EXPECT_EQ(nullptr, registry->FindDefinition(Text("a")));
    EXPECT_EQ(a->GetDefinition(), registry->FindDefinition(Text("q")));
    EXPECT_EQ("a", Utf8(a->GetDefinition()->key)) << "the definition keeps its own key";

    static int acquired = 0;
    acquired = 0;
    // Raised before anyone subscribes, so it passes unheard. The later event brings the counter to
    // 1.
    registry->RaiseProvinceAcquired(nullptr);
    registry->ProvinceAcquired.Add(nullptr, [](scriptrt::ManagedObject*, Game::Province*) { ++acquired; });
    registry->RaiseProvinceAcquired(b->GetProvinces()[0]);
    EXPECT_EQ(1, acquired);

    // Equal scores and economies: the player's nation first, then by index.
    for (Nation* nation : {a, b, c})
        SetIntValue(nation->GetKind1Module(), 5);
    SetIntValue(c->GetKind1Module(), 9);
    SetIntValue(a->GetStateSet()->GetEconomyModule(), 3);
    SetIntValue(b->GetStateSet()->GetEconomyModule(), 3);
    // The scores are 9 for "c" and 5 for the other two, whose economies are both 3. By index alone
    // "a" (0) would come before "b" (1), so the flag is what puts "b" second. Ranks count from 1.
    b->SetIsPlayer(true);
    registry->SortRanking();
    ASSERT_EQ(3u, registry->GetRankedNations().size());
    EXPECT_EQ(c, registry->GetRankedNations()[0]) << "the highest score";
    EXPECT_EQ(b, registry->GetRankedNations()[1]) << "the player's nation wins the tie";
    EXPECT_EQ(a, registry->GetRankedNations()[2]);
    EXPECT_EQ(1, c->GetRank());
    EXPECT_EQ(2, b->GetRank());
    EXPECT_EQ(3, a->GetRank());

    // Clearing ends the nations themselves, not just the list: "a" is no longer alive afterwards.
    // The lookup by home province and the index counter are reset too, so a nation added next,
    // even one without a definition, gets index 0.
    registry->Clear();
    EXPECT_TRUE(registry->GetNations().empty());
    EXPECT_EQ(0, registry->GetDefinitions().Count());
    EXPECT_FALSE(Nation::IsAlive(a));
    EXPECT_EQ(nullptr, registry->FindDefinitionListing(Text("p1")));
    Nation* again = MakeNation("Again");
    registry->AddNation(again, nullptr);
    EXPECT_EQ(0, again->GetIndex()) << "indices start again at 0";
}

TEST_F(NationTest, TheStateHashFollowsTheTerritory)
{
    BuildMap({{"p1", 0.0f}, {"p2", 1.0f}});
    MakeNations({{"a", {"p1", "p2"}, ""}});
    Nation* a = NationOf("a");
    // Each walk adds into the hash it is given, so every reading needs a new one. This first
    // reading is taken while "a" has no provinces yet.
    Game::StateHash before;
    registry->AddToStateHash(before);
    a->RebuildProvincesFromMap();
    Game::StateHash built;
    registry->AddToStateHash(built);
    Game::StateHash again;
    registry->AddToStateHash(again);
    EXPECT_NE(before.Value(), built.Value());
    // Two walks over an unchanged world must agree, so the walk may neither alter state nor depend
    // on anything that differs from one call to the next.
    EXPECT_EQ(built.Value(), again.Value()) << "the walk changes nothing";
}
} // namespace
