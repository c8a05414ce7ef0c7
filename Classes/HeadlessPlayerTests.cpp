#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include <cstdlib>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "Runtime/Platform/ApplicationInfo.h"
#include "Runtime/Settings/PlayerSettingsSplashScreen.h"
#include "Shims/OS/Bundle.h"
#include "Testing/PlayerScreenshot.h"
#include "Testing/ProgramRun.h"
#include "Testing/TemporaryFolder.h"
#include "Tools/Serialize/ListenerWriter.h"

// The player and the data tool as a user runs them: the tool writes a bundle folder (damaged on
// request), the player starts on it, and its console output and exit code are checked.
namespace
{
using RunResult = ProgramRun;

// The output without the devices' start-up reports: the OpenGL ES device's (driver, extensions, context
// handle), which differs between machines and runs, and the audio kit's note that a run without a window
// mixes to the null output.
std::string WithoutDeviceReport(const std::string& output)
{
    std::string result = output;
    const size_t audio = result.find("Audio: no audio device is open");
    if (audio != std::string::npos)
    {
        const std::string tail = "(Filename:  Line: 0)\n\n";
        const size_t tailAt = result.find(tail, audio);
        const size_t lineEnd = result.find('\n', audio);
        const size_t end = tailAt != std::string::npos && tailAt - lineEnd <= 4 ? tailAt + tail.size() : lineEnd + 1;
        result.erase(audio, end - audio);
    }
    const size_t begin = result.find("Renderer: ");
    const size_t created = result.find("OPENGL LOG: Creating", begin == std::string::npos ? 0 : begin);
    if (begin == std::string::npos || created == std::string::npos)
        return result;
    const size_t end = result.find('\n', created);
    result.erase(begin, end == std::string::npos ? std::string::npos : end + 1 - begin);
    return result;
}

class HeadlessPlayerTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_Folder.Create("headlessplayer")); }

    RunResult Run(const std::vector<std::string>& arguments) { return RunProgram(arguments, m_Folder.GetPath()); }

    std::string Bundle() const { return m_Folder.GetPath() + "/bundle"; }

    std::string WriteDescription(const std::string& json)
    {
        const std::string path = m_Folder.GetPath() + "/description.json";
        std::ofstream(path, std::ios::trunc) << json;
        return path;
    }

    RunResult WriteBundle(std::vector<std::string> options, bool showSplashScreen = false)
    {
        const std::string description = WriteDescription(std::string(R"({
          "showSplashScreen": )") + (showSplashScreen ? "true" : "false") +
                                                         R"(,
          "bundleIdentifier": "org.vanto.\"quoted\"",
          "bundleVersion": "2.3",
          "scene": "Assets/Scenes/Test.vanto",
          "tags": ["Enemy"],
          "gameObjects": [
            { "name": "World", "children": [ { "name": "Ground", "scale": [10, 1, 10] } ] },
            { "name": "Camera", "position": [0, 1, -10] },
            { "name": "Light" }
          ]
        })");
        options.insert(options.begin(), VANTO_DATA_PROGRAM);
        options.push_back(description);
        options.push_back(Bundle());
        return Run(options);
    }

    RunResult Play(const char* frames) { return Run({VANTO_PLAYER_PROGRAM, Bundle(), "--frames", frames}); }

    TemporaryFolder m_Folder;
};

const char* const kVersionLine = "Initialize engine version: 5.6.1f1 (";

