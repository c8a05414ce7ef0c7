/*
 * Keeps the list of scenes and carries each one from a queued load, through integration, to its
 * unloading. LoadSceneAsync lists a new scene and queues an operation; IntegrateLoadedScene later
 * awakens the objects in the queue it is given, either beside the existing scenes or after
 * ReplaceScenes has destroyed the old world. The lists hold counted references, so a scene that is
 * still loading has one for m_Scenes and one for m_LoadingScenes. Level managers belong to a scene
 * and enter the global manager table when that scene is made active or replaces the others.
 */
#include "Runtime/Loading/SceneManager.h"
#include "Runtime/Loading/SceneAnalytics.h"

#include <algorithm>

#include "Runtime/AssetBundles/AssetBundleManager.h"
#include "Runtime/Core/Assert.h"
#include "Runtime/Core/Callbacks/EngineCallbacks.h"
#include "Runtime/Core/Init/RuntimeStatic.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/Loading/GlobalManagers.h"
#include "Runtime/Loading/LightmapSceneHooks.h"
#include "Runtime/Loading/LoadSceneOperation.h"
#include "Runtime/Loading/PreloadManager.h"
#include "Runtime/Loading/Scene.h"
#include "Runtime/Loading/SceneObjectUnloading.h"
#include "Runtime/Loading/UnloadUnusedAssetsOperation.h"
#include "Runtime/ObjectUtility/ComponentQueries.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/AwakeFromLoadMode.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/MessageData.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Resources/UnusedAssetCollection.h"
#include "Runtime/Serialize/AwakeFromLoadQueue.h"
#include "Runtime/Serialize/IDCollectorFunctor.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/Time/TimeManager.h"

namespace
{
RuntimeStatic<RuntimeSceneManager> s_SceneManager("Loading", "RuntimeSceneManager", kRuntimeStaticCreateAtInit, 0,
                                                  kMemSceneManager);
// Lives outside the manager, so the manager has to unregister its own functions when it is
// destroyed.
SceneCallbacks s_SceneCallbacks;
SceneManagerScriptingHooks s_ScriptingHooks;

// Objects with it are skipped when the previous world is destroyed.
constexpr uint32_t kHideFlagDontSave = 4;

constexpr const char* kAddToBuildSettings =
    "\nTo add a scene to the build settings use the menu File->Build Settings...";

// The classes of the four level managers, in slot order; null where this build has no such class.
const TypeRecord* LevelManagerType(int index)
{
    // The index counts from kFirstLevelManagerSlot, so 2 stands for slot kFirstLevelManagerSlot +
    // 2. Callers skip a slot whose type is null, which leaves its manager ID at 0.
    switch (index)
    {
    case 1:
        return &TypeOf::RenderSettings;
    case 2:
        return &TypeOf::LightmapSettings;
    case 3:
        return &TypeOf::NavMeshSettings;
    default:
        return nullptr; // occlusion culling settings have no class in this build
    }
}

void ForwardSceneLoaded(int32_t handle, const AwakeFromLoadQueue&, int32_t mode)
{
    // The hook is tested at each event, so the scripting layer may set or clear it after this
    // function was registered. The queue is not passed on to managed code.
    if (s_ScriptingHooks.sceneLoaded != nullptr)
        s_ScriptingHooks.sceneLoaded(handle, mode);
}

void ForwardSceneUnloaded(int32_t handle)
{
    if (s_ScriptingHooks.sceneUnloaded != nullptr)
        s_ScriptingHooks.sceneUnloaded(handle);
}

void ForwardActiveSceneChanged(int32_t previous, int32_t next)
{
    if (s_ScriptingHooks.activeSceneChanged != nullptr)
        s_ScriptingHooks.activeSceneChanged(previous, next);
}

void SetDontSave(int32_t instanceID, bool set)
{
    // Looked up by ID because the object may have been destroyed between setting the flag and
    // clearing it again.
    Object* object = FindObjectInRegistry(instanceID);
    if (object == nullptr)
        return;
    const uint32_t flags = object->GetHideFlags();
    // Only this one bit changes: flags of 1 become 5 when it is set, and 5 goes back to 1 when it
    // is cleared.
    object->SetHideFlags(set ? flags | kHideFlagDontSave : flags & ~kHideFlagDontSave);
}

// Every loaded scene keeps its level managers, whether it is the active one or not.
void MarkLevelManagersOfLoadedScenes(GenericSlowGarbageCollector& collector)
{
    // Null when the collection runs while no manager exists; there are no scenes to mark then.
    RuntimeSceneManager* manager = s_SceneManager.Get();
    if (manager == nullptr)
        return;
    dynamic_array<VantoScene*> scenes(kMemTempAlloc);
    // This also returns scenes that are loading or unloading, so their level managers are kept as
    // well.
    manager->GetLoadedScenes(scenes);
    for (const VantoScene* scene : scenes)
    {
        for (int i = 0; i < VantoScene::kLevelManagerCount; ++i)
        {
            const int32_t instanceID = scene->GetLevelManagerID(VantoScene::kFirstLevelManagerSlot + i);
            if (instanceID != 0)
                collector.MarkInstanceID(instanceID);
        }
    }
}
} // namespace

