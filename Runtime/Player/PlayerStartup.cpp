#include "Runtime/Player/PlayerStartup.h"

#include "Runtime/Files/ApplicationFolders.h"

#include <cstdio>
#include <string>

#include "Runtime/AssetBundles/AssetBundleLoadFromAsyncOperation.h"
#include "Runtime/Camera/RenderLoops/SkyboxRendering.h"
#include "Runtime/Core/Callbacks/EngineCallbacks.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Init/InitCleanup.h"
#include "Runtime/Core/Interfaces/IRenderingFrame.h"
#include "Runtime/Core/Interfaces/ITextRendering.h"
#include "Runtime/Core/Interfaces/IVRDevice.h"
#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Log/LogMessageStore.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/Core/Threads/ThreadId.h"
#include "Runtime/Core/Utilities/EngineVersion.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/Files/AsyncReadManager.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/FileUtilities.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Blit.h"
#include "Runtime/Graphics/Camera.h"
#include "Runtime/Graphics/GraphicsSettings.h"
#include "Runtime/Graphics/InstancedDrawing.h"
#include "Runtime/Graphics/IntermediateRenderer.h"
#include "Runtime/Graphics/Mesh/StaticVertexFormat.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Graphics/RenderTexturePool.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Loading/BackgroundWorker.h"
#include "Runtime/Loading/GlobalManagers.h"
#include "Runtime/Loading/LoadSceneOperation.h"
#include "Runtime/Loading/PreloadManager.h"
#include "Runtime/Loading/Scene.h"
#include "Runtime/Loading/SceneManager.h"
#include "Runtime/ObjectUtility/BatchDelete.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/AwakeFromLoadMode.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Platform/PlayerPrefs.h"
#include "Runtime/Platform/ScreenManager.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/PlayerPause.h"
#include "Runtime/Player/RuntimeInitialize.h"
#include "Runtime/Player/Screenshot.h"
#include "Runtime/Player/SourceRevision.h"
#include "Runtime/Resources/BuiltinPathRemaps.h"
#include "Runtime/Resources/BuiltinResourceManager.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderTimeValues.h"
#include "Runtime/Time/DelayedCallManager.h"
#include "Runtime/Time/TimeManager.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace
{
// A finished scene load leaves no free temporary render texture behind.
void CollectTemporaryRenderTexturesAfterSceneLoad(int32_t, const AwakeFromLoadQueue&, int32_t)
{
    if (RenderTexturePool* pool = GetRenderTexturePoolPtr())
        pool->GarbageCollect(0);
}

// What was queued for drawing may name the objects a scene change just destroyed.
void ClearRenderNodeQueueAtSceneChange()
{
    if (IRenderingFrame* rendering = GetIRenderingFrame())
        rendering->ClearRenderNodeQueue();
}

// Hide flag 4: objects that live outside scenes and go only in the last sweep.
constexpr uint32_t kHideFlagDontSave = 4;
// Every global manager index 0..23.
constexpr uint32_t kAllGlobalManagers = (1u << ManagerContext::kGlobalManagerCount) - 1u;

bool s_EngineCoreInitialized = false;
bool s_EngineGraphicsInitialized = false;
// InitializeEngine has run since the last CleanupEngine (a tool may run it before the start-up does).
bool s_EngineInitialized = false;
bool s_EngineClassesRegistered = false;
EngineString s_DataFolder;

std::string DataFilePath(const char* name)
{
    const EngineString path = AppendPathName(s_DataFolder, name);
    return std::string(path.data(), path.size());
}

// Instance identifiers of every object in the registry, taken under its lock, so that deleting
// while walking the list cannot disturb the walk.
dynamic_array<int32_t> SnapshotInstanceIDs()
{
    dynamic_array<int32_t> instanceIDs(kMemTempAlloc);
    ObjectRegistry::Table& table = GetObjectRegistry().GetTable();
    instanceIDs.reserve(table.Size());
    for (auto it = table.begin(); it != table.end(); ++it)
        instanceIDs.push_back(it->first);
    return instanceIDs;
}

// The managers in the table go last, from the highest slot down: the active scene's as well as the global ones.
bool IsGlobalOrInstalledManager(const Object& object)
{
    if (object.IsDerivedFrom(&TypeOf::GlobalGameManager))
        return true;
    for (int slot = ManagerContext::kGlobalManagerCount; slot < ManagerContext::kManagerCount; ++slot)
    {
        if (GetManagerByIndex(slot) == &object)
            return true;
    }
    return false;
}

bool IsRootGameObject(Object& object)
{
    if (object.GetType() != &TypeOf::GameObject)
        return false;
    const Transform* transform = static_cast<GameObject&>(object).QueryTransform();
    return transform == nullptr || transform->GetParent() == nullptr;
}

// Destroys, as a script would, the root game objects that are not persistent and pass the filter.
template <class Filter> void DestroyRootGameObjects(Filter filter)
{
    const dynamic_array<int32_t> instanceIDs = SnapshotInstanceIDs();
    for (int32_t instanceID : instanceIDs)
    {
        // Children went with an earlier root: look every identifier up again.
        Object* object = FindObjectInRegistry(instanceID);
        if (object == nullptr || object->IsPersistent() || !IsRootGameObject(*object) || !filter(*object))
            continue;
        DestroyObjectWithChecks(object);
    }
}

// Deletes at once every registered object that passes the filter; the registry lock is held.
template <class Filter> void DeleteObjects(Filter filter)
{
    const dynamic_array<int32_t> instanceIDs = SnapshotInstanceIDs();
    for (int32_t instanceID : instanceIDs)
    {
        Object* object = FindObjectInRegistry(instanceID);
        if (object != nullptr && filter(*object))
            DeleteObjectInternal(object);
    }
}

// Deletes the manager in the slot and clears the slot; its file binding went before the registry lock.
void DestroyManager(int slot)
{
    Object* manager = GetManagerByIndex(slot);
    if (manager == nullptr)
        return;
    DeleteObjectInternal(manager);
    SetManagerByIndex(slot, nullptr);
}

void RegisterAllNativeClasses()
{
    // Registration and numbering are once per process: the registry outlives a restart of the player.
    if (s_EngineClassesRegistered || GetTypeRegistry().GetRuntimeTypeCount() != 0)
    {
        s_EngineClassesRegistered = true;
        return;
    }
    RegisterAllTypes(GetTypeRegistry());
    GetTypeRegistry().InitializeAllTypes();
    s_EngineClassesRegistered = true;
}

// Loads scene 0 of the build settings as the first scene ("level0" with "sharedassets0.assets", which
// the current directory resolves in the data folder). Asynchronously it hands back the operation, with
// one reference for the caller; synchronously it waits and gives null.
LoadSceneOperation* StartFirstSceneLoad(bool asynchronous)
{
    GetRuntimeSceneManager().ClearDontDestroyOnLoadObjects();
    if (TimeManager* time = GetTimeManagerPtr())
        time->ResetTime(true);
    BuildSettings* buildSettings = GetBuildSettingsPtr();
    const EngineString scenePath = buildSettings != nullptr ? buildSettings->GetScenePathAt(0) : EngineString();
    if (scenePath.empty())
    {
        ErrorString("No scene is listed in the build settings: nothing to load at start-up.");
        return nullptr;
    }
    RuntimeSceneManager& scenes = GetRuntimeSceneManager();
    if (asynchronous)
        return scenes.LoadSceneAsync(scenePath.c_str(), "level0", "sharedassets0.assets", Hash128(), 0,
                                     kLoadSceneFirstScene, false);
    static_cast<void>(
        scenes.LoadScene(scenePath.c_str(), "level0", "sharedassets0.assets", Hash128(), 0, kLoadSceneFirstScene));
    return nullptr;
}

// A camera gives its grab textures back at the end of its own render (the camera render entry).
void AfterCameraRender()
{
    Shader::ProcessPendingFixups();
}
} // namespace

