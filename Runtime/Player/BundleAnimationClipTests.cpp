/*
 * Writes a small bundle with one animation clip, starts the player on it without graphics, and
 * checks that the loaded clip kept its curve, event and time range. The work runs in a child
 * process, which collects its findings and reports them through its exit. The parent only checks
 * how that child ended.
 */
#include <gtest/gtest.h>

#include <string>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Player/StartupChildFindings.h"
#include "Testing/TemporaryFolder.h"
#include "Tools/DataTool/BundleWriter.h"

// Start-up runs once per process, so the case runs in a child process (a death test expected to exit 0).
namespace
{
// The event at 0.5 lies after the last key at 0.25, so the clip's range shows whether events are
// counted as well as keys.
const char* const kAnimationBundleDescription = R"({
  "scene": "Assets/Scenes/Banner.vanto",
  "animationClips": [ { "name": "BannerRise", "sampleRate": 30,
                        "floatCurves": [ { "path": "Banner", "attribute": "m_SizeDelta.y", "classID": 224,
                                           "keys": [[0.1, 0], [0.25, 48, 192, 0]] } ],
                        "events": [ { "time": 0.5, "function": "OnBannerRisen", "data": "top" } ] } ],
  "gameObjects": [ { "name": "Banner" } ]
})";

void BundledClipLoadsWithItsCurvesEventsAndRange()
{
    StartupChildFindings findings;
    TemporaryFolder folder;
    findings.Check(folder.Create("bundleanimation"), "no temporary folder");
    EngineCoreInitialize();
    InitializeEngine();
    BundleWriter writer;
    std::string error;
    // The bundle is written only if the description parsed, and either failure leaves its reason
    // in error.
    findings.Check(writer.ParseDescription(kAnimationBundleDescription, error) && writer.Write(folder.GetPath(), error),
                   "bundle not written: " + error);
    const EngineString bundle(folder.GetPath().c_str());
    findings.Check(PlayerInitEngineNoGraphics(bundle + "/Data", bundle), "the start without graphics failed");
    findings.Check(LoadFirstScene(false) == nullptr, "the synchronous first scene load handed back an operation");

    dynamic_array<Object*> clips(kMemTempAlloc);
    Object::FindObjectsOfType(&TypeOf::AnimationClip, clips, true);
    findings.Check(clips.size() == 1, std::to_string(clips.size()) + " animation clips loaded");
    // The cast is made only when exactly one clip was found. Later checks test for null first, so
    // a missing clip is recorded as a finding and not dereferenced.
    auto* clip = clips.size() == 1 ? static_cast<AnimationClip*>(clips[0]) : nullptr;
    findings.Check(clip != nullptr && std::string(clip->GetName()) == "BannerRise" && clip->IsLegacy(),
                   "the clip's name or legacy flag was not read");
    findings.Check(clip != nullptr && clip->m_FloatCurves.size() == 1 &&
                       clip->m_FloatCurves[0].curve.GetKeyCount() == 2 && clip->m_FloatCurves[0].classID == 224,
                   "the clip's curve was not read");
    findings.Check(clip != nullptr && clip->m_Events.size() == 1 &&
                       std::string(clip->m_Events[0].functionName.c_str()) == "OnBannerRisen",
                   "the clip's event was not read");
    // The range runs from the first key to the event, derived once the clip has loaded.
    findings.Check(clip != nullptr && clip->GetRange().start == 0.1f && clip->GetLength() == 0.5f,
                   "the clip's range is not its keys' and events'");
    // The player is cleaned up while the engine core is still running; the core is shut down after
    // it.
    findings.Check(PlayerCleanup(true), "the clean-up failed");
    EngineCoreShutdown();
    findings.Finish();
}
} // namespace

// The child has to exit by itself: a death test whose statement simply returns counts as failed.
TEST(BundleAnimationClip, ABundledClipLoadsWithItsCurvesEventsAndRange)
{
    // This style starts the test program anew for the child, so it does not inherit the state of
    // tests that ran before.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The pattern matches empty error output, and the exit code must be 0 as well.
    EXPECT_EXIT(BundledClipLoadsWithItsCurvesEventsAndRange(), testing::ExitedWithCode(0), "^$");
}