SceneCallbacks& GetSceneCallbacks()
{
    return s_SceneCallbacks;
}

void SetSceneManagerScriptingHooks(const SceneManagerScriptingHooks& hooks)
{
    // Replaces all hooks at once; a member left null in the new set switches that event off for
    // managed code.
    s_ScriptingHooks = hooks;
}

RuntimeSceneManager::RuntimeSceneManager()
    : m_Scenes(kMemSceneManager), m_LoadingScenes(kMemSceneManager), m_IntegratingScenes(kMemSceneManager),
      m_DontDestroyOnLoad(kMemSceneManager)
{
    // The lightmap indices of loaded renderers are in place before scripts hear of the load.
    RegisterLightmapSceneCallbacks();
    // Managed code hears of scene events through the scripting hooks.
    SceneCallbacks& callbacks = GetSceneCallbacks();
    callbacks.sceneLoaded.Register(&ForwardSceneLoaded);
    callbacks.sceneUnloaded.Register(&ForwardSceneUnloaded);
    callbacks.activeSceneChanged.Register(&ForwardActiveSceneChanged);
    callbacks.sceneLoaded.Register(&ReportSceneLoadedToAnalytics);
    callbacks.sceneLoadTimings.Register(&ReportSceneTimingsToAnalytics);
    GetEngineCallbacks().unusedAssetCollection.Register(&MarkLevelManagersOfLoadedScenes);
}

RuntimeSceneManager::~RuntimeSceneManager()
{
    // Goes through UnloadScene, which invokes no scene callback, so scripts get no unload events
    // from shutdown.
    UnloadAllScenes();
    SceneCallbacks& callbacks = GetSceneCallbacks();
    callbacks.sceneLoaded.Unregister(&ForwardSceneLoaded);
    callbacks.sceneUnloaded.Unregister(&ForwardSceneUnloaded);
    callbacks.activeSceneChanged.Unregister(&ForwardActiveSceneChanged);
    callbacks.sceneLoaded.Unregister(&ReportSceneLoadedToAnalytics);
    callbacks.sceneLoadTimings.Unregister(&ReportSceneTimingsToAnalytics);
    GetEngineCallbacks().unusedAssetCollection.Unregister(&MarkLevelManagersOfLoadedScenes);
    UnregisterLightmapSceneCallbacks();
}

VantoScene* RuntimeSceneManager::GetSceneByHandle(int32_t handle) const
{
    for (VantoScene* scene : m_Scenes)
    {
        if (scene->GetHandle() == handle)
            return scene;
    }
    return nullptr;
}

VantoScene* RuntimeSceneManager::CreateScene(const char* path)
{
    VantoScene* scene = VANTO_NEW(VantoScene, kMemSceneManager)(path);
    // The list takes over the reference the scene is created with; RemoveFromLists gives it back.
    m_Scenes.push_back(scene);
    return scene;
}