TEST_F(HeadlessPlayerTest, ToolsFolderStartsAndRunsTheFramesAskedFor)
{
    const RunResult written = WriteBundle({});
    ASSERT_EQ(0, written.exitCode) << written.err;
    for (const char* file : {"globalgamemanagers", "globalgamemanagers.assets", "level0", "sharedassets0.assets"})
        EXPECT_FALSE(ReadWholeFile(Bundle() + "/Data/" + file).empty()) << file;
    EXPECT_NE(std::string::npos, ReadWholeFile(Bundle() + "/Info.json").find(R"("org.vanto.\"quoted\"")"));

    const RunResult played = Play("12");
    EXPECT_EQ(0, played.exitCode) << played.err;
    // Launched and activated before the engine prints its version, a blank and the build's 12-digit
    // lower-case hexadecimal revision; terminated after the frames.
    EXPECT_TRUE(
        std::regex_search(WithoutDeviceReport(played.out),
                          std::regex("^\n-> applicationDidFinishLaunching\\(\\)\n-> applicationDidBecomeActive\\(\\)\n"
                                     "Initialize engine version: 5\\.6\\.1f1 \\([0-9a-f]{12}\\)\n")))
        << played.out;
    EXPECT_NE(std::string::npos, played.out.find("counted 12\n-> applicationWillTerminate()\n")) << played.out;
    EXPECT_NE(std::string::npos, played.out.find("vanto: loaded Assets/Scenes/Test.vanto with 3 root game objects\n"))
        << played.out;
    EXPECT_NE(std::string::npos, played.out.find("vanto: ran 12 frames; the time manager counted 12\n")) << played.out;
    EXPECT_EQ("", played.err);
}

// The property list is written under the keys the application identity and the splash screen read, so a
// built game reports the description's identifier and version and keeps its landscape orientations.
TEST_F(HeadlessPlayerTest, TheWrittenPropertyListGivesTheApplicationItsIdentityAndOrientations)
{
    ASSERT_EQ(0, WriteBundle({}).exitCode);
    osshim::SetMainBundlePath(Bundle());
    ClearApplicationInfo();
    EXPECT_EQ("org.vanto.\"quoted\"", std::string(GetBundleIdentifier().c_str()));
    EXPECT_EQ("2.3", std::string(GetBundleVersion().c_str()));
    EXPECT_EQ(
        std::vector<std::string>({"UIInterfaceOrientationLandscapeLeft", "UIInterfaceOrientationLandscapeRight"}),
        osshim::GetMainBundleInfoStringArray("UISupportedInterfaceOrientations").value_or(std::vector<std::string>()));
    ClearApplicationInfo();
    osshim::SetMainBundlePath("");
}

// The tool writes the built-in resources, and the player loads its error shader from them at start-up,
// whether the bundle is named by an absolute path or one relative to the working directory (which the
// player leaves for the data folder). The relative path is taken from the folder the player runs in.
TEST_F(HeadlessPlayerTest, TheBuiltinResourcesAreFoundWhateverTheBundlePath)
{
    ASSERT_EQ(0, WriteBundle({}).exitCode);
    EXPECT_FALSE(ReadWholeFile(Bundle() + "/Data/vanto default resources").empty());
    const std::string runFolder = m_Folder.GetPath() + "/run";
    ASSERT_TRUE(std::filesystem::create_directory(runFolder));
    const std::string relative = std::filesystem::relative(Bundle(), runFolder).string();
    ASSERT_EQ("../bundle", relative);
    for (const std::string& bundle : {Bundle(), relative})
    {
        const RunResult played = RunProgram({VANTO_PLAYER_PROGRAM, bundle, "--frames", "2"}, runFolder);
        EXPECT_EQ(0, played.exitCode) << bundle << "\n" << played.err;
        EXPECT_EQ(std::string::npos, played.out.find("could not be loaded from the resource file")) << bundle << "\n"
                                                                                                    << played.out;
    }
}

TEST_F(HeadlessPlayerTest, TheFirstSceneActivatesOnlyOnceTheSplashLogoIsOver)
{
    ASSERT_EQ(0, WriteBundle({}, true).exitCode);
    // A quarter second a frame: the engine logo shows for 2 s (8 frames), then the scene activates while
    // the fade holds, once the loading thread has read it. The paced frames run until it has, however long
    // a loaded machine makes that take.
    const std::string loadedLine = "vanto: loaded Assets/Scenes/Test.vanto with 3 root game objects\n";
    const RunResult played =
        RunProgramUntilOutput({VANTO_PLAYER_PROGRAM, Bundle(), "--frames", "0", "--step", "0.25", "--paced"},
                              m_Folder.GetPath(), loadedLine, 300);
    EXPECT_EQ(0, played.exitCode) << played.err;
    const size_t firstFrame = played.out.find("vanto: first frame done");
    const size_t loaded = played.out.find(loadedLine);
    ASSERT_NE(std::string::npos, loaded) << played.out;
    EXPECT_LT(firstFrame, loaded) << "the scene was active in the first frame, before the logo was over";
    EXPECT_EQ(std::string::npos, (played.out + played.err).find("VantoSplash-cube.png could not be loaded"))
        << "the engine logo comes from the built-in resource file";
    std::smatch ran;
    ASSERT_TRUE(std::regex_search(played.out, ran, std::regex("vanto: ran ([0-9]+) frames"))) << played.out;
    EXPECT_GT(std::stol(ran[1].str()), 8) << "the scene activated before the logo's 8 frames were over";
}

// The first frame is reported when it is presented, with the end of each start-up stage before it.
TEST_F(HeadlessPlayerTest, TheFirstPresentedFrameIsReportedWithTheStartupStages)
{
    ASSERT_EQ(0, WriteBundle({}).exitCode);
    const RunResult played = Play("3");
    ASSERT_EQ(0, played.exitCode) << played.err;
    std::smatch found;
    ASSERT_TRUE(std::regex_search(played.out, found,
                                  std::regex("vanto: first frame done ([0-9.]+) ms after start \\(engine ([0-9.]+), "
                                             "graphics ([0-9.]+), first scene ([0-9.]+) ms\\)\n")))
        << played.out;
    double previous = 0.0;
    for (const size_t stage : {2, 3, 4, 1})
    {
        const double at = std::stod(found[stage].str());
        EXPECT_LE(previous, at) << "stage " << stage << " ended before the one before it: " << found[0];
        previous = at;
    }
    EXPECT_EQ(std::string::npos, played.out.find("vanto: first frame done", found.position(0) + 1)) << "once";
}

TEST_F(HeadlessPlayerTest, BundleGivenByARelativePathStarts)
{
    ASSERT_EQ(0, WriteBundle({}).exitCode);
    const RunResult played = Run({VANTO_PLAYER_PROGRAM, "bundle", "--frames", "2"});
    EXPECT_EQ(0, played.exitCode) << played.out << played.err;
    EXPECT_NE(std::string::npos, played.out.find("vanto: ran 2 frames; the time manager counted 2\n")) << played.out;
}

// The console output without the lines that differ from run to run: measured times, and the GI workers' start-up
// reports (their count and thread identifiers), which come from other threads at no fixed place in the output.
std::string WithoutTimings(const std::string& output)
{
    const std::string untimed =
        std::regex_replace(WithoutDeviceReport(output), std::regex("[^\n]*[0-9.]+ ms[^\n]*\n"), "");
    return std::regex_replace(
        untimed,
        std::regex(
            "(  Thread -> id: [0-9a-f]+ -> priority: [0-9-]+ |Setting up [0-9]+ worker threads for Enlighten\\.)\n"),
        "");
}

TEST_F(HeadlessPlayerTest, DataPackedIntoAnArchiveRunsAsTheLooseFilesDo)
{
    ASSERT_EQ(0, WriteBundle({}).exitCode);
    const RunResult loose = Play("5");
    ASSERT_EQ(0, loose.exitCode) << loose.err;

    const RunResult written = WriteBundle({"--archive"});
    ASSERT_EQ(0, written.exitCode) << written.err;
    EXPECT_FALSE(ReadWholeFile(Bundle() + "/Data/data.vanto3d").empty());
    for (const char* file : {"globalgamemanagers", "globalgamemanagers.assets", "level0", "sharedassets0.assets"})
        EXPECT_FALSE(std::ifstream(Bundle() + "/Data/" + file).good()) << file << " was left loose";

    const RunResult packed = Play("5");
    EXPECT_EQ(0, packed.exitCode) << packed.err;
    EXPECT_NE(std::string::npos, packed.out.find("vanto: loaded Assets/Scenes/Test.vanto with 3 root game objects\n"))
        << packed.out;
    EXPECT_EQ(WithoutTimings(loose.out), WithoutTimings(packed.out));
    EXPECT_EQ(loose.err, packed.err);
}

// The lines the end-to-end assembly's behaviours log ("e2e: ..."), in order.
std::vector<std::string> EndToEndLines(const std::string& output)
{
    std::vector<std::string> lines;
    std::istringstream text(output);
    for (std::string line; std::getline(text, line);)
    {
        if (line.rfind("e2e: ", 0) == 0)
            lines.push_back(line.substr(5));
    }
    return lines;
}

// The data tool writes the first scene with behaviours of the end-to-end assembly (EndToEnd/); the
// player runs it for 20 frames with its clock stepped by 1/32 s a frame, so every run is the same.
class EndToEndPlayerTest : public HeadlessPlayerTest
{
protected:
    RunResult WriteEndToEndBundle(const std::vector<std::string>& options)
    {
        std::vector<std::string> arguments = {VANTO_DATA_PROGRAM, "--assembly-dir", VANTO_END_TO_END_ASSEMBLY_DIR};
        arguments.insert(arguments.end(), options.begin(), options.end());
        arguments.push_back(VANTO_END_TO_END_DESCRIPTION);
        arguments.push_back(Bundle());
        return Run(arguments);
    }

    RunResult PlayEndToEnd() { return Run({VANTO_PLAYER_PROGRAM, Bundle(), "--frames", "20", "--step", "0.03125"}); }
};

TEST_F(EndToEndPlayerTest, BehavioursOfAGameAssemblyRunFromStartUpToShutdown)
{
    const RunResult written = WriteEndToEndBundle({});
    ASSERT_EQ(0, written.exitCode) << written.err;
    EXPECT_TRUE(std::ifstream(Bundle() + "/Data/Managed/EndToEnd.so").good());

    const RunResult played = PlayEndToEnd();
    EXPECT_EQ(0, played.exitCode) << played.err;
    EXPECT_EQ("", played.err);
    // Start-up, the first scene, the frames and the shell's end come in this order around the
    // behaviours' lines.
    const char* const milestones[] = {
        "-> applicationDidFinishLaunching()\n",
        "Initialize engine version: 5.6.1f1 (",
        "e2e: Walker Awake",
        "vanto: loaded Assets/Scenes/EndToEnd.vanto with 2 root game objects\n",
        "vanto: ran 20 frames; the time manager counted 20\n",
        "-> applicationWillTerminate()\n",
        "e2e: Walker OnDisable",
    };
    size_t position = 0;
    for (const char* milestone : milestones)
    {
        const size_t found = played.out.find(milestone, position);
        EXPECT_NE(std::string::npos, found) << milestone << " missing or out of order in\n" << played.out;
        if (found != std::string::npos)
            position = found;
    }

    // Each object: Awake then OnEnable, before any Start; Start before the first Update; the fields as
    // the description gives them; the message heard during the sender's Start. Game time is 0 in frame
    // 1 and takes the nominal 0.02 s in frame 2, then 1/32 s a frame: the coroutine resumes the frame
    // after its first step (2, t = 0.02) and, having waited 0.125 s, at the first frame at or past
    // 0.145 s (6); the call delayed by 0.125 s from Start (t = 0) comes in that frame too (0.145 s).
    // OnDisable and OnDestroy come at shutdown, after the 20 frames and their updates.
    const std::vector<std::string> expected = {
        "Listener Awake volume=7 at frame 0",
        "Listener OnEnable at frame 0",
        "Walker Awake speed=2.5 steps=3 loud=true label=\"walker one\" waypoints=4,5,6 partner=Listener "
        "listener=Listener at frame 0",
        "Walker OnEnable at frame 0",
        "Listener Start at frame 1",
        "Walker Start at frame 1",
        "Walker coroutine begins at frame 1",
        "Listener heard \"hello from Walker\" at frame 1",
        "Listener first Update at frame 1",
        "Walker first Update at frame 1",
        "Walker coroutine after yield null at frame 2",
        "Walker Invoke Ring at frame 6",
        "Walker coroutine after WaitForSeconds(0.125) at frame 6",
        "Walker OnDisable after 20 updates at frame 20",
        "Walker OnDestroy at frame 20",
        "Listener OnDisable after 20 updates at frame 20",
        "Listener OnDestroy at frame 20",
    };
    // Shutdown takes the scene's roots in the object registry's order, which follows the instance identifiers
    // handed out before (built-in resources loaded at start-up shift them): each object's pair may come first.
    std::vector<std::string> objectsSwapped = expected;
    std::rotate(objectsSwapped.end() - 4, objectsSwapped.end() - 2, objectsSwapped.end());
    const std::vector<std::string> lines = EndToEndLines(played.out);
    EXPECT_TRUE(lines == expected || lines == objectsSwapped) << played.out;
}

TEST_F(EndToEndPlayerTest, BehavioursRunFromAnArchiveAsFromLooseFiles)
{
    ASSERT_EQ(0, WriteEndToEndBundle({}).exitCode);
    const RunResult loose = PlayEndToEnd();
    ASSERT_EQ(0, loose.exitCode) << loose.err;
    ASSERT_FALSE(EndToEndLines(loose.out).empty()) << loose.out;

    const RunResult written = WriteEndToEndBundle({"--archive"});
    ASSERT_EQ(0, written.exitCode) << written.err;
    EXPECT_FALSE(std::ifstream(Bundle() + "/Data/level0").good());
    const RunResult packed = PlayEndToEnd();
    EXPECT_EQ(0, packed.exitCode) << packed.err;
    EXPECT_EQ(WithoutTimings(loose.out), WithoutTimings(packed.out));
    EXPECT_EQ(loose.err, packed.err);
}

TEST_F(EndToEndPlayerTest, AScriptedRaycastHitsTheCollidersOfTheBundle)
{
    // A probe between a crate ahead (a box, its near face 4 units away) and a ball behind (a sphere of radius 1
    // on a game object scaled by 2, its surface 7 units away), a capsule above them out of the rays' way.
    const std::string description = WriteDescription(R"({
      "assemblies": [{"name": "EndToEnd.dll", "library": "EndToEnd.so"}],
      "gameObjects": [
        {"name": "Probe", "components": [{"script": "EndToEnd.RayProbe", "fields": {"reach": 50}}]},
        {"name": "Crate", "position": [0, 0, 5], "collider": {"type": "box", "size": [2, 2, 2]}},
        {"name": "Ball", "position": [0, 0, -9], "scale": [2, 2, 2],
         "collider": {"type": "sphere", "radius": 1}},
        {"name": "Pole", "position": [0, 3, 0], "collider": {"type": "capsule", "height": 4, "direction": "z"}}
      ]
    })");
    const RunResult written =
        Run({VANTO_DATA_PROGRAM, "--assembly-dir", VANTO_END_TO_END_ASSEMBLY_DIR, description, Bundle()});
    ASSERT_EQ(0, written.exitCode) << written.err;
    const RunResult played = Run({VANTO_PLAYER_PROGRAM, Bundle(), "--frames", "3"});
    EXPECT_EQ(0, played.exitCode) << played.err;
    const std::vector<std::string> expected = {"RayProbe forward hit Crate at 4.000 at frame 1",
                                               "RayProbe backward hit Ball at 7.000 at frame 1"};
    EXPECT_EQ(expected, EndToEndLines(played.out)) << played.out;
}

