// The world data check over a scenario's nations and its map: a generated world passes, also with a
// view's twin copy beyond the seam, and each damaged variant is refused with the one message that names
// the scenario, the record and the field.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Game/Data/GeneratedDefinitions.h"
#include "Game/Data/Keys.h"
#include "Game/Data/WorldGenerator.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/World/MapExtent.h"
#include "Game/Model/World/WorldDataCheck.h"
#include "Game/Model/World/WorldTestSupport.h"

namespace worlddatachecktests
{
using worldtestsupport::Text;

// Each test calls Build first, since the index and the nations stay null until then, and then
// damages the built objects in place. The log capture starts after that, so it holds the check's
// lines and none from the build. Check hands the same database, nations and views to the check
// under the scenario name "tiny", which is why the expected messages begin with that name.
class WorldDataCheckTest : public worldtestsupport::WorldEngineTest
{
protected:
    // A fresh generated world (three nations of two provinces): its database, nations and views.
    void Build()
    {
        // One description feeds both the index and the nations, so the home provinces and capitals
        // of the nations name provinces that this index really has.
        const Game::WorldDescription world = Game::WorldGenerator::TinyFixture();
        index = BuildGeneratedWorld(world);
        nations = Game::GeneratedNationDefinitions(world);
    }

    bool Check() const
    {
        // The braces fill WorldSources in order: the database, then no scenario province list,
        // events, goal entries or text lookup. The last argument is the map extent; with null
        // there, a view's cell is judged without outer bounds.
        return Game::CheckWorldData("tiny", {&index->GetDatabase(), nullptr, nullptr, nullptr, nullptr}, nations,
                                    &index->GetMapModeController()->GetViews(), nullptr);
    }

    Game::ProvinceView* View(int32_t province) const
    {
        // The key is made from the number, so 3 finds the view "p3". The result is the registered
        // view itself, and a change to it is seen by the next Check.
        return index->GetMapModeController()->FindViewByKey(Text(Game::GeneratedProvinceKey(province).c_str()));
    }

    Game::ProvinceInfo* Definition(int32_t province) const
    {
        // The index files the database's own records and not copies, so a change made through this
        // pointer also changes the list that the check reads.
        return index->FindByKey(Text(Game::GeneratedProvinceKey(province).c_str()));
    }

