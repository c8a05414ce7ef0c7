// The sample world's description is written into a bundle by the data tool with the game assembly
// and opened by the player headless: the session starts from the scene's prefabs, the templates and
// definitions arrive as the scene's data, and data the session cannot start from is refused where it
// enters. The text table reads its language's tables from the bundle's text assets when it wakes.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "Game/Data/Keys.h"
#include "Testing/ProgramRun.h"
#include "Testing/ScopedEnvironment.h"
#include "Testing/TemporaryFolder.h"

namespace sampleworldtests
{
using SampleRun = ProgramRun;

// The sample's description to change: its game objects found by name, their scripts' fields by script.
class SampleWorldEdit
{
public:
    SampleWorldEdit() { m_Document.Parse(ReadWholeFile(VANTO_SAMPLE_WORLD_DESCRIPTION).c_str()); }

    rapidjson::Value& Fields(const char* gameObject, const char* script)
    {
        rapidjson::Value* found = Find(m_Document["gameObjects"], gameObject);
        EXPECT_NE(nullptr, found) << gameObject;
        for (rapidjson::Value& component : (*found)["components"].GetArray())
            if (component["script"] == script)
                return component["fields"];
        ADD_FAILURE() << script << " on " << gameObject;
        return m_Document;
    }
    // The scenario's nation definition with the key.
    rapidjson::Value& Nation(const char* key)
    {
        for (rapidjson::Value& nation :
             Fields("Sample Scenario", "Game.ScenarioDefinition")["nationDefinitions"].GetArray())
            if (nation["key"] == key)
                return nation;
        ADD_FAILURE() << "nation " << key;
        return m_Document;
    }
    // The council's definition at the index, and one of its chance or scoring lists.
    rapidjson::Value& Council(rapidjson::SizeType index)
    {
        return Fields("Council", "Game.ResolutionManager")["Definitions"][index];
    }
    rapidjson::Value& CouncilList(rapidjson::SizeType index, const char* table, const char* list)
    {
        return Council(index)[table][list];
    }
    // The list's first reference to the game object taken out.
    static void EraseReference(rapidjson::Value& list, const char* gameObject)
    {
        for (rapidjson::Value* entry = list.Begin(); entry != list.End(); ++entry)
            if ((*entry)["gameObject"] == gameObject)
            {
                list.Erase(entry);
                return;
            }
        ADD_FAILURE() << "no reference to " << gameObject;
    }

    rapidjson::Document::AllocatorType& Allocator() { return m_Document.GetAllocator(); }

    std::string Text() const
    {
        rapidjson::StringBuffer text;
        rapidjson::Writer<rapidjson::StringBuffer> writer(text);
        m_Document.Accept(writer);
        return text.GetString();
    }

private:
    static rapidjson::Value* Find(rapidjson::Value& objects, const char* name)
    {
        for (rapidjson::Value& object : objects.GetArray())
        {
            if (object["name"] == name)
                return &object;
            if (object.HasMember("children"))
                if (rapidjson::Value* found = Find(object["children"], name))
                    return found;
        }
        return nullptr;
    }

