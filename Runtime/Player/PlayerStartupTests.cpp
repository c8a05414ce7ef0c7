/*
 * Drives the player's start-up and shutdown calls in the shell's order against a small bundle
 * written to a temporary folder, and checks the engine's state between the steps. A case brings
 * the core up, initializes the engine, writes the bundle, then takes the start as far as it needs,
 * with the test in the shell's place creating and destroying the graphics device. What a case
 * finds wrong is gathered in a findings object and settled by its closing Finish call. The
 * recording statics and callbacks let a case compare the order in which things happened with the
 * order it expects. The TEST entries at the end only launch these functions as death tests.
 */
#include "Runtime/Player/PlayerStartup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Runtime/AssetBundles/AssetBundle.h"
#include "Runtime/AssetBundles/AssetBundleLoadFromAsyncOperation.h"
#include "Runtime/AssetBundles/TestData/BundleTestSupport.h"
#include "Runtime/Core/Callbacks/EngineCallbacks.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Init/InitCleanup.h"
#include "Runtime/Core/Interfaces/ITextRendering.h"
#include "Runtime/Core/Interfaces/IVRDevice.h"
#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/Files/ApplicationFolders.h"
#include "Runtime/Files/Archive/ArchiveStorageReader.h"
#include "Runtime/Files/AsyncReadManager.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/GfxDevice/ShaderPropertyName.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/Camera.h"
#include "Runtime/Graphics/GraphicsSettings.h"
#include "Runtime/Graphics/IntermediateRenderer.h"
#include "Runtime/Graphics/MeshIntermediateRenderer.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/RenderTexturePool.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Loading/PreloadManager.h"
#include "Runtime/Loading/Scene.h"
#include "Runtime/Loading/SceneManager.h"
#include "Runtime/Networking/WebRequest/WWW.h"
#include "Runtime/Networking/WebRequest/WebRequestTestSupport.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/ObjectEventList.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TypeRegistry.h"
#include "Runtime/Platform/ShellScreenManager.h"
#include "Runtime/Player/CameraClearRender.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/StartupChildFindings.h"
#include "Runtime/Resources/BuiltinResourceManager.h"
#include "Runtime/Scripting/AsyncOperation.h"
#include "Runtime/Scripting/Serialization/ManagedJSONTransfer.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/Shaders/GrabPass.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderVariantCollection.h"
#include "Runtime/Time/DelayedCallManager.h"
#include "Runtime/Time/TimeManager.h"
#include "Testing/LogCapture.h"
#include "Testing/TemporaryFolder.h"
#include "Tools/DataTool/BundleWriter.h"

// Start-up and shutdown run once per process, so each case runs in a child process of its own
// (a death test that is expected to exit with 0) and reports what it found wrong on stderr.
namespace
{
// Raised once for each run of the init functions; StartAndStopInOrder expects it to stay at 1
// after two core initializations.
int s_CountedInits = 0;
// As a namespace-scope object this registers itself during static initialization, before a test
// body runs, so the counter is already among the init functions when EngineCoreInitialize calls
// RunInitCallbacks.
const InitCleanupRegistrar s_CountingRegistrar([](void*) { ++s_CountedInits; }, nullptr, 100);

// Slot numbers in the order the managers were destroyed, compared after the clean-up with the
// slots that were filled before it.
std::vector<int> s_DestroyedManagers;

// The slot number travels inside the userData pointer itself, so nothing is allocated for a
// listener and nothing has to outlive the manager it is attached to.
void RecordManagerDestroyed(void* userData, Object*, int32_t eventKind)
{
    // A listener may be told of other events as well; counting them would put a slot in the list
    // without its manager having gone.
    if (eventKind == kObjectEventDestroy)
        s_DestroyedManagers.push_back(static_cast<int>(reinterpret_cast<intptr_t>(userData)));
}

// Checks further down depend on these values: the fixed step of 0.02, one preloaded shader
// collection, and two root objects. Ground is a child of World, so the scene has three game
// objects but a root count of 2. Change the text and those checks must change with it.
const char* const kDescription = R"({
  "scene": "Assets/Scenes/Test.vanto",
  "time": { "fixedTimestep": 0.02 },
  "preloadedShaders": [ { "name": "Startup",
                          "variants": [ { "shader": "Legacy Shaders/Diffuse", "passType": "ForwardBase" } ] } ],
  "gameObjects": [
    { "name": "World", "children": [ { "name": "Ground", "position": [0, -1, 0] } ] },
    { "name": "Camera", "position": [0, 1, -10] }
  ]
})";

// Writes the bundle with the engine's classes registered, as the data tool does.
bool WriteBundle(const std::string& folder, const BundleWriter::Faults& faults, std::string& error)
{
    // The faults are set before Write so that they shape the output. A description that fails to
    // parse stops at the && and writes nothing, leaving the parser's text in error.
    BundleWriter writer;
    writer.SetFaults(faults);
    return writer.ParseDescription(kDescription, error) && writer.Write(folder, error);
}