// A scene with behaviours of the UI library, whose assembly the description lists as one the programs hold: the
// player loads it with the game's, so a copy of a hierarchy of UI behaviours made while playing keeps them.
TEST_F(EndToEndPlayerTest, ACopyOfUILibraryBehavioursKeepsThemInThePlayer)
{
    const std::string description = WriteDescription(R"({
      "assemblies": [{"name": "VantoEngine.UI.dll"}, {"name": "EndToEnd.dll", "library": "EndToEnd.so"}],
      "gameObjects": [
        {"name": "Panel", "components": [{"script": "VantoEngine.UI.EventTrigger"}],
         "children": [{"name": "Entry", "components": [{"script": "VantoEngine.UI.DropdownItem"}]}]},
        {"name": "Copier", "components": [{"script": "EndToEnd.Copier", "fields": {"original": {"gameObject": "Panel"}}}]}
      ]
    })");
    const RunResult written =
        Run({VANTO_DATA_PROGRAM, "--assembly-dir", VANTO_END_TO_END_ASSEMBLY_DIR, description, Bundle()});
    ASSERT_EQ(0, written.exitCode) << written.err;
    const RunResult played = Run({VANTO_PLAYER_PROGRAM, Bundle(), "--frames", "2"});
    EXPECT_EQ(0, played.exitCode) << played.err;
    const std::vector<std::string> expected = {"Copier original holds EventTrigger DropdownItem at frame 1",
                                               "Copier copy holds EventTrigger DropdownItem at frame 1"};
    EXPECT_EQ(expected, EndToEndLines(played.out)) << played.out;
}

