// Generated worlds as descriptions: the sample's scene and managers over a generated world, the same
// for the same arguments, refused for a base without a place for the world; a generated world passes
// the checks of the session's start, and played from the data tool's bundle it starts and plays as it
// does in process.

#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Game/Data/DescribedGameTestSupport.h"
#include "Game/Data/WorldDescriptionWriter.h"
#include "Game/Data/WorldGenerator.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Session/HeadlessPlay.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Testing/ProgramRun.h"
#include "Testing/TemporaryFolder.h"

namespace worlddescriptionwritertests
{
using describedgametestsupport::GeneratedDescription;
using describedgametestsupport::SampleDescription;

TEST(WorldDescriptionWriter, TheSameArgumentsWriteTheSameDescriptionAndAnotherSeedAnother)
{
    const std::string first = GeneratedDescription(10, 5, 7);
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, GeneratedDescription(10, 5, 7));
    EXPECT_NE(first, GeneratedDescription(10, 5, 8));
}

TEST(WorldDescriptionWriter, TheWorldReplacesTheBasesAndTheRestStays)
{
    Game::WorldDescription world;
    ASSERT_TRUE(Game::WorldGenerator::Generate(3, 9, 4, world));
    std::string text;
    std::string error;
    ASSERT_TRUE(Game::WorldDescriptionWriter::Write(SampleDescription(), world, text, error)) << error;
    rapidjson::Document description;
    description.Parse(text.c_str());
    ASSERT_FALSE(description.HasParseError());
    rapidjson::Document sample;
    sample.Parse(SampleDescription().c_str());
    EXPECT_EQ(sample["productName"], description["productName"]);
    EXPECT_EQ(sample["gameObjects"].Size(), description["gameObjects"].Size()) << "the scene's objects stay";
    const std::string compact(text);
    for (const char* kept : {"\"Game.WarManager\"", "\"Game.RebellionManager\"", "\"Game.SeparatismManager\"",
                             "\"Game.GoalManager\"", "\"Game.ResolutionManager\"", "\"Game.ScenarioEventManager\"",
                             "\"goalSetKey\":\"goals.aster\"", "\"event.harvest\""})
        EXPECT_NE(std::string::npos, compact.find(kept)) << kept;
    for (const char* gone : {"\"aster\"", "\"View p01\"", "\"highland\""})
        EXPECT_EQ(std::string::npos, compact.find(gone)) << gone;
    EXPECT_NE(std::string::npos, compact.find("\"View p35\"")) << "a view a province";
    EXPECT_EQ(std::string::npos, compact.find("\"View p36\""));
    EXPECT_NE(std::string::npos, compact.find("\"Generated German\"")) << "the names' table in each language";
    EXPECT_NE(std::string::npos, compact.find("def.p35\\tProvinz 36\\n"));
    // The separatism levels count down the world's drawn days, in the base's order.
    std::string days;
    for (const int32_t level : world.separatismDays)
        days += "\"daysToNextLevel\":" + std::to_string(level) + ",";
    const size_t calm = compact.find("\"id\":\"calm\"");
    ASSERT_NE(std::string::npos, calm);
    std::string written;
    for (size_t at = compact.find("\"daysToNextLevel\":", calm);
         at != std::string::npos && written.size() < days.size(); at = compact.find("\"daysToNextLevel\":", at + 1))
        written += compact.substr(at, compact.find(',', at) - at + 1);
    EXPECT_EQ(days, written);
}

TEST(WorldDescriptionWriter, ABaseWithoutAPlaceForTheWorldIsRefused)
{
    Game::WorldDescription world = Game::WorldGenerator::TinyFixture();
    struct Case
    {
        const char* base;
        const char* error;
    };
    for (const Case& c : {Case{"[", "the base description: invalid JSON at offset 1"},
                          Case{"{}", "the base description: no gameObjects"},
                          Case{R"({"gameObjects": []})", "the base description: no game object has a "
                                                         "Game.DefinitionDatabase"},
                          Case{R"({"gameObjects": [{"name": "D", "components": [{"script": "Game.DefinitionDatabase",
                                   "fields": {}}, {"script": "Game.ScenarioDefinition", "fields": {}}]}]})",
                               "the base description: no Game.SceneFlow names the map (its startPrefab)"},
                          // Components that are not objects are passed over.
                          Case{R"({"gameObjects": [{"name": "D", "components": [222222222, {"script":
                                   "Game.DefinitionDatabase", "fields": {}}, "x", {"script": "Game.ScenarioDefinition",
                                   "fields": {}}]}]})",
                               "the base description: no Game.SceneFlow names the map (its startPrefab)"}})
    {
        std::string out = "untouched";
        std::string error;
        EXPECT_FALSE(Game::WorldDescriptionWriter::Write(c.base, world, out, error)) << c.base;
        EXPECT_EQ(0u, error.rfind(c.error, 0)) << error;
        EXPECT_EQ("untouched", out);
    }
}