    rapidjson::Document m_Document;
};

class SampleWorldTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Folder.Create("sampleworld"));
        // The player's preferences (the language choice among them) stay in the test's folder.
        m_Config.Set(m_Folder.GetPath().c_str());
        // And so do the saves: the session makes its save folder when it starts.
        m_Saves.Set((m_Folder.GetPath() + "/saves").c_str());
    }

    SampleRun Run(const std::vector<std::string>& arguments) { return RunProgram(arguments, m_Folder.GetPath()); }

    // Five frames of the title, or with `gameOptions` (after "--") thirty, enough for the game scene. The
    // splash, which holds the first scene back for its logos, is off: these frames are the scene's.
    SampleRun WriteAndPlay(const std::string& description, const std::vector<std::string>& gameOptions = {})
    {
        const std::string bundle = m_Folder.GetPath() + "/bundle";
        rapidjson::Document document;
        document.Parse(ReadWholeFile(description).c_str());
        EXPECT_TRUE(document.IsObject()) << description;
        if (document.IsObject() && document.HasMember("showSplashScreen"))
            document["showSplashScreen"].SetBool(false);
        rapidjson::StringBuffer text;
        rapidjson::Writer<rapidjson::StringBuffer> writer(text);
        document.Accept(writer);
        const SampleRun written = Run({VANTO_DATA_PROGRAM, "--assembly-dir", VANTO_GAME_ASSEMBLY_DIR,
                                       WriteDescription(text.GetString()), bundle});
        EXPECT_EQ(0, written.exitCode) << written.err;
        EXPECT_TRUE(std::ifstream(bundle + "/Data/Managed/Game.so").good());
        std::vector<std::string> arguments = {
            VANTO_PLAYER_PROGRAM, bundle, "--frames", gameOptions.empty() ? "5" : "30", "--seed", "5"};
        if (!gameOptions.empty())
            arguments.push_back("--");
        arguments.insert(arguments.end(), gameOptions.begin(), gameOptions.end());
        return Run(arguments);
    }

    // A changed copy of the description in the test's folder, beside a copy of the files it names.
    std::string WriteDescription(const std::string& description)
    {
        const std::string path = m_Folder.GetPath() + "/damaged.json";
        std::ofstream(path) << description;
        const std::filesystem::path sample = std::filesystem::path(VANTO_SAMPLE_WORLD_DESCRIPTION).parent_path();
        std::error_code code;
        std::filesystem::copy(
            sample / "Text", std::filesystem::path(m_Folder.GetPath()) / "Text",
            std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing, code);
        EXPECT_FALSE(code) << code.message();
        return path;
    }

    TemporaryFolder m_Folder;
    ScopedEnvironment m_Config{"XDG_CONFIG_HOME"};
    ScopedEnvironment m_Saves{"VANTO_SAVE_FOLDER"};
};

TEST_F(SampleWorldTest, SampleBundleIsWrittenAndOpensHeadless)
{
    const SampleRun played = WriteAndPlay(VANTO_SAMPLE_WORLD_DESCRIPTION);
    EXPECT_EQ(0, played.exitCode) << played.err;
    EXPECT_EQ("", played.err);
    EXPECT_NE(std::string::npos, played.out.find("vanto: the generator is seeded with 5\n"));
    // The game starts on the title: the leaderboards, the scene flow (with the map, its camera rig and the
    // map's settings and effects) and the session (with its prefabs), which outlive the title; the title's
    // canvas, event system and window prefabs; its panel registry, HUD canvas and three canvas prefabs; the
    // scene flow's loading screen prefab; and the sea's mirror camera, made by the first render that draws the water.
    EXPECT_NE(std::string::npos, played.out.find("vanto: loaded Assets/Scenes/Menu.vanto with 13 root game objects\n"))
        << played.out;
    EXPECT_EQ(std::string::npos, played.out.find("NationModuleTemplates")) << "every sample template is valid";
    EXPECT_EQ(std::string::npos, played.out.find("TextTable")) << "every sample table reads cleanly, every key "
                                                                  "the game looks up has its text";
    // The scene flow's instance lets the session start; the session builds its managers from the
    // sample scenario, and the title waits for the player: no game is prepared until the game scene loads.
    EXPECT_NE(std::string::npos, played.out.find("GameSession \"Session\": started with scenario \"sample\"\n"))
        << played.out;
    EXPECT_EQ(std::string::npos, played.out.find("a new game of scenario")) << played.out;
    EXPECT_EQ(std::string::npos, played.out.find("refused")) << played.out;
    // What asks to outlive the scenes itself is a root game object.
    EXPECT_EQ(std::string::npos, played.out.find("DontDestroyOnLoad only work")) << played.out;
    // The sound settings know every playlist they name, and the package is ready when they play.
    EXPECT_EQ(std::string::npos, played.out.find("FloatSettings:")) << played.out;
    EXPECT_EQ(std::string::npos, played.out.find("AudioPackage:")) << played.out;
    // The map, copied by the scene flow once the session has its world index, gives every province a
    // view with its label and its neighbours.
    EXPECT_EQ(std::string::npos, played.out.find("has no province view")) << played.out;
    EXPECT_EQ(std::string::npos, played.out.find("names no province definition")) << played.out;
    EXPECT_EQ(std::string::npos, played.out.find("null neighbour")) << played.out;
    EXPECT_NE(std::string::npos, played.out.find("vanto: ran 5 frames"));
}

