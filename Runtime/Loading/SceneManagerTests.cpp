/*
 * Drives the runtime scene manager through single and additive loads, unloads, survivors, bundles
 * and level managers, using small scene files written to a temporary folder. The fixture maps the
 * build scenes' file names to that folder and installs hooks that append a line of text to one
 * shared event list. A test writes its files first, asks the manager for a load, pumps the preload
 * manager until the operation is done, then releases it and compares scenes, objects, log messages
 * and event order. The manager table, script hooks, path remaps and callbacks are global to the
 * process, so what a test installs there has to be put back before the next one runs.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "Runtime/AssetBundles/AssetBundle.h"
#include "Runtime/AssetBundles/AssetBundleManager.h"
#include "Runtime/AssetBundles/AssetBundleMountPaths.h"
#include "Runtime/Core/Callbacks/EngineCallbacks.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Log/LogMessageStore.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/Files/Archive/ArchiveStorageReader.h"
#include "Runtime/Files/Archive/ArchiveWriter.h"
#include "Runtime/Files/Archive/AssetBundleFileSystem.h"
#include "Runtime/Loading/LoadSceneOperation.h"
#include "Runtime/Loading/PreloadManager.h"
#include "Runtime/Loading/SceneLoadTestSupport.h"
#include "Runtime/Navigation/NavMeshSettings.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Resources/UnusedAssetCollection.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/Time/DelayedCallManager.h"
#include "Testing/LogCapture.h"

namespace
{
using namespace SceneLoadTestSupport;

// These go into the type table of the written files, so they have to agree with the bytes that
// StoredGameObject and StoredTransform produce.
constexpr int32_t kGameObjectClass = 1;
constexpr int32_t kTransformClass = 4;
// Valid build indices are therefore 0 to 3. The unresolved-scene test uses the count itself, 4, as
// the first index out of range.
constexpr int kBuildSceneCount = 4;

// The hooks are plain function pointers and carry no context, so what they record has to live at
// file level. SetUp empties it for each test.
std::vector<std::string> s_Events;

// Mode is 0 for a single load and 1 for an additive one, so an additive load of the scene with
// handle 7 gives "loaded 7 1".
void RecordLoaded(int32_t handle, int32_t mode)
{
    s_Events.push_back(Format("loaded %d %d", handle, mode).c_str());
}
void RecordUnloaded(int32_t handle)
{
    s_Events.push_back(Format("unloaded %d", handle).c_str());
}
// The previous handle is 0 when the former active scene is already gone at the time of the change,
// as in a single load.
void RecordActiveChanged(int32_t previous, int32_t next)
{
    s_Events.push_back(Format("active %d %d", previous, next).c_str());
}

// Root game objects named prefix0, prefix1, ... each with its transform.
void WriteSceneFile(const std::string& path, const char* prefix, int count)
{
    SerializedFileWriter writer(17, false);
    // Without type trees the file does not describe its own field layout, so the stored bytes must
    // match what the classes read.
    writer.SetHasTypeTrees(false);
    writer.SetEngineVersion(kEngineVersionText);
    SerializedFileWriter::Type gameObjectType;
    gameObjectType.classID = kGameObjectClass;
    const uint32_t gameObjectIndex = writer.AddType(gameObjectType);
    SerializedFileWriter::Type transformType;
    transformType.classID = kTransformClass;
    const uint32_t transformIndex = writer.AddType(transformType);
    for (int i = 0; i < count; ++i)
    {
        // Each pair takes two neighbouring identifiers, odd for the game object and even for its
        // transform: i = 0 gives 1 and 2, i = 2 gives 5 and 6. Identifier 0 stays unused, since a
        // 0 reference stands for no object, as in the parent passed below.
        const int64_t gameObject = 2 * i + 1;
        const std::string name = prefix + std::to_string(i);
        const Bytes go = StoredGameObject({gameObject + 1}, name.c_str());
        // The transform points back at its game object, and the game object at its transform, so
        // both identifiers must be known before either is stored. No children and parent 0 make it
        // a root.
        const Bytes transform = StoredTransform(gameObject, {}, 0);
        writer.AddObject(gameObject, gameObjectIndex, go.Data().data(), go.Data().size());
        writer.AddObject(gameObject + 1, transformIndex, transform.Data().data(), transform.Data().size());
    }
    // A failed ASSERT leaves just this function, which is why it returns void. The calling test is
    // marked as failed but carries on.
    ASSERT_TRUE(writer.WriteToFile(path.c_str()));
}

// Binary mode keeps the bytes unchanged on platforms that translate line ends. A file that cannot
// be opened gives an empty vector, not an error.
std::vector<char> ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Returns the first match, or null if there is none. The search covers loaded game objects
// whatever scene they are in, survivors included, so tests give their objects distinct names.
GameObject* FindGameObject(const char* name)
{
    dynamic_array<Object*> gameObjects(kMemTempAlloc);
    Object::FindObjectsOfType(&TypeOf::GameObject, gameObjects, false);
    for (Object* object : gameObjects)
    {
        if (std::strcmp(object->GetName(), name) == 0)
            return static_cast<GameObject*>(object);
    }
    return nullptr;
}

class SceneManagerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        EnsureGameObjectClassesInitialized();
        // If a fatal assertion fails in SetUp, the test body is skipped but TearDown still runs.
        ASSERT_TRUE(m_Folder.Create("scenemanager"));
        s_Events.clear();
        SceneManagerScriptingHooks hooks;
        hooks.sceneLoaded = &RecordLoaded;
        hooks.sceneUnloaded = &RecordUnloaded;
        hooks.activeSceneChanged = &RecordActiveChanged;
        SetSceneManagerScriptingHooks(hooks);

        // Build scene K is "Assets/Scenes/SceneK.vanto" in the files levelK and sharedassetsK.assets, which
        // the persistence manager finds in the test's folder.
        m_PreviousBuildSettings = GetManagerByIndex(ManagerContext::kBuildSettings);
        // A separate settings object takes the place of the installed one, so the scene list is
        // the same four entries for every test. The former pointer is kept for TearDown.
        m_BuildSettings =
            static_cast<BuildSettings*>(Object::Produce(&TypeOf::BuildSettings, 0, kMemTest, kCreateObjectDefault));
        for (int i = 0; i < kBuildSceneCount; ++i)
            m_BuildSettings->scenes.push_back(Format("Assets/Scenes/Scene%d.vanto", i));
        m_BuildSettings->AwakeFromLoad(kDefaultAwakeFromLoad);
        SetManagerByIndex(ManagerContext::kBuildSettings, m_BuildSettings);
        for (int i = 0; i < kBuildSceneCount; ++i)
        {
            // Both names are mapped, although the tests write only level files. The scenes hold no
            // references into shared assets and load without that file.
            for (const EngineString& name : {Format("level%d", i), Format("sharedassets%d.assets", i)})
            {
                const std::string file(name.c_str());
                GetPersistentManager().SetPathRemap(file, m_Folder.GetPath() + "/" + file);
                m_Files.push_back(file);
            }
        }

        // As player start-up: an empty active scene and no surviving objects.
        RuntimeSceneManager& manager = GetRuntimeSceneManager();
        manager.ClearDontDestroyOnLoadObjects();
        m_StartScene = manager.CreateEmptyScene();
        ASSERT_TRUE(manager.SetActiveScene(m_StartScene));
        // Creating and activating the start scene may itself run the hooks. Clearing again here
        // lets a test compare the whole list with just its own events.
        s_Events.clear();
    }

    void TearDown() override
    {
        // Pending loads have to finish first, or they could still create objects after the sweep
        // below.
        GetPreloadManager().WaitForAllOperations();
        // Instance IDs are collected instead of pointers because destroying a root also destroys
        // its children. For "Survivor" and "SurvivorChild", the child is either skipped for having
        // a parent or, if its root went first, its ID no longer resolves.
        dynamic_array<int32_t> gameObjects(kMemTempAlloc);
        Object::FindAllObjectInstanceIDsOfType(&TypeOf::GameObject, gameObjects, false);
        for (int32_t instanceID : gameObjects)
        {
            Object* object = FindObjectInRegistry(instanceID);
            if (object == nullptr)
                continue;
            const Transform* transform = static_cast<GameObject*>(object)->QueryTransform();
            // Only roots are destroyed directly; children go with them. A game object without a
            // transform has no parent to take it along, so it counts as a root here.
            if (transform == nullptr || transform->GetParent() == nullptr)
                DestroyObjectWithChecks(object);
        }
        RuntimeSceneManager& manager = GetRuntimeSceneManager();
        // The next test expects an empty manager table.
        SceneLoadTestSupport::UnloadAllScenesWithTheirLevelManagers(manager);
        manager.ClearDontDestroyOnLoadObjects();
        // Every test uses the same names, such as "level1", for files in its own folder. A stream
        // or remap left behind would make the next test read the wrong file.
        for (const std::string& file : m_Files)
        {
            GetPersistentManager().UnloadStream(file, true);
            static_cast<void>(GetPersistentManager().RemoveFileFromRemapper(file));
            GetPersistentManager().SetPathRemap(file, "");
        }
        // The former settings go back into the table before the test's own are freed, so the table
        // does not point at a destroyed object.
        SetManagerByIndex(ManagerContext::kBuildSettings, m_PreviousBuildSettings);
        DestroyAndFreeObject(m_BuildSettings);
        SetSceneManagerScriptingHooks(SceneManagerScriptingHooks());
    }

    // Writes only the level file, so WriteBuildScene(1, "one", 3) creates "level1" with the roots
    // one0, one1 and one2. It has to run before the load is requested. The index itself resolves
    // through the build settings.
    void WriteBuildScene(int index, const char* prefix, int count)
    {
        WriteSceneFile(m_Folder.GetPath() + Format("/level%d", index).c_str(), prefix, count);
    }

    // Runs the player loop's preload update until the operation is done (bounded, so a fault fails
    // instead of hanging).
    static bool UpdateUntilDone(AsyncOperation& operation)
    {
        for (int i = 0; i < 100000 && !operation.IsDone(); ++i)
        {
            GetPreloadManager().UpdatePreloading();
            Thread::Sleep(0.001);
        }
        // Asking again after the loop tells the two ways out apart: running out of rounds returns
        // false, which fails the caller's expectation.
        return operation.IsDone();
    }

    // Members are destroyed after TearDown has run, so the folder object outlives the streams that
    // were opened on its files.
    TemporaryFolder m_Folder;
    std::vector<std::string> m_Files;
    Object* m_PreviousBuildSettings = nullptr;
    BuildSettings* m_BuildSettings = nullptr;
    // Belongs to the scene manager. A single load unloads it, so a test that needs its handle
    // afterwards has to read it beforehand.
    VantoScene* m_StartScene = nullptr;
};

TEST_F(SceneManagerTest, SingleLoadByNameReplacesTheWorldButKeepsSurvivors)
{
    WriteBuildScene(1, "one", 3);
    RuntimeSceneManager& manager = GetRuntimeSceneManager();
    GameObject& doomed = CreateGameObjectFromScript("Doomed");
    // The load destroys this object, so the later check goes through the ID; the reference must
    // not be used after that.
    const int32_t doomedID = doomed.GetInstanceID();
    GameObject& survivor = CreateGameObjectFromScript("Survivor");
    GameObject& child = CreateGameObjectFromScript("SurvivorChild");
    ASSERT_TRUE(child.QueryTransform()->SetParent(survivor.QueryTransform(), true));
    EXPECT_EQ(m_StartScene, survivor.QueryTransform()->GetScene());
    ASSERT_TRUE(manager.DontDestroyOnLoad(*survivor.QueryTransform()));
    // Being kept across loads takes the whole hierarchy out of its scene, which is why a survivor
    // has no scene and does not count among any scene's roots.
    EXPECT_EQ(nullptr, survivor.QueryTransform()->GetScene());
    const int32_t startHandle = m_StartScene->GetHandle();

    // The name selects the scene here and -1 means that no index is given. With the last argument
    // true, one preload update completes the whole load; with false it is spread over several,
    // which is what UpdateUntilDone is for.
    LoadSceneOperation* operation = manager.LoadSceneByNameOrIndex("Scene1", -1, false, true);
    ASSERT_NE(nullptr, operation);
    GetPreloadManager().UpdatePreloading();
    EXPECT_TRUE(operation->IsDone());
    EXPECT_EQ(1.0f, operation->GetProgress());
    // The caller holds a reference to the operation and gives it up once the last value has been
    // read from it.
    operation->Release();

    VantoScene* scene = manager.GetActiveScene();
    ASSERT_NE(nullptr, scene);
    EXPECT_STREQ("Assets/Scenes/Scene1.vanto", scene->GetPath());
    EXPECT_STREQ("Scene1", scene->GetName());
    EXPECT_STREQ("sharedassets1.assets", scene->GetSharedAssetsPath());
    EXPECT_EQ(1, scene->GetBuildIndex());
    EXPECT_EQ(VantoScene::kLoaded, scene->GetLoadState());
    EXPECT_EQ(1u, manager.GetSceneCount());
    EXPECT_EQ(0u, manager.GetLoadingSceneCount());
    // Three, not four: "Survivor" lives on but is not moved into the new scene.
    EXPECT_EQ(3u, scene->GetRootCount());
    for (const char* name : {"one0", "one1", "one2"})
    {
        GameObject* loaded = FindGameObject(name);
        ASSERT_NE(nullptr, loaded) << name;
        EXPECT_EQ(scene, loaded->QueryTransform()->GetScene());
        EXPECT_FALSE(loaded->IsPersistent());
    }

    EXPECT_EQ(nullptr, FindObjectInRegistry(doomedID));
    EXPECT_EQ(&survivor, FindGameObject("Survivor"));
    EXPECT_EQ(&child, FindGameObject("SurvivorChild"));
    // Keeping the objects through the load must leave no mark on them, on the root or on its
    // child.
    EXPECT_EQ(0u, survivor.GetHideFlags());
    EXPECT_EQ(0u, child.GetHideFlags());

    // The old scene is unloaded before the new one is announced and made active. With start handle
    // 5 and new handle 6 the list is "unloaded 5", "loaded 6 0", "active 0 6"; the 0 shows that no
    // active scene was left to name.
    const std::vector<std::string> expected = {
        Format("unloaded %d", startHandle).c_str(),
        Format("loaded %d 0", scene->GetHandle()).c_str(),
        Format("active 0 %d", scene->GetHandle()).c_str(),
    };
    EXPECT_EQ(expected, s_Events);
}

TEST_F(SceneManagerTest, TheStartUpSceneIsNotAnnouncedToScripts)
{
    VantoScene* scene = GetRuntimeSceneManager().CreateEmptyScene();
    EXPECT_EQ(VantoScene::kLoaded, scene->GetLoadState());
    EXPECT_EQ(-1, scene->GetBuildIndex());
    // The streamed text is evaluated only when the expectation fails, and the list then has a
    // first element to show.
    EXPECT_TRUE(s_Events.empty()) << s_Events.front();
}

void RecordLevelUnloaded()
{
    s_Events.push_back("levelUnloaded");
}
void RecordLevelLoaded()
{
    s_Events.push_back("levelLoaded");
}
bool RecordAfterLoading(Object*, void*)
{
    s_Events.push_back("afterLoading");
    return true;
}

// A single load resets the level state between awaking the new scene and announcing the new level:
// the level-unloaded callbacks, then the calls waiting for loading to complete. The first scene at
// start-up and additive loads do not.
TEST_F(SceneManagerTest, SingleLoadResetsTheLevelStateInOrder)
{
    WriteBuildScene(1, "one", 1);
    WriteBuildScene(2, "two", 1);
    RuntimeSceneManager& manager = GetRuntimeSceneManager();
    // This manager lives on the stack and is placed in the global table, so the former one must be
    // back before the test returns.
    DelayedCallManager calls(kMemTest);
    Object* previousCalls = GetManagerByIndex(ManagerContext::kDelayedCallManager);
    SetManagerByIndex(ManagerContext::kDelayedCallManager, &calls);
    // The delayed call is tied to this object's instance ID, so the object has to outlive the
    // single load for the call to run.
    GameObject& keeper = CreateGameObjectFromScript("Keeper");
    ASSERT_TRUE(manager.DontDestroyOnLoad(keeper));
    GetEngineCallbacks().levelUnloaded.Register(&RecordLevelUnloaded);
    GetSceneCallbacks().levelLoaded.Register(&RecordLevelLoaded);

    struct Case
    {
        int buildIndex;
        bool additive;
        bool resets;
    };
    // The additive case comes first, while the start scene is still loaded; the single load then
    // replaces both scenes.
    for (const Case& test : {Case{1, true, false}, Case{2, false, true}})
    {
        SCOPED_TRACE(test.buildIndex);
        calls.CallDelayed(&RecordAfterLoading, keeper.GetInstanceID(), nullptr, nullptr, kAfterLoadingCompleted, 0.0f);
        // Reported once before the load; the reset lets it be reported again.
        ReportLogMessageOnce("reported once per level", kLogModeLog, 0);
        s_Events.clear();
        LoadSceneOperation* operation = manager.LoadSceneByNameOrIndex("", test.buildIndex, test.additive, true);
        ASSERT_NE(nullptr, operation);
        GetPreloadManager().UpdatePreloading();
        ASSERT_TRUE(operation->IsDone());
        operation->Release();
        // The new scene is the last one in both cases: index 1 of 2 after the additive load, index
        // 0 of 1 after the single load.
        const int32_t handle = manager.GetSceneAt(manager.GetSceneCount() - 1)->GetHandle();
        std::vector<std::string> expected;
        if (test.resets)
            expected = {Format("loaded %d 0", handle).c_str(), "levelUnloaded", "afterLoading", "levelLoaded"};
        else
            expected = {Format("loaded %d 1", handle).c_str()};
        // The order of unload and activation events is checked in other tests. "levelUnloaded"
        // does not begin with "unloaded", so it stays in the list.
        std::erase_if(s_Events, [](const std::string& event)
                      { return event.starts_with("unloaded") || event.starts_with("active"); });
        EXPECT_EQ(expected, s_Events);
        // The reset runs and removes the waiting call, while an additive load leaves it in the
        // queue.
        EXPECT_EQ(test.resets ? 0u : 1u, calls.GetCallCount());
        // The capture starts after the load, so it sees just the repeated report: 1 if the reset
        // forgot the message, 0 if it is still remembered as reported.
        LogCapture log;
        ReportLogMessageOnce("reported once per level", kLogModeLog, 0);
        EXPECT_EQ(test.resets ? 1u : 0u, log.Count());
        // After the additive case the call is still waiting. Left there, it would run during the
        // single load as well and record "afterLoading" twice.
        calls.ClearAll();
    }
    GetSceneCallbacks().levelLoaded.Unregister(&RecordLevelLoaded);
    GetEngineCallbacks().levelUnloaded.Unregister(&RecordLevelUnloaded);
    SetManagerByIndex(ManagerContext::kDelayedCallManager, previousCalls);
}

TEST_F(SceneManagerTest, AdditiveLoadByIndexKeepsTheActiveScene)
{
    WriteBuildScene(3, "three", 2);
    RuntimeSceneManager& manager = GetRuntimeSceneManager();
    GameObject& kept = CreateGameObjectFromScript("Kept");

    // With an empty name the index alone selects the scene.
    LoadSceneOperation* operation = manager.LoadSceneByNameOrIndex("", 3, true, false);
    ASSERT_NE(nullptr, operation);
    EXPECT_TRUE(UpdateUntilDone(*operation));
    operation->Release();

    EXPECT_EQ(m_StartScene, manager.GetActiveScene());
    EXPECT_EQ(&kept, FindGameObject("Kept"));
    ASSERT_EQ(2u, manager.GetSceneCount());
    // An added scene goes behind those already loaded, so the start scene stays at index 0.
    VantoScene* added = manager.GetSceneAt(1);
    EXPECT_EQ(3, added->GetBuildIndex());
    EXPECT_STREQ("sharedassets3.assets", added->GetSharedAssetsPath());
    EXPECT_EQ(2u, added->GetRootCount());
    EXPECT_EQ(added, FindGameObject("three1")->QueryTransform()->GetScene());
    // One event only: nothing was unloaded and the active scene did not change.
    EXPECT_EQ((std::vector<std::string>{Format("loaded %d 1", added->GetHandle()).c_str()}), s_Events);

    dynamic_array<VantoScene*> loaded(kMemTest);
    manager.GetLoadedScenes(loaded);
    EXPECT_EQ(2u, loaded.size());
    EXPECT_EQ(added, manager.GetSceneByHandle(added->GetHandle()));

    // Making it active, then unloading it, hands activity back; the last loaded scene cannot go.
    EXPECT_TRUE(manager.SetActiveScene(added));
    // False here means that the scene was already active, not that it cannot be activated.
    EXPECT_FALSE(manager.SetActiveScene(added));
    // Unloading ends the scene's life, so its handle is read first for the expected events.
    const int32_t addedHandle = added->GetHandle();
    s_Events.clear();
    EXPECT_TRUE(manager.UnloadSceneChecked(*added));
    EXPECT_EQ(nullptr, FindGameObject("three0"));
    EXPECT_EQ(m_StartScene, manager.GetActiveScene());
    // Activity moves to the start scene before the unload, so the event carries the real previous
    // handle. In a single load the order is reversed and the previous handle is 0.
    const std::vector<std::string> expected = {
        Format("active %d %d", addedHandle, m_StartScene->GetHandle()).c_str(),
        Format("unloaded %d", addedHandle).c_str(),
    };
    EXPECT_EQ(expected, s_Events);

    LogCapture capture;
    // The refusal is reported by the return value and by one log message, and the scene stays
    // loaded.
    EXPECT_FALSE(manager.UnloadSceneChecked(*m_StartScene));
    EXPECT_EQ(1u, capture.CountOf("Unloading the last loaded scene (build index: -1), is not supported. Please use "
                                  "SceneManager.LoadScene()/EditorSceneManager.OpenScene() to switch to another "
                                  "scene."));
    EXPECT_EQ(1u, manager.GetSceneCount());
}

TEST_F(SceneManagerTest, SceneWaitsAtNinetyPercentUntilActivationIsAllowed)
{
    WriteBuildScene(2, "two", 5);
    RuntimeSceneManager& manager = GetRuntimeSceneManager();
    // Part of the path is enough: "Scenes/Scene2" finds "Assets/Scenes/Scene2.vanto" without the
    // leading folder or the extension.
    LoadSceneOperation* operation = manager.LoadSceneByNameOrIndex("Scenes/Scene2", -1, true, false);
    ASSERT_NE(nullptr, operation);
    // Has to be set before the first update, or the scene could be activated at once.
    operation->SetAllowSceneActivation(false);
    for (int i = 0; i < 100000 && operation->GetProgress() < 0.9f; ++i)
    {
        GetPreloadManager().UpdatePreloading();
        Thread::Sleep(0.001);
    }
    // Further updates show that the operation really is held at 0.9 and was not just passing
    // through that value.
    for (int i = 0; i < 5; ++i)
        GetPreloadManager().UpdatePreloading();
    EXPECT_FLOAT_EQ(0.9f, operation->GetProgress());
    EXPECT_FALSE(operation->IsDone());
    // While it waits, the scene already exists and can be reached through the operation, but it
    // counts as loading, not loaded.
    ASSERT_NE(nullptr, operation->GetScene());
    EXPECT_EQ(VantoScene::kLoading, operation->GetScene()->GetLoadState());
    EXPECT_EQ(1u, manager.GetLoadingSceneCount());

    operation->SetAllowSceneActivation(true);
    EXPECT_TRUE(UpdateUntilDone(*operation));
    // Once activated, the scene belongs to the manager's list and the operation no longer names
    // it, so the check below fetches it by index.
    EXPECT_EQ(nullptr, operation->GetScene());
    EXPECT_EQ(0u, manager.GetLoadingSceneCount());
    EXPECT_EQ(5u, manager.GetSceneAt(1)->GetRootCount());
    operation->Release();
}

TEST_F(SceneManagerTest, ScenesThatCannotBeResolvedAreReportedAndNothingIsQueued)
{
    const std::string suffix = "\nTo add a scene to the build settings use the menu File->Build Settings...";
    // An index of 0 or more takes precedence over the name: "Scene1" with index 9 fails on the
    // index although the name alone would resolve. A negative index falls back to the name, and if
    // that is empty too, a different message without the build settings hint is logged.
    const struct
    {
        const char* name;
        int32_t buildIndex;
        std::string message;
    } cases[] = {
        {"Nowhere", -1,
         "Scene 'Nowhere' couldn't be loaded because it has not been added to the build settings or the AssetBundle "
         "has not been loaded." +
             suffix},
        {"", kBuildSceneCount,
         Format("Scene with build index: %d couldn't be loaded because it has not been added to the build settings.",
                kBuildSceneCount)
                 .c_str() +
             suffix},
        {"Scene1", 9,
         "Scene with build index: 9 couldn't be loaded because it has not been added to the build "
         "settings." +
             suffix},
        {"", -2, "Cannot load scene: Invalid scene name (empty string) and invalid build index -2"},
        {"", -1, "Cannot load scene: Invalid scene name (empty string) and invalid build index -1"},
    };
    RuntimeSceneManager& manager = GetRuntimeSceneManager();
    for (const auto& c : cases)
    {
        LogCapture capture;
        // Null means that no operation was created, so there is nothing to release.
        EXPECT_EQ(nullptr, manager.LoadSceneByNameOrIndex(c.name, c.buildIndex, false, true)) << c.message;
        EXPECT_EQ(1u, capture.CountOf(c.message)) << c.message;
        // Together with the count above, this shows that the expected message is the only one
        // logged.
        EXPECT_EQ(1u, capture.Count()) << c.message;
        EXPECT_EQ(1u, manager.GetSceneCount());
        EXPECT_EQ(m_StartScene, manager.GetActiveScene());
        EXPECT_FALSE(GetPreloadManager().HasPendingOperations());
    }
    EXPECT_TRUE(s_Events.empty());
}

TEST_F(SceneManagerTest, DontDestroyOnLoadTakesRootsOnly)
{
    RuntimeSceneManager& manager = GetRuntimeSceneManager();
    GameObject& root = CreateGameObjectFromScript("Root");
    GameObject& child = CreateGameObjectFromScript("Child");
    ASSERT_TRUE(child.QueryTransform()->SetParent(root.QueryTransform(), true));

    LogCapture capture;
    // The game object and the component overload apply the same rule, and each logs its own
    // message, hence the count of two below.
    EXPECT_FALSE(manager.DontDestroyOnLoad(child));
    EXPECT_FALSE(manager.DontDestroyOnLoad(*child.QueryTransform()));
    EXPECT_EQ(2u, capture.CountOf("DontDestroyOnLoad only work for root GameObjects or components on root "
                                  "GameObjects."));
    EXPECT_TRUE(manager.GetDontDestroyOnLoadObjects().empty());

    EXPECT_TRUE(manager.DontDestroyOnLoad(*root.QueryTransform()));
    ASSERT_EQ(1u, manager.GetDontDestroyOnLoadObjects().size());
    EXPECT_EQ(root.GetInstanceID(), manager.GetDontDestroyOnLoadObjects()[0]);
    // The scene's only root has left it, and its child is not a root, so none remain.
    EXPECT_EQ(0u, m_StartScene->GetRootCount());

    // A survivor destroyed meanwhile leaves the list at the next single load.
    DestroyObjectWithChecks(&root);
    WriteBuildScene(0, "zero", 1);
    LoadSceneOperation* operation = manager.LoadSceneByNameOrIndex("", 0, false, true);
    ASSERT_NE(nullptr, operation);
    EXPECT_TRUE(UpdateUntilDone(*operation));
    operation->Release();
    // The list holds instance IDs, so destroying the object does not take its entry out; the load
    // drops IDs that no longer resolve.
    EXPECT_TRUE(manager.GetDontDestroyOnLoadObjects().empty());
    EXPECT_NE(nullptr, FindGameObject("zero0"));
}

// A scene bundle as the bundle load leaves it: its archive mounted under "archive:/", its serialized
// files known as external streams, and the bundle object registered.
TEST_F(SceneManagerTest, ScenesLoadOutOfABundle)
{
    const std::string scenePath = m_Folder.GetPath() + "/level-in-bundle";
    // The scene is first written as a loose file and then packed byte for byte as the archive's
    // only node.
    WriteSceneFile(scenePath, "bundled", 4);
    const std::vector<char> sceneBytes = ReadFile(scenePath);
    const std::string archivePath = m_Folder.GetPath() + "/maps.bundle";
    ArchiveWriter writer;
    ASSERT_TRUE(writer.Initialize(archivePath.c_str()));
    ASSERT_TRUE(writer.BeginBlock(false, 2, 1, 65536)); // LZ4
    ASSERT_TRUE(writer.AddData(sceneBytes.data(), sceneBytes.size()));
    // Offset 0 and the full size make the node cover exactly the data added to the block.
    ASSERT_TRUE(writer.AddNode("BuildPlayer-Level1", kNodeSerializedFile, 0, sceneBytes.size()));
    uint32_t crc = 0;
    ASSERT_TRUE(writer.Finalize(crc));

    ArchiveStorageReader* reader = VANTO_NEW(ArchiveStorageReader, kMemFile)();
    ASSERT_EQ(0, reader->Initialize(archivePath.c_str(), 0));
    reader->CloseArchiveFile();
    const EngineString firstNode = reader->GetNodes()[0].path;
    reader->SetMountName(GetArchiveMountName(firstNode).c_str());
    ASSERT_TRUE(GetAssetBundleFileSystem()->AddArchive(reader));
    // The archive is mounted under a name derived from its first node, so the node's name appears
    // twice in the full path: once as the mount and once as the file inside it.
    const std::string levelFile(AppendPathName(GetArchiveMountPath(firstNode), firstNode).c_str());
    EXPECT_EQ("archive:/BuildPlayer-Level1/BuildPlayer-Level1", levelFile);
    ASSERT_TRUE(GetPersistentManager().LoadExternalStream(levelFile, levelFile, 0, 0, -1));

    AssetBundle* bundle =
        static_cast<AssetBundle*>(Object::Produce(&TypeOf::AssetBundle, 0, kMemTest, kCreateObjectDefault));
    bundle->SetName("maps");
    bundle->SetIsStreamedSceneAssetBundle(true);
    // The key is the scene's path, and "Level1" is resolved through it. The entry itself can stay
    // empty because the scene's objects come from the serialized file.
    bundle->GetContainer().emplace("Assets/Maps/Level1.vanto", AssetInfo{});
    // The lookups have to be rebuilt after the container changes, before anything searches the
    // bundle by name.
    bundle->RebuildLookups();
    bundle->SetArchiveStorage(reader);
    GetAssetBundleManager().RegisterAssetBundle(bundle);

    RuntimeSceneManager& manager = GetRuntimeSceneManager();
    // None of the build scenes is called Level1, so the name can only come from the bundle.
    LoadSceneOperation* operation = manager.LoadSceneByNameOrIndex("Level1", -1, false, true);
    ASSERT_NE(nullptr, operation);
    EXPECT_TRUE(UpdateUntilDone(*operation));
    operation->Release();
    VantoScene* scene = manager.GetActiveScene();
    ASSERT_NE(nullptr, scene);
    EXPECT_STREQ("Assets/Maps/Level1.vanto", scene->GetPath());
    // A bundle scene has no place in the build settings, hence -1.
    EXPECT_EQ(-1, scene->GetBuildIndex());
    // The path is formed by adding ".sharedAssets" to the level file's path. The archive has no
    // such node, and the scene loads without it.
    EXPECT_EQ(levelFile + ".sharedAssets", scene->GetSharedAssetsPath());
    EXPECT_EQ(4u, scene->GetRootCount());
    EXPECT_NE(nullptr, FindGameObject("bundled3"));
    // The bundle's files stay open while the bundle is loaded.
    EXPECT_TRUE(GetPersistentManager().IsExternalStreamLoaded(levelFile));

    // Without the bundle the name is not known any more.
    GetAssetBundleManager().UnregisterAssetBundle(bundle);
    LogCapture capture;
    EXPECT_EQ(nullptr, manager.LoadSceneByNameOrIndex("Level1", -1, true, true));
    EXPECT_EQ(1u, capture.Count());

    // The fixture knows nothing of the bundle, so the test takes it down itself, from the users
    // down to the storage: scenes, bundle, objects, stream, archive.
    SceneLoadTestSupport::UnloadAllScenesWithTheirLevelManagers(manager);
    DestroyAndFreeObject(bundle);
    for (const char* name : {"bundled0", "bundled1", "bundled2", "bundled3"})
        DestroyObjectWithChecks(FindGameObject(name));
    // The stream reads through the mounted archive, so it is closed before the archive is removed
    // and the reader released.
    GetPersistentManager().UnloadStream(levelFile, true);
    static_cast<void>(GetPersistentManager().RemoveFileFromRemapper(levelFile));
    GetAssetBundleFileSystem()->RemoveArchive(reader);
    reader->Release();
}

TEST_F(SceneManagerTest, ASceneWithNavigationSettingsNamingDataItDoesNotHoldLoadsAndUnloadsCleanly)
{
    {
        // One game object and the scene's navigation settings, naming data the scene does not hold.
        SerializedFileWriter writer(17, false);
        writer.SetHasTypeTrees(false);
        writer.SetEngineVersion(kEngineVersionText);
        // Registers a type for each object as it is added. That works here because the three
        // objects are of three different classes.
        const auto add = [&writer](int64_t localIdentifier, int32_t classID, const Bytes& bytes)
        {
            SerializedFileWriter::Type type;
            type.classID = classID;
            writer.AddObject(localIdentifier, writer.AddType(type), bytes.Data().data(), bytes.Data().size());
        };
        add(1, kGameObjectClass, StoredGameObject({2}, "navigated"));
        add(2, kTransformClass, StoredTransform(1, {}, 0));
        // The file holds only the identifiers 1, 2 and 3, so a reference to 40 leads nowhere.
        add(3, TypeOf::NavMeshSettings.persistentTypeID, Bytes().Reference(40));
        ASSERT_TRUE(writer.WriteToFile((m_Folder.GetPath() + "/level1").c_str()));
    }
    WriteBuildScene(2, "two", 1);
    RuntimeSceneManager& manager = GetRuntimeSceneManager();
    // Stays in place over both loads, so the check at the end covers the unload of the first scene
    // too.
    LogCapture capture;

    LoadSceneOperation* operation = manager.LoadSceneByNameOrIndex("Scene1", -1, false, true);
    ASSERT_NE(nullptr, operation);
    EXPECT_TRUE(UpdateUntilDone(*operation));
    operation->Release();
    NavMeshSettings* settings = GetNavMeshSettingsPtr();
    ASSERT_NE(nullptr, settings);
    EXPECT_EQ(settings->GetInstanceID(), manager.GetActiveScene()->GetLevelManagerID(ManagerContext::kNavMeshSettings));
    // Settings made for a scene without stored ones have 0 here, as the second load shows, so a
    // non-zero value proves that these were read from the file.
    EXPECT_NE(0, settings->GetNavMeshData()) << "the scene's own settings, not ones made for it";
    EXPECT_FALSE(settings->HasNavigationData()) << "the scene holds no object 40";
    ASSERT_NE(nullptr, FindGameObject("navigated"));
    // Kept as an ID because the next load destroys the settings.
    const int32_t loaded = settings->GetInstanceID();

    // The next single load unloads it; a scene without stored settings is given new ones.
    operation = manager.LoadSceneByNameOrIndex("Scene2", -1, false, true);
    ASSERT_NE(nullptr, operation);
    EXPECT_TRUE(UpdateUntilDone(*operation));
    operation->Release();
    EXPECT_EQ(nullptr, FindObjectInRegistry(loaded));
    ASSERT_NE(nullptr, GetNavMeshSettingsPtr());
    EXPECT_EQ(0, GetNavMeshSettingsPtr()->GetNavMeshData());
    EXPECT_EQ(nullptr, FindGameObject("navigated"));
    // Other messages are allowed; only those with the error bit set fail the test.
    for (const LogCapture::Message& message : capture.Messages())
        EXPECT_EQ(0, message.mode & kLogModeError) << message.text;
}

TEST_F(SceneManagerTest, ADamagedNavigationSettingsIsReportedAndReplacedByNewOnes)
{
    {
        // The stored reference is cut short after its file identifier.
        SerializedFileWriter writer(17, false);
        writer.SetHasTypeTrees(false);
        writer.SetEngineVersion(kEngineVersionText);
        const auto add = [&writer](int64_t localIdentifier, int32_t classID, const Bytes& bytes)
        {
            SerializedFileWriter::Type type;
            type.classID = classID;
            writer.AddObject(localIdentifier, writer.AddType(type), bytes.Data().data(), bytes.Data().size());
        };
        add(1, kGameObjectClass, StoredGameObject({2}, "navigated"));
        add(2, kTransformClass, StoredTransform(1, {}, 0));
        // Just two 32-bit values are stored, 0 and then 40, so reading the reference runs past the
        // end of the object's data.
        add(3, TypeOf::NavMeshSettings.persistentTypeID, Bytes().Put<int32_t>(0).Put<int32_t>(40));
        ASSERT_TRUE(writer.WriteToFile((m_Folder.GetPath() + "/level1").c_str()));
    }
    RuntimeSceneManager& manager = GetRuntimeSceneManager();
    LogCapture capture;

    LoadSceneOperation* operation = manager.LoadSceneByNameOrIndex("Scene1", -1, false, true);
    ASSERT_NE(nullptr, operation);
    EXPECT_TRUE(UpdateUntilDone(*operation));
    operation->Release();
    // The damage is reported once and does not stop the load, which is why the operation above
    // still finishes.
    EXPECT_EQ(1u, capture.CountOf("Failed to load NavMeshSettings (internal index #27).\r\nMost likely data file is "
                                  "corrupted, or built with mismatching\r\neditor and platform support versions."));
    NavMeshSettings* settings = GetNavMeshSettingsPtr();
    ASSERT_NE(nullptr, settings);
    EXPECT_EQ(settings->GetInstanceID(), manager.GetActiveScene()->GetLevelManagerID(ManagerContext::kNavMeshSettings));
    // The damaged object has been replaced, not repaired: this one is undamaged and its reference
    // is 0, with nothing carried over from the stored bytes.
    EXPECT_FALSE(settings->IsStoredFormDamaged());
    EXPECT_EQ(0, settings->GetNavMeshData());
    EXPECT_NE(nullptr, FindGameObject("navigated")) << "the rest of the scene loads";
}

// Stands for a scene's render settings as a level file holds them.
class StoredRenderSettings final : public LevelGameManager
{
public:
    explicit StoredRenderSettings(MemLabelIdentifier label) : LevelGameManager(label) {}
    // Level managers are sorted by the type they report, so returning the RenderSettings record
    // puts this object in that slot and that name in the log messages.
    const TypeRecord* GetType() const override { return &TypeOf::RenderSettings; }
};

TEST_F(SceneManagerTest, TheFirstLevelManagerOfAClassWinsAndIsInstalled)
{
    RuntimeSceneManager& manager = GetRuntimeSceneManager();
    Object* previous = GetManagerByIndex(ManagerContext::kRenderSettings);
    VantoScene* scene = manager.CreateScene("Assets/Managers.vanto");
    Object* first = Object::AssignNewInstanceID(VANTO_NEW(StoredRenderSettings, kMemTest)(kMemTest));
    Object* second = Object::AssignNewInstanceID(VANTO_NEW(StoredRenderSettings, kMemTest)(kMemTest));
    // The order of adding decides which manager wins: the first is recorded and the second only
    // causes the message.
    AwakeFromLoadQueue queue(kMemTest);
    queue.Add(*first);
    queue.Add(*second);

    {
        LogCapture capture;
        // The scene records its manager in either mode; whether it also goes into the global table
        // depends on the mode.
        manager.AwakeScene(*scene, queue, kLoadSceneAdditive);
        EXPECT_EQ(1u, capture.CountOf("Multiple managers are loaded of type: RenderSettings"));
        EXPECT_EQ(first->GetInstanceID(), scene->GetLevelManagerID(ManagerContext::kRenderSettings));
        // An additive load installs nothing.
        EXPECT_EQ(previous, GetManagerByIndex(ManagerContext::kRenderSettings));
    }
    {
        LogCapture capture;
        // The same queue is awakened again as a single load. The duplicate is reported once more,
        // and this time the recorded manager is installed in the table.
        manager.AwakeScene(*scene, queue, kLoadSceneSingle);
        EXPECT_EQ(1u, capture.CountOf("Multiple managers are loaded of type: RenderSettings"));
        EXPECT_EQ(first, GetManagerByIndex(ManagerContext::kRenderSettings));
        EXPECT_EQ(first, scene->GetLevelManager(ManagerContext::kRenderSettings));
    }

    // The table still points at the first manager, so the former one is put back before both are
    // freed.
    SetManagerByIndex(ManagerContext::kRenderSettings, previous);
    DestroyAndFreeObject(first);
    DestroyAndFreeObject(second);
    manager.UnloadScene(scene);
}
TEST_F(SceneManagerTest, LevelManagersOfLoadedScenesSurviveTheUnusedAssetCollection)
{
    RuntimeSceneManager& manager = GetRuntimeSceneManager();
    VantoScene* scene = manager.CreateScene("Assets/Managers.vanto");
    // Only the IDs are kept, because the collection frees objects and a pointer to the loose one
    // would dangle.
    const int32_t held =
        Object::AssignNewInstanceID(VANTO_NEW(StoredRenderSettings, kMemTest)(kMemTest))->GetInstanceID();
    const int32_t loose =
        Object::AssignNewInstanceID(VANTO_NEW(StoredRenderSettings, kMemTest)(kMemTest))->GetInstanceID();
    AwakeFromLoadQueue queue(kMemTest);
    // Only this one reaches the scene; the loose one belongs to no scene and is there to show that
    // the collection really removes such objects.
    queue.Add(*FindObjectInRegistry(held));
    manager.AwakeScene(*scene, queue, kLoadSceneAdditive);
    ASSERT_EQ(held, scene->GetLevelManagerID(ManagerContext::kRenderSettings));

    // The scene is loaded but not active: only its own mark keeps its manager.
    UnloadUnusedAssets(false);
    EXPECT_NE(nullptr, FindObjectInRegistry(held));
    EXPECT_EQ(nullptr, FindObjectInRegistry(loose));

    manager.UnloadScene(scene);
    // With its scene gone nothing keeps the manager any more, so after this second collection its
    // ID no longer resolves.
    UnloadUnusedAssets(false);
    EXPECT_EQ(nullptr, FindObjectInRegistry(held));
}
} // namespace