void EngineCoreInitialize()
{
    if (s_EngineCoreInitialized)
        return;
    CurrentThread::SetMainThreadID(CurrentThread::GetID());
    s_EngineCoreInitialized = true;
    // The main thread's temporary allocator ("ALLOC_TEMP_THREAD", 1 MiB) and the collector.
    RuntimeInitialize();
    // The file system is one of the init functions (Files unit), as are the object registry and the
    // persistent manager.
    RunInitCallbacks();
}

bool PlayerInitEngineNoGraphics(const EngineString& dataFolder, const EngineString& bundlePath)
{
    // Both absolute before the data folder becomes the current directory, against which relative paths
    // resolve from then on.
    s_DataFolder = GetFileSystem().ToAbsolute(dataFolder.c_str());
    const EngineString bundleFolder = GetFileSystem().ToAbsolute(bundlePath.c_str());
    SetCurrentDirectory(s_DataFolder);
    // Scripts find the content folder and the streaming assets under the folder read here, not beside
    // the executable.
    SetDataFolderPath(s_DataFolder);
    InstallBuiltinPathRemaps(bundleFolder);
    InitializeEngine();

    const std::string archive = DataFilePath("data.vanto3d");
    GetFileSystem().MountPlayerDataArchive(s_DataFolder.c_str(), archive.c_str());

    const std::string managers = DataFilePath("globalgamemanagers");
    if (!IsFileCreated(EngineString(managers.c_str())))
    {
        PrintConsoleError("No GlobalGameManagers file was found, quitting player!\n");
        return false;
    }
    // Data files are named by their bare names, as the first scene is and as other files' references
    // name them, so that each file has one entry in the persistent manager.
    const EngineString error = LoadEarlyGlobalManagers("globalgamemanagers");
    if (!error.empty())
    {
        PrintConsoleError("PlayerInitEngineNoGraphics settings: %s\n", error.c_str());
        return false;
    }
    GetEngineCallbacks().initializedEngineNoGraphics.Invoke();
    return true;
}