TEST_F(SampleWorldTest, TemplateKindOutOfRangeInTheDataIsRefusedWhenTheSceneLoads)
{
    std::string description = ReadWholeFile(VANTO_SAMPLE_WORLD_DESCRIPTION);
    const size_t kind = description.find("\"kind\": 28,");
    ASSERT_NE(std::string::npos, kind);
    description.replace(kind, 11, "\"kind\": 40,");

    const SampleRun played = WriteAndPlay(WriteDescription(description));
    EXPECT_EQ(0, played.exitCode) << played.err;
    EXPECT_NE(std::string::npos,
              played.out.find("NationModuleTemplates \"Module Templates\": template 27: kind 40 is not a module kind "
                              "(0..28); the template is ignored"))
        << played.out;
}
TEST_F(SampleWorldTest, TheTextTableReadsTheLoadedLanguagesTablesFromTheBundle)
{
    // The English table with value column 0: reading it warns with the asset's name, which shows that
    // the table woke in the player and reached the text asset through its language entry.
    std::string description = ReadWholeFile(VANTO_SAMPLE_WORLD_DESCRIPTION);
    const size_t column = description.find("\"valueColumn\": 1");
    ASSERT_NE(std::string::npos, column);
    description.replace(column, 16, "\"valueColumn\": 0");

    const SampleRun played = WriteAndPlay(WriteDescription(description));
    EXPECT_EQ(0, played.exitCode) << played.err;
    EXPECT_NE(std::string::npos,
              played.out.find("TextTableParser: value column below 1, nothing read from \"English\""))
        << played.out;
    EXPECT_EQ(std::string::npos, played.out.find("\"German\"")) << "only the loaded language is read";
}

TEST_F(SampleWorldTest, ASpeedTableWithoutASpeedRefusesTheStartAndThePlayerGoesOn)
{
    std::string description = ReadWholeFile(VANTO_SAMPLE_WORLD_DESCRIPTION);
    const size_t speeds = description.find("\"speeds\": [");
    const size_t end = description.find("]", speeds);
    ASSERT_NE(std::string::npos, speeds);
    description.replace(speeds, end + 1 - speeds, "\"speeds\": [ { \"name\": \"pause\", \"factor\": 1.0 } ]");
    const SampleRun played = WriteAndPlay(WriteDescription(description));
    EXPECT_EQ(0, played.exitCode) << played.err;
    EXPECT_NE(std::string::npos,
              played.out.find("GameClock \"Session\": speeds: needs the pause (entry 0) and at least one speed, "
                              "has 1 entries"))
        << played.out;
    EXPECT_NE(std::string::npos,
              played.out.find("GameSession \"Session\": the start is refused (1 problem in the scene data)"));
    EXPECT_EQ(std::string::npos, played.out.find("started with scenario"));
    EXPECT_NE(std::string::npos, played.out.find("vanto: ran 5 frames"));
}
TEST_F(SampleWorldTest, AListOfReferencesNamingNoObjectIsRefusedByTheDataTool)
{
    std::string description = ReadWholeFile(VANTO_SAMPLE_WORLD_DESCRIPTION);
    const std::string named = "\"gameObject\": \"Sample Scenario\"";
    const size_t reference = description.find(named);
    ASSERT_NE(std::string::npos, reference);
    description.replace(reference, named.size(), "\"gameObject\": \"Nowhere\"");
    const SampleRun written = Run({VANTO_DATA_PROGRAM, "--assembly-dir", VANTO_GAME_ASSEMBLY_DIR,
                                   WriteDescription(description), m_Folder.GetPath() + "/bundle"});
    EXPECT_NE(0, written.exitCode);
    EXPECT_NE(std::string::npos,
              written.err.find("field \"scenarioPrefabs\" of script Game.GameSession names no game object \"Nowhere\""))
        << written.err;
}

