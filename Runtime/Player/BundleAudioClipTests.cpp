/*
 * Checks that an audio clip whose samples lie in a separate resource file still loads when the
 * process works in another folder. The child process writes the bundle, changes its working
 * folder, starts the player with graphics, loads the first scene and follows the audio source to
 * its clip. The findings gathered on the way decide how the child ends.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/sound/SoundHandle.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/GfxDevice/GfxDeviceCreation.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Player/StartupChildFindings.h"
#include "Testing/TemporaryFolder.h"
#include "Tools/DataTool/BundleWriter.h"

// Start-up runs once per process, so the case runs in a child process (a death test expected to exit 0).
namespace
{
// The volume and playOnAwake values are the ones the test reads back from the source.
const char* const kAudioBundleDescription = R"({
  "scene": "Assets/Scenes/Audio.vanto",
  "audioClips": [ { "name": "Click", "tone": 880, "seconds": 0.08 } ],
  "gameObjects": [ { "name": "Speaker", "audioSource": { "clip": "Click", "playOnAwake": false, "volume": 0.5 } } ]
})";

// The tool's clip names its samples relative to the data folder; the player runs from another folder.
void BundledClipFindsItsSamplesFromAnotherWorkingFolder()
{
    StartupChildFindings findings;
    TemporaryFolder folder;
    TemporaryFolder elsewhere;
    findings.Check(folder.Create("bundleaudio") && elsewhere.Create("bundleaudio-cwd"), "no temporary folders");
    EngineCoreInitialize();
    InitializeEngine();
    BundleWriter writer;
    std::string error;
    findings.Check(writer.ParseDescription(kAudioBundleDescription, error) && writer.Write(folder.GetPath(), error),
                   "bundle not written: " + error);
    findings.Check(std::filesystem::is_regular_file(folder.GetPath() + "/Data/sharedassets0.resource"),
                   "no resource file beside the assets");
    // Changed after the bundle is written and before the player starts: a sample path resolved
    // against the working folder would now miss the resource file.
    std::filesystem::current_path(elsewhere.GetPath());

    const EngineString bundle(folder.GetPath().c_str());
    findings.Check(PlayerInitEngineNoGraphics(bundle + "/Data", bundle), "the start without graphics failed");
    // The device has to exist before the graphics step, which in turn precedes the scene load.
    findings.Check(CreateGfxDeviceForTests() != nullptr, "no graphics device");
    findings.Check(PlayerInitEngineGraphics(), "the graphics step failed");
    findings.Check(LoadFirstScene(false) == nullptr, "the synchronous first scene load handed back an operation");

    dynamic_array<Object*> sources(kMemTempAlloc);
    Object::FindObjectsOfType(&TypeOf::AudioSource, sources, true);
    findings.Check(sources.size() == 1, std::to_string(sources.size()) + " audio sources in the scene");
    // Source and clip become null when something is missing, and each later check tests for that
    // first, so one failure does not crash the child.
    const auto* source = sources.size() == 1 ? static_cast<const AudioSource*>(sources[0]) : nullptr;
    const AudioClip* clip = source != nullptr ? source->GetAudioClip() : nullptr;
    findings.Check(clip != nullptr && std::string(clip->GetName()) == "Click", "the source has not the clip");
    findings.Check(source != nullptr && source->GetVolume() == 0.5f && !source->GetPlayOnAwake(),
                   "the source's settings were not read");
    // The description gives seconds, the clip stores samples: 0.08 s at 22050 Hz is 1764.
    findings.Check(clip != nullptr && clip->GetSampleCount() == 1764 && clip->GetFrequency() == 22050,
                   "the clip's length was not read");
    findings.Check(clip != nullptr && clip->GetLoadState() == SoundHandle::kLoaded,
                   "the clip's sound did not load from the data folder");
    // Taken down in reverse: the player first, then the device, then the core. Finish follows so
    // that it sees the clean-up result too.
    findings.Check(PlayerCleanup(true), "the clean-up failed");
    DestroyGfxDevice();
    EngineCoreShutdown();
    findings.Finish();
}
} // namespace

TEST(BundleAudioClip, ABundledClipFindsItsSamplesFromAnotherWorkingFolder)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(BundledClipFindsItsSamplesFromAnotherWorkingFolder(), testing::ExitedWithCode(0), "^$");
}