void InitializeEngine()
{
    CurrentThread::SetMainThreadID(CurrentThread::GetID());
    if (s_EngineInitialized)
        return;
    s_EngineInitialized = true;
    StartBatchDeleteThread();
    RegisterAllNativeClasses();
    // The managed-attribute manager keeps no state of its own: its answers come from the managed helper.
    if (PersistentManager* persistentManager = GetPersistentManagerPtr())
        persistentManager->CreateClassCategoryCache(GetTypeRegistry().GetRuntimeTypeCount());
    if (GetAsyncReadManagerPtr() == nullptr)
        CreateAsyncReadManager();
    GetMessageHandler().Initialize(GetTypeRegistry(), &TypeOf::Object);
    InitializeManagerTypes();
    CreateIntermediateRendererPools();
    GetGlobalCallbacks().InitializeOnce();
    GetGlobalCallbacks().initialized.Invoke();
    // A screen a test put in stays.
    if (GetScreenManagerPtr() == nullptr)
        InitScreenManager();
    GetTypeRegistry().CallInitializeClass();
    RegisterCorePlayerLoopSlots();
}

bool PlayerInitEngineGraphics()
{
    InitializeEngineGraphics();
    const EngineString reason =
        CheckGraphicsRequirements(GetGraphicsCaps(), GetGfxDevice().GetRenderer(), GetActiveColorSpace());
    if (!reason.empty())
    {
        PrintConsoleError("PlayerInitEngineGraphics: GPU not supported; %s\n", reason.c_str());
        return false;
    }
    const EngineString error =
        LoadGlobalManagersAndPreloadData("globalgamemanagers", "globalgamemanagers.assets", kAllGlobalManagers);
    if (!error.empty())
    {
        PrintConsoleError("PlayerInitEngineGraphics: %s\n", error.c_str());
        return false;
    }
    GetEngineCallbacks().initializedEngineGraphics.Invoke();
    return true;
}