// The full life of a player in one process: core, engine, bundle, start without graphics, device,
// graphics step, first scene, six frames, a camera render, clean-up and core shutdown. Later
// checks use pointers and identifiers taken earlier, so the order of the blocks matters.
void StartAndStopInOrder()
{
    // Checks don't stop the case: a failed one is recorded and the run goes on, which is why the
    // code below guards its pointers before using them even after checking them.
    StartupChildFindings findings;
    TemporaryFolder folder;
    findings.Check(folder.Create("playerstartup"), "no temporary folder");

    EngineCoreInitialize();
    // The second call must return at the initialized flag, before RunInitCallbacks; otherwise the
    // counter would reach 2.
    EngineCoreInitialize();
    findings.Check(IsEngineCoreInitialized(), "the core is not initialised");
    findings.Check(s_CountedInits == 1, "the init functions ran " + std::to_string(s_CountedInits) + " times");

    // Comes before the bundle is written because the writer needs the registered classes.
    // PlayerInitEngineNoGraphics calls InitializeEngine again, and that call returns early since
    // the engine is already marked initialized.
    InitializeEngine();
    findings.Check(HasIntermediateRendererPools(), "the engine started without the code-issued draws' pools");
    std::string error;
    findings.Check(WriteBundle(folder.GetPath(), BundleWriter::Faults(), error), "bundle not written: " + error);

    // The root of the bundle is the second argument of the start and its Data subfolder the first:
    // built-in resources are found from the one, the global managers and the scene from the other.
    const EngineString bundle(folder.GetPath().c_str());
    findings.Check(PlayerInitEngineNoGraphics(bundle + "/Data", bundle), "the start without graphics failed");
    // Compared in absolute form because the start makes the folder absolute before it changes the
    // current directory and tells scripts of that form.
    findings.Check(GetDataFolderPath() == GetFileSystem().ToAbsolute((bundle + "/Data").c_str()),
                   "scripts are told of a data folder other than the bundle's: " +
                       std::string(GetDataFolderPath().c_str()));
    // Slots the early load must have filled. Among them are the player settings (0), the input
    // manager (1), the build settings (10) and the graphics settings (6); the graphics settings
    // have to be here already because the graphics step warms up their shaders before it loads the
    // remaining managers.
    for (int slot : {0, 1, 10, 6, 11, 19})
        findings.Check(HasManagerByIndex(slot), "manager " + std::to_string(slot) + " is missing");
    // The time manager serves as the marker between the two loads: it arrives only with
    // LoadGlobalManagersAndPreloadData, the last stage of the graphics step.
    findings.Check(!HasManagerByIndex(ManagerContext::kTimeManager), "the time manager came before the graphics step");
    const FileSystem::ResourcePaths& resourcePaths = GetFileSystem().GetResourcePaths();
    findings.Check(std::find(resourcePaths.begin(), resourcePaths.end(),
                             EngineString("Resources/vanto_builtin_extra")) != resourcePaths.end(),
                   "the built-in extra resources' folder is not a resource path");

    // The shell's part of the sequence. The device must exist by now, since the graphics step
    // reads its renderer for the GPU check and builds device resources.
    findings.Check(CreateGfxDeviceForTests() != nullptr, "no graphics device");
    findings.Check(PlayerInitEngineGraphics(), "the graphics step failed");
    findings.Check(IsEngineGraphicsInitialized(), "graphics not marked initialised");
    // The render settings' class hook made the built-in textures once the device existed.
    const Texture2D* white = GetBuiltinTextures().GetWhiteTexture();
    // The identifier is kept, not just the pointer, because the texture is to be looked up once
    // more after the clean-up has destroyed it; 0 stands for a texture that was never made.
    findings.Check(white != nullptr && white->GetTextureID() != 0, "the built-in textures were not made with graphics");
    const int32_t whiteID = white != nullptr ? white->GetInstanceID() : 0;
    // The graphics settings warmed their preloaded collection up and name the default sprite material, which
    // draws with the built-in sprite shader.
    const GraphicsSettings* graphics = GetGraphicsSettingsPtr();
    // The size must be exactly 1, the number of collections in the description, and it's tested
    // before element 0 is read.
    const Object* preloaded = graphics != nullptr && graphics->m_PreloadedShaders.size() == 1
                                  ? ResolvePPtr(graphics->m_PreloadedShaders[0].GetInstanceID())
                                  : nullptr;
    // The type is compared before the cast, so a reference that resolves to some other kind of
    // object gives a finding and not a read through the wrong class.
    findings.Check(preloaded != nullptr && preloaded->GetType() == &TypeOf::ShaderVariantCollection &&
                       static_cast<const ShaderVariantCollection*>(preloaded)->IsWarmedUp(),
                   "the preloaded shader collection was not warmed up at graphics start-up");
    // Each link from settings to material to shader may be missing, and a missing one turns the
    // next into null, so a break anywhere ends in the single check below.
    const Object* sprites = graphics != nullptr ? ResolvePPtr(graphics->GetSpritesDefaultMaterial(false)) : nullptr;
    const Shader* spriteShader = sprites != nullptr && sprites->GetType() == &TypeOf::Material
                                     ? static_cast<const Material*>(sprites)->GetShader()
                                     : nullptr;
    findings.Check(sprites != nullptr && std::string(sprites->GetName()) == "Sprites-Default" &&
                       spriteShader != nullptr && spriteShader->GetShaderName() == "Sprites/Default",
                   "the graphics settings name no default sprite material drawing with the sprite shader");
    // Pairs each built-in pass with the shader name its setting must resolve to, so a swapped pair
    // of settings fails as surely as a missing one. The message names the shader that was
    // expected.
    for (const auto& [pass, name] :
         {std::pair<int, const char*>{kBuiltinDeferredShading, "Hidden/Internal-DeferredShading"},
          std::pair<int, const char*>{kBuiltinDeferredReflections, "Hidden/Internal-DeferredReflections"},
          std::pair<int, const char*>{kBuiltinLegacyDeferredLighting, "Hidden/Internal-PrePassLighting"},
          std::pair<int, const char*>{kBuiltinMotionVectors, "Hidden/Internal-MotionVectors"},
          std::pair<int, const char*>{kBuiltinLightHalo, "Hidden/Internal-Halo"},
          std::pair<int, const char*>{kBuiltinLensFlare, "Hidden/Internal-Flare"}})
    {
        const Object* shader = graphics != nullptr
                                   ? ResolvePPtr(graphics->GetBuiltinShaderSettings(pass).m_Shader.GetInstanceID())
                                   : nullptr;
        findings.Check(shader != nullptr && shader->GetType() == &TypeOf::Shader &&
                           static_cast<const Shader*>(shader)->GetShaderName() == name,
                       std::string("the graphics settings do not name ") + name + " for their pass");
    }
    const BuiltinResourceManager* resources = GetBuiltinResourceManager();
    findings.Check(resources != nullptr && resources->IsLoadingEnabled() &&
                       resources->FindResourceInstanceID(&TypeOf::Font, "Arial.ttf") != 0,
                   "the built-in resources were not initialised with graphics");
    // InitializeOnce, which InitializeEngine calls before invoking the initialized callbacks, must
    // have put in both halves. With only the first, the lists would be registered at start-up and
    // never taken out at clean-up.
    findings.Check(GetGlobalCallbacks().initialized.Contains(&RegisterManagedJSONTransferLists) &&
                       GetGlobalCallbacks().cleanup.Contains(&UnregisterManagedJSONTransferLists),
                   "managed JSON reading is not registered with the engine's start-up and clean-up");
    // The pointer is used again after the frames below; the manager stays in its slot until
    // PlayerCleanup.
    TimeManager* time = GetTimeManagerPtr();
    findings.Check(time != nullptr, "no time manager after the graphics step");
    if (time != nullptr)
        findings.Check(time->GetFixedDeltaTime() == 0.02f, "the time manager's fixed step was not read");

    // Asynchronously the operation comes back, and the scene is there once the preload queue ran it.
    AsyncOperation* firstScene = LoadFirstScene(true);
    findings.Check(firstScene != nullptr, "the asynchronous first scene load handed back no operation");
    // Runs the preload queue until it's empty. Without it the scene checks below would race with
    // the load.
    GetPreloadManager().WaitForAllOperations();
    if (firstScene != nullptr)
    {
        findings.Check(firstScene->IsDone(), "the first scene operation is not done after the wait");
        // LoadFirstScene hands the operation over with one reference for the caller, and this
        // gives it back.
        firstScene->Release();
    }
    VantoScene* scene = GetRuntimeSceneManager().GetActiveScene();
    // World and Camera are the two roots; Ground hangs under World and isn't counted.
    findings.Check(scene != nullptr && scene->GetRootCount() == 2, "the first scene has not its two roots");

    const int kFrames = 6;
    for (int frame = 0; frame < kFrames; ++frame)
    {
        SetRenderingEnabled(true);
        // A draw issued from code lasts for the frame it was issued in.
        findings.Check(MeshIntermediateRenderer::Create(Matrix4x4f::identity, nullptr, 0, 0, 1, true, 0, nullptr) !=
                           nullptr,
                       "no code-issued draw could be made");
        PlayerLoop();
        // Checked after every pass: a count of 1 after the first frame would mean that the draw is
        // carried into the second, and later frames would add to it.
        findings.Check(GetGlobalIntermediateRenderers().GetCount() == 0, "a code-issued draw outlived its frame");
    }
    // Six PlayerLoop calls must give a count of 6, so neither the scene load nor the wait before
    // them may have counted as a frame.
    if (time != nullptr)
        findings.Check(time->GetFrameCount() == kFrames,
                       "the time manager counted " + std::to_string(time->GetFrameCount()) + " frames");

    // The end of a camera's render, through the render the player installs, hands the grab textures taken during
    // it, and those taken outside any render, back to the pool.
    InstallCameraClearRender();
    {
        // The test device shows no window: give the screen a size to grab from.
        if (ShellScreenManager* screen = GetShellScreenManagerPtr())
            screen->SetScreenSize(64, 64);
        // A camera of the test's own, so that the grab and the render concern the same camera and
        // nothing in the loaded scene is touched.
        GameObject& grabbing = CreateGameObject("GrabbingCamera", {"Transform", "Camera"});
        Camera* camera = static_cast<Camera*>(grabbing.QueryComponentByType(&TypeOf::Camera));
        bool reused = false;
        {
            // The capture covers only the grab; its block closes before the checks, so messages
            // logged later are not held in it.
            LogCapture noSurfaces;
            if (camera != nullptr)
                ShaderLab::GetGrabTexture(*camera, FastPropertyName("_StartupGrab").index, false, false, reused);
        }
        // This first count matters as much as the second: had no texture been taken, the 0 after
        // the render would prove nothing.
        findings.Check(ShaderLab::GetNamedGrabTextureCount() == 1, "no grab texture was taken");
        CullResults results;
        if (camera != nullptr)
            camera->Render(results, 0);
        findings.Check(ShaderLab::GetNamedGrabTextureCount() == 0, "a camera's render kept its grab textures");
        // Removed here so that the clean-up below starts from the loaded scene and the managers
        // alone.
        DestroyGameObjectHierarchy(grabbing);
    }

    // Filled from the highest slot down, the order in which DestroyAllObjects empties the table.
    // With slots 0, 1, 6, 10, 11 and 19 filled it would read 19, 11, 10, 6, 1, 0, and the destroy
    // events must give the same list.
    std::vector<int> presentManagers;
    for (int slot = ManagerContext::kManagerCount - 1; slot >= 0; --slot)
    {
        if (Object* manager = GetManagerByIndex(slot))
        {
            presentManagers.push_back(slot);
            // The slot goes through intptr_t to become a pointer and back the same way in
            // RecordManagerDestroyed, so the number survives the trip unchanged.
            ObjectEventList::AddEvent(manager->GetEventList(), &RecordManagerDestroyed,
                                      reinterpret_cast<void*>(static_cast<intptr_t>(slot)));
        }
    }
    findings.Check(PlayerCleanup(true), "the clean-up failed");
    // From index 27 down, the player settings (0) after every other manager.
    findings.Check(s_DestroyedManagers == presentManagers, "the managers were not destroyed from the top down");
    // Also covers the case of two empty lists, which the comparison above would accept. Slot 0
    // comes last because the descending loop stops at 1 and a final sweep deletes what is left.
    findings.Check(!s_DestroyedManagers.empty() && s_DestroyedManagers.back() == 0,
                   "the player settings were not destroyed last");
    // Goes through the whole table, not just the slots recorded above, since the clean-up sets
    // every slot to null at its end.
    for (int slot = 0; slot < ManagerContext::kManagerCount; ++slot)
        findings.Check(!HasManagerByIndex(slot), "manager " + std::to_string(slot) + " survived the clean-up");
    findings.Check(!IsEngineGraphicsInitialized(), "graphics still marked initialised");
    // Looked up by identifier because the pointer taken at start-up no longer names a live object.
    findings.Check(FindObjectInRegistry(whiteID) == nullptr && !GetBuiltinTextures().IsCreated(),
                   "the built-in textures outlived the engine clean-up");
    findings.Check(!HasIntermediateRendererPools(), "the code-issued draws' pools outlived the clean-up");
    findings.Check(resources == nullptr || resources->GetResources().empty(),
                   "the built-in resources outlived the graphics clean-up");
    // Only after PlayerCleanup, which still uses the device: CleanupEngine calls Finish on it
    // first and then releases pooled render textures and built-in resources.
    DestroyGfxDevice();
    EngineCoreShutdown();
    findings.Check(!IsEngineCoreInitialized(), "the core is still initialised");
    findings.Check(GetPlayerDataFolder().empty(), "the data folder was kept");
    // Shutdown sets the path to an empty string, after which the getter must fall back to Data
    // under the application's contents folder.
    findings.Check(GetDataFolderPath() == AppendPathName(GetApplicationContentsPath(), "Data"),
                   "scripts are still told of the stopped player's data folder");
    // Comes last: EXPECT_EXIT fails a statement that simply returns, so the case has to end the
    // process with its result.
    findings.Finish();
}