// The stored listeners of an event, written into the description by the tools' listener writer, travel
// in the bundle with the behaviour and call the game's methods by name when the event is invoked:
// with the event's argument, a stored integer, a stored text, a method registered as private; a
// listener switched off and one whose method does not exist call nothing.
TEST_F(EndToEndPlayerTest, StoredListenersOfTheBundleCallGameMethodsByName)
{
    const auto listener = [](const char* method, StoredListenerMode mode)
    {
        StoredListenerRecord record;
        record.targetObject = "Listener";
        record.targetComponent = "EndToEnd.Listener";
        record.methodName = method;
        record.mode = mode;
        return record;
    };
    std::vector<StoredListenerRecord> listeners = {
        listener("Count", StoredListenerMode::EventDefined), listener("Count", StoredListenerMode::Int),
        listener("Hear", StoredListenerMode::String),        listener("Whisper", StoredListenerMode::Void),
        listener("Count", StoredListenerMode::Int),          listener("Missing", StoredListenerMode::Void),
    };
    listeners[1].intArgument = 7;
    listeners[2].stringArgument = "a stored \"text\"";
    listeners[4].intArgument = 8;
    listeners[4].callState = StoredListenerCallState::Off;
    const std::string description = WriteDescription(
        R"({"assemblies": [{"name": "EndToEnd.dll", "library": "EndToEnd.so"}],
            "gameObjects": [{"name": "Caller", "components": [{"script": "EndToEnd.Caller", "fields": {"onCall": )" +
        WriteStoredListeners(listeners) + R"(}}]},
                            {"name": "Listener", "components": [{"script": "EndToEnd.Listener"}]}]})");
    const RunResult written =
        Run({VANTO_DATA_PROGRAM, "--assembly-dir", VANTO_END_TO_END_ASSEMBLY_DIR, description, Bundle()});
    ASSERT_EQ(0, written.exitCode) << written.err;

    const RunResult played = Run({VANTO_PLAYER_PROGRAM, Bundle(), "--frames", "2", "--step", "0.03125"});
    EXPECT_EQ(0, played.exitCode) << played.err;
    EXPECT_EQ("", played.err);
    std::vector<std::string> called;
    for (const std::string& line : EndToEndLines(played.out))
        if (line.rfind("Caller ", 0) == 0 || line.find(" counted ") != std::string::npos ||
            line.find(" heard ") != std::string::npos || line.find(" whispered") != std::string::npos)
            called.push_back(line);
    const std::vector<std::string> expected = {
        "Caller Start at frame 1",       "Listener counted 5 at frame 1",
        "Listener counted 7 at frame 1", "Listener heard \"a stored \"text\"\" at frame 1",
        "Listener whispered at frame 1",
    };
    EXPECT_EQ(expected, called) << played.out;
}

// Each scene of the list is a level file of its own with its own assets, the build settings list them in order
// (the player starts in the first), and "scene"'s entry holds "gameObjects" before its own objects.
TEST_F(EndToEndPlayerTest, EachSceneOfTheListIsALevelTheBuildSettingsLoadByName)
{
    const std::string description = WriteDescription(
        R"({"assemblies": [{"name": "EndToEnd.dll", "library": "EndToEnd.so"}],
            "textAssets": [{"name": "Note", "text": "a"}],
            "gameObjects": [{"name": "Designer", "components": [{"script": "EndToEnd.Listener",
                                                                 "fields": {"volume": 9}}]}],
            "scenes": [{"name": "Start", "objects": [{"name": "Loader", "components": [
                           {"script": "EndToEnd.SceneLoader", "fields": {"scene": "Sample"}}]}]},
                       {"name": "Sample", "objects": [{"name": "Own", "components": [
                           {"script": "EndToEnd.Listener", "fields": {"volume": 4}}]}]}]})");
    const RunResult written =
        Run({VANTO_DATA_PROGRAM, "--assembly-dir", VANTO_END_TO_END_ASSEMBLY_DIR, description, Bundle()});
    ASSERT_EQ(0, written.exitCode) << written.err;
    for (const char* file : {"level0", "sharedassets0.assets", "level1", "sharedassets1.assets"})
        EXPECT_TRUE(std::ifstream(Bundle() + "/Data/" + file).good()) << file;
    EXPECT_FALSE(std::ifstream(Bundle() + "/Data/level2").good());

    const RunResult played = Run({VANTO_PLAYER_PROGRAM, Bundle(), "--frames", "6", "--step", "0.03125"});
    EXPECT_EQ(0, played.exitCode) << played.err;
    EXPECT_EQ("", played.err);
    // The first scene's loader runs at once; the player reports the scene active once frames ran: the loaded one,
    // holding "gameObjects" and its own objects.
    EXPECT_NE(std::string::npos, played.out.find("vanto: loaded Assets/Scenes/Sample.vanto with 2 root game objects\n"))
        << played.out;
    std::vector<std::string> lines;
    for (const std::string& line : EndToEndLines(played.out))
        if (line.find(" Awake ") != std::string::npos || line.rfind("SceneLoader ", 0) == 0)
            lines.push_back(line.substr(0, line.find(" at frame ")));
    ASSERT_EQ(3u, lines.size()) << played.out;
    EXPECT_EQ("SceneLoader loads Sample", lines[0]);
    std::sort(lines.begin() + 1, lines.end());
    EXPECT_EQ("Listener Awake volume=4", lines[1]);
    EXPECT_EQ("Listener Awake volume=9", lines[2]);
}

// A field naming a built-in resource ("Arial.ttf", the default font) is a reference into the built-in resources
// file, which the player maps to its own copy: the behaviour holds the loaded font when it wakes.
TEST_F(EndToEndPlayerTest, AFieldNamingABuiltinResourceHoldsThePlayersCopyOfIt)
{
    const std::string description = WriteDescription(
        R"({"assemblies": [{"name": "EndToEnd.dll", "library": "EndToEnd.so"}],
            "scenes": [{"name": "Sample", "objects": [{"name": "Reader", "components": [
                {"script": "EndToEnd.Listener", "fields": {"volume": 1,
                                                           "resource": {"builtinResource": "Arial.ttf", "class": "Font"}}}]}]}]})");
    const RunResult written =
        Run({VANTO_DATA_PROGRAM, "--assembly-dir", VANTO_END_TO_END_ASSEMBLY_DIR, description, Bundle()});
    ASSERT_EQ(0, written.exitCode) << written.err;
    const RunResult played = Run({VANTO_PLAYER_PROGRAM, Bundle(), "--frames", "2", "--step", "0.03125"});
    EXPECT_EQ(0, played.exitCode) << played.err;
    EXPECT_EQ("", played.err);
    EXPECT_NE(std::string::npos, played.out.find("e2e: Listener holds Arial at frame")) << played.out;
}