VantoScene* RuntimeSceneManager::CreateEmptyScene()
{
    VantoScene* scene = CreateScene("");
    // Only its level managers: no scene callback runs, so scripts never hear of the start-up scene.
    AwakeFromLoadQueue empty(kMemTempAlloc);
    scene->SetLoadState(VantoScene::kLoading);
    // While no scene is active, GetActiveScene returns the top of this stack, so the new scene is
    // the current one while its managers awake.
    PushIntegratingScene(*scene);
    // With an empty queue nothing stored can be found, so each level manager that has a class is
    // newly produced.
    CreateLevelManagers(*scene, empty);
    PopIntegratingScene();
    // Has to be set before the scene goes to SetActiveScene, which refuses any state but kLoaded.
    scene->SetLoadState(VantoScene::kLoaded);
    return scene;
}

void RuntimeSceneManager::PrepareFirstSceneLoad()
{
    if (m_Scenes.empty())
        SetActiveScene(CreateEmptyScene());
}

void RuntimeSceneManager::RemoveFromLists(VantoScene& scene)
{
    // The scene must be in m_Scenes. It may already have left m_LoadingScenes, but this method
    // does not look there.
    VantoScene** found = std::find(m_Scenes.begin(), m_Scenes.end(), &scene);
    VANTO_ASSERT(found != m_Scenes.end());
    m_Scenes.erase(found);
    // The active pointer holds no reference of its own, so it has to be cleared before the release
    // below, which may free the scene.
    if (m_ActiveScene == &scene)
        m_ActiveScene = nullptr;
    // Roots leave while the scene still exists, or they would stay linked to a scene that may be
    // gone.
    scene.RemoveAllRootTransforms();
    scene.Release();
}

void RuntimeSceneManager::UnloadScene(VantoScene* scene)
{
    // A scene that is still loading is in both lists. Its loading reference goes first; the one
    // held by m_Scenes keeps it valid until RemoveFromLists.
    VantoScene** loading = std::find(m_LoadingScenes.begin(), m_LoadingScenes.end(), scene);
    if (loading != m_LoadingScenes.end())
    {
        m_LoadingScenes.erase(loading);
        scene->Release();
    }
    RemoveFromLists(*scene);
}

void RuntimeSceneManager::UnloadAllScenes()
{
    // Each pass takes one scene out of m_Scenes, so the loop ends; starting at the back avoids
    // moving the rest.
    while (!m_Scenes.empty())
        UnloadScene(m_Scenes.back());
}

void RuntimeSceneManager::UnloadAllLoadingScenes()
{
    // Works on a copy, so the member list is already empty while the scenes are taken down one by
    // one.
    dynamic_array<VantoScene*> loading(m_LoadingScenes);
    m_LoadingScenes.clear();
    for (VantoScene* scene : loading)
    {
        // Gives up the loading list's reference only; the scene stays valid for the next two calls
        // through the one held by m_Scenes.
        scene->Release();
        scene->SetLoadState(VantoScene::kNotLoaded);
        RemoveFromLists(*scene);
    }
}

void RuntimeSceneManager::GetLoadedScenes(dynamic_array<VantoScene*>& scenes) const
{
    for (VantoScene* scene : m_Scenes)
    {
        // Scenes in kLoading and kUnloading are included too, so callers that need a finished
        // scene must check for kLoaded themselves.
        if (scene->GetLoadState() != VantoScene::kNotLoaded)
            scenes.push_back(scene);
    }
}

VantoScene* RuntimeSceneManager::GetActiveScene() const
{
    // During an additive load the active scene still wins; the integrating scene is returned only
    // while none is active.
    if (m_ActiveScene != nullptr)
        return m_ActiveScene;
    return GetIntegratingScene();
}

void RuntimeSceneManager::InstallLevelManagers(const VantoScene& scene)
{
    for (int i = 0; i < VantoScene::kLevelManagerCount; ++i)
    {
        const int slot = VantoScene::kFirstLevelManagerSlot + i;
        // An empty slot is passed over, which leaves the global table's entry for that slot as it
        // was.
        if (Object* manager = scene.GetLevelManager(slot))
            SetManagerByIndex(slot, manager);
    }
}

