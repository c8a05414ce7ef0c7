// Loads the input's objects as a scene is loaded (read on the loading path, registered, checked and awoken
// with the scene being integrated), then unloads them as a scene unload does.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Fuzz/FuzzEngine.h"
#include "Runtime/Loading/Scene.h"
#include "Runtime/Loading/SceneManager.h"
#include "Runtime/Objects/AwakeFromLoadMode.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/GameObjectUtility.h"
#include "Runtime/Serialize/AwakeFromLoadQueue.h"
#include "Runtime/Serialize/PersistentManager.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    InitializeEngineForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = FuzzScratchPath("level0");
    std::vector<FuzzSceneObject> objects;
    DecodeFuzzScene(data, size, objects);
    const std::vector<uint8_t> file = WriteFuzzSceneFile(objects);
    if (!WriteWholeFile(path, file.data(), file.size()))
        return 0;

    VantoScene* scene = GetRuntimeSceneManager().CreateScene(path.c_str());
    std::vector<int32_t> instanceIDs(objects.size() + 1, 0);
    LoadProgress progress;
    if (GetPersistentManager().LoadFileCompletelyThreaded(path, nullptr, instanceIDs.data(), -1, true, progress) == 0)
    {
        AwakeFromLoadQueue queue(kMemTempAlloc);
        GetPersistentManager().ExtractAwakeFromLoadQueue(instanceIDs.data(), instanceIDs.size(), queue);
        queue.RegisterInstanceIDs();
        GetRuntimeSceneManager().PushIntegratingScene(*scene);
        queue.AwakeFromLoad(kDidLoadFromDisk, true);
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
    return 0;
}