// The data tool's option: three whole numbers, the counts from 1, the world within the generator's
// bounds; anything else is refused before a bundle is written.
TEST(WorldDescriptionWriter, TheDataToolRefusesAGeneratedWorldItCannotMake)
{
    TemporaryFolder folder;
    ASSERT_TRUE(folder.Create("generate"));
    for (const char* arguments : {"0,5,7", "5,5", "5,5,7,1", "a,5,7", "5,-1,7", "5,5,-7", "4,1,7"})
    {
        SCOPED_TRACE(arguments);
        const ProgramRun written = RunProgram(
            {VANTO_DATA_PROGRAM, "--generate", arguments, VANTO_SAMPLE_WORLD_DESCRIPTION, folder.GetPath() + "/bundle"},
            folder.GetPath());
        EXPECT_NE(0, written.exitCode);
        EXPECT_NE(std::string::npos,
                  written.err.find(std::string(arguments) == "4,1,7"
                                       ? "vanto-data: --generate 4,1,7: 4 x 1 provinces is outside 6 .."
                                       : "vanto-data: unknown or incomplete option --generate"))
            << written.err;
        EXPECT_FALSE(std::filesystem::exists(folder.GetPath() + "/bundle/Data/level0"));
    }
}

using GeneratedGameTest = describedgametestsupport::DescribedGameTest;

// N = 50, five provinces each: the world data and the map pass the start's checks, every nation starts
// on its provinces with its modules' units, and the days pass.
TEST_F(GeneratedGameTest, AGeneratedWorldOfFiftyNationsPassesTheStartsChecksAndPlays)
{
    LogCapture log;
    ASSERT_EQ("", StartGame(GeneratedDescription(50, 5, 7), describedgametestsupport::SampleFolder(), 7));
    for (const LogCapture::Message& message : log.Messages())
    {
        EXPECT_EQ(std::string::npos, message.text.find("refused")) << message.text;
        EXPECT_EQ(std::string::npos, message.text.find("no text for the key")) << message.text;
    }
    const Game::GameList<Game::Nation*>& nations = m_Session->GetWorldRegistry()->GetNations();
    ASSERT_EQ(50u, nations.size());
    for (const Game::Nation* nation : nations)
        EXPECT_EQ(5u, nation->GetProvinces().size());
    PlayDays(30);
    EXPECT_EQ(30, m_Session->GetClock()->GetDay());
}

// `vanto-data --generate 50,5,7` writes the world the process builds from the generator: the player
// starts it with the same hash and plays its first days alike.
TEST_F(GeneratedGameTest, AGeneratedWorldRoundTripsThroughTheDataToolWithTheSameHashes)
{
    std::string error;
    std::string output;
    const std::vector<std::string> player =
        describedgametestsupport::PlayerHashes({"--generate", "50,5,7"}, 10, 1, "1", error, &output);
    ASSERT_EQ("", error);
    ASSERT_EQ(11u, player.size());
    EXPECT_EQ(std::string::npos, output.find("no text for the key")) << "the generated names' tables are in the bundle";
    EXPECT_EQ(std::string::npos, output.find("refused")) << output;
    LogCapture quiet;
    ASSERT_EQ("", StartGame(GeneratedDescription(50, 5, 7), describedgametestsupport::SampleFolder(), 7));
    EXPECT_EQ(player[0], Game::HeadlessPlay::FormatHashLine(0, Hash())) << "day 0";
    for (int32_t day = 1; day <= 10; ++day)
    {
        PlayDays(1);
        EXPECT_EQ(player[static_cast<size_t>(day)], Game::HeadlessPlay::FormatHashLine(day, Hash()));
    }
}
} // namespace worlddescriptionwritertests