TEST_F(SampleWorldTest, AScriptFieldNamingNoAudioClipIsRefusedByTheDataTool)
{
    std::string description = ReadWholeFile(VANTO_SAMPLE_WORLD_DESCRIPTION);
    const std::string named = "{\"audioClip\": \"Tick\"}";
    const size_t reference = description.find(named);
    ASSERT_NE(std::string::npos, reference);
    description.replace(reference, named.size(), "{\"audioClip\": \"Silence\"}");
    const SampleRun written = Run({VANTO_DATA_PROGRAM, "--assembly-dir", VANTO_GAME_ASSEMBLY_DIR,
                                   WriteDescription(description), m_Folder.GetPath() + "/bundle"});
    EXPECT_NE(0, written.exitCode);
    EXPECT_NE(std::string::npos, written.err.find("names no audio clip \"Silence\"")) << written.err;
}

TEST_F(SampleWorldTest, ASceneFlowNamingASceneTheBuildLacksIsRefusedByTheDataTool)
{
    for (const char* field : {"menuScene", "gameScene", "transitionScene"})
    {
        SCOPED_TRACE(field);
        SampleWorldEdit edit;
        edit.Fields("Scene Flow", "Game.SceneFlow")[field] = "Elsewhere";
        const SampleRun written = Run({VANTO_DATA_PROGRAM, "--assembly-dir", VANTO_GAME_ASSEMBLY_DIR,
                                       WriteDescription(edit.Text()), m_Folder.GetPath() + "/bundle"});
        EXPECT_NE(0, written.exitCode);
        EXPECT_NE(std::string::npos, written.err.find("Scene Flow: SceneFlow." + std::string(field) +
                                                      ": \"Elsewhere\" is no scene of the build"))
            << written.err;
    }
}
} // namespace sampleworldtests

namespace sampleworldtests
{
// The hash lines of a headless game of the sample: `days` days, one frame each, under a fixed step.
class SampleWorldPlayTest : public SampleWorldTest
{
protected:
    void SetUp() override
    {
        SampleWorldTest::SetUp();
        const SampleRun written = Run({VANTO_DATA_PROGRAM, "--assembly-dir", VANTO_GAME_ASSEMBLY_DIR,
                                       VANTO_SAMPLE_WORLD_DESCRIPTION, m_Folder.GetPath() + "/bundle"});
        ASSERT_EQ(0, written.exitCode) << written.err;
    }

    std::vector<std::string> PlayHashes(const char* seed, const char* workers, int days)
    {
        const std::string dayCount = std::to_string(days);
        const SampleRun played =
            Run({VANTO_PLAYER_PROGRAM, m_Folder.GetPath() + "/bundle", "--seed", seed, "--job-workers", workers,
                 "--step", "0.5", "--frames", std::to_string(days + 1000), "--", "--days", dayCount});
        EXPECT_EQ(0, played.exitCode) << played.err;
        EXPECT_NE(std::string::npos, played.out.find("HeadlessPlay: played " + dayCount + " days\n")) << played.out;
        std::vector<std::string> hashes;
        std::istringstream lines(played.out);
        for (std::string line; std::getline(lines, line);)
        {
            // Both lines of each day: the whole state's and the saved state's.
            if (line.rfind("day ", 0) == 0)
                hashes.push_back(line);
        }
        return hashes;
    }
};

TEST_F(SampleWorldPlayTest, TheSameSeedGivesTheSameHashDayByDayWithAnyWorkerCountAndAnotherSeedDiffers)
{
    const std::vector<std::string> first = PlayHashes("7", "1", 365);
    ASSERT_EQ(2u * 366u, first.size());
    EXPECT_EQ("day 0 hash ", first.front().substr(0, 11)) << "the game as it starts";
    EXPECT_EQ("day 0 saved hash ", first[1].substr(0, 17)) << "and what a save of it carries";
    EXPECT_EQ("day 365 saved hash ", first.back().substr(0, 19));
    EXPECT_EQ(first, PlayHashes("7", "1", 365)) << "a second run";
    EXPECT_EQ(first, PlayHashes("7", "4", 365)) << "four job workers";
    const std::vector<std::string> other = PlayHashes("8", "4", 365);
    ASSERT_EQ(2u * 366u, other.size());
    for (size_t line = 0; line < other.size(); ++line)
        EXPECT_NE(first[line], other[line]) << "seed 8 on day " << line / 2;
}
TEST_F(SampleWorldPlayTest, ANewGameBuildsTheRelationsAndTheScenariosBlocAndTheyTickWithTheClock)
{
    const SampleRun played = Run({VANTO_PLAYER_PROGRAM, m_Folder.GetPath() + "/bundle", "--seed", "7", "--step", "0.5",
                                  "--frames", "1100", "--", "--days", "60"});
    ASSERT_EQ(0, played.exitCode) << played.err;
    EXPECT_NE(std::string::npos, played.out.find("\": 28 relation pairs, 2 blocs\n")) << played.out;
    // Four item templates from two categories, one of them a child node.
    EXPECT_NE(std::string::npos, played.out.find("\": 4 item templates, 4 action entries\n")) << played.out;
    EXPECT_NE(std::string::npos, played.out.find("HeadlessPlay: played 60 days\n")) << played.out;
}
} // namespace sampleworldtests