// A bundle without the build settings must make the start return false. The case stops there, with
// no PlayerCleanup, because the state left by the failure is what it checks.
void MissingBuildSettingsStopTheStart()
{
    StartupChildFindings findings;
    TemporaryFolder folder;
    findings.Check(folder.Create("playerstartup"), "no temporary folder");
    EngineCoreInitialize();
    InitializeEngine();
    BundleWriter::Faults faults;
    // Leaves slot 10 out of the written managers; the rest of the bundle is as usual, so a failure
    // can only come from that gap.
    faults.omittedManagers.push_back(ManagerContext::kBuildSettings);
    std::string error;
    findings.Check(WriteBundle(folder.GetPath(), faults, error), "bundle not written: " + error);

    const EngineString bundle(folder.GetPath().c_str());
    // LoadEarlyGlobalManagers returns an error text, which the start prints before it returns
    // false; the no-graphics callbacks are not invoked.
    findings.Check(!PlayerInitEngineNoGraphics(bundle + "/Data", bundle), "the start succeeded without index 10");
    // The managers loaded before index 10 stay; the ones after it were never read.
    findings.Check(HasManagerByIndex(ManagerContext::kPlayerSettings), "manager 0 is not set");
    findings.Check(HasManagerByIndex(ManagerContext::kInputManager), "manager 1 is not set");
    findings.Check(!HasManagerByIndex(ManagerContext::kBuildSettings), "manager 10 is set");
    // Slot 6 is read after slot 10 although its number is lower: the early load follows its own
    // order, not the numbering of the slots.
    findings.Check(!HasManagerByIndex(ManagerContext::kGraphicsSettings), "manager 6 was loaded after the failure");
    findings.Finish();
}