bool RuntimeSceneManager::SetActiveScene(VantoScene* scene)
{
    // Clearing the active scene runs no callback and leaves the installed level managers in place.
    if (scene == nullptr)
    {
        m_ActiveScene = nullptr;
        return true;
    }
    if (scene->GetLoadState() != VantoScene::kLoaded || scene == m_ActiveScene)
        return false;
    // Read before the member is overwritten; 0 tells listeners that no scene was active.
    const int32_t previous = m_ActiveScene != nullptr ? m_ActiveScene->GetHandle() : 0;
    m_ActiveScene = scene;
    // Comes before the callbacks, so listeners already find the new scene's managers in the global
    // table.
    InstallLevelManagers(*scene);
    GetSceneCallbacks().activeSceneChanged.Invoke(previous, scene->GetHandle());
    return true;
}

bool RuntimeSceneManager::UnloadSceneChecked(VantoScene& scene)
{
    // Compares addresses only, so a scene that is not listed is refused before anything is read
    // from it.
    if (std::find(m_Scenes.begin(), m_Scenes.end(), &scene) == m_Scenes.end())
        return false;
    const VantoScene::LoadState state = scene.GetLoadState();
    if (state == VantoScene::kLoading || state == VantoScene::kUnloading)
        return false;
    if (state == VantoScene::kLoaded)
    {
        size_t loaded = 0;
        // The count includes the scene itself, so 1 means it is the only one. Scenes still loading
        // do not count: with one loaded and one loading, the loaded one is refused.
        for (VantoScene* other : m_Scenes)
            loaded += other->GetLoadState() == VantoScene::kLoaded ? 1 : 0;
        if (loaded == 1)
        {
            WarningString(Format("Unloading the last loaded scene %s(build index: %d), is not supported. Please use "
                                 "SceneManager.LoadScene()/EditorSceneManager.OpenScene() to switch to another scene.",
                                 scene.GetPath(), scene.GetBuildIndex())
                              .c_str());
            return false;
        }
    }

    // Set before any object is destroyed, so a nested call for the same scene returns false and
    // SetActiveScene can't choose it again.
    scene.SetLoadState(VantoScene::kUnloading);
    if (m_ActiveScene == &scene)
    {
        // The first other loaded scene in list order takes over before the objects go. Its
        // managers are then in the global table by the time the old ones are destroyed.
        VantoScene* next = nullptr;
        for (VantoScene* other : m_Scenes)
        {
            if (other != &scene && other->GetLoadState() == VantoScene::kLoaded)
            {
                next = other;
                break;
            }
        }
        if (next != nullptr)
            SetActiveScene(next);
        else
            m_ActiveScene = nullptr;
    }
    // Identifiers: destroying one root may destroy others.
    dynamic_array<int32_t> roots(kMemTempAlloc);
    for (Transform& root : scene.GetRoots())
    {
        if (GameObject* gameObject = root.GetGameObjectPtr())
            roots.push_back(gameObject->GetInstanceID());
    }
    for (int32_t instanceID : roots)
        DestroyObjectWithChecks(FindObjectInRegistry(instanceID));
    // Listeners run after the roots are destroyed, but the scene is still listed, so
    // GetSceneByHandle can still find it by this handle.
    GetSceneCallbacks().sceneUnloaded.Invoke(scene.GetHandle());
    for (int i = 0; i < VantoScene::kLevelManagerCount; ++i)
    {
        const int32_t manager = scene.GetLevelManagerID(VantoScene::kFirstLevelManagerSlot + i);
        if (Object* object = FindObjectInRegistry(manager))
            DestroyAndFreeObject(object);
    }
    scene.ClearLevelManagers();
    scene.SetLoadState(VantoScene::kNotLoaded);
    // Must stay the last use of the scene, because the release inside may free it.
    RemoveFromLists(scene);
    return true;
}

