// The content pack as a bundle file: written by the data tool's writer into the content folder, loaded by
// the start-up routine while the sample starts, applied (its song joins the game's playlist), its
// programs drawing tasks and a save with a task under way saving the same bytes once loaded; a damaged
// bundle reported and the game played without it. The data folder is a temporary one, as the player's
// is the bundle's it is given; and the player itself finds the pack beside the bundle it runs.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "Game/Data/ContentPacks/SampleContentPack.h"
#include "Game/Data/DescribedGameTestSupport.h"
#include "Game/Data/FloatSettings.h"
#include "Game/Data/Keys.h"
#include "Game/Model/Session/DebugOptions.h"
#include "Game/Model/Session/GameSessionTestSupport.h"
#include "Game/Rules/Content/ContentPack.h"
#include "Game/Rules/Programs/NationalProgram.h"
#include "Game/Rules/Programs/ProgramObjectiveManager.h"
#include "Game/Rules/Programs/ProgramRegistry.h"
#include "Packages/AudioPackage/SoundMaster.h"
#include "Packages/AudioPackage/SoundRecords.h"
#include "Runtime/AssetBundles/AssetBundleLoadFromAsyncOperation.h"
#include "Runtime/Files/ApplicationFolders.h"
#include "Runtime/Loading/PreloadManager.h"
#include "Runtime/Loading/SceneManager.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Object.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Testing/LogCapture.h"
#include "Testing/ProgramRun.h"
#include "Testing/ScopedEnvironment.h"
#include "Testing/TemporaryFolder.h"
#include "Tools/DataTool/BundleWriter.h"

namespace contentbundlegametests
{
constexpr int32_t kPrograms = 2;
constexpr int32_t kTasks = 3;
// The bundle's file and its main object are read on threads of their own: frames pass, each after the
// player loop's preloading step, a millisecond apart, until the load ends or this time is up.
constexpr auto kLoadTime = std::chrono::seconds(60);

class ContentBundleGameTest : public describedgametestsupport::DescribedGameTest
{
protected:
    void SetUp() override
    {
        describedgametestsupport::DescribedGameTest::SetUp();
        // The cases of one test share the folder: each starts with an empty content folder.
        if (m_Folder.GetPath().empty())
        {
            ASSERT_TRUE(m_Folder.Create("contentbundle"));
        }
        SetDataFolderPath(EngineString((m_Folder.GetPath() + "/Data").c_str()));
    }

    void TearDown() override
    {
        describedgametestsupport::DescribedGameTest::TearDown();
        // The options and the pack outlive their scene as they outlive a scene load.
        if (Game::DebugOptions* options = Game::DebugOptions::GetInstance())
            VantoEngine::Object::DestroyImmediate(options->get_gameObject());
        if (Game::ContentPack* pack = Game::ContentPack::GetInstance())
            VantoEngine::Object::DestroyImmediate(pack->get_gameObject());
        Game::DebugOptions::SetMask(0);
        UnloadAllAssetBundles();
        std::error_code ignored;
        std::filesystem::remove_all(Game::DebugOptions::ContentFolder(), ignored);
        SetDataFolderPath(EngineString());
    }

    static std::string BundlePath()
    {
        return Game::DebugOptions::ContentFolder() + "/" + Game::Keys::kContentBundleFileName;
    }

    // The pack written by the data tool's writer as the content bundle. Empty, or what failed.
    static std::string WriteBundle(const std::string& mainObject = Game::Keys::kContentMainObjectName)
    {
        BundleWriter writer;
        std::string error;
        if (!writer.ParseDescription(samplecontentpack::ContentBundleDescription(Game::Keys::kContentBundleFileName,
                                                                                 kPrograms, kTasks, mainObject),
                                     error) ||
            !writer.WriteAssetBundles(Game::DebugOptions::ContentFolder(), error))
            return error;
        return "";
    }