void InitializeEngineGraphics()
{
    if (s_EngineGraphicsInitialized)
        return;
    PrintfConsole("Initialize engine version: %s\n", GetEngineVersionWithRevision());
    if (!HasJobQueue())
        CreateJobSystem();
    // Started again after a clean-up stopped it.
    GetBackgroundWorker().Start();
    ShaderPassContext::CreateGlobal();
    InitializeInstancingSupport();
    StaticVertexFormat::ResolveAll();
    GetTypeRegistry().CallPostInitializeClass();
    GetMessageHandler().ResolveCallbacks();
    if (BuiltinResourceManager* resources = GetBuiltinResourceManager())
        resources->InitializeResources();
    SetTimeShaderConstants(-1.0f);
    ShaderLab::InitializeGlobalMaximumShaderLOD();
    Shader::SetBuiltinShaderLoader(
        [](const char* name)
        {
            BuiltinResourceManager* resources = GetBuiltinResourceManager();
            return resources != nullptr ? static_cast<Shader*>(resources->GetResource(&TypeOf::Shader, name)) : nullptr;
        });
    // Without the built-in resources file (a bare null-device start) there is no error shader, and unusable
    // shaders keep no runtime form.
    Shader::GetDefault();
    // The listed shader variants exist before the first frame draws with them.
    if (GraphicsSettings* settings = GetGraphicsSettingsPtr())
        settings->WarmUpPreloadedShaders();
    // When a camera's render ends its grab textures go back to the pool, and shaders that became usable or
    // unusable while it rendered are repaired before the next camera.
    SetAfterCameraRenderCallback(&AfterCameraRender);
    if (!GetSceneCallbacks().sceneLoaded.Contains(&CollectTemporaryRenderTexturesAfterSceneLoad))
        GetSceneCallbacks().sceneLoaded.Register(&CollectTemporaryRenderTexturesAfterSceneLoad);
    if (!GetEngineCallbacks().sceneObjectsUnloaded.Contains(&ClearRenderNodeQueueAtSceneChange))
        GetEngineCallbacks().sceneObjectsUnloaded.Register(&ClearRenderNodeQueueAtSceneChange);
    s_EngineGraphicsInitialized = true;
    GetEngineCallbacks().initializedEngineGraphicsModules.Invoke();
}

AsyncOperation* LoadFirstScene(bool asynchronous)
{
    GetRuntimeSceneManager().PrepareFirstSceneLoad();
    GetEngineCallbacks().beforeFirstSceneLoad.Invoke();
    if (IVRDevice* device = GetIVRDevice(); device != nullptr && device->TakesOverFirstSceneLoad())
    {
        device->StartFirstSceneLoad();
        return nullptr;
    }
    return StartFirstSceneLoad(asynchronous);
}

void PlayerAfterLevelLoad(LoadSceneMode mode)
{
    if (mode == kLoadSceneSingle)
        ResetLevelState();
}

void ResetLevelState()
{
    GetEngineCallbacks().levelUnloaded.Invoke();
    if (RenderTexturePool* pool = GetRenderTexturePoolPtr())
        pool->GarbageCollect(0);
    if (GfxDevice* device = GetUncheckedGfxDevice())
        device->InvalidateState();
    ClearLogMessagesOnce();
    scriptrt::CollectFull();
    if (PlayerLoopFunction updateRenderers = GetPlayerLoopSlots().frame[kUpdateSceneRenderers])
        updateRenderers();
    if (Object* physics = GetManagerByIndex(ManagerContext::kPhysicsManager))
        physics->AwakeFromLoad(kDefaultAwakeFromLoad);
    if (DelayedCallManager* calls = GetDelayedCallManagerPtr())
        calls->Update(kAfterLoadingCompleted);
    // The new level's objects take the current quality level's texture limits and upload budget.
    if (QualitySettings* quality = GetQualitySettingsPtr())
    {
        quality->ApplySettings();
        UpdateAsyncUploadSettings();
    }
}

bool PlayerCleanup(bool /*forced*/)
{
    SetPlayerPause(kPlayerPausedInBackground);
    NotifyApplicationQuit();
    GetEngineCallbacks().playerQuit.Invoke();
    DeletePreloadManager();
    static_cast<void>(PlayerPrefs::Sync());
    CleanupEngine();
    ShutdownScriptingRuntime();
    DestroyJobSystem();
    // The persistent manager and the asynchronous read manager go with the init table's cleanup
    // (EngineCoreShutdown), after the last object that could reach them.
    return true;
}

void CleanupEngine()
{
    if (GfxDevice* device = GetUncheckedGfxDevice())
        device->Finish();
    DestroyAllObjects();
    if (PersistentManager* persistentManager = GetPersistentManagerPtr())
        persistentManager->DestroyClassCategoryCache();
    GetMessageHandler().Cleanup();
    GetTypeRegistry().CallCleanupClass();
    GetGlobalCallbacks().InitializeOnce();
    GetGlobalCallbacks().cleanup.Invoke();
    DestroyIntermediateRendererPools();
    CleanupEngineGraphics();
    s_EngineInitialized = false;
    StopBatchDeleteThread();
    if (BackgroundWorker* worker = GetBackgroundWorkerPtr())
        worker->Stop();
    DestroyCursorSettings();
    CleanupScreenManager();
}