void RuntimeSceneManager::MergeScenes(VantoScene& source, VantoScene& destination)
{
    // Takes the first root again and again, because removing it changes the list; holding an
    // iterator across the move would not work.
    while (!source.GetRoots().empty())
    {
        Transform& root = source.GetRoots().front();
        VantoScene::RemoveRootTransform(root, false);
        destination.AddRootTransform(root);
    }
    // The moved objects are no longer roots of the source, so unloading it does not destroy them;
    // the source's own level managers do go.
    UnloadSceneChecked(source);
}

bool RuntimeSceneManager::DontDestroyOnLoad(Object& object)
{
    GameObject* gameObject = nullptr;
    if (object.IsDerivedFrom(&TypeOf::GameObject))
        gameObject = static_cast<GameObject*>(&object);
    else if (object.IsDerivedFrom(&TypeOf::Component))
        gameObject = static_cast<Vanto::Component&>(object).GetGameObjectPtr();
    Transform* transform = gameObject != nullptr ? gameObject->QueryTransform() : nullptr;
    // An object that is neither a game object nor a component, or a component without a game
    // object, ends here as well. A game object without a transform is accepted.
    if (gameObject == nullptr || (transform != nullptr && transform->GetParent() != nullptr))
    {
        WarningStringObject("DontDestroyOnLoad only work for root GameObjects or components on root GameObjects.",
                            object.GetInstanceID());
        return false;
    }
    // An ID is kept rather than a pointer, so the object may be destroyed at any time;
    // ReplaceScenes drops such entries. A repeated ID adds nothing there, since the survivors are
    // gathered in a set.
    m_DontDestroyOnLoad.push_back(gameObject->GetInstanceID());
    // An object in no scene survives scene changes.
    if (transform != nullptr)
        VantoScene::RemoveRootTransform(*transform, false);
    return true;
}

bool RuntimeSceneManager::ResolveScene(const char* name, int32_t buildIndex, EngineString& scenePath,
                                       EngineString& levelFile, EngineString& sharedAssetsPath,
                                       int32_t& resolvedBuildIndex) const
{
    const BuildSettings* buildSettings = GetBuildSettingsPtr();
    resolvedBuildIndex = -1;
    // Only -1 asks for a lookup by name. Another negative index such as -2 skips this block and
    // fails the range check, where it becomes 4294967294.
    if (buildIndex == -1)
    {
        // Asset bundles are asked first, so a bundled scene wins over one of the same name in the
        // build settings. It counts only while its stream is loaded, and its resolved build index
        // stays -1.
        if (GetAssetBundleManager().GetSceneArchivePath(name, scenePath, levelFile) &&
            GetPersistentManager().IsExternalStreamLoaded(levelFile.c_str()))
        {
            sharedAssetsPath = levelFile + ".sharedAssets";
            return true;
        }
        // The bundle lookup may have filled these even though the stream is not loaded, so they
        // are emptied before the build settings are tried.
        scenePath.clear();
        levelFile.clear();
        buildIndex = buildSettings != nullptr ? buildSettings->GetSceneIndex(name) : -1;
        if (buildIndex == -1)
            return false;
    }
    // Unsigned: every negative index fails.
    if (buildSettings == nullptr ||
        static_cast<uint32_t>(buildIndex) >= static_cast<uint32_t>(buildSettings->GetSceneCount()))
        return false;
    scenePath = buildSettings->GetScenePathAt(buildIndex);
    levelFile = buildSettings->GetLevelFileName(buildIndex);
    resolvedBuildIndex = buildIndex;
    // An entry fails only when both strings are empty; one of them is enough to go on.
    if (scenePath.empty() && levelFile.empty())
        return false;
    // Build index 3 gives "sharedassets3.assets"; a bundled scene's file is named after its level
    // file instead.
    sharedAssetsPath = Format("sharedassets%d.assets", buildIndex);
    return true;
}

