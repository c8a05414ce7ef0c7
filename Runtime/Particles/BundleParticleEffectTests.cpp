/*
 * Writes a small bundle with one particle system, starts the player on it and checks that
 * settings, burst, renderer and material arrive as described. The steps follow the start-up order:
 * engine core, bundle on disk, start without graphics, graphics device, graphics step, first
 * scene. Problems are gathered in one findings object, and the parent test judges the child
 * process by its exit code and error output.
 */
#include <gtest/gtest.h>

#include <string>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/GfxDevice/GfxDeviceCreation.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Player/StartupChildFindings.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Testing/TemporaryFolder.h"
#include "Tools/DataTool/BundleWriter.h"

// Start-up runs once per process, so the case runs in a child process (a death test expected to exit 0).
namespace
{
// Rate 0 leaves the burst as the sole source of particles, and 40 stays below the limit of 60, so
// the expected count is exact.
const char* const kParticleBundleDescription = R"({
  "scene": "Assets/Scenes/Effect.vanto",
  "materials": [ { "name": "Spark", "shader": "Particles/Alpha Blended" } ],
  "gameObjects": [ { "name": "Sparks",
    "particleSystem": { "material": "Spark", "duration": 1, "looping": false, "startLifetime": 0.8,
                        "startSpeed": 4, "startSize": 0.3, "startColor": [1, 0.8, 0.2, 1], "maxParticles": 60,
                        "rate": 0, "burst": 40, "shape": "sphere", "radius": 0.2 } } ]
})";

void BundledEffectLoadsAndBursts()
{
    StartupChildFindings findings;
    TemporaryFolder folder;
    findings.Check(folder.Create("bundleparticles"), "no temporary folder");
    EngineCoreInitialize();
    InitializeEngine();
    BundleWriter writer;
    std::string error;
    findings.Check(writer.ParseDescription(kParticleBundleDescription, error) && writer.Write(folder.GetPath(), error),
                   "bundle not written: " + error);
    const EngineString bundle(folder.GetPath().c_str());
    findings.Check(PlayerInitEngineNoGraphics(bundle + "/Data", bundle), "the start without graphics failed");
    // The device has to exist before the graphics step that follows.
    findings.Check(CreateGfxDeviceForTests() != nullptr, "no graphics device");
    findings.Check(PlayerInitEngineGraphics(), "the graphics step failed");
    findings.Check(LoadFirstScene(false) == nullptr, "the synchronous first scene load handed back an operation");

    dynamic_array<Object*> systems(kMemTempAlloc);
    Object::FindObjectsOfType(&TypeOf::ParticleSystem, systems, true);
    findings.Check(systems.size() == 1, std::to_string(systems.size()) + " particle systems in the scene");
    // Stays null unless exactly one system was found, so the checks below are skipped rather than
    // run on a wrong object.
    auto* system = systems.size() == 1 ? static_cast<ParticleSystem*>(systems[0]) : nullptr;
    if (system != nullptr)
    {
        const InitialModule& initial = system->GetInitialModule();
        findings.Check(!system->GetSettings().looping && system->GetSettings().lengthInSec == 1.0f,
                       "the playback settings were not read");
        // The colour is stored in bytes: 0.8 becomes 204 and 0.2 becomes 51.
        findings.Check(initial.startSize.scalar == 0.3f && initial.maxNumParticles == 60 &&
                           initial.startColor.maxColor == ColorRGBA32(255, 204, 51, 255),
                       "the start values were not read");
        findings.Check(system->GetEmissionModule().burstCountInUse == 1 &&
                           system->GetEmissionModule().burstCount[0] == 40,
                       "the burst was not read");
        // Played on awake: the first frame's burst.
        ParticleSystem::BeginUpdate(1.0f / 30.0f);
        ParticleSystem::EndUpdateAll();
        // A frame of 1/30 second is far shorter than the 0.8 second lifetime, so none of the 40
        // has died yet.
        findings.Check(system->GetParticleCount() == 40,
                       std::to_string(system->GetParticleCount()) + " particles after the first frame");
    }
    const ParticleSystemRenderer* renderer = system != nullptr ? system->FindRenderer() : nullptr;
    findings.Check(renderer != nullptr, "no renderer beside the system");
    if (renderer != nullptr)
    {
        // Two slots are expected although the description names one material: slot 0 is the
        // particles', the other is for trails.
        findings.Check(renderer->GetMaterialCount() == 2, "the renderer has no trail slot");
        const auto* material = static_cast<Material*>(FindObjectInRegistry(renderer->GetMaterial(0)));
        const Shader* shader = material != nullptr ? material->GetShader() : nullptr;
        findings.Check(shader != nullptr && shader->GetShaderName() == "Particles/Alpha Blended",
                       "the particles' material has not the particle shader");
    }
    findings.Check(PlayerCleanup(true), "the clean-up failed");
    DestroyGfxDevice();
    EngineCoreShutdown();
    // The death test needs the process to end with code 0; returning from this function to the
    // test would count as a failure.
    findings.Finish();
}
} // namespace

TEST(BundleParticleEffect, AWrittenBurstOfBillboardsLoadsWithItsMaterialAndBursts)
{
    // In this style the child runs the test binary anew instead of going on from a fork, so it
    // begins with no engine state.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The pattern matches empty error output, so a child that exits with 0 but prints to stderr
    // fails too.
    EXPECT_EXIT(BundledEffectLoadsAndBursts(), testing::ExitedWithCode(0), "^$");
}
