/*
 * Runs a scene load and the main thread's own spawning side by side, then checks that all 200
 * scene behaviours have a managed object of the right class. WriteScriptedScene produces the scene
 * file in a temporary folder. The fixture maps the engine's file names to that folder and installs
 * its own scripting manager and build settings. An atomic counter, raised by the Walker
 * constructor, tells how many scene objects were constructed. TearDown waits for the loading
 * thread, then removes scene objects first and managers last.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "Runtime/Core/Strings/Format.h"
#include "Runtime/Loading/LoadSceneOperation.h"
#include "Runtime/Loading/PreloadManager.h"
#include "Runtime/Loading/SceneLoadTestSupport.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Scripting/BehaviourTestSupport.h"
#include "Runtime/Scripting/NovaBehaviour.h"
#include "Runtime/Scripting/NovaScript.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

// A scene of scripted objects loaded on the loading thread while the main thread adds and destroys
// scripted behaviours of its own: both threads make, find and drop script caches and objects at once.
// These tests matter most under ThreadSanitizer, which reports any access the two do not order.
namespace scriptedsceneloadtests
{
constexpr const char* kScriptedSceneAssembly = "ScriptedSceneLoadTests.dll";
constexpr int kScriptedSceneWalkers = 200;
// Constructors of the scene's behaviours run on the loading thread.
std::atomic<int> s_ScriptedSceneWalkersMade{0};

class ScriptedSceneObject : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ScriptedSceneObject)
public:
    void* cachedPtr = nullptr;
};
class ScriptedSceneBehaviour : public ScriptedSceneObject
{
    SCRIPTRT_MANAGED_CLASS(ScriptedSceneBehaviour)
};
// The scene's script.
class ScriptedSceneWalker : public ScriptedSceneBehaviour
{
    SCRIPTRT_MANAGED_CLASS(ScriptedSceneWalker)
public:
    void Construct() { s_ScriptedSceneWalkersMade.fetch_add(1); }
};
// The main thread's script.
class ScriptedSceneSpawned : public ScriptedSceneBehaviour
{
    SCRIPTRT_MANAGED_CLASS(ScriptedSceneSpawned)
};

// The managed names differ from the C++ ones: scripts know this class as VantoEngine.Object and
// its field as m_CachedPtr.
SCRIPTRT_CLASS(ScriptedSceneObject, kScriptedSceneAssembly, "VantoEngine", "Object", scriptrt::ManagedObject)
{
    c.AddField("m_CachedPtr", &ScriptedSceneObject::cachedPtr, scriptrt::kFieldPrivate);
}
SCRIPTRT_CLASS(ScriptedSceneBehaviour, kScriptedSceneAssembly, "VantoEngine", "NovaBehaviour", ScriptedSceneObject) {}
SCRIPTRT_CLASS(ScriptedSceneWalker, kScriptedSceneAssembly, "Game", "Walker", ScriptedSceneBehaviour)
{
    c.AddMethod<&ScriptedSceneWalker::Construct>(".ctor");
}
SCRIPTRT_CLASS(ScriptedSceneSpawned, kScriptedSceneAssembly, "Game", "Spawned", ScriptedSceneBehaviour) {}

using SceneLoadTestSupport::Bytes;

// Build scene 0: the Walker script, then root game objects each with a transform and a Walker.
void WriteScriptedScene(const std::string& path)
{
    SerializedFileWriter writer(17, false);
    // Without type trees the file does not describe its own layout, so each object's bytes must be
    // written in the order the engine reads them.
    writer.SetHasTypeTrees(false);
    writer.SetEngineVersion(kEngineVersionText);
    // Script reference 0 names object 1, the ID the script is written under below; the behaviour
    // type points to it through script index 0.
    writer.AddScriptReference(0, 1);
    // An index of -1 means no script; the behaviour type alone passes a real one.
    const auto typeOf = [&writer](const TypeRecord& type, int16_t scriptIndex)
    {
        SerializedFileWriter::Type stored;
        stored.classID = type.persistentTypeID;
        stored.scriptIndex = scriptIndex;
        return writer.AddType(stored);
    };
    const uint32_t scriptType = typeOf(TypeOf::NovaScript, -1);
    const uint32_t gameObjectType = typeOf(TypeOf::GameObject, -1);
    const uint32_t transformType = typeOf(TypeOf::Transform, -1);
    const uint32_t behaviourType = typeOf(TypeOf::NovaBehaviour, 0);

    Bytes script;
    script.Name("Walker").Put<int32_t>(0);
    for (int i = 0; i < 16; ++i)
        script.Put<uint8_t>(0);
    script.Name("Walker").Name("Game").Name(kScriptedSceneAssembly).Put<uint8_t>(0);
    writer.AddObject(1, scriptType, script.Data().data(), script.Data().size());
    for (int i = 0; i < kScriptedSceneWalkers; ++i)
    {
        // IDs go up in threes after the script's 1: walker 0 takes 2, 3 and 4 for game object,
        // transform and behaviour, and walker 199 takes 599, 600 and 601.
        const int64_t gameObject = 2 + 3 * i;
        const std::string name = "walker" + std::to_string(i);
        const Bytes go = SceneLoadTestSupport::StoredGameObject({gameObject + 1, gameObject + 2}, name.c_str());
        const Bytes transform = SceneLoadTestSupport::StoredTransform(gameObject, {}, 0);
        Bytes behaviour = SceneLoadTestSupport::StoredComponent(gameObject);
        // Reference(1) ties the behaviour to the script object stored under ID 1.
        behaviour.Put<uint8_t>(1).Put<uint8_t>(0).Put<uint8_t>(0).Put<uint8_t>(0).Reference(1).Name("");
        writer.AddObject(gameObject, gameObjectType, go.Data().data(), go.Data().size());
        writer.AddObject(gameObject + 1, transformType, transform.Data().data(), transform.Data().size());
        writer.AddObject(gameObject + 2, behaviourType, behaviour.Data().data(), behaviour.Data().size());
    }
    // ASSERT macros return without a value, so they need a void function like this one.
    ASSERT_TRUE(writer.WriteToFile(path.c_str()));
}

class ScriptedSceneLoadTest : public behaviourtestsupport::BehaviourWorldTest
{
protected:
    ScriptedSceneLoadTest() : BehaviourWorldTest(kScriptedSceneAssembly, behaviourtestsupport::kBehaviourWorldMessages)
    {
    }

    void SetUp() override
    {
        BehaviourWorldTest::SetUp();
        ASSERT_TRUE(m_Folder.Create("scriptedsceneload"));
        s_ScriptedSceneWalkersMade = 0;
        // The scripting manager holds the map of script caches both threads share.
        m_Manager = static_cast<NovaManager*>(Object::Produce(&TypeOf::NovaManager, 0, kMemTest, kCreateObjectDefault));
        ASSERT_EQ(m_Manager, GetNovaManagerPtr());
        m_Manager->GetAssemblyNames() = {kScriptedSceneAssembly};
        m_Manager->AwakeFromLoad(kDidLoadFromDisk);
        // Kept so that TearDown can put it back into the manager table.
        m_PreviousBuildSettings = GetManagerByIndex(ManagerContext::kBuildSettings);
        m_BuildSettings =
            static_cast<BuildSettings*>(Object::Produce(&TypeOf::BuildSettings, 0, kMemTest, kCreateObjectDefault));
        m_BuildSettings->scenes.push_back("Assets/Scenes/Scripted.vanto");
        m_BuildSettings->AwakeFromLoad(kDefaultAwakeFromLoad);
        SetManagerByIndex(ManagerContext::kBuildSettings, m_BuildSettings);
        // The mappings must be in place before a test loads build scene 0, whose file level0 lies
        // in the temporary folder.
        for (const char* file : {"level0", "sharedassets0.assets"})
            GetPersistentManager().SetPathRemap(file, m_Folder.GetPath() + "/" + file);
        RuntimeSceneManager& manager = GetRuntimeSceneManager();
        manager.ClearDontDestroyOnLoadObjects();
        // The empty scene takes index 0 in the scene manager, so the test finds the loaded one at
        // index 1.
        ASSERT_TRUE(manager.SetActiveScene(manager.CreateEmptyScene()));
    }

    void TearDown() override
    {
        // The loading thread must be idle before the objects, files and managers it uses are taken
        // apart.
        GetPreloadManager().WaitForAllOperations();
        // The scene's objects go before the scripting manager whose caches they hold.
        RuntimeSceneManager& manager = GetRuntimeSceneManager();
        SceneLoadTestSupport::DestroyAllSceneRoots(manager);
        SceneLoadTestSupport::UnloadAllScenesWithTheirLevelManagers(manager);
        // The scene's script asset is no scene object: it stays until destroyed.
        dynamic_array<Object*> scripts(kMemTempAlloc);
        Object::FindObjectsOfType(&TypeOf::NovaScript, scripts, false);
        for (Object* script : scripts)
        {
            // Limited to this test's assembly, so script assets made elsewhere are left alone.
            if (static_cast<NovaScript*>(script)->GetAssemblyName() == kScriptedSceneAssembly)
                DestroyAndFreeObject(script);
        }
        for (const char* file : {"level0", "sharedassets0.assets"})
        {
            // The stream is closed while its name still maps to the temporary folder; the mapping
            // is reset after that.
            GetPersistentManager().UnloadStream(file, true);
            static_cast<void>(GetPersistentManager().RemoveFileFromRemapper(file));
            GetPersistentManager().SetPathRemap(file, "");
        }
        // The table gets its former entry back first, so it does not point at destroyed settings.
        SetManagerByIndex(ManagerContext::kBuildSettings, m_PreviousBuildSettings);
        DestroyAndFreeObject(m_BuildSettings);
        DestroyAndFreeObject(m_Manager);
        BehaviourWorldTest::TearDown();
    }

    TemporaryFolder m_Folder;
    NovaManager* m_Manager = nullptr;
    Object* m_PreviousBuildSettings = nullptr;
    BuildSettings* m_BuildSettings = nullptr;
};

TEST_F(ScriptedSceneLoadTest, MainThreadScriptsComeAndGoWhileTheLoadingThreadReadsScriptedObjects)
{
    WriteScriptedScene(m_Folder.GetPath() + "/level0");
    RuntimeSceneManager& manager = GetRuntimeSceneManager();
    LoadSceneOperation* operation = manager.LoadSceneByNameOrIndex("", 0, true, false);
    ASSERT_NE(nullptr, operation);
    // Each pass makes the Spawned script's cache and drops it again, as its one behaviour comes and goes.
    for (int i = 0; i < 100000 && !operation->IsDone(); ++i)
    {
        NovaBehaviour& spawned = Make(ScriptedSceneSpawned::StaticClass(), true, "Spawned");
        EXPECT_NE(nullptr, spawned.GetInstance());
        // Destroying the game object takes the behaviour with it, so the reference must not be
        // used after this.
        DestroyObjectWithChecks(&spawned.GetGameObject());
        // Gives the preload manager its time on the main thread, which nothing else in the loop
        // does. The limit of 100000 passes lets a stuck load fail the check below instead of
        // hanging the test.
        GetPreloadManager().UpdatePreloading();
    }
    ASSERT_TRUE(operation->IsDone());
    // The result is read before the reference is given up, as the operation may be freed here.
    operation->Release();

    ASSERT_EQ(2u, manager.GetSceneCount());
    EXPECT_EQ(static_cast<size_t>(kScriptedSceneWalkers), manager.GetSceneAt(1)->GetRootCount());
    EXPECT_EQ(kScriptedSceneWalkers, s_ScriptedSceneWalkersMade.load());
    dynamic_array<Object*> behaviours(kMemTempAlloc);
    Object::FindObjectsOfType(&TypeOf::NovaBehaviour, behaviours, false);
    // The exact count also shows that no spawned behaviour is left over.
    ASSERT_EQ(static_cast<size_t>(kScriptedSceneWalkers), behaviours.size());
    for (Object* object : behaviours)
    {
        const ScriptingObject* instance = static_cast<NovaBehaviour*>(object)->GetInstance();
        ASSERT_NE(nullptr, instance);
        // Each instance must be a Walker: script caches mixed up between the threads would show as
        // a wrong class.
        EXPECT_EQ(ScriptedSceneWalker::StaticClass(), ScriptingObjectGetClass(instance));
    }
}
} // namespace scriptedsceneloadtests