LoadSceneOperation* RuntimeSceneManager::LoadSceneByNameOrIndex(const char* name, int32_t buildIndex, bool additive,
                                                                bool mustCompleteNextFrame)
{
    // From here on the name can be passed on, dereferenced and formatted without further null
    // checks.
    if (name == nullptr)
        name = "";
    EngineString scenePath;
    EngineString levelFile;
    EngineString sharedAssetsPath;
    int32_t resolvedBuildIndex = -1;
    if (!ResolveScene(name, buildIndex, scenePath, levelFile, sharedAssetsPath, resolvedBuildIndex))
    {
        // The message follows what was asked for: an index of 0 or more is blamed even if a name
        // came with it, -2 with a name reports the name, and -2 without one reports both as
        // invalid.
        if (buildIndex >= 0)
            ErrorString(Format("Scene with build index: %d couldn't be loaded because it has not been added to the "
                               "build settings.%s",
                               buildIndex, kAddToBuildSettings)
                            .c_str());
        else if (*name != '\0')
            ErrorString(Format("Scene '%s' couldn't be loaded because it has not been added to the build settings or "
                               "the AssetBundle has not been loaded.%s",
                               name, kAddToBuildSettings)
                            .c_str());
        else
            ErrorString(
                Format("Cannot load scene: Invalid scene name (empty string) and invalid build index %d", buildIndex)
                    .c_str());
        return nullptr;
    }
    return LoadSceneAsync(scenePath.c_str(), levelFile.c_str(), sharedAssetsPath.c_str(), Hash128(), resolvedBuildIndex,
                          additive ? kLoadSceneAdditive : kLoadSceneSingle, mustCompleteNextFrame);
}

LoadSceneOperation* RuntimeSceneManager::LoadSceneAsync(const char* scenePath, const char* levelFile,
                                                        const char* sharedAssetsPath, const Hash128& identifier,
                                                        int32_t buildIndex, LoadSceneMode mode,
                                                        bool mustCompleteNextFrame)
{
    VantoScene* scene = VANTO_NEW(VantoScene, kMemSceneManager)(scenePath, sharedAssetsPath, identifier, buildIndex);
    // Listed before the load has run, so the scene can already be found by its handle while it is
    // loading.
    m_Scenes.push_back(scene);

    LoadSceneOperation* operation =
        VANTO_NEW(LoadSceneOperation, kMemSceneManager)(*scene, levelFile, mode, mustCompleteNextFrame);
    scene->SetLoadState(VantoScene::kLoading);
    // The second reference, for m_LoadingScenes. Whatever takes the scene out of that list must
    // release it, as UnloadScene, UnloadAllLoadingScenes and IntegrateLoadedScene do.
    scene->AddRef();
    m_LoadingScenes.push_back(scene);
    // Comes after the state and both lists are set, so the queued operation finds a fully recorded
    // scene.
    GetPreloadManager().QueueOperation(*operation);
    if (mode == kLoadSceneSingle)
        CreateUnloadUnusedAssetsOperation(1)->Release();
    return operation;
}

VantoScene* RuntimeSceneManager::LoadScene(const char* scenePath, const char* levelFile, const char* sharedAssetsPath,
                                           const Hash128& identifier, int32_t buildIndex, LoadSceneMode mode)
{
    LoadSceneOperation* operation =
        LoadSceneAsync(scenePath, levelFile, sharedAssetsPath, identifier, buildIndex, mode, false);
    // LoadSceneAsync has just appended the scene, so it is the last one. It has to be read before
    // the wait, during which the list may change.
    VantoScene* scene = m_Scenes.back();
    GetPreloadManager().WaitForAllOperations();
    // Gives back the caller's reference to the operation. The returned scene carries none of its
    // own and is valid only as long as something else, such as m_Scenes, holds it.
    operation->Release();
    return scene;
}

