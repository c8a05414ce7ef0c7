#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "Runtime/Core/Utilities/EngineVersion.h"
#include "Runtime/Loading/Scene.h"
#include "Runtime/Loading/SceneManager.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/AwakeFromLoadMode.h"
#include "Runtime/Objects/GameObjectTestSupport.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/AwakeFromLoadQueue.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Testing/TemporaryFolder.h"
#include "Tools/Serialize/SerializedFileWriter.h"

// Hand-made scene files for load tests: objects in their stream form, written with the tools' writer
// and loaded as a scene load does (read, check and awake with the scene being integrated, then unload).
namespace SceneLoadTestSupport
{
// Builds the stream form of stored objects; references are (file 0, local identifier).
class Bytes
{
public:
    template <class T> Bytes& Put(T value)
    {
        const uint8_t* raw = reinterpret_cast<const uint8_t*>(&value);
        m_Data.insert(m_Data.end(), raw, raw + sizeof(T));
        return *this;
    }
    Bytes& Reference(int64_t localIdentifier) { return Put<int32_t>(0).Put<int64_t>(localIdentifier); }
    Bytes& Name(const char* name)
    {
        const int32_t length = static_cast<int32_t>(std::strlen(name));
        Put(length);
        m_Data.insert(m_Data.end(), name, name + length);
        while (m_Data.size() % 4 != 0)
            m_Data.push_back(0);
        return *this;
    }
    const std::vector<uint8_t>& Data() const { return m_Data; }

private:
    std::vector<uint8_t> m_Data;
};

inline Bytes StoredGameObject(std::initializer_list<int64_t> components, const char* name)
{
    Bytes bytes;
    bytes.Put<int32_t>(static_cast<int32_t>(components.size()));
    for (int64_t component : components)
        bytes.Reference(component);
    bytes.Put<uint32_t>(0).Name(name).Put<uint16_t>(0).Put<uint8_t>(1);
    return bytes;
}

inline Bytes StoredTransform(int64_t gameObject, std::initializer_list<int64_t> children, int64_t father)
{
    Bytes bytes;
    bytes.Reference(gameObject);
    for (float value : {0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 2.0f, 3.0f, 1.0f, 1.0f, 1.0f})
        bytes.Put(value);
    bytes.Put<int32_t>(static_cast<int32_t>(children.size()));
    for (int64_t child : children)
        bytes.Reference(child);
    bytes.Reference(father);
    return bytes;
}

inline Bytes StoredComponent(int64_t gameObject)
{
    Bytes bytes;
    bytes.Reference(gameObject);
    return bytes;
}

class SceneLoadTest : public testing::Test
{
protected:
    void SetUp() override
    {
        EnsureGameObjectClassesInitialized();
        ASSERT_TRUE(m_Folder.Create("sceneload"));
        m_Path = m_Folder.GetPath() + "/level0";
        m_Scene = GetRuntimeSceneManager().CreateScene(m_Path.c_str());
    }

    void TearDown() override
    {
        for (int32_t instanceID : m_InstanceIDs)
        {
            Object* object = FindObjectInRegistry(instanceID);
            if (object == nullptr || object->GetType() != &TypeOf::GameObject)
                continue;
            const Transform* transform = static_cast<GameObject*>(object)->QueryTransform();
            if (transform == nullptr || transform->GetParent() == nullptr)
                DestroyObjectWithChecks(object);
        }
        for (int32_t instanceID : m_InstanceIDs)
        {
            if (Object* object = FindObjectInRegistry(instanceID))
                DestroyAndFreeObject(object);
        }
        GetPersistentManager().UnloadStream(m_Path, true);
        static_cast<void>(GetPersistentManager().RemoveFileFromRemapper(m_Path));
        GetRuntimeSceneManager().UnloadScene(m_Scene);
    }

    struct Stored
    {
        int64_t localIdentifier;
        int32_t classID;
        Bytes bytes;
    };

    void Write(const std::vector<Stored>& objects)
    {
        SerializedFileWriter writer(17, false);
        writer.SetHasTypeTrees(false);
        writer.SetEngineVersion(kEngineVersionText);
        for (const Stored& object : objects)
        {
            SerializedFileWriter::Type type;
            type.classID = object.classID;
            const uint32_t typeIndex = writer.AddType(type);
            writer.AddObject(object.localIdentifier, typeIndex, object.bytes.Data().data(), object.bytes.Data().size());
        }
        ASSERT_TRUE(writer.WriteToFile(m_Path.c_str()));
    }

