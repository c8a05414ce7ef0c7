// The map's province and nation picks and the cession and protection tests behind them, on a small
// hand-made map.

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "Game/Model/Nations/NationTestSupport.h"
#include "Game/Rules/Map/MapModeController.h"
#include "Game/Rules/Map/ProtectingOrderTestSupport.h"
#include "Game/Rules/Map/ProvinceView.h"

namespace mapmodecontrollerpickstests
{
using Game::MapModeController;
using Game::Nation;
using Game::Province;
using nationtestsupport::Text;
using protectingordertestsupport::AddOrder;
using VantoEngine::Color;

// a (p1 capital, p2), b (p3, p4, p5) and c (p6). p2 borders p3, p4 and p6; p5 borders only p4.
class MapModeControllerPicksTest : public nationtestsupport::NationWorldTest
{
protected:
    // The base fixture comes first, then the views, their links and the nations that own them. The
    // index's controller is the one under test, so its view list is what the picks walk.
    void SetUp() override
    {
        NationWorldTest::SetUp();
        BuildMap({{"p1", 0.0f}, {"p2", 1.0f}, {"p3", 2.0f}, {"p4", 3.0f}, {"p5", 4.0f}, {"p6", 5.0f}});
        Link("p1", "p2");
        Link("p2", "p3");
        Link("p2", "p4");
        Link("p2", "p6");
        Link("p4", "p5");
        MakeNations({{"a", {"p1", "p2"}, "p1"}, {"b", {"p3", "p4", "p5"}, ""}, {"c", {"p6"}, ""}});
        for (Nation* nation : registry->GetNations())
            nation->RebuildProvincesFromMap();
        a = NationOf("a");
        b = NationOf("b");
        c = NationOf("c");
        map = index->GetMapModeController();
    }

    // Dereferences the view unchecked, so the key must belong to a view of the map.
    Province* P(const char* key) const { return View(key)->GetProvince(); }

    // Adds a claim to the nation's definition, the list IsListedBy reads. It is independent of
    // ownership, so a test can list a province held by anyone.
    static void List(Nation* nation, const char* key)
    {
        nation->GetDefinition()->claimKeys->Add(Game::ProvinceKeyEntry::New(Text(key)));
    }

    // The colour, stripe and highlight of a view, as one text: "red", "green+", "blue*", "red/blue".
    std::string Look(const char* key) const { return Look(View(key)); }
    // Of a view the key does not find (a twin copy, a view without a province).
    static std::string Look(const Game::ProvinceView* view)
    {
        // Alpha is left out of the comparison because the picks hand only three channels to
        // SetBaseColor.
        const Color fill = view->GetBaseColor();
        const auto same = [&](const Color& colour)
        { return fill.r == colour.r && fill.g == colour.g && fill.b == colour.b; };
        std::string text = same(MapModeController::kRed)     ? "red"
                           : same(MapModeController::kGreen) ? "green"
                           : same(MapModeController::kBlue)  ? "blue"
                           : same(MapModeController::kGrey)  ? "grey"
                                                             : "other";
        // The stripe is compared with alpha 1, not the 0.95 of kBlue, because the pick passes
        // three channels here as well.
        if (view->secondaryShown)
            text += view->GetRequestedSecondaryColor() == Color{0.0f, 0.0f, 1.0f, 1.0f} ? "/blue" : "/other";
        if (view->IsHighlighted())
            text += "*";
        return text;
    }

