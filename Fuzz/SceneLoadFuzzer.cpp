// Loads the input's objects the way the player loads a build scene: a single-mode scene load of the
// input as "level0" with the same objects as its shared-assets file (preload list, read on the loading
// thread, the shared assets integrated one object at a time in the load operation's slices, the scene's
// own objects awoken together when the scene activates), a few frames of its particle systems (which play on
// awake, prewarm and emit from what was read), then a single-mode switch to an empty scene,
// which unloads it. What the switch leaves (the shared assets, stray objects of the scene file) is
// destroyed afterwards so that every input starts from the same world. Then the same objects are read
// the way the player reads its managers' assets: the whole file on the main thread, integrated at once.
#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "Fuzz/FuzzEngine.h"
#include "Runtime/Loading/LoadSceneOperation.h"
#include "Runtime/Loading/PreloadManager.h"
#include "Runtime/Loading/SceneManager.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/AwakeFromLoadMode.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Serialize/AwakeFromLoadQueue.h"
#include "Runtime/Serialize/PersistentManager.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    InitializeEngineForFuzzing();
    return 0;
}

namespace
{
// Runs the player loop's preload update until the load is done; a load that never ends is a hang the
// fuzzer's timeout reports.
void LoadSceneAndWait(const char* scenePath, const std::string& levelFile, const std::string& sharedAssets)
{
    LoadSceneOperation* operation = GetRuntimeSceneManager().LoadSceneAsync(
        scenePath, levelFile.c_str(), sharedAssets.c_str(), Hash128(), -1, kLoadSceneSingle, false);
    if (operation == nullptr)
        return;
    while (!operation->IsDone())
    {
        GetPreloadManager().UpdatePreloading();
        std::this_thread::yield();
    }
    operation->Release();
}

void DestroyLeftovers(const std::string& path, const std::vector<FuzzSceneObject>& objects)
{
    PersistentManager& persistentManager = GetPersistentManager();
    std::vector<int32_t> instanceIDs;
    for (const FuzzSceneObject& object : objects)
        instanceIDs.push_back(persistentManager.GetInstanceIDFromPathAndFileID(path, object.localIdentifier));
    // Whole hierarchies from their roots first, then whatever is left.
    for (int32_t instanceID : instanceIDs)
    {
        Object* object = FindObjectInRegistry(instanceID);
        if (object == nullptr || object->GetType() != &TypeOf::GameObject)
            continue;
        Transform* transform = static_cast<GameObject*>(object)->QueryTransform();
        if (transform == nullptr || transform->GetParent() == nullptr)
            DestroyObjectWithChecks(object);
    }
    for (int32_t instanceID : instanceIDs)
    {
        if (Object* object = FindObjectInRegistry(instanceID))
            DestroyAndFreeObject(object);
    }
    persistentManager.UnloadStream(path, true);
    static_cast<void>(persistentManager.RemoveFileFromRemapper(path));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string levelPath = FuzzScratchPath("level0");
    static const std::string sharedPath = FuzzScratchPath("sharedassets0.assets");
    static const std::string emptyLevelPath = FuzzScratchPath("level1");
    static const std::string managersAssetsPath = FuzzScratchPath("globalgamemanagers.assets");
    static const bool emptyLevelWritten = [&]
    {
        const std::vector<uint8_t> empty = WriteFuzzSceneFile({});
        return WriteWholeFile(emptyLevelPath, empty.data(), empty.size());
    }();
    std::vector<FuzzSceneObject> objects;
    DecodeFuzzScene(data, size, objects);
    const std::vector<uint8_t> file = WriteFuzzSceneFile(objects);
    if (!emptyLevelWritten || !WriteWholeFile(levelPath, file.data(), file.size()) ||
        !WriteWholeFile(sharedPath, file.data(), file.size()) ||
        !WriteWholeFile(managersAssetsPath, file.data(), file.size()))
        return 0;
    LoadSceneAndWait("Assets/Scenes/Fuzzed.vanto", levelPath, sharedPath);
    for (int frame = 0; frame < 3; ++frame)
    {
        ParticleSystem::BeginUpdate(0.05f);
        ParticleSystem::EndUpdateAll();
    }
    LoadSceneAndWait("Assets/Scenes/Empty.vanto", emptyLevelPath, "");
    DestroyLeftovers(levelPath, objects);
    DestroyLeftovers(sharedPath, objects);
    static_cast<void>(GetPersistentManager().LoadFileCompletely(managersAssetsPath));
    DestroyLeftovers(managersAssetsPath, objects);
    return 0;
}
