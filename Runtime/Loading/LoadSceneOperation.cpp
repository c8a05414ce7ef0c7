#include "Runtime/Loading/LoadSceneOperation.h"

#include "Runtime/AssetBundles/AssetBundleManager.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Graphics/RenderManager.h"
#include "Runtime/Loading/PreloadData.h"
#include "Runtime/Loading/Scene.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Serialize/PersistentManager.h"

namespace
{
constexpr float kSceneLoadedProgress = 0.9f;

// Assets, as opposed to the scene's own objects, are integrated in time slices.
bool IsAssetClass(const TypeRecord* type)
{
    return type->IsDerivedFrom(&TypeOf::Material) || type->IsDerivedFrom(&TypeOf::Sprite) ||
           type->IsDerivedFrom(&TypeOf::AnimationClip) || type->IsDerivedFrom(&TypeOf::Texture) ||
           type->IsDerivedFrom(&TypeOf::Mesh);
}

// The loading thread reads the preload data on its own; it may be in memory already.
Object* FindLoadedOrQueued(PersistentManager& persistentManager, int32_t instanceID)
{
    if (Object* queued = persistentManager.FindInActivationQueue(instanceID, true))
        return queued;
    LockObjectRegistry();
    Object* loaded = FindObjectInRegistry(instanceID);
    UnlockObjectRegistry();
    return loaded;
}
} // namespace

LoadSceneOperation::LoadSceneOperation(VantoScene& scene, const char* levelFile, LoadSceneMode mode,
                                       bool mustCompleteNextFrame)
    : LoadOperation(kMemSceneManager), m_Scene(&scene), m_LevelFile(levelFile), m_AwakeQueue(kMemSerialization),
      m_Mode(mode), m_MustCompleteNextFrame(mustCompleteNextFrame ? 1 : 0)
{
    m_Scene->AddRef();
}

LoadSceneOperation::~LoadSceneOperation()
{
    if (m_Scene != nullptr)
        m_Scene->Release();
}

EngineString LoadSceneOperation::GetOperationName() const
{
    return EngineString("Loading ") + m_LevelFile;
}

void LoadSceneOperation::ReportTimings(float performMs, float integrateMs, float timeSlicedMs, float totalMs)
{
    const float timings[4] = {performMs, integrateMs, timeSlicedMs, totalMs};
    const EngineString name = GetOperationName();
    GetSceneCallbacks().sceneLoadTimings.Invoke(timings, name.c_str());
}

