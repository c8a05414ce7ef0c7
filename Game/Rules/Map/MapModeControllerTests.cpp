// The map's mode controller over headless province views: registration, lookups, rankings and their
// time step, the markers, the paint routines, the province selection and the protection by items.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Game/Diplomacy/Blocs/Bloc.h"
#include "Game/Diplomacy/Events/EventMarkerManager.h"
#include "Game/Diplomacy/Wars/War.h"
#include "Game/Diplomacy/Wars/WarSideRecord.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Model/World/WorldTestSupport.h"
#include "Game/Rules/Map/ProvinceSelection.h"
#include "Game/UI/Map/ProvinceMarker.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Object.h"
#include "Testing/LogCapture.h"

namespace mapmodecontrollertests
{
using namespace worldtestsupport;
using Game::MapModeController;
using Game::ProvinceView;
using VantoEngine::Color;

class MapModeControllerTest : public WorldEngineTest
{
protected:
    // A world of `economies.size()` provinces "p0".. with the given economic values, views registered
    // in that order and provinces bound.
    MapModeController* WorldWithEconomies(const std::vector<float>& economies)
    {
        Game::DefinitionDatabase* database = NewSmallDatabase();
        database->provinces = Game::DefinitionDatabase::RecordList<Game::ProvinceInfo>::New();
        for (size_t i = 0; i < economies.size(); ++i)
        {
            const std::string key = "p" + std::to_string(i);
            Game::ProvinceInfo* info = NewRecord<Game::ProvinceInfo>(key.c_str());
            info->cultureKey = Text(i % 2 == 0 ? "c1" : "c2");
            info->weight = static_cast<int32_t>(i);
            database->provinces->Add(info);
        }
        index = Game::WorldIndex::New({database, nullptr, nullptr, nullptr, nullptr});
        for (size_t i = 0; i < economies.size(); ++i)
            MakeView(("p" + std::to_string(i)).c_str());
        index->CreateProvinces(1);
        for (size_t i = 0; i < economies.size(); ++i)
            Controller()->GetViews()[i]->GetProvince()->SetEconomicValue(economies[i]);
        return Controller();
    }

    MapModeController* Controller() const { return index->GetMapModeController(); }
    ProvinceView* View(size_t i) const { return Controller()->GetViews()[i]; }

    static std::vector<std::string> Keys(const Game::GameList<ProvinceView*>& views)
    {
        std::vector<std::string> keys;
        for (const ProvinceView* view : views)
            keys.push_back(Utf8(view->GetKey()));
        return keys;
    }