// Clean-up straight after InitializeEngine, with no bundle, no managers loaded and no graphics
// device. It shows that PlayerCleanup tolerates these gaps, and CleanupEngineGraphics returns at
// once because graphics never started.
void CleanupWithoutDataDestroysEveryObject()
{
    StartupChildFindings findings;
    EngineCoreInitialize();
    InitializeEngine();
    GameObject& scene = CreateGameObject("Scene", {"Transform"});
    GameObject& child = CreateGameObject("Child", {"Transform"});
    // As a child it isn't destroyed on its own account by the root pass; it has to go along with
    // its parent.
    findings.Check(child.QueryTransform()->SetParent(scene.QueryTransform(), kLocalPositionStays), "no parent");
    GameObject& kept = CreateGameObject("Kept", {"Transform"});
    // Hide flag 4 makes the first root pass skip the object, so the second, unfiltered one must
    // take it.
    kept.SetHideFlags(4);
    // Copied out beforehand, since the references above dangle once the clean-up has run. The
    // Transform's identifier stands for the components, which must go with their game object.
    const int32_t ids[] = {scene.GetInstanceID(), child.GetInstanceID(), kept.GetInstanceID(),
                           scene.QueryTransform()->GetInstanceID()};

    // No player settings: the quit notice is skipped and the teardown still runs.
    findings.Check(PlayerCleanup(false), "the clean-up failed");
    for (int32_t id : ids)
        findings.Check(FindObjectInRegistry(id) == nullptr, "object " + std::to_string(id) + " survived");
    EngineCoreShutdown();
    findings.Check(!IsEngineCoreInitialized(), "the core is still initialised");
    findings.Finish();
}

// A null device that claims the OpenGL ES 3 renderer, so that the requirements check applies the
// rules for that renderer without needing a driver.
class PlayerStartupES3Device : public NullGfxDevice
{
public:
    PlayerStartupES3Device() { m_Renderer = kGfxRendererOpenGLES3x; }
};

// The GPU check must fail the graphics step after InitializeEngineGraphics has run but before the
// remaining managers are read. Like the missing-manager case it ends without a clean-up.
void InsufficientGPUStopsTheGraphicsStep()
{
    StartupChildFindings findings;
    TemporaryFolder folder;
    findings.Check(folder.Create("playerstartup"), "no temporary folder");
    EngineCoreInitialize();
    InitializeEngine();
    std::string error;
    findings.Check(WriteBundle(folder.GetPath(), BundleWriter::Faults(), error), "bundle not written: " + error);
    const EngineString bundle(folder.GetPath().c_str());
    findings.Check(PlayerInitEngineNoGraphics(bundle + "/Data", bundle), "the start without graphics failed");
    // Kept so that it can be put back once the check is done.
    GfxDevice* created = CreateGfxDeviceForTests();
    findings.Check(created != nullptr, "no graphics device");
    // An OpenGL ES 3 device whose driver reports no ES 3 version.
    PlayerStartupES3Device device;
    SetGfxDevice(&device);
    // PlayerInitEngineGraphics hands the capabilities to the check separately from the renderer,
    // so both have to be set: the ES 3 renderer comes from the device, the level of 2 and version
    // 0.0 from here.
    GetGraphicsCaps().glesLevel = 2;
    GetGraphicsCaps().glMajorVersion = GetGraphicsCaps().glMinorVersion = 0;
    findings.Check(!PlayerInitEngineGraphics(), "the graphics step accepted a device below the minimum");
    // The check comes before the remaining managers are loaded.
    findings.Check(!HasManagerByIndex(ManagerContext::kTimeManager), "managers were loaded after the GPU check");
    SetGfxDevice(created);
    findings.Finish();
}