    Game::WorldIndex* index = nullptr;
    scriptrt::List<Game::NationDefinition*>* nations = nullptr;
};

// The lines the check logs besides the unit types' own notes (a type without battle modifiers or
// components is noted, not refused).
std::vector<std::string> ProblemLines(const LogCapture& log)
{
    std::vector<std::string> lines;
    // Searching backwards from position 0 can match at the very start alone, so this is a prefix
    // test: a line is kept unless it begins with the unit type prefix.
    for (const LogCapture::Message& message : log.Messages())
        if (message.text.rfind(Game::Keys::kUnitTypeCheckPrefix, 0) != 0)
            lines.push_back(message.text);
    return lines;
}

TEST_F(WorldDataCheckTest, AGeneratedWorldPasses)
{
    Build();
    LogCapture log;
    EXPECT_TRUE(Check());
    EXPECT_EQ(ProblemLines(log), std::vector<std::string>{});
    // Null views and a null extent leave the database and the nations to be checked, and they must
    // pass by themselves.
    EXPECT_TRUE(Game::CheckWorldData("tiny", {&index->GetDatabase(), nullptr, nullptr, nullptr, nullptr}, nations,
                                     nullptr, nullptr))
        << "without a map";
}

TEST_F(WorldDataCheckTest, ATwinCopyBeyondTheSeamIsNoSecondView)
{
    Build();
    // As the drawing makes it: the key, the grid place and the neighbours of its source, registered too.
    Game::ProvinceView* source = View(0);
    // The copy repeats the key and the cell of p0, and both repeats are refused between separate
    // views. What sets it apart is mainView, which names the view it stands for.
    Game::ProvinceView* copy = MakeUnmarkedView(scriptrt::StringToUTF8(source->key).c_str());
    copy->gridColumn = source->gridColumn;
    copy->gridRow = source->gridRow;
    // The list is shared, not copied: the neighbours of p0 list the source view and need not list
    // the copy.
    copy->neighbours = source->neighbours;
    copy->mainView = source;
    index->GetMapModeController()->RegisterView(copy, true);
    LogCapture log;
    EXPECT_TRUE(Check());
    EXPECT_EQ(ProblemLines(log), std::vector<std::string>{});
}

TEST_F(WorldDataCheckTest, EachDamagedVariantIsRefusedWithItsMessage)
{
    struct Damage
    {
        const char* message;
        std::function<void()> apply;
    };
    // This is a function and not a stored pointer because nations is still null here, and each
    // Build replaces it.
    const auto first = [this] { return (*nations)[0]; };
    // The table is made before the first Build, so the steps look up nations, views and
    // definitions when they run. Entry numbers in the messages count from 0: the null put at
    // moduleEntries[2] is "entry 2", and the null added to p2's neighbours is "entry 4" because
    // four stand before it. A null key is printed as an empty text, as in the terrainWeights case.
    const std::vector<Damage> damages = {
        {"scenario \"tiny\": nation \"n0\": moduleEntries: the list is empty",
         [&] { first()->moduleEntries = scriptrt::List<Game::UnitCount*>::New(); }},
        {"scenario \"tiny\": nation \"n0\": moduleEntries \"cavalry\" is not a unit type",
         [&] { (*first()->moduleEntries)[1]->key = Text("cavalry"); }},
        {"scenario \"tiny\": nation \"n0\": moduleEntries: \"armour\" count -2 is below 0",
         [&] { (*first()->moduleEntries)[1]->count = -2; }},
        {"scenario \"tiny\": nation \"n0\": moduleEntries: entry 2 is missing",
         [&] { (*first()->moduleEntries)[2] = nullptr; }},
        {"scenario \"tiny\": nation \"n0\": homeProvinceKeys \"p99\" is not a province",
         [&] { first()->homeProvinceKeys->Add(Game::ProvinceKeyEntry::New(Text("p99"))); }},
        {"scenario \"tiny\": nation \"n0\": capitalKey \"p2\" is not one of its homeProvinceKeys",
         [&] { first()->capitalKey = Text("p2"); }},
        {"scenario \"tiny\": province view \"p3\": gridColumn -1, gridRow 1: has no place on the map grid",
         [this] { View(3)->gridColumn = -1; }},
        {"scenario \"tiny\": province view \"p4\": gridColumn 0, gridRow 0: the cell is province view \"p0\"'s",
         [this]
         {
             // Cell 0, 0 already belongs to p0, so the message is logged for p4, the view that
             // comes second, and names p0 as the holder.
             View(4)->gridColumn = 0;
             View(4)->gridRow = 0;
         }},
        {"scenario \"tiny\": province view \"p0\": neighbours: \"p1\" does not list \"p0\" among its neighbours",
         [this]
         {
             // The link is cut on one side: p1 gets a new list without p0 while p0 still lists p1.
             // The message is therefore logged for p0, whose neighbour does not answer.
             Game::ProvinceView* other = View(1);
             scriptrt::List<Game::ProvinceView*>* kept = scriptrt::List<Game::ProvinceView*>::New();
             for (int32_t i = 0; i < other->GetNeighbours()->Count(); ++i)
                 if ((*other->GetNeighbours())[i] != View(0))
                     kept->Add((*other->GetNeighbours())[i]);
             other->neighbours = kept;
         }},
        {"scenario \"tiny\": province view \"p2\": neighbours: entry 4 is missing",
         [this] { View(2)->GetNeighbours()->Add(nullptr); }},
        {"scenario \"tiny\": province \"p5\": has no province view, so no place on the map grid",
         [this] { View(5)->key = Text("elsewhere"); }},
        {"scenario \"tiny\": province \"p1\": terrainCandidateKeys \"marsh\" is not a region",
         [this] { (*Definition(1)->terrainCandidateKeys)[0] = Text("marsh"); }},
        {"scenario \"tiny\": province \"p2\": terrainWeights \"\" is not a region",
         [this] { (*Definition(2)->terrainWeights)[0]->key = nullptr; }},
    };
    for (const Damage& damage : damages)
    {
        SCOPED_TRACE(damage.message);
        // A new world for every case keeps one damage from adding its message to the next.
        Build();
        damage.apply();
        LogCapture log;
        EXPECT_FALSE(Check());
        // The whole list is compared, so a damage that set off a second message would fail as
        // surely as one that set off none.
        EXPECT_EQ(ProblemLines(log), std::vector<std::string>{damage.message});
    }
}
} // namespace worlddatachecktests