void LoadSceneOperation::Perform()
{
    CountLoadForProceduralMaterials();
    PersistentManager& persistentManager = GetPersistentManager();
    const std::string levelFile(m_LevelFile.c_str());
    const std::string sharedAssets(m_Scene->GetSharedAssetsPath());

    LoadProgress progress;
    progress.progress = GetLoadingThreadProgress();
    progress.scale = kSceneLoadedProgress;
    progress.callbacks.push_back(LoadProgress::CallbackEntry{&QueueForIntegration, this});

    // The preload list: object 1 of the shared-assets file, when that is preload data.
    dynamic_array<int32_t> preload(kMemTempAlloc);
    if (!sharedAssets.empty())
    {
        const int32_t preloadID = persistentManager.GetInstanceIDFromPathAndFileID(sharedAssets, 1);
        LoadProgress single;
        persistentManager.LoadObjects(&preloadID, 1, single);
        Object* object = FindLoadedOrQueued(persistentManager, preloadID);
        if (object != nullptr && object->IsDerivedFrom(&TypeOf::PreloadData))
        {
            const PreloadData& data = static_cast<const PreloadData&>(*object);
            for (const PPtr<Object>& asset : data.GetAssets())
                preload.push_back(asset.GetInstanceID());
            AssetBundleManager::DependencyNames dependencies(kMemTempAlloc);
            for (const EngineString& name : data.GetDependencies())
                dependencies.push_back(name.c_str());
            GetAssetBundleManager().ExpandPreloadList(nullptr, dependencies, preload, false);
        }
    }

    // Project-wide managers are never loaded from a scene.
    dynamic_array<int64_t> localIdentifiers(kMemTempAlloc);
    dynamic_array<const TypeRecord*> classes(kMemTempAlloc);
    static_cast<void>(persistentManager.InsertPathName(levelFile, true));
    persistentManager.GetLoadableLocalIDsOfFile(levelFile, localIdentifiers, &classes);
    const std::string error = persistentManager.ErrorMessageOfFile(levelFile);
    if (!error.empty())
        ErrorString(error.c_str());
    dynamic_array<int64_t> kept(kMemTempAlloc);
    dynamic_array<size_t> ownObjects(kMemTempAlloc);
    kept.reserve(localIdentifiers.size());
    ownObjects.reserve(localIdentifiers.size());
    for (size_t i = 0; i < localIdentifiers.size(); ++i)
    {
        if (classes[i] == nullptr || classes[i]->IsDerivedFrom(&TypeOf::GlobalGameManager))
            continue;
        if (!IsAssetClass(classes[i]))
            ownObjects.push_back(kept.size());
        kept.push_back(localIdentifiers[i]);
    }

    progress.totalItems = static_cast<float>(preload.size() + kept.size());
    if (!preload.empty())
        persistentManager.LoadObjects(preload.data(), static_cast<int>(preload.size()), progress);
    // A build without shared assets has no such file: nothing is read then.
    if (!sharedAssets.empty())
        static_cast<void>(
            persistentManager.LoadFileCompletelyThreaded(sharedAssets, nullptr, nullptr, -1, false, progress));

    dynamic_array<int32_t> instanceIDs(kMemTempAlloc);
    instanceIDs.resize_initialized(kept.size(), 0);
    // One contiguous range of identifiers: the scene's objects are not persistent, so the next single
    // load destroys them.
    if (!kept.empty())
        static_cast<void>(persistentManager.LoadFileCompletelyThreaded(levelFile, kept.data(), instanceIDs.data(),
                                                                       static_cast<int>(kept.size()), true, progress));

    // The scene's own objects awake together when the scene activates; the rest integrate in slices.
    dynamic_array<int32_t> own(kMemTempAlloc);
    own.reserve(ownObjects.size());
    for (size_t position : ownObjects)
    {
        if (instanceIDs[position] != 0)
            own.push_back(instanceIDs[position]);
    }
    persistentManager.ExtractAwakeFromLoadQueue(own.data(), own.size(), m_AwakeQueue);
    dynamic_array<int32_t> rest(kMemTempAlloc);
    persistentManager.GetActivationQueueInstanceIDs(rest);
    for (int32_t instanceID : rest)
        PushForIntegration(instanceID);

    // Files of a mounted bundle stay open for as long as the bundle is loaded.
    if (!persistentManager.IsExternalStreamLoaded(levelFile))
        persistentManager.UnloadStream(levelFile, false);
    if (!sharedAssets.empty() && !persistentManager.IsExternalStreamLoaded(sharedAssets))
        persistentManager.UnloadStream(sharedAssets, false);
    SetProgress(kSceneLoadedProgress);
}

bool LoadSceneOperation::IntegrateSlice(int budgetMs)
{
    if (!LoadOperation::IntegrateSlice(budgetMs))
        return false;
    // Activate one step after the last queued object was integrated.
    if (GetStatus() == kPerformed && m_ActivationDelayed == 0)
    {
        m_ActivationDelayed = 1;
        return false;
    }
    return true;
}

void LoadSceneOperation::FinishOnMainThread()
{
    LoadOperation::FinishOnMainThread();
    GetRuntimeSceneManager().IntegrateLoadedScene(*m_Scene, m_AwakeQueue, m_Mode);
    // The scene's renderers enter the renderer scene before a camera renders them.
    PrepareSceneForRendering();
    m_Scene->Release();
    m_Scene = nullptr;
    m_AwakeQueue.Clear();
    SetProgress(1.0f);
}