namespace sampleworldtests
{
TEST_F(SampleWorldTest, AStageTableWithTwoStagesRefusesTheStart)
{
    SampleWorldEdit edit;
    edit.Fields("Stage Table", "Game.NationStageTable")["stages"].PopBack();
    const SampleRun played = WriteAndPlay(WriteDescription(edit.Text()));
    EXPECT_EQ(0, played.exitCode) << played.err;
    EXPECT_NE(std::string::npos,
              played.out.find("NationStageTable \"Stage Table\": stages: needs at least 3 stages, has 2\n"))
        << played.out;
    EXPECT_NE(std::string::npos,
              played.out.find("GameSession \"Session\": the start is refused (1 problem in the scene data)"));
}
} // namespace sampleworldtests

namespace sampleworldtests
{
TEST_F(SampleWorldTest, AnEventManagerWithoutItsScenarioDriverRefusesTheStart)
{
    SampleWorldEdit edit;
    edit.Fields("Events", "Game.ScenarioEventManager").RemoveMember("scenarioDriver");
    const SampleRun played = WriteAndPlay(WriteDescription(edit.Text()));
    EXPECT_EQ(0, played.exitCode) << played.err;
    EXPECT_NE(std::string::npos, played.out.find(Game::Keys::kEventNoDriverProblem)) << played.out;
    EXPECT_NE(std::string::npos,
              played.out.find("GameSession \"Session\": the start is refused (1 problem in the scene data)"));
}

// The world the session starts from is checked where it enters: each damaged variant of the sample is
// refused with the message that names the scenario (or the scene object), the record and the field,
// before a game is played on it.
TEST_F(SampleWorldTest, EachDamagedVariantOfTheWorldIsRefusedWithItsMessage)
{
    struct Damage
    {
        const char* message;
        const char* refusal;
        void (*apply)(SampleWorldEdit&);
    };
    const char* const startRefused = "GameSession \"Session\": the start is refused";
    const char* const worldRefused = "GameSession \"Session\": the world data of scenario \"sample\" is refused";
    const Damage damages[] = {
        {"scenario \"sample\": nation \"corvin\": moduleEntries: the list is empty", startRefused,
         [](SampleWorldEdit& edit) { edit.Nation("corvin")["moduleEntries"].Clear(); }},
        {"scenario \"sample\": nation \"aster\": capitalKey \"p03\" is not one of its homeProvinceKeys", startRefused,
         [](SampleWorldEdit& edit) { edit.Nation("aster")["capitalKey"] = "p03"; }},
        {"GameClock \"Session\": groupPrefabs: has no group 3, which \"Nation\" joins", startRefused,
         [](SampleWorldEdit& edit) {
             SampleWorldEdit::EraseReference(edit.Fields("Session", "Game.GameClock")["groupPrefabs"], "Nation Group");
         }},
        {"scenario \"sample\": province view \"p12\": gridColumn -1, gridRow 1: has no place on the map grid",
         worldRefused, [](SampleWorldEdit& edit) { edit.Fields("View p12", "Game.ProvinceView")["gridColumn"] = -1; }},
        {"scenario \"sample\": province view \"p02\": neighbours: \"p01\" does not list \"p02\" among its neighbours",
         worldRefused,
         [](SampleWorldEdit& edit)
         { SampleWorldEdit::EraseReference(edit.Fields("View p01", "Game.ProvinceView")["neighbours"], "View p02"); }},
        {"ResolutionManager \"Council\": Definitions: entry 0 (\"resolution.trade\"): Scoring.proposalAttitude: has "
         "no entry for category 2",
         startRefused,
         [](SampleWorldEdit& edit)
         {
             edit.CouncilList(0, "Scoring", "proposalAttitude")
                 .Erase(edit.CouncilList(0, "Scoring", "proposalAttitude").Begin() + 2);
         }},
        {"ResolutionManager \"Council\": Definitions: entry 0 (\"resolution.trade\"): Chances.proposalChances: entry "
         "1: category 0 is given twice",
         startRefused,
         [](SampleWorldEdit& edit) { edit.CouncilList(0, "Chances", "proposalChances")[1]["category"] = 0; }},
        {"ResolutionManager \"Council\": Definitions: entry 1 (\"resolution.embargo\"): Scoring.affinityForCategory1: "
         "entry 3: category 4 is outside 0..3",
         startRefused,
         [](SampleWorldEdit& edit) { edit.CouncilList(1, "Scoring", "affinityForCategory1")[3]["category"] = 4; }},
        {"ResolutionManager \"Council\": Definitions: entry 1 (\"resolution.embargo\"): Chances.repealChances: entry "
         "0: "
         "category -1 is below 0",
         startRefused,
         [](SampleWorldEdit& edit) { edit.CouncilList(1, "Chances", "repealChances")[0]["category"] = -1; }},
        {"ResolutionManager \"Council\": Definitions: entry 1 (\"resolution.trade\"): Key: is used by an earlier "
         "definition",
         startRefused, [](SampleWorldEdit& edit) { edit.Council(1)["Key"] = "resolution.trade"; }},
        {"ResolutionManager \"Council\": Definitions: entry 0 (\"resolution.trade\"): TargetFilters: entry 1: kind 3 "
         "is not a filter kind",
         startRefused, [](SampleWorldEdit& edit) { edit.Council(0)["TargetFilters"][1]["FilterKind"] = 3; }},
        {"ResolutionManager \"Council\": Definitions: entry 1 (\"resolution.embargo\"): Effects: entry 0: kind 9 is "
         "not an effect kind of this game",
         startRefused, [](SampleWorldEdit& edit) { edit.Council(1)["Effects"][0]["EffectKind"] = 9; }},
    };
    for (const Damage& damage : damages)
    {
        SCOPED_TRACE(damage.message);
        SampleWorldEdit edit;
        damage.apply(edit);
        // Past the title: the world is checked with the map's views when the game scene asks for a new game.
        const SampleRun played = WriteAndPlay(WriteDescription(edit.Text()), {"--days", "1"});
        EXPECT_EQ(0, played.exitCode) << played.err;
        EXPECT_NE(std::string::npos, played.out.find(std::string(damage.message) + "\n")) << played.out;
        EXPECT_NE(std::string::npos, played.out.find(damage.refusal)) << played.out;
        EXPECT_EQ(std::string::npos, played.out.find("a new game of scenario")) << "no game is prepared on it";
    }
}
} // namespace sampleworldtests