TEST_F(EndToEndPlayerTest, UnknownScriptsAndFieldsStopTheTool)
{
    struct Case
    {
        const char* components;
        const char* message;
    };
    const Case cases[] = {
        {R"([{"script": "EndToEnd.Nobody"}])", "unknown script \"EndToEnd.Nobody\": no such class in the assemblies"},
        {R"([{"script": "EndToEnd.Listener", "fields": {"loudness": 3}}])",
         "unknown field \"loudness\" of script EndToEnd.Listener"},
        {R"([{"script": "EndToEnd.Listener", "fields": {"resource": {"builtinResource": "Nope.ttf", "class": "Font"}}}])",
         "field \"resource\" of script EndToEnd.Listener names no built-in resource \"Nope.ttf\" of class \"Font\""},
        {R"([{"script": "EndToEnd.Listener", "fields": {"resource": {"builtinResource": "Arial.ttf", "class": "Mesh"}}}])",
         "field \"resource\" of script EndToEnd.Listener names no built-in resource \"Arial.ttf\" of class \"Mesh\""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.components);
        const std::string description =
            WriteDescription(std::string(R"({"assemblies": [{"name": "EndToEnd.dll", "library": "EndToEnd.so"}],
                            "gameObjects": [{"name": "A", "components": )") +
                             c.components + "}]}");
        const RunResult written =
            Run({VANTO_DATA_PROGRAM, "--assembly-dir", VANTO_END_TO_END_ASSEMBLY_DIR, description, Bundle()});
        EXPECT_EQ(1, written.exitCode);
        EXPECT_EQ(std::string("vanto-data: ") + c.message + "\n", written.err);
    }
}

TEST_F(HeadlessPlayerTest, EachDamageStopsTheStartWithItsMessageAndExitCodeOne)
{
    const std::string kCorrupted = ").\r\nMost likely data file is corrupted, or built with mismatching\r\neditor and "
                                   "platform support versions.\n";
    struct Case
    {
        std::vector<std::string> options;
        std::string message; // the whole console output after the lifecycle and version lines
        const char* failure;
    };
    const Case cases[] = {
        {{"--omit-globalgamemanagers"},
         "No GlobalGameManagers file was found, quitting player!\n",
         "engine intialization failed"},
        {{"--omit-manager", "10"},
         "PlayerInitEngineNoGraphics settings: Failed to load BuildSettings (internal index #10" + kCorrupted,
         "engine intialization failed"},
        {{"--wrong-class", "10"},
         "PlayerInitEngineNoGraphics settings: Failed to load BuildSettings (internal index #10" + kCorrupted,
         "engine intialization failed"},
        {{"--omit-manager", "0"},
         "PlayerInitEngineNoGraphics settings: Failed to load PlayerSettings (internal index #0" + kCorrupted,
         "engine intialization failed"},
        {{"--wrong-class", "19"},
         "PlayerInitEngineNoGraphics settings: Failed to load RuntimeInitializeOnLoadManager (internal index #19" +
             kCorrupted,
         "engine intialization failed"},
        {{"--build-settings-version", "4.9.9f9"},
         "PlayerInitEngineNoGraphics settings: Incompatible build settings.\n",
         "engine intialization failed"},
        {{"--omit-preload-data"},
         "PlayerInitEngineGraphics: PreloadData is missing. It should always be there.\n",
         "gfx intialization failed"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.options[0]);
        const RunResult written = WriteBundle(c.options);
        ASSERT_EQ(0, written.exitCode) << written.err;
        const RunResult played = Play("3");
        EXPECT_EQ(1, played.exitCode);
        std::string output = WithoutDeviceReport(played.out);
        // The shell probes its output with one newline and traces its lifecycle first; only the graphics
        // step prints the version line before its checks.
        for (const char* line : {"\n", "-> applicationDidFinishLaunching()\n", "-> applicationDidBecomeActive()\n"})
            if (output.find(line) == 0)
                output.erase(0, std::strlen(line));
        if (output.find(kVersionLine) == 0)
            output.erase(0, output.find('\n') + 1);
        EXPECT_EQ(c.message + "   " + c.failure + "\n", output);
        EXPECT_EQ("", played.err);
    }
}

TEST_F(HeadlessPlayerTest, NumbersOutOfRangeAreRefusedWithTheUsageLine)
{
    const std::vector<std::string> cases[] = {
        {"--frames", "99999999999999999999"},
        {"--frames", "-1"},
        {"--frames", "12x"},
        {"--step", "1e-400"},
        {"--step", "1e400"},
        {"--step", "0"},
        {"--seed", "4294967296"},
        {"--seed", "-2147483649"},
        {"--seed", "5x"},
        {"--job-workers", "0"},
        {"--job-workers", "129"},
    };
    for (const std::vector<std::string>& options : cases)
    {
        SCOPED_TRACE(options[0] + " " + options[1]);
        const RunResult played = Run({VANTO_PLAYER_PROGRAM, Bundle(), options[0], options[1]});
        EXPECT_EQ(2, played.exitCode);
        EXPECT_EQ("usage: vanto [BUNDLE_FOLDER] [--frames N] [--window] [--paced] [--step SECONDS] [--seed N] "
                  "[--job-workers N] [--screenshot FILE] [--screen-size WxH] [--input-script FILE] [-- GAME OPTIONS]\n",
                  played.err);
        EXPECT_EQ("", played.out);
    }
}

TEST_F(HeadlessPlayerTest, ArchiveThatCannotBeOpenedIsReportedAndTheStartContinues)
{
    ASSERT_EQ(0, WriteBundle({}).exitCode);
    const std::string archive = Bundle() + "/Data/data.vanto3d";
    std::ofstream(archive, std::ios::binary) << "not an archive at all";

    const RunResult played = Play("2");
    EXPECT_EQ(0, played.exitCode) << played.err;
    EXPECT_NE(std::string::npos, played.out.find("Failed to install Player data archive: " + archive + "!"))
        << played.out;
    EXPECT_NE(std::string::npos, played.out.find("vanto: ran 2 frames; the time manager counted 2\n")) << played.out;
}

TEST_F(HeadlessPlayerTest, ToolRefusesBrokenDescriptions)
{
    struct Case
    {
        const char* json;
        const char* reason;
    };
    const std::string deep = []
    {
        std::string text = R"({"gameObjects": )";
        for (int i = 0; i < 100; ++i)
            text += R"([{"name": "x", "children": )";
        text += "[]";
        for (int i = 0; i < 100; ++i)
            text += "}]";
        return text + "}";
    }();
    const std::string hugeNesting = std::string(200000, '[') + std::string(200000, ']');
    const Case cases[] = {
        {"{\"scene\": ", "invalid JSON at offset"},
        {hugeNesting.c_str(), "the description must be a JSON object"},
        {"[1, 2]", "the description must be a JSON object"},
        {R"({"scene": 3})", "\"scene\" must be a string"},
        {R"({"scenes": []})", "\"scenes\" must be an array of at least one scene"},
        {R"({"scenes": [{"name": "Menu"}]})", "\"scenes\" must hold the scene \"Sample\" that \"scene\" names"},
        {R"({"scenes": [{"name": "Sample"}, {"name": "Sample"}]})", "two scenes are named \"Sample\""},
        {R"({"scenes": [{"name": "../Sample"}]})", "scene name \"../Sample\" must be a plain file name"},
        {R"({"scenes": [{"name": "Sample", "objects": {}}]})", "the \"objects\" of scene \"Sample\" must be an array"},
        {R"({"scenes": [{"name": "Sample", "build": ["Hud"]}]})",
         "scene \"Sample\" names the builder \"Hud\", but the description names no \"authoring\" library"},
        {R"({"authoring": "A.so", "scenes": [{"name": "Sample", "build": ["Hud"]}]})",
         "scene \"Sample\" names the builder \"Hud\", which needs the \"assemblies\" whose classes it makes"},
        {R"({"authoring": "NoSuchAuthoring.so", "assemblies": [{"name": "VantoEngine.UI.dll"}],
             "scenes": [{"name": "Sample", "build": ["Hud"]}]})",
         "cannot open the authoring library"},
        {R"({"time": {"fixedTimestep": 0}})", "time steps must be positive"},
        {R"({"gameObjects": [{"position": [1, 2]}]})", "\"position\" must be an array of three numbers"},
        {R"({"tags": ["a", 1]})", "\"tags\" must be an array of strings"},
        {R"({"showSplashScreen": 1})", "\"showSplashScreen\" must be true or false"},
        {deep.c_str(), "game objects are nested too deeply"},
        {R"({"gameObjects": [{"camera": {"backgroundColor": [0, 2, 0]}}]})",
         "\"backgroundColor\" channels must lie in 0..1"},
        {R"({"gameObjects": [{"camera": {"backgroundColor": [0, 1]}}]})",
         "\"backgroundColor\" must be an array of three numbers"},
        {R"({"gameObjects": [{"camera": {"cullingMask": -1}}]})",
         "\"cullingMask\" must be a whole number in 0..4294967295"},
        {R"({"gameObjects": [{"camera": {"cullingMask": 4294967296}}]})",
         "\"cullingMask\" must be a whole number in 0..4294967295"},
        {R"({"gameObjects": [{"camera": {"cullingMask": 1.5}}]})",
         "\"cullingMask\" must be a whole number in 0..4294967295"},
        {R"({"gameObjects": [{"camera": {"renderingPath": "fast"}}]})",
         "\"renderingPath\" must be one of \"graphicsSettings\", \"vertexLit\", \"forward\""},
        {R"({"gameObjects": [{"light": {"type": "area"}}]})",
         "\"type\" must be one of \"spot\", \"directional\", \"point\""},
        {R"({"gameObjects": [{"light": {"color": [1, 1, 2]}}]})",
         "\"color\" must be an array of 3 numbers from 0 to 1"},
        {R"({"gameObjects": [{"collider": {"type": "cone"}}]})",
         "\"type\" must be one of \"box\", \"sphere\", \"capsule\""},
        {R"({"gameObjects": [{"collider": {"type": "capsule", "direction": "w"}}]})",
         "\"direction\" must be one of \"x\", \"y\", \"z\""},
        {R"({"gameObjects": [{"collider": {"size": [1, 2]}}]})", "\"size\" must be an array of 3 numbers"},
        {R"({"gameObjects": [{"name": "Box", "meshRenderer": {"mesh": "Teapot.fbx"}}]})",
         "\"Box\" names no built-in mesh \"Teapot.fbx\""},
        {R"({"gameObjects": [{"name": "Box", "meshRenderer": {"mesh": "Cube.fbx", "materials": ["Stone"]}}]})",
         "\"Box\" names no material \"Stone\""},
        {R"({"gameObjects": [{"meshRenderer": {}}]})", "a mesh renderer needs a \"mesh\""},
        {R"({"gameObjects": [{"name": "Badge", "guiTexture": {"texture": "Logo"}}]})",
         "\"Badge\" names no texture \"Logo\""},
        {R"({"gameObjects": [{"guiTexture": {"texture": "Logo", "border": [1, 2, 3, 1.5]}}]})",
         "\"border\" must be an array of 4 integers from 0 to 4096"},
        {R"({"materials": [{"name": "Stone", "shader": "Nope/Shader"}]})",
         "material \"Stone\" names no built-in shader \"Nope/Shader\""},
        {R"({"materials": [{"name": "Stone"}, {"name": "Stone"}]})", "two materials are named \"Stone\""},
        {R"({"textures": [{"name": "T", "pixels": [["ffffffff"], ["ffffff"]]}]})",
         "the \"pixels\" of texture \"T\" must be 1 to 256 rows of equally many \"rrggbbaa\" texels"},
        {R"({"textures": [{"name": "T", "pixels": [["ffffffff", "ffffffff"], ["ffffffff"]]}]})",
         "must be 1 to 256 rows of equally many"},
        {R"({"textures": [{"name": "T", "pixels": [["FFFFFFFG"]]}]})", "must be 1 to 256 rows of equally many"},
        {R"({"textures": [{"name": "T", "pixels": []}]})", "must be 1 to 256 rows of equally many"},
        {R"({"textures": [{"pixels": [["ffffffff"]]}]})", "a texture needs a \"name\" and \"pixels\""},
        {R"({"renderSettings": {"ambientMode": "gradient"}})",
         "\"ambientMode\" must be one of \"skybox\", \"trilight\", \"flat\""},
        {R"({"splashLogos": [{"sprite": "Crest"}]})", "splash logo names no sprite \"Crest\""},
        {R"({"splashLogos": [{"sprite": "Crest", "duration": -1}]})",
         "a splash logo needs a \"sprite\" and a \"duration\" of 0 seconds or more"},
        {R"({"splashLogos": [{"duration": 2}]})", "a splash logo needs a \"sprite\""},
        {R"({"splashLogos": {"sprite": "Crest"}})", "\"splashLogos\" must be an array"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.json);
        const std::string description = WriteDescription(c.json);
        const RunResult written = Run({VANTO_DATA_PROGRAM, description, Bundle()});
        EXPECT_EQ(1, written.exitCode);
        EXPECT_NE(std::string::npos, written.err.find(c.reason)) << written.err;
    }
}
} // namespace