void CleanupEngineGraphics()
{
    if (!s_EngineGraphicsInitialized)
        return;
    SetAfterCameraRenderCallback(nullptr);
    CleanupInstancingSupport();
    GetSceneCallbacks().sceneLoaded.Unregister(&CollectTemporaryRenderTexturesAfterSceneLoad);
    GetEngineCallbacks().sceneObjectsUnloaded.Unregister(&ClearRenderNodeQueueAtSceneChange);
    if (RenderTexturePool* pool = GetRenderTexturePoolPtr())
        pool->DestroyAll();
    Shader::DestroyErrorForm();
    Graphics::ForgetBlitMaterials();
    ReleaseSkyboxBuffers();
    if (BuiltinResourceManager* resources = GetBuiltinResourceManager())
        resources->DestroyAllResources();
    ShaderPassContext::DestroyGlobal();
    s_EngineGraphicsInitialized = false;
}

void DestroyAllObjects()
{
    GetEngineCallbacks().beforeObjectsDestroyed.Invoke();
    DestroyRootGameObjects([](Object& object) { return (object.GetHideFlags() & kHideFlagDontSave) == 0; });
    DestroyRootGameObjects([](Object&) { return true; });
    // Bundles left loaded give back their archives and backing files while the file systems and the
    // persistence manager still know them; the sweep below would free the bundle objects only.
    UnloadAllAssetBundles();
    // Materials outlive the scene: their live sheets go now, before the shaders and textures they name.
    dynamic_array<Object*> materials(kMemTempAlloc);
    Object::FindObjectsOfType(&TypeOf::Material, materials, false);
    for (Object* material : materials)
        static_cast<Material*>(material)->ClearProperties();

    // The persistent manager takes its own lock before the registry's: the managers leave their files
    // before the registry lock is taken, so that the two locks are never taken the other way round.
    if (PersistentManager* persistentManager = GetPersistentManagerPtr())
    {
        for (int slot = ManagerContext::kManagerCount - 1; slot >= 1; --slot)
        {
            if (Object* manager = GetManagerByIndex(slot))
                persistentManager->MakeObjectUnpersistent(manager->GetInstanceID(), 0);
        }
    }

    LockObjectRegistry();
    // Cached text meshes and pooled render textures hold objects the sweep below deletes.
    if (TextRendering::ITextRendering* text = GetITextRendering())
        text->FlushGeneratorCache();
    if (RenderTexturePool* pool = GetRenderTexturePoolPtr())
        pool->DestroyAll();
    DeleteObjects([](Object& object)
                  { return (object.GetHideFlags() & kHideFlagDontSave) == 0 && !IsGlobalOrInstalledManager(object); });
    GetEngineCallbacks().objectsDestroyed.Invoke();
    DeleteObjects([](Object& object) { return !IsGlobalOrInstalledManager(object); });
    // The player settings answer questions other managers ask while they go: they go last.
    for (int slot = ManagerContext::kManagerCount - 1; slot >= 1; --slot)
        DestroyManager(slot);
    DeleteObjects([](Object&) { return true; });
    for (int slot = 0; slot < ManagerContext::kManagerCount; ++slot)
        SetManagerByIndex(slot, nullptr);
    // A screenshot being encoded still reads pixels the engine owned.
    WaitForScreenshotWriter();
    UnlockObjectRegistry();
}

void EngineCoreShutdown()
{
    if (!s_EngineCoreInitialized)
        return;
    s_EngineCoreInitialized = false;
    // The file system, and its data folder with it, goes with the cleanup callbacks, which still see
    // the data folder.
    RunCleanupCallbacks();
    s_DataFolder = EngineString();
    SetDataFolderPath(EngineString());
    RuntimeCleanup();
}

bool IsEngineCoreInitialized()
{
    return s_EngineCoreInitialized;
}

bool IsEngineGraphicsInitialized()
{
    return s_EngineGraphicsInitialized;
}

const EngineString& GetPlayerDataFolder()
{
    return s_DataFolder;
}

const char* GetEngineVersionWithRevision()
{
    // Built without the engine's heap, so that it outlives the memory manager.
    static char text[64] = {};
    if (text[0] == '\0')
        std::snprintf(text, sizeof(text), "%s (%s)", kEngineVersionText, kEngineRevision);
    return text;
}