namespace sampleworldtests
{
// The texts of a tab-separated table after its header row, by key.
std::map<std::string, std::string> SampleWorldTableTexts(const char* language)
{
    const std::filesystem::path table =
        std::filesystem::path(VANTO_SAMPLE_WORLD_DESCRIPTION).parent_path() / "Text" / (std::string(language) + ".tsv");
    std::istringstream lines(ReadWholeFile(table.string()));
    std::map<std::string, std::string> texts;
    std::string line;
    std::getline(lines, line);
    while (std::getline(lines, line))
    {
        const size_t tab = line.find('\t');
        texts[line.substr(0, tab)] = tab == std::string::npos ? std::string() : line.substr(tab + 1);
    }
    return texts;
}

// The keys of a tab-separated table after its header row.
std::set<std::string> SampleWorldTableKeys(const char* language)
{
    std::set<std::string> keys;
    for (const auto& [key, text] : SampleWorldTableTexts(language))
        keys.insert(key);
    return keys;
}

// The values of every field whose name says it holds a text key, however deep in the description.
void SampleWorldTextKeys(const rapidjson::Value& value, std::set<std::string>& keys)
{
    static const char* const kTextKeyEndings[] = {"ameKey",      "itleKey",       "extKey",    "bodyKey",
                                                  "hintKey",     "optionKey",     "NoticeKey", "PopupKey",
                                                  "QuestionKey", "escriptionKey", "ButtonKey"};
    if (value.IsArray())
        for (const rapidjson::Value& element : value.GetArray())
            SampleWorldTextKeys(element, keys);
    if (!value.IsObject())
        return;
    for (const auto& member : value.GetObject())
    {
        const std::string name = member.name.GetString();
        const bool textKey = std::any_of(std::begin(kTextKeyEndings), std::end(kTextKeyEndings),
                                         [&name](const std::string& ending)
                                         { return name.size() > ending.size() && name.ends_with(ending); });
        if (textKey && member.value.IsString() && member.value.GetStringLength() > 0)
            keys.insert(member.value.GetString());
        SampleWorldTextKeys(member.value, keys);
    }
}

TEST(SampleWorldText, EveryTextKeyTheDescriptionNamesHasItsTextInEnglishAndGerman)
{
    rapidjson::Document description;
    description.Parse(ReadWholeFile(VANTO_SAMPLE_WORLD_DESCRIPTION).c_str());
    ASSERT_FALSE(description.HasParseError());
    std::set<std::string> named;
    SampleWorldTextKeys(description, named);
    ASSERT_GT(named.size(), 100u) << "the provinces, nations, events and managers name their texts";
    const std::set<std::string> english = SampleWorldTableKeys("English");
    const std::set<std::string> german = SampleWorldTableKeys("German");
    EXPECT_EQ(english, german) << "both languages have the same keys";
    for (const std::string& key : named)
        EXPECT_TRUE(english.count(key) != 0) << key;
}
// The default keys the code falls back on where the scene leaves a key unset: the war-choice panel's
// two texts and the council's screen and vote-score reason keys read in either language.
TEST(SampleWorldText, TheDefaultWarChoiceAndVoteReasonKeysHaveTheirTextsInEnglishAndGerman)
{
    std::vector<std::string> defaults = {Game::Keys::kBlocWarChoiceTextKey, Game::Keys::kBlocWarChoiceDetailKey};
    defaults.insert(defaults.end(), std::begin(Game::Keys::kCouncilTextKeys), std::end(Game::Keys::kCouncilTextKeys));
    for (const char* language : {"English", "German"})
    {
        const std::set<std::string> keys = SampleWorldTableKeys(language);
        for (const std::string& key : defaults)
            EXPECT_TRUE(keys.count(key) != 0) << language << ": " << key;
    }
}

// A secession chain's offer asks the player a question: it needs a title and a caption on each of its two
// answers, and its text is shown as written (no name is filled into it), so it holds no placeholder.
TEST(SampleWorldText, EverySecessionOfferHasATitleTwoCaptionedAnswersAndAPlainText)
{
    rapidjson::Document description;
    description.Parse(ReadWholeFile(VANTO_SAMPLE_WORLD_DESCRIPTION).c_str());
    ASSERT_FALSE(description.HasParseError());
    std::vector<const rapidjson::Value*> chains;
    std::vector<const rapidjson::Value*> open = {&description};
    while (!open.empty())
    {
        const rapidjson::Value* value = open.back();
        open.pop_back();
        if (value->IsArray())
            for (const rapidjson::Value& element : value->GetArray())
                open.push_back(&element);
        if (!value->IsObject())
            continue;
        if (value->HasMember("script") && (*value)["script"] == "Game.SecessionChain" && value->HasMember("fields"))
            chains.push_back(&(*value)["fields"]);
        for (const auto& member : value->GetObject())
            open.push_back(&member.value);
    }
    ASSERT_FALSE(chains.empty()) << "the sample has a secession chain";
    const auto text = [](const rapidjson::Value& fields, const char* name)
    { return fields.HasMember(name) && fields[name].IsString() ? std::string(fields[name].GetString()) : ""; };
    for (const rapidjson::Value* fields : chains)
    {
        const std::string chain = text(*fields, "key");
        EXPECT_NE("", text(*fields, "offerTitleKey")) << chain;
        for (const char* answer : {"offerTemplate1", "offerTemplate2"})
            EXPECT_TRUE(fields->HasMember(answer) && text((*fields)[answer], "optionKey") != "")
                << chain << " " << answer;
        std::string offerKey = text(*fields, "offerDescriptionKey");
        if (offerKey.empty())
            offerKey = Game::Keys::kSecessionOfferDescriptionKey;
        for (const char* language : {"English", "German"})
        {
            const std::string offer = SampleWorldTableTexts(language)[offerKey];
            EXPECT_NE("", offer) << chain << " " << language;
            EXPECT_EQ(std::string::npos, offer.find('{')) << chain << " " << language << ": " << offer;
        }
    }
}
} // namespace sampleworldtests