namespace
{
class PlayerScreenshotTest : public HeadlessPlayerTest
{
protected:
    // A scene whose one camera clears to (0.2, 0.4, 0.6): 51, 102, 153 in bytes.
    RunResult WriteClearingBundle()
    {
        const std::string description = WriteDescription(R"({
          "showSplashScreen": false,
          "scene": "Assets/Scenes/Clear.vanto",
          "gameObjects": [ { "name": "Camera", "position": [0, 1, -10],
                             "camera": { "backgroundColor": [0.2, 0.4, 0.6] } } ]
        })");
        return Run({VANTO_DATA_PROGRAM, description, Bundle()});
    }
};

constexpr uint32_t kClearedBackground = 51u << 16 | 102u << 8 | 153u;

TEST_F(PlayerScreenshotTest, TheLastHeadlessFrameIsWrittenAtTheScreenSize)
{
    ASSERT_EQ(0, WriteClearingBundle().exitCode);
    const std::string shot = m_Folder.GetPath() + "/out.png";
    const RunResult played =
        Run({VANTO_PLAYER_PROGRAM, Bundle(), "--frames", "3", "--screenshot", shot, "--screen-size", "64x48"});
    ASSERT_EQ(0, played.exitCode) << played.out << played.err;
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    ASSERT_TRUE(ReadPlayerScreenshot(shot, width, height, pixels));
    EXPECT_EQ(64, width);
    EXPECT_EQ(48, height);
    EXPECT_EQ(std::vector<uint32_t>(64 * 48, kClearedBackground), pixels);
}