    Nation* a = nullptr;
    Nation* b = nullptr;
    Nation* c = nullptr;
    MapModeController* map = nullptr;
};

TEST_F(MapModeControllerPicksTest, TheBorderPickOffersTheTargetsUnlistedProvincesNextToTheActor)
{
    List(a, "p4");
    // Marks left over from an earlier paint; the plain "red" expected of p5 below shows that the
    // walk removes both.
    View("p5")->SetSecondaryShown(true);
    View("p5")->Highlight();
    // Without a selection nothing is returned, yet the choosable p3 is still shown green.
    EXPECT_EQ(nullptr, map->PickBorderProvince(a, b, nullptr));
    const std::pair<const char*, const char*> expected[] = {
        {"p1", "red"}, {"p2", "red"}, {"p3", "green"}, {"p4", "red/blue"}, // listed by the actor: never choosable here
        {"p5", "red"},                                                     // not adjacent, stripe and highlight cleared
        {"p6", "red"},                                                     // adjacent but not the target's
    };
    for (const auto& [key, look] : expected)
        EXPECT_EQ(look, Look(key)) << key;

    EXPECT_EQ(P("p3"), map->PickBorderProvince(a, b, P("p3")));
    EXPECT_EQ("blue*", Look("p3"));
    EXPECT_EQ(nullptr, map->PickBorderProvince(a, b, P("p5"))) << "a tap outside the valid set clears the choice";
    EXPECT_EQ("green", Look("p3"));
    // p4 belongs to b and borders p2, so only a's claim on it keeps it from being chosen.
    EXPECT_EQ(nullptr, map->PickBorderProvince(a, b, P("p4")));
}

// A twin copy beyond the seam stands for its main view: adjacent when the main view is a neighbour of
// one of the actor's views, even though no neighbour list names the copy.
TEST_F(MapModeControllerPicksTest, ATwinCopyBordersWhereItsMainViewDoes)
{
    const auto twinOf = [&](const char* key)
    {
        // The copy has its own view object but shares the province of the main view it points to,
        // and no link is made for it.
        Game::ProvinceView* twin = MakeUnmarkedView(key);
        twin->mainView = View(key);
        twin->SetProvince(P(key));
        return twin;
    };
    // The main view of p3 is a neighbour of a's p2, while that of p5 is linked only to b's p4, so
    // just the first copy counts as bordering a.
    Game::ProvinceView* nearTwin = twinOf("p3");
    Game::ProvinceView* farTwin = twinOf("p5");
    EXPECT_TRUE(MapModeController::BordersAny(nearTwin, a->GetProvinceViews()));
    EXPECT_FALSE(MapModeController::BordersAny(farTwin, a->GetProvinceViews()));
    EXPECT_FALSE(MapModeController::BordersAny(nullptr, a->GetProvinceViews()));
    EXPECT_FALSE(MapModeController::BordersAny(View("p3"), {})) << "no views, no neighbour lists";

    // The rule runs for the main view and for the copy, so both are painted as selected and both
    // store the same province.
    EXPECT_EQ(P("p3"), map->PickBorderProvince(a, b, P("p3")));
    EXPECT_EQ("blue*", Look(nearTwin));
    EXPECT_EQ("red", Look(farTwin));
}

TEST_F(MapModeControllerPicksTest, PicksWithoutEitherNationPaintNothing)
{
    // A shade that matches no palette colour reads as "other", so any repaint or cleared highlight
    // would change the text checked at the end.
    View("p3")->SetBaseColor(0.25f, 0.25f, 0.25f);
    View("p3")->Highlight();
    // Each pick is tried once without its second nation and once without its actor.
    for (const auto& [actor, second] : {std::pair<Nation*, Nation*>{a, nullptr}, {nullptr, b}})
    {
        EXPECT_EQ(nullptr, map->PickBorderProvince(actor, second, P("p3")));
        EXPECT_EQ(nullptr, map->PickListedProvince(actor, second, P("p3")));
        EXPECT_EQ(nullptr, map->PickCedableProvince(actor, second, P("p3")));
    }
    EXPECT_EQ("other*", Look("p3"));
}

TEST_F(MapModeControllerPicksTest, TheListedPickOffersTheTargetsProvincesTheActorLists)
{
    // p5 borders none of a's provinces and is still offered, since this pick asks only for a claim
    // and the target's ownership.
    List(a, "p5");
    List(a, "p6"); // listed but c's
    EXPECT_EQ(P("p5"), map->PickListedProvince(a, b, P("p5")));
    EXPECT_EQ("blue*", Look("p5"));
    for (const char* key : {"p1", "p2", "p3", "p4", "p6"})
        EXPECT_EQ("red", Look(key)) << key;
    // p3 is b's but not listed by a, so selecting it returns nothing, and p5 falls back from blue
    // to green.
    EXPECT_EQ(nullptr, map->PickListedProvince(a, b, P("p3")));
    EXPECT_EQ("green", Look("p5"));
}

// Cession: the actor's own non-capital province the other nation lists, unless an order of registry
// kind 31 protects it with its first action of module kind 22.
TEST_F(MapModeControllerPicksTest, CessionNeedsTheOthersClaimAndNoCapitalOrProtectingOrder)
{
    // Two more of a's provinces, without views.
    const auto unviewed = [&](const char* key)
    {
        // Pushed straight into a's province list, so HasCedableProvince meets these two although
        // no view shows them.
        Province* province = Province::New();
        province->SetInfo(worldtestsupport::NewRecord<Game::ProvinceInfo>(key));
        province->SetOwner(a);
        a->GetProvinces().push_back(province);
        return province;
    };
    Province* p7 = unviewed("p7");
    Province* p8 = unviewed("p8");
    // The claims cover each outcome: p1 is the capital, p2 and p8 stay cedable, p7 will be
    // protected and p3 is b's own.
    for (const char* key : {"p1", "p2", "p3", "p7", "p8"})
        List(b, key);
    AddOrder(a, 30, {{22, "p2"}});                       // another kind of order
    // The kind-21 action is passed over and {22, "p7"} is the first of kind 22, so p7 is protected
    // and the later {22, "p2"} has no effect.
    AddOrder(a, MapModeController::kProtectingEntryKind, // the first kind-22 action decides
             {{21, "p2"}, {22, "p7"}, {22, "p2"}});
    AddOrder(a, MapModeController::kProtectingEntryKind, {{21, "p8"}}); // no kind-22 action
    // The p1 row below means something only if p1 really is the capital; otherwise the province
    // would be cedable.
    ASSERT_TRUE(P("p1")->IsCapital());

    const struct
    {
        const Nation* actor;
        const Nation* other;
        const Province* province;
        bool cedable;
        const char* why;
    } rows[] = {
        {a, b, P("p2"), true, "listed, unprotected"},
        {a, b, P("p1"), false, "the actor's capital"},
        {a, b, p7, false, "protected by a kind-31 order's first kind-22 action"},
        {a, b, p8, true, "a kind-31 order without a kind-22 action protects nothing"},
        {a, c, P("p2"), false, "not listed by the other nation"},
        {a, b, P("p3"), false, "not the actor's"},
        {a, b, nullptr, false, "no province"},
        {nullptr, b, P("p2"), false, "no actor"},
    };
    // Each refused row breaks one condition, so a failure points to the test in CanCede that
    // changed.
    for (const auto& row : rows)
        EXPECT_EQ(row.cedable, MapModeController::CanCede(row.actor, row.other, row.province)) << row.why;
    EXPECT_TRUE(MapModeController::IsProtected(a, p7));
    EXPECT_FALSE(MapModeController::IsProtected(a, P("p2")));

    // p2 and p8 are still free to cede here, and either is enough.
    EXPECT_TRUE(MapModeController::HasCedableProvince(a, b));
    EXPECT_FALSE(MapModeController::HasCedableProvince(a, c)) << "c lists nothing of a's";
    // These orders protect the last two free provinces. Of a's four, p1 is the capital and p2, p7
    // and p8 are now protected, so b's claims no longer help.
    AddOrder(a, MapModeController::kProtectingEntryKind, {{22, "p2"}});
    AddOrder(a, MapModeController::kProtectingEntryKind, {{22, "p8"}});
    EXPECT_FALSE(MapModeController::HasCedableProvince(a, b)) << "only the capital and protected ones are listed";

    // The pick: views without a province are red (the cede test fails for them).
    Game::ProvinceView* empty = MakeUnmarkedView("p9");
    List(a, "p3"); // b's capital
    List(a, "p4");
    List(a, "p5");
    // The roles are turned round: b gives to a. Of the three provinces a lists, p3 is ruled out as
    // the capital, which leaves p4 selected and p5 merely choosable.
    EXPECT_EQ(P("p4"), map->PickCedableProvince(b, a, P("p4")));
    EXPECT_EQ("blue*", Look("p4"));
    EXPECT_EQ("green", Look("p5"));
    // p1 and p2 are not b's to give, p3 is its capital and p6 belongs to c.
    for (const char* key : {"p1", "p2", "p3", "p6"})
        EXPECT_EQ("red", Look(key)) << key;
    EXPECT_EQ("red", Look(empty));
}

TEST_F(MapModeControllerPicksTest, TogglingANationRespectsTheLimit)
{
    Game::GameList<Nation*> chosen;
    MapModeController::ToggleNation(a, chosen, 1);
    MapModeController::ToggleNation(b, chosen, 1);
    EXPECT_EQ((Game::GameList<Nation*>{b}), chosen) << "limit 1 replaces the choice";
    // The same nation again is a removal, not a replacement, so the list ends empty.
    MapModeController::ToggleNation(b, chosen, 1);
    EXPECT_TRUE(chosen.empty());

    Nation* d = MakeNation("d");
    for (Nation* nation : {a, b, c, d})
        MapModeController::ToggleNation(nation, chosen, 3);
    EXPECT_EQ((Game::GameList<Nation*>{a, b, c}), chosen) << "a fourth adds nothing";
    // The list is full at this point, which shows that the limit does not block a removal.
    MapModeController::ToggleNation(b, chosen, 3);
    EXPECT_EQ((Game::GameList<Nation*>{a, c}), chosen);
    // A null nation is ignored instead of being listed.
    MapModeController::ToggleNation(nullptr, chosen, 3);
    EXPECT_EQ(2u, chosen.size());
    // The list holds a and c; with limit 0 both b and d join, which makes four, one more than the
    // earlier limit allowed.
    for (Nation* nation : {b, d})
        MapModeController::ToggleNation(nation, chosen, 0);
    EXPECT_EQ(4u, chosen.size()) << "no limit";
}

TEST_F(MapModeControllerPicksTest, ThePickOfNationsTogglesTheClickedOwnerUnlessItIsOnTheFixedSide)
{
    const Game::GameList<Nation*> fixedSide{a};
    Game::GameList<Nation*> chosen;
    // The addresses are compared to show that the caller's own list comes back, not a copy.
    EXPECT_EQ(&chosen, &map->PickNations(fixedSide, P("p1"), chosen));
    EXPECT_TRUE(chosen.empty()) << "a fixed-side nation is never chosen";
    EXPECT_EQ("grey*", Look("p1"));
    EXPECT_EQ("grey", Look("p2"));
    EXPECT_EQ("green", Look("p3"));

    // One click on p4 chooses its owner b, so all three of b's provinces turn blue, but only the
    // clicked one is highlighted.
    map->PickNations(fixedSide, P("p4"), chosen, 1);
    EXPECT_EQ((Game::GameList<Nation*>{b}), chosen);
    for (const char* key : {"p3", "p5"})
        EXPECT_EQ("blue", Look(key)) << key;
    EXPECT_EQ("blue*", Look("p4"));
    EXPECT_EQ("green", Look("p6"));
    EXPECT_EQ("grey", Look("p1")) << "the highlight moved";
    // Limit 1 through the pick: clicking c's province drops b and lists c.
    map->PickNations(fixedSide, P("p6"), chosen, 1);
    EXPECT_EQ((Game::GameList<Nation*>{c}), chosen);
    // The second click on p6 finds c already listed and takes it out again.
    map->PickNations(fixedSide, P("p6"), chosen, 1);
    EXPECT_TRUE(chosen.empty());
    // The overload without a limit, with nothing clicked: no nation is toggled and the map is only
    // repainted, so p6 loses its highlight and is green again.
    map->PickNations(fixedSide, nullptr, chosen);
    EXPECT_EQ("green", Look("p6"));
}
} // namespace mapmodecontrollerpickstests