// The whole start, graphics included, on the test bundle.
void StartWithTheTestBundle(StartupChildFindings& findings, TemporaryFolder& folder)
{
    // The findings and the folder belong to the caller, because both are needed after this
    // returns: the scene files in the folder are read only when LoadFirstScene runs.
    findings.Check(folder.Create("playerstartup"), "no temporary folder");
    EngineCoreInitialize();
    InitializeEngine();
    std::string error;
    findings.Check(WriteBundle(folder.GetPath(), BundleWriter::Faults(), error), "bundle not written: " + error);
    const EngineString bundle(folder.GetPath().c_str());
    findings.Check(PlayerInitEngineNoGraphics(bundle + "/Data", bundle), "the start without graphics failed");
    findings.Check(CreateGfxDeviceForTests() != nullptr, "no graphics device");
    findings.Check(PlayerInitEngineGraphics(), "the graphics step failed");
}

// Shutdown while the loading thread still holds the first scene: the quit stops the loader before the
// scenes are unloaded, so nothing of the scene outlives the clean-up and the operation stays usable.
void CleanupWhileTheFirstSceneLoads()
{
    StartupChildFindings findings;
    TemporaryFolder folder;
    StartWithTheTestBundle(findings, folder);
    // Deliberately not waited for, unlike in StartAndStopInOrder, so the clean-up meets a load
    // still in progress.
    AsyncOperation* firstScene = LoadFirstScene(true);
    findings.Check(firstScene != nullptr, "the asynchronous first scene load handed back no operation");
    // PlayerCleanup deletes the preload manager before CleanupEngine destroys the objects; the
    // other way round, the loader could add objects behind the sweep.
    findings.Check(PlayerCleanup(true), "the clean-up failed");
    findings.Check(GetRuntimeSceneManager().GetSceneCount() == 0, "a scene outlived the clean-up");
    dynamic_array<Object*> gameObjects(kMemTempAlloc);
    Object::FindObjectsOfType(&TypeOf::GameObject, gameObjects, true);
    findings.Check(gameObjects.empty(), std::to_string(gameObjects.size()) + " game objects outlived the clean-up");
    for (int slot = 0; slot < ManagerContext::kManagerCount; ++slot)
        findings.Check(!HasManagerByIndex(slot), "manager " + std::to_string(slot) + " survived the clean-up");
    // The caller's reference is still held after the clean-up, so the operation must still be
    // valid here. It's released before EngineCoreShutdown takes the memory manager down.
    if (firstScene != nullptr)
        firstScene->Release();
    DestroyGfxDevice();
    EngineCoreShutdown();
    findings.Finish();
}

// Shutdown while a download stalls mid-body: the clean-up aborts it, so releasing the request (as a
// script's handle does when the runtime goes) does not wait for the transfer, and the waiting object's
// resume never runs on a destroyed object.
void CleanupWhileADownloadRuns()
{
    StartupChildFindings findings;
    TemporaryFolder folder;
    StartWithTheTestBundle(findings, folder);
    // The server lives in this process and its /stall route keeps the transfer unfinished, so the
    // clean-up is certain to find it running.
    web_test::LoopbackHttpServer server(&web_test::EngineRoute);
    WWW* download = WWW::Create(server.Url("/stall").c_str(), nullptr, 0, {});
    GameObject& waiter = CreateGameObject("Waiter", {});
    // Static because the two callbacks are lambdas without captures and have to reach the counters
    // without being handed anything.
    static int s_Resumes = 0;
    static int s_Cleanups = 0;
    // The wait is tied to the waiter object, which the clean-up destroys. Expected afterwards are
    // no resumes and exactly one call of the last function, which ends the wait.
    download->CallWhenDone([](Object*, void*) { ++s_Resumes; }, &waiter, nullptr, [](void*) { ++s_Cleanups; });
    findings.Check(!download->IsDone(), "the stalled download finished before the clean-up");

    findings.Check(PlayerCleanup(true), "the clean-up failed");
    // The test still holds its own reference to the request, so asking it after the clean-up is
    // allowed.
    findings.Check(download->IsDone(), "the clean-up left the download running");
    findings.Check(s_Resumes == 0, "the waiter was resumed during the clean-up");
    findings.Check(s_Cleanups == 1, "the wait was cleaned up " + std::to_string(s_Cleanups) + " times");
    download->Release();
    DestroyGfxDevice();
    EngineCoreShutdown();
    findings.Finish();
}