TEST_F(PlayerScreenshotTest, ScreenSizesOutOfRangeAreRefused)
{
    for (const char* size : {"0x48", "0x0", "64x", "x48", "64x48x2", "16385x2", "-4x4", " 64x48", "64x+48", "64x 48",
                             "99999999999999999999x1", "abc", ""})
    {
        const RunResult played = Run({VANTO_PLAYER_PROGRAM, Bundle(), "--frames", "1", "--screen-size", size});
        EXPECT_EQ(2, played.exitCode) << size;
    }
}

// A stepped clock makes the splash's frames exact: a logo of 3 s over the default dark background, the engine's
// logo under it, both faded in after 0.8 s. On a 128x96 screen the logo's area is the upper three quarters of the
// centred 112x96 box; the logo, twice as wide as high, covers the middle of it.
TEST_F(PlayerScreenshotTest, TheSplashLogoShowsOverItsBackgroundAtAKnownTime)
{
    const std::string description = WriteDescription(R"({
      "showSplashScreen": true,
      "scene": "Assets/Scenes/Clear.vanto",
      "textures": [ { "name": "Logo", "filterMode": "point", "size": [64, 32], "pixels": [ [ "e0b040ff" ] ] } ],
      "sprites": [ { "name": "Logo", "texture": "Logo", "meshType": "fullRect" } ],
      "splashLogos": [ { "sprite": "Logo", "duration": 3 } ],
      "gameObjects": [ { "name": "Camera", "camera": { "backgroundColor": [0.2, 0.4, 0.6] } } ]
    })");
    ASSERT_EQ(0, Run({VANTO_DATA_PROGRAM, description, Bundle()}).exitCode);
    const std::string shot = m_Folder.GetPath() + "/splash.png";
    // Six frames of a quarter second: about 1.5 s into the logo's 3.
    const RunResult played = Run({VANTO_PLAYER_PROGRAM, Bundle(), "--frames", "6", "--step", "0.25", "--screenshot",
                                  shot, "--screen-size", "128x96"});
    ASSERT_EQ(0, played.exitCode) << played.out << played.err;
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    ASSERT_TRUE(ReadPlayerScreenshot(shot, width, height, pixels));
    ASSERT_EQ(128 * 96, static_cast<int>(pixels.size()));
    const auto near = [](uint32_t pixel, uint32_t expected)
    {
        for (int shift : {0, 8, 16})
            if (std::abs(int((pixel >> shift) & 0xFF) - int((expected >> shift) & 0xFF)) > 2)
                return false;
        return true;
    };
    const PlayerSettingsSplashScreen defaults;
    const ColorRGBAf& dark = defaults.m_SplashScreenBackgroundColor;
    const uint32_t background = uint32_t(dark.r * 255.0f + 0.5f) << 16 | uint32_t(dark.g * 255.0f + 0.5f) << 8 |
                                uint32_t(dark.b * 255.0f + 0.5f);
    // Rows from the top: the logo's centre is 36 rows down, the screen's corners are background.
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{127, 0}, std::pair{0, 95}, std::pair{4, 36}})
        EXPECT_PRED2(near, pixels[y * 128 + x], background) << x << "," << y;
    for (const auto& [x, y] : {std::pair{64, 36}, std::pair{40, 30}, std::pair{88, 42}})
        EXPECT_PRED2(near, pixels[y * 128 + x], 0xE0B040u) << x << "," << y;
}