    // The sample with the content object started, and frames played until the bundle's load ended.
    std::string StartAndLoad()
    {
        std::string error;
        const std::string description =
            samplecontentpack::WithContentFolder(describedgametestsupport::SampleDescription(), error);
        if (!error.empty())
            return error;
        error = StartGame(description, describedgametestsupport::SampleFolder(), 7);
        if (!error.empty())
            return error;
        const auto end = std::chrono::steady_clock::now() + kLoadTime;
        while (Game::DebugOptions::IsLoading() && std::chrono::steady_clock::now() < end)
        {
            GetPreloadManager().UpdatePreloading();
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return Game::DebugOptions::IsLoading() ? "the bundle's load did not end" : "";
    }

    static int32_t Assigned()
    {
        const Game::ProgramObjectiveManager* tasks = Game::ProgramObjectiveManager::GetCurrent();
        scriptrt::List<Game::NationalProgram*>* programs = Game::ContentPack::GetInstance()->GetPrograms();
        int32_t count = 0;
        for (int32_t i = 0; i < programs->Count(); ++i)
            count += tasks != nullptr && tasks->GetOffer((*programs)[i]) != nullptr ? 1 : 0;
        return count;
    }

    // The songs of the sound settings' game playlist.
    static int32_t GameSongs()
    {
        const Game::FloatSettings* sounds = Game::FloatSettings::GetInstance();
        const AudioPackage::SoundMaster* master = AudioPackage::SoundMaster::GetCurrent();
        const AudioPackage::Playlist* playlist =
            sounds != nullptr && master != nullptr ? master->FindPlaylist(sounds->secondPlaylist) : nullptr;
        return playlist != nullptr && playlist->songs != nullptr ? playlist->songs->Count() : -1;
    }

    static bool ReportsTheBundle(const LogCapture& log)
    {
        for (const LogCapture::Message& message : log.Messages())
            if (message.text.find(BundlePath()) != std::string::npos)
                return true;
        return false;
    }

    TemporaryFolder m_Folder;
};

TEST_F(ContentBundleGameTest, ABundleInTheContentFolderIsAppliedAtStartUpAndADamagedOneIsReportedAndLeftOut)
{
    int32_t songsWithPack = 0;
    {
        SCOPED_TRACE("a whole bundle");
        ASSERT_EQ("", WriteBundle());
        LogCapture log;
        ASSERT_EQ("", StartAndLoad());
        EXPECT_FALSE(ReportsTheBundle(log));
        EXPECT_TRUE(Game::DebugOptions::HasFlag(Game::DebugOptions::kContentApplied));
        Game::ContentPack* pack = Game::ContentPack::GetInstance();
        ASSERT_NE(nullptr, pack);
        ASSERT_EQ(kPrograms, pack->GetPrograms()->Count());
        // Applied while the title shows, the pack lives on in the game's scene.
        const auto& survivors = GetRuntimeSceneManager().GetDontDestroyOnLoadObjects();
        EXPECT_NE(survivors.end(),
                  std::find(survivors.begin(), survivors.end(), pack->get_gameObject()->GetInstanceID()));
        songsWithPack = GameSongs();
        ASSERT_GT(songsWithPack, 0);
        Game::ProgramRegistry* registry = Game::ProgramRegistry::GetCurrent();
        ASSERT_NE(nullptr, registry);
        for (int32_t p = 0; p < kPrograms; ++p)
            ASSERT_TRUE(registry->StartProgram(scriptrt::StringNew(samplecontentpack::ProgramKey(p).c_str())));
        PlayDays(1);
        EXPECT_EQ(kPrograms, Assigned());
        const std::vector<uint8_t> saved = gamesessiontests::SessionTestSave(*m_Session);
        gamesessiontests::SessionTestExpectReloadSavesTheSameBytes(*m_Session, saved);
        EXPECT_EQ(kPrograms, Assigned());
        TearDown();
        SetUp();
    }

    ASSERT_EQ("", WriteBundle());
    std::vector<char> whole;
    {
        std::ifstream in(BundlePath(), std::ios::binary);
        whole.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_GT(whole.size(), 64u);
    struct Damage
    {
        const char* name;
        std::vector<char> bytes; // the file's; with `mainObject` the bundle written so instead
        const char* mainObject;
        bool present; // false: no file in the folder, the state of a player without a pack (quiet)
    };
    std::vector<char> garbage(whole.size());
    for (size_t i = 0; i < garbage.size(); ++i)
        garbage[i] = static_cast<char>((i * 131 + 7) % 251);
    const std::vector<Damage> damages = {
        {"an empty file", {}, nullptr, true},
        {"cut short", std::vector<char>(whole.begin(), whole.begin() + static_cast<long>(whole.size() / 2)), nullptr,
         true},
        {"no bundle at all", garbage, nullptr, true},
        {"no manifest under the main object's name", {}, "Manifest", true},
        {"an empty content folder", {}, nullptr, false},
    };
    for (const Damage& damage : damages)
    {
        SCOPED_TRACE(damage.name);
        std::filesystem::create_directories(Game::DebugOptions::ContentFolder());
        if (damage.mainObject != nullptr)
            ASSERT_EQ("", WriteBundle(damage.mainObject));
        else if (damage.present)
            std::ofstream(BundlePath(), std::ios::binary | std::ios::trunc)
                .write(damage.bytes.data(), static_cast<std::streamsize>(damage.bytes.size()));
        LogCapture log;
        ASSERT_EQ("", StartAndLoad());
        EXPECT_EQ(damage.present, ReportsTheBundle(log));
        EXPECT_FALSE(Game::DebugOptions::HasFlag(Game::DebugOptions::kContentApplied));
        EXPECT_EQ(nullptr, Game::ContentPack::GetInstance());
        EXPECT_EQ(songsWithPack - 1, GameSongs());
        const uint64_t before = Hash();
        PlayDays(2);
        EXPECT_NE(before, Hash());
        TearDown();
        SetUp();
    }
}
} // namespace contentbundlegametests

namespace contentbundlegametests
{
TEST(ContentBundleDescriptionTest, ABundleOutsideItsFolderOrWithoutItsMainObjectIsRefused)
{
    struct Case
    {
        const char* description;
        const char* reason;
    };
    const Case cases[] = {
        {R"({"assetBundles": {}})", "\"assetBundles\" must be an array"},
        {R"({"assetBundles": [{"file": "../content.bundle", "mainObject": "A", "gameObjects": [{"name": "A"}]}]})",
         "must be a relative path inside the bundle folder"},
        {R"({"assetBundles": [{"file": "/tmp/content.bundle", "mainObject": "A", "gameObjects": [{"name": "A"}]}]})",
         "must be a relative path inside the bundle folder"},
        {R"({"assetBundles": [{"file": "content.bundle", "mainObject": "A",
             "gameObjects": [{"name": "B", "children": [{"name": "A"}]}]}]})",
         "has no root object \"A\""},
    };
    for (const Case& c : cases)
    {
        BundleWriter writer;
        std::string error;
        EXPECT_FALSE(writer.ParseDescription(c.description, error)) << c.description;
        EXPECT_NE(std::string::npos, error.find(c.reason)) << error;
    }
}
} // namespace contentbundlegametests