// Bundles a script left loaded, one downloaded (the stream road) and one read from its file: the
// clean-up unloads them, so once the asynchronous reader closes the files it keeps open (as it does when
// it goes) each archive reader is down to the reference the test took. The object sweep alone would
// free the bundle objects and lose the readers.
void CleanupGivesBackTheArchivesOfBundlesLeftLoaded()
{
    StartupChildFindings findings;
    TemporaryFolder folder;
    StartWithTheTestBundle(findings, folder);
    // One reader for each bundle, each holding a reference taken by keepReader.
    dynamic_array<ArchiveStorageReader*> readers(kMemTempAlloc);
    std::vector<EngineString> mountedFiles;
    // Writes an archive with a single node and notes the path under which it's mounted. For
    // CAB-left-file the disk file is CAB-left-file.bundle in the temporary folder and the noted
    // path archive:/CAB-left-file/CAB-left-file. The disk path is returned for loading.
    const auto archive = [&](const std::string& node)
    {
        const std::string path = folder.GetPath() + "/" + node + ".bundle";
        findings.Check(bundle_test::WriteBundleArchive(path, node, bundle_test::MakeBundleFile({}), 2),
                       "archive not written: " + node);
        mountedFiles.emplace_back(("archive:/" + node + "/" + node).c_str());
        return path;
    };
    // Takes a reference to the bundle's archive reader, so the reader can still be examined after
    // its bundle is gone. A bundle that wasn't loaded is reported and skipped, not dereferenced.
    const auto keepReader = [&](int32_t bundleID, const char* road)
    {
        Object* object = FindObjectInRegistry(bundleID);
        findings.Check(object != nullptr, std::string("no bundle from the ") + road);
        if (object == nullptr)
            return;
        ArchiveStorageReader* reader = static_cast<AssetBundle*>(object)->GetArchiveStorage();
        reader->AddRef();
        readers.push_back(reader);
    };

    // The two nodes have different names, so both archives can be mounted at the same time.
    WWW* download = WWW::Create(("file://" + archive("CAB-left-downloaded")).c_str(), nullptr, 0, {});
    keepReader(download->GetAssetBundle(), "download");
    // Only the request is given up; its bundle stays loaded, which is the state the clean-up has
    // to deal with.
    download->Release();
    AssetBundleLoadFromAsyncOperation* fromFile = LoadAssetBundleFromFile(archive("CAB-left-file").c_str(), 0, 0);
    keepReader(fromFile->GetAssetBundleInstanceID(), "file");
    fromFile->Release();

    findings.Check(PlayerCleanup(true), "the clean-up failed");
    dynamic_array<Object*> bundles(kMemTempAlloc);
    Object::FindObjectsOfType(&TypeOf::AssetBundle, bundles, false);
    findings.Check(bundles.empty(), std::to_string(bundles.size()) + " bundles outlived the clean-up");
    // Must precede the count below, because a file the asynchronous reader still holds open would
    // keep a reference to its archive reader and look like a leak.
    for (const EngineString& path : mountedFiles)
        AsyncReadManagerCloseFile(path);
    for (ArchiveStorageReader* reader : readers)
    {
        // The message takes the test's own reference off: a count of 3 is reported as 2 others.
        findings.Check(reader->GetRefCount() == 1, "an archive reader kept " +
                                                       std::to_string(reader->GetRefCount() - 1) +
                                                       " references besides the test's");
        reader->Release();
    }
    DestroyGfxDevice();
    EngineCoreShutdown();
    findings.Finish();
}

// A VR device that loads the first scene itself is told to start, and the player loads nothing.
class FirstSceneTakingVRDevice final : public IVRDevice
{
public:
    bool AcceptPlayerPause(int) override { return true; }
    void PlayerPauseChanged(bool) override {}
    bool ClaimRunInBackground(bool) override { return false; }
    // True makes LoadFirstScene call StartFirstSceneLoad on the device and return null before it
    // reaches the player's own loading.
    bool TakesOverFirstSceneLoad() const override { return true; }
    void StartFirstSceneLoad() override { ++starts; }
    int starts = 0;
};

void VRDeviceTakesTheFirstSceneLoadOver()
{
    StartupChildFindings findings;
    TemporaryFolder folder;
    StartWithTheTestBundle(findings, folder);
    FirstSceneTakingVRDevice device;
    SetIVRDevice(&device);
    // The load is asked for asynchronously, which would otherwise hand back an operation, so null
    // shows that the device's branch was taken.
    findings.Check(LoadFirstScene(true) == nullptr, "a load operation came back though the VR device took over");
    findings.Check(device.starts == 1, "the VR device was told to start " + std::to_string(device.starts) + " times");
    RuntimeSceneManager& scenes = GetRuntimeSceneManager();
    findings.Check(scenes.GetLoadingSceneCount() == 0, "the player started a scene load of its own");
    // LoadFirstScene prepares the start-up scene before it asks the VR device, so that scene, with
    // build index -1, stays active when the player loads none of its own.
    findings.Check(scenes.GetActiveScene() != nullptr && scenes.GetActiveScene()->GetBuildIndex() == -1,
                   "the start-up scene is not the active scene");
    // The device is a local object; its slot is emptied before the clean-up, so nothing run during
    // the teardown reaches it.
    SetIVRDevice(nullptr);
    findings.Check(PlayerCleanup(true), "the clean-up failed");
    DestroyGfxDevice();
    EngineCoreShutdown();
    findings.Finish();
}

// The steps of start-up, a single-scene load and shutdown, as the engine's callback lists and a few
// state probes at each of them see them.
std::vector<std::string> s_Steps;

void Step(const std::string& step)
{
    s_Steps.push_back(step);
}

// Fresh means one entry for each runtime type and none of them computed yet. A missing persistent
// manager or an empty cache counts as not fresh, so a cache that was never created can't pass.
bool CategoryCacheIsFresh()
{
    const PersistentManager* persistentManager = GetPersistentManagerPtr();
    if (persistentManager == nullptr)
        return false;
    const dynamic_array<uint8_t>& cache = persistentManager->GetClassCategoryCache();
    if (cache.size() != GetTypeRegistry().GetRuntimeTypeCount() || cache.empty())
        return false;
    for (uint8_t category : cache)
    {
        if (category != PersistentManager::kCategoryNotComputed)
            return false;
    }
    return true;
}

// The text module that was in the slot before the test's recorder replaced it; the
// objects-destroyed callback puts it back.
TextRendering::ITextRendering* s_RunningTextRendering = nullptr;