    Game::WorldIndex* index = nullptr;
};

void ExpectColour(const Color& expected, const Color& actual)
{
    EXPECT_NEAR(expected.r, actual.r, 1e-5f);
    EXPECT_NEAR(expected.g, actual.g, 1e-5f);
    EXPECT_NEAR(expected.b, actual.b, 1e-5f);
    EXPECT_NEAR(MapModeController::kDefaultAlpha, actual.a, 1e-6f);
}

TEST_F(MapModeControllerTest, ANewControllerIsInThePoliticalModeWithItsPaletteAndDirtyRankings)
{
    MapModeController* controller = WorldWithEconomies({});
    EXPECT_EQ(2, controller->GetMode());
    EXPECT_TRUE(controller->AreRankingsDirty());
    for (const Color& colour : {MapModeController::kRed, MapModeController::kGreen, MapModeController::kBlue,
                                MapModeController::kLightBlue, MapModeController::kOlive, MapModeController::kGrey})
        EXPECT_EQ(0.95f, colour.a);
    EXPECT_EQ(controller, MapModeController::GetCurrent());
}

TEST_F(MapModeControllerTest, RegisteringAViewWithoutDefinitionWarnsAndStillRanksIt)
{
    MapModeController* controller = WorldWithEconomies({1.0f});
    LogCapture log;
    ProvinceView* stray = MakeView("nowhere");
    EXPECT_EQ(1u, CountFirstLines(log, "map: province view \"nowhere\" names no province definition"));
    EXPECT_EQ(stray, controller->GetViews().back());
    EXPECT_EQ(stray, controller->GetEconomyRanking().back());
    EXPECT_EQ(stray, controller->GetWeightRanking().back());
    EXPECT_EQ(stray, controller->GetInfluenceRanking().back());
    EXPECT_EQ(stray, controller->FindViewByKey(Text("nowhere")));
    EXPECT_EQ(nullptr, controller->FindViewByKey(Text("p9")));

    // A view without a key is switched off and takes no further part.
    ProvinceView* disabled = MakeView("");
    EXPECT_FALSE(disabled->get_gameObject()->get_activeSelf());
    EXPECT_EQ(2u, controller->GetViews().size());
}

TEST_F(MapModeControllerTest, TheTimeStepSortsTheRankingsOnTheFifteenthDaysAndWhileDirty)
{
    MapModeController* controller = WorldWithEconomies({30.0f, 10.0f, 20.0f, 10.0f});
    controller->OnTimeStep(7);
    EXPECT_FALSE(controller->AreRankingsDirty());
    EXPECT_EQ((std::vector<std::string>{"p1", "p3", "p2", "p0"}), Keys(controller->GetEconomyRanking()))
        << "ascending; the equal values in registration order";
    EXPECT_EQ((std::vector<std::string>{"p0", "p1", "p2", "p3"}), Keys(controller->GetWeightRanking()));

    View(0)->GetProvince()->SetEconomicValue(1.0f);
    controller->OnTimeStep(31);
    EXPECT_EQ("p1", Keys(controller->GetEconomyRanking()).front()) << "not on day 31";
    controller->OnTimeStep(30);
    EXPECT_EQ((std::vector<std::string>{"p0", "p1", "p3", "p2"}), Keys(controller->GetEconomyRanking()));
}

TEST_F(MapModeControllerTest, RankingsPutViewsWithoutProvinceLastAndKeepAStrictOrder)
{
    MapModeController* controller = WorldWithEconomies({5.0f, 3.0f});
    MakeView("loose");
    MakeView("p1");
    controller->OnTimeStep(0);
    EXPECT_EQ((std::vector<std::string>{"p1", "p0", "loose", "p1"}), Keys(controller->GetEconomyRanking()));
    EXPECT_EQ((std::vector<std::string>{"p0", "p1", "loose", "p1"}), Keys(controller->GetWeightRanking()));
    EXPECT_EQ(0, MapModeController::CompareByEconomy(View(0), View(2)));
    EXPECT_EQ(1, MapModeController::CompareByEconomy(View(0), View(1)));
    EXPECT_EQ(-1, MapModeController::CompareByWeight(View(0), View(1)));
    EXPECT_EQ(0, MapModeController::CompareByWeight(View(2), View(1)));
}

// A value that is not a number compares equal to every other, so the order is not strict: neighbours in
// order do not make the ranking sorted, and the stable sort still moves the views valued below the first's
// to the front.
TEST_F(MapModeControllerTest, ARankingWithAValueThatIsNotANumberIsSortedAllTheSame)
{
    MapModeController* controller = WorldWithEconomies({2.0f, 1.0f, 1.0f, 1.0f});
    View(1)->GetProvince()->economicValue = std::nanf(""); // the setter's clamp would make it a number
    controller->OnTimeStep(0);
    EXPECT_EQ((std::vector<std::string>{"p2", "p3", "p0", "p1"}), Keys(controller->GetEconomyRanking()));
}

TEST_F(MapModeControllerTest, TheWeightModeFillsAThreePointGradient)
{
    // Weights 0..4 (the province's index): min 0, median 2, max 4.
    MapModeController* controller = WorldWithEconomies({1.0f, 1.0f, 1.0f, 1.0f, 1.0f});
    controller->OnTimeStep(0);
    View(2)->GetProvince()->GetInfo()->weight = 2;
    controller->SetMode(MapModeController::Weight);
    ExpectColour(MapModeController::kRed, View(0)->GetBaseColor());
    ExpectColour(Color::Lerp(MapModeController::kRed, MapModeController::kOlive, 0.5f), View(1)->GetBaseColor());
    ExpectColour(MapModeController::kOlive, View(2)->GetBaseColor());
    ExpectColour(Color::Lerp(MapModeController::kOlive, MapModeController::kGreen, 0.5f), View(3)->GetBaseColor());
    ExpectColour(MapModeController::kGreen, View(4)->GetBaseColor());
    EXPECT_EQ(0.0f, View(4)->GetRequestedSecondaryColor().a) << "no stripe";
}

TEST_F(MapModeControllerTest, TheEconomyModeWithOneRankedProvinceUsesSpansOfOne)
{
    MapModeController* controller = WorldWithEconomies({50.0f, 50.0f});
    // The second view is registered unranked, as a copy of a view is: only the first one is ranked.
    controller->economyRanking.pop_back();
    controller->OnTimeStep(0);
    {
        LogCapture log;
        controller->SetMode(MapModeController::Economy);
        EXPECT_TRUE(log.Contains("map: the economy mode has no reference nation; nothing is painted"));
        EXPECT_EQ(1.0f, View(0)->GetBaseColor().a) << "never painted";
    }
    Game::Nation* player = MakeNation();
    controller->SetPlayerNation(player);
    {
        LogCapture log;
        controller->Refresh();
        EXPECT_TRUE(log.Contains("map: the economy mode has no reference nation; nothing is painted"))
            << "a player without a capital";
    }
    player->SetCapitalView(View(0));
    View(0)->GetProvince()->SetOwner(player);
    struct Case
    {
        float value;
        Color colour;
    };
    const Case cases[] = {
        {50.0f, MapModeController::kOlive},
        {49.5f, Color::Lerp(MapModeController::kRed, MapModeController::kOlive, 0.0f)},
        {48.0f, MapModeController::kRed},
        {50.25f, Color::Lerp(MapModeController::kOlive, MapModeController::kGreen, 0.25f)},
        {70.0f, MapModeController::kGreen},
    };
    for (const Case& test : cases)
    {
        View(1)->GetProvince()->SetEconomicValue(test.value);
        controller->Refresh();
        ExpectColour(MapModeController::kOlive, View(0)->GetBaseColor());
        ExpectColour(test.colour, View(1)->GetBaseColor());
    }
}

TEST_F(MapModeControllerTest, CultureAndMajorityGroupModesFillTheRecordsColours)
{
    MapModeController* controller = WorldWithEconomies({1.0f, 1.0f});
    index->FindByName(Text("c1"))->colour = {0.1f, 0.2f, 0.3f, 1.0f};
    index->FindByName(Text("c2"))->colour = {0.4f, 0.5f, 0.6f, 1.0f};
    index->FindAttributeB(Text("g1"))->colour = {0.7f, 0.8f, 0.9f, 1.0f};
    controller->SetMode(MapModeController::Culture);
    ExpectColour({0.1f, 0.2f, 0.3f, 0.95f}, View(0)->GetBaseColor());
    ExpectColour({0.4f, 0.5f, 0.6f, 0.95f}, View(1)->GetBaseColor());
    controller->SetMode(MapModeController::MajorityGroup);
    // p0 has no shares: the first group.
    ExpectColour({0.7f, 0.8f, 0.9f, 0.95f}, View(0)->GetBaseColor());

    // A mode the world model cannot paint keeps the last colours.
    controller->SetMode(MapModeController::ProvincePick);
    ExpectColour({0.7f, 0.8f, 0.9f, 0.95f}, View(0)->GetBaseColor());
}

// Owners of the views' provinces, each with a definition of its own colour.
Game::Nation* OwnerWithColour(Game::Nation* nation, const Color& colour)
{
    Game::NationDefinition* definition = Game::NationDefinition::New();
    definition->colour = colour;
    nation->SetDefinition(definition);
    return nation;
}

TEST_F(MapModeControllerTest, ThePoliticalModeFillsOwnersColoursAndStripesBlocMembersWithTheirLeaders)
{
    MapModeController* controller = WorldWithEconomies({1.0f, 1.0f, 1.0f, 1.0f});
    Game::Nation* leader = OwnerWithColour(MakeNation("Leader"), {0.1f, 0.2f, 0.3f, 1.0f});
    Game::Nation* member = OwnerWithColour(MakeNation("Member"), {0.4f, 0.5f, 0.6f, 1.0f});
    Game::Nation* alone = OwnerWithColour(MakeNation("Alone"), {0.7f, 0.8f, 0.9f, 1.0f});
    // Members before the leader: nothing of the bloc's relation steps runs.
    Game::Bloc* bloc = Game::Bloc::New();
    for (Game::Nation* nation : {leader, member})
        bloc->AddMember(nation, true);
    bloc->SetLeader(leader);
    View(0)->GetProvince()->SetOwner(leader);
    View(1)->GetProvince()->SetOwner(member);
    View(2)->GetProvince()->SetOwner(alone);
    const Color unowned{0.25f, 0.25f, 0.25f, 0.95f};
    View(3)->baseColour = unowned;
    View(3)->SetSecondaryShown(true);
    controller->SetMode(MapModeController::Political);

    ExpectColour({0.1f, 0.2f, 0.3f, 0.95f}, View(0)->GetBaseColor());
    EXPECT_FALSE(View(0)->secondaryShown) << "the leader's own provinces";
    ExpectColour({0.4f, 0.5f, 0.6f, 0.95f}, View(1)->GetBaseColor());
    EXPECT_TRUE(View(1)->secondaryShown);
    EXPECT_EQ((Color{0.1f, 0.2f, 0.3f, 1.0f}), View(1)->GetRequestedSecondaryColor())
        << "striped with the leader's colour";
    ExpectColour({0.7f, 0.8f, 0.9f, 0.95f}, View(2)->GetBaseColor());
    EXPECT_FALSE(View(2)->secondaryShown);
    EXPECT_EQ(unowned, View(3)->GetBaseColor()) << "no owner keeps its fill";
    EXPECT_FALSE(View(3)->secondaryShown);
}

// The daily repaint skips a view its last paint left as it is, and paints again one whose inputs or
// colours changed since: a new owner, a bloc stripe, a selection shown on it, another mode's fill.
TEST_F(MapModeControllerTest, TheDailyPoliticalRepaintRedoesExactlyTheViewsThatChanged)
{
    MapModeController* controller = WorldWithEconomies({1.0f, 1.0f});
    Game::Nation* first = OwnerWithColour(MakeNation("First"), {0.1f, 0.2f, 0.3f, 1.0f});
    Game::Nation* second = OwnerWithColour(MakeNation("Second"), {0.4f, 0.5f, 0.6f, 1.0f});
    View(0)->GetProvince()->SetOwner(first);
    View(1)->GetProvince()->SetOwner(first);
    controller->SetMode(MapModeController::Political);
    ExpectColour({0.1f, 0.2f, 0.3f, 0.95f}, View(0)->GetBaseColor());

    View(0)->GetProvince()->SetOwner(second);
    View(1)->Select();
    controller->Refresh();
    // A new owner's colour.
    ExpectColour({0.4f, 0.5f, 0.6f, 0.95f}, View(0)->GetBaseColor());
    EXPECT_EQ(View(1)->GetBaseColor(), View(1)->GetCurrentMainColor()) << "the daily paint's reset, as before";

    Game::Bloc* bloc = Game::Bloc::New();
    for (Game::Nation* nation : {first, second})
        bloc->AddMember(nation, true);
    bloc->SetLeader(first);
    controller->Refresh();
    EXPECT_TRUE(View(0)->secondaryShown) << "a member's stripe once its bloc has a leader";
    EXPECT_EQ((Color{0.1f, 0.2f, 0.3f, 1.0f}), View(0)->GetRequestedSecondaryColor());

    controller->SetMode(MapModeController::Weight);
    controller->SetMode(MapModeController::Political);
    // Painted over the other mode's fill.
    ExpectColour({0.4f, 0.5f, 0.6f, 0.95f}, View(0)->GetBaseColor());
    ExpectColour({0.1f, 0.2f, 0.3f, 0.95f}, View(1)->GetBaseColor());
    EXPECT_TRUE(View(0)->secondaryShown);
}

// Changes that meet on one day repaint the view by all of them: an owner's colour, a new owner whose
// colour changed too, a new owner of the very colour the old one had (its marker follows), a bloc leader's
// colour. Afterwards the skipped views show what a full repaint shows.
TEST_F(MapModeControllerTest, TheDailyPoliticalRepaintFollowsAnOwnerAndAColourChangedOnOneDay)
{
    const Color firstColour{0.1f, 0.2f, 0.3f, 1.0f};
    const Color secondColour{0.4f, 0.5f, 0.6f, 1.0f};
    const Color newColour{0.7f, 0.8f, 0.9f, 1.0f};
    struct Case
    {
        const char* name;
        bool toSecond;          // view 0 goes from First to Second
        bool firstNew;          // First's colour becomes the new colour
        bool secondNew;         // Second's colour becomes the new colour
        bool secondLikeFirst;   // Second's colour becomes First's
        Color fill;             // view 0's fill after the day
        bool markerShowsSecond; // view 0's marker
        Color stripe;           // view 1 (Second's, in First's bloc)
    };
    const Case cases[] = {
        {"the owner's colour", false, true, false, false, newColour, false, newColour},
        {"a new owner whose colour changed too", true, false, true, false, newColour, true, firstColour},
        {"a new owner of the old one's colour", true, false, false, true, firstColour, true, firstColour},
        {"both colours and the owner", true, true, true, false, newColour, true, newColour},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        MapModeController* controller = WorldWithEconomies({1.0f, 1.0f, 1.0f});
        Game::Nation* first = OwnerWithColour(MakeNation("First"), firstColour);
        Game::Nation* second = OwnerWithColour(MakeNation("Second"), secondColour);
        Game::Bloc* bloc = Game::Bloc::New();
        for (Game::Nation* nation : {first, second})
            bloc->AddMember(nation, true);
        bloc->SetLeader(first);
        View(0)->GetProvince()->SetOwner(first);
        View(1)->GetProvince()->SetOwner(second);
        View(2)->GetProvince()->SetOwner(first);
        controller->SetMode(MapModeController::Political);
        controller->Refresh();

        if (c.toSecond)
            View(0)->GetProvince()->SetOwner(second);
        if (c.firstNew)
            first->GetDefinition()->colour = newColour;
        if (c.secondNew)
            second->GetDefinition()->colour = newColour;
        if (c.secondLikeFirst)
            second->GetDefinition()->colour = firstColour;
        controller->Refresh();
        ExpectColour({c.fill.r, c.fill.g, c.fill.b, 0.95f}, View(0)->GetBaseColor());
        ASSERT_NE(nullptr, View(0)->GetMarker());
        EXPECT_EQ(c.markerShowsSecond ? second : first, View(0)->GetMarker()->GetShownOwner());
        EXPECT_TRUE(View(1)->secondaryShown);
        EXPECT_EQ(c.stripe, View(1)->GetRequestedSecondaryColor());

        std::vector<Color> daily;
        for (size_t i = 0; i < 3; ++i)
            daily.insert(daily.end(), {View(i)->GetBaseColor(), View(i)->GetRequestedSecondaryColor()});
        controller->SetMode(MapModeController::Weight);
        controller->SetMode(MapModeController::Political);
        for (size_t i = 0; i < 3; ++i)
        {
            EXPECT_EQ(daily[2 * i], View(i)->GetBaseColor()) << "view " << i;
            EXPECT_EQ(daily[2 * i + 1], View(i)->GetRequestedSecondaryColor()) << "view " << i;
        }
    }
}

// The skip counts the writes of what a paint leaves: a colour written over the paint, or a marker made to
// show another owner, and the next daily repaint paints that view again.
TEST_F(MapModeControllerTest, TheDailyPoliticalRepaintRedoesAViewWrittenOverSinceItsPaint)
{
    MapModeController* controller = WorldWithEconomies({1.0f, 1.0f});
    Game::Nation* first = OwnerWithColour(MakeNation("First"), {0.1f, 0.2f, 0.3f, 1.0f});
    View(0)->GetProvince()->SetOwner(first);
    View(1)->GetProvince()->SetOwner(first);
    controller->SetMode(MapModeController::Political);

    View(0)->SetBaseColor(0.9f, 0.9f, 0.9f);
    View(1)->SetSecondaryColor(0.9f, 0.9f, 0.9f);
    View(1)->SetSecondaryShown(true);
    controller->Refresh();
    ExpectColour({0.1f, 0.2f, 0.3f, 0.95f}, View(0)->GetBaseColor());
    EXPECT_FALSE(View(1)->secondaryShown) << "no bloc: no stripe";

    Game::ProvinceMarker* marker = View(0)->GetMarker();
    ASSERT_NE(nullptr, marker);
    ASSERT_EQ(first, marker->GetShownOwner());
    Game::ProvinceMarker::UpdateOwner(marker, false, nullptr, View(0)->GetProvince()->GetInfo());
    controller->Refresh();
    EXPECT_EQ(first, marker->GetShownOwner());
}

// Three views of one owner follow one another: the owner's part of the paint is read once for them, and
// each view's capital detail is its own. A colour the comparison calls equal (+0 and -0) is no repaint; one
// that is not a number never equals itself, so its views are painted again every day, as before.
TEST_F(MapModeControllerTest, TheDailyPoliticalRepaintComparesEachViewOfAnOwnersRunByValue)
{
    struct Case
    {
        const char* name;
        float red;         // the owner's new red after the first paint
        bool movesCapital; // the capital goes from view 1 to view 2
        bool paintedOnChange[3];
        bool paintedDayAfter[3];
        bool capitalShown[3];
    };
    const Case cases[] = {
        {"nothing changed", 0.0f, false, {false, false, false}, {false, false, false}, {false, true, false}},
        {"minus zero equals zero", -0.0f, false, {false, false, false}, {false, false, false}, {false, true, false}},
        {"not a number", std::nanf(""), false, {true, true, true}, {true, true, true}, {false, true, false}},
        {"the capital moved", 0.0f, true, {false, true, true}, {false, false, false}, {false, false, true}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        MapModeController* controller = WorldWithEconomies({1.0f, 1.0f, 1.0f});
        Game::Nation* owner = OwnerWithColour(MakeNation("Owner"), {0.0f, 0.2f, 0.3f, 1.0f});
        for (size_t i = 0; i < 3; ++i)
            View(i)->GetProvince()->SetOwner(owner);
        owner->SetCapitalView(View(1));
        controller->SetMode(MapModeController::Political);
        owner->GetDefinition()->colour.r = c.red;
        if (c.movesCapital)
            owner->SetCapitalView(View(2));
        for (const bool* painted : {c.paintedOnChange, c.paintedDayAfter})
        {
            uint32_t writes[3];
            for (size_t i = 0; i < 3; ++i)
                writes[i] = View(i)->colourWrites;
            controller->Refresh();
            for (size_t i = 0; i < 3; ++i)
                EXPECT_EQ(painted[i], View(i)->colourWrites != writes[i]) << "view " << i;
        }
        for (size_t i = 0; i < 3; ++i)
        {
            ASSERT_NE(nullptr, View(i)->GetMarker());
            EXPECT_EQ(c.capitalShown[i], View(i)->GetMarker()->IsCapitalShown()) << "view " << i;
        }
    }
}

// The clock's daily step skips the walks while its memo shows nothing changed: every write a paint reads
// back is counted (a fill or stripe written over the paint, a marker showing another owner, a new or stale
// marker, a province changing hands), and each owner's colours, bloc and capital are read again each day.
// After any of them the day shows what a full repaint shows.
struct DailyMemoWorld
{
    ProvinceView* views[3] = {};
    Game::Nation* leader = nullptr; // views 0 (its capital) and 2, leading the bloc
    Game::Nation* member = nullptr; // view 1, striped with the leader's colour
    Game::ProvinceMarker* spareMarker = nullptr;
};

struct DailyMemoPicture
{
    Color fill;
    Color stripe;
    bool striped = false;
    const Game::Nation* markerOwner = nullptr;
    bool capital = false;
    int32_t labelMode = 0; // a stale label is filled by any repaint (its owner only by a forced one)
    bool operator==(const DailyMemoPicture& other) const
    {
        return fill == other.fill && stripe == other.stripe && striped == other.striped &&
               markerOwner == other.markerOwner && capital == other.capital && labelMode == other.labelMode;
    }
};

std::vector<DailyMemoPicture> DailyMemoPictureOf(const DailyMemoWorld& world)
{
    std::vector<DailyMemoPicture> picture;
    for (const ProvinceView* view : world.views)
    {
        const Game::ProvinceMarker* marker = view->GetMarker();
        picture.push_back({view->GetBaseColor(), view->GetRequestedSecondaryColor(), view->secondaryShown,
                           marker->GetShownOwner(), marker->IsCapitalShown(), marker->GetMapMode()});
    }
    return picture;
}

TEST_F(MapModeControllerTest, TheDailyStepRepaintsAfterEveryWriteItsLastPaintReadsBack)
{
    struct Case
    {
        const char* name;
        void (*write)(DailyMemoWorld&);
        bool repaints; // some view's colours are written on the day
    };
    const Case cases[] = {
        {"nothing written", [](DailyMemoWorld&) {}, false},
        {"a fill written over the paint", [](DailyMemoWorld& w) { w.views[0]->SetBaseColor(0.9f, 0.9f, 0.9f); }, true},
        {"a stripe shown over the paint",
         [](DailyMemoWorld& w)
         {
             w.views[2]->SetSecondaryColor(0.9f, 0.9f, 0.9f);
             w.views[2]->SetSecondaryShown(true);
         },
         true},
        {"a marker made to show no owner",
         [](DailyMemoWorld& w) {
             Game::ProvinceMarker::UpdateOwner(w.views[2]->GetMarker(), false, nullptr,
                                               w.views[2]->GetProvince()->GetInfo());
         },
         true},
        {"a province changing hands", [](DailyMemoWorld& w) { w.views[2]->GetProvince()->SetOwner(w.member); }, true},
        {"a new marker", [](DailyMemoWorld& w) { w.views[1]->SetMarker(w.spareMarker); }, true},
        {"a marker gone stale",
         [](DailyMemoWorld& w)
         {
             w.views[1]->GetMarker()->ApplyMapMode(MapModeController::Culture);
             w.views[1]->GetMarker()->SetNeedsUpdate(true);
         },
         false},
        {"the capital moved", [](DailyMemoWorld& w) { w.leader->SetCapitalView(w.views[2]); }, true},
        {"the leader's colour",
         [](DailyMemoWorld& w) {
             w.leader->GetDefinition()->colour = {0.7f, 0.8f, 0.9f, 1.0f};
         },
         true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        MapModeController* controller = WorldWithEconomies({1.0f, 1.0f, 1.0f});
        DailyMemoWorld world;
        for (size_t i = 0; i < 3; ++i)
            world.views[i] = View(i);
        world.leader = OwnerWithColour(MakeNation("Leader"), {0.1f, 0.2f, 0.3f, 1.0f});
        world.member = OwnerWithColour(MakeNation("Member"), {0.4f, 0.5f, 0.6f, 1.0f});
        Game::Bloc* bloc = Game::Bloc::New();
        for (Game::Nation* nation : {world.leader, world.member})
            bloc->AddMember(nation, true);
        bloc->SetLeader(world.leader);
        world.leader->SetCapitalView(View(0));
        View(0)->GetProvince()->SetOwner(world.leader);
        View(1)->GetProvince()->SetOwner(world.member);
        View(2)->GetProvince()->SetOwner(world.leader);
        world.spareMarker = static_cast<Game::ProvinceMarker*>(
            MakeBehaviour(Game::ProvinceMarker::StaticClass(), "Spare").GetInstance());
        controller->SetMode(MapModeController::Political);
        controller->OnTimeStep(1);

        c.write(world);
        uint32_t writes[3];
        for (size_t i = 0; i < 3; ++i)
            writes[i] = View(i)->colourWrites;
        controller->OnTimeStep(2);
        bool repainted = false;
        for (size_t i = 0; i < 3; ++i)
            repainted = repainted || View(i)->colourWrites != writes[i];
        EXPECT_EQ(c.repaints, repainted);
        const std::vector<DailyMemoPicture> daily = DailyMemoPictureOf(world);

        controller->SetMode(MapModeController::Weight);
        controller->SetMode(MapModeController::Political);
        const std::vector<DailyMemoPicture> full = DailyMemoPictureOf(world);
        for (size_t i = 0; i < 3; ++i)
            EXPECT_TRUE(daily[i] == full[i]) << "view " << i;
    }
}

// Without relations every other owner stands at 0 toward the reference: red; the reference's own
// provinces are blue and never striped, others it lists are striped blue.
TEST_F(MapModeControllerTest, TheRelationsModePaintsFromThePlayersSide)
{
    MapModeController* controller = WorldWithEconomies({1.0f, 1.0f, 1.0f});
    Game::Nation* player = OwnerWithColour(MakeNation("Player"), {1.0f, 1.0f, 1.0f, 1.0f});
    Game::Nation* other = OwnerWithColour(MakeNation("Other"), {1.0f, 1.0f, 1.0f, 1.0f});
    for (const char* key : {"p0", "p1"})
        player->GetDefinition()->claimKeys->Add(Game::ProvinceKeyEntry::New(Text(key)));
    View(0)->GetProvince()->SetOwner(player);
    View(1)->GetProvince()->SetOwner(other);
    controller->SetPlayerNation(player);
    controller->SetMode(MapModeController::Relations);
    ExpectColour(MapModeController::kBlue, View(0)->GetBaseColor());
    EXPECT_FALSE(View(0)->secondaryShown) << "listed, but its own";
    ExpectColour(MapModeController::kRed, View(1)->GetBaseColor());
    EXPECT_TRUE(View(1)->secondaryShown);
    EXPECT_EQ((Color{0.0f, 0.0f, 1.0f, 1.0f}), View(1)->GetRequestedSecondaryColor());
    ExpectColour(MapModeController::kRed, View(2)->GetBaseColor()); // no owner
    EXPECT_FALSE(View(2)->secondaryShown);

    // Without a player nothing is the reference's own.
    controller->SetPlayerNation(nullptr);
    controller->Refresh();
    ExpectColour(MapModeController::kRed, View(0)->GetBaseColor());
    EXPECT_FALSE(View(0)->secondaryShown);
}

// Ownerless provinces keep their fill; the player's own are blue; every other owner stands at the
// same influence (the leaderships keep no shares), so lowSpan is 0 and all of them are pure red.
TEST_F(MapModeControllerTest, TheInfluenceModePaintsThePlayerBlueAndEqualInfluencesRed)
{
    MapModeController* controller = WorldWithEconomies({1.0f, 2.0f, 3.0f, 4.0f});
    Game::Nation* player = MakeNation("Player");
    Game::Nation* other = MakeNation("Other");
    View(0)->GetProvince()->SetOwner(player);
    View(1)->GetProvince()->SetOwner(other);
    View(2)->GetProvince()->SetOwner(other);
    const Color unowned{0.25f, 0.25f, 0.25f, 0.95f};
    View(3)->baseColour = unowned;
    for (size_t i = 0; i < 4; ++i)
    {
        View(i)->GetProvince()->SetInfluence(static_cast<int32_t>(5 * i));
        View(i)->SetSecondaryShown(true);
    }
    controller->SetPlayerNation(player);
    controller->SetMode(MapModeController::Influence);

    ExpectColour(MapModeController::kBlue, View(0)->GetBaseColor());
    ExpectColour(MapModeController::kRed, View(1)->GetBaseColor());
    ExpectColour(MapModeController::kRed, View(2)->GetBaseColor());
    EXPECT_EQ(unowned, View(3)->GetBaseColor()) << "no owner: skipped";
    EXPECT_TRUE(View(3)->secondaryShown);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_FALSE(View(i)->secondaryShown) << i;
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(0, View(i)->GetProvince()->GetInfluence()) << "the sort stored a fresh influence on " << i;
}

TEST_F(MapModeControllerTest, TheInfluenceGradientCountsTheMedianAsLowerAndEndsSpansBelowOne)
{
    struct Case
    {
        const char* name;
        float value, minimum, median, secondMaximum;
        Color expected;
    };
    const Color redOlive = Color::Lerp(MapModeController::kRed, MapModeController::kOlive, 0.5f);
    const Color oliveGreen = Color::Lerp(MapModeController::kOlive, MapModeController::kGreen, 0.5f);
    const Case cases[] = {
        {"all equal: lowSpan 0, pure red", 3, 3, 3, 3, MapModeController::kRed},
        {"at the median with min below: olive", 4, 2, 4, 8, MapModeController::kOlive},
        {"half way up the lower span", 3, 2, 4, 8, redOlive},
        {"half way up the upper span", 6, 2, 4, 8, oliveGreen},
        {"above a second maximum equal to the median: green", 9, 2, 4, 4, MapModeController::kGreen},
        {"beyond the second maximum clamps to green", 20, 2, 4, 8, MapModeController::kGreen},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        ExpectColour(test.expected,
                     MapModeController::InfluenceColour(test.value, test.minimum, test.median, test.secondMaximum));
    }
}

// Modes 7 and 9 while no side of the war is in a peace state, 10 without a selection and the pick
// modes 8 and 12 leave every colour as the last repaint left it.
TEST_F(MapModeControllerTest, ModesWithoutTheirSourcesKeepTheLastColours)
{
    MapModeController* controller = WorldWithEconomies({1.0f, 2.0f});
    Game::Nation* player = OwnerWithColour(MakeNation("Player"), {0.1f, 0.2f, 0.3f, 1.0f});
    Game::Nation* enemy = OwnerWithColour(MakeNation("Enemy"), {0.7f, 0.8f, 0.9f, 1.0f});
    View(0)->GetProvince()->SetOwner(player);
    View(1)->GetProvince()->SetOwner(enemy);
    controller->SetPlayerNation(player);
    Game::War* war = Game::War::New();
    war->SetAttacker(enemy);
    war->SetDefender(player);
    war->Begin();
    controller->SetWar(war);
    controller->SetMode(MapModeController::Political);
    for (int32_t mode : {7, 8, 9, 10, 12, 0, 13, -1})
    {
        controller->SetMode(mode);
        EXPECT_EQ(mode, controller->GetMode());
        ExpectColour({0.1f, 0.2f, 0.3f, 0.95f}, View(0)->GetBaseColor());
        ExpectColour({0.7f, 0.8f, 0.9f, 0.95f}, View(1)->GetBaseColor());
    }
    EXPECT_EQ(war, controller->GetWar()) << "kept until a screen changes it";
    EXPECT_EQ(nullptr, controller->GetProvinceSelection());

    // The player's side gives, but the enemy is gone: the war has no sides left to paint terms for.
    war->GetSideRecordFor(player)->SetState(Game::WarSideRecord::kSideGives);
    VantoEngine::Object::DestroyImmediate(enemy->get_gameObject());
    for (int32_t mode : {7, 9})
    {
        controller->SetMode(mode);
        ExpectColour({0.1f, 0.2f, 0.3f, 0.95f}, View(0)->GetBaseColor());
        ExpectColour({0.7f, 0.8f, 0.9f, 0.95f}, View(1)->GetBaseColor());
    }
}

TEST_F(MapModeControllerTest, ViewsGiveTheirAnchorNeighboursAndDistance)
{
    MapModeController* controller = WorldWithEconomies({});
    ProvinceView* west = MakeView("west", {-2.0f, 0.0f, 1.0f});
    ProvinceView* east = MakeView("east", {2.0f, 0.0f, 1.0f}, 20.0f, 0.0f);
    EXPECT_EQ((VantoEngine::Vector3{-2.0f, 0.0f, 1.0f}), west->GetAnchorPosition());
    EXPECT_EQ((VantoEngine::Vector3{3.0f, 0.0f, 1.0f}), east->GetAnchorPosition()) << "an offset of 20 is one unit";
    EXPECT_FLOAT_EQ(5.0f, controller->GetViewDistance(Text("west"), Text("east")));
    EXPECT_EQ(0.0f, controller->GetViewDistance(Text("west"), Text("none")));

    for (ProvinceView* added : {east, static_cast<ProvinceView*>(nullptr), west, east})
        west->AddNeighbour(added);
    ASSERT_EQ(1, west->GetNeighbours()->Count());
    EXPECT_EQ(east, (*west->GetNeighbours())[0]);
}
TEST_F(MapModeControllerTest, AViewDestroyedWhileRegisteredIsStillSafeToRepaintAndRank)
{
    MapModeController* controller = WorldWithEconomies({3.0f, 1.0f, 2.0f});
    VantoEngine::Object::DestroyImmediate(View(1)->get_gameObject());
    EXPECT_EQ(0, View(1)->GetNeighbours()->Count()) << "its neighbours were dropped";
    controller->OnTimeStep(0);
    controller->SetMode(MapModeController::Weight);
    controller->SetMode(MapModeController::Culture);
    controller->SetPlayerNation(MakeNation());
    for (int32_t mode : {1, 2, 3, 5, 7, 9, 10, 11})
        controller->SetMode(mode);
    EXPECT_EQ((std::vector<std::string>{"p1", "p2", "p0"}), Keys(controller->GetEconomyRanking()));
}

// Most modes skip a view without a marker; the majority-group mode paints it all the same.
TEST_F(MapModeControllerTest, ViewsWithoutAMarkerAreSkippedExceptByTheMajorityGroupMode)
{
    MapModeController* controller = WorldWithEconomies({1.0f});
    index->FindAttributeB(Text("g1"))->colour = {0.7f, 0.8f, 0.9f, 1.0f};
    index->FindByName(Text("c1"))->colour = {0.1f, 0.2f, 0.3f, 1.0f};
    View(0)->marker = nullptr;
    controller->SetMode(MapModeController::Culture);
    EXPECT_EQ(1.0f, View(0)->GetBaseColor().a) << "never painted";
    controller->SetMode(MapModeController::MajorityGroup);
    ExpectColour({0.7f, 0.8f, 0.9f, 0.95f}, View(0)->GetBaseColor());
}

// A repaint fills the stale markers for the mode; a fresh marker waits for a forced update. The owner
// part of a marker shows the owner and whether the province is its capital.
TEST_F(MapModeControllerTest, ARepaintFillsStaleMarkersAndTheOwnersCapitalFlag)
{
    MapModeController* controller = WorldWithEconomies({1.0f, 1.0f});
    Game::Nation* owner = OwnerWithColour(MakeNation("Owner"), {0.1f, 0.2f, 0.3f, 1.0f});
    View(0)->GetProvince()->SetOwner(owner);
    View(1)->GetProvince()->SetOwner(owner);
    owner->SetCapitalView(View(0));
    Game::ProvinceMarker* capital = View(0)->GetMarker();
    Game::ProvinceMarker* other = View(1)->GetMarker();
    ASSERT_TRUE(capital->NeedsUpdate());
    controller->SetMode(MapModeController::Political);
    EXPECT_EQ(MapModeController::Political, capital->GetMapMode());
    EXPECT_EQ(View(0)->GetProvince(), capital->GetProvince());
    EXPECT_EQ(owner, capital->GetOwner());
    EXPECT_EQ(nullptr, capital->GetFocusedNation()) << "no map camera";
    EXPECT_FALSE(capital->NeedsUpdate());
    EXPECT_TRUE(capital->IsCapitalShown());
    EXPECT_FALSE(other->IsCapitalShown());
    EXPECT_EQ(owner, other->GetShownOwner());

    controller->SetMode(MapModeController::Culture);
    EXPECT_EQ(MapModeController::Culture, capital->GetMapMode()) << "a switch relabels fresh markers too";
    capital->ApplyMapMode(MapModeController::Political);
    other->ApplyMapMode(MapModeController::Political);
    other->SetNeedsUpdate(true);
    controller->SetMode(MapModeController::Culture);
    EXPECT_EQ(MapModeController::Culture, other->GetMapMode()) << "the same mode again fills the stale ones";
    EXPECT_EQ(MapModeController::Political, capital->GetMapMode()) << "fresh: not filled again";
    controller->UpdateLabels(true);
    EXPECT_EQ(MapModeController::Culture, capital->GetMapMode());

    Game::ProvinceMarker::UpdateOwner(capital, false, nullptr, nullptr);
    EXPECT_TRUE(capital->IsCapitalShown()) << "no info: nothing changes";
}

// The influence mode fills each marker from the player's side toward the owner.
TEST_F(MapModeControllerTest, TheInfluenceModeShowsItsMarkersFromThePlayerTowardTheOwner)
{
    MapModeController* controller = WorldWithEconomies({1.0f, 1.0f});
    Game::Nation* player = MakeNation("Player");
    Game::Nation* other = MakeNation("Other");
    View(0)->GetProvince()->SetOwner(player);
    View(1)->GetProvince()->SetOwner(other);
    controller->SetPlayerNation(player);
    controller->SetMode(MapModeController::Influence);
    const Game::ProvinceMarker* marker = View(1)->GetMarker();
    EXPECT_EQ(MapModeController::Influence, marker->GetMapMode());
    EXPECT_EQ(player, marker->GetOwner());
    EXPECT_EQ(other, marker->GetFocusedNation());
}

// Mode 10: the nation's own provinces but its capital are selectable (green), the chosen ones blue;
// the capital, other nations' and ownerless provinces red. The selection's end restores the mode.
TEST_F(MapModeControllerTest, TheProvinceSelectionModePaintsSelectableAndChosenProvinces)
{
    MapModeController* controller = WorldWithEconomies({1.0f, 1.0f, 1.0f, 1.0f, 1.0f});
    Game::Nation* nation = MakeNation("Chooser");
    Game::Nation* other = MakeNation("Other");
    const auto own = [](Game::Nation* owner, Game::Province* province)
    {
        province->SetOwner(owner);
        owner->GetProvinces().push_back(province);
    };
    for (size_t i = 0; i < 3; ++i)
        own(nation, View(i)->GetProvince());
    own(other, View(3)->GetProvince());
    nation->SetCapitalView(View(0));
    controller->SetMode(MapModeController::Culture);

    Game::ProvinceSelection* selection = Game::ProvinceSelection::New(controller);
    selection->Begin(nation);
    EXPECT_EQ(MapModeController::ProvinceSelection, controller->GetMode());
    EXPECT_EQ(selection, controller->GetProvinceSelection());
    EXPECT_FALSE(selection->IsSelectable(View(0)->GetProvince(), true)) << "the capital";
    EXPECT_FALSE(selection->IsSelectable(View(3)->GetProvince(), true)) << "another nation's";
    EXPECT_FALSE(selection->IsSelectable(nullptr, true));
    selection->selected.push_back(View(1)->GetProvince());
    controller->Refresh();
    const Color expected[] = {MapModeController::kRed, MapModeController::kBlue, MapModeController::kGreen,
                              MapModeController::kRed, MapModeController::kRed};
    for (size_t i = 0; i < 5; ++i)
    {
        ExpectColour(expected[i], View(i)->GetBaseColor());
        EXPECT_FALSE(View(i)->secondaryShown) << i;
    }
    selection->End();
    EXPECT_TRUE(selection->GetSelected().empty());
    EXPECT_EQ(MapModeController::Culture, controller->GetMode());
    EXPECT_EQ(nullptr, controller->GetProvinceSelection());
    EXPECT_EQ(nullptr, selection->nation);
}

TEST_F(MapModeControllerTest, TheEventMarkersShowInTheModesTheirListHolds)
{
    Game::EventMarkerManager* markers = Game::EventMarkerManager::New();
    for (int32_t mode = 0; mode <= 12; ++mode)
    {
        markers->OnMapModeChanged(mode);
        EXPECT_FALSE(markers->IsVisible()) << "an empty list hides them in every mode: " << mode;
    }
    for (int32_t mode : {3, 2, 3})
        markers->GetModes()->Add(mode);
    struct Case
    {
        int32_t mode;
        bool visible;
    };
    for (const Case& test : {Case{3, true}, Case{2, true}, Case{5, false}, Case{3, true}})
    {
        markers->OnMapModeChanged(test.mode);
        EXPECT_EQ(test.visible, markers->IsVisible()) << test.mode;
    }
}

// A marker whose object is gone counts as none: the modes that need a marker skip its view, and the
// marker updates pass it over.
TEST_F(MapModeControllerTest, AMarkerWhoseObjectIsGoneCountsAsNone)
{
    MapModeController* controller = WorldWithEconomies({1.0f, 1.0f});
    index->FindByName(Text("c1"))->colour = {0.1f, 0.2f, 0.3f, 1.0f};
    Game::ProvinceMarker* marker = View(0)->marker;
    VantoEngine::Object::DestroyImmediate(marker->get_gameObject());
    EXPECT_EQ(nullptr, View(0)->GetMarker());
    controller->SetMode(MapModeController::Culture);
    controller->UpdateLabels(true);
    EXPECT_EQ(1.0f, View(0)->GetBaseColor().a) << "skipped";
    EXPECT_EQ(-1, marker->GetMapMode());
    EXPECT_EQ(MapModeController::Culture, View(1)->GetMarker()->GetMapMode());
}
} // namespace mapmodecontrollertests