    void WriteAndLoad(const std::vector<Stored>& objects)
    {
        Write(objects);
        // As a scene load does: read everything, then check and awake with the scene being integrated.
        m_InstanceIDs.resize(objects.size());
        LoadProgress progress;
        ASSERT_EQ(0, GetPersistentManager().LoadFileCompletelyThreaded(m_Path, nullptr, m_InstanceIDs.data(), -1, true,
                                                                       progress));
        AwakeFromLoadQueue queue(kMemTempAlloc);
        GetPersistentManager().ExtractAwakeFromLoadQueue(m_InstanceIDs.data(), m_InstanceIDs.size(), queue);
        queue.RegisterInstanceIDs();
        GetRuntimeSceneManager().PushIntegratingScene(*m_Scene);
        queue.AwakeFromLoad(kDidLoadFromDisk, true);
        GetRuntimeSceneManager().PopIntegratingScene();
    }

    // As a load operation integrates what it read on the loading thread: one object at a time, in
    // the order of the file.
    void WriteAndIntegrateOneByOne(const std::vector<Stored>& objects)
    {
        Write(objects);
        m_InstanceIDs.resize(objects.size());
        LoadProgress progress;
        ASSERT_EQ(0, GetPersistentManager().LoadFileCompletelyThreaded(m_Path, nullptr, m_InstanceIDs.data(), -1, true,
                                                                       progress));
        GetRuntimeSceneManager().PushIntegratingScene(*m_Scene);
        for (int32_t instanceID : m_InstanceIDs)
            EXPECT_TRUE(GetPersistentManager().TryIntegrateThreadedObject(instanceID));
        GetRuntimeSceneManager().PopIntegratingScene();
    }

    // As a shared-assets or managers file is read on the main thread: the whole file, integrated at once
    // without a scene.
    void WriteAndLoadCompletely(const std::vector<Stored>& objects)
    {
        Write(objects);
        ASSERT_EQ(0, GetPersistentManager().LoadFileCompletely(m_Path));
        m_InstanceIDs.clear();
        for (const Stored& object : objects)
            m_InstanceIDs.push_back(
                GetPersistentManager().GetInstanceIDFromPathAndFileID(m_Path, object.localIdentifier));
    }

    // Local identifiers are 1, 2, 3...: the loader hands the identifiers back in that order.
    template <class T> T* Loaded(int64_t localIdentifier)
    {
        return static_cast<T*>(FindObjectInRegistry(m_InstanceIDs[static_cast<size_t>(localIdentifier - 1)]));
    }

    TemporaryFolder m_Folder;
    std::string m_Path;
    VantoScene* m_Scene = nullptr;
    std::vector<int32_t> m_InstanceIDs;
};

// Destroys the root game objects of every loaded scene (and with them their children).
inline void DestroyAllSceneRoots(RuntimeSceneManager& manager)
{
    std::vector<int32_t> roots;
    for (size_t i = 0; i < manager.GetSceneCount(); ++i)
    {
        for (Transform& root : manager.GetSceneAt(i)->GetRoots())
            roots.push_back(root.GetGameObject().GetInstanceID());
    }
    for (int32_t root : roots)
        DestroyObjectWithChecks(FindObjectInRegistry(root));
}

// Drops every scene from the manager's lists, as a test's tear-down must, with the level managers each scene
// holds: the active scene's are installed in the manager table, an additive scene's were made for it alone.
// The scenes' objects must be gone already.
inline void UnloadAllScenesWithTheirLevelManagers(RuntimeSceneManager& manager)
{
    std::vector<int32_t> levelManagers;
    for (size_t i = 0; i < manager.GetSceneCount(); ++i)
    {
        for (int slot = VantoScene::kFirstLevelManagerSlot;
             slot < VantoScene::kFirstLevelManagerSlot + VantoScene::kLevelManagerCount; ++slot)
            levelManagers.push_back(manager.GetSceneAt(i)->GetLevelManagerID(slot));
    }
    manager.SetActiveScene(nullptr);
    manager.UnloadAllScenes();
    for (int slot = ManagerContext::kGlobalManagerCount; slot < ManagerContext::kManagerCount; ++slot)
    {
        if (Object* installed = GetManagerByIndex(slot))
            DestroyAndFreeObject(installed);
    }
    for (const int32_t id : levelManagers)
    {
        if (Object* levelManager = id != 0 ? FindObjectInRegistry(id) : nullptr)
            DestroyAndFreeObject(levelManager);
    }
}
} // namespace SceneLoadTestSupport