namespace worlddatachecktests
{
// A described extent names the grid the views lie on: a grid that does not hold them, a count of zero or
// below beside the other, and a negative band are refused with the field's name.
TEST_F(WorldDataCheckTest, ADamagedMapExtentIsRefusedWithTheFieldItNames)
{
    // An empty message marks the undamaged case, which has to pass; it proves that the extent
    // built below is valid before a field is spoiled.
    struct Damage
    {
        const char* message;
        std::function<void(Game::MapExtent&)> apply;
    };
    const Game::WorldDescription world = Game::WorldGenerator::TinyFixture();
    // Columns run from 0 to width - 1, so width itself is the first column outside. The text is
    // put together from the description, and it must outlive the table, which keeps a bare pointer
    // to its characters.
    const std::string outside = "scenario \"tiny\": province view \"p3\": gridColumn " + std::to_string(world.width) +
                                ", gridRow " + std::to_string(world.provinces[3].y) +
                                ": lies outside the map extent's gridColumns " + std::to_string(world.width) +
                                ", gridRows " + std::to_string(world.height);
    const std::vector<Damage> damages = {
        {"", [](Game::MapExtent&) {}},
        {outside.c_str(), [&](Game::MapExtent&) { View(3)->gridColumn = world.width; }},
        {"scenario \"tiny\": map extent: gridColumns 0 is below 1", [](Game::MapExtent& e) { e.gridColumns = 0; }},
        {"scenario \"tiny\": map extent: gridRows -2 is below 1", [](Game::MapExtent& e) { e.gridRows = -2; }},
        {"scenario \"tiny\": map extent: margin -1.000000 is below 0", [](Game::MapExtent& e) { e.margin = -1.0f; }},
    };
    for (const Damage& damage : damages)
    {
        SCOPED_TRACE(damage.message);
        Build();
        auto* extent =
            static_cast<Game::MapExtent*>(Make(Game::MapExtent::StaticClass(), false, "Extent").GetInstance());
        // The extent's own transform serves as the one layout anchor. Absent anchors are a problem
        // of their own and would add a line to each case.
        extent->layoutAnchors = scriptrt::List<VantoEngine::Transform*>::New();
        extent->layoutAnchors->Add(extent->get_transform());
        extent->gridColumns = world.width;
        extent->gridRows = world.height;
        extent->margin = 1.0f;
        // The damage comes after the valid values, or they would overwrite it.
        damage.apply(*extent);
        LogCapture log;
        const bool clean = Game::CheckWorldData("tiny", {&index->GetDatabase(), nullptr, nullptr, nullptr, nullptr},
                                                nations, &index->GetMapModeController()->GetViews(), extent);
        // The check has to pass exactly when no message is expected.
        EXPECT_EQ(damage.message[0] == '\0', clean);
        EXPECT_EQ(ProblemLines(log),
                  damage.message[0] == '\0' ? std::vector<std::string>{} : std::vector<std::string>{damage.message});
    }
}
} // namespace worlddatachecktests
