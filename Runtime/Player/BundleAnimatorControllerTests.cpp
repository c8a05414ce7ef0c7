/*
 * Writes a small data folder from a JSON description, starts the player on it without graphics and
 * checks that the one animator controller comes back with its states, transitions, parameters and
 * names. That case starts the engine, so it runs in a death-test child that gathers findings and
 * ends through them. The second test starts no engine: it hands broken descriptions to the writer
 * and compares the whole error text.
 */
#include <gtest/gtest.h>

#include <string>

#include "Runtime/Animation/AnimatorController.h"
#include "Runtime/Animation/Kinetra/ControllerConstant.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Player/StartupChildFindings.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Testing/TemporaryFolder.h"
#include "Tools/DataTool/BundleWriter.h"

// Start-up runs once per process, so the case runs in a child process (a death test expected to exit 0).
namespace
{
// The checks below depend on the order in this text. "Show" is value 0 and "Fade" value 1;
// "Hidden" is state 0 and "Shown" state 1. The trigger leads from Hidden to Shown, and exit time
// alone leads back.
const char* const kBannerDescription = R"({
  "scene": "Assets/Scenes/Banner.vanto",
  "animatorControllers": [
    { "name": "NotificationBanner",
      "parameters": [ { "name": "Show", "type": "trigger" }, { "name": "Fade", "type": "float", "default": 0.5 } ],
      "layers": [
        { "name": "Base Layer", "weight": 1,
          "states": [
            { "name": "Hidden", "transitions": [ { "to": "Shown", "conditions": [ { "mode": "if", "parameter": "Show" } ] } ] },
            { "name": "Shown", "transitions": [ { "to": "Hidden", "exitTime": 1 } ] } ] } ] }
  ],
  "gameObjects": [ { "name": "Banner" } ]
})";

// The folder is written after both initialisation calls and before the player starts on its Data
// subfolder. Each step reports into the findings instead of stopping, so later steps must cope
// with an earlier failure.
void BundledControllerLoadsWhole()
{
    StartupChildFindings findings;
    TemporaryFolder folder;
    findings.Check(folder.Create("bundlecontroller"), "no temporary folder");
    EngineCoreInitialize();
    InitializeEngine();
    BundleWriter writer;
    std::string error;
    findings.Check(writer.ParseDescription(kBannerDescription, error) && writer.Write(folder.GetPath(), error),
                   "bundle not written: " + error);
    const EngineString bundle(folder.GetPath().c_str());
    findings.Check(PlayerInitEngineNoGraphics(bundle + "/Data", bundle), "the start without graphics failed");
    // The case loads no scene, and the Banner object does not refer to the controller, so the
    // asset file is loaded whole by its path. The check takes 0 as success.
    findings.Check(GetPersistentManager().LoadFileCompletely(folder.GetPath() + "/Data/sharedassets0.assets") == 0,
                   "the scene's assets did not load");

    dynamic_array<Object*> controllers(kMemTempAlloc);
    Object::FindObjectsOfType(&TypeOf::AnimatorController, controllers, true);
    findings.Check(controllers.size() == 1, std::to_string(controllers.size()) + " animator controllers loaded");
    // Anything but exactly one controller gives null here, so a wrong count is reported and the
    // checks that need the object are skipped.
    const auto* banner = controllers.size() == 1 ? static_cast<const AnimatorController*>(controllers[0]) : nullptr;
    const kinetra::ControllerConstant* constant = banner != nullptr ? banner->GetControllerConstant() : nullptr;
    findings.Check(constant != nullptr && std::string(banner->GetName()) == "NotificationBanner",
                   "the banner has no controller constant");
    if (constant != nullptr)
    {
        findings.Check(constant->m_LayerCount == 1 && constant->m_StateMachineArray[0]->m_StateCount == 2,
                       "the banner has not one layer of two states");
        // Default values are kept by type, apart from the list of all parameters: Fade is value 1
        // but the first float, so its 0.5 is at index 0 of the floats.
        findings.Check(constant->m_Values->m_Count == 2 &&
                           constant->m_Values->m_ValueArray[0].m_Type == kinetra::kTriggerType &&
                           constant->m_DefaultValues->m_FloatValues[0] == 0.5f,
                       "the banner's parameters were not stored");
        const kinetra::StateConstant& shown = *constant->m_StateMachineArray[0]->m_StateConstantArray[1];
        findings.Check(shown.m_TransitionConstantArray[0]->m_HasExitTime &&
                           shown.m_TransitionConstantArray[0]->m_DestinationState == 0,
                       "the shown state does not return by exit time");
        // The constant holds an identifier for the parameter, not its text; the controller turns
        // that hash back into "Show".
        findings.Check(std::string(banner->GetStringFromHash(constant->m_Values->m_ValueArray[0].m_ID).c_str()) ==
                           "Show",
                       "the name table does not name the trigger");
    }
    // Finish comes last so that a failed clean-up still counts as a finding.
    findings.Check(PlayerCleanup(true), "the clean-up failed");
    EngineCoreShutdown();
    findings.Finish();
}
} // namespace

TEST(BundleAnimatorController, TheBannersControllerIsStoredWithTheScenesAssetsAndLoadsWhole)
{
    // In this style the child runs the test program anew up to the death test, so it does not
    // inherit engine state from tests run before.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(BundledControllerLoadsWhole(), testing::ExitedWithCode(0), "^$");
}

TEST(BundleAnimatorController, DescriptionMistakesAreNamed)
{
    // One faulty controller and the exact message it must give.
    struct Case
    {
        const char* controller;
        const char* error;
    };
    const Case cases[] = {
        {R"({ "name": "C", "layers": [ { "name": "L", "states": [ { "name": "A", "transitions": [ { "to": "B" } ] } ] } ] })",
         "a transition leads to \"B\", which is no state of its layer"},
        {R"({ "name": "C", "layers": [ { "name": "L", "states": [] } ] })",
         "layer \"L\" needs a non-empty \"states\" array"},
        {R"({ "name": "C" })", "animator controller \"C\" needs a \"layers\" array"},
        {R"({ "name": "C", "parameters": [ { "name": "P", "type": "vector" } ], "layers": [] })",
         "\"type\" must be one of \"float\", \"int\", \"bool\", \"trigger\""},
        {R"({ "name": "C", "layers": [ { "name": "L", "states": [ { "name": "A", "clips": [0, 1] } ] } ] })",
         "state \"A\" blends 2 clips and needs as many thresholds"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.error);
        BundleWriter writer;
        std::string error;
        // The fragment becomes the sole entry of the controllers array. The description has no
        // scene or game objects, so the expected message must come from the controller itself.
        const std::string description = std::string(R"({ "animatorControllers": [ )") + test.controller + " ] }";
        EXPECT_FALSE(writer.ParseDescription(description, error));
        // One side is a std::string, so the texts are compared, not the pointers.
        EXPECT_EQ(test.error, error);
    }
}