void RuntimeSceneManager::IntegrateLoadedScene(VantoScene& scene, AwakeFromLoadQueue& queue, LoadSceneMode mode)
{
    PushIntegratingScene(scene);
    if (mode == kLoadSceneAdditive)
    {
        // AwakeScene finds stored level managers by ID, so the IDs must be registered first. The
        // replacing path does this itself, once the old world is gone.
        queue.RegisterInstanceIDs();
        AwakeScene(scene, queue, mode);
    }
    else
    {
        ReplaceScenes(scene, queue, mode);
        if (mode == kLoadSceneFirstScene)
        {
            if (Object* physics = GetManagerByIndex(ManagerContext::kPhysicsManager))
                physics->AwakeFromLoad(kDefaultAwakeFromLoad);
        }
    }
    PopIntegratingScene();

    // Has to come before SetActiveScene below, which would otherwise refuse the scene.
    scene.SetLoadState(VantoScene::kLoaded);
    VantoScene** loading = std::find(m_LoadingScenes.begin(), m_LoadingScenes.end(), &scene);
    // The scene may have left the loading list already; its reference is then gone too and must
    // not be released twice.
    if (loading != m_LoadingScenes.end())
    {
        m_LoadingScenes.erase(loading);
        scene.Release();
    }
    // An additive load keeps the scene that is active. When there is none, this one takes over and
    // listeners get 0 as the previous handle.
    if (m_ActiveScene == nullptr)
        SetActiveScene(&scene);
}

void RuntimeSceneManager::CreateLevelManagers(VantoScene& scene, AwakeFromLoadQueue& queue)
{
    // Resets the slots to 0, which the loop below reads as "no manager yet".
    scene.ClearLevelManagers();
    for (int i = 0; i < VantoScene::kLevelManagerCount; ++i)
    {
        const TypeRecord* type = LevelManagerType(i);
        if (type == nullptr)
            continue;
        const int slot = VantoScene::kFirstLevelManagerSlot + i;
        // Refused managers are collected first, because removing them from the queue inside the
        // loop would change the group being walked.
        dynamic_array<Object*> refused(kMemTempAlloc);
        for (const AwakeFromLoadQueue::Item& item : queue.GetGroup(0))
        {
            if (item.type != type)
                continue;
            // A manager whose stored form did not read whole would run the scene on values no file held: it
            // leaves the queue before its check and awake and is destroyed below, and the scene gets a new one
            // instead, as if it stored none.
            Object* stored = FindObjectInRegistry(item.instanceID);
            if (stored != nullptr && static_cast<const GameManager*>(stored)->IsStoredFormDamaged())
            {
                ErrorString(FailedToLoadMessage(slot).c_str());
                refused.push_back(stored);
                continue;
            }
            // The first intact manager wins. With two of one class, IDs 10 and 12, the slot gets
            // 10 and 12 is reported; if 10 is damaged, the slot gets 12 and no new one is made.
            if (scene.GetLevelManagerID(slot) == 0)
                scene.SetLevelManagerID(slot, item.instanceID);
            else
                ErrorString(Format("Multiple managers are loaded of type: %s", type->className).c_str());
        }
        for (Object* object : refused)
        {
            queue.Remove(object->GetInstanceID());
            DestroyAndFreeObject(object);
        }
        if (scene.GetLevelManagerID(slot) != 0)
            continue;
        Object* manager = Object::Produce(type, 0, kMemBaseObject, kCreateObjectDefault);
        if (manager == nullptr)
            continue; // the class has no code in this build
        // A new manager is not in the queue, so it gets its defaults and its awake here; stored
        // ones awake later with the rest of the queue.
        manager->Reset();
        manager->AwakeFromLoad(kDefaultAwakeFromLoad);
        manager->SetName(type->className);
        scene.SetLevelManagerID(slot, manager->GetInstanceID());
    }
}

void RuntimeSceneManager::AwakeScene(VantoScene& scene, AwakeFromLoadQueue& queue, LoadSceneMode mode)
{
    // Runs before the queue awakes, so that objects can already find the scene's level managers.
    // Refused ones also have to leave the queue by then.
    CreateLevelManagers(scene, queue);
    // An additive scene keeps its managers to itself, and the global table stays with the active
    // scene until SetActiveScene is called.
    if (mode != kLoadSceneAdditive)
        InstallLevelManagers(scene);

    SceneCallbacks& callbacks = GetSceneCallbacks();
    callbacks.sceneAwake.Invoke(scene.GetHandle(), queue, mode);
    queue.AwakeFromLoad(kDidLoadFromDisk, true);
    callbacks.sceneLoaded.Invoke(scene.GetHandle(), queue, mode);
}