namespace sampleworldtests
{
// An achievement is reported by its title and known to the platform by its id: each of the manager's
// single achievements, which any played game can earn, has both.
TEST(SampleWorldData, EverySingleAchievementHasATitleAndAnId)
{
    SampleWorldEdit description;
    const rapidjson::Value& fields = description.Fields("Achievements", "Game.AchievementManager");
    for (const char* slot :
         {"warOutcomeCrushed", "warOutcomeReinforced", "conquest", "levelChanged", "levelRaised", "resolutionPassed",
          "secessionSuppressed", "warAction", "rankingReward", "contestWon", "secondaryAction", "counterSucceeded"})
    {
        ASSERT_TRUE(fields.HasMember(slot)) << slot;
        for (const char* text : {"title", "id"})
            EXPECT_TRUE(fields[slot].HasMember(text) && fields[slot][text].IsString() &&
                        fields[slot][text].GetStringLength() > 0)
                << slot << " " << text;
    }
}

// The construction window names a building's effects by their kinds' records: an effect whose kind has
// none is shown as an unknown effect.
TEST(SampleWorldData, EveryBuildingsEffectKindHasItsNamedRecord)
{
    SampleWorldEdit description;
    const rapidjson::Value& fields = description.Fields("Definitions", "Game.DefinitionDatabase");
    std::set<int> named;
    ASSERT_TRUE(fields.HasMember("buildingEffectKinds"));
    for (const rapidjson::Value& kind : fields["buildingEffectKinds"].GetArray())
        if (kind.HasMember("nameKey") && kind["nameKey"].IsString() && kind["nameKey"].GetStringLength() > 0)
            named.insert(kind["kind"].GetInt());
    int effects = 0;
    for (const rapidjson::Value& building : fields["buildings"].GetArray())
    {
        if (!building.HasMember("effects"))
            continue;
        for (const rapidjson::Value& effect : building["effects"].GetArray())
        {
            ++effects;
            EXPECT_EQ(1u, named.count(effect["kind"].GetInt())) << building["key"].GetString();
        }
    }
    EXPECT_GT(effects, 0) << "the sample's buildings have effects";
}

// A key that no field of a nested record has (a misspelt filter setting, say) would be dropped and the
// setting left at its default: the description is refused, naming the path to the key.
TEST_F(SampleWorldTest, AnUnknownKeyInACouncilRecordIsRefusedNamingItsPath)
{
    struct Case
    {
        const char* list;
        const char* key;
        const char* message;
    };
    const Case cases[] = {
        {"TargetFilters", "Treshold",
         "unknown field \"Definitions[0].TargetFilters[1].Treshold\" of script Game.ResolutionManager"},
        {"Effects", "Kind", "unknown field \"Definitions[0].Effects[0].Kind\" of script Game.ResolutionManager"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.message);
        SampleWorldEdit edit;
        rapidjson::Value& list = edit.Council(0)[c.list];
        list[list.Size() - 1].AddMember(rapidjson::StringRef(c.key), 2, edit.Allocator());
        const SampleRun written = Run({VANTO_DATA_PROGRAM, "--assembly-dir", VANTO_GAME_ASSEMBLY_DIR,
                                       WriteDescription(edit.Text()), m_Folder.GetPath() + "/bundle"});
        EXPECT_NE(0, written.exitCode);
        EXPECT_NE(std::string::npos, written.err.find(c.message)) << written.err;
    }
}
} // namespace sampleworldtests