namespace contentbundlegametests
{
// The player started on a bundle folder of the data tool's, its executable elsewhere, looks for the
// content in that bundle's data folder: the pack found there changes the days played (its event chains
// roll), and a bundle whose manifest sits under another name is reported by its file's path.
TEST(ContentBundlePlayerTest, ThePlayerReadsTheContentFolderOfTheBundleItIsGiven)
{
    TemporaryFolder folder;
    ASSERT_TRUE(folder.Create("contentbundleplayer"));
    ScopedEnvironment config("XDG_CONFIG_HOME");
    config.Set(folder.GetPath().c_str());
    ScopedEnvironment saves("VANTO_SAVE_FOLDER");
    saves.Set((folder.GetPath() + "/saves").c_str());
    std::string error;
    std::string description =
        samplecontentpack::WithContentFolder(ReadWholeFile(VANTO_SAMPLE_WORLD_DESCRIPTION), error);
    ASSERT_EQ("", error);
    const std::string content = std::string("Data/") + Game::Keys::kContentFolderName;
    const std::string file = content + "/" + Game::Keys::kContentBundleFileName;
    const std::string misnamed = std::string("Data/Misnamed/") + Game::Keys::kContentBundleFileName;
    description.insert(description.find('{') + 1,
                       "\"assetBundles\": [" + samplecontentpack::ContentBundleEntry(file, 1, 1) + ", " +
                           samplecontentpack::ContentBundleEntry(misnamed, 1, 1, "Manifest") + "],\n");
    const std::filesystem::path sample = std::filesystem::path(VANTO_SAMPLE_WORLD_DESCRIPTION).parent_path();
    std::filesystem::copy(sample / "Text", std::filesystem::path(folder.GetPath()) / "Text",
                          std::filesystem::copy_options::recursive);
    const std::string path = folder.GetPath() + "/content.json";
    std::ofstream(path) << description;
    const std::string bundle = folder.GetPath() + "/bundle";
    const ProgramRun written =
        RunProgram({VANTO_DATA_PROGRAM, "--assembly-dir", VANTO_GAME_ASSEMBLY_DIR, path, bundle}, folder.GetPath());
    ASSERT_EQ(0, written.exitCode) << written.err;
    ASSERT_TRUE(std::filesystem::is_regular_file(bundle + "/" + file));

    const auto play = [&]
    {
        return RunProgram({VANTO_PLAYER_PROGRAM, bundle, "--seed", "7", "--step", "0.5", "--frames", "1100", "--",
                           "--days", "10", "--hash-every", "10"},
                          folder.GetPath());
    };
    const auto dayTen = [](const ProgramRun& run)
    {
        const size_t at = run.out.find("day 10 hash ");
        return at == std::string::npos ? std::string() : run.out.substr(at, run.out.find('\n', at) - at);
    };
    const ProgramRun withPack = play();
    ASSERT_EQ(0, withPack.exitCode) << withPack.err;
    EXPECT_EQ(std::string::npos, (withPack.out + withPack.err).find("DebugOptions:")) << withPack.out << withPack.err;

    std::filesystem::remove_all(bundle + "/" + content);
    std::filesystem::rename(bundle + "/Data/Misnamed", bundle + "/" + content);
    const ProgramRun withoutPack = play();
    ASSERT_EQ(0, withoutPack.exitCode) << withoutPack.err;
    const std::string report = "the content bundle \"" + bundle + "/" + file + "\" holds no game object";
    EXPECT_NE(std::string::npos, (withoutPack.out + withoutPack.err).find(report))
        << withoutPack.out << withoutPack.err;
    ASSERT_NE("", dayTen(withPack)) << withPack.out;
    ASSERT_NE("", dayTen(withoutPack)) << withoutPack.out;
    EXPECT_NE(dayTen(withPack), dayTen(withoutPack));
}
} // namespace contentbundlegametests