void RuntimeSceneManager::ReplaceScenes(VantoScene& scene, AwakeFromLoadQueue& queue, LoadSceneMode mode)
{
    // The surviving objects and everything they reference are marked, so the world destruction skips them.
    InstanceIDSet surviving;
    for (size_t i = 0; i < m_DontDestroyOnLoad.size();)
    {
        Object* object = FindObjectInRegistry(m_DontDestroyOnLoad[i]);
        if (object == nullptr)
        {
            // The last entry fills the gap and the index stays, so the moved entry is checked
            // next: in 5, 9, 7 with 9 gone, the list becomes 5, 7 and position 1 is read again.
            m_DontDestroyOnLoad[i] = m_DontDestroyOnLoad.back();
            m_DontDestroyOnLoad.pop_back();
            continue;
        }
        CollectReferencedObjects(*object, surviving);
        ++i;
    }
    dynamic_array<int32_t> marked(kMemTempAlloc);
    for (int32_t instanceID : surviving)
    {
        Object* object = FindObjectInRegistry(instanceID);
        // Objects that already carry the flag are left out of the marked list, so the clean-up
        // below doesn't take away a flag they had before.
        if (object == nullptr || (object->GetHideFlags() & kHideFlagDontSave) != 0)
            continue;
        SetDontSave(instanceID, true);
        marked.push_back(instanceID);
    }

    UnloadSceneObjects();

    // The flag was needed only during the destruction. Left set, it would make these objects
    // outlive a later scene change in which they are no longer referenced.
    for (int32_t instanceID : marked)
        SetDontSave(instanceID, false);

    // Follows the destruction, so the new objects are not yet registered while the old world is
    // taken down.
    queue.RegisterInstanceIDs();
    AwakeScene(scene, queue, mode);
    PlayerAfterLevelLoad(mode);

    // The message carries the build index, which is -1 for a scene from an asset bundle. The
    // levelLoaded callbacks after it run for the first scene too.
    if (mode != kLoadSceneFirstScene)
        SendMessageToEverything(kOnLevelWasLoaded, MessageData(scene.GetBuildIndex(), &TypeOf::Int));
    GetSceneCallbacks().levelLoaded.Invoke();
    if (TimeManager* timeManager = GetTimeManagerPtr())
        timeManager->NotifyLevelLoaded();
}

void RuntimeSceneManager::UnloadLoadedScenes()
{
    SceneCallbacks& callbacks = GetSceneCallbacks();
    // All events go out before the list is touched, so listeners can still look up any of these
    // scenes by handle.
    for (VantoScene* scene : m_Scenes)
    {
        if (scene->GetLoadState() == VantoScene::kLoaded)
            callbacks.sceneUnloaded.Invoke(scene->GetHandle());
    }
    // The list is rebuilt from a copy. Loading scenes are put back in their old order, and their
    // reference moves with them; every other scene is emptied and released.
    dynamic_array<VantoScene*> scenes(m_Scenes);
    m_Scenes.clear();
    for (VantoScene* scene : scenes)
    {
        if (scene->GetLoadState() == VantoScene::kLoading)
        {
            m_Scenes.push_back(scene);
            continue;
        }
        scene->ClearLevelManagers();
        scene->RemoveAllRootTransforms();
        scene->Release();
    }
    // No activeSceneChanged callback runs here. New roots join the integrating scene, if there is
    // one, until a scene is made active.
    m_ActiveScene = nullptr;
}

RuntimeSceneManager& GetRuntimeSceneManager()
{
    RuntimeSceneManager* manager = s_SceneManager.Get();
    // Callers must stay between the runtime's init and cleanup; code that may run outside that
    // time has to test s_SceneManager.Get() instead, as the collector callback does.
    VANTO_ASSERT(manager != nullptr);
    return *manager;
}