// Stands in for the text module to show when its caches are flushed; the other methods return
// empty values.
class RecordingTextRendering final : public TextRendering::ITextRendering
{
public:
    TextRendering::TextMeshGenerator* GetTextMeshGenerator(const char16_t*, int32_t, TextRendering::FontImpl*,
                                                           const TextRendering::TextMeshSettings&) override
    {
        return nullptr;
    }
    Vector2f GetCursorPosition(const TextRendering::TextMeshGenerator&, const Rectf&, int32_t) override
    {
        return Vector2f();
    }
    int32_t GetCursorIndex(const TextRendering::TextMeshGenerator&, const Rectf&, Vector2f) override { return 0; }
    void FlushGeneratorCache() override { Step("text caches flushed"); }
    int32_t GetCharacterCountFitting(TextRendering::Font&, const char16_t*, int32_t, int32_t, int32_t, int32_t) override
    {
        return 0;
    }
};

// Records a step at each engine callback and compares the whole sequence with a fixed list. Where
// state matters, the callback picks its text by probing that state, so something done too early or
// too late shows as a different step.
void StepsOfStartLoadAndShutdown()
{
    StartupChildFindings findings;
    TemporaryFolder folder;
    findings.Check(folder.Create("playerstartup"), "no temporary folder");
    std::string error;

    // All callbacks are registered before the engine is initialized, since the initialized list is
    // invoked inside InitializeEngine and a later registration would miss it.
    GetGlobalCallbacks().initialized.Register(
        []
        {
            Step(CategoryCacheIsFresh() ? "initialized, categories fresh" : "initialized, no category cache");
            // Adds a step that the expected list doesn't hold, so it fails the comparison if the
            // screen manager exists this early; InitializeEngine creates it after these callbacks.
            if (GetScreenManagerPtr() != nullptr)
                Step("screen manager before the initialized callbacks");
        });
    GetGlobalCallbacks().cleanup.Register(
        []
        {
            const PersistentManager* persistentManager = GetPersistentManagerPtr();
            // CleanupEngine drops the cache before it invokes these callbacks, while the
            // persistent manager itself lasts until EngineCoreShutdown; a null manager is
            // therefore also reported as wrong.
            Step(persistentManager != nullptr && persistentManager->GetClassCategoryCache().empty()
                     ? "cleanup, categories gone"
                     : "cleanup, category cache kept");
        });
    EngineCallbacks& engine = GetEngineCallbacks();
    engine.initializedEngineNoGraphics.Register([] { Step("no graphics"); });
    // The time manager tells the two graphics callbacks apart: it must be absent here, where only
    // the modules are up, and present in the next one, which follows the load of all managers.
    engine.initializedEngineGraphicsModules.Register(
        [] { Step(HasManagerByIndex(ManagerContext::kTimeManager) ? "graphics modules, late" : "graphics modules"); });
    engine.initializedEngineGraphics.Register(
        [] { Step(HasManagerByIndex(ManagerContext::kTimeManager) ? "graphics" : "graphics, no managers"); });
    engine.beforeFirstSceneLoad.Register(
        []
        {
            const VantoScene* active = GetRuntimeSceneManager().GetActiveScene();
            Step(active != nullptr && active->GetBuildIndex() == -1 ? "before first scene, start-up scene active"
                                                                    : "before first scene, no start-up scene");
        });
    // Expected once although two scenes are loaded: the first scene's load doesn't reset the level
    // state, the single-scene load does.
    engine.levelUnloaded.Register([] { Step("level unloaded"); });
    engine.playerQuit.Register([] { Step("quit"); });
    engine.beforeObjectsDestroyed.Register([] { Step("before objects destroyed"); });
    engine.objectsDestroyed.Register(
        []
        {
            // The running module takes its slot back before its clean-up deletes what the slot holds.
            SetITextRendering(s_RunningTextRendering);
            // DestroyAllObjects empties the pool before this callback, so the texture the test
            // leaves free in it must be gone by now.
            const RenderTexturePool* pool = GetRenderTexturePoolPtr();
            Step(pool == nullptr || pool->GetFreeCount() == 0 ? "objects destroyed"
                                                              : "objects destroyed, pooled textures kept");
        });

    EngineCoreInitialize();
    InitializeEngine();
    findings.Check(WriteBundle(folder.GetPath(), BundleWriter::Faults(), error), "bundle not written: " + error);
    const EngineString bundle(folder.GetPath().c_str());
    findings.Check(PlayerInitEngineNoGraphics(bundle + "/Data", bundle), "the start without graphics failed");
    findings.Check(CreateGfxDeviceForTests() != nullptr, "no graphics device");
    findings.Check(PlayerInitEngineGraphics(), "the graphics step failed");

    // An object kept by an earlier load would otherwise survive into the first scene.
    GameObject& earlier = CreateGameObject("Earlier", {"Transform"});
    // Either sign will do: the call reporting success or the list of kept objects no longer being
    // empty.
    findings.Check(GetRuntimeSceneManager().DontDestroyOnLoad(earlier) ||
                       !GetRuntimeSceneManager().GetDontDestroyOnLoadObjects().empty(),
                   "the earlier object was not kept");
    // Taken now because the first scene load must destroy the object: StartFirstSceneLoad clears
    // the kept objects before it loads anything.
    const int32_t earlierID = earlier.GetInstanceID();
    findings.Check(LoadFirstScene(false) == nullptr, "the synchronous first scene load handed back an operation");
    findings.Check(GetRuntimeSceneManager().GetActiveScene() != nullptr &&
                       GetRuntimeSceneManager().GetActiveScene()->GetBuildIndex() == 0,
                   "scene 0 is not the active scene");
    findings.Check(GetRuntimeSceneManager().GetDontDestroyOnLoadObjects().empty() &&
                       FindObjectInRegistry(earlierID) == nullptr,
                   "an object kept before start-up survived into the first scene");

    // A single-scene load: its level reset runs the calls waiting for loading to complete, and the
    // current quality level applies again.
    GameObject& waiter = CreateGameObject("Waiter", {"Transform"});
    // The delayed call below is bound to this object's identifier, so the object has to survive
    // the scene change that would otherwise destroy it.
    findings.Check(GetRuntimeSceneManager().DontDestroyOnLoad(waiter), "the waiter is not kept");
    // The call waits for the after-loading phase, which ResetLevelState runs. The step it records
    // therefore has to follow "level unloaded", the first thing the reset announces.
    if (DelayedCallManager* calls = GetDelayedCallManagerPtr())
        calls->CallDelayed(
            [](Object*, void*)
            {
                Step("after loading completed");
                return true;
            },
            waiter.GetInstanceID(), nullptr, nullptr, kAfterLoadingCompleted, 0.0f);
    else
        findings.Check(false, "no delayed call manager");
    QualitySettings* quality = GetQualitySettingsPtr();
    findings.Check(quality != nullptr, "no quality settings");
    const int limitBefore = Texture::GetMasterTextureLimit();
    // Moves the limit away from what the quality level set: a limit of 0 becomes 3. Without the
    // change the check after the load would pass even if the level were never applied again.
    Texture::SetMasterTextureLimit(limitBefore + 3, false);
    // A draw queued before the scene change names objects the change destroys: it goes with them.
    findings.Check(MeshIntermediateRenderer::Create(Matrix4x4f::identity, nullptr, 0, 0, 1, true, 0, nullptr) !=
                       nullptr,
                   "no code-issued draw could be made");
    const EngineString scenePath = GetBuildSettings().GetScenePathAt(0);
    // The single mode matters: PlayerAfterLevelLoad resets the level state for that mode alone.
    static_cast<void>(GetRuntimeSceneManager().LoadScene(scenePath.c_str(), "level0", "sharedassets0.assets", Hash128(),
                                                         0, kLoadSceneSingle));
    findings.Check(GetGlobalIntermediateRenderers().GetCount() == 0, "a code-issued draw outlived the scene change");
    // Compared with the quality level's own value and not with limitBefore, since the level is
    // what the reset applies.
    if (quality != nullptr)
        findings.Check(Texture::GetMasterTextureLimit() == quality->GetCurrent().textureQuality,
                       "the single-scene load did not apply the quality level again");

    // A free pooled texture and a text module, both released before the objects are deleted.
    RenderTexturePool& pool = GetRenderTexturePool();
    // Taken and released at once, which leaves it free in the pool. The level reset has just
    // collected the pool's free textures, so the count below is exactly 1.
    if (RenderTexture* temporary = pool.GetTemporary(8, 8, 0, 0, 0, 0, 0, 1))
        pool.ReleaseTemporary(temporary);
    findings.Check(pool.GetFreeCount() == 1, "no free pooled texture");
    RecordingTextRendering text;
    // Saved before the slot is overwritten; the objects-destroyed callback needs it to restore the
    // module.
    s_RunningTextRendering = GetITextRendering();
    SetITextRendering(&text);
    findings.Check(PlayerCleanup(true), "the clean-up failed");
    findings.Check(GetScreenManagerPtr() == nullptr, "the start-up's screen manager outlived the clean-up");
    DestroyGfxDevice();
    EngineCoreShutdown();

    // The flush stands between the two object steps because DestroyAllObjects clears the text
    // caches after the root objects go and before its sweep deletes what the caches may hold.
    const std::vector<std::string> expected = {
        "initialized, categories fresh",
        "no graphics",
        "graphics modules",
        "graphics",
        "before first scene, start-up scene active",
        "level unloaded",
        "after loading completed",
        "quit",
        "before objects destroyed",
        "text caches flushed",
        "objects destroyed",
        "cleanup, categories gone",
    };
    // The steps actually seen, one to a line, so that a failure shows the whole order and not just
    // that it differs.
    std::string seen;
    for (const std::string& step : s_Steps)
        seen += "  " + step + "\n";
    findings.Check(s_Steps == expected, "the steps ran as:\n" + seen);
    findings.Finish();
}