// The run fails, naming the file, when the picture cannot be stored; the frames themselves still ran.
TEST_F(PlayerScreenshotTest, AScreenshotThatCannotBeWrittenFailsTheRun)
{
    ASSERT_EQ(0, WriteClearingBundle().exitCode);
    for (const std::string& shot : {m_Folder.GetPath() + "/missing/out.png", m_Folder.GetPath()})
    {
        SCOPED_TRACE(shot);
        const RunResult played =
            Run({VANTO_PLAYER_PROGRAM, Bundle(), "--frames", "2", "--screenshot", shot, "--screen-size", "16x8"});
        EXPECT_EQ(1, played.exitCode) << played.out << played.err;
        EXPECT_NE(std::string::npos, played.out.find("Failed to store screen shot")) << played.out;
        EXPECT_NE(std::string::npos, played.err.find("vanto: the screenshot " + shot + " was not written\n"))
            << played.err;
        EXPECT_NE(std::string::npos, played.out.find("vanto: ran 2 frames")) << played.out;
    }
}

// The window runs for real on a virtual screen and shows what the headless screen shows.
TEST_F(PlayerScreenshotTest, TheWindowShowsTheSamePixelsAsTheHeadlessScreen)
{
    const bool ci = std::getenv("CI") != nullptr && std::string(std::getenv("CI")) == "true";
    const char* xvfb = "/usr/bin/xvfb-run";
    if (access(xvfb, X_OK) != 0)
    {
        if (ci)
            FAIL() << "xvfb-run is missing (scripts/install-deps installs it)";
        GTEST_SKIP() << "no xvfb-run";
    }
    ASSERT_EQ(0, WriteClearingBundle().exitCode);
    const std::string windowShot = m_Folder.GetPath() + "/window.png";
    const std::string headlessShot = m_Folder.GetPath() + "/headless.png";
    // On the virtual screen's X server, whatever video driver another test chose for this process.
    std::vector<std::string> windowedRun = {
        xvfb, "-a", "-s", "-screen 0 1280x1024x24", "/usr/bin/env", "SDL_VIDEODRIVER=x11"};
#if defined(__SANITIZE_ADDRESS__)
    // The X11 GL driver is unloaded before the exit leak check, so its leaks come from an unknown module that no
    // suppression can name; the headless run below checks the same engine code for leaks.
    const char* asanOptions = std::getenv("ASAN_OPTIONS");
    windowedRun.push_back(std::string("ASAN_OPTIONS=") + (asanOptions != nullptr ? asanOptions : "") +
                          ":detect_leaks=0");
#elif defined(__SANITIZE_THREAD__)
    // The X11 GL driver is unloaded before the exit, which the thread sanitizer refuses (it ends the run) for a
    // library its suppressions name; this run leaves every uninstrumented module out instead of naming them.
    windowedRun.push_back("TSAN_OPTIONS=allocator_may_return_null=1:ignore_noninstrumented_modules=1");
#endif
    windowedRun.insert(windowedRun.end(),
                       {VANTO_PLAYER_PROGRAM, Bundle(), "--window", "--frames", "3", "--screenshot", windowShot});
    const RunResult windowed = Run(windowedRun);
    ASSERT_EQ(0, windowed.exitCode) << windowed.out << windowed.err;
    const RunResult headless = Run({VANTO_PLAYER_PROGRAM, Bundle(), "--frames", "3", "--screenshot", headlessShot});
    ASSERT_EQ(0, headless.exitCode) << headless.err;
    int width = 0;
    int height = 0;
    std::vector<uint32_t> inWindow;
    std::vector<uint32_t> offscreen;
    ASSERT_TRUE(ReadPlayerScreenshot(windowShot, width, height, inWindow));
    EXPECT_EQ(1024, width);
    EXPECT_EQ(768, height);
    ASSERT_TRUE(ReadPlayerScreenshot(headlessShot, width, height, offscreen));
    EXPECT_EQ(offscreen, inWindow);
    EXPECT_EQ(kClearedBackground, inWindow.front());
}
} // namespace
