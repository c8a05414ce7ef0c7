#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Core/Utilities/EngineVersion.h"
#include "Runtime/Loading/Scene.h"
#include "Runtime/Loading/SceneManager.h"
#include "Runtime/Objects/AwakeFromLoadMode.h"
#include "Runtime/Objects/GameObjectTestSupport.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/GameObjectUtility.h"
#include "Runtime/Serialize/AwakeFromLoadQueue.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Testing/LogCapture.h"
#include "Testing/TemporaryFolder.h"
#include "Tools/Serialize/SerializedFileWriter.h"

namespace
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

Bytes StoredGameObject(std::initializer_list<int64_t> components, const char* name)
{
    Bytes bytes;
    bytes.Put<int32_t>(static_cast<int32_t>(components.size()));
    for (int64_t component : components)
        bytes.Reference(component);
    bytes.Put<uint32_t>(0).Name(name).Put<uint16_t>(0).Put<uint8_t>(1);
    return bytes;
}

Bytes StoredTransform(int64_t gameObject, std::initializer_list<int64_t> children, int64_t father)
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

Bytes StoredComponent(int64_t gameObject)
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
            if (object != nullptr && object->GetType() == &TypeOf::GameObject &&
                static_cast<GameObject*>(object)->QueryTransform()->GetParent() == nullptr)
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

    void WriteAndLoad(const std::vector<Stored>& objects)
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

TEST_F(SceneLoadTest, LoadsAHierarchyAndRepairsBrokenGameObjects)
{
    LogCapture capture;
    WriteAndLoad({
        {1, 1, StoredGameObject({2, 3}, "Root")},
        {2, 4, StoredTransform(1, {5}, 0)},
        {3, 2, StoredComponent(1)},
        {4, 1, StoredGameObject({5}, "Child")},
        {5, 4, StoredTransform(4, {}, 2)},
        // A duplicate entry and no transform.
        {6, 1, StoredGameObject({7, 7}, "Broken")},
        {7, 2, StoredComponent(6)},
        // Lists a component of Root, and its own transform after a plain component.
        {8, 1, StoredGameObject({3, 10, 9}, "Thief")},
        {9, 4, StoredTransform(8, {}, 0)},
        {10, 2, StoredComponent(8)},
    });

    GameObject* root = Loaded<GameObject>(1);
    GameObject* child = Loaded<GameObject>(4);
    ASSERT_NE(nullptr, root);
    ASSERT_NE(nullptr, child);
    EXPECT_STREQ("Root", root->GetName());
    EXPECT_TRUE(root->IsActive());
    EXPECT_TRUE(child->IsActive());
    EXPECT_TRUE(root->IsInActiveList());
    ASSERT_EQ(2u, root->GetComponentCount());
    EXPECT_EQ(Loaded<Transform>(2), root->QueryTransform());
    EXPECT_EQ(root, Loaded<Vanto::Component>(3)->GetGameObjectPtr());
    EXPECT_EQ(root->QueryTransform(), child->QueryTransform()->GetParent());
    EXPECT_EQ(m_Scene, root->QueryTransform()->GetScene());
    EXPECT_EQ(m_Scene, child->QueryTransform()->GetScene());
    EXPECT_EQ(2.0f, root->QueryTransform()->GetLocalPosition().y);

    GameObject* broken = Loaded<GameObject>(6);
    ASSERT_EQ(2u, broken->GetComponentCount());
    EXPECT_EQ(&TypeOf::Transform, broken->GetComponentAtIndex(0).GetType());
    EXPECT_EQ(Loaded<Vanto::Component>(7), &broken->GetComponentAtIndex(1));
    EXPECT_EQ(1u, capture.CountOf("Object GameObject (named 'Broken') has multiple entries of the same Component "
                                  "component. Removing it!"));
    EXPECT_EQ(1u, capture.CountOf("Transform component could not be found on game object. Adding one!"));

    GameObject* thief = Loaded<GameObject>(8);
    EXPECT_EQ(1u, capture.CountOf("Failed to load component (Component)! Removing it!"));
    ASSERT_EQ(2u, thief->GetComponentCount());
    EXPECT_EQ(Loaded<Transform>(9), &thief->GetComponentAtIndex(0));
    EXPECT_EQ(Loaded<Vanto::Component>(10), &thief->GetComponentAtIndex(1));
    EXPECT_EQ(3u, capture.Count());

    // Three roots joined the scene being integrated; the child did not.
    EXPECT_EQ(3u, m_Scene->GetRootCount());
}
} // namespace