TEST(PlayerStartup, StartsFromTheToolsFolderRunsFramesAndShutsDownInOrder)
{
    // The threadsafe style runs the test binary afresh for the child, so its statics, such as the
    // init counter and the initialized flags, start from their first values.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Passes only if the child exits with 0 and writes nothing at all to stderr, the pattern being
    // an empty text from start to end.
    EXPECT_EXIT(StartAndStopInOrder(), testing::ExitedWithCode(0), "^$");
}

TEST(PlayerStartup, StepsOfStartUpSceneLoadAndShutdownRunInTheirOrder)
{
    // Set in each test, because googletest restores its flags when a test ends.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(StepsOfStartLoadAndShutdown(), testing::ExitedWithCode(0), "^$");
}

TEST(PlayerStartup, InsufficientGPUStopsTheGraphicsStep)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(InsufficientGPUStopsTheGraphicsStep(), testing::ExitedWithCode(0), "^$");
}

TEST(PlayerStartup, CleanupWithoutDataDestroysEveryObject)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(CleanupWithoutDataDestroysEveryObject(), testing::ExitedWithCode(0), "^$");
}

TEST(PlayerStartup, MissingManagerStopsTheStartWithTheEarlierManagersSet)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The missing manager here is the build settings, slot 10.
    EXPECT_EXIT(MissingBuildSettingsStopTheStart(), testing::ExitedWithCode(0), "^$");
}

TEST(PlayerStartup, CleanupWhileTheFirstSceneLoadsLeavesNothingBehind)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(CleanupWhileTheFirstSceneLoads(), testing::ExitedWithCode(0), "^$");
}

TEST(PlayerStartup, AVRDeviceThatTakesTheFirstSceneLoadOverIsToldToStartAndNothingLoads)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(VRDeviceTakesTheFirstSceneLoadOver(), testing::ExitedWithCode(0), "^$");
}

TEST(PlayerStartup, CleanupWhileADownloadRunsAbortsIt)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child must also end by itself: a clean-up that waited for the stalled transfer would
    // hang this test instead of failing a check.
    EXPECT_EXIT(CleanupWhileADownloadRuns(), testing::ExitedWithCode(0), "^$");
}
TEST(PlayerStartup, CleanupGivesBackTheArchivesOfBundlesLeftLoaded)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(CleanupGivesBackTheArchivesOfBundlesLeftLoaded(), testing::ExitedWithCode(0), "^$");
}
} // namespace
