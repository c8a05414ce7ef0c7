// Loads the input's objects the two ways a scene's files are loaded: as the scene (read on the loading
// path, registered, checked and awoken with the scene being integrated) and as its shared-assets file
// (read on the loading path and integrated one object at a time, as a load operation's time slices
// do), then unloads them as a scene unload does.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Fuzz/FuzzEngine.h"
#include "Runtime/Loading/Scene.h"
#include "Runtime/Loading/SceneManager.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/AwakeFromLoadMode.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/AwakeFromLoadQueue.h"
#include "Runtime/Serialize/PersistentManager.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    InitializeEngineForFuzzing();
    return 0;
}

namespace
{
void LoadFuzzSceneFile(const std::string& path, size_t objectCount, bool oneByOne)
{
    VantoScene* scene = GetRuntimeSceneManager().CreateScene(path.c_str());
    std::vector<int32_t> instanceIDs(objectCount + 1, 0);
    LoadProgress progress;
    if (GetPersistentManager().LoadFileCompletelyThreaded(path, nullptr, instanceIDs.data(), -1, true, progress) == 0)
    {
        GetRuntimeSceneManager().PushIntegratingScene(*scene);
        if (oneByOne)
        {
            for (int32_t instanceID : instanceIDs)
                static_cast<void>(GetPersistentManager().TryIntegrateThreadedObject(instanceID));
        }
        else
        {
            AwakeFromLoadQueue queue(kMemTempAlloc);
            GetPersistentManager().ExtractAwakeFromLoadQueue(instanceIDs.data(), instanceIDs.size(), queue);
            queue.RegisterInstanceIDs();
            queue.AwakeFromLoad(kDidLoadFromDisk, true);
        }
        GetRuntimeSceneManager().PopIntegratingScene();
    }

    // Unload: whole hierarchies from their roots first, then whatever is left.
    for (int32_t instanceID : instanceIDs)
    {
        Object* object = FindObjectInRegistry(instanceID);
        if (object == nullptr || object->GetType() != &TypeOf::GameObject)
            continue;
        Transform* transform = static_cast<GameObject*>(object)->QueryTransform();
        if (transform != nullptr && transform->GetParent() == nullptr)
            DestroyObjectWithChecks(object);
    }
    for (int32_t instanceID : instanceIDs)
    {
        if (Object* object = FindObjectInRegistry(instanceID))
            DestroyAndFreeObject(object);
    }
    GetPersistentManager().UnloadStream(path, true);
    static_cast<void>(GetPersistentManager().RemoveFileFromRemapper(path));
    GetRuntimeSceneManager().UnloadScene(scene);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string scenePath = FuzzScratchPath("level0");
    static const std::string sharedPath = FuzzScratchPath("sharedassets0.assets");
    std::vector<FuzzSceneObject> objects;
    DecodeFuzzScene(data, size, objects);
    const std::vector<uint8_t> file = WriteFuzzSceneFile(objects);
    if (!WriteWholeFile(scenePath, file.data(), file.size()) || !WriteWholeFile(sharedPath, file.data(), file.size()))
        return 0;
    LoadFuzzSceneFile(scenePath, objects.size(), false);
    LoadFuzzSceneFile(sharedPath, objects.size(), true);
    return 0;
}
